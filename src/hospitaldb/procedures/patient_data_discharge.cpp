// PATIENT_DATA: moving an admitted patient to another room.
#include "hospitaldb/procedures/datetimearg.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/procedures.h"

REGISTER_PROCEDURES(patient_data_discharge)
{
    // Moves the admission to the new room at the time given, keeping the
    // move with its rate. A room the hospital does not have, or a patient
    // already discharged, is refused.
    procedures::add(QStringLiteral("PATIENT_DATA..sp_Adm_RoomTransfer"),
                    {QStringLiteral("@IdNum"), QStringLiteral("@RoomID"), QStringLiteral("@TransferDate"), QStringLiteral("@UserID"),
                     QStringLiteral("@RoomRate"), QStringLiteral("@Flag")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        const QString idNum = procedures::text(a, 0).trimmed();
                        const QString room = procedures::text(a, 1).trimmed();
                        // Held until the transfer ends: a discharge meanwhile
                        // waits for it rather than slipping between the check
                        // and the move.
                        const RecordSet stay = c.openLocked(
                            QStringLiteral("SELECT RoomID, DcrDate FROM PATIENT_DATA..tbPatient WHERE IdNum = ?"), {idNum});
                        if (stay.Eof())
                            throw DbError(QStringLiteral("Admission %1 was not found.").arg(idNum));
                        if (!stay.Fields(QStringLiteral("DcrDate")).isNull())
                            throw DbError(QStringLiteral("Admission %1 has already been discharged and can no longer be moved to another room.")
                                              .arg(idNum));
                        const RecordSet target =
                            c.open(QStringLiteral("SELECT RoomID FROM BUILD_FILE..tbCoRoom WHERE RoomID = ?"), {room});
                        if (target.Eof())
                            throw DbError(QStringLiteral("Room %1 does not exist.").arg(room));
                        const QString newRoom = target.Fields(QStringLiteral("RoomID")).toString();
                        c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbRoomTransfer (IdNum, OldRoomID, NewRoomID, TransferDate,"
                                                 " UserID, RoomRate, Flag) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                                  {idNum, stay.Fields(QStringLiteral("RoomID")), newRoom, procedures::dateTimeArg(a, 2),
                                   procedures::text(a, 3).trimmed(), procedures::numberArg(a, 4),
                                   procedures::text(a, 5).trimmed()});
                        c.execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET RoomID = ? WHERE IdNum = ?"), {newRoom, idNum});
                        return RecordSet();
                    });
}
