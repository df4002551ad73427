#pragma once
// What the user reads when the database refuses or fails: a sentence that
// says what happened and what to do. The driver's words go to the log.
#include <QString>

namespace dbmessage {

// The sentence for what the driver or the server said. code is the
// server's SQLSTATE when known: a refusal the database's own functions
// raise (P0001) is already worded for the user and keeps its first line.
QString forUser(const QString& driverText, const QString& code = QString());

// A failure's description as the user may read it: the driver's words
// (known by their shape or their phrase) become their sentence; the
// program's own sentences stay as they are.
QString explain(const QString& text);

// Whether the text (the driver's, or a sentence forUser gave) refuses what
// the user entered or what another workstation was doing, or tells of a
// lost connection that the user simply tries again after: nothing for the
// IT department to mend.
bool isRefusal(const QString& text);

// Whether the text (the driver's, or the program's own sentence) tells that
// the database server could not be reached or did not answer: a connection
// lost or not made again, a server that refuses new connections because it
// has none free, a question it did not answer in time. The user's next try
// or the next tick of a timer may find it back; nothing was done.
bool isOutage(const QString& text);
// Whether the text is a server's refusal of a new connection because it has
// none free (for the program's role, or at all): the server is up, and
// answers the connections that it holds already.
bool isServerFull(const QString& text);

// Whether the text is the server's own as the driver hands it on (its
// severity, its CONTEXT, its SQLSTATE), which the user must not see.
bool isDriverText(const QString& text);

} // namespace dbmessage
