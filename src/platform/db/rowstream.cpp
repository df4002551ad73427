// A query's rows read as they come: SQLite steps them one at a time, and
// the server hands them over in batches through a cursor, so that a reader
// lays out its first rows while the rest are on the way.
#include "platform/db/connection.h"
#include "platform/db/connection_p.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace connectiondetail;

bool connectiondetail::execBound(QSqlQuery& q, const QString& sql, const QVariantList& values)
{
    // Without values nothing is bound; statements that cannot be prepared
    // run directly.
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
        throw notOpen();
    QVariantList values;
    values.reserve(params.size());
    for (const QVariant& v : params)
        values << bindable(v, m_engine);
    const QString text = mapped(sql);

    if (m_engine == Engine::PostgreSQL) {
        // Through a cursor, fetched a batch at a time: the server then plans
        // the query to hand over its first rows soon (an index in the
        // query's order rather than a sort of every row first), and the
        // first batch is small so that they come at once.
        auto failed = [](const ServerAnswer& a) { return a.ok ? std::optional<DbError>() : std::optional<DbError>(serverFailure(a)); };
        auto end = [&] {
            ++m_roundTrips;
            (void)connectiondetail::exchange(*this, {ServerStatement::command("ROLLBACK")});
        };
        ++m_roundTrips;
        std::vector<ServerAnswer> answers = connectiondetail::exchange(*this, {ServerStatement::command("BEGIN READ ONLY"), ServerStatement("DECLARE qm_rows NO SCROLL CURSOR FOR " + text.toUtf8(), values), ServerStatement::command("FETCH 100 FROM qm_rows")});
        QStringList names;
        std::vector<Oid> types;
        QVector<QVariant> row;
        for (int batch = 1000;; batch = std::min(batch * 2, 20000)) {
            for (const ServerAnswer& a : answers)
                if (const std::optional<DbError> why = failed(a)) {
                    if (!connectionLost(*this))
                        end();
                    throw *why;
                }
            const PGresult* r = answers.back().result.get();
            if (names.isEmpty()) {
                const int columns = PQnfields(r);
                for (int col = 0; col < columns; ++col) {
                    names << RecordSet::spelledAsWritten(QString::fromUtf8(PQfname(r, col)), text);
                    types.push_back(PQftype(r, col));
                }
                row.resize(columns);
            }
            const int count = PQntuples(r);
            for (int at = 0; at < count; ++at) {
                for (int col = 0; col < row.size(); ++col)
                    row[col] = PQgetisnull(r, at, col) ? QVariant() : serverValue(PQgetvalue(r, at, col), PQgetlength(r, at, col), types[size_t(col)]);
                if (!sink(names, row)) {
                    end();
                    return names;
                }
            }
            if (count == 0)
                break;
            ++m_roundTrips;
            answers = connectiondetail::exchange(*this, {ServerStatement::command("FETCH " + QByteArray::number(batch) + " FROM qm_rows")});
        }
        end();
        return names;
    }

    // Forward only: the file's engine steps the statement row by row.
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!execBound(q, text, values))
        throw failure(q.lastError());
    QStringList names;
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i)
        names << RecordSet::spelledAsWritten(rec.fieldName(i), text);
    QVector<QVariant> row(names.size());
    while (q.next()) {
        for (int i = 0; i < row.size(); ++i)
            row[i] = RecordSet::normalised(q.value(i));
        if (!sink(names, row))
            break;
    }
    // The end of the rows and a failure on the way look alike to next().
    if (q.lastError().isValid())
        throw failure(q.lastError());
    q.finish();
    return names;
}
