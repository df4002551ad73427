#include "support/cutproxy.h"
#include "support/loopback.h"
#include "support/testdb.h"
#include "support/testowner.h"

#include "hospitaldb/approle.h"

#include "platform/db/connection.h"
#include "platform/db/sqltext.h"

#include <QDeadlineTimer>
#include <QList>
#include <QThread>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr quint32 kSslRequest = 80877103;
constexpr quint32 kGssRequest = 80877104;

quint32 bigEndian32(const char* p)
{
    return (quint32(quint8(p[0])) << 24) | (quint32(quint8(p[1])) << 16) | (quint32(quint8(p[2])) << 8) | quint32(quint8(p[3]));
}

QByteArray bigEndian(qint32 v)
{
    QByteArray out(4, '\0');
    qToBigEndian(v, out.data());
    return out;
}

qint64 nowMs()
{
    return QDeadlineTimer::current().deadline();
}

// The program has sent nothing more of a flight in the extended protocol
// for this long: it has sent the whole of it and waits for the answers.
constexpr qint64 kFlightWholeMs = 200;

// The message at the start of buf (whole), or 0 while it is not complete.
qsizetype messageLength(const QByteArray& buf, bool started)
{
    const int head = started ? 5 : 4;
    if (buf.size() < head)
        return 0;
    const qsizetype length = bigEndian32(buf.constData() + head - 4) + (started ? 1 : 0);
    return buf.size() >= length ? length : 0;
}

// A message of the program's that the server answers, once it has run it,
// with a ReadyForQuery: a simple query, a sync point, a function call.
bool asksReady(char type)
{
    return type == 'Q' || type == 'S' || type == 'F';
}

bool blank(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\v';
}

// One statement of a query's text: where its text starts and ends (the
// blanks around it left out).
struct Span {
    qsizetype begin = 0;
    qsizetype end = 0;
};

// The statements of a simple-protocol query's text, split at the semicolons
// the server reads as their ends (none inside quotes, quoted names, dollar
// quotes or comments).
QList<Span> statementsOf(const QByteArray& sql)
{
    QList<Span> out;
    qsizetype start = 0;
    auto close = [&](qsizetype stop) {
        qsizetype b = start;
        qsizetype e = stop;
        while (b < e && blank(sql.at(b)))
            ++b;
        while (e > b && blank(sql.at(e - 1)))
            --e;
        if (e > b)
            out.append({b, e});
    };
    sqltext::Reader r = sqltext::reader(sql, Engine::PostgreSQL);
    for (sqltext::Token t; r.next(t);) {
        if (t.kind == sqltext::Kind::End) {
            close(t.begin);
            start = t.end;
        }
    }
    close(sql.size());
    return out;
}

// A statement's text as the proxy compares it: lower case, trimmed, without
// a closing semicolon.
QByteArray normal(const QByteArray& text)
{
    QByteArray t = text.trimmed().toLower();
    if (t.endsWith(';'))
        t.chop(1);
    return t.trimmed();
}

bool isCommit(const QByteArray& text)
{
    return text == "commit" || text == "end" || text == "commit transaction" || text == "commit work";
}

// A rollback of the whole transaction (not to a savepoint).
bool isRollback(const QByteArray& text)
{
    return (text.startsWith("rollback") || text.startsWith("abort")) && !text.contains(" to ");
}

// Whether a statement's text writes into the table, or calls the server
// function of that name.
bool writesInto(const QByteArray& text, const QByteArray& table)
{
    if (table.isEmpty())
        return false;
    // In the statement's code: not in quoted text (a function's name the
    // program looks up) or a comment.
    const QByteArray code = sqltext::codeOnly(text, Engine::PostgreSQL);
    return code.contains("insert into " + table) || code.contains("update " + table) || code.contains("delete from " + table)
        || code.contains(table + '(');
}

bool onlyReads(const QByteArray& text)
{
    return (text.startsWith("select") || text.startsWith("with")) && !text.contains(" for update") && !text.contains(" for share")
        && !text.contains(" for no key update") && !text.contains(" for key share");
}

// A prepared statement's text (a Parse message's).
QByteArray parseText(const QByteArray& message)
{
    const QByteArray body = message.mid(5);
    const qsizetype nameEnd = body.indexOf('\0');
    const qsizetype textEnd = body.indexOf('\0', nameEnd + 1);
    return body.mid(nameEnd + 1, textEnd < 0 ? -1 : textEnd - nameEnd - 1);
}

// A simple-protocol query's text and its statements, with their places
// counted from the start of the message.
struct Query {
    QByteArray text;
    QList<Span> statements; // in the message
    QList<QByteArray> normals;
};

Query queryOf(const QByteArray& message)
{
    Query q;
    q.text = message.mid(5);
    const qsizetype nul = q.text.indexOf('\0');
    if (nul >= 0)
        q.text.truncate(nul);
    for (const Span& s : statementsOf(q.text)) {
        q.statements.append({s.begin + 5, s.end + 5});
        q.normals.append(normal(q.text.mid(s.begin, s.end - s.begin)));
    }
    return q;
}

// One connection of the program, and the proxy's to the server for it.
struct Pair {
    int client = -1;
    int server = -1;
    bool closed = false;
    QByteArray pending; // what the client sent that is not yet a whole message
    bool started = false; // past the start-up packet: messages carry a type byte
    int singleBytes = 0; // answers of one byte the server owes (to an SSL or GSS request)
    bool opaque = false; // encrypted: forwarded as it comes, unread
    QByteArray answer; // what the server sent that is not yet a whole message
    char status = 'I'; // the transaction status of the server's last ReadyForQuery
    // When the proxy began passing on the last whole message of the
    // program's that the server answers with a ReadyForQuery.
    qint64 askedMs = 0;
    // Statements sent to the server, answers it sent (a completion, an
    // empty query's or an error), and the statements sent by each sync
    // point still unanswered (a simple query is its own).
    int sent = 0;
    int answered = 0;
    std::deque<int> syncs;
    // A cut on an answer: the one to the statement sent as the `awaited`-th
    // (0: none); in the extended protocol the next Execute fixes it.
    int awaited = 0;
    bool awaitNextExecute = false;
    int answersForwarded = 0; // of the flight holding the awaited statement
    bool wrote = false; // the transaction under way wrote into the table a COMMIT cut waits for
    // A flight in the extended protocol held back while a cut inside a
    // flight is asked for: its messages, the ends of its Parse messages
    // and their texts.
    QList<QByteArray> held;
    qsizetype heldBytes = 0;
    QList<qsizetype> parseEnds;
    QList<QByteArray> heldTexts;
    qint64 heardAtMs = 0; // when the program last sent something
    // Nothing more of the server's reaches the program from this moment
    // on (0: everything passes); the pair is closed 20 seconds after it.
    qint64 silentSinceMs = 0;
};

} // namespace

CutProxy::CutProxy()
{
    m_targetPort = loopback::testServerPort();
    m_listener = loopback::listen(&m_port);
    if (::pipe(m_wake) != 0)
        m_wake[0] = m_wake[1] = -1;
    m_thread = std::thread([this] { run(); });
}

CutProxy::~CutProxy()
{
    m_stop.store(true);
    if (m_wake[1] >= 0)
        (void)!::write(m_wake[1], "x", 1);
    m_thread.join();
    ::close(m_listener);
    ::close(m_wake[0]);
    ::close(m_wake[1]);
}

QString CutProxy::spec() const { return loopback::testSpecAt(m_port); }

void CutProxy::cutAtNextCommit(Cut how, bool serverGone, const QByteArray& writing)
{
    // A function the program calls with a password or a token goes by its
    // number, not by a statement's text.
    const QVariant call = writing.contains('.') && !writing.contains(' ')
        ? testdb::owner().scalar(QStringLiteral("SELECT pg_catalog.to_regproc(?)::oid"), {QString::fromLatin1(writing)})
        : QVariant();
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_writing = writing.toLower();
        m_writingCall = call.isNull() ? 0 : call.toUInt();
        m_report = Report();
    }
    m_done.store(false);
    m_goneAfterCut.store(serverGone);
    m_cut.store(int(how));
}

void CutProxy::cutInFlight(At at, const QByteArray& table, Flight which)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_writing = table.toLower();
        m_at = at;
        m_flight = which;
        m_report = Report();
    }
    m_done.store(false);
    m_goneAfterCut.store(false);
    m_flightCut.store(true);
}

void CutProxy::cutInFunctionCall(At at)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_at = at;
        m_report = Report();
    }
    m_done.store(false);
    m_goneAfterCut.store(false);
    m_callCut.store(true);
}

void CutProxy::withholdNextCallAnswer(qint64 bytes)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_report = Report();
    }
    m_done.store(false);
    m_withhold.store(qMax<qint64>(0, bytes));
}

void CutProxy::withholdAnswerTo(const QByteArray& text)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_withheldText = text;
        m_report = Report();
    }
    m_done.store(false);
    m_withholdStatement.store(true);
}

void CutProxy::rewriteNextCallAnswer(const QByteArray& value, bool null)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_rewriteValue = value;
        m_rewriteNull = null;
        m_report = Report();
    }
    m_done.store(false);
    m_rewrite.store(true);
}

CutProxy::Report CutProxy::report() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_report;
}

void CutProxy::dropHeldServerSides()
{
    m_dropHeld.store(true);
    if (m_wake[1] >= 0)
        (void)!::write(m_wake[1], "d", 1);
}

void CutProxy::run()
{
    std::vector<Pair> pairs;
    std::vector<int> held; // server sides kept open after a cut
    auto target = [this] {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_writing;
    };
    auto targetCall = [this] {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_writingCall;
    };
    auto closePair = [](Pair& p) {
        loopback::cut(p.client);
        loopback::cut(p.server);
        p.client = p.server = -1;
        p.closed = true;
    };
    // The cut the test asked for, told in the report: the program's side is
    // closed, the server's too unless held.
    auto cutAsAsked = [this, &closePair, &held](Pair& p, Report r) {
        r.done = true;
        r.cutAtMs = nowMs();
        r.serverHeld = m_hold.load() && p.server >= 0;
        r.inTransaction = r.inTransaction || p.status != 'I';
        r.lastAskedMs = p.askedMs;
        // Told before the cut: the program goes on the moment it sees the
        // connection gone.
        m_refuse.store(m_refuse.load() || m_goneAfterCut.load());
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_report = r;
        }
        m_done.store(true);
        if (r.serverHeld) {
            held.push_back(p.server);
            p.server = -1;
        }
        closePair(p);
    };
    // The first `bytes` of a flight reach the server, then it is cut.
    auto cutFlightAt = [&cutAsAsked, &closePair](Pair& p, const QByteArray& flight, qint64 bytes, const QList<qsizetype>& ends, bool extended) {
        Report r;
        r.flightBytes = flight.size();
        r.bytesPassed = qBound<qint64>(0, bytes, flight.size());
        r.statements = int(ends.size());
        r.statementsPassed = int(std::count_if(ends.cbegin(), ends.cend(), [&r](qsizetype end) { return end <= r.bytesPassed; }));
        r.extended = extended;
        r.inTransaction = p.status != 'I';
        const QByteArray passed = flight.left(r.bytesPassed);
        for (qsizetype at = 0, length = 0; at < passed.size() && (length = messageLength(passed.mid(at), true)) > 0; at += length)
            if (asksReady(passed.at(at)))
                p.askedMs = nowMs();
        if (r.bytesPassed > 0 && !loopback::sendAll(p.server, flight.constData(), r.bytesPassed)) {
            closePair(p);
            return;
        }
        cutAsAsked(p, r);
    };
    // Where the cut inside a flight falls: its bytes that pass.
    auto passing = [this](qsizetype size, const QList<qsizetype>& ends) -> qint64 {
        At at;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            at = m_at;
        }
        if (at.all)
            return size;
        if (!at.statement)
            return at.n >= 0 ? qMin<qint64>(at.n, size - 1) : qMax<qint64>(0, size + at.n);
        if (ends.isEmpty())
            return 0;
        const qint64 k = at.n > 0 ? at.n - 1 : ends.size() + at.n;
        return ends.at(qBound<qsizetype>(0, k, ends.size() - 1));
    };
    // Whether the flight whose statements are `texts` is the one a cut
    // inside a flight waits for.
    auto isTarget = [this](const QList<QByteArray>& texts) {
        QByteArray table;
        Flight which;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            table = m_writing;
            which = m_flight;
        }
        if (which == Flight::Writing)
            return std::any_of(texts.cbegin(), texts.cend(), [&table](const QByteArray& t) { return writesInto(t, table); });
        // The savepoint around a statement of a transaction reads nothing
        // and writes nothing.
        QList<QByteArray> statements;
        for (const QByteArray& t : texts)
            if (!t.startsWith("savepoint ") && !t.startsWith("release "))
                statements << t;
        return !statements.isEmpty() && std::all_of(statements.cbegin(), statements.cend(), onlyReads)
            && std::any_of(statements.cbegin(), statements.cend(), [&table](const QByteArray& t) { return t.contains(table); });
    };
    // A statement on its way: what the transaction wrote, and whether it is
    // the COMMIT (or the write) a cut waits for.
    auto isCutFor = [this, &target](Pair& p, const QByteArray& text, bool last) {
        const int how = m_cut.load();
        const QByteArray writing = target();
        if (how == int(Cut::AfterStatementReached))
            return writesInto(text, writing);
        if (isCommit(text)) {
            const bool wanted = how >= 0 && last && (writing.isEmpty() || p.wrote);
            p.wrote = false;
            return wanted;
        }
        if (isRollback(text))
            p.wrote = false;
        else if (writesInto(text, writing))
            p.wrote = true;
        return false;
    };
    auto send = [&closePair](Pair& p, const QByteArray& message) {
        if (asksReady(message.at(0)))
            p.askedMs = nowMs();
        if (!p.closed && !loopback::sendAll(p.server, message.constData(), message.size()))
            closePair(p);
    };
    // A whole message of the program's, forwarded unless a cut is made on it.
    auto forward = [this, &send, &isCutFor, &cutFlightAt, &targetCall](Pair& p, const QByteArray& message) {
        const char type = message.at(0);
        if (type == 'Q' && m_withholdStatement.load()) {
            QByteArray text;
            {
                std::lock_guard<std::mutex> lock(m_lock);
                text = m_withheldText;
            }
            if (message.contains(text)) {
                m_withholdStatement.store(false);
                send(p, message);
                p.silentSinceMs = nowMs();
                Report r;
                r.done = true;
                r.cutAtMs = p.silentSinceMs;
                r.inTransaction = p.status != 'I';
                {
                    std::lock_guard<std::mutex> lock(m_lock);
                    m_report = r;
                }
                m_done.store(true);
                return;
            }
        }
        if (type == 'Q') {
            const Query q = queryOf(message);
            int cutAt = -1; // the statement a COMMIT or write cut waits for
            for (qsizetype i = 0; i < q.normals.size(); ++i)
                if (isCutFor(p, q.normals.at(i), i + 1 == q.normals.size()) && cutAt < 0)
                    cutAt = int(i);
            if (cutAt >= 0 && m_cut.load() == int(Cut::BeforeCommitReached)) {
                m_cut.store(-1);
                QList<qsizetype> ends;
                for (const Span& s : q.statements)
                    ends << s.end;
                cutFlightAt(p, message, q.statements.at(cutAt).end, ends, false);
                return;
            }
            if (cutAt >= 0) {
                m_cut.store(-1);
                p.awaited = p.sent + cutAt + 1;
                p.answersForwarded = 0;
            }
            p.sent += int(q.statements.size());
            p.syncs.push_back(p.sent);
        } else if (type == 'P') {
            if (isCutFor(p, normal(parseText(message)), true)) {
                if (m_cut.exchange(-1) == int(Cut::BeforeCommitReached)) {
                    // The rest of the flight as far as it has come.
                    cutFlightAt(p, message + p.pending, message.size(), {message.size()}, true);
                    return;
                }
                p.awaitNextExecute = true;
                p.answersForwarded = 0;
            }
        } else if (type == 'E') {
            ++p.sent;
            if (p.awaitNextExecute) {
                p.awaited = p.sent;
                p.awaitNextExecute = false;
            }
        } else if (type == 'S') {
            p.syncs.push_back(p.sent);
        } else if (type == 'F') {
            // A function call is answered, then ready for the next, as a
            // simple query of one statement is.
            ++p.sent;
            p.syncs.push_back(p.sent);
            const quint32 call = targetCall();
            if (call != 0 && message.size() >= 9 && bigEndian32(message.constData() + 5) == call) {
                if (m_cut.load() == int(Cut::AfterStatementReached)) {
                    m_cut.store(-1);
                    p.awaited = p.sent;
                    p.answersForwarded = 0;
                } else {
                    p.wrote = true;
                }
            }
        }
        send(p, message);
    };
    // A flight in the extended protocol held back is whole: cut, or passed on.
    auto releaseHeld = [this, &forward, &isTarget, &passing, &cutFlightAt](Pair& p) {
        if (p.held.isEmpty())
            return;
        if (m_flightCut.load() && isTarget(p.heldTexts)) {
            m_flightCut.store(false);
            QByteArray flight;
            for (const QByteArray& m : std::as_const(p.held))
                flight += m;
            cutFlightAt(p, flight, passing(flight.size(), p.parseEnds), p.parseEnds, true);
        } else {
            for (const QByteArray& m : std::as_const(p.held))
                if (!p.closed)
                    forward(p, m);
        }
        p.held.clear();
        p.heldBytes = 0;
        p.parseEnds.clear();
        p.heldTexts.clear();
    };
    // What the client sent, message by message.
    auto fromClient = [this, &send, &forward, &releaseHeld, &isTarget, &passing, &cutFlightAt, &closePair](Pair& p, const char* data, qsizetype size) {
        p.pending.append(data, size);
        for (;;) {
            const qsizetype length = messageLength(p.pending, p.started);
            if (length == 0 || p.closed)
                return;
            const QByteArray message = p.pending.left(length);
            p.pending.remove(0, length);
            p.heardAtMs = nowMs();
            if (!p.started) {
                const quint32 code = message.size() >= 8 ? bigEndian32(message.constData() + 4) : 0;
                p.started = code != kSslRequest && code != kGssRequest;
                if (!p.started)
                    ++p.singleBytes;
                send(p, message);
                continue;
            }
            const char type = message.at(0);
            if (type == 'Q' || type == 'X') {
                releaseHeld(p);
                if (p.closed)
                    return;
                if (type == 'Q' && m_flightCut.load()) {
                    const Query q = queryOf(message);
                    if (isTarget(q.normals)) {
                        m_flightCut.store(false);
                        QList<qsizetype> ends;
                        for (const Span& s : q.statements)
                            ends << s.end;
                        cutFlightAt(p, message, passing(message.size(), ends), ends, false);
                        return;
                    }
                }
                forward(p, message);
                continue;
            }
            if (type == 'F' && m_callCut.exchange(false)) {
                releaseHeld(p);
                if (!p.closed)
                    cutFlightAt(p, message, passing(message.size(), {}), {}, false);
                return;
            }
            if (type == 'F' && m_callsToCut.load() > 0) {
                --m_callsToCut;
                releaseHeld(p);
                if (!p.closed) {
                    ++m_callsCut;
                    (void)loopback::sendAll(p.server, message.constData(), 5);
                    closePair(p);
                }
                return;
            }
            if (m_flightCut.load()) {
                p.held.append(message);
                p.heldBytes += message.size();
                if (type == 'P') {
                    p.parseEnds.append(p.heldBytes);
                    p.heldTexts.append(normal(parseText(message)));
                }
                continue;
            }
            forward(p, message);
        }
    };
    // What the server sent, message by message: counted, and forwarded
    // unless it is the answer a cut waits for.
    // The function's value in a call's answer, rewritten as asked.
    // The report of a call's answer changed on its way: the length of the
    // function's value the server sent, and what the program was sent.
    auto changedAnswer = [this](const QByteArray& message, qint64 sent) {
        Report r;
        r.done = true;
        r.cutAtMs = nowMs();
        r.answerTag = "V";
        r.serverValueLength = message.size() >= 9 ? qint32(bigEndian32(message.constData() + 5)) : 0;
        r.sentValueLength = sent;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_report = r;
        }
        m_done.store(true);
    };
    auto rewritten = [this, &changedAnswer](const QByteArray& message) {
        QByteArray value;
        bool null = false;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            value = m_rewriteValue;
            null = m_rewriteNull;
        }
        const qint32 length = null ? -1 : qint32(value.size());
        QByteArray out(1, 'V');
        out += bigEndian(4 + 4 + (null ? 0 : length));
        out += bigEndian(length);
        if (!null)
            out += value;
        changedAnswer(message, length);
        return out;
    };
    auto fromServer = [&cutAsAsked, &closePair, &rewritten, &changedAnswer, this](Pair& p, const char* data, qsizetype size) {
        if (p.silentSinceMs > 0)
            return;
        if (p.opaque) {
            if (!loopback::sendAll(p.client, data, size))
                closePair(p);
            return;
        }
        p.answer.append(data, size);
        while (!p.closed && !p.answer.isEmpty()) {
            if (p.singleBytes > 0) {
                --p.singleBytes;
                const char reply = p.answer.at(0);
                p.opaque = reply == 'S' || reply == 'G';
                if (!loopback::sendAll(p.client, p.answer.constData(), 1)) {
                    closePair(p);
                    return;
                }
                p.answer.remove(0, 1);
                if (p.opaque) {
                    if (!p.answer.isEmpty() && !loopback::sendAll(p.client, p.answer.constData(), p.answer.size()))
                        closePair(p);
                    p.answer.clear();
                    return;
                }
                continue;
            }
            const qsizetype length = messageLength(p.answer, true);
            if (length == 0)
                return;
            QByteArray message = p.answer.left(length);
            p.answer.remove(0, length);
            const char type = message.at(0);
            if (type == 'V' && m_rewrite.exchange(false))
                message = rewritten(message);
            if (type == 'V' && m_withhold.load() >= 0) {
                const qint64 bytes = qMin<qint64>(m_withhold.exchange(-1), message.size());
                changedAnswer(message, bytes);
                if (bytes > 0 && !loopback::sendAll(p.client, message.constData(), bytes))
                    closePair(p);
                p.silentSinceMs = nowMs();
                p.answer.clear();
                return;
            }
            bool answers = false;
            if (type == 'C' || type == 'I' || type == 'V' || (type == 'E' && p.answered < p.sent)) {
                ++p.answered;
                answers = true;
            } else if (type == 'Z') {
                if (!p.syncs.empty()) {
                    p.answered = qMax(p.answered, p.syncs.front());
                    p.syncs.pop_front();
                }
                p.status = message.size() > 5 ? message.at(5) : 'I';
            }
            if (p.awaited > 0 && p.answered >= p.awaited) {
                Report r;
                r.answerTag = type == 'C' ? message.mid(5, message.indexOf('\0', 5) - 5) : QByteArray(1, type);
                r.answersBefore = p.answersForwarded;
                p.awaited = 0;
                cutAsAsked(p, r);
                return;
            }
            if (answers)
                ++p.answersForwarded;
            if (!loopback::sendAll(p.client, message.constData(), message.size()))
                closePair(p);
        }
    };

    char buffer[16384];
    while (!m_stop.load()) {
        std::vector<pollfd> fds;
        fds.push_back({m_listener, POLLIN, 0});
        fds.push_back({m_wake[0], POLLIN, 0});
        for (const Pair& p : pairs) {
            fds.push_back({p.client, POLLIN, 0});
            fds.push_back({p.server, POLLIN, 0});
        }
        const bool holding = std::any_of(pairs.cbegin(), pairs.cend(), [](const Pair& p) { return !p.held.isEmpty(); });
        if (::poll(fds.data(), nfds_t(fds.size()), holding ? 50 : 1000) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (fds[1].revents) {
            char drained[16];
            (void)!::read(m_wake[0], drained, sizeof drained);
            if (m_stop.load())
                break;
            if (m_dropHeld.exchange(false)) {
                for (int fd : held)
                    loopback::cut(fd);
                held.clear();
            }
            continue;
        }
        for (size_t i = 0; i < pairs.size(); ++i) {
            Pair& p = pairs[i];
            const pollfd& c = fds[2 + 2 * i];
            const pollfd& s = fds[3 + 2 * i];
            if (!p.closed && p.server >= 0 && (s.revents & (POLLIN | POLLHUP | POLLERR))) {
                const ssize_t n = ::recv(p.server, buffer, sizeof buffer, 0);
                if (n <= 0 && p.silentSinceMs > 0) {
                    // The program's side stays open, as a forwarder that
                    // sends nothing more keeps it.
                    loopback::cut(p.server);
                    p.server = -1;
                } else if (n <= 0) {
                    closePair(p);
                } else {
                    fromServer(p, buffer, n);
                }
            }
            if (!p.closed && (c.revents & (POLLIN | POLLHUP | POLLERR))) {
                const ssize_t n = ::recv(p.client, buffer, sizeof buffer, 0);
                if (n <= 0)
                    closePair(p);
                else
                    fromClient(p, buffer, n);
            }
        }
        for (Pair& p : pairs)
            if (!p.closed && p.silentSinceMs > 0 && nowMs() - p.silentSinceMs > 20000)
                closePair(p);
        // A flight held back is whole once the program has sent nothing
        // more of it for a moment.
        for (Pair& p : pairs)
            if (!p.closed && !p.held.isEmpty() && nowMs() - p.heardAtMs >= kFlightWholeMs)
                releaseHeld(p);
        std::erase_if(pairs, [](const Pair& p) { return p.closed; });
        if (fds[0].revents & POLLIN) {
            const int client = ::accept(m_listener, nullptr, nullptr);
            if (client >= 0) {
                const int server = m_refuse.load() ? -1 : loopback::connectTo(m_targetPort);
                if (server < 0) {
                    loopback::cut(client);
                } else {
                    loopback::sendAtOnce(client);
                    ++m_connections;
                    Pair p;
                    p.client = client;
                    p.server = server;
                    pairs.push_back(std::move(p));
                }
            }
        }
    }
    for (Pair& p : pairs)
        closePair(p);
    for (int fd : held)
        loopback::cut(fd);
}

ThroughProxy::ThroughProxy(const CutProxy& proxy)
{
    db().connect(proxy.spec());
    db().setLostCommitPatience(500);
}

ThroughProxy::~ThroughProxy()
{
    db().setLostCommitPatience(0);
    db().close();
    db().connect(testdb::spec());
}

IdleLimit::IdleLimit(int seconds)
{
    hospitaldb::limitOrphanedSessions(testdb::owner(), testdb::appRole(), seconds);
}

IdleLimit::~IdleLimit()
{
    hospitaldb::limitOrphanedSessions(testdb::owner(), testdb::appRole(), testdb::orphanedTransactionSeconds());
}

qint64 sessionEnded(qlonglong pid, qint64 cutAtMs, qint64 withinMs, QString* still)
{
    for (;;) {
        const RecordSet rs = testdb::owner().open(QStringLiteral("SELECT state, wait_event FROM pg_stat_activity WHERE pid = ?"), {pid});
        const qint64 now = QDeadlineTimer::current().deadline();
        if (rs.Eof())
            return now - cutAtMs;
        if (now - cutAtMs > withinMs) {
            if (still)
                *still = QStringLiteral("%1 / %2").arg(rs.Fields(0).toString(), rs.Fields(1).toString());
            return -1;
        }
        QThread::msleep(50);
    }
}

QString endedAtTheLimit(qlonglong pid, const CutProxy::Report& r, qint64* lived)
{
    *lived = -1;
    if (!r.done)
        return QStringLiteral("no cut was made");
    if (!r.serverHeld) {
        *lived = sessionEnded(pid, r.cutAtMs, 1000);
        return *lived < 0 ? QStringLiteral("the server's side was closed, but its session is still there") : QString();
    }
    if (!r.inTransaction) {
        // Nothing of the flight has run: the server waits for the rest of
        // it outside any transaction, holding nothing.
        const RecordSet rs = testdb::owner().open(
            QStringLiteral("SELECT a.state, (SELECT COUNT(*) FROM pg_locks l WHERE l.pid = a.pid AND l.locktype IN ('relation', 'tuple', 'transactionid')) "
                           "FROM pg_stat_activity a WHERE a.pid = ?"),
            {pid});
        if (rs.Eof())
            return QStringLiteral("the server's side was to be held, but its session is gone");
        if (rs.Fields(1).toInt() != 0)
            return QStringLiteral("the server's session (%1) holds %2 locks").arg(rs.Fields(0).toString()).arg(rs.Fields(1).toInt());
        return QString();
    }
    QString still;
    *lived = sessionEnded(pid, r.cutAtMs, IdleLimit::kSeconds * 1000 + IdleLimit::kGraceMs, &still);
    if (*lived < 0)
        return QStringLiteral("the server's session is still there %1 ms after the cut: %2")
            .arg(IdleLimit::kSeconds * 1000 + IdleLimit::kGraceMs)
            .arg(still);
    // The server's limit runs from its answer to the last request, which
    // left the proxy no sooner than lastAskedMs; the session was seen gone
    // no sooner than it ended. Delays on a loaded machine only lengthen the
    // span between the two, so a span short of the limit is an early end.
    const qint64 sinceAsked = r.cutAtMs + *lived - r.lastAskedMs;
    if (sinceAsked < IdleLimit::kSeconds * 1000 - 100)
        return QStringLiteral("the server's side was to be held, but the session was gone %1 ms after the program's last request reached it, before its limit")
            .arg(sinceAsked);
    return QString();
}

QString flightHeldBack(qlonglong pid, const CutProxy::Report& r, const QByteArray& table, CutProxy::Flight which)
{
    if (!r.done || !r.serverHeld)
        return QStringLiteral("no cut with the server's side held was made");
    Connection& o = testdb::owner();
    // The session has read all that came and waits for more: what it ran
    // of the flight has run.
    const QString activity = QStringLiteral("SELECT state, xact_start IS NOT NULL, wait_event, query FROM pg_stat_activity WHERE pid = ?");
    QDeadlineTimer patience(2000);
    RecordSet rs = o.open(activity, {pid});
    while (!rs.Eof() && rs.Fields(2).toString() != QLatin1String("ClientRead") && !patience.hasExpired()) {
        QThread::msleep(20);
        rs = o.open(activity, {pid});
    }
    if (rs.Eof())
        return QStringLiteral("the server's session is gone");
    const QString state = rs.Fields(0).toString();
    const bool inTransaction = rs.Fields(1).toBool();
    const QString last = rs.Fields(3).toString();
    const QString seen = QStringLiteral("the server's session is %1 (waiting on %2), its last statement: %3")
                             .arg(state, rs.Fields(2).toString(), last.left(200));
    if (r.extended)
        return state == QLatin1String("active") ? QString() : QStringLiteral("the flight reached its sync point: ") + seen;
    if (inTransaction != r.inTransaction || state != (r.inTransaction ? QLatin1String("idle in transaction") : QLatin1String("idle")))
        return QStringLiteral("the flight began %1 a transaction, but %2").arg(r.inTransaction ? QStringLiteral("inside") : QStringLiteral("outside"), seen);
    if (which == CutProxy::Flight::Reading)
        return last.contains(QString::fromLatin1(table), Qt::CaseInsensitive) ? QStringLiteral("the flight's reads ran: ") + seen : QString();
    const int written = o.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE pid = ? AND locktype = 'relation' AND mode = 'RowExclusiveLock' "
                                                "AND relation = to_regclass(?)"),
                                 {pid, QString::fromLatin1(table)})
                            .toInt();
    return written > 0 ? QStringLiteral("the flight wrote into %1: ").arg(QString::fromLatin1(table)) + seen : QString();
}
