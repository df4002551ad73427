#pragma once
// The patient's consent for a sterilization procedure: the procedure, the
// consenting spouse, the authorized assistant and the witness.
#include "nursingdocs/consentform.h"

class frmSterilization : public ConsentForm {
    Q_OBJECT
public:
    frmSterilization();

protected:
    QVariantList reportParams() override;
};
