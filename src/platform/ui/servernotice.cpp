#include "platform/ui/servernotice.h"

#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/dbmessage.h"
#include "platform/db/session.h"
#include "platform/ui/guard.h"

#include <QPointer>
#include <QTimer>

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
    // While the session cannot reach the server, it asks again every few
    // seconds, so that the notice goes soon after the server answers even
    // when the user does nothing meanwhile.
    QPointer<QTimer> retry;
};

constexpr int kRetryMs = 2000;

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
    if (n.retry) {
        if (n.said[int(Channel::Session)].isEmpty())
            n.retry->stop();
        else if (!n.retry->isActive())
            n.retry->start();
    }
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
    if (n.retry)
        n.retry->deleteLater();
    n = Notice();
    n.window = window;
    n.show = std::move(show);
    auto* retry = new QTimer(window);
    retry->setObjectName(QStringLiteral("tmrServerNoticeRetry"));
    retry->setInterval(kRetryMs);
    QObject::connect(retry, &QTimer::timeout, retry, [] {
        // Not in the middle of the user's own work on the connection; and
        // not while the polls cannot reach the server either, where making
        // the connection again could hold the window for its whole connect
        // timeout: the polls' answer takes the notice back then.
        const Notice& n = notice();
        if (n.said[int(Channel::Session)].isEmpty() || !n.said[int(Channel::Polls)].isEmpty() || db().transactionDepth() > 0)
            return;
        try {
            ShortTimeout quick(db(), kRetryMs / 1000);
            db().open(QStringLiteral("SELECT 1"));
            answered(Channel::Session);
        } catch (const std::exception& e) {
            // Already said in the notice; anything else the next action meets.
            if (!outage(Channel::Session, FailureDescription(&e)))
                LogDroppedFailure("asking the server again", &e);
        }
    });
    n.retry = retry;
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
    } catch (const LogInEnded& e) {
        // No password is asked for on a timer's behalf: the user's next
        // action meets the ended log-in and asks it.
        LogDroppedFailure("a timer", &e);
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
