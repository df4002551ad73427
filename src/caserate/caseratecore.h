#pragma once
// What the case-rate discharge order computes, checks and writes, apart from
// its window: the case-rate totals of the tagged diagnoses, the doctors' fee
// totals, the refusals of a send, and the order's records written in one
// transaction. The window reads its grids into these rows and shows the
// answers.
#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace caserate {

// The case rate a diagnosis row is tagged with.
enum class Tag { None,
                 First,
                 Second };

// One row of the final-diagnosis grid, as shown.
struct DiagnosisRow {
    QString icdDescription; // the diagnosis's own description when the row holds a procedure
    QString icd;
    QString rvs;
    QString description; // the procedure's, or else the diagnosis's, description
    QString ruv;
    QString caseRate; // the package's name, "No case rate." or nothing
    QString hospFee, profFee; // as shown, thousands commas and all
    Tag tag = Tag::None;
};

// One row of a doctors' fee grid, as shown.
struct FeeRow {
    QString doctorID;
    QString name;
    QString amount;
    QString role;
    QVariant roleID; // written with the fee; null where the grid keeps no roles
};

// What the tagged rows come to: the hospital and professional fees of both
// case rates, and the professional fee of each, which its doctors' fees
// must reach.
struct Totals {
    double hospital = 0;
    double professional = 0;
    long case1PF = 0;
    long case2PF = 0;
};
Totals caseRateTotals(const QList<DiagnosisRow>& rows);

// The sum of a fee grid's amounts, whole pesos.
double totalPF(const QList<FeeRow>& rows);

// Whether a doctor of the grid has no fee.
bool Check_DoctorFeeMissing(const QList<FeeRow>& rows);

// Whether the text names a package: neither empty nor "No case rate.".
bool namesCaseRate(const QString& caseRate);

// The first diagnosis code of the rows that `valid` refuses; nothing when
// every code passes. Only the first code is asked when `firstOnly`.
std::optional<QString> invalidIcd(const QList<DiagnosisRow>& rows, const std::function<bool(const QString&)>& valid,
                                  bool firstOnly = false);
QString invalidIcdText(const QString& code);

// Why a send is refused, in the words the user sees.
struct Refusal {
    enum class Shown { Custom, // the message window
                       Box }; // a message box
    enum class Focus { None,
                       Diagnosis,
                       Fees };
    QString text;
    Shown shown = Shown::Custom;
    Focus focus = Focus::None;
};

// What a send is checked against.
struct SendCheck {
    bool diagnosisGrid = true;
    bool feeGrids = true;
    bool tavo = false;
    bool requireDiagnosis = true;
    bool requireFees = true;
    bool requireFirstCaseRate = true;
    bool multiCaseRateDoctors = false;
    // The emergency patient's exemption from diagnosis and fees.
    bool exempt = false;
    QList<DiagnosisRow> rows;
    QString diagnosisText, feeText; // the free texts, where the grids are off
    QList<FeeRow> case1Doctors, case2Doctors, otherDoctors;
    long case1PF = 0, case2PF = 0;
};
// The first rule a send breaks on diagnoses and fees; nothing when none.
std::optional<Refusal> sendRefusal(const SendCheck& check);
// Whether any row names a case rate (the one-day-stay check follows it).
bool hasCaseRate(const QList<DiagnosisRow>& rows);

// What the order says was done: with the fee grids on (or at a save) the
// procedures of the diagnosis rows, "description(code)" joined by "; ";
// else, and always at one hospital, the typed operation, "NONE" for none
// when sending.
QString operationText(bool send, bool feeGrids, bool diagnosisGrid, bool tavo, bool withOperation, const QString& typed,
                      const QList<DiagnosisRow>& rows);

// The order as saved or sent.
struct Order {
    QString idNum, patientName;
    QString seenStatus; // the status the window read at opening, "" for none
    QString user; // the validated signer
    QString ordered, operationMoment; // "MM/dd/yyyy hh:mm:ss AP"
    QDate bill;
    QString remarks;
    QString diagnosisText, feeText; // the typed texts
    bool withOperation = false;
    QString operationTyped;
    QList<DiagnosisRow> rows;
    QList<FeeRow> case1Doctors, case2Doctors, otherDoctors;
    QList<int> checkedItems; // checklist items done; written at a send only
    bool writeCheckList = false;
    // The switches and settings in force.
    bool diagnosisGrid = true, feeGrids = true, tavo = false;
    bool caseRateDoctors = true; // the case-rate doctors' grids are shown
    QString patientType;
    bool noticeOption = false;
};
// Saves ("S") or sends ("F") the order: fees, diagnoses, the notice and at a
// send the checklist, in one transaction, committed before it returns.
// Refused, with nothing written, when the order's status is no longer the
// one the window read: the answer then says why.
std::optional<QString> writeOrder(const Order& order, bool send);

} // namespace caserate
