// The columns the result entry of an emergency-room or out-patient visit
// added to existing tables: the visit's services, its fourth and fifth
// doctors and whether the patient is old or new; the coded diagnoses,
// findings and medications of its history; and when the emergency room
// asked the admitting section to admit the patient.
#include "hospitaldb/migrations.h"

namespace {

void addOutpatientRecordColumns(Connection& c)
{
    using hospitaldb::addColumn;
    for (const char* column : {"DoctorID4 VARCHAR(20)", "DoctorID5 VARCHAR(20)", "ServiceID1 VARCHAR(20)", "ServiceID2 VARCHAR(20)",
                               "ServiceID3 VARCHAR(20)", "ServiceID4 VARCHAR(20)", "ServiceID5 VARCHAR(20)", "OPDType VARCHAR(1)"})
        addColumn(c, QStringLiteral("PATIENT_DATA..tbOutPatient"), QString::fromLatin1(column));
    for (const char* column : {"ICDCode1 VARCHAR(10)", "ICDCode2 VARCHAR(10)", "ICDCode3 VARCHAR(10)", "ICDCode4 VARCHAR(10)",
                               "ICDCode5 VARCHAR(10)", "Findings TEXT", "Medications TEXT"})
        addColumn(c, QStringLiteral("PATIENT_DATA..tbOutpatientHistory"), QString::fromLatin1(column));
    addColumn(c, QStringLiteral("PATIENT_DATA..tbER_Admitting_Communication"), QStringLiteral("RequestDate DATETIME"));
}

} // namespace

REGISTER_MIGRATION(105, "Outpatient record: visit services, doctors 4 and 5, old or new patient, coded diagnoses, findings, "
                        "medications and the admitting request's date",
                   addOutpatientRecordColumns);
