// The charge screen's line entry: what Enter does in the department, item,
// quantity and unit-price columns, and how a line is priced (rate class,
// operating-room procedures, mark-ups, meals, fees, list cost).
#include "charges/frmCharge.h"

#include "entry/chargedialogs.h"
#include "entry/entryhelpers.h"
#include "entry/frmMarkUp.h"
#include "entry/itempricing.h"
#include "entry/servicepricing.h"
#include "charges/frmTagORProcedures.h"
#include "components/clsCodeSearch.h"
#include "components/clsCurrentuser.h"
#include "components/clsDrug.h"
#include "components/clsListDrugs.h"
#include "hospitaldb/visitnumber.h"
#include "platform/db/connection.h"
#include "platform/ui/celleditor.h"
#include "platform/ui/msgbox.h"
#include "platform/vb/vb.h"
#include "shared/clientprofile.h"
#include "shared/clsSettings.h"
#include "shared/globals.h"
#include "shared/modAdmissionLookups.h"
#include "shared/modClinicalLookups.h"
#include "shared/modCommon.h"
#include "shared/modExamChecks.h"
#include "shared/modLookups.h"
#include "shared/modRates.h"
#include "shared/modReports.h"
#include "shared/modUserRights.h"
#include "shared/frmSupervisorAccessCode.h"

#include <QLabel>
#include <QLineEdit>

using namespace entry;

namespace {

const QString kNotification = QStringLiteral("Notification");
const QString kConfirmation = QStringLiteral("Confirmation");

// The code search's list of dosages.
constexpr int kDosages = 16;

// A rate or price from a setting or a catalogue, to the cent / four places.
Money money(double v)
{
    // A value that fromDouble can't convert becomes a default Money instead of an error, so a bad
    // setting or catalogue price shows up as a line without a price.
    return Money::fromDouble(v).value_or(Money());
}

// The same fallback as for amounts: a percentage or factor that can't be converted becomes a
// default Decimal.
Decimal rate(double v)
{
    return Decimal::fromDouble(v).value_or(Decimal());
}

} // namespace

// ---- Line entry steps ----------------------------------------------------------

frmCharge::Step frmCharge::Enter_DepartmentCode(int row, QString& text)
{
    // The new code goes into the cell before it is checked, so each refusal below has to put the
    // old one back. Continue means the new department stands, whether or not the rest of the line
    // was cleared.
    FlexGrid& g = *mshflexEntry;
    const QString old = g.TextMatrix(row, chgDept);
    g.setTextMatrix(row, chgDept, text);
    if (!Check_DepartmentListed(text)) {
        MsgBox(QStringLiteral("Department code does not exist. Please refer to the list of department codes."), vbInformation,
               kNotification);
        g.setTextMatrix(row, chgDept, old);
        return Step::Stop;
    }
    // The question is asked just when something would be lost: the line has a description and its
    // earlier department really changes. Entering the same code again, or the first code on a
    // line, passes without a question.
    if (!g.TextMatrix(row, chgDesc).trimmed().isEmpty() && !old.isEmpty() && old != text) {
        if (MsgBox(QStringLiteral("This will remove ") + g.TextMatrix(row, chgDesc) + QStringLiteral(".") + vbCrLf + vbCrLf + QStringLiteral("Are you sure you want to continue?"),
                   vbQuestion | vbYesNo, kConfirmation)
            == vbYes) {
            // After Yes the new department stays and the clearing begins at the item column, since
            // an item, price and choices taken under the old department don't belong to the new
            // one.
            clearLine(row, chgItem);
        } else {
            // After No the line keeps its old department, and the open editor is cancelled so that
            // the refused text isn't written over it.
            g.setTextMatrix(row, chgDept, old);
            m_editor->cancel();
            return Step::Leave;
        }
    }
    return Step::Continue;
}

// Sends the typed code to one of three routines by department: stock items where the department
// has a revenue location, doctors for the doctor departments, services otherwise. A department
// that isn't listed skips all three and meets just the price test at the end.
frmCharge::Step frmCharge::Enter_ItemCode(int row, QString& text)
{
    FlexGrid& g = *mshflexEntry;
    const QString dept = g.TextMatrix(row, chgDept).trimmed();
    // In the operating room "000" is a command and not an item: it opens the procedure tagging
    // form in its create-new mode and leaves the line as it is.
    if (dept == QLatin1String("OR") && text.trimmed() == QLatin1String("000")) {
        form<frmTagORProcedures>().blnCreateNew = true;
        form<frmTagORProcedures>().Show(vbModal);
        return Step::Leave;
    }
    Step step = Step::Continue;
    if (Check_DepartmentListed(dept)) {
        if (revenueLocation(dept))
            step = Enter_StockItemCode(row, text);
        else if (isDoctorDept(dept))
            step = Enter_DoctorCode(row, text);
        else
            step = Enter_ServiceCode(row, text);
    }
    // A routine that stopped or left has already told the user and set the cells it wants, so
    // neither the STAT reset nor the price test may touch the line after it.
    if (step != Step::Continue)
        return step;
    // A line priced afresh carries no STAT answer until its quantity is
    // entered.
    g.setTextMatrix(row, chgStat, QString());
    // A line whose price is zero or below is sent back to its department, unless it belongs to the
    // operating room or gIsShowAmount is set. This also catches the 0 that Get_CompanyPrice
    // returns when there is no price.
    if (dept != QLatin1String("OR") && !Money::cell(g.TextMatrix(row, chgPrice)).isPositive() && !gIsShowAmount) {
        MsgBox(QStringLiteral("Record(s) indicate that the amount of the item is zero! ") + vbCrLf + QStringLiteral("Please contact EDP for further assistance."),
               vbCritical, kNotification);
        return reenterEmptied(row, chgDept, chgDept);
    }
    return Step::Continue;
}

// Finds the item, runs the refusals, then prices and fills the line. The refusals come before the
// item, price and amount cells are written, so a refused item doesn't leave a half-priced line.
// The policy decides which checks, messages and price sources apply.
frmCharge::Step frmCharge::Enter_StockItemCode(int row, QString& text, const StockItemPolicy& policy)
{
    FlexGrid& g = *mshflexEntry;
    const QString dept = g.TextMatrix(row, chgDept).trimmed();
    const QString idNum = m_patient.txtId.trimmed();
    const QString location = gRevenueLocation;
    QString code = text.trimmed();
    if (policy.cashBasisRestriction && isClient("ZUB") && Check_NoOKeyOR(idNum) && Check_CashBasisRestriction(code, dept))
        return Step::Leave;
    // Text that isn't taken for a code opens the drug list instead. An empty pick either stops
    // without a word, if the policy says so, or goes on to the not-found message below.
    if (!searchedAsCode(code, policy.code)) {
        code = drugList().ShowList(code, false, location);
        if (code.isEmpty() && policy.quietWhenNothingPicked)
            return Step::Stop;
    }
    DrugItem& d = drug();
    // The empty test comes first, so no search runs without a code. SearchDrug fills the item that
    // d refers to, and every later use of d in this method relies on that search.
    if (code.isEmpty() || !d.SearchDrug(code, location, QString(), idNum)) {
        MsgBox(policy.notFound, vbInformation, kNotification);
        return Step::Stop;
    }
    if (d.Status) {
        MsgBox(QStringLiteral("Record is inactive. Please enter an active item."), vbExclamation, kNotification);
        return Step::Leave;
    }
    // With gAllowZeroOnHand set, an item with zero or negative stock is refused; with it clear,
    // this step makes no stock test.
    if (gAllowZeroOnHand && d.Invent.StockOnHand <= Decimal()) {
        MsgBox(d.DrugName + QStringLiteral(" has no stocks left. The system can't process the specified item."), vbCritical,
               kNotification);
        return Step::Leave;
    }
    // The catalogue's code replaces what was typed, so the caller gets the real code even if the
    // text was a search word. The checks below use the catalogue's code as well.
    text = d.DrugCode;
    if (policy.askPostedToday && Check_ItemPosted(idNum, d.DrugCode, dept))
        return Step::Leave;
    if (Check_DuplicateItem(d.DrugCode)) {
        MsgBox(policy.duplicate, vbInformation, kNotification);
        g.setTextMatrix(row, chgDesc, QString());
        return Step::Leave;
    }
    // Four conditions must hold before the list matters: the setting is on, the location's
    // inventory type isn't "C", the item isn't listed, and the patient requires the form.
    // NoPNFByPass then refuses outright; without it the user may go on by answering Yes.
    if (gSettings->CheckPNF() && Get_InventoryType(location) != QLatin1String("C") && !Check_PNF(d.DrugCode) && Check_RequireCF4(idNum)) {
        if (gSettings->NoPNFByPass()) {
            MsgBox(QStringLiteral("Item is not under PNF list."), vbInformation, kNotification);
            return Step::Leave;
        }
        if (MsgBox(QStringLiteral("Item is not under PNF list. Would you like to continue?"), vbQuestion | vbYesNo,
                   kConfirmation)
            != vbYes)
            return Step::Leave;
    }
    g.setTextMatrix(row, chgItem, d.DrugCode);
    g.setTextMatrix(row, chgDesc, gAppendDrugDescCharge ? d.DrugName + QStringLiteral(" ") + d.Description : d.DrugName);
    g.setTextMatrix(row, chgQty, QStringLiteral("1"));
    // The inpatient price is the starting point and at most one branch replaces it. List cost is
    // tested before company price, and the ordinary outpatient rule is reached only when neither
    // client scheme applies. A list-cost hospital's other patients therefore keep the inpatient
    // price.
    double stored = d.Invent.SellingPriceIn;
    if (policy.clientPrices && gIsListCost) {
        // This has to run before the patient flag is read, and also before listCostMarkUp below,
        // which uses the same state.
        Load_ListCostMarkUp();
        if (m_state.ListCostPatient)
            stored = d.Invent.averagecost;
    } else if (policy.clientPrices && gIsCompanyPrice) {
        if (Check_CompanyAccount(idNum))
            stored = Get_CompanyPrice(d.DrugCode);
        else if (Check_OutPatientAdmission() && Get_OPDRateType(idNum) == QLatin1String("A"))
            stored = d.Invent.SellingPriceOut;
    } else if (paysOutPatientPrice(idNum)) {
        stored = d.Invent.SellingPriceOut;
    }
    const Money price = money(stored);
    // Choices left by an earlier item must go: unitsOf prefers the units kept there to the
    // quantity cell, so old ones would price this item wrongly.
    g.setTextMatrix(row, chgChoices, QString());
    setMoney(row, chgPrice, price);
    // The quantity is 1 here, so the amount is the price plus its mark-up. At 250.00 with a
    // mark-up of 10 percent the price cell shows 250.00 and the amount 275.00; amountOf adds the
    // mark-up again whenever it reworks the amount.
    setMoney(row, chgAmount, policy.clientPrices ? price + listCostMarkUp(price) : price);
    g.setTextMatrix(row, chgLocation, location);
    g.setTextMatrix(row, chgARCode, arCode(dept, policy.arFlag));
    // The looked-up price is kept apart from the current one. Enter_UnitPrice compares typed
    // prices with it and returns to it when a change isn't approved.
    setMoney(row, chgFirstPrice, price);
    if (gSettings->ShowDosagePostMedicines() && Check_PharmacyRevenue(dept)) {
        clsCodeSearch& search = codeSearch();
        const clsCodeSearchRecord* dosage = search.DosageRecord();
        // The dosage record is read only after the listing returns true, when a dosage has been
        // chosen.
        if (search.SearchListing(QString(), kDosages, true)) {
            g.setTextMatrix(row, chgDosage, dosage->ResultCode());
            g.setTextMatrix(row, chgQty, dosage->Frequency());
            // The dosage's frequency has just replaced the quantity of 1, so the stock is tested
            // again: with 5 on hand, a frequency of 6 is refused although the item itself passed
            // the earlier test.
            if (revenueLocation(dept) && gAllowZeroOnHand && d.Invent.StockOnHand < quantityOf(row)) {
                MsgBox(QStringLiteral("There is no stock left for ") + d.DrugName + QStringLiteral(". The system can't process the specified item."),
                       vbCritical, kNotification);
                return reenterEmptied(row, chgItem, chgItem);
            }
        } else if (g.TextMatrix(row, chgDosage).isEmpty()) {
            MsgBox(QStringLiteral("DOSAGE ID for ") + d.DrugName + QStringLiteral(" is empty. The system can't process the specified item."),
                   vbCritical, kNotification);
            openEditor(row, chgItem);
            return Step::Leave;
        }
    }
    return Step::Continue;
}

frmCharge::Step frmCharge::Enter_DoctorCode(int row, QString& text, const QString& noFee, bool cashBasisLimit)
{
    FlexGrid& g = *mshflexEntry;
    clsCodeSearch& search = codeSearch();
    // The listing runs first; the doctor record is read after it succeeds. Closing it without a
    // choice stops before a cell is changed.
    if (!search.SearchListing(text, clsCodeSearch::kDoctors, true))
        return Step::Stop;
    const clsDoctorRecord* doctor = search.DoctorRecord();
    const QString doctorCode = doctor->ResultCode();
    text = doctorCode;
    g.setTextMatrix(row, chgItem, doctorCode);
    g.setTextMatrix(row, chgDesc, doctor->LastName().trimmed() + QStringLiteral(", ") + doctor->FirstName().trimmed());
    g.setTextMatrix(row, chgQty, QStringLiteral("1"));
    if (cashBasisLimit && isClient("ZUB") && Check_NoOKeyOR(m_patient.txtId)
        && Check_CashBasisRestriction(doctorCode, g.TextMatrix(row, chgDept)))
        return Step::Leave;
    Money fee;
    // The fee comes from the rate table only when Check_DoctorBill is false and gIsShowAmount is
    // set. In the other cases the user picks one from the doctor's fee list.
    if (!Check_DoctorBill(doctorCode.trimmed()) && gIsShowAmount) {
        fee = doctorsRate(doctorCode, m_patient.txtRoom);
    } else {
        frmDoctorsFee& fees = form<frmDoctorsFee>();
        fees.DoctorCode = doctorCode;
        fees.DoctorName = g.TextMatrix(row, chgDesc);
        // The doctor's code and name are set before this search, which tells whether there are
        // active fees to show. With none, the dialog isn't opened and the line is emptied back to
        // its department.
        if (!fees.SearchRecord()) {
            MsgBox(noFee + vbCrLf + QStringLiteral("Please contact EDP for further assistance."),
                   vbCritical, kNotification);
            return reenterEmptied(row, chgDept, chgDept);
        }
        fees.Show(vbModal);
        // Closing the list without a pick leaves the line without a fee.
        if (!fees.Picked) {
            clearLine(row, chgItem);
            openEditor(row, chgItem);
            return Step::Leave;
        }
        fee = money(fees.SelectedDoctorFee);
    }
    g.setTextMatrix(row, chgChoices, QString());
    // The quantity is 1, so price, amount and looked-up price are the same figure. Writing the
    // price through setMoney also drops an exact price left from an earlier item.
    for (int c : {chgPrice, chgAmount, chgFirstPrice})
        setMoney(row, c, fee);
    return Step::Continue;
}

Money frmCharge::doctorsRate(const QString& doctorCode, const QString& room) const
{
    // An outpatient's rate class comes from the admission, an inpatient's from the room, so the
    // same doctor can cost differently by room.
    const QString rateClass = Check_OutPatientAdmission() ? Get_OPDRateType(m_patient.txtId) : Get_RoomClassification(room);
    return money(Get_DoctorsRate(doctorCode, rateClass));
}

// Finds the service, runs the refusals, then builds the price in a fixed order: surcharge and
// mark-up, operating-room questions, amount, looked-up price. Each step reads the cells the one
// before it wrote, so the order can't be changed freely.
frmCharge::Step frmCharge::Enter_ServiceCode(int row, QString& text)
{
    FlexGrid& g = *mshflexEntry;
    const QString dept = g.TextMatrix(row, chgDept).trimmed();
    const QString idNum = m_patient.txtId;
    clsCodeSearch& search = codeSearch();
    search.OtherSectionID = dept;
    const clsCodeSearchRecord* record = search.OtherRevenueRecord();
    if (!search.SearchListing(text.trimmed(), clsCodeSearch::kOtherRevenue, true))
        return Step::Stop;
    const QString code = record->ResultCode();
    const QString name = record->OtherRevenue();
    ServiceQuote quote = quoteFor(dept, *record);
    // Handed over as a function, so the lookup is made only if the pricing asks for it.
    quote.hmoPatient = [this, idNum] { return Check_HMOPatient(idNum); };
    text = code;
    if (isClient("ZUB") && Check_NoOKeyOR(idNum) && Check_CashBasisRestriction(code, dept))
        return Step::Leave;
    if (Check_ItemPosted(idNum, code, dept))
        return Step::Leave;
    if (Check_DuplicateItem(code)) {
        MsgBox(QStringLiteral("Can't charge the same service."), vbInformation, kNotification);
        return Step::Leave;
    }
    Load_PackageItems(dept, code, *mshflexPackageItems);
    g.setTextMatrix(row, chgItem, code);
    g.setTextMatrix(row, chgDesc, name);
    // A quantity already on the line is kept, unlike in the stock and doctor routines, which reset
    // it to 1. The amount below is therefore worked from the quantity cell.
    if (g.TextMatrix(row, chgQty).isEmpty())
        g.setTextMatrix(row, chgQty, QStringLiteral("1"));
    // The item's operating-room section came with it from the search.
    if (dept == QLatin1String("OR"))
        g.setTextMatrix(row, chgORSection, record->hasField(QStringLiteral("ORSection")) ? record->Text(QStringLiteral("ORSection")) : Get_ORSection(code));

    // The surcharge for the hour works on the line itself; a line it raised
    // is not offered the mark-up.
    const auto afterTime = [this, row](ExactMoney& price) {
        // The price travels through the cells because Apply_AfterTimeRate takes only a row.
        // setPrice and exactPrice keep its fractions of a cent on the way there and back.
        setPrice(row, price);
        const bool raised = Apply_AfterTimeRate(row);
        price = exactPrice(row);
        return raised;
    };
    const PricedService priced = priceNewService(row, quote, afterTime);
    // The read-out keeps the last service priced until another one is.
    Text1->setText(priced.letter + QStringLiteral(", ") + priced.letterPrice.plain());
    // The surcharge step left its own price in the cells; the final one, with a mark-up if there
    // was one, has to replace it before the operating-room step reads the line.
    setPrice(row, priced.exactPrice);
    if (priced.markUpAsked)
        g.setTextMatrix(row, chgMarkUp, priced.markUpNote);
    // A second operation's discount rewrites the price cells, so this comes after the price is
    // written and before it is read back for the amount.
    if (priced.procedure)
        Apply_ORProcedurePricing(row);
    // The amount is worked from the price as worked out, not as its cell rounds it.
    const ExactMoney price = exactPrice(row);
    // With a price of 10.004 and a quantity of 3 the amount is 30.012, shown as 30.01; worked from
    // the rounded cell it would be 30.00. setAmount then adds the meal and the handling fee before
    // rounding.
    setAmount(row, price.times(quantityOf(row)));
    g.setTextMatrix(row, chgARCode, arCode(dept, QStringLiteral("1")));
    // The base for later typed prices is the price after surcharge, mark-up and discount, not the
    // catalogue's price.
    setMoney(row, chgFirstPrice, price.rounded());
    return Step::Continue;
}

// Prices the service and notes in the line which choices led to the price, so that they can be
// read back from the line later.
PricedService frmCharge::priceNewService(int row, const ServiceQuote& quote, const std::function<bool(ExactMoney&)>& afterTime)
{
    LineChoices choices;
    PricingAsks asks = Screen_PricingAsks();
    // The original question is copied first because the next step replaces it with a wrapper that
    // records the answer. A wrapper calling asks.chooseMarkUp itself would call itself without
    // end.
    const std::function<MarkUp()> choose = asks.chooseMarkUp;
    asks.chooseMarkUp = [&choices, choose] { return choices.markUp = choose(); };
    const PricedService priced = entry::priceService(quote, PricingSwitches::hospital(), roomPricing(), asks, afterTime);
    choices.afterTime = priced.afterTime;
    // The text is built from fresh choices, so answers and oxygen units from an item entered
    // earlier on this line are dropped.
    mshflexEntry->setTextMatrix(row, chgChoices, choices.toText());
    return priced;
}

entry::ServicePricingPolicy frmCharge::servicePricing()
{
    entry::ServicePricingPolicy p;
    p.classLetter = entry::ServicePricingPolicy::ClassLetter::PatientType;
    p.clientHmoLetter = true;
    p.procedureFee = true;
    return p;
}

ExactMoney frmCharge::Add_DoctorsMeal(int row, ExactMoney amount)
{
    FlexGrid& g = *mshflexEntry;
    // The meal counts just for a line whose department is exactly "OR" while meals are switched
    // on; other lines get their amount back unchanged.
    if (!DoctorsMealOn || g.TextMatrix(row, chgDept) != QLatin1String("OR"))
        return amount;
    return amount + ExactMoney(Money::cell(g.TextMatrix(row, chgMealAmount)));
}

// The setting is a factor and not a sum to add: 1.05 turns 1000.00 into 1050.00. It applies to the
// one department named in the settings, and a factor of zero or less, or an empty department
// setting, leaves the amount alone.
ExactMoney frmCharge::Apply_InstrumentHandlingFee(int row, ExactMoney amount)
{
    FlexGrid& g = *mshflexEntry;
    const Decimal fee = rate(gSettings->InstrumentHandlingFee());
    const QString dept = g.TextMatrix(row, chgDept).trimmed();
    if (fee.units() > 0 && !gSettings->InstrumentFeeRevID().isEmpty() && gSettings->InstrumentFeeRevID() == dept)
        return amount.times(fee);
    return amount;
}

bool frmCharge::isDoctorDept(const QString& dept)
{
    // The codes are compared exactly, so the caller has to trim the department first, as
    // Enter_ItemCode does.
    return dept == QLatin1String("OB") || dept == QLatin1String("SU") || dept == QLatin1String("AN") || dept == QLatin1String("MD");
}

ExactMoney frmCharge::exactPrice(int row) const
{
    const FlexGrid& g = *mshflexEntry;
    const Money shown = Money::cell(g.TextMatrix(row, chgPrice));
    const auto whole = ExactMoney::parse(g.TextMatrix(row, chgExactPrice));
    return whole && whole->rounded() == shown ? *whole : ExactMoney(shown);
}

// Lets a price entered again unchanged keep its fractions: 10.00 typed over a line worked out at
// 10.004 stays 10.004, while another figure is taken as typed.
ExactMoney frmCharge::exactPriceFor(int row, Money price) const
{
    const ExactMoney whole = exactPrice(row);
    return whole.rounded() == price ? whole : ExactMoney(price);
}

void frmCharge::setPrice(int row, ExactMoney price)
{
    const Money shown = price.rounded();
    // This must come before the exact price is written, because setMoney empties that cell
    // whenever it writes the price column. The exact price is then stored only if rounding lost
    // something.
    setMoney(row, chgPrice, shown);
    if (!(ExactMoney(shown) == price))
        mshflexEntry->setTextMatrix(row, chgExactPrice, price.plain());
}

void frmCharge::setAmount(int row, ExactMoney amount)
{
    // The meal goes on first, so the handling factor multiplies it too: 1000.00 plus a meal of
    // 200.00 at a factor of 1.1 gives 1320.00.
    setMoney(row, chgAmount, Apply_InstrumentHandlingFee(row, Add_DoctorsMeal(row, amount)).rounded());
}

void frmCharge::setMoney(int row, int col, Money m)
{
    // Each price written through here makes the stored exact price out of date, so it is dropped;
    // setPrice puts a new one back where it is needed.
    if (col == chgPrice)
        mshflexEntry->setTextMatrix(row, chgExactPrice, QString());
    EntryScreen::setMoney(row, col, m);
}

// ---- Price look-ups and the cash-basis restriction ---------------------------------

Money frmCharge::listCostMarkUp(Money amount) const
{
    // Only a list-cost admission's average cost is raised by the mark-up.
    if (!gIsListCost || !m_state.ListCostPatient)
        return Money();
    // The result is the part to add and not the raised amount: a mark-up of 12 on 500.00 gives
    // 60.00.
    return amount.percent(rate(lead(m_state.ListCostMarkUp)));
}

Decimal frmCharge::quantityOf(int row) const
{
    // An empty or unreadable quantity counts as zero, so an amount worked from it is zero too.
    return Decimal::parse(mshflexEntry->TextMatrix(row, chgQty)).value_or(Decimal());
}

// Refreshes the list-cost flag and percentage in m_state, which listCostMarkUp and amountOf read
// later. For other clients it returns at once and leaves the state alone; a database error is
// shown and pricing goes on with the state as it stands.
void frmCharge::Load_ListCostMarkUp()
{
    if (!isClient("TOQ"))
        return;
    try {
        RecordSet rs = db().open(QStringLiteral("SELECT AdmissionTypeID FROM PATIENT_DATA..tbPatient2 WHERE IDNum = ?"), {m_patient.txtId});
        if (!rs.Eof())
            m_state.ListCostPatient = rs.Fields(QStringLiteral("AdmissionTypeID")).toString().trimmed() == QLatin1String("9");
        if (m_state.ListCostPatient) {
            RecordSet markUp = db().open(QStringLiteral("SELECT Markup FROM STATION..tbCoMarkUp"));
            if (!markUp.Eof())
                m_state.ListCostMarkUp = markUp.Fields(QStringLiteral("Markup")).toString();
        }
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

// Both a missing row and a failure give 0. A row whose price is null is raised as an error and
// caught below, so the user is told which item has no price before the 0 is returned.
double frmCharge::Get_CompanyPrice(const QString& itemCode)
{
    try {
        RecordSet rs = db().call(QStringLiteral("INVENTORY..sp_Get_CompanyPrice"), {itemCode.trimmed(), gRevenueLocation});
        if (rs.Eof())
            return 0;
        if (rs.Fields(QStringLiteral("CompanyPrice")).isNull())
            throw DbError(QStringLiteral("The company price of %1 is not set.").arg(itemCode.trimmed()));
        return rs.Fields(QStringLiteral("CompanyPrice")).toDouble();
    } catch (const std::exception& e) {
        Show_Error(e);
        return 0;
    }
}

bool frmCharge::Check_CompanyAccount(const QString& idNum) const
{
    const QString table = registrationTable(m_patient.txtId);
    RecordSet rs = db().open(QStringLiteral("SELECT ISNULL(HospNum, '') AS HospNum, ISNULL(AccountNum, '') AS AccountNum FROM %1 "
                                            "WHERE IdNum = ?")
                                 .arg(table),
                             {idNum});
    // A company account is one whose account number differs from the hospital number. Nulls are
    // read as empty text, so a registration with neither number isn't one, nor is a missing
    // registration. There is no catch here: a database error goes to the caller.
    return !rs.Eof() && rs.Fields(QStringLiteral("AccountNum")).toString() != rs.Fields(QStringLiteral("HospNum")).toString();
}

bool frmCharge::Check_HMOPatient(const QString& idNum) const
{
    return Is_HMOPatient(idNum);
}

// True means the item is refused and the user has been told. The department's location decides
// where the item is looked up: the inventory master if it has one, the other revenues if not.
bool frmCharge::Check_CashBasisRestriction(const QString& itemCode, const QString& dept)
{
    try {
        RecordSet loc = db().open(QStringLiteral("SELECT ISNULL(LocationID, '') AS LocationID FROM BUILD_FILE..tbCoRevenueCode WHERE RevenueID = ?"),
                                  {dept.trimmed()});
        if (loc.Eof())
            throw DbError(QStringLiteral("Department %1 is not in the revenue codes.").arg(dept.trimmed()));
        const bool stock = !loc.Fields(QStringLiteral("LocationID")).toString().isEmpty();
        const QVariant value = db().scalar(stock ? QStringLiteral("SELECT ISNULL(Unrestricted, 0) FROM INVENTORY..tbInvMaster WHERE ItemID = ?")
                                                 : QStringLiteral("SELECT ISNULL(Unrestricted, 0) FROM BUILD_FILE..tbCoOtherRevenue "
                                                                  "WHERE OtherRevenueID = ?"),
                                           {itemCode.trimmed()});
        // A null flag was turned into 0 by the query, so it restricts. A null here means that no
        // such item was found, and that passes, as does a flag other than 0.
        if (value.isNull() || value.toInt() != 0)
            return false;
        MsgBox(QStringLiteral("This ITEM/SERVICE/EXAM is restricted for cash basis patients."), vbExclamation, kNotification);
        return true;
    } catch (const std::exception& e) {
        Show_Error(e);
        // After an error the item isn't held back: the error is shown and the entry goes on.
        return false;
    }
}

bool frmCharge::Check_OutPatientAdmission() const
{
    return isVisitNumber(m_patient.txtId);
}

bool frmCharge::Check_SecondOperationTagged()
{
    // The query returns a row only for a log entry with a second procedure filled in and a status
    // other than "R"; a null result therefore means not tagged.
    return !db().scalar(QStringLiteral("SELECT 1 FROM STATION..tbNurseLogBook WHERE IDNum = ? AND ISNULL(isSecORProc, '') <> '' "
                                       "AND ISNULL(RecordStatus, '') <> 'R'"),
                        {m_patient.txtId})
                .isNull();
}

void frmCharge::Ask_SecondOperation(int row)
{
    // With no discount set, or with the patient already tagged below, nothing is asked and the
    // line's cells stay as they are.
    if (gSecProcPercentDiscount <= 0)
        return;
    if (Check_SecondOperationTagged())
        return;
    FlexGrid& g = *mshflexEntry;
    if (MsgBox(QStringLiteral("Would you like to tag this operation as patient's second operation? ") + vbCrLf + vbCrLf + QStringLiteral("Second operation will have a ") + QString::number(gSecProcPercentDiscount) + QStringLiteral("% discount. ") + vbCrLf + vbCrLf + QStringLiteral("Click Yes to proceed and No to charge with regular amount."),
               vbQuestion | vbYesNo, kConfirmation)
        == vbYes) {
        // At 20 percent, 8000.00 becomes 6400.00.
        const Money discounted = secondOperationPrice(exactPrice(row));
        // The discounted price and its amount keep their cents: "6400.00".
        g.setTextMatrix(row, chgPrice, vb::Format(discounted.toDouble(), QStringLiteral("###00.00")));
        // The price was written straight into its cell, past setMoney, so the old exact price has
        // to be emptied by hand.
        g.setTextMatrix(row, chgExactPrice, QString());
        g.setTextMatrix(row, chgAmount, vb::Format(discounted.times(quantityOf(row)).toDouble(), QStringLiteral("###00.00")));
        g.setTextMatrix(row, chgSecondOp, QStringLiteral("1"));
    } else {
        // A "0" records that the question was asked and declined.
        g.setTextMatrix(row, chgSecondOp, QStringLiteral("0"));
    }
}

Money frmCharge::secondOperationPrice(ExactMoney price)
{
    // The discount comes off the price as worked out, rounded once.
    return (price - price.percent(Decimal::whole(gSecProcPercentDiscount))).rounded();
}

bool frmCharge::Check_AfterTimeWindow() { return entry::insideAfterTimeWindow(PricingSwitches::hospital(), Screen_PricingAsks()); }

// Raises the line's price if the after-time rule applies and says whether it did. On false the
// line is untouched, which lets the caller tell a raised line from an ordinary one.
bool frmCharge::Apply_AfterTimeRate(int row)
{
    ExactMoney price = exactPrice(row);
    if (!entry::applyAfterTime(
            price, PricingSwitches::hospital(), [this] { return Check_AfterTimeWindow(); }, Screen_PricingAsks().holiday))
        return false;
    setPrice(row, price);
    // A line without a quantity yet comes to nothing until it has one.
    setMoney(row, chgAmount, price.times(quantityOf(row)).rounded());
    return true;
}

void frmCharge::Apply_ORProcedurePricing(int row)
{
    FlexGrid& g = *mshflexEntry;
    // The discount question comes first and doesn't depend on the tagging setting, which governs
    // just the major-operation question and the procedure list.
    Ask_SecondOperation(row);
    if (gIsAllowTaggingORPrc) {
        g.setTextMatrix(row, chgMajorOp,
                        MsgBox(QStringLiteral("Is it a major operation?"), vbQuestion | vbYesNo | vbDefaultButton2, kConfirmation) == vbYes
                            ? QStringLiteral("Y")
                            : QStringLiteral("N"));
        // A list closed without a choice leaves the line's procedure as it was.
        gPickedProcedureID.clear();
        // The list hands its choice back through gPickedProcedureID. The ID goes into the dosage
        // column, which stock lines use for their dosage.
        form<frmListProcedures>().Show(vbModal);
        if (!gPickedProcedureID.isEmpty())
            g.setTextMatrix(row, chgDosage, gPickedProcedureID);
    }
}

// Works out the units in one of three ways: the typed quantity, a PSI reading, or hours of oxygen.
// The STAT answer, the line's choices and the meal follow, and the amount comes last.
frmCharge::Step frmCharge::Enter_Quantity(int row, QString& text)
{
    FlexGrid& g = *mshflexEntry;
    const QString dept = g.TextMatrix(row, chgDept).trimmed();
    const ExactMoney price = exactPrice(row);
    // The units the amount is worked from: the quantity, or an oxygen
    // line's PSI units or hours.
    Decimal units;
    if (dept != QLatin1String("OX")) {
        // Typed or pasted, a quantity outside what a line can hold is refused in words.
        const QuantityCheck q = checkQuantityRule(text);
        if (q.refusal != Refusal::None) {
            MsgBox(quantityRefusalText(q.refusal, QStringLiteral("Quantity should be greater than zero(0).")), vbInformation, kNotification);
            m_editor->cancel();
            return Step::Leave;
        }
        // The stock test looks at the line's own item, not at whichever item
        // was looked up last.
        if (gAllowZeroOnHand && !g.TextMatrix(row, chgLocation).trimmed().isEmpty()) {
            DrugItem& d = drug();
            d.SearchDrug(g.TextMatrix(row, chgItem), g.TextMatrix(row, chgLocation), QString(), m_patient.txtId);
            // Taking exactly what is left is allowed: with 5 in stock, 5 passes and 6 is refused.
            if (q.value > d.Invent.StockOnHand) {
                MsgBox(QStringLiteral("Stock is not enough for the quantity entered. Remaining stock is: ") + d.Invent.StockOnHand.plain(),
                       vbInformation, kNotification);
                g.setTextMatrix(row, chgQty, QString());
                return reenterEmptied(row, chgQty, -1);
            }
        }
        units = q.value;
        g.setTextMatrix(row, chgQty, q.value.plain());
    } else if (MsgBox(QStringLiteral("Is this a PSI Oxygen?"), vbQuestion | vbYesNo | vbDefaultButton2, kNotification) == vbYes) {
        // Reset before the dialog opens, so that a reading from another line can't be taken for
        // this one's.
        gPSIReading = 0;
        g.setTextMatrix(row, chgPSIOrSupervisor, QStringLiteral("1"));
        for (int c = chgO2Initial; c <= chgO2Tank; ++c)
            g.setTextMatrix(row, c, QString());
        frmPSIReading& reading = form<frmPSIReading>();
        reading.Code = g.TextMatrix(row, chgItem);
        reading.Description = g.TextMatrix(row, chgDesc);
        // The dialog writes the tank's details straight into this row, so it needs the grid and
        // the row before it is shown; the PSI consumed comes back in gPSIReading.
        reading.Grid = mshflexEntry;
        reading.SelectedRow = row;
        reading.Show(vbModal);
        // A dialog closed some other way counts as closed without a reading.
        if (gPSIReading <= 0 && g.TextMatrix(row, chgO2Initial).isEmpty())
            g.setTextMatrix(row, chgPSIOrSupervisor, QStringLiteral("0"));
        // A reading of 350 is shown as " 350", with a leading space; without a reading the cell
        // shows 1. The units charged are worked out separately below.
        g.setTextMatrix(row, chgQty, gPSIReading > 0 ? QStringLiteral(" %1").arg(gPSIReading) : QStringLiteral("1"));
        // For computation types other than 1 a reading below 1 counts as none: the PSI mark goes
        // back to "0" and the tank's columns are emptied.
        if (gPSIOxygenComputationType != 1 && gPSIReading < 1) {
            g.setTextMatrix(row, chgPSIOrSupervisor, QStringLiteral("0"));
            for (int c = chgO2Initial; c <= chgO2Tank; ++c)
                g.setTextMatrix(row, c, QString());
        }
        units = psiQuantity(gPSIReading, gPSIOxygenComputationType);
    } else {
        // Answered No, the line is charged by the hour: hours that are no
        // number ("nan", "2,5") or too many are refused, the line untouched.
        const QuantityCheck hours = checkHours(text);
        if (hours.refusal != Refusal::None) {
            MsgBox(quantityRefusalText(hours.refusal, QString()), vbInformation, kNotification);
            m_editor->cancel();
            return Step::Leave;
        }
        // Details of an earlier PSI reading are removed, since the line is now charged by the
        // hour.
        g.setTextMatrix(row, chgPSIOrSupervisor, QStringLiteral("0"));
        for (int c = chgO2Initial; c <= chgO2Tank; ++c)
            g.setTextMatrix(row, c, QString());
        // Hours of oxygen may be a fraction, zero or none; the cell shows
        // the hours priced.
        units = hours.value;
        g.setTextMatrix(row, chgQty, hoursText(text, hours));
    }
    // The line keeps its own answer, so that a price entered afterwards
    // keeps the surcharge; a line not asked carries none.
    g.setTextMatrix(row, chgStat, QString());
    // The question is asked only with gIsStat on and both mark-up settings off. The cell was
    // emptied first, so a line not asked can't keep an old "Y".
    if (gIsStat && !gAutoORMarkUp && !gIsShowMarkUp) {
        const bool stat = MsgBox(QStringLiteral("Is it Stat/Holiday?"), vbQuestion | vbYesNo | vbDefaultButton2, kConfirmation) == vbYes;
        gStatAnswer = stat ? QStringLiteral("Y") : QStringLiteral("N");
        g.setTextMatrix(row, chgStat, gStatAnswer);
    }
    // An oxygen line keeps the units it was priced by, which its cell does not show.
    LineChoices choices = LineChoices::fromText(g.TextMatrix(row, chgChoices));
    // The other choices in the cell are read back and kept; just the units change. For departments
    // other than oxygen they are removed, so that unitsOf falls back to the quantity cell.
    choices.units = dept == QLatin1String("OX") ? std::optional<Decimal>(units) : std::nullopt;
    g.setTextMatrix(row, chgChoices, choices.toText());
    if (DoctorsMealOn && g.TextMatrix(row, chgDept) == QLatin1String("OR")) {
        frmMeals& meals = form<frmMeals>();
        meals.Procedure = g.TextMatrix(row, chgDesc);
        meals.Remarks = g.TextMatrix(row, chgMealRemarks);
        // The dialog starts from the meal already on the line. If it is closed without OK, the
        // line keeps that meal and its remarks.
        meals.Amount = Money::cell(g.TextMatrix(row, chgMealAmount)).toDouble();
        meals.Show(vbModal);
        if (meals.Accepted) {
            setMoney(row, chgMealAmount, money(meals.MealAmount));
            g.setTextMatrix(row, chgMealRemarks, meals.MealRemarks);
        }
    }
    // This comes last because amountOf reads the STAT and meal cells filled in above.
    setMoney(row, chgAmount, amountOf(row, price, units));
    return Step::Continue;
}

Decimal frmCharge::unitsOf(int row) const
{
    // The units kept with the line win over its quantity cell, which for oxygen may show something
    // else.
    return LineChoices::fromText(mshflexEntry->TextMatrix(row, chgChoices)).units.value_or(quantityOf(row));
}

// At a price of 100.00, 3 units and a STAT rate of 10, the amount is 300.00 plus 10.00, because
// the surcharge is taken on one unit's price; a meal of 50.00 makes it 360.00. The list-cost
// mark-up is taken on the full 300.00, and just for departments with a revenue location.
Money frmCharge::amountOf(int row, ExactMoney price, Decimal units)
{
    FlexGrid& g = *mshflexEntry;
    ExactMoney amount = price.times(units);
    if (gIsListCost && m_state.ListCostPatient && revenueLocation(g.TextMatrix(row, chgDept).trimmed()))
        amount = amount + amount.percent(rate(lead(m_state.ListCostMarkUp)));
    // The STAT surcharge goes on once, so a PSI reading keeps its price.
    if (g.TextMatrix(row, chgStat) == QLatin1String("Y"))
        amount = amount + price.percent(rate(gCashStatRate));
    // The meal and the fee go on the amount as worked out, rounded once.
    return Apply_InstrumentHandlingFee(row, Add_DoctorsMeal(row, amount)).rounded();
}

bool frmCharge::typedPriceFloored(int row) const
{
    // A set gIsAllowLowerUnitPrice turns the floor on. Operating-room procedures are exempt while
    // gIsAllowZeroAmountForORProcedures is set.
    return gIsAllowLowerUnitPrice && !(gIsAllowZeroAmountForORProcedures && Is_ORProcedure(mshflexEntry->TextMatrix(row, chgItem).trimmed()));
}

// Checks the typed price, settles which price stands, reworks the amount, and then asks for
// approval if the hospital wants it. Oxygen lines pass through with their price as it is.
frmCharge::Step frmCharge::Enter_UnitPrice(int row, QString& text)
{
    FlexGrid& g = *mshflexEntry;
    const QString dept = g.TextMatrix(row, chgDept).trimmed();
    if (dept == QLatin1String("OX"))
        return Step::Continue;
    // Typed or pasted, a price outside what a line can hold is refused in words.
    const PriceCheck typed = checkPrice(text);
    if (typed.refusal != Refusal::None) {
        MsgBox(priceRefusalText(typed.refusal), vbInformation, kNotification);
        // The typed text is replaced by the line's present price, so a refused entry changes no
        // cell.
        text = g.TextMatrix(row, chgPrice);
        return Step::Stop;
    }
    const Money first = Money::cell(g.TextMatrix(row, chgFirstPrice));
    // A typed price recomputes the amount as a typed quantity does: the
    // line's own STAT answer and its doctors' meal included. An unchanged
    // price entered again keeps the price it was worked out from.
    auto price = [&](Money p) {
        const ExactMoney exact = exactPriceFor(row, p);
        setPrice(row, exact);
        setMoney(row, chgAmount, amountOf(row, exact, unitsOf(row)));
    };
    // A price below the looked-up one is refused where the hospital says so,
    // except for a procedure that may be charged at zero.
    PricePolicy policy;
    policy.floored = [this, row](const EntryLine&) { return frmCharge::typedPriceFloored(row); };
    const TypedPrice typedPrice = priceTyped(Entry_Line(row), typed.value, policy);
    Step step = Step::Continue;
    if (typedPrice.outcome == TypedPrice::Outcome::BelowBase) {
        MsgBox(QStringLiteral("Unit Price should be >= ") + g.TextMatrix(row, chgFirstPrice));
        // The entry is set back to the looked-up price and stopped; the price that priceTyped
        // settled on is still written below, together with its amount.
        text = g.TextMatrix(row, chgFirstPrice);
        step = Step::Stop;
    }
    const Money chosen = typedPrice.unitPrice;
    price(chosen);
    // Approval is needed when the price differs from the looked-up one, outside the "MD"
    // department. The column must be empty: a supervisor already noted there isn't asked for again
    // on this line.
    if (gSettings->SupervisorEditAmountPostCharge() && gIsAllowEditAmount && !dept.isEmpty() && dept != QLatin1String("MD") && g.TextMatrix(row, chgPSIOrSupervisor).trimmed().isEmpty() && chosen != first) {
        const SupervisorApproval approval = form<frmSupervisorAccessCode>().Approve();
        if (approval.approved()) {
            g.setTextMatrix(row, chgPSIOrSupervisor, approval.supervisor);
        } else {
            // Without approval the price and the amount both go back: with 500.00 looked up and
            // 450.00 typed, the line is priced at 500.00 again.
            price(first);
            text = g.TextMatrix(row, chgFirstPrice);
            step = Step::Stop;
        }
    }
    return step;
}
