#pragma once
// The drug and supply master as the posting screens see it: find an item
// with its prices and the stock at a location, and post stock-card lines.
// Every statement runs on the program's one connection, so a stock posting
// made inside a save's transaction commits or rolls back with it.
#include <QDateTime>
#include <QString>

class Connection;

// Stock and prices of the item found last.
struct DrugInvent {
    double StockOnHand = 0;
    double SellingPriceIn = 0;  // in-patient price
    double SellingPriceOut = 0; // out-patient price
    double averagecost = 0;
};

// One stock-card line. A negative quantity and amount return stock.
struct StockCardEntry {
    QString HospNum;
    QString IdNum;
    QString ItemID;
    QDateTime TransDate;
    QString RefNum;
    double Quantity = 0;
    double Amount = 0;
    QString UserID;
    QString DosageID;
    QString LocationID;
    QString RoomID;
    QString RevenueID;  // "PH" pharmacy or "CS" central supply
    QString TransType;  // "D" for a return of a revoked charge
    QString PatientType;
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

    // Posts one line and moves the stock at the location; answers the new
    // line's sequence number. Refuses (DbError) an unknown item, an empty
    // reference number or a zero quantity.
    qlonglong AppendStockCard(const StockCardEntry& entry);

    // The connection to use; the program's one connection when unset.
    Connection* connection = nullptr;

private:
    Connection& conn() const;
};
