/*
 * Fills the tables behind the operating room's alerts: schedule requests, released and panic
 * laboratory results, a revoked request, results to print and discharge notices. It first gathers
 * at least four patients, from open admissions where there are any, and then spreads the alerts
 * over them by index. Times are set back from one reading of the clock, so the alerts look recent
 * whenever the demo is loaded. The rows are written in one transaction, and some share request and
 * slip numbers that tie them to each other or to rows of loadDemoReach.
 */
#include "hospitaldb/hospitaldb.h"
#include "hospitaldb/procedures/schedule_row.h"

#include "platform/db/clock.h"
#include "platform/db/connection.h"

#include <QDateTime>

namespace hospitaldb {

void loadDemoPolls(Connection& c)
{
    struct Patient {
        QString idNum, hospNum, name;
    };
    QList<Patient> patients;
    // Only admissions without a discharge date qualify, and sorting by IdNum gives the same
    // patients the same alerts on each load of the same data.
    const RecordSet rs = c.open(QStringLiteral(
        "SELECT p.IdNum, p.HospNum, m.LastName || ', ' || m.FirstName || ' ' || ISNULL(m.MiddleName, '') AS PatientName"
        " FROM PATIENT_DATA..tbPatient p INNER JOIN PATIENT_DATA..tbMaster m ON m.HospNum = p.HospNum"
        " WHERE p.DcrDate IS NULL ORDER BY p.IdNum LIMIT 8"));
    // Trimming removes the blank that the joined name ends with when there is no middle name.
    for (const auto& row : rs.rows())
        patients.append({row.at(0).toString(), row.at(1).toString(), row.at(2).toString().trimmed()});
    // Without the demo admissions the alerts still need someone to be about.
    const QList<Patient> fallback{{QStringLiteral("249901"), QStringLiteral("99000101"), QStringLiteral("DELA ROSA, MARIBEL SANTOS")},
                                  {QStringLiteral("249902"), QStringLiteral("99000102"), QStringLiteral("VILLANUEVA, ERNESTO CRUZ")},
                                  {QStringLiteral("249903"), QStringLiteral("99000103"), QStringLiteral("PANGANIBAN, LORNA REYES")},
                                  {QStringLiteral("249904"), QStringLiteral("99000104"), QStringLiteral("MACARAEG, JOSEFINO LIM")}};
    // The fallback tops the list up to four, starting from its own first entry: with two
    // admissions found, the first two fallback patients are added and the last two are not.
    for (const Patient& p : fallback)
        if (patients.size() < 4)
            patients.append(p);
    // The modulo wraps an index past the end of the list. It cannot divide by zero, because the
    // list holds at least four patients by now.
    auto patient = [&patients](int i) { return patients.at(i % patients.size()); };

    const QDateTime now = Clock::now();
    // Bookings are placed on the next calendar day at 08:00, however late in the day the demo is
    // loaded.
    const QDateTime tomorrow8 = QDateTime(now.date().addDays(1), QTime(8, 0));
    Transaction t(c);

    // A ward's request waiting for the operating room, and a confirmed
    // booking of an admitted patient not yet checked.
    const QString insertSchedule = QStringLiteral(
        "INSERT INTO SCHEDULE..TBORSCHEDULEDETAILS (TransNum, IdNum, HospNum, PatientName, ProcedureCode, ProcedureDesc,"
        " DoctorID1, DoctorID2, RequestingStation, RequestDate, RequestedBy,"
        " ScheduleDate, StartTime, Length, RoomID, RecordStatus, TimeTag, RequestRef, Remarks)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // Status R marks the waiting request: it has no room yet and carries the ward's own request
    // reference. The transaction number is obtained before each insert runs, so the second call
    // comes after the first row is written.
    c.execute(insertSchedule, {schedulerow::nextTransNum(c), patient(0).idNum, patient(0).hospNum, patient(0).name, QStringLiteral("OR0012"), QStringLiteral("LAPAROSCOPIC CHOLECYSTECTOMY"), QStringLiteral("D001"), QStringLiteral("D004"), QStringLiteral("3F"), now.addSecs(-2 * 3600), QStringLiteral("NURSE02"), tomorrow8, tomorrow8, 120, QVariant(), QStringLiteral("R"), QString(), QStringLiteral("REQ-3F-0101"), QStringLiteral("NPO POST MIDNIGHT")});
    // Status C marks the confirmed booking, which has room 2 and starts at 11:00, three hours
    // after 08:00. That is an hour after the first one ends, as 120 minutes from 08:00 is 10:00.
    c.execute(insertSchedule, {schedulerow::nextTransNum(c), patient(1).idNum, patient(1).hospNum, patient(1).name, QStringLiteral("OR0031"), QStringLiteral("OPEN REDUCTION INTERNAL FIXATION, LEFT RADIUS"), QStringLiteral("D002"), QStringLiteral("D011"), QStringLiteral("OR"), now.addDays(-1), QStringLiteral("NURSE01"), tomorrow8.addSecs(3 * 3600), tomorrow8.addSecs(3 * 3600), 90, QStringLiteral("2"), QStringLiteral("C"), QString(), QString(), QStringLiteral("FOR CLEARANCE: CARDIO")});

    c.execute(QStringLiteral("INSERT INTO STATION..tbNurseLabResultRelease (StationID, IdNum, HospNum, PatientName, RequestNum,"
                             " ExamName, ReleaseDate, ReleasedBy) VALUES ('OR', ?, ?, ?, ?, ?, ?, ?)"),
              {patient(2).idNum, patient(2).hospNum, patient(2).name, QStringLiteral("LB-240915"),
               QStringLiteral("COMPLETE BLOOD COUNT"), now.addSecs(-40 * 60), QStringLiteral("MEDTECH1")});
    // A panic value names the request and the charge slip of its result,
    // which the laboratory entered on the patient's chart.
    const QDateTime panicAt = now.addSecs(-15 * 60);
    // The result of 6.8 lies above both the normal limit of 5.1 and the panic limit of 6.0.
    c.execute(QStringLiteral("INSERT INTO STATION..tbNursePanicValues (StationID, IdNum, HospNum, PatientName, ExamName, Result,"
                             " NormalValues, ResultDate, RequestNum, ReferenceNum, PanicValue, Unit)"
                             " VALUES ('OR', ?, ?, ?, 'POTASSIUM', '6.8', '3.5 - 5.1', ?, 'LB-241011', 'CS-880111', '> 6.0', 'mmol/L')"),
              {patient(3).idNum, patient(3).hospNum, patient(3).name, panicAt});
    // The same result on the chart must repeat the patient, request LB-241011, slip CS-880111 and
    // time of the panic row, or the alert would point to no matching result.
    c.execute(QStringLiteral("INSERT INTO LABORATORY..tbLabResults (IdNum, RequestNum, Section, ExamName, Result, Unit, NormalValues,"
                             " Flag, Specimen, ResultDate, MedTech, Pathologist, LabExamID, Reference)"
                             " VALUES (?, 'LB-241011', 'BLOOD CHEMISTRY', 'POTASSIUM', '6.8', 'mmol/L', '3.5 - 5.1', 'H', 'SERUM', ?,"
                             " 'REYES, CARLO B., RMT', 'DR. LUZ M. TAN, FPSP', 'LB011', 'CS-880111')"),
              {patient(3).idNum, panicAt});
    // A revoked request keeps its original request time, five hours ago, beside the time, user and
    // reason of the revocation two hours later.
    c.execute(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (RequestNum, HospNum, IDNum, RevenueID, ItemID, Description,"
                             " Quantity, StationID, UserID, RequestDate, RecordStatus, RevokeBy, RevokeDate, RevokeReason)"
                             " VALUES (?, ?, ?, 'XR', 'XR002', 'CHEST PA/LATERAL', 1, 'OR', 'NURSE02', ?, 'R', 'XRAY01', ?, ?)"),
              {QStringLiteral("XR-118842"), patient(0).hospNum, patient(0).idNum, now.addSecs(-5 * 3600), now.addSecs(-3 * 3600),
               QStringLiteral("DUPLICATE REQUEST")});
    // loadDemoReach looks up request LB-240911 to add its laboratory results, so the number must
    // be the same in both places.
    c.execute(QStringLiteral("INSERT INTO STATION..tbNurseResultsAutoPrint (StationID, IdNum, PatientName, DepartmentID, RequestNum,"
                             " ExamName, VerifiedDate) VALUES ('OR', ?, ?, ?, ?, ?, ?)"),
              {patient(2).idNum, patient(2).name, QStringLiteral("LB"), QStringLiteral("LB-240911"),
               QStringLiteral("PROTHROMBIN TIME"), now.addSecs(-25 * 60)});
    const QString insertNotice = QStringLiteral(
        "INSERT INTO STATION..tbORDischargeNotice (IdNum, HospNum, PatientName, NoticeType, NoticeDate, NoticeBy)"
        " VALUES (?, ?, ?, ?, ?, ?)");
    // Patients 1 and 3 get different notice types, FINAL and MGH, so both kinds appear.
    c.execute(insertNotice, {patient(1).idNum, patient(1).hospNum, patient(1).name, QStringLiteral("FINAL"), now.addSecs(-50 * 60), QStringLiteral("BILLING1")});
    c.execute(insertNotice, {patient(3).idNum, patient(3).hospNum, patient(3).name, QStringLiteral("MGH"), now.addSecs(-20 * 60), QStringLiteral("BILLING1")});
    t.commit();
}

} // namespace hospitaldb
