#include "results/frmRevokedRequests.h"

#include "shared/globals.h"

frmRevokedRequests::frmRevokedRequests()
    : AlertListForm(QStringLiteral("Revoked Requests Monitoring"), QStringLiteral("STATION..LoadRevokedRequests"),
                    [] { return QVariantList{gStationID.toString(), 0}; })
{
}
