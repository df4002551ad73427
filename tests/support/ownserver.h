#pragma once
// PostgreSQL: a server of the test process's own, which the test may stop
// and start again as an administrator does, while the other tests of the
// run go on with theirs. start() makes it the test database's server: call
// it before the first testdb call (initTestCase). A server that the test
// process leaves behind, should it die, is stopped and removed by a watcher.
//
//     void initTestCase() { QVERIFY(OwnServer::start()); }   // PostgreSQL runs only
//     OwnServer::stop();          // pg_ctl stop -m fast: its sessions end
//     OwnServer::startAgain();    // on the same port
#include <QString>

namespace OwnServer {

// False, with the reason in `why`, when it could not be made.
bool start(QString* why = nullptr);
void stop();
bool startAgain();

} // namespace OwnServer
