#pragma once
// Drug and supply pick lists, by brand (clsListDrugs) or by generic name
// (clsListGeneric); the program holds either in gDrugList and the brand list
// in gDrugListBrand.
#include "components/registry.h"
#include "platform/db/recordset.h"

#include <QString>
#include <QVector>

#include <array>

// What a pick list offers: the rows of its query, read once per showing and
// filtered in memory as the user types: the rows whose code (the first
// field) is the text, then those whose name (the second) begins with it, in
// name order.
//
// A key answers without ordering the whole list or reading every row's
// texts: a code is looked up, a name search looks only at the rows that
// matched the text before it when the text grew (typing narrows), else at
// the beginnings of the names kept side by side, and only the rows shown
// are put in order.
class DrugPickIndex {
public:
    void setRows(RecordSet rows);
    const RecordSet& rows() const { return m_rows; }
    QString code(int row) const;
    // The matching rows (their positions in rows()), at most `limit` of
    // them; `total` (when given) receives how many match in all.
    QVector<int> filter(const QString& text, int limit, int* total = nullptr) const;

    // A name's first sixteen UTF-16 units packed in numbers, the first in
    // the highest bits, a shorter name padded with zeros, and its length:
    // heads that differ order their names as the names' own comparison
    // does, and a text as long as a head is matched on heads alone, so
    // searching and ordering rarely read the names themselves.
    struct Head {
        static constexpr int kParts = 4;
        std::array<quint64, kParts> parts{};
        int length = 0;
    };

private:
    // The list's order: by name upper-cased, rows of one name in the order given.
    bool before(int a, int b) const;
    // The first `limit` of `rows` in the list's order (`rows` is reordered).
    QVector<int> firstInOrder(QVector<int>& rows, int limit) const;
    // The rows whose code is `key`, ignoring case, in the order given.
    QVector<int> codesEqualTo(const QString& key) const;
    // The rows whose name begins with `key`.
    const QVector<int>& namesBeginningWith(const QString& key) const;

    RecordSet m_rows;
    QVector<QString> m_keys; // each row's name upper-cased
    QVector<Head> m_heads; // each row's name's head
    QVector<quint64> m_leads; // each head's first part, for the searches of every row
    // Each code's length and its first four characters folded as a
    // comparison ignoring case folds them, packed as a head's are: only
    // the codes whose length and head match the text are compared. A code
    // with a character beyond the basic plane (rare) has length -1 and is
    // compared with every text, in m_otherCodes.
    QVector<quint64> m_codeHeads;
    QVector<int> m_codeLengths;
    QVector<int> m_otherCodes;
    // The list's first rows with no text typed, ordered once.
    mutable QVector<int> m_first;
    mutable int m_firstLimit = -1;
    // The rows whose name begins with m_prefix (in the order given): the
    // place a longer text searches.
    mutable QString m_prefix;
    mutable QVector<int> m_prefixed;
    mutable bool m_havePrefix = false;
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
