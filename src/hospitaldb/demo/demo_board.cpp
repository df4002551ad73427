// The demo hospital's operating rooms, board parameters and a few confirmed
// operations today and tomorrow, so the day board has something to show.
#include "hospitaldb/hospitaldb.h"

#include "platform/db/clock.h"
#include "platform/db/connection.h"

#include <QDateTime>

namespace hospitaldb {

void loadDemoBoard(Connection& c)
{
    Transaction t(c);
    const QStringList rooms{QStringLiteral("OR-1"), QStringLiteral("OR-2"), QStringLiteral("OR-3"), QStringLiteral("OR-4"),
                            QStringLiteral("DR-1")};
    for (int i = 0; i < rooms.size(); ++i)
        c.execute(QStringLiteral("INSERT INTO SCHEDULE..tbORRoom (RoomID, RoomName, SortOrder, RevenueID, Status)"
                                 " VALUES (?, ?, 0, 'OR', 'Y')"),
                  {i + 1, rooms.at(i)});
    c.execute(QStringLiteral("INSERT INTO SCHEDULE..tbORApplication (StartTime, DayLength, ScheduleIncrement) VALUES (?, ?, ?)"),
              {QDateTime(QDate(1900, 1, 1), QTime(7, 0)), 12, 30});

    struct Operation {
        const char* transNum;
        int day, hour, minute, length, room;
        const char* idNum;
        const char* patient;
        const char* procedure;
        const char* surgeon; // doctor codes
        const char* anesthesiologist;
    };
    const Operation operations[] = {
        {"OR-000201", 0, 7, 30, 120, 1, "249911", "SALAZAR, TERESITA GOMEZ", "TOTAL ABDOMINAL HYSTERECTOMY", "D002",
         "D004"},
        {"OR-000202", 0, 9, 0, 60, 2, "249912", "BAUTISTA, RODEL MANALO", "APPENDECTOMY", "D001",
         "D011"},
        {"OR-000203", 0, 13, 0, 90, 1, "", "ORTIZ, GLENDA PEREZ", "EXCISION OF BREAST MASS, RIGHT", "D001",
         "D004"},
        {"OR-000204", 0, 10, 30, 45, 5, "249913", "NAVARRO, JOY ESGUERRA", "LOW SEGMENT CESAREAN SECTION", "D002",
         "D011"},
        {"OR-000205", 1, 8, 0, 150, 3, "249914", "DIZON, ARTURO LIM", "CHOLECYSTECTOMY, OPEN", "D001",
         "D004"},
    };
    const QDate today = Clock::today();
    for (const Operation& o : operations) {
        const QDateTime start(today.addDays(o.day), QTime(o.hour, o.minute));
        c.execute(QStringLiteral("INSERT INTO SCHEDULE..TBORSCHEDULEDETAILS (TransNum, IdNum, PatientName, ProcedureDesc,"
                                 " DoctorID1, DoctorID2, RequestingStation, RequestDate, RequestedBy, ScheduleDate,"
                                 " StartTime, Length, RoomID, RecordStatus, ORNotified, Description)"
                                 " VALUES (?, ?, ?, ?, ?, ?, 'OR', ?, 'NURSE01', ?, ?, ?, ?, 'C', 'Y', ?)"),
                  {QString::fromLatin1(o.transNum), QString::fromLatin1(o.idNum), QString::fromLatin1(o.patient),
                   QString::fromLatin1(o.procedure), QString::fromLatin1(o.surgeon), QString::fromLatin1(o.anesthesiologist),
                   start.addDays(-2), start, start, o.length, QString::number(o.room),
                   QStringLiteral("Patient Name :") + QString::fromLatin1(o.patient) + QStringLiteral("\r\nProcedure :")
                       + QString::fromLatin1(o.procedure)});
    }
    t.commit();
}

} // namespace hospitaldb
