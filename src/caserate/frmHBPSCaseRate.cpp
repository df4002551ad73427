/*
 * Loads a patient's discharge order into the window, then saves, sends or revokes it. Form_Load
 * lays out the grids the settings ask for, then Check_Notice fills the boxes from the stored
 * notice and sets the buttons by its status; later steps read cmdSend's enabled state as the sign
 * that the order may still be changed. Command1_Click freezes the moments and texts of the click,
 * after which runSave or runSend makes its checks, asks for a signer and hands the record built by
 * order() to caserate::writeOrder. The status that was read stays in strDcrStatus, and
 * cmdRevoke_Click compares it with the stored one before deleting anything.
 */
#include "caserate/frmHBPSCaseRate.h"
#include "components/keypreview.h"
#include "shared/dischargeorderstatus.h"
#include "caserate/frmHBPSCaseRate_p.h"

#include "caserate/descriptiondialog.h"
#include "caserate/modHBPSCaseRate.h"
#include "components/clsCodeSearch.h"
#include "components/clsCurrentuser.h"
#include "components/clsICDCodeSearch.h"
#include "components/clsKeyPress.h"
#include "components/clsPatientSearch.h"
#include "hospitaldb/visitnumber.h"
#include "operationrecord/frmPHICRVS.h"
#include "platform/db/clock.h"
#include "platform/db/connection.h"
#include "platform/ui/celleditor.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/guard.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/servernotice.h"
#include "platform/vb/vb.h"
#include "shared/clientprofile.h"
#include "shared/clsSettings.h"
#include "shared/frmTransaction_UserValidation.h"
#include "shared/modUserRights.h"
#include "shared/globals.h"
#include "shared/modCommon.h"
#include "shared/frmReportPrompt.h"
#include "shared/modReports.h"
#include "shared/windowlinks.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

const QColor frmHBPSCaseRate::kFirstCaseRate(192, 255, 192);
const QColor frmHBPSCaseRate::kSecondCaseRate(192, 255, 255);

using namespace caseratewindow;

namespace {

// Colours the frame's title both through the palette and through a style rule, since some styles
// ignore the palette for a group box title. Both pass down to children, so a group box nested in
// the frame would turn red too.
void setRed(QGroupBox* frame)
{
    QPalette p = frame->palette();
    p.setColor(QPalette::WindowText, kRed);
    frame->setPalette(p);
    frame->setStyleSheet(QStringLiteral("QGroupBox::title { color: rgb(255, 0, 0); }"));
}

} // namespace

// --- opening -------------------------------------------------------------------

void frmHBPSCaseRate::resetState()
{
    // Form_Load runs this before it reads anything, so the status and flags of an earlier load
    // cannot carry over into this one.
    strDcrStatus.clear();
    blnWithOrder = blnDoctorAccess = blnDoctorReopen = false;
    blnRequireDcrInstructions = blnAllowShortStay = false;
    blnCanceled = false;
    m_case1PF = m_case2PF = 0;
    m_addedRow[0] = m_addedRow[1] = m_addedRow[2] = -1;
    txtOREntry->hide();
}

// F and P are the two sent states. The trim lets a padded status match, and turns the space kept
// for a null status into an empty one, which counts as not sent.
bool frmHBPSCaseRate::orderSent() const
{
    const QString status = strDcrStatus.trimmed();
    return status == QLatin1String("F") || status == QLatin1String("P");
}

// Looks for the admission among the in-patients first. A missing row, or one without a valid date,
// falls through to the out-patients; when neither gives a date the result is an invalid QDate,
// which callers must test.
QDate frmHBPSCaseRate::admissionDate() const
{
    const RecordSet rs = db().open(QStringLiteral("SELECT AdmDate FROM PATIENT_DATA..tbPatient WHERE IdNum = ?"), {m_idNum});
    if (!rs.Eof() && rs.Fields(QStringLiteral("AdmDate")).toDateTime().isValid())
        return rs.Fields(QStringLiteral("AdmDate")).toDateTime().date();
    const RecordSet visit = db().open(QStringLiteral("SELECT AdmDate FROM PATIENT_DATA..tbOutPatient WHERE IdNum = ?"), {m_idNum});
    return visit.Eof() ? QDate() : visit.Fields(QStringLiteral("AdmDate")).toDateTime().date();
}

// The pickers keep their dates between the admission and today; they
// refuse other dates themselves.
void frmHBPSCaseRate::dateBounds(QDateEdit* picker, bool upperToday)
{
    if (!picker)
        return;
    // A failing query ends only this block: the picker then keeps the bounds it had.
    Guarded([&] {
        const QDate admitted = admissionDate();
        // Moving a bound can push the picker's date along with it. The signal of that change is
        // held back, as a change handler would come straight back here and query the admission
        // again.
        const QSignalBlocker quiet(picker);
        if (admitted.isValid())
            picker->setMinimumDate(admitted);
        // The server's date sets the limit; the fallback to Clock::today() serves until a server
        // date has been read.
        if (upperToday)
            picker->setMaximumDate(gServerDate.isValid() ? gServerDate.date() : Clock::today());
    });
}

// A change and a validation do the same work for each of the three pickers: the admission is read
// anew and the bounds are set again. The date itself moves only if it lies outside them.
void frmHBPSCaseRate::dtpOrder_Change()
{
    dtpOrder_Validate();
}

void frmHBPSCaseRate::dtpOrder_Validate()
{
    dateBounds(dtpOrder, true);
}

void frmHBPSCaseRate::dtpBill_Change()
{
    dtpBill_Validate();
}

// The bill's date gets the admission as its minimum but no maximum, unlike the order's and the
// operation's, so a bill may run to a day after today.
void frmHBPSCaseRate::dtpBill_Validate()
{
    dateBounds(dtpBill, false);
}

void frmHBPSCaseRate::dtpOperation_Change()
{
    dtpOperation_Validate();
}

void frmHBPSCaseRate::dtpOperation_Validate()
{
    dateBounds(dtpOperation, true);
}

// The order of steps matters here: grids are laid out before rows are loaded into them,
// Check_Notice then fills the boxes and sets the buttons, and the checklist and the doctor's
// restrictions come last because they build on what Check_Notice left.
void frmHBPSCaseRate::Form_Load()
{
    resetState();
    const bool loaded = Guarded([this] {
        Get_ServerDate();
        const QDate today = gServerDate.date();
        // The status bar's labels are found by object name, and the result is used without a test,
        // so these names must match the ones given where the bar is built.
        StatusBar1->findChild<QLabel*>(QStringLiteral("Panel4"))->clear();
        StatusBar1->findChild<QLabel*>(QStringLiteral("Panel6"))->clear();
        // The operation's fields start disabled; Check_Notice or optWithOperation_Click opens them
        // when there is an operation.
        dtpOperation->setEnabled(false);
        dtpOperTime->setEnabled(false);
        txtOperation->setEnabled(false);
        cmdSave->setVisible(gHBPSShowSave);
        // Red marks what must be filled in before sending. Both the old frame and its grid
        // counterpart are coloured, as which of the two is shown is settled further down.
        if (gHBPSRequireDiagnosis) {
            setRed(fraOldDiagnosis);
            setRed(fraICDDiagnosis);
        }
        if (gHBPSRequireFees) {
            setRed(fraOldPF);
            setRed(fraGridPF);
        }
        lblCase1->setText(gHBPSMultiCaseRateDoctors ? QStringLiteral("Case Rate 1 Doctors:") : QStringLiteral("Case Rate 1 Doctor:"));
        lblcase2->setText(gHBPSMultiCaseRateDoctors ? QStringLiteral("Case Rate 2 Doctors:") : QStringLiteral("Case Rate 2 Doctor:"));

        // The fee grids take the place of the plain fee box: one frame is shown and the other
        // hidden, and order() and runSend follow the same setting when they collect the fees.
        if (gHBPSFeeGrids) {
            fraGridPF->show();
            fraOldPF->hide();
            fraNewOR->show();
            lblWOperation->hide();
            layGrid(flxRVS, {1000, 4000, 1000, 1300, 1200, 1500, 4000},
                    {QStringLiteral("RVS Code"), QStringLiteral("Description"), QStringLiteral("RUV Points"), QStringLiteral("Operation Date"),
                     QStringLiteral("Hospital Fee"), QStringLiteral("Professional Fee"), QStringLiteral("Case Rate")});
            layOthersGrid();
            for (FlexGrid* g : {flxCaseRate1Dr.data(), flxCaseRate2Dr.data()})
                layGrid(g, {1000, 4000, 1000}, {QStringLiteral("Doctor's ID"), QStringLiteral("Doctor's Name"), QStringLiteral("Amount")});
            Load_ProfessionalFees();
            if (!isTavo())
                Load_PostedProcedure();
        }

        // As with the fees, the diagnosis grid replaces the free-text diagnosis. Column 0 has
        // width 0 and so stays out of sight.
        if (gHBPSDiagnosisGrid) {
            fraICDDiagnosis->show();
            fraOldDiagnosis->hide();
            layGrid(mshflxICD, {0, 1000, 1000, 4300, 1000, 4000, 1000, 1000, 2000},
                    {QString(), QStringLiteral("ICD"), QStringLiteral("RVS Code"), QStringLiteral("Description/Diagnosis"), QStringLiteral("RUV Pts."),
                     QStringLiteral("Case Rate/Subgroup"), QStringLiteral("Hosp. Fee"), QStringLiteral("Prof. Fee"), QStringLiteral("Operation Date")});
            // Row 0 carries the headings, so three rows leave two for entries, and the current row
            // is set to 1 below.
            mshflxICD->setRows(3);
            if (isTavo()) {
                if (!gSettings->HBPSSearchRVS()) {
                    mshflxICD->setColWidth(icdRVS, 0);
                } else {
                    mshflxICD->setTextMatrix(0, icdDescription, QStringLiteral("ICD Description"));
                    mshflxICD->setTextMatrix(0, icdRUV, QStringLiteral("RVS Description"));
                }
                mshflxICD->setColWidth(icdRUV, 5750);
                // Case rates, fees and operation dates are not shown in this layout. The columns
                // are narrowed to nothing and not removed, so the column numbers stay valid for
                // the code that reads the grid.
                for (int c = icdCaseRate; c <= icdOperationDate; ++c)
                    mshflxICD->setColWidth(c, 0);
                mshflxICD->setColWidth(icdDescription, 5750);
            }
            // Only code columns can be typed in. The RVS code joins the ICD code when searching by
            // RVS is switched on.
            m_diagEntry->setEditableColumns(gSettings->HBPSSearchRVS() ? QList<int>{icdCode, icdRVS} : QList<int>{icdCode});
            mshflxICD->setRow(1);
            mshflxICD->setCol(icdCode);
            // The rows must be in the grid before the markers are arranged and the case rates and
            // totals are worked out from them.
            Load_ICDDiagnoses();
            Arrange_RowMarkers();
            if (!isTavo()) {
                Show_ProcedureCaseRates();
                Compute_CaseRateTotals();
            }
        }

        // The answer decides between two openings: a stored order keeps the values Check_Notice
        // has just put in, while a new one gets the defaults of the other branch.
        blnWithOrder = Check_Notice();
        if (blnWithOrder) {
            const RecordSet rs = db().open(QStringLiteral("SELECT BillingDate FROM PATIENT_DATA..tbPatient WHERE IdNum = ?"), {m_idNum});
            const QDateTime billed = rs.Eof() ? QDateTime() : rs.Fields(QStringLiteral("BillingDate")).toDateTime();
            StatusBar1->findChild<QLabel*>(QStringLiteral("Panel4"))
                ->setText(billed.isValid() ? vb::Format(billed, QStringLiteral("mm/dd/yyyy hh:mm:ss AM/PM")) : QString());
        } else {
            // A new order starts without an operation, and its dates start at today. The minimum
            // of today lasts until dateBounds replaces it with the admission date.
            optWithOperation1->setChecked(true);
            dtpOperation->setEnabled(false);
            dtpOperTime->setEnabled(false);
            txtOperation->setEnabled(false);
            for (QDateEdit* d : {dtpOrder.data(), dtpBill.data(), dtpOperation.data()}) {
                // The defaults are no edit by the user, so the change handlers, each of which
                // queries the admission, are kept quiet.
                const QSignalBlocker quiet(d);
                d->setMinimumDate(today);
                d->setDate(today);
            }
            {
                const QSignalBlocker quiet(dtpOperation.data());
                dtpOperation->setMaximumDate(today);
            }
            dtpOrderTime->setTime(gServerDate.time());
            dtpOperTime->setTime(gServerDate.time());
        }
        // With the notice option on, the order's date and time are shown but cannot be altered by
        // hand.
        dtpOrder->setEnabled(!gHBPSNoticeOption);
        dtpOrderTime->setEnabled(!gHBPSNoticeOption);
        // A new order shows the label in place of the time picker, because Command1_Click will
        // take the server's time at the moment of the click; a stored order shows its own time.
        lblAuto->setVisible(!blnWithOrder);
        lblAuto->setEnabled(!blnWithOrder);
        dtpOrderTime->setVisible(blnWithOrder);
        StatusBar1->findChild<QLabel*>(QStringLiteral("Panel2"))->setText(gCurrentUser ? gCurrentUser->EmployeeCode() : QString());
        Timer1->setInterval(1000);
        Timer1->start();

        if (!gSettings->HideBillingCheckList())
            Load_BillingCheckList();
        else
            fraCheckList->hide();

        // The widgets for case-rate doctors give way to the plain operation frame and a single
        // list of doctors. order() passes the same setting on as caseRateDoctors.
        if (gSettings->HideCaseRateOptions()) {
            for (QWidget* c : std::initializer_list<QWidget*>{lblCase1, flxCaseRate1Dr, lblcase2, flxCaseRate2Dr, lblNote, fraCaseRateLegend, Label5})
                c->hide();
            fraOperationTAVO->show();
            lblWOperation->show();
            Label13->setText(QStringLiteral("Doctors"));
            if (gSettings->ShowDoctorRoles())
                Load_RoleList();
        }

        // With this setting the diagnosis frame belongs to doctors alone: a doctor may edit it but
        // gets no send or revoke button, while anyone else finds it disabled. It runs after
        // Check_Notice and only hides the buttons, so cmdSend's enabled state still tells whether
        // the order may be changed.
        if (gSettings->HBPSDoctorAccess()) {
            const bool doctor = Check_UserIsDoctor(m_openedBy);
            if (doctor) {
                blnDoctorAccess = true;
                cmdSend->hide();
                cmdRevoke->hide();
                mshflxPF->setEnabled(false);
                txtRemarks->setReadOnly(true);
                fraDcrInfo->setEnabled(false);
                cmdResetDoctors->hide();
                fraICDDiagnosis->setEnabled(true);
            } else {
                fraICDDiagnosis->setEnabled(false);
                blnDoctorAccess = false;
                if (gSettings->DisableSendNotice()) {
                    cmdSend->hide();
                    cmdRevoke->hide();
                }
            }
        }
        // The first reading is made at once, so the label does not stay empty until the timer's
        // first tick.
        tmrServerDateTime->start();
        tmrServerDateTime_Timer();
    });
    // A window that failed to load is closed, but only once control is back in the event loop, so
    // that it is not unloaded in the middle of its own loading.
    if (!loaded)
        QTimer::singleShot(0, this, [this] { Unload(); });
}

void frmHBPSCaseRate::Form_Activate()
{
    tmrServerDateTime_Timer();
}

void frmHBPSCaseRate::Form_Unload(bool& cancel)
{
    Q_UNUSED(cancel);
    // Form_Load and Check_Notice ask whether m_openedBy is a doctor, so it has to be set again
    // before the window is next loaded.
    m_openedBy.clear();
    m_attendingDoctor.clear();
    // The two description dialogs write into this order's grid, so they are not left open once the
    // order is gone.
    form<frmSpecificDiagnosis>().Unload();
    form<frmSpecificProcedure>().Unload();
}

// Reads the stored notice into the window; true when there is one. Without one the boxes are left
// untouched, and Form_Load fills in the defaults of a new order.
bool frmHBPSCaseRate::Check_Notice()
{
    blnDoctorReopen = false;
    const RecordSet rs = db().call(QStringLiteral("STATION..Nurse_CheckDcrNotice"), {m_idNum});
    if (rs.Eof()) {
        blnWithOrder = false;
        return false;
    }
    const QString status = fieldText(rs, QStringLiteral("RecordStatus")).trimmed();
    // A sent order cannot be sent again. Only F can still be revoked; at P the revoke button is
    // disabled, which runSave later takes to mean that the notice was already processed.
    if (status == QLatin1String("P") || status == QLatin1String("F")) {
        cmdSave->setEnabled(isClient("ZEP"));
        cmdSend->setEnabled(false);
        cmdRevoke->setEnabled(status == QLatin1String("F"));
    } else if (status == QLatin1String("R")) {
        cmdSave->setEnabled(true);
        cmdSend->setEnabled(false);
        cmdRevoke->setEnabled(false);
    } else {
        cmdSave->setEnabled(true);
        cmdSend->setEnabled(true);
    }
    const QDateTime ordered = rs.Fields(QStringLiteral("OrderedDate")).toDateTime();
    // Runs only when the status has closed the order. The server's date is read afresh, and when
    // Check_TimeDifference gives false for the order time and now, a doctor gets both buttons
    // back; blnDoctorReopen then lets runSave skip its tests for a sent order.
    if (gSettings->HBPSDoctorAccess() && !cmdSend->isEnabled()) {
        if (Check_UserIsDoctor(m_openedBy)) {
            blnDoctorAccess = true;
            Get_ServerDate();
            if (!Check_TimeDifference(vb::CStr(ordered), vb::CStr(gServerDate))) {
                cmdSave->setEnabled(true);
                cmdSend->setEnabled(true);
                blnDoctorReopen = true;
            }
        } else {
            blnDoctorAccess = false;
        }
    }
    {
        const QSignalBlocker quiet(dtpBill.data());
        const QDateTime bill = rs.Fields(QStringLiteral("BillUpTo")).toDateTime();
        if (bill.isValid()) {
            // A date picker forces a date outside its range to the nearest bound. With a minimum
            // of the 10th, a stored bill date of the 7th would turn into the 10th; lowering the
            // minimum to the 7th first keeps it.
            dtpBill->setMinimumDate(std::min(bill.date(), dtpBill->minimumDate()));
            dtpBill->setDate(bill.date());
        }
    }
    const QDateTime operation = rs.Fields(QStringLiteral("OperationDate")).toDateTime();
    const QString procedures = fieldText(rs, QStringLiteral("Procedures"));
    // Three cases: no operation date means no operation; a date whose procedure text is empty or
    // "NONE" also means no operation, but ticks chkNoOperation; a date with a procedure opens the
    // operation's fields.
    if (!operation.isValid()) {
        optWithOperation1->setChecked(true);
        dtpOperation->setEnabled(false);
        dtpOperTime->setEnabled(false);
        txtOperation->setEnabled(false);
    } else if (procedures.toUpper() == QLatin1String("NONE") || procedures.isEmpty()) {
        optWithOperation1->setChecked(true);
        txtOperation->setEnabled(false);
        dtpOperation->setEnabled(false);
        dtpOperTime->setEnabled(false);
        chkNoOperation->setChecked(true);
    } else {
        optWithOperation0->setChecked(true);
        txtOperation->setEnabled(true);
        dtpOperation->setEnabled(true);
        dtpOperTime->setEnabled(true);
        chkNoOperation->setChecked(false);
    }
    // The stored date and text are filled in even when the fields are disabled. Both bounds are
    // widened first, as an operation may lie before the minimum or after the maximum now set.
    if (operation.isValid()) {
        const QSignalBlocker quiet(dtpOperation.data());
        dtpOperation->setMinimumDate(std::min(operation.date(), dtpOperation->minimumDate()));
        dtpOperation->setMaximumDate(std::max(operation.date(), dtpOperation->maximumDate()));
        dtpOperation->setDate(operation.date());
        dtpOperTime->setTime(operation.time());
        txtOperation->setText(procedures);
    }
    {
        const QSignalBlocker quiet(dtpOrder.data());
        if (ordered.isValid()) {
            // The stored order date is let in the same way as the operation's, by stretching the
            // range to include it before it is set.
            dtpOrder->setMinimumDate(std::min(ordered.date(), dtpOrder->minimumDate()));
            dtpOrder->setMaximumDate(std::max(ordered.date(), dtpOrder->maximumDate()));
            dtpOrder->setDate(ordered.date());
            dtpOrderTime->setTime(ordered.time());
        }
    }
    txtMedicalFees->setPlainText(fieldText(rs, QStringLiteral("MedicalFees")));
    txtRemarks->setPlainText(fieldText(rs, QStringLiteral("Remarks")));
    txtMedDiagnosis->setPlainText(fieldText(rs, QStringLiteral("FinalDiagnosis")));
    const QDateTime noticed = rs.Fields(QStringLiteral("Noticedate")).toDateTime();
    // The notice's moment is shown for a sent order only; in other states the panel is cleared,
    // even if the record holds a date.
    StatusBar1->findChild<QLabel*>(QStringLiteral("Panel6"))
        ->setText((status == QLatin1String("P") || status == QLatin1String("F")) && noticed.isValid()
                      ? vb::Format(noticed, QStringLiteral("mm/dd/yyyy hh:mm:ss AM/PM"))
                      : QString());
    QVariant raw = rs.Fields(QStringLiteral("RecordStatus")).Value();
    // This is the status the user gets to see. order() hands it on as seenStatus, and the
    // revocation compares it with the stored status to notice a change made meanwhile.
    strDcrStatus = Null_ToSpace(raw);
    blnWithOrder = true;
    return true;
}

// Index 0 is "with operation", the other choice is without. The bounds are set before the date
// field is opened.
void frmHBPSCaseRate::optWithOperation_Click(int Index)
{
    dateBounds(dtpOperation, true);
    const bool with = Index == 0;
    dtpOperation->setEnabled(with);
    dtpOperTime->setEnabled(with);
    txtOperation->setEnabled(with);
}

void frmHBPSCaseRate::tmrServerDateTime_Timer()
{
    // A failing read of the server's time reports once; the label keeps
    // the last time read until the server answers again.
    static bool reported = false;
    try {
        Get_ServerDate();
        reported = false;
        servernotice::answered(servernotice::Channel::Session);
        if (lblServerDateTime)
            lblServerDateTime->setText(QStringLiteral(" SERVER DATE/TIME: ") + vb::Format(gServerDate, QStringLiteral("mm/dd/yyyy hh:mm:ss AM/PM")));
    } catch (const std::exception& e) {
        // A true answer means the outage was dealt with there, so the same failure is not shown a
        // second time in a message box.
        if (servernotice::outage(servernotice::Channel::Session, QString::fromUtf8(e.what())))
            return;
        if (!reported) {
            reported = true;
            Show_Error(e);
        }
    }
}

void frmHBPSCaseRate::Timer1_Timer()
{
    // Any status other than Y leaves the timer running, and the test is repeated at the next tick.
    if (strDcrStatus != QLatin1String("Y"))
        return;
    // The message box runs an event loop of its own, in which a running timer would go on firing
    // and open another box on each tick. It therefore stops first.
    Timer1->stop();
    MsgBox(QStringLiteral("The patient`s processing sheet has been forwarded to Billing."), vbInformation, kNotification);
    Unload();
}

// A typed apostrophe never reaches a box of the window.
bool frmHBPSCaseRate::Form_KeyPress(const QKeyEvent* key)
{
    return Is_SwallowedKey(key);
}

// Routes the keys of the watched boxes. True swallows the key and false lets the box have it, so
// the order of the tests decides who sees a key first: txtOREntry, then the swallowed keys, then
// F2, then the Enter that commits a cell, and last the capitals.
bool frmHBPSCaseRate::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Each key is shown to txtOREntry_KeyDown, but only Enter (13) stops here; the others go
        // on through the tests below and may still be turned away.
        if (watched == txtOREntry) {
            const int keyCode = CellEditor::KeyCode(key->key());
            Guarded([this, keyCode] { txtOREntry_KeyDown(keyCode); });
            if (keyCode == 13)
                return true;
        }
        if (Form_KeyPress(key))
            return true;
        // Each key that gets this far withdraws the short-stay permission. Allow_ShortStay grants
        // it after this line and starts the send itself, so the permission serves that one send
        // and not a later one.
        blnAllowShortStay = false;
        if (key->key() == Qt::Key_F2 && gHBPSCheckOneDayStay) {
            Guarded([this] { Allow_ShortStay(); });
            return true;
        }
        // Enter in a cell editor commits the entry and is swallowed, so the editor does not act on
        // it a second time.
        if (m_diagEntry && watched == m_diagEntry->lineEdit() && CellEditor::KeyCode(key->key()) == 13) {
            txtDiagEntry_KeyDown(13);
            return true;
        }
        if (txtEntry() && watched == txtEntry()->lineEdit() && CellEditor::KeyCode(key->key()) == 13) {
            txtEntry_KeyDown(13);
            return true;
        }
        // The order of the two calls counts: when the remarks are closed, the first already gives
        // true, and no capital is inserted by the second.
        if (watched == txtRemarks.data())
            return txtRemarks_KeyDown(key) || txtRemarks_KeyPress(key);
        if (watched == txtMedDiagnosis.data())
            return txtMedDiagnosis_KeyPress(key);
        if (watched == txtMedicalFees.data())
            return txtMedicalFees_KeyPress(key);
        if (watched == txtOperation.data())
            return txtOperation_KeyPress(key);
        // The other free-text boxes are typed in capitals too.
        if (qobject_cast<QPlainTextEdit*>(watched) && typeCapitals(watched, key))
            return true;
    } else if (event->type() == QEvent::KeyRelease) {
        // The release of Enter ends the commit Enter ran: it is no edit,
        // and must not put back a code or fee the commit refused.
        if (CellEditor::KeyCode(static_cast<QKeyEvent*>(event)->key()) == 13)
            return Form::eventFilter(watched, event);
        // By the time a key is released its character is in the editor, so these handlers work
        // with the text as it now stands. The event is passed on afterwards in each case.
        if (m_diagEntry && watched == m_diagEntry->lineEdit())
            txtDiagEntry_KeyUp();
        else if (txtEntry() && watched == txtEntry()->lineEdit())
            Guarded([this] { txtEntry_KeyUp(); });
        else if (txtCase1Dr() && watched == txtCase1Dr()->lineEdit())
            Guarded([this] { txtCase1Dr_KeyUp(); });
        else if (txtCase2Dr() && watched == txtCase2Dr()->lineEdit())
            Guarded([this] { txtCase2Dr_KeyUp(); });
    }
    return Form::eventFilter(watched, event);
}

// The remarks take no key once the order can no longer be changed.
bool frmHBPSCaseRate::txtRemarks_KeyDown(QKeyEvent*)
{
    // True tells eventFilter to swallow the key. The test is whether cmdSend is enabled, not
    // whether it is visible, so hiding the button from a doctor does not close the remarks by
    // itself.
    return !cmdSend->isEnabled();
}

bool frmHBPSCaseRate::txtRemarks_KeyPress(QKeyEvent* key)
{
    return typeCapitals(txtRemarks, key);
}

bool frmHBPSCaseRate::txtMedDiagnosis_KeyPress(QKeyEvent* key)
{
    return typeCapitals(txtMedDiagnosis, key);
}

bool frmHBPSCaseRate::txtMedicalFees_KeyPress(QKeyEvent* key)
{
    return typeCapitals(txtMedicalFees, key);
}

bool frmHBPSCaseRate::txtOperation_KeyPress(QKeyEvent* key)
{
    return typeCapitals(txtOperation, key);
}

// A lower-case letter goes into the box (a plain-text box or the operation
// line) in capitals; true when it was put in here.
bool frmHBPSCaseRate::typeCapitals(QObject* box, QKeyEvent* key)
{
    const QString typed = key->text();
    // Keys without text, such as the arrows, have an empty string and fail the size test.
    // Combinations with Ctrl are left alone so that shortcuts go on working.
    const bool letter = typed.size() == 1 && typed.at(0).isLower() && !(key->modifiers() & Qt::ControlModifier);
    if (!letter)
        return false;
    int keyAscii = typed.at(0).unicode();
    // The shared key filter changes keyAscii in place when there is one. Without it Qt makes the
    // capital: "a" goes from 97 to 65, and "ñ" from 241 to 209.
    if (gKeyFilter)
        gKeyFilter->AllUppers(keyAscii);
    else
        keyAscii = typed.at(0).toUpper().unicode();
    const QString upper{QChar(char16_t(keyAscii))};
    // Both inserts work at the cursor and replace a selection, just as typing would.
    if (auto* text = qobject_cast<QPlainTextEdit*>(box))
        text->insertPlainText(upper);
    else if (auto* line = qobject_cast<QLineEdit*>(box))
        line->insert(upper);
    // The caller has to swallow the original key now, or the small letter would follow the capital
    // into the box.
    return true;
}

// Lets a signed user send an order although the patient stayed less than a day. An empty signer
// counts as denied. Both outcomes are logged before anything else happens, so the log line does
// not depend on the answer to the question that follows.
void frmHBPSCaseRate::Allow_ShortStay()
{
    const QString signer = form<frmTransaction_UserValidation>().Validate();
    const bool granted = !signer.isEmpty();
    db().execute(QStringLiteral("INSERT INTO STATION..TBSTATIONLOGS (Idnum, Transdate, Remarks, UserID, Hostname, StationID) "
                                "VALUES (?, GETDATE(), ?, ?, HOST_NAME(), ?)"),
                 {m_idNum,
                  QStringLiteral("ALLOW DISCHARGE PHIC PATIENT LESS THAN ONE DAY STAY: ") + (granted ? QStringLiteral("ALLOWED") : QStringLiteral("DENIED")),
                  signer, gStationID.toString()});
    if (!granted)
        return;
    const int answer = MsgBox(
        QStringLiteral("Using this feature will allow you to discharge PhilHealth or non-PhilHealth patients. ") + vbCrLf + QStringLiteral("PhilHealth requires that patients be confined for at least 24 hours in order to avail PhilHealth benefits.") + vbCrLf + vbCrLf + QStringLiteral("Please verify first from the patient if he/she has PhilHealth benefits before discharging.") + vbCrLf + vbCrLf + QStringLiteral("To proceed, click Yes. You will have to provide again your login information for verification."),
        vbYesNo + vbExclamation + vbDefaultButton2, QStringLiteral("Important Message"));
    if (answer != vbYes)
        return;
    // The flag must be set before the send starts, as runSend reads it to skip the one-day check.
    // runSend then asks for a signature again, as the message has announced.
    blnAllowShortStay = true;
    Command1_Click(1);
}

// --- discharge instructions ------------------------------------------------

void frmHBPSCaseRate::Check_RequireDcrInstructions()
{
    // The instructions count as not required unless the setting says otherwise: a missing row or a
    // failed read leaves false, and a failure goes to the log without disturbing the user.
    blnRequireDcrInstructions = false;
    try {
        const RecordSet rs = db().open(QStringLiteral("SELECT RequireDcrInstructionsBeforeClearance FROM STATION..tbNursing_Settings"));
        if (!rs.Eof())
            blnRequireDcrInstructions = rs.Fields(0).toBool();
    } catch (const std::exception& e) {
        LogDroppedFailure("Check_RequireDcrInstructions", &e);
    }
}

bool frmHBPSCaseRate::Check_HasDcrInstructions(const QString& idNum)
{
    try {
        return !db().open(QStringLiteral("SELECT 1 FROM STATION..tbNurseDischargeInstructions WHERE IDNum = ?"), {idNum}).Eof();
    } catch (const std::exception& e) {
        // A failed read is shown and then counts as no instructions, so a send that requires them
        // is refused.
        Show_Error(e);
        return false;
    }
}

bool frmHBPSCaseRate::Check_DcrInstructionsComplete(const QString& idNum)
{
    try {
        const RecordSet rs = db().open(QStringLiteral("SELECT Instructions, Medications FROM STATION..tbNurseDischargeInstructions WHERE IDNum = ?"),
                                       {idNum});
        if (rs.Eof())
            return false;
        // Both texts have to be filled in; instructions without medications, or the reverse, are
        // not complete.
        return !fieldText(rs, QStringLiteral("Instructions")).isEmpty() && !fieldText(rs, QStringLiteral("Medications")).isEmpty();
    } catch (const std::exception& e) {
        Show_Error(e);
        return false;
    }
}

// --- billing checklist ---------------------------------------------------------

void frmHBPSCaseRate::drawMark(int row, const QString& state)
{
    // The mark of an item: an empty box, a red cross (pending) or a green
    // tick (done).
    if (state == QLatin1String("0")) {
        mshFlexCheckList->setTextMatrix(row, chkMark, QStringLiteral("[ ]"));
        mshFlexCheckList->setCellForeColor(row, chkMark, kBlack);
    } else if (state == QLatin1String("1")) {
        mshFlexCheckList->setTextMatrix(row, chkMark, QStringLiteral("[x]"));
        mshFlexCheckList->setCellForeColor(row, chkMark, kRed);
    } else {
        // Any state other than "0" and "1" gets the tick. Only the mark is drawn here: the state
        // itself sits in the chkState column, which the caller has to keep in step.
        mshFlexCheckList->setTextMatrix(row, chkMark, QStringLiteral("[v]"));
        mshFlexCheckList->setCellForeColor(row, chkMark, QColor(0, 128, 0));
    }
}

void frmHBPSCaseRate::Load_BillingCheckList()
{
    // Without the right to fill in the checklist the grid is disabled and left empty. order()
    // tests the same enabled state, so no checklist is written for such a user.
    if (!gIsAllowBillingCheckListEntry) {
        mshFlexCheckList->setEnabled(false);
        return;
    }
    fraCheckList->setEnabled(true);
    mshFlexCheckList->setEnabled(true);
    try {
        // beginFill and endFill belong together, which is why the handler for a failure ends the
        // fill too, before it shows the error.
        mshFlexCheckList->beginFill();
        layGrid(mshFlexCheckList, {0, 400, 3400, 0, 0}, {QString(), QString(), QStringLiteral("Item"), QString(), QString()});
        const RecordSet rs = db().call(QStringLiteral("STATION..sp_Nurse_Get_Patient_BillingCheckList"), {m_idNum.trimmed()});
        if (!rs.Eof()) {
            mshFlexCheckList->clearRows();
            for (RecordSet r = rs; !r.Eof(); r.MoveNext()) {
                QStringList cells;
                // Each row is brought to the grid's five columns, with empty text for fields the
                // procedure did not return, so that the tab-separated cells land in the right
                // columns.
                for (int c = 0; c < 5; ++c)
                    cells << (c < r.FieldCount() ? r.Fields(c).toString() : QString());
                mshFlexCheckList->AddItem(cells.join(QLatin1Char('\t')));
            }
        }
        for (int row = 1; row < mshFlexCheckList->Rows(); ++row) {
            const QString state = mshFlexCheckList->TextMatrix(row, chkState).trimmed();
            if (mshFlexCheckList->TextMatrix(row, chkItem).isEmpty())
                continue;
            mshFlexCheckList->setRowHeightTwips(row, 280);
            drawMark(row, state);
            const int item = int(vb::Val(mshFlexCheckList->TextMatrix(row, chkItem)));
            // A pending item 4 or 5 puts its description into the remarks, but only while they are
            // empty. Remarks that Check_Notice loaded earlier therefore stay, and if both items
            // are pending, the one listed first fills the box and the other finds it taken.
            if (state == QLatin1String("1") && (item == 4 || item == 5) && txtRemarks->toPlainText().trimmed().isEmpty())
                txtRemarks->setPlainText(mshFlexCheckList->TextMatrix(row, chkDescription).trimmed());
        }
        mshFlexCheckList->endFill();
    } catch (const std::exception& e) {
        mshFlexCheckList->endFill();
        Show_Error(e);
    }
}

void frmHBPSCaseRate::mshFlexCheckList_Click()
{
    if (!cmdSend->isEnabled()) {
        MsgBox(QStringLiteral("Sorry, discharge order was already sent. You can no longer modify the data."), vbCritical, kNotification);
        return;
    }
    const int row = mshFlexCheckList->Row();
    if (!mshFlexCheckList->isDataRow(row) || mshFlexCheckList->TextMatrix(row, chkItem).isEmpty())
        return;
    const int item = int(vb::Val(mshFlexCheckList->TextMatrix(row, chkItem)));
    const QString description = mshFlexCheckList->TextMatrix(row, chkDescription).trimmed();
    // Items 1 to 5 keep their description in the remarks as long as they are pending; for the
    // others only the mark and the state change.
    const bool linked = item >= 1 && item <= 5;
    QString remarks = txtRemarks->toPlainText();
    // A click on a pending item (1) makes it done (2) and takes its description out of the
    // remarks. A click on any other state makes it pending and appends the description: remarks
    // "A" and description "B" give "A B", and the next click gives "A" again.
    if (mshFlexCheckList->TextMatrix(row, chkState).trimmed() == QLatin1String("1")) {
        drawMark(row, QStringLiteral("2"));
        mshFlexCheckList->setTextMatrix(row, chkState, QStringLiteral("2"));
        if (linked) {
            if (!description.isEmpty())
                remarks.remove(description);
            txtRemarks->setPlainText(remarks.trimmed());
        }
    } else {
        drawMark(row, QStringLiteral("1"));
        mshFlexCheckList->setTextMatrix(row, chkState, QStringLiteral("1"));
        if (linked)
            txtRemarks->setPlainText((remarks.isEmpty() ? description : remarks + QLatin1Char(' ') + description).trimmed());
    }
}

// --- save, send, close and revoke ----------------------------------------------

QString frmHBPSCaseRate::orderedMoment() const
{
    return usDate(dtpOrder->date()) + QLatin1Char(' ') + usTime(dtpOrderTime->time());
}

QString frmHBPSCaseRate::operationMoment() const
{
    return usDate(dtpOperation->date()) + QLatin1Char(' ') + usTime(dtpOperTime->time());
}

// Starts save (0), send (1) or close (2). Allow_ShortStay calls it with 1 as well, so a send takes
// the same preparations whichever way it begins.
void frmHBPSCaseRate::Command1_Click(int Index)
{
    // A new order takes the server's time as its order time.
    if (!blnWithOrder && Index != 2) {
        // If the server cannot be read, the time last read is used. A stored order keeps its own
        // time, and closing needs none.
        Guarded([] { Get_ServerDate(); });
        dtpOrderTime->setTime(gServerDate.time());
    }
    // The moments and texts are fixed here, ahead of all message boxes and the signing, so what
    // order() hands on is what stood in the window at the click.
    m_clickOrdered = orderedMoment();
    m_clickOperation = operationMoment();
    m_clickDiagnosis = txtMedDiagnosis->toPlainText();
    m_clickFees = txtMedicalFees->toPlainText();
    // Cell editors are closed before runSave or runSend reads the grids, so the checks and the
    // write work on the cells and not on an entry still open above them.
    for (CellEditor* e : {txtEntry(), txtCase1Dr(), txtCase2Dr(), txtDiagEntry()})
        e->cancel();
    switch (Index) {
    case 0:
        runSave();
        break;
    case 1:
        runSend();
        break;
    case 2:
        if (MsgBox(QStringLiteral("Are you sure you want to leave this form?"), vbYesNo + vbQuestion, QStringLiteral("Confirmation")) == vbYes)
            Unload();
        break;
    default:
        break;
    }
}

// Re-validation before a write: while the user is refused, asks `lead`, a
// line break and `question`; No gives false. The send asks its own
// question again before each new try. With `nurseRight` the signer must
// hold the right to send the order.
QString frmHBPSCaseRate::revalidate(const QString& lead, const QString& question, bool askAgainFirst, const QString& firstQuestion,
                                    bool nurseRight)
{
    // Goes round until somebody signs or the user gives up. An empty result means giving up, and
    // callers then leave without writing.
    for (;;) {
        // No is the default button, so a stray Enter does not send the order.
        if (askAgainFirst && MsgBox(firstQuestion, vbYesNo + vbQuestion + vbDefaultButton2, kNotification) != vbYes)
            return QString();
        if (nurseRight)
            form<frmTransaction_UserValidation>().RequireRight(UserRight::DietAndClearance, RightsRefusal::SendClearance);
        const QString signer = form<frmTransaction_UserValidation>().Validate();
        if (!signer.isEmpty())
            return signer;
        if (MsgBox(lead + vbCrLf + question, vbYesNo + vbInformation, kNotification) != vbYes)
            return QString();
    }
}

void frmHBPSCaseRate::runSave()
{
    // Set only after the write has succeeded. The window is unloaded on that flag outside the
    // guarded block, so a refusal or an error leaves it open with its entries.
    bool written = false;
    Guarded([&] {
        // These tests concern a sent order that no doctor has reopened. It may be saved only while
        // the benefits are not yet computed and it can still be revoked: at F the revoke button is
        // enabled and the save goes on, at P it is disabled and the save is refused.
        if (!blnDoctorReopen && !cmdSend->isEnabled()) {
            if (Check_MedActual(m_idNum)) {
                MsgBox(QStringLiteral("Sorry, transaction will not proceed. PhilHealth benefits of ") + m_pName.toUpper() + QStringLiteral(" was already computed. Please contact the Billing department."),
                       vbCritical, QStringLiteral("Warning"));
                return;
            }
            if (!cmdRevoke->isEnabled()) {
                MsgBox(QStringLiteral("Sorry, transaction will not proceed. Discharge notice was already processed. Please contact the Billing department."),
                       vbCritical, QStringLiteral("Warning"));
                return;
            }
        }
        // An invalid code is caught before the user is asked to sign. Without the diagnosis grid
        // there are no codes to check.
        if (gHBPSDiagnosisGrid)
            if (const auto code = caserate::invalidIcd(diagnosisRows(), Check_ICDValid)) {
                MsgBox(caserate::invalidIcdText(*code), vbInformation, kNotification);
                return;
            }
        const QString signer = revalidate(QStringLiteral("You have entered invalid user information."),
                                          QStringLiteral("Are you sure you want to save discharge order information?"), false, QString(),
                                          // A doctor saves as a doctor, which is checked next;
                                          // the nurses' right to send is not his.
                                          !blnDoctorAccess);
        if (signer.isEmpty())
            return;
        // The signer is tested, not the user who opened the window, as somebody else may have
        // signed.
        if (blnDoctorAccess && !Check_UserIsDoctor(signer)) {
            MsgBox(QStringLiteral("Sorry, only doctors have access to saving ICD/RVS entries."), vbCritical, kNotification);
            return;
        }
        // writeOrder answers with a text when it refuses and with nothing when it has written. The
        // false marks a save; runSend passes true.
        if (const auto refused = caserate::writeOrder(order(signer), false)) {
            MsgBox(*refused, vbExclamation, kNotification);
            return;
        }
        written = true;
        if (blnDoctorAccess)
            MsgBox(QStringLiteral("ICD/RVS succesfully updated."), vbInformation, kNotification);
        else if (cmdSend->isEnabled())
            Show_CustomMessage(QStringLiteral("Discharge order information successfully updated. ") + vbCrLf + vbCrLf + QStringLiteral("Please click 'Send Final Discharge Order to Billing' when ready."));
    });
    if (written)
        Unload();
}

void frmHBPSCaseRate::runSend()
{
    // Works like the flag in runSave: the window closes only after a completed write.
    bool written = false;
    Guarded([&] {
        // Read again for each send, so a change of the setting counts without reopening the
        // window.
        Check_RequireDcrInstructions();
        if (chartLink().hasPendingRequests()) {
            MsgBox(QStringLiteral("You can't send discharge order at this time. There are still pending requests.") + vbCrLf + QStringLiteral("Please cancel pending requests first or notify concerned cost centers to process requests for this patient."),
                   vbInformation, kNotification);
            return;
        }
        // The two lookups are made only when instructions are required; otherwise a patient
        // without any passes unqueried.
        if (blnRequireDcrInstructions && !(Check_HasDcrInstructions(m_idNum) && Check_DcrInstructionsComplete(m_idNum))) {
            MsgBox(QStringLiteral("Please complete discharge instructions for the patient before sending discharge order."), vbInformation,
                   kNotification);
            return;
        }
        // The checks in this method share this one reading of the grid, while order() reads the
        // grid again when the record is built.
        const QList<caserate::DiagnosisRow> rows = diagnosisRows();
        if (gHBPSDiagnosisGrid)
            if (const auto code = caserate::invalidIcd(rows, Check_ICDValid, true)) {
                Show_CustomMessage(caserate::invalidIcdText(*code));
                return;
            }
        // sendRefusal gets the settings and entries as plain values and needs nothing from the
        // window. A new rule for sending therefore needs its input added here.
        caserate::SendCheck check;
        check.diagnosisGrid = gHBPSDiagnosisGrid;
        check.feeGrids = gHBPSFeeGrids;
        check.tavo = isTavo();
        check.requireDiagnosis = gHBPSRequireDiagnosis;
        check.requireFees = gHBPSRequireFees;
        check.requireFirstCaseRate = gHBPSRequireFirstCaseRate;
        check.multiCaseRateDoctors = gHBPSMultiCaseRateDoctors;
        // The exemption takes both: ICD rule "2" and the setting that waives the code.
        check.exempt = gHBPSICDRule == QLatin1String("2") && gSettings->DontRequireICDOnECU();
        check.rows = rows;
        check.diagnosisText = m_clickDiagnosis;
        check.feeText = m_clickFees;
        check.case1Doctors = feeRows(flxCaseRate1Dr);
        check.case2Doctors = feeRows(flxCaseRate2Dr);
        check.otherDoctors = feeRows(mshflxPF);
        check.case1PF = lngCase1PF();
        check.case2PF = lngCase2PF();
        // One refusal is reported at a time. It says itself how it is to be shown and which box,
        // if any, gets the focus.
        if (const auto refusal = caserate::sendRefusal(check)) {
            if (refusal->shown == caserate::Refusal::Shown::Box)
                MsgBox(refusal->text, vbInformation, kNotification);
            else
                Show_CustomMessage(refusal->text);
            if (refusal->focus == caserate::Refusal::Focus::Diagnosis)
                txtMedDiagnosis->setFocus();
            else if (refusal->focus == caserate::Refusal::Focus::Fees)
                txtMedicalFees->setFocus();
            return;
        }
        const bool hasCaseRate = gHBPSDiagnosisGrid && caserate::hasCaseRate(rows);
        // The stay is checked only for an order with a case rate in its diagnosis grid, and not
        // when Allow_ShortStay has just granted the exception.
        if (gHBPSCheckOneDayStay && !blnAllowShortStay && hasCaseRate && !Check_StayedOneDay(m_idNum))
            return;
        // The permission is used up before the signing, so a user who gives up there has to press
        // F2 again for another try.
        blnAllowShortStay = false;
        const QString signer =
            revalidate(QStringLiteral("You have entered invalid user information. Selected transaction(s) will not be saved. "),
                       QStringLiteral("Are you sure you want to Send Final Discharge Order to the Billing department?"), true,
                       QStringLiteral("Are you sure you want to send final discharge order to the Billing department?"), true);
        if (signer.isEmpty())
            return;
        if (const auto refused = caserate::writeOrder(order(signer), true)) {
            MsgBox(*refused, vbExclamation, kNotification);
            return;
        }
        written = true;
    });
    if (written)
        Unload();
}

void frmHBPSCaseRate::cmdRevoke_Click()
{
    const QString lead = isTavo()
        ? QStringLiteral("Revoking discharge order will unclear departments so they will be able to perform transactions on patient's account.")
        : QStringLiteral("Revoking discharge order will also delete entered final diagnosis and professional fees. ");
    if (MsgBox(lead + vbCrLf + vbCrLf + QStringLiteral("Are you sure you want to revoke the discharge order?"), vbYesNo + vbQuestion,
               kNotification)
        != vbYes)
        return;
    // The signer is settled before the transaction begins, so no rows stay locked while the user
    // is typing or answering a question.
    QString signer;
    for (;;) {
        frmTransaction_UserValidation& validation = form<frmTransaction_UserValidation>();
        // Both settings are made again on each try, before Validate runs. The reason read from the
        // same dialog further down goes into the revocation.
        validation.PostOrCancel = 1;
        // Taking an order back from Billing is guarded like sending it.
        validation.RequireRight(UserRight::DietAndClearance, RightsRefusal::SendClearance);
        signer = validation.Validate();
        if (!signer.isEmpty())
            break;
        if (MsgBox(QStringLiteral("You have entered invalid user information. ") + vbCrLf + QStringLiteral("Are you sure you want to revoke the discharge order?"),
                   vbYesNo + vbInformation, kNotification)
            != vbYes)
            return;
    }
    // The deletes and the revocation stand or fall together: a revocation
    // that fails must not leave the order without its diagnoses and fees.
    // Only the order the window showed is revoked: one that was sent again,
    // processed or revoked meanwhile keeps its diagnoses and fees.
    std::optional<QString> refused;
    {
        Transaction t;
        // The status is read inside the transaction and compared with the one the window loaded. A
        // text in the result means they no longer agree, and nothing is deleted.
        refused = dischargestatus::changed(strDcrStatus, dischargestatus::locked(m_idNum));
        if (refused) {
            t.rollback();
        } else {
            // The setting can keep diagnoses and fees across a revocation. Otherwise only the
            // tables behind the grids in use are emptied: the fees with the fee grids, the
            // diagnoses and ICD/RVS codes with the diagnosis grid.
            if (!gSettings->RetainDataRevokeDischarge()) {
                if (gHBPSFeeGrids)
                    db().execute(QStringLiteral("DELETE FROM STATION..TBNURSEPROFFEES WHERE IDNUM = ?"), {m_idNum});
                if (gHBPSDiagnosisGrid) {
                    db().execute(QStringLiteral("DELETE FROM PATIENT_DATA..TBPATIENTDIAGNOSIS WHERE IDNUM = ?"), {m_idNum});
                    db().execute(QStringLiteral("DELETE FROM STATION..tbPxICDRVS WHERE IDNUM = ?"), {m_idNum});
                }
            }
            db().call(QStringLiteral("BILLING..sp_Billing_RevokeHBPS"), {m_idNum.trimmed(), signer, form<frmTransaction_UserValidation>().reason()});
            t.commit();
        }
    }
    // The refusal is shown after the transaction's block has ended, so that no transaction stays
    // open while the box waits for an answer.
    if (refused) {
        MsgBox(*refused, vbExclamation, kNotification);
        return;
    }
    MsgBox(QStringLiteral("Discharge order was successfully revoked."), vbInformation, kNotification);
    Unload();
}

// --- the order's records ------------------------------------------------------

caserate::Order frmHBPSCaseRate::order(const QString& signer) const
{
    // Gathers all that writeOrder needs, so the write does not touch the window. The order's and
    // operation's moments and the two free texts come from the click, while the bill's date, the
    // remarks and the operation's text are read from the controls now.
    caserate::Order o;
    o.idNum = m_idNum;
    o.patientName = m_pName;
    o.seenStatus = strDcrStatus.trimmed();
    o.user = signer;
    o.ordered = m_clickOrdered;
    o.operationMoment = m_clickOperation;
    o.bill = dtpBill->date();
    o.remarks = txtRemarks->toPlainText();
    o.diagnosisText = m_clickDiagnosis;
    o.feeText = m_clickFees;
    o.withOperation = optWithOperation0->isChecked();
    o.operationTyped = txtOperation->text();
    o.diagnosisGrid = gHBPSDiagnosisGrid;
    o.feeGrids = gHBPSFeeGrids;
    o.tavo = isTavo();
    o.caseRateDoctors = !gSettings->HideCaseRateOptions();
    // The order's own patient, not whoever the patient list picked since.
    o.patientType = isVisitNumber(m_idNum) ? QStringLiteral("O") : QStringLiteral("I");
    o.noticeOption = gHBPSNoticeOption;
    // Rows and doctors are collected only for the grids in use. The lists are empty otherwise, and
    // diagnosisGrid and feeGrids tell that apart from a grid nobody filled.
    if (gHBPSDiagnosisGrid)
        o.rows = diagnosisRows();
    if (gHBPSFeeGrids) {
        o.case1Doctors = feeRows(flxCaseRate1Dr);
        o.case2Doctors = feeRows(flxCaseRate2Dr);
        o.otherDoctors = feeRows(mshflxPF, isTavo());
    }
    // The checklist is written only when it is shown and could be edited; a grid that
    // Load_BillingCheckList disabled adds nothing to the order.
    o.writeCheckList = !gSettings->HideBillingCheckList() && fraCheckList->isEnabled() && mshFlexCheckList->isEnabled();
    // Only items in state 2, done, are collected, by their item number. With states 1, 2 and 2 on
    // items 3, 4 and 5 the list is 4 and 5.
    if (o.writeCheckList)
        for (int row = 1; row < mshFlexCheckList->Rows(); ++row)
            if (vb::Val(mshFlexCheckList->TextMatrix(row, chkState)) == 2)
                o.checkedItems << int(vb::Val(mshFlexCheckList->TextMatrix(row, chkItem)));
    return o;
}
