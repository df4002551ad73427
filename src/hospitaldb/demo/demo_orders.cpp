// The demo hospital's ordering side: which examinations the chart lists,
// the other departments and their catalogues, the station reports, the
// departments each account may charge, and requests of the first admitted
// patients in every state (pending, processed, with results, revoked).
#include "hospitaldb/hospitaldb.h"
#include "platform/db/connection.h"
#include "platform/db/clock.h"

#include <QDateTime>

namespace hospitaldb {

// Prepares the ordering tables and then fills them with sample requests, all in one transaction.
// Flags are first opened broadly and then narrowed by later updates, so the order of those
// statements matters. Departments and their exams are linked by a two-letter code. Up to four
// admitted patients each get the same seven requests, and every request is written twice, to the
// communication file and to the log book, under one request number. The last number used goes to
// the counter table at the end.
void loadDemoOrders(Connection& c)
{
    Transaction t(c);
    // Every examination is active and ordered freely; the chart itself lists
    // the common ones, the search buttons the rest.
    for (const char* table : {"BUILD_FILE..tbCoLabExam", "BUILD_FILE..tbCoXrayExam", "BUILD_FILE..tbCoUltraExam"})
        c.execute(QStringLiteral("UPDATE %1 SET Status = 'A', Common = 'Y', Unrestricted = '1'").arg(QLatin1String(table)));
    // Has to run after the loop above, which would set these two back to 'Y'.
    c.execute(QStringLiteral("UPDATE BUILD_FILE..tbCoLabExam SET Common = 'N' WHERE LabExamID IN ('LB016', 'LB017')"));
    // The one laboratory exam left restricted; it keeps Common = 'Y', so the two flags vary
    // independently.
    c.execute(QStringLiteral("UPDATE BUILD_FILE..tbCoLabExam SET Unrestricted = '0' WHERE LabExamID = 'LB006'"));

    // The code in the first column is what the exams below carry as their OtherSectionID. MR, WC
    // and EE have no exam in that table.
    const char* const departments[][2] = {{"PT", "PHYSICAL THERAPY"}, {"CT", "CT-SCAN"}, {"NU", "NUCLEAR MEDICINE"}, {"NE", "NEUROLOGY"}, {"HS", "HEART STATION"}, {"AU", "AUDIOMETRY"}, {"PA", "PULMONARY"}, {"MR", "MAGNETIC RESONANCE IMAGING"}, {"WC", "CENTRE FOR WOMEN"}, {"EE", "ELECTROENCEPHALOGRAPHY"}};
    for (const auto& d : departments)
        c.execute(QStringLiteral("INSERT INTO STATION..tbNurseOtherDepartments (RevenueID, ItemName) VALUES (?, ?)"),
                  {QString::fromLatin1(d[0]), QString::fromLatin1(d[1])});
    // Columns are exam ID, department code, description and rate. The insert binds the description
    // before the code, so the indexes run 0, 2, 1. The single rate fills RateA to RateE alike.
    const char* const exams[][4] = {{"CT01", "CT", "CRANIAL CT SCAN, PLAIN", "3500"}, {"CT02", "CT", "CHEST CT SCAN WITH CONTRAST", "7200"}, {"PT01", "PT", "CHEST PHYSIOTHERAPY", "450"}, {"HS01", "HS", "12-LEAD ECG", "350"}, {"HS02", "HS", "2D ECHOCARDIOGRAPHY", "2800"}, {"NU01", "NU", "THYROID SCAN", "3000"}, {"NE01", "NE", "NERVE CONDUCTION STUDY", "2500"}, {"AU01", "AU", "PURE TONE AUDIOMETRY", "900"}, {"PA01", "PA", "SPIROMETRY", "800"}};
    for (const auto& e : exams)
        c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoOtherRevenue (OtherRevenueID, Description, OtherSectionID, RateA, RateB, RateC, "
                                 "RateD, RateE) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                  {QString::fromLatin1(e[0]), QString::fromLatin1(e[2]), QString::fromLatin1(e[1]), e[3], e[3], e[3], e[3], e[3]});

    // The type is a stored key and not a position: the numbers jump from 9 to 14 and then to 16,
    // so don't renumber them when adding a report.
    const char* const reports[][2] = {{"0", "Diet List"}, {"1", "Census Report by Station"}, {"2", "Discharged List"}, {"3", "List of Request and Orders"}, {"4", "Posted Medicines"}, {"5", "Posted Supplies"}, {"6", "List of Processed Request"}, {"7", "Patient Discharge Notice Status"}, {"8", "Income Report (Detailed)"}, {"9", "Income Report (Summary)"}, {"14", "Room Transfer (By Date)"}, {"16", "Patient List (Group by doctor)"}};
    for (const auto& r : reports)
        c.execute(QStringLiteral("INSERT INTO STATION..tbNurse_ReportList (ReportType, ReportName, RecordStatus) VALUES (?, ?, 1)"),
                  {QString::fromLatin1(r[0]), QString::fromLatin1(r[1])});

    // Every account may be charged by every department, except the ones the
    // billing office put on a cash basis.
    c.execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET OkeyLab = 1, OkeyXray = 1, OkeyUltra = 1, OkeyPH = 1, OkeyCS = 1, "
                             "OkeyCT = 1, OkeyPT = 1, OkeyHS = 1, OkeyRTS = 1, OkeyNU = 1, OkeyAU = 1, okeymammo = 1, "
                             "OkeyOR = CASE WHEN OkeyOR IS NULL THEN 1 ELSE OkeyOR END"));
    // Must follow the update above, which would otherwise reopen these three flags. The remaining
    // flags stay at 1 for cash accounts too, and OkeyOR keeps whatever value it had before, since
    // only a NULL there was turned into 1.
    c.execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET OkeyLab = 0, OkeyXray = 0, OkeyPH = 0 "
                             "WHERE IDNum IN (SELECT IdNum FROM PATIENT_DATA..tbPatientCashBasis)"));

    // Requests of the first admitted patients still in the hospital.
    const RecordSet rs = c.open(QStringLiteral("SELECT IdNum, HospNum FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL "
                                               "ORDER BY IdNum LIMIT 4"));
    // Read once, so that all requests are offset from the same moment.
    const QDateTime now = Clock::now();
    struct Line {
        const char* dept;
        const char* item;
        const char* name;
        double amount;
        // Age of the request when the demo is loaded. A line with a result needs at least 4 here,
        // or its result date would lie in the future.
        int hoursAgo;
        // "X" is processed, "R" is revoked, and an empty string is still pending; it is stored as
        // an empty string, not as NULL.
        const char* status;
        // Independent of the status in the code below, so set it only on lines marked "X".
        bool result;
    };
    const Line lines[] = {
        {"LB", "LB001", "COMPLETE BLOOD COUNT", 250, 30, "X", true}, {"LB", "LB008", "FASTING BLOOD SUGAR", 160, 28, "X", true}, {"XR", "XR001", "CHEST PA", 450, 26, "X", false}, {"US", "US001", "WHOLE ABDOMEN", 2200, 6, "", false}, {"LB", "LB009", "CREATININE", 200, 3, "", false}, {"CT", "CT01", "CRANIAL CT SCAN, PLAIN", 3500, 2, "", false}, {"LB", "LB012", "TOTAL CHOLESTEROL", 220, 20, "R", false}};
    // Runs on across patients and is not reset for each one, which keeps request numbers unique
    // within this load.
    int number = 0;
    for (const auto& row : rs.rows()) {
        const QString idNum = row.at(0).toString(), hospNum = row.at(1).toString();
        for (const Line& l : lines) {
            // Incremented before use, so the first request is 00000001 and the second patient's
            // first is 00000008.
            const QString requestNum = QString::number(++number).rightJustified(8, QLatin1Char('0'));
            const QDateTime requested = now.addSecs(-3600 * l.hoursAgo);
            const QString status = QString::fromLatin1(l.status);
            const bool processed = status == QLatin1String("X");
            // Process, revoke and result columns are filled in groups or left NULL together. For
            // the request of 30 hours ago, processing falls 1.5 hours later (28.5 hours ago) and
            // the result 4 hours later (26 hours ago). The revoked one is withdrawn 10 minutes
            // after it was made.
            c.execute(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (RequestNum, HospNum, IDNum, PatientType, RevenueID, ItemID, "
                                     "Description, Quantity, Amount, StationID, UserID, RequestDate, RecordStatus, ProcessBy, ProcessDate, "
                                     "RevokeBy, RevokeDate, RevokeReason, Stat, Remarks, ResultDate, ResultBy) "
                                     "VALUES (?, ?, ?, 'I', ?, ?, ?, 1, ?, 'OR', 'NURSE01', ?, ?, ?, ?, ?, ?, ?, 'N', '', ?, ?)"),
                      {requestNum, hospNum, idNum, QString::fromLatin1(l.dept), QString::fromLatin1(l.item), QString::fromLatin1(l.name),
                       l.amount, requested, status, processed ? QVariant(QStringLiteral("LAB01")) : QVariant(),
                       processed ? QVariant(requested.addSecs(5400)) : QVariant(),
                       status == QLatin1String("R") ? QVariant(QStringLiteral("NURSE01")) : QVariant(),
                       status == QLatin1String("R") ? QVariant(requested.addSecs(600)) : QVariant(),
                       status == QLatin1String("R") ? QVariant(QStringLiteral("ORDERED TWICE")) : QVariant(),
                       l.result ? QVariant(requested.addSecs(4 * 3600)) : QVariant(), l.result ? QVariant(QStringLiteral("LAB01")) : QVariant()});
            // Pending and revoked requests are logged as well. Number, status and process date
            // repeat the values above, so both tables must be changed together.
            c.execute(QStringLiteral("INSERT INTO STATION..tbNurseLogBook (IDNum, HospNum, RevenueID, ItemID, Description, Quantity, Amount, "
                                     "RequestNum, StationID, UserID, TransDate, RecordStatus, ProcessDate) "
                                     "VALUES (?, ?, ?, ?, ?, 1, ?, ?, 'OR', 'NURSE01', ?, ?, ?)"),
                      {idNum, hospNum, QString::fromLatin1(l.dept), QString::fromLatin1(l.item), QString::fromLatin1(l.name), l.amount,
                       requestNum, requested, status, processed ? QVariant(requested.addSecs(5400)) : QVariant()});
        }
    }
    // Stored as a plain number without the zero padding: 28 after four patients with seven
    // requests each, and 0 when nobody is admitted, as the row is inserted either way.
    c.execute(QStringLiteral("INSERT INTO STATION..tbNurseCounters (CounterName, LastValue) VALUES ('REQUEST', ?)"), {number});
    t.commit();
}

} // namespace hospitaldb
