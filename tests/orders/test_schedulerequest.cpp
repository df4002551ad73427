// The chart's schedule-operation tab: a request for an operation saved from
// the chart waits among the operating room's pending schedule requests and
// raises the main window's request alert; it is refused at or before the
// server's time, without procedure or surgeon, and for a patient the
// operating room has cleared.
#include "mainwindow/mainwindow_fixture.h"
#include "orders/orders_fixture.h"

#include "orders/pgScheduleRequest.h"
#include "platform/scheduler/schedule.h"
#include "platform/ui/flexgrid.h"
#include "schedule/frmCommunicationSchedule.h"
#include "support/pollwait.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace ordersfixture;

// Starts the main window and opens a patient's chart for each test, then works the schedule tab as
// a user would, with typed codes, look-up buttons and a click on save. A saved request is followed
// from the tab to the schedule table, on to the operating room's pending list and finally to the
// main window's alert button and sound. The refusal tests begin with a complete request and spoil
// one thing in it. Another test fills the schedule board directly and compares the details panel
// with the entry clicked.
class TestScheduleRequest : public QObject {
    Q_OBJECT
    MainWindowFixture fx;
    mdiORMenu* m_main = nullptr;
    frmFinal* m_chart = nullptr;

    pgScheduleRequest& tab() { return *m_chart->Orders->schedule; }

    // Procedure and surgeon picked with their look-up buttons, for tomorrow.
    void fillRequest(const QString& time, int daysAhead = 1)
    {
        // The code is typed in lower case into box 1, and the look-up button turns it into the
        // stored code ORP1 in box 0.
        QTest::keyClicks(tab().txtOperation[1], QStringLiteral("orp1"));
        QTest::mouseClick(tab().cmdProcedure, Qt::LeftButton);
        // For the surgeon, box 1 takes the typed code and shows the name after the look-up; box 0
        // is the one that the missing-surgeon case empties.
        QTest::keyClicks(tab().txtSurgeon[1], QStringLiteral("d1"));
        QTest::mouseClick(tab().Command1, Qt::LeftButton);
        // Days are counted from the server's date, not the workstation's, because the time of
        // operation is judged against the server.
        tab().dtpSchedule0->setDate(gServerDate.date().addDays(daysAhead));
        tab().cboStartTime->setEditText(time);
    }

private slots:

    void init()
    {
        fx.setUp();
        hospital();
        rightsfixture::addEmployee(QStringLiteral("NURSE01"), QStringLiteral("nurse01"));
        rightsfixture::setRights(QStringLiteral("NURSE01"), QStringLiteral("|1|"));
        // The procedure look-up needs this entry: without it orp1 would find nothing and no
        // request could be completed.
        db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoOtherRevenue (OtherRevenueID, Description, OtherSectionID) "
                                    "VALUES ('ORP1', 'APPENDECTOMY', 'OR')"));
        MessageScript quiet;
        // The main window comes up before the chart, and both only after hospital, user, rights
        // and procedure are in the database.
        m_main = &fx.start();
        m_chart = &openChart();
        quiet.verifyDone();
        // Sounds played during the start are dropped, so that the test hears just what follows its
        // own request.
        fx.sound().clear();
    }
    void cleanup() { fx.tearDown(); }

    void savedRequestWaitsForTheOperatingRoom()
    {
        // The button may not exist yet or may be hidden; both mean that no alert has been raised.
        QVERIFY(!m_main->cmdRequestSched || m_main->cmdRequestSched->isHidden());
        fillRequest(QStringLiteral("9:00:00 AM"));
        QCOMPARE(tab().txtOperation[0]->text(), QStringLiteral("ORP1"));
        QCOMPARE(tab().txtSurgeon[1]->text(), QStringLiteral("VILLA, RAMON"));
        QTest::keyClicks(tab().txtScheduleRemarks, QStringLiteral("NPO after midnight; consent 100% signed"));
        MessageScript ms;
        // The signature is asked for on saving and comes before the success message, so it is
        // queued first.
        chartfixture::signAs(ms, QStringLiteral("NURSE01"));
        ms.expect(QStringLiteral("Schedule Data Successfully Saved."), QStringLiteral("Notification"), vbInformation, vbOK);
        QTest::mouseClick(tab().cmdSaveSchedule0, Qt::LeftButton);
        ms.verifyDone();

        const RecordSet rs = db().open(QStringLiteral("SELECT IdNum, HospNum, ProcedureCode, ProcedureDesc, DoctorID1, RequestingStation, "
                                                      "RequestedBy, RecordStatus, Remarks, ScheduleDate FROM SCHEDULE..TBORSCHEDULEDETAILS"));
        // One click on save must leave one row, not one for each step of the saving.
        QCOMPARE(rs.RecordCount(), 1);
        QCOMPARE(rs.value(0, 0).toString(), QStringLiteral("A1"));
        QCOMPARE(rs.value(0, 2).toString(), QStringLiteral("ORP1"));
        QCOMPARE(rs.value(0, 3).toString(), QStringLiteral("APPENDECTOMY"));
        QCOMPARE(rs.value(0, 4).toString(), QStringLiteral("D1"));
        QCOMPARE(rs.value(0, 5).toString(), QStringLiteral("OR"));
        QCOMPARE(rs.value(0, 6).toString(), QStringLiteral("NURSE01"));
        QCOMPARE(rs.value(0, 7).toString(), QStringLiteral("R"));
        // Semicolon and percent sign must arrive unchanged in the table.
        QCOMPARE(rs.value(0, 8).toString(), QStringLiteral("NPO after midnight; consent 100% signed"));
        // Date and starting time are chosen in separate fields but stored as one value: tomorrow's
        // date with 9:00:00 AM becomes tomorrow at 09:00.
        QCOMPARE(rs.value(0, 9).toDateTime(), QDateTime(gServerDate.date().addDays(1), QTime(9, 0)));

        // The operating room's list of pending requests shows it, and the poll raises the alert.
        const RecordSet pending = db().call(QStringLiteral("SCHEDULE..sp_GetORSchedule_Request"));
        QCOMPARE(pending.RecordCount(), 1);
        QCOMPARE(pending.Fields(QStringLiteral("Adm. No.")).toString(), QStringLiteral("A1"));
        QCOMPARE(pending.Fields(QStringLiteral("Surgeon")).toString(), QStringLiteral("VILLA, RAMON"));
        frmCommunicationSchedule& list = form<frmCommunicationSchedule>();
        list.Load();
        QVERIFY(list.mshflexPending->TextMatrix(1, frmCommunicationSchedule::colPatient).startsWith(QStringLiteral("SANTOS, ANA")));
        QCOMPARE(list.mshflexPending->TextMatrix(1, frmCommunicationSchedule::colSurgeon), QStringLiteral("VILLA, RAMON"));
        QCOMPARE(list.mshflexPending->TextMatrix(1, frmCommunicationSchedule::colProcedure), QStringLiteral("APPENDECTOMY"));
        list.Unload();
        m_main->Check_Schedule_Requests();
        // The check only starts the poll; its answer comes later, so the test has to wait before
        // it looks at the button.
        QVERIFY(pollsAnswered(*m_main));
        QVERIFY(!m_main->cmdRequestSched->isHidden());
        // The window's own poll may tick meanwhile on a busy machine and
        // sound the same alert again: every tick that finds the request does.
        const QStringList played = fx.sound().played;
        QVERIFY(!played.isEmpty());
        // Compared as a set, repeated alerts count once, while a different sound would still fail
        // the test.
        QCOMPARE(QSet<QString>(played.begin(), played.end()), QSet<QString>{QStringLiteral("Scheds.wav")});

        // The request starts empty again.
        QVERIFY(tab().txtOperation[0]->text().isEmpty());
        QVERIFY(tab().txtScheduleRemarks->toPlainText().isEmpty());
    }

    // The details panel of a chosen board entry shows that operation's
    // patient: hospital number, current room, gender and age.
    void detailsPanelShowsTheEntrysPatient()
    {
        db().execute(QStringLiteral("INSERT INTO SCHEDULE..tbORRoom (RoomID, RoomName, SortOrder, RevenueID, Status) VALUES (1, 'OR 1', 1, 'OR', 'Y')"));
        // The board's day starts at 7:00, so the entries at 8 and at 11 both fall after its start.
        db().execute(QStringLiteral("INSERT INTO SCHEDULE..tbORApplication (StartTime, DayLength, ScheduleIncrement) VALUES (?, 12, 30)"),
                     {QDateTime(QDate(1900, 1, 1), QTime(7, 0))});
        // The entries are dated on the day selected in the calendar, so that they belong to the
        // day the board shows.
        const QDate day = tab().MonthView1->selectedDate();
        struct Op {
            const char* trans;
            int hour;
            const char* hospNum;
            const char* room;
            const char* sex;
            const char* age;
        };
        // Both entries share admission number, patient name, procedure and surgeon. Only the hour
        // and the four values on the panel differ, so a panel filled from the wrong entry is
        // noticed. RoomID is the operating room, Room the patient's own.
        for (const Op& o : {Op{"T1", 8, "00011", "301", "F", "34"}, Op{"T2", 11, "00012", "405", "M", "61"}})
            db().execute(QStringLiteral("INSERT INTO SCHEDULE..TBORSCHEDULEDETAILS (TransNum, IdNum, HospNum, PatientName, ProcedureDesc,"
                                        " DoctorID1, RecordStatus, ScheduleDate, StartTime, Length, RoomID, Room, Sex, Age)"
                                        " VALUES (?, 'A9', ?, 'PATIENT', 'APPENDECTOMY', 'D1', 'C', ?, ?, 60, '1', ?, ?, ?)"),
                         {QString::fromLatin1(o.trans), QString::fromLatin1(o.hospNum), QDateTime(day, QTime(o.hour, 0)),
                          QDateTime(day, QTime(o.hour, 0)), QString::fromLatin1(o.room), QString::fromLatin1(o.sex),
                          QString::fromLatin1(o.age)});
        // The tab was created before these rows were inserted, so rooms and entries have to be
        // loaded now.
        tab().Load_ORRooms();
        tab().Clear_ScheduleEntry();
        Schedule* board = tab().Schedule1;
        QCOMPARE(board->entryCount(), 2);
        // The clicks below go to positions on the board, so the window and the tab are shown
        // first.
        m_chart->window()->show();
        tab().show();
        // Clicking both entries in turn makes the panel change; one that kept its first contents
        // would fail on the second click.
        for (int i : {1, 0}) {
            board->clickAt(board->entryRect(i).center());
            const ScheduleEntry e = board->currentEntry();
            // The order in which the board numbers its entries is not assumed: the hour of the
            // entry actually chosen decides which values are expected.
            const bool late = e.start.time().hour() == 11;
            QCOMPARE(tab().txtPxInfo[0]->text(), late ? QStringLiteral("00012") : QStringLiteral("00011"));
            QCOMPARE(tab().txtPxInfo[1]->text(), late ? QStringLiteral("405") : QStringLiteral("301"));
            QCOMPARE(tab().txtPxInfo[2]->text(), late ? QStringLiteral("M") : QStringLiteral("F"));
            QCOMPARE(tab().txtPxInfo[3]->text(), late ? QStringLiteral("61") : QStringLiteral("34"));
        }
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("at the server's time") << "now"
                                              << "Invalid Time of Operation.";
        QTest::newRow("yesterday") << "past"
                                   << "Invalid Time of Operation.";
        QTest::newRow("no surgeon") << "nosurgeon"
                                    << "Can't save incomplete data. Please enter procedure and assigned surgeon.";
        QTest::newRow("cleared patient") << "cleared"
                                         << "Patient is already cleared. OR schedule may not proceed.";
    }
    void refusals()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        // The request is complete and valid at first, so the one change made below must be the
        // cause of the refusal.
        fillRequest(QStringLiteral("9:00:00 AM"));
        if (kind == QLatin1String("now")) {
            tab().dtpSchedule0->setDate(gServerDate.date());
            // The starting time is the server's own time, to the minute.
            const QDateTime now = db().scalar(QStringLiteral("SELECT GETDATE()")).toDateTime();
            // With the server at 14:05:30 the text is 2:05:30 PM. By the time save is clicked the
            // server's clock has reached or passed it, so the time is no longer ahead.
            tab().cboStartTime->setEditText(now.toString(QStringLiteral("h:mm:ss AP")));
        } else if (kind == QLatin1String("past")) {
            // QDateEdit does not accept a date below its minimum, so the minimum is moved two days
            // back before yesterday is set.
            tab().dtpSchedule0->setMinimumDate(gServerDate.date().addDays(-2));
            tab().dtpSchedule0->setDate(gServerDate.date().addDays(-1));
        } else if (kind == QLatin1String("nosurgeon")) {
            tab().txtSurgeon[0]->clear();
        } else {
            // The patient is cleared while the chart is already open, so the refusal depends on
            // what the table says at the time of saving.
            db().execute(QStringLiteral("INSERT INTO STATION..tbNurseClearedDepartment (IdNum, DeptCode, ClearDate) VALUES ('A1', 'OR', GETDATE())"));
        }
        MessageScript ms;
        // No signature is scripted: a refused request must be stopped before the user is asked to
        // sign.
        ms.expectContaining(message, vbOK);
        QTest::mouseClick(tab().cmdSaveSchedule0, Qt::LeftButton);
        ms.verifyDone();
        // The script matched only part of the text; this demands the whole message and no second
        // one, even if several things were amiss.
        QCOMPARE(ms.messages(), QStringList{message});
        // A refusal must leave nothing behind in the schedule table.
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM SCHEDULE..TBORSCHEDULEDETAILS")).toInt(), 0);
        QVERIFY(!tab().txtOperation[0]->text().isEmpty()); // the entries stay
    }
};

QTEST_MAIN(TestScheduleRequest)
#include "test_schedulerequest.moc"
