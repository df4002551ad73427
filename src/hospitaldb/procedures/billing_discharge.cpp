// BILLING: revoking a discharge order.
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/procedures.h"

REGISTER_PROCEDURES(billing_discharge)
{
    // The order becomes "R"; the departments' clearances of the stay and
    // the operating room's waiting notice go, so a new order starts over.
    procedures::add(QStringLiteral("BILLING..sp_Billing_RevokeHBPS"),
                    {QStringLiteral("@IdNum"), QStringLiteral("@UserID"), QStringLiteral("@Reason")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        const QString idNum = procedures::text(a, 0).trimmed();
                        const RecordSet current = c.open(QStringLiteral(
                                                             "SELECT NoticeID, RecordStatus FROM STATION..tbNurseDischargeNotice"
                                                             " WHERE IdNum = ? ORDER BY NoticeID DESC LIMIT 1"),
                                                         {idNum});
                        if (current.Eof())
                            throw DbError(QStringLiteral("%1 has no discharge order to revoke.").arg(idNum));
                        c.execute(QStringLiteral("UPDATE STATION..tbNurseDischargeNotice SET RecordStatus = 'R', RevokedBy = ?,"
                                                 " RevokedDate = GETDATE(), RevokeReason = ? WHERE NoticeID = ?"),
                                  {procedures::text(a, 1).trimmed(), procedures::text(a, 2),
                                   current.Fields(QStringLiteral("NoticeID"))});
                        c.execute(QStringLiteral("DELETE FROM STATION..tbNurseClearedDepartment WHERE IdNum = ?"), {idNum});
                        c.execute(QStringLiteral("DELETE FROM STATION..tbORDischargeNotice WHERE IdNum = ? AND ClearedDate IS NULL"),
                                  {idNum});
                        return RecordSet();
                    });
}
