/*
 * Runs the medicine request windows: a value typed in the grid is checked and written into its
 * row, and the finished rows are sent to the nurse log book. Commit_Entry passes a value to the
 * handler for its column; Commit_Code fills most of the row, and the dosage and quantity handlers
 * then weigh its quantity against the stock. Save checks the rows, asks for doctor and signer,
 * writes in one transaction, then closes and prints. The lookups share one drug record, which a
 * new search overwrites, and a form's layout and its Columns must agree on the column numbers.
 */
#include "pharmacy/pharmacyentry.h"
#include "shared/component.h"

#include "entry/entryline.h"
#include "entry/saverules.h"
#include "components/clsCodeSearch.h"
#include "components/clsDrug.h"
#include "components/clsListDrugs.h"
#include "hospitaldb/visitnumber.h"
#include "shared/modRequestGate.h"
#include "shared/modPharmacy.h"
#include "platform/db/connection.h"
#include "platform/ui/celleditor.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/guard.h"
#include "platform/ui/msgbox.h"
#include "platform/vb/vb.h"
#include "shared/clsSettings.h"
#include "shared/frmMessage.h"
#include "shared/frmRequestingDoctor.h"
#include "shared/frmTransaction_UserValidation.h"
#include "shared/modUserRights.h"
#include "shared/globals.h"
#include "shared/modAdmissionLookups.h"
#include "shared/modClinicalLookups.h"
#include "shared/modCommon.h"
#include "shared/modExamChecks.h"
#include "shared/modLookups.h"
#include "shared/modPatientRoom.h"
#include "shared/modReports.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString kNotification = QStringLiteral("Notification");
const QString kPH = QStringLiteral("PH");

DrugItem& drug()
{
    return Request_Drug();
}

} // namespace

// ---- Shared with the supply and transcription windows -----------------------

DrugItem& Request_Drug()
{
    // Hands out the DrugItem held inside gDrug, not a copy. A search for one row replaces what an
    // earlier search left there, so name, prices and stock have to be read before the next
    // SearchDrug.
    return RequireComponent(gDrug, "clsDrug").Drug;
}

DrugPickList& Request_DrugList()
{
    // The cast gives null when gDrugList is unset or holds another kind of object; the brand list
    // then stands in for it.
    if (auto* list = qobject_cast<DrugPickList*>(gDrugList))
        return *list;
    return Request_BrandList();
}

DrugPickList& Request_BrandList()
{
    return RequireComponent(gDrugListBrand, "clsListDrugs");
}

clsCodeSearch& Request_CodeSearch()
{
    return RequireComponent(gCodeSearch, "clsCodeSearch");
}

// Writes the found dosage's result code into the dosage cell and its frequency into the quantity
// cell, so a quantity already in the row is replaced. An unknown code returns false and leaves
// both cells as they were. A search that succeeds without a dosage record blanks both cells and
// still returns true.
bool Take_Dosage(FlexGrid& g, int row, int dosageCol, int qtyCol, const QString& text)
{
    clsCodeSearch& search = Request_CodeSearch();
    if (!search.SearchListing(text, 16)) {
        MsgBox(QStringLiteral("Dosage code does not exist."), vbInformation, kNotification);
        return false;
    }
    clsCodeSearchRecord* dosage = search.DosageRecord();
    g.setTextMatrix(row, dosageCol, dosage ? dosage->ResultCode() : QString());
    g.setTextMatrix(row, qtyCol, dosage ? dosage->Frequency() : QString());
    return true;
}

// True means the quantity was refused and the user has been told why. The grid is not touched
// here, so the caller decides what becomes of the cell and the editor.
bool Refuse_Quantity(const QString& text)
{
    // The entry screens' bounds: typed or pasted, a quantity no line can hold is refused in words.
    const entry::QuantityCheck q = entry::checkQuantityRule(text);
    if (q.refusal == entry::Refusal::None)
        return false;
    MsgBox(entry::quantityRefusalText(q.refusal, QStringLiteral("Quantity should be greater than zero(0).")), vbInformation, kNotification);
    return true;
}

// Rounds to four decimals and then drops trailing zeros: 12.5 becomes "12.5000" and ends as
// "12.5", while 100 becomes "100.0000" and ends as "100".
QString Short_Number(double value)
{
    QString s = QString::number(value, 'f', 4);
    // The test for a point ends the loop once the point itself is chopped; without it, "100" would
    // go on losing zeros down to "1".
    while (s.contains(QLatin1Char('.')) && (s.endsWith(QLatin1Char('0')) || s.endsWith(QLatin1Char('.'))))
        s.chop(1);
    return s;
}

// Works in decimals rather than doubles, so a line amount carries no binary rounding error: a
// price of 12.50 and a quantity of 3 make 37.50.
QString Request_LineAmount(const QString& quantity, const QString& price)
{
    return entry::Money::cell(price).times(entry::Decimal::cell(quantity)).plain();
}

// True means no request may be made for the current patient. A closed account is tested first,
// then clearance by the department that the revenue code names, then the discharge notice; the
// first that applies ends the test. In the clearance message, a code other than kPH is worded as
// Central Supply.
bool Refuse_PharmacyRequest(const QString& revenue)
{
    const PharmacyPatient& p = Pharmacy_Patient();
    if (Check_AccountClosed(p.txtId))
        return true;
    if (Check_ClearedDepartment(p.txtId, revenue)) {
        MsgBox(QStringLiteral("Patient is already cleared by (")
                   + (revenue == kPH ? QStringLiteral("Pharmacy Department") : QStringLiteral("Central Supply Department"))
                   + QStringLiteral("). ") + QStringLiteral("If you have requests to make, notify the Billing staff")
                   + QStringLiteral(" immediately for further instructions."),
               vbInformation, kNotification);
        return true;
    }
    // The setting is tested first, so the discharge lookup is skipped where requests after the
    // final notice are allowed.
    if (gNoRequestingAfterFinalNotice && Check_DischargeNotice(p.txtId)) {
        MsgBox(FinalNoticeMessage(p.txtPatient), vbCritical, kNotification);
        return true;
    }
    return false;
}

// Formats gServerDate as it stands, so Get_ServerDate has to run beforehand, as writeRequest does.
// The AP part makes it a 12-hour clock: 14:05:09 comes out as 02:05:09 PM after the date.
QString Request_DateText()
{
    return gServerDate.toString(QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
}

QString RequestEntryForm::companyAccountTable(const QString& IdNum) const
{
    return registrationTable(IdNum);
}

// A patient counts as billed to a company when the record's AccountNum differs from its HospNum.
// Nulls are read as empty text, so two nulls are equal and give false. A missing record gives
// false as well, and a database error is shown and then treated the same way, which leaves the
// item at its ordinary price.
bool RequestEntryForm::Check_CompanyAccount(const QString& IdNum)
{
    // A table name cannot be bound as a query parameter, so it is joined into the statement; the
    // patient's number is bound.
    const QString table = companyAccountTable(IdNum);
    try {
        RecordSet rs = db().open(QStringLiteral("SELECT ISNULL(HospNum, '') AS HospNum, ISNULL(AccountNum, '') AS AccountNum FROM ")
                                     + table + QStringLiteral(" WHERE IdNum = ?"),
                                 {IdNum.trimmed()});
        return !rs.Eof() && rs.Fields(QStringLiteral("AccountNum")).toString() != rs.Fields(QStringLiteral("HospNum")).toString();
    } catch (const std::exception& e) {
        Show_Error(e);
        return false;
    }
}

// Prices the item that was searched last. The company price comes first, when the setting is on
// and the patient is billed to a company; otherwise the out-patient price goes to a visit number
// and the in-patient price to the rest. The item must already be loaded by SearchDrug, because its
// Invent prices are read here without a new lookup.
QString RequestEntryForm::Request_ItemPrice(const DrugItem& item, const QString& code, const QString& kind)
{
    const QString idNum = Pharmacy_Patient().txtId;
    if (gIsCompanyPrice && Check_CompanyAccount(idNum)) {
        RecordSet rs = db().call(QStringLiteral("INVENTORY..sp_Get_CompanyPrice"), {code.trimmed(), kind});
        // A null company price falls through to the ordinary one, but a company price of 0 is a
        // real price and is returned as "0".
        if (!rs.Eof() && !rs.Fields(QStringLiteral("CompanyPrice")).isNull())
            return Short_Number(rs.Fields(QStringLiteral("CompanyPrice")).toDouble());
        // Without a company price the item keeps its ordinary price.
    }
    return Short_Number(isVisitNumber(idNum) ? item.Invent.SellingPriceOut : item.Invent.SellingPriceIn);
}

// Meant to run inside the transaction that wrote the lines, before its commit, so that an
// exception raised here undoes them.
void Check_RequestRoom()
{
    const PharmacyPatient& p = Pharmacy_Patient();
    Check_PatientRoom(db(), p.txtId, p.txtPno, p.txtRoom);
}

// Returns the signer, or an empty one when the save has to stop; callers test the id. The doctor
// is asked for first and stays in the gRequestingDoctor globals, from which Append_RequestLine
// takes both number and name.
RequestSigner Confirm_RequestUser(const QString& refusal, const QString& rightRefusal)
{
    Ask_RequestingDoctor(Pharmacy_Patient().attendingDoctor);
    // Closing the dialog without a doctor stops the save: no line goes out
    // without the doctor who asked for it.
    if (gRequestingDoctorID.trimmed().isEmpty())
        return {};
    // Repeats until a user validates or gives up. After a failed validation, Yes to the refusal
    // question opens the dialog again, and another answer ends with an empty signer.
    for (;;) {
        frmTransaction_UserValidation& validation = form<frmTransaction_UserValidation>();
        validation.RequireRight(UserRight::Request, rightRefusal);
        const QString id = validation.Validate();
        if (!id.isEmpty())
            return {id, validation.signerName()};
        if (MsgBox(refusal, vbInformation | vbYesNo, QStringLiteral("Confirmation")) != vbYes)
            return {};
    }
}

// Inserts one request line for the current patient and returns its request number, or an empty
// string when the procedure returns no row. The arguments are matched by position, so the blanks
// and zeros between the named values have to keep their places. Confirm_RequestUser must have run
// before, since the doctor is read from the globals.
QString Append_RequestLine(const QString& revenue, const RequestLine& line, const QString& requestDate, const QString& signer)
{
    const PharmacyPatient& p = Pharmacy_Patient();
    RecordSet added = db().call(QStringLiteral("STATION..Nurse_AppendNurseLogBook"),
                                {p.txtPno, p.txtId, p.patientType(), line.code, line.amount, line.qty, line.dosage, QStringLiteral(" "),
                                 requestDate, revenue, gRequestingDoctorID, QStringLiteral(" "), signer, line.remarks, line.desc,
                                 gStationID.toString(), line.stat, line.generic, QStringLiteral("0"), QStringLiteral("0"),
                                 QStringLiteral("0"), 0, gRequestingDoctorName});
    // The line's own number, as its insert gave it: a read-back by item
    // could find another pending line of the same item.
    return added.Eof() ? QString() : added.Fields(QStringLiteral("RequestNum")).toString().trimmed();
}

// ---- The pharmacy forms ----------------------------------------------------

PharmacyEntryForm::PharmacyEntryForm(Layout layout, Columns columns)
    : RequestEntryForm(std::move(layout)), m_cols(columns)
{
}

QString PharmacyEntryForm::companyAccountTable(const QString&) const
{
    // Medicines take the company price by the in-patient record alone: a
    // visit's medicines keep the out-patient price unless its number has an
    // in-patient record billed to a company.
    return QStringLiteral("PATIENT_DATA..tbPatient");
}

void PharmacyEntryForm::Load_Extra()
{
    // Cleared first so that the flag is false whenever the setting is off. Commit_Code reads it to
    // decide whether to show the package notice.
    IsFirstPackagePatient = false;
    if (gSettings->CheckZPDFirstPackage())
        IsFirstPackagePatient = Check_FirstPackagePatient(Pharmacy_Patient().txtPno);
}

// Routes a committed value by its column number in Columns, not by a fixed number, because the
// layouts place quantity, amount and the columns after them differently. Code, dosage, quantity
// and stat have handlers that may stop the move; the plain text columns are stored as typed, and a
// value for another column is ignored.
RequestEntryForm::Step PharmacyEntryForm::Commit_Entry(int row, int col, const QString& text)
{
    FlexGrid& g = *mshflexEntry;
    const Columns& C = m_cols;
    if (col == C.code)
        return Commit_Code(row, text);
    if (col == C.dosage)
        return Commit_Dosage(row, text);
    if (col == C.qty)
        return Commit_Quantity(row, text);
    if (col == C.stat)
        return Commit_Stat(row, text);
    // An empty dose brings a message but is still stored and the cursor moves on. saveChecks is
    // what keeps such a row from being saved.
    if (col == C.dose && text.isEmpty())
        MsgBox(QStringLiteral("Dosage is required. (DEFAULT VALUE: NA if NOT APPLICABLE)."), vbInformation, kNotification);
    if (col == C.desc || col == C.dose || col == C.route || col == C.remarks)
        g.setTextMatrix(row, col, text);
    return Step::MoveOn;
}

// Turns a typed code, or a name picked from the list, into a filled row. The checks run before the
// cells are written, so a refusal there leaves no half-filled row; the stock test comes after the
// writing and has to reset the row itself. Step::Stop keeps the user on the cell, Step::MoveOn
// lets the entry go on.
RequestEntryForm::Step PharmacyEntryForm::Commit_Code(int row, const QString& typed)
{
    FlexGrid& g = *mshflexEntry;
    const Columns& C = m_cols;
    QString code = typed;
    // "00" is not looked up: the editor is emptied, the row stays as it is and the cursor moves
    // on.
    if (code.trimmed() == QLatin1String("00")) {
        txtEntry->clear();
        return Step::MoveOn;
    }
    LockedColumns[1] = C.desc;
    const QString idNum = Pharmacy_Patient().txtId;
    DrugItem& item = drug();

    // Records how the code was reached, since later checks differ by it. A and CA are generic
    // names, the others brand items. The ways starting with C come from the pick list, the rest
    // were typed. B1 and CB1 arise while the lists go by generic name but the code is no generic;
    // B2 and CB2 arise when they go by brand.
    enum Way { A,
               B1,
               B2,
               CA,
               CB1,
               CB2 } way;
    // A text whose leading number is above zero is taken as a code: "125" is searched directly,
    // while "PARA" has the value 0 and opens the pick list with that text.
    if (vb::Val(code) > 0) {
        way = gDrugListByGeneric ? (item.Generic.Search(code) ? A : B1) : B2;
    } else {
        code = Request_DrugList().ShowList(code, false, kDrugKindMedicine);
        txtEntry->setText(code);
        // Nothing was chosen in the list, so the row is left untouched.
        if (code.isEmpty())
            return Step::Stop;
        way = gDrugListByGeneric ? (item.Generic.Search(code) ? CA : CB1) : CB2;
    }
    const bool generic = way == A || way == CA;

    // Generic names skip this block: they have no stocked item to find, no inactive status and no
    // duplicate test. For brands, SearchDrug fills the shared item that the name, price and stock
    // further down are read from.
    if (!generic) {
        const bool found = gSettings->InventoryRoomClassRate() ? item.SearchDrug(code, kDrugKindMedicine, QString(), idNum)
                                                               : item.SearchDrug(code, kDrugKindMedicine);
        if (!found) {
            MsgBox(QStringLiteral("Code does not exist."), vbInformation, kNotification);
            return Step::Stop;
        }
        // An inactive item is refused whichever way it was reached, but a pick from the brand list
        // leaves the row as it stands while the other ways reset it.
        if (item.Status) {
            MsgBox(QStringLiteral("Item is inactive. Please check build file of items."), vbExclamation, kNotification);
            if (way != CB2)
                Reset_EntryRow();
            return Step::Stop;
        }
        // From here on the code is the item record's own, not the typed text, so the duplicate
        // test and the saved line use the same spelling.
        code = item.DrugCode;
        txtEntry->setText(code);
        if (Check_DuplicateItem(code)) {
            MsgBox(QStringLiteral("Can't request the same medicine! Please check previous requests."), vbInformation, kNotification);
            Reset_EntryRow();
            return Step::Stop;
        }
    }
    if (Check_ExamStatus(idNum, code.trimmed(), kPH)) {
        Reset_EntryRow();
        return Step::Stop;
    }
    if (Check_ExamPosted(idNum, code.trimmed(), kPH)) {
        // A code typed while the lists go by generic name loses the whole row; the other ways lose
        // just the editor text and the code cell.
        if (way == A || way == B1) {
            Reset_EntryRow();
        } else {
            txtEntry->clear();
            g.setTextMatrix(row, C.code, QString());
        }
        return Step::Stop;
    }
    // Applies to codes typed while the lists go by generic name, which is what A and B1 stand for.
    if ((way == A || way == B1) && Check_UnusedMedicines(code)) {
        Reset_EntryRow();
        return Step::Stop;
    }
    if (IsFirstPackagePatient && Check_ZPackageItem(code))
        Show_PDFirstNotice();
    // The conditions run in order, so the CF4 lookup is made only for an item that is not on the
    // PNF list. With NoPNFByPass the item is refused outright; otherwise the user may answer Yes
    // and keep it.
    if (gSettings->CheckPNF() && !code.isEmpty() && !Check_PNF(code) && Check_RequireCF4(idNum)) {
        if (gSettings->NoPNFByPass()) {
            MsgBox(QStringLiteral("Item is not under PNF list."), vbInformation, kNotification);
            return Step::Stop;
        }
        if (MsgBox(QStringLiteral("Item is not under PNF list. Would you like to continue?"), vbQuestion | vbYesNo,
                   QStringLiteral("Confirmation"))
            != vbYes)
            return Step::Stop;
    }

    g.setTextMatrix(row, C.code, code);
    if (generic) {
        g.setTextMatrix(row, C.desc, item.Generic.GenericName + QLatin1Char('(') + item.Generic.ClassificationName + QLatin1Char(')'));
        if (C.route >= 0)
            g.setTextMatrix(row, C.route, Get_Route(code));
        // A generic row has no price of its own. With the price at 0, the amount stays 0 whatever
        // quantity is entered later, and the "1" in the generic column tells Row_Stock to leave
        // the row alone.
        g.setTextMatrix(row, C.amount, QStringLiteral("0"));
        g.setTextMatrix(row, C.price, QStringLiteral("0"));
        g.setTextMatrix(row, C.generic, QStringLiteral("1"));
    } else {
        g.setTextMatrix(row, C.desc, gAppendDrugDescCharge ? item.DrugName + QLatin1Char(' ') + item.Description : item.DrugName);
        if (C.route >= 0)
            g.setTextMatrix(row, C.route, Get_Route(code));
        // The unit price goes into both cells because the quantity set below is 1. The price cell
        // then stays as it is, while Commit_Quantity recomputes the amount from it.
        const QString price = Request_ItemPrice(item, code, kDrugKindMedicine);
        g.setTextMatrix(row, C.amount, price);
        g.setTextMatrix(row, C.price, price);
        if (!gSettings->NoDefaultDosage()) {
            g.setTextMatrix(row, C.dosage, QStringLiteral("PRN"));
            g.setTextMatrix(row, C.remarks, QStringLiteral("PRN/REPLACEMENT"));
        }
        g.setTextMatrix(row, C.qty, QStringLiteral("1"));
        g.setTextMatrix(row, C.generic, QStringLiteral("0"));
    }
    g.setTextMatrix(row, C.stat, QStringLiteral("N"));

    // Leaves out CA and CB1, the picks made while the list goes by generic name: they get neither
    // the stock test nor the high-alert and antibiotic notices.
    if (way == A || way == B1 || way == B2 || way == CB2) {
        // A generic row names no stocked item, so only brand rows are held
        // against the stock.
        if (gAllowZeroOnHand && !generic && item.Invent.StockOnHand <= entry::Decimal()) {
            MsgBox(QStringLiteral("There is no stock left for ") + item.DrugName + QStringLiteral(". The system can't process the specified item."),
                   vbCritical, kNotification);
            Reset_EntryRow();
            return Step::Stop;
        }
        if (gHighAlert)
            Show_HighAlertNotice(code);
        // This only informs; the row is kept. The outer join still returns the item when its class
        // has no matching record, in which case the class name in the message is blank.
        if (gIsAntiBiotic && Check_AntiBioticClass(code)) {
            RecordSet rs = db().open(QStringLiteral("SELECT b.AntiBioticClass FROM INVENTORY..tbInvMaster a "
                                                    "LEFT OUTER JOIN INVENTORY..tbInvAntibioticClass b ON a.AntiBioticClassID = b.AntiBioticClassID "
                                                    "WHERE a.ItemID = ?"),
                                     {code});
            if (!rs.Eof())
                MsgBox(item.DrugName + QStringLiteral(" . The Drug you are requesting is ")
                           + rs.Fields(QStringLiteral("AntiBioticClass")).toString() + QStringLiteral(" ANTIBIOTIC"),
                       vbCritical, QApplication::applicationName());
        }
    }
    return Step::MoveOn;
}

// Looks the row's item up again for its current stock and name. False means there is nothing to
// compare, because the row is generic or its code is not found, and callers then let the quantity
// pass. The lookup replaces the shared drug record, so data kept there from another row is gone
// afterwards.
bool PharmacyEntryForm::Row_Stock(int row, entry::Decimal& stock, QString& name)
{
    FlexGrid& g = *mshflexEntry;
    if (g.TextMatrix(row, m_cols.generic).trimmed() == QLatin1String("1"))
        return false;
    const QString code = g.TextMatrix(row, m_cols.code).trimmed();
    DrugItem& item = drug();
    const bool found = gSettings->InventoryRoomClassRate()
        ? item.SearchDrug(code, kDrugKindMedicine, QString(), Pharmacy_Patient().txtId)
        : item.SearchDrug(code, kDrugKindMedicine);
    if (!found)
        return false;
    stock = item.Invent.StockOnHand;
    name = item.DrugName;
    return true;
}

// Takes the dosage, which also sets the quantity, and then holds that quantity against the stock
// where gAllowZeroOnHand is set. With 2 in stock, a dosage whose frequency is 3 is refused: both
// cells are blanked and the dosage cell opens again. A quantity equal to the stock passes.
RequestEntryForm::Step PharmacyEntryForm::Commit_Dosage(int row, const QString& text)
{
    FlexGrid& g = *mshflexEntry;
    const Columns& C = m_cols;
    if (!Take_Dosage(g, row, C.dosage, C.qty, text))
        return Step::Stop;
    entry::Decimal stock;
    QString name;
    if (gAllowZeroOnHand && Row_Stock(row, stock, name) && entry::Decimal::cell(g.TextMatrix(row, C.qty)) > stock) {
        MsgBox(QStringLiteral("There is no enough stock left for ") + name + QStringLiteral(". Remaining stock is ") + stock.plain()
                   + QStringLiteral(". The system can't process the specified item."),
               vbCritical, kNotification);
        g.setTextMatrix(row, C.dosage, QString());
        g.setTextMatrix(row, C.qty, QString());
        txtEntry->clear();
        goTo(row, C.dosage);
        return Step::Stop;
    }
    // Unless default dosages are turned off, the remarks follow the dosage: PRN brings its
    // standard remark and another dosage blanks the cell, replacing remarks typed before.
    if (!gSettings->NoDefaultDosage())
        g.setTextMatrix(row, C.remarks,
                        g.TextMatrix(row, C.dosage).trimmed() == QLatin1String("PRN") ? QStringLiteral("PRN/REPLACEMENT") : QString());
    return Step::MoveOn;
}

// Checks the typed quantity, then the stock, and stores quantity and amount together. A quantity
// refused by the rule leaves the cell's earlier value in place; one above the stock blanks the
// cell. Both reopen the quantity cell with an empty editor.
RequestEntryForm::Step PharmacyEntryForm::Commit_Quantity(int row, const QString& text)
{
    FlexGrid& g = *mshflexEntry;
    const Columns& C = m_cols;
    auto reopen = [&] {
        txtEntry->clear();
        goTo(row, C.qty);
        return Step::Stop;
    };
    if (Refuse_Quantity(text))
        return reopen();
    // The quantity exactly as the line's amount reads it.
    entry::Decimal stock;
    QString name;
    if (gAllowZeroOnHand && Row_Stock(row, stock, name) && entry::Decimal::cell(text) > stock) {
        MsgBox(QStringLiteral("Stock is not enough for the quantity entered. Remaining stock is: ") + stock.plain(), vbInformation,
               kNotification);
        g.setTextMatrix(row, C.qty, QString());
        return reopen();
    }
    g.setTextMatrix(row, C.qty, text);
    // Uses the unit price kept in the price cell, not the old amount, so changing the quantity
    // again does not multiply twice: at 12.50, first 2 and then 3 give 37.50.
    g.setTextMatrix(row, C.amount, Request_LineAmount(text, g.TextMatrix(row, C.price)));
    return Step::MoveOn;
}

// Accepts y or n in either case. Other text puts N in the cell and keeps the user there.
RequestEntryForm::Step PharmacyEntryForm::Commit_Stat(int row, const QString& text)
{
    const QString t = text.trimmed().toUpper();
    if (t != QLatin1String("Y") && t != QLatin1String("N")) {
        MsgBox(QStringLiteral("Invalid entry! Please enter <Y> STAT and <N> Non STAT."), vbInformation, kNotification);
        mshflexEntry->setTextMatrix(row, m_cols.stat, QStringLiteral("N"));
        return Step::Stop;
    }
    // Stored as typed, so the cell may hold a small "y"; writeRequest trims and capitalizes it
    // when the line is sent.
    mshflexEntry->setTextMatrix(row, m_cols.stat, text);
    return Step::MoveOn;
}

// True means the request has to wait until earlier medicines are given, and the user has been
// told. The procedure runs before the check so that the check reads what it leaves behind. With
// the setting off, neither is run.
bool PharmacyEntryForm::Check_UnusedMedicines(const QString& code)
{
    if (!gValidateUnusedMedClearance)
        return false;
    const QString idNum = Pharmacy_Patient().txtId.trimmed();
    db().call(QStringLiteral("STATION..sp_Nurse_InsertMedicines_Into_tbNursePatientMedicines"), {idNum});
    if (!Check_NotAdministeredMeds(idNum, code, 2))
        return false;
    MsgBox(QStringLiteral("Please administer previously requested medicines before requesting again. ") + vbCrLf
               + QStringLiteral("Please check list of medicines for this patient."),
           vbInformation, kNotification);
    return true;
}

// Tells the user when an item is high alert, refrigerated or both, and waits for OK. It never
// stops the entry: an item without a record or tag shows nothing, and a database error is shown
// before returning.
void PharmacyEntryForm::Show_HighAlertNotice(const QString& code)
{
    QString text;
    try {
        RecordSet rs = db().call(QStringLiteral("INVENTORY..CheckHAlertRefrigerated"), {code});
        if (rs.Eof())
            return;
        const bool highAlert = rs.Fields(QStringLiteral("HighAlert")).toInt() != 0;
        const bool refrigerated = rs.Fields(QStringLiteral("Refrigerated")).toInt() != 0;
        if (highAlert && refrigerated)
            text = QStringLiteral("ITEM IS TAGGED AS HIGH ALERT AND REFRIGERATED!");
        else if (highAlert)
            text = QStringLiteral("ITEM IS TAGGED AS HIGH ALERT!");
        else if (refrigerated)
            text = QStringLiteral("ITEM IS TAGGED AS REFRIGERATED!");
    } catch (const std::exception& e) {
        Show_Error(e);
        return;
    }
    if (text.isEmpty())
        return;
    frmMessage& notice = form<frmMessage>();
    // The window is loaded before its label and buttons are changed, and unloaded once the modal
    // Show returns. The first button is hidden because there is nothing to choose.
    notice.Load();
    notice.lblMessage->setText(text);
    notice.lblMessage->setAlignment(Qt::AlignCenter);
    notice.cmdOption(0)->hide();
    notice.cmdOption(1)->setText(QStringLiteral("OK"));
    notice.Show(vbModal);
    notice.Unload();
}

// A null class is read as empty text, so an item without a class, a missing item and a failed
// query all give false; the failure is shown first.
bool PharmacyEntryForm::Check_AntiBioticClass(const QString& code)
{
    try {
        RecordSet rs = db().open(QStringLiteral("SELECT ISNULL(AntiBioticClassID, '') AS AntiBioticClassID FROM INVENTORY..tbInvMaster "
                                                "WHERE ItemID = ?"),
                                 {code});
        return !rs.Eof() && !rs.Fields(QStringLiteral("AntiBioticClassID")).toString().isEmpty();
    } catch (const std::exception& e) {
        Show_Error(e);
        return false;
    }
}

void PharmacyEntryForm::Show_PDFirstNotice()
{
    MsgBox(QStringLiteral("This patient is under PD First Package Z-Package and receives 3x bags per day from Philhealth.") + vbCrLf
               + QStringLiteral("Note: Patient Last Transaction: ") + gLastPDTransaction,
           vbInformation, kNotification);
}

// Gives an empty route when the item has no record. Unlike Check_AntiBioticClass it does not catch
// database errors, which go up to the caller.
QString PharmacyEntryForm::Get_Route(const QString& ItemID)
{
    RecordSet rs = db().open(QStringLiteral("SELECT Route FROM INVENTORY..tbInvMaster WHERE ItemID = ?"), {ItemID.trimmed()});
    return rs.Eof() ? QString() : rs.Fields(QStringLiteral("Route")).toString();
}

// ---- Save and print --------------------------------------------------------

bool PharmacyEntryForm::saveChecks()
{
    // Decides whether the grid may be saved, stopping at the first problem with one message.
    // Patient-wide refusals come before the rows, so the user is not asked to mend rows that could
    // not be sent anyway.
    FlexGrid& g = *mshflexEntry;
    const Columns& C = m_cols;
    if (Refuse_PharmacyRequest(kPH))
        return false;
    // Row 0 holds the headers, so an empty description in row 1 is taken to mean that nothing was
    // entered.
    if (g.TextMatrix(1, C.desc).isEmpty()) {
        MsgBox(QStringLiteral("Please enter medicines to request."), vbInformation, kNotification);
        return false;
    }
    for (int r = 1; r < g.Rows(); ++r) {
        const QString desc = g.TextMatrix(r, C.desc);
        if (g.TextMatrix(r, C.dosage).trimmed().isEmpty() && !desc.trimmed().isEmpty()) {
            MsgBox(QStringLiteral("Please provide dosage for ") + desc + QStringLiteral("."), vbInformation, kNotification);
            return false;
        }
        entry::EntryLine line;
        line.description = desc;
        line.quantity = entry::quantityCell(g.TextMatrix(r, C.qty));
        if (const std::optional<entry::SaveRefusal> missing = entry::missingQuantity(line)) {
            MsgBox(missing->text, missing->information ? vbInformation : vbExclamation, kNotification);
            Editor()->cancel();
            txtEntry->clear();
            return false;
        }
        // Applies to a layout that has a dose column; where it has none, C.dose is negative and
        // the test is skipped.
        if (C.dose >= 0 && !desc.isEmpty() && g.TextMatrix(r, C.dose).isEmpty()) {
            MsgBox(QStringLiteral("Dosage cannot be empty!"), vbCritical, kNotification);
            if (Editor()->isEditing())
                txtEntry->setFocus();
            return false;
        }
    }
    return true;
}

// Writes the complete rows in one transaction: an exception before the commit means that none of
// them is kept. Errors are not handled here but in Save.
void PharmacyEntryForm::writeRequest(const QString& signer)
{
    FlexGrid& g = *mshflexEntry;
    const Columns& C = m_cols;
    const PharmacyPatient& p = Pharmacy_Patient();
    // The time is taken once, before the loop, so the lines of one request carry the same date.
    Get_ServerDate();
    const QString requestDate = Request_DateText();
    Transaction t;
    for (int r = 1; r < g.Rows(); ++r) {
        // Incomplete rows, such as a blank one at the end of the grid, are skipped without a
        // message.
        if (!Check_RowComplete(r))
            continue;
        const QString code = g.TextMatrix(r, C.code);
        const QString stat = g.TextMatrix(r, C.stat).trimmed().toUpper() == QLatin1String("Y") ? QStringLiteral("Y") : QStringLiteral("N");
        const QString requestNum = Append_RequestLine(kPH, {code, g.TextMatrix(r, C.amount), g.TextMatrix(r, C.qty), g.TextMatrix(r, C.dosage), g.TextMatrix(r, C.remarks), g.TextMatrix(r, C.desc), stat, g.TextMatrix(r, C.generic).trimmed()},
                                                      requestDate, signer);
        // The dose has no place in the insert, so it is added afterwards to both records through
        // the number the insert returned. It is stored under the field name Frequency; the dosage
        // code went in with the line.
        if (C.dose >= 0) {
            Update_CommunicationFile(p.txtId, requestNum, QStringLiteral("Frequency"), g.TextMatrix(r, C.dose), code);
            Update_NurseLogBook(p.txtId, requestNum, QStringLiteral("Frequency"), g.TextMatrix(r, C.dose), code);
        }
    }
    // Checked after the lines and before the commit, so a transfer noticed here undoes the whole
    // request.
    Check_RequestRoom();
    t.commit();
}

// Runs the save in a fixed order: check the rows, get doctor and signer, write, and only then
// close and print. Stopping at either of the first two steps leaves the database and the rows
// unchanged.
void PharmacyEntryForm::Save()
{
    if (!saveChecks())
        return;
    const RequestSigner signer = Confirm_RequestUser(QStringLiteral("Entered request(s) will not be saved! ") + vbCrLf
                                                         + QStringLiteral("Do you want to save and send the request(s)?"),
                                                     RightsRefusal::RequestMedicines);
    if (signer.id.isEmpty())
        return;
    try {
        writeRequest(signer.id);
    } catch (const PatientTransferred& moved) {
        // Rolled back: the request would name a room the patient left. The
        // rows stay, for the next save to send them to the room he is in now.
        Show_PatientTransferred(moved);
        Guarded([this] { Take_PresentRoom(); });
        return;
    } catch (const std::exception& e) {
        // The rows stay on screen. A save that failed was rolled back and
        // can be sent again; one whose commit answer was lost may be in the
        // database, which the message says, and the connection refuses this
        // window's next post until it is opened again.
        MsgBox(QStringLiteral("Error While Saving Pharmacy Requests  ") + FailureDescription(&e), vbInformation, kNotification);
        return;
    }
    // The signer is captured by value, since the printing may run after this method's own variable
    // is gone.
    Close_AfterSave([this, signer] { Print_PharmacyRequest(signer); });
}

// The report's values go by position, so the empty and false entries hold places and must stay.
// Age and sex share one entry, such as "45/F". The signer appears twice, first by name and later
// by id.
QVariantList Request_FormParameters(const QString& revenue, const RequestSigner& signer)
{
    const PharmacyPatient& p = Pharmacy_Patient();
    return {QStringLiteral("ORIGINAL COPY"), p.txtPatient, p.txtPno, p.txtAge + QLatin1Char('/') + p.txtSex, QString(), p.txtPxAccount,
            p.txtRoom, signer.name, revenue, p.txtId, signer.id, false, QString()};
}

void PharmacyEntryForm::Print_PharmacyRequest(const RequestSigner& signer)
{
    Open_Report(Report_Path(QStringLiteral("PHCSRequest.RPT")), Request_FormParameters(kPH, signer));
    Show_Report(false, QStringLiteral("PHARMACY REQUEST FORM"), false, true, false);
}

// ---- The three forms ---------------------------------------------------------

namespace {

const QString kNotice = QStringLiteral(
    "Upon hitting the SAVE button, all entered requests will be shown in the list of pending requests (Nursing Activity) and "
    "Pharmacy department will be notified. Once processed, requests will be transferred to list of processed requests.");
const QString kCodePrompt = QStringLiteral("Type Item Code or first 4 letters of Item Name then Press <Enter>.");
const QString kDosagePrompt = QStringLiteral("Type Dosage Code or first letters of Dosage Name then Press <Enter>.");
const QString kQtyPrompt = QStringLiteral("Type Quantity to request then Press <Enter>.");
const QString kRemarksPrompt = QStringLiteral("Type additional remarks and then press <Enter>.");
const QString kStatPrompt = QStringLiteral("Type [Y]-YES if the medicine is STAT and [N]-NO if it is Routine and then Press <Enter>.");

// Builds the grid description for the pharmacy forms. Columns are given as plain numbers, so
// moving one means changing the format, widths, locks, prompts and limits here and the Columns
// passed by the constructors.
RequestEntryForm::Layout pharmacyLayout(bool wide, const QString& fourthHeader)
{
    RequestEntryForm::Layout L;
    L.caption = QStringLiteral("Pharmacy Request Entry");
    L.notice = kNotice;
    L.errorPrefix = QStringLiteral("Error While Saving Pharmacy Requests  ");
    L.saveCaption = QStringLiteral("&Save");
    L.printCaption = QStringLiteral("Save/&Print");
    L.loadPrompt = QStringLiteral("Type Item Code or first 4 letters of Item Name then Press <Enter>....");
    if (!wide) {
        L.format = QStringLiteral("<# |<Code |<Item Description    |<Dosage |<Quantity|<Amount |<Remarks    |");
        L.cols = 10;
        L.statCol = 9;
        // One entry per column, starting with column 0. Columns 7 and 8 are 1 wide, hence
        // practically hidden: they hold the generic flag and the unit price that the handlers work
        // with.
        L.widths = {0, 800, 4900, 800, 1000, 800, 2200, 1, 1, 600};
        L.amountCol = 5;
        L.maxLength = {0, 5, 35, 8, 3, 3, 30, 0, 0, 1};
        L.locked = {0, 0, 5, 7, 8, 8, 0};
        L.numeric = {4, 5};
        L.completeCols = {1, 3, 4, 5};
        L.addRowBelow = 7;
        L.lastCol = 9;
        L.endBound = 7;
        L.qtyCol = 4;
        L.priceCol = 8;
        L.lineAmountCol = 5;
        L.prompts = {{1, kCodePrompt}, {3, kDosagePrompt}, {4, kQtyPrompt}, {6, kRemarksPrompt}, {9, kStatPrompt}};
        return L;
    }
    // The wide grid has an extra column 4, titled by the caller, and what follows moves up by one:
    // quantity from 4 to 5, amount from 5 to 6, price from 8 to 9 and stat from 9 to 10. The
    // maximum lengths are left to the constructors, which differ there.
    L.format = QStringLiteral("<# |<Code |<Item Description    |<Freq.  |<") + fourthHeader
        + QStringLiteral(" |<Quantity|<Amount |<Remarks    |");
    L.cols = 11;
    L.statCol = 10;
    L.widths = {0, 800, 4900, 800, 800, 1000, 800, 2200, 1, 1, 600};
    L.amountCol = 6;
    L.locked = {0, 0, 6, 8, 9, 9, 0, 0};
    L.lockedTested = 8;
    L.numeric = {5, 6};
    L.completeCols = {1, 3, 5, 6};
    L.addRowBelow = 8;
    L.lastCol = 10;
    L.endBound = 8;
    L.qtyCol = 5;
    L.priceCol = 9;
    L.lineAmountCol = 6;
    L.prompts = {{1, kCodePrompt}, {3, kDosagePrompt}, {5, kQtyPrompt}, {7, kRemarksPrompt}, {10, kStatPrompt}};
    L.keepCase = {4};
    L.backquote = true;
    return L;
}

} // namespace

// The default Columns belong to the narrow layout; the fourth header is unused there, so an empty
// text is passed.
frmPHEntry::frmPHEntry() : PharmacyEntryForm(pharmacyLayout(false, QString()), Columns{}) { }

// Uses the wide grid with column 4 as the dose. The -1 in Columns marks the missing route column,
// which the C.route >= 0 tests in Commit_Code skip. The column headed "Freq." is the one that
// takes the dosage code.
frmPHEntrywithDosage::frmPHEntrywithDosage()
    : PharmacyEntryForm(
        [] {
            Layout L = pharmacyLayout(true, QStringLiteral("Dosage"));
            // Column 4 allows 20 characters, since a dose is free text.
            L.maxLength = {0, 5, 35, 8, 20, 3, 30, 0, 0, 1, 0};
            L.keepOnLeave = 4; // the dose reaches its cell however the editor is left
            return L;
        }(),
        Columns{1, 2, 3, 4, -1, 5, 6, 7, 8, 9, 10})
{
}

// Uses the same wide grid with column 4 as the route, which Commit_Code fills from the item's
// record. Here the dose is the missing column, so saveChecks asks for none and writeRequest makes
// no dose updates.
frmPHEntrywithRouting::frmPHEntrywithRouting()
    : PharmacyEntryForm(
        [] {
            Layout L = pharmacyLayout(true, QStringLiteral("Route"));
            L.maxLength = {0, 5, 35, 8, 3, 3, 30, 0, 0, 1, 0};
            return L;
        }(),
        Columns{1, 2, 3, -1, 4, 5, 6, 7, 8, 9, 10})
{
}
