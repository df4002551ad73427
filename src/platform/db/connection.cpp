#include "platform/db/connection.h"
#include "platform/db/clock.h"
#include "platform/db/columnwidths.h"
#include "platform/db/connection_p.h"
#include "platform/db/dbmessage.h"
#include "platform/db/procedures.h"
#include "platform/db/serverfunctions.h"
#include "platform/db/session.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSysInfo>
#include <QThread>
#include <QTimeZone>
#include <QScopeGuard>
#include <QDeadlineTimer>

#include <libpq-fe.h>
#include <sqlite3.h>
#include <atomic>
#include <functional>
#include <limits>
#include <optional>
#include <ctime>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <sys/socket.h>
#include <unistd.h>
#include <unordered_map>

Q_LOGGING_CATEGORY(lcConnection, "quillmere.db", QtWarningMsg)

namespace connectiondetail {

QString driverWords(const QSqlError& e)
{
    QString text = e.databaseText().trimmed();
    if (text.isEmpty())
        text = e.text().trimmed();
    if (text.isEmpty())
        text = QStringLiteral("Unknown database error.");
    return text;
}

DbError failure(const QString& words, const QString& code)
{
    qCWarning(lcConnection).noquote() << "the database said:" << words;
    return DbError(dbmessage::forUser(words, code), -1, words);
}

DbError failure(const QSqlError& e) { return failure(driverWords(e), e.nativeErrorCode()); }

bool connectionLost(Connection& c)
{
    if (c.engine() != Engine::PostgreSQL || !c.database().isValid())
        return false;
    const QVariant h = c.database().driver()->handle();
    auto* conn = h.isValid() ? *static_cast<PGconn* const*>(h.data()) : nullptr;
    return !conn || PQstatus(conn) == CONNECTION_BAD;
}

namespace {

// The years a date column holds on both engines and reads back as a date.
void checkYear(const QDate& d)
{
    // 12/30/1899 is the zero date a time of day alone is kept on.
    if ((d.year() < 1900 && d != QDate(1899, 12, 30)) || d.year() > 9999)
        throw DbError(QStringLiteral("The date %1 is outside the years 1900 to 9999 and cannot be saved.")
                          .arg(d.toString(QStringLiteral("MM/dd/yyyy"))));
}

} // namespace

QVariant bindable(const QVariant& v, Engine engine)
{
    // Text is text, even a default-constructed QString: only a QVariant
    // without a value (or a typed Null of another kind) reaches the database
    // as Null.
    if (v.typeId() == QMetaType::QString && v.toString().isNull() && v.isValid() && !v.data_ptr().is_null)
        return QString(QLatin1String(""));
    if (!v.isValid() || v.isNull())
        return QVariant(QMetaType(QMetaType::QString)); // a typed Null binds on both drivers
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? 1 : 0;
    case QMetaType::Double:
    case QMetaType::Float:
        // The server would keep NaN or infinity in a numeric column, where
        // every sum it enters is then no number either.
        if (!qIsFinite(v.toDouble()))
            throw DbError(QStringLiteral("The number entered is not a finite number and cannot be saved. Please enter a number."));
        return v;
    case QMetaType::QString:
        // The server refuses text with a NUL character, and SQLite would cut it there.
        if (v.toString().contains(QChar(0)))
            throw DbError(QStringLiteral("The text contains a NUL character and cannot be saved."));
        return v;
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // A date-time with a time but no real day (February 30th) is a
        // mistake to report, not a Null to store; one with neither is Null.
        if (!dt.isValid() && !dt.isNull())
            throw DbError(QStringLiteral("The date entered is not a valid date and cannot be saved. Please enter a date that exists."));
        if (!dt.isValid())
            return QVariant(QMetaType(QMetaType::QString));
        checkYear(dt.date());
        if (engine == Engine::SQLite)
            return sqliteDateTime(dt);
        return v;
    }
    case QMetaType::QDate: {
        // A date that names no day (February 30th) cannot be told from an
        // empty one, and storing it as Null would lose what was entered
        // without a word: a date is bound only when it is real, and an empty
        // one travels as a QVariant without a value.
        const QDate d = v.toDate();
        if (!d.isValid())
            throw DbError(QStringLiteral("The date entered is not a valid date and cannot be saved. Please enter a date that exists."));
        checkYear(d);
        if (engine == Engine::SQLite)
            return d.toString(QStringLiteral("yyyy-MM-dd"));
        return d.startOfDay();
    }
    default:
        return v;
    }
}

// The server's failure in the sentences the user reads; its words with
// its code, as the log keeps them.
DbError serverFailure(const ServerAnswer& a)
{
    if (a.unanswered)
        return DbError(a.error + QStringLiteral(" Please try again in a moment."), -1, a.error);
    QString why = a.error;
    if (!a.code.isEmpty())
        why += QStringLiteral("(%1)").arg(a.code);
    return failure(why.trimmed().isEmpty() ? QStringLiteral("Unknown database error.") : why.trimmed(), a.code);
}

void throwServerFailure(const ServerAnswer& a)
{
    const DbError why = serverFailure(a);
    if (!a.unanswered && a.code == QLatin1String(kLogInEndedCode))
        throw LogInEnded(why.Description(), why.Number(), why.Detail());
    throw why;
}

PGconn* serverConnection(Connection& c)
{
    auto* conn = *static_cast<PGconn* const*>(c.database().driver()->handle().data());
    if (!conn)
        throw notOpen();
    return conn;
}

} // namespace connectiondetail

using namespace connectiondetail;

namespace {

// The workstation's time zone as the server names it: its IANA name, or
// else its offset written the POSIX way (the sign turned round).
QString workstationTimeZone()
{
    static const QString zone = [] {
        const QByteArray id = QTimeZone::systemTimeZoneId();
        if (!id.isEmpty() && id != "UTC" && QTimeZone(id).isValid())
            return QString::fromLatin1(id);
        const int offset = QDateTime::currentDateTime().offsetFromUtc();
        if (offset == 0)
            return QStringLiteral("UTC");
        const int m = qAbs(offset) / 60;
        return QStringLiteral("WS%1%2:%3").arg(offset > 0 ? QLatin1Char('-') : QLatin1Char('+')).arg(m / 60, 2, 10, QLatin1Char('0')).arg(m % 60, 2, 10, QLatin1Char('0'));
    }();
    return zone;
}

// What a connection's session was told, kept beside it.
struct SessionState {
    int activeTimeout = 0; // seconds the server was last told (0: nothing yet)
    int shortTimeout = 0; // > 0 while a ShortTimeout is in force
    int clockGeneration = -1; // the Clock moment the server was last told
    QString lostSpec; // where to go back to after a failed reconnect
    // The last reconnect's failure, when the server refused it for having
    // no free connection (its words); empty otherwise.
    QString reconnectRefused;
    QHash<QString, QString> kept; // function -> value, called again after a reconnect
    // A reconnect is under way: its own statements and calls (the session's
    // set-up, the calls kept) never reconnect, so that a link that fails
    // them each time ends the user's statement rather than nesting
    // reconnects without end.
    bool reconnecting = false;
    // Set from another thread (StatementCancel): the connection runs nothing
    // more, nor reconnects, until connect() gives it a new one.
    std::shared_ptr<std::atomic<bool>> stopped = std::make_shared<std::atomic<bool>>(false);
    bool waitRanOut = false; // the last flight's answer did not come in time
    QString writeCheck; // see requireBeforeWrites
    std::optional<QDeadlineTimer> deadline; // a WaitDeadline in force
};

// The polls' connection lives on a thread of its own: the table is shared,
// each entry is used only by its connection's thread, and a node-based map
// keeps every entry where it is while others come and go.
std::mutex gSessionsLock;

std::unordered_map<const Connection*, SessionState>& sessions()
{
    static std::unordered_map<const Connection*, SessionState> states;
    return states;
}

SessionState& session(const Connection* c)
{
    std::lock_guard<std::mutex> lock(gSessionsLock);
    return sessions()[c];
}

void dropSession(const Connection* c)
{
    std::lock_guard<std::mutex> lock(gSessionsLock);
    sessions().erase(c);
}

sqlite3* sqliteHandle(Connection& c)
{
    return *static_cast<sqlite3* const*>(c.database().driver()->handle().data());
}

void applyTimeout(Connection& c, int seconds)
{
    // Another process's write is waited for, up to the timeout, instead
    // of failing at once.
    sqlite3_busy_timeout(sqliteHandle(c), seconds > 0 ? seconds * 1000 : 24 * 3600 * 1000);
    session(&c).activeTimeout = seconds;
}

ServerWaitHook gWaitBegin = nullptr;
ServerWaitHook gWaitEnd = nullptr;
int gWaitDepth = 0; // the window's thread only

} // namespace

namespace connectiondetail {

const QString& lostTransactionSentence()
{
    static const QString s = QStringLiteral("The connection to the database was lost; the change was not saved. Please try again.");
    return s;
}

DbError cannotReconnect(const Connection& c)
{
    // A server whose every connection is taken is reachable and says why:
    // the user reads that it is full, not that the network failed.
    const QString& why = session(&c).reconnectRefused;
    if (!why.isEmpty())
        return DbError(why);
    return DbError(QStringLiteral("The connection to the database was lost and cannot be made again yet."));
}

// PostgreSQL, before anything of a transaction reaches the server: whether a
// session the server ended meanwhile (a restart) has said so on the socket.
// (Its last words and the end of the stream take two reads.)
bool serverEndedSession(PGconn* conn)
{
    return PQconsumeInput(conn) == 0 || PQconsumeInput(conn) == 0 || PQstatus(conn) == CONNECTION_BAD;
}

void checkNotStopped(const Connection& c)
{
    if (session(&c).stopped->load())
        throw DbError(QStringLiteral("The statement was cancelled: the connection is closing."));
}

int statementLimitSeconds(const Connection& c) { return session(&c).activeTimeout; }

int flightWaitMs(const Connection& c)
{
    // The window waits on the program's own connection alone: the polls'
    // runs on a thread of its own, whose answer the window waits for only
    // until its own deadline, and is cancelled from there.
    if (&c != &db())
        return 0;
    const SessionState& s = session(&c);
    // A flight that tells the session a new limit runs under it; until it
    // is told, the one it had may still be in force.
    const int limit = qMax(s.shortTimeout > 0 ? s.shortTimeout : c.CommandTimeout(), s.activeTimeout);
    const bool unlimited = s.shortTimeout <= 0 && c.CommandTimeout() == 0;
    return unlimited ? 0 : limit * 1000 + kAnswerMarginMs;
}

QString writeCheck(const Connection& c) { return session(&c).writeCheck; }

int withinDeadline(const Connection& c, int ms)
{
    const std::optional<QDeadlineTimer>& deadline = session(&c).deadline;
    if (!deadline)
        return ms;
    // Past it, what is sent now is cut off at once.
    const int left = int(qBound(qint64(1), qint64(deadline->remainingTime()), qint64(std::numeric_limits<int>::max())));
    return ms > 0 ? qMin(ms, left) : left;
}

std::vector<ServerAnswer> exchange(Connection& c, const std::vector<ServerStatement>& flight)
{
    const int waitMs = withinDeadline(c, flightWaitMs(c));
    std::vector<ServerAnswer> answers = exchange(serverConnection(c), flight, waitMs);
    bool ranOut = false;
    for (const ServerAnswer& a : answers)
        ranOut = ranOut || a.unanswered;
    session(&c).waitRanOut = ranOut;
    if (ranOut)
        qCWarning(lcConnection).noquote() << "no answer from the server within" << waitMs << "ms: the connection was cut";
    return answers;
}

bool lastWaitRanOut(const Connection& c) { return session(&c).waitRanOut; }

void forgetSession(const Connection* c)
{
    SessionState& s = session(c);
    s.activeTimeout = 0;
    s.clockGeneration = -1;
}

// What the session must be told before the next statement (its timeout,
// the clock a test set), as statements of the server's that go first in
// that statement's flight; `told` marks them told once they went through.
// On SQLite it is done at once.
std::vector<ServerStatement> sessionStatements(Connection& c, int commandTimeout, std::function<void()>& told)
{
    std::vector<ServerStatement> flight;
    SessionState& s = session(&c);
    const int timeout = s.shortTimeout > 0 ? s.shortTimeout : commandTimeout;
    const int generation = Clock::generation();
    if (c.engine() == Engine::SQLite) {
        if (timeout != s.activeTimeout)
            applyTimeout(c, timeout);
        s.clockGeneration = generation; // GETDATE() asks the clock itself
        return flight;
    }
    const bool timeoutChanged = timeout != s.activeTimeout;
    const bool clockChanged = s.clockGeneration != generation;
    if (timeoutChanged) {
        // 0 means no limit on the server.
        const QByteArray ms = QByteArray::number(qlonglong(timeout) * 1000);
        flight.push_back(ServerStatement::command("SET statement_timeout = " + ms));
        flight.push_back(ServerStatement::command("SET lock_timeout = " + ms));
    }
    if (clockChanged) {
        // The server's GETDATE() reads the moment a test set, if any.
        const QString moment = Clock::isSet() ? sqliteDateTime(Clock::now()) : QString();
        flight.emplace_back(QByteArrayLiteral("select set_config('quillmere.now', ?, false)"), QVariantList{moment});
    }
    told = [&c, timeout, generation, timeoutChanged, clockChanged] {
        SessionState& state = session(&c);
        if (timeoutChanged)
            state.activeTimeout = timeout;
        if (clockChanged)
            state.clockGeneration = generation;
    };
    return flight;
}

// Before a statement or a transaction on SQLite: the session's timeout and clock.
void prepareSession(Connection& c, int commandTimeout)
{
    std::function<void()> told;
    (void)sessionStatements(c, commandTimeout, told);
}

DbError notOpen() { return DbError(QStringLiteral("The connection to the database is not open.")); }

void openAgainOrRefuse(Connection& c)
{
    if (c.isOpen())
        return;
    const bool knowsWhere = !(c.spec().isEmpty() && session(&c).lostSpec.isEmpty());
    if (c.transactionDepth() > 0 || !knowsWhere)
        throw notOpen();
    // A connection the server or the network dropped, which cannot be made
    // again now: the next statement tries again.
    if (!reconnect(c))
        throw cannotReconnect(c);
}

UserWait::UserWait(Connection* c)
    : m_on(gWaitBegin && c == &db() && QCoreApplication::instance()
           && QThread::currentThread() == QCoreApplication::instance()->thread())
{
    if (m_on && gWaitDepth++ == 0)
        gWaitBegin();
}

UserWait::~UserWait()
{
    if (m_on && --gWaitDepth == 0 && gWaitEnd)
        gWaitEnd();
}

} // namespace connectiondetail

void setServerWaitHooks(ServerWaitHook begin, ServerWaitHook end)
{
    gWaitBegin = begin;
    gWaitEnd = end;
}

ShortTimeout::ShortTimeout(Connection& c, int seconds) : m_c(c), m_previous(session(&c).shortTimeout)
{
    session(&c).shortTimeout = qMax(1, seconds);
}

ShortTimeout::~ShortTimeout() { session(&m_c).shortTimeout = m_previous; }

WaitDeadline::WaitDeadline(Connection& c, int ms) : m_c(c) { session(&c).deadline = QDeadlineTimer(qMax(1, ms)); }

WaitDeadline::~WaitDeadline() { session(&m_c).deadline.reset(); }

void requireBeforeWrites(Connection& c, const QString& statement) { session(&c).writeCheck = statement; }

bool reconnect(Connection& c)
{
    checkNotStopped(c);
    SessionState& s = session(&c);
    const QString spec = c.spec().isEmpty() ? s.lostSpec : c.spec();
    if (spec.isEmpty())
        return false;
    if (c.isOpen() && !connectionLost(c))
        return true;
    // Under a deadline a new connection is made only while time is left,
    // and waits for the server no longer (openPostgres).
    if (s.reconnecting || (s.deadline && s.deadline->hasExpired()))
        return false;
    const QHash<QString, QString> kept = s.kept;
    const QString check = s.writeCheck;
    s.reconnecting = true;
    const auto done = qScopeGuard([&c] { session(&c).reconnecting = false; });
    try {
        // The transaction the lost connection held is gone with it.
        c.connect(spec, false);
    } catch (const DbError& e) {
        session(&c).lostSpec = spec; // the next statement tries again
        session(&c).kept = kept;
        session(&c).writeCheck = check;
        session(&c).reconnectRefused = dbmessage::isServerFull(e.Description()) ? e.Description() : QString();
        return false;
    }
    session(&c).kept = kept;
    session(&c).writeCheck = check;
    session(&c).reconnectRefused.clear();
    for (auto it = kept.cbegin(); it != kept.cend(); ++it) {
        try {
            c.sealedScalar(it.key(), {it.value()});
        } catch (const DbError&) {
            // A call whose link was lost as well: the user's statement ends
            // as after any reconnect that failed, and the next one tries
            // again with the calls still kept.
            if (c.isOpen() && !connectionLost(c))
                throw;
            qCWarning(lcConnection).noquote() << "the connection was lost again while" << it.key().section(QLatin1Char('('), 0, 0)
                                              << "was called after a reconnect";
            return false;
        }
    }
    return c.isOpen() && !connectionLost(c);
}

void keepSessionCall(Connection& c, const QString& function, const QString& value)
{
    if (value.isEmpty())
        session(&c).kept.remove(function);
    else
        session(&c).kept.insert(function, value);
}

QString connectionOption(Connection& c, const QString& keyword)
{
    if (c.engine() != Engine::PostgreSQL || !c.isOpen())
        return QString();
    auto* conn = *static_cast<PGconn* const*>(c.database().driver()->handle().data());
    QString value;
    PQconninfoOption* info = conn ? PQconninfo(conn) : nullptr;
    for (PQconninfoOption* o = info; o && o->keyword; ++o)
        if (o->val && keyword == QLatin1String(o->keyword))
            value = QString::fromUtf8(o->val);
    PQconninfoFree(info);
    return value;
}

bool isReadOnly(Connection& c)
{
    if (!c.isOpen())
        return false;
    if (c.engine() == Engine::SQLite) {
        if (sqlite3_db_readonly(sqliteHandle(c), "main") == 1)
            return true;
        // The journal beside the file must be writable too.
        const QFileInfo fi(c.database().databaseName());
        return !fi.isWritable() || !QFileInfo(fi.absolutePath()).isWritable();
    }
    return c.scalar(QStringLiteral("select current_setting('transaction_read_only')")).toString() == QLatin1String("on");
}

Connection::Connection(const QString& connectionName) : m_name(connectionName) { }

Connection::~Connection()
{
    close();
    dropSession(this);
}
struct StatementCancel::Server {
    PGcancel* cancel = nullptr;
    ~Server() { PQfreeCancel(cancel); }
};

StatementCancel::StatementCancel(Connection& c) : m_stopped(session(&c).stopped)
{
    if (!c.isOpen())
        return;
    if (c.engine() == Engine::SQLite) {
        m_sqlite = sqliteHandle(c);
        return;
    }
    auto* conn = *static_cast<PGconn* const*>(c.database().driver()->handle().data());
    if (!conn)
        return;
    m_server = std::make_shared<Server>();
    m_server->cancel = PQgetCancel(conn);
    // A descriptor of our own: shutting it down reaches this connection's
    // socket even after a reconnect closed it, and never a stranger's that
    // took its number.
    if (PQsocket(conn) >= 0)
        m_socket = ::dup(PQsocket(conn));
}

StatementCancel::~StatementCancel()
{
    if (m_socket >= 0)
        ::close(m_socket);
}

namespace {

// Marks the connection stopped and interrupts the file's engine; false once
// the connection was let go.
bool stopConnection(const std::shared_ptr<std::atomic<bool>>& stopped, sqlite3* handle)
{
    if (!stopped)
        return false;
    stopped->store(true);
    if (handle)
        sqlite3_interrupt(handle);
    return true;
}

} // namespace

void StatementCancel::cancel()
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (!stopConnection(m_stopped, m_sqlite))
        return;
    if (m_server && m_server->cancel) {
        // The request goes on a connection of its own, which a stalled server
        // may hold: the caller does not wait for it.
        std::thread([server = m_server] {
            char why[256];
            PQcancel(server->cancel, why, int(sizeof why));
        }).detach();
    }
}

void StatementCancel::cutOff()
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (!stopConnection(m_stopped, m_sqlite))
        return;
    if (m_socket >= 0)
        ::shutdown(m_socket, SHUT_RDWR);
}

void StatementCancel::disarm()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_stopped.reset();
    m_sqlite = nullptr;
}

void Connection::connect(const QString& spec, bool createIfMissing)
{
    // The workstation's zone is read before TZ is pinned below.
    (void)workstationTimeZone();
    // Every date-time read from the database is a local time. Without TZ the C
    // library looks at /etc/localtime again for each conversion, which made
    // reading a date column several times slower than reading the row.
    static const bool tzFixed = [] {
        if (qEnvironmentVariableIsEmpty("TZ") && QFileInfo::exists(QStringLiteral("/etc/localtime"))) {
            qputenv("TZ", ":/etc/localtime");
            tzset();
        }
        return true;
    }();
    Q_UNUSED(tzFixed);
    // A reconnect to the same database keeps the memory of a save left in
    // doubt; a connection to another one (or after a close) starts without.
    const QString before = m_spec.isEmpty() ? session(this).lostSpec : m_spec;
    if (spec != before) {
        m_undecided.clear();
        m_doubts.clear();
        m_serverIdleLimitMs = 0;
    }
    close();
    session(this).stopped = std::make_shared<std::atomic<bool>>(false);
    if (spec.trimmed().isEmpty())
        throw DbError(QStringLiteral("No database is configured."));
    if (isPostgresSpec(spec))
        openPostgres(spec);
    else
        openSqlite(spec, createIfMissing);
    m_spec = spec;
    ++m_connects;
    session(this).lostSpec.clear();
    session(this).kept.clear();
    session(this).writeCheck.clear();
    // What every new session is told, first and after a reconnect.
    forgetSession(this);
    if (m_engine == Engine::PostgreSQL)
        startServerSession();
}

void Connection::startServerSession()
{
    // What every new session is told, in one flight: whose session it is,
    // read before anything of this workstation's is told to it, and the
    // settings, made by the server only in the connection's own session; a
    // pooler's is left as it was found.
    PGconn* conn = serverConnection(*this);
    const auto flight = [&](const QString& zone) {
        ++m_roundTrips;
        return connectiondetail::exchange(*this, {ownSessionRead(), sessionSettings(PQbackendPID(conn), m_readOnly, workstationName(), zone)});
    };
    std::vector<ServerAnswer> answers = flight(workstationTimeZone());
    if (!answers.front().ok)
        throwServerFailure(answers.front());
    if (!answers.back().ok) {
        if (connectionLost(*this))
            throwServerFailure(answers.back());
        // A zone name the server does not know, which undid the flight: its
        // offset now, written the POSIX way.
        const int m = QDateTime::currentDateTime().offsetFromUtc() / 60;
        answers = flight(QStringLiteral("WS%1%2:%3").arg(m > 0 ? QLatin1Char('-') : QLatin1Char('+')).arg(qAbs(m) / 60, 2, 10, QLatin1Char('0')).arg(qAbs(m) % 60, 2, 10, QLatin1Char('0')));
        for (const ServerAnswer& a : answers)
            if (!a.ok)
                throwServerFailure(a);
    }
    const PGresult* read = answers.front().result.get();
    if (!ownSession(read, answers.back().result.get(), conn, m_db.hostName())) {
        const QString host = m_db.hostName();
        close();
        throw pooledSession(host);
    }
    if (!m_readOnly && !PQgetisnull(read, 0, 2))
        m_serverIdleLimitMs = QByteArray(PQgetvalue(read, 0, 2)).toInt();
}

void Connection::openPostgres(const QString& spec)
{
    const ServerAddress address = serverAddress(spec);
    // libpq's own options travel in the address's query: sslmode, sslrootcert,
    // connect_timeout, ...
    QStringList options = address.options;
    bool timeoutGiven = false;
    bool userTimeoutGiven = false;
    for (const QString& o : std::as_const(options)) {
        timeoutGiven = timeoutGiven || o.startsWith(QLatin1String("connect_timeout="));
        userTimeoutGiven = userTimeoutGiven || o.startsWith(QLatin1String("tcp_user_timeout="));
    }
    if (!timeoutGiven) {
        // Under a WaitDeadline no longer than what is left of it (the client
        // library waits 2 seconds at least).
        const std::optional<QDeadlineTimer>& deadline = session(this).deadline;
        const qint64 left = deadline ? (deadline->remainingTime() + 999) / 1000 : 10;
        options << QStringLiteral("connect_timeout=%1").arg(qBound(qint64(2), left, qint64(10)));
    }
    // What the workstation sent and the server never acknowledged (a server
    // that stopped, a cable pulled) fails the connection after 30 seconds
    // instead of the system's quarter of an hour.
    if (!userTimeoutGiven)
        options << QStringLiteral("tcp_user_timeout=30000");
    // A server that vanished without closing the connection is noticed
    // within a minute instead of hanging the next statement.
    options << QStringLiteral("keepalives=1") << QStringLiteral("keepalives_idle=30")
            << QStringLiteral("keepalives_interval=10") << QStringLiteral("keepalives_count=3");
    // The program's statements are written for standard strings (a
    // backslash in '…' is a backslash): the session has them from its start,
    // whatever the server, the database or the role keeps for others.
    options << QStringLiteral("options='-c standard_conforming_strings=on'");
    // The values written into the program's statements are quoted by libpq
    // for the encoding the session reads them in: the session states it
    // from its start, rather than from the driver's later SET.
    options << QStringLiteral("client_encoding=UTF8");
    m_engine = Engine::PostgreSQL;
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_name);
    // An empty host is the server's default local socket, as for libpq.
    m_db.setHostName(address.host);
    m_db.setPort(address.port);
    m_db.setUserName(address.user);
    // Without a password in the address libpq reads PGPASSWORD or ~/.pgpass.
    m_db.setPassword(address.password);
    m_db.setDatabaseName(address.dbname);
    m_db.setConnectOptions(options.join(QLatin1Char(';')));
    if (!m_db.open()) {
        const QString why = driverWords(m_db.lastError());
        qCWarning(lcConnection).noquote() << "connecting to" << serverShown(address.host) << "failed:" << why;
        close();
        throw notReached(address.host, why);
    }
    if (!standardStrings(serverConnection(*this))) {
        close();
        throw failure(nonStandardStrings());
    }
    if (!utf8Client(serverConnection(*this))) {
        close();
        throw failure(otherClientEncoding());
    }
}

void Connection::close()
{
    if (m_db.isValid()) {
        // The file itself takes what the journal holds before it is let go:
        // a copy of the file, or a reader that ignores the journal, sees every
        // row. (Another connection still reading keeps the rest for later.)
        if (m_db.isOpen() && m_engine == Engine::SQLite && m_depth == 0 && !m_readOnly) {
            sqlite3* handle = sqliteHandle(*this);
            if (handle && !sqlite3_db_readonly(handle, "main"))
                sqlite3_wal_checkpoint_v2(handle, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        }
        if (m_db.isOpen())
            m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    m_depth = 0;
    m_lost = false;
    m_begun = false;
    m_writeChecked = false;
    m_pending.clear();
    m_xid = QVariant();
    forgetSession(this);
    session(this).lostSpec.clear();
    m_mapCache.clear();
    m_functions.clear();
    m_spec.clear();
}

bool Connection::isOpen() const { return m_db.isValid() && m_db.isOpen(); }

QString Connection::serverName() const
{
    return m_engine == Engine::PostgreSQL ? m_db.hostName() : workstationName();
}

QString Connection::databaseName() const { return m_db.databaseName(); }
QString Connection::userName() const { return m_db.userName(); }
QString Connection::password() const { return m_db.password(); }

QString Connection::ConnectionString() const
{
    if (m_engine == Engine::PostgreSQL)
        return addressOf(m_db.hostName(), m_db.port(), m_db.userName(), m_db.databaseName());
    return m_db.databaseName();
}

QString Connection::workstationName()
{
    static const QString name = [] {
        QString n = qEnvironmentVariable("QUILLMERE_WORKSTATION");
        if (n.isEmpty())
            n = QSysInfo::machineHostName();
        return n.isEmpty() ? QStringLiteral("WORKSTATION") : n.toUpper();
    }();
    return name;
}

void Connection::setCommandTimeout(int seconds)
{
    // Told to the server before the next statement.
    m_commandTimeout = qMax(0, seconds);
}

QString Connection::mapped(const QString& sql)
{
    auto it = m_mapCache.constFind(sql);
    if (it != m_mapCache.constEnd())
        return it.value();
    const QString m = mapSql(sql, m_engine);
    if (m_mapCache.size() > 4000)
        m_mapCache.clear();
    m_mapCache.insert(sql, m);
    return m;
}

void Connection::raw(const QString& sql)
{
    if (m_engine == Engine::PostgreSQL) {
        ++m_roundTrips;
        const std::vector<ServerAnswer> answer = connectiondetail::exchange(*this, {ServerStatement::command(sql.toUtf8())});
        if (!answer.front().ok)
            throw failure(answer.front().error, answer.front().code);
        return;
    }
    QSqlQuery q(m_db);
    if (!q.exec(sql))
        throw failure(q.lastError());
}

int Connection::run(const QString& sql, const QVariantList& params, RecordSet* rows)
{
    const UserWait wait(this);
    checkNotStopped(*this);
    // Text longer than its column is refused here, for every save of the
    // program and every stored procedure alike, before the server sees it.
    columnwidths::check(sql, params);
    // What the statement does matters where a save can end in doubt: on
    // the server, for a connection that writes.
    const StatementKind kind = m_engine != Engine::PostgreSQL || m_readOnly ? StatementKind::Read : statementKind(sql);
    // What was read ahead is older than this write: it answers no later read.
    if (kind == StatementKind::Write || locksRows(sql))
        m_held.clear();
    if (kind == StatementKind::Write && m_depth == 0 && !m_lost)
        return runAlone(sql, params, rows);
    if (kind == StatementKind::Write && !m_postChecked && !m_lost) {
        checkPost();
        m_postChecked = true;
    }

    // A statement of a transaction the server dropped runs nowhere: on a new
    // connection it would run alone and be kept.
    if (m_lost)
        throw DbError(lostTransactionSentence());
    openAgainOrRefuse(*this);

    QVariantList values;
    values.reserve(params.size());
    for (const QVariant& v : params)
        values << bindable(v, m_engine);

    if (m_engine == Engine::PostgreSQL) {
        // A plain read before the transaction's first write reads what it
        // would read inside it, and needs no transaction on the server.
        const bool plainRead = kind == StatementKind::Read && !locksRows(sql);
        const bool posted = postPending();
        const bool inTransaction = m_depth > 0 && (m_begun || !plainRead || posted);
        return runServer(sql, values, rows, inTransaction, kind == StatementKind::Read);
    }

    // SQLite: one attempt at the statement.
    prepareSession(*this, m_commandTimeout);
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!execBound(q, mapped(sql), values)) {
        // A trigger's RAISE on the file's engine refuses in the user's
        // words, as the server's functions do (their SQLSTATE P0001).
        const bool raised = sqlite3_extended_errcode(sqliteHandle(*this)) == SQLITE_CONSTRAINT_TRIGGER;
        const DbError why = raised ? failure(driverWords(q.lastError()), QStringLiteral("P0001")) : failure(q.lastError());
        q.finish();
        throw why;
    }
    int affected = 0;
    if (rows)
        *rows = RecordSet::fromQuery(q);
    else
        affected = q.numRowsAffected();
    q.finish();
    return affected;
}

int Connection::runServer(const QString& sql, const QVariantList& values, RecordSet* rows, bool inTransaction, bool rerunnable)
{
    const QByteArray text = mapped(sql).toUtf8();
    // One flight: what the session must be told, the transaction's BEGIN
    // when this statement opens it, what waits for the transaction's next
    // statement, then the statement itself. A savepoint around it keeps the
    // server's behaviour of the hospital's, where only a failed statement is
    // lost and its caller decides what to do; a write run alone has no
    // caller to go on after its failure. Until the transaction has its
    // number (the server gives one at its first change), the flight asks for
    // it, for asking about the transaction should the answer to its COMMIT
    // be lost.
    auto once = [&](bool& opened) -> int {
        // A session the server ended while no transaction was on it is
        // reopened without a word to the user.
        if (!m_begun && serverEndedSession(serverConnection(*this)) && !reconnectBeforeBegin())
            throw cannotReconnect(*this);
        // Anything but a plain read inside the transaction may write.
        const bool writes = inTransaction && (!rerunnable || locksRows(sql) || postPending());
        Opening opening = openingFlight(inTransaction && !m_begun, inTransaction, writes);
        if (!inTransaction && !rerunnable && !opening.flight.empty()) {
            // A command outside a transaction (CREATE DATABASE, VACUUM) runs
            // alone: a flight is one transaction on the server.
            ++m_roundTrips;
            for (const ServerAnswer& a : connectiondetail::exchange(*this, opening.flight))
                if (!a.ok)
                    throwServerFailure(a);
            opening.told();
            opening = Opening();
        }
        opened = opening.begins;
        std::vector<ServerStatement>& flight = opening.flight;
        const bool guard = inTransaction && !m_alone;
        if (guard)
            flight.push_back(ServerStatement::command("SAVEPOINT qm_stmt"));
        const size_t statement = flight.size();
        flight.emplace_back(text, values);
        if (guard)
            flight.push_back(ServerStatement::command("RELEASE SAVEPOINT qm_stmt"));
        const bool askNumber = inTransaction && !m_readOnly && m_xid.isNull();
        if (askNumber)
            flight.push_back(ServerStatement::command("select txid_current_if_assigned()"));

        ++m_roundTrips;
        const std::vector<ServerAnswer> answers = connectiondetail::exchange(*this, flight);
        // A flight cut off is taken whole as not done: the caller decides
        // from the connection whether it runs again.
        if (connectionLost(*this)) {
            for (const ServerAnswer& a : answers)
                if (!a.ok)
                    throwServerFailure(a);
            throw DbError(lostTransactionSentence());
        }
        // What went through is done, up to the first failure.
        const size_t i = openingDone(opening, answers);
        if (guard && !answers[i].ok)
            throwServerFailure(answers[i]);
        const ServerAnswer& answer = answers[statement];
        if (!answer.ok) {
            if (guard) {
                // The transaction goes on without the failed statement.
                m_pending.append({QStringLiteral("ROLLBACK TO SAVEPOINT qm_stmt"), {}, false});
                m_pending.append({QStringLiteral("RELEASE SAVEPOINT qm_stmt"), {}, false});
            }
            throwServerFailure(answer);
        }
        if (askNumber && answers.back().ok && !PQgetisnull(answers.back().result.get(), 0, 0))
            m_xid = QVariant(QByteArray(PQgetvalue(answers.back().result.get(), 0, 0)).toLongLong());
        if (rows) {
            *rows = serverRows(answer.result.get(), mapped(sql));
            return 0;
        }
        return QByteArray(PQcmdTuples(answer.result.get())).toInt();
    };

    bool opened = false;
    const bool posted = postPending();
    try {
        return once(opened);
    } catch (const DbError&) {
        // A server that went away and came back: a read is tried once more
        // on a new connection, when nothing of a transaction had reached the
        // server before it (a read that opens one included). Inside one the
        // transaction is gone: the caller hears of it, and so does every
        // later statement of it until its owner ends it. Anything else may
        // have been done before the answer was lost: run again it could be
        // done twice.
        if (!connectionLost(*this))
            throw;
        // An answer the server held back past the limit is not asked for
        // again: it would be waited for as long once more. The next
        // statement opens the connection anew.
        const bool ranOut = lastWaitRanOut(*this);
        const bool again = rerunnable && (!inTransaction || (opened && !posted)) && !ranOut;
        if (inTransaction && !again)
            loseTransaction();
        if (ranOut)
            throw;
        const bool reconnected = reconnectBeforeBegin();
        if (!again)
            throw DbError(QStringLiteral("The connection to the database was lost, and it cannot be known whether this was "
                                         "done. Please check before doing it again."));
        if (!reconnected)
            throw cannotReconnect(*this);
        try {
            return once(opened);
        } catch (const DbError&) {
            if (inTransaction && connectionLost(*this))
                loseTransaction();
            throw;
        }
    }
}

bool Connection::reconnectBeforeBegin()
{
    // Opening anew forgets the transaction's levels: nothing of them had
    // reached the server, and they are kept for the next statement.
    const int depth = m_depth;
    const bool postChecked = m_postChecked;
    const bool alone = m_alone;
    const QList<Pending> pending = m_pending;
    const bool reconnected = reconnect(*this);
    m_depth = depth;
    m_postChecked = postChecked;
    m_alone = alone;
    m_pending = pending;
    m_begun = false;
    m_writeChecked = false;
    m_xid = QVariant();
    return reconnected;
}

int Connection::runAlone(const QString& sql, const QVariantList& params, RecordSet* rows)
{
    begin();
    m_alone = true;
    try {
        const int affected = run(sql, params, rows);
        m_alone = false;
        CommitTrans();
        return affected;
    } catch (...) {
        m_alone = false;
        // An outermost commit that failed has ended the transaction already.
        if (m_depth > 0)
            RollbackAfterFailure();
        throw;
    }
}

RecordSet Connection::open(const QString& sql, const QVariantList& params)
{
    if (const RecordSet* answer = held(sql, params))
        return *answer;
    noticeDrift(sql, params);
    RecordSet rs;
    run(sql, params, &rs);
    return rs;
}

RecordSet Connection::openLocked(const QString& sql, const QVariantList& params)
{
    return open(m_engine == Engine::PostgreSQL ? sql + QStringLiteral(" FOR UPDATE") : sql, params);
}

RecordSet Connection::openShared(const QString& sql, const QVariantList& params)
{
    return open(m_engine == Engine::PostgreSQL ? sql + QStringLiteral(" FOR SHARE") : sql, params);
}

int Connection::execute(const QString& sql, const QVariantList& params)
{
    return run(sql, params, nullptr);
}

void Connection::post(const QString& sql, const QVariantList& params)
{
    if (m_engine != Engine::PostgreSQL || m_depth == 0 || m_lost || !isOpen()) {
        run(sql, params, nullptr);
        return;
    }
    columnwidths::check(sql, params);
    m_held.clear();
    if (!m_postChecked) {
        checkPost();
        m_postChecked = true;
    }
    QVariantList values;
    values.reserve(params.size());
    for (const QVariant& v : params)
        values << bindable(v, m_engine);
    m_pending.append({mapped(sql), values, true});
}

QVariant Connection::scalar(const QString& sql, const QVariantList& params)
{
    RecordSet rs = open(sql, params);
    if (rs.Eof() || rs.FieldCount() == 0)
        return QVariant();
    return rs.Fields(0).Value();
}

qlonglong Connection::lastInsertId(const QString& qualifiedTable)
{
    if (m_engine == Engine::SQLite)
        return scalar(QStringLiteral("select last_insert_rowid()")).toLongLong();
    Q_UNUSED(qualifiedTable);
    return scalar(QStringLiteral("select lastval()")).toLongLong();
}

RecordSet Connection::call(const QString& procedure, QVariantList& params)
{
    const UserWait wait(this);
    const std::optional<ProcedureInfo> p = procedures::lookup(procedure);
    if (!p)
        throw DbError(QStringLiteral("Could not find stored procedure '%1'.").arg(procedure), 2812);
    begin();
    const int level = m_depth;
    try {
        RecordSet rs = p->body(*this, params);
        CommitTrans();
        return rs;
    } catch (...) {
        // An outermost commit that failed has ended the transaction already.
        if (m_depth >= level)
            RollbackAfterFailure();
        throw;
    }
}

RecordSet Connection::call(const QString& procedure, const QVariantList& params)
{
    QVariantList copy = params;
    return call(procedure, copy);
}

Connection& db()
{
    // Never destroyed: it must outlive every window and timer, and Qt's own
    // driver registry is gone by the time static objects are destroyed.
    static Connection* c = new Connection;
    return *c;
}
