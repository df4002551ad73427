/*
 * Edits one confirmed row of the operation schedule. LoadData fills the controls and keeps a text
 * snapshot of the row in m_loadedState; the user then changes the room, times and doctors, and
 * save() checks them, asks for confirmation and writes through Book_Room. Inside that booking the
 * row is read again under a lock and compared with the snapshot, so a schedule changed or revoked
 * elsewhere is not overwritten. LoadData has to run before an update, since the schedule number,
 * the patient's name and the snapshot all come from it.
 */
#include "schedule/frmEditORSchedule.h"

#include "platform/db/connection.h"
#include "platform/ui/msgbox.h"
#include "platform/vb/vb.h"
#include "schedule/modScheduleCommon.h"
#include "shared/clsSettings.h"
#include "shared/globals.h"
#include "shared/modClinicalLookups.h"
#include "shared/modCommon.h"
#include "shared/modRoomSchedule.h"

#include <QDateTimeEdit>
#include <QDialog>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kMessage = QStringLiteral("Message");
// There is no seconds section, so the user can neither see nor change the seconds; save() sets
// those of the start to 00 itself.
const QString kPickerFormat = QStringLiteral("MM/dd/yyyy hh:mm AP");

// N is deduced from the array, so the bound follows the list when a control is added. An index
// outside the array gives a null pointer: with eight labels 0 to 7 are accepted, -1 and 8 are not.
template <class T, std::size_t N>
T* at(T* const (&items)[N], int index)
{
    return index >= 0 && index < int(N) ? items[index] : nullptr;
}

// Leaving a picker is noticed here (a QDateTimeEdit has no signal for it).
class FocusOutWatcher : public QObject {
public:
    // The parent owns the watcher. With the watched picker as parent, it is deleted together with
    // that picker.
    FocusOutWatcher(QObject* parent, std::function<void()> onLeave) : QObject(parent), m_onLeave(std::move(onLeave)) { }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::FocusOut)
            m_onLeave();
        // The base class answers false, so the picker still receives the event and finishes its
        // own focus handling.
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> m_onLeave;
};

// The columns an update relies on, as text: status, room, start, length and
// doctors. With `lock`, the row stays as read until the transaction ends.
QStringList scheduleState(Connection& c, const QString& transNum, bool lock)
{
    // RecordStatus has to stay the first column, because isConfirmed() tests the first text. The
    // same SELECT serves the snapshot and the check at the update, so both lists hold their nine
    // texts in the same order and can be compared whole.
    const QString sql = QStringLiteral("SELECT RecordStatus, RoomID, StartTime, Length, DoctorID1, DoctorID2, AsstSurgeon1,"
                                       " AsstSurgeon2, AsstSurgeon3 FROM SCHEDULE..TBORSCHEDULEDETAILS WHERE TransNum = ?");
    const RecordSet rs = lock ? c.openLocked(sql, {transNum}) : c.open(sql, {transNum});
    QStringList state;
    // A missing row gives an empty list, which isConfirmed() rejects; at the update a deleted
    // schedule is therefore reported like a revoked one.
    if (rs.Eof())
        return state;
    for (int i = 0; i < rs.FieldCount(); ++i) {
        const QVariant v = rs.value(0, i);
        // A null gets a mark of its own, so that a co-surgeon going from null to an empty text
        // also counts as a change.
        state << (v.isNull() ? QStringLiteral("<null>") : v.toString());
    }
    return state;
}

bool isConfirmed(const QStringList& state)
{
    // The emptiness test must come first, as first() may not be called on an empty list. Padding
    // is ignored: "C " still counts as confirmed.
    return !state.isEmpty() && state.first().trimmed() == QLatin1String("C");
}

} // namespace

QLabel* frmEditORSchedule::lblRequest(int Index) const
{
    QLabel* const items[] = {lblRequest0, lblRequest1, lblRequest2, lblRequest3,
                             lblRequest4, lblRequest5, lblRequest6, lblRequest7};
    return at(items, Index);
}

QDateTimeEdit* frmEditORSchedule::dtpTime(int Index) const
{
    QDateTimeEdit* const items[] = {dtpTime0, dtpTime1};
    return at(items, Index);
}

QWidget* frmEditORSchedule::createWindow()
{
    return new QDialog;
}

void frmEditORSchedule::buildControls(QWidget* w)
{
    w->setWindowTitle(QStringLiteral("Update Schedule Details"));
    auto* outer = new QVBoxLayout(w);
    Label1 = addControl<QLabel>(w, "Label1");
    Label1->setText(QStringLiteral("UPDATE SCHEDULE DETAILS"));
    QFont big = Label1->font();
    big.setBold(true);
    Label1->setFont(big);
    outer->addWidget(Label1);

    auto* grid = new QGridLayout;
    outer->addLayout(grid);
    int row = 0;
    // Both helpers capture row by reference and use its current value, caption for column 0 and
    // label for column 1. The row may be advanced only after both have run, or a caption and its
    // field end up on different lines.
    auto caption = [&](const QString& text) { grid->addWidget(new QLabel(text, w), row, 0); };
    auto label = [&](Ctl<QLabel>& l, const char* name) {
        l = addControl<QLabel>(w, name);
        l->setFrameShape(QFrame::StyledPanel);
        l->setMinimumWidth(260);
        grid->addWidget(l, row, 1);
    };

    caption(QStringLiteral("Schedule Date"));
    label(lblRequest0, "lblRequest_0");
    ++row;
    caption(QStringLiteral("Room"));
    cboRequestRoom = addControl<PickOnlyCombo>(w, "cboRequestRoom");
    grid->addWidget(cboRequestRoom, row++, 1);
    caption(QStringLiteral("Starting Time"));
    dtpTime0 = addControl<QDateTimeEdit>(w, "dtpTime_0");
    dtpTime0->setDisplayFormat(kPickerFormat);
    dtpTime0->setEnabled(false);
    grid->addWidget(dtpTime0, row++, 1);
    caption(QStringLiteral("Ending Time"));
    dtpTime1 = addControl<QDateTimeEdit>(w, "dtpTime_1");
    dtpTime1->setDisplayFormat(kPickerFormat);
    grid->addWidget(dtpTime1, row++, 1);
    caption(QStringLiteral("Length/Duration"));
    label(lblRequest1, "lblRequest_1");
    ++row;
    caption(QStringLiteral("OR Procedure"));
    label(lblRequest2, "lblRequest_2");
    lblRequest2->setWordWrap(true);
    ++row;

    // Holds pointers to the form's members, so that the loop below can create each control and
    // assign it to its member. The order of the five entries is the index that pickDoctor()
    // expects.
    struct Doctor {
        const char* caption;
        Ctl<QLabel>* name;
        const char* nameName;
        Ctl<QLineEdit>* code;
        const char* codeName;
        Ctl<QPushButton>* button;
        const char* buttonName;
    };
    const Doctor doctors[] = {
        {"Surgeon", &lblRequest3, "lblRequest_3", &txtSurgeonID, "txtSurgeonID", &cmdSurgeon, "cmdSurgeon"},
        {"Anesthesiologist", &lblRequest4, "lblRequest_4", &txtAnesthesiologistID, "txtAnesthesiologistID",
         &cmdAnesthesiologist, "cmdAnesthesiologist"},
        {"Co-Surgeon", &lblRequest5, "lblRequest_5", &txtSurgeonID1, "txtSurgeonID1", &cmdCoSurgeon1, "cmdCoSurgeon1"},
        {"Co-Surgeon", &lblRequest6, "lblRequest_6", &txtSurgeonID2, "txtSurgeonID2", &cmdCoSurgeon2, "cmdCoSurgeon2"},
        {"Co-Surgeon", &lblRequest7, "lblRequest_7", &txtSurgeonID3, "txtSurgeonID3", &cmdCoSurgeon3, "cmdCoSurgeon3"},
    };
    for (int i = 0; i < 5; ++i) {
        const Doctor& d = doctors[i];
        caption(QString::fromLatin1(d.caption));
        label(*d.name, d.nameName);
        *d.code = addControl<QLineEdit>(w, d.codeName);
        (*d.code)->hide();
        *d.button = addControl<QPushButton>(w, d.buttonName);
        (*d.button)->setText(QStringLiteral("..."));
        (*d.button)->setToolTip(QStringLiteral("Choose the ") + QString::fromLatin1(d.caption).toLower());
        grid->addWidget(*d.button, row, 2);
        // The index is captured by value, because the loop variable is gone by the time the button
        // is clicked.
        connect(d.button->data(), &QPushButton::clicked, this, [this, i] { pickDoctor(i); });
        ++row;
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    Command1 = addControl<QPushButton>(w, "Command1");
    Command1->setText(QStringLiteral("&Update"));
    Command2 = addControl<QPushButton>(w, "Command2");
    Command2->setText(QStringLiteral("&Cancel"));
    markCancelButton(Command2);
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    outer->addLayout(buttons);

    connect(Command1.data(), &QPushButton::clicked, this, &frmEditORSchedule::Command1_Click);
    connect(Command2.data(), &QPushButton::clicked, this, &frmEditORSchedule::Command2_Click);
    dtpTime0->installEventFilter(new FocusOutWatcher(dtpTime0, [this] { dtpTime_LostFocus(0); }));
    dtpTime1->installEventFilter(new FocusOutWatcher(dtpTime1, [this] { dtpTime_LostFocus(1); }));
}

void frmEditORSchedule::Form_Load()
{
    Label1->setText(m_patientName);
    // frmSchedule reads this switch from the settings. save() tests it again before it writes the
    // start, so the picker and the update follow the same rule.
    dtpTime0->setEnabled(gORAllowEditScheduleDateTime);
}

void frmEditORSchedule::Form_Activate()
{
    if (Label1)
        Label1->setText(m_patientName);
}

void frmEditORSchedule::LoadData(const QString& TransNum, const QString& PatientName)
{
    // Comes first, because everything below writes to controls that buildControls creates.
    // Form_Load can only show the name kept so far, hence the caption is set again once
    // m_patientName is known.
    Load();
    m_transNum = TransNum;
    m_patientName = PatientName;
    // Emptied before the reads: if one of them throws, the snapshot stays empty, and since a
    // confirmed row gives nine texts it can never match, so save() refuses to write.
    m_loadedState.clear();
    Label1->setText(PatientName);

    try {
        Fill_ORRooms(cboRequestRoom);
    } catch (const std::exception&) {
        // The list stays as far as it came; the schedule's own room is shown below.
    }
    // The schedule's room number is compared as text, hence the cast. The outer join still returns
    // a row when the room no longer exists; the name is then empty.
    const RecordSet room = db().open(QStringLiteral("SELECT ROOM.ROOMNAME FROM SCHEDULE..TBORSCHEDULEDETAILS AS SCHED "
                                                    "LEFT OUTER JOIN SCHEDULE..TBORROOM AS ROOM ON "
                                                    "CAST(ROOM.ROOMID AS VARCHAR(20)) = SCHED.ROOMID "
                                                    "WHERE TRANSNUM = ?"),
                                     {TransNum});
    if (!room.Eof()) {
        const QString name = room.Fields(QStringLiteral("RoomName")).toString();
        const int index = cboRequestRoom->findText(name);
        cboRequestRoom->setCurrentIndex(index);
        if (index < 0 && !name.isEmpty()) {
            // A room no longer offered is still shown; saving asks for a listed one.
            cboRequestRoom->setEditable(true);
            cboRequestRoom->setEditText(name);
        }
    }

    const RecordSet staff = db().open(QStringLiteral("SELECT DoctorID1, DoctorID2, AsstSurgeon1, AsstSurgeon2, AsstSurgeon3, IDNUM "
                                                     "FROM SCHEDULE..tbORScheduleDetails WHERE TransNum = ?"),
                                      {TransNum});
    // The two arrays run in step with labels 3 to 7: i = 2 puts AsstSurgeon1 into txtSurgeonID1
    // and the doctor's name into lblRequest_5. Without a row all five codes are emptied, and a
    // blank code clears its name without a lookup.
    QLineEdit* const codes[] = {txtSurgeonID, txtAnesthesiologistID, txtSurgeonID1, txtSurgeonID2, txtSurgeonID3};
    const char* columns[] = {"DoctorID1", "DoctorID2", "AsstSurgeon1", "AsstSurgeon2", "AsstSurgeon3"};
    for (int i = 0; i < 5; ++i) {
        codes[i]->setText(staff.Eof() ? QString() : staff.Fields(QString::fromLatin1(columns[i])).toString());
        lblRequest(3 + i)->setText(codes[i]->text().trimmed().isEmpty() ? QString() : Get_DoctorName(codes[i]->text()));
    }

    const RecordSet times = db().open(QStringLiteral("SELECT StartTime, isnull(Length,0) as Length "
                                                     "FROM SCHEDULE..tbORScheduleDetails WHERE TransNum = ?"),
                                      {TransNum});
    if (!times.Eof()) {
        const QDateTime startTime = times.Fields(QStringLiteral("StartTime")).toDateTime();
        const int length = times.Fields(QStringLiteral("Length")).toInt();
        if (startTime.isValid()) {
            dtpTime0->setDateTime(startTime);
            // The end is worked out from start and length: 08:00 with a length of 90 gives 09:30.
            // The length is widened to 64 bits before it is multiplied, so the seconds cannot
            // overflow an int.
            dtpTime1->setDateTime(startTime.addSecs(qint64(length) * 60));
        }
        lblRequest1->setText(QString::number(length));
    }
    // What the window shows, to tell at the update whether another
    // workstation changed or revoked the schedule meanwhile.
    m_loadedState = scheduleState(db(), TransNum, false);
}

QDateTime frmEditORSchedule::start() const
{
    return dtpTime0->dateTime();
}

QDateTime frmEditORSchedule::end() const
{
    return dtpTime1->dateTime();
}

int frmEditORSchedule::LengthMinutes() const
{
    return Minutes_Between(start(), end());
}

void frmEditORSchedule::dtpTime_LostFocus(int)
{
    // A focus event can still arrive when the form is no longer loaded; the pickers are not read
    // then.
    if (!isLoaded())
        return;
    // An end equal to the start is refused too, as the length would be 0. The caption then keeps
    // the last valid length, and save() makes the same test again.
    if (end() <= start()) {
        MsgBox(QStringLiteral("Invalid time."), vbCritical, kMessage);
        return;
    }
    lblRequest1->setText(QString::number(LengthMinutes()));
}

void frmEditORSchedule::pickDoctor(int Index)
{
    QLineEdit* const codes[] = {txtSurgeonID, txtAnesthesiologistID, txtSurgeonID1, txtSurgeonID2, txtSurgeonID3};
    // Has to precede the array access below, which is only valid for 0 to 4; the matching labels
    // are 3 to 7.
    if (Index < 0 || Index > 4)
        return;
    try {
        Pick_Doctor(QString(), codes[Index], lblRequest(3 + Index));
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

void frmEditORSchedule::Command1_Click()
{
    // This runs as a Qt slot, which no exception should leave. An error ends here with a message,
    // and the window keeps what was entered.
    try {
        save();
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

void frmEditORSchedule::save()
{
    // The tests go from the entries on the screen to the room's number, the room check, the user's
    // confirmation and last the write. A refusal up to that point returns with the window open, so
    // the entry can be corrected and Update pressed again.
    if (cboRequestRoom->currentText().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Please provide OR Room."), vbCritical, kMessage);
        return;
    }
    if (end() <= start()) {
        MsgBox(QStringLiteral("Invalid time."), vbCritical, kMessage);
        return;
    }
    if (gSettings->RequireAnestSchedule() && txtAnesthesiologistID->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Please enter Anesthesiologist."), vbCritical, kMessage);
        return;
    }
    // A room that is no longer offered would leave the operation without
    // one: refused, and the row keeps its room.
    const QString roomId = Get_ORRoomID(cboRequestRoom->currentText());
    if (roomId.isEmpty()) {
        MsgBox(QStringLiteral("Invalid OR Room. Please check build file of rooms."), vbCritical, kMessage);
        return;
    }
    const QString format = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    if (!Check_RoomSchedule(roomId, start().toString(format), end().toString(format), m_transNum))
        return;
    // An empty answer counts as a refusal, and nothing is written.
    if (Revalidate_User(QStringLiteral("Selected operation schedule will not be saved! \r\n"
                                       "Are you sure you want to confirm this operation schedule?"),
                        kMessage, vbInformation)
            .isEmpty())
        return;

    const int length = LengthMinutes();
    lblRequest1->setText(QString::number(length));
    const QString description = QStringLiteral("Patient Name :") + m_patientName + QStringLiteral(" Procedure :")
        + lblRequest2->text() + QStringLiteral(" Surgeon:") + lblRequest3->text()
        + QStringLiteral(" Anesthesiologist :") + lblRequest4->text() + QStringLiteral(" ");
    // The start is written only where it can be changed; its seconds are 00.
    const bool retime = gORAllowEditScheduleDateTime;
    QDateTime newStart = start();
    newStart.setTime(QTime(newStart.time().hour(), newStart.time().minute()));
    const QString transNum = m_transNum;
    // The values stand in the order of the question marks in the UPDATE below, with the schedule
    // number last for the WHERE. They are collected before the booking starts, so no control has
    // to be read while the row is locked.
    const QVariantList values{roomId,
                              length,
                              description,
                              txtSurgeonID->text(),
                              txtAnesthesiologistID->text(),
                              txtSurgeonID1->text(),
                              txtSurgeonID2->text(),
                              txtSurgeonID3->text(),
                              transNum};
    const QStringList loaded = m_loadedState;
    enum { Saved,
           Revoked,
           Changed } outcome = Saved;
    // Two results come back: the return value tells whether the booking went through, and outcome,
    // set by the callback through its reference, tells what was found in the row.
    const bool written = Book_Room(roomId, start(), end(), transNum, [&](Connection& c) {
        // The schedule as it is now, held until the update is committed.
        const QStringList now = scheduleState(c, transNum, true);
        if (!isConfirmed(now)) {
            outcome = Revoked;
            return;
        }
        if (now != loaded) {
            outcome = Changed;
            return;
        }
        // Uses the connection handed to the callback, the one that holds the lock; a separate
        // connection would have to wait for that lock.
        c.execute(QStringLiteral("UPDATE Schedule..tbORScheduleDetails SET RoomID = ?, Length = ?, Description = ?, "
                                 "DoctorID1 = ?, DoctorID2 = ?, AsstSurgeon1 = ?, AsstSurgeon2 = ?, AsstSurgeon3 = ? "
                                 "WHERE TransNum = ?"),
                  values);
        // SCHEDULEDATE gets the same value as the start, so that both columns stay on the same day
        // when the operation is moved.
        if (retime)
            c.execute(QStringLiteral("UPDATE SCHEDULE..TBORSCHEDULEDETAILS SET STARTTIME = ?, SCHEDULEDATE = ? WHERE TRANSNUM = ?"),
                      {newStart, newStart, transNum});
    });
    // Without a booking the window stays open and the entries are kept.
    if (!written)
        return;
    if (outcome != Saved) {
        // Written over, the other workstation's change would be lost without
        // a word; the window closes so that the list shows the schedule anew.
        const QString what = outcome == Revoked ? QStringLiteral(" was revoked") : QStringLiteral(" was changed");
        MsgBox(QStringLiteral("The schedule of ") + m_patientName + what
                   + QStringLiteral(" at another workstation after this window opened, so your changes were not saved.") + vbCrLf
                   + QStringLiteral("Please open it again from the list to see it as it is now."),
               vbExclamation, kMessage);
        Unload();
        return;
    }
    MsgBox(QStringLiteral("Schedule updated."), vbExclamation, kMessage);
    Unload();
}

void frmEditORSchedule::Command2_Click()
{
    Unload();
}
