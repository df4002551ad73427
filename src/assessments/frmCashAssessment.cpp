#include "assessments/frmCashAssessment.h"

#include "entry/entryhelpers.h"

#include "entry/chargedialogs.h"
#include "entry/frmMarkUp.h"
#include "entry/itempricing.h"
#include "components/clsCodeSearch.h"
#include "components/clsDrug.h"
#include "components/clsListDrugs.h"
#include "components/clsPatientSearch.h"
#include "hospitaldb/visitnumber.h"
#include "platform/db/connection.h"
#include "platform/ui/celleditor.h"
#include "platform/ui/msgbox.h"
#include "platform/vb/vb.h"
#include "shared/clsSettings.h"
#include "shared/globals.h"
#include "shared/modAdmissionLookups.h"
#include "shared/modCommon.h"
#include "shared/modExamChecks.h"
#include "shared/modLookups.h"
#include "shared/modRates.h"

#include <QLineEdit>

using namespace entry;
using entry::Money;
using entry::QuantityCheck;
using entry::Refusal;

namespace {

const QString kNotification = QStringLiteral("Notification");

} // namespace

frmCashAssessment::frmCashAssessment() : AssessmentWindow(AssessmentKind::Cash) { }

void Show_CashAssessment(const ChargePatient& patient)
{
    QList<QPair<QString, QString>> departments;
    RecordSet rs = db().call(QStringLiteral("STATION..sp_OR_ChargingCodes"), {gStationID});
    for (; !rs.Eof(); rs.MoveNext())
        departments.append({rs.Fields(QStringLiteral("RevenueID")).toString(), rs.Fields(QStringLiteral("ItemName")).toString()});
    frmCashAssessment& f = form<frmCashAssessment>();
    f.Load();
    f.Set_Departments(departments);
    f.setCaption(QStringLiteral("Cash Assessment Entry"));
    f.Set_Patient(patient);
    f.Show(vbModeless);
    // Typing starts on line 1's department code: the keys never reach a button.
    f.focusEntry();
}

bool frmCashAssessment::Is_PriceOpen(int row) const
{
    const QString dept = cell(row, asDept);
    return dept == QLatin1String("MD") || (dept == QLatin1String("OR") && gSettings->EditORAmount()) || gIsAllowEditAmount;
}

void frmCashAssessment::Set_LockedColumns(int row)
{
    setLocked({0, asDesc, asAmount, Is_PriceOpen(row) ? 0 : int(asPrice)});
}

bool frmCashAssessment::Is_LastColumn(int row, int col) const
{
    if (!gIsShowAmount)
        return col == asQty;
    if (gIsAllowEditAmount || col == asPrice)
        return col == asPrice;
    const QString dept = cell(row, asDept);
    return col == asQty && dept != QLatin1String("MD") && !(dept == QLatin1String("OR") && gSettings->EditORAmount());
}

AssessmentWindow::Step frmCashAssessment::Enter_DepartmentCode(int row, QString& text)
{
    setCell(row, asDept, text);
    if (!Is_ListedDepartment(text.trimmed())) {
        MsgBox(QStringLiteral("Department code does not exist."), vbInformation, kNotification);
        clearLine(row, 0, lastColumn());
        return Step::Stop;
    }
    return Step::Continue;
}

// The rate class of doctors and services: an out-patient's registration
// class, else the room's.
QString frmCashAssessment::rateClass(const QString& room) const
{
    if (isVisitNumber(txtId->text()))
        return Get_OPDRateType(txtId->text().trimmed());
    return Get_RoomClassification(room);
}

std::optional<roomprice::Priced> frmCashAssessment::priceInRoom(int row, const QString& room)
{
    const QString dept = cell(row, asDept).trimmed();
    const QString item = cell(row, asItem).trimmed();
    if (item.isEmpty() || !cell(row, asLocation).trimmed().isEmpty())
        return std::nullopt;
    Money price;
    if (cell(row, asDept) == QLatin1String("MD")) {
        // A fee picked from the doctor's own list is the same in any room.
        if (!gIsShowAmount || Check_DoctorBill(item))
            return std::nullopt;
        price = money(Get_DoctorsRate(cell(row, asItem), rateClass(room)));
    } else {
        // Read on its own, so that the code search keeps the user's last record.
        clsCodeSearch search;
        search.OtherSectionID = dept;
        if (!search.SearchListing(item, clsCodeSearch::kOtherRevenue, false))
            return std::nullopt;
        const Money rate =
            assessmentLetterPrice(rateClass(room), *search.OtherRevenueRecord(), txtId->text(), room, cell(row, asDept), cell(row, asItem));
        // The mark-up picked for the line, as a new line takes it.
        price = applyMarkUp(ExactMoney(rate), choices(row).markUp).price;
    }
    return roomprice::Priced{ExactMoney(price), price,
                             lineAmount(price, pricedUnits(row), cell(row, asStat) == QLatin1String("Y"), statRate())};
}

AssessmentWindow::Step frmCashAssessment::Enter_ItemCode(int row, QString& text)
{
    const QString dept = cell(row, asDept).trimmed();
    if (!Is_ListedDepartment(dept))
        return Step::Continue;
    Step step;
    if (Get_RevenueLocation(dept))
        step = enterStockItem(row, text);
    else if (cell(row, asDept) == QLatin1String("MD"))
        step = enterDoctor(row, text);
    else
        step = enterService(row, text);
    if (step != Step::Continue)
        return step;
    setCell(row, asFloorPrice, cell(row, asPrice));
    if (dept != QLatin1String("OR") && !gIsShowAmount && !Money::cell(cell(row, asPrice)).isPositive()) {
        MsgBox(QStringLiteral("Record(s) indicate that the amount of the item is zero! ") + vbCrLf + QStringLiteral("Please contact EDP for further assistance."),
               vbCritical, kNotification);
        return restartLine(row, asDept);
    }
    return Step::Continue;
}

AssessmentWindow::Step frmCashAssessment::enterStockItem(int row, QString& text)
{
    const Step found = findStockItem(row, text, true);
    if (found != Step::Continue)
        return found;
    const DrugItem& d = drug();
    const Money price = money(paysOutPatientPrice(txtId->text()) ? d.Invent.SellingPriceOut : d.Invent.SellingPriceIn);
    setCell(row, asItem, d.DrugCode);
    setCell(row, asDesc, gAppendDrugDescCharge ? d.DrugName + QStringLiteral(" ") + d.Description : d.DrugName);
    setMoney(row, asPrice, price);
    setCell(row, asQty, QStringLiteral("1"));
    setMoney(row, asAmount, price);
    // The stock test of the quantity looks the line's own item up again.
    setCell(row, asLocation, gRevenueLocation);
    return Step::Continue;
}

AssessmentWindow::Step frmCashAssessment::enterDoctor(int row, QString& text)
{
    clsCodeSearch& search = codeSearch();
    const clsCodeSearchRecord* doctor = search.DoctorRecord();
    if (!search.SearchListing(text, clsCodeSearch::kDoctors, true))
        return Step::Stop;
    text = doctor->ResultCode();
    setCell(row, asItem, text);
    setCell(row, asDesc, doctor->LastName().trimmed() + QStringLiteral(", ") + doctor->FirstName().trimmed());
    setCell(row, asQty, QStringLiteral("1"));
    if (gIsShowAmount && !Check_DoctorBill(text.trimmed())) {
        const Money fee = money(Get_DoctorsRate(cell(row, asItem), rateClass(txtRoom->text())));
        setMoney(row, asPrice, fee);
        setMoney(row, asAmount, fee);
        return Step::Continue;
    }
    frmDoctorsFee& fees = form<frmDoctorsFee>();
    fees.DoctorCode = text;
    fees.DoctorName = cell(row, asDesc);
    if (!fees.SearchRecord()) {
        MsgBox(QStringLiteral("No Record(s) found in the Doctor's Fee table! ") + vbCrLf + QStringLiteral("Please contact EDP for further assistance."),
               vbCritical, kNotification);
        return restartLine(row, asDept);
    }
    fees.Show(vbModal);
    // The fee is this line's pick: a list closed without one leaves the line unpriced.
    if (!fees.Picked) {
        clearLine(row, asItem, lastColumn());
        return Step::Stop;
    }
    setMoney(row, asPrice, money(fees.SelectedDoctorFee));
    setMoney(row, asAmount, money(fees.SelectedDoctorFee));
    return Step::Continue;
}

AssessmentWindow::Step frmCashAssessment::enterService(int row, QString& text)
{
    const Step picked = pickService(row, text, QStringLiteral("Can't charge the same service."));
    if (picked != Step::Continue)
        return picked;
    const clsCodeSearchRecord* record = codeSearch().OtherRevenueRecord();
    const QString letter = rateClass(txtRoom->text());
    const Money price = markedUp(row, assessmentLetterPrice(letter, *record, txtId->text(), txtRoom->text(), cell(row, asDept), cell(row, asItem)));
    setMoney(row, asPrice, price);
    setMoney(row, asAmount, price.times(quantity(row)));
    return Step::Continue;
}

AssessmentWindow::Step frmCashAssessment::Enter_Quantity(int row, QString& text)
{
    const QString dept = cell(row, asDept).trimmed();
    // An empty unit price counts as 0.
    const Money price = Money::cell(cell(row, asPrice));
    const QuantityCheck q = checkQuantityRule(text);
    auto refuse = [&](const QString& message, bool emptyCell) {
        MsgBox(message, vbInformation, kNotification);
        if (emptyCell)
            setCell(row, asQty, QString());
        mshflexEntry->setRow(row);
        mshflexEntry->setCol(asQty);
        mshflexEntry_EnterCell();
        if (emptyCell)
            txtEntry->clear();
        return Step::Leave;
    };
    // Typed or pasted, a quantity beyond what a line can hold is refused in
    // words; an oxygen line's hours are read once it is known to be charged
    // by the hour.
    if (dept != QLatin1String("OX") && q.refusal == Refusal::TooLarge)
        return refuse(quantityTooLargeText(), false);
    // The units the line is charged for; its amount is worked out from them
    // exactly and rounded to the cent once, surcharge included.
    Decimal units;
    if (dept == QLatin1String("OX")) {
        // A PSI reading is asked for first: it takes the place of whatever
        // the cell holds. Hours of oxygen may be a fraction; text that is no
        // number ("2,5") is refused as hours, and the cell shows the hours
        // priced.
        if (MsgBox(QStringLiteral("Is this a PSI Oxygen?"), vbQuestion | vbYesNo | vbDefaultButton2, QStringLiteral("Confirmation")) == vbYes) {
            readPSI(row);
            setCell(row, asQty, gPSIReading > 0 ? QString::number(gPSIReading) : QStringLiteral("1"));
            if (gPSIOxygenComputationType != 1 && gPSIReading < 1) {
                setCell(row, asPSI, QStringLiteral("0"));
                clearLine(row, asO2Initial, asO2Tank);
            }
            units = psiQuantity(gPSIReading, gPSIOxygenComputationType);
            keepUnits(row, units);
        } else {
            const QuantityCheck hours = checkHours(text);
            if (hours.refusal != Refusal::None)
                return refuse(quantityRefusalText(hours.refusal, QString()), false);
            setCell(row, asPSI, QStringLiteral("0"));
            clearLine(row, asO2Initial, asO2Tank);
            units = hours.value;
            keepUnits(row, units);
            setCell(row, asQty, hoursText(text, hours));
        }
    } else {
        if (q.refusal != Refusal::None)
            return refuse(quantityRefusalText(q.refusal, QStringLiteral("Quantity should be greater than Zero(0).")), false);
        if (Get_RevenueLocation(dept) && gAllowZeroOnHand) {
            // The stock of the line's own item, not of whichever item was looked up last.
            DrugItem& d = drug();
            const QString location = cell(row, asLocation).trimmed().isEmpty() ? gRevenueLocation : cell(row, asLocation).trimmed();
            d.SearchDrug(cell(row, asItem).trimmed(), location, QString(), txtId->text());
            if (q.value > d.Invent.StockOnHand)
                return refuse(QStringLiteral("Stock is not enough for the quantity entered. Remaining stock is: ") + d.Invent.StockOnHand.plain(),
                              true);
        }
        units = q.value;
        keepUnits(row, std::nullopt);
        setCell(row, asQty, q.value.plain());
    }
    // The surcharge is added once to the amount of the units, so a PSI reading keeps its price.
    setMoney(row, asAmount, lineAmount(price, units, askStat(row), statRate()));
    return Step::Continue;
}

bool frmCashAssessment::typedPriceFloored(int row) const
{
    // A procedure that may be charged at zero takes any price.
    return !(Is_ORProcedure(cell(row, asItem).trimmed()) && gIsAllowZeroAmountForORProcedures);
}

AssessmentWindow::Step frmCashAssessment::Enter_UnitPrice(int row, QString& text, Money typed)
{
    // The line's own STAT answer keeps its surcharge on a typed price.
    auto price = [&](Money p) {
        setMoney(row, asPrice, p);
        setMoney(row, asAmount, lineAmount(p, quantity(row), cell(row, asStat) == QLatin1String("Y"), statRate()));
    };
    const Money floor = Money::cell(cell(row, asFloorPrice));
    if (typedPriceFloored(row) && floor > typed) {
        MsgBox(QStringLiteral("Unit Price should be greater >= ") + cell(row, asFloorPrice), vbInformation, kNotification);
        price(floor);
        text = cell(row, asFloorPrice);
        return Step::Stop;
    }
    price(typed);
    return Step::Continue;
}
