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
#include <algorithm>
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
    QString poolPrefix; // PostgreSQL: the name a database of this schema waits under for the next program
    QString fingerprint; // PostgreSQL: what the database held (rows aside) when this program took it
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

// PostgreSQL: the connection to the server's own database that takes this
// program's database at its start and gives it back at its end, kept open
// between the two: a connection costs the server more than a test's own
// statements do.
Connection& adminConnection()
{
    static Connection* c = new Connection(QStringLiteral("quillmere_test_admin"));
    return *c;
}

QString serverUrl() { return qEnvironmentVariable("QUILLMERE_TEST_DATABASE"); }

// PostgreSQL: what a test database holds besides the rows the clean-up
// empties: its tables, columns, defaults, keys, indexes, triggers, views,
// functions, policies and every grant, the database's own among them; the
// application role, its settings and memberships; the numbering of its
// sequences; prepared transactions and large objects; and the rows of any
// table the clean-up leaves alone. Read from the catalogs' own columns (the
// objects' numbers are the same in every copy of the template), with the
// role's name left out, so that a database renamed for another program reads
// the same. Two readings agree only when a test changed none of it.
QString fingerprint(Connection& c, const QString& role)
{
    return c
        .scalar(QStringLiteral(
                    "WITH ns AS (SELECT oid, nspname, nspacl FROM pg_namespace WHERE nspname NOT LIKE 'pg\\_%' AND nspname <> 'information_schema'), "
                    "rel AS (SELECT c.oid, c.relkind, c.relname, c.relnamespace, c.relacl, c.relrowsecurity, c.reloptions "
                    "        FROM pg_class c JOIN ns ON ns.oid = c.relnamespace WHERE c.relpersistence <> 't'), "
                    "app AS (SELECT oid FROM pg_authid WHERE rolname = ?) "
                    "SELECT md5(string_agg(y, E'\\n' ORDER BY y)) FROM (SELECT replace(x, ?, '@app') AS y FROM ("
                    " SELECT concat_ws(' ', 'n', oid, nspname, nspacl) AS x FROM ns"
                    " UNION ALL SELECT concat_ws(' ', 'c', oid, relnamespace, relname, relkind, relacl, relrowsecurity, reloptions) FROM rel"
                    " UNION ALL SELECT concat_ws(' ', 'v', r.ev_class, md5(r.ev_action::text)) FROM pg_rewrite r JOIN rel ON rel.oid = r.ev_class"
                    " UNION ALL SELECT concat_ws(' ', 'a', a.attrelid, a.attnum, a.attname, a.atttypid, a.atttypmod, a.attnotnull, a.attidentity,"
                    "  a.attgenerated, a.attacl, md5(d.adbin::text))"
                    "  FROM pg_attribute a JOIN rel ON rel.oid = a.attrelid LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum"
                    "  WHERE a.attnum > 0 AND NOT a.attisdropped"
                    " UNION ALL SELECT concat_ws(' ', 'k', k.conrelid, k.conname, k.contype, k.conkey, k.confrelid, k.confkey, k.confupdtype,"
                    "  k.confdeltype, k.condeferrable, k.condeferred, md5(k.conbin::text)) FROM pg_constraint k JOIN ns ON ns.oid = k.connamespace"
                    " UNION ALL SELECT concat_ws(' ', 'i', i.indexrelid, i.indrelid, i.indkey, i.indclass, i.indisunique, i.indisprimary,"
                    "  md5(i.indexprs::text), md5(i.indpred::text)) FROM pg_index i JOIN rel ON rel.oid = i.indexrelid"
                    " UNION ALL SELECT concat_ws(' ', 't', t.tgrelid, t.tgname, t.tgfoid, t.tgtype, t.tgenabled, t.tgattr, md5(t.tgargs::text),"
                    "  md5(t.tgqual::text)) FROM pg_trigger t JOIN rel ON rel.oid = t.tgrelid WHERE NOT t.tgisinternal"
                    " UNION ALL SELECT concat_ws(' ', 'p', p.oid, p.pronamespace, p.proname, p.prokind, p.proargtypes, p.prorettype, p.provolatile,"
                    "  p.prosecdef, p.proconfig, p.proacl, md5(p.prosrc)) FROM pg_proc p JOIN ns ON ns.oid = p.pronamespace"
                    " UNION ALL SELECT concat_ws(' ', 'y', y.polrelid, y.polname, y.polcmd, y.polpermissive, y.polroles = ARRAY(SELECT oid FROM app),"
                    "  y.polroles, md5(y.polqual::text), md5(y.polwithcheck::text)) FROM pg_policy y"
                    " UNION ALL SELECT concat_ws(' ', 'd', defaclrole, defaclnamespace, defaclobjtype, defaclacl) FROM pg_default_acl"
                    " UNION ALL SELECT concat_ws(' ', 's', schemaname, sequencename, last_value) FROM pg_sequences"
                    " UNION ALL SELECT concat_ws(' ', 'e', extname, extversion) FROM pg_extension"
                    " UNION ALL SELECT concat_ws(' ', 'g', setrole IN (SELECT oid FROM app), setdatabase <> 0, setconfig) FROM pg_db_role_setting"
                    "  WHERE setrole IN (SELECT oid FROM app) OR setdatabase = (SELECT oid FROM pg_database WHERE datname = current_database())"
                    " UNION ALL SELECT concat_ws(' ', 'r', rolcanlogin, rolsuper, rolinherit, rolcreaterole, rolcreatedb, rolreplication, rolbypassrls,"
                    "  rolconnlimit, rolpassword, rolvaliduntil) FROM pg_authid WHERE oid IN (SELECT oid FROM app)"
                    " UNION ALL SELECT concat_ws(' ', 'm', roleid::regrole, member::regrole, admin_option) FROM pg_auth_members"
                    "  WHERE roleid IN (SELECT oid FROM app) OR member IN (SELECT oid FROM app)"
                    " UNION ALL SELECT concat_ws(' ', 'b', datacl, datconnlimit, datallowconn) FROM pg_database WHERE datname = current_database()"
                    " UNION ALL SELECT concat_ws(' ', 'x', count(*)) FROM pg_prepared_xacts WHERE database = current_database()"
                    " UNION ALL SELECT concat_ws(' ', 'l', count(*)) FROM pg_largeobject_metadata"
                    " UNION ALL SELECT concat_ws(' ', 'w', oid, h) FROM ("
                    "  SELECT oid, array_to_string(xpath('/row/h/text()', query_to_xml("
                    "   format('SELECT md5(string_agg(t::text, '','' ORDER BY t::text)) AS h FROM %s t', oid::regclass), false, true, '')), '') AS h"
                    "  FROM rel WHERE relkind = 'r' AND pg_relation_size(oid) > 0) w WHERE h <> ''"
                    ") f) g"),
                {role, role})
        .toString();
}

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
void endOtherSessions(int patienceMs = 1500)
{
    Connection& o = owner();
    const qint64 mine = db().isOpen() && db().engine() == Engine::PostgreSQL
        ? db().scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong()
        : -1;
    const QDeadlineTimer patience(patienceMs);
    QList<qint64> left = otherSessions(o, mine);
    while (!left.isEmpty() && !patience.hasExpired()) {
        QThread::msleep(20);
        left = otherSessions(o, mine);
    }
    for (qint64 pid : std::as_const(left))
        o.execute(QStringLiteral("SELECT pg_terminate_backend(?, 2000)"), {pid});
}

// At the program's end its database waits, emptied, for the next program
// of the same schema (copying and dropping a database cost the server more
// than a test program's own work on it), or is dropped when a test changed
// anything but its rows.
void dropPostgresDatabase()
{
    State& s = state();
    if (s.dbName.isEmpty())
        return;
    db().close();
    bool keep = false;
    try {
        Connection& o = ownerConnection();
        if (!o.isOpen())
            o.connect(s.ownerSpec);
        while (o.transactionDepth() > 0)
            o.RollbackTrans();
        // Nothing else may be in the database to rename or drop it: at the
        // program's end nobody is left to wait for.
        endOtherSessions(0);
        hospitaldb::clearAllTables(o);
        // The program's log-ins, which the clean-up between its tests keeps,
        // ended with its sessions.
        o.execute(QStringLiteral("TRUNCATE password.tbloginsessions, password.tbsessionseen, password.tbsessionsigners"));
        keep = !s.poolPrefix.isEmpty() && !s.fingerprint.isEmpty() && fingerprint(o, s.role) == s.fingerprint;
    } catch (...) {
        keep = false;
    }
    ownerConnection().close();
    try {
        Connection& admin = adminConnection();
        // Open since the start, unless a test ended every session.
        try {
            admin.scalar(QStringLiteral("SELECT 1"));
        } catch (const DbError&) {
            admin.close();
            admin.connect(s.serverSpec);
        }
        if (keep) {
            const QString pooled = s.poolPrefix + s.dbName.mid(int(qstrlen("qmtest_")));
            try {
                admin.execute(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(s.dbName, pooled));
                try {
                    admin.execute(QStringLiteral("ALTER ROLE %1 RENAME TO %2").arg(s.role, pooled));
                    // The next program starts from this reading, and need
                    // not make it again.
                    const bool digest = s.fingerprint.size() == 32
                        && std::all_of(s.fingerprint.cbegin(), s.fingerprint.cend(), [](QChar ch) {
                                            return (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) || (ch >= QLatin1Char('a') && ch <= QLatin1Char('f'));
                                        });
                    if (digest) // a digest, no more, is written into the statement
                        admin.execute(QStringLiteral("COMMENT ON DATABASE %1 IS '%2'").arg(pooled, s.fingerprint));
                } catch (const DbError&) {
                    admin.execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(pooled));
                    throw;
                }
                s.dbName.clear();
                return;
            } catch (const DbError&) {
            }
        }
        admin.execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(s.dbName));
        if (!s.role.isEmpty())
            admin.execute(QStringLiteral("DROP ROLE IF EXISTS %1").arg(s.role));
    } catch (...) {
    }
    s.dbName.clear();
}

// PostgreSQL: takes a database an earlier program of the same schema left
// (see dropPostgresDatabase) under this program's names, with its role.
// Renaming is the claim: of two programs that try the same one, one
// succeeds, and a database someone is still in cannot be renamed.
bool claimPooled(Connection& admin, const QString& prefix)
{
    State& s = state();
    QStringList waiting;
    for (RecordSet rs = admin.open(QStringLiteral("SELECT datname FROM pg_database WHERE starts_with(datname, ?) ORDER BY datname"), {prefix});
         !rs.Eof(); rs.MoveNext())
        waiting << rs.Fields(0).Value().toString();
    for (const QString& pooled : std::as_const(waiting)) {
        try {
            admin.execute(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(pooled, s.dbName));
        } catch (const DbError&) {
            continue; // another program took it
        }
        try {
            admin.execute(QStringLiteral("ALTER ROLE %1 RENAME TO %2").arg(pooled, s.role));
            s.fingerprint = admin.scalar(QStringLiteral("SELECT shobj_description(oid, 'pg_database') FROM pg_database WHERE datname = ?"), {s.dbName})
                                .toString();
            return true;
        } catch (const DbError&) {
            admin.execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(s.dbName));
            admin.execute(QStringLiteral("DROP ROLE IF EXISTS %1").arg(pooled));
        }
    }
    return false;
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
        bool pooled = false;
        {
            Connection& admin = adminConnection();
            admin.connect(server);
            const QString schema = schemaTemplate(admin);
            // QUILLMERE_TEST_POOL keeps a test's programs to a pool of their own.
            const QString pool = qEnvironmentVariable("QUILLMERE_TEST_POOL", QStringLiteral("p"));
            s.poolPrefix = QStringLiteral("qmpool_%1_%2_").arg(schema.mid(int(qstrlen("qmtest_schema_"))), pool);
            pooled = claimPooled(admin, s.poolPrefix);
            if (!pooled) {
                // Copied file by file (the server's way for a small database):
                // the copy written through the server's log costs it more.
                const bool fileCopy = admin.scalar(QStringLiteral("SELECT current_setting('server_version_num')::int >= 150000")).toBool();
                admin.execute(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2%3")
                                  .arg(s.dbName, schema, fileCopy ? QStringLiteral(" STRATEGY FILE_COPY") : QString()));
                admin.execute(QStringLiteral("CREATE ROLE %1 LOGIN").arg(s.role));
            }
        }
        url.setPath(QLatin1Char('/') + s.dbName);
        s.ownerSpec = url.toString();
        // The program runs as the workstations do: as a role that may read
        // and write rows but change no table.
        url.setUserName(s.role);
        s.spec = url.toString();
        Connection& owner = ownerConnection();
        owner.connect(s.ownerSpec);
        if (!pooled)
            hospitaldb::grantApplicationRole(owner, s.role);
        // As quillmere-dbsetup leaves it: a transaction of the program's that
        // idles between statements is ended by the server, in every test.
        // QUILLMERE_TEST_IDLE_SECONDS lowers the limit for a run that looks
        // for tests which keep the program's transaction waiting on another
        // connection's work (a busy machine stretches such a wait past it).
        hospitaldb::limitOrphanedSessions(owner, s.role, orphanedTransactionSeconds());
        // What the program starts on, rows aside (a database taken from the
        // pool was emptied and read at the last program's end): its end keeps
        // the database for the next program only if it still holds the same.
        hospitaldb::clearAllTables(owner);
        if (s.fingerprint.isEmpty())
            s.fingerprint = fingerprint(owner, s.role);
        // Registered once everything the end runs has run here: the
        // statics it uses are made by now, and so are destroyed after it.
        std::atexit(dropPostgresDatabase);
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
