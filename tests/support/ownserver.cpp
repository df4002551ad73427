/*
 * Makes a throwaway PostgreSQL cluster in a temporary folder and runs it for the life of the test
 * process. One shared record holds the folder, the program directory, the port and whether
 * commands go through the postgres user. start() fills it and the command helpers read it, so
 * stop() and startAgain() need a successful start() first. The connection string goes into the
 * environment only once the server has come up.
 */
#include "support/ownserver.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <memory>

namespace {

struct Server {
    std::unique_ptr<QTemporaryDir> dir;
    QString bin;
    int port = 0;
    bool asPostgres = false;
};

Server& server()
{
    static Server s;
    return s;
}

// Runs one of the server's programs, as the postgres user when the test runs
// as root (the server refuses to run as root).
bool run(const QString& program, const QStringList& args, QString* output = nullptr)
{
    const Server& s = server();
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    if (s.asPostgres)
        p.start(QStringLiteral("runuser"), QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), s.bin + QLatin1Char('/') + program} + args);
    else
        p.start(s.bin + QLatin1Char('/') + program, args);
    // One minute bounds the wait, and a crash counts as a failure just like a non-zero exit code.
    // With the channels merged, `output` carries the error text too.
    const bool ok = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (output)
        *output = QString::fromLocal8Bit(p.readAll());
    return ok;
}

// Until start() has made the folder, `dir` is null and this must not be called.
QString dataDir() { return server().dir->filePath(QStringLiteral("data")); }

bool startOn(int port)
{
    const Server& s = server();
    // -w holds pg_ctl until the server is ready or start-up fails, so true means it can be used at
    // once. Switching the flushes off is acceptable only because the data is thrown away
    // afterwards.
    return run(QStringLiteral("pg_ctl"),
               {QStringLiteral("-D"), dataDir(), QStringLiteral("-l"), s.dir->filePath(QStringLiteral("server.log")), QStringLiteral("-w"),
                QStringLiteral("-o"),
                QStringLiteral("-p %1 -k %2 -c listen_addresses=127.0.0.1 -c fsync=off -c synchronous_commit=off -c max_connections=60")
                    .arg(port)
                    .arg(s.dir->path()),
                QStringLiteral("start")});
}

} // namespace

namespace OwnServer {

bool start(QString* why)
{
    Server& s = server();
    QDir lib(QStringLiteral("/usr/lib/postgresql"));
    QStringList versions = lib.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    // Sorted as numbers, because by name "9" would come after "16" and pass for the newest. A name
    // that is not a whole number counts as 0.
    std::sort(versions.begin(), versions.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    if (versions.isEmpty()) {
        if (why)
            *why = QStringLiteral("PostgreSQL is not installed");
        return false;
    }
    s.bin = lib.filePath(versions.last() + QStringLiteral("/bin"));
    s.asPostgres = ::geteuid() == 0;
    // The postgres user must reach the folder: a TMPDIR that only root may
    // enter would fail initdb, so as root the folder goes under /tmp, as the
    // run's own test server's does.
    const QString base = s.asPostgres ? QStringLiteral("/tmp") : QDir::tempPath();
    s.dir = std::make_unique<QTemporaryDir>(base + QStringLiteral("/quillmere-ownpg-XXXXXX"));
    if (s.asPostgres) {
        const passwd* pw = ::getpwnam("postgres");
        if (!pw || ::chown(QFile::encodeName(s.dir->path()).constData(), pw->pw_uid, pw->pw_gid) != 0) {
            if (why)
                *why = QStringLiteral("the folder cannot be given to the postgres user");
            return false;
        }
    }
    QString said;
    if (!run(QStringLiteral("initdb"), {QStringLiteral("-D"), dataDir(), QStringLiteral("-U"), QStringLiteral("quillmere"), QStringLiteral("--auth=trust"), QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--locale=C.UTF-8")},
             &said)) {
        if (why)
            *why = QStringLiteral("initdb failed: ") + said;
        return false;
    }
    // The server binds its port itself; one taken meanwhile is tried again elsewhere.
    for (int attempt = 0; attempt < 10 && !s.port; ++attempt) {
        // bounded(40000) gives 0 to 39999, so the port lies between 20000 and 59999.
        const int port = 20000 + int(QRandomGenerator::global()->bounded(40000));
        if (startOn(port))
            s.port = port;
    }
    if (!s.port) {
        if (why)
            *why = QStringLiteral("the server did not start");
        return false;
    }
    // Should this process die, its server goes with it.
    QProcess::startDetached(QStringLiteral("sh"),
                            {QStringLiteral("-c"), QStringLiteral("while kill -0 %1 2>/dev/null; do sleep 2; done; %2 %3/pg_ctl -D %4 -m immediate stop; rm -rf %5").arg(QCoreApplication::applicationPid()).arg(s.asPostgres ? QStringLiteral("runuser -u postgres --") : QString(), s.bin, dataDir(), s.dir->path())});
    // The shared record is destroyed when the process exits, and would take the folder away under
    // a running server. From here on the watcher removes it, after stopping the server; a start()
    // that failed earlier still leaves that to QTemporaryDir.
    s.dir->setAutoRemove(false);
    qputenv("QUILLMERE_TEST_DATABASE", QStringLiteral("postgresql://quillmere@127.0.0.1:%1/postgres").arg(s.port).toUtf8());
    return true;
}

void stop() { run(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), dataDir(), QStringLiteral("-m"), QStringLiteral("fast"), QStringLiteral("-w"), QStringLiteral("stop")}); }

// The port is kept across stop(), so the address already in the environment stays right.
bool startAgain() { return startOn(server().port); }

} // namespace OwnServer
