#include "shared/modCommon.h"
#include "platform/db/connection.h"
#include "platform/ui/msgbox.h"
#include "shared/globals.h"

void Show_Error(const QString& description)
{
    MsgBox(description + QStringLiteral("\r\n\r\nPlease notify your IT department."), vbInformation,
           QStringLiteral("Notification"));
}

void Show_Error(const std::exception& e)
{
    Show_Error(QString::fromStdString(e.what()));
}

void Get_ServerDate()
{
    RecordSet rs = db().open(QStringLiteral("select GETDATE() AS Tdate"));
    gServerDate = rs.Fields(QStringLiteral("Tdate")).toDateTime();
}

void Save_StationLog(const QString& IdNum, const QString& Remarks, const QString& UserID, const QString& StationID)
{
    try {
        db().execute(QStringLiteral("Insert Into STATION..tbStationLogs(Idnum,Transdate,Remarks,UserID,Hostname,StationID) "
                                    "Values(?, GetDate(), ?, ?, Host_Name(), ?)"),
                     {IdNum, Remarks, UserID, StationID});
    } catch (...) {
        // The audit row is lost without notice; the action goes on.
    }
}
