// Every command of the main window answers: each menu item and toolbar
// button, chosen by a user who holds the rights and has a patient chosen,
// opens a window or shows a message; the items the design gives no action
// say that the function is not available. Also the Window menu's separator
// and the window's remembered maximised state.
#include "mainwindow_fixture.h"

#include "mainwindow/commands.h"
#include "platform/db/clock.h"
#include "platform/db/connection.h"
#include "platform/media/agent.h"
#include "platform/ui/form.h"
#include "shared/modCommon.h"
#include "support/listpick.h"
#include "support/testowner.h"
#include "support/messagescript.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QScopeGuard>
#include <QSettings>
#include <QToolButton>

namespace {

// What became visible or was asked while one command ran.
struct Answer {
    QStringList windows;
    QStringList calls;
    bool any() const { return !windows.isEmpty() || !calls.isEmpty(); }
};

QSet<QWidget*> visibleWindows()
{
    QSet<QWidget*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            out.insert(w);
    return out;
}

int subWindows(mdiORMenu& m)
{
    return m.MDIArea ? int(m.MDIArea->subWindowList().size()) : 0;
}

Answer run(mdiORMenu& m, const std::function<void()>& click)
{
    const QSet<QWidget*> before = visibleWindows();
    const int subsBefore = subWindows(m);
    Answer a;
    {
        MessageScript ms;
        // Whatever the command asks is answered and recorded, not judged.
        ms.setFailureHandler([](const QString&) {});
        click();
        QCoreApplication::processEvents();
        for (const MessageScript::Call& c : ms.calls())
            a.calls << (c.text.isEmpty() ? c.title : c.text);
    }
    for (QWidget* w : visibleWindows() - before)
        if (!qobject_cast<QMenu*>(w))
            a.windows << (w->windowTitle().isEmpty() ? w->objectName() : w->windowTitle());
    if (subWindows(m) > subsBefore)
        a.windows << QStringLiteral("(MDI child)");
    // Back to the main window alone for the next command.
    MessageScript quiet;
    quiet.setFailureHandler([](const QString&) {});
    quiet.allowAny(vbNo);
    Unload_AllForms();
    for (QWidget* w : visibleWindows() - before)
        w->hide();
    return a;
}

} // namespace

class TestWalk : public QObject {
    Q_OBJECT
    MainWindowFixture fx;

    mdiORMenu& startWithPatient()
    {
        // A user who may use everything, at a hospital that shows every
        // client item, with a patient chosen in the list.
        testdb::owner().execute(QStringLiteral("INSERT INTO STATION..tbNurseUserRights (EmployeeID, EmployeeRights) VALUES ('NURSE01', ?)"),
                                {QStringLiteral("|1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|17|18|19|20|21|22|23|24|25|26|27|28|29|30")});
        MessageScript boot;
        boot.allowAny();
        mdiORMenu& m = fx.start();
        m.Timer1->stop();
        listpick::stay({.hospNum = QStringLiteral("H0042"), .idNum = QStringLiteral("A1001"), .lastName = QStringLiteral("CRUZ"), .firstName = QStringLiteral("ANA")});
        m.Enable_PatientMenus(true);
        if (QToolButton* op = m.toolbarButton(QStringLiteral("Operation")))
            op->setEnabled(true);
        return m;
    }

private slots:
    void init() { fx.setUp(); }
    void cleanup() { fx.tearDown(); }

    // Menu items, hidden ones included (a client or a switch shows them),
    // are chosen one by one.
    void everyMenuItemAnswers()
    {
        mdiORMenu& m = startWithPatient();
        QStringList silent, checked;
        for (const mainwindow::Command& c : mainwindow::commands()) {
            if (c.flags & (mainwindow::Submenu | mainwindow::Separator) || c.parent == mainwindow::kToolbar)
                continue;
            QAction* action = c.name.startsWith(QLatin1String("mnu")) ? m.menuItem(c.name) : nullptr;
            if (!action)
                continue; // the toolbar's drop-down: walked below
            action->setEnabled(true);
            const Answer a = run(m, [action] { action->trigger(); });
            checked << c.name;
            if (!a.any())
                silent << c.name;
        }
        QVERIFY(checked.contains(QStringLiteral("mnuListDischargeNotice")));
        QVERIFY2(silent.isEmpty(), qPrintable(QStringLiteral("silent: ") + silent.join(QStringLiteral(", "))));
    }

    void everyToolbarButtonAnswers()
    {
        mdiORMenu& m = startWithPatient();
        QStringList silent;
        for (const mainwindow::Command& c : mainwindow::commands()) {
            if (c.parent != mainwindow::kToolbar || (c.flags & mainwindow::Submenu))
                continue;
            QToolButton* button = m.toolbarButton(c.name);
            QVERIFY2(button, qPrintable(c.name));
            QVERIFY2(button->isEnabled(), qPrintable(c.name));
            const Answer a = run(m, [button] { QTest::mouseClick(button, Qt::LeftButton); });
            if (!a.any())
                silent << c.name;
        }
        // The report button's drop-down.
        QToolButton* reports = m.toolbarButton(QStringLiteral("Report"));
        QVERIFY(reports && reports->menu());
        for (QAction* entry : reports->menu()->actions()) {
            const mainwindow::Command* c = mainwindow::command(entry->objectName().section(QLatin1Char('_'), -1));
            QVERIFY2(c, qPrintable(entry->objectName()));
            if (!run(m, [entry] { entry->trigger(); }).any())
                silent << entry->objectName();
        }
        QVERIFY2(silent.isEmpty(), qPrintable(QStringLiteral("silent: ") + silent.join(QStringLiteral(", "))));
    }

    // Functions that are not built yet say which one, in plain words.
    void standInNamesTheFunction_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("function");
        QTest::newRow("report of the Inquiry menu, without its command") << "mnuDischargeNoticeStatus"
                                                                         << "Patient Discharge Notice Status";
        QTest::newRow("report that needs a patient, without its command") << "mnuRS"
                                                                          << "Request Status";
    }
    void standInNamesTheFunction()
    {
        QFETCH(QString, item);
        QFETCH(QString, function);
        mdiORMenu& m = startWithPatient();
        // Report items fall back to the stand-in when no report command
        // takes them.
        const auto reports = std::exchange(mdiORMenu::neighbours().reportCommand, nullptr);
        const auto restore = qScopeGuard([&] { mdiORMenu::neighbours().reportCommand = reports; });
        MessageScript ms;
        QString notice;
        ms.expectModal(QStringLiteral("frmNotAvailable"), [&](QDialog* d) {
            if (auto* label = d->findChild<QLabel*>(QStringLiteral("lblNotice")))
                notice = label->text();
            return int(QDialog::Rejected);
        });
        m.menuItem(item)->trigger();
        ms.verifyDone();
        QCOMPARE(notice, function + QStringLiteral(" is not available yet."));
    }

    // The notice of a toolbar button with a long name keeps its title whole:
    // the window is at least as wide as the title in the title bar's face.
    void standInIsWideEnoughForItsTitle()
    {
        mdiORMenu& m = startWithPatient();
        MessageScript ms;
        QString title;
        int width = 0;
        int titleWidth = 0;
        ms.expectModal(QStringLiteral("frmNotAvailable"), [&](QDialog* d) {
            title = d->windowTitle();
            width = std::max(d->minimumWidth(), d->minimumSizeHint().width());
            QFont bold = d->font();
            bold.setBold(true);
            titleWidth = QFontMetrics(bold).horizontalAdvance(title);
            return int(QDialog::Rejected);
        });
        QTest::mouseClick(m.toolbarButton(QStringLiteral("Build")), Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(title, QStringLiteral("Build OR Packages"));
        QVERIFY2(width > titleWidth + 100, qPrintable(QStringLiteral("%1 for a title of %2").arg(width).arg(titleWidth)));
    }

    void patientDataSheetSaysTheReportIsMissingWithoutAPath()
    {
        mdiORMenu& m = startWithPatient();
        // Discharged since the list picked her: the data sheet reads the
        // list of admitted patients again and finds no row to print.
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET DcrDate = ? WHERE IdNum = 'A1001'"), {Clock::now()});
        MessageScript ms;
        ms.setFailureHandler([](const QString&) {});
        m.runCommand(QStringLiteral("mnuPDS"));
        QStringList texts = ms.messages();
        QCOMPARE(texts.size(), 1);
        QVERIFY2(!texts.first().contains(QLatin1Char('/')), qPrintable(texts.first()));
    }

    // Where the desktop cannot show the character see-through (the test
    // display cannot), it stands beside the child windows and, with its
    // balloon, covers none of the window's controls.
    void assistantCharacterCoversNoControl()
    {
        mdiORMenu& m = startWithPatient();
        m.window()->resize(1366, 768);
        m.window()->show();
        media::AgentCharacter* merlin = m.Agent1->Characters(QStringLiteral("merlin"));
        QVERIFY(merlin);
        media::AgentControl::setTimeScale(1); // the balloon stays long enough to look at
        m.Speak_DischargeNotice();
        QTRY_VERIFY(merlin->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!merlin->balloonText().isEmpty(), 10000);
        QCOMPARE(merlin->window(), m.window());
        auto area = [&m](QWidget* w) { return QRect(w->mapTo(m.window(), QPoint(0, 0)), w->size()); };
        QList<QWidget*> balloon = m.AgentHome->findChildren<QWidget*>(QStringLiteral("AgentBalloon"));
        QVERIFY(!balloon.isEmpty());
        for (QWidget* control : {static_cast<QWidget*>(m.MDIArea), static_cast<QWidget*>(m.StbEr),
                                 static_cast<QWidget*>(m.Toolbar1), m.window()->findChild<QWidget*>(QStringLiteral("AlertRow"))}) {
            QVERIFY(control);
            QVERIFY2(!area(merlin).intersects(area(control)), qPrintable(control->objectName()));
            QVERIFY2(!area(balloon.first()).intersects(area(control)), qPrintable(control->objectName()));
        }
        // The balloon going leaves the work area as it was.
        const QSize workArea = m.MDIArea->size();
        merlin->Stop();
        QTRY_VERIFY(balloon.first()->isHidden());
        QCoreApplication::processEvents();
        QCOMPARE(m.MDIArea->size(), workArea);
        // Hidden again, it leaves its place as it was: the windows beside it
        // never change size as it comes and goes.
        merlin->Hide();
        QTRY_VERIFY(!merlin->isVisible());
        QCOMPARE(m.MDIArea->size(), workArea);
    }

    void windowMenuSeparatorIsALine()
    {
        mdiORMenu& m = startWithPatient();
        QAction* bar = m.menuItem(QStringLiteral("mnuWindowBar0"));
        QVERIFY(bar);
        QVERIFY(bar->isSeparator());
    }

    void mainWindowRemembersItWasMaximised_data()
    {
        QTest::addColumn<bool>("maximised");
        QTest::newRow("maximised") << true;
        QTest::newRow("normal") << false;
    }
    // The first start fills the screen; the next one opens the window as the
    // user left it: maximised, or at the size and place it had.
    void mainWindowRemembersItWasMaximised()
    {
        QFETCH(bool, maximised);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, fx.tempPath(QStringLiteral("config")));
        QSettings(QStringLiteral("Quillmere"), QStringLiteral("Quillmere")).clear();
        const QRect left(40, 60, 900, 600);
        {
            MessageScript boot;
            boot.allowAny();
            mdiORMenu& m = fx.start();
            m.Timer1->stop();
            m.window()->show();
            QVERIFY(m.window()->isMaximized());
            if (maximised) {
                m.window()->showMaximized();
            } else {
                m.window()->showNormal();
                m.window()->setGeometry(left);
            }
            QCoreApplication::processEvents();
            m.Unload();
        }
        Forms::destroyAll();
        MessageScript boot;
        boot.allowAny();
        mdiORMenu& again = fx.start();
        QVERIFY(again.isLoaded());
        again.Timer1->stop();
        QCOMPARE(bool(again.window()->windowState() & Qt::WindowMaximized), maximised);
        if (!maximised)
            QCOMPARE(again.window()->size(), left.size());
    }
};

QTEST_MAIN(TestWalk)
#include "test_walk.moc"
