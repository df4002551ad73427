/*
 * Draws the form that schedules an operation for a patient found by search.
 * cmdRequestPatient_Click empties it and proposes a date and times; Command1_Click fills in the
 * patient, and pick() the procedure and doctors. The boxes of txtAdmitted work in pairs: 1, 3 and
 * 5 are hidden and hold the codes for the texts in 2, 4 and 6. Leaving a time box refreshes the
 * length. save() checks the entries, has the user sign, writes through Book_Room and then emits
 * saved().
 */
#include "schedule/scheduleentry.h"

#include "components/clsPatientSearch.h"
#include "shared/windowlinks.h"
#include "platform/db/connection.h"
#include "platform/ui/form.h"
#include "platform/ui/msgbox.h"
#include "schedule/modScheduleCommon.h"
#include "shared/clsSettings.h"
#include "shared/globals.h"
#include "shared/modCommon.h"
#include "shared/modRoomSchedule.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const QString kNotification = QStringLiteral("Notification");
const QString kTimeFormat = QStringLiteral("hh:mm:ss AP");
const QString kInvalidEnd = QStringLiteral("Invalid Ending Time! Ending Time must not be equal or earlier than the Starting Time. ");

// Tries the form used by the list first, then an hour without a leading zero, then a time without
// seconds, so 09:00:00 AM, 9:00:00 AM and 9:00 AM are read alike. Other text gives an invalid
// QTime, which callers must test for.
QTime readTime(const QString& text)
{
    QTime t = QTime::fromString(text.trimmed(), kTimeFormat);
    if (!t.isValid())
        t = QTime::fromString(text.trimmed(), QStringLiteral("h:mm:ss AP"));
    if (!t.isValid())
        t = QTime::fromString(text.trimmed(), QStringLiteral("h:mm AP"));
    return t;
}

} // namespace

// Cuts off the minutes: 14:35 gives 02:00:00 PM. List items and proposed times both come from
// here, so a proposal has the same form as the list.
QString ScheduleEntryPanel::HourItem(const QTime& t)
{
    return QTime(t.hour(), 0).toString(kTimeFormat);
}

ScheduleEntryPanel::ScheduleEntryPanel(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("pctAdmitted"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    auto* grid = new QGridLayout(this);
    int row = 0;
    auto* title = new QLabel(QStringLiteral("OR Schedule Entry"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    grid->addWidget(title, row++, 0, 1, 4);
    for (int i = 0; i < 7; ++i) {
        txtAdmitted[i] = new QLineEdit(this);
        txtAdmitted[i]->setObjectName(QStringLiteral("txtAdmitted_%1").arg(i));
        txtAdmitted[i]->installEventFilter(this);
    }
    for (int i : {1, 3, 5})
        txtAdmitted[i]->hide();
    txtAdmitted[0]->setReadOnly(true);
    // A doctor's name box holds the search text of its picker. Typed over,
    // it no longer names the doctor picked before, whose code then goes, so
    // the save asks for a doctor instead of storing one the user replaced.
    for (int i : {4, 6})
        connect(txtAdmitted[i], &QLineEdit::textEdited, this, [this, i] { txtAdmitted[i - 1]->clear(); });

    grid->addWidget(new QLabel(QStringLiteral("Patient Name"), this), row, 0);
    grid->addWidget(txtAdmitted[0], row, 1, 1, 2);
    Command1 = new QPushButton(QStringLiteral("..."), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setToolTip(QStringLiteral("Find the patient"));
    grid->addWidget(Command1, row++, 3);
    lblSchedule39 = new QLabel(QStringLiteral("Patient Class"), this);
    lblSchedule39->setObjectName(QStringLiteral("lblSchedule_39"));
    grid->addWidget(lblSchedule39, row, 0);
    cboPatientClass = new PickOnlyCombo(this);
    cboPatientClass->setObjectName(QStringLiteral("cboPatientClass"));
    cboPatientClass->installEventFilter(this);
    grid->addWidget(cboPatientClass, row++, 1, 1, 2);
    // The class row starts hidden, yet save() still reads the list; with nothing chosen its text
    // is empty.
    lblSchedule39->hide();
    cboPatientClass->hide();
    grid->addWidget(new QLabel(QStringLiteral("OR Room"), this), row, 0);
    cboAdmitted = new PickOnlyCombo(this);
    cboAdmitted->setObjectName(QStringLiteral("cboAdmitted"));
    cboAdmitted->installEventFilter(this);
    grid->addWidget(cboAdmitted, row++, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Schedule Date"), this), row, 0);
    dtpAdmitted0 = new QDateEdit(this);
    dtpAdmitted0->setObjectName(QStringLiteral("dtpAdmitted_0"));
    dtpAdmitted0->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    dtpAdmitted0->setCalendarPopup(true);
    grid->addWidget(dtpAdmitted0, row, 1);
    auto* frame6 = new QGroupBox(this);
    frame6->setObjectName(QStringLiteral("Frame6"));
    auto* sexLayout = new QGridLayout(frame6);
    sexLayout->addWidget(new QLabel(QStringLiteral("Sex:"), frame6), 0, 0);
    optSex[0] = new QRadioButton(QStringLiteral("Male"), frame6);
    optSex[0]->setObjectName(QStringLiteral("optSex_0"));
    optSex[1] = new QRadioButton(QStringLiteral("Female"), frame6);
    optSex[1]->setObjectName(QStringLiteral("optSex_1"));
    sexLayout->addWidget(optSex[0], 0, 1);
    sexLayout->addWidget(optSex[1], 0, 2);
    sexLayout->addWidget(new QLabel(QStringLiteral("Age:"), frame6), 1, 0);
    txtAge = new QLineEdit(frame6);
    txtAge->setObjectName(QStringLiteral("txtAge"));
    txtAge->setReadOnly(true);
    sexLayout->addWidget(txtAge, 1, 1, 1, 2);
    frame6->setEnabled(true);
    for (QRadioButton* o : optSex)
        o->setAttribute(Qt::WA_TransparentForMouseEvents); // display only
    grid->addWidget(frame6, row, 2, 3, 2);
    ++row;
    const char* timeCaptions[] = {"Starting Time", "Ending Time"};
    for (int i = 0; i < 2; ++i) {
        grid->addWidget(new QLabel(QString::fromLatin1(timeCaptions[i]), this), row, 0);
        cboStartTime[i] = new QComboBox(this);
        cboStartTime[i]->setObjectName(QStringLiteral("cboStartTime_%1").arg(i));
        cboStartTime[i]->setEditable(true);
        // The items run from 01:00:00 AM to 11:00:00 PM. The box is editable, so midnight or a
        // time between the hours can be typed.
        for (int h = 1; h <= 23; ++h)
            cboStartTime[i]->addItem(HourItem(QTime(h, 0)));
        cboStartTime[i]->installEventFilter(this);
        // In an editable list the focus may be reported by the box or by its inner line edit, so
        // both are watched and eventFilter accepts either.
        if (cboStartTime[i]->lineEdit())
            cboStartTime[i]->lineEdit()->installEventFilter(this);
        grid->addWidget(cboStartTime[i], row++, 1);
    }
    grid->addWidget(new QLabel(QStringLiteral("Length/Duration"), this), row, 0);
    lblSchedule35 = new QLabel(this);
    lblSchedule35->setObjectName(QStringLiteral("lblSchedule_35"));
    lblSchedule35->setFrameShape(QFrame::StyledPanel);
    grid->addWidget(lblSchedule35, row++, 1);
    struct Picker {
        const char* caption;
        int box;
        QPushButton** button;
        const char* name;
    };
    // The box numbers are the visible halves of the pairs, and the order is the one pick() uses: 0
    // procedure, 1 surgeon, 2 anesthesiologist.
    const Picker pickers[] = {{"OR Procedure", 2, &cmdProc, "cmdProc"},
                              {"Surgeon", 4, &cmdDoctor1, "cmdDoctor1"},
                              {"Anesthesiologist", 6, &cmdDoctor2, "cmdDoctor2"}};
    for (int i = 0; i < 3; ++i) {
        const Picker& p = pickers[i];
        grid->addWidget(new QLabel(QString::fromLatin1(p.caption), this), row, 0);
        grid->addWidget(txtAdmitted[p.box], row, 1, 1, 2);
        *p.button = new QPushButton(QStringLiteral("..."), this);
        (*p.button)->setObjectName(QString::fromLatin1(p.name));
        grid->addWidget(*p.button, row++, 3);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    const char* optionTexts[] = {"Save", "Cancel"};
    for (int i = 0; i < 2; ++i) {
        cmdAdmittedOption[i] = new QPushButton(QString::fromLatin1(optionTexts[i]), this);
        cmdAdmittedOption[i]->setObjectName(QStringLiteral("cmdAdmittedOption_%1").arg(i));
        buttons->addWidget(cmdAdmittedOption[i]);
        connect(cmdAdmittedOption[i], &QPushButton::clicked, this, [this, i] { cmdAdmittedOption_Click(i); });
    }
    grid->addLayout(buttons, row++, 0, 1, 4);
    connect(Command1, &QPushButton::clicked, this, &ScheduleEntryPanel::Command1_Click);
    connect(cmdProc, &QPushButton::clicked, this, &ScheduleEntryPanel::cmdProc_Click);
    connect(cmdDoctor1, &QPushButton::clicked, this, &ScheduleEntryPanel::cmdDoctor1_Click);
    connect(cmdDoctor2, &QPushButton::clicked, this, &ScheduleEntryPanel::cmdDoctor2_Click);
    hide();
}

// Routes keys and loss of focus to the handlers. Returning true swallows a key; a focus event is
// acted on and then passed along, so the box can still finish its own work.
bool ScheduleEntryPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        for (int i = 0; i < 7; ++i)
            if (watched == txtAdmitted[i] && txtAdmitted_KeyPress(i, static_cast<QKeyEvent*>(event)))
                return true;
        if (watched == cboAdmitted || watched == cboPatientClass) {
            // A typed character goes to the list's KeyPress, any other key
            // to its KeyDown; a key they set to 0 is dropped.
            auto* key = static_cast<QKeyEvent*>(event);
            // Enter and Escape carry control characters, which are not printable, so they count as
            // keys and not as typing.
            const bool typed = !key->text().isEmpty() && key->text().at(0).isPrint();
            int code = typed ? key->text().at(0).unicode() : key->key();
            if (watched == cboAdmitted)
                typed ? cboAdmitted_KeyPress(code) : cboAdmitted_KeyDown(code);
            else
                typed ? cboPatientClass_KeyPress(code) : cboPatientClass_KeyDown(code);
            if (code == 0)
                return true;
        }
    } else if (event->type() == QEvent::FocusOut) {
        for (int i = 0; i < 2; ++i)
            if (watched == cboStartTime[i] || (cboStartTime[i] && watched == cboStartTime[i]->lineEdit()))
                cboStartTime_Validate(i);
    }
    return QFrame::eventFilter(watched, event);
}

// The room and class lists are picked from, never typed into, nor moved
// through by keys; Escape still goes on to the window's Cancel button.
void ScheduleEntryPanel::cboAdmitted_KeyDown(int& KeyCode)
{
    if (KeyCode != Qt::Key_Escape)
        KeyCode = 0;
}

void ScheduleEntryPanel::cboAdmitted_KeyPress(int& KeyAscii) { KeyAscii = 0; }
void ScheduleEntryPanel::cboPatientClass_KeyDown(int& KeyCode) { cboAdmitted_KeyDown(KeyCode); }
void ScheduleEntryPanel::cboPatientClass_KeyPress(int& KeyAscii) { KeyAscii = 0; }

// True tells eventFilter that the key is used up. Enter in a search box opens its picker, where
// box 2 gives 0, 4 gives 1 and 6 gives 2; in the other boxes it does nothing.
bool ScheduleEntryPanel::txtAdmitted_KeyPress(int Index, QKeyEvent* key)
{
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        if (Index == 2 || Index == 4 || Index == 6)
            pick(Index / 2 - 1);
        return true;
    }
    // Codes and names are kept in capitals.
    const QString upper = key->text().toUpper();
    // Keys without text, such as the arrows, and characters that have no other capital go the
    // normal way. insert() puts the capital at the cursor and replaces selected text, as typing
    // would.
    if (upper.isEmpty() || upper == key->text())
        return false;
    txtAdmitted[Index]->insert(upper);
    return true;
}

void ScheduleEntryPanel::cmdProc_Click()
{
    pick(0);
}

void ScheduleEntryPanel::cmdDoctor1_Click()
{
    pick(1);
}

void ScheduleEntryPanel::cmdDoctor2_Click()
{
    pick(2);
}

// The list is emptied first, so this can be called again. There is no catch here: a database error
// reaches the caller.
void ScheduleEntryPanel::Load_PatientClasses()
{
    cboPatientClass->clear();
    const RecordSet rs = db().open(QStringLiteral("SELECT Classification FROM BUILD_FILE..tbcoPatientClass WHERE Status = 1 "
                                                  "ORDER BY Classification"));
    for (const auto& row : rs.rows())
        cboPatientClass->addItem(row.at(0).toString());
    // Adding to an empty list selects its first item; -1 takes that back, so no class is chosen
    // unasked.
    cboPatientClass->setCurrentIndex(-1);
}

void ScheduleEntryPanel::cmdRequestPatient_Click()
{
    for (QLineEdit* e : txtAdmitted)
        e->clear();
    cboAdmitted->setCurrentIndex(-1);
    cboPatientClass->setCurrentIndex(-1);
    txtAge->clear();
    for (QComboBox* c : cboStartTime)
        c->setEditText(QString());
    lblSchedule35->clear();
    for (QRadioButton* o : optSex) {
        // An exclusive group refuses to uncheck its chosen button, so the rule is lifted while the
        // button is cleared and then put back.
        o->setAutoExclusive(false);
        o->setChecked(false);
        o->setAutoExclusive(true);
    }
    Get_ServerDate();
    show();
    raise();
    // A limit from an earlier opening could push the new date up, so it is moved out of the way
    // first. Today becomes the limit once the date is set.
    dtpAdmitted0->setMinimumDate(QDate(1900, 1, 1));
    dtpAdmitted0->setDate(gServerDate.date());
    dtpAdmitted0->setMinimumDate(gServerDate.date());
    // The next full hour: at 14:20 an hour later is 15:20, which is cut to 15:00.
    const QTime start(gServerDate.time().addSecs(3600).hour(), 0);
    cboStartTime[0]->setEditText(HourItem(start));
    // Setting the text moves no focus, so cboStartTime_Validate does not run, and the length stays
    // empty until a time box is left or save() fills it.
    cboStartTime[1]->setEditText(HourItem(Usual_EndTime(start)));
}

void ScheduleEntryPanel::Command1_Click()
{
    try {
        // The patient picked here is the entry's own: the shared search
        // stays on the patient list's pick.
        clsPatientSearch own;
        QString a, b, c;
        if (!own.ValidatePatient(a, b, c))
            return;
        const PatientRecord& p = own.PatientMaster();
        m_hospNum = p.HospitalNumber;
        txtAdmitted[0]->setText(p.LastName.trimmed() + QStringLiteral(", ") + p.FirstName.trimmed() + QLatin1Char(' ')
                                + p.MiddleName.trimmed());
        if (p.Sex == QLatin1String("M"))
            optSex[0]->setChecked(true);
        else if (p.Sex == QLatin1String("F"))
            optSex[1]->setChecked(true);
        // The age is counted to the server's date, not to the workstation's.
        Get_ServerDate();
        // Without a birth date the age stays empty.
        txtAge->setText(p.BirthDate.isValid() ? QString::number(p.BirthDate.date().daysTo(gServerDate.date()) / 365) : QString());
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

// What stands in the box serves as search text, and a pick replaces it with the name or
// description found. Index 1 uses box 4 with code box 3, index 2 box 6 with code box 5. Without a
// pick both keep their text.
void ScheduleEntryPanel::pick(int Index)
{
    try {
        if (Index == 0) {
            QString code, description;
            if (Pick_ORProcedure(QStringLiteral("OR"), txtAdmitted[2]->text(), code, description)) {
                txtAdmitted[1]->setText(code);
                txtAdmitted[2]->setText(description);
            }
            return;
        }
        QLineEdit* name = txtAdmitted[Index == 1 ? 4 : 6];
        // Pick_Doctor writes the name to a label, so a temporary one carries it to the line edit.
        // setText does not emit textEdited, so the handler connected in the constructor does not
        // clear the code just stored.
        QLabel shown;
        if (Pick_Doctor(name->text(), txtAdmitted[Index == 1 ? 3 : 5], &shown))
            name->setText(shown.text());
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

// ok is false when either time cannot be read, and the result is then 0. Otherwise 09:00 to 10:30
// gives 90, and an end at or before the start gives 0 or less, so callers test both ok and the
// number.
int ScheduleEntryPanel::lengthMinutes(bool& ok) const
{
    const QTime from = readTime(cboStartTime[0]->currentText());
    const QTime to = readTime(cboStartTime[1]->currentText());
    ok = from.isValid() && to.isValid();
    return ok ? from.secsTo(to) / 60 : 0;
}

void ScheduleEntryPanel::cboStartTime_Validate(int Index)
{
    try {
        // With either time empty there is nothing to measure, so leaving a box just emptied brings
        // no message.
        if (cboStartTime[0]->currentText().trimmed().isEmpty() || cboStartTime[1]->currentText().trimmed().isEmpty())
            return;
        // Leaving the starting time writes a new proposed end over the one shown, cut to its hour:
        // a proposal of 10:30 is written as 10:00:00 AM.
        if (Index == 0) {
            const QTime from = readTime(cboStartTime[0]->currentText());
            if (from.isValid())
                cboStartTime[1]->setEditText(HourItem(Usual_EndTime(from)));
        }
        bool ok = false;
        const int minutes = lengthMinutes(ok);
        // The length label keeps its previous text after this message; save() makes the same test
        // before it stores anything.
        if (!ok || minutes < 1) {
            MsgBox(kInvalidEnd, vbCritical, kNotification);
            return;
        }
        lblSchedule35->setText(QString::number(minutes));
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

// Cancel forgets the patient's number and hides the form. A save that is refused leaves the form
// open, because save() itself hides it after a successful write.
void ScheduleEntryPanel::cmdAdmittedOption_Click(int Index)
{
    if (Index == 0) {
        try {
            save();
        } catch (const std::exception& e) {
            Show_Error(e);
        }
        return;
    }
    m_hospNum.clear();
    hide();
}

// Times, required fields, start, room and signature are checked in that order before the write.
// The first refusal returns with the entries kept.
void ScheduleEntryPanel::save()
{
    QString signer;
    bool ok = false;
    const int minutes = lengthMinutes(ok);
    if (!ok || minutes < 1) {
        MsgBox(kInvalidEnd, vbCritical, kNotification);
        return;
    }
    struct Check {
        QString text;
        const char* message;
    };
    // Tested from top to bottom, stopping at the first empty text, so the user gets one message at
    // a time. The surgeon is judged by the hidden code, which typing over the name clears.
    QList<Check> checks{{txtAdmitted[0]->text(), "Incomplete data. Please enter patient name."},
                        {cboAdmitted->currentText(), "Incomplete data. Please select OR room."},
                        {txtAdmitted[3]->text().trimmed(), "Incomplete data. Please enter Surgeon."},
                        {txtAdmitted[2]->text(), "Incomplete data. Please enter Procedure."}};
    if (gSettings->RequireAnestSchedule())
        checks.append({txtAdmitted[6]->text(), "Incomplete data. Please enter Anesthesiologist."});
    for (const Check& c : checks)
        if (c.text.isEmpty()) {
            MsgBox(QString::fromLatin1(c.message), vbInformation, kNotification);
            return;
        }
    // The clock is read again because the form may have been open for a while. The start must lie
    // after it: at 14:00:00 a start of 14:00 today is refused and 15:00 passes.
    Get_ServerDate();
    const QTime fromTime = readTime(cboStartTime[0]->currentText());
    const QDateTime from(dtpAdmitted0->date(), fromTime);
    if (from <= gServerDate) {
        MsgBox(QStringLiteral("Invalid Schedule Date and Time.\r\n\r\nIt must not be the same or earlier than the current date and time."),
               vbInformation, kNotification);
        return;
    }
    // The values below take the length from this label, which may still be empty if no time box
    // was left since the form opened.
    lblSchedule35->setText(QString::number(minutes));
    // A room removed since the list was filled refuses the entry instead of
    // leaving the operation without a room.
    const QString roomId = Get_ORRoomID(cboAdmitted->currentText());
    if (roomId.isEmpty()) {
        MsgBox(QStringLiteral("Invalid OR Room. Please check build file of rooms."), vbInformation, kNotification);
        return;
    }
    const QDateTime to = from.addSecs(qint64(minutes) * 60);
    const QString format = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    // Asked before the signature, so the user does not sign for a room that is refused. Book_Room
    // gets the same room and times later.
    if (!Check_RoomSchedule(roomId, from.toString(format), to.toString(format), QString()))
        return;
    signer = Revalidate_User(QStringLiteral("Selected operation schedule will not be saved! \r\n"
                                            "Are you sure you want to confirm this operation schedule?"),
                             kNotification, vbInformation);
    if (signer.isEmpty())
        return;
    const QString crlf = QStringLiteral("\r\n");
    const QString description = QStringLiteral("Patient Name :") + txtAdmitted[0]->text() + crlf + QStringLiteral("Procedure :")
        + txtAdmitted[2]->text() + crlf + QStringLiteral("Surgeon:") + txtAdmitted[4]->text() + crlf
        + QStringLiteral("Anesthesiologist :") + txtAdmitted[6]->text() + crlf
        + QStringLiteral("Patient Class :") + cboPatientClass->currentText() + crlf;
    // The time is passed on as it stands in the box, behind a month-first date, so 2:00 PM and
    // 02:00:00 PM both go through unchanged.
    const QString when = dtpAdmitted0->date().toString(QStringLiteral("MM/dd/yyyy ")) + cboStartTime[0]->currentText();
    const QString sex = optSex[0]->isChecked() ? QStringLiteral("M") : optSex[1]->isChecked() ? QStringLiteral("F")
                                                                                              : QString();
    // Passed by position, so the order must follow the parameters of the stored procedure. The
    // start text fills two places, and the empty string between them and the signer holds a place
    // of its own.
    const QVariantList values{when,
                              description,
                              when,
                              QString(),
                              signer,
                              txtAdmitted[1]->text(),
                              txtAdmitted[3]->text(),
                              txtAdmitted[5]->text(),
                              AdmittedHospNum(),
                              gStationID.toString(),
                              roomId,
                              lblSchedule35->text(),
                              txtAge->text(),
                              sex,
                              txtAdmitted[2]->text(),
                              cboPatientClass->currentText()};
    QString transNum;
    // Book_Room supplies the connection and runs this write; transNum stays empty if no row comes
    // back. On false the entry remains open and m_lastTransNum unchanged.
    const bool written = Book_Room(roomId, from, to, QString(), [&](Connection& c) {
        const RecordSet rs = c.call(QStringLiteral("SCHEDULE..sp_Save_RequestORSchedule_ForPatient_ToBe_Admitted"), values);
        transNum = rs.Eof() ? QString() : rs.Fields(QStringLiteral("TransNum")).toString();
    });
    if (!written)
        return;
    m_lastTransNum = transNum;
    MsgBox(QStringLiteral("Schedule successfully saved."), vbOKOnly, kNotification);
    hide();
    mainWindowLink().checkScheduleRequests();
    emit saved();
    // Cleared last, so the number is still held while directly connected slots of saved() run.
    m_hospNum.clear();
}
