// On the demo hospital: the nurse prints a patient's pending requests from
// the request-status page, and the billing clerk works the lines of a late
// charge (the packages, a line taken out again, where Enter goes next).
#include "support/messagescript.h"
#include "support/press.h"
#include "support/scenario.h"

#include "chart/frmFinal.h"
#include "charges/frmCharge.h"
#include "charges/frmListPackage.h"
#include "mainwindow/mdiORMenu.h"
#include "orders/pgChartOrders.h"
#include "orders/pgRequestStatus.h"
#include "platform/ui/celleditor.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/form.h"
#include "receivables/frmRecievable.h"
#include "receivables/frmSearchRecievable.h"
#include "shared/frmReportViewer.h"
#include "shared/globals.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// Types into the cell editor over the grid, then Enter.
void enter(CellEditor* editor, const QString& text)
{
    QVERIFY2(editor->isEditing(), "the cell editor is not open");
    QLineEdit* box = editor->lineEdit();
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

} // namespace

class TestPendingAndLateLines : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { scenario::makeDemoHospital(); }

    // With the hospital's print switch on, the all-station label of the
    // request-status page says so, and one click on it shows the patient's
    // pending requests and then every station's.
    void nursePrintsPendingRequests()
    {
        scenario::setSwitch(QStringLiteral("NurseEnablePrintRequested"));
        scenario::Workstation ws;
        ws.logIn(QStringLiteral("NURSE01"), QStringLiteral("nurse01"));
        MessageScript ms;
        ws.openChart(QStringLiteral("MERCADO, FERDINAND"));
        frmFinal& chart = form<frmFinal>();
        QVERIFY2(QTest::qWaitFor([&] { return chart.isLoaded() && !chart.PatientName().isEmpty(); }, 5000), "the chart did not load its patient");
        scenario::pickTab(chart.tabSSTab1, QStringLiteral("Nurses Activity Request"));
        QLabel* label = chart.Orders->status->lblPendingRequest[1];
        QVERIFY(label->isVisibleTo(chart.window()));
        QCOMPARE(label->text(), QStringLiteral("Print Pending Requests."));
        QVERIFY(label->font().bold());
        frmReportViewer::closeAll();
        QTest::mouseClick(label, Qt::LeftButton);
        ms.verifyDone();
        QStringList shown;
        for (frmReportViewer* v : frmReportViewer::openViewers())
            shown << v->Caption();
        QCOMPARE(shown, (QStringList{QStringLiteral("REQUESTS LISTS"), QStringLiteral("List of All Pending Requests By All Station")}));
        frmReportViewer::closeAll();
        scenario::setSwitch(QStringLiteral("NurseEnablePrintRequested"), QStringLiteral("0"));
    }

    // The clerk opens a reopened account, types a medicine whose quantity
    // ends the line, looks at the packages and goes on typing on the last
    // line, then takes the medicine out again after the window's question.
    void clerkWorksTheLateLines()
    {
        scenario::Workstation ws;
        ws.logIn(QStringLiteral("BILLING01"), QStringLiteral("billing01"));
        MessageScript ms;
        ws.choose(QStringLiteral("mnuRecvbles"));
        QWidget* w = ws.window(QStringLiteral("frmRecievable"));
        QVERIFY(w);
        frmRecievable& f = form<frmRecievable>();
        // The clerk knows the hospital number: typed, Enter, and Enter again
        // on the one account it lists.
        const QString hospNum = scenario::scalar(QStringLiteral("SELECT HospNum FROM PATIENT_DATA..tbMaster "
                                                                "WHERE LastName = 'VILLANUEVA' AND FirstName = 'ROSARIO'"))
                                    .toString();
        ms.expectModal(QStringLiteral("frmSearchRecievable"), [hospNum](QDialog* dlg) {
            frmSearchRecievable& s = form<frmSearchRecievable>();
            scenario::typeAndEnter(dlg->findChild<QLineEdit*>(QStringLiteral("txtSearch_1")), hospNum);
            s.MSHFlexList->setRow(1);
            s.MSHFlexList->setFocus();
            QTest::keyClick(s.MSHFlexList, Qt::Key_Return);
            return dlg->result();
        });
        ui::press(w, QStringLiteral("Command1_3"));
        ms.verifyDone();
        QVERIFY(f.Text1->isHidden());

        scenario::clickCell(f.mshflexEntry, 1, chgDept);
        enter(f.Editor(), QStringLiteral("PH"));
        enter(f.Editor(), QStringLiteral("PH002"));
        enter(f.Editor(), QStringLiteral("2"));
        ms.verifyDone();
        // Where unit prices are shown and typed the line ends on the price,
        // else on the quantity; either way the next line's department follows.
        if (gIsShowAmount && gIsAllowEditAmount) {
            QCOMPARE(f.Editor()->row(), 1);
            QCOMPARE(f.Editor()->col(), int(chgPrice));
            enter(f.Editor(), f.mshflexEntry->TextMatrix(1, chgPrice));
        }
        QCOMPARE(f.Editor()->row(), 2);
        QCOMPARE(f.Editor()->col(), int(chgDept));

        ms.expectModal(QStringLiteral("frmListPackage"), [](QDialog* dlg) {
            dlg->reject();
            return int(QDialog::Rejected);
        });
        ui::press(w, QStringLiteral("Command1_1"));
        ms.verifyDone();
        QVERIFY(f.Editor()->isEditing());
        QCOMPARE(f.Editor()->row(), f.mshflexEntry->Rows() - 1);
        QCOMPARE(f.Editor()->col(), int(chgDept));

        scenario::clickCell(f.mshflexEntry, 1, chgDesc);
        ms.expect(QStringLiteral("Are you sure to delete the request?"), QStringLiteral("Notification"), vbQuestion | vbYesNo, vbYes);
        ui::press(w, QStringLiteral("Command1_4"));
        ms.verifyDone();
        QVERIFY(f.mshflexEntry->TextMatrix(1, chgItem).isEmpty());

        ms.expect(QStringLiteral("Are you sure to leave Receivable Entry?"), vbYes);
        ui::press(w, QStringLiteral("Command1_2"));
        ms.verifyDone();
    }
};

QTEST_MAIN(TestPendingAndLateLines)
#include "test_pendingandlatelines.moc"
