#include "shared/modRoomSchedule.h"
#include "platform/db/connection.h"
#include "platform/ui/guard.h"
#include "platform/ui/msgbox.h"
#include "platform/vb/vb.h"

namespace {

QStringList g_accepted;

struct Booking {
    QString transNum;
    QDateTime start;
    QDateTime end;
};

QList<Booking> overlapping(Connection& c, const QString& roomId, const QDateTime& newStart, const QDateTime& newEnd,
                           const QString& transNum)
{
    // Only bookings that start before the new end can overlap; the index on
    // (RoomID, StartTime) keeps this to the room's earlier rows.
    RecordSet rs = c.open(QStringLiteral("SELECT StartTime, ISNULL(Length,0) AS Length, TransNum "
                                         "FROM Schedule..tbORScheduleDetails "
                                         "WHERE RoomID = ? AND StartTime < ? AND RecordStatus = 'C' ORDER BY StartTime, TransNum"),
                          {roomId, newEnd});
    QList<Booking> out;
    const QString own = vb::Trim(transNum);
    for (; !rs.Eof(); rs.MoveNext()) {
        const QDateTime start = rs.Fields(QStringLiteral("StartTime")).toDateTime();
        const int length = rs.Fields(QStringLiteral("Length")).toInt();
        if (!start.isValid() || length <= 0)
            continue; // a booking without a length occupies no time
        const QDateTime end = start.addSecs(qint64(length) * 60);
        if (!(start < newEnd && newStart < end))
            continue;
        const QString number = vb::Trim(rs.Fields(QStringLiteral("TransNum")).toString());
        if (!own.isEmpty() && own == number)
            continue; // the booking being edited
        out.append({number, start, end});
    }
    return out;
}

bool askErCase(const Booking& b)
{
    const QString prompt = QStringLiteral("An operation is already scheduled in this room on ")
        + vb::Format(b.start, QStringLiteral("mm/dd/yyyy")) + QStringLiteral(" from ")
        + vb::Format(b.start, QStringLiteral("hh:nn:ss AMPM")) + QStringLiteral("-")
        + vb::Format(b.end, QStringLiteral("hh:nn:ss AMPM"))
        + QStringLiteral(". Would you like to continue for an ER case?");
    // Enter must not double-book a room: going ahead takes a deliberate Yes.
    return MsgBox(prompt, vbYesNo | vbInformation | vbDefaultButton2, QStringLiteral("Confirmation")) == vbYes;
}

QStringList numbers(const QList<Booking>& bookings)
{
    QStringList out;
    for (const Booking& b : bookings)
        out << b.transNum;
    return out;
}

} // namespace

bool Check_RoomSchedule(const QString& RoomID, const QString& StartTime, const QString& EndTime, const QString& TransNum)
{
    // A window whose last booking may be in the database already would be
    // asked about that booking: it is refused before, as its write would be.
    if (RefusePostInDoubt())
        return false;
    const QDateTime newStart = vb::CDate(StartTime);
    const QDateTime newEnd = vb::CDate(EndTime);
    g_accepted.clear();
    const QList<Booking> found = overlapping(db(), RoomID, newStart, newEnd, TransNum);
    if (found.isEmpty())
        return true;
    if (!askErCase(found.first()))
        return false;
    // The ER case goes on over every booking that stood in the way.
    g_accepted = numbers(found);
    return true;
}

bool Book_Room(const QString& RoomID, const QDateTime& start, const QDateTime& end, const QString& TransNum,
               const std::function<void(Connection&)>& write)
{
    Connection& c = db();
    for (;;) {
        QList<Booking> unasked;
        {
            Transaction t(c);
            // Holding the room's row makes a second workstation's booking of
            // the same room wait here until this one is committed, so its
            // look below sees this booking.
            c.execute(QStringLiteral("UPDATE SCHEDULE..tbORRoom SET RoomName = RoomName WHERE RoomID = ?"), {RoomID.trimmed().toInt()});
            for (const Booking& b : overlapping(c, RoomID, start, end, TransNum))
                if (!g_accepted.contains(b.transNum))
                    unasked.append(b);
            if (unasked.isEmpty()) {
                write(c);
                t.commit();
                return true;
            }
        }
        if (!askErCase(unasked.first()))
            return false;
        g_accepted += numbers(unasked);
    }
}
