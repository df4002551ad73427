// The demo hospital's departmental examination catalogues: CT scan, heart
// station, nuclear medicine, physical therapy and pulmonary examinations,
// each priced by pricing class (class F is the special-rate class).
#include "hospitaldb/hospitaldb.h"
#include "platform/db/connection.h"

namespace hospitaldb {

// The hemodialysis unit's look-ups and notifications (demo_hemodialysis.cpp).
void loadDemoHemodialysis(Connection& c);

void loadDemoExams(Connection& c)
{
    Transaction t(c);
    struct Exam {
        const char* table;
        const char* key;
        const char* code;
        const char* description;
        double rate;
        const char* unrestricted;
    };
    const Exam exams[] = {
        {"BUILD_FILE..tbCoCTExam", "CTExamID", "CT01", "CRANIAL CT SCAN, PLAIN", 3500, "1"},
        {"BUILD_FILE..tbCoCTExam", "CTExamID", "CT02", "CHEST CT SCAN WITH CONTRAST", 7200, "0"},
        {"BUILD_FILE..tbCoCTExam", "CTExamID", "CT03", "WHOLE ABDOMEN CT SCAN", 9500, "1"},
        {"BUILD_FILE..tbCoHSExam", "HSExamID", "HS01", "12-LEAD ECG", 350, "1"},
        {"BUILD_FILE..tbCoHSExam", "HSExamID", "HS02", "2D ECHOCARDIOGRAPHY", 2800, "1"},
        {"BUILD_FILE..tbCoHSExam", "HSExamID", "HS03", "TREADMILL STRESS TEST", 3200, "1"},
        {"BUILD_FILE..tbCoNucExam", "NucExamID", "NU01", "THYROID SCAN", 3000, "1"},
        {"BUILD_FILE..tbCoNucExam", "NucExamID", "NU02", "BONE SCAN", 6500, "1"},
        {"BUILD_FILE..tbCoPTExam", "PTExamID", "PT01", "CHEST PHYSIOTHERAPY", 450, "1"},
        {"BUILD_FILE..tbCoPTExam", "PTExamID", "PT02", "POST-OPERATIVE AMBULATION", 400, "1"},
        {"BUILD_FILE..tbCoRtsExam", "RtsExamID", "PA01", "SPIROMETRY", 800, "1"},
        {"BUILD_FILE..tbCoRtsExam", "RtsExamID", "PA02", "ARTERIAL BLOOD GAS", 1200, "1"},
    };
    for (const Exam& e : exams) {
        // Private rooms pay a little more; the special-rate class pays less.
        const double r = e.rate;
        c.execute(QStringLiteral("INSERT INTO %1 (%2, Description, RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH, RateI, "
                                 "FixRate, Status, Common, Unrestricted) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'N', 'A', 'Y', ?)")
                      .arg(QLatin1String(e.table), QLatin1String(e.key)),
                  {QString::fromLatin1(e.code), QString::fromLatin1(e.description), r, r, r * 1.1, r * 1.2, r * 1.3, r * 0.8, r, r, r,
                   QString::fromLatin1(e.unrestricted)});
    }
    loadDemoHemodialysis(c);
    t.commit();
}

} // namespace hospitaldb
