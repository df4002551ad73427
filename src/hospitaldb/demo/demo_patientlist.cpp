// What the patient list and the chart header show of the demo hospital:
// cash-basis accounts with their notes, the precaution and diet catalogues,
// PhilHealth memberships, one old hospital number and a final discharge
// notice. Expects the base demo hospital (patients and admissions) loaded.
#include "hospitaldb/hospitaldb.h"
#include "platform/db/connection.h"

namespace hospitaldb {

void loadDemoPatientList(Connection& c)
{
    Transaction t(c);
    const struct {
        const char* id;
        const char* name;
        quint32 color; // 0x00BBGGRR
    } precautions[] = {{"1", "NONE", 0xFFFFFF}, {"2", "CONTACT PRECAUTION", 0xFF0000}, {"3", "DROPLET PRECAUTION", 0x00FF00}, {"4", "AIRBORNE PRECAUTION", 0x0000FF}, {"5", "FALL RISK", 0x00FFFF}};
    for (const auto& p : precautions)
        c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoPrecautions (PrecautionID, Precaution, Color) VALUES (?, ?, ?)"),
                  {QString::fromLatin1(p.id), QString::fromLatin1(p.name), qlonglong(p.color)});

    const char* const diets[][2] = {{"REG", "REGULAR DIET"}, {"NPO", "NOTHING PER OREM"}, {"SOFT", "SOFT DIET"}, {"CLR", "CLEAR LIQUIDS"}, {"DM", "DIABETIC DIET"}, {"LSLF", "LOW SALT, LOW FAT"}};
    for (const auto& d : diets)
        c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoDiet (DietID, Diet) VALUES (?, ?)"),
                  {QString::fromLatin1(d[0]), QString::fromLatin1(d[1])});

    // Two admitted patients whose OR charges the billing office put on a cash basis.
    const RecordSet open = c.open(QStringLiteral("SELECT IdNum FROM PATIENT_DATA..tbPatient WHERE BillingDate IS NULL AND DcrDate IS NULL"
                                                 " ORDER BY IdNum"));
    const char* const notes[] = {"Deposit not yet settled; OR charges cash only.", "Company guarantee expired; advise the watcher to see Billing."};
    for (int k = 0; k < 2 && 3 + k * 8 < open.RecordCount(); ++k)
        c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatientCashBasis (IdNum, Remarks, PlacedBy, PlacedDate) VALUES (?, ?, ?, GETDATE())"),
                  {open.value(3 + k * 8, 0), QString::fromLatin1(notes[k]), QStringLiteral("BILLING")});
    if (open.RecordCount() > 5)
        c.execute(QStringLiteral("INSERT INTO STATION..tbNurseDischargeNotice (IdNum, NoticeDate, NoticeBy, RecordStatus) VALUES (?, GETDATE(), ?, 'F')"),
                  {open.value(5, 0), QStringLiteral("WARD")});

    // PhilHealth members: the patients admitted as PHIC.
    const RecordSet patients = c.open(QStringLiteral("SELECT M.HospNum, MAX(CASE WHEN P.AdmType = 'PHIC' THEN 1 ELSE 0 END) AS Member"
                                                     " FROM PATIENT_DATA..tbMaster M LEFT JOIN PATIENT_DATA..tbPatient P ON P.HospNum = M.HospNum"
                                                     " GROUP BY M.HospNum ORDER BY M.HospNum"));
    for (int r = 0; r < patients.RecordCount(); ++r)
        c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster2 (HospNum, Philhealth, OldHospNum) VALUES (?, ?, ?)"),
                  {patients.value(r, 0), patients.value(r, 1).toInt() == 1 ? QStringLiteral("MEMBER") : QStringLiteral("0"),
                   r == 0 ? QVariant(QStringLiteral("OLD-") + patients.value(r, 0).toString()) : QVariant()});
    t.commit();
}

} // namespace hospitaldb
