// SCHEDULE: the pending requests and the confirmed bookings of admitted
// patients that the main window watches and its lists show.
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/procedures.h"
#include "hospitaldb/procedures/schedule_row.h"

#include <QDateTime>

namespace {

// The schedule as the lists show it: "MM/dd/yyyy hh:mm AP" (the date in the
// first 11 characters).
QString scheduleText(const QVariant& v)
{
    const QDateTime dt = v.toDateTime();
    return dt.isValid() ? dt.toString(QStringLiteral("MM/dd/yyyy hh:mm AP")) : QString();
}

QString likePattern(const QString& text)
{
    QString t = text;
    t.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    t.replace(QLatin1Char('%'), QLatin1String("\\%"));
    t.replace(QLatin1Char('_'), QLatin1String("\\_"));
    return QLatin1Char('%') + t + QLatin1Char('%');
}

// Rebuilds a record set with one column turned into text by `convert`.
RecordSet withTextColumn(const RecordSet& rs, int column, QString (*convert)(const QVariant&))
{
    QVector<QVector<QVariant>> rows = rs.rows();
    for (auto& row : rows)
        row[column] = convert(row[column]);
    return RecordSet(rs.FieldNames(), rows);
}

// Users know a room by its name: column 6 shows it, and the room's id
// follows the other columns as RoomID (the revocation log keeps the id). A
// row whose room is not on the board keeps what it holds.
RecordSet withRoomNames(Connection& c, const RecordSet& rs)
{
    const QHash<QString, QString> names = schedulerow::roomNames(c.open(schedulerow::roomsRead().sql));
    QStringList fields = rs.FieldNames();
    fields << QStringLiteral("RoomID");
    QVector<QVector<QVariant>> rows = rs.rows();
    for (auto& row : rows) {
        const QVariant id = row[6];
        row.append(id);
        const auto name = names.constFind(id.toString().trimmed());
        if (name != names.constEnd() && !name->isEmpty())
            row[6] = *name;
    }
    return RecordSet(fields, rows);
}

// One booking by its TransNum with the named columns the entry panel reads;
// the room is given by its name.
RecordSet confirmedEntry(Connection& c, const QString& transNum)
{
    using schedulerow::doctorName;
    // The booking and the rooms are read together.
    const QList<RecordSet> read = c.openTogether(
        {{QStringLiteral("SELECT S.HospNum AS \"HospNum\", S.PatientName AS \"PatientName\", S.PatientClass AS \"PatientClass\","
                         " S.RoomID AS \"RoomName\", S.Length AS \"Length\", S.StartTime AS \"SCHEDULE DATE/TIME\","
                         " S.ProcedureCode AS \"ProcID\", S.ProcedureDesc AS \"OR PROCEDURE\", S.DoctorID1 AS \"DoctorID1\", ")
              + doctorName("D1") + QStringLiteral(" AS \"Surgeon\", S.DoctorID2 AS \"DoctorID2\", ") + doctorName("D2")
              + QStringLiteral(" AS \"Anesthesiologist\", S.Age AS \"Age\", S.Sex AS \"Sex\"") + schedulerow::fromWithDoctors()
              + QStringLiteral(" WHERE S.TransNum = ?"),
          {transNum}},
         schedulerow::roomsRead()});
    const RecordSet& rs = read.at(0);
    const QHash<QString, QString> names = schedulerow::roomNames(read.at(1));
    QVector<QVector<QVariant>> rows = rs.rows();
    for (auto& row : rows) {
        const auto name = names.constFind(row[3].toString().trimmed());
        if (name != names.constEnd() && !name->isEmpty())
            row[3] = *name;
    }
    return RecordSet(rs.FieldNames(), rows);
}

} // namespace

// The day's confirmed bookings by patient (kinds "0" to "3"): schedule_confirmed.cpp.
RecordSet listConfirmedSchedulesOfDay(Connection& c, const QVariantList& a);

REGISTER_PROCEDURES(schedule_polls)
{
    // Requests the wards sent that the operating room has neither confirmed
    // nor revoked, oldest first. Callers read the columns by position.
    procedures::add(QStringLiteral("SCHEDULE..sp_GetORSchedule_Request"), {},
                    [](Connection& c, QVariantList&) -> RecordSet {
                        using schedulerow::doctorName;
                        const RecordSet rs = c.open(
                            QStringLiteral("SELECT S.IdNum AS \"Adm. No.\", S.PatientName AS \"Patient Name\","
                                           " S.ProcedureDesc AS \"Procedure\", ")
                            + doctorName("D1") + QStringLiteral(" AS \"Surgeon\", ") + doctorName("D2")
                            + QStringLiteral(" AS \"Anesthesiologist\", S.ScheduleDate AS \"Schedule\","
                                             " S.RequestRef AS \"Reference\", S.ProcedureCode AS \"Code\","
                                             " S.RequestingStation AS \"Requested By\", S.TransNum,"
                                             " S.DoctorID1, S.DoctorID2, S.AsstSurgeon1, ")
                            + doctorName("A1") + QStringLiteral(" AS \"Co-Surgeon 1\", S.AsstSurgeon2, ") + doctorName("A2")
                            + QStringLiteral(" AS \"Co-Surgeon 2\", S.AsstSurgeon3, ") + doctorName("A3")
                            + QStringLiteral(" AS \"Co-Surgeon 3\", S.TimeTag, S.Remarks, S.RequestDate AS \"Date Requested\"")
                            + schedulerow::fromWithDoctors()
                            + QStringLiteral(" WHERE S.RecordStatus = 'R' ORDER BY S.RequestDate, S.TransNum"));
                        return withTextColumn(rs, 5, &scheduleText);
                    });

    // Confirmed bookings by kind: "9" those of admitted patients that the
    // operating room has not yet checked (the search text narrows by name or
    // admission number), "10" one booking by its TransNum (the third value)
    // with named columns. In the lists column 9 is the TransNum.
    procedures::add(QStringLiteral("SCHEDULE..sp_List_ConfirmedORSchedule"),
                    {QStringLiteral("@Kind"), QStringLiteral("@SearchText"), QStringLiteral("@Extra"), QStringLiteral("@Date")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        const QString kind = procedures::text(a, 0).trimmed();
                        const QString columns = schedulerow::confirmedListSelect();
                        RecordSet rs;
                        if (kind == QLatin1String("9")) {
                            const QString search = procedures::text(a, 1).trimmed();
                            rs = c.open(columns + QStringLiteral(" WHERE S.RecordStatus = 'C' AND ISNULL(S.IdNum, '') <> ''"
                                                                 " AND ISNULL(S.ORNotified, '') <> 'Y'"
                                                                 " AND (S.PatientName LIKE ? ESCAPE '\\' OR S.IdNum LIKE ? ESCAPE '\\')"
                                                                 " ORDER BY S.StartTime, S.TransNum"),
                                        {likePattern(search), likePattern(search)});
                        } else if (kind == QLatin1String("10")) {
                            return confirmedEntry(c, procedures::text(a, 2));
                        } else {
                            rs = listConfirmedSchedulesOfDay(c, a);
                        }
                        return withRoomNames(c, withTextColumn(rs, 5, &scheduleText));
                    });
}
