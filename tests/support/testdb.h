#pragma once
#include <QDateTime>
#include <QString>

// The database every test runs on: an SQLite file in a temporary folder, or,
// when QUILLMERE_TEST_DATABASE names a PostgreSQL server
// (postgresql://user:password@host:port/dbname), a database of its own created
// on that server for this test process and dropped at its end.
namespace testdb {

// Opens db() on the test database with the whole schema and no rows.
// Call it from init() (or initTestCase() and reset() from init()).
void fresh();
// Deletes every row, keeping the schema and the open connection.
void reset();
bool isPostgres();
// What the database's own clock reads now, as the workstation's local time:
// the server's clock on PostgreSQL (which a test run with the workstation's
// clock moved leaves where it is), the workstation's on SQLite.
QDateTime databaseClock();
// The spec a second Connection uses to reach the same database.
QString spec();

} // namespace testdb

// Skips a test that only makes sense on one engine.
#define SKIP_UNLESS_SQLITE()      \
    do {                          \
        if (testdb::isPostgres()) \
            QSKIP("SQLite only"); \
    } while (0)
#define SKIP_UNLESS_POSTGRES()                                      \
    do {                                                            \
        if (!testdb::isPostgres())                                  \
            QSKIP("PostgreSQL only (set QUILLMERE_TEST_DATABASE)"); \
    } while (0)
