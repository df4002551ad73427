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
public:
    // The item the user picks among the active items whose code is the text
    // or whose name begins with it (one match is taken without asking),
    // with the stock at the location; "" when nothing was picked.
    virtual QString ShowList(const QString& text, bool generic, const QString& LocationID);
};
