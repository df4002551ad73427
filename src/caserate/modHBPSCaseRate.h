#pragma once
// The case-rate module: the switches of the case-rate discharge order, and
// the look-ups and checks it makes against the national insurer's case-rate
// tables, the ICD-10 master and the order's own saved rows. The procedures
// keep no state; each runs one statement on the shared connection (values
// bound) and returns one value. Errors reach the caller unless said.
#include "operationrecord/modRVS.h" // the relative value scale, shared with the operation record

#include <QString>

// --- switches -----------------------------------------------------------
// Which panels and checks of the case-rate order are in use. Off (or "")
// until Load_HBPSSwitches copies them from the hospital's settings at start.
extern bool gHBPSDiagnosisGrid; // the final-diagnosis grid instead of the free-text box
extern bool gHBPSFeeGrids; // the professional-fee grids and the procedure grid
extern bool gHBPSMultiCaseRateDoctors; // several doctors per case rate
extern bool gHBPSRequireDiagnosis; // a final diagnosis before sending
extern bool gHBPSRequireFirstCaseRate; // a row tagged first case rate before sending
extern bool gHBPSRequireFees; // professional fees before sending
extern QString gHBPSICDRule; // "2": DontRequireICDOnECU exempts the send's requirements
extern bool gHBPSCheckOneDayStay; // the 24-hour stay check and its F2 override
extern bool gHBPSShowSave; // the Save button
extern bool gHBPSNoticeOption; // order call's last value 1, order date locked
// The diagnosis grid's right-click choice: 0 first case rate, 1 second,
// 2 untag, 3 edit ICD description, 4 edit RVS description, 5 nothing.
extern int gHBPSPopupAction;

// Copies the switches from gSettings (loaded from STATION..tbNurseSetup).
void Load_HBPSSwitches();
// All switches off, as the program starts.
void Reset_HBPSSwitches();

// --- case-rate look-ups ---------------------------------------------------
// Text results read Null and "no row" as "". "Upper-cased" results are
// returned in capitals unless DisableAutoUCaseHBPS is on; codes and package
// IDs never are.
QString Get_PackageIDByICD(const QString& ICDCode);
QString Get_PackageIDByRVS(const QString& RVSCode);
// The package's name, upper-cased.
QString Get_PackageName(const QString& PackageID);
// The package name of a procedure's package, upper-cased; "" without one.
QString Get_RVSPackageName(const QString& RVSCode);
// The medical case rate's description of an ICD code, upper-cased.
QString Get_CaseRateDescription(const QString& ICDCode);
// The ICD-10 master's description, upper-cased.
QString Get_ICDDescription(const QString& ICDCode);
// True when the ICD-10 master holds the code, else when the medical case
// rates do.
bool Check_ICDValid(const QString& ICDCode);
// True when the package may be claimed as second case rate.
bool Is_AllowSecondCR(const QString& PackageID);

// The hospital and the professional fee of a package claimed as case type 1
// (first case rate) or 2 (second), as plain number text ("" for no
// package). First case rate, and any other case type: Amount - PF and PF.
// Second case rate of a package whose case-rate percentage is 50: Amount
// times HCIPercentage / 100 and Amount times PFPercentage / 100. Missing
// amounts count as 0, missing percentages as 100.
QString Get_HospitalFee(const QString& PackageID, int CaseType);
QString Get_ProfessionalFee(const QString& PackageID, int CaseType);

// The final descriptions the order saved for a code of the admission,
// upper-cased.
QString Get_SavedICDDescription(const QString& ICDCode, const QString& IdNum);
QString Get_SavedRVSDescription(const QString& RVSCode, const QString& IdNum);

// True when the insurer benefits of the stay are already computed.
bool Check_MedActual(const QString& IdNum);
// True when the patient has stayed 24 hours; otherwise says so
// ("Notification") and answers false.
bool Check_StayedOneDay(const QString& IdNum);
// True when the employee is a doctor. A failure shows the common error
// message and answers false.
bool Check_UserIsDoctor(const QString& EmployeeID);
// True when the server's time difference between the two moments is more
// than 30. A failure shows the common error message and answers false.
bool Check_TimeDifference(const QString& FromDate, const QString& ToDate);

// Shows a text in the message window and returns when the user closed it.
void Show_CustomMessage(const QString& Message);

// Fills the choice list of the specific-diagnosis dialog: the code's rows
// of STATION..TBPHICSUBDESC when it has any (true), else the parts of Text
// split at ";" (true when at least two non-blank parts were listed). With
// Mode 34 and fewer than two parts the list stays empty and the answer is
// false.
bool Load_SpecificDiagnoses(const QString& Text, const QString& ICDCode, int Mode);

// The fee display of the order: "#,###", an amount of exactly "0" stays "0".
QString Format_Fee(const QString& amount);
// The numeric value of a fee as shown: commas dropped, "" and text that is
// no number count as 0.
double Fee_Value(const QString& shown);
