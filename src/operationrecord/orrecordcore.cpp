/*
 * Decides whether an operation record may be saved, and writes it. recordRefusal walks its rules
 * in a fixed order and answers the first one broken; writeRecord calls the save procedure, takes
 * the record's number from its answer and uses that number for each later write, all within one
 * transaction. Problems found by the check come back as values, problems met while writing are
 * thrown as DbError.
 */
#include "operationrecord/orrecordcore.h"

#include "platform/db/connection.h"
#include "shared/modCommon.h"

namespace orrecord {

namespace {

// Spaces count as blank, and so does an empty list: a required group for which the window hands
// over no boxes is refused.
bool allBlank(const QStringList& boxes)
{
    for (const QString& b : boxes)
        if (!b.trimmed().isEmpty())
            return false;
    return true;
}

Refusal refusal(const QString& text, bool critical, Refusal::Focus focus, bool resetSearch = false)
{
    return Refusal{text, critical, focus, resetSearch};
}

} // namespace

// The match is exact and minds capitals, so "medium" gives an empty code. The codes do not follow
// the size of the procedure: Medium is 1, Minor is 2, Major is 3.
QString categoryCode(const QString& t)
{
    if (t == QLatin1String("Medium"))
        return QStringLiteral("1");
    if (t == QLatin1String("Minor"))
        return QStringLiteral("2");
    if (t == QLatin1String("Major"))
        return QStringLiteral("3");
    if (t == QLatin1String("Open Heart"))
        return QStringLiteral("4");
    if (t == QLatin1String("NSVD"))
        return QStringLiteral("5");
    return QString();
}

// Works on its own copy, so the caller's text stays as typed: "patient's" is answered as
// "patient`s".
QString noApostrophes(QString text)
{
    return text.replace(QLatin1Char('\''), QLatin1Char('`'));
}

// procedureKnown and surgeonsKnown must be set for each check, as calling an empty std::function
// throws; the two anesthesia questions are needed only while their require flag is on. The order
// of the rules is what the user meets, so moving one changes which message and box come first.
std::optional<Refusal> recordRefusal(const RecordCheck& c)
{
    using F = Refusal::Focus;
    // With procedureFirst on, a known procedure is asked about again further down, so the window's
    // question must bear being run twice in one check.
    if (c.procedureFirst && !c.procedureKnown())
        return refusal(QStringLiteral("Please provide operation procedure."), true, F::Procedure, true);
    if (c.requirePhicCode && c.phicCode.trimmed().isEmpty())
        return refusal(QStringLiteral("Can't save blank PHIC Code and RVS. Please enter RVS."), true, F::PhicCode);
    if (!c.surgeonsKnown())
        return refusal(QStringLiteral("Please provide the surgeons."), true, c.surgeonAtFault ? c.surgeonAtFault() : F::FirstSurgeon, true);
    if (c.requireAnesthesiologist && !c.anesthesiologistKnown())
        return refusal(QStringLiteral("Please provide the anesthesiologists."), true, F::Anesthesiologist, true);
    if (c.requireAnesthesia && !c.anesthesiaGiven())
        return refusal(QStringLiteral("Please provide anesthesia type."), true, F::Anesthesia, true);
    if (!c.procedureKnown())
        return refusal(QStringLiteral("Please provide operation procedure."), true, F::Procedure, true);
    if (c.requireCirculating && allBlank(c.circulating))
        return refusal(QStringLiteral("Please provide circulating nurses."), true, F::CirculatingNurse);
    if (c.requireScrub && allBlank(c.scrub))
        return refusal(QStringLiteral("Please provide scrub nurses."), true, F::ScrubNurse);
    if (c.room.trimmed().isEmpty())
        return refusal(QStringLiteral("Please provide OR room."), true, F::Room);
    if (c.requireProphylaxis && c.prophylaxis.isEmpty())
        return refusal(QStringLiteral("Please provide Antibiotic Prophylaxis Given."), true, F::Prophylaxis);
    // Each time must be strictly later than the one before. In at 08:00, anesthesia 08:15, cutting
    // 08:30 and closing 10:00 pass; cutting at 08:15 is refused because equal times are not
    // enough.
    if (c.timeChain) {
        if (c.anesthesiaTime <= c.timeIn)
            return refusal(QStringLiteral("Anesthesia time must not be the same or earlier than Patient Time In."), false, F::AnesthesiaTime);
        if (c.cuttingTime <= c.anesthesiaTime)
            return refusal(QStringLiteral("Cutting time must not be the same or earlier than Anesthesia Time."), false, F::CuttingTime);
        if (c.closingTime <= c.cuttingTime)
            return refusal(QStringLiteral("Closing time must not be the same or earlier than Cutting Time."), false, F::ClosingTime);
        // The anesthesia's end joins the chain only when it is recorded. With closing at 10:00,
        // done at 10:10 and out at 10:10 the record is refused; without a recorded end the same
        // time out passes, being compared with closing.
        if (c.anesthesiaDone) {
            if (c.anesthesiaDoneTime <= c.closingTime)
                return refusal(QStringLiteral("Anesthesia Done Time must not be the same or earlier than Closing Time."), false,
                               F::AnesthesiaDoneTime);
            if (c.timeOut <= c.anesthesiaDoneTime)
                return refusal(QStringLiteral("Patient Time Out must not be the same or earlier than Anesthesia Done Time."), false,
                               F::TimeOut);
        } else if (c.timeOut <= c.closingTime) {
            return refusal(QStringLiteral("Patient Time Out must not be the same or earlier than Closing Time."), false, F::TimeOut);
        }
    }
    // Checked even when the time chain is off. An operation on the day of Date Out passes.
    if (c.operationDate > c.dateOut)
        return refusal(QStringLiteral("Operation Date must not be later than Date Out."), false, F::OperationDate);
    if (c.specimen) {
        if (c.specimenOut <= c.specimenIn)
            return refusal(QStringLiteral("Specimen out time must not be the same or earlier than Specimen in Time."), false,
                           F::SpecimenOut);
        // A specimen cannot be taken before the patient came in.
        if (c.specimenIn.date() < c.operationDate)
            return refusal(QStringLiteral("Specimen In Date must not be earlier than Date In."), false, F::SpecimenInDate);
    }
    if (c.requireOperativeDiagnosis) {
        if (c.preOpDiagnosis.isEmpty())
            return refusal(QStringLiteral("Please provide Prep-Operative Diagnosis."), true, F::PreOpDiagnosis);
        if (c.postOpDiagnosis.isEmpty())
            return refusal(QStringLiteral("Please provide Post-Operative Diagnosis."), true, F::PostOpDiagnosis);
    }
    return std::nullopt;
}

void Update_RecordColumn(const QString& operatingNumber, const QString& column, const QVariant& value)
{
    QVariant v = value;
    // Only text is converted; numbers, dates and other types are stored as they came.
    if (v.typeId() == QMetaType::QString)
        v = noApostrophes(v.toString());
    // A column name cannot be a bound parameter, so it is put into the statement itself, while the
    // value and the number are bound.
    const int changed = db().execute(QStringLiteral("UPDATE STATION..tbOrMasterFile SET %1 = ? WHERE OperatingNum = ?").arg(column),
                                     {v, operatingNumber.toLongLong()});
    if (changed != 1)
        throw DbError(QStringLiteral("Operation record %1 could not be updated (%2).").arg(operatingNumber, column));
}

QString writeRecord(const Record& r, const std::function<void(const QString&)>& extras)
{
    // Opened before the save procedure runs, so that a throw from any later step also takes back
    // the row that procedure wrote.
    Transaction t;
    RecordSet saved = db().call(QStringLiteral("STATION..sp_Save_ORDiagnosis"), r.values);
    const QString number = saved.Eof() ? QString() : saved.Fields(QStringLiteral("OperatingNum")).toString();
    // No row, an empty number and "0" all count as not saved. It has to stop here, since the
    // writes below find the record by this number.
    if (number.isEmpty() || number == QLatin1String("0"))
        throw DbError(QStringLiteral("The operation record was not saved: the database gave it no number."));
    // Written in list order, so if a column is listed twice the later value stays.
    for (const Column& c : r.columns)
        Update_RecordColumn(number, c.name, c.value);
    if (extras)
        extras(number);
    // A signatory replaced since the last save loses his signature with this
    // save, audited under the user who saved.
    for (const Withdrawal& w : r.withdrawn) {
        // The signatory and the date of signing are cleared together, so no date is left standing
        // without its signatory.
        db().execute(QStringLiteral("UPDATE STATION..tbOrMasterFile SET %1 = NULL, %2 = NULL WHERE OperatingNum = ?").arg(w.idColumn, w.dateColumn),
                     {number.toLongLong()});
        Save_StationLog(r.idNum, w.audit, r.user, QStringLiteral("OR"));
    }
    // The number is answered only after the commit, so a caller that receives one has a stored
    // record.
    t.commit();
    return number;
}

} // namespace orrecord
