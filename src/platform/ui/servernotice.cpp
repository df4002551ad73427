#include "platform/ui/servernotice.h"

#include "platform/db/connection.h"
#include "platform/db/dbmessage.h"
#include "platform/ui/guard.h"

#include <QPointer>

namespace {

using servernotice::Channel;

struct Notice {
    QString said[2]; // by channel; empty while it is answered
    // The session's failure was a server refusing it for having no free
    // connection: one that answers the polls does not answer the session.
    bool sessionRefused = false;
    QString shown;
    QPointer<QObject> window;
    std::function<void(const QString&)> show;
};

Notice& notice()
{
    static Notice n;
    return n;
}

void say(Channel channel, const QString& text)
{
    Notice& n = notice();
    n.said[int(channel)] = text;
    // A server that answers the polls again answers the session's next
    // statement too, which the session's own timer may not ask for a
    // minute; unless it is the server that refuses the session.
    if (channel == Channel::Polls && text.isEmpty() && !n.sessionRefused)
        n.said[int(Channel::Session)].clear();
    // The session's words first: they are what the user's next action meets.
    const QString& session = n.said[int(Channel::Session)];
    const QString shown = session.isEmpty() ? n.said[int(Channel::Polls)] : session;
    if (n.shown == shown)
        return;
    n.shown = shown;
    if (n.window && n.show)
        n.show(shown);
}

} // namespace

namespace servernotice {

bool outage(Channel channel, const QString& description)
{
    if (!dbmessage::isOutage(description))
        return false;
    if (channel == Channel::Session)
        notice().sessionRefused = dbmessage::isServerFull(description);
    // The same words as a user's action that met the same cause, and what
    // the program does about it.
    say(channel, ExplainedFailure(description).section(QStringLiteral("\r\n"), 0, 0) + QStringLiteral(" Trying again; this notice goes when the server answers."));
    return true;
}

void answered(Channel channel)
{
    if (channel == Channel::Session)
        notice().sessionRefused = false;
    say(channel, QString());
}

void showIn(QObject* window, std::function<void(const QString&)> show)
{
    // A new window starts without a notice: the next tick that fails says
    // it again.
    Notice& n = notice();
    n = Notice();
    n.window = window;
    n.show = std::move(show);
}

} // namespace servernotice

bool GuardedTick(const std::function<void()>& handler)
{
    try {
        handler();
        // Not every tick asks the server; but a session that could not be
        // made again stays closed until a statement makes it, so an open one
        // after a tick that went through is one the server answers again.
        if (db().isOpen())
            servernotice::answered(Channel::Session);
        return true;
    } catch (const std::exception& e) {
        const QString description = FailureDescription(&e);
        if (servernotice::outage(Channel::Session, description))
            LogDroppedFailure("a timer", &e);
        else
            ReportFailure(description);
    } catch (...) {
        ReportFailure(FailureDescription(nullptr));
    }
    return false;
}
