// The nurse station each user works for: "ALL" lets a user act for every
// station (the charge-slip counter's station list).
#include "hospitaldb/migrations.h"

namespace {

void addUserStationColumn(Connection& c)
{
    hospitaldb::addColumn(c, QStringLiteral("PASSWORD..tbpasswordmain"), QStringLiteral("Station VARCHAR(10)"));
}

} // namespace

REGISTER_MIGRATION(120, "Users: the nurse station each user works for", addUserStationColumn);
