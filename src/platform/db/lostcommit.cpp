// A commit whose answer was lost: what the server did with it and, when it
// cannot tell, the memory of it that keeps the same save from being posted
// a second time.
#include "platform/db/connection.h"
#include "platform/db/connection_p.h"
#include "platform/db/session.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QThread>

using namespace connectiondetail;

namespace {

PosterHook gPosterHook = nullptr;

QList<const void*> postersNow()
{
    return gPosterHook ? gPosterHook() : QList<const void*>();
}

} // namespace

void setPosterHook(PosterHook hook)
{
    gPosterHook = hook;
}

StatementKind connectiondetail::statementKind(const QString& sql)
{
    // The first word, past blanks, comments and opening brackets.
    qsizetype i = 0;
    const qsizetype n = sql.size();
    for (;;) {
        while (i < n && (sql.at(i).isSpace() || sql.at(i) == QLatin1Char('(')))
            ++i;
        if (sql.mid(i, 2) == QLatin1String("--")) {
            const qsizetype end = sql.indexOf(QLatin1Char('\n'), i);
            i = end < 0 ? n : end + 1;
        } else if (sql.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else {
            break;
        }
    }
    qsizetype end = i;
    while (end < n && sql.at(end).isLetter())
        ++end;
    const QString word = sql.mid(i, end - i).toLower();
    static const QStringList writes{QStringLiteral("insert"), QStringLiteral("update"), QStringLiteral("delete"),
                                    QStringLiteral("merge"), QStringLiteral("replace"), QStringLiteral("upsert")};
    static const QStringList reads{QStringLiteral("select"), QStringLiteral("values"), QStringLiteral("show"),
                                   QStringLiteral("explain"), QStringLiteral("pragma"), QStringLiteral("table"),
                                   QStringLiteral("set"), QStringLiteral("reset")};
    if (writes.contains(word))
        return StatementKind::Write;
    if (word == QLatin1String("with")) {
        // A common table expression may itself change rows.
        static const QRegularExpression changes(QStringLiteral("\\b(insert|update|delete|merge)\\b"),
                                                QRegularExpression::CaseInsensitiveOption);
        return sql.contains(changes) ? StatementKind::Write : StatementKind::Read;
    }
    return reads.contains(word) ? StatementKind::Read : StatementKind::Other;
}

void Connection::resolveLostCommit(const QVariant& xid)
{
    // A transaction that wrote nothing has nothing to lose.
    if (xid.isNull()) {
        reconnect(*this);
        return;
    }
    // The server ends the dropped session's transaction within moments; one
    // that is still running a little later, or a server that does not come
    // back, leaves the question open.
    QDeadlineTimer patience(m_lostCommitPatienceMs);
    for (;;) {
        QString status;
        try {
            if (reconnect(*this))
                status = scalar(QStringLiteral("select txid_status(?)"), {xid.toLongLong()}).toString();
        } catch (const DbError& e) {
            qCWarning(lcConnection).noquote() << "asking the server about a lost COMMIT failed:" << e.Description();
        }
        if (status == QLatin1String("committed")) {
            qCWarning(lcConnection) << "the transaction whose COMMIT answer was lost was kept by the server";
            return;
        }
        if (status == QLatin1String("aborted"))
            throw DbError(QStringLiteral("The connection to the database was lost while saving, and the database did not keep "
                                         "the save: nothing was saved. Please try again."));
        if (patience.hasExpired())
            break;
        QThread::msleep(qMin<qint64>(status == QLatin1String("in progress") ? 50 : 500, qMax<qint64>(1, patience.remainingTime())));
    }
    rememberDoubt(xid);
    throw CommitInDoubt(QStringLiteral("The connection to the database was lost while saving, and it cannot be known yet "
                                       "whether the save reached the database. Please do not enter it again: close this "
                                       "window, open it again once the database can be reached, and check what was saved."));
}

void Connection::rememberDoubt(const QVariant& xid)
{
    m_doubtXid = xid;
    const QList<const void*> posters = postersNow();
    for (const void* p : posters)
        m_doubtPosters.insert(p);
    qCWarning(lcConnection).noquote() << "the outcome of transaction" << xid.toString() << "is not known; posts from"
                                      << posters.size() << "window(s) are refused until they are opened again";
}

QString Connection::doubtRefusal() const
{
    if (m_doubtPosters.isEmpty())
        return QString();
    for (const void* p : postersNow())
        if (m_doubtPosters.contains(p))
            return QStringLiteral("It cannot be known yet whether the last save of this window reached the database, so nothing "
                                  "more is posted from it. Please close the window, open it again and check what was saved.");
    return QString();
}

void Connection::forgetDoubtOf(const void* poster)
{
    m_doubtPosters.remove(poster);
}

void Connection::checkPost()
{
    const QString refused = doubtRefusal();
    if (!refused.isEmpty())
        throw InDoubtRefusal(refused);
    if (m_doubtXid.isNull())
        return;
    // The server is asked again, inside the transaction about to write: once
    // it tells, the save in doubt no longer stands in the way of the others.
    QVariant status;
    try {
        status = scalar(QStringLiteral("select txid_status(?)"), {m_doubtXid.toLongLong()});
    } catch (const DbError& e) {
        if (m_lost)
            throw;
        qCWarning(lcConnection).noquote() << "asking the server about a lost COMMIT failed:" << e.Description();
        status = QStringLiteral("unknown");
    }
    const QString told = status.toString();
    if (told == QLatin1String("committed") || told == QLatin1String("aborted") || status.isNull()) {
        // Null: too long ago for the server to keep; it is over either way.
        qCWarning(lcConnection).noquote() << "the transaction whose outcome was not known:" << (status.isNull() ? QStringLiteral("no longer known") : told);
        m_doubtXid = QVariant();
        return;
    }
    throw InDoubtRefusal(QStringLiteral("It cannot be known yet whether an earlier save reached the database, so this was not "
                                        "saved. Please try again in a moment."));
}
