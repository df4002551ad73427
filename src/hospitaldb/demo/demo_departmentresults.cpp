// The demo hospital's results of the smaller departments: what the heart
// station's printed forms show (an ECG reading, echo measurements, a
// package of two examinations, the log book), the arterial blood gas
// values of the pulmonary result, and rehabilitation, nuclear and
// neurology results of the first admitted patients.
#include "hospitaldb/hospitaldb.h"

#include "platform/db/clock.h"
#include "platform/db/connection.h"

#include <QDateTime>

namespace hospitaldb {

// Adds department results for the first two admitted patients, all in one transaction and dated
// back from the present moment. Details are tied to their results by fixed request or file numbers
// written into the statements. For HS-24601, HS-24602 and PU-24701 only details are written here,
// so the results they belong to have to come from elsewhere in the demo data. The heart package,
// rehabilitation, nuclear and neurology results are inserted here in full.
void loadDemoDepartmentResults(Connection& c)
{
    // Both numbers are kept because some tables are keyed by the admission and others also carry
    // the hospital number.
    struct Admission {
        QString idNum, hospNum;
    };
    QList<Admission> admissions;
    // The order by admission number decides who counts as the first and the second patient below.
    const RecordSet rs = c.open(QStringLiteral("SELECT IdNum, HospNum FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL ORDER BY IdNum LIMIT 3"));
    for (const auto& row : rs.rows())
        admissions.append({row.at(0).toString(), row.at(1).toString()});
    // With fewer than three admissions nothing at all is written. The test comes before the
    // transaction is opened and keeps the at(0) and at(1) calls below within the list.
    if (admissions.size() < 3)
        return;
    // One reading of the clock serves all results, so the gaps between request and result are
    // exact.
    const QDateTime now = Clock::now();
    Transaction t(c);

    // Heart station. The first patient's ECG (HS-24601) has its reading; the
    // second patient's echo (HS-24602) its measurements; the second patient
    // also had a package of an aorta scan and an ECG.
    c.execute(QStringLiteral("INSERT INTO CARDIO..tbHrtECGReading (RequestNum, rhythm, atrial, ventric, pwave, pr_inter, qrs, st_seg, twave,"
                             " qt_inter, interpret, ExamTime, ResidentID, bp, WT) VALUES"
                             " ('HS-24601', 'SINUS', '78', '78', 'NORMAL', '0.16', '0.08', 'ISOELECTRIC', 'UPRIGHT', '0.38',"
                             " 'Normal sinus rhythm. No ST-T wave changes.', '09:15 AM', 'D011', '120/80', '68'),"
                             " ('HS-24605', 'SINUS', '88', '88', 'NORMAL', '0.14', '0.08', 'ISOELECTRIC', 'UPRIGHT', '0.36',"
                             " 'Sinus rhythm, within normal limits.', '10:40 AM', 'D011', '130/80', '55')"));
    // The columns are name, value, unit and normal range. The values are bound as text, like the
    // ranges, so nothing here compares them.
    const char* const echo[][4] = {{"Aortic root", "3.1", "cm", "2.0 - 3.7"},
                                   {"Left atrium", "3.6", "cm", "1.9 - 4.0"},
                                   {"LV end-diastolic dimension", "4.8", "cm", "3.5 - 5.6"},
                                   {"LV end-systolic dimension", "3.1", "cm", "2.0 - 4.0"},
                                   {"Ejection fraction", "62", "%", "55 - 75"}};
    // This counter is used again for the blood gas, nerve and muscle rows. It is raised before
    // use, so the five measurements are numbered 1 to 5.
    int order = 0;
    for (const auto& m : echo)
        c.execute(QStringLiteral("INSERT INTO CARDIO..tbHrtMeasurement (RequestNum, SortOrder, Measurement, Value, Unit, NormalValue)"
                                 " VALUES ('HS-24602', ?, ?, ?, ?, ?)"),
                  {++order, QString::fromLatin1(m[0]), QString::fromLatin1(m[1]), QString::fromLatin1(m[2]), QString::fromLatin1(m[3])});
    // One statement serves the package and its two examinations. Attending doctor and cardiologist
    // are fixed in it, which leaves ten values to bind for twelve columns. Each call below has to
    // pass all ten in this order, including the empty ones.
    const QString insertHeart = QStringLiteral(
        "INSERT INTO CARDIO..tbHeartResult (RequestNum, IdNum, HospNum, ItemCode, ExamName, TransDate, ResultDate, FormCode, AttendingDr,"
        " CardiologistID, ReaderID, Interpretation) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'D002', 'D005', ?, ?)");
    // A reference into the list, which stays valid because the list is not changed after this
    // point.
    const Admission& second = admissions.at(1);
    // This is 28 hours back, and the results follow three hours later. Loaded on Tuesday at 15:00,
    // the request is dated Monday 11:00 and the result Monday 14:00.
    const QDateTime day = now.addDays(-1).addSecs(-4 * 3600);
    // The package itself has neither form code nor reader, and its interpretation is NULL. The
    // findings stand on the two examinations that follow, which share its request and result
    // times.
    c.execute(insertHeart, {QStringLiteral("HS-24603"), second.idNum, second.hospNum, QStringLiteral("HSP1"), QStringLiteral("CARDIAC PACKAGE"), day, day.addSecs(3 * 3600), QString(), QString(), QVariant()});
    c.execute(insertHeart, {QStringLiteral("HS-24604"), second.idNum, second.hospNum, QStringLiteral("HS07"), QStringLiteral("ABDOMINAL AORTA DUPLEX SCAN"), day, day.addSecs(3 * 3600), QStringLiteral("B"), QString(), QStringLiteral("Normal caliber abdominal aorta. No aneurysm.")});
    // The request number is the one used in the second ECG reading above, so that reading belongs
    // to this result. Changing one means changing the other.
    c.execute(insertHeart, {QStringLiteral("HS-24605"), second.idNum, second.hospNum, QStringLiteral("HS01"), QStringLiteral("12-LEAD ECG"), day, day.addSecs(3 * 3600), QStringLiteral("I"), QStringLiteral("E"), QStringLiteral("Sinus rhythm, within normal limits.")});
    // Each row links one examination to the package request HS-24603. Without these rows the three
    // heart results would have nothing but the same patient and times in common.
    for (const char* exam : {"HS-24604", "HS-24605"})
        c.execute(QStringLiteral("INSERT INTO CARDIO..tbHrtPackageExam (IdNum, PackageRequestNum, RequestNum) VALUES (?, 'HS-24603', ?)"),
                  {second.idNum, QString::fromLatin1(exam)});
    // Two rows in one statement, so the values are bound in pairs of admission and date: the first
    // patient's entry two days ago, the second patient's one day ago.
    c.execute(QStringLiteral("INSERT INTO CARDIO..tbHrtLogBook (RequestNum, IdNum, FormType, TreadmillType, LogDate) VALUES"
                             " ('HS-24601', ?, 'D', NULL, ?), ('HS-24602', ?, 'A', NULL, ?)"),
              {admissions.at(0).idNum, now.addDays(-2), second.idNum, now.addDays(-1)});

    // The first patient's arterial blood gas (PU-24701).
    const char* const abg[][4] = {{"pH", "7.31", "", "7.35 - 7.45"}, {"pCO2", "30", "mmHg", "35 - 45"}, {"pO2", "92", "mmHg", "80 - 100"}, {"HCO3", "15.2", "mmol/L", "22 - 26"}, {"Base excess", "-9.8", "mmol/L", "-2 - +2"}, {"O2 saturation", "97", "%", "95 - 100"}};
    // Without the reset the pH would be numbered 6, going on from the echo measurements. With it,
    // the six values run from 1 to 6.
    order = 0;
    for (const auto& v : abg)
        c.execute(QStringLiteral("INSERT INTO CARDIO..tbPulmoABG (RequestNum, SortOrder, Parameter, Result, Unit, NormalValue)"
                                 " VALUES ('PU-24701', ?, ?, ?, ?, ?)"),
                  {++order, QString::fromLatin1(v[0]), QString::fromLatin1(v[1]), QString::fromLatin1(v[2]), QString::fromLatin1(v[3])});

    // Rehabilitation medicine: the first patient's chest physiotherapy and
    // ambulation.
    const Admission& first = admissions.at(0);
    // Both treatments are the first patient's, so the same admission is bound twice, each time
    // followed by its own result date. The ambulation has no endorsement and stores NULL there.
    c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPTResult (RefNum, RequestNum, IdNum, ItemCode, ExamName, ResultDate, Result,"
                             " InitialEvaluation, Endorsement) VALUES"
                             " ('PT-3101', 'RQ-3101', ?, 'PT01', 'CHEST PHYSIOTHERAPY', ?, 'Clearer breath sounds after two sessions.',"
                             " 'Productive cough, decreased breath sounds at the right base.', 'Continue twice daily with incentive spirometry.'),"
                             " ('PT-3102', 'RQ-3102', ?, 'PT02', 'POST-OPERATIVE AMBULATION', ?, 'Walked 30 metres with a walker.',"
                             " 'Independent in bed mobility; needs help to stand.', NULL)"),
              {first.idNum, now.addDays(-2), first.idNum, now.addDays(-1)});

    // Nuclear medicine: the second patient's thyroid scan.
    c.execute(QStringLiteral("INSERT INTO RADIOLOGY..tbNuclearResult (RequestNum, IdNum, ItemCode, ExamName, TransDate, ResultDate, RadCode,"
                             " Interpretation) VALUES ('NU-24801', ?, 'NU01', 'THYROID SCAN', ?, ?, 'D009',"
                             " 'Diffusely enlarged thyroid with homogeneous uptake, consistent with Graves disease.')"),
              {second.idNum, now.addDays(-2), now.addDays(-1)});

    // Neurology: the first patient's EEG (file EEG-0412) and EMG-NCV study
    // (file EMG-0087).
    c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbNeuroResult (RequestNum, IdNum, HospNum, ItemCode, Description, RequestDate,"
                             " ChargeSlip, Section, FileNumber, ResultDate, NeurologistID, Findings, Impression) VALUES"
                             " ('NE-24901', ?, ?, 'NE01', 'ROUTINE EEG', ?, 'CS-880201', 'A', 'EEG-0412', ?, 'D005',"
                             " 'Well-organised 9 Hz posterior background, reactive to eye opening. No epileptiform discharges.',"
                             " 'Normal awake EEG.'),"
                             " ('NE-24902', ?, ?, 'NE02', 'EMG-NCV, BOTH LOWER EXTREMITIES', ?, 'CS-880202', 'B', 'EMG-0087', ?, 'D005',"
                             " 'Prolonged distal latencies with reduced velocities of both peroneal nerves.',"
                             " 'Mild bilateral peroneal neuropathy.')"),
              {first.idNum, first.hospNum, now.addDays(-3), now.addDays(-2), first.idNum, first.hospNum, now.addDays(-2),
               now.addDays(-1)});
    // These rows belong to the study through the file number EMG-0087, not through its request
    // number NE-24902. The file number in the insert below must match the one given to that study
    // above. The columns are nerve, side, latency, amplitude and velocity.
    const char* const ncv[][5] = {{"Peroneal motor", "L", "6.8", "2.1", "38"},
                                  {"Peroneal motor", "R", "6.5", "2.4", "39"},
                                  {"Sural sensory", "L", "3.6", "9", "41"}};
    // The numbering starts anew for each table, here 1 to 3 for the nerves.
    order = 0;
    for (const auto& v : ncv)
        c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbNeuroNCVData (FileNumber, HospNum, SortOrder, Nerve, Side, Latency, Amplitude,"
                                 " Velocity) VALUES ('EMG-0087', ?, ?, ?, ?, ?, ?, ?)"),
                  {first.hospNum, ++order, QString::fromLatin1(v[0]), QString::fromLatin1(v[1]), QString::fromLatin1(v[2]),
                   QString::fromLatin1(v[3]), QString::fromLatin1(v[4])});
    // The muscle findings hang on the same file number as the nerve rows but go to a table of
    // their own. The order of the six columns is that of the insert, from muscle to recruitment.
    const char* const emg[][6] = {{"Tibialis anterior", "L", "Normal", "None", "Normal", "Full"},
                                  {"Gastrocnemius", "L", "Normal", "None", "Normal", "Full"}};
    order = 0;
    // The hospital number is bound first because the file number is fixed in the statement. The
    // muscles are numbered 1 and 2.
    for (const auto& v : emg)
        c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbNeuroEMGData (FileNumber, HospNum, SortOrder, Muscle, Side, Insertional,"
                                 " Spontaneous, MUAP, Recruitment) VALUES ('EMG-0087', ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {first.hospNum, ++order, QString::fromLatin1(v[0]), QString::fromLatin1(v[1]), QString::fromLatin1(v[2]),
                   QString::fromLatin1(v[3]), QString::fromLatin1(v[4]), QString::fromLatin1(v[5])});
    // The commit has to stay behind the last insert, so that results and their details are stored
    // together.
    t.commit();
}

} // namespace hospitaldb
