/*
 * Writes a connected set of examination results for the first four admitted patients: radiology,
 * heart station, pulmonary and laboratory, then the panic values and releases that refer back to
 * the laboratory rows. The patients are read first into a list, and later steps pick them by
 * position, so the same person keeps the same index throughout. Times are counted back from a
 * single reading of the clock, which keeps request, result, release and receipt in order. The
 * inserts share one transaction that is committed at the very end.
 */
#include "hospitaldb/hospitaldb.h"

#include "platform/db/clock.h"
#include "platform/db/connection.h"

#include <QDateTime>

namespace hospitaldb {

namespace {

// What the result tables need to know of a patient, copied out of the query so that the later
// inserts can reach it by index. The name is used only by the panic value and release rows.
struct Admission {
    QString idNum, hospNum, name;
};

// Adds one finished reading to whichever radiology table is named. The result is dated three hours
// after the examination, and the film and control numbers are cut from the last five characters of
// the request: XR-24101 gives X-24101 and C-24101. A request number therefore needs a distinct
// five-character ending if those two are to stay distinct.
void insertRadiology(Connection& c, const QString& table, const Admission& a, const QString& request, const QString& itemCode,
                     const QString& exam, const QDateTime& done, const QString& reader, const QString& interpretation)
{
    // The table name is put into the text because a placeholder can stand for a value but not for
    // a table; callers pass fixed names. The other values are bound in the order of the column
    // list.
    c.execute(QStringLiteral("INSERT INTO %1 (RequestNum, IdNum, HospNum, ItemCode, ExamName, TransDate, ResultDate, RadCode, RadCode2,"
                             " Encoder, XrayNum, ControlNum, Interpretation) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                  .arg(table),
              {request, a.idNum, a.hospNum, itemCode, exam, done, done.addSecs(3 * 3600), reader, QStringLiteral("D009"),
               QStringLiteral("RADTECH1"), QStringLiteral("X-") + request.right(5), QStringLiteral("C-") + request.right(5),
               interpretation});
}

} // namespace

void loadDemoResults(Connection& c)
{
    // The order of this list matters: index 0 is the admitted patient with the lowest IdNum, and
    // the fixed indexes below rely on it.
    QList<Admission> admissions;
    // The inner join leaves out a patient without a tbMaster row, since no name could be formed.
    // Up to six are read, though only the first four receive results.
    const RecordSet rs = c.open(QStringLiteral(
        "SELECT p.IdNum, p.HospNum, m.LastName || ', ' || m.FirstName AS PatientName"
        " FROM PATIENT_DATA..tbPatient p INNER JOIN PATIENT_DATA..tbMaster m ON m.HospNum = p.HospNum"
        " WHERE p.DcrDate IS NULL ORDER BY p.IdNum LIMIT 6"));
    for (const auto& row : rs.rows())
        admissions.append({row.at(0).toString(), row.at(1).toString(), row.at(2).toString()});
    // Indexes 0 to 3 are used without further checks below, so a shorter list must stop here. This
    // comes before the transaction and the first insert, so nothing has been written.
    if (admissions.size() < 4)
        return;
    const RecordSet ultra = c.open(QStringLiteral("SELECT UltraExamID FROM BUILD_FILE..tbCoUltraExam ORDER BY UltraExamID LIMIT 1"));
    // With no ultrasound examination on file the code stays an empty string, and both ultrasound
    // rows are still inserted with it.
    const QString ultraCode = ultra.rows().isEmpty() ? QString() : ultra.rows().first().at(0).toString();
    // Read once, so that the times computed below differ by exactly the stated hours.
    const QDateTime now = Clock::now();
    Transaction t(c);

    // Radiology: chest films for everyone, an abdominal ultrasound, a
    // cranial CT, an MRI and a pelvic ultrasound of the women's center.
    int n = 0;
    // The counter n runs apart from i because the first patient takes two numbers: XR-24101 for
    // the chest and XR-24102 for the abdomen. The other three then get XR-24103 to XR-24105.
    for (int i = 0; i < 4; ++i) {
        const Admission& a = admissions.at(i);
        // Spreads the films over two days: i = 0 gives two days and one hour ago, i = 1 one day
        // and two hours, i = 2 two days and three hours, i = 3 one day and four hours. The
        // reading, three hours later, still falls before now.
        const QDateTime day = now.addDays(-2 + (i % 2)).addSecs(-3600 * (i + 1));
        insertRadiology(c, QStringLiteral("RADIOLOGY..tbXRResult"), a, QStringLiteral("XR-%1").arg(24100 + ++n), QStringLiteral("XR001"),
                        QStringLiteral("CHEST PA"), day, QStringLiteral("D009"),
                        i == 1 ? QStringLiteral("<p><b>CHEST PA:</b></p><p>Hazy densities in the right lower lobe.</p>"
                                                "<p><b>IMPRESSION:</b> Pneumonia, right lower lobe.</p>")
                               : QStringLiteral("<p><b>CHEST PA:</b></p><p>Lungs are clear. Heart is not enlarged.</p>"
                                                "<p><b>IMPRESSION:</b> Normal chest.</p>"));
        // Only the first patient has a second film, taken half an hour after the chest. Its text
        // is plain where the chest readings carry HTML, so both kinds of interpretation occur in
        // the table.
        if (i == 0)
            insertRadiology(c, QStringLiteral("RADIOLOGY..tbXRResult"), a, QStringLiteral("XR-%1").arg(24100 + ++n), QStringLiteral("XR003"),
                            QStringLiteral("PLAIN ABDOMEN, UPRIGHT"), day.addSecs(1800), QStringLiteral("D010"),
                            QStringLiteral("No air-fluid levels. No free air under the diaphragm."));
    }
    insertRadiology(c, QStringLiteral("RADIOLOGY..tbUlResult"), admissions.at(0), QStringLiteral("US-24201"), ultraCode,
                    QStringLiteral("WHOLE ABDOMEN"), now.addDays(-1), QStringLiteral("D009"),
                    QStringLiteral("<p>Gallbladder contains multiple stones, the largest 1.2 cm. Wall not thickened.</p>"
                                   "<p><b>IMPRESSION:</b> Cholelithiasis.</p>"));
    insertRadiology(c, QStringLiteral("RADIOLOGY..tbUlResult"), admissions.at(2), QStringLiteral("US-24202"), ultraCode,
                    QStringLiteral("KIDNEYS, URETERS AND BLADDER"), now.addDays(-1).addSecs(3600), QStringLiteral("D010"),
                    QStringLiteral("Both kidneys normal in size. No stones, no hydronephrosis."));
    insertRadiology(c, QStringLiteral("RADIOLOGY..tbCTResult"), admissions.at(1), QStringLiteral("CT-24301"), QStringLiteral("CT01"),
                    QStringLiteral("CRANIAL CT SCAN, PLAIN"), now.addDays(-1), QStringLiteral("D009"),
                    QStringLiteral("<p>No intracranial hemorrhage. Ventricles and sulci are normal.</p>"
                                   "<p><b>IMPRESSION:</b> Normal plain cranial CT scan.</p>"));
    insertRadiology(c, QStringLiteral("RADIOLOGY..tbMRIResult"), admissions.at(2), QStringLiteral("MR-24401"), QStringLiteral("MR01"),
                    QStringLiteral("MRI LUMBOSACRAL SPINE"), now.addDays(-2), QStringLiteral("D009"),
                    QStringLiteral("<p>Disc bulge at L4-L5 indenting the thecal sac.</p>"));
    // The request prefix changes with the table, and the reader here is D002 instead of D009 or
    // D010; RadCode2 remains D009, as insertRadiology sets it for each row.
    insertRadiology(c, QStringLiteral("RADIOLOGY..tbOBULResult"), admissions.at(3), QStringLiteral("WC-24501"), QStringLiteral("WC01"),
                    QStringLiteral("PELVIC ULTRASOUND"), now.addDays(-1), QStringLiteral("D002"),
                    QStringLiteral("Uterus anteverted, normal in size. Both ovaries unremarkable."));

    // Heart station: an ECG read and a 2D echo waiting for its reading.
    const QString insertHeart = QStringLiteral(
        "INSERT INTO CARDIO..tbHeartResult (RequestNum, IdNum, HospNum, ItemCode, ExamName, TransDate, ResultDate, FormCode, AttendingDr,"
        " CardiologistID, ReaderID, Interpretation) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    c.execute(insertHeart, {QStringLiteral("HS-24601"), admissions.at(0).idNum, admissions.at(0).hospNum, QStringLiteral("HS01"), QStringLiteral("12-LEAD ECG"), now.addDays(-2), now.addDays(-2).addSecs(2 * 3600), QStringLiteral("I"), QStringLiteral("D001"), QStringLiteral("D005"), QStringLiteral("E"), QStringLiteral("Normal sinus rhythm. No ST-T wave changes.")});
    // The empty QVariants stand for ResultDate and Interpretation. Leaving out both is what sets
    // this unread echo apart from the ECG above, which has a result two hours after its
    // examination.
    c.execute(insertHeart, {QStringLiteral("HS-24602"), admissions.at(1).idNum, admissions.at(1).hospNum, QStringLiteral("HS05"), QStringLiteral("2D ECHO WITH DOPPLER, ADULT"), now.addDays(-1), QVariant(), QStringLiteral("A"), QStringLiteral("D002"), QStringLiteral("D005"), QStringLiteral("D11"), QVariant()});

    c.execute(QStringLiteral("INSERT INTO CARDIO..tbPulmoResult (RequestNum, IdNum, ExamName, TransDate, ResultDate, DoctorID, FormType,"
                             " Interpretation) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
              {QStringLiteral("PU-24701"), admissions.at(0).idNum, QStringLiteral("ARTERIAL BLOOD GAS"), now.addDays(-1),
               now.addDays(-1).addSecs(1800), QStringLiteral("D005"), QStringLiteral("A"),
               QStringLiteral("Partially compensated metabolic acidosis.")});

    // Laboratory: results by section, one abnormal and one panic value.
    struct Lab {
        // Index into the admissions list; it must stay from 0 to 3, the range the size check
        // guarantees.
        int admission;
        // The request ties lines of one examination request together, while the slip may span
        // several: CS-880101 covers both LB-241001 and LB-241002.
        const char *request, *slip, *code, *exam, *section, *result, *unit, *normal, *flag, *specimen;
        // Age of the result in whole hours before now; 30 dates it one day and six hours back.
        int hoursAgo;
    };
    // The panic value and release rows further down repeat requests, results and ages from this
    // table by hand. A change to LB-241002, LB-241005 or LB-241007 has to be carried over there.
    const Lab labs[] = {
        {0, "LB-241001", "CS-880101", "LB001", "HEMOGLOBIN", "HEMATOLOGY", "131", "g/L", "120 - 160", "", "WHOLE BLOOD", 30},
        {0, "LB-241001", "CS-880101", "LB001", "HEMATOCRIT", "HEMATOLOGY", "0.40", "", "0.37 - 0.47", "", "WHOLE BLOOD", 30},
        {0, "LB-241002", "CS-880101", "LB008", "FASTING BLOOD SUGAR", "BLOOD CHEMISTRY", "7.2", "mmol/L", "4.1 - 5.9", "H", "SERUM", 28},
        {0, "LB-241003", "CS-880102", "LB010", "URINALYSIS", "CLINICAL MICROSCOPY", "PUS CELLS 2-4/HPF", "", "0 - 5/HPF", "", "URINE", 20},
        {1, "LB-241004", "CS-880103", "LB009", "CREATININE", "BLOOD CHEMISTRY", "98", "umol/L", "53 - 115", "", "SERUM", 26},
        {1, "LB-241005", "CS-880103", "LB011", "POTASSIUM", "BLOOD CHEMISTRY", "6.9", "mmol/L", "3.5 - 5.1", "H", "SERUM", 4},
        {1, "LB-241006", "CS-880104", "LB014", "HBsAg SCREENING", "SEROLOGY", "NON-REACTIVE", "", "NON-REACTIVE", "", "SERUM", 24},
        {2, "LB-241007", "CS-880105", "LB001", "PLATELET COUNT", "HEMATOLOGY", "42", "x10^9/L", "150 - 400", "L", "WHOLE BLOOD", 3},
        {2, "LB-241008", "CS-880105", "LB015", "BLOOD TYPING", "BLOOD BANK", "O POSITIVE", "", "", "", "WHOLE BLOOD", 3},
        {3, "LB-241009", "CS-880106", "LB016", "WOUND CULTURE", "MICBIOLOGY", "NO GROWTH AFTER 48 HOURS", "", "", "", "WOUND SWAB", 50},
    };
    for (const Lab& l : labs) {
        // Only the IdNum is taken from the admission; this table has no column for the hospital
        // number or the name in the insert.
        const Admission& a = admissions.at(l.admission);
        c.execute(QStringLiteral("INSERT INTO LABORATORY..tbLabResults (IdNum, RequestNum, Section, ExamName, Result, Unit, NormalValues,"
                                 " Flag, Specimen, ResultDate, MedTech, Pathologist, LabExamID, Reference)"
                                 " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {a.idNum, QString::fromLatin1(l.request), QString::fromLatin1(l.section), QString::fromLatin1(l.exam),
                   QString::fromLatin1(l.result), QString::fromLatin1(l.unit), QString::fromLatin1(l.normal), QString::fromLatin1(l.flag),
                   QString::fromLatin1(l.specimen), now.addSecs(-3600 * l.hoursAgo), QStringLiteral("REYES, CARLO B., RMT"),
                   QStringLiteral("DR. LUZ M. TAN, FPSP"), QString::fromLatin1(l.code), QString::fromLatin1(l.slip)});
    }
    // The potassium and the platelet count crossed their panic limits.
    const QString insertPanic = QStringLiteral(
        "INSERT INTO STATION..tbNursePanicValues (StationID, IdNum, HospNum, PatientName, ExamName, Result, NormalValues, ResultDate,"
        " RequestNum, ReferenceNum, PanicValue, Unit) VALUES ('OR', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // Copies the potassium line of the second patient: the same request, slip and result, and the
    // same age of 4 hours. The limit is stored as text, and 6.9 does lie above 6.0.
    c.execute(insertPanic, {admissions.at(1).idNum, admissions.at(1).hospNum, admissions.at(1).name, QStringLiteral("POTASSIUM"), QStringLiteral("6.9"), QStringLiteral("3.5 - 5.1"), now.addSecs(-4 * 3600), QStringLiteral("LB-241005"), QStringLiteral("CS-880103"), QStringLiteral("> 6.0"), QStringLiteral("mmol/L")});
    // The platelet line of the third patient, likewise: 42 is below the limit of 50, and the
    // result is 3 hours old.
    c.execute(insertPanic, {admissions.at(2).idNum, admissions.at(2).hospNum, admissions.at(2).name, QStringLiteral("PLATELET COUNT"), QStringLiteral("42"), QStringLiteral("150 - 400"), now.addSecs(-3 * 3600), QStringLiteral("LB-241007"), QStringLiteral("CS-880105"), QStringLiteral("< 50"), QStringLiteral("x10^9/L")});

    // Released to the operating room: one waiting, one already received.
    const QString insertRelease = QStringLiteral(
        "INSERT INTO STATION..tbNurseLabResultRelease (StationID, IdNum, HospNum, PatientName, RequestNum, ExamName, ReleaseDate,"
        " ReleasedBy, ReceivedDate, ReceivedBy) VALUES ('OR', ?, ?, ?, ?, ?, ?, 'MEDTECH1', ?, ?)");
    // The times follow the result in order: reported 28 hours ago, released 27 hours ago, received
    // 26 hours ago.
    c.execute(insertRelease, {admissions.at(0).idNum, admissions.at(0).hospNum, admissions.at(0).name, QStringLiteral("LB-241002"), QStringLiteral("FASTING BLOOD SUGAR"), now.addSecs(-27 * 3600), now.addSecs(-26 * 3600), QStringLiteral("NURSE01")});
    // Released one hour after its result of 3 hours ago. The two empty QVariants leave the receipt
    // date and receiver unset, which makes this the waiting one.
    c.execute(insertRelease, {admissions.at(2).idNum, admissions.at(2).hospNum, admissions.at(2).name, QStringLiteral("LB-241007"), QStringLiteral("PLATELET COUNT"), now.addSecs(-2 * 3600), QVariant(), QVariant()});
    t.commit();
}

} // namespace hospitaldb
