#pragma once
// What a timer or a poll does when it cannot reach the database server:
// no box for a workstation nobody may be at, but one notice in the main
// window, saying so in the words a user's own action would read, until the
// server answers again. The timers keep their own schedule meanwhile.
#include <QObject>
#include <QString>

#include <functional>

namespace servernotice {

// The connection a tick asked on. The polls ask on one of their own, the
// other timers on the workstation's session (db()); either may fail while
// the other is answered (a server with no free connection for the session
// that it lost answers the polls' one), so each takes back only what it
// said, and the notice stays while either cannot reach the server.
enum class Channel { Polls,
                     Session };

// A tick failed. True when the failure is the server out of reach (the
// notice shows it, and nothing else is said); false for any other failure,
// which the caller reports as it always does.
bool outage(Channel channel, const QString& description);
// The server answered a tick on the channel.
void answered(Channel channel);
// The window that shows the notice: called with its text each time it
// changes (empty: hide it), and at once with the present one. The window
// given owns the link; it ends with the window.
void showIn(QObject* window, std::function<void(const QString&)> show);

} // namespace servernotice

// Runs a timer's handler on the session as Guarded() does, except that a
// failure to reach the server goes to the notice instead of a box.
bool GuardedTick(const std::function<void()>& handler);
