#pragma once
// What the emergency visit's result (its discharge from the emergency room)
// checks and writes, apart from its window: the refusals of a save, the
// discharge moment typed, and the visit's history and result written in one
// transaction. The window reads its boxes into these values and shows the
// answers.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace dischargeorder {

// The discharge moment of a typed "MM/dd/yyyy" date and a time (seconds
// kept, milliseconds dropped); no moment when the text is no date.
QDateTime dischargeMoment(const QString& typedDate, const QTime& time);

// The ticked emergency procedures by their numbers, five places, as the
// load reads them back.
QStringList erClassIds(const QList<bool>& ticked);

// Why a save is refused and which tab of the window shows what it is about.
struct Refusal {
    QString text;
    int tab = -1; // -1 leaves the tab as it is
    bool focusFindings = false;
};

// What a save is checked against.
struct DischargeCheck {
    bool patientChosen = true;
    bool noDateNeeded = false; // admitted, where the hospital takes no discharge date then
    bool emptyDate = false; // the date box was left as its mask
    QDateTime discharge, admission;
    bool requireFindings = false;
    QString findings;
    bool requireCondition = false;
    int condition = -1; // the condition on discharge chosen, -1 for none
};
std::optional<Refusal> dischargeRefusal(const DischargeCheck& check);

// The visit's result as saved.
struct Result {
    QString hospNum, visitNum;
    QString shownAdmissionNo; // the admission number as the window shows it
    QStringList services, doctors, icdCodes; // five each
    QString findings, medications, chiefComplaints;
    QDateTime admission;
    QVariant discharge; // a null date-time when none was typed
    QString referralReason, referredTo;
    QString user;
    QString remarks;
    bool writeErClasses = false;
    QStringList erClassIds;
    QVariant transferred; // a null date-time unless transferred
    QStringList chiefComplaintIds; // three
    QString briefHistory;
    bool writeCondition = false;
    int condition = -1;
};
// Writes the result, its columns, and withdraws an open request to admit the
// patient, in one transaction committed before it returns; any failure
// rolls everything back and passes on.
void writeResult(const Result& result);

} // namespace dischargeorder
