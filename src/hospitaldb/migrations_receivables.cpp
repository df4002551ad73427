// The columns returns add to the stock card: the issued quantity a return
// was made against and the reason given for it. The item master's generic
// and class, which the credit memo prints beside an item's name.
#include "hospitaldb/migrations.h"

namespace {

void addReturnColumns(Connection& c)
{
    hospitaldb::addColumn(c, QStringLiteral("INVENTORY..tbInvStockCard"), QStringLiteral("QtyIssued FLOAT"));
    hospitaldb::addColumn(c, QStringLiteral("INVENTORY..tbInvStockCard"), QStringLiteral("Remarks VARCHAR(250)"));
}

void addItemGenericColumns(Connection& c)
{
    hospitaldb::addColumn(c, QStringLiteral("INVENTORY..tbInvMaster"), QStringLiteral("GenericID VARCHAR(20)"));
    hospitaldb::addColumn(c, QStringLiteral("INVENTORY..tbInvMaster"), QStringLiteral("ClassificationCode VARCHAR(10)"));
}

} // namespace

REGISTER_MIGRATION(50, "Receivables: issued quantity and remarks of stock-card returns", addReturnColumns);
REGISTER_MIGRATION(95, "Receivables: generic and class of items in the master", addItemGenericColumns);
