#pragma once
// How a line of an entry screen behaves, written once for the charge screen,
// the assessment windows and the windows built on them: exact money, the
// typed line, the row rules and posting. Nothing here knows a widget; each
// screen reads its grid into lines, hands the rules its own policy and shows
// their answers in its own words.
#include "platform/vb/money.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class Connection;
struct ChargePatient;

namespace entry {

// ---- Bounds -------------------------------------------------------------------

// What a line can hold: quantities 1 to 9,999, unit prices below 10^9.
constexpr qint64 kMaxQuantity = 9999;
constexpr qint64 kMaxPriceCents = 100000000000; // 10^9 in cents

enum class Refusal { None,
                     NotANumber,
                     NotPositive,
                     NotWhole,
                     TooLarge,
                     Negative,
                     DecimalComma }; // a comma where a decimal point belongs ("2,5")

struct QuantityCheck {
    Refusal refusal = Refusal::None;
    Decimal value;
};
// A typed or pasted quantity: a positive number up to kMaxQuantity, whole
// unless the hospital allows decimal quantities (four places at most).
// The slash of a fraction ("1/2") is not a number.
QuantityCheck checkQuantity(const QString& text, bool wholeOnly = true);
// The hospital's quantity rule, the same on every screen that takes a
// quantity: whole numbers only, written in digits alone with no blank or
// comma (Check_QtyDigits), unless the hospital allows decimal quantities
// (its switch ORDecimalQty). Text that is no plain number is judged by the
// number it starts with: none above zero ("nan", "inf", a word) is not
// positive, one beyond the bound ("1e999") too large.
QuantityCheck checkQuantityRule(const QString& text);
// Hours of oxygen, taken as typed: a fraction, zero or nothing at all
// (an empty cell); only text that is no number, or more hours than a line
// holds, is refused.
QuantityCheck checkHours(const QString& text);
// What an hours cell shows of the hours taken: the number priced and
// stored ("1,000" shows 1000), nothing for a cell left empty.
QString hoursText(const QString& typed, const QuantityCheck& hours);
// The words of a quantity the rule refuses; `notPositive` says in the
// screen's own words that a quantity must be above zero. Text that starts
// with a number and is none (decimals allowed) is told what a quantity is.
QString quantityRefusalText(Refusal r, const QString& notPositive);

struct PriceCheck {
    Refusal refusal = Refusal::None;
    Money value;
};
// A typed or pasted unit price: 0 or more, below kMaxPriceCents. Thousands
// commas are allowed; an empty text is 0.
PriceCheck checkPrice(const QString& text);
// A typed or pasted total amount: above zero, at most what the largest line
// (the most units at the highest price) can come to.
PriceCheck checkAmount(const QString& text);
// The words of a price refusal, the same on every screen.
QString priceRefusalText(Refusal r);
// The words of a quantity beyond the bound.
QString quantityTooLargeText();

// ---- The line -----------------------------------------------------------------

// One line of an entry grid. A number that is missing from its cell is
// nothing, not 0: completeness tells an empty cell from a zero.
struct EntryLine {
    QString dept, item, description;
    std::optional<Decimal> quantity;
    std::optional<Money> unitPrice, amount;
    Money basePrice; // the price as looked up: the floor of a typed price
    QString location; // the stock location of a medicine or supply ("" for a service)
    QString arCode, package, dosage, markUp;
    bool stat = false; // the line was answered STAT/holiday
    bool psi = false; // an oxygen line priced from a PSI reading
    int row = -1; // where the line stands on its screen, for the screen's own columns
    bool isStock() const { return !location.trimmed().isEmpty(); }
};

// ---- Row rules ----------------------------------------------------------------

// What makes a line complete on one screen.
struct CompletePolicy {
    // The amount column takes part (the screen shows amounts).
    bool amountShown = true;
    // The amount cell must be filled even when amounts are hidden.
    bool amountRequired = false;
    // A zero amount completes a line (one client's rule).
    bool zeroAmountCompletes = false;
    // A package's zero-amount sub-item completes its line.
    bool packageZeroCompletes = false;
    // A line this answers true for is complete once its first columns are
    // filled, whatever its amount (procedures charged at zero).
    std::function<bool(const EntryLine&)> completeWithoutAmount;
};
bool isComplete(const EntryLine& line, const CompletePolicy& policy);
// Whether a complete line's amount may be saved: above zero, unless the
// screen hides amounts and needs none, or the policy takes the line at zero.
// A line that fails this is refused before any slip or number is drawn.
bool hasSaveableAmount(const EntryLine& line, const CompletePolicy& policy);

// What a screen counts as the same item entered twice.
struct DuplicatePolicy {
    // The department is part of the key (a request window holds one
    // department's items and compares the item alone).
    bool byDepartment = true;
    // The last line takes part; a window whose last line is the one being
    // typed leaves it out.
    bool lastLineToo = true;
};
// The index of another line (any but `current`) with the same item, of the
// same department unless the policy says otherwise; -1 when there is none.
// Codes are compared trimmed, case counting.
int duplicateOf(const QList<EntryLine>& lines, int current, const QString& dept, const QString& item,
                const DuplicatePolicy& policy = {});
// Whether two lines share department, item and description (blank lines
// are not the same item).
bool Has_DuplicateRows(const QList<EntryLine>& lines);
// Whether a described line's amount is zero (an amount not given counts as
// zero).
bool Has_ZeroAmountRows(const QList<EntryLine>& lines);
// Whether the code is one of the listed departments.
bool isListedDepartment(const QStringList& departments, const QString& code);

// The rate column of a rate letter among "A" to `last`: 0 for "A"; nothing
// for any other text.
std::optional<int> rateColumn(const QString& letter, QChar last);

// A mark-up chosen for a price: a factor (the older table), a share added
// ("*": 0.1 adds 10 per cent) or an amount added ("+").
struct MarkUp {
    enum class Op { None,
                    Factor,
                    Share,
                    Add };
    Op op = Op::None;
    Decimal value;
};
struct MarkedUp {
    Money price; // to the centavo, as a line shows it
    ExactMoney exact; // as worked out: a line's amount is worked from it
    QString note; // what the line records of the mark-up ("" for none)
};
MarkedUp applyMarkUp(ExactMoney price, const MarkUp& markUp);

// What the user chose on a line while it was priced, kept with the line so
// that the line can be priced again (when the patient has moved to another
// room) with the same choices, without asking again: a flat add-on stays its
// amount and a percentage its percentage. Written into a hidden cell of the
// line; an empty cell is a line without choices.
struct LineChoices {
    MarkUp markUp; // the mark-up picked for it
    bool afterTime = false; // raised for the hour or a holiday
    bool portable = false; // the portable machine's fee added
    std::optional<Decimal> units; // the units its amount was worked from (a PSI reading's, hours), where they are not its quantity
    QString toText() const;
    static LineChoices fromText(const QString& text);
};

// ---- Typed prices -------------------------------------------------------------

// How one screen takes a unit price typed into a line.
struct PricePolicy {
    // Lines this answers true for take the typed figure as their total:
    // their unit price is that total spread over the quantity.
    std::function<bool(const EntryLine&)> typedIsTotal;
    // Lines this answers true for refuse a price below their base price.
    std::function<bool(const EntryLine&)> floored;
};
struct TypedPrice {
    enum class Outcome { Priced,
                         BelowBase, // the line keeps its base price
                         NoQuantity }; // a total cannot be spread over no units
    Outcome outcome = Outcome::Priced;
    Money unitPrice, amount; // what the line holds afterwards
    ExactMoney exactAmount; // that amount before it was rounded, for a fee on it
};
TypedPrice priceTyped(const EntryLine& line, Money typed, const PricePolicy& policy);

// ---- Medicines and supplies ---------------------------------------------------

// How one screen takes a medicine or supply typed into a line's item column.
struct StockItemPolicy {
    // Which typed text is looked up as a code; any other goes through the
    // pick list. Digits: only digits ("0" is a code). PositiveNumber: text
    // that starts with a number above zero ("0012" is a code, "0" is not).
    enum class Code { Digits,
                      PositiveNumber };
    Code code = Code::Digits;
    // A pick list closed without a choice ends the entry without a word;
    // otherwise the empty choice is looked up and not found.
    bool quietWhenNothingPicked = true;
    QString notFound = QStringLiteral("Item code does not exist.");
    QString duplicate = QStringLiteral("Can't charge the same Medicine/Supply.");
    // Asks whether to repeat an item posted to the patient today.
    bool askPostedToday = true;
    // Refuses items restricted for cash-basis patients (where the hospital does).
    bool cashBasisRestriction = true;
    // List-cost admissions and company prices; without them an out-patient
    // visit takes the out-patient price by its rate type or the setting.
    bool clientPrices = true;
    // The flag of the line's receivable account code.
    QString arFlag = QStringLiteral("1");
};
// Whether typed item text is looked up as a code under the rule.
bool searchedAsCode(const QString& text, StockItemPolicy::Code rule);
// Whether a text starts with a number above zero ("12ab", "0012"; not "0",
// "-3" or "abc").
bool startsPositive(const QString& text);

// An oxygen line priced from a PSI reading: the units charged (one below
// 100 PSI, then hundreds of PSI).
Decimal psiUnits(int reading);
// The units of a PSI line: `computation` 1 charges the reading as a plain
// quantity; otherwise psiUnits.
Decimal psiQuantity(int reading, int computation);
// The amount of a line: unit price times quantity, plus the STAT surcharge
// (a per cent of the unit price) when the line is STAT, worked out exactly
// and rounded to the cent once.
// `statPerUnit` charges the surcharge on every unit instead of once.
Money lineAmount(Money price, Decimal quantity, bool stat, Decimal statRate, bool statPerUnit = false);
// The same of a unit price worked out beyond the centavo, before it is rounded.
ExactMoney exactLineAmount(ExactMoney price, Decimal quantity, bool stat, Decimal statRate, bool statPerUnit = false);

// ---- Posting -------------------------------------------------------------------

// How one screen writes its lines. Every step runs on the connection the
// posting was given, inside its one transaction.
struct PostingPolicy {
    CompletePolicy complete;
    // A line recorded already under this number (a save that failed half
    // way) is not written twice.
    std::function<bool(Connection&, const EntryLine&)> alreadyPosted;
    std::function<void(Connection&, const ChargePatient&, const EntryLine&)> writeLine;
    // Runs after the last line, still inside the transaction: package items,
    // audit rows.
    std::function<void(Connection&, const ChargePatient&)> afterLines;
};
// Writes every complete line of the patient in one transaction, committed
// before it returns; any failure rolls everything back and passes on.
// Answers how many lines were written.
int post(Connection& c, const ChargePatient& patient, const QList<EntryLine>& lines, const PostingPolicy& policy);

} // namespace entry
