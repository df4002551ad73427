// The schedule window's day board: 20 rooms and 200 confirmed operations of
// one day loaded (procedure and board fill together), against a budget of
// 150 ms on SQLite; a busy neighbouring day stays out of the load.
//
//     bench_dayboard        (runs without a display)
#include "benchprogram.h"
#include "platform/db/connection.h"
#include "platform/scheduler/schedule.h"
#include "schedule/frmSchedule.h"
#include "shared/globals.h"

#include <QCalendarWidget>

#include <cstdio>

namespace {

void fill(Connection& c, const QDate& day, int rooms, int perDay)
{
    Transaction t(c);
    c.execute(QStringLiteral("INSERT INTO SCHEDULE..tbORApplication (StartTime, DayLength, ScheduleIncrement) VALUES (?, 24, 15)"),
              {QDateTime(QDate(1900, 1, 1), QTime(0, 0))});
    for (int r = 1; r <= rooms; ++r)
        c.execute(QStringLiteral("INSERT INTO SCHEDULE..tbORRoom (RoomID, RoomName, SortOrder, RevenueID, Status) VALUES (?, ?, ?, 'OR', 'Y')"),
                  {r, QStringLiteral("OR-%1").arg(r, 2, 10, QLatin1Char('0')), r});
    for (int d = 0; d < 30; ++d)
        c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, LastName, FirstName) VALUES (?, ?, 'JOSE')"),
                  {QStringLiteral("D%1").arg(d), QStringLiteral("SURGEON%1").arg(d)});
    int number = 0;
    // The day itself and the days around it, so the load has to pick its day.
    for (int offset = -3; offset <= 3; ++offset)
        for (int i = 0; i < perDay; ++i) {
            const QDateTime start(day.addDays(offset), QTime(6 + (i / rooms) % 16, (i % 2) * 30));
            c.execute(QStringLiteral("INSERT INTO SCHEDULE..TBORSCHEDULEDETAILS (TransNum, IdNum, HospNum, PatientName, RoomID,"
                                     " ScheduleDate, StartTime, Length, ProcedureDesc, DoctorID1, DoctorID2, RecordStatus)"
                                     " VALUES (?, ?, ?, ?, ?, ?, ?, 45, 'APPENDECTOMY', ?, ?, 'C')"),
                      {QString::number(++number), QStringLiteral("A%1").arg(number), QStringLiteral("H%1").arg(number),
                       QStringLiteral("PATIENT %1, ANA").arg(number), QString::number(1 + i % rooms), start, start,
                       QStringLiteral("D%1").arg(i % 30), QStringLiteral("D%1").arg((i + 7) % 30)});
        }
    t.commit();
}

} // namespace

int main(int argc, char** argv)
{
    bench::Program program(argc, argv);
    const QDate day = QDate::currentDate().addDays(1);
    const int rooms = 20;
    const int operations = bench::volume(200, 40);
    fill(bench::direct(), day, rooms, operations);
    program.start();
    gServerDate = QDateTime(day, QTime(7, 0));

    frmSchedule& board = form<frmSchedule>();
    board.Load();
    board.MonthView1->setSelectedDate(day);
    board.Load_DaySchedule(0);
    // Timed in turns with the bare queries of the load, so that a board
    // growing faster than its queries shows.
    const auto query = [&] {
        return bench::timeMs([&] {
            db().call(QStringLiteral("SCHEDULE..sp_List_ORRooms"));
            db().open(QStringLiteral("Select * from SCHEDULE..tbORApplication"));
            db().call(QStringLiteral("SCHEDULE..sp_Get_ORSCHEDULE"), {day});
        });
    };
    const auto loaded = [&] {
        return bench::timeMs([&] {
            board.Load_RoomsAndDay();
        });
    };
    const bench::Pair t = bench::medianPairMs(9, query, loaded);
    const int shown = board.Schedule1->entryCount();
    bench::check(shown == operations, QStringLiteral("the board shows %1 operations, expected %2").arg(shown).arg(operations));
    const QString what = QStringLiteral("day board, %1 rooms and %2 operations").arg(rooms).arg(operations);
    // The board reads what its queries read in one round trip, read ahead
    // together; its own work is held whole, a millisecond of it.
    bool within = bench::report(what + QStringLiteral(", its bare queries"), t.first, bench::shownOnly(3));
    within = bench::report(what + QStringLiteral(" loaded"), t.second, {.sqliteMs = 150, .roundTrips = 1})
        && within;
    within = bench::reportRatio(what + QStringLiteral(" loaded against its queries"), t.second, t.first, 0) && within;
    program.dialogs().verifyDone();
    return bench::verdict(true, within);
}
