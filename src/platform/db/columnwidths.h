#pragma once
#include <QHash>
#include <QList>
#include <QString>
#include <QVariantList>

#include <functional>

// How many characters each text column of the hospital database holds.
//
// Both engines keep text unbounded, so the width a column is declared with
// is enforced here, in one place: Connection refuses an INSERT or UPDATE
// whose bound text is longer than the column it lands in, before the
// statement reaches the server. Stored procedures write through the same
// connection and are held to it too. Entry boxes read the same widths for
// their maximum length.
namespace columnwidths {

struct Column {
    QString name; // as the schema spells it, for the message
    int width = 0; // characters; 0: not limited
    bool date = false; // a date or date-time column: text bound to it must name a real day
};

// Table ("station..tbnursenotes", lower case, as normaliseTableName gives
// it) to its text columns (lower-case name to column).
using Widths = QHash<QString, QHash<QString, Column>>;

// The layer that owns the schema hands over how to read the widths; they are
// read once, on first use.
void setSource(std::function<Widths()> source);

// "STATION..tbNurseNotes", "station.dbo.TBNURSENOTES": "station..tbnursenotes".
QString normaliseTableName(const QString& qualifiedTable);

// The column of a table, or nullptr for a table or column not declared or a
// column that is not text.
const Column* find(const QString& qualifiedTable, const QString& column);
// The width of a text column; 0 when it is not limited or not known.
int width(const QString& qualifiedTable, const QString& column);

// Where the bound values of an INSERT or UPDATE land: the position of a
// value among the statement's `?` and the column it is written to. Only
// values written as they are (`?` alone, or inside ISNULL/COALESCE/trim/case
// functions that never make text longer) are listed; any other statement
// gives nothing.
struct Target {
    int parameter = 0;
    QString table; // normalised
    QString column; // lower case
};
QList<Target> targets(const QString& sql);

// Throws DbError naming the column and its width when a bound text is longer
// than the column it is written to. Characters are counted, not bytes. Text
// written as a date ("02/30/2024", "2023-02-29 08:00") into a date column
// that names no day is refused naming the value: neither engine would keep
// it as the date meant. Other text columns keep such text as typed.
void check(const QString& sql, const QVariantList& params);

// The message for date text that names no day.
QString invalidDateMessage(const QString& text);

// The message for a text too long for its column.
QString tooLongMessage(const QString& column, int width);

// Characters in a text: a letter outside the basic plane counts once.
qsizetype characters(const QString& text);

} // namespace columnwidths
