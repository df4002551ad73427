#pragma once
// How a line of an entry screen behaves, written once for the charge screen,
// the assessment windows and the windows built on them: exact money, the
// typed line, the row rules and posting. Nothing here knows a widget; each
// screen reads its grid into lines, hands the rules its own policy and shows
// their answers in its own words.
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class Connection;
struct ChargePatient;

namespace entry {

// A decimal with four places (quantities, rates, factors), exact.
class Decimal {
public:
    static constexpr qint64 kScale = 10000;
    constexpr Decimal() = default;
    static constexpr Decimal fromUnits(qint64 units)
    {
        Decimal d;
        d.m_units = units;
        return d;
    }
    static constexpr Decimal whole(qint64 n) { return fromUnits(n * kScale); }
    // A setting or a stored rate, rounded to four places; not-a-number and
    // values beyond what a line can hold give nothing.
    static std::optional<Decimal> fromDouble(double value);
    // Text with at most four decimals ("1", "1.5", " 2 "); nothing for anything else.
    static std::optional<Decimal> parse(const QString& text);
    qint64 units() const { return m_units; }
    bool isWhole() const { return m_units % kScale == 0; }
    // Plain decimal text: "2", "1.5".
    QString plain() const;
    double toDouble() const { return double(m_units) / kScale; }
    friend bool operator==(Decimal a, Decimal b) { return a.m_units == b.m_units; }
    friend auto operator<=>(Decimal a, Decimal b) { return a.m_units <=> b.m_units; }

private:
    qint64 m_units = 0;
};

// An amount of money in whole cents. Products round half away from zero.
class Money {
public:
    // The most a money value may hold: 15 digits before the point.
    static constexpr qint64 kMaxCents = 99999999999999999;
    constexpr Money() = default;
    static constexpr Money fromCents(qint64 cents)
    {
        Money m;
        m.m_cents = cents;
        return m;
    }
    // Typed or pasted text: an optional sign, digits with optional thousands
    // commas, at most two decimals, spaces around. Nothing for text that is
    // not such a number (exponents, "nan", "inf", letters) or too large.
    static std::optional<Money> parse(const QString& text);
    // A stored value (a database field), rounded to the cent.
    static std::optional<Money> fromDouble(double value);
    // A cell the program wrote: its exact value, 0 for an empty cell or one
    // that holds no number.
    static Money cell(const QString& text);
    qint64 cents() const { return m_cents; }
    bool isZero() const { return m_cents == 0; }
    bool isPositive() const { return m_cents > 0; }
    // Two decimals, the value bound to SQL: "1500.00", "-12.50".
    QString toString() const;
    // The plain text of a cell: "1500", "1500.5", "12.25".
    QString plain() const;
    double toDouble() const { return double(m_cents) / 100.0; }
    Money times(Decimal factor) const;
    // The given per cent of this amount.
    Money percent(Decimal rate) const;
    // This amount spread over a quantity: the unit price of a line whose
    // total was typed (0 or less leaves the amount as it is).
    Money per(Decimal quantity) const;
    friend Money operator+(Money a, Money b) { return fromCents(a.m_cents + b.m_cents); }
    friend Money operator-(Money a, Money b) { return fromCents(a.m_cents - b.m_cents); }
    friend bool operator==(Money a, Money b) { return a.m_cents == b.m_cents; }
    friend auto operator<=>(Money a, Money b) { return a.m_cents <=> b.m_cents; }

private:
    qint64 m_cents = 0;
};

// ---- Bounds -------------------------------------------------------------------

// What a line can hold: quantities 1 to 9,999, unit prices below 10^9.
constexpr qint64 kMaxQuantity = 9999;
constexpr qint64 kMaxPriceCents = 100000000000; // 10^9 in cents

enum class Refusal { None,
                     NotANumber,
                     NotPositive,
                     NotWhole,
                     TooLarge,
                     Negative };

struct QuantityCheck {
    Refusal refusal = Refusal::None;
    Decimal value;
};
// A typed or pasted quantity: a positive number up to kMaxQuantity, whole
// unless the hospital allows decimal quantities (four places at most).
// The slash of a fraction ("1/2") is not a number.
QuantityCheck checkQuantity(const QString& text, bool wholeOnly = true);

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

// The index of another line (any but `current`, the last one included)
// of the same department with the same item; -1 when there is none.
int duplicateOf(const QList<EntryLine>& lines, int current, const QString& dept, const QString& item);
// Whether two lines share department, item and description.
bool hasDuplicateLines(const QList<EntryLine>& lines);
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
    Money price;
    QString note; // what the line records of the mark-up ("" for none)
};
MarkedUp applyMarkUp(Money price, const MarkUp& markUp);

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
// 100 PSI, then hundreds of PSI) and the amount at a unit price.
Decimal psiUnits(int reading);
// The amount of a PSI line: `computation` 1 charges the reading as a plain
// quantity; otherwise psiUnits.
Money psiAmount(Money price, int reading, int computation);
// The amount of a line: unit price times quantity, plus the STAT surcharge
// (a per cent of the unit price) when the line is STAT.
// `statPerUnit` charges the surcharge on every unit instead of once.
Money lineAmount(Money price, Decimal quantity, bool stat, Decimal statRate, bool statPerUnit = false);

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
