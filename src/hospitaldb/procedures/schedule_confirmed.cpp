// SCHEDULE: the day's confirmed bookings as the confirmed-schedule list
// searches them, and the revoke of a confirmed booking.
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/procedures.h"
#include "hospitaldb/procedures/schedule_row.h"
#include "platform/vb/vb.h"

#include <QDate>
#include <QDateTime>

namespace {

// A LIKE pattern that matches `text` literally at the start of the column.
QString startsWith(const QString& text)
{
    QString t = text;
    t.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    t.replace(QLatin1Char('%'), QLatin1String("\\%"));
    t.replace(QLatin1Char('_'), QLatin1String("\\_"));
    return t + QLatin1Char('%');
}

// The revocation's reason; none given is stored as NULL.
QVariant reason(const QVariantList& a)
{
    const QString r = procedures::text(a, 4).trimmed();
    return r.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(r);
}

} // namespace

// Kinds "1" last name (the name starts with the text), "2" admission number,
// "3" hospital number (both exact), "0" or an empty text: the whole day.
// The fourth value is the day ("mm/dd/yyyy" or a date). The columns are those
// of the other kinds of SCHEDULE..sp_List_ConfirmedORSchedule, which formats
// column 5 and calls this for every kind it does not handle itself.
RecordSet listConfirmedSchedulesOfDay(Connection& c, const QVariantList& a)
{
    const QString kind = procedures::text(a, 0).trimmed();
    if (kind != QLatin1String("0") && kind != QLatin1String("1") && kind != QLatin1String("2") && kind != QLatin1String("3"))
        throw DbError(QStringLiteral("sp_List_ConfirmedORSchedule: kind '%1' is not offered.").arg(kind));
    const QVariant dayArg = procedures::arg(a, 3);
    QDate day;
    if (dayArg.typeId() == QMetaType::QDate || dayArg.typeId() == QMetaType::QDateTime)
        day = dayArg.toDate();
    else if (vb::IsDate(dayArg))
        day = vb::CDate(dayArg).date();
    if (!day.isValid())
        throw DbError(QStringLiteral("sp_List_ConfirmedORSchedule: '%1' is not a date.").arg(procedures::text(a, 3)));

    QString sql = schedulerow::confirmedListSelect()
        + QStringLiteral(" WHERE S.RecordStatus = 'C' AND S.StartTime >= ? AND S.StartTime < ?");
    QVariantList values{QDateTime(day, QTime(0, 0)), QDateTime(day.addDays(1), QTime(0, 0))};
    const QString search = procedures::text(a, 1).trimmed();
    if (!search.isEmpty()) {
        if (kind == QLatin1String("1")) {
            sql += QStringLiteral(" AND S.PatientName LIKE ? ESCAPE '\\'");
            values << startsWith(search);
        } else if (kind == QLatin1String("2")) {
            sql += QStringLiteral(" AND S.IdNum = ?");
            values << search;
        } else if (kind == QLatin1String("3")) {
            sql += QStringLiteral(" AND S.HospNum = ?");
            values << search;
        }
    }
    sql += QStringLiteral(" ORDER BY S.StartTime, S.PatientName, S.TransNum");
    return c.open(sql, values);
}

REGISTER_PROCEDURES(schedule_confirmed)
{
    // Revokes one confirmed booking: @RoomId and @HospNum as the list showed
    // them, the user the re-validation accepted, the booking's TransNum and,
    // when given, the reason the user typed. A
    // booking that is no longer confirmed (revoked or changed elsewhere since
    // the list was read) is refused rather than reported as revoked.
    procedures::add(QStringLiteral("SCHEDULE..sp_Revoke_Confirmed_ORSchedule"),
                    {QStringLiteral("@RoomId"), QStringLiteral("@HospNum"), QStringLiteral("@UserID"), QStringLiteral("@TransNum"),
                     QStringLiteral("@Reason")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        const QString transNum = procedures::text(a, 3).trimmed();
                        const QString user = procedures::text(a, 2).trimmed();
                        if (transNum.isEmpty())
                            throw DbError(QStringLiteral("sp_Revoke_Confirmed_ORSchedule: no schedule was given."));
                        if (user.isEmpty())
                            throw DbError(QStringLiteral("sp_Revoke_Confirmed_ORSchedule: no user was given."));
                        const int changed = c.execute(QStringLiteral("UPDATE SCHEDULE..TBORSCHEDULEDETAILS SET RecordStatus = 'X'"
                                                                     " WHERE TransNum = ? AND RecordStatus = 'C'"),
                                                      {transNum});
                        if (changed == 0)
                            throw DbError(QStringLiteral("Schedule %1 is no longer a confirmed schedule.").arg(transNum));
                        c.execute(QStringLiteral("INSERT INTO SCHEDULE..tbORScheduleRevocations"
                                                 " (TransNum, RoomId, HospNum, RevokedBy, RevokedDate, Workstation, Reason)"
                                                 " VALUES (?, ?, ?, ?, GETDATE(), HOST_NAME(), ?)"),
                                  {transNum, procedures::text(a, 0), procedures::text(a, 1), user, reason(a)});
                        return RecordSet();
                    });
}
