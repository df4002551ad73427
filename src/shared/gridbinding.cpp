/*
 * Copies a record set into a grid as display text: field names go to row 0, records start at row
 * 1, and fields start at column 1.
 */
#include "shared/gridbinding.h"

#include "platform/db/recordset.h"
#include "platform/ui/flexgrid.h"

QString Grid_Text(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return QString();
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().toString(QStringLiteral("MM/dd/yyyy hh:mm AP"));
    if (value.typeId() == QMetaType::Double) {
        const double d = value.toDouble();
        // Whole numbers lose their decimals and others get two: 5.0 gives 5, 2.5 gives 2.50.
        return QString::number(d, 'f', d == qRound64(d) ? 0 : 2);
    }
    return value.toString();
}

void Bind_Grid(FlexGrid& g, const RecordSet& rs)
{
    g.setRedraw(false);
    g.setCols(rs.FieldCount() + 1);
    g.setRows(rs.RecordCount() + 1);
    g.setTextMatrix(0, 0, QString());
    for (int c = 0; c < rs.FieldCount(); ++c)
        g.setTextMatrix(0, c + 1, rs.FieldNames().at(c));
    for (int r = 0; r < rs.RecordCount(); ++r)
        for (int c = 0; c < rs.FieldCount(); ++c)
            g.setTextMatrix(r + 1, c + 1, Grid_Text(rs.value(r, c)));
    g.setRedraw(true);
}
