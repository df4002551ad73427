// STATION: the result lists behind the main window's alerts (released
// laboratory results and their receipt, panic values, revoked requests) and
// the MRI and women's-center result lists of the chart.
#include "platform/db/connection.h"
#include "platform/db/procedures.h"

namespace {

// The MRI and women's-center lists: the admission's results, oldest first,
// in the shape of the chart's radiology grids.
RecordSet radiologyList(Connection& c, const QString& table, const QString& idNum)
{
    return c.open(QStringLiteral(
                      "SELECT R.RequestNum AS \"TRANS. NO\", R.ExamName AS \"EXAM. NAME\", R.TransDate AS \"TRANS. DATE\","
                      " R.ResultDate AS \"RESULT DATE\", D.LastName AS \"DR. LASTNAME\", D.FirstName AS \"DR. FIRSTNAME\","
                      " D.MiddleName AS \"Dr. MiddleName\", R.Interpretation"
                      " FROM %1 R LEFT JOIN BUILD_FILE..tbCoDoctor D ON D.DoctorID = R.RadCode"
                      " WHERE R.IdNum = ? ORDER BY R.TransDate, R.ResultID")
                      .arg(table),
                  {idNum});
}

// The print record of one MRI or women's-center result.
RecordSet radiologyPrintRecord(Connection& c, const QString& table, const QString& requestNum)
{
    return c.open(QStringLiteral("SELECT Interpretation, XrayNum, ControlNum, RadCode2, Encoder, RadCode, ExamName, ResultDate"
                                 " FROM %1 WHERE RequestNum = ? ORDER BY ResultID")
                      .arg(table),
                  {requestNum.trimmed()});
}

} // namespace

REGISTER_PROCEDURES(station_results)
{
    // Mode '1': results released to the station and not yet received;
    // mode '2': results the station received. The last column is the
    // release the receipt acknowledges.
    procedures::add(QStringLiteral("STATION..Nurse_Get_LabResult"), {QStringLiteral("@StationID"), QStringLiteral("@Mode")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        const bool received = procedures::text(a, 1).trimmed() == QLatin1String("2");
                        return c.open(QStringLiteral(
                                          "SELECT L.HospNum, L.IdNum, L.PatientName, L.RequestNum AS LabID, L.ExamName AS LabExam,"
                                          " P.RoomID AS RoomNo, %1 AS TransDate, %2 AS TransBy, L.ReleaseID"
                                          " FROM STATION..tbNurseLabResultRelease L"
                                          " LEFT JOIN PATIENT_DATA..tbPatient P ON P.IdNum = L.IdNum"
                                          " WHERE L.StationID = ? AND L.ReceivedDate IS %3 NULL"
                                          " ORDER BY L.ReleaseDate, L.ReleaseID")
                                          .arg(received ? QStringLiteral("L.ReceivedDate") : QStringLiteral("L.ReleaseDate"),
                                               received ? QStringLiteral("L.ReceivedBy") : QStringLiteral("L.ReleasedBy"),
                                               received ? QStringLiteral("NOT") : QString()),
                                      {procedures::text(a, 0).trimmed()});
                    });

    // Records that the station received a released result. A release that
    // is not waiting (received meanwhile, or unknown) is refused, so the
    // station is never told it received something it did not.
    procedures::add(QStringLiteral("STATION..SaveLabResultAcknowledgement"),
                    {QStringLiteral("@IdNum"), QStringLiteral("@HospNum"), QStringLiteral("@LabID"), QStringLiteral("@DepartmentID"),
                     QStringLiteral("@ReleaseID"), QStringLiteral("@UserID")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        bool ok = false;
                        const qlonglong release = procedures::text(a, 4).trimmed().toLongLong(&ok);
                        const int changed = ok ? c.execute(QStringLiteral(
                                                               "UPDATE STATION..tbNurseLabResultRelease"
                                                               " SET ReceivedDate = GETDATE(), ReceivedBy = ?"
                                                               " WHERE ReleaseID = ? AND IdNum = ? AND ReceivedDate IS NULL"),
                                                           {procedures::text(a, 5).trimmed(), release, procedures::text(a, 0).trimmed()})
                                               : 0;
                        if (changed == 0)
                            throw DbError(QStringLiteral("The laboratory result of admission %1 is not waiting to be received.")
                                              .arg(procedures::text(a, 0).trimmed()));
                        return {};
                    });

    // Panic values of the station's patients that the laboratory has not yet
    // seen acknowledged; twelve columns, the request number last.
    procedures::add(QStringLiteral("STATION..GetLBAbnormalResult"), {QStringLiteral("@StationID")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        return c.open(QStringLiteral(
                                          "SELECT V.HospNum, V.IdNum, M.LastName, M.FirstName, M.MiddleName, V.ReferenceNum,"
                                          " V.ExamName, V.PanicValue, V.Result, V.Unit, V.ResultDate, V.RequestNum"
                                          " FROM STATION..tbNursePanicValues V"
                                          " LEFT JOIN PATIENT_DATA..tbMaster M ON M.HospNum = V.HospNum"
                                          " WHERE V.StationID = ? AND V.AcknowledgedDate IS NULL"
                                          " ORDER BY V.ResultDate, V.PanicID"),
                                      {procedures::text(a, 0).trimmed()});
                    });

    // The station's revoked request lines. Flag 1: those not acknowledged
    // (the poll); flag 0: all of them, the latest first, with "A" in
    // Acknowledged once the station acknowledged the request.
    procedures::add(QStringLiteral("STATION..LoadRevokedRequests"), {QStringLiteral("@StationID"), QStringLiteral("@Flag")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        const bool pollOnly = procedures::text(a, 1).trimmed() == QLatin1String("1");
                        return c.open(QStringLiteral(
                                          "SELECT F.RequestNum, M.LastName, M.FirstName, M.MiddleName, F.RevenueID AS Department,"
                                          " ISNULL(F.Description, '') || ' (' || ISNULL(F.ItemID, '') || ')' AS \"Exam Name (Code)\","
                                          " F.RevokeDate AS \"Date/Time Revoked\", F.RevokeBy AS \"Revoked By\","
                                          " F.RevokeReason AS Remarks, F.IDNum AS \"Adm. No.\","
                                          " F.RevAcknow_Date AS \"Date/Time Acknowledged\", F.RevAcknow_UserID AS \"Acknowledged By\","
                                          " CASE WHEN F.RevAcknow_Date IS NULL THEN '' ELSE 'A' END AS Acknowledged,"
                                          " F.RequestDate AS \"Date/Time Requested\""
                                          " FROM STATION..tbNurseCommunicationFile F"
                                          " LEFT JOIN PATIENT_DATA..tbMaster M ON M.HospNum = F.HospNum"
                                          " WHERE F.StationID = ? AND F.RecordStatus = 'R'%1"
                                          " ORDER BY F.RevokeDate %2, F.LineID")
                                          .arg(pollOnly ? QStringLiteral(" AND F.RevAcknow_Date IS NULL") : QString(),
                                               pollOnly ? QStringLiteral("ASC") : QStringLiteral("DESC")),
                                      {procedures::text(a, 0).trimmed()});
                    });

    // The admission's heart-station examinations, oldest first, with the
    // doctors' names.
    procedures::add(QStringLiteral("STATION..Nurse_GetHrt"), {QStringLiteral("@IdNum")}, [](Connection& c, QVariantList& a) -> RecordSet {
        return c.open(QStringLiteral(
                          "SELECT H.RequestNum AS \"Request No.\", H.ExamName AS \"EXAMINATION NAME\", H.TransDate AS \"TRANS. DATE\","
                          " H.ResultDate AS \"RESULT DATE\", H.FormCode AS Form,"
                          " CASE WHEN A.DoctorID IS NULL THEN NULL ELSE ISNULL(A.LastName, '') || ', ' || ISNULL(A.FirstName, '') END"
                          " AS \"ATTN. DOCTOR\","
                          " CASE WHEN C.DoctorID IS NULL THEN NULL ELSE ISNULL(C.LastName, '') || ', ' || ISNULL(C.FirstName, '') END"
                          " AS CARDIOLOGIST, H.ReaderID"
                          " FROM CARDIO..tbHeartResult H"
                          " LEFT JOIN BUILD_FILE..tbCoDoctor A ON A.DoctorID = H.AttendingDr"
                          " LEFT JOIN BUILD_FILE..tbCoDoctor C ON C.DoctorID = H.CardiologistID"
                          " WHERE H.IdNum = ? ORDER BY H.TransDate, H.ResultID"),
                      {procedures::text(a, 0)});
    });

    // The days an admission's laboratory results span: the first day and
    // the number of days up to the last result.
    procedures::add(QStringLiteral("STATION..sp_Nurse_GetPatient_LabResult_MaxCol"), {QStringLiteral("@IdNum")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        const RecordSet span = c.open(QStringLiteral("SELECT MIN(ResultDate), MAX(ResultDate) FROM LABORATORY..tbLabResults"
                                                                     " WHERE IdNum = ?"),
                                                      {procedures::text(a, 0).trimmed()});
                        const QDateTime first = span.Fields(0).toDateTime(), lastDay = span.Fields(1).toDateTime();
                        if (!first.isValid())
                            return RecordSet({QStringLiteral("maxcol"), QStringLiteral("StartDate")}, {});
                        return RecordSet({QStringLiteral("maxcol"), QStringLiteral("StartDate")},
                                         {{int(first.date().daysTo(lastDay.date())) + 1, first.date().startOfDay()}});
                    });
    // The admission's laboratory results by section and exam, each day's in
    // time order. Section and exam sort on their lower-cased text, which
    // orders them as their case-insensitive comparison does: PostgreSQL then
    // lower-cases each text once, not again at every comparison of the sort.
    procedures::add(QStringLiteral("STATION..sp_Nurse_GetPatient_LabResult_NormalValues"), {QStringLiteral("@IdNum")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        return c.open(QStringLiteral("SELECT Section, ExamName AS Exam, NormalValues AS NormalValue, ResultDate AS Resultdate,"
                                                     " Result AS result, LabExamID FROM LABORATORY..tbLabResults WHERE IdNum = ?"
                                                     " ORDER BY LOWER(Section), LOWER(ExamName), ResultDate, ResultID"),
                                      {procedures::text(a, 0).trimmed()});
                    });

    // The X-ray (kind 1), ultrasound (2) and CT (3) results of an admission,
    // as the results component lists them.
    procedures::add(QStringLiteral("STATION..Nurse_GetRadiologyList"), {QStringLiteral("@IdNum"), QStringLiteral("@Kind")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        const QString kind = procedures::text(a, 1).trimmed();
                        const QString table = kind == QLatin1String("1") ? QStringLiteral("RADIOLOGY..tbXRResult")
                            : kind == QLatin1String("2")                 ? QStringLiteral("RADIOLOGY..tbUlResult")
                            : kind == QLatin1String("3")                 ? QStringLiteral("RADIOLOGY..tbCTResult")
                                                                         : QString();
                        if (table.isEmpty())
                            return RecordSet();
                        return radiologyList(c, table, procedures::text(a, 0));
                    });
    // The admission's pulmonary results, oldest first.
    procedures::add(QStringLiteral("STATION..Nurse_GetPulmo"), {QStringLiteral("@IdNum")}, [](Connection& c, QVariantList& a) -> RecordSet {
        return c.open(QStringLiteral(
                          "SELECT P.RequestNum AS \"TRANS. NO.\", P.ExamName AS \"EXAM. NAME\", P.TransDate AS \"TRANS. DATE\","
                          " P.ResultDate AS \"RESULT DATE\", D.LastName AS \"DR. LASTNAME\", D.FirstName AS \"DR. FIRSTNAME\","
                          " D.MiddleName AS \"Dr. MiddleName\", P.Interpretation, P.FormType"
                          " FROM CARDIO..tbPulmoResult P LEFT JOIN BUILD_FILE..tbCoDoctor D ON D.DoctorID = P.DoctorID"
                          " WHERE P.IdNum = ? ORDER BY P.TransDate, P.ResultID"),
                      {procedures::text(a, 0)});
    });

    procedures::add(QStringLiteral("STATION..Nurse_GetMRI"), {QStringLiteral("@IdNum")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        return radiologyList(c, QStringLiteral("RADIOLOGY..tbMRIResult"), procedures::text(a, 0));
                    });
    procedures::add(QStringLiteral("STATION..Nurse_GetWC"), {QStringLiteral("@IdNum")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        return radiologyList(c, QStringLiteral("RADIOLOGY..tbOBULResult"), procedures::text(a, 0));
                    });
    procedures::add(QStringLiteral("STATION..sp_Nurse_GetMRI_Result"), {QStringLiteral("@RequestNum")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        return radiologyPrintRecord(c, QStringLiteral("RADIOLOGY..tbMRIResult"), procedures::text(a, 0));
                    });
    procedures::add(QStringLiteral("STATION..sp_Nurse_GetWC_Result"), {QStringLiteral("@RequestNum")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        return radiologyPrintRecord(c, QStringLiteral("RADIOLOGY..tbOBULResult"), procedures::text(a, 0));
                    });
}
