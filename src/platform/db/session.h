#pragma once
// What a connection's session needs beyond its statements: a short timeout
// for the polls, reopening after the server came back, and whether the
// database can be written at all.
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>

class Connection;
struct sqlite3;

// Runs the statements of its lifetime with a short timeout (a poll's), so
// that a stalled server or another workstation's lock never freezes the
// window; statements the user started keep the command timeout.
//     ShortTimeout quick(db(), 5);
//     db().open(...);            // gives up after 5 s
class ShortTimeout {
public:
    ShortTimeout(Connection& c, int seconds);
    ~ShortTimeout();
    ShortTimeout(const ShortTimeout&) = delete;
    ShortTimeout& operator=(const ShortTimeout&) = delete;

private:
    Connection& m_c;
    int m_previous;
};

// Bounds everything the connection waits for during its lifetime by one
// moment, `ms` from its start, whatever the statement limit: a flight or a
// call whose answer has not come by then is cut off as one that outlasts
// its limit, and a connection lost meanwhile is made again only while time
// is left, waiting for the server no longer than that. For what
// must be over by then whatever the server does: the log-out as the program
// ends.
class WaitDeadline {
public:
    WaitDeadline(Connection& c, int ms);
    ~WaitDeadline();
    WaitDeadline(const WaitDeadline&) = delete;
    WaitDeadline& operator=(const WaitDeadline&) = delete;

private:
    Connection& m_c;
};

// After the server went away and came back: opens the connection again
// (outside a transaction) and makes the calls kept for it again. A
// statement that fails because the connection was lost tries this once by
// itself. What the reconnect itself runs never reconnects: a kept call that
// loses its link as well fails it, and the next statement tries again.
// True when the connection is open.
bool reconnect(Connection& c);

// PostgreSQL: a call of a server function of one text argument, as
// Connection::sealedScalar makes it, that tells the server's session what
// it must know (the log-in's session: "password.resume_session(text)"),
// made again whenever reconnect() opens the connection anew. An empty
// value forgets it; connect() forgets them all.
void keepSessionCall(Connection& c, const QString& function, const QString& value);

// PostgreSQL: a statement of the server's that every transaction which may
// write runs first, in the flight that carries its first write (no round
// trip of its own): the check that the log-in the writes are made under is
// still live ("select password.require_live_session()"). When it fails the
// transaction does nothing more and its owner rolls it back; the failure
// comes as LogInEnded when the server says so. Empty: none (a connection in
// no log-in, as the owner's tools). connect() forgets it; reconnect()
// keeps it.
void requireBeforeWrites(Connection& c, const QString& statement);

// The database can be read but not written (a read-only file or folder, a
// server in read-only mode).
bool isReadOnly(Connection& c);

// PostgreSQL: the value of one of the client library's options on the open
// connection (tcp_user_timeout, keepalives, ...); empty when unset or on SQLite.
QString connectionOption(Connection& c, const QString& keyword);

// Told when a statement of the program's own connection starts on the
// window's thread and when it is back (for a nest of them, the outermost
// only), so that the window can show the user it is waiting for the server.
using ServerWaitHook = void (*)();
void setServerWaitHooks(ServerWaitHook begin, ServerWaitHook end);

// Stops, from another thread, what a connection runs on its own thread (the
// polls' worker): the statement running now is cancelled at the server (or
// interrupted in the file's engine), and the connection runs nothing more,
// nor reconnects, until it is connected again. Never waits for the server.
//     auto stop = std::make_shared<StatementCancel>(c); // on c's thread, while open
//     stop->cancel();                                   // any thread
//     stop->disarm();                                   // on c's thread, before c closes
class StatementCancel {
public:
    explicit StatementCancel(Connection& c);
    ~StatementCancel();
    StatementCancel(const StatementCancel&) = delete;
    StatementCancel& operator=(const StatementCancel&) = delete;

    void cancel();
    // Ends the connection's link to the server without asking it, so that a
    // statement waiting for a server that does not answer fails at once.
    void cutOff();
    // The connection is about to close or connect elsewhere: cancel() and
    // cutOff() do nothing from now on.
    void disarm();

private:
    struct Server;
    std::mutex m_lock;
    std::shared_ptr<std::atomic<bool>> m_stopped;
    std::shared_ptr<Server> m_server; // PostgreSQL
    sqlite3* m_sqlite = nullptr;
    int m_socket = -1; // a duplicate of the server connection's socket
};
