// A transaction of the connection: begun, committed or rolled back. On
// PostgreSQL nothing leaves until the transaction's first statement that
// needs the server, and the statements that need no answer travel with the
// next one or with COMMIT.
#include "platform/db/connection.h"
#include "platform/db/connection_p.h"
#include "platform/db/session.h"

#include <QSqlQuery>

#include <libpq-fe.h>

#include <algorithm>
#include <vector>

using namespace connectiondetail;

void Connection::loseTransaction()
{
    m_lost = true;
    qCWarning(lcConnection) << "the connection was lost inside a transaction; it stays lost until its owner ends it";
    throw DbError(lostTransactionSentence());
}

void Connection::BeginTrans()
{
    // A transaction's reads are its own: none is answered from before it.
    m_held.clear();
    // A window whose save is in doubt opens no transaction: what the
    // transaction would read first (a status, a number) is the doubtful
    // save's own, and would be reported as another workstation's.
    if (m_depth == 0 && m_engine == Engine::PostgreSQL && !m_readOnly) {
        const QString refused = doubtRefusal();
        if (!refused.isEmpty())
            throw InDoubtRefusal(refused);
    }
    begin();
}

void Connection::begin()
{
    const UserWait wait(this);
    checkNotStopped(*this);
    if (m_lost)
        throw DbError(lostTransactionSentence());
    openAgainOrRefuse(*this);
    if (m_engine == Engine::PostgreSQL) {
        // Nothing goes to the server yet: the transaction's first statement
        // that needs it takes its BEGIN along, and a level's savepoint goes
        // with the level's first statement.
        if (m_depth == 0) {
            m_begun = false;
            m_writeChecked = false;
            m_pending.clear();
            m_xid = QVariant();
            m_postChecked = false;
        } else {
            m_pending.append({QStringLiteral("SAVEPOINT qm_level%1").arg(m_depth), {}, false});
        }
        ++m_depth;
        return;
    }
    if (m_depth == 0) {
        auto start = [&] {
            prepareSession(*this, m_commandTimeout);
            // The write lock is taken at the start, where waiting for
            // another process's write is possible; a read that later wants
            // to write could only fail. One that only reads takes no lock it
            // would never use.
            raw(m_readOnly ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"));
        };
        start();
        m_postChecked = false;
    } else {
        raw(QStringLiteral("SAVEPOINT qm_level%1").arg(m_depth));
    }
    ++m_depth;
}

void Connection::CommitTrans()
{
    const UserWait wait(this);
    if (m_depth == 0)
        throw DbError(QStringLiteral("No transaction is active."));
    if (m_lost)
        throw DbError(lostTransactionSentence());
    if (m_depth > 1) {
        const QString savepoint = QStringLiteral("SAVEPOINT qm_level%1").arg(m_depth - 1);
        if (m_engine == Engine::SQLite)
            raw(QStringLiteral("RELEASE ") + savepoint);
        else if (!m_pending.isEmpty() && m_pending.last().sql == savepoint)
            m_pending.removeLast(); // the level ran nothing on the server
        else
            m_pending.append({QStringLiteral("RELEASE ") + savepoint, {}, false});
        --m_depth;
        return;
    }
    if (m_engine == Engine::SQLite) {
        // The file's engine is on this machine: a COMMIT either happened or not.
        QSqlQuery q(m_db);
        if (!q.exec(QStringLiteral("COMMIT"))) {
            const DbError why = failure(q.lastError());
            q.finish();
            QSqlQuery(m_db).exec(QStringLiteral("ROLLBACK"));
            m_depth = 0;
            forgetSession(this); // settings made in the transaction went with it
            throw why;
        }
        m_depth = 0;
        return;
    }
    commitOnServer();
}

bool Connection::checksWrites() const { return !m_readOnly && !m_writeChecked && !writeCheck(*this).isEmpty(); }

Opening Connection::openingFlight(bool begins, bool waiting, bool writes)
{
    Opening o;
    o.flight = sessionStatements(*this, m_commandTimeout, o.told);
    o.session = o.flight.size();
    o.begins = begins;
    if (begins)
        o.flight.push_back(ServerStatement::command("BEGIN"));
    // Before anything the transaction writes: its first write's flight
    // carries the check of the log-in.
    o.checks = writes && (begins || m_begun) && checksWrites();
    if (o.checks)
        o.flight.push_back(ServerStatement::command(writeCheck(*this).toUtf8()));
    if (waiting) {
        o.waiting = m_pending.size();
        for (const Pending& p : std::as_const(m_pending))
            o.flight.emplace_back(p.sql.toUtf8(), p.values);
    }
    return o;
}

size_t Connection::openingDone(const Opening& opening, const std::vector<ServerAnswer>& answers)
{
    size_t i = 0;
    for (; i < opening.session; ++i)
        if (!answers[i].ok)
            throwServerFailure(answers[i]);
    if (opening.told)
        opening.told();
    if (opening.begins) {
        if (!answers[i].ok)
            throwServerFailure(answers[i]);
        m_begun = true;
        ++i;
    }
    if (opening.checks) {
        if (!answers[i].ok) {
            // Refused: nothing of the transaction is done, and what waited
            // for it goes nowhere.
            m_pending.clear();
            throwServerFailure(answers[i]);
        }
        m_writeChecked = true;
        ++i;
    }
    qsizetype sent = 0;
    for (; sent < opening.waiting && answers[i].ok; ++sent)
        ++i;
    m_pending.remove(0, sent);
    if (sent < opening.waiting) {
        // A post of the transaction failed: the transaction is spoilt up
        // to its owner's rollback, and what waited after it went nowhere.
        m_pending.clear();
        throwServerFailure(answers[i]);
    }
    return i;
}

bool Connection::postPending() const
{
    return std::any_of(m_pending.cbegin(), m_pending.cend(), [](const Pending& p) { return p.post; });
}

void Connection::commitOnServer()
{
    const bool posted = postPending();
    if (!m_begun && !posted) {
        // Nothing of the transaction reached the server.
        m_pending.clear();
        m_depth = 0;
        return;
    }
    // The transaction's writes that waited for it go only after the check
    // of the log-in they are made under.
    auto flightOf = [this, posted](bool opening) {
        std::vector<ServerStatement> flight;
        if (opening)
            flight.push_back(ServerStatement::command("BEGIN"));
        if (posted && checksWrites())
            flight.push_back(ServerStatement::command(writeCheck(*this).toUtf8()));
        for (const Pending& p : std::as_const(m_pending))
            flight.emplace_back(p.sql.toUtf8(), p.values);
        return flight;
    };
    // Ends the transaction after a failure on its way to the caller.
    auto abandon = [this](const ServerAnswer& why) {
        m_depth = 0;
        m_pending.clear();
        forgetSession(this);
        if (m_begun && !connectionLost(*this)) {
            ++m_roundTrips;
            (void)connectiondetail::exchange(*this, {ServerStatement::command("ROLLBACK")});
        }
        m_begun = false;
        m_writeChecked = false;
        throwServerFailure(why);
    };
    // The server's number of this transaction, for asking about it when the
    // answer to COMMIT is lost, must be in hand before COMMIT leaves: posts
    // that may be its first change go ahead with the question.
    if (m_xid.isNull() && !m_readOnly && posted) {
        const bool opening = !m_begun;
        std::vector<ServerStatement> flight = flightOf(opening);
        flight.push_back(ServerStatement::command("select txid_current_if_assigned()"));
        ++m_roundTrips;
        const std::vector<ServerAnswer> answers = connectiondetail::exchange(*this, flight);
        for (const ServerAnswer& a : answers) {
            if (a.ok)
                continue;
            if (connectionLost(*this)) {
                // Nothing was committed: the server ends the transaction.
                m_lost = false;
                m_depth = 0;
                m_pending.clear();
                m_begun = false;
                m_writeChecked = false;
                forgetSession(this);
                throw DbError(lostTransactionSentence());
            }
            m_begun = m_begun || (opening && answers.front().ok);
            abandon(a);
        }
        m_begun = true;
        m_writeChecked = m_writeChecked || posted;
        m_pending.clear();
        const ServerAnswer& number = answers.back();
        if (!PQgetisnull(number.result.get(), 0, 0))
            m_xid = QVariant(QByteArray(PQgetvalue(number.result.get(), 0, 0)).toLongLong());
    }
    std::vector<ServerStatement> flight = flightOf(!m_begun);
    flight.push_back(ServerStatement::command("COMMIT"));
    const QVariant xid = m_xid;
    ++m_roundTrips;
    const std::vector<ServerAnswer> answers = connectiondetail::exchange(*this, flight);
    if (answers.back().ok) {
        m_depth = 0;
        m_pending.clear();
        m_begun = false;
        m_writeChecked = false;
        return;
    }
    if (!connectionLost(*this)) {
        for (const ServerAnswer& a : answers)
            if (!a.ok && !a.skipped)
                abandon(a);
        abandon(answers.back());
    }
    m_depth = 0;
    m_pending.clear();
    m_begun = false;
    m_writeChecked = false;
    forgetSession(this);
    // The server may have kept the transaction before the connection went:
    // it is in doubt, not failed, and the server is asked what became of it.
    qCWarning(lcConnection).noquote() << "the answer to COMMIT was lost:" << answers.back().error;
    resolveLostCommit(xid);
}

void Connection::RollbackAfterFailure() noexcept
{
    try {
        RollbackTrans();
    } catch (const std::exception& e) {
        qCWarning(lcConnection).noquote() << "rollback after a failure failed:" << e.what();
    } catch (...) {
        qCWarning(lcConnection) << "rollback after a failure failed";
    }
}

void Connection::RollbackTrans()
{
    const UserWait wait(this);
    if (m_depth == 0)
        throw DbError(QStringLiteral("No transaction is active."));
    --m_depth;
    // Settings made inside what is rolled back are undone with it.
    forgetSession(this);
    if (m_lost) {
        // The server ended the transaction when it dropped the connection:
        // there is nothing to undo, and once its owner has let go the next
        // statement opens a new connection.
        if (m_depth == 0)
            m_lost = false;
        return;
    }
    if (m_engine == Engine::SQLite) {
        if (m_depth == 0) {
            raw(QStringLiteral("ROLLBACK"));
        } else {
            raw(QStringLiteral("ROLLBACK TO SAVEPOINT qm_level%1").arg(m_depth));
            raw(QStringLiteral("RELEASE SAVEPOINT qm_level%1").arg(m_depth));
        }
        return;
    }
    if (m_depth == 0) {
        m_pending.clear();
        const bool begun = m_begun;
        m_begun = false;
        m_writeChecked = false;
        m_xid = QVariant();
        if (!begun)
            return; // nothing of it reached the server
        ++m_roundTrips;
        const std::vector<ServerAnswer> answer = connectiondetail::exchange(*this, {ServerStatement::command("ROLLBACK")});
        if (!answer.front().ok && !connectionLost(*this))
            throwServerFailure(answer.front());
        return;
    }
    // A level whose savepoint has not left yet is dropped with all that came
    // after it; otherwise what waits belongs to the level and goes with it.
    const QString savepoint = QStringLiteral("SAVEPOINT qm_level%1").arg(m_depth);
    for (qsizetype i = m_pending.size() - 1; i >= 0; --i) {
        if (m_pending.at(i).sql == savepoint) {
            m_pending.resize(i);
            return;
        }
    }
    m_pending.clear();
    m_pending.append({QStringLiteral("ROLLBACK TO ") + savepoint, {}, false});
    m_pending.append({QStringLiteral("RELEASE ") + savepoint, {}, false});
}
