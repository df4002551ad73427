#include "shared/modPatientRoom.h"

#include "hospitaldb/visitnumber.h"
#include "platform/db/connection.h"
#include "platform/ui/msgbox.h"

namespace {

std::optional<PatientRoom> roomTransfer(Connection& c, const QString& IdNum, const QString& HospNum, const QString& RoomID,
                                        const QString& lock)
{
    const RecordSet rs = c.call(QStringLiteral("STATION..Nurse_CheckPatientRoom"), {IdNum, HospNum, RoomID, lock});
    if (rs.Eof())
        return std::nullopt;
    return PatientRoom{rs.Fields(QStringLiteral("RoomID")).toString(), rs.Fields(QStringLiteral("StationID")).toString()};
}

} // namespace

QList<Connection::Read> presentRoomReads(const QString& IdNum)
{
    // A visit has no room, even where its number has an in-patient record.
    if (isVisitNumber(IdNum))
        return {};
    return {{QStringLiteral("SELECT RoomID FROM PATIENT_DATA..tbPatient WHERE IdNum = ?"), {IdNum}}};
}

QString Get_PresentRoom(Connection& c, const QString& IdNum, const QString& /*HospNum*/, const QString& RoomID)
{
    // One plain read, whether the patient was moved or not, which a window
    // can ask ahead with the others of its opening.
    const QList<Connection::Read> reads = presentRoomReads(IdNum);
    if (reads.isEmpty())
        return RoomID;
    const RecordSet rs = c.open(reads.first().sql, reads.first().params);
    return rs.Eof() ? RoomID : rs.Fields(QStringLiteral("RoomID")).toString();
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

void Check_PatientRoom(Connection& c, const QString& IdNum, const QString& HospNum, const QString& RoomID, RoomLock lock)
{
    // A lock taken outside a transaction would end with the read.
    const QString held = c.transactionDepth() == 0 ? QString() : lock == RoomLock::Update ? QStringLiteral("U")
                                                                                          : QStringLiteral("S");
    if (const std::optional<PatientRoom> now = roomTransfer(c, IdNum, HospNum, RoomID, held))
        throw PatientTransferred(*now);
}

void Show_PatientTransferred(const PatientTransferred& refusal)
{
    MsgBox(refusal.words(), vbOKOnly, vbAppTitle);
}
