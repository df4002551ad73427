#pragma once
// Files the user names for output (a report printed to a file, an export)
// are never the embedded database's own files.
//
// A report written over the database, its journal, its write-ahead log or
// its shared index destroys records; and merely opening one of them and
// closing it again ends every POSIX lock this process holds on it, which
// SQLite's locks are. Another program on the same file then takes it for
// unused, removes the log under this one, and the two overwrite each other's
// saves. So such a name is refused before anything opens it, under any name
// that leads to it (a link, a link to a journal not made yet, a hard link).

#include <QString>

class QPrintDialog;

namespace reports {

// Why `file` may not be written, in the user's words; empty when it may: a
// plain file or a name where nothing is yet (never a pipe, a device or a
// folder, which are refused without being opened), and none of the
// database's files. An empty name (a printer, not a file) may.
QString outputFileRefusal(const QString& file);

// Throws ReportError with outputFileRefusal(file) when there is one.
void checkOutputFile(const QString& file);

// Qt's print dialog opens, and closes again, the file chosen as its output
// before it accepts (to learn whether it can be written and ask before
// overwriting it). Its Print button is made to refuse the database's files
// first, with a message through the program's message-box seam; the dialog
// stays open for another name. A print dialog whose workings are not the
// ones known here offers no printing to a file at all. Repeated calls do
// nothing more.
void guardPrintToFile(QPrintDialog* dialog);

} // namespace reports
