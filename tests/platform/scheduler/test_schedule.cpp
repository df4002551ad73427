// The day-scheduler board: its member numbers, where entries land and what a
// click reports.
#include "platform/scheduler/schedule.h"

#include <QSignalSpy>
#include <QTest>

#include <stdexcept>

class TestSchedule : public QObject {
    Q_OBJECT
private:
    // Two rooms, 07:00 for 4 hours in 30-minute slots, one entry at 08:00
    // for 90 minutes in the second room.
    void fill(Schedule& s)
    {
        s.resize(600, 400);
        s.Invoke(Schedule::StartTime, QDateTime(QDate(2026, 1, 5), QTime(7, 0)));
        s.Invoke(Schedule::DayLength, 4);
        s.Invoke(Schedule::ScheduleIncrement, 30);
        for (const char* room : {"OR 1", "OR 2"}) {
            QVariantList add{QString::fromLatin1(room), 0};
            s.Invoke(Schedule::RoomsAdd, add);
        }
        QVariantList entry{QString(), QDate(2026, 1, 5), QStringLiteral("OR 2"), QDateTime(QDate(2026, 1, 5), QTime(8, 0)), 90,
                           QStringLiteral("CRUZ, ANA\nAPPENDECTOMY"), QStringLiteral("Admitted"), 0};
        s.Invoke(Schedule::EntriesAdd, entry);
    }

private slots:
    void membersReadBackWhatWasSet()
    {
        Schedule s;
        fill(s);
        QCOMPARE(s.Invoke(Schedule::DayLength).toInt(), 4);
        QCOMPARE(s.Invoke(Schedule::ScheduleIncrement).toInt(), 30);
        QCOMPARE(s.Invoke(Schedule::StartTime).toDateTime().time(), QTime(7, 0));
        QCOMPARE(s.Invoke(Schedule::RoomsCount).toInt(), 2);
        QCOMPARE(s.rooms(), (QStringList{"OR 1", "OR 2"}));
        QCOMPARE(s.Invoke(Schedule::EntriesCount).toInt(), 1);
        QCOMPARE(s.slotCount(), 8);

        s.Invoke(Schedule::EntriesClear, 0);
        QCOMPARE(s.Invoke(Schedule::EntriesCount).toInt(), 0);
        s.Invoke(Schedule::RoomsClear);
        QCOMPARE(s.Invoke(Schedule::RoomsCount).toInt(), 0);
    }

    void unknownMemberIsRefused()
    {
        Schedule s;
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, s.Invoke(999));
    }

    void entryCoversItsSpanInItsRoom()
    {
        Schedule s;
        fill(s);
        const QRect r = s.entryRect(0);
        QVERIFY(!r.isNull());
        // 08:00 is slot 2; 90 minutes are three slots.
        QCOMPARE(r.top(), s.cellRect(2, 1).top());
        QCOMPARE(r.bottom() + 1, s.cellRect(5, 1).top());
        QVERIFY(r.left() >= s.cellRect(2, 1).left() && r.right() <= s.cellRect(2, 1).right());
    }

    void entryOutsideTheBoardIsNotDrawn_data()
    {
        QTest::addColumn<QString>("room");
        QTest::addColumn<QTime>("start");
        QTest::newRow("room not on the board") << "OR 9" << QTime(8, 0);
        QTest::newRow("after the day's last slot") << "OR 1" << QTime(11, 0);
        QTest::newRow("over before the first slot") << "OR 1" << QTime(5, 0);
    }
    void entryOutsideTheBoardIsNotDrawn()
    {
        QFETCH(QString, room);
        QFETCH(QTime, start);
        Schedule s;
        fill(s);
        s.addEntry({QString(), QDate(2026, 1, 5), room, QDateTime(QDate(2026, 1, 5), start), 60, QStringLiteral("X"), QString()});
        QVERIFY(s.entryRect(1).isNull());
        QCOMPARE(s.entryCount(), 2);
    }

    void clickReportsTheEntryOrAnEmptySlot()
    {
        Schedule s;
        fill(s);
        QSignalSpy spy(&s, &Schedule::Click);

        s.clickAt(s.entryRect(0).center());
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(1).toInt(), 1);
        QCOMPARE(spy.at(0).at(2).toInt(), 1); // second room
        const ScheduleEntry hit = s.Invoke(Schedule::CurrentEntry).value<ScheduleEntry>();
        QCOMPARE(hit.room, QStringLiteral("OR 2"));
        QCOMPARE(hit.length, 90);
        QCOMPARE(hit.start.time(), QTime(8, 0));
        QCOMPARE(hit.text, QStringLiteral("CRUZ, ANA\nAPPENDECTOMY"));

        s.clickAt(s.cellRect(0, 0).center());
        QCOMPARE(spy.at(1).at(0).toInt(), 0); // first slot
        QCOMPARE(spy.at(1).at(2).toInt(), 0);
        QVERIFY(s.Invoke(Schedule::CurrentEntry).value<ScheduleEntry>().text.isEmpty());

        QTest::mouseClick(s.viewport(), Qt::RightButton, {}, s.entryRect(0).center());
        QCOMPARE(spy.last().at(1).toInt(), 2);
    }

    void columnFitSpreadsTheRoomsOverTheWidth()
    {
        Schedule s;
        fill(s);
        s.Invoke(Schedule::ColumnFit, true);
        const int fitted = s.cellRect(0, 1).right();
        QVERIFY(fitted >= s.viewport()->width() - 4);
        s.Invoke(Schedule::ColumnFit, false);
        QCOMPARE(s.cellRect(0, 1).width(), s.columnWidth);
    }
};

QTEST_MAIN(TestSchedule)
#include "test_schedule.moc"
