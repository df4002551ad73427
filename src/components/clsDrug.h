#pragma once
// The drug and supply master, stock and stock-card posting (the item itself
// is DrugItem, reached as Drug).
#include "components/drugmaster.h"
#include "components/registry.h"

class clsDrug : public ConnectedComponent {
    Q_OBJECT
public:
    DrugItem Drug;
};
