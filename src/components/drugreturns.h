#pragma once
// What the drug component offers for returns of issued items: the quantity
// still held by the patient, the credit-memo and adjustment-slip counters,
// and the stock-card credit of a returned line.
#include "components/drugmaster.h"

#include <QString>

class Connection;

namespace drugreturns {

// The quantity of the item issued to the admission and not yet returned or
// revoked; 0 when none.
entry::Decimal QuantityIssued(const QString& IdNum, const QString& ItemID);
// The quantity still held under one charge slip.
entry::Decimal QuantityIssued(const QString& IdNum, const QString& ItemID, const QString& ChargeSlip);

// The number the next return (adjustment) will be posted under; "" when the
// counter row is missing.
QString CurrentCreditMemo();
QString CurrentAdjustmentSlip();
QString Format_CreditMemo(qlonglong counter);

// Draws the next credit-memo number on the connection: one statement
// advances the counter and returns the number, so that two workstations
// never draw the same one. "" when the counter row is missing.
QString Draw_CreditMemo(Connection& c);

// One returned line: the stock comes back at the location, the
// stock-card line carries the credit memo and the quantity issued.
struct ReturnEntry {
    QString HospNum, IdNum, ItemID, ChargeSlip, UserID, LocationID, RoomID, RevenueID, CreditMemoNum;
    entry::Decimal QtyReturned;
    entry::Decimal QtyIssued;
    entry::Money Amount;
};
void Append_ReturnStockCard(const ReturnEntry& entry);

} // namespace drugreturns
