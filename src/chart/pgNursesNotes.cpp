/*
 * Lets a user write notes for the chart's patient on one tab, and browse, change, delete and print
 * earlier ones on the other. Get_NurseNotes fills the grid, whose hidden last column holds each
 * note's key; a click on a row loads the note's text by that key, and the handlers for editing,
 * deleting and printing a selection read it from the current row again. Writing needs a signer
 * from the validation dialog, and changing or deleting a note also needs that signer to pass
 * Check_NoteAuthor. Editing takes three steps in order: click a row, press Edit, press Update.
 */
#include "chart/pgNursesNotes.h"
#include "platform/ui/guard.h"

#include "chart/chartpatient.h"
#include "chart/modNursesNotes.h"
#include "components/clsCurrentuser.h"
#include "hospitaldb/visitnumber.h"
#include "platform/db/connection.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/form.h"
#include "platform/ui/msgbox.h"
#include "platform/vb/vb.h"
#include "shared/windowlinks.h"
#include "shared/frmTransaction_UserValidation.h"
#include "shared/globals.h"
#include "shared/modCommon.h"
#include "shared/modReports.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Column 0 is the grid's narrow margin, so data begins at 1. The order follows the fields returned
// by Nurse_GetNotes: field 0 lands in colDateTime and field 4 in colTransNum.
enum Col { colDateTime = 1,
           colShift = 2,
           colAuthor = 3,
           colUserID = 4,
           colTransNum = 5 };

const QString kNotification = QStringLiteral("Notification");

QString cellText(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return QString();
    return vb::CStr(v);
}

// Whether the patient list is showing in-patients (without the list:
// whether the chart's patient is one).
bool listShowsInpatients(const ChartPatient& chart)
{
    if (patientListLink().isLoaded())
        return patientListLink().listsInPatients();
    // Without the list the chart's number decides: an empty number does not count as an
    // in-patient, and neither does a visit number in upper or lower case.
    const QString id = chart.AdmissionNumber().trimmed();
    return !id.isEmpty() && !isVisitNumber(id, Qt::CaseInsensitive);
}

} // namespace

pgNursesNotes::pgNursesNotes(ChartPatient& chart, QWidget* parent) : QWidget(parent), m_chart(chart)
{
    setObjectName(QStringLiteral("pgNursesNotes"));
    buildControls();
}

// Array indexes carry the meaning: dates 0 and 1 and shift 0 belong to the entry tab, dates 2 and
// 3 and shift 1 to the past notes. The object names repeat these indexes.
void pgNursesNotes::buildControls()
{
    auto* layout = new QVBoxLayout(this);
    SSNotebookNotes = new QTabWidget(this);
    SSNotebookNotes->setObjectName(QStringLiteral("SSNotebookNotes"));
    layout->addWidget(SSNotebookNotes);
    auto* entryPage = new QWidget(SSNotebookNotes);
    auto* pastPage = new QWidget(SSNotebookNotes);
    SSNotebookNotes->addTab(entryPage, QStringLiteral("Notes Entry"));
    SSNotebookNotes->addTab(pastPage, QStringLiteral("Past Notes"));

    auto makeDate = [](QWidget* parent, int i, bool date) {
        auto* d = new QDateTimeEdit(parent);
        d->setObjectName(QStringLiteral("dtpNotes_%1").arg(i));
        d->setDisplayFormat(date ? QStringLiteral("MM/dd/yyyy") : QStringLiteral("hh:mm:ss AP"));
        d->setCalendarPopup(date);
        return d;
    };
    auto makeShift = [](QWidget* parent, int i) {
        auto* c = new QComboBox(parent);
        c->setObjectName(QStringLiteral("cboShift_%1").arg(i));
        // An editable box can show a stored shift that is not in its list, which
        // mshflexPrevNotes_Click depends on.
        c->setEditable(true);
        c->addItems(Nurse_StandardShifts());
        c->setCurrentIndex(0);
        return c;
    };
    auto makeButton = [](QWidget* parent, const QString& name, const QString& caption) {
        auto* b = new QPushButton(caption, parent);
        b->setObjectName(name);
        return b;
    };

    // Notes Entry.
    auto* entry = new QGridLayout(entryPage);
    dtpNotes[0] = makeDate(entryPage, 0, true);
    dtpNotes[1] = makeDate(entryPage, 1, false);
    cboShift[0] = makeShift(entryPage, 0);
    txtNotesEntry = new QPlainTextEdit(entryPage);
    txtNotesEntry->setObjectName(QStringLiteral("txtNotesEntry"));
    txtNotesEntry->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    cmdSaveNotes[0] = makeButton(entryPage, QStringLiteral("cmdSaveNotes_0"), QStringLiteral("Save"));
    cmdSaveNotes[0]->setEnabled(false);
    entry->addWidget(new QLabel(QStringLiteral("Date :"), entryPage), 0, 0);
    entry->addWidget(dtpNotes[0], 0, 1);
    entry->addWidget(new QLabel(QStringLiteral("Time :"), entryPage), 0, 2);
    entry->addWidget(dtpNotes[1], 0, 3);
    entry->addWidget(new QLabel(QStringLiteral("Shift :"), entryPage), 0, 4);
    entry->addWidget(cboShift[0], 0, 5);
    entry->addWidget(new QLabel(QStringLiteral("Notes...."), entryPage), 1, 0);
    entry->addWidget(txtNotesEntry, 2, 0, 1, 6);
    entry->addWidget(cmdSaveNotes[0], 3, 5);

    // Past Notes.
    auto* past = new QGridLayout(pastPage);
    mshflexPrevNotes = new FlexGrid(pastPage);
    mshflexPrevNotes->setObjectName(QStringLiteral("mshflexPrevNotes"));
    dtpNotes[2] = makeDate(pastPage, 2, true);
    dtpNotes[3] = makeDate(pastPage, 3, false);
    cboShift[1] = makeShift(pastPage, 1);
    txtPrevNotes = new QPlainTextEdit(pastPage);
    txtPrevNotes->setObjectName(QStringLiteral("txtPrevNotes"));
    txtPrevNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    lblInfo13 = new QLabel(pastPage);
    lblInfo13->setObjectName(QStringLiteral("lblInfo_13"));
    cmdSaveNotes[1] = makeButton(pastPage, QStringLiteral("cmdSaveNotes_1"), QStringLiteral("Edit"));
    cmdSaveNotes[2] = makeButton(pastPage, QStringLiteral("cmdSaveNotes_2"), QStringLiteral("Update"));
    cmdNotesPrint = makeButton(pastPage, QStringLiteral("cmdNotesPrint"), QStringLiteral("Print Selection"));
    cmdDeleteNote = makeButton(pastPage, QStringLiteral("cmdDeleteNote"), QStringLiteral("&Delete Selection"));
    cmdPrintAll = makeButton(pastPage, QStringLiteral("cmdPrintAll"), QStringLiteral("Print &All Notes"));
    cmdNotesPrint->setEnabled(false);
    past->addWidget(mshflexPrevNotes, 0, 0, 1, 6);
    past->addWidget(new QLabel(QStringLiteral("Date :"), pastPage), 1, 0);
    past->addWidget(dtpNotes[2], 1, 1);
    past->addWidget(new QLabel(QStringLiteral("Time :"), pastPage), 1, 2);
    past->addWidget(dtpNotes[3], 1, 3);
    past->addWidget(new QLabel(QStringLiteral("Shift :"), pastPage), 1, 4);
    past->addWidget(cboShift[1], 1, 5);
    past->addWidget(new QLabel(QStringLiteral("Notes...."), pastPage), 2, 0);
    past->addWidget(txtPrevNotes, 3, 0, 1, 6);
    past->addWidget(new QLabel(QStringLiteral("Entered By:"), pastPage), 4, 0);
    past->addWidget(lblInfo13, 4, 1, 1, 2);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cmdSaveNotes[1], cmdSaveNotes[2], cmdNotesPrint, cmdDeleteNote, cmdPrintAll})
        buttons->addWidget(b);
    past->addLayout(buttons, 5, 0, 1, 6);
    // Must come after the controls of this tab are created, because it goes through their
    // pointers. It also switches Edit off until a note is clicked.
    Enable_NoteEditing(false);

    for (int i = 0; i < 3; ++i)
        connect(cmdSaveNotes[i], &QPushButton::clicked, this, [this, i] { cmdSaveNotes_Click(i); });
    connect(txtNotesEntry, &QPlainTextEdit::textChanged, this, &pgNursesNotes::txtNotesEntry_Change);
    connect(mshflexPrevNotes, &FlexGrid::Click, this, &pgNursesNotes::mshflexPrevNotes_Click);
    connect(cmdDeleteNote, &QPushButton::clicked, this, &pgNursesNotes::cmdDeleteNote_Click);
    connect(cmdNotesPrint, &QPushButton::clicked, this, &pgNursesNotes::cmdNotesPrint_Click);
    connect(cmdPrintAll, &QPushButton::clicked, this, &pgNursesNotes::cmdPrintAll_Click);
}

// Asks for a signature until one is given or the user declines to go on. An empty result means
// that the action was given up, and callers must stop on it.
QString pgNursesNotes::revalidate(const QString& question, const QString& title)
{
    QString signer;
    for (;;) {
        signer = form<frmTransaction_UserValidation>().Validate();
        if (!signer.isEmpty())
            return signer;
        if (MsgBox(QStringLiteral("Unable to continue this transaction! ") + vbCrLf + question, vbYesNo + vbInformation, title)
            != vbYes)
            return QString();
    }
}

QString pgNursesNotes::currentTransNum() const
{
    return mshflexPrevNotes->TextMatrix(mshflexPrevNotes->Row(), colTransNum).trimmed();
}

QString pgNursesNotes::currentAuthor() const
{
    return mshflexPrevNotes->TextMatrix(mshflexPrevNotes->Row(), colAuthor).trimmed();
}

// Names the author of the current row, so it has to be called before the grid is reloaded or
// another row becomes current.
void pgNursesNotes::refuseAuthor(const QString& action)
{
    MsgBox(QStringLiteral("You are not allowed to %1 this notes entered by: ").arg(action) + currentAuthor(), vbCritical,
           kNotification);
}

// Prefers the shift table and falls back to the client's list when the table is empty or cannot be
// read. ShiftsFromTable records the outcome and tells Get_NurseNotes whether to propose a shift.
// Calling this after Get_NurseNotes would put both boxes back to their first entry and lose the
// proposal.
void pgNursesNotes::Load_NurseShifts()
{
    ShiftsFromTable = false;
    QStringList shifts;
    try {
        shifts = Nurse_TableShifts();
    } catch (...) {
        LogDroppedFailure("reading the shift table");
        shifts.clear();
    }
    if (shifts.isEmpty()) {
        Load_ClientShifts();
        return;
    }
    ShiftsFromTable = true;
    for (QComboBox* c : cboShift) {
        c->clear();
        c->addItems(shifts);
        c->setCurrentIndex(0);
    }
}

void pgNursesNotes::Load_ClientShifts()
{
    const QStringList shifts = Nurse_ClientShifts(gHospitalCode);
    for (QComboBox* c : cboShift) {
        c->clear();
        c->addItems(shifts);
        c->setCurrentIndex(0);
    }
}

void pgNursesNotes::Get_NurseNotes()
{
    FlexGrid* grid = mshflexPrevNotes;
    try {
        // Called first because the date limit, the time and the proposed shift below are taken
        // from gServerDate and not from the workstation's clock.
        Get_ServerDate();
        const QString admitted = m_chart.DateAdmitted().trimmed();
        const QDate today = gServerDate.date();
        // A note can be dated from the day of admission to today; without an admission date the
        // range starts in 1900. The range is set before the date, because the widget keeps its
        // date inside the limits and yesterday's maximum would hold today back.
        dtpNotes[0]->setDateRange(admitted.isEmpty() ? QDate(1900, 1, 1) : vb::DateValue(admitted), today);
        dtpNotes[0]->setDate(today);
        dtpNotes[1]->setTime(gServerDate.time());
        cmdSaveNotes[1]->setEnabled(false);
        // A shift is proposed only when the list did not come from the table. If the box does not
        // contain it, findText returns -1 and the selection stays as it is.
        if (!ShiftsFromTable) {
            const QString shift = Propose_NurseShift(gServerDate.time());
            const int i = cboShift[0]->findText(shift);
            if (i >= 0)
                cboShift[0]->setCurrentIndex(i);
        }

        // Drawing is held back while the rows are filled. The normal path and the handler below
        // both switch it on again, and a new exit in between would have to do the same.
        grid->setRedraw(false);
        grid->clearRows();
        grid->setFormatString(QStringLiteral("|<Date / Time|<Day Shift|<Entered By|<User ID|"));
        const int widths[] = {1, 1700, 1000, 2500, 1000, 0};
        for (int c = 0; c < 6; ++c)
            grid->setColWidth(c, widths[c]);
        RecordSet rs = db().call(QStringLiteral("STATION..Nurse_GetNotes"), {m_chart.AdmissionNumber()});
        // One header row plus at least one data row: no notes give 2 rows, three notes give 4.
        // mshflexPrevNotes_Click relies on this to recognise an empty list.
        grid->setRows(qMax(rs.RecordCount(), 1) + 1);
        for (int row = 1; !rs.Eof(); rs.MoveNext(), ++row)
            for (int c = 0; c < 5; ++c)
                grid->setTextMatrix(row, c + 1, cellText(rs.Fields(c).Value()));
        grid->fitColumns({colTransNum});
        grid->setEnabled(rs.RecordCount() > 0);
        grid->setRedraw(true);
        txtNotesEntry->setFocus();
    } catch (const std::exception& e) {
        grid->setRedraw(true);
        Show_Error(e);
    }
}

void pgNursesNotes::txtNotesEntry_Change()
{
    if (listShowsInpatients(m_chart))
        cmdSaveNotes[0]->setEnabled(true);
}

void pgNursesNotes::cmdSaveNotes_Click(int Index)
{
    QString signer;
    switch (Index) {
    case 0: {
        // textChanged also fires when text is removed, so Save can be enabled over an empty box.
        // The text is therefore tested before the user is asked to sign.
        if (txtNotesEntry->toPlainText().isEmpty()) {
            MsgBox(QStringLiteral("No data to save."), vbInformation, kNotification);
            cmdSaveNotes[0]->setEnabled(false);
            return;
        }
        signer = revalidate(QStringLiteral("Are you sure you want to save Nurses Notes?"), kNotification);
        if (signer.isEmpty())
            return;
        try {
            Get_ServerDate();
            // Switched off before the write, so that a second click cannot store the same note
            // twice.
            cmdSaveNotes[0]->setEnabled(false);
            Save_NurseNote(m_chart.AdmissionNumber(), QDateTime(dtpNotes[0]->date(), dtpNotes[1]->time()),
                           txtNotesEntry->toPlainText(), cboShift[0]->currentText(), signer,
                           gStationID.toString());
        } catch (const std::exception& e) {
            // Nothing was stored and the note is still there: Save stays at
            // hand for the next try.
            cmdSaveNotes[0]->setEnabled(true);
            Show_Error(e);
            return;
        }
        dtpNotes[0]->setDate(gServerDate.date());
        txtNotesEntry->clear();
        Get_NurseNotes();
        return;
    }
    case 1: {
        signer = revalidate(QStringLiteral("Are you sure you want to Edit this Nurses Notes?"), QStringLiteral("Confirmation"));
        if (signer.isEmpty())
            return;
        try {
            if (!Check_NoteAuthor(currentTransNum(), signer)) {
                refuseAuthor(QStringLiteral("edit"));
                cmdSaveNotes[1]->setEnabled(false);
                return;
            }
        } catch (const std::exception& e) {
            Show_Error(e);
            return;
        }
        m_editUser = signer.trimmed();
        Enable_NoteEditing(true);
        return;
    }
    case 2: {
        try {
            // Checked again because the grid stays usable while a note is edited, and the current
            // row may be another note than the one Edit was signed for.
            if (!Check_NoteAuthor(currentTransNum(), m_editUser)) {
                refuseAuthor(QStringLiteral("edit"));
                cmdSaveNotes[1]->setEnabled(false);
                return;
            }
            // Closes the fields and both buttons before the write. After a failure they stay
            // closed, and the user has to click a row and sign for Edit again.
            Enable_NoteEditing(false);
            Update_NurseNote(currentTransNum(), cboShift[1]->currentText(),
                             QDateTime(dtpNotes[2]->date(), dtpNotes[3]->time()), txtPrevNotes->toPlainText());
            MsgBox(QStringLiteral("Nurses notes successfully updated."), vbInformation, kNotification);
        } catch (const std::exception& e) {
            Show_Error(e);
            return;
        }
        Get_NurseNotes();
        return;
    }
    default:
        return;
    }
}

// Loads the clicked note into the fields below the grid. The grid holds no note text, so it is
// read from the table by key. Update is switched off first, so that after moving to another note
// the user must go through Edit and its signature before saving.
void pgNursesNotes::mshflexPrevNotes_Click()
{
    FlexGrid* grid = mshflexPrevNotes;
    cmdSaveNotes[2]->setEnabled(false);
    if (grid->TextMatrix(1, colDateTime).isEmpty() && grid->Rows() <= 2)
        return;
    try {
        lblInfo13->setText(QStringLiteral(" ") + currentAuthor());
        cmdSaveNotes[1]->setEnabled(true);
        bool ok = false;
        // For a text that is no number, ok becomes false and the query looks for -1 instead.
        const qlonglong key = currentTransNum().toLongLong(&ok);
        const RecordSet rs = db().open(QStringLiteral("SELECT Transdate, Dayshift, Notes FROM STATION..tbNurseNotes WHERE TransNum = ?"),
                                       {ok ? QVariant(key) : QVariant(-1)});
        if (rs.Eof()) {
            cmdNotesPrint->setEnabled(false);
            return;
        }
        const QDateTime taken = rs.Fields(QStringLiteral("Transdate")).toDateTime();
        dtpNotes[2]->setDate(taken.date());
        dtpNotes[3]->setTime(taken.time());
        cboShift[1]->setCurrentText(rs.Fields(QStringLiteral("Dayshift")).toString());
        txtPrevNotes->setPlainText(rs.Fields(QStringLiteral("Notes")).toString());
        cmdNotesPrint->setEnabled(true);
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

// The key is read once at the start and used for both the author check and the delete, so both
// concern the note that was current when the user was asked. The signature is requested a single
// time, without the retry of revalidate, and an empty one ends the action without a message.
void pgNursesNotes::cmdDeleteNote_Click()
{
    QString signer;
    const QString transNum = currentTransNum();
    if (transNum.isEmpty()) {
        MsgBox(QStringLiteral("Sorry, no data to delete."), vbInformation, kNotification);
        return;
    }
    if (MsgBox(QStringLiteral("Are you sure you want to delete this Nurses Notes?"), vbYesNo + vbQuestion,
               QStringLiteral("Confirmation"))
        != vbYes)
        return;
    signer = form<frmTransaction_UserValidation>().Validate();
    const QString user = signer.trimmed();
    if (user.isEmpty())
        return;
    try {
        if (!Check_NoteAuthor(transNum, user)) {
            refuseAuthor(QStringLiteral("delete"));
            return;
        }
        Delete_NurseNote(transNum, m_chart.AdmissionNumber(), user, gStationID.toString());
    } catch (const std::exception& e) {
        Show_Error(e);
        return;
    }
    // Reached only after a successful delete. The list is read again, then the fields are locked
    // and the text is emptied, so the deleted note does not stay on screen.
    Get_NurseNotes();
    Enable_NoteEditing(false);
    txtPrevNotes->clear();
}

// The report receives its values by position: admission number, note key, hospital address. A key
// that is not a number is passed as 0.
void pgNursesNotes::cmdNotesPrint_Click()
{
    try {
        bool ok = false;
        const qlonglong key = currentTransNum().toLongLong(&ok);
        Open_Report(Report_Path(QStringLiteral("NursesNotes.rpt")),
                    {m_chart.AdmissionNumber().trimmed(), ok ? key : 0, gHospitalAddress});
        Show_Report(false, QStringLiteral("Nurses Notes"), false, false, false);
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

void pgNursesNotes::cmdPrintAll_Click()
{
    try {
        // gCurrentUser may be null, and the report then gets an empty name.
        Open_Report(Report_Path(QStringLiteral("NursesNotes_PrintAll.rpt")),
                    {m_chart.AdmissionNumber().trimmed(), gCurrentUser ? gCurrentUser->EmployeeName() : QString()});
        Show_Report(false, QStringLiteral("Nurses Notes"), false, false, false);
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

// Switches the whole editing group at once, the Edit button included. After a call with false, a
// click on a note is what makes Edit available again. The text box is also made read-only, in step
// with its enabled state.
void pgNursesNotes::Enable_NoteEditing(bool Enabled)
{
    for (QWidget* w : std::initializer_list<QWidget*>{cmdSaveNotes[1], cmdSaveNotes[2], dtpNotes[2], dtpNotes[3], cboShift[1], txtPrevNotes})
        w->setEnabled(Enabled);
    txtPrevNotes->setReadOnly(!Enabled);
}
