#pragma once
// A day at the demo hospital as its users live it. A scenario starts on a
// database that quillmere-dbsetup --demo made (the same program an
// administrator runs), logs in through the log-in dialog, reaches every
// window through the main window's menus, toolbar, patient list and chart,
// presses the real buttons and reads the database afterwards.
//
//     void initTestCase() { scenario::makeDemoHospital(); }
//     void bookAnOperation()
//     {
//         scenario::Workstation ws;
//         mdiORMenu& m = ws.logIn("NURSE02", "nurse02");
//         ws.choose("mnuSchedAdmitted");
//         ...
//         QCOMPARE(scenario::count("SELECT COUNT(*) FROM SCHEDULE..tbSchedule"), 1);
//     }
//
// Every message box or modal window a step does not script fails the test
// (MessageScript), so a task that ends in an error text cannot pass.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <memory>

class CellEditor;
class FlexGrid;
class MessageScript;
class QListWidget;
class QListWidgetItem;
class QMdiSubWindow;
class QTabWidget;
class QTemporaryDir;
class QWidget;
class frmFinal;
class mdiORMenu;

namespace scenario {

// Fills the test database with the demo hospital through quillmere-dbsetup
// --demo (run as the schema's owner), once per test program; later calls do
// nothing. Call from initTestCase(). With a client code (and switches,
// "KEY=VALUE"), the demo hospital of that client: made again whenever the
// client or the switches differ from the last call's.
void makeDemoHospital(const QString& clientCode = QString(), const QStringList& switches = {});

// What an administrator sets in the hospital's settings tables.
void setSwitch(const QString& field, const QString& value = QStringLiteral("1"));
void setClient(const QString& clientCode);

// One workstation: the program as started from its menu entry, pointed at
// the test database. Destroying it closes every window without asking.
class Workstation {
public:
    Workstation();
    ~Workstation();
    Workstation(const Workstation&) = delete;
    Workstation& operator=(const Workstation&) = delete;

    // Starts the program and logs in through the log-in dialog. The start-up
    // must show nothing else; the poll timers stay stopped so the steps are
    // not interleaved with alerts (a scenario starts them when it wants one).
    mdiORMenu& logIn(const QString& userId, const QString& password);
    mdiORMenu& main();
    // The same at the operating room's 1366x768 screen, where the whole
    // toolbar shows; the password is the user's ID in small letters.
    mdiORMenu& logInOnTheScreen(const QString& userId);

    // A menu command as a user chooses it: it must be visible and enabled.
    void choose(const QString& menuItem);
    // A toolbar button as a user clicks it: it must be visible and enabled.
    void click(const QString& toolbarKey);

    // The patient list: searches for the last name and clicks the first row
    // whose name starts with `name` (fails when there is none); returns the row.
    int pickPatient(const QString& name);
    // ... and double-clicks it: the chart opens.
    void openChart(const QString& name);
    // ... and waits until the chart shows the patient; no message may come.
    frmFinal& openLoadedChart(const QString& name);

    // The MDI child windows that are open, and the active one's widget.
    QWidget* activeWindow() const;
    QWidget* window(const QString& objectName) const;

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QByteArray m_oldDatabase;
    bool m_hadDatabase = false;
};

// The first column of the first row of a query on the test database, and
// the number a COUNT(*) returns.
QVariant scalar(const QString& sql, const QVariantList& params = {});
int count(const QString& sql, const QVariantList& params = {});

// A user's clicks on a grid cell (the cell is scrolled into view first).
void clickCell(FlexGrid* grid, int row, int col);
void doubleClickCell(FlexGrid* grid, int row, int col);
// The first data row whose column `col` holds `text` (starts with it when
// `prefix`), or -1.
int findRow(const FlexGrid* grid, int col, const QString& text, bool prefix = false);

// A user's click on the tab whose caption is `caption` (the "&" of its
// mnemonic left out); fails the test when there is none or it is disabled.
void pickTab(QTabWidget* tabs, const QString& caption);
// Types `text` into a box key by key and presses Enter, as a user moves on.
void typeAndEnter(QWidget* box, const QString& text);

// Expects the re-validation dialog and signs it as a demo user does
// (password: the ID in small letters): the reason first where one is
// given, then the ID and the password, then OK.
void signAs(MessageScript& ms, const QString& user, const QString& reason = QString());
// The same, and right after the OK another window's sign-in leaves SOMEONE
// ("ELSE, SOME ONE") in the shared user and kReplacedReason in the shared
// reason: a write that takes its signer or its reason from the shared
// values instead of its own sign-in names SOMEONE or gives that reason.
inline const QString kReplacedReason = QStringLiteral("SOMEONE ELSE'S REASON");
void signAsThenReplaced(MessageScript& ms, const QString& user, const QString& reason = QString());
// The supervisor's approval: the supervisor (password the ID in lower
// case) signs and presses OK; right after, another window's approval
// leaves SOMEONE and kReplacedReason in the shared supervisor and reason.
void approveAsThenReplaced(MessageScript& ms, const QString& supervisor);

// The demo admission of a patient, by last and first name.
QString admissionOf(const QString& lastName, const QString& firstName);
// The values the open report (gReport) was given, trimmed; none without one.
QStringList reportValues();
// Ticks, as a user does (the item clicked, then Space), an examination of
// a chart list, and answers its remarks with `remarks` (none typed when
// empty).
void tickExamination(MessageScript& ms, QListWidget* list, QListWidgetItem* item, const QString& remarks = QString());
// The same for the first examination of the list that the patient has not
// requested yet; returns its code, "" when none is left.
QString tickFirstFree(MessageScript& ms, QListWidget* list, const QString& idNum, const QString& remarks = QString());
// A user's click on an item of a list, then Space, which ticks it.
void tickItem(QListWidget* list, QListWidgetItem* item);
// The order cart's save as a nurse sends it: the requesting doctor
// proposed is taken, the user signs as `user`, and Save is pressed on
// `orders` (the chart's order page).
void sendCartAs(MessageScript& ms, QWidget* orders, const QString& user);
// Types into the cell editor that stands over a grid, then Enter (the test
// fails when the editor is not open).
void enterInCell(CellEditor* editor, const QString& text);
// The mark-up dialog answered as a user does: the box ticked at its
// indicator, the mark-up of that description clicked and chosen; the dialog
// cancelled when the list does not hold it.
void pickMarkUp(MessageScript& ms, const QString& description);

// The list of a patient's issued items that opens next: the user clicks the
// row of `item` and OK (the test fails when the list does not show it).
void expectIssuedItemPick(MessageScript& ms, const QString& item);

// The chart's pharmacy or supply button (cmdNextPatient_<chartButton>)
// opens its menu window; the user picks the return, works the return window
// with `work`, then closes the menu.
void returnThroughSupplyMenu(Workstation& ws, MessageScript& ms, int chartButton, std::function<int(QDialog*)> work);

// The Schedule menu's board opens its admitted-patient list, the user works
// the list with `work` and closes it, then closes the board.
void throughAdmittedList(Workstation& ws, MessageScript& ms, std::function<void(QDialog*)> work);

// The toolbar's "Operation": the operations index opens for the patient
// picked in the list, the user double-clicks its appendectomy (OR004), and
// in the record that opens (`record`, a window's class name) `work` runs
// first; then the user signs as `user`, saves, and closes the record and
// the index.
void saveOperationRecordFromIndex(Workstation& ws, MessageScript& ms, const QString& record, const QString& user,
                                  std::function<void()> work);

// The booking panel's procedure, surgeon and anesthesiologist, each picked
// through its look-up button: the code search opens, the search text is
// typed and the first row found is selected.
void pickOperationTeam(MessageScript& ms, QWidget* panel, const QString& procedure, const QString& surgeon,
                       const QString& anesthesiologist);

// Expects the admitted patients' list, searches it for `search` and
// double-clicks the row whose name starts with `name`.
void pickAdmitted(MessageScript& ms, const QString& search, const QString& name);
// The same in the receivables' patient search ("Out Patient" chosen first
// when `outPatients`).
void pickReceivable(MessageScript& ms, const QString& search, const QString& name, bool outPatients = false);

// Expects the code search a look-up button opens: types `search` and
// selects the first match.
void pickCode(MessageScript& ms, const QString& search);

// A timer of the main window fires once now, as it does when its interval
// has passed (the scenario's log-in stopped them all).
void fireTimer(const QString& timerName);

} // namespace scenario
