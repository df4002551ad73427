#include "platform/db/sqlmap.h"

#include <QRegularExpression>

QString mapTableName(const QString& database, const QString& table, Engine engine)
{
    const QString db = database.toLower();
    const QString t = table.toLower();
    if (engine == Engine::PostgreSQL)
        return db + QLatin1Char('.') + t;
    return db + QLatin1String("__") + t;
}

namespace {

// Maps the unquoted stretch of a statement.
QString mapPlain(const QString& text, Engine engine)
{
    static const QRegularExpression qualified(
        QStringLiteral(R"((?<![\w.#])([A-Za-z_][A-Za-z0-9_]*)\.(?:dbo)?\.([A-Za-z_#][A-Za-z0-9_#$]*))"),
        QRegularExpression::CaseInsensitiveOption);
    QString out;
    out.reserve(text.size() + 16);
    qsizetype last = 0;
    auto it = qualified.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        out += QStringView(text).mid(last, m.capturedStart() - last);
        out += mapTableName(m.captured(1), m.captured(2), engine);
        last = m.capturedEnd();
    }
    out += QStringView(text).mid(last);
    // A table hint naming the index a query is to read in its order (a long
    // report whose first page must not wait for a sort of every row): on
    // SQLite, whose planner would choose by the filter alone, the index is
    // named; the server plans a cursor's read to give its first rows soon.
    static const QRegularExpression indexHint(QStringLiteral(R"(\s+WITH\s*\(\s*INDEX\s*\(\s*([A-Za-z_][A-Za-z0-9_]*)\s*\)\s*\))"),
                                              QRegularExpression::CaseInsensitiveOption);
    out.replace(indexHint, engine == Engine::SQLite ? QStringLiteral(" INDEXED BY \\1") : QString());
    if (engine == Engine::SQLite) {
        // ISNULL is an operator keyword on SQLite, so the function is spelt COALESCE there.
        static const QRegularExpression isnull(QStringLiteral(R"(\bISNULL\s*\()"),
                                               QRegularExpression::CaseInsensitiveOption);
        out.replace(isnull, QStringLiteral("COALESCE("));
    }
    return out;
}

} // namespace

QString mapSql(const QString& sql, Engine engine)
{
    QString out;
    out.reserve(sql.size() + 32);
    qsizetype plainStart = 0;
    qsizetype i = 0;
    const qsizetype n = sql.size();
    while (i < n) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[')) {
            out += mapPlain(sql.mid(plainStart, i - plainStart), engine);
            const QChar close = (c == QLatin1Char('[')) ? QLatin1Char(']') : c;
            qsizetype j = i + 1;
            while (j < n) {
                if (sql.at(j) == close) {
                    if (close != QLatin1Char(']') && j + 1 < n && sql.at(j + 1) == close) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            QString quoted = sql.mid(i, qMin(j + 1, n) - i);
            if (c == QLatin1Char('[')) // [name] is the server's quoting of an identifier
                quoted = QLatin1Char('"') + quoted.mid(1, quoted.size() - 2) + QLatin1Char('"');
            out += quoted;
            i = j + 1;
            plainStart = i;
            continue;
        }
        if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            out += mapPlain(sql.mid(plainStart, i - plainStart), engine);
            qsizetype j = sql.indexOf(QLatin1Char('\n'), i);
            if (j < 0)
                j = n;
            out += sql.mid(i, j - i);
            i = j;
            plainStart = i;
            continue;
        }
        ++i;
    }
    out += mapPlain(sql.mid(plainStart), engine);
    return out;
}

QString normaliseProcedureName(const QString& name)
{
    QString s = name.trimmed().toLower();
    s.replace(QLatin1String(".dbo."), QLatin1String(".."));
    return s;
}
