// The demo hospital's operating rooms, the procedures each room is for, the
// board parameters and a few confirmed operations of admitted patients today
// and tomorrow, so the day board has something to show.
#include "hospitaldb/demo/demotime.h"
#include "hospitaldb/hospitaldb.h"
#include "hospitaldb/procedures/schedule_row.h"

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

    // What each room is for: the booking windows offer these rooms first.
    const char* const assigned[][3] = {{"1", "OR004", "APPENDECTOMY"},
                                       {"1", "OR005", "LAPAROSCOPIC CHOLECYSTECTOMY"},
                                       {"1", "OR007", "HERNIORRHAPHY"},
                                       {"2", "OR004", "APPENDECTOMY"},
                                       {"2", "OR008", "EXCISION OF SKIN MASS"},
                                       {"4", "EY001", "ESOPHAGOGASTRODUODENOSCOPY, DIAGNOSTIC"},
                                       {"4", "EY003", "COLONOSCOPY, DIAGNOSTIC"},
                                       {"5", "OR006", "LOW TRANSVERSE CESAREAN SECTION"}};
    for (const auto& a : assigned)
        c.execute(QStringLiteral("INSERT INTO SCHEDULE..tbProcedureRoom (RoomID, RoomName, Code, ProcedureDesc) VALUES (?, ?, ?, ?)"),
                  {QString::fromLatin1(a[0]), rooms.at(QString::fromLatin1(a[0]).toInt() - 1), QString::fromLatin1(a[1]),
                   QString::fromLatin1(a[2])});

    // The patients on the board are admitted patients still in the ward
    // (the one without an admission is to be admitted), so the chart shows
    // their hospital number, room, sex and age with the booking.
    struct Patient {
        QString idNum, hospNum, name, room, sex, age;
    };
    const QDate today = Clock::today();
    QList<Patient> women, men;
    const RecordSet rs = c.open(QStringLiteral(
        "SELECT P.IdNum, P.HospNum, M.LastName || ', ' || M.FirstName || ' ' || ISNULL(M.MiddleName, ''), P.RoomID, M.Sex,"
        " M.BirthDate FROM PATIENT_DATA..tbPatient P JOIN PATIENT_DATA..tbMaster M ON M.HospNum = P.HospNum"
        " WHERE P.DcrDate IS NULL AND M.BirthDate IS NOT NULL ORDER BY P.IdNum"));
    for (const auto& row : rs.rows()) {
        Patient p{row.at(0).toString(), row.at(1).toString(), row.at(2).toString().trimmed(), row.at(3).toString(),
                  row.at(4).toString(), QString::number(demotime::ageOn(row.at(5).toDateTime().date(), today))};
        (p.sex == QLatin1String("F") ? women : men).append(p);
    }
    // The first four admissions carry the other demo rows (alerts, charges);
    // the board takes the ones after them.
    const auto pick = [](const QList<Patient>& from, int n) { return from.isEmpty() ? Patient{} : from.at((4 + n) % from.size()); };
    const Patient toBeAdmitted{QString(), QString(), QStringLiteral("ORTIZ, GLENDA PEREZ"), QString(), QStringLiteral("F"),
                               QStringLiteral("41")};

    struct Operation {
        int day, hour, minute, length, room;
        Patient patient;
        const char* procedureCode;
        const char* procedure;
        const char* surgeon; // doctor codes
        const char* anesthesiologist;
    };
    const Operation operations[] = {
        {0, 7, 30, 120, 1, pick(women, 0), "OR005", "LAPAROSCOPIC CHOLECYSTECTOMY", "D001", "D004"},
        {0, 9, 0, 60, 2, pick(men, 0), "OR004", "APPENDECTOMY", "D001", "D011"},
        {0, 13, 0, 90, 1, toBeAdmitted, "OR008", "EXCISION OF SKIN MASS", "D001", "D004"},
        {0, 10, 30, 45, 5, pick(women, 1), "OR006", "LOW TRANSVERSE CESAREAN SECTION", "D002", "D011"},
        {1, 8, 0, 150, 3, pick(men, 1), "OR007", "HERNIORRHAPHY", "D001", "D004"},
    };
    for (const Operation& o : operations) {
        const QDateTime start(today.addDays(o.day), QTime(o.hour, o.minute));
        const Patient& p = o.patient;
        c.execute(QStringLiteral("INSERT INTO SCHEDULE..TBORSCHEDULEDETAILS (TransNum, IdNum, HospNum, PatientName, Room, Sex, Age,"
                                 " ProcedureCode, ProcedureDesc, DoctorID1, DoctorID2, RequestingStation, RequestDate, RequestedBy,"
                                 " ScheduleDate, StartTime, Length, RoomID, RecordStatus, ORNotified, Description)"
                                 " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'OR', ?, 'NURSE01', ?, ?, ?, ?, 'C', 'Y', ?)"),
                  {schedulerow::nextTransNum(c), p.idNum, p.hospNum, p.name, p.room, p.sex, p.age,
                   QString::fromLatin1(o.procedureCode), QString::fromLatin1(o.procedure), QString::fromLatin1(o.surgeon),
                   QString::fromLatin1(o.anesthesiologist), start.addDays(-2), start, start, o.length, QString::number(o.room),
                   QStringLiteral("Patient Name :") + p.name + QStringLiteral("\r\nProcedure :")
                       + QString::fromLatin1(o.procedure)});
    }
    t.commit();
}

} // namespace hospitaldb
