#include "hospitaldb/hospitaldb.h"

#include "platform/db/clock.h"
#include "platform/db/connection.h"

#include <QDateTime>

namespace hospitaldb {

void loadDemoReports2(Connection& c)
{
    // Equipment used and oxygen piped for the first admitted patients this
    // month, so that the equipment and oxygen reports have lines to show.
    const RecordSet rs = c.open(QStringLiteral(
        "SELECT IdNum, HospNum FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL ORDER BY IdNum LIMIT 2"));
    const QDateTime now = Clock::now();
    const QDateTime start(QDate(now.date().year(), now.date().month(), 1), QTime(8, 30));
    int n = 0;
    for (const auto& row : rs.rows()) {
        const QString idNum = row.at(0).toString(), hospNum = row.at(1).toString();
        const QString slip = QStringLiteral("OR%1").arg(8101 + n);
        const QDateTime when = start.addSecs(3600 * n);
        c.execute(QStringLiteral("INSERT INTO STATION..tbNurseLogBook (IDNum, HospNum, RevenueID, ItemID, Description, Quantity, "
                                 "Amount, ReferenceNum, StationID, UserID, TransDate, RecordStatus, PatientType) "
                                 "VALUES (?, ?, 'OR', 'OR010', 'ELECTROCAUTERY MACHINE USE', 1, 900, ?, 'OR', 'NURSE01', ?, '', 'I')"),
                  {idNum, hospNum, slip, when});
        c.execute(QStringLiteral("INSERT INTO STATION..tbNurseOxygenMonitoring (IDNum, ChargeSlip, ItemID, InitialReading, "
                                 "LastReading, Quantity, Amount, TankID, UserID, StationID, TransDate) "
                                 "VALUES (?, ?, 'OX002', ?, ?, 2, 300, 'PIPE-OR1', 'NURSE01', 'OR', ?)"),
                  {idNum, slip, 1200 + 10 * n, 1202 + 10 * n, when.addSecs(1800)});
        ++n;
    }

    // The operating room's stock room keeps a few medicines besides its
    // gloves, so that stocks monitoring shows both.
    const char* const stock[][2] = {{"PH001", "12"}, {"PH002", "6"}, {"CS003", "40"}};
    for (const auto& s : stock)
        c.execute(QStringLiteral("INSERT INTO INVENTORY..tbInvOnHand (LocationID, ItemID, OnHand) VALUES ('ORS', ?, ?)"),
                  {QString::fromLatin1(s[0]), QString::fromLatin1(s[1]).toInt()});
}

} // namespace hospitaldb
