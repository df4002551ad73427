// The columns the discharge order and the operating room's clearing added to
// existing tables.
#include "hospitaldb/migrations.h"

namespace {

// The columns spread over four tables but share one version, so a database gets all of them in the
// same upgrade or, when a step fails, none.
void addDischargeOrderColumns(Connection& c)
{
    using hospitaldb::addColumn;
    // The definitions must agree with the CREATE TABLE in the schema files: addColumn skips a
    // column that exists and so does not correct a differing type.
    for (const char* column : {"PatientName VARCHAR(150)", "PatientType VARCHAR(1)", "OrderedDate DATETIME", "BillUpTo DATETIME",
                               "OperationDate DATETIME", "Procedures TEXT", "FinalDiagnosis TEXT", "MedicalFees TEXT",
                               "Remarks TEXT", "NoticeOption INT", "RevokedBy VARCHAR(20)", "RevokedDate DATETIME",
                               "RevokeReason TEXT"})
        addColumn(c, QStringLiteral("STATION..tbNurseDischargeNotice"), QString::fromLatin1(column));
    addColumn(c, QStringLiteral("STATION..tbORDischargeNotice"), QStringLiteral("ClearRemarks TEXT"));
    addColumn(c, QStringLiteral("PATIENT_DATA..tbPatientHistory"), QStringLiteral("Procedures TEXT"));
    // Stays recorded before the upgrade have NULL in these three, not an empty code.
    for (const char* column : {"DcrResult VARCHAR(1)", "DcrDisposition VARCHAR(1)", "DischargedBy VARCHAR(20)"})
        addColumn(c, QStringLiteral("PATIENT_DATA..tbPatient"), QString::fromLatin1(column));
}

} // namespace

REGISTER_MIGRATION(55, "Discharge: the order's details and revocation, clearing remarks, the stay's procedures and discharge codes",
                   addDischargeOrderColumns);
