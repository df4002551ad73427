// Moving between windows on the demo hospital as the head nurse does: the
// chart is ready the moment it opens, every window it opens gives the chart
// back when it closes, the pharmacy and supply menus stay open for further
// requests, the inquiry menu offers the fluid sheet, and a verified result
// that came without a result can be taken off the list and its alert.
#include "support/messagescript.h"
#include "support/pollwait.h"
#include "support/press.h"
#include "support/scenario.h"
#include "support/testowner.h"

#include "chart/frmFinal.h"
#include "mainwindow/mdiORMenu.h"
#include "orders/pgChartOrders.h"
#include "orders/pgRequestStatus.h"
#include "pharmacy/frmPharmacyRequest.h"
#include "platform/db/connection.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/form.h"
#include "results/frmAutoPrint.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QToolButton>
#include <QtTest>

namespace {

const QString kHeadNurse = QStringLiteral("SUPER01");
const QString kPassword = QStringLiteral("super01");
// An in-patient whose account takes every department's requests.
const QString kPatient = QStringLiteral("MERCADO, FERDINAND");

QMdiSubWindow* subWindowOf(QWidget* w)
{
    return w ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr;
}

// The Window menu as a user opens it and picks the entry whose caption
// contains `title`.
void chooseFromWindowMenu(mdiORMenu& m, const QString& title)
{
    auto* menu = m.window()->findChild<QMenu*>(QStringLiteral("mnuWindowMenu"));
    QVERIFY(menu);
    menu->popup(m.window()->mapToGlobal(QPoint(10, 10)));
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    QAction* pick = nullptr;
    for (QAction* a : menu->actions())
        if (a->property("windowList").toBool() && a->text().contains(title))
            pick = a;
    QVERIFY2(pick, qPrintable(title));
    menu->setActiveAction(pick);
    QTest::keyClick(menu, Qt::Key_Return);
    QCoreApplication::processEvents();
}

} // namespace

class TestWindowReturns : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { scenario::makeDemoHospital(); }

    // "Change Diet" is usable as soon as an in-patient's chart opens, and
    // again when the chart is chosen back from the Window menu.
    void chartIsReadyWhenItBecomesActive()
    {
        scenario::Workstation ws;
        mdiORMenu& m = ws.logIn(kHeadNurse, kPassword);
        m.Show();
        frmFinal& chart = ws.openLoadedChart(kPatient);
        QCOMPARE(ws.activeWindow(), chart.window());
        QVERIFY(chart.cmdNextPatient(3)->isEnabled());

        ws.click(QStringLiteral("Open"));
        QVERIFY(ws.activeWindow() != chart.window());
        chooseFromWindowMenu(m, chart.Caption());
        QCOMPARE(ws.activeWindow(), chart.window());
        QVERIFY(chart.cmdNextPatient(3)->isEnabled());
    }

    // Each window the chart's action bar opens, closed as a user closes it,
    // gives the chart back as it was: the active window, not maximized
    // after a window that opened maximized for its content.
    void closingAWindowGivesTheChartBack_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("window"); // a modal window, "" an inner window
        QTest::newRow("height and weight") << 0 << "frmHtWt";
        QTest::newRow("pharmacy") << 1 << "frmPharmacyRequest";
        QTest::newRow("central supply") << 2 << "frmPharmacyRequest";
        QTest::newRow("change diet") << 3 << "frmPostDiet";
        QTest::newRow("discharge and room transfer") << 4 << "frmDischargeMenu";
        QTest::newRow("post charges") << 5 << "";
    }
    void closingAWindowGivesTheChartBack()
    {
        QFETCH(int, index);
        QFETCH(QString, window);
        scenario::Workstation ws;
        mdiORMenu& m = ws.logIn(kHeadNurse, kPassword);
        m.Show();
        frmFinal& chart = ws.openLoadedChart(kPatient);
        QMdiSubWindow* chartSub = subWindowOf(chart.window());
        QVERIFY(chartSub);
        const bool wasMaximized = chartSub->isMaximized();
        MessageScript ms;
        if (window.isEmpty()) {
            ui::press(chart.window(), chart.cmdNextPatient(index)->objectName());
            ms.verifyDone();
            QWidget* opened = ws.activeWindow();
            QVERIFY(opened && opened != chart.window());
            ms.expect(QStringLiteral("Are you sure to leave Post Charges?"), vbYes);
            ui::press(opened, QStringLiteral("Command1_2"));
        } else {
            ms.expectModal(window, [](QDialog* dlg) {
                dlg->reject();
                return int(QDialog::Rejected);
            });
            ui::press(chart.window(), chart.cmdNextPatient(index)->objectName());
        }
        ms.verifyDone();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The main window has the input again, as the desktop gives it back
        // when a dialog closes.
        m.window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m.window()));
        QCoreApplication::processEvents();
        QCOMPARE(ws.activeWindow(), chart.window());
        QCOMPARE(chartSub->isMaximized(), wasMaximized);
    }

    // The pharmacy menu stays open while requests are made from it; what
    // was requested meanwhile is on the chart's pending list once it closes.
    void pharmacyMenuStaysOpenForFurtherRequests()
    {
        scenario::Workstation ws;
        mdiORMenu& m = ws.logIn(kHeadNurse, kPassword);
        m.Show();
        frmFinal& chart = ws.openLoadedChart(kPatient);
        const QString idNum = chart.AdmissionNumber();
        MessageScript ms;
        QString band;
        int entries = 0;
        bool stayedOpen = false;
        ms.expectModal(QStringLiteral("frmPharmacyRequest"), [&](QDialog* dlg) {
            band = ui::control<QLabel>(dlg, QStringLiteral("lblPharmacy"))->text();
            for (int i = 0; i < 2; ++i) {
                ms.expectModal([&entries](QDialog* entry) {
                    if (entry->objectName().startsWith(QLatin1String("frmPHEntry")))
                        ++entries;
                    entry->reject();
                    return int(QDialog::Rejected);
                });
                ui::press(dlg, QStringLiteral("cmdRequest_1"));
            }
            stayedOpen = form<frmPharmacyRequest>().isLoaded() && dlg->isVisible();
            // What the entry window saved meanwhile.
            db().execute(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (IDNum, RevenueID, ItemID, Description, "
                                        "Quantity, StationID, UserID, RequestDate) VALUES (?, 'PH', 'PH001', 'CEFUROXIME 750MG VIAL', 1, "
                                        "'OR', 'SUPER01', GETDATE())"),
                         {idNum});
            ui::press(dlg, QStringLiteral("cmdRequest_2"));
            return int(QDialog::Rejected);
        });
        ui::press(chart.window(), chart.cmdNextPatient(1)->objectName());
        ms.verifyDone();
        QCOMPARE(band, QStringLiteral("Pharmacy Menu"));
        QCOMPARE(entries, 2);
        QVERIFY(stayedOpen);
        QVERIFY(!form<frmPharmacyRequest>().isLoaded());
        const FlexGrid* pending = chart.Orders->status->mshflexProcessed[pgRequestStatus::Pending];
        QVERIFY(scenario::findRow(pending, 1, QStringLiteral("CEFUROXIME 750MG VIAL")) > 0);
    }

    // The fluid intake and output sheet is in the Inquiry menu at this
    // hospital too.
    void fluidSheetFromTheInquiryMenu()
    {
        scenario::Workstation ws;
        ws.logIn(QStringLiteral("NURSE01"), QStringLiteral("nurse01"));
        ws.pickPatient(kPatient);
        MessageScript ms;
        ms.expectModal(QStringLiteral("frmFluid"), [](QDialog*) { return int(QDialog::Rejected); });
        ws.choose(QStringLiteral("mnuFluid"));
        ms.verifyDone();
    }

    // The demo's verified prothrombin time came without a result: "Print
    // All" says so, the nurse takes it off the list, and with nothing left
    // to print the window closes and the alert goes.
    void verifiedResultWithoutAResultIsCleared()
    {
        scenario::setClient(QStringLiteral("HOJ"));
        // The laboratory verified the prothrombin time, but its result never
        // reached the database; the radiology results were printed already.
        testdb::owner().execute(QStringLiteral("DELETE FROM LABORATORY..tbLabResults WHERE RequestNum = 'LB-240911'"));
        testdb::owner().execute(QStringLiteral("UPDATE STATION..tbNurseResultsAutoPrint SET PrintedDate = GETDATE() "
                                               "WHERE RequestNum <> 'LB-240911'"));
        {
            scenario::Workstation ws;
            mdiORMenu& m = ws.logIn(kHeadNurse, kPassword);
            m.Show();
            scenario::fireTimer(QStringLiteral("tmrComm"));
            QVERIFY(pollsAnswered(m));
            QVERIFY(m.cmdCommunication->isVisibleTo(m.window()));

            MessageScript ms;
            ms.expectModal(QStringLiteral("frmAutoPrint"), [](QDialog* dlg) {
                ui::press(dlg, QStringLiteral("cmdAll"));
                return int(QDialog::Rejected);
            });
            ms.expectContaining(QStringLiteral("PROTHROMBIN TIME of "), vbYes)
                .withTitle(QStringLiteral("Notification"))
                .withButtons(vbQuestion | vbYesNo);
            ms.expect(QStringLiteral("No results are available for printing."), vbOK);
            QTest::mouseClick(m.cmdCommunication.data(), Qt::LeftButton);
            ms.verifyDone();
            QVERIFY(ms.messages().value(0).contains(QStringLiteral("(request LB-240911), although it was verified.")));
            QVERIFY(pollsAnswered(m));
            QVERIFY(m.cmdCommunication->isHidden());
            QCOMPARE(scenario::count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseResultsAutoPrint "
                                                    "WHERE StationID = 'OR' AND PrintedDate IS NULL")),
                     0);
        }
        scenario::setClient(QStringLiteral("SBQ"));
    }
};

QTEST_MAIN(TestWindowReturns)
#include "test_windowreturns.moc"
