// The charge screen's save: the patient's and the lines' checks, the signer,
// the slip's number, the post in one transaction and the reads around it.
#include "charges/frmCharge.h"

#include "components/clsDrug.h"
#include "entry/entryhelpers.h"
#include "entry/saverules.h"
#include "hospitaldb/visitnumber.h"
#include "platform/db/connection.h"
#include "platform/db/procedures.h"
#include "platform/ui/celleditor.h"
#include "platform/ui/msgbox.h"
#include "shared/clsSettings.h"
#include "shared/frmRequestingDoctor.h"
#include "shared/frmTransaction_UserValidation.h"
#include "shared/globals.h"
#include "shared/modAdmissionLookups.h"
#include "shared/modCommon.h"
#include "shared/modHospitalInfo.h"
#include "shared/modPatientRoom.h"
#include "shared/modRates.h"
#include "shared/modSlipNumbers.h"
#include "shared/modUserRights.h"

#include <QPointer>
#include <QPushButton>

using namespace entry;

namespace {

const QString kNotification = QStringLiteral("Notification");
const QString kConfirmation = QStringLiteral("Confirmation");

// The Save button comes back on every way out of a save.
struct ButtonBack {
    QPointer<QPushButton> button;
    ~ButtonBack()
    {
        if (button)
            button->setEnabled(true);
    }
};

} // namespace

// The screen's own patient is tested, not whichever patient the chart
// or the patient search holds by now.
Connection::Read frmCharge::billingDateRead() const
{
    const QString id = m_patient.txtId.trimmed();
    return {QStringLiteral("SELECT BillingDate FROM %1 WHERE IdNum = ?").arg(registrationTable(id)), {id}};
}

bool frmCharge::accountClosed() const
{
    const Connection::Read read = billingDateRead();
    RecordSet rs = db().open(read.sql, read.params);
    if (rs.Eof() || rs.Fields(0).isNull())
        return false;
    MsgBox(AccountClosedMessage(), vbExclamation | vbOKOnly, kNotification);
    return true;
}

bool frmCharge::Check_SaveEntries()
{
    // The account's and the department's checks in one round trip.
    QList<Connection::Read> reads{billingDateRead()};
    reads += procedures::readsAhead(clearedDepartmentCall(m_patient.txtId, QStringLiteral("OR")));
    const ReadAhead ahead(db(), reads);
    if (accountClosed())
        return false;
    if (Check_ClearedDepartment(m_patient.txtId, QStringLiteral("OR"))) {
        MsgBox(ClearedByORMessage(), vbInformation, kNotification);
        return false;
    }
    if (refuseSave(entry::saveRefusals(saveLines(), savePolicy())))
        return false;
    return MsgBox(QStringLiteral("Please verify that the items entered are true and correct. ") + QStringLiteral("\n\r") + QStringLiteral("Do you want to proceed in saving these charges?"),
                  vbInformation | vbYesNo, kConfirmation)
        == vbYes;
}

entry::SavePolicy frmCharge::savePolicy()
{
    entry::SavePolicy p;
    p.blankGrid = QStringLiteral("Can't save a blank data. Please enter charges first.");
    p.everyMissingQuantity = true;
    p.noDescriptions = QStringLiteral("Can't save blank data. Please enter charges first.");
    p.duplicates = Check_DuplicateLines;
    if (gSettings->NotifyZeroAmount())
        p.zeroAmounts = Check_ZeroAmountLine;
    p.amounts = entry::SavePolicy::Amounts::DescribedIncomplete;
    return p;
}

QList<entry::SaveLine> frmCharge::saveLines() const
{
    QList<entry::SaveLine> lines;
    for (int r = 1; r < mshflexEntry->Rows(); ++r)
        lines << entry::SaveLine{Entry_Line(r), Check_RowHasData(r), lineComplete(r)};
    return lines;
}

bool frmCharge::refuseSave(const QList<entry::SaveRefusal>& refusals)
{
    for (const entry::SaveRefusal& r : refusals) {
        MsgBox(r.text, r.information ? vbInformation : vbExclamation, kNotification);
        if (r.cancelEntry)
            m_editor->cancel();
        if (r.focus == entry::SaveRefusal::Focus::Grid)
            mshflexEntry->setFocus();
    }
    return !refusals.isEmpty();
}

bool frmCharge::refuseMissingDosage()
{
    const auto words = entry::dosageRefusal(saveLines(), [](const QString& dept) { return Check_PharmacyRevenue(dept); });
    if (!words)
        return false;
    MsgBox(*words, vbCritical, kNotification);
    return true;
}

bool frmCharge::revalidate(const QString& question)
{
    for (;;) {
        m_signer.clear();
        frmTransaction_UserValidation& v = form<frmTransaction_UserValidation>();
        v.PostOrCancel = question.contains(QLatin1String("revoked")) ? 1 : 0;
        if (v.PostOrCancel == 0)
            v.RequireRight(UserRight::PostCharges, RightsRefusal::PostCharges);
        m_signer = v.Validate();
        m_signerName = v.signerName();
        m_signReason = v.reason();
        if (!m_signer.trimmed().isEmpty())
            return true;
        if (MsgBox(question, (question.startsWith(QLatin1String("Selected charges will not be revoked")) ? vbQuestion : vbInformation) | vbYesNo,
                   kConfirmation)
            != vbYes)
            return false;
    }
}

bool frmCharge::Save_Charges()
{
    if (RefusePostInDoubt())
        return false;
    FlexGrid& g = *mshflexEntry;
    const QString idNum = m_patient.txtId;
    bool numericId = !idNum.trimmed().isEmpty();
    for (QChar ch : idNum.trimmed())
        numericId = numericId && ch.isDigit();
    if (gSettings->CheckCredLim() && numericId && !Check_CreditLimit(idNum, 1)) {
        const double left = Get_CreditLine(idNum) - (Get_CurrentBill(idNum) + Get_PendingBill(idNum));
        MsgBox(QStringLiteral("Credit amount not enough. Remaining credit balance is ") + numText(left) + QStringLiteral("."),
               vbInformation, kNotification);
        return false;
    }
    if (!Check_SaveEntries())
        return false;
    if (!revalidate(QStringLiteral("Selected charges will not be saved. ") + vbCrLf + QStringLiteral("Are you sure you want to save these charges?")))
        return false;
    // Every line is checked before anything is written, so a refusal leaves nothing half posted.
    if (refuseMissingDosage())
        return false;
    const QHash<QString, QString> inventoryTypes = serverDateAndInventoryTypes();
    ButtonBack back{Command1(0)};
    Command1(0)->setEnabled(false);
    gRequestingDoctorName.clear();
    gRequestingDoctorID.clear();
    if (Has_ORRevenueRow(g))
        Ask_RequestingDoctor(m_patient.AttendingDoctorCode);

    // A number drawn by a save that did not finish stays with this screen:
    // the next save posts under it and skips what is already recorded there.
    if (!gIsSaving || m_state.DrawnSlipNumber.trimmed().isEmpty()) {
        const QString drawn = Draw_ChargeSlip(db(), idNum);
        if (drawn.isEmpty()) {
            MsgBox(QStringLiteral("No chargeslip sequence number set for Station ") + gStationID.toString().trimmed() + QStringLiteral("."),
                   vbInformation, kNotification);
            return false;
        }
        m_state.DrawnSlipNumber = drawn;
        gIsSaving = true;
    }
    SlipNumber = m_state.DrawnSlipNumber;
    const QString slip = SlipNumber;
    try {
        postLines(slip, inventoryTypes, true);
    } catch (const PatientTransferred& moved) {
        // Nothing is posted. The lines stay, priced again for the room the
        // patient is in now, for the next save to post there.
        Show_PatientTransferred(moved);
        Guarded([this] { Take_PresentRoom(); });
        return false;
    } catch (const std::exception& e) {
        Show_Error(e);
        return false;
    }

    // Posted: the screen starts afresh, its reads in one round trip.
    const ReadAhead ahead(db(), screenReads());
    Form_Load();
    mshflexPackageItems->clearRows();
    m_state.DrawnSlipNumber.clear();
    try {
        if (gSettings->OnlyShowPackageCSlip())
            db().call(QStringLiteral("STATION..sp_OR_ReprintChargeSlip"), {slip});
        if (gSettings->EnableChargeSlipPrinting() || gIsPrintChargeSlip)
            Print_ChargeSlip(slip, false, -1);
        Load_PostedCharges();
        Show_NextChargeSlip();
    } catch (const std::exception& e) {
        // The charges are posted; only the slip or the list failed.
        Show_Error(e);
    }
    return true;
}

frmCharge::SlipPosted frmCharge::postedUnder(const QString& slip) const
{
    // Each line's item under the slip (Check_RefNumItemExists) and the
    // charge log's lines under it, asked in one round trip.
    QStringList items;
    for (const entry::EntryLine& l : Entry_Lines())
        if (!l.item.trimmed().isEmpty() && !items.contains(l.item.trimmed()))
            items << l.item.trimmed();
    const Connection::Read logged{QStringLiteral("SELECT ItemID, RevenueID FROM STATION..tbNurseLogBook WHERE ReferenceNum = ? AND IDNum = ?"),
                                  {slip, m_patient.txtId.trimmed()}};
    QList<Connection::Read> reads{logged};
    for (const QString& item : std::as_const(items))
        reads << refNumItemExistsRead(slip, item);
    const ReadAhead ahead(db(), reads);
    SlipPosted posted;
    for (RecordSet rs = db().open(logged.sql, logged.params); !rs.Eof(); rs.MoveNext())
        posted.logged.insert(SlipPosted::key(rs.Fields(0).toString(), rs.Fields(1).toString()));
    for (const QString& item : std::as_const(items))
        if (Check_RefNumItemExists(slip, item))
            posted.items.insert(item.toLower());
    return posted;
}

// The server's date and the stock locations' inventory types in one round
// trip; the types are read before the slip's number is drawn, whose write
// would drop whatever was asked ahead.
QHash<QString, QString> frmCharge::serverDateAndInventoryTypes()
{
    QList<Connection::Read> reads{serverDateRead()};
    QStringList locations;
    for (const entry::EntryLine& l : Entry_Lines())
        if (l.isStock() && !locations.contains(l.location.trimmed()))
            locations << l.location.trimmed();
    for (const QString& location : locations)
        reads << inventoryTypeRead(location);
    const ReadAhead ahead(db(), reads);
    Get_ServerDate();
    QHash<QString, QString> types;
    for (const QString& location : locations)
        types.insert(location, Get_InventoryType(location));
    return types;
}

QList<Connection::Read> frmCharge::openingReads() const
{
    QList<Connection::Read> reads{invSwitch89Read()};
    reads += hospitalInfoReads();
    return reads;
}

QList<Connection::Read> frmCharge::screenReads() const
{
    QList<Connection::Read> reads = openingReads();
    reads += procedures::readsAhead(postedChargesCall(m_patient.txtPno, m_patient.txtId));
    reads << nextChargeSlipRead();
    return reads;
}

bool frmCharge::postLines(const QString& slip, QHash<QString, QString> inventoryTypes, bool slipMayHoldLines)
{
    FlexGrid& g = *mshflexEntry;
    const QString patientType = patientTypeOf(m_patient);
    const QString station = lblDeptCode->text().trimmed().isEmpty() ? gStationID.toString() : lblDeptCode->text();
    entry::PostingPolicy policy;
    policy.complete = completePolicy();
    SlipPosted posted = slipMayHoldLines ? postedUnder(slip) : SlipPosted();
    policy.alreadyPosted = [&](Connection&, const entry::EntryLine& l) {
        return posted.items.contains(l.item.trimmed().toLower()) || posted.logged.contains(SlipPosted::key(l.item.trimmed(), l.dept.trimmed()));
    };
    // The locations' inventory types, read once a location.
    auto inventoryType = [&](const QString& location) {
        auto it = inventoryTypes.constFind(location);
        if (it == inventoryTypes.constEnd())
            it = inventoryTypes.insert(location, Get_InventoryType(location));
        return it.value();
    };
    policy.writeLine = [&](Connection& c, const ChargePatient& p, const entry::EntryLine& l) {
        auto cell = [&](int col) { return g.TextMatrix(l.row, col); };
        const QString dept = l.dept.trimmed();
        const QString item = l.item.trimmed();
        const QString package = l.package.trimmed();
        const entry::Money amount = l.amount.value_or(entry::Money());
        const QString qty = l.quantity.value_or(entry::Decimal()).plain();
        if (l.isStock()) {
            StockCardEntry e;
            e.HospNum = p.txtPno;
            e.IdNum = p.txtId;
            e.ItemID = item;
            e.TransDate = gServerDate;
            e.RefNum = slip;
            e.Quantity = l.quantity.value_or(entry::Decimal());
            e.Amount = amount;
            e.UserID = m_signer;
            e.DosageID = l.dosage;
            e.LocationID = l.location.trimmed();
            e.RoomID = p.txtRoom;
            e.RevenueID = inventoryType(e.LocationID) == QLatin1String("C") ? QStringLiteral("CS") : QStringLiteral("PH");
            e.PatientType = patientType;
            e.PackageID = package;
            drug().AppendStockCard(e);
            posted.items.insert(item.toLower());
            // The slip prints the stock lines; services reach the bill through the charge log.
            if (!gSettings->OnlyShowPackageCSlip() || package.isEmpty())
                c.call(QStringLiteral("STATION..sp_OR_SaveChargePrint"), {item, amount.toString(), qty, dept, l.description, QStringLiteral("OR"), slip});
        } else {
            c.call(QStringLiteral("STATION..Nurse_AppendCharging"),
                   {p.txtPno, p.txtId, item, amount.toString(), qty, gServerDate, dept, QStringLiteral("X"), m_signer,
                    l.description, patientType, QStringLiteral("D"), p.txtRoom, station, gRequestingDoctorID, slip,
                    l.arCode.trimmed(), gRequestingDoctorName, package, QVariant(), lead(l.markUp.trimmed())});
            posted.logged.insert(SlipPosted::key(item, dept));
            if (gSecProcPercentDiscount > 0)
                c.post(QStringLiteral("UPDATE STATION..tbNurseLogBook SET isSecORProc = ? WHERE ReferenceNum = ? "
                                      "AND ItemID = ? AND IDNum = ?"),
                       {cell(chgSecondOp), slip, item, p.txtId});
            if (DoctorsMealOn && l.dept == QLatin1String("OR"))
                Log_DoctorsMeal(p.txtId, slip, item, entry::Money::cell(cell(chgMealAmount)).plain(), cell(chgMealRemarks), m_signer);
        }
        if (dept == QLatin1String("OX") && lead(cell(chgPSIOrSupervisor).trimmed()) > 0)
            c.call(QStringLiteral("STATION..sp_Save_Oxygen_Monitoring"),
                   {p.txtId.trimmed(), slip, item, lead(cell(chgO2Initial)), lead(cell(chgO2Last)), cell(chgQty).trimmed(),
                    amount.toString(), cell(chgO2Tank).trimmed(), m_signer, QStringLiteral("OR")});
        // Only a price that was really changed, with its approving supervisor, is recorded.
        const QString supervisor = cell(chgPSIOrSupervisor).trimmed();
        const entry::Money price = l.unitPrice.value_or(entry::Money());
        if (gIsAllowEditAmount && dept != QLatin1String("OX") && !supervisor.isEmpty() && price != l.basePrice)
            c.call(QStringLiteral("STATION..sp_Save_Supervisor_Transaction"),
                   {p.txtId, dept, item, supervisor, slip, QStringLiteral("Editing of Unit Price"), l.basePrice.toString(),
                    price.toString(), m_signer});
    };
    policy.afterLines = [&](Connection& c, const ChargePatient& p) {
        if (!mshflexPackageItems->TextMatrix(1, 1).trimmed().isEmpty() && hasPackageLines())
            Save_UnusedPackageItems(c, p.txtId, slip);
        // The lines carry the room the screen shows, and were priced for its
        // class. Checked last, the read travels with the lines to the server
        // and costs the save no round trip of its own; the patient's row it
        // holds until the commit keeps a transfer from slipping in before it.
        Check_PatientRoom(c, p.txtId, p.txtPno, p.txtRoom, roomCheckLock());
    };
    entry::post(db(), m_patient, Entry_Lines(), policy);
    return true;
}

RoomLock frmCharge::roomCheckLock() const
{
    return RoomLock::Share;
}

void frmCharge::Save_UnusedPackageItems(Connection& c, const QString& idNum, const QString& slip)
{
    FlexGrid& pkg = *mshflexPackageItems;
    for (int r = 1; r < pkg.Rows(); ++r)
        c.call(QStringLiteral("STATION..sp_Save_PackageItems_Unused"),
               {idNum.trimmed(), pkg.TextMatrix(r, 7).trimmed(), pkg.TextMatrix(r, 1).trimmed(), pkg.TextMatrix(r, 2).trimmed(),
                pkg.TextMatrix(r, 4).trimmed(), pkg.TextMatrix(r, 5).trimmed(), pkg.TextMatrix(r, 6).trimmed(), m_signer, slip});
}
