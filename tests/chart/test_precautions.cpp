// Precautions: the chart button's blink and its minute check (blank notes,
// admissions and visits, a failing read reported once), and the entry
// window's edit, confirmation, re-validation and one-transaction save with
// its audit line.
#include "chart/frmFinal.h"
#include "chart/frmPrecautions.h"
#include "chart/modPrecautions.h"
#include "platform/db/connection.h"
#include "platform/db/procedures.h"
#include "platform/ui/form.h"
#include "shared/frmTransaction_UserValidation.h"
#include "shared/globals.h"
#include "chart/chart_fixture.h"
#include "shared/test_rights_fixture.h"
#include "support/messagescript.h"
#include "support/press.h"
#include "support/testdb.h"

#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using chartfixture::signAs;

namespace {

// The confirmation and success texts are shared by several tests, so a change of the window's
// wording is followed here once.
const QString kSaveQuestion = QStringLiteral("You are about to save the changes made. Do you want to continue?");
const QString kSaved = QStringLiteral("Successfully updated precautions for the patient.");

// The table name goes in through arg() because SQL cannot bind a name as a parameter, while both
// values are bound, so quotes in a note need no escaping. It only inserts and does not replace:
// call it at most once per number within a test.
void addHistory(const QString& idNum, const QVariant& note)
{
    const QString table = chartfixture::historyTable(idNum);
    db().execute(QStringLiteral("INSERT INTO %1 (IDNum, Precautions) VALUES (?, ?)").arg(table), {idNum, note});
}

// Reads the note straight from the table and not from the window, so a test sees what was stored
// and not what is on screen.
QVariant storedNote(const QString& idNum)
{
    const QString table = chartfixture::historyTable(idNum);
    return db().scalar(QStringLiteral("SELECT Precautions FROM %1 WHERE IDNum = ?").arg(table), {idNum});
}

// Counts the whole log without a filter by patient or user, so an expected 0 holds only because
// init() begins from a fresh state.
int auditRows()
{
    return db().scalar(QStringLiteral("SELECT COUNT(*) FROM STATION..tbStationLogs")).toInt();
}

} // namespace

// Drives the chart button and the entry window against a test database. Qt Test runs the private
// slots, feeding a slot from its _data partner where there is one, with init() and cleanup()
// around each row. A test first seeds a history row, then scripts the boxes it expects, then makes
// the press that opens them, because that press returns only once they are answered. verifyDone()
// closes the script, and the tables are read last to see what was really written.
class TestPrecautions : public QObject {
    Q_OBJECT

    frmPrecautions& entry() { return form<frmPrecautions>(); }

    // Loads the entry window for an admission and presses Edit.
    void openForEdit(const QString& idNum)
    {
        // Load() takes no argument, so the patient has to be open on the chart before the window
        // is loaded.
        chartfixture::chartOn(idNum);
        entry().Load();
        ui::press(entry().window(), QStringLiteral("cmdBtn_1"));
        // One button serves as Edit and then as Save, so its caption tells what the next press
        // will do.
        QCOMPARE(entry().cmdBtn1->text(), QStringLiteral("Save"));
        QVERIFY(!entry().txtPrecautions->isReadOnly());
    }

private slots:

    // Runs before every data row too, so rows may reuse the number A1 without meeting the history
    // left by an earlier row.
    void init()
    {
        chartfixture::freshStart();
        chartfixture::signInNurse();
    }

    // Qt Test calls this after a failed test as well, so a window left open by one test is gone
    // before the next begins.
    void cleanup() { Forms::destroyAll(); }

    // --- the chart button -----------------------------------------------------

    void blinkRunsLightToDarkAndBack()
    {
        QPushButton button;
        int step = 0;
        QList<QColor> seen;
        // A full cycle takes 12 calls, steps 0 to 11. The thirteenth shows the wrap: it paints
        // step 0 again and leaves the step at 1.
        for (int i = 0; i < 13; ++i) {
            Blink_Precautions(&button, step);
            seen << button.palette().color(QPalette::Button);
        }
        // Both end colours stand twice in a row: calls 6 and 7 paint the darkest at the turn,
        // calls 12 and 13 the lightest as one cycle ends and the next starts.
        const QList<QColor> expected = {
            QColor(255, 255, 192), QColor(255, 255, 128), QColor(255, 255, 0), QColor(192, 192, 0),
            QColor(128, 128, 0), QColor(64, 64, 0), QColor(64, 64, 0), QColor(128, 128, 0),
            QColor(192, 192, 0), QColor(255, 255, 0), QColor(255, 255, 128), QColor(255, 255, 192),
            QColor(255, 255, 192)};
        QCOMPARE(seen, expected);
        QCOMPARE(step, 1);
    }

    void check_data()
    {
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<QString>("admissionNote"); // "-" for no history row
        QTest::addColumn<QString>("visitNote");
        QTest::addColumn<bool>("blinks");

        QTest::newRow("admission with a note") << "A1"
                                               << "FALL RISK"
                                               << "-" << true;
        // The note mixes spaces with a line break, so trimming spaces alone would still make the
        // button blink.
        QTest::newRow("blanks only are no note") << "A1"
                                                 << "   \r\n "
                                                 << "-" << false;
        QTest::newRow("no history row") << "A1"
                                        << "-"
                                        << "-" << false;
        QTest::newRow("visit reads the visit history") << "A1B"
                                                       << "-"
                                                       << "ISOLATION" << true;
        // The visit's own row exists but is empty. A check that fell back to the admission's note
        // would find the text added in check() and blink.
        QTest::newRow("visit ignores an admission row") << "A1B"
                                                        << "-"
                                                        << "" << false;
    }
    void check()
    {
        QFETCH(QString, idNum);
        QFETCH(QString, admissionNote);
        QFETCH(QString, visitNote);
        QFETCH(bool, blinks);
        // Visit rows keep "-" here because the branch further down adds the A1 row itself; a note
        // in both places would insert A1 twice.
        if (admissionNote != QLatin1String("-"))
            addHistory(QStringLiteral("A1"), admissionNote);
        if (visitNote != QLatin1String("-"))
            addHistory(QStringLiteral("A1B"), visitNote);
        // The admission A1 of the visit rows carries a note the visit must not see.
        if (idNum.endsWith(QLatin1Char('B')))
            addHistory(QStringLiteral("A1"), QStringLiteral("ADMISSION ONLY"));

        QPushButton button;
        QTimer blink;
        // The test connects nothing to this timer and reads only its active state, so the step
        // moves through the direct call alone.
        blink.setInterval(50);
        // Step 4 paints the button (128, 128, 0), which gives the palette check at the end a
        // coloured button to see restored.
        int step = 4;
        Blink_Precautions(&button, step); // a blink under way
        blink.start();
        // Nothing is scripted, since the check should be silent whether or not it finds a note.
        MessageScript ms;
        Check_Precautions(idNum, &button, &blink);
        ms.verifyDone();
        QCOMPARE(blink.isActive(), blinks);
        QCOMPARE(step, 5); // a later blink resumes where it stopped
        if (!blinks)
            QCOMPARE(button.palette().color(QPalette::Button), QPalette().color(QPalette::Button));
    }

    void failingCheckReportsOnce()
    {
        addHistory(QStringLiteral("A1"), QStringLiteral("FALL RISK"));
        QPushButton button;
        QTimer blink;
        blink.setInterval(50);
        {
            MessageScript ms;
            // A good check first starts the blink, so that the failures afterwards have a running
            // timer they could wrongly stop.
            Check_Precautions(QStringLiteral("A1"), &button, &blink);
            QVERIFY(blink.isActive());
            db().close();
            // One expectation stands for three failing checks: the first uses it up and the other
            // two must stay quiet.
            ms.expectContaining(QStringLiteral("Please notify the EDP department."), vbOK).withTitle(QStringLiteral("Warning"));
            for (int minute = 0; minute < 3; ++minute)
                Check_Precautions(QStringLiteral("A1"), &button, &blink);
            QVERIFY(blink.isActive()); // a lost connection is not "no precautions"
            ms.verifyDone();
        }
        db().connect(testdb::spec());
        {
            MessageScript ms;
            // This good check has to lie between the two failures. It ends the first run of them,
            // so the failure after it counts as new and needs a message of its own.
            Check_Precautions(QStringLiteral("A1"), &button, &blink); // recovers quietly
            db().close();
            ms.expectContaining(QStringLiteral("Please notify the EDP department."), vbOK);
            Check_Precautions(QStringLiteral("A1"), &button, &blink); // a new failure is told again
            ms.verifyDone();
        }
        // The connection is opened again for the tests that follow, which share it.
        db().connect(testdb::spec());
    }

    void emptiedNoteStopsTheChartBlinkAtOnce()
    {
        addHistory(QStringLiteral("A1"), QStringLiteral("FALL RISK"));
        frmFinal& chart = chartfixture::chartOn(QStringLiteral("A1"));
        MessageScript ms;
        // The timer handlers are called directly, so the test need not wait for a minute or a
        // blink interval to pass.
        chart.tmrPrecautions_Timer();
        QVERIFY(chart.tmrBlinkPrecautions->isActive());
        chart.tmrBlinkPrecautions_Timer();
        QCOMPARE(chart.BlinkStep, 1);

        // The handler runs while the click on the chart button is still held by the modal window.
        // Its first click is Edit, its second Save. The question, the sign-in and the success
        // message scripted below appear during that second click, hence their place after the
        // modal.
        ms.expectModal(QStringLiteral("frmPrecautions"), [this](QDialog*) {
            entry().cmdBtn1->click();
            entry().txtPrecautions->clear();
            entry().cmdBtn1->click();
            return 0;
        });
        ms.expect(kSaveQuestion, vbYes);
        signAs(ms, QStringLiteral("NURSE01"));
        ms.expect(kSaved, vbOK);
        chart.cmdPrecautions->click();
        ms.verifyDone();
        QVERIFY(!entry().isLoaded());
        // No minute check has run since the click, so the blink must have been stopped by the
        // return from the entry window itself.
        QVERIFY(!chart.tmrBlinkPrecautions->isActive());
        QCOMPARE(chart.cmdPrecautions->palette().color(QPalette::Button), QPalette().color(QPalette::Button));
    }

    // --- the entry window -------------------------------------------------------

    void loadsReadOnlyAndEditOpensIt()
    {
        addHistory(QStringLiteral("A1"), QStringLiteral("LATEX ALLERGY"));
        chartfixture::chartOn(QStringLiteral("A1"));
        entry().Load();
        QCOMPARE(entry().window()->windowTitle(), QStringLiteral("Precautions Entry"));
        QCOMPARE(entry().txtPrecautions->toPlainText(), QStringLiteral("LATEX ALLERGY"));
        QVERIFY(entry().txtPrecautions->isReadOnly());
        QCOMPARE(entry().cmdBtn1->text(), QStringLiteral("Edit"));
        // Read-only stops typing but not setPlainText(), so the window really holds a changed text
        // when it is closed.
        entry().txtPrecautions->setPlainText(QStringLiteral("CHANGED"));
        entry().cmdBtn0->click(); // Close: nothing saved
        QVERIFY(!entry().isLoaded());
        QCOMPARE(storedNote(QStringLiteral("A1")).toString(), QStringLiteral("LATEX ALLERGY"));
    }

    void save_data()
    {
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<bool>("hasRow");
        QTest::addColumn<QString>("note");

        // The apostrophes would end a quoted SQL string early if the note were pasted into a
        // statement; it has to come back unchanged.
        QTest::newRow("admission, apostrophes kept") << "A1" << true << "Patient's son: don't use O'Neil's mask; 100% NPO";
        QTest::newRow("visit") << "V7B" << true << "ISOLATION";
        QTest::newRow("emptied note") << "A1" << true << "";
        // There is no row to update here, so the save has to create one for storedNote() to find
        // the text.
        QTest::newRow("admission without a history row") << "A9" << false << "FALL RISK";
    }
    void save()
    {
        QFETCH(QString, idNum);
        QFETCH(bool, hasRow);
        QFETCH(QString, note);
        if (hasRow)
            addHistory(idNum, QStringLiteral("OLD NOTE"));
        openForEdit(idNum);
        ui::typeInto(entry().window(), QStringLiteral("txtPrecautions"), note);

        MessageScript ms;
        ms.expect(kSaveQuestion, vbYes).withTitle(QStringLiteral("Confirmation")).withButtons(vbYesNo | vbInformation);
        signAs(ms, QStringLiteral("NURSE01"));
        ms.expect(kSaved, vbOK).withTitle(QStringLiteral("Notification")).withButtons(vbInformation);
        ui::press(entry().window(), QStringLiteral("cmdBtn_1"));
        ms.verifyDone();

        QVERIFY(!entry().isLoaded());
        // The comparison is by text, so for the emptied note a stored empty string and a stored
        // null both match.
        QCOMPARE(storedNote(idNum).toString(), note);
        RecordSet log = db().open(QStringLiteral("SELECT Idnum, Remarks, UserID, StationID FROM STATION..tbStationLogs"));
        QCOMPARE(log.RecordCount(), 1);
        QCOMPARE(log.Fields(QStringLiteral("Idnum")).toString(), idNum);
        // The log line is the fixed prefix plus the whole note. For the emptied note it ends right
        // after the colon and its space.
        QCOMPARE(log.Fields(QStringLiteral("Remarks")).toString(), QStringLiteral("UPDATE PRECAUTIONS: ") + note);
        QCOMPARE(log.Fields(QStringLiteral("UserID")).toString(), QStringLiteral("NURSE01"));
        QCOMPARE(log.Fields(QStringLiteral("StationID")).toString(), QStringLiteral("OR"));
    }

    void declinedSaveStaysInEditMode_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("confirmation declined") << false;
        QTest::newRow("re-validation refused") << true;
    }
    void declinedSaveStaysInEditMode()
    {
        QFETCH(bool, confirm);
        addHistory(QStringLiteral("A1"), QStringLiteral("OLD NOTE"));
        openForEdit(QStringLiteral("A1"));
        entry().txtPrecautions->setPlainText(QStringLiteral("NEW NOTE"));

        MessageScript ms;
        ms.expect(kSaveQuestion, confirm ? vbYes : vbNo);
        // The sign-in is scripted only when the question is answered Yes, because after No the
        // validation window must not open. The empty user stands for a refused validation.
        if (confirm)
            signAs(ms, QString());
        entry().cmdBtn1->click();
        ms.verifyDone();

        QVERIFY(entry().isLoaded());
        QCOMPARE(entry().cmdBtn1->text(), QStringLiteral("Save"));
        QCOMPARE(entry().txtPrecautions->toPlainText(), QStringLiteral("NEW NOTE"));
        QCOMPARE(storedNote(QStringLiteral("A1")).toString(), QStringLiteral("OLD NOTE"));
        QCOMPARE(auditRows(), 0);
    }

    void failedAuditLeavesTheNoteUnsaved()
    {
        // The log procedure is made to fail with a known text, which comes back as the first part
        // of the message expected below.
        chartfixture::FailingProcedure audit(QStringLiteral("STATION..sp_Save_Station_Logs"), QStringLiteral("The log is full."));
        addHistory(QStringLiteral("A1"), QStringLiteral("OLD NOTE"));
        openForEdit(QStringLiteral("A1"));
        entry().txtPrecautions->setPlainText(QStringLiteral("NEW NOTE"));

        MessageScript ms;
        ms.expect(kSaveQuestion, vbYes);
        signAs(ms, QStringLiteral("NURSE01"));
        ms.expect(QStringLiteral("The log is full.\r\n\r\nPlease notify your IT department."), vbOK)
            .withTitle(QStringLiteral("Notification"));
        entry().cmdBtn1->click();
        // The real procedure is put back before the checks, because a failing check leaves the
        // function at once.
        audit.restore();
        ms.verifyDone();

        QVERIFY(entry().isLoaded());
        // Note and log entry stand or fall together: whichever is written first, a failing log
        // must leave the old text in the table.
        QCOMPARE(storedNote(QStringLiteral("A1")).toString(), QStringLiteral("OLD NOTE"));
    }
};

QTEST_MAIN(TestPrecautions)
#include "test_precautions.moc"
