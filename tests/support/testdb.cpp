#include "support/testdb.h"
#include "support/testowner.h"
#include "components/passwords.h"
#include "hospitaldb/hospitaldb.h"
#include "hospitaldb/migrations.h"
#include "platform/db/clock.h"
#include "platform/db/connection.h"

#include <QCoreApplication>
#include <QDateTime>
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
            admin.execute(QStringLiteral("CREATE DATABASE %1").arg(s.dbName));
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
        hospitaldb::createOrUpgrade(owner);
        hospitaldb::grantApplicationRole(owner, s.role);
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

void reset() { hospitaldb::clearAllTables(owner()); }

bool isPostgres() { return !serverUrl().isEmpty(); }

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

void dropTable(const QString& table)
{
    owner().execute(QStringLiteral("DROP TABLE ") + table);
}

void restoreSchema()
{
    hospitaldb::createOrUpgrade(owner());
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
