#include "shared/modUserRights.h"

#include <QWidget> // complete before the current-user header

#include "components/clsCurrentuser.h"
#include "platform/db/connection.h"
#include "platform/ui/msgbox.h"
#include "shared/globals.h"

QStringList Parse_UserRights(const QString& rightsText)
{
    // Whatever stands before the first bar is not a right; a bar at the end
    // leaves an empty piece, which is no right either.
    QStringList out;
    if (rightsText.size() < 2)
        return out;
    const QStringList pieces = rightsText.split(QLatin1Char('|'));
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        const QString p = pieces.at(i).trimmed();
        if (!p.isEmpty())
            out << p;
    }
    return out;
}

bool Check_UserRights(const QString& right, const QString& employeeID)
{
    QString employee = employeeID.trimmed();
    // The charge-slip setting is always asked of the re-validated user: a
    // cancelled re-validation must not fall back to whoever is logged in.
    if (employee.isEmpty() && right != UserRight::ChargeSlipSetting)
        employee = gCurrentUser ? gCurrentUser->EmployeeCode().trimmed() : QString();

    RecordSet rs = db().open(QStringLiteral("SELECT EmployeeRights FROM STATION..tbNurseUserRights WHERE EmployeeID = ?"),
                             {employee});
    const QString rights = rs.Eof() ? QString() : rs.Fields(QStringLiteral("EmployeeRights")).toString();
    return Parse_UserRights(rights).contains(right.trimmed());
}

void Refuse_UserRight(const QString& refusal)
{
    MsgBox(refusal, vbInformation + vbOKOnly, QStringLiteral("Notification"));
}

bool Require_UserRight(const QString& right, const QString& refusal, const QString& employeeID)
{
    if (Check_UserRights(right, employeeID))
        return true;
    Refuse_UserRight(refusal);
    return false;
}
