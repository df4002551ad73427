#pragma once
// Who is who: the log-in, password hashes, users' rights and the audit
// trail they leave.
//
// PostgreSQL: the workstations' application role reads no hash at all (not
// the passwords', not the access codes'). The log-in, a password check, a
// password change and a rights change run in functions the schema's owner
// holds (SECURITY DEFINER, fixed search_path), which check the password on
// the server (bcrypt through pgcrypto's crypt()). The log-in issues a session:
// a random token the workstation keeps in memory, of which the server keeps
// only a digest in a table the role cannot read; a rights change names as
// its actor the employee of that session, never one the caller claims. A
// password change is made by the employee himself, proven by his old
// password. Each function writes its audit row in its own transaction, and
// the audit table takes new rows only. The connection carries its session,
// and a signature's password check is kept with it: an audit row the
// workstation adds may name only the session's employee or such a signer.
// A session is bound to the server process of the connection that logged in
// and to the address the server saw it at: no other connection can use its
// token, and only a new connection from the same address takes it on (and
// the old one loses it), as the program's own reconnect does after a
// restart or a dropped network, for minutes after the old connection last
// acted in it. The program's exit logs out; a session lasts 12 hours at
// most. Every transaction that writes in a session's name checks it on the
// server first; the server refuses an ended one, or another connection's,
// in words (LogInEnded), and removes those past their time at the next
// log-in, log-out or reconnect anywhere.
//
// Hashes made before the server checked passwords are Argon2id (the
// embedded engine's scheme). The server cannot compute those, so the
// workstation computes the Argon2id hash of what was typed with the stored
// salt and cost (which the server tells, without the hash itself) and hands
// it over as a proof; the server compares it with what it keeps and, on a
// match, re-keys the password to bcrypt. After that log-in the old form is
// gone.
//
// The embedded engine: the file's owner is its boundary, so the program
// checks Argon2id hashes itself and writes directly, in one transaction.
#include "platform/db/connection.h"

#include <QString>
#include <QStringList>

namespace hospitaldb {

// PostgreSQL: the statements that create the session table and the owner's
// functions.
QStringList guardedWriteFunctions();

// PostgreSQL: the tables of the server's trace of failed password and
// access-code checks, and of the counts that slow repeated guesses
// (approle_sql.cpp).
QStringList checkTraceTables();

// PostgreSQL: takes from `role` every direct write on the password and
// rights tables, every change to the audit rows, any new audit row naming
// someone the server did not verify, and the reading of any hash or
// session; lets it call the owner's public functions. Run after the role's
// row rights are granted.
void restrictApplicationRole(Connection& c, const QString& role);

// PostgreSQL: what the server does with a session of `role` that a cut
// connection left behind with its side still open. A transaction that waits
// longer than `idleSeconds` between two statements is ended, and its row locks
// with it: the program sends a transaction's statements one after another and
// never waits for the user inside one, so only an orphan waits that long. A
// statement still running for a workstation that is gone is cancelled within
// seconds, and an idle connection to it is closed within half a minute (TCP
// keepalives). Set for the role in this database, so every new session of it
// starts with them.
inline constexpr int kOrphanedTransactionSeconds = 10;
// The statements that set them (ALTER ROLE ... IN DATABASE ... SET ...).
QStringList orphanedSessionStatements(Connection& c, const QString& role, int idleSeconds = kOrphanedTransactionSeconds);
// Whether this connection may change the role's settings and password: a
// superuser may, or one that holds CREATEROLE over it (PostgreSQL); true on
// the embedded engine.
bool mayChangeRole(Connection& c, const QString& role);
// Runs them. When this connection may not change the role (one an
// administrator made beforehand), nothing is tried: empty when the role has
// them already, else why they could not be set. Empty once they are set.
// Throws DbError for any other failure.
QString limitOrphanedSessions(Connection& c, const QString& role, int idleSeconds = kOrphanedTransactionSeconds);
// The settings the role's sessions in this database start with, as
// "name=value".
QStringList roleSettings(Connection& c, const QString& role);

enum class PasswordCheck { Matches,
                           WrongIdOrPassword,
                           OtherDepartment,
                           LacksRight };

// Whether the password is the employee's and, with a department, whether he
// belongs to it; with a right number, whether he holds it (a signature that
// answers for an action). On PostgreSQL the server judges all three.
// Throws DbError.
PasswordCheck checkPassword(Connection& c, const QString& employee, const QString& password, const QString& department = QString(),
                            const QString& right = QString());

// The read of the salt and cost a password's proof is computed with
// (PostgreSQL), and the read of an employee's name: a window that signs asks
// for both ahead with its others (ReadAhead).
Connection::Read hashSettingRead(const QString& employee);
Connection::Read employeeNameRead(const QString& employee);

// As checkPassword; on a match on PostgreSQL it also opens the session whose
// employee later changes are made in the name of (kept until logOut).
PasswordCheck logIn(Connection& c, const QString& employee, const QString& password, const QString& department);
// Ends the session (PostgreSQL), within a few seconds whatever the server
// does; a server that cannot be told lets it lapse, and the log says so.
void logOut(Connection& c);
// Tests and tools: a session for an employee, opened by the schema's owner
// without a password (`owner` must be the owner's connection); the program's
// connection (db()) then acts in his name.
void openSessionAsOwner(Connection& owner, const QString& employee);
// PostgreSQL: tells the connection this workstation's session again when it
// lacks it (a reconnect forgets what the server was told at log-in). An
// audit row is taken only from a connection in a session the server issued.
void carrySession(Connection& c);

// The employee changes his own password, proving it by the old one. False
// when the employee or the old password is wrong (nothing is written then).
// The audit row "Password of X changed" names the employee.
bool changePassword(Connection& c, const QString& employee, const QString& oldPassword, const QString& newPassword,
                    const QString& station);

// True when the code is one of the department's access codes.
bool checkAccessCode(Connection& c, const QString& code);

// Stores an employee's rights text (a row is made when he has none) with
// the audit row "User rights of X changed from "old" to "new"". The actor
// is `by` on the embedded engine; on PostgreSQL it is the employee of this
// workstation's session, whatever `by` says.
void saveUserRights(Connection& c, const QString& employee, const QString& rights, const QString& by, const QString& station);

} // namespace hospitaldb
