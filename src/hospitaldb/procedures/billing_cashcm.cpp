// Cash credit memos: the paid items of an official receipt with the state of
// their advices, and the advice of one item.
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/procedures.h"
#include "hospitaldb/procedures/datetimearg.h"

namespace {

using procedures::numberArg;
using procedures::text;

} // namespace

REGISTER_PROCEDURES(billing_cashcm)
{
    // The paid lines of a department's cash assessments of one admission
    // under the official receipt, in the order they were assessed. Status:
    // "0" no advice yet, "2" advice waiting for the cashier, "1" advice paid
    // out by the cashier; the advice number comes last.
    procedures::add(QStringLiteral("PATIENT_DATA..sp_Get_Patient_CashCM"),
                    {QStringLiteral("@IdNum"), QStringLiteral("@StationID"), QStringLiteral("@ORNumber")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        return c.open(QStringLiteral("SELECT '' AS \"Mark\", L.RevenueID AS \"Dept\", L.ItemID AS \"Code\", "
                                                     "L.Description AS \"Description\", CAST(L.Quantity AS FLOAT) AS \"Qty\", "
                                                     "CAST(L.Amount AS FLOAT) AS \"Amount\", "
                                                     "CASE WHEN A.LineID IS NULL THEN '0' WHEN A.ProcessedDate IS NULL THEN '2' "
                                                     "ELSE '1' END AS \"Status\", '' AS \"Selected\", "
                                                     "ISNULL(A.AdviseNum, '') AS \"CM No.\" "
                                                     "FROM BILLING..tbCashReceipt R "
                                                     "JOIN BILLING..tbCashAssessment L ON L.RefNum = R.RefNum "
                                                     "LEFT JOIN BILLING..tbCashCMAdvise A ON A.AssessLineID = L.LineID "
                                                     "WHERE R.ORNumber = ? AND L.IDNum = ? AND L.StationID = ? AND L.RecordStatus = 'G' "
                                                     "ORDER BY L.RefNum, L.LineID"),
                                      {text(a, 2).trimmed(), text(a, 0).trimmed(), text(a, 1).trimmed()});
                    });

    // One item of an advice: the first paid line of the receipt with that
    // department and item that has no advice yet. A line already advised
    // (another workstation was quicker) or an unknown one is refused, so an
    // item is never credited twice.
    procedures::add(QStringLiteral("BILLING..spCash_SaveCMAdvise"),
                    {QStringLiteral("@RevenueID"), QStringLiteral("@AdviseNum"), QStringLiteral("@ORNumber"),
                     QStringLiteral("@PatientName"), QStringLiteral("@ItemID"), QStringLiteral("@UnitPrice"),
                     QStringLiteral("@Quantity"), QStringLiteral("@Amount"), QStringLiteral("@UserID")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        const QString dept = text(a, 0).trimmed();
                        const QString advise = text(a, 1).trimmed();
                        const QString receipt = text(a, 2).trimmed();
                        const QString item = text(a, 4).trimmed();
                        if (advise.isEmpty() || receipt.isEmpty() || item.isEmpty())
                            throw DbError(QStringLiteral("spCash_SaveCMAdvise: the advice number, the official receipt and the item "
                                                         "are required."));
                        const QVariant line = c.scalar(QStringLiteral("SELECT MIN(L.LineID) FROM BILLING..tbCashReceipt R "
                                                                      "JOIN BILLING..tbCashAssessment L ON L.RefNum = R.RefNum "
                                                                      "WHERE R.ORNumber = ? AND L.RevenueID = ? AND L.ItemID = ? "
                                                                      "AND L.RecordStatus = 'G' AND NOT EXISTS (SELECT 1 FROM "
                                                                      "BILLING..tbCashCMAdvise A WHERE A.AssessLineID = L.LineID)"),
                                                       {receipt, dept, item});
                        if (line.isNull())
                            throw DbError(QStringLiteral("Item %1 of official receipt %2 has nothing left to credit.").arg(item, receipt));
                        c.execute(QStringLiteral("INSERT INTO BILLING..tbCashCMAdvise (AdviseNum, ORNumber, AssessLineID, PatientName, "
                                                 "RevenueID, ItemID, UnitPrice, Quantity, Amount, UserID, TransDate) "
                                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, GETDATE())"),
                                  {advise, receipt, line.toLongLong(), text(a, 3).trimmed(), dept, item, numberArg(a, 5),
                                   numberArg(a, 6), numberArg(a, 7), text(a, 8).trimmed()});
                        return RecordSet();
                    });
}
