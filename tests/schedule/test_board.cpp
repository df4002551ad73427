// The schedule window's day board: rooms and operations of the picked day,
// entry details, pending-request button, full screen, and the board's
// parameters and rooms with the procedures behind them.
#include "hospitaldb/hospitaldb.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/scheduler/schedule.h"
#include "platform/ui/flexgrid.h"
#include "schedule/frmSchedule.h"
#include "shared/globals.h"
#include "support/testowner.h"
#include "support/messagescript.h"
#include "support/press.h"
#include "support/testdb.h"
#include "platform/db/clock.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QRadioButton>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

namespace {

// A set date rather than the real one, so expected texts such as 03/17/2026 hold on whatever day
// the tests run.
const QDate today(2026, 3, 16);

// Asks whether the widget itself was hidden, not whether it is on screen: a child of a window not
// yet shown still counts as shown, which isVisible would deny. A null pointer counts as not shown.
bool shown(const QWidget* w)
{
    return w && !w->isHidden();
}

// Takes a sort order, so that a test can settle the order of the board's columns.
void addRoom(int id, const QString& name, const QString& status = QStringLiteral("Y"), int sortOrder = 0)
{
    db().execute(QStringLiteral("INSERT INTO SCHEDULE..tbORRoom (RoomID, RoomName, SortOrder, RevenueID, Status) VALUES (?, ?, ?, 'OR', ?)"),
                 {id, name, sortOrder, status});
}

// The length is a QVariant so that a test can store a null one, and the room is text so that a
// booking can carry a room name or no room at all. The request is dated one day before the start.
void addOperation(const QString& transNum, const QString& roomId, const QDateTime& start, const QVariant& length,
                  const QString& status = QStringLiteral("C"), const QString& patient = QStringLiteral("O'NEIL, MARIA"))
{
    db().execute(QStringLiteral("INSERT INTO SCHEDULE..TBORSCHEDULEDETAILS (TransNum, IdNum, HospNum, PatientName, ProcedureDesc,"
                                " DoctorID1, RecordStatus, RequestDate, ScheduleDate, StartTime, Length, RoomID)"
                                " VALUES (?, '240301', '00012', ?, 'APPENDECTOMY', 'D1', ?, ?, ?, ?, ?, ?)"),
                 {transNum, patient, status, start.addDays(-1), start, start, length, roomId});
}

// The day starts at 07:00. The column holds a date and a time, so the time is put on 1 January
// 1900, and the board is expected to show just the 07:00.
void setParameters(int hours, int minutes)
{
    db().execute(QStringLiteral("INSERT INTO SCHEDULE..tbORApplication (StartTime, DayLength, ScheduleIncrement) VALUES (?, ?, ?)"),
                 {QDateTime(QDate(1900, 1, 1), QTime(7, 0)), hours, minutes});
}

// Loads and shows the board for the rows present at this moment; rows added later appear after a
// reload or a date click. The reference is good until Forms::destroyAll, which cleanup calls.
frmSchedule& openBoard()
{
    frmSchedule& f = form<frmSchedule>();
    f.Load();
    // Shown, as the user sees it: its floating panels are laid out on showing.
    f.window()->show();
    return f;
}

// The frame the application puts around an error's description when it shows it to the user.
QString errorText(const QString& description)
{
    return description + QStringLiteral("\r\n\r\nPlease notify your IT department.");
}

} // namespace

// Each test seeds the tables first and opens the board second. Messages and dialogs are registered
// on a MessageScript before the step that raises them, and verifyDone closes the check. Controls
// are driven either by pressing them in the window or by calling their handlers directly.
class TestBoard : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test and before each row of a data-driven test, so neither rows nor forms
    // nor the globals set here carry over from one to the next.
    void init()
    {
        testdb::fresh();
        Forms::destroyAll();
        // The board opens on the date held here, so it has to be set before the form is loaded.
        gServerDate = QDateTime(today, QTime(9, 30));
        gHospitalCode = QStringLiteral("AB");
        gORHidePatientClass = true;
        gSchedRequestSeen = false;
    }
    // Runs after a failed test as well, where the early return of QCOMPARE would otherwise leave
    // the board alive.
    void cleanup() { Forms::destroyAll(); }

    // Four rooms and three operations go in, and two rooms and one operation come out. T2 is a
    // request still pending (status R) and T3 belongs to the next day, so T1 alone is drawn; T2 is
    // what makes the request button show and blink.
    void openingShowsTheDaysConfirmedOperations()
    {
        addRoom(1, QStringLiteral("OR 1"));
        // A name of blanks gives no column, and neither does the inactive OR OLD below, so the
        // room list is OR 1 and OR 2.
        addRoom(2, QStringLiteral("   "));
        addRoom(3, QStringLiteral("OR 2"));
        addRoom(4, QStringLiteral("OR OLD"), QStringLiteral("X"));
        setParameters(8, 30);
        addOperation(QStringLiteral("T1"), QStringLiteral("3"), QDateTime(today, QTime(8, 0)), 90);
        addOperation(QStringLiteral("T2"), QStringLiteral("1"), QDateTime(today, QTime(10, 0)), 60, QStringLiteral("R"));
        addOperation(QStringLiteral("T3"), QStringLiteral("1"), QDateTime(today.addDays(1), QTime(8, 0)), 60);

        MessageScript ms;
        frmSchedule& f = openBoard();
        QCOMPARE(f.Caption(), QStringLiteral("Schedule of Operations"));
        QCOMPARE(f.MonthView1->selectedDate(), today);
        QCOMPARE(f.Schedule1->rooms(), (QStringList{"OR 1", "OR 2"}));
        // The room boxes of both entry panels are filled from the same two usable rooms.
        QCOMPARE(f.cboAdmitted->count(), 2);
        QCOMPARE(f.cboRequestRoom->count(), 2);
        QCOMPARE(f.Schedule1->dayLength(), 8);
        QCOMPARE(f.Schedule1->scheduleIncrement(), 30);
        QCOMPARE(f.Schedule1->startTime(), QTime(7, 0));

        QCOMPARE(f.Schedule1->entryCount(), 1);
        const ScheduleEntry e = f.Schedule1->entries().at(0);
        // The booking stores room number 3; the entry carries the name that number stands for.
        QCOMPARE(e.room, QStringLiteral("OR 2"));
        QCOMPARE(e.start, QDateTime(today, QTime(8, 0)));
        QCOMPARE(e.length, 90);
        QVERIFY(e.text.startsWith(QStringLiteral("O'NEIL, MARIA")));
        QVERIFY(e.text.contains(QStringLiteral("APPENDECTOMY")));

        // Printing waits for a date pick; the pending request blinks.
        QVERIFY(!f.cmdSaveSchedule1->isEnabled());
        QVERIFY(!f.lblProcedures1->isEnabled());
        QVERIFY(shown(f.cmdRequest));
        QVERIFY(f.Timer1->isActive());
        QCOMPARE(f.Timer1->interval(), 500);
        ms.verifyDone();
    }

    // A booking revoked in the confirmed list leaves the board as soon as
    // the list closes, without another date pick.
    void boardShowsARevocationAtOnce()
    {
        addRoom(1, QStringLiteral("OR 1"));
        setParameters(8, 30);
        addOperation(QStringLiteral("T1"), QStringLiteral("1"), QDateTime(today, QTime(8, 0)), 60);
        frmSchedule& f = openBoard();
        QCOMPARE(f.Schedule1->entryCount(), 1);
        MessageScript ms;
        // The status changes while the list is open, after the board was drawn. The list is then
        // closed with reject, so the board has to reload on a cancelled list too and not just on
        // an accepted one.
        ms.expectModal(QStringLiteral("frmScheduleRequestStatus"), [](QDialog* dlg) {
            db().execute(QStringLiteral("UPDATE SCHEDULE..TBORSCHEDULEDETAILS SET RecordStatus = 'X' WHERE TransNum = 'T1'"));
            dlg->reject();
            return int(QDialog::Rejected);
        });
        ui::press(f.window(), QStringLiteral("cmdSaveSchedule_0"));
        ms.verifyDone();
        QCOMPARE(f.Schedule1->entryCount(), 0);
    }

    // The two sides of the limit: five columns are fitted to the width, the sixth switches that
    // off.
    void columnsFitBelowSixRooms_data()
    {
        QTest::addColumn<int>("rooms");
        QTest::addColumn<bool>("fit");
        QTest::newRow("five") << 5 << true;
        QTest::newRow("six") << 6 << false;
    }
    void columnsFitBelowSixRooms()
    {
        QFETCH(int, rooms);
        QFETCH(bool, fit);
        for (int i = 1; i <= rooms; ++i)
            addRoom(i, QStringLiteral("OR %1").arg(i));
        frmSchedule& f = openBoard();
        QCOMPARE(f.Schedule1->columnFit(), fit);
    }

    // The narrow month view shows whole day names.
    void dayNamesReadable()
    {
        frmSchedule& f = openBoard();
        f.window()->show();
        // Lets the pending layout run, so that the column widths measured below are the ones on
        // screen.
        QCoreApplication::processEvents();
        auto* view = f.MonthView1->findChild<QTableView*>();
        QVERIFY(view);
        const QAbstractItemModel* m = view->model();
        // Row 0 of the calendar's table holds the day names. Each is measured in the font it is
        // drawn with.
        for (int c = 0; c < m->columnCount(); ++c) {
            const QString name = m->index(0, c).data().toString();
            // The model may give a font of its own for the heading; when it gives none, the view's
            // font applies. Four pixels are added to the width of the name as a margin.
            QVariant fontData = m->index(0, c).data(Qt::FontRole);
            const QFont font = fontData.isValid() ? fontData.value<QFont>() : view->font();
            QVERIFY2(QFontMetrics(font).horizontalAdvance(name) + 4 <= view->columnWidth(c),
                     qPrintable(QStringLiteral("%1 in %2 px").arg(name).arg(view->columnWidth(c))));
        }
    }

    // The board's refresh (after its parameters or rooms change) reads
    // the rooms, the parameters and the day's operations afresh, in one
    // round trip on the server.
    void refreshIsOneRoundTrip()
    {
        addRoom(1, QStringLiteral("OR 1"), QStringLiteral("Y"), 1);
        setParameters(8, 30);
        addOperation(QStringLiteral("T1"), QStringLiteral("1"), QDateTime(today, QTime(8, 0)), 60);
        frmSchedule& f = openBoard();
        addRoom(2, QStringLiteral("OR 2"), QStringLiteral("Y"), 2);
        addOperation(QStringLiteral("T2"), QStringLiteral("2"), QDateTime(today, QTime(10, 0)), 45);
        // Sampled after the inserts and straight before the reload, so the difference counts the
        // reload alone.
        const qint64 before = db().roundTrips();
        f.Load_RoomsAndDay();
        // The single round trip is asked of PostgreSQL only. The rooms and entries compared below
        // must be right on whichever engine the tests run.
        if (db().engine() == Engine::PostgreSQL)
            QCOMPARE(db().roundTrips() - before, qint64(1));
        QCOMPARE(f.Schedule1->rooms(), (QStringList{"OR 1", "OR 2"}));
        QCOMPARE(f.Schedule1->entryCount(), 2);
    }

    // An empty day is passed over in silence when the board opens but announced when the user
    // picks it. Printing is enabled by picking a day that has operations, not by the opening.
    void pickingADate()
    {
        addRoom(1, QStringLiteral("OR 1"));
        addOperation(QStringLiteral("T1"), QStringLiteral("1"), QDateTime(today.addDays(2), QTime(9, 0)), 45);
        MessageScript ms;
        frmSchedule& f = openBoard();
        QCOMPARE(f.Schedule1->entryCount(), 0); // silent at opening

        // Registered before the click, because the message box is modal and has to be answered
        // while the handler is still running.
        ms.expect(QStringLiteral("No operation scheduled for 03/17/2026 ."), QStringLiteral("Notification"), vbInformation, vbOK);
        f.MonthView1->setSelectedDate(today.addDays(1));
        // Selecting a date in code stands for moving the calendar; the handler is called directly
        // in place of the user's click.
        f.MonthView1_DateClick();
        QVERIFY(!f.cmdSaveSchedule1->isEnabled());

        f.MonthView1->setSelectedDate(today.addDays(2));
        f.MonthView1_DateClick();
        QCOMPARE(f.Schedule1->entryCount(), 1);
        QVERIFY(f.cmdSaveSchedule1->isEnabled());
        QVERIFY(f.lblProcedures1->isEnabled());
        ms.verifyDone();
    }

    // The rows are read in order of their start. T1 at 08:00 is placed, T2 at 09:00 has no length
    // and raises the error, and T3 at 11:00 is not reached, so one entry remains. The form stays
    // loaded in spite of the error.
    void aNullLengthEndsTheDayAtThatRow()
    {
        addRoom(1, QStringLiteral("OR 1"));
        addOperation(QStringLiteral("T1"), QStringLiteral("1"), QDateTime(today, QTime(8, 0)), 60);
        addOperation(QStringLiteral("T2"), QStringLiteral("1"), QDateTime(today, QTime(9, 0)), QVariant());
        addOperation(QStringLiteral("T3"), QStringLiteral("1"), QDateTime(today, QTime(11, 0)), 30);
        MessageScript ms;
        // The error comes up while the board is loading, so its answer must be registered before
        // openBoard.
        ms.expect(errorText(QStringLiteral("Invalid use of Null")));
        frmSchedule& f = openBoard();
        QVERIFY(f.isLoaded());
        QCOMPARE(f.Schedule1->entryCount(), 1);
        ms.verifyDone();
    }

    // The print link is disabled until an operation is picked, and looks it:
    // neither its blue nor, under the mouse, its red reaches disabled text.
    void disabledPrintLinkLooksDisabled()
    {
        frmSchedule& f = openBoard();
        QLabel* print = f.lblProcedures(1);
        QVERIFY(!print->isEnabled());
        // Plays the mouse passing over the link, which turns an enabled link red.
        f.lblProcedures_MouseMove(1);
        // This local colour hides the helper function of the same name for the rest of the test.
        // The colour is taken from the Disabled group, the one Qt draws a disabled label with.
        const QColor shown = print->palette().color(QPalette::Disabled, QPalette::WindowText);
        QVERIFY(shown != frmSchedule::labelBlue && shown != frmSchedule::labelRed);
        QCOMPARE(f.lblProcedures(0)->palette().color(QPalette::Active, QPalette::WindowText), frmSchedule::labelBlue);
    }

    void clickOnTheBoard()
    {
        addRoom(1, QStringLiteral("OR 1"));
        // Twelve hours from 07:00 reach to 19:00, so the operation from 08:00 to 10:00 lies wholly
        // on the board.
        setParameters(12, 30);
        addOperation(QStringLiteral("T1"), QStringLiteral("1"), QDateTime(today, QTime(8, 0)), 120);
        frmSchedule& f = openBoard();
        f.window()->show();
        Schedule* board = f.Schedule1;

        board->clickAt(board->cellRect(0, 0).center()); // 07:00, nothing there
        QVERIFY(!shown(f.pictSchedule));

        // The same spot as the click below, but with 2 as the second argument: that click leaves
        // the details closed.
        board->clickAt(board->entryRect(0).center(), 2);
        QVERIFY(!shown(f.pictSchedule));

        board->clickAt(board->entryRect(0).center());
        QVERIFY(shown(f.pictSchedule));
        QCOMPARE(f.txtScheduleRoom0->text(), QStringLiteral("OR 1"));
        // The length is shown in minutes, 08:00 to 10:00 giving 120.
        QCOMPARE(f.txtDuration2->text(), QStringLiteral("120"));
        QVERIFY(f.txtDuration1->text().contains(QStringLiteral("8:00")));
        QVERIFY(f.txtDuration3->toPlainText().contains(QStringLiteral("APPENDECTOMY")));

        // Pressing the button closes the details and clears both choices, so the next operation
        // opened starts with none marked. With this choice the operation itself stays on the
        // board.
        f.optStatus1->setChecked(true);
        f.cmdOption->click();
        QVERIFY(!shown(f.pictSchedule));
        QVERIFY(!f.optStatus0->isChecked() && !f.optStatus1->isChecked());
        QCOMPARE(board->entryCount(), 1);
    }

    void requestButton()
    {
        // A pending request has no room yet, so a null string goes into RoomID.
        addOperation(QStringLiteral("R1"), QString(), QDateTime(today, QTime(8, 0)), 60, QStringLiteral("R"));
        frmSchedule& f = openBoard();
        QVERIFY(shown(f.cmdRequest));
        // The ticks are called by hand, so the test need not wait for the 500 ms timer. The first
        // tick switches the blink colour on and the second switches it off.
        f.Timer1_Timer();
        QVERIFY(f.Blink());
        QCOMPARE(f.cmdRequest->property("BackColor").value<QColor>(), frmSchedule::requestBlinkColor);
        f.Timer1_Timer();
        QVERIFY(!f.Blink());

        // Still pending: the requests window opens.
        {
            // The inner block ends this script's life before the second one is made for the next
            // click.
            MessageScript ms;
            ms.expectModal([](QDialog* d) {
                // The window is recognised by its title, since it is registered here without a
                // name.
                return d->windowTitle() == QLatin1String("Requests for Operation Schedule") ? QDialog::Accepted : QDialog::Rejected;
            });
            f.cmdRequest_Click();
            ms.verifyDone();
        }
        // Handled meanwhile: the click hides the button and opens nothing.
        db().execute(QStringLiteral("UPDATE SCHEDULE..TBORSCHEDULEDETAILS SET RecordStatus = 'C'"));
        // No dialog is registered this time. The click looks up the pending requests afresh rather
        // than trusting that the button is showing; with none left it hides the button and stops
        // the timer.
        MessageScript ms;
        f.cmdRequest_Click();
        QVERIFY(!shown(f.cmdRequest));
        QVERIFY(!f.Timer1->isActive());
        ms.verifyDone();
    }

    // Both kinds of client are run because the button for patients still to be admitted belongs to
    // XQ alone, and leaving full screen must not bring it up for the others.
    void fullScreenSwitch_data()
    {
        QTest::addColumn<QString>("client");
        QTest::newRow("other client") << "AB";
        QTest::newRow("client XQ") << "XQ";
    }
    void fullScreenSwitch()
    {
        QFETCH(QString, client);
        gHospitalCode = client;
        addRoom(1, QStringLiteral("OR 1"));
        addOperation(QStringLiteral("T1"), QStringLiteral("1"), QDateTime(today, QTime(8, 0)), 60);
        frmSchedule& f = openBoard();
        f.window()->show();
        const bool xq = client == QLatin1String("XQ");
        QCOMPARE(shown(f.cmdRequestPatient), xq);
        // Opens the details of the operation; the next two calls open the parameter panel (3) and
        // the room panel (2), so three floating panels are up before the switch.
        f.Schedule1->clickAt(f.Schedule1->entryRect(0).center());
        f.cmdSaveSchedule_Click(3);
        f.cmdSaveSchedule_Click(2);
        QVERIFY(shown(f.pictParameter) && shown(f.pictRoom));
        // Remembered so that the way back can be checked against the real starting place rather
        // than a number.
        const int normalLeft = f.fraSchedule->x();

        // The key goes to a text box, and the way back below to the calendar: the switch has to
        // work wherever the focus is.
        QTest::keyClick(f.txtAddRoom, Qt::Key_F12);
        QVERIFY(!shown(f.fraMonth) && !shown(f.pictDisplay) && !shown(f.cmdSchedAdmitted) && !shown(f.cmdRequestPatient));
        QCOMPARE(f.fraSchedule->x(), 0);
        QVERIFY(shown(f.pictParameter)); // panels stay in full screen

        QTest::keyClick(f.MonthView1, Qt::Key_F12, Qt::ShiftModifier);
        QVERIFY(shown(f.fraMonth) && shown(f.pictDisplay));
        QCOMPARE(shown(f.cmdRequestPatient), xq);
        QCOMPARE(f.fraSchedule->x(), normalLeft);
        // Leaving full screen closes the parameter and room panels but keeps the operation's
        // details open.
        QVERIFY(!shown(f.pictParameter) && !shown(f.pictRoom));
        QVERIFY(shown(f.pictSchedule));
    }

    void apostropheIsNotTyped()
    {
        frmSchedule& f = openBoard();
        f.window()->show();
        // Sent as single key presses, since it is the typing that is filtered: seven keys go in
        // and six letters arrive.
        QTest::keyClicks(f.txtAddRoom, QStringLiteral("O'BRIEN"));
        QCOMPARE(f.txtAddRoom->text(), QStringLiteral("OBRIEN"));
    }

    // One hour is written in the singular. The minute names are padded to two digits after sch but
    // not before the dash, so 6 gives 6 - sch06Minute.
    void listItems_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("dayLength");
        QTest::addColumn<QString>("increment");
        QTest::newRow("1") << 1 << "1 hour"
                           << "1 - sch01Minute";
        QTest::newRow("6") << 6 << "6 hours"
                           << "6 - sch06Minute";
        QTest::newRow("15") << 15 << "15 hours"
                            << "15 - sch15Minute";
        QTest::newRow("24/60") << 24 << "24 hours"
                               << "24 - sch24Minute";
    }
    void listItems()
    {
        QFETCH(int, value);
        QFETCH(QString, dayLength);
        QFETCH(QString, increment);
        QCOMPARE(frmSchedule::DayLengthItem(value), dayLength);
        QCOMPARE(frmSchedule::IncrementItem(value), increment);
    }

    void parameterPanelSavesTheIncrement()
    {
        addRoom(1, QStringLiteral("OR 1"));
        setParameters(8, 30);
        frmSchedule& f = openBoard();
        f.cmdSaveSchedule_Click(3);
        QVERIFY(shown(f.pictParameter));
        // The hours are shown but cannot be changed here, yet they are saved along with the
        // increment, which is why 8 is checked again after the save.
        QVERIFY(!f.cboDaylength0->isEnabled());
        QCOMPARE(f.cboDaylength0->count(), 24);
        QCOMPARE(f.cboDaylength0->currentText(), QStringLiteral("8 hours"));
        QCOMPARE(f.cboDaylength1->currentText(), QStringLiteral("30 - sch30Minute"));
        // The list is not in rising order: 60 stands at index 9 and 12 comes after it, at the end.
        QCOMPARE(f.cboDaylength1->itemText(f.cboDaylength1->count() - 1), QStringLiteral("12 - sch12Minute"));
        QCOMPARE(f.cboDaylength1->itemText(9), QStringLiteral("60 - sch60Minute"));

        f.cboDaylength1->setCurrentText(QStringLiteral("15 - sch15Minute"));
        MessageScript ms;
        ms.expect(QStringLiteral("Schedule parameters updated successfully."), QStringLiteral("Notification"), vbInformation, vbOK);
        ui::press(f.window(), QStringLiteral("cmdParameter_0"));
        ms.verifyDone();
        QVERIFY(!shown(f.pictParameter));
        const RecordSet rs = db().open(QStringLiteral("SELECT DayLength, ScheduleIncrement FROM SCHEDULE..tbORApplication"));
        // Saving must replace the one parameter row; a second row would leave it open which of
        // them the board reads.
        QCOMPARE(rs.RecordCount(), 1);
        QCOMPARE(rs.Fields(QStringLiteral("DayLength")).toInt(), 8);
        QCOMPARE(rs.Fields(QStringLiteral("ScheduleIncrement")).toInt(), 15);
        // The open board takes the new increment at once, without being reopened.
        QCOMPARE(f.Schedule1->scheduleIncrement(), 15);
        QCOMPARE(f.Schedule1->dayLength(), 8);
    }

    // The values are passed as text two characters wide, so a one-digit number comes with a
    // trailing blank, which must be accepted. The refused hours 0 and 25 lie just outside the
    // range 1 to 24.
    void parametersAreChecked_data()
    {
        QTest::addColumn<QString>("hours");
        QTest::addColumn<QString>("minutes");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("one-digit hours with a blank") << "8 "
                                                      << "15" << true;
        QTest::newRow("24 hours, 12 minutes") << "24"
                                              << "12" << true;
        QTest::newRow("no hours") << "0 "
                                  << "15" << false;
        QTest::newRow("25 hours") << "25"
                                  << "15" << false;
        QTest::newRow("7 minutes") << "8 "
                                   << "7 " << false;
        QTest::newRow("not a number") << "x"
                                      << "15" << false;
    }
    void parametersAreChecked()
    {
        QFETCH(QString, hours);
        QFETCH(QString, minutes);
        QFETCH(bool, accepted);
        // Ten hours is not among the values tried, so an unchanged row can be told from a saved
        // one.
        setParameters(10, 30);
        bool threw = false;
        try {
            db().call(QStringLiteral("SCHEDULE..sp_Update_ScheduleParameters"), {hours, minutes});
        } catch (const DbError&) {
            threw = true;
        }
        QCOMPARE(!threw, accepted);
        const int stored = db().scalar(QStringLiteral("SELECT DayLength FROM SCHEDULE..tbORApplication")).toInt();
        // Accepted, the text 8 with its blank is stored as 8; refused, the 10 from the set-up must
        // still be there.
        QCOMPARE(stored, accepted ? hours.trimmed().toInt() : 10);
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM SCHEDULE..tbORApplication")).toInt(), 1);
    }

    void addingARoom()
    {
        addRoom(1, QStringLiteral("OR 1"));
        frmSchedule& f = openBoard();
        ui::press(f.window(), QStringLiteral("cmdSaveSchedule_2"));
        QVERIFY(shown(f.pictRoom));
        // Row 0 is the heading; column 1 holds the room number and column 2 its name.
        QCOMPARE(f.mshflexORRoom->TextMatrix(1, 1), QStringLiteral("1"));
        QCOMPARE(f.mshflexORRoom->TextMatrix(1, 2), QStringLiteral("OR 1"));
        QVERIFY(!f.cmdAction1->isEnabled() && !f.cmdAction2->isEnabled());

        ui::press(f.window(), QStringLiteral("cmdAction_0"));
        QVERIFY(shown(f.pictAddRoom));
        MessageScript ms;
        ms.expect(QStringLiteral("Please provide room name."), QStringLiteral("Notification"), vbInformation, vbOK);
        // Blanks alone count as no name: the panel stays open for another try and nothing is
        // inserted.
        ui::typeInto(f.window(), QStringLiteral("txtAddRoom"), QStringLiteral("   "));
        ui::press(f.window(), QStringLiteral("cmdAddRoom_0"));
        QVERIFY(shown(f.pictAddRoom));
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM SCHEDULE..tbORRoom")).toInt(), 1);

        // Leading blanks and a semicolon are ordinary characters of a name. It has to be stored
        // and shown exactly as typed, which holds as long as it travels as a value and not as
        // statement text.
        ui::typeInto(f.window(), QStringLiteral("txtAddRoom"), QStringLiteral("  OR 5; DROP"));
        ui::press(f.window(), QStringLiteral("cmdAddRoom_0"));
        ms.verifyDone();
        QVERIFY(!shown(f.pictAddRoom));
        QVERIFY(shown(f.pictRoom));
        // The new room is found under number 2, the next one after the existing room 1.
        QCOMPARE(db().scalar(QStringLiteral("SELECT RoomName FROM SCHEDULE..tbORRoom WHERE RoomID = 2")).toString(),
                 QStringLiteral("  OR 5; DROP"));
        QCOMPARE(f.Schedule1->rooms(), (QStringList{"OR 1", "  OR 5; DROP"}));
        // The heading and two rooms make three rows.
        QCOMPARE(f.mshflexORRoom->Rows(), 3);

        // A second room of the same name would make the room look-up ambiguous.
        ms.expectContaining(QStringLiteral("There is already a room named"));
        f.cmdAction0->click();
        // Differs from OR 1 in case alone, so the comparison of names has to ignore case. The
        // panel stays open and the room count stays at two.
        f.txtAddRoom->setText(QStringLiteral("or 1"));
        f.cmdAddRoom0->click();
        ms.verifyDone();
        QVERIFY(shown(f.pictAddRoom));
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM SCHEDULE..tbORRoom")).toInt(), 2);
    }

    void renamingARoom()
    {
        addRoom(1, QStringLiteral("OR 1"));
        addRoom(2, QStringLiteral("OR 2"));
        addOperation(QStringLiteral("T1"), QStringLiteral("2"), QDateTime(today, QTime(8, 0)), 60);
        frmSchedule& f = openBoard();
        f.cmdSaveSchedule_Click(2);
        QVERIFY(!f.cmdAction1->isEnabled()); // no rename before a row is clicked
        QVERIFY(!f.cmdAction2->isEnabled());

        // Setting the row alone does not enable the rename; the click handler, called next, does
        // that for the current row.
        f.mshflexORRoom->setRow(2);
        f.mshflexORRoom_Click();
        QVERIFY(f.cmdAction1->isEnabled());
        QVERIFY(!f.cmdAction2->isEnabled());
        f.cmdAction1->click();
        QVERIFY(shown(f.pictEditRoom));
        QCOMPARE(f.txtRoomName->text(), QStringLiteral("OR 2"));

        f.txtRoomName->setText(QStringLiteral("CARDIAC OR"));
        f.cmdRoom0->click();
        QVERIFY(!shown(f.pictEditRoom));
        // The chosen row is given up after the save, so another rename needs another click on a
        // row.
        QVERIFY(!f.cmdAction1->isEnabled());
        QCOMPARE(db().scalar(QStringLiteral("SELECT RoomName FROM SCHEDULE..tbORRoom WHERE RoomID = 2")).toString(),
                 QStringLiteral("CARDIAC OR"));
        // Room 2 keeps its number and its place; only the heading of its column changes.
        QCOMPARE(f.Schedule1->rooms(), (QStringList{"OR 1", "CARDIAC OR"}));
        // The day's operation follows its room's new name.
        QCOMPARE(f.Schedule1->entries().at(0).room, QStringLiteral("CARDIAC OR"));
        QCOMPARE(f.mshflexORRoom->TextMatrix(2, 2), QStringLiteral("CARDIAC OR"));
    }

    void renamingAMissingRoomIsRefused()
    {
        addRoom(1, QStringLiteral("OR 1"));
        try {
            // The new name comes first and the room number second; there is no room 7.
            db().call(QStringLiteral("SCHEDULE..sp_UpdateORRoom"), {QStringLiteral("X"), 7});
            // Reached when no error was raised. QFAIL returns from the test, so the checks below
            // run after a refusal only.
            QFAIL("renaming a room that does not exist went through");
        } catch (const DbError& e) {
            QCOMPARE(QString::fromStdString(e.what()), QStringLiteral("There is no room number 7."));
        }
        // The refused rename must not have touched the one room that does exist.
        QCOMPARE(db().scalar(QStringLiteral("SELECT RoomName FROM SCHEDULE..tbORRoom WHERE RoomID = 1")).toString(),
                 QStringLiteral("OR 1"));
    }

    void demoBoardShowsTodaysOperations()
    {
        // The demo rows are loaded through the owner's connection, not through db().
        hospitaldb::loadDemoBoard(testdb::owner());
        // A booking that names its room instead of the room's number.
        addOperation(QStringLiteral("OLD1"), QStringLiteral("OR-3"), QDateTime(Clock::today(), QTime(15, 0)), 30);
        // The demo operations lie on the clock's current day, so the date set by init is replaced
        // before the board opens.
        gServerDate = Clock::now();
        MessageScript ms;
        frmSchedule& f = openBoard();
        QCOMPARE(f.Schedule1->roomCount(), 5);
        QVERIFY(f.Schedule1->columnFit());
        // Four operations from the demo data and the one added above. Its RoomID holds the text
        // OR-3 instead of a number, and it still has to find its column.
        QCOMPARE(f.Schedule1->entryCount(), 5);
        QStringList rooms;
        for (int i = 0; i < f.Schedule1->entryCount(); ++i) {
            // An entry can be in the list and yet have no place on the board, for instance without
            // a matching column. A null rectangle would show that, which the count alone does not.
            QVERIFY2(!f.Schedule1->entryRect(i).isNull(), qPrintable(f.Schedule1->entries().at(i).text));
            rooms << f.Schedule1->entries().at(i).room;
        }
        QCOMPARE(rooms, (QStringList{"OR-1", "OR-2", "DR-1", "OR-1", "OR-3"}));
        ms.verifyDone();
    }
};

// The class is declared in this source file, so its generated moc code has to be included below
// it.
QTEST_MAIN(TestBoard)
#include "test_board.moc"
