#include "shared/modPatientRoom.h"

#include "platform/db/connection.h"
#include "platform/ui/msgbox.h"

std::optional<PatientRoom> Find_RoomTransfer(Connection& c, const QString& IdNum, const QString& HospNum, const QString& RoomID)
{
    const RecordSet rs = c.call(QStringLiteral("STATION..Nurse_CheckPatientRoom"), {IdNum, HospNum, RoomID});
    if (rs.Eof())
        return std::nullopt;
    return PatientRoom{rs.Fields(QStringLiteral("RoomID")).toString(), rs.Fields(QStringLiteral("StationID")).toString()};
}

QString Get_PresentRoom(Connection& c, const QString& IdNum, const QString& HospNum, const QString& RoomID)
{
    const std::optional<PatientRoom> now = Find_RoomTransfer(c, IdNum, HospNum, RoomID);
    return now ? now->RoomID : RoomID;
}

namespace {

QString transferredWords(const PatientRoom& now)
{
    return QStringLiteral("Patient is transfered to room ") + now.RoomID + QStringLiteral("  -") + now.StationID;
}

} // namespace

PatientTransferred::PatientTransferred(const PatientRoom& now)
    : std::runtime_error(transferredWords(now).toStdString()), m_words(transferredWords(now))
{
}

void Check_PatientRoom(Connection& c, const QString& IdNum, const QString& HospNum, const QString& RoomID)
{
    if (const std::optional<PatientRoom> now = Find_RoomTransfer(c, IdNum, HospNum, RoomID))
        throw PatientTransferred(*now);
}

void Show_PatientTransferred(const PatientTransferred& refusal)
{
    MsgBox(refusal.words(), vbOKOnly, vbAppTitle);
}
