#include "shared/modRoomSchedule.h"
#include "platform/db/connection.h"
#include "platform/ui/msgbox.h"
#include "platform/vb/vb.h"

bool Check_RoomSchedule(const QString& RoomID, const QString& StartTime, const QString& EndTime, const QString& TransNum)
{
    const QDateTime newStart = vb::CDate(StartTime);
    const QDateTime newEnd = vb::CDate(EndTime);
    RecordSet rs = db().open(QStringLiteral("SELECT StartTime, ISNULL(Length,0) AS Length, TransNum "
                                            "FROM Schedule..tbORScheduleDetails "
                                            "WHERE RoomId = ? AND RecordStatus = 'C' ORDER BY StartTime, TransNum"),
                             {RoomID});
    for (; !rs.Eof(); rs.MoveNext()) {
        const QDateTime start = rs.Fields(QStringLiteral("StartTime")).toDateTime();
        const int length = rs.Fields(QStringLiteral("Length")).toInt();
        if (!start.isValid() || length <= 0)
            continue; // a booking without a length occupies no time
        const QDateTime end = start.addSecs(qint64(length) * 60);
        // Two intervals overlap when each starts before the other ends; touching ends are free.
        if (!(newStart < end && newEnd > start))
            continue;
        if (!vb::Trim(TransNum).isEmpty() && vb::Trim(TransNum) == vb::Trim(rs.Fields(QStringLiteral("TransNum")).toString()))
            continue; // the booking being edited
        const QString prompt = QStringLiteral("An operation is already scheduled in this room on ")
                               + vb::Format(start, QStringLiteral("mm/dd/yyyy")) + QStringLiteral(" from ")
                               + vb::Format(start, QStringLiteral("hh:nn:ss AMPM")) + QStringLiteral("-")
                               + vb::Format(end, QStringLiteral("hh:nn:ss AMPM"))
                               + QStringLiteral(". Would you like to continue for an ER case?");
        return MsgBox(prompt, vbYesNo | vbInformation, QStringLiteral("Confirmation")) == vbYes;
    }
    return true;
}
