// A call of a server function whose values are a password, an access code
// or a session's token. A statement's text stands in pg_stat_activity for
// every session of the same role and, when it fails, in the server's log;
// and a value sent apart from its text in the extended protocol waits on the
// server between its messages with no limit running, so a cut between them
// left a session holding its snapshot and the value. A function call is one
// message of the protocol of its own: the server reads it whole before it
// runs any of it, shows no text for it and logs none of its values. It goes
// inside a transaction opened by the flight before it, so that while the
// call is on its way the server waits idle in that transaction, where its
// limit for an idle transaction ends the session should the rest never come.
#include "platform/db/connection.h"
#include "platform/db/connection_p.h"
#include "platform/db/session.h"

#include <QtEndian>

#include <libpq-fe.h>

#include <memory>
#include <vector>

using namespace connectiondetail;

namespace {

// The types of the server's that the functions called this way answer:
// a yes or no, a number, a word or a session's token, or nothing.
enum : unsigned int {
    kBool = 16,
    kInt8 = 20,
    kInt4 = 23,
    kText = 25,
    kVarchar = 1043,
    kVoid = 2278,
};

bool answerable(unsigned int type)
{
    return type == kBool || type == kInt8 || type == kInt4 || type == kText || type == kVarchar || type == kVoid;
}

// The client library copies the answer into the buffer it is given, taking
// the server's word for its length; the functions called this way are the
// program's own, which answer a few bytes.
constexpr int kAnswerBytes = 64 * 1024;

QVariant answerOf(const char* bytes, int length, unsigned int type)
{
    if (length < 0 || type == kVoid)
        return QVariant();
    switch (type) {
    case kBool:
        return QVariant(length > 0 && bytes[0] != 0);
    case kInt4:
        return length == 4 ? QVariant(qFromBigEndian<qint32>(bytes)) : QVariant();
    case kInt8:
        return length == 8 ? QVariant(qlonglong(qFromBigEndian<qint64>(bytes))) : QVariant();
    default:
        return QVariant(QString::fromUtf8(bytes, length));
    }
}

} // namespace

QVariant Connection::sealedScalar(const QString& function, const QVariantList& params)
{
    return runSealed(function, params, false);
}

QVariant Connection::sealedWrite(const QString& function, const QVariantList& params)
{
    return runSealed(function, params, true);
}

QVariant Connection::runSealed(const QString& function, const QVariantList& params, bool writes)
{
    const UserWait wait(this);
    checkNotStopped(*this);
    if (m_engine != Engine::PostgreSQL)
        throw DbError(QStringLiteral("A password or a log-in is checked this way only by a database server."));
    if (m_lost)
        throw DbError(lostTransactionSentence());
    // A transaction under way on the server would keep its locks for as
    // long as the call takes to arrive. One that has sent nothing yet (a
    // procedure's) is opened by the call, and its owner ends it.
    if (m_depth > 0 && (m_begun || postPending()))
        throw DbError(QStringLiteral("A password or a log-in is never sent inside a transaction under way, so this was not done."));
    QVariantList values;
    values.reserve(params.size());
    for (const QVariant& v : params)
        values << (v.typeId() == QMetaType::Bool ? v : bindable(v, m_engine));
    if (writes)
        m_held.clear();
    const bool own = m_depth == 0;
    for (int attempt = 0;; ++attempt) {
        const qint64 connects = m_connects;
        bool committing = false;
        if (own)
            begin();
        try {
            if (writes && !m_postChecked) {
                checkPost();
                m_postChecked = true;
            }
            const QVariant answer = callSealed(function, values, writes);
            if (!own)
                return answer;
            committing = true;
            CommitTrans();
            // A read whose commit's answer was lost goes through again on a
            // new connection (below); a write's was resolved.
            if (writes || m_connects == connects)
                return answer;
        } catch (const DbError&) {
            const bool lost = m_connects != connects || !isOpen() || connectionLost(*this);
            if (own && m_depth > 0)
                RollbackAfterFailure();
            // A write whose commit never left: the server ends its
            // transaction. One whose commit's answer was lost was resolved.
            if (writes && lost && !committing)
                throw DbError(lostTransactionSentence());
            if (!own || writes || attempt > 0 || !lost)
                throw;
        }
        // A read whose connection was lost before its answer, or its
        // commit's, is asked once more on a new connection: what it wrote
        // (a trace, a session) the server did not keep, or keeps twice.
        if (attempt > 0)
            throw DbError(QStringLiteral("The connection to the database was lost, and it cannot be known whether this was "
                                         "done. Please check before doing it again."));
        if (!reconnect(*this))
            throw cannotReconnect();
    }
}

QVariant Connection::callSealed(const QString& function, const QVariantList& values, bool writes)
{
    // A session the server ended while no transaction was on it is reopened
    // without a word to the user.
    if (serverEndedSession(serverConnection(*this)) && !reconnectBeforeBegin())
        throw cannotReconnect();
    // The transaction opens in a flight of its own, with what the session
    // must be told, a write's number (for asking about it should its
    // commit's answer be lost) and, the first time, which function the name
    // means on this server.
    std::function<void()> told;
    std::vector<ServerStatement> flight = sessionStatements(*this, m_commandTimeout, told);
    const size_t opening = flight.size();
    flight.push_back(ServerStatement::command("BEGIN"));
    // A procedure's levels opened before the call.
    const qsizetype levels = m_pending.size();
    for (const Pending& p : std::as_const(m_pending))
        flight.emplace_back(p.sql.toUtf8(), p.values);
    if (writes)
        flight.push_back(ServerStatement::command("select txid_current()"));
    const bool lookUp = !m_functions.contains(function);
    if (lookUp)
        flight.emplace_back(QByteArrayLiteral("select p.oid, p.prorettype from pg_catalog.pg_proc p where p.oid = pg_catalog.to_regprocedure(?)"),
                            QVariantList{function});
    PGconn* conn = serverConnection(*this);
    ++m_roundTrips;
    const std::vector<ServerAnswer> answers = connectiondetail::exchange(conn, flight);
    for (const ServerAnswer& a : answers)
        if (!a.ok)
            throw serverFailure(a);
    if (told)
        told();
    m_begun = true;
    m_pending.clear();
    if (writes)
        m_xid = QVariant(QByteArray(PQgetvalue(answers[opening + 1 + size_t(levels)].result.get(), 0, 0)).toLongLong());
    if (lookUp) {
        const PGresult* r = answers.back().result.get();
        if (PQntuples(r) == 0)
            throw DbError(QStringLiteral("The database server has no function %1: the database is older than this program. "
                                         "Please ask your IT department to run quillmere-dbsetup.")
                              .arg(function));
        m_functions.insert(function, {QByteArray(PQgetvalue(r, 0, 0)).toUInt(), QByteArray(PQgetvalue(r, 0, 1)).toUInt()});
    }
    const SealedFunction f = m_functions.value(function);
    if (!answerable(f.returns))
        throw DbError(QStringLiteral("The server function %1 answers a value this program does not read.").arg(function));

    // Text in its bytes, a boolean in one byte: the binary forms the
    // server reads a text and a boolean argument in.
    std::vector<QByteArray> bytes;
    bytes.reserve(size_t(values.size()));
    std::vector<PQArgBlock> args(size_t(values.size()));
    for (qsizetype i = 0; i < values.size(); ++i) {
        const QVariant& v = values.at(i);
        PQArgBlock& a = args[size_t(i)];
        a.isint = 0;
        if (v.isNull()) {
            a.len = -1;
            a.u.ptr = nullptr;
            continue;
        }
        bytes.push_back(v.typeId() == QMetaType::Bool ? QByteArray(1, v.toBool() ? 1 : 0) : serverText(v));
        a.len = int(bytes.back().size());
        a.u.ptr = reinterpret_cast<int*>(bytes.back().data());
    }
    std::vector<char> answer(kAnswerBytes);
    int length = -1;
    ++m_roundTrips;
    const std::unique_ptr<PGresult, void (*)(PGresult*)> r(
        PQfn(conn, Oid(f.oid), reinterpret_cast<int*>(answer.data()), &length, 0, args.data(), int(args.size())), PQclear);
    if (!r || PQresultStatus(r.get()) != PGRES_COMMAND_OK) {
        ServerAnswer failed;
        const char* message = r ? PQresultErrorMessage(r.get()) : nullptr;
        failed.error = message && *message ? QString::fromUtf8(message).trimmed() : QString::fromUtf8(PQerrorMessage(conn)).trimmed();
        if (failed.error.isEmpty())
            failed.error = QStringLiteral("The connection to the server was lost.");
        const char* code = r ? PQresultErrorField(r.get(), PG_DIAG_SQLSTATE) : nullptr;
        failed.code = code ? QString::fromLatin1(code) : QString();
        throw serverFailure(failed);
    }
    return answerOf(answer.data(), length, f.returns);
}
