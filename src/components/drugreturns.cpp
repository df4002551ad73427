/*
 * Counts what an admission still holds of an item, numbers credit memos and adjustment slips, and
 * writes returned lines to the stock card. A return is stored as a negative quantity in the same
 * table that QuantityIssued sums, so each posted return lowers the next answer. The Current
 * functions only read the counter row, while Draw_CreditMemo also moves it on; a posting therefore
 * has to use the drawn number and not one shown earlier.
 */
#include "components/drugreturns.h"

#include "platform/db/connection.h"

namespace drugreturns {

namespace {

// A sum of the stock card's quantities, exact to four places; nothing held
// counts as 0.
entry::Decimal held(const QVariant& sum)
{
    // A NULL sum (no matching rows) and a value that fromDouble cannot convert both become zero.
    const entry::Decimal d = sum.isNull() ? entry::Decimal() : entry::Decimal::fromDouble(sum.toDouble()).value_or(entry::Decimal());
    // Returns beyond the issues would sum below zero: 5 issued and 7 returned give -2, reported as
    // 0.
    return std::max(d, entry::Decimal());
}

} // namespace

entry::Decimal QuantityIssued(const QString& IdNum, const QString& ItemID)
{
    return held(db().scalar(QStringLiteral("SELECT SUM(Quantity) FROM INVENTORY..tbInvStockCard WHERE IdNum = ? AND ItemID = ?"),
                            {IdNum.trimmed(), ItemID.trimmed()}));
}

entry::Decimal QuantityIssued(const QString& IdNum, const QString& ItemID, const QString& ChargeSlip)
{
    // Append_ReturnStockCard stores the charge slip as RefNum, so a return counts against the slip
    // it came from: 10 issued and 4 returned under one slip leave 6.
    return held(db().scalar(QStringLiteral("SELECT SUM(Quantity) FROM INVENTORY..tbInvStockCard WHERE IdNum = ? AND ItemID = ? "
                                           "AND RefNum = ?"),
                            {IdNum.trimmed(), ItemID.trimmed(), ChargeSlip.trimmed()}));
}

QString Format_CreditMemo(qlonglong counter)
{
    // Six is a minimum width: 42 gives CM000042, while 1234567 keeps its seven digits.
    return QStringLiteral("CM%1").arg(counter, 6, 10, QLatin1Char('0'));
}

QString CurrentCreditMemo()
{
    const QVariant v = db().scalar(QStringLiteral("SELECT CreditMemo FROM INVENTORY..tbInvCreditMemoCounter"));
    return v.isNull() ? QString() : Format_CreditMemo(v.toLongLong());
}

QString CurrentAdjustmentSlip()
{
    const QVariant v = db().scalar(QStringLiteral("SELECT AdjustmentSlip FROM INVENTORY..tbInvCreditMemoCounter"));
    return v.isNull() ? QString() : QStringLiteral("AS%1").arg(v.toLongLong(), 6, 10, QLatin1Char('0'));
}

QString Draw_CreditMemo(Connection& c)
{
    // The row holds the next number to hand out: with 41 stored, the row becomes 42 and 41 is
    // drawn. A NULL counter counts as 0, so it draws 0 and leaves 1.
    RecordSet rs = c.open(QStringLiteral("UPDATE INVENTORY..tbInvCreditMemoCounter SET CreditMemo = ISNULL(CreditMemo, 0) + 1 "
                                         "RETURNING CreditMemo - 1 AS Drawn"));
    if (rs.Eof())
        return QString();
    return Format_CreditMemo(rs.Fields(QStringLiteral("Drawn")).toLongLong());
}

void Append_ReturnStockCard(const ReturnEntry& r)
{
    // The stock card takes a negative quantity as stock coming back.
    StockCardEntry e;
    e.HospNum = r.HospNum;
    e.IdNum = r.IdNum;
    e.ItemID = r.ItemID;
    e.RefNum = r.ChargeSlip;
    e.Quantity = -r.QtyReturned;
    e.Amount = -r.Amount;
    e.UserID = r.UserID;
    e.LocationID = r.LocationID;
    e.RoomID = r.RoomID;
    e.RevenueID = r.RevenueID;
    e.TransType = QStringLiteral("C");
    e.CreditMemoNum = r.CreditMemoNum;
    e.QtyIssued = r.QtyIssued;
    DrugItem().AppendStockCard(e);
}

} // namespace drugreturns
