/*
 * Turns the rows of a discharge order's grids into totals, refusals and database records.
 * sendRefusal only answers whether a send may go ahead; writeOrder does not call it, so the caller
 * must ask first. writeOrder opens a transaction, checks that the order's status has not changed,
 * then writes diagnoses, fees, the notice and, at a send, the checklist. The diagnosis and fee
 * writers also build the texts the notice carries, so they must run before it.
 */
#include "caserate/caseratecore.h"
#include "shared/dischargeorderstatus.h"

#include "caserate/modHBPSCaseRate.h"
#include "platform/db/connection.h"
#include "platform/vb/vb.h"
#include "shared/globals.h"
#include "shared/modCommon.h"

namespace caserate {

namespace {

const QString kNoCaseRate = QStringLiteral("No case rate.");

QString caseTypeOf(Tag tag)
{
    return tag == Tag::First ? QStringLiteral("1") : tag == Tag::Second ? QStringLiteral("2")
                                                                        : QString(QLatin1String(""));
}

// The doctors' fees of each grid replace what the order held; the text
// lists them a line each.
void writeFees(const Order& o, QString& feeText)
{
    feeText.clear();
    const QString insert = QStringLiteral("INSERT INTO STATION..TBNURSEPROFFEES (IDNUM, DOCTORID, DOCTORNAME, PF, ORDERNUMBER, CASETYPE, RoleID) "
                                          "VALUES (?, ?, ?, ?, ?, ?, ?)");
    auto line = [&feeText](const QString& text) {
        if (!feeText.isEmpty())
            feeText += QStringLiteral("\r\n");
        feeText += text;
    };
    // Deletes one grid's stored fees by patient and case type, so the calls do not remove each
    // other's rows; ISNULL makes a null case type count as an empty one. With the fee grids off it
    // stops after the delete, and no old doctor rows stay behind for that case type.
    auto writeGrid = [&](const QList<FeeRow>& rows, const QString& caseType) {
        db().execute(QStringLiteral("DELETE FROM STATION..TBNURSEPROFFEES WHERE IDNUM = ? AND ISNULL(CASETYPE, '') = ?"), {o.idNum, caseType});
        if (!o.feeGrids)
            return;
        for (int i = 0; i < rows.size(); ++i) {
            const FeeRow& r = rows[i];
            // A doctor to be typed by name ("0") whose name was never typed
            // is no doctor.
            if (r.doctorID.isEmpty() || r.name.trimmed().isEmpty())
                continue;
            // Under tavo the grid without a case type lists and stores the role; elsewhere this
            // goes in as null.
            QVariant roleID;
            if (o.tavo && caseType.isEmpty()) {
                line(r.name + QStringLiteral("   ") + r.amount + QStringLiteral("   (") + r.role + QLatin1Char(')'));
                roleID = r.roleID;
            } else {
                line(r.name + QString(15, QLatin1Char(' ')) + r.amount);
            }
            // The order number is the doctor's row in his grid.
            db().execute(insert, {o.idNum, r.doctorID, r.name, QString(r.amount).remove(QLatin1Char(',')), QString::number(i + 1), caseType, roleID});
        }
    };
    // When the case-rate grids are not shown, the fees stored for them are left as they were.
    if (o.caseRateDoctors) {
        writeGrid(o.case1Doctors, QStringLiteral("1"));
        writeGrid(o.case2Doctors, QStringLiteral("2"));
    }
    writeGrid(o.otherDoctors, QStringLiteral(""));
}

// Rewrites two tables from the same rows. The first takes rows with an ICD code and numbers them
// without gaps, the first being primary: codes in rows 1 and 3 give order 1 with Y and order 2
// with N. The second also keeps rows that have just an RVS code, and stores the case-rate tag.
void writeDiagnoses(const Order& o, QString& diagnosisText)
{
    diagnosisText.clear();
    db().execute(QStringLiteral("DELETE FROM PATIENT_DATA..TBPATIENTDIAGNOSIS WHERE IDNUM = ?"), {o.idNum});
    int order = 1;
    for (const DiagnosisRow& r : o.rows) {
        if (r.icd.isEmpty())
            continue;
        if (!diagnosisText.isEmpty())
            diagnosisText += QStringLiteral("; ");
        // With an RVS code the row's description is the procedure's, so the diagnosis comes from
        // icdDescription.
        diagnosisText += r.rvs.isEmpty() ? r.description : r.icdDescription;
        db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..TBPATIENTDIAGNOSIS (IDNUM, DIAGNOSISID, ORDERNUMBER, PRIMARYDIAGNOSIS) "
                                    "VALUES (?, ?, ?, ?)"),
                     {o.idNum, r.icd, QString::number(order), order == 1 ? QStringLiteral("Y") : QStringLiteral("N")});
        ++order;
    }
    db().execute(QStringLiteral("DELETE FROM STATION..tbPxICDRVS WHERE IDNUM = ?"), {o.idNum});
    for (const DiagnosisRow& r : o.rows) {
        if (r.icd.isEmpty() && r.rvs.isEmpty())
            continue;
        QString icdDescription;
        QString rvsDescription;
        // Under tavo a row has the diagnosis in description and the procedure in ruv, whether or
        // not it has an RVS code.
        if (o.tavo) {
            icdDescription = r.description;
            rvsDescription = r.ruv;
        } else if (r.rvs.isEmpty()) {
            icdDescription = r.description;
        } else {
            icdDescription = r.icdDescription;
            rvsDescription = r.description;
        }
        db().execute(QStringLiteral("INSERT INTO STATION..tbPxICDRVS (IDNUM, CASETYPE, RVS, ICD, ICDDescription, RVSDescription) "
                                    "VALUES (?, ?, ?, ?, ?, ?)"),
                     {o.idNum, caseTypeOf(r.tag), r.rvs, r.icd, icdDescription, rvsDescription});
    }
}

// The values are passed by position, so their order must match the stored procedure's parameters.
// In these VB patterns mm right after hh means minutes, elsewhere the month. The bill date has no
// time of its own and goes in as midnight.
void writeNotice(const Order& o, const QString& status, const QString& diagnosisText, const QString& feeText, const QString& operation)
{
    Get_ServerDate();
    db().call(QStringLiteral("STATION..Nurse_SendDcrNotice"),
              {o.idNum, o.user, vb::Format(gServerDate, QStringLiteral("mm/dd/yyyy hh:mm:ss AM/PM")), o.ordered,
               vb::Format(QDateTime(o.bill, QTime(0, 0)), QStringLiteral("mm/dd/yyyy hh:mm:ss AM/PM")), o.operationMoment, diagnosisText,
               operation, feeText, o.remarks, status, o.patientName.trimmed(), o.patientType, QVariant(), o.noticeOption ? 1 : 0});
}

void writeCheckList(const Order& o)
{
    // With the flag off the stored checklist is untouched; with it on and no item done, the delete
    // alone runs and the list ends empty.
    if (!o.writeCheckList)
        return;
    db().execute(QStringLiteral("DELETE FROM STATION..tbNurse_BillingCheckList WHERE IDNum = ?"), {o.idNum});
    for (int item : o.checkedItems)
        db().call(QStringLiteral("STATION..sp_Nurse_Save_Patient_BillingCheckList"), {o.idNum, item, o.user.trimmed()});
}

} // namespace

bool namesCaseRate(const QString& caseRate)
{
    return !caseRate.isEmpty() && caseRate.compare(kNoCaseRate, Qt::CaseInsensitive) != 0;
}

// Untagged rows are left out. The hospital and professional sums run over the tagged rows, but
// case1PF and case2PF are set, not added to, and so hold the last row of their tag. Professional
// fees of 3,000 tagged First and 1,200 tagged Second give 4200, 3000 and 1200.
Totals caseRateTotals(const QList<DiagnosisRow>& rows)
{
    Totals t;
    for (const DiagnosisRow& r : rows) {
        if (r.tag == Tag::None)
            continue;
        t.hospital += Fee_Value(r.hospFee);
        const double pf = Fee_Value(r.profFee);
        t.professional += pf;
        if (r.tag == Tag::First)
            t.case1PF = long(vb::CLng(pf));
        else
            t.case2PF = long(vb::CLng(pf));
    }
    return t;
}

double totalPF(const QList<FeeRow>& rows)
{
    double total = 0;
    // The running total is made whole after each row, not once at the end: 100.40 twice gives 100,
    // then 200.40 and so 200, where rounding the plain sum would give 201.
    for (const FeeRow& r : rows)
        total = double(vb::CLng(total + Fee_Value(r.amount)));
    return total;
}

// An amount of 0 counts as given; a blank one beside a doctor's ID is missing.
bool Check_DoctorFeeMissing(const QList<FeeRow>& rows)
{
    for (const FeeRow& r : rows)
        if (!r.doctorID.trimmed().isEmpty() && r.amount.trimmed().isEmpty())
            return true;
    return false;
}

// Rows without a code are passed over and do not count as the first: with firstOnly and a blank
// row 1, the code in row 2 is the one asked.
std::optional<QString> invalidIcd(const QList<DiagnosisRow>& rows, const std::function<bool(const QString&)>& valid, bool firstOnly)
{
    for (const DiagnosisRow& r : rows) {
        if (r.icd.isEmpty())
            continue;
        if (!valid(r.icd))
            return r.icd;
        if (firstOnly)
            break;
    }
    return std::nullopt;
}

QString invalidIcdText(const QString& code)
{
    return code + QStringLiteral(" is an invalid ICD. Please double-check the code.");
}

bool hasCaseRate(const QList<DiagnosisRow>& rows)
{
    for (const DiagnosisRow& r : rows)
        if (namesCaseRate(r.caseRate))
            return true;
    return false;
}

// The rules are tried in order, diagnoses before fees, and the first one broken is returned, so
// the user gets one message at a time. The exemption lifts both groups.
std::optional<Refusal> sendRefusal(const SendCheck& c)
{
    bool noDiagnosis = false;
    bool noFirstCaseRate = false;
    if (c.diagnosisGrid) {
        // Both start as missing and are cleared by a row that supplies them, so an empty grid has
        // neither.
        noDiagnosis = noFirstCaseRate = true;
        for (const DiagnosisRow& r : c.rows) {
            if (!r.icd.isEmpty())
                noDiagnosis = false;
            if (r.tag == Tag::First)
                noFirstCaseRate = false;
        }
    }
    const bool anyCaseRate = c.diagnosisGrid && hasCaseRate(c.rows);
    const QString missingDiagnosis = QStringLiteral("Patient's final diagnosis must be entered before sending discharge order.");
    if (c.requireDiagnosis && !c.exempt) {
        if (c.diagnosisGrid) {
            if (noDiagnosis)
                return Refusal{missingDiagnosis};
            // The tag is demanded just when some row names a package; an order without packages
            // may go untagged.
            if (c.requireFirstCaseRate && anyCaseRate && noFirstCaseRate)
                return Refusal{QStringLiteral("Please tag PHIC First Case Rate."), Refusal::Shown::Box};
        } else if (c.diagnosisText.trimmed().isEmpty()) {
            return Refusal{missingDiagnosis, Refusal::Shown::Custom, Refusal::Focus::Diagnosis};
        }
    }
    const QString missingFees = QStringLiteral("Professional fees must be entered before sending discharge order.");
    if (c.requireFees && !c.exempt) {
        if (c.feeGrids && !c.tavo) {
            // The other doctors' fees count towards a total above zero but not towards the
            // case-rate minimums. With case1PF at 3000, case 1 doctors totalling 2999 are refused
            // and 3000 passes, whatever the others charge.
            const double first = totalPF(c.case1Doctors);
            const double second = totalPF(c.case2Doctors);
            if (first + second + totalPF(c.otherDoctors) == 0)
                return Refusal{missingFees};
            const QString doctors = c.multiCaseRateDoctors ? QStringLiteral("Doctors") : QStringLiteral("Doctor");
            if (first < c.case1PF)
                return Refusal{QStringLiteral("The total amount for 'Case Rate 1 %1' must not be less than ").arg(doctors) + vb::Format(double(c.case1PF), QStringLiteral("#,###")) + QStringLiteral(".")};
            if (second < c.case2PF)
                return Refusal{QStringLiteral("The total amount for 'Case Rate 2 %1' must not be less than ").arg(doctors) + vb::Format(double(c.case2PF), QStringLiteral("#,###")) + QStringLiteral(".")};
        } else if (c.feeGrids) {
            if (Check_DoctorFeeMissing(c.otherDoctors))
                return Refusal{QStringLiteral("Please provide professional fees for all doctors."), Refusal::Shown::Box};
        } else if (c.feeText.trimmed().isEmpty()) {
            return Refusal{missingFees, Refusal::Shown::Custom, Refusal::Focus::Fees};
        }
    }
    return std::nullopt;
}

QString operationText(bool send, bool feeGrids, bool diagnosisGrid, bool tavo, bool withOperation, const QString& typed,
                      const QList<DiagnosisRow>& rows)
{
    // A save lists the procedures even with the fee grids off, while a send without them uses the
    // typed operation. Rows with REPAIR, code 123, and EXCISION, code 456, give "REPAIR(123);
    // EXCISION(456)".
    if (!send || feeGrids) {
        if (tavo)
            return withOperation ? typed : (send ? QStringLiteral("NONE") : QString());
        QStringList procedures;
        if (diagnosisGrid)
            for (const DiagnosisRow& r : rows)
                if (!r.rvs.isEmpty())
                    procedures << r.description + QLatin1Char('(') + r.rvs + QLatin1Char(')');
        return procedures.join(QStringLiteral("; "));
    }
    return withOperation ? typed : QStringLiteral("NONE");
}

std::optional<QString> writeOrder(const Order& o, bool send)
{
    Transaction t;
    // The status is compared inside the transaction and before the first write, so a refusal has
    // no records to undo.
    if (auto refusal = dischargestatus::changed(o.seenStatus, dischargestatus::locked(o.idNum))) {
        t.rollback();
        return refusal;
    }
    QString diagnosisText = o.diagnosisText;
    // The text built from the grid replaces the typed one; with the grid off the diagnosis tables
    // are not touched.
    if (o.diagnosisGrid)
        writeDiagnoses(o, diagnosisText);
    QString feeText = o.feeText;
    // A save with the grids off still needs writeFees for its deletes, but that call empties
    // feeText, which is why the typed text is put back afterwards.
    if (!send || o.feeGrids)
        writeFees(o, feeText);
    // Without the fee grids the fees are the typed text.
    if (!o.feeGrids)
        feeText = o.feeText;
    const QString operation = operationText(send, o.feeGrids, o.diagnosisGrid, o.tavo, o.withOperation, o.operationTyped, o.rows);
    writeNotice(o, send ? QStringLiteral("F") : QStringLiteral("S"), diagnosisText, feeText, operation);
    if (send)
        writeCheckList(o);
    t.commit();
    return std::nullopt;
}

} // namespace caserate
