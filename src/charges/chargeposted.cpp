// The charge screen's list of posted charges: loading, reprinting slips,
// revoking one line or the checked lines, and the stock of revoked packages.
#include "charges/frmCharge.h"
#include "shared/clientprofile.h"
#include "shared/modSignOff.h"

#include "entry/chargedialogs.h"
#include "entry/entryhelpers.h"
#include "entry/frmMarkUp.h"
#include "entry/revocation.h"
#include "charges/frmTagORProcedures.h"
#include "components/clsCodeSearch.h"
#include "components/clsCurrentuser.h"
#include "components/clsDrug.h"
#include "components/clsListDrugs.h"
#include "platform/db/connection.h"
#include "platform/ui/celleditor.h"
#include "platform/ui/msgbox.h"
#include "platform/vb/vb.h"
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

#include <QLabel>
#include <QLineEdit>

using namespace entry;
using entry::Money;

namespace {

const QString kNotification = QStringLiteral("Notification");
const QString kConfirmation = QStringLiteral("Confirmation");
// The posted list's marks of a line to revoke and of one left alone; the
// cell shows them as a check box, the letters stay in the cell's text.
const QString kCheckMark = QStringLiteral("\u00FE");
const QString kNoCheckMark = QStringLiteral("q");

} // namespace

// ---- Packages -----------------------------------------------------------------

void frmCharge::Load_PackageItems(const QString& revenue, const QString& package, FlexGrid& grid)
{
    Load_PackageGridItems(revenue, package, grid);
}

void frmCharge::Remove_PackageItems(const QString& revenue, const QString& package, FlexGrid& grid)
{
    Remove_PackageGridItems(revenue, package, grid);
}

// The rows must already be in mshflexCancelPackageItems, which revokeWithPackage() fills. Each row
// with an item id becomes one counter-entry on the stock card under the given slip number. The
// grid is emptied at the end, so a second call without a new load posts nothing.
void frmCharge::Reverse_PackageStockCard(const QString& slip)
{
    FlexGrid& pkg = *mshflexCancelPackageItems;
    // Row 0 holds the headings, so data starts at row 1, as in the other loops over grids here.
    for (int r = 1; r < pkg.Rows(); ++r) {
        if (pkg.TextMatrix(r, 3).trimmed().isEmpty())
            continue;
        StockCardEntry e;
        e.HospNum = m_patient.txtPno;
        e.IdNum = m_patient.txtId;
        e.ItemID = pkg.TextMatrix(r, 3);
        e.TransDate = gServerDate;
        e.RefNum = slip;
        // The signs are turned round: a package item of 2 pieces worth 50.00 is posted as -2 and
        // -50.00, which offsets the original issue.
        e.Quantity = -entry::Decimal::cell(pkg.TextMatrix(r, 4));
        e.Amount = -Money::cell(pkg.TextMatrix(r, 5));
        // The logged-in user is preferred here and the signer is only the fallback, whereas
        // Revoke_ChargeLine() writes the signer throughout.
        e.UserID = gCurrentUser ? gCurrentUser->EmployeeCode() : m_signer;
        e.LocationID = pkg.TextMatrix(r, 6);
        e.RoomID = m_patient.txtRoom;
        e.RevenueID = pkg.TextMatrix(r, 2);
        e.PatientType = patientTypeOf(m_patient);
        e.PackageID = pkg.TextMatrix(r, 7).trimmed();
        drug().AppendStockCard(e);
    }
    pkg.clearRows();
    // Eight columns are numbered 0 to 7, and column 7, the package id, is the highest one the loop
    // above reads.
    pkg.setCols(8);
}

// Works on the entry grid, not on the posted list. Lines that Check_PackageLine() does not
// recognise keep their colours.
void frmCharge::Mark_PackageRows()
{
    FlexGrid& g = *mshflexEntry;
    for (int r = 1; r < g.Rows(); ++r) {
        if (!Check_PackageLine(r))
            continue;
        // Column 0 is left out and keeps its own colour.
        for (int c = 1; c < chgColumns; ++c)
            g.setCellBackColor(r, c, fromOleColor(12632319));
    }
    if (gSettings->HidePackageItemPrice())
        Hide_PackageItemPrices();
}

// The prices of package lines take the lines' back colour: they stay in the
// cells but do not show.
void frmCharge::Hide_PackageItemPrices()
{
    FlexGrid& g = *mshflexEntry;
    for (int r = 1; r < g.Rows(); ++r) {
        if (!Check_PackageLine(r))
            continue;
        // This has to be the same colour number that Mark_PackageRows() paints as the back colour.
        // If one is changed without the other, the prices become readable again.
        g.setCellForeColor(r, chgPrice, fromOleColor(12632319));
        g.setCellForeColor(r, chgAmount, fromOleColor(12632319));
    }
}

// ---- Printing and the posted list -------------------------------------------------

void frmCharge::Print_ChargeSlip(const QString& slip, bool reprint, int listRow)
{
    // listRow is read only for a reprint and must then be a data row of the posted list. A first
    // print takes its date from the server and its user from the signer.
    const ChargePatient& p = m_patient;
    if (reprint)
        db().call(QStringLiteral("STATION..sp_OR_ReprintChargeSlip"), {slip});
    // A reprint carries the day the charge was posted, parsed back from the list's own date text,
    // not the day of the reprint.
    const QString date = reprint ? slipDate(vb::CDate(MSHFlexList->TextMatrix(listRow, pstDate).trimmed()))
                                 : slipDate(gServerDate);
    QString file;
    QVariantList params;
    if (isClient("TAVO")) {
        file = QStringLiteral("Charge_Slip_Discount.RPT");
        // Report parameters go by position, so this list has to keep the order the report file
        // expects. This layout names the user who posted the charge on a reprint, while the other
        // layouts name the user who is reprinting.
        params = {slip, date, p.txtPatient, p.txtId, p.txtPno, p.txtRoom, p.txtAge, p.txtSex, p.PatientPayClass, QString(), 0,
                  p.txtDoctor1, p.CompanyName,
                  reprint ? MSHFlexList->TextMatrix(listRow, pstUser).trimmed() : m_signerName,
                  Get_OldHospNum(p.txtPno)};
    } else {
        if (gORNoPreprinted) {
            file = QStringLiteral("Charge_Slip_BlankForm.RPT");
        } else {
            const QString ask = reprint ? QStringLiteral("Reprint Charge Slip! [YES] Preprinted Form [NO] Blank Paper")
                                        : QStringLiteral("Print Charge Slip! [YES] Preprinted Form [NO] Blank Paper");
            // The second button is the default, so pressing Enter at once chooses blank paper. Any
            // answer other than Yes does the same.
            file = MsgBox(ask, vbInformation | vbYesNo | vbDefaultButton2, kNotification) == vbYes
                ? QStringLiteral("Charge_Slip_New.RPT")
                : QStringLiteral("Charge_Slip_BlankForm.RPT");
        }
        // A reprint is signed by whoever is logged in now. A first print, or a reprint with no
        // current user, falls back to the signer.
        const QString userName = reprint && gCurrentUser ? gCurrentUser->EmployeeName() : m_signerName;
        const QString userCode = reprint && gCurrentUser ? gCurrentUser->EmployeeCode() : m_signer;
        // Some values are put together here: age 34 and sex F become "34 / F", and user code 015
        // is set in brackets before the user's name. The order must match both Charge_Slip_New.RPT
        // and Charge_Slip_BlankForm.RPT, since the two share this list.
        params = {slip, p.txtPatient, p.txtPno, p.txtAge.trimmed() + QStringLiteral(" / ") + p.txtSex.trimmed(), p.Membership,
                  p.CompanyName, p.txtRoom, p.txtId, date, date, reprint ? p.txtDoctor2 : gRequestingDoctorName, p.AdmType,
                  userName, QStringLiteral("(") + userCode.trimmed() + QStringLiteral(") ") + userName, userName,
                  reprint ? QStringLiteral("REPRINTED COPY") : QStringLiteral("ORIGINAL COPY")};
    }
    Open_Report(Report_Path(file), params);
    Show_Report(false, reprint ? QStringLiteral("Reprint ChargeSlip") : QStringLiteral("Print ChargeSlip"), false, false, false);
}

// Only describes the procedure and its arguments; Load_PostedCharges() runs it. The station is
// part of the arguments, along with the patient's two numbers.
procedures::Call frmCharge::postedChargesCall(const QString& hospNum, const QString& idNum)
{
    return {QStringLiteral("STATION..List_All_ORCharges"), {hospNum, idNum, gStationID}};
}

// Refills the whole list from the database, so row numbers and check marks from before the call no
// longer hold. The marked flag adds the red colour for revoked lines and, where several lines may
// be revoked at once, the check boxes.
void frmCharge::Load_PostedCharges(bool marked)
{
    FlexGrid& L = *MSHFlexList;
    L.beginFill();
    L.clearRows();
    L.setFormatString(QStringLiteral("  |<Dept. |<Item. #|< Item   Description    |<QTY|<Amount |<ChargeSlip #||||"));
    L.setCols(pstColumns);
    // Column widths are shares of W, and a grid narrower than 600 counts as 600. A width of 800
    // gives W = 12000, so the department gets 800, the item 923, the description 6000 and the
    // quantity 600.
    const int W = std::max(L.width(), 600) * 15;
    L.setColWidth(pstCheck, gSettings->MultiCancel() ? 300 : 1);
    L.setColWidth(pstDept, W / 15);
    L.setColWidth(pstItem, W / 13);
    L.setColWidth(pstDesc, int(7.5 * L.ColWidth(pstDept)));
    L.setColWidth(pstQty, W / 20);
    // Width 0 hides the amounts from users who may not see them, but the cells are still filled
    // because revocation and the gross total read them.
    L.setColWidth(pstAmount, gIsShowAmount ? 2 * L.ColWidth(pstDept) + 60 : 0);
    L.setColWidth(pstSlip, 2 * L.ColWidth(pstDept) + 160);
    L.setColWidth(pstDate, 2000);
    // The columns from pstUser on are hidden carriers: user, location, package and dosage are read
    // back from them when a slip is reprinted or a line revoked. They must be filled even though
    // nobody sees them.
    for (int c = pstUser; c < pstColumns; ++c)
        L.setColWidth(c, 0);
    RecordSet rs = procedures::call(db(), postedChargesCall(m_patient.txtPno, m_patient.txtId));
    // Taken before the loop, because afterwards the record set is at its end whether or not it had
    // rows.
    const bool any = !rs.Eof();
    for (; !rs.Eof(); rs.MoveNext()) {
        // The order of these cells must follow the pst column numbers, since all later reading
        // goes by those. The first cell is the empty check column. An amount that cannot be turned
        // into Money is listed as a default Money value and does not stop the load.
        const QStringList cells{QString(),
                                rs.Fields(QStringLiteral("RevenueID")).toString(),
                                rs.Fields(QStringLiteral("ItemID")).toString(),
                                rs.Fields(QStringLiteral("Description")).toString(),
                                numText(rs.Fields(QStringLiteral("Quantity")).toDouble()),
                                Money::fromDouble(rs.Fields(QStringLiteral("Amount")).toDouble()).value_or(Money()).plain(),
                                rs.Fields(QStringLiteral("ChargeSlip")).toString(),
                                slipDate(rs.Fields(QStringLiteral("TransDate")).Value().toDateTime()),
                                rs.Fields(QStringLiteral("UserName")).toString(),
                                rs.Fields(QStringLiteral("LocationID")).toString(),
                                rs.Fields(QStringLiteral("PackageID")).toString(),
                                rs.Fields(QStringLiteral("DosageID")).toString()};
        L.AddItem(cells.join(QLatin1Char('\t')));
    }
    L.endFill();
    L.setEnabled(any);
    txtMessage->setVisible(!any);
    if (any && marked)
        Mark_NegativeListRows();
    if (any && marked && gSettings->MultiCancel())
        Draw_ChargeCheckMarks();
    // The total is summed from the list's text, so this has to come after the fill. Revoked lines
    // count with their minus sign: 500.00 and -200.00 show as 300.00.
    if (gSettings->ComputeTotalPostCharges()) {
        lblGrossAmount->setText(QStringLiteral("Gross Amount: Php ") + vb::Format(Get_PostedGrossAmount().toDouble(), QStringLiteral("###,##0.00")));
        lblGrossAmount->show();
    }
}

// Revoked lines (negative quantities) are shown in red.
void frmCharge::Mark_NegativeListRows()
{
    FlexGrid& L = *MSHFlexList;
    for (int r = 1; r < L.Rows(); ++r)
        if (L.TextMatrix(r, pstQty).startsWith(QLatin1Char('-')))
            for (int c = 0; c < pstColumns; ++c)
                L.setCellForeColor(r, c, fromOleColor(255));
}

Money frmCharge::Get_PostedGrossAmount() const
{
    Money sum;
    for (int r = 1; r < MSHFlexList->Rows(); ++r)
        sum = sum + Money::cell(MSHFlexList->TextMatrix(r, pstAmount));
    return sum;
}

// ---- Revocation --------------------------------------------------------------

bool frmCharge::clearedForRevocation() const
{
    // True means the patient is cleared and the revocation must stop; the message has then already
    // been shown, so callers simply return.
    if (!Check_ClearedDepartment(m_patient.txtId, QStringLiteral("OR")))
        return false;
    MsgBox(QStringLiteral("Patient is already cleared by (OR Department). ") + QStringLiteral("If you have charges to make, notify the Billing staff") + QStringLiteral(" immediately for further instructions."),
           vbInformation, kNotification);
    return true;
}

// False means the revocation must stop. m_approval is overwritten on every call, with an empty
// approval if none was given, so the supervisor and reason of an earlier revocation cannot end up
// on this one.
bool frmCharge::supervisorIfRequired(bool required, const QString& question, int icon)
{
    const auto approval = Ask_Supervisor(required, question + vbCrLf + QStringLiteral("Are you sure you want to revoke this charge?"), icon, kConfirmation);
    m_approval = approval.value_or(SupervisorApproval());
    return approval.has_value();
}

QString frmCharge::revocationRemark() const
{
    // The supervisor's reason takes precedence; without an approval the signer's own reason is
    // recorded.
    return m_approval.approved() ? m_approval.reason : m_signReason;
}

// The global switch demands a supervisor for any line. Otherwise the setting must be on and at
// least one of the rows must belong to department OR, so a PH line alone passes while PH and OR
// together need approval.
bool frmCharge::supervisorRequired(const QList<int>& rows) const
{
    if (gIsAllowSupervisorCodeForCancellationOfCharges)
        return true;
    if (!gSettings->ORRevenueSupervisorCancel())
        return false;
    for (int r : rows)
        if (MSHFlexList->TextMatrix(r, pstDept).trimmed() == QLatin1String("OR"))
            return true;
    return false;
}

// The flag for several lines makes no difference at this step, so it has no name.
void frmCharge::revokePostedLine(int r, bool)
{
    Revoke_ChargeLine(r);
}

void frmCharge::revokeWithPackage(int r, bool multiple)
{
    // A revoked package gives its stocked items back to stock.
    FlexGrid& L = *MSHFlexList;
    // Cleared first so that package items of a line revoked earlier in the same batch are not
    // credited again under this line's slip.
    mshflexCancelPackageItems->clearRows();
    Load_PackageItems(L.TextMatrix(r, pstDept), L.TextMatrix(r, pstItem), *mshflexCancelPackageItems);
    revokePostedLine(r, multiple);
    // An empty first data row means that no package items were loaded, and then there is nothing
    // to give back.
    if (!mshflexCancelPackageItems->TextMatrix(1, 1).trimmed().isEmpty())
        creditPackageItems(L.TextMatrix(r, pstSlip));
}

// Takes one of two ways. A line with a location came out of stock and gets a negative stock card
// entry plus an adjustment record; a line without one goes through the charging procedure. It
// opens no transaction of its own and relies on the one in revokeAndSay().
void frmCharge::Revoke_ChargeLine(int r)
{
    FlexGrid& L = *MSHFlexList;
    const ChargePatient& p = m_patient;
    auto cell = [&](int c) { return L.TextMatrix(r, c); };
    const QString location = cell(pstLocation).trimmed();
    const QString package = cell(pstPackage).trimmed();
    const entry::Decimal qty = entry::Decimal::cell(cell(pstQty));
    const Money amount = Money::cell(cell(pstAmount));
    const QString patientType = patientTypeOf(p);
    if (!location.isEmpty()) {
        // Inventory type C is booked under CS and every other type under PH. The same code goes
        // into both the stock card and the adjustment record.
        const QString store = Get_InventoryType(location) == QLatin1String("C") ? QStringLiteral("CS") : QStringLiteral("PH");
        StockCardEntry e;
        e.HospNum = p.txtPno;
        e.IdNum = p.txtId;
        e.ItemID = cell(pstItem);
        e.TransDate = gServerDate;
        e.RefNum = cell(pstSlip);
        // A posted quantity of 3 worth 150.00 is entered as -3 and -150.00.
        e.Quantity = -qty;
        e.Amount = -amount;
        e.UserID = m_signer;
        e.DosageID = cell(pstDosage);
        e.LocationID = location;
        e.RoomID = p.txtRoom;
        e.RevenueID = store;
        e.TransType = QStringLiteral("D");
        e.PatientType = patientType;
        e.PackageID = package;
        drug().AppendStockCard(e);
        // The stock card entry above has no place filled for the supervisor or the remark, so this
        // record is what keeps them for a stocked line.
        db().call(QStringLiteral("STATION..sp_Nurse_Append_tbBillAdjustInfo"),
                  {p.txtId.trimmed(), store, cell(pstItem).trimmed(), (-amount).toString(), m_approval.supervisor, (-qty).plain(), cell(pstSlip),
                   revocationRemark().trimmed()});
        // Without this return a stocked line would also run through Nurse_UpdateCharging below and
        // be entered twice.
        return;
    }
    // The room is the patient's own, taken when the screen was opened.
    const QString room = patientType == QLatin1String("I")
        ? (p.AdmissionRoom.isEmpty() ? p.txtRoom : p.AdmissionRoom)
        : QStringLiteral("OPD/ER");
    // Amount and quantity go as they are listed, without the change of sign made for stocked
    // lines. Inpatients, type I, are sent with their admission room, or the current room if that
    // is empty; all others with OPD/ER.
    db().call(QStringLiteral("STATION..Nurse_UpdateCharging"),
              {p.txtPno, p.txtId, cell(pstItem), cell(pstAmount), cell(pstQty), gServerDate, cell(pstDept), m_signer,
               patientType, QStringLiteral("C"), room, cell(pstSlip), Get_ARCode(cell(pstDept), QStringLiteral("OR"), QStringLiteral("2")),
               m_approval.supervisor, revocationRemark().trimmed()});
}

// Goes through its gates in order: a usable row, an open account, no clearance, the package rules,
// something left to revoke, the user's Yes, the signature, the rights and the supervisor. Any of
// them can end it with false before anything is posted; true comes only from a committed
// revocation.
bool frmCharge::Revoke_SelectedCharge()
{
    FlexGrid& L = *MSHFlexList;
    const int r = L.Row();
    if (!L.isDataRow(r) || L.TextMatrix(r, pstItem).isEmpty())
        return false;
    const entry::PostedLine line = postedLine(r);
    if (accountClosed())
        return false;
    if (clearedForRevocation())
        return false;
    // An empty text means the package rules have no objection; otherwise the text is itself the
    // message for the user.
    if (const QString refusal = entry::packageRefusal(line, packageRules()); !refusal.isEmpty()) {
        MsgBox(refusal, vbInformation, kNotification);
        return false;
    }
    cmdOption(0)->setEnabled(false);
    cmdOption(1)->setEnabled(true);
    // An unanswered check refuses: the error reaches the button's handler before anything is written.
    if (nothingLeftToRevoke(r, QStringLiteral("Can't revoke this charge. The Total Amount is already Zero(0).")))
        return false;
    if (MsgBox(QStringLiteral("Are you sure you want to revoke this charge?"), vbQuestion | vbYesNo, kConfirmation) != vbYes)
        return false;
    if (!revalidate(QStringLiteral("Selected charge(s) will not be revoked! ") + vbCrLf + QStringLiteral("Are you sure you want to revoke this charge?")))
        return false;
    // The rights are those of m_signer, the same id that Revoke_ChargeLine() writes as the user,
    // and not those of whoever is logged in.
    if (!Check_UserRights(UserRight::RevokeCharges, m_signer)) {
        Refuse_UserRight(RightsRefusal::RevokeCharges);
        return false;
    }
    // This client asks for a second right, but only for a line that belongs to a package.
    if (isClient("JORVA") && !line.package.trimmed().isEmpty() && !Check_UserRights(UserRight::RevokePackage, m_signer)) {
        Refuse_UserRight(RightsRefusal::RevokePackage);
        return false;
    }
    if (!supervisorIfRequired(supervisorRequired({r}), QStringLiteral("Selected charge was not revoked! "), vbInformation))
        return false;
    // The dialogs above may have stood open for a while, and the entries are dated with
    // gServerDate.
    Get_ServerDate();
    return revokeAndSay({r}, false);
}

// Gives the line as it was listed, hidden columns included. That makes it the snapshot which
// Check_StillRevocable() holds against the present state of the charge.
entry::PostedLine frmCharge::postedLine(int r) const
{
    const FlexGrid& L = *MSHFlexList;
    auto cell = [&](int c) { return L.TextMatrix(r, c); };
    entry::PostedLine line;
    line.dept = cell(pstDept);
    line.item = cell(pstItem);
    line.description = cell(pstDesc);
    line.slip = cell(pstSlip);
    line.location = cell(pstLocation);
    line.package = cell(pstPackage);
    line.quantity = entry::Decimal::cell(cell(pstQty));
    line.amount = Money::cell(cell(pstAmount));
    return line;
}

entry::PackageRules frmCharge::packageRules() const
{
    // The second rule can be overridden by callers: Revoke_CheckedCharges() takes over the first
    // value and passes false for this one.
    return {gSettings->NoPackageItemExclude(), isClient("JORVA")};
}

bool frmCharge::nothingLeftToRevoke(int r, const QString& message)
{
    // What is left is looked up for the patient and the line, not taken from the listed amount, so
    // a line that still shows 150.00 can be refused because it was revoked since. True means
    // refused, with the message already shown.
    if (!entry::nothingLeft(entry::lineLeft(m_patient.txtId, postedLine(r))))
        return false;
    MsgBox(message, vbCritical, kNotification);
    return true;
}

bool frmCharge::Check_ChargeAlreadyZero(int r)
{
    return nothingLeftToRevoke(r, QStringLiteral("Can't revoke this charge. The Total Amount is already zero(0)."));
}

// An empty result lets the revocation go on; any other text is the refusal to show. revokeAndSay()
// calls it inside its transaction, just before the line is written.
QString frmCharge::Check_StillRevocable(int r)
{
    return entry::changedSinceListed(m_patient.txtId, postedLine(r));
}

// All rows succeed or none do. If rows 2, 5 and 7 are given and row 5 has changed, the entries
// already made for row 2 are rolled back, row 7 is not tried and the result is false.
bool frmCharge::revokeAndSay(const QList<int>& rows, bool multiple)
{
    // Declared outside the inner block because the message is shown only after the transaction
    // object is gone.
    QString refusal;
    {
        // The lines' counter-entries and their packages' stock stand or fall
        // together, each line read again under lock first.
        Transaction t;
        for (int r : rows) {
            refusal = Check_StillRevocable(r);
            if (!refusal.isEmpty())
                break;
            // In a batch each line gets a fresh date. For a single line the caller has already
            // fetched it.
            if (multiple)
                Get_ServerDate();
            revokeWithPackage(r, multiple);
        }
        if (refusal.isEmpty())
            t.commit();
        else
            t.rollback();
    }
    // Said once the transaction has ended: nothing stays locked behind the message.
    if (!refusal.isEmpty())
        MsgBox(refusal, vbExclamation, kNotification);
    // Runs after a refusal too, so the user sees what has changed. The row numbers in rows refer
    // to the old list and must not be used past this point.
    reloadPosted();
    return refusal.isEmpty();
}

void frmCharge::reloadPosted()
{
    Load_PostedCharges();
}

void frmCharge::Toggle_ChargeCheckMark()
{
    FlexGrid& L = *MSHFlexList;
    const int r = L.Row();
    if (!L.isDataRow(r) || L.TextMatrix(r, pstItem).isEmpty())
        return;
    cmdOption(0)->setEnabled(gIsPrintChargeSlip);
    try {
        // A line with nothing left is refused here with a message, so it keeps the mark it had.
        if (Check_ChargeAlreadyZero(r))
            return;
    } catch (const std::exception& e) {
        // An unanswered check marks nothing.
        Show_Error(e);
        return;
    }
    // Anything but the check letter counts as unchecked, so an empty cell becomes checked on the
    // first toggle.
    setCheckMark(r, L.TextMatrix(r, pstCheck) != kCheckMark);
}

void frmCharge::Draw_ChargeCheckMarks()
{
    FlexGrid& L = *MSHFlexList;
    // Every row gets the unchecked letter, so earlier choices do not survive a redraw.
    for (int r = 1; r < L.Rows(); ++r)
        setCheckMark(r, false);
    // The box at the cell's left leaves no room for the letter after it.
    L.setColAlignment(pstCheck, flexAlignLeftCenter);
}

void frmCharge::setCheckMark(int r, bool checked)
{
    FlexGrid& L = *MSHFlexList;
    // The letter is what counts: toggling and collecting the checked lines read the text, not the
    // state of the box. Both are set together here, and changing only the box would not select a
    // line for revocation.
    L.setTextMatrix(r, pstCheck, checked ? kCheckMark : kNoCheckMark);
    L.setCellChecked(r, pstCheck, checked);
    // The letter under the box is not for reading.
    L.setCellForeColor(r, pstCheck, fromOleColor(16777215));
}

// An empty list also gives true.
bool frmCharge::Check_NoChargeChecked() const
{
    const FlexGrid& L = *MSHFlexList;
    for (int r = 1; r < L.Rows(); ++r)
        if (L.TextMatrix(r, pstCheck) == kCheckMark)
            return false;
    return true;
}

// The batch form of Revoke_SelectedCharge(). One line that breaks a package rule stops the whole
// batch, while lines with nothing left are merely dropped from it.
bool frmCharge::Revoke_CheckedCharges()
{
    if (Check_NoChargeChecked()) {
        MsgBox(QStringLiteral("Please select items to revoke."), vbInformation, kNotification);
        return false;
    }
    FlexGrid& L = *MSHFlexList;
    // Rows are kept by number, which works because the list is not reloaded until revokeAndSay()
    // is done with them or the method gives up.
    QList<int> rows;
    for (int r = 1; r < L.Rows(); ++r)
        if (L.TextMatrix(r, pstCheck) == kCheckMark)
            rows << r;
    if (accountClosed())
        return false;
    // The gates of a single revocation hold for every checked line.
    if (clearedForRevocation())
        return false;
    bool anyPackage = false;
    for (int r : rows) {
        const entry::PostedLine line = postedLine(r);
        // A single package line among the checked ones is enough to require the package right
        // below.
        anyPackage = anyPackage || !line.package.trimmed().isEmpty();
        // Only the rule that keeps every package line applies to checked lines.
        if (const QString refusal = entry::packageRefusal(line, {packageRules().excluded, false}); !refusal.isEmpty()) {
            MsgBox(refusal, vbInformation, kNotification);
            return false;
        }
    }
    cmdOption(0)->setEnabled(false);
    if (!revalidate(QStringLiteral("Selected charges will not be revoked! ") + vbCrLf + QStringLiteral("Are you sure you want to revoke this charge?")))
        return false;
    if (!Check_UserRights(UserRight::RevokeCharges, m_signer)) {
        Refuse_UserRight(RightsRefusal::RevokeCharges);
        return false;
    }
    if (isClient("JORVA") && anyPackage && !Check_UserRights(UserRight::RevokePackage, m_signer)) {
        Refuse_UserRight(RightsRefusal::RevokePackage);
        return false;
    }
    // Every checked line keeps the single revocation's rules: an
    // operating-room line among them asks for the supervisor it would alone.
    if (!supervisorIfRequired(supervisorRequired(rows), QStringLiteral("Selected charge(s) were not revoked! "), vbQuestion))
        return false;
    // A line with nothing left is said and passed over before the
    // transaction opens: no message waits for its answer while the
    // revocation holds its locks.
    QList<int> revocable;
    // Asked again although marking a line already checked it, since the charge may have been
    // revoked in the meantime.
    for (int r : rows)
        if (!Check_ChargeAlreadyZero(r))
            revocable << r;
    if (revocable.isEmpty()) {
        // No transaction for nothing; the list still shows the charges as
        // they stand now, its marks cleared.
        reloadPosted();
        // False, because nothing was revoked, even though the user passed every gate.
        return false;
    }
    return revokeAndSay(revocable, true);
}
