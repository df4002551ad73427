// The charge screen's writes a supervisor approves: a changed unit price
// and a revocation. Each records the supervisor its own approval returned
// and the reason that goes with it, though another window's sign-ins
// replace the shared user, supervisor and reason right after each OK.
#include "charges_fixture.h"
#include "shared/frmSupervisorAccessCode.h"
#include "support/press.h"
#include "support/scenario.h"

using namespace chargesfixture;

class TestApprovals : public QObject {
    Q_OBJECT

private:
    static QStringList rows(const QString& sql)
    {
        QStringList out;
        RecordSet rs = db().open(sql);
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList cells;
            for (int i = 0; i < rs.FieldCount(); ++i)
                cells << rs.Fields(i).toString();
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }

    static void clickListCell(frmCharge& f, int row, int col)
    {
        f.MSHFlexList->setRow(row);
        f.MSHFlexList->setCol(col);
        QTest::mouseClick(f.MSHFlexList->viewport(), Qt::LeftButton, {}, f.MSHFlexList->cellRect(row, col).center());
    }

private slots:
    void init()
    {
        start();
        rightsfixture::addEmployee(QStringLiteral("SUPER01"), QStringLiteral("super01"));
        rightsfixture::setRights(QStringLiteral("SUPER01"), QStringLiteral("|29|"));
    }
    void cleanup()
    {
        Forms::destroyAll();
    }

    // A price typed over the looked-up one waits for a supervisor where the
    // department says so: approved, the posting records the approver with
    // both prices; closed, the line goes back to its looked-up price.
    void changedPrice_data()
    {
        QTest::addColumn<bool>("approved");
        QTest::addColumn<QString>("price"); // the line's price after the dialog
        QTest::addColumn<QStringList>("recorded"); // supervisor, old and new amount, signer
        QTest::newRow("approved") << true << "9000" << QStringList{"SUPER01|8000|9000|NURSE01"};
        QTest::newRow("dialog closed") << false << "8000" << QStringList();
    }
    void changedPrice()
    {
        QFETCH(bool, approved);
        QFETCH(QString, price);
        QFETCH(QStringList, recorded);
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET IsAllowEditAmount = 1"));
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, Value) VALUES ('ORSupervisorEditAmountPostCharge', '1')"));
        frmCharge& f = open();
        enter(f, QStringLiteral("OR"));
        enter(f, QStringLiteral("OR004"));
        enter(f, QStringLiteral("1"));
        QCOMPARE(f.Editor()->col(), int(chgPrice));
        MessageScript ms;
        if (approved)
            scenario::approveAsThenReplaced(ms, QStringLiteral("SUPER01"));
        else
            ms.expectModal(QStringLiteral("frmSupervisorAccessCode"), [](QDialog* dlg) {
                ui::press(dlg, QStringLiteral("cmdOption_1"));
                return dlg->result();
            });
        enter(f, QStringLiteral("9000"));
        ms.verifyDone();
        QCOMPARE(f.mshflexEntry->TextMatrix(1, chgPrice), price);
        QCOMPARE(f.mshflexEntry->TextMatrix(1, chgAmount), price);

        ms.expect(QStringLiteral("Please verify that the items entered are true and correct. \n\rDo you want to proceed in saving "
                                 "these charges?"),
                  vbYes);
        scenario::signAsThenReplaced(ms, QStringLiteral("NURSE01"));
        ms.expectModal(QStringLiteral("frmRequestingDoctor"), [](QDialog*) { return 0; });
        ms.expect(QStringLiteral("Print Charge Slip! [YES] Preprinted Form [NO] Blank Paper"), vbNo);
        QTest::mouseClick(f.Command1(0), Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(rows(QStringLiteral("SELECT Amount FROM STATION..tbNurseLogBook WHERE ItemID = 'OR004'")), QStringList{price});
        QCOMPARE(rows(QStringLiteral("SELECT SupervisorID, OldAmount, NewAmount, UserID FROM STATION..tbNurseSupervisorTransaction")),
                 recorded);
    }

    // A revocation records the supervisor who approved it and the
    // approval's remark; one that needs no supervisor records none, and the
    // reason the signer typed. The same for a stock line (its billing
    // adjustment) and a service (its counter-entry in the charge log).
    void revocation_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("supervised");
        QTest::addColumn<QString>("written"); // the revocation's supervisor and remark
        QTest::addColumn<QString>("expected");
        const QString adjustment = QStringLiteral("SELECT SupervisorID, Remarks FROM BILLING..tbBillAdjustInfo WHERE ItemID = '1001'");
        const QString counterEntry = QStringLiteral("SELECT SupervisorID, Remarks FROM STATION..tbNurseLogBook WHERE ItemID = 'OR004' "
                                                    "AND Quantity < 0");
        QTest::newRow("stock line, approved") << "1001" << true << adjustment << "SUPER01|Allowed";
        QTest::newRow("service, approved") << "OR004" << true << counterEntry << "SUPER01|Allowed";
        QTest::newRow("stock line, no supervisor asked") << "1001" << false << adjustment << "|WRONG PATIENT";
        QTest::newRow("service, no supervisor asked") << "OR004" << false << counterEntry << "|WRONG PATIENT";
    }
    void revocation()
    {
        QFETCH(QString, item);
        QFETCH(bool, supervised);
        QFETCH(QString, written);
        QFETCH(QString, expected);
        postTwoLines();
        if (supervised)
            db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET isAllowSupervisorCodeForCancellationOfCharges = 1"));
        frmCharge& f = open();
        f.Load_PostedCharges();
        int row = -1;
        for (int r = 1; r < f.MSHFlexList->Rows(); ++r)
            if (f.MSHFlexList->TextMatrix(r, pstItem) == item)
                row = r;
        QVERIFY(row > 0);

        MessageScript ms;
        ms.expect(QStringLiteral("Are you sure you want to revoke this charge?"), vbYes);
        scenario::signAsThenReplaced(ms, QStringLiteral("NURSE01"), QStringLiteral("WRONG PATIENT"));
        if (supervised)
            scenario::approveAsThenReplaced(ms, QStringLiteral("SUPER01"));
        clickListCell(f, row, pstDesc);
        QTest::mouseClick(f.cmdOption(1), Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(rows(written), QStringList{expected});
    }
};

QTEST_MAIN(TestApprovals)
#include "test_approvals.moc"
