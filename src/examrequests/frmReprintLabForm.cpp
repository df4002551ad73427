#include "examrequests/frmReprintLabForm.h"

frmReprintLabForm::frmReprintLabForm() : StandInWindow(QStringLiteral("Reprint Laboratory Request Form")) {}
