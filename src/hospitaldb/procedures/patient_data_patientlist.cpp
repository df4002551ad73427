// PATIENT_DATA: questions about an admission's or visit's account: the
// out-patient rate type, whether late charges may still be posted, and a
// patient's hospital number before the records were merged.
#include "platform/db/connection.h"
#include "hospitaldb/visitnumber.h"
#include "platform/db/procedures.h"

REGISTER_PROCEDURES(patient_data_patientlist)
{
    // The visit's out-patient rate classification; no row when unclassified.
    procedures::add(QStringLiteral("PATIENT_DATA..sp_Get_OPD_Classification"), {QStringLiteral("@IdNum")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        return c.open(QStringLiteral("SELECT IdNum, ISNULL(RateType, '') AS RateType"
                                                     " FROM PATIENT_DATA..tbOPDClassification WHERE IdNum = ?"),
                                      {procedures::text(a, 0).trimmed()});
                    });

    // IsReceivableUpdate 1 while the account still takes late charges; no row
    // for a number that matches no admission or visit.
    procedures::add(QStringLiteral("PATIENT_DATA..sp_Check_Patient_For_ReceivableUpdate"), {QStringLiteral("@IdNum")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        const QString idNum = procedures::text(a, 0).trimmed();
                        return c.open(QStringLiteral("SELECT IdNum, CASE WHEN ISNULL(LateCharges, 0) = 1 THEN 1 ELSE 0 END AS IsReceivableUpdate"
                                                     " FROM %1 WHERE IdNum = ?")
                                          .arg(registrationTable(idNum)),
                                      {idNum});
                    });

    // Always one row: the old hospital number, Null when the patient has none.
    procedures::add(QStringLiteral("PATIENT_DATA..fn_GetOldHospNum"), {QStringLiteral("@HospNum")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        const QVariant old = c.scalar(QStringLiteral("SELECT OldHospNum FROM PATIENT_DATA..tbMaster2 WHERE HospNum = ?"),
                                                      {procedures::text(a, 0).trimmed()});
                        return RecordSet({QStringLiteral("OldHospNum")}, {{old}});
                    });
}
