/*
 * Answers the program's message boxes, input boxes, file dialogs and modal windows from a script,
 * so that a test runs without a user. While the object lives it is the installed UI seam; a call
 * is compared with the first expectation in the queue, which is used up when it matches. Message
 * boxes that do not match may still be covered by a standing allowance. Anything else is reported
 * as a failure and gets an answer that backs out, so the program can go on. Calls are recorded in
 * order with their answers, and expectations left at the end fail the test.
 */
#include "support/messagescript.h"

#include <QDialog>
#include <QPointer>
#include <QTest>

#include <climits>
#include <exception>

namespace {

QString quoted(const QString& s)
{
    QString t = s;
    // The pair is replaced before the single line feed; the other way round, the carriage return
    // would stay raw in the failure text.
    t.replace(QLatin1String("\r\n"), QLatin1String("\\r\\n"));
    t.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    t.replace(QLatin1Char('\t'), QLatin1String("\\t"));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

QString kindName(MessageScript::Kind kind)
{
    switch (kind) {
    case MessageScript::Kind::Message:
        return QStringLiteral("MsgBox");
    case MessageScript::Kind::Input:
        return QStringLiteral("InputBox");
    case MessageScript::Kind::SaveFile:
        return QStringLiteral("save dialog");
    case MessageScript::Kind::OpenFile:
        return QStringLiteral("open dialog");
    case MessageScript::Kind::Modal:
        return QStringLiteral("modal window");
    }
    return QString();
}

// What an unexpected message box answers: the button that backs out.
int harmlessAnswer(int buttons)
{
    // The mask leaves only the button set, so flags added to it do not hide which buttons the box
    // has.
    switch (buttons & vbButtonsMask) {
    case vbOKCancel:
    case vbYesNoCancel:
    case vbRetryCancel:
        return vbCancel;
    case vbYesNo:
        return vbNo;
    case vbAbortRetryIgnore:
        return vbAbort;
    default:
        return vbOK;
    }
}

QString location(const std::source_location& where)
{
    return QStringLiteral("%1:%2").arg(QString::fromUtf8(where.file_name())).arg(where.line());
}

// Distinguishes "the driver left the result alone" from any result a
// dialog can have.
constexpr int untouchedResult = INT_MIN + 17;

} // namespace

// --- Expectation ---------------------------------------------------------

MessageScript::Expectation& MessageScript::Expectation::withTitle(const QString& t)
{
    title = t;
    return *this;
}

MessageScript::Expectation& MessageScript::Expectation::withButtons(int b)
{
    buttons = b;
    return *this;
}

MessageScript::Expectation& MessageScript::Expectation::withText(const QString& t)
{
    text = t;
    return *this;
}

// Adds to an exact text set earlier instead of replacing it; with both set, both must hold.
MessageScript::Expectation& MessageScript::Expectation::withTextContaining(const QString& f)
{
    fragment = f;
    return *this;
}

// A condition that was not set accepts anything, and those set must all hold. What text means
// depends on the kind: the prompt of a message or input box, the default name of a save dialog,
// the object name of a modal window. An open dialog has none, so its title is what tells it apart.
bool MessageScript::Expectation::matches(const Call& call) const
{
    if (call.kind != kind)
        return false;
    if (text && call.text != *text)
        return false;
    if (fragment && !call.text.contains(*fragment))
        return false;
    if (title && call.title != *title)
        return false;
    if (buttons && call.buttons != *buttons)
        return false;
    return true;
}

QString MessageScript::Expectation::describe() const
{
    QString s = kindName(kind);
    if (text)
        s += QLatin1Char(' ') + quoted(*text);
    if (fragment)
        s += QStringLiteral(" containing ") + quoted(*fragment);
    if (title)
        s += QStringLiteral(" titled ") + quoted(*title);
    if (buttons)
        s += QStringLiteral(" with buttons %1").arg(*buttons);
    return s;
}

// --- MessageScript ----------------------------------------------------------

MessageScript::MessageScript(std::source_location where)
    : m_where(where)
{
    // The seam in place before is kept, so scripts can be nested as long as they are destroyed in
    // reverse order.
    m_previous = setUiSeam(this);
}

MessageScript::~MessageScript()
{
    // Restored before the check, so the earlier seam is back whether or not expectations are left.
    setUiSeam(m_previous);
    // Leftovers are reported only when nothing else went wrong: after an exception or a failed
    // check the test stopped early, and the missing dialogs would only be a consequence.
    if (!done() && std::uncaught_exceptions() == 0 && !QTest::currentTestFailed()) {
        const std::source_location where = m_queue.first()->where;
        fail(QStringLiteral("Expected but never shown:\n%1").arg(QString::fromUtf8(pending())),
             where);
    }
}

// Held by shared pointer, so the returned reference stays valid while the queue grows. It lasts
// only until the expectation is used up or cleared, so conditions are chained on at once.
MessageScript::Expectation& MessageScript::enqueue(Kind kind, std::source_location where)
{
    auto e = std::make_shared<Expectation>();
    e->kind = kind;
    e->where = where;
    m_queue.append(e);
    return *e;
}

MessageScript::Expectation& MessageScript::expect(const QString& text, int answer,
                                                  std::source_location where)
{
    Expectation& e = enqueue(Kind::Message, where);
    e.text = text;
    e.answer = answer;
    return e;
}

MessageScript::Expectation& MessageScript::expect(const QString& text, const QString& title,
                                                  int buttons, int answer,
                                                  std::source_location where)
{
    return expect(text, answer, where).withTitle(title).withButtons(buttons);
}

MessageScript::Expectation& MessageScript::expectContaining(const QString& fragment, int answer,
                                                            std::source_location where)
{
    Expectation& e = enqueue(Kind::Message, where);
    e.fragment = fragment;
    e.answer = answer;
    return e;
}

MessageScript::Expectation& MessageScript::expectInput(const QString& answer,
                                                       std::source_location where)
{
    Expectation& e = enqueue(Kind::Input, where);
    e.textAnswer = answer;
    return e;
}

MessageScript::Expectation& MessageScript::expectSaveFile(const QString& path,
                                                          std::source_location where)
{
    Expectation& e = enqueue(Kind::SaveFile, where);
    e.textAnswer = path;
    return e;
}

MessageScript::Expectation& MessageScript::expectOpenFile(const QString& path,
                                                          std::source_location where)
{
    Expectation& e = enqueue(Kind::OpenFile, where);
    e.textAnswer = path;
    return e;
}

// The driver works the dialog in place of a user. Its return value is the dialog's result unless
// it closed the dialog itself.
MessageScript::Expectation& MessageScript::expectModal(std::function<int(QDialog*)> driver,
                                                       std::source_location where)
{
    Expectation& e = enqueue(Kind::Modal, where);
    e.driver = std::move(driver);
    return e;
}

MessageScript::Expectation& MessageScript::expectModal(const QString& objectName,
                                                       std::function<int(QDialog*)> driver,
                                                       std::source_location where)
{
    // The object name goes in as text because showModal() records a dialog's object name there.
    return expectModal(std::move(driver), where).withText(objectName);
}

// Allowances are not used up and need not occur. They are tried after the queue and in the order
// added, so an allowAny() placed first hides the answers of later ones.
void MessageScript::allow(const QString& text, int answer)
{
    m_allowances.append({text, std::nullopt, answer});
}

void MessageScript::allowContaining(const QString& fragment, int answer)
{
    m_allowances.append({std::nullopt, fragment, answer});
}

void MessageScript::allowAny(int answer)
{
    m_allowances.append({std::nullopt, std::nullopt, answer});
}

QStringList MessageScript::messages() const
{
    QStringList out;
    for (const Call& c : m_calls)
        if (c.kind == Kind::Message)
            out << c.text;
    return out;
}

// The bytes are kept in a member so that the pointer outlives the call; the next call to pending()
// replaces them.
const char* MessageScript::pending() const
{
    QStringList lines;
    for (const auto& e : m_queue)
        lines << location(e->where) + QStringLiteral(": ") + e->describe();
    m_pendingText = lines.join(QLatin1Char('\n')).toUtf8();
    return m_pendingText.constData();
}

// Reports at the caller's line, while the destructor reports at the first expectation left. The
// queue is not emptied.
void MessageScript::verifyDone(std::source_location where)
{
    if (!done())
        fail(QStringLiteral("Expected but never shown:\n%1").arg(QString::fromUtf8(pending())),
             where);
}

// Drops the expectations only; allowances, recorded calls and failures stay.
void MessageScript::clear()
{
    m_queue.clear();
}

void MessageScript::setFailureHandler(std::function<void(const QString&)> handler)
{
    m_handler = std::move(handler);
}

// Only the head is tried, which makes the order part of the script. With A then B queued, showing
// B first is unexpected and leaves both; A then matches, and B is still pending at the end.
std::shared_ptr<MessageScript::Expectation> MessageScript::take(const Call& call)
{
    if (m_queue.isEmpty() || !m_queue.first()->matches(call))
        return nullptr;
    return m_queue.takeFirst();
}

const MessageScript::Allowance* MessageScript::allowance(const Call& call) const
{
    // Other kinds have no allowances: an input box, file dialog or modal window must be expected.
    if (call.kind != Kind::Message)
        return nullptr;
    for (const Allowance& a : m_allowances) {
        if (a.text && call.text != *a.text)
            continue;
        if (a.fragment && !call.text.contains(*a.fragment))
            continue;
        return &a;
    }
    return nullptr;
}

void MessageScript::unexpected(Call& call)
{
    call.expected = false;
    QString message = QStringLiteral("Unexpected %1").arg(describe(call));
    // Points at the expectation that should have come next, or at the script's own construction
    // when the queue is empty.
    std::source_location where = m_where;
    if (!m_queue.isEmpty()) {
        message += QStringLiteral("; next expected: %1").arg(m_queue.first()->describe());
        where = m_queue.first()->where;
    } else {
        message += QStringLiteral("; nothing more was expected");
    }
    fail(message, where);
}

void MessageScript::fail(const QString& message, const std::source_location& where)
{
    m_failures << message;
    // A handler replaces the test failure, which lets a test check the script's own reports.
    // Outside a running test function there is nothing to fail, so a warning is printed.
    if (m_handler) {
        m_handler(message);
    } else if (QTest::currentTestFunction()) {
        QTest::qFail(message.toUtf8().constData(), where.file_name(), int(where.line()));
    } else {
        qWarning("MessageScript: %s", qPrintable(message));
    }
}

QString MessageScript::describe(const Call& call)
{
    QString s = kindName(call.kind) + QLatin1Char(' ') + quoted(call.text);
    if (!call.title.isEmpty())
        s += QStringLiteral(" titled ") + quoted(call.title);
    if (call.kind == Kind::Message)
        s += QStringLiteral(" with buttons %1").arg(call.buttons);
    return s;
}

// --- the seam ---------------------------------------------------------------

int MessageScript::msgBox(const QString& prompt, int buttons, const QString& title)
{
    Call call{Kind::Message, prompt, title, buttons, QString(), QString(), true};
    int answer;
    // The queue goes before the allowances, so an expected box is used up even when an allowance
    // would cover it too.
    if (auto e = take(call))
        answer = e->answer;
    else if (const Allowance* a = allowance(call))
        answer = a->answer;
    else {
        unexpected(call);
        answer = harmlessAnswer(buttons);
    }
    call.answer = QString::number(answer);
    m_calls.append(call);
    return answer;
}

// The default text is recorded but not returned: an unexpected box answers with a null string, not
// with what a user would get by pressing OK.
QString MessageScript::inputBox(const QString& prompt, const QString& title,
                                const QString& defaultText)
{
    Call call{Kind::Input, prompt, title, 0, defaultText, QString(), true};
    if (auto e = take(call))
        call.answer = e->textAnswer;
    else
        unexpected(call);
    m_calls.append(call);
    return call.answer;
}

QString MessageScript::saveFileName(const QString& title, const QString& filter,
                                    const QString& defaultName)
{
    // The proposed name is the text that expectations compare, and the filter is recorded where an
    // input box has its default text.
    Call call{Kind::SaveFile, defaultName, title, 0, filter, QString(), true};
    if (auto e = take(call))
        call.answer = e->textAnswer;
    else
        unexpected(call);
    m_calls.append(call);
    return call.answer;
}

QString MessageScript::openFileName(const QString& title, const QString& filter)
{
    // An unexpected dialog gets a null string, which is also what Qt's file dialogs return on
    // cancel.
    Call call{Kind::OpenFile, QString(), title, 0, filter, QString(), true};
    if (auto e = take(call))
        call.answer = e->textAnswer;
    else
        unexpected(call);
    m_calls.append(call);
    return call.answer;
}

int MessageScript::showModal(QDialog* dlg)
{
    Call call{Kind::Modal, dlg->objectName(), dlg->windowTitle(), 0, QString(), QString(), true};
    // The shared pointer keeps the expectation, and with it the running driver, alive after it has
    // left the queue.
    auto e = take(call);
    if (!e) {
        // An unexpected window is rejected without being shown, since no driver would close it.
        unexpected(call);
        call.answer = QString::number(QDialog::Rejected);
        m_calls.append(call);
        return QDialog::Rejected;
    }
    // Recorded before the driver runs, so calls made from inside the
    // dialog come after it in calls().
    const qsizetype index = m_calls.size();
    m_calls.append(call);

    // The driver may delete the dialog, so it is touched afterwards only if it still exists.
    QPointer<QDialog> guard(dlg);
    dlg->setResult(untouchedResult);
    // Shown with show() and not exec(), so no event loop waits here and the driver runs directly
    // on the open dialog.
    dlg->show();
    int result = e->driver ? e->driver(dlg) : int(QDialog::Rejected);
    if (guard) {
        // A result set on the dialog wins over the driver's return value: a driver that clicks OK
        // and returns 0 yields Accepted (1). If the dialog was left alone, the returned value is
        // stored in it, so code reading result() later sees the same number.
        if (guard->result() != untouchedResult)
            result = guard->result();
        else
            guard->setResult(result);
        guard->hide();
    }
    // Reached by index because dialogs opened by the driver append to the list and may move its
    // elements.
    m_calls[index].answer = QString::number(result);
    return result;
}
