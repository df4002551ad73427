#pragma once
// What an assessment checks and numbers, apart from its windows: the
// refusals of a save in the order the user meets them, and the assessment
// numbers drawn from the station's counters. The windows read their grid
// into these values and show the answers.
#include "entry/entryline.h"
#include "entry/saverules.h"

#include <QList>
#include <QString>

#include <optional>

class Connection;

// Which counter and format an assessment number comes from.
enum class AssessmentKind { Cash,
                            WalkIn,
                            Clinical };

// Draws the next assessment number of a kind on the given connection: one
// update advances the counter and hands back the value it had, so two
// workstations never draw the same number. "" when the counter row is missing.
QString Draw_AssessmentNumber(Connection& c, AssessmentKind kind);
// The number a counter value gives, without drawing.
QString Format_AssessmentNumber(qlonglong counter, AssessmentKind kind);

namespace assessment {

// One row of the entry grid as shown, the first data row first.
struct GridRow {
    QString dept, description, quantity;
    bool hasEntry = false; // anything was typed into the row
    bool complete = false;
};

// Why a save is refused and what the window does about it.
using Refusal = entry::SaveRefusal;

// The first rule a save breaks, before anyone is asked to sign, as the
// entry screens' save rules give it in the assessment's words; nothing when
// the lines may be saved. `lines` are the grid's rows as entry lines,
// judged by `policy`.
std::optional<Refusal> saveRefusal(AssessmentKind kind, const QString& walkInName, const QList<GridRow>& rows,
                                   const QList<entry::EntryLine>& lines, const entry::CompletePolicy& policy);

} // namespace assessment
