// STATION: what waits for a station: released laboratory results, panic
// values, revoked requests, verified results to print and discharge notices.
#include "platform/db/connection.h"
#include "platform/db/procedures.h"

REGISTER_PROCEDURES(station_polls)
{
    // Mode '1': results released to the station and not yet received;
    // mode '2': results the station received.
    procedures::add(QStringLiteral("STATION..Nurse_Get_LabResult"), {QStringLiteral("@StationID"), QStringLiteral("@Mode")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        const bool received = procedures::text(a, 1).trimmed() == QLatin1String("2");
                        return c.open(QStringLiteral(
                                          "SELECT IdNum, HospNum, PatientName, RequestNum, ExamName, ReleaseDate,"
                                          " ReleasedBy, ReceivedDate, ReceivedBy"
                                          " FROM STATION..tbNurseLabResultRelease"
                                          " WHERE StationID = ? AND ReceivedDate IS %1 NULL"
                                          " ORDER BY ReleaseDate, ReleaseID")
                                          .arg(received ? QStringLiteral("NOT") : QString()),
                                      {procedures::text(a, 0).trimmed()});
                    });

    // Panic values of the station's patients not yet acknowledged.
    procedures::add(QStringLiteral("STATION..GetLBAbnormalResult"), {QStringLiteral("@StationID")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        return c.open(QStringLiteral(
                                          "SELECT IdNum, HospNum, PatientName, ExamName, Result, NormalValues, ResultDate"
                                          " FROM STATION..tbNursePanicValues"
                                          " WHERE StationID = ? AND AcknowledgedDate IS NULL"
                                          " ORDER BY ResultDate, PanicID"),
                                      {procedures::text(a, 0).trimmed()});
                    });

    // Flag 1: revoked requests the station has not acknowledged (the poll);
    // flag 0: every revoked request of the station, the latest first (the list).
    procedures::add(QStringLiteral("STATION..LoadRevokedRequests"), {QStringLiteral("@StationID"), QStringLiteral("@Flag")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        const bool pollOnly = procedures::text(a, 1).trimmed() == QLatin1String("1");
                        return c.open(QStringLiteral(
                                          "SELECT RequestNum, IdNum, PatientName, DepartmentID, ItemDesc, Reason,"
                                          " RevokedBy, RevokedDate, AcknowledgedBy, AcknowledgedDate"
                                          " FROM STATION..tbNurseRevokedRequests"
                                          " WHERE StationID = ?%1"
                                          " ORDER BY RevokedDate %2, RevokedID")
                                          .arg(pollOnly ? QStringLiteral(" AND AcknowledgedDate IS NULL") : QString(),
                                               pollOnly ? QStringLiteral("ASC") : QStringLiteral("DESC")),
                                      {procedures::text(a, 0).trimmed()});
                    });

    // Verified results of the station not yet printed.
    procedures::add(QStringLiteral("STATION..sp_Nurse_Get_ResultsAutoPrint"), {QStringLiteral("@StationID")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        return c.open(QStringLiteral(
                                          "SELECT IdNum, PatientName, DepartmentID, RequestNum, ExamName, VerifiedDate"
                                          " FROM STATION..tbNurseResultsAutoPrint"
                                          " WHERE StationID = ? AND PrintedDate IS NULL"
                                          " ORDER BY VerifiedDate, AutoPrintID"),
                                      {procedures::text(a, 0).trimmed()});
                    });

    // The number of discharge notices waiting for clearance.
    procedures::add(QStringLiteral("STATION..spOR_LoadDischargeNoticeCount"), {},
                    [](Connection& c, QVariantList&) -> RecordSet {
                        return c.open(QStringLiteral(
                            "SELECT COUNT(*) AS recCount FROM STATION..tbORDischargeNotice WHERE ClearedDate IS NULL"));
                    });
}
