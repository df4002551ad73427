// The case-rate discharge order's procedures: the stay's diagnoses, posted
// procedures and additional doctors, the 24-hour stay and time-difference
// checks, and the billing checklist.
#include "hospitaldb/procedures/datetimearg.h"
#include "platform/db/clock.h"
#include "platform/db/connection.h"
#include "platform/db/procedures.h"

#include <QDateTime>

using procedures::text;

namespace {

// When the admission (or visit) began; invalid for an unknown number.
QDateTime admitted(Connection& c, const QString& idNum)
{
    for (const char* table : {"PATIENT_DATA..tbPatient", "PATIENT_DATA..tbOutPatient"}) {
        const RecordSet rs = c.open(QStringLiteral("SELECT AdmDate FROM %1 WHERE IdNum = ?").arg(QLatin1String(table)), {idNum});
        if (!rs.Eof())
            return rs.Fields(0).toDateTime();
    }
    return {};
}

} // namespace

REGISTER_PROCEDURES(station_caserate)
{
    // One row when the patient has been in the hospital for 24 hours.
    procedures::add(QStringLiteral("STATION..CheckIfStayedOneDay"), {QStringLiteral("@IdNum")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        const QDateTime since = admitted(c, text(a, 0).trimmed());
                        if (!since.isValid() || since.secsTo(Clock::now()) < 24 * 3600)
                            return RecordSet({QStringLiteral("Stayed")}, {});
                        return RecordSet({QStringLiteral("Stayed")}, {{QVariant(1)}});
                    });

    // The minutes from the first moment to the second (negative when the
    // second is earlier); Null when either is no date.
    procedures::add(QStringLiteral("Station..GetTimeDifference"), {QStringLiteral("@FromDate"), QStringLiteral("@ToDate")},
                    [](Connection&, QVariantList& a) -> RecordSet {
                        const QDateTime from = procedures::dateTimeArg(a, 0).toDateTime();
                        const QDateTime to = procedures::dateTimeArg(a, 1).toDateTime();
                        const QVariant minutes = from.isValid() && to.isValid() ? QVariant(from.secsTo(to) / 60) : QVariant();
                        return RecordSet({QStringLiteral("Difference")}, {{minutes}});
                    });

    // The stay's final diagnoses in their order: the ICD code first, then
    // the columns of the order's diagnosis grid (the order fills them).
    procedures::add(QStringLiteral("STATION..Nurse_GetICDDiagnosis"), {QStringLiteral("@IdNum")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        return c.open(QStringLiteral("SELECT DIAGNOSISID AS ICD, '' AS RVSCode, '' AS Description, '' AS RUV, "
                                                     "'' AS CaseRate, '' AS HospitalFee, '' AS ProfessionalFee, '' AS OperationDate "
                                                     "FROM PATIENT_DATA..TBPATIENTDIAGNOSIS WHERE IDNUM = ? ORDER BY ID"),
                                      {text(a, 0)});
                    });

    // The procedures recorded for the stay with their insurer code: code,
    // description, relative value units, operation date, and the hospital
    // and professional fee and name of the code's case-rate package.
    procedures::add(
        QStringLiteral("STATION..sp_Get_Patient_CurrentPostedProcedure"), {QStringLiteral("@IdNum")},
        [](Connection& c, QVariantList& a) -> RecordSet {
            return c.open(
                QStringLiteral("SELECT m.PHICCODE AS RVSCode, "
                               "COALESCE(p.DESCRIPTION, r.DESCRIPTION, '') AS Description, COALESCE(r.UNIT, m.Unit, '') AS RUVPoints, "
                               "m.OperationDate AS OperationDate, "
                               "COALESCE(k.Amount, 0) - COALESCE(k.PF, 0) AS HospitalFee, COALESCE(k.PF, 0) AS ProfessionalFee, "
                               "COALESCE(k.Package, '') AS CaseRate "
                               "FROM STATION..tbOrMasterFile m "
                               "LEFT JOIN MEDICARE..TBMED_PROCEDURES p ON p.RVSCODE = m.PHICCODE "
                               "LEFT JOIN MEDICARE..TBMEDRVS r ON r.NODE_KEY = m.PHICCODE "
                               "LEFT JOIN MEDICARE..tbMedPackage k ON k.PackageID = p.PACKAGEID "
                               "WHERE m.IDNUM = ? AND COALESCE(m.PHICCODE, '') <> '' "
                               "ORDER BY m.OperationDate, m.OperatingNum"),
                {text(a, 0)});
        });

    // Doctors who took part in the stay besides those of the admission row.
    procedures::add(QStringLiteral("STATION..sp_Get_Patient_AdditionalDoctors"), {QStringLiteral("@IdNum")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        return c.open(QStringLiteral("SELECT x.DoctorID AS ID, "
                                                     "COALESCE(TRIM(d.LastName) || ', ' || TRIM(d.FirstName), '') AS Name "
                                                     "FROM STATION..tbPatientAdditionalDoctors x "
                                                     "LEFT JOIN BUILD_FILE..tbCoDoctor d ON d.DoctorID = x.DoctorID "
                                                     "WHERE x.IDNum = ? ORDER BY x.ID"),
                                      {text(a, 0)});
                    });

    // The billing checklist of an admission, one row per item in use: a key,
    // the mark column, the description, the item number and its state ("2"
    // done, else the item's initial state).
    procedures::add(QStringLiteral("STATION..sp_Nurse_Get_Patient_BillingCheckList"), {QStringLiteral("@IdNum")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        return c.open(QStringLiteral("SELECT i.ItemNum AS ID, '' AS Mark, i.Description AS Description, i.ItemNum AS ItemNum, "
                                                     "CASE WHEN EXISTS (SELECT 1 FROM STATION..tbNurse_BillingCheckList b "
                                                     "WHERE b.IDNum = ? AND b.ItemNum = i.ItemNum) THEN '2' "
                                                     "ELSE COALESCE(i.InitialState, '0') END AS State "
                                                     "FROM STATION..tbNurse_BillingCheckListItems i "
                                                     "WHERE COALESCE(i.Status, 'Y') = 'Y' ORDER BY i.ItemNum"),
                                      {text(a, 0)});
                    });

    // Records one done item of an admission's billing checklist.
    procedures::add(QStringLiteral("STATION..sp_Nurse_Save_Patient_BillingCheckList"),
                    {QStringLiteral("@IdNum"), QStringLiteral("@ItemNum"), QStringLiteral("@UserID")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        if (text(a, 0).trimmed().isEmpty())
                            throw DbError(QStringLiteral("sp_Nurse_Save_Patient_BillingCheckList: the admission number is missing."));
                        c.execute(QStringLiteral("INSERT INTO STATION..tbNurse_BillingCheckList (IDNum, ItemNum, UserID, TransDate) "
                                                 "VALUES (?, ?, ?, GETDATE())"),
                                  {text(a, 0), procedures::arg(a, 1).toInt(), text(a, 2)});
                        return {};
                    });
}
