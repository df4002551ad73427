// INVENTORY: the item tags the pharmacy request windows warn about.
#include "platform/db/connection.h"
#include "platform/db/procedures.h"

namespace {

using procedures::text;

} // namespace

REGISTER_PROCEDURES(inventory_pharmacy)
{
    // Whether the item is tagged as a high-alert medicine and whether it needs
    // refrigeration; no row for an item the master does not hold.
    procedures::add(QStringLiteral("INVENTORY..CheckHAlertRefrigerated"), {QStringLiteral("@ItemID")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        return c.open(QStringLiteral("SELECT ISNULL(HighAlert, 0) AS HighAlert, ISNULL(Refrigerated, 0) AS Refrigerated "
                                                     "FROM INVENTORY..tbInvMaster WHERE ItemID = ?"),
                                      {text(a, 0).trimmed()});
                    });
}
