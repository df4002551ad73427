#pragma once
// The patient header by admission number.
#include "components/registry.h"

class clsPatientHeader : public ConnectedComponent {
    Q_OBJECT
};
