/*
 * Fills the laboratory results table with eleven lines for one patient, the one still admitted
 * with the lowest IdNum. The patient is looked up first because each inserted row carries that
 * IdNum; the lines themselves are fixed in a table in the code.
 */
#include "hospitaldb/hospitaldb.h"

#include "platform/db/connection.h"
#include "platform/db/clock.h"

#include <QDateTime>

namespace hospitaldb {

void loadDemoReports(Connection& c)
{
    // The laboratory results print for the first admitted patient.
    const RecordSet rs = c.open(QStringLiteral(
        "SELECT IdNum FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL ORDER BY IdNum LIMIT 1"));
    // With nobody admitted the load ends quietly: nothing is inserted and no error is raised.
    if (rs.rows().isEmpty())
        return;
    const QString idNum = rs.rows().first().at(0).toString();
    // One release time serves all the lines, 07:30 on the day before Clock::today(), so a load on
    // 10 March dates them 9 March 07:30.
    const QDateTime released = QDateTime(Clock::today().addDays(-1), QTime(7, 30));
    // The section stands before the request here, while the insert binds the request first; the
    // list in the loop, not this order, decides which column a text reaches.
    struct Line {
        const char *section, *request, *exam, *result, *unit, *normal, *flag, *specimen;
    };
    // Flags are typed in, not computed: creatinine 132 lies above 115 and carries H, hemoglobin
    // 118 lies below 120 and carries L. A changed result needs its flag changed by hand.
    const Line lines[] = {
        {"CHEMISTRY", "LB-240901", "FASTING BLOOD SUGAR", "5.4", "mmol/L", "4.1 - 5.9", "", "SERUM"},
        {"CHEMISTRY", "LB-240901", "CREATININE", "132", "umol/L", "53 - 115", "H", "SERUM"},
        {"CHEMISTRY", "LB-240901", "POTASSIUM", "4.2", "mmol/L", "3.5 - 5.1", "", "SERUM"},
        {"HEMATOLOGY", "LB-240902", "HEMOGLOBIN", "118", "g/L", "120 - 160", "L", "WHOLE BLOOD"},
        {"HEMATOLOGY", "LB-240902", "WHITE BLOOD CELLS", "9.8", "x10^9/L", "5.0 - 10.0", "", "WHOLE BLOOD"},
        {"HEMATOLOGY", "LB-240902", "PLATELET COUNT", "256", "x10^9/L", "150 - 400", "", "WHOLE BLOOD"},
        {"IMMUNOSEROLOGY", "LB-240903", "HBsAg", "NON-REACTIVE", "", "NON-REACTIVE", "", "SERUM"},
        {"IMMUNOSEROLOGY", "LB-240903", "ANTI-HCV", "NON-REACTIVE", "", "NON-REACTIVE", "", "SERUM"},
        {"MICROBIOLOGY", "LB-240904", "GRAM STAIN", "NO ORGANISM SEEN", "", "", "", "WOUND SWAB"},
        {"MICROSCOPIC", "LB-240905", "URINE PUS CELLS", "2 - 4", "/hpf", "0 - 5", "", "URINE"},
        {"MICROSCOPIC", "LB-240905", "URINE RED CELLS", "0 - 2", "/hpf", "0 - 2", "", "URINE"},
    };
    const QString insert = QStringLiteral(
        "INSERT INTO LABORATORY..tbLabResults (IdNum, RequestNum, Section, ExamName, Result, Unit, NormalValues, Flag,"
        " Specimen, ResultDate, MedTech, Pathologist) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const Line& l : lines)
        c.execute(insert, {idNum, QString::fromLatin1(l.request), QString::fromLatin1(l.section), QString::fromLatin1(l.exam), QString::fromLatin1(l.result), QString::fromLatin1(l.unit), QString::fromLatin1(l.normal), QString::fromLatin1(l.flag), QString::fromLatin1(l.specimen), released, QStringLiteral("REYES, CARLO B., RMT"), QStringLiteral("DR. LUZ M. TAN, FPSP")});
}

} // namespace hospitaldb
