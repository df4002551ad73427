// Who is who: the log-in, the password hashes, the users' rights and the
// audit trail (see approle.h for the two engines' schemes).
#include "hospitaldb/approle.h"
#include "hospitaldb/approle_sql.h"
#include "hospitaldb/hospitaldb.h"
#include "hospitaldb/migrations.h"
#include "hospitaldb/passwords.h"
#include "platform/db/connection.h"
#include "platform/db/session.h"

#include <QRegularExpression>
#include <QScopeGuard>

#include <functional>
#include <utility>

namespace hospitaldb {

namespace {

QString gSession; // this workstation's session on PostgreSQL

// What a connection in the session runs first in every transaction that may
// write: the server goes on only while the log-in is live and the
// connection's own.
const QString kLiveSessionCheck = QStringLiteral("select password.require_live_session()");

// How long the log-out may take at most, whatever the server does: the
// program ends after it.
constexpr int kLogOutWithinMs = 3000;

QString hashSetting(Connection& c, const QString& employee)
{
    const Connection::Read read = hashSettingRead(employee);
    return c.scalar(read.sql, read.params).toString();
}

QString proofFor(const QString& setting, const QString& secret)
{
    return setting.isEmpty() ? QString() : argon2idWithSetting(setting, secret);
}

// The outcomes a check's function answers in their numbers (see
// kOutcomeNumber): a log-in's are the first three, a signature's all four.
// The call refuses any other number before its transaction ends.
constexpr int kLogInOutcomes = 2;
constexpr int kCheckOutcomes = 3;

PasswordCheck outcomeOf(int answer)
{
    switch (answer) {
    case 0:
        return PasswordCheck::Matches;
    case 2:
        return PasswordCheck::OtherDepartment;
    case 3:
        return PasswordCheck::LacksRight;
    default:
        return PasswordCheck::WrongIdOrPassword;
    }
}

// A session's token as the server makes it: 32 random bytes in hex.
bool wellFormedToken(const QString& token)
{
    // \z, not $: a line break after it would pass for the end.
    static const QRegularExpression re(QStringLiteral("\\A[0-9a-f]{64}\\z"));
    return re.match(token).hasMatch();
}

const QString kResumeSessionCall = QStringLiteral("password.resume_session(text)");

// The connection acts in the session from here on.
void holdSession(Connection& c, const QString& token)
{
    gSession = token;
    keepSessionCall(c, kResumeSessionCall, token);
    requireBeforeWrites(c, kLiveSessionCheck);
}

// The server's check of a password (a log-in's, a signature's): with the
// proof of a legacy Argon2id hash, computed with the salt and cost the
// server tells, and the function's other values after the password.
int serverPasswordCheck(Connection& c, const QString& function, const QString& employee, const QString& password, const QVariantList& more,
                        int highest, const std::function<void(int)>& read = {})
{
    const QString setting = hashSetting(c, employee);
    const QVariantList values = QVariantList{employee, password, proofFor(setting, password)} + more;
    return read ? c.sealedScalar(function, values, highest, read) : c.sealedScalar(function, values, highest);
}

const QString& lostLogIn()
{
    static const QString s = QStringLiteral("The connection to the database was lost while logging in, so nobody was logged in. "
                                            "Please log in again.");
    return s;
}

// The embedded engine: the program checks the hash itself.
struct StoredPassword {
    bool found = false;
    QString id;
    QString hash;
    QString department;
};

StoredPassword storedPassword(Connection& c, const QString& employee)
{
    StoredPassword p;
    RecordSet rs = c.open(QStringLiteral("SELECT EmployeeID, PasswordHash, OriginalDepartment FROM PASSWORD..tbpasswordmain WHERE EmployeeID = ?"),
                          {employee.trimmed()});
    if (employee.trimmed().isEmpty() || rs.Eof())
        return p;
    p.found = true;
    p.id = rs.Fields("EmployeeID").toString().trimmed();
    p.hash = rs.Fields("PasswordHash").toString();
    p.department = rs.Fields("OriginalDepartment").toString().trimmed();
    return p;
}

// The embedded engine: whether the employee's rights text holds the right
// (each piece after a bar, blanks aside; what stands before the first bar
// is none).
bool embeddedHoldsRight(Connection& c, const QString& employee, const QString& right)
{
    const QString rights = c.scalar(QStringLiteral("SELECT EmployeeRights FROM STATION..tbNurseUserRights WHERE EmployeeID = ?"), {employee}).toString();
    const QStringList pieces = rights.split(QLatin1Char('|'));
    for (qsizetype i = 1; i < pieces.size(); ++i)
        if (!pieces.at(i).trimmed().isEmpty() && pieces.at(i).trimmed() == right.trimmed())
            return true;
    return false;
}

bool embeddedMatch(const StoredPassword& p, const QString& password)
{
    // The hash is checked even for an unknown user, so the answer takes as
    // long either way and does not tell which IDs exist.
    static const QString dummy = hashPassword(QStringLiteral("no such user"));
    return verifyPassword(p.found ? p.hash : dummy, password) && p.found;
}

QString auditRemarksForRights(const QString& employee, const QString& before, const QString& after)
{
    return QStringLiteral("User rights of %1 changed from \"%2\" to \"%3\"").arg(employee, before, after);
}

void writeAudit(Connection& c, const QString& idNum, const QString& remarks, const QString& by, const QString& station)
{
    c.execute(QStringLiteral("INSERT INTO STATION..tbStationLogs (Idnum, Transdate, Remarks, UserID, Hostname, StationID) "
                             "VALUES (?, GETDATE(), ?, ?, HOST_NAME(), ?)"),
              {idNum, remarks, by, station});
}

} // namespace

void restrictApplicationRole(Connection& c, const QString& role)
{
    if (c.engine() != Engine::PostgreSQL)
        return;
    requirePlainRoleName(role);
    Transaction t(c);
    // Read, never written directly: the hashes are what the log-in checks,
    // the rights what every action checks.
    c.execute(QStringLiteral("REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON ALL TABLES IN SCHEMA password FROM %1").arg(role));
    c.execute(QStringLiteral("ALTER DEFAULT PRIVILEGES IN SCHEMA password REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON TABLES FROM %1").arg(role));
    c.execute(QStringLiteral("REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON station.tbnurseuserrights FROM %1").arg(role));
    // The audit trail grows and is read; what is in it stays.
    c.execute(QStringLiteral("REVOKE UPDATE, DELETE, TRUNCATE ON station.tbstationlogs FROM %1").arg(role));
    // A new row names only someone the server verified. The guard is made
    // here rather than with the functions, which the schema makes before
    // its tables.
    c.execute(QStringLiteral("CREATE OR REPLACE TRIGGER tbstationlogs_verified_actor BEFORE INSERT ON station.tbstationlogs "
                             "FOR EACH ROW EXECUTE FUNCTION station.audit_row_actor()"));
    // No hash is read at all, and no session or its signers: every column
    // but the hash is. The access codes are checked by the owner's function
    // alone.
    c.execute(QStringLiteral("REVOKE ALL ON password.tbloginsessions FROM %1").arg(role));
    c.execute(QStringLiteral("REVOKE ALL ON password.tbsessionsigners FROM %1").arg(role));
    c.execute(QStringLiteral("REVOKE ALL ON password.tbsessionseen FROM %1").arg(role));
    // The trace of failed checks is the server's alone: nobody who guesses
    // reads how far he got, or wipes it.
    for (const QString& table : checkTraceTables())
        c.execute(QStringLiteral("REVOKE ALL ON %1 FROM %2").arg(table, role));
    c.execute(QStringLiteral("REVOKE ALL ON SEQUENCE %1 FROM %2")
                  .arg(c.scalar(QStringLiteral("SELECT pg_get_serial_sequence('password.tbfailedchecks', 'checkid')")).toString(), role));
    c.execute(QStringLiteral("REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON station.tbnurseaccesscode FROM %1").arg(role));
    for (const auto& [table, hash] : {std::pair{"password.tbpasswordmain", "passwordhash"}, std::pair{"station.tbnurseaccesscode", "accesscodehash"}}) {
        const QString name = QLatin1String(table);
        c.execute(QStringLiteral("REVOKE SELECT ON %1 FROM %2").arg(name, role));
        const RecordSet cols = c.open(QStringLiteral("SELECT column_name FROM information_schema.columns "
                                                     "WHERE table_schema || '.' || table_name = ? AND column_name <> ? ORDER BY ordinal_position"),
                                      {name, QLatin1String(hash)});
        QStringList readable;
        for (int r = 0; r < cols.RecordCount(); ++r)
            readable << QLatin1Char('"') + cols.value(r, 0).toString().replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
        if (!readable.isEmpty())
            c.execute(QStringLiteral("GRANT SELECT (%1) ON %2 TO %3").arg(readable.join(QStringLiteral(", ")), name, role));
    }
    for (const QString& f : applicationRoleFunctions()) {
        c.execute(QStringLiteral("REVOKE ALL ON FUNCTION %1 FROM PUBLIC").arg(f));
        c.execute(QStringLiteral("GRANT EXECUTE ON FUNCTION %1 TO %2").arg(f, role));
    }
    t.commit();
}

namespace {

// The settings of the role's sessions in this database, each with the value
// as a statement gives it.
QList<std::pair<QString, QString>> orphanedSessionSettings(Connection& c, int idleSeconds)
{
    QList<std::pair<QString, QString>> settings{
        {QStringLiteral("idle_in_transaction_session_timeout"), QStringLiteral("'%1s'").arg(idleSeconds)},
        // A workstation that vanished is found out by the server within
        // 10 + 3 * 5 seconds of silence on an idle connection.
        {QStringLiteral("tcp_keepalives_idle"), QStringLiteral("10")},
        {QStringLiteral("tcp_keepalives_interval"), QStringLiteral("5")},
        {QStringLiteral("tcp_keepalives_count"), QStringLiteral("3")},
    };
    const int version = c.scalar(QStringLiteral("SELECT current_setting('server_version_num')::int")).toInt();
    // What the server sent to a workstation that vanished meanwhile, left
    // unacknowledged for 30 seconds, ends the connection: the keepalives
    // above only run while nothing is on its way (servers from 12 on).
    if (version >= 120000)
        settings.append({QStringLiteral("tcp_user_timeout"), QStringLiteral("30000")});
    // A statement that waits for a lock, or runs long, for a workstation
    // that is gone: servers before 14 cannot notice that until it ends.
    if (version >= 140000)
        settings.append({QStringLiteral("client_connection_check_interval"), QStringLiteral("'5s'")});
    return settings;
}

} // namespace

QStringList orphanedSessionStatements(Connection& c, const QString& role, int idleSeconds)
{
    requirePlainRoleName(role);
    // The database's name as the server quotes it: no name is pasted unquoted.
    const QString database = c.scalar(QStringLiteral("SELECT quote_ident(current_database())")).toString();
    QStringList out;
    for (const auto& [name, value] : orphanedSessionSettings(c, idleSeconds))
        out << QStringLiteral("ALTER ROLE %1 IN DATABASE %2 SET %3 = %4").arg(role, database, name, value);
    return out;
}

bool mayChangeRole(Connection& c, const QString& role)
{
    if (c.engine() != Engine::PostgreSQL)
        return true;
    // A superuser changes any role; a role with CREATEROLE one that is no
    // superuser, and from PostgreSQL 16 on only one it administers (one it
    // made itself, for instance).
    return c.scalar(QStringLiteral("SELECT me.rolsuper OR (me.rolcreaterole AND NOT r.rolsuper AND "
                                   "(current_setting('server_version_num')::int < 160000 "
                                   "OR pg_has_role(me.oid, r.oid, 'MEMBER WITH ADMIN OPTION'))) "
                                   "FROM pg_roles me, pg_roles r WHERE me.rolname = current_user AND r.rolname = ?"),
                    {role})
        .toBool();
}

QString limitOrphanedSessions(Connection& c, const QString& role, int idleSeconds)
{
    if (c.engine() != Engine::PostgreSQL)
        return {};
    const QStringList statements = orphanedSessionStatements(c, role, idleSeconds);
    const auto refused = [&c, &role] {
        return QStringLiteral("%1 may not change the role %2").arg(c.scalar(QStringLiteral("SELECT current_user")).toString(), role);
    };
    if (!mayChangeRole(c, role)) {
        // Asked rather than tried, so that no refusal of the server's
        // reaches the log. An administrator may have set them already.
        const QStringList set = roleSettings(c, role);
        for (const auto& [name, value] : orphanedSessionSettings(c, idleSeconds))
            if (!set.contains(name + QLatin1Char('=') + QString(value).remove(QLatin1Char('\''))))
                return refused();
        return {};
    }
    try {
        Transaction t(c);
        for (const QString& s : statements)
            c.execute(s);
        t.commit();
    } catch (const DbError& e) {
        // A role beyond the owner's reach in a way the question above did
        // not foresee: the caller says who has to set them.
        const QString why = e.Detail().isEmpty() ? e.Description() : e.Detail();
        if (!why.contains(QLatin1String("42501")) && !why.contains(QLatin1String("permission denied"), Qt::CaseInsensitive))
            throw;
        return refused();
    }
    return {};
}

QStringList roleSettings(Connection& c, const QString& role)
{
    QStringList out;
    if (c.engine() != Engine::PostgreSQL)
        return out;
    for (RecordSet rs = c.open(QStringLiteral("SELECT unnest(s.setconfig) FROM pg_db_role_setting s JOIN pg_roles r ON r.oid = s.setrole "
                                              "JOIN pg_database d ON d.oid = s.setdatabase WHERE r.rolname = ? AND d.datname = current_database()"),
                               {role});
         !rs.Eof(); rs.MoveNext())
        out << rs.Fields(0).toString();
    out.sort();
    return out;
}

Connection::Read hashSettingRead(const QString& employee) { return {QStringLiteral("SELECT password.hash_setting(?)"), {employee}}; }

Connection::Read employeeNameRead(const QString& employee)
{
    return {QStringLiteral("SELECT EmployeeID, LastName, FirstName, MiddleName FROM PASSWORD..tbpasswordmain WHERE EmployeeID = ?"), {employee}};
}

PasswordCheck checkPassword(Connection& c, const QString& employee, const QString& password, const QString& department,
                            const QString& right)
{
    if (c.engine() == Engine::PostgreSQL) {
        // Sent as a read: a check writes only its trace, and a window whose
        // save is in doubt must still be able to sign the next one. Sent
        // again after a lost answer, it traces at most one failure twice.
        return outcomeOf(serverPasswordCheck(c, QStringLiteral("password.check_password(text,text,text,text,text)"), employee, password,
                                             {department.trimmed(), right.trimmed()}, kCheckOutcomes));
    }
    const StoredPassword p = storedPassword(c, employee);
    if (!embeddedMatch(p, password))
        return PasswordCheck::WrongIdOrPassword;
    if (!department.trimmed().isEmpty() && p.department.compare(department.trimmed(), Qt::CaseInsensitive) != 0)
        return PasswordCheck::OtherDepartment;
    if (!right.trimmed().isEmpty() && !embeddedHoldsRight(c, p.id, right))
        return PasswordCheck::LacksRight;
    return PasswordCheck::Matches;
}

PasswordCheck logIn(Connection& c, const QString& employee, const QString& password, const QString& department)
{
    if (c.engine() != Engine::PostgreSQL)
        return checkPassword(c, employee, password, department);
    // A workstation that was in a log-in stays out of writing until a new
    // one is made: a wrong password when the log-in is asked again leaves
    // its writes refused, not unchecked.
    const bool wasLoggedIn = !gSession.isEmpty();
    logOut(c);
    const auto stillRefused = qScopeGuard([&c, wasLoggedIn] {
        if (wasLoggedIn && gSession.isEmpty())
            requireBeforeWrites(c, kLiveSessionCheck);
    });
    // The token is read back from the setting the log-in filled, by an
    // ordinary statement (the client library holds its answer in memory of
    // its own, whatever its length), inside the log-in's own transaction:
    // the server keeps the log-in only once the workstation holds its
    // token. A connection lost before then leaves no log-in behind, nor the
    // token in a held connection's setting (the server's limit for an idle
    // transaction ends that session, and the transaction with it). Only a
    // well-formed token logs in; anything else is rolled back.
    bool reading = false;
    QString token;
    const auto readToken = [&](int answer) {
        if (outcomeOf(answer) != PasswordCheck::Matches)
            return;
        reading = true;
        token = c.scalar(QStringLiteral("SELECT current_setting('quillmere.session', true)")).toString();
        if (!wellFormedToken(token)) {
            reading = false;
            throw DbError(QStringLiteral("The database server answered the log-in with something that is no log-in, so nobody was "
                                         "logged in. Please ask your IT department to check the connection to the server."));
        }
        // A connection made again to ask what became of the commit comes
        // back in the session.
        keepSessionCall(c, kResumeSessionCall, token);
    };
    PasswordCheck outcome = PasswordCheck::WrongIdOrPassword;
    try {
        outcome = outcomeOf(serverPasswordCheck(c, QStringLiteral("password.log_in(text,text,text,text)"), employee, password,
                                                {department.trimmed()}, kLogInOutcomes, readToken));
    } catch (const DbError&) {
        if (!reading)
            throw;
        // Lost before the commit, or after it with the server telling it
        // was not kept, or unable to tell: one the server kept after all is
        // ended while the workstation still holds its token.
        gSession = token;
        logOut(c);
        throw DbError(lostLogIn());
    }
    if (outcome != PasswordCheck::Matches)
        return outcome;
    holdSession(c, token);
    return PasswordCheck::Matches;
}

void logOut(Connection& c)
{
    const QString session = std::exchange(gSession, QString());
    requireBeforeWrites(c, QString());
    // A connection made again for the log-out (the server dropped the old
    // one) takes the log-in on first, so that the log-out ends it.
    const auto forget = qScopeGuard([&c] { keepSessionCall(c, kResumeSessionCall, QString()); });
    if (session.isEmpty() || c.engine() != Engine::PostgreSQL || !c.isOpen())
        return;
    try {
        const WaitDeadline within(c, kLogOutWithinMs);
        if (c.sealedScalar(QStringLiteral("password.log_out(text)"), {session}) == 0)
            qWarning("the log-in had already ended on the server, or was another connection's");
    } catch (const DbError& e) {
        // The token is gone from this workstation; the server's digest of it
        // only lingers, bound to this connection, and goes a few minutes
        // after the connection.
        qWarning("the log-out did not reach the server: %s", qUtf8Printable(e.Description()));
    }
}

void openSessionAsOwner(Connection& owner, const QString& employee)
{
    if (owner.engine() != Engine::PostgreSQL)
        return;
    gSession = owner.scalar(QStringLiteral("SELECT password.open_session(?)"), {employee}).toString();
    carrySession(db());
}

void carrySession(Connection& c)
{
    if (gSession.isEmpty() || c.engine() != Engine::PostgreSQL)
        return;
    // Read back rather than sent each time: the token travels only when the
    // connection lacks it.
    if (c.scalar(QStringLiteral("SELECT current_setting('quillmere.session', true)")).toString() != gSession)
        c.sealedScalar(kResumeSessionCall, {gSession});
    holdSession(c, gSession);
}

bool changePassword(Connection& c, const QString& employee, const QString& oldPassword, const QString& newPassword, const QString& station)
{
    if (c.engine() == Engine::PostgreSQL) {
        const QString setting = hashSetting(c, employee);
        return c.sealedWrite(QStringLiteral("password.change_password(text,text,text,text,text)"),
                             {employee, oldPassword, proofFor(setting, oldPassword), newPassword, station})
            == 1;
    }
    if (newPassword.isEmpty())
        throw DbError(QStringLiteral("A new password must not be empty."));
    const QString hash = hashPassword(newPassword);
    Transaction t(c);
    const StoredPassword p = storedPassword(c, employee);
    if (!embeddedMatch(p, oldPassword))
        return false;
    c.execute(QStringLiteral("UPDATE PASSWORD..tbpasswordmain SET PasswordHash = ?, PasswordChanged = GETDATE() WHERE EmployeeID = ?"),
              {hash, p.id});
    writeAudit(c, p.id, QStringLiteral("Password of %1 changed").arg(p.id), p.id, station);
    t.commit();
    return true;
}

bool checkAccessCode(Connection& c, const QString& code)
{
    if (c.engine() == Engine::PostgreSQL) {
        QStringList proofs;
        const RecordSet settings = c.open(QStringLiteral("SELECT * FROM station.access_code_settings()"));
        for (int r = 0; r < settings.RecordCount(); ++r)
            proofs << proofFor(settings.value(r, 0).toString(), code);
        return c.sealedScalar(QStringLiteral("station.check_access_code(text,text)"), {code, proofs.join(QLatin1Char('\n'))}) == 1;
    }
    const RecordSet rs = c.open(QStringLiteral("SELECT AccessCodeHash FROM STATION..tbNurseAccessCode ORDER BY AccessCodeID"));
    for (int r = 0; r < rs.RecordCount(); ++r)
        if (verifyPassword(rs.value(r, 0).toString(), code))
            return true;
    return false;
}

void saveUserRights(Connection& c, const QString& employee, const QString& rights, const QString& by, const QString& station)
{
    if (c.engine() == Engine::PostgreSQL) {
        c.sealedWrite(QStringLiteral("station.change_user_rights(text,text,text,text)"), {employee, rights, gSession, station});
        return;
    }
    const QString id = employee.trimmed();
    if (id.isEmpty())
        throw DbError(QStringLiteral("No employee was given for the user rights."));
    Transaction t(c);
    const QVariant before = c.scalar(QStringLiteral("SELECT EmployeeRights FROM STATION..tbNurseUserRights WHERE EmployeeID = ?"), {id});
    if (c.execute(QStringLiteral("UPDATE STATION..tbNurseUserRights SET EmployeeRights = ?, UpdatedBy = ?, UpdatedOn = GETDATE() "
                                 "WHERE EmployeeID = ?"),
                  {rights, by.trimmed(), id})
        == 0)
        c.execute(QStringLiteral("INSERT INTO STATION..tbNurseUserRights (EmployeeID, EmployeeRights, UpdatedBy, UpdatedOn) "
                                 "VALUES (?, ?, ?, GETDATE())"),
                  {id, rights, by.trimmed()});
    writeAudit(c, id, auditRemarksForRights(id, before.toString(), rights), by.trimmed(), station);
    t.commit();
}

} // namespace hospitaldb

namespace {
// A database set up before the owner's functions existed is sent back to
// quillmere-dbsetup, which makes them and narrows the workstations' role;
// the version step itself has nothing to change.
void passwordsAndRightsThroughTheOwner(Connection&) { }

// The functions that took the actor from the caller go; quillmere-dbsetup
// then grants the ones that verify him and hides the hashes from the role.
void serverVerifiesWhoIsWho(Connection& c)
{
    if (c.engine() != Engine::PostgreSQL)
        return;
    c.execute(QStringLiteral("DROP FUNCTION IF EXISTS station.save_user_rights(text, text, text, text)"));
    c.execute(QStringLiteral("DROP FUNCTION IF EXISTS password.set_password_hash(text, text, text, text)"));
}

// The password check that judged no right goes; the one that also judges
// the right a signature answers for takes its place.
void signaturesCarryTheirRight(Connection& c)
{
    if (c.engine() != Engine::PostgreSQL)
        return;
    c.execute(QStringLiteral("DROP FUNCTION IF EXISTS password.check_password(text, text, text, text)"));
}

// A database whose password checks left no trace is sent back to
// quillmere-dbsetup, which makes the trace and the checks that slow repeated
// failures; the version step itself has nothing to change.
void failedChecksAreTraced(Connection&) { }

// Slowed checks are refused at once, counted per user and address in a table
// of their own (quillmere-dbsetup makes it and replaces the functions); the
// table of successes the old count read goes.
void slowedChecksAnswerAtOnce(Connection& c)
{
    if (c.engine() != Engine::PostgreSQL)
        return;
    c.execute(QStringLiteral("DROP TABLE IF EXISTS password.tbcheckcleared"));
}

// A database whose audit trail took any name is sent back to
// quillmere-dbsetup, which makes the guard and hides the signatures from the
// role; the version step itself has nothing to change.
void auditRowsNameVerifiedPeople(Connection&) { }

// A database whose trace clean-up waited for rows another session holds is
// sent back to quillmere-dbsetup, which replaces the check's function with
// one that passes over them; the version step itself has nothing to change.
void traceCleanUpSkipsHeldRows(Connection&) { }

// A database whose password, access-code and token functions answered text
// or a boolean is sent back to quillmere-dbsetup, which replaces them with
// ones that answer a number; the version step itself has nothing to change.
void sealedCallsAnswerNumbers(Connection&) { }

// A log-in is bound to the connection that made it (and a connection made
// anew from the same address) and lasts a working shift at most;
// quillmere-dbsetup replaces the functions that read a token. The log-ins
// made before are tied to no connection: they end here.
void logInsEndWithTheirConnection(Connection& c)
{
    if (c.engine() != Engine::PostgreSQL)
        return;
    c.execute(QStringLiteral("DELETE FROM password.tbloginsessions"));
    c.execute(QStringLiteral("ALTER TABLE password.tbloginsessions ADD COLUMN IF NOT EXISTS backendpid integer, "
                             "ADD COLUMN IF NOT EXISTS backendmark oid, ADD COLUMN IF NOT EXISTS clientaddress text, "
                             "ALTER COLUMN issued TYPE timestamptz"));
}

// Every write made in a log-in's name is checked on the server, in its own
// transaction, and a log-in whose connection is gone is taken on only for
// minutes; quillmere-dbsetup replaces the functions and makes the table of
// when each log-in's connection last wrote in it. The log-ins note when a
// connection last took them on.
void writesNeedALiveLogIn(Connection& c)
{
    if (c.engine() != Engine::PostgreSQL)
        return;
    c.execute(QStringLiteral("ALTER TABLE password.tbloginsessions ADD COLUMN IF NOT EXISTS lastseen timestamptz NOT NULL DEFAULT clock_timestamp()"));
}
} // namespace
REGISTER_MIGRATION(130, "Passwords and rights change through the owner's functions; audit rows are kept", passwordsAndRightsThroughTheOwner);
REGISTER_MIGRATION(180, "The server checks passwords and names the actor of each change it audits", serverVerifiesWhoIsWho);
REGISTER_MIGRATION(181, "A signature's password check also judges the right it answers for", signaturesCarryTheirRight);
REGISTER_MIGRATION(182, "An audit row names only someone the server verified", auditRowsNameVerifiedPeople);
REGISTER_MIGRATION(185, "Failed password and access-code checks are traced on the server and slow repeated guesses", failedChecksAreTraced);
REGISTER_MIGRATION(186, "A slowed check is refused at once with the seconds left, counted per user and workstation address", slowedChecksAnswerAtOnce);
REGISTER_MIGRATION(188, "A failed check's trace clean-up passes over rows another session holds", traceCleanUpSkipsHeldRows);
REGISTER_MIGRATION(191, "Password, access-code and log-in functions answer a number; the log-in's token is read from its setting",
                   sealedCallsAnswerNumbers);
REGISTER_MIGRATION(194, "A log-in lasts as long as the connection that made it, and a working shift at most", logInsEndWithTheirConnection);
REGISTER_MIGRATION(195, "Every write in a log-in's name needs it live; a log-in whose connection is gone is taken on only for minutes",
                   writesNeedALiveLogIn);
