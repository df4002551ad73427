// Completing an admission's record: admitting diagnosis, chief complaints
// and diet.
#include "platform/db/connection.h"
#include "platform/db/procedures.h"

REGISTER_PROCEDURES(station_missinginfo)
{
    // Writes the admitting diagnosis and chief complaints into the
    // admission's history (created when missing) and the diet code into the
    // admission's details. An empty diet code keeps the diet on file: a diet
    // typed by hand without a look-up carries no code, and blanking the
    // stored one would lose it.
    procedures::add(QStringLiteral("STATION..Nurse_UpdatePatientHistory"),
                    {QStringLiteral("@IdNum"), QStringLiteral("@DietID"), QStringLiteral("@ADMDiagnosis"),
                     QStringLiteral("@ChiefComplaint")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        using procedures::text;
                        const QString idNum = text(a, 0).trimmed();
                        if (idNum.isEmpty())
                            throw DbError(QStringLiteral("Nurse_UpdatePatientHistory: the admission number is missing."));
                        if (c.execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatientHistory SET ADMDiagnosis = ?, ChiefComplaint = ? "
                                                     "WHERE IDNum = ?"),
                                      {text(a, 2), text(a, 3), idNum})
                            == 0)
                            c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatientHistory (IDNum, ADMDiagnosis, ChiefComplaint) "
                                                     "VALUES (?, ?, ?)"),
                                      {idNum, text(a, 2), text(a, 3)});
                        const QString diet = text(a, 1).trimmed();
                        if (!diet.isEmpty()
                            && c.execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET DietID = ? WHERE IDNum = ?"), {diet, idNum}) == 0)
                            c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient2 (IDNum, DietID) VALUES (?, ?)"), {idNum, diet});
                        return RecordSet();
                    });
}
