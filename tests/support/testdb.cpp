#include "support/testdb.h"
#include "support/testowner.h"
#include "hospitaldb/approle.h"
#include "hospitaldb/passwords.h"
#include "hospitaldb/hospitaldb.h"
#include "hospitaldb/migrations.h"
#include "platform/db/clock.h"
#include "platform/db/connection.h"
#include "platform/db/session.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QScopeGuard>
#include <QThread>
#include <QTemporaryDir>
#include <QUrl>
#include <cstdlib>

namespace {
// Every test executable links this file: its passwords hash at the lowest
// cost, so that test databases fill quickly.
const bool kLowestHashCost = [] {
    useLowestHashCostForTests();
    return true;
}();
} // namespace

namespace testdb {
namespace {

struct State {
    bool ready = false;
    QString spec; // what db() connects to (PostgreSQL: as the application role)
    QString ownerSpec; // the schema's owner
    QString serverSpec; // PostgreSQL: the server's own database, for create and drop
    QString dbName;
    QString role;
    std::unique_ptr<QTemporaryDir> dir;
};

State& state()
{
    static State s;
    return s;
}

// PostgreSQL: the owner's connection beside db(); never destroyed, like db().
Connection& ownerConnection()
{
    static Connection* c = new Connection(QStringLiteral("quillmere_test_owner"));
    return *c;
}

QString serverUrl() { return qEnvironmentVariable("QUILLMERE_TEST_DATABASE"); }

void dropPostgresDatabase()
{
    State& s = state();
    if (s.dbName.isEmpty())
        return;
    db().close();
    ownerConnection().close();
    try {
        Connection admin(QStringLiteral("quillmere_test_admin"));
        admin.connect(s.serverSpec);
        admin.execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(s.dbName));
        if (!s.role.isEmpty())
            admin.execute(QStringLiteral("DROP ROLE IF EXISTS %1").arg(s.role));
    } catch (...) {
    }
    s.dbName.clear();
}

// PostgreSQL: the name of a database that holds the schema this program
// makes and nothing else, made once on the server for every test program
// of the same schema. Copying it costs the server a fraction of making the
// schema anew, which every test program would otherwise do; the name
// carries a digest of the schema's statements, so a program whose schema
// differs makes a template of its own and never starts on another's.
// No test connects to it (a database is copied only while no session is in
// it), and it stays on the server for the next run.
QString schemaTemplate(Connection& admin)
{
    QCryptographicHash digest(QCryptographicHash::Sha256);
    digest.addData(QByteArray::number(hospitaldb::programSchemaVersion()));
    for (const QString& statement : hospitaldb::schemaStatements(int(Engine::PostgreSQL)))
        digest.addData(statement.toUtf8() + '\0');
    const QString name = QStringLiteral("qmtest_schema_") + QString::fromLatin1(digest.result().toHex().left(16));
    const auto exists = [&admin](const QString& db) {
        return admin.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname = ?"), {db}).toInt() > 0;
    };
    if (exists(name))
        return name;
    // One program makes it while the others of the run wait for it: under
    // a lock of the server's, held by this session until it is made. It is
    // made under another name and renamed once whole, so that a program
    // that ends half-way leaves no template that lacks part of the schema.
    constexpr qint64 kTemplateLock = 0x716d74656d706c; // any number of the tests' own
    admin.execute(QStringLiteral("SELECT pg_advisory_lock(?)"), {kTemplateLock});
    const auto unlock = qScopeGuard([&admin] {
        try {
            admin.execute(QStringLiteral("SELECT pg_advisory_unlock(?)"), {kTemplateLock});
        } catch (const DbError&) {
        }
    });
    if (exists(name))
        return name;
    const QString building = name + QStringLiteral("_making");
    admin.execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(building));
    admin.execute(QStringLiteral("CREATE DATABASE %1").arg(building));
    {
        QUrl url(state().serverSpec);
        url.setPath(QLatin1Char('/') + building);
        Connection maker(QStringLiteral("quillmere_test_template"));
        maker.connect(url.toString());
        hospitaldb::createOrUpgrade(maker);
        // The same checks, for a fraction of the server's time at every log-in.
        useLeastServerHashCost(maker);
        maker.close();
    }
    // Nothing connects to it from now on, the server's own clean-up
    // neither, which would hold up the copies.
    admin.execute(QStringLiteral("ALTER DATABASE %1 WITH ALLOW_CONNECTIONS false").arg(building));
    admin.execute(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(building, name));
    return name;
}

void prepare()
{
    State& s = state();
    if (s.ready)
        return;
    const QString server = serverUrl();
    if (!server.isEmpty()) {
        QUrl url(server);
        s.serverSpec = server;
        // Names of our own per process, so test executables can run side by side.
        const QString tag = QStringLiteral("%1_%2").arg(QCoreApplication::applicationPid()).arg(QDateTime::currentMSecsSinceEpoch() % 100000000);
        s.dbName = QStringLiteral("qmtest_") + tag;
        s.role = QStringLiteral("qmtest_app_") + tag;
        {
            Connection admin(QStringLiteral("quillmere_test_admin"));
            admin.connect(server);
            // Copied file by file (the server's way for a small database):
            // the copy written through the server's log costs it more.
            const bool fileCopy = admin.scalar(QStringLiteral("SELECT current_setting('server_version_num')::int >= 150000")).toBool();
            admin.execute(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2%3")
                              .arg(s.dbName, schemaTemplate(admin), fileCopy ? QStringLiteral(" STRATEGY FILE_COPY") : QString()));
            admin.execute(QStringLiteral("CREATE ROLE %1 LOGIN").arg(s.role));
        }
        std::atexit(dropPostgresDatabase);
        url.setPath(QLatin1Char('/') + s.dbName);
        s.ownerSpec = url.toString();
        // The program runs as the workstations do: as a role that may read
        // and write rows but change no table.
        url.setUserName(s.role);
        s.spec = url.toString();
        Connection& owner = ownerConnection();
        owner.connect(s.ownerSpec);
        hospitaldb::grantApplicationRole(owner, s.role);
        // As quillmere-dbsetup leaves it: a transaction of the program's that
        // idles between statements is ended by the server, in every test.
        // QUILLMERE_TEST_IDLE_SECONDS lowers the limit for a run that looks
        // for tests which keep the program's transaction waiting on another
        // connection's work (a busy machine stretches such a wait past it).
        hospitaldb::limitOrphanedSessions(owner, s.role, orphanedTransactionSeconds());
    } else {
        s.dir = std::make_unique<QTemporaryDir>();
        s.spec = s.ownerSpec = s.dir->filePath(QStringLiteral("hospital.db"));
        db().connect(s.spec, true);
        hospitaldb::createOrUpgrade(db());
    }
    if (!db().isOpen())
        db().connect(s.spec);
    s.ready = true;
}

} // namespace

void fresh()
{
    // Every test starts on today's date at ten in the morning and the clock
    // stands still, so no test depends on the time of day it runs (a test
    // that starts a minute before midnight sees the same "today" throughout).
    // A test that needs another moment sets it; one that checks the
    // workstation's own clock resets it.
    Clock::set(QDateTime(QDate::currentDate(), QTime(10, 0)));
    prepare();
    if (!db().isOpen())
        db().connect(state().spec);
    while (db().transactionDepth() > 0)
        db().RollbackTrans();
    reset();
}

namespace {

// PostgreSQL: the sessions on the test database other than db()'s and the
// owner's: a window's polls an earlier test left, another workstation a
// test opened. Any of them can hold a lock that the clean-up's TRUNCATE
// waits for, or deadlocks with.
QList<qint64> otherSessions(Connection& o, qint64 mine)
{
    QList<qint64> pids;
    for (RecordSet rs = o.open(QStringLiteral("SELECT pid FROM pg_stat_activity WHERE datname = current_database()"
                                              " AND backend_type = 'client backend' AND pid <> pg_backend_pid() AND pid <> ?"),
                               {mine});
         !rs.Eof(); rs.MoveNext())
        pids << rs.Fields(0).Value().toLongLong();
    return pids;
}

// Gives them a moment to end by themselves (a closing window's polls do
// within a second), then ends those still there.
void endOtherSessions()
{
    Connection& o = owner();
    const qint64 mine = db().isOpen() && db().engine() == Engine::PostgreSQL
        ? db().scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong()
        : -1;
    const QDeadlineTimer patience(1500);
    QList<qint64> left = otherSessions(o, mine);
    while (!left.isEmpty() && !patience.hasExpired()) {
        QThread::msleep(20);
        left = otherSessions(o, mine);
    }
    for (qint64 pid : std::as_const(left))
        o.execute(QStringLiteral("SELECT pg_terminate_backend(?, 2000)"), {pid});
}

bool lockConflict(const DbError& e)
{
    const QString why = e.Detail().isEmpty() ? e.Description() : e.Detail();
    return why.contains(QLatin1String("deadlock detected"), Qt::CaseInsensitive)
        || why.contains(QLatin1String("lock timeout"), Qt::CaseInsensitive)
        || why.contains(QLatin1String("statement timeout"), Qt::CaseInsensitive)
        || why.contains(QLatin1String("database is locked"), Qt::CaseInsensitive);
}

} // namespace

void reset()
{
    // A lock held by a session that ended meanwhile is not the test's fault,
    // nor is a machine so loaded that emptying the tables outlasts the
    // short wait: the clean-up tries again, waiting longer each time,
    // instead of failing the test.
    for (int attempt = 1;; ++attempt) {
        if (isPostgres())
            endOtherSessions();
        try {
            ShortTimeout quick(owner(), 5 * attempt);
            hospitaldb::clearAllTables(owner());
            return;
        } catch (const DbError& e) {
            if (attempt == 5 || !lockConflict(e))
                throw;
        }
    }
}

bool isPostgres() { return !serverUrl().isEmpty(); }

QDateTime databaseClock()
{
    if (!isPostgres())
        return Clock::now();
    const double epoch = owner().scalar(QStringLiteral("SELECT extract(epoch FROM clock_timestamp())")).toDouble();
    return QDateTime::fromMSecsSinceEpoch(qint64(epoch * 1000)).toLocalTime();
}

QString spec()
{
    prepare();
    return state().spec;
}

QString ownerSpec()
{
    prepare();
    return state().ownerSpec;
}

int orphanedTransactionSeconds()
{
    bool lowered = false;
    const int idle = qEnvironmentVariableIntValue("QUILLMERE_TEST_IDLE_SECONDS", &lowered);
    return lowered && idle > 0 ? idle : hospitaldb::kOrphanedTransactionSeconds;
}

QString appRole()
{
    prepare();
    return state().role;
}

Connection& owner()
{
    prepare();
    if (!isPostgres())
        return db();
    Connection& c = ownerConnection();
    if (!c.isOpen())
        c.connect(state().ownerSpec);
    return c;
}

void makeTodayOrdinary()
{
    const QDate today = Clock::today();
    owner().execute(QStringLiteral("DELETE FROM BUILD_FILE..tbHoliday WHERE HolidayDate >= ? AND HolidayDate < ?"),
                    {today.startOfDay(), today.addDays(1).startOfDay()});
}

void useLeastServerHashCost(Connection& c)
{
    c.execute(QStringLiteral("CREATE OR REPLACE FUNCTION password.hash_cost() RETURNS integer LANGUAGE sql IMMUTABLE "
                             "SET search_path = pg_catalog, pg_temp AS 'SELECT 4'"));
}

void dropTable(const QString& table)
{
    owner().execute(QStringLiteral("DROP TABLE ") + table);
}

ChecksNotMade::ChecksNotMade(const QString& subject, bool slowed)
{
    Connection& c = owner();
    if (slowed)
        c.execute(QStringLiteral("INSERT INTO password.tbcheckcounts (subject, clientaddress, failures, lastfailed) "
                                 "VALUES (?, '127.0.0.1', 9, clock_timestamp())"),
                  {subject});
    c.BeginTrans();
    if (!slowed)
        c.execute(QStringLiteral("LOCK TABLE password.tbfailedchecks IN ACCESS EXCLUSIVE MODE"));
}

ChecksNotMade::~ChecksNotMade()
{
    Connection& c = owner();
    if (c.transactionDepth() > 0)
        c.RollbackTrans();
}

void restoreSchema()
{
    hospitaldb::createOrUpgrade(owner());
    // A table put back gets the role's row rights by default, but not the
    // restrictions on who is who and what was done: give them again.
    if (isPostgres())
        hospitaldb::grantApplicationRole(owner(), state().role);
}

void olderRelease(int version, const QString& table, const QString& createTable, const QStringList& inserts)
{
    Connection& c = owner();
    hospitaldb::createOrUpgrade(c);
    dropTable(table);
    c.execute(hospitaldb::toDialect(createTable, int(c.engine())));
    for (const QString& sql : inserts)
        c.execute(sql);
    c.execute(QStringLiteral("UPDATE quillmere_schema SET Version = ?"), {version});
}

} // namespace testdb
