#pragma once
// Drug and supply pick lists, by brand (clsListDrugs) or by generic name
// (clsListGeneric); the program holds either in gDrugList.
#include "components/registry.h"

class DrugPickList : public ConnectedComponent {
    Q_OBJECT
public:
    // Whether the list offers the operating room's central-supply items.
    bool DrugsORCSR = true;
};

class clsListDrugs : public DrugPickList {
    Q_OBJECT
};
