// Charge-slip and reference numbers, the credit-limit test and the staging of
// credit memos.
#include "charges/frmCharge.h"
#include "chart/frmFinal.h"
#include "platform/db/connection.h"
#include "platform/ui/flexgrid.h"
#include "shared/clsSettings.h"
#include "shared/globals.h"
#include "shared/modSlipNumbers.h"
#include "support/messagescript.h"
#include "support/testdb.h"

#include <QLabel>
#include <QTest>

namespace {

// The admission whose rows the totals should pick up; rows stored under 999999 stand for another
// patient.
const QString kId = QStringLiteral("240301");

// Stores a setup switch and then reloads the settings, because the insert alone changes only the
// table and not what gSettings has already read. Call it before the function under test.
void setSwitch(const QString& key, const QString& value)
{
    db().execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, value) VALUES (?, ?)"), {key, value});
    gSettings->LoadParameters();
}

// Fills the charge form's grid as if one line per amount had been entered. Row 0 is the header, so
// amount i lands in row i + 1, column 6. With no amounts one blank data row remains, so an empty
// entry is tested as an untouched grid.
void chargeGrid(const QStringList& amounts)
{
    frmCharge& f = form<frmCharge>();
    f.Load();
    f.mshflexEntry->setRows(1 + std::max<qsizetype>(1, amounts.size()));
    for (int i = 0; i < amounts.size(); ++i) {
        f.mshflexEntry->setTextMatrix(i + 1, 1, QStringLiteral("OR"));
        f.mshflexEntry->setTextMatrix(i + 1, 6, amounts.at(i));
    }
}

} // namespace

// Runs the slip-number, credit-limit and credit-memo functions against a test database and live
// forms. Tests put in the rows they need, so expected totals can be worked out on the spot. A
// MessageScript has to exist before the call whose messages it should catch.
class TestLookupsSlips : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and again before each data row, so bills and
    // credit lines for kId do not add up across cases. Destroying the forms drops the grid
    // contents of the previous case.
    void init()
    {
        testdb::fresh();
        Reset_Globals();
        Forms::destroyAll();
    }

    // Credit line against the current bill (whole units, halves to even),
    // the pending log-book charges and the amounts about to be saved.
    void creditLimit_data()
    {
        QTest::addColumn<QVariant>("creditLine"); // invalid: no coverage row
        QTest::addColumn<QList<double>>("bill");
        QTest::addColumn<QList<double>>("pending");
        QTest::addColumn<QStringList>("entry");
        QTest::addColumn<bool>("allowed");
        // 600 + 250.50 + 149.50 is exactly 1000: reaching the line is allowed, only passing it is
        // refused.
        QTest::newRow("at the line") << QVariant(1000) << QList<double>{600} << QList<double>{250.5} << QStringList{"149.50"} << true;
        QTest::newRow("under the line") << QVariant(1000) << QList<double>{600} << QList<double>{250.5} << QStringList{"149.49"} << true;
        QTest::newRow("over by a cent") << QVariant(1000) << QList<double>{600} << QList<double>{250.5} << QStringList{"149.51"} << false;
        // The sum must count as exactly 1. In binary doubles 0.1 + 0.2 + 0.3 comes out slightly
        // above 0.6, so this row guards the equal case against rounding noise.
        QTest::newRow("cents add up exactly") << QVariant(1) << QList<double>{} << QList<double>{0.4} << QStringList{"0.1", "0.2", "0.3"} << true;
        // Thousands separators are accepted and a blank cell counts as zero: 1250 + 0 + 1250 meets
        // the line of 2500.
        QTest::newRow("formatted amounts") << QVariant(2500) << QList<double>{} << QList<double>{} << QStringList{"1,250.00", "", "1,250.00"} << true;
        // 60.25 + 40.25 is 100.5, which rounds to the even 100 and fits. Rounding the half up
        // would give 101 and refuse.
        QTest::newRow("bill of 100.5 counts as 100") << QVariant(100) << QList<double>{60.25, 40.25} << QList<double>{} << QStringList{} << true;
        // 100 + 1.5 is 101.5, which rounds to the even 102 and passes the line of 101. Cutting off
        // the fraction would allow it.
        QTest::newRow("bill of 101.5 counts as 102") << QVariant(101) << QList<double>{100, 1.5} << QList<double>{} << QStringList{} << false;
        // Without a coverage row the line counts as 0, and owing 0 does not pass it.
        QTest::newRow("no credit line, nothing owed") << QVariant() << QList<double>{} << QList<double>{} << QStringList{} << true;
        QTest::newRow("no credit line, one item") << QVariant() << QList<double>{} << QList<double>{} << QStringList{"0.01"} << false;
    }
    void creditLimit()
    {
        QFETCH(QVariant, creditLine);
        QFETCH(QList<double>, bill);
        QFETCH(QList<double>, pending);
        QFETCH(QStringList, entry);
        QFETCH(bool, allowed);
        if (creditLine.isValid())
            db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient2 (IDNum, CreditLine) VALUES (?, ?)"), {kId, creditLine});
        for (double a : bill)
            db().execute(QStringLiteral("INSERT INTO BILLING..tbBillDailyBill (IDNum, RefNum, ItemID, Amount) VALUES (?, 'CS1', 'X', ?)"), {kId, a});
        // The empty RecordStatus marks these lines as pending. The 5000 added next has status X
        // and is larger than any credit line in the data rows, so counting it would turn each
        // allowed case into a refusal.
        for (double a : pending)
            db().execute(QStringLiteral("INSERT INTO STATION..tbNurseLogBook (IDNum, ItemID, Amount, RecordStatus) VALUES (?, 'X', ?, '')"), {kId, a});
        // Lines already processed or revoked are not pending.
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseLogBook (IDNum, ItemID, Amount, RecordStatus) VALUES (?, 'Y', 5000, 'X')"), {kId});
        // The grid must be filled before the check, which reads the amounts from the form; the 1
        // passed there selects this charge grid.
        chargeGrid(entry);
        MessageScript ms;
        QCOMPARE(Check_CreditLimit(kId, 1), allowed);
        QVERIFY(ms.calls().isEmpty());
    }

    // A part that cannot be read refuses the save after its message.
    void unreadablePartRefuses_data()
    {
        QTest::addColumn<QVariant>("creditLine");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("message");
        QTest::newRow("amount cell not a number") << QVariant(100000) << "12a"
                                                  << "Type mismatch";
        // Here QVariant() becomes a row with a Null credit line, because this test inserts the row
        // in any case. In creditLimit() it means no row at all.
        QTest::newRow("credit line Null") << QVariant() << "10.00"
                                          << "Invalid use of Null";
    }
    void unreadablePartRefuses()
    {
        QFETCH(QVariant, creditLine);
        QFETCH(QString, cell);
        QFETCH(QString, message);
        db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient2 (IDNum, CreditLine) VALUES (?, ?)"), {kId, creditLine});
        chargeGrid({QStringLiteral("5.00"), cell, QStringLiteral("7.00")});
        MessageScript ms;
        ms.expect(message + QStringLiteral("\r\n\r\nPlease notify your IT department."), QStringLiteral("Notification"), vbInformation, vbOK);
        QVERIFY(!Check_CreditLimit(kId, 1));
        ms.verifyDone();
    }

    // The total keeps what was added before the unreadable cell: 5.25 stays, the 7.00 after it is
    // not reached, and complete turns false so that a caller can tell a partial sum from a full
    // one.
    void entryTotalStopsAtABadCell()
    {
        chargeGrid({QStringLiteral("5.25"), QStringLiteral("abc"), QStringLiteral("7.00")});
        MessageScript ms;
        ms.expectContaining(QStringLiteral("Please notify your IT department."));
        const EntryTotal total = Get_EntryTotal(1);
        QCOMPARE(total.total, 5.25);
        QVERIFY(!total.complete);
        ms.verifyDone();
    }

    // Argument 2 makes Get_EntryTotal read the order grid on the chart form, where the amount is
    // in column 5 instead of 6. 120.25 + 79.75 gives 200.
    void entryTotalOfTheOrderCart()
    {
        frmFinal& chart = form<frmFinal>();
        chart.Load();
        FlexGrid* orders = chart.window()->findChild<FlexGrid*>(QStringLiteral("mshflexOrders"));
        if (!orders) {
            // The order cart arrives with the chart's ordering side.
            orders = new FlexGrid(chart.window());
            orders->setObjectName(QStringLiteral("mshflexOrders"));
            orders->setCols(16);
        }
        orders->setRows(3);
        orders->setTextMatrix(1, 5, QStringLiteral("120.25"));
        orders->setTextMatrix(2, 5, QStringLiteral("79.75"));
        orders->setTextMatrix(2, 6, QStringLiteral("999")); // not the amount column
        const EntryTotal total = Get_EntryTotal(2);
        QCOMPARE(total.total, 200.0);
        QVERIFY(total.complete);
    }

    // Rows of a second admission lie beside those of kId to show that neither sum mixes them. The
    // current bill is a whole number, while the pending sum keeps its fraction. A missing coverage
    // row or a blank admission number gives 0.
    void billsOfTheAdmissionOnly()
    {
        db().execute(QStringLiteral("INSERT INTO BILLING..tbBillDailyBill (IDNum, RefNum, ItemID, Amount) VALUES (?, 'A', 'X', 10)"), {kId});
        db().execute(QStringLiteral("INSERT INTO BILLING..tbBillDailyBill (IDNum, RefNum, ItemID, Amount) VALUES ('999999', 'A', 'X', 500)"));
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseLogBook (IDNum, ItemID, Amount, RecordStatus) VALUES (?, 'X', 2.5, '')"), {kId});
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseLogBook (IDNum, ItemID, Amount, RecordStatus) VALUES ('999999', 'X', 7, '')"));
        QCOMPARE(Get_CurrentBill(kId), 10);
        QCOMPARE(Get_PendingBill(kId), 2.5);
        QCOMPARE(Get_CreditLine(kId), 0);
        QCOMPARE(Get_CurrentBill(QStringLiteral("   ")), 0);
        QCOMPARE(Get_PendingBill(QString()), 0.0);
        QCOMPARE(Get_CreditLine(QStringLiteral("  ")), 0);
    }

    // Where a used reference number is found; the cash assessments count only
    // with the fifteen-character slip format.
    void refNumExists_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("fifteen");
        QTest::addColumn<bool>("exists");
        QTest::newRow("in-patient bill") << "BILLING..tbBillDailyBill" << false << true;
        QTest::newRow("out-patient bill") << "BILLING..tbBillOPDailyOut" << false << true;
        QTest::newRow("stock card") << "INVENTORY..tbInvStockCard" << false << true;
        // The same stored number is ignored here and found in the next row, so only the switch can
        // make the difference.
        QTest::newRow("cash assessment, switch off") << "BILLING..tbCashAssessment" << false << false;
        QTest::newRow("cash assessment, switch on") << "BILLING..tbCashAssessment" << true << true;
        QTest::newRow("nowhere") << "" << true << false;
    }
    void refNumExists()
    {
        QFETCH(QString, table);
        QFETCH(bool, fifteen);
        QFETCH(bool, exists);
        if (fifteen)
            setSwitch(QStringLiteral("FifteenCSlipFormat"), QStringLiteral("1"));
        // The table name is put in with arg() because a bound parameter can stand only for a
        // value, not for a table.
        if (!table.isEmpty())
            db().execute(QStringLiteral("INSERT INTO %1 (RefNum, ItemID) VALUES ('CS000123', 'LB001')").arg(table));
        // A neighbouring number with the same item is present in each case, so a match on the item
        // alone would be noticed.
        db().execute(QStringLiteral("INSERT INTO BILLING..tbBillDailyBill (RefNum, ItemID) VALUES ('CS000124', 'LB001')"));
        QCOMPARE(Check_RefNumExists(QStringLiteral(" CS000123 ")), exists);
        // The item check looks in the two bills and the stock card only.
        QCOMPARE(Check_RefNumItemExists(QStringLiteral("CS000123"), QStringLiteral("LB001")), exists && !table.contains(QLatin1String("Cash")));
        QVERIFY(!Check_RefNumItemExists(QStringLiteral("CS000123"), QStringLiteral("LB002")));
    }

    // The doubled quote is the SQL spelling of O'NEIL. If the second text became part of the
    // statement its condition would hold for any row; compared as a value, it finds nothing.
    void refNumWithAnApostropheIsJustText()
    {
        db().execute(QStringLiteral("INSERT INTO BILLING..tbBillDailyBill (RefNum, ItemID) VALUES ('O''NEIL', 'A')"));
        QVERIFY(Check_RefNumExists(QStringLiteral("O'NEIL")));
        QVERIFY(!Check_RefNumExists(QStringLiteral("' OR '1'='1")));
    }

    // The number is written into the label registered beforehand. An empty counter table leaves
    // the old text, and showing the number does not advance the counter: it is still 100045
    // afterwards.
    void nextChargeSlipLabel()
    {
        QLabel label(QStringLiteral("previous"));
        Set_NextChargeSlipLabel(&label);
        Show_NextChargeSlip();
        QCOMPARE(label.text(), QStringLiteral("previous")); // empty counter
        db().execute(QStringLiteral("INSERT INTO STATION..tbORChargeSlip (Chargeslip) VALUES (100045)"));
        Show_NextChargeSlip();
        QCOMPARE(label.text(), QStringLiteral("100045"));
        QCOMPARE(db().scalar(QStringLiteral("SELECT Chargeslip FROM STATION..tbORChargeSlip")).toLongLong(), 100045);
        // The label lives on this function's stack, so the registered pointer must be cleared
        // before the label goes out of scope.
        Set_NextChargeSlipLabel(nullptr);
    }

    void creditMemos()
    {
        db().execute(QStringLiteral("INSERT INTO INVENTORY..tbInvStockCard (IdNum, RefNum, ItemID, CreditMemoNum) VALUES (?, 'CS1', 'PH1', 'CM0007')"), {kId});
        QVERIFY(Check_CreditMemoNum(QStringLiteral(" CM0007 ")));
        QVERIFY(!Check_CreditMemoNum(QStringLiteral("CM0008")));

        // 120 characters are more than a staged row keeps; the description is cut to 90.
        const QString longText = QString(120, QLatin1Char('x'));
        Append_CreditMemo(QStringLiteral("NURSE01"), QStringLiteral("CM0008"), longText, 2, 150.75, QStringLiteral("CS1"), 3, kId);
        Append_CreditMemo(QStringLiteral("NURSE02"), QStringLiteral("CM0008"), QStringLiteral("other user's"), 1, 1, QStringLiteral("CS1"), 1, kId);
        RecordSet rs = db().open(QStringLiteral("SELECT Description, Quantity, Amount, ChargeSlip, QtyIssued FROM INVENTORY..tbInvCreditMemoStaging "
                                                "WHERE UserID = 'NURSE01'"));
        QCOMPARE(rs.RecordCount(), 1);
        QCOMPARE(rs.Fields(QStringLiteral("Description")).toString(), QString(90, QLatin1Char('x')));
        QCOMPARE(rs.Fields(QStringLiteral("Amount")).toDouble(), 150.75);
        QCOMPARE(rs.Fields(QStringLiteral("QtyIssued")).toInt(), 3);

        // Both users staged the same memo number for the same admission, so only the user ID can
        // spare NURSE02's row, which is the 1 still counted.
        Erase_CreditMemo(QStringLiteral("NURSE01"), kId, QStringLiteral("CM0008"));
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbInvCreditMemoStaging")).toInt(), 1);
    }
};

QTEST_MAIN(TestLookupsSlips)
#include "test_lookups_slips.moc"
