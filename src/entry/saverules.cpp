/*
 * Checks an entry grid before it is saved and returns what stands in the way, with the focus and
 * editor handling each refusal calls for. The checks run in a fixed order and stop at the first
 * that fails, except that missing quantities may be gathered into one answer. The window's policy
 * switches checks on, supplies some of the words and passes in the tests for duplicates and zero
 * amounts. The dosage check is a separate call that reads the hospital's setting itself.
 */
#include "entry/saverules.h"

#include "shared/clsSettings.h"
#include "shared/globals.h"

namespace entry {

namespace {

bool blankGrid(const QList<SaveLine>& lines, const SavePolicy& policy)
{
    // Two or more empty lines are not a blank grid here; they are caught later, when no line has a
    // description.
    if (lines.size() != 1)
        return false;
    const SaveLine& only = lines.first();
    return policy.blank == SavePolicy::Blank::NoData ? !only.hasData : only.line.dept.trimmed().isEmpty();
}

SaveRefusal amountOf(const SaveLine& l)
{
    return SaveRefusal{QStringLiteral("Please check the amount of ") + l.line.description.trimmed() + QStringLiteral(". It should be greater than zero(0)."),
                       true};
}

} // namespace

std::optional<SaveRefusal> missingQuantity(const EntryLine& line)
{
    // Only an absent quantity is missing; a quantity of zero passes this check.
    if (line.description.isEmpty() || line.quantity)
        return std::nullopt;
    return SaveRefusal{QStringLiteral("Please enter quantity to request for ") + line.description + QStringLiteral("."), true,
                       SaveRefusal::Focus::None, true};
}

std::optional<SaveRefusal> firstMissingQuantity(const QList<EntryLine>& lines)
{
    for (const EntryLine& l : lines)
        if (std::optional<SaveRefusal> missing = missingQuantity(l))
            return missing;
    return std::nullopt;
}

std::optional<Decimal> quantityCell(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    // Text that does not parse becomes a default Decimal and not an absent one, so a cell holding
    // "abc" is not reported as missing.
    return Decimal::parse(text).value_or(Decimal());
}

QList<SaveRefusal> saveRefusals(const QList<SaveLine>& lines, const SavePolicy& policy)
{
    using Focus = SaveRefusal::Focus;
    if (policy.nameRequired && policy.name.isEmpty())
        return {SaveRefusal{QStringLiteral("Please enter the patient`s name."), false, Focus::Name}};
    if (blankGrid(lines, policy))
        return {SaveRefusal{policy.blankGrid, false, policy.blankFocus}};
    QList<SaveRefusal> quantities;
    QString descriptions;
    for (const SaveLine& l : lines) {
        // Joined only to learn whether any line has a description; the text itself is not shown.
        descriptions += l.line.description.trimmed();
        const std::optional<SaveRefusal> missing = missingQuantity(l.line);
        if (!missing)
            continue;
        quantities << *missing;
        // Stopping here leaves the joined descriptions incomplete, which does not matter: the
        // quantities are returned before the descriptions are tested.
        if (!policy.everyMissingQuantity)
            break;
    }
    if (!quantities.isEmpty())
        return quantities;
    if (descriptions.isEmpty())
        return {SaveRefusal{policy.noDescriptions, false, Focus::Grid}};
    QList<EntryLine> entries;
    for (const SaveLine& l : lines)
        entries << l.line;
    if (policy.duplicates && policy.duplicates(entries))
        return {SaveRefusal{QStringLiteral("Please double-check list for duplicate items."), true}};
    if (policy.zeroAmounts && policy.zeroAmounts(entries))
        return {SaveRefusal{QStringLiteral("Please check items with zero amount."), true}};
    // A line begun and not finished is not left out without a word.
    if (policy.unfinishedLines)
        for (int i = 0; i < lines.size(); ++i) {
            const SaveLine& l = lines[i];
            // Untouched lines are passed over, so spare empty rows do not block a save.
            if (!l.hasData || l.complete)
                continue;
            const QString what = l.line.description.trimmed().isEmpty() ? l.line.dept.trimmed() : l.line.description.trimmed();
            return {SaveRefusal{QStringLiteral("Line %1 (").arg(i + 1) + what + QStringLiteral(") is not complete. Please complete it or delete it before saving.")}};
        }
    // A line that cannot be posted (its amount zero, negative or not a
    // number) is refused here, before a number is drawn for it.
    for (const SaveLine& l : lines) {
        // The first mode goes by the window's own complete flag. The second works completeness out
        // again from policy.complete and lets unfinished lines pass. With None both arms are false
        // and nothing is refused.
        const bool refused = policy.amounts == SavePolicy::Amounts::DescribedIncomplete
            ? !l.line.description.trimmed().isEmpty() && !l.complete
            : policy.amounts == SavePolicy::Amounts::CompleteUnsaveable && isComplete(l.line, policy.complete)
                && !hasSaveableAmount(l.line, policy.complete);
        if (refused)
            return {amountOf(l)};
    }
    // Nothing complete means nothing to post: no number is drawn for it.
    if (policy.needsCompleteLine && std::none_of(lines.begin(), lines.end(), [](const SaveLine& l) { return l.complete; }))
        return {SaveRefusal{QStringLiteral("Please complete the charges before saving."), true}};
    return {};
}

std::optional<QString> dosageRefusal(const QList<SaveLine>& lines, const std::function<bool(const QString& dept)>& pharmacy)
{
    if (!gSettings->ShowDosagePostMedicines())
        return std::nullopt;
    // The department is looked up last, only for a complete line without a dosage. Without a
    // pharmacy callback no line is refused.
    for (const SaveLine& l : lines)
        if (l.complete && l.line.dosage.isEmpty() && pharmacy && pharmacy(l.line.dept))
            return QStringLiteral("DOSAGE ID for ") + l.line.description + QStringLiteral(" is empty. The system can't process the specified item.");
    return std::nullopt;
}

} // namespace entry
