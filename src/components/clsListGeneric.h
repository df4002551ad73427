#pragma once
#include "components/clsListDrugs.h"

// The pick list by generic name: the generics of INVENTORY..tbInvGeneric,
// with their classification in place of a price.
class clsListGeneric : public DrugPickList {
    Q_OBJECT
public:
    RecordSet Open_Entries(const QString& LocationID) override;
    QString Row_Text(const RecordSet& rows, int row) const override;
};
