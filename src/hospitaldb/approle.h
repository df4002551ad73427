#pragma once
// The writes that decide who is who (password hashes, users' rights) and
// the audit trail they leave.
//
// On PostgreSQL the workstations' application role reads the password and
// rights tables but changes them only through two functions the schema's
// owner holds (SECURITY DEFINER, fixed search_path), each writing its audit
// row in the same transaction; the audit table takes new rows only. On the
// embedded engine the same writes run directly, in one transaction.
#include <QString>
#include <QStringList>

class Connection;

namespace hospitaldb {

// PostgreSQL: the statements that create the owner's functions
// station.save_user_rights and password.set_password_hash.
QStringList guardedWriteFunctions();

// PostgreSQL: takes from `role` every direct write on the password and
// rights tables and every change to the audit rows, and lets it call the
// owner's functions. Run after the role's row rights are granted.
void restrictApplicationRole(Connection& c, const QString& role);

// Stores an employee's rights text (a row is made when he has none) with
// the audit row "User rights of X changed from "old" to "new"" under `by`.
void saveUserRights(Connection& c, const QString& employee, const QString& rights, const QString& by, const QString& station);

// Stores a password hash (never a password) with its audit row; false when
// the employee does not exist (nothing is written then).
bool setPasswordHash(Connection& c, const QString& employee, const QString& hash, const QString& by, const QString& station);

} // namespace hospitaldb
