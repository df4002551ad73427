// quillmere-dbsetup on PostgreSQL gives the workstations' role, on every run,
// the limits that end what a cut-off workstation leaves on the server, and
// finds out before it changes anything whether it may make that role.
#include "hospitaldb/approle.h"
#include "platform/db/connection.h"
#include "support/testdb.h"
#include "support/testowner.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QUrl>
#include <QtTest>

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

    // An owner who may not make roles, with no workstations' role yet: the
    // run changes nothing and says which right is missing and what an
    // administrator runs; once that is done, the same run makes it all.
    void anOwnerWhoMayNotMakeRolesIsToldFirst()
    {
        SKIP_UNLESS_POSTGRES();
        const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/quillmere-dbsetup");
        if (!QFileInfo::exists(program))
            QSKIP("quillmere-dbsetup is not built beside the tests");
        const QString tag = QString::number(QCoreApplication::applicationPid());
        const QString owner = QStringLiteral("qmtest_owner_") + tag;
        const QString database = QStringLiteral("qmtest_ownerdb_") + tag;
        const QString role = QStringLiteral("qmtest_newapp_") + tag;
        Connection admin(QStringLiteral("dbsetup_admin"));
        admin.connect(qEnvironmentVariable("QUILLMERE_TEST_DATABASE"));
        admin.execute(QStringLiteral("CREATE ROLE %1 LOGIN NOCREATEROLE").arg(owner));
        admin.execute(QStringLiteral("CREATE DATABASE %1 OWNER %2").arg(database, owner));
        const auto dropped = qScopeGuard([&] {
            admin.execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(database));
            admin.execute(QStringLiteral("DROP ROLE IF EXISTS %1").arg(role));
            admin.execute(QStringLiteral("DROP ROLE IF EXISTS %1").arg(owner));
        });
        QUrl url(testdb::ownerSpec());
        url.setUserName(owner);
        url.setPath(QLatin1Char('/') + database);
        const QStringList args{url.toString(), QStringLiteral("--demo"), QStringLiteral("--app-role"), role};
        auto run = [&](QString* out) {
            QProcess p;
            p.setProcessChannelMode(QProcess::MergedChannels);
            p.start(program, args);
            const bool finished = p.waitForFinished(300000);
            *out = QString::fromUtf8(p.readAll());
            return finished && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        };

        QString out;
        QCOMPARE(run(&out), 1);
        for (const QString& said : {QStringLiteral("may not make roles (the CREATEROLE right), so nothing was changed"),
                                    QStringLiteral("ALTER ROLE %1 CREATEROLE;").arg(owner), QStringLiteral("CREATE ROLE %1 LOGIN;").arg(role)})
            QVERIFY2(out.contains(said), qPrintable(out));
        QUrl inside(qEnvironmentVariable("QUILLMERE_TEST_DATABASE"));
        inside.setPath(QLatin1Char('/') + database);
        {
            Connection look(QStringLiteral("dbsetup_look"));
            look.connect(inside.toString());
            QCOMPARE(look.scalar(QStringLiteral("SELECT count(*) FROM pg_namespace WHERE nspname NOT LIKE 'pg\\_%' "
                                                "AND nspname NOT IN ('public', 'information_schema')"))
                         .toInt(),
                     0);
            QCOMPARE(look.scalar(QStringLiteral("SELECT count(*) FROM pg_extension WHERE extname <> 'plpgsql'")).toInt(), 0);
            look.close();
        }
        QCOMPARE(admin.scalar(QStringLiteral("SELECT count(*) FROM pg_roles WHERE rolname = ?"), {role}).toInt(), 0);

        admin.execute(QStringLiteral("ALTER ROLE %1 CREATEROLE").arg(owner));
        QCOMPARE(run(&out), 0);
        for (const QString& said : {QStringLiteral("Demo hospital of client"), QStringLiteral("Application role %1 created.").arg(role)})
            QVERIFY2(out.contains(said), qPrintable(out));
    }
};

QTEST_GUILESS_MAIN(TestDbsetupRole)
#include "test_dbsetuprole.moc"
