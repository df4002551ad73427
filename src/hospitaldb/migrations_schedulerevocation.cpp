// The reason a user gives when revoking a confirmed booking, kept with the
// revocation row.
#include "hospitaldb/migrations.h"

namespace {

void addRevocationReasonColumn(Connection& c)
{
    hospitaldb::addColumn(c, QStringLiteral("SCHEDULE..tbORScheduleRevocations"), QStringLiteral("Reason VARCHAR(500)"));
}

} // namespace

REGISTER_MIGRATION(150, "Schedule: the reason given for revoking a confirmed booking", addRevocationReasonColumn);
