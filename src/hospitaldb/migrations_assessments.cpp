// The columns the cash assessments added to existing tables.
#include "hospitaldb/migrations.h"

namespace {

// A new column goes at the end as a migration of its own: a database already stamped 45 or higher
// does not run this body again.
void addAssessmentColumns(Connection& c)
{
    using hospitaldb::addColumn;
    addColumn(c, QStringLiteral("STATION..tbORChargeSlip"), QStringLiteral("AssessNum BIGINT"));
    for (const char* column : {"PatientName VARCHAR(100)", "Description VARCHAR(200)", "DoctorID VARCHAR(20)",
                               "DoctorName VARCHAR(100)", "Remarks VARCHAR(250)", "SpecimenID VARCHAR(20)", "AssessType VARCHAR(1)",
                               "StationID VARCHAR(10)", "RevokedBy VARCHAR(20)", "RevokeDate DATETIME", "RevokeReason VARCHAR(250)"})
        addColumn(c, QStringLiteral("BILLING..tbCashAssessment"), QString::fromLatin1(column));
}

} // namespace

// A database stored at 40 runs this on upgrade; one stored at 50 is past it.
REGISTER_MIGRATION(45, "Assessments: the assessment counter and the assessment line's patient, doctor, remarks and revocation",
                   addAssessmentColumns);
