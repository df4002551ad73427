// SCHEDULE: booking an operation on the board, confirming and revoking the
// wards' requests, and the room look-up every booking starts from.
#include "hospitaldb/procedures/datetimearg.h"
#include "hospitaldb/procedures/schedule_row.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/procedures.h"

#include <QDateTime>

namespace {

using procedures::text;

// The active room of that number; a room removed or unknown refuses the
// booking rather than leave the operation without a room.
QString activeRoom(Connection& c, const QString& roomId)
{
    bool ok = false;
    const int id = roomId.trimmed().toInt(&ok);
    if (!ok || c.scalar(QStringLiteral("SELECT RoomID FROM SCHEDULE..tbORRoom WHERE RoomID = ? AND ISNULL(Status, 'Y') = 'Y'"), {id}).isNull())
        throw DbError(QStringLiteral("There is no operating room '%1' to book.").arg(roomId.trimmed()));
    return QString::number(id);
}

int minutes(const QVariantList& a, int i)
{
    bool ok = false;
    const int n = text(a, i).trimmed().toInt(&ok);
    if (!ok || n < 1)
        throw DbError(QStringLiteral("The length of an operation must be a whole number of minutes above 0, not '%1'.")
                          .arg(text(a, i)));
    return n;
}

QVariant startArg(const QVariantList& a, int i)
{
    const QVariant start = procedures::dateTimeArg(a, i);
    if (start.isNull() || !start.toDateTime().isValid())
        throw DbError(QStringLiteral("'%1' is not a starting date and time.").arg(text(a, i)));
    return start;
}

using schedulerow::nextTransNum;

QVariant orNull(const QString& s)
{
    return s.trimmed().isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(s.trimmed());
}

// A pending request, or a refusal naming why it is not.
void requirePending(Connection& c, const QString& transNum)
{
    const QVariant status = c.scalar(QStringLiteral("SELECT RecordStatus FROM SCHEDULE..TBORSCHEDULEDETAILS WHERE TransNum = ?"), {transNum});
    if (status.isNull())
        throw DbError(QStringLiteral("There is no schedule request %1.").arg(transNum));
    if (status.toString().trimmed() != QLatin1String("R"))
        throw DbError(QStringLiteral("Schedule request %1 was already confirmed or revoked.").arg(transNum));
}

// Confirms a pending request. Values as both confirming procedures share
// them: 1 room ID, 2 length, 3 description, 4 reference, 5 procedure code,
// 6 user, 7 surgeon, 8 anesthesiologist, 9 TransNum, 10-12 co-surgeon names,
// 13 procedure description. coSurgeonCodes at the given positions (-1 none)
// replace the request's co-surgeons when given.
void confirm(Connection& c, const QVariantList& a, const QList<int>& coSurgeonCodes, const QVariantList& extraValues,
             const QString& extraColumns)
{
    const QString transNum = text(a, 8).trimmed();
    if (text(a, 5).trimmed().isEmpty())
        throw DbError(QStringLiteral("A schedule is confirmed by a validated user."));
    requirePending(c, transNum);
    const QString room = activeRoom(c, text(a, 0));
    const int length = minutes(a, 1);
    QString sql = QStringLiteral("UPDATE SCHEDULE..TBORSCHEDULEDETAILS SET RecordStatus = 'C', RoomID = ?, Length = ?,"
                                 " Description = ?, ProcedureCode = ?, DoctorID1 = ?, DoctorID2 = ?, ProcedureDesc = ?,"
                                 " ScheduledBy = ?, ScheduledDate = GETDATE()");
    QVariantList values{room, length, text(a, 2), orNull(text(a, 4)), orNull(text(a, 6)), orNull(text(a, 7)),
                        text(a, 12), text(a, 5).trimmed()};
    for (int i = 0; i < coSurgeonCodes.size(); ++i) {
        if (coSurgeonCodes.at(i) < 0 || coSurgeonCodes.at(i) >= a.size())
            continue;
        sql += QStringLiteral(", AsstSurgeon%1 = ?").arg(i + 1);
        values << orNull(text(a, coSurgeonCodes.at(i)));
    }
    sql += extraColumns;
    values += extraValues;
    sql += QStringLiteral(" WHERE TransNum = ? AND RecordStatus = 'R'");
    values << transNum;
    c.execute(sql, values);
}

} // namespace

REGISTER_PROCEDURES(schedule_requests)
{
    // The RoomID of an active room by its name.
    procedures::add(QStringLiteral("SCHEDULE..sp_Get_ORRoom"), {QStringLiteral("@RoomName")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        return c.open(QStringLiteral("SELECT RoomID, RoomName FROM SCHEDULE..tbORRoom"
                                                     " WHERE RoomName = ? AND ISNULL(Status, 'Y') = 'Y' ORDER BY RoomID"),
                                      {text(a, 0).trimmed()});
                    });

    // A confirmed booking of an admitted patient, straight on the board:
    // 1 room ID, 2 start, 3 start again, 4 length, 5 description, 6 admission,
    // 7 procedure code, 8 user, 9 surgeon, 10 anesthesiologist, 11-13
    // co-surgeon names, 14 procedure description, 15 hospital number; then
    // 16-18 co-surgeon codes, 19 patient name, 20 sex, 21 age, 22 scrub and
    // 23 circulating nurse (staff codes) when given. Answers the new TransNum.
    procedures::add(
        QStringLiteral("SCHEDULE..SaveORSchedule"),
        {QStringLiteral("@RoomID"), QStringLiteral("@StartTime"), QStringLiteral("@ScheduleDate"), QStringLiteral("@Length"),
         QStringLiteral("@Description"), QStringLiteral("@IdNum"), QStringLiteral("@ProcedureCode"), QStringLiteral("@UserID"),
         QStringLiteral("@SurgeonID"), QStringLiteral("@AnesthesiologistID"), QStringLiteral("@CoSurgeon1"),
         QStringLiteral("@CoSurgeon2"), QStringLiteral("@CoSurgeon3"), QStringLiteral("@ProcedureDesc"),
         QStringLiteral("@HospNum"), QStringLiteral("@CoSurgeonID1"), QStringLiteral("@CoSurgeonID2"),
         QStringLiteral("@CoSurgeonID3"), QStringLiteral("@PatientName"), QStringLiteral("@Sex"), QStringLiteral("@Age"),
         QStringLiteral("@ScrubNurse"), QStringLiteral("@CirculatingNurse")},
        [](Connection& c, QVariantList& a) -> RecordSet {
            const QString room = activeRoom(c, text(a, 0));
            const QVariant start = startArg(a, 1);
            const int length = minutes(a, 3);
            if (text(a, 7).trimmed().isEmpty())
                throw DbError(QStringLiteral("An operation is scheduled by a validated user."));
            const QString idNum = text(a, 5).trimmed();
            const QVariant ward = idNum.isEmpty()
                ? QVariant()
                : c.scalar(QStringLiteral("SELECT RoomID FROM PATIENT_DATA..tbPatient WHERE IdNum = ?"), {idNum});
            const QString transNum = nextTransNum(c);
            c.execute(QStringLiteral("INSERT INTO SCHEDULE..TBORSCHEDULEDETAILS (TransNum, IdNum, HospNum, PatientName, Room, Sex,"
                                     " Age, RoomID, ScheduleDate, StartTime, Length, Description, ProcedureCode, ProcedureDesc,"
                                     " DoctorID1, DoctorID2, AsstSurgeon1, AsstSurgeon2, AsstSurgeon3, ScrubNurse,"
                                     " CirculatingNurse, RequestingStation, RequestDate, RequestedBy, ScheduledBy,"
                                     " ScheduledDate, RecordStatus)"
                                     " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'OR', GETDATE(),"
                                     " ?, ?, GETDATE(), 'C')"),
                      {transNum, orNull(idNum), orNull(text(a, 14)), text(a, 18).trimmed(), ward.isNull() ? QVariant() : ward,
                       orNull(text(a, 19)), orNull(text(a, 20)), room, start, start, length, text(a, 4), orNull(text(a, 6)),
                       text(a, 13), orNull(text(a, 8)), orNull(text(a, 9)), orNull(text(a, 15)), orNull(text(a, 16)),
                       orNull(text(a, 17)), orNull(text(a, 21)), orNull(text(a, 22)), text(a, 7).trimmed(),
                       text(a, 7).trimmed()});
            return RecordSet({QStringLiteral("TransNum")}, {{transNum}});
        });

    // An operation for a patient still to be admitted (known by hospital
    // number only): 1 start, 2 description, 3 start again, 4 unused, 5 user,
    // 6 procedure code, 7 surgeon, 8 anesthesiologist, 9 hospital number,
    // 10 station, 11 room ID, 12 length, 13 age, 14 sex, 15 procedure name,
    // 16 patient class. Answers the new TransNum.
    procedures::add(
        QStringLiteral("SCHEDULE..sp_Save_RequestORSchedule_ForPatient_ToBe_Admitted"),
        {QStringLiteral("@StartTime"), QStringLiteral("@Description"), QStringLiteral("@ScheduleDate"), QStringLiteral("@IdNum"),
         QStringLiteral("@UserID"), QStringLiteral("@ProcedureCode"), QStringLiteral("@SurgeonID"),
         QStringLiteral("@AnesthesiologistID"), QStringLiteral("@HospNum"), QStringLiteral("@StationID"),
         QStringLiteral("@RoomID"), QStringLiteral("@Length"), QStringLiteral("@Age"), QStringLiteral("@Sex"),
         QStringLiteral("@ProcedureDesc"), QStringLiteral("@PatientClass")},
        [](Connection& c, QVariantList& a) -> RecordSet {
            const QVariant start = startArg(a, 0);
            const QString room = activeRoom(c, text(a, 10));
            const int length = minutes(a, 11);
            const QString hospNum = text(a, 8).trimmed();
            if (hospNum.isEmpty())
                throw DbError(QStringLiteral("An operation needs the patient's hospital number."));
            if (text(a, 4).trimmed().isEmpty())
                throw DbError(QStringLiteral("An operation is scheduled by a validated user."));
            const RecordSet patient = c.open(
                QStringLiteral("SELECT LastName || ', ' || FirstName || ' ' || ISNULL(MiddleName, '') AS PatientName"
                               " FROM PATIENT_DATA..tbMaster WHERE HospNum = ?"),
                {hospNum});
            if (patient.Eof())
                throw DbError(QStringLiteral("There is no patient with hospital number %1.").arg(hospNum));
            const QString transNum = nextTransNum(c);
            c.execute(QStringLiteral("INSERT INTO SCHEDULE..TBORSCHEDULEDETAILS (TransNum, HospNum, PatientName, Sex, Age,"
                                     " PatientClass, RoomID, ScheduleDate, StartTime, Length, Description, ProcedureCode,"
                                     " ProcedureDesc, DoctorID1, DoctorID2, RequestingStation, RequestDate, RequestedBy,"
                                     " ScheduledBy, ScheduledDate, RecordStatus)"
                                     " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, GETDATE(), ?, ?, GETDATE(), 'C')"),
                      {transNum, hospNum, patient.Fields(QStringLiteral("PatientName")).toString().trimmed(),
                       orNull(text(a, 13)), orNull(text(a, 12)), orNull(text(a, 15)), room, start, start, length, text(a, 1),
                       orNull(text(a, 5)), text(a, 14), orNull(text(a, 6)), orNull(text(a, 7)), orNull(text(a, 9)),
                       text(a, 4).trimmed(), text(a, 4).trimmed()});
            return RecordSet({QStringLiteral("TransNum")}, {{transNum}});
        });

    // Confirms a ward's request (values in confirm() above); 14-16, when
    // given, are the co-surgeons' codes.
    procedures::add(QStringLiteral("SCHEDULE..sp_Update_ORSchedule_Request"),
                    {QStringLiteral("@RoomID"), QStringLiteral("@Length"), QStringLiteral("@Description"),
                     QStringLiteral("@Reference"), QStringLiteral("@ProcedureCode"), QStringLiteral("@UserID"),
                     QStringLiteral("@SurgeonID"), QStringLiteral("@AnesthesiologistID"), QStringLiteral("@TransNum"),
                     QStringLiteral("@CoSurgeon1"), QStringLiteral("@CoSurgeon2"), QStringLiteral("@CoSurgeon3"),
                     QStringLiteral("@ProcedureDesc"), QStringLiteral("@CoSurgeonID1"), QStringLiteral("@CoSurgeonID2"),
                     QStringLiteral("@CoSurgeonID3")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        confirm(c, a, {13, 14, 15}, {}, QString());
                        return {};
                    });

    // The same for a department whose schedule is linked to the scheduling
    // office: 14 patient name, 15 room ID, 16-17 surgeon and anesthesiologist
    // as entered, 18 schedule date, 19 user, 20 remarks, 21 circulating and
    // 22 scrub nurse, 23 unused, 24-25 co-surgeon 1 and 2 codes, 26 unused,
    // 27 procedure description; 28, when given, the third co-surgeon's code.
    procedures::add(QStringLiteral("SCHEDULE..sp_Update_ORSchedule_Request_LinkedToScheduling"), {},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        confirm(c, a, {23, 24, 27},
                                {text(a, 19), orNull(text(a, 20)), orNull(text(a, 21))},
                                QStringLiteral(", Remarks = ?, CirculatingNurse = ?, ScrubNurse = ?"));
                        return {};
                    });

    // Revokes a ward's request: 1 reference and 2 procedure code as the list
    // showed them, 3 the user, 4 TransNum. A request already handled is
    // refused rather than reported as revoked.
    procedures::add(QStringLiteral("SCHEDULE..sp_Revoke_ORSchedule_Request"),
                    {QStringLiteral("@Reference"), QStringLiteral("@ProcedureCode"), QStringLiteral("@UserID"),
                     QStringLiteral("@TransNum")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        const QString transNum = text(a, 3).trimmed();
                        const QString user = text(a, 2).trimmed();
                        if (user.isEmpty())
                            throw DbError(QStringLiteral("A schedule request is revoked by a validated user."));
                        requirePending(c, transNum);
                        c.execute(QStringLiteral("UPDATE SCHEDULE..TBORSCHEDULEDETAILS SET RecordStatus = 'X'"
                                                 " WHERE TransNum = ? AND RecordStatus = 'R'"),
                                  {transNum});
                        c.execute(QStringLiteral("INSERT INTO SCHEDULE..tbORScheduleRevocations"
                                                 " (TransNum, RoomId, HospNum, RevokedBy, RevokedDate, Workstation)"
                                                 " SELECT TransNum, RoomID, HospNum, ?, GETDATE(), HOST_NAME()"
                                                 " FROM SCHEDULE..TBORSCHEDULEDETAILS WHERE TransNum = ?"),
                                  {user, transNum});
                        return {};
                    });
}
