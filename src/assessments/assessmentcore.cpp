/*
 * Turns counter values into assessment numbers, draws the next value from the station's counters,
 * and puts the entry grid's rows to the shared save rules. Draw_AssessmentNumber picks a counter
 * column by kind and settings, then hands the drawn value to Format_AssessmentNumber, which picks
 * the prefix and picture from the same conditions. The two choices have to stay in step, or
 * numbers from one counter would appear in another counter's format. saveRefusal fills a policy
 * with the kind's wording and focus, and the rules themselves are applied by entry::saveRefusals.
 */
#include "assessments/assessmentcore.h"

#include "platform/db/connection.h"
#include "platform/vb/vb.h"
#include "shared/clsSettings.h"
#include "shared/globals.h"

// ---- Assessment numbers ------------------------------------------------------

QString Format_AssessmentNumber(qlonglong counter, AssessmentKind kind)
{
    const QString n = QString::number(counter);
    // Walk-in numbers ignore the format settings: counter 125 gives "C125O".
    if (kind == AssessmentKind::WalkIn)
        return QStringLiteral("C") + n + QStringLiteral("O");
    const QString picture = gSettings->NewCSlipFormat();
    if (picture.isEmpty())
        return QStringLiteral("OR") + n;
    // The picture is known to be set here, so this is the same test that makes
    // Draw_AssessmentNumber take the IChargeSlip column.
    if (kind == AssessmentKind::Cash && gSettings->FifteenCSlipFormat())
        return QStringLiteral("OC2") + vb::Format(counter, gSettings->BirCSlipFormat());
    return QStringLiteral("OR") + vb::Format(counter, picture);
}

QString Draw_AssessmentNumber(Connection& c, AssessmentKind kind)
{
    QString column = QStringLiteral("AssessNum");
    if (kind == AssessmentKind::WalkIn)
        column = QStringLiteral("Chargeslip");
    else if (kind == AssessmentKind::Cash && !gSettings->NewCSlipFormat().isEmpty() && gSettings->FifteenCSlipFormat())
        column = QStringLiteral("IChargeSlip");
    // A counter never set starts at 1.
    RecordSet rs = c.open(
        QStringLiteral("UPDATE STATION..tbORChargeSlip SET %1 = ISNULL(%1, 1) + 1 RETURNING %1 - 1 AS Drawn").arg(column));
    if (rs.Eof())
        return QString();
    // Drawn is the value before the step: a stored 7 becomes 8 and 7 is formatted. A NULL counts
    // as 1, so 1 is drawn and 2 is stored.
    return Format_AssessmentNumber(rs.Fields(QStringLiteral("Drawn")).toLongLong(), kind);
}

namespace assessment {

std::optional<Refusal> saveRefusal(AssessmentKind kind, const QString& walkInName, const QList<GridRow>& rows,
                                   const QList<entry::EntryLine>& lines, const entry::CompletePolicy& policy)
{
    const bool cash = kind == AssessmentKind::Cash;
    const bool walkIn = kind == AssessmentKind::WalkIn;
    const bool clinical = kind == AssessmentKind::Clinical;
    entry::SavePolicy p;
    p.nameRequired = walkIn;
    p.name = walkInName;
    p.blank = walkIn ? entry::SavePolicy::Blank::NoData : entry::SavePolicy::Blank::NoDepartment;
    p.blankGrid = cash ? QStringLiteral("Can't save a blank charge! Please enter a charge first.")
        : clinical     ? QStringLiteral("Can't save a blank charge! Please enter charges.")
                       : QStringLiteral("Can't save a blank charge! Please enter charges first.");
    p.blankFocus = walkIn ? Refusal::Focus::Entry : Refusal::Focus::Grid;
    p.noDescriptions = cash ? QStringLiteral("Can't save a blank data! Please enter assessment first.")
                            : QStringLiteral("Can't save a blank data! Please enter charges first.");
    p.unfinishedLines = true;
    p.amounts = entry::SavePolicy::Amounts::CompleteUnsaveable;
    p.complete = policy;
    // The grid's rows as typed, each with its amounts as the core reads them.
    QList<entry::SaveLine> saved;
    for (int i = 0; i < rows.size(); ++i) {
        const GridRow& r = rows[i];
        entry::SaveLine l;
        // Rows and lines are matched by position. A row with no line gets an empty one, and the
        // grid's own texts then replace its department and description.
        l.line = i < lines.size() ? lines[i] : entry::EntryLine();
        l.line.dept = r.dept;
        l.line.description = r.description;
        // An empty cell means no quantity at all. Text the line holds no quantity for is parsed
        // here, and if it is unreadable it becomes a default Decimal, so it counts as present
        // rather than missing.
        if (r.quantity.isEmpty())
            l.line.quantity.reset();
        else if (!l.line.quantity)
            l.line.quantity = entry::Decimal::parse(r.quantity).value_or(entry::Decimal());
        l.hasData = r.hasEntry;
        l.complete = r.complete;
        saved << l;
    }
    const QList<Refusal> refusals = entry::saveRefusals(saved, p);
    if (refusals.isEmpty())
        return std::nullopt;
    return refusals.first();
}

} // namespace assessment
