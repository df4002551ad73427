// The patient's bill lines and the CDF used, as the CDF balance reads them.
#include "platform/db/connection.h"
#include "platform/db/procedures.h"

namespace {

// The posted charges of one bill table and the ledger lines of the same
// admission or visit: the charges first, then the ledger, each in the
// order it was entered. Every line carries the five columns the balance
// reads.
RecordSet billLines(Connection& c, const QString& billTable, const QString& idNum)
{
    return c.open(QStringLiteral("SELECT RevenueID, Amount, ItemID, DrCr, LGRP FROM ("
                                 " SELECT RevenueID, Amount, ItemID, NULL AS DrCr, NULL AS LGRP, 0 AS Src, LineID"
                                 " FROM %1 WHERE IDNum = ?"
                                 " UNION ALL"
                                 " SELECT RevenueID, Amount, ItemID, DrCr, LGRP, 1 AS Src, LineID"
                                 " FROM BILLING..tbPatientLedger WHERE IDNum = ?"
                                 ") lines ORDER BY Src, LineID")
                      .arg(billTable),
                  {idNum, idNum});
}

} // namespace

REGISTER_PROCEDURES(billing_cdf)
{
    // An admission's lines: the admission number comes first, the second
    // argument is not used.
    procedures::add(QStringLiteral("BILLING..sp_billing_search_for_patient_transactions_Fenlow"),
                    {QStringLiteral("@IdNum"), QStringLiteral("@OPIdNum")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        return billLines(c, QStringLiteral("BILLING..tbBillDailyBill"), procedures::text(a, 0).trimmed());
                    });

    // An out-patient or emergency visit's lines: the visit number comes
    // second, the first argument is not used.
    procedures::add(QStringLiteral("BILLING..sp_billing_search_for_patient_transactions_Fenlow_Consolidated"),
                    {QStringLiteral("@IdNum"), QStringLiteral("@OPIdNum")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        return billLines(c, QStringLiteral("BILLING..tbBillOPDailyOut"), procedures::text(a, 1).trimmed());
                    });

    // The CDF a patient used outside the bill lines: always one row.
    procedures::add(QStringLiteral("BILLING..sp_Pars_Get_UtilizedCDF"), {QStringLiteral("@HospNum")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        return c.open(QStringLiteral("SELECT COALESCE(SUM(Amount), 0) AS Amount FROM BILLING..tbParsCDFUtilization "
                                                     "WHERE HospNum = ?"),
                                      {procedures::text(a, 0).trimmed()});
                    });
}
