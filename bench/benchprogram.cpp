#include "benchprogram.h"

#include "components/clsCurrentuser.h"
#include "components/registry.h"
#include "mainwindow/mainlinks.h"
#include "mainwindow/startup.h"
#include "platform/db/clock.h"
#include "platform/db/connection.h"
#include "shared/frmTransaction_UserValidation.h"
#include "shared/globals.h"
#include "hospitaldb/approle.h"
#include "support/delayproxy.h"
#include "support/loopback.h"
#include "support/testdb.h"
#include "support/testowner.h"
#include "support/testuser.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace bench {

namespace {

// Windows draw offscreen unless told otherwise; set before the application is made.
int& offscreenUnlessSet(int& argc)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return argc;
}

// The network between db() and the server, while a Program has one.
DelayProxy* gNetwork = nullptr;
// The connection beside it that fills the database, once asked for.
Connection* gDirect = nullptr;

bool onNetwork() { return gNetwork != nullptr; }

qint64 roundTripsNow() { return db().roundTrips(); }

// How long the calling thread has waited for a processor since it started:
// the kernel's count of its time runnable and not running, which another
// program on the machine takes; a wait for the server or the network is
// not in it (0 where the kernel keeps no count).
qint64 waitedNs()
{
    QFile f(QStringLiteral("/proc/thread-self/schedstat"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = f.readAll().simplified().split(' ');
    return fields.size() >= 2 ? fields.at(1).toLongLong() : 0;
}

// How long the network kept the program waiting since `from`.
double carriedMsSince(std::chrono::steady_clock::time_point from)
{
    return onNetwork() ? double(gNetwork->carried(from, std::chrono::steady_clock::now()).count()) / 1e6 : 0;
}

// A number of the environment, `fallback` when unset; a value that is not
// one ends the benchmark rather than measure something else than asked.
double setting(const char* name, double fallback, double least, bool whole)
{
    if (qEnvironmentVariableIsEmpty(name))
        return fallback;
    bool ok = false;
    const double value = qEnvironmentVariable(name).toDouble(&ok);
    if (!ok || value < least || (whole && value != std::floor(value)))
        fail(QStringLiteral("%1=%2 is not a %3 of at least %4")
                 .arg(QLatin1String(name), qEnvironmentVariable(name), whole ? QStringLiteral("whole number") : QStringLiteral("number"))
                 .arg(least));
    return value;
}

// The file in QUILLMERE_BENCH_FIGURES where a run of this benchmark on this
// engine and network leaves its figures; empty when no folder is named.
QString figuresFile(bool atDistance)
{
    const QString folder = qEnvironmentVariable("QUILLMERE_BENCH_FIGURES");
    if (folder.isEmpty())
        return QString();
    QString mode = db().engine() == Engine::PostgreSQL ? QStringLiteral("postgresql") : QStringLiteral("sqlite");
    if (atDistance)
        mode += QStringLiteral("-rtt%1ms").arg(roundTripMs());
    return QDir(folder).filePath(QStringLiteral("%1.%2").arg(QCoreApplication::applicationName(), mode));
}

void record(const QString& what, const Figure& f)
{
    const QString path = figuresFile(roundTripMs() > 0);
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::Append | QIODevice::Text))
        fail(QStringLiteral("the figures cannot be written to %1").arg(path));
    const auto n = [](double v) { return QString::number(v, 'f', 1); };
    QTextStream(&file) << n(f.ms) << '\t' << f.roundTrips << '\t' << n(f.networkMs) << '\t' << n(f.waitedMs) << '\t' << n(f.least())
                       << '\t' << n(f.leastOwn()) << '\t' << what << '\n';
}

// One turn's figure as it was left: its middle and its least run, whole
// and its own.
struct Turn {
    double ms = 0;
    double ownMs = 0;
    double leastMs = 0;
    double leastOwnMs = 0;
};

// Every figure the runs of this benchmark left in `path`, by what it is, in
// the order of the runs.
QHash<QString, QList<Turn>> readFigures(const QString& path)
{
    QHash<QString, QList<Turn>> read;
    QFile file(path);
    if (!path.isEmpty() && file.open(QIODevice::ReadOnly | QIODevice::Text))
        for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QStringList parts = line.split(QLatin1Char('\t'));
            if (parts.size() == 7) {
                const Figure left{.ms = parts.at(0).toDouble(), .networkMs = parts.at(2).toDouble(), .waitedMs = parts.at(3).toDouble()};
                read[parts.at(6)] << Turn{left.ms, left.ownMs(), parts.at(4).toDouble(), parts.at(5).toDouble()};
            }
        }
    return read;
}

// The least of the figures, -1 for none. A busy machine only ever slows a
// run down, so the turn it disturbed least is the nearest to what the code
// itself takes, and it moves least from one run of scripts/bench to the
// next; a middle moves with the load.
// The least of the turns' least runs; with `own`, of their own times: the
// part the network and another program on the machine do not explain.
double best(const QList<Turn>& turns, bool own = false)
{
    double least = -1;
    for (const Turn& t : turns) {
        const double ms = own ? t.leastOwnMs : t.leastMs;
        least = least < 0 ? ms : std::min(least, ms);
    }
    return least;
}

// The same figure on the server's own machine: the least own time of its
// turns, or -1.
double directFigure(const QString& what)
{
    static const QHash<QString, QList<Turn>> figures = readFigures(figuresFile(false));
    return best(figures.value(what), true);
}

// The figures the earlier turns of this benchmark, on this engine and
// network, left for `what`; read before this run adds its own.
QList<Turn> earlierTurns(const QString& what)
{
    static const QHash<QString, QList<Turn>> figures = readFigures(figuresFile(roundTripMs() > 0));
    return figures.value(what);
}

// How many turns scripts/bench runs each benchmark in on this engine
// (QUILLMERE_BENCH_TURNS, 1 unless set): a figure is held in the last, as
// the best of every turn's.
int turns() { return int(setting("QUILLMERE_BENCH_TURNS", 1, 1, true)); }

// The budget a figure is held to in this run, said as "budget 150 ms", its
// limit in milliseconds (0: not held), whether the figure waited for more
// round trips than the budget states, which misses it whatever the time,
// and whether its own time is held (to its direct one's).
struct Limit {
    QString said;
    double ms = 0;
    bool overRoundTrips = false;
    bool own = false;
};
Limit limitOf(const QString& what, const Budget& b, qint64 roundTrips)
{
    const auto ms = [](double v) { return QString::number(v, 'f', v < 10 ? 1 : 0) + QStringLiteral(" ms"); };
    if (!b.held)
        return {};
    double fixed = 0;
    if (db().engine() != Engine::PostgreSQL)
        fixed = b.sqliteMs;
    else if (roundTripMs() == 0)
        return {QStringLiteral("held at 1 ms round trip"), 0};
    else if (roundTripMs() != 1)
        return {QStringLiteral("budgets hold at 1 ms round trip"), 0};
    else if (b.roundTrips >= 0 && scale() == 1 && roundTrips > b.roundTrips)
        // Counted, not timed: a round trip the code gained misses on any
        // machine, however much time the budget leaves.
        return {QStringLiteral("more than the %1 round trip(s) stated").arg(b.roundTrips), 0, true};
    else if (b.networkMs > 0)
        fixed = b.networkMs;
    else {
        const double directly = directFigure(what);
        if (directly < 0)
            return {QStringLiteral("no direct figure to hold it to"), 0};
        const double spread = std::max(kSpread * directly, kLeastSpreadMs);
        const double limit = directly + spread;
        const QString allowed = spread > kSpread * directly ? QStringLiteral("%1 directly + %2").arg(ms(directly), ms(spread))
                                                            : QStringLiteral("%1 x %2 directly").arg(1 + kSpread).arg(ms(directly));
        return {QStringLiteral("budget %1 = %2").arg(allowed, ms(limit)), limit, false, true};
    }
    if (fixed <= 0)
        return {};
    if (scale() != 1)
        return {QStringLiteral("budget %1 at scale 1").arg(ms(fixed)), 0};
    return {QStringLiteral("budget %1").arg(ms(fixed)), fixed};
}

} // namespace

bool isShort() { return !qEnvironmentVariableIsEmpty("QUILLMERE_BENCH_SHORT"); }

int scale() { return int(setting("QUILLMERE_BENCH_SCALE", 1, 1, true)); }

int volume(int full, int few) { return isShort() ? few : full * scale(); }

double roundTripMs() { return setting("QUILLMERE_BENCH_RTT_MS", 0, 0, false); }

Figure median(const QList<Figure>& figures)
{
    QList<Figure> sorted = figures;
    std::sort(sorted.begin(), sorted.end(), [](const Figure& a, const Figure& b) { return a.ms < b.ms; });
    const qsizetype n = sorted.size();
    Figure middle = sorted.at(n / 2);
    if (n % 2 == 0) {
        const Figure& low = sorted.at(n / 2 - 1);
        middle.ms = (low.ms + middle.ms) / 2;
        middle.networkMs = (low.networkMs + middle.networkMs) / 2;
        middle.waitedMs = (low.waitedMs + middle.waitedMs) / 2;
    }
    middle.leastMs = middle.leastOwnMs = -1;
    for (const Figure& f : figures) {
        middle.leastMs = middle.leastMs < 0 ? f.least() : std::min(middle.leastMs, f.least());
        middle.leastOwnMs = middle.leastOwnMs < 0 ? f.leastOwn() : std::min(middle.leastOwnMs, f.leastOwn());
    }
    return middle;
}

// The network's time and the waits are read inside the clock's, so that
// they are never more than the figure.
Stopwatch::Stopwatch() : m_roundTrips(roundTripsNow())
{
    m_timer.start();
    m_from = std::chrono::steady_clock::now();
    m_waitedNs = waitedNs();
}

Figure Stopwatch::elapsed() const
{
    const double waited = double(waitedNs() - m_waitedNs) / 1e6;
    const double network = carriedMsSince(m_from);
    return {m_timer.nsecsElapsed() / 1e6, roundTripsNow() - m_roundTrips, network, waited};
}

// A hospital's server keeps statistics of its tables, which its autovacuum
// gathers within a minute of a change: the rows a benchmark filled (through
// direct()) get theirs before the next timing, so that the server plans the
// timed queries as it would at a hospital.
namespace {

bool gStatisticsDue = false;

void gatherStatistics()
{
    if (!gStatisticsDue)
        return;
    gStatisticsDue = false;
    if (db().engine() == Engine::PostgreSQL)
        testdb::owner().execute(QStringLiteral("ANALYZE"));
}

// What the figures reported so far missed: a count (more round trips than
// stated), or only a time.
bool gCountedMiss = false;
bool gTimedMiss = false;

} // namespace

Figure timeMs(const std::function<void()>& f)
{
    gatherStatistics();
    const Stopwatch watch;
    f();
    return watch.elapsed();
}

Figure medianOf(int runs, const std::function<Figure()>& run)
{
    gatherStatistics();
    QList<Figure> t;
    for (int i = 0; i < (isShort() ? 1 : runs); ++i)
        t << run();
    return median(t);
}

Figure medianMs(int runs, const std::function<void()>& f, const std::function<void()>& before)
{
    return medianOf(runs, [&] {
        if (before)
            before();
        return timeMs(f);
    });
}

Pair medianPairMs(int runs, const std::function<Figure()>& first, const std::function<Figure()>& second)
{
    gatherStatistics();
    QList<Figure> a, b;
    for (int i = 0; i < (isShort() ? 1 : runs); ++i) {
        a << first();
        b << second();
    }
    return {median(a), median(b)};
}

bool report(const QString& what, const Figure& figure, const Budget& budget)
{
    // A figure moves from one run of the program to the next, and by much
    // more when another program runs beside it; in turns, the least run of
    // every turn is what is held (against the least direct one), and only
    // once the last turn has run. Each turn's figure is printed as it was
    // read, its middle run.
    QList<Turn> all = earlierTurns(what);
    all << Turn{figure.ms, figure.ownMs(), figure.least(), figure.leastOwn()};
    record(what, figure);
    auto [said, limit, overRoundTrips, own] = limitOf(what, budget, figure.roundTrips);
    // Alone, a figure's middle is held; in turns, the least run of them all.
    const double held = turns() > 1 ? best(all, own) : own ? all.last().ownMs
                                                           : all.last().ms;
    if (limit > 0 && all.size() < turns()) {
        said = QStringLiteral("turn %1 of %2: held in the last").arg(all.size()).arg(turns());
        limit = 0;
    } else if (limit > 0 && (turns() > 1 || own)) {
        said = QStringLiteral("%1%2 ms%3; %4")
                   .arg(turns() > 1 ? QStringLiteral("least run of %1 turns ").arg(all.size()) : QString(), QString::number(held, 'f', 1),
                        own ? QStringLiteral(" of its own") : QString(), said);
    }
    const bool judged = overRoundTrips || limit > 0;
    const bool within = !overRoundTrips && (limit <= 0 || held < limit);
    if (overRoundTrips)
        gCountedMiss = true;
    else if (!within)
        gTimedMiss = true;
    QString line = QStringLiteral("%1: %2: %3 ms").arg(QLatin1String(engineName()), what, QString::number(figure.ms, 'f', 1));
    if (db().engine() == Engine::PostgreSQL)
        line += QStringLiteral(", %1 round trips").arg(figure.roundTrips);
    if (onNetwork())
        line += QStringLiteral(", %1 ms on the network").arg(QString::number(figure.networkMs, 'f', 1));
    if (db().engine() == Engine::PostgreSQL)
        line += QStringLiteral(", %1 ms waiting for a processor").arg(QString::number(figure.waitedMs, 'f', 1));
    if (!said.isEmpty())
        line += QStringLiteral(" (%1%2)").arg(said, !judged ? QString() : within ? QStringLiteral(": met")
                                                                                 : QStringLiteral(": MISSED"));
    std::printf("%s\n", qPrintable(line));
    return within || isShort();
}

bool reportRatio(const QString& what, double ratio, double sqliteMost)
{
    const bool held = db().engine() != Engine::PostgreSQL && sqliteMost > 0;
    const bool within = !held || ratio <= sqliteMost;
    std::printf("%s: %s: ratio %.2f%s\n", engineName(), qPrintable(what), ratio,
                held ? qPrintable(QStringLiteral(" (at most %1: %2)").arg(sqliteMost).arg(within ? QStringLiteral("met") : QStringLiteral("MISSED")))
                     : "");
    return within || isShort();
}

void fail(const QString& why)
{
    std::fflush(stdout);
    std::fprintf(stderr, "benchmark failed: %s\n", qPrintable(why));
    std::fflush(stderr);
    // exit, not abort: the test database is dropped on the way out.
    std::exit(1);
}

void check(bool right, const QString& wrong)
{
    if (!right)
        fail(QStringLiteral("wrong result: ") + wrong);
}

int verdict(bool right, bool withinBudget)
{
    std::fflush(stdout);
    // Only timings held in turns across the network may be settled by
    // another turn: a count, a wrong result or a figure held once is the
    // same in every run.
    const bool anotherTurn = right && gTimedMiss && !gCountedMiss && onNetwork() && turns() > 1;
    if (!right)
        std::fprintf(stderr, "benchmark failed: wrong result\n");
    else if (!withinBudget && !isShort())
        std::fprintf(stderr, anotherTurn ? "benchmark over its time budget in every turn so far\n" : "benchmark failed: over its time budget\n");
    else
        return 0;
    std::fflush(stderr);
    return anotherTurn ? kAnotherTurn : 1;
}

const char* engineName()
{
    if (db().engine() != Engine::PostgreSQL)
        return "SQLite";
    if (!onNetwork())
        return "PostgreSQL";
    static const QByteArray name = QStringLiteral("PostgreSQL at %1 ms round trip").arg(roundTripMs()).toUtf8();
    return name.constData();
}

std::unique_ptr<MessageScript> scriptedDialogs()
{
    auto script = std::make_unique<MessageScript>();
    script->setFailureHandler([](const QString& why) { fail(why); });
    return script;
}

QString databaseSpec() { return onNetwork() ? gNetwork->spec() : testdb::spec(); }

Connection& direct()
{
    gStatisticsDue = true;
    if (!onNetwork())
        return db();
    if (!gDirect)
        gDirect = new Connection(QStringLiteral("quillmere_bench_direct")); // never destroyed, like db()
    if (!gDirect->isOpen())
        gDirect->connect(testdb::spec());
    hospitaldb::carrySession(*gDirect);
    return *gDirect;
}

Program::Program(int& argc, char** argv) : m_app(offscreenUnlessSet(argc), argv)
{
    const double roundTrip = roundTripMs();
    if (roundTrip > 0 && !testdb::isPostgres()) {
        std::printf("SQLite: a file on the workstation has no network to cross: not run at %g ms round trip\n", roundTrip);
        std::fflush(stdout);
        std::exit(kNotApplicable);
    }
    Register_WindowLinks();
    testdb::fresh();
    if (roundTrip > 0) {
        const int server = loopback::testServerPort();
        if (server < 0)
            fail(QStringLiteral("the test server %1 is not on this machine's loopback address").arg(testdb::spec()));
        m_network = std::make_unique<DelayProxy>(server, std::chrono::microseconds(qRound64(roundTrip * 500)));
        if (m_network->port() < 0)
            fail(QStringLiteral("the forwarder found no port to listen on"));
        gNetwork = m_network.get();
        db().close();
        db().connect(databaseSpec());
    }
    // The test database stops the clock; a benchmark runs on the workstation's.
    Clock::reset();
    m_dialogs = scriptedDialogs();
}

Program::~Program()
{
    if (!m_network)
        return;
    // Whatever runs after the benchmark (the windows' clean-up, the test
    // database's drop) finds db() on the server directly, as before it.
    db().close();
    gNetwork = nullptr;
    try {
        db().connect(testdb::spec());
    } catch (const DbError& e) {
        std::fprintf(stderr, "the test server could not be reached again: %s\n", qPrintable(e.Description()));
    }
}

void Program::start(const QString& employee, const QString& rights)
{
    // The password is the ID in small letters, as the demo hospital's are,
    // so that scenario::signAs signs a re-validation as this user.
    const QString password = employee.toLower();
    testuser::addEmployee(employee, gDepartmentCode, password);
    if (!rights.isEmpty())
        testdb::owner().execute(QStringLiteral("INSERT INTO STATION..tbNurseUserRights (EmployeeID, EmployeeRights) VALUES (?, ?)"),
                                {employee, rights});
    auto* user = Create_As<CurrentUserComponent>(QStringLiteral("Halvora_User.clsCurrentuser"));
    if (!user || !gCurrentUser)
        fail(QStringLiteral("the current-user component was not created"));
    m_components << user;
    user->setPasswordDeptCode(gDepartmentCode);
    // What the log-in dialog does with the ID and password typed into it.
    if (gCurrentUser->logIn(employee, password) != clsCurrentuser::LogInResult::LoggedIn)
        fail(QStringLiteral("%1 could not log in").arg(employee));
    if (!Start_SiblingComponents(*user, m_components, m_patientSearch))
        fail(QStringLiteral("a sibling component was not created"));
}

} // namespace bench
