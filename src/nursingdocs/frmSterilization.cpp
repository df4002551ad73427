#include "nursingdocs/frmSterilization.h"

frmSterilization::frmSterilization() : StandInWindow(QStringLiteral("Consent for Sterilization Procedure")) {}
