/*
 * Decides whether a chart may send a request or post charges, and shows the user why not. ruleOf
 * turns the path into a fixed rule: a bit mask of checks plus the texts and codes they use.
 * Run_RequestGate then takes the checks in order: out-patient laboratory, user right, account and
 * clearance, final notice, medicine notice, diagnosis, cash basis. The first one that fails ends
 * the run, so later look-ups are not made and later messages not shown; the medicine notice only
 * informs.
 */
#include "shared/modRequestGate.h"

#include "components/clsPatientSearch.h"
#include "hospitaldb/visitnumber.h"
#include "platform/ui/msgbox.h"
#include "shared/clientprofile.h"
#include "shared/windowlinks.h"
#include "shared/clsSettings.h"
#include "shared/globals.h"
#include "shared/modAdmissionLookups.h"
#include "shared/modClinicalLookups.h"
#include "shared/modUserRights.h"

#include <QRadioButton>

namespace {

const QString kNotification = QStringLiteral("Notification");
// This pair and the diagnosis pair below differ in a single word. Each rule names the one its path
// shows, so merging them would change the wording of some paths.
const QString kAdvise = QStringLiteral("Please advise the patient/watcher to see the Billing staff immediately for further instructions.");
const QString kAdvice = QStringLiteral("Please advice the patient/watcher to see the Billing staff immediately for further instructions.");
const QString kDiagnosisRequests = QStringLiteral("Please provide patient's admitting diagnosis first before sending any requests.");
const QString kDiagnosisRequest = QStringLiteral("Please provide patient's admitting diagnosis first before sending any request.");

QString cleared(const QString& dept, bool please)
{
    return QStringLiteral("Patient is already cleared by (") + dept + QStringLiteral(" Department). ")
        + (please ? QStringLiteral("If you have requests to make, please notify the Billing staff")
                  : QStringLiteral("If you have requests to make, notify the Billing staff"))
        + QStringLiteral(" immediately for further instructions.");
}

// Single bits, joined with | into a rule's mask: R | A | C is 7. R tests the user right, A the
// closed account, C the department's clearance, F the final notice, O the out-patient laboratory
// rule, and Med shows the medicine notice. D wants a diagnosis for whatever number, DnotB only
// when it is not a visit number. KIn tests the department flag for numbers that are not visit
// numbers, and Z lets one client go on after the cash-basis warning.
enum Check : unsigned { R = 1,
                        A = 2,
                        C = 4,
                        F = 8,
                        D = 16,
                        DnotB = 32,
                        KIn = 64,
                        KAll = 128,
                        Z = 256,
                        O = 512,
                        Med = 1024 };

// One path's checks and the texts they need. A text stays empty where the mask never leads to it,
// but a rule with KIn must have a flag, because Run_RequestGate reads the department flags through
// that member pointer without testing it for null.
struct PathRule {
    unsigned checks;
    QString right;
    QString refusal;
    QString dept; // cleared-department code
    QString clearedMessage;
    QString diagnosisMessage;
    bool DepartmentFlags::*flag;
    QString chargesPiece;
    QString advicePiece;
};

// The rules are static, built on the first call, so the returned reference stays valid after the
// function ends.
const PathRule& ruleOf(GatePath path)
{
    using namespace RightsRefusal;
    static const PathRule pharmacyButton{R | A | C | F | Med, UserRight::Request, RequestMedicines, QStringLiteral("PH"), QStringLiteral("Patient is already cleared by (Pharmacy Department). ") + QStringLiteral("If you have requests to make, notify the Billing staff") + QStringLiteral(" immediately for further instructions."), {}, nullptr, {}, {}};
    static const PathRule centralButton{R, UserRight::Request, RequestCentralSupplies, {}, {}, {}, nullptr, {}, {}};
    // Copies its cleared message from pharmacyButton, which therefore has to be defined above it.
    static const PathRule pharmacyEntry{A | C | F | KIn, UserRight::Request, RequestMedicines, QStringLiteral("PH"), pharmacyButton.clearedMessage, {}, &DepartmentFlags::OkeyPH, QStringLiteral("for ( Pharmacy Charges ) by the Billing Officer. "), kAdvise};
    static const PathRule centralEntry{A | C | F | KIn | Z, UserRight::Request, RequestFromCentralSupplies, QStringLiteral("CS"), cleared(QStringLiteral("Central Supply"), true), {}, &DepartmentFlags::OkeyCS, QStringLiteral("for ( Central Supply Charges ) by the Billing Officer. "), kAdvice};
    // The flag is null because this path takes its cash-basis answer from Check_NoOKeyOR and has
    // no KIn.
    static const PathRule postCharges{R | C | A | Z, UserRight::PostCharges, PostCharges, QStringLiteral("OR"), QStringLiteral("Patient is already cleared by (OR Department). ") + QStringLiteral("If you have charges to make, please notify the Billing staff") + QStringLiteral(" immediately for further instructions."), {}, nullptr, QStringLiteral("for ( OR Charges ) by the Billing Officer. "), kAdvise};
    static const PathRule labList{O | R | A | C | F | DnotB | KIn | Z, UserRight::Request, RequestLabList, QStringLiteral("LB"),
                                  cleared(QStringLiteral("Laboratory"), true), kDiagnosisRequests, &DepartmentFlags::OkeyLab,
                                  QStringLiteral("for ( Laboratory Charges ) by the Billing Officer. "), kAdvise};
    static const PathRule labButton{O | R | A | C | F | DnotB | KIn | Z, UserRight::Request, RequestLabButton, QStringLiteral("LB"),
                                    cleared(QStringLiteral("Laboratory"), true), kDiagnosisRequests, &DepartmentFlags::OkeyLab,
                                    QStringLiteral("for ( Laboratory Charges ) by the Billing Officer. "), kAdvice};
    // The list uses D where the button below uses DnotB: a visit number without a diagnosis is
    // stopped in the list but not at the button. The Xray pair differs in the same way.
    static const PathRule ultraList{R | A | C | F | D | KIn | Z, UserRight::Request, RequestUltrasoundList, QStringLiteral("US"),
                                    cleared(QStringLiteral("Ultrasound"), false), kDiagnosisRequest, &DepartmentFlags::OkeyUltra,
                                    QStringLiteral("for ( Ultrasound Charges ) by the Billing Officer. "), kAdvise};
    static const PathRule ultraButton{R | A | C | F | DnotB | KIn | Z, UserRight::Request, RequestUltrasoundButton, QStringLiteral("US"),
                                      cleared(QStringLiteral("Ultrasound"), false), kDiagnosisRequests, &DepartmentFlags::OkeyUltra,
                                      QStringLiteral("for ( Ultrasound Charges ) by the Billing Officer. "), kAdvice};
    static const PathRule xrayList{R | A | C | F | D | KIn | Z, UserRight::Request, RequestXray, QStringLiteral("XR"),
                                   cleared(QStringLiteral("Xray"), false), kDiagnosisRequest, &DepartmentFlags::OkeyXray,
                                   QStringLiteral("for ( Xray Charges ) by the Billing Officer. "), kAdvise};
    static const PathRule xrayButton{R | A | C | F | DnotB | KIn | Z, UserRight::Request, RequestXray, QStringLiteral("XR"),
                                     cleared(QStringLiteral("Xray"), false), kDiagnosisRequests, &DepartmentFlags::OkeyXray,
                                     QStringLiteral("for ( Xray Charges ) by the Billing Officer. "), kAdvise};
    // Department code and cleared message are empty here because the request brings the code and
    // the name.
    static const PathRule otherList{R | A | C | F | D, UserRight::Request, RequestExams, {}, {}, kDiagnosisRequest, nullptr, {}, {}};
    switch (path) {
    case GatePath::PharmacyButton:
        return pharmacyButton;
    case GatePath::CentralSupplyButton:
        return centralButton;
    case GatePath::PharmacyEntry:
        return pharmacyEntry;
    case GatePath::CentralSupplyEntry:
        return centralEntry;
    case GatePath::PostCharges:
        return postCharges;
    case GatePath::LabList:
        return labList;
    case GatePath::LabButton:
        return labButton;
    case GatePath::UltraList:
        return ultraList;
    case GatePath::UltraButton:
        return ultraButton;
    case GatePath::XrayList:
        return xrayList;
    case GatePath::XrayButton:
        return xrayButton;
    case GatePath::OtherList:
        return otherList;
    }
    // Reached only by a value that is none of the enumerators, since the switch handles each of
    // them.
    return otherList;
}

} // namespace

QString FinalNoticeMessage(const QString& patientName)
{
    return QStringLiteral("Final discharge order was already sent for ") + patientName + QStringLiteral(".") + vbCrLf + vbCrLf
        + QStringLiteral("You have to revoke the discharge order to send additional requests.");
}

// The pieces are joined as they are, so chargesPiece has to end with its own space before the
// advice begins.
QString CashBasisMessage(const QString& chargesPiece, const QString& advicePiece)
{
    return QStringLiteral("The patient's account has been placed under cash basis ") + chargesPiece + advicePiece;
}

// Out-patients are those the patient list shows under its out-patient
// choice; emergency visits, though numbered like visits, are not. A chart
// opened without the list goes by the visit itself.
static bool isOutPatient(const QString& idNum)
{
    // While the patient list is loaded its choice alone decides, and idNum is not looked at.
    if (patientListLink().isLoaded())
        return patientListLink().patientTypeChosen(1);
    return isVisitNumber(idNum) && !Check_ERPatient(idNum.trimmed());
}

bool Refuse_OutpatientLab(const QString& idNum)
{
    // The setting is tested first, so the patient is looked up only when the rule is on. False
    // means the request may go on.
    if (!gSettings->NoOPDLab() || !isOutPatient(idNum))
        return false;
    MsgBox(QStringLiteral("Sorry, you are not allowed to send Laboratory requests for outpatients.") + vbCrLf + vbCrLf
               + QStringLiteral("For queries, you may call IT department."),
           vbInformation, kNotification);
    return true;
}

GateResult Run_RequestGate(GatePath path, const GateRequest& request)
{
    const PathRule& rule = ruleOf(path);
    const unsigned k = rule.checks;
    if ((k & O) && Refuse_OutpatientLab(request.idNum))
        return GateResult::Refused;
    // Post charges and the other paths differ only in where the clearance
    // stands: post charges tests it before the account.
    auto right = [&] {
        if (!(k & R) || Check_UserRights(rule.right))
            return true;
        MsgBox(rule.refusal, vbInformation, kNotification);
        return false;
    };
    // Like right above, answers true when the path may go on, which includes a rule without the C
    // bit; the look-up is then skipped.
    auto clearedDept = [&] {
        const QString dept = path == GatePath::OtherList ? request.deptCode : rule.dept;
        if (!(k & C) || !Check_ClearedDepartment(request.idNum, dept))
            return true;
        MsgBox(path == GatePath::OtherList ? cleared(request.deptName, false) : rule.clearedMessage, vbInformation, kNotification);
        return false;
    };
    if (!right())
        return GateResult::Refused;
    // The order shows when a patient is both cleared and closed: post charges answers Refused with
    // the cleared message, while a path with A and C answers AccountClosed. No message is shown
    // here for a closed account, as its warning has been shown by then.
    if (path == GatePath::PostCharges) {
        if (!clearedDept())
            return GateResult::Refused;
        if (Check_AccountClosed(request.idNum))
            return GateResult::AccountClosed;
    } else {
        if ((k & A) && Check_AccountClosed(request.idNum))
            return GateResult::AccountClosed;
        if (!clearedDept())
            return GateResult::Refused;
    }
    if ((k & F) && gNoRequestingAfterFinalNotice && Check_DischargeNotice(request.idNum)) {
        // Taking a tick away in the other-department list is refused without a message; the other
        // paths show it whatever ticking says.
        if (path != GatePath::OtherList || request.ticking)
            MsgBox(FinalNoticeMessage(request.patientName), vbCritical, kNotification);
        return GateResult::Refused;
    }
    // Only a notice: the run goes on to the next checks after it.
    if ((k & Med) && Get_PatientsMed(request.idNum))
        MsgBox(QStringLiteral("Records indicate that this Patient is under patients medicine."), vbInformation, kNotification);
    // With an admission number both D and DnotB ask for the diagnosis; with a visit number only D
    // does.
    const bool diagnosisChecked = (k & D) || ((k & DnotB) && !isVisitNumber(request.idNum));
    if (diagnosisChecked && !Check_AdmittingDiagnosis()) {
        // Only the message depends on ticking; the result is NoDiagnosis either way.
        if (request.ticking)
            MsgBox(rule.diagnosisMessage, vbCritical, kNotification);
        return GateResult::NoDiagnosis;
    }
    // Post charges is on cash basis when the global switch does not allow it and Check_NoOKeyOR
    // answers true. Elsewhere a department flag that is false means cash basis, and visit numbers
    // are not tested, so they pass.
    bool cashBasis = false;
    if (path == GatePath::PostCharges)
        cashBasis = !gIsAllowORPostChargesIfCashBasis && Check_NoOKeyOR(request.idNum);
    else if ((k & KIn) && !isVisitNumber(request.idNum.trimmed()))
        // The flags of the request's own admission, read afresh by its number.
        cashBasis = !(Get_DepartmentFlags(request.idNum).*rule.flag);
    if (cashBasis) {
        MsgBox(CashBasisMessage(rule.chargesPiece, rule.advicePiece), vbExclamation, kNotification);
        // Both results follow the same warning. Going on takes the Z bit as well as the client:
        // the pharmacy entry has no Z, so it answers CashBasis for every client.
        return (k & Z) && isClient("ZUB") ? GateResult::CashBasisGoOn : GateResult::CashBasis;
    }
    return GateResult::Passed;
}
