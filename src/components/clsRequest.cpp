#include "components/clsRequest.h"
#include "platform/db/connection.h"

RecordSet clsRequest::GetRequests(const QString& connectionString, const QString& idNum, const QString& kind)
{
    Q_UNUSED(connectionString); // every list runs on the program's one connection
    if (kind.trimmed() == QLatin1String("4"))
        return VitalSigns(idNum);
    return {};
}

RecordSet clsRequest::VitalSigns(const QString& idNum)
{
    return db().open(QStringLiteral(
                         "SELECT v.TRANSDATE AS \"Date / Time\", v.BP AS \"BLOOD PRESSURE\", v.TEMPERATURE AS Temperature, "
                         "v.RESPRATE AS \"RESPIRATORY RATE\", v.PULSERATE AS \"Pulse RATE\", v.O2Sat AS \"Oxygen Saturation\", "
                         "CASE WHEN p.EmployeeID IS NULL THEN v.NInitial "
                         "ELSE ISNULL(p.LastName, '') || ', ' || ISNULL(p.FirstName, '') END AS Encoder, "
                         "v.ProcItemID AS ItemID, v.Protocol, v.Remarks, v.Remarks2, v.ScheduleTime, v.TransNum "
                         "FROM STATION..TBNURSEVITALSIGNS v "
                         "LEFT JOIN PASSWORD..tbpasswordmain p ON p.EmployeeID = v.NInitial "
                         "WHERE v.IDNUM = ? ORDER BY v.TRANSDATE, v.TransNum"),
                     {idNum});
}
