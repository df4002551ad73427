/*
 * Shows the operations of the day chosen in the calendar on a board of rooms, with panels floating
 * over it for bookings, entry details, parameters and rooms. buildControls creates the controls
 * and connects the handlers; Form_Load then reads the switches, the rooms and the day, and looks
 * for pending requests. A new day or a saved booking reloads the entries through Load_DaySchedule,
 * while a changed room or parameter reloads the board as well through Load_RoomsAndDay. The rooms
 * go first there, because each entry names its room. placePanel keeps an opened panel inside its
 * parent.
 */
#include "schedule/frmSchedule.h"
#include "components/keypreview.h"
#include "shared/clientprofile.h"
#include "platform/ui/guard.h"
#include "schedule/frmScheduleRequestStatus.h"
#include "shared/windowlinks.h"

#include "platform/db/clock.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/procedures.h"
#include "platform/scheduler/schedule.h"
#include "platform/ui/flexgrid.h"
#include "platform/vb/vb.h"
#include "schedule/frmCommunicationSchedule.h"
#include "schedule/schedulebooking.h"
#include "schedule/scheduleentry.h"
#include "shared/globals.h"
#include "shared/modCommon.h"
#include "shared/modReports.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QTextCharFormat>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace {
// Sizes below are written in twips and divided by this, in whole pixels: the left column's 3135
// gives 209.
constexpr int twips = 15; // per pixel
constexpr int leftColumn = 3135 / twips;

const QColor menuColour = QColor(0xF0, 0xF0, 0xF0); // the system menu colour

// A panel that floats over the board: a framed box with a bold title; the
// caller adds its rows to the returned layout.
QFrame* panel(QWidget* parent, const char* name, const QString& title, QVBoxLayout** body)
{
    auto* f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setFrameShape(QFrame::Box);
    f->setAutoFillBackground(true);
    auto* v = new QVBoxLayout(f);
    // An empty title adds no label, so the caller's rows start at the top.
    if (!title.isEmpty()) {
        auto* t = new QLabel(title, f);
        QFont bold = t->font();
        bold.setBold(true);
        t->setFont(bold);
        v->addWidget(t);
    }
    *body = v;
    // Hidden explicitly, because a child widget that was never hidden appears together with its
    // parent. The isHidden() tests further down rely on this to tell an opened panel from a closed
    // one.
    f->hide();
    return f;
}

// Two buttons at the right of a panel's foot.
QHBoxLayout* buttonRow(QWidget* first, QWidget* second)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(first);
    row->addWidget(second);
    return row;
}

template <class T>
T* at(T* const* items, int count, int index)
{
    // The caller passes the count, since the array arrives as a plain pointer. An index outside it
    // gives a null pointer.
    return index >= 0 && index < count ? items[index] : nullptr;
}

// The narrow month view shows its day names whole ("Wed", not "W..."): its
// header row gets a font small enough for a seventh of the width.
void fitDayNames(QCalendarWidget* calendar)
{
    // Leaves 8 pixels for the frame and shares the rest among seven days: a width of 205 gives 197
    // / 7 = 28 pixels a column.
    const int column = (calendar->width() - 8) / 7;
    QFont font = calendar->font();
    auto widest = [](const QFont& f) {
        int w = 0;
        for (int day = 1; day <= 7; ++day)
            w = qMax(w, QFontMetrics(f).horizontalAdvance(QLocale().dayName(day, QLocale::ShortFormat)));
        return w;
    };
    // Shrinks by half a point at a time until the widest name fits with 8 pixels to spare, so in a
    // 28 pixel column the name may take 20. It stops at 6 points; if the names are still too wide,
    // the calendar falls back to single letters below.
    while (font.pointSizeF() > 6 && widest(font) + 8 > column)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    QTextCharFormat header = calendar->headerTextFormat();
    // Copies only the properties set on this font, so the rest of the header's format stays as it
    // was.
    header.setFont(font, QTextCharFormat::FontPropertiesSpecifiedOnly);
    calendar->setHeaderTextFormat(header);
    if (widest(font) + 8 > column)
        calendar->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
}

void setButtonColour(QPushButton* b, const QColor& c)
{
    // The style sheet paints the button; the property beside it keeps the colour readable as a
    // value, without parsing the style text.
    b->setStyleSheet(QStringLiteral("background-color: %1").arg(c.name()));
    b->setProperty("BackColor", c);
}
} // namespace

// Timer1_Timer alternates this colour with the menu colour on the request button.
const QColor frmSchedule::requestBlinkColor(0xFF, 0xFF, 0xC0);
const QColor frmSchedule::labelBlue(0x00, 0x00, 0xFF);
const QColor frmSchedule::labelRed(0xFF, 0x00, 0x00);

QLabel* frmSchedule::lblProcedures(int Index) const
{
    QLabel* items[] = {lblProcedures0, lblProcedures1, lblProcedures2, lblProcedures3};
    return at(items, 4, Index);
}

QLineEdit* frmSchedule::txtDuration(int Index) const
{
    // Covers only the three single-line boxes. txtDuration3 is a QTextEdit and cannot be in this
    // array, so index 3 gives a null pointer.
    QLineEdit* items[] = {txtDuration0, txtDuration1, txtDuration2};
    return at(items, 3, Index);
}

QString frmSchedule::DayLengthItem(int hours)
{
    // The number has to lead: cmdParameter_Click cuts the first two characters out of this text,
    // and the parameter panel finds the current value by building the same text again. 1 gives "1
    // hour", 8 gives "8 hours".
    return QString::number(hours) + (hours == 1 ? QStringLiteral(" hour") : QStringLiteral(" hours"));
}

QString frmSchedule::IncrementItem(int minutes)
{
    // The number stands twice, plain in front and padded to two digits behind: 5 gives "5 -
    // sch05Minute", 15 gives "15 - sch15Minute". The plain one in front is what cmdParameter_Click
    // sends to the database.
    return QString::number(minutes) + QStringLiteral(" - sch") + QStringLiteral("%1").arg(minutes, 2, 10, QLatin1Char('0'))
        + QStringLiteral("Minute");
}

QWidget* frmSchedule::createWindow()
{
    return new QDialog;
}

void frmSchedule::buildControls(QWidget* w)
{
    w->setWindowTitle(QStringLiteral("Schedule of Operations"));
    w->resize(1200, 760);

    auto* top = new QHBoxLayout(w);
    top->setContentsMargins(0, 0, 0, 0);

    // Left-hand column.
    leftPanel = addControl<QWidget>(w, "leftPanel");
    leftPanel->setFixedWidth(leftColumn);
    auto* left = new QVBoxLayout(leftPanel);
    left->setContentsMargins(0, 0, 0, 0);
    top->addWidget(leftPanel);
    cmdSchedAdmitted = addControl<QPushButton>(leftPanel, "cmdSchedAdmitted");
    cmdSchedAdmitted->setText(QStringLiteral("Schedule Admitted Patients"));
    left->addWidget(cmdSchedAdmitted);
    connect(cmdSchedAdmitted, &QPushButton::clicked, this, &frmSchedule::cmdSchedAdmitted_Click);
    cmdRequestPatient = addControl<QPushButton>(leftPanel, "cmdRequestPatient");
    cmdRequestPatient->setText(QStringLiteral("OR Schedule Entry (To be admitted)"));
    // Stays hidden unless the client's profile has nursing documents; Form_Load and Show_SidePanel
    // both test that before they show it.
    cmdRequestPatient->hide();
    left->addWidget(cmdRequestPatient);
    // The column is as wide as the longest of its captions, so that none is
    // cut where the client shows it.
    leftPanel->setFixedWidth(std::max({leftColumn, cmdSchedAdmitted->sizeHint().width(), cmdRequestPatient->sizeHint().width()}));

    fraMonth = addControl<QFrame>(leftPanel, "fraMonth");
    auto* month = new QVBoxLayout(fraMonth);
    month->setContentsMargins(2, 2, 2, 2);
    MonthView1 = addControl<QCalendarWidget>(fraMonth, "MonthView1");
    MonthView1->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    MonthView1->setFixedHeight(2535 / twips - 4);
    month->addWidget(MonthView1);
    left->addWidget(fraMonth);
    // The layout has not run yet, so the calendar is given its width by hand; fitDayNames measures
    // that width and would otherwise work with a default one.
    MonthView1->resize(leftColumn - 4, MonthView1->height());
    fitDayNames(MonthView1);

    pictDisplay = addControl<QFrame>(leftPanel, "pictDisplay");
    auto* display = new QGridLayout(pictDisplay);
    display->addWidget(new QLabel(QStringLiteral("Options"), pictDisplay), 0, 0, 1, 2);
    const char* optionNames[] = {"cmdSaveSchedule_0", "cmdSaveSchedule_1", "cmdSaveSchedule_2", "cmdSaveSchedule_3"};
    const char* labelNames[] = {"lblProcedures_0", "lblProcedures_1", "lblProcedures_2", "lblProcedures_3"};
    const QString captions[] = {QStringLiteral("View Confirmed Operations"), QStringLiteral("Print Selected Schedule"),
                                QStringLiteral("Build OR Rooms"), QStringLiteral("Set Schedule Parameters")};
    Ctl<QPushButton>* buttons[] = {&cmdSaveSchedule0, &cmdSaveSchedule1, &cmdSaveSchedule2, &cmdSaveSchedule3};
    Ctl<QLabel>* labels[] = {&lblProcedures0, &lblProcedures1, &lblProcedures2, &lblProcedures3};
    // Button and label with the same index belong together: a click on either is meant for
    // cmdSaveSchedule_Click's case of that number. Row 0 of the grid holds the heading, hence i +
    // 1.
    for (int i = 0; i < 4; ++i) {
        *buttons[i] = addControl<QPushButton>(pictDisplay, optionNames[i]);
        (*buttons[i])->setFixedSize(555 / twips, 555 / twips);
        display->addWidget(*buttons[i], i + 1, 0);
        connect(*buttons[i], &QPushButton::clicked, this, [this, i] { cmdSaveSchedule_Click(i); });
        *labels[i] = addControl<QLabel>(pictDisplay, labelNames[i]);
        (*labels[i])->setText(captions[i]);
        (*labels[i])->setWordWrap(true);
        display->addWidget(*labels[i], i + 1, 1);
        (*labels[i])->setCursor(Qt::PointingHandCursor);
        (*labels[i])->setMouseTracking(true);
        setLabelColour(*labels[i], labelBlue);
    }
    // Printing needs a day with operations; MonthView1_DateClick turns the button and its label on
    // and off together.
    cmdSaveSchedule1->setEnabled(false);
    lblProcedures1->setEnabled(false);
    display->addWidget(new QLabel(QStringLiteral("Instructions"), pictDisplay), 5, 0, 1, 2);
    lblInstructions = addControl<QLabel>(pictDisplay, "lblInstructions");
    lblInstructions->setText(QStringLiteral("Press F12 to view the schedules of the day in full screen."));
    lblInstructions->setWordWrap(true);
    display->addWidget(lblInstructions, 6, 0, 1, 2);
    display->setColumnStretch(1, 1);
    // The empty row below the instructions takes the spare height, so the options stay together at
    // the top.
    display->setRowStretch(7, 1);
    left->addWidget(pictDisplay, 1);

    // Right-hand part: the request button above the board.
    fraSchedule = addControl<QFrame>(w, "fraSchedule");
    auto* right = new QVBoxLayout(fraSchedule);
    right->setContentsMargins(2, 2, 2, 2);
    top->addWidget(fraSchedule, 1);
    cmdRequest = addControl<QPushButton>(fraSchedule, "cmdRequest");
    cmdRequest->setFixedSize(1215 / twips, 525 / twips);
    cmdRequest->setToolTip(QStringLiteral("Requests for Operation Schedule"));
    setButtonColour(cmdRequest, menuColour);
    // Check_PendingRequests shows the button when there is a request to handle.
    cmdRequest->hide();
    right->addWidget(cmdRequest, 0, Qt::AlignLeft);
    Schedule1 = addControl<Schedule>(fraSchedule, "Schedule1");
    right->addWidget(Schedule1, 1);

    // Entry details.
    QVBoxLayout* body = nullptr;
    pictSchedule = panel(fraSchedule, "pictSchedule", QStringLiteral("Schedule Details"), &body);
    body->addWidget(new QLabel(QStringLiteral("Scheduled Details"), pictSchedule));
    const QString headings[] = {QStringLiteral("Room"), QStringLiteral("Schedule Date"), QStringLiteral("Starting Time"),
                                QStringLiteral("Length/Duration")};
    txtScheduleRoom0 = addControl<QLineEdit>(pictSchedule, "txtScheduleRoom_0");
    txtDuration0 = addControl<QLineEdit>(pictSchedule, "txtDuration_0");
    txtDuration1 = addControl<QLineEdit>(pictSchedule, "txtDuration_1");
    txtDuration2 = addControl<QLineEdit>(pictSchedule, "txtDuration_2");
    QLineEdit* boxes[] = {txtScheduleRoom0, txtDuration0, txtDuration1, txtDuration2};
    auto* fields = new QGridLayout;
    for (int i = 0; i < 4; ++i) {
        fields->addWidget(new QLabel(headings[i], pictSchedule), 0, i);
        fields->addWidget(boxes[i], 1, i);
    }
    fields->setColumnStretch(2, 1);
    body->addLayout(fields);
    body->addWidget(new QLabel(QStringLiteral("Details"), pictSchedule));
    txtDuration3 = addControl<QTextEdit>(pictSchedule, "txtDuration_3");
    txtDuration3->setMinimumSize(5895 / twips, 1950 / twips);
    body->addWidget(txtDuration3, 1);
    optStatus0 = addControl<QRadioButton>(pictSchedule, "optStatus_0");
    optStatus0->setText(QStringLiteral("Confirm"));
    optStatus1 = addControl<QRadioButton>(pictSchedule, "optStatus_1");
    optStatus1->setText(QStringLiteral("Revoke"));
    cmdOption = addControl<QPushButton>(pictSchedule, "cmdOption");
    cmdOption->setText(QStringLiteral("OK"));
    auto* status = new QHBoxLayout;
    status->addWidget(optStatus0);
    status->addWidget(optStatus1);
    status->addStretch();
    status->addWidget(cmdOption);
    body->addLayout(status);
    pictSchedule->adjustSize();
    connect(cmdOption, &QPushButton::clicked, this, &frmSchedule::cmdOption_Click);

    // The booking and to-be-admitted panels: their room lists are kept here.
    auto* booking = new ScheduleBookingPanel(w);
    booking->resize(booking->sizeHint());
    pictSched = booking;
    // The form keeps pointers to the room lists inside the two panels, because Load_BoardRooms
    // fills them together with the board and so all three offer the same rooms.
    cboRequestRoom = booking->cboRequestRoom;
    // Goes through the date click rather than a plain reload, so that the print option is also
    // switched on when the booking is the day's first.
    connect(booking, &ScheduleBookingPanel::booked, this, [this] { MonthView1_DateClick(); });
    auto* entry = new ScheduleEntryPanel(w);
    entry->resize(entry->sizeHint());
    pctAdmitted = entry;
    cboAdmitted = entry->cboAdmitted;
    lblSchedule39 = entry->lblSchedule39;
    cboPatientClass = entry->cboPatientClass;
    connect(cmdRequestPatient, &QPushButton::clicked, this, [this, entry] {
        entry->cmdRequestPatient_Click();
        placePanel(entry);
    });
    // Reloads with 0, so that an empty day brings no message after saving.
    connect(entry, &ScheduleEntryPanel::saved, this, [this] { Load_DaySchedule(0); });

    // Parameters.
    pictParameter = panel(w, "pictParameter", QStringLiteral("Set Schedule Parameters"), &body);
    auto* params = new QFormLayout;
    cboDaylength0 = addControl<QComboBox>(pictParameter, "cboDaylength_0");
    for (int h = 1; h <= 24; ++h)
        cboDaylength0->addItem(DayLengthItem(h));
    // The day length is shown but cannot be changed here; its text is still sent along with the
    // increment.
    cboDaylength0->setEnabled(false);
    params->addRow(QStringLiteral("DayLength"), cboDaylength0);
    cboDaylength1 = addControl<QComboBox>(pictParameter, "cboDaylength_1");
    // The order of the items does not matter to the code, since the current increment is found by
    // its text and not by its position.
    for (int m : {1, 2, 3, 4, 5, 6, 10, 15, 30, 60, 12})
        cboDaylength1->addItem(IncrementItem(m));
    params->addRow(QStringLiteral("Schedule Increment"), cboDaylength1);
    body->addLayout(params);
    cmdParameter0 = addControl<QPushButton>(pictParameter, "cmdParameter_0");
    cmdParameter0->setText(QStringLiteral("&Ok"));
    cmdParameter1 = addControl<QPushButton>(pictParameter, "cmdParameter_1");
    cmdParameter1->setText(QStringLiteral("&Cancel"));
    body->addLayout(buttonRow(cmdParameter0, cmdParameter1));
    pictParameter->adjustSize();
    connect(cmdParameter0, &QPushButton::clicked, this, [this] { cmdParameter_Click(0); });
    connect(cmdParameter1, &QPushButton::clicked, this, [this] { cmdParameter_Click(1); });

    // Rooms.
    pictRoom = panel(w, "pictRoom", QStringLiteral("List of OR Rooms"), &body);
    auto* rooms = new QHBoxLayout;
    mshflexORRoom = addControl<FlexGrid>(pictRoom, "mshflexORRoom");
    mshflexORRoom->setMinimumSize(250, 262);
    rooms->addWidget(mshflexORRoom, 1);
    connect(mshflexORRoom, &FlexGrid::Click, this, &frmSchedule::mshflexORRoom_Click);
    auto* roomActions = new QVBoxLayout;
    const char* actionNames[] = {"cmdAction_0", "cmdAction_1", "cmdAction_2", "cmdAction_3"};
    const QString actionCaptions[] = {QStringLiteral("&Add"), QStringLiteral("&Rename"), QStringLiteral("Re&move"),
                                      QStringLiteral("&Cancel")};
    Ctl<QPushButton>* actions[] = {&cmdAction0, &cmdAction1, &cmdAction2, &cmdAction3};
    for (int i = 0; i < 4; ++i) {
        *actions[i] = addControl<QPushButton>(pictRoom, actionNames[i]);
        (*actions[i])->setText(actionCaptions[i]);
        roomActions->addWidget(*actions[i]);
        connect(*actions[i], &QPushButton::clicked, this, [this, i] { cmdAction_Click(i); });
    }
    roomActions->addStretch();
    rooms->addLayout(roomActions);
    body->addLayout(rooms);
    pictRoom->adjustSize();
    cmdAction0->setToolTip(QStringLiteral("Add a Room"));
    // Enabled by a click in the room list, as renaming needs a chosen row.
    cmdAction1->setEnabled(false);
    cmdAction2->setEnabled(false);

    pictAddRoom = panel(w, "pictAddRoom", QStringLiteral("Add Room"), &body);
    body->addWidget(new QLabel(QStringLiteral("Enter the Name of the Room"), pictAddRoom));
    txtAddRoom = addControl<QLineEdit>(pictAddRoom, "txtAddRoom");
    txtAddRoom->setMinimumWidth(284);
    body->addWidget(txtAddRoom);
    // A second layout variable is needed here: the button rows of both room-name panels are added
    // further down, when both layouts must still be at hand.
    QVBoxLayout* editBody = nullptr;
    pictEditRoom = panel(w, "pictEditRoom", QStringLiteral("Edit Room"), &editBody);
    editBody->addWidget(new QLabel(QStringLiteral("Enter the New Name of the Room"), pictEditRoom));
    txtRoomName = addControl<QLineEdit>(pictEditRoom, "txtRoomName");
    txtRoomName->setMinimumWidth(284);
    editBody->addWidget(txtRoomName);
    cmdAddRoom0 = addControl<QPushButton>(pictAddRoom, "cmdAddRoom_0");
    cmdAddRoom1 = addControl<QPushButton>(pictAddRoom, "cmdAddRoom_1");
    cmdRoom0 = addControl<QPushButton>(pictEditRoom, "cmdRoom_0");
    cmdRoom1 = addControl<QPushButton>(pictEditRoom, "cmdRoom_1");
    for (QPushButton* b : {cmdAddRoom0.data(), cmdRoom0.data()})
        b->setText(QStringLiteral("&Ok"));
    for (QPushButton* b : {cmdAddRoom1.data(), cmdRoom1.data()})
        b->setText(QStringLiteral("&Cancel"));
    body->addLayout(buttonRow(cmdAddRoom0, cmdAddRoom1));
    editBody->addLayout(buttonRow(cmdRoom0, cmdRoom1));
    pictAddRoom->adjustSize();
    pictEditRoom->adjustSize();
    connect(cmdAddRoom0, &QPushButton::clicked, this, [this] { cmdAddRoom_Click(0); });
    connect(cmdAddRoom1, &QPushButton::clicked, this, [this] { cmdAddRoom_Click(1); });
    connect(cmdRoom0, &QPushButton::clicked, this, [this] { cmdRoom_Click(0); });
    connect(cmdRoom1, &QPushButton::clicked, this, [this] { cmdRoom_Click(1); });

    // Owned by the window and deleted with it. It is not started here; Check_PendingRequests does
    // that.
    Timer1 = new QTimer(w);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    connect(Timer1, &QTimer::timeout, this, &frmSchedule::Timer1_Timer);

    connect(cmdRequest, &QPushButton::clicked, this, &frmSchedule::cmdRequest_Click);
    connect(MonthView1, &QCalendarWidget::clicked, this, [this] { MonthView1_DateClick(); });
    // A day can also be chosen with the Enter key, which the calendar reports through this signal.
    connect(MonthView1, &QCalendarWidget::activated, this, [this] { MonthView1_DateClick(); });
    connect(Schedule1, &Schedule::Click, this, &frmSchedule::Schedule1_Click);

    // The window sees the keys (and the labels' hovering) before its controls.
    w->installEventFilter(this);
    // Has to be the last step, since findChildren returns only the widgets that exist by now; one
    // created later would not pass its keys through the filter.
    for (QWidget* child : w->findChildren<QWidget*>())
        child->installEventFilter(this);
}

void frmSchedule::Form_Load()
{
    // The order matters: the calendar needs its date before Load_RoomsAndDay reads the selected
    // day. An exception that reaches this method closes the window, whereas the load methods that
    // catch their own errors only show a message and let the opening go on.
    try {
        Load_ScheduleSwitches();
        // The server's date is preferred; without a valid one the clock's date is used.
        MonthView1->setSelectedDate(gServerDate.date().isValid() ? gServerDate.date() : Clock::today());
        Load_RoomsAndDay();
        if (clientProfile().nursingDocuments)
            cmdRequestPatient->show();
        // The patient classes are read only where they are shown, which saves the query elsewhere.
        if (!gORHidePatientClass) {
            entryPanel()->Load_PatientClasses();
            lblSchedule39->show();
            cboPatientClass->show();
        }
        Check_PendingRequests();
        Show_BookingPanel();
        Form_Resize();
    } catch (const std::exception& e) {
        Show_Error(e);
        Unload();
    }
}

void frmSchedule::Form_Resize()
{
    // The layouts size the board; the floating panels stay over it.
    for (QWidget* p : {static_cast<QWidget*>(pictSched), static_cast<QWidget*>(pictSchedule)})
        if (p && !p->isHidden())
            placePanel(p);
}

void frmSchedule::placePanel(QWidget* p)
{
    // Positions are relative to the parent, and the parents differ: pictSchedule lies inside
    // fraSchedule, the other panels lie directly on the window.
    QWidget* over = p->parentWidget();
    if (!over)
        return;
    // The panel grows to its size hint, does not shrink below its present size, and is last cut to
    // its parent. A hint of 400 x 300 and a size of 420 x 250 give 420 x 300; in a parent 410 wide
    // it becomes 410 x 300.
    p->resize(p->sizeHint().expandedTo(p->size()).boundedTo(over->size()));
    if (QLayout* l = p->layout())
        l->activate();
    // The booking and detail panels sit centred across the board; the room
    // and parameter panels side by side at the board's left, the room-name
    // panels under the room list, so that none covers another's buttons.
    const int boardLeft = fraSchedule && fraSchedule->parentWidget() == over ? fraSchedule->x() : 0;
    // Default place, 40 pixels from the top: a panel 600 wide in a parent of 1200 starts at 300.
    QPoint at((over->width() - p->width()) / 2, 40);
    // The offsets leave gaps of 8 pixels. The room panel starts after the parameter panel's width
    // plus 8 on either side, and the room-name panels start at 40 + the room list's height + 8, so
    // they depend on the present sizes of those panels.
    if (p == pictParameter)
        at = QPoint(boardLeft + 8, 40);
    else if (p == pictRoom)
        at = QPoint(boardLeft + 16 + pictParameter->width(), 40);
    else if (p == pictAddRoom || p == pictEditRoom)
        at = QPoint(boardLeft + 16 + pictParameter->width(), 48 + pictRoom->height());
    // Pulls the panel back inside its parent: at x = 600 with a width of 300 in a parent of 800 it
    // moves to 500. The inner qMax keeps the upper limit from going below 0, so a panel as large
    // as its parent starts at the corner.
    p->move(qBound(0, at.x(), qMax(0, over->width() - p->width())), qBound(0, at.y(), qMax(0, over->height() - p->height())));
}

void frmSchedule::Form_Unload(bool&)
{
    // The button must not go on blinking after the window has closed. The patient is forgotten as
    // well, so that the next opening does not start with the last one.
    if (Timer1)
        Timer1->stop();
    m_idNum.clear();
    m_hospNum.clear();
    m_patientName.clear();
}

// No apostrophe reaches the texts this window sends to the database.
bool frmSchedule::Form_KeyPress(const QKeyEvent* key)
{
    return Is_SwallowedKey(key);
}

bool frmSchedule::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F12) {
            // F12 toggles: the month view's visibility tells whether the left column is open.
            // Returning true keeps the key from the control that had the focus.
            Show_SidePanel(!fraMonth->isVisible());
            return true;
        }
        if (Form_KeyPress(key))
            return true;
    } else if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) {
        // The four labels act as links. Moving over one recolours them all, and the event is not
        // consumed.
        for (int i = 0; i < 4; ++i)
            if (watched == lblProcedures(i))
                lblProcedures_MouseMove(i);
    } else if (event->type() == QEvent::MouseButtonRelease) {
        // A QLabel has no click signal, so the release of the button stands for it. The filter
        // also sees the mouse events of a disabled label, hence the isEnabled() test, which keeps
        // printing off for an empty day.
        for (int i = 0; i < 4; ++i)
            if (watched == lblProcedures(i) && lblProcedures(i)->isEnabled())
                lblProcedures_Click(i);
    } else if (event->type() == QEvent::FocusIn && watched == MonthView1.data()) {
        MonthView1_GotFocus();
    }
    return Form::eventFilter(watched, event);
}

void frmSchedule::Load_ScheduleSwitches()
{
    // Both switches are set to off before the query, so a missing row or a failed read leaves them
    // off and not at the value of an earlier opening.
    gOREditSchedProcedure = false;
    gORAllowEditScheduleDateTime = false;
    try {
        const RecordSet rs = db().open(
            QStringLiteral("SELECT OREditSchedProcedure, OR_AllowEditScheduleDateTime FROM STATION..TBNURSING_SETTINGS"));
        if (!rs.Eof()) {
            // Each field has its own try, so that one that cannot be read does not cost the other.
            // Failures are logged and do not reach Form_Load, which would close the window.
            try {
                gOREditSchedProcedure = rs.Fields(QStringLiteral("OREditSchedProcedure")).toBool();
            } catch (...) {
                LogDroppedFailure("reading OREditSchedProcedure");
            }
            // frmEditORSchedule relies on this value to enable the start picker and to write a
            // changed start.
            try {
                gORAllowEditScheduleDateTime = rs.Fields(QStringLiteral("OR_AllowEditScheduleDateTime")).toBool();
            } catch (...) {
                LogDroppedFailure("reading OR_AllowEditScheduleDateTime");
            }
        }
    } catch (...) {
        // An unreadable switch stays off.
        LogDroppedFailure("reading the schedule switches");
    }
}

namespace {

QList<Connection::Read> boardReads()
{
    // Load_BoardRooms takes the results by position: the rooms are 0, the parameters 1.
    // Load_RoomsAndDay announces the same list ahead of time, so a read has to be changed here and
    // not in one of the two callers.
    return {procedures::readOf(QStringLiteral("SCHEDULE..sp_List_ORRooms")), {QStringLiteral("Select * from SCHEDULE..tbORApplication"), {}}};
}

// The day's operations.
procedures::Call dayScheduleCall(const QDate& day) { return {QStringLiteral("SCHEDULE..sp_Get_ORSCHEDULE"), {day}}; }

} // namespace

void frmSchedule::Load_RoomsAndDay()
{
    // The rooms, the board's parameters and the day's operations in one
    // round trip: across the network each costs one.
    QList<Connection::Read> reads = boardReads();
    // Built by the same helper that Load_DaySchedule uses, with the same selected day, so that the
    // read made ahead is the one asked for later.
    reads += procedures::readsAhead(dayScheduleCall(MonthView1->selectedDate()));
    // Needs a name so that it lives until the end of the method; a temporary would be destroyed
    // before the two loads below had run.
    const ReadAhead ahead(db(), reads);
    Load_BoardRooms();
    Load_DaySchedule(0);
}

void frmSchedule::Load_BoardRooms()
{
    try {
        // The rooms and the board's parameters are read together.
        const QList<RecordSet> read = db().openTogether(boardReads());
        const RecordSet& rooms = read.at(0);
        // The board and both room lists are emptied and refilled together, so a second load does
        // not double the rooms. This happens after the query, so a failed read leaves the old
        // rooms in place.
        Schedule1->Invoke(Schedule::RoomsClear);
        cboAdmitted->clear();
        cboRequestRoom->clear();
        // Works on a copy, because MoveNext changes the record set and the list of results is
        // const.
        for (RecordSet rs = rooms; !rs.Eof(); rs.MoveNext()) {
            // A result without this column yields an empty name, and blank names are skipped
            // below.
            const QString name = rs.hasField(QStringLiteral("Room Name")) ? rs.Fields(QStringLiteral("Room Name")).toString() : QString();
            if (name.trimmed().isEmpty())
                continue;
            QVariantList add{name, 0};
            Schedule1->Invoke(Schedule::RoomsAdd, add);
            cboAdmitted->addItem(name);
            cboRequestRoom->addItem(name);
        }
        const RecordSet& rs = read.at(1);
        // Without a parameter row the board keeps the start time, day length and increment it has.
        if (!rs.Eof()) {
            Schedule1->Invoke(Schedule::StartTime, rs.Fields(QStringLiteral("StartTime")).toDateTime());
            Schedule1->Invoke(Schedule::DayLength, rs.Fields(QStringLiteral("DayLength")).toInt());
            Schedule1->Invoke(Schedule::ScheduleIncrement, rs.Fields(QStringLiteral("ScheduleIncrement")).toInt());
        }
        // Counted on the board after the rooms were added: five rooms give true, six give false.
        Schedule1->Invoke(Schedule::ColumnFit, Schedule1->Invoke(Schedule::RoomsCount).toInt() < 6);
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

void frmSchedule::Load_DaySchedule(int ShowEmptyMessage)
{
    try {
        // Emptied before the query, so that the previous day's operations do not stay on the board
        // when the new day is empty or its read fails.
        Schedule1->Invoke(Schedule::EntriesClear, 0);
        const QDate day = MonthView1->selectedDate();
        RecordSet rs = procedures::call(db(), dayScheduleCall(day));
        // Only a caller passing 1, as the date click does, gets this message; reloads after a
        // change pass 0 and stay silent on an empty day.
        if (rs.Eof() && ShowEmptyMessage == 1) {
            MsgBox(QStringLiteral("No operation scheduled for ") + day.toString(QStringLiteral("MM/dd/yyyy ")) + QStringLiteral("."),
                   vbInformation, QStringLiteral("Notification"));
            return;
        }
        while (!rs.Eof()) {
            const Field start = rs.Fields(QStringLiteral("StartTime"));
            const Field length = rs.Fields(QStringLiteral("Length"));
            const Field text = rs.Fields(QStringLiteral("Description"));
            // Checked before the conversions, which would turn a null into an invalid time, 0 or
            // an empty text. Such a row ends the loading with a message; the entries added before
            // it stay on the board.
            if (start.isNull() || length.isNull() || text.isNull())
                throw DbError(QStringLiteral("Invalid use of Null"));
            QVariantList add{QString(), day, rs.Fields(QStringLiteral("RoomName")).toString(), start.toDateTime(),
                             length.toInt(), text.toString(), rs.Fields(QStringLiteral("CategoryName")).toString(), 0};
            Schedule1->Invoke(Schedule::EntriesAdd, add);
            rs.MoveNext();
        }
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

void frmSchedule::MonthView1_DateClick()
{
    Load_DaySchedule(1);
    // Asked of the board after the load, so the print option follows what is really shown.
    const bool any = Schedule1->Invoke(Schedule::EntriesCount).toInt() > 0;
    cmdSaveSchedule1->setEnabled(any);
    lblProcedures1->setEnabled(any);
}

void frmSchedule::MonthView1_GotFocus()
{
    gSchedRequestSeen = true;
}

void frmSchedule::Schedule1_Click(int Number, int Code, int Extra)
{
    Q_UNUSED(Extra);
    if (Code != 1)
        return;
    try {
        const ScheduleEntry e = Schedule1->Invoke(Schedule::CurrentEntry).value<ScheduleEntry>();
        // An entry without text is taken as a free place on the board, so the details panel is not
        // opened and the clicked number is passed back to the board.
        if (e.text.isEmpty()) {
            QVariantList slot{Number};
            Schedule1->Invoke(Schedule::EmptySlot, slot);
            return;
        }
        txtScheduleRoom0->setText(e.room);
        txtDuration0->setText(vb::CStr(e.date));
        txtDuration1->setText(vb::CStr(e.start));
        txtDuration2->setText(QString::number(e.length));
        txtDuration3->setPlainText(e.text);
        showPanel(pictSchedule);
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

void frmSchedule::cmdOption_Click()
{
    pictSchedule->hide();
    for (QRadioButton* o : {optStatus0.data(), optStatus1.data()}) {
        // Qt does not let the checked button of an exclusive group be unchecked, so exclusiveness
        // is lifted for a moment; without this the last choice would still be marked the next
        // time.
        o->setAutoExclusive(false);
        o->setChecked(false);
        o->setAutoExclusive(true);
    }
    Load_DaySchedule(0);
}

void frmSchedule::Check_PendingRequests()
{
    try {
        // Starts from a known state: the timer is stopped and the next tick shows the blink
        // colour. The timer runs again only if a request is found, at two ticks a second.
        m_blink = false;
        Timer1->stop();
        const RecordSet rs = db().call(QStringLiteral("SCHEDULE..sp_GetORSchedule_Request"));
        if (rs.Eof()) {
            cmdRequest->hide();
        } else {
            cmdRequest->show();
            Timer1->start(500);
        }
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

void frmSchedule::Timer1_Timer()
{
    if (!cmdRequest)
        return;
    // m_blink tells which colour is due: false paints the blink colour and turns it to true, so
    // the next tick paints the menu colour again.
    setButtonColour(cmdRequest, m_blink ? menuColour : requestBlinkColor);
    m_blink = !m_blink;
}

void frmSchedule::cmdRequest_Click()
{
    // Looked up again on the click, since the requests may have been handled since the last check.
    // The check hides the button when none is left, and the request window is then not opened.
    Check_PendingRequests();
    if (cmdRequest && !cmdRequest->isHidden())
        form<frmCommunicationSchedule>().Show(vbModal);
}

void frmSchedule::showPanel(QWidget* p)
{
    // Shown and placed first, then raised, so that it lies above the board and above panels opened
    // earlier.
    p->show();
    placePanel(p);
    p->raise();
}

void frmSchedule::Show_SidePanel(bool Visible)
{
    try {
        cmdSchedAdmitted->setVisible(Visible);
        fraMonth->setVisible(Visible);
        pictDisplay->setVisible(Visible);
        // The profile is tested here too, or returning from the full view would reveal the button
        // to clients that do not have it.
        cmdRequestPatient->setVisible(Visible && clientProfile().nursingDocuments);
        leftPanel->setVisible(Visible);
        // Applies the new widths at once instead of at the next pass through the event loop.
        if (QLayout* l = window()->layout())
            l->activate();
        // Coming back from the full view closes the panels that lie on the window. pictSchedule
        // lies inside fraSchedule and is left as it is.
        if (Visible) {
            for (QWidget* p : {static_cast<QWidget*>(pictParameter), static_cast<QWidget*>(pctAdmitted),
                               static_cast<QWidget*>(pictAddRoom), static_cast<QWidget*>(pictEditRoom),
                               static_cast<QWidget*>(pictRoom), static_cast<QWidget*>(pictSched)})
                p->hide();
        }
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

ScheduleEntryPanel* frmSchedule::entryPanel() const
{
    return qobject_cast<ScheduleEntryPanel*>(pctAdmitted.data());
}

ScheduleBookingPanel* frmSchedule::bookingPanel() const
{
    return qobject_cast<ScheduleBookingPanel*>(pictSched.data());
}

void frmSchedule::Show_BookingPanel()
{
    ScheduleBookingPanel* booking = bookingPanel();
    if (!booking)
        return;
    // The panel gets the form's current patient, whose three texts are empty after the window was
    // closed. Whether it opened is then read from the panel, and only an open one is placed.
    booking->Show_BookingPanel(m_idNum, m_hospNum, m_patientName);
    if (!booking->isHidden())
        placePanel(booking);
}

void frmSchedule::setLabelColour(QLabel* label, const QColor& colour)
{
    // A disabled link keeps the greyed text that tells it cannot be used.
    QPalette p = label->palette();
    p.setColor(QPalette::Active, QPalette::WindowText, colour);
    p.setColor(QPalette::Inactive, QPalette::WindowText, colour);
    label->setPalette(p);
}

void frmSchedule::lblProcedures_MouseMove(int Index)
{
    // Colours all four, so the link that was red before turns blue again without being remembered.
    for (int i = 0; i < 4; ++i)
        setLabelColour(lblProcedures(i), i == Index ? labelRed : labelBlue);
}

void frmSchedule::cmdSaveSchedule_Click(int Index)
{
    try {
        switch (Index) {
        case 0:
            form<frmScheduleRequestStatus>().Show(vbModal);
            // A booking edited or revoked in the list is shown as it now is.
            Load_DaySchedule(0);
            break;
        case 1: {
            const QDate day = MonthView1->selectedDate();
            // The report takes a range, and both ends are the selected day. An invalid date gives
            // empty texts, and no report is opened.
            gReportDateFrom = day.isValid() ? day.toString(QStringLiteral("MM/dd/yyyy")) : QString();
            gReportDateTo = gReportDateFrom;
            if (!gReportDateFrom.isEmpty() && !gReportDateTo.isEmpty()) {
                Open_Report(Report_Path(QStringLiteral("ScheduleofOperation.rpt")), {gReportDateFrom, gReportDateTo});
                Show_Report(false, QStringLiteral("Schedule of Operations Report"), false, true, false);
            }
            break;
        }
        case 2: {
            // Three columns, the header and one blank row.
            mshflexORRoom->setCols(3);
            // Cleared first, because this case also runs again after a room was added or renamed
            // and would otherwise append the list a second time.
            mshflexORRoom->clearRows();
            // Column 0 is only a sliver. Columns 1 and 2 hold the room's number and name, which
            // cmdRoom_Click and cmdAction_Click read back by these positions.
            mshflexORRoom->setColWidth(0, 1);
            mshflexORRoom->setColWidth(1, 1000);
            mshflexORRoom->setColWidth(2, 2300);
            const RecordSet rs = db().call(QStringLiteral("SCHEDULE..sp_List_ORRooms"));
            // The headings are the result's own field names. The count is tested first, as at()
            // may not be called beyond the end of the list.
            mshflexORRoom->setTextMatrix(0, 1, rs.FieldCount() > 0 ? rs.FieldNames().at(0) : QString());
            mshflexORRoom->setTextMatrix(0, 2, rs.FieldCount() > 1 ? rs.FieldNames().at(1) : QString());
            // Each item starts with a tab, which leaves column 0 empty: a tab, 3, a tab and a name
            // fill columns 1 and 2.
            for (const auto& row : rs.rows())
                mshflexORRoom->AddItem(QStringLiteral("\t") + row.value(0).toString() + QStringLiteral("\t")
                                       + row.value(1).toString());
            mshflexORRoom->setEnabled(true);
            showPanel(pictRoom);
            break;
        }
        case 3: {
            // The values are taken from the board, not read from the database again. The combos
            // are set by rebuilding the item's text; a value without an item gives -1 and leaves
            // nothing selected.
            const int n = Schedule1->Invoke(Schedule::DayLength).toInt();
            cboDaylength0->setCurrentIndex(cboDaylength0->findText(DayLengthItem(n)));
            const int m = Schedule1->Invoke(Schedule::ScheduleIncrement).toInt();
            cboDaylength1->setCurrentIndex(cboDaylength1->findText(IncrementItem(m)));
            showPanel(pictParameter);
            break;
        }
        default:
            break;
        }
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

void frmSchedule::cmdParameter_Click(int Index)
{
    if (Index == 0) {
        try {
            // Each value is the first two characters of its list item: "8 "
            // for eight hours; the procedure reads them as whole numbers.
            db().call(QStringLiteral("SCHEDULE..sp_Update_ScheduleParameters"),
                      {vb::Left(cboDaylength0->currentText(), 2), vb::Left(cboDaylength1->currentText(), 2)});
            MsgBox(QStringLiteral("Schedule parameters updated successfully."), vbInformation, QStringLiteral("Notification"));
            // The board takes its day length and increment only together with the rooms, so the
            // whole of it is loaded again.
            Load_RoomsAndDay();
        } catch (const std::exception& e) {
            Show_Error(e);
            // After an error the panel stays open with the choice; Cancel and a successful update
            // both reach the hide below.
            return;
        }
    }
    pictParameter->hide();
}

void frmSchedule::mshflexORRoom_Click()
{
    cmdAction1->setEnabled(true);
}

void frmSchedule::cmdAction_Click(int Index)
{
    switch (Index) {
    case 0:
        showPanel(pictAddRoom);
        break;
    case 1:
        // Takes the name from the current row before the panel opens, so the user edits the
        // present name instead of typing it anew.
        txtRoomName->setText(mshflexORRoom->TextMatrix(mshflexORRoom->Row(), 2));
        showPanel(pictEditRoom);
        // Comes after showPanel, since the field should be on the screen when it takes the focus.
        txtRoomName->setFocus();
        break;
    case 3:
        // Closing the list takes back the choice made in it; a row has to be clicked again before
        // Rename can be used.
        cmdAction1->setEnabled(false);
        cmdAction2->setEnabled(false);
        pictRoom->hide();
        break;
    default: // "Re&move" has no action.
        break;
    }
}

void frmSchedule::cmdAddRoom_Click(int Index)
{
    if (Index == 0) {
        // Only the test is trimmed: a name of blanks is refused, but any other is sent as typed.
        if (vb::Trim(txtAddRoom->text()).isEmpty()) {
            MsgBox(QStringLiteral("Please provide room name."), vbInformation, QStringLiteral("Notification"));
            return;
        }
        try {
            db().call(QStringLiteral("SCHEDULE..sp_AddORRoom"), {txtAddRoom->text()});
        } catch (const std::exception& e) {
            Show_Error(e);
            // The panel stays open with the name, so the user can try again.
            return;
        }
        // Two refreshes are needed: this one for the board and the room lists of the booking and
        // entry panels, the next for the list in pictRoom, which case 2 of cmdSaveSchedule_Click
        // fills.
        Load_RoomsAndDay();
        cmdSaveSchedule_Click(2);
    }
    pictAddRoom->hide();
    cmdAction1->setEnabled(false);
    cmdAction2->setEnabled(false);
}

void frmSchedule::cmdRoom_Click(int Index)
{
    if (Index == 0) {
        if (vb::Trim(txtRoomName->text()).isEmpty()) {
            MsgBox(QStringLiteral("Please provide room name."), vbInformation, QStringLiteral("Notification"));
            return;
        }
        try {
            // The number has to be read before the list is filled again below, while the chosen
            // row is still the current one. Val reads the leading digits: "12" gives 12, an empty
            // cell 0.
            const int roomId = int(vb::Val(mshflexORRoom->TextMatrix(mshflexORRoom->Row(), 1)));
            db().call(QStringLiteral("SCHEDULE..sp_UpdateORRoom"), {txtRoomName->text(), roomId});
        } catch (const std::exception& e) {
            Show_Error(e);
            return;
        }
        Load_RoomsAndDay();
        cmdSaveSchedule_Click(2);
    }
    // Reached by Cancel and by a successful rename. It also disables the two actions, so a room
    // has to be clicked again before the next rename.
    Show_EditRoom(false);
}

void frmSchedule::Show_EditRoom(bool Visible)
{
    pictEditRoom->setVisible(Visible);
    cmdAction1->setEnabled(Visible);
    cmdAction2->setEnabled(Visible);
}

void frmSchedule::cmdSchedAdmitted_Click()
{
    // Choosing another patient empties the booking being entered: not
    // without the user's word.
    ScheduleBookingPanel* booking = bookingPanel();
    // Asks only if the booking panel is open and holds entries. No is the default button, so
    // pressing Enter by mistake does not lose them, and any answer but Yes leaves the booking as
    // it is.
    if (booking && !booking->isHidden() && booking->HasEntries()
        && MsgBox(QStringLiteral("The operation schedule being entered for ") + m_patientName
                      + QStringLiteral(" was not saved and will be cleared.") + vbCrLf
                      + QStringLiteral("Do you want to choose another patient?"),
                  vbYesNo | vbQuestion | vbDefaultButton2, QStringLiteral("Confirmation"))
            != vbYes)
        return;
    // The search goes first, because Show_BookingPanel passes on the patient the form holds at
    // that moment.
    mainWindowLink().searchAdmitted();
    Show_BookingPanel();
}
