// A query's rows read one at a time, as they come: SQLite steps them, and
// the server sends them one by one (libpq's single-row mode), so that a
// reader lays out its first rows while the rest are on the way.
#include "platform/db/connection.h"
#include "platform/db/connection_p.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace connectiondetail;

namespace {

// Drains what the server still sends for a query its reader stopped: the
// query is cancelled, for its remaining rows are not wanted.
void abandon(PGconn* conn)
{
    if (PGcancel* cancel = PQgetCancel(conn)) {
        char why[256];
        PQcancel(cancel, why, int(sizeof why));
        PQfreeCancel(cancel);
    }
    while (PGresult* r = PQgetResult(conn))
        PQclear(r);
}

} // namespace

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
        throw DbError(QStringLiteral("The connection to the database is not open."));
    QVariantList values;
    values.reserve(params.size());
    for (const QVariant& v : params)
        values << bindable(v, m_engine);
    const QString text = mapped(sql);

    if (m_engine == Engine::PostgreSQL) {
        PGconn* conn = serverConnection(*this);
        const ServerStatement s(numbered(text), values);
        std::vector<const char*> pointers;
        std::vector<int> lengths;
        for (const auto& v : s.values) {
            pointers.push_back(v ? v->constData() : nullptr);
            lengths.push_back(v ? int(v->size()) : 0);
        }
        ++m_roundTrips;
        if (PQsendQueryParams(conn, s.text.constData(), int(pointers.size()), nullptr, pointers.data(), lengths.data(), nullptr, 0) != 1
            || PQsetSingleRowMode(conn) != 1) {
            ServerAnswer lost;
            lost.error = QString::fromUtf8(PQerrorMessage(conn));
            abandon(conn);
            throw serverFailure(lost);
        }
        QStringList names;
        std::vector<Oid> types;
        QVector<QVariant> row;
        std::optional<DbError> failed;
        bool stopped = false;
        while (PGresult* r = PQgetResult(conn)) {
            const std::unique_ptr<PGresult, void (*)(PGresult*)> held(r, PQclear);
            const ExecStatusType status = PQresultStatus(r);
            if (status != PGRES_SINGLE_TUPLE && status != PGRES_TUPLES_OK) {
                ServerAnswer a;
                a.error = QString::fromUtf8(PQresultErrorMessage(r));
                a.code = QString::fromUtf8(PQresultErrorField(r, PG_DIAG_SQLSTATE));
                if (!failed)
                    failed = serverFailure(a);
                continue;
            }
            if (names.isEmpty()) {
                const int columns = PQnfields(r);
                for (int col = 0; col < columns; ++col) {
                    names << RecordSet::spelledAsWritten(QString::fromUtf8(PQfname(r, col)), text);
                    types.push_back(PQftype(r, col));
                }
                row.resize(columns);
            }
            if (status != PGRES_SINGLE_TUPLE || failed || stopped)
                continue;
            for (int col = 0; col < row.size(); ++col)
                row[col] = PQgetisnull(r, 0, col) ? QVariant() : serverValue(PQgetvalue(r, 0, col), PQgetlength(r, 0, col), types[size_t(col)]);
            if (!sink(names, row)) {
                stopped = true;
                abandon(conn);
                break;
            }
        }
        // A failure after some rows: those rows were not all there are.
        if (failed)
            throw *failed;
        if (connectionLost(*this))
            throw DbError(QStringLiteral("The connection to the database was lost while the rows were read."));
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
