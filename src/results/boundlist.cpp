/*
 * Turns database values into grid text and fills a FlexGrid from a RecordSet. LayOut_Grid has to
 * run first, because Bind_Rows fills only columns the grid already has; each value it writes
 * passes through CellText. FieldOrdinal serves loaders that read fields by position.
 */
#include "results/boundlist.h"

#include "platform/db/recordset.h"
#include "platform/ui/flexgrid.h"

namespace results {

QString CellText(const Field& f, const QString& dateFormat)
{
    if (f.isNull())
        return QString();
    const QVariant& v = f.Value();
    if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate)
        return f.toDateTime().toString(dateFormat);
    const QString s = f.toString();
    // Date text is recognised by its separators: "2024-03-05 14:30" has dashes at 4 and 7, a colon
    // at 13 and exactly the 16 characters required. A bare "2024-03-05" is too short and stays as
    // it is.
    if (s.size() >= 16 && s.at(4) == QLatin1Char('-') && s.at(7) == QLatin1Char('-') && s.at(13) == QLatin1Char(':')) {
        const QDateTime d = f.toDateTime();
        if (d.isValid())
            return d.toString(dateFormat);
    }
    return s;
}

int FieldOrdinal(const RecordSet& rs, const QString& name)
{
    const QStringList& names = rs.FieldNames();
    for (int i = 0; i < names.size(); ++i)
        if (names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    // Fields throws for the unknown name, so the -1 below merely completes the function.
    rs.Fields(name); // the unknown name's error
    return -1;
}

void LayOut_Grid(FlexGrid* grid, const QStringList& captions, const QVector<int>& widths)
{
    grid->Clear();
    grid->setCols(int(widths.size()));
    grid->setRows(grid->FixedRows() + 1);
    for (int c = 0; c < widths.size(); ++c) {
        if (grid->FixedRows() > 0)
            grid->setTextMatrix(0, c, c < captions.size() ? captions.at(c) : QString());
        grid->setColAlignment(c, flexAlignLeftCenter);
        grid->setColWidth(c, widths.at(c));
    }
}

void Bind_Rows(FlexGrid* grid, const RecordSet& rs, int firstColumn)
{
    // Returning before any change keeps the captions and the one empty row LayOut_Grid left.
    if (rs.RecordCount() == 0)
        return;
    grid->beginFill();
    const int top = grid->FixedRows();
    grid->setRows(top + rs.RecordCount());
    for (int c = 0; c < rs.FieldCount() && c + firstColumn < grid->Cols(); ++c)
        if (top > 0)
            grid->setTextMatrix(0, c + firstColumn, rs.FieldNames().at(c));
    for (int r = 0; r < rs.RecordCount(); ++r)
        for (int c = 0; c < rs.FieldCount() && c + firstColumn < grid->Cols(); ++c) {
            grid->setTextMatrix(top + r, c + firstColumn,
                                CellText(Field(QString(), rs.value(r, c)), QStringLiteral("MM/dd/yyyy hh:mm:ss AP")));
        }
    grid->endFill();
}

} // namespace results
