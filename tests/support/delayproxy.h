#pragma once
// A forwarder that puts a hospital's network between the program and the
// test server: every byte is held a set time each way (0.5 ms each way is
// the 1 ms round trip a workstation pays), so a chunk that arrives at t
// goes on at t + the delay. It adds latency, not a bandwidth limit: chunks
// in flight overlap, as on a wire. It serves many connections at once on a
// thread of its own (the client library blocks the caller's thread while
// it waits for an answer), only ever reaches this machine's loopback
// address, and stops with the object.
//
//     DelayProxy network(loopback::testServerPort(), std::chrono::microseconds(500));
//     db().connect(network.spec());           // the server is now 1 ms away
#include <QByteArray>
#include <QString>

#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <vector>
#include <thread>

class DelayProxy {
public:
    // Forwards to 127.0.0.1:targetPort. Without a listening port (the
    // system gave none) port() is -1 and nothing is forwarded.
    DelayProxy(int targetPort, std::chrono::microseconds oneWay);
    ~DelayProxy();
    DelayProxy(const DelayProxy&) = delete;
    DelayProxy& operator=(const DelayProxy&) = delete;

    // Where a client connects: 127.0.0.1 at this port.
    int port() const { return m_port; }
    // The test database's address (testdb::spec()), reached through it.
    QString spec() const;
    std::chrono::microseconds oneWay() const { return m_oneWay; }
    // Holds what the program sends, from its next chunk that carries
    // `marker` (a "COMMIT") on, until release(): a statement kept on the
    // wire for as long as a test needs, its transaction open on the server
    // meanwhile. holding() tells once a chunk is held.
    void holdNext(const QByteArray& marker);
    bool holding() const { return m_holding.load(); }
    void release();
    // The workstation moves to another address: the connections it has are
    // cut both ways, as a changed address leaves them, and those it makes
    // from now on reach the server from `address` (a loopback address,
    // "127.0.0.2"; empty: the system's choice).
    void moveTo(const QByteArray& address);

    using TimePoint = std::chrono::steady_clock::time_point;
    // How long, between `from` and `to` (steady_clock), the network kept
    // someone waiting. Each turn one way on a connection (what one side
    // sends until the other answers) reaches its receiver later than it
    // would without the network by the time its last chunk was held: from
    // when the kernel received it to when the forwarder passed it on, the
    // delay and, on a busy machine, the forwarder's lateness. A stream of
    // rows pays it once, however long it flows, and turns on several
    // connections at once count once. A turn still under way counts as
    // far as it has come.
    std::chrono::nanoseconds carried(TimePoint from, TimePoint to) const;

    struct Span {
        TimePoint from;
        TimePoint to;
    };

private:
    void run();

    int m_targetPort = -1;
    std::chrono::microseconds m_oneWay;
    int m_listener = -1;
    int m_port = -1;
    int m_wake[2] = {-1, -1};
    std::atomic<bool> m_stop{false};
    QByteArray m_marker; // set before m_armed
    std::atomic<bool> m_armed{false};
    std::atomic<bool> m_holding{false};
    std::atomic<bool> m_release{false};
    std::mutex m_fromLock;
    QByteArray m_from; // under m_fromLock
    std::atomic<bool> m_moved{false};
    std::thread m_thread;

    // What carried() reads, kept by the forwarder's thread: the turns that
    // ended (the last minutes' worth), and those that may still go on.
    mutable std::mutex m_turnsLock;
    std::deque<Span> m_turns;
    std::vector<Span> m_turnsUnderWay; // `to` max(): its last chunk still held
};
