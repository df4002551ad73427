#pragma once
// The drug and supply master, stock and stock-card posting; grows with the
// charge and pharmacy screens.
#include "components/registry.h"

class clsDrug : public ConnectedComponent {
    Q_OBJECT
};
