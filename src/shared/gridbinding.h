#pragma once
// A record set shown whole in a grid.
#include <QString>
#include <QVariant>

class FlexGrid;
class RecordSet;

// One grid bound to a record set: a column per field after the fixed
// column, the field names as titles, the rows in their order.
void Bind_Grid(FlexGrid& grid, const RecordSet& rs);
// A value as a grid shows it (dates and times as "mm/dd/yyyy hh:mm AM/PM").
QString Grid_Text(const QVariant& value);
