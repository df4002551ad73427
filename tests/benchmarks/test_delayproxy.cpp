// The forwarder that puts a workstation's network between the benchmarks
// and the server: each way holds every byte the set time, chunks in flight
// overlap instead of queueing behind each other, and what goes through
// arrives whole and in order on many connections at once.
#include "support/delayproxy.h"
#include "support/loopback.h"

#include <QElapsedTimer>
#include <QtTest>

#include <chrono>
#include <mutex>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace std::chrono_literals;

namespace {

// Sends back whatever each connection sends, and closes it when the other
// side closed its own.
class EchoServer {
public:
    EchoServer()
    {
        m_listener = loopback::listen(&m_port);
        m_thread = std::thread([this] {
            while (!m_stop) {
                pollfd p{m_listener, POLLIN, 0};
                if (::poll(&p, 1, 50) <= 0)
                    continue;
                const int fd = ::accept(m_listener, nullptr, nullptr);
                if (fd < 0)
                    continue;
                loopback::sendAtOnce(fd);
                std::lock_guard<std::mutex> lock(m_lock);
                m_connections.push_back(fd);
                m_echoes.emplace_back([fd] {
                    char buffer[8192];
                    for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;)
                        if (!loopback::sendAll(fd, buffer, n))
                            break;
                    ::shutdown(fd, SHUT_WR);
                });
            }
        });
    }
    ~EchoServer()
    {
        m_stop = true;
        m_thread.join();
        for (int fd : m_connections)
            ::shutdown(fd, SHUT_RDWR);
        for (std::thread& t : m_echoes)
            t.join();
        for (int fd : m_connections)
            ::close(fd);
        ::close(m_listener);
    }
    int port() const { return m_port; }

private:
    int m_listener = -1;
    int m_port = -1;
    std::atomic<bool> m_stop{false};
    std::mutex m_lock;
    std::vector<int> m_connections;
    std::vector<std::thread> m_echoes;
    std::thread m_thread;
};

// Reads exactly `size` bytes; fewer when the connection closed first.
QByteArray receive(int fd, qsizetype size)
{
    QByteArray got;
    char buffer[65536];
    while (got.size() < size) {
        const ssize_t n = ::recv(fd, buffer, size_t(std::min<qsizetype>(sizeof buffer, size - got.size())), 0);
        if (n <= 0)
            break;
        got.append(buffer, n);
    }
    return got;
}

double msSince(const QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

} // namespace

class TestDelayProxy : public QObject {
    Q_OBJECT

private slots:
    // Every round trip takes at least twice the one-way delay.
    void roundTrip_data()
    {
        QTest::addColumn<int>("oneWayUs");
        QTest::newRow("a workstation's 1 ms round trip") << 500;
        QTest::newRow("a slow link") << 20000;
    }
    void roundTrip()
    {
        QFETCH(int, oneWayUs);
        EchoServer echo;
        DelayProxy proxy(echo.port(), std::chrono::microseconds(oneWayUs));
        const int fd = loopback::connectTo(proxy.port());
        QVERIFY(fd >= 0);
        double fastest = 1e9;
        for (int i = 0; i < 20; ++i) {
            QElapsedTimer t;
            t.start();
            const char ping = char('a' + i);
            QVERIFY(loopback::sendAll(fd, &ping, 1));
            QCOMPARE(receive(fd, 1), QByteArray(1, ping));
            fastest = std::min(fastest, msSince(t));
        }
        ::close(fd);
        QVERIFY2(fastest >= 2 * oneWayUs / 1000.0, qPrintable(QStringLiteral("a round trip took %1 ms").arg(fastest)));
    }

    // Chunks sent one after another are each held the delay from their own
    // arrival: they do not wait for the ones before them to be answered.
    void latencyNotBandwidth()
    {
        EchoServer echo;
        const auto oneWay = 50ms;
        DelayProxy proxy(echo.port(), oneWay);
        const int fd = loopback::connectTo(proxy.port());
        QVERIFY(fd >= 0);
        QElapsedTimer t;
        t.start();
        const int chunks = 10;
        for (int i = 0; i < chunks; ++i) {
            QVERIFY(loopback::sendAll(fd, "0123456789", 10));
            QThread::msleep(5);
        }
        QCOMPARE(receive(fd, 10 * chunks).size(), 10 * chunks);
        const double all = msSince(t);
        ::close(fd);
        // One round trip and the sending; one after another would take ten.
        QVERIFY2(all >= 100, qPrintable(QStringLiteral("%1 ms").arg(all)));
        QVERIFY2(all < 500, qPrintable(QStringLiteral("%1 ms: the chunks queued behind each other").arg(all)));
    }

    // What the forwarder tells of the time the network kept the client
    // waiting: each round trip one after another counts whole; a stream of
    // chunks one way counts its last chunk's delay once, not the time it
    // flowed (the client sending ten chunks over 45 ms, the echo streaming
    // them back: the network added one delay each way).
    void carried_data()
    {
        QTest::addColumn<int>("pings"); // 0: one stream of ten chunks
        QTest::newRow("round trips one after another") << 5;
        QTest::newRow("a stream each way") << 0;
    }
    void carried()
    {
        QFETCH(int, pings);
        EchoServer echo;
        const auto oneWay = 20ms;
        const double oneWayMs = 20;
        // On a busy machine the forwarder's threads may wait for a
        // processor while bytes are in its hands, which counts as network:
        // the stream's least disturbed of three runs shows its sending
        // apart, as a benchmark's least run does.
        double all = 0, network = 0;
        for (int run = 0; run < (pings > 0 ? 1 : 3); ++run) {
            DelayProxy proxy(echo.port(), oneWay);
            const int fd = loopback::connectTo(proxy.port());
            QVERIFY(fd >= 0);
            const auto from = std::chrono::steady_clock::now();
            QElapsedTimer t;
            t.start();
            if (pings > 0) {
                for (int i = 0; i < pings; ++i) {
                    QVERIFY(loopback::sendAll(fd, "ping", 4));
                    QCOMPARE(receive(fd, 4), QByteArray("ping"));
                }
            } else {
                for (int i = 0; i < 10; ++i) {
                    QVERIFY(loopback::sendAll(fd, "0123456789", 10));
                    QThread::msleep(5);
                }
                QCOMPARE(receive(fd, 100).size(), 100);
            }
            all = msSince(t);
            network = double(proxy.carried(from, std::chrono::steady_clock::now()).count()) / 1e6;
            ::close(fd);
            if (network <= all - 40)
                break;
        }
        const QString said = QStringLiteral("%1 ms on the network of %2 ms").arg(network).arg(all);
        if (pings > 0) {
            QVERIFY2(network >= pings * 2 * oneWayMs && network <= all, qPrintable(said));
        } else {
            QVERIFY2(network >= 2 * oneWayMs, qPrintable(said));
            QVERIFY2(network <= all - 40, qPrintable(said + QStringLiteral(": the stream's sending counted as network")));
        }
    }

    // Several connections at once, each sending megabytes in pieces of
    // every size: each gets back exactly what it sent, then the close.
    void wholeAndInOrder()
    {
        EchoServer echo;
        DelayProxy proxy(echo.port(), 500us);
        const int connections = 4;
        std::vector<QByteArray> sent(connections), got(connections);
        std::vector<std::thread> clients;
        for (int c = 0; c < connections; ++c) {
            QByteArray& data = sent[c];
            for (int i = 0; i < 2 * 1024 * 1024; ++i)
                data.append(char((i * 7 + c * 13 + i / 251) & 0xff));
            clients.emplace_back([&proxy, &data, &received = got[c]] {
                const int fd = loopback::connectTo(proxy.port());
                if (fd < 0)
                    return;
                std::thread writer([fd, &data] {
                    qsizetype at = 0;
                    for (int piece = 1; at < data.size(); piece = piece * 3 % 70001 + 1) {
                        const qsizetype n = std::min<qsizetype>(piece, data.size() - at);
                        if (!loopback::sendAll(fd, data.constData() + at, n))
                            return;
                        at += n;
                    }
                    ::shutdown(fd, SHUT_WR);
                });
                received = receive(fd, data.size() + 1); // one more: the close must follow
                writer.join();
                ::close(fd);
            });
        }
        for (std::thread& t : clients)
            t.join();
        for (int c = 0; c < connections; ++c) {
            QCOMPARE(got[c].size(), sent[c].size());
            QVERIFY2(got[c] == sent[c], qPrintable(QStringLiteral("connection %1 got its bytes changed or out of order").arg(c)));
        }
    }

    // Going away, it closes the connections it still holds and returns.
    void stopsWithConnectionsOpen()
    {
        EchoServer echo;
        int fd = -1;
        {
            DelayProxy proxy(echo.port(), 500us);
            fd = loopback::connectTo(proxy.port());
            QVERIFY(fd >= 0);
            QVERIFY(loopback::sendAll(fd, "held", 4));
        }
        // The echo of what was sent may have crossed before the stop; after
        // it the connection ends.
        char buf[16];
        qsizetype echoed = 0;
        ssize_t got = 1;
        while (got > 0 && echoed <= 4) {
            pollfd p{fd, POLLIN, 0};
            QVERIFY2(::poll(&p, 1, 5000) == 1, "the connection stayed open");
            got = ::recv(fd, buf, sizeof buf, 0);
            echoed += std::max<ssize_t>(got, 0);
        }
        QVERIFY2(got <= 0 && echoed <= 4, "bytes crossed after the stop");
        ::close(fd);
    }
};

QTEST_GUILESS_MAIN(TestDelayProxy)
#include "test_delayproxy.moc"
