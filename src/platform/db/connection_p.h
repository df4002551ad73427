#pragma once
// What the connection's own files share (connection.cpp, readahead.cpp,
// transaction.cpp, sqlitefile.cpp, lostcommit.cpp, rowstream.cpp); nothing
// outside platform/db includes it.
#include "platform/db/dberror.h"
#include "platform/db/sqlmap.h"

#include "platform/db/recordset.h"

#include <QByteArray>
#include <QDateTime>
#include <QLoggingCategory>
#include <QSqlError>
#include <QString>
#include <QVariantList>

#include <libpq-fe.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Connection;
class QSqlQuery;

Q_DECLARE_LOGGING_CATEGORY(lcConnection)

namespace connectiondetail {

// A value as it is bound to a statement of the engine; refuses what no
// column can keep (a date that names no day, a year outside 1900-9999,
// text with a NUL character).
QVariant bindable(const QVariant& v, Engine engine);

// SQLite: runs the statement with its values bound (rowstream.cpp).
bool execBound(QSqlQuery& q, const QString& sql, const QVariantList& values);

// The driver's own words for a failure, as the log keeps them.
QString driverWords(const QSqlError& e);

// A failure of the driver or the server as the user reads it: a sentence of
// what happened and what to do. The driver's words go to the log and stay
// in the error's detail.
DbError failure(const QString& words, const QString& code = QString());
DbError failure(const QSqlError& e);

// A date-time as SQLite keeps it (text), with its milliseconds when it has any.
QString sqliteDateTime(const QDateTime& dt);

// PostgreSQL: the server dropped the connection.
bool connectionLost(Connection& c);

// What a statement does to the database, told from its text: a read may be
// run again after a lost answer; a write (a row inserted, changed or
// deleted) is a post, which the in-doubt guard may refuse and which is never
// run again blindly; anything else (a table made or dropped) is neither.
enum class StatementKind { Read,
                           Write,
                           Other };
StatementKind statementKind(const QString& sql);
// A read that locks the rows it reads (FOR UPDATE, FOR SHARE): it belongs
// to the transaction that holds the locks.
bool locksRows(const QString& sql);

// PostgreSQL (connectionchecks.cpp): whether the server reads the session's text
// with standard strings (a backslash in '…' is a backslash), as the
// program's statements are written; the server tells it without a round
// trip. The words of the failure of a session without them.
bool standardStrings(PGconn* conn);
const QString& nonStandardStrings();
// PostgreSQL (connectionchecks.cpp): whether the server reads the session's text
// in UTF8, the encoding the program writes it in and libpq quotes its
// values for (the server tells it without a round trip). The words of the
// failure of a session in another encoding.
bool utf8Client(PGconn* conn);
const QString& otherClientEncoding();
// The server as the user's messages name it: its host, or the local socket.
QString serverShown(const QString& host);
// Why a server was not reached (the client library's words), as the user
// reads it: a pooler that refused the session's start-up options, no free
// connection, a password, SSL or a name refused, or no way through.
DbError notReached(const QString& host, const QString& why);
// A bound value as the server reads it in text.
QByteArray serverText(const QVariant& bound);
// A value the server answered in text, as the program reads it (the
// types the rest of the program expects: int, qlonglong, double, QDate,
// QDateTime in the workstation's local time, bool, text).
QVariant serverValue(const char* value, int length, unsigned int type);
// The rows of an answer.
// sql: the statement as sent, whose spelling the columns' names keep.
RecordSet serverRows(const PGresult* r, const QString& sql);

// One statement of a flight: its text as the program wrote it for the
// server, its values (one for each '?' outside quotes and comments) as the
// server reads them in text (nothing for a null).
struct ServerStatement {
    ServerStatement(const QByteArray& sql, const QVariantList& bound);
    // A command without values.
    static ServerStatement command(const QByteArray& sql) { return ServerStatement(sql, {}); }
    QByteArray text;
    std::vector<std::optional<QByteArray>> values;
};
struct ServerAnswer {
    std::unique_ptr<PGresult, void (*)(PGresult*)> result{nullptr, PQclear};
    bool ok = false;
    bool skipped = false; // not run: a statement before it in the flight failed
    QString error; // the server's or the client library's words
    QString code; // SQLSTATE
    bool unanswered = false; // the flight's wait ran out before this answer came: its link was cut
};
// Sends the statements in one flight (one round trip, one message the
// server reads whole before it runs any of it, the values quoted by the
// client library) and reads their answers in order. Nothing after a failed
// statement is done (each one after it answers skipped); a COMMIT the
// server answered with ROLLBACK has failed. A flight cut on its way is not
// run at all: inside a transaction block the server waits for its rest idle
// in the transaction, where its limit for an idle transaction ends the
// session. A lost connection leaves the answers it did not get as failed,
// with the words of the client library.
// A flight waits at most `waitMs` for its answers (0: as long as they
// take): past it the connection's link is cut, so that the connection is
// lost, not left mid-answer, and every answer not in hand is unanswered.
std::vector<ServerAnswer> exchange(PGconn* conn, const std::vector<ServerStatement>& flight, int waitMs);
// The same on a connection's server session, waiting what flightWaitMs
// allows; whether the last one's wait ran out is kept with the connection.
std::vector<ServerAnswer> exchange(Connection& c, const std::vector<ServerStatement>& flight);
// How long a flight of the program's own connection (db(), the one the
// window waits on) waits for its answers: the statement limit its session
// runs under (the command timeout, or a short one) and kAnswerMarginMs, as
// every answer the server gives comes within that limit (its own timeout
// cancels a statement that runs longer). 0 (as long as they take) where the
// session has no limit, and for any other connection.
int flightWaitMs(const Connection& c);
// The margin past the statement limit after which an answer that has not
// come is taken as withheld (or its link as gone).
inline constexpr int kAnswerMarginMs = 1000;
// Whether the last flight's wait ran out: the server was reached and held
// its answer back, so the statement is not sent again on a new connection
// (it would wait as long once more, or be done twice).
bool lastWaitRanOut(const Connection& c);
// The words of a statement whose answer did not come in time.
QString unansweredWords(int waitMs);
// The client library's words for a connection it lost, or the program's
// when it has none.
QString lostWords(PGconn* conn);
// A failed answer as the user reads it.
DbError serverFailure(const ServerAnswer& a);
// Throws it: as LogInEnded when the server refused it because the log-in
// it was made under has ended (its functions' SQLSTATE for that).
[[noreturn]] void throwServerFailure(const ServerAnswer& a);
// The statement every transaction that may write runs first, in the flight
// that carries its first write (requireBeforeWrites); empty: none.
QString writeCheck(const Connection& c);
// How long a wait of `ms` (0: as long as it takes) may last under the
// connection's WaitDeadline, if one is in force.
int withinDeadline(const Connection& c, int ms);
// The first flight of a new session (connectionchecks.cpp): the read of
// whose session it is (the server's process for it, another workstation's
// name in it, and its limit for an idle transaction), then the settings of
// the workstation's, which the server makes only when that read finds the
// session the connection's own: `key` is the process the start-up gave the
// key for. Whether the answers found it so (logged when not), and the
// refusal of a session that is not.
ServerStatement ownSessionRead();
ServerStatement sessionSettings(int key, bool readOnly, const QString& hostName, const QString& zone);
bool ownSession(const PGresult* read, const PGresult* settings, PGconn* conn, const QString& host);
DbError pooledSession(const QString& host);
// The server session under a connection; refuses a closed one.
PGconn* serverConnection(Connection& c);

// The session state the connection's files share (connection.cpp).
// The sentence a user reads when a change went with a lost connection.
const QString& lostTransactionSentence();
// The refusal of a statement whose lost connection could not be made again:
// in the words of why, when the server has no free connection left.
DbError cannotReconnect(const Connection& c);
// PostgreSQL, before anything of a transaction reaches the server: whether a
// session the server ended meanwhile (a restart) has said so on the socket.
bool serverEndedSession(PGconn* conn);
// Refuses a statement once the connection was stopped from another thread.
void checkNotStopped(const Connection& c);
// The statement limit the session was last told, in seconds (0: none).
int statementLimitSeconds(const Connection& c);
// What the server was told of the session is told again on its next statement.
void forgetSession(const Connection* c);
// What the session must be told before the next statement, as statements
// that go first in its flight; `told` marks them told once they went through.
std::vector<ServerStatement> sessionStatements(Connection& c, int commandTimeout, std::function<void()>& told);
// PostgreSQL: the first statements of a flight of the transaction: what the
// session must be told, the transaction's BEGIN when the flight opens it on
// the server, and the statements that waited for the transaction's next
// flight (its levels opened, its posts); and where each stands in it
// (Connection::openingFlight, Connection::openingDone).
struct Opening {
    std::vector<ServerStatement> flight;
    std::function<void()> told;
    size_t session = 0; // the statements that tell the session come first
    bool begins = false; // then BEGIN
    bool checks = false; // then the check of the log-in the writes are made under
    qsizetype waiting = 0; // then the statements that waited
};
// Before a statement or a transaction on SQLite: the session's timeout and clock.
void prepareSession(Connection& c, int commandTimeout);
// The refusal of a statement on a connection that is not open.
DbError notOpen();
// Before a statement or a transaction's begin: a connection that is not open
// opens again where it was, when it knows where and no transaction of it is
// under way; otherwise the statement is refused (notOpen), and when it
// cannot be opened again now, refused as after a lost connection
// (cannotReconnect).
void openAgainOrRefuse(Connection& c);

// Brackets what the user's own connection asks of the server on the
// window's thread, which cannot paint meanwhile.
class UserWait {
public:
    explicit UserWait(Connection* c);
    ~UserWait();
    UserWait(const UserWait&) = delete;
    UserWait& operator=(const UserWait&) = delete;

private:
    bool m_on;
};

} // namespace connectiondetail
