// quillmere-dbsetup on PostgreSQL gives the workstations' role, on every run,
// the limits that end what a cut-off workstation leaves on the server, and
// finds out before it changes anything whether it may make that role; a role
// an administrator made, which the owner may not change, is left to the
// administrator with a status of its own.
#include "hospitaldb/approle.h"
#include "platform/db/connection.h"
#include "support/testdb.h"
#include "support/testowner.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>
#include <QtTest>

namespace {

// A database of its own, owned by a role that may not make or change roles,
// and the name of the workstations' role a run is to use; all three are
// dropped at the end. `admin` is the test server's superuser.
struct SeparateOwner {
    const QString tag = QString::number(QCoreApplication::applicationPid());
    const QString owner = QStringLiteral("qmtest_owner_") + tag;
    const QString database = QStringLiteral("qmtest_ownerdb_") + tag;
    const QString role = QStringLiteral("qmtest_newapp_") + tag;
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/quillmere-dbsetup");
    Connection admin{QStringLiteral("dbsetup_admin")};

    SeparateOwner()
    {
        admin.connect(qEnvironmentVariable("QUILLMERE_TEST_DATABASE"));
        admin.execute(QStringLiteral("CREATE ROLE %1 LOGIN NOCREATEROLE").arg(owner));
        admin.execute(QStringLiteral("CREATE DATABASE %1 OWNER %2").arg(database, owner));
    }
    ~SeparateOwner()
    {
        admin.execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(database));
        admin.execute(QStringLiteral("DROP ROLE IF EXISTS %1").arg(role));
        admin.execute(QStringLiteral("DROP ROLE IF EXISTS %1").arg(owner));
        admin.close();
    }
    bool built() const { return QFileInfo::exists(program); }
    // The database as the superuser reaches it.
    QString inside() const
    {
        QUrl url(qEnvironmentVariable("QUILLMERE_TEST_DATABASE"));
        url.setPath(QLatin1Char('/') + database);
        return url.toString();
    }
    // Runs quillmere-dbsetup as the owner; its exit status (-1 when it did
    // not end by itself) and, in `out`, all it wrote.
    int run(const QStringList& options, QString* out) const
    {
        QUrl url(testdb::ownerSpec());
        url.setUserName(owner);
        url.setPath(QLatin1Char('/') + database);
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(program, QStringList{url.toString()} + options + QStringList{QStringLiteral("--app-role"), role});
        const bool finished = p.waitForFinished(300000);
        *out = QString::fromUtf8(p.readAll());
        return finished && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
};

} // namespace

class TestDbsetupRole : public QObject {
    Q_OBJECT

private slots:
    void init() { testdb::fresh(); }

    // A role without the limits (made by hand, or before they existed) has
    // them after a run that finds the schema already up to date.
    void aRunSetsTheRoleLimits()
    {
        SKIP_UNLESS_POSTGRES();
        const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/quillmere-dbsetup");
        if (!QFileInfo::exists(program))
            QSKIP("quillmere-dbsetup is not built beside the tests");
        Connection& owner = testdb::owner();
        const QString role = testdb::appRole();
        owner.execute(QStringLiteral("ALTER ROLE %1 IN DATABASE %2 RESET ALL")
                          .arg(role, owner.scalar(QStringLiteral("SELECT quote_ident(current_database())")).toString()));
        QCOMPARE(hospitaldb::roleSettings(owner, role), QStringList());

        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(program, {testdb::ownerSpec(), QStringLiteral("--app-role"), role});
        QVERIFY(p.waitForFinished(120000));
        const QString out = QString::fromUtf8(p.readAll());
        QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0, qPrintable(out));
        QVERIFY2(out.contains(QLatin1String("Schema already at version")), qPrintable(out));

        QStringList expected{QStringLiteral("idle_in_transaction_session_timeout=10s"), QStringLiteral("tcp_keepalives_count=3"),
                             QStringLiteral("tcp_keepalives_idle=10"), QStringLiteral("tcp_keepalives_interval=5")};
        const int version = owner.scalar(QStringLiteral("SELECT current_setting('server_version_num')::int")).toInt();
        if (version >= 120000)
            expected << QStringLiteral("tcp_user_timeout=30000");
        if (version >= 140000)
            expected << QStringLiteral("client_connection_check_interval=5s");
        expected.sort();
        QCOMPARE(hospitaldb::roleSettings(owner, role), expected);
    }

    // An administrator on the server's machine runs it over the server's
    // local socket, as psql does, in libpq's forms of such an address; the
    // address it then gives for the workstations connects as their role.
    void aRunOverTheLocalSocket_data()
    {
        QTest::addColumn<QString>("form"); // %1 the socket's folder, %2 the port, %3 the owner, %4 the database
        QTest::newRow("folder in ?host=") << "postgresql://%3@/%4?host=%1&port=%2";
        QTest::newRow("no host, all in the query") << "postgresql:///%4?user=%3&host=%1&port=%2";
    }
    void aRunOverTheLocalSocket()
    {
        SKIP_UNLESS_POSTGRES();
        QFETCH(QString, form);
        const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/quillmere-dbsetup");
        if (!QFileInfo::exists(program))
            QSKIP("quillmere-dbsetup is not built beside the tests");
        Connection& owner = testdb::owner();
        const QString folder = owner.scalar(QStringLiteral("select split_part(current_setting('unix_socket_directories'), ',', 1)")).toString();
        const QUrl url(testdb::ownerSpec());
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(program, {form.arg(folder, QString::number(url.port()), url.userName(), url.path().mid(1)), QStringLiteral("--app-role"), testdb::appRole()});
        QVERIFY(p.waitForFinished(120000));
        const QString out = QString::fromUtf8(p.readAll());
        QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0, qPrintable(out));
        QVERIFY2(out.contains(QLatin1String("Schema already at version")), qPrintable(out));
        const QRegularExpressionMatch given = QRegularExpression(QStringLiteral("QUILLMERE_DATABASE='?([^'\\n]+)")).match(out);
        QVERIFY2(given.hasMatch(), qPrintable(out));
        Connection workstation(QStringLiteral("socket_workstation"));
        workstation.connect(given.captured(1));
        QCOMPARE(workstation.scalar(QStringLiteral("select current_user")).toString(), testdb::appRole());
    }

    // An owner who may not make roles, with no workstations' role yet: the
    // run changes nothing and says which right is missing and what an
    // administrator runs; once that is done, the same run makes it all.
    void anOwnerWhoMayNotMakeRolesIsToldFirst()
    {
        SKIP_UNLESS_POSTGRES();
        SeparateOwner s;
        if (!s.built())
            QSKIP("quillmere-dbsetup is not built beside the tests");

        QString out;
        QCOMPARE(s.run({QStringLiteral("--demo")}, &out), 1);
        for (const QString& said : {QStringLiteral("may not make roles (the CREATEROLE right), so nothing was changed"),
                                    QStringLiteral("ALTER ROLE %1 CREATEROLE;").arg(s.owner), QStringLiteral("CREATE ROLE %1 LOGIN;").arg(s.role)})
            QVERIFY2(out.contains(said), qPrintable(out));
        {
            Connection look(QStringLiteral("dbsetup_look"));
            look.connect(s.inside());
            QCOMPARE(look.scalar(QStringLiteral("SELECT count(*) FROM pg_namespace WHERE nspname NOT LIKE 'pg\\_%' "
                                                "AND nspname NOT IN ('public', 'information_schema')"))
                         .toInt(),
                     0);
            QCOMPARE(look.scalar(QStringLiteral("SELECT count(*) FROM pg_extension WHERE extname <> 'plpgsql'")).toInt(), 0);
            look.close();
        }
        QCOMPARE(s.admin.scalar(QStringLiteral("SELECT count(*) FROM pg_roles WHERE rolname = ?"), {s.role}).toInt(), 0);

        s.admin.execute(QStringLiteral("ALTER ROLE %1 CREATEROLE").arg(s.owner));
        QCOMPARE(s.run({QStringLiteral("--demo")}, &out), 0);
        for (const QString& said : {QStringLiteral("Demo hospital of client"), QStringLiteral("Application role %1 created.").arg(s.role)})
            QVERIFY2(out.contains(said), qPrintable(out));
    }

    // The workstations' role made beforehand by an administrator, and an
    // owner who may not change it: the run sets up the database but ends
    // with a status of its own, and tells in its own words what an
    // administrator runs (the role's settings and its password, the latter
    // as the postgres user over the server's local socket), with no refusal
    // of the server's on the way. Once the administrator ran them, the
    // command the run names last, run as printed, finds them and ends with 0.
    void aRoleMadeBeforehandIsLeftToAnAdministrator()
    {
        SKIP_UNLESS_POSTGRES();
        SeparateOwner s;
        if (!s.built())
            QSKIP("quillmere-dbsetup is not built beside the tests");
        s.admin.execute(QStringLiteral("CREATE ROLE %1 LOGIN").arg(s.role));

        QString out;
        const int status = s.run({QStringLiteral("--demo")}, &out);
        QVERIFY2(status != 0 && status != 1 && status != 2, qPrintable(out));
        QString help;
        QCOMPARE(s.run({QStringLiteral("--help")}, &help), 0);
        QVERIFY2(help.contains(QStringLiteral("  %1  the database is set up, but the owner may not change the workstations' role").arg(status)),
                 qPrintable(help));
        const QString database = s.admin.scalar(QStringLiteral("SELECT quote_ident(?)"), {s.database}).toString();
        for (const QString& said :
             {QStringLiteral("Demo hospital of client"), QStringLiteral("%1 may not change the role %2").arg(s.owner, s.role),
              QStringLiteral("An administrator (a superuser) runs, in this database:"),
              QStringLiteral("    ALTER ROLE %1 IN DATABASE %2 SET idle_in_transaction_session_timeout = '10s';").arg(s.role, database),
              QStringLiteral("    su - postgres -c 'psql -p %1 -d %2 -c \"\\password %3\"'\n")
                  .arg(QString::number(QUrl(testdb::ownerSpec()).port()), s.database, s.role)})
            QVERIFY2(out.contains(said), qPrintable(out));
        // The owner is not sent to do what the server refuses him.
        for (const QString& unsaid : {QStringLiteral("-U %1 -d").arg(s.owner), QStringLiteral("the database said"), QStringLiteral("ERROR"),
                                      QStringLiteral("permission denied")})
            QVERIFY2(!out.contains(unsaid), qPrintable(out));
        {
            Connection look(QStringLiteral("dbsetup_look"));
            look.connect(s.inside());
            QVERIFY(look.scalar(QStringLiteral("SELECT count(*) FROM pg_namespace WHERE nspname = 'password'")).toInt() == 1);
            QCOMPARE(hospitaldb::roleSettings(look, s.role), QStringList());
            // The administrator runs what he was given.
            const QStringList lines = out.split(QLatin1Char('\n'));
            int ran = 0;
            for (const QString& line : lines)
                if (line.startsWith(QLatin1String("    ALTER ROLE"))) {
                    look.execute(line.trimmed().chopped(1));
                    ++ran;
                }
            QVERIFY(ran >= 4);
            look.close();
        }

        // The command the run names for after the administrator's steps,
        // run as printed.
        const QStringList lines = out.split(QLatin1Char('\n'));
        const qsizetype closing = lines.indexOf(QRegularExpression(QStringLiteral(".*ends with exit status 0.*")));
        QVERIFY2(closing >= 0 && closing + 1 < lines.size() && lines.at(closing + 1).startsWith(QLatin1String("    ")), qPrintable(out));
        QProcess again;
        again.setProcessChannelMode(QProcess::MergedChannels);
        again.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), lines.at(closing + 1)});
        QVERIFY(again.waitForFinished(300000));
        out = QString::fromUtf8(again.readAll());
        QVERIFY2(again.exitStatus() == QProcess::NormalExit && again.exitCode() == 0, qPrintable(lines.at(closing + 1) + QLatin1Char('\n') + out));
        for (const QString& said : {QStringLiteral("Schema already at version"), QStringLiteral("The server ends a transaction of %1").arg(s.role),
                                    QStringLiteral("an administrator (a superuser) gives it one")})
            QVERIFY2(out.contains(said), qPrintable(out));
        QVERIFY2(!out.contains(QStringLiteral("ALTER ROLE")) && !out.contains(QStringLiteral("the database said")), qPrintable(out));
    }
};

QTEST_GUILESS_MAIN(TestDbsetupRole)
#include "test_dbsetuprole.moc"
