// STATION: the admission's results of the rehabilitation medicine, nuclear
// medicine and neurology departments, in the shapes of the chart's grids,
// oldest first.
#include "platform/db/connection.h"
#include "platform/db/procedures.h"

// Registers three read-only lookups for the chart. Each handler binds its single argument as text
// into one query and returns the open recordset, so a number without results gives an empty grid
// rather than an error. They share no state and can be called in any order.
REGISTER_PROCEDURES(station_departmentresults)
{
    // ResultID settles the order of results that carry the same ResultDate. The quoted aliases,
    // with their blanks and dots, are the names a caller finds the fields by, so changing one
    // changes the contract.
    procedures::add(QStringLiteral("STATION..Nurse_GetPT"), {QStringLiteral("@IdNum")}, [](Connection& c, QVariantList& a) -> RecordSet {
        return c.open(QStringLiteral("SELECT RefNum AS \"REF. NO\", RequestNum AS \"REQ. NO\", ExamName AS \"EXAM. NAME\","
                                     " ResultDate AS \"RESULT DATE\", Result AS result, InitialEvaluation AS INITIALEVALUATION,"
                                     " Endorsement FROM PATIENT_DATA..tbPTResult WHERE IdNum = ? ORDER BY ResultDate, ResultID"),
                      {procedures::text(a, 0)});
    });

    procedures::add(QStringLiteral("STATION..Nurse_GetNuclear"), {QStringLiteral("@IdNum")}, [](Connection& c, QVariantList& a) -> RecordSet {
        // The left join keeps a result whose RadCode matches no doctor; its three name columns are
        // then null. Rows follow TransDate, not ResultDate.
        return c.open(QStringLiteral("SELECT N.RequestNum AS \"TRANS. NO.\", N.ExamName AS \"EXAM. NAME\", N.TransDate AS \"TRANS. DATE\","
                                     " N.ResultDate AS \"RESULT DATE\", D.LastName AS \"DR. LASTNAME\", D.FirstName AS \"DR. FIRSTNAME\","
                                     " D.MiddleName AS \"Dr. MiddleName\", N.Interpretation"
                                     " FROM RADIOLOGY..tbNuclearResult N LEFT JOIN BUILD_FILE..tbCoDoctor D ON D.DoctorID = N.RadCode"
                                     " WHERE N.IdNum = ? ORDER BY N.TransDate, N.ResultID"),
                      {procedures::text(a, 0)});
    });

    procedures::add(QStringLiteral("STATION..Nurse_GetNeuro"), {QStringLiteral("@IdNum")}, [](Connection& c, QVariantList& a) -> RecordSet {
        // RequestDate sorts the rows under its stored name although it is returned under another.
        return c.open(QStringLiteral("SELECT ItemCode AS Code, Description, RequestDate AS \"Request Date/Time\","
                                     " ChargeSlip AS \"Charge Slip\", RequestNum AS \"Request No.\", Section, FileNumber AS \"File Number\""
                                     " FROM PATIENT_DATA..tbNeuroResult WHERE IdNum = ? ORDER BY RequestDate, ResultID"),
                      {procedures::text(a, 0)});
    });
}
