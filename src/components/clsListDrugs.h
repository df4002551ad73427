#pragma once
// Drug and supply pick lists, by brand (clsListDrugs) or by generic name
// (clsListGeneric); the program holds either in gDrugList and the brand list
// in gDrugListBrand.
#include "components/registry.h"
#include "platform/db/recordset.h"

#include <QString>
#include <QVector>

// What a pick list offers, loaded once per showing and filtered in memory
// as the user types: the entries whose code is the text, then those whose
// name begins with it, in name order.
struct DrugPickEntry {
    QString code;
    QString name;
    QString price; // as shown
    QString onHand; // as shown
    QString key; // the name upper-cased, the order of the list
};

class DrugPickIndex {
public:
    void setEntries(QVector<DrugPickEntry> entries);
    const QVector<DrugPickEntry>& entries() const { return m_entries; }
    // Positions of the matching entries, at most `limit` of them; `total`
    // (when given) receives how many match in all.
    QVector<int> filter(const QString& text, int limit, int* total = nullptr) const;

private:
    QVector<DrugPickEntry> m_entries; // sorted by key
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

    // The entries the list offers (what ShowList filters).
    virtual QVector<DrugPickEntry> Load_Entries(const QString& LocationID) = 0;

    // How many rows the list shows at most; typing narrows it further.
    static constexpr int kShownRows = 300;
};

class clsListDrugs : public DrugPickList {
    Q_OBJECT
public:
    QVector<DrugPickEntry> Load_Entries(const QString& LocationID) override;
    // The query behind the entries: code, name, in-patient price and the
    // stock at the location (or the kind's location) of the active items.
    static RecordSet Open_Entries(const QString& LocationID);
};
