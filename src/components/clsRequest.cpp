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

RecordSet clsConfinement::GetConfinementPeriod(const QString& connectionString, const QString& hospNum,
                                               const QDateTime& admissionDate)
{
    Q_UNUSED(connectionString);
    Q_UNUSED(admissionDate);
    return db().open(QStringLiteral(
                         "SELECT IdNum AS \"Admision No.\", AdmDate AS \"Admision Date/Time\", "
                         "DcrDate AS \"Discharged Date/Time\", RoomID AS Room, AdmDate AS SortDate "
                         "FROM PATIENT_DATA..tbPatient WHERE HospNum = ? "
                         "UNION ALL "
                         "SELECT IdNum, AdmDate, DcrDate, 'ER/OPD', AdmDate "
                         "FROM PATIENT_DATA..tbOutPatient WHERE HospNum = ? AND ISNULL(RecordStatus, '') <> 'R' "
                         "ORDER BY 5 DESC, 1 DESC"),
                     {hospNum.trimmed(), hospNum.trimmed()});
}
