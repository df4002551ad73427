/*
 * Shows the chart patient's discharge order, lets it be sent or revoked under a validated
 * signature, and closes once the order's status calls for it. Form_Load takes the patient once and
 * Show_Order fills the window from the stored order, or proposes today's values where there is
 * none. The loaded status in m_status ties the rest together: it decides the buttons, it is
 * compared with the locked row before a send or a revoke writes anything, and the timer looks at
 * it. Date ranges have to be set before dates are put into the pickers, and the server date has to
 * be fetched before either.
 */
#include "discharge/frmHBPS.h"
#include "components/keypreview.h"

#include "shared/dischargeorderstatus.h"

#include "components/clsCurrentuser.h"
#include "discharge/modDischarge.h"
#include "platform/db/connection.h"
#include "platform/ui/guard.h"
#include "shared/frmTransaction_UserValidation.h"
#include "shared/modUserRights.h"
#include "shared/globals.h"
#include "shared/modCommon.h"

#include <QDateEdit>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kNotification = QStringLiteral("Notification");
// Twelve-hour stamp for the status bar; seven minutes past three in the afternoon reads like
// 01/05/2024 03:07:00 PM.
const QString kStamp = QStringLiteral("MM/dd/yyyy hh:mm:ss AP");

// Turns a NULL column into an empty string, so the boxes can be filled without testing each field.
QString text(const RecordSet& rs, const char* field)
{
    const QVariant v = rs.Fields(QString::fromLatin1(field));
    return v.isNull() ? QString() : v.toString();
}

} // namespace

// An index other than 0 or 1 gives nullptr, so a caller that passes a computed index has to test
// the result.
QRadioButton* frmHBPS::optWithOperation(int Index) const
{
    return Index == 0 ? m_optYes.data() : Index == 1 ? m_optNo.data()
                                                     : nullptr;
}

QPushButton* frmHBPS::Command1(int Index) const
{
    return Index == 0 ? m_cmd0.data() : Index == 1 ? m_cmd1.data()
        : Index == 2                               ? m_cmd2.data()
                                                   : nullptr;
}

// Counts from 1 while m_panels counts from 0: Panel(4) reads m_panels[3], the billing date. An
// index outside the list, or a label already destroyed, gives an empty string.
QString frmHBPS::Panel(int Index) const
{
    return Index >= 1 && Index <= m_panels.size() && m_panels.at(Index - 1) ? m_panels.at(Index - 1)->text() : QString();
}

QWidget* frmHBPS::createWindow()
{
    return new QDialog;
}

// No apostrophe reaches any box of the window.
bool frmHBPS::Form_KeyPress(const QKeyEvent* key)
{
    return Is_SwallowedKey(key);
}

// Builds the controls first and connects them at the end, because the connections and the key
// filter take the finished widgets. The values set here are the state of a window without an
// order; Show_Order and Set_Buttons change them afterwards.
void frmHBPS::buildControls(QWidget* w)
{
    w->setWindowTitle(QStringLiteral("Discharge Order"));
    auto* layout = new QVBoxLayout(w);

    auto* info = new QGroupBox(QStringLiteral("Discharge Information"), w);
    auto* infoGrid = new QGridLayout(info);
    dtpOrder = addControl<QDateEdit>(info, "dtpOrder");
    dtpOrderTime = addControl<QTimeEdit>(info, "dtpOrderTime");
    dtpBill = addControl<QDateEdit>(info, "dtpBill");
    for (QDateEdit* d : {dtpOrder.data(), dtpBill.data()}) {
        d->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
        d->setCalendarPopup(true);
    }
    dtpOrderTime->setDisplayFormat(QStringLiteral("hh:mm:ss AP"));
    infoGrid->addWidget(new QLabel(QStringLiteral("Ordered Date"), info), 0, 0);
    infoGrid->addWidget(dtpOrder, 0, 1);
    infoGrid->addWidget(new QLabel(QStringLiteral("Ordered Time "), info), 0, 2);
    infoGrid->addWidget(dtpOrderTime, 0, 3);
    infoGrid->addWidget(new QLabel(QStringLiteral("Bill Up To"), info), 1, 0);
    infoGrid->addWidget(dtpBill, 1, 1);
    infoGrid->addWidget(new QLabel(QStringLiteral("With Operation ?"), info), 1, 2);
    auto* options = new QHBoxLayout;
    m_optYes = addControl<QRadioButton>(info, "optWithOperation_0");
    m_optYes->setText(QStringLiteral("Yes"));
    m_optNo = addControl<QRadioButton>(info, "optWithOperation_1");
    m_optNo->setText(QStringLiteral("No"));
    // Setting the option in code emits no clicked signal, so optWithOperation_Click does not run.
    // Wherever the option is set this way, the operation fields have to be enabled or disabled by
    // hand to match.
    m_optNo->setChecked(true);
    options->addWidget(m_optYes);
    options->addWidget(m_optNo);
    options->addStretch(1);
    infoGrid->addLayout(options, 1, 3);
    layout->addWidget(info);

    auto* operation = new QGroupBox(QStringLiteral("Operation Information"), w);
    auto* opGrid = new QGridLayout(operation);
    dtpOperation = addControl<QDateEdit>(operation, "dtpOperation");
    dtpOperation->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    dtpOperation->setCalendarPopup(true);
    dtpOperTime = addControl<QTimeEdit>(operation, "dtpOperTime");
    dtpOperTime->setDisplayFormat(QStringLiteral("hh:mm:ss AP"));
    txtOperation = addControl<QPlainTextEdit>(operation, "txtOperation");
    txtOperation->setEnabled(false);
    opGrid->addWidget(new QLabel(QStringLiteral("Operation Date"), operation), 0, 0);
    opGrid->addWidget(dtpOperation, 0, 1);
    opGrid->addWidget(new QLabel(QStringLiteral("Operation Time"), operation), 0, 2);
    opGrid->addWidget(dtpOperTime, 0, 3);
    opGrid->addWidget(new QLabel(QStringLiteral("Operation Procedure "), operation), 1, 0);
    opGrid->addWidget(txtOperation, 1, 1, 1, 3);
    layout->addWidget(operation);

    // Adds one titled text box to the window, with an optional header row above the editor. The
    // stretch of 1 makes the three boxes built this way share the spare height equally. The editor
    // is returned so that it can be kept in its member.
    auto box = [&](const QString& title, const char* name, QWidget* header = nullptr) {
        auto* frame = new QGroupBox(title, w);
        auto* v = new QVBoxLayout(frame);
        if (header)
            v->addWidget(header);
        auto* edit = addControl<QPlainTextEdit>(frame, name);
        // Tab moves on to the next control instead of putting a tab character into the text.
        edit->setTabChangesFocus(true);
        v->addWidget(edit);
        layout->addWidget(frame, 1);
        return edit;
    };
    txtMedDiagnosis = box(QStringLiteral("Medical Diagnosis"), "txtMedDiagnosis");
    auto* feeHeader = new QWidget(w);
    auto* feeRow = new QHBoxLayout(feeHeader);
    feeRow->setContentsMargins(0, 0, 0, 0);
    feeRow->addWidget(new QLabel(QStringLiteral("Doctor Name"), feeHeader));
    feeRow->addStretch(1);
    feeRow->addWidget(new QLabel(QStringLiteral("Amount"), feeHeader));
    txtMedicalFees = box(QStringLiteral("Medical Fees"), "txtMedicalFees", feeHeader);
    txtRemarks = box(QStringLiteral("Remarks"), "txtRemarks");

    auto* buttons = new QHBoxLayout;
    m_cmd0 = addControl<QPushButton>(w, "Command1_0");
    m_cmd0->setText(QStringLiteral("Save As Preliminary Data"));
    // The preliminary save stays off the screen; only the final send is offered.
    m_cmd0->setVisible(false);
    // Set_Buttons may enable this button later; it stays invisible all the same, since nothing
    // shows it again.
    m_cmd0->setEnabled(false);
    m_cmd1 = addControl<QPushButton>(w, "Command1_1");
    // The doubled ampersand shows as a single one; a lone ampersand would mark a shortcut letter.
    m_cmd1->setText(QStringLiteral("Save && Send Final Discharge Notice to Billing"));
    cmdRevoke = addControl<QPushButton>(w, "cmdRevoke");
    cmdRevoke->setText(QStringLiteral("Revoke Discharge Order"));
    // Nothing can be revoked until Load_DischargeOrder has found an order and Set_Buttons has
    // allowed it.
    cmdRevoke->setEnabled(false);
    m_cmd2 = addControl<QPushButton>(w, "Command1_2");
    m_cmd2->setText(QStringLiteral("Close"));
    buttons->addWidget(m_cmd0);
    buttons->addWidget(m_cmd1);
    buttons->addWidget(cmdRevoke);
    buttons->addStretch(1);
    buttons->addWidget(m_cmd2);
    // In a dialog push buttons are auto-default, so Enter in a date picker could press one of them
    // and send or close by accident.
    for (QPushButton* b : {m_cmd0.data(), m_cmd1.data(), cmdRevoke.data(), m_cmd2.data()})
        b->setAutoDefault(false);
    layout->addLayout(buttons);

    StatusBar1 = addControl<QStatusBar>(w, "StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    // The list has to start empty because the code addresses the panels by position: 1 is the
    // user, 3 the billing date and 5 the notice date.
    m_panels.clear();
    const QStringList panels{QStringLiteral("USERID"), QString(), QStringLiteral("BILLING DATE"), QString(),
                             QStringLiteral("NOTICE DATE"), QString()};
    for (int i = 0; i < panels.size(); ++i) {
        auto* panel = new QLabel(panels.at(i), StatusBar1);
        panel->setObjectName(QStringLiteral("StatusBar1_Panel%1").arg(i + 1));
        // The captions at 0, 2 and 4 keep their own width; the values at 1, 3 and 5 get the
        // stretch and take up the rest of the bar.
        StatusBar1->addWidget(panel, i % 2 ? 1 : 0);
        m_panels << panel;
    }
    layout->addWidget(StatusBar1);

    // Created stopped; Show_Order starts it once the order has been read.
    Timer1 = new QTimer(w);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);

    connect(m_cmd0, &QPushButton::clicked, this, [this] { Command1_Click(0); });
    connect(m_cmd1, &QPushButton::clicked, this, [this] { Command1_Click(1); });
    connect(m_cmd2, &QPushButton::clicked, this, [this] { Command1_Click(2); });
    connect(cmdRevoke, &QPushButton::clicked, this, [this] { cmdRevoke_Click(); });
    // The clicked signal answers the user's click but not setChecked, so loading an order does not
    // run these handlers.
    connect(m_optYes, &QRadioButton::clicked, this, [this] { optWithOperation_Click(0); });
    connect(m_optNo, &QRadioButton::clicked, this, [this] { optWithOperation_Click(1); });
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    connect(dtpOrder, &QDateEdit::editingFinished, this, &frmHBPS::dtpOrder_Validate);
    connect(dtpBill, &QDateEdit::editingFinished, this, &frmHBPS::dtpBill_Validate);
    connect(dtpOperation, &QDateEdit::editingFinished, this, &frmHBPS::dtpOperation_Validate);
    Install_DischargeKeyFilter(w, [this](const QKeyEvent* key) { return Form_KeyPress(key); }, {txtOperation, txtMedDiagnosis, txtMedicalFees, txtRemarks});
}

void frmHBPS::Form_Load()
{
    // The old patient is dropped first. If no chart is open or reading it fails, the admission
    // number stays empty, which is what Send_Order refuses, and no order is shown.
    m_patient = {};
    if (Require_OpenChart() && Guarded([this] { m_patient = Chart_DischargePatient(); }))
        Show_Order();
}

// Fills the window from the stored order of m_patient, or with proposals when there is none. It
// runs at opening and again after a preliminary save, so it first resets what a previous run may
// have left behind.
void frmHBPS::Show_Order()
{
    Guarded([this] {
        // Load_DischargeOrder sets the status as its last step, so a load that fails midway leaves
        // it empty instead of showing an outdated one.
        m_status.clear();
        m_panels[3]->clear();
        m_panels[5]->clear();
        dtpOperation->setEnabled(false);
        dtpOperTime->setEnabled(false);
        // The fallback admission date, the date ranges and the proposed values below are taken
        // from gServerDate, so it has to be refreshed before them.
        Get_ServerDate();
        const DischargePatient& patient = m_patient;
        // Without a known admission date the earliest day allowed is today, which narrows the
        // order and operation pickers to that one day.
        m_admissionDate = patient.admissionDate.isValid() ? patient.admissionDate.date() : gServerDate.date();
        if (Load_DischargeOrder()) {
            m_panels[3]->setText(patient.billingDate.isValid() ? patient.billingDate.toString(kStamp) : QString());
        } else {
            m_optNo->setChecked(true);
            dtpOperation->setEnabled(false);
            dtpOperTime->setEnabled(false);
            txtOperation->setEnabled(false);
            // The ranges come before the dates: a picker pulls a date outside its current range
            // back to the nearest limit, so today's date could be altered if the old range still
            // applied.
            Bound_Dates();
            const QDate today = gServerDate.date();
            dtpOrder->setDate(today);
            dtpBill->setDate(today);
            dtpOperation->setDate(today);
            dtpOrderTime->setTime(gServerDate.time());
            dtpOperTime->setTime(gServerDate.time());
            // An in-patient's stay proposes its diagnosis and operations.
            txtMedDiagnosis->setPlainText(patient.visit ? QString() : patient.finalDiagnosis);
            txtOperation->setPlainText(patient.visit ? QString() : patient.procedures);
        }
        m_panels[1]->setText(gCurrentUser ? gCurrentUser->EmployeeCode() : QString());
        // Started last, so an opening load that throws leaves the timer stopped.
        Timer1->start();
    });
}

// The pickers reach back to the admission day; the order and the operation
// lie no later than today, the bill may run ahead as far as billing plans it
// (the case-rate order sets no limit either).
void frmHBPS::Bound_Dates()
{
    // With an admission on 03/10 and a server date of 03/12, the order and operation pickers
    // accept 03/10 to 03/12, while the bill picker accepts 03/10 and later.
    dtpOrder_Validate();
    dtpOperation_Validate();
    dtpBill_Validate();
}

// Leaving a picker bounds it again: today may have moved on since the load.
void frmHBPS::dtpOrder_Validate() { dtpOrder->setDateRange(m_admissionDate, gServerDate.date()); }
void frmHBPS::dtpOperation_Validate() { dtpOperation->setDateRange(m_admissionDate, gServerDate.date()); }

void frmHBPS::dtpBill_Validate()
{
    // Just the lower limit is set; clearing the maximum removes a limit that would stop a bill
    // date in the future.
    dtpBill->setMinimumDate(m_admissionDate);
    dtpBill->clearMaximumDate();
}

// Reads the patient's order into the controls and returns false, with the controls untouched, when
// there is none. In that case Set_Buttons is not called, so at opening the buttons keep the state
// they were built with: send enabled, revoke disabled.
bool frmHBPS::Load_DischargeOrder()
{
    const QString idNum = m_patient.idNum.trimmed();
    const RecordSet rs = db().call(QStringLiteral("STATION..Nurse_CheckDcrNotice"), {idNum});
    if (rs.Eof())
        return false;
    const QString status = text(rs, "RecordStatus").trimmed();
    Set_Buttons(status);
    // Widens or narrows the pickers for this admission before stored dates go in, as a stored date
    // outside the range would be changed on the way.
    Bound_Dates();
    const QDateTime bill = rs.Fields(QStringLiteral("BillUpTo")).toDateTime();
    if (bill.isValid())
        dtpBill->setDate(bill.date());
    // The presence of an operation date decides the option: a NULL date means "No" and locks the
    // operation fields, a valid one means "Yes" and opens them.
    const QDateTime operation = rs.Fields(QStringLiteral("OperationDate")).toDateTime();
    if (!operation.isValid()) {
        m_optNo->setChecked(true);
        dtpOperation->setEnabled(false);
        dtpOperTime->setEnabled(false);
        txtOperation->setEnabled(false);
    } else {
        dtpOperation->setEnabled(true);
        dtpOperTime->setEnabled(true);
        txtOperation->setEnabled(true);
        m_optYes->setChecked(true);
        dtpOperation->setDate(operation.date());
        dtpOperTime->setTime(operation.time());
        txtOperation->setPlainText(text(rs, "Procedures"));
    }
    const QDateTime ordered = rs.Fields(QStringLiteral("OrderedDate")).toDateTime();
    // A missing order moment leaves the pickers at the value they already hold.
    if (ordered.isValid()) {
        dtpOrder->setDate(ordered.date());
        dtpOrderTime->setTime(ordered.time());
    }
    txtMedicalFees->setPlainText(text(rs, "MedicalFees"));
    txtRemarks->setPlainText(text(rs, "Remarks"));
    txtMedDiagnosis->setPlainText(text(rs, "FinalDiagnosis"));
    const QDateTime notice = rs.Fields(QStringLiteral("Noticedate")).toDateTime();
    // The notice date is shown for the statuses P and F alone; for other statuses the panel stays
    // blank even if a date is stored.
    m_panels[5]->setText((status == QLatin1String("P") || status == QLatin1String("F")) && notice.isValid()
                             ? notice.toString(kStamp)
                             : QString());
    // Kept last: from here on this is the status that Send_Order and cmdRevoke_Click compare with
    // the locked row.
    m_status = status;
    return true;
}

// P switches everything off, F leaves send and revoke, R leaves just the preliminary save, and any
// other status, such as S or an empty one, allows all three. As the preliminary save is hidden, an
// order with status R offers the user nothing but Close.
void frmHBPS::Set_Buttons(const QString& status)
{
    bool save = true, send = true, revoke = true;
    if (status == QLatin1String("P"))
        save = send = revoke = false;
    else if (status == QLatin1String("F"))
        save = false;
    else if (status == QLatin1String("R"))
        send = revoke = false;
    m_cmd0->setEnabled(save);
    m_cmd1->setEnabled(send);
    cmdRevoke->setEnabled(revoke);
}

// Opens or locks the operation fields. The typed procedure is not cleared on "No"; Send_Order
// leaves it out instead, so switching back to "Yes" brings the text back.
void frmHBPS::optWithOperation_Click(int Index)
{
    Bound_Dates();
    const bool yes = Index == 0;
    dtpOperation->setEnabled(yes);
    dtpOperTime->setEnabled(yes);
    txtOperation->setEnabled(yes);
}

void frmHBPS::Command1_Click(int Index)
{
    if (Index == 2) {
        Unload();
        return;
    }
    // Index 1 sends the order as final, F; what remains, index 0, stores it as S.
    Send_Order(Index == 1 ? QStringLiteral("F") : QStringLiteral("S"));
}

// Checks the patient, gathers the shown values, asks for a signature, then compares and writes
// inside one transaction. A final order closes the window; a preliminary one is read again. Errors
// are shown and leave the window open with the user's entries.
void frmHBPS::Send_Order(const QString& status)
{
    if (m_patient.idNum.trimmed().isEmpty()) {
        MsgBox(NoChartPatientMessage(), vbExclamation, kNotification);
        return;
    }
    try {
        Get_ServerDate();
        // The values are taken before the signature window opens, so what is signed is what the
        // pickers showed at the click. The bill limit is a plain day, stored as midnight.
        const QDateTime ordered(dtpOrder->date(), dtpOrderTime->time());
        const QDateTime operation(dtpOperation->date(), dtpOperTime->time());
        const QDateTime billUpTo(dtpBill->date(), QTime(0, 0));
        // The right has to be demanded before Validate, which then does the asking.
        form<frmTransaction_UserValidation>().RequireRight(UserRight::DietAndClearance, RightsRefusal::SendClearance);
        const QString signer = form<frmTransaction_UserValidation>().Validate();
        // No signer means no signature was given; nothing has been written yet, so the send just
        // ends.
        if (signer.isEmpty())
            return;
        const DischargePatient& patient = m_patient;
        // The signature may have taken a while, and gServerDate goes into the call as the moment
        // of sending, so it is fetched again.
        Get_ServerDate();
        Transaction t;
        // Only the order the window shows is sent: one another workstation
        // sent or revoked, or Billing processed, meanwhile stays as it is.
        if (const auto refused = dischargestatus::changed(m_status, dischargestatus::locked(patient.idNum))) {
            // Rolled back before the message, so the row is not kept locked while the user reads
            // it.
            t.rollback();
            MsgBox(*refused, vbExclamation, kNotification);
            return;
        }
        // The arguments are matched by position and have to keep this order. The procedure text is
        // sent only with "Yes".
        db().call(QStringLiteral("STATION..Nurse_SendDcrNotice"),
                  {patient.idNum, signer, gServerDate, ordered, billUpTo, operation,
                   txtMedDiagnosis->toPlainText(), m_optYes->isChecked() ? txtOperation->toPlainText() : QString(),
                   txtMedicalFees->toPlainText(), txtRemarks->toPlainText(), status, patient.name.trimmed(),
                   patient.patientType()});
        t.commit();
    } catch (const std::exception& e) {
        Show_Error(e);
        return;
    }
    // After a preliminary save the order is read again so that m_status holds the new status; with
    // the old one, the next send would be refused as changed by someone else.
    if (status == QLatin1String("F"))
        Unload();
    else
        Show_Order();
}

// Asks for confirmation, then for a signature until one is given or the user gives up, and revokes
// the order only if it is still in the status the window loaded.
void frmHBPS::cmdRevoke_Click()
{
    Guarded([this] {
        if (MsgBox(QStringLiteral("Are you sure you want to revoke the discharge order?"), vbQuestion + vbYesNo,
                   QStringLiteral("Confirmation"))
            == vbNo)
            return;
        QString signer;
        for (;;) {
            auto& validation = form<frmTransaction_UserValidation>();
            // Set on each round before Validate, together with the required right. The same
            // validation form supplies the reason that goes into the revoke call below.
            validation.PostOrCancel = 1;
            // Taking an order back from Billing is guarded like sending it.
            validation.RequireRight(UserRight::DietAndClearance, RightsRefusal::SendClearance);
            signer = validation.Validate();
            if (!signer.isEmpty())
                break;
            // Anything but Yes ends the revoke; Yes goes round the loop for another signature.
            if (MsgBox(QStringLiteral("You have entered invalid user information! ") + vbCrLf + QStringLiteral("Are you sure you want to revoke  Discharge Order?"),
                       vbInformation + vbYesNo, QStringLiteral("Confirmation"))
                != vbYes)
                return;
        }
        // The revoke re-reads the order in its own transaction: one that
        // changed since the window read it is left as it is.
        const QString idNum = m_patient.idNum.trimmed();
        std::optional<QString> refused;
        {
            // The inner block ends the transaction before either message is shown, so no lock
            // waits for the user. The refusal text is kept outside it for that purpose.
            Transaction t;
            refused = dischargestatus::changed(m_status, dischargestatus::locked(idNum));
            if (refused) {
                t.rollback();
            } else {
                db().call(QStringLiteral("BILLING..sp_Billing_RevokeHBPS"), {idNum, signer, form<frmTransaction_UserValidation>().reason()});
                t.commit();
            }
        }
        if (refused) {
            MsgBox(*refused, vbExclamation, kNotification);
            return;
        }
        MsgBox(QStringLiteral("Discharge order successfully revoked."), vbExclamation, kNotification);
        Unload();
    });
}

// Looks at the status as it was loaded and does not query the server. An order loaded as Y is
// therefore announced about one second after opening, and the window closes.
void frmHBPS::Timer1_Timer()
{
    if (m_status != QLatin1String("Y"))
        return;
    // Stopped before the message: a message box keeps processing events, so further ticks would
    // open more boxes on top of it.
    Timer1->stop();
    MsgBox(QStringLiteral("The patient`s Processing Sheet has been forwarded to Billing department."), vbInformation, kNotification);
    Unload();
}
