// quillmere-dbsetup on PostgreSQL gives the workstations' role, on every run,
// the limits that end what a cut-off workstation leaves on the server.
#include "hospitaldb/approle.h"
#include "platform/db/connection.h"
#include "support/testdb.h"
#include "support/testowner.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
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
};

QTEST_GUILESS_MAIN(TestDbsetupRole)
#include "test_dbsetuprole.moc"
