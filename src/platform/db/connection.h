#pragma once
#include "platform/db/dberror.h"
#include "platform/db/recordset.h"
#include "platform/db/sqlmap.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <vector>

namespace connectiondetail {
struct Opening;
struct ServerAnswer;
} // namespace connectiondetail

// Who posts, told by the window layer: the owner a write made now belongs
// to, by keys of that layer's own. A save left in doubt is refused again to
// the owner that posted it, and to no other.
struct Poster {
    // Innermost first: the page a save was pressed in, the pages around it,
    // then its window (or a command, then the window it belongs to). Two
    // posters are taken for the same save when the innermost key of either
    // lies on the other's path: a window's own button outside its pages
    // meets every page of it, two pages of one window do not meet.
    QList<const void*> path;
    // A command that keeps nothing on a screen of what it posted (a menu's):
    // once the server has told what became of its save, it may be given
    // again. A window keeps showing its entries as not saved, so its doubt
    // lasts until it is loaded afresh.
    bool command = false;
};
// The posters a write made now belongs to: the one the user is working in,
// or every open window when none can be named.
using PosterHook = QList<Poster> (*)();
void setPosterHook(PosterHook hook);

// How the window's thread spends a pause while a commit whose answer was
// lost waits for the server to decide: the window layer draws what changed.
// Nothing of the program's may run meanwhile, since the connection is in
// the middle of its commit. Without it the thread sleeps.
using LostCommitPauseHook = void (*)(int ms);
void setLostCommitPauseHook(LostCommitPauseHook hook);

// A step's read that went to the server although the step asked ahead the
// same statement with other values: the step's list has drifted from what
// it runs, and the answer it asked for is wasted. Told in words naming the
// statement and both sets of values. Tests fail there; without a hook the
// program logs it.
using ReadAheadDriftHook = void (*)(const QString& what);
void setReadAheadDriftHook(ReadAheadDriftHook hook);

// One connection to the hospital database. The program holds exactly one
// (db()); tests may open a second to play another workstation.
//
// Every statement is written with `?` placeholders and its values passed
// apart; no value is ever pasted into SQL text. Table names are written the
// hospital's way (STATION..tbNurseSetup) and mapped for the engine.
class Connection {
public:
    explicit Connection(const QString& connectionName = QStringLiteral("quillmere"));
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Where a database is: a PostgreSQL URL
    // "postgresql://user:password@host:port/dbname" or an SQLite file path.
    static bool isPostgresSpec(const QString& spec);
    // A PostgreSQL address's parts, read as libpq reads it: the host is a
    // server's name or address, or the folder of the server's local socket
    // (percent-encoded in place of the name, or as ?host=; none at all: the
    // server's default socket); port, user and database may also stand in
    // the query. `options` are libpq's other options, key=value. Throws
    // DbError in words for an address that is none, or that has an option
    // this program does not know.
    struct ServerAddress {
        QString host;
        int port = 5432;
        QString user;
        QString password;
        QString dbname;
        QStringList options;
    };
    static ServerAddress serverAddress(const QString& spec);
    // The address of a database on a server, without a password, written so
    // that serverAddress reads it back (a socket's folder as ?host=).
    static QString addressOf(const QString& host, int port, const QString& user, const QString& dbname);

    // Opens the database that spec names. An SQLite file that does not exist
    // is created only with createIfMissing. Throws DbError with a message a
    // user can act on (missing, unreadable or corrupt file, server not reached).
    void connect(const QString& spec, bool createIfMissing = false);
    // A connection that only reads (the polls'), told before connect(): the
    // database refuses its writes, and on SQLite it leaves the file's check
    // and its journal to the program's own connection.
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool readOnly() const { return m_readOnly; }
    void close();
    bool isOpen() const;
    Engine engine() const { return m_engine; }
    const QString& spec() const { return m_spec; }

    // The log-on values of the current database, for display and for reports.
    QString serverName() const;
    QString databaseName() const;
    QString userName() const;
    QString password() const;
    QString ConnectionString() const;

    // Runs a query and reads all of its rows. On PostgreSQL a write (a row
    // inserted, changed or deleted) outside any transaction runs as a
    // transaction of its own: its lost answer is resolved as a commit's, and
    // it is never run a second time; a read whose connection was lost is run
    // once more on a new one.
    RecordSet open(const QString& sql, const QVariantList& params = {});
    // One read of several asked together.
    struct Read {
        QString sql;
        QVariantList params;
    };
    // Runs several reads and answers their rows in order, as open() would
    // one after another. On PostgreSQL they go in one round trip when they
    // are plain reads and nothing of a transaction has reached the server
    // (otherwise one after another): a window that needs several lists at
    // once waits for one answer across the network, not one per list.
    QList<RecordSet> openTogether(const QList<Read>& reads);
    // Reads a step of a window is about to make, one after another, asked
    // for now in one round trip (see ReadAhead): until the step ends, open()
    // and openTogether() answer each of them from what came back. Held only
    // where openTogether would send them together; dropped at the step's
    // end, at its first write and at a BeginTrans, and not used past
    // kReadAheadMs on Clock::elapsedMs() (a message box inside the step can
    // wait for the user), so no held answer is older than the step that
    // asked for it or stands in for a read a write relies on. A held answer
    // stands only for the same statement with the same values as the server
    // would receive them, each of the same type and text (the text '01001'
    // is not the number 1001, nor '1001 ' the text '1001'). A flight that fails holds nothing: each read
    // then runs, and fails, on its own. On every engine, a read of the step
    // that names a statement the step asked ahead with other values is
    // told to the ReadAheadDriftHook.
    void beginReadAhead(const QList<Read>& reads);
    void endReadAhead();
    static constexpr int kReadAheadMs = 2000;
    // As open, for the rows a write relies on, read inside the write's own
    // transaction: they stay as read until it ends. On PostgreSQL they are
    // locked (FOR UPDATE), so another workstation's write of them waits for
    // this one; SQLite's writer already holds the whole file from its BEGIN.
    RecordSet openLocked(const QString& sql, const QVariantList& params = {});
    // As openLocked, for rows the write relies on but does not change: on
    // PostgreSQL they are locked for share (FOR SHARE), so another
    // workstation's change of them waits for this transaction, and this
    // read for a change under way, while other such reads do not wait.
    RecordSet openShared(const QString& sql, const QVariantList& params = {});
    // Runs a command; answers the number of rows it changed.
    int execute(const QString& sql, const QVariantList& params = {});
    // A write whose answer its caller does not need (no rows, no count),
    // inside a transaction: on PostgreSQL it travels with the transaction's
    // next statement or with its commit, in one flight, so that the rows of
    // a save cost no round trip each. Its failure is thrown by that
    // statement or commit and spoils the transaction, which its owner then
    // rolls back. Outside a transaction, and on SQLite, it runs at once.
    void post(const QString& sql, const QVariantList& params = {});
    // The first column of the first row, or Null.
    QVariant scalar(const QString& sql, const QVariantList& params = {});
    // A call of one of the server's functions whose values are a password,
    // an access code or a session's token: `function` names it with its
    // argument types ("password.log_in(text,text,text,text)"), and its
    // arguments are text (a bool for a boolean one). PostgreSQL only. The
    // values never stand in a statement's text, which the server shows to
    // every other session of the same role and writes to its log with a
    // failing statement: the call is a message of the server's protocol of
    // its own (a function call), which the server reads whole before it
    // runs any of it. It runs in a transaction of its own, opened before the
    // call leaves: a call cut anywhere on its way leaves the session idle
    // in that transaction, which the server's limit for an idle transaction
    // ends, and nothing of the call behind. Refused inside a transaction
    // under way, whose locks a cut would keep for that long. The function
    // answers an integer (int4) from 0 to `highest`, which is all a call
    // reads: no length the server states decides how much is written. A
    // function that takes other values or answers another type is refused
    // when it is looked up; any other answer is refused in words before the
    // transaction ends, with nothing of the call kept. Answers the
    // function's integer. As a read, it is asked once more on a new
    // connection when the connection is lost before its answer or its
    // commit's.
    int sealedScalar(const QString& function, const QVariantList& params, int highest = 1);
    // As sealedScalar, for a call that leaves a value in the session's
    // settings (the log-in its token): `read` is run with the function's
    // answer inside the call's own transaction, before its commit, so that
    // the value is in the workstation's hands before the server keeps
    // anything of the call. A connection lost before the commit ends the
    // transaction, and what the call left in the session with it (a
    // session the link left held is ended by the server's limit for an idle
    // transaction); a commit's lost answer is resolved as a write's. Once
    // the function has answered, the call is not asked again.
    int sealedScalar(const QString& function, const QVariantList& params, int highest, const std::function<void(int)>& read);
    // As sealedScalar, for a function that changes rows: it is a write, its
    // poster's save in doubt refuses it, and after a lost answer to its
    // commit it is resolved, never run again.
    int sealedWrite(const QString& function, const QVariantList& params, int highest = 1);
    // The id the last insert into an IDENTITY column received.
    qlonglong lastInsertId(const QString& qualifiedTable);
    // Calls a stored procedure by its hospital name; output values are written
    // back into params. A failing procedure leaves nothing of its own behind.
    RecordSet call(const QString& procedure, QVariantList& params);
    RecordSet call(const QString& procedure, const QVariantList& params = {});

    // Transactions nest: an inner level is a savepoint of the outer one.
    // After the server dropped the connection inside a transaction, every
    // later statement of it, BeginTrans and CommitTrans fail saying so until
    // its owner rolls it back; none of them runs on a new connection.
    void BeginTrans();
    // On PostgreSQL an outermost commit whose answer is lost is in doubt, not
    // failed: the server is asked, on a new connection in the same session,
    // whether it kept the transaction. Kept: CommitTrans returns as after any
    // commit. Not kept: DbError saying nothing was saved. The server cannot be
    // asked: CommitInDoubt (dberror.h).
    //
    // The server ends a transaction its workstation left idle after its own
    // limit (idle_in_transaction_session_timeout, read at connect): while it
    // tells that the transaction is still running, it is asked again until
    // a little past that limit, so a cut the server ends is answered as not
    // kept rather than as not known.
    //
    // A commit left in doubt is remembered, with the poster that made it
    // (see Poster). Until the server tells its outcome, the first write of
    // every later transaction (and every write outside one) asks the server
    // again and is refused while it cannot tell. The poster that made it has
    // its writes refused until it is loaded afresh (forgetDoubtOf), since
    // its screen still shows the entries as not saved; a command's end once
    // the server has told. Both refusals are InDoubtRefusal (dberror.h),
    // thrown before anything is written; the poster's own outermost
    // BeginTrans is refused as well, before its reads. Reads outside a
    // transaction go on, so a window can still show what it holds, and
    // every other window and page posts as before.
    void CommitTrans();
    void RollbackTrans();
    // Rolls back after a failure that is already on its way to the caller;
    // a failing rollback is logged, never thrown over the first failure.
    void RollbackAfterFailure() noexcept;
    int transactionDepth() const { return m_depth; }

    // The refusal a write from the posters the hook names now would meet
    // because one of them made a save left in doubt, or empty: for a window
    // that asks before its questions. The server is asked only about a
    // command's save in doubt.
    QString doubtRefusal();
    // The window (or page, or command) shows afresh what the database
    // holds: its writes, and those of every page in it, go through again.
    void forgetDoubtOf(const void* key);

    // Kept for the callers that set them; statements honour the timeout on PostgreSQL.
    int CommandTimeout() const { return m_commandTimeout; }
    void setCommandTimeout(int seconds);
    static QString workstationName();

    QSqlDatabase& database() { return m_db; }

    // PostgreSQL: how many times this connection has waited for the
    // server's answer since it was made (each exchange, whatever it held);
    // 0 on SQLite. The benchmarks print it beside their figures, and tests
    // hold a window's opening or a save to a number of round trips.
    qint64 roundTrips() const { return m_roundTrips; }

    // How long a commit whose answer was lost waits, at least, for the
    // server to come back and tell what became of it; never less than the
    // server's own limit for an idle transaction and kServerDecisionMarginMs,
    // up to kLostCommitCapMs.
    static constexpr int kLostCommitPatienceMs = 5000;
    // What the wait adds to the server's limit, for the server to notice
    // the orphan and end it.
    static constexpr int kServerDecisionMarginMs = 5000;
    // The longest a commit whose answer was lost is waited for while the
    // server says it still runs, however long the server's limit.
    static constexpr int kLostCommitCapMs = 15000;
    // Tests shorten the wait for a server that cannot be reached; one that
    // answers the transaction is still running is asked until past its
    // limit all the same. 0 puts the default back.
    void setLostCommitPatience(int ms) { m_lostCommitPatienceMs = qMax(0, ms); }
    // The server's limit for a transaction left idle, as this session
    // read it (0: none).
    int serverIdleLimitMs() const { return m_serverIdleLimitMs; }

    // Runs a query and hands its rows to `sink` one at a time as they come
    // (SQLite steps them; the server hands them over in batches through a
    // cursor, in a read-only transaction of its own, planned to give its
    // first rows soon), with the columns' names, so that a reader can use
    // the first rows before the last is read; the values are those open()
    // reads. The sink answers false to stop. Answers the names (a result
    // without rows has them too). A failure after some rows throws DbError
    // all the same: those rows were not all there are. Meant for a reader's
    // own connection, outside any transaction of it: it runs on the session
    // as its connect() or its last other statement left it, and is never
    // run again after a lost connection.
    QStringList forEachRow(const QString& sql, const QVariantList& params,
                           const std::function<bool(const QStringList& names, const QVector<QVariant>& row)>& sink);

private:
    [[noreturn]] void loseTransaction();
    void resolveLostCommit(const QVariant& xid);
    // Before the first write of a transaction: throws InDoubtRefusal while
    // a save left in doubt stands in its way.
    void checkPost();
    // Remembers a commit left in doubt and the posters that made it.
    void rememberDoubt(qlonglong xid);
    // Asks the server about the saves in doubt: a decided one no longer
    // stands in the way of the others, nor a command's of its own.
    void settleDoubts();
    // BeginTrans without the in-doubt check of a window's own transaction:
    // for a procedure (most only read) and a write run alone, whose first
    // write is checked.
    void begin();
    // A write outside any transaction, run as a transaction of its own.
    int runAlone(const QString& sql, const QVariantList& params, RecordSet* rows);
    int run(const QString& sql, const QVariantList& params, RecordSet* rows);
    // PostgreSQL: one statement in one flight, with what must go before it.
    // inTransaction: it runs inside the outermost transaction (opened on the
    // server by this flight when it is not yet).
    int runServer(const QString& sql, const QVariantList& values, RecordSet* rows, bool inTransaction, bool rerunnable);
    // sealedScalar and sealedWrite (sealedcall.cpp): the transaction of
    // the call, and the call itself once the transaction is open.
    int runSealed(const QString& function, const QVariantList& params, bool writes, int highest, const std::function<void(int)>& read);
    int callSealed(const QString& function, const QVariantList& params, bool writes, int highest);
    // PostgreSQL (transaction.cpp): the first statements of a flight, as
    // runServer and callSealed open it: what the session must be told,
    // BEGIN when `begins`, the check of the log-in when the flight is the
    // transaction's first that `writes`, and, with `waiting`, the
    // statements that waited for the transaction's next flight.
    connectiondetail::Opening openingFlight(bool begins, bool waiting, bool writes);
    // Whether the transaction's next write must take the log-in's check
    // along (requireBeforeWrites): it has not passed it yet.
    bool checksWrites() const;
    // Takes the answers to an opening: the session told, the transaction
    // begun, the waiting statements sent up to the first that failed;
    // throws at the first failure. Answers where the flight's own answers
    // begin.
    size_t openingDone(const connectiondetail::Opening& opening, const std::vector<connectiondetail::ServerAnswer>& answers);
    // PostgreSQL: reopens a connection the server dropped while the
    // transaction had not reached it yet, keeping the transaction's levels.
    bool reconnectBeforeBegin();
    // PostgreSQL: sends the outermost transaction's waiting statements and
    // its end (COMMIT or ROLLBACK).
    void commitOnServer();
    QString mapped(const QString& sql);
    void openSqlite(const QString& path, bool createIfMissing);
    void openPostgres(const QString& url);
    // What a new session on the server is told first.
    void startServerSession();
    void raw(const QString& sql);
    // SQLite: what the engine's check finds wrong with the file (full: its
    // indexes against their tables too); empty when whole.
    QStringList checkFile(bool full);

    QString m_name;
    QString m_spec;
    QSqlDatabase m_db;
    Engine m_engine = Engine::SQLite;
    int m_depth = 0;
    bool m_lost = false; // the server dropped the connection inside the transaction of m_depth
    bool m_postChecked = true; // the outermost transaction's first write has passed checkPost
    bool m_alone = false; // the transaction holds one write that came outside any transaction
    // A save left in doubt: the transaction, and who posted it.
    struct Doubt {
        qlonglong xid = 0;
        Poster poster;
    };
    QList<qlonglong> m_undecided; // transactions whose outcome the server has not told
    QList<Doubt> m_doubts; // posters whose save was left in doubt
    int m_lostCommitPatienceMs = 0; // 0: the default
    int m_serverIdleLimitMs = 0;
    int m_commandTimeout = 30;
    bool m_readOnly = false;
    QHash<QString, QString> m_mapCache;
    // The server functions sealedScalar and sealedWrite called on this
    // connection: their signature, and their number and result type.
    struct SealedFunction {
        unsigned int oid = 0;
        unsigned int returns = 0;
    };
    QHash<QString, SealedFunction> m_functions;
    qint64 m_connects = 0; // connections made so far, a new one after a lost one included
    qint64 m_roundTrips = 0;
    // PostgreSQL: the outermost transaction is opened on the server by its
    // first statement that must run inside it (a write, a read that locks,
    // anything after them); until then its reads run on their own, where
    // they read the same rows.
    bool m_begun = false;
    // The server transaction passed the check of the log-in its writes are
    // made under.
    bool m_writeChecked = false;
    // What goes to the server with the transaction's next statement, in
    // order: the savepoints of nested levels and their ends, and posts.
    struct Pending {
        QString sql; // mapped for the engine
        QVariantList values; // bound
        bool post = false;
    };
    QList<Pending> m_pending;
    // Whether a post waits among them: the transaction has written, though
    // nothing of it may have reached the server yet.
    bool postPending() const;
    QVariant m_xid; // the server's number of the transaction, once it has one
    // The answers of reads asked ahead, and how many steps asked them.
    struct Held {
        Read read;
        RecordSet rows;
    };
    QList<Held> m_held;
    qint64 m_heldAtMs = 0; // when the first of them came (Clock::elapsedMs)
    int m_readingAhead = 0;
    // What the steps in progress asked ahead, held or not: a read they make
    // of the same statement with other values is a list that drifted.
    QList<Read> m_askedAhead;
    const RecordSet* held(const QString& sql, const QVariantList& params) const;
    // Before a read of a step goes to the server: tells the drift hook when
    // the step asked ahead the same statement with other values only.
    void noticeDrift(const QString& sql, const QVariantList& params) const;
    // The same values as the server would receive them: each bound of the
    // same type and with the same text.
    bool sameValues(const QVariantList& a, const QVariantList& b) const;
};

// The program's one connection.
Connection& db();

// The reads of one step asked for together, for the step's life.
class ReadAhead {
public:
    ReadAhead(Connection& c, const QList<Connection::Read>& reads) : m_c(c) { m_c.beginReadAhead(reads); }
    ~ReadAhead() { m_c.endReadAhead(); }
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

private:
    Connection& m_c;
};

// Rolls back on every exit that is not a commit.
class Transaction {
public:
    explicit Transaction(Connection& c = db()) : m_c(c)
    {
        m_c.BeginTrans();
        m_level = m_c.transactionDepth();
    }
    ~Transaction()
    {
        // An outermost commit that failed has ended the transaction already.
        if (m_open && m_c.transactionDepth() >= m_level) {
            m_c.RollbackAfterFailure();
        }
    }
    void commit()
    {
        m_c.CommitTrans();
        m_open = false;
    }
    void rollback()
    {
        m_open = false;
        m_c.RollbackTrans();
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    Connection& m_c;
    int m_level = 0;
    bool m_open = true;
};
