// STATION: a patient's issued medicines and the pharmacy transcription notes.
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/procedures.h"

#include "hospitaldb/procedures/datetimearg.h"

#include <cmath>

namespace {

using procedures::text;

// For codes, keys and flags, where stray blanks would defeat an equality test in SQL. Free text
// such as dosage, remarks and description goes through text() directly and keeps its spacing.
QString arg(const QVariantList& a, int i)
{
    return text(a, i).trimmed();
}

// A number passed as text; blank is 0, anything else that is no number fails
// the statement as the server would.
double number(const QVariantList& a, int i, const char* what)
{
    // The text is trimmed first, so a field holding only blanks counts as blank and gives 0.
    const QString t = arg(a, i);
    if (t.isEmpty())
        return 0;
    bool ok = false;
    // The whole text has to be a number in C notation: "12.5" gives 12.5 and "1e3" gives 1000, but
    // "12 tabs" and "1,250" leave ok false and throw. Negative numbers pass.
    const double d = t.toDouble(&ok);
    // "nan" and "inf" read as doubles; the server converts neither.
    if (!ok || !std::isfinite(d))
        throw DbError(QStringLiteral("Error converting data type varchar to numeric (%1: '%2').").arg(QLatin1String(what), t));
    return d;
}

} // namespace

// A transcription note starts with an empty status when it is saved, is listed with that status,
// and can be turned to 'REVOKED' while it is still pending. The rows stay in the table after
// revoking, so the status list goes on showing them.
REGISTER_PROCEDURES(station_pharmacy)
{
    // Copies the admission's processed pharmacy requests that are not in its
    // medicine list yet.
    procedures::add(QStringLiteral("STATION..sp_Nurse_InsertMedicines_Into_tbNursePatientMedicines"), {QStringLiteral("@IdNum")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        const QString idNum = arg(a, 0);
                        // The NOT EXISTS test makes the call repeatable: a second run adds nothing
                        // for requests already copied. It compares admission and request number,
                        // not the item. All processed lines of a request that is new to the list
                        // go in together, because the test sees the table as it was before the
                        // statement began.
                        c.execute(QStringLiteral("INSERT INTO STATION..tbNursePatientMedicines (IDNum, RequestNum, ItemID, Description, "
                                                 "Quantity, Dosage, RequestDate) "
                                                 "SELECT F.IDNum, F.RequestNum, F.ItemID, F.Description, F.Quantity, F.Dosage, F.RequestDate "
                                                 "FROM STATION..tbNurseCommunicationFile F "
                                                 "WHERE F.IDNum = ? AND F.RevenueID = 'PH' AND ISNULL(F.RecordStatus, '') = 'P' "
                                                 "AND NOT EXISTS (SELECT 1 FROM STATION..tbNursePatientMedicines M "
                                                 "WHERE M.IDNum = F.IDNum AND M.RequestNum = F.RequestNum)"),
                                  {idNum});
                        return RecordSet();
                    });

    // One transcription note line: the request-line values of a pharmacy
    // request, then the transcription number and the room.
    procedures::add(QStringLiteral("STATION..sp_Nurse_SaveTranscriptionNote"),
                    {QStringLiteral("@HospNum"), QStringLiteral("@IdNum"), QStringLiteral("@PatientType"), QStringLiteral("@ItemID"),
                     QStringLiteral("@Amount"), QStringLiteral("@Quantity"), QStringLiteral("@Dosage"), QStringLiteral("@SectionID"),
                     QStringLiteral("@TransDate"), QStringLiteral("@RevenueID"), QStringLiteral("@DoctorID"), QStringLiteral("@Blank"),
                     QStringLiteral("@UserID"), QStringLiteral("@Remarks"), QStringLiteral("@Description"), QStringLiteral("@StationID"),
                     QStringLiteral("@Stat"), QStringLiteral("@LineFlag"), QStringLiteral("@AssessNum"), QStringLiteral("@RoomID")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        // These two, with the assessment number, are what the revoke procedure
                        // later searches by, so a line without them could not be picked out again.
                        if (arg(a, 1).isEmpty() || arg(a, 3).isEmpty())
                            throw DbError(QStringLiteral("sp_Nurse_SaveTranscriptionNote: the admission and item are required."));
                        // Nineteen values are bound from twenty arguments: index 11, @Blank, is
                        // skipped and has no column, so the indexes jump from 10 to 12. The value
                        // list is built before the statement runs, so an amount or quantity that
                        // is no number throws and leaves no row behind. The status is written as
                        // an empty string, which the revoke procedure treats as pending.
                        c.execute(QStringLiteral("INSERT INTO STATION..tbNurseTranscriptionNotes (HospNum, IDNum, PatientType, ItemID, "
                                                 "Amount, Quantity, Dosage, SectionID, TransDate, RevenueID, DoctorID, UserID, Remarks, "
                                                 "Description, StationID, Stat, LineFlag, AssessNum, RoomID, Status) "
                                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '')"),
                                  {arg(a, 0), arg(a, 1), arg(a, 2), arg(a, 3), number(a, 4, "amount"), number(a, 5, "quantity"),
                                   text(a, 6), arg(a, 7), procedures::dateTimeArg(a, 8), arg(a, 9), arg(a, 10), arg(a, 12),
                                   text(a, 13), text(a, 14), arg(a, 15), arg(a, 16), arg(a, 17), arg(a, 18), arg(a, 19)});
                        return RecordSet();
                    });

    // The admission's transcription note lines, oldest first, with their status.
    procedures::add(QStringLiteral("STATION..sp_Nurse_TranscriptionStatus"), {QStringLiteral("@IdNum")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        // The quoted aliases, with their blanks and the # sign, are the column
                        // names the caller receives. The left join keeps a note whose hospital
                        // number has no master record. TRIM removes the blank left after the comma
                        // when there is no first name; the comma itself stays.
                        return c.open(QStringLiteral("SELECT T.TransNum AS TRANSNUM, "
                                                     "TRIM(ISNULL(M.LastName, '') || ', ' || ISNULL(M.FirstName, '')) AS \"PATIENT NAME\", "
                                                     "T.ItemID AS CODE, T.Description AS DESCRIPTION, T.AssessNum AS \"ASSESS #\", "
                                                     "T.Amount AS AMOUNT, ISNULL(T.Status, '') AS STATUS "
                                                     "FROM STATION..tbNurseTranscriptionNotes T "
                                                     "LEFT JOIN PATIENT_DATA..tbMaster M ON M.HospNum = T.HospNum "
                                                     "WHERE T.IDNum = ? ORDER BY T.TransNum"),
                                      {arg(a, 0)});
                    });

    // Revokes the pending lines of an admission with the item and transcription number.
    procedures::add(QStringLiteral("STATION..sp_Nurse_RevokeTranscriptionNotes"),
                    {QStringLiteral("@IdNum"), QStringLiteral("@ItemID"), QStringLiteral("@AssessNum")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        // ISNULL is needed because comparing NULL gives neither true nor false,
                        // and a line with a NULL status would be passed over. Of three matching
                        // lines with status '', 'REVOKED' and one beginning with "OR", only the
                        // first changes. Leaving out lines already revoked preserves their first
                        // RevokeDate.
                        c.execute(QStringLiteral("UPDATE STATION..tbNurseTranscriptionNotes SET Status = 'REVOKED', RevokeDate = GETDATE() "
                                                 "WHERE IDNum = ? AND ItemID = ? AND AssessNum = ? "
                                                 "AND ISNULL(Status, '') NOT LIKE 'OR%' AND ISNULL(Status, '') <> 'REVOKED'"),
                                  {arg(a, 0), arg(a, 1), arg(a, 2)});
                        // The number of changed rows is not passed on, so a call that matched no
                        // pending line ends the same way as one that revoked some.
                        return RecordSet();
                    });
}
