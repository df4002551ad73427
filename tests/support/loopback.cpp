/*
 * Wraps the POSIX socket calls for loopback TCP and rewrites the test database's address. A proxy
 * takes its listening port from here, connects onward to the test server's port and hands clients
 * the rewritten address. Descriptors returned belong to the caller, and a failed setup closes its
 * own before returning -1.
 */
#include "support/loopback.h"
#include "support/testdb.h"

#include <QUrl>

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace loopback {

namespace {

// Port 0 asks the system for a free port when the address is bound.
sockaddr_in address(int port)
{
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(quint16(port));
    return addr;
}

} // namespace

int listen(int* port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr = address(0);
    socklen_t len = sizeof addr;
    // The chain stops at the first failure. The port is known only after bind, so getsockname
    // reads it back; on failure the caller's port is left untouched.
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 64) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    *port = ntohs(addr.sin_port);
    return fd;
}

int connectTo(int port, const QByteArray& from)
{
    // Checked before the cast to quint16, which would wrap 65537 to port 1.
    if (port <= 0 || port > 65535)
        return -1;
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in addr = address(port);
    sockaddr_in source = address(0);
    const bool bound = from.isEmpty()
        || (::inet_pton(AF_INET, from.constData(), &source.sin_addr) == 1 && (ntohl(source.sin_addr.s_addr) >> 24) == 127
            && ::bind(fd, reinterpret_cast<const sockaddr*>(&source), sizeof source) == 0);
    if (fd < 0 || !bound || ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    sendAtOnce(fd);
    return fd;
}

void sendAtOnce(int fd)
{
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

bool sendAll(int fd, const char* data, qsizetype size)
{
    while (size > 0) {
        // MSG_NOSIGNAL turns a closed peer into an error return; otherwise SIGPIPE could end the
        // test program. A send may take only part of the data, so the loop moves on by n.
        const ssize_t n = ::send(fd, data, size_t(size), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

void cut(int fd)
{
    // The shutdown before the close also ends the connection for a thread still waiting on the
    // socket.
    if (fd < 0)
        return;
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
}

int testServerPort()
{
    const QUrl url(testdb::spec());
    const QString host = url.host();
    in_addr ip{};
    // Names other than localhost are not resolved and count as remote. An address without a port
    // means 5432.
    const bool local = host == QLatin1String("localhost")
        || (::inet_pton(AF_INET, host.toLatin1().constData(), &ip) == 1 && (ntohl(ip.s_addr) >> 24) == 127);
    return local ? url.port(5432) : -1;
}

QString testSpecAt(int port)
{
    QUrl url(testdb::spec());
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(port);
    return url.toString();
}

} // namespace loopback
