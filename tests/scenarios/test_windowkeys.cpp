// Escape and Enter in every window of the program, on the demo hospital, as
// a user meets them: Escape meant for a list or a picker never throws a
// filled window away, and Enter in a box never presses a button of its
// window. The windows come from the registry of window classes, so a window
// added later is walked without touching this file; the panels a window
// opens over itself, and the windows of other hospitals, have rows of
// their own. CTest runs the walk in groups (support/testgroup.h): the demo
// hospital's windows in numbered groups by their class names, the rows at
// another hospital in that hospital's group, whose database is made once.
#include "support/messagescript.h"
#include "support/press.h"
#include "support/scenario.h"
#include "support/testgroup.h"

#include "chart/frmFinal.h"
#include "clientrecords/frmChart_XQ.h"
#include "operationrecord/ORRecordForm.h"
#include "charges/frmCharge.h"
#include "entry/modPostCharges.h"
#include "mainwindow/mdiORMenu.h"
#include "platform/ui/celleditor.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/form.h"
#include "schedule/frmSchedule.h"
#include "shared/frmSearcher.h"
#include "shared/globals.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

const QString kPatient = QStringLiteral("GARCIA, ANA LIZA");

// The windows whose design gives Escape an action of its own: it closes
// them (their Cancel button, or Escape itself), or asks first.
const QStringList kEscapeCloses{
    QStringLiteral("frmAccessCode"), QStringLiteral("frmDischargeMenu"), QStringLiteral("frmEditORSchedule"),
    QStringLiteral("frmListPosted"), QStringLiteral("frmListProcedures"), QStringLiteral("frmMarkUp"),
    QStringLiteral("frmPastConsultaion"), QStringLiteral("frmPatientIndex"), QStringLiteral("frmRemarks"),
    QStringLiteral("frmReportDate"), QStringLiteral("frmReportMedicationsheet"), QStringLiteral("frmReportMonth"),
    QStringLiteral("frmReportViewer"), QStringLiteral("frmSearchHCP"), QStringLiteral("frmSearcher"),
    QStringLiteral("frmSelectLabExam"), QStringLiteral("frmSpecificDiagnosis"), QStringLiteral("frmSpecificProcedure"),
    QStringLiteral("frmSupervisorAccessCode"), QStringLiteral("frmTagORProcedures"),
    QStringLiteral("frmTransaction_UserValidation")};
const QString kReturnLeaves = QStringLiteral("Are you sure to leave this window?");

// The windows that stay open for the whole walk: the main window, the
// patient list and the chart of the patient every other window works on.
bool standing(const QString& name)
{
    return name == QLatin1String("mdiORMenu") || name == QLatin1String("frmSearch") || name == QLatin1String("frmFinal");
}

void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

Form* formNamed(const QString& name)
{
    for (const Forms::Type& type : Forms::types())
        if (type.name == name)
            return &type.instance();
    return nullptr;
}

// A control a key can be pressed in, other than a push or tool button:
// boxes, lists, date and number boxes, check and option buttons, grids.
bool takesKeys(const QWidget* w)
{
    const QWidget* p = w->parentWidget();
    if (qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QComboBox*>(p))
        return false; // the inner box of a spin box or a list
    if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w))
        return true;
    if (qobject_cast<const QAbstractItemView*>(w))
        return !qobject_cast<const QComboBox*>(p ? p->parentWidget() : nullptr);
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w);
}

// Chooses the tab pages `w` lies on.
void showPagesOf(QWidget* w)
{
    for (QWidget* p = w; p && p->parentWidget(); p = p->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(p->parentWidget()->parentWidget());
            tabs && qobject_cast<QStackedWidget*>(p->parentWidget()) && tabs->indexOf(p) >= 0 && tabs->isTabEnabled(tabs->indexOf(p)))
            tabs->setCurrentWidget(p);
}

// The window takes the keyboard, inside the main window or on its own.
void activate(QWidget* window)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget())) {
        sub->mdiArea()->setActiveSubWindow(sub);
        window = sub->window();
    }
    window->activateWindow();
    (void)QTest::qWaitForWindowActive(window, 2000);
}

// The first box of the window a user can type into.
QWidget* fillableBox(QWidget* window)
{
    const auto boxes = window->findChildren<QLineEdit*>();
    for (QLineEdit* box : boxes)
        if (takesKeys(box) && box->isVisible() && box->isEnabled() && !box->isReadOnly() && box->echoMode() == QLineEdit::Normal
            && box->focusPolicy() != Qt::NoFocus)
            return box;
    const auto texts = window->findChildren<QPlainTextEdit*>();
    for (QPlainTextEdit* box : texts)
        if (box->isVisible() && box->isEnabled() && !box->isReadOnly())
            return box;
    return nullptr;
}

QString textOf(const QWidget* box)
{
    if (auto* line = qobject_cast<const QLineEdit*>(box))
        return line->text();
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(box))
        return plain->toPlainText();
    return {};
}

// A row of the walk: the window's class, the hospital it runs at (empty
// for the demo hospital's own) and the panel opened over it; for the
// apostrophe, the box typed into ("" for the window's first box) and what
// typing 1'2 adds to it.
struct Row {
    QString tag;
    QString window;
    QString client;
    QString panel;
    QString box;
    QString lands;
    // The group of CTest's tests that walks the row.
    QString group() const { return client.isEmpty() ? testgroup::numbered(window) : client; }
};

// Every window of the program, then the panels and other hospitals'
// windows.
QList<Row> walkRows()
{
    QList<Row> rows;
    for (const Forms::Type& type : Forms::types())
        if (type.name != QLatin1String("mdiORMenu") && type.name != QLatin1String("frmSplash"))
            rows.append({type.name, type.name, {}, {}, {}, {}});
    rows.append({QStringLiteral("booking panel"), QStringLiteral("frmSchedule"), {}, QStringLiteral("booking"), {}, {}});
    rows.append({QStringLiteral("to-be-admitted panel at XQ"), QStringLiteral("frmSchedule"), QStringLiteral("XQ"), QStringLiteral("admitted"), {}, {}});
    rows.append({QStringLiteral("client operation record at XQ"), QStringLiteral("frmChart_XQ"), QStringLiteral("XQ"), {}, {}, {}});
    rows.append({QStringLiteral("hemodialysis at TAVO"), QStringLiteral("frmNotificationforHemodialysis"), QStringLiteral("TAVO"), {}, {}, {}});
    return rows;
}

// The windows that see every key before their boxes.
QList<Row> apostropheRows()
{
    const QString dropped = QStringLiteral("12");
    QList<Row> rows;
    rows.append({QStringLiteral("patient list"), QStringLiteral("frmSearch"), {}, {}, QStringLiteral("txtSearch_1"), dropped});
    rows.append({QStringLiteral("patient list for scheduling"), QStringLiteral("frmSearchAdmitted"), {}, {}, QStringLiteral("txtSearch_1"), dropped});
    for (const char* window : {"frmPostDiet", "frmHtWt", "frmCharge", "frmRequest", "frmPHEntry", "frmCSREntry", "frmAssessmentEntry",
                               "frmAssessmentClinical", "frmHBPS", "frmDischargeMenu", "frmClearPatient", "frmHBPSCaseRate"})
        rows.append({QString::fromLatin1(window), QString::fromLatin1(window), {}, {}, {}, dropped});
    rows.append({QStringLiteral("client operation record at XQ"), QStringLiteral("frmChart_XQ"), QStringLiteral("XQ"), {}, {}, QStringLiteral("1`2")});
    return rows;
}

// Post Charges opening in its entry grid runs with the charge window's rows.
const Row kPostCharges{QStringLiteral("post charges"), QStringLiteral("frmCharge"), {}, {}, {}, {}};

// The rows of `rows` this run takes, as the columns of a table of cases;
// a group with none of them has one row that the test skips.
void addRows(const QList<Row>& rows, bool withBox)
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("client");
    QTest::addColumn<QString>("panel");
    if (withBox) {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("lands");
    }
    int added = 0;
    for (const Row& r : rows) {
        if (!testgroup::takes(r.group()))
            continue;
        QTestData& row = QTest::newRow(qPrintable(r.tag)) << r.window << r.client << r.panel;
        if (withBox)
            row << r.box << r.lands;
        ++added;
    }
    if (added == 0) {
        QTestData& row = QTest::newRow("none in this group") << QString() << QString() << QString();
        if (withBox)
            row << QString() << QString();
    }
}

// Records which push and tool buttons of a window are pressed.
class ButtonWatch {
public:
    explicit ButtonWatch(QWidget* window)
    {
        const auto buttons = window->findChildren<QAbstractButton*>();
        for (QAbstractButton* b : buttons) {
            if (!qobject_cast<QPushButton*>(b) && !qobject_cast<QToolButton*>(b))
                continue;
            m_connections << QObject::connect(b, &QAbstractButton::clicked, b, [this, b] {
                m_pressed << (b->objectName().isEmpty() ? QLatin1Char('"') + b->text() + QLatin1Char('"') : b->objectName());
            });
        }
    }
    ~ButtonWatch()
    {
        for (const QMetaObject::Connection& c : std::as_const(m_connections))
            QObject::disconnect(c);
    }
    ButtonWatch(const ButtonWatch&) = delete;
    ButtonWatch& operator=(const ButtonWatch&) = delete;
    const QStringList& pressed() const { return m_pressed; }

private:
    QList<QMetaObject::Connection> m_connections;
    QStringList m_pressed;
};

} // namespace

class TestWindowKeys : public QObject {
    Q_OBJECT

private slots:
    void groupsTakeEveryRow();
    void cleanupTestCase();
    void escapeKeepsAFilledWindow_data() { addRows(walkRows(), false); }
    void escapeKeepsAFilledWindow();
    void enterPressesNoButton_data() { addRows(walkRows(), false); }
    void enterPressesNoButton();
    void postChargesOpensInItsEntryGrid();
    void apostropheNeverLands_data() { addRows(apostropheRows(), true); }
    void apostropheNeverLands();

private:
    // The program at `client`'s hospital, logged in with every right, with
    // the chart of the patient open; every other window closed.
    void workstation(const QString& client);
    // Opens the window of `f` as the program would, with `panel` open.
    static void open(Form& f, const QString& panel);
    // The row's window (none when no class has its name) and panel, on the
    // workstation of its hospital; no window and no workstation for the
    // row of a group without rows.
    struct RowWindow {
        Form* form;
        QString name;
        QString panel;
    };
    RowWindow rowWindow();

    std::unique_ptr<scenario::Workstation> m_ws;
    QString m_client = QStringLiteral("-");
};

// The groups CTest registers take every row: a window added to the
// program, or a row at another hospital, is walked by one of them.
void TestWindowKeys::groupsTakeEveryRow()
{
    if (testgroup::registered().isEmpty())
        QSKIP("this run takes every row");
    QStringList groups{kPostCharges.group()};
    for (const Row& r : walkRows() + apostropheRows())
        if (!groups.contains(r.group()))
            groups << r.group();
    const QStringList missing = testgroup::uncovered(groups);
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("no test of CTest runs the group(s) ") + missing.join(QStringLiteral(", "))));
}

void TestWindowKeys::cleanupTestCase()
{
    m_ws.reset();
}

void TestWindowKeys::workstation(const QString& client)
{
    if (!m_ws || client != m_client) {
        m_ws.reset();
        scenario::makeDemoHospital(client);
        m_client = client;
        m_ws = std::make_unique<scenario::Workstation>();
        m_ws->logIn(QStringLiteral("SUPER01"), QStringLiteral("super01")).window()->showMaximized();
        m_ws->openLoadedChart(kPatient);
        settle();
    }
    // Every row starts on the same windows, whichever rows ran before it:
    // the windows that the log-in and the chart load without showing them
    // are unloaded too, to be opened as the row opens them.
    MessageScript quiet;
    quiet.setFailureHandler([](const QString&) {});
    quiet.allowAny(vbNo);
    for (Form* f : Forms::loaded())
        if (!standing(f->objectName()))
            f->Unload();
    settle();
}

void TestWindowKeys::open(Form& f, const QString& panel)
{
    if (standing(f.objectName()) && f.isLoaded())
        return;
    if (auto* picker = dynamic_cast<frmSearcher*>(&f)) {
        // A picker opens on a list to pick from.
        picker->SearchCaption = QStringLiteral("Hospitals");
        picker->Query = QStringLiteral("SELECT HospitalName, HospitalID FROM BUILD_FILE..tbcoHospital"
                                       " WHERE HospitalName LIKE ## || '%' ORDER BY HospitalName");
    }
    // An operation record opens, as the operations index opens it, on the
    // chart's patient.
    const frmFinal& chart = form<frmFinal>();
    if (auto* record = dynamic_cast<ORRecordForm*>(&f)) {
        record->HospNum = chart.HospitalNumber();
        record->IdNum = chart.AdmissionNumber();
    }
    if (auto* xq = dynamic_cast<frmChart_XQ*>(&f)) {
        xq->HospNum = chart.HospitalNumber();
        xq->IdNum = chart.AdmissionNumber();
    }
    auto* board = qobject_cast<frmSchedule*>(&f);
    if (board && panel == QLatin1String("booking")) {
        board->SetIDNum(chart.Charge_Patient().txtId);
        board->SetHospNum(chart.Charge_Patient().txtPno);
        board->SetPatientName(chart.PatientName());
    }
    f.Show(vbModeless);
    // The charge window opens ready for its first line, as the chart opens
    // it: the editor its load put in the entry grid closed as the window
    // went into the main window (maximized there when it is the first).
    if (typeid(f) == typeid(frmCharge))
        static_cast<frmCharge&>(f).Show_EntryEditor(chgDept, 1);
    if (board && panel == QLatin1String("admitted"))
        ui::press(f.window(), QStringLiteral("cmdRequestPatient"));
    settle();
}

TestWindowKeys::RowWindow TestWindowKeys::rowWindow()
{
    QFETCH(QString, window);
    QFETCH(QString, client);
    QFETCH(QString, panel);
    if (window.isEmpty())
        return {nullptr, window, panel};
    workstation(client);
    return {formNamed(window), window, panel};
}

void TestWindowKeys::escapeKeepsAFilledWindow()
{
    const auto [f, window, panel] = rowWindow();
    if (window.isEmpty())
        QSKIP("no window in this group");
    QVERIFY(f);
    QString typed;
    QPointer<QWidget> box;
    {
        // What opening the window says is not what this test is about.
        MessageScript opening;
        opening.setFailureHandler([](const QString&) {});
        opening.allowAny(vbOK);
        open(*f, panel);
        QVERIFY2(f->isLoaded(), qPrintable(window + QStringLiteral(" did not open")));
        activate(f->window());
        box = fillableBox(f->window());
        if (box) {
            showPagesOf(box);
            box->setFocus();
            ui::typeKeys(box, QStringLiteral("12"));
            typed = textOf(box);
        }
        settle();
    }
    QWidget* focus = box ? box.data() : QApplication::focusWidget();
    if (!focus || focus->window() != f->window()->window())
        focus = f->window();

    // Nothing may ask anything, but the window whose design asks first.
    MessageScript ms;
    const bool asks = window == QLatin1String("frmReturn");
    if (asks)
        ms.expect(kReturnLeaves, vbNo);
    QTest::keyClick(focus, Qt::Key_Escape);
    settle();
    ms.verifyDone();

    if (kEscapeCloses.contains(window)) {
        QVERIFY2(!f->isLoaded(), qPrintable(window + QStringLiteral(" stays open on Escape")));
        return;
    }
    QVERIFY2(f->isLoaded() && f->window()->isVisible(), qPrintable(window + QStringLiteral(" closed on Escape")));
    if (box)
        QCOMPARE(textOf(box), typed);
}

void TestWindowKeys::enterPressesNoButton()
{
    const auto [f, window, panel] = rowWindow();
    if (window.isEmpty())
        QSKIP("no window in this group");
    QVERIFY(f);
    // What Enter does in a box by its own design (a look-up, a refusal in
    // words, a picker) is answered and passed over: only a button that the
    // key pressed counts.
    MessageScript ms;
    ms.setFailureHandler([](const QString&) {});
    ms.allowAny(vbNo);
    QStringList failures;
    int walked = 0;
    for (int i = 0;; ++i) {
        if (!f->isLoaded())
            open(*f, panel);
        QVERIFY2(f->isLoaded(), qPrintable(window + QStringLiteral(" did not open")));
        QList<QWidget*> controls;
        for (QWidget* w : f->window()->findChildren<QWidget*>())
            if (takesKeys(w))
                controls << w;
        if (i >= controls.size())
            break;
        QPointer<QWidget> control = controls.at(i);
        showPagesOf(control);
        settle();
        if (!control->isVisible() || !control->isEnabled() || control->focusPolicy() == Qt::NoFocus)
            continue;
        activate(f->window());
        control->setFocus(Qt::TabFocusReason);
        settle();
        QWidget* focus = QApplication::focusWidget();
        if (!focus || (focus != control && !control->isAncestorOf(focus)))
            continue;
        const QString name = control->objectName().isEmpty() ? QString::fromLatin1(control->metaObject()->className()) : control->objectName();
        ButtonWatch watch(f->window());
        QTest::keyClick(focus, Qt::Key_Return);
        settle();
        ++walked;
        if (!watch.pressed().isEmpty())
            failures << QStringLiteral("Enter in %1 pressed %2").arg(name, watch.pressed().join(QStringLiteral(", ")));
    }
    if (walked == 0)
        QSKIP("the window has no box to press Enter in");
    QVERIFY2(failures.isEmpty(), qPrintable(window + QStringLiteral(":\n  ") + failures.join(QStringLiteral("\n  "))));
}

// Post Charges opens ready for the first line: the department code is
// typed at once into the entry grid's first cell.
void TestWindowKeys::postChargesOpensInItsEntryGrid()
{
    if (!testgroup::takes(kPostCharges.group()))
        QSKIP("another group opens the charge window");
    workstation(QString());
    // A patient whose account takes charges.
    frmFinal& chart = m_ws->openLoadedChart(QStringLiteral("DELA CRUZ"));
    MessageScript ms;
    QTest::mouseClick(chart.cmdNextPatient(5), Qt::LeftButton);
    ms.verifyDone();
    frmCharge& f = form<frmCharge>();
    QVERIFY(f.isLoaded());
    QCOMPARE(m_ws->activeWindow(), f.window());
    QVERIFY(QTest::qWaitFor([&f] { return QApplication::focusWidget() == f.txtEntry.data(); }, 2000));
    QCOMPARE(f.mshflexEntry->Row(), 1);
    QCOMPARE(f.mshflexEntry->Col(), int(chgDept));
    ui::typeKeys(f.txtEntry, QStringLiteral("OR"));
    QCOMPARE(f.txtEntry->text(), QStringLiteral("OR"));
}

// The windows that see every key before their boxes: an apostrophe typed
// in a box never lands there, and the client operation record puts a
// backquote in its place.
void TestWindowKeys::apostropheNeverLands()
{
    const auto [f, window, panel] = rowWindow();
    if (window.isEmpty())
        QSKIP("no window in this group");
    QFETCH(QString, box);
    QFETCH(QString, lands);
    QVERIFY(f);
    MessageScript ms;
    ms.setFailureHandler([](const QString&) {});
    ms.allowAny(vbOK);
    open(*f, panel);
    QVERIFY2(f->isLoaded(), qPrintable(window + QStringLiteral(" did not open")));
    activate(f->window());
    QWidget* target = box.isEmpty() ? fillableBox(f->window()) : f->window()->findChild<QWidget*>(box);
    QVERIFY(target);
    showPagesOf(target);
    target->setFocus();
    settle();
    if (auto* line = qobject_cast<QLineEdit*>(target))
        line->end(false);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(target))
        plain->moveCursor(QTextCursor::End);
    const QString before = textOf(target);
    QTest::keyClicks(target, QStringLiteral("1'2"));
    settle();
    QCOMPARE(textOf(target), before + lands);
}

QTEST_MAIN(TestWindowKeys)
#include "test_windowkeys.moc"
