#pragma once
// The charge-slip pick list of returns and receivables.
#include "components/registry.h"

class clsChargeSlip : public ConnectedComponent {
    Q_OBJECT
};
