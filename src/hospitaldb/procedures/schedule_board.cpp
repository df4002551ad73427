// SCHEDULE: the day board's rooms, its parameters and the operations of a day.
#include "hospitaldb/procedures/datetimearg.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/procedures.h"
#include "hospitaldb/procedures/schedule_row.h"

#include <QDateTime>
#include <QHash>

#include <algorithm>

namespace {

const int allowedIncrements[] = {1, 2, 3, 4, 5, 6, 10, 12, 15, 30, 60};

// A whole number written as text ("8 ", "15"); throws when it is none.
int wholeNumber(const QVariantList& a, int i, const char* what)
{
    bool ok = false;
    const int n = procedures::text(a, i).trimmed().toInt(&ok);
    if (!ok)
        throw DbError(QStringLiteral("The %1 '%2' is not a whole number.")
                          .arg(QLatin1String(what), procedures::text(a, i)));
    return n;
}

// A room name must be unique, or the look-up of a room by its name would
// pick one of several rooms at random.
void refuseNameInUse(Connection& c, const QString& name, const QVariant& exceptRoomId)
{
    const QVariant other = exceptRoomId.isNull()
        ? c.scalar(QStringLiteral("SELECT RoomID FROM SCHEDULE..tbORRoom WHERE RoomName = ? LIMIT 1"), {name})
        : c.scalar(QStringLiteral("SELECT RoomID FROM SCHEDULE..tbORRoom WHERE RoomName = ? AND RoomID <> ? LIMIT 1"),
                   {name, exceptRoomId});
    if (!other.isNull())
        throw DbError(QStringLiteral("There is already a room named '%1'.").arg(name.trimmed()));
}

QString line(const QString& heading, const QString& value)
{
    return value.trimmed().isEmpty() ? QString() : QStringLiteral("\n") + heading + value.trimmed();
}

} // namespace

REGISTER_PROCEDURES(schedule_board)
{
    // The active rooms offered for booking, in their sort order. Callers read
    // the room's number in the first column and its name in "Room Name".
    procedures::addRead(QStringLiteral("SCHEDULE..sp_List_ORRooms"), {}, [](const QVariantList&) -> Connection::Read {
        return {QStringLiteral("SELECT RoomID, RoomName AS \"Room Name\" FROM SCHEDULE..tbORRoom"
                               " WHERE ISNULL(Status, 'Y') = 'Y' ORDER BY SortOrder, RoomID"),
                {}};
    });

    // The confirmed operations of one day, by starting time: the room's name
    // (a schedule row keeps the room's number, or in older rows its name),
    // start, length in minutes, the text the board shows, its category, and
    // the patient's hospital number, ward room, sex and age.
    // The rooms and the day's operations are read together.
    procedures::addReads(
        QStringLiteral("SCHEDULE..sp_Get_ORSCHEDULE"), {QStringLiteral("@ScheduleDate")},
        [](const QVariantList& a) -> QList<Connection::Read> {
            const QDateTime given = procedures::dateTimeArg(a, 0).toDateTime();
            if (!given.isValid())
                throw DbError(QStringLiteral("sp_Get_ORSCHEDULE: '%1' is not a date.").arg(procedures::text(a, 0)));
            const QDateTime day(given.date(), QTime(0, 0));
            return {schedulerow::roomsRead(),
                    {QStringLiteral("SELECT S.RoomID, S.StartTime, S.Length, S.PatientName, S.ProcedureDesc, ")
                         + schedulerow::doctorName("D1") + QStringLiteral(", ") + schedulerow::doctorName("D2")
                         + QStringLiteral(", S.IdNum, S.Remarks, S.TransNum, S.HospNum, S.Room, S.Sex, S.Age")
                         + schedulerow::fromWithDoctors()
                         + QStringLiteral(" WHERE S.RecordStatus = 'C' AND S.StartTime >= ? AND S.StartTime < ?"
                                          " ORDER BY S.StartTime, S.TransNum"),
                     {day, day.addDays(1)}}};
        },
        [](const QVariantList&, const QList<RecordSet>& read) -> RecordSet {
            const QHash<QString, QString> roomNames = schedulerow::roomNames(read.at(0));
            const RecordSet& rs = read.at(1);
            QVector<QVector<QVariant>> out;
            for (const auto& row : rs.rows()) {
                const QString roomId = row.at(0).toString().trimmed();
                const QString room = roomNames.value(roomId, roomId);
                QString text = row.at(3).toString().trimmed();
                text += line(QStringLiteral("Procedure: "), row.at(4).toString());
                text += line(QStringLiteral("Surgeon: "), row.at(5).toString());
                text += line(QStringLiteral("Anesthesiologist: "), row.at(6).toString());
                text += line(QStringLiteral("Remarks: "), row.at(8).toString());
                const QString category = row.at(7).toString().trimmed().isEmpty() ? QStringLiteral("To be admitted")
                                                                                  : QStringLiteral("Admitted");
                out.append({room, row.at(1), row.at(2), text, category, row.at(9), row.at(10), row.at(11), row.at(12),
                            row.at(13)});
            }
            return RecordSet({QStringLiteral("RoomName"), QStringLiteral("StartTime"), QStringLiteral("Length"),
                              QStringLiteral("Description"), QStringLiteral("CategoryName"), QStringLiteral("TransNum"),
                              QStringLiteral("HospNum"), QStringLiteral("Room"), QStringLiteral("Sex"), QStringLiteral("Age")},
                             out);
        });

    // Day length (1 to 24 hours) and schedule increment of the board's one
    // row of parameters, written as text that may carry blanks ("8 ", "15").
    procedures::add(QStringLiteral("SCHEDULE..sp_Update_ScheduleParameters"),
                    {QStringLiteral("@DayLength"), QStringLiteral("@ScheduleIncrement")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        const int hours = wholeNumber(a, 0, "day length");
                        const int minutes = wholeNumber(a, 1, "schedule increment");
                        if (hours < 1 || hours > 24)
                            throw DbError(QStringLiteral("The day length must be 1 to 24 hours."));
                        if (std::find(std::begin(allowedIncrements), std::end(allowedIncrements), minutes)
                            == std::end(allowedIncrements))
                            throw DbError(QStringLiteral("A schedule increment of %1 minutes is not offered.").arg(minutes));
                        if (c.execute(QStringLiteral("UPDATE SCHEDULE..tbORApplication SET DayLength = ?, ScheduleIncrement = ?"),
                                      {hours, minutes})
                            == 0)
                            c.execute(QStringLiteral("INSERT INTO SCHEDULE..tbORApplication (StartTime, DayLength, ScheduleIncrement)"
                                                     " VALUES (?, ?, ?)"),
                                      {QDateTime(QDate(1900, 1, 1), QTime(7, 0)), hours, minutes});
                        return {};
                    });

    // A new active room with the next room number.
    procedures::add(QStringLiteral("SCHEDULE..sp_AddORRoom"), {QStringLiteral("@RoomName")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        const QString name = procedures::text(a, 0);
                        if (name.trimmed().isEmpty())
                            throw DbError(QStringLiteral("A room needs a name."));
                        refuseNameInUse(c, name, QVariant());
                        const int next = c.scalar(QStringLiteral("SELECT ISNULL(MAX(RoomID), 0) + 1 FROM SCHEDULE..tbORRoom")).toInt();
                        c.execute(QStringLiteral("INSERT INTO SCHEDULE..tbORRoom (RoomID, RoomName, SortOrder, RevenueID, Status)"
                                                 " VALUES (?, ?, 0, 'OR', 'Y')"),
                                  {next, name});
                        return {};
                    });

    // Renames the room with that number.
    procedures::add(QStringLiteral("SCHEDULE..sp_UpdateORRoom"), {QStringLiteral("@RoomName"), QStringLiteral("@RoomID")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        const QString name = procedures::text(a, 0);
                        const int id = wholeNumber(a, 1, "room number");
                        if (name.trimmed().isEmpty())
                            throw DbError(QStringLiteral("A room needs a name."));
                        refuseNameInUse(c, name, id);
                        if (c.execute(QStringLiteral("UPDATE SCHEDULE..tbORRoom SET RoomName = ? WHERE RoomID = ?"), {name, id}) == 0)
                            throw DbError(QStringLiteral("There is no room number %1.").arg(id));
                        return {};
                    });
}
