#pragma once
// What refuses a save of an entry grid before anyone is asked to sign,
// written once for the charge screen, the receivable window and the
// assessment windows: a blank grid, a line without its quantity, no
// descriptions at all, the same item twice, zero amounts, lines that are not
// finished, and a medicine without its dosage. Each window's policy says
// which of them it applies and in which words; the window shows them and
// does what each asks of its controls.
#include "entry/entryline.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace entry {

// One line of the grid as the save looks at it.
struct SaveLine {
    EntryLine line; // its cells as the core reads them (an empty quantity cell is none)
    bool hasData = false; // anything was typed into it
    bool complete = false; // complete by the window's own rules
};

// Why a save is refused and what the window does about it.
struct SaveRefusal {
    enum class Focus { None,
                       Name, // the walk-in patient's name
                       Entry, // the cell editor's box
                       Grid };
    QString text;
    bool information = false; // else an exclamation
    Focus focus = Focus::None;
    bool cancelEntry = false; // the cell editor gives up what it holds
};

// Which of the refusals a window applies, and its words.
struct SavePolicy {
    // A patient's name is asked first (a walk-in); empty when the window has none.
    bool nameRequired = false;
    QString name;
    // A grid of one line is blank when that line holds nothing at all, or
    // when its department is empty.
    enum class Blank { NoData,
                       NoDepartment };
    Blank blank = Blank::NoData;
    QString blankGrid; // the words of a blank grid
    SaveRefusal::Focus blankFocus = SaveRefusal::Focus::Grid;
    // Each line without its quantity is named, not only the first.
    bool everyMissingQuantity = false;
    QString noDescriptions; // the words when no line has a description
    // The same department, item and description on two lines, as the
    // window's check answers (Has_DuplicateRows under its own name); none
    // where the window does not check.
    std::function<bool(const QList<EntryLine>&)> duplicates;
    // A described line whose amount is zero (the hospital's notice), as the
    // window's check answers (Has_ZeroAmountRows under its own name).
    std::function<bool(const QList<EntryLine>&)> zeroAmounts;
    // A line begun and not finished is named by its number.
    bool unfinishedLines = false;
    // How a line whose amount cannot be posted is refused: not at all, a
    // described line that is not complete, or a complete line whose amount
    // the completeness below would not save.
    enum class Amounts { None,
                         DescribedIncomplete,
                         CompleteUnsaveable };
    Amounts amounts = Amounts::None;
    CompletePolicy complete;
    // At least one line must be complete.
    bool needsCompleteLine = false;
};

// A described line without its quantity: the words that ask for it, and the
// cell editor gives up what it holds. Nothing when the line has its
// quantity or no description. Every window that saves typed lines asks
// for a missing quantity this way.
std::optional<SaveRefusal> missingQuantity(const EntryLine& line);
// The first line of the grid that misses its quantity.
std::optional<SaveRefusal> firstMissingQuantity(const QList<EntryLine>& lines);
// A line's quantity cell as the save reads it: an empty cell is none.
std::optional<Decimal> quantityCell(const QString& text);

// Every refusal the lines meet, in the order the user meets them: all
// lines without their quantity when the policy names each of them, else
// the first refusal alone. Empty when the lines may be saved.
QList<SaveRefusal> saveRefusals(const QList<SaveLine>& lines, const SavePolicy& policy);

// Where the hospital posts medicines with their dosage: the words for the
// first complete line of a pharmacy department (as `pharmacy` answers)
// that has none, shown as a critical error. Nothing when every such line
// has its dosage.
std::optional<QString> dosageRefusal(const QList<SaveLine>& lines, const std::function<bool(const QString& dept)>& pharmacy);

} // namespace entry
