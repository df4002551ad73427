// The stock on hand may hold part of a unit: a hospital that charges decimal
// quantities issues them from stock, and a whole-number column would round
// what is left after each issue.
#include "hospitaldb/migrations.h"
#include "platform/db/connection.h"

namespace {

void stockOnHandTakesParts(Connection& c)
{
    // On SQLite a column of whole numbers keeps a fraction as it is given.
    if (c.engine() == Engine::PostgreSQL)
        c.execute(QStringLiteral("ALTER TABLE INVENTORY..tbInvOnHand ALTER COLUMN OnHand TYPE DOUBLE PRECISION"));
}

} // namespace

REGISTER_MIGRATION(170, "Inventory: the stock on hand holds part of a unit", stockOnHandTakesParts);
