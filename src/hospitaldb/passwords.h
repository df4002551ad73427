#pragma once
// Passwords are kept only as salted Argon2id hashes (libsodium's
// crypto_pwhash_str text, which carries the salt and the cost with it).
#include <QString>

class Connection;

// The hash to store for a password, at libsodium's "interactive" cost.
// Throws std::runtime_error when the library cannot hash (out of memory).
QString hashPassword(const QString& password);

// Test support only: hashes at the lowest cost so that test databases fill
// quickly. Nothing in the program calls it, and no setting reaches it.
void useLowestHashCostForTests();

// True when the password matches the stored hash. An empty or malformed hash
// never matches.
bool verifyPassword(const QString& storedHash, const QString& password);

// Sets an employee's password in PASSWORD..tbpasswordmain, with its audit
// row under `changedBy` (the employee himself when empty); false when the
// employee does not exist.
bool setEmployeePassword(Connection& c, const QString& employeeId, const QString& password,
                         const QString& changedBy = QString(), const QString& stationId = QString());
