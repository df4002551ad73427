// The server's side of a statement: its text with its values written in as
// the server reads them, and several statements sent in one flight (one
// message of the server's simple protocol), so that a statement costs one
// round trip and a save's statements travel together.
#include "platform/db/connection_p.h"
#include "platform/db/sqltext.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QTimeZone>
#include <QVariant>

#include <libpq-fe.h>

#include <QDeadlineTimer>

#include <cerrno>
#include <poll.h>
#include <sys/socket.h>

namespace connectiondetail {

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
    const QString code = sqltext::codeOnly(sql, Engine::PostgreSQL);
    for (int col = 0; col < columns; ++col) {
        names << RecordSet::spelledAsWritten(QString::fromUtf8(PQfname(r, col)), code);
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

// Whether one of the program's own statements ends the transaction block
// open on the server with COMMIT, told from its text.
bool commits(const QByteArray& sql)
{
    const QByteArray code = sqltext::codeOnly(sql, Engine::PostgreSQL).trimmed().toUpper();
    for (const QByteArray& word : {QByteArrayLiteral("COMMIT"), QByteArrayLiteral("END")}) {
        if (!code.startsWith(word))
            continue;
        const char next = code.size() > word.size() ? code.at(word.size()) : ' ';
        if (!((next >= 'A' && next <= 'Z') || (next >= '0' && next <= '9') || next == '_' || next == '$' || quint8(next) >= 0x80))
            return true;
    }
    return false;
}

// The statement's text with its values written into it where its
// placeholders (?) stand, as the server's grammar reads the text: each
// quoted by the client library on the open connection (for its encoding
// and its quoting rules), NULL for a null. Only the placeholders change: the text between them goes as it is. Answers the
// client library's words when a value cannot be quoted.
QString inlined(PGconn* conn, const ServerStatement& s, QByteArray& out)
{
    const QByteArray& t = s.text;
    if (s.values.empty()) {
        out += t;
        return QString();
    }
    out.reserve(out.size() + t.size() + 32 * qsizetype(s.values.size()));
    size_t n = 0; // the values written so far
    qsizetype copied = 0;
    sqltext::Reader r = sqltext::reader(t, Engine::PostgreSQL);
    for (sqltext::Token token; r.next(token);) {
        if (token.kind != sqltext::Kind::Placeholder || n >= s.values.size())
            continue;
        out.append(t.constData() + copied, token.begin - copied);
        copied = token.end;
        if (const std::optional<QByteArray>& v = s.values[n++]; !v) {
            out += "NULL";
        } else {
            char* quoted = PQescapeLiteral(conn, v->constData(), size_t(v->size()));
            if (!quoted)
                return QString::fromUtf8(PQerrorMessage(conn)).trimmed();
            out += quoted;
            PQfreemem(quoted);
        }
    }
    out.append(t.constData() + copied, t.size() - copied);
    return QString();
}

} // namespace

namespace {

// Waits until the next answer can be read without waiting, at most until
// `deadline`; past it the link is cut (the client library then reads the end
// of the stream and reports the connection lost) and false is answered.
bool awaitAnswer(PGconn* conn, const QDeadlineTimer& deadline)
{
    while (PQisBusy(conn)) {
        const int socket = PQsocket(conn);
        if (socket < 0)
            return true;
        if (deadline.hasExpired()) {
            ::shutdown(socket, SHUT_RDWR);
            return false;
        }
        pollfd ready{socket, POLLIN, 0};
        const qint64 left = deadline.remainingTime();
        const int n = ::poll(&ready, 1, left < 0 ? -1 : int(qMin<qint64>(left, 60000)));
        if (n < 0 && errno != EINTR)
            return true; // the client library finds out what is wrong
        if (n > 0 && PQconsumeInput(conn) == 0)
            return true; // lost: the next result says so
    }
    return true;
}

} // namespace

QString lostWords(PGconn* conn)
{
    const QString why = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
    return why.isEmpty() ? QStringLiteral("The connection to the server was lost.") : why;
}

QString unansweredWords(int waitMs)
{
    return QStringLiteral("The database server did not answer within %1 seconds, so the connection to it was closed.")
        .arg((waitMs + 999) / 1000);
}

std::vector<ServerAnswer> exchange(PGconn* conn, const std::vector<ServerStatement>& flight, int waitMs)
{
    std::vector<ServerAnswer> answers(flight.size());
    // The program's statements are written for standard strings (a
    // backslash in '…' is a backslash: LIKE … ESCAPE '\'), and the session
    // asks for them when it connects. One that the server reads otherwise
    // runs nothing: the quote of a value could close the program's own
    // literal, and the value be read as SQL.
    // Nor does one whose text it reads in another encoding than the UTF8
    // that libpq quoted the values for.
    const bool standard = standardStrings(conn);
    if ((!standard || !utf8Client(conn)) && !answers.empty()) {
        answers[0].error = standard ? otherClientEncoding() : nonStandardStrings();
        for (size_t k = 1; k < answers.size(); ++k)
            answers[k].skipped = true;
        return answers;
    }
    // The whole flight goes as one message of the simple protocol, its values
    // written in as quoted literals: the server reads a message whole before
    // it runs any of it. A flight cut anywhere on its way is then never half
    // run: before a transaction the server holds nothing while it waits for
    // the rest, and inside one it waits idle in the transaction, where its
    // limit for an idle transaction ends the session and its locks. (The
    // extended protocol's messages run one by one as they arrive, and a
    // statement run while its sync point was still on the way held its
    // locks with no limit running.) The server runs the statements in turn
    // and stops at the first that fails; outside a transaction block the
    // message is one implicit transaction.
    QByteArray message;
    for (size_t i = 0; i < flight.size(); ++i) {
        if (i > 0)
            message += "\n;\n"; // after a line comment too
        const QString refused = inlined(conn, flight[i], message);
        if (!refused.isEmpty()) {
            answers[i].error = QStringLiteral("A value could not be sent to the server: %1").arg(refused);
            answers[i].code = QStringLiteral("22021");
            for (size_t k = i + 1; k < flight.size(); ++k)
                answers[k].skipped = true;
            return answers;
        }
    }
    bool ranOut = false;
    if (PQsendQuery(conn, message.constData()) != 1) {
        answers[0].error = lostWords(conn);
    } else {
        // One answer for each statement the server ran, in order, up to the
        // first that failed; none for those after it. Each is waited for
        // only until the flight's deadline.
        const QDeadlineTimer deadline = waitMs > 0 ? QDeadlineTimer(waitMs) : QDeadlineTimer(QDeadlineTimer::Forever);
        size_t i = 0;
        for (;;) {
            ranOut = !awaitAnswer(conn, deadline) || ranOut;
            PGresult* r = PQgetResult(conn);
            if (!r)
                break;
            const ExecStatusType status = PQresultStatus(r);
            if (i < answers.size() && !answers[i].result)
                answers[i].result.reset(r);
            else
                PQclear(r);
            if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK)
                ++i;
        }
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
        if (ranOut && status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
            // What the cut link left is no answer of the server's.
            failed = true;
            a.unanswered = true;
            a.error = unansweredWords(waitMs);
            a.code.clear();
            continue;
        }
        // A COMMIT of a transaction that had failed is answered ROLLBACK:
        // nothing of it was kept.
        const bool rolledBack = status == PGRES_COMMAND_OK && commits(flight[i].text)
            && qstrcmp(PQcmdStatus(a.result.get()), "ROLLBACK") == 0;
        if ((status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK) && !rolledBack) {
            a.ok = true;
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
        a.error = message && *message ? QString::fromUtf8(message).trimmed() : lostWords(conn);
        const char* code = a.result ? PQresultErrorField(a.result.get(), PG_DIAG_SQLSTATE) : nullptr;
        a.code = code ? QString::fromLatin1(code) : QString();
    }
    return answers;
}

} // namespace connectiondetail
