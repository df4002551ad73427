#pragma once
// MessageScript: answers the program's message boxes, input boxes, file
// dialogs and modal windows in a test, in the order the test expects them.
//
//     MessageScript script;                        // installs itself
//     script.expect("Save the charges?", vbYes);
//     script.expectContaining("saved", vbOK).withTitle("Post Charges");
//     clickSave();
//     script.verifyDone();                         // every expectation met
//
// Each call is recorded in calls() and compared with the next queued
// expectation. A call that does not match it, or comes when none is queued
// (and no allow... rule covers it), fails the running test naming the
// unexpected text and gets a harmless answer: vbCancel, vbNo for Yes/No,
// vbAbort for Abort/Retry/Ignore, vbOK for OK only, "" for input and file
// dialogs, QDialog::Rejected for a modal window (which is then not shown).
// The queue is left as it was, so the expected call may still come.
//
// The destructor restores the seam that was installed before and fails the
// test when expectations are still queued (unless the test already failed).

#include "platform/ui/msgbox.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <source_location>

class QDialog;

class MessageScript : public UiSeam {
public:
    enum class Kind { Message,
                      Input,
                      SaveFile,
                      OpenFile,
                      Modal };

    // One recorded call.
    //   Message:  text = prompt, title, buttons = buttons + icon + default bits
    //   Input:    text = prompt, title, detail = default text
    //   SaveFile: text = default name, title, detail = filter
    //   OpenFile: text = "",           title, detail = filter
    //   Modal:    text = the dialog's objectName, title = its window title
    // answer is what the call got back, as text ("6", "C:/x.xls", ...).
    struct Call {
        Kind kind = Kind::Message;
        QString text;
        QString title;
        int buttons = 0;
        QString detail;
        QString answer;
        bool expected = true; // false when it was reported as unexpected
    };

    // A queued expectation; the setters narrow what it matches.
    class Expectation {
    public:
        Expectation& withTitle(const QString& title); // exact title
        Expectation& withButtons(int buttons); // exact buttons + icon + default bits
        Expectation& withText(const QString& text); // exact text (prompt, default name, objectName)
        Expectation& withTextContaining(const QString& fragment);

    private:
        friend class MessageScript;
        Kind kind = Kind::Message;
        std::optional<QString> text;
        std::optional<QString> fragment;
        std::optional<QString> title;
        std::optional<int> buttons;
        int answer = vbOK;
        QString textAnswer;
        std::function<int(QDialog*)> driver;
        std::source_location where;
        bool matches(const Call& call) const;
        QString describe() const;
    };

    explicit MessageScript(std::source_location where = std::source_location::current());
    ~MessageScript() override;
    MessageScript(const MessageScript&) = delete;
    MessageScript& operator=(const MessageScript&) = delete;

    // --- message boxes ---------------------------------------------------
    // The next call is a message box with exactly this prompt; it answers
    // `answer` (vbOK, vbYes, ...).
    Expectation& expect(const QString& text, int answer = vbOK,
                        std::source_location where = std::source_location::current());
    // ... and exactly this title and these buttons (icon and default bits included).
    Expectation& expect(const QString& text, const QString& title, int buttons, int answer,
                        std::source_location where = std::source_location::current());
    // ... whose prompt contains `fragment`.
    Expectation& expectContaining(const QString& fragment, int answer = vbOK,
                                  std::source_location where = std::source_location::current());

    // --- input boxes and file dialogs -------------------------------------
    // The next call is an input box (any prompt unless narrowed); it answers `answer`.
    Expectation& expectInput(const QString& answer,
                             std::source_location where = std::source_location::current());
    // The next call is a save dialog; it answers `path` ("" = the user cancelled).
    Expectation& expectSaveFile(const QString& path,
                                std::source_location where = std::source_location::current());
    Expectation& expectOpenFile(const QString& path,
                                std::source_location where = std::source_location::current());

    // --- modal windows ------------------------------------------------------
    // The next call is a modal window. It is shown without blocking, then
    // `driver` fills and clicks its controls (findChild by objectName). The
    // caller gets the dialog's result when the driver (or a handler it
    // triggered) called accept(), reject() or done(); otherwise the driver's
    // return value. The dialog is hidden afterwards.
    Expectation& expectModal(std::function<int(QDialog*)> driver,
                             std::source_location where = std::source_location::current());
    // ... only the dialog with this objectName.
    Expectation& expectModal(const QString& objectName, std::function<int(QDialog*)> driver,
                             std::source_location where = std::source_location::current());

    // --- calls the test does not care about -----------------------------------
    // Any number of message boxes with exactly this prompt / containing this
    // fragment / any prompt at all answer `answer` when the next expectation
    // does not match them.
    void allow(const QString& text, int answer = vbOK);
    void allowContaining(const QString& fragment, int answer = vbOK);
    void allowAny(int answer = vbOK);

    // --- checking ---------------------------------------------------------
    const QList<Call>& calls() const { return m_calls; }
    // Prompts of the message boxes shown, in order.
    QStringList messages() const;
    bool done() const { return m_queue.empty(); }
    // The expectations still queued, one per line ("" when done): for
    // QVERIFY2(script.done(), script.pending()).
    const char* pending() const;
    // Fails the test, listing what is still queued, unless done().
    void verifyDone(std::source_location where = std::source_location::current());
    // Forgets what is still queued.
    void clear();

    // Every failure reported so far (also while a custom handler is set).
    const QStringList& failures() const { return m_failures; }
    // Replaces how failures are reported (default: QTest::qFail). Used to
    // test the script itself; nullptr restores the default.
    void setFailureHandler(std::function<void(const QString&)> handler);

    // UiSeam
    int msgBox(const QString& prompt, int buttons, const QString& title) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) override;
    QString saveFileName(const QString& title, const QString& filter, const QString& defaultName) override;
    QString openFileName(const QString& title, const QString& filter) override;
    int showModal(QDialog* dlg) override;

private:
    struct Allowance {
        std::optional<QString> text;
        std::optional<QString> fragment;
        int answer = vbOK;
    };

    Expectation& enqueue(Kind kind, std::source_location where);
    // The front of the queue when it matches the call (taken off), else nullptr.
    std::shared_ptr<Expectation> take(const Call& call);
    const Allowance* allowance(const Call& call) const;
    void unexpected(Call& call);
    void fail(const QString& message, const std::source_location& where);
    static QString describe(const Call& call);

    UiSeam* m_previous = nullptr;
    std::source_location m_where;
    QList<std::shared_ptr<Expectation>> m_queue;
    QList<Allowance> m_allowances;
    QList<Call> m_calls;
    QStringList m_failures;
    std::function<void(const QString&)> m_handler;
    mutable QByteArray m_pendingText;
};
