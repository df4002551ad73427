// A commit whose answer was lost: what the server did with it and, when it
// cannot tell, the memory of it that keeps the same save from being posted
// a second time.
#include "platform/db/connection.h"
#include "platform/db/connection_p.h"
#include "platform/db/session.h"
#include "platform/db/sqltext.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QThread>

using namespace connectiondetail;

namespace {

PosterHook gPosterHook = nullptr;
LostCommitPauseHook gPauseHook = nullptr;

QList<Poster> postersNow()
{
    return gPosterHook ? gPosterHook() : QList<Poster>();
}

// Whether a post from one poster could be the save the other made.
bool sameSave(const Poster& a, const Poster& b)
{
    return !a.path.isEmpty() && !b.path.isEmpty() && (b.path.contains(a.path.first()) || a.path.contains(b.path.first()));
}

void pause(int ms)
{
    if (gPauseHook)
        gPauseHook(ms);
    else
        QThread::msleep(ulong(ms));
}

const QString& ownRefusal()
{
    static const QString s = QStringLiteral("It cannot be known yet whether the last save of this window reached the database, so "
                                            "nothing more is posted from it. Please close the window, open it again and check what "
                                            "was saved.");
    return s;
}

const QString& commandRefusal()
{
    static const QString s = QStringLiteral("This command's last save is in doubt: it cannot be known yet whether the save reached the database. "
                                            "It is not done again until the database can tell; please try again in a moment and check what was saved.");
    return s;
}

} // namespace

void setPosterHook(PosterHook hook)
{
    gPosterHook = hook;
}

void setLostCommitPauseHook(LostCommitPauseHook hook)
{
    gPauseHook = hook;
}

StatementKind connectiondetail::statementKind(const QString& sql)
{
    // The first word, past blanks, comments and opening brackets; and, for a
    // common table expression, whether its code (not its quoted text) names
    // a change of rows.
    static const QRegularExpression changes(QStringLiteral("\\b(insert|update|delete|merge)\\b"), QRegularExpression::CaseInsensitiveOption);
    QString word;
    sqltext::Reader r = sqltext::reader(sql, Engine::PostgreSQL);
    for (sqltext::Token t; r.next(t);) {
        if (t.kind != sqltext::Kind::Code)
            continue;
        const QStringView code = QStringView(sql).sliced(t.begin, t.end - t.begin);
        if (word.isEmpty()) {
            qsizetype i = 0;
            while (i < code.size() && (code.at(i).isSpace() || code.at(i) == QLatin1Char('(')))
                ++i;
            qsizetype end = i;
            while (end < code.size() && code.at(end).isLetter())
                ++end;
            if (end == i) {
                if (i < code.size())
                    break; // no word comes first
                continue;
            }
            word = code.sliced(i, end - i).toString().toLower();
            if (word != QLatin1String("with"))
                break;
            if (changes.match(code.sliced(end)).hasMatch())
                return StatementKind::Write;
        } else if (changes.match(code).hasMatch()) {
            return StatementKind::Write;
        }
    }
    static const QStringList writes{QStringLiteral("insert"), QStringLiteral("update"), QStringLiteral("delete"),
                                    QStringLiteral("merge"), QStringLiteral("replace"), QStringLiteral("upsert")};
    static const QStringList reads{QStringLiteral("select"), QStringLiteral("values"), QStringLiteral("show"),
                                   QStringLiteral("explain"), QStringLiteral("pragma"), QStringLiteral("table"),
                                   QStringLiteral("set"), QStringLiteral("reset"), QStringLiteral("with")};
    if (writes.contains(word))
        return StatementKind::Write;
    return reads.contains(word) ? StatementKind::Read : StatementKind::Other;
}

bool connectiondetail::locksRows(const QString& sql)
{
    static const QRegularExpression locking(QStringLiteral("\\bFOR\\s+(NO\\s+KEY\\s+)?(UPDATE|SHARE|KEY\\s+SHARE)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    return sqltext::codeOnly(sql, Engine::PostgreSQL).contains(locking);
}

void Connection::resolveLostCommit(const QVariant& xid)
{
    // A transaction that wrote nothing has nothing to lose.
    if (xid.isNull()) {
        reconnect(*this);
        return;
    }
    const qlonglong id = xid.toLongLong();
    // Until the server tells, every other write is refused (checkPost); the
    // wait below only repaints the windows: no timer or handler runs in it.
    m_undecided.append(id);
    // The server ends the dropped session's transaction at its limit for
    // an idle one: while it says the transaction still runs, it is asked
    // until a little past that limit; a server that cannot be reached at
    // all is waited for as long, or as a test asks.
    // The window waits with it, so the wait has a cap whatever the limit:
    // past it the save is in doubt, and the server is asked again later.
    const int limitMs = m_serverIdleLimitMs > 0 ? qMin(m_serverIdleLimitMs + kServerDecisionMarginMs, kLostCommitCapMs) : 0;
    const int patienceMs = m_lostCommitPatienceMs > 0 ? m_lostCommitPatienceMs : qMax(kLostCommitPatienceMs, limitMs);
    QDeadlineTimer patience(patienceMs);
    QDeadlineTimer serverDecides(qMax(patienceMs, limitMs));
    for (;;) {
        QString status;
        try {
            if (reconnect(*this))
                status = scalar(QStringLiteral("select txid_status(?)"), {id}).toString();
        } catch (const DbError& e) {
            qCWarning(lcConnection).noquote() << "asking the server about a lost COMMIT failed:" << e.Description();
        }
        if (status == QLatin1String("committed")) {
            m_undecided.removeAll(id);
            qCWarning(lcConnection) << "the transaction whose COMMIT answer was lost was kept by the server";
            return;
        }
        if (status == QLatin1String("aborted")) {
            m_undecided.removeAll(id);
            throw DbError(QStringLiteral("The connection to the database was lost while saving, and the database did not keep "
                                         "the save: nothing was saved. Please try again."));
        }
        const bool running = status == QLatin1String("in progress");
        const QDeadlineTimer& until = running ? serverDecides : patience;
        if (until.hasExpired())
            break;
        pause(int(qMin<qint64>(running ? 100 : 500, qMax<qint64>(1, until.remainingTime()))));
    }
    rememberDoubt(id);
    throw CommitInDoubt(QStringLiteral("The connection to the database was lost while saving, and it cannot be known yet "
                                       "whether the save reached the database. Please do not enter it again: close this "
                                       "window, open it again once the database can be reached, and check what was saved."));
}

void Connection::rememberDoubt(qlonglong xid)
{
    // The transaction itself stays among the undecided ones, where the wait
    // put it.
    const QList<Poster> posters = postersNow();
    for (const Poster& p : posters)
        m_doubts.append({xid, p});
    qCWarning(lcConnection).noquote() << "the outcome of transaction" << xid << "is not known; posts from" << posters.size()
                                      << "poster(s) are refused until they are opened again";
}

void Connection::settleDoubts()
{
    const QList<qlonglong> asked = m_undecided;
    for (const qlonglong xid : asked) {
        QVariant status;
        try {
            status = scalar(QStringLiteral("select txid_status(?)"), {xid});
        } catch (const DbError& e) {
            if (m_lost)
                throw;
            qCWarning(lcConnection).noquote() << "asking the server about a lost COMMIT failed:" << e.Description();
            return;
        }
        const QString told = status.toString();
        // Null: too long ago for the server to keep; it is over either way.
        if (told != QLatin1String("committed") && told != QLatin1String("aborted") && !status.isNull())
            continue;
        qCWarning(lcConnection).noquote() << "the transaction" << xid << "whose outcome was not known:"
                                          << (status.isNull() ? QStringLiteral("no longer known") : told);
        m_undecided.removeAll(xid);
    }
    m_doubts.removeIf([this](const Doubt& d) { return d.poster.command && !m_undecided.contains(d.xid); });
}

QString Connection::doubtRefusal()
{
    if (m_doubts.isEmpty())
        return QString();
    const QList<Poster> posters = postersNow();
    auto meeting = [&](bool commandsToo) -> const Doubt* {
        for (const Doubt& d : std::as_const(m_doubts))
            if (commandsToo || !d.poster.command)
                for (const Poster& p : posters)
                    if (sameSave(d.poster, p))
                        return &d;
        return nullptr;
    };
    if (meeting(false))
        return ownRefusal();
    if (!meeting(true))
        return QString();
    // A command's own save in doubt: the server may have told by now.
    if (m_engine == Engine::PostgreSQL && isOpen() && !m_lost)
        settleDoubts();
    return meeting(true) ? commandRefusal() : QString();
}

void Connection::forgetDoubtOf(const void* key)
{
    m_doubts.removeIf([key](const Doubt& d) { return d.poster.path.contains(key); });
}

void Connection::checkPost()
{
    const QString refused = doubtRefusal();
    if (!refused.isEmpty())
        throw InDoubtRefusal(refused);
    if (m_undecided.isEmpty())
        return;
    // The server is asked again, inside the transaction about to write: once
    // it tells, the save in doubt no longer stands in the way of the others.
    settleDoubts();
    if (m_undecided.isEmpty())
        return;
    throw InDoubtRefusal(QStringLiteral("It cannot be known yet whether an earlier save reached the database, so this was not "
                                        "saved. Please try again in a moment."));
}
