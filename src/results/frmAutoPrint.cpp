#include "results/frmAutoPrint.h"

#include "shared/globals.h"

frmAutoPrint::frmAutoPrint()
    : AlertListForm(QStringLiteral("Verified Results"), QStringLiteral("Station..sp_Nurse_Get_ResultsAutoPrint"),
                    [] { return QVariantList{gStationID.toString()}; })
{
}
