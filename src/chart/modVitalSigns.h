#pragma once
// The vital-sign entry checks and the entry records, apart from the window
// so that each check and each write can be driven on its own.
//
// The six value boxes keep their text as typed; a check reads the number at
// the start of the text (vb::Val: "37.5" -> 37.5, "120/" -> 120, "" -> 0).
// Messages go through MsgBox, so a test answers them with MessageScript.
#include <QDateTime>
#include <QString>
#include <QStringList>

class RecordSet;

// The value boxes, in tab order.
enum class VSBox { Systolic,
                   Diastolic,
                   Temperature,
                   RespiratoryRate,
                   PulseRate,
                   OxygenSaturation,
                   None };

// What the Enter check of a box decided.
enum class VSOutcome {
    GoOn, // accepted: the focus moves on
    Stay, // the user answered No: the focus stays in the box
    BackToSystolic, // the focus goes back to the systolic box
    Emptied, // the value was refused and the box emptied
};

// The monitoring protocols in list order; an entry's code is its position + 1.
const QStringList& VS_Protocols();
// The list position of a protocol code ("1" to "6"), -1 for any other.
int VS_ProtocolIndex(const QString& code);

// A value the boxes may hold: empty, or digits with at most one decimal
// point. "120/80" in one box, "37..5" or "." are not.
bool VS_IsWellFormed(const QString& text);

// The Enter check of one box. `systolic` is the systolic box's text (read
// by the diastolic check). Shows the box's question or message and tells
// where the focus goes.
VSOutcome Check_VitalSignEntry(VSBox box, const QString& text, const QString& systolic);

// The boxes and the protocol chosen, as the save reads them.
struct VSEntry {
    QString systolic, diastolic, temperature, respiratoryRate, pulseRate, oxygenSaturation;
    int protocolIndex = -1; // selected entry of the protocol list, -1 for none
};

// What a save that passed its checks writes.
struct VSValues {
    QString bloodPressure; // "120/80"
    QString protocolCode; // "1" .. "6" or ""
    QString protocolText;
};

// The save's checks, in order: the required values, the systolic ceiling
// and diastolic floor of the settings, then every box's Enter check again
// (skipped for a box left empty), then the protocol and the blood-pressure
// text. The first check that fails shows its message, sets `focus` to the
// box that wants the focus (VSBox::None to leave it) and answers false.
// `rememberedProtocol` is the protocol text of the last save that had a
// protocol selected; `fallbackProtocol` replaces it when no protocol is
// selected and is not null (an edited entry keeps its own protocol).
bool Check_VitalSignSave(const VSEntry& entry, QString& rememberedProtocol, VSValues& out, VSBox& focus,
                         const QString* fallbackProtocol = nullptr);

// The vital-sign list of an admission as the chart shows it, oldest first,
// with the fields "Date / Time", "BLOOD PRESSURE", "Temperature",
// "RESPIRATORY RATE", "Pulse RATE", "Oxygen Saturation", "Encoder",
// "ItemID", "Protocol", "Remarks", "Remarks2", "ScheduleTime", "TransNum".
RecordSet VS_EntryList(const QString& idNum);

// True when that entry of that admission was saved (or last edited) by that
// user. Any failure answers false.
bool Check_VitalSignOwner(const QString& transNum, const QString& idNum, const QString& userID);

// The writes, each one transaction that leaves nothing behind when a step
// fails (DbError reaches the caller).
struct VSRecord {
    QString idNum;
    QDateTime taken;
    VSValues values;
    QString temperature, pulseRate, respiratoryRate, oxygenSaturation;
    QString userID; // the re-validated user
    QString stationID;
};
// A new entry and the monitoring marker; answers the entry's TransNum.
qlonglong Save_NewVitalSign(const VSRecord& r);
// An edited entry and its audit row; false when no entry of that admission
// has that number (nothing is written then).
bool Save_EditedVitalSign(const QString& transNum, const VSRecord& r);
// Deletes an entry of the admission with its audit row; false when there is
// no such entry (nothing is written then).
bool Delete_VitalSign(const QString& transNum, const QString& idNum, const QString& userID, const QString& stationID);
