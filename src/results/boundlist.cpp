#include "results/boundlist.h"

#include "platform/db/recordset.h"
#include "platform/ui/flexgrid.h"

namespace results {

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
            const QVariant& v = rs.value(r, c);
            QString text;
            if (!v.isNull()) {
                const QDateTime d = Field(QString(), v).toDateTime();
                const bool isDate = v.typeId() == QMetaType::QDateTime || (d.isValid() && v.toString().size() >= 16);
                text = isDate ? d.toString(QStringLiteral("MM/dd/yyyy hh:mm:ss AP")) : v.toString();
            }
            grid->setTextMatrix(top + r, c + firstColumn, text);
        }
    grid->endFill();
}

} // namespace results
