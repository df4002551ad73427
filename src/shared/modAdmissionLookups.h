#pragma once
// Questions about one admission or out-patient/ER visit and its account, asked
// before a screen reads or writes. An admission number ending in "B" is a
// visit (PATIENT_DATA..tbOutPatient), any other an in-patient admission
// (PATIENT_DATA..tbPatient).
//
// When the database has no row the answer is neutral (false or ""). Unless
// a procedure says otherwise a database failure reaches the caller as
// DbError; "reports" means the procedure shows the common error message
// itself and gives the neutral answer. Only Check_AccountClosed shows a
// message of its own.
#include "components/clsPatientSearch.h"
#include "platform/db/connection.h"
#include "platform/db/procedures.h"

#include <QString>

// True when the department (e.g. "OR") has already cleared the patient.
bool Check_ClearedDepartment(const QString& IdNum, const QString& DeptCode);
// Its call, for a window that asks for it ahead with its others (ReadAhead).
procedures::Call clearedDepartmentCall(const QString& IdNum, const QString& DeptCode);
// True when the admission's row exists and its OR clearance flag is off: the
// OR charges are on a cash basis.
bool Check_NoOKeyOR(const QString& IdNum);
// The visit's out-patient rate type ("" when unclassified).
QString Get_OPDRateType(const QString& IdNum);
// True when the visit's rate type is "H". Reports.
bool Check_OPDRateTypeH(const QString& IdNum);
// True while the account still takes late charges.
bool Check_ReceivableUpdate(const QString& IdNum);
bool Check_SeniorCitizen(const QString& IdNum);
// True when a final discharge notice was sent ("F") or processed ("P").
bool Check_DischargeNotice(const QString& IdNum);
// True when the visit is charged to an account other than the patient's own
// number and the fixed account "4394" (an empty account counts as other).
bool Check_OPDCompanyAccount(const QString& IdNum, const QString& HospNum);
// The hospital number of the admission or visit while it is not discharged
// (nor, for a visit, revoked); "" otherwise.
QString Get_ActiveHospNum(const QString& IdNum);
// True for a visit with an ER number that was not revoked; any failure gives false.
bool Check_ERPatient(const QString& IdNum);
// True when the in-patient admission has a discharge date. Reports.
bool Check_Discharged(const QString& IdNum);
// True when an ER admitting communication for the patient and visit is open.
// A failure reaches the caller: the visit's save asks it inside its
// transaction, which a failed look-up must undo rather than commit with the
// request left open.
bool Check_ERAdmittingCommunication(const QString& HospNum, const QString& OPDIdNum);
// The patient's hospital number before the records were merged. Reports.
QString Get_OldHospNum(const QString& HospNum);
// False when the hospital requires an admitting diagnosis and the chart's
// admitting-diagnosis box is empty.
bool Check_AdmittingDiagnosis();
// Reads the billing date of this admission or visit (a visit number reads
// the visit) and, when it is billed, says so ("Notification") and answers
// true.
bool Check_AccountClosed(const QString& idNum);
// The departments that may charge the in-patient admission's account (its
// cash-basis flags), read for that admission by its number: never from the
// shared patient search, which holds the patient list's pick. All false for
// a visit or an admission that is not found.
DepartmentFlags Get_DepartmentFlags(const QString& IdNum);

// Reads an admission, or for a visit number the visit (with its hospital
// number), into a search the caller owns: a window keeps its own patient
// there, apart from the shared search, which holds the patient list's pick.
// False when the number is empty or nothing is found.
bool Read_OwnPatient(clsPatientSearch& own, const QString& idNum, const QString& hospNum);
// Who pays an in-patient admission: "PERSONAL" or the company, then "/" and
// the second account's payer when there is one. Failing steps are passed over.
QString Get_PatientCompany(const QString& IdNum);
// "PAY PATIENT", "SERVICE PATIENT" or "" for an admission or visit. Throws.
QString Get_PayClassText(const QString& IdNum, const QString& HospNum);
// Its read, for a window that asks for it ahead with its others (ReadAhead).
Connection::Read payClassRead(const QString& IdNum, const QString& HospNum);
// The pay class, as Get_PayClassText; a failed read is reported and
// answers "".
QString Get_PatientTypeText(const QString& IdNum, const QString& HospNum);

// The account number whose visits are charged at the special out-patient rate.
inline const QString gSpecialOPDAccount = QStringLiteral("4394");
// The closed-account message.
QString AccountClosedMessage();
