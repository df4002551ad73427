// A connection pooler between the workstations and the server passes one
// session on the server from one of its clients to another, and with it
// whatever the session holds: the log-in's token above all. The program
// refuses to work through one, in words that say it is a pooler and what
// works instead, so no log-in of a workstation is ever left in a session
// that another connection is handed.
#include "hospitaldb/approle.h"
#include "hospitaldb/passwords.h"
#include "platform/db/connection.h"
#include "support/loopback.h"
#include "support/testdb.h"
#include "support/testowner.h"

#include <QtTest>

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <unistd.h>

namespace {

// PgBouncer on a free port of the loopback address, in front of the test's
// server, started and stopped by the test. One server session per user
// and database, so every client of the pooler is handed the same one.
// With `ignoreOptions` it drops the start-up options it does not pass on
// (as an administrator sets it for clients that send them), else it
// refuses them, as it does by default.
class Pooler {
public:
    Pooler(const QString& mode, bool ignoreOptions)
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("pgbouncer"), {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")});
        if (program.isEmpty()) {
            m_failure = QStringLiteral("pgbouncer is not installed (scripts/setup installs it)");
            return;
        }
        // Run as root, it drops to the server's own user, who must read its files.
        const bool root = geteuid() == 0;
        QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup);
        const QUrl server(testdb::spec());
        write(QStringLiteral("users.txt"), QStringLiteral("\"%1\" \"\"\n").arg(server.userName()));
        for (int attempt = 0; attempt < 5 && m_port == 0; ++attempt) {
            int port = 0;
            const int probe = loopback::listen(&port);
            if (probe < 0)
                continue;
            ::close(probe);
            write(QStringLiteral("pooler.ini"),
                  QStringLiteral("[databases]\n* = host=%1 port=%2\n"
                                 "[pgbouncer]\nlisten_addr = 127.0.0.1\nlisten_port = %3\nunix_socket_dir =\n"
                                 "auth_type = trust\nauth_file = %4\npool_mode = %5\ndefault_pool_size = 1\nlogfile =\n"
                                 "ignore_startup_parameters = %6\n")
                      .arg(server.host())
                      .arg(server.port())
                      .arg(port)
                      .arg(m_dir.filePath(QStringLiteral("users.txt")), mode, ignoreOptions ? QStringLiteral("options") : QString()));
            m_process.setProcessChannelMode(QProcess::MergedChannels);
            QStringList args;
            if (root)
                args << QStringLiteral("-u") << QStringLiteral("postgres");
            m_process.start(program, args << m_dir.filePath(QStringLiteral("pooler.ini")));
            if (!m_process.waitForStarted(5000))
                break;
            QDeadlineTimer deadline(5000);
            while (m_process.state() == QProcess::Running && !deadline.hasExpired()) {
                if (const int client = loopback::connectTo(port); client >= 0) {
                    loopback::cut(client);
                    m_port = port;
                    break;
                }
                QThread::msleep(50);
            }
            if (m_port == 0)
                stop();
        }
        if (m_port == 0)
            m_failure = QStringLiteral("pgbouncer did not start: ") + QString::fromUtf8(m_process.readAll());
    }
    ~Pooler() { stop(); }
    Pooler(const Pooler&) = delete;
    Pooler& operator=(const Pooler&) = delete;

    const QString& failure() const { return m_failure; }
    // The test database's address through the pooler.
    QString spec() const
    {
        return loopback::testSpecAt(m_port);
    }

private:
    void write(const QString& name, const QString& text)
    {
        QFile f(m_dir.filePath(name));
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(text.toUtf8());
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
    QString m_failure;
};

int serverSessionsOf(const QString& employee)
{
    return testdb::owner().scalar(QStringLiteral("SELECT count(*) FROM password.tbloginsessions WHERE employeeid = ?"), {employee}).toInt();
}

} // namespace

class TestPooledSession : public QObject {
    Q_OBJECT
private slots:
    void init() { testdb::fresh(); }

    void noLogInIsLeftToAnotherConnection_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("ignoreOptions");
        QTest::addColumn<QString>("words");
        const QString passes = QStringLiteral("is reached through a connection pooler, which passes its sessions on the server "
                                              "from one connection to another.");
        QTest::newRow("transaction mode") << "transaction" << true << passes;
        QTest::newRow("session mode") << "session" << true << passes;
        QTest::newRow("start-up options refused") << "transaction" << false
                                                  << "is reached through a connection pooler, which refused the options this "
                                                     "program starts its session with.";
    }
    // The supervisor's workstation tries to connect and log in through the
    // pooler; then another client of it, which never logged in, is handed
    // the one session on the server: it holds no one's token, nor the
    // refused workstation's name, nor anything else the workstation sets,
    // and the server issued no log-in.
    void noLogInIsLeftToAnotherConnection()
    {
        SKIP_UNLESS_POSTGRES();
        QFETCH(QString, mode);
        QFETCH(bool, ignoreOptions);
        QFETCH(QString, words);
        testdb::owner().execute(QStringLiteral("INSERT INTO PASSWORD..tbpasswordmain (EmployeeID, LastName, OriginalDepartment, PasswordHash) "
                                               "VALUES ('SUPER01', 'TEST', '29', ?)"),
                                {hashPassword(QStringLiteral("super01"))});
        const int sessionsBefore = serverSessionsOf(QStringLiteral("SUPER01"));
        const Pooler pooler(mode, ignoreOptions);
        if (!pooler.failure().isEmpty())
            QFAIL(qPrintable(pooler.failure()));

        QString said;
        {
            Connection workstation(QStringLiteral("pooled_workstation"));
            try {
                workstation.connect(pooler.spec());
                hospitaldb::logIn(workstation, QStringLiteral("SUPER01"), QStringLiteral("super01"), QStringLiteral("29"));
            } catch (const DbError& e) {
                said = e.Description();
            }
            // The workstation goes without logging out, as one that is
            // switched off does; this process forgets its token.
            workstation.close();
            hospitaldb::logOut(workstation);
        }

        const QUrl url(pooler.spec());
        QString token = QStringLiteral("(not read)");
        QString left = QStringLiteral("(not read)");
        {
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("pooled_other"));
            other.setHostName(url.host());
            other.setPort(url.port());
            other.setUserName(url.userName());
            other.setDatabaseName(url.path().mid(1));
            QVERIFY2(other.open(), qPrintable(other.lastError().text()));
            QSqlQuery q(other);
            QVERIFY2(q.exec(QStringLiteral("select coalesce(current_setting('quillmere.session', true), ''), "
                                           "concat_ws(' ', coalesce(current_setting('quillmere.host_name', true), ''), "
                                           "nullif(current_setting('jit'), 'on'), nullif(current_setting('client_min_messages'), 'notice'))"))
                         && q.next(),
                     qPrintable(q.lastError().text()));
            token = q.value(0).toString();
            left = q.value(1).toString().trimmed();
            q.finish();
            other.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("pooled_other"));
        QVERIFY2(token.isEmpty(), qPrintable(QStringLiteral("another connection read the token %1").arg(token)));
        QVERIFY2(left.isEmpty(), qPrintable(QStringLiteral("the pooled session kept the refused workstation's settings: %1").arg(left)));
        QCOMPARE(serverSessionsOf(QStringLiteral("SUPER01")), sessionsBefore);
        QVERIFY2(said.contains(words), qPrintable(said));
        QVERIFY2(said.contains(QLatin1String("connects only directly to the PostgreSQL server")), qPrintable(said));
        QVERIFY2(!said.contains(QLatin1String("cannot be reached")), qPrintable(said));
    }
};

QTEST_GUILESS_MAIN(TestPooledSession)
#include "test_pooledsession.moc"
