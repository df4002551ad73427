/*
 * Reads the status of a patient's newest discharge notice and turns a difference from an earlier
 * reading into a refusal sentence. The result of the first function is meant to go in as `now` of
 * the second, before the caller writes anything.
 */
#include "shared/dischargeorderstatus.h"

#include "platform/db/connection.h"

namespace dischargestatus {

QString locked(const QString& idNum)
{
    // The highest NoticeID wins, so with notices 12 and 15 for one IdNum only the status of 15
    // counts.
    const RecordSet rs = db().openLocked(
        QStringLiteral("SELECT RecordStatus FROM STATION..tbNurseDischargeNotice WHERE IdNum = ? ORDER BY NoticeID DESC LIMIT 1"),
        {idNum.trimmed()});
    return rs.Eof() ? QString() : rs.Fields(0).toString().trimmed();
}

std::optional<QString> changed(const QString& seen, const QString& now)
{
    const QString status = now.trimmed();
    // Both sides are trimmed, so "S " against "S" is no change, while "" against "S" gives the
    // saved sentence. An empty or unlisted status gets the general sentence.
    if (seen.trimmed() == status)
        return std::nullopt;
    QString what;
    if (status == QLatin1String("F"))
        what = QStringLiteral("This discharge order was sent to Billing from another workstation after you opened it.");
    else if (status == QLatin1String("P"))
        what = QStringLiteral("Billing processed this discharge order after you opened it.");
    else if (status == QLatin1String("Y"))
        what = QStringLiteral("The processing sheet of this discharge order was forwarded to Billing after you opened it.");
    else if (status == QLatin1String("R"))
        what = QStringLiteral("This discharge order was revoked from another workstation after you opened it.");
    else if (status == QLatin1String("S"))
        what = QStringLiteral("This discharge order was saved from another workstation after you opened it.");
    else
        what = QStringLiteral("This discharge order was changed from another workstation after you opened it.");
    return what + QStringLiteral(" Nothing was changed. Close this window and open it again to see the order as it stands now.");
}

} // namespace dischargestatus
