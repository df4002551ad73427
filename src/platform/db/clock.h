#pragma once
#include <QDateTime>

// Every "now" of the program comes from here: the server date, GETDATE() in
// the program's SQL (on both engines), the polls and the demo data. It reads
// the workstation's clock; a test sets it to a moment of its choosing, and
// the time then stands still until the test moves it on.
class Clock {
public:
    // The local date and time (or the moment a test set).
    static QDateTime now();
    static QDate today() { return now().date(); }

    // Tests: from now on now() and the database's GETDATE() answer `moment`.
    static void set(const QDateTime& moment);
    // Tests: moves a set clock on, and elapsedMs() with it.
    static void advance(qint64 seconds);
    // Back to the workstation's clock.
    static void reset();
    static bool isSet();
    // Changes with every set(), advance() and reset(): a connection compares
    // it to hand the moment to the server only when it changed.
    static int generation();

    // Milliseconds for measuring how long something lasted: the machine's
    // monotonic timer, which no change of the workstation's date moves.
    // While a test has set the clock it stands still too, and moves only by
    // advance(). Its origin means nothing; only the difference between two
    // readings does, and that is never negative.
    static qint64 elapsedMs();
};
