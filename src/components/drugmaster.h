#pragma once
// The drug and supply master as the posting screens see it: find an item
// with its prices and the stock at a location, and post stock-card lines.
// Every statement runs on the program's one connection, so a stock posting
// made inside a save's transaction commits or rolls back with it.
#include "platform/db/recordset.h"
#include "platform/vb/money.h"

#include <QDateTime>
#include <QString>
#include <optional>

class Connection;

// Stock and prices of the item found last.
struct DrugInvent {
    entry::Decimal StockOnHand; // exact: it decides whether a quantity is refused
    double SellingPriceIn = 0; // in-patient price
    double SellingPriceOut = 0; // out-patient price
    double averagecost = 0;
};

// One stock-card line. A negative quantity and amount return stock. Both
// reach the statement exact, as decimal text.
struct StockCardEntry {
    QString HospNum;
    QString IdNum;
    QString ItemID;
    QDateTime TransDate;
    QString RefNum;
    entry::Decimal Quantity;
    entry::Money Amount;
    QString UserID;
    QString DosageID;
    QString LocationID;
    QString RoomID;
    QString RevenueID; // "PH" pharmacy or "CS" central supply
    QString TransType; // "D" for a return of a revoked charge
    QString PatientType;
    QString PackageID; // the package the line was charged under, or empty
    QString CreditMemoNum; // a return's credit memo, or empty
    std::optional<entry::Decimal> QtyIssued; // a return's quantity first issued
};

// The class an item belongs to ("I" marks the classes printed beside the
// item's name on credit memos).
struct DrugClassification {
    QString ClassificationCode;
    QString Classification;
};

// The generic list: a medicine may be requested by its generic name.
class DrugGeneric {
public:
    // True when the code is a generic of the list; then the names below
    // describe it. False empties them.
    bool Search(const QString& code);
    QString GenericName;
    QString ClassificationName;
    Connection* connection = nullptr;
};

// The item kinds the request windows look items up by.
inline const QString kDrugKindMedicine = QStringLiteral("20");
inline const QString kDrugKindSupply = QStringLiteral("21");
// True for "20" or "21".
bool IsDrugKind(const QString& value);
// The stock location of a kind: the location of revenue "PH" (medicines) or
// "CS" (supplies) in the revenue codes.
QString DrugKindLocation(const QString& kind, Connection& c);

class DrugItem {
public:
    // Finds the item by its code. The second value is a stock location (the
    // charge screen) or an item kind, "20" medicines or "21" supplies (the
    // request windows): a kind finds only items of that kind (or of none)
    // and reads the stock at the kind's location. The admission number is taken for room-class
    // rates, which this master does not keep. False (and the previous item
    // forgotten) when the master has no such item.
    bool SearchDrug(const QString& ItemID, const QString& LocationID = QString(), const QString& unused = QString(),
                    const QString& IdNum = QString());

    QString DrugCode;
    QString DrugName;
    QString Description;
    bool Status = false; // true for an inactive item
    bool Unrestricted = false;
    DrugInvent Invent;
    DrugGeneric Generic;
    // The generic name of the item found and its class ("" when it has none).
    QString GenericName;
    DrugClassification Classification;

    // What was posted to an admission, medicines (ListPostedDrugs) or
    // central-supply items (ListPostedCSR): issues, returns and adjustments
    // in the order they were made. Fields: 0 date, 1 reference (the credit
    // memo of a return), 2 who issued it, 3 name, 4 code, 5 kind ("ISSUED",
    // "Returned", "ADJUSTED"), 6 quantity, 7 amount (with thousands commas),
    // 8 encoder's ID, 9 generic name, 10 description, 11 charge slip,
    // 12 location, 13 a line describing it. The kind of list is always 2,
    // every line; it is taken for callers that pass it.
    RecordSet ListPostedDrugs(const QString& IdNum, int kind = 2);
    RecordSet ListPostedCSR(const QString& IdNum, int kind = 2);

    // Posts one line and moves the stock at the location. Refuses (DbError)
    // an empty reference number or a zero quantity at once, and an item the
    // master does not hold: at once on its own, and inside a save on the
    // server with the save's next statement or commit, which the line
    // travels with (the save is then refused whole).
    void AppendStockCard(const StockCardEntry& entry);

    // The connection to use; the program's one connection when unset.
    Connection* connection = nullptr;

private:
    Connection& conn() const;
};
