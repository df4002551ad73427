// BILLING: revoking a discharge order.
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/procedures.h"

REGISTER_PROCEDURES(billing_discharge)
{
    // The order becomes "R"; the departments' clearances of the stay and
    // the operating room's waiting notice go, so a new order starts over.
    // Only an order Billing has not yet worked is taken back: one it
    // processed (or whose processing sheet went on) stays, and one already
    // revoked is not revoked twice. The order's row stays locked until the
    // caller's transaction ends.
    procedures::add(QStringLiteral("BILLING..sp_Billing_RevokeHBPS"),
                    {QStringLiteral("@IdNum"), QStringLiteral("@UserID"), QStringLiteral("@Reason")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        const QString idNum = procedures::text(a, 0).trimmed();
                        QString read = QStringLiteral("SELECT NoticeID, RecordStatus FROM STATION..tbNurseDischargeNotice"
                                                      " WHERE IdNum = ? ORDER BY NoticeID DESC LIMIT 1");
                        if (c.engine() == Engine::PostgreSQL)
                            read += QStringLiteral(" FOR UPDATE");
                        const RecordSet current = c.open(read, {idNum});
                        if (current.Eof())
                            throw DbError(QStringLiteral("%1 has no discharge order to revoke.").arg(idNum));
                        const QString status = current.Fields(QStringLiteral("RecordStatus")).toString().trimmed();
                        if (status == QLatin1String("P") || status == QLatin1String("Y"))
                            throw DbError(QStringLiteral("The discharge order of %1 has already been processed by Billing and can no longer be revoked.")
                                              .arg(idNum));
                        if (status == QLatin1String("R"))
                            throw DbError(QStringLiteral("The discharge order of %1 has already been revoked.").arg(idNum));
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
