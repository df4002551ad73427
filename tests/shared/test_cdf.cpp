// The CDF balance against the hospital bill and the window that shows it.
#include "platform/db/connection.h"
#include "platform/db/procedures.h"
#include "platform/ui/form.h"
#include "platform/vb/vb.h"
#include "shared/frmCdfViewing.h"
#include "shared/modCDFBalance.h"
#include "support/press.h"
#include "support/testdb.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

namespace {

// No trailing "B", so Get_CDFBalance bills this number as an admission, from the same table that
// balance() puts its charges in.
const QString kAdmission = QStringLiteral("1001");
const QString kVisit = QStringLiteral("2002B");
// The apostrophe is deliberate test data: a hospital number pasted unescaped into an SQL literal
// would end the literal early. The helpers here bind it as a parameter.
const QString kHospNum = QStringLiteral("O'NEIL-7");

// "RevenueID|ItemID|DrCr|LGRP|Amount": a ledger line of the admission
// (payments, discounts, CDF payments, adjustments).
void addLedger(const QString& idNum, const QString& line)
{
    // All five fields must be present, because p.at(4) is read unconditionally. Blanks around a
    // field are kept, so " ra " reaches the table untrimmed and the trimming is left to the code
    // under test.
    const QStringList p = line.split(QLatin1Char('|'));
    // "~" stands for NULL, which an empty field does not: "PY|~|~|~|400" stores a revenue code and
    // an amount with NULL in the three columns between.
    const auto orNull = [](const QString& s) { return s == QLatin1String("~") ? QVariant() : QVariant(s); };
    db().execute(QStringLiteral("INSERT INTO BILLING..tbPatientLedger (IDNum, RevenueID, ItemID, DrCr, LGRP, Amount) "
                                "VALUES (?, ?, ?, ?, ?, ?)"),
                 {idNum, orNull(p.at(0)), orNull(p.at(1)), orNull(p.at(2)), orNull(p.at(3)),
                  p.at(4) == QLatin1String("~") ? QVariant() : QVariant(p.at(4).toDouble())});
}

// The table name is put into the statement text because SQL cannot bind a table name; the values
// are bound. Admissions and visits are charged in different tables, so the caller picks one.
void addCharge(const QString& table, const QString& idNum, const QString& revenue, double amount)
{
    db().execute(QStringLiteral("INSERT INTO %1 (IDNum, RevenueID, ItemID, Amount) VALUES (?, ?, 'IT1', ?)").arg(table),
                 {idNum, revenue, amount});
}

void addCDF(const QString& hospNum, double amount)
{
    // Each call adds one row, and the number of rows matters: a single row and several rows behave
    // differently when an amount is empty, as emptyCDFAmount() shows.
    db().execute(QStringLiteral("INSERT INTO BILLING..tbParsCDFTransaction (HospNum, Amount) VALUES (?, ?)"), {hospNum, amount});
}

// This use is recorded by hospital number, not by admission, and is added to what the ledger's CP
// lines say was paid.
void addUsed(const QString& hospNum, double amount)
{
    db().execute(QStringLiteral("INSERT INTO BILLING..tbParsCDFUtilization (HospNum, Amount) VALUES (?, ?)"), {hospNum, amount});
}

// The five amounts as the window shows them.
QStringList shown()
{
    frmCdfViewing& f = form<frmCdfViewing>();
    f.Load();
    // The texts are copied before the window is unloaded. Their order (bill, total, paid, balance,
    // net) is the one the expected lists follow, and callers index into it.
    const QStringList texts = {f.txtHospBill->text(), f.txtTotalCDF->text(), f.txtPaidCDF->text(),
                               f.txtCDFBalance->text(), f.txtNetHospBill->text()};
    f.Unload();
    return texts;
}

} // namespace

// Tests put rows in the database with the helpers above, run Get_CDFBalance, then read the result
// back through shown(). The computation and the window meet only in the form's stored amounts, so
// a test must compute before it calls shown().
class TestCdf : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each data row as well as each plain test, so rows added for one
    // case never count in the next.
    void init()
    {
        testdb::fresh();
        // The form keeps its amounts while unloaded, so it has to be destroyed for a test to start
        // from zeros.
        Forms::destroyAll();
    }

    // Bill lines (ledger lines), CDF rows and CDF used outside the bill,
    // and the five amounts and result they give.
    void balance_data()
    {
        QTest::addColumn<double>("charges"); // posted charges of the admission
        QTest::addColumn<QStringList>("ledger");
        QTest::addColumn<QList<double>>("cdfRows");
        QTest::addColumn<double>("used");
        QTest::addColumn<QStringList>("expected"); // bill, total, paid, balance, net
        QTest::addColumn<bool>("result");

        // In all these rows the balance is total less paid, and the net is the bill less both
        // total and paid: here 0 - 5,000 - 0 gives (5,000.00).
        QTest::newRow("no bill lines")
            << 0.0 << QStringList{} << QList<double>{5000} << 0.0
            << QStringList{"0.00", "5,000.00", "0.00", "5,000.00", "(5,000.00)"} << true;
        // The result is false here although the balance is -200, while the overdrawn case further
        // down, which does have a CDF row, expects true.
        QTest::newRow("no CDF rows, some used")
            << 1000.0 << QStringList{} << QList<double>{} << 200.0
            << QStringList{"1,000.00", "0.00", "200.00", "(200.00)", "800.00"} << false;
        // The CP line counts twice: it lowers the bill to 10,000 - 300 = 9,700, and it joins the
        // 200 used to make 500 paid. The balance is 500 - 500 = 0, hence false, and the net is
        // 9,700 - 500 - 500 = 8,700.
        QTest::newRow("CDF used up exactly")
            << 10000.0 << QStringList{"CP|~|~|~|300"} << QList<double>{300, 200} << 200.0
            << QStringList{"9,700.00", "500.00", "500.00", "0.00", "8,700.00"} << false;
        // A negative balance still gives true: 100 - 250 = -150.
        QTest::newRow("more used than granted")
            << 1000.0 << QStringList{} << QList<double>{100} << 250.0
            << QStringList{"1,000.00", "100.00", "250.00", "(150.00)", "650.00"} << true;
        QTest::newRow("one CDF row")
            << 0.0 << QStringList{} << QList<double>{1234.5} << 0.0
            << QStringList{"0.00", "1,234.50", "0.00", "1,234.50", "(1,234.50)"} << true;
        // Same total as the single row above, so summing several rows must give the same five
        // amounts as reading one.
        QTest::newRow("several CDF rows")
            << 0.0 << QStringList{} << QList<double>{1000, 200, 34.5} << 0.0
            << QStringList{"0.00", "1,234.50", "0.00", "1,234.50", "(1,234.50)"} << true;
        // Codes are trimmed and upper-cased; SS counts only with an SS1-SS4
        // item; unknown codes go by item, then DrCr, then LGRP.
        QTest::newRow("classification")
            << 0.0
            << QStringList{" ra |~|~|~|1000", "MD|~|~|~|500", "SS|SS9|~|~|200", "SS|~|~|~|70", "SS| ss1 |~|~|100",
                           "QQ|SS2|~|~|50", "QQ|~|p|D|30", "QQ|~|~|d|20", "~|~|~|~|10", "PY|~|~|~|400", "Z6|~|P|~|5"}
            << QList<double>{1000} << 0.0
            // charges 1000 + 500 + 30 + 10 = 1540; deductions 100 + 50 + 20 + 400 + 5 = 575
            << QStringList{"965.00", "1,000.00", "0.00", "1,000.00", "(35.00)"} << true;
        // Together with the next case this shows that the sign in which payments are stored makes
        // no difference when all share it: 2,000 - |-800| and 2,000 - |800| are both 1,200.
        QTest::newRow("payments stored negative")
            << 2000.0 << QStringList{"PY|~|~|~|-500", "Z1|~|~|~|-300"} << QList<double>{100} << 0.0
            << QStringList{"1,200.00", "100.00", "0.00", "100.00", "1,100.00"} << true;
        QTest::newRow("payments stored positive")
            << 2000.0 << QStringList{"PY|~|~|~|500", "Z1|~|~|~|300"} << QList<double>{100} << 0.0
            << QStringList{"1,200.00", "100.00", "0.00", "100.00", "1,100.00"} << true;
        // The absolute value is taken of the total, not of each line.
        QTest::newRow("mixed-sign deductions")
            << 2000.0 << QStringList{"PY|~|~|~|-500", "Z1|~|~|~|300"} << QList<double>{100} << 0.0
            << QStringList{"1,800.00", "100.00", "0.00", "100.00", "1,700.00"} << true;
        // The 200 used is added to the size of the paid amount and the sign is kept: -300 becomes
        // -500, not -100. The balance is then 1,000 + 500 = 1,500 and the net -300 - 1,000 + 500 =
        // -800.
        QTest::newRow("negative CDF paid grows away from zero")
            << 0.0 << QStringList{"CP|~|~|~|-300"} << QList<double>{1000} << 200.0
            << QStringList{"(300.00)", "1,000.00", "(500.00)", "1,500.00", "(800.00)"} << true;
        QTest::newRow("positive CDF paid grows")
            << 0.0 << QStringList{"CP|~|~|~|300"} << QList<double>{1000} << 200.0
            << QStringList{"(300.00)", "1,000.00", "500.00", "500.00", "(1,800.00)"} << true;
    }

    void balance()
    {
        QFETCH(double, charges);
        QFETCH(QStringList, ledger);
        QFETCH(QList<double>, cdfRows);
        QFETCH(double, used);
        QFETCH(QStringList, expected);
        QFETCH(bool, result);

        // Zero means that no row is inserted, so "no bill lines" really runs against an empty bill
        // and not against a line of 0.
        if (charges != 0)
            addCharge(QStringLiteral("BILLING..tbBillDailyBill"), kAdmission, QStringLiteral("OR"), charges);
        for (const QString& line : ledger)
            addLedger(kAdmission, line);
        for (double amount : cdfRows)
            addCDF(kHospNum, amount);
        if (used != 0)
            addUsed(kHospNum, used);
        // Another patient's rows count nowhere.
        addCDF(QStringLiteral("OTHER"), 99);
        // A query that missed its patient filter would shift an amount by 99, which no expected
        // text allows for.
        addUsed(QStringLiteral("OTHER"), 99);
        addLedger(QStringLiteral("9999"), QStringLiteral("PY|~|~|~|99"));

        // This must come before shown(), since the call is what fills in the amounts the window
        // displays.
        QCOMPARE(Get_CDFBalance(kAdmission, kHospNum), result);
        QCOMPARE(shown(), expected);
    }

    // A number ending in "B" is a visit, billed from the out-patient lines
    // and passed on with its blanks; a lower-case "b" is an admission.
    void billedAs_data()
    {
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<QString>("bill");
        QTest::newRow("admission") << "3003"
                                   << "1,000.00";
        QTest::newRow("visit") << "3003B"
                               << "400.00";
        QTest::newRow("visit with blanks") << "  3003B  "
                                           << "400.00";
        // "3003b" has its own charge of 700, so both taking it for the visit (400) and dropping
        // its suffix (1,000) would show.
        QTest::newRow("lower-case b") << "3003b"
                                      << "700.00";
    }

    void billedAs()
    {
        QFETCH(QString, idNum);
        QFETCH(QString, bill);
        addCharge(QStringLiteral("BILLING..tbBillDailyBill"), QStringLiteral("3003"), QStringLiteral("LB"), 1000);
        addCharge(QStringLiteral("BILLING..tbBillDailyBill"), QStringLiteral("3003b"), QStringLiteral("LB"), 700);
        addCharge(QStringLiteral("BILLING..tbBillOPDailyOut"), QStringLiteral("3003B"), QStringLiteral("LB"), 400);
        // Some CDF is needed for the call to return true; with 50 granted and nothing used, the
        // balance is 50.
        addCDF(kHospNum, 50);

        QVERIFY(Get_CDFBalance(idNum, kHospNum));
        QCOMPARE(shown().first(), bill);
    }

    // The bill-line procedure gets the number as it was given, blanks
    // included, in the position that procedure expects.
    void billLineCall_data()
    {
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QVariantList>("args");
        const QString plain = QStringLiteral("BILLING..sp_billing_search_for_patient_transactions_Fenlow");
        const QString consolidated = plain + QStringLiteral("_Consolidated");
        // The two arguments are positions for an admission and for a visit; the one that does not
        // apply is passed as an empty text.
        QTest::newRow("admission") << " 3003 " << plain << QVariantList{" 3003 ", ""};
        QTest::newRow("visit with blanks") << "3003B  " << consolidated << QVariantList{"", "3003B  "};
        QTest::newRow("lower-case b") << "3003b" << plain << QVariantList{"3003b", ""};
    }

    void billLineCall()
    {
        QFETCH(QString, idNum);
        QFETCH(QString, procedure);
        QFETCH(QVariantList, args);

        // This is a copy, because registering the spy under the same name replaces the entry. The
        // procedure must already be registered, as the lookup is dereferenced unchecked.
        const ProcedureInfo real = *procedures::find(procedure);
        QVariantList seen;
        // The spy notes the arguments before handing them to the real body, so the computation
        // still runs on real results.
        procedures::add(procedure, real.parameters, [&](Connection& c, QVariantList& a) {
            seen = a;
            return real.body(c, a);
        });
        // The spy refers to this function's locals, so it must not stay registered after the
        // return. The guard also restores the real procedure when QCOMPARE fails and returns
        // early.
        const auto restore = qScopeGuard([&] { procedures::add(real.name, real.parameters, real.body); });

        Get_CDFBalance(idNum, kHospNum);
        QCOMPARE(seen, args);
    }

    // A failure passes to the caller and leaves the last amounts shown.
    void failureKeepsLastAmounts_data()
    {
        QTest::addColumn<QString>("ledgerLine");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty amount on a bill line") << "PY|~|~|~|~"
                                                     << "Invalid use of Null";
    }

    void failureKeepsLastAmounts()
    {
        QFETCH(QString, ledgerLine);
        QFETCH(QString, message);
        // The first run succeeds with 700 granted and no bill lines, giving a net of -700. Those
        // are the amounts that must still show after the failing run.
        addCDF(kHospNum, 700);
        QVERIFY(Get_CDFBalance(kAdmission, kHospNum));

        addLedger(kAdmission, ledgerLine);
        try {
            Get_CDFBalance(kAdmission, kHospNum);
            QFAIL("no error");
        } catch (const std::exception& e) {
            QCOMPARE(QString::fromUtf8(e.what()), message);
        }
        QCOMPARE(shown(), (QStringList{"0.00", "700.00", "0.00", "700.00", "(700.00)"}));
    }

    // The single CDF row's empty amount is an error too; several rows are summed.
    void emptyCDFAmount()
    {
        db().execute(QStringLiteral("INSERT INTO BILLING..tbParsCDFTransaction (HospNum, Amount) VALUES (?, NULL)"), {kHospNum});
        // With NULL as the only row the call throws; once a second row of 40 exists the rows are
        // summed, the NULL adds nothing and the total is 40.
        QVERIFY_THROWS_EXCEPTION(std::exception, Get_CDFBalance(kAdmission, kHospNum));
        addCDF(kHospNum, 40);
        QVERIFY(Get_CDFBalance(kAdmission, kHospNum));
        QCOMPARE(shown().at(1), QStringLiteral("40.00"));
    }

    void upperTrim_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("blanks and case") << "  cp   "
                                         << "CP";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("inner blanks kept") << " s s1 "
                                           << "S S1";
    }

    void upperTrim()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(Upper_Trim(text), expected);
    }

    // Zeros before any computation; the window's texts and its close button.
    void viewerWindow()
    {
        QCOMPARE(shown(), (QStringList{"0.00", "0.00", "0.00", "0.00", "0.00"}));

        frmCdfViewing& f = form<frmCdfViewing>();
        f.Load();
        QCOMPARE(f.Caption(), QStringLiteral("CDF"));
        QCOMPARE(f.cmdClose->text(), QStringLiteral("&Close"));
        QVERIFY(f.txtHospBill->isReadOnly());
        ui::press(f.window(), QStringLiteral("cmdClose"));
        // Unloading may finish only once events are processed, so this polls instead of checking
        // once. The form object outlives the unload and is used again below.
        QTRY_VERIFY(!f.isLoaded());

        // Amounts set while unloaded show at the next load.
        f.setHospBill(-1234.5);
        // 0.004 rounds to two decimals as plain 0.00.
        f.setNetHospBill(0.004);
        const QStringList texts = shown();
        QCOMPARE(texts.at(0), QStringLiteral("(1,234.50)"));
        QCOMPARE(texts.at(4), QStringLiteral("0.00"));
    }
};

QTEST_MAIN(TestCdf)
#include "test_cdf.moc"
