/*
 * Decides whether a posted charge may still be revoked and words the refusal when it may not. The
 * re-check locks the line's rows, asks the stored procedure what is left, and for stock also asks
 * what is still issued, so it must run inside the caller's transaction. The package check works
 * from the listed cells and the given rules alone. In both, an empty string means no objection.
 */
#include "entry/revocation.h"

#include "components/drugreturns.h"
#include "platform/db/connection.h"

#include <algorithm>

namespace entry {

LineLeft lineLeft(const QString& idNum, const PostedLine& line)
{
    RecordSet rs = db().call(QStringLiteral("STATION..sp_VerifyOR_Charges"), {idNum, line.item, line.slip, line.dept});
    if (rs.Eof())
        return {};
    return {true, Money::fromDouble(rs.Fields(QStringLiteral("Amount")).toDouble()).value_or(Money()),
            Decimal::fromDouble(rs.Fields(QStringLiteral("Qty")).toDouble()).value_or(Decimal())};
}

bool nothingLeft(const LineLeft& left)
{
    // A line that was not found does not count as used up, and a positive amount or quantity alone
    // is enough to keep it open.
    return left.found && !left.amount.isPositive() && left.quantity.units() <= 0;
}

QString changedSinceListed(const QString& idNum, const PostedLine& line)
{
    const QString id = idNum.trimmed();
    const QString item = line.item.trimmed();
    const QString slip = line.slip.trimmed();
    // The locks come before the reads below; reading first would leave a gap in which another
    // workstation could change the line.
    if (line.isStock())
        db().openLocked(QStringLiteral("SELECT LineID FROM INVENTORY..tbInvStockCard WHERE IdNum = ? AND ItemID = ? AND RefNum = ?"),
                        {id, item, slip});
    else
        db().openLocked(QStringLiteral("SELECT LineID FROM STATION..tbNurseLogBook WHERE IDNum = ? AND ItemID = ? AND ReferenceNum = ? "
                                       "AND RevenueID = ?"),
                        {id, item, slip, line.dept.trimmed()});
    // A line with anything left starts at its full listed quantity, and only the stock check can
    // lower that. With 10 listed and 6 still issued, 6 remain and the line is refused.
    Decimal remaining = nothingLeft(lineLeft(idNum, line)) ? Decimal() : line.quantity;
    if (line.isStock())
        remaining = std::min(remaining, drugreturns::QuantityIssued(id, item, slip));
    if (remaining >= line.quantity)
        return QString();
    const QString what = line.description.trimmed().isEmpty() ? item : line.description.trimmed();
    return QStringLiteral("%1 under charge slip %2 was revoked or returned since the list was loaded: %3 of the %4 listed is left to "
                          "revoke. Nothing was revoked; the list now shows the charges as they stand.")
        .arg(what, slip, remaining.plain(), line.quantity.plain());
}

QString packageRefusal(const PostedLine& line, const PackageRules& rules)
{
    if (line.package.trimmed().isEmpty())
        return QString();
    if (rules.excluded)
        return QStringLiteral("Sorry, you are not allowed to revoke package items.");
    if (rules.zeroIsRevoked && line.amount.isZero())
        return QStringLiteral("Sorry, this package is already revoked.");
    return QString();
}

} // namespace entry
