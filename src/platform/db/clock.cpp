#include "platform/db/clock.h"

#include <QDeadlineTimer>

#include <atomic>
#include <mutex>

namespace {

struct State {
    std::mutex lock;
    QDateTime moment; // invalid: the workstation's clock
};

State& state()
{
    static State s;
    return s;
}

std::atomic<int> gGeneration{0};
// How far tests moved the clock on, in milliseconds: never back, so that a
// span measured across a test's moves is never negative.
std::atomic<qint64> gMovedOnMs{0};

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
    s.moment = moment.toLocalTime();
    ++gGeneration;
}

void Clock::advance(qint64 seconds)
{
    State& s = state();
    std::lock_guard<std::mutex> g(s.lock);
    if (s.moment.isValid()) {
        s.moment = s.moment.addSecs(seconds);
        if (seconds > 0)
            gMovedOnMs += seconds * 1000;
    }
    ++gGeneration;
}

void Clock::reset()
{
    State& s = state();
    std::lock_guard<std::mutex> g(s.lock);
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

qint64 Clock::elapsedMs() { return QDeadlineTimer::current().deadline() + gMovedOnMs.load(); }
