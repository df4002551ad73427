#include "nursingdocs/frmNursePreopChecklist.h"

frmNursePreopChecklist::frmNursePreopChecklist() : StandInWindow(QStringLiteral("Nurse Pre-operative Checklist")) {}
