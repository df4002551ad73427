#pragma once
// Schema versions and the migrations between them.
//
// The database keeps the version of its schema. Version 1 is the schema as
// the files under schema/ first created it; every later change to a table
// that already exists is one migration, registered from any source file:
//
//     namespace {
//     void addOperationRoomColumn(Connection& c)
//     {
//         hospitaldb::addColumn(c, "SCHEDULE..tbSchedule", "OperatingRoom VARCHAR(10)");
//     }
//     }
//     REGISTER_MIGRATION(2, "Schedule: operating room of each entry", addOperationRoomColumn)
//
// The program needs the highest registered version. A NEW table needs no
// migration: it goes into a schema file (created when missing, on a new
// database and on an upgrade alike). A column added to an existing table goes
// both into its CREATE TABLE (for new databases) and into a migration (for
// existing ones); addColumn skips a column that is already there.
//
// quillmere-dbsetup creates a database or brings it up to the program's
// version; the program itself only checks the version at log-in (the
// embedded demo database is the exception: it upgrades itself).
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class Connection;

namespace hospitaldb {

using MigrationBody = std::function<void(Connection&)>;

struct Migration {
    int version = 0;
    QString description;
    MigrationBody body;
};

// Registers a migration; the registry keeps them ordered by version.
void registerMigration(int version, const QString& description, MigrationBody body);
// The schema version this program needs: the highest registered, at least 1.
// Throws DbError when two migrations claim one version.
int programSchemaVersion();

// Adds a column to an existing table unless it is there already. The
// definition is written as in the schema files ("Remarks VARCHAR(200)").
void addColumn(Connection& c, const QString& qualifiedTable, const QString& columnDefinition);
bool hasColumn(Connection& c, const QString& qualifiedTable, const QString& column);

// --- the version a database holds -----------------------------------------

// 0 for a database without a single table (new); the version it holds
// otherwise. A database of the first release, made before versions were
// kept, reads as 1. Throws DbError for a database that is not a hospital
// database of this program.
int storedSchemaVersion(Connection& c);

struct SetupResult {
    int from = 0; // 0: the database was new
    int to = 0;
};
// Creates the whole schema in a new database, or creates what is missing of
// it and runs the migrations above the stored version; then stamps the
// program's version. One transaction: a failing step leaves the database as
// it was. Throws DbError (a foreign database, a newer one, a failing step).
SetupResult createOrUpgrade(Connection& c);

enum class SchemaStatus {
    Current, // the program's version, every table there
    New, // no table at all
    Older, // a lower version: quillmere-dbsetup upgrades it
    Incomplete, // the program's version but tables of a newer topic missing
    Newer, // a higher version: this program is too old for it
};
struct SchemaCheck {
    SchemaStatus status = SchemaStatus::Current;
    int stored = 0;
    int needed = 0;
    QStringList missing; // Incomplete: the tables missing, as "DB..table"
    // What the log-in says; "" when Current.
    QString message() const;
};
// Reads what the database holds against what the program needs; runs no
// DDL. Throws DbError for a database that is not this program's.
SchemaCheck inspectSchema(Connection& c);

// PostgreSQL: lets `role` read and write the rows of every table (and use
// the identity sequences) without any right to change tables, now and for
// tables that later upgrades create; the password and rights tables it only
// reads, the audit rows it only adds (approle.h). The role must exist.
// Throws DbError.
void grantApplicationRole(Connection& c, const QString& role);
// Whether a role name is a plain lower-case identifier (nothing to quote);
// the require form throws DbError with the refusal for one that is not.
bool isPlainRoleName(const QString& role);
void requirePlainRoleName(const QString& role);

// The messages of a version that does not match.
QString olderDatabaseMessage(int stored, int needed);
QString newerDatabaseMessage(int stored, int needed);

struct MigrationRegistrar {
    MigrationRegistrar(int version, const char* description, void (*body)(Connection&))
    {
        registerMigration(version, QString::fromUtf8(description), body);
    }
};

} // namespace hospitaldb

#define QM_MIGRATION_CAT2(a, b) a##b
#define QM_MIGRATION_CAT(a, b) QM_MIGRATION_CAT2(a, b)
// Registers `function` (void function(Connection&)) as the migration to `version`.
#define REGISTER_MIGRATION(version, description, function)                                       \
    static const hospitaldb::MigrationRegistrar QM_MIGRATION_CAT(migrationRegistrar_, __LINE__)( \
        version, description, function)
