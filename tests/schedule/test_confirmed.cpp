// The list of confirmed schedules: the day's search, the confirmation slip,
// the revoke after signing again, the hand-over to the schedule editor, and
// the hidden entry panel filled from a confirmed booking.
#include "platform/db/connection.h"
#include "platform/ui/flexgrid.h"
#include "components/clsCurrentuser.h"
#include "schedule/frmEditORSchedule.h"
#include "schedule/frmScheduleRequestStatus.h"
#include "schedule/scheduleentry.h"
#include "shared/frmTransaction_UserValidation.h"
#include "shared/globals.h"
#include "shared/modReports.h"
#include "schedulefixture.h"
#include "support/messagescript.h"
#include "support/testdb.h"
#include "support/testuser.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <memory>

namespace {

// Takes the day from the database clock rather than the local one, so that bookings placed
// relative to it agree with the date the list opens on.
QDate serverToday()
{
    return db().scalar(QStringLiteral("SELECT GETDATE()")).toDateTime().date();
}

// Writes a booking straight into the table, past the forms. The defaults describe a confirmed
// booking in room 2, so a test names only what differs. The start goes into both ScheduleDate and
// StartTime, and the length is fixed at 90 minutes, which the editor test relies on for its end
// time. D1 and D2 are the doctors init() adds.
void addOperation(const QString& transNum, const QString& patient, const QDateTime& start,
                  const QString& status = QStringLiteral("C"), const QString& idNum = QStringLiteral("240301"),
                  const QString& hospNum = QStringLiteral("00012"), const QString& roomId = QStringLiteral("2"))
{
    db().execute(QStringLiteral("INSERT INTO SCHEDULE..TBORSCHEDULEDETAILS (TransNum, IdNum, HospNum, PatientName, ProcedureDesc,"
                                " DoctorID1, DoctorID2, RecordStatus, ScheduleDate, StartTime, Length, RoomID)"
                                " VALUES (?, ?, ?, ?, 'APPENDECTOMY', 'D1', 'D2', ?, ?, ?, 90, ?)"),
                 {transNum, idNum, hospNum, patient, status, start, start, roomId});
}

// Reads the stored status and not what the list shows, so the two can be checked apart. The tests
// use C for confirmed, X for revoked and R for requested.
QString status(const QString& transNum)
{
    return db().scalar(QStringLiteral("SELECT RecordStatus FROM SCHEDULE..TBORSCHEDULEDETAILS WHERE TransNum = ?"), {transNum}).toString();
}

// Load() runs the first search, so bookings must be added before this call; one added later shows
// only after another search.
frmScheduleRequestStatus& openList()
{
    auto& f = form<frmScheduleRequestStatus>();
    f.Load();
    return f;
}

// The TransNums the list shows, top to bottom.
QStringList listed(const frmScheduleRequestStatus& f)
{
    QStringList out;
    // Row 0 is the heading and column 9 holds the TransNum. A list without bookings still keeps
    // one blank row, which the test for an empty cell leaves out.
    for (int r = 1; r < f.mshflexPending->Rows(); ++r)
        if (!f.mshflexPending->TextMatrix(r, 9).isEmpty())
            out << f.mshflexPending->TextMatrix(r, 9);
    return out;
}

// Setting the row is not enough: the list opens with its first row current but the buttons off,
// and it is the click handler that turns them on. Row 1 is the first booking.
void chooseRow(frmScheduleRequestStatus& f, int row)
{
    f.mshflexPending->setRow(row);
    f.mshflexPending_Click();
}

// Only queues the answer; the lambda runs later, when the dialog opens during a click. That is why
// accept is captured by value: the parameter is gone by then.
void revalidate(MessageScript& ms, bool accept)
{
    ms.expectModal(QStringLiteral("frmTransaction_UserValidation"), [accept](QDialog* dlg) {
        // Fetches the open dialog by its own type, since the script hands over a plain QDialog.
        auto& v = form<frmTransaction_UserValidation>();
        if (!accept) {
            dlg->reject();
            return int(QDialog::Rejected);
        }
        v.txtUserID->setText(QStringLiteral("NURSE01"));
        v.txtAccessCode->setText(testuser::kPassword);
        if (v.txtRemarks)
            v.txtRemarks->setPlainText(QStringLiteral("Patient not fit for surgery"));
        // OK is clicked before the shared reason is overwritten below. Were it the other way
        // round, the overwrite would show nothing about which reason the revocation kept.
        v.cmdOK->click();
        // Another window's sign-in leaves its own reason in the shared one:
        // the revocation keeps the reason its own dialog returned.
        gValidationRemarks = QStringLiteral("SOMEONE ELSE'S REASON");
        return int(QDialog::Accepted);
    });
}

// Holds the name of the booking most tests use; its apostrophe runs through the message, the
// search and the stored rows.
const QString kAskRevoke = QStringLiteral("Are you sure you want to revoke this confirmed schedule for O'NEIL, MARIA?");
// Compared as a whole, so the space before the line break counts.
const QString kNotSaved = QStringLiteral("Transaction was not saved! \r\nAre you sure you want to revoke this confirmed request?");

} // namespace

// A typical test adds bookings, opens the list, queues the expected dialogs in a MessageScript,
// triggers a button and then compares the list, the stored status and the revocation log. init()
// and cleanup() run around each test and each data row, so bookings never carry over.
class TestConfirmed : public QObject {
    Q_OBJECT
    QDate today;
    // Fails a test on any message it did not ask for instead of blocking.
    std::unique_ptr<MessageScript> guard;

private slots:
    void init()
    {
        // The guard comes first, so that it is already in place while the rest is set up.
        guard = std::make_unique<MessageScript>();
        testdb::fresh();
        Forms::destroyAll();
        testuser::signIn();
        // A report left by an earlier test would spoil the check that none was made.
        gReport.reset();
        // Asked for only after the database has been reset, since the answer comes from it.
        today = serverToday();
        // The doctors behind D1 and D2. Windows that show names build "REYES, DR." and "SANTOS,
        // DR." from these rows.
        for (const auto& [id, last] : QList<QPair<QString, QString>>{{"D1", "REYES"}, {"D2", "SANTOS"}})
            db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, LastName, FirstName) VALUES (?, ?, 'DR.')"),
                         {id, last});
    }

    void cleanup()
    {
        // The forms close while the guard still stands, so a message raised on closing is caught
        // as well.
        Forms::destroyAll();
        guard.reset();
    }

    // Opening lists today's confirmed operations only, in time order, and
    // the counter shows the current row.
    void opensOnTodaysConfirmedOperations()
    {
        // The later operation is added first: the order T1, T2 expected below can then come only
        // from sorting by time, not from the order of insertion.
        addOperation(QStringLiteral("T2"), QStringLiteral("O'NEIL, MARIA"), QDateTime(today, QTime(13, 0)));
        addOperation(QStringLiteral("T1"), QStringLiteral("DELA CRUZ, JUAN"), QDateTime(today, QTime(8, 0)));
        // The next two fall on the right day but have the wrong status, so only the status can
        // keep them out.
        addOperation(QStringLiteral("TX"), QStringLiteral("REVOKED, ANA"), QDateTime(today, QTime(9, 0)), QStringLiteral("X"));
        addOperation(QStringLiteral("TR"), QStringLiteral("REQUESTED, BEN"), QDateTime(today, QTime(10, 0)), QStringLiteral("R"));
        // The edges of the day: 23:30 the evening before and midnight of the next day must both
        // stay out, so the day runs from its own midnight up to, but not including, the next.
        addOperation(QStringLiteral("TY"), QStringLiteral("YESTERDAY, CY"), QDateTime(today.addDays(-1), QTime(23, 30)));
        addOperation(QStringLiteral("TT"), QStringLiteral("TOMORROW, DI"), QDateTime(today.addDays(1), QTime(0, 0)));

        auto& f = openList();
        QCOMPARE(f.dtpFilterDate->date(), today);
        QCOMPARE(f.cboBySearch->currentText(), QStringLiteral("Last name"));
        QCOMPARE(listed(f), (QStringList{QStringLiteral("T1"), QStringLiteral("T2")}));
        QCOMPARE(f.mshflexPending->TextMatrix(2, 1), QStringLiteral("O'NEIL, MARIA"));
        QVERIFY(f.mshflexPending->isEnabled());
        // The counter already stands on the first row although nothing has been chosen.
        QCOMPARE(f.lblRecNum->text(), QStringLiteral("1  out of  2"));
        // Print, revoke and edit stay off until a row is clicked, even with bookings in the list.
        QVERIFY(!f.cmdPending0->isEnabled() && !f.cmdPending1->isEnabled() && !f.cmdPending3->isEnabled());
        chooseRow(f, 2);
        QCOMPARE(f.lblRecNum->text(), QStringLiteral("2  out of  2"));
        QVERIFY(f.cmdPending0->isEnabled() && f.cmdPending1->isEnabled() && f.cmdPending3->isEnabled());
    }

    // Rooms show as users know them, by their board names; a room no longer
    // on the board shows what the booking holds, and the id stays hidden.
    void listShowsRoomsByTheirNames()
    {
        // Room 7 is left out on purpose; the third booking below uses it.
        for (const auto& [id, name] : QList<QPair<int, QString>>{{1, "OR-1"}, {2, "OR-2"}, {5, "DR-1"}})
            db().execute(QStringLiteral("INSERT INTO SCHEDULE..tbORRoom (RoomID, RoomName, SortOrder, Status) VALUES (?, ?, 0, 'Y')"),
                         {id, name});
        addOperation(QStringLiteral("T1"), QStringLiteral("A, ANA"), QDateTime(today, QTime(8, 0)), QStringLiteral("C"), QStringLiteral("240301"),
                     QStringLiteral("00012"), QStringLiteral("1"));
        addOperation(QStringLiteral("T2"), QStringLiteral("B, BEN"), QDateTime(today, QTime(9, 0)), QStringLiteral("C"), QStringLiteral("240302"),
                     QStringLiteral("00013"), QStringLiteral("5"));
        // No room 7 is on the board, so its cell falls back to the number held in the booking.
        addOperation(QStringLiteral("T3"), QStringLiteral("C, CY"), QDateTime(today, QTime(10, 0)), QStringLiteral("C"), QStringLiteral("240303"),
                     QStringLiteral("00014"), QStringLiteral("7"));
        auto& f = openList();
        QCOMPARE(listed(f), (QStringList{QStringLiteral("T1"), QStringLiteral("T2"), QStringLiteral("T3")}));
        QStringList rooms;
        // Column 6 is the room as the user sees it.
        for (int r = 1; r <= 3; ++r)
            rooms << f.mshflexPending->TextMatrix(r, 6);
        QCOMPARE(rooms, (QStringList{QStringLiteral("OR-1"), QStringLiteral("DR-1"), QStringLiteral("7")}));
        // The first row is T1 in room 1. A cell holding exactly "1" is taken for the room's id,
        // and its column must have no width. Longer numbers such as 240301 do not match, because
        // whole cells are compared.
        for (int c = 0; c < f.mshflexPending->Cols(); ++c)
            if (f.mshflexPending->TextMatrix(1, c) == QLatin1String("1"))
                QVERIFY2(f.mshflexPending->ColWidth(c) == 0, qPrintable(QStringLiteral("room id shown in column %1").arg(c)));
    }

    void opensEmptyAndDisabledWithoutOperations()
    {
        auto& f = openList();
        // The heading and one blank row: the grid never shrinks to the heading alone, which is why
        // listed() skips blank rows.
        QCOMPARE(f.mshflexPending->Rows(), 2);
        QVERIFY(!f.mshflexPending->isEnabled());
        QVERIFY(f.lblRecNum->text().isEmpty());
    }

    void searchNarrows_data()
    {
        QTest::addColumn<QString>("by");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        // Lower case finds O'NEIL, and the apostrophe in the search text does no harm to the
        // query.
        QTest::newRow("last name start") << "Last name"
                                         << "o'n" << QStringList{"T1"};
        // NEIL occurs inside O'NEIL but not at its start, so it finds nothing: the search compares
        // from the beginning of the name.
        QTest::newRow("last name, no match") << "Last name"
                                             << "NEIL" << QStringList{};
        // As a wildcard % would match all three names; taken literally it matches only the one
        // that begins with it.
        QTest::newRow("wildcards are literal") << "Last name"
                                               << "%" << QStringList{"T3"};
        // T1 keeps the default number 240301 and T3 has 240303, so one booking is left.
        QTest::newRow("admission number") << "Adm #"
                                          << "240302" << QStringList{"T2"};
        // T1 and T2 share the default hospital number 00012; only T3 has 00013.
        QTest::newRow("hospital number") << "Hospital #"
                                         << "00013" << QStringList{"T3"};
        QTest::newRow("empty text: whole day") << "Adm #"
                                               << "" << QStringList{"T1", "T2", "T3"};
    }

    void searchNarrows()
    {
        QFETCH(QString, by);
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        // The three bookings differ in name, admission number and hospital number, so that each
        // kind of search can single one out.
        addOperation(QStringLiteral("T1"), QStringLiteral("O'NEIL, MARIA"), QDateTime(today, QTime(8, 0)));
        addOperation(QStringLiteral("T2"), QStringLiteral("DELA CRUZ, JUAN"), QDateTime(today, QTime(9, 0)),
                     QStringLiteral("C"), QStringLiteral("240302"));
        addOperation(QStringLiteral("T3"), QStringLiteral("%PERCENT, PAT"), QDateTime(today, QTime(10, 0)),
                     QStringLiteral("C"), QStringLiteral("240303"), QStringLiteral("00013"));
        auto& f = openList();
        f.cboBySearch->setCurrentText(by);
        f.txtSearch->setText(text);
        f.cmdSearch->click();
        QCOMPARE(listed(f), expected);
    }

    // A new date, Enter in the search box and a date picked in the calendar
    // search at once.
    void dateAndEnterSearch()
    {
        // Three days ahead, so the list opens empty and rows can appear only through the change of
        // date.
        addOperation(QStringLiteral("T1"), QStringLiteral("O'NEIL, MARIA"), QDateTime(today.addDays(3), QTime(8, 0)));
        addOperation(QStringLiteral("T2"), QStringLiteral("DELA CRUZ, JUAN"), QDateTime(today.addDays(3), QTime(9, 0)));
        auto& f = openList();
        QVERIFY(listed(f).isEmpty());
        // No button is clicked here: changing the date has to start the search.
        f.dtpFilterDate->setDate(today.addDays(3));
        QCOMPARE(listed(f), (QStringList{QStringLiteral("T1"), QStringLiteral("T2")}));
        f.txtSearch->setText(QStringLiteral("dela"));
        QTest::keyClick(f.txtSearch, Qt::Key_Return);
        // Of the two names only DELA CRUZ begins with "dela", whatever the case.
        QCOMPARE(listed(f), QStringList{QStringLiteral("T2")});
        // Picking the date already shown in the calendar searches again.
        addOperation(QStringLiteral("T3"), QStringLiteral("DELA ROSA, ANA"), QDateTime(today.addDays(3), QTime(10, 0)));
        QCalendarWidget* calendar = f.dtpFilterDate->calendarWidget();
        // The date about to be picked is the one already shown, so the edit has no change of date
        // to report and the search must come from the pick itself.
        QCOMPARE(calendar->selectedDate(), today.addDays(3));
        // The grid of days is an inner view of the calendar without a public accessor, so it is
        // looked up by type. Return in it picks the selected day.
        auto* days = calendar->findChild<QAbstractItemView*>();
        QVERIFY(days);
        QTest::keyClick(days, Qt::Key_Return);
        QCOMPARE(f.dtpFilterDate->date(), today.addDays(3));
        // T3 was added after the last search, so its presence proves that a new one ran. T1 stays
        // out because the search text still applies.
        QCOMPARE(listed(f), (QStringList{QStringLiteral("T2"), QStringLiteral("T3")}));
    }

    void printAndRevokeNeedARow_data()
    {
        // The numbers are the indexes cmdPending_Click() takes: 0 prints, 1 revokes, and 3, used
        // further down, edits.
        QTest::addColumn<int>("button");
        QTest::newRow("print") << 0;
        QTest::newRow("revoke") << 1;
    }

    void printAndRevokeNeedARow()
    {
        QFETCH(int, button);
        auto& f = openList();
        MessageScript ms;
        ms.expect(QStringLiteral("Please select confirmed schedule."), QStringLiteral("Notification"), vbInformation, vbOK);
        // With no row chosen the buttons are disabled and would ignore a click, so the handler is
        // called directly to reach its own check.
        f.cmdPending_Click(button);
        ms.verifyDone();
        // init() cleared the report, so an empty pointer means that none was made.
        QVERIFY(!gReport);
    }

    void printShowsTheSlip()
    {
        addOperation(QStringLiteral("T1"), QStringLiteral("O'NEIL, MARIA"), QDateTime(today, QTime(8, 0)));
        db().execute(QStringLiteral("INSERT INTO SCHEDULE..tbORRoom (RoomID, RoomName, SortOrder, Status) VALUES (2, 'OR-2', 0, 'Y')"));
        auto& f = openList();
        chooseRow(f, 1);
        MessageScript ms;
        // Filled inside the dialog and compared afterwards, when the report itself is already
        // gone.
        QString shown, transNum, printedBy, text;
        // The viewer releases the report when it closes: read it while open.
        ms.expectModal(QStringLiteral("frmReportMedicationsheet"), [&](QDialog* dlg) {
            shown = dlg->windowTitle();
            // Without a report the strings stay empty and the comparisons below fail, instead of
            // the test crashing on a null pointer.
            if (gReport) {
                transNum = gReport->parameter(QStringLiteral("TransNum")).toString();
                printedBy = gReport->parameter(QStringLiteral("PrintedBy")).toString();
                text = gReport->toText();
            }
            return int(QDialog::Accepted);
        });
        // Found by object name and clicked with the mouse, so the wiring from the button to the
        // handler is tested too.
        QTest::mouseClick(f.window()->findChild<QPushButton*>(QStringLiteral("cmdPending_0")), Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(shown, QStringLiteral("OR Schedule Confirmation Slip"));
        // The hospital number under its own heading, the schedule number
        // once, the room by its name.
        QVERIFY2(text.contains(QStringLiteral("Hospital No.: 00012")), qPrintable(text));
        // Counted rather than merely searched for, so a second printing of the number would fail.
        QCOMPARE(text.count(QStringLiteral("T1")), 1);
        QVERIFY2(text.contains(QStringLiteral("Room: OR-2")), qPrintable(text));
        QCOMPARE(transNum, QStringLiteral("T1"));
        // The slip names the signed-in user by employee code.
        QCOMPARE(printedBy, gCurrentUser->EmployeeCode());
        QVERIFY2(text.contains(QStringLiteral("Patient: O'NEIL, MARIA")), qPrintable(text));
        // 8:00 has to appear in the 12-hour form, as 08:00 AM.
        QVERIFY2(text.contains(QStringLiteral("Schedule: ") + today.toString(QStringLiteral("MM/dd/yyyy")) + QStringLiteral(" 08:00 AM")),
                 qPrintable(text));
    }

    // Yes, then a refused signature offered again: "Yes" retries, and the
    // accepted signature revokes; "No" leaves the schedule as it was.
    void revoke_data()
    {
        // Both rows begin with a refused signature; they differ in the answer to the question that
        // follows.
        QTest::addColumn<bool>("retry");
        QTest::newRow("refused, retried, accepted") << true;
        QTest::newRow("refused, given up") << false;
    }

    void revoke()
    {
        QFETCH(bool, retry);
        // The list shows the room's name; the log keeps its id.
        db().execute(QStringLiteral("INSERT INTO SCHEDULE..tbORRoom (RoomID, RoomName, SortOrder, Status) VALUES (2, 'OR-2', 0, 'Y')"));
        addOperation(QStringLiteral("T1"), QStringLiteral("O'NEIL, MARIA"), QDateTime(today, QTime(8, 0)));
        // A second booking shows that only the chosen one is touched.
        addOperation(QStringLiteral("T2"), QStringLiteral("DELA CRUZ, JUAN"), QDateTime(today, QTime(9, 0)));
        auto& f = openList();
        chooseRow(f, 1);
        MessageScript ms;
        // The script follows the user's path: the question, a refused signature and the offer to
        // try again. Only with Yes do a second signature and the success message come after it.
        ms.expect(kAskRevoke, QStringLiteral("Confirmation"), vbYesNo | vbQuestion, vbYes);
        revalidate(ms, false);
        ms.expect(kNotSaved, QStringLiteral("Confirmation"), vbYesNo | vbInformation, retry ? vbYes : vbNo);
        if (retry) {
            revalidate(ms, true);
            ms.expect(QStringLiteral("Schedule successfully revoked."), QStringLiteral("Notification"), vbExclamation, vbOK);
        }
        f.cmdPending1->click();
        ms.verifyDone();
        QCOMPARE(status(QStringLiteral("T1")), retry ? QStringLiteral("X") : QStringLiteral("C"));
        QCOMPARE(status(QStringLiteral("T2")), QStringLiteral("C"));
        // The list is searched again after the revoke, so T1 drops out; after giving up both
        // bookings remain.
        QCOMPARE(listed(f), retry ? QStringList{QStringLiteral("T2")} : (QStringList{QStringLiteral("T1"), QStringLiteral("T2")}));
        const RecordSet log = db().open(
            QStringLiteral("SELECT TransNum, RoomId, HospNum, RevokedBy, Reason FROM SCHEDULE..tbORScheduleRevocations"));
        // A refused signature leaves no trace in the log: one row after the retry, none after
        // giving up. The fields are read only where a row exists.
        QCOMPARE(log.RecordCount(), retry ? 1 : 0);
        if (retry) {
            QCOMPARE(log.Fields(QStringLiteral("TransNum")).toString(), QStringLiteral("T1"));
            // The list shows OR-2 for this booking, so the 2 here cannot have been copied from the
            // visible cell.
            QCOMPARE(log.Fields(QStringLiteral("RoomId")).toString(), QStringLiteral("2"));
            QCOMPARE(log.Fields(QStringLiteral("HospNum")).toString(), QStringLiteral("00012"));
            QCOMPARE(log.Fields(QStringLiteral("RevokedBy")).toString(), QStringLiteral("NURSE01"));
            // The reason typed in the dialog stays with the revocation.
            QCOMPARE(log.Fields(QStringLiteral("Reason")).toString(), QStringLiteral("Patient not fit for surgery"));
        }
    }

    void revokeAnsweredNoChangesNothing()
    {
        addOperation(QStringLiteral("T1"), QStringLiteral("O'NEIL, MARIA"), QDateTime(today, QTime(8, 0)));
        auto& f = openList();
        chooseRow(f, 1);
        MessageScript ms;
        // No signature dialog is queued, because a No must end the matter before the user is asked
        // to sign.
        ms.expect(kAskRevoke, vbNo);
        f.cmdPending1->click();
        ms.verifyDone();
        QCOMPARE(status(QStringLiteral("T1")), QStringLiteral("C"));
    }

    // Another workstation revoked or moved the operation while the user
    // signed: nothing is revoked or logged here, the message says why in
    // words, and the list shows the day as it now is.
    void revokeOfAScheduleChangedElsewhere_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("statusAfter");
        QTest::addColumn<QStringList>("listedAfter");
        // The same words serve a change of hour and a change of room, so the text is shared by
        // both rows.
        const QString changed = QStringLiteral("The schedule of O'NEIL, MARIA was changed at another workstation after this list was "
                                               "shown, so it was not revoked.\r\nThe list now shows the schedule as it is; please "
                                               "check it before revoking it.");
        // The message breaks off before the time of the other revocation, which differs from run
        // to run; the test therefore looks for text contained in the message rather than for the
        // whole.
        QTest::newRow("revoked") << "revoke"
                                 << "The schedule of O'NEIL, MARIA is no longer confirmed: it was revoked by NURSE02 at "
                                 << "X" << QStringList{};
        // Still confirmed and still on the same day, so the booking stays in the list at its new
        // hour.
        QTest::newRow("moved to another hour") << "hour" << changed << "C" << QStringList{QStringLiteral("T1")};
        QTest::newRow("moved to another room") << "room" << changed << "C" << QStringList{QStringLiteral("T1")};
    }

    void revokeOfAScheduleChangedElsewhere()
    {
        QFETCH(QString, change);
        QFETCH(QString, message);
        QFETCH(QString, statusAfter);
        QFETCH(QStringList, listedAfter);
        addOperation(QStringLiteral("T1"), QStringLiteral("O'NEIL, MARIA"), QDateTime(today, QTime(8, 0)));
        auto& f = openList();
        chooseRow(f, 1);
        MessageScript ms;
        ms.expect(kAskRevoke, vbYes);
        // The change is made while the dialog is open: after the list was read and the question
        // answered, but before the signature is given. That is the moment at which the row on
        // screen goes out of date.
        ms.expectModal(QStringLiteral("frmTransaction_UserValidation"), [&](QDialog*) {
            schedfx::atOtherWorkstation([&](Connection& other) {
                if (change == QLatin1String("revoke"))
                    other.call(QStringLiteral("SCHEDULE..sp_Revoke_Confirmed_ORSchedule"),
                               {QStringLiteral("2"), QStringLiteral("00012"), QStringLiteral("NURSE02"), QStringLiteral("T1"), QString()});
                else if (change == QLatin1String("hour"))
                    other.execute(QStringLiteral("UPDATE SCHEDULE..TBORSCHEDULEDETAILS SET StartTime = ? WHERE TransNum = 'T1'"),
                                  {QDateTime(today, QTime(15, 0))});
                else
                    other.execute(QStringLiteral("UPDATE SCHEDULE..TBORSCHEDULEDETAILS SET RoomID = '5' WHERE TransNum = 'T1'"));
            });
            // The signature itself is correct, so only the change made elsewhere can stop the
            // revoke.
            auto& v = form<frmTransaction_UserValidation>();
            v.txtUserID->setText(QStringLiteral("NURSE01"));
            v.txtAccessCode->setText(testuser::kPassword);
            v.txtRemarks->setPlainText(QStringLiteral("Patient not fit for surgery"));
            QTest::mouseClick(v.cmdOK, Qt::LeftButton);
            return int(QDialog::Accepted);
        });
        ms.expectContaining(message, vbOK).withTitle(QStringLiteral("Notification"));
        QTest::mouseClick(f.cmdPending1, Qt::LeftButton);
        ms.verifyDone();
        // The user must not be told of a success along with the refusal.
        QVERIFY(!ms.messages().contains(QStringLiteral("Schedule successfully revoked.")));
        QCOMPARE(status(QStringLiteral("T1")), statusAfter);
        // Only the other workstation's revocation is logged.
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM SCHEDULE..tbORScheduleRevocations")).toInt(), change == QLatin1String("revoke") ? 1 : 0);
        // Counted by user: the other workstation's entry is allowed, one by NURSE01 is not.
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM SCHEDULE..tbORScheduleRevocations WHERE RevokedBy = 'NURSE01'")).toInt(), 0);
        // The list is read afresh after the refusal: a booking revoked elsewhere disappears, a
        // moved one stays.
        QCOMPARE(listed(f), listedAfter);
    }

    // A wrong password: the dialog says so, the user is asked whether to sign
    // again, and "No" revokes nothing and reports nothing as done.
    void revokeWithAWrongPasswordRevokesNothing()
    {
        addOperation(QStringLiteral("T1"), QStringLiteral("O'NEIL, MARIA"), QDateTime(today, QTime(8, 0)));
        auto& f = openList();
        chooseRow(f, 1);
        MessageScript ms;
        ms.expect(kAskRevoke, vbYes);
        ms.expectModal(QStringLiteral("frmTransaction_UserValidation"), [](QDialog*) {
            auto& v = form<frmTransaction_UserValidation>();
            v.txtRemarks->setPlainText(QStringLiteral("Patient not fit for surgery"));
            v.txtUserID->setText(QStringLiteral("NURSE01"));
            v.txtAccessCode->setText(QStringLiteral("not-the-password"));
            // Return in the password box submits the dialog, so the wrong password goes through
            // the real check.
            QTest::keyClick(v.txtAccessCode, Qt::Key_Return);
            return int(QDialog::Rejected);
        });
        ms.expect(Unauthorized_UserMessage(), QStringLiteral("Notification"), vbInformation, vbOK);
        // A wrong password leads to the same question as a cancelled dialog, and No ends it.
        ms.expect(kNotSaved, QStringLiteral("Confirmation"), vbYesNo | vbInformation, vbNo);
        QTest::mouseClick(f.cmdPending1, Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(status(QStringLiteral("T1")), QStringLiteral("C"));
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM SCHEDULE..tbORScheduleRevocations")).toInt(), 0);
    }

    void editHandsTheRowToTheEditor()
    {
        addOperation(QStringLiteral("T1"), QStringLiteral("O'NEIL, MARIA"), QDateTime(today, QTime(14, 30)));
        auto& f = openList();
        chooseRow(f, 1);
        MessageScript ms;
        QStringList seen;
        QDateTime start, end;
        // The editor's values are copied while it is open and compared once it has closed.
        ms.expectModal(QStringLiteral("frmEditORSchedule"), [&](QDialog*) {
            auto& e = form<frmEditORSchedule>();
            seen = QStringList{e.TransNum(), e.PatientName(), e.lblRequest(0)->text(), e.lblRequest(2)->text(),
                               e.lblRequest(3)->text(), e.lblRequest(4)->text()};
            start = e.dtpTime(0)->dateTime();
            end = e.dtpTime(1)->dateTime();
            return int(QDialog::Accepted);
        });
        f.cmdPending3->click();
        ms.verifyDone();
        // The booking stores D1 and D2; the editor shows the doctors' names.
        QCOMPARE(seen, (QStringList{QStringLiteral("T1"), QStringLiteral("O'NEIL, MARIA"), today.toString(QStringLiteral("MM/dd/yyyy")), QStringLiteral("APPENDECTOMY"), QStringLiteral("REYES, DR."), QStringLiteral("SANTOS, DR.")}));
        QCOMPARE(start, QDateTime(today, QTime(14, 30)));
        // The end is worked out from the length: 14:30 plus 90 minutes gives 16:00.
        QCOMPARE(end, QDateTime(today, QTime(16, 0)));
        // The booking is still listed after the editor closes, since nothing was changed in it.
        QCOMPARE(listed(f), QStringList{QStringLiteral("T1")});
    }

    void editOnAnEmptyRowStillOpensTheEditor()
    {
        auto& f = openList();
        MessageScript ms;
        // Started with a mark rather than left empty, so that empty values at the end prove the
        // editor opened and was read.
        QString transNum = QStringLiteral("?"), procedure = QStringLiteral("?");
        ms.expectModal(QStringLiteral("frmEditORSchedule"), [&](QDialog*) {
            auto& e = form<frmEditORSchedule>();
            transNum = e.TransNum();
            procedure = e.lblRequest(2)->text();
            return int(QDialog::Rejected);
        });
        // Called directly, because the Edit button is disabled without a chosen row. Unlike print
        // and revoke, index 3 has no demand for a row.
        f.cmdPending_Click(3);
        ms.verifyDone();
        QVERIFY(transNum.isEmpty());
        QVERIFY(procedure.isEmpty());
    }

    void loadConfirmedEntry_data()
    {
        QTest::addColumn<QString>("patient");
        QTest::addColumn<QString>("sex");
        QTest::addColumn<QTime>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("startText");
        QTest::addColumn<QString>("endText");
        // The panel's start shows the full hour only, so 14:30 appears as 02:00 PM, and the end is
        // counted from there: 90 minutes later is 03:30 PM.
        QTest::newRow("male") << "DELA CRUZ, JUAN"
                              << "M" << QTime(14, 30) << 90 << "02:00:00 PM"
                              << "03:30:00 PM";
        // On the full hour nothing is dropped: 9:00 plus 120 minutes gives 11:00.
        QTest::newRow("female") << "SANTOS, ANA"
                                << "F" << QTime(9, 0) << 120 << "09:00:00 AM"
                                << "11:00:00 AM";
        // 23:10 is shown as 11:00 PM, and 45 minutes from there stay before midnight.
        QTest::newRow("apostrophe in the name") << "O'NEIL, MARIA"
                                                << "F" << QTime(23, 10) << 45 << "11:00:00 PM"
                                                << "11:45:00 PM";
    }

    void loadConfirmedEntry()
    {
        QFETCH(QString, patient);
        QFETCH(QString, sex);
        QFETCH(QTime, start);
        QFETCH(int, length);
        QFETCH(QString, startText);
        QFETCH(QString, endText);
        // The panel shows a room by name, so room 2 must exist for OR-2 to appear.
        schedfx::addRoom(1, QStringLiteral("OR-1"));
        schedfx::addRoom(2, QStringLiteral("OR-2"));
        // Not the day the list opens on, so the booking must be found by its number and not among
        // the listed rows.
        const QDate day = today.addDays(3);
        // Another booking of the day, listed first: the panel must show the
        // one asked for.
        addOperation(QStringLiteral("T1"), QStringLiteral("OTHER, PAT"), QDateTime(day, QTime(7, 0)), QStringLiteral("C"),
                     QStringLiteral("240300"), QStringLiteral("00011"), QStringLiteral("1"));
        // Written out here rather than through addOperation(), because the panel also needs class,
        // procedure code, age and sex. D2 comes before D1, so swapped doctors would show.
        db().execute(QStringLiteral("INSERT INTO SCHEDULE..TBORSCHEDULEDETAILS (TransNum, HospNum, PatientName, PatientClass, RoomID,"
                                    " ScheduleDate, StartTime, Length, ProcedureCode, ProcedureDesc, DoctorID1, DoctorID2, Age, Sex,"
                                    " RecordStatus) VALUES ('T7', '00077', ?, 'PRIVATE', '2', ?, ?, ?, 'P2', 'CHOLECYSTECTOMY', 'D2', 'D1',"
                                    " '52', ?, 'C')"),
                     {patient, QDateTime(day, start), QDateTime(day, start), length, sex});
        auto& f = openList();
        f.Load_ConfirmedEntry(QStringLiteral("T7"));
        const ScheduleEntryPanel& p = *f.pctEdit;
        // The panel is filled without being shown.
        QVERIFY(p.isHidden());
        QCOMPARE(f.EditHospNum(), QStringLiteral("00077"));
        QCOMPARE(p.txtAdmitted[0]->text(), patient);
        QCOMPARE(p.cboPatientClass->currentText(), QStringLiteral("PRIVATE"));
        QCOMPARE(p.cboAdmitted->currentText(), QStringLiteral("OR-2"));
        QCOMPARE(p.lblSchedule35->text(), QString::number(length));
        QCOMPARE(p.dtpAdmitted0->date(), day);
        QCOMPARE(p.cboStartTime[0]->currentText(), startText);
        QCOMPARE(p.cboStartTime[1]->currentText(), endText);
        QStringList boxes;
        // Boxes 1 to 6 hold three pairs: the procedure's code and description, then each doctor's
        // id and name. Box 0 is the patient, checked above.
        for (int i = 1; i <= 6; ++i)
            boxes << p.txtAdmitted[i]->text();
        QCOMPARE(boxes, (QStringList{QStringLiteral("P2"), QStringLiteral("CHOLECYSTECTOMY"), QStringLiteral("D2"), QStringLiteral("SANTOS, DR."), QStringLiteral("D1"), QStringLiteral("REYES, DR.")}));
        QCOMPARE(p.txtAge->text(), QStringLiteral("52"));
        // Both buttons are checked, so that a choice left unset or set wrongly is noticed.
        QCOMPARE(p.optSex[0]->isChecked(), sex == QLatin1String("M"));
        QCOMPARE(p.optSex[1]->isChecked(), sex == QLatin1String("F"));

        // A number no booking has leaves the panel as it was.
        f.Load_ConfirmedEntry(QStringLiteral("NO-SUCH"));
        QCOMPARE(p.txtAdmitted[0]->text(), patient);
        QCOMPARE(f.EditHospNum(), QStringLiteral("00077"));
    }

    void loadEntryRoomsListsTheActiveRooms()
    {
        schedfx::addRoom(1, QStringLiteral("OR-1"));
        schedfx::addRoom(2, QStringLiteral("OR-2"));
        // Inactive, so it must be missing from the choices.
        schedfx::addRoom(3, QStringLiteral("OR-OLD"), QStringLiteral("X"));
        auto& f = openList();
        // Opening the list does not fill the rooms; that waits for the call below.
        QCOMPARE(f.pctEdit->cboAdmitted->count(), 0);
        // Called twice on purpose: the second call must replace the entries, not add OR-1 and OR-2
        // again.
        f.Load_EntryRooms();
        f.Load_EntryRooms();
        QStringList rooms;
        for (int i = 0; i < f.pctEdit->cboAdmitted->count(); ++i)
            rooms << f.pctEdit->cboAdmitted->itemText(i);
        QCOMPARE(rooms, (QStringList{QStringLiteral("OR-1"), QStringLiteral("OR-2")}));
    }
};

// Provides main() with a QApplication for the widgets. The moc file follows because the Q_OBJECT
// class is defined in this source file and not in a header.
QTEST_MAIN(TestConfirmed)
#include "test_confirmed.moc"
