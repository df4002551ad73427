/*
 * Holds a query's result in memory and converts its values on demand. fromQuery reads the rows of
 * an executed query, turns date-time text into QDateTime and restores the column names' spelling;
 * the constructor then indexes the names. Fields finds the column, checks that there is a current
 * record and hands out a Field, whose conversions give Null a fixed result instead of failing.
 */
#include "platform/db/recordset.h"
#include "platform/db/dberror.h"
#include "platform/db/sqltext.h"

#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Answers -1 for anything but the digits 0 to 9, so a sign or a space is refused too. Callers pass
// at most four characters, which keeps the sum far from overflowing.
int digits(const QChar* p, int n)
{
    int v = 0;
    for (int i = 0; i < n; ++i) {
        const char16_t c = p[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        v = v * 10 + (c - u'0');
    }
    return v;
}

// SQLite hands date-times back as text; turning the server's own form
// "yyyy-MM-dd hh:mm:ss[.zzz]" into QDateTime gives both engines one kind of
// value. Read by hand: a format-string parse per value made reading a date
// column several times slower than the rest of the row.
QVariant normalise(const QVariant& v)
{
    // A Null that carries a type becomes an invalid QVariant, so Nulls look the same whatever
    // column they came from.
    if (v.isNull())
        return QVariant();
    if (v.typeId() != QMetaType::QString)
        return v;
    const QString s = v.toString();
    const qsizetype n = s.size();
    // 19 characters is the form without a fraction, 21 to 23 the form with one to three decimals;
    // 20 would be a point with no digit after it. The length check also makes the fixed positions
    // read below safe to index.
    if (n != 19 && !(n > 20 && n <= 23))
        return v;
    const QChar* p = s.constData();
    if (p[4] != u'-' || p[7] != u'-' || p[10] != u' ' || p[13] != u':' || p[16] != u':' || (n > 19 && p[19] != u'.'))
        return v;
    const int y = digits(p, 4), mo = digits(p + 5, 2), d = digits(p + 8, 2);
    const int h = digits(p + 11, 2), mi = digits(p + 14, 2), sec = digits(p + 17, 2);
    int ms = 0;
    if (n > 20) {
        ms = digits(p + 20, int(n - 20));
        // Pads to three decimals: for ".25" n is 22, so the loop runs once and 25 becomes 250. A
        // -1 from digits stays negative here and is caught below.
        for (qsizetype i = n - 20; i < 3; ++i)
            ms *= 10; // ".5" is 500 ms
    }
    if (y < 0 || mo < 0 || d < 0 || h < 0 || mi < 0 || sec < 0 || ms < 0)
        return v;
    const QDate date(y, mo, d);
    const QTime time(h, mi, sec, ms);
    // Digits in the right places may still name no real day, such as 2023-02-30; such a value
    // stays text.
    if (!date.isValid() || !time.isValid())
        return v;
    return QDateTime(date, time);
}

} // namespace

QString Field::toString() const
{
    if (isNull())
        return QString();
    // Milliseconds are dropped from the text; Value() still has them.
    if (m_value.typeId() == QMetaType::QDateTime)
        return m_value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 reads as 0.3, not
    // 0.30000000000000004.
    if (m_value.typeId() == QMetaType::Double) {
        const double d = m_value.toDouble();
        return QString::number(d, 'g', 15);
    }
    return m_value.toString();
}

double Field::toDouble() const { return isNull() ? 0.0 : m_value.toDouble(); }
int Field::toInt() const { return isNull() ? 0 : int(m_value.toLongLong()); }
qlonglong Field::toLongLong() const { return isNull() ? 0 : m_value.toLongLong(); }

bool Field::toBool() const
{
    if (isNull())
        return false;
    // Text is true only for the words listed, after trimming and lower-casing: " YES " is true,
    // the text "2" is false. A numeric 2 goes to the last line instead and is true.
    if (m_value.typeId() == QMetaType::QString) {
        const QString s = m_value.toString().trimmed().toLower();
        return s == QLatin1String("1") || s == QLatin1String("true") || s == QLatin1String("-1")
            || s == QLatin1String("y") || s == QLatin1String("yes");
    }
    return m_value.toDouble() != 0.0;
}

QDateTime Field::toDateTime() const
{
    if (isNull())
        return QDateTime();
    if (m_value.typeId() == QMetaType::QDateTime)
        return m_value.toDateTime();
    if (m_value.typeId() == QMetaType::QDate)
        return m_value.toDate().startOfDay();
    const QString s = m_value.toString().trimmed();
    // Each format has to match the whole text, so "2024-03-05" fails the first three and is taken
    // by the last, as midnight of that day.
    for (const char* fmt : {"yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd"}) {
        const QDateTime dt = QDateTime::fromString(s, QString::fromLatin1(fmt));
        if (dt.isValid())
            return dt;
    }
    return QDateTime();
}

// The position starts at 0, so the first row is current at once and an empty set is already at
// Eof.
RecordSet::RecordSet(QStringList names, QVector<QVector<QVariant>> rows)
    : m_names(std::move(names)), m_rows(std::move(rows))
{
    // Of two columns with one name, the first is the one Fields() finds.
    for (int i = 0; i < m_names.size(); ++i)
        if (!m_index.contains(m_names.at(i).toLower()))
            m_index.insert(m_names.at(i).toLower(), i);
}

namespace {

bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

} // namespace

// PostgreSQL folds unquoted names to lower case; a column keeps the spelling
// the statement gave it ("PatientName"), so that headers read as written.
// Names the statement does not spell out (select *) stay as the server gives them.
QString RecordSet::spelledAsWritten(const QString& name, const QString& code)
{
    // A name with a capital in it was not folded by the server, so it is already as written.
    if (name.isEmpty() || name != name.toLower())
        return name;
    for (qsizetype at = code.indexOf(name, 0, Qt::CaseInsensitive); at >= 0;
         at = code.indexOf(name, at + 1, Qt::CaseInsensitive)) {
        const qsizetype end = at + name.size();
        // Only whole words count: for "id" in "select PatientId, Id", the match inside PatientId
        // follows a "t" and is passed over, and "Id" is answered.
        if ((at > 0 && isWordChar(code.at(at - 1))) || (end < code.size() && isWordChar(code.at(end))))
            continue;
        return code.mid(at, name.size());
    }
    return name;
}

QVariant RecordSet::normalised(const QVariant& v) { return normalise(v); }

RecordSet RecordSet::fromQuery(QSqlQuery& query)
{
    // Taken before any row is read, so a query that finds no rows still has its column names.
    const QSqlRecord rec = query.record();
    QStringList names;
    const int cols = rec.count();
    names.reserve(cols);
    const QString code = sqltext::codeOnly(query.lastQuery(), Engine::SQLite);
    for (int i = 0; i < cols; ++i)
        names << spelledAsWritten(rec.fieldName(i), code);
    QVector<QVector<QVariant>> rows;
    if (query.isSelect()) {
        // Reserving only saves reallocations; a driver that cannot tell the size beforehand goes
        // straight to the loop.
        if (query.driver() && query.driver()->hasFeature(QSqlDriver::QuerySize) && query.size() > 0)
            rows.reserve(query.size());
        while (query.next()) {
            QVector<QVariant> row;
            row.reserve(cols);
            for (int i = 0; i < cols; ++i)
                row.append(normalise(query.value(i)));
            rows.append(std::move(row));
        }
    }
    return RecordSet(std::move(names), std::move(rows));
}

int RecordSet::columnOf(const QString& name) const
{
    // Most record sets have a handful of columns: comparing in place beats
    // lower-casing the name into a new string for a hash look-up.
    if (m_names.size() <= 16) {
        for (int i = 0; i < m_names.size(); ++i)
            if (m_names.at(i).compare(name, Qt::CaseInsensitive) == 0)
                return i;
    }
    // Wider sets look here directly, smaller ones only after the scan found nothing. Both ways
    // answer the first of two columns with the same name.
    const auto it = m_index.constFind(name.toLower());
    if (it == m_index.constEnd())
        throw DbError(QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal. (%1)").arg(name), 3265);
    return it.value();
}

Field RecordSet::Fields(const QString& name) const
{
    // The name is resolved before the position is checked, so an unknown name is reported as such
    // even on an empty set.
    const int c = columnOf(name);
    // The position can be negative as well as past the end: setAbsolutePosition(0) makes it -1.
    if (m_pos < 0 || m_pos >= m_rows.size())
        throw DbError(QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. Requested operation requires a current record."), 3021);
    // The Field holds its own copy of the name and value, so it stays valid after MoveNext or once
    // the set is gone.
    return Field(m_names.at(c), m_rows.at(m_pos).at(c));
}

Field RecordSet::Fields(int ordinal) const
{
    // Ordinals count from 0, unlike AbsolutePosition, which counts from 1.
    if (ordinal < 0 || ordinal >= m_names.size())
        throw DbError(QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal. (%1)").arg(ordinal), 3265);
    if (m_pos < 0 || m_pos >= m_rows.size())
        throw DbError(QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. Requested operation requires a current record."), 3021);
    return Field(m_names.at(ordinal), m_rows.at(m_pos).at(ordinal));
}
