// The detailed income report reads a station's lines in its own order
// (department, date, line) from an index, so that its first page shows
// without a sort of the whole period first.
#include "hospitaldb/hospitaldb.h"
#include "hospitaldb/migrations.h"
#include "platform/db/connection.h"

namespace {

void incomeLinesInReportOrder(Connection& c)
{
    c.execute(hospitaldb::toDialect(QStringLiteral("CREATE INDEX ix_station_tbnurselogbook_station_revenue ON STATION..tbNurseLogBook "
                                                   "(StationID, RevenueID, TransDate, LineID)"),
                                    int(c.engine())));
}

} // namespace

REGISTER_MIGRATION(189, "The detailed income report reads a station's lines in its order", incomeLinesInReportOrder);
