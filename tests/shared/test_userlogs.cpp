// The user-log window, its user list and the NurseLogs.RPT report over the
// station log.
#include "platform/db/connection.h"
#include "platform/reports/reportview.h"
#include "platform/ui/flexgrid.h"
#include "shared/frmUser.h"
#include "shared/frmUserLogs.h"
#include "shared/globals.h"
#include "shared/modReports.h"
#include "support/listpick.h"
#include "support/messagescript.h"
#include "support/press.h"
#include "support/testdb.h"
#include "support/testowner.h"

#include <QLayout>
#include <QDialog>
#include <QtTest>

namespace {

// Fills the station log, searches it through frmUserLogs by transaction type or by employee, and
// checks the report that opens in a modal viewer. init() lays down the same two users and six
// entries for each test, with kinds, days and hours picked so that a search for kDay has entries
// to keep and entries to drop. A modal holds up the click that opened it, so a test first queues
// the expected dialogs and messages in a MessageScript, then clicks, then calls verifyDone().
// expectViewer() copies the report into a Shown while the viewer is open, and the comparisons
// follow once it has closed.
const QDate kDay(2024, 2, 12);

void addUser(const QString& id, const QString& last, const QString& first, const QString& position)
{
    // Bound values let a name like O'Neil through without ending the SQL text early.
    testdb::owner().execute(QStringLiteral("INSERT INTO PASSWORD..tbpasswordmain (EmployeeID, LastName, FirstName, Position) VALUES (?, ?, ?, ?)"),
                            {id, last, first, position});
}

// Host and station are fixed to WS-7 and OR; the station equals the gStationID set in init(), and
// the host comes back at the end of a report line.
void addLog(const QString& user, const QString& remarks, const QDateTime& when, const QString& idnum = QStringLiteral("ADM-1"))
{
    testdb::owner().execute(QStringLiteral("INSERT INTO STATION..tbStationLogs (Idnum, Transdate, Remarks, UserID, Hostname, StationID) "
                                           "VALUES (?, ?, ?, ?, 'WS-7', 'OR')"),
                            {idnum, when, remarks, user});
}

// A time in February 2024 at a quarter past the hour: at(12, 23) is the 12th at 23:15, which the
// report prints as 11:15 PM.
QDateTime at(int day, int hour) { return QDateTime(QDate(2024, 2, day), QTime(hour, 15)); }

// What the modal viewer showed, read while it is open.
struct Shown {
    QString caption;
    QString text;
    // In the order of parameterNames(): 0 hospital name, 1 address, 2 letter of the search, 3 and
    // 4 first and last day, 5 user code.
    QVariantList params;
};

// Queues a handler that runs when the viewer opens. It keeps a reference to shown, so the caller's
// Shown must live until the click that opens the viewer has returned.
void expectViewer(MessageScript& ms, Shown& shown)
{
    ms.expectModal(QStringLiteral("frmReportMedicationsheet"), [&shown](QDialog* d) {
        auto* view = d->findChild<reports::ReportView*>(QStringLiteral("CRViewer1"));
        shown.caption = d->windowTitle();
        // With no viewer or no report the text and parameters stay empty, and the caller's
        // comparisons fail instead of a null pointer being followed here.
        if (view && view->report()) {
            shown.text = view->report()->toText();
            for (const QString& p : view->report()->parameterNames())
                shown.params << view->report()->parameter(p);
        }
        return int(QDialog::Accepted);
    });
}

} // namespace

class TestUserLogs : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        testdb::fresh();
        Reset_Globals();
        // form<>() hands back a form that persists between calls, so the old ones go first;
        // otherwise a test would start with the dates and choices of the one before.
        Forms::destroyAll();
        // viewWithoutOrWithUnknownTransactionType() later takes an empty gReport as proof that no
        // report was made.
        gReport.reset();
        // These globals are set after Reset_Globals(), which would otherwise undo them. Hospital
        // name and address return as report parameters 0 and 1.
        gStationID = QStringLiteral("OR");
        gHospitalName = QStringLiteral("St. Quillmere's Hospital");
        gHospitalAddress = QStringLiteral("12 Harbor Road");
        // A patient in the list, who must not reach the report.
        QVERIFY(listpick::stay({.hospNum = QStringLiteral("HN-000123"), .idNum = QStringLiteral("A-000123")}));
        addUser(QStringLiteral("N100"), QStringLiteral("Cruz"), QStringLiteral("Ana"), QStringLiteral("Staff Nurse"));
        addUser(QStringLiteral("N200"), QStringLiteral("O'Neil"), QStringLiteral("Ben"), QStringLiteral("Head Nurse"));
        addLog(QStringLiteral("N100"), QStringLiteral("OLDDIET:SOFT OLDREMARKS: NEWDIET:NPO NEWREMARKS:"), at(12, 8));
        addLog(QStringLiteral("N200"), QStringLiteral("OLDDIET:NPO OLDREMARKS: NEWDIET:DAT NEWREMARKS:"), at(12, 9));
        // 23:15 on the last day searched: an end date taken as midnight at the start of that day
        // would lose this entry.
        addLog(QStringLiteral("N200"), QStringLiteral("OLDDIET:DAT OLDREMARKS: NEWDIET:REG NEWREMARKS:"), at(12, 23));
        // Same day and user as a diet entry but another kind, so only the transaction filter can
        // keep it out.
        addLog(QStringLiteral("N100"), QStringLiteral("OLDH:150 OLDW:50 NEWH:151 NEWW:52"), at(12, 10));
        addLog(QStringLiteral("N100"), QStringLiteral("OLDDIET:X OLDREMARKS: NEWDIET:Y NEWREMARKS:"), at(13, 0)); // next day
        addLog(QStringLiteral("N200"), QStringLiteral("Log In: Version: 1.0.0"), at(12, 7));
    }
    // Runs after a failed test too, so its forms do not reach the next one.
    void cleanup() { Forms::destroyAll(); }

    void opensOnTodayWithTheTransactionChoice()
    {
        auto& f = form<frmUserLogs>();
        f.Load();
        // The expected day comes from gServerDate, not from the clock of the machine running the
        // test. The validity check below matters because two invalid dates would compare equal.
        const QDate today = gServerDate.date();
        QVERIFY(today.isValid());
        for (QDateEdit* d : {f.dtpStartDate.data(), f.dtpEndDate.data(), f.dtpStartUser.data(), f.dtpEndUser.data()})
            QCOMPARE(d->date(), today);
        QVERIFY(f.Option1_0->isChecked());
        // isHidden() reads the widget's own state; isVisible() would also be false whenever the
        // window around it is not shown.
        QVERIFY(!f.fTransactions->isHidden());
        QVERIFY(!f.fUser->isEnabled());
        // Layouts place widgets lazily, so the positions are brought up to date before x() and
        // geometry() are read.
        f.window()->layout()->activate();
        QVERIFY(f.fUser->x() >= f.fTransactions->geometry().right());
        QCOMPARE(f.Label1->text(), QStringLiteral("NURSE Logs -  Search Options"));

        // The user search alone takes the transaction frame's place.
        const int left = f.fTransactions->x();
        ui::press(f.window(), QStringLiteral("Option1_1"));
        QVERIFY(f.fTransactions->isHidden());
        QVERIFY(f.fUser->isEnabled());
        // Hiding the frame only marks the layout as outdated; without this call x() could still
        // give the old place.
        f.window()->layout()->activate();
        QCOMPARE(f.fUser->x(), left);
    }

    // One line per transaction type that has a letter, plus one that has none and must yield an
    // empty text.
    void transactionLetters_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("letter");
        QTest::newRow("cancel") << "Cancel Request"
                                << "A";
        QTest::newRow("diet, any case") << "change DIET"
                                        << "B";
        QTest::newRow("height") << "Change Height and Weight"
                                << "C";
        QTest::newRow("profile") << "Edit Patient Profile"
                                 << "D";
        QTest::newRow("discharge") << "Revoke Discharge Order"
                                   << "E";
        QTest::newRow("send") << "Send Request"
                              << "F";
        QTest::newRow("rooms") << "Build File OR Room"
                               << "I";
        QTest::newRow("operation") << "Clinical Operation"
                                   << "J";
        QTest::newRow("schedule") << "OR Schedule Operation"
                                  << "K";
        // Shares "Change" with the diet type and "Room" with the build-file type, so a match on
        // single words would wrongly give a letter.
        QTest::newRow("no such type") << "Change Room"
                                      << "";
    }
    void transactionLetters()
    {
        QFETCH(QString, type);
        QFETCH(QString, letter);
        QCOMPARE(frmUserLogs::transactionLetter(type), letter);
    }

    void transactionReportListsThatKindByUser()
    {
        auto& f = form<frmUserLogs>();
        f.Load();
        // Start and end are the same day, which must cover all of it: 23:15 on the 12th counts,
        // 00:15 on the 13th does not.
        f.dtpStartDate->setDate(kDay);
        f.dtpEndDate->setDate(kDay);
        f.cboTransactions->setCurrentText(QStringLiteral("Change Diet"));
        MessageScript ms;
        Shown shown;
        // Queued before the click, because lblSearch_Click() does not return until the viewer has
        // closed.
        expectViewer(ms, shown);
        f.lblSearch_Click();
        ms.verifyDone();

        QCOMPARE(shown.caption, QStringLiteral("Nurse Log"));
        QCOMPARE(shown.params.value(0).toString(), gHospitalName);
        QCOMPARE(shown.params.value(1).toString(), gHospitalAddress);
        // The letter transactionLetter() gives for "Change Diet".
        QCOMPARE(shown.params.value(2).toString(), QStringLiteral("B"));
        QCOMPARE(shown.params.value(3).toDateTime().date(), kDay);
        QCOMPARE(shown.params.value(4).toDateTime().date(), kDay);
        QVERIFY(shown.params.value(5).toString().isEmpty());

        const QStringList lines = shown.text.split(QLatin1Char('\n'));
        // The heading shows the chosen type in capitals and the dates month first.
        QCOMPARE(lines.mid(0, 5), (QStringList{"St. Quillmere's Hospital", "12 Harbor Road", "NURSE LOGS", "Transaction: CHANGE DIET", "02/12/2024 to 02/12/2024"}));
        QVERIFY(!shown.text.contains(gHospNum));
        const int n100 = int(lines.indexOf(QStringLiteral("User: N100 Cruz, Ana")));
        const int n200 = int(lines.indexOf(QStringLiteral("User: N200 O'Neil, Ben")));
        // indexOf() gives -1 for a missing heading. Checking here keeps the indexing below within
        // the list, and also proves that N100's group comes before N200's.
        QVERIFY2(n100 > 0 && n200 > n100, qPrintable(shown.text));
        QCOMPARE(lines[n100 + 1], QStringLiteral("02/12/2024 08:15 AM | ADM-1 | OLDDIET:SOFT OLDREMARKS: NEWDIET:NPO NEWREMARKS: | N100 | WS-7"));
        QCOMPARE(lines[n100 + 2], QStringLiteral("Entries of N100: 1"));
        QVERIFY(lines[n200 + 2].contains(QLatin1String("11:15 PM"))); // the whole last day counts
        QCOMPARE(lines[n200 + 3], QStringLiteral("Entries of N200: 2"));
        // One entry of N100 at 08:15 and two of N200 at 09:15 and 23:15; the height change, the
        // log-in and the entry of the 13th are left out.
        QVERIFY(lines.contains(QStringLiteral("Total entries: 3")));
        QVERIFY(!shown.text.contains(QLatin1String("OLDH:")));
        QVERIFY(!shown.text.contains(QLatin1String("NEWDIET:Y")));
        QVERIFY(f.Option1_0->isChecked());
    }

    void viewWithoutOrWithUnknownTransactionType()
    {
        auto& f = form<frmUserLogs>();
        f.Load();
        {
            // Each half has its own MessageScript in its own block, so the first is gone before
            // the second begins to count calls.
            MessageScript ms;
            ms.expect(QStringLiteral("Please select transaction type."), QStringLiteral("Notification"), vbInformation, vbOK);
            f.lblSearch_Click();
            ms.verifyDone();
        }
        {
            MessageScript ms; // a text that names no type: nothing at all
            f.cboTransactions->setCurrentText(QStringLiteral("Lunch"));
            f.lblSearch_Click();
            QCOMPARE(ms.calls().size(), 0);
            QVERIFY(!gReport);
        }
    }

    void userReportAfterChoosingAUser()
    {
        auto& f = form<frmUserLogs>();
        f.Load();
        f.Option1_1->click();
        f.dtpStartUser->setDate(kDay);
        f.dtpEndUser->setDate(kDay);
        MessageScript ms;
        // Runs inside cmdSearch->click() while the user list is open. QVERIFY and QCOMPARE leave
        // with a bare return, which a handler returning int cannot use, so a failed step returns
        // Rejected before a user is picked and the checks after the click then fail.
        ms.expectModal(QStringLiteral("frmUser"), [](QDialog*) {
            auto& u = form<frmUser>();
            QTest::keyClicks(u.txtEmployeeID, QStringLiteral("o'ne")); // the apostrophe never arrives
            if (u.txtEmployeeID->text() != QLatin1String("one"))
                return int(QDialog::Rejected);
            // "one" is no part of "O'Neil", so the text is replaced by a piece of the name without
            // the apostrophe.
            u.txtEmployeeID->setText(QStringLiteral("neil"));
            QTest::keyClick(u.txtEmployeeID, Qt::Key_Return);
            // Two rows are the heading and a single match, which makes row 1 the user to pick.
            if (u.grdUsers->Rows() != 2 || !u.grdUsers->isEnabled())
                return int(QDialog::Rejected);
            u.grdUsers->setRow(1);
            emit u.grdUsers->DblClick();
            return int(QDialog::Accepted);
        });
        f.cmdSearch->click();
        QCOMPARE(f.txtEmployee->text(), QStringLiteral("O'Neil, Ben"));
        QCOMPARE(f.txtCode->text(), QStringLiteral("N200"));
        QCOMPARE(gLogUserCode, QStringLiteral("N200"));

        Shown shown;
        // The same script goes on: the user list has been dealt with, and the viewer is the next
        // dialog expected.
        expectViewer(ms, shown);
        f.lblViewUser->onClick();
        ms.verifyDone();
        // The user search has a letter of its own, one that does not occur in the table of
        // transaction types.
        QCOMPARE(shown.params.value(2).toString(), QStringLiteral("V"));
        QCOMPARE(shown.params.value(5).toString(), QStringLiteral("N200"));
        QVERIFY(shown.text.contains(QLatin1String("Employee: N200 O'Neil, Ben")));
        QVERIFY(shown.text.contains(QLatin1String("Log In: Version: 1.0.0")));
        // All of N200's entries on the 12th whatever their kind: the log-in at 07:15 and the diet
        // changes at 09:15 and 23:15.
        QVERIFY(shown.text.contains(QLatin1String("Total entries: 3")));
        QVERIFY(!shown.text.contains(QLatin1String("N100")));
        QVERIFY(!shown.text.contains(QLatin1String("User: "))); // no grouping for one user
        QVERIFY(f.Option1_1->isChecked());
    }

    void userListClosedWithoutChoiceAsksForAnEmployee()
    {
        auto& f = form<frmUserLogs>();
        f.Load();
        // Text put in beforehand, so that the empty field checked later shows it was cleared and
        // not merely never filled.
        f.txtEmployee->setText(QStringLiteral("Someone"));
        MessageScript ms;
        ms.expectModal(QStringLiteral("frmUser"), [](QDialog*) {
            auto& u = form<frmUser>();
            u.txtEmployeeID->setText(QStringLiteral("zzz"));
            u.cmdSearch_Click();
            // With no match the grid stays in view but is disabled. isVisibleTo() asks this
            // relative to the form's window, whether or not that window is on screen.
            const bool emptyDisabled = !u.grdUsers->isEnabled() && u.grdUsers->isVisibleTo(u.window());
            u.cmdClose->click();
            return int(emptyDisabled ? QDialog::Accepted : QDialog::Rejected);
        });
        // Meant for lblViewUser_Click() further down; it is queued second because the user list
        // opens first.
        ms.expect(QStringLiteral("Please select employee."), QStringLiteral("Notification"), vbInformation, vbOK);
        f.cmdSearch_Click();
        // The handler's result comes back as text in the recorded call, which is how its check of
        // the grid reaches the test.
        QCOMPARE(ms.calls().value(0).answer, QString::number(QDialog::Accepted));
        QVERIFY(f.txtEmployee->text().isEmpty());
        QVERIFY(f.txtCode->text().isEmpty());
        f.lblViewUser_Click();
        ms.verifyDone();
    }

    void reportErrorsShowTheCommonMessage()
    {
        auto& f = form<frmUserLogs>();
        f.Load();
        // A known type is needed here: without one the search ends before it reaches the query
        // that has to fail.
        f.cboTransactions->setCurrentText(QStringLiteral("Send Request"));
        // The log table missing for a moment: the query fails.
        testdb::dropTable(QStringLiteral("STATION..tbStationLogs"));
        MessageScript ms;
        // Only the closing request is compared, so the test does not depend on the wording of the
        // database error.
        ms.expectContaining(QStringLiteral("Please notify your IT department.")).withTitle(QStringLiteral("Notification"));
        f.lblSearch_Click();
        ms.verifyDone();
        // The failed report must leave the search window loaded.
        QVERIFY(f.isLoaded());
        testdb::restoreSchema();
    }
};

QTEST_MAIN(TestUserLogs)
#include "test_userlogs.moc"
