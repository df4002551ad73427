/*
 * Checks and saves the result of an emergency visit. Two helpers shape the input: one joins a
 * typed date and a time into a moment, the other turns ticked boxes into a fixed list of five ids.
 * dischargeRefusal tests the entry without touching the database and gives the first reason to
 * refuse it. writeResult makes no such checks itself; it writes the history through a stored
 * procedure, then the remaining columns, and withdraws an open admission request, all in one
 * transaction.
 */
#include "unopened/visitresult.h"

#include "platform/db/connection.h"
#include "shared/globals.h"
#include "shared/modAdmissionLookups.h"
#include "shared/modCommon.h"

namespace dischargeorder {

namespace {

// The null keeps the string type, so the parameter is still bound as text.
QVariant textOrNull(const QString& s)
{
    return s.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(s);
}

// The visit's columns that the result's save writes besides its history.
// The emergency record is the one of the admission number the window shows.
void Update_DischargeRemarks(const Result& r)
{
    db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbERMaster SET DischargeRemarks = ? WHERE IdNum = ?"), {r.remarks, r.shownAdmissionNo});
}

void Update_ERClassIDs(const Result& r)
{
    QVariantList ids;
    // A list shorter than five yields empty strings here, which are stored as NULL, so classes
    // left over from an earlier save are cleared.
    for (int i = 0; i < 5; ++i)
        ids << textOrNull(r.erClassIds.value(i));
    ids << r.shownAdmissionNo;
    db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbERMaster SET ERClassID1 = ?, ERClassID2 = ?, ERClassID3 = ?, "
                                "ERClassID4 = ?, ERClassID5 = ? WHERE IdNum = ?"),
                 ids);
}

void Update_DateTimeTransferred(const Result& r)
{
    db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbERMaster SET DateTimeTransferred = ? WHERE IdNum = ?"),
                 {r.transferred, r.shownAdmissionNo});
}

void Update_ChiefComplaintIDs(const Result& r)
{
    QVariantList chief;
    for (int i = 0; i < 3; ++i)
        chief << r.chiefComplaintIds.value(i);
    // Parameters are bound by position, so the visit number must follow the three ids to land in
    // the WHERE clause.
    chief << r.visitNum;
    db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbOutpatientHistory SET ChiefComplaintID1 = ?, ChiefComplaintID2 = ?, "
                                "ChiefComplaintID3 = ? WHERE IDNum = ?"),
                 chief);
}

void Update_BriefHistory(const Result& r)
{
    db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbOutpatientHistory SET BriefHistory = ? WHERE IDNum = ?"), {r.briefHistory, r.visitNum});
}

// Nothing is written while no condition is chosen.
void Update_DischargeCondition(const Result& r)
{
    if (r.condition < 0)
        return;
    db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbERMaster SET DischargeCondition = ? WHERE IdNum = ?"),
                 {QString::number(r.condition), r.visitNum});
}

} // namespace

// Text that does not parse gives an invalid moment, which dischargeRefusal turns down when a date
// is needed.
QDateTime dischargeMoment(const QString& typedDate, const QTime& t)
{
    const QDate date = QDate::fromString(typedDate, QStringLiteral("MM/dd/yyyy"));
    if (!date.isValid())
        return QDateTime();
    // Rebuilding the time from hour, minute and second drops the milliseconds.
    return QDateTime(date, QTime(t.hour(), t.minute(), t.second()));
}

// The id of a class is the position of its box, counted from 0. Boxes 0 and 3 ticked give "0", "3"
// and three empty strings; a sixth tick is ignored.
QStringList erClassIds(const QList<bool>& ticked)
{
    QStringList ids;
    for (int i = 0; i < ticked.size() && ids.size() < 5; ++i)
        if (ticked[i])
            ids << QString::number(i);
    while (ids.size() < 5)
        ids << QString();
    return ids;
}

// The checks run in order and the first that fails is the one reported; nullopt means that the
// result may be saved.
std::optional<Refusal> dischargeRefusal(const DischargeCheck& c)
{
    if (!c.patientChosen)
        return Refusal{QStringLiteral("Can't save incomplete data. Please select patient."), -1};
    // When no date is needed, the comparison with the admission is skipped too.
    if (!c.noDateNeeded) {
        // A date that is no date is refused like an empty one: the server
        // would otherwise store a discharge nobody entered.
        if (c.emptyDate || !c.discharge.isValid())
            return Refusal{QStringLiteral("Please provide discharge date."), 0};
        // An equal moment is refused as well: admitted at 10:00:00, the earliest discharge
        // accepted is 10:00:01 when both are whole seconds.
        if (c.discharge <= c.admission)
            return Refusal{QStringLiteral("You can't discharge this patient earlier than the date and time of admission."), 0};
    }
    if (c.requireFindings && c.findings.trimmed().isEmpty())
        return Refusal{QStringLiteral("Please provide diagnosis/findings for the patient."), 1, true};
    // Condition 0 counts as a choice; only a negative value means none.
    if (c.requireCondition && c.condition < 0)
        return Refusal{QStringLiteral("Please provide condition on discharge."), 0};
    return std::nullopt;
}

void writeResult(const Result& r)
{
    Transaction t;
    // The procedure takes its arguments by position: 3 here, 15 from the loops and 9 after them,
    // 27 in all. The loops add five values for each list however short it is, so that later
    // arguments do not shift.
    QVariantList args{r.hospNum, r.visitNum, QStringLiteral("E")};
    for (const QStringList* boxes : {&r.services, &r.doctors, &r.icdCodes})
        for (int i = 0; i < 5; ++i)
            args << boxes->value(i);
    args << r.findings << r.medications << r.chiefComplaints << r.admission << r.discharge << QStringLiteral("8") << r.referralReason
         << r.referredTo << r.user;
    db().call(QStringLiteral("PATIENT_DATA..sp_OR_UpdateOPDHistory"), args);

    // The column updates belong to the same save: one that fails undoes the
    // whole of it, so that no half-written result is left behind.
    Update_DischargeRemarks(r);
    if (r.writeErClasses)
        Update_ERClassIDs(r);
    Update_DateTimeTransferred(r);
    Update_ChiefComplaintIDs(r);
    Update_BriefHistory(r);
    if (r.writeCondition)
        Update_DischargeCondition(r);
    // An open request to admit the patient is withdrawn with the result.
    if (Check_ERAdmittingCommunication(r.hospNum, r.visitNum)) {
        // Only requests whose RecordStatus is null or blank are deleted; those with a status stay.
        db().execute(QStringLiteral("DELETE FROM PATIENT_DATA..tbER_Admitting_Communication "
                                    "WHERE HospNum = ? AND OPDIDnum = ? AND ISNULL(RecordStatus, '') = ''"),
                     {r.hospNum, r.visitNum});
        // This call must stay ahead of the next one, which passes gServerDate as the time of the
        // revocation.
        Get_ServerDate();
        db().call(QStringLiteral("Patient_Data..sp_ER_UpdateProfile"),
                  {r.hospNum, r.visitNum, r.user, QStringLiteral("Revoke for admission"), gServerDate});
    }
    // An error thrown by any step above leaves before this line, so nothing is committed.
    t.commit();
}

} // namespace dischargeorder
