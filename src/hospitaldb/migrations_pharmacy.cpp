// The item-master columns the pharmacy request windows read: the antibiotic
// class, the route of administration, the high-alert and refrigeration tags
// and the kind ("20" medicine, "21" supply; empty for either).
#include "hospitaldb/migrations.h"

namespace {

void addPharmacyColumns(Connection& c)
{
    for (const char* column : {"AntiBioticClassID VARCHAR(10)", "Route VARCHAR(50)", "HighAlert BIT", "Refrigerated BIT", "ItemKind VARCHAR(2)"})
        hospitaldb::addColumn(c, QStringLiteral("INVENTORY..tbInvMaster"), QString::fromLatin1(column));
}

} // namespace

REGISTER_MIGRATION(40, "Pharmacy: antibiotic class, route, high-alert and refrigeration of items", addPharmacyColumns);
