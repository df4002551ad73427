// Admitted patients with a confirmed operation not yet checked: what the
// window lists, its search, and tagging a patient as checked after signing
// again (who and when is stored, refusals write nothing).
#include "mainwindow/frmAdmittedPatients.h"
#include "platform/db/connection.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/form.h"
#include "shared/frmTransaction_UserValidation.h"
#include "shared/globals.h"
#include "support/messagescript.h"
#include "support/testdb.h"
#include "support/testuser.h"
#include "platform/db/clock.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// StartTime is 08:00 on 5 March 2024 plus one minute for each character of `transNum`, so T1
// starts at 08:02 and T22 at 08:03. Transaction numbers of different lengths therefore never share
// a start time. Leaving `notified` out stores NULL in ORNotified, which is how an unchecked
// booking looks here.
void booking(const QString& transNum, const QString& idNum, const QString& name, const QString& status, const QVariant& notified = {})
{
    db().execute(QStringLiteral("INSERT INTO SCHEDULE..TBORSCHEDULEDETAILS (TransNum, IdNum, HospNum, PatientName, ProcedureDesc,"
                                " StartTime, RoomId, RecordStatus, ORNotified) VALUES (?, ?, ?, ?, 'APPENDECTOMY', ?, 'OR-1', ?, ?)"),
                 {transNum, idNum, QStringLiteral("H-") + idNum, name, QDateTime(QDate(2024, 3, 5), QTime(8, 0)).addSecs(transNum.size() * 60),
                  status, notified});
}

// Shows the one shared instance that form<>() hands out. A test can call this again after the
// window has unloaded itself, and the list is then read afresh.
frmAdmittedPatients& window()
{
    frmAdmittedPatients& f = form<frmAdmittedPatients>();
    f.Show();
    return f;
}

// Reads the transaction numbers from column 9, in grid order. Row 0 holds the headings, and blank
// rows are skipped because a grid without bookings still keeps one empty row; an empty list thus
// comes back as an empty QStringList.
QStringList listed()
{
    FlexGrid* g = form<frmAdmittedPatients>().mshflexAdmitted;
    QStringList out;
    for (int r = 1; r < g->Rows(); ++r)
        if (!g->TextMatrix(r, 9).isEmpty())
            out << g->TextMatrix(r, 9);
    return out;
}

// Answers the re-validation dialog with `user`, or refuses it when empty.
void revalidate(MessageScript& ms, const QString& user)
{
    // The handler runs later, when the window opens the dialog, so `user` is captured by value:
    // callers pass temporaries that are gone by then. Call this before the click that leads to the
    // dialog, and in its place among the other expected boxes.
    ms.expectModal(QStringLiteral("frmTransaction_UserValidation"), [user](QDialog* dlg) {
        if (user.isEmpty()) {
            dlg->reject();
            return int(QDialog::Rejected);
        }
        // The fields are reached through the shared form, since `dlg` is only known as a plain
        // QDialog. The user must be one that init() signed in or added, or there is no employee to
        // validate.
        auto& f = form<frmTransaction_UserValidation>();
        f.txtUserID->setText(user);
        f.txtAccessCode->setText(testuser::kPassword);
        f.cmdOK->click();
        return int(QDialog::Accepted);
    });
}

// Reads the stored columns straight from the table, so the checks do not depend on what the window
// shows after tagging.
RecordSet tag(const QString& transNum)
{
    return db().open(QStringLiteral("SELECT ORNotified, ORNotifiedUser, ORNotifiedDate FROM SCHEDULE..TBORSCHEDULEDETAILS WHERE TransNum = ?"),
                     {transNum});
}

// Shared because the same question comes twice: alone at first, then as the tail of the
// "Transaction was not saved!" box after a refused validation.
const QString kSure = QStringLiteral("Are you sure you want to tag this patient as already checked?");

} // namespace

class TestAdmittedPatients : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        testdb::fresh();
        Reset_Globals();
        Forms::destroyAll();
        testuser::signIn(QStringLiteral("NURSE01"));
        testuser::addEmployee(QStringLiteral("SUPER01"));
        // Of the four bookings only T1 and T22 belong in the list: both have status C and a NULL
        // ORNotified.
        booking(QStringLiteral("T1"), QStringLiteral("A1"), QStringLiteral("SANTOS, ANA"), QStringLiteral("C"));
        booking(QStringLiteral("T22"), QStringLiteral("A2"), QStringLiteral("REYES, LINA"), QStringLiteral("C"));
        // Left out of the list only by its ORNotified of Y; its status is C like the first two.
        booking(QStringLiteral("T333"), QStringLiteral("A3"), QStringLiteral("CRUZ, PEDRO"), QStringLiteral("C"), QStringLiteral("Y"));
        // Left out only by its status R; nobody has marked it as checked.
        booking(QStringLiteral("T4444"), QStringLiteral("A4"), QStringLiteral("LUNA, ROSA"), QStringLiteral("R"));
    }
    void cleanup()
    {
        Forms::destroyAll();
        testuser::signOut();
    }

    void openingListsTheUncheckedConfirmedBookings()
    {
        MessageScript ms;
        frmAdmittedPatients& f = window();
        QCOMPARE(f.window()->windowTitle(), QStringLiteral("Admitted Patients w/ Scheduled Operation"));
        QCOMPARE(listed(), (QStringList{"T1", "T22"}));
        QCOMPARE(f.mshflexAdmitted->Cols(), 11);
        QCOMPARE(f.mshflexAdmitted->TextMatrix(1, 1), QStringLiteral("SANTOS, ANA"));
        QVERIFY(f.mshflexAdmitted->isEnabled());
        // The button stays off until a grid click, even though the record label already counts row
        // 1 as current.
        QVERIFY(!f.cmdPending1->isEnabled());
        QCOMPARE(f.lblRecNum->text(), QStringLiteral("1  out of  2"));
        QCOMPARE(f.cboBySearch->currentText(), QStringLiteral("Last name"));
        ms.verifyDone();
    }

    void emptyListDisablesTheGrid()
    {
        // The rows must go before the window opens, because opening is what fills the list.
        db().execute(QStringLiteral("DELETE FROM SCHEDULE..TBORSCHEDULEDETAILS"));
        MessageScript ms;
        frmAdmittedPatients& f = window();
        // Two rows are the headings and one blank row, so the row count alone does not tell an
        // empty list from a list of one.
        QCOMPARE(f.mshflexAdmitted->Rows(), 2);
        QVERIFY(!f.mshflexAdmitted->isEnabled());
        QCOMPARE(f.lblRecNum->text(), QString());
        ms.verifyDone();
    }

    void searchIgnoresTheSearchByChoice_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("name") << "reyes" << QStringList{"T22"};
        QTest::newRow("admission number") << "A1" << QStringList{"T1"};
        // An unescaped % in a LIKE pattern would match both listed bookings; expecting none proves
        // that the typed text is taken literally.
        QTest::newRow("wildcard is a letter") << "%" << QStringList{};
    }
    void searchIgnoresTheSearchByChoice()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        MessageScript ms;
        frmAdmittedPatients& f = window();
        // Each choice must give the same rows. The later rounds also search from an already
        // filtered grid, so they show that a search starts again from the table.
        for (int choice = 0; choice < 3; ++choice) {
            f.cboBySearch->setCurrentIndex(choice);
            f.txtSearch->setText(text);
            QTest::keyClick(f.txtSearch, Qt::Key_Return);
            QCOMPARE(listed(), expected);
        }
        ms.verifyDone();
    }

    void checkedWithoutARowAsksForOne()
    {
        MessageScript ms;
        frmAdmittedPatients& f = window();
        // The click is what enables the button. The search below then empties the grid and leaves
        // the button on, which is how it can be pressed with no patient under it.
        f.mshflexAdmitted_Click();
        QVERIFY(f.cmdPending1->isEnabled());
        f.txtSearch->setText(QStringLiteral("NOBODY"));
        f.cmdSearch_Click();
        QVERIFY(f.cmdPending1->isEnabled());
        ms.expect(QStringLiteral("Please select checked admitted patients with schedule."), vbOK).withTitle(QStringLiteral("Notification"));
        f.cmdPending1->click();
        ms.verifyDone();
        QVERIFY(f.isLoaded());
    }

    void taggingStoresTheRevalidatedUser()
    {
        MessageScript ms;
        frmAdmittedPatients& f = window();
        // Row 2 is T22. Tagging a row other than the first shows that the current row decides
        // which booking is written.
        f.mshflexAdmitted->setRow(2);
        f.mshflexAdmitted_Click();
        // The question, the validation and the notice all open inside the click below, so they are
        // queued beforehand in the order they appear.
        ms.expect(kSure, vbYes).withTitle(QStringLiteral("Confirmation"));
        revalidate(ms, QStringLiteral("SUPER01"));
        ms.expect(QStringLiteral("Successful! Patient was removed from the list."), vbOK).withTitle(QStringLiteral("Notification"));
        f.cmdPending1->click();
        ms.verifyDone();
        QVERIFY(!f.isLoaded());
        RecordSet rs = tag(QStringLiteral("T22"));
        QCOMPARE(rs.Fields(QStringLiteral("ORNotified")).toString(), QStringLiteral("Y"));
        // NURSE01 is signed in but SUPER01 signed the dialog: the stored user is the one who
        // validated, not the one at work.
        QCOMPARE(rs.Fields(QStringLiteral("ORNotifiedUser")).toString(), QStringLiteral("SUPER01"));
        // The stored time may differ from the clock by up to five minutes either way, so a slow
        // run does not fail.
        QVERIFY(qAbs(rs.Fields(QStringLiteral("ORNotifiedDate")).toDateTime().secsTo(Clock::now())) < 300);
        QVERIFY(tag(QStringLiteral("T1")).Fields(QStringLiteral("ORNotified")).isNull());
        // The next opening lists the others.
        window();
        QCOMPARE(listed(), QStringList{"T1"});
    }

    void refusalsWriteNothing_data()
    {
        QTest::addColumn<bool>("sure");
        QTest::addColumn<bool>("retry");
        // `retry` has no effect in this row, as the validation dialog is never reached.
        QTest::newRow("not sure") << false << false;
        QTest::newRow("refused, then gives up") << true << false;
        QTest::newRow("refused, then signs") << true << true;
    }
    void refusalsWriteNothing()
    {
        QFETCH(bool, sure);
        QFETCH(bool, retry);
        MessageScript ms;
        frmAdmittedPatients& f = window();
        // No row is set, so the current one is row 1, which is T1.
        f.mshflexAdmitted_Click();
        ms.expect(kSure, sure ? vbYes : vbNo);
        if (sure) {
            revalidate(ms, QString());
            // A refused validation asks again instead of giving up. Yes reopens the dialog, and No
            // ends the attempt with nothing stored.
            ms.expect(QStringLiteral("Transaction was not saved! \n") + kSure, QStringLiteral("Confirmation"), vbYesNo | vbInformation,
                      retry ? vbYes : vbNo);
            if (retry) {
                revalidate(ms, QStringLiteral("NURSE01"));
                ms.expect(QStringLiteral("Successful! Patient was removed from the list."), vbOK);
            }
        }
        f.cmdPending1->click();
        ms.verifyDone();
        // A NULL column reads as an empty string, so the two refusal rows compare equal to "".
        QCOMPARE(tag(QStringLiteral("T1")).Fields(QStringLiteral("ORNotifiedUser")).toString(), QString(retry ? "NURSE01" : ""));
        // Only a stored tag closes the window; after a refusal it stays open with its list.
        QCOMPARE(f.isLoaded(), !retry);
    }

    void exitCloses()
    {
        MessageScript ms;
        frmAdmittedPatients& f = window();
        f.cmdPending2->click();
        QVERIFY(!f.isLoaded());
    }
};

// The Q_OBJECT class is declared in this source file, so the generated moc file has to be included
// after it.
QTEST_MAIN(TestAdmittedPatients)
#include "test_admittedpatients.moc"
