// The nurse supervisor's day on the demo hospital: she sends the discharge
// order of a patient who has no insurer, moves a patient to another room,
// writes a patient's discharge instructions, and previews and exports the
// reports of the Reports menu.
#include "support/messagescript.h"
#include "support/press.h"
#include "support/scenario.h"

#include "caserate/frmHBPSCaseRate.h"
#include "chart/frmFinal.h"
#include "discharge/frmDCRInstructionMedicationSheet.h"
#include "discharge/frmDischargeMenu.h"
#include "mainwindow/mdiORMenu.h"
#include "platform/db/clock.h"
#include "platform/ui/celleditor.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/form.h"
#include "shared/frmReportViewer.h"
#include "shared/modReports.h"

#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

// What has the focus; on a loaded machine a dialog takes it a moment after
// it shows.
QWidget* focused()
{
    if (!QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }, 5000))
        QTest::qFail("nothing took the focus", __FILE__, __LINE__);
    return QApplication::focusWidget();
}
// Keys as the user presses them, into whatever has the focus.
void type(const QString& text)
{
    for (QChar c : text) {
        QWidget* w = focused();
        QVERIFY2(w, "no widget has the focus");
        QTest::keyClick(w, c.toLatin1());
    }
}
void press(Qt::Key key)
{
    QWidget* w = focused();
    QVERIFY2(w, "no widget has the focus");
    QTest::keyClick(w, key);
}

// The re-validation dialog, signed by the user as she types her ID and
// password and presses Enter.
void signAs(MessageScript& ms, const QString& user)
{
    ms.expectModal(QStringLiteral("frmTransaction_UserValidation"), [user](QDialog* d) {
        ui::typeInto(d, QStringLiteral("txtUserID"), user);
        ui::typeInto(d, QStringLiteral("txtAccessCode"), user.toLower());
        QTest::keyClick(d->findChild<QLineEdit*>(QStringLiteral("txtAccessCode")), Qt::Key_Return);
        return d->result();
    });
}

// The supervisor logs in and opens the patient's chart from the patient list.
frmFinal& openChartAsSupervisor(scenario::Workstation& ws, const QString& patient)
{
    ws.logIn(QStringLiteral("SUPER01"), QStringLiteral("super01"));
    MessageScript ms;
    ws.openChart(patient);
    ms.verifyDone();
    return form<frmFinal>();
}

QString today(int days = 0) { return Clock::today().addDays(days).toString(QStringLiteral("MM/dd/yyyy")); }

} // namespace

class TestSupervisor : public QObject {
    Q_OBJECT

    QTemporaryDir m_exports;

    // The period prompt of a report, answered with the last thirty days.
    static void answerPeriod(MessageScript& ms)
    {
        ms.expectModal(QStringLiteral("frmReport"), [](QDialog* d) {
            d->findChild<QDateEdit*>(QStringLiteral("dtpFrom"))->setDate(Clock::today().addDays(-30));
            d->findChild<QDateEdit*>(QStringLiteral("dtpTo"))->setDate(Clock::today());
            ui::press(d, QStringLiteral("cmdOption_0"));
            return int(QDialog::Rejected);
        });
    }

    // The viewer's Export, then the spreadsheet picture: the file is written.
    void exportShown(MessageScript& ms, QWidget* viewer, const QString& name)
    {
        const QString path = m_exports.filePath(name + QStringLiteral(".xlsx"));
        ms.expectSaveFile(path);
        ui::press(viewer, QStringLiteral("cmdExport"));
        ui::press(viewer, QStringLiteral("imgExcel"));
        QVERIFY2(QFileInfo(path).size() > 0, qPrintable(path));
    }

private slots:
    void initTestCase() { scenario::makeDemoHospital(); }

    // MERCADO has no insurer and a hernia, which carries no case rate: the
    // order goes with his diagnosis and the doctors' fees, no case rate is
    // asked for, and Billing has it. The send itself says nothing; the order
    // opened again shows it sent.
    void sendsADischargeOrderWithoutInsurer()
    {
        QCOMPARE(scenario::scalar(QStringLiteral("SELECT AdmType FROM PATIENT_DATA..tbPatient WHERE IdNum = '240305'")).toString(),
                 QStringLiteral("NON-PHIC"));
        scenario::Workstation ws;
        frmFinal& chart = openChartAsSupervisor(ws, QStringLiteral("MERCADO, FERDINAND"));
        QVERIFY(chart.isLoaded());
        MessageScript ms;
        QCOMPARE(chart.cmdNextPatient(6)->text(), QStringLiteral("ICD/RVS"));

        ms.expectModal(QStringLiteral("frmHBPSCaseRate"), [&ms](QDialog* d) {
            [&] {
                frmHBPSCaseRate& f = form<frmHBPSCaseRate>();
                d->show();
                QCOMPARE(f.IdNum(), QStringLiteral("240305"));
                // The diagnosis: the ICD code typed in the grid.
                scenario::clickCell(f.mshflxICD, 1, frmHBPSCaseRate::icdCode);
                type(QStringLiteral("K40.9"));
                press(Qt::Key_Return);
                QCOMPARE(f.mshflxICD->TextMatrix(1, frmHBPSCaseRate::icdCaseRate), QStringLiteral("No case rate."));
                // The fees: the attending surgeon's, then the other doctors'.
                QCOMPARE(f.flxCaseRate1Dr->TextMatrix(1, 0), QStringLiteral("D001"));
                scenario::clickCell(f.flxCaseRate1Dr, 1, frmHBPSCaseRate::pfAmount);
                type(QStringLiteral("12000"));
                press(Qt::Key_Return);
                QCOMPARE(f.mshflxPF->TextMatrix(1, 0), QStringLiteral("D005"));
                scenario::clickCell(f.mshflxPF, 1, frmHBPSCaseRate::pfAmount);
                type(QStringLiteral("5000"));
                press(Qt::Key_Return);
                scenario::clickCell(f.mshflxPF, 2, frmHBPSCaseRate::pfAmount);
                type(QStringLiteral("3500"));
                press(Qt::Key_Return);
                // Enter on the last fee opens a new doctor's row; she goes
                // to the remarks instead, and nothing is asked.
                QVERIFY(f.txtEntry()->isEditing());
                QTest::mouseClick(f.txtRemarks->viewport(), Qt::LeftButton);
                QVERIFY(!f.txtEntry()->isEditing());
                type(QStringLiteral(" FOR DISCHARGE THIS AFTERNOON"));

                ms.expect(QStringLiteral("Are you sure you want to send final discharge order to the Billing department?"),
                          QStringLiteral("Notification"), vbYesNo + vbQuestion + vbDefaultButton2, vbYes);
                signAs(ms, QStringLiteral("SUPER01"));
                ui::press(d, QStringLiteral("Command1_1"));
            }();
            return 0;
        });
        ui::press(chart.window(), QStringLiteral("cmdNextPatient_6"));
        ms.verifyDone();

        QCOMPARE(scenario::scalar(QStringLiteral("SELECT RecordStatus FROM STATION..tbNurseDischargeNotice WHERE IdNum = '240305'"))
                     .toString(),
                 QStringLiteral("F"));
        QCOMPARE(scenario::scalar(QStringLiteral("SELECT Remarks FROM STATION..tbNurseDischargeNotice WHERE IdNum = '240305'")).toString(),
                 QStringLiteral("RETURN OF UNUSED MEDICINES FOR DISCHARGE THIS AFTERNOON"));
        QCOMPARE(scenario::count(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..TBPATIENTDIAGNOSIS WHERE IDNUM = '240305' AND DIAGNOSISID = 'K40.9'")),
                 1);
        QCOMPARE(scenario::count(QStringLiteral("SELECT COUNT(*) FROM STATION..TBNURSEPROFFEES WHERE IDNUM = '240305'")), 3);
        QCOMPARE(scenario::scalar(QStringLiteral("SELECT SUM(CAST(PF AS INTEGER)) FROM STATION..TBNURSEPROFFEES WHERE IDNUM = '240305'"))
                     .toInt(),
                 20500);
        // The operating room has the notice to clear.
        QCOMPARE(scenario::count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbORDischargeNotice WHERE IdNum = '240305' AND ClearedDate IS NULL")),
                 1);

        // Opened again: sent, so only the revoke is offered, with the notice date.
        ms.expectModal(QStringLiteral("frmHBPSCaseRate"), [](QDialog* d) {
            [&] {
                frmHBPSCaseRate& f = form<frmHBPSCaseRate>();
                QVERIFY(!f.cmdSend->isEnabled());
                QVERIFY(f.cmdRevoke->isEnabled());
                QVERIFY(f.Panel(6).startsWith(today()));
                QCOMPARE(f.mshflxPF->TextMatrix(1, 2), QStringLiteral("5,000"));
            }();
            d->reject();
            return 0;
        });
        ui::press(chart.window(), QStringLiteral("cmdNextPatient_6"));
        ms.verifyDone();
    }

    // AQUINO moves from room 202: a room that does not exist holds the
    // box without a word; the room typed in small letters is taken as the
    // hospital writes it.
    void movesAPatientToAnotherRoom()
    {
        scenario::Workstation ws;
        frmFinal& chart = openChartAsSupervisor(ws, QStringLiteral("AQUINO, MARICEL"));
        QVERIFY(chart.isLoaded());
        MessageScript ms;
        QCOMPARE(chart.Room(), QStringLiteral("202"));
        QVERIFY(chart.cmdNextPatient(4)->isVisibleTo(chart.window()));

        ms.expectModal(QStringLiteral("frmDischargeMenu"), [&ms](QDialog* d) {
            [&] {
                frmDischargeMenu& f = form<frmDischargeMenu>();
                d->show();
                QCOMPARE(f.txtOldRoom->text(), QStringLiteral("202"));
                ui::typeInto(d, QStringLiteral("txtNewRoom"), QStringLiteral("999"));
                press(Qt::Key_Return);
                QVERIFY(f.txtNewRoom->hasFocus());
                ui::typeInto(d, QStringLiteral("txtNewRoom"), QStringLiteral("icu-1"));
                press(Qt::Key_Return);
                QCOMPARE(f.txtNewRoom->text(), QStringLiteral("ICU-1"));
                QVERIFY(!f.txtNewStation->text().isEmpty());
                ms.expect(QStringLiteral("Are you sure you want to Transfer this patient  to Room ICU-1?"), QStringLiteral("Confirmation"),
                          vbYesNo + vbQuestion, vbYes);
                signAs(ms, QStringLiteral("SUPER01"));
                ms.expect(QStringLiteral("Patient Successfully Transfered to ICU-1."), QStringLiteral("Notification"), vbInformation, vbOK);
                ui::press(d, QStringLiteral("cmdTransfer_0"));
            }();
            return 0;
        });
        ui::press(chart.window(), QStringLiteral("cmdNextPatient_4"));
        ms.verifyDone();
        QCOMPARE(scenario::scalar(QStringLiteral("SELECT RoomID FROM PATIENT_DATA..tbPatient WHERE IdNum = '240312'")).toString(),
                 QStringLiteral("ICU-1"));
        QCOMPARE(scenario::count(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbRoomTransfer WHERE IdNum = '240312' AND OldRoomID = '202'"
                                                " AND NewRoomID = 'ICU-1' AND UserID = 'SUPER01'")),
                 1);
        QCOMPARE(chart.Room(), QStringLiteral("ICU-1"));
    }

    // DELA CRUZ turns twenty-two today: his discharge sheet says 22, as his
    // chart does, and keeps the apostrophes she typed.
    void writesTheDischargeInstructions()
    {
        scenario::Workstation ws;
        frmFinal& chart = openChartAsSupervisor(ws, QStringLiteral("DELA CRUZ, JUAN"));
        QVERIFY(chart.isLoaded());
        MessageScript ms;
        auto* age = chart.window()->findChild<QLineEdit*>(QStringLiteral("txtAge"));
        QVERIFY(age);
        QTRY_COMPARE(age->text(), QStringLiteral("22"));

        ms.expectModal(QStringLiteral("frmDCRInstructionMedicationSheet"), [&ms](QDialog* d) {
            [&] {
                frmDCRInstructionMedicationSheet& f = form<frmDCRInstructionMedicationSheet>();
                d->show();
                QCOMPARE(f.txtAge->text(), QStringLiteral("22"));
                ui::typeInto(d, QStringLiteral("txtDCRInstructions"), QStringLiteral("Keep the wound dry; don't bathe for 3 days."));
                ui::typeInto(d, QStringLiteral("txtDCRMedications"), QStringLiteral("Cefuroxime 500 mg 1 tab twice a day for 7 days"));
                ui::typeInto(d, QStringLiteral("txtCheckUp"), QStringLiteral("Dr. O'Hara"));
                ui::typeInto(d, QStringLiteral("txtCheckInOn"), QStringLiteral("1 week"));
                signAs(ms, QStringLiteral("SUPER01"));
                ms.expect(QStringLiteral("Discharge Instructions and Medications successfully saved."), QStringLiteral("Notification"),
                          vbInformation, vbOK);
                ui::press(d, QStringLiteral("lblExit_2"));
            }();
            return 0;
        });
        ui::press(chart.window(), QStringLiteral("cmdNextPatient_12"));
        ms.verifyDone();
        const QString sheet = QStringLiteral("SELECT %1 FROM STATION..tbNurseDischargeInstructions WHERE IdNum = '240301'");
        QCOMPARE(scenario::scalar(sheet.arg(QStringLiteral("Age"))).toString(), QStringLiteral("22"));
        QCOMPARE(scenario::scalar(sheet.arg(QStringLiteral("Instructions"))).toString(),
                 QStringLiteral("Keep the wound dry; don't bathe for 3 days."));
        QCOMPARE(scenario::scalar(sheet.arg(QStringLiteral("CheckUpTo"))).toString(), QStringLiteral("Dr. O'Hara"));
        QCOMPARE(scenario::scalar(sheet.arg(QStringLiteral("EncodedBy"))).toString(), QStringLiteral("SUPER01"));
    }

    // Five reports of the Reports menu, each previewed and exported.
    void previewsAndExportsReports_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("notShown");
        // Grouped by doctor: each group headed by the doctor of the
        // operation, his own charges under him.
        QTest::newRow("operations by doctor")
            << "mnuPerDoctor"
            << QStringList{"LIST OF PATIENTS WITH OPERATIONS", "\nDR. RAMON ALVAREZ\n", "\nDR. VICENTE CORTEZ\n",
                           "DELA CRUZ, JUAN | PHIC | APPENDECTOMY | DR. RAMON ALVAREZ | 15,000.00"}
            << QStringList{"NO DOCTOR RECORDED", "\n\n"};
        QTest::newRow("operations by date") << "mnuPerDate"
                                            << QStringList{"LIST OF PATIENTS WITH OPERATIONS", QStringLiteral("\n%1\n").arg(today()),
                                                           "GARCIA, ANA LIZA | PHIC | HERNIORRHAPHY"}
                                            << QStringList{"NO DOCTOR RECORDED"};
        // The log-in of the day is the supervisor's, under no admission.
        QTest::newRow("audit") << "mnuAudit"
                               << QStringList{"OPERATING ROOM AUDIT REPORT", "Time | Adm. No. | Transaction | User | Workstation",
                                              "| Log In: Version: "}
                               << QStringList{"| SUPER01 | Log In"};
        QTest::newRow("census") << "mnuCensusOrig" << QStringList{"CENSUS"} << QStringList{};
        QTest::newRow("stocks monitoring")
            << "mnuStocksMonitoring" << QStringList{"STOCKS MONITORING", "OR STOCK ROOM", "CEFAZOLIN", "TRAMADOL"}
            << QStringList{"SURGICAL GLOVES", "| 240"};
    }

    void previewsAndExportsReports()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, notShown);
        scenario::Workstation ws;
        ws.logIn(QStringLiteral("SUPER01"), QStringLiteral("super01"));
        MessageScript ms;
        QString text;
        auto check = [&] {
            for (const QString& s : shown)
                QVERIFY2(text.contains(s), qPrintable(s + QStringLiteral(" missing from:\n") + text));
            for (const QString& s : notShown)
                QVERIFY2(!text.contains(s), qPrintable(s + QStringLiteral(" shown in:\n") + text));
        };
        if (command == QLatin1String("mnuStocksMonitoring")) {
            // Its own window, then the report in the modal viewer.
            ms.expectModal(QStringLiteral("frmStockMonitoring"), [&](QDialog* d) {
                ui::press(d, QStringLiteral("optLocations_0"));
                ms.expectModal(QStringLiteral("frmReportMedicationsheet"), [&](QDialog* viewer) {
                    text = gReport ? gReport->toText() : QString();
                    exportShown(ms, viewer, command);
                    return 0;
                });
                ui::press(d, QStringLiteral("cmdBtn_0"));
                return 0;
            });
            ws.choose(command);
            ms.verifyDone();
            check();
            return;
        }
        answerPeriod(ms);
        ws.choose(command);
        ms.verifyDone();
        QList<frmReportViewer*> viewers = frmReportViewer::openViewers();
        QCOMPARE(viewers.size(), 1);
        text = gReport ? gReport->toText() : QString();
        check();
        exportShown(ms, viewers.first()->window(), command);
        ms.verifyDone();
        frmReportViewer::closeAll();
    }
};

QTEST_MAIN(TestSupervisor)
#include "test_supervisor.moc"
