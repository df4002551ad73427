#pragma once
// What every benchmark of the program starts with: the program as it
// starts, on a fresh database with the whole schema and no rows (SQLite, or
// a database of its own on the PostgreSQL server QUILLMERE_TEST_DATABASE
// names, where the benchmark runs as the workstations' row-rights role).
//
//     int main(int argc, char** argv)
//     {
//         bench::Program program(argc, argv);  // offscreen, links, database, dialogs
//         fill(bench::direct(), bench::volume(20000, 500));
//         program.start();                     // NURSE01 logged in, the components created
//         program.dialogs().expect(...);       // each dialog the timed work shows
//         const bench::Figure shown = bench::medianMs(7, [&] { ... });
//         bench::check(rows == expected, "the list shows ...");  // what the timed screen shows
//         const bool within = bench::report("list shown", shown, {.sqliteMs = 150, .roundTrips = 2});
//         program.dialogs().verifyDone();
//         return bench::verdict(true, within);
//     }
//
// A dialog the benchmark did not expect ends it at once with exit code 1,
// naming the dialog and its text, so that a benchmark can neither wait for
// a box nobody answers nor time a failure.
//
// The short mode (QUILLMERE_BENCH_SHORT set; CTest runs every benchmark so)
// runs each timing once on small volumes and holds no time budget: a wrong
// result, an unexpected dialog, an abort or a hang fails it, a slow machine
// does not.
//
// With QUILLMERE_BENCH_RTT_MS set, a PostgreSQL benchmark reaches the server
// through a forwarder that holds every byte half that time each way, as a
// workstation across the hospital's network does: db() and every connection
// the program opens from its address. QUILLMERE_BENCH_FIGURES names a
// folder where each run leaves its figures, and where a run at 1 ms finds
// the direct run's to be held to. With QUILLMERE_BENCH_TURNS=N the
// benchmark is run N times on its engine and network (scripts/bench does
// so on SQLite, and on PostgreSQL directly and at 1 ms in turns): each run
// adds its figures, and the last holds the least run of them all to the
// budget (held to the direct figure, the least own time; a ratio, the
// middle of the turns' ratios). Another program on the machine only ever
// slows a run down, so the least run is the one it disturbed least, and
// the verdict does not follow the load. Each figure's line in the folder
// says whether its work is compared with a base build's (scripts/bench
// --against reads them).
#include "support/messagescript.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class Component;
class Connection;
class DelayProxy;
class PatientSearchComponent;

namespace bench {

bool isShort();
// How many times a full run's volumes are multiplied (QUILLMERE_BENCH_SCALE,
// 1 unless set): the figures of a bigger hospital. Budgets set for the
// usual volumes are not held at another scale.
int scale();
// `full` times the scale in a full run, `few` in the short mode.
int volume(int full, int few);
// The round trip in milliseconds that a network between the program and a
// PostgreSQL server adds (QUILLMERE_BENCH_RTT_MS; 1 is a hospital's
// workstation), or 0: the server's own machine.
double roundTripMs();

// A timing, how many round trips db() waited for the server in it, across
// a network how long the network kept it waiting (every connection's
// round trips, and the forwarder's lateness on a busy machine), how long
// the timing thread waited for a processor another program held, and the
// processor time the program spent in it (its work: every thread of it,
// the embedded engine's included, not the server's): a figure at a
// workstation's distance is mostly its round trips. What the network leaves
// is the program's own time. The wait for a processor is printed, not
// taken off: a thread that waits for a processor just after it asked the
// server something has its answer meanwhile, so that wait is often one it
// would have spent waiting for the server, and taken off it made the least
// disturbed run look up to a third quicker than the code is. A median
// keeps its middle run's, and the least of its runs, whole, its own and
// its work: the run another program on the machine disturbed least.
//
// No figure is held to a number of milliseconds of work taken on another
// machine: one processor runs a grid's fill faster and a text loop slower
// than the next, so such a budget fails sound code on one machine and
// passes a slower window on another. A work figure is held to a reference
// timed beside it in the same run (reportRatio: its bare query, or the
// same rows in a plain table), or to the same figure of a base build timed
// in alternating turns (scripts/bench --against).
struct Figure {
    double ms = 0;
    qint64 roundTrips = 0;
    double networkMs = 0;
    double waitedMs = 0;
    double cpuMs = 0;
    double leastMs = -1; // -1: ms, a single run
    double leastOwnMs = -1; // -1: ownMs()
    double leastCpuMs = -1; // -1: cpuMs
    operator double() const { return ms; }
    double ownMs() const { return ms - networkMs; }
    double least() const { return leastMs < 0 ? ms : leastMs; }
    double leastOwn() const { return leastOwnMs < 0 ? ownMs() : leastOwnMs; }
    double leastCpu() const { return leastCpuMs < 0 ? cpuMs : leastCpuMs; }
};

// What a window adds to its bare queries: `whole` less `queries`, each
// part (time, round trips, network, work, and their least runs) the
// difference of the two, timed in turns (medianPairMs). On SQLite the
// queries' work is the engine's, in the program's own process: the
// window's own work is what is left.
Figure beyond(const Figure& whole, const Figure& queries);

// Started when made: the time, db()'s round trips, the network's time and
// the thread's waits for a processor since. Read on the thread that made it.
class Stopwatch {
public:
    Stopwatch();
    Figure elapsed() const;

private:
    QElapsedTimer m_timer;
    qint64 m_roundTrips = 0;
    std::chrono::steady_clock::time_point m_from;
    qint64 m_waitedNs = 0;
    qint64 m_cpuNs = 0;
};

// The middle figure of them (by time, with its round trips and network),
// and the least of all their runs.
Figure median(const QList<Figure>& figures);
// How long `f` takes.
Figure timeMs(const std::function<void()>& f);
// The median of the figures of `runs` runs, each answering its own (a
// timing, or a part of what it does); one run in the short mode.
Figure medianOf(int runs, const std::function<Figure()>& run);
// The median of `runs` timings of `f`, `before` run untimed ahead of each;
// one timing in the short mode.
Figure medianMs(int runs, const std::function<void()>& f, const std::function<void()>& before = {});

// The medians of two figures, each run of `first` and `second` answering
// its own (timeMs, or a part of what it does), taken in turns so that a
// busy moment of the machine weighs on both alike: a window's figure and
// the bare query it is compared with.
struct Pair {
    Figure first;
    Figure second;
};
Pair medianPairMs(int runs, const std::function<Figure()>& first, const std::function<Figure()>& second);
// The same for any number of figures, each run of each taken in turns.
QList<Figure> medianTurnsMs(int runs, const QList<std::function<Figure()>>& each);

// What a figure is held to in a full run. Its round trips (roundTrips),
// which every figure states, on every engine: on PostgreSQL at scale 1 a
// figure that waits for more misses it at once, directly or across the
// network, for a round trip the code gained is a slower window at every
// distance though well within its milliseconds, and only the count sees
// it on a figure of a few milliseconds. Its time, a user's limit wide
// enough for any machine of today's kind: on SQLite sqliteMs (0: none).
// On PostgreSQL, only at a workstation's 1 ms round trip: networkMs, or
// without one the same figure measured on the server's own machine,
// which scripts/bench runs first, each its own time: the time the
// forwarder held the program's bytes (the round trips at the round-trip
// time, and the forwarder's own delay when the machine is busy) left
// out, so that the network does not count as the program's. The own time
// at 1 ms may be the direct one and kSpread of it again, or
// kLeastSpreadMs when that is more (what is left of a figure's spread
// between the least runs of two runs, counted once). A window twice as
// slow at the workstation as on the server's machine, round trips aside,
// misses it; a turn in which another program kept it waiting for a
// processor (kBusyWait) is left out.
// Another program only ever slows a run down, and in turns the least run
// of all of them is held (scripts/bench). Millisecond budgets and stated
// round trips hold at scale 1 only; the comparison with the direct figure
// at every scale. `held` false: no time budget at all (a figure printed
// for what it tells), its round trips still held. `compared`: the figure
// is the work of a window, which scripts/bench --against holds to the same
// figure of the base build (on SQLite and on PostgreSQL directly).
struct Budget {
    double sqliteMs = 0;
    double networkMs = 0;
    std::optional<int> roundTrips; // unstated ends the benchmark
    bool held = true;
    bool compared = true;
};
// What a figure's own time at 1 ms may take beyond its direct one, as a
// part of it. Beside another program its own time there still runs up to
// 1.45 times the direct one (what that program evicts from the processor's
// caches while the figure waits on the network); a window twice as slow
// misses.
inline constexpr double kSpread = 0.75;
// The least spread allowed a figure held to its direct one: kSpread of a
// figure of a few milliseconds is less than one tick of a busy machine's
// scheduler, which moves it by that much from turn to turn. Such a figure
// twice as slow still misses.
inline constexpr double kLeastSpreadMs = 2.0;
// A turn at 1 ms whose middle run waited for a processor more than this
// part of its own time is a busy one, and is not held to the direct figure.
inline constexpr double kBusyWait = 0.1;
// A figure printed for what it tells, with the round trips it waits for:
// no time budget, and not compared with a base build.
constexpr Budget shownOnly(int roundTrips) { return {.roundTrips = roundTrips, .held = false, .compared = false}; }

// Prints one figure, "<engine>: <what>: 12.3 ms, 14 round trips, 9.1 ms
// on the network, 0.4 ms waiting for a processor, work 2.1 ms (budget
// ...)", the round trips on PostgreSQL, the network's time across one and
// the work (its least run's processor time) where no forwarder works in
// the program, and answers whether it is within its budget (always in the
// short mode). `what` names the figure the same way in every run, for it
// is compared across them. A budget that states no round trips ends the
// benchmark.
bool report(const QString& what, const Figure& figure, const Budget& budget);
// Prints what a window adds to its bare queries (beyond(whole, queries)):
// no round trips of its own (the whole and the queries each state theirs),
// no time budget; unless `compared` is false (a reference's), its work is
// compared with the base build's by scripts/bench --against.
bool reportBeyond(const QString& what, const Figure& whole, const Figure& queries, bool compared = true);
// Prints the ratio of two figures (their middles), held as the ratio of
// their least runs' processor times (timed in turns, medianTurnsMs), in
// turns the middle of the turns': on SQLite to at most `sqliteMost`, on
// PostgreSQL directly to at most `postgresMost` (0: printed only). The two
// are timed on the same machine in the same moments, so the ratio is the
// code's on any processor where the two are the same kind of work.
bool reportRatio(const QString& what, const Figure& over, const Figure& under, double sqliteMost, double postgresMost = 0);

// Ends the benchmark: prints why to standard error and exits with 1.
[[noreturn]] void fail(const QString& why);

// Ends the benchmark unless `right`, saying what was wrong: a timing of a
// screen that does not show what it should is no figure at all.
void check(bool right, const QString& wrong);

// The exit code: 0 when the result is right and, outside the short mode,
// the timings are within their budget. A wrong result or a missed budget is
// said on standard error. A run held in turns whose only misses are
// timings or work (no round trip more than stated, no wrong result)
// answers kAnotherTurn: a program beside it may have slowed every turn so
// far, and scripts/bench runs another turn, held with the earlier ones,
// before it calls the benchmark failed.
inline constexpr int kAnotherTurn = 3;
int verdict(bool right, bool withinBudget);

// The exit code of a benchmark that does not apply to its engine (a
// network to an SQLite file); CTest counts it as skipped.
constexpr int kNotApplicable = 77;

// "SQLite", "PostgreSQL", or "PostgreSQL at 1 ms round trip": the engine
// db() runs on, and the network between.
const char* engineName();

// The script of the dialogs a benchmark expects: any other ends it, and so
// does one it expected and never met (verifyDone).
std::unique_ptr<MessageScript> scriptedDialogs();

// Where db() reaches the database: through the network when there is one.
QString databaseSpec();
// What a benchmark fills its database through: db(), or with a network a
// connection of its own straight to the server (the same role, in db()'s
// session), so that thousands of rows nobody times do not cost a round trip
// each.
// On PostgreSQL the server gathers its statistics of what was filled before
// the next timing, as a hospital's server has them.
Connection& direct();

class Program {
public:
    Program(int& argc, char** argv);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Logs the employee in as the log-in dialog does (added when missing,
    // his password the ID in small letters; `rights` as the user-rights
    // table keeps them, "|3|10"), then creates, configures and connects the
    // sibling components with the program's own start-up step.
    void start(const QString& employee = QStringLiteral("NURSE01"), const QString& rights = QString());

    // The dialogs the benchmark expects; any other fails it.
    MessageScript& dialogs() { return *m_dialogs; }

private:
    QApplication m_app;
    std::unique_ptr<MessageScript> m_dialogs;
    QList<QPointer<Component>> m_components;
    QPointer<PatientSearchComponent> m_patientSearch;
    std::unique_ptr<DelayProxy> m_network;
};

} // namespace bench
