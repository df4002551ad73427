/*
 * Runs the window's two jobs, the room transfer and the discharge, for one patient taken at load.
 * Form_Load copies the chart's patient into m_patient and fills the boxes from the server's time;
 * Has_Patient stops either save when that copy is empty. A typed room goes through
 * txtNewRoom_Validate, which also fetches the station and the rate that the transfer sends. Both
 * saves put their questions to the user first and open a transaction only for a last locked check
 * and the write. Refuse_DischargedTransfer works without the window, as a check to make before
 * opening it.
 */
#include "discharge/frmDischargeMenu.h"
#include "components/keypreview.h"

#include "shared/windowlinks.h"
#include "components/clsCurrentuser.h"
#include "components/clsPatientSearch.h"
#include "discharge/modDischarge.h"
#include "shared/dischargeorderstatus.h"
#include "platform/db/connection.h"
#include "platform/ui/guard.h"
#include "shared/frmTransaction_UserValidation.h"
#include "shared/globals.h"
#include "shared/modCommon.h"
#include "shared/modUserRights.h"
#include "platform/db/clock.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QDialog>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kNotification = QStringLiteral("Notification");

// When the admission was discharged; invalid while the patient is in (and
// for a visit, which no room holds). Read locked inside the transfer's own
// transaction, a discharge another workstation makes meanwhile waits for
// the transfer or is seen by it.
QDateTime dischargedOn(const QString& idNum, bool locked)
{
    const QString sql = QStringLiteral("SELECT DcrDate FROM PATIENT_DATA..tbPatient WHERE IdNum = ?");
    const RecordSet rs = locked ? db().openLocked(sql, {idNum.trimmed()}) : db().open(sql, {idNum.trimmed()});
    // A number with no row gives the same invalid date as a patient who is still in, so callers
    // need to test only isValid().
    return rs.Eof() ? QDateTime() : rs.Fields(QStringLiteral("DcrDate")).toDateTime();
}

// Nothing is wrong with the system: the patient has left, and the user is
// told so plainly.
void refuseDischarged(const QDateTime& when)
{
    MsgBox(QStringLiteral("The patient was discharged on %1 and can no longer be moved to another room.")
               .arg(when.toString(QStringLiteral("MM/dd/yyyy hh:mm AP"))),
           vbInformation, kNotification);
}

// Gives null for an index outside the list, and also for a control already destroyed, because
// QPointer clears itself. An index before buildControls has filled the lists is therefore answered
// with null as well.
template <class T>
T* at(const QList<QPointer<T>>& list, int i)
{
    return i >= 0 && i < list.size() ? list.at(i).data() : nullptr;
}

} // namespace

// The index is the position in which buildControls appended the control: dtpDCR(0) is the date,
// cmdOptions(1) and cmdTransfer(1) are the Cancel buttons. Changing the order there changes the
// meaning of the numbers used in the handlers.
QDateTimeEdit* frmDischargeMenu::dtpDCR(int Index) const { return at(m_dcr, Index); }
QRadioButton* frmDischargeMenu::optResults(int Index) const { return at(m_results, Index); }
QRadioButton* frmDischargeMenu::optDisposition(int Index) const { return at(m_dispositions, Index); }
QPushButton* frmDischargeMenu::cmdOptions(int Index) const { return at(m_options, Index); }
QPushButton* frmDischargeMenu::cmdTransfer(int Index) const { return at(m_transfer, Index); }

QWidget* frmDischargeMenu::createWindow()
{
    return new QDialog;
}

// No apostrophe reaches any box of the window.
bool frmDischargeMenu::Form_KeyPress(const QKeyEvent* key)
{
    return Is_SwallowedKey(key);
}

// Builds both tabs and wires each button to its handler with its index. Nothing here depends on a
// patient; the values come in Form_Load.
void frmDischargeMenu::buildControls(QWidget* w)
{
    w->setWindowTitle(QStringLiteral("Discharges /Room Transfer"));
    auto* layout = new QVBoxLayout(w);
    SSTab1 = addControl<QTabWidget>(w, "SSTab1");
    layout->addWidget(SSTab1);

    // Tab 0: the discharge.
    auto* discharge = new QWidget(SSTab1);
    auto* dv = new QVBoxLayout(discharge);
    auto* info = new QGroupBox(QStringLiteral("Discharge Information"), discharge);
    auto* ig = new QGridLayout(info);
    txtADMDate = addControl<QLineEdit>(info, "txtADMDate");
    txtADMTime = addControl<QLineEdit>(info, "txtADMTime");
    txtADMDate->setReadOnly(true);
    txtADMTime->setReadOnly(true);
    // The control lists are appended to, so each is emptied before it is filled. Otherwise a
    // second build would leave the old entries in front and index 0 would no longer be the new
    // control.
    m_dcr.clear();
    auto* dcrDate = addControl<QDateTimeEdit>(info, "dtpDCR_0");
    dcrDate->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    dcrDate->setCalendarPopup(true);
    auto* dcrTime = addControl<QTimeEdit>(info, "dtpDCR_1");
    dcrTime->setDisplayFormat(QStringLiteral("hh:mm:ss AP"));
    // A QTimeEdit is a QDateTimeEdit, so the two fit in one list.
    m_dcr << dcrDate << dcrTime;
    ig->addWidget(new QLabel(QStringLiteral("Admission Date"), info), 0, 0);
    ig->addWidget(txtADMDate, 0, 1);
    ig->addWidget(new QLabel(QStringLiteral("Admission Time"), info), 0, 2);
    ig->addWidget(txtADMTime, 0, 3);
    ig->addWidget(new QLabel(QStringLiteral("Discharge Date"), info), 1, 0);
    ig->addWidget(dcrDate, 1, 1);
    ig->addWidget(new QLabel(QStringLiteral("Discharge Time"), info), 1, 2);
    ig->addWidget(dcrTime, 1, 3);
    dv->addWidget(info);
    auto* groups = new QHBoxLayout;
    auto* result = new QGroupBox(QStringLiteral("Result"), discharge);
    auto* rv = new QVBoxLayout(result);
    m_results.clear();
    // The position decides the saved code, which is the index plus one: "Died" at 3 is saved as
    // "4". The click handlers also rely on "Died" being at 3, so a new entry belongs at the end.
    const char* results[] = {"Recovered", "Improved", "Unimproved", "Died", "Diagnosis Only"};
    for (int i = 0; i < 5; ++i) {
        auto* o = addControl<QRadioButton>(result, QStringLiteral("optResults_%1").arg(i).toLatin1().constData());
        o->setText(QString::fromLatin1(results[i]));
        // Qt will not let the checked button of an auto-exclusive group be unchecked by
        // setChecked(false). The handlers need to do that, so they manage the checks themselves.
        o->setAutoExclusive(false);
        rv->addWidget(o);
        m_results << o;
        connect(o, &QRadioButton::clicked, this, [this, i] { optResults_Click(i); });
    }
    auto* disposition = new QGroupBox(QStringLiteral("Disposition"), discharge);
    auto* pv = new QVBoxLayout(disposition);
    m_dispositions.clear();
    // "Autopsied" must stay at index 3, which both click handlers test; its saved code is "4".
    const char* dispositions[] = {"Discharged", "Transferred", "Absconded", "Autopsied", "DAMA/HAMA", "HPR"};
    for (int i = 0; i < 6; ++i) {
        auto* o = addControl<QRadioButton>(disposition, QStringLiteral("optDisposition_%1").arg(i).toLatin1().constData());
        o->setText(QString::fromLatin1(dispositions[i]));
        o->setAutoExclusive(false);
        pv->addWidget(o);
        m_dispositions << o;
        connect(o, &QRadioButton::clicked, this, [this, i] { optDisposition_Click(i); });
    }
    groups->addWidget(result);
    groups->addWidget(disposition);
    dv->addLayout(groups);
    auto* dcrButtons = new QHBoxLayout;
    dcrButtons->addStretch(1);
    m_options.clear();
    for (int i = 0; i < 2; ++i) {
        auto* b = addControl<QPushButton>(discharge, QStringLiteral("cmdOptions_%1").arg(i).toLatin1().constData());
        b->setText(i == 0 ? QStringLiteral("Save Discharge") : QStringLiteral("Cancel"));
        // Buttons in a QDialog are auto-default, and Enter in a box would press one. Turned off so
        // that Enter cannot start a save.
        b->setAutoDefault(false);
        dcrButtons->addWidget(b);
        m_options << b;
        if (i == 1)
            markCancelButton(b);
        connect(b, &QPushButton::clicked, this, [this, i] { cmdOptions_Click(i); });
    }
    dv->addLayout(dcrButtons);
    SSTab1->addTab(discharge, QStringLiteral("Discharge Patient"));

    // Tab 1: the room transfer.
    auto* transfer = new QWidget(SSTab1);
    auto* tg = new QGridLayout(transfer);
    txtOldRoom = addControl<QLineEdit>(transfer, "txtOldRoom");
    txtOldStation = addControl<QLineEdit>(transfer, "txtOldStation");
    txtNewRoom = addControl<QLineEdit>(transfer, "txtNewRoom");
    txtNewStation = addControl<QLineEdit>(transfer, "txtNewStation");
    txtTimeTransfer = addControl<QLineEdit>(transfer, "txtTimeTransfer");
    // txtNewRoom is left out of this list because it is the one text box of the tab the user types
    // in; the others are filled by the code.
    for (QLineEdit* box : {txtOldRoom.data(), txtOldStation.data(), txtNewStation.data(), txtTimeTransfer.data()})
        box->setReadOnly(true);
    dtpTimeTransfer = addControl<QTimeEdit>(transfer, "dtpTimeTransfer");
    dtpTimeTransfer->setDisplayFormat(QStringLiteral("hh:mm:ss AP"));
    dtpTimeTransfer->setTime(QTime(0, 0));
    tg->addWidget(new QLabel(QStringLiteral("Old Room Number  "), transfer), 0, 0);
    tg->addWidget(txtOldRoom, 0, 1);
    tg->addWidget(new QLabel(QStringLiteral("Old Station            "), transfer), 1, 0);
    tg->addWidget(txtOldStation, 1, 1);
    tg->addWidget(new QLabel(QStringLiteral("New Room Number "), transfer), 2, 0);
    tg->addWidget(txtNewRoom, 2, 1);
    tg->addWidget(new QLabel(QStringLiteral("New Station           "), transfer), 3, 0);
    tg->addWidget(txtNewStation, 3, 1);
    // The running clock has no caption of its own; unnamed, it would be read
    // out by the caption of the row above it.
    txtTimeTransfer->setAccessibleName(QStringLiteral("Current Time"));
    tg->addWidget(txtTimeTransfer, 4, 0);
    tg->addWidget(new QLabel(QStringLiteral("Time Transferrred  "), transfer), 5, 0);
    tg->addWidget(dtpTimeTransfer, 5, 1);
    auto* trButtons = new QHBoxLayout;
    trButtons->addStretch(1);
    m_transfer.clear();
    for (int i = 0; i < 2; ++i) {
        auto* b = addControl<QPushButton>(transfer, QStringLiteral("cmdTransfer_%1").arg(i).toLatin1().constData());
        b->setText(i == 0 ? QStringLiteral("Save New Room") : QStringLiteral("Cancel"));
        b->setAutoDefault(false);
        trButtons->addWidget(b);
        m_transfer << b;
        if (i == 1)
            markCancelButton(b);
        connect(b, &QPushButton::clicked, this, [this, i] { cmdTransfer_Click(i); });
    }
    tg->addLayout(trButtons, 6, 0, 1, 2);
    tg->setRowStretch(7, 1);
    // Added second, so this tab has index 1, the number Form_Load uses to show it.
    SSTab1->addTab(transfer, QStringLiteral("Room Transfer"));

    // The timer belongs to the window and is destroyed with it. It ticks once a second, and
    // Form_Load starts it.
    Timer2 = new QTimer(w);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(1000);
    connect(Timer2, &QTimer::timeout, this, [this] { Timer2_Timer(); });
    // Lets eventFilter see Enter and the loss of focus in the room box, the two moments at which a
    // typed room is checked.
    txtNewRoom->installEventFilter(this);
    Install_DischargeKeyFilter(w, [this](const QKeyEvent* key) { return Form_KeyPress(key); }, {txtNewRoom});
}

void frmDischargeMenu::Form_Load()
{
    // Save_Discharge overwrites a code only when it finds a checked button, so codes from an
    // earlier load must be dropped here.
    m_result.clear();
    m_disposition.clear();
    Timer2->start();
    // Called once directly, because the first tick comes a full second after the start and the box
    // would be blank until then.
    Timer2_Timer();
    // The window keeps the patient of the chart it opens from: its saves are
    // for that patient, whatever the chart or the patient list shows later.
    m_patient = {};
    if (Require_OpenChart())
        Guarded([this] {
            // Must come first: gServerDate is the upper limit and the starting value of the
            // discharge date, and the starting transfer time.
            Get_ServerDate();
            m_patient = Chart_DischargePatient();
            const DischargePatient& patient = m_patient;
            m_admissionDate = patient.admissionDate;
            txtADMDate->setText(m_admissionDate.toString(QStringLiteral("MM/dd/yyyy")));
            txtADMTime->setText(m_admissionDate.toString(QStringLiteral("hh:mm:ss AP")));
            // Without a valid admission date no range is set, and Check_DischargeDate then refuses
            // the discharge.
            if (m_admissionDate.isValid())
                dtpDCR(0)->setDateTimeRange(m_admissionDate, gServerDate);
            dtpDCR(0)->setDateTime(gServerDate);
            txtOldRoom->setText(patient.room);
            txtOldStation->setText(gStationName.toString());
            // A transfer saved without touching the time happened now.
            dtpTimeTransfer->setTime(gServerDate.time());
        });
    // The window offers the room transfer only, whichever rights opened it.
    const bool discharge = Check_UserRights(UserRight::Discharge);
    const bool transfer = Check_UserRights(UserRight::RoomTransfer);
    SSTab1->setTabEnabled(1, transfer || !discharge);
    SSTab1->setTabEnabled(0, discharge || !transfer);
    SSTab1->setCurrentIndex(1);
    SSTab1->setTabEnabled(1, true);
    SSTab1->setTabVisible(0, false);
}

void frmDischargeMenu::Timer2_Timer()
{
    // For display only. The time saved with a transfer comes from dtpTimeTransfer, which does not
    // run on.
    txtTimeTransfer->setText(Clock::now().time().toString(QStringLiteral("hh:mm:ss AP")));
}

// Looks the typed room up and, if found, replaces the text with its RoomID, shows its station and
// keeps its rate in gNewRoomRate for the transfer. On failure the station and the rate keep their
// earlier values, so a save has to check again, as Save_Transfer does.
bool frmDischargeMenu::txtNewRoom_Validate()
{
    // Set to true only as the last step, so a missing search object, an unknown room and an error
    // within the lookup all count as not valid.
    bool valid = false;
    Guarded([&] {
        if (!gPatientSearch || !gPatientSearch->ValidateRoom(txtNewRoom->text()))
            return;
        const RoomInfo& room = gPatientSearch->Room();
        txtNewRoom->setText(room.RoomID);
        txtNewStation->setText(room.Station.Description);
        gNewRoomRate = room.RoomRate;
        valid = true;
    });
    return valid;
}

// Enter checks the room and moves on to the transfer time; true when the key
// was handled here.
bool frmDischargeMenu::txtNewRoom_KeyPress(QKeyEvent* key)
{
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    // Moving the focus sends the box a FocusOut, so an accepted room is looked up a second time by
    // eventFilter.
    if (txtNewRoom_Validate())
        dtpTimeTransfer->setFocus();
    // The key is used up even when the room is refused; the focus then simply stays in the box.
    return true;
}

bool frmDischargeMenu::eventFilter(QObject* watched, QEvent* event)
{
    // Events that reach the box while the form is not loaded are passed on without a lookup.
    if (watched == txtNewRoom.data() && isLoaded()) {
        if (event->type() == QEvent::KeyPress) {
            if (txtNewRoom_KeyPress(static_cast<QKeyEvent*>(event)))
                return true;
        } else if (event->type() == QEvent::FocusOut) {
            // A room that does not exist keeps the focus, except for the
            // Cancel buttons, which close the window anyway.
            QWidget* next = QApplication::focusWidget();
            // While FocusOut is delivered, Qt already reports the control that is gaining the
            // focus, so the Cancel button being clicked can be recognised here.
            const bool cancelling = next == cmdTransfer(1) || next == cmdOptions(1);
            // An empty box may be left freely; Save_Transfer refuses a blank room itself. The
            // focus is given back through a zero timer because the change of focus is still under
            // way here. With the box as the timer's context, the call is dropped if the box is
            // destroyed first.
            if (!cancelling && !txtNewRoom->text().trimmed().isEmpty() && !txtNewRoom_Validate())
                QTimer::singleShot(0, txtNewRoom, [box = txtNewRoom.data()] {
                    if (box)
                        box->setFocus();
                });
        }
    }
    return Form::eventFilter(watched, event);
}

void frmDischargeMenu::optResults_Click(int Index)
{
    // setChecked does not emit clicked, so the two click handlers can set each other's buttons
    // without calling each other.
    for (int i = 0; i < m_results.size(); ++i)
        m_results.at(i)->setChecked(i == Index);
    // "Died" goes with "Autopsied".
    optResults(3)->setChecked(optDisposition(3)->isChecked());
}

void frmDischargeMenu::optDisposition_Click(int Index)
{
    for (int i = 0; i < m_dispositions.size(); ++i)
        m_dispositions.at(i)->setChecked(i == Index);
    // "Autopsied" checks "Died" and clears the other results. Any other disposition clears "Died"
    // alone, so a result such as "Improved" stays chosen.
    if (Index == 3) {
        for (int i = 0; i < m_results.size(); ++i)
            m_results.at(i)->setChecked(i == 3);
    } else {
        optResults(3)->setChecked(false);
    }
}

void frmDischargeMenu::cmdOptions_Click(int Index)
{
    if (Index == 1) {
        Unload();
        return;
    }
    Save_Discharge();
}

void frmDischargeMenu::cmdTransfer_Click(int Index)
{
    if (Index == 1) {
        Unload();
        return;
    }
    Save_Transfer();
}

namespace {
const QString kWaitForProcessing =
    QStringLiteral("You are not allowed to discharge this patient. Wait for the Billing to print the Processing Sheet.");
} // namespace

// The discharge moment lies between the admission and the server's time,
// both taken, to the second.
bool frmDischargeMenu::Check_DischargeDate(const QDateTime& admissionDate) const
{
    const QDateTime when = dtpDCR(0)->dateTime();
    // The admission loses its fraction of a second: admitted at 08:15:30.400, the limit becomes
    // 08:15:30.000, and a discharge entered as 08:15:30 passes. With the fraction kept it would
    // count as before the admission.
    const QDateTime admitted(admissionDate.date(),
                             QTime(admissionDate.time().hour(), admissionDate.time().minute(), admissionDate.time().second()));
    return admissionDate.isValid() && when >= admitted && when <= gServerDate;
}

bool frmDischargeMenu::Has_Patient() const
{
    if (!m_patient.idNum.trimmed().isEmpty())
        return true;
    MsgBox(NoChartPatientMessage(), vbExclamation, kNotification);
    return false;
}

// Each check that fails tells the user why and returns with the window still open: a discharge
// notice exists, its status is "P", the date lies in range, and no request is pending. Only then
// come the codes, the signature and the last question.
void frmDischargeMenu::Save_Discharge()
{
    if (!Has_Patient())
        return;
    try {
        const DischargePatient patient = Read_DischargePatient(m_patient);
        const RecordSet order = db().call(QStringLiteral("STATION..Nurse_CheckDischargeNotice"), {patient.idNum});
        if (order.Eof()) {
            MsgBox(QStringLiteral("You are not allowed to discharge this patient. Please process/send first the Discharge Order to "
                                  "Billing Dept."),
                   vbExclamation, kNotification);
            return;
        }
        // Trimmed, so a status padded with blanks still compares equal.
        if (order.Fields(QStringLiteral("RecordStatus")).toString().trimmed() != QLatin1String("P")) {
            MsgBox(kWaitForProcessing, vbExclamation, kNotification);
            return;
        }
        if (!Check_DischargeDate(patient.admissionDate)) {
            MsgBox(QStringLiteral("Please enter a valid discharge date."), vbExclamation, kNotification);
            return;
        }
        if (!db().call(QStringLiteral("STATION..List_PendingRequest"), {patient.idNum}).Eof()) {
            MsgBox(QStringLiteral("Patient Has Pending Request(s)! Can't Discharge this Patient."), vbExclamation, kNotification);
            return;
        }
        // Turns the first checked button into its code, the index plus one: "Improved" at 1 gives
        // "2". With none checked the code keeps its value, which Form_Load starts as empty.
        for (int i = 0; i < m_results.size(); ++i)
            if (m_results.at(i)->isChecked()) {
                m_result = QString::number(i + 1);
                break;
            }
        for (int i = 0; i < m_dispositions.size(); ++i)
            if (m_dispositions.at(i)->isChecked()) {
                m_disposition = QString::number(i + 1);
                break;
            }
        // An empty answer from Validate means nobody signed. Yes to the question then asks for the
        // signature again, and any other answer ends the discharge with nothing written. The
        // required right is set anew on every round.
        for (;;) {
            form<frmTransaction_UserValidation>().RequireRight(UserRight::Discharge, RightsRefusal::DischargeAndTransfer);
            if (!form<frmTransaction_UserValidation>().Validate().isEmpty())
                break;
            if (MsgBox(QStringLiteral("Selected charge(s) will not be saved! ") + vbCrLf + QStringLiteral("Do you really want to discharge the patient?"),
                       vbInformation + vbYesNo, QStringLiteral("Confirmation"))
                != vbYes)
                return;
        }
        if (MsgBox(QStringLiteral("The Patient is about to be discharged. Do you want to proceed?"), vbCritical + vbYesNo,
                   QStringLiteral("WARNING"))
            != vbYes)
            return;
        // The moment is handed on as text in twelve-hour form, so 14:05:09 goes as "02:05:09 PM".
        QString date = dtpDCR(0)->dateTime().toString(QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
        QVariant doctor = patient.attendingDoctor;
        // The order was processed when the click began; it is read again,
        // and held, with the discharge, which a revoke in between refuses.
        bool done = false;
        {
            // All questions are answered before this point, and the refusal below rolls back
            // before its message. No lock is therefore held while a message box waits for the
            // user.
            Transaction t;
            if (dischargestatus::locked(patient.idNum) != QLatin1String("P")) {
                t.rollback();
                MsgBox(kWaitForProcessing, vbExclamation, kNotification);
                return;
            }
            done = gPatientSearch->Admission().DischargePatient(
                patient.idNum, date, m_result, m_disposition, gCurrentUser ? gCurrentUser->EmployeeCode() : QString(), patient.room, doctor);
            t.commit();
        }
        if (done)
            MsgBox(QStringLiteral("Patient Successfully Discharged ."), vbOKOnly, vbAppTitle);
        Unload();
    } catch (const std::exception& e) {
        // An error from any step above ends here. Unload is skipped, so the window stays open with
        // the entries as they were.
        MsgBox(QStringLiteral("Error While Discharging Patient  ") + QString::fromUtf8(e.what()), vbOKOnly, vbAppTitle);
    }
}

// Checks the room, asks, takes the signature, and only then opens the transaction. Nothing is
// written until the patient has been found, under lock, to be still in.
void frmDischargeMenu::Save_Transfer()
{
    if (!Has_Patient())
        return;
    const QString typed = txtNewRoom->text().trimmed();
    if (typed.isEmpty()) {
        MsgBox(QStringLiteral("Can't save a blank new room."), vbInformation, kNotification);
        return;
    }
    // A room that does not exist holds the focus in its box, as leaving
    // the box does; the box says enough.
    if (!txtNewRoom_Validate()) {
        txtNewRoom->setFocus();
        return;
    }
    // Read after the check, which has replaced the typed text by the RoomID; the question, the
    // save and the chart all use this form.
    const QString room = txtNewRoom->text();
    if (MsgBox(QStringLiteral("Are you sure you want to Transfer this patient ") + QStringLiteral(" to Room ") + room + QStringLiteral("?"),
               vbQuestion + vbYesNo, QStringLiteral("Confirmation"))
        != vbYes)
        return;
    form<frmTransaction_UserValidation>().RequireRight(UserRight::RoomTransfer, RightsRefusal::DischargeAndTransfer);
    const QString signer = form<frmTransaction_UserValidation>().Validate();
    if (signer.isEmpty())
        return;
    // Declared outside the guarded block so that the refusal can be shown after the transaction
    // has ended.
    QDateTime discharged;
    const bool moved = Guarded([&] {
        // Read again so that the transfer gets the date of the save. A window opened before
        // midnight and saved after it would otherwise carry the day before.
        Get_ServerDate();
        const DischargePatient patient = Read_DischargePatient(m_patient);
        Transaction t;
        // Another workstation may have discharged the patient since the
        // window opened.
        discharged = dischargedOn(patient.idNum, true);
        if (discharged.isValid()) {
            t.rollback();
            return;
        }
        // The moment of transfer is the server's date joined with the time in the box. The rate is
        // the one the room check above stored for this same room.
        db().call(QStringLiteral("PATIENT_DATA..sp_Adm_RoomTransfer"),
                  {patient.idNum, room, QDateTime(gServerDate.date(), dtpTimeTransfer->time()), signer, gNewRoomRate,
                   QStringLiteral("0")});
        t.commit();
    });
    // Tested before moved, because a discharged patient leaves the block by a plain return and not
    // by an error.
    if (discharged.isValid()) {
        refuseDischarged(discharged);
        Unload();
        return;
    }
    if (!moved)
        return;
    MsgBox(QStringLiteral("Patient Successfully Transfered to ") + room + QStringLiteral("."), vbInformation, kNotification);
    // Copied before Unload, so that the comparison with the chart does not depend on what the form
    // holds after closing.
    const QString idNum = m_patient.idNum.trimmed();
    Unload();
    // The chart shows the new room only while it still shows the patient moved.
    const ChartLink& chart = chartLink();
    if (chart.isLoaded() && chart.admissionNumber().trimmed() == idNum)
        chart.showNewRoom(room);
}

// Reads without a lock, since nothing is written here. The answer can be out of date by the time
// of the save, which is why Save_Transfer asks again inside its transaction.
bool Refuse_DischargedTransfer()
{
    if (!Require_OpenChart())
        return true;
    QDateTime discharged;
    const bool read = Guarded([&] {
        discharged = dischargedOn(Chart_AdmissionNumber(), false);
    });
    if (discharged.isValid())
        refuseDischarged(discharged);
    // A failed read also refuses: without it nobody knows whether the patient is still in.
    return !read || discharged.isValid();
}
