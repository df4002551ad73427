/*
 * Shows the pending operation requests of the nursing stations and lets the user confirm one into
 * an operating room or revoke it. A click on the list copies the row into the confirmation panel,
 * which takes the list's place while it is open. Saving checks the entries, has the user sign,
 * then writes through a callback given to Book_Room; revoking signs and writes in a transaction of
 * its own. Both read the request's status under a lock just before writing, so a request already
 * handled elsewhere is reported, not changed. The list's current row stays the source of several
 * values until the write, and afterwards the list is read again.
 */
#include "schedule/frmCommunicationSchedule.h"
#include "components/keypreview.h"

#include "shared/clientprofile.h"
#include "shared/windowlinks.h"
#include "platform/db/connection.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/msgbox.h"
#include "platform/vb/vb.h"
#include "schedule/modScheduleCommon.h"
#include "shared/clsSettings.h"
#include "shared/frmStaff.h"
#include "shared/globals.h"
#include "shared/modCommon.h"
#include "shared/modRoomSchedule.h"

#include <QDateEdit>
#include <QDateTimeEdit>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The request's status now, held until the caller's transaction ends: "R"
// while it still waits; "" when it is gone.
QString requestStatus(Connection& c, const QString& transNum)
{
    // Call this inside the transaction that does the write: the lock is what keeps the answer true
    // until then. Read outside one, the status could change between this check and the confirm or
    // revoke.
    const RecordSet rs = c.openLocked(QStringLiteral("SELECT RecordStatus FROM SCHEDULE..TBORSCHEDULEDETAILS WHERE TransNum = ?"),
                                      {transNum});
    // Trimmed because the callers compare with exactly "R"; blank padding from the column would
    // make a waiting request look handled.
    return rs.Eof() ? QString() : rs.Fields(QStringLiteral("RecordStatus")).toString().trimmed();
}

// Why a request handled elsewhere meanwhile was not confirmed or revoked here.
QString handledElsewhere(const QString& patient, const QString& status, const QString& notDone)
{
    // Any status other than "C" or "X" reads as withdrawn, including the empty one requestStatus()
    // answers for a missing row.
    const QString what = status == QLatin1String("C") ? QStringLiteral(" was confirmed")
        : status == QLatin1String("X")                ? QStringLiteral(" was revoked")
                                                      : QStringLiteral(" was withdrawn");
    // notDone is the participle that completes the sentence: with status "C" and "revoked" the
    // text says the request was confirmed at another workstation, so it was not revoked here.
    return QStringLiteral("The schedule request of ") + patient + what
        + QStringLiteral(" at another workstation after this list was shown, so it was not ") + notDone
        + QStringLiteral(" here.") + vbCrLf + QStringLiteral("The list now shows the requests still pending.");
}

const QString kNotification = QStringLiteral("Notification");
const QString kConfirmation = QStringLiteral("Confirmation");
// Both time pickers show the date as well, so an operation that runs past midnight can be given an
// ending time on the next day.
const QString kPickerFormat = QStringLiteral("MM/dd/yyyy hh:mm AP");

// Column widths of the pending list in twips; 0 hides a key column.
const int kWidths[frmCommunicationSchedule::colCount] = {15, 2500, 2500, 2500, 2500, 1800, 1000, 1000, 3000, 0, 0,
                                                         0, 0, 2500, 0, 2500, 0, 2500, 0, 2500, 1800};

// N comes from the array itself, so the bounds follow when a control is added to one of the lists
// below. An index outside it gives nullptr, for example 3 or -1 for the three pending buttons, and
// callers must allow for that.
template <class T, std::size_t N>
T* at(T* const (&items)[N], int index)
{
    return index >= 0 && index < int(N) ? items[index] : nullptr;
}

} // namespace

QPushButton* frmCommunicationSchedule::cmdPending(int Index) const
{
    QPushButton* const items[] = {cmdPending0, cmdPending1, cmdPending2};
    return at(items, Index);
}

// The numbers do not follow the order on screen: 8 is the patient, 0 the date, 1 the length, 2 the
// procedure, 3 to 7 the doctors, 9 the circulating nurse and 10 the scrub nurse.
QLabel* frmCommunicationSchedule::lblRequest(int Index) const
{
    QLabel* const items[] = {lblRequest0, lblRequest1, lblRequest2, lblRequest3, lblRequest4, lblRequest5,
                             lblRequest6, lblRequest7, lblRequest8, lblRequest9, lblRequest10};
    return at(items, Index);
}

QDateTimeEdit* frmCommunicationSchedule::dtpTime(int Index) const
{
    QDateTimeEdit* const items[] = {dtpTime0, dtpTime1};
    return at(items, Index);
}

QWidget* frmCommunicationSchedule::createWindow()
{
    return new QDialog;
}

// Builds both views in one window, the list and the confirmation panel, and leaves the panel
// hidden. What depends on the client or the settings is decided later in Form_Load(), so several
// controls start hidden or disabled here.
void frmCommunicationSchedule::buildControls(QWidget* w)
{
    w->setWindowTitle(QStringLiteral("Requests for Operation Schedule"));
    w->resize(1150, 640);
    auto* outer = new QVBoxLayout(w);

    // The list of pending requests.
    fraPendingRequest = addControl<QGroupBox>(w, "fraPendingRequest");
    fraPendingRequest->setTitle(QStringLiteral("Pending Requests from Nursing Stations"));
    auto* listLayout = new QVBoxLayout(fraPendingRequest);
    mshflexPending = addControl<FlexGrid>(fraPendingRequest, "mshflexPending");
    listLayout->addWidget(mshflexPending, 1);
    auto* listButtons = new QHBoxLayout;
    lblInstructions1 = addControl<QLabel>(fraPendingRequest, "lblInstructions_1");
    lblInstructions1->setText(QStringLiteral("Click on the list to select a patient."));
    listButtons->addWidget(lblInstructions1);
    listButtons->addStretch(1);
    const char* pendingNames[] = {"cmdPending_0", "cmdPending_1", "cmdPending_2"};
    const char* pendingTexts[] = {"Confirm", "Revoke", "Exit"};
    Ctl<QPushButton>* pending[] = {&cmdPending0, &cmdPending1, &cmdPending2};
    // The index captured by each button is the one cmdPending_Click() switches on: 0 confirms, 1
    // revokes, and 2 falls to its default and closes. Auto-default is off so that Enter in the
    // dialog does not press one of these buttons by accident.
    for (int i = 0; i < 3; ++i) {
        *pending[i] = addControl<QPushButton>(fraPendingRequest, pendingNames[i]);
        (*pending[i])->setText(QString::fromLatin1(pendingTexts[i]));
        (*pending[i])->setAutoDefault(false);
        listButtons->addWidget(*pending[i]);
        connect(pending[i]->data(), &QPushButton::clicked, this, [this, i] { cmdPending_Click(i); });
    }
    listLayout->addLayout(listButtons);
    outer->addWidget(fraPendingRequest, 1);

    // The confirmation panel: shown in place of the list.
    auto* scroll = new QScrollArea(w);
    scroll->setWidgetResizable(true);
    scroll->setObjectName(QStringLiteral("pictConfirmScroll"));
    pictConfirm = addControl<QWidget>(scroll, "pictConfirm");
    // setWidget() moves the panel under the scroll area's viewport, so from here on the scroll
    // area is the panel's grandparent. openPanel() and cmdRequestOption_Click() rely on that to
    // show and hide it.
    scroll->setWidget(pictConfirm);
    outer->addWidget(scroll, 1);
    auto* panel = new QHBoxLayout(pictConfirm);
    auto* details = new QGridLayout;
    panel->addLayout(details, 1);
    // The grid row that the helpers below place into. They capture it by reference and do not
    // advance it; the last widget of a row does so with row++, so a new row needs exactly one
    // increment or captions and fields drift apart.
    int row = 0;
    auto caption = [&](const QString& text) {
        auto* l = new QLabel(text, pictConfirm);
        details->addWidget(l, row, 0);
        return l;
    };
    auto label = [&](Ctl<QLabel>& l, const char* name, int col = 1, int span = 1) {
        l = addControl<QLabel>(pictConfirm, name);
        l->setFrameShape(QFrame::StyledPanel);
        l->setMinimumWidth(240);
        details->addWidget(l, row, col, 1, span);
    };
    auto* heading = new QLabel(QStringLiteral("Schedule Details"), pictConfirm);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    details->addWidget(heading, row++, 0, 1, 3);
    caption(QStringLiteral("Patient Name"));
    label(lblRequest8, "lblRequest_8");
    // The patient row has no third widget to carry the increment, so it is done by hand.
    ++row;
    caption(QStringLiteral("Room"));
    cboRequestRoom = addControl<PickOnlyCombo>(pictConfirm, "cboRequestRoom");
    details->addWidget(cboRequestRoom, row++, 1);
    caption(QStringLiteral("Schedule Date"));
    label(lblRequest0, "lblRequest_0");
    dtpScheduleDate = addControl<QDateEdit>(pictConfirm, "dtpScheduleDate");
    dtpScheduleDate->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    dtpScheduleDate->setCalendarPopup(true);
    // Stays hidden unless Form_Load() finds that the schedule date may be edited; the label beside
    // it then still shows the requested date.
    dtpScheduleDate->hide();
    details->addWidget(dtpScheduleDate, row++, 2);
    caption(QStringLiteral("Starting Time"));
    dtpTime0 = addControl<QDateTimeEdit>(pictConfirm, "dtpTime_0");
    dtpTime0->setDisplayFormat(kPickerFormat);
    // Disabled by default, so the requested start stands. Form_Load() opens it for one client or
    // when editing the schedule is allowed.
    dtpTime0->setEnabled(false);
    details->addWidget(dtpTime0, row++, 1);
    caption(QStringLiteral("Ending Time"));
    dtpTime1 = addControl<QDateTimeEdit>(pictConfirm, "dtpTime_1");
    dtpTime1->setDisplayFormat(kPickerFormat);
    details->addWidget(dtpTime1, row++, 1);
    caption(QStringLiteral("Length / Duration"));
    label(lblRequest1, "lblRequest_1");
    details->addWidget(new QLabel(QStringLiteral("(min)"), pictConfirm), row++, 2);
    caption(QStringLiteral("OR Procedure"));
    label(lblRequest2, "lblRequest_2");
    lblRequest2->setWordWrap(true);
    // The codes of the procedure and the doctors are kept out of sight:
    // the pickers and the names beside them show what is confirmed, so
    // nobody types a code the confirmation would not take.
    auto hiddenCode = [&](Ctl<QLineEdit>& code, const char* name) {
        code = addControl<QLineEdit>(pictConfirm, name);
        code->setReadOnly(true);
        code->setFocusPolicy(Qt::NoFocus);
        code->hide();
    };
    hiddenCode(txtProcedureCode, "txtProcedureCode");
    cmdProcedure = addControl<QPushButton>(pictConfirm, "cmdProcedure");
    cmdProcedure->setText(QStringLiteral("..."));
    cmdProcedure->hide();
    details->addWidget(cmdProcedure, row++, 2, Qt::AlignLeft);

    // One row of the doctor table. It holds pointers to the form's members, so the loop below can
    // create each control and store it in its own field.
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
    // The position in the table is passed to pickDoctor(), which has its own array of code fields
    // in the same order. Reordering one without the other would put a chosen doctor into the wrong
    // field.
    for (int i = 0; i < 5; ++i) {
        const Doctor& d = doctors[i];
        QLabel* c = caption(QString::fromLatin1(d.caption));
        label(*d.name, d.nameName);
        hiddenCode(*d.code, d.codeName);
        *d.button = addControl<QPushButton>(pictConfirm, d.buttonName);
        (*d.button)->setText(QStringLiteral("..."));
        (*d.button)->setToolTip(QStringLiteral("Choose the ") + QString::fromLatin1(d.caption).toLower());
        details->addWidget(*d.button, row++, 2, Qt::AlignLeft);
        connect(d.button->data(), &QPushButton::clicked, this, [this, i] { pickDoctor(i); });
        // Rows 2 to 4 are the co-surgeons. Caption, name and button are gathered so the whole row
        // can be hidden for the client that does not use them.
        if (i >= 2)
            m_coSurgeonFields << c << *d.name << *d.button;
    }
    QLabel* scrubCaption = caption(QStringLiteral("S. Nurse"));
    label(lblRequest10, "lblRequest_10");
    Command20 = addControl<QPushButton>(pictConfirm, "Command2_0");
    Command20->setText(QStringLiteral("..."));
    details->addWidget(Command20, row++, 2, Qt::AlignLeft);
    QLabel* circulatingCaption = caption(QStringLiteral("C. Nurse"));
    label(lblRequest9, "lblRequest_9");
    Command21 = addControl<QPushButton>(pictConfirm, "Command2_1");
    Command21->setText(QStringLiteral("..."));
    details->addWidget(Command21, row++, 2, Qt::AlignLeft);
    // Captions, names and buttons of both nurse rows, switched together by showNurseFields() each
    // time the panel opens.
    m_nurseFields = {scrubCaption, lblRequest10, Command20, circulatingCaption, lblRequest9, Command21};
    lblTimeTBD = addControl<QLabel>(pictConfirm, "lblTimeTBD");
    details->addWidget(lblTimeTBD, row++, 0, 1, 3);
    auto* saveRow = new QHBoxLayout;
    saveRow->addStretch(1);
    cmdRequestOption0 = addControl<QPushButton>(pictConfirm, "cmdRequestOption_0");
    cmdRequestOption0->setText(QStringLiteral("Save"));
    cmdRequestOption1 = addControl<QPushButton>(pictConfirm, "cmdRequestOption_1");
    cmdRequestOption1->setText(QStringLiteral("Cancel"));
    saveRow->addWidget(cmdRequestOption0);
    saveRow->addWidget(cmdRequestOption1);
    details->addLayout(saveRow, row++, 0, 1, 3);

    // Remarks and clearances (the wide panel). Only the linked confirmation
    // sends the remarks; the clearances are not stored, so they are shown
    // without taking entries that would be lost.
    auto* extras = new QVBoxLayout;
    panel->addLayout(extras);
    Frame5 = addControl<QGroupBox>(pictConfirm, "Frame5");
    Frame5->setTitle(QStringLiteral("Remarks"));
    auto* remarksLayout = new QVBoxLayout(Frame5);
    Text1 = addControl<QPlainTextEdit>(Frame5, "Text1");
    remarksLayout->addWidget(Text1);
    extras->addWidget(Frame5);
    // A null text pointer means the box has no entry line, only its two radio buttons.
    struct Clearance {
        Ctl<QGroupBox>* frame;
        const char* name;
        const char* title;
        const char* minus;
        const char* plus;
        Ctl<QLineEdit>* text;
        const char* textName;
    };
    const Clearance clearances[] = {{&Frame1, "Frame1", "B.O Clearance", "BO ( - )", "BO ( + )", &txtBO, "txtBO"},
                                    {&Frame2, "Frame2", "CON Clearance", "CON ( - )", "CON ( + )", nullptr, nullptr},
                                    {&Frame3, "Frame3", "Blood Clearance", "BLOOD ( - )", "BLOOD ( + )", &txtBlood, "txtBlood"},
                                    {&Frame4, "Frame4", "CP/P Clearance", "CP/P ( - )", "CP/P ( + )", nullptr, nullptr}};
    for (const Clearance& cl : clearances) {
        *cl.frame = addControl<QGroupBox>(pictConfirm, cl.name);
        (*cl.frame)->setTitle(QString::fromLatin1(cl.title));
        auto* l = new QHBoxLayout(*cl.frame);
        if (cl.text) {
            *cl.text = addControl<QLineEdit>(*cl.frame, cl.textName);
            l->addWidget(*cl.text);
        }
        // The group box is the parent of both radio buttons, which makes them exclusive within
        // that box and independent of the other clearances.
        l->addWidget(new QRadioButton(QString::fromLatin1(cl.minus), *cl.frame));
        l->addWidget(new QRadioButton(QString::fromLatin1(cl.plus), *cl.frame));
        (*cl.frame)->setEnabled(false);
        extras->addWidget(*cl.frame);
    }
    extras->addStretch(1);
    // The window opens on the list; openPanel() shows the scroll area when a request is to be
    // confirmed.
    scroll->hide();

    // Wiring comes last because the connections need existing controls, and the key filter reaches
    // only the child widgets that exist when findChildren() runs. A control added after that loop
    // would still take the swallowed key.
    connect(mshflexPending.data(), &FlexGrid::Click, this, &frmCommunicationSchedule::mshflexPending_Click);
    // dateTimeChanged also fires when the code sets a picker, not just when the user does, so
    // dtpTime_Change() needs the m_settingTimes guard.
    connect(dtpTime0.data(), &QDateTimeEdit::dateTimeChanged, this, [this] { dtpTime_Change(0); });
    connect(dtpTime1.data(), &QDateTimeEdit::dateTimeChanged, this, [this] { dtpTime_Change(1); });
    connect(cmdProcedure.data(), &QPushButton::clicked, this, &frmCommunicationSchedule::cmdProcedure_Click);
    connect(Command20.data(), &QPushButton::clicked, this, [this] { Command2_Click(0); });
    connect(Command21.data(), &QPushButton::clicked, this, [this] { Command2_Click(1); });
    connect(cmdRequestOption0.data(), &QPushButton::clicked, this, [this] { cmdRequestOption_Click(0); });
    connect(cmdRequestOption1.data(), &QPushButton::clicked, this, [this] { cmdRequestOption_Click(1); });

    // The apostrophe key is not taken anywhere in the window.
    for (QWidget* child : w->findChildren<QWidget*>())
        child->installEventFilter(this);
}

// Returning true ends the key press here, before the watched control sees it. Everything else goes
// on to the base form's filter, which must keep getting its events.
bool frmCommunicationSchedule::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && Is_SwallowedKey(static_cast<QKeyEvent*>(event)))
        return true;
    return Form::eventFilter(watched, event);
}

void frmCommunicationSchedule::Form_Load()
{
    // Starts without a selection, so a request chosen in an earlier showing of the window cannot
    // be acted on.
    m_selectedTransNum.clear();
    m_timeTag.clear();
    try {
        Fill_ORRooms(cboRequestRoom);
    } catch (const std::exception&) {
        // An empty room list only means the user cannot confirm yet.
    }
    if (isClient("XQ") || gORAllowEditScheduleDateTime)
        dtpTime0->setEnabled(true);
    dtpScheduleDate->setVisible(gORAllowEditScheduleDateTime);
    cmdProcedure->setVisible(gOREditSchedProcedure);
    // The wide panel with remarks and clearances is one client's layout.
    const bool wide = isClient("KXV");
    for (QWidget* f : {static_cast<QWidget*>(Frame5.data()), static_cast<QWidget*>(Frame1.data()),
                       static_cast<QWidget*>(Frame2.data()), static_cast<QWidget*>(Frame3.data()),
                       static_cast<QWidget*>(Frame4.data())})
        f->setVisible(wide);
    // save() sends the remarks only with the linked procedure, so the box takes text only when
    // that link is on.
    Text1->setEnabled(gSettings->LinkScheduleToScheduling());
    setRequestButtons(false);
    try {
        LoadPending();
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

// Covers Confirm and Revoke, which need a selected request. Exit is left out so the window can be
// closed at any point in the list.
void frmCommunicationSchedule::setRequestButtons(bool enabled)
{
    cmdPending0->setEnabled(enabled);
    cmdPending1->setEnabled(enabled);
}

// Rebuilds the list from the stored procedure. Fields are taken by position, so the order of the
// result must match the form's column constants; cell() and the code that reads it depend on this.
void frmCommunicationSchedule::LoadPending()
{
    FlexGrid* g = mshflexPending;
    g->beginFill();
    g->Clear();
    g->clearRows();
    g->setCols(colCount);
    const RecordSet rs = db().call(QStringLiteral("SCHEDULE..sp_GetORSchedule_Request"));
    for (int c = 0; c < colCount && c < rs.FieldCount(); ++c)
        g->setTextMatrix(0, c, rs.FieldNames().at(c));
    // Each row is padded to colCount cells. If the procedure answers fewer fields, the missing
    // ones become blanks and the columns before them keep their places.
    for (int r = 0; r < rs.RecordCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < colCount; ++c)
            cells << (c < rs.FieldCount() ? rs.value(r, c).toString() : QString());
        g->AddItem(cells.join(QLatin1Char('\t')));
    }
    g->endFill();
    for (int c = 0; c < colCount; ++c)
        g->setColWidth(c, kWidths[c]);
    const bool any = rs.RecordCount() > 0;
    // An empty list cannot be clicked. save() therefore calls this after closing the panel, which
    // enables the grid regardless of its rows.
    g->setEnabled(any);
}

// Reads from the grid's current row, not from a stored copy, so the answer changes when the row
// moves or the list is reloaded. Without a data row it gives an empty string, which the callers
// treat as nothing selected.
QString frmCommunicationSchedule::cell(int col) const
{
    FlexGrid* g = mshflexPending;
    return g && g->isDataRow(g->Row()) ? g->TextMatrix(g->Row(), col) : QString();
}

// Copies the clicked request into the panel while the panel is still hidden. A click on a row
// without a transaction number changes nothing, and the buttons keep their state.
void frmCommunicationSchedule::mshflexPending_Click()
{
    if (!isLoaded() || cell(colTransNum).trimmed().isEmpty())
        return;
    setRequestButtons(true);
    m_timeTag = cell(colTimeTag).trimmed();
    // Stays an invalid date and time when the column does not hold a date, so the conversion is
    // not tried on text it cannot read.
    const QDateTime requested = vb::IsDate(cell(colSchedule)) ? vb::CDate(cell(colSchedule)) : QDateTime();
    // Held while both pickers are filled. Otherwise each setDateTime() would run dtpTime_Change(),
    // which recalculates the end and could raise the ending time message in the middle of loading.
    m_settingTimes = true;
    // For a tagged request only the first 11 characters of the schedule are read as the day, with
    // the full value's date as fallback. A tagged request for March 14 at 10:30 is thus offered as
    // March 14, 00:00.
    if (!m_timeTag.isEmpty()) {
        // A tagged time is still to be set: offered at midnight of the day.
        const QDate day = vb::IsDate(cell(colSchedule).left(11)) ? vb::CDate(cell(colSchedule).left(11)).date() : requested.date();
        lblRequest0->setText(vb::Format(QDateTime(day, QTime(0, 0)), QStringLiteral("mm/dd/yyyy")));
        dtpScheduleDate->setDate(day);
        // Midnight is kept as the requested start too, so any other time set by the user differs
        // from it and save() writes it.
        m_requestedStart = QDateTime(day, QTime(0, 0));
    } else {
        lblRequest0->setText(vb::Format(requested, QStringLiteral("mm/dd/yyyy")));
        dtpScheduleDate->setDate(requested.date());
        m_requestedStart = requested;
    }
    dtpTime0->setDateTime(m_requestedStart);
    // The list gives no ending time, so one is proposed from the start; the user can change it in
    // the panel.
    dtpTime1->setDateTime(Usual_EndTime(m_requestedStart));
    m_settingTimes = false;
    lblRequest2->setText(cell(colProcedure));
    lblRequest3->setText(cell(colSurgeon));
    lblRequest4->setText(cell(colAnesthesiologist));
    txtSurgeonID->setText(cell(colSurgeonID).trimmed());
    txtAnesthesiologistID->setText(cell(colAnesthesiologistID).trimmed());
    m_selectedTransNum = cell(colTransNum).trimmed();
    txtProcedureCode->setText(cell(colProcedureCode));
    // Every client's booking names its patient.
    lblRequest8->setText(cell(colPatient));
    // The room is cleared so that it must be chosen anew for this request, and the length is
    // cleared because the guarded picker changes above did not calculate it.
    if (!isClient("GLOY")) {
        txtSurgeonID1->setText(cell(colCoSurgeonID1).trimmed());
        txtSurgeonID2->setText(cell(colCoSurgeonID2).trimmed());
        txtSurgeonID3->setText(cell(colCoSurgeonID3).trimmed());
        lblRequest5->setText(cell(colCoSurgeon1));
        lblRequest6->setText(cell(colCoSurgeon2));
        lblRequest7->setText(cell(colCoSurgeon3));
        cboRequestRoom->setCurrentIndex(-1);
        lblRequest1->clear();
    } else {
        for (QWidget* f : m_coSurgeonFields)
            f->hide();
    }
}

void frmCommunicationSchedule::showNurseFields(bool visible)
{
    for (QWidget* f : m_nurseFields)
        f->setVisible(visible);
}

// Swaps the list for the panel. The grid is also disabled, because save() still reads the patient,
// reference and tag from its current row, which must not move meanwhile.
void frmCommunicationSchedule::openPanel()
{
    if (SelectedTransNum().isEmpty())
        return;
    lblTimeTBD->setText(m_timeTag);
    mshflexPending->setEnabled(false);
    fraPendingRequest->hide();
    showNurseFields(gSettings->ShowSCNurseinSchedule());
    // The panel's parent is the viewport and the viewport's parent is the scroll area. Showing
    // just the panel would leave it invisible inside a hidden scroll area.
    if (QWidget* scroll = pictConfirm->parentWidget() ? pictConfirm->parentWidget()->parentWidget() : nullptr)
        scroll->show();
}

void frmCommunicationSchedule::cmdPending_Click(int Index)
{
    // Switched off before the action runs, so a second press cannot start it again. A new click on
    // a request in the list switches them back on.
    setRequestButtons(false);
    try {
        switch (Index) {
        case 0:
            openPanel();
            break;
        case 1:
            revoke();
            break;
        default:
            Unload();
            break;
        }
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

// Keeps end and length in step with the start. A new start moves the end to the usual one for that
// start, replacing an end chosen before; a changed end leaves the start alone.
void frmCommunicationSchedule::dtpTime_Change(int Index)
{
    if (m_settingTimes || !isLoaded())
        return;
    if (Index == 0) {
        // Setting the end fires this same handler for index 1. The flag makes that inner call
        // return, so the length is calculated once, below.
        m_settingTimes = true;
        dtpTime1->setDateTime(Usual_EndTime(dtpTime0->dateTime()));
        m_settingTimes = false;
    }
    const int minutes = Minutes_Between(dtpTime0->dateTime(), dtpTime1->dateTime());
    // Equal times count as invalid as well. The length shown is then left as it was, and save()
    // makes the same test again, so a bad end cannot be stored by ignoring the message.
    if (minutes < 1) {
        MsgBox(QStringLiteral("Invalid Ending Time."), vbCritical, kNotification);
        return;
    }
    lblRequest1->setText(QString::number(minutes));
}

// Puts the chosen doctor's code into the hidden field and the name into the label beside it. The
// labels start at 3, so index 1 fills txtAnesthesiologistID and lblRequest4, and index 4 fills
// txtSurgeonID3 and lblRequest7.
void frmCommunicationSchedule::pickDoctor(int Index)
{
    QLineEdit* const codes[] = {txtSurgeonID, txtAnesthesiologistID, txtSurgeonID1, txtSurgeonID2, txtSurgeonID3};
    if (Index < 0 || Index > 4)
        return;
    try {
        Pick_Doctor(QString(), codes[Index], lblRequest(3 + Index));
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

void frmCommunicationSchedule::cmdProcedure_Click()
{
    try {
        QString code, description;
        // Code and description change together and only when a procedure was picked, so the text
        // on screen keeps matching the hidden code that save() sends.
        if (Pick_ORProcedure(QStringLiteral("OR"), QString(), code, description)) {
            txtProcedureCode->setText(code);
            lblRequest2->setText(description);
        }
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

// Runs the staff list as a modal window, which hands back its result through the globals
// gStaffName and gStaffCode. They are copied at once, since another use of the list can overwrite
// them.
void frmCommunicationSchedule::Command2_Click(int Index)
{
    try {
        auto& staff = form<frmStaff>();
        staff.SearchKey.clear();
        staff.SetHeading(gHospitalName);
        staff.Show(vbModal);
        // The modal window runs its own event loop, so this form may have been unloaded by the
        // time it returns; its controls must not be touched then.
        if (!isLoaded())
            return;
        // Button 0 belongs to the scrub nurse and label 10, button 1 to the circulating nurse and
        // label 9.
        if (Index == 0) {
            lblRequest10->setText(gStaffName);
            m_scrubNurseCode = gStaffCode;
        } else {
            lblRequest9->setText(gStaffName);
            m_circulatingNurseCode = gStaffCode;
        }
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

// Index 0 saves; anything else returns to the list without writing. save() itself calls this with
// 1 once the request is dealt with, so when a check stops it the panel stays open with the user's
// entries.
void frmCommunicationSchedule::cmdRequestOption_Click(int Index)
{
    if (Index == 0) {
        try {
            save();
        } catch (const std::exception& e) {
            Show_Error(e);
        }
        return;
    }
    if (QWidget* scroll = pictConfirm->parentWidget() ? pictConfirm->parentWidget()->parentWidget() : nullptr)
        scroll->hide();
    fraPendingRequest->show();
    setRequestButtons(false);
    mshflexPending->setEnabled(true);
}

// Where editing is allowed the date picker decides, otherwise the requested date in the label. The
// result is invalid when the label holds no date, and save() then falls back to the day of the
// starting time.
QDate frmCommunicationSchedule::scheduleDate() const
{
    if (gORAllowEditScheduleDateTime)
        return dtpScheduleDate->date();
    return vb::IsDate(lblRequest0->text()) ? vb::CDate(lblRequest0->text()).date() : QDate();
}

// Runs the checks in order and returns at the first that fails, with the panel still open. The
// signature is asked for after them, so nobody signs a booking that these checks would refuse, and
// nothing is written before it.
void frmCommunicationSchedule::save()
{
    QString signer;
    m_timeTag = cell(colTimeTag).trimmed();
    // A tagged request was offered at midnight, so a start still at 00:00 probably was never set.
    // The user is asked instead of refused, because midnight can also be meant.
    if (!m_timeTag.isEmpty() && dtpTime0->time() == QTime(0, 0)) {
        const QString prompt = QStringLiteral("The requesting station tagged the operation schedule as ") + m_timeTag.toUpper()
            + QStringLiteral(". \r\nPlease double-check the starting and ending time. \r\n\r\n"
                             "If correct, click Yes. To set the correct time, click No.");
        if (MsgBox(prompt, vbYesNo, kConfirmation) != vbYes)
            return;
    }
    const int minutes = Minutes_Between(dtpTime0->dateTime(), dtpTime1->dateTime());
    if (minutes < 1) {
        MsgBox(QStringLiteral("Please provide a valid ending time."), vbCritical, kNotification);
        return;
    }
    const QString roomName = cboRequestRoom->currentText().trimmed();
    if (roomName.isEmpty()) {
        MsgBox(QStringLiteral("Please select OR Room for the schedule."), vbInformation, kNotification);
        return;
    }
    const QString roomId = Get_ORRoomID(roomName);
    if (roomId.isEmpty()) {
        MsgBox(QStringLiteral("Invalid OR Room. Please check build file of rooms."), vbInformation, kNotification);
        return;
    }
    const QDate day = scheduleDate();
    // The day comes from scheduleDate() and only the time from the picker, and the end is rebuilt
    // from the length. With pickers at January 10, 22:00 to January 11, 01:00 and a schedule date
    // of January 12, the 180 minutes give January 12, 22:00 to January 13, 01:00.
    const QDateTime start(day.isValid() ? day : dtpTime0->date(), dtpTime0->time());
    const QDateTime end = start.addSecs(qint64(minutes) * 60);
    const QString format = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    if (!Check_RoomSchedule(roomId, start.toString(format), end.toString(format), QString()))
        return;
    if (gSettings->RequireAnestSchedule() && txtAnesthesiologistID->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Please provide Anesthesiologist."), vbCritical, kNotification);
        return;
    }
    signer = Revalidate_User(QStringLiteral("Selected operation schedule was not saved. \r\n"
                                            "Are you sure you want to confirm this operation schedule?"),
                             kConfirmation, vbInformation);
    if (signer.isEmpty())
        return;
    // Shows the length actually sent, since the label is empty when the user accepted the proposed
    // times unchanged.
    lblRequest1->setText(QString::number(minutes));

    const QString crlf = QStringLiteral("\r\n");
    QString description;
    // The text sent with the booking. Room and nurses appear only when nurse display is on,
    // matching the nurse fields the panel showed.
    if (!gSettings->ShowSCNurseinSchedule())
        description = QStringLiteral("Patient Name :") + cell(colPatient) + crlf + QStringLiteral("Procedure :")
            + lblRequest2->text() + crlf + QStringLiteral("Surgeon:") + lblRequest3->text() + crlf
            + QStringLiteral("Anesthesiologist :") + lblRequest4->text();
    else
        description = QStringLiteral("Patient Name :") + lblRequest8->text() + crlf + QStringLiteral("Procedure :")
            + lblRequest2->text() + crlf + QStringLiteral("Room :") + roomName + crlf + QStringLiteral("Surgeon:")
            + lblRequest3->text() + crlf + QStringLiteral("Anesthesiologist :") + lblRequest4->text() + crlf
            + QStringLiteral("S.Nurse:") + lblRequest10->text() + crlf + QStringLiteral("C.Nurse:")
            + lblRequest9->text();

    // For this client the click on the list does not fill the co-surgeon fields and hides them, so
    // blanks are sent whatever those controls hold.
    const bool glory = isClient("GLOY");
    const QString co1 = glory ? QString() : txtSurgeonID1->text();
    const QString co2 = glory ? QString() : txtSurgeonID2->text();
    const QString co3 = glory ? QString() : txtSurgeonID3->text();
    const QString coName1 = glory ? QString() : lblRequest5->text();
    const QString coName2 = glory ? QString() : lblRequest6->text();
    const QString coName3 = glory ? QString() : lblRequest7->text();
    // The values carry no names, so their position alone tells the procedure what they are. These
    // thirteen are common to both procedures; the additions below must follow them, and the blanks
    // there hold places that would otherwise shift the rest.
    QVariantList values{roomId,
                        QString::number(minutes),
                        description,
                        cell(colReference),
                        txtProcedureCode->text(),
                        signer,
                        txtSurgeonID->text().trimmed(),
                        txtAnesthesiologistID->text().trimmed(),
                        SelectedTransNum(),
                        coName1,
                        coName2,
                        coName3,
                        lblRequest2->text()};
    QString procedure = QStringLiteral("SCHEDULE..sp_Update_ORSchedule_Request");
    if (gSettings->LinkScheduleToScheduling()) {
        procedure = QStringLiteral("SCHEDULE..sp_Update_ORSchedule_Request_LinkedToScheduling");
        values << lblRequest8->text() << roomId << txtSurgeonID->text() << txtAnesthesiologistID->text()
               << day.toString(QStringLiteral("yyyy-MM-dd")) << signer << Text1->toPlainText()
               << m_circulatingNurseCode << m_scrubNurseCode << QString() << co1 << co2 << QString() << lblRequest2->text()
               << co3;
    } else {
        values << co1 << co2 << co3;
    }
    // The start is written when it may be edited, and whenever the user
    // moved it away from the requested one, so a changed time is never lost.
    const bool retime = gORAllowEditScheduleDateTime || start != m_requestedStart;
    // Seconds are dropped from the start that is written, so 08:30:45 is stored as 08:30:00. The
    // comparison above still uses the untrimmed value.
    QDateTime newStart = start;
    newStart.setTime(QTime(start.time().hour(), start.time().minute()));
    const QString transNum = SelectedTransNum();
    const QString patient = cell(colPatient);
    // The callback changes this by reference, so the outcome can be told after Book_Room()
    // returns. A true result alone does not prove the request was confirmed, as the callback also
    // returns early without writing.
    QString statusNow = QStringLiteral("R");
    const bool written = Book_Room(roomId, start, end, QString(), [&](Connection& c) {
        // Another workstation may have confirmed or revoked the request
        // since the list was read.
        statusNow = requestStatus(c, transNum);
        if (statusNow != QLatin1String("R"))
            return;
        // The update of the start follows the procedure on the same connection, so the user's time
        // is the last one written. Both columns get the full date and time.
        c.call(procedure, values);
        if (retime)
            c.execute(QStringLiteral("UPDATE SCHEDULE..TBORSCHEDULEDETAILS SET STARTTIME = ?, SCHEDULEDATE = ? WHERE TRANSNUM = ?"),
                      {newStart, newStart, transNum});
    });
    // Nothing is announced or reloaded here; the panel stays open so another room or time can be
    // tried.
    if (!written)
        return;
    // The request no longer waits, so the panel is closed and the list read again instead of
    // leaving entries that cannot be saved.
    if (statusNow != QLatin1String("R")) {
        MsgBox(handledElsewhere(patient, statusNow, QStringLiteral("confirmed")), vbExclamation, kNotification);
        cmdRequestOption_Click(1);
        setRequestButtons(false);
        LoadPending();
        mainWindowLink().checkScheduleRequests();
        return;
    }
    MsgBox(QStringLiteral("Schedule confirmed."), vbExclamation, kNotification);
    cmdRequestOption_Click(1);
    setRequestButtons(false);
    LoadPending();
    // The main window's request alert looks again at once.
    mainWindowLink().checkScheduleRequests();
}

// Works from the list without opening the panel. The user agrees first and then signs; giving up
// at either step leaves the request untouched.
void frmCommunicationSchedule::revoke()
{
    QString signer;
    if (MsgBox(QStringLiteral("Are you sure you want to revoke this operation schedule?"), vbQuestion | vbYesNo, kConfirmation)
        != vbYes)
        return;
    signer = Revalidate_User(QStringLiteral("Selected operation schedule will not be revoked. \r\n"
                                            "Are you sure you want to revoke this operation schedule?"),
                             kNotification, vbInformation);
    if (signer.isEmpty())
        return;
    // Declared outside the block because the messages need it after the transaction object has
    // gone out of scope.
    QString statusNow;
    {
        Connection& c = db();
        Transaction t(c);
        // Another workstation may have confirmed or revoked the request
        // since the list was read.
        statusNow = requestStatus(c, SelectedTransNum());
        // Only a waiting request is revoked and committed. Otherwise the block ends without a
        // commit, having only read the status.
        if (statusNow == QLatin1String("R")) {
            c.call(QStringLiteral("SCHEDULE..sp_Revoke_ORSchedule_Request"),
                   {cell(colReference), cell(colProcedureCode), signer, SelectedTransNum()});
            t.commit();
        }
    }
    // The message comes after the transaction ended.
    if (statusNow != QLatin1String("R"))
        MsgBox(handledElsewhere(cell(colPatient), statusNow, QStringLiteral("revoked")), vbExclamation, kNotification);
    else
        MsgBox(QStringLiteral("Schedule was successfully revoked."), vbExclamation, kNotification);
    // Done for both outcomes: a revoked request and one handled elsewhere must both leave the
    // list, and the main window's alert must be checked again.
    LoadPending();
    mainWindowLink().checkScheduleRequests();
}
