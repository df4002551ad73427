// Demo rows of returns and cash credit memos: the generic and class of the
// injectable medicines (printed on a reprinted credit memo), and the
// official receipt that paid the cash-basis admission's processed
// assessment, so its items can be credited back.
#include "hospitaldb/hospitaldb.h"
#include "platform/db/connection.h"

namespace hospitaldb {

void loadDemoReceivables(Connection& c)
{
    c.execute(QStringLiteral("INSERT INTO INVENTORY..tbInvClassification (ClassificationCode, Classification) VALUES "
                             "('I', 'INJECTABLE'), ('O', 'ORAL')"));
    c.execute(QStringLiteral("UPDATE INVENTORY..tbInvMaster SET GenericID = 'G0001', ClassificationCode = 'I' WHERE ItemID = 'PH0001'"));
    c.execute(QStringLiteral("UPDATE INVENTORY..tbInvMaster SET GenericID = 'G0002', ClassificationCode = 'I' WHERE ItemID = 'PH0002'"));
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
