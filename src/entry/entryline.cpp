/*
 * Judges the text typed into an entry line, prices the line and writes finished lines to the
 * database. The check functions turn text into a value and a Refusal, which the refusal text
 * functions put into words. The row rules and priceTyped work on EntryLine values under a policy
 * the calling screen fills in, where an unset optional callback switches its rule off. Amounts are
 * worked out as ExactMoney and rounded at the end. Only post writes to a connection, and nothing
 * here keeps state of its own between calls.
 */
#include "entry/entryline.h"

#include "entry/modPostCharges.h"
#include "platform/db/connection.h"
#include "platform/vb/vb.h"
#include "shared/clsSettings.h"
#include "shared/globals.h"
#include "shared/modExamChecks.h"

#include <limits>

namespace entry {

namespace {

// Western digits only: a digit of another script ("٣", "５") is no number
// the program reads, so it is "not a number", never "too large".
bool allDigits(const QString& t)
{
    // Empty text is no number; digitsAndPoint relies on this to turn down a lone ".".
    if (t.isEmpty())
        return false;
    for (QChar ch : t)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return false;
    return true;
}

// The number a typed text starts with, as the hospital's rules read it
// (Val): "12ab" is 12, "abc" 0. A number beyond what a double holds
// ("1e999") reads as infinitely large, of its sign, instead of failing.
double leadingValue(const QString& text)
{
    try {
        return vb::Val(text);
    } catch (const vb::VbError&) {
        // Only the sign still matters once Val has failed: "1e999" compares above any bound and
        // "-1e999" below zero, so callers can test the result without catching anything.
        const double huge = std::numeric_limits<double>::infinity();
        return text.trimmed().startsWith(QLatin1Char('-')) ? -huge : huge;
    }
}

// Digits with at most one decimal point among them ("12", "1.5", ".5").
bool digitsAndPoint(const QString& t)
{
    const qsizetype point = t.indexOf(QLatin1Char('.'));
    // The first point is taken out and the rest must be digits: "1.5" is judged as "15", while
    // "1.5.2" leaves "15.2" and fails.
    return point < 0 ? allDigits(t) : allDigits(t.left(point) + t.mid(point + 1));
}

} // namespace

// ---- Bounds ------------------------------------------------------------------------

namespace {

// A comma written for a decimal point ("2,5", "0,5"): the text is a number
// once its one comma is a point.
bool decimalComma(const QString& text)
{
    QString t = text.trimmed();
    // Callers ask this only after the normal reading has failed, because "1,000" would pass here
    // as well, read as 1.000. The point test keeps out mixed text such as "1,2.5", and the
    // replacement changes only the local copy.
    return t.count(QLatin1Char(',')) == 1 && !t.contains(QLatin1Char('.')) && Decimal::parse(t.replace(QLatin1Char(','), QLatin1Char('.')));
}

} // namespace

QuantityCheck checkQuantity(const QString& text, bool wholeOnly)
{
    // A comma that is no thousands mark ("2,5") makes no number, never 25;
    // one written for a decimal point is told so.
    const auto t = withoutThousandsMarks(text.trimmed());
    if (!t)
        return {decimalComma(text) ? Refusal::DecimalComma : Refusal::NotANumber, {}};
    const auto d = Decimal::parse(*t);
    if (!d) {
        // A long run of digits is a number too large, not a word.
        if (allDigits(*t))
            return {Refusal::TooLarge, {}};
        return {Refusal::NotANumber, {}};
    }
    // The first rule broken decides the answer: sign, then wholeness, then bound. With wholeOnly,
    // "10000.5" is therefore NotWhole and not TooLarge. From here on a refusal still carries the
    // parsed number, which checkHours makes use of.
    if (d->units() <= 0)
        return {Refusal::NotPositive, *d};
    if (wholeOnly && !d->isWhole())
        return {Refusal::NotWhole, *d};
    if (*d > Decimal::whole(kMaxQuantity))
        return {Refusal::TooLarge, *d};
    return {Refusal::None, *d};
}

QuantityCheck checkQuantityRule(const QString& text)
{
    // Decimals are let through at this step because the digit test at the end decides on them.
    // That test replaces every earlier refusal except NotPositive, so "2abc" ends as NotWhole
    // where Check_QtyDigits turns it down and stays NotANumber where it does not.
    QuantityCheck q = checkQuantity(text, false);
    // Text that is no plain number ("nan", "inf", "1e999", "2abc") is told
    // by the number it starts with, as the rule reads a quantity: nothing
    // above zero is no quantity, and a number beyond the bound is too large.
    // A comma that is no thousands mark ("0,5", "2,5") is no number at all,
    // whatever it starts with.
    if (q.refusal == Refusal::NotANumber && withoutThousandsMarks(text)) {
        const double lead = leadingValue(text);
        // Written as a negation so that a NaN, for which every comparison is false, also counts as
        // not positive; "lead <= 0" would let it through.
        if (!(lead > 0))
            q.refusal = Refusal::NotPositive;
        else if (lead > double(kMaxQuantity))
            q.refusal = Refusal::TooLarge;
    }
    // Whole numbers are told by their digits (Check_QtyDigits), exactly as
    // typed: while decimals are not allowed, "2.0", " 2" and "1,000" are
    // not written as a whole number is.
    if (q.refusal != Refusal::NotPositive && !Check_QtyDigits(text))
        q.refusal = Refusal::NotWhole;
    return q;
}

QuantityCheck checkHours(const QString& text)
{
    if (text.trimmed().isEmpty())
        return {Refusal::None, Decimal()};
    QuantityCheck q = checkQuantity(text, false);
    switch (q.refusal) {
    // Zero hours are a valid entry, so the refusal is lifted and the value checkQuantity returned
    // with it is kept: "0" comes back as None with 0.
    case Refusal::NotPositive:
    case Refusal::NotWhole:
        q.refusal = Refusal::None;
        break;
    case Refusal::NotANumber:
        // Text with a tail is still measured by its leading number: "12000 h" is TooLarge, while
        // "2abc" stays NotANumber.
        if (withoutThousandsMarks(text) && leadingValue(text) > double(kMaxQuantity))
            q.refusal = Refusal::TooLarge;
        break;
    default:
        break;
    }
    return q;
}

QString hoursText(const QString& typed, const QuantityCheck& hours)
{
    // The typed text is tested and not the value, since checkHours gives an empty cell the value
    // 0, which would otherwise be shown as "0".
    return typed.trimmed().isEmpty() ? QString() : hours.value.plain();
}

QString quantityRefusalText(Refusal r, const QString& notPositive)
{
    switch (r) {
    case Refusal::None:
        return QString();
    case Refusal::TooLarge:
        return quantityTooLargeText();
    case Refusal::NotPositive:
        return notPositive;
    case Refusal::NotANumber:
        return QStringLiteral("Quantity should be a number with at most four decimals.");
    case Refusal::DecimalComma:
        return QStringLiteral("Quantity should be written with a decimal point, not a comma: 2.5, not 2,5.");
    default:
        return QStringLiteral("You are only allowed to enter whole number for quantity.");
    }
}

PriceCheck checkPrice(const QString& text)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return {Refusal::None, Money()};
    const auto m = Money::parse(t);
    if (!m) {
        // A comma written for a decimal point is told so, as in a quantity.
        if (decimalComma(t))
            return {Refusal::DecimalComma, {}};
        // Told as what it is once its thousands marks are out; a comma that
        // is none ("2,5,0") leaves it no number at all.
        t = withoutThousandsMarks(t).value_or(t);
        // Only a number is below zero: "-inf" or "-nan" is no number at all.
        if (t.startsWith(QLatin1Char('-')) && digitsAndPoint(t.mid(1)))
            return {Refusal::Negative, {}};
        // Only digits before the point count towards the size, so a figure of 16 whole digits that
        // Money could not read is told as too large, while "12.345" remains NotANumber when it
        // fails to parse.
        const int point = t.indexOf(QLatin1Char('.'));
        if (allDigits(point < 0 ? t : t.left(point)) && (point < 0 ? t.size() : point) > 15)
            return {Refusal::TooLarge, {}};
        return {Refusal::NotANumber, {}};
    }
    if (m->cents() < 0)
        return {Refusal::Negative, *m};
    // The bound itself is refused: 999,999,999.99 passes and 1,000,000,000 does not.
    if (m->cents() >= kMaxPriceCents)
        return {Refusal::TooLarge, *m};
    return {Refusal::None, *m};
}

PriceCheck checkAmount(const QString& text)
{
    const QString t = text.trimmed();
    const auto m = Money::parse(t);
    if (!m && decimalComma(t))
        return {Refusal::DecimalComma, {}};
    if (!m)
        return {allDigits(withoutThousandsMarks(t).value_or(t)) ? Refusal::TooLarge : Refusal::NotANumber, {}};
    if (!m->isPositive())
        return {Refusal::NotPositive, *m};
    // The bound is 10^11 cents times 9,999, or 9,999,000,000,000.00, and unlike the unit price
    // bound it is itself allowed.
    if (__int128(m->cents()) > __int128(kMaxPriceCents) * kMaxQuantity)
        return {Refusal::TooLarge, *m};
    return {Refusal::None, *m};
}

QString priceRefusalText(Refusal r)
{
    switch (r) {
    case Refusal::TooLarge:
        return QStringLiteral("Unit price should be less than 1,000,000,000.");
    case Refusal::Negative:
        return QStringLiteral("Unit price should not be less than zero(0).");
    case Refusal::None:
        return QString();
    case Refusal::DecimalComma:
        return QStringLiteral("Unit price should be written with a decimal point, not a comma: 2.5, not 2,5.");
    default:
        return QStringLiteral("Unit price should be a number with at most two decimals.");
    }
}

QString quantityTooLargeText()
{
    return QStringLiteral("Quantity should not be more than 9,999.");
}

// ---- Row rules ---------------------------------------------------------------------

bool isComplete(const EntryLine& line, const CompletePolicy& policy)
{
    // These four are needed under every policy. Quantity and price only have to be present here;
    // their ranges are the business of the check functions.
    if (line.dept.isEmpty() || line.item.isEmpty() || !line.quantity || !line.unitPrice)
        return false;
    if (policy.amountRequired && !line.amount)
        return false;
    // Asked after amountRequired, so a screen that requires an amount still needs the cell filled,
    // but before the amount is judged, so a procedure charged at zero passes.
    if (policy.completeWithoutAmount && policy.completeWithoutAmount(line))
        return true;
    if (!policy.amountShown)
        return true;
    if (!line.amount)
        return false;
    if (policy.zeroAmountCompletes && line.amount->isZero())
        return true;
    return line.amount->isPositive() || (policy.packageZeroCompletes && !line.package.isEmpty());
}

bool hasSaveableAmount(const EntryLine& line, const CompletePolicy& policy)
{
    // Stricter than isComplete: where amounts are hidden but required, a line at 0 is complete and
    // yet not saveable. post tests only isComplete, so the caller has to ask this before posting.
    if (policy.completeWithoutAmount && policy.completeWithoutAmount(line))
        return true;
    if (!policy.amountShown && !policy.amountRequired)
        return true;
    if (policy.zeroAmountCompletes && line.amount && line.amount->isZero())
        return true;
    if (policy.packageZeroCompletes && !line.package.isEmpty() && line.amount && line.amount->isZero())
        return true;
    return line.amount && line.amount->isPositive();
}

int duplicateOf(const QList<EntryLine>& lines, int current, const QString& dept, const QString& item, const DuplicatePolicy& policy)
{
    const QString d = dept.trimmed();
    const QString code = item.trimmed();
    if (code.isEmpty())
        return -1;
    // With lastLineToo off, the line being typed is left out; an empty list then gives -1 and the
    // loop does not run.
    const int end = policy.lastLineToo ? lines.size() : lines.size() - 1;
    for (int i = 0; i < end; ++i)
        if (i != current && (!policy.byDepartment || lines.at(i).dept.trimmed() == d) && lines.at(i).item.trimmed() == code)
            return i;
    return -1;
}

bool Has_DuplicateRows(const QList<EntryLine>& lines)
{
    // The tabs keep neighbouring fields apart: without them department "A" with item "BC" would
    // equal department "AB" with item "C".
    auto key = [](const EntryLine& l) { return l.dept.trimmed() + QLatin1Char('\t') + l.item.trimmed() + QLatin1Char('\t') + l.description.trimmed(); };
    for (int a = 0; a < lines.size(); ++a) {
        // Skipping a blank first line is enough, since a blank second line cannot match a line
        // that has any text.
        if (lines.at(a).dept.trimmed().isEmpty() && lines.at(a).item.trimmed().isEmpty() && lines.at(a).description.trimmed().isEmpty())
            continue;
        for (int b = a + 1; b < lines.size(); ++b)
            if (key(lines.at(a)) == key(lines.at(b)))
                return true;
    }
    return false;
}

bool Has_ZeroAmountRows(const QList<EntryLine>& lines)
{
    for (const EntryLine& l : lines)
        if (!l.description.trimmed().isEmpty() && l.amount.value_or(Money()).isZero())
            return true;
    return false;
}

bool isListedDepartment(const QStringList& departments, const QString& code)
{
    const QString d = code.trimmed();
    // An empty code is refused even if the list holds a blank entry, which would otherwise match
    // it.
    if (d.isEmpty())
        return false;
    for (const QString& listed : departments)
        if (listed.trimmed() == d)
            return true;
    return false;
}

std::optional<int> rateColumn(const QString& letter, QChar last)
{
    // `last` is included, and case counts: with last "E", "C" gives 2, while "c" and "F" give
    // nothing.
    if (letter.size() != 1 || letter.at(0) < QLatin1Char('A') || letter.at(0) > last)
        return std::nullopt;
    return letter.at(0).unicode() - 'A';
}

MarkedUp applyMarkUp(ExactMoney price, const MarkUp& m)
{
    // The marked-up price is kept whole; the line rounds its amount once.
    auto marked = [](ExactMoney p, const QString& note) { return MarkedUp{p.rounded(), p, note}; };
    // A value of zero or less leaves the price as it is with an empty note, whatever the
    // operation; a zero factor does not make the price zero.
    if (m.value.units() <= 0)
        return marked(price, QString());
    switch (m.op) {
    case MarkUp::Op::Factor:
        // The note records the change in per cent, not the factor: 1.15 is noted as 15 and 0.9 as
        // -10.
        return marked(price.times(m.value), Decimal::fromUnits((m.value.units() - Decimal::kScale) * 100).plain());
    case MarkUp::Op::Share: {
        // The share is stored as a fraction and turned into per cent first: 0.1 on a price of 200
        // adds 10 per cent, giving 220 and the note " 10%".
        const Decimal percent = Decimal::fromUnits(m.value.units() * 100);
        return marked(price + price.percent(percent), QStringLiteral(" ") + percent.plain() + QStringLiteral("%"));
    }
    case MarkUp::Op::Add:
        return marked(price + ExactMoney::fromDecimal(m.value), m.value.plain());
    case MarkUp::Op::None:
        break;
    }
    return marked(price, QString());
}

QString LineChoices::toText() const
{
    // Each choice becomes one part with a leading mark, joined by blanks: a factor of 1.15, after
    // hours, with 3 units is "x1.15 A u3". fromText reads the same marks, so the two must change
    // together.
    QStringList parts;
    switch (markUp.op) {
    case MarkUp::Op::Factor:
        parts << QStringLiteral("x") + markUp.value.plain();
        break;
    case MarkUp::Op::Share:
        parts << QStringLiteral("*") + markUp.value.plain();
        break;
    case MarkUp::Op::Add:
        parts << QStringLiteral("+") + markUp.value.plain();
        break;
    case MarkUp::Op::None:
        break;
    }
    if (afterTime)
        parts << QStringLiteral("A");
    if (portable)
        parts << QStringLiteral("P");
    if (units)
        parts << QStringLiteral("u") + units->plain();
    return parts.join(QLatin1Char(' '));
}

LineChoices LineChoices::fromText(const QString& text)
{
    LineChoices c;
    for (const QString& part : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QChar kind = part.front();
        // Parsed for every part, though "A" and "P" ignore the result. Units or a mark-up whose
        // number cannot be read stay unset, and unknown marks are passed over.
        const std::optional<Decimal> value = Decimal::parse(part.mid(1));
        if (kind == u'A')
            c.afterTime = true;
        else if (kind == u'P')
            c.portable = true;
        else if (kind == u'u')
            c.units = value;
        else if (value && (kind == u'x' || kind == u'*' || kind == u'+'))
            c.markUp = {kind == u'x' ? MarkUp::Op::Factor : kind == u'*' ? MarkUp::Op::Share
                                                                         : MarkUp::Op::Add,
                        *value};
    }
    return c;
}

TypedPrice priceTyped(const EntryLine& line, Money typed, const PricePolicy& policy)
{
    // A missing quantity counts as 0: an ordinary line then gets an amount of 0, while a line
    // priced by its total is answered NoQuantity and keeps its old price and amount.
    const Decimal quantity = line.quantity.value_or(Decimal());
    if (policy.typedIsTotal && policy.typedIsTotal(line)) {
        if (quantity.units() <= 0)
            return {TypedPrice::Outcome::NoQuantity, line.unitPrice.value_or(Money()), line.amount.value_or(Money()),
                    ExactMoney(line.amount.value_or(Money()))};
        // The typed total stays the amount and is not worked back from the unit price: 100 over 3
        // units gives 33.33 each, which would come to only 99.99.
        return {TypedPrice::Outcome::Priced, typed.per(quantity), typed, ExactMoney(typed)};
    }
    // A price equal to the base is accepted. With base 50, typed 40 and quantity 2, the line gets
    // 50 and 100, and BelowBase tells the screen that the typed figure was not taken.
    const bool below = policy.floored && policy.floored(line) && line.basePrice > typed;
    const Money price = below ? line.basePrice : typed;
    const ExactMoney amount = ExactMoney(price).times(quantity);
    return {below ? TypedPrice::Outcome::BelowBase : TypedPrice::Outcome::Priced, price, amount.rounded(), amount};
}

bool searchedAsCode(const QString& text, StockItemPolicy::Code rule)
{
    // The rules differ on mixed text: "12ab" is a code under PositiveNumber but goes to the pick
    // list under Digits.
    if (rule == StockItemPolicy::Code::PositiveNumber)
        return startsPositive(text);
    return allDigits(text.trimmed());
}

bool startsPositive(const QString& text)
{
    return leadingValue(text) > 0;
}

Decimal psiUnits(int reading)
{
    if (reading < 100)
        return Decimal::whole(1);
    // Widened and multiplied before dividing, so that a large reading does not overflow an int and
    // the fraction survives: 150 PSI gives 1.5 units, where 150 / 100 in whole numbers would give
    // 1.
    return Decimal::fromUnits(qint64(reading) * Decimal::kScale / 100);
}

Decimal psiQuantity(int reading, int computation)
{
    // At least one unit is charged here too: a reading of 150 counts as 150 units, and 0 as 1.
    if (computation == 1)
        return Decimal::whole(reading > 0 ? reading : 1);
    return psiUnits(reading);
}

Money lineAmount(Money price, Decimal quantity, bool stat, Decimal statRate, bool statPerUnit)
{
    // Rounding comes last: 0.33 times 3 with 10 per cent on every unit is 0.99 + 0.099, or 1.09,
    // whereas rounding the surcharge per unit first would give 1.08.
    return exactLineAmount(ExactMoney(price), quantity, stat, statRate, statPerUnit).rounded();
}

ExactMoney exactLineAmount(ExactMoney price, Decimal quantity, bool stat, Decimal statRate, bool statPerUnit)
{
    // For a price of 100, quantity 3 and a rate of 10, the amount is 310 with the surcharge taken
    // once and 330 with it taken per unit.
    ExactMoney amount = price.times(quantity);
    if (stat)
        amount = amount + (statPerUnit ? price.percent(statRate).times(quantity) : price.percent(statRate));
    return amount;
}

// ---- Posting -------------------------------------------------------------------------

int post(Connection& c, const ChargePatient& patient, const QList<EntryLine>& lines, const PostingPolicy& policy)
{
    int written = 0;
    Transaction t(c);
    for (const EntryLine& line : lines) {
        if (!isComplete(line, policy.complete))
            continue;
        // Asked on the posting's own connection, inside the transaction. A line skipped here or as
        // incomplete raises no error and is missing from the returned count.
        if (policy.alreadyPosted && policy.alreadyPosted(c, line))
            continue;
        // The one callback called without a test: a policy must set writeLine, or the first line
        // to be written throws std::bad_function_call.
        policy.writeLine(c, patient, line);
        ++written;
    }
    // Runs even when no line was written, so the callback must not assume that one was. It has to
    // come before the commit for its rows to stand or fall with the lines.
    if (policy.afterLines)
        policy.afterLines(c, patient);
    t.commit();
    return written;
}

} // namespace entry
