#pragma once
// Passwords are kept only as salted hashes: on the embedded engine Argon2id
// (libsodium's crypto_pwhash_str text, which carries the salt and the cost
// with it); on PostgreSQL the server keeps bcrypt hashes of its own and
// re-keys Argon2id ones at the next log-in (hospitaldb/approle.h).
#include <QString>

// The hash to store for a password, at libsodium's "interactive" cost.
// Throws std::runtime_error when the library cannot hash (out of memory).
QString hashPassword(const QString& password);

// The hash to store for a secret every copy of the program knows (the demo
// hospital's passwords, which the log-in dialog prints, and its access
// code), at the lowest cost: the cost protects nothing there, and it was
// nearly all the time a demo hospital took to make.
QString hashPublishedPassword(const QString& password);

// Test support only: hashes at the lowest cost so that test databases fill
// quickly. Nothing in the program calls it, and no setting reaches it.
void useLowestHashCostForTests();

// True when the password matches the stored hash. An empty or malformed hash
// never matches.
bool verifyPassword(const QString& storedHash, const QString& password);

// The Argon2id hash the password gives with the salt and cost of `setting`
// (a stored hash's text up to its last '$', without the hash itself); empty
// for a setting of another form. The stored hash matches when the two are
// equal, so a party that keeps the hash can check a password without
// computing Argon2id itself. Throws std::runtime_error when out of memory.
QString argon2idWithSetting(const QString& setting, const QString& password);
