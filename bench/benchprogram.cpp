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
#include <ctime>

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

// The processor time of the whole program (every thread of it) and of the
// calling thread, in nanoseconds.
qint64 cpuNs(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}
qint64 programCpuNs() { return cpuNs(CLOCK_PROCESS_CPUTIME_ID); }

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

// A figure's line: its middle, round trips ("-" for a difference, which
// states none), network, waits, least run whole and its own, its least
// run's work, and whether a base build's is held against it.
void record(const QString& what, const Figure& f, bool difference, bool compared)
{
    const QString path = figuresFile(roundTripMs() > 0);
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::Append | QIODevice::Text))
        fail(QStringLiteral("the figures cannot be written to %1").arg(path));
    const auto n = [](double v) { return QString::number(v, 'f', 1); };
    const auto fine = [](double v) { return QString::number(v, 'f', 3); };
    QTextStream(&file) << n(f.ms) << '\t' << (difference ? QStringLiteral("-") : QString::number(f.roundTrips)) << '\t' << n(f.networkMs)
                       << '\t' << n(f.waitedMs) << '\t' << n(f.least()) << '\t' << n(f.leastOwn()) << '\t' << fine(f.leastCpu()) << '\t'
                       << (compared ? 1 : 0) << '\t' << what << '\n';
}

// One turn's figure as it was left: its middle and its least run, whole,
// its own and its work, and how long its middle run waited for a
// processor.
struct Turn {
    double ms = 0;
    double ownMs = 0;
    double waitedMs = 0;
    double leastMs = 0;
    double leastOwnMs = 0;
    double leastCpuMs = 0;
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
            if (parts.size() == 9) {
                const Figure left{.ms = parts.at(0).toDouble(), .networkMs = parts.at(2).toDouble(), .waitedMs = parts.at(3).toDouble()};
                read[parts.at(8)] << Turn{left.ms,
                                          left.ownMs(),
                                          left.waitedMs,
                                          parts.at(4).toDouble(),
                                          parts.at(5).toDouble(),
                                          parts.at(6).toDouble()};
            }
        }
    return read;
}

// The least of the figures, -1 for none. A busy machine only ever slows a
// run down, so the turn it disturbed least is the nearest to what the code
// itself takes, and it moves least from one run of scripts/bench to the
// next; a middle moves with the load.
// The least of the turns' least runs: whole, or their own times (the part
// the network and another program on the machine do not explain).
enum class Part { Whole,
                  Own };
double best(const QList<Turn>& turns, Part part = Part::Whole)
{
    double least = -1;
    for (const Turn& t : turns) {
        const double ms = part == Part::Own ? t.leastOwnMs : t.leastMs;
        least = least < 0 ? ms : std::min(least, ms);
    }
    return least;
}

// What the runs of this benchmark left in `path`, read once.
const QHash<QString, QList<Turn>>& figuresIn(const QString& path)
{
    static QHash<QString, QHash<QString, QList<Turn>>> read;
    if (!read.contains(path))
        read.insert(path, readFigures(path));
    return read[path];
}

// The same figure on the server's own machine: the least own time of its
// turns, or -1.
double directFigure(const QString& what) { return best(figuresIn(figuresFile(false)).value(what), Part::Own); }

// Where the ratios' two sides are left, beside the figures.
QString ratiosFile()
{
    const QString figures = figuresFile(roundTripMs() > 0);
    return figures.isEmpty() ? figures : figures + QStringLiteral("-ratios");
}

// The figures the earlier turns of this benchmark, on this engine and
// network, left for `what` in `path`; read before this run adds its own.
QList<Turn> earlierTurns(const QString& what, const QString& path = figuresFile(roundTripMs() > 0)) { return figuresIn(path).value(what); }

// How many turns scripts/bench runs each benchmark in on this engine
// (QUILLMERE_BENCH_TURNS, 1 unless set): a figure is held in the last, as
// the best of every turn's.
int turns() { return int(setting("QUILLMERE_BENCH_TURNS", 1, 1, true)); }

// Across a network to the server (QUILLMERE_BENCH_RTT_MS set).
bool atDistance() { return roundTripMs() > 0; }

// The program's work is shown and held on SQLite and on PostgreSQL
// directly: across the network the forwarder works in the program's own
// process.
bool workShown() { return !atDistance(); }

// The time budget a figure is held to in this run, said as "budget 150
// ms", its limit in milliseconds (0: not held), and whether its own time
// is held (to its direct one's).
struct Limit {
    QString said;
    double ms = 0;
    bool own = false;
};
Limit timeLimitOf(const QString& what, const Budget& b)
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
        return {QStringLiteral("budget %1 = %2").arg(allowed, ms(limit)), limit, true};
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
        middle.cpuMs = (low.cpuMs + middle.cpuMs) / 2;
    }
    const auto least = [](double so, double v) { return so < 0 ? v : std::min(so, v); };
    middle.leastMs = middle.leastOwnMs = middle.leastCpuMs = -1;
    for (const Figure& f : figures) {
        middle.leastMs = least(middle.leastMs, f.least());
        middle.leastOwnMs = least(middle.leastOwnMs, f.leastOwn());
        middle.leastCpuMs = least(middle.leastCpuMs, f.leastCpu());
    }
    return middle;
}

Figure beyond(const Figure& whole, const Figure& queries)
{
    return {.ms = whole.ms - queries.ms,
            .roundTrips = whole.roundTrips - queries.roundTrips,
            .networkMs = whole.networkMs - queries.networkMs,
            .waitedMs = whole.waitedMs - queries.waitedMs,
            .cpuMs = whole.cpuMs - queries.cpuMs,
            .leastMs = whole.least() - queries.least(),
            .leastOwnMs = whole.leastOwn() - queries.leastOwn(),
            .leastCpuMs = whole.leastCpu() - queries.leastCpu()};
}

// The network's time and the waits are read inside the clock's, so that
// they are never more than the figure.
Stopwatch::Stopwatch() : m_roundTrips(roundTripsNow())
{
    m_cpuNs = programCpuNs();
    m_timer.start();
    m_from = std::chrono::steady_clock::now();
    m_waitedNs = waitedNs();
}

Figure Stopwatch::elapsed() const
{
    const double waited = double(waitedNs() - m_waitedNs) / 1e6;
    const double network = carriedMsSince(m_from);
    const double ms = m_timer.nsecsElapsed() / 1e6;
    const double cpu = double(programCpuNs() - m_cpuNs) / 1e6;
    return {ms, roundTripsNow() - m_roundTrips, network, waited, cpu};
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
// stated), or only a time or a work.
bool gCountedMiss = false;
bool gTimedMiss = false;

QString millis(double v) { return QString::number(v, 'f', 1) + QStringLiteral(" ms"); }

// "met" or "MISSED", and which it was noted.
QString judged(bool within)
{
    if (!within)
        gTimedMiss = true;
    return within ? QStringLiteral("met") : QStringLiteral("MISSED");
}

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

QList<Figure> medianTurnsMs(int runs, const QList<std::function<Figure()>>& each)
{
    gatherStatistics();
    QList<QList<Figure>> timed(each.size());
    for (int i = 0; i < (isShort() ? 1 : runs); ++i)
        for (qsizetype k = 0; k < each.size(); ++k)
            timed[k] << each.at(k)();
    QList<Figure> medians;
    for (const QList<Figure>& t : std::as_const(timed))
        medians << median(t);
    return medians;
}

Pair medianPairMs(int runs, const std::function<Figure()>& first, const std::function<Figure()>& second)
{
    const QList<Figure> t = medianTurnsMs(runs, {first, second});
    return {t.at(0), t.at(1)};
}

namespace {

// A figure printed and held to its budget; a difference of two figures
// states no round trips of its own and has no time budget.
bool reportFigure(const QString& what, const Figure& figure, const Budget& budget, bool difference)
{
    if (!difference && !budget.roundTrips)
        fail(QStringLiteral("the figure \"%1\" states no round trips").arg(what));
    // A figure moves from one run of the program to the next, and by much
    // more when another program runs beside it; in turns, the least run of
    // every turn is what is held (against the least direct one), and only
    // once the last turn has run. Each turn's figure is printed as it was
    // read, its middle run.
    QList<Turn> all = earlierTurns(what);
    all << Turn{figure.ms, figure.ownMs(), figure.waitedMs, figure.least(), figure.leastOwn(), figure.leastCpu()};
    record(what, figure, difference, budget.compared);
    const bool postgres = db().engine() == Engine::PostgreSQL;
    const bool last = all.size() >= turns();
    const QString ofTurns = turns() > 1 ? QStringLiteral("least run of %1 turns ").arg(all.size()) : QString();
    QStringList said;
    bool within = true;
    if (difference) {
        // Nothing of its own to hold: the whole and the queries are held.
    } else if (postgres && scale() == 1 && !isShort() && figure.roundTrips > *budget.roundTrips) {
        // Counted, not timed: a round trip the code gained misses on any
        // machine, in any turn, however much time the budget leaves.
        said << QStringLiteral("more than the %1 round trip(s) stated: MISSED").arg(*budget.roundTrips);
        gCountedMiss = true;
        within = false;
    } else {
        const auto [time, limit, own] = timeLimitOf(what, budget);
        if (limit > 0 && !last) {
            said << QStringLiteral("turn %1 of %2: held in the last").arg(all.size()).arg(turns());
        } else {
            // Held to its direct figure, a turn in which another program
            // kept the figure waiting for a processor says nothing of the
            // code: a run that sleeps on each round trip loses its processor
            // each time, and beside a build its own time at 1 ms came out
            // twice the direct one in six turns of six. Such turns are left
            // out; without a quiet one the comparison is printed, not held.
            QList<Turn> quiet;
            for (const Turn& t : std::as_const(all))
                if (!own || t.waitedMs <= kBusyWait * t.ownMs)
                    quiet << t;
            if (limit > 0 && quiet.isEmpty()) {
                said << time + QStringLiteral(": not held, another program kept it waiting for a processor in every turn");
            } else if (limit > 0) {
                // Alone, a figure's middle is held; in turns, the least run of them all.
                const double held = turns() > 1 ? best(quiet, own ? Part::Own : Part::Whole) : own ? quiet.last().ownMs
                                                                                                   : quiet.last().ms;
                const bool met = held < limit;
                within = within && met;
                said << (turns() > 1 || own ? QStringLiteral("%1%2%3; %4").arg(ofTurns, millis(held), own ? QStringLiteral(" of its own") : QString(), time)
                                            : time)
                        + QStringLiteral(": ") + judged(met);
            } else if (!time.isEmpty()) {
                said << time;
            }
        }
    }
    QString line = QStringLiteral("%1: %2: %3 ms").arg(QLatin1String(engineName()), what, QString::number(figure.ms, 'f', 1));
    if (postgres && !difference)
        line += QStringLiteral(", %1 round trips").arg(figure.roundTrips);
    if (atDistance())
        line += QStringLiteral(", %1 ms on the network").arg(QString::number(figure.networkMs, 'f', 1));
    if (postgres)
        line += QStringLiteral(", %1 ms waiting for a processor").arg(QString::number(figure.waitedMs, 'f', 1));
    if (workShown())
        line += QStringLiteral(", work %1").arg(millis(figure.leastCpu()));
    if (!said.isEmpty())
        line += QStringLiteral(" (%1)").arg(said.join(QStringLiteral("; ")));
    std::printf("%s\n", qPrintable(line));
    return within || isShort();
}

} // namespace

bool report(const QString& what, const Figure& figure, const Budget& budget) { return reportFigure(what, figure, budget, false); }

bool reportBeyond(const QString& what, const Figure& whole, const Figure& queries, bool compared)
{
    return reportFigure(what, beyond(whole, queries), {.held = false, .compared = compared}, true);
}

bool reportRatio(const QString& what, const Figure& over, const Figure& under, double sqliteMost, double postgresMost)
{
    const double ratio = under.ms > 0 ? over.ms / under.ms : 0;
    QString line = QStringLiteral("%1: %2: ratio %3").arg(QLatin1String(engineName()), what, QString::number(ratio, 'f', 2));
    const double most = atDistance() ? 0 : db().engine() == Engine::PostgreSQL ? postgresMost
                                                                               : sqliteMost;
    bool within = true;
    if (most > 0) {
        // The two sides' least processor times, timed in turns in the same
        // run of the benchmark: the runs another program disturbed least,
        // on a machine of any pace. In turns, the middle of the turns'
        // ratios: another program may slow either side, so a turn's ratio
        // strays either way, and the middle one is the code's.
        QList<Turn> all = earlierTurns(what, ratiosFile());
        const double work = under.leastCpu() > 0 ? over.leastCpu() / under.leastCpu() : 0;
        all << Turn{ratio, ratio, 0, ratio, ratio, work};
        if (const QString path = ratiosFile(); !path.isEmpty()) {
            QFile file(path);
            if (!file.open(QIODevice::Append | QIODevice::Text))
                fail(QStringLiteral("the figures cannot be written to %1").arg(path));
            QTextStream(&file) << ratio << "\t0\t0\t0\t" << ratio << '\t' << ratio << '\t' << work << "\t0\t" << what << '\n';
        }
        if (all.size() < turns()) {
            line += QStringLiteral(" (turn %1 of %2: held in the last)").arg(all.size()).arg(turns());
        } else {
            QList<double> works;
            for (const Turn& t : std::as_const(all))
                works << t.leastCpuMs;
            std::sort(works.begin(), works.end());
            const qsizetype n = works.size();
            const double middle = n % 2 ? works.at(n / 2) : (works.at(n / 2 - 1) + works.at(n / 2)) / 2;
            within = middle <= most;
            line += QStringLiteral(" (%1work %2, at most %3: %4)")
                        .arg(turns() > 1 ? QStringLiteral("middle of %1 turns' ").arg(n) : QString(), QString::number(middle, 'f', 2))
                        .arg(most)
                        .arg(judged(within));
        }
    }
    std::printf("%s\n", qPrintable(line));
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
    // Only timings and work held in turns may be settled by another turn:
    // a count, a wrong result or a figure held once is the same in every
    // run.
    const bool anotherTurn = right && gTimedMiss && !gCountedMiss && turns() > 1;
    if (!right)
        std::fprintf(stderr, "benchmark failed: wrong result\n");
    else if (!withinBudget && !isShort())
        std::fprintf(stderr, "%s\n",
                     anotherTurn        ? "benchmark over its time budget in every turn so far"
                         : gCountedMiss ? "benchmark failed: more round trips than stated"
                                        : "benchmark failed: over its time budget");
    else
        return 0;
    std::fflush(stderr);
    return anotherTurn ? kAnotherTurn : 1;
}

const char* engineName()
{
    if (db().engine() != Engine::PostgreSQL)
        return "SQLite";
    if (!atDistance())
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
