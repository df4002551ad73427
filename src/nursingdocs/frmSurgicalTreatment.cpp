#include "nursingdocs/frmSurgicalTreatment.h"

frmSurgicalTreatment::frmSurgicalTreatment() : StandInWindow(QStringLiteral("Consent for Surgical Treatment")) {}
