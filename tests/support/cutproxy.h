#pragma once
// A small TCP proxy between db() and the PostgreSQL test server, running on
// a thread of its own (the client library blocks the test's thread while it
// waits for an answer). It reads what the program sends message by message
// and what the server answers, forwards every connection both ways and,
// when told, cuts a connection as a network does: inside a flight of
// statements (the statements the program sends together, in one round
// trip) at a byte of it, or at the end of one of its statements; as a
// COMMIT leaves, or right after its answer. The program's side is cut at
// once, so that it hears of it; the server's side is closed, or held open
// (nothing more sent, the server's session kept) as a connection pooler, a
// tunnel or a workstation that vanished leaves it. It tells what it did
// (report()), so that each test can check its cut was made as asked.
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
        // The flight whose last statement is COMMIT reaches the server whole,
        // which carries it out; the answer to the COMMIT itself (the last of
        // the flight's, whatever answers of the statements before it come
        // first) never reaches the program, and both sides of the connection
        // are cut.
        AfterCommitReached,
        // The flight is cut right after the COMMIT's text (in one message of
        // the simple protocol its last byte is held back; in the extended
        // protocol the COMMIT's Parse passes and nothing after it).
        BeforeCommitReached,
        // Not a COMMIT: the flight with the statement that writes into the
        // table named by cutAtNextCommit's `writing` reaches the server,
        // which carries it out; the answer to that statement never reaches
        // the program, and both sides of the connection are cut.
        AfterStatementReached,
    };

    // Where inside a flight it is cut, counted in the flight's bytes as they
    // travel (every message of it, its type and length included).
    struct At {
        // The first `offset` bytes of the flight reach the server; a
        // negative offset counts from its end (-1: all but its last byte).
        static At byte(qint64 offset) { return {false, offset}; }
        // The flight reaches the server up to the end of its `k`-th
        // statement's text (from 1; a negative k counts from its end, -1
        // its last statement): in one message of the simple protocol, the
        // statements' separator and the rest held back; in the extended
        // protocol, the statement's Parse message and nothing after it
        // (its Bind, Execute and sync point held back).
        static At statementEnd(int k) { return {true, k}; }
        // The whole flight reaches the server, which runs it; its answers
        // never reach the program.
        static At whole() { return {false, 0, true}; }
        bool statement = false;
        qint64 n = 0;
        bool all = false;
    };
    // Which flight a cut inside a flight waits for.
    enum class Flight {
        Writing, // the first that writes into the table
        Reading, // the first that only reads, and reads the table
    };

    // What the proxy did at its cut, for the test to check it was made as
    // asked.
    struct Report {
        bool done = false;
        qint64 cutAtMs = 0; // QDeadlineTimer::current()'s milliseconds
        // The flight cut: its size and how much of it reached the server,
        // in bytes and in statements whose text reached it whole.
        qint64 flightBytes = 0;
        qint64 bytesPassed = 0;
        int statements = 0;
        int statementsPassed = 0;
        bool extended = false; // the flight was in the extended protocol's messages
        // The server's side was kept open, its session with it.
        bool serverHeld = false;
        // The server's session was inside a transaction block as the flight
        // began (its last ReadyForQuery), and when the proxy began passing
        // on the program's last whole request (a query, a sync point or a
        // function call): the server's limit for an idle transaction runs
        // from its answer to it, so never from before this moment, however
        // late a loaded machine lets the proxy or the server run.
        bool inTransaction = false;
        qint64 lastAskedMs = 0;
        // The cut on an answer: the tag of the one dropped (the server's
        // CommandComplete, "COMMIT"), and how many answers of the flight the
        // program had been sent before it.
        QByteArray answerTag;
        int answersBefore = 0;
        // An answer rewritten: the length of the function's value the
        // server sent (-1: NULL), and the one the program was sent.
        qint64 serverValueLength = 0;
        qint64 sentValueLength = 0;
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
    // ("password.change_password", in a statement or a function call of
    // the protocol), in the same transaction on the same
    // connection, so that the commits of a sign-in on the way are not taken
    // for the save's.
    void cutAtNextCommit(Cut how, bool serverGone = false, const QByteArray& writing = QByteArray());
    // Cuts the first flight that writes into (or only reads) `table`, as
    // `at` says. Until then each flight in the extended protocol is held
    // back until it is whole (the program has sent nothing more for a
    // moment); one message of the simple protocol is whole when it has come.
    void cutInFlight(At at, const QByteArray& table, Flight which = Flight::Writing);
    // Cuts the next call of a server function (the protocol's message of
    // its own that carries a password or a session's token) after the
    // call's first `at.n` bytes (a negative count from its end; `at` counts
    // bytes only). report() tells the call's size and what passed.
    void cutInFunctionCall(At at);
    // Each of the next `count` calls of a server function is cut after its
    // type and length (5 bytes), the server's side closed, as a middlebox
    // that ends such calls, or a link that fails each time, does; everything
    // else passes (0: none is cut from now on). How many it has cut so far.
    void cutFunctionCalls(int count) { m_callsToCut.store(count); }
    int functionCallsCut() const { return m_callsCut.load(); }
    // How many connections of the program it has passed to the server so far.
    int connectionsMade() const { return m_connections.load(); }
    // Rewrites the server's answer to the next call of a server function
    // (the protocol's message with the function's value) into `value`'s
    // bytes, or into a NULL when `null`; everything else passes. report()
    // tells the length the server had answered (answerTag "V").
    void rewriteNextCallAnswer(const QByteArray& value, bool null = false);
    // The server's answer to the next call of a server function reaches the
    // program up to its first `bytes` bytes; then nothing more of the
    // server's, while the program's side stays open (the server's side is
    // closed 20 seconds later, or when the program closes its own).
    // report() tells the length of the function's value the server sent.
    void withholdNextCallAnswer(qint64 bytes);
    // The next statement the program sends whose text holds `text` reaches
    // the server, which runs it; its answer, and anything of the server's
    // after it, never reaches the program, while the program's side stays
    // open (closed as above). report().done once it was passed on, cutAtMs
    // when.
    void withholdAnswerTo(const QByteArray& text);
    // Whether the cut asked for has happened, and when (the milliseconds
    // of QDeadlineTimer::current()).
    bool cutDone() const { return m_done.load(); }
    qint64 cutAtMs() const { return report().cutAtMs; }
    Report report() const;
    // While set, a new connection is closed as soon as it comes: the server
    // cannot be reached again.
    void refuseNewConnections(bool refuse) { m_refuse.store(refuse); }
    // While set, a cut closes the program's side only: the server's side
    // stays open, and with it the server's session, its transaction and
    // its locks, as when the network fails between the two, until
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
    std::atomic<bool> m_callCut{false}; // cutInFunctionCall asked for, not done yet
    std::atomic<bool> m_rewrite{false}; // rewriteNextCallAnswer asked for, not done yet
    std::atomic<qint64> m_withhold{-1}; // withholdNextCallAnswer's bytes, until done
    std::atomic<bool> m_withholdStatement{false}; // withholdAnswerTo asked for, not done yet
    QByteArray m_withheldText; // under m_lock
    std::atomic<int> m_callsToCut{0};
    std::atomic<int> m_callsCut{0};
    std::atomic<int> m_connections{0};
    QByteArray m_rewriteValue; // under m_lock, with the one below
    bool m_rewriteNull = false;
    mutable std::mutex m_lock;
    At m_at; // under m_lock, with the two below
    Flight m_flight = Flight::Writing;
    QByteArray m_writing; // lower case; empty: any COMMIT
    quint32 m_writingCall = 0; // the number of the function m_writing names, if it names one
    Report m_report;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// The server's limit for a transaction of the test's role left idle,
// lowered for a scope (the connections opened in it start with it) and put
// back after it: a cut that the server ends is then waited for seconds, not
// the program's ten.
class IdleLimit {
public:
    // The limit the cut tests set, and what the server (and the program
    // waiting on it) may take beyond it to end what a cut left.
    static constexpr int kSeconds = 3;
    static constexpr int kGraceMs = 5000;
    explicit IdleLimit(int seconds = kSeconds);
    ~IdleLimit();
    IdleLimit(const IdleLimit&) = delete;
    IdleLimit& operator=(const IdleLimit&) = delete;
};

// Waits, as the owner, for the server's session `pid` (pg_backend_pid()) to
// end, at most until `withinMs` after the cut made at `cutAtMs` (the
// milliseconds of QDeadlineTimer::current()). Answers how long after the cut
// it ended, or -1 when it was still there, its state and wait in `still`.
qint64 sessionEnded(qlonglong pid, qint64 cutAtMs, qint64 withinMs, QString* still = nullptr);

// The server's session `pid` after the cut `r` tells of. Its side closed,
// it ends at once. Held inside a transaction, it ends within IdleLimit's
// limit and grace of the cut, and not before the limit had run from the
// last the server said (ended earlier, the cut closed the server's side or
// something else ended it). Held outside a transaction (nothing of the
// flight has run), it is still there and holds no lock. Answers what is
// wrong, or "" and how long the session lived after the cut in `lived`
// (-1: still there).
QString endedAtTheLimit(qlonglong pid, const CutProxy::Report& r, qint64* lived);

// What reached the server of the flight the cut `r` tells of, read on the
// server's side while the cut's session `pid` is held, so that a cut the
// proxy reported but did not make fails the test. Cut inside one message
// of the simple protocol, nothing of the flight has run: the session is in
// or out of a transaction as it was when the flight began, and, for a
// flight that writes into `table`, holds no write lock on it; for one that
// reads it, its last statement does not name it. Cut in the extended
// protocol, the session is still inside the flight (no sync point reached).
// Answers what is wrong, or "".
QString flightHeldBack(qlonglong pid, const CutProxy::Report& r, const QByteArray& table, CutProxy::Flight which);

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
