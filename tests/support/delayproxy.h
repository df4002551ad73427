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
#include <QString>

#include <atomic>
#include <chrono>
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

private:
    void run();

    int m_targetPort = -1;
    std::chrono::microseconds m_oneWay;
    int m_listener = -1;
    int m_port = -1;
    int m_wake[2] = {-1, -1};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
