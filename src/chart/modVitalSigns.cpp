/*
 * Checks vital-sign entries and writes them, keeping each box's text as typed and reading a number
 * from it only for a test. Check_VitalSignEntry judges one box and may ask the user;
 * Check_VitalSignSave adds the required values and the limits from the shared settings, reuses
 * that check for filled boxes, and completes the VSValues once everything has passed. The save
 * functions test no values themselves, so the checks must come first. Edits and deletions match
 * both TransNum and IDNUM and write their audit row in the same transaction.
 */
#include "chart/modVitalSigns.h"
#include "platform/ui/guard.h"
#include "components/clsRequest.h"

#include "platform/db/connection.h"
#include "platform/ui/msgbox.h"
#include "platform/vb/vb.h"
#include "shared/clsSettings.h"
#include "shared/globals.h"

#include <QRegularExpression>

namespace {

const QString kNotification = QStringLiteral("Notification");
const QString kConfirmation = QStringLiteral("Confirmation");

double number(const QString& text) { return vb::Val(text); }

// A Yes/No question; true for Yes.
bool confirmed(const QString& prompt, const QString& title)
{
    return MsgBox(prompt, vbYesNo + vbQuestion, title) == vbYes;
}

// The range test of a box on its number; a value that is not a plain number
// fails it too, so that it gets the box's question rather than passing as
// whatever number it starts with.
bool outOfRange(VSBox box, const QString& text)
{
    if (!VS_IsWellFormed(text))
        return true;
    // An empty text is well formed and reads as 0: it passes for pressure, pulse, respiration and
    // saturation, but falls below 28 for temperature.
    const double v = number(text);
    switch (box) {
    case VSBox::Systolic:
    case VSBox::Diastolic:
        return v > 300 || v < 0;
    case VSBox::Temperature:
        return v > 42 || v < 28;
    case VSBox::RespiratoryRate:
        // No lower limit is needed, since a minus sign already fails VS_IsWellFormed.
        return v > 200;
    case VSBox::PulseRate:
        return v > 200 || v < 0;
    case VSBox::OxygenSaturation:
        return v < 0 || v > 100;
    case VSBox::None:
        break;
    }
    return false;
}

QString auditTime(const QDateTime& t) { return vb::Format(t, QStringLiteral("mm/dd/yyyy hh:mm:ss AM/PM")); }

// Opens no transaction of its own, so the caller must hold one for the change and its audit row to
// stand or fall together. The date is the server's, not the time of the vital signs.
void insertAudit(const QString& idNum, const QString& remarks, const QString& userID, const QString& stationID)
{
    db().execute(QStringLiteral("INSERT INTO STATION..tbStationLogs (Idnum, Transdate, Remarks, UserID, Hostname, StationID) "
                                "VALUES (?, GETDATE(), ?, ?, HOST_NAME(), ?)"),
                 {idNum, remarks, userID, stationID});
}

} // namespace

const QStringList& VS_Protocols()
{
    // Stored codes point into this order, so a new protocol belongs at the end; one inserted
    // earlier would change what existing codes mean.
    static const QStringList list = {
        QStringLiteral("Once Every Shift"),
        QStringLiteral("Every Hour"),
        QStringLiteral("Every 2 hours"),
        QStringLiteral("Every 4 hours"),
        QStringLiteral("Every 15 minutes"),
        QStringLiteral("Every 30 minutes"),
    };
    return list;
}

int VS_ProtocolIndex(const QString& code)
{
    static const QRegularExpression digits(QStringLiteral("^\\s*\\d+\\s*$"));
    if (!digits.match(code).hasMatch())
        return -1;
    // "6" gives 5, while "7" falls past the list. For "0", or digits too long for an int, toInt
    // gives 0, so i is -1 and the range test refuses it.
    const int i = code.trimmed().toInt() - 1;
    return i >= 0 && i < VS_Protocols().size() ? i : -1;
}

bool VS_IsWellFormed(const QString& text)
{
    // The whole number is optional, so blanks pass, as do "37", "37." and ".5"; signs and
    // exponents do not.
    static const QRegularExpression plain(QStringLiteral("^\\s*(\\d+(\\.\\d*)?|\\.\\d+)?\\s*$"));
    return plain.match(text).hasMatch();
}

// For every box but saturation, a Yes to the range question lets the value through, so a systolic
// of 310 can be accepted. Saturation offers no such choice.
VSOutcome Check_VitalSignEntry(VSBox box, const QString& text, const QString& systolic)
{
    switch (box) {
    case VSBox::Systolic:
        if (outOfRange(box, text) && !confirmed(QStringLiteral("Is this entry correct?"), kConfirmation))
            return VSOutcome::Stay;
        return VSOutcome::GoOn;
    case VSBox::Diastolic:
        if (outOfRange(box, text) && !confirmed(QStringLiteral("Is this entry correct?"), kConfirmation))
            return VSOutcome::BackToSystolic;
        // Tested even after a Yes above. Equal values pass, but 80 over 120 is refused. An empty
        // systolic reads as 0, so a diastolic above 0 is refused; Check_VitalSignSave steps around
        // that case.
        if (number(systolic) < number(text)) {
            MsgBox(QStringLiteral("Invalid entry."), vbCritical, QStringLiteral("Warning"));
            return VSOutcome::BackToSystolic;
        }
        return VSOutcome::GoOn;
    case VSBox::Temperature:
        if (outOfRange(box, text)
            && !confirmed(QStringLiteral("Temperature value is unusual, is this entry correct?"), kNotification))
            return VSOutcome::Stay;
        return VSOutcome::GoOn;
    case VSBox::RespiratoryRate:
        if (outOfRange(box, text)
            && !confirmed(QStringLiteral("Respiratory rate value is unusual,is this entry correct?"), kConfirmation))
            return VSOutcome::Stay;
        return VSOutcome::GoOn;
    case VSBox::PulseRate:
        if (outOfRange(box, text)
            && !confirmed(QStringLiteral("Pulse rate  value is unusual, is this entry correct?"), kConfirmation))
            return VSOutcome::Stay;
        return VSOutcome::GoOn;
    case VSBox::OxygenSaturation:
        if (outOfRange(box, text)) {
            MsgBox(QStringLiteral("Please enter valid Oxygen Saturation Value Range 0 - 100."), vbCritical, kNotification);
            // This function has no access to the box itself, so clearing it is left to the caller.
            return VSOutcome::Emptied;
        }
        return VSOutcome::GoOn;
    case VSBox::None:
        break;
    }
    return VSOutcome::GoOn;
}

bool Check_VitalSignSave(const VSEntry& e, QString& rememberedProtocol, VSValues& out, VSBox& focus,
                         const QString* fallbackProtocol)
{
    const bool allowIncomplete = gVSAllowINC;
    // Answers false itself, so that one return statement shows the message, sets the focus and
    // ends the save.
    auto refuse = [&focus](const QString& message, VSBox where) {
        MsgBox(message, vbCritical, kNotification);
        focus = where;
        return false;
    };
    focus = VSBox::None;

    // Required values (a box of blanks counts as filled here).
    if ((e.systolic.isEmpty() || e.diastolic.isEmpty()) && !allowIncomplete)
        return refuse(QStringLiteral("Please enter blood pressure."), VSBox::None);
    if (e.temperature.isEmpty() && !allowIncomplete)
        return refuse(QStringLiteral("Please enter body temperature."), VSBox::Temperature);
    // Pulse rate and oxygen saturation have no such test: left empty, they pass and are skipped in
    // the loop below.
    if (e.respiratoryRate.isEmpty() && !allowIncomplete)
        return refuse(QStringLiteral("Please enter respiratory rate."), VSBox::RespiratoryRate);

    // The department's limits.
    const int systolicMax = gSettings->SystolicMax();
    const int diastolicMin = gSettings->DiastolicMin();
    // The limit itself is allowed: with a ceiling of 180, 180 passes and 181 is refused. No
    // question can override it, unlike the range check of the box.
    if (!(allowIncomplete && e.systolic.trimmed().isEmpty()) && number(e.systolic) > systolicMax)
        return refuse(QStringLiteral("Please verify the Systolic. It must be equal or lesser than ")
                          + QString::number(systolicMax) + QLatin1Char('.'),
                      VSBox::Systolic);
    // An empty diastolic reads as 0 and would fall below a floor such as 40, so it is exempt when
    // incomplete entries are allowed.
    if (!(allowIncomplete && e.diastolic.trimmed().isEmpty()) && number(e.diastolic) < diastolicMin)
        return refuse(QStringLiteral("Please verify the Diastolic. It must be equal or greater than ")
                          + QString::number(diastolicMin) + QLatin1Char('.'),
                      VSBox::Diastolic);

    // The Enter checks again: a value never confirmed with Enter gets the
    // same question or refusal here. Empty boxes were judged above.
    const struct {
        VSBox box;
        const QString& text;
    } boxes[] = {{VSBox::Systolic, e.systolic},
                 {VSBox::Diastolic, e.diastolic},
                 {VSBox::Temperature, e.temperature},
                 {VSBox::RespiratoryRate, e.respiratoryRate},
                 {VSBox::PulseRate, e.pulseRate},
                 {VSBox::OxygenSaturation, e.oxygenSaturation}};
    // The array's order is the order of the questions. Several unusual values bring several
    // questions, and the first refusal ends the save.
    for (const auto& b : boxes) {
        if (b.text.trimmed().isEmpty())
            continue;
        // Without this, a diastolic of 80 would be compared with a systolic of 0 and refused. A
        // malformed or out-of-range diastolic still goes to the full check.
        if (b.box == VSBox::Diastolic && e.systolic.trimmed().isEmpty() && VS_IsWellFormed(b.text)
            && !outOfRange(b.box, b.text))
            continue; // nothing to compare the diastolic with
        switch (Check_VitalSignEntry(b.box, b.text, e.systolic)) {
        case VSOutcome::GoOn:
            break;
        case VSOutcome::Stay:
        case VSOutcome::Emptied:
            focus = b.box;
            return false;
        case VSOutcome::BackToSystolic:
            focus = VSBox::Systolic;
            return false;
        }
    }

    // The protocol.
    if (e.protocolIndex >= 0 && e.protocolIndex < VS_Protocols().size()) {
        // Index 1, "Every Hour", becomes code "2"; VS_ProtocolIndex turns it back.
        out.protocolCode = QString::number(e.protocolIndex + 1);
        out.protocolText = VS_Protocols().at(e.protocolIndex);
        // Set only after all checks have passed, so a refused save leaves the remembered text
        // alone.
        rememberedProtocol = out.protocolText;
    } else {
        // With nothing selected the code is empty, yet the text may not be: it comes from the
        // fallback or the last selection.
        out.protocolCode.clear();
        out.protocolText = fallbackProtocol ? *fallbackProtocol : rememberedProtocol;
    }

    // When incomplete entries are allowed, a missing half leaves its side blank, as in "/80", or
    // just "/" with both missing.
    out.bloodPressure = e.systolic.trimmed() + QLatin1Char('/') + e.diastolic.trimmed();
    return true;
}

RecordSet VS_EntryList(const QString& idNum)
{
    return clsRequest::VitalSigns(idNum);
}

bool Check_VitalSignOwner(const QString& transNum, const QString& idNum, const QString& userID)
{
    bool ok = false;
    const qlonglong key = transNum.trimmed().toLongLong(&ok);
    if (!ok)
        return false;
    try {
        // Save_EditedVitalSign overwrites NInitial with its own user, so an edit passes the
        // ownership on.
        const RecordSet rs = db().open(QStringLiteral("SELECT 1 FROM STATION..TBNURSEVITALSIGNS "
                                                      "WHERE TransNum = ? AND IDNUM = ? AND NInitial = ? LIMIT 1"),
                                       {key, idNum, userID});
        return !rs.Eof();
    } catch (...) {
        // Unlike in the writes below, the error stops here: a user who cannot be confirmed as
        // owner counts as not the owner.
        LogDroppedFailure("checking the vital-sign record's owner");
        return false;
    }
}

qlonglong Save_NewVitalSign(const VSRecord& r)
{
    Transaction t;
    // Arguments go by position: pulse comes before respiration, saturation after the user, and the
    // protocol's text before its code.
    const RecordSet rs = db().call(QStringLiteral("STATION..Nurse_UpdateVitalSigns"),
                                   {r.idNum, r.taken, r.values.bloodPressure, r.temperature, r.pulseRate,
                                    r.respiratoryRate, r.userID, r.oxygenSaturation, r.values.protocolText,
                                    r.values.protocolCode, QStringLiteral("DONE"), QString()});
    // 0 stands for a procedure that returned no row; the marker call and the commit follow all the
    // same.
    const qlonglong transNum = rs.Eof() ? 0 : rs.Fields(QStringLiteral("TransNum")).toLongLong();
    // This list is shorter than the one above: it carries neither the time taken nor the
    // saturation.
    db().call(QStringLiteral("STATION..sp_Update_MarkerForMonitor"),
              {r.idNum, r.values.bloodPressure, r.temperature, r.pulseRate, r.respiratoryRate, r.userID,
               r.values.protocolText, r.values.protocolCode, QStringLiteral("DONE")});
    t.commit();
    return transNum;
}

bool Save_EditedVitalSign(const QString& transNum, const VSRecord& r)
{
    bool ok = false;
    const qlonglong key = transNum.trimmed().toLongLong(&ok);
    if (!ok)
        return false;
    Transaction t;
    const int changed = db().execute(QStringLiteral("UPDATE STATION..TBNURSEVITALSIGNS SET TRANSDATE = ?, BP = ?, "
                                                    "TEMPERATURE = ?, PULSERATE = ?, RESPRATE = ?, NInitial = ?, O2Sat = ?, "
                                                    "Protocol = ?, ProcItemID = ? WHERE TransNum = ? AND IDNUM = ?"),
                                     {r.taken, r.values.bloodPressure, r.temperature, r.pulseRate, r.respiratoryRate,
                                      r.userID, r.oxygenSaturation, r.values.protocolText, r.values.protocolCode, key,
                                      r.idNum});
    // Leaves before the audit row and the commit, so a number belonging to another admission is
    // neither changed nor logged.
    if (changed == 0)
        return false;
    // The log keeps the new values, not the ones replaced. An empty value still gets its
    // semicolon, so each part keeps its place: key, time, pressure, temperature, pulse,
    // respiration, saturation, protocol text and code.
    const QStringList parts = {QString::number(key), auditTime(r.taken), r.values.bloodPressure,
                               r.temperature, r.pulseRate, r.respiratoryRate,
                               r.oxygenSaturation, r.values.protocolText, r.values.protocolCode};
    insertAudit(r.idNum, QStringLiteral("UPDATE VITAL SIGNS: ") + parts.join(QLatin1Char(';')), r.userID, r.stationID);
    t.commit();
    return true;
}

bool Delete_VitalSign(const QString& transNum, const QString& idNum, const QString& userID, const QString& stationID)
{
    bool ok = false;
    const qlonglong key = transNum.trimmed().toLongLong(&ok);
    if (!ok)
        return false;
    Transaction t;
    const int changed = db().execute(QStringLiteral("DELETE FROM STATION..TBNURSEVITALSIGNS WHERE TransNum = ? AND IDNUM = ?"),
                                     {key, idNum});
    if (changed == 0)
        return false;
    // Only the entry's number is logged; its deleted values are not kept here.
    insertAudit(idNum, QStringLiteral("DELETE VITAL SIGNS: ") + QString::number(key), userID, stationID);
    t.commit();
    return true;
}
