/*
 * Runs the cash slip of a walk-in patient, one cell at a time. The department decides which
 * columns are open, and the item code then fills in the description, prices and, on drug and
 * doctor lines, the quantity. Entering a quantity or unit price works the amount out again, while
 * a typed amount may only raise it. The entry methods share the grid row: the floor price stored
 * with the item is the limit for later unit prices, so the item has to come first. Each returns a
 * Step that tells whether entry goes on.
 */
#include "assessments/frmAssessmentEntry.h"

#include "entry/entryhelpers.h"

#include "entry/frmMarkUp.h"
#include "components/clsCodeSearch.h"
#include "components/clsDrug.h"
#include "components/clsListDrugs.h"
#include "platform/db/connection.h"
#include "platform/ui/celleditor.h"
#include "platform/ui/msgbox.h"
#include "platform/vb/vb.h"
#include "shared/globals.h"
#include "shared/modCommon.h"
#include "shared/modExamChecks.h"
#include "shared/modLookups.h"
#include "shared/modRates.h"
#include "shared/modUserRights.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

#include "shared/clsSettings.h"

using namespace entry;

using entry::Money;

namespace {

const QString kNotification = QStringLiteral("Notification");

} // namespace

frmAssessmentEntry::frmAssessmentEntry() : AssessmentWindow(AssessmentKind::WalkIn) { }

void Show_WalkInAssessment()
{
    // The list is read in full before the window is touched; a station without charging codes
    // gives an empty list, against which the department checks are then made.
    QList<QPair<QString, QString>> departments;
    RecordSet rs = db().call(QStringLiteral("STATION..sp_OR_ChargingCodes"), {gStationID});
    for (; !rs.Eof(); rs.MoveNext())
        departments.append({rs.Fields(QStringLiteral("RevenueID")).toString(), rs.Fields(QStringLiteral("ItemName")).toString()});
    frmAssessmentEntry& w = form<frmAssessmentEntry>();
    w.Load();
    w.Set_Departments(departments);
    w.setCaption(QStringLiteral("CASH ASSESSMENT ENTRY (WALK-IN PATIENTS)"));
    w.Show(vbModeless);
}

void frmAssessmentEntry::Form_Load()
{
    AssessmentWindow::Form_Load();
}

// Only key presses in the name box are taken here. Returning true ends the event, so the box never
// sees a handled key; everything else goes to the base window.
bool frmAssessmentEntry::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtName && event->type() == QEvent::KeyPress && txtName_KeyPress(static_cast<QKeyEvent*>(event)))
        return true;
    return AssessmentWindow::eventFilter(watched, event);
}

// Enter after a name moves on; the name is held in capitals.
bool frmAssessmentEntry::txtName_KeyPress(QKeyEvent* key)
{
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        // With an empty name the key is still swallowed, but the focus stays where it is.
        if (!txtName->text().isEmpty())
            txtName->nextInFocusChain()->setFocus(Qt::TabFocusReason);
        return true;
    }
    const QString t = key->text();
    // Inserting the capital replaces any selected text, as normal typing would. The true result is
    // needed, or the box would add the small letter as well.
    if (t.size() == 1 && t.at(0).isLower()) {
        txtName->insert(t.toUpper());
        return true;
    }
    return false;
}

bool frmAssessmentEntry::Is_PriceOpen(int row) const
{
    Q_UNUSED(row);
    return !Is_LockedColumn(asPrice);
}

// The amount ends the line only when it is both shown and editable; otherwise the quantity does,
// even on a doctor's line whose price is open.
bool frmAssessmentEntry::Is_LastColumn(int row, int col) const
{
    Q_UNUSED(row);
    return (gIsShowAmount && gIsAllowEditAmount) ? col == asAmount : col == asQty;
}

AssessmentWindow::Step frmAssessmentEntry::Enter_DepartmentCode(int row, QString& text)
{
    // Checked before the cell is written, so a refused code leaves the line's department as it
    // was.
    if (!Is_ListedDepartment(text.trimmed())) {
        MsgBox(QStringLiteral("Department code does not exist."), vbInformation, kNotification);
        return Step::Stop;
    }
    setCell(row, asDept, text);
    const bool doctor = text.trimmed() == QLatin1String("MD");
    // Where amounts may be edited, the amount is open and the unit price locked, for doctors too.
    // Otherwise a doctor's fee goes into the unit price, and other lines have both locked.
    // Is_PriceOpen reads this same lock.
    if (gIsAllowEditAmount)
        setLocked({0, asDesc, asPrice});
    else if (doctor)
        setLocked({0, asDesc, asAmount});
    else
        setLocked({0, asDesc, asPrice, asAmount});
    return Step::Continue;
}

AssessmentWindow::Step frmAssessmentEntry::Enter_ItemCode(int row, QString& text)
{
    const QString dept = cell(row, asDept).trimmed();
    if (!Is_ListedDepartment(dept))
        return Step::Continue;
    if (Get_RevenueLocation(dept)) {
        // A code picked from the list passes the same lookup, status and duplicate tests as a
        // typed one.
        if (lead(text) <= 0)
            text = drugList().ShowList(text, false, gRevenueLocation);
        DrugItem& d = drug();
        if (!d.SearchDrug(text, gRevenueLocation)) {
            MsgBox(QStringLiteral("Code Not Exists."));
            return Step::Stop;
        }
        if (d.Status) {
            MsgBox(QStringLiteral("Record is inactive...please reenter..."), vbExclamation, kNotification);
            return Step::Stop;
        }
        text = d.DrugCode;
        // Tested on the code the lookup returned, not on the typed text, and before this line
        // takes the item.
        if (Is_DuplicateItem(d.DrugCode)) {
            MsgBox(QStringLiteral("Can't charge the same Medicine/Supply ."));
            setCell(row, asDesc, QString());
            return Step::Stop;
        }
        setCell(row, asItem, d.DrugCode);
        setCell(row, asDesc, gAppendDrugDescCharge ? d.DrugName + QStringLiteral(" ") + d.Description : d.DrugName);
        // A walk-in has no room class of its own: a package takes class "A".
        // A package without a price counts as 0.
        const Money price = d.DrugCode.trimmed().endsWith(QLatin1Char('P'))
            ? Money::cell(Get_PackageRate(d.DrugCode, QStringLiteral("A")))
            : money(d.Invent.SellingPriceOut);
        setMoney(row, asPrice, price);
        setCell(row, asQty, QStringLiteral("1"));
        setMoney(row, asAmount, price);
        setCell(row, asLocation, gRevenueLocation);
        setCell(row, asARCode, Get_ARCode(dept, QStringLiteral("ERM"), QStringLiteral("1")));
        // Copied after the price is set: this is the lowest unit price Enter_UnitPrice will
        // accept.
        setCell(row, asFloorPrice, cell(row, asPrice));
        return Step::Continue;
    }
    clsCodeSearch& search = codeSearch();
    if (cell(row, asDept) == QLatin1String("MD")) {
        const clsCodeSearchRecord* doctor = search.DoctorRecord();
        if (!search.SearchListing(text, clsCodeSearch::kDoctors, true))
            return Step::Stop;
        setCell(row, asItem, doctor->ResultCode());
        setCell(row, asDesc, doctor->LastName().trimmed() + QStringLiteral(", ") + doctor->FirstName().trimmed());
        setCell(row, asQty, QStringLiteral("1"));
        // Price and floor start at zero, so neither the unit price check nor the amount check
        // holds back the fee typed in afterwards.
        setCell(row, asPrice, QStringLiteral("0"));
        setCell(row, asAmount, QStringLiteral("0"));
        setCell(row, asFloorPrice, QStringLiteral("0"));
        text = doctor->ResultCode();
        return Step::Continue;
    }
    const Step picked = pickService(row, text, QStringLiteral("Can't charge the same Service."));
    if (picked != Step::Continue)
        return picked;
    const clsCodeSearchRecord* record = search.OtherRevenueRecord();
    // The floor below is copied from this marked-up price, not from the bare class rate. The
    // amount uses the quantity the line already holds.
    const Money price = markedUp(row, money(record->Rate(QLatin1Char('A')).toDouble()));
    setMoney(row, asPrice, price);
    setMoney(row, asAmount, price.times(quantity(row)));
    setCell(row, asARCode, Get_ARCode(dept, QStringLiteral("ERM"), QStringLiteral("1")));
    setCell(row, asFloorPrice, cell(row, asPrice));
    return Step::Continue;
}

// The amount is always rebuilt from the unit price, so one raised by hand is lost when the
// quantity is entered again. At 15.00 a quantity of 3 gives 45.00.
AssessmentWindow::Step frmAssessmentEntry::Enter_Quantity(int row, QString& text)
{
    const entry::QuantityCheck q = entry::checkQuantityRule(text);
    if (q.refusal != entry::Refusal::None) {
        MsgBox(entry::quantityRefusalText(q.refusal, QStringLiteral("Quantity should be greater than Zero.")));
        Editor()->cancel();
        return Step::Leave;
    }
    // An empty unit price counts as 0.
    setMoney(row, asAmount, Money::cell(cell(row, asPrice)).times(q.value));
    setCell(row, asQty, q.value.plain());
    return Step::Continue;
}

AssessmentWindow::Step frmAssessmentEntry::Enter_UnitPrice(int row, QString& text, Money typed)
{
    const Money floor = Money::cell(cell(row, asFloorPrice));
    Money price = typed;
    Step step = Step::Continue;
    // With a floor of 100.00, a typed 80.00 is put back to 100.00 in both the cell and the text,
    // the amount follows, and entry stops. A price equal to the floor passes.
    if (floor > price) {
        MsgBox(QStringLiteral("Unit Price should be greater >= ") + cell(row, asFloorPrice));
        price = floor;
        text = cell(row, asFloorPrice);
        step = Step::Stop;
    }
    setMoney(row, asPrice, price);
    setMoney(row, asAmount, price.times(quantity(row)));
    return step;
}

AssessmentWindow::Step frmAssessmentEntry::Enter_Amount(int row, QString& text)
{
    const entry::PriceCheck typed = entry::checkAmount(text);
    if (typed.refusal != entry::Refusal::None) {
        switch (typed.refusal) {
        case entry::Refusal::TooLarge:
            MsgBox(QStringLiteral("Amount should be less than 10,000,000,000,000."));
            break;
        case entry::Refusal::DecimalComma:
            MsgBox(QStringLiteral("Amount should be written with a decimal point, not a comma: 2.5, not 2,5."));
            break;
        default:
            MsgBox(QStringLiteral("Amount should be greater than Zero."));
            break;
        }
        return Step::Stop;
    }
    // At 50.00 and quantity 3 the least is 150.00: a typed 140.00 is replaced by 150.00 and entry
    // stops, while 200.00 is kept.
    const Money least = Money::cell(cell(row, asPrice)).times(quantity(row));
    if (least > typed.value) {
        MsgBox(QStringLiteral("Total Amount should be greater than or equal to QTY * Unit Price."));
        text = least.plain();
        setCell(row, asAmount, text);
        return Step::Stop;
    }
    // The unit price is left alone, so an accepted amount may be more than quantity times price.
    setMoney(row, asAmount, typed.value);
    return Step::Continue;
}
