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

// The common error message for a failure with this description.
void ShowCommonError(const QString& description);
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

// A window's memory of a save whose outcome could not be known (a commit in
// doubt): until the window is loaded afresh and shows what the database
// holds, it posts nothing more, so that a save is never written twice.
//     catch (const std::exception& e) { m_inDoubt.note(e); ... }  // the save's failure
//     if (m_inDoubt.refuses()) return;                             // before the next post
//     m_inDoubt.reset();                                           // at load
class InDoubtLatch {
public:
    void reset() { m_set = false; }
    // Set when the failure is a commit in doubt.
    void note(const std::exception& e);
    // True, after telling the user why, while the latch is set.
    bool refuses() const;
    bool isSet() const { return m_set; }

private:
    bool m_set = false;
};
