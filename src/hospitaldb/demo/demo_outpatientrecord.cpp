// The demo hospital's emergency-room and out-patient results: the services a
// visit is seen under, the chief complaints as the emergency room codes them
// (other-revenue section "AA", the same codes as the complaint catalogue),
// the diets' remarks, the services, diagnoses and findings of the demo
// visits, and one visit the emergency room has asked the admitting section
// to admit.
#include "hospitaldb/hospitaldb.h"
#include "platform/db/connection.h"

namespace hospitaldb {

void loadDemoOutpatientRecord(Connection& c)
{
    Transaction t(c);
    const char* const services[][2] = {{"SURG", "SURGERY"}, {"MED", "INTERNAL MEDICINE"}, {"PEDIA", "PEDIATRICS"}, {"OBGYN", "OBSTETRICS AND GYNECOLOGY"}, {"ORTHO", "ORTHOPEDICS"}};
    for (const auto& s : services)
        c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoService (ServiceID, Service) VALUES (?, ?)"),
                  {QString::fromLatin1(s[0]), QString::fromLatin1(s[1])});
    const RecordSet complaints =
        c.open(QStringLiteral("SELECT ChiefComplaintID, ChiefComplaint FROM BUILD_FILE..tbCoChiefComplaint ORDER BY ChiefComplaintID"));
    for (int i = 0; i < complaints.RecordCount(); ++i)
        c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoOtherRevenue (OtherRevenueID, Description, OtherSectionID) VALUES (?, ?, 'AA')"),
                  {complaints.value(i, 0), complaints.value(i, 1)});
    c.execute(QStringLiteral("UPDATE BUILD_FILE..tbCoDiet SET Remarks = 'NO FOOD OR DRINK BY MOUTH' WHERE DietID = 'NPO'"));
    c.execute(QStringLiteral("UPDATE BUILD_FILE..tbCoDiet SET Remarks = 'LIMIT SALT TO 2 G A DAY' WHERE DietID = 'LSLF'"));

    const char* const icd[] = {"R10.4", "R50.9", "J18.9", "A09", "N39.0"};
    const RecordSet visits = c.open(QStringLiteral("SELECT IdNum, HospNum FROM PATIENT_DATA..tbOutPatient ORDER BY IdNum"));
    for (int k = 0; k < visits.RecordCount(); ++k) {
        const QVariant idNum = visits.value(k, 0);
        c.execute(QStringLiteral("UPDATE PATIENT_DATA..tbOutPatient SET OPDType = ?, ServiceID1 = ?, OPDStatus = ? WHERE IdNum = ?"),
                  {k % 3 == 0 ? QStringLiteral("N") : QStringLiteral("O"), QString::fromLatin1(services[k % 5][0]),
                   k == 2 ? QStringLiteral("A") : QStringLiteral("M"), idNum});
        c.execute(QStringLiteral("UPDATE PATIENT_DATA..tbOutpatientHistory SET ICDCode1 = ?, Findings = ?, ChiefComplaintID1 = ? "
                                 "WHERE IDNum = ?"),
                  {QString::fromLatin1(icd[k % 5]), QStringLiteral("STABLE VITAL SIGNS ON ARRIVAL."),
                   complaints.RecordCount() > 0 ? complaints.value(k % complaints.RecordCount(), 0) : QVariant(), idNum});
        if (k == 2)
            c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbER_Admitting_Communication (HospNum, OPDIDnum, RequestDate, TransDate) "
                                     "VALUES (?, ?, GETDATE(), GETDATE())"),
                      {visits.value(k, 1), idNum});
    }
    t.commit();
}

} // namespace hospitaldb
