#include "support/delayproxy.h"
#include "support/loopback.h"

#include <QByteArray>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <deque>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// A flow that holds this much reads no more until its receiver takes some:
// a sender faster than its receiver fills no memory.
constexpr qsizetype kMostHeld = 4 * 1024 * 1024;

// The time of a chunk held until release().
constexpr Clock::time_point kHeld = Clock::time_point::max();

struct Held {
    Clock::time_point due;
    QByteArray bytes; // empty: the sender closed its side here
};

// One direction of a connection: what `from` sent, held until its time,
// then written to `to`.
struct Flow {
    int from = -1;
    int to = -1;
    std::deque<Held> held;
    qsizetype heldBytes = 0;
    QByteArray due; // past its time, not yet taken by `to`
    bool ended = false; // `from` closed its side: nothing more to read
    bool shut = false; // ... and the close was passed on to `to`
    // The turn under way: when the last chunk taken arrived, and how long
    // the last chunk passed on was held.
    std::optional<Clock::time_point> lastArrival;
    std::optional<DelayProxy::Span> lastHeld;

    bool holdsBytes() const
    {
        return std::any_of(held.begin(), held.end(), [](const Held& h) { return !h.bytes.isEmpty(); });
    }
    // Where the turn under way has come to: its last chunk's time on the
    // wire, to max() while it is still held.
    std::optional<DelayProxy::Span> turn() const
    {
        if (holdsBytes() && lastArrival)
            return DelayProxy::Span{*lastArrival, Clock::time_point::max()};
        return lastHeld;
    }

    bool reads() const { return !ended && heldBytes + due.size() < kMostHeld; }

    void take(const QByteArray& bytes, Clock::time_point due, Clock::time_point arrived)
    {
        held.push_back({due, bytes});
        heldBytes += bytes.size();
        if (!bytes.isEmpty())
            lastArrival = arrived;
    }

    // Passes on what is due by now; false when `to` is gone.
    bool pass(Clock::time_point now)
    {
        bool passed = false;
        while (!held.empty() && held.front().due <= now && !held.front().bytes.isEmpty()) {
            due += held.front().bytes;
            heldBytes -= held.front().bytes.size();
            held.pop_front();
            passed = true;
        }
        if (passed && !holdsBytes() && lastArrival)
            lastHeld = DelayProxy::Span{*lastArrival, now};
        while (!due.isEmpty()) {
            const ssize_t n = ::send(to, due.constData(), size_t(due.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0)
                due.remove(0, n);
            else if (n < 0 && errno == EINTR)
                continue;
            else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return true;
            else
                return false;
        }
        if (!held.empty() && held.front().due <= now) { // the close, after every byte before it
            held.pop_front();
            ::shutdown(to, SHUT_WR);
            shut = true;
        }
        return true;
    }
};

struct Link {
    int client = -1;
    int server = -1;
    Flow up; // client to server
    Flow down; // server to client
    bool broken = false;

    bool finished() const { return broken || (up.shut && down.shut); }
};

void nonBlocking(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK); }

// The kernel notes when each read's bytes arrived.
void timestamped(int fd)
{
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_TIMESTAMPNS, &one, sizeof one);
}

// recv(), and when the bytes arrived: the kernel's note, not the moment the
// thread woke to read them, which can be much later on a sleeping processor
// and would pass for network.
ssize_t receive(int fd, char* buffer, size_t size, Clock::time_point woke, Clock::time_point* arrived)
{
    iovec part{buffer, size};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(timespec))];
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    const ssize_t n = ::recvmsg(fd, &message, MSG_DONTWAIT);
    *arrived = woke;
    for (cmsghdr* c = CMSG_FIRSTHDR(&message); n > 0 && c; c = CMSG_NXTHDR(&message, c)) {
        if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_TIMESTAMPNS)
            continue;
        timespec kernel{};
        std::memcpy(&kernel, CMSG_DATA(c), sizeof kernel);
        timespec wall{};
        ::clock_gettime(CLOCK_REALTIME, &wall);
        const std::int64_t before = (std::int64_t(wall.tv_sec) - kernel.tv_sec) * 1000000000 + (wall.tv_nsec - kernel.tv_nsec);
        if (before > 0 && before < 1000000000)
            *arrived = std::min(woke, Clock::now() - std::chrono::nanoseconds(before));
    }
    return n;
}

} // namespace

DelayProxy::DelayProxy(int targetPort, std::chrono::microseconds oneWay) : m_targetPort(targetPort), m_oneWay(oneWay)
{
    m_listener = loopback::listen(&m_port);
    if (m_listener < 0 || ::pipe(m_wake) != 0) {
        m_port = -1;
        return;
    }
    nonBlocking(m_listener);
    m_thread = std::thread([this] { run(); });
}

DelayProxy::~DelayProxy()
{
    m_stop.store(true);
    if (m_wake[1] >= 0)
        (void)!::write(m_wake[1], "x", 1);
    if (m_thread.joinable())
        m_thread.join();
    for (int fd : {m_listener, m_wake[0], m_wake[1]})
        if (fd >= 0)
            ::close(fd);
}

QString DelayProxy::spec() const { return loopback::testSpecAt(m_port); }

void DelayProxy::holdNext(const QByteArray& marker)
{
    m_marker = marker;
    m_armed.store(true);
}

void DelayProxy::release()
{
    m_release.store(true);
    if (m_wake[1] >= 0)
        (void)!::write(m_wake[1], "r", 1);
}

void DelayProxy::moveTo(const QByteArray& address)
{
    {
        std::lock_guard<std::mutex> lock(m_fromLock);
        m_from = address;
    }
    m_moved.store(true);
    if (m_wake[1] >= 0)
        (void)!::write(m_wake[1], "m", 1);
}

std::chrono::nanoseconds DelayProxy::carried(TimePoint from, TimePoint to) const
{
    std::vector<Span> spans;
    {
        std::lock_guard<std::mutex> lock(m_turnsLock);
        for (const Span& s : m_turns)
            if (s.to > from && s.from < to)
                spans.push_back(s);
        spans.insert(spans.end(), m_turnsUnderWay.begin(), m_turnsUnderWay.end());
    }
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.from < b.from; });
    Clock::duration total{0};
    TimePoint counted = from;
    for (const Span& s : spans) {
        const TimePoint end = std::min(s.to, to);
        const TimePoint start = std::max(s.from, counted);
        if (end > start) {
            total += end - start;
            counted = end;
        }
    }
    return std::chrono::duration_cast<std::chrono::nanoseconds>(total);
}

void DelayProxy::run()
{
    // Its sleeps are not rounded up by the kernel's timer slack either.
    ::prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    std::vector<Link> links;
    std::vector<pollfd> fds;
    char buffer[65536];
    while (!m_stop.load()) {
        const Clock::time_point now = Clock::now();
        if (m_release.exchange(false)) {
            for (Link& l : links)
                for (Held& h : l.up.held)
                    if (h.due == kHeld)
                        h.due = now;
            m_holding.store(false);
        }
        if (m_moved.exchange(false))
            for (Link& l : links)
                l.broken = true;
        std::optional<Clock::time_point> next;
        for (Link& l : links)
            for (Flow* f : {&l.up, &l.down}) {
                if (!l.broken && !f->shut && !f->pass(now))
                    l.broken = true;
                if (!f->held.empty() && f->held.front().due != kHeld)
                    next = std::min(next.value_or(f->held.front().due), f->held.front().due);
            }
        // The turns that may go on, as far as they have come; a link that
        // broke ends them.
        const auto noteTurns = [&](std::vector<Span> ended) {
            std::vector<Span> underWay;
            for (Link& l : links)
                for (Flow* f : {&l.up, &l.down})
                    if (const std::optional<Span> t = f->turn()) {
                        if (!l.finished())
                            underWay.push_back(*t);
                        else if (t->to != Clock::time_point::max())
                            ended.push_back(*t);
                    }
            std::lock_guard<std::mutex> lock(m_turnsLock);
            m_turns.insert(m_turns.end(), ended.begin(), ended.end());
            while (!m_turns.empty() && m_turns.front().to < now - std::chrono::minutes(5))
                m_turns.pop_front();
            m_turnsUnderWay = std::move(underWay);
        };
        noteTurns({});
        std::erase_if(links, [](const Link& l) {
            if (l.finished()) {
                loopback::cut(l.client);
                loopback::cut(l.server);
            }
            return l.finished();
        });

        // A socket is watched only for what the forwarder wants of it: one
        // that is neither read nor written to would wake the wait at once
        // when its peer hangs up.
        fds.clear();
        fds.push_back({m_listener, POLLIN, 0});
        fds.push_back({m_wake[0], POLLIN, 0});
        auto watch = [&fds](int fd, const Flow& reading, const Flow& writing) {
            const short events = short((reading.reads() ? POLLIN : 0) | (writing.due.isEmpty() ? 0 : POLLOUT));
            fds.push_back({events ? fd : -1, events, 0});
        };
        for (const Link& l : links) {
            watch(l.client, l.up, l.down);
            watch(l.server, l.down, l.up);
        }
        // The thread sleeps until the next chunk's time. It wakes tens to
        // hundreds of microseconds late, more on a busy machine, which
        // carried() counts as the network's; watching the clock instead
        // would take a processor from the program and the server for as
        // long as rows stream.
        timespec wait{};
        if (next) {
            const auto ns = std::max<std::int64_t>(0, std::chrono::duration_cast<std::chrono::nanoseconds>(*next - now).count());
            wait.tv_sec = ns / 1000000000;
            wait.tv_nsec = ns % 1000000000;
        }
        if (::ppoll(fds.data(), nfds_t(fds.size()), next ? &wait : nullptr, nullptr) < 0 && errno != EINTR)
            break;
        const Clock::time_point arrived = Clock::now();
        std::vector<Span> ended; // turns that ended: the other side spoke
        if (fds[1].revents) {
            char told[16];
            (void)!::read(m_wake[0], told, sizeof told);
            if (m_stop.load())
                break;
            continue; // told to release what it holds
        }
        for (size_t i = 0; i < links.size(); ++i) {
            Link& l = links[i];
            const std::pair<const pollfd&, Flow&> sides[] = {{fds[2 + 2 * i], l.up}, {fds[3 + 2 * i], l.down}};
            for (const auto& [p, flow] : sides) {
                if (l.broken || !(p.revents & (POLLIN | POLLHUP | POLLERR)) || !flow.reads())
                    continue;
                Clock::time_point at = arrived;
                const ssize_t n = receive(flow.from, buffer, sizeof buffer, arrived, &at);
                if (n > 0) {
                    const QByteArray bytes(buffer, n);
                    Clock::time_point due = at + m_oneWay;
                    if (&flow == &l.up && m_armed.load() && bytes.contains(m_marker)) {
                        m_armed.store(false);
                        due = kHeld;
                        m_holding.store(true);
                    }
                    flow.take(bytes, due, at);
                    Flow& other = &flow == &l.up ? l.down : l.up;
                    if (const std::optional<Span> t = other.turn(); t && !other.holdsBytes()) {
                        ended.push_back(*t);
                        other.lastHeld.reset();
                        other.lastArrival.reset();
                    }
                } else if (n == 0) {
                    flow.ended = true;
                    flow.take(QByteArray(), arrived + m_oneWay, arrived);
                } else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
                    l.broken = true;
                }
            }
        }
        noteTurns(std::move(ended));
        if (fds[0].revents & POLLIN) {
            for (int client; (client = ::accept(m_listener, nullptr, nullptr)) >= 0;) {
                QByteArray from;
                {
                    std::lock_guard<std::mutex> lock(m_fromLock);
                    from = m_from;
                }
                const int server = loopback::connectTo(m_targetPort, from);
                if (server < 0) {
                    loopback::cut(client);
                    continue;
                }
                loopback::sendAtOnce(client);
                nonBlocking(client);
                nonBlocking(server);
                timestamped(client);
                timestamped(server);
                Link l;
                l.client = client;
                l.server = server;
                l.up.from = l.down.to = client;
                l.up.to = l.down.from = server;
                links.push_back(std::move(l));
            }
        }
    }
    for (const Link& l : links) {
        loopback::cut(l.client);
        loopback::cut(l.server);
    }
}
