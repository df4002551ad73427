#include "results/frmForLabRelease.h"

#include "shared/globals.h"

frmForLabRelease::frmForLabRelease()
    : AlertListForm(QStringLiteral("Laboratory Result Release"), QStringLiteral("STATION..Nurse_Get_LabResult"),
                    [] { return QVariantList{gStationID.toString(), QStringLiteral("1")}; })
{
}
