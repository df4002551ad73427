#pragma once
// Drug and supply pick lists, by brand (clsListDrugs) or by generic name
// (clsListGeneric); the program holds either in gDrugList and the brand list
// in gDrugListBrand.
#include "components/registry.h"
#include "platform/db/recordset.h"

#include <QString>
#include <QVector>

// What a pick list offers: the rows of its query, read once per showing and
// filtered in memory as the user types: the rows whose code (the first
// field) is the text, then those whose name (the second) begins with it, in
// name order.
class DrugPickIndex {
public:
    void setRows(RecordSet rows);
    const RecordSet& rows() const { return m_rows; }
    QString code(int row) const;
    // The matching rows (their positions in rows()), at most `limit` of
    // them; `total` (when given) receives how many match in all.
    QVector<int> filter(const QString& text, int limit, int* total = nullptr) const;

private:
    // A row by its name upper-cased: the list's order is by this key, the
    // rows of one key in the order given.
    struct Keyed {
        QString key;
        int row;
    };
    // Puts the first `count` rows of the list's order in their place. A
    // list opens on its first rows, so the whole order waits for the first
    // text typed.
    void orderUpTo(int count) const;

    RecordSet m_rows;
    mutable QVector<Keyed> m_order;
    mutable int m_ordered = 0; // how many of m_order stand in their place
};

class DrugPickList : public ConnectedComponent {
    Q_OBJECT
public:
    // Whether the list offers the operating room's central-supply items.
    bool DrugsORCSR = true;

    // The item the user picks among the active items whose code is the text
    // or whose name begins with it (one match is taken without asking);
    // "" when nothing was picked. The third value is a stock location, or an
    // item kind ("20" medicines, "21" supplies) that limits the list to that
    // kind and shows the stock of its location.
    virtual QString ShowList(const QString& text, bool generic, const QString& LocationID = QString());

    // The query behind the list: the code and the name, then what the list
    // shows beside them.
    virtual RecordSet Open_Entries(const QString& LocationID) = 0;
    // A row as the list shows it, its cells separated by tabs.
    virtual QString Row_Text(const RecordSet& rows, int row) const = 0;

    // How many rows the list shows at most; typing narrows it further.
    static constexpr int kShownRows = 300;
};

class clsListDrugs : public DrugPickList {
    Q_OBJECT
public:
    // The active items with their in-patient price and their stock at the
    // location (or at the kind's location).
    RecordSet Open_Entries(const QString& LocationID) override;
    QString Row_Text(const RecordSet& rows, int row) const override;
};
