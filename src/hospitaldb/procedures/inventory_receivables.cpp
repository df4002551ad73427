// Returns of issued items: the unit amount an item was issued at.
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
}
