/*
 * Works out which bound values of an INSERT or UPDATE are written unchanged into which columns,
 * and throws before the statement runs when such text is too long or names no real day. check()
 * has the statement cut into tokens, lets insertTargets() or updateTargets() pair its `?`
 * positions with columns, and keeps those that have a limit as a plan under the statement's text,
 * so a repeated statement costs a lookup and a measuring of its values. A statement the small
 * parser cannot follow gives no targets and passes unchecked. Widths, source and plans share one
 * State behind one mutex; until setSource() supplies a source, no column is known and nothing is
 * refused.
 */
#include "platform/db/columnwidths.h"
#include "platform/db/dberror.h"
#include "platform/db/sqltext.h"

#include <QDate>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>

#include <initializer_list>

namespace columnwidths {

namespace {

struct State {
    QMutex mutex;
    std::function<Widths()> source;
    Widths widths;
    // Kept apart from `widths` so that a source which answered with no tables counts as read and
    // is not asked again.
    bool loaded = false;
    // Statement text to where its values land, with the width of each
    // column; a statement that writes no limited column maps to nothing.
    struct Limit {
        int parameter;
        Column column;
    };
    // Keyed by the text the caller passed, so two spellings of the same statement get a plan each.
    // The plans hold copies of the columns and go stale with the widths, which is why setSource()
    // clears both.
    QHash<QString, QList<Limit>> plans;
};

// Built on first use, which the language makes safe when several threads arrive together;
// connections on different threads share it.
State& state()
{
    static State s;
    return s;
}

// Callers hold the mutex.
const Widths& widthsLocked(State& s)
{
    if (!s.loaded && s.source) {
        // The source runs with the mutex held, and the mutex is not recursive: a source that calls
        // find(), width() or setSource() would wait for itself. If it throws, `loaded` stays false
        // and the next lookup asks again.
        s.widths = s.source();
        s.loaded = true;
    }
    return s.widths;
}

// Expects `table` already normalised, but lowers the column name itself. The pointer leads into
// the stored widths, so it holds until setSource() replaces them.
const Column* findLocked(State& s, const QString& table, const QString& column)
{
    const Widths& w = widthsLocked(s);
    const auto t = w.constFind(table);
    if (t == w.constEnd())
        return nullptr;
    const auto c = t->constFind(column.toLower());
    return c == t->constEnd() ? nullptr : &c.value();
}

// --- a small reading of SQL text: enough to see where values land ---------

enum class Kind { Word,
                  Param,
                  Literal,
                  Open,
                  Close,
                  Comma,
                  Equals,
                  Other };

struct Token {
    Kind kind;
    QString text; // words: as written, quotes removed
    int parameter = -1; // Param: its position among the statement's `?`
};

// The dot counts as part of a word so that STATION..tbX stays one token; insertTargets() and
// updateTargets() take the table from a single token.
bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('.') || c == QLatin1Char('#')
        || c == QLatin1Char('$') || c == QLatin1Char('@');
}

// The words, values and punctuation of a statement's code; quoted text is
// one literal, a quoted name part of its word, comments are left out.
void tokenizeCode(QStringView code, QList<Token>& out)
{
    const qsizetype n = code.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = code.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('(')) {
            out.append({Kind::Open, QStringLiteral("(")});
            ++i;
        } else if (c == QLatin1Char(')')) {
            out.append({Kind::Close, QStringLiteral(")")});
            ++i;
        } else if (c == QLatin1Char(',')) {
            out.append({Kind::Comma, QStringLiteral(",")});
            ++i;
        } else if (isWordChar(c)) {
            qsizetype j = i;
            while (j < n && isWordChar(code.at(j)))
                ++j;
            out.append({Kind::Word, code.sliced(i, j - i).toString()});
            i = j;
        } else {
            // Operators: one token for a run of them, so that "<=" is not "=".
            qsizetype j = i;
            while (j < n && !code.at(j).isSpace() && !isWordChar(code.at(j)) && code.at(j) != QLatin1Char('(')
                   && code.at(j) != QLatin1Char(')') && code.at(j) != QLatin1Char(','))
                ++j;
            const QString op = code.sliced(i, j - i).toString();
            out.append({op == QLatin1String("=") ? Kind::Equals : Kind::Other, op});
            i = j;
        }
    }
}

QList<Token> tokenize(const QString& sql)
{
    QList<Token> out;
    // Counts the placeholders in the order they stand, which is the order of the caller's
    // parameter list. One inside a literal or a comment does not arrive as a Placeholder and so
    // does not shift the count.
    int parameter = 0;
    sqltext::Reader r = sqltext::reader(sql, Engine::PostgreSQL);
    for (sqltext::Token t; r.next(t);) {
        const QStringView text = QStringView(sql).sliced(t.begin, t.end - t.begin);
        switch (t.kind) {
        case sqltext::Kind::Placeholder:
            out.append({Kind::Param, QStringLiteral("?"), parameter++});
            break;
        case sqltext::Kind::QuotedName:
        case sqltext::Kind::BracketName: {
            QString name = text.sliced(1).toString();
            // Tested before chopping because an unterminated name has no closing mark, and
            // chopping blindly would cost it its last letter.
            if (name.endsWith(text.front() == QLatin1Char('[') ? QLatin1Char(']') : QLatin1Char('"')))
                name.chop(1);
            if (text.front() == QLatin1Char('"'))
                name.replace(QLatin1String("\"\""), QLatin1String("\""));
            // A quoted name joins the word it belongs to ("t"."col", STATION.."x").
            if (!out.isEmpty() && out.last().kind == Kind::Word && out.last().text.endsWith(QLatin1Char('.')))
                out.last().text += name;
            else
                out.append({Kind::Word, name});
            break;
        }
        case sqltext::Kind::Literal:
        case sqltext::Kind::EscapeLiteral:
        case sqltext::Kind::DollarQuoted:
            out.append({Kind::Literal, text.toString()});
            break;
        // Dropped here so that the parsers below can rely on neighbouring tokens being neighbours
        // in meaning, as in a table name directly followed by its column list.
        case sqltext::Kind::BlockComment:
        case sqltext::Kind::LineComment:
            break;
        case sqltext::Kind::Numbered:
            out.append({Kind::Word, text.toString()});
            break;
        case sqltext::Kind::Code:
        case sqltext::Kind::End:
            tokenizeCode(text, out);
            break;
        }
    }
    return out;
}

// Only a Word can match, so quoted text that happens to read 'from' or 'where' does not end a
// clause.
bool isKeyword(const Token& t, const char* word)
{
    return t.kind == Kind::Word && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

// The index of the ')' that closes the '(' at `open`, or -1.
qsizetype closing(const QList<Token>& t, qsizetype open)
{
    int depth = 0;
    for (qsizetype i = open; i < t.size(); ++i) {
        if (t[i].kind == Kind::Open)
            ++depth;
        else if (t[i].kind == Kind::Close && --depth == 0)
            return i;
    }
    return -1;
}

// Where a clause that starts at from ends: at the first of the given
// keywords outside parentheses, at a parenthesis that closes around it, or at
// the end of the statement.
qsizetype clauseEnd(const QList<Token>& t, qsizetype from, std::initializer_list<const char*> enders)
{
    // Depth keeps keywords of a subquery out of it: in `a = isnull(?, (select x from y)) where id
    // = ?` the inner FROM is passed over and the clause ends at WHERE.
    int depth = 0;
    for (qsizetype i = from; i < t.size(); ++i) {
        if (t[i].kind == Kind::Open) {
            ++depth;
        } else if (t[i].kind == Kind::Close) {
            if (--depth < 0)
                return i;
        } else if (depth == 0) {
            for (const char* word : enders)
                if (isKeyword(t[i], word))
                    return i;
        }
    }
    return t.size();
}

// The comma-separated parts of [from, to) at their own depth, as ranges.
QList<std::pair<qsizetype, qsizetype>> split(const QList<Token>& t, qsizetype from, qsizetype to)
{
    QList<std::pair<qsizetype, qsizetype>> parts;
    int depth = 0;
    qsizetype start = from;
    for (qsizetype i = from; i < to; ++i) {
        if (t[i].kind == Kind::Open)
            ++depth;
        else if (t[i].kind == Kind::Close)
            --depth;
        else if (t[i].kind == Kind::Comma && depth == 0) {
            parts.append({start, i});
            start = i + 1;
        }
    }
    // The last part has no comma after it. An empty range therefore still gives one empty part, so
    // callers always get at least one and must check its length.
    parts.append({start, to});
    return parts;
}

// The parameters whose text an expression writes whole: `?` itself, or `?`
// inside functions that only choose between values or trim or change case.
QList<int> passedThrough(const QList<Token>& t, qsizetype from, qsizetype to)
{
    // Anything that is not matched here or below, such as `? + 'x'` or `substring(?, 1, 10)`,
    // gives nothing: the length of the bound text then does not tell the length of what is stored.
    if (to - from == 1 && t[from].kind == Kind::Param)
        return {t[from].parameter};
    // The parenthesis must close at the very end of the range. In `(?) + (?)` the first one closes
    // early, so the sum is not mistaken for a bracketed value.
    if (to - from >= 2 && t[from].kind == Kind::Open && closing(t, from) == to - 1)
        return passedThrough(t, from + 1, to - 1);
    if (to - from >= 3 && t[from].kind == Kind::Word && t[from + 1].kind == Kind::Open && closing(t, from + 1) == to - 1) {
        const QString f = t[from].text.toLower();
        const auto args = split(t, from + 2, to - 1);
        static const QStringList anyArgument{QStringLiteral("isnull"), QStringLiteral("coalesce")};
        // Only the first argument of these can be written; the second one of NULLIF is merely
        // compared. So `coalesce(nullif(?, ''), ?)` yields both parameters 0 and 1, each by its
        // own path.
        static const QStringList firstArgument{QStringLiteral("nullif"), QStringLiteral("upper"), QStringLiteral("lower"),
                                               QStringLiteral("ltrim"), QStringLiteral("rtrim"), QStringLiteral("trim")};
        QList<int> out;
        if (anyArgument.contains(f)) {
            for (const auto& a : args)
                out += passedThrough(t, a.first, a.second);
        } else if (firstArgument.contains(f) && !args.isEmpty()) {
            out = passedThrough(t, args.first().first, args.first().second);
        }
        return out;
    }
    return {};
}

QString lastPart(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.mid(dot + 1);
}

QList<Target> insertTargets(const QList<Token>& t)
{
    qsizetype i = 1;
    if (i < t.size() && isKeyword(t[i], "into"))
        ++i;
    if (i >= t.size() || t[i].kind != Kind::Word)
        return {};
    const QString table = normaliseTableName(t[i].text);
    ++i;
    if (i >= t.size() || t[i].kind != Kind::Open)
        return {}; // no column list: nothing says where the values go
    const qsizetype close = closing(t, i);
    if (close < 0)
        return {};
    QStringList columns;
    for (const auto& part : split(t, i + 1, close)) {
        // A column entry that is not one plain word drops the whole statement, because the values
        // are matched to columns by position.
        if (part.second - part.first != 1 || t[part.first].kind != Kind::Word)
            return {};
        columns << lastPart(t[part.first].text).toLower();
    }
    i = close + 1;
    QList<Target> out;
    auto assign = [&](const QList<std::pair<qsizetype, qsizetype>>& values) {
        // With unequal counts no value can be tied to a column, for instance when a select list
        // holds `*`, so none is assigned.
        if (values.size() != columns.size())
            return;
        for (qsizetype k = 0; k < values.size(); ++k)
            for (int p : passedThrough(t, values[k].first, values[k].second))
                out.append({p, table, columns[k]});
    };
    if (i < t.size() && isKeyword(t[i], "values")) {
        ++i;
        // One round for each row: with columns (a, b), `values (?, ?), (?, ?)` sends parameters 0
        // and 2 to a, and 1 and 3 to b.
        while (i < t.size() && t[i].kind == Kind::Open) {
            const qsizetype end = closing(t, i);
            if (end < 0)
                break;
            assign(split(t, i + 1, end));
            i = end + 1;
            if (i < t.size() && t[i].kind == Kind::Comma)
                ++i;
            else
                break;
        }
        return out;
    }
    // INSERT ... SELECT: the select list, up to its FROM (or its end).
    if (i < t.size() && t[i].kind == Kind::Open) // INSERT ... (SELECT ...)
        ++i;
    if (i >= t.size() || !isKeyword(t[i], "select"))
        return {};
    ++i;
    if (i < t.size() && (isKeyword(t[i], "distinct") || isKeyword(t[i], "all")))
        ++i;
    // For a select list in parentheses the clause also ends at the parenthesis that closes it,
    // since the opening one was skipped above.
    auto items = split(t, i, clauseEnd(t, i, {"from", "where", "union"}));
    // "expr AS name" or "expr name": the alias is not part of the value.
    for (auto& item : items) {
        // Without this `? as remarks` would be three tokens and fail the test for a lone `?`. A
        // bare alias is recognised after a `?` or a closing parenthesis; after other tokens the
        // item stays whole.
        if (item.second - item.first >= 2 && t[item.second - 1].kind == Kind::Word) {
            const qsizetype alias = item.second - 1;
            if (isKeyword(t[alias - 1], "as"))
                item.second = alias - 1;
            else if (t[alias - 1].kind == Kind::Param || t[alias - 1].kind == Kind::Close)
                item.second = alias;
        }
    }
    assign(items);
    return out;
}

QList<Target> updateTargets(const QList<Token>& t)
{
    if (t.size() < 3 || t[1].kind != Kind::Word)
        return {};
    const QString table = normaliseTableName(t[1].text);
    qsizetype i = 2;
    if (i < t.size() && t[i].kind == Kind::Word && !isKeyword(t[i], "set"))
        ++i; // an alias
    if (i >= t.size() || !isKeyword(t[i], "set"))
        return {};
    ++i;
    QList<Target> out;
    // Stopping at WHERE keeps search values out: `update t set a = ?, b = upper(?) where id = ?`
    // gives 0 for a and 1 for b, while parameter 2 is free of any limit.
    for (const auto& part : split(t, i, clauseEnd(t, i, {"from", "where", "returning"}))) {
        // Skips just this part, so the remaining assignments are still read. An assignment like
        // `qty = qty + ?` passes this test but yields no parameter, as the value is not written
        // whole.
        if (part.second - part.first < 3 || t[part.first].kind != Kind::Word || t[part.first + 1].kind != Kind::Equals)
            continue;
        const QString column = lastPart(t[part.first].text).toLower();
        for (int p : passedThrough(t, part.first + 2, part.second))
            out.append({p, table, column});
    }
    return out;
}

// Text shaped as a date (month/day/year or year-month-day, with or without a
// time) whose day does not exist. Text of any other shape is no date to judge.
bool namesNoDay(const QString& text)
{
    static const QRegularExpression usDate(QStringLiteral(R"(^\s*(\d{1,2})/(\d{1,2})/(\d{4})(?:\s+\d{1,2}:\d{2}(?::\d{2})?(?:\s*[AaPp][Mm])?)?\s*$)"));
    static const QRegularExpression isoDate(QStringLiteral(R"(^\s*(\d{4})-(\d{2})-(\d{2})(?:[ T]\d{2}:\d{2}(?::\d{2}(?:\.\d+)?)?)?\s*$)"));
    // Long notes are let go before the patterns run over them.
    if (text.size() > 40)
        return false;
    // The pattern checks the shape and QDate the calendar: 02/30/2024 and 13/01/2024 both match
    // and are reported. The time of day is matched but not judged.
    if (const QRegularExpressionMatch m = usDate.match(text); m.hasMatch())
        return !QDate(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt()).isValid();
    if (const QRegularExpressionMatch m = isoDate.match(text); m.hasMatch())
        return !QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()).isValid();
    return false;
}

// Whether the statement's first word (past blanks and comments) is INSERT or UPDATE.
bool writesRows(const QString& sql)
{
    sqltext::Reader r = sqltext::reader(sql, Engine::PostgreSQL);
    for (sqltext::Token t; r.next(t);) {
        if (t.kind == sqltext::Kind::BlockComment || t.kind == sqltext::Kind::LineComment)
            continue;
        if (t.kind != sqltext::Kind::Code)
            return false;
        const QStringView code = QStringView(sql).sliced(t.begin, t.end - t.begin).trimmed();
        if (code.isEmpty())
            continue;
        return code.startsWith(QLatin1String("insert"), Qt::CaseInsensitive) || code.startsWith(QLatin1String("update"), Qt::CaseInsensitive);
    }
    return false;
}

} // namespace

void setSource(std::function<Widths()> source)
{
    State& s = state();
    QMutexLocker lock(&s.mutex);
    s.source = std::move(source);
    s.loaded = false;
    s.widths.clear();
    s.plans.clear();
}

QString normaliseTableName(const QString& qualifiedTable)
{
    QString s = qualifiedTable.trimmed().toLower();
    s.remove(QLatin1Char('"'));
    s.replace(QLatin1String(".dbo."), QLatin1String(".."));
    // A name that already holds two dots is left alone. The single dot is tried before the double
    // underscore, so in station.tb__x the underscores stay part of the table name.
    if (!s.contains(QLatin1String(".."))) {
        // The engines' own spellings: station.tbx (PostgreSQL), station__tbx (SQLite).
        const qsizetype dot = s.indexOf(QLatin1Char('.'));
        const qsizetype under = s.indexOf(QLatin1String("__"));
        if (dot > 0)
            s.insert(dot, QLatin1Char('.'));
        else if (under > 0)
            s.replace(under, 2, QLatin1String(".."));
    }
    return s;
}

const Column* find(const QString& qualifiedTable, const QString& column)
{
    State& s = state();
    QMutexLocker lock(&s.mutex);
    return findLocked(s, normaliseTableName(qualifiedTable), column);
}

int width(const QString& qualifiedTable, const QString& column)
{
    const Column* c = find(qualifiedTable, column);
    return c ? c->width : 0;
}

QList<Target> targets(const QString& sql)
{
    if (!writesRows(sql))
        return {};
    const QList<Token> t = tokenize(sql);
    if (t.isEmpty())
        return {};
    if (isKeyword(t[0], "insert"))
        return insertTargets(t);
    if (isKeyword(t[0], "update"))
        return updateTargets(t);
    return {};
}

qsizetype characters(const QString& text)
{
    // A letter outside the basic plane takes two UTF-16 units, a high and a low surrogate; leaving
    // out the low one counts it once. A text of one plain letter and one such letter has size 3
    // and gives 2.
    qsizetype n = text.size();
    for (const QChar c : text)
        if (c.isLowSurrogate())
            --n;
    return n;
}

QString tooLongMessage(const QString& column, int width)
{
    return QStringLiteral("The text entered for %1 is too long: at most %2 characters.").arg(column).arg(width);
}

QString invalidDateMessage(const QString& text)
{
    return QStringLiteral("The date '%1' is not a valid date and cannot be saved. Please enter a date that exists.").arg(text);
}

void check(const QString& sql, const QVariantList& params)
{
    if (params.isEmpty() || !writesRows(sql))
        return;
    State& s = state();
    QList<State::Limit> plan;
    {
        QMutexLocker lock(&s.mutex);
        auto it = s.plans.constFind(sql);
        if (it == s.plans.constEnd()) {
            QList<State::Limit> made;
            // targets() takes no lock and findLocked() expects it held; find() here would
            // deadlock. Columns with neither a width nor a date are left out, so a width of 0 is
            // not compared below.
            for (const Target& target : targets(sql))
                if (const Column* c = findLocked(s, target.table, target.column); c && (c->width > 0 || c->date))
                    made.append({target.parameter, *c});
            // Bounds the memory taken by statements whose text differs each time. The clearing
            // comes before the insert, so that `it` points at an entry that is still there.
            if (s.plans.size() > 4000)
                s.plans.clear();
            it = s.plans.insert(sql, made);
        }
        // Copied while the lock is held, because another thread may clear the plans as soon as it
        // is released; the values are then measured without holding others up.
        plan = it.value();
    }
    for (const State::Limit& limit : std::as_const(plan)) {
        if (limit.parameter >= params.size())
            continue;
        const QVariant& v = params.at(limit.parameter);
        // Numbers, real date values and a QVariant without a value have no text to measure and
        // pass.
        if (v.typeId() != QMetaType::QString)
            continue;
        const QString text = v.toString();
        // A date column is judged by its day alone; its width, if it has one, is not applied.
        if (limit.column.date) {
            if (namesNoDay(text))
                throw DbError(invalidDateMessage(text.trimmed()));
            continue;
        }
        // Characters never outnumber UTF-16 units: most texts need no count.
        if (text.size() > limit.column.width && characters(text) > limit.column.width)
            throw DbError(tooLongMessage(limit.column.name, limit.column.width));
    }
}

} // namespace columnwidths
