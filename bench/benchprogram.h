#pragma once
// What every benchmark of the program starts with: the program as it
// starts, on a fresh database with the whole schema and no rows (SQLite, or
// a database of its own on the PostgreSQL server QUILLMERE_TEST_DATABASE
// names, where the benchmark runs as the workstations' row-rights role).
//
//     int main(int argc, char** argv)
//     {
//         bench::Program program(argc, argv);  // offscreen, links, database, dialogs
//         fill(bench::volume(20000, 500));
//         program.start();                     // NURSE01 logged in, the components created
//         program.dialogs().expect(...);       // each dialog the timed work shows
//         const double ms = bench::medianMs(7, [&] { ... });
//         bench::check(shown == expected, "the list shows ...");  // what the timed screen shows
//         return bench::verdict(true, ms < 150);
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
#include "support/messagescript.h"

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class Component;
class PatientSearchComponent;

namespace bench {

bool isShort();
// `full` in a full run, `few` in the short mode.
int volume(int full, int few);

// How long `f` takes, in milliseconds.
double timeMs(const std::function<void()>& f);
// The median of the figures of `runs` runs, each answering its own
// (a timing, or a part of what it does); one run in the short mode.
double medianOf(int runs, const std::function<double()>& run);
// The median of `runs` timings of `f` in milliseconds, `before` run
// untimed ahead of each; one timing in the short mode.
double medianMs(int runs, const std::function<void()>& f, const std::function<void()>& before = {});

// The medians of two figures in milliseconds, each run of `first` and
// `second` answering its own (timeMs, or a part of what it does), taken in
// turns so that a busy moment of the machine weighs on both alike: a
// window's figure and the bare query it is compared with.
struct Pair {
    double first = 0;
    double second = 0;
};
Pair medianPairMs(int runs, const std::function<double()>& first, const std::function<double()>& second);

// Ends the benchmark: prints why to standard error and exits with 1.
[[noreturn]] void fail(const QString& why);

// Ends the benchmark unless `right`, saying what was wrong: a timing of a
// screen that does not show what it should is no figure at all.
void check(bool right, const QString& wrong);

// The exit code: 0 when the result is right and, outside the short mode,
// the timings are within their budget. A wrong result or a missed budget is
// said on standard error.
int verdict(bool right, bool withinBudget);

// "SQLite" or "PostgreSQL": the engine db() runs on.
const char* engineName();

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
};

} // namespace bench
