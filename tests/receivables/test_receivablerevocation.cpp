// Revoking late charges from the receivable window's posted list: one
// line, several checked lines, and the refusals in the window's own words.
#include "receivables_fixture.h"
#include "shared/modReports.h"
#include "support/listpick.h"
#include "support/scenario.h"

using namespace receivablesfixture;

namespace {

// When the service lines were posted: long before any revocation.
const QDateTime kPostedAt(QDate(2020, 1, 15), QTime(14, 30));

// Notes how many transactions the program's connection holds open while
// each message box waits for its answer.
class DepthScript : public MessageScript {
public:
    QList<int> depths;
    int msgBox(const QString& prompt, int buttons, const QString& title) override
    {
        depths << db().transactionDepth();
        return MessageScript::msgBox(prompt, buttons, title);
    }
};

// Another workstation revokes the oxygen line.
void revokeOxygenElsewhere()
{
    Connection other(QStringLiteral("otherworkstation"));
    other.connect(testdb::spec());
    other.call(QStringLiteral("STATION..Nurse_UpdateCharging"),
               {kHospNum, kIdNum, QStringLiteral("OX001"), 500, 1, QVariant(), QStringLiteral("OX"), QStringLiteral("NURSE02"),
                QStringLiteral("I"), QStringLiteral("C"), QStringLiteral("301"), QStringLiteral("C0200O"), QString(), QString(),
                QStringLiteral("ELSEWHERE")});
    other.close();
}

// The oxygen line revoked before the window opens: nothing left of it.
void revokeOxygenEarlier()
{
    db().call(QStringLiteral("STATION..Nurse_UpdateCharging"),
              {kHospNum, kIdNum, QStringLiteral("OX001"), 500, 1, QVariant(), QStringLiteral("OX"), QStringLiteral("NURSE01"),
               QStringLiteral("I"), QStringLiteral("C"), QStringLiteral("301"), QStringLiteral("C0200O"), QString(), QString(),
               QStringLiteral("EARLIER")});
}

// Another workstation's return of one of the two vials under the slip.
void returnOneVialElsewhere()
{
    fromAnotherWorkstation(QStringLiteral("INSERT INTO INVENTORY..tbInvStockCard (IdNum, RefNum, ItemID, Quantity, Amount, LocationID, "
                                          "RevenueID, TransType, CreditMemoNum) VALUES (?, 'C0200O', '1001', -1, -350, 'PH1', 'PC', "
                                          "'C', 'CM000100')"),
                           {kIdNum});
}

} // namespace

class TestReceivableRevocation : public QObject {
    Q_OBJECT

private:
    // Under slip C0200O: two vials with their dosage, oxygen and an
    // appendectomy, on the billed admission.
    static void postLines()
    {
        StockCardEntry e;
        e.HospNum = kHospNum;
        e.IdNum = kIdNum;
        e.ItemID = QStringLiteral("1001");
        e.RefNum = QStringLiteral("C0200O");
        e.Quantity = entry::Decimal::whole(2);
        e.Amount = entry::Money::fromCents(70000);
        e.UserID = QStringLiteral("NURSE01");
        e.DosageID = QStringLiteral("DOS1");
        e.LocationID = QStringLiteral("PH1");
        e.RevenueID = QStringLiteral("PH");
        DrugItem().AppendStockCard(e);
        for (const auto& [item, amount, dept, name] : {std::tuple{"OX001", 500, "OX", "OXYGEN TANK"}, std::tuple{"OR004", 8000, "OR", "APPENDECTOMY"}})
            db().call(QStringLiteral("STATION..Nurse_AppendCharging"),
                      {kHospNum, kIdNum, QString::fromLatin1(item), amount, 1, kPostedAt, QString::fromLatin1(dept), QStringLiteral("X"),
                       QStringLiteral("NURSE01"), QString::fromLatin1(name), QStringLiteral("I"), QStringLiteral("D"),
                       QStringLiteral("301"), QStringLiteral("OR"), QString(), QStringLiteral("C0200O")});
        // The operating room's code for oxygen, and oxygen's own.
        db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoARCode (RevenueID, ItemID, Flag, ARCode) VALUES "
                                    "('OR', 'OX', '2', 'AR-OR-OX'), ('OX', '', '2', 'AR-OX')"));
    }

    static int rowOf(frmRecievable& f, const QString& item)
    {
        for (int r = 1; r < f.MSHFlexList->Rows(); ++r)
            if (f.MSHFlexList->TextMatrix(r, pstItem) == item && !f.MSHFlexList->TextMatrix(r, pstQty).startsWith(QLatin1Char('-')))
                return r;
        return -1;
    }

    static void clickListCell(frmRecievable& f, const QString& item, int col)
    {
        const int row = rowOf(f, item);
        QVERIFY(row > 0);
        f.MSHFlexList->setRow(row);
        f.MSHFlexList->setCol(col);
        QTest::mouseClick(f.MSHFlexList->viewport(), Qt::LeftButton, {}, f.MSHFlexList->cellRect(row, col).center());
    }

    static QVariant revoked(const QString& field, const QString& item)
    {
        return db().scalar(QStringLiteral("SELECT %1 FROM STATION..tbNurseLogBook WHERE ItemID = ? AND Quantity < 0").arg(field), {item});
    }

    static void multiCancel()
    {
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, Value) VALUES ('MultiCancel', '1')"));
    }

private slots:
    void init()
    {
        receivablesfixture::start();
        postLines();
    }
    void cleanup()
    {
        Forms::destroyAll();
        gReport.reset();
    }

    // One line: dated at its own posting, on the operating room's account
    // code for its department.
    void singleRevocation()
    {
        MessageScript ms;
        frmRecievable& f = openOnPatient(ms);
        ms.verifyDone();
        clickListCell(f, QStringLiteral("OX001"), pstDesc);
        ms.expect(QStringLiteral("Are you sure you want to revoke this charge?"), QStringLiteral("Confirmation"), vbQuestion | vbYesNo, vbYes);
        signAs(ms, QStringLiteral("NURSE01"));
        QTest::mouseClick(f.cmdOption(1), Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(revoked(QStringLiteral("TransDate"), QStringLiteral("OX001")).toDateTime(), kPostedAt);
        QCOMPARE(revoked(QStringLiteral("ARCode"), QStringLiteral("OX001")).toString(), QStringLiteral("AR-OR-OX"));
        QCOMPARE(revoked(QStringLiteral("Amount"), QStringLiteral("OX001")).toDouble(), -500.0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseLogBook WHERE Quantity < 0")), 1);
        QVERIFY(!f.cmdOption(0)->isEnabled());
        // The list loaded again draws the revoked line in red, and no other.
        const FlexGrid& L = *f.MSHFlexList;
        int red = 0;
        for (int r = 1; r < L.Rows(); ++r) {
            const bool revokedLine = L.TextMatrix(r, pstQty).startsWith(QLatin1Char('-'));
            QCOMPARE(L.CellForeColor(r, pstDesc) == fromOleColor(255), revokedLine);
            red += revokedLine ? 1 : 0;
        }
        QCOMPARE(red, 1);
    }

    // Each counter-entry names the one who signed the revocation, whatever
    // another window's sign-in leaves in the shared user afterwards: one
    // line or several, a service or a stock line.
    void revocationNamesWhoSigned_data()
    {
        QTest::addColumn<bool>("multiple");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("written"); // the counter-entry's signer
        const QString service = QStringLiteral("SELECT UserID FROM STATION..tbNurseLogBook WHERE ItemID = 'OX001' AND Quantity < 0");
        const QString stock = QStringLiteral("SELECT UserID FROM INVENTORY..tbInvStockCard WHERE ItemID = '1001' AND Quantity < 0");
        QTest::newRow("one service line") << false << "OX001" << service;
        QTest::newRow("one stock line") << false << "1001" << stock;
        QTest::newRow("checked service line") << true << "OX001" << service;
        QTest::newRow("checked stock line") << true << "1001" << stock;
    }
    void revocationNamesWhoSigned()
    {
        QFETCH(bool, multiple);
        QFETCH(QString, item);
        QFETCH(QString, written);
        if (multiple)
            multiCancel();
        MessageScript ms;
        frmRecievable& f = openOnPatient(ms);
        ms.verifyDone();
        clickListCell(f, item, multiple ? int(pstCheck) : int(pstDesc));
        if (!multiple)
            ms.expect(QStringLiteral("Are you sure you want to revoke this charge?"), vbYes);
        scenario::signAsThenReplaced(ms, QStringLiteral("NURSE01"), QStringLiteral("CHARGED TO THE WRONG PATIENT"));
        QTest::mouseClick(f.cmdOption(1), Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(db().scalar(written).toString(), QStringLiteral("NURSE01"));
    }

    // Each counter-entry names the supervisor who approved the revocation,
    // whatever another window's approval leaves in the shared supervisor
    // before the write: one line or several, a service or a stock line.
    void revocationNamesTheApprovingSupervisor_data()
    {
        QTest::addColumn<bool>("multiple");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("written"); // the counter-entry's supervisor
        const QString service = QStringLiteral("SELECT SupervisorID FROM STATION..tbNurseLogBook WHERE ItemID = 'OX001' AND Quantity < 0");
        const QString stock = QStringLiteral("SELECT SupervisorID FROM BILLING..tbBillAdjustInfo WHERE ItemID = '1001' AND Quantity < 0");
        QTest::newRow("one service line") << false << "OX001" << service;
        QTest::newRow("one stock line") << false << "1001" << stock;
        QTest::newRow("checked service line") << true << "OX001" << service;
        QTest::newRow("checked stock line") << true << "1001" << stock;
    }
    void revocationNamesTheApprovingSupervisor()
    {
        QFETCH(bool, multiple);
        QFETCH(QString, item);
        QFETCH(QString, written);
        rightsfixture::addEmployee(QStringLiteral("SUPER01"), QStringLiteral("super01"));
        rightsfixture::setRights(QStringLiteral("SUPER01"), QStringLiteral("|29|"));
        if (multiple)
            multiCancel();
        MessageScript ms;
        frmRecievable& f = openOnPatient(ms);
        ms.verifyDone();
        gIsAllowSupervisorCodeForCancellationOfCharges = true;
        clickListCell(f, item, multiple ? int(pstCheck) : int(pstDesc));
        if (!multiple)
            ms.expect(QStringLiteral("Are you sure you want to revoke this charge?"), vbYes);
        signAs(ms, QStringLiteral("NURSE01"));
        scenario::approveAsThenReplaced(ms, QStringLiteral("SUPER01"));
        QTest::mouseClick(f.cmdOption(1), Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(gSupervisorID, QStringLiteral("SOMEONE"));
        QCOMPARE(db().scalar(written).toString(), QStringLiteral("SUPER01"));
    }

    // Several lines: each checked line's box, revoked together, dated now,
    // each service on its own department's account code and a stock line
    // returned with the dosage it was posted with.
    void multipleRevocation()
    {
        multiCancel();
        // The chart holds another patient, an out-patient elsewhere: the
        // revocation goes by the window's own patient.
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET RoomID = '302' WHERE IdNum = ?"), {kChartIdNum});
        QVERIFY(listpick::stay({.hospNum = QStringLiteral("H-LIST"), .idNum = QStringLiteral("V-LISTB"), .inPatient = false}));
        MessageScript ms;
        frmRecievable& f = openOnPatient(ms);
        ms.verifyDone();
        FlexGrid& L = *f.MSHFlexList;
        const int stock = rowOf(f, QStringLiteral("1001"));
        QCOMPARE(L.TextMatrix(stock, pstDosage), QStringLiteral("DOS1"));
        for (int r = 1; r < L.Rows(); ++r) {
            QVERIFY(L.CellHasCheckBox(r, pstCheck));
            QVERIFY(!L.CellChecked(r, pstCheck));
            QCOMPARE(L.TextMatrix(r, pstCheck), QString());
        }
        clickListCell(f, QStringLiteral("OX001"), pstCheck);
        clickListCell(f, QStringLiteral("1001"), pstCheck);
        clickListCell(f, QStringLiteral("OR004"), pstCheck);
        clickListCell(f, QStringLiteral("OR004"), pstCheck); // unchecked again
        // Coming back to the window keeps the marks.
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(f.window(), &activate);
        QVERIFY(L.CellChecked(rowOf(f, QStringLiteral("OX001")), pstCheck));
        QVERIFY(!L.CellChecked(rowOf(f, QStringLiteral("OR004")), pstCheck));
        signAs(ms, QStringLiteral("NURSE01"));
        QTest::mouseClick(f.cmdOption(1), Qt::LeftButton);
        ms.verifyDone();
        QVERIFY(revoked(QStringLiteral("TransDate"), QStringLiteral("OX001")).toDateTime() > kPostedAt.addDays(1));
        QCOMPARE(revoked(QStringLiteral("ARCode"), QStringLiteral("OX001")).toString(), QStringLiteral("AR-OX"));
        QCOMPARE(revoked(QStringLiteral("PatientType"), QStringLiteral("OX001")).toString(), QStringLiteral("I"));
        QCOMPARE(revoked(QStringLiteral("RoomID"), QStringLiteral("OX001")).toString(), QStringLiteral("301"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseLogBook WHERE ItemID = 'OR004' AND Quantity < 0")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbInvStockCard WHERE ItemID = '1001' AND Quantity = -2 "
                                      "AND Amount = -700 AND DosageID = 'DOS1' AND TransType = 'D'")),
                 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM BILLING..tbBillAdjustInfo WHERE ItemID = '1001' AND Amount = -700")), 1);
        // The list is loaded again, every box empty.
        for (int r = 1; r < L.Rows(); ++r)
            QVERIFY(!L.CellChecked(r, pstCheck));
    }

    // Each checked line keeps the rules it has alone: an operating-room line
    // asks for the supervisor the department wants for it, and a package
    // gives its stocked items back, together with the other checked lines.
    void multipleRevocationKeepsSingleRules_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("orSupervisor"); // the department's supervisor rule for OR lines
        QTest::addColumn<int>("revoked"); // log-book counter-entries of the item
        QTest::addColumn<int>("packageStock"); // stock-card credits tagged with the package
        QTest::newRow("operating-room line, supervisor given up") << "OR004" << true << 0 << 0;
        QTest::newRow("operating-room line, no rule") << "OR004" << false << 1 << 0;
        QTest::newRow("package") << "PK001" << false << 1 << 2;
    }
    void multipleRevocationKeepsSingleRules()
    {
        QFETCH(QString, item);
        QFETCH(bool, orSupervisor);
        QFETCH(int, revoked);
        QFETCH(int, packageStock);
        multiCancel();
        package();
        db().call(QStringLiteral("STATION..Nurse_AppendCharging"),
                  {kHospNum, kIdNum, QStringLiteral("PK001"), 20000, 1, kPostedAt, QStringLiteral("PK"), QStringLiteral("X"),
                   QStringLiteral("NURSE01"), QStringLiteral("APPENDECTOMY PACKAGE"), QStringLiteral("I"), QStringLiteral("D"),
                   QStringLiteral("301"), QStringLiteral("OR"), QString(), QStringLiteral("C0200O")});
        if (orSupervisor)
            db().execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, Value) VALUES ('ORRevenueSupervisorCancel', '1')"));
        MessageScript ms;
        frmRecievable& f = openOnPatient(ms);
        ms.verifyDone();
        clickListCell(f, QStringLiteral("OX001"), pstCheck);
        clickListCell(f, item, pstCheck);
        signAs(ms, QStringLiteral("NURSE01"));
        if (orSupervisor) {
            ms.expectModal(QStringLiteral("frmSupervisorAccessCode"), [](QDialog*) { return 0; });
            ms.expect(QStringLiteral("Selected charge(s) were not revoked! \r\nAre you sure you want to revoke this charge?"),
                      QStringLiteral("Confirmation"), vbQuestion | vbYesNo, vbNo);
        }
        QTest::mouseClick(f.cmdOption(1), Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseLogBook WHERE ItemID = ? AND Quantity < 0"), {item}), revoked);
        // The lines go together or not at all.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseLogBook WHERE ItemID = 'OX001' AND Quantity < 0")), revoked);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbInvStockCard WHERE RefNum = 'C0200O' AND PackageID = 'PK001' "
                                      "AND Quantity < 0")),
                 packageStock);
    }

    // A click on a line offers the reprint only while slips are printed,
    // whatever the charge screen's own printing switch says.
    void listClickOffersReprint_data()
    {
        QTest::addColumn<bool>("printSlips");
        QTest::newRow("slips printed") << true;
        QTest::newRow("slips not printed") << false;
    }
    void listClickOffersReprint()
    {
        QFETCH(bool, printSlips);
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET IsPrintChargeSlip = ?"), {printSlips ? 1 : 0});
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, Value) VALUES ('OREnableChargeSlipPrinting', '1')"));
        MessageScript ms;
        frmRecievable& f = openOnPatient(ms);
        ms.verifyDone();
        clickListCell(f, QStringLiteral("OX001"), pstDesc);
        QCOMPARE(f.cmdOption(0)->isEnabled(), printSlips);
        QVERIFY(f.cmdOption(1)->isEnabled());
    }

    // The discount slip of the client that prints one names the window's own
    // patient's pay class and payer, whoever the patient list has selected.
    void discountSlipOfTheWindowsPatient_data()
    {
        QTest::addColumn<QString>("account"); // the visit's account ("" pays itself)
        QTest::addColumn<QString>("payer");
        QTest::newRow("company account") << "ACC9"
                                         << "ACME MINING";
        QTest::newRow("own account") << ""
                                     << "PERSONAL";
    }
    void discountSlipOfTheWindowsPatient()
    {
        QFETCH(QString, account);
        QFETCH(QString, payer);
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET clientname = 'TAVO', IsPrintChargeSlip = 1"));
        db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoCompany (AccountNum, Company) VALUES ('ACC9', 'ACME MINING')"));
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbOutPatient SET PatientType = 'PAY', AccountNum = ? WHERE IdNum = ?"),
                     {account.isEmpty() ? QVariant() : QVariant(account), kVisitIdNum});
        db().call(QStringLiteral("STATION..Nurse_AppendCharging"),
                  {QStringLiteral("H0002"), kVisitIdNum, QStringLiteral("OR004"), 8000, 1, kPostedAt, QStringLiteral("OR"),
                   QStringLiteral("X"), QStringLiteral("NURSE01"), QStringLiteral("APPENDECTOMY"), QStringLiteral("O"),
                   QStringLiteral("D"), QStringLiteral("ER/OPD"), QStringLiteral("OR"), QString(), QStringLiteral("C0300O")});
        // Someone else is selected in the patient list.
        QVERIFY(listpick::stay({.hospNum = QStringLiteral("H-LIST"), .idNum = QStringLiteral("A-LIST"), .accountNum = QStringLiteral("ACC-LIST"), .company = QStringLiteral("OTHER CO")}));
        MessageScript ms;
        frmRecievable& f = openOnVisit(ms);
        ms.verifyDone();
        clickListCell(f, QStringLiteral("OR004"), pstDesc);
        QTest::mouseClick(f.cmdOption(0), Qt::LeftButton);
        ms.verifyDone();
        QVERIFY(gReport);
        const QString slip = gReport->toText();
        QVERIFY2(slip.contains(QStringLiteral("Class: PAY PATIENT")), qPrintable(slip));
        QVERIFY2(slip.contains(QStringLiteral("Company: ") + payer), qPrintable(slip));
    }

    // The line changes on another workstation while the revocation is being
    // signed: revoked there, or one of its vials returned. The revocation
    // reads the line again inside its transaction, refuses in words and
    // writes nothing, for the checked lines with it either.
    void changedWhileSigning_data()
    {
        QTest::addColumn<bool>("multiple");
        QTest::addColumn<QString>("item"); // the line clicked (or checked with the oxygen)
        QTest::addColumn<bool>("returned"); // a vial returned, else the oxygen revoked
        QTest::addColumn<QString>("message");
        QTest::newRow("one service line, revoked")
            << false << "OX001" << false
            << "OXYGEN TANK under charge slip C0200O was revoked or returned since the list was loaded: 0 of the 1 listed is left to revoke. "
               "Nothing was revoked; the list now shows the charges as they stand.";
        QTest::newRow("one stock line, a vial returned")
            << false << "1001" << true
            << "CEFAZOLIN under charge slip C0200O was revoked or returned since the list was loaded: 1 of the 2 listed is left to revoke. "
               "Nothing was revoked; the list now shows the charges as they stand.";
        QTest::newRow("checked lines, a vial returned")
            << true << "1001" << true
            << "CEFAZOLIN under charge slip C0200O was revoked or returned since the list was loaded: 1 of the 2 listed is left to revoke. "
               "Nothing was revoked; the list now shows the charges as they stand.";
    }
    void changedWhileSigning()
    {
        QFETCH(bool, multiple);
        QFETCH(QString, item);
        QFETCH(bool, returned);
        QFETCH(QString, message);
        if (multiple)
            multiCancel();
        MessageScript ms;
        frmRecievable& f = openOnPatient(ms);
        ms.verifyDone();
        if (multiple) {
            clickListCell(f, QStringLiteral("OX001"), pstCheck);
            clickListCell(f, item, pstCheck);
        } else {
            clickListCell(f, item, pstDesc);
            ms.expect(QStringLiteral("Are you sure you want to revoke this charge?"), vbYes);
        }
        const int before = count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseLogBook WHERE Quantity < 0"));
        signAfter(ms, QStringLiteral("NURSE01"), [returned] {
            if (returned)
                returnOneVialElsewhere();
            else
                revokeOxygenElsewhere();
        });
        ms.expect(message, QStringLiteral("Notification"), vbExclamation, vbOK);
        QTest::mouseClick(f.cmdOption(1), Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseLogBook WHERE Quantity < 0")), before + (returned ? 0 : 1));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbInvStockCard WHERE TransType = 'D'")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM BILLING..tbBillAdjustInfo")), 0);
    }

    // Another workstation's return of a vial is under way, the rows
    // locked, when the line is revoked: the revocation waits for it and then
    // refuses what was returned (PostgreSQL; SQLite lets one writer in at a
    // time anyway).
    void waitsForAReturnUnderWay()
    {
        SKIP_UNLESS_POSTGRES();
        MessageScript ms;
        frmRecievable& f = openOnPatient(ms);
        ms.verifyDone();
        clickListCell(f, QStringLiteral("1001"), pstDesc);
        ms.expect(QStringLiteral("Are you sure you want to revoke this charge?"), vbYes);
        WriteUnderWay giveBack(QStringLiteral("SELECT LineID FROM INVENTORY..tbInvStockCard WHERE IdNum = ? AND ItemID = '1001' AND "
                                              "RefNum = 'C0200O'"),
                               QStringLiteral("INSERT INTO INVENTORY..tbInvStockCard (IdNum, RefNum, ItemID, Quantity, Amount, LocationID, "
                                              "RevenueID, TransType) SELECT IdNum, 'C0200O', '1001', -1, -350, 'PH1', 'PC', 'C' FROM "
                                              "PATIENT_DATA..tbPatient WHERE IdNum = ?"),
                               {kIdNum});
        signAfter(ms, QStringLiteral("NURSE01"), [&] { giveBack.start(); });
        ms.expectContaining(QStringLiteral("1 of the 2 listed is left to revoke"));
        QTest::mouseClick(f.cmdOption(1), Qt::LeftButton);
        giveBack.finish();
        ms.verifyDone();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbInvStockCard WHERE TransType = 'D'")), 0);
        QCOMPARE(count(QStringLiteral("SELECT SUM(Quantity) FROM INVENTORY..tbInvStockCard WHERE ItemID = '1001' AND RefNum = 'C0200O'")), 1);
    }

    // A checked line revoked elsewhere after it was checked is said and
    // passed over while no transaction is open, so that nothing is held
    // locked behind the message; the other checked line is revoked.
    void zeroMessageHoldsNoTransaction()
    {
        multiCancel();
        DepthScript ms;
        frmRecievable& f = openOnPatient(ms);
        ms.verifyDone();
        clickListCell(f, QStringLiteral("OX001"), pstCheck);
        clickListCell(f, QStringLiteral("OR004"), pstCheck);
        signAfter(ms, QStringLiteral("NURSE01"), [] { revokeOxygenElsewhere(); });
        ms.expect(QStringLiteral("Can't revoke this charge. The Total Amount is already zero(0)."), QStringLiteral("Notification"), vbCritical,
                  vbOK);
        ms.depths.clear();
        QTest::mouseClick(f.cmdOption(1), Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(ms.depths, QList<int>{0});
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseLogBook WHERE ItemID = 'OR004' AND Quantity < 0")), 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseLogBook WHERE ItemID = 'OX001' AND Quantity < 0")), 1);
    }

    // Each refusal in the words and the kind of box of the revocation that
    // meets it; nothing is written.
    void refusals_data()
    {
        QTest::addColumn<bool>("multiple");
        QTest::addColumn<bool>("supervisor"); // refused at the supervisor's code, else at the re-validation
        QTest::addColumn<bool>("nothingLeft");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("buttons");
        QTest::newRow("one line, not re-validated")
            << false << false << false << "Selected charge(s) will not be revoked! \r\nAre you sure you want to revoke this charge?"
            << "Notification" << int(vbInformation | vbYesNo);
        QTest::newRow("checked lines, not re-validated")
            << true << false << false << "Selected charges will not be revoked! \r\nAre you sure you want to revoke this charge?"
            << "Confirmation" << int(vbQuestion | vbYesNo);
        QTest::newRow("one line, no supervisor")
            << false << true << false << "Selected charge(s) will not be revoked! \r\nAre you sure you want to revoke this Charge(s)?"
            << "Notification" << int(vbInformation | vbYesNo);
        QTest::newRow("checked lines, no supervisor")
            << true << true << false << "Selected charge(s) were not revoked! \r\nAre you sure you want to revoke this charge?"
            << "Confirmation" << int(vbQuestion | vbYesNo);
        QTest::newRow("one line with nothing left")
            << false << false << true << "Can't revoke this charge! The Total Amount is already zero(0)."
            << "Notification" << int(vbCritical);
    }
    void refusals()
    {
        QFETCH(bool, multiple);
        QFETCH(bool, supervisor);
        QFETCH(bool, nothingLeft);
        QFETCH(QString, message);
        QFETCH(QString, title);
        QFETCH(int, buttons);
        if (multiple)
            multiCancel();
        if (nothingLeft)
            revokeOxygenEarlier();
        const int before = count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseLogBook WHERE Quantity < 0"));
        MessageScript ms;
        frmRecievable& f = openOnPatient(ms);
        ms.verifyDone();
        gIsAllowSupervisorCodeForCancellationOfCharges = supervisor;
        clickListCell(f, QStringLiteral("OX001"), multiple ? int(pstCheck) : int(pstDesc));
        if (nothingLeft) {
            ms.expect(message, title, buttons, vbOK);
        } else {
            if (!multiple)
                ms.expect(QStringLiteral("Are you sure you want to revoke this charge?"), vbYes);
            if (supervisor) {
                signAs(ms, QStringLiteral("NURSE01"));
                ms.expectModal(QStringLiteral("frmSupervisorAccessCode"), [](QDialog*) { return 0; });
            } else {
                ms.expectModal(QStringLiteral("frmTransaction_UserValidation"), [](QDialog*) { return 0; });
            }
            ms.expect(message, title, buttons, vbNo);
        }
        QTest::mouseClick(f.cmdOption(1), Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseLogBook WHERE Quantity < 0")), before);
        if (multiple)
            QVERIFY(f.MSHFlexList->CellChecked(rowOf(f, QStringLiteral("OX001")), pstCheck));
    }

    // "Revoke" with several lines revocable at once and none of them
    // checked asks for a choice and writes nothing: a line checked and
    // unchecked again, or a line with nothing left, which is said at its
    // check box and stays unchecked.
    void revokeCheckedWithNoneChecked_data()
    {
        QTest::addColumn<bool>("nothingLeft");
        QTest::newRow("a line checked and unchecked again") << false;
        QTest::newRow("a line with nothing left clicked") << true;
    }
    void revokeCheckedWithNoneChecked()
    {
        QFETCH(bool, nothingLeft);
        multiCancel();
        if (nothingLeft)
            revokeOxygenEarlier();
        const int before = count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseLogBook WHERE Quantity < 0"));
        MessageScript ms;
        frmRecievable& f = openOnPatient(ms);
        ms.verifyDone();
        if (nothingLeft) {
            ms.expect(QStringLiteral("Can't revoke this charge. The Total Amount is already zero(0)."), QStringLiteral("Notification"),
                      vbCritical, vbOK);
            clickListCell(f, QStringLiteral("OX001"), pstCheck);
            ms.verifyDone();
        } else {
            clickListCell(f, QStringLiteral("OX001"), pstCheck);
            QVERIFY(f.MSHFlexList->CellChecked(rowOf(f, QStringLiteral("OX001")), pstCheck));
            clickListCell(f, QStringLiteral("OX001"), pstCheck);
        }
        QVERIFY(!f.MSHFlexList->CellChecked(rowOf(f, QStringLiteral("OX001")), pstCheck));
        ms.expect(QStringLiteral("Please select items to revoke."), QStringLiteral("Notification"), vbInformation, vbOK);
        QTest::mouseClick(f.cmdOption(1), Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseLogBook WHERE Quantity < 0")), before);
    }
};

QTEST_MAIN(TestReceivableRevocation)
#include "test_receivablerevocation.moc"
