#include "hospitaldb/migrations.h"
#include "hospitaldb/hospitaldb.h"
#include "hospitaldb/approle.h"
#include "platform/db/clock.h"
#include "platform/db/connection.h"

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace hospitaldb {
namespace {

// The schema version lives outside the hospital's databases, in a table of
// the program's own; its presence is what marks a database as ours.
const QString kVersionTable = QStringLiteral("quillmere_schema");
// A table every hospital database of the first release holds: such a
// database, made before versions were kept, is at version 1.
const QString kFirstReleaseTable = QStringLiteral("PASSWORD..tbpasswordmain");

struct Registry {
    QList<Migration> items;
    QList<int> clashes;
};

Registry& registry()
{
    static Registry r;
    return r;
}

bool isIndex(const QString& statement)
{
    static const QRegularExpression re(QStringLiteral(R"(^\s*CREATE\s+(UNIQUE\s+)?INDEX\b)"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(statement).hasMatch();
}

// "station.tbnursesetup" (PostgreSQL) or "station__tbnursesetup" (SQLite).
QString physicalName(const QString& qualified, Engine engine)
{
    return mapSql(qualified, engine).trimmed().toLower();
}

// Every table of the database that may belong to the program, as physicalName gives them.
QSet<QString> existingTables(Connection& c)
{
    QSet<QString> out;
    if (c.engine() == Engine::SQLite) {
        RecordSet rs = c.open(QStringLiteral("select name from sqlite_master where type = 'table' and name not like 'sqlite%'"));
        for (; !rs.Eof(); rs.MoveNext())
            out.insert(rs.Fields(0).toString().toLower());
        return out;
    }
    QStringList schemas;
    QVariantList params;
    for (const QString& d : databases()) {
        schemas << QStringLiteral("?");
        params << d.toLower();
    }
    RecordSet rs = c.open(QStringLiteral("select table_schema, table_name from information_schema.tables "
                                         "where table_schema in (%1) or (table_name = ? and table_schema = current_schema())")
                              .arg(schemas.join(QLatin1Char(','))),
                          params << kVersionTable);
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString table = rs.Fields(1).toString().toLower();
        out.insert(table == kVersionTable ? table : rs.Fields(0).toString().toLower() + QLatin1Char('.') + table);
    }
    return out;
}

// A column the schema declares: its table (as physicalName gives it), its
// name and its definition in the engine's dialect.
struct DeclaredColumn {
    QString table;
    QString name;
    QString definition;
};

// Every column of the schema's tables, read from the engine's CREATE TABLE
// statements; table constraints are left out.
QList<DeclaredColumn> declaredColumns(const QStringList& statements)
{
    static const QRegularExpression create(QStringLiteral(R"(^\s*CREATE\s+TABLE\s+(?:IF\s+NOT\s+EXISTS\s+)?(\S+)\s*\((.*)\)\s*;?\s*$)"),
                                           QRegularExpression::CaseInsensitiveOption
                                               | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression constraint(QStringLiteral(R"(^(PRIMARY|UNIQUE|CONSTRAINT|FOREIGN|CHECK)\b)"),
                                               QRegularExpression::CaseInsensitiveOption);
    QList<DeclaredColumn> out;
    for (const QString& s : statements) {
        const QRegularExpressionMatch m = create.match(s);
        if (!m.hasMatch())
            continue;
        const QString table = m.captured(1).toLower();
        const QString body = m.captured(2);
        int depth = 0;
        qsizetype start = 0;
        auto take = [&](qsizetype end) {
            const QString part = body.mid(start, end - start).trimmed();
            if (!part.isEmpty() && !constraint.match(part).hasMatch())
                out.append({table, part.section(QRegularExpression(QStringLiteral("\\s+")), 0, 0).remove(QLatin1Char('"')), part});
        };
        for (qsizetype i = 0; i < body.size(); ++i) {
            const QChar ch = body.at(i);
            if (ch == QLatin1Char('('))
                ++depth;
            else if (ch == QLatin1Char(')'))
                --depth;
            else if (ch == QLatin1Char(',') && depth == 0) {
                take(i);
                start = i + 1;
            }
        }
        take(body.size());
    }
    return out;
}

// The columns each existing table has, lower-cased, by physical table name.
QHash<QString, QSet<QString>> existingColumns(Connection& c)
{
    QHash<QString, QSet<QString>> out;
    if (c.engine() == Engine::SQLite) {
        RecordSet rs = c.open(QStringLiteral("select m.name, p.name from sqlite_master m join pragma_table_info(m.name) p "
                                             "where m.type = 'table' and m.name not like 'sqlite%'"));
        for (; !rs.Eof(); rs.MoveNext())
            out[rs.Fields(0).toString().toLower()].insert(rs.Fields(1).toString().toLower());
        return out;
    }
    // The catalogue, not information_schema: the latter hides the columns
    // the workstations' role may not read (the password hashes).
    RecordSet rs = c.open(QStringLiteral("select n.nspname || '.' || t.relname, a.attname from pg_catalog.pg_attribute a "
                                         "join pg_catalog.pg_class t on t.oid = a.attrelid "
                                         "join pg_catalog.pg_namespace n on n.oid = t.relnamespace "
                                         "where t.relkind in ('r', 'p') and a.attnum > 0 and not a.attisdropped "
                                         "and n.nspname not in ('pg_catalog', 'information_schema')"));
    for (; !rs.Eof(); rs.MoveNext())
        out[rs.Fields(0).toString().toLower()].insert(rs.Fields(1).toString().toLower());
    return out;
}

// Columns the schema declares on tables that exist without them: columns a
// later version added to a table an older database already had.
QList<DeclaredColumn> missingColumns(Connection& c, const QStringList& statements)
{
    const QHash<QString, QSet<QString>> present = existingColumns(c);
    QList<DeclaredColumn> out;
    for (const DeclaredColumn& d : declaredColumns(statements)) {
        const auto table = present.constFind(d.table);
        if (table != present.constEnd() && !table->contains(d.name.toLower()))
            out.append(d);
    }
    return out;
}

// Adds a missing column as a plain nullable column: the rows already there
// have no value for it, so it cannot be a key or required.
void addDeclaredColumn(Connection& c, const DeclaredColumn& d)
{
    static const QRegularExpression keyParts(QStringLiteral(R"(\b(PRIMARY\s+KEY|NOT\s+NULL|UNIQUE|AUTOINCREMENT)\b)"),
                                             QRegularExpression::CaseInsensitiveOption);
    QString definition = d.definition;
    definition.remove(keyParts);
    c.execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(d.table, definition.simplified()));
}

QString databaseLabel(Connection& c)
{
    return c.ConnectionString();
}

} // namespace

void registerMigration(int version, const QString& description, MigrationBody body)
{
    Registry& r = registry();
    for (const Migration& m : std::as_const(r.items))
        if (m.version == version)
            r.clashes << version;
    if (version < 2)
        r.clashes << version; // version 1 is the first release's schema itself
    // Kept in order of version, a clashing one after those registered before it.
    const auto at = std::upper_bound(r.items.begin(), r.items.end(), version, [](int v, const Migration& m) { return v < m.version; });
    r.items.insert(at, Migration{version, description, std::move(body)});
}

int programSchemaVersion()
{
    const Registry& r = registry();
    if (!r.clashes.isEmpty())
        throw DbError(QStringLiteral("The program's schema migrations are inconsistent: version %1 is claimed twice or is below 2.")
                          .arg(r.clashes.first()));
    return r.items.isEmpty() ? 1 : r.items.last().version;
}

bool hasColumn(Connection& c, const QString& qualifiedTable, const QString& column)
{
    const QString table = physicalName(qualifiedTable, c.engine());
    if (c.engine() == Engine::SQLite)
        return c.scalar(QStringLiteral("select count(*) from pragma_table_info(?) where name = ? collate nocase"),
                        {table, column})
                   .toInt()
            > 0;
    const qsizetype dot = table.indexOf(QLatin1Char('.'));
    return c.scalar(QStringLiteral("select count(*) from information_schema.columns "
                                   "where table_schema = ? and table_name = ? and column_name = ?"),
                    {table.left(dot), table.mid(dot + 1), column.toLower()})
               .toInt()
        > 0;
}

void addColumn(Connection& c, const QString& qualifiedTable, const QString& columnDefinition)
{
    const QString column = columnDefinition.trimmed().section(QLatin1Char(' '), 0, 0);
    if (hasColumn(c, qualifiedTable, column))
        return;
    c.execute(toDialect(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(qualifiedTable, columnDefinition.trimmed()),
                        int(c.engine())));
}

int storedSchemaVersion(Connection& c)
{
    const QSet<QString> tables = existingTables(c);
    if (tables.contains(kVersionTable)) {
        const QVariant v = c.scalar(QStringLiteral("select max(Version) from quillmere_schema"));
        if (v.isValid() && !v.isNull() && v.toInt() > 0)
            return v.toInt();
        throw DbError(QStringLiteral("The hospital database %1 holds no schema version; it may have been damaged.")
                          .arg(databaseLabel(c)));
    }
    if (tables.isEmpty())
        return 0;
    if (tables.contains(physicalName(kFirstReleaseTable, c.engine())))
        return 1;
    throw DbError(QStringLiteral("The database %1 is not a hospital database of this program.").arg(databaseLabel(c)));
}

QString olderDatabaseMessage(int stored, int needed)
{
    return QStringLiteral("The hospital database is at version %1; this program needs version %2. "
                          "Ask your administrator to run quillmere-dbsetup.")
        .arg(stored)
        .arg(needed);
}

QString newerDatabaseMessage(int stored, int needed)
{
    return QStringLiteral("The hospital database is at version %1; this program needs version %2. "
                          "Ask your administrator for the program that matches it.")
        .arg(stored)
        .arg(needed);
}

SchemaCheck inspectSchema(Connection& c)
{
    SchemaCheck r;
    r.needed = programSchemaVersion();
    r.stored = storedSchemaVersion(c);
    if (r.stored == 0) {
        r.status = SchemaStatus::New;
        return r;
    }
    if (r.stored > r.needed) {
        r.status = SchemaStatus::Newer;
        return r;
    }
    if (r.stored < r.needed) {
        r.status = SchemaStatus::Older;
        return r;
    }
    // Tables of a topic added since the database was set up come with no
    // version of their own: their absence says the database needs setting up.
    const QSet<QString> present = existingTables(c);
    for (const QString& t : tables())
        if (!present.contains(physicalName(t, c.engine())))
            r.missing << t;
    // Likewise columns added to a table the database already has.
    for (const DeclaredColumn& d : missingColumns(c, schemaStatements(int(c.engine()))))
        r.missing << d.table + QLatin1Char('.') + d.name;
    r.status = r.missing.isEmpty() ? SchemaStatus::Current : SchemaStatus::Incomplete;
    return r;
}

QString SchemaCheck::message() const
{
    switch (status) {
    case SchemaStatus::Current:
        return QString();
    case SchemaStatus::New:
        return QStringLiteral("The hospital database holds no tables yet. Ask your administrator to run quillmere-dbsetup.");
    case SchemaStatus::Older:
        return olderDatabaseMessage(stored, needed);
    case SchemaStatus::Newer:
        return newerDatabaseMessage(stored, needed);
    case SchemaStatus::Incomplete:
        return QStringLiteral("The hospital database lacks tables or columns this program needs (%1). "
                              "Ask your administrator to run quillmere-dbsetup.")
            .arg(missing.mid(0, 5).join(QStringLiteral(", ")) + (missing.size() > 5 ? QStringLiteral(", ...") : QString()));
    }
    return QString();
}

SetupResult createOrUpgrade(Connection& c)
{
    SetupResult r;
    r.to = programSchemaVersion();
    const QStringList statements = schemaStatements(int(c.engine()));
    // Both engines roll DDL back with the rest: an upgrade that fails half-way
    // leaves the database at its old version, whole.
    Transaction t(c);
    r.from = storedSchemaVersion(c);
    if (r.from > r.to)
        throw DbError(newerDatabaseMessage(r.from, r.to));
    // Tables first, so that migrations find every table; indexes last, so that
    // an index on a column a migration adds finds its column.
    for (const QString& s : statements)
        if (!isIndex(s))
            c.execute(s);
    if (r.from > 0) {
        for (const Migration& m : registry().items) {
            if (m.version <= r.from || m.version > r.to)
                continue;
            try {
                m.body(c);
            } catch (const DbError& e) {
                throw DbError(QStringLiteral("The step to version %1 (%2) failed: %3").arg(m.version).arg(m.description, e.Description()));
            }
        }
    }
    // Columns the schema added to tables the database already had, which no
    // migration of their own brought.
    if (r.from > 0)
        for (const DeclaredColumn& d : missingColumns(c, statements))
            addDeclaredColumn(c, d);
    for (const QString& s : statements)
        if (isIndex(s))
            c.execute(s);
    c.execute(toDialect(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (Version INT NOT NULL, Updated DATETIME NULL)").arg(kVersionTable),
                        int(c.engine())));
    if (c.engine() == Engine::PostgreSQL) // every workstation's role reads the version at log-in
        c.execute(QStringLiteral("GRANT SELECT ON quillmere_schema TO PUBLIC"));
    c.execute(QStringLiteral("DELETE FROM quillmere_schema"));
    c.execute(QStringLiteral("INSERT INTO quillmere_schema (Version, Updated) VALUES (?, ?)"), {r.to, Clock::now()});
    t.commit();
    return r;
}

void requirePlainRoleName(const QString& role)
{
    if (!isPlainRoleName(role))
        throw DbError(QStringLiteral("The role name %1 is not valid: use small letters, digits and _.").arg(role));
}

bool isPlainRoleName(const QString& role)
{
    static const QRegularExpression re(QStringLiteral("^[a-z_][a-z0-9_]{0,62}$"));
    return re.match(role).hasMatch();
}

void grantApplicationRole(Connection& c, const QString& role)
{
    if (c.engine() != Engine::PostgreSQL)
        return;
    // A role name is an identifier, which no statement takes as a bound
    // value; only a plain name is accepted, so nothing is pasted but letters.
    requirePlainRoleName(role);
    Transaction t(c);
    for (const QString& d : databases()) {
        const QString schema = d.toLower();
        c.execute(QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2").arg(schema, role));
        c.execute(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA %1 TO %2").arg(schema, role));
        c.execute(QStringLiteral("GRANT USAGE, SELECT ON ALL SEQUENCES IN SCHEMA %1 TO %2").arg(schema, role));
        c.execute(QStringLiteral("ALTER DEFAULT PRIVILEGES IN SCHEMA %1 GRANT SELECT, INSERT, UPDATE, DELETE ON TABLES TO %2").arg(schema, role));
        c.execute(QStringLiteral("ALTER DEFAULT PRIVILEGES IN SCHEMA %1 GRANT USAGE, SELECT ON SEQUENCES TO %2").arg(schema, role));
    }
    // Except who is who and what was done: see approle.h.
    restrictApplicationRole(c, role);
    t.commit();
}

} // namespace hospitaldb
