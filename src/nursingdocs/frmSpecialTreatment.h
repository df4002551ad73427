#pragma once
// The patient's consent for a special treatment: doctor, procedure, witness
// and, for a minor or a patient who cannot sign, the representative.
#include "nursingdocs/consentform.h"

class frmSpecialTreatment : public ConsentForm {
    Q_OBJECT
public:
    frmSpecialTreatment();

protected:
    QVariantList reportParams() override;
};
