#pragma once
// The request gate: the checks every path of the chart runs before it lets
// the user ask another department for something (the user's right, the
// account, the department's clearance, the final discharge notice, the
// admitting diagnosis, the department's cash-basis flag). Each path keeps
// its own order of checks and its own wording; the table in the .cpp holds
// them. The gate writes nothing.
#include <QString>

enum class GatePath {
    PharmacyButton,
    CentralSupplyButton,
    PharmacyEntry, // F6 (the key tests the right first)
    CentralSupplyEntry, // frmFinal.CSR (F7 tests the right first)
    PostCharges,
    LabList,
    LabButton,
    UltraList,
    UltraButton,
    XrayList,
    XrayButton,
    OtherList, // up to the admitting diagnosis; the per-department step is the list's own
};

enum class GateResult {
    Passed,
    Refused, // right, out-patient rule, cleared department, final notice: undo the tick
    AccountClosed, // the closed-account warning was shown; the tick stays as it is
    NoDiagnosis, // the admitting diagnosis is missing; the tick stays as it is
    CashBasis, // the cash-basis warning was shown and the path stops: undo the tick
    CashBasisGoOn, // the cash-basis warning was shown, the client goes on (cash-basis path)
};

struct GateRequest {
    QString idNum; // the chart's admission or visit number
    QString patientName; // the chart's patient
    bool ticking = true; // false when the click takes a tick away (messages that only a tick shows)
    QString deptName; // other-department list: the name in the cleared message
    QString deptCode; // other-department list: the code
};

// Runs the checks of one path in its order, showing its messages.
GateResult Run_RequestGate(GatePath path, const GateRequest& request);

// The out-patient laboratory refusal: the chart's patient is an out-patient
// (not an emergency visit) and the department switch refuses laboratory
// requests for them. Shows the refusal and answers true.
bool Refuse_OutpatientLab(const QString& idNum);

// The final-discharge-notice refusal text for the patient.
QString FinalNoticeMessage(const QString& patientName);

// The cash-basis warning: the common opening, then the path's two pieces.
QString CashBasisMessage(const QString& chargesPiece, const QString& advicePiece);
