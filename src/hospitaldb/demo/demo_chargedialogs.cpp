// Demo rows of the charge screen's small dialogs: the oxygen tanks' readings
// (a tank of the PSI oxygen item that goes on from its last reading, and one
// that is used up) and the users' stations (the supervisor works for every
// station and so may pick another one for the charge-slip counter).
#include "hospitaldb/hospitaldb.h"
#include "platform/db/clock.h"
#include "platform/db/connection.h"

#include <QDateTime>

namespace hospitaldb {

void loadDemoChargeDialogs(Connection& c)
{
    c.execute(QStringLiteral("UPDATE PASSWORD..tbpasswordmain SET Station = 'OR' WHERE OriginalDepartment = '29'"));
    c.execute(QStringLiteral("UPDATE PASSWORD..tbpasswordmain SET Station = 'ALL' WHERE EmployeeID = 'SUPER01'"));

    const QDateTime now = Clock::now();
    struct Reading {
        const char* tank;
        int daysAgo;
        double initial;
        double last;
    };
    const Reading readings[] = {
        {"T-101", 3, 2200, 1900},
        {"T-101", 1, 1900, 1500},
        {"T-102", 2, 800, 0},
    };
    for (const Reading& r : readings)
        c.execute(QStringLiteral("INSERT INTO INVENTORY..tbCSROxygen (ItemID, TankNum, TransDate, InitialR, LastR) "
                                 "VALUES ('OX001', ?, ?, ?, ?)"),
                  {QString::fromLatin1(r.tank), now.addDays(-r.daysAgo), r.initial, r.last});
}

} // namespace hospitaldb
