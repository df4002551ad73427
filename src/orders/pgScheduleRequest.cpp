/*
 * Lets a user request an operating-room slot for the patient on the open chart and shows the
 * selected day's OR schedule on a board. Two paths meet at that board: the entry form is checked,
 * signed and saved through a stored procedure, and a click on a board entry opens a panel with its
 * timing and patient. Procedure, surgeon and anesthesiologist are held as pairs, a hidden code at
 * index 0 and the visible name at index 1, which the code search fills together. The calendar's
 * selected date decides which day the board shows, while the form's own date decides when the
 * operation is requested. The constructor reads nothing from the database: Load_ORRooms supplies
 * rooms and board settings, and Clear_ScheduleEntry resets the form and loads the day.
 */
#include "orders/pgScheduleRequest.h"

#include "chart/frmFinal.h"
#include "components/clsCodeSearch.h"
#include "platform/db/connection.h"
#include "platform/scheduler/schedule.h"
#include "platform/ui/msgbox.h"
#include "platform/vb/vb.h"
#include "shared/frmTransaction_UserValidation.h"
#include "shared/globals.h"
#include "shared/modAdmissionLookups.h"
#include "shared/modCommon.h"
#include "platform/db/clock.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kNotification = QStringLiteral("Notification");

// The parent passed here owns the widget and deletes it, so the page needs no cleanup of its own.
template <class T>
T* named(QWidget* parent, const QString& name)
{
    auto* w = new T(parent);
    w->setObjectName(name);
    return w;
}

// Admission number, patient name and hospital number are read through this at the moment of
// saving, so the request follows the chart's patient at that time and the page keeps no copy.
frmFinal& chart() { return form<frmFinal>(); }

} // namespace

pgScheduleRequest::pgScheduleRequest(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pgScheduleRequest"));
    auto* outer = new QHBoxLayout(this);
    fraSchedule = named<QGroupBox>(this, QStringLiteral("fraSchedule"));
    fraSchedule->setTitle(QStringLiteral("Request for Operation Schedule"));
    auto* form = new QFormLayout(fraSchedule);
    dtpSchedule0 = named<QDateEdit>(fraSchedule, QStringLiteral("dtpSchedule_0"));
    dtpSchedule0->setCalendarPopup(true);
    dtpSchedule0->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    form->addRow(QStringLiteral("Schedule Date:"), dtpSchedule0);
    cboStartTime = named<QComboBox>(fraSchedule, QStringLiteral("cboStartTime"));
    // Since any text can be typed here, the save parses the time itself instead of relying on the
    // listed hours.
    cboStartTime->setEditable(true);
    // Maps 24-hour numbers to 12-hour text: 1 gives "1:00:00 AM", 12 gives "12:00:00 PM" because
    // 12 % 12 is 0, and 23 gives "11:00:00 PM".
    for (int h = 1; h < 24; ++h)
        cboStartTime->addItem(QStringLiteral("%1:00:00 %2").arg(h % 12 == 0 ? 12 : h % 12).arg(h < 12 ? QStringLiteral("AM") : QStringLiteral("PM")));
    form->addRow(QStringLiteral("Starting Time :"), cboStartTime);
    const char* labels[] = {"Procedure:", "Surgeon", "Anesthesiologist"};
    const char* boxes[] = {"txtOperation", "txtSurgeon", "txtAnesthesiologist"};
    const char* buttons[] = {"cmdProcedure", "Command1", "Command2"};
    // These arrays run parallel to the labels, object names and buttons above: index i must mean
    // the same row in each of them, and the same i is what lookUp receives (0 procedure, 1
    // surgeon, 2 anesthesiologist).
    QLineEdit** members[] = {txtOperation, txtSurgeon, txtAnesthesiologist};
    QPushButton** lookups[] = {&cmdProcedure, &Command1, &Command2};
    for (int i = 0; i < 3; ++i) {
        for (int m = 0; m < 2; ++m)
            members[i][m] = named<QLineEdit>(fraSchedule, QStringLiteral("%1_%2").arg(QLatin1String(boxes[i])).arg(m));
        // The code box stays out of the layout and out of sight. The save tests and sends this
        // code, so a procedure or surgeon typed without a lookup on a cleared form is refused as
        // incomplete.
        members[i][0]->hide();
        // Routes key presses in the visible box through eventFilter, which handles Enter and
        // upper-casing.
        members[i][1]->installEventFilter(this);
        *lookups[i] = named<QPushButton>(fraSchedule, QString::fromLatin1(buttons[i]));
        (*lookups[i])->setText(QStringLiteral("..."));
        (*lookups[i])->setToolTip(QStringLiteral("Look up"));
        auto* row = new QHBoxLayout;
        row->addWidget(members[i][1], 1);
        row->addWidget(*lookups[i]);
        form->addRow(QString::fromLatin1(labels[i]), row);
        connect(*lookups[i], &QPushButton::clicked, this, [this, i] { lookUp(i); });
    }
    txtScheduleRemarks = named<QPlainTextEdit>(fraSchedule, QStringLiteral("txtScheduleRemarks"));
    txtScheduleRemarks->setMaximumHeight(80);
    form->addRow(QStringLiteral("Remarks"), txtScheduleRemarks);
    cmdSaveSchedule0 = named<QPushButton>(fraSchedule, QStringLiteral("cmdSaveSchedule_0"));
    cmdSaveSchedule0->setText(QStringLiteral("Save"));
    form->addRow(cmdSaveSchedule0);
    connect(cmdSaveSchedule0, &QPushButton::clicked, this, [this] { cmdSaveSchedule_Click(0); });

    auto* left = new QVBoxLayout;
    left->addWidget(fraSchedule);
    MonthView1 = named<QCalendarWidget>(this, QStringLiteral("MonthView1"));
    left->addWidget(MonthView1);
    connect(MonthView1, &QCalendarWidget::clicked, this, [this] { MonthView1_DateClick(); });

    pictSchedule = named<QGroupBox>(this, QStringLiteral("pictSchedule"));
    // The cast holds because the object was created as a QGroupBox on the line above; keep the two
    // in step if the widget type changes.
    static_cast<QGroupBox*>(pictSchedule)->setTitle(QStringLiteral("Scheduled Details"));
    auto* details = new QFormLayout(pictSchedule);
    const char* info[] = {"Hospital No.", "Current Room", "Gender", "Age"};
    for (int i = 0; i < 4; ++i) {
        txtPxInfo[i] = named<QLineEdit>(pictSchedule, QStringLiteral("txtPxInfo_%1").arg(i));
        txtPxInfo[i]->setReadOnly(true);
        details->addRow(QString::fromLatin1(info[i]), txtPxInfo[i]);
    }
    txtScheduleRoom = named<QLineEdit>(pictSchedule, QStringLiteral("txtScheduleRoom_2"));
    details->addRow(QStringLiteral("Room"), txtScheduleRoom);
    const char* duration[] = {"Schedule Date", "Starting Time", "Length/Duration", "Details"};
    // The object names carry these numbers, not the array index: txtDuration[0], the schedule
    // date, is named txtDuration_5. Code that finds widgets by name must use the number, code in
    // this class the index.
    const int durationMembers[] = {5, 2, 3, 4};
    for (int i = 0; i < 4; ++i) {
        txtDuration[i] = named<QLineEdit>(pictSchedule, QStringLiteral("txtDuration_%1").arg(durationMembers[i]));
        txtDuration[i]->setReadOnly(true);
        details->addRow(QString::fromLatin1(duration[i]), txtDuration[i]);
    }
    txtScheduleRoom->setReadOnly(true);
    cmdSaveSchedule2 = named<QPushButton>(pictSchedule, QStringLiteral("cmdSaveSchedule_2"));
    cmdSaveSchedule2->setText(QStringLiteral("Exit"));
    details->addRow(cmdSaveSchedule2);
    connect(cmdSaveSchedule2, &QPushButton::clicked, this, [this] { cmdSaveSchedule_Click(2); });
    // Stays hidden until Schedule1_Click finds an entry with text; the Exit button hides it again.
    pictSchedule->hide();
    left->addWidget(pictSchedule);

    Schedule1 = named<Schedule>(this, QStringLiteral("Schedule1"));
    connect(Schedule1, &Schedule::Click, this, &pgScheduleRequest::Schedule1_Click);
    outer->addLayout(left);
    outer->addWidget(Schedule1, 1);
}

// Handles keys for the three visible name boxes; events it does not consume go on to QWidget.
// Returning true stops the box from processing the key a second time.
bool pgScheduleRequest::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        QLineEdit* names[] = {txtOperation[1], txtSurgeon[1], txtAnesthesiologist[1]};
        for (int i = 0; i < 3; ++i) {
            if (watched != names[i])
                continue;
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                lookUp(i);
                // Focus moves on whether or not the search ended in a choice, because lookUp
                // reports nothing back.
                names[i]->nextInFocusChain()->setFocus();
                return true;
            }
            const QString text = key->text();
            // Only text that changes when upper-cased is replaced: "a" is inserted as "A" and the
            // original key swallowed, while digits, capitals and keys without text take the normal
            // route. insert() also replaces a selection, as ordinary typing would.
            if (!text.isEmpty() && text != text.toUpper()) {
                names[i]->insert(text.toUpper());
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Searches with the visible text and, when SearchListing returns true, writes code and name
// together so the pair stays matched. A false result leaves both boxes as they were. Without a
// gCodeSearch object the call does nothing.
void pgScheduleRequest::lookUp(int which)
{
    try {
        if (!gCodeSearch)
            return;
        if (which == 0) {
            // Set before the search starts, since it is an input to the listing of other-revenue
            // items.
            gCodeSearch->OtherSectionID = QStringLiteral("OR");
            clsCodeSearchRecord* item = gCodeSearch->OtherRevenueRecord();
            if (!gCodeSearch->SearchListing(txtOperation[1]->text(), clsCodeSearch::kOtherRevenue))
                return;
            txtOperation[0]->setText(item->ResultCode());
            txtOperation[1]->setText(item->OtherRevenue());
            return;
        }
        // Surgeon and anesthesiologist share the doctor listing and differ only in the pair that
        // receives the result, the name being written as "last, first".
        QLineEdit** box = which == 1 ? txtSurgeon : txtAnesthesiologist;
        clsCodeSearchRecord* d = gCodeSearch->DoctorRecord();
        if (!gCodeSearch->SearchListing(box[1]->text(), clsCodeSearch::kDoctors))
            return;
        box[0]->setText(d->ResultCode());
        box[1]->setText(d->LastName().trimmed() + QStringLiteral(", ") + d->FirstName().trimmed());
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

// Reads the rooms and the board settings in separate try blocks, so a failure in the first does
// not prevent the second. Failures are written to the log without a message box.
void pgScheduleRequest::Load_ORRooms()
{
    try {
        RecordSet rooms = db().call(QStringLiteral("SCHEDULE..sp_List_ORRooms"));
        // Comes after the read, so a call that throws leaves the board's present rooms in place.
        Schedule1->clearRooms();
        for (; !rooms.Eof(); rooms.MoveNext())
            Schedule1->addRoom(rooms.Fields(QStringLiteral("Room Name")).toString());
    } catch (const std::exception& e) {
        qWarning("OR rooms: %s", e.what());
    }
    try {
        RecordSet app = db().open(QStringLiteral("Select StartTime, DayLength, ScheduleIncrement from SCHEDULE..tbORApplication"));
        if (!app.Eof()) {
            // Only the time of day is taken from the stored value; its date part is dropped.
            Schedule1->setStartTime(vb::CDate(app.Fields(QStringLiteral("StartTime")).Value()).time());
            Schedule1->setDayLength(app.Fields(QStringLiteral("DayLength")).toInt());
            Schedule1->setScheduleIncrement(app.Fields(QStringLiteral("ScheduleIncrement")).toInt());
        }
    } catch (const std::exception& e) {
        qWarning("OR board settings: %s", e.what());
    }
}

// Resets the form to the current date and hour and reloads the board. It runs after a successful
// save, which is how the new request can appear, and after an accepted calendar click, which
// therefore discards whatever was being entered.
void pgScheduleRequest::Clear_ScheduleEntry()
{
    // The last server date is preferred; Clock::now() stands in while gServerDate has not been
    // set.
    const QDateTime now = gServerDate.isValid() ? gServerDate : Clock::now();
    dtpSchedule0->setMinimumDate(now.date());
    dtpSchedule0->setDate(now.date());
    cboStartTime->setEditText(vb::Format(now, QStringLiteral("h:00:00 AM/PM")));
    txtScheduleRemarks->clear();
    Load_DaySchedule();
    for (QLineEdit** box : {txtOperation, txtSurgeon, txtAnesthesiologist})
        for (int m = 0; m < 2; ++m)
            box[m]->clear();
}

// Rebuilds the board for the calendar's selected day, passed to the procedure as midnight of that
// date. Entries are cleared before the read, so a failed call shows an error over an empty board
// instead of another day's entries.
void pgScheduleRequest::Load_DaySchedule()
{
    try {
        Schedule1->clearEntries();
        const QDate day = MonthView1->selectedDate();
        RecordSet rs = db().call(QStringLiteral("SCHEDULE..sp_Get_ORSCHEDULE"), {QDateTime(day, QTime(0, 0))});
        for (; !rs.Eof(); rs.MoveNext()) {
            ScheduleEntry e;
            // The key leads the details panel back to the entry's patient.
            e.key = rs.Fields(QStringLiteral("TransNum")).toString();
            e.date = day;
            e.room = rs.Fields(QStringLiteral("RoomName")).toString();
            e.start = vb::CDate(rs.Fields(QStringLiteral("StartTime")).Value());
            e.length = rs.Fields(QStringLiteral("Length")).toInt();
            e.text = rs.Fields(QStringLiteral("Description")).toString();
            e.category = rs.Fields(QStringLiteral("CategoryName")).toString();
            Schedule1->addEntry(e);
        }
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

// The signal's arguments are not used; the board's current entry decides what is shown. An entry
// without text counts as no entry, and the panel then stays as it is.
void pgScheduleRequest::Schedule1_Click(int number, int code, int extra)
{
    Q_UNUSED(number);
    Q_UNUSED(code);
    Q_UNUSED(extra);
    const ScheduleEntry e = Schedule1->currentEntry();
    if (e.text.isEmpty())
        return;
    txtScheduleRoom->setText(e.room);
    txtDuration[0]->setText(e.date.toString(QStringLiteral("MM/dd/yyyy")));
    txtDuration[1]->setText(e.start.toString(QStringLiteral("hh:mm AP")));
    txtDuration[2]->setText(QString::number(e.length));
    txtDuration[3]->setText(e.text);
    pictSchedule->show();
    Load_ScheduledPatientInfo(e.key);
}

// Reads the day again because a board entry carries the key but no patient fields, then walks the
// rows until TransNum matches.
void pgScheduleRequest::Load_ScheduledPatientInfo(const QString& key)
{
    try {
        RecordSet rs = db().call(QStringLiteral("SCHEDULE..sp_Get_ORSCHEDULE"), {QDateTime(MonthView1->selectedDate(), QTime(0, 0))});
        if (rs.Eof())
            return;
        // The chosen entry's own row; the day's first when it is not found.
        for (; !rs.Eof(); rs.MoveNext())
            if (rs.Fields(QStringLiteral("TransNum")).toString() == key)
                break;
        // MoveFirst has a row to land on here, since an empty result has already returned above.
        if (rs.Eof())
            rs.MoveFirst();
        const char* const fields[] = {"HospNum", "Room", "Sex", "Age"};
        for (int i = 0; i < 4; ++i)
            txtPxInfo[i]->setText(rs.Fields(QString::fromLatin1(fields[i])).toString().trimmed());
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

// Limits browsing to the month of gServerDate. With a server date in June, a click on a July day
// brings the message and puts the selection back on the server's date.
void pgScheduleRequest::MonthView1_DateClick()
{
    const int picked = MonthView1->selectedDate().month(), current = gServerDate.date().month();
    if (picked != current) {
        MsgBox(picked < current ? QStringLiteral("Can't view last month's schedule.") : QStringLiteral("Can't view next month's schedule."),
               vbInformation, kNotification);
        // Setting the date from code does not emit clicked, so this handler is not entered again.
        MonthView1->setSelectedDate(gServerDate.date());
        return;
    }
    Clear_ScheduleEntry();
}

// Index 0 saves the request, 2 closes the details panel, and other values do nothing. The save
// runs its checks in order, and each refusal returns before anything is written, leaving the form
// filled for correction.
void pgScheduleRequest::cmdSaveSchedule_Click(int Index)
{
    QString signer;
    if (Index == 2) {
        pictSchedule->hide();
        return;
    }
    if (Index != 0)
        return;
    try {
        const QString idNum = chart().AdmissionNumber();
        if (Check_ClearedDepartment(idNum, QStringLiteral("OR"))) {
            MsgBox(QStringLiteral("Patient is already cleared. OR schedule may not proceed."), vbCritical, kNotification);
            return;
        }
        if (txtOperation[0]->text().isEmpty() || txtSurgeon[0]->text().isEmpty()) {
            MsgBox(QStringLiteral("Can't save incomplete data. Please enter procedure and assigned surgeon."), vbOKOnly, vbAppTitle);
            return;
        }
        // Refreshes the shared server date just before the time check, so the comparison does not
        // rest on an old value or the workstation's clock. If no row comes back, the earlier value
        // stays.
        RecordSet now = db().call(QStringLiteral("SCHEDULE..sp_Get_TransactionDate"));
        if (!now.Eof())
            gServerDate = vb::CDate(now.Fields(QStringLiteral("Tdate")).Value());
        const QString typed = cboStartTime->currentText();
        // Starts out invalid and stays so if the typed time cannot be converted; the empty catch
        // relies on this, letting the test below report the bad time.
        QDateTime when;
        try {
            const QDateTime t = vb::CDate(typed);
            when = QDateTime(dtpSchedule0->date(), t.time());
        } catch (...) {
        }
        // The start must lie strictly after the server's time: at 2:35 PM, a 2:00 PM start the
        // same day is refused and 3:00 PM is accepted.
        if (!when.isValid() || when <= gServerDate) {
            MsgBox(QStringLiteral("Invalid Time of Operation."), vbCritical, kNotification);
            return;
        }
        // Asked last, so the user signs only for a request that has passed the other checks. An
        // empty result ends the save with nothing written.
        signer = form<frmTransaction_UserValidation>().Validate();
        if (signer.isEmpty())
            return;
        const QString details = QStringLiteral("Patient Name :") + chart().PatientName() + QStringLiteral(" ") + QStringLiteral("Procedure :")
            + txtOperation[1]->text() + QStringLiteral(" ") + QStringLiteral("Surgeon:") + txtSurgeon[1]->text() + QStringLiteral(" ")
            + QStringLiteral("Anesthesiologist :") + txtAnesthesiologist[1]->text() + QStringLiteral(" ");
        // The values are positional and must keep the procedure's parameter order; the start time
        // is passed twice, first and third.
        QVariantList values{when, details, when, idNum, signer, txtOperation[0]->text(), txtSurgeon[0]->text(),
                            txtAnesthesiologist[0]->text(), chart().HospitalNumber(), gStationID.toString(),
                            txtScheduleRemarks->toPlainText()};
        // Pads with nulls so that the procedure name lands in the right place: 11 values above
        // plus 14 nulls make 25, and the name becomes the 26th. Adding a value above means
        // adjusting this count.
        for (int i = 0; i < 14; ++i)
            values << QVariant();
        values << txtOperation[1]->text();
        db().call(QStringLiteral("SCHEDULE..sp_Save_RequestORSchedule"), values);
        MsgBox(QStringLiteral("Schedule Data Successfully Saved."), vbInformation, kNotification);
        Clear_ScheduleEntry();
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}
