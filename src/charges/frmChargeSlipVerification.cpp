#include "charges/frmChargeSlipVerification.h"

frmChargeSlipVerification::frmChargeSlipVerification() : StandInWindow(QStringLiteral("Charge Slip Setting")) {}
