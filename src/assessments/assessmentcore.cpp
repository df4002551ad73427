#include "assessments/assessmentcore.h"

#include "platform/db/connection.h"
#include "platform/vb/vb.h"
#include "shared/clsSettings.h"
#include "shared/globals.h"

// ---- Assessment numbers ------------------------------------------------------

QString Format_AssessmentNumber(qlonglong counter, AssessmentKind kind)
{
    const QString n = QString::number(counter);
    if (kind == AssessmentKind::WalkIn)
        return QStringLiteral("C") + n + QStringLiteral("O");
    const QString picture = gSettings->NewCSlipFormat();
    if (picture.isEmpty())
        return QStringLiteral("OR") + n;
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
    return Format_AssessmentNumber(rs.Fields(QStringLiteral("Drawn")).toLongLong(), kind);
}

namespace assessment {

std::optional<Refusal> saveRefusal(AssessmentKind kind, const QString& walkInName, const QList<GridRow>& rows,
                                   const QList<entry::EntryLine>& lines, const entry::CompletePolicy& policy)
{
    const bool cash = kind == AssessmentKind::Cash;
    const bool walkIn = kind == AssessmentKind::WalkIn;
    const bool clinical = kind == AssessmentKind::Clinical;
    if (walkIn && walkInName.isEmpty())
        return Refusal{QStringLiteral("Please enter the patient`s name."), false, Refusal::Focus::Name};
    const bool oneRow = rows.size() == 1;
    if (oneRow && (walkIn ? !rows[0].hasEntry : rows[0].dept.trimmed().isEmpty()))
        return Refusal{cash           ? QStringLiteral("Can't save a blank charge! Please enter a charge first.")
                           : clinical ? QStringLiteral("Can't save a blank charge! Please enter charges.")
                                      : QStringLiteral("Can't save a blank charge! Please enter charges first."),
                       false, walkIn ? Refusal::Focus::Entry : Refusal::Focus::Grid};
    QString descriptions;
    for (const GridRow& r : rows) {
        descriptions += r.description.trimmed();
        if (!r.description.isEmpty() && r.quantity.isEmpty())
            return Refusal{QStringLiteral("Please enter quantity to request for ") + r.description + QStringLiteral("."), true,
                           Refusal::Focus::None, true};
    }
    if (descriptions.isEmpty())
        return Refusal{cash ? QStringLiteral("Can't save a blank data! Please enter assessment first.")
                            : QStringLiteral("Can't save a blank data! Please enter charges first."),
                       false, Refusal::Focus::Grid};
    // A line begun and not finished is not left out without a word.
    for (int i = 0; i < rows.size(); ++i) {
        const GridRow& r = rows[i];
        if (r.hasEntry && !r.complete) {
            const QString what = r.description.trimmed().isEmpty() ? r.dept.trimmed() : r.description.trimmed();
            return Refusal{QStringLiteral("Line %1 (").arg(i + 1) + what + QStringLiteral(") is not complete. Please complete it or delete it before saving.")};
        }
    }
    // A line whose amount is zero, negative or not a number is refused
    // before an assessment number is drawn for it.
    for (const entry::EntryLine& l : lines)
        if (entry::isComplete(l, policy) && !entry::hasSaveableAmount(l, policy))
            return Refusal{QStringLiteral("Please check the amount of ") + l.description.trimmed() + QStringLiteral(". It should be greater than zero(0)."),
                           true};
    return std::nullopt;
}

} // namespace assessment
