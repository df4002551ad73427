#pragma once
// What only the schema's owner may do in a test. On PostgreSQL db() runs as
// an application role of the test's own, which may read and write rows but
// change no table, as the workstations do; the owner's connection stands
// beside it. On SQLite the owner is db() itself.
#include <QString>

class Connection;

namespace testdb {

// The owner's spec and connection.
QString ownerSpec();
// PostgreSQL: the row-rights role db() runs as (empty on SQLite).
QString appRole();
Connection& owner();
// For a test that makes the database fail: drops a table as the owner, and
// puts every missing table back.
void dropTable(const QString& table);
void restoreSchema();

} // namespace testdb
