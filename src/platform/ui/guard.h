#pragma once
// Event handlers and their failures. A handler that can fail runs through
// Guarded(): a failure shows the common error message (the error's
// description, two line breaks and "Please notify your IT department.",
// titled "Notification"), is logged as a warning on standard error, and
// the handler ends there; the program goes on. Nothing escapes a slot:
// installLastResortHandler() catches what a handler let through.
#include <QApplication>
#include <QLoggingCategory>
#include <QString>

#include <exception>
#include <utility>

Q_DECLARE_LOGGING_CATEGORY(lcHandlers)

// The common error message for a failure with this description. Called in
// the catch block of a refusal because the log-in has ended, it asks the
// password again instead (TakeUpEndedLogIn).
void ShowCommonError(const QString& description);
// What the common error message adds after a failure's words as shown: two
// line breaks and "Please notify your IT department.", or nothing when the
// words refuse what the user entered or chose, or what another workstation
// or program was doing, or already say whom to ask.
QString ItDepartmentLine(const QString& shown);
// The description as the message shows it: the database's own words (a
// number overflow, a timeout, a locked file, the server's CONTEXT) become a
// sentence that says what happened and what to do, and go to the log; any
// other description stays as it is.
QString ExplainedFailure(const QString& description);
// The description a failure carries ("Unknown error." for one that carries none).
QString FailureDescription(const std::exception* e);

// Reports a failure: the warning on standard error and the common error
// message.
void ReportFailure(const QString& description);

// Logs a failure that the program deliberately goes on after (a poll that
// tries again, an optional step, a look-up that answers "no" when it cannot
// tell): the warning is the only trace it leaves. Without an exception it
// describes the one being handled (call it inside a catch block).
void LogDroppedFailure(const char* where, const std::exception* e = nullptr);

// The log-in the user works under, as the current-user component knows it:
// `over` answers whether its time is over; `again` asks the same user's
// password again over the work and answers whether he is logged in anew.
// Until they are set, an ended log-in is reported as any other failure.
using LogInHook = bool (*)();
void setLogInHooks(LogInHook over, LogInHook again);
// A command (a menu's action, or a button) that stays open to the user
// after the log-in ended (Exit): it does not ask for the password first.
void keepAfterLogInEnded(QObject* command);
// When `e` is a refusal because the log-in has ended: asks the password
// again (once the program's connection holds no transaction), instead of
// the common error message, and answers true. The action is not done; the
// user presses it again.
bool TakeUpEndedLogIn(const std::exception& e);

// Runs a handler. True when it ran through; false when it failed, after
// the common error message has been shown.
template <class F>
bool Guarded(F&& handler)
{
    QString description;
    try {
        std::forward<F>(handler)();
        return true;
    } catch (const std::exception& e) {
        if (TakeUpEndedLogIn(e))
            return false;
        description = FailureDescription(&e);
    } catch (...) {
        description = FailureDescription(nullptr);
    }
    ReportFailure(description);
    return false;
}

// The last resort: an application object that catches a failure escaping
// an event handler (a slot, a timer, an event filter) and reports it as
// Guarded() does, instead of ending the program.
class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) { }
    bool notify(QObject* receiver, QEvent* event) override;
};

class Form;

// The window side of the guard against posting a save twice (see
// Connection::CommitTrans): which save a write comes from. That is the page
// (of a tab widget) or the command (a menu's or a tool button's) that last
// had a key or mouse press, in the loaded, visible window it belongs to,
// passing over a window closed since (a sign-in or a question shown in
// between); a press elsewhere in a window is the window's own. When none can
// be named (a handler called directly), every loaded window. Form tells it
// each load afresh, after which the window's writes go through again, and
// its end. While a commit whose answer was lost waits for the server, the
// windows paint and their timers run, and the user's presses are dropped.
void notePosterLoaded(Form* form);
void notePosterGone(Form* form);

// True, after telling the user why, when the page or command the user works
// in made a save whose outcome is not known (and, for a window, has not
// been opened again since):
// for a handler whose questions come before its first write, so that none
// is asked about a save that will be refused.
bool RefusePostInDoubt();
// The same without a word: for a handler whose save failed, which stops
// then instead of going on with steps that could only fail or mislead.
bool PostInDoubt();
