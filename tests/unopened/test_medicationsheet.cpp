// The discharge sheet with the medication grid: medicines typed through the
// cell editor (and picked from the inventory), saved with the instructions,
// follow-up and diet in one transaction, printed and loaded back; the
// grid's keys and completeness rule in both client layouts; the refusals;
// a failed save; an out-patient visit's header; the plan's draft.
#include "orders/orders_fixture.h"

#include "unopened/dischargemedications.h"
#include "unopened/frmDCRInstructionMedicationSheetNew.h"
#include "discharge/modDischarge.h"
#include "platform/db/clock.h"
#include "platform/ui/celleditor.h"
#include "platform/ui/flexgrid.h"
#include "platform/vb/vb.h"
#include "shared/clsSettings.h"
#include "shared/frmReportViewer.h"
#include "shared/modReports.h"
#include "support/press.h"
#include "support/testowner.h"

#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QtTest>

using namespace ordersfixture;

namespace {

// The clock stands still at this moment in each test, so the follow-up picker and the stored
// follow-up can be compared for equality instead of within a tolerance.
const QDateTime kNow(QDate(2024, 3, 5), QTime(14, 0));

// Look-up rows the tests name by value. Of the two items added, one begins with "PARA", so the
// find button can fill the cell without a choice; "THRICE" must stay out of the dosage codes,
// because two tests use it as an unknown one.
void catalogue()
{
    Connection& c = db();
    c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoRevenueCode (RevenueID, Description, LocationID, StockCardRevenueID) VALUES "
                             "('PH', 'PHARMACY', 'PH1', 'PH')"));
    // The grid shows ItemName and Description joined by a space: item 1003 becomes "PARACETAMOL
    // 500 MG TAB". Changing either text here breaks the expectations on the grid, the stored row
    // and the report.
    c.execute(QStringLiteral("INSERT INTO INVENTORY..tbInvMaster (ItemID, ItemName, Description, SellingPriceIn, SellingPriceOut,"
                             " Status, ItemKind) VALUES ('1001', 'CEFAZOLIN', '1 G VIAL', 350, 385, 0, '20'),"
                             " ('1003', 'PARACETAMOL', '500 MG TAB', 12.5, 15, 0, '20')"));
    c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoDosage (DosageID, Dosage, Frequency) VALUES ('TID', 'THREE TIMES A DAY', '3'),"
                             " ('PRN', 'AS NEEDED', '1')"));
}

// Writing the row is not enough, as gSettings works from parameters it has already loaded; hence
// the reload. Call this before the sheet is opened, since the choice of buttons is checked right
// after loading.
void setSwitch(const QString& key)
{
    fixture::setup(key, QStringLiteral("1"));
    gSettings->LoadParameters();
}

// Stored medicine rows of an admission: drug, dose, frequency, duration,
// A, P, N and remarks joined by "/", in their order.
QStringList storedRows(const QString& idNum = QStringLiteral("A1"))
{
    QStringList rows;
    // LineID keeps the rows in the order they were written, which the comparisons rely on. UserID
    // is selected too but stays out of the joined text.
    RecordSet rs = db().open(QStringLiteral("SELECT Drug, Dose, Frequency, Duration, TimeA, TimeB, TimeC, Remarks, UserID"
                                            " FROM STATION..tbNurseDischargeMedications WHERE IDNum = ? ORDER BY LineID"),
                             {idNum});
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList values;
        // Eight values give seven slashes however many are empty, and a null reads as empty text.
        // A row with just a drug is therefore "OMEPRAZOLE 20 MG///////".
        for (int f = 0; f < 8; ++f)
            values << rs.Fields(f).toString();
        rows << values.join(QLatin1Char('/'));
    }
    return rows;
}

// Puts a medicine in the table as if saved earlier; call it before opening the sheet. The values
// follow the order of storedRows, and a short list is allowed because value() gives an empty
// string past the end: {"VITAMIN C", "1 TAB"} leaves the frequency and all after it without text.
void storeRow(const QStringList& v, const QString& idNum = QStringLiteral("A1"))
{
    db().execute(QStringLiteral("INSERT INTO STATION..tbNurseDischargeMedications (Drug, Dose, Frequency, Duration, TimeA, TimeB,"
                                " TimeC, Remarks, IDNum) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {v.value(0), v.value(1), v.value(2), v.value(3), v.value(4), v.value(5), v.value(6), v.value(7), idNum});
}

// Reads one column of admission A1's sheet. A null comes back as "(null)", so a test can tell a
// column that was not written from one stored as empty text. The column name goes into the SQL as
// it is, since a name cannot be bound, so pass literals.
QString sheetField(const QString& field)
{
    const QVariant v = db().scalar(QStringLiteral("SELECT %1 FROM STATION..tbNurseDischargeInstructions WHERE IdNum = 'A1'").arg(field));
    return v.isNull() ? QStringLiteral("(null)") : v.toString();
}

// Each text typed into the cell editor, then Enter.
void enterCells(QLineEdit* editor, const QStringList& texts)
{
    // The texts must follow the order in which Enter walks the columns, starting where the editor
    // stands. One line edit serves all cells, so the same pointer stays good as the editor moves.
    for (const QString& t : texts) {
        // An empty text presses Enter alone, which leaves the cell with what it already holds; it
        // does not clear it.
        if (!t.isEmpty())
            QTest::keyClicks(editor, t);
        QTest::keyClick(editor, Qt::Key_Return);
    }
}

// A grid row's cells from column `from` to `to`, joined by "/".
QString gridRow(FlexGrid* g, int row, int from = 0, int to = 7)
{
    // The default range is the line number in column 0 up to N in column 7. The remarks column, 8,
    // is outside it.
    QStringList cells;
    for (int c = from; c <= to; ++c)
        cells << g->TextMatrix(row, c);
    return cells.join(QLatin1Char('/'));
}

} // namespace

// Each test drives the real window with key presses and clicks, then reads the grid and the
// tables. Sign-ins, messages and dialogs come up while a button is being pressed, so their answers
// are queued in a MessageScript, in the order they will appear, before the press; verifyDone
// afterwards shows that all of them were used.
class TestMedicationSheet : public QObject {
    Q_OBJECT

    ChartSession m_session;

    // Chooses the chart's patient first, because the sheet takes its admission or visit from there
    // when it loads. It can be called again after a save has closed the window, and then loads
    // what was stored.
    frmDCRInstructionMedicationSheetNew& openSheet(const QString& idNum = QStringLiteral("A1"))
    {
        m_session.open(idNum);
        // The tests that use this helper go round the normal opener, so the flag is set by hand
        // before the load.
        gDischargeInstructionsDue = true;
        auto& f = form<frmDCRInstructionMedicationSheetNew>();
        f.Load();
        f.window()->show();
        return f;
    }

    // The user clicks the "DISCHARGE MEDICATIONS" tab; the editor comes up
    // on the first drug.
    QLineEdit* openMedications(frmDCRInstructionMedicationSheetNew& f)
    {
        // A real click on the tab at index 1 is used so that the window's own reaction to the tab
        // change places the editor. The line edit returned is the one the tests keep typing into
        // from cell to cell.
        QTabBar* bar = f.SSTab2->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
        return f.medications()->editor()->lineEdit();
    }

private slots:
    // The clock is set after the session's own set-up so that kNow is the time that holds, and the
    // catalogue goes in last, on the database the set-up has prepared.
    void init()
    {
        m_session.setUp();
        Clock::set(kNow);
        catalogue();
    }
    // Qt Test runs this after each test function, failed ones included, so no window or fixed
    // clock reaches the next test. Report viewers a print may have left open are closed before the
    // session goes; the clock is released last.
    void cleanup()
    {
        frmReportViewer::closeAll();
        m_session.tearDown();
        Clock::reset();
    }

    // The main road: two medicines typed (one picked from the inventory),
    // the follow-up doctor found, the diet written; "Save && Print" stores
    // the sheet and its medicines and prints them; opened again, all of it
    // is back.
    void saveAndPrintWithMedicines()
    {
        // With this switch on, the sheet offers lblExit_1, which saves and prints, in place of
        // lblExit_2. The tests that leave the switch off press lblExit_2.
        setSwitch(QStringLiteral("AllowPrintHCPDraftER"));
        auto& f = openSheet();
        QCOMPARE(f.txtIDnum->text(), QStringLiteral("A1"));
        QCOMPARE(f.txtFinalDiagnosis->toPlainText(), QStringLiteral("APPENDICITIS"));
        QVERIFY(!f.lblExit(1)->isHidden());
        QVERIFY(f.lblExit(2)->isHidden());
        QCOMPARE(f.dtpFollowUp->dateTime(), kNow);
        FlexGrid* g = f.grdDrugs;
        // The heading row and one empty row to type in.
        QCOMPARE(g->Rows(), 2);
        QCOMPARE(g->Cols(), 8);
        QCOMPARE(g->TextMatrix(0, 1).trimmed(), QStringLiteral("Drugs"));

        // The apostrophes here and in the diet are deliberate: in SQL put together from text they
        // would end the literal, so they must come back from the table and the report exactly as
        // typed.
        QTest::keyClicks(f.txtDCRInstructions, QStringLiteral("Keep the wound dry; don't lift."));
        QLineEdit* editor = openMedications(f);
        QVERIFY(editor->isVisible());
        QCOMPARE(g->Row(), 1);
        QCOMPARE(g->Col(), 1);
        QVERIFY(f.cmdFind->isVisible());
        // Seven texts for columns 1 to 7. "tid" becomes the catalogue's "TID", P and N are passed
        // over with Enter, and the time in A is enough to make the row complete.
        enterCells(editor, {QStringLiteral("Amoxicillin 500 mg"), QStringLiteral("1 cap"), QStringLiteral("tid"), QStringLiteral("7 days"), QStringLiteral("8AM"), QString(), QString()});
        QCOMPARE(gridRow(g, 1), QStringLiteral("1/Amoxicillin 500 mg/1 cap/TID/7 days/8AM//"));
        QCOMPARE(g->Rows(), 3); // the complete row made room for the next
        QCOMPARE(g->TextMatrix(2, 0), QStringLiteral("2"));
        QCOMPARE(g->Row(), 2);
        QCOMPARE(g->Col(), 1);

        // "..." finds the only medicine that begins with what is typed.
        QTest::keyClicks(editor, QStringLiteral("PARA"));
        QTest::mouseClick(f.cmdFind, Qt::LeftButton);
        QCOMPARE(g->TextMatrix(2, 1), QStringLiteral("PARACETAMOL 500 MG TAB"));
        // After the pick the editor moves on to the dose by itself, without Enter, and the find
        // button goes away with the drug column.
        QCOMPARE(g->Col(), 2);
        QVERIFY(f.medications()->editor()->isEditing());
        QVERIFY(!f.cmdFind->isVisible());
        // Six texts this time, because the pick has already filled column 1. The time goes into N,
        // which completes a row just as A did in the first one.
        enterCells(editor, {QStringLiteral("1 tab"), QStringLiteral("PRN"), QStringLiteral("3 days"), QString(), QString(), QStringLiteral("9PM")});
        QCOMPARE(g->Rows(), 4);

        ui::typeInto(f.window(), QStringLiteral("txtDiet"), QStringLiteral("Soft diet, no mango's"));
        MessageScript ms;
        // The handler runs while the search dialog is open, in the middle of the press on
        // cmdSearchDoctor below.
        ms.expectModal(QStringLiteral("frmCodeSearch"), [](QDialog* dlg) {
            [&] {
                auto* list = dlg->findChild<FlexGrid*>(QStringLiteral("grdList"));
                // Row 0 is the heading, so row 1 is the first doctor found.
                list->setRow(1);
                QTest::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("cmdSelect")), Qt::LeftButton);
            }();
            return 0;
        });
        ui::press(f.window(), QStringLiteral("cmdSearchDoctor"));
        QCOMPARE(f.txtCheckUp->text(), QStringLiteral("VILLA, RAMON"));

        chartfixture::signAs(ms, QStringLiteral("NURSE01"));
        ms.expect(QStringLiteral("Discharge Instructions and Medications successfully saved."), vbOK)
            .withTitle(QStringLiteral("Notification"));
        ui::press(f.window(), QStringLiteral("lblExit_1"));
        ms.verifyDone();
        // A successful save closes the window; the refused and failed saves further down must
        // leave it loaded.
        QVERIFY(!f.isLoaded());

        // The grid has four rows by now: heading, two medicines and the empty row waiting for a
        // third. The empty one is not stored. In the second text the slashes after "3 days" stand
        // for the empty A and P, and the last one for the empty remark.
        QCOMPARE(storedRows(), (QStringList{QStringLiteral("Amoxicillin 500 mg/1 cap/TID/7 days/8AM///"), QStringLiteral("PARACETAMOL 500 MG TAB/1 tab/PRN/3 days///9PM/")}));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseDischargeMedications WHERE UserID = 'NURSE01'")), 2);
        QCOMPARE(sheetField(QStringLiteral("Instructions")), QStringLiteral("Keep the wound dry; don't lift."));
        QCOMPARE(sheetField(QStringLiteral("Diet")), QStringLiteral("Soft diet, no mango's"));
        QCOMPARE(sheetField(QStringLiteral("CheckUpTo")), QStringLiteral("VILLA, RAMON"));
        QCOMPARE(sheetField(QStringLiteral("EncodedBy")), QStringLiteral("NURSE01"));

        QVERIFY(gReport);
        const QString printed = gReport->toText();
        QVERIFY2(printed.contains(QStringLiteral("Patient: SANTOS, ANA CRUZ | Hospital No.: H1 | Adm. No.: A1")), qPrintable(printed));
        QVERIFY2(printed.contains(QStringLiteral("Keep the wound dry; don't lift.")), qPrintable(printed));
        QVERIFY2(printed.contains(QStringLiteral("Amoxicillin 500 mg | 1 cap | TID | 7 days | 8AM")), qPrintable(printed));
        // Empty A and P cells leave no gap in the printed text: the duration is followed directly
        // by the time from N.
        QVERIFY2(printed.contains(QStringLiteral("PARACETAMOL 500 MG TAB | 1 tab | PRN | 3 days | 9PM")), qPrintable(printed));
        QVERIFY2(printed.contains(QStringLiteral("Follow-up/Check-up With: VILLA, RAMON")), qPrintable(printed));
        QVERIFY2(printed.contains(QStringLiteral("Diet: Soft diet, no mango's")), qPrintable(printed));

        // Opened again: the sheet, the follow-up and the medicines are back.
        auto& again = openSheet();
        // A number above zero means the sheet was loaded from a stored record, so the next save
        // updates that record instead of adding one.
        QVERIFY(again.LoadedTransNum() > 0);
        QCOMPARE(again.txtDiet->text(), QStringLiteral("Soft diet, no mango's"));
        QCOMPARE(again.txtDoc->text(), QStringLiteral("VILLA, RAMON"));
        QCOMPARE(again.dtpFollowUp->dateTime(), kNow);
        FlexGrid* loaded = again.grdDrugs;
        // Loading adds no empty row at the end: heading plus two medicines make 3, where typing
        // the same two left 4.
        QCOMPARE(loaded->Rows(), 3);
        QCOMPARE(loaded->TextMatrix(0, 1), QStringLiteral("Drugs"));
        QCOMPARE(gridRow(loaded, 2, 1, 7), QStringLiteral("PARACETAMOL 500 MG TAB/1 tab/PRN/3 days///9PM"));
        // In this layout the remarks column is hidden by zero width.
        QCOMPARE(loaded->ColWidth(DischargeMedicationGrid::colRemarks), 0);

        // Saved again untouched: nothing changed, the same record.
        MessageScript second;
        chartfixture::signAs(second, QStringLiteral("NURSE01"));
        second.expectContaining(QStringLiteral("successfully saved"), vbOK);
        ui::press(again.window(), QStringLiteral("lblExit_1"));
        second.verifyDone();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseDischargeInstructions")), 1);
        // Still two rows, not four: a save replaces the admission's medicines and does not add to
        // them.
        QCOMPARE(storedRows().size(), 2);
    }

    // A follow-up that is no date (written on the other sheet) leaves the
    // picker on the server's date and time, which the next save stores.
    void followUpThatIsNoDate()
    {
        // CheckUpInOn holds text, so "1 WEEK" is a legal value there even though the picker cannot
        // show it. Diet is left null for the last check below.
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseDischargeInstructions (IdNum, Instructions, CheckUpTo, CheckUpInOn)"
                                    " VALUES ('A1', 'REST', 'DR. VILLA', '1 WEEK')"));
        auto& f = openSheet();
        QCOMPARE(f.dtpFollowUp->dateTime(), kNow);
        QVERIFY(f.txtDiet->text().isEmpty());
        QCOMPARE(f.txtCheckUp->text(), QStringLiteral("DR. VILLA"));
        MessageScript ms;
        chartfixture::signAs(ms, QStringLiteral("NURSE01"));
        ms.expectContaining(QStringLiteral("successfully saved"), vbOK);
        ui::press(f.window(), QStringLiteral("lblExit_2"));
        ms.verifyDone();
        // The column is text, so it is turned back into a date and time before comparing; the test
        // then does not depend on the format written.
        QCOMPARE(vb::CDate(sheetField(QStringLiteral("CheckUpInOn"))), kNow);
        QCOMPARE(sheetField(QStringLiteral("UpdatedBy")), QStringLiteral("NURSE01"));
        // Empty, not "(null)": the save wrote the empty diet box over the null.
        QCOMPARE(sheetField(QStringLiteral("Diet")), QString());
    }

    // Refusals: nothing is stored, the window stays with its rows.
    void sheetRefused_data()
    {
        QTest::addColumn<QString>("instructions");
        QTest::addColumn<bool>("signIn"); // a refused sign-in, then "No"
        QTest::addColumn<QString>("message");
        // Three blanks count as no instructions. This check comes before the sign-in, which is why
        // no sign-in is queued for this row.
        QTest::newRow("no instructions") << "   " << false << "Please enter discharge instructions.";
        QTest::newRow("sign-in refused, not retried")
            << "REST" << true
            << "Selected transaction(s) will not be saved. \r\nAre you sure you want to save Discharge Instructions and Medications?";
    }
    void sheetRefused()
    {
        QFETCH(QString, instructions);
        QFETCH(bool, signIn);
        QFETCH(QString, message);
        auto& f = openSheet();
        f.txtDCRInstructions->setPlainText(instructions);
        QLineEdit* editor = openMedications(f);
        // A drug alone, an unfinished row, is enough to show that the grid survives the refusal.
        enterCells(editor, {QStringLiteral("CEFALEXIN")});
        MessageScript ms;
        // An empty user stands for a refused sign-in. It has to be queued ahead of the question,
        // since the question follows from the refusal.
        if (signIn)
            chartfixture::signAs(ms, QString());
        ms.expect(message, signIn ? vbNo : vbOK);
        ui::press(f.window(), QStringLiteral("lblExit_2"));
        ms.verifyDone();
        QVERIFY(f.isLoaded());
        QCOMPARE(f.grdDrugs->TextMatrix(1, 1), QStringLiteral("CEFALEXIN"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseDischargeInstructions")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseDischargeMedications")), 0);
    }

    // The medicines cannot be written: the sheet's own update is undone
    // too, no success message, the window keeps every entry.
    void failedSaveLeavesNothing()
    {
        // A sheet already exists, so the save is an update of this row, and its old text and null
        // UpdatedBy show afterwards whether that update was undone.
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseDischargeInstructions (IdNum, Instructions, CheckUpTo) VALUES"
                                    " ('A1', 'OLD TEXT', 'DR. OLD')"));
        auto& f = openSheet();
        f.txtDCRInstructions->setPlainText(QStringLiteral("NEW TEXT"));
        QLineEdit* editor = openMedications(f);
        enterCells(editor, {QStringLiteral("CEFALEXIN"), QStringLiteral("500 MG")});
        // Dropped only now, after the sheet has loaded, so that the save is what fails and not the
        // opening.
        testdb::dropTable(QStringLiteral("STATION..tbNurseDischargeMedications"));
        MessageScript ms;
        chartfixture::signAs(ms, QStringLiteral("NURSE01"));
        ms.expectContaining(QStringLiteral("Please notify your IT department."), vbOK).withTitle(QStringLiteral("Notification"));
        ui::press(f.window(), QStringLiteral("lblExit_2"));
        ms.verifyDone();
        // Restored before the checks, because a failing check leaves the function at once and
        // would skip it.
        testdb::restoreSchema();
        QVERIFY(f.isLoaded());
        QCOMPARE(sheetField(QStringLiteral("Instructions")), QStringLiteral("OLD TEXT"));
        // Not just the old text but also the untouched UpdatedBy: the update was rolled back as a
        // whole.
        QCOMPARE(sheetField(QStringLiteral("UpdatedBy")), QStringLiteral("(null)"));
        QCOMPARE(f.txtDCRInstructions->toPlainText(), QStringLiteral("NEW TEXT"));
        QCOMPARE(gridRow(f.grdDrugs, 1, 1, 2), QStringLiteral("CEFALEXIN/500 MG"));
        // gReport may be null or may still hold an earlier report, so the test looks for this
        // save's own text instead of asking for no report at all.
        QVERIFY(!gReport || !gReport->toText().contains(QStringLiteral("NEW TEXT")));
    }

    // Enter in the last column: a complete row adds the next one and the
    // editor goes to its drug; an incomplete one only goes back to the drug.
    void enterInLastColumn_data()
    {
        QTest::addColumn<QString>("timeA");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("row"); // where the editor goes
        // Heading, finished row and new row make 3, with the editor on row 2. Without a time the
        // grid keeps its 2 rows and the editor returns to row 1.
        QTest::newRow("complete") << "8AM" << 3 << 2;
        QTest::newRow("no A, P or N") << "" << 2 << 1;
    }
    void enterInLastColumn()
    {
        QFETCH(QString, timeA);
        QFETCH(int, rows);
        QFETCH(int, row);
        auto& f = openSheet();
        QLineEdit* editor = openMedications(f);
        enterCells(editor, {QStringLiteral("CEFALEXIN"), QStringLiteral("500 MG"), QStringLiteral("TID"), QStringLiteral("7 DAYS"), timeA, QString(), QString()});
        FlexGrid* g = f.grdDrugs;
        QCOMPARE(g->Rows(), rows);
        QCOMPARE(g->Row(), row);
        QCOMPARE(g->Col(), 1);
        QVERIFY(f.medications()->editor()->isEditing());
        // Line numbers come with the step that adds a row, so a first row that was never completed
        // still has an empty column 0.
        QCOMPARE(g->TextMatrix(1, 0), rows > 2 ? QStringLiteral("1") : QString());
    }

    // A frequency that is no dosage code: the message, the cell keeps its
    // value, the editor stays on it with what was typed.
    void unknownDosageCode()
    {
        auto& f = openSheet();
        QLineEdit* editor = openMedications(f);
        enterCells(editor, {QStringLiteral("CEFALEXIN"), QStringLiteral("500 MG")});
        MessageScript ms;
        // Enter on an unknown code opens the code search first. The handler closes it without
        // choosing, and the message follows only then.
        ms.expectModal(QStringLiteral("frmCodeSearch"), [](QDialog*) { return 0; });
        ms.expect(QStringLiteral("Dosage code does not exist."), vbOK).withTitle(QStringLiteral("Notification"));
        enterCells(editor, {QStringLiteral("THRICE")});
        ms.verifyDone();
        // The refused text lives in the editor alone; the grid still holds the empty frequency it
        // had before.
        QCOMPARE(f.grdDrugs->TextMatrix(1, 3), QString());
        QCOMPARE(f.grdDrugs->Col(), 3);
        QCOMPARE(editor->text(), QStringLiteral("THRICE"));
        QVERIFY(f.medications()->editor()->isEditing());
    }

    // Tab writes the cell too, but a frequency must still be a dosage code.
    void tabInFrequency_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<int>("col"); // where the editor is afterwards
        QTest::newRow("a dosage code") << "prn"
                                       << "PRN" << 4;
        QTest::newRow("not a dosage code") << "THRICE"
                                           << "" << 3;
    }
    void tabInFrequency()
    {
        QFETCH(QString, typed);
        QFETCH(QString, cell);
        QFETCH(int, col);
        auto& f = openSheet();
        openMedications(f);
        // Place_CellEditor takes the column first and the row second, the reverse of
        // TextMatrix(row, column). This is frequency, column 3, in row 1.
        f.medications()->Place_CellEditor(3, 1);
        QLineEdit* editor = f.medications()->editor()->lineEdit();
        MessageScript ms;
        // Unlike Enter in unknownDosageCode, Tab opens no code search: the message is the one
        // thing expected. An empty expected cell marks the refused case.
        if (cell.isEmpty())
            ms.expect(QStringLiteral("Dosage code does not exist."), vbOK);
        QTest::keyClicks(editor, typed);
        QTest::keyClick(editor, Qt::Key_Tab);
        ms.verifyDone();
        QCOMPARE(f.grdDrugs->TextMatrix(1, 3), cell);
        QCOMPARE(f.grdDrugs->Col(), col);
    }

    // Up and Down move only to a row that has what the column needs, and
    // drop what was typed.
    void upAndDown_data()
    {
        QTest::addColumn<int>("fromRow");
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("toRow");
        // Row 2 has a drug but no frequency; row 1 and 3 are complete.
        QTest::newRow("down to a row without frequency, in the dose") << 1 << 2 << int(Qt::Key_Down) << 2;
        // The duration needs a frequency in the target row. Row 2 has none, so Down does nothing,
        // while in the dose column the same move succeeds.
        QTest::newRow("down to a row without frequency, in the duration") << 1 << 4 << int(Qt::Key_Down) << 1;
        // The frequency column itself can be entered on row 2, which is how a missing frequency
        // gets filled in.
        QTest::newRow("up to a row without frequency, in the frequency") << 3 << 3 << int(Qt::Key_Up) << 2;
        QTest::newRow("up to a row without frequency, in the A column") << 3 << 5 << int(Qt::Key_Up) << 3;
        // Above row 1 there is just the heading, which cannot be edited.
        QTest::newRow("up from the first row") << 1 << 1 << int(Qt::Key_Up) << 1;
        QTest::newRow("down from the last row") << 3 << 2 << int(Qt::Key_Down) << 3;
    }
    void upAndDown()
    {
        QFETCH(int, fromRow);
        QFETCH(int, col);
        QFETCH(int, key);
        QFETCH(int, toRow);
        // Stored before the sheet opens, so the three rows arrive by loading and keep this order
        // as grid rows 1 to 3.
        storeRow({QStringLiteral("CEFALEXIN"), QStringLiteral("500 MG"), QStringLiteral("TID"), QStringLiteral("7 DAYS"),
                  QStringLiteral("8AM")});
        storeRow({QStringLiteral("VITAMIN C"), QStringLiteral("1 TAB")});
        storeRow({QStringLiteral("PARACETAMOL"), QStringLiteral("1 TAB"), QStringLiteral("PRN"), QStringLiteral("3 DAYS"),
                  QStringLiteral("9AM")});
        auto& f = openSheet();
        FlexGrid* g = f.grdDrugs;
        QCOMPARE(g->Rows(), 4);
        openMedications(f);
        f.medications()->Place_CellEditor(col, fromRow);
        // Read before anything is typed, to prove later that the arrow key did not write the cell.
        const QString before = g->TextMatrix(fromRow, col);
        QLineEdit* editor = f.medications()->editor()->lineEdit();
        // "TYPED" is no dosage code, yet no message is queued for the case in the frequency
        // column: leaving with an arrow discards the text without looking it up.
        QTest::keyClicks(editor, QStringLiteral("TYPED"));
        QTest::keyClick(editor, Qt::Key(key));
        QCOMPARE(g->Row(), toRow);
        QCOMPARE(g->Col(), col);
        // When the move is refused, only the position is checked. After a real move the old cell
        // must be unchanged and the editor must show the new cell's text.
        if (toRow != fromRow) {
            QCOMPARE(g->TextMatrix(fromRow, col), before);
            QCOMPARE(editor->text(), g->TextMatrix(toRow, col));
        }
    }

    // The client YAV sees drug, frequency and remarks: Enter walks them,
    // drug and frequency make a row complete, the remark is stored.
    void remarksLayout()
    {
        // The client is set in the table and in the global, both before the sheet is opened,
        // because the grid's columns are laid out by client as it loads.
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET clientname = 'YAV'"));
        gHospitalCode = QStringLiteral("YAV");
        auto& f = openSheet();
        FlexGrid* g = f.grdDrugs;
        // One column more than the usual eight: remarks is column 8. The unused columns stay in
        // the grid at zero width, so drug and frequency keep the numbers 1 and 3 and Enter steps
        // from 1 to 3 to 8.
        QCOMPARE(g->Cols(), 9);
        for (int c : {2, 4, 5, 6, 7})
            QCOMPARE(g->ColWidth(c), 0);
        QVERIFY(g->ColWidth(8) > 0);
        f.txtDCRInstructions->setPlainText(QStringLiteral("REST"));
        QLineEdit* editor = openMedications(f);
        QTest::keyClicks(editor, QStringLiteral("CEFALEXIN"));
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(g->Col(), 3);
        QTest::keyClicks(editor, QStringLiteral("TID"));
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(g->Col(), 8);
        // The remark has no length limit.
        const QString remark = QStringLiteral("AFTER MEALS; ") + QString(250, QLatin1Char('X'));
        // 263 characters, more than the 200 the drug column accepts. The same editor serves both
        // columns, so a limit left over from an earlier cell would cut the text here.
        QTest::keyClicks(editor, remark);
        QCOMPARE(editor->text(), remark);
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(g->Rows(), 3);
        QCOMPARE(g->Row(), 2);
        QCOMPARE(g->Col(), 1);

        MessageScript ms;
        chartfixture::signAs(ms, QStringLiteral("NURSE01"));
        ms.expectContaining(QStringLiteral("successfully saved"), vbOK);
        ui::press(f.window(), QStringLiteral("lblExit_2"));
        ms.verifyDone();
        // The hidden dose, duration, A, P and N are stored empty, hence the five slashes between
        // TID and the remark.
        QCOMPARE(storedRows(), QStringList{QStringLiteral("CEFALEXIN//TID/////") + remark});
    }

    // The editor takes at most what each column stores.
    void editorLimits_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("limit");
        QTest::newRow("drugs") << 1 << 200;
        QTest::newRow("dose") << 2 << 20;
        QTest::newRow("duration") << 4 << 50;
        QTest::newRow("N") << 7 << 20;
    }
    void editorLimits()
    {
        QFETCH(int, col);
        QFETCH(int, limit);
        auto& f = openSheet();
        openMedications(f);
        f.medications()->Place_CellEditor(col, 1);
        QLineEdit* editor = f.medications()->editor()->lineEdit();
        // Five characters too many are typed: in the dose column 25 go in and 20 must remain.
        // Enter is not pressed, so the limit is tested in the editor itself, before anything
        // reaches the grid.
        QTest::keyClicks(editor, QString(limit + 5, QLatin1Char('M')));
        QCOMPARE(editor->text().size(), limit);
    }

    // Only rows with a drug are stored; a grid without one clears the
    // admission's stored medicines.
    void rowsWithoutDrugAreDropped()
    {
        storeRow({QStringLiteral("OLD DRUG"), QStringLiteral("1 TAB"), QStringLiteral("TID"), QStringLiteral("3 DAYS"),
                  QStringLiteral("8AM")});
        auto& f = openSheet();
        f.txtDCRInstructions->setPlainText(QStringLiteral("REST"));
        QLineEdit* editor = openMedications(f);
        QCOMPARE(editor->text(), QStringLiteral("OLD DRUG"));
        // The drug has to be selected and deleted; Enter alone would keep "OLD DRUG". The dose,
        // frequency, duration and time stay in the row, which shows that the missing drug by
        // itself keeps a row from being stored.
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Delete);
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(f.grdDrugs->TextMatrix(1, 1), QString());
        MessageScript ms;
        chartfixture::signAs(ms, QStringLiteral("NURSE01"));
        ms.expectContaining(QStringLiteral("successfully saved"), vbOK);
        ui::press(f.window(), QStringLiteral("lblExit_2"));
        ms.verifyDone();
        QVERIFY(storedRows().isEmpty());
        QCOMPARE(sheetField(QStringLiteral("Instructions")), QStringLiteral("REST"));
    }

    // An out-patient visit: the header comes from the visit, the sheet and
    // its medicines are stored under the visit number.
    void outPatientVisit()
    {
        // The out-patient diagnosis is taken from the visit's history row, so the test supplies
        // one for the header to show.
        db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbOutpatientHistory (IDNum, Diagnosis1) VALUES ('V1B', 'ACUTE GASTRITIS')"));
        auto& f = openSheet(QStringLiteral("V1B"));
        QCOMPARE(f.txtIDnum->text(), QStringLiteral("V1B"));
        QCOMPARE(f.txtName->text(), QStringLiteral("SANTOS, ANA CRUZ"));
        QCOMPARE(f.txtFinalDiagnosis->toPlainText(), QStringLiteral("ACUTE GASTRITIS"));
        QCOMPARE(f.txtADMDate->text(), QStringLiteral("03/04/2024"));
        QVERIFY(f.txtDoctors->text().startsWith(QLatin1String("VILLA, RAMON")));
        f.txtDCRInstructions->setPlainText(QStringLiteral("SMALL FREQUENT MEALS"));
        QLineEdit* editor = openMedications(f);
        // A row with nothing but a drug is stored as well. Completeness decides whether Enter adds
        // a new row, not whether a row is saved.
        enterCells(editor, {QStringLiteral("OMEPRAZOLE 20 MG")});
        MessageScript ms;
        chartfixture::signAs(ms, QStringLiteral("NURSE01"));
        ms.expectContaining(QStringLiteral("successfully saved"), vbOK);
        ui::press(f.window(), QStringLiteral("lblExit_2"));
        ms.verifyDone();
        QCOMPARE(storedRows(QStringLiteral("V1B")), QStringList{QStringLiteral("OMEPRAZOLE 20 MG///////")});
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseDischargeInstructions WHERE IdNum = 'V1B'"
                                      " AND FinalDiagnosis = 'ACUTE GASTRITIS'")),
                 1);
    }

    // The opener shows the sheet on the chart's patient with the draft
    // buttons; "Close" ends it without a question.
    void openedOnTheChartsPatient()
    {
        // Not openSheet: that would set the flag and load the sheet itself, and both are the
        // opener's work here.
        m_session.open();
        MessageScript ms;
        ms.expectModal(QStringLiteral("frmDCRInstructionMedicationSheetNew"), [](QDialog* dlg) {
            // The inner lambda is there for the checks: a failing QCOMPARE or QVERIFY returns
            // without a value, which would not compile in a handler that must return an int.
            [&] {
                auto& f = form<frmDCRInstructionMedicationSheetNew>();
                dlg->show();
                QCOMPARE(f.tabDcr->currentIndex(), 1);
                QVERIFY(!f.tabDcr->isTabEnabled(0));
                QCOMPARE(f.txtIDnum->text(), QStringLiteral("A1"));
                QVERIFY(f.lblExit(2)->isVisible());
                QVERIFY(!f.lblExit(1)->isVisible());
                // The press must close the dialog without a question; none is queued.
                ui::press(dlg, QStringLiteral("lblExit_0"));
            }();
            return 0;
        });
        Open_DischargeInstructionsWithMedicationGrid();
        ms.verifyDone();
        QVERIFY(gDischargeInstructionsDue);
        QVERIFY(!form<frmDCRInstructionMedicationSheetNew>().isLoaded());
    }

    // The plan's draft keeps the sheet open with everything on it.
    void planDraftKeepsTheSheet()
    {
        // The plan is on the tab at index 2. Its search box turns what is typed into capitals.
        auto& f = openSheet();
        f.tabDcr->setCurrentIndex(2);
        ui::typeInto(f.window(), QStringLiteral("txtSearch"), QStringLiteral("post"));
        QCOMPARE(f.txtSearch->text(), QStringLiteral("POST"));
        f.txtActivityLevel->setPlainText(QStringLiteral("WALK DAILY"));
        // Text on the other part of the sheet, left unsaved on purpose: the draft must neither
        // store it nor clear it, as the last checks show.
        f.txtDCRInstructions->setPlainText(QStringLiteral("NOT YET SAVED"));
        MessageScript ms;
        chartfixture::signAs(ms, QStringLiteral("NURSE01"));
        ms.expect(QStringLiteral("Home care plan successfully saved."), vbOK).withTitle(QStringLiteral("Notification"));
        ui::press(f.window(), QStringLiteral("lblHomeCare_2"));
        ms.verifyDone();
        QVERIFY(f.isLoaded());
        QCOMPARE(f.txtDCRInstructions->toPlainText(), QStringLiteral("NOT YET SAVED"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseHomeCarePlan WHERE IdNum = 'A1' AND UserID = 'NURSE01'")), 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseDischargeInstructions")), 0);
    }
};

// Makes the main function with its application object. The moc file is included after it because
// the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestMedicationSheet)
#include "test_medicationsheet.moc"
