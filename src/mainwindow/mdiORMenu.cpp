/*
 * Builds the operating-room main window and ties its life to two helpers: ProgramStart, run from
 * Form_Load and shut down from Form_Unload, and AlertPolls, stopped at unload. buildControls lays
 * out the work area, menus, toolbar, alert row, status bar and timers. Menu bar and toolbar are
 * both read from the table mainwindow::commands(), and a click on one of their rows hands the
 * row's name to runCommand. The poll timers are only created here, not started; their handlers run
 * under a short database timeout. Unloading has a fixed order: save the geometry, shut down, stop
 * the polls, give up the shared work area, then announce the end.
 */
#include "mainwindow/mdiORMenu.h"
#include "mainwindow/reportmenu.h"

#include "mainwindow/commands.h"
#include "mainwindow/polls.h"
#include "mainwindow/startup.h"
#include "platform/db/connection.h"
#include "platform/db/session.h"
#include "platform/media/agent.h"
#include "platform/media/sound.h"
#include "platform/ui/guard.h"
#include "platform/ui/lockkeys.h"
#include "platform/ui/servernotice.h"
#include "discharge/modDischarge.h"
#include "operationrecord/frmPatientIndex.h"
#include "schedule/frmBuildORRooms.h"
#include "schedule/frmSchedule.h"
#include "shared/frmCSFDoctors.h"
#include "shared/frmHelp.h"
#include "shared/modReports.h"
#include "shared/modSlipNumbers.h"
#include "platform/db/clock.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QStatusBar>
#include <QTime>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The name the assistant character is loaded under; Load_AgentCharacter must use the same one to
// find it again after loading.
const QString kMerlin = QStringLiteral("merlin");

// Where the window keeps its size, place and whether it was maximised: the
// program's settings file, beside the database key.
const QString kGeometry = QStringLiteral("MainWindow/Geometry");
// Each call makes a fresh object that lasts for one statement, so a value set through it is
// written out when the temporary goes. QSettings cannot be copied; returning it by value works
// because the object is constructed directly in the caller.
QSettings programSettings()
{
    return QSettings(QStringLiteral("Quillmere"), QStringLiteral("Quillmere"));
}

// The main window's frame: closing it by its frame unloads the form.
class MainFrame : public QMainWindow {
public:
    // Without this, Qt could end the application by itself once the last window closes. The end of
    // the program is announced by programEnded at the close of Form_Unload instead.
    MainFrame() { setAttribute(Qt::WA_QuitOnClose, false); }
};

} // namespace

using mainwindow::bgr;
using mainwindow::menuColour;

// ---------------------------------------------------------------------------

mdiORMenu::mdiORMenu() : m_start(std::make_unique<ProgramStart>(*this)), m_polls(std::make_unique<AlertPolls>(*this)) { }
// Defined here and not in the header, where ProgramStart and AlertPolls are only declared: the
// unique_ptr members need the complete types to delete them.
mdiORMenu::~mdiORMenu() = default;

// Gives out the one table by reference, so an entry replaced by a caller stays replaced for every
// later command in the process.
mdiORMenu::Neighbours& mdiORMenu::neighbours()
{
    // Filled once, on the first call; later calls skip the initialiser and keep whatever has been
    // put in since.
    static Neighbours n = [] {
        Neighbours d;
        d.showReport = [](const QString& path, const QVariantList& params, const QString& title) {
            // Open_Report has to come first: Show_Report is handed neither the path nor the
            // values, only the title and switches.
            Open_Report(path, params);
            Show_Report(false, title, false, false, false);
        };
        d.reportCommand = [](const QString& key) { return mainwindow::runReportCommand(key); };
        d.schedule = [](bool forPatient, const QString& hospNum, const QString& idNum, const QString& patientName) {
            frmSchedule& s = form<frmSchedule>();
            // The patient is handed over before the modal Show, as the window needs it when it
            // opens. Without a patient the three setters are skipped, so the form's own values are
            // left as they are.
            if (forPatient) {
                s.SetHospNum(hospNum);
                s.SetIDNum(idNum);
                s.SetPatientName(patientName);
            }
            s.Show(vbModal);
        };
        d.dischargeNoticeList = Open_DischargeNoticeList;
        d.clearPatient = Open_ClearPatient;
        d.operationsIndex = Open_OperationsIndex;
        d.buildORRooms = [] { form<frmBuildORRooms>().Show(vbModal); };
        d.csfDoctors = [](int mode) {
            frmCSFDoctors& dlg = form<frmCSFDoctors>();
            // The mode (1 template, 2 complete form) is set before Show, so that the dialog
            // already has it on opening.
            dlg.Mode = qint16(mode);
            dlg.Show(vbModal);
        };
        return d;
    }();
    return n;
}

QWidget* mdiORMenu::createWindow()
{
    return new MainFrame;
}

// --- controls ---------------------------------------------------------------

void mdiORMenu::buildControls(QWidget* window)
{
    // The cast is unchecked; it holds because createWindow returns a MainFrame. A change of the
    // window's type there must stay a QMainWindow.
    auto* w = static_cast<QMainWindow*>(window);
    w->setWindowTitle(QStringLiteral("Halvora - Operating Room"));
    // The first start fills the screen; later ones open the window the way
    // the user left it.
    w->resize(1024, 720);
    const QByteArray geometry = programSettings().value(kGeometry).toByteArray();
    // Nothing stored gives an empty array, and stored data Qt cannot use makes restoreGeometry
    // return false; both cases open maximised. The 1024 x 720 set above is then the size the
    // window takes when the user restores it down.
    if (geometry.isEmpty() || !w->restoreGeometry(geometry))
        w->setWindowState(w->windowState() | Qt::WindowMaximized);

    // The work area: the child windows, and beside them the place where the
    // assistant character stands when the desktop cannot show it
    // see-through over other windows (hidden while the character is).
    auto* central = new QWidget(w);
    central->setObjectName(QStringLiteral("CentralArea"));
    auto* centralColumn = new QVBoxLayout(central);
    centralColumn->setContentsMargins(0, 0, 0, 0);
    centralColumn->setSpacing(0);
    // Has to run before the next line, since it creates the label that is added to the column
    // there.
    buildServerNotice(central);
    centralColumn->addWidget(lblServerNotice);
    auto* centralRow = new QHBoxLayout;
    // The stretch of 1 gives this row all the height the notice line above does not take.
    centralColumn->addLayout(centralRow, 1);
    centralRow->setContentsMargins(0, 0, 0, 0);
    centralRow->setSpacing(0);
    MDIArea = addControl<QMdiArea>(central, "MDIArea");
    // Closing a window brings back the one the user came from, as it was:
    // one opened maximized for its content alone leaves the others their
    // own size.
    MDIArea->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    MDIArea->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    // Only the work area has a stretch factor, so it takes the width that AgentHome leaves; while
    // AgentHome is hidden it takes no room at all.
    centralRow->addWidget(MDIArea, 1);
    AgentHome = addControl<QWidget>(central, "AgentHome");
    (new QVBoxLayout(AgentHome))->setContentsMargins(2, 2, 2, 2);
    AgentHome->hide();
    centralRow->addWidget(AgentHome);
    w->setCentralWidget(central);
    // Makes this work area the one shared by the program's forms; Form_Unload takes it back before
    // the window goes.
    Forms::setMdiArea(MDIArea);

    buildMenus(w);
    buildToolbar(w);
    buildAlertRow(w);
    buildStatusBar(w);

    // F1 opens the help file from any window of the program.
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), w);
    help->setObjectName(QStringLiteral("shortcutHelp"));
    // The default context would answer only while the main window is active; this one also covers
    // the program's other top-level windows.
    help->setContext(Qt::ApplicationShortcut);
    connect(help, &QShortcut::activated, this, [] { Guarded([] { Show_Help(); }); });

    Agent1 = new media::AgentControl(w);
    Agent1->setObjectName(QStringLiteral("Agent1"));
    connect(Agent1, &media::AgentControl::DblClick, this, &mdiORMenu::Agent1_DblClick);

    buildTimers(w);

    // There may be no primary screen, hence the check. Only the screen that is primary at this
    // moment is watched.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        connect(screen, &QScreen::availableGeometryChanged, this, &mdiORMenu::SysInfo1_DisplayChange);
}

// Builds the menu bar in one pass over the command table. A row finds its parent among the
// submenus made so far, so a submenu's row must stand before the rows inside it. Items, separators
// and submenus all end as a QAction, which lets the shared code at the end of the loop name,
// register, show and enable them alike.
void mdiORMenu::buildMenus(QMainWindow* w)
{
    QMenuBar* bar = w->menuBar();
    bar->setObjectName(QStringLiteral("MenuBar"));
    QHash<QString, QMenu*> menus;
    for (const mainwindow::Command& c : mainwindow::commands()) {
        // A row with a parent not met yet is left out as well. That covers the entries of the
        // toolbar's drop-downs, whose parent is a toolbar key and not a menu name; buildToolbar
        // picks those up.
        if (c.parent == mainwindow::kToolbar || (!c.parent.isEmpty() && !menus.contains(c.parent)))
            continue; // the toolbar's rows
        QMenu* parent = c.parent.isEmpty() ? nullptr : menus.value(c.parent);
        QAction* action = nullptr;
        if (c.flags & mainwindow::Submenu) {
            QMenu* menu = parent ? parent->addMenu(c.caption) : bar->addMenu(c.caption);
            menu->setObjectName(c.name + QStringLiteral("Menu"));
            menus.insert(c.name, menu);
            // The action that stands for the submenu in its parent; hiding or disabling it does so
            // for the whole submenu.
            action = menu->menuAction();
        } else if (c.flags & mainwindow::Separator) {
            action = parent ? parent->addSeparator() : bar->addSeparator();
        } else {
            action = parent ? parent->addAction(c.caption) : bar->addAction(c.caption);
            // Copied so that the handler owns its name and does not depend on the loop's reference
            // to the table row.
            const QString name = c.name;
            connect(action, &QAction::triggered, this, [this, name] { runCommand(name); });
        }
        action->setObjectName(c.name);
        // The way to another user after a log-in ended.
        if (c.name == QLatin1String("mnuExitApps"))
            keepAfterLogInEnded(action);
        // menuItem() answers from this map, so an item missing here cannot be reached by name.
        m_menuItems.insert(c.name, action);
        action->setVisible(!(c.flags & mainwindow::Hidden));
        action->setEnabled(!(c.flags & mainwindow::Disabled));
    }
    // Null when the table has no such submenu; the window list is then simply not offered.
    m_windowMenu = menus.value(QStringLiteral("mnuWindow"));
    if (m_windowMenu)
        connect(m_windowMenu, &QMenu::aboutToShow, this, &mdiORMenu::fillWindowMenu);
}

// Rebuilds the list of open windows each time the menu is about to show, so that titles, order and
// the tick are current without following every window that opens or closes.
void mdiORMenu::fillWindowMenu()
{
    QMenu* menu = m_windowMenu;
    if (!menu || !MDIArea)
        return;
    // Only the actions marked "windowList" by an earlier run go; the rows from the command table
    // stay. actions() returns a copy of the list, so removing from the menu inside the loop is
    // harmless. deleteLater leaves an action alive until pending events are done with it.
    for (QAction* a : menu->actions())
        if (a->property("windowList").toBool())
            menu->removeAction(a), a->deleteLater();
    const auto subs = MDIArea->subWindowList();
    for (int i = 0; i < subs.size(); ++i) {
        QMdiSubWindow* sub = subs.at(i);
        // The first window, titled "Schedule", becomes "&1 Schedule", with 1 as its access key.
        // The title is put in last, so a percent sign in it is not taken for a placeholder.
        QAction* a = menu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(sub->windowTitle()));
        a->setProperty("windowList", true);
        a->setCheckable(true);
        a->setChecked(sub == MDIArea->activeSubWindow());
        // The window may be closed between the listing and the click; the guarded pointer is then
        // null and the click does nothing.
        QPointer<QMdiSubWindow> target(sub);
        connect(a, &QAction::triggered, this, [this, target] {
            if (target && MDIArea)
                MDIArea->setActiveSubWindow(target);
        });
    }
}

// Makes a second pass over the same command table, taking only the rows under kToolbar and the
// entries of their drop-downs. A drop-down button's row must stand before its entries, or they
// find no menu and are passed over.
void mdiORMenu::buildToolbar(QMainWindow* w)
{
    Toolbar1 = addControl<QToolBar>(w, "Toolbar1");
    Toolbar1->setMovable(false);
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    w->addToolBar(Qt::TopToolBarArea, Toolbar1);
    QHash<QString, QMenu*> dropDowns;
    for (const mainwindow::Command& c : mainwindow::commands()) {
        const QString key = c.name;
        if (c.parent == mainwindow::kToolbar) {
            auto* button = new QToolButton(Toolbar1);
            button->setObjectName(QStringLiteral("Toolbar1_") + key);
            m_toolbarButtons.insert(key, button);
            button->setText(c.caption);
            button->setToolTip(c.caption.trimmed());
            button->setProperty("Key", key);
            if (key == QLatin1String("Exit"))
                keepAfterLogInEnded(button);
            button->setEnabled(!(c.flags & mainwindow::Disabled));
            connect(button, &QToolButton::clicked, this, [this, key] { Toolbar1_ButtonClick(key); });
            if (c.flags & mainwindow::Submenu) {
                auto* menu = new QMenu(button);
                menu->setObjectName(QStringLiteral("Toolbar1_") + key + QStringLiteral("Menu"));
                // Stored under the button's key, because that is what the entries carry as their
                // parent.
                dropDowns.insert(key, menu);
                button->setMenu(menu);
                // A click opens the drop-down: the button itself has no action.
                button->setPopupMode(QToolButton::InstantPopup);
            }
            Toolbar1->addWidget(button);
        } else if (QMenu* menu = dropDowns.value(c.parent)) {
            // These entries are not put into m_menuItems, so menuItem() does not find them; they
            // share only runCommand with the menu bar.
            QAction* a = menu->addAction(c.caption);
            a->setObjectName(QStringLiteral("Toolbar1_") + c.parent + QLatin1Char('_') + key);
            connect(a, &QAction::triggered, this, [this, key] { runCommand(key); });
        }
    }
}

void mdiORMenu::buildAlertRow(QMainWindow* w)
{
    // One row of alert indicators under the toolbar, each hidden until its
    // poll finds something.
    auto* bar = new QToolBar(w);
    bar->setObjectName(QStringLiteral("AlertBar"));
    bar->setMovable(false);
    bar->setFloatable(false);
    w->addToolBar(Qt::TopToolBarArea, bar);
    // The indicators live in a plain row, so that showing and hiding one is
    // the widget's own business.
    auto* row = new QWidget(bar);
    row->setObjectName(QStringLiteral("AlertRow"));
    // The row fills the bar's whole width; otherwise the stretch added further down would have
    // nothing to push the charge-slip number to the right with.
    row->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(4);
    bar->addWidget(row);
    // Makes one hidden indicator and appends it to the row, so the order of the calls below is the
    // order on screen. It captures by reference and is therefore for use inside this method only.
    auto button = [&](const char* name, const QString& caption, const QString& tip, const QColor& colour) {
        auto* b = addControl<QToolButton>(row, name);
        b->setText(caption);
        b->setToolTip(tip);
        // At 15 twips to the pixel, 675 / 15 = 45 and 585 / 15 = 39.
        b->setFixedSize(45, 39); // 675 x 585 twips
        setBackColor(b, colour);
        layout->addWidget(b);
        b->setVisible(false);
        return b;
    };
    cmdRequestSched = button("cmdRequestSched", QStringLiteral("OR"), QStringLiteral("Requests for Operation Schedule"),
                             menuColour());
    cmdAdmissions = button("cmdAdmissions", QStringLiteral("ADM"), QStringLiteral("Admitted Patients w/ Scheduled Operation"),
                           bgr(0xFFFFFF));
    cmdRevokedRequests = button("cmdRevokedRequests", QStringLiteral("R"),
                                QStringLiteral("There are available Patient(s) ready to be Discharge!"), bgr(0x00FFFF));
    cmdCommunication = button("cmdCommunication", QStringLiteral("PRN"),
                              QStringLiteral("There are available verified result(s) for printing! Click to view the results...."),
                              bgr(0x004040));
    cmdPanicLab = button("cmdPanicLab", QStringLiteral("!"), QStringLiteral("Laboratory Results with Panic Values"), bgr(0x0000FF));
    txtPanic = addControl<QLineEdit>(row, "txtPanic");
    txtPanic->setText(QStringLiteral("Panic Value Results"));
    txtPanic->setReadOnly(true);
    txtPanic->setFixedWidth(150);
    txtPanic->setStyleSheet(QStringLiteral("QLineEdit { color: red; background: palette(button); }"));
    // A line edit has no clicked signal; eventFilter turns the mouse release into txtPanic_Click.
    txtPanic->installEventFilter(this);
    layout->addWidget(txtPanic);
    txtPanic->setVisible(false);
    cmdLabHasResults = button("cmdLabHasResults", QStringLiteral("L"),
                              QStringLiteral("There are available patients to be acknowledged."), bgr(0xC0C0FF));
    layout->addStretch();

    // The next charge-slip number, at the row's right end.
    Picture2 = addControl<QWidget>(row, "Picture2");
    auto* slip = new QHBoxLayout(Picture2);
    slip->setContentsMargins(6, 2, 6, 2);
    lblCS0 = addControl<QLabel>(Picture2, "lblCS0");
    lblCS0->setText(QStringLiteral("Next Charge Slip #"));
    lblCS1 = addControl<QLabel>(Picture2, "lblCS1");
    lblCS1->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; }"));
    // A posting's save shows the counter's next number here at once.
    Set_NextChargeSlipLabel(lblCS1);
    slip->addWidget(lblCS0);
    slip->addWidget(lblCS1);
    layout->addWidget(Picture2);

    // Connects a button to a member handler, run inside Guarded. The slot keeps the handler by
    // value because it outlives this helper; the inner lambda may use references because Guarded
    // is called on the spot.
    auto guarded = [this](QToolButton* button, void (mdiORMenu::*handler)()) {
        connect(button, &QToolButton::clicked, this, [this, handler] { Guarded([&] { (this->*handler)(); }); });
    };
    // One click runs both handlers, the click first and then the mouse release. Each has its own
    // Guarded, so a failure handled in the first does not skip the second.
    connect(cmdRequestSched, &QToolButton::clicked, this, [this] {
        Guarded([this] { cmdRequestSched_Click(); });
        Guarded([this] { cmdRequestSched_MouseUp(); });
    });
    guarded(cmdAdmissions, &mdiORMenu::cmdAdmissions_Click);
    guarded(cmdRevokedRequests, &mdiORMenu::cmdRevokedRequests_Click);
    guarded(cmdCommunication, &mdiORMenu::cmdCommunication_Click);
    guarded(cmdPanicLab, &mdiORMenu::cmdPanicLab_Click);
    guarded(cmdLabHasResults, &mdiORMenu::cmdLabHasResults_Click);
}

void mdiORMenu::buildStatusBar(QMainWindow* w)
{
    StbEr = addControl<QStatusBar>(w, "StbEr");
    w->setStatusBar(StbEr);
    // The list holds plain pointers to labels that belong to a window. When the form is loaded
    // again, those of the earlier window must go before new ones are added, or the panel numbers
    // would no longer match.
    m_panels.clear();
    // Eight panels, numbered from 1 for callers and from 0 in the list: panel 6, the clock, is
    // at(5). Its text here is empty because the tick fills it.
    const QStringList design{QStringLiteral("USER'S INITIAL "), QStringLiteral("User"), QStringLiteral("Menu"),
                             QStringLiteral("CAPS"), QStringLiteral("NUM"), QString(), QString(), QStringLiteral("Server Name")};
    for (int i = 0; i < design.size(); ++i) {
        auto* panel = new QLabel(design.at(i), StbEr);
        panel->setObjectName(QStringLiteral("StbErPanel%1").arg(i + 1));
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        // Only the third panel stretches and takes the spare width; the others keep the size of
        // their text.
        StbEr->addWidget(panel, i == 2 ? 1 : 0);
        m_panels << panel;
    }
    // The workstation's time in panel 6; panels 4 and 5 are lit while Caps
    // Lock and Num Lock are on.
    auto* clock = new QTimer(StbEr);
    clock->setObjectName(QStringLiteral("StbErClock"));
    auto tick = [this] {
        if (m_panels.size() < 6)
            return;
        m_panels.at(5)->setText(QLocale::system().toString(Clock::now().time(), QLocale::ShortFormat));
        const LockKeys keys = Read_LockKeys();
        m_panels.at(3)->setEnabled(keys.caps);
        m_panels.at(4)->setEnabled(keys.num);
    };
    connect(clock, &QTimer::timeout, this, tick);
    // Run once by hand, as the timer's first tick comes only after a second; until then the clock
    // would be blank and the lock panels wrong.
    tick();
    clock->start(1000);
}

void mdiORMenu::buildServerNotice(QWidget* central)
{
    // The notice's line keeps its place whether or not it says anything, so
    // that a notice coming or going never moves a control under the
    // pointer: one line, the whole text in its tip when the window is too
    // narrow for it.
    lblServerNotice = addControl<QLabel>(central, "lblServerNotice");
    lblServerNotice->setWordWrap(false);
    lblServerNotice->setMargin(4);
    // Text height, margin above and below, and 1 for the bottom border: a font 16 pixels high
    // gives 16 + 2 * 4 + 1 = 25.
    lblServerNotice->setFixedHeight(lblServerNotice->fontMetrics().height() + 2 * lblServerNotice->margin() + 1);
    // With the width ignored, a long notice is cut off and does not force the window to grow.
    lblServerNotice->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // An empty text means no notice and brings back the plain look. The label is checked on each
    // call, since this callback is handed on and may be called when the controls are gone.
    const auto show = [this](const QString& text) {
        if (!lblServerNotice)
            return;
        lblServerNotice->setText(text);
        lblServerNotice->setToolTip(text);
        lblServerNotice->setStyleSheet(text.isEmpty() ? QStringLiteral("QLabel { border-bottom: 1px solid palette(mid); }")
                                                      : QStringLiteral("QLabel { background-color: #FFF0A0; color: #000000; "
                                                                       "border-bottom: 1px solid #A08000; }"));
    };
    // Sets the plain look first, so the line is in order before any notice is reported.
    show(QString());
    servernotice::showIn(this, show);
}

QString mdiORMenu::serverNotice() const
{
    return lblServerNotice ? lblServerNotice->text() : QString();
}

void mdiORMenu::buildTimers(QWidget* w)
{
    // Makes a timer owned by the window, with its interval in milliseconds, and leaves it stopped.
    // Each tick runs the handler inside GuardedTick. The slot copies the handler, because the
    // helper's parameter is gone by the time the timer fires.
    auto timer = [&](const char* name, int interval, void (mdiORMenu::*handler)()) {
        auto* t = new QTimer(w);
        t->setObjectName(QString::fromLatin1(name));
        t->setInterval(interval);
        // A poll gives up after a few seconds, so that a stalled server never
        // freezes the window; the user's own statements keep the command timeout.
        connect(t, &QTimer::timeout, this, [this, handler] {
            GuardedTick([&] {
                // Must be a named variable: it covers the handler call until the end of this
                // block, whereas an unnamed temporary would be gone before the handler ran.
                ShortTimeout quick(db(), 5);
                (this->*handler)();
            });
        });
        return t;
    };
    Timer1 = timer("Timer1", 1000, &mdiORMenu::Timer1_Timer);
    Timer2 = timer("Timer2", 5000, &mdiORMenu::Timer2_Timer);
    tmrScheds = timer("tmrScheds", 0, &mdiORMenu::tmrScheds_Timer); // given 500 when armed
    tmrAdmissions = timer("tmrAdmissions", 5000, &mdiORMenu::tmrAdmissions_Timer);
    tmrComm = timer("tmrComm", 5000, &mdiORMenu::tmrComm_Timer);
    tmrButton = timer("tmrButton", 50, &mdiORMenu::tmrButton_Timer);
    tmrLBAbnormal = timer("tmrLBAbnormal", 30000, &mdiORMenu::tmrLBAbnormal_Timer);
    // On in the design; held back until start-up decides, so that it cannot
    // poll while the log-in dialog is still open.
    tmrLabResults = timer("tmrLabResults", 5000, &mdiORMenu::tmrLabResults_Timer);
    tmrNotice = timer("tmrNotice", 60000, &mdiORMenu::tmrNotice_Timer);
    tmrRevokedRequests = timer("tmrRevokedRequests", 60000, &mdiORMenu::tmrRevokedRequests_Timer);
    tmrPlayPanicValue = timer("tmrPlayPanicValue", 5000, &mdiORMenu::tmrPlayPanicValue_Timer);
    tmrMerlin = timer("tmrMerlin", 15000, &mdiORMenu::tmrMerlin_Timer);
}

// Scales from the stored original each time, not from the last result, so repeated resizing does
// not blur the picture.
void mdiORMenu::fitBackground()
{
    if (!MDIArea || m_background.isNull())
        return;
    // Before the first layout the area can be empty; both sides are kept at 1 or more so there is
    // a size to scale to.
    const QSize area = MDIArea->size().expandedTo(QSize(1, 1));
    // The picture covers the area and keeps its proportions, with the surplus falling outside. An
    // 800 x 600 picture on an area of 1000 x 600 is enlarged by 1.25 to 1000 x 750.
    MDIArea->setBackground(QBrush(m_background.scaled(area, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation)));
}

// Serves two watched objects. A resize of the work area refits the picture and then goes on as
// usual, because the area must still lay itself out. A mouse release on txtPanic, with whichever
// button, counts as its click and ends here.
bool mdiORMenu::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == MDIArea && event->type() == QEvent::Resize)
        fitBackground();
    if (watched == txtPanic && event->type() == QEvent::MouseButtonRelease) {
        Guarded([this] { txtPanic_Click(); });
        return true;
    }
    return Form::eventFilter(watched, event);
}

// --- accessors -------------------------------------------------------------------

QAction* mdiORMenu::menuItem(const QString& name) const
{
    return m_menuItems.value(name);
}

QString mdiORMenu::StbErPanel(int index) const
{
    // The window is checked before the list, because m_panels is not emptied at unload and its
    // labels go with the window. An index outside the list gives an empty text.
    if (!window() || index < 1 || index > m_panels.size())
        return {};
    return m_panels.at(index - 1)->text();
}

QToolButton* mdiORMenu::toolbarButton(const QString& key) const
{
    return m_toolbarButtons.value(key);
}

void mdiORMenu::setStbErPanel(int index, const QString& text)
{
    if (index >= 1 && index <= m_panels.size())
        m_panels.at(index - 1)->setText(text);
}

// --- load, activation, unload --------------------------------------------------------

void mdiORMenu::Form_Load()
{
    m_start->run();
}

// A false result means the program has no character to show; a failure is logged and not passed
// on. Load comes first, as Characters() is asked for the name only once loading has succeeded.
bool mdiORMenu::Load_AgentCharacter()
{
    try {
        if (!Agent1 || !Agent1->Load(kMerlin, media::programFile(QStringLiteral("merlin.acs"))))
            return false;
        // Without a compositor the character's background is an opaque
        // square: it then stands in the window's own layout instead.
        if (!media::AgentControl::desktopComposites())
            Agent1->Characters(kMerlin)->setHome(AgentHome);
        return true;
    } catch (const std::exception& e) {
        LogDroppedFailure("loading the assistant character", &e);
        return false;
    }
}

bool mdiORMenu::Load_BackgroundPicture()
{
    try {
        const QPixmap picture(media::programFile(QStringLiteral("Main Menu1.jpg")));
        // QPixmap reports a missing or unreadable file by being null, not by an exception, so it
        // needs its own check.
        if (picture.isNull() || !MDIArea)
            return false;
        m_background = picture;
        fitBackground();
        // From here on each resize refits the picture. Installing the same filter again does not
        // make it run twice, so the method can be repeated.
        MDIArea->installEventFilter(this);
        return true;
    } catch (const std::exception& e) {
        LogDroppedFailure("loading the background picture", &e);
        return false;
    }
}

// --- activation -------------------------------------------------------------------

void mdiORMenu::Form_Activate()
{
    // Refreshes the number on each activation, in addition to the updates after a posting's save.
    Guarded([] { Show_NextChargeSlip(); });
}

// The geometry is saved first, while the window still exists, and only if it is visible: a window
// that was never shown must not replace the place the user chose.
void mdiORMenu::Form_Unload(bool& cancel)
{
    Q_UNUSED(cancel); // the shut-down asks nothing and cannot be cancelled
    // The next start opens the window the way the user left it.
    if (window() && window()->isVisible())
        programSettings().setValue(kGeometry, window()->saveGeometry());
    m_start->shutDown();
    // No answer of this window's polls may reach the next one, nor the
    // controls that go now.
    m_polls->stop();
    // Withdrawn only if it is still this window's area; one registered by another window in the
    // meantime is left alone.
    if (Forms::mdiArea() == MDIArea.data())
        Forms::setMdiArea(nullptr);
    // The work area watches every event of the program once it is shown; it
    // stops before its window goes, so no event that is still queued reaches
    // it half destroyed.
    if (MDIArea)
        qApp->removeEventFilter(MDIArea);
    // Comes last, so that whoever ends the program on this signal finds the shut-down done and the
    // polls stopped.
    emit programEnded();
}

// Shrinks the active window where it is larger than the new work area, each direction on its own.
// A window of 1024 x 720 at (200, 100) on a work area of 1280 x 680 from (0, 0) keeps its left
// edge and width, and gets top 0 and height 680.
void mdiORMenu::SysInfo1_DisplayChange(const QRect& workArea)
{
    // Null while another program has the focus; the main window is fitted then, and nothing
    // happens if that is not loaded either.
    QWidget* active = QApplication::activeWindow();
    if (!active)
        active = window();
    if (!active)
        return;
    try {
        QRect g = active->geometry();
        if (workArea.width() < g.width()) {
            // The edge goes before the size: setLeft keeps the right edge and so changes the
            // width, which setWidth then puts right. The other way round the width would be wrong.
            // The same holds for top and height.
            g.setLeft(workArea.left());
            g.setWidth(workArea.width());
        }
        if (workArea.height() < g.height()) {
            g.setTop(workArea.top());
            g.setHeight(workArea.height());
        }
        if (g != active->geometry())
            active->setGeometry(g);
    } catch (const std::exception& e) {
        LogDroppedFailure("fitting the window to the screen", &e);
    }
}
