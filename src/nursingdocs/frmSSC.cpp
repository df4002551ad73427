#include "nursingdocs/frmSSC.h"

frmSSC::frmSSC() : StandInWindow(QStringLiteral("Surgical Safety Checklist")) {}
