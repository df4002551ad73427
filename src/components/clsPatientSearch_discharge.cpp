// The patient search's room check and discharge, used by the discharge and
// room-transfer window.
#include "components/clsPatientSearch.h"

#include "platform/db/connection.h"
#include "platform/vb/vb.h"

// Both early returns come before m_room is touched, which is what keeps the previous room in place
// when the look-up fails.
bool clsPatientSearch::ValidateRoom(const QString& roomID)
{
    const QString id = roomID.trimmed();
    if (id.isEmpty())
        return false;
    // The left joins keep a room whose station or class code has no master row; the joined name is
    // then null and text() turns it into an empty string.
    const RecordSet rs = connection().open(
        QStringLiteral("SELECT R.RoomID, R.Description, R.RoomClassID, R.RoomRate, R.StationID, S.Station, RC.RoomClass"
                       " FROM BUILD_FILE..tbCoRoom R"
                       " LEFT JOIN BUILD_FILE..tbCoStation S ON S.StationID = R.StationID"
                       " LEFT JOIN BUILD_FILE..tbCoRoomClass RC ON RC.RoomClassID = R.RoomClassID"
                       " WHERE R.RoomID = ?"),
        {id});
    if (rs.Eof())
        return false;
    auto text = [&rs](const char* field) {
        const QVariant v = rs.Fields(QString::fromLatin1(field));
        return v.isNull() ? QString() : v.toString().trimmed();
    };
    m_room = RoomInfo();
    m_room.RoomID = text("RoomID");
    m_room.Description = text("Description");
    // Only this copy of the class is upper-cased. Accomodation.Code below keeps the stored case,
    // so a stored "pr" gives "PR" here and "pr" there.
    m_room.RoomClassID = text("RoomClassID").toUpper();
    m_room.RoomRate = rs.Fields(QStringLiteral("RoomRate")).toDouble();
    m_room.Station = {text("StationID"), text("Station")};
    m_room.Accomodation = {text("RoomClassID"), text("RoomClass")};
    return true;
}

bool AdmissionRecord::DischargePatient(const QString& idNum, QString& dischargeDate, QString& result, QString& disposition,
                                       const QString& userID, const QString& room, QVariant& doctor)
{
    Q_UNUSED(room);
    Q_UNUSED(doctor);
    Connection& c = m_c ? *m_c : db();
    // The DcrDate IS NULL condition lets an admission be discharged once: a second call changes no
    // row, returns false and leaves the first discharge's date and codes standing.
    const int changed = c.execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET DcrDate = ?, DcrResult = ?, DcrDisposition = ?,"
                                                 " DischargedBy = ? WHERE IdNum = ? AND DcrDate IS NULL"),
                                  {vb::CDate(dischargeDate), result, disposition, userID.trimmed(), idNum.trimmed()});
    // Rereads only when this record holds the admission just discharged, so discharging another
    // number leaves the loaded fields alone.
    if (changed == 1 && IDNumber.trimmed().compare(idNum.trimmed(), Qt::CaseInsensitive) == 0)
        Refresh();
    return changed == 1;
}
