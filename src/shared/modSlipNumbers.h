#pragma once
// Charge-slip and reference numbers, the credit-limit test and the staging of
// cash credit memos.
#include "platform/db/connection.h"
#include "shared/windowlinks.h"

#include <QString>

class FlexGrid;
class QLabel;

// The main window's "next charge slip" value label; the main window registers
// it when it loads.
void Set_NextChargeSlipLabel(QLabel* label);
// Shows the counter's next number in that label; writes nothing.
void Show_NextChargeSlip();
// Its read, for a window that asks for it ahead with its others (ReadAhead).
Connection::Read nextChargeSlipRead();

bool Check_RefNumExists(const QString& RefNum);
// Whether the item is recorded under the reference number in the bills or
// on the stock card. A failure to read passes to the caller: a line is not
// posted twice because the check could not be made.
bool Check_RefNumItemExists(const QString& RefNum, const QString& ItemID);
// Its read, for a step that asks it ahead with its others (ReadAhead).
Connection::Read refNumItemExistsRead(const QString& RefNum, const QString& ItemID);

int Get_CreditLine(const QString& IdNum);
int Get_CurrentBill(const QString& IdNum);
double Get_PendingBill(const QString& IdNum);
// EntryForm 1: the charge window's entry lines; any other value: the chart's
// order cart. Each window sums its own lines; a sum that stopped at an
// amount it could not read says so (the failure is reported).
EntryTotal Get_EntryTotal(int EntryForm);
// The amounts of a grid's column summed over its rows below the titles,
// exactly to the ten-thousandth, up to a cell that is not a number (the
// failure is reported and the total is incomplete).
EntryTotal Sum_EntryAmounts(const FlexGrid& grid, int amountColumn);
// True when the credit line covers the current bill, the pending charges and
// the entry total; False also when one of them could not be read.
bool Check_CreditLimit(const QString& IdNum, int EntryForm);

bool Check_CreditMemoNum(const QString& CreditMemoNum);
void Erase_CreditMemo(const QString& ID, const QString& IdNum, const QString& RefNum);
void Append_CreditMemo(const QString& UserID, const QString& RefNum, const QString& Description, double Quantity,
                       double Amount, const QString& ChargeSlip, int QtyIssued, const QString& IdNum);
