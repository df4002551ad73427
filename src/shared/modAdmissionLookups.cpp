/*
 * Turns one admission or visit number into a yes/no answer, a short text or a set of department
 * flags. Most look-ups run one query or stored procedure through db() and judge its first row, so
 * answers come from the database at the time of the call. Where both kinds of number are accepted,
 * isVisitNumber picks the table or the reader. Failures take one of three paths: they pass to the
 * caller, are shown through Show_Error, or are only logged, and the last two end in a neutral
 * answer. Check_AdmittingDiagnosis is the exception, as it asks a setting and the open chart
 * instead.
 */
#include "shared/modAdmissionLookups.h"
#include "hospitaldb/visitnumber.h"
#include "platform/ui/guard.h"

#include "shared/windowlinks.h"
#include "components/clsPatientSearch.h"
#include "platform/db/connection.h"
#include "platform/ui/msgbox.h"
#include "shared/globals.h"
#include "shared/modCommon.h"

namespace {

// Shortens the parameter lists below. Look-ups that do not use it pass the number just as the
// caller gave it.
QString trimmed(const QString& s) { return s.trimmed(); }

} // namespace

QString AccountClosedMessage()
{
    return QStringLiteral("The patient's account has already been closed. ") + vbCrLf + vbCrLf
        + QStringLiteral("If you have transactions to make, please notify the Billing staff")
        + QStringLiteral(" immediately for further instructions.");
}

// Holds the procedure name and the parameter order in one place, so a window that reads ahead and
// Check_ClearedDepartment ask the very same question.
procedures::Call clearedDepartmentCall(const QString& IdNum, const QString& DeptCode)
{
    return {QStringLiteral("STATION..sp_Nurse_Check_ClearedDepartment"), {trimmed(IdNum), trimmed(DeptCode)}};
}

bool Check_ClearedDepartment(const QString& IdNum, const QString& DeptCode)
{
    RecordSet rs = procedures::call(db(), clearedDepartmentCall(IdNum, DeptCode));
    if (rs.Eof())
        return false;
    // A row alone is not a clearance: the department counts as cleared once ClearDate holds
    // something, and a null date reads as empty text.
    return !rs.Fields(QStringLiteral("ClearDate")).toString().isEmpty();
}

bool Check_NoOKeyOR(const QString& IdNum)
{
    // ISNULL makes a flag that was never set count as off, so such an admission answers true.
    RecordSet rs = db().open(QStringLiteral("SELECT ISNULL(OkeyOR, 0) AS OKeyOR FROM PATIENT_DATA..tbPatient2 WHERE IDNum = ?"),
                             {trimmed(IdNum)});
    // A missing row answers false, the same as a flag that is on, so false does not prove that the
    // OR was cleared.
    if (rs.Eof())
        return false;
    return !rs.Fields(QStringLiteral("OKeyOR")).toBool();
}

QString Get_OPDRateType(const QString& IdNum)
{
    RecordSet rs = db().call(QStringLiteral("PATIENT_DATA..sp_Get_OPD_Classification"), {trimmed(IdNum)});
    return rs.Eof() ? QString() : rs.Fields(QStringLiteral("RateType")).toString();
}

bool Check_OPDRateTypeH(const QString& IdNum)
{
    try {
        RecordSet rs = db().call(QStringLiteral("PATIENT_DATA..sp_Get_OPD_Classification"), {IdNum});
        // The match is exact: "h" or "H " would not count as "H".
        return !rs.Eof() && rs.Fields(QStringLiteral("RateType")).toString() == QLatin1String("H");
    } catch (const std::exception& e) {
        Show_Error(e);
        return false;
    }
}

bool Check_ReceivableUpdate(const QString& IdNum)
{
    RecordSet rs = db().call(QStringLiteral("PATIENT_DATA..sp_Check_Patient_For_ReceivableUpdate"), {trimmed(IdNum)});
    // The flag in the row decides, not the row's presence: a row holding 0 answers false.
    return !rs.Eof() && rs.Fields(QStringLiteral("IsReceivableUpdate")).toBool();
}

bool Check_SeniorCitizen(const QString& IdNum)
{
    // Here the presence of a row is the whole answer; no column is read.
    return !db().call(QStringLiteral("STATION..sp_Nurse_Check_Patient_IsSeniorCitizen"), {trimmed(IdNum)}).Eof();
}

bool Check_DischargeNotice(const QString& IdNum)
{
    return !db().open(QStringLiteral("SELECT 1 FROM STATION..tbNurseDischargeNotice"
                                     " WHERE IdNum = ? AND (RecordStatus = 'F' OR RecordStatus = 'P') LIMIT 1"),
                      {trimmed(IdNum)})
                .Eof();
}

bool Check_OPDCompanyAccount(const QString& IdNum, const QString& HospNum)
{
    // A null account is read as empty text, which then differs from both numbers compared below
    // and so answers true.
    RecordSet rs = db().open(QStringLiteral("SELECT ISNULL(AccountNum, '') AS AccountNum FROM PATIENT_DATA..tbOutPatient"
                                            " WHERE IdNum = ? LIMIT 1"),
                             {trimmed(IdNum)});
    if (rs.Eof())
        return false;
    const QString account = rs.Fields(QStringLiteral("AccountNum")).toString().trimmed();
    // For hospital number "1001", account "1001" or "4394" gives false, while "2002" or an empty
    // account gives true.
    return account != HospNum.trimmed() && account != gSpecialOPDAccount;
}

QString Get_ActiveHospNum(const QString& IdNum)
{
    // The visit query wraps RecordStatus in ISNULL because NULL <> 'R' is not true in SQL: without
    // it, visits with no status would drop out as if revoked.
    RecordSet rs = isVisitNumber(IdNum)
        ? db().open(QStringLiteral("SELECT HospNum FROM PATIENT_DATA..tbOutPatient"
                                   " WHERE IdNum = ? AND DcrDate IS NULL AND ISNULL(RecordStatus, '') <> 'R' LIMIT 1"),
                    {IdNum})
        : db().open(QStringLiteral("SELECT HospNum FROM PATIENT_DATA..tbPatient WHERE IdNum = ? AND DcrDate IS NULL LIMIT 1"),
                    {IdNum});
    return rs.Eof() ? QString() : rs.Fields(QStringLiteral("HospNum")).toString();
}

bool Check_ERPatient(const QString& IdNum)
{
    try {
        // A null OPDStatus counts as not revoked, while a null ERNum rules the visit out.
        return !db().open(QStringLiteral("SELECT 1 FROM PATIENT_DATA..tbOutPatient"
                                         " WHERE IdNum = ? AND ERNum IS NOT NULL AND ISNULL(OPDStatus, '') <> 'R'"),
                          {IdNum})
                    .Eof();
    } catch (...) {
        // Logged without a message box, so the caller sees the same false as for a visit that is
        // no emergency.
        LogDroppedFailure("looking up the emergency visit");
        return false;
    }
}

bool Check_Discharged(const QString& IdNum)
{
    try {
        // Only tbPatient is asked, so an admission still open and a number not found there both
        // answer false.
        return !db().open(QStringLiteral("SELECT 1 FROM PATIENT_DATA..tbPatient WHERE IdNum = ? AND DcrDate IS NOT NULL"), {IdNum})
                    .Eof();
    } catch (const std::exception& e) {
        Show_Error(e);
        return false;
    }
}

bool Check_ERAdmittingCommunication(const QString& HospNum, const QString& OPDIdNum)
{
    // A communication is open while its RecordStatus is null or empty; any other status closes it
    // for this test.
    return !db().open(QStringLiteral("SELECT 1 FROM PATIENT_DATA..tbER_Admitting_Communication"
                                     " WHERE HospNum = ? AND OPDIDnum = ? AND ISNULL(RecordStatus, '') = ''"),
                      {HospNum, OPDIdNum})
                .Eof();
}

QString Get_OldHospNum(const QString& HospNum)
{
    try {
        RecordSet rs = db().call(QStringLiteral("PATIENT_DATA..fn_GetOldHospNum"), {trimmed(HospNum)});
        return rs.Eof() ? QString() : rs.Fields(QStringLiteral("OldHospNum")).toString();
    } catch (const std::exception& e) {
        Show_Error(e);
        return QString();
    }
}

bool Check_AdmittingDiagnosis()
{
    // With the requirement switched off the answer is true before the chart is touched, so no
    // chart need be open.
    if (!gIsRequireAdmittingDiagnosis)
        return true;
    // The chart holds the diagnosis; with no chart open there is none.
    if (!chartLink().isLoaded())
        return false;
    return !chartLink().admittingDiagnosis().trimmed().isEmpty();
}

bool Check_AccountClosed(const QString& idNum)
{
    // Read for the patient the caller acts for: the shared patient search
    // follows whichever patient the list picked last, which need not be the
    // one on the caller's screen.
    const QString id = idNum.trimmed();
    // The table name is one of two fixed texts and may be put into the SQL with arg; the number
    // itself stays a bound parameter.
    const QString table = isVisitNumber(id) ? QStringLiteral("PATIENT_DATA..tbOutPatient") : QStringLiteral("PATIENT_DATA..tbPatient");
    RecordSet rs = db().open(QStringLiteral("SELECT BillingDate FROM %1 WHERE IdNum = ?").arg(table), {id});
    const QDateTime billed = rs.Eof() ? QDateTime() : rs.Fields(QStringLiteral("BillingDate")).toDateTime();
    // A missing row and a null billing date both end as an invalid QDateTime, so neither counts as
    // billed and no message appears.
    if (!billed.isValid())
        return false;
    // The user is told here, before true is returned, so a caller has only to stop.
    MsgBox(AccountClosedMessage(), vbExclamation | vbOKOnly, QStringLiteral("Notification"));
    return true;
}

DepartmentFlags Get_DepartmentFlags(const QString& IdNum)
{
    QString id = IdNum.trimmed();
    // Visits and empty numbers are turned away before any search object is made.
    if (id.isEmpty() || isVisitNumber(id))
        return {};
    clsPatientSearch own;
    // Admission() is read only after ValidateAdmission has succeeded, since that call is what
    // looks up the number given here.
    return own.ValidateAdmission(id) ? own.Admission().Okey : DepartmentFlags{};
}

bool Read_OwnPatient(clsPatientSearch& own, const QString& idNum, const QString& hospNum)
{
    QString id = idNum.trimmed();
    // An empty number returns before own is touched, so own keeps whatever it held; callers must
    // test the result before reading from it.
    if (id.isEmpty())
        return false;
    if (!isVisitNumber(id))
        return own.ValidateAdmission(id);
    QString hosp = hospNum.trimmed();
    // The hospital number matters on this path only; an admission is found by its own number
    // alone.
    return own.PatientClass().clsOutPatient().OpenOutPatient(id, hosp);
}

QString Get_PatientCompany(const QString& IdNum)
{
    QString result;
    // The first account, then the second, read together.
    try {
        // The left joins keep the admission's row even when an account has no company, and ISNULL
        // then gives an empty name.
        RecordSet rs = db().open(QStringLiteral("SELECT ISNULL(P.HospNum, '') AS HospNum, ISNULL(P.AccountNum, '') AS AccountNum,"
                                                " ISNULL(C.Company, '') AS CompanyName, ISNULL(P.AccountNumII, '') AS AccountNumII,"
                                                " ISNULL(C2.Company, '') AS CompanyNameII"
                                                " FROM PATIENT_DATA..tbPatient P"
                                                " LEFT OUTER JOIN BUILD_FILE..tbCoCompany C ON C.AccountNum = P.AccountNum"
                                                " LEFT OUTER JOIN BUILD_FILE..tbCoCompany C2 ON C2.AccountNum = P.AccountNumII"
                                                " WHERE P.IdNum = ?"),
                                 {IdNum});
        if (!rs.Eof()) {
            const QString hospNum = rs.Fields(QStringLiteral("HospNum")).toString();
            // An account equal to the hospital number means that the patient pays. With hospital
            // number "1001", first account "1001" and second account "2002" of company X, the
            // result is "PERSONAL/X"; with a blank second account it is "PERSONAL".
            if (rs.Fields(QStringLiteral("AccountNum")).toString() == hospNum)
                result = QStringLiteral("PERSONAL");
            else
                result = rs.Fields(QStringLiteral("CompanyName")).toString();
            const QString second = rs.Fields(QStringLiteral("AccountNumII")).toString();
            if (second == hospNum)
                result += QStringLiteral("/PERSONAL");
            else if (!second.trimmed().isEmpty())
                result += QLatin1Char('/') + rs.Fields(QStringLiteral("CompanyNameII")).toString();
        }
    } catch (...) {
        // The failure is only logged, and the text built up to that point is still returned.
        LogDroppedFailure("looking up the admission's accounts");
    }
    return result;
}

Connection::Read payClassRead(const QString& IdNum, const QString& HospNum)
{
    // The two queries differ in column name and parameter count, which is why Get_PayClassText
    // reads its field by position and not by name.
    if (isVisitNumber(IdNum))
        return {QStringLiteral("SELECT PatientType FROM PATIENT_DATA..tbOutPatient WHERE IdNum = ? AND HospNum = ?"), {IdNum, HospNum}};
    return {QStringLiteral("SELECT PatientClass FROM PATIENT_DATA..tbPatient2 WHERE IDNum = ?"), {IdNum}};
}

QString Get_PayClassText(const QString& IdNum, const QString& HospNum)
{
    auto text = [](const QString& code) {
        if (code == QLatin1String("P"))
            return QStringLiteral("PAY PATIENT");
        if (code == QLatin1String("S"))
            return QStringLiteral("SERVICE PATIENT");
        return QString();
    };
    const Connection::Read read = payClassRead(IdNum, HospNum);
    RecordSet rs = db().open(read.sql, read.params);
    if (rs.Eof())
        return QString();
    // A visit keeps its type's first letter; an admission its class alone.
    const QString code = rs.Fields(0).toString();
    // A visit type "P1" is cut to "P" and gives "PAY PATIENT"; an admission class "P1" is compared
    // whole, matches neither code and gives "".
    return text(isVisitNumber(IdNum) ? code.left(1) : code);
}

QString Get_PatientTypeText(const QString& IdNum, const QString& HospNum)
{
    try {
        return Get_PayClassText(IdNum, HospNum);
    } catch (const std::exception& e) {
        // After the message the caller gets "", which it cannot tell from a class that is neither
        // "P" nor "S".
        Show_Error(e);
        return QString();
    }
}
