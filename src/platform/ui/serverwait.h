#pragma once
// While a statement of the user's own waits for the server, the window's
// thread is held and cannot paint. The mouse pointer turns busy at once
// (until the window's thread is back in its event loop), and a watchdog
// thread shows a small window of its own that says the program is waiting
// for the server when the statement takes longer than a few seconds; it goes
// as soon as the statement is back.
#include <functional>

namespace serverwait {

// How long a statement runs before the waiting window shows (milliseconds).
void setDelay(int ms);

// Tests: told on the watchdog's thread when the waiting window shows (true)
// and when it goes (false).
void setObserver(std::function<void(bool shown)> observer);

} // namespace serverwait
