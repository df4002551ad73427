/*
 * Reads slip numbers, reference numbers and patient balances from the database, and weighs a new
 * entry against the patient's credit line. The balance readers in the unnamed namespace answer
 * nullopt after reporting a failure; the credit test refuses on that, while the public getters
 * turn it into 0. Sums run in whole ten-thousandths and become double again only on the way out.
 * The slip label is shared state that must be registered before a number can be shown.
 */
#include "shared/modSlipNumbers.h"
#include "shared/windowlinks.h"
#include "platform/db/connection.h"
#include "platform/ui/flexgrid.h"
#include "platform/vb/vb.h"
#include "shared/clsSettings.h"
#include "shared/globals.h"
#include "shared/modCommon.h"
#include "shared/modLookups.h"

#include <QLabel>
#include <QPointer>
#include <cmath>
#include <optional>

using vb::Trim;

namespace {

// A QPointer turns null when its label is destroyed, so a late refresh finds no label instead of a
// dangling pointer.
QPointer<QLabel>& nextSlipLabel()
{
    static QPointer<QLabel> label;
    return label;
}

// Money is added in ten-thousandths of the currency unit, so that sums of
// amounts with cents are exact.
using Money = qint64;
constexpr double kMoneyScale = 10000.0;
// Rounding drops the binary error of each amount before it is added: 0.1 and 0.2 become 1000 and
// 2000, and their sum 3000 reads back as 0.3.
Money toMoney(double value) { return std::llround(value * kMoneyScale); }
double fromMoney(Money m) { return double(m) / kMoneyScale; }

// A blank number or an unknown patient gives 0, a real answer; only a failed read gives nullopt,
// which the credit test must be able to tell apart.
std::optional<int> creditLine(const QString& IdNum)
{
    if (Trim(IdNum).isEmpty())
        return 0;
    try {
        RecordSet rs = db().open(QStringLiteral("select CreditLine from PATIENT_DATA..tbpatient2 where IDNum = ?"), {IdNum});
        return rs.Eof() ? 0 : vb::CInt(rs.Fields(QStringLiteral("CreditLine")).Value());
    } catch (const std::exception& e) {
        Show_Error(e);
        return std::nullopt;
    }
}

// The rounding is done once, on the sum and not on each row: a total of 100.50 gives 100, and
// 101.50 gives 102.
std::optional<int> currentBill(const QString& IdNum)
{
    if (Trim(IdNum).isEmpty())
        return 0;
    try {
        RecordSet rs = db().open(QStringLiteral("select isnull(sum(Amount), 0) as TotalCurrentBill from BILLING..tbBillDailyBill where IDNum = ?"),
                                 {IdNum});
        // Whole units, halves to the even number.
        return rs.Eof() ? 0 : vb::CInt(rs.Fields(QStringLiteral("TotalCurrentBill")).Value());
    } catch (const std::exception& e) {
        Show_Error(e);
        return std::nullopt;
    }
}

// Unlike the current bill, this sum keeps its cents, and it takes in only log rows whose
// RecordStatus is empty.
std::optional<Money> pendingBill(const QString& IdNum)
{
    if (Trim(IdNum).isEmpty())
        return 0;
    try {
        RecordSet rs = db().open(QStringLiteral("select isnull(sum(Amount), 0) as TotalPendingCurrentBill from STATION..tbNurseLogBook "
                                                "WHERE IDnum = ? and RecordStatus = ''"),
                                 {IdNum});
        return rs.Eof() ? 0 : toMoney(vb::CDbl(rs.Fields(QStringLiteral("TotalPendingCurrentBill")).Value()));
    } catch (const std::exception& e) {
        Show_Error(e);
        return std::nullopt;
    }
}

// The sum so far, and whether every cell could be read.
struct EntrySum {
    Money total = 0;
    bool complete = true;
};

// Row 0 holds the titles and empty cells are skipped. The try surrounds the whole loop, so the
// first unreadable cell ends it: 10.50, an empty cell, "abc" and 5 give a total of 105000 with
// complete false, and the 5 is never reached.
EntrySum entrySum(const FlexGrid& grid, int amountColumn)
{
    EntrySum sum;
    try {
        for (int r = 1; r < grid.Rows(); ++r) {
            const QString cell = grid.TextMatrix(r, amountColumn);
            if (!cell.isEmpty())
                sum.total += toMoney(vb::CDbl(cell));
        }
    } catch (const std::exception& e) {
        Show_Error(e);
        sum.complete = false;
    }
    return sum;
}

// The entry total that a window answers.
EntrySum entrySum(const EntryTotal& total)
{
    return {toMoney(total.total), total.complete};
}

} // namespace

void Set_NextChargeSlipLabel(QLabel* label)
{
    nextSlipLabel() = label;
}

Connection::Read nextChargeSlipRead() { return {QStringLiteral("Select Chargeslip from STATION..tbORChargeSlip"), {}}; }

void Show_NextChargeSlip()
{
    const Connection::Read read = nextChargeSlipRead();
    RecordSet rs = db().open(read.sql, read.params);
    // With no counter row the label keeps the text it had.
    if (rs.Eof())
        return;
    QLabel* label = nextSlipLabel();
    if (!label)
        return;
    // Cleared before the field is read, so that a failure there leaves an empty label and not the
    // previous number.
    label->setText(QString());
    label->setText(Trim(rs.Fields(QStringLiteral("Chargeslip")).toString()));
}

bool Check_RefNumExists(const QString& RefNum)
{
    const QString r = Trim(RefNum);
    QString sql = QStringLiteral("Select Refnum From BILLING..tbBillDailyBill Where Refnum = ? "
                                 "Union All Select Refnum From BILLING..tbBillOPDailyOut Where Refnum = ? ");
    // The values are bound by position: each part added to the SQL needs its value appended at the
    // same step, with the stock card last.
    QVariantList values{r, r};
    if (gSettings->FifteenCSlipFormat()) {
        sql += QStringLiteral("Union All Select Refnum From BILLING..tbCashAssessment Where Refnum = ? ");
        values << r;
    }
    sql += QStringLiteral("Union All Select Refnum From INVENTORY..tbInvStockcard Where Refnum = ?");
    values << r;
    return !db().open(sql, values).Eof();
}

Connection::Read refNumItemExistsRead(const QString& RefNum, const QString& ItemID)
{
    return {QStringLiteral("Select Refnum From BILLING..tbBillDailyBill Where Refnum = ? and ItemID = ? "
                           "Union All Select Refnum From BILLING..tbBillOPDailyOut Where Refnum = ? and ItemID = ? "
                           "Union All Select Refnum From INVENTORY..tbInvStockcard Where Refnum = ? and ItemID = ?"),
            {RefNum, ItemID, RefNum, ItemID, RefNum, ItemID}};
}

bool Check_RefNumItemExists(const QString& RefNum, const QString& ItemID)
{
    const Connection::Read read = refNumItemExistsRead(RefNum, ItemID);
    return !db().open(read.sql, read.params).Eof();
}

// A failed read is reported and then looks like a credit line of 0; a caller that must know the
// difference cannot use this getter.
int Get_CreditLine(const QString& IdNum)
{
    return creditLine(IdNum).value_or(0);
}

int Get_CurrentBill(const QString& IdNum)
{
    return currentBill(IdNum).value_or(0);
}

double Get_PendingBill(const QString& IdNum)
{
    return fromMoney(pendingBill(IdNum).value_or(0));
}

EntryTotal Get_EntryTotal(int EntryForm)
{
    if (EntryForm == 1)
        return chargeEntryLink().entryTotal();
    // The chart is loaded first because its order total is 0 while it is not loaded.
    chartLink().load();
    return chartLink().orderTotal();
}

EntryTotal Sum_EntryAmounts(const FlexGrid& grid, int amountColumn)
{
    const EntrySum sum = entrySum(grid, amountColumn);
    return {fromMoney(sum.total), sum.complete};
}

// For a blank patient number the bill, the pending charges and the line are all 0, so any entry
// total above zero is refused.
bool Check_CreditLimit(const QString& IdNum, int EntryForm)
{
    // Every part is read (each reports its own failure), but a part that could
    // not be read refuses the save rather than counting as nothing.
    const EntrySum entry = entrySum(Get_EntryTotal(EntryForm));
    const std::optional<int> bill = currentBill(IdNum);
    const std::optional<Money> pending = pendingBill(IdNum);
    const std::optional<int> line = creditLine(IdNum);
    if (!entry.complete || !bill || !pending || !line)
        return false;
    // Everything is compared in ten-thousandths. A bill of 1000, an entry of 250.50 and 100.25
    // pending make 13507500: a line of 1350 (13500000) refuses, and one of 1351 (13510000) allows.
    // Owing exactly the line still passes.
    const Money owed = Money(*bill) * Money(kMoneyScale) + entry.total + *pending;
    return owed <= Money(*line) * Money(kMoneyScale);
}

// True when a stock card row already carries this memo number, compared after trimming the number
// given.
bool Check_CreditMemoNum(const QString& CreditMemoNum)
{
    RecordSet rs = db().open(QStringLiteral("Select IdNum from INVENTORY..tbInvStockCard Where CreditMemoNum = ?"), {Trim(CreditMemoNum)});
    return rs.RecordCount() > 0;
}

void Erase_CreditMemo(const QString& ID, const QString& IdNum, const QString& RefNum)
{
    db().call(QStringLiteral("Inventory.dbo.Pharma_EraseCM"), {ID, IdNum, RefNum});
}

void Append_CreditMemo(const QString& UserID, const QString& RefNum, const QString& Description, double Quantity,
                       double Amount, const QString& ChargeSlip, int QtyIssued, const QString& IdNum)
{
    // The arguments go to the procedure by position, and the description is cut to its first 90
    // characters.
    db().call(QStringLiteral("Inventory.dbo.Pharma_AppendCM"),
              {UserID, RefNum, Description.left(90), Quantity, Amount, ChargeSlip, QtyIssued, IdNum});
}
