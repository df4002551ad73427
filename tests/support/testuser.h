#pragma once
// A logged-in user for tests, without the log-in dialog.
//
//     void init() { testdb::fresh(); testuser::signIn(); }           // NURSE01 of department "29"
//     testuser::signIn("SUPER01");                                    // another user
//     testuser::signIn("LAB01", "12");                                // a user of another department
//
// signIn inserts the employee into PASSWORD..tbpasswordmain when missing
// (password testuser::kPassword) and makes gCurrentUser a logged-in
// clsCurrentuser on db(), and creates the sibling components the program's
// start-up creates (those missing). Test passwords hash at the lowest cost
// (testdb.cpp).
#include <QString>

class clsCurrentuser;

namespace testuser {

inline const QString kPassword = QStringLiteral("Secret#2024");

// Inserts the employee when missing (name "TEST, <ID>" unless given).
void addEmployee(const QString& employeeId, const QString& department = QStringLiteral("29"),
                 const QString& password = kPassword, const QString& lastName = QString(),
                 const QString& firstName = QString());

clsCurrentuser& signIn(const QString& employeeId = QStringLiteral("NURSE01"),
                       const QString& department = QStringLiteral("29"));

// The sibling components of the start-up that are missing (signIn makes them).
void createComponents();

// gCurrentUser stays, logged out.
void signOut();

// PostgreSQL: db() acts in a session of the employee (added when missing),
// as after his log-in, so that audit rows may name him; for tests that log
// in without a clsCurrentuser. Nothing on SQLite.
void openSession(const QString& employeeId = QStringLiteral("NURSE01"));

} // namespace testuser
