// Cash credit memos: the paid items of an official receipt opened from the
// cash assessment window, marked by clicks, saved under one advice number
// drawn inside the save, and the advice slip printed; pending advices
// printed again; refusals and a failing save leave nothing behind.
#include "assessments/frmCashAssessment.h"
#include "platform/db/procedures.h"
#include "platform/reports/report.h"
#include "receivables/frmCashCM.h"
#include "receivables_fixture.h"
#include "shared/modReports.h"
#include "support/concurrentdraw.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPrinterInfo>

using namespace receivablesfixture;

namespace {

// Two SQL and message checks below spell this number out as 0012345 instead of using the constant,
// so a change here has to be made there too.
const QString kReceipt = QStringLiteral("0012345");

// Four paid lines of one assessment under the receipt: two open, one whose
// advice waits for the cashier (OR5) and one the cashier paid out (OR4).
void paidAssessment()
{
    Connection& c = db();
    // CMAdvisenum holds the number the next advice takes, not the last one used: with 7 stored,
    // the first save yields OR7 and leaves 8.
    c.execute(QStringLiteral("INSERT INTO BILLING..tbAssessmentNum (AssessmentNum, CMAdvisenum) VALUES (1000, 7)"));
    struct Line {
        const char* dept;
        const char* item;
        const char* description;
        double quantity;
        double amount;
    };
    // The last figure is the amount of the whole line, not a unit price: 250 for 2 vials gives 125
    // each, 450 for 10 pairs gives 45 each. The two open lines add up to the 700.00 expected as
    // the slip's total.
    const Line lines[] = {{"PH", "1001", "CEFAZOLIN 1 G VIAL", 2, 250},
                          {"CS", "2001", "SURGICAL GLOVES PAIR", 10, 450},
                          {"OR", "OR004", "APPENDECTOMY", 1, 8000},
                          {"OX", "OX001", "OXYGEN TANK", 1, 500}};
    for (const Line& l : lines)
        c.execute(QStringLiteral("INSERT INTO BILLING..tbCashAssessment (IDNum, HospNum, RefNum, RevenueID, ItemID, Quantity, Amount, "
                                 "TransDate, RecordStatus, UserID, PatientName, Description, AssessType, StationID) "
                                 "VALUES (?, ?, 'OR0501', ?, ?, ?, ?, ?, 'G', 'NURSE01', 'DELA CRUZ, JUAN', ?, 'O', 'OR')"),
                  {kIdNum, kHospNum, QString::fromLatin1(l.dept), QString::fromLatin1(l.item), l.quantity, l.amount,
                   QDateTime(QDate(2026, 12, 11), QTime(10, 0)), QString::fromLatin1(l.description)});
    // The receipt reaches the four lines only through the shared RefNum OR0501.
    c.execute(QStringLiteral("INSERT INTO BILLING..tbCashReceipt (ORNumber, RefNum, IDNum, ReceiptDate, Cashier) "
                             "VALUES (?, 'OR0501', ?, ?, 'CASH01')"),
              {kReceipt, kIdNum, QDateTime(QDate(2026, 12, 11), QTime(11, 0))});
    // Has to follow the line inserts, because it copies the LineID values from the stored rows.
    // OR004 becomes OR5 with a null ProcessedDate, since the second CASE has no ELSE, and so
    // counts as pending; OX001 becomes OR4 with a date and counts as processed. These two rows are
    // the baseline of 2 that the refusal tests compare with.
    c.execute(QStringLiteral("INSERT INTO BILLING..tbCashCMAdvise (AdviseNum, ORNumber, AssessLineID, PatientName, RevenueID, ItemID, "
                             "UnitPrice, Quantity, Amount, UserID, TransDate, ProcessedDate) "
                             "SELECT CASE WHEN ItemID = 'OR004' THEN 'OR5' ELSE 'OR4' END, ?, LineID, PatientName, RevenueID, "
                             "ItemID, Amount, Quantity, Amount, 'NURSE01', TransDate, "
                             "CASE WHEN ItemID = 'OX001' THEN TransDate END FROM BILLING..tbCashAssessment "
                             "WHERE ItemID IN ('OR004', 'OX001')"),
              {kReceipt});
}

// The condition is pasted into the SQL as it stands, so pass only fixed text written in a test.
// Without an argument the whole table is counted, the two fixture rows included.
int advices(const QString& where = QStringLiteral("1 = 1"))
{
    return count(QStringLiteral("SELECT COUNT(*) FROM BILLING..tbCashCMAdvise WHERE ") + where);
}

// Reads the stored number itself through count(); the query has no COUNT, so the result is the
// next advice number and not a number of rows.
int counter()
{
    return count(QStringLiteral("SELECT CMAdvisenum FROM BILLING..tbAssessmentNum"));
}

// Row 0 is the heading, so the search starts at 1; four lines make Rows() 5. Returns -1 when the
// code is not listed. Callers look the row up again after a reload instead of keeping an index.
int rowOf(const FlexGrid& g, const QString& item)
{
    for (int r = 1; r < g.Rows(); ++r)
        if (g.TextMatrix(r, ccmCode) == item)
            return r;
    return -1;
}

// Sends a real click, in viewport coordinates, to the description cell, so the grid's own click
// handling decides what happens. A missing item is recorded as a failure, but QVERIFY2 returns
// only from this helper and the calling test runs on.
void clickItem(frmCashCM& f, const QString& item)
{
    FlexGrid& g = *f.mshFlexCashCM;
    const int r = rowOf(g, item);
    QVERIFY2(r > 0, qPrintable(item));
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.cellRect(r, ccmDescription).center());
}

// A slip printed directly goes to the PDF folder on a workstation without a
// printer; the file is not kept.
void expectPrinted(MessageScript& ms)
{
    // With a default printer no message is scripted. Call this before the action that prints, in
    // the order in which its message will appear.
    if (!QPrinterInfo::defaultPrinter().isNull())
        return;
    ms.expectContaining(QStringLiteral("No printer is installed. The report was saved as "), vbOK);
}

// Cuts the path out of the message, from its first slash to the end. Does nothing when a printer
// was present, as no message then starts with that text.
void removePrintedFiles(const MessageScript& ms)
{
    for (const QString& said : ms.messages())
        if (said.startsWith(QStringLiteral("No printer is installed.")))
            QFile::remove(QDir::fromNativeSeparators(said.mid(said.indexOf(QLatin1Char('/')))));
}

// Opens the window without the assessment screen and without a modal loop, so a test can click in
// it directly. Unload comes first so that Load starts afresh, and the three fields are set between
// the two so that they are in place when the receipt's items are loaded.
frmCashCM& openDirect()
{
    frmCashCM& f = form<frmCashCM>();
    f.Unload();
    f.IdNum = kIdNum;
    f.Patient = QStringLiteral("DELA CRUZ, JUAN");
    f.ORNumber = kReceipt;
    f.Load();
    f.window()->show();
    return f;
}

} // namespace

// The tests share the database, the form instances handed out by form<>() and gReport. Qt Test
// runs init before and cleanup after each test function and each data row, so no test may count on
// what another one left.
class TestCashCM : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // The assessment rows use the patient and admission that start() puts on file, so this
        // order matters.
        receivablesfixture::start();
        paidAssessment();
    }
    void cleanup()
    {
        // form<>() gives back the same instance within a test; destroying the forms here keeps a
        // selection or a last slip from reaching the next test.
        Forms::destroyAll();
        gReport.reset();
    }

    // The main road: the processed assessment's "Cash Credit Memo" opens the
    // receipt's items; two are marked and saved under one advice and the
    // advice slip is printed.
    void adviceSavedFromTheAssessmentWindow()
    {
        Show_CashAssessment(chargesfixture::patient());
        frmCashAssessment& a = form<frmCashAssessment>();
        a.Load_AssessmentList();
        FlexGrid& list = *a.MSHFlexList;
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.cellRect(1, 4).center());
        QVERIFY(a.cmdCashCM->isVisible());

        MessageScript ms;
        // The click on cmdCashCM further down does not return while the window is open, so its
        // handler and the later prompts are scripted beforehand. The signature, the notice and the
        // print message are used up while this handler is still running, during its click on
        // lblExit1.
        ms.expectModal(QStringLiteral("frmCashCM"), [](QDialog*) {
            frmCashCM& f = form<frmCashCM>();
            FlexGrid& g = *f.mshFlexCashCM;
            // QCOMPARE and QVERIFY leave by a plain return, which does not fit a handler that
            // returns int. In an inner lambda a failed check ends only that lambda, and the
            // handler still goes on to close the window.
            [&] {
                QCOMPARE(f.lblPatient(0)->text(), QStringLiteral(" DELA CRUZ, JUAN"));
                QCOMPARE(f.lblPatient(1)->text(), QStringLiteral(" ") + kReceipt);
                QCOMPARE(g.Rows(), 5);
                // Status 2 is an advice waiting for the cashier, 1 one that is processed, the
                // latter shown in red.
                QCOMPARE(g.TextMatrix(rowOf(g, QStringLiteral("OR004")), ccmStatus), QStringLiteral("2"));
                QCOMPARE(g.TextMatrix(rowOf(g, QStringLiteral("OX001")), ccmStatus), QStringLiteral("1"));
                QCOMPARE(g.CellForeColor(rowOf(g, QStringLiteral("OX001")), ccmDescription), QColor(255, 0, 0));
                QVERIFY(g.CellHasPicture(rowOf(g, QStringLiteral("1001")), ccmMarker));
            }();
            clickItem(f, QStringLiteral("1001"));
            clickItem(f, QStringLiteral("2001"));
            [&] {
                QCOMPARE(g.TextMatrix(rowOf(g, QStringLiteral("1001")), ccmSelected), QStringLiteral("1"));
                QCOMPARE(g.CellForeColor(rowOf(g, QStringLiteral("1001")), ccmDescription), QColor(0, 128, 0));
            }();
            QTest::mouseClick(f.lblExit1, Qt::LeftButton);
            // Reloaded: both now wait for the cashier under the new advice.
            [&] {
                QCOMPARE(g.TextMatrix(rowOf(g, QStringLiteral("1001")), ccmStatus), QStringLiteral("2"));
                QCOMPARE(g.TextMatrix(rowOf(g, QStringLiteral("2001")), ccmAdviseNum), QStringLiteral("OR7"));
                QCOMPARE(g.TextMatrix(rowOf(g, QStringLiteral("2001")), ccmSelected), QString());
            }();
            // Closes the window, which ends the modal loop and lets the click on cmdCashCM return.
            QTest::mouseClick(f.lblExit0, Qt::LeftButton);
            return 0;
        });
        signAs(ms, QStringLiteral("NURSE01"));
        ms.expect(QStringLiteral("Item(s) Successfully Saved."), QStringLiteral("Notification"), vbInformation, vbOK);
        expectPrinted(ms);
        QTest::mouseClick(a.cmdCashCM.data(), Qt::LeftButton);
        ms.verifyDone();
        removePrintedFiles(ms);

        QCOMPARE(advices(QStringLiteral("AdviseNum = 'OR7' AND ORNumber = '0012345' AND UserID = 'NURSE01' AND "
                                        "PatientName = 'DELA CRUZ, JUAN' AND ProcessedDate IS NULL")),
                 2);
        // The unit price is the amount over the quantity.
        QCOMPARE(advices(QStringLiteral("AdviseNum = 'OR7' AND ItemID = '1001' AND RevenueID = 'PH' AND UnitPrice = 125 AND "
                                        "Quantity = 2 AND Amount = 250")),
                 1);
        QCOMPARE(advices(QStringLiteral("AdviseNum = 'OR7' AND ItemID = '2001' AND UnitPrice = 45 AND Amount = 450")), 1);
        // Two items used one number: the counter goes from 7 to 8, not to 9.
        QCOMPARE(counter(), 8);

        // The slip can still be read after the window has closed, until cleanup destroys the form.
        reports::Report* slip = form<frmCashCM>().Last_Slip();
        QVERIFY(slip);
        const QString text = slip->toText();
        for (const char* expected : {"CASH CREDIT MEMO ADVICE", "CM Advice No.: OR7", "O.R. No.: 0012345", "Patient: DELA CRUZ, JUAN",
                                     "CEFAZOLIN 1 G VIAL", "SURGICAL GLOVES PAIR", "125.00", "TOTAL CREDIT", "700.00",
                                     "Prepared by: NURSE01"})
            QVERIFY2(text.contains(QString::fromLatin1(expected)), qPrintable(expected + QStringLiteral("\n") + text));
        // OR5 belongs to the same receipt, so this shows that the slip is limited to its own
        // advice and not to the receipt.
        QVERIFY2(!text.contains(QStringLiteral("APPENDECTOMY")), qPrintable(text));
    }

    // Clicks: an open item toggles, a processed one does not change, a
    // pending one offers only its reprint, which prints its own advice.
    void clicksByItemState()
    {
        frmCashCM& f = openDirect();
        FlexGrid& g = *f.mshFlexCashCM;
        clickItem(f, QStringLiteral("1001"));
        clickItem(f, QStringLiteral("1001"));
        // A second click clears the cell to an empty string, not to "0".
        QCOMPARE(g.TextMatrix(rowOf(g, QStringLiteral("1001")), ccmSelected), QString());
        clickItem(f, QStringLiteral("OX001"));
        QCOMPARE(g.TextMatrix(rowOf(g, QStringLiteral("OX001")), ccmSelected), QString());
        QVERIFY(!f.mnuReprint()->isVisible());

        clickItem(f, QStringLiteral("OR004"));
        QVERIFY(f.mnuReprint()->isVisible());
        QCOMPARE(f.mnuReprintCM()->text(), QStringLiteral("Re-print CM"));
        QCOMPARE(g.TextMatrix(rowOf(g, QStringLiteral("OR004")), ccmSelected), QString());
        MessageScript ms;
        expectPrinted(ms);
        // The action is triggered directly, which does not close the popup menu; it is hidden by
        // hand below.
        f.mnuReprintCM()->trigger();
        ms.verifyDone();
        removePrintedFiles(ms);
        f.mnuReprint()->hide();
        const QString text = f.Last_Slip()->toText();
        QVERIFY2(text.contains(QStringLiteral("CM Advice No.: OR5")) && text.contains(QStringLiteral("APPENDECTOMY")), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("OXYGEN")), qPrintable(text));
        // A reprint uses the number already given and draws none.
        QCOMPARE(counter(), 7);
    }

    // The signs column tells on which side of the user validation a refusal falls. Selection and
    // quantity are checked before anyone is asked to sign; the missing counter shows up only
    // afterwards, when the number is drawn.
    void saveRefusals_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<bool>("signs");
        QTest::addColumn<QString>("message");
        QTest::newRow("nothing selected") << QString() << QStringList() << false
                                          << "Please select item(s) to Process Cash Credit Memo.";
        // Clicks on these two items select nothing, so the save ends in the same message as an
        // empty selection.
        QTest::newRow("processed and pending only")
            << QString() << QStringList{"OX001", "OR004"} << false << "Please select item(s) to Process Cash Credit Memo.";
        // 1001 could be saved by itself, but one line without a quantity refuses the whole
        // selection, as 450 / 0 has no unit price.
        QTest::newRow("no quantity") << "UPDATE BILLING..tbCashAssessment SET Quantity = 0 WHERE ItemID = '2001'"
                                     << QStringList{"1001", "2001"} << false
                                     << "The quantity of SURGICAL GLOVES PAIR is zero; its unit price cannot be computed. Please "
                                        "unselect it.";
        QTest::newRow("counter missing") << "DELETE FROM BILLING..tbAssessmentNum" << QStringList{"1001"} << true
                                         << "No cash credit memo advice number is set. Please notify the EDP department.";
    }
    void saveRefusals()
    {
        QFETCH(QString, setup);
        QFETCH(QStringList, items);
        QFETCH(bool, signs);
        QFETCH(QString, message);
        // Runs before the window opens, so that the grid loads the changed rows.
        if (!setup.isEmpty())
            db().execute(setup);
        // Read after the setup, because one row deletes the counter; the later comparison then
        // sets like against like.
        const int before = counter();
        frmCashCM& f = openDirect();
        MessageScript ms;
        for (const QString& item : items)
            clickItem(f, item);
        // Clicking OR004 leaves the reprint menu open, so it is closed before the save is clicked.
        // For the other rows this changes nothing.
        f.mnuReprint()->hide();
        if (signs)
            signAs(ms, QStringLiteral("NURSE01"));
        ms.expect(message, QStringLiteral("Notification"), vbInformation, vbOK);
        QTest::mouseClick(f.lblExit1, Qt::LeftButton);
        ms.verifyDone();
        // Only the two fixture advices remain.
        QCOMPARE(advices(), 2);
        QCOMPARE(counter(), before);
        QVERIFY(f.isLoaded());
    }

    // Re-validation refused: Yes asks again, No leaves the counter and the
    // selection as they were.
    void refusedUserAskedAgainThenStops()
    {
        frmCashCM& f = openDirect();
        clickItem(f, QStringLiteral("1001"));
        MessageScript ms;
        const QString question = QStringLiteral("Selected item(s) to be Cash CM will not be saved! ") + vbCrLf + QStringLiteral("Are you sure you want to save this item(s) for Cash CM?");
        // Returning at once closes the validation window without a signature, which counts as
        // refused.
        ms.expectModal(QStringLiteral("frmTransaction_UserValidation"), [](QDialog*) { return 0; });
        ms.expect(question, QStringLiteral("Confirmation"), vbYesNo | vbInformation, vbYes);
        ms.expectModal(QStringLiteral("frmTransaction_UserValidation"), [](QDialog*) { return 0; });
        ms.expect(question, QStringLiteral("Confirmation"), vbYesNo | vbInformation, vbNo);
        QTest::mouseClick(f.lblExit1, Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(advices(), 2);
        QCOMPARE(counter(), 7);
        QCOMPARE(f.mshFlexCashCM->TextMatrix(rowOf(*f.mshFlexCashCM, QStringLiteral("1001")), ccmSelected), QStringLiteral("1"));
    }

    // A failure at the second item gives back the first item and the number.
    void failedSaveLeavesNothing()
    {
        frmCashCM& f = openDirect();
        clickItem(f, QStringLiteral("1001"));
        clickItem(f, QStringLiteral("2001"));
        // Copied by value, since the add below registers another body under the same name and the
        // original is needed both inside that body and to restore it.
        const ProcedureInfo saved = *procedures::find(QStringLiteral("BILLING..spCash_SaveCMAdvise"));
        int calls = 0;
        // The first call runs the real procedure and writes its row; the second throws. The save
        // therefore fails with one item already written and a number already drawn, and both have
        // to be rolled back.
        procedures::add(saved.name, saved.parameters, [&calls, saved](Connection& c, QVariantList& a) -> RecordSet {
            if (++calls == 2)
                throw DbError(QStringLiteral("Billing is offline."));
            return saved.body(c, a);
        });
        MessageScript ms;
        signAs(ms, QStringLiteral("NURSE01"));
        ms.expectContaining(QStringLiteral("Billing is offline."));
        QTest::mouseClick(f.lblExit1, Qt::LeftButton);
        ms.verifyDone();
        // Put back before the first QCOMPARE, which would return on failure and leave a body
        // registered that refers to the local calls.
        procedures::add(saved.name, saved.parameters, saved.body);
        QCOMPARE(calls, 2);
        QCOMPARE(advices(), 2);
        QCOMPARE(counter(), 7);
        // No slip may exist for an advice that was rolled back.
        QVERIFY(!f.Last_Slip());
        const FlexGrid& g = *f.mshFlexCashCM;
        // Both marks stay, so the user can try again without selecting anew.
        QCOMPARE(g.TextMatrix(rowOf(g, QStringLiteral("1001")), ccmSelected), QStringLiteral("1"));
        QCOMPARE(g.TextMatrix(rowOf(g, QStringLiteral("2001")), ccmSelected), QStringLiteral("1"));
    }

    // An item another workstation advised meanwhile is not credited twice:
    // the save is refused whole, in words that leave nothing for the IT
    // department to mend.
    void itemAdvisedMeanwhileRefused()
    {
        frmCashCM& f = openDirect();
        clickItem(f, QStringLiteral("1001"));
        clickItem(f, QStringLiteral("2001"));
        // Inserted after the window was loaded and the items were marked, so the grid still shows
        // 2001 as open. Only a check made during the save can notice OR99.
        db().execute(QStringLiteral("INSERT INTO BILLING..tbCashCMAdvise (AdviseNum, ORNumber, AssessLineID, RevenueID, ItemID) "
                                    "SELECT 'OR99', ?, LineID, RevenueID, ItemID FROM BILLING..tbCashAssessment WHERE ItemID = '2001'"),
                     {kReceipt});
        MessageScript ms;
        signAs(ms, QStringLiteral("NURSE01"));
        ms.expect(QStringLiteral("Item 2001 of official receipt 0012345 has nothing left to credit."), QStringLiteral("Notification"),
                  vbInformation, vbOK);
        QTest::mouseClick(f.lblExit1, Qt::LeftButton);
        ms.verifyDone();
        // 1001 was free to credit, yet it is not saved without 2001, and the number drawn goes
        // back.
        QCOMPARE(advices(QStringLiteral("ItemID = '1001'")), 0);
        QCOMPARE(counter(), 7);
    }

    // An assessment that no receipt paid opens nothing.
    void assessmentWithoutReceipt()
    {
        MessageScript ms;
        ms.expect(QStringLiteral("No official receipt is recorded for assessment OR0999."), QStringLiteral("Notification"),
                  vbInformation, vbOK);
        // OR0999 has no row in tbCashReceipt, so the call ends with the notice before the window
        // is loaded.
        Open_CashCM(kIdNum, QStringLiteral("DELA CRUZ, JUAN"), QStringLiteral("OR0999"));
        ms.verifyDone();
        QVERIFY(!form<frmCashCM>().isLoaded());
    }

    // Each station draws 30 numbers on the connection it is given. Sixty distinct results rule out
    // a shared number, and a counter of 7 + 60 = 67 shows that none was skipped either.
    void twoWorkstationsNeverShareAnAdviceNumber()
    {
        constexpr int perStation = 30;
        const QStringList all = testdb::drawFromTwoStations(perStation, [](Connection& c) { return Draw_CashCMNumber(c); });
        QCOMPARE(testdb::distinct(all), 2 * perStation);
        QCOMPARE(counter(), 7 + 2 * perStation);
    }
};

// Supplies main() with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestCashCM)
#include "test_cashcm.moc"
