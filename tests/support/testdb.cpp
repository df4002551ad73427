#include "support/testdb.h"
#include "hospitaldb/hospitaldb.h"
#include "platform/db/connection.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTemporaryDir>
#include <QUrl>
#include <cstdlib>

namespace testdb {
namespace {

struct State {
    bool ready = false;
    QString spec;
    QString serverSpec; // PostgreSQL: the server's own database, for create and drop
    QString dbName;
    std::unique_ptr<QTemporaryDir> dir;
};

State& state()
{
    static State s;
    return s;
}

QString serverUrl() { return qEnvironmentVariable("QUILLMERE_TEST_DATABASE"); }

void dropPostgresDatabase()
{
    State& s = state();
    if (s.dbName.isEmpty())
        return;
    db().close();
    try {
        Connection admin(QStringLiteral("quillmere_test_admin"));
        admin.connect(s.serverSpec);
        admin.execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(s.dbName));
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
        // A name of our own per process, so test executables can run side by side.
        s.dbName = QStringLiteral("qmtest_%1_%2")
                       .arg(QCoreApplication::applicationPid())
                       .arg(QDateTime::currentMSecsSinceEpoch() % 100000000);
        {
            Connection admin(QStringLiteral("quillmere_test_admin"));
            admin.connect(server);
            admin.execute(QStringLiteral("CREATE DATABASE %1").arg(s.dbName));
        }
        url.setPath(QLatin1Char('/') + s.dbName);
        s.spec = url.toString();
        std::atexit(dropPostgresDatabase);
    } else {
        s.dir = std::make_unique<QTemporaryDir>();
        s.spec = s.dir->filePath(QStringLiteral("hospital.db"));
    }
    db().connect(s.spec, true);
    hospitaldb::createSchema(db());
    s.ready = true;
}

} // namespace

void fresh()
{
    prepare();
    if (!db().isOpen())
        db().connect(state().spec);
    while (db().transactionDepth() > 0)
        db().RollbackTrans();
    reset();
}

void reset() { hospitaldb::clearAllTables(db()); }

bool isPostgres() { return !serverUrl().isEmpty(); }

QString spec()
{
    prepare();
    return state().spec;
}

} // namespace testdb
