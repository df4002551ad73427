#pragma once
// What only the schema's owner may do in a test. On PostgreSQL db() runs as
// an application role of the test's own, which may read and write rows but
// change no table, as the workstations do; the owner's connection stands
// beside it. On SQLite the owner is db() itself.
#include <QString>
#include <QStringList>

class Connection;

namespace testdb {

// The owner's spec and connection.
QString ownerSpec();
// PostgreSQL: the row-rights role db() runs as (empty on SQLite).
QString appRole();
// PostgreSQL: how long a transaction of that role may idle before the server
// ends it: the program's limit, or QUILLMERE_TEST_IDLE_SECONDS where a run
// lowers it to find tests that keep one connection waiting on another.
int orphanedTransactionSeconds();
Connection& owner();
// For a test that makes the database fail: drops a table as the owner, and
// puts every missing table back.
void dropTable(const QString& table);
void restoreSchema();
// A database of an older release for an upgrade test: the whole schema at
// `version`, with `table` as that release created it (`createTable` written
// as in the schema files) holding the rows of `inserts`. The next
// createOrUpgrade runs the migrations above `version`.
void olderRelease(int version, const QString& table, const QString& createTable, const QStringList& inserts);

// The demo hospital keeps fixed-date holidays (New Year, Christmas, ...): on
// such a day the program greets the user at log-in and charges holiday
// prices. Tests that start on the demo take today as an ordinary day, so that
// they pass on whatever day they run.
void makeTodayOrdinary();

// PostgreSQL: the server hashes passwords at bcrypt's least cost in the
// database `c` reaches as its owner, as the workstation does in the tests
// (useLowestHashCostForTests). The set-up keeps the cost it finds.
void useLeastServerHashCost(Connection& c);

// PostgreSQL: for the length of a scope the server makes no password check
// of `subject` (a user ID in lower case): slowed, its failures counted just
// now from this workstation; or not slowed, the trace of failed checks held
// locked by the owner's open transaction.
class ChecksNotMade {
public:
    ChecksNotMade(const QString& subject, bool slowed);
    ~ChecksNotMade();
    ChecksNotMade(const ChecksNotMade&) = delete;
    ChecksNotMade& operator=(const ChecksNotMade&) = delete;
};

// Drops a table for the length of a scope and puts the schema back after it,
// however the test leaves: a missing audit table makes every audited action fail.
class DroppedTable {
public:
    explicit DroppedTable(const QString& table) { dropTable(table); }
    ~DroppedTable() { restoreSchema(); }
    DroppedTable(const DroppedTable&) = delete;
    DroppedTable& operator=(const DroppedTable&) = delete;
};

} // namespace testdb
