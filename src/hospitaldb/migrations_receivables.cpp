// The columns returns add to the stock card: the issued quantity a return
// was made against and the reason given for it.
#include "hospitaldb/migrations.h"

namespace {

void addReturnColumns(Connection& c)
{
    hospitaldb::addColumn(c, QStringLiteral("INVENTORY..tbInvStockCard"), QStringLiteral("QtyIssued FLOAT"));
    hospitaldb::addColumn(c, QStringLiteral("INVENTORY..tbInvStockCard"), QStringLiteral("Remarks VARCHAR(250)"));
}

} // namespace

REGISTER_MIGRATION(50, "Receivables: issued quantity and remarks of stock-card returns", addReturnColumns);
