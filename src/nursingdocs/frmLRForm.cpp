#include "nursingdocs/frmLRForm.h"

frmLRForm::frmLRForm() : StandInWindow(QStringLiteral("Labor Room Form")) {}
