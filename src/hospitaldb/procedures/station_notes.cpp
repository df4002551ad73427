// Nurses' notes: save, list and correction.
#include "platform/db/connection.h"
#include "platform/db/procedures.h"
#include "hospitaldb/procedures/datetimearg.h"

#include <QDateTime>

using procedures::dateTimeArg;

// Stores, lists and corrects nurses' notes, which are rows of one table, tbNurseNotes. Saving
// returns the number the database gave the new note; the list carries the same number on each row,
// and a correction uses it to find the note again. Notes are listed by the admission number they
// were saved under. The note's date and time pass through dateTimeArg both on saving and on
// correcting, so the two write the column in the same form.
REGISTER_PROCEDURES(station_notes)
{
    // Stores one note; answers its new TransNum.
    procedures::add(QStringLiteral("STATION..Nurse_SaveNursingNotes"),
                    {QStringLiteral("@IdNum"), QStringLiteral("@TransDate"), QStringLiteral("@Notes"),
                     QStringLiteral("@DayShift"), QStringLiteral("@UserID"), QStringLiteral("@StationID")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        using procedures::text;
                        // An admission number made of blanks counts as missing. Without this check
                        // the note would be stored under no admission, and Nurse_GetNotes could
                        // not find it by a real one.
                        if (text(a, 0).trimmed().isEmpty())
                            throw DbError(QStringLiteral("Nurse_SaveNursingNotes: the admission number is missing."));
                        // Transdate is the moment the caller gives for the note, while DateEncoded
                        // is the database's time of saving. The columns do not follow the
                        // parameter order: the shift (index 3) is bound before the text (index 2).
                        c.execute(QStringLiteral("INSERT INTO STATION..tbNurseNotes (IdNum, Transdate, Dayshift, Notes, UserID, "
                                                 "StationID, DateEncoded) VALUES (?, ?, ?, ?, ?, ?, GETDATE())"),
                                  {text(a, 0), dateTimeArg(a, 1), text(a, 3), text(a, 2), text(a, 4), text(a, 5)});
                        // The number has to be read right after the insert and on the same
                        // connection, since it refers to the last row inserted there.
                        const qlonglong id = c.lastInsertId(QStringLiteral("STATION..tbNurseNotes"));
                        return RecordSet({QStringLiteral("TransNum")}, {{QVariant(id)}});
                    });

    // The notes of an admission, oldest first: date and time, shift, the
    // author's name, the author's ID and the note's number.
    procedures::add(QStringLiteral("STATION..Nurse_GetNotes"), {QStringLiteral("@IdNum")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        // The left join keeps a note whose author is not in the password table;
                        // EnteredBy then shows the stored user ID in place of the name. An ISNULL
                        // around each part keeps one missing name from turning the whole joined
                        // text into null. Notes with the same date and time follow their number.
                        return c.open(QStringLiteral(
                                          "SELECT n.Transdate, n.Dayshift, "
                                          "CASE WHEN p.EmployeeID IS NULL THEN ISNULL(n.UserID, '') "
                                          "ELSE ISNULL(p.LastName, '') || ', ' || ISNULL(p.FirstName, '') || ' ' || ISNULL(p.MiddleName, '') "
                                          "END AS EnteredBy, n.UserID, n.TransNum "
                                          "FROM STATION..tbNurseNotes n "
                                          "LEFT JOIN PASSWORD..tbpasswordmain p ON p.EmployeeID = n.UserID "
                                          "WHERE n.IdNum = ? ORDER BY n.Transdate, n.TransNum"),
                                      {procedures::text(a, 0)});
                    });

    // Corrects a note's shift, date and time, and text.
    procedures::add(QStringLiteral("STATION..sp_Nurse_Update_NurseNotes_New"),
                    {QStringLiteral("@DayShift"), QStringLiteral("@TransDate"), QStringLiteral("@Notes"),
                     QStringLiteral("@TransNum")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        using procedures::text;
                        // The author, station and DateEncoded stay as first saved. The note is
                        // found by its number alone, and a number that is not on file changes
                        // nothing and raises no error here.
                        c.execute(QStringLiteral("UPDATE STATION..tbNurseNotes SET Dayshift = ?, Transdate = ?, Notes = ? "
                                                 "WHERE TransNum = ?"),
                                  {text(a, 0), dateTimeArg(a, 1), text(a, 2), procedures::arg(a, 3).toLongLong()});
                        return {};
                    });
}
