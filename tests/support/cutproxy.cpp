#include "support/cutproxy.h"
#include "support/loopback.h"
#include "support/testdb.h"
#include "support/testowner.h"

#include "hospitaldb/approle.h"

#include "platform/db/connection.h"

#include <QDeadlineTimer>
#include <QThread>

#include <algorithm>
#include <cerrno>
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

// One connection of the program, and the proxy's to the server for it.
struct Pair {
    int client = -1;
    int server = -1;
    QByteArray pending; // what the client sent that is not yet a whole message
    bool started = false; // past the start-up packet: messages carry a type byte
    bool awaitingAnswer = false; // COMMIT passed on: the server's answer ends the pair
    bool awaitingCommit = false; // only the answer to the COMMIT itself ends it (the rest of its messages go on)
    QByteArray answer; // what the server sent since, not yet a whole message
    bool wrote = false; // the transaction under way wrote into the table a cut waits for
    QByteArray preparedWrite; // the prepared statement that writes into that table
    bool closed = false;
    // While a cut inside a flight is asked for, the flight is held back:
    // its whole statements (each its messages up to the next statement's,
    // its sync point included) and the one under way.
    QList<QByteArray> statements;
    QByteArray statement;
    bool executed = false; // the statement under way has its Execute
    bool target = false; // the flight writes into the table the cut waits for
    qint64 heardAtMs = 0; // when the program last sent something
};

// The program has sent nothing more of a flight for this long: it has sent
// the whole of it and waits for the answers.
constexpr qint64 kFlightWholeMs = 200;

qint64 nowMs()
{
    return QDeadlineTimer::current().deadline();
}

// The message at the start of buf (whole), or 0 while it is not complete.
qsizetype messageLength(const QByteArray& buf, bool started)
{
    const int head = started ? 5 : 4;
    if (buf.size() < head)
        return 0;
    const qsizetype length = bigEndian32(buf.constData() + head - 4) + (started ? 1 : 0);
    return buf.size() >= length ? length : 0;
}

// Whether what the server sent (`answer`, then `data`) holds the completion
// of a COMMIT (its tag is ROLLBACK when the transaction had failed); whole
// messages are taken off `answer`.
bool answersCommit(QByteArray& answer, const char* data, qsizetype size)
{
    answer.append(data, size);
    for (qsizetype length = messageLength(answer, true); length > 0; length = messageLength(answer, true)) {
        const QByteArray message = answer.left(length);
        answer.remove(0, length);
        if (message.at(0) == 'C' && (message.mid(5).startsWith("COMMIT") || message.mid(5).startsWith("ROLLBACK")))
            return true;
    }
    return false;
}

// The statement's text (a simple query's, or a prepared statement's).
QByteArray statementText(const QByteArray& message)
{
    if (message.isEmpty())
        return QByteArray();
    QByteArray text;
    if (message.at(0) == 'Q')
        text = message.mid(5);
    else if (message.at(0) == 'P') { // a prepared statement: its name, then its text
        const QByteArray body = message.mid(5);
        text = body.mid(body.indexOf('\0') + 1);
    }
    const int nul = text.indexOf('\0');
    if (nul >= 0)
        text.truncate(nul);
    return text;
}

bool isCommit(const QByteArray& message)
{
    QByteArray text = statementText(message).trimmed().toUpper();
    if (text.endsWith(';'))
        text.chop(1);
    return text == "COMMIT" || text == "END" || text == "COMMIT TRANSACTION" || text == "COMMIT WORK";
}

bool isRollback(const QByteArray& message)
{
    return statementText(message).trimmed().toUpper().startsWith("ROLLBACK");
}

// Whether a statement's text (lower case) writes into the table, or calls
// the server function of that name.
bool writesInto(const QByteArray& text, const QByteArray& table)
{
    return !table.isEmpty()
        && (text.contains("insert into " + table) || text.contains("update " + table) || text.contains("delete from " + table)
            || text.contains(table + '('));
}

// The name of the statement a PREPARE makes ("prepare qpsqlpstmt_1 as ..."),
// or of the one an EXECUTE runs, or "".
QByteArray preparedName(const QByteArray& text, const char* verb)
{
    const QByteArray head = QByteArray(verb) + ' ';
    if (!text.startsWith(head))
        return QByteArray();
    QByteArray name = text.mid(head.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (name.at(i) == ' ' || name.at(i) == '(') {
            name.truncate(i);
            break;
        }
    }
    return name;
}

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
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_writing = writing.toLower();
    }
    m_done.store(false);
    m_goneAfterCut.store(serverGone);
    m_cut.store(int(how));
}

void CutProxy::cutInFlight(int after, const QByteArray& writing)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_writing = writing.toLower();
    }
    m_done.store(false);
    m_goneAfterCut.store(false);
    m_after.store(after);
    m_flightCut.store(true);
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
    auto waitsForWrite = [this](const Pair& p) {
        std::lock_guard<std::mutex> lock(m_lock);
        return !m_writing.isEmpty() && !p.wrote;
    };
    auto closePair = [](Pair& p) {
        loopback::cut(p.client);
        loopback::cut(p.server);
        p.client = p.server = -1;
        p.closed = true;
    };
    // A cut the test asked for: the server's side stays open while held.
    auto cutAsAsked = [this, &closePair, &held](Pair& p) {
        m_cutAtMs.store(nowMs());
        if (m_hold.load() && p.server >= 0) {
            held.push_back(p.server);
            p.server = -1;
        }
        closePair(p);
    };
    // Passes the first `count` statements of the flight held back on, and
    // with `all` the rest of what was held too.
    auto passHeld = [&closePair](Pair& p, qsizetype count, bool all) {
        if (all && !p.statement.isEmpty()) {
            p.statements.append(p.statement);
            p.statement.clear();
        }
        const qsizetype n = all ? p.statements.size() : qMin(count, p.statements.size());
        for (qsizetype i = 0; i < n && !p.closed; ++i)
            if (!loopback::sendAll(p.server, p.statements.at(i).constData(), p.statements.at(i).size()))
                closePair(p);
        p.statements.remove(0, n);
        if (all) {
            p.executed = false;
            p.target = false;
        }
    };
    // The cut inside the flight: `passed` statements reach the server.
    auto cutFlight = [this, &passHeld, &cutAsAsked](Pair& p, qsizetype passed) {
        m_flightStatements.store(int(p.statements.size() + (p.statement.isEmpty() ? 0 : 1)));
        m_statementsPassed.store(int(passed));
        passHeld(p, passed, false);
        p.statements.clear();
        p.statement.clear();
        m_flightCut.store(false);
        m_done.store(true);
        if (!p.closed)
            cutAsAsked(p);
    };
    // A message of the flight held back: the cut is made as soon as the
    // flight is known to be the one and its statements up to the cut are in.
    auto holdInFlight = [this, &passHeld, &cutFlight](Pair& p, const QByteArray& message, const QByteArray& text, const QByteArray& writing) {
        const char type = message.at(0);
        if ((type == 'P' || type == 'B' || type == 'Q') && p.executed) {
            p.statements.append(p.statement);
            p.statement.clear();
            p.executed = false;
        }
        p.statement += message;
        p.heardAtMs = nowMs();
        p.target = p.target || writesInto(text, writing);
        p.executed = p.executed || type == 'E' || type == 'Q';
        if ((type == 'S' && p.executed) || type == 'Q') {
            p.statements.append(p.statement);
            p.statement.clear();
            p.executed = false;
        }
        if (type == 'X') { // the program closes the connection
            passHeld(p, 0, true);
            return;
        }
        const int after = m_after.load();
        if (p.target && after >= 0 && p.statements.size() >= after)
            cutFlight(p, after);
    };
    // What the client sent: whole messages go on to the server, a COMMIT the
    // test asked about is cut as asked.
    auto fromClient = [this, &closePair, &cutAsAsked, &waitsForWrite, &holdInFlight](Pair& p, const char* data, qsizetype size) {
        p.pending.append(data, size);
        for (;;) {
            const qsizetype length = messageLength(p.pending, p.started);
            if (length == 0 || p.closed)
                return;
            const QByteArray message = p.pending.left(length);
            p.pending.remove(0, length);
            QByteArray writing;
            {
                std::lock_guard<std::mutex> lock(m_lock);
                writing = m_writing;
            }
            const QByteArray text = p.started ? statementText(message).trimmed().toLower() : QByteArray();
            if (!p.started) {
                const quint32 code = message.size() >= 8 ? bigEndian32(message.constData() + 4) : 0;
                p.started = code != kSslRequest && code != kGssRequest;
            } else if (m_flightCut.load()) {
                holdInFlight(p, message, text, writing);
                continue;
            } else if (m_cut.load() == int(Cut::AfterStatementReached)) {
                // The write runs as a prepared statement (PREPARE, then
                // EXECUTE), or directly when it has no values.
                const QByteArray executed = preparedName(text, "execute");
                if (!preparedName(text, "prepare").isEmpty() && writesInto(text, writing)) {
                    p.preparedWrite = preparedName(text, "prepare");
                } else if ((!executed.isEmpty() && executed == p.preparedWrite)
                           || (preparedName(text, "prepare").isEmpty() && writesInto(text, writing))) {
                    m_cut.store(-1);
                    if (!loopback::sendAll(p.server, message.constData(), message.size())) {
                        closePair(p);
                        return;
                    }
                    p.awaitingAnswer = true;
                    continue;
                }
            } else if (m_cut.load() >= 0 && !isCommit(message)) {
                if (isRollback(message) && !text.contains("to savepoint"))
                    p.wrote = false;
                else if (writesInto(text, writing))
                    p.wrote = true;
            } else if (m_cut.load() >= 0 && isCommit(message) && waitsForWrite(p)) {
                // Another transaction's commit (a sign-in's): it goes on.
            } else if (m_cut.load() >= 0 && isCommit(message)) {
                const Cut how = Cut(m_cut.exchange(-1));
                if (how == Cut::BeforeCommitReached) {
                    // Told before the cut: the program goes on the moment
                    // it sees the connection gone.
                    m_refuse.store(m_refuse.load() || m_goneAfterCut.load());
                    m_done.store(true);
                    cutAsAsked(p);
                    return;
                }
                if (!loopback::sendAll(p.server, message.constData(), message.size())) {
                    closePair(p);
                    return;
                }
                // The answer shows the server has carried the COMMIT out; it
                // is dropped, and the connection with it. The statements
                // sent before it in the flight are answered first, each at
                // its own sync point: those answers do not show it.
                p.awaitingAnswer = true;
                p.awaitingCommit = true;
                continue;
            }
            if (!loopback::sendAll(p.server, message.constData(), message.size())) {
                closePair(p);
                return;
            }
        }
    };

    char buffer[16384];
    while (!m_stop.load()) {
        std::vector<pollfd> fds;
        fds.push_back({m_listener, POLLIN, 0});
        fds.push_back({m_wake[0], POLLIN, 0});
        for (const Pair& p : pairs) {
            fds.push_back({p.client, short(p.awaitingAnswer && !p.awaitingCommit ? 0 : POLLIN), 0});
            fds.push_back({p.server, POLLIN, 0});
        }
        const bool holding = std::any_of(pairs.cbegin(), pairs.cend(), [](const Pair& p) { return !p.statements.isEmpty() || !p.statement.isEmpty(); });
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
            if (!p.closed && (s.revents & (POLLIN | POLLHUP | POLLERR))) {
                const ssize_t n = ::recv(p.server, buffer, sizeof buffer, 0);
                if (n <= 0) {
                    closePair(p);
                } else if (p.awaitingAnswer && (!p.awaitingCommit || answersCommit(p.answer, buffer, n))) {
                    m_refuse.store(m_refuse.load() || m_goneAfterCut.load());
                    m_done.store(true);
                    cutAsAsked(p);
                } else if (!p.awaitingAnswer && !loopback::sendAll(p.client, buffer, n)) {
                    closePair(p);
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
        // A flight held back is passed on once the program has sent the
        // whole of it, unless it is the one to cut; every flight is, once
        // the cut is made.
        for (Pair& p : pairs) {
            if (p.closed || (p.statements.isEmpty() && p.statement.isEmpty()))
                continue;
            if (m_flightCut.load() && nowMs() - p.heardAtMs < kFlightWholeMs)
                continue;
            if (!m_flightCut.load() || !p.target) {
                passHeld(p, 0, true);
                continue;
            }
            if (!p.statement.isEmpty()) {
                p.statements.append(p.statement);
                p.statement.clear();
            }
            const int after = m_after.load();
            cutFlight(p, after >= 0 ? qMin<qsizetype>(after, p.statements.size()) : qMax<qsizetype>(0, p.statements.size() + after));
        }
        std::erase_if(pairs, [](const Pair& p) { return p.closed; });
        if (fds[0].revents & POLLIN) {
            const int client = ::accept(m_listener, nullptr, nullptr);
            if (client >= 0) {
                const int server = m_refuse.load() ? -1 : loopback::connectTo(m_targetPort);
                if (server < 0) {
                    loopback::cut(client);
                } else {
                    loopback::sendAtOnce(client);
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
