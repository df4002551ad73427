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

// Who posts: the windows a write made now belongs to (the one the user is
// working in, or every open window when none can be named), each by a key
// of the window layer's own. Told by that layer; without it no window is
// named.
using PosterHook = QList<const void*> (*)();
void setPosterHook(PosterHook hook);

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
    // As open, for the rows a write relies on, read inside the write's own
    // transaction: they stay as read until it ends. On PostgreSQL they are
    // locked (FOR UPDATE), so another workstation's write of them waits for
    // this one; SQLite's writer already holds the whole file from its BEGIN.
    RecordSet openLocked(const QString& sql, const QVariantList& params = {});
    // Runs a command; answers the number of rows it changed.
    int execute(const QString& sql, const QVariantList& params = {});
    // The first column of the first row, or Null.
    QVariant scalar(const QString& sql, const QVariantList& params = {});
    // As scalar, for a statement that carries a password or a session's
    // token: on PostgreSQL its values travel apart from its text, which the
    // server shows to every other session of the same role.
    QVariant sealedScalar(const QString& sql, const QVariantList& params);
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
    // A commit left in doubt is remembered, with the windows it was posted
    // from. Until its outcome is known, the first write of every later
    // transaction (and every write outside one) asks the server again and is
    // refused while it cannot tell; a window it was posted from has its
    // writes refused until it is loaded afresh (forgetDoubtOf), since its
    // screen still shows the entries as not saved. Both refusals are
    // InDoubtRefusal (dberror.h), thrown before anything is written; the
    // window's own outermost BeginTrans is refused as well, before its
    // reads. Reads outside a transaction go on, so a window can still show
    // what it holds.
    void CommitTrans();
    void RollbackTrans();
    // Rolls back after a failure that is already on its way to the caller;
    // a failing rollback is logged, never thrown over the first failure.
    void RollbackAfterFailure() noexcept;
    int transactionDepth() const { return m_depth; }

    // The refusal a write from the windows the poster hook names now would
    // meet because one of them made a save left in doubt, or empty: for a
    // window that asks before its questions (the server is not asked).
    QString doubtRefusal() const;
    // The window shows afresh what the database holds: its writes go
    // through again.
    void forgetDoubtOf(const void* poster);

    // Kept for the callers that set them; statements honour the timeout on PostgreSQL.
    int CommandTimeout() const { return m_commandTimeout; }
    void setCommandTimeout(int seconds);
    static QString workstationName();

    QSqlDatabase& database() { return m_db; }

    // How long a commit whose answer was lost waits for the server to come
    // back and tell what became of it.
    static constexpr int kLostCommitPatienceMs = 5000;
    // Tests shorten the wait; 0 puts kLostCommitPatienceMs back.
    void setLostCommitPatience(int ms) { m_lostCommitPatienceMs = ms > 0 ? ms : kLostCommitPatienceMs; }

private:
    [[noreturn]] void loseTransaction();
    void resolveLostCommit(const QVariant& xid);
    // Before the first write of a transaction: throws InDoubtRefusal while
    // a save left in doubt stands in its way.
    void checkPost();
    // Remembers a commit left in doubt and the windows it was posted from.
    void rememberDoubt(const QVariant& xid);
    // BeginTrans without the in-doubt check of a window's own transaction:
    // for a procedure (most only read) and a write run alone, whose first
    // write is checked.
    void begin();
    // A write outside any transaction, run as a transaction of its own.
    int runAlone(const QString& sql, const QVariantList& params, RecordSet* rows, bool sealed);
    int run(const QString& sql, const QVariantList& params, RecordSet* rows, bool sealed = false);
    QString mapped(const QString& sql);
    void openSqlite(const QString& path, bool createIfMissing);
    void openPostgres(const QString& url);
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
    QVariant m_doubtXid; // the transaction whose commit is in doubt; Null when none is
    QSet<const void*> m_doubtPosters; // the windows whose save was left in doubt
    int m_lostCommitPatienceMs = kLostCommitPatienceMs;
    int m_commandTimeout = 30;
    bool m_readOnly = false;
    QHash<QString, QString> m_mapCache;
};

// The program's one connection.
Connection& db();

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
