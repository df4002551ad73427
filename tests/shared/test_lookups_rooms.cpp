// The operating-room conflict check: which confirmed bookings stand in the
// way of a new interval, the question it asks, and the booking being edited.
#include "platform/db/connection.h"
#include "shared/globals.h"
#include "shared/modRoomSchedule.h"
#include "support/messagescript.h"
#include "support/testdb.h"

#include <QTest>

namespace {

// The length is in minutes and the end is not stored: 120 from 09:00 means 11:00. It is a variant
// so that a test can store Null, and the status defaults to C, a confirmed booking.
void book(const QString& transNum, const QString& room, const QDateTime& start, const QVariant& length, const QString& status = QStringLiteral("C"))
{
    db().execute(QStringLiteral("INSERT INTO SCHEDULE..tbORScheduleDetails (TransNum, RoomId, StartTime, Length, RecordStatus) VALUES (?, ?, ?, ?, ?)"),
                 {transNum, room, start, length, status});
}

// The date must stay the same as that of kNine. On another day no interval would meet the booking,
// and the conflict cases would fail.
QString at(const QString& time)
{
    return QStringLiteral("2026-03-10 ") + time;
}

const QDateTime kNine(QDate(2026, 3, 10), QTime(9, 0));
// The message is compared as a whole, so the date order, the seconds and the AM or PM are part of
// the expectation. The end time is worked out from start and length.
const QString kQuestion9to11 = QStringLiteral("An operation is already scheduled in this room on 03/10/2026 from 09:00:00 AM-11:00:00 AM. "
                                              "Would you like to continue for an ER case?");

} // namespace

// Each test places bookings, scripts the expected question and its answer, and then calls the
// check. True means that the interval may be booked, either because nothing is in the way or
// because the user answered Yes. Script and result are verified together, so a conflict that is
// decided without asking fails as well.
class TestLookupsRooms : public QObject {
    Q_OBJECT

private slots:
    // T100 is the common starting point of the tests. Those that need an empty room schedule
    // delete it first.
    void init()
    {
        testdb::fresh();
        Reset_Globals();
        book(QStringLiteral("T100"), QStringLiteral("OR1"), kNine, 120); // 09:00 to 11:00
    }

    // A new interval against the confirmed 09:00-11:00 booking of OR1.
    void overlap_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("conflict");
        // Intervals that only touch do not conflict: one may end at 09:00 or start at 11:00 sharp,
        // so operations can follow each other directly.
        QTest::newRow("before, ending as it starts") << "07:00:00"
                                                     << "09:00:00" << false;
        QTest::newRow("after, starting as it ends") << "11:00:00"
                                                    << "12:30:00" << false;
        QTest::newRow("overlapping its start") << "08:00:00"
                                               << "09:30:00" << true;
        // One shared minute, 10:59 to 11:00, is enough for a conflict.
        QTest::newRow("overlapping its end") << "10:59:00"
                                             << "12:00:00" << true;
        QTest::newRow("inside it") << "09:30:00"
                                   << "10:00:00" << true;
        QTest::newRow("same interval") << "09:00:00"
                                       << "11:00:00" << true;
        // Neither end of the new interval lies within the booking here, so a check of the end
        // points alone would miss it.
        QTest::newRow("enclosing it") << "08:00:00"
                                      << "12:00:00" << true;
        QTest::newRow("enclosing it by a minute each side") << "08:59:00"
                                                            << "11:01:00" << true;
        QTest::newRow("well before") << "06:00:00"
                                     << "07:00:00" << false;
    }
    // The question is scripted only for rows with a conflict, and the answer No makes the check
    // return false.
    void overlap()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(bool, conflict);
        MessageScript ms;
        // No is the default: Enter alone does not double-book the room.
        if (conflict)
            ms.expect(kQuestion9to11, QStringLiteral("Confirmation"), vbYesNo | vbInformation | vbDefaultButton2, vbNo);
        QCOMPARE(Check_RoomSchedule(QStringLiteral("OR1"), at(start), at(end), QString()), !conflict);
        ms.verifyDone();
    }

    // The interval overlaps the booking from 10:00 to 11:00. The question is still asked, but Yes
    // turns the conflict into permission.
    void answerYesBooksAnEmergency()
    {
        MessageScript ms;
        ms.expect(kQuestion9to11, vbYes);
        QVERIFY(Check_RoomSchedule(QStringLiteral("OR1"), at("10:00:00"), at("13:00:00"), QString()));
        ms.verifyDone();
    }

    // Bookings that never stand in the way.
    void ignored_data()
    {
        QTest::addColumn<QString>("room");
        QTest::addColumn<QVariant>("length");
        QTest::addColumn<QString>("status");
        QTest::newRow("other room") << "OR2" << QVariant(120) << "C";
        QTest::newRow("not confirmed") << "OR1" << QVariant(120) << "P";
        QTest::newRow("revoked") << "OR1" << QVariant(120) << "R";
        // The start at 10:00 lies within the requested interval, but a booking without a length
        // occupies no time and is passed over. Null is treated in the same way.
        QTest::newRow("length 0") << "OR1" << QVariant(0) << "C";
        QTest::newRow("length Null") << "OR1" << QVariant() << "C";
    }
    void ignored()
    {
        QFETCH(QString, room);
        QFETCH(QVariant, length);
        QFETCH(QString, status);
        // T100 has to go, because it would itself conflict with 08:00 to 12:00 and hide what the
        // row is about.
        db().execute(QStringLiteral("DELETE FROM SCHEDULE..tbORScheduleDetails"));
        // The booking starts at 10:00 and with 120 minutes runs to 12:00, inside the requested
        // time. Only the room, status or length given by the row keeps it from being a conflict.
        book(QStringLiteral("T200"), room, kNine.addSecs(3600), length, status);
        MessageScript ms;
        QVERIFY(Check_RoomSchedule(QStringLiteral("OR1"), at("08:00:00"), at("12:00:00"), QString()));
        QVERIFY(ms.calls().isEmpty());
    }

    // Moving T100 to 09:30-11:30 overlaps its old time. Passing its number leaves that booking out
    // of the comparison.
    void editingTheBookingItselfIsNoConflict()
    {
        MessageScript ms;
        QVERIFY(Check_RoomSchedule(QStringLiteral("OR1"), at("09:30:00"), at("11:30:00"), QStringLiteral("T100")));
        QVERIFY(ms.calls().isEmpty());
        // Without its number the booking is a conflict with itself.
        ms.expect(kQuestion9to11, vbNo);
        QVERIFY(!Check_RoomSchedule(QStringLiteral("OR1"), at("09:30:00"), at("11:30:00"), QString()));
        ms.verifyDone();
    }

    // The new interval 07:30-14:00 meets three bookings: T099 from 07:00, T100 from 09:00 and T101
    // from 13:00. One question is asked, about the earliest, although T099 was inserted last, and
    // a single No ends the check.
    void onlyTheFirstConflictIsNamed()
    {
        book(QStringLiteral("T101"), QStringLiteral("OR1"), QDateTime(QDate(2026, 3, 10), QTime(13, 0)), 90);
        book(QStringLiteral("T099"), QStringLiteral("OR1"), QDateTime(QDate(2026, 3, 10), QTime(7, 0)), 60);
        MessageScript ms;
        ms.expect(QStringLiteral("An operation is already scheduled in this room on 03/10/2026 from 07:00:00 AM-08:00:00 AM. "
                                 "Would you like to continue for an ER case?"),
                  vbNo);
        QVERIFY(!Check_RoomSchedule(QStringLiteral("OR1"), at("07:30:00"), at("14:00:00"), QString()));
        ms.verifyDone();
    }

    // 13:15 plus 45 minutes is 14:00, shown as 02:00:00 PM. The date 12/01 also confirms that the
    // month comes first.
    void afternoonTimesShowPM()
    {
        db().execute(QStringLiteral("DELETE FROM SCHEDULE..tbORScheduleDetails"));
        book(QStringLiteral("T300"), QStringLiteral("OR1"), QDateTime(QDate(2026, 12, 1), QTime(13, 15)), 45);
        MessageScript ms;
        ms.expect(QStringLiteral("An operation is already scheduled in this room on 12/01/2026 from 01:15:00 PM-02:00:00 PM. "
                                 "Would you like to continue for an ER case?"),
                  vbNo);
        QVERIFY(!Check_RoomSchedule(QStringLiteral("OR1"), QStringLiteral("2026-12-01 13:30:00"), QStringLiteral("2026-12-01 15:00:00"), QString()));
        ms.verifyDone();
    }

    // A time that cannot be read is neither a free room nor a conflict. The exception passes
    // through the check without a message, so the caller has to handle it.
    void unreadableTimeReachesTheCaller()
    {
        MessageScript ms;
        QVERIFY_THROWS_EXCEPTION(std::exception, Check_RoomSchedule(QStringLiteral("OR1"), QStringLiteral("not a time"), at("10:00:00"), QString()));
        QVERIFY(ms.calls().isEmpty());
    }
};

QTEST_MAIN(TestLookupsRooms)
#include "test_lookups_rooms.moc"
