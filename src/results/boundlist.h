#pragma once
// The lists behind the main window's result alerts lay their grid out with
// captions and widths (a width of 0 hides a key column), then bind the
// procedure's rows to it: one grid row per result row, result column k in
// grid column k - 1 + firstColumn, the header row then showing the result's
// column names. An empty result keeps the laid-out header and one empty row.
#include <QStringList>
#include <QVector>

class FlexGrid;
class RecordSet;

namespace results {

void LayOut_Grid(FlexGrid* grid, const QStringList& captions, const QVector<int>& widths);
void Bind_Rows(FlexGrid* grid, const RecordSet& rs, int firstColumn);

} // namespace results
