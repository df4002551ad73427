#include "platform/db/sqlmap.h"

#include "platform/db/sqltext.h"

#include <QRegularExpression>

#include <algorithm>
#include <utility>

QString mapTableName(const QString& database, const QString& table, Engine engine)
{
    const QString db = database.toLower();
    const QString t = table.toLower();
    if (engine == Engine::PostgreSQL)
        return db + QLatin1Char('.') + t;
    return db + QLatin1String("__") + t;
}

namespace {

// One change of a statement's text: [begin, end) becomes `text`.
struct Edit {
    qsizetype begin;
    qsizetype end;
    QString text;
    int found; // its place among the changes found: of two that meet, the first found is made
};

// The changes a rule makes, where the engine reads its match as code.
template <typename Change>
void collect(const QString& sql, const QRegularExpression& rule, const QList<std::pair<qsizetype, qsizetype>>& code,
             QList<Edit>& edits, Change change)
{
    auto it = rule.globalMatch(sql);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const qsizetype b = m.capturedStart();
        const qsizetype e = m.capturedEnd();
        // The stretch of code the match starts in must hold all of it.
        auto stretch = std::upper_bound(code.cbegin(), code.cend(), b, [](qsizetype at, const auto& s) { return at < s.first; });
        if (stretch == code.cbegin() || e > std::prev(stretch)->second)
            continue;
        edits.append({b, e, change(m), int(edits.size())});
    }
}

} // namespace

QString mapSql(const QString& sql, Engine engine)
{
    // Where the engine reads code, and the names written [name], which the
    // engine reads "name".
    QList<std::pair<qsizetype, qsizetype>> code;
    QList<Edit> edits;
    sqltext::Reader r = sqltext::reader(sql, engine);
    for (sqltext::Token t; r.next(t);) {
        if (sqltext::isCode(t.kind)) {
            if (!code.isEmpty() && code.last().second == t.begin)
                code.last().second = t.end;
            else
                code.append({t.begin, t.end});
        } else if (t.kind == sqltext::Kind::BracketName) {
            const qsizetype inner = t.end - t.begin - (sql.at(t.end - 1) == QLatin1Char(']') ? 2 : 1);
            edits.append({t.begin, t.end, QLatin1Char('"') + sql.mid(t.begin + 1, inner) + QLatin1Char('"'), int(edits.size())});
        }
    }
    static const QRegularExpression qualified(
        QStringLiteral(R"((?<![\w.#])([A-Za-z_][A-Za-z0-9_]*)\.(?:dbo)?\.([A-Za-z_#][A-Za-z0-9_#$]*))"),
        QRegularExpression::CaseInsensitiveOption);
    collect(sql, qualified, code, edits,
            [engine](const QRegularExpressionMatch& m) { return mapTableName(m.captured(1), m.captured(2), engine); });
    // A table hint naming the index a query is to read in its order (a long
    // report whose first page must not wait for a sort of every row): on
    // SQLite, whose planner would choose by the filter alone, the index is
    // named; the server plans a cursor's read to give its first rows soon.
    static const QRegularExpression indexHint(QStringLiteral(R"(\s+WITH\s*\(\s*INDEX\s*\(\s*([A-Za-z_][A-Za-z0-9_]*)\s*\)\s*\))"),
                                              QRegularExpression::CaseInsensitiveOption);
    collect(sql, indexHint, code, edits, [engine](const QRegularExpressionMatch& m) {
        return engine == Engine::SQLite ? QStringLiteral(" INDEXED BY ") + m.captured(1) : QString();
    });
    if (engine == Engine::SQLite) {
        // ISNULL is an operator keyword on SQLite, so the function is spelt COALESCE there.
        static const QRegularExpression isnull(QStringLiteral(R"(\bISNULL\s*\()"), QRegularExpression::CaseInsensitiveOption);
        collect(sql, isnull, code, edits, [](const QRegularExpressionMatch&) { return QStringLiteral("COALESCE("); });
    }
    // A statement with nothing to change is the text it was.
    if (edits.isEmpty())
        return sql;
    // In the order of the text; of two that meet, the table name's.
    std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.begin != b.begin ? a.begin < b.begin : a.found < b.found; });
    QString out;
    out.reserve(sql.size() + 32);
    qsizetype at = 0;
    for (const Edit& e : std::as_const(edits)) {
        if (e.begin < at)
            continue;
        out += QStringView(sql).mid(at, e.begin - at);
        out += e.text;
        at = e.end;
    }
    out += QStringView(sql).mid(at);
    return out;
}

QString normaliseProcedureName(const QString& name)
{
    QString s = name.trimmed().toLower();
    s.replace(QLatin1String(".dbo."), QLatin1String(".."));
    return s;
}
