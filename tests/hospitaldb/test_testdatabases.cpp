// On PostgreSQL a test program's database waits, emptied, for the next
// program of the same schema, rather than being copied anew and dropped:
// unless a test changed more than its rows, for a program must never start
// on what another one changed. Each row runs this program twice more as
// programs of their own, on a pool of the row's own.
#include "hospitaldb/approle.h"
#include "hospitaldb/passwords.h"
#include "platform/db/connection.h"
#include "support/testdb.h"
#include "support/testowner.h"

#include <QProcess>
#include <QTextStream>
#include <QtTest>

namespace {

// As a program of its own: takes a database, prints its number, whether the
// workstations' role may write in it, and whether a table of another
// program's is there; then leaves what QUILLMERE_TESTDB_CHILD names behind.
int child(const QString& what)
{
    testdb::fresh();
    Connection& o = testdb::owner();
    const QString oid = o.scalar(QStringLiteral("SELECT oid FROM pg_database WHERE datname = current_database()")).toString();
    db().execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, value) VALUES ('Left', 'by the last program')"));
    const QString leftover = o.scalar(QStringLiteral("SELECT count(*) FROM pg_class WHERE relname = 'qmtest_leftover'")).toString();
    QTextStream(stdout) << oid << ' ' << leftover << Qt::endl;
    const QString role = testdb::appRole();
    if (what == QLatin1String("log-in")) {
        o.execute(QStringLiteral("INSERT INTO PASSWORD..tbpasswordmain (EmployeeID, LastName, OriginalDepartment, PasswordHash) "
                                 "VALUES ('NURSE01', 'TEST', '29', ?)"),
                  {hashPassword(QStringLiteral("nurse01"))});
        hospitaldb::logIn(db(), QStringLiteral("NURSE01"), QStringLiteral("nurse01"), QStringLiteral("29"));
    } else if (what == QLatin1String("table"))
        o.execute(QStringLiteral("CREATE TABLE public.qmtest_leftover (id int)"));
    else if (what == QLatin1String("grant"))
        o.execute(QStringLiteral("REVOKE DELETE ON station.tbnursesetup FROM %1").arg(role));
    else if (what == QLatin1String("function"))
        o.execute(QStringLiteral("CREATE OR REPLACE FUNCTION password.hash_cost() RETURNS integer LANGUAGE sql IMMUTABLE "
                                 "SET search_path = pg_catalog, pg_temp AS 'SELECT 5'"));
    else if (what == QLatin1String("database grant"))
        o.execute(QStringLiteral("REVOKE CONNECT ON DATABASE %1 FROM PUBLIC").arg(o.scalar(QStringLiteral("SELECT current_database()")).toString()));
    else if (what == QLatin1String("role setting"))
        o.execute(QStringLiteral("ALTER ROLE %1 SET statement_timeout = '7s'").arg(role));
    else if (what == QLatin1String("sequence"))
        o.execute(QStringLiteral("SELECT nextval(pg_get_serial_sequence(c.oid::regclass::text, a.attname)) FROM pg_attribute a "
                                 "JOIN pg_class c ON c.oid = a.attrelid JOIN pg_namespace n ON n.oid = c.relnamespace "
                                 "WHERE n.nspname = 'station' AND c.relkind = 'r' AND a.attnum > 0 "
                                 "AND pg_get_serial_sequence(c.oid::regclass::text, a.attname) IS NOT NULL LIMIT 1"));
    return 0;
}

} // namespace

class TestTestDatabases : public QObject {
    Q_OBJECT

    int m_pools = 0;
    QString m_pool;

    QString poolPattern() const { return QStringLiteral("qmpool\\_%\\_%1\\_%").arg(m_pool); }

    // Runs this program as a child that leaves `what`; its printed words.
    QStringList run(const QString& what)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QUILLMERE_TESTDB_CHILD"), what);
        env.insert(QStringLiteral("QUILLMERE_TEST_POOL"), m_pool);
        p.setProcessEnvironment(env);
        p.start(QCoreApplication::applicationFilePath(), {});
        if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            qWarning().noquote() << p.readAllStandardError();
            return {};
        }
        return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }

    int waiting(const char* catalog, const char* column)
    {
        return testdb::owner()
            .scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 LIKE ?").arg(QLatin1String(catalog), QLatin1String(column)), {poolPattern()})
            .toInt();
    }

private slots:
    void initTestCase() { SKIP_UNLESS_POSTGRES(); }
    void init()
    {
        testdb::fresh();
        m_pool = QStringLiteral("t%1x%2").arg(QCoreApplication::applicationPid()).arg(++m_pools);
    }
    void cleanup()
    {
        Connection& o = testdb::owner();
        QStringList names;
        for (RecordSet rs = o.open(QStringLiteral("SELECT datname FROM pg_database WHERE datname LIKE ? "
                                                  "UNION SELECT rolname FROM pg_roles WHERE rolname LIKE ?"),
                                   {poolPattern(), poolPattern()});
             !rs.Eof(); rs.MoveNext())
            names << rs.Fields(0).Value().toString();
        for (const QString& name : std::as_const(names)) {
            o.execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
            o.execute(QStringLiteral("DROP ROLE IF EXISTS %1").arg(name));
        }
    }

    // The next program starts on the database the last one left only when
    // the last one changed nothing but rows; else it gets a copy of its own
    // and the changed one is gone, its role with it.
    void theNextProgramTakesOnlyAnUnchangedDatabase_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<bool>("kept");
        QTest::newRow("rows only") << "rows" << true;
        QTest::newRow("a sequence moved") << "sequence" << true;
        QTest::newRow("a log-in left open") << "log-in" << true;
        QTest::newRow("a table made") << "table" << false;
        QTest::newRow("a grant taken back") << "grant" << false;
        QTest::newRow("a function changed") << "function" << false;
        QTest::newRow("the database's grants") << "database grant" << false;
        QTest::newRow("a setting of the role") << "role setting" << false;
    }
    void theNextProgramTakesOnlyAnUnchangedDatabase()
    {
        QFETCH(QString, what);
        QFETCH(bool, kept);
        const QStringList first = run(what);
        QCOMPARE(first.size(), 2);
        QCOMPARE(first[1].trimmed(), QStringLiteral("0"));
        QCOMPARE(waiting("pg_database", "datname"), kept ? 1 : 0);
        QCOMPARE(waiting("pg_roles", "rolname"), kept ? 1 : 0);

        const QStringList second = run(QStringLiteral("rows"));
        QCOMPARE(second.size(), 2);
        QCOMPARE(second[0] == first[0], kept);
        QCOMPARE(second[1].trimmed(), QStringLiteral("0"));
        QCOMPARE(waiting("pg_database", "datname"), 1);
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString what = qEnvironmentVariable("QUILLMERE_TESTDB_CHILD");
    if (!what.isEmpty())
        return child(what);
    TestTestDatabases t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}
#include "test_testdatabases.moc"
