/*
 * Drives the whole program in a test: it fills a demo database, starts and ends the program as a
 * Workstation, and works its windows through real clicks and keys. Modal windows block their
 * caller, so the helpers that take a MessageScript queue a driver first, and the click that opens
 * the window then runs it. Some of them only queue and leave the click to the test; others make
 * the click themselves. A driver may queue further expectations for the windows it opens in turn,
 * and the script must outlive them all.
 */
#include "support/scenario.h"

#include "support/messagescript.h"
#include "support/press.h"
#include "support/testdb.h"
#include "support/testowner.h"

#include "chart/frmFinal.h"
#include "components/registry.h"
#include "entry/frmMarkUp.h"
#include "mainwindow/frmSearch.h"
#include "mainwindow/mdiORMenu.h"
#include "platform/db/connection.h"
#include "platform/media/agent.h"
#include "platform/media/sound.h"
#include "platform/ui/celleditor.h"
#include "platform/ui/flexgrid.h"
#include "platform/reports/report.h"
#include "platform/ui/form.h"
#include "shared/globals.h"
#include "shared/modCommon.h"
#include "shared/modReports.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QtTest>

namespace scenario {

// Fills the database through the separate set-up program, and only when the last successful fill
// in this process was for another client or other switches. On a match it returns at once, so
// whatever tests have written since is still there.
void makeDemoHospital(const QString& clientCode, const QStringList& switches)
{
    static bool made = false;
    static QStringList madeAs;
    // The client code always takes the first place, even when empty, so client "A" without
    // switches gives {"A"} while no client with switch "A" gives {"", "A"}. The order of the
    // switches counts too.
    const QStringList wanted = QStringList{clientCode} + switches;
    if (made && madeAs == wanted)
        return;
    // Cleared before the work starts: QVERIFY2 leaves this function on a failure, and the next
    // call must then build again instead of taking a half-filled database for a finished one.
    made = false;
    testdb::fresh();
    const QString setup = QCoreApplication::applicationDirPath() + QStringLiteral("/quillmere-dbsetup");
    QVERIFY2(QFileInfo::exists(setup), qPrintable(setup + QStringLiteral(" is not built")));
    QStringList args{testdb::ownerSpec(), QStringLiteral("--demo")};
    if (!clientCode.isEmpty())
        args << QStringLiteral("--client") << clientCode;
    for (const QString& s : switches)
        args << QStringLiteral("--switch") << s;
    if (testdb::isPostgres())
        args << QStringLiteral("--app-role") << testdb::appRole();
    // The owner's session must not hold the file or the tables while the
    // other process fills them.
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(setup, args);
    QVERIFY2(p.waitForFinished(300000), "quillmere-dbsetup did not finish");
    // The channels are merged, so what the set-up program printed, errors included, becomes the
    // failure message.
    QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0, p.readAll().constData());
    testdb::makeTodayOrdinary();
    made = true;
    madeAs = wanted;
}

// Updates the switch when it has a row and inserts it otherwise, so a test may set one the demo
// data lacks. The parameters follow the order of the placeholders: value before field in the
// UPDATE, field before value in the INSERT.
void setSwitch(const QString& field, const QString& value)
{
    Connection& c = testdb::owner();
    if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseSetup WHERE Field = ?"), {field}).toInt() > 0)
        c.execute(QStringLiteral("UPDATE STATION..tbNurseSetup SET value = ? WHERE Field = ?"), {value, field});
    else
        c.execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, value) VALUES (?, ?)"), {field, value});
}

// There is no WHERE clause: the code is written to every row of the table.
void setClient(const QString& clientCode)
{
    testdb::owner().execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET clientname = ?"), {clientCode});
}

// Points the program at the test database and puts its global state back to the start before a
// window is loaded. The destructor undoes the environment change, the program folder and the
// component replacements.
Workstation::Workstation()
    : m_dir(std::make_unique<QTemporaryDir>())
{
    // Whether the variable was set is kept apart from its value, because qgetenv() gives an empty
    // result for an unset variable and for an empty one alike. The destructor needs the difference
    // to choose between restoring and unsetting.
    m_hadDatabase = qEnvironmentVariableIsSet("QUILLMERE_DATABASE");
    m_oldDatabase = qgetenv("QUILLMERE_DATABASE");
    qputenv("QUILLMERE_DATABASE", testdb::spec().toUtf8());
    Reset_Globals();
    // The lock lies in this workstation's own temporary folder, so a program running elsewhere
    // does not hold it.
    mdiORMenu::setInstanceLockPath(m_dir->filePath(QStringLiteral("quillmere.lock")));
    media::setProgramFolder(QCoreApplication::applicationDirPath() + QStringLiteral("/resources"));
    media::AgentControl::setTimeScale(0);
    components::restore();
    // A start-up that fails ends the program; here it ends the test instead.
    components::setEndProgram([] { QTest::qFail("the program ended", __FILE__, __LINE__); });
}

Workstation::~Workstation()
{
    {
        // Closing the windows may raise questions that no test expects. Message boxes are answered
        // No, and the empty failure handler keeps other calls from failing a test that is already
        // over. The block ends the script before the rest of the clean-up, which puts the previous
        // seam back.
        MessageScript quiet;
        quiet.setFailureHandler([](const QString&) {});
        quiet.allowAny(vbNo);
        if (form<mdiORMenu>().isLoaded())
            form<mdiORMenu>().Unload();
        Forms::destroyAll();
    }
    components::setEndProgram({});
    components::restore();
    media::setProgramFolder(QString());
    if (m_hadDatabase)
        qputenv("QUILLMERE_DATABASE", m_oldDatabase);
    else
        qunsetenv("QUILLMERE_DATABASE");
    // The next workstation of the test starts on the same database.
    if (!db().isOpen())
        db().connect(testdb::spec());
}

// Relies on the password being the user id in lower case, as "nurse01" for "NURSE01". The window
// is given a fixed size and its pending events are handled, so that clicks meet a finished layout.
mdiORMenu& Workstation::logInOnTheScreen(const QString& userId)
{
    mdiORMenu& menu = logIn(userId, userId.toLower());
    QWidget* main = menu.window();
    main->showNormal();
    main->resize(1366, 768);
    QCoreApplication::processEvents();
    return menu;
}

// Starts the program and returns its main window with the patient list open. The log-in and splash
// windows are queued before Load(), in the order they must appear. Both drivers run while this
// function is still active, which is why capturing its parameters by reference is sound.
mdiORMenu& Workstation::logIn(const QString& userId, const QString& password)
{
    MessageScript ms;
    ms.expectModal(QStringLiteral("frmLogin"), [&](QDialog* dlg) {
        ui::typeInto(dlg, QStringLiteral("txtUserID"), userId);
        ui::typeInto(dlg, QStringLiteral("txtPassword"), password);
        ui::press(dlg, QStringLiteral("cmdOK"));
        return dlg->result();
    });
    // The splash screen stands while the program starts, and goes by itself.
    ms.expectModal(QStringLiteral("frmSplash"), [](QDialog*) { return int(QDialog::Accepted); });
    mdiORMenu& m = form<mdiORMenu>();
    m.Load();
    // The first tick of the start-up timer opens the patient list.
    if (!QTest::qWaitFor([] { return form<frmSearch>().isLoaded(); }, 10000))
        QTest::qFail("the patient list did not open", __FILE__, __LINE__);
    ms.verifyDone();
    // Alerts come when a scenario asks for them, not between its steps.
    for (QTimer* t : m.findChildren<QTimer*>())
        t->stop();
    if (!m.isLoaded())
        QTest::qFail("the main window did not open", __FILE__, __LINE__);
    return m;
}

mdiORMenu& Workstation::main() { return form<mdiORMenu>(); }

// The test gets to know whether an item is hidden or disabled, which a call to trigger() alone
// would not tell. The events are handled before returning, so what the item posted has taken
// effect.
void Workstation::choose(const QString& menuItem)
{
    QAction* a = main().menuItem(menuItem);
    if (!a) {
        QTest::qFail(qPrintable(QStringLiteral("no menu item %1").arg(menuItem)), __FILE__, __LINE__);
        return;
    }
    if (!a->isVisible() || !a->isEnabled()) {
        QTest::qFail(qPrintable(QStringLiteral("menu item %1 (%2) is %3").arg(menuItem, a->text(), a->isVisible() ? QStringLiteral("disabled") : QStringLiteral("hidden"))),
                     __FILE__, __LINE__);
        return;
    }
    a->trigger();
    QCoreApplication::processEvents();
}

void Workstation::click(const QString& toolbarKey)
{
    QToolButton* b = main().toolbarButton(toolbarKey);
    if (!b) {
        QTest::qFail(qPrintable(QStringLiteral("no toolbar button %1").arg(toolbarKey)), __FILE__, __LINE__);
        return;
    }
    // isVisibleTo() asks whether the button would show if the main window did, so the check also
    // works after a plain logIn(), which does not itself put the window on the screen.
    if (!b->isVisibleTo(main().window()) || !b->isEnabled()) {
        QTest::qFail(qPrintable(QStringLiteral("toolbar button %1 is hidden or disabled").arg(toolbarKey)), __FILE__,
                     __LINE__);
        return;
    }
    QTest::mouseClick(b, Qt::LeftButton);
    QCoreApplication::processEvents();
}

// Searches by the part of the name before the comma and clicks the chosen row: "LAST, FIRST"
// searches for "LAST", then looks for rows whose column 3 starts with the full text. Returns the
// grid row, or -1 after failing the test.
int Workstation::pickPatient(const QString& name)
{
    frmSearch& list = form<frmSearch>();
    if (!list.isLoaded()) {
        QTest::qFail("the patient list is not open", __FILE__, __LINE__);
        return -1;
    }
    ui::typeInto(list.window(), QStringLiteral("txtSearch_0"), name.section(QLatin1Char(','), 0, 0).trimmed());
    ui::press(list.window(), QStringLiteral("Command1"));
    FlexGrid* grid = list.MSHFlexList;
    // A search lists every confinement of the name; the user picks the one
    // not yet discharged (column 5, the discharge date), as the day's work is.
    int row = -1;
    // The first matching row is kept as a fallback, and after that only a row without a discharge
    // date may replace it and end the search. With matches dated, dated, undated the third is
    // taken; with all of them dated, the first.
    for (int r = grid->FixedRows(); r < grid->Rows(); ++r)
        if (grid->TextMatrix(r, 3).trimmed().startsWith(name, Qt::CaseInsensitive) && (row < 0 || grid->TextMatrix(r, 5).trimmed().isEmpty())) {
            row = r;
            if (grid->TextMatrix(r, 5).trimmed().isEmpty())
                break;
        }
    if (row < 0) {
        QTest::qFail(qPrintable(QStringLiteral("the patient list shows no %1").arg(name)), __FILE__, __LINE__);
        return -1;
    }
    clickCell(grid, row, 3);
    return row;
}

void Workstation::openChart(const QString& name)
{
    const int row = pickPatient(name);
    if (row < 0)
        return;
    doubleClickCell(form<frmSearch>().MSHFlexList, row, 3);
}

// The script here has nothing queued, so a message box or modal window that comes up while the
// chart opens fails the test with its text. It also stands in front of the caller's own script
// until this function returns. The wait asks for the patient's name as well, because a loaded form
// may not have its patient yet.
frmFinal& Workstation::openLoadedChart(const QString& name)
{
    MessageScript ms;
    openChart(name);
    frmFinal& chart = form<frmFinal>();
    if (!QTest::qWaitFor([&] { return chart.isLoaded() && !chart.PatientName().isEmpty(); }, 5000))
        QTest::qFail("the chart did not load its patient", __FILE__, __LINE__);
    ms.verifyDone();
    return chart;
}

// Gives the form inside the active MDI frame, not the frame itself, and null when no window is
// active. ui::press() reports such a null as a missing window.
QWidget* Workstation::activeWindow() const
{
    QMdiArea* area = form<mdiORMenu>().MDIArea;
    QMdiSubWindow* sub = area ? area->activeSubWindow() : nullptr;
    return sub ? sub->widget() : nullptr;
}

// Compares the objectName of the form inside each frame and returns null without failing the test,
// so a test can also use it to check that a window is closed.
QWidget* Workstation::window(const QString& objectName) const
{
    QMdiArea* area = form<mdiORMenu>().MDIArea;
    if (!area)
        return nullptr;
    for (QMdiSubWindow* sub : area->subWindowList())
        if (sub->widget() && sub->widget()->objectName() == objectName)
            return sub->widget();
    return nullptr;
}

QVariant scalar(const QString& sql, const QVariantList& params) { return testdb::owner().scalar(sql, params); }

// A NULL or a value that is not a number comes out as 0.
int count(const QString& sql, const QVariantList& params) { return scalar(sql, params).toInt(); }

namespace {

// Scrolling comes first, because the centre is used as a point in the viewport and a cell out of
// view has none that can be clicked.
QPoint cellCentre(FlexGrid* grid, int row, int col)
{
    grid->scrollTo(grid->cellIndex(row, col));
    return grid->cellRect(row, col).center();
}

} // namespace

void clickCell(FlexGrid* grid, int row, int col)
{
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(grid, row, col));
    QCoreApplication::processEvents();
}

void doubleClickCell(FlexGrid* grid, int row, int col)
{
    // Taken once for both events: should the first click scroll the grid, the double click still
    // lands on the same point.
    const QPoint at = cellCentre(grid, row, col);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    QCoreApplication::processEvents();
}

// Skips the fixed rows and returns the first match, or -1 without failing the test, so callers
// must check. Case and the blanks around the cell's text are ignored, but `text` is not trimmed.
// "OR004" does not match a cell "OR0041" unless `prefix` is set.
int findRow(const FlexGrid* grid, int col, const QString& text, bool prefix)
{
    for (int r = grid->FixedRows(); r < grid->Rows(); ++r) {
        const QString cell = grid->TextMatrix(r, col).trimmed();
        if (prefix ? cell.startsWith(text, Qt::CaseInsensitive) : cell.compare(text, Qt::CaseInsensitive) == 0)
            return r;
    }
    return -1;
}

// Captions are compared without the mnemonic mark and without regard to case, so "&Orders" is
// found as "orders". The first tab with the caption decides: if it cannot be used, the test fails
// and no later one is tried.
void pickTab(QTabWidget* tabs, const QString& caption)
{
    QTabBar* bar = tabs->tabBar();
    for (int i = 0; i < tabs->count(); ++i) {
        if (tabs->tabText(i).remove(QLatin1Char('&')).trimmed().compare(caption, Qt::CaseInsensitive) != 0)
            continue;
        if (!tabs->isTabEnabled(i) || !tabs->isTabVisible(i)) {
            QTest::qFail(qPrintable(QStringLiteral("the tab %1 is disabled or hidden").arg(caption)), __FILE__, __LINE__);
            return;
        }
        // The click lands where the tab is drawn: on the tab widget's bar,
        // or on the bar of its row where the tabs stand in rows.
        QList<QTabBar*> bars{bar};
        bars += bar->findChildren<QTabBar*>(Qt::FindDirectChildrenOnly);
        for (QTabBar* shown : std::as_const(bars)) {
            for (int t = 0; t < shown->count(); ++t) {
                // The raw captions are compared here, mark included, as both bars are taken to
                // carry the same text. A tab with an empty rectangle is not drawn on this bar and
                // cannot be clicked there.
                if (shown->isHidden() || shown->tabText(t) != tabs->tabText(i) || shown->tabRect(t).isEmpty())
                    continue;
                QTest::mouseClick(shown, Qt::LeftButton, {}, shown->tabRect(t).center());
                QCoreApplication::processEvents();
                return;
            }
        }
        QTest::qFail(qPrintable(QStringLiteral("the tab %1 is nowhere to be clicked").arg(caption)), __FILE__, __LINE__);
        return;
    }
    QTest::qFail(qPrintable(QStringLiteral("no tab %1").arg(caption)), __FILE__, __LINE__);
}

// Unlike ui::typeInto() this does not clear the box first, so the text joins whatever it already
// holds or replaces a selection.
void typeAndEnter(QWidget* box, const QString& text)
{
    box->setFocus();
    ui::typeKeys(box, text);
    QTest::keyClick(box, Qt::Key_Return);
    QCoreApplication::processEvents();
}

// `chartButton` is the suffix of the button's name: 3 presses cmdNextPatient_3 on the active
// window. The return window is queued only once the menu is up, so it follows the menu in the
// script. `work` drives the return window and its value is the result unless that window sets one.
void returnThroughSupplyMenu(Workstation& ws, MessageScript& ms, int chartButton, std::function<int(QDialog*)> work)
{
    ms.expectModal(QStringLiteral("frmPharmacyRequest"), [&ms, work](QDialog* menu) {
        ms.expectModal(QStringLiteral("frmReturn"), work);
        ui::press(menu, QStringLiteral("cmdRequest_3"));
        ui::press(menu, QStringLiteral("cmdRequest_2"));
        return int(QDialog::Rejected);
    });
    ui::press(ws.activeWindow(), QStringLiteral("cmdNextPatient_%1").arg(chartButton));
}

// Opens the schedule, goes from there to the admitted list and runs `work` on it. Both windows are
// rejected afterwards, innermost first, and verifyDone() fails the test if one of them never
// appeared.
void throughAdmittedList(Workstation& ws, MessageScript& ms, std::function<void(QDialog*)> work)
{
    ms.expectModal(QStringLiteral("frmSchedule"), [&ms, work](QDialog* board) {
        ms.expectModal(QStringLiteral("frmSearchAdmitted"), [work](QDialog* list) {
            work(list);
            list->reject();
            return 0;
        });
        ui::press(board, QStringLiteral("cmdSchedAdmitted"));
        board->reject();
        return 0;
    });
    ws.choose(QStringLiteral("mnuSchedule"));
    ms.verifyDone();
}

// Opens the patient index, double-clicks the row with code OR004 and drives the window whose
// objectName is `record`. Inside it `work` fills the fields before the save is signed and
// confirmed.
void saveOperationRecordFromIndex(Workstation& ws, MessageScript& ms, const QString& record, const QString& user,
                                  std::function<void()> work)
{
    ms.expectModal(QStringLiteral("frmPatientIndex"), [&ms, record, user, work](QDialog* index) {
        auto* grid = ui::control<FlexGrid>(index, QStringLiteral("grdAdmissionList"));
        const int row = findRow(grid, 3, QStringLiteral("OR004"));
        // Queued before the row is looked up in the grid's result: if the row is missing, this
        // expectation stays in the queue and the script reports it as well.
        ms.expectModal(record, [&ms, user, work](QDialog* dlg) {
            work();
            // The signature and the notice are queued in the order the save must ask for them, and
            // before the press, which returns only after both have been answered. The closing
            // question is queued after that for the same reason.
            signAs(ms, user);
            ms.expect(QStringLiteral("Details of operation saved."), QStringLiteral("Notification"), vbInformation, vbOK);
            ui::press(dlg, QStringLiteral("cmdOption_0"));
            ms.expect(QStringLiteral("Are you sure to close this window?"), QStringLiteral("Confirmation"), vbYesNo | vbQuestion, vbYes);
            ui::press(dlg, QStringLiteral("cmdOption_1"));
            return 0;
        });
        if (row < 0)
            QTest::qFail("the appendectomy is not listed", __FILE__, __LINE__);
        else
            doubleClickCell(grid, row, 3);
        ui::press(index, QStringLiteral("cmdClose"));
        return 0;
    });
    ws.click(QStringLiteral("Operation"));
}

namespace {

// A patient search window: `first` sets it up, the search text is typed
// and searched, and the row whose name starts with `name` is double-clicked.
void pickFromSearch(MessageScript& ms, const QString& window, const QString& search, const QString& name,
                    std::function<void(QDialog*)> first = {})
{
    // The driver runs after this function has returned, so it holds copies of its arguments;
    // references to them would dangle by then.
    ms.expectModal(window, [search, name, first](QDialog* list) {
        if (first)
            first(list);
        ui::typeInto(list, QStringLiteral("txtSearch_0"), search);
        ui::press(list, QStringLiteral("Command1"));
        auto* grid = ui::control<FlexGrid>(list, QStringLiteral("MSHFlexList"));
        // Matched as a prefix, so "LAST, FIRST" also finds a cell that goes on with a middle name.
        const int row = findRow(grid, 3, name, true);
        if (row < 0)
            QTest::qFail(qPrintable(QStringLiteral("the patient search shows no %1").arg(name)), __FILE__, __LINE__);
        else
            doubleClickCell(grid, row, 3);
        return 0;
    });
}

} // namespace

// Only queues the pick; the test must then press whatever opens the search window.
void pickAdmitted(MessageScript& ms, const QString& search, const QString& name)
{
    pickFromSearch(ms, QStringLiteral("frmSearchAdmitted"), search, name);
}

void pickReceivable(MessageScript& ms, const QString& search, const QString& name, bool outPatients)
{
    // The patient type is chosen before the text is typed and searched, so the search already runs
    // with it.
    pickFromSearch(ms, QStringLiteral("frmSearchRecievable"), search, name, [outPatients](QDialog* list) {
        if (outPatients)
            ui::press(list, QStringLiteral("optPatientType_1"));
    });
}

// Queues one code search. Returning the dialog's own result passes on how cmdSelect ended it,
// without claiming an acceptance that did not happen.
void pickCode(MessageScript& ms, const QString& search)
{
    ms.expectModal(QStringLiteral("frmCodeSearch"), [search](QDialog* dlg) {
        ui::typeInto(dlg, QStringLiteral("txtSearch"), search);
        ui::press(dlg, QStringLiteral("cmdSelect"));
        return dlg->result();
    });
}

// Queues a signature by `user`, whose access code must be the user id in lower case. An empty
// `reason` leaves the remarks box alone, which matters where the window does not offer it: typing
// into a missing or disabled box fails the test.
void signAs(MessageScript& ms, const QString& user, const QString& reason)
{
    ms.expectModal(QStringLiteral("frmTransaction_UserValidation"), [user, reason](QDialog* dlg) {
        if (!reason.isEmpty())
            ui::typeInto(dlg, QStringLiteral("txtRemarks"), reason);
        ui::typeInto(dlg, QStringLiteral("txtUserID"), user);
        ui::typeInto(dlg, QStringLiteral("txtAccessCode"), user.toLower());
        ui::press(dlg, QStringLiteral("cmdOK"));
        return dlg->result();
    });
}

// Signs as signAs() does, then overwrites the shared validation globals, as another signature in
// between would.
void signAsThenReplaced(MessageScript& ms, const QString& user, const QString& reason)
{
    ms.expectModal(QStringLiteral("frmTransaction_UserValidation"), [user, reason](QDialog* dlg) {
        if (!reason.isEmpty())
            ui::typeInto(dlg, QStringLiteral("txtRemarks"), reason);
        ui::typeInto(dlg, QStringLiteral("txtUserID"), user);
        ui::typeInto(dlg, QStringLiteral("txtAccessCode"), user.toLower());
        ui::press(dlg, QStringLiteral("cmdOK"));
        // The click on cmdOK has been handled by now, but the code that opened the window has not
        // yet gone on. If it reads these globals afterwards it finds SOMEONE instead of `user`,
        // and a test can see that in what gets saved.
        gValidatedUserID = QStringLiteral("SOMEONE");
        gValidatedUserName = QStringLiteral("ELSE, SOME ONE");
        gValidationRemarks = kReplacedReason;
        return dlg->result();
    });
}

// The supervisor's counterpart of signAsThenReplaced(): after cmdOption_0 it replaces the
// supervisor id and the remarks, and leaves the validated user's globals as they are.
void approveAsThenReplaced(MessageScript& ms, const QString& supervisor)
{
    ms.expectModal(QStringLiteral("frmSupervisorAccessCode"), [supervisor](QDialog* dlg) {
        ui::typeInto(dlg, QStringLiteral("txtUserID"), supervisor);
        ui::typeInto(dlg, QStringLiteral("txtAccessCode"), supervisor.toLower());
        ui::press(dlg, QStringLiteral("cmdOption_0"));
        gSupervisorID = QStringLiteral("SOMEONE");
        gValidationRemarks = kReplacedReason;
        return dlg->result();
    });
}

// Emits the timer's signal directly, so it works on the timers logIn() has stopped and gives one
// tick without starting them again.
void fireTimer(const QString& timerName)
{
    mdiORMenu& m = form<mdiORMenu>();
    auto* t = m.window() ? m.window()->findChild<QTimer*>(timerName) : nullptr;
    if (!t) {
        QTest::qFail(qPrintable(QStringLiteral("no timer %1").arg(timerName)), __FILE__, __LINE__);
        return;
    }
    QMetaObject::invokeMethod(t, "timeout");
    QCoreApplication::processEvents();
}

// Runs the three look-ups one after another, procedure first. Each search is queued just before
// its button is pressed, so a window opened by the wrong button cannot use up the next one's text.
void pickOperationTeam(MessageScript& ms, QWidget* panel, const QString& procedure, const QString& surgeon,
                       const QString& anesthesiologist)
{
    const std::pair<QString, const char*> lookUps[] = {
        {procedure, "cmdProcedure"}, {surgeon, "cmdSurgeon"}, {anesthesiologist, "cmdAnesthesiologist"}};
    for (const auto& [search, button] : lookUps) {
        pickCode(ms, search);
        ui::press(panel, QString::fromLatin1(button));
    }
}

// Queues the remarks window before the tick, because the tick is what opens it. Empty remarks are
// confirmed without touching the box.
void tickExamination(MessageScript& ms, QListWidget* list, QListWidgetItem* item, const QString& remarks)
{
    ms.expectModal(QStringLiteral("frmRemarks"), [remarks](QDialog* dlg) {
        if (!remarks.isEmpty())
            ui::typeInto(dlg, QStringLiteral("txtRemarks"), remarks);
        ui::press(dlg, QStringLiteral("cmdEnter"));
        return dlg->result();
    });
    tickItem(list, item);
}

// The click makes the item current and Space then toggles its check box, so calling this for a
// ticked item clears it. The item is scrolled into view first because the click needs a point
// inside the viewport.
void tickItem(QListWidget* list, QListWidgetItem* item)
{
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    QTest::keyClick(list->viewport(), Qt::Key_Space);
    QCoreApplication::processEvents();
}

// The save must ask for the requesting doctor first and for the signature second; in another order
// the script fails the test.
void sendCartAs(MessageScript& ms, QWidget* orders, const QString& user)
{
    ms.expectModal(QStringLiteral("frmRequestingDoctor"), [](QDialog* dlg) {
        ui::press(dlg, QStringLiteral("cmdOK"));
        return dlg->result();
    });
    signAs(ms, user);
    ui::press(orders, QStringLiteral("cmdSave"));
}

// Ticks the first examination that this admission has no row for yet and returns its code. When
// none is free it returns an empty string without failing the test, so the caller has to check.
QString tickFirstFree(MessageScript& ms, QListWidget* list, const QString& idNum, const QString& remarks)
{
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem* item = list->item(i);
        const QString code = item->data(Qt::UserRole).toString();
        // Items without a code are passed over before the database is asked about them.
        if (code.isEmpty()
            || count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseCommunicationFile WHERE IDNum = ? AND ItemID = ?"), {idNum, code}) > 0)
            continue;
        tickExamination(ms, list, item, remarks);
        return code;
    }
    return QString();
}

// Gives the current report's parameter values as trimmed text, in the order of the parameter
// names, and an empty list when there is no report.
QStringList reportValues()
{
    QStringList out;
    if (!gReport)
        return out;
    for (const QString& name : gReport->parameterNames())
        out << gReport->parameter(name).toString().trimmed();
    return out;
}

// Both names must match exactly as stored. The query sets no order, so the answer is definite only
// for a patient with a single admission.
QString admissionOf(const QString& lastName, const QString& firstName)
{
    return scalar(QStringLiteral("SELECT P.IdNum FROM PATIENT_DATA..tbPatient P "
                                 "JOIN PATIENT_DATA..tbMaster M ON M.HospNum = P.HospNum "
                                 "WHERE M.LastName = ? AND M.FirstName = ?"),
                  {lastName, firstName})
        .toString();
}

// The cell must already be in editing. Selecting the old content makes the first key replace it,
// and Return hands the new text to the editor.
void enterInCell(CellEditor* editor, const QString& text)
{
    if (!editor->isEditing()) {
        QTest::qFail(qPrintable(QStringLiteral("no cell editor open for %1").arg(text)), __FILE__, __LINE__);
        return;
    }
    QLineEdit* box = editor->lineEdit();
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

// Queues a pick from the mark-up window. A description that is not listed makes the driver cancel
// the window without failing the test, so the test must check the outcome itself.
void pickMarkUp(MessageScript& ms, const QString& description)
{
    // The form is reached through form<frmMarkUp>() rather than the dialog passed in, because its
    // grid and buttons are used as members.
    ms.expectModal(QStringLiteral("frmMarkUp"), [description](QDialog*) {
        frmMarkUp& m = form<frmMarkUp>();
        const int row = findRow(m.mshFlexMarkUp, 1, description);
        if (row < 0) {
            QTest::mouseClick(m.cmdCancel.data(), Qt::LeftButton);
            return 0;
        }
        // The box's indicator, at its left.
        QTest::mouseClick(m.chkMarkup.data(), Qt::LeftButton, {}, QPoint(6, m.chkMarkup->height() / 2));
        clickCell(m.mshFlexMarkUp, row, 1);
        QTest::mouseClick(m.cmdOption.data(), Qt::LeftButton);
        return 0;
    });
}

// Queues a pick from the issued items: the row is found by the full text in column 1 and clicked
// in column 2. When the item is not listed the test fails and the caller gets Rejected.
void expectIssuedItemPick(MessageScript& ms, const QString& item)
{
    ms.expectModal(QStringLiteral("frmIssuedMedicines"), [item](QDialog* list) {
        auto* issued = list->findChild<FlexGrid*>(QStringLiteral("grdIssued"));
        const int row = findRow(issued, 1, item);
        if (row < 0) {
            QTest::qFail(qPrintable(QStringLiteral("the issued items show no %1").arg(item)), __FILE__, __LINE__);
            return int(QDialog::Rejected);
        }
        clickCell(issued, row, 2);
        ui::press(list, QStringLiteral("cmdOK"));
        return list->result();
    });
}

} // namespace scenario
