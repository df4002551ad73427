// A workstation cut off in the middle of a save can leave its transaction
// open on the server, holding its row locks, with nobody left to end it. The
// server ends it within seconds, so another workstation's write of the same
// rows goes through instead of waiting for it.
#include "hospitaldb/approle.h"
#include "platform/db/connection.h"
#include "support/testdb.h"
#include "support/testowner.h"

#include <QElapsedTimer>
#include <QtTest>

class TestOrphanedTransactions : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        testdb::fresh();
        testdb::owner().execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, value) VALUES ('Counter', '100')"));
    }
    void cleanup()
    {
        // Back to the settings every other test runs with.
        if (testdb::isPostgres())
            QCOMPARE(hospitaldb::limitOrphanedSessions(testdb::owner(), testdb::appRole(), testdb::orphanedTransactionSeconds()), QString());
    }

    // Every new session of the workstations' role starts with the settings
    // quillmere-dbsetup gives it.
    void roleSessionsStartWithTheLimits_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("value");
        QTest::newRow("idle transaction") << "idle_in_transaction_session_timeout"
                                          << QStringLiteral("%1s").arg(testdb::orphanedTransactionSeconds());
        QTest::newRow("keepalive after") << "tcp_keepalives_idle"
                                         << "10";
        QTest::newRow("keepalive every") << "tcp_keepalives_interval"
                                         << "5";
        QTest::newRow("keepalives lost") << "tcp_keepalives_count"
                                         << "3";
        QTest::newRow("sent and never acknowledged") << "tcp_user_timeout"
                                                     << "30000";
        QTest::newRow("client gone while a statement runs") << "client_connection_check_interval"
                                                            << "5s";
    }
    void roleSessionsStartWithTheLimits()
    {
        SKIP_UNLESS_POSTGRES();
        QFETCH(QString, setting);
        QFETCH(QString, value);
        Connection workstation(QStringLiteral("workstation"));
        workstation.connect(testdb::spec());
        QCOMPARE(workstation.scalar(QStringLiteral("SELECT current_setting(?)"), {setting}).toString(), value);
        QVERIFY(hospitaldb::roleSettings(testdb::owner(), testdb::appRole()).contains(setting + QLatin1Char('=') + value));
    }

    // The cut-off workstation's transaction locked a row and then heard
    // nothing more; another workstation's write of that row waits only until
    // the server ends the orphan, then lands. (The test's role gets a limit
    // of one second, so that the wait stays short.)
    void anOrphanedTransactionIsEnded()
    {
        SKIP_UNLESS_POSTGRES();
        QCOMPARE(hospitaldb::limitOrphanedSessions(testdb::owner(), testdb::appRole(), 1), QString());
        Connection cutOff(QStringLiteral("cut_off_workstation"));
        cutOff.connect(testdb::spec());
        const qlonglong orphan = cutOff.scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
        cutOff.BeginTrans();
        QCOMPARE(cutOff.openLocked(QStringLiteral("SELECT value FROM STATION..tbNurseSetup WHERE Field = 'Counter'")).Fields(0).toString(),
                 QStringLiteral("100"));

        QElapsedTimer waited;
        waited.start();
        QCOMPARE(db().execute(QStringLiteral("UPDATE STATION..tbNurseSetup SET value = '101' WHERE Field = 'Counter'")), 1);
        QVERIFY2(waited.elapsed() < 8000, qPrintable(QString::number(waited.elapsed())));
        QCOMPARE(db().scalar(QStringLiteral("SELECT value FROM STATION..tbNurseSetup WHERE Field = 'Counter'")).toString(), QStringLiteral("101"));
        QTRY_COMPARE(testdb::owner().scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = ?"), {orphan}).toInt(), 0);
        // What the orphan would still send runs nowhere.
        QVERIFY_THROWS_EXCEPTION(DbError, cutOff.execute(QStringLiteral("UPDATE STATION..tbNurseSetup SET value = '999'")));
        cutOff.RollbackAfterFailure();
        QCOMPARE(db().scalar(QStringLiteral("SELECT value FROM STATION..tbNurseSetup WHERE Field = 'Counter'")).toString(), QStringLiteral("101"));
    }

    // A transaction that keeps talking is no orphan, however long it lasts.
    void aBusyTransactionIsKept()
    {
        SKIP_UNLESS_POSTGRES();
        QCOMPARE(hospitaldb::limitOrphanedSessions(testdb::owner(), testdb::appRole(), 1), QString());
        Connection workstation(QStringLiteral("busy_workstation"));
        workstation.connect(testdb::spec());
        Transaction t(workstation);
        for (int i = 0; i < 6; ++i) {
            workstation.execute(QStringLiteral("UPDATE STATION..tbNurseSetup SET value = ? WHERE Field = 'Counter'"), {QString::number(101 + i)});
            QTest::qWait(400);
        }
        t.commit();
        QCOMPARE(db().scalar(QStringLiteral("SELECT value FROM STATION..tbNurseSetup WHERE Field = 'Counter'")).toString(), QStringLiteral("106"));
    }
};

QTEST_GUILESS_MAIN(TestOrphanedTransactions)
#include "test_orphanedtransactions.moc"
