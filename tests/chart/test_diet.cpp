// Diet change: the window opens on the admission's current diet, a diet
// picked from the code search's catalogue (its list, or a typed code)
// replaces name, code and remarks, the save posts the order and its audit
// line in one transaction (backquotes for apostrophes, the extra-meal mark),
// refusals and failures write nothing, and the chart shows the new diet.
#include "chart/frmFinal.h"
#include "chart/frmPostDiet.h"
#include "components/clsCodeSearch.h"
#include "platform/db/connection.h"
#include "platform/db/procedures.h"
#include "platform/ui/form.h"
#include "shared/frmTransaction_UserValidation.h"
#include "shared/globals.h"
#include "chart/chart_fixture.h"
#include "shared/test_rights_fixture.h"
#include "support/messagescript.h"
#include "support/press.h"
#include "support/codesearchpick.h"
#include "support/testdb.h"

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using chartfixture::signAs;

namespace {

const QString kSaved = QStringLiteral("Successfully updated patient's diet.");
// Holds an apostrophe on purpose. The boxes refuse one when typed, but a pick brings it in from
// the catalogue, so the save has to deal with it.
const QString kLiquidRemarks = QStringLiteral("CLEAR, NO O'RANGE JUICE");

// The table name is put into the SQL text because a bound parameter cannot stand for a table;
// callers pass fixed names only.
int rows(const QString& table)
{
    return db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
}

} // namespace

class TestDiet : public QObject {
    Q_OBJECT

    clsCodeSearch m_search;

    // Asks for the form on each call instead of keeping a reference, because cleanup() destroys
    // all forms between cases.
    frmPostDiet& diet() { return form<frmPostDiet>(); }

private slots:

    // Leaves a signed-in nurse with the right to post diets, the chart on A1 and a catalogue of
    // three diets. The fresh start has to come first, since everything after it writes to the
    // database or the globals.
    void init()
    {
        chartfixture::freshStart();
        chartfixture::signInNurse();
        rightsfixture::setRights(QStringLiteral("NURSE01"), QStringLiteral("|6|")); // posts diets
        chartfixture::chartOn(QStringLiteral("A1"), QStringLiteral("H1"));
        gCodeSearch = &m_search;
        // m_search is a member and lives through all the cases, so a mode changed by pick() would
        // carry over if it were not set again here.
        m_search.SearchMode = true; // as the program starts
        // The three diets differ in what a pick must cope with: SOFT has null remarks, LIQ has an
        // apostrophe, bound as a parameter so that it needs no escaping, and LSLF has a code that
        // does not begin like its name.
        db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoDiet (DietID, Diet, Remarks) VALUES ('SOFT', 'SOFT DIET', NULL), "
                                    "('LIQ', 'LIQUID DIET', ?), ('LSLF', 'LOW SALT, LOW FAT', 'LIMIT SALT')"),
                     {kLiquidRemarks});
        // Only A1 gets a current diet. A2 is left without a row here, which the opening and the
        // save without a code depend on.
        db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient2 (IDNum, DietID, DietRemarks) "
                                    "VALUES ('A1', 'SOFT', 'LOW SALT')"));
    }

    // The forms go before the global pointer is cleared, so no open window is left with a null
    // search.
    void cleanup()
    {
        Forms::destroyAll();
        gCodeSearch = nullptr;
    }

    void opening_data()
    {
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("remarks");
        QTest::newRow("current diet") << "A1"
                                      << "SOFT"
                                      << "LOW SALT";
        QTest::newRow("no coverage row") << "A2"
                                         << ""
                                         << "";
    }
    // Load() fills the window without showing it. For A2, which has no tbPatient2 row, code and
    // remarks must come up empty.
    void opening()
    {
        QFETCH(QString, idNum);
        QFETCH(QString, code);
        QFETCH(QString, remarks);
        chartfixture::chartOn(idNum, QStringLiteral("H1"));
        diet().Load();
        QCOMPARE(diet().window()->windowTitle(), QStringLiteral("Post New Diet"));
        QCOMPARE(diet().txtDietCode->text(), code);
        QCOMPARE(diet().txtRemarks->text(), remarks);
        // The opening remarks are kept apart from the box because a pick overwrites the box, while
        // the audit line still has to name the old text.
        QCOMPARE(diet().OldRemarks, remarks);
        QVERIFY(diet().txtOldDiet->isReadOnly());
    }

    // Without a diet code Save opens the whole catalogue instead of saving;
    // cancelled, nothing is written and the window stays.
    void saveWithoutCodeOpensTheCatalogue()
    {
        // A2 has no diet on record, so the window opens with an empty code, the condition under
        // test.
        chartfixture::chartOn(QStringLiteral("A2"), QStringLiteral("H1"));
        diet().Show();
        CodeSearchShown shown;
        MessageScript ms; // no re-validation, no message
        // An empty pick cancels the list. Since this is the only expectation, a re-validation
        // window or a message would be one the script does not know.
        expectCodePick(ms, QString(), &shown);
        ui::press(diet().window(), QStringLiteral("Command1_0"));
        ms.verifyDone();
        // The search text is empty, which is why all three diets are listed.
        QCOMPARE(shown.search, QString());
        QCOMPARE(shown.codes, (QStringList{QStringLiteral("LIQ"), QStringLiteral("LSLF"), QStringLiteral("SOFT")}));
        QVERIFY(diet().isLoaded());
        QCOMPARE(rows(QStringLiteral("STATION..tbNurseDietOrder")), 0);
    }

    // The catalogue from the look-up button or from Enter on the typed
    // text; a typed code is taken without the list. A pick fills the name,
    // the code and the catalogue's remarks over what the box held; a
    // cancelled list leaves everything as it was.
    void pick_data()
    {
        // Each row fixes how the catalogue is asked, what the list offers, what is chosen and what
        // the three boxes hold afterwards.
        QTest::addColumn<QString>("typed"); // "" for the look-up button
        QTest::addColumn<bool>("interactive"); // the mode the shared search was left in
        QTest::addColumn<QString>("listed"); // what the list showed, "-" when none opened
        QTest::addColumn<QString>("picked"); // "" to cancel
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("remarks");

        QTest::newRow("look-up button") << "" << true << "LIQ LSLF SOFT"
                                        << "LIQ"
                                        << "LIQUID DIET"
                                        << "LIQ" << kLiquidRemarks;
        // The search object is shared, and another window may have left SearchMode false. The
        // look-up button must open the list all the same.
        QTest::newRow("look-up button, search left quiet by another window")
            << "" << false << "LIQ LSLF SOFT"
            << "LSLF"
            << "LOW SALT, LOW FAT"
            << "LSLF"
            << "LIMIT SALT";
        // Null remarks in the catalogue still replace the nurse's note, leaving the box empty
        // instead of keeping text that belonged to another diet.
        QTest::newRow("catalogue without remarks") << "" << true << "LIQ LSLF SOFT"
                                                   << "SOFT"
                                                   << "SOFT DIET"
                                                   << "SOFT"
                                                   << "";
        // "liq" becomes LIQ in the box and equals a code exactly, so the diet is taken at once and
        // no list is expected.
        QTest::newRow("typed code") << "liq" << true << "-"
                                    << ""
                                    << "LIQUID DIET"
                                    << "LIQ" << kLiquidRemarks;
        // "LO" is no code, but LOW SALT, LOW FAT begins with it and LIQUID DIET does not. A single
        // match by name still opens the list for confirmation.
        QTest::newRow("typed beginning of a name") << "lo" << true << "LSLF"
                                                   << "LSLF"
                                                   << "LOW SALT, LOW FAT"
                                                   << "LSLF"
                                                   << "LIMIT SALT";
        // An empty name here means the new diet box keeps what was typed, in this case nothing;
        // the code stays SOFT from the opening and the nurse's own note survives.
        QTest::newRow("list cancelled") << "" << true << "LIQ LSLF SOFT"
                                        << ""
                                        << ""
                                        << "SOFT"
                                        << "MY OWN NOTE";
    }
    void pick()
    {
        QFETCH(QString, typed);
        QFETCH(bool, interactive);
        QFETCH(QString, listed);
        QFETCH(QString, picked);
        QFETCH(QString, name);
        QFETCH(QString, code);
        QFETCH(QString, remarks);

        m_search.SearchMode = interactive;
        diet().Show();
        // Replaces the opening remarks with a text found nowhere in the catalogue, so it is plain
        // afterwards whether a pick overwrote the box or a cancel left it alone.
        ui::typeInto(diet().window(), QStringLiteral("txtRemarks"), QStringLiteral("MY OWN NOTE"));
        CodeSearchShown shown;
        MessageScript ms;
        // The expectation is queued before the key or button, because the list is modal and has to
        // be answered while that press is still running.
        if (listed != QLatin1String("-"))
            expectCodePick(ms, picked, &shown);
        if (typed.isEmpty()) {
            ui::press(diet().window(), QStringLiteral("cmdSearchDiet"));
        } else {
            // Real key events are sent, so the box's own capitals and its handling of Enter are
            // part of what is tested.
            diet().txtNewDiet->setFocus();
            QTest::keyClicks(diet().txtNewDiet, typed);
            QTest::keyClick(diet().txtNewDiet, Qt::Key_Return);
        }
        ms.verifyDone();
        if (listed != QLatin1String("-")) {
            // The list receives the text as the box holds it, in capitals: "lo" arrives as "LO".
            QCOMPARE(shown.search, typed.toUpper());
            QCOMPARE(shown.codes.join(QLatin1Char(' ')), listed);
        }
        QCOMPARE(diet().txtNewDiet->text(), name.isEmpty() ? typed.toUpper() : name);
        QCOMPARE(diet().txtDietCode->text(), code);
        QCOMPARE(diet().txtRemarks->text(), remarks);
        QVERIFY(diet().isLoaded());
        // Picking only fills the window; the order is written by Save alone.
        QCOMPARE(rows(QStringLiteral("STATION..tbNurseDietOrder")), 0);
    }

    // Letters go into the new diet in capitals; no box takes an apostrophe.
    void keys()
    {
        diet().Show();
        // The apostrophe is dropped as it is typed and the rest is raised to capitals, giving LIQ.
        // The remarks below lose the apostrophe too but keep their case.
        QTest::keyClicks(diet().txtNewDiet, QStringLiteral("liq'"));
        QCOMPARE(diet().txtNewDiet->text(), QStringLiteral("LIQ"));
        // The box opened with LOW SALT, which would otherwise stand in the compared text.
        diet().txtRemarks->clear();
        QTest::keyClicks(diet().txtRemarks, QStringLiteral("no o'range"));
        QCOMPARE(diet().txtRemarks->text(), QStringLiteral("no orange"));
    }

    void save_data()
    {
        QTest::addColumn<bool>("pick");
        QTest::addColumn<bool>("extraMeal");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("remarks");
        QTest::addColumn<QString>("audit");

        // The apostrophe in O'RANGE must come out as a backquote both in the stored remarks and in
        // the audit line.
        QTest::newRow("picked diet, apostrophe in the catalogue remarks")
            << true << true << "LIQ"
            << "CLEAR, NO O`RANGE JUICE"
            << "OLDDIET:SOFT DIET OLDREMARKS:LOW SALT NEWDIET:LIQUID DIET NEWREMARKS:CLEAR, NO O`RANGE JUICE";
        // Nothing is picked, so the code and remarks are those of the opening. The new diet's name
        // was never filled in, which leaves NEWDIET empty in the audit line although the order
        // carries SOFT.
        QTest::newRow("current diet posted again") << false << false << "SOFT"
                                                   << "LOW SALT"
                                                   << "OLDDIET:SOFT DIET OLDREMARKS:LOW SALT NEWDIET: NEWREMARKS:LOW SALT";
    }
    void save()
    {
        QFETCH(bool, pick);
        QFETCH(bool, extraMeal);
        QFETCH(QString, code);
        QFETCH(QString, remarks);
        QFETCH(QString, audit);

        diet().Show();
        // The window is opened directly here, not from the chart, so the old diet's name that the
        // audit line quotes has to be put in by hand.
        diet().txtOldDiet->setText(QStringLiteral("SOFT DIET"));
        MessageScript ms;
        if (pick) {
            expectCodePick(ms, QStringLiteral("LIQ"));
            ui::press(diet().window(), QStringLiteral("cmdSearchDiet"));
        }
        if (extraMeal)
            ui::press(diet().window(), QStringLiteral("chkExtraMeal"));

        // Save asks for the nurse's sign-in first and reports success afterwards, so the two
        // answers are queued in that order before the button is pressed.
        signAs(ms, QStringLiteral("NURSE01"));
        ms.expect(kSaved, vbOK).withTitle(QStringLiteral("Notification")).withButtons(vbInformation);
        ui::press(diet().window(), QStringLiteral("Command1_0"));
        ms.verifyDone();
        // A successful save closes the window by itself; refused and failed ones leave it open.
        QVERIFY(!diet().isLoaded());

        RecordSet order = db().open(QStringLiteral("SELECT IdNum, HospNum, DietID, DietRemarks, UserName, ExtraMeal, TransDate "
                                                   "FROM STATION..tbNurseDietOrder"));
        QCOMPARE(order.RecordCount(), 1);
        QCOMPARE(order.Fields(QStringLiteral("IdNum")).toString(), QStringLiteral("A1"));
        QCOMPARE(order.Fields(QStringLiteral("HospNum")).toString(), QStringLiteral("H1"));
        QCOMPARE(order.Fields(QStringLiteral("DietID")).toString(), code);
        QCOMPARE(order.Fields(QStringLiteral("DietRemarks")).toString(), remarks);
        // The order carries the name of the user who was re-validated, while the audit line below
        // carries the user ID.
        QCOMPARE(order.Fields(QStringLiteral("UserName")).toString(), gValidatedUserName);
        // Without this, the comparison above would also pass if both names were empty.
        QVERIFY(!gValidatedUserName.isEmpty());
        // The mark is Y or nothing; there is no separate value for an ordinary meal.
        QCOMPARE(order.Fields(QStringLiteral("ExtraMeal")).toString(), extraMeal ? QStringLiteral("Y") : QString());
        QVERIFY(order.Fields(QStringLiteral("TransDate")).toDateTime().isValid());

        // The save writes in two places: a new order for the station, and the admission's current
        // diet, which must end up with the same code and the same changed remarks.
        RecordSet current = db().open(QStringLiteral("SELECT DietID, DietRemarks FROM PATIENT_DATA..tbPatient2 WHERE IDNum = 'A1'"));
        QCOMPARE(current.Fields(QStringLiteral("DietID")).toString(), code);
        QCOMPARE(current.Fields(QStringLiteral("DietRemarks")).toString(), remarks);

        RecordSet log = db().open(QStringLiteral("SELECT Idnum, Remarks, UserID, StationID FROM STATION..tbStationLogs"));
        QCOMPARE(log.RecordCount(), 1);
        QCOMPARE(log.Fields(QStringLiteral("Remarks")).toString(), audit);
        QCOMPARE(log.Fields(QStringLiteral("UserID")).toString(), QStringLiteral("NURSE01"));
        QCOMPARE(log.Fields(QStringLiteral("StationID")).toString(), QStringLiteral("OR"));
    }

    // One row stops the save before anything is written, the other in the middle of the
    // transaction, where what was already done has to be undone.
    void refusedOrFailedSaveWritesNothing_data()
    {
        QTest::addColumn<bool>("auditFails");
        QTest::newRow("re-validation refused") << false;
        QTest::newRow("audit line fails") << true;
    }
    void refusedOrFailedSaveWritesNothing()
    {
        QFETCH(bool, auditFails);
        // Makes the logging procedure fail with the given text when auditFails is true; otherwise
        // the object changes nothing that this test expects.
        chartfixture::FailingProcedure audit(QStringLiteral("STATION..sp_Save_Station_Logs"), QStringLiteral("The log is full."),
                                             auditFails);
        diet().Show();
        MessageScript ms;
        expectCodePick(ms, QStringLiteral("LIQ"));
        ui::press(diet().window(), QStringLiteral("cmdSearchDiet"));

        // An empty user stands for the refused re-validation, after which no message is expected.
        // In the other row the sign-in succeeds, and the error message carries the procedure's own
        // text after a fixed beginning.
        signAs(ms, auditFails ? QStringLiteral("NURSE01") : QString());
        if (auditFails)
            ms.expect(QStringLiteral("Error While Saving New Diet  The log is full."), vbOK)
                .withTitle(vbAppTitle)
                .withButtons(vbOKOnly);
        ui::press(diet().window(), QStringLiteral("Command1_0"));
        // Put back before the checks, since a failing QCOMPARE leaves the function at once.
        audit.restore();
        ms.verifyDone();

        // The window stays open with the picked diet still in it, so the nurse can try again
        // without choosing anew.
        QVERIFY(diet().isLoaded());
        QCOMPARE(diet().txtNewDiet->text(), QStringLiteral("LIQUID DIET"));
        QCOMPARE(rows(QStringLiteral("STATION..tbNurseDietOrder")), 0);
        QCOMPARE(rows(QStringLiteral("STATION..tbStationLogs")), 0);
        // The old diet still standing shows that the update of the admission is undone along with
        // the order and the log.
        QCOMPARE(db().scalar(QStringLiteral("SELECT DietID FROM PATIENT_DATA..tbPatient2 WHERE IDNum = 'A1'")).toString(),
                 QStringLiteral("SOFT"));
    }

    // The chart shows the admission's diet as the database holds it once
    // the window has closed, saved or not (here another workstation posted
    // one meanwhile).
    void changeDietFromTheChart_data()
    {
        // The three rows cover no window at all, a save in the window, and a close without saving.
        QTest::addColumn<QString>("rights");
        QTest::addColumn<QString>("done"); // "" when refused, else "save" or "close"
        QTest::addColumn<QString>("shown"); // the chart's diet afterwards
        QTest::newRow("no right") << "|10|"
                                  << ""
                                  << "SOFT DIET";
        QTest::newRow("saved") << "|6|"
                               << "save"
                               << "LIQUID DIET";
        QTest::newRow("closed, posted elsewhere meanwhile") << "|6|"
                                                            << "close"
                                                            << "LOW SALT, LOW FAT";
    }
    void changeDietFromTheChart()
    {
        QFETCH(QString, rights);
        QFETCH(QString, done);
        QFETCH(QString, shown);
        rightsfixture::setRights(QStringLiteral("NURSE01"), rights);
        frmFinal& chart = chartfixture::chartOn(QStringLiteral("A1"), QStringLiteral("H1"));
        // The chart's diet box is what the window must show as the old diet, so it is given a
        // known text before Change_Diet runs.
        chart.txtAdiet->setText(QStringLiteral("SOFT DIET"));

        QString oldDiet;
        MessageScript ms;
        if (done.isEmpty()) {
            ms.expect(QStringLiteral("Sorry, you don't have access right to Post New Diet."), vbOK)
                .withTitle(QStringLiteral("Notification"))
                .withButtons(vbInformation);
        } else {
            // Change_Diet blocks while its window is open, so the rest of the work is done in this
            // callback. It adds further expectations to the same script as it goes, which is why
            // ms is captured by reference.
            ms.expectModal(QStringLiteral("frmPostDiet"), [this, &oldDiet, &ms, done](QDialog* dlg) {
                oldDiet = diet().txtOldDiet->text();
                if (done == QLatin1String("close")) {
                    // Changes the diet in the database behind the window's back. The window is
                    // then closed unsaved, so LOW SALT, LOW FAT can reach the chart only by
                    // reading the database again.
                    db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET DietID = 'LSLF' WHERE IDNum = 'A1'"));
                    ui::press(dlg, QStringLiteral("Command1_1"));
                    return 0;
                }
                expectCodePick(ms, QStringLiteral("LIQ"));
                ui::press(dlg, QStringLiteral("cmdSearchDiet"));
                signAs(ms, QStringLiteral("NURSE01"));
                ms.expect(kSaved, vbOK);
                ui::press(dlg, QStringLiteral("Command1_0"));
                return 0;
            });
        }
        Change_Diet();
        ms.verifyDone();
        // When the right is refused no window opens and oldDiet is never set, so there is nothing
        // to compare.
        if (!done.isEmpty())
            QCOMPARE(oldDiet, QStringLiteral("SOFT DIET"));
        QVERIFY(!diet().isLoaded());
        QCOMPARE(chart.txtAdiet->text(), shown);
    }
};

QTEST_MAIN(TestDiet)
#include "test_diet.moc"
