// The windows a user reaches only on the right client's or switch's demo
// hospital, reached from log-in through the menus, the patient list and the
// chart, each doing its task on the demo rows: the specimen of a package's
// laboratory examination, the chart's operating-room board, the clinical
// and cash assessments of every kind of line, the hemodialysis notification
// and the discount slip, and the booking and operation record of the
// client that keeps its own.
#include "support/messagescript.h"
#include "support/press.h"
#include "support/scenario.h"
#include "support/testgroup.h"

#include "assessments/frmAssessmentClinical.h"
#include "assessments/frmCashAssessment.h"
#include "assessments/frmClinicalAssessmentRemarks.h"
#include "entry/chargedialogs.h"
#include "charges/frmCharge.h"
#include "charges/frmListPackage.h"
#include "chart/frmFinal.h"
#include "examrequests/frmNotificationforHemodialysis.h"
#include "mainwindow/mdiORMenu.h"
#include "orders/pgChartOrders.h"
#include "orders/pgScheduleRequest.h"
#include "platform/db/clock.h"
#include "platform/db/connection.h"
#include "platform/reports/report.h"
#include "platform/scheduler/schedule.h"
#include "platform/ui/celleditor.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/form.h"
#include "receivables/frmRecievable.h"
#include "receivables/frmSearchRecievable.h"
#include "schedule/frmSchedule.h"
#include "schedule/scheduleentry.h"
#include "shared/globals.h"
#include "shared/modReports.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

#include <array>

namespace {

const QString kNurse = QStringLiteral("NURSE01");
const QString kClerk = QStringLiteral("BILLING01");

QString shownReport() { return gReport ? gReport->toText() : QString(); }

// An assessment line as it is typed: department, item, quantity (and
// what else is given), then Enter on whatever the line still offers until
// the editor reaches the next line.
void typeLine(CellEditor* e, std::initializer_list<const char*> typed)
{
    const int row = e->row();
    for (const char* text : typed)
        scenario::enterInCell(e, QString::fromLatin1(text));
    for (int cells = 0; cells < 4 && e->isEditing() && e->row() == row; ++cells)
        scenario::enterInCell(e, e->lineEdit()->text());
}

// Logs in as `user` (whose password is the ID in small letters) and opens
// the chart of `patient` from the patient list.
frmFinal& chartAs(scenario::Workstation& ws, const QString& user, const QString& patient)
{
    ws.logIn(user, user.toLower());
    return ws.openLoadedChart(patient);
}

// An oxygen line asked as PSI oxygen: the tank, its first and its last
// reading typed into the reading dialog and saved.
void tankReading(MessageScript& ms, const std::array<const char*, 3>& tankFirstLast)
{
    ms.expect(QStringLiteral("Is this a PSI Oxygen?"), vbYes);
    ms.expectModal(QStringLiteral("frmPSIReading"), [tankFirstLast](QDialog*) {
        // The readings open once the tank is entered.
        frmPSIReading& r = form<frmPSIReading>();
        QLineEdit* const boxes[] = {r.txtTank.data(), r.txtInitialReading.data(), r.txtLastReading.data()};
        for (int i = 0; i < 3; ++i)
            scenario::typeAndEnter(boxes[i], QString::fromLatin1(tankFirstLast[i]));
        if (r.isLoaded())
            QTest::mouseClick(r.lblExit1.data(), Qt::LeftButton);
        return 0;
    });
}

// How many rows a query on the saved rows finds.
struct Saved {
    const char* where;
    int rows;
};
void checkSaved(const QString& table, const QString& number, std::initializer_list<Saved> expected)
{
    for (const Saved& e : expected)
        QVERIFY2(scenario::count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, QString::fromLatin1(e.where)), {number})
                     == e.rows,
                 e.where);
}

} // namespace

class TestClientReach : public QObject {
    Q_OBJECT

private slots:
    // CTest runs the program in groups (tests/CMakeLists.txt).
    void init()
    {
        if (!testgroup::takes(testgroup::ofCurrentTest()))
            QSKIP("another group of this program runs it");
    }
    // A package's laboratory examination with several specimens asks which
    // one; the choice rides on the package's line into the charge screen.
    void packageLaboratoryItemAsksItsSpecimen()
    {
        scenario::makeDemoHospital(QStringLiteral("SBQ"), {QStringLiteral("IsAllowOPDShowLabSpecimen=1")});
        scenario::Workstation ws;
        frmFinal& chart = chartAs(ws, kClerk, QStringLiteral("DELA CRUZ, JUAN"));
        MessageScript ms;
        QTest::mouseClick(chart.cmdNextPatient(5), Qt::LeftButton);
        frmCharge& f = form<frmCharge>();
        QVERIFY(f.isLoaded());

        QStringList offered;
        QString chosen;
        ms.expectModal(QStringLiteral("frmListPackage"), [&](QDialog*) {
            frmListPackage& p = form<frmListPackage>();
            QTreeWidgetItem* item = nullptr;
            for (int i = 0; i < p.lstPackages->topLevelItemCount(); ++i)
                if (p.lstPackages->topLevelItem(i)->text(0).contains(QStringLiteral("CHOLECYSTECTOMY"))
                    || p.lstPackages->topLevelItem(i)->text(1).contains(QStringLiteral("CHOLECYSTECTOMY")))
                    item = p.lstPackages->topLevelItem(i);
            if (!item) {
                QTest::qFail("no cholecystectomy package is offered", __FILE__, __LINE__);
                return 0;
            }
            ms.expectModal(QStringLiteral("frmSpecimenEntry"), [&](QDialog* d) {
                frmSpecimenEntry& s = form<frmSpecimenEntry>();
                FlexGrid* g = s.grdSpecimen;
                for (int r = 0; r < g->Rows(); ++r)
                    offered << g->TextMatrix(r, 1);
                const int row = scenario::findRow(g, 1, QStringLiteral("WOUND"), true);
                if (row >= 0)
                    scenario::doubleClickCell(g, row, 1);
                chosen = s.txtSpecimen->text();
                ui::press(d, QStringLiteral("cmdEnter"));
                return 0;
            });
            QTest::mouseClick(p.lstPackages->viewport(), Qt::LeftButton, {}, p.lstPackages->visualItemRect(item).center());
            const int lab = scenario::findRow(p.mshflexPackageItems, 2, QStringLiteral("LB016"));
            if (lab < 0 || p.mshflexPackageItems->TextMatrix(lab, 9) != QLatin1String("WND"))
                QTest::qFail("the package's culture does not carry the wound specimen", __FILE__, __LINE__);
            QTest::mouseClick(p.cmdAccept.data(), Qt::LeftButton);
            return 0;
        });
        QTest::mouseClick(f.Command1(1), Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(chosen, QStringLiteral("WOUND SWAB"));
        QVERIFY2(offered.size() > 1, qPrintable(offered.join(',')));
        QVERIFY(scenario::findRow(f.mshflexEntry, chgItem, QStringLiteral("LB016")) > 0);
    }

    // The chart's "Schedule Operation" board: an operation booked for today
    // shows its patient's hospital number, room, sex and age.
    void chartBoardShowsTheBookedPatient()
    {
        scenario::makeDemoHospital();
        scenario::Workstation ws;
        frmFinal& chart = chartAs(ws, kNurse, QStringLiteral("DELA CRUZ, JUAN"));
        scenario::pickTab(chart.tabSSTab1, QStringLiteral("Schedule Operation"));
        pgScheduleRequest& tab = *chart.Orders->schedule;
        Schedule* board = tab.Schedule1;
        // An admitted patient's operation of today.
        const QString transNum =
            scenario::scalar(QStringLiteral("SELECT MIN(S.TransNum) FROM SCHEDULE..TBORSCHEDULEDETAILS S JOIN PATIENT_DATA..tbPatient P "
                                            "ON P.IdNum = S.IdNum WHERE S.RecordStatus = 'C' AND S.ScheduleDate >= ? AND S.ScheduleDate < ?"),
                             {QDateTime(Clock::today(), QTime(0, 0)), QDateTime(Clock::today().addDays(1), QTime(0, 0))})
                .toString();
        QVERIFY(!transNum.isEmpty());
        const QList<ScheduleEntry> entries = board->entries();
        int entry = -1;
        for (int i = 0; i < entries.size(); ++i)
            if (entries.at(i).key == transNum)
                entry = i;
        QVERIFY2(entry >= 0, "today's board lacks the operation");
        board->show();
        QTest::mouseClick(board->viewport(), Qt::LeftButton, {}, board->entryRect(entry).center());
        QVERIFY(!tab.pictSchedule->isHidden());
        QCOMPARE(board->currentEntry().key, transNum);
        const QVariantList expected{
            scenario::scalar(QStringLiteral("SELECT P.HospNum FROM SCHEDULE..TBORSCHEDULEDETAILS S JOIN PATIENT_DATA..tbPatient P "
                                            "ON P.IdNum = S.IdNum WHERE S.TransNum = ?"),
                             {transNum}),
            scenario::scalar(QStringLiteral("SELECT P.RoomID FROM SCHEDULE..TBORSCHEDULEDETAILS S JOIN PATIENT_DATA..tbPatient P "
                                            "ON P.IdNum = S.IdNum WHERE S.TransNum = ?"),
                             {transNum}),
            scenario::scalar(QStringLiteral("SELECT M.Sex FROM SCHEDULE..TBORSCHEDULEDETAILS S JOIN PATIENT_DATA..tbMaster M "
                                            "ON M.HospNum = S.HospNum WHERE S.TransNum = ?"),
                             {transNum})};
        for (int i = 0; i < 3; ++i)
            QCOMPARE(tab.txtPxInfo[i]->text(), expected.at(i).toString().trimmed());
        QVERIFY(tab.txtPxInfo[3]->text().toInt() > 0);
    }

    // The chart's "Clinical Assessment": a laboratory culture on a wound
    // swab with its remark, an X-ray, a medicine from the pharmacy's stock
    // and a tank of oxygen by its readings, saved as one assessment.
    void clinicalAssessmentOfEveryKindOfLine()
    {
        scenario::makeDemoHospital();
        scenario::Workstation ws;
        // The button serves a patient on cash basis in some department.
        frmFinal& chart = chartAs(ws, kNurse, QStringLiteral("DE LEON, CORAZON"));
        const QString idNum = chart.Charge_Patient().txtId.trimmed();
        MessageScript ms;
        QString number, slip;
        QStringList lines;
        ms.expectModal(QStringLiteral("frmAssessmentClinical"), [&](QDialog*) {
            frmAssessmentClinical& f = form<frmAssessmentClinical>();
            CellEditor* e = f.Editor();
            // The department's services hold no examination: the nurse
            // closes their empty list and the examination is looked up.
            const auto noService = [&ms] {
                ms.expectModal(QStringLiteral("frmCodeSearch"), [](QDialog* d) {
                    ui::press(d, QStringLiteral("cmdCancel"));
                    return 0;
                });
            };
            const auto remarks = [&ms](const QString& specimen, const QString& text) {
                ms.expectModal(QStringLiteral("frmClinicalAssessmentRemarks"), [specimen, text](QDialog*) {
                    frmClinicalAssessmentRemarks& r = form<frmClinicalAssessmentRemarks>();
                    if (!specimen.isEmpty()) {
                        const int row = scenario::findRow(r.mshflexSpecimen, 2, specimen);
                        if (row < 0) {
                            QTest::qFail("the examination does not offer its specimen", __FILE__, __LINE__);
                            return 0;
                        }
                        scenario::clickCell(r.mshflexSpecimen, row, 2);
                    }
                    QTest::keyClicks(r.txtRemarks.data(), text);
                    QTest::mouseClick(r.cmdOption.data(), Qt::LeftButton);
                    return 0;
                });
            };
            ms.allow(QStringLiteral("Is it Stat/Holiday?"), vbNo);
            // The culture, on a wound swab.
            noService();
            remarks(QStringLiteral("WOUND SWAB"), QStringLiteral("RIGHT THIGH WOUND, DAY 3"));
            typeLine(e, {"LB", "LB016", "1"});
            ms.verifyDone();
            // The chest X-ray, on the fixed machine.
            noService();
            ms.expect(QStringLiteral("Use Portable Machine?"), vbNo);
            remarks(QString(), QString());
            typeLine(e, {"XR", "XR001", "1"});
            ms.verifyDone();
            // Two ampules of tramadol from the pharmacy's stock.
            typeLine(e, {"PH", "PH002", "2"});
            ms.verifyDone();
            // The oxygen tank, 2000 PSI down to 1500.
            remarks(QString(), QString());
            tankReading(ms, {"T-12", "2000", "1500"});
            typeLine(e, {"OX", "OX001", "1"});
            ms.verifyDone();
            FlexGrid& g = *f.mshflexEntry;
            for (int r = 1; r < g.Rows(); ++r)
                if (!g.TextMatrix(r, asItem).isEmpty())
                    lines << g.TextMatrix(r, asItem) + QLatin1Char('=') + g.TextMatrix(r, asAmount);

            scenario::signAs(ms, kNurse);
            ms.expectModal(QStringLiteral("frmReportMedicationsheet"), [&slip](QDialog*) {
                slip = shownReport();
                return 0;
            });
            QTest::mouseClick(f.Command1(0), Qt::LeftButton);
            ms.verifyDone();
            number = f.Last_AssessmentNumber();
            return 0;
        });
        QTest::mouseClick(chart.cmdNextPatient(9), Qt::LeftButton);
        ms.verifyDone();
        QVERIFY2(!number.isEmpty(), qPrintable(lines.join(',')));
        QCOMPARE(scenario::count(QStringLiteral("SELECT COUNT(*) FROM BILLING..tbCashAssessment WHERE RefNum = ? AND IDNum = ? "
                                                "AND AssessType = 'L' AND UserID = ?"),
                                 {number, idNum, kNurse}),
                 4);
        checkSaved(QStringLiteral("BILLING..tbCashAssessment"), number,
                   {{"RefNum = ? AND ItemID = 'LB016' AND SpecimenID = 'WND' AND Remarks = 'RIGHT THIGH WOUND, DAY 3'", 1},
                    {"RefNum = ? AND ItemID = 'XR001'", 1},
                    {"RefNum = ? AND ItemID = 'PH002' AND Quantity = 2", 1}});
        checkSaved(QStringLiteral("STATION..tbNurseOxygenMonitoring"), number,
                   {{"ChargeSlip = ? AND InitialReading = 2000 AND LastReading = 1500", 1}});
        QVERIFY2(slip.contains(number) && slip.contains(QStringLiteral("CULTURE AND SENSITIVITY"))
                     && slip.contains(QStringLiteral("RIGHT THIGH WOUND, DAY 3")),
                 qPrintable(slip));
    }

    // TAVO: the chart's "Notification for Hemodialysis", filled in as a
    // nurse does, signed and sent to the unit.
    void tavoSendsAHemodialysisNotification()
    {
        scenario::makeDemoHospital(QStringLiteral("TAVO"));
        scenario::Workstation ws;
        frmFinal& chart = chartAs(ws, kNurse, QStringLiteral("DELA CRUZ, JUAN"));
        const QString idNum = chart.Charge_Patient().txtId.trimmed();
        MessageScript ms;
        QString dialyzer;
        ms.expectModal(QStringLiteral("frmNotificationforHemodialysis"), [&](QDialog* d) {
            frmNotificationforHemodialysis& w = form<frmNotificationforHemodialysis>();
            ui::typeInto(d, QStringLiteral("cboDuration"), QStringLiteral("4"));
            w.cboAccessType->setCurrentIndex(w.cboAccessType->findText(QStringLiteral("ARTERIOVENOUS FISTULA")));
            // The dialyzer from the list its box's Enter brings up.
            w.txtDialyzer[0]->setFocus();
            QTest::keyClick(w.txtDialyzer[0], Qt::Key_Return);
            const int row = scenario::findRow(w.mshflexDialyzer, 2, QStringLiteral("HIGH-FLUX 1.8 M2"));
            if (row < 0) {
                QTest::qFail("the dialyzer list lacks the high-flux dialyzer", __FILE__, __LINE__);
                return int(QDialog::Rejected);
            }
            scenario::clickCell(w.mshflexDialyzer, row, 2);
            dialyzer = w.txtDialyzer[0]->text();
            w.txtDiagnosis->clear();
            ui::typeInto(d, QStringLiteral("txtDiagnosis"), QStringLiteral("ACUTE KIDNEY INJURY, POST-OPERATIVE"));
            ui::typeInto(d, QStringLiteral("cboDialyzate"), QStringLiteral("Bicarb"));
            ui::typeInto(d, QStringLiteral("cboHeparin"), QStringLiteral("Heparin-free"));
            ui::typeInto(d, QStringLiteral("txtPS"), QStringLiteral("None"));
            ui::typeInto(d, QStringLiteral("cboBFR"), QStringLiteral("250"));
            ui::typeInto(d, QStringLiteral("cboDFR"), QStringLiteral("500"));
            ui::press(d, QStringLiteral("optTreatment_1"));
            ui::press(d, QStringLiteral("optLevel_1"));
            ui::press(d, QStringLiteral("optTransaction_1"));
            ui::typeInto(d, QStringLiteral("txtConsultant_0"), QStringLiteral("D001"));
            QTest::keyClick(w.txtConsultant[0], Qt::Key_Return);
            scenario::signAs(ms, kNurse);
            ms.expect(QStringLiteral("Notification for Hemodialysis saved."), QStringLiteral("Notification"), vbInformation, vbOK);
            ui::press(d, QStringLiteral("cmdOption_0"));
            return int(QDialog::Rejected);
        });
        QTest::mouseClick(chart.cmdNextPatient(10), Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(dialyzer, QStringLiteral("HIGH-FLUX 1.8 M2"));
        QCOMPARE(scenario::count(QStringLiteral("SELECT COUNT(*) FROM HEMODIALYSIS..tbHemo_Communication WHERE IdNum = ? "
                                                "AND StationID = 'OR' AND DialyzerID = 'DZ03' AND ConsultantID = 'D001' "
                                                "AND AccessType = 'ARTERIOVENOUS FISTULA' AND Duration = '4' AND BFR = '250' "
                                                "AND Diagnosis = 'ACUTE KIDNEY INJURY, POST-OPERATIVE' AND RequestedBy = ? "
                                                "AND ISNULL(RecordStatus, '') = ''"),
                                 {idNum, kNurse}),
                 1);
    }

    // TAVO: a late charge to an out-patient's reopened account, saved and
    // reprinted from "Receivable Update" on the discount slip, with the
    // patient's own pay class and paying company.
    void tavoPrintsTheDiscountSlipOfALateCharge()
    {
        scenario::makeDemoHospital(QStringLiteral("TAVO"));
        scenario::Workstation ws;
        ws.logIn(kClerk, QStringLiteral("billing01"));
        const QString idNum = scenario::scalar(QStringLiteral("SELECT O.IdNum FROM PATIENT_DATA..tbOutPatient O JOIN "
                                                              "PATIENT_DATA..tbMaster M ON M.HospNum = O.HospNum WHERE M.LastName = "
                                                              "'BERNARDO' AND O.LateCharges = 1"))
                                  .toString();
        QVERIFY(!idNum.isEmpty());
        MessageScript ms;
        ws.choose(QStringLiteral("mnuRecvbles"));
        QWidget* w = ws.window(QStringLiteral("frmRecievable"));
        QVERIFY(w);
        frmRecievable& f = form<frmRecievable>();
        scenario::pickReceivable(ms, QStringLiteral("BERNARDO"), QStringLiteral("BERNARDO, KRISTINE"), true);
        ui::press(w, QStringLiteral("Command1_3"));
        ms.verifyDone();
        QCOMPARE(f.Patient().txtId.trimmed(), idNum);

        scenario::clickCell(f.mshflexEntry, 1, chgDept);
        typeLine(f.Editor(), {"OR", "OR003", "1"});
        ms.expectContaining(QStringLiteral("Do you want to proceed in saving these charge(s)?"), vbYes);
        scenario::signAs(ms, kClerk);
        // The save prints the ordinary charge slip.
        ui::press(w, QStringLiteral("Command1_0"));
        ms.verifyDone();
        const QString slip = scenario::scalar(QStringLiteral("SELECT ReferenceNum FROM STATION..tbNurseLogBook WHERE IDNum = ? "
                                                             "AND ItemID = 'OR003' AND UserID = ?"),
                                              {idNum, kClerk})
                                 .toString();
        QVERIFY(!slip.isEmpty());
        QCOMPARE(scenario::count(QStringLiteral("SELECT LateCharges FROM PATIENT_DATA..tbOutPatient WHERE IdNum = ?"), {idNum}), 0);

        // Its reprint from the list is the discount slip.
        const int row = scenario::findRow(f.MSHFlexList, pstItem, QStringLiteral("OR003"));
        QVERIFY(row > 0);
        scenario::clickCell(f.MSHFlexList, row, pstDesc);
        QTest::mouseClick(f.cmdOption(0), Qt::LeftButton);
        ms.verifyDone();
        const QString reprinted = shownReport();
        for (const QString& part : {slip, QStringLiteral("RECOVERY ROOM FEE"), QStringLiteral("Class: SERVICE PATIENT"),
                                    QStringLiteral("Company: ILAYA POWER AND LIGHT COMPANY"), QStringLiteral("Discount:")})
            QVERIFY2(reprinted.contains(part), qPrintable(part + QLatin1Char('\n') + reprinted));
    }

    // XQ: "OR Schedule Entry (To be admitted)" books an operation for a
    // patient not yet admitted, picked from the patient master.
    void xqBooksAPatientToBeAdmitted()
    {
        scenario::makeDemoHospital(QStringLiteral("XQ"));
        scenario::Workstation ws;
        ws.logIn(QStringLiteral("NURSE02"), QStringLiteral("nurse02"));
        const QString hospNum = scenario::scalar(QStringLiteral("SELECT HospNum FROM PATIENT_DATA..tbMaster WHERE LastName = "
                                                                "'GONZAGA' AND FirstName = 'FELICIDAD'"))
                                    .toString();
        const QDate tomorrow = Clock::today().addDays(1);
        MessageScript ms;
        ms.expectModal(QStringLiteral("frmSchedule"), [&](QDialog*) {
            frmSchedule& board = form<frmSchedule>();
            // Its caption shows whole.
            if (board.cmdRequestPatient->width() < board.cmdRequestPatient->sizeHint().width())
                QTest::qFail("the caption of OR Schedule Entry (To be admitted) is cut", __FILE__, __LINE__);
            QTest::mouseClick(board.cmdRequestPatient.data(), Qt::LeftButton);
            ScheduleEntryPanel* p = board.entryPanel();
            if (p->isHidden()) {
                QTest::qFail("the entry for a patient to be admitted did not open", __FILE__, __LINE__);
                return 0;
            }
            ms.expectModal(QStringLiteral("frmPatientPicker"), [&hospNum](QDialog* d) {
                auto* list = d->findChild<FlexGrid*>(QStringLiteral("mshflexPatients"));
                const int row = scenario::findRow(list, 0, hospNum);
                if (row < 0)
                    QTest::qFail("the patient master lacks GONZAGA", __FILE__, __LINE__);
                else
                    scenario::doubleClickCell(list, row, 1);
                return d->result();
            });
            QTest::mouseClick(p->Command1, Qt::LeftButton);
            p->cboPatientClass->setCurrentIndex(p->cboPatientClass->findText(QStringLiteral("Private")));
            p->cboAdmitted->setCurrentIndex(p->cboAdmitted->findText(QStringLiteral("OR-2")));
            p->dtpAdmitted0->setDate(tomorrow);
            for (int i : {0, 1}) {
                p->cboStartTime[i]->setFocus(Qt::TabFocusReason);
                p->cboStartTime[i]->lineEdit()->selectAll();
                QTest::keyClicks(p->cboStartTime[i]->lineEdit(), i == 0 ? QStringLiteral("9:00:00 AM") : QStringLiteral("11:00:00 AM"));
                QTest::keyClick(p->cboStartTime[i], Qt::Key_Tab);
            }
            scenario::pickCode(ms, QStringLiteral("APPEND"));
            QTest::mouseClick(p->cmdProc, Qt::LeftButton);
            scenario::pickCode(ms, QStringLiteral("ALVAREZ"));
            QTest::mouseClick(p->cmdDoctor1, Qt::LeftButton);
            scenario::pickCode(ms, QStringLiteral("DIMAANO"));
            QTest::mouseClick(p->cmdDoctor2, Qt::LeftButton);
            scenario::signAs(ms, QStringLiteral("NURSE02"));
            ms.expect(QStringLiteral("Schedule successfully saved."), QStringLiteral("Notification"), vbOKOnly, vbOK);
            QTest::mouseClick(p->cmdAdmittedOption[0], Qt::LeftButton);
            return 0;
        });
        ws.choose(QStringLiteral("mnuSchedule"));
        ms.verifyDone();
        const RecordSet rs = db().open(QStringLiteral("SELECT IdNum, StartTime, Length, ProcedureDesc, Sex, RecordStatus, ScheduledBy "
                                                      "FROM SCHEDULE..TBORSCHEDULEDETAILS WHERE HospNum = ?"),
                                       {hospNum});
        QCOMPARE(rs.RecordCount(), 1);
        QVERIFY(rs.Fields(QStringLiteral("IdNum")).toString().isEmpty());
        QCOMPARE(rs.Fields(QStringLiteral("StartTime")).toDateTime(), QDateTime(tomorrow, QTime(9, 0)));
        QCOMPARE(rs.Fields(QStringLiteral("Length")).toInt(), 120);
        QVERIFY(rs.Fields(QStringLiteral("ProcedureDesc")).toString().contains(QStringLiteral("APPEND")));
        QCOMPARE(rs.Fields(QStringLiteral("Sex")).toString(), QStringLiteral("F"));
        QCOMPARE(rs.Fields(QStringLiteral("RecordStatus")).toString(), QStringLiteral("C"));
    }

    // XQ keeps its own operation record: the patient list's Operation opens
    // the operations index, whose "New Procedure" opens the client's
    // "Operation Room Nurses Record"; the nurse fills the team, the
    // procedure and the room, signs and saves, and the record is stored.
    void xqRecordsAnOperationInItsOwnWindow()
    {
        scenario::makeDemoHospital(QStringLiteral("XQ"));
        scenario::Workstation ws;
        ws.logIn(kNurse, QStringLiteral("nurse01"));
        // On the workstation's screen, where the whole toolbar shows.
        ws.main().window()->showNormal();
        ws.main().window()->resize(1366, 768);
        QCoreApplication::processEvents();
        ws.pickPatient(QStringLiteral("GARCIA, ANA LIZA"));
        const int before = scenario::count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbOrMasterFile"));
        QString title;
        MessageScript ms;
        ms.expectModal(QStringLiteral("frmPatientIndex"), [&](QDialog* index) {
            ms.expectModal(QStringLiteral("frmChart_XQ"), [&](QDialog* record) {
                title = record->windowTitle();
                ui::typeInto(record, QStringLiteral("txtSurgeon_0"), QStringLiteral("D001"));
                ui::typeInto(record, QStringLiteral("txtAnesthesiologist"), QStringLiteral("D004"));
                ui::typeInto(record, QStringLiteral("txtAnesthesia"), QStringLiteral("SPINAL ANESTHESIA"));
                ui::typeInto(record, QStringLiteral("txtCNurse_0"), QStringLiteral("NURSE01"));
                ui::typeInto(record, QStringLiteral("txtSNurse_0"), QStringLiteral("NURSE02"));
                // Enter in the procedure box looks it up among the operating
                // room's procedures.
                ui::typeInto(record, QStringLiteral("txtOPerformed"), QStringLiteral("OR004"));
                scenario::pickCode(ms, QStringLiteral("APPEND"));
                QTest::keyClick(ui::control<QLineEdit>(record, QStringLiteral("txtOPerformed")), Qt::Key_Return);
                ui::typeInto(record, QStringLiteral("txtORNumber"), QStringLiteral("OR-1"));
                scenario::signAs(ms, kNurse);
                ms.expect(QStringLiteral("Details of operation saved."), QStringLiteral("Notification"), vbInformation, vbOK);
                ui::press(record, QStringLiteral("cmdOption_0"));
                ms.expect(QStringLiteral("Are you sure to close this window?"), QStringLiteral("Confirmation"), vbYesNo | vbQuestion,
                          vbYes);
                ui::press(record, QStringLiteral("cmdOption_1"));
                return 0;
            });
            ui::press(index, QStringLiteral("cmdNew"));
            ui::press(index, QStringLiteral("cmdClose"));
            return 0;
        });
        ws.click(QStringLiteral("Operation"));
        ms.verifyDone();
        QCOMPARE(title, QStringLiteral("Operation Room Nurses Record"));
        QCOMPARE(scenario::count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbOrMasterFile")), before + 1);
        const RecordSet rs = db().open(QStringLiteral("SELECT OperatingNum, ProcedureID, SurgeonID1, AnestheID, SnurseID1, ORNumber "
                                                      "FROM STATION..tbOrMasterFile ORDER BY OperatingNum DESC"));
        QCOMPARE(rs.Fields(QStringLiteral("ProcedureID")).toString(), QStringLiteral("OR004"));
        QCOMPARE(rs.Fields(QStringLiteral("SurgeonID1")).toString(), QStringLiteral("D001"));
        QCOMPARE(rs.Fields(QStringLiteral("AnestheID")).toString(), QStringLiteral("D004"));
        QCOMPARE(rs.Fields(QStringLiteral("SnurseID1")).toString(), QStringLiteral("NURSE02"));
        QCOMPARE(rs.Fields(QStringLiteral("ORNumber")).toString(), QStringLiteral("OR-1"));
        // The sponge, needle and instrument counts are written with it.
        QVERIFY(db().scalar(QStringLiteral("SELECT COUNT(*) FROM STATION..TBSPONGECOUNT WHERE OPERATINGNUM = ?"),
                            {rs.Fields(QStringLiteral("OperatingNum")).toString()})
                    .toInt()
                > 0);
    }

    // The chart's "CASH Assessment Entry" of a cash-basis patient: a tank
    // of oxygen priced by its readings, saved with the tank's readings.
    void cashAssessmentOfOxygen()
    {
        scenario::makeDemoHospital();
        scenario::Workstation ws;
        frmFinal& chart = chartAs(ws, kClerk, QStringLiteral("REYES, MARIA"));
        const QString idNum = chart.Charge_Patient().txtId.trimmed();
        MessageScript ms;
        QTest::mouseClick(chart.cmdNextPatient(7), Qt::LeftButton);
        ms.verifyDone();
        frmCashAssessment& f = form<frmCashAssessment>();
        QVERIFY(f.isLoaded());
        FlexGrid& g = *f.mshflexEntry;
        ms.allow(QStringLiteral("Is it Stat/Holiday?"), vbNo);
        tankReading(ms, {"T-03", "1800", "1450"});
        typeLine(f.Editor(), {"OX", "OX001", "1"});
        ms.verifyDone();
        QCOMPARE(g.TextMatrix(1, asQty), QStringLiteral("350"));

        ms.allowContaining(QStringLiteral("Do you want to"), vbYes);
        scenario::signAs(ms, kClerk);
        QTest::mouseClick(f.Command1(0), Qt::LeftButton);
        ms.verifyDone();
        const QString number = f.Last_AssessmentNumber();
        QVERIFY(!number.isEmpty());
        QCOMPARE(scenario::count(QStringLiteral("SELECT COUNT(*) FROM BILLING..tbCashAssessment WHERE RefNum = ? AND IDNum = ?"),
                                 {number, idNum}),
                 1);
        checkSaved(QStringLiteral("STATION..tbNurseOxygenMonitoring"), number,
                   {{"ChargeSlip = ? AND InitialReading = 1800 AND LastReading = 1450", 1}});
    }
};

QTEST_MAIN(TestClientReach)
#include "test_clientreach.moc"
