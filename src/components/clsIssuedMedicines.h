#pragma once
// The medicines and supplies issued to a patient.
#include "components/registry.h"

class clsIssuedMedicines : public ConnectedComponent {
    Q_OBJECT
};
