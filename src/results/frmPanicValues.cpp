#include "results/frmPanicValues.h"

#include "shared/globals.h"

frmPanicValues::frmPanicValues()
    : AlertListForm(QStringLiteral("Laboratory Results with Panic Values"), QStringLiteral("Station..GetLBAbnormalResult"),
                    [] { return QVariantList{gStationID.toString()}; })
{
}
