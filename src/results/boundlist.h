#pragma once
// The lists behind the main window's result alerts lay their grid out with
// captions and widths (a width of 0 hides a key column), then bind the
// procedure's rows to it: one grid row per result row, result column k in
// grid column k - 1 + firstColumn, the header row then showing the result's
// column names. An empty result keeps the laid-out header and one empty row.
#include <QString>
#include <QStringList>
#include <QVector>

class Field;
class FlexGrid;
class RecordSet;

namespace results {

// A result value as a grid shows it: a date (or the ISO text SQLite hands
// back for one) in the given format, a null as empty text, anything else
// as its text.
QString CellText(const Field& f, const QString& dateFormat = QStringLiteral("MM/dd/yyyy hh:mm AP"));

// The position of a field, found by name as RecordSet::Fields finds it (an
// unknown name throws its DbError): a loader over thousands of rows looks
// its fields up once and reads them by position.
int FieldOrdinal(const RecordSet& rs, const QString& name);

void LayOut_Grid(FlexGrid* grid, const QStringList& captions, const QVector<int>& widths);
void Bind_Rows(FlexGrid* grid, const RecordSet& rs, int firstColumn);

} // namespace results
