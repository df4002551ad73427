#pragma once
#include "components/clsListDrugs.h"

class clsListGeneric : public DrugPickList {
    Q_OBJECT
};
