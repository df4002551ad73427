// The heart station's procedures behind the chart's heart-station page:
// the reading of a result for its report record, the staging of ECG and
// pulmonary report records, and the examinations of a package request.
// The search and the two staging procedures live in the connection's own
// database, so the chart calls them without one.
#include "platform/db/connection.h"
#include "platform/db/procedures.h"

namespace {

// The values of a staging call as the table takes them.
QVariantList values(const QVariantList& a, int count)
{
    QVariantList out;
    for (int i = 0; i < count; ++i)
        out << procedures::text(a, i);
    return out;
}

} // namespace

REGISTER_PROCEDURES(cardio_heartreports)
{
    // A result's reading: the ECG reader's entries for reader "E", the
    // pulmonary reader's for "R"; no row for any other reader.
    procedures::add(QStringLiteral("sp_hrtsearchresult"), {QStringLiteral("@ReaderID"), QStringLiteral("@RequestNum")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        const QString reader = procedures::text(a, 0).trimmed();
                        if (reader == QLatin1String("E"))
                            return c.open(QStringLiteral("SELECT rhythm, atrial, ventric, pwave, pr_inter, qrs, st_seg, twave, qt_inter,"
                                                         " interpret, ExamTime, ResidentID, bp, WT FROM CARDIO..tbHrtECGReading"
                                                         " WHERE RequestNum = ? ORDER BY ReadingID"),
                                          {procedures::text(a, 1).trimmed()});
                        if (reader == QLatin1String("R"))
                            return c.open(QStringLiteral("SELECT Transtime, Height, result FROM CARDIO..tbHrtPulmoReading"
                                                         " WHERE RequestNum = ? ORDER BY ReadingID"),
                                          {procedures::text(a, 1).trimmed()});
                        return RecordSet();
                    });

    procedures::add(QStringLiteral("Nurse_addecg_rep"),
                    {QStringLiteral("@Rhythm"), QStringLiteral("@Atrial"), QStringLiteral("@Ventric"), QStringLiteral("@PWave"),
                     QStringLiteral("@PRInter"), QStringLiteral("@QRS"), QStringLiteral("@STSeg"), QStringLiteral("@TWave"),
                     QStringLiteral("@QTInter"), QStringLiteral("@Interpret"), QStringLiteral("@PatientName"), QStringLiteral("@IdNum"),
                     QStringLiteral("@Age"), QStringLiteral("@ResultDate"), QStringLiteral("@ExamTime"), QStringLiteral("@RoomID"),
                     QStringLiteral("@AttendingDr"), QStringLiteral("@Cardiologist"), QStringLiteral("@ResidentID"), QStringLiteral("@BP"),
                     QStringLiteral("@WT")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        c.execute(QStringLiteral("INSERT INTO CARDIO..tbHrtECGReport (Rhythm, Atrial, Ventric, PWave, PRInter, QRS, STSeg,"
                                                 " TWave, QTInter, Interpret, PatientName, IdNum, Age, ResultDate, ExamTime, RoomID,"
                                                 " AttendingDr, Cardiologist, ResidentID, BP, WT, StagedDate)"
                                                 " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, GETDATE())"),
                                  values(a, 21));
                        return RecordSet();
                    });

    procedures::add(QStringLiteral("Nurse_addpulmo_rep"),
                    {QStringLiteral("@PatientName"), QStringLiteral("@Age"), QStringLiteral("@RequestNum"), QStringLiteral("@RoomID"),
                     QStringLiteral("@Sex"), QStringLiteral("@AttendingDr"), QStringLiteral("@Transtime"), QStringLiteral("@Height"),
                     QStringLiteral("@ResultDate"), QStringLiteral("@Result"), QStringLiteral("@Cardiologist"), QStringLiteral("@IdNum")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        c.execute(QStringLiteral("INSERT INTO CARDIO..tbHrtPulmoReport (PatientName, Age, RequestNum, RoomID, Sex,"
                                                 " AttendingDr, Transtime, Height, ResultDate, Result, Cardiologist, IdNum, StagedDate)"
                                                 " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, GETDATE())"),
                                  values(a, 12));
                        return RecordSet();
                    });

    // The examinations of a package request, in the order they were
    // requested, with the report form of each one's result.
    procedures::add(QStringLiteral("STATION..sp_Nurse_HS_Result_PackageExams"), {QStringLiteral("@IdNum"), QStringLiteral("@RequestNum")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        return c.open(QStringLiteral("SELECT H.FormCode AS FormType, P.RequestNum"
                                                     " FROM CARDIO..tbHrtPackageExam P"
                                                     " LEFT JOIN CARDIO..tbHeartResult H ON H.RequestNum = P.RequestNum"
                                                     " WHERE P.IdNum = ? AND P.PackageRequestNum = ? ORDER BY P.PackageExamID"),
                                      {procedures::text(a, 0).trimmed(), procedures::text(a, 1).trimmed()});
                    });
}
