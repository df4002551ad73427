#pragma once
// User rights: each employee holds a set of right numbers, kept in
// STATION..tbNurseUserRights as text with a "|" before every number
// (|1|5|20). A screen asks Check_UserRights before an action and, when the
// answer is no, shows the refusal that names the action (Refuse_UserRight).
//
// Rights are read at every test; a saved change applies to the next one.
#include <QString>
#include <QStringList>

// The right numbers the program tests, with the action each one guards.
namespace UserRight {
inline const QString Request = QStringLiteral("1"); // examinations, medicines, supplies from the chart
inline const QString RevokeRequest = QStringLiteral("2"); // revoke a processed request
inline const QString PostCharges = QStringLiteral("3");
inline const QString Discharge = QStringLiteral("4");
inline const QString RoomTransfer = QStringLiteral("5");
inline const QString DietAndClearance = QStringLiteral("6"); // post new diet; send clearance/discharge order
inline const QString AssessmentEntry = QStringLiteral("9");
inline const QString ViewResults = QStringLiteral("10");
inline const QString UpdateProfile = QStringLiteral("11");
inline const QString ReceivableEntry = QStringLiteral("13");
inline const QString DetailedIncomeReport = QStringLiteral("18");
inline const QString StatementOfAccount = QStringLiteral("19");
inline const QString ChargeSlipSetting = QStringLiteral("20"); // always tests the ID given
inline const QString SummaryIncomeReport = QStringLiteral("21");
inline const QString RevokeCharges = QStringLiteral("22"); // charges and assessments
inline const QString ClinicalOperation = QStringLiteral("25");
inline const QString Supervisor = QStringLiteral("29");
inline const QString SaveOperation = QStringLiteral("36");
inline const QString ResetOperation = QStringLiteral("37");
inline const QString RevokePackage = QStringLiteral("38");
} // namespace UserRight

// The refusal texts, exactly as the screens show them.
namespace RightsRefusal {
// 1
inline const QString RequestLabButton = QStringLiteral("Sorry, you don't have access right to request laboratory exams.");
inline const QString RequestLabList = QStringLiteral("Sorry, you don't have access right to Request Laboratory Exams.");
inline const QString RequestUltrasoundButton = QStringLiteral("Sorry you don't have access right to Request Ultrasound Exams.");
inline const QString RequestUltrasoundList = QStringLiteral("Sorry, you don't have access right to Request Ultrasound Exams.");
inline const QString RequestXray = QStringLiteral("Sorry, you don't have access right to Request Xray Exams.");
inline const QString RequestExams = QStringLiteral("Sorry, you don't have access right to Request Exams.");
inline const QString RequestMedicines = QStringLiteral("Sorry, you don't have access right to request medicines.");
inline const QString RequestCentralSupplies = QStringLiteral("Sorry, you don't have access right to Request Central Supplies.");
inline const QString RequestFromCentralSupplies = QStringLiteral("Sorry, you don't have access right to request from Central Supplies.");
// 2
inline const QString RevokeRequests = QStringLiteral("Sorry, you don't have access right to revoke requests.");
// 3
inline const QString PostCharges = QStringLiteral("Sorry, you don't have access right to Post Charges.");
// 4 and 5
inline const QString DischargeAndTransfer = QStringLiteral("Sorry, you don't have access right to Discharge and Transfer Room of Patient.");
// 6
inline const QString PostNewDiet = QStringLiteral("Sorry, you don't have access right to Post New Diet.");
inline const QString SendClearance = QStringLiteral("Sorry, you don't have access right to Send Clearance/Discharge Order.");
// 9
inline const QString AssessmentEntryChart = QStringLiteral("Sorry you don't have access right for Assessment Entry.");
inline const QString AssessmentEntryMenu = QStringLiteral("Sorry, you don't have access right for Assessment Entry.");
// 10, 11, 13
inline const QString ViewResults = QStringLiteral("Sorry, you don't have access right to View Results.");
inline const QString UpdateProfile = QStringLiteral("Sorry, you don't have access right to Update Patient Profile.");
inline const QString ReceivableEntry = QStringLiteral("Sorry, you don't have access right for Receivable Entry.");
// 18
inline const QString DetailedIncomeReport = QStringLiteral("Sorry, you don't have access right to view Detailed Income Report.");
inline const QString ThisReport = QStringLiteral("Sorry, you don't have access right to view this report.");
// 19, 20, 21
inline const QString StatementOfAccount = QStringLiteral("Sorry, you don't have access right to View Statement Of Account.");
inline const QString ChargeSlipSetting = QStringLiteral("Sorry, you don't have access right for Charge Slip Setting.");
inline const QString SummaryIncomeReport = QStringLiteral("Sorry, you don't have access right to view Summary Income Report.");
// 22
inline const QString RevokeCharges = QStringLiteral("Sorry, you don't have access right to revoke charges.");
inline const QString RevokeAssessments = QStringLiteral("Sorry, you don't have access right to revoke assessments.");
inline const QString RevokeThisAssessment = QStringLiteral("Sorry, you don't have access right to revoke this assessment.");
inline const QString RevokeAssessmentsClinical = QStringLiteral("Sorry, you don't have access right to revoke Assessment(s).");
// 25, 29
inline const QString ClinicalOperation = QStringLiteral("Sorry, you don't have access right on Clinical Operation.");
inline const QString Supervisor = QStringLiteral("Sorry, you don't have supervisory rights.");
// 36, 37, 38
inline const QString SaveOperation = QStringLiteral("Sorry, you don't have access to save clinical operation.");
inline const QString ResetOperation = QStringLiteral("Sorry, you don't have access to reset clinical operations.");
inline const QString RevokePackage = QStringLiteral("Sorry, you are not allowed to revoke packages.");
} // namespace RightsRefusal

// True when the employee holds the right. An empty employee ID tests the
// logged-in user, except for the right "20", which always tests the ID given
// (an empty ID then holds nothing). Database errors reach the caller.
bool Check_UserRights(const QString& right, const QString& employeeID = QString());

// Shows a refusal the way every guarded action does: information icon, OK,
// titled "Notification".
void Refuse_UserRight(const QString& refusal);

// Check_UserRights, showing the refusal when the answer is no.
bool Require_UserRight(const QString& right, const QString& refusal, const QString& employeeID = QString());

// The right numbers held in a rights text (the pieces after the first "|",
// trimmed, empty ones left out).
QStringList Parse_UserRights(const QString& rightsText);
