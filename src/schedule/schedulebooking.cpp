/*
 * Draws the panel that books an operation for one patient and turns its entries into a stored
 * schedule. Show_BookingPanel clears the old entries and proposes a date and times from the server
 * clock; the pickers then fill hidden code boxes and the name labels beside them. Changes of date
 * or time go through one chain that keeps the earliest end and refreshes the length, and
 * m_settingTimes mutes it while the code sets the values itself. save() checks the entries, has
 * the user sign, writes through Book_Room, then hides the panel and emits booked().
 */
#include "schedule/schedulebooking.h"

#include "components/clsPatientSearch.h"
#include "platform/db/connection.h"
#include "platform/ui/form.h"
#include "platform/ui/msgbox.h"
#include "schedule/modScheduleCommon.h"
#include "shared/clientprofile.h"
#include "shared/clsSettings.h"
#include "shared/frmStaff.h"
#include "shared/globals.h"
#include "shared/modCommon.h"
#include "shared/modRoomSchedule.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

const QString kNotification = QStringLiteral("Notification");

QLabel* heading(const QString& text, QWidget* parent, int index)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QStringLiteral("lblSchedule_%1").arg(index));
    return l;
}

} // namespace

ScheduleBookingPanel::ScheduleBookingPanel(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("pictSched"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    auto* outer = new QHBoxLayout(this);
    auto* grid = new QGridLayout;
    outer->addLayout(grid, 1);
    for (int i = 0; i < 10; ++i) {
        lblRequest[i] = new QLabel(this);
        lblRequest[i]->setObjectName(QStringLiteral("lblRequest_%1").arg(i));
        lblRequest[i]->setFrameShape(QFrame::StyledPanel);
        lblRequest[i]->setMinimumWidth(200);
    }
    int row = 0;
    auto* title = heading(QStringLiteral("Schedule Details"), this, 16);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    grid->addWidget(title, row++, 0, 1, 3);
    grid->addWidget(heading(QStringLiteral("Patient Name"), this, 0), row, 0);
    grid->addWidget(lblRequest[8], row++, 1, 1, 2);
    grid->addWidget(heading(QStringLiteral("Room"), this, 17), row, 0);
    cboRequestRoom = new PickOnlyCombo(this);
    cboRequestRoom->setObjectName(QStringLiteral("cboRequestRoom"));
    grid->addWidget(cboRequestRoom, row++, 1);
    grid->addWidget(heading(QStringLiteral("Schedule Date"), this, 18), row, 0);
    dtpScheduleDate = new QDateEdit(this);
    dtpScheduleDate->setObjectName(QStringLiteral("dtpScheduleDate"));
    dtpScheduleDate->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    dtpScheduleDate->setCalendarPopup(true);
    grid->addWidget(dtpScheduleDate, row++, 1);
    grid->addWidget(heading(QStringLiteral("Starting Time"), this, 19), row, 0);
    dtpTime0 = new QTimeEdit(this);
    dtpTime0->setObjectName(QStringLiteral("dtpTime_0"));
    dtpTime0->setDisplayFormat(QStringLiteral("hh:mm AP"));
    grid->addWidget(dtpTime0, row++, 1);
    grid->addWidget(heading(QStringLiteral("Ending Time"), this, 20), row, 0);
    dtpTime1 = new QTimeEdit(this);
    dtpTime1->setObjectName(QStringLiteral("dtpTime_1"));
    dtpTime1->setDisplayFormat(QStringLiteral("hh:mm AP"));
    grid->addWidget(dtpTime1, row++, 1);
    grid->addWidget(heading(QStringLiteral("Length / Duration"), this, 21), row, 0);
    grid->addWidget(lblRequest[1], row, 1);
    auto* minutes = new QLabel(QStringLiteral("(min)"), this);
    minutes->setObjectName(QStringLiteral("Label2"));
    grid->addWidget(minutes, row++, 2);

    // The table holds the addresses of member pointers, so the loop below can create a button or
    // code box and store it straight in its member, for example &cmdSurgeon and &txtSurgeonID.
    struct Picker {
        const char* caption;
        int headingIndex;
        int labelIndex;
        QLineEdit** code;
        const char* codeName;
        QPushButton** button;
        const char* buttonName;
    };
    // Label indexes 3 to 7 must keep this order of surgeon, anesthesiologist and co-surgeons,
    // because pickDoctor finds its name label by adding 3 to its own index.
    const Picker pickers[] = {
        {"OR Procedure", 22, 2, &txtProcedureCode, "txtProcedureCode", &cmdProcedure, "cmdProcedure"},
        {"Surgeon", 23, 3, &txtSurgeonID, "txtSurgeonID", &cmdSurgeon, "cmdSurgeon"},
        {"Anesthesiologist", 24, 4, &txtAnesthesiologistID, "txtAnesthesiologistID", &cmdAnesthesiologist,
         "cmdAnesthesiologist"},
        {"Co-Surgeon", 36, 5, &txtSurgeonID1, "txtSurgeonID1", &cmdCoSurgeon1, "cmdCoSurgeon1"},
        {"Co-Surgeon", 37, 6, &txtSurgeonID2, "txtSurgeonID2", &cmdCoSurgeon2, "cmdCoSurgeon2"},
        {"Co-Surgeon", 38, 7, &txtSurgeonID3, "txtSurgeonID3", &cmdCoSurgeon3, "cmdCoSurgeon3"},
    };
    for (const Picker& p : pickers) {
        grid->addWidget(heading(QString::fromLatin1(p.caption), this, p.headingIndex), row, 0);
        grid->addWidget(lblRequest[p.labelIndex], row, 1);
        *p.button = new QPushButton(QStringLiteral("..."), this);
        (*p.button)->setObjectName(QString::fromLatin1(p.buttonName));
        (*p.button)->setToolTip(QStringLiteral("Choose the ") + QString::fromLatin1(p.caption).toLower());
        // The code of what was picked is kept out of sight: only the
        // picker and the name beside it show what is booked, so nobody
        // types a code the booking would not take.
        *p.code = new QLineEdit(this);
        (*p.code)->setObjectName(QString::fromLatin1(p.codeName));
        (*p.code)->setReadOnly(true);
        (*p.code)->setFocusPolicy(Qt::NoFocus);
        (*p.code)->hide();
        grid->addWidget(*p.button, row++, 2, Qt::AlignLeft);
    }
    QLabel* scrub = heading(QStringLiteral("S. Nurse"), this, 40);
    grid->addWidget(scrub, row, 0);
    grid->addWidget(lblRequest[0], row, 1);
    Command2 = new QPushButton(QStringLiteral("..."), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    grid->addWidget(Command2, row++, 2, Qt::AlignLeft);
    QLabel* circulating = heading(QStringLiteral("C. Nurse"), this, 41);
    grid->addWidget(circulating, row, 0);
    grid->addWidget(lblRequest[9], row, 1);
    Command3 = new QPushButton(QStringLiteral("..."), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    grid->addWidget(Command3, row++, 2, Qt::AlignLeft);
    // Both nurse rows are kept in one list so that Show_NurseFields can switch them together. It
    // copies pointers and so has to be filled after the controls exist.
    m_nurseFields = {scrub, lblRequest[0], Command2, circulating, lblRequest[9], Command3};

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cmdRequestOption0 = new QPushButton(QStringLiteral("Save"), this);
    cmdRequestOption0->setObjectName(QStringLiteral("cmdRequestOption_0"));
    cmdRequestOption1 = new QPushButton(QStringLiteral("Cancel"), this);
    cmdRequestOption1->setObjectName(QStringLiteral("cmdRequestOption_1"));
    buttons->addWidget(cmdRequestOption0);
    buttons->addWidget(cmdRequestOption1);
    grid->addLayout(buttons, row++, 0, 1, 3);

    // Clearances and remarks: no booking stores them, so they are shown
    // without taking entries that would be lost.
    auto* extras = new QVBoxLayout;
    outer->addLayout(extras);
    const char* frames[][4] = {{"Frame4", "CP/P Clearance", "CP/P ( + )", "CP/P ( - )"},
                               {"Frame2", "CON Clearance", "CON ( + )", "CON ( - )"},
                               {"Frame1", "B.O Clearance", "BO ( + )", "BO ( - )"},
                               {"Frame3", "Blood Clearance", "BLOOD ( + )", "BLOOD ( - )"}};
    for (const auto& f : frames) {
        auto* box = new QGroupBox(QString::fromLatin1(f[1]), this);
        box->setObjectName(QString::fromLatin1(f[0]));
        auto* l = new QHBoxLayout(box);
        l->addWidget(new QRadioButton(QString::fromLatin1(f[2]), box));
        l->addWidget(new QRadioButton(QString::fromLatin1(f[3]), box));
        box->setEnabled(false);
        extras->addWidget(box);
    }
    auto* remarks = new QGroupBox(QStringLiteral("Remarks"), this);
    remarks->setObjectName(QStringLiteral("Frame5"));
    auto* remarksLayout = new QVBoxLayout(remarks);
    auto* text = new QPlainTextEdit(remarks);
    text->setObjectName(QStringLiteral("Text1"));
    remarksLayout->addWidget(text);
    remarks->setEnabled(false);
    extras->addWidget(remarks);
    extras->addStretch(1);
    // The wide panel with these frames is one client's layout.
    for (QGroupBox* box : findChildren<QGroupBox*>())
        box->setVisible(isClient("KXV"));

    for (QWidget* box : std::initializer_list<QWidget*>{cboRequestRoom, dtpScheduleDate, dtpTime0, dtpTime1})
        box->installEventFilter(this);

    connect(dtpScheduleDate, &QDateEdit::dateChanged, this, &ScheduleBookingPanel::dtpScheduleDate_Change);
    connect(dtpTime0, &QTimeEdit::timeChanged, this, [this] { dtpTime_Change(0); });
    connect(dtpTime1, &QTimeEdit::timeChanged, this, [this] { dtpTime_Change(1); });
    connect(cmdProcedure, &QPushButton::clicked, this, &ScheduleBookingPanel::cmdProcedure_Click);
    connect(cmdSurgeon, &QPushButton::clicked, this, &ScheduleBookingPanel::cmdSurgeon_Click);
    connect(cmdAnesthesiologist, &QPushButton::clicked, this, &ScheduleBookingPanel::cmdAnesthesiologist_Click);
    connect(cmdCoSurgeon1, &QPushButton::clicked, this, &ScheduleBookingPanel::cmdCoSurgeon1_Click);
    connect(cmdCoSurgeon2, &QPushButton::clicked, this, &ScheduleBookingPanel::cmdCoSurgeon2_Click);
    connect(cmdCoSurgeon3, &QPushButton::clicked, this, &ScheduleBookingPanel::cmdCoSurgeon3_Click);
    connect(Command2, &QPushButton::clicked, this, &ScheduleBookingPanel::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &ScheduleBookingPanel::Command3_Click);
    connect(cmdRequestOption0, &QPushButton::clicked, this, [this] { cmdRequestOption_Click(0); });
    connect(cmdRequestOption1, &QPushButton::clicked, this, [this] { cmdRequestOption_Click(1); });
    hide();
}

void ScheduleBookingPanel::cmdSurgeon_Click()
{
    pickDoctor(0);
}

void ScheduleBookingPanel::cmdAnesthesiologist_Click()
{
    pickDoctor(1);
}

void ScheduleBookingPanel::cmdCoSurgeon1_Click()
{
    pickDoctor(2);
}

void ScheduleBookingPanel::cmdCoSurgeon2_Click()
{
    pickDoctor(3);
}

void ScheduleBookingPanel::cmdCoSurgeon3_Click()
{
    pickDoctor(4);
}

void ScheduleBookingPanel::Command2_Click()
{
    pickNurse(0);
}

void ScheduleBookingPanel::Command3_Click()
{
    pickNurse(1);
}

// Enter is taken from the room, date and time boxes and used to move the focus; other keys and
// events go on unchanged. The result is true for Enter even when no further control can take the
// focus, so the key still stops here.
bool ScheduleBookingPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QFrame::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return QFrame::eventFilter(watched, event);
    // The schedule window is a dialog: an Enter let through presses its
    // default button and throws the entries away.
    if (auto* box = qobject_cast<QWidget*>(watched)) {
        // The next control that Tab reaches, past the box's own parts.
        for (QWidget* w = box->nextInFocusChain(); w && w != box; w = w->nextInFocusChain())
            if (!box->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled()) {
                w->setFocus(Qt::TabFocusReason);
                break;
            }
    }
    return true;
}

// The date and times do not count, since the panel proposes them itself. The nurse labels are
// tested besides the codes because a picked name may come with an empty code.
bool ScheduleBookingPanel::HasEntries() const
{
    if (cboRequestRoom->currentIndex() >= 0 || !m_scrubNurseCode.isEmpty() || !m_circulatingNurseCode.isEmpty())
        return true;
    for (QLineEdit* e : {txtProcedureCode, txtSurgeonID, txtAnesthesiologistID, txtSurgeonID1, txtSurgeonID2, txtSurgeonID3})
        if (!e->text().trimmed().isEmpty())
            return true;
    return !lblRequest[0]->text().isEmpty() || !lblRequest[9]->text().isEmpty();
}

// Hiding the rows does not empty them; Clear_BookingPanel does that.
void ScheduleBookingPanel::Show_NurseFields(bool visible)
{
    for (QWidget* w : m_nurseFields)
        w->setVisible(visible);
}

// Resets what HasEntries looks at, plus the other labels and the patient's gender and age. The
// patient label, m_idNum, m_hospNum, the date and the times are left alone.
void ScheduleBookingPanel::Clear_BookingPanel()
{
    // Nothing of the previous booking stays for the next patient.
    cboRequestRoom->setCurrentIndex(-1);
    for (QLabel* l : lblRequest)
        if (l != lblRequest[8])
            l->clear();
    for (QLineEdit* e : {txtProcedureCode, txtSurgeonID, txtAnesthesiologistID, txtSurgeonID1, txtSurgeonID2, txtSurgeonID3})
        e->clear();
    m_scrubNurseCode.clear();
    m_circulatingNurseCode.clear();
    m_gender.clear();
    m_age.clear();
}

// Stores the patient, clears the old entries and proposes a date before the panel is shown. With a
// blank idNum it returns after the clearing, so show() is not reached. Where late bookings are
// allowed, the times keep their last values.
void ScheduleBookingPanel::Show_BookingPanel(const QString& idNum, const QString& hospNum, const QString& patientName)
{
    m_idNum = idNum;
    m_hospNum = hospNum;
    Clear_BookingPanel();
    lblRequest[8]->setText(patientName);
    if (idNum.trimmed().isEmpty())
        return;
    Show_NurseFields(gSettings->ShowSCNurseinSchedule());
    Get_ServerDate();
    {
        // setDate and setTime fire their change signals at once. The flag keeps the change
        // handlers from answering with a message or a new end while the values are half set, and
        // it drops back when the block ends, also on an exception.
        const QScopedValueRollback<bool> quiet(m_settingTimes, true);
        m_earliestEnd = QDateTime();
        // Both lower limits are lifted before new values are set: a limit from an earlier opening
        // would push a smaller date or time up to itself.
        dtpScheduleDate->setMinimumDate(QDate(1900, 1, 1));
        dtpTime0->setMinimumTime(QTime(0, 0));
        dtpScheduleDate->setDate(gServerDate.date());
        if (!gSettings->AllowLateSchedule()) {
            // The proposed start is the next full hour: at 14:20 nextHour is 14:00 and start is
            // 15:00. From 23:00 on, the added hour wraps to 00:00, which is not later than
            // nextHour, so the time gets no lower limit.
            const QTime nextHour(gServerDate.time().hour(), 0);
            const QTime start = nextHour.addSecs(3600);
            dtpScheduleDate->setMinimumDate(gServerDate.date());
            dtpTime0->setTime(start);
            if (start > nextHour) // not past midnight
                dtpTime0->setMinimumTime(start);
            // The earliest end is set here, once: a start moved later takes
            // the end with it, but on this date the end never comes before
            // the one proposed now. An operation ends on its schedule date:
            // a proposed end past midnight sets no earliest end.
            const QDateTime end = Usual_EndTime(this->start());
            // The end was worked out with its date, which tells whether the operation would run
            // into the next day; the box itself takes the time of day alone.
            dtpTime1->setTime(end.time());
            if (end.date() == dtpScheduleDate->date())
                m_earliestEnd = end;
        }
    }
    // Times that leave no operation show no length; the save refuses them.
    const int minutes = LengthMinutes();
    // Filled here because the handlers that otherwise refresh the length were muted above.
    lblRequest[1]->setText(minutes < 1 ? QString() : QString::number(minutes));
    show();
    raise();
}

// A new date can change the lowest start allowed and bring the earliest end into force. Raising
// the lowest start above the one shown moves the start, which runs dtpTime_Change(0) from inside
// this call.
void ScheduleBookingPanel::dtpScheduleDate_Change()
{
    if (m_settingTimes)
        return;
    Get_ServerDate();
    // Without late bookings the lowest start depends on the date: at 14:20 it is 14:00 for today
    // and 00:00 for a later date.
    const bool later = dtpScheduleDate->date() > gServerDate.date();
    if (!gSettings->AllowLateSchedule())
        dtpTime0->setMinimumTime(later ? QTime(0, 0) : QTime(gServerDate.time().hour(), 0));
    else if (later)
        dtpTime0->setMinimumTime(QTime(0, 0));
    if (keepEarliestEnd())
        showLength();
}

int ScheduleBookingPanel::LengthMinutes() const
{
    // secsTo is negative for an end before the start, and the division drops part minutes: 08:00
    // to 09:30 is 5400 seconds and gives 90, while 08:00 to 07:00 gives -60. Callers treat a
    // result below 1 as no operation.
    return dtpTime0->time().secsTo(dtpTime1->time()) / 60;
}

QDateTime ScheduleBookingPanel::start() const
{
    // Seconds that a time box may still hold are dropped, so the booking starts on the full minute
    // shown.
    return QDateTime(dtpScheduleDate->date(), QTime(dtpTime0->time().hour(), dtpTime0->time().minute()));
}

// Date and time are compared together, so the limit binds on the opening date: with an earliest
// end of 17:00, an end of 16:00 on that date goes back to 17:00, while 16:00 on the next date
// stays.
bool ScheduleBookingPanel::keepEarliestEnd()
{
    if (!m_earliestEnd.isValid())
        return false;
    const QDateTime end(dtpScheduleDate->date(), dtpTime1->time());
    if (end >= m_earliestEnd)
        return false;
    // Muted, because setTime would otherwise call dtpTime_Change(1) and come back here; showing
    // the length is left to the caller.
    const QScopedValueRollback<bool> quiet(m_settingTimes, true);
    dtpTime1->setTime(m_earliestEnd.time());
    return true;
}

// A new start takes the end with it; a new end leaves the start alone. The earliest end is applied
// before showLength, so the length or the message refers to the final times.
void ScheduleBookingPanel::dtpTime_Change(int Index)
{
    if (m_settingTimes)
        return;
    if (Index == 0) {
        const QScopedValueRollback<bool> quiet(m_settingTimes, true);
        dtpTime1->setTime(Usual_EndTime(dtpTime0->time()));
    }
    keepEarliestEnd();
    showLength();
}

void ScheduleBookingPanel::showLength()
{
    // An end at or before the start is refused where it is set, and the
    // times stay as the user left them: an operation is booked within its
    // schedule date, never taken to end on the next day.
    const int minutes = LengthMinutes();
    if (minutes < 1) {
        // The label keeps its last value after this message. save() measures the times again, so a
        // refused end is stopped there too.
        MsgBox(QStringLiteral("Invalid Ending Time."), vbCritical, kNotification);
        return;
    }
    lblRequest[1]->setText(QString::number(minutes));
}

// The order of codes gives Index its meaning, and the name label lies 3 places further: 0 writes
// to lblRequest[3], and 2, the first co-surgeon, to lblRequest[5]. Without a pick, code and name
// stay as they were.
void ScheduleBookingPanel::pickDoctor(int Index)
{
    QLineEdit* const codes[] = {txtSurgeonID, txtAnesthesiologistID, txtSurgeonID1, txtSurgeonID2, txtSurgeonID3};
    if (Index < 0 || Index > 4)
        return;
    try {
        Pick_Doctor(QString(), codes[Index], lblRequest[3 + Index]);
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

// With AllowEndoScheduling on, the room decides which section's procedures are offered, so one
// must be chosen first: the RoomForEndo room gives EY, another room OR. With the setting off the
// room does not matter.
void ScheduleBookingPanel::cmdProcedure_Click()
{
    try {
        QString section = QStringLiteral("OR");
        if (gSettings->AllowEndoScheduling()) {
            if (cboRequestRoom->currentText().trimmed().isEmpty()) {
                MsgBox(QStringLiteral("Please select OR Room for the schedule."), vbInformation, kNotification);
                return;
            }
            if (Get_ORRoomID(cboRequestRoom->currentText()) == gSettings->RoomForEndo().trimmed())
                section = QStringLiteral("EY");
        }
        QString code, description;
        if (Pick_ORProcedure(section, QString(), code, description)) {
            txtProcedureCode->setText(code);
            lblRequest[2]->setText(description);
        }
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

// The staff window answers through gStaffName and gStaffCode, read after the modal Show has
// returned. SearchKey is emptied first so that a key set earlier is not used again. An empty name
// clears both the label and the code of that nurse.
void ScheduleBookingPanel::pickNurse(int Index)
{
    try {
        auto& staff = form<frmStaff>();
        staff.SearchKey.clear();
        staff.SetHeading(gHospitalName);
        staff.Show(vbModal);
        // The board shows the name; the booking keeps the nurse's code.
        lblRequest[Index == 0 ? 0 : 9]->setText(gStaffName);
        (Index == 0 ? m_scrubNurseCode : m_circulatingNurseCode) = gStaffName.isEmpty() ? QString() : gStaffCode.trimmed();
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

// An Index other than 0 closes the panel and leaves the entries in place until they are next
// cleared. An error in save() is shown here; if it came before the write was done, the panel is
// still open for another try.
void ScheduleBookingPanel::cmdRequestOption_Click(int Index)
{
    if (Index != 0) {
        hide();
        return;
    }
    try {
        save();
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

// Checks run in a fixed order: length, room, the room's schedule, missing fields, signature. The
// first one that fails ends the save, so the user is asked to sign after the other checks have
// passed.
void ScheduleBookingPanel::save()
{
    QString signer;
    const int minutes = LengthMinutes();
    if (minutes < 1) {
        MsgBox(QStringLiteral("Please provide a valid ending time."), vbCritical, kNotification);
        return;
    }
    const QString roomName = cboRequestRoom->currentText().trimmed();
    if (roomName.isEmpty()) {
        MsgBox(QStringLiteral("Please select OR Room for the schedule."), vbInformation, kNotification);
        return;
    }
    // The name is looked up among the active rooms at this moment, so a room no longer active is
    // refused here.
    const QString roomId = Get_ORRoomID(roomName);
    if (roomId.isEmpty()) {
        MsgBox(QStringLiteral("Invalid OR Room. Please check build file of rooms."), vbInformation, kNotification);
        return;
    }
    const QDateTime from = start();
    // The end is the start plus whole minutes and is not read from the time box, so the room check
    // and the stored length agree: 08:00 with 90 minutes ends at 09:30.
    const QDateTime to = from.addSecs(qint64(minutes) * 60);
    const QString format = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    // Asked before the signature, so the user does not sign for a room that is refused. Book_Room
    // gets the same room and times later.
    if (!Check_RoomSchedule(roomId, from.toString(format), to.toString(format), QString()))
        return;
    if (txtSurgeonID->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Incomplete data. Please enter Surgeon."), vbInformation, kNotification);
        return;
    }
    if (txtProcedureCode->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Incomplete data. Please enter Procedure."), vbInformation, kNotification);
        return;
    }
    // This setting alone makes the anesthesiologist compulsory; the test uses the code, which a
    // pick fills in together with the name.
    if (gSettings->RequireAnestSchedule() && txtAnesthesiologistID->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Incomplete data. Please enter Anesthesiologist."), vbInformation, kNotification);
        return;
    }
    signer = Revalidate_User(QStringLiteral("Selected operation schedule was not saved. \r\n"
                                            "Are you sure you want to confirm this operation schedule?"),
                             QStringLiteral("Confirmation"), vbInformation);
    // An empty signer means the user gave up the re-validation; nothing has been stored yet.
    if (signer.isEmpty())
        return;

    // The patient's sex and age as the patient master has them; a patient
    // without a birth date is booked with an empty age.
    QString sex;
    // Cleared first because an earlier attempt may have filled them. If the patient is not found,
    // the booking goes on with these and sex empty.
    m_gender.clear();
    m_age.clear();
    clsPatientSearch own;
    if (own.ValidatePatient(m_hospNum.trimmed())) {
        const PatientRecord& p = own.PatientMaster();
        sex = p.Sex.trimmed().toUpper();
        m_gender = sex == QLatin1String("F") ? QStringLiteral("Female") : QStringLiteral("Male");
        Get_ServerDate();
        if (p.BirthDate.isValid())
            m_age = QString::number(p.BirthDate.date().daysTo(gServerDate.date()) / 365);
    }
    // Brings the label in line with the minutes about to be stored.
    lblRequest[1]->setText(QString::number(minutes));

    const QString crlf = QStringLiteral("\r\n");
    QStringList lines{QStringLiteral("Patient Name :") + lblRequest[8]->text(),
                      QStringLiteral("Gender :") + m_gender,
                      QStringLiteral("Age :") + m_age,
                      QStringLiteral("Hospital Numer :") + m_hospNum,
                      QStringLiteral("Procedure :") + lblRequest[2]->text(),
                      QStringLiteral("Room :") + cboRequestRoom->currentText(),
                      QStringLiteral("Surgeon:") + lblRequest[3]->text(),
                      QStringLiteral("Anesthesiologist :") + lblRequest[4]->text()};
    // The nurse lines appear in the text under the same setting that shows their rows; the codes
    // go into the values below in either case.
    if (gSettings->ShowSCNurseinSchedule())
        lines << QStringLiteral("S.Nurse:") + lblRequest[0]->text() << QStringLiteral("C.Nurse:") + lblRequest[9]->text();
    const QString description = lines.join(crlf) + QStringLiteral(" ");
    const QString when = from.toString(QStringLiteral("MM/dd/yyyy HH:mm:ss"));
    // Passed by position, so the order must match the parameters of SaveORSchedule. The start
    // fills two places, and the co-surgeons go in twice, first as names from the labels and
    // further on as codes.
    const QVariantList values{roomId,
                              when,
                              when,
                              QString::number(minutes),
                              description,
                              m_idNum,
                              txtProcedureCode->text(),
                              signer,
                              txtSurgeonID->text().trimmed(),
                              txtAnesthesiologistID->text().trimmed(),
                              lblRequest[5]->text(),
                              lblRequest[6]->text(),
                              lblRequest[7]->text(),
                              lblRequest[2]->text(),
                              m_hospNum,
                              txtSurgeonID1->text().trimmed(),
                              txtSurgeonID2->text().trimmed(),
                              txtSurgeonID3->text().trimmed(),
                              lblRequest[8]->text(),
                              sex,
                              m_age,
                              m_scrubNurseCode,
                              m_circulatingNurseCode};
    QString transNum;
    // Book_Room supplies the connection and runs this write. The lambda captures by reference, so
    // it must not outlive save(). An empty result leaves transNum empty, and a false return keeps
    // the panel open with its entries.
    const bool written = Book_Room(roomId, from, to, QString(), [&](Connection& c) {
        const RecordSet rs = c.call(QStringLiteral("SCHEDULE..SaveORSchedule"), values);
        transNum = rs.Eof() ? QString() : rs.Fields(QStringLiteral("TransNum")).toString();
    });
    if (!written)
        return;
    // Set after a successful write, so a failed attempt leaves the number of the previous booking.
    m_lastTransNum = transNum;
    MsgBox(QStringLiteral("Operation successfully scheduled."), vbExclamation, kNotification);
    // Hidden before booked() is emitted, so directly connected slots find the panel closed.
    hide();
    emit booked();
}
