// Demo rows that put the last windows in reach: precautions to read, a
// patient's earlier confinement, verified results waiting to be printed on
// the ward (each with its result), the clinical assessment's remaining
// departments and cardiovascular cases in the operating room's log book.
#include "hospitaldb/demo/democlient.h"
#include "hospitaldb/demo/demotime.h"
#include "hospitaldb/hospitaldb.h"

#include "platform/db/clock.h"
#include "platform/db/connection.h"

#include <QDateTime>

#include <tuple>

namespace hospitaldb {

namespace {

// Identifies an admission with the patient's display name. A default-made one has an empty idNum,
// which callers test to learn that nothing was found.
struct Admission {
    QString idNum, hospNum, name;
};

// The admission of a demo patient by name, empty when there is none.
Admission admissionOf(Connection& c, const char* last, const char* first)
{
    // Sorting by admission date, newest first, picks the latest of several admissions. Discharged
    // ones are not left out, and both names must match the stored text.
    const RecordSet rs = c.open(QStringLiteral("SELECT P.IdNum, P.HospNum, M.LastName || ', ' || M.FirstName || ' ' || "
                                               "ISNULL(M.MiddleName, '') FROM PATIENT_DATA..tbPatient P JOIN "
                                               "PATIENT_DATA..tbMaster M ON M.HospNum = P.HospNum WHERE M.LastName = ? AND "
                                               "M.FirstName = ? ORDER BY P.AdmDate DESC LIMIT 1"),
                                {QString::fromLatin1(last), QString::fromLatin1(first)});
    if (rs.rows().isEmpty())
        return {};
    const auto& row = rs.rows().first();
    // The values follow the order of the selected columns; trimming drops the blank left by a
    // missing middle name.
    return {row.at(0).toString(), row.at(1).toString(), row.at(2).toString().trimmed()};
}

} // namespace

// Completes rows that other loaders made, so it has to run after them: it needs the admissions,
// the bookings and the auto-print row that loadDemoPolls writes for LB-240911. Where a looked-up
// patient, request or reading is absent, the rows that depend on it are skipped and the rest still
// load.
void loadDemoReach(Connection& c)
{
    const QDateTime now = Clock::now();
    const QDate today = now.date();
    Transaction t(c);

    // Every booking of an admitted patient carries what the board shows of
    // the patient: hospital number, room, sex and age.
    const RecordSet booked = c.open(QStringLiteral(
        "SELECT S.TransNum, P.HospNum, P.RoomID, M.Sex, M.BirthDate FROM SCHEDULE..TBORSCHEDULEDETAILS S "
        "JOIN PATIENT_DATA..tbPatient P ON P.IdNum = S.IdNum JOIN PATIENT_DATA..tbMaster M ON M.HospNum = P.HospNum "
        "WHERE ISNULL(S.Room, '') = '' OR ISNULL(S.Sex, '') = '' OR ISNULL(S.Age, '') = '' OR ISNULL(S.HospNum, '') = ''"));
    for (const auto& row : booked.rows()) {
        // A missing or unreadable birth date gives an invalid date, and the age is then stored as
        // null instead of a number worked out from nothing.
        const QDate born = row.at(4).toDateTime().date();
        // All four details are written again from the admission and master rows, including those
        // the booking already had.
        c.execute(QStringLiteral("UPDATE SCHEDULE..TBORSCHEDULEDETAILS SET HospNum = ?, Room = ?, Sex = ?, Age = ? WHERE TransNum = ?"),
                  {row.at(1), row.at(2), row.at(3), born.isValid() ? QVariant(QString::number(demotime::ageOn(born, today))) : QVariant(),
                   row.at(0)});
    }

    // Precautions the chart's button blinks for: an admission and an ER visit.
    const Admission navarro = admissionOf(c, "NAVARRO", "LOURDES");
    if (!navarro.idNum.isEmpty())
        c.execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatientHistory SET Precautions = ? WHERE IDNum = ?"),
                  {QStringLiteral("CONTACT PRECAUTIONS: MRSA IN WOUND CULTURE. GOWN AND GLOVES ON ENTRY."), navarro.idNum});
    // The visit with the lowest IdNum among those with an ER number is chosen. Without such a
    // visit MIN gives null, which equals nothing, so no row changes.
    c.execute(QStringLiteral("UPDATE PATIENT_DATA..tbOutpatientHistory SET Precautions = ? WHERE IDNum = "
                             "(SELECT MIN(IdNum) FROM PATIENT_DATA..tbOutPatient WHERE ERNum IS NOT NULL)"),
              {QStringLiteral("AIRBORNE PRECAUTIONS: RULE OUT PULMONARY TUBERCULOSIS.")});

    // NAVARRO was confined once before, for a cesarean delivery, and billed.
    if (!navarro.idNum.isEmpty()) {
        // The stay began 45 days ago at 06:40. The patient was discharged three days later at the
        // same hour and billed 3600 seconds after that, at 07:40.
        const QDateTime admitted(today.addDays(-45), QTime(6, 40));
        // Both stays share the hospital number, which is what makes this one the same patient's
        // earlier confinement; it also serves as the account number. The discharge date keeps the
        // stay out of the queries for patients still in the hospital.
        c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IdNum, HospNum, AdmDate, DcrDate, BillingDate, RoomID, "
                                 "AdmType, HowAdmitted, AccountNum, AdmittingDr, AttendingDr1, PrecautionID, isCVOR, LateCharges, "
                                 "PharmaSeniorDiscounted, RecordStatus) "
                                 "VALUES (?, ?, ?, ?, ?, '204', 'PHIC', 'DIRECT ADMISSION', ?, 'D002', 'D002', 1, 0, 0, 0, 'A')"),
                  {QStringLiteral("240101"), navarro.hospNum, admitted, admitted.addDays(3), admitted.addDays(3).addSecs(3600),
                   navarro.hospNum});
        // The history row must carry the same number, 240101, as the admission above, since that
        // is what joins the two.
        c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatientHistory (IDNum, ADMDiagnosis, ChiefComplaint, "
                                 "AdmittingImpression, FinalDiagnosis) VALUES (?, ?, ?, ?, ?)"),
                  {QStringLiteral("240101"), QStringLiteral("G1P0 PREGNANCY UTERINE 38 WEEKS, BREECH"), QStringLiteral("LABOR PAINS"),
                   QStringLiteral("G1P0 PREGNANCY UTERINE 38 WEEKS, BREECH"),
                   QStringLiteral("G1P1 PREGNANCY UTERINE 38 WEEKS, BREECH, DELIVERED BY CESAREAN SECTION")});
    }

    // Verified results waiting to be printed on the ward: the laboratory's
    // prothrombin time (with its result) and an X-ray, a CT scan and an
    // ultrasound whose readings the radiology results already hold.
    const RecordSet third = c.open(QStringLiteral("SELECT IdNum FROM STATION..tbNurseResultsAutoPrint WHERE RequestNum = 'LB-240911'"));
    if (!third.rows().isEmpty()) {
        const QString idNum = third.rows().first().at(0).toString();
        // The results are dated 40 minutes ago, ahead of the 25 minutes that loadDemoPolls gives
        // for their verification.
        const QDateTime done = now.addSecs(-40 * 60);
        // One request yields two result rows, both inside their normal ranges: 13.2 within 11.0 to
        // 13.5, and 1.1 within 0.8 to 1.2. INR is a ratio, so it gets no unit while the
        // prothrombin time gets seconds. The exam is turned into a string before the comparison so
        // that the text is compared, not the pointers.
        for (const auto& [exam, result, normal, flag] :
             {std::tuple{"PROTHROMBIN TIME", "13.2", "11.0 - 13.5", ""}, std::tuple{"INR", "1.1", "0.8 - 1.2", ""}})
            c.execute(QStringLiteral("INSERT INTO LABORATORY..tbLabResults (IdNum, RequestNum, Section, ExamName, Result, Unit, "
                                     "NormalValues, Flag, Specimen, ResultDate, MedTech, Pathologist, LabExamID, Reference) "
                                     "VALUES (?, 'LB-240911', 'HEMATOLOGY', ?, ?, ?, ?, ?, 'PLASMA', ?, 'REYES, CARLO B., RMT', "
                                     "'DR. LUZ M. TAN, FPSP', 'LB003', 'CS-880107')"),
                      {idNum, QString::fromLatin1(exam), QString::fromLatin1(result),
                       QString::fromLatin1(exam) == QLatin1String("INR") ? QString() : QStringLiteral("sec"),
                       QString::fromLatin1(normal), QString::fromLatin1(flag), done});
    }
    // Each row gives the department code, the table that holds its readings and the request number
    // to look for there.
    const char* const radiology[][3] = {{"XR", "RADIOLOGY..tbXRResult", "XR-24101"},
                                        {"CT", "RADIOLOGY..tbCTResult", "CT-24301"},
                                        {"US", "RADIOLOGY..tbUlResult", "US-24201"}};
    // Minutes since verification: the first reading found gets 90, the next 70 and the last 50, so
    // the list shows different times.
    int minutes = 90;
    for (const auto& r : radiology) {
        // A table name cannot be bound as a parameter, so it is put into the text from the fixed
        // list above, while the request number is bound as usual.
        const RecordSet rs = c.open(QStringLiteral("SELECT R.IdNum, M.LastName || ', ' || M.FirstName || ' ' || "
                                                   "ISNULL(M.MiddleName, ''), R.ExamName FROM %1 R JOIN PATIENT_DATA..tbMaster M "
                                                   "ON M.HospNum = R.HospNum WHERE R.RequestNum = ?")
                                        .arg(QLatin1String(r[1])),
                                    {QString::fromLatin1(r[2])});
        // A request without a reading gets no print row. It also leaves the minutes alone: without
        // the X-ray, the CT scan takes the 90.
        if (rs.rows().isEmpty())
            continue;
        const auto& row = rs.rows().first();
        // Patient number, name and exam are copied from the reading itself, so the waiting
        // printout agrees with the result it stands for.
        c.execute(QStringLiteral("INSERT INTO STATION..tbNurseResultsAutoPrint (StationID, IdNum, PatientName, DepartmentID, "
                                 "RequestNum, ExamName, VerifiedDate) VALUES ('OR', ?, ?, ?, ?, ?, ?)"),
                  {row.at(0), row.at(1).toString().trimmed(), QString::fromLatin1(r[0]), QString::fromLatin1(r[2]), row.at(2),
                   now.addSecs(-60 * minutes)});
        minutes -= 20;
    }

    // The clinical assessment also assesses the laboratory, radiology,
    // pharmacy, supply, doctors' and oxygen lines.
    const char* const clinical[][2] = {{"LB", "LABORATORY"}, {"XR", "X-RAY"}, {"US", "ULTRASOUND"}, {"PH", "PHARMACY"}, {"CS", "CENTRAL SUPPLY"}, {"MD", "DOCTORS' FEES"}, {"OX", "OXYGEN"}};
    // The first text of each pair is stored as the revenue code and the second as the name. LB, XR
    // and US are the same codes that the auto-print rows use for their departments.
    for (const auto& d : clinical)
        c.execute(QStringLiteral("INSERT INTO STATION..tbNurseOtherDepartments (RevenueID, ItemName) VALUES (?, ?)"),
                  {QString::fromLatin1(d[0]), QString::fromLatin1(d[1])});

    // Cardiovascular cases: the bypass operations of the two coronary
    // patients, one with its staff already recorded.
    const RecordSet cvor = c.open(QStringLiteral("SELECT IdNum, HospNum FROM PATIENT_DATA..tbPatient WHERE isCVOR = 1 ORDER BY IdNum"));
    int n = 0;
    for (const auto& row : cvor.rows()) {
        const QString idNum = row.at(0).toString();
        // Numbers follow the order of the cases: the first is OR7101, the second OR7102.
        const QString reference = QStringLiteral("OR%1").arg(7101 + n);
        // Each further case lies three days further back: the first was operated on two days ago
        // and the second five days ago, both at 08:00.
        const QDateTime operated(today.addDays(-2 - 3 * n), QTime(8, 0));
        c.execute(QStringLiteral("INSERT INTO STATION..tbNurseLogBook (IDNum, HospNum, RevenueID, ItemID, Description, Quantity, "
                                 "Amount, ReferenceNum, StationID, UserID, TransDate, RecordStatus) "
                                 "VALUES (?, ?, 'OR', 'OR011', 'CORONARY ARTERY BYPASS GRAFT', 1, 250000, ?, 'OR', 'BILLING01', ?, 'X')"),
                  {idNum, row.at(1), reference, operated});
        // Only the first case gets a staff row, so the others remain as cases with staff still to
        // be recorded. It repeats the patient number, reference and item of the log book row,
        // which tie the two together. The operation time is passed as text here, ending in 08:00
        // AM, while the log book receives a date value.
        if (n == 0)
            c.execute(QStringLiteral("INSERT INTO STATION..tbCVORInfo (IdNum, RefNum, ItemID, TransDate, Surgeon, AsstSurgeon, "
                                     "Anesthesiologist, AssocAnest, Intensivist, Perfutionist, ScrubNurse1, ScrubNurse2, Circulator1, "
                                     "Circulator2, UserID, DateUpdated) VALUES (?, ?, 'OR011', ?, 'DR. JOSE IBARRA', "
                                     "'DR. RAMON ALVAREZ', 'DR. LORNA DIMAANO', 'DR. MANUEL LEGASPI', 'DR. PAOLO ESGUERRA', "
                                     "'ROWENA DIZON', 'JOSEFINA RAMOS', '', 'MARIA SANTOS', '', 'SUPER01', ?)"),
                      {idNum, reference, operated.toString(QStringLiteral("MM/dd/yyyy hh:mm AP")), operated.addDays(1)});
        // The counter moves on only after the whole case is written, because the reference, the
        // date and the staff test all depend on it.
        ++n;
    }
    // Changes to existing bookings and histories are committed together with the new rows.
    t.commit();
}

} // namespace hospitaldb
