// A query's rows read one at a time, as they come; and the form every value
// takes on its way to a statement, this read's and every other's.
#include "platform/db/connection.h"
#include "platform/db/connection_p.h"

#include <QSqlError>
#include <QSqlQuery>

using namespace connectiondetail;

namespace {

// The years a date column holds on both engines and reads back as a date.
void checkYear(const QDate& d)
{
    // 12/30/1899 is the zero date a time of day alone is kept on.
    if ((d.year() < 1900 && d != QDate(1899, 12, 30)) || d.year() > 9999)
        throw DbError(QStringLiteral("The date %1 is outside the years 1900 to 9999 and cannot be saved.")
                          .arg(d.toString(QStringLiteral("MM/dd/yyyy"))));
}

} // namespace

QVariant connectiondetail::bindable(const QVariant& v, Engine engine)
{
    // Text is text, even a default-constructed QString: only a QVariant
    // without a value (or a typed Null of another kind) reaches the database
    // as Null.
    if (v.typeId() == QMetaType::QString && v.toString().isNull() && v.isValid() && !v.data_ptr().is_null)
        return QString(QLatin1String(""));
    if (!v.isValid() || v.isNull())
        return QVariant(QMetaType(QMetaType::QString)); // a typed Null binds on both drivers
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? 1 : 0;
    case QMetaType::QString:
        // The server refuses text with a NUL character, and SQLite would cut it there.
        if (v.toString().contains(QChar(0)))
            throw DbError(QStringLiteral("The text contains a NUL character and cannot be saved."));
        return v;
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // A date-time with a time but no real day (February 30th) is a
        // mistake to report, not a Null to store; one with neither is Null.
        if (!dt.isValid() && !dt.isNull())
            throw DbError(QStringLiteral("The date entered is not a valid date and cannot be saved. Please enter a date that exists."));
        if (!dt.isValid())
            return QVariant(QMetaType(QMetaType::QString));
        checkYear(dt.date());
        if (engine == Engine::SQLite)
            return sqliteDateTime(dt);
        return v;
    }
    case QMetaType::QDate: {
        // A date that names no day (February 30th) cannot be told from an
        // empty one, and storing it as Null would lose what was entered
        // without a word: a date is bound only when it is real, and an empty
        // one travels as a QVariant without a value.
        const QDate d = v.toDate();
        if (!d.isValid())
            throw DbError(QStringLiteral("The date entered is not a valid date and cannot be saved. Please enter a date that exists."));
        checkYear(d);
        if (engine == Engine::SQLite)
            return d.toString(QStringLiteral("yyyy-MM-dd"));
        return d.startOfDay();
    }
    default:
        return v;
    }
}

bool connectiondetail::execBound(QSqlQuery& q, const QString& sql, const QVariantList& values)
{
    if (values.isEmpty())
        return q.exec(sql);
    if (!q.prepare(sql))
        return false;
    for (const QVariant& v : values)
        q.addBindValue(v);
    return q.exec();
}

QStringList Connection::forEachRow(const QString& sql, const QVariantList& params,
                                   const std::function<bool(const QStringList& names, const QVector<QVariant>& row)>& sink)
{
    if (!isOpen())
        throw DbError(QStringLiteral("The connection to the database is not open."));
    QVariantList values;
    values.reserve(params.size());
    for (const QVariant& v : params)
        values << bindable(v, m_engine);
    // Forward only: the file's engine then steps the statement row by row,
    // and the server's driver asks for its rows one at a time instead of
    // waiting for the whole result.
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (m_engine == Engine::PostgreSQL)
        m_roundTrips += values.isEmpty() ? 1 : 3;
    if (!execBound(q, mapped(sql), values))
        throw failure(q.lastError());
    const QStringList names = RecordSet::fieldNames(q);
    QVector<QVariant> row(names.size());
    while (q.next()) {
        for (int i = 0; i < row.size(); ++i)
            row[i] = RecordSet::readValue(q.value(i));
        if (!sink(names, row))
            break;
    }
    // The end of the rows and a failure on the way look alike to next().
    if (q.lastError().isValid())
        throw failure(q.lastError());
    q.finish();
    return names;
}
