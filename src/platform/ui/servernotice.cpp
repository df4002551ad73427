#include "platform/ui/servernotice.h"

#include "platform/db/dbmessage.h"
#include "platform/ui/guard.h"

#include <QPointer>

namespace {

struct Notice {
    QString text;
    QPointer<QObject> window;
    std::function<void(const QString&)> show;
};

Notice& notice()
{
    static Notice n;
    return n;
}

void setText(const QString& text)
{
    Notice& n = notice();
    if (n.text == text)
        return;
    n.text = text;
    if (n.window && n.show)
        n.show(text);
}

} // namespace

namespace servernotice {

bool outage(const QString& description)
{
    if (!dbmessage::isOutage(description))
        return false;
    // The same words as a user's action that met the same cause, and what
    // the program does about it.
    setText(ExplainedFailure(description).section(QStringLiteral("\r\n"), 0, 0)
            + QStringLiteral(" Trying again; this notice goes when the server answers."));
    return true;
}

void answered() { setText(QString()); }

void showIn(QObject* window, std::function<void(const QString&)> show)
{
    Notice& n = notice();
    n.window = window;
    n.show = std::move(show);
    if (n.window && n.show)
        n.show(n.text);
}

} // namespace servernotice

bool GuardedTick(const std::function<void()>& handler)
{
    try {
        handler();
        return true;
    } catch (const std::exception& e) {
        const QString description = FailureDescription(&e);
        if (servernotice::outage(description))
            LogDroppedFailure("a timer", &e);
        else
            ReportFailure(description);
    } catch (...) {
        ReportFailure(FailureDescription(nullptr));
    }
    return false;
}
