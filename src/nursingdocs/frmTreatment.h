#pragma once
// The patient's consent for treatment: witness, date signed and, for a
// minor or a patient who cannot sign, the representative.
#include "nursingdocs/consentform.h"

class frmTreatment : public ConsentForm {
    Q_OBJECT
public:
    frmTreatment();

protected:
    QVariantList reportParams() override;
};
