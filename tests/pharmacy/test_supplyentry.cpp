// The central supply request entry, driven through its grid: the supply
// menu's gate, a request saved and printed, the row refusals, and a save that
// fails part-way.
#include "pharmacy/frmCSREntry.h"
#include "pharmacy/frmPharmacyRequest.h"
#include "pharmacy_fixture.h"
#include "shared/modHospitalInfo.h"
#include "shared/modLookups.h"
#include "support/testowner.h"

using namespace pharmacyfixture;

// Drives the central supply entry window the way a user does: most tests open it, type cell after
// cell through enter(), and then read the grid, the tables or both. Expected message boxes and
// dialogs go into a MessageScript before the key or click that raises them, and verifyDone() then
// closes that step. Settings, prices and pending requests are put in the database before the
// window opens. The first test stays on the menu in front of the entry and checks only its hook.
class TestSupplyEntry : public QObject {
    Q_OBJECT

    static frmCSREntry& open()
    {
        // Shown modeless so that the call returns and the test can go on typing; a modal window
        // would hold the test here until it closed.
        frmCSREntry& f = form<frmCSREntry>();
        f.Show(vbModeless);
        return f;
    }
    // Names no cell: the values go where the editor stands, in its own order of code, quantity,
    // remarks and STAT. It must therefore start on a row's code cell. After STAT the editor is on
    // the next row's code, so two calls in a row fill two rows. Empty remarks are still entered,
    // as that is what moves the editor on to STAT.
    static void typeRow(frmCSREntry& f, const QString& code, const QString& qty, const QString& remarks, const QString& stat)
    {
        enter(f, code);
        enter(f, qty);
        enter(f, remarks);
        enter(f, stat);
    }

private slots:
    void init() { start(); }
    // Qt Test runs this after each test and each data row, also when a failed check has left the
    // test early, so a window left open does not reach the next one.
    void cleanup() { Forms::destroyAll(); }

    // The gate is a hook on the menu, so a counter can stand in for the chart: one press of the
    // first button must call it exactly once.
    void supplyMenuRunsTheChartsGate()
    {
        frmPharmacyRequest& menu = form<frmPharmacyRequest>();
        menu.SetRevenue(QStringLiteral("CS"));
        int gates = 0;
        // The lambda holds a reference to a local, so the hook may run only while this function
        // does.
        menu.CSRGate = [&gates] { ++gates; };
        menu.Show(vbModeless);
        QCOMPARE(menu.lblPharmacy->text(), QStringLiteral("Supplies Menu"));
        QCOMPARE(menu.cmdRequest3->text(), QStringLiteral("Post Returned Supplies"));
        QTest::mouseClick(menu.cmdRequest1, Qt::LeftButton);
        QCOMPARE(gates, 1);
    }

    // Follows a request of two lines from the first code typed to the printed form, checking what
    // the grid shows, what the tables hold and what the paper says.
    void requestSavedAndPrinted()
    {
        // The setting is stored before Load_HospitalInfo(), and both come before open(), because
        // the button's caption is checked as soon as the window is up.
        db().execute(QStringLiteral("INSERT INTO STATION..tbNursing_Settings (PrintPHCSRequest) VALUES (1)"));
        Load_HospitalInfo();
        frmCSREntry& f = open();
        QCOMPARE(f.cmdMedOption(0)->text(), QStringLiteral("Save/&Print"));
        // The code alone fills the row: description, a quantity of 1 and the amount, 1 x 45 = 45.
        // It also adds the next empty row, so the grid has three: heading, this line and the new
        // one.
        enter(f, QStringLiteral("2001"));
        QCOMPARE(f.mshflexEntry->TextMatrix(1, 2), QStringLiteral("SURGICAL GLOVES"));
        QCOMPARE(f.mshflexEntry->TextMatrix(1, 4), QStringLiteral("1"));
        QCOMPARE(f.mshflexEntry->TextMatrix(1, 5), QStringLiteral("45"));
        QCOMPARE(f.Editor()->col(), 4); // Code goes on to Quantity
        QCOMPARE(f.mshflexEntry->Rows(), 3);
        // Typing over the default quantity works the amount out again: 3 x 45 = 135.
        enter(f, QStringLiteral("3"));
        QCOMPARE(f.mshflexEntry->TextMatrix(1, 5), QStringLiteral("135"));
        enter(f, QStringLiteral("size 7"));
        enter(f, QStringLiteral("Y"));
        typeRow(f, QStringLiteral("2002"), QStringLiteral("2"), QString(), QStringLiteral("N"));

        // The order matters: the user signs first and the form appears after. The variables text
        // and caption are filled when the form shows, so they can be read only after the click.
        MessageScript ms;
        confirmUser(ms);
        QString text, caption;
        expectForm(ms, text, caption);
        QTest::mouseClick(f.cmdMedOption(0), Qt::LeftButton);
        ms.verifyDone();
        // A save that went through unloads the window; failureAtTheLastLineKeepsNothing() checks
        // that a failed one leaves it open.
        QVERIFY(!f.isLoaded());

        // The sort by LineID settles which record comes first, and the checks below rely on it:
        // 2001, then 2002 after MoveNext().
        RecordSet lines = db().open(QStringLiteral("SELECT ItemID, Quantity, Amount, Stat, Remarks, RevenueID, RequestNum "
                                                   "FROM STATION..tbNurseCommunicationFile ORDER BY LineID"));
        QCOMPARE(lines.RecordCount(), 2);
        QCOMPARE(lines.Fields("ItemID").toString(), QStringLiteral("2001"));
        QCOMPARE(lines.Fields("Quantity").toDouble(), 3.0);
        QCOMPARE(lines.Fields("Amount").toDouble(), 135.0);
        QCOMPARE(lines.Fields("Stat").toString(), QStringLiteral("Y"));
        // Typed as "size 7": the remarks are stored in capitals.
        QCOMPARE(lines.Fields("Remarks").toString(), QStringLiteral("SIZE 7"));
        QCOMPARE(lines.Fields("RevenueID").toString(), QStringLiteral("CS"));
        lines.MoveNext();
        QCOMPARE(lines.Fields("ItemID").toString(), QStringLiteral("2002"));
        QCOMPARE(lines.Fields("Stat").toString(), QStringLiteral("N"));
        // The log book gets a row for each line of the request, not one for the whole request.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseLogBook WHERE RevenueID = 'CS'")), 2);

        QCOMPARE(caption, QStringLiteral("CSSR REQUEST FORM"));
        QVERIFY2(text.contains(QLatin1String("CENTRAL SUPPLY REQUEST FORM")), qPrintable(text));
        QVERIFY2(text.contains(QLatin1String("SURGICAL GLOVES")), qPrintable(text));
        QVERIFY2(text.contains(QLatin1String("GAUZE PAD")), qPrintable(text));
        QVERIFY2(text.contains(QLatin1String("151.00")), qPrintable(text)); // 135 + 2 x 8
    }

    // The last entry of "typed" is the one refused; those before it must be accepted. "col" and
    // "cell" name one cell and what it must hold afterwards. Refusals differ in what they leave:
    // an unknown code stays in its cell, a quantity of zero falls back to the default 1, a
    // quantity above stock leaves the cell empty, and a wrong STAT becomes N.
    void rowRefusals_data()
    {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("cell");
        QTest::newRow("unknown code") << QStringList{"9999"} << "Code does not exist." << 1 << "9999";
        QTest::newRow("a medicine is no supply") << QStringList{"1001"} << "Code does not exist." << 2 << "";
        QTest::newRow("same supply twice") << QStringList{"2001", "1", "", "N", "2001"} << "Can't request the same supply." << 2 << "";
        QTest::newRow("quantity zero") << QStringList{"2001", "0"} << "Quantity should be greater than zero(0)." << 4 << "1";
        QTest::newRow("quantity above stock") << QStringList{"2002", "5"}
                                              << "Stock is not enough for the quantity entered. Remaining stock is: 2" << 4 << "";
        QTest::newRow("STAT not Y or N") << QStringList{"2001", "1", "", "YES"} << "Invalid entry! Please Enter <Y> STAT and <N> Non STAT." << 8
                                         << "N";
    }
    void rowRefusals()
    {
        QFETCH(QStringList, typed);
        QFETCH(QString, message);
        QFETCH(int, col);
        QFETCH(QString, cell);
        setting(QStringLiteral("ORAllowZeroOnHand"));
        frmCSREntry& f = open();
        MessageScript ms;
        // The refusal is queued only once the accepted entries are in, so it belongs to the last
        // entry alone.
        for (int i = 0; i < typed.size() - 1; ++i)
            enter(f, typed.at(i));
        ms.expect(message, vbOK);
        enter(f, typed.last());
        ms.verifyDone();
        // The row is told from the message: the duplicate is the one case typed on to a second
        // row, and its message alone starts with "Can't". A new case that ends on row 2 with other
        // words needs this line changed.
        const int row = message.startsWith(QLatin1String("Can't")) ? 2 : 1;
        QCOMPARE(f.mshflexEntry->TextMatrix(row, col), cell);
    }

    void typedQuantity_data() { typedQuantityRows(); }
    void typedQuantity()
    {
        QFETCH(QString, typed);
        QFETCH(QString, box);
        QFETCH(QString, shown);
        setting(QStringLiteral("ORDecimalQty"));
        frmCSREntry& f = open();
        // The code comes first because it moves the editor to Quantity, column 4, where
        // typeQuantity() goes on.
        enter(f, QStringLiteral("2001"));
        typeQuantity(f, 4, typed, box, shown);
    }

    // The price of a supply row: the visit's out-patient price, the company
    // price of a patient billed to a company, and the ordinary price when
    // the supply has no company price.
    void pricing_data() { priceRows("45", "50", "39.5"); }
    // The company price is inserted only for the cases that ask for it, so the others show what a
    // supply without one costs. Price and billing are both in place before the window opens.
    void pricing()
    {
        QFETCH(QString, idNum);
        QFETCH(bool, company);
        QFETCH(bool, companyPrice);
        QFETCH(QString, amount);
        if (companyPrice)
            db().execute(QStringLiteral("INSERT INTO INVENTORY..tbInvCompanyPrice (ItemID, LocationID, CompanyPrice) VALUES ('2001', 'CS1', 39.5)"));
        billedTo(idNum, company);
        frmCSREntry& f = open();
        enter(f, QStringLiteral("2001"));
        // The quantity is still the default 1, so the amount equals the price of one unit and
        // columns 5 and 7 must agree.
        QCOMPARE(f.mshflexEntry->TextMatrix(1, 5), amount);
        QCOMPARE(f.mshflexEntry->TextMatrix(1, 7), amount);
    }

    // A supply still pending from an earlier request is said in the pending
    // examination's words the chart set when it opened, with the date it
    // was asked for, and its row starts again.
    void pendingSupplyIsSaid()
    {
        // No chart runs in this test, so it sets both halves of the message itself. The window
        // puts the request's date between them: 2026-03-10 08:30:00 is shown as 3/10/2026 8:30:00
        // AM.
        gExamPendingMsgHead = QStringLiteral("The same exam had been requested at ");
        gExamPendingMsgTail = QStringLiteral(" and it is pending.");
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (RequestNum, IDNum, RevenueID, ItemID, Quantity, "
                                    "RequestDate) VALUES ('R0007', 'A1', 'CS', '2001', 1, '2026-03-10 08:30:00')"));
        frmCSREntry& f = open();
        MessageScript ms;
        ms.expect(QStringLiteral("The same exam had been requested at 3/10/2026 8:30:00 AM and it is pending."), QStringLiteral("Message "),
                  vbOKOnly, vbOK);
        enter(f, QStringLiteral("2001"));
        ms.verifyDone();
        QCOMPARE(f.mshflexEntry->TextMatrix(1, 1), QString());
        QCOMPARE(f.mshflexEntry->TextMatrix(1, 2), QString());
    }

    // The stock on hand (2) decides at its edge: all of it may be requested,
    // any part of a unit more may not.
    void quantityAgainstStock_data()
    {
        // One unit of 2002 costs 8, so 2 gives 16 and 1.5 gives 12. A refused quantity leaves the
        // amount at 8, that of the default quantity 1, although the quantity cell itself is
        // emptied.
        QTest::addColumn<bool>("decimals");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("amount");
        QTest::newRow("all of the stock") << false << "2" << false << "16";
        QTest::newRow("one unit more") << false << "3" << true << "8";
        QTest::newRow("part of a unit") << true << "1.5" << false << "12";
        QTest::newRow("half a unit more") << true << "2.5" << true << "8";
    }
    void quantityAgainstStock()
    {
        QFETCH(bool, decimals);
        QFETCH(QString, qty);
        QFETCH(bool, refused);
        QFETCH(QString, amount);
        setting(QStringLiteral("ORAllowZeroOnHand"));
        // Only the cases with a fraction turn decimal quantities on; the whole numbers are tried
        // without the setting.
        if (decimals)
            setting(QStringLiteral("ORDecimalQty"));
        frmCSREntry& f = open();
        enter(f, QStringLiteral("2002"));
        MessageScript ms;
        if (refused)
            ms.expect(QStringLiteral("Stock is not enough for the quantity entered. Remaining stock is: 2"), vbOK);
        enter(f, qty);
        ms.verifyDone();
        QCOMPARE(f.mshflexEntry->TextMatrix(1, 4), refused ? QString() : qty);
        QCOMPARE(f.mshflexEntry->TextMatrix(1, 5), amount);
    }

    // The first line is good and only the second fails, so a count of zero shows that the first
    // was taken back too and that the request is saved whole or not at all.
    void failureAtTheLastLineKeepsNothing()
    {
        frmCSREntry& f = open();
        typeRow(f, QStringLiteral("2001"), QStringLiteral("1"), QString(), QStringLiteral("N"));
        typeRow(f, QStringLiteral("2002"), QStringLiteral("1"), QString(), QStringLiteral("N"));
        // Set straight into the grid, past the checks made on typing, so that the failure comes
        // during the save.
        f.mshflexEntry->setTextMatrix(2, 4, QStringLiteral("1x")); // a quantity the request file refuses
        MessageScript ms;
        confirmUser(ms);
        ms.expectContaining(QStringLiteral("Error while saving requested supplies.  "));
        QTest::mouseClick(f.cmdMedOption(0), Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseCommunicationFile")), 0);
        QVERIFY(f.isLoaded());
        QCOMPARE(f.mshflexEntry->TextMatrix(1, 1), QStringLiteral("2001"));
    }

    // Closing the requesting-doctor dialog without a doctor stops the save
    // before the user is asked to sign: no line goes out without its doctor.
    void noRequestingDoctorNoSave()
    {
        frmCSREntry& f = open();
        typeRow(f, QStringLiteral("2001"), QStringLiteral("1"), QString(), QStringLiteral("N"));
        saveWithoutDoctor(f);
        QCOMPARE(f.mshflexEntry->TextMatrix(1, 1), QStringLiteral("2001"));
    }

    // A failure while a code is looked up is said with the supply's own
    // words; the window and the rows typed so far stay.
    void failingLookUpKeepsTheRows()
    {
        frmCSREntry& f = open();
        typeRow(f, QStringLiteral("2001"), QStringLiteral("1"), QString(), QStringLiteral("N"));
        // Dropped only after the first row is in, so that the look-up of the second code is the
        // one that fails.
        testdb::dropTable(QStringLiteral("INVENTORY..tbInvMaster"));
        MessageScript ms;
        ms.expectContaining(QStringLiteral("Error While Selecting Supply.  ")).withTitle(QStringLiteral("Notification"));
        enter(f, QStringLiteral("2002"));
        ms.verifyDone();
        // Put back before the checks below: a failed check returns at once and would skip it.
        testdb::restoreSchema();
        QVERIFY(f.isLoaded());
        QCOMPARE(f.mshflexEntry->TextMatrix(1, 1), QStringLiteral("2001"));
    }

    // With two lines typed the grid has four rows: heading, 2001, 2002 and the empty entry row,
    // where the editor now stands.
    void deletingRows()
    {
        frmCSREntry& f = open();
        typeRow(f, QStringLiteral("2001"), QStringLiteral("1"), QString(), QStringLiteral("N"));
        typeRow(f, QStringLiteral("2002"), QStringLiteral("1"), QString(), QStringLiteral("N"));
        MessageScript ms;
        // The empty entry row at the bottom has nothing to delete.
        ms.expect(QStringLiteral("Row cannot be deleted because there are no entries yet."), vbOK);
        QTest::mouseClick(f.cmdMedOption(2), Qt::LeftButton);
        // FixedRows() is the index of the first row under the heading, here the line of 2001.
        f.mshflexEntry->setRowCol(f.mshflexEntry->FixedRows(), 1);
        ms.expect(QStringLiteral("Are you sure to delete the request?"), vbYes);
        QTest::mouseClick(f.cmdMedOption(2), Qt::LeftButton);
        ms.verifyDone();
        // 2002 moves up and the numbers in column 0 are given out again from 1. RowCounter counts
        // the empty entry row as well: one line left and the entry row make 2.
        QCOMPARE(f.mshflexEntry->Rows(), 3);
        QCOMPARE(f.mshflexEntry->TextMatrix(1, 1), QStringLiteral("2002"));
        QCOMPARE(f.mshflexEntry->TextMatrix(1, 0), QStringLiteral("1"));
        QCOMPARE(f.mshflexEntry->TextMatrix(2, 0), QStringLiteral("2"));
        QCOMPARE(f.RowCounter, 2);
    }
};

// The class is declared in this .cpp file, so the .moc include after this line must stay: it
// brings in the meta-object code by which Qt finds the test slots.
QTEST_MAIN(TestSupplyEntry)
#include "test_supplyentry.moc"
