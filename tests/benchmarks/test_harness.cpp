// The benchmarks' harness: a benchmark that meets a dialog it did not
// expect, or whose screen shows the wrong result, ends with exit code 1 and
// says why on standard error; one that meets only what it expects, with the
// right result, passes, and only a full run holds it to its time budget.
//
// A figure is held to the budget of its engine and network: on PostgreSQL
// only across a workstation's 1 ms round trip, where the program reaches
// the server through the forwarder and waits for each answer.
//
// Each case runs this program again as a benchmark (`--bench <case>`), on
// a database of its own, as CTest runs the benchmarks.
#include "benchprogram.h"

#include "platform/db/connection.h"
#include "platform/ui/msgbox.h"
#include "support/testdb.h"

#include <QDialog>
#include <QThread>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sched.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

// What the network takes of a fake figure's 3 round trips unless told.
double kNetworkMs(double roundTrip) { return roundTrip > 0 ? 6.0 : 0.0; }

// A figure as a run leaves it: "<ms>[/<network ms>[/<least run, its own
// time, or ->[/<waits for a processor>]]][:<work>]".
bench::Figure figureOf(const QString& spec, double network)
{
    const QStringList timing = spec.section(QLatin1Char(':'), 0, 0).split(QLatin1Char('/'));
    const QString work = spec.section(QLatin1Char(':'), 1);
    bench::Figure f{.ms = timing.at(0).toDouble(), .roundTrips = 3, .networkMs = timing.size() > 1 ? timing.at(1).toDouble() : network};
    if (timing.size() > 2 && timing.at(2) != QLatin1String("-"))
        f.leastOwnMs = timing.at(2).toDouble();
    if (timing.size() > 3)
        f.waitedMs = timing.at(3).toDouble();
    f.cpuMs = work.toDouble();
    return f;
}

// A figure held to its budget: it needs its engine and network, not a
// database of its own.
int reportFigure(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (testdb::isPostgres())
        db().connect(qEnvironmentVariable("QUILLMERE_TEST_DATABASE"));
    const QString which = QString::fromLocal8Bit(argv[2]);
    if (which == QLatin1String("ratio")) {
        // --bench ratio <over> <under>: two figures (their work the least
        // runs'), held to at most 1.5 times on SQLite and 1.4 on
        // PostgreSQL directly.
        const bool within = bench::reportRatio(QStringLiteral("a ratio"), figureOf(QString::fromLocal8Bit(argv[3]), 0),
                                               figureOf(QString::fromLocal8Bit(argv[4]), 0), 1.5, 1.4);
        return bench::verdict(true, within);
    }
    // --bench figure <figure> "[fixed] [stating N|unstated] [difference]":
    // a figure of 3 round trips (across a network 6 ms of it unless told),
    // held to a budget of its own at 1 ms (fixed) or to its direct figure,
    // stating its 3 round trips or N; or what it adds to nothing, as a
    // window's figure beyond its queries.
    const QByteArray kind(argv[4]);
    bench::Budget budget{.sqliteMs = 100, .roundTrips = 3};
    if (kind.contains("fixed"))
        budget.networkMs = 400;
    if (const qsizetype at = kind.indexOf("stating "); at >= 0)
        budget.roundTrips = kind.mid(at + 8).split(' ').first().toInt();
    if (kind.contains("unstated"))
        budget.roundTrips.reset();
    const bench::Figure figure = figureOf(QString::fromLocal8Bit(argv[3]), kNetworkMs(bench::roundTripMs()));
    if (kind.contains("difference"))
        return bench::verdict(true, bench::reportBeyond(QStringLiteral("a figure"), figure, bench::Figure{}));
    return bench::verdict(true, bench::report(QStringLiteral("a figure"), figure, budget));
}

int runAsBenchmark(int argc, char** argv, const QString& which)
{
    if (which == QLatin1String("figure") || which == QLatin1String("ratio"))
        return reportFigure(argc, argv);
    if (which == QLatin1String("processor")) {
        // No database: the timing alone.
        QCoreApplication app(argc, argv);
        // 30 ms of work on a processor another program keeps busy: the
        // timing waits about as long for it, what is left is at least the
        // work, and the work counted is the work, not the wait.
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(sched_getcpu(), &one);
        sched_setaffinity(0, sizeof one, &one);
        const pid_t busy = fork(); // on the same processor: the mask is the child's too
        if (busy == 0)
            for (;;) {
            }
        QThread::msleep(20);
        const auto cpuMs = [] {
            timespec t{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
            return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
        };
        double worked = 0;
        const bench::Figure f = bench::timeMs([&] {
            const double from = cpuMs();
            while (cpuMs() - from < 30) {
            }
            worked = cpuMs() - from;
        });
        kill(busy, SIGKILL);
        waitpid(busy, nullptr, 0);
        std::printf("processor %.3f %.3f %.3f %.3f\n", f.ms, f.waitedMs, worked, f.cpuMs);
        return 0;
    }
    bench::Program program(argc, argv);
    program.start();
    if (which == QLatin1String("network")) {
        // What a workstation across the network meets: db(), a second
        // connection made from its address (as the polls' is), and the
        // rows filled beside them.
        const bench::Figure mine = bench::timeMs([] {
            db().scalar(QStringLiteral("SELECT 1"));
            db().scalar(QStringLiteral("SELECT 2"));
        });
        Connection second(QStringLiteral("second"));
        second.connect(db().spec());
        const bench::Figure other = bench::timeMs([&] { second.scalar(QStringLiteral("SELECT 1")); });
        Connection& c = bench::direct();
        c.execute(QStringLiteral("INSERT INTO STATION..tbStationLogs (Idnum, Transdate, Remarks, UserID, Hostname, StationID) "
                                 "VALUES ('A1', ?, 'filled', 'NURSE01', 'WS', 'OR')"),
                  {QDateTime::currentDateTime()});
        const int seen = db().scalar(QStringLiteral("SELECT COUNT(*) FROM STATION..tbStationLogs WHERE Remarks = 'filled'")).toInt();
        std::printf("db %.3f %lld %.3f %.3f\nsecond %.3f %.3f\nseen %d\n", mine.ms, static_cast<long long>(mine.roundTrips), mine.networkMs,
                    mine.waitedMs, other.ms, other.networkMs, seen);
        return 0;
    }
    if (which == QLatin1String("message")) {
        MsgBox(QStringLiteral("Charge slip 12 is not posted."), vbExclamation, QStringLiteral("Post Charges"));
    } else if (which == QLatin1String("window")) {
        QDialog surprise;
        surprise.setObjectName(QStringLiteral("frmSurprise"));
        ShowModal(&surprise);
    } else if (which == QLatin1String("expected")) {
        program.dialogs().expect(QStringLiteral("Record updated."), vbOK);
        MsgBox(QStringLiteral("Record updated."), vbInformation, QStringLiteral("Notification"));
        program.dialogs().verifyDone();
    } else if (which == QLatin1String("unanswered")) {
        program.dialogs().expect(QStringLiteral("Never shown."), vbOK);
        program.dialogs().verifyDone();
    } else if (which == QLatin1String("unstated")) {
        bench::report(QStringLiteral("unstated"), bench::timeMs([] {}), {.sqliteMs = 100});
    } else if (which == QLatin1String("wrong")) {
        bench::check(false, QStringLiteral("the list shows 3 rows, expected 4"));
    }
    // Printed last: a benchmark its harness ended never gets here.
    std::printf("finished\n");
    return bench::verdict(which != QLatin1String("wrong verdict"), which != QLatin1String("slow"));
}

struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// This program run as a benchmark, with the environment changed so.
Run runBenchmark(const QStringList& args, const QHash<QString, QString>& env)
{
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QUILLMERE_BENCH_SHORT", "QUILLMERE_BENCH_RTT_MS", "QUILLMERE_BENCH_SCALE", "QUILLMERE_BENCH_FIGURES", "QUILLMERE_BENCH_TURNS"})
        e.remove(QString::fromLatin1(name));
    for (auto it = env.cbegin(); it != env.cend(); ++it)
        e.insert(it.key(), it.value());
    p.setProcessEnvironment(e);
    p.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("--bench")} + args);
    if (!p.waitForFinished(120000))
        return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromLocal8Bit(p.readAllStandardOutput()),
            QString::fromLocal8Bit(p.readAllStandardError())};
}

} // namespace

class TestHarness : public QObject {
    Q_OBJECT

private slots:
    void runs_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<bool>("shortMode");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("said"); // on standard error; "" nothing
        QTest::addColumn<bool>("ranToItsEnd");
        QTest::newRow("unexpected message box") << "message" << true << 1 << "Charge slip 12 is not posted." << false;
        QTest::newRow("unexpected window") << "window" << true << 1 << "frmSurprise" << false;
        QTest::newRow("expected message box") << "expected" << true << 0 << "" << true;
        QTest::newRow("expected message box never shown") << "unanswered" << true << 1 << "Never shown." << false;
        QTest::newRow("wrong result") << "wrong" << true << 1 << "wrong result: the list shows 3 rows, expected 4" << false;
        QTest::newRow("wrong result given to the verdict") << "wrong verdict" << true << 1 << "wrong result" << true;
        QTest::newRow("over budget in a full run") << "slow" << false << 1 << "over its time budget" << true;
        QTest::newRow("over budget in the short mode") << "slow" << true << 0 << "" << true;
        QTest::newRow("a figure that states no round trips") << "unstated" << true << 1 << "the figure \"unstated\" states no round trips"
                                                             << false;
    }
    void runs()
    {
        QFETCH(QString, which);
        QFETCH(bool, shortMode);
        QFETCH(int, exitCode);
        QFETCH(QString, said);
        QFETCH(bool, ranToItsEnd);
        QHash<QString, QString> env;
        if (shortMode)
            env.insert(QStringLiteral("QUILLMERE_BENCH_SHORT"), QStringLiteral("1"));
        const Run r = runBenchmark({which}, env);
        const QString& err = r.err;
        const QString& out = r.out;
        QVERIFY2(r.exitCode == exitCode, qPrintable(QStringLiteral("exit code %1, standard error:\n%2").arg(r.exitCode).arg(err)));
        if (said.isEmpty())
            QVERIFY2(!err.contains(QLatin1String("benchmark failed")), qPrintable(err));
        else
            QVERIFY2(err.contains(QStringLiteral("benchmark failed: ")) && err.contains(said), qPrintable(err));
        // A benchmark its harness ended does not go on to time anything.
        QCOMPARE(out.contains(QLatin1String("finished")), ranToItsEnd);
    }

    // A full run's figure against its budget: which budget holds depends
    // on the engine, the network and the scale. In turns, the best of
    // every turn's figure is held, in the last turn only.
    void budgets_data()
    {
        QTest::addColumn<bool>("postgres");
        QTest::addColumn<QString>("roundTrip"); // QUILLMERE_BENCH_RTT_MS; "" directly
        QTest::addColumn<QString>("scale"); // QUILLMERE_BENCH_SCALE; "" unset
        QTest::addColumn<QString>("turns"); // QUILLMERE_BENCH_TURNS; "" unset
        QTest::addColumn<QString>("direct"); // the direct runs' figures
        QTest::addColumn<QString>("earlier"); // this mode's earlier turns' figures
        QTest::addColumn<QString>("figure"); // ms[/network ms[/least run of its own]][:work@pace]
        QTest::addColumn<QString>("budget"); // fixed: 100 ms on SQLite, 400 ms at 1 ms; relative: 100 ms on SQLite; stating N round trips (3 unless told); work N ms
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("said");
        QTest::newRow("SQLite within its budget") << false << ""
                                                  << ""
                                                  << ""
                                                  << ""
                                                  << ""
                                                  << "90"
                                                  << "fixed" << 0 << "(budget 100 ms: met)";
        QTest::newRow("SQLite over its budget") << false << ""
                                                << ""
                                                << ""
                                                << ""
                                                << ""
                                                << "150"
                                                << "fixed" << 1 << "(budget 100 ms: MISSED)";
        QTest::newRow("SQLite at scale 10") << false << ""
                                            << "10"
                                            << ""
                                            << ""
                                            << ""
                                            << "150"
                                            << "fixed" << 0 << "(budget 100 ms at scale 1)";
        QTest::newRow("PostgreSQL directly")
            << true << ""
            << ""
            << ""
            << ""
            << ""
            << "5000"
            << "fixed" << 0 << ", 3 round trips, 0.0 ms waiting for a processor, work 0.0 ms (held at 1 ms round trip)";
        QTest::newRow("1 ms within its own budget") << true << "1"
                                                    << ""
                                                    << ""
                                                    << "10"
                                                    << ""
                                                    << "300"
                                                    << "fixed" << 0 << "(budget 400 ms: met)";
        QTest::newRow("1 ms over its own budget") << true << "1"
                                                  << ""
                                                  << ""
                                                  << "10"
                                                  << ""
                                                  << "450"
                                                  << "fixed" << 1 << "(budget 400 ms: MISSED)";
        // Held to its direct figure, a figure is held by its own time,
        // without the time the network kept it waiting (the round trips,
        // and the forwarder's own delay on a busy machine) nor its waits
        // for a processor: that may be three quarters as long again.
        QTest::newRow("1 ms within 1.75 x directly")
            << true << "1"
            << ""
            << ""
            << "100"
            << ""
            << "146"
            << "relative" << 0 << "(140.0 ms of its own; budget 1.75 x 100 ms directly = 175 ms: met)";
        QTest::newRow("1 ms, a slow network, the program as quick")
            << true << "1"
            << ""
            << ""
            << "100"
            << ""
            << "300/200"
            << "relative" << 0 << "(100.0 ms of its own; budget 1.75 x 100 ms directly = 175 ms: met)";
        // A turn in which another program kept the figure waiting for a
        // processor says nothing of the code: it is left out, and without
        // a quiet turn the comparison is not held.
        QTest::newRow("1 ms, kept waiting for a processor in every turn")
            << true << "1"
            << ""
            << "3"
            << "100"
            << "230/6/-/60 240/6/-/50"
            << "250/6/-/40"
            << "relative" << 0 << "budget 1.75 x 100 ms directly = 175 ms: not held, another program kept it waiting for a processor in every turn";
        QTest::newRow("1 ms, busy turns left out, the quiet one held")
            << true << "1"
            << ""
            << "3"
            << "100"
            << "120/6/-/30 130/6/-/40"
            << "200"
            << "relative" << bench::kAnotherTurn << "(least run of 3 turns 194.0 ms of its own; budget 1.75 x 100 ms directly = 175 ms: MISSED)";
        QTest::newRow("1 ms over 1.75 x directly") << true << "1"
                                                   << ""
                                                   << ""
                                                   << "100"
                                                   << ""
                                                   << "186"
                                                   << "relative" << 1 << "(180.0 ms of its own; budget 1.75 x 100 ms directly = 175 ms: MISSED)";
        QTest::newRow("1 ms at scale 10, still 1.75 x directly")
            << true << "1"
            << "10"
            << ""
            << "100"
            << ""
            << "186"
            << "relative" << 1 << "= 175 ms: MISSED)";
        // A figure of a few milliseconds is mostly its round trips: held to
        // the ones its budget states, it meets its budget, and misses it
        // with one round trip more, whatever the time.
        QTest::newRow("1 ms, a few ms with the round trips it states")
            << true << "1"
            << ""
            << ""
            << "2.0"
            << ""
            << "9.5"
            << "stating 3" << 0 << "(3.5 ms of its own; budget 2.0 ms directly + 2.0 ms = 4.0 ms: met)";
        QTest::newRow("1 ms, a few ms over what its round trips take") << true << "1"
                                                                       << ""
                                                                       << ""
                                                                       << "2.0"
                                                                       << ""
                                                                       << "10.5"
                                                                       << "stating 3" << 1 << "= 4.0 ms: MISSED)";
        // A figure of a few milliseconds moves by a tick of a busy
        // machine's scheduler from turn to turn, more than three quarters
        // of itself; twice as slow as directly, round trips aside, it still
        // misses.
        QTest::newRow("1 ms, a few ms and a tick slower")
            << true << "1"
            << ""
            << "3"
            << "2.6 2.7 3.5"
            << "10.4 10.8"
            << "10.5"
            << "stating 3" << 0
            << "(least run of 3 turns 4.4 ms of its own; budget 2.6 ms directly + 2.0 ms = 4.6 ms: met)";
        QTest::newRow("1 ms, a few ms and twice as slow")
            << true << "1"
            << ""
            << "3"
            << "2.6 2.7 3.5"
            << "11.2 11.6"
            << "11.4"
            << "stating 3" << bench::kAnotherTurn << "= 4.6 ms: MISSED)";
        QTest::newRow("1 ms, a round trip more than stated")
            << true << "1"
            << ""
            << ""
            << "2.0"
            << ""
            << "8"
            << "stating 2" << 1 << ", 3 round trips, 6.0 ms on the network, 0.0 ms waiting for a processor (more than the 2 round trip(s) stated: MISSED)";
        QTest::newRow("1 ms at scale 10, the round trips waited for")
            << true << "1"
            << "10"
            << ""
            << "2.0"
            << ""
            << "8.5"
            << "stating 2" << 0 << "(2.5 ms of its own; budget 2.0 ms directly + 2.0 ms = 4.0 ms: met)";
        QTest::newRow("1 ms without a direct figure")
            << true << "1"
            << ""
            << ""
            << ""
            << ""
            << "5000"
            << "relative" << 0 << "(no direct figure to hold it to)";
        QTest::newRow("2 ms: budgets are for 1 ms") << true << "2"
                                                    << ""
                                                    << ""
                                                    << "10"
                                                    << ""
                                                    << "5000"
                                                    << "fixed" << 0 << "(budgets hold at 1 ms round trip)";
        // In turns, the least run of each side is held: another program on
        // the machine slows some turns by half or more (the middles, 234
        // against 1.75 x 110 = 193, would miss), and the verdict is the
        // code's.
        QTest::newRow("last turn: noisy turns, the least of each side held")
            << true << "1"
            << ""
            << "3"
            << "100 300 110"
            << "240 400"
            << "146"
            << "relative" << 0
            << "(least run of 3 turns 140.0 ms of its own; budget 1.75 x 100 ms directly = 175 ms: met)";
        QTest::newRow("last turn: a disturbed middle run, its least run held")
            << true << "1"
            << ""
            << "2"
            << "100"
            << "200/6/140"
            << "210/6/145"
            << "relative" << 0
            << "(least run of 2 turns 140.0 ms of its own; budget 1.75 x 100 ms directly = 175 ms: met)";
        QTest::newRow("last turn: a budget of its own, noisy turns")
            << true << "1"
            << ""
            << "3"
            << "10"
            << "450 380"
            << "420"
            << "fixed" << 0 << "(least run of 3 turns 380.0 ms; budget 400 ms: met)";
        // What still misses: a window twice as slow at 1 ms as on the
        // server's machine, even where the direct turns are noisy (their
        // middle, 140, would let it pass), and every turn over. A miss of
        // time alone asks for another turn (a program beside it may have
        // slowed each one so far), which a window that slow misses too.
        QTest::newRow("last turn: twice as slow, noisy direct turns")
            << true << "1"
            << ""
            << "3"
            << "100 140 160"
            << "210 200"
            << "230"
            << "relative" << bench::kAnotherTurn
            << "(least run of 3 turns 194.0 ms of its own; budget 1.75 x 100 ms directly = 175 ms: MISSED)";
        QTest::newRow("last turn: every turn at 1 ms over") << true << "1"
                                                            << ""
                                                            << "3"
                                                            << "100 100 100"
                                                            << "200 195"
                                                            << "186"
                                                            << "relative" << bench::kAnotherTurn
                                                            << "(least run of 3 turns 180.0 ms of its own; budget 1.75 x 100 ms directly = 175 ms: MISSED)";
        QTest::newRow("an extra turn: twice as slow, every turn over")
            << true << "1"
            << ""
            << "5"
            << "100 100 100 100 100"
            << "200 195 210 190"
            << "220"
            << "relative" << bench::kAnotherTurn
            << "(least run of 5 turns 184.0 ms of its own; budget 1.75 x 100 ms directly = 175 ms: MISSED)";
        QTest::newRow("an extra turn, the least disturbed one within")
            << true << "1"
            << ""
            << "4"
            << "100 100 100 100"
            << "200 195 190"
            << "150"
            << "relative" << 0
            << "(least run of 4 turns 144.0 ms of its own; budget 1.75 x 100 ms directly = 175 ms: met)";
        // A round trip more than a budget of milliseconds states misses it,
        // well within its time and in any turn: the count is exact.
        QTest::newRow("1 ms, its own budget, the round trips it states")
            << true << "1"
            << ""
            << ""
            << "10"
            << ""
            << "300"
            << "fixed stating 3" << 0 << "(budget 400 ms: met)";
        QTest::newRow("1 ms, its own budget, a round trip more than stated")
            << true << "1"
            << ""
            << ""
            << "10"
            << ""
            << "300"
            << "fixed stating 2" << 1 << ", 3 round trips, 6.0 ms on the network, 0.0 ms waiting for a processor (more than the 2 round trip(s) stated: MISSED)";
        QTest::newRow("an earlier turn, a round trip more than stated")
            << true << "1"
            << ""
            << "3"
            << "10"
            << ""
            << "300"
            << "fixed stating 2" << 1 << ", 3 round trips, 6.0 ms on the network, 0.0 ms waiting for a processor (more than the 2 round trip(s) stated: MISSED)";
        QTest::newRow("an earlier turn: not held yet")
            << true << "1"
            << ""
            << "3"
            << "100"
            << ""
            << "5000"
            << "relative" << 0 << "(turn 1 of 3: held in the last)";
        QTest::newRow("SQLite in turns") << false << ""
                                         << ""
                                         << "2"
                                         << ""
                                         << "120"
                                         << "150"
                                         << "fixed" << bench::kAnotherTurn
                                         << "(least run of 2 turns 120.0 ms; budget 100 ms: MISSED)";
        // The program's work (its least run's processor time) is shown
        // where no forwarder works in the program's process, and held by
        // no budget of milliseconds: only in a ratio to work timed beside
        // it, or against a base build's.
        QTest::newRow("SQLite, its work shown, whatever it is")
            << false << ""
            << ""
            << ""
            << ""
            << ""
            << "40:95"
            << "fixed" << 0 << ", work 95.0 ms (budget 100 ms: met)";
        QTest::newRow("PostgreSQL directly, its work shown, whatever it is")
            << true << ""
            << ""
            << ""
            << ""
            << ""
            << "5000:95"
            << "relative" << 0 << ", work 95.0 ms (held at 1 ms round trip)";
        QTest::newRow("1 ms: the work not shown, the forwarder's beside it")
            << true << "1"
            << ""
            << ""
            << "100"
            << ""
            << "146:50"
            << "relative" << 0
            << "ms on the network, 0.0 ms waiting for a processor (140.0 ms of its own; budget 1.75 x 100 ms directly = 175 ms: met)";
        // What a window adds to its queries states no round trips of its
        // own, whatever its two sides' counts differ by.
        QTest::newRow("a difference states no round trips")
            << true << ""
            << ""
            << ""
            << ""
            << ""
            << "40:9"
            << "difference stating 2" << 0 << ": a figure: 40.0 ms, 0.0 ms waiting for a processor, work 9.0 ms\n";
        // Every figure states its round trips, and on PostgreSQL one more
        // misses at once, directly as across the network.
        QTest::newRow("PostgreSQL directly, a round trip more than stated")
            << true << ""
            << ""
            << "3"
            << ""
            << ""
            << "5000:9"
            << "relative stating 2" << 1
            << ", 3 round trips, 0.0 ms waiting for a processor, work 9.0 ms (more than the 2 round trip(s) stated: MISSED)";
    }
    void budgets()
    {
        QFETCH(bool, postgres);
        QFETCH(QString, roundTrip);
        QFETCH(QString, scale);
        QFETCH(QString, turns);
        QFETCH(QString, direct);
        QFETCH(QString, earlier);
        QFETCH(QString, figure);
        QFETCH(QString, budget);
        const double ms = figureOf(figure, 0).ms;
        QFETCH(int, exitCode);
        QFETCH(QString, said);
        if (postgres)
            SKIP_UNLESS_POSTGRES();
        else
            SKIP_UNLESS_SQLITE();
        QTemporaryDir figures;
        const QString name = QCoreApplication::applicationName();
        const QString mode = !postgres ? QStringLiteral("sqlite")
            : roundTrip.isEmpty()      ? QStringLiteral("postgresql")
                                       : QStringLiteral("postgresql-rtt%1ms").arg(roundTrip);
        // What the runs before this one left: each turn's middle, its
        // network time, its wait for a processor and its least run, whole
        // and its own.
        const auto leave = [&](const QString& m, const QString& list, double network) {
            QFile f(figures.filePath(name + QLatin1Char('.') + m));
            QVERIFY(f.open(QIODevice::WriteOnly));
            for (const QString& turn : list.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                const bench::Figure t = figureOf(turn, network);
                f.write(QStringLiteral("%1\t2\t%2\t%6\t%1\t%3\t%4\t%5\ta figure\n")
                            .arg(t.ms)
                            .arg(t.networkMs)
                            .arg(t.leastOwn())
                            .arg(t.leastCpu())
                            .arg(1)
                            .arg(t.waitedMs)
                            .toUtf8());
            }
        };
        leave(QStringLiteral("postgresql"), direct, 0);
        if (!earlier.isEmpty())
            leave(mode, earlier, kNetworkMs(roundTrip.toDouble()));
        QHash<QString, QString> env{{QStringLiteral("QUILLMERE_BENCH_FIGURES"), figures.path()}};
        if (!roundTrip.isEmpty())
            env.insert(QStringLiteral("QUILLMERE_BENCH_RTT_MS"), roundTrip);
        if (!scale.isEmpty())
            env.insert(QStringLiteral("QUILLMERE_BENCH_SCALE"), scale);
        if (!turns.isEmpty())
            env.insert(QStringLiteral("QUILLMERE_BENCH_TURNS"), turns);
        const Run r = runBenchmark({QStringLiteral("figure"), figure, budget}, env);
        QVERIFY2(r.exitCode == exitCode, qPrintable(QStringLiteral("exit code %1:\n%2%3").arg(r.exitCode).arg(r.out, r.err)));
        QVERIFY2(r.out.contains(QStringLiteral(": a figure: %1 ms").arg(ms, 0, 'f', 1)) && r.out.contains(said), qPrintable(r.out));
        // A round trip more is said as such, not as a time.
        if (said.contains(QLatin1String("round trip(s) stated: MISSED")))
            QVERIFY2(r.err.contains(QLatin1String("benchmark failed: more round trips than stated")), qPrintable(r.err));
        // The run leaves its figure for the runs it is compared with.
        QFile left(figures.filePath(name + QLatin1Char('.') + mode));
        QVERIFY(left.open(QIODevice::ReadOnly));
        const QString trips = budget.contains(QLatin1String("difference")) ? QStringLiteral("-") : QStringLiteral("3");
        QVERIFY(left.readAll().contains(QStringLiteral("%1\t%2\t").arg(ms, 0, 'f', 1).arg(trips).toUtf8()));
    }

    // A ratio of two figures held on SQLite (at most 1.5 here) and on
    // PostgreSQL directly (1.4): of their least runs' processor times, in
    // turns the middle of the turns', and a miss asks for another turn as
    // a time does. Across the network, where the forwarder works in the
    // program, it is printed only.
    void ratios_data()
    {
        QTest::addColumn<QString>("mode"); // sqlite, postgresql, or postgresql-rtt1ms
        QTest::addColumn<QString>("turns"); // QUILLMERE_BENCH_TURNS; "" unset
        QTest::addColumn<QString>("earlier"); // the earlier turns' figures, over and under of each
        QTest::addColumn<QString>("over");
        QTest::addColumn<QString>("under");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("said");
        QTest::newRow("within") << "sqlite"
                                << ""
                                << ""
                                << "40:12"
                                << "40:10" << 0 << "ratio 1.00 (work 1.20, at most 1.5: met)";
        QTest::newRow("over, held alone") << "sqlite"
                                          << ""
                                          << ""
                                          << "40:16"
                                          << "40:10" << 1 << "(work 1.60, at most 1.5: MISSED)";
        QTest::newRow("an earlier turn: not held yet") << "sqlite"
                                                       << "2"
                                                       << ""
                                                       << "40:20"
                                                       << "40:10" << 0 << "(turn 1 of 2: held in the last)";
        // Another program may slow either side, so a disturbed turn's
        // ratio strays either way: the middle turn is held.
        QTest::newRow("a turn disturbed upwards, the middle within")
            << "sqlite"
            << "3"
            << "40:20 40:10 40:13 40:11"
            << "40:12"
            << "40:10" << 0 << "(middle of 3 turns' work 1.20, at most 1.5: met)";
        QTest::newRow("a turn disturbed downwards, the middle over")
            << "sqlite"
            << "3"
            << "40:10 40:10 40:17 40:10"
            << "40:16"
            << "40:10" << bench::kAnotherTurn << "(middle of 3 turns' work 1.60, at most 1.5: MISSED)";
        QTest::newRow("PostgreSQL directly, within its own most")
            << "postgresql"
            << ""
            << ""
            << "40:13"
            << "40:10" << 0 << "(work 1.30, at most 1.4: met)";
        QTest::newRow("PostgreSQL directly, over its own most")
            << "postgresql"
            << ""
            << ""
            << "40:15"
            << "40:10" << 1 << "(work 1.50, at most 1.4: MISSED)";
        QTest::newRow("PostgreSQL at 1 ms, printed only") << "postgresql-rtt1ms"
                                                          << ""
                                                          << ""
                                                          << "40:30"
                                                          << "40:10" << 0 << "ratio 1.00\n";
    }
    void ratios()
    {
        QFETCH(QString, mode);
        QFETCH(QString, turns);
        QFETCH(QString, earlier);
        QFETCH(QString, over);
        QFETCH(QString, under);
        QFETCH(int, exitCode);
        QFETCH(QString, said);
        if (mode == QLatin1String("sqlite"))
            SKIP_UNLESS_SQLITE();
        else
            SKIP_UNLESS_POSTGRES();
        QTemporaryDir figures;
        if (!earlier.isEmpty()) {
            QFile f(figures.filePath(QCoreApplication::applicationName() + QLatin1Char('.') + mode + QStringLiteral("-ratios")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            const QStringList sides = earlier.split(QLatin1Char(' '));
            for (int i = 0; i + 1 < sides.size(); i += 2) {
                const double work = figureOf(sides.at(i), 0).leastCpu() / figureOf(sides.at(i + 1), 0).leastCpu();
                f.write(QStringLiteral("1\t0\t0\t0\t1\t1\t%1\t0\ta ratio\n").arg(work).toUtf8());
            }
        }
        QHash<QString, QString> env{{QStringLiteral("QUILLMERE_BENCH_FIGURES"), figures.path()}};
        if (!turns.isEmpty())
            env.insert(QStringLiteral("QUILLMERE_BENCH_TURNS"), turns);
        if (mode.endsWith(QLatin1String("rtt1ms")))
            env.insert(QStringLiteral("QUILLMERE_BENCH_RTT_MS"), QStringLiteral("1"));
        const Run r = runBenchmark({QStringLiteral("ratio"), over, under}, env);
        QVERIFY2(r.exitCode == exitCode, qPrintable(QStringLiteral("exit code %1:\n%2%3").arg(r.exitCode).arg(r.out, r.err)));
        QVERIFY2(r.out.contains(QStringLiteral(": a ratio: ")) && r.out.contains(said), qPrintable(r.out));
    }

    // Across a network the program waits for the server: db() and a second
    // connection from its address each take at least the round trip for
    // an answer, which their figures count as the network's time (two
    // statements, two round trips), while the rows a benchmark fills reach
    // db() all the same.
    void network()
    {
        SKIP_UNLESS_POSTGRES();
        // Waiting for the server is not waiting for a processor. On a busy
        // machine the timing thread may be kept from a processor while the
        // server answers, a wait that is both: the least disturbed of three
        // runs shows the two apart, as a benchmark's least run does.
        Run r;
        QStringList db;
        for (int run = 0; run < 3; ++run) {
            r = runBenchmark({QStringLiteral("network")}, {{QStringLiteral("QUILLMERE_BENCH_RTT_MS"), QStringLiteral("20")}});
            QVERIFY2(r.exitCode == 0, qPrintable(r.err));
            db = r.out.section(QStringLiteral("db "), 1).section(QLatin1Char('\n'), 0, 0).split(QLatin1Char(' '));
            QCOMPARE(db.size(), 4);
            if (db.at(0).toDouble() - db.at(3).toDouble() >= 40)
                break;
        }
        QVERIFY2(db.at(0).toDouble() >= 40, qPrintable(r.out));
        QVERIFY2(db.at(1).toLongLong() >= 2, qPrintable(r.out));
        QVERIFY2(db.at(2).toDouble() >= 40 && db.at(2).toDouble() <= db.at(0).toDouble(), qPrintable(r.out));
        QVERIFY2(db.at(0).toDouble() - db.at(3).toDouble() >= 40, qPrintable(r.out));
        const QStringList second = r.out.section(QStringLiteral("second "), 1).section(QLatin1Char('\n'), 0, 0).split(QLatin1Char(' '));
        QCOMPARE(second.size(), 2);
        QVERIFY2(second.at(0).toDouble() >= 20, qPrintable(r.out));
        QVERIFY2(second.at(1).toDouble() >= 20 && second.at(1).toDouble() <= second.at(0).toDouble(), qPrintable(r.out));
        QVERIFY2(r.out.contains(QLatin1String("seen 1")), qPrintable(r.out));
    }

    // Another program on the processor: the timing's wait for it is
    // counted, what is left is never less than the work itself, and the
    // work counted is the program's processor time, without the wait.
    void processor()
    {
        const Run r = runBenchmark({QStringLiteral("processor")}, {});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QStringList p = r.out.section(QStringLiteral("processor "), 1).section(QLatin1Char('\n'), 0, 0).split(QLatin1Char(' '));
        QCOMPARE(p.size(), 4);
        const double ms = p.at(0).toDouble(), waited = p.at(1).toDouble(), worked = p.at(2).toDouble(), work = p.at(3).toDouble();
        QVERIFY2(waited >= 10 && ms - waited >= worked - 0.5, qPrintable(r.out));
        // Counting the wait as work would add all of it; a busy machine
        // adds a few milliseconds of its own to the work itself.
        QVERIFY2(work >= worked - 0.5 && work < worked + std::max(5.0, waited / 2), qPrintable(r.out));
    }

    // A file on the workstation has no network to cross: the run at 1 ms
    // is skipped, not a second run of the same figures.
    void noNetworkToAFile()
    {
        SKIP_UNLESS_SQLITE();
        const Run r = runBenchmark({QStringLiteral("expected")}, {{QStringLiteral("QUILLMERE_BENCH_RTT_MS"), QStringLiteral("1")}});
        QCOMPARE(r.exitCode, bench::kNotApplicable);
        QVERIFY(!r.out.contains(QLatin1String("finished")));
    }
};

int main(int argc, char** argv)
{
    if (argc >= 3 && qstrcmp(argv[1], "--bench") == 0)
        return runAsBenchmark(argc, argv, QString::fromLocal8Bit(argv[2]));
    QApplication app(argc, argv);
    TestHarness test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_harness.moc"
