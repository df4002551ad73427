// The server's side of a statement: its text with the server's own
// placeholders, its values as the server reads them, and several statements
// sent in one flight (the client library's pipeline), so that a statement
// costs one round trip and a save's statements travel together.
#include "platform/db/connection_p.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QTimeZone>
#include <QVariant>

#include <libpq-fe.h>

namespace connectiondetail {

QByteArray numbered(const QString& sql)
{
    // Every '?' outside quotes and comments is the next value.
    QString text;
    text.reserve(sql.size() + 16);
    int n = 0;
    const qsizetype size = sql.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar ch = sql.at(i);
        if (ch == QLatin1Char('\'') || ch == QLatin1Char('"')) {
            const qsizetype end = sql.indexOf(ch, i + 1);
            const qsizetype stop = end < 0 ? size - 1 : end;
            text += QStringView(sql).mid(i, stop - i + 1);
            i = stop;
        } else if (ch == QLatin1Char('-') && i + 1 < size && sql.at(i + 1) == QLatin1Char('-')) {
            const qsizetype end = sql.indexOf(QLatin1Char('\n'), i);
            const qsizetype stop = end < 0 ? size - 1 : end;
            text += QStringView(sql).mid(i, stop - i + 1);
            i = stop;
        } else if (ch == QLatin1Char('?')) {
            text += QLatin1Char('$') + QString::number(++n);
        } else {
            text += ch;
        }
    }
    return text.toUtf8();
}

namespace {

QByteArray offsetText(const QDateTime& dt)
{
    const int offset = dt.offsetFromUtc();
    const int m = qAbs(offset) / 60;
    return QStringLiteral("%1%2:%3").arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+')).arg(m / 60, 2, 10, QLatin1Char('0')).arg(m % 60, 2, 10, QLatin1Char('0')).toLatin1();
}

int number(const char* p, int n)
{
    int v = 0;
    for (int i = 0; i < n; ++i) {
        if (p[i] < '0' || p[i] > '9')
            return -1;
        v = v * 10 + (p[i] - '0');
    }
    return v;
}

// "yyyy-MM-dd hh:mm:ss[.ffffff][+hh[:mm]]", as the server writes a date-time.
QDateTime dateTime(const char* p, int len, bool zoned)
{
    if (len < 19 || p[4] != '-' || p[7] != '-' || p[13] != ':' || p[16] != ':')
        return QDateTime();
    const QDate date(number(p, 4), number(p + 5, 2), number(p + 8, 2));
    int i = 19;
    int ms = 0;
    if (i < len && p[i] == '.') {
        int digits = 0;
        for (++i; i < len && p[i] >= '0' && p[i] <= '9'; ++i, ++digits)
            if (digits < 3)
                ms = ms * 10 + (p[i] - '0');
        for (; digits < 3; ++digits)
            ms *= 10;
    }
    const QTime time(number(p + 11, 2), number(p + 14, 2), number(p + 17, 2), ms);
    if (!zoned || i >= len)
        return QDateTime(date, time);
    const int sign = p[i] == '-' ? -1 : 1;
    int seconds = number(p + i + 1, 2) * 3600;
    if (i + 5 < len + 0 && p[i + 3] == ':')
        seconds += number(p + i + 4, 2) * 60;
    return QDateTime(date, time, QTimeZone(sign * seconds)).toLocalTime();
}

} // namespace

QByteArray serverText(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // With the offset: a column without a zone keeps the workstation's
        // local time, one with a zone the same moment.
        return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toLatin1() + offsetText(dt);
    }
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd")).toLatin1();
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("HH:mm:ss.zzz")).toLatin1();
    case QMetaType::QByteArray:
        return QByteArrayLiteral("\\x") + v.toByteArray().toHex();
    case QMetaType::Bool:
        return v.toBool() ? QByteArrayLiteral("1") : QByteArrayLiteral("0");
    default:
        return v.toString().toUtf8();
    }
}

QVariant serverValue(const char* value, int length, unsigned int type)
{
    switch (type) {
    case 16: // boolean
        return QVariant(value[0] == 't');
    case 20: // bigint
        return QVariant(QByteArray::fromRawData(value, length).toLongLong());
    case 21: // smallint
    case 23: // integer
    case 26: // oid
        return QVariant(QByteArray::fromRawData(value, length).toInt());
    case 700: // real
    case 701: // double precision
    case 1700: // numeric
        return QVariant(QByteArray::fromRawData(value, length).toDouble());
    case 1082: // date
        return QVariant(QDate(number(value, 4), number(value + 5, 2), number(value + 8, 2)));
    case 1083: // time
        return QVariant(QTime::fromString(QString::fromLatin1(value, length), Qt::ISODateWithMs));
    case 1114: // timestamp
        return QVariant(dateTime(value, length, false));
    case 1184: // timestamp with time zone
        return QVariant(dateTime(value, length, true));
    case 17: { // bytea
        size_t n = 0;
        unsigned char* raw = PQunescapeBytea(reinterpret_cast<const unsigned char*>(value), &n);
        const QByteArray bytes(reinterpret_cast<const char*>(raw), qsizetype(n));
        PQfreemem(raw);
        return QVariant(bytes);
    }
    default:
        return RecordSet::normalised(QVariant(QString::fromUtf8(value, length)));
    }
}

RecordSet serverRows(const PGresult* r, const QString& sql)
{
    QStringList names;
    QVector<QVector<QVariant>> rows;
    if (!r || PQresultStatus(r) != PGRES_TUPLES_OK)
        return RecordSet(names, rows);
    const int columns = PQnfields(r);
    std::vector<Oid> types(static_cast<size_t>(columns));
    for (int col = 0; col < columns; ++col) {
        names << RecordSet::spelledAsWritten(QString::fromUtf8(PQfname(r, col)), sql);
        types[size_t(col)] = PQftype(r, col);
    }
    const int count = PQntuples(r);
    rows.reserve(count);
    for (int row = 0; row < count; ++row) {
        QVector<QVariant> line;
        line.reserve(columns);
        for (int col = 0; col < columns; ++col) {
            if (PQgetisnull(r, row, col))
                line << QVariant();
            else
                line << serverValue(PQgetvalue(r, row, col), PQgetlength(r, row, col), types[size_t(col)]);
        }
        rows << std::move(line);
    }
    return RecordSet(names, rows);
}

ServerStatement::ServerStatement(const QByteArray& sql, const QVariantList& bound) : text(sql)
{
    values.reserve(size_t(bound.size()));
    for (const QVariant& v : bound)
        values.push_back(v.isNull() ? std::optional<QByteArray>() : std::optional<QByteArray>(serverText(v)));
}

namespace {

// What one of the program's own statements does to the transaction block
// open on the server, told from its text.
enum class BlockStep { None,
                       Opens,
                       Commits,
                       RollsBack,
                       UndoesFailure };

BlockStep blockStep(const QByteArray& sql)
{
    const QByteArray text = sql.trimmed().toUpper();
    const auto is = [&text](const char* word) {
        const qsizetype n = qsizetype(qstrlen(word));
        return text.startsWith(word) && (text.size() == n || text.at(n) == ' ');
    };
    if (is("BEGIN") || is("START TRANSACTION"))
        return BlockStep::Opens;
    if (text.startsWith("ROLLBACK TO "))
        return BlockStep::UndoesFailure;
    if (is("COMMIT") || is("END"))
        return BlockStep::Commits;
    if (is("ROLLBACK") || is("ABORT"))
        return BlockStep::RollsBack;
    return BlockStep::None;
}

// A sync point of the flight: on the server the statements before it are
// done, and an open transaction waits idle for the next one, where the
// server's limit for an idle transaction ends it should nothing more come.
bool syncPoint(PGconn* conn, bool last)
{
#ifdef LIBPQ_HAS_SEND_PIPELINE_SYNC
    if (!last)
        return PQsendPipelineSync(conn) == 1; // sent with the flight's next write
#endif
    Q_UNUSED(last);
    return PQpipelineSync(conn) == 1;
}

} // namespace

std::vector<ServerAnswer> exchange(PGconn* conn, const std::vector<ServerStatement>& flight)
{
    std::vector<ServerAnswer> answers(flight.size());
    auto send = [](PGconn* conn, const ServerStatement& s) {
        std::vector<const char*> pointers;
        std::vector<int> lengths;
        pointers.reserve(s.values.size());
        lengths.reserve(s.values.size());
        for (const auto& v : s.values) {
            pointers.push_back(v ? v->constData() : nullptr);
            lengths.push_back(v ? int(v->size()) : 0);
        }
        return PQsendQueryParams(conn, s.text.constData(), int(pointers.size()), nullptr, pointers.data(), lengths.data(), nullptr, 0) == 1;
    };
    auto lostWords = [conn] {
        const QString why = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
        return why.isEmpty() ? QStringLiteral("The connection to the server was lost.") : why;
    };
    if (flight.size() == 1 && flight.front().values.empty() && flight.front().simple) {
        answers[0].result.reset(PQexec(conn, flight.front().text.constData()));
    } else if (flight.size() == 1) {
        const ServerStatement& s = flight.front();
        std::vector<const char*> pointers;
        std::vector<int> lengths;
        for (const auto& v : s.values) {
            pointers.push_back(v ? v->constData() : nullptr);
            lengths.push_back(v ? int(v->size()) : 0);
        }
        answers[0].result.reset(PQexecParams(conn, s.text.constData(), int(pointers.size()), nullptr, pointers.data(), lengths.data(), nullptr, 0));
    } else {
        if (PQenterPipelineMode(conn) != 1) {
            answers[0].error = lostWords();
            return answers;
        }
        // Inside a transaction block every statement is followed by a sync
        // point, which costs no round trip: the server is idle in the
        // transaction between any two of them, so that a flight cut short
        // leaves a transaction its idle limit ends, and its locks with it,
        // never one waiting for the rest of the flight. A failure still
        // spoils what follows it: the server refuses the statements of a
        // failed transaction. A rollback to a savepoint would mend it, so
        // it shares its sync point with the statement before it and is
        // skipped after that one's failure. Outside a block the flight is
        // one implicit transaction, ended by the one sync point at its end.
        std::vector<bool> syncedAfter(flight.size(), false);
        const PGTransactionStatusType before = PQtransactionStatus(conn);
        bool inBlock = before == PQTRANS_INTRANS || before == PQTRANS_INERROR;
        bool sent = true;
        for (size_t i = 0; sent && i < flight.size(); ++i) {
            sent = send(conn, flight[i]);
            const BlockStep step = blockStep(flight[i].text);
            inBlock = step == BlockStep::Opens || (inBlock && step != BlockStep::Commits && step != BlockStep::RollsBack);
            if (sent && inBlock && i + 1 < flight.size() && blockStep(flight[i + 1].text) != BlockStep::UndoesFailure)
                sent = syncedAfter[i] = syncPoint(conn, false);
        }
        if (sent)
            sent = syncPoint(conn, true);
        if (!sent) {
            answers[0].error = lostWords();
            (void)PQexitPipelineMode(conn);
            return answers;
        }
        // Each statement's answers end with a null, a sync point with its own.
        bool broken = false;
        auto passSync = [conn, &broken] {
            if (PGresult* r = PQgetResult(conn))
                PQclear(r);
            broken = PQstatus(conn) == CONNECTION_BAD;
        };
        for (size_t i = 0; !broken && i < answers.size(); ++i) {
            ServerAnswer& a = answers[i];
            while (PGresult* r = PQgetResult(conn)) {
                if (!a.result)
                    a.result.reset(r);
                else
                    PQclear(r);
            }
            if (!a.result && PQstatus(conn) == CONNECTION_BAD)
                broken = true;
            else if (syncedAfter[i])
                passSync();
        }
        if (!broken)
            passSync();
        (void)PQexitPipelineMode(conn);
    }
    bool failed = false;
    for (size_t i = 0; i < answers.size(); ++i) {
        ServerAnswer& a = answers[i];
        if (failed) {
            // Nothing after the first failure is done: the server skipped
            // it, or refused it inside the failed transaction.
            a.ok = false;
            a.skipped = true;
            continue;
        }
        const ExecStatusType status = a.result ? PQresultStatus(a.result.get()) : PGRES_FATAL_ERROR;
        // A COMMIT of a transaction that had failed is answered ROLLBACK:
        // nothing of it was kept.
        const bool rolledBack = status == PGRES_COMMAND_OK && blockStep(flight[i].text) == BlockStep::Commits
            && qstrcmp(PQcmdStatus(a.result.get()), "ROLLBACK") == 0;
        if ((status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK) && !rolledBack) {
            a.ok = true;
            continue;
        }
        if (status == PGRES_PIPELINE_ABORTED) {
            a.skipped = true;
            continue;
        }
        failed = true;
        if (!a.error.isEmpty())
            continue;
        if (rolledBack) {
            a.error = QStringLiteral("COMMIT was answered ROLLBACK: the transaction had failed before, and nothing of it was kept.");
            a.code = QStringLiteral("25P02");
            continue;
        }
        const char* message = a.result ? PQresultErrorMessage(a.result.get()) : nullptr;
        a.error = message && *message ? QString::fromUtf8(message).trimmed() : lostWords();
        const char* code = a.result ? PQresultErrorField(a.result.get(), PG_DIAG_SQLSTATE) : nullptr;
        a.code = code ? QString::fromLatin1(code) : QString();
    }
    return answers;
}

} // namespace connectiondetail
