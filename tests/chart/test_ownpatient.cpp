// Every page of the chart saves and prints for the patient the chart shows,
// as a nurse meets it on the demo hospital: DELA CRUZ's chart, its Post
// Charges left open, MERCADO's chart opened from the patient list, and
// DELA CRUZ picked again in the list; then MERCADO's page is saved or
// printed through its own buttons. Whatever is stored is MERCADO's, and
// nothing new is DELA CRUZ's.
#include "support/messagescript.h"
#include "support/press.h"
#include "support/scenario.h"
#include "support/testowner.h"

#include "charges/frmCharge.h"
#include "chart/frmFinal.h"
#include "chart/pgClinicalSummary.h"
#include "chart/pgNursesNotes.h"
#include "chart/pgPatientProfile.h"
#include "chart/pgVitalSigns.h"
#include "examrequests/frmExamLists.h"
#include "orders/pgChartOrders.h"
#include "orders/pgRequestStatus.h"
#include "platform/db/connection.h"
#include "platform/reports/report.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/form.h"
#include "shared/globals.h"
#include "shared/modAdmissionLookups.h"
#include "shared/modReports.h"

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QtTest>

namespace {

const QString kUser = QStringLiteral("SUPER01");
const QString kPassword = QStringLiteral("super01");
const QString kFirst = QStringLiteral("DELA CRUZ, JUAN");
const QString kSecond = QStringLiteral("MERCADO, FERDINAND");
// Entered as the note, history or remark, so that the counting queries find only what these tests
// stored. The queries spell the text out again; both must be changed together.
const QString kMarker = QStringLiteral("OWN PATIENT CHECK");
// Whether each department charges an admission to its account (1) or asks
// for cash (0).
const QStringList kDepartmentFlags{QStringLiteral("OkeyLab"), QStringLiteral("OkeyXray"), QStringLiteral("OkeyUltra"),
                                   QStringLiteral("OkeyPH"), QStringLiteral("OkeyCS"), QStringLiteral("OkeyCT"),
                                   QStringLiteral("OkeyPT"), QStringLiteral("OkeyHS"), QStringLiteral("OkeyRTS"),
                                   QStringLiteral("OkeyNU"), QStringLiteral("OkeyAU"), QStringLiteral("okeymammo"),
                                   QStringLiteral("OkeyOR")};

// Travels through the test table as a plain int, which QtTest can hold without a registered type,
// and is turned back by Page(page) at the switch.
enum Page { Notes,
            VitalSigns,
            HeightWeight,
            Profile,
            ClinicalSummary,
            Diet,
            Precautions,
            OrderCart,
            RequestStatus };

// Whose account is closed, and when.
enum Closing { NoneClosed,
               FirstAfterPick, // the list's patient, once the list has read it
               FirstBeforePick, // the list's patient, cash basis for every department too, before the list reads it
               SecondWhileOpen }; // the chart's own patient, at another workstation, while its chart is open

} // namespace

// One test runs once for each page or closing, all on a demo hospital built a single time. Stored
// rows therefore pile up from case to case, which is why counts are compared before and after a
// save instead of with fixed numbers, and why each case must reopen the accounts it closed.
class TestOwnPatient : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this once, before the first case, not before each one.
    void initTestCase() { scenario::makeDemoHospital(); }

    void savesForTheChartsPatient_data()
    {
        QTest::addColumn<int>("page");
        // What a save stores, counted for one admission number (the "?");
        // empty for a page that prints.
        QTest::addColumn<QString>("stored");
        // Whose account is closed, and when: the chart's patient's is the
        // one a save checks.
        QTest::addColumn<int>("closing");
        QTest::newRow("nurses' notes") << int(Notes)
                                       << "SELECT COUNT(*) FROM STATION..tbNurseNotes WHERE IdNum = ? AND Notes = 'OWN PATIENT CHECK'" << int(NoneClosed);
        // The pressure is typed into two boxes, 118 and 76, and must be stored as one value,
        // '118/76'.
        QTest::newRow("vital signs") << int(VitalSigns)
                                     << "SELECT COUNT(*) FROM STATION..TBNURSEVITALSIGNS WHERE IDNUM = ? AND BP = '118/76'" << int(NoneClosed);
        // The new values are looked for in the log line the save writes: height 171 as NEWH and
        // weight 65 as NEWW.
        QTest::newRow("height and weight") << int(HeightWeight)
                                           << "SELECT COUNT(*) FROM STATION..tbStationLogs WHERE Idnum = ? AND Remarks LIKE '%NEWH:171 NEWW:65'" << int(NoneClosed);
        QTest::newRow("patient profile") << int(Profile)
                                         << "SELECT COUNT(*) FROM STATION..tbNurseProfile WHERE IDNum = ? AND BriefHistory = 'OWN PATIENT CHECK'" << int(NoneClosed);
        // An empty query makes the test look into the printed report for the admission number
        // instead of counting rows.
        QTest::newRow("clinical summary") << int(ClinicalSummary) << "" << int(NoneClosed);
        QTest::newRow("diet") << int(Diet)
                              << "SELECT COUNT(*) FROM STATION..tbNurseDietOrder WHERE IdNum = ? AND DietID = 'NPO'" << int(NoneClosed);
        QTest::newRow("precautions") << int(Precautions)
                                     << "SELECT COUNT(*) FROM STATION..tbStationLogs WHERE Idnum = ? "
                                        "AND Remarks = 'UPDATE PRECAUTIONS: OWN PATIENT CHECK'"
                                     << int(NoneClosed);
        QTest::newRow("order cart") << int(OrderCart)
                                    << "SELECT COUNT(*) FROM STATION..tbNurseCommunicationFile WHERE IDNum = ? AND Remarks = 'OWN PATIENT CHECK'" << int(NoneClosed);
        // One query serves the three closings, which differ only in whose account is closed and
        // when.
        const char* cart = "SELECT COUNT(*) FROM STATION..tbNurseCommunicationFile WHERE IDNum = ? AND Remarks = 'OWN PATIENT CHECK'";
        QTest::newRow("order cart, the listed patient's account closed") << int(OrderCart) << cart << int(FirstAfterPick);
        QTest::newRow("order cart, the listed patient's account closed before the list read it")
            << int(OrderCart) << cart << int(FirstBeforePick);
        QTest::newRow("order cart, the chart's own account closed while it is open") << int(OrderCart) << cart << int(SecondWhileOpen);
        QTest::newRow("request status") << int(RequestStatus) << "" << int(NoneClosed);
    }

    // Sets up three places that can each name a patient: the open chart (the second), Post Charges
    // (the first) and the list's pick in gIdNum (the first). The chosen page is then saved or
    // printed through its own controls. A page that takes its patient from anywhere but its chart
    // stores under 240301 instead of 240305, and the counts at the end show it.
    void savesForTheChartsPatient()
    {
        QFETCH(int, page);
        QFETCH(QString, stored);
        QFETCH(int, closing);

        scenario::Workstation ws;
        ws.logIn(kUser, kPassword);
        // A reference to the chart window, which stays valid when the second patient is opened:
        // the same object then answers with the new admission number.
        frmFinal& chart = ws.openLoadedChart(kFirst);
        const QString first = chart.AdmissionNumber().trimmed();
        // Fixes the demo patient's number, so that a change in the demo data fails here and not in
        // a later count.
        QCOMPARE(first, QStringLiteral("240301"));
        {
            MessageScript ms;
            // Opens Post Charges for the first patient. The script is empty, as no message may
            // appear on the way.
            QTest::mouseClick(chart.cmdNextPatient(5), Qt::LeftButton);
            ms.verifyDone();
        }
        frmCharge& charges = form<frmCharge>();
        QVERIFY(charges.isLoaded());
        QCOMPARE(charges.Patient().txtId.trimmed(), first);

        ws.openLoadedChart(kSecond);
        const QString second = chart.AdmissionNumber().trimmed();
        QCOMPARE(second, QStringLiteral("240305"));
        // Post Charges stays open on the first patient, and the list picks
        // the first patient again while the second's chart is open.
        QVERIFY(charges.isLoaded());
        // Still the first patient after the second chart has opened: from here on Post Charges and
        // the chart disagree, as the test needs.
        QCOMPARE(charges.txtId->text().trimmed(), first);
        // A billing date is what closes an account here. It is written through the owner's
        // connection, apart from the page under test, as if done elsewhere.
        auto close = [](const QString& idNum) {
            testdb::owner().execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET BillingDate = ? WHERE IdNum = ?"),
                                    {QDateTime::currentDateTime(), idNum});
        };
        QStringList assignments;
        for (const QString& flag : kDepartmentFlags)
            assignments << flag + QStringLiteral(" = ?");
        // Becomes "SET OkeyLab = ?, OkeyXray = ?, ..." with a last "?" for the admission. The
        // values must therefore come in the order of kDepartmentFlags, followed by the number: 13
        // flags and one IdNum.
        const QString setFlags = QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET %1 WHERE IdNum = ?").arg(assignments.join(QStringLiteral(", ")));
        // The flags as they were, kept to be put back at the end. Without a row, value(0) gives an
        // empty list.
        const QVariantList flags = testdb::owner()
                                       .open(QStringLiteral("SELECT %1 FROM PATIENT_DATA..tbPatient2 WHERE IdNum = ?")
                                                 .arg(kDepartmentFlags.join(QStringLiteral(", "))),
                                             {first})
                                       .rows()
                                       .value(0);
        // Runs at every way out, also when a failed QCOMPARE leaves the function early, so the
        // next case finds both accounts open. It has to be made before the first account is closed
        // below.
        const auto reopen = qScopeGuard([&] {
            for (const QString& id : {first, second})
                testdb::owner().execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET BillingDate = NULL WHERE IdNum = ?"), {id});
            // The flags go back only where they were changed, and only when the earlier read gave
            // one value for each; a shorter list would not fill the statement's marks.
            if (closing == FirstBeforePick && flags.size() == kDepartmentFlags.size())
                testdb::owner().execute(setFlags, QVariantList(flags) << first);
        });
        // Closed and set to cash before the pick, so that the list reads both. If the page went by
        // the list's patient, the orders below would be refused or asked for in cash.
        if (closing == FirstBeforePick) {
            close(first);
            // One zero for each department, then the admission number as the last value, in the
            // order setFlags expects.
            QVariantList cash(kDepartmentFlags.size(), 0);
            testdb::owner().execute(setFlags, cash << first);
        }
        QVERIFY(ws.pickPatient(kFirst) > 0);
        // The list's pick now names the first patient while the chart shows the second. Code that
        // saves for gIdNum would store under the wrong admission.
        QCOMPARE(gIdNum.trimmed(), first);
        // Closed only after the pick, so what the list read about this account is out of date by
        // the time of the save.
        if (closing == FirstAfterPick)
            close(first);

        // Counted before the save for both patients, since earlier cases may have left rows that
        // match. Pages that print have no query and keep 0.
        const int firstBefore = stored.isEmpty() ? 0 : scenario::count(stored, {first});
        const int secondBefore = stored.isEmpty() ? 0 : scenario::count(stored, {second});
        // Dropped so that the report examined at the end can only come from this case.
        gReport.reset();

        int requested = 1; // what the save stores for the chart's patient
        MessageScript ms;
        // Each branch scripts the signature and messages ahead of the press that raises them; the
        // script is checked once, after the switch.
        switch (Page(page)) {
        case Notes: {
            scenario::pickTab(chart.tabSSTab1, QStringLiteral("Nurses Notes"));
            pgNursesNotes* notes = chart.NursesNotes;
            scenario::pickTab(notes->SSNotebookNotes, QStringLiteral("Notes Entry"));
            ui::typeInto(notes, QStringLiteral("txtNotesEntry"), kMarker);
            scenario::signAs(ms, kUser);
            ui::press(notes, QStringLiteral("cmdSaveNotes_0"));
            break;
        }
        // The two pressure boxes are filled first, then the other readings, each finished with
        // Enter as at the keyboard.
        case VitalSigns: {
            scenario::pickTab(chart.tabSSTab1, QStringLiteral("Vital Signs"));
            pgVitalSigns* vs = chart.VitalSigns;
            scenario::typeAndEnter(vs->txtBloodPressure[0], QStringLiteral("118"));
            scenario::typeAndEnter(vs->txtBloodPressure[1], QStringLiteral("76"));
            scenario::typeAndEnter(vs->txtTemperature, QStringLiteral("36.8"));
            scenario::typeAndEnter(vs->txtRespiratoryrate, QStringLiteral("18"));
            scenario::typeAndEnter(vs->txtPulserate, QStringLiteral("72"));
            scenario::typeAndEnter(vs->txtO2Sat, QStringLiteral("99"));
            scenario::signAs(ms, kUser);
            ui::press(vs, QStringLiteral("cmdSaveVitalSign"));
            break;
        }
        case HeightWeight:
            // The dialog is worked by this handler while the press that opened it is still
            // running, so the handler has to be scripted before that press. The signature and the
            // closing message are added from inside, just before the dialog's own save button.
            ms.expectModal(QStringLiteral("frmHtWt"), [&ms](QDialog* dlg) {
                // Box 1 takes the height and box 0 the weight: 171 must come out as NEWH and 65 as
                // NEWW in the log line counted.
                ui::typeInto(dlg, QStringLiteral("txtHeight_1"), QStringLiteral("171"));
                ui::typeInto(dlg, QStringLiteral("txtHeight_0"), QStringLiteral("65"));
                scenario::signAs(ms, kUser);
                ms.expect(QStringLiteral("Height and Weight was succesfully updated."), vbOK);
                ui::press(dlg, QStringLiteral("cmdOption_0"));
                return dlg->result();
            });
            ui::press(chart.window(), QStringLiteral("cmdNextPatient_0"));
            break;
        case Profile: {
            scenario::pickTab(chart.tabSSTab1, QStringLiteral("Patient Profile"));
            pgPatientProfile* profile = chart.PatientProfile;
            ui::press(profile, QStringLiteral("cmdUpdate"));
            ui::typeInto(profile, QStringLiteral("txtBriefHistory"), kMarker);
            scenario::signAs(ms, kUser);
            ms.expect(QStringLiteral("Patient Profile Successfully Updated."), vbOK);
            ui::press(profile, QStringLiteral("cmdSaveprofile"));
            break;
        }
        case ClinicalSummary: {
            scenario::pickTab(chart.tabSSTab1, QStringLiteral("Clinical Summary"));
            pgClinicalSummary* summary = chart.ClinicalSummary;
            // Row 1 is clicked next, so the list needs at least one row below row 0.
            QVERIFY(summary->mshflexClin->Rows() > 1);
            scenario::clickCell(summary->mshflexClin, 1, 1);
            ui::press(summary, QStringLiteral("cmdClinicalOption_1"));
            break;
        }
        case Diet:
            ms.expectModal(QStringLiteral("frmPostDiet"), [&ms](QDialog* dlg) {
                auto* box = ui::control<QLineEdit>(dlg, QStringLiteral("txtNewDiet"));
                box->setFocus();
                // Typed in small letters and finished with Return; the stored order is looked up
                // under the code 'NPO'.
                QTest::keyClicks(box, QStringLiteral("npo"));
                QTest::keyClick(box, Qt::Key_Return);
                ui::typeInto(dlg, QStringLiteral("txtRemarks"), kMarker);
                scenario::signAs(ms, kUser);
                ms.expect(QStringLiteral("Successfully updated patient's diet."), vbOK);
                ui::press(dlg, QStringLiteral("Command1_0"));
                return dlg->result();
            });
            ui::press(chart.window(), QStringLiteral("cmdNextPatient_3"));
            break;
        case Precautions:
            ms.expectModal(QStringLiteral("frmPrecautions"), [&ms](QDialog* dlg) {
                // The same button is pressed twice: here, before the text is entered and with no
                // message scripted, and again afterwards, when it asks for confirmation, takes the
                // signature and saves.
                ui::press(dlg, QStringLiteral("cmdBtn_1"));
                auto* text = ui::control<QPlainTextEdit>(dlg, QStringLiteral("txtPrecautions"));
                text->setPlainText(kMarker);
                ms.expect(QStringLiteral("You are about to save the changes made. Do you want to continue?"), vbYes);
                scenario::signAs(ms, kUser);
                ms.expect(QStringLiteral("Successfully updated precautions for the patient."), vbOK);
                ui::press(dlg, QStringLiteral("cmdBtn_1"));
                return dlg->result();
            });
            ui::press(chart.window(), QStringLiteral("cmdPrecautions"));
            break;
        case OrderCart: {
            scenario::pickTab(chart.tabSSTab1, QStringLiteral("Send Requests"));
            pgChartOrders* orders = chart.Orders;
            // Ticks a request for the chart's admission with the marker as its remark. An empty
            // result means that nothing was left to tick; the cart would then have nothing to
            // send, so the case stops here.
            QVERIFY(!scenario::tickFirstFree(ms, orders->lstListLaboratory, second, kMarker).isEmpty());
            if (closing == FirstBeforePick) {
                // The listed patient asks for cash at every department, the
                // chart's own admission at none: a request from each of the
                // chart's lists goes through, the other departments' CT scan
                // included.
                for (QListWidget* list : {orders->lstListXray, orders->lstListUltra})
                    QVERIFY(!scenario::tickFirstFree(ms, list, second, kMarker).isEmpty());
                QListWidgetItem* ct = nullptr;
                // The entry is found by the ending of its text, not by its place in the list; if
                // several end in "CT", the last one is taken.
                for (int i = 0; i < orders->lstListOthers->count(); ++i)
                    if (orders->lstListOthers->item(i)->text().endsWith(QLatin1String("CT")))
                        ct = orders->lstListOthers->item(i);
                QVERIFY(ct);
                ms.expectModal(QStringLiteral("frmCTfile"), [&](QDialog* dlg) {
                    // QVERIFY cannot be used here, as it returns without a value and this handler
                    // must return an int. qFail records the failure and runs on, so the exit
                    // button is still pressed and the dialog does not stay open.
                    if (scenario::tickFirstFree(ms, form<frmCTfile>().List, second, kMarker).isEmpty())
                        QTest::qFail("no CT examination left to request", __FILE__, __LINE__);
                    ui::press(dlg, QStringLiteral("cmdCTExit"));
                    return int(QDialog::Rejected);
                });
                scenario::tickItem(orders->lstListOthers, ct);
                // Four rows with the marker: one each for laboratory, X-ray, ultrasound and CT.
                requested = 4;
            }
            if (closing == SecondWhileOpen) {
                // Closed at the billing office after the request was ticked:
                // Send reads the chart's account again and refuses.
                close(second);
                // No signature is scripted: the refusal must come before one is asked. The break
                // then leads to the common checks, which expect no new row.
                ms.expect(AccountClosedMessage(), vbOK);
                ui::press(orders, QStringLiteral("cmdSave"));
                break;
            }
            scenario::sendCartAs(ms, orders, kUser);
            break;
        }
        case RequestStatus: {
            scenario::pickTab(chart.tabSSTab1, QStringLiteral("Nurses Activity Request"));
            FlexGrid* reports = chart.Orders->status->mshflexReports;
            const int row = scenario::findRow(reports, 3, QStringLiteral("Posted Medicines"));
            // Row 0 and a failed search both have to be ruled out before the row is
            // double-clicked.
            QVERIFY(row > 0);
            scenario::doubleClickCell(reports, row, 3);
            break;
        }
        }
        ms.verifyDone();

        if (stored.isEmpty()) {
            // The printed values must hold the chart's admission number and not the one picked in
            // the list; on a failure all of them are shown, joined by "|".
            const QStringList values = scenario::reportValues();
            QVERIFY2(values.contains(second), qPrintable(values.join(QLatin1Char('|'))));
            QVERIFY2(!values.contains(first), qPrintable(values.join(QLatin1Char('|'))));
        } else {
            // A refused save stores nothing, for either patient.
            QCOMPARE(scenario::count(stored, {second}), secondBefore + (closing == SecondWhileOpen ? 0 : requested));
            QCOMPARE(scenario::count(stored, {first}), firstBefore);
        }
    }
};

QTEST_MAIN(TestOwnPatient)
#include "test_ownpatient.moc"
