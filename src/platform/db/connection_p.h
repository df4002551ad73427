#pragma once
// What the connection's own files share (connection.cpp, sqlitefile.cpp,
// lostcommit.cpp, rowstream.cpp); nothing outside platform/db includes it.
#include "platform/db/dberror.h"
#include "platform/db/sqlmap.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <QSqlError>
#include <QString>
#include <QVariant>

class Connection;
class QSqlQuery;

Q_DECLARE_LOGGING_CATEGORY(lcConnection)

namespace connectiondetail {

// The driver's own words for a failure, as the log keeps them.
QString driverWords(const QSqlError& e);

// A failure of the driver or the server as the user reads it: a sentence of
// what happened and what to do. The driver's words go to the log and stay
// in the error's detail.
DbError failure(const QString& words, const QString& code = QString());
DbError failure(const QSqlError& e);

// A date-time as SQLite keeps it (text), with its milliseconds when it has any.
QString sqliteDateTime(const QDateTime& dt);

// A value as the engine's driver is given it for a `?` of a statement;
// throws DbError for one no column could keep (a date that names no day,
// text with a NUL character).
QVariant bindable(const QVariant& v, Engine engine);

// Runs a statement with its values (bindable already) given to its `?` in
// order; false when the driver refuses it (q.lastError() tells why).
// Without values nothing is bound: statements the server cannot prepare
// (CREATE, TRUNCATE, ...) run directly.
bool execBound(QSqlQuery& q, const QString& sql, const QVariantList& values);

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

} // namespace connectiondetail
