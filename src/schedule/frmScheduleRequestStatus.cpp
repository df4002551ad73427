/*
 * Lists the confirmed operations of one day and lets the user print, revoke or edit the chosen
 * one. Form_Load sets the date filter to the server's day and runs cmdSearch_Click, which refills
 * the grid from the database; a new date, Enter in the search box and a finished revoke or edit
 * run the same search. Print, Revoke and Edit go off with each search and come back with a click
 * on the grid, and they read their values from the grid's current row through cell. A revoke is
 * first checked against the database, because the list may be out of date by then.
 */
#include "schedule/frmScheduleRequestStatus.h"

#include "components/clsCurrentuser.h"
#include "platform/db/connection.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/guard.h"
#include "platform/ui/msgbox.h"
#include "platform/vb/vb.h"
#include "schedule/frmEditORSchedule.h"
#include "schedule/modScheduleCommon.h"
#include "schedule/scheduleentry.h"
#include "shared/frmTransaction_UserValidation.h"
#include "shared/globals.h"
#include "shared/modCommon.h"
#include "shared/modReports.h"

#include <QComboBox>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QDialog>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Sizes below are given in twips and divided by this: 15000 by 8400 twips make a window of 1000 by
// 560 pixels.
constexpr int twips = 15; // per pixel

// Column of the grid that holds the schedule's TransNum.
constexpr int colTransNum = 9;
constexpr int colRoomId = 11; // the list shows the room's name in column 6

const QString kSelectFirst = QStringLiteral("Please select confirmed schedule.");

// A combo box whose text the keyboard cannot change: the search kind is
// picked from its list only.
class KindCombo : public QComboBox {
public:
    using QComboBox::QComboBox;

protected:
    // The key is accepted and dropped, so it neither changes the choice nor travels on to the
    // dialog; this holds for the arrows and Escape too.
    void keyPressEvent(QKeyEvent* e) override { e->accept(); }
};

// Shows `text` in a pick-only list, adding it when the list lacks it: the
// panel's lists may not have been filled.
void showInList(QComboBox* list, const QString& text)
{
    // findText matches the whole text and its case, so a name that differs only in case is added
    // as a new item at the end.
    int at = list->findText(text);
    if (at < 0) {
        list->addItem(text);
        at = list->count() - 1;
    }
    list->setCurrentIndex(at);
}

} // namespace

// Gives the button by the index that cmdPending_Click uses, not by its place on screen; an index
// outside 0 to 3 gives nullptr.
QPushButton* frmScheduleRequestStatus::cmdPending(int Index) const
{
    QPushButton* const items[] = {cmdPending0, cmdPending1, cmdPending2, cmdPending3};
    return Index >= 0 && Index < 4 ? items[Index] : nullptr;
}

QWidget* frmScheduleRequestStatus::createWindow()
{
    return new QDialog;
}

void frmScheduleRequestStatus::buildControls(QWidget* w)
{
    w->setWindowTitle(QStringLiteral("List of Confirmed Schedules"));
    w->resize(15000 / twips, 8400 / twips);
    auto* layout = new QVBoxLayout(w);

    auto* search = new QHBoxLayout;
    layout->addLayout(search);
    auto* searchBy = addControl<QLabel>(w, "Label1_1");
    searchBy->setText(QStringLiteral("Search By:"));
    cboBySearch = new KindCombo(w);
    cboBySearch->setObjectName(QStringLiteral("cboBySearch"));
    cboBySearch->addItems({QStringLiteral("Last name"), QStringLiteral("Adm #"), QStringLiteral("Hospital #")});
    cboBySearch->setCurrentIndex(0);
    txtSearch = addControl<QLineEdit>(w, "txtSearch");
    txtSearch->setMinimumWidth(3600 / twips);
    cmdSearch = addControl<QPushButton>(w, "cmdSearch");
    cmdSearch->setText(QStringLiteral("&Search"));
    auto* dateFilter = addControl<QLabel>(w, "Label1_3");
    dateFilter->setText(QStringLiteral("Date Filter:"));
    dtpFilterDate = addControl<QDateEdit>(w, "dtpFilterDate");
    dtpFilterDate->setCalendarPopup(true);
    dtpFilterDate->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    // The element type is spelled out because the braces mix labels, boxes and a button, from
    // which the compiler could not deduce one common type.
    for (QWidget* c : std::initializer_list<QWidget*>{searchBy, cboBySearch, txtSearch, cmdSearch, dateFilter, dtpFilterDate})
        search->addWidget(c);
    search->addStretch(1);

    fraPendingRequest = addControl<QFrame>(w, "fraPendingRequest");
    fraPendingRequest->setFrameShape(QFrame::Box);
    auto* frame = new QVBoxLayout(fraPendingRequest);
    frame->setContentsMargins(4, 4, 4, 4);
    mshflexPending = addControl<FlexGrid>(fraPendingRequest, "mshflexPending");
    frame->addWidget(mshflexPending);
    layout->addWidget(fraPendingRequest, 1);

    auto* status = new QHBoxLayout;
    layout->addLayout(status);
    lblInstructions1 = addControl<QLabel>(w, "lblInstructions_1");
    lblInstructions1->setText(QStringLiteral("Click on the List to Select a Patient."));
    lbl1 = addControl<QLabel>(w, "lbl1");
    lbl1->setText(QStringLiteral("Rec. No."));
    lblRecNum = addControl<QLabel>(w, "lblRecNum");
    status->addWidget(lblInstructions1);
    status->addWidget(lbl1);
    status->addWidget(lblRecNum);
    status->addStretch(1);

    // Print, Revoke, Edit, Exit from left to right, as designed.
    auto* buttonRow = new QHBoxLayout;
    layout->addLayout(buttonRow);
    buttonRow->addStretch(1);
    const char* names[] = {"cmdPending_0", "cmdPending_1", "cmdPending_2", "cmdPending_3"};
    const QString captions[] = {QStringLiteral("Print Confirmation Slip"), QStringLiteral("Revoke"), QStringLiteral("Exit"),
                                QStringLiteral("Edit")};
    // Pointers to the members let the loop below both create the buttons and store them in the
    // form; each click handler keeps its own copy of i.
    Ctl<QPushButton>* buttons[] = {&cmdPending0, &cmdPending1, &cmdPending2, &cmdPending3};
    for (int i = 0; i < 4; ++i) {
        *buttons[i] = addControl<QPushButton>(w, names[i]);
        (*buttons[i])->setText(captions[i]);
        connect(*buttons[i], &QPushButton::clicked, this, [this, i] { cmdPending_Click(i); });
    }
    // Only the layout swaps the last two: index 2 stays Exit and 3 stays Edit, as cmdPending_Click
    // expects.
    for (int i : {0, 1, 3, 2})
        buttonRow->addWidget(*buttons[i]);

    pctEdit = new ScheduleEntryPanel(w);
    pctEdit->setObjectName(QStringLiteral("pctEdit"));
    // In this copy the names of procedure and doctors are shown, not typed.
    for (int i : {2, 4, 6})
        pctEdit->txtAdmitted[i]->setReadOnly(true);
    layout->addWidget(pctEdit);
    pctEdit->hide();

    connect(cmdSearch, &QPushButton::clicked, this, &frmScheduleRequestStatus::cmdSearch_Click);
    connect(dtpFilterDate, &QDateEdit::dateChanged, this, &frmScheduleRequestStatus::dtpFilterDate_Change);
    // A date picked in the calendar, even the one already shown, searches
    // again: picking today's date shows what came in since.
    connect(dtpFilterDate->calendarWidget(), &QCalendarWidget::clicked, this, &frmScheduleRequestStatus::dtpFilterDate_Click);
    connect(dtpFilterDate->calendarWidget(), &QCalendarWidget::activated, this, &frmScheduleRequestStatus::dtpFilterDate_Click);
    connect(txtSearch, &QLineEdit::returnPressed, this, [this] { txtSearch_KeyPress(QChar::CarriageReturn); });
    connect(mshflexPending, &FlexGrid::Click, this, &frmScheduleRequestStatus::mshflexPending_Click);
    connect(mshflexPending, &FlexGrid::EnterCell, this, &frmScheduleRequestStatus::mshflexPending_EnterCell);
}

// Picking a date searches at once.
void frmScheduleRequestStatus::dtpFilterDate_Change()
{
    cmdSearch_Click();
}

void frmScheduleRequestStatus::dtpFilterDate_Click()
{
    cmdSearch_Click();
}

void frmScheduleRequestStatus::txtSearch_KeyPress(int KeyAscii)
{
    if (KeyAscii == QChar::CarriageReturn)
        cmdSearch_Click();
}

void frmScheduleRequestStatus::Form_Load()
{
    try {
        Get_ServerDate();
        {
            // Setting the date is not the user's pick: search once, below.
            const QSignalBlocker quiet(dtpFilterDate);
            dtpFilterDate->setDate(gServerDate.date());
        }
        cmdSearch_Click();
        // The search leaves at least the header and one blank row, even when it finds nothing or
        // its call fails, so row 1 can be read here.
        const bool hasData = !mshflexPending->TextMatrix(1, 1).isEmpty();
        if (hasData || mshflexPending->Rows() > 2) {
            mshflexPending->setEnabled(true);
        } else {
            mshflexPending->setRows(2);
            // With nothing to choose, the disabled grid takes no clicks and the three action
            // buttons stay off. A later search that finds rows enables it again.
            mshflexPending->setEnabled(false);
        }
        if (hasData && mshflexPending->Rows() > 1)
            mshflexPending_EnterCell();
        pctEdit->cmdProc->hide();
    } catch (const std::exception& e) {
        // A failed search does not end up here, since cmdSearch_Click shows its own errors; the
        // window then opens with an empty list. Other failures during loading close it.
        Show_Error(e);
        Unload();
    }
}

// Runs before each search, so rows of the last result cannot stay behind. Columns of width 0 hold
// values for the code rather than the user, among them the TransNum in column 9 and the room's id
// in column 11.
void frmScheduleRequestStatus::prepareGrid()
{
    mshflexPending->Clear();
    mshflexPending->setCols(15);
    mshflexPending->setRows(2);
    const int widths[] = {1, 2500, 2500, 2500, 2500, 1800, 1000, 1000, 0, 0, 1000, 0, 1800, 2500, 1800};
    for (int c = 0; c < 15; ++c)
        mshflexPending->setColWidth(c, widths[c]);
}

void frmScheduleRequestStatus::cmdSearch_Click()
{
    try {
        // The procedure takes the search kind as a digit in text form. "Adm #" becomes "ADM #" and
        // gives "2"; a text that matches none of the three gives "0".
        const QString by = cboBySearch->currentText().toUpper();
        QString kind = QStringLiteral("0");
        if (by == QLatin1String("HOSPITAL #"))
            kind = QStringLiteral("3");
        else if (by == QLatin1String("ADM #"))
            kind = QStringLiteral("2");
        else if (by == QLatin1String("LAST NAME"))
            kind = QStringLiteral("1");

        // The rows are about to be replaced, so the earlier choice no longer counts: the user has
        // to click a row again before printing, revoking or editing.
        cmdPending1->setEnabled(false);
        cmdPending0->setEnabled(false);
        cmdPending3->setEnabled(false);
        prepareGrid();

        // The third argument is the schedule number, left empty here because the search goes by
        // text and date; Load_ConfirmedEntry does the reverse.
        const RecordSet rs = db().call(QStringLiteral("SCHEDULE..sp_List_ConfirmedORSchedule"),
                                       {kind, txtSearch->text(), QString(),
                                        vb::Format(dtpFilterDate->date(), QStringLiteral("mm/dd/yyyy"))});
        if (rs.RecordCount() == 0)
            return;
        mshflexPending->beginFill();
        // The grid is only widened, so a result with fewer than 15 fields keeps the fixed columns
        // that cell and the actions address by number.
        if (rs.FieldCount() > mshflexPending->Cols())
            mshflexPending->setCols(rs.FieldCount());
        for (int c = 0; c < rs.FieldCount(); ++c)
            mshflexPending->setTextMatrix(0, c, rs.FieldNames().at(c));
        // Row 0 holds the field names, so record r goes to row r + 1: 5 records need 6 rows.
        mshflexPending->setRows(rs.RecordCount() + 1);
        for (int r = 0; r < rs.RecordCount(); ++r)
            for (int c = 0; c < rs.FieldCount(); ++c) {
                // A null field becomes an empty text, which printSlip and revoke take as no
                // schedule when it is the TransNum.
                const QVariant v = rs.value(r, c);
                mshflexPending->setTextMatrix(r + 1, c, v.isNull() ? QString() : vb::CStr(v));
            }
        mshflexPending->fitColumns({colRoomId});
        mshflexPending->endFill();
        mshflexPending->setEnabled(true);
        lblRecNum->clear();
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

void frmScheduleRequestStatus::mshflexPending_Click()
{
    cmdPending0->setEnabled(true);
    cmdPending1->setEnabled(true);
    cmdPending3->setEnabled(true);
}

void frmScheduleRequestStatus::mshflexPending_EnterCell()
{
    // The header row is not counted: row 2 in a grid of 6 rows reads "2  out of  5".
    lblRecNum->setText(QString::number(mshflexPending->Row()) + QStringLiteral("  out of  ")
                       + QString::number(mshflexPending->Rows() - 1));
}

void frmScheduleRequestStatus::Load_ConfirmedEntry(const QString& scheduleNumber)
{
    try {
        // Kind "10" looks up a single booking by its number, without a search text or a date.
        const RecordSet rs = db().call(QStringLiteral("SCHEDULE..sp_List_ConfirmedORSchedule"),
                                       {QStringLiteral("10"), QString(), scheduleNumber});
        if (rs.Eof())
            return;
        const auto text = [&rs](const char* name) { return rs.Fields(QString::fromLatin1(name)).toString().trimmed(); };
        ScheduleEntryPanel& p = *pctEdit;
        m_editHospNum = text("HospNum");
        p.txtAdmitted[0]->setText(text("PatientName"));
        showInList(p.cboPatientClass, text("PatientClass"));
        showInList(p.cboAdmitted, text("RoomName"));
        // The length is in minutes. A text that is no number counts as 0, which makes the end
        // equal to the start.
        const int length = rs.Fields(QStringLiteral("Length")).toInt();
        p.lblSchedule35->setText(text("Length"));
        const QDateTime start = rs.Fields(QStringLiteral("SCHEDULE DATE/TIME")).toDateTime();
        if (start.isValid()) {
            p.dtpAdmitted0->setDate(start.date());
            // The start list works in full hours, so the minutes are cut and the end is counted
            // from that hour. A start at 08:00 with length 90 gives "09:30:00 AM"; past midnight
            // the time wraps, so 11 PM and 120 minutes give 01:00 AM.
            const QTime hour(start.time().hour(), 0);
            p.cboStartTime[0]->setCurrentText(ScheduleEntryPanel::HourItem(hour));
            p.cboStartTime[1]->setCurrentText(hour.addSecs(length * 60).toString(QStringLiteral("hh:mm:ss AP")));
        }
        // Box 0 already holds the patient's name, so entry i goes to box i + 1: the ids land in 1,
        // 3 and 5, the names in the read-only boxes 2, 4 and 6.
        const char* boxes[] = {"ProcID", "OR PROCEDURE", "DoctorID1", "Surgeon", "DoctorID2", "Anesthesiologist"};
        for (int i = 0; i < 6; ++i)
            p.txtAdmitted[i + 1]->setText(text(boxes[i]));
        p.txtAge->setText(text("Age"));
        // Any other sex leaves the choice as it was.
        const QString sex = text("Sex");
        if (sex == QLatin1String("M"))
            p.optSex[0]->setChecked(true);
        else if (sex == QLatin1String("F"))
            p.optSex[1]->setChecked(true);
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

void frmScheduleRequestStatus::Load_EntryRooms()
{
    try {
        // Fill_ORRooms empties the box before it asks the database, so after a failed call no old
        // rooms remain. The failure is logged without a message, and the caller carries on.
        Fill_ORRooms(pctEdit->cboAdmitted);
    } catch (const std::exception&) {
        LogDroppedFailure("listing the rooms of the entry panel");
    }
}

// Reads from the grid's current row. When that is not a data row the result is empty, so callers
// test the TransNum before they act on the other values.
QString frmScheduleRequestStatus::cell(int col) const
{
    const int row = mshflexPending->Row();
    return mshflexPending->isDataRow(row) ? mshflexPending->TextMatrix(row, col) : QString();
}

void frmScheduleRequestStatus::cmdPending_Click(int Index)
{
    // The one place where errors of printing, revoking and editing are shown; the three methods
    // let them pass through, and the window stays open.
    try {
        switch (Index) {
        case 0:
            printSlip();
            break;
        case 1:
            revoke();
            break;
        case 2:
            Unload();
            break;
        case 3:
            edit();
            break;
        default:
            break;
        }
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

void frmScheduleRequestStatus::printSlip()
{
    // The slip is chosen by TransNum alone. The second report value is the employee code of the
    // current user, or empty when there is none.
    const QString transNum = cell(colTransNum);
    if (transNum.isEmpty()) {
        MsgBox(kSelectFirst, vbInformation, QStringLiteral("Notification"));
        return;
    }
    Open_Report(Report_Path(QStringLiteral("ORSched_ConfirmationSlip.rpt")),
                {transNum, gCurrentUser ? gCurrentUser->EmployeeCode() : QString()});
    Show_Report(false, QStringLiteral("OR Schedule Confirmation Slip"), false, true, false);
}

void frmScheduleRequestStatus::revoke()
{
    QString signer;
    const QString transNum = cell(colTransNum);
    if (transNum.isEmpty()) {
        MsgBox(kSelectFirst, vbInformation, QStringLiteral("Notification"));
        return;
    }
    Get_ServerDate();
    const QString patient = cell(1);
    if (MsgBox(QStringLiteral("Are you sure you want to revoke this confirmed schedule for ") + patient + QStringLiteral("?"),
               vbYesNo | vbQuestion, QStringLiteral("Confirmation"))
        == vbNo)
        return;
    // The row's values are read before the dialog: nothing may move the
    // current row while the user signs.
    const QString room = cell(colRoomId);
    const QString hospNum = cell(7);
    const ShownSchedule shown{cell(5), room};
    // Repeats until someone signs or the user gives up. An empty signer means nobody signed: only
    // Yes to the question opens the dialog again, and any other answer leaves without touching the
    // schedule.
    for (;;) {
        auto& validation = form<frmTransaction_UserValidation>();
        validation.PostOrCancel = 1;
        signer = validation.Validate();
        if (!signer.isEmpty()) {
            const RevokeOutcome outcome = revokeAsShown(transNum, room, hospNum, shown, signer, validation.reason());
            // Every message comes after the transaction ended, so no other
            // workstation waits on this one while the user reads.
            if (outcome == RevokeOutcome::Revoked)
                MsgBox(QStringLiteral("Schedule successfully revoked."), vbExclamation, QStringLiteral("Notification"));
            else
                MsgBox(notRevokedMessage(outcome, transNum, patient), vbExclamation, QStringLiteral("Notification"));
            // Searched again after a refusal as well, since that means the list was out of date.
            cmdSearch_Click();
            return;
        }
        if (MsgBox(QStringLiteral("Transaction was not saved! ") + vbCrLf
                       + QStringLiteral("Are you sure you want to revoke this confirmed request?"),
                   vbYesNo | vbInformation, QStringLiteral("Confirmation"))
            != vbYes)
            return;
    }
}

frmScheduleRequestStatus::RevokeOutcome frmScheduleRequestStatus::revokeAsShown(const QString& transNum, const QString& room,
                                                                                const QString& hospNum, const ShownSchedule& shown, const QString& signer,
                                                                                const QString& reason)
{
    Connection& c = db();
    Transaction t(c);
    // The schedule as it is now, held until the revoke is committed: another
    // workstation may have revoked or moved it since the list was read.
    const RecordSet now = c.openLocked(QStringLiteral("SELECT RecordStatus, StartTime, RoomID FROM SCHEDULE..TBORSCHEDULEDETAILS"
                                                      " WHERE TransNum = ?"),
                                       {transNum});
    // The status is tested before start and room, so a schedule that was both moved and revoked is
    // reported as no longer confirmed. A row that has disappeared counts the same way.
    if (now.Eof() || now.Fields(QStringLiteral("RecordStatus")).toString().trimmed() != QLatin1String("C"))
        return RevokeOutcome::NoLongerConfirmed;
    const QDateTime start = now.Fields(QStringLiteral("StartTime")).toDateTime();
    // The start is compared as text, so this format has to match the one in column 5 of the list:
    // 14:30 on 5 March 2024 must read "03/05/2024 02:30 PM". A change of seconds alone goes
    // unnoticed, and a missing start matches an empty cell.
    const QString startShown = start.isValid() ? start.toString(QStringLiteral("MM/dd/yyyy hh:mm AP")) : QString();
    if (startShown != shown.start.trimmed() || now.Fields(QStringLiteral("RoomID")).toString().trimmed() != shown.roomId.trimmed())
        return RevokeOutcome::Changed;
    // The reason the user typed in the dialog stays with the revocation.
    c.call(QStringLiteral("SCHEDULE..sp_Revoke_Confirmed_ORSchedule"), {room, hospNum, signer, transNum, reason.trimmed()});
    // The early returns above leave before the procedure is called, so they have nothing to
    // commit. An error in the call skips this line and reaches cmdPending_Click.
    t.commit();
    return RevokeOutcome::Revoked;
}

QString frmScheduleRequestStatus::notRevokedMessage(RevokeOutcome outcome, const QString& transNum, const QString& patient)
{
    if (outcome == RevokeOutcome::Changed)
        return QStringLiteral("The schedule of ") + patient
            + QStringLiteral(" was changed at another workstation after this list was shown, so it was not revoked.")
            + vbCrLf + QStringLiteral("The list now shows the schedule as it is; please check it before revoking it.");
    // Stays empty when the log has no row or cannot be read; the sentence below is worded to read
    // properly without it.
    QString by;
    try {
        // Newest first, so the first row tells of the latest revocation if the schedule was
        // revoked more than once.
        const RecordSet log = db().open(QStringLiteral("SELECT RevokedBy, RevokedDate FROM SCHEDULE..tbORScheduleRevocations"
                                                       " WHERE TransNum = ? ORDER BY RevokedDate DESC"),
                                        {transNum});
        if (!log.Eof())
            by = QStringLiteral(" by ") + log.Fields(QStringLiteral("RevokedBy")).toString().trimmed() + QStringLiteral(" at ")
                + vb::Format(log.Fields(QStringLiteral("RevokedDate")).Value(), QStringLiteral("mm/dd/yyyy hh:mm AM/PM"));
    } catch (const std::exception&) {
        LogDroppedFailure("reading who revoked a schedule");
    }
    return QStringLiteral("The schedule of ") + patient + QStringLiteral(" is no longer confirmed: it was revoked") + by
        + QStringLiteral(" after this list was shown.") + vbCrLf + QStringLiteral("Nothing was revoked now.");
}

// Hands the current row to the editor and waits for it to close. The form object is reached
// through form<>, so all the boxes used here are set anew each time.
void frmScheduleRequestStatus::edit()
{
    auto& editor = form<frmEditORSchedule>();
    editor.Load();
    const QString schedule = cell(5);
    editor.lblRequest(0)->setText(vb::Format(schedule, QStringLiteral("mm/dd/yyyy")));
    // Column 5 holds the listed start as text. Both time boxes get that same value, or their own
    // earliest one when the text is no date.
    const QDateTime when = vb::IsDate(schedule) ? vb::CDate(schedule) : QDateTime();
    editor.dtpTime(0)->setDateTime(when.isValid() ? when : editor.dtpTime(0)->minimumDateTime());
    editor.dtpTime(1)->setDateTime(when.isValid() ? when : editor.dtpTime(1)->minimumDateTime());
    editor.lblRequest(2)->setText(cell(2));
    editor.lblRequest(3)->setText(cell(3));
    editor.lblRequest(4)->setText(cell(4));
    editor.LoadData(cell(colTransNum), cell(1));
    editor.Show(vbModal);
    // The modal Show returns only once the editor is closed, so this search picks up what was
    // changed there.
    cmdSearch_Click();
}
