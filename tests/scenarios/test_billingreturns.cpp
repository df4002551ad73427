// The billing clerk's late charges and the returns of issued items on the
// demo hospital: a late charge to an account Billing reopened, found
// through the receivable window's own search, and a medicine and a supply
// sent back under one credit memo each.
#include "support/messagescript.h"
#include "support/press.h"
#include "support/scenario.h"

#include "charges/frmCharge.h"
#include "chart/frmFinal.h"
#include "mainwindow/mdiORMenu.h"
#include "platform/ui/celleditor.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/form.h"
#include "receivables/frmRecievable.h"
#include "receivables/frmReturn.h"
#include "shared/frmTransaction_UserValidation.h"

#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// Returns, from the chart's pharmacy (button 1) or supply (button 2) menu,
// `quantity` of the issue of `item`, signed by the user and a supervisor.
void returnIssuedItem(scenario::Workstation& ws, int chartButton, const QString& item, const QString& quantity)
{
    MessageScript ms;
    // The chart's button opens its menu; the user picks the return, then
    // closes the menu.
    scenario::returnThroughSupplyMenu(ws, ms, chartButton, [&](QDialog* dlg) {
        frmReturn& r = form<frmReturn>();
        scenario::expectIssuedItemPick(ms, item);
        ui::press(dlg, QStringLiteral("cmdEntry"));
        scenario::enterInCell(r.Editor(), quantity);
        scenario::signAs(ms, QStringLiteral("NURSE01"), QStringLiteral("NOT USED, RETURNED"));
        ms.expectModal(QStringLiteral("frmSupervisorAccessCode"), [](QDialog* sup) {
            ui::typeInto(sup, QStringLiteral("txtUserID"), QStringLiteral("SUPER01"));
            ui::typeInto(sup, QStringLiteral("txtAccessCode"), QStringLiteral("super01"));
            ui::press(sup, QStringLiteral("cmdOption_0"));
            return sup->result();
        });
        // The credit memo slip is previewed; the user closes it.
        ms.expectModal(QStringLiteral("frmReportMedicationsheet"), [](QDialog*) { return int(QDialog::Accepted); })
            .withTitle(QStringLiteral("Reprint Credit Memo Slip"));
        ui::press(dlg, QStringLiteral("cmdPrintSave"));
        ms.expect(QStringLiteral("Are you sure to leave this window?"), vbYes);
        ui::press(dlg, QStringLiteral("cmdClose"));
        return dlg->result();
    });
    ms.verifyDone();
}

} // namespace

class TestBillingReturns : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { scenario::makeDemoHospital(); }

    // The clerk opens "Receivable Update", finds the reopened account by
    // last name, types a medicine and saves it under a new charge slip.
    void lateChargeToAReopenedAccount()
    {
        scenario::Workstation ws;
        ws.logIn(QStringLiteral("BILLING01"), QStringLiteral("billing01"));
        const QString idNum = scenario::admissionOf(QStringLiteral("VILLANUEVA"), QStringLiteral("ROSARIO"));
        QCOMPARE(scenario::count(QStringLiteral("SELECT LateCharges FROM PATIENT_DATA..tbPatient WHERE IdNum = ?"), {idNum}), 1);
        MessageScript ms;
        ws.choose(QStringLiteral("mnuRecvbles"));
        QWidget* w = ws.window(QStringLiteral("frmRecievable"));
        QVERIFY(w);
        frmRecievable& f = form<frmRecievable>();

        scenario::pickReceivable(ms, QStringLiteral("VILLANUEVA"), QStringLiteral("VILLANUEVA, ROSARIO"));
        ui::press(w, QStringLiteral("Command1_3"));
        ms.verifyDone();
        QCOMPARE(f.Patient().txtId.trimmed(), idNum);
        // The ledger and the request status serve the picked patient; the
        // personal information does not.
        QVERIFY(!ws.main().menuItem(QStringLiteral("mnuInfo"))->isEnabled());
        QVERIFY(ws.main().menuItem(QStringLiteral("mnuLedger"))->isEnabled());
        QVERIFY(ws.main().menuItem(QStringLiteral("mnuRS"))->isEnabled());

        scenario::clickCell(f.mshflexEntry, 1, chgDept);
        scenario::enterInCell(f.Editor(), QStringLiteral("PH"));
        scenario::enterInCell(f.Editor(), QStringLiteral("PH002"));
        scenario::enterInCell(f.Editor(), QStringLiteral("2"));
        QCOMPARE(f.mshflexEntry->TextMatrix(1, chgAmount), QStringLiteral("240"));

        ms.expect(QStringLiteral("Please verify that the item(s) entered are true and correct. Especially the Department Code and the "
                                 "Item Code of the Procedure/Item.\n\rDo you want to proceed in saving these charge(s)?"),
                  vbYes);
        scenario::signAs(ms, QStringLiteral("BILLING01"));
        ui::press(w, QStringLiteral("Command1_0"));
        ms.verifyDone();

        QCOMPARE(scenario::count(QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbInvStockCard WHERE IdNum = ? AND ItemID = 'PH002' "
                                                "AND Quantity = 2 AND Amount = 240 AND UserID = 'BILLING01'"),
                                 {idNum}),
                 1);
        QCOMPARE(scenario::count(QStringLiteral("SELECT LateCharges FROM PATIENT_DATA..tbPatient WHERE IdNum = ?"), {idNum}), 0);
        QCOMPARE(f.MSHFlexList->Rows() > 1, true);

        ms.expect(QStringLiteral("Are you sure to leave Receivable Entry?"), vbYes);
        ui::press(w, QStringLiteral("Command1_2"));
        ms.verifyDone();
        QVERIFY(!f.isLoaded());
        for (const char* item : {"mnuInfo", "mnuLedger", "mnuRS"})
            QVERIFY2(!ws.main().menuItem(QString::fromLatin1(item))->isEnabled(), item);
    }

    // Part of what was issued to an admitted patient comes back: the
    // medicine and the supply each go back under a credit memo of their
    // own, with the stock on hand and the bill adjusted. Returns are posted
    // from the chart's pharmacy and supply menus, which need the right to
    // request: the staff nurse posts them, a supervisor signs.
    void returnsAMedicineAndASupply()
    {
        scenario::Workstation ws;
        ws.logIn(QStringLiteral("NURSE01"), QStringLiteral("nurse01"));
        const QString idNum = scenario::admissionOf(QStringLiteral("SALAZAR"), QStringLiteral("BENJAMIN"));
        const int memo = scenario::count(QStringLiteral("SELECT CreditMemo FROM INVENTORY..tbInvCreditMemoCounter"));
        const int vials = scenario::count(QStringLiteral("SELECT OnHand FROM INVENTORY..tbInvOnHand WHERE LocationID = 'PH1' "
                                                         "AND ItemID = 'PH001'"));
        {
            MessageScript ms;
            ws.openChart(QStringLiteral("SALAZAR, BENJAMIN"));
            ms.verifyDone();
        }
        returnIssuedItem(ws, 1, QStringLiteral("PH001"), QStringLiteral("2"));
        returnIssuedItem(ws, 2, QStringLiteral("CS001"), QStringLiteral("4"));

        const QString medicineMemo = QStringLiteral("CM%1").arg(memo, 6, 10, QLatin1Char('0'));
        const QString supplyMemo = QStringLiteral("CM%1").arg(memo + 1, 6, 10, QLatin1Char('0'));
        QCOMPARE(scenario::count(QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbInvStockCard WHERE IdNum = ? AND ItemID = 'PH001' "
                                                "AND Quantity = -2 AND Amount = -700 AND CreditMemoNum = ? AND RevenueID = 'PC'"),
                                 {idNum, medicineMemo}),
                 1);
        QCOMPARE(scenario::count(QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbInvStockCard WHERE IdNum = ? AND ItemID = 'CS001' "
                                                "AND Quantity = -4 AND Amount = -180 AND CreditMemoNum = ? AND RevenueID = 'CC'"),
                                 {idNum, supplyMemo}),
                 1);
        QCOMPARE(scenario::count(QStringLiteral("SELECT COUNT(*) FROM BILLING..tbBillAdjustInfo WHERE IdNum = ? AND RefNum IN (?, ?)"),
                                 {idNum, medicineMemo, supplyMemo}),
                 2);
        QCOMPARE(scenario::count(QStringLiteral("SELECT CreditMemo FROM INVENTORY..tbInvCreditMemoCounter")), memo + 2);
        QCOMPARE(scenario::count(QStringLiteral("SELECT OnHand FROM INVENTORY..tbInvOnHand WHERE LocationID = 'PH1' AND ItemID = 'PH001'")),
                 vials + 2);
    }
};

QTEST_MAIN(TestBillingReturns)
#include "test_billingreturns.moc"
