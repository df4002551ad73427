/*
 * Runs the supply request grid: it checks each cell as it is committed, then writes the finished
 * rows as one request. supplyLayout describes the grid to the base class, and Commit_Entry sends
 * the text of each column to its handler. Commit_Code fills a row from the item it looks up, and
 * Commit_Quantity works out the amount from the price kept in that row. Lookups go through one
 * shared item that holds the latest search, so code needing another row's item has to search again
 * first. Save runs the refusals, asks for the signer, lets writeRequest store the rows in one
 * transaction and then hands over the printing.
 */
#include "pharmacy/frmCSREntry.h"

#include "components/clsDrug.h"
#include "components/clsListDrugs.h"
#include "shared/modPharmacy.h"
#include "entry/saverules.h"
#include "pharmacy/pharmacyentry.h"
#include "platform/db/connection.h"
#include "platform/ui/celleditor.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/guard.h"
#include "platform/ui/msgbox.h"
#include "platform/vb/vb.h"
#include "shared/clsSettings.h"
#include "shared/globals.h"
#include "shared/modCommon.h"
#include "shared/modExamChecks.h"
#include "shared/modPatientRoom.h"
#include "shared/modReports.h"
#include "shared/modUserRights.h"

#include <QLineEdit>

namespace {

const QString kNotification = QStringLiteral("Notification");
const QString kCS = QStringLiteral("CS");

// The values are grid column numbers. The heading string, widths and maxLength in supplyLayout go
// by position, so a moved or added column has to be changed there too.
enum CsCol { csNum,
             csCode,
             csDesc,
             csDosage,
             csQty,
             csAmount,
             csRemarks,
             csPrice,
             csStat,
             csColumns };

DrugItem& drug()
{
    return Request_Drug();
}

// Loads the item into drug() and returns false when there is none. With InventoryRoomClassRate on,
// the patient's id goes into the search as well.
bool searchSupply(const QString& code)
{
    return gSettings->InventoryRoomClassRate() ? drug().SearchDrug(code, kDrugKindSupply, QString(), Pharmacy_Patient().txtId)
                                               : drug().SearchDrug(code, kDrugKindSupply);
}

RequestEntryForm::Layout supplyLayout()
{
    RequestEntryForm::Layout L;
    L.caption = QStringLiteral("Central Supply Request Entry");
    L.notice = QStringLiteral(
        "Upon hitting the SAVE button, all entered requests will be shown in the list of pending requests (Nursing Activity) and "
        "Central Supplies department will be notified. Once processed, requests will be transferred to list of processed requests.");
    L.format = QStringLiteral("<# |<Code |<Item Description    |<Dosage |<Quantity|<Amount |<Remarks ");
    L.cols = csColumns;
    L.statCol = csStat;
    // One width per CsCol value. csPrice is 1 wide: it is a store for the unit price, which
    // Commit_Quantity reads back, not a column to be read on screen.
    L.widths = {0, 800, 4900, 0, 1000, 800, 2200, 1, 600};
    L.amountCol = csAmount;
    L.maxLength = {0, 5, 35, 8, 3, 3, 30, 0, 0};
    // 2, 3, 5 and 7 are csDesc, csDosage, csAmount and csPrice as plain numbers, so they do not
    // follow a reordered CsCol. The list has six entries, the count given in lockedTested.
    L.locked = {0, 2, 3, 5, 7, 0};
    L.lockedTested = 6;
    L.zeroUnlocks = false;
    L.numeric = {csQty, csAmount};
    // Dosage is left out because Commit_Entry stores none for supplies; requiring it would leave
    // the rows incomplete and out of the request.
    L.completeCols = {csCode, csQty, csAmount};
    L.addRowBelow = 7;
    L.lastCol = csStat;
    // Comes to 9 - 3 = 6, which is csRemarks.
    L.endBound = csColumns - 3;
    L.qtyCol = csQty;
    L.priceCol = csPrice;
    L.lineAmountCol = csAmount;
    const QString codePrompt = QStringLiteral("Type Item Code or first four letters of Item Name then Press <Enter>.");
    L.prompts = {{csCode, codePrompt},
                 {csDosage, QStringLiteral("Type Dosage Code or first letters of Dosage Name then Press <Enter>.")},
                 {csQty, QStringLiteral("Type Quantity to request then Press <Enter>.")},
                 {csRemarks, QStringLiteral("Type Addition Remarks and then Press <Enter>.")},
                 {csStat, QStringLiteral("Type [Y]-YES if the medicine is STAT and [N]-NO if it is Routine and then Press <Enter>.")}};
    L.loadPrompt = codePrompt;
    L.errorPrefix = QStringLiteral("Error while saving requested supplies.  ");
    L.saveCaption = QStringLiteral("&Save");
    L.printCaption = QStringLiteral("Save/&Print");
    return L;
}

} // namespace

frmCSREntry::frmCSREntry() : RequestEntryForm(supplyLayout()) { }

// Returns MoveOn once the text is taken and Stop when it is refused. A column without a case of
// its own moves on and its text is not stored here.
RequestEntryForm::Step frmCSREntry::Commit_Entry(int row, int col, const QString& text)
{
    switch (col) {
    case csCode:
        return Commit_Code(row, text);
    case csQty:
        return Commit_Quantity(row, text);
    case csRemarks:
        mshflexEntry->setTextMatrix(row, csRemarks, text);
        return Step::MoveOn;
    case csStat: {
        const QString t = text.trimmed().toUpper();
        // The test uses a trimmed, upper-case copy, so " y" is accepted like "Y". A refused answer
        // puts the cell back to N, the value Commit_Code starts with.
        if (t != QLatin1String("Y") && t != QLatin1String("N")) {
            MsgBox(QStringLiteral("Invalid entry! Please Enter <Y> STAT and <N> Non STAT."), vbInformation, kNotification);
            mshflexEntry->setTextMatrix(row, csStat, QStringLiteral("N"));
            return Step::Stop;
        }
        mshflexEntry->setTextMatrix(row, csStat, text);
        return Step::MoveOn;
    }
    default:
        return Step::MoveOn;
    }
}

// Resolves the typed text to one active supply and fills the row from it. The checks run from
// cheap to final: lookup, inactive record, duplicate in the grid, exam status or posting, and
// stock last, after the cells are written.
RequestEntryForm::Step frmCSREntry::Commit_Code(int row, const QString& typed)
{
    FlexGrid& g = *mshflexEntry;
    const QString idNum = Pharmacy_Patient().txtId;
    // Only an empty cell takes the raw text at this point; a code already in the row is not
    // overwritten by this step.
    if (g.TextMatrix(row, csCode).isEmpty())
        g.setTextMatrix(row, csCode, typed);
    QString code = typed;
    // Text with a leading number counts as a code: "123" gives 123 and is searched directly.
    // "gauze" gives 0 and opens the pick list with that text as the start.
    const bool byCode = vb::Val(code) > 0;
    if (!byCode) {
        code = Request_BrandList().ShowList(code, false, kDrugKindSupply);
        txtEntry->setText(code);
        // An empty result means nothing was picked, so the entry ends without a message.
        if (code.isEmpty())
            return Step::Stop;
    }
    DrugItem& item = drug();
    if (!searchSupply(code)) {
        MsgBox(QStringLiteral("Code does not exist."), vbInformation, kNotification);
        return Step::Stop;
    }
    if (item.Status) {
        MsgBox(byCode ? QStringLiteral("Record is inactive. Please check build of items.")
                      : QStringLiteral("Record is inactive. Please check build file of items."),
               vbExclamation, kNotification);
        Reset_EntryRow();
        return Step::Stop;
    }
    // From here on the record's own code replaces the typed text, so the duplicate and exam checks
    // compare the same form that is stored in the grid.
    code = item.DrugCode;
    txtEntry->setText(code);
    if (Check_DuplicateItem(code, false)) {
        MsgBox(byCode ? QStringLiteral("Can't request the same supply.") : QStringLiteral("Can't Request the Same Supply."), vbInformation,
               kNotification);
        Reset_EntryRow();
        return Step::Stop;
    }
    // Either check returning true ends the entry; no message is shown from here.
    if (Check_ExamStatus(idNum, code.trimmed(), kCS) || Check_ExamPosted(idNum, code.trimmed(), kCS)) {
        Reset_EntryRow();
        return Step::Stop;
    }
    g.setTextMatrix(row, csCode, code);
    g.setTextMatrix(row, csDesc, gAppendDrugDescCharge ? item.DrugName + QLatin1Char(' ') + item.Description : item.DrugName);
    // The quantity starts at 1, so amount and unit price begin as the same text. Commit_Quantity
    // later changes the amount only and leaves csPrice alone.
    const QString price = Request_ItemPrice(item, code, kDrugKindSupply);
    g.setTextMatrix(row, csAmount, price);
    g.setTextMatrix(row, csPrice, price);
    g.setTextMatrix(row, csQty, QStringLiteral("1"));
    g.setTextMatrix(row, csStat, QStringLiteral("N"));
    // Stock is tested only while gAllowZeroOnHand is set, and then zero or less is refused. The
    // row is already filled by now, which is why it has to be reset.
    if (gAllowZeroOnHand && item.Invent.StockOnHand <= entry::Decimal()) {
        MsgBox(QStringLiteral("There is no stock left for ") + item.DrugName + QStringLiteral(". The system can't process the specified item."),
               vbCritical, kNotification);
        Reset_EntryRow();
        return Step::Stop;
    }
    return Step::MoveOn;
}

// Stores the quantity and its amount only after both refusals have passed. With 5 in stock, 5 is
// accepted and 6 is refused; the stock test applies only while gAllowZeroOnHand is set.
RequestEntryForm::Step frmCSREntry::Commit_Quantity(int row, const QString& text)
{
    FlexGrid& g = *mshflexEntry;
    auto reopen = [&] {
        txtEntry->clear();
        goTo(row, csQty);
        return Step::Stop;
    };
    if (Refuse_Quantity(text))
        return reopen();
    // The row's own item is held against the stock, whatever was looked up last.
    // The quantity exactly as the line's amount reads it.
    if (gAllowZeroOnHand && searchSupply(g.TextMatrix(row, csCode)) && entry::Decimal::cell(text) > drug().Invent.StockOnHand) {
        MsgBox(QStringLiteral("Stock is not enough for the quantity entered. Remaining stock is: ") + drug().Invent.StockOnHand.plain(),
               vbInformation, kNotification);
        // Takes away the 1 from Commit_Code or an earlier accepted quantity, so the row is
        // incomplete until a new quantity passes.
        g.setTextMatrix(row, csQty, QString());
        return reopen();
    }
    g.setTextMatrix(row, csQty, text);
    g.setTextMatrix(row, csAmount, Request_LineAmount(text, g.TextMatrix(row, csPrice)));
    return Step::MoveOn;
}

// Writes every complete row in one transaction. An exception leaves before the commit, so either
// all the lines are stored or none.
void frmCSREntry::writeRequest(const QString& signer)
{
    FlexGrid& g = *mshflexEntry;
    // The date is fetched before its text is made, and once per save, so all lines of the request
    // carry the same one.
    Get_ServerDate();
    const QString requestDate = Request_DateText();
    Transaction t;
    for (int r = 1; r < g.Rows(); ++r) {
        // Skips rows that are not filled in, such as a blank one at the end.
        if (!Check_RowComplete(r))
            continue;
        Append_RequestLine(kCS, {g.TextMatrix(r, csCode), g.TextMatrix(r, csAmount), g.TextMatrix(r, csQty), g.TextMatrix(r, csDosage), g.TextMatrix(r, csRemarks), g.TextMatrix(r, csDesc), g.TextMatrix(r, csStat), QStringLiteral("0")},
                           requestDate, signer);
    }
    // Stands after the lines and before the commit, so a transfer found here undoes the lines just
    // appended.
    Check_RequestRoom();
    t.commit();
}

void frmCSREntry::Save()
{
    // Cleared first so that a doctor left over from an earlier request cannot go into this one.
    gRequestingDoctorID.clear();
    gRequestingDoctorName.clear();
    FlexGrid& g = *mshflexEntry;
    if (Refuse_PharmacyRequest(kCS))
        return;
    // Looks at the first row only; a description there shows that at least one code was accepted.
    if (g.TextMatrix(1, csDesc).isEmpty()) {
        MsgBox(QStringLiteral("Please enter supplies to request."), vbInformation, kNotification);
        return;
    }
    QList<entry::EntryLine> lines;
    for (int r = 1; r < g.Rows(); ++r) {
        entry::EntryLine line;
        line.description = g.TextMatrix(r, csDesc);
        line.quantity = entry::quantityCell(g.TextMatrix(r, csQty));
        lines << line;
    }
    // Nothing has been written yet. The open edit is dropped and the rows stay for the user to
    // complete.
    if (const std::optional<entry::SaveRefusal> missing = entry::firstMissingQuantity(lines)) {
        MsgBox(missing->text, missing->information ? vbInformation : vbExclamation, kNotification);
        Editor()->cancel();
        txtEntry->clear();
        return;
    }
    const RequestSigner signer =
        Confirm_RequestUser(QStringLiteral("You entered invalid user information. Entered request(s) will not be saved! ") + vbCrLf
                                + QStringLiteral("Do you want to save the request(s)?"),
                            RightsRefusal::RequestCentralSupplies);
    // Without a confirmed signer there is no id, and nothing is saved.
    if (signer.id.isEmpty())
        return;
    try {
        writeRequest(signer.id);
    } catch (const PatientTransferred& moved) {
        // Rolled back: the supply would go to a room the patient left. The
        // rows stay, for the next save to send them to the room he is in now.
        Show_PatientTransferred(moved);
        // An exception thrown inside this handler would not reach the catch below, so the room
        // update runs under Guarded.
        Guarded([this] { Take_PresentRoom(); });
        return;
    } catch (const std::exception& e) {
        // Rolled back already: no line of this press stays, the rows stay on screen.
        MsgBox(QStringLiteral("Error while saving requested supplies.  ") + FailureDescription(&e), vbCritical, QStringLiteral("Warning"));
        return;
    }
    // The signer is captured by value, so the copy is still valid whenever the print step gets
    // called.
    Close_AfterSave([this, signer] { Print_SupplyRequest(signer); });
}

void frmCSREntry::Print_SupplyRequest(const RequestSigner& signer)
{
    Open_Report(Report_Path(QStringLiteral("PHCSRequest.RPT")), Request_FormParameters(kCS, signer));
    Show_Report(false, QStringLiteral("CSSR REQUEST FORM"), false, true, false);
}
