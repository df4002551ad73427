#include "platform/db/recordset.h"
#include "platform/db/dberror.h"

#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// SQLite hands date-times back as text; turning the server's own form
// "yyyy-MM-dd hh:mm:ss[.zzz]" into QDateTime gives both engines one kind of value.
QVariant normalise(const QVariant& v)
{
    if (v.isNull())
        return QVariant();
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString();
        const qsizetype n = s.size();
        if ((n == 19 || (n > 20 && n <= 23)) && s.at(4) == QLatin1Char('-') && s.at(7) == QLatin1Char('-')
            && s.at(10) == QLatin1Char(' ') && s.at(13) == QLatin1Char(':') && s.at(0).isDigit()) {
            QDateTime dt = QDateTime::fromString(s, n == 19 ? QStringLiteral("yyyy-MM-dd HH:mm:ss")
                                                            : QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
            if (!dt.isValid() && n > 20)
                dt = QDateTime::fromString(s.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            if (dt.isValid())
                return dt;
        }
    }
    return v;
}

} // namespace

QString Field::toString() const
{
    if (isNull())
        return QString();
    if (m_value.typeId() == QMetaType::QDateTime)
        return m_value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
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
    for (const char* fmt : {"yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd"}) {
        const QDateTime dt = QDateTime::fromString(s, QString::fromLatin1(fmt));
        if (dt.isValid())
            return dt;
    }
    return QDateTime();
}

RecordSet::RecordSet(QStringList names, QVector<QVector<QVariant>> rows)
    : m_names(std::move(names)), m_rows(std::move(rows))
{
    // Of two columns with one name, the first is the one Fields() finds.
    for (int i = 0; i < m_names.size(); ++i)
        if (!m_index.contains(m_names.at(i).toLower()))
            m_index.insert(m_names.at(i).toLower(), i);
}

RecordSet RecordSet::fromQuery(QSqlQuery& query)
{
    const QSqlRecord rec = query.record();
    QStringList names;
    const int cols = rec.count();
    names.reserve(cols);
    for (int i = 0; i < cols; ++i)
        names << rec.fieldName(i);
    QVector<QVector<QVariant>> rows;
    if (query.isSelect()) {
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
    const auto it = m_index.constFind(name.toLower());
    if (it == m_index.constEnd())
        throw DbError(QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal. (%1)").arg(name), 3265);
    return it.value();
}

Field RecordSet::Fields(const QString& name) const
{
    const int c = columnOf(name);
    if (m_pos < 0 || m_pos >= m_rows.size())
        throw DbError(QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. Requested operation requires a current record."), 3021);
    return Field(m_names.at(c), m_rows.at(m_pos).at(c));
}

Field RecordSet::Fields(int ordinal) const
{
    if (ordinal < 0 || ordinal >= m_names.size())
        throw DbError(QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal. (%1)").arg(ordinal), 3265);
    if (m_pos < 0 || m_pos >= m_rows.size())
        throw DbError(QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. Requested operation requires a current record."), 3021);
    return Field(m_names.at(ordinal), m_rows.at(m_pos).at(ordinal));
}
