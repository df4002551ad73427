#include "platform/ui/guard.h"

#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/dbmessage.h"
#include "platform/ui/form.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/servernotice.h"

#include <QAbstractButton>
#include <QAction>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QScopeGuard>
#include <QShortcut>
#include <QStackedWidget>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QToolButton>

Q_LOGGING_CATEGORY(lcHandlers, "quillmere.handlers", QtWarningMsg)

QString ExplainedFailure(const QString& description)
{
    const QString shown = dbmessage::explain(description);
    if (shown != description)
        qCWarning(lcHandlers).noquote() << "the database said:" << description;
    return shown;
}

namespace {

// Whether the action under way (what one press starts, with the boxes and
// windows it opens) told the user already that the server is out of reach,
// and whether that box is showing.
bool gOutageTold = false;
bool gOutageBoxShowing = false;
// An action is under way: a press started it and the program has not been
// at rest since. A box shown outside one (a handler called by itself) is
// its own.
bool gPressed = false;

// A new press starts a new action (a press on the box itself does not).
class ActionWatch : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type t = event->type();
        if (!gOutageBoxShowing && watched->isWidgetType()
            && (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonDblClick || t == QEvent::KeyPress || t == QEvent::Shortcut)) {
            gOutageTold = false;
            gPressed = true;
        }
        return false;
    }
};

// The action ends when the program is back at rest: no box or modal window
// of it open any more.
void endActionAtRest()
{
    QTimer::singleShot(50, qApp, [] {
        if (gOutageBoxShowing || QApplication::activeModalWidget())
            endActionAtRest();
        else
            gOutageTold = gPressed = false;
    });
}

// An action that the server's outage cut short tells the user once: the
// steps after the one that failed would only say it again, and the timers
// say it in the main window's notice.
bool outageToldAlready(const QString& description)
{
    if (!dbmessage::isOutage(description))
        return false;
    if (gOutageTold && gPressed) {
        qCWarning(lcHandlers).noquote() << "not shown again in the same action:" << description;
        return true;
    }
    gOutageTold = true;
    if (qApp)
        endActionAtRest();
    return false;
}

// The log-in, as the current-user component knows it.
LogInHook gLogInOver = nullptr;
LogInHook gLogInAgain = nullptr;
bool gAskingLogIn = false;
const char* const kKeptAfterLogIn = "quillmere.keptAfterLogInEnded";

// The password is asked once the program's connection is out of its
// transaction: a dialog inside one would hold the transaction, and the rows
// it locked, while the user types. The refusal unwinds out of it first.
void askLogInAgain()
{
    if (gAskingLogIn || !gLogInAgain)
        return;
    if (db().transactionDepth() > 0) {
        QTimer::singleShot(50, qApp, &askLogInAgain);
        return;
    }
    gAskingLogIn = true;
    const auto asked = qScopeGuard([] { gAskingLogIn = false; });
    gLogInAgain();
}

bool keptAfterLogIn(const QObject* o)
{
    return o && o->property(kKeptAfterLogIn).toBool();
}

QAction* commandOf(QObject* watched, QEvent* event);

// Whether a press starts something the user asked for: a button, a menu's
// command, a shortcut. Typing, moving about and opening a menu do not.
bool startsAction(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Shortcut)
        return (qobject_cast<QAction*>(watched) || qobject_cast<QShortcut*>(watched)) && !keptAfterLogIn(watched);
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || !w->isEnabled())
        return false;
    if (qobject_cast<QMenu*>(w)) {
        QAction* a = commandOf(w, event);
        return a && a->isEnabled() && !keptAfterLogIn(a);
    }
    auto* button = qobject_cast<QAbstractButton*>(w);
    if (!button || keptAfterLogIn(button))
        return false;
    if (auto* tool = qobject_cast<QToolButton*>(button)) {
        if (keptAfterLogIn(tool->defaultAction()))
            return false;
        // A drop-down only opens its menu.
        if (tool->popupMode() == QToolButton::InstantPopup && tool->menu())
            return false;
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
    }
    return static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
}

// The first action after the log-in's time is over asks the password
// instead of running: the server would refuse what it writes.
class LogInWatch : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type t = event->type();
        if (gAskingLogIn || !gLogInOver || !gLogInAgain
            || (t != QEvent::MouseButtonPress && t != QEvent::MouseButtonDblClick && t != QEvent::KeyPress && t != QEvent::Shortcut))
            return false;
        if (QApplication::activeModalWidget() || !startsAction(watched, event) || !gLogInOver())
            return false;
        qCWarning(lcHandlers) << "the log-in's time is over: its password is asked before the action";
        askLogInAgain();
        return true;
    }
};

} // namespace

void setLogInHooks(LogInHook over, LogInHook again)
{
    gLogInOver = over;
    gLogInAgain = again;
    static bool watching = false;
    if (!watching && qApp) {
        watching = true;
        qApp->installEventFilter(new LogInWatch);
    }
}

void keepAfterLogInEnded(QObject* command)
{
    if (command)
        command->setProperty(kKeptAfterLogIn, true);
}

bool TakeUpEndedLogIn(const std::exception& e)
{
    if (!gLogInAgain || !dynamic_cast<const LogInEnded*>(&e))
        return false;
    qCWarning(lcHandlers).noquote() << "the log-in has ended:" << FailureDescription(&e);
    askLogInAgain();
    return true;
}

void ShowCommonError(const QString& description)
{
    // Called where a handler caught the failure: a refusal of the ended
    // log-in asks the password rather than telling the IT department.
    if (std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& e) {
            if (TakeUpEndedLogIn(e))
                return;
        } catch (...) {
        }
    }
    // The program's own connection met the outage: the notice says so now
    // and stays until a statement goes through.
    servernotice::outage(servernotice::Channel::Session, description);
    if (outageToldAlready(description))
        return;
    gOutageBoxShowing = dbmessage::isOutage(description);
    const auto boxGone = qScopeGuard([] { gOutageBoxShowing = false; });
    // A refusal of what the user entered or chose, or of what another
    // workstation was doing, leaves nothing for the IT department to mend;
    // words that already say whom to ask are not asked again.
    const QString shown = ExplainedFailure(description);
    MsgBox(shown + (dbmessage::isRefusal(description) ? QString() : ItDepartmentLine(shown)), vbInformation,
           QStringLiteral("Notification"));
}

QString ItDepartmentLine(const QString& shown)
{
    if (dbmessage::isRefusal(shown) || shown.contains(QLatin1String("IT department"))
        || shown.contains(QLatin1String("administrator")))
        return QString();
    return QStringLiteral("\r\n\r\nPlease notify your IT department.");
}

QString FailureDescription(const std::exception* e)
{
    return e ? QString::fromUtf8(e->what()) : QStringLiteral("Unknown error.");
}

void ReportFailure(const QString& description)
{
    qCWarning(lcHandlers).noquote() << "handler failed:" << description;
    ShowCommonError(description);
}

void LogDroppedFailure(const char* where, const std::exception* e)
{
    QString description;
    if (e) {
        description = FailureDescription(e);
    } else if (std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& caught) {
            description = FailureDescription(&caught);
        } catch (...) {
            description = FailureDescription(nullptr);
        }
    } else {
        description = FailureDescription(nullptr);
    }
    qCWarning(lcHandlers).noquote() << where << "failed:" << description;
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    bool handled = false;
    Guarded([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

namespace {

// Where a key or mouse press went: the window, and the page in it or the
// command it gave (null: the window itself), with the poster a save made
// from there would be.
struct Press {
    QPointer<Form> form;
    QPointer<QObject> inner;
    Poster poster;
};

// The presses, the latest first.
QList<Press>& pressed()
{
    static QList<Press> presses;
    return presses;
}

// The loaded window a widget belongs to: the innermost one, so that a
// press inside an inner window counts for it, not for the main window.
Form* formOf(QWidget* w)
{
    const QList<Form*> forms = Forms::loaded();
    for (; w; w = w->parentWidget()) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w))
            w = sub->widget() ? sub->widget() : w;
        for (Form* f : forms)
            if (f->window() == w)
                return f;
    }
    return nullptr;
}

// A save belongs to the page it was pressed in: each page of a tab widget
// is a save of its own (a chart's orders, its nurses' notes), the window
// around them takes in all of them.
Poster posterIn(Form* f, QWidget* w, QWidget** innermost = nullptr)
{
    Poster p;
    const QWidget* top = f->window();
    for (; w && w != top; w = w->parentWidget()) {
        auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget());
        if (stack && qobject_cast<QTabWidget*>(stack->parentWidget())) {
            if (innermost && p.path.isEmpty())
                *innermost = w;
            p.path << w;
        }
    }
    p.path << f;
    return p;
}

// The command a press on a menu or a tool button gives, if any.
QAction* commandOf(QObject* watched, QEvent* event)
{
    if (auto* menu = qobject_cast<QMenu*>(watched)) {
        QAction* a = nullptr;
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)
                a = menu->activeAction();
        } else {
            a = menu->actionAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        }
        return a && !a->menu() && !a->isSeparator() ? a : nullptr;
    }
    if (auto* button = qobject_cast<QToolButton*>(watched))
        return button->defaultAction();
    return nullptr;
}

void notePress(Form* f, QObject* inner, const Poster& poster)
{
    QList<Press>& list = pressed();
    if (!list.isEmpty() && list.first().form == f && list.first().inner == inner)
        return;
    list.removeIf([&](const Press& p) { return !p.form || (p.form == f && p.inner == inner); });
    list.prepend({f, inner, poster});
    if (list.size() > 16)
        list.removeLast();
}

class PressWatch : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type t = event->type();
        if (t == QEvent::Shortcut) {
            // A command given by its shortcut key.
            if (auto* a = qobject_cast<QAction*>(watched)) {
                QWidget* w = qobject_cast<QWidget*>(a->parent());
                for (QObject* o : a->associatedObjects())
                    if (!w)
                        w = qobject_cast<QWidget*>(o);
                if (Form* f = formOf(w))
                    notePress(f, a, {{a, f}, true});
            }
            return false;
        }
        if ((t == QEvent::MouseButtonPress || t == QEvent::MouseButtonDblClick || t == QEvent::KeyPress) && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            // Moving about a menu gives nothing yet.
            if (qobject_cast<QMenu*>(w) && t == QEvent::KeyPress && !commandOf(w, event))
                return false;
            if (Form* f = formOf(w)) {
                if (QAction* a = commandOf(w, event)) {
                    Poster p = posterIn(f, w);
                    p.path.prepend(a);
                    p.command = true;
                    notePress(f, a, p);
                } else {
                    QWidget* page = nullptr;
                    const Poster p = posterIn(f, w, &page);
                    notePress(f, page, p);
                }
            }
        }
        return false;
    }
};

QList<Poster> postersNow()
{
    for (const Press& p : std::as_const(pressed()))
        if (p.form && p.form->isLoaded() && p.form->window()->isVisible() && (p.inner || p.poster.path.size() == 1))
            return {p.poster};
    QList<Poster> all;
    for (Form* f : Forms::loaded())
        all.append({{f}, false});
    return all;
}

// While a lost commit waits for the server, the windows stay drawn (the
// waiting notice of serverwait.h says why they wait): the display's requests
// to draw what another window dragged over them uncovered are not read while
// the event loop waits, so each window that shows draws itself whole at every
// pause. Nothing else runs meanwhile: no timer, no queued handler and no
// press, which would reach the connection in the middle of its commit.
void pauseKeepingWindows(int ms)
{
    QDeadlineTimer until(ms);
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (app && QThread::currentThread() == app->thread())
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && !w->isMinimized())
                w->repaint();
    QThread::msleep(ulong(qMax<qint64>(0, until.remainingTime())));
}

const bool gPauseInstalled = [] {
    setLostCommitPauseHook(&pauseKeepingWindows);
    return true;
}();

} // namespace

void notePosterLoaded(Form* form)
{
    static const bool watching = [] {
        if (qApp) {
            qApp->installEventFilter(new PressWatch);
            qApp->installEventFilter(new ActionWatch);
        }
        setPosterHook(&postersNow);
        return true;
    }();
    Q_UNUSED(watching);
    db().forgetDoubtOf(form);
}

void notePosterGone(Form* form)
{
    db().forgetDoubtOf(form);
}

bool PostInDoubt()
{
    return !db().doubtRefusal().isEmpty();
}

bool RefusePostInDoubt()
{
    const QString refused = db().doubtRefusal();
    if (refused.isEmpty())
        return false;
    ShowCommonError(refused);
    return true;
}
