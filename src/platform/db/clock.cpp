#include "platform/db/clock.h"

#include <QDeadlineTimer>

#include <atomic>
#include <mutex>

namespace {

struct State {
    std::mutex lock;
    QDateTime moment; // invalid: the workstation's clock
    // elapsedMs() is the monotonic timer plus offsetMs while the clock runs
    // on its own, and stoppedMs while a test has set it: a set clock's
    // spans move only when the test moves them, however long the machine
    // takes over a step.
    qint64 offsetMs = 0;
    qint64 stoppedMs = 0;
};

State& state()
{
    static State s;
    return s;
}

std::atomic<int> gGeneration{0};

qint64 monotonicMs() { return QDeadlineTimer::current().deadline(); }

} // namespace

QDateTime Clock::now()
{
    State& s = state();
    {
        std::lock_guard<std::mutex> g(s.lock);
        if (s.moment.isValid())
            return s.moment;
    }
    return QDateTime::currentDateTime();
}

void Clock::set(const QDateTime& moment)
{
    State& s = state();
    std::lock_guard<std::mutex> g(s.lock);
    // A span measured across a set() neither jumps nor goes back: the
    // stopped reading is where the running one was.
    if (!s.moment.isValid())
        s.stoppedMs = monotonicMs() + s.offsetMs;
    s.moment = moment.toLocalTime();
    ++gGeneration;
}

void Clock::advance(qint64 seconds)
{
    State& s = state();
    std::lock_guard<std::mutex> g(s.lock);
    if (s.moment.isValid()) {
        s.moment = s.moment.addSecs(seconds);
        // Never back, so that a span is never negative.
        if (seconds > 0)
            s.stoppedMs += seconds * 1000;
    }
    ++gGeneration;
}

void Clock::reset()
{
    State& s = state();
    std::lock_guard<std::mutex> g(s.lock);
    // Runs on from where it stood.
    if (s.moment.isValid())
        s.offsetMs = s.stoppedMs - monotonicMs();
    s.moment = QDateTime();
    ++gGeneration;
}

bool Clock::isSet()
{
    State& s = state();
    std::lock_guard<std::mutex> g(s.lock);
    return s.moment.isValid();
}

int Clock::generation() { return gGeneration.load(); }

qint64 Clock::elapsedMs()
{
    State& s = state();
    std::lock_guard<std::mutex> g(s.lock);
    return s.moment.isValid() ? s.stoppedMs : monotonicMs() + s.offsetMs;
}
