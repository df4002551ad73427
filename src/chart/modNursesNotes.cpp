/*
 * Supplies shift names and reads and writes nurses' notes without any window. Note numbers arrive
 * as text and pass through noteKey before they reach a query. Saving and correcting go through
 * stored procedures, while deleting runs its own statements together with the log row. Nothing is
 * kept between calls but the fixed list of standard shifts, whose order Propose_NurseShift relies
 * on.
 */
#include "chart/modNursesNotes.h"

#include "chart/chartfreetext.h"
#include "platform/db/connection.h"
#include "shared/clientprofile.h"

namespace {

// On text that is no whole number, the empty one included, answers false and leaves key at 0.
bool noteKey(const QString& transNum, qlonglong& key)
{
    bool ok = false;
    key = transNum.trimmed().toLongLong(&ok);
    return ok;
}

} // namespace

const QStringList& Nurse_StandardShifts()
{
    static const QStringList shifts = {QStringLiteral("6AM-2PM"), QStringLiteral("2PM-10PM"), QStringLiteral("10PM-6AM")};
    return shifts;
}

QStringList Nurse_ClientShifts(const QString& hospitalCode)
{
    return Nurse_StandardShifts() + ClientProfile::of(hospitalCode).extraShifts;
}

QStringList Nurse_TableShifts()
{
    // Each name once, in the order the hospital entered them.
    const RecordSet rs = db().open(QStringLiteral("SELECT Shift, MIN(ShiftID) AS FirstID FROM STATION..tbNurseShifts "
                                                  "WHERE Status = '1' GROUP BY Shift ORDER BY MIN(ShiftID)"));
    QStringList shifts;
    for (const auto& row : rs.rows())
        shifts << row.at(0).toString();
    return shifts;
}

// Night is the remainder: 23:00 and 05:00 fail both tests and take the last name. 14:00 gives hour
// 14, which the first test excludes and the second takes. The positions 0 to 2 tie this to the
// order in Nurse_StandardShifts.
QString Propose_NurseShift(const QTime& time)
{
    const int h = time.hour();
    if (h >= 6 && h < 14)
        return Nurse_StandardShifts().at(0);
    if (h >= 14 && h < 22)
        return Nurse_StandardShifts().at(1);
    return Nurse_StandardShifts().at(2);
}

bool Check_NoteAuthor(const QString& transNum, const QString& userID)
{
    qlonglong key = 0;
    if (!noteKey(transNum, key))
        return false;
    return !db().open(QStringLiteral("SELECT 1 FROM STATION..tbNurseNotes WHERE TransNum = ? AND UserID = ?"),
                      {key, userID.trimmed()})
                .Eof();
}

qlonglong Save_NurseNote(const QString& idNum, const QDateTime& taken, const QString& notes, const QString& shift,
                         const QString& userID, const QString& stationID)
{
    Transaction t;
    const RecordSet rs = db().call(QStringLiteral("STATION..Nurse_SaveNursingNotes"),
                                   {idNum, taken, Chart_StoredText(notes), shift, userID, stationID});
    t.commit();
    // 0 when the procedure hands back no row; the note has been committed by then.
    return rs.Eof() ? 0 : rs.Fields(QStringLiteral("TransNum")).toLongLong();
}

void Update_NurseNote(const QString& transNum, const QString& shift, const QDateTime& taken, const QString& notes)
{
    qlonglong key = 0;
    noteKey(transNum, key);
    db().call(QStringLiteral("STATION..sp_Nurse_Update_NurseNotes_New"), {shift, taken, Chart_StoredText(notes), key});
}

bool Delete_NurseNote(const QString& transNum, const QString& idNum, const QString& userID, const QString& stationID)
{
    qlonglong key = 0;
    if (!noteKey(transNum, key))
        return false;
    Transaction t;
    // The text is read before the row goes, since the log line needs it. Asking for IdNum as well
    // keeps a number from another admission from matching.
    const RecordSet rs = db().open(QStringLiteral("SELECT Notes FROM STATION..tbNurseNotes WHERE TransNum = ? AND IdNum = ?"),
                                   {key, idNum});
    if (rs.Eof())
        return false;
    const QString text = rs.Fields(QStringLiteral("Notes")).toString();
    db().execute(QStringLiteral("DELETE FROM STATION..tbNurseNotes WHERE TransNum = ? AND IdNum = ?"), {key, idNum});
    // The prefix takes 21 of the 1000 characters, so the first 979 of the note are kept.
    db().execute(QStringLiteral("INSERT INTO STATION..tbStationLogs (Idnum, Transdate, Remarks, UserID, Hostname, StationID) "
                                "VALUES (?, GETDATE(), ?, ?, HOST_NAME(), ?)"),
                 // The audit column holds 1000 characters; a longer note is logged as far as it fits.
                 {idNum, (QStringLiteral("DELETED NURSE NOTES: ") + text).left(1000), userID, stationID});
    t.commit();
    return true;
}
