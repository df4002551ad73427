#pragma once
// The patient's authorization for surgical treatment: surgeon, operation,
// anesthetic exceptions, witness, date signed and, for a minor or a patient
// who cannot sign, the representative.
#include "nursingdocs/consentform.h"

class frmSurgicalTreatment : public ConsentForm {
    Q_OBJECT
public:
    frmSurgicalTreatment();

protected:
    QVariantList reportParams() override;
};
