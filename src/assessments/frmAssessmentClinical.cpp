/*
 * Enters and prices the lines of a clinical assessment. Show_ClinicalAssessment loads the
 * departments open to the patient and runs the window modally; the Enter steps then take a line
 * from department to item, quantity and, where it is open, price. The item step looks in the
 * stock, among the doctors, among the other revenue items, in the examination catalogues or in the
 * drug master, depending on the department. The looked-up price is kept beside the unit price, and
 * the portable and STAT answers stay on the line, so that priceInRoom can work the line out again
 * for another room without asking the user.
 */
#include "assessments/frmAssessmentClinical.h"

#include "entry/entryhelpers.h"
#include "entry/itempricing.h"

#include "assessments/frmClinicalAssessmentRemarks.h"
#include "components/clsCodeSearch.h"
#include "components/clsDrug.h"
#include "components/clsListDrugs.h"
#include "components/clsPatientSearch.h"
#include "hospitaldb/visitnumber.h"
#include "platform/db/connection.h"
#include "platform/ui/celleditor.h"
#include "platform/ui/msgbox.h"
#include "platform/vb/vb.h"
#include "shared/clientprofile.h"
#include "shared/clsSettings.h"
#include "shared/globals.h"
#include "shared/modAdmissionLookups.h"
#include "shared/modCommon.h"
#include "shared/modExamChecks.h"
#include "shared/modLookups.h"
#include "shared/modRates.h"

#include <QLayout>
#include <QLineEdit>
#include <QScrollArea>

using namespace entry;
using entry::Money;

namespace {

const QString kNotification = QStringLiteral("Notification");
const QString kConfirmation = QStringLiteral("Confirmation");

// The examination catalogues of the clinical departments.
struct ExamKind {
    // The department code as it stands in the line's asDept.
    const char* dept;
    // The number by which clsCodeSearch::SearchListing selects the catalogue.
    int kind;
    // The name under which the code search hands out the catalogue's record.
    const char* record;
    // The field of that record which holds the description shown on the line.
    const char* field;
};
// What the portable X-ray machine adds to an examination's price.
const Money kPortableFee = Money::fromCents(10000);

// Enter_ItemCode and roomRate both go by this table, so a department added here is entered and
// priced again for a new room alike.
const ExamKind kExamKinds[] = {{"LB", 18, "LabExamRecord", "LabExam"}, {"XR", 29, "XrayExamRecord", "XrayExam"}, {"US", 27, "UltrasoundRecord", "UltraExam"}, {"CT", 14, "CTExamRecord", "CTExam"}, {"HS", 17, "HSExamRecord", "HSExam"}, {"NU", 20, "NuclearExamRecord", "NuclearExam"}, {"PT", 23, "PTExamRecord", "PTExam"}, {"PA", 25, "RTSExamRecord", "RTSExam"}};

} // namespace

frmAssessmentClinical::frmAssessmentClinical() : AssessmentWindow(AssessmentKind::Clinical) { }

void Show_ClinicalAssessment(const ChargePatient& patient)
{
    QList<QPair<QString, QString>> departments;
    // The second argument tells the procedure whether clinical assessment is allowed without
    // validation.
    RecordSet rs = db().call(QStringLiteral("STATION..sp_Nurse_Get_Assess_ClinicalDeparment"),
                             {patient.txtId.trimmed(), gIsAllowClinicalAssessmentWithoutValidation ? 1 : 0});
    for (; !rs.Eof(); rs.MoveNext())
        departments.append({rs.Fields(QStringLiteral("RevenueID")).toString(), rs.Fields(QStringLiteral("ItemName")).toString()});
    frmAssessmentClinical& f = form<frmAssessmentClinical>();
    // Loaded first, so that the controls exist when the departments and the patient are put into
    // them.
    f.Load();
    f.Set_Departments(departments);
    f.Set_Patient(patient);
    f.Show(vbModal);
}

void frmAssessmentClinical::buildControls(QWidget* w)
{
    AssessmentWindow::buildControls(w);
    // The dialog opens over the chart, under a title bar, on a screen 768
    // pixels high: its page goes without a second frame inside the
    // dialog's own and with narrower margins, so that it opens whole
    // rather than scrolling by a few pixels.
    if (auto* scroll = w->findChild<QScrollArea*>()) {
        scroll->setFrameShape(QFrame::NoFrame);
        if (QWidget* page = scroll->widget(); page && page->layout())
            page->layout()->setContentsMargins(6, 6, 6, 6);
    }
}

// A doctor's line starts at price 0 and needs its fee typed, so its price is open whatever
// gIsAllowEditAmount says.
bool frmAssessmentClinical::Is_PriceOpen(int row) const
{
    return cell(row, asDept) == QLatin1String("MD") || gIsAllowEditAmount;
}

void frmAssessmentClinical::Set_LockedColumns(int row)
{
    // An open price puts 0 in its place in the list. That is the line column, which is locked
    // anyway, so the 0 locks nothing more.
    setLocked({0, asDesc, asAmount, Is_PriceOpen(row) ? 0 : int(asPrice)});
}

// Has to agree with Is_PriceOpen: the line ends at the price where that may be typed and at the
// quantity otherwise. If the two differed, Enter would stop on a locked price or pass over an open
// one.
bool frmAssessmentClinical::Is_LastColumn(int row, int col) const
{
    if (cell(row, asDept) == QLatin1String("MD"))
        return col == asPrice;
    return col == (gIsAllowEditAmount ? asPrice : asQty);
}

AssessmentWindow::Step frmAssessmentClinical::Enter_DepartmentCode(int row, QString& text)
{
    const QString old = cell(row, asDept);
    // The new code goes into the grid before it is checked, so both refusals below have to put the
    // old one back.
    setCell(row, asDept, text);
    if (!Is_ListedDepartment(text.trimmed())) {
        MsgBox(QStringLiteral("Department code does not exist! Please refer to the list of department codes."), vbInformation,
               kNotification);
        setCell(row, asDept, old);
        return Step::Stop;
    }
    // Only a line that already has a description is asked about; a changed code on a line without
    // an item loses nothing.
    if (!old.isEmpty() && old != text && !cell(row, asDesc).trimmed().isEmpty()) {
        if (MsgBox(QStringLiteral("This will remove ") + cell(row, asDesc) + QStringLiteral(".") + vbCrLf + vbCrLf + QStringLiteral("Are you sure you want to continue?"),
                   vbQuestion | vbYesNo, kConfirmation)
            != vbYes) {
            setCell(row, asDept, old);
            Editor()->cancel();
            return Step::Leave;
        }
        // Clears the hidden columns as well, so that the old item's looked-up price, location,
        // oxygen reading and choices do not stay with the new department.
        clearLine(row, asItem, lastColumn());
    }
    return Step::Continue;
}

// Finds the rate letter for a department in a room. The order matters: an ID that is a visit
// number gets its fixed letter before the room or the settings are looked at. Next comes the
// room's class, where the setting or the client's rule for CT and HS asks for it, and last the one
// letter set for clinical assessments.
QString frmAssessmentClinical::Rate_Class(const QString& dept, const QString& room) const
{
    const QString idNum = txtId->text().trimmed();
    if (isVisitNumber(idNum))
        return isClient("JORVA") ? QStringLiteral("G") : QStringLiteral("A");
    if (gSettings->ClinicalAssessmentRateByAccomodation() || (isClient("QUELB") && (dept == QLatin1String("CT") || dept == QLatin1String("HS"))))
        return Get_RoomClassification(room);
    return gSettings->ClinicalAssessmentRate();
}

// Takes department and item from the row, not from the record, so a caller has to write asItem
// before it asks for the price.
QString frmAssessmentClinical::priceFor(const clsCodeSearchRecord& record, const QString& letter, int row, const QString& room) const
{
    return entry::assessmentLetterPrice(letter, record, txtId->text(), room, cell(row, asDept), cell(row, asItem)).plain();
}

std::optional<roomprice::Priced> frmAssessmentClinical::priceInRoom(int row, const QString& room)
{
    // No rate means that the line does not depend on the room, and it keeps its price.
    const std::optional<Money> rate = roomRate(row, room);
    if (!rate)
        return std::nullopt;
    // The portable machine's fee and the STAT surcharge as the line had them.
    const Money price = choices(row).portable ? *rate + kPortableFee : *rate;
    // The fee is part of both the unit price and the base price, as completeLine left them: a rate
    // of 500.00 with the portable machine gives 600.00 in each, and the line does not count as
    // typed. The amount uses pricedUnits, since an oxygen line's quantity cell may show a PSI
    // reading instead of the units charged.
    return roomprice::Priced{ExactMoney(price), price,
                             entry::lineAmount(price, pricedUnits(row), cell(row, asStat) == QLatin1String("Y"), statRate(), true)};
}

std::optional<Money> frmAssessmentClinical::roomRate(int row, const QString& room)
{
    const QString dept = cell(row, asDept).trimmed();
    const QString item = cell(row, asItem).trimmed();
    // A doctor's price is typed by the user and has no catalogue rate to look up.
    if (item.isEmpty() || cell(row, asDept) == QLatin1String("MD"))
        return std::nullopt;
    // enterStockItem fills the location, so a filled one marks a line that came from stock.
    if (!cell(row, asLocation).trimmed().isEmpty()) {
        // Of the stocked items only a package is priced by the room's class.
        if (!item.endsWith(QLatin1Char('P')))
            return std::nullopt;
        return Money::cell(Get_PackageRate(item, Get_RoomClassification(room)));
    }
    // Read on its own, so that the code search keeps the user's last record.
    clsCodeSearch search;
    search.OtherSectionID = dept;
    const QString letter = Rate_Class(dept, room);
    // The other revenue items come before the examinations, in the order of Enter_ItemCode; the
    // reverse order could price a code from a different catalogue than the one it was entered
    // from.
    if (search.SearchListing(item, clsCodeSearch::kOtherRevenue, false))
        return Money::cell(priceFor(*search.OtherRevenueRecord(), letter, row, room));
    for (const ExamKind& k : kExamKinds) {
        if (dept != QLatin1String(k.dept))
            continue;
        const clsCodeSearchRecord* record = search.Record(QString::fromLatin1(k.record));
        // An item the catalogue does not return keeps the price it has.
        if (!search.SearchListing(item, k.kind, false))
            return std::nullopt;
        // Where a client prices these examinations at rate B, the room plays no part.
        if (isClient("QUELB") && !isVisitNumber(txtId->text()) && (dept == QLatin1String("LB") || dept == QLatin1String("XR") || dept == QLatin1String("US")))
            return std::nullopt;
        return Money::cell(priceFor(*record, letter, row, room));
    }
    // Departments outside the table end here, among them PH and CS lines from the drug master,
    // whose selling price is the same in every room.
    return std::nullopt;
}

AssessmentWindow::Step frmAssessmentClinical::Enter_ItemCode(int row, QString& text)
{
    const QString dept = cell(row, asDept).trimmed();
    // Without a listed department there is no catalogue to search, and the text is left as typed.
    if (!Is_ListedDepartment(cell(row, asDept)))
        return Step::Continue;
    if (Get_RevenueLocation(dept))
        return enterStockItem(row, text);
    clsCodeSearch& search = codeSearch();
    if (dept == QLatin1String("MD") && cell(row, asDept) == QLatin1String("MD")) {
        const clsCodeSearchRecord* doctor = search.DoctorRecord();
        if (!search.SearchListing(text, clsCodeSearch::kDoctors, true))
            return Step::Stop;
        text = doctor->ResultCode();
        setCell(row, asItem, text);
        setCell(row, asDesc, doctor->LastName().trimmed() + QStringLiteral(", ") + doctor->FirstName().trimmed());
        // The zero is a placeholder for the fee. The price column is open on this line, and
        // Enter_UnitPrice does not accept a price that is not positive.
        setCell(row, asPrice, QStringLiteral("0"));
        return Step::Continue;
    }
    search.OtherSectionID = dept;
    const QString letter = Rate_Class(dept, txtRoom->text());
    const clsCodeSearchRecord* record = search.OtherRevenueRecord();
    if (search.SearchListing(text.trimmed(), clsCodeSearch::kOtherRevenue, true)) {
        text = record->ResultCode();
        // Checked before any cell is written, so a refused duplicate leaves the line as it was.
        if (Is_DuplicateItem(text)) {
            MsgBox(QStringLiteral("Can't charge the same service."), vbInformation, kNotification);
            return Step::Stop;
        }
        // Has to come before priceFor, which reads the item from this cell.
        setCell(row, asItem, record->ResultCode());
        setCell(row, asDesc, record->OtherRevenue());
        // Drops the choices of an item entered here before; a portable answer left over would add
        // the fee when the line is priced for another room.
        setChoices(row, {});
        setCell(row, asPrice, priceFor(*record, letter, row, txtRoom->text()));
        return completeLine(row);
    }
    for (const ExamKind& k : kExamKinds)
        if (dept == QLatin1String(k.dept))
            return enterExamination(row, text, dept);
    if (dept == QLatin1String("PH") || dept == QLatin1String("CS"))
        return enterDrugMaster(row, text, dept);
    return completeLine(row);
}

AssessmentWindow::Step frmAssessmentClinical::enterExamination(int row, QString& text, const QString& dept)
{
    // Stays null for a department outside the table and is used without a check below, so callers
    // must pass one that is in it, as Enter_ItemCode does.
    const ExamKind* kind = nullptr;
    for (const ExamKind& k : kExamKinds)
        if (dept == QLatin1String(k.dept))
            kind = &k;
    clsCodeSearch& search = codeSearch();
    const QString letter = Rate_Class(dept, txtRoom->text());
    const clsCodeSearchRecord* record = search.Record(QString::fromLatin1(kind->record));
    if (!search.SearchListing(text.trimmed(), kind->kind, true))
        return Step::Stop;
    text = record->ResultCode();
    if (Is_DuplicateItem(text)) {
        MsgBox(QStringLiteral("Can't charge the same exam."), vbInformation, kNotification);
        return Step::Stop;
    }
    setCell(row, asDesc, record->Text(QString::fromLatin1(kind->field)));
    setCell(row, asItem, record->ResultCode());
    setCell(row, asPrice, priceFor(*record, letter, row, txtRoom->text()));
    const bool quelbRateB = isClient("QUELB") && !isVisitNumber(txtId->text());
    // Rate B replaces the price just looked up. roomRate leaves the same departments alone under
    // the same condition, so the two have to be changed together.
    if (quelbRateB && (dept == QLatin1String("LB") || dept == QLatin1String("XR") || dept == QLatin1String("US")))
        setMoney(row, asPrice, money(record->Rate(QLatin1Char('B')).toDouble()));
    entry::LineChoices chosen;
    // Only XR reaches the question; for other departments the comparison fails first and the
    // choice stays false.
    chosen.portable = dept == QLatin1String("XR") && MsgBox(QStringLiteral("Use Portable Machine?"), vbInformation | vbYesNo, kConfirmation) == vbYes;
    // Added after the rate is settled, so it comes on top of rate B too: 350.00 becomes 450.00,
    // and completeLine then keeps 450.00 as the looked-up price.
    if (chosen.portable)
        setMoney(row, asPrice, Money::cell(cell(row, asPrice)) + kPortableFee);
    // The line keeps the choice, to be priced again with it in another room.
    setChoices(row, chosen);
    return completeLine(row);
}

// Finishes a line whose item and price are already in the grid: looked-up price, quantity 1,
// amount, then specimen and remarks from the dialog. Stocked items and doctors do not pass through
// here, so they get no remarks dialog.
AssessmentWindow::Step frmAssessmentClinical::completeLine(int row)
{
    // The price as looked up, which a price typed over it is told from.
    setCell(row, asFloorPrice, cell(row, asPrice));
    setCell(row, asARCode, QString());
    setCell(row, asQty, QStringLiteral("1"));
    setMoney(row, asAmount, Money::cell(cell(row, asPrice)).times(quantity(row)));
    frmClinicalAssessmentRemarks& remarks = form<frmClinicalAssessmentRemarks>();
    // The dialog is told the item and department before it is shown. It is modal, so the two
    // globals read after it hold its result.
    remarks.ExamID = cell(row, asItem).trimmed();
    remarks.DeptID = cell(row, asDept).trimmed();
    remarks.Show(vbModal);
    setCell(row, asSpecimen, gClinicalSpecimenCode);
    setCell(row, asRemarks, gClinicalRemarkText);
    return checkZeroPrice(row);
}

// Ends the item entry of a line. A price of zero or less is reported and the whole line emptied
// from asLine on, so an item without a price does not stay in the grid.
AssessmentWindow::Step frmAssessmentClinical::checkZeroPrice(int row)
{
    if (Money::cell(cell(row, asPrice)).isPositive())
        return Step::Continue;
    MsgBox(QStringLiteral("Record(s) indicate that the amount of the item is zero(0)! ") + vbCrLf + QStringLiteral("Please contact EDP for further assistance."),
           vbCritical, kNotification);
    return restartLine(row, asLine);
}

AssessmentWindow::Step frmAssessmentClinical::enterStockItem(int row, QString& text)
{
    const Step found = findStockItem(row, text, false);
    // Stop or Leave means that the item was refused or not chosen; nothing has been written by
    // this method yet.
    if (found != Step::Continue)
        return found;
    const DrugItem& d = drug();
    setCell(row, asItem, d.DrugCode);
    setCell(row, asDesc, gAppendDrugDescCharge ? d.DrugName + QStringLiteral(" ") + d.Description : d.DrugName);
    const QString idNum = txtId->text().trimmed();
    Money price;
    // A package is priced by the room class the chart read for the window's
    // own patient, never by that of the patient picked in the list since.
    if (d.DrugCode.trimmed().endsWith(QLatin1Char('P')))
        price = Money::cell(Get_PackageRate(d.DrugCode, Patient().RoomClass));
    else if (entry::paysOutPatientPrice(idNum))
        price = money(d.Invent.SellingPriceOut);
    else
        price = money(d.Invent.SellingPriceIn);
    // Comes after the choice above because it overrides it: for this client PH items have the
    // outside price whatever the patient's ID.
    if (cell(row, asDept).trimmed() == QLatin1String("PH") && isClient("JORVA"))
        price = money(d.Invent.SellingPriceOut);
    setMoney(row, asPrice, price);
    // The same figure in both price cells marks the price as looked up, not typed.
    setMoney(row, asFloorPrice, price);
    setChoices(row, {});
    setCell(row, asQty, QStringLiteral("1"));
    setMoney(row, asAmount, price);
    // roomRate recognises a stocked line by this cell.
    setCell(row, asLocation, gRevenueLocation);
    setCell(row, asARCode, QString());
    return checkZeroPrice(row);
}

AssessmentWindow::Step frmAssessmentClinical::enterDrugMaster(int row, QString& text, const QString& dept)
{
    DrugItem& d = drug();
    const bool supply = dept == QLatin1String("CS");
    // For CS the typed text first goes through the pick list, and what the user picks there is
    // then looked up under the same "21".
    if (supply)
        text = drugList().ShowList(text, false, QStringLiteral("21"));
    if (!(supply ? d.SearchDrug(text, QStringLiteral("21")) : d.SearchDrug(text, QString()))) {
        MsgBox(QStringLiteral("Code does not exist."), vbInformation, kNotification);
        return Step::Stop;
    }
    if (d.Status) {
        MsgBox(supply ? QStringLiteral("Record is inactive. Please check build file of items.")
                      : QStringLiteral("Record is inactive. Please enter an active item."),
               vbExclamation, kNotification);
        return Step::Stop;
    }
    // From here on the editor holds the item's own code in place of what was typed.
    text = d.DrugCode;
    if (Is_DuplicateItem(d.DrugCode)) {
        MsgBox(QStringLiteral("Can't charge the same item."), vbInformation, kNotification);
        return Step::Stop;
    }
    setCell(row, asDesc, d.DrugName);
    setCell(row, asItem, d.DrugCode);
    // The inside price applies here without a look at the patient's ID, unlike in enterStockItem.
    setMoney(row, asPrice, money(d.Invent.SellingPriceIn));
    return completeLine(row);
}

AssessmentWindow::Step frmAssessmentClinical::Enter_Quantity(int row, QString& text)
{
    const QString dept = cell(row, asDept).trimmed();
    const Money price = Money::cell(cell(row, asPrice));
    // Checked before the department is considered, but the refusal is only acted on in the branch
    // it suits, because oxygen reads the same text as hours.
    const entry::QuantityCheck q = entry::checkQuantityRule(text);
    // Cancels the edit, so the cell keeps its former quantity, and ends the step without touching
    // the amount.
    auto refuse = [&](const QString& message) {
        MsgBox(message, vbInformation, kNotification);
        Editor()->cancel();
        return Step::Leave;
    };
    // Typed or pasted, a quantity beyond what a line can hold is refused in
    // words; an oxygen line's hours are read once it is known to be charged
    // by the hour.
    if (dept != QLatin1String("OX") && q.refusal == entry::Refusal::TooLarge)
        return refuse(entry::quantityTooLargeText());
    entry::Decimal units = q.value;
    if (dept == QLatin1String("OX")) {
        // A PSI reading is asked for first: it takes the place of whatever
        // the cell holds. Hours of oxygen may be a fraction; text that is no
        // number ("2,5") is refused as hours, and the cell shows the hours
        // priced.
        if (MsgBox(QStringLiteral("Is this a PSI Oxygen?"), vbQuestion | vbYesNo | vbDefaultButton2, kConfirmation) == vbYes) {
            readPSI(row);
            // The cell shows the reading while the charge goes by units: a reading of 60 shows 60
            // and is charged as one unit. That is why the units are kept apart; priced from the
            // cell, the line would cost sixty times its price.
            setCell(row, asQty, gPSIReading > 0 ? QString::number(gPSIReading) : QString());
            // A PSI reading is charged in hundreds of PSI (one unit below 100).
            units = entry::psiUnits(gPSIReading);
            keepUnits(row, units);
        } else {
            const entry::QuantityCheck hours = entry::checkHours(text);
            if (hours.refusal != entry::Refusal::None)
                return refuse(entry::quantityRefusalText(hours.refusal, QString()));
            // Answering No takes back an earlier PSI answer: the mark becomes "0" and the tank
            // readings are cleared, so they are not left beside a line charged by the hour.
            setCell(row, asPSI, QStringLiteral("0"));
            clearLine(row, asO2Initial, asO2Tank);
            units = hours.value;
            keepUnits(row, units);
            setCell(row, asQty, entry::hoursText(text, hours));
        }
    } else {
        // The limit is looked up for LB alone; the 0 of other departments is never compared.
        const double most = dept == QLatin1String("LB") ? Get_LabMaxQty(cell(row, asItem).trimmed()) : 0;
        // Tested before the general refusal, so that the message can name the limit. With a limit
        // of 3, a quantity of 3 passes and 4 is refused.
        if (dept == QLatin1String("LB") && (q.refusal == entry::Refusal::NotPositive || q.value.toDouble() > most))
            return refuse(QStringLiteral("Quantity should be > 0 and <= ") + numText(most) + QStringLiteral("."));
        if (q.refusal != entry::Refusal::None)
            return refuse(entry::quantityRefusalText(q.refusal, QStringLiteral("Quantity should be greater than Zero(0).")));
        // Drops units kept from an earlier entry, so that pricedUnits goes by the quantity cell
        // again.
        keepUnits(row, std::nullopt);
        setCell(row, asQty, q.value.plain());
    }
    // The surcharge goes on each unit.
    setMoney(row, asAmount, entry::lineAmount(price, units, askStat(row), statRate(), true));
    return Step::Continue;
}

// Replaces the unit price and leaves asFloorPrice alone; the difference between the two is how
// Take_PresentRoom knows a typed price. The quantity cell can serve as the units here because
// oxygen lines, whose units may differ from it, do not reach this step.
AssessmentWindow::Step frmAssessmentClinical::Enter_UnitPrice(int row, QString& text, Money price)
{
    Q_UNUSED(text);
    if (!price.isPositive()) {
        MsgBox(QStringLiteral("Unit price should be greater than Zero(0)."), vbInformation, kNotification);
        return Step::Stop;
    }
    setMoney(row, asPrice, price);
    // The line's own STAT answer keeps its surcharge on a typed price.
    setMoney(row, asAmount, entry::lineAmount(price, quantity(row), cell(row, asStat) == QLatin1String("Y"), statRate(), true));
    return Step::Continue;
}
