// INVENTORY: the item tags the pharmacy request windows warn about, and the
// stock card's check of its item.
#include "platform/db/connection.h"
#include "platform/db/procedures.h"
#include "platform/db/serverfunctions.h"
#include "hospitaldb/migrations.h"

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

    // The item a stock card line is written for, refused on the server when
    // the master does not hold it: inside a save the line travels with the
    // save's next statement, and the refusal (in the user's words) spoils
    // the whole save there. On SQLite, where a line is written at once, the
    // line's own answer tells whether the master holds it.
    const QString checked = QStringLiteral(
        "CREATE OR REPLACE FUNCTION inventory.fn_stockcarditem(p_item citext) RETURNS citext LANGUAGE plpgsql STABLE AS $$ "
        "BEGIN "
        "IF NOT EXISTS (SELECT 1 FROM inventory.tbinvmaster WHERE itemid = p_item) THEN "
        "RAISE EXCEPTION 'Item % is not in the drug and supply master.', p_item; "
        "END IF; "
        "RETURN p_item; "
        "END $$");
    serverfunctions::add(ServerFunction{QStringLiteral("INVENTORY.DBO.fn_StockCardItem"), 1, [](const QVariantList& a) { return a.value(0); }, {checked}});
}

namespace {

// A stock card line inside a save travels with the save's next statement
// and the server checks its item (fn_StockCardItem, which
// quillmere-dbsetup creates with the schema): a database without the
// function is told to be brought up to date before a save needs it.
void stockCardItemCheckedOnTheServer(Connection&) { }

} // namespace
REGISTER_MIGRATION(190, "A stock card line's item is checked on the server, so a save's lines travel together", stockCardItemCheckedOnTheServer);
