// What the discharge order, the room transfer and the operation record keep
// for Billing and for the record, as the demo hospital's staff meet it: a
// saved fee that survives tagging the first case rate and is sent; a sent
// order whose fees cannot be reset and whose revoke needs the right to send;
// typed fees saved as typed; a surgeon working on the order in doctor mode;
// a room transfer at the time it was saved; a clear word when the
// claim-form entry is not set up; an operation record opened and saved on
// the day it holds.
#include "support/messagescript.h"
#include "support/press.h"
#include "support/scenario.h"

#include "caserate/frmHBPSCaseRate.h"
#include "chart/frmFinal.h"
#include "discharge/frmDischargeMenu.h"
#include "mainwindow/mdiORMenu.h"
#include "operationrecord/frmChart.h"
#include "platform/ui/celleditor.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/form.h"
#include "shared/modUserRights.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

const QString kNotification = QStringLiteral("Notification");
const QString kSendQuestion = QStringLiteral("Are you sure you want to send final discharge order to the Billing department?");

using scenario::signAs;

// The ICD code typed into the first row of the diagnosis grid.
void enterDiagnosis(frmHBPSCaseRate& f, const QString& code)
{
    scenario::clickCell(f.mshflxICD, 1, frmHBPSCaseRate::icdCode);
    scenario::typeAndEnter(QApplication::focusWidget(), code);
}

// The chart's discharge-order button; `steps` work in the order window.
void workOnOrder(frmFinal& chart, MessageScript& ms, const std::function<void(frmHBPSCaseRate&, QDialog*)>& steps)
{
    ms.expectModal(QStringLiteral("frmHBPSCaseRate"), [&steps](QDialog* d) {
        d->show();
        steps(form<frmHBPSCaseRate>(), d);
        return 0;
    });
    ui::press(chart.window(), QStringLiteral("cmdNextPatient_6"));
    ms.verifyDone();
}

// The message window after a save, closed.
void closeCustomMessage(MessageScript& ms)
{
    ms.expectModal(QStringLiteral("frmCustomMessage"), [](QDialog* m) {
        m->reject();
        return 0;
    });
}

// The user logs in and opens the patient's chart from the patient list.
frmFinal& openChart(scenario::Workstation& ws, const QString& user, const QString& patient)
{
    ws.logIn(user, user.toLower());
    MessageScript ms;
    ws.openChart(patient);
    ms.verifyDone();
    return form<frmFinal>();
}

// A right-click on a diagnosis row, choosing the menu item.
void chooseOnRow(FlexGrid* grid, int row, const QString& item)
{
    QTimer::singleShot(0, [item] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) {
            QTest::qFail("no menu on the row", __FILE__, __LINE__);
            return;
        }
        for (QAction* a : menu->actions())
            if (a->objectName() == item && a->isVisible()) {
                menu->setActiveAction(a);
                QTest::keyClick(menu, Qt::Key_Return);
                return;
            }
        QTest::qFail(qPrintable(QStringLiteral("the menu offers no %1").arg(item)), __FILE__, __LINE__);
        menu->close();
    });
    grid->scrollTo(grid->cellIndex(row, 3));
    const QPoint at = grid->cellRect(row, 3).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid->viewport(), &event);
}

// NURSE01 logs in at the operating room's workstation, whose 1366x768
// screen shows the whole toolbar.
void onOperatingRoomScreen(scenario::Workstation& ws)
{
    ws.logInOnTheScreen(QStringLiteral("NURSE01"));
}

QString orderStatus(const QString& idNum)
{
    return scenario::scalar(QStringLiteral("SELECT RecordStatus FROM STATION..tbNurseDischargeNotice WHERE IdNum = ?"), {idNum}).toString();
}

// The first case rate's doctors with their fees, "code|fee" each.
QStringList firstCaseRateFees(const QString& idNum)
{
    QStringList out;
    const int n = scenario::count(QStringLiteral("SELECT COUNT(*) FROM STATION..TBNURSEPROFFEES WHERE IDNUM = ? AND CASETYPE = '1'"), {idNum});
    for (int i = 0; i < n; ++i)
        out << scenario::scalar(QStringLiteral("SELECT DOCTORID || '|' || PF FROM STATION..TBNURSEPROFFEES WHERE IDNUM = ? AND CASETYPE = '1' "
                                               "ORDER BY DOCTORID LIMIT 1 OFFSET %1")
                                    .arg(i),
                                {idNum})
                   .toString();
    return out;
}

} // namespace

class TestDischargeMoney : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { scenario::makeDemoHospital(); }

    // FERNANDEZ's order: hypertension typed, 5,000 saved for her attending
    // doctor. Reopened, the send asks for the first case rate; tagging it
    // keeps the 5,000 and the order goes to Billing with it. Opened again,
    // the sent fees cannot be reset, and a nurse without the right to send
    // cannot revoke the order either.
    void savedFeeSurvivesTheTag()
    {
        const QString idNum = QStringLiteral("240310");
        scenario::Workstation ws;
        frmFinal& chart = openChart(ws, QStringLiteral("NURSE01"), QStringLiteral("FERNANDEZ, TERESITA"));
        MessageScript ms;
        workOnOrder(chart, ms, [&ms](frmHBPSCaseRate& f, QDialog* d) {
            enterDiagnosis(f, QStringLiteral("I10"));
            QCOMPARE(f.flxCaseRate1Dr->TextMatrix(1, 0), QStringLiteral("D009"));
            scenario::clickCell(f.flxCaseRate1Dr, 1, frmHBPSCaseRate::pfAmount);
            scenario::typeAndEnter(QApplication::focusWidget(), QStringLiteral("5000"));
            // Enter opened a row for the next doctor; the nurse goes on to
            // the remarks, and no blank doctor stays listed.
            QTest::mouseClick(f.txtRemarks->viewport(), Qt::LeftButton);
            QCOMPARE(f.flxCaseRate1Dr->Rows(), 2);
            signAs(ms, QStringLiteral("NURSE01"));
            closeCustomMessage(ms);
            ui::press(d, QStringLiteral("Command1_0"));
        });
        QCOMPARE(orderStatus(idNum), QStringLiteral("S"));
        QCOMPARE(firstCaseRateFees(idNum), QStringList{QStringLiteral("D009|5000")});

        workOnOrder(chart, ms, [&ms](frmHBPSCaseRate& f, QDialog* d) {
            QCOMPARE(f.flxCaseRate1Dr->TextMatrix(1, 2), QStringLiteral("5,000"));
            ms.expect(QStringLiteral("Please tag PHIC First Case Rate."), kNotification, vbInformation, vbOK);
            ui::press(d, QStringLiteral("Command1_1"));
            ms.verifyDone();
            chooseOnRow(f.mshflxICD, 1, QStringLiteral("mnuCase1"));
            QCOMPARE(f.mshflxICD->CellBackColor(1, 3), frmHBPSCaseRate::kFirstCaseRate);
            QCOMPARE(f.flxCaseRate1Dr->TextMatrix(1, 2), QStringLiteral("5,000"));
            ms.expect(kSendQuestion, kNotification, vbYesNo + vbQuestion + vbDefaultButton2, vbYes);
            signAs(ms, QStringLiteral("NURSE01"));
            ui::press(d, QStringLiteral("Command1_1"));
        });
        QCOMPARE(orderStatus(idNum), QStringLiteral("F"));
        QCOMPARE(firstCaseRateFees(idNum), QStringList{QStringLiteral("D009|5000")});

        workOnOrder(chart, ms, [&ms](frmHBPSCaseRate& f, QDialog* d) {
            ms.expect(QStringLiteral("Sorry, discharge order was already sent. You can no longer modify the data."), kNotification,
                      vbCritical, vbOK);
            ui::press(d, QStringLiteral("cmdResetDoctors"));
            ms.verifyDone();
            QCOMPARE(f.flxCaseRate1Dr->TextMatrix(1, 2), QStringLiteral("5,000"));
            ms.expectContaining(QStringLiteral("Are you sure you want to revoke the discharge order?"), vbYes);
            signAs(ms, QStringLiteral("NURSE02"));
            ms.expect(RightsRefusal::SendClearance, kNotification, vbInformation, vbOK);
            ms.expectContaining(QStringLiteral("invalid user information"), vbNo);
            ui::press(d, QStringLiteral("cmdRevoke"));
            d->reject();
        });
        QCOMPARE(orderStatus(idNum), QStringLiteral("F"));
        QCOMPARE(firstCaseRateFees(idNum), QStringList{QStringLiteral("D009|5000")});
    }

    // A hospital without the fee grids: SALAZAR's fees are typed, saved, and
    // there when the order opens again.
    void typedFeesSaved()
    {
        const QString idNum = QStringLiteral("240309");
        scenario::setSwitch(QStringLiteral("HBPSFeeGrids"), QStringLiteral("0"));
        scenario::Workstation ws;
        frmFinal& chart = openChart(ws, QStringLiteral("NURSE01"), QStringLiteral("SALAZAR, BENJAMIN"));
        MessageScript ms;
        workOnOrder(chart, ms, [&ms](frmHBPSCaseRate&, QDialog* d) {
            ui::typeInto(d, QStringLiteral("txtMedicalFees"), QStringLiteral("DR ALVAREZ 5000"));
            signAs(ms, QStringLiteral("NURSE01"));
            closeCustomMessage(ms);
            ui::press(d, QStringLiteral("Command1_0"));
        });
        QCOMPARE(scenario::scalar(QStringLiteral("SELECT MedicalFees FROM STATION..tbNurseDischargeNotice WHERE IdNum = ?"), {idNum}).toString(),
                 QStringLiteral("DR ALVAREZ 5000"));
        workOnOrder(chart, ms, [](frmHBPSCaseRate& f, QDialog* d) {
            QCOMPARE(f.txtMedicalFees->toPlainText(), QStringLiteral("DR ALVAREZ 5000"));
            d->reject();
        });
        scenario::setSwitch(QStringLiteral("HBPSFeeGrids"));
    }

    // With doctor access on, the surgeon DOC01 (no nurse's rights) signs
    // when the nurse opens DOMINGO's order: it opens in doctor mode and he
    // saves the diagnosis.
    void surgeonWorksInDoctorMode()
    {
        const QString idNum = QStringLiteral("240311");
        scenario::setSwitch(QStringLiteral("ORHBPSDoctorAccess"));
        scenario::Workstation ws;
        frmFinal& chart = openChart(ws, QStringLiteral("NURSE01"), QStringLiteral("DOMINGO, ARNEL"));
        MessageScript ms;
        signAs(ms, QStringLiteral("DOC01"));
        workOnOrder(chart, ms, [&ms](frmHBPSCaseRate& f, QDialog* d) {
            QVERIFY(f.cmdSend->isHidden());
            QVERIFY(f.fraICDDiagnosis->isEnabled());
            enterDiagnosis(f, QStringLiteral("I10"));
            signAs(ms, QStringLiteral("DOC01"));
            ms.expect(QStringLiteral("ICD/RVS succesfully updated."), kNotification, vbInformation, vbOK);
            ui::press(d, QStringLiteral("Command1_0"));
        });
        scenario::setSwitch(QStringLiteral("ORHBPSDoctorAccess"), QStringLiteral("0"));
        QCOMPARE(orderStatus(idNum), QStringLiteral("S"));
        QCOMPARE(scenario::count(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..TBPATIENTDIAGNOSIS WHERE IDNUM = ? AND DIAGNOSISID = 'I10'"),
                                 {idNum}),
                 1);
    }

    // NAVARRO moves to ICU-2; the supervisor leaves the time as it shows:
    // the move is stored at the time she saved it.
    void roomTransferAtTheTimeSaved()
    {
        scenario::Workstation ws;
        frmFinal& chart = openChart(ws, QStringLiteral("SUPER01"), QStringLiteral("NAVARRO, LOURDES"));
        const QDateTime before = scenario::scalar(QStringLiteral("SELECT GETDATE()")).toDateTime();
        MessageScript ms;
        ms.expectModal(QStringLiteral("frmDischargeMenu"), [&ms](QDialog* d) {
            d->show();
            scenario::typeAndEnter(ui::control<QLineEdit>(d, QStringLiteral("txtNewRoom")), QStringLiteral("ICU-2"));
            ms.expectContaining(QStringLiteral("Are you sure you want to Transfer this patient"), vbYes);
            signAs(ms, QStringLiteral("SUPER01"));
            ms.expect(QStringLiteral("Patient Successfully Transfered to ICU-2."), kNotification, vbInformation, vbOK);
            ui::press(d, QStringLiteral("cmdTransfer_0"));
            return 0;
        });
        ui::press(chart.window(), QStringLiteral("cmdNextPatient_4"));
        ms.verifyDone();
        const QDateTime stored = scenario::scalar(QStringLiteral("SELECT TransferDate FROM PATIENT_DATA..tbRoomTransfer WHERE NewRoomID = 'ICU-2'"))
                                     .toDateTime();
        QVERIFY2(stored.secsTo(before) <= 1 && before.secsTo(stored) < 120, qPrintable(stored.toString(Qt::ISODate)));
    }

    // The claim-form check is switched on, but the claim-form entry is not:
    // opening DELA CRUZ's appendectomy says so in words and opens nothing.
    void claimFormEntryNotSetUp()
    {
        scenario::setSwitch(QStringLiteral("ORValidateCF4ORTech"));
        scenario::Workstation ws;
        onOperatingRoomScreen(ws);
        ws.pickPatient(QStringLiteral("DELA CRUZ, JUAN"));
        MessageScript ms;
        ms.expectModal(QStringLiteral("frmPatientIndex"), [&ms](QDialog* index) {
            auto* grid = ui::control<FlexGrid>(index, QStringLiteral("grdAdmissionList"));
            const int row = scenario::findRow(grid, 3, QStringLiteral("OR004"));
            if (row < 0) {
                QTest::qFail("the appendectomy is not listed", __FILE__, __LINE__);
                return 0;
            }
            ms.expectContaining(QStringLiteral("CF4 entry is not set up"), vbOK);
            scenario::doubleClickCell(grid, row, 3);
            ms.verifyDone();
            ui::press(index, QStringLiteral("cmdClose"));
            return 0;
        });
        ws.click(QStringLiteral("Operation"));
        ms.verifyDone();
        scenario::setSwitch(QStringLiteral("ORValidateCF4ORTech"), QStringLiteral("0"));
    }

    // DELA CRUZ's appendectomy record, kept in its time columns only,
    // opens on the day and at the times it holds; saved without a change,
    // its moments stay as they were.
    void operationRecordKeepsItsDay()
    {
        const QStringList moments{QStringLiteral("PatientIn"), QStringLiteral("AnesthesiaTime"), QStringLiteral("OperationTime1"),
                                  QStringLiteral("OperationTime2"), QStringLiteral("AnesthesiaEndTime"), QStringLiteral("PatientOut"),
                                  QStringLiteral("SpecimenInTime"), QStringLiteral("SpecimenOutTime")};
        auto stored = [&moments] {
            QStringList out;
            for (const QString& c : moments)
                out << c + QLatin1Char('=')
                        + scenario::scalar(QStringLiteral("SELECT %1 FROM STATION..tbOrMasterFile WHERE IDNUM = '240301'").arg(c))
                              .toDateTime()
                              .toString(Qt::ISODate);
            return out;
        };
        const QStringList before = stored();
        const QDateTime in = scenario::scalar(QStringLiteral("SELECT PatientIn FROM STATION..tbOrMasterFile WHERE IDNUM = '240301'")).toDateTime();
        const QDateTime close = scenario::scalar(QStringLiteral("SELECT OperationTime2 FROM STATION..tbOrMasterFile WHERE IDNUM = '240301'")).toDateTime();
        scenario::Workstation ws;
        onOperatingRoomScreen(ws);
        ws.pickPatient(QStringLiteral("DELA CRUZ, JUAN"));
        MessageScript ms;
        ms.expectModal(QStringLiteral("frmPatientIndex"), [&](QDialog* index) {
            auto* grid = ui::control<FlexGrid>(index, QStringLiteral("grdAdmissionList"));
            const int row = scenario::findRow(grid, 3, QStringLiteral("OR004"));
            ms.expectModal(QStringLiteral("frmChart"), [&](QDialog* record) {
                [&] {
                    frmChart& chart = form<frmChart>();
                    QCOMPARE(QDateTime(chart.dtpOp->date(), chart.dtpTimeIn->time()), in);
                    QCOMPARE(QDateTime(chart.dtpCloseDate->date(), chart.dtpClosingTime->time()), close);
                    QCOMPARE(chart.dtpCutDate->date(), in.addSecs(1800).date());
                    QCOMPARE(chart.dtpAnesDoneDate->date(), in.addSecs(6300).date());
                    QCOMPARE(chart.dtpAnesDone->time(), in.addSecs(6300).time());
                    signAs(ms, QStringLiteral("NURSE01"));
                    ms.expect(QStringLiteral("Details of operation saved."), kNotification, vbInformation, vbOK);
                    ui::press(record, QStringLiteral("cmdOption_0"));
                    ms.expect(QStringLiteral("Are you sure to close this window?"), QStringLiteral("Confirmation"), vbYesNo | vbQuestion,
                              vbYes);
                    ui::press(record, QStringLiteral("cmdOption_1"));
                }();
                return 0;
            });
            scenario::doubleClickCell(grid, row, 3);
            ui::press(index, QStringLiteral("cmdClose"));
            return 0;
        });
        ws.click(QStringLiteral("Operation"));
        ms.verifyDone();
        QCOMPARE(stored(), before);
        QCOMPARE(scenario::scalar(QStringLiteral("SELECT CuttingDate FROM STATION..tbOrMasterFile WHERE IDNUM = '240301'")).toDateTime().date(),
                 in.addSecs(1800).date());
    }
};

QTEST_MAIN(TestDischargeMoney)
#include "test_dischargemoney.moc"
