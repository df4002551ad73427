// Returns of issued items: the unit amount an item was issued at, and the
// lines of a credit memo for its reprint.
#include "platform/db/connection.h"
#include "platform/db/procedures.h"

REGISTER_PROCEDURES(inventory_receivables)
{
    // The unit amount of an issue: its amount over its quantity, from the
    // stock-card lines that issued the item under the charge slip.
    procedures::add(QStringLiteral("INVENTORY..Pharma_GetActualAmount"), {QStringLiteral("@ChargeSlip"), QStringLiteral("@ItemID")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        RecordSet rs = c.open(QStringLiteral("SELECT SUM(Amount) AS Amount, SUM(Quantity) AS Quantity "
                                                             "FROM INVENTORY..tbInvStockCard WHERE RefNum = ? AND ItemID = ? "
                                                             "AND Quantity > 0"),
                                              {procedures::text(a, 0).trimmed(), procedures::text(a, 1).trimmed()});
                        QList<QVariantList> rows;
                        if (!rs.Eof() && rs.Fields(QStringLiteral("Quantity")).toDouble() > 0)
                            rows.append(QVariantList{rs.Fields(QStringLiteral("Amount")).toDouble() / rs.Fields(QStringLiteral("Quantity")).toDouble()});
                        return RecordSet({QStringLiteral("Amount")}, rows);
                    });
    // The lines of one credit memo of an admission, in the order they were
    // posted: the item, the quantity as the stock card holds it (negative),
    // the amount credited, the charge slip it was issued under, who issued
    // it (DispenserName) and who posted the return (Encoder).
    procedures::add(QStringLiteral("INVENTORY..Pharma_GetCMPrint"), {QStringLiteral("@IdNum"), QStringLiteral("@CreditMemoNum")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        return c.open(QStringLiteral("SELECT S.ItemID, S.Quantity, ABS(S.Amount) AS Amount, S.RefNum, "
                                                     "ISNULL(D.LastName || ', ' || D.FirstName, ISNULL(I.UserID, '')) AS DispenserName, "
                                                     "ISNULL(E.LastName || ', ' || E.FirstName, ISNULL(S.UserID, '')) AS Encoder "
                                                     "FROM INVENTORY..tbInvStockCard S "
                                                     "LEFT JOIN INVENTORY..tbInvStockCard I ON I.LineID = (SELECT MIN(X.LineID) "
                                                     "FROM INVENTORY..tbInvStockCard X WHERE X.RefNum = S.RefNum AND X.ItemID = S.ItemID "
                                                     "AND X.IdNum = S.IdNum AND X.Quantity > 0) "
                                                     "LEFT JOIN PASSWORD..tbpasswordmain D ON D.EmployeeID = I.UserID "
                                                     "LEFT JOIN PASSWORD..tbpasswordmain E ON E.EmployeeID = S.UserID "
                                                     "WHERE S.IdNum = ? AND S.CreditMemoNum = ? ORDER BY S.LineID"),
                                      {procedures::text(a, 0).trimmed(), procedures::text(a, 1).trimmed()});
                    });
}
