// SCHEDULE: the pending requests and the confirmed bookings of admitted
// patients that the main window watches and its lists show.
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/procedures.h"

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

} // namespace

// The day's confirmed bookings by patient (kinds "0" to "3"): schedule_confirmed.cpp.
RecordSet listConfirmedSchedulesOfDay(Connection& c, const QVariantList& a);

REGISTER_PROCEDURES(schedule_polls)
{
    // Requests the wards sent that the operating room has neither confirmed
    // nor revoked, oldest first. Callers read the columns by position.
    procedures::add(QStringLiteral("SCHEDULE..sp_GetORSchedule_Request"), {},
                    [](Connection& c, QVariantList&) -> RecordSet {
                        const RecordSet rs = c.open(QStringLiteral(
                            "SELECT IdNum AS \"Adm. No.\", PatientName AS \"Patient Name\","
                            " ProcedureDesc AS \"Procedure\", SurgeonName AS \"Surgeon\","
                            " AnesthesiologistName AS \"Anesthesiologist\", ScheduleDate AS \"Schedule\","
                            " RequestRef AS \"Reference\", ProcedureCode AS \"Code\","
                            " RequestingStation AS \"Requested By\", TransNum,"
                            " SurgeonCode, AnesthesiologistCode,"
                            " CoSurgeon1Code, CoSurgeon1Name AS \"Co-Surgeon 1\","
                            " CoSurgeon2Code, CoSurgeon2Name AS \"Co-Surgeon 2\","
                            " CoSurgeon3Code, CoSurgeon3Name AS \"Co-Surgeon 3\","
                            " TimeTag, Remarks, RequestDate AS \"Date Requested\""
                            " FROM SCHEDULE..TBORSCHEDULEDETAILS"
                            " WHERE RecordStatus = 'R'"
                            " ORDER BY RequestDate, TransNum"));
                        return withTextColumn(rs, 5, &scheduleText);
                    });

    // Confirmed bookings by kind: "9" those of admitted patients that the
    // operating room has not yet checked (the search text narrows by name or
    // admission number), "10" one booking by its TransNum. Column 9 is the
    // TransNum.
    procedures::add(QStringLiteral("SCHEDULE..sp_List_ConfirmedORSchedule"),
                    {QStringLiteral("@Kind"), QStringLiteral("@SearchText"), QStringLiteral("@Extra"), QStringLiteral("@Date")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        const QString kind = procedures::text(a, 0).trimmed();
                        const QString columns = QStringLiteral(
                            "SELECT IdNum AS \"Adm. No.\", PatientName AS \"Patient Name\","
                            " ProcedureDesc AS \"Procedure\", SurgeonName AS \"Surgeon\","
                            " AnesthesiologistName AS \"Anesthesiologist\", StartTime AS \"Schedule\","
                            " RoomId AS \"Room\", HospNum, IdNum, TransNum, Remarks AS \"Remarks\""
                            " FROM SCHEDULE..TBORSCHEDULEDETAILS");
                        RecordSet rs;
                        if (kind == QLatin1String("9")) {
                            const QString search = procedures::text(a, 1).trimmed();
                            rs = c.open(columns + QStringLiteral(
                                                      " WHERE RecordStatus = 'C' AND ISNULL(IdNum, '') <> ''"
                                                      " AND ISNULL(ORNotified, '') <> 'Y'"
                                                      " AND (PatientName LIKE ? ESCAPE '\\' OR IdNum LIKE ? ESCAPE '\\')"
                                                      " ORDER BY StartTime, TransNum"),
                                        {likePattern(search), likePattern(search)});
                        } else if (kind == QLatin1String("10")) {
                            rs = c.open(columns + QStringLiteral(" WHERE TransNum = ?"), {procedures::text(a, 1)});
                        } else {
                            rs = listConfirmedSchedulesOfDay(c, a);
                        }
                        return withTextColumn(rs, 5, &scheduleText);
                    });
}
