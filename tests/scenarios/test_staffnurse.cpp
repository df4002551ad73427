// A staff nurse's day on the demo hospital: she logs in, finds her patient
// in the list, opens the chart, takes the vital signs and writes a note.
#include "support/messagescript.h"
#include "support/press.h"
#include "support/scenario.h"

#include "chart/frmFinal.h"
#include "chart/pgNursesNotes.h"
#include "chart/pgVitalSigns.h"
#include "mainwindow/mdiORMenu.h"
#include "examrequests/modOrderCart.h"
#include "orders/pgChartOrders.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/form.h"
#include "shared/frmTransaction_UserValidation.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTabWidget>
#include <QtTest>

namespace {

// Some SQL texts below and the default user of signNext spell NURSE01 out, so changing this
// constant alone would make those checks look for the wrong user.
const QString kNurse = QStringLiteral("NURSE01");
const QString kPatient = QStringLiteral("GARCIA, ANA LIZA");
// Billing put GARCIA's laboratory and X-ray on a cash basis; MERCADO's
// account takes every department's requests.
const QString kOrderPatient = QStringLiteral("MERCADO, FERDINAND");

// Signs the re-validation dialog that guards every save, as the nurse does.
void signNext(MessageScript& ms, const QString& user = QStringLiteral("NURSE01"))
{
    // Call this before the press that saves, because the dialog appears during that press. The
    // user is captured by value, as the handler outlives this call.
    ms.expectModal(QStringLiteral("frmTransaction_UserValidation"), [user](QDialog* dlg) {
        ui::typeInto(dlg, QStringLiteral("txtUserID"), user);
        // The access code is the user ID in lower case, NURSE01 with nurse01, so this works only
        // for users who were given such a code.
        ui::typeInto(dlg, QStringLiteral("txtAccessCode"), user.toLower());
        ui::press(dlg, QStringLiteral("cmdOK"));
        return dlg->result();
    });
}

} // namespace

// Each test logs in at a workstation of its own and opens the chart it needs. The tests share the
// demo hospital built once in initTestCase, so where rows may already exist they compare counts
// taken before and after.
class TestStaffNurse : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { scenario::makeDemoHospital(); }

    void opensTheChartFromThePatientList()
    {
        scenario::Workstation ws;
        ws.logIn(kNurse, QStringLiteral("nurse01"));
        frmFinal& chart = ws.openLoadedChart(kPatient);
        QVERIFY(chart.isLoaded());
        // The name is passed along as the failure message, so a wrong chart can be recognized from
        // the test output.
        QVERIFY2(chart.PatientName().startsWith(QStringLiteral("GARCIA")), qPrintable(chart.PatientName()));
    }

    // Two saves on one chart, each with its own message script that is verified before the
    // database is read. Both the vital signs and the note are looked up by the admission number.
    void savesAVitalSignAndANote()
    {
        scenario::Workstation ws;
        ws.logIn(kNurse, QStringLiteral("nurse01"));
        frmFinal& chart = ws.openLoadedChart(kPatient);
        const QString idNum = chart.AdmissionNumber();
        // An empty admission number would make the queries below count rows that belong to no
        // patient, so the test stops here instead.
        QVERIFY(!idNum.isEmpty());
        const int signsBefore = scenario::count(QStringLiteral("SELECT COUNT(*) FROM STATION..TBNURSEVITALSIGNS WHERE IDNUM = ?"), {idNum});

        {
            MessageScript ms;
            scenario::pickTab(chart.tabSSTab1, QStringLiteral("Vital Signs"));
            pgVitalSigns* vs = chart.VitalSigns;
            // The two blood pressure boxes are stored as one value: 118 and 76 are expected in the
            // BP column as 118/76.
            scenario::typeAndEnter(vs->txtBloodPressure[0], QStringLiteral("118"));
            scenario::typeAndEnter(vs->txtBloodPressure[1], QStringLiteral("76"));
            scenario::typeAndEnter(vs->txtTemperature, QStringLiteral("36.7"));
            scenario::typeAndEnter(vs->txtRespiratoryrate, QStringLiteral("18"));
            scenario::typeAndEnter(vs->txtPulserate, QStringLiteral("80"));
            scenario::typeAndEnter(vs->txtO2Sat, QStringLiteral("98"));
            // The signature is scripted after the typing and just before the save, which is the
            // step that asks for it.
            signNext(ms);
            ui::press(vs, QStringLiteral("cmdSaveVitalSign"));
            ms.verifyDone();
        }
        QCOMPARE(scenario::count(QStringLiteral("SELECT COUNT(*) FROM STATION..TBNURSEVITALSIGNS WHERE IDNUM = ?"), {idNum}),
                 signsBefore + 1);
        // The patient may have earlier vital signs, so the descending TransNum brings the row just
        // saved to the front.
        QCOMPARE(scenario::scalar(QStringLiteral("SELECT BP FROM STATION..TBNURSEVITALSIGNS WHERE IDNUM = ? "
                                                 "ORDER BY TransNum DESC"),
                                  {idNum})
                     .toString(),
                 QStringLiteral("118/76"));

        const QString note = QStringLiteral("Resting; IV line patent, no pain at the incision site.");
        {
            MessageScript ms;
            scenario::pickTab(chart.tabSSTab1, QStringLiteral("Nurses Notes"));
            pgNursesNotes* notes = chart.NursesNotes;
            // The notes page has tabs of its own: the chart's tab is picked first, then the entry
            // page inside it, and only then is the text typed.
            scenario::pickTab(notes->SSNotebookNotes, QStringLiteral("Notes Entry"));
            ui::typeInto(notes, QStringLiteral("txtNotesEntry"), note);
            signNext(ms);
            ui::press(notes, QStringLiteral("cmdSaveNotes_0"));
            ms.verifyDone();
        }
        // The note is matched by its full text, so a cut or altered note gives 0 and a note saved
        // twice gives 2; both fail.
        QCOMPARE(scenario::count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseNotes WHERE IdNum = ? AND Notes = ? "
                                                "AND UserID = 'NURSE01'"),
                                 {idNum, note}),
                 1);
    }

    // Laboratory, X-ray and ultrasound from the chart's lists, sent in one
    // save: every row stored, the laboratory row with its print group.
    void ordersExamsFromTheChart()
    {
        scenario::Workstation ws;
        ws.logIn(kNurse, QStringLiteral("nurse01"));
        frmFinal& chart = ws.openLoadedChart(kOrderPatient);
        const QString idNum = chart.AdmissionNumber();
        pgChartOrders* orders = chart.Orders;
        QStringList codes;
        {
            MessageScript ms;
            scenario::pickTab(chart.tabSSTab1, QStringLiteral("Send Requests"));
            // The order of the lists fixes the order of the codes: 0 is the laboratory exam, 1 the
            // X-ray and 2 the ultrasound. The checks below rely on these positions.
            for (QListWidget* list : {orders->lstListLaboratory, orders->lstListXray, orders->lstListUltra}) {
                QVERIFY2(list->isEnabled(), qPrintable(list->objectName()));
                codes << scenario::tickFirstFree(ms, list, idNum, QStringLiteral("Pre-op work-up"));
                // tickFirstFree reports the exam it ticked; an empty code means there is nothing
                // to look for later, so the test ends with the name of the list concerned.
                QVERIFY2(!codes.last().isEmpty(), qPrintable(list->objectName()));
            }
            ms.verifyDone();
        }
        // Row 0 is the heading and a missing code gives a negative row, so only a result above 0
        // means the ultrasound is in the cart.
        QCOMPARE(scenario::findRow(orders->mshflexOrders, cart::Code, codes.at(2)) > 0, true);
        {
            MessageScript ms;
            // The attending doctor is proposed; the nurse takes him.
            ms.expectModal(QStringLiteral("frmRequestingDoctor"), [](QDialog* dlg) {
                ui::press(dlg, QStringLiteral("cmdOK"));
                return dlg->result();
            });
            // One press of the save button raises both dialogs, so the requesting doctor and the
            // signature are scripted together before it.
            signNext(ms);
            ui::press(orders, QStringLiteral("cmdSave"));
            ms.verifyDone();
        }
        // Exactly one row is wanted for each exam: 0 would mean that it was lost in the joint
        // save, 2 that it was stored twice.
        for (const QString& code : codes)
            QVERIFY2(scenario::count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseCommunicationFile WHERE IDNum = ? AND ItemID = ? "
                                                    "AND UserID = 'NURSE01'"),
                                     {idNum, code})
                         == 1,
                     qPrintable(code));
        // The laboratory exam is the first code. Its print group has to begin with the admission
        // number followed directly by the nurse's ID; what comes after these is left open.
        const QString group = scenario::scalar(QStringLiteral("SELECT PrintGroup FROM STATION..tbNurseCommunicationFile "
                                                              "WHERE IDNum = ? AND ItemID = ?"),
                                               {idNum, codes.at(0)})
                                  .toString();
        QVERIFY2(group.startsWith(idNum + kNurse), qPrintable(group));
        // A saved cart has to be empty again, otherwise the next save would send the same exams a
        // second time.
        QVERIFY(Cart_IsEmpty(*orders->mshflexOrders));
    }

    // A medicine from the chart's pharmacy menu and a supply from its
    // supply menu, typed line by line as the nurse does and saved with the
    // attending doctor and her signature: the line is on the request file
    // and the log book under one request number, and the request form shows.
    void requestsMedicinesAndSupplies_data()
    {
        // Qt Test calls this function for the test of the same name and runs that test once for
        // each row. The values of a row have to follow the order and the types of the columns
        // declared here.
        QTest::addColumn<int>("button"); // the chart's pharmacy (1) or supply (2) button
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QStringList>("typed"); // the cells of the line, each ended with Enter
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("revenue");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<QString>("remarks");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("warning"); // what the item's line tells the nurse, "" nothing
        // A pharmacy line has six cells, the fourth being the quantity: the typed 2 is expected as
        // 2.0. The remark is typed in small letters and expected in capitals.
        QTest::newRow("pharmacy") << 1 << "frmPHEntrywithDosage"
                                  << QStringList{"cefazolin", "PRN", "1 g iv", "2", "for surgery", "N"} << "PH001"
                                  << "PH" << 2.0
                                  << "FOR SURGERY"
                                  << "PHARMACY REQUEST FORM"
                                  << "CEFAZOLIN . The Drug you are requesting is CEPHALOSPORIN ANTIBIOTIC";
        // A supply line has only four cells, with the quantity in second place and the remark in
        // third. This item gives no warning, so the last column is empty.
        QTest::newRow("supply") << 2 << "frmCSREntry" << QStringList{"surgical gloves", "3", "size 7", "N"} << "CS001"
                                << "CS" << 3.0 << "SIZE 7"
                                << "CSSR REQUEST FORM"
                                << "";
        // The code box takes five characters: every item code fits it.
        QTest::newRow("supply typed by its code") << 2 << "frmCSREntry" << QStringList{"CS002", "1", "adult", "N"} << "CS002"
                                                  << "CS" << 1.0 << "ADULT"
                                                  << "CSSR REQUEST FORM"
                                                  << "";
    }
    void requestsMedicinesAndSupplies()
    {
        // QFETCH looks a column up by the name of the variable, so these names and types have to
        // match the addColumn calls above.
        QFETCH(int, button);
        QFETCH(QString, entry);
        QFETCH(QStringList, typed);
        QFETCH(QString, item);
        QFETCH(QString, revenue);
        QFETCH(double, quantity);
        QFETCH(QString, remarks);
        QFETCH(QString, form);
        QFETCH(QString, warning);
        scenario::Workstation ws;
        ws.logIn(kNurse, QStringLiteral("nurse01"));
        frmFinal& chart = ws.openLoadedChart(kOrderPatient);
        const QString idNum = chart.AdmissionNumber();
        // Despite its name this is the text of the query, run once before the request and once
        // after it; the first result is kept in earlier.
        const QString before = QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseCommunicationFile WHERE IDNum = ? AND ItemID = ?");
        const int earlier = scenario::count(before, {idNum, item});
        MessageScript ms;
        // Both variables are filled by the handlers and checked after the script is done. They can
        // be captured by reference because the handlers run during the press further down, while
        // this function is still active.
        QString shownCaption;
        bool entryClosed = false;
        ms.expectModal(QStringLiteral("frmPharmacyRequest"), [&](QDialog* menu) {
            ms.expectModal(entry, [&](QDialog* dlg) {
                auto* box = ui::control<QLineEdit>(dlg, QStringLiteral("txtEntry"));
                // The warning comes up while the cells are being typed, so it is scripted before
                // the typing starts, and only for an item that has one.
                if (!warning.isEmpty())
                    ms.expect(warning, vbOK);
                [&] {
                    for (const QString& cell : typed) {
                        // One edit box serves all cells of the line. It has to be visible before
                        // each cell; if it is not, the line ended early or a cell was refused, and
                        // the message names the cell.
                        QVERIFY2(box && box->isVisible(), qPrintable(cell));
                        // Selecting everything first makes the typed text replace whatever the box
                        // already holds, instead of being added to it.
                        box->selectAll();
                        QTest::keyClicks(box, cell);
                        QTest::keyClick(box, Qt::Key_Return);
                        // The events are processed so that the box has settled on the next cell
                        // before its visibility is tested again.
                        QCoreApplication::processEvents();
                    }
                }();
                // The attending doctor is proposed; the nurse takes him.
                ms.expectModal(QStringLiteral("frmRequestingDoctor"), [](QDialog* d) {
                    ui::press(d, QStringLiteral("cmdOK"));
                    return d->result();
                });
                signNext(ms);
                // The request form opens after the signature. Its title is only noted here and
                // compared at the end, where a failed check can leave the test function directly.
                ms.expectModal(QStringLiteral("frmReportMedicationsheet"), [&shownCaption](QDialog* d) {
                    shownCaption = d->windowTitle();
                    return int(QDialog::Rejected);
                });
                ui::press(dlg, QStringLiteral("cmdMedOption_0"));
                // Read right after the save has returned: a successful save has to close the entry
                // dialog by itself.
                entryClosed = !dlg->isVisible();
                return dlg->result();
            });
            // The first press opens the entry dialog and returns when that is finished; the second
            // one then leaves the menu.
            ui::press(menu, QStringLiteral("cmdRequest_1"));
            ui::press(menu, QStringLiteral("cmdRequest_2"));
            return int(QDialog::Rejected);
        });
        // The button is looked up by its number, 1 for pharmacy and 2 for supply, and pressed
        // through its object name. All the handlers above run within this call.
        ui::press(chart.window(), chart.cmdNextPatient(button)->objectName());
        ms.verifyDone();
        QVERIFY(entryClosed);
        QCOMPARE(shownCaption, form);
        QCOMPARE(scenario::count(before, {idNum, item}), earlier + 1);
        // All expected values stand in the WHERE clause, so a wrong quantity, remark, revenue or
        // user finds no row and MAX gives NULL, which becomes an empty string. With earlier
        // requests of the same kind, MAX takes the latest number.
        const QString requestNum = scenario::scalar(QStringLiteral("SELECT MAX(RequestNum) FROM STATION..tbNurseCommunicationFile "
                                                                   "WHERE IDNum = ? AND ItemID = ? AND RevenueID = ? AND Quantity = ? "
                                                                   "AND Remarks = ? AND UserID = ? AND StationID = 'OR'"),
                                                    {idNum, item, revenue, quantity, remarks, kNurse})
                                       .toString();
        QVERIFY(!requestNum.isEmpty());
        // The log book has to carry the item once under the request number just found, which ties
        // the two tables together.
        QCOMPARE(scenario::count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseLogBook WHERE RequestNum = ? AND ItemID = ?"),
                                 {requestNum, item}),
                 1);
    }

    // The panic-value alert: the list opens from the alert button, every
    // row opens its result in the laboratory viewer, and GARCIA's potassium
    // is on her chart's laboratory results.
    void panicValuesOpenTheirResults()
    {
        scenario::Workstation ws;
        mdiORMenu& m = ws.logIn(kNurse, QStringLiteral("nurse01"));
        // The alert row is on the main window, which the program shows.
        m.Show();
        // The alert is refreshed by a timer; it is fired directly so that the test need not wait
        // for its interval.
        scenario::fireTimer(QStringLiteral("tmrLBAbnormal"));
        // isVisibleTo asks whether the button is shown within its window, which does not depend on
        // the window itself being visible on the screen.
        QVERIFY(m.cmdPanicLab->isVisibleTo(m.window()));
        const int alerts = scenario::count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNursePanicValues WHERE StationID = 'OR' "
                                                          "AND AcknowledgedDate IS NULL"));
        // With no open alert the loop over the rows would do nothing and prove nothing, so at
        // least one is required.
        QVERIFY(alerts >= 1);

        QStringList opened;
        MessageScript ms;
        ms.expectModal(QStringLiteral("frmPanicValues"), [&](QDialog* dlg) {
            auto* grid = dlg->findChild<FlexGrid*>(QStringLiteral("mshPx"));
            QPushButton* view = ui::control<QPushButton>(dlg, QStringLiteral("cmdViewResult"));
            if (!grid || !view)
                return 0;
            // Rows() includes the heading row, so one is taken off before comparing: with 3 alerts
            // the grid has 4 rows.
            if (grid->Rows() - 1 != alerts) {
                QTest::qFail(qPrintable(QStringLiteral("the list shows %1 rows").arg(grid->Rows() - 1)), __FILE__, __LINE__);
                return 0;
            }
            for (int r = 1; r < grid->Rows(); ++r) {
                // The label joins the patient's name and the test, as in GARCIA POTASSIUM. It is
                // built before the viewer opens and copied into the handler, because r changes
                // from row to row.
                const QString who = grid->TextMatrix(r, 3) + QStringLiteral(" ") + grid->TextMatrix(r, 7);
                scenario::clickCell(grid, r, 3);
                // View Result depends on the clicked row. A disabled button would open no viewer,
                // so the loop ends here with the name of the row.
                if (!view->isEnabled()) {
                    QTest::qFail(qPrintable(QStringLiteral("View Result stays disabled on %1").arg(who)), __FILE__, __LINE__);
                    return 0;
                }
                ms.expectModal(QStringLiteral("frmLabResultViewer"), [&opened, who](QDialog* viewer) {
                    auto* results = viewer->findChild<FlexGrid*>(QStringLiteral("grdResults"));
                    // A viewer that shows nothing but the heading does not count, so an empty
                    // result makes the number of opened results fall short of the alerts.
                    if (results && results->Rows() > 1)
                        opened << who;
                    ui::press(viewer, QStringLiteral("cmdClose"));
                    return viewer->result();
                });
                ui::press(dlg, QStringLiteral("cmdViewResult"));
            }
            ui::press(dlg, QStringLiteral("cmdClose"));
            return dlg->result();
        });
        QTest::mouseClick(m.cmdPanicLab.data(), Qt::LeftButton);
        ms.verifyDone();
        // Every alert has to have opened a result with at least one row. The next check makes sure
        // that the potassium is among them, and prints the labels found if it is not.
        QCOMPARE(opened.size(), alerts);
        QVERIFY2(opened.contains(QStringLiteral("GARCIA POTASSIUM")), qPrintable(opened.join(QLatin1Char('|'))));

        // The result is on her chart.
        frmFinal& chart = ws.openLoadedChart(kPatient);
        {
            // Nothing is scripted here: turning to the results pages is expected to raise no
            // dialog or message.
            MessageScript quiet;
            // The title is written with two blanks between the words; keep them, since it is the
            // text by which the tab is picked.
            scenario::pickTab(chart.tabSSTab1, QStringLiteral("View  Results"));
            QTabWidget* families = ui::control<QTabWidget>(chart.window(), QStringLiteral("tabSSTab2"));
            QVERIFY(families);
            scenario::pickTab(families, QStringLiteral("Laboratory"));
            quiet.verifyDone();
        }
        auto* lab = ui::control<FlexGrid>(chart.window(), QStringLiteral("mshflexLab"));
        QVERIFY(lab);
        // The test's name is looked for in column 4. Row 0 is the heading, so only a row above 0
        // is a result, and the laboratory number is then read from column 1 of that same row.
        const int row = scenario::findRow(lab, 4, QStringLiteral("POTASSIUM"));
        QVERIFY2(row > 0, "no potassium on the laboratory results");
        QCOMPARE(lab->TextMatrix(row, 1), QStringLiteral("LB-241011"));
    }
};

// Supplies main() for this program, which therefore runs apart from the scrub nurse's test and
// builds a demo hospital of its own.
QTEST_MAIN(TestStaffNurse)
#include "test_staffnurse.moc"
