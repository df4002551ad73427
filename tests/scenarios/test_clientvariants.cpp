// The demo hospital of each client that has windows of its own, made with
// quillmere-dbsetup --demo --client: the client's windows are reached from
// the menus, the toolbar, the patient list and the chart, and each does its
// main task on the client's demo rows.
#include "support/directprint.h"
#include "support/messagescript.h"
#include "support/pollwait.h"
#include "support/press.h"
#include "support/scenario.h"
#include "support/testgroup.h"

#include "chart/frmFinal.h"
#include "entry/chargedialogs.h"
#include "charges/frmCharge.h"
#include "examrequests/frmReprintLabFormTAVO.h"
#include "mainwindow/mdiORMenu.h"
#include "platform/ui/celleditor.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/form.h"
#include "platform/reports/report.h"
#include "shared/globals.h"
#include "shared/modReports.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

namespace {

const QString kNurse = QStringLiteral("NURSE01");
const QString kPassword = QStringLiteral("nurse01");

// The re-validation dialog, signed by the nurse.
void signAsNurse(MessageScript& ms)
{
    ms.expectModal(QStringLiteral("frmTransaction_UserValidation"), [](QDialog* d) {
        ui::typeInto(d, QStringLiteral("txtUserID"), kNurse);
        ui::typeInto(d, QStringLiteral("txtAccessCode"), kPassword);
        QTest::keyClick(d->findChild<QLineEdit*>(QStringLiteral("txtAccessCode")), Qt::Key_Return);
        return d->result();
    });
}

} // namespace

class TestClientVariants : public QObject {
    Q_OBJECT

private slots:
    // CTest runs the program in groups (tests/CMakeLists.txt).
    void init()
    {
        if (!testgroup::takes(testgroup::ofCurrentTest()))
            QSKIP("another group of this program runs it");
    }
    // XQ: the ten nursing records of the Inquiry menu open for the chosen
    // patient, and the admissions alert lists the admitted patient with a
    // confirmed operation, whom the nurse tags as checked.
    void xqNursingRecordsAndAdmissionsAlert()
    {
        scenario::makeDemoHospital(QStringLiteral("XQ"));
        scenario::Workstation ws;
        mdiORMenu& m = ws.logIn(kNurse, kPassword);
        MessageScript ms;
        ws.pickPatient(QStringLiteral("DELA CRUZ, JUAN"));
        QStringList opened;
        for (const char* item : {"mnuSpecialTreatment", "mnuSterilizationConsent", "mnuSurgicalTreatment", "mnuConsentTreatment",
                                 "mnuFluid", "mnuHourlyMonitoring", "mnuLRForm", "mnuPreOp", "mnuPreAnesFirst", "mnuSSC"}) {
            ms.expectModal([&opened](QDialog* d) {
                opened << d->objectName();
                return int(QDialog::Rejected);
            });
            ws.choose(QString::fromLatin1(item));
            ms.verifyDone();
        }
        opened.removeDuplicates();
        QCOMPARE(opened.size(), 10);

        const QString pending = QStringLiteral("SELECT TransNum FROM SCHEDULE..TBORSCHEDULEDETAILS WHERE RecordStatus = 'C' "
                                               "AND ISNULL(IdNum, '') <> '' AND ISNULL(ORNotified, '') <> 'Y' ORDER BY TransNum");
        const QString transNum = scenario::scalar(pending).toString();
        QVERIFY(!transNum.isEmpty());
        scenario::fireTimer(QStringLiteral("tmrAdmissions"));
        QVERIFY(pollsAnswered(m));
        QVERIFY(!m.cmdAdmissions->isHidden());
        ms.expectModal(QStringLiteral("frmAdmittedPatients"), [&](QDialog* d) {
            FlexGrid* list = d->findChild<FlexGrid*>(QStringLiteral("mshflexAdmitted"));
            const int row = scenario::findRow(list, 9, transNum);
            if (row < 0) {
                QTest::qFail("the admissions list lacks the confirmed operation", __FILE__, __LINE__);
                return int(QDialog::Rejected);
            }
            scenario::clickCell(list, row, 1);
            ms.expect(QStringLiteral("Are you sure you want to tag this patient as already checked?"), vbYes);
            signAsNurse(ms);
            ms.expect(QStringLiteral("Successful! Patient was removed from the list."));
            ui::press(d, QStringLiteral("cmdPending_1"));
            return int(QDialog::Accepted);
        });
        m.cmdAdmissions->click();
        ms.verifyDone();
        QCOMPARE(scenario::scalar(QStringLiteral("SELECT ORNotifiedUser FROM SCHEDULE..TBORSCHEDULEDETAILS WHERE TransNum = ? "
                                                 "AND ORNotified = 'Y'"),
                                  {transNum})
                     .toString(),
                 kNurse);
    }

    // TAVO: the chart offers the posted laboratory examinations for a
    // reprint and the hemodialysis notification; the reprint rebuilds the
    // nurse's request form rows from the chosen charge slip.
    void tavoReprintsPostedLaboratoryForm()
    {
        scenario::makeDemoHospital(QStringLiteral("TAVO"));
        scenario::Workstation ws;
        ws.logIn(kNurse, kPassword);
        MessageScript ms;
        ws.openChart(QStringLiteral("DELA CRUZ, JUAN"));
        ms.verifyDone();
        frmFinal& chart = form<frmFinal>();
        QVERIFY(chart.isLoaded());
        QPushButton* hemodialysis = chart.cmdNextPatient(10);
        QVERIFY(!hemodialysis->isHidden());
        ms.expectModal(QStringLiteral("frmNotificationforHemodialysis"), [](QDialog*) { return int(QDialog::Rejected); });
        QTest::mouseClick(hemodialysis, Qt::LeftButton);
        ms.verifyDone();

        QString slip;
        ms.expectModal(QStringLiteral("frmReprintLabFormTAVO"), [&](QDialog*) {
            frmReprintLabFormTAVO& r = form<frmReprintLabFormTAVO>();
            FlexGrid& g = *r.mshflexLabList;
            if (g.Rows() < 2 || g.TextMatrix(1, 3).trimmed().isEmpty()) {
                QTest::qFail("no posted laboratory examination is listed", __FILE__, __LINE__);
                return int(QDialog::Rejected);
            }
            slip = g.TextMatrix(1, 3).trimmed();
            scenario::clickCell(&g, 1, 2);
            expectDirectPrint(ms);
            QTest::mouseClick(r.cmdOption[0].data(), Qt::LeftButton);
            QTest::mouseClick(r.cmdOption[1].data(), Qt::LeftButton);
            return int(QDialog::Rejected);
        });
        QTest::mouseClick(chart.cmdNextPatient(8), Qt::LeftButton);
        ms.verifyDone();
        removePrintedFiles(ms);
        QVERIFY(scenario::count(QStringLiteral("SELECT COUNT(*) FROM LABORATORY..tbLabRequestForm WHERE UserID = ?"), {kNurse}) > 0);
    }

    // HOJ: the verified-results alert comes with the poll; its window lists
    // the laboratory's and radiology's verified results, and printing an
    // X-ray, a CT scan and an ultrasound result takes each off the list.
    void hojPrintsVerifiedResults()
    {
        scenario::makeDemoHospital(QStringLiteral("HOJ"));
        scenario::Workstation ws;
        mdiORMenu& m = ws.logIn(kNurse, kPassword);
        scenario::fireTimer(QStringLiteral("tmrComm"));
        QVERIFY(pollsAnswered(m));
        QVERIFY(!m.cmdCommunication->isHidden());
        MessageScript ms;
        QStringList listed;
        ms.expectModal(QStringLiteral("frmAutoPrint"), [&](QDialog* d) {
            auto* tabs = d->findChild<QTabWidget*>(QStringLiteral("tabViewResults"));
            listed << QString::number(d->findChild<FlexGrid*>(QStringLiteral("grdResults"))->Rows() - 1);
            const char* const pages[][3] = {{"Xray", "mshflexRadiology_0", "cmdPrintTag"},
                                            {"CT-Scan", "mshflexRadiology_1", "cmdPrintCT"},
                                            {"Ultrasound", "mshflexRadiology_2", "cmdPrintUltra"}};
            for (const auto& p : pages) {
                scenario::pickTab(tabs, QString::fromLatin1(p[0]));
                FlexGrid* grid = d->findChild<FlexGrid*>(QString::fromLatin1(p[1]));
                listed << QString::number(grid->Rows() - 1);
                scenario::clickCell(grid, 1, 1);
                expectDirectPrint(ms);
                ui::press(d, QString::fromLatin1(p[2]));
            }
            return int(QDialog::Rejected);
        });
        m.cmdCommunication->click();
        ms.verifyDone();
        removePrintedFiles(ms);
        QCOMPARE(listed, (QStringList{"1", "1", "1", "1"}));
        QCOMPARE(scenario::count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseResultsAutoPrint WHERE DepartmentID <> 'LB' "
                                                "AND PrintedDate IS NULL")),
                 0);
        // The print rows: the last printed result of each admission.
        QCOMPARE(scenario::count(QStringLiteral("SELECT COUNT(DISTINCT AdmNum) FROM RADIOLOGY..tbRadioResult WHERE UserID = ?"), {kNurse}),
                 scenario::count(QStringLiteral("SELECT COUNT(DISTINCT IdNum) FROM STATION..tbNurseResultsAutoPrint WHERE DepartmentID <> 'LB'")));
        // The laboratory result still waits, so the alert stays.
        QVERIFY(pollsAnswered(m));
        QVERIFY(!m.cmdCommunication->isHidden());
    }

    // The default client with the switches that change how charging goes:
    // a procedure line offers the operating room's procedures and the
    // doctors' meals; the CVOR census lists the cardiovascular cases.
    void defaultClientReachesSwitchedFunctions()
    {
        scenario::makeDemoHospital(QStringLiteral("SBQ"), {QStringLiteral("ORDRMealDoctors=1")});
        scenario::Workstation ws;
        ws.logIn(QStringLiteral("BILLING01"), QStringLiteral("billing01"));
        MessageScript ms;
        ws.openChart(QStringLiteral("DELA CRUZ, JUAN"));
        frmFinal& chart = form<frmFinal>();
        QVERIFY(chart.isLoaded());
        QTest::mouseClick(chart.cmdNextPatient(5), Qt::LeftButton);
        ms.verifyDone();
        frmCharge& f = form<frmCharge>();
        QVERIFY(f.isLoaded());

        QStringList offered;
        // No mark-up for this one.
        ms.expectModal(QStringLiteral("frmMarkUp"), [](QDialog* d) {
            ui::press(d, QStringLiteral("cmdCancel"));
            return 0;
        });
        ms.expectContaining(QStringLiteral("second operation"), vbNo);
        ms.expect(QStringLiteral("Is it a major operation?"), vbYes);
        ms.expectModal(QStringLiteral("frmListProcedures"), [&offered](QDialog*) {
            frmListProcedures& list = form<frmListProcedures>();
            FlexGrid* g = list.mshFlexProcedures;
            for (int r = 1; r < g->Rows(); ++r)
                offered << g->TextMatrix(r, 1);
            const int row = scenario::findRow(g, 1, QStringLiteral("OR007"));
            if (row > 0) {
                scenario::clickCell(g, row, 2);
                QTest::mouseClick(list.cmdOption.data(), Qt::LeftButton);
            }
            return 0;
        });
        enter(f, QStringLiteral("OR"));
        enter(f, QStringLiteral("OR004"));
        ms.verifyDone();
        QVERIFY2(offered.contains(QStringLiteral("OR004")) && offered.contains(QStringLiteral("OR011")), qPrintable(offered.join(',')));
        FlexGrid& g = *f.mshflexEntry;
        QCOMPARE(g.TextMatrix(1, chgDosage), QStringLiteral("OR007"));

        // The quantity, then the doctors' meal of the operation.
        const double before = g.TextMatrix(1, chgPrice).toDouble();
        ms.expectModal(QStringLiteral("frmMeals"), [](QDialog* d) {
            ui::typeInto(d, QStringLiteral("txtAmount"), QStringLiteral("350"));
            ui::typeInto(d, QStringLiteral("txtRemarks"), QStringLiteral("LUNCH, TWO DOCTORS"));
            ui::press(d, QStringLiteral("cmdOk"));
            return 0;
        });
        enter(f, QStringLiteral("1"));
        ms.verifyDone();
        QCOMPARE(g.TextMatrix(1, chgMealAmount).toDouble(), 350.0);
        QCOMPARE(g.TextMatrix(1, chgMealRemarks), QStringLiteral("LUNCH, TWO DOCTORS"));
        QCOMPARE(g.TextMatrix(1, chgAmount).toDouble(), before + 350.0);
    }

    // The default client's CVOR census: the cardiovascular cases of the log
    // book are found by the patient's last name, and one case's census
    // prints with its operating staff.
    void defaultClientPrintsTheCvorCensus()
    {
        scenario::makeDemoHospital();
        scenario::Workstation ws;
        ws.logIn(QStringLiteral("SUPER01"), QStringLiteral("super01"));
        const QString lastName =
            scenario::scalar(QStringLiteral("SELECT M.LastName FROM STATION..tbCVORInfo C JOIN PATIENT_DATA..tbPatient P ON "
                                            "P.IdNum = C.IdNum JOIN PATIENT_DATA..tbMaster M ON M.HospNum = P.HospNum"))
                .toString();
        QVERIFY(!lastName.isEmpty());
        MessageScript ms;
        QString census;
        int cases = 0;
        ms.expectModal(QStringLiteral("frmCVORPatients"), [&](QDialog* d) {
            auto* type = d->findChild<QComboBox*>(QStringLiteral("cboSearchType"));
            type->setCurrentText(QStringLiteral("Lastname"));
            scenario::typeAndEnter(d->findChild<QLineEdit*>(QStringLiteral("txtKey")), lastName);
            FlexGrid* list = d->findChild<FlexGrid*>(QStringLiteral("mshRequests"));
            cases = list->Rows() - 1;
            scenario::clickCell(list, 1, 1);
            ms.expectModal(QStringLiteral("frmReportMedicationsheet"), [&](QDialog*) {
                census = gReport ? gReport->toText() : QString();
                return int(QDialog::Rejected);
            });
            ui::press(d, QStringLiteral("cmdPrint"));
            return int(QDialog::Rejected);
        });
        ws.choose(QStringLiteral("mnuCVORCensus"));
        ms.verifyDone();
        QCOMPARE(cases, 1);
        QVERIFY2(census.contains(QStringLiteral("CVOR CENSUS")) && census.contains(QStringLiteral("CORONARY ARTERY BYPASS GRAFT"))
                     && census.contains(QStringLiteral("DR. JOSE IBARRA")),
                 qPrintable(census));
    }

private:
    // Types into the charge screen's open cell editor and presses Enter.
    static void enter(frmCharge& f, const QString& text)
    {
        QVERIFY2(f.Editor()->isEditing(), qPrintable(QStringLiteral("no cell editor open for %1").arg(text)));
        f.txtEntry->selectAll();
        QTest::keyClicks(f.txtEntry, text);
        QTest::keyClick(f.txtEntry, Qt::Key_Return);
    }
};

QTEST_MAIN(TestClientVariants)
#include "test_clientvariants.moc"
