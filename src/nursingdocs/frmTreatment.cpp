#include "nursingdocs/frmTreatment.h"

frmTreatment::frmTreatment() : StandInWindow(QStringLiteral("Consent for Treatment")) {}
