#include "components/drugmaster.h"

#include "platform/db/connection.h"

Connection& DrugItem::conn() const
{
    return connection ? *connection : db();
}

bool IsDrugKind(const QString& value)
{
    const QString v = value.trimmed();
    return v == kDrugKindMedicine || v == kDrugKindSupply;
}

QString DrugKindLocation(const QString& kind, Connection& c)
{
    const QString revenue = kind.trimmed() == kDrugKindSupply ? QStringLiteral("CS") : QStringLiteral("PH");
    return c.scalar(QStringLiteral("SELECT LocationID FROM BUILD_FILE..tbCoRevenueCode WHERE RevenueID = ?"), {revenue}).toString().trimmed();
}

bool DrugGeneric::Search(const QString& code)
{
    GenericName.clear();
    ClassificationName.clear();
    const QString key = code.trimmed();
    if (key.isEmpty())
        return false;
    RecordSet rs = (connection ? *connection : db())
                       .open(QStringLiteral("SELECT GenericName, ClassificationName FROM INVENTORY..tbInvGeneric WHERE GenericID = ?"), {key});
    if (rs.Eof())
        return false;
    GenericName = rs.Fields(QStringLiteral("GenericName")).toString();
    ClassificationName = rs.Fields(QStringLiteral("ClassificationName")).toString();
    return true;
}

bool DrugItem::SearchDrug(const QString& ItemID, const QString& LocationID, const QString&, const QString&)
{
    DrugCode.clear();
    DrugName.clear();
    Description.clear();
    Status = false;
    Unrestricted = false;
    Invent = DrugInvent();
    GenericName.clear();
    Classification = DrugClassification();
    const QString code = ItemID.trimmed();
    if (code.isEmpty())
        return false;
    Generic.connection = connection;
    const bool byKind = IsDrugKind(LocationID);
    const QString kind = byKind ? LocationID.trimmed() : QString();
    const QString location = byKind ? DrugKindLocation(kind, conn()) : LocationID.trimmed();
    RecordSet rs = conn().open(QStringLiteral("SELECT M.ItemID, M.ItemName, M.Description, M.SellingPriceIn, M.SellingPriceOut, "
                                              "M.AverageCost, M.Status, M.Unrestricted, H.OnHand, G.GenericName, "
                                              "M.ClassificationCode, K.Classification "
                                              "FROM INVENTORY..tbInvMaster M "
                                              "LEFT JOIN INVENTORY..tbInvOnHand H ON H.ItemID = M.ItemID AND H.LocationID = ? "
                                              "LEFT JOIN INVENTORY..tbInvGeneric G ON G.GenericID = M.GenericID "
                                              "LEFT JOIN INVENTORY..tbInvClassification K ON K.ClassificationCode = M.ClassificationCode "
                                              "WHERE M.ItemID = ? AND (? = '' OR ISNULL(M.ItemKind, '') IN ('', ?))"),
                               {location, code, kind, kind});
    if (rs.Eof())
        return false;
    DrugCode = rs.Fields(QStringLiteral("ItemID")).toString();
    DrugName = rs.Fields(QStringLiteral("ItemName")).toString();
    Description = rs.Fields(QStringLiteral("Description")).toString();
    Status = rs.Fields(QStringLiteral("Status")).toInt() != 0;
    Unrestricted = rs.Fields(QStringLiteral("Unrestricted")).toInt() != 0;
    Invent.StockOnHand = entry::Decimal::cell(rs.Fields(QStringLiteral("OnHand")).toString());
    Invent.SellingPriceIn = rs.Fields(QStringLiteral("SellingPriceIn")).toDouble();
    Invent.SellingPriceOut = rs.Fields(QStringLiteral("SellingPriceOut")).toDouble();
    Invent.averagecost = rs.Fields(QStringLiteral("AverageCost")).toDouble();
    GenericName = rs.Fields(QStringLiteral("GenericName")).toString();
    Classification.ClassificationCode = rs.Fields(QStringLiteral("ClassificationCode")).toString();
    Classification.Classification = rs.Fields(QStringLiteral("Classification")).toString();
    return true;
}

void DrugItem::AppendStockCard(const StockCardEntry& e)
{
    Connection& c = conn();
    const QString item = e.ItemID.trimmed();
    if (e.RefNum.trimmed().isEmpty())
        throw DbError(QStringLiteral("The stock card needs a reference number."));
    if (e.Quantity == entry::Decimal())
        throw DbError(QStringLiteral("The stock card refuses a zero quantity of %1.").arg(item));
    // The statements belong to one posting: a nested level keeps them together
    // inside the caller's transaction and on their own outside one.
    // The on-hand count may be a whole-number column: the quantity is cast,
    // so a decimal quantity is taken as a number on either engine.
    const QString quantity = e.Quantity.plain();
    Transaction t(c);
    // The whole line in one row, its package and credit memo included, so
    // that nothing needs its number afterwards.
    const QString card = QStringLiteral(
        "INSERT INTO INVENTORY..tbInvStockCard (HospNum, IdNum, ItemID, TransDate, RefNum, Quantity, Amount, UserID, DosageID, "
        "LocationID, RoomID, RevenueID, TransType, PatientType, PackageID, CreditMemoNum, QtyIssued) "
        "VALUES (?, ?, INVENTORY.DBO.fn_StockCardItem(?), ISNULL(?, GETDATE()), ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
        "RETURNING (SELECT 1 FROM INVENTORY..tbInvMaster WHERE ItemID = ?) AS Known");
    const QVariantList values{e.HospNum.trimmed(), e.IdNum.trimmed(), item,
                              e.TransDate.isValid() ? QVariant(e.TransDate) : QVariant(),
                              e.RefNum.trimmed(), quantity, e.Amount.toString(), e.UserID, e.DosageID.trimmed(), e.LocationID.trimmed(),
                              e.RoomID, e.RevenueID.trimmed(), e.TransType, e.PatientType,
                              e.PackageID.trimmed().isEmpty() ? QVariant() : QVariant(e.PackageID.trimmed()),
                              e.CreditMemoNum.isEmpty() ? QVariant() : QVariant(e.CreditMemoNum),
                              e.QtyIssued ? QVariant(e.QtyIssued->plain()) : QVariant(), item};
    if (c.engine() == Engine::PostgreSQL) {
        // On the server the line costs no round trip of its own: it travels
        // with the next statement or commit, and the server refuses an
        // unknown item itself (fn_StockCardItem), which spoils the save
        // there, or this posting's level when it runs on its own.
        c.post(card, values);
    } else {
        // SQLite writes the row at once, and it answers whether the master
        // holds the item; an unknown item's row goes with the level's
        // rollback.
        const RecordSet written = c.open(card, values);
        if (written.Eof() || written.Fields(QStringLiteral("Known")).isNull())
            throw DbError(QStringLiteral("Item %1 is not in the drug and supply master.").arg(item));
    }
    c.post(QStringLiteral("UPDATE INVENTORY..tbInvOnHand SET OnHand = OnHand - CAST(? AS NUMERIC) WHERE LocationID = ? AND ItemID = ?"),
           {quantity, e.LocationID.trimmed(), item});
    // An item the location never held starts its count below zero.
    c.post(QStringLiteral("INSERT INTO INVENTORY..tbInvOnHand (LocationID, ItemID, OnHand) SELECT ?, ?, 0 - CAST(? AS NUMERIC) "
                          "WHERE NOT EXISTS (SELECT 1 FROM INVENTORY..tbInvOnHand WHERE LocationID = ? AND ItemID = ?)"),
           {e.LocationID.trimmed(), item, quantity, e.LocationID.trimmed(), item});
    t.commit();
}
