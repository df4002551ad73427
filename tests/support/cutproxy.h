#pragma once
// A small TCP proxy between db() and the PostgreSQL test server, running on
// a thread of its own (the client library blocks the test's thread while it
// waits for an answer). It reads what the program sends message by message,
// forwards every connection both ways and, when told, cuts the next one that
// sends COMMIT (or a given write), or cuts a flight of statements after its
// k-th: the network fault or server restart that loses a commit's (or a
// statement's) answer, or the rest of a save's statements.
//
//     CutProxy proxy;                              // PostgreSQL only
//     ThroughProxy via(proxy);                     // db() now goes through it
//     proxy.cutAtNextCommit(CutProxy::Cut::AfterCommitReached);
//     ... press Save ...
//     QVERIFY(proxy.cutDone());
#include <QString>

#include <QByteArray>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

class CutProxy {
public:
    enum class Cut {
        // COMMIT reaches the server, which carries it out; its answer never
        // reaches the program, and both sides of the connection are cut.
        AfterCommitReached,
        // The connection is cut with COMMIT still on its way: the server
        // never sees it and ends the transaction unkept.
        BeforeCommitReached,
        // Not a COMMIT: the statement that writes into the table named by
        // cutAtNextCommit's `writing` reaches the server, which carries it
        // out; its answer never reaches the program, and both sides of the
        // connection are cut.
        AfterStatementReached,
    };

    // Forwards to the server of testdb::spec().
    CutProxy();
    ~CutProxy();
    CutProxy(const CutProxy&) = delete;
    CutProxy& operator=(const CutProxy&) = delete;

    // The test database's address, reached through the proxy.
    QString spec() const;
    // serverGone: from the cut on, new connections are refused as well, as
    // while a server restarts, until refuseNewConnections(false).
    // writing: the COMMIT cut is the first one after an insert into this
    // table ("billing.tbcashassessment"), or an update of it or a delete
    // from it, or a call of the server function of that name
    // ("password.change_password"), on the same connection, so that the
    // commits of a sign-in on the way are not taken for the save's.
    void cutAtNextCommit(Cut how, bool serverGone = false, const QByteArray& writing = QByteArray());
    // Cuts the connection inside the first flight (the statements the
    // program sends together, in one round trip) that writes into the table
    // `writing` names, as cutAtNextCommit's does: the flight's first `after`
    // statements reach the server, each with the sync point that follows
    // it, and nothing more of the flight does. A negative `after` counts
    // from the flight's end: -1 passes all but its last statement. Until
    // then each flight is held back until it is known to be that one, or
    // until the program has sent nothing more for a moment (then it is
    // whole and goes on).
    void cutInFlight(int after, const QByteArray& writing);
    // The flight cut: its statements the program had sent by the cut (all
    // of them for a cut counted from its end), and how many of them
    // reached the server.
    int flightStatements() const { return m_flightStatements.load(); }
    int statementsPassed() const { return m_statementsPassed.load(); }
    // Whether the cut asked for has happened, and when (the milliseconds
    // of QDeadlineTimer::current()).
    bool cutDone() const { return m_done.load(); }
    qint64 cutAtMs() const { return m_cutAtMs.load(); }
    // While set, a new connection is closed as soon as it comes: the server
    // cannot be reached again.
    void refuseNewConnections(bool refuse) { m_refuse.store(refuse); }
    // While set, a cut closes the program's side only: the server's side
    // stays open, and with it the server's session, its transaction idle and
    // its row locks held, as when the network fails between the two, until
    // dropHeldServerSides() closes them.
    void holdServerSides(bool hold) { m_hold.store(hold); }
    void dropHeldServerSides();

private:
    void run();

    int m_targetPort = 0;
    int m_listener = -1;
    int m_port = 0;
    int m_wake[2] = {-1, -1};
    std::atomic<int> m_cut{-1}; // a Cut, or -1: none asked for
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_refuse{false};
    std::atomic<bool> m_goneAfterCut{false};
    std::atomic<bool> m_hold{false};
    std::atomic<bool> m_dropHeld{false};
    std::atomic<bool> m_flightCut{false}; // cutInFlight asked for, not done yet
    std::atomic<int> m_after{0};
    std::atomic<int> m_flightStatements{0};
    std::atomic<int> m_statementsPassed{0};
    std::atomic<qint64> m_cutAtMs{0};
    std::mutex m_lock;
    QByteArray m_writing; // lower case; empty: any COMMIT
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// The server's limit for a transaction of the test's role left idle,
// lowered for a scope (the connections opened in it start with it) and put
// back after it: a cut that the server ends is then waited for seconds, not
// the program's ten.
class IdleLimit {
public:
    explicit IdleLimit(int seconds);
    ~IdleLimit();
    IdleLimit(const IdleLimit&) = delete;
    IdleLimit& operator=(const IdleLimit&) = delete;
};

// Waits, as the owner, for the server's session `pid` (pg_backend_pid()) to
// end, at most until `withinMs` after the cut made at `cutAtMs` (the
// milliseconds of QDeadlineTimer::current()). Answers how long after the cut
// it ended, or -1 when it was still there, its state and wait in `still`.
qint64 sessionEnded(qlonglong pid, qint64 cutAtMs, qint64 withinMs, QString* still = nullptr);

// db() reconnected through the proxy for its lifetime, then back to the
// test database directly. The user signs in again after it, as the session
// a log-in opens belongs to the connection. Meanwhile a commit whose answer
// was lost waits half a second for the server to tell what became of it,
// where a user's waits five.
class ThroughProxy {
public:
    explicit ThroughProxy(const CutProxy& proxy);
    ~ThroughProxy();
    ThroughProxy(const ThroughProxy&) = delete;
    ThroughProxy& operator=(const ThroughProxy&) = delete;
};
