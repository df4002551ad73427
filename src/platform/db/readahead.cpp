// Reads asked ahead: a step names the reads it will make, they go to the
// server together in one round trip, and the step's reads are answered from
// what came back while it lasts.
#include "platform/db/clock.h"
#include "platform/db/connection.h"
#include "platform/db/connection_p.h"

#include <QStringList>

#include <libpq-fe.h>

#include <algorithm>
#include <functional>
#include <vector>

using namespace connectiondetail;

namespace {

ReadAheadDriftHook gDriftHook = nullptr;

QString valuesText(const QVariantList& values)
{
    QStringList texts;
    for (const QVariant& v : values)
        texts << (v.isNull() ? QStringLiteral("Null") : QStringLiteral("%1 '%2'").arg(QString::fromLatin1(v.typeName()), v.toString()));
    return texts.join(QStringLiteral(", "));
}

} // namespace

void setReadAheadDriftHook(ReadAheadDriftHook hook)
{
    gDriftHook = hook;
}

bool Connection::sameValues(const QVariantList& a, const QVariantList& b) const
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        QVariant x, y;
        try {
            x = bindable(a.at(i), m_engine);
            y = bindable(b.at(i), m_engine);
        } catch (const DbError&) {
            // Refused on its way to the server: it answers nothing to hold.
            return false;
        }
        if (x.typeId() != y.typeId() || x.isNull() != y.isNull() || (!x.isNull() && serverText(x) != serverText(y)))
            return false;
    }
    return true;
}

const RecordSet* Connection::held(const QString& sql, const QVariantList& params) const
{
    if (m_held.isEmpty() || Clock::elapsedMs() - m_heldAtMs > kReadAheadMs)
        return nullptr;
    for (const Held& h : m_held)
        if (h.read.sql == sql && sameValues(h.read.params, params))
            return &h.rows;
    return nullptr;
}

void Connection::noticeDrift(const QString& sql, const QVariantList& params) const
{
    QStringList asked;
    for (const Read& r : m_askedAhead) {
        if (r.sql != sql)
            continue;
        if (sameValues(r.params, params))
            return;
        asked << QStringLiteral("(%1)").arg(valuesText(r.params));
    }
    if (asked.isEmpty())
        return;
    const QString what = QStringLiteral("A step asked ahead %1 with %2 but read it with (%3).").arg(sql, asked.join(QStringLiteral(" and ")), valuesText(params));
    if (gDriftHook)
        gDriftHook(what);
    else
        qCWarning(lcConnection).noquote() << what;
}

void Connection::beginReadAhead(const QList<Read>& reads)
{
    ++m_readingAhead;
    m_askedAhead += reads;
    const bool posted = postPending();
    if (m_engine != Engine::PostgreSQL || m_lost || !isOpen() || m_depth > 0 || posted || reads.size() < 2)
        return;
    try {
        const QList<RecordSet> answers = openTogether(reads);
        if (m_held.isEmpty())
            m_heldAtMs = Clock::elapsedMs();
        for (qsizetype i = 0; i < reads.size(); ++i)
            m_held.append({reads.at(i), answers.at(i)});
    } catch (const DbError& e) {
        qCWarning(lcConnection) << "reads asked ahead:" << e.what();
    }
}

void Connection::endReadAhead()
{
    if (m_readingAhead > 0 && --m_readingAhead == 0) {
        m_held.clear();
        m_askedAhead.clear();
    }
}

QList<RecordSet> Connection::openTogether(const QList<Read>& reads)
{
    QList<RecordSet> answers;
    answers.reserve(reads.size());
    if (!m_held.isEmpty()) {
        for (const Read& r : reads)
            if (const RecordSet* answer = held(r.sql, r.params))
                answers << *answer;
        if (answers.size() == reads.size())
            return answers;
        answers.clear();
    }
    // Together only where every read would run on its own anyway: on the
    // server, outside anything of a transaction that has reached it; and
    // only plain reads, which may be sent again after a lost answer.
    const bool posted = postPending();
    const bool alone = m_engine == Engine::PostgreSQL && !m_lost && isOpen() && (m_depth == 0 || (!m_begun && !posted));
    const bool plain = std::all_of(reads.cbegin(), reads.cend(), [this](const Read& r) {
        return (m_readOnly || statementKind(r.sql) == StatementKind::Read) && !locksRows(r.sql);
    });
    if (!alone || !plain || reads.size() < 2) {
        for (const Read& r : reads)
            answers << open(r.sql, r.params);
        return answers;
    }

    for (const Read& r : reads)
        noticeDrift(r.sql, r.params);
    const UserWait wait(this);
    checkNotStopped(*this);
    std::vector<ServerStatement> statements;
    QStringList texts;
    for (const Read& r : reads) {
        QVariantList values;
        values.reserve(r.params.size());
        for (const QVariant& v : r.params)
            values << bindable(v, m_engine);
        texts << mapped(r.sql);
        statements.emplace_back(texts.last().toUtf8(), values);
    }
    auto once = [&]() {
        // A session the server ended while idle is reopened first.
        if (serverEndedSession(serverConnection(*this)) && !reconnectBeforeBegin())
            throw cannotReconnect(*this);
        std::function<void()> told;
        std::vector<ServerStatement> flight = sessionStatements(*this, m_commandTimeout, told);
        const size_t first = flight.size();
        flight.insert(flight.end(), statements.begin(), statements.end());
        ++m_roundTrips;
        const std::vector<ServerAnswer> got = connectiondetail::exchange(*this, flight);
        for (const ServerAnswer& a : got)
            if (!a.ok)
                throwServerFailure(a);
        if (told)
            told();
        for (size_t i = first; i < got.size(); ++i)
            answers << serverRows(got[i].result.get(), texts.at(qsizetype(i - first)));
    };
    try {
        once();
    } catch (const DbError&) {
        // Reads only: run once more on a new connection when the server went
        // away, not when it held its answer back past the limit.
        if (!connectionLost(*this) || lastWaitRanOut(*this))
            throw;
        if (!reconnectBeforeBegin())
            throw cannotReconnect(*this);
        answers.clear();
        once();
    }
    return answers;
}
