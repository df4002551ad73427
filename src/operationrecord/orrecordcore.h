#pragma once
// What the operation record checks and writes, apart from its windows: the
// refusals of a save in the order the user meets them, the category's code,
// and the record written with its columns and withdrawn signatures in one
// transaction. The record windows read their boxes into these values and
// show the answers.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

namespace orrecord {

// The stored code of a procedure category ("" for none chosen).
QString categoryCode(const QString& category);
// Apostrophes of free text become backticks before they are stored.
QString noApostrophes(QString text);

// Why a save is refused, and the box it names: the window shows that box,
// whichever tab holds it, and puts the focus in it.
struct Refusal {
    enum class Focus { None,
                       PhicCode,
                       CirculatingNurse,
                       ScrubNurse,
                       Room,
                       Prophylaxis,
                       PreOpDiagnosis,
                       PostOpDiagnosis,
                       Procedure,
                       FirstSurgeon,
                       SecondSurgeon,
                       ThirdSurgeon,
                       Anesthesiologist,
                       Anesthesia,
                       AnesthesiaTime,
                       CuttingTime,
                       ClosingTime,
                       AnesthesiaDoneTime,
                       TimeOut,
                       OperationDate,
                       SpecimenInDate,
                       SpecimenOut };
    QString text;
    bool critical = true; // else information
    Focus focus = Focus::None;
    bool resetSearch = false; // the code boxes go back to searching
};

// What a save is checked against: the boxes' texts and the settings in force.
struct RecordCheck {
    bool procedureFirst = false; // the procedure is asked before anything else
    // The window's questions about the procedure and the staff, each asked
    // only when a rule comes to it, as a look-up changes the code search's
    // mode.
    std::function<bool()> procedureKnown, surgeonsKnown, anesthesiologistKnown, anesthesiaGiven;
    // The surgeon box a refusal of the surgeons names (the first when unset).
    std::function<Refusal::Focus()> surgeonAtFault;
    bool requirePhicCode = true;
    QString phicCode;
    bool requireAnesthesiologist = true;
    bool requireAnesthesia = true;
    bool requireCirculating = true;
    QStringList circulating; // both nurses and the others box
    bool requireScrub = true;
    QStringList scrub;
    QString room;
    bool requireProphylaxis = false;
    QString prophylaxis;
    // The times of the operation follow each other.
    bool timeChain = true;
    bool anesthesiaDone = false; // the anesthesia's end is recorded
    QDateTime timeIn, anesthesiaTime, cuttingTime, closingTime, anesthesiaDoneTime, timeOut;
    QDate operationDate, dateOut;
    bool specimen = false;
    QDateTime specimenIn, specimenOut;
    bool requireOperativeDiagnosis = false;
    QString preOpDiagnosis, postOpDiagnosis;
};
// The first rule the record breaks; nothing when it may be saved.
std::optional<Refusal> recordRefusal(const RecordCheck& check);

// One column of the record written after the save procedure.
struct Column {
    QString name;
    QVariant value;
};
// A signature taken back because its signatory was replaced.
struct Withdrawal {
    QString idColumn, dateColumn, audit;
};
struct Record {
    QString idNum, user;
    QVariantList values; // the save procedure's arguments
    QList<Column> columns;
    QList<Withdrawal> withdrawn;
};
// Writes the record in one transaction, committed before it returns: the
// save procedure, the columns, what `extras` adds under the record's number,
// the withdrawn signatures and their audit. Answers the record's number;
// any failure rolls everything back and passes on.
QString writeRecord(const Record& record, const std::function<void(const QString& number)>& extras = {});
// Writes one column of a saved record; column names come from the window's
// own lists, never from a user. A column that cannot be written (the record
// gone included) fails the save it belongs to, which is then rolled back
// rather than reported as saved.
void Update_RecordColumn(const QString& operatingNumber, const QString& column, const QVariant& value);

} // namespace orrecord
