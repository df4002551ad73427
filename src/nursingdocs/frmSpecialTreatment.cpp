#include "nursingdocs/frmSpecialTreatment.h"

frmSpecialTreatment::frmSpecialTreatment() : StandInWindow(QStringLiteral("Consent for Special Treatment")) {}
