// INVENTORY: stock on hand and the staging of credit memos.
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/procedures.h"

namespace {
// Trims the spaces around an ID before it is compared with a key column; only Drug_Invent reads
// through this helper.
QString arg(const QVariantList& a, int i)
{
    return procedures::text(a, i).trimmed();
}
} // namespace

REGISTER_PROCEDURES(inventory_lookups)
{
    // Gives OnHand for one item at one location; no matching row yields an empty set, which
    // differs from a row holding 0.
    procedures::add(QStringLiteral("INVENTORY..Drug_Invent"), {QStringLiteral("@LocationID"), QStringLiteral("@ItemID")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        return c.open(QStringLiteral("SELECT OnHand FROM INVENTORY..tbInvOnHand WHERE LocationID = ? AND ItemID = ?"),
                                      {arg(a, 0), arg(a, 1)});
                    });

    procedures::add(QStringLiteral("INVENTORY..Pharma_EraseCM"), {QStringLiteral("@strID"), QStringLiteral("@strIdNum"), QStringLiteral("@strRefNum")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        // All three values must match, so lines another user staged under the same
                        // RefNum stay. The deleted count is ignored, so erasing nothing still
                        // succeeds.
                        c.execute(QStringLiteral("DELETE FROM INVENTORY..tbInvCreditMemoStaging WHERE UserID = ? AND IdNum = ? AND RefNum = ?"),
                                  {procedures::text(a, 0), procedures::text(a, 1), procedures::text(a, 2)});
                        return RecordSet();
                    });

    procedures::add(QStringLiteral("INVENTORY..Pharma_AppendCM"),
                    {QStringLiteral("@strUserID"), QStringLiteral("@strRefNum"), QStringLiteral("@strDescription"), QStringLiteral("@intQuantity"),
                     QStringLiteral("@monQuantity"), QStringLiteral("@strChargeSlip"), QStringLiteral("@intQtyIssued"), QStringLiteral("@strIdNum")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        // Values bind by position: @monQuantity fills Amount, and a 120-character
                        // description keeps its first 90. UserID, RefNum and IdNum are stored
                        // untrimmed, just as Pharma_EraseCM compares them; trimming on one side
                        // only would leave lines it cannot find.
                        c.execute(QStringLiteral("INSERT INTO INVENTORY..tbInvCreditMemoStaging "
                                                 "(UserID, RefNum, Description, Quantity, Amount, ChargeSlip, QtyIssued, IdNum) "
                                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                                  {procedures::text(a, 0), procedures::text(a, 1), procedures::text(a, 2).left(90), procedures::arg(a, 3),
                                   procedures::arg(a, 4), procedures::text(a, 5), procedures::arg(a, 6), procedures::text(a, 7)});
                        return RecordSet();
                    });
}
