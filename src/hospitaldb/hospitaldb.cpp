/*
 * Reads the schema's SQL texts from the program's resources and serves them as statements in an
 * engine's dialect, as column types and widths, and as a list of table names. These all start from
 * the same neutral statements, parsed anew at each request, so a change to a schema text reaches
 * table creation, width checks and clearing together. A start-up hook hands the width reader to
 * the connection layer. The rest works on a live connection: it empties the tables the schema
 * lists, or fills existing ones with demo rows in a fixed order within one transaction.
 */
#include "hospitaldb/hospitaldb.h"
#include "hospitaldb/demo/democlient.h"
#include "hospitaldb/approle.h"
#include "hospitaldb/migrations.h"
#include "platform/db/columnwidths.h"
#include "platform/db/connection.h"
#include "platform/db/serverfunctions.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace hospitaldb {

// Each name serves three ways: lower-cased it is the stem of the schema file and the name of the
// PostgreSQL schema, and as written it prefixes table names in SQL. A new database needs its entry
// here before its file is read or its tables can be granted.
QStringList databases()
{
    return {QStringLiteral("STATION"), QStringLiteral("PATIENT_DATA"), QStringLiteral("BUILD_FILE"),
            QStringLiteral("SCHEDULE"), QStringLiteral("INVENTORY"), QStringLiteral("BILLING"),
            QStringLiteral("MEDICARE"), QStringLiteral("RADIOLOGY"), QStringLiteral("LABORATORY"),
            QStringLiteral("HEMODIALYSIS"), QStringLiteral("PASSWORD"), QStringLiteral("DOCTORS"),
            QStringLiteral("CARDIO"), QStringLiteral("CAPD")};
}

namespace {

// Every statement of the schema in application order: database by database, the base file first,
// then its topic files by name. That order decides which definition of a table made twice counts,
// since the first one stays.
QStringList neutralStatements()
{
    QStringList out;
    for (const QString& dbName : databases()) {
        QFile f(QStringLiteral(":/hospitaldb/schema/%1.sql").arg(dbName.toLower()));
        QString text;
        if (f.open(QIODevice::ReadOnly))
            text = QString::fromUtf8(f.readAll());
        // Tables that work in progress keeps apart until it is folded in: <db>.<topic>.sql
        const QStringList extra = QDir(QStringLiteral(":/hospitaldb/schema"))
                                      .entryList({dbName.toLower() + QStringLiteral(".*.sql")}, QDir::Files, QDir::Name);
        for (const QString& name : extra) {
            QFile e(QStringLiteral(":/hospitaldb/schema/") + name);
            // The newline keeps a comment on the last line of one text from swallowing the first
            // line of the next. A statement left without its semicolon at the end of a text would
            // still run into the following file.
            if (e.open(QIODevice::ReadOnly))
                text += QLatin1Char('\n') + QString::fromUtf8(e.readAll());
        }
        // Drop comments, then split at the semicolons that end statements.
        static const QRegularExpression comment(QStringLiteral("--[^\n]*"));
        // Comments go before the split, so a semicolon inside one ends nothing. Neither step knows
        // about quotes: a schema text must not hold "--" or ";" inside a string literal.
        text.remove(comment);
        for (const QString& s : text.split(QLatin1Char(';'))) {
            const QString t = s.trimmed();
            // The piece after the last semicolon is usually blank and is no statement.
            if (!t.isEmpty())
                out << t;
        }
    }
    return out;
}

// One rewrite from the neutral dialect: whatever `re` matches becomes the text of the chosen
// engine, where \1 stands for the first captured group.
struct Rule {
    QRegularExpression re;
    QString sqlite;
    QString postgres;
};

// The rewrites in the order they run, each on the result of the one before, so a replacement must
// not contain a word that a later rule matches. The text rule drops the length: VARCHAR(30)
// becomes CITEXT or TEXT COLLATE NOCASE, which is why widths are read from the neutral statements
// instead. The lookahead for IF keeps a statement such as createOrUpgrade's CREATE TABLE IF NOT
// EXISTS from gaining those words twice.
const QList<Rule>& rules()
{
    static const QList<Rule> r = [] {
        const auto ci = QRegularExpression::CaseInsensitiveOption;
        return QList<Rule>{
            {QRegularExpression(QStringLiteral(R"(\bIDENTITY\b)"), ci),
             QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT"), QStringLiteral("SERIAL PRIMARY KEY")},
            {QRegularExpression(QStringLiteral(R"(\bN?(VARCHAR|CHAR)\s*\([^)]*\)|\bN?TEXT\b)"), ci),
             QStringLiteral("TEXT COLLATE NOCASE"), QStringLiteral("CITEXT")},
            {QRegularExpression(QStringLiteral(R"(\bMONEY\b)"), ci), QStringLiteral("NUMERIC"), QStringLiteral("NUMERIC(19,4)")},
            {QRegularExpression(QStringLiteral(R"(\bBIT\b)"), ci), QStringLiteral("INTEGER"), QStringLiteral("SMALLINT")},
            {QRegularExpression(QStringLiteral(R"(\bDATETIME\b)"), ci), QStringLiteral("DATETIME"), QStringLiteral("TIMESTAMP(3)")},
            {QRegularExpression(QStringLiteral(R"(\bFLOAT\b)"), ci), QStringLiteral("REAL"), QStringLiteral("DOUBLE PRECISION")},
            {QRegularExpression(QStringLiteral(R"(\bBLOB\b)"), ci), QStringLiteral("BLOB"), QStringLiteral("BYTEA")},
            {QRegularExpression(QStringLiteral(R"(^\s*CREATE\s+TABLE\s+(?!IF\b))"), ci),
             QStringLiteral("CREATE TABLE IF NOT EXISTS "), QStringLiteral("CREATE TABLE IF NOT EXISTS ")},
            {QRegularExpression(QStringLiteral(R"(^\s*CREATE\s+(UNIQUE\s+)?INDEX\s+(?!IF\b))"), ci),
             QStringLiteral("CREATE \\1INDEX IF NOT EXISTS "), QStringLiteral("CREATE \\1INDEX IF NOT EXISTS ")},
        };
    }();
    return r;
}

// The column widths the connection enforces come from this schema.
[[maybe_unused]] const bool columnWidthsKnown = [] {
    // Runs during static initialisation; the bool exists only to give the call a place there. The
    // function itself is handed over, not a finished map.
    columnwidths::setSource(&columnWidths);
    return true;
}();

} // namespace

// `engine` is an Engine value passed as an int; whatever is not SQLite gets the PostgreSQL text.
QString toDialect(const QString& statement, int engine)
{
    const Engine e = static_cast<Engine>(engine);
    QString s = statement;
    // The patterns look at the whole statement, column names included: a column called Text or
    // Money would be rewritten as if it were a type.
    for (const Rule& r : rules())
        s.replace(r.re, e == Engine::SQLite ? r.sqlite : r.postgres);
    return mapSql(s, e);
}

QStringList schemaStatements(int engine)
{
    QStringList out;
    // SQLite has neither schemas nor extensions, so its list holds the tables and indexes alone.
    if (static_cast<Engine>(engine) == Engine::PostgreSQL) {
        // Must come first: host_name() below returns citext, and the text columns of every table
        // are declared with it.
        out << QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext");
        for (const QString& d : databases())
            out << QStringLiteral("CREATE SCHEMA IF NOT EXISTS %1").arg(d.toLower());
        // The server functions the program's SQL uses, in public so every schema sees them.
        // getdate() answers the moment a test set on the connection (Clock), else the time.
        out << QStringLiteral("CREATE OR REPLACE FUNCTION public.getdate() RETURNS timestamp(3) LANGUAGE sql VOLATILE "
                              "AS 'select coalesce(nullif(current_setting(''quillmere.now'', true), '''')::timestamp(3), "
                              "clock_timestamp()::timestamp(3))'")
            << QStringLiteral("CREATE OR REPLACE FUNCTION public.host_name() RETURNS citext LANGUAGE sql STABLE "
                              "AS 'select coalesce(current_setting(''quillmere.host_name'', true), '''')::citext'")
            << QStringLiteral("CREATE OR REPLACE FUNCTION public.isnull(anycompatible, anycompatible) RETURNS anycompatible "
                              "LANGUAGE sql IMMUTABLE AS 'select coalesce($1, $2)'");
        for (const ServerFunction& f : serverfunctions::all())
            out << f.postgres;
        // The owner's functions that alone change passwords and rights.
        out << guardedWriteFunctions();
    }
    // Tables follow the schemas they live in. createOrUpgrade keeps this order but runs the
    // indexes in a later pass of their own.
    for (const QString& s : neutralStatements())
        out << toDialect(s, engine);
    return out;
}

// Searches the neutral statements, so the answer is the type as the schema writes it, not the
// engine's: BIT stays BIT where SQLite has INTEGER. Each call reads the schema texts again.
QString columnType(const QString& qualifiedTable, const QString& column)
{
    static const QRegularExpression create(QStringLiteral(R"(^\s*CREATE\s+TABLE\s+(?:IF\s+NOT\s+EXISTS\s+)?(\S+?)\s*\((.*)\)\s*$)"),
                                           QRegularExpression::CaseInsensitiveOption
                                               | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression definition(QStringLiteral(R"re(^\s*"?([A-Za-z_][A-Za-z0-9_#$]*)"?\s+([A-Za-z]+))re"));
    // Both sides go through the same normalising, so the caller need not spell the table as the
    // schema does.
    const QString wanted = columnwidths::normaliseTableName(qualifiedTable);
    for (const QString& s : neutralStatements()) {
        const QRegularExpressionMatch m = create.match(s);
        if (!m.hasMatch() || columnwidths::normaliseTableName(m.captured(1)) != wanted)
            continue;
        // The first definition of the table is the one the engine keeps.
        for (const QString& part : m.captured(2).split(QLatin1Char(','))) {
            // The split above also cuts inside parentheses, which does no harm here: NUMERIC(19,4)
            // leaves a piece "4)", and a definition has to begin with a letter or underscore.
            const QRegularExpressionMatch d = definition.match(part);
            if (d.hasMatch() && d.captured(1).compare(column, Qt::CaseInsensitive) == 0)
                return d.captured(2).toUpper();
        }
        // The search ends at the first definition even when the column is not in it; a later one
        // never takes effect on the engine.
        return {};
    }
    return {};
}

// Walks each table's body and keeps only its text and date columns; numbers and table constraints
// match nothing and stay out of the map.
columnwidths::Widths columnWidths()
{
    static const QRegularExpression create(QStringLiteral(R"(^\s*CREATE\s+TABLE\s+(?:IF\s+NOT\s+EXISTS\s+)?(\S+?)\s*\((.*)\)\s*$)"),
                                           QRegularExpression::CaseInsensitiveOption
                                               | QRegularExpression::DotMatchesEverythingOption);
    // Group 1 is the column's name, group 2 the length or MAX, group 3 TEXT, and group 4 a date
    // type.
    static const QRegularExpression column(
        QStringLiteral(R"re(^\s*"?([A-Za-z_][A-Za-z0-9_#$]*)"?\s+(?:N?(?:(?:VAR)?CHAR\s*\(\s*(\d+|MAX)\s*\)|(TEXT)\b)|((?:SMALL)?DATE(?:TIME)?)\b))re"),
        QRegularExpression::CaseInsensitiveOption);
    columnwidths::Widths out;
    for (const QString& s : neutralStatements()) {
        const QRegularExpressionMatch m = create.match(s);
        if (!m.hasMatch())
            continue;
        // A table another file already made keeps that definition, as on the engine.
        const QString name = columnwidths::normaliseTableName(m.captured(1));
        if (out.contains(name))
            continue;
        // Makes the entry even for a table without text or date columns, so that a later
        // definition of it is still passed over.
        auto& table = out[name];
        // Column definitions are split at the commas outside parentheses.
        const QString body = m.captured(2);
        int depth = 0;
        qsizetype start = 0;
        for (qsizetype i = 0; i <= body.size(); ++i) {
            // One step past the end counts as a comma, so the last column, which no comma follows,
            // is taken like the others.
            const QChar ch = i < body.size() ? body.at(i) : QLatin1Char(',');
            if (ch == QLatin1Char('('))
                ++depth;
            else if (ch == QLatin1Char(')'))
                --depth;
            // In "Price NUMERIC(19,4), Name VARCHAR(30)" the first comma is at depth 1 and is
            // skipped; the second, at depth 0, ends the Price column.
            if (ch != QLatin1Char(',') || depth != 0)
                continue;
            const QRegularExpressionMatch c = column.match(body.mid(start, i - start));
            // Moved on before the match is looked at, so a column that is left out does not stick
            // to the next one.
            start = i + 1;
            if (!c.hasMatch())
                continue;
            if (!c.captured(4).isEmpty()) {
                // Date columns carry no width but are marked by the third value.
                table.insert(c.captured(1).toLower(), {c.captured(1), 0, true});
                continue;
            }
            bool sized = false;
            // VARCHAR(30) gives 30. For VARCHAR(MAX) the conversion fails, and for TEXT the group
            // is empty; both fall back to kLongTextWidth.
            const int width = c.captured(2).toInt(&sized);
            table.insert(c.captured(1).toLower(), {c.captured(1), sized ? width : kLongTextWidth});
        }
    }
    return out;
}

// Names come back as the schema writes them, either DB..table or DB.dbo.table, so a caller
// comparing them with an engine's catalogue maps them first. A table defined twice is listed
// twice.
QStringList tables()
{
    static const QRegularExpression re(QStringLiteral(R"(^\s*CREATE\s+TABLE\s+(?:IF\s+NOT\s+EXISTS\s+)?([A-Za-z_]+\.(?:dbo)?\.[A-Za-z_0-9#]+))"),
                                       QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    for (const QString& s : neutralStatements()) {
        const auto m = re.match(s);
        if (m.hasMatch())
            out << m.captured(1);
    }
    return out;
}

void clearAllTables(Connection& c)
{
    const QStringList all = tables();
    if (c.engine() == Engine::PostgreSQL) {
        // Emptying every table costs the server new files for each of them
        // (a fifth of a second at every test's start); only those that were
        // ever written to since they were last emptied (their file is no
        // longer empty), or whose numbering moved, are emptied and renumbered.
        QStringList mapped;
        // Mapped and lower-cased because the catalogue's names are compared with these as plain
        // text.
        for (const QString& t : all)
            mapped << mapSql(t, Engine::PostgreSQL).toLower();
        // The server's trace of failed checks goes too: one test's wrong
        // passwords must not slow the next one's log-in.
        mapped << checkTraceTables();
        QStringList used;
        for (RecordSet rs = c.open(QStringLiteral("SELECT n.nspname || '.' || c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                                                  "WHERE c.relkind = 'r' AND n.nspname NOT IN ('pg_catalog', 'information_schema') "
                                                  "AND pg_relation_size(c.oid) > 0 "
                                                  // A table's numbering moved: read from each sequence one of
                                                  // its columns owns, found by number; through pg_sequences,
                                                  // joined by names, it cost several times as much.
                                                  "UNION SELECT tn.nspname || '.' || t.relname FROM pg_depend d "
                                                  "JOIN pg_class s ON s.oid = d.objid "
                                                  "JOIN pg_class t ON t.oid = d.refobjid JOIN pg_namespace tn ON tn.oid = t.relnamespace "
                                                  "WHERE d.classid = 'pg_class'::regclass AND d.refclassid = 'pg_class'::regclass "
                                                  "AND d.deptype IN ('a', 'i') AND s.relkind = 'S' "
                                                  "AND CASE WHEN s.relkind = 'S' AND has_sequence_privilege(s.oid, 'SELECT') "
                                                  "THEN pg_sequence_last_value(s.oid) END IS NOT NULL"));
             !rs.Eof(); rs.MoveNext()) {
            const QString table = rs.Fields(0).Value().toString();
            // The query reports tables of every user schema; those that neither the schema nor the
            // check trace names are left alone.
            if (mapped.contains(table))
                used << table;
        }
        // With nothing used the list would be empty and the statement invalid. One TRUNCATE for
        // all of them either empties every table or none.
        if (!used.isEmpty())
            c.execute(QStringLiteral("TRUNCATE TABLE %1 RESTART IDENTITY").arg(used.join(QStringLiteral(", "))));
        return;
    }
    // Unlike the single TRUNCATE above, this is one DELETE per table, so a transaction is needed
    // to make them one change.
    Transaction t(c);
    for (const QString& table : all)
        c.execute(QStringLiteral("DELETE FROM %1").arg(table));
    // SQLite makes sqlite_sequence only with the first AUTOINCREMENT table, and deleting from it
    // before then would fail. Emptying it starts the numbering at 1 again, as RESTART IDENTITY
    // does on PostgreSQL.
    if (c.scalar(QStringLiteral("select count(*) from sqlite_master where name = 'sqlite_sequence'")).toInt() > 0)
        c.execute(QStringLiteral("DELETE FROM sqlite_sequence"));
    t.commit();
}

void loadDemoData(Connection& c) { loadDemoData(c, QString::fromLatin1(kDemoDefaultClient)); }

// Runs every part on one connection inside one transaction, so a part that throws leaves no
// half-made hospital behind. `clientCode` is passed on as given; demoClient() is what finds the
// known spelling.
void loadDemoData(Connection& c, const QString& clientCode)
{
    Transaction t(c);
    loadDemoHospital(c);
    // The one part that depends on the client; the others load the same rows whatever the code.
    loadDemoSettings(c, clientCode);
    loadDemoLookups(c);
    loadDemoRights(c);
    loadDemoChart(c);
    loadDemoBoard(c);
    loadDemoPolls(c);
    loadDemoPatientList(c);
    loadDemoProfile(c);
    loadDemoPickers(c);
    loadDemoReports2(c);
    loadDemoOperationRecord(c);
    loadDemoCharges(c);
    loadDemoPharmacy(c);
    loadDemoOrders(c);
    loadDemoExams(c);
    loadDemoExamReprints(c);
    loadDemoNursingRecords(c);
    loadDemoReports(c);
    loadDemoResults(c);
    loadDemoDepartmentResults(c);
    loadDemoCaseRate(c);
    loadDemoDischarge(c);
    loadDemoAssessments(c);
    loadDemoReceivables(c);
    loadDemoOutpatientRecord(c);
    loadDemoChargeDialogs(c);
    loadDemoInfectionControl(c);
    loadDemoReach(c);
    // A new part belongs above this line, after the parts whose rows it builds on.
    t.commit();
}

} // namespace hospitaldb
