// Money and records kept whole on the demo hospital: a doctors' meal that
// stays on a line whose price was typed, checked posted lines that are
// revoked under every rule a single line has, a return whose slip failed to
// print and is posted once, signed by a nurse and approved by a supervisor,
// and an examination's price kept exact in the order cart.
#include "support/messagescript.h"
#include "support/press.h"
#include "support/scenario.h"

#include "entry/chargedialogs.h"
#include "charges/frmCharge.h"
#include "chart/frmFinal.h"
#include "mainwindow/mdiORMenu.h"
#include "examrequests/modOrderCart.h"
#include "orders/pgChartOrders.h"
#include "platform/db/connection.h"
#include "platform/reports/report.h"
#include "platform/ui/celleditor.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/form.h"
#include "receivables/frmReturn.h"
#include "shared/frmTransaction_UserValidation.h"
#include "shared/modReports.h"
#include "support/testowner.h"

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

namespace {

using scenario::signAs;

void supervisorSigns(MessageScript& ms)
{
    ms.expectModal(QStringLiteral("frmSupervisorAccessCode"), [](QDialog* sup) {
        ui::typeInto(sup, QStringLiteral("txtUserID"), QStringLiteral("SUPER01"));
        ui::typeInto(sup, QStringLiteral("txtAccessCode"), QStringLiteral("super01"));
        ui::press(sup, QStringLiteral("cmdOption_0"));
        return sup->result();
    });
}

// The charge screen of the chart's patient, opened from the chart.
frmCharge& openCharges(scenario::Workstation& ws, const QString& patient)
{
    MessageScript ms;
    ws.openChart(patient);
    frmFinal& chart = form<frmFinal>();
    if (!QTest::qWaitFor([&] { return chart.isLoaded() && !chart.PatientName().isEmpty(); }, 5000))
        QTest::qFail("the chart did not load", __FILE__, __LINE__);
    QTest::mouseClick(chart.cmdNextPatient(5), Qt::LeftButton);
    ms.verifyDone();
    return form<frmCharge>();
}

} // namespace

class TestMoneyKept : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { scenario::makeDemoHospital(); }

    // With doctors' meals charged, the clerk gives an operating-room fee a
    // meal and then types its price: the amount is the price and the meal.
    void typedPriceKeepsTheDoctorsMeal()
    {
        testdb::owner().execute(QStringLiteral("UPDATE STATION..tbNursing_Settings SET ORDRMealDoctors = 1"));
        scenario::Workstation ws;
        ws.logIn(QStringLiteral("BILLING01"), QStringLiteral("billing01"));
        frmCharge& f = openCharges(ws, QStringLiteral("DELA CRUZ"));
        QVERIFY(f.isLoaded());
        MessageScript ms;
        ms.expectModal(QStringLiteral("frmMeals"), [](QDialog* dlg) {
            ui::typeInto(dlg, QStringLiteral("txtAmount"), QStringLiteral("150"));
            ui::typeInto(dlg, QStringLiteral("txtRemarks"), QStringLiteral("LUNCH"));
            ui::press(dlg, QStringLiteral("cmdOk"));
            return dlg->result();
        });
        scenario::enterInCell(f.Editor(), QStringLiteral("OR"));
        scenario::enterInCell(f.Editor(), QStringLiteral("OR001"));
        scenario::enterInCell(f.Editor(), QStringLiteral("1"));
        ms.verifyDone();
        FlexGrid& g = *f.mshflexEntry;
        QCOMPARE(g.TextMatrix(1, chgAmount), QStringLiteral("3650"));
        QCOMPARE(f.Editor()->col(), int(chgPrice));
        scenario::enterInCell(f.Editor(), QStringLiteral("9000"));
        ms.verifyDone();
        QCOMPARE(g.TextMatrix(1, chgPrice), QStringLiteral("9000"));
        QCOMPARE(g.TextMatrix(1, chgAmount), QStringLiteral("9150"));
        testdb::owner().execute(QStringLiteral("UPDATE STATION..tbNursing_Settings SET ORDRMealDoctors = 0"));
    }

    // Where lines are revoked by their check marks, every posted line shows
    // an empty box; the clerk ticks an operating-room line, and revoking it
    // asks for the supervisor that line asks for alone.
    void checkedLinesKeepTheSingleRules()
    {
        scenario::setSwitch(QStringLiteral("MultiCancel"));
        scenario::setSwitch(QStringLiteral("ORRevenueSupervisorCancel"));
        const QVariant hospitalRule = scenario::scalar(QStringLiteral("SELECT isAllowSupervisorCodeForCancellationOfCharges FROM PATIENT_DATA..tbHospitalInfo"));
        testdb::owner().execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET isAllowSupervisorCodeForCancellationOfCharges = 0"));
        scenario::Workstation ws;
        ws.logIn(QStringLiteral("BILLING01"), QStringLiteral("billing01"));
        frmCharge& f = openCharges(ws, QStringLiteral("DELA CRUZ"));
        FlexGrid& L = *f.MSHFlexList;
        for (int r = 1; r < L.Rows(); ++r) {
            QVERIFY(L.CellHasCheckBox(r, pstCheck));
            QVERIFY(!L.CellChecked(r, pstCheck));
        }
        int row = -1;
        for (int r = 1; r < L.Rows() && row < 0; ++r)
            if (L.TextMatrix(r, pstDept).trimmed() == QLatin1String("OR") && !L.TextMatrix(r, pstQty).startsWith(QLatin1Char('-')))
                row = r;
        QVERIFY(row > 0);
        const QString item = L.TextMatrix(row, pstItem);
        const QString slip = L.TextMatrix(row, pstSlip);
        scenario::clickCell(&L, row, pstCheck);
        QVERIFY(L.CellChecked(row, pstCheck));

        MessageScript ms;
        signAs(ms, QStringLiteral("BILLING01"), QStringLiteral("WRONG PATIENT"));
        supervisorSigns(ms);
        ui::press(f.window(), QStringLiteral("cmdOption_1"));
        ms.verifyDone();
        QCOMPARE(scenario::count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseLogBook WHERE ItemID = ? AND ReferenceNum = ? "
                                                "AND Quantity < 0"),
                                 {item, slip}),
                 1);
        scenario::setSwitch(QStringLiteral("MultiCancel"), QStringLiteral("0"));
        scenario::setSwitch(QStringLiteral("ORRevenueSupervisorCancel"), QStringLiteral("0"));
        testdb::owner().execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET isAllowSupervisorCodeForCancellationOfCharges = ?"),
                                {hospitalRule});
    }

    // A nurse returns gloves with the line's reason and her own, a
    // supervisor approves; the slip fails to print the first time. Post
    // again prints the same credit memo and writes nothing more, and the
    // memo names the nurse and the supervisor each as themselves.
    void returnPostsOnceAndKeepsItsPeople()
    {
        scenario::Workstation ws;
        ws.logIn(QStringLiteral("NURSE01"), QStringLiteral("nurse01"));
        const QString idNum = scenario::admissionOf(QStringLiteral("SALAZAR"), QStringLiteral("BENJAMIN"));
        const int memo = scenario::count(QStringLiteral("SELECT CreditMemo FROM INVENTORY..tbInvCreditMemoCounter"));
        const QString memoNumber = QStringLiteral("CM%1").arg(memo, 6, 10, QLatin1Char('0'));
        const int onHand = scenario::count(QStringLiteral("SELECT OnHand FROM INVENTORY..tbInvOnHand WHERE LocationID = 'CS1' "
                                                          "AND ItemID = 'CS001'"));
        {
            MessageScript ms;
            ws.openChart(QStringLiteral("SALAZAR, BENJAMIN"));
            ms.verifyDone();
        }
        QString slip;
        MessageScript ms;
        // The chart's supply button opens its menu; the nurse picks the return,
        // then closes the menu.
        scenario::returnThroughSupplyMenu(ws, ms, 2, [&](QDialog* dlg) {
            frmReturn& r = form<frmReturn>();
            scenario::expectIssuedItemPick(ms, QStringLiteral("CS001"));
            ui::press(dlg, QStringLiteral("cmdEntry"));
            scenario::enterInCell(r.Editor(), QStringLiteral("1"));
            scenario::doubleClickCell(r.flexMSEntry, 1, retRemarks);
            scenario::enterInCell(r.Editor(), QStringLiteral("unused"));

            // The slip's viewer cannot open: the return is posted all the same.
            signAs(ms, QStringLiteral("NURSE01"), QStringLiteral("Unused, returned to CSR"));
            supervisorSigns(ms);
            ms.expectModal(QStringLiteral("frmReportMedicationsheet"), [](QDialog*) -> int {
                throw reports::ReportError(QStringLiteral("The printer is not available."));
            });
            ms.expectContaining(QStringLiteral("The printer is not available."));
            ui::press(dlg, QStringLiteral("cmdPrintSave"));

            // Post again: the same memo is printed, nothing more is written.
            signAs(ms, QStringLiteral("NURSE01"), QStringLiteral("Unused, returned to CSR"));
            supervisorSigns(ms);
            ms.expectModal(QStringLiteral("frmReportMedicationsheet"), [&slip](QDialog*) {
                slip = gReport ? gReport->toText() : QString();
                return int(QDialog::Accepted);
            });
            ui::press(dlg, QStringLiteral("cmdPrintSave"));
            ms.expect(QStringLiteral("Are you sure to leave this window?"), vbYes);
            ui::press(dlg, QStringLiteral("cmdClose"));
            return dlg->result();
        });
        ms.verifyDone();

        QCOMPARE(scenario::count(QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbInvStockCard WHERE IdNum = ? AND CreditMemoNum = ?"),
                                 {idNum, memoNumber}),
                 1);
        QCOMPARE(scenario::count(QStringLiteral("SELECT COUNT(*) FROM BILLING..tbBillAdjustInfo WHERE RefNum = ? AND SupervisorID = 'SUPER01' "
                                                "AND Remarks = 'Unused, returned to CSR'"),
                                 {memoNumber}),
                 1);
        QCOMPARE(scenario::count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseCreditMemoCommunication WHERE CreditMemoNum = ? "
                                                "AND Remarks = 'UNUSED'"),
                                 {memoNumber}),
                 1);
        QCOMPARE(scenario::count(QStringLiteral("SELECT OnHand FROM INVENTORY..tbInvOnHand WHERE LocationID = 'CS1' AND ItemID = 'CS001'")),
                 onHand + 1);
        QCOMPARE(scenario::count(QStringLiteral("SELECT CreditMemo FROM INVENTORY..tbInvCreditMemoCounter")), memo + 1);
        const QString nurse = scenario::scalar(QStringLiteral("SELECT LastName FROM PASSWORD..tbpasswordmain WHERE EmployeeID = 'NURSE01'"))
                                  .toString();
        const QString supervisor = scenario::scalar(QStringLiteral("SELECT LastName FROM PASSWORD..tbpasswordmain WHERE EmployeeID = 'SUPER01'"))
                                       .toString();
        QVERIFY2(slip.contains(QStringLiteral("Reason: Unused, returned to CSR")), qPrintable(slip));
        QVERIFY2(slip.contains(QStringLiteral("Encoded by: ") + nurse), qPrintable(slip));
        QVERIFY2(slip.contains(QStringLiteral("(NURSE01)")), qPrintable(slip));
        QVERIFY2(slip.contains(QStringLiteral("Approved by: ") + supervisor), qPrintable(slip));
    }

    // An international patient's examination is raised by a tenth: the
    // cart shows the price as it is, no cents made up or rounded away.
    void internationalPriceKeptExact()
    {
        scenario::setSwitch(QStringLiteral("ORAllowInternationalRate"));
        scenario::Workstation ws;
        ws.logIn(QStringLiteral("NURSE01"), QStringLiteral("nurse01"));
        MessageScript ms;
        ws.openChart(QStringLiteral("MERCADO, FERDINAND"));
        frmFinal& chart = form<frmFinal>();
        QVERIFY(QTest::qWaitFor([&] { return chart.isLoaded() && !chart.PatientName().isEmpty(); }, 5000));
        ms.verifyDone();
        const QString idNum = chart.AdmissionNumber();
        testdb::owner().execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET isInternational = 'Y' WHERE IDNum = ?"), {idNum});
        pgChartOrders* orders = chart.Orders;
        scenario::pickTab(chart.tabSSTab1, QStringLiteral("Send Requests"));
        QListWidget* list = orders->lstListLaboratory;
        QListWidgetItem* item = list->item(list->count() - 1);
        const QString code = item->data(Qt::UserRole).toString();
        // Billing's price for the examination, in centavos that a tenth does not round.
        testdb::owner().execute(QStringLiteral("UPDATE BUILD_FILE..tbCoLabExam SET RateA = 123.45, RateB = 123.45, RateC = 123.45, "
                                               "RateD = 123.45, RateE = 123.45, RateF = 123.45, RateG = 123.45, RateH = 123.45 "
                                               "WHERE LabExamID = ?"),
                                {code});
        scenario::tickExamination(ms, list, item);
        ms.verifyDone();
        const int row = scenario::findRow(orders->mshflexOrders, cart::Code, code);
        QVERIFY(row > 0);
        QCOMPARE(orders->mshflexOrders->TextMatrix(row, cart::Amount), QStringLiteral("135.795"));
        testdb::owner().execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET isInternational = 'N' WHERE IDNum = ?"), {idNum});
        scenario::setSwitch(QStringLiteral("ORAllowInternationalRate"), QStringLiteral("0"));
    }
};

QTEST_MAIN(TestMoneyKept)
#include "test_moneykept.moc"
