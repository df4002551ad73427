// Demo rows of receivables, returns and credit memos: the generic and class
// of the injectable medicines (printed on a reprinted credit memo), the
// official receipt that paid the cash-basis admission's processed
// assessment, so its items can be credited back, a billed admission and a
// billed visit that Billing reopened for late charges, a medicine and a
// supply issued to an admitted patient (so they can be returned), and every
// counter a save draws its number from.
#include "hospitaldb/hospitaldb.h"
#include "platform/db/clock.h"
#include "platform/db/connection.h"

namespace hospitaldb {

namespace {

// Billing reopens an invoiced account for late charges: the first billed
// admission and the first billed visit.
void reopenForLateCharges(Connection& c)
{
    for (const char* table : {"PATIENT_DATA..tbPatient", "PATIENT_DATA..tbOutPatient"}) {
        const QVariant id = c.scalar(QStringLiteral("SELECT MIN(IdNum) FROM %1 WHERE BillingDate IS NOT NULL").arg(QLatin1String(table)));
        if (!id.isNull())
            c.execute(QStringLiteral("UPDATE %1 SET LateCharges = 1 WHERE IdNum = ?").arg(QLatin1String(table)), {id});
    }
}

// Three vials of cefazolin and ten pairs of gloves issued to SALAZAR,
// BENJAMIN (admitted, account open) under one charge slip, on the stock
// card as a posting writes them.
void issueToAdmittedPatient(Connection& c)
{
    const RecordSet p = c.open(QStringLiteral("SELECT P.IdNum, P.HospNum, P.RoomID FROM PATIENT_DATA..tbPatient P "
                                              "JOIN PATIENT_DATA..tbMaster M ON M.HospNum = P.HospNum "
                                              "WHERE M.LastName = 'SALAZAR' AND M.FirstName = 'BENJAMIN' AND P.BillingDate IS NULL"));
    if (p.Eof())
        return;
    const QVariant idNum = p.Fields(QStringLiteral("IdNum")).Value();
    const QVariant hospNum = p.Fields(QStringLiteral("HospNum")).Value();
    const QVariant room = p.Fields(QStringLiteral("RoomID")).Value();
    const QVariant when = Clock::now().addSecs(-5 * 3600);
    const struct {
        const char* item;
        double quantity;
        double amount;
        const char* location;
        const char* revenue;
    } issues[] = {{"PH001", 3, 1050, "PH1", "PH"}, {"CS001", 10, 450, "CS1", "CS"}};
    for (const auto& i : issues) {
        c.execute(QStringLiteral("INSERT INTO INVENTORY..tbInvStockCard (HospNum, IdNum, ItemID, TransDate, RefNum, Quantity, Amount, "
                                 "UserID, LocationID, RoomID, RevenueID, PatientType) VALUES (?, ?, ?, ?, 'C90001O', ?, ?, 'NURSE01', ?, ?, ?, 'I')"),
                  {hospNum, idNum, QString::fromLatin1(i.item), when, i.quantity, i.amount, QString::fromLatin1(i.location), room,
                   QString::fromLatin1(i.revenue)});
        c.execute(QStringLiteral("UPDATE INVENTORY..tbInvOnHand SET OnHand = OnHand - ? WHERE LocationID = ? AND ItemID = ?"),
                  {i.quantity, QString::fromLatin1(i.location), QString::fromLatin1(i.item)});
    }
}

// Every counter a save draws from holds a number: the charge slips of both
// slip formats, the credit memos and adjustment slips of returns.
void setCounters(Connection& c)
{
    c.execute(QStringLiteral("UPDATE STATION..tbORChargeSlip SET OChargeSlip = ISNULL(OChargeSlip, 200001), "
                             "IChargeSlip = ISNULL(IChargeSlip, 300001)"));
    if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbInvCreditMemoCounter")).toInt() == 0)
        c.execute(QStringLiteral("INSERT INTO INVENTORY..tbInvCreditMemoCounter (CreditMemo, AdjustmentSlip) VALUES (5001, 701)"));
}

} // namespace

void loadDemoReceivables(Connection& c)
{
    // The central supply room keeps central-supply stock: its issues are
    // supplies, listed and returned as such.
    c.execute(QStringLiteral("UPDATE INVENTORY..tbInvLocation SET InventoryType = 'C' WHERE LocationID = 'CS1'"));
    reopenForLateCharges(c);
    issueToAdmittedPatient(c);
    setCounters(c);
    c.execute(QStringLiteral("INSERT INTO INVENTORY..tbInvClassification (ClassificationCode, Classification) VALUES "
                             "('I', 'INJECTABLE'), ('O', 'ORAL')"));
    c.execute(QStringLiteral("UPDATE INVENTORY..tbInvMaster SET GenericID = 'G0001', ClassificationCode = 'I' WHERE ItemID = 'PH001'"));
    c.execute(QStringLiteral("UPDATE INVENTORY..tbInvMaster SET GenericID = 'G0002', ClassificationCode = 'I' WHERE ItemID = 'PH002'"));
    const RecordSet paid = c.open(QStringLiteral("SELECT RefNum, IDNum, TransDate FROM BILLING..tbCashAssessment "
                                                 "WHERE RecordStatus = 'G' AND StationID = 'OR' ORDER BY RefNum"));
    if (paid.Eof())
        return;
    c.execute(QStringLiteral("INSERT INTO BILLING..tbCashReceipt (ORNumber, RefNum, IDNum, ReceiptDate, Cashier) "
                             "VALUES ('0081234', ?, ?, ?, 'CASHIER')"),
              {paid.Fields(QStringLiteral("RefNum")).Value(), paid.Fields(QStringLiteral("IDNum")).Value(),
               paid.Fields(QStringLiteral("TransDate")).Value()});
}

} // namespace hospitaldb
