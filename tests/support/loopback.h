#pragma once
// The socket work the test proxies share (cutproxy.h, delayproxy.h): they
// listen on this machine's loopback address and reach the test server on
// it, never another machine.
#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace loopback {

// A socket listening on 127.0.0.1 at a port the system picks, written to
// `port`; -1 when none could be made.
int listen(int* port);
// A connection to 127.0.0.1:port with Nagle's wait off, so that a small
// message goes at once; -1 when refused. `from` (another loopback address,
// "127.0.0.2") is the address the peer sees it come from; empty: the
// system's choice.
int connectTo(int port, const QByteArray& from = QByteArray());
// Nagle's wait off on a connected socket.
void sendAtOnce(int fd);
// Sends the whole of data on a blocking socket; false when the peer is gone.
bool sendAll(int fd, const char* data, qsizetype size);
// Shuts both directions and closes; -1 is left alone.
void cut(int fd);

// The port of the test server (testdb::spec()), or -1 when it is not on
// this machine's loopback address.
int testServerPort();
// The test database's address (testdb::spec()), reached at this port of
// the loopback address instead.
QString testSpecAt(int port);

} // namespace loopback
