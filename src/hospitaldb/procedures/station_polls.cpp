// STATION: what waits for a station: verified results to print and
// discharge notices (the laboratory and revoked-request lists are with the
// results, station_results.cpp).
#include "platform/db/connection.h"
#include "platform/db/procedures.h"

REGISTER_PROCEDURES(station_polls)
{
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
