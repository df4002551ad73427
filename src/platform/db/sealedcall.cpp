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

#include <libpq-fe.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

using namespace connectiondetail;

namespace {

enum : unsigned int {
    kBool = 16,
    kInt4 = 23,
    kText = 25,
};

// What the server's answer to a call is read into. The client library
// copies a function's answer into the caller's buffer taking the server's
// word for its length, unless it is told the answer is an integer: then it
// reads one of 2 or 4 bytes into an int and refuses any other length. So the
// functions called this way answer an integer (int4) and nothing else, and
// no length the server or anything between states decides how much the
// workstation writes.
struct CallAnswer {
    int value = 0;
    int length = -1;
};

// An answer the client library refused: it says so in a notice of its own
// (one without a SQLSTATE, which every notice of the server's carries) and
// then waits for bytes that make up the length it was told, which never come.
// The call's link is cut there and then, so that the wait ends at once.
struct Refusal {
    PGconn* conn = nullptr;
    PQnoticeReceiver previous = nullptr;
    bool refused = false;
};
thread_local Refusal* tCall = nullptr;

void onNotice(void*, const PGresult* notice)
{
    Refusal* call = tCall;
    if (!call)
        return;
    if (PQresultErrorField(notice, PG_DIAG_SQLSTATE) == nullptr) {
        call->refused = true;
        ::shutdown(PQsocket(call->conn), SHUT_RDWR);
        return;
    }
    if (call->previous)
        call->previous(nullptr, notice);
}

// A call's own notice receiver for its length: the connection's is put back
// after it (the client library's, which takes no argument).
class RefusalWatch {
public:
    explicit RefusalWatch(PGconn* conn)
    {
        m_call.conn = conn;
        m_call.previous = PQsetNoticeReceiver(conn, onNotice, nullptr);
        tCall = &m_call;
    }
    ~RefusalWatch()
    {
        tCall = nullptr;
        PQsetNoticeReceiver(m_call.conn, m_call.previous, nullptr);
    }
    RefusalWatch(const RefusalWatch&) = delete;
    RefusalWatch& operator=(const RefusalWatch&) = delete;
    bool refused() const { return m_call.refused; }

private:
    Refusal m_call;
};

// The call's own limit on its wait for the server, whatever the client
// library makes of what arrives: past it the call's link is cut, on a
// descriptor of its own, so that the library's wait ends at once. The
// server answers every call within the statement limit the session was
// told (its own timeout cancels one that runs longer); an answer that has
// not come a second after that is withheld, or the link is gone.
class CallDeadline {
public:
    CallDeadline(PGconn* conn, int ms) : m_socket(::dup(PQsocket(conn)))
    {
        m_thread = std::thread([this, ms] {
            std::unique_lock<std::mutex> lock(m_lock);
            if (!m_over.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_done; })) {
                m_expired = true;
                if (m_socket >= 0)
                    ::shutdown(m_socket, SHUT_RDWR);
            }
        });
    }
    ~CallDeadline() { end(); }
    CallDeadline(const CallDeadline&) = delete;
    CallDeadline& operator=(const CallDeadline&) = delete;
    // The call is over: whether its deadline had passed.
    bool end()
    {
        if (m_thread.joinable()) {
            {
                std::lock_guard<std::mutex> lock(m_lock);
                m_done = true;
            }
            m_over.notify_all();
            m_thread.join();
            if (m_socket >= 0)
                ::close(m_socket);
        }
        return m_expired;
    }

private:
    int m_socket;
    std::mutex m_lock;
    std::condition_variable m_over;
    bool m_done = false;
    bool m_expired = false;
    std::thread m_thread;
};

// The call's limit when the session was told none.
constexpr int kSealedCallLimitSeconds = 30;

// A secret's bytes, cleared where the compiler cannot leave them out.
void wipe(QByteArray& bytes)
{
    volatile char* p = bytes.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        p[i] = 0;
}

// An answer that is no integer of the function's: the call's link is cut,
// so that the server keeps nothing of what it did, and it is not asked
// again (it would send the secret once more to whatever answered so).
class AnswerRefused : public DbError {
public:
    using DbError::DbError;
};

// The arguments of a call in the binary forms the server reads a text and
// a boolean argument in: text in its bytes, a boolean in one byte. Their
// bytes are cleared when the call is over.
class ArgumentBytes {
public:
    explicit ArgumentBytes(const QVariantList& values) : m_args(size_t(values.size()))
    {
        m_bytes.reserve(size_t(values.size()));
        for (qsizetype i = 0; i < values.size(); ++i) {
            const QVariant& v = values.at(i);
            PQArgBlock& a = m_args[size_t(i)];
            a.isint = 0;
            if (v.isNull()) {
                a.len = -1;
                a.u.ptr = nullptr;
                continue;
            }
            m_bytes.push_back(v.typeId() == QMetaType::Bool ? QByteArray(1, v.toBool() ? 1 : 0) : serverText(v));
            a.len = int(m_bytes.back().size());
            a.u.ptr = reinterpret_cast<int*>(m_bytes.back().data());
        }
    }
    ~ArgumentBytes()
    {
        for (QByteArray& b : m_bytes)
            wipe(b);
    }
    ArgumentBytes(const ArgumentBytes&) = delete;
    ArgumentBytes& operator=(const ArgumentBytes&) = delete;
    const PQArgBlock* args() const { return m_args.data(); }
    int count() const { return int(m_args.size()); }

private:
    std::vector<QByteArray> m_bytes;
    std::vector<PQArgBlock> m_args;
};

AnswerRefused refusedAnswer(const QString& function)
{
    return AnswerRefused(QStringLiteral("The database server's answer to %1 was not a number this program expects, so nothing of it "
                                        "was kept. Please ask your IT department to check the connection to the server.")
                             .arg(function.section(QLatin1Char('('), 0, 0)));
}

} // namespace

int Connection::sealedScalar(const QString& function, const QVariantList& params, int highest)
{
    return runSealed(function, params, false, highest, {});
}

int Connection::sealedScalar(const QString& function, const QVariantList& params, int highest, const std::function<void(int)>& read)
{
    return runSealed(function, params, false, highest, read);
}

int Connection::sealedWrite(const QString& function, const QVariantList& params, int highest)
{
    return runSealed(function, params, true, highest, {});
}

int Connection::runSealed(const QString& function, const QVariantList& params, bool writes, int highest, const std::function<void(int)>& read)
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
        bool answered = false;
        if (own)
            begin();
        try {
            if (writes && !m_postChecked) {
                checkPost();
                m_postChecked = true;
            }
            const int answer = callSealed(function, values, writes, highest);
            answered = true;
            if (read)
                read(answer);
            if (!own)
                return answer;
            committing = true;
            CommitTrans();
            // A read whose commit's answer was lost goes through again on a
            // new connection (below); a write's was resolved, and so was
            // the commit of a call whose setting was read.
            if (writes || read || m_connects == connects)
                return answer;
        } catch (const AnswerRefused&) {
            // Its link is cut: the server ends the transaction the call went
            // in, the one of a procedure too, which its owner then ends.
            if (!own)
                m_lost = true;
            else if (m_depth > 0)
                RollbackAfterFailure();
            throw;
        } catch (const DbError&) {
            const bool lost = m_connects != connects || !isOpen() || connectionLost(*this);
            if (own && m_depth > 0)
                RollbackAfterFailure();
            // A write whose commit never left: the server ends its
            // transaction. One whose commit's answer was lost was resolved.
            if (writes && lost && !committing)
                throw DbError(lostTransactionSentence());
            // What the call left in the session was read, or was being
            // read: asked again, it would leave it a second time.
            if (!own || writes || attempt > 0 || !lost || (read && answered) || lastWaitRanOut(*this))
                throw;
        }
        // A read whose connection was lost before its answer, or its
        // commit's, is asked once more on a new connection: what it wrote
        // (a trace, a session) the server did not keep, or keeps twice.
        if (attempt > 0)
            throw DbError(QStringLiteral("The connection to the database was lost, and it cannot be known whether this was "
                                         "done. Please check before doing it again."));
        if (!reconnect(*this))
            throw cannotReconnect(*this);
    }
}

namespace {

// The look-up of which function a signature means on this server: its
// number, its answer's type, whether it answers a set, its arguments' types.
ServerStatement lookUpStatement(const QString& function)
{
    return ServerStatement(QByteArrayLiteral("select p.oid, p.prorettype, p.proretset, array_to_string(p.proargtypes::oid[], ',') "
                                             "from pg_catalog.pg_proc p where p.oid = pg_catalog.to_regprocedure(?)"),
                           QVariantList{function});
}

// The function's number, once its answer and its arguments' types are
// found to be what the call reads and sends.
unsigned int lookedUp(const QString& function, const PGresult* r, const QVariantList& values)
{
    if (PQntuples(r) == 0)
        throw DbError(QStringLiteral("The database server has no function %1: the database is older than this program. "
                                     "Please ask your IT department to run quillmere-dbsetup.")
                          .arg(function));
    // The values go in the binary forms of text and of a boolean, and the
    // answer is read as an integer: a function that takes or answers
    // anything else is not called at all.
    if (QByteArray(PQgetvalue(r, 0, 1)).toUInt() != kInt4 || PQgetvalue(r, 0, 2)[0] == 't')
        throw DbError(QStringLiteral("The server function %1 answers a value this program does not read. "
                                     "Please ask your IT department to run quillmere-dbsetup.")
                          .arg(function));
    const QList<QByteArray> types = QByteArray(PQgetvalue(r, 0, 3)).split(',');
    bool fit = types.size() == qMax<qsizetype>(1, values.size()) && (!values.isEmpty() || types.constFirst().isEmpty());
    for (qsizetype i = 0; fit && i < values.size(); ++i)
        fit = types.at(i).toUInt() == (values.at(i).typeId() == QMetaType::Bool ? kBool : kText);
    if (!fit)
        throw DbError(QStringLiteral("The server function %1 takes values this program does not send. "
                                     "Please ask your IT department to run quillmere-dbsetup.")
                          .arg(function));
    return QByteArray(PQgetvalue(r, 0, 0)).toUInt();
}

} // namespace

int Connection::callSealed(const QString& function, const QVariantList& values, bool writes, int highest)
{
    // A session the server ended while no transaction was on it is reopened
    // without a word to the user.
    if (serverEndedSession(serverConnection(*this)) && !reconnectBeforeBegin())
        throw cannotReconnect(*this);
    // The transaction opens in a flight of its own, with what the session
    // must be told, a write's number (for asking about it should its
    // commit's answer be lost) and, the first time, which function the name
    // means on this server.
    // A procedure's levels opened before the call wait in the opening.
    Opening opening = openingFlight(true, true, writes);
    std::vector<ServerStatement>& flight = opening.flight;
    if (writes)
        flight.push_back(ServerStatement::command("select txid_current()"));
    const bool lookUp = !m_functions.contains(function);
    if (lookUp)
        flight.push_back(lookUpStatement(function));
    PGconn* conn = serverConnection(*this);
    ++m_roundTrips;
    const std::vector<ServerAnswer> answers = connectiondetail::exchange(*this, flight);
    const size_t own = openingDone(opening, answers);
    for (size_t k = own; k < answers.size(); ++k)
        if (!answers[k].ok)
            throwServerFailure(answers[k]);
    if (writes)
        m_xid = QVariant(QByteArray(PQgetvalue(answers[own].result.get(), 0, 0)).toLongLong());
    if (lookUp)
        m_functions.insert(function, {lookedUp(function, answers.back().result.get(), values), kInt4});
    const SealedFunction f = m_functions.value(function);

    CallAnswer answer;
    bool refused = false;
    ++m_roundTrips;
    std::unique_ptr<PGresult, void (*)(PGresult*)> r(nullptr, PQclear);
    {
        const ArgumentBytes args(values);
        const RefusalWatch watch(conn);
        const int limit = statementLimitSeconds(*this) > 0 ? statementLimitSeconds(*this) : kSealedCallLimitSeconds;
        CallDeadline deadline(conn, withinDeadline(*this, limit * 1000 + kAnswerMarginMs));
        r.reset(PQfn(conn, Oid(f.oid), &answer.value, &answer.length, 1, args.args(), args.count()));
        refused = deadline.end() || watch.refused();
    }
    if (refused)
        throw refusedAnswer(function);
    if (!r || PQresultStatus(r.get()) != PGRES_COMMAND_OK) {
        ServerAnswer failed;
        const char* message = r ? PQresultErrorMessage(r.get()) : nullptr;
        failed.error = message && *message ? QString::fromUtf8(message).trimmed() : lostWords(conn);
        const char* code = r ? PQresultErrorField(r.get(), PG_DIAG_SQLSTATE) : nullptr;
        failed.code = code ? QString::fromLatin1(code) : QString();
        throwServerFailure(failed);
    }
    // A NULL, an integer of 2 bytes or a number the function never answers
    // is no answer of it. The link is cut all the same, before the
    // transaction ends, so that the server keeps nothing of what the call
    // did, whoever ends its transaction.
    if (answer.length != 4 || answer.value < 0 || answer.value > highest) {
        ::shutdown(PQsocket(conn), SHUT_RDWR);
        throw refusedAnswer(function);
    }
    return answer.value;
}
