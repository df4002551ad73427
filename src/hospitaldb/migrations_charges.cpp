// The columns the operating room's charge posting added to existing tables.
#include "hospitaldb/migrations.h"

namespace {

// No definition here carries a default or NOT NULL, so rows that exist before the upgrade hold
// NULL in the new columns.
void addChargeColumns(Connection& c)
{
    using hospitaldb::addColumn;
    // QStringLiteral takes only a literal, so the looped names are converted with fromLatin1.
    for (const char* column : {"RoomID VARCHAR(20)", "PatientType VARCHAR(1)", "ChargeFlag VARCHAR(1)", "ARCode VARCHAR(20)",
                               "DoctorID VARCHAR(20)", "DoctorName VARCHAR(100)", "PackageID VARCHAR(20)", "MarkUp FLOAT",
                               "SupervisorID VARCHAR(20)", "Remarks VARCHAR(250)"})
        addColumn(c, QStringLiteral("STATION..tbNurseLogBook"), QString::fromLatin1(column));
    addColumn(c, QStringLiteral("STATION..tbORChargeSlip"), QStringLiteral("OChargeSlip BIGINT"));
    addColumn(c, QStringLiteral("STATION..tbORChargeSlip"), QStringLiteral("IChargeSlip BIGINT"));
    // RoomID and PatientType have the same widths here as in tbNurseLogBook, so a value that fits
    // one table fits the other.
    for (const char* column : {"HospNum VARCHAR(20)", "DosageID VARCHAR(20)", "RoomID VARCHAR(20)", "RevenueID VARCHAR(10)",
                               "PatientType VARCHAR(1)", "TransType VARCHAR(1)"})
        addColumn(c, QStringLiteral("INVENTORY..tbInvStockCard"), QString::fromLatin1(column));
    // On existing rows the two BIT flags start as NULL, which a test for 0 does not match.
    addColumn(c, QStringLiteral("BUILD_FILE..tbCoRevenueCode"), QStringLiteral("IsPackage BIT"));
    addColumn(c, QStringLiteral("BUILD_FILE..tbCoOtherRevenue"), QStringLiteral("Unrestricted BIT"));
    addColumn(c, QStringLiteral("PATIENT_DATA..tbPatient2"), QStringLiteral("AdmissionTypeID INT"));
}

} // namespace

REGISTER_MIGRATION(18, "Charges: slip counters, posting, stock-card, package and restriction columns", addChargeColumns);
