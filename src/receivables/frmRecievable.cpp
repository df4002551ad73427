#include "receivables/frmRecievable.h"

#include "entry/entryhelpers.h"
#include "charges/frmListPackage.h"
#include "entry/frmMarkUp.h"
#include "entry/servicepricing.h"
#include "entry/modPostCharges.h"
#include "components/clsCodeSearch.h"
#include "components/clsPatientSearch.h"
#include "components/drugreturns.h"
#include "hospitaldb/visitnumber.h"
#include "platform/db/connection.h"
#include "platform/db/procedures.h"
#include "platform/ui/celleditor.h"
#include "platform/ui/msgbox.h"
#include "platform/vb/vb.h"
#include "receivables/frmSearchRecievable.h"
#include "shared/clientprofile.h"
#include "shared/frmTransaction_UserValidation.h"
#include "shared/modSignOff.h"
#include "shared/clsSettings.h"
#include "shared/globals.h"
#include "shared/modAdmissionLookups.h"
#include "shared/modCommon.h"
#include "shared/modHospitalInfo.h"
#include "shared/modPatientRoom.h"
#include "shared/modRates.h"
#include "shared/modReports.h"
#include "shared/modSlipNumbers.h"
#include "shared/modUserRights.h"
#include "shared/windowlinks.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <optional>

namespace {

const QString kNotification = QStringLiteral("Notification");
const QString kConfirmation = QStringLiteral("Confirmation");

QString stamp(const QDateTime& d)
{
    return d.isValid() ? QLocale::c().toString(d, QStringLiteral("MM/dd/yyyy hh:mm:ss AP")) : QString();
}

QString joinName(const QString& last, const QString& first, const QString& middle)
{
    auto chop = [](QString s) {
        while (s.endsWith(QLatin1Char(' ')))
            s.chop(1);
        return s;
    };
    return chop(last) + QStringLiteral(", ") + chop(first) + QStringLiteral(" ") + chop(middle);
}

// Late medicines and supplies: a text that starts with a number above zero
// is a code, anything else goes through the pick list; the price is the
// account's kind alone, and the line goes to the receivable account.
entry::StockItemPolicy lateStockItems()
{
    entry::StockItemPolicy p;
    p.code = entry::StockItemPolicy::Code::PositiveNumber;
    p.quietWhenNothingPicked = false;
    p.notFound = QStringLiteral("Code does not exist.");
    p.duplicate = QStringLiteral("Can't charge the same medicine/supply.");
    p.askPostedToday = false;
    p.cashBasisRestriction = false;
    p.clientPrices = false;
    p.arFlag = QStringLiteral("3");
    return p;
}

// A late price is never below the line's base price, except that an
// operating-room procedure that may be charged at zero takes the typed
// figure as its total.
entry::PricePolicy latePrices()
{
    entry::PricePolicy p;
    p.typedIsTotal = [](const entry::EntryLine& line) { return gIsAllowZeroAmountForORProcedures && Is_ORProcedure(line.item.trimmed()); };
    p.floored = [](const entry::EntryLine&) { return true; };
    return p;
}

Connection::Read patientDietRead(const QString& idNum)
{
    return {QStringLiteral("SELECT D.Diet FROM PATIENT_DATA..tbPatient2 P "
                           "LEFT OUTER JOIN BUILD_FILE..tbCoDiet D ON P.DietID = D.DietID WHERE P.IDNum = ?"),
            {idNum}};
}

// The patient's admission type and membership.
procedures::Call membershipCall(const QString& idNum) { return {QStringLiteral("STATION..sp_Get_Patient_ADMTypeMembership"), {idNum.trimmed()}}; }

// The station's charging departments.
procedures::Call chargingCodesCall() { return {QStringLiteral("STATION..sp_OR_ChargingCodes"), {gStationID}}; }

// The reads of a picked patient's header and posted list.
QList<Connection::Read> patientReads(const QString& idNum, const QString& hospNum)
{
    QList<Connection::Read> reads;
    if (!isVisitNumber(idNum))
        reads << patientDietRead(idNum);
    reads += procedures::readsAhead(membershipCall(idNum));
    reads += procedures::readsAhead(frmCharge::postedChargesCall(hospNum, idNum));
    reads << payClassRead(idNum, hospNum);
    return reads;
}

} // namespace

void frmRecievable::buildControls(QWidget* w)
{
    frmCharge::buildControls(w);
    w->setWindowTitle(QStringLiteral("Receivable Update"));
    Command1(2)->setText(QStringLiteral("E&xit"));
    Command1(3)->setText(QStringLiteral("Search Patient"));
    Command1(5)->setText(QStringLiteral("&Refresh"));
    Command1(6)->hide();
    cmdCDF->hide();
    fraStat->hide();
    cmdOption(2)->hide();
    // The charge screen's rate note: late services are priced without it.
    Text1->hide();
    // The third doctor is the second attending doctor.
    for (QGridLayout* header : txtDoctor3->parentWidget()->findChildren<QGridLayout*>()) {
        const int at = header->indexOf(txtDoctor3.data());
        int row = 0, col = 0, rs = 0, cs = 0;
        if (at >= 0 && col >= 0) {
            header->getItemPosition(at, &row, &col, &rs, &cs);
            if (QLayoutItem* item = header->itemAtPosition(row, col - 1))
                if (auto* caption = qobject_cast<QLabel*>(item->widget()))
                    caption->setText(QStringLiteral("Attending Dr.:"));
        }
    }
    // A click in the posted list enables what this window can do with the
    // line: a reprint only while slips are printed at all.
    disconnect(MSHFlexList, &FlexGrid::Click, this, nullptr);
    connect(MSHFlexList, &FlexGrid::Click, this, [this] { MSHFlexList_Click(); });
    setEntryStep(chgDept, [](frmCharge& f, int row, QString& text) { return static_cast<frmRecievable&>(f).Enter_LateDepartment(row, text); });
    setEntryStep(chgItem, [](frmCharge& f, int row, QString& text) { return static_cast<frmRecievable&>(f).Enter_LateItemCode(row, text); });
    setEntryStep(chgQty, [](frmCharge& f, int row, QString& text) { return static_cast<frmRecievable&>(f).Enter_LateQuantity(row, text); });
    setEntryStep(chgPrice, [](frmCharge& f, int row, QString& text) { return static_cast<frmRecievable&>(f).Enter_LateUnitPrice(row, text); });
    lblNote->setText(QStringLiteral("Note  :  To revoke charges, click on the list of charges entered.Use the Arrow Keys to choose "
                                    "and then press the Enter Key or Double Click the Charges.."));
}

QList<Connection::Read> frmRecievable::openingReads() const
{
    QList<Connection::Read> reads = frmCharge::openingReads();
    reads += procedures::readsAhead(chargingCodesCall());
    return reads;
}

void frmRecievable::Form_Load()
{
    // The settings and the departments in one round trip.
    const ReadAhead ahead(db(), openingReads());
    frmCharge::Form_Load();
    // The charge screen's RUV-code caption belongs to its button 5; here
    // that button refreshes the posted list.
    Command1(5)->setText(QStringLiteral("&Refresh"));
    // Late charges carry no doctors' meals.
    DoctorsMealOn = false;
    // The description takes the width the other columns leave, so the unit
    // price and the amount stay in sight however long an item's name is (a
    // name longer than its column shows whole as the cell's tool tip).
    mshflexEntry->horizontalHeader()->setSectionResizeMode(chgDesc, QHeaderView::Stretch);
    mshflexEntry->setTextMatrix(1, chgLine, QStringLiteral(" 1"));
    gIsSaving = false;
    gRecvHospNum.clear();
    gRecvIdNum.clear();
    gRecvMembership.clear();
    gRecvCompanyName.clear();
    gRecvAdmType.clear();
    cmdCDF->hide();
    cmdOption(2)->hide();
    Command1(0)->setEnabled(!Patient().txtId.trimmed().isEmpty());
    // Without a patient no line can be typed.
    if (Patient().txtId.trimmed().isEmpty())
        Editor()->cancel();
    cmdOption(0)->setEnabled(false);
    cmdOption(1)->setEnabled(false);
    try {
        Load_DepartmentCodes();
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

void frmRecievable::Load_DepartmentCodes()
{
    QList<QPair<QString, QString>> departments;
    RecordSet rs = procedures::call(db(), chargingCodesCall());
    for (; !rs.Eof(); rs.MoveNext())
        departments.append({rs.Fields(QStringLiteral("RevenueID")).toString(), rs.Fields(QStringLiteral("ItemName")).toString()});
    Set_Departments(departments);
}

void frmRecievable::Form_Unload(bool& cancel)
{
    Q_UNUSED(cancel);
    form<frmSearchRecievable>().Unload();
}

void frmRecievable::Load_PatientInfo()
{
    ChargePatient p;
    const QString idNum = gRecvIdNum.trimmed();
    QString hospNum = gRecvHospNum.trimmed();
    QString visitPayer;
    // The receivable's own patient, read into a search of its own: the
    // shared search stays on the patient list's pick.
    clsPatientSearch own;
    if (isVisitNumber(idNum)) {
        p.PatientType = QStringLiteral("O");
        QString id = idNum;
        OutPatientVisit& v = own.PatientClass().clsOutPatient();
        if (v.OpenOutPatient(id, hospNum)) {
            PatientRecord& pr = v.Patient;
            // Read with the visit just now.
            if (pr.holds(hospNum) || pr.LoadPatient(hospNum)) {
                p.txtPatient = joinName(pr.LastName, pr.FirstName, pr.MiddleName);
                p.txtSex = pr.Sex;
                p.txtStatus = pr.CivilStatus.Description;
                p.txtDob = pr.BirthDate.isValid() ? pr.BirthDate.toString(QStringLiteral("MM/dd/yyyy")) : QString();
                p.txtAge = pr.Age;
                p.txtPno = pr.HospitalNumber;
                p.txtRoom = QStringLiteral("ER/OPD");
                p.txtId = v.IDNumber;
                p.txtDoctor3 = v.Doctor3.CompleteName;
                p.txtDoctor1 = v.Doctor1.CompleteName;
            }
            p.txtDoctor2 = v.Doctor1.CompleteName;
            p.AttendingDoctorCode = v.Doctor1.Code;
            const QString account = v.Account.AccountNumber.trimmed();
            visitPayer = account.isEmpty() || account == hospNum ? QStringLiteral("PERSONAL") : v.Account.Company;
            p.txtDateAdmitted = stamp(v.AdmissionDate);
            p.txtDateDischarged = stamp(v.DischargeDate);
        }
    } else {
        p.PatientType = QStringLiteral("I");
        QString id = idNum;
        if (own.ValidateAdmission(id)) {
            const AdmissionRecord& a = own.Admission();
            p.txtPatient = joinName(a.Patient.LastName, a.Patient.FirstName, a.Patient.MiddleName);
            p.txtSex = a.Patient.Sex;
            p.txtStatus = a.Patient.CivilStatus.Description;
            p.txtDob = a.Patient.BirthDate.isValid() ? a.Patient.BirthDate.toString(QStringLiteral("MM/dd/yyyy")) : QString();
            p.txtDiagnosis = a.History.AdmittingDiagnosis;
            p.txtAge = a.Age;
            p.txtPno = a.HospitalNumber;
            p.txtId = a.IDNumber;
            p.txtRoom = a.Room.RoomID;
            p.AdmissionRoom = a.Room.RoomID;
            p.txtDateAdmitted = stamp(a.AdmissionDate);
            p.txtDateDischarged = stamp(a.DischargeDate);
            p.txtDoctor2 = a.AttendingDoctor1.CompleteName;
            p.AttendingDoctorCode = a.AttendingDoctor1.Code;
            p.txtDoctor3 = a.AttendingDoctor2.CompleteName;
            p.txtDoctor1 = a.AdmittingDoctor.CompleteName;
            // Read with the admission just now.
            PatientRecord& master = own.PatientMaster();
            if (master.holds(p.txtPno) || master.LoadPatient(p.txtPno))
                p.txtBloodType = master.BloodType;
            const Connection::Read dietRead = patientDietRead(p.txtId);
            RecordSet diet = db().open(dietRead.sql, dietRead.params);
            if (!diet.Eof())
                p.txtAdiet = diet.Fields(QStringLiteral("Diet")).toString();
        }
    }
    RecordSet m = procedures::call(db(), membershipCall(p.txtId));
    if (!m.Eof()) {
        gRecvMembership = m.Fields(QStringLiteral("Membership")).toString();
        gRecvAdmType = m.Fields(QStringLiteral("ADMType")).toString();
    }
    p.Membership = gRecvMembership;
    p.AdmType = gRecvAdmType;
    p.CompanyName = gRecvCompanyName;
    // The discount slip names who pays for a visit too; the other slips
    // carry the company of an admission only.
    if (p.CompanyName.isEmpty() && isClient("TAVO"))
        p.CompanyName = visitPayer;
    // This patient's own pay class, not that of whoever the patient list
    // has selected.
    p.PatientPayClass = Get_PayClassText(p.txtId.trimmed(), p.txtPno.trimmed());
    Set_Patient(p);
}

bool frmRecievable::Check_ClientRefuses() const
{
    if (!isClient("TAVO"))
        return false;
    const QString id = Patient().txtId;
    if (!isVisitNumber(id) || Check_ERPatient(id)) {
        MsgBox(QStringLiteral("Sorry, receivable update for Inpatients and ER patients is disabled.") + vbCrLf + vbCrLf + QStringLiteral("Please contact your IT department."),
               vbInformation, kNotification);
        return true;
    }
    return false;
}

void frmRecievable::mshflexEntry_EnterCell()
{
    if (Patient().txtId.trimmed().isEmpty())
        return;
    try {
        if (Check_ClientRefuses())
            return;
    } catch (const std::exception& e) {
        Show_Error(e);
        return;
    }
    frmCharge::mshflexEntry_EnterCell();
}

void frmRecievable::Command1_Click(int index)
{
    try {
        switch (index) {
        case 0:
            Save_LateCharges();
            return;
        case 1: {
            if (Patient().txtId.trimmed().isEmpty()) {
                MsgBox(QStringLiteral("Please select patient first."), vbInformation, kNotification);
                return;
            }
            // Any package may be added late: the charge screen's test for a
            // package tagged at admission does not apply.
            frmListPackage& picker = form<frmListPackage>();
            picker.SourceGrid = mshflexEntry;
            picker.PackageGrid = mshflexPackageItems;
            picker.Show(vbModal);
            Mark_PackageRows();
            // Typing goes on at the last line's department.
            mshflexEntry->setRow(mshflexEntry->Rows() - 1);
            mshflexEntry->setCol(chgDept);
            mshflexEntry_EnterCell();
            return;
        }
        case 4:
            Delete_CurrentRow();
            return;
        case 2:
            if (MsgBox(QStringLiteral("Are you sure to leave Receivable Entry?"), vbQuestion | vbYesNo,
                       QStringLiteral("Confirmation"))
                == vbYes)
                Unload();
            return;
        case 3: {
            form<frmSearchRecievable>().Show(vbModal);
            // The picked patient's diet, membership, pay class and posted
            // lines in one round trip, with the header's own reads after it.
            std::optional<ReadAhead> ahead;
            if (!gRecvHospNum.isEmpty() && !gRecvIdNum.isEmpty()) {
                ahead.emplace(db(), patientReads(gRecvIdNum.trimmed(), gRecvHospNum.trimmed()));
                // Lines priced for another patient never go to this one.
                if (gRecvIdNum.trimmed() != Patient().txtId.trimmed()) {
                    Init_EntryGrid();
                    mshflexEntry->setTextMatrix(1, chgLine, QStringLiteral(" 1"));
                    mshflexPackageItems->clearRows();
                    mshflexPackageItems->setCols(8);
                }
                Load_PatientInfo();
                Command1(0)->setEnabled(true);
                if (txtEntry && txtEntry->isVisible())
                    txtEntry->setFocus();
            }
            Load_ChargesEntered();
            return;
        }
        case 5:
            Take_PresentRoom();
            Load_ChargesEntered();
            return;
        case 6:
            return;
        default:
            break;
        }
    } catch (const std::exception& e) {
        Show_Error(e);
        return;
    }
    frmCharge::Command1_Click(index);
}

entry::ServicePricingPolicy frmRecievable::latePricing()
{
    entry::ServicePricingPolicy p;
    p.classLetter = entry::ServicePricingPolicy::ClassLetter::Account;
    p.visitTakesRateH = true;
    p.trimMarkUpNote = true;
    return p;
}

entry::SavePolicy frmRecievable::lateSavePolicy()
{
    entry::SavePolicy p;
    p.blank = entry::SavePolicy::Blank::NoDepartment;
    p.blankGrid = QStringLiteral("Can't save blank data. Please enter charges first.");
    p.noDescriptions = QStringLiteral("Can't save a blank data. Please enter charges first.");
    p.duplicates = entry::Has_DuplicateRows;
    if (gSettings->NotifyZeroAmount())
        p.zeroAmounts = entry::Has_ZeroAmountRows;
    p.needsCompleteLine = true;
    return p;
}

bool frmRecievable::checkEntries()
{
    if (Check_ClientRefuses())
        return false;
    if (refuseSave(entry::saveRefusals(saveLines(), lateSavePolicy())) || refuseMissingDosage())
        return false;
    return MsgBox(QStringLiteral("Please verify that the item(s) entered are true and correct. Especially the Department Code "
                                 "and the Item Code of the Procedure/Item.")
                      + QStringLiteral("\n\r") + QStringLiteral("Do you want to proceed in saving these charge(s)?"),
                  vbInformation | vbYesNo, QStringLiteral("Important Message"))
        == vbYes;
}

RoomLock frmRecievable::roomCheckLock() const
{
    // The save clears the admission's late-charges flag on the patient's
    // row: the check takes the update's lock at once. Two saves already
    // queue at the charge slip's counter, which each draws before the
    // check; with a shared lock here, two saves that reached the check
    // together (another way of numbering) would each wait for the other's
    // update.
    return RoomLock::Update;
}

bool frmRecievable::Save_LateCharges()
{
    if (Patient().txtId.trimmed().isEmpty())
        return false;
    if (!checkEntries())
        return false;
    if (!revalidate(QStringLiteral("Selected charge(s) will not be saved. ") + vbCrLf + QStringLiteral("Are you sure you want to save these Charge(s)?")))
        return false;
    const ChargePatient p = Patient();
    const QHash<QString, QString> inventoryTypes = serverDateAndInventoryTypes();
    // This window asks for no requesting doctor.
    gRequestingDoctorName.clear();
    gRequestingDoctorID.clear();
    QString slip;
    try {
        Transaction t;
        slip = Draw_ChargeSlip(db(), p.txtId);
        if (slip.isEmpty()) {
            t.rollback();
            MsgBox(QStringLiteral("No chargeslip sequence number set for Station ") + gStationID.toString().trimmed() + QStringLiteral("."),
                   vbInformation, kNotification);
            return false;
        }
        db().execute(QStringLiteral("DELETE FROM STATION..tbORChargePrint WHERE ChargeSlip = ?"), {slip});
        postLines(slip, inventoryTypes);
        // It travels with the commit: the lines' room check before it was
        // the save's last question.
        db().post(QStringLiteral("UPDATE %1 SET LateCharges = 0 WHERE IdNum = ?").arg(registrationTable(p.txtId)), {p.txtId.trimmed()});
        t.commit();
    } catch (const PatientTransferred& moved) {
        // Nothing is posted and the slip's number goes back. The lines stay,
        // priced again for the room the patient is in now.
        Show_PatientTransferred(moved);
        Guarded([this] { Take_PresentRoom(); });
        return false;
    }
    gIsSaving = true;
    // The screen starts afresh, its reads in one round trip.
    const ReadAhead ahead(db(), screenReads());
    Form_Load();
    mshflexPackageItems->clearRows();
    mshflexPackageItems->setCols(8);
    try {
        if (gIsPrintChargeSlip)
            Print_ChargeSlip(slip, false, -1);
        Load_ChargesEntered();
        Show_NextChargeSlip();
    } catch (const std::exception& e) {
        // The charges are posted; only the slip or the list failed.
        Show_Error(e);
    }
    return true;
}

void frmRecievable::Print_ChargeSlip(const QString& slip, bool reprint, int listRow)
{
    if (reprint) {
        if (gIsPrintChargeSlip)
            frmCharge::Print_ChargeSlip(slip, true, listRow);
        return;
    }
    const ChargePatient& p = Patient();
    const QString date = stamp(gServerDate);
    Open_Report(Report_Path(QStringLiteral("Charge_Slip_New.RPT")),
                {slip, p.txtPatient, p.txtPno, p.txtAge.trimmed() + QStringLiteral(" / ") + p.txtSex.trimmed(), p.Membership,
                 p.CompanyName, p.txtRoom, p.txtId, date, date, gRequestingDoctorName, p.AdmType, m_signerName,
                 QStringLiteral("(") + m_signer.trimmed() + QStringLiteral(") ") + m_signerName, m_signerName,
                 QStringLiteral("ORIGINAL COPY")});
    Show_Report(false, QStringLiteral("Print ChargeSlip"), false, false, false);
}

QString frmRecievable::entryPrompt(int col) const
{
    switch (col) {
    case chgDept:
        return QStringLiteral("Type the Department Code.(See Department Codes for the list)");
    case chgItem:
        return QStringLiteral("Type the Service Code or First letters of Service Name then Press the <Enter> Key.");
    case chgQty:
        return QStringLiteral("Type quantity to charge.");
    case chgAmount:
        return QStringLiteral("Type the total amount to charge.");
    default:
        // Other columns leave the hint as it stands.
        return lblMessage->text();
    }
}

void frmRecievable::Remove_EntryRow(int row)
{
    FlexGrid& g = *mshflexEntry;
    if (!g.isDataRow(row))
        return;
    Editor()->cancel();
    if (row == 1 || g.Rows() <= 2) {
        for (int c = chgDept; c < chgColumns; ++c)
            g.setTextMatrix(row, c, QString());
    } else {
        g.RemoveItem(row);
    }
    const int last = g.Rows() - 1;
    g.setRow(last);
    g.setCol(chgDept);
    Show_EntryBox(chgDept, last);
}

void frmRecievable::Delete_CurrentRow()
{
    FlexGrid& g = *mshflexEntry;
    const int row = g.Row();
    if (!g.isDataRow(row))
        return;
    if (!Has_RowData(row)) {
        MsgBox(QStringLiteral("Row cannot be deleted because there are no entries yet."), vbInformation, kNotification);
        return;
    }
    if (MsgBox(QStringLiteral("Are you sure to delete the request?"), vbQuestion | vbYesNo, kNotification) != vbYes)
        return;
    Editor()->cancel();
    Remove_PackageItems(g.TextMatrix(row, chgDept), g.TextMatrix(row, chgItem), *mshflexPackageItems);
    if (g.Rows() > 2) {
        g.RemoveItem(row);
    } else {
        for (int c = chgDept; c < chgColumns; ++c)
            g.setTextMatrix(row, c, QString());
    }
    for (int r = 1; r < g.Rows(); ++r)
        g.setTextMatrix(r, chgLine, QString::number(r));
}

frmCharge::Step frmRecievable::Enter_LateDepartment(int row, QString& text)
{
    // An unknown code stays in the cell for the user to correct.
    if (!Is_DepartmentListed(text)) {
        mshflexEntry->setTextMatrix(row, chgDept, text);
        MsgBox(QStringLiteral("Department code does not exist."), vbInformation, kNotification);
        return Step::Stop;
    }
    return Enter_DepartmentCode(row, text);
}

frmCharge::Step frmRecievable::Enter_LateQuantity(int row, QString& text)
{
    FlexGrid& g = *mshflexEntry;
    if (g.TextMatrix(row, chgDept).trimmed() != QLatin1String("OX")) {
        // Text that starts with a positive number ("1/2") is left to the
        // quantity's own refusals.
        const entry::Refusal r = entry::checkQuantity(text, false).refusal;
        // A comma that is no thousands mark ("0,5") is left to them too.
        if (r == entry::Refusal::NotPositive
            || (r == entry::Refusal::NotANumber && entry::withoutThousandsMarks(text) && !entry::startsPositive(text))) {
            MsgBox(QStringLiteral("Quantity should be greater than Zero."), vbOKOnly);
            Editor()->cancel();
            return Step::Leave;
        }
    }
    // Late charges ask no stat or holiday question.
    const bool stat = gIsStat;
    gIsStat = false;
    struct Restore {
        bool value;
        ~Restore() { gIsStat = value; }
    } restore{stat};
    const Step step = Enter_Quantity(row, text);
    // A PSI reading is the line's quantity as a plain number.
    if (g.TextMatrix(row, chgPSIOrSupervisor) == QLatin1String("1"))
        g.setTextMatrix(row, chgQty, g.TextMatrix(row, chgQty).trimmed());
    return step;
}

bool frmRecievable::endsLine(int, int col)
{
    return col == (gIsShowAmount && gIsAllowEditAmount ? chgPrice : chgQty);
}

bool frmRecievable::typedPriceFloored(int row) const
{
    // A price typed for a procedure that may be charged at zero is its total.
    const entry::PricePolicy policy = latePrices();
    const entry::EntryLine line = Entry_Line(row);
    return !policy.typedIsTotal(line) && policy.floored(line);
}

frmCharge::Step frmRecievable::Enter_LateUnitPrice(int row, QString& text)
{
    FlexGrid& g = *mshflexEntry;
    if (g.TextMatrix(row, chgDept).trimmed() == QLatin1String("OX")) {
        setMoney(row, chgAmount, Apply_InstrumentHandlingFee(row, entry::ExactMoney(entry::Money::cell(g.TextMatrix(row, chgAmount)))).rounded());
        return Step::Continue;
    }
    // Typed or pasted, a price outside what a line can hold is refused in words.
    const entry::PriceCheck typed = entry::checkPrice(text);
    if (typed.refusal != entry::Refusal::None) {
        MsgBox(entry::priceRefusalText(typed.refusal), vbInformation, kNotification);
        text = g.TextMatrix(row, chgPrice);
        return Step::Stop;
    }
    const entry::TypedPrice p = entry::priceTyped(Entry_Line(row), typed.value, latePrices());
    switch (p.outcome) {
    case entry::TypedPrice::Outcome::NoQuantity:
        MsgBox(QStringLiteral("Quantity should be greater than Zero."), vbOKOnly);
        return Step::Stop;
    case entry::TypedPrice::Outcome::BelowBase: {
        const QString base = g.TextMatrix(row, chgFirstPrice);
        MsgBox(QStringLiteral("Unit Price should be greater >= ") + base, vbInformation, kNotification);
        setMoney(row, chgPrice, p.unitPrice);
        text = base;
        return Step::Stop;
    }
    case entry::TypedPrice::Outcome::Priced:
        break;
    }
    // A unit price typed keeps the price it was worked out from where it is
    // that price rounded (entered again unchanged); the fee goes on the
    // amount before it is rounded.
    entry::ExactMoney amount = p.exactAmount;
    if (p.unitPrice == typed.value) {
        const entry::ExactMoney price = exactPriceFor(row, p.unitPrice);
        setPrice(row, price);
        amount = price.times(Entry_Line(row).quantity.value_or(entry::Decimal()));
    } else {
        setMoney(row, chgPrice, p.unitPrice);
    }
    setMoney(row, chgAmount, Apply_InstrumentHandlingFee(row, amount).rounded());
    return Step::Continue;
}

// ---- Item column ------------------------------------------------------------

frmCharge::Step frmRecievable::Enter_LateItemCode(int row, QString& text)
{
    FlexGrid& g = *mshflexEntry;
    const QString dept = g.TextMatrix(row, chgDept).trimmed();
    Step step = Step::Continue;
    if (Is_DepartmentListed(dept)) {
        if (revenueLocation(dept))
            step = Enter_StockItemCode(row, text, lateStockItems());
        else if (isDoctorDept(g.TextMatrix(row, chgDept)))
            step = Enter_DoctorCode(row, text, QStringLiteral("No Record(s) found in the Doctor's Fee table! "), false);
        else
            step = Enter_LateServiceCode(row, text);
    }
    if (step != Step::Continue)
        return step;
    if (dept != QLatin1String("OR") && !gIsShowAmount && !entry::Money::cell(g.TextMatrix(row, chgPrice)).isPositive()) {
        MsgBox(QStringLiteral("Record(s) indicate that the amount of the item is zero! ") + vbCrLf + QStringLiteral("Please contact EDP for further assistance."),
               vbCritical, kNotification);
        for (int c = chgDept; c < chgColumns; ++c)
            g.setTextMatrix(row, c, QString());
        Show_EntryBox(chgDept, row);
        txtEntry->clear();
        return Step::Leave;
    }
    return Step::Continue;
}

frmCharge::Step frmRecievable::Enter_LateServiceCode(int row, QString& text)
{
    FlexGrid& g = *mshflexEntry;
    const QString dept = g.TextMatrix(row, chgDept).trimmed();
    clsCodeSearch& search = entry::codeSearch();
    search.OtherSectionID = dept;
    const clsCodeSearchRecord* record = search.OtherRevenueRecord();
    if (!search.SearchListing(text.trimmed(), clsCodeSearch::kOtherRevenue, true))
        return Step::Stop;
    const QString code = record->ResultCode();
    const entry::ServiceQuote quote = quoteFor(dept, *record);
    text = code;
    if (Is_DuplicateItem(code)) {
        MsgBox(QStringLiteral("Can't charge the same Service."), vbInformation, kNotification);
        return Step::Stop;
    }
    Expand_PackageItems(dept, code, *mshflexPackageItems);
    g.setTextMatrix(row, chgItem, code);
    g.setTextMatrix(row, chgDesc, record->OtherRevenue());

    // Late charges ask nothing more of an operating-room procedure than its
    // after-time surcharge, the window's own operation on the line's cells,
    // or mark-up; the client whose procedures keep their letter's price is
    // asked neither.
    const auto afterTime = [this, row](entry::ExactMoney& price) {
        Get_ServerDate();
        setPrice(row, price);
        const bool raised = Apply_AfterTimeRate();
        price = exactPrice(row);
        return raised;
    };
    const entry::PricedService priced = priceNewService(row, quote, afterTime);
    setPrice(row, priced.exactPrice);
    if (priced.markUpAsked)
        g.setTextMatrix(row, chgMarkUp, priced.markUpNote);
    // One unit: the amount is the price as worked out, the fee on it, rounded once.
    const entry::ExactMoney price = exactPrice(row);
    g.setTextMatrix(row, chgQty, QStringLiteral("1"));
    g.setTextMatrix(row, chgARCode, arCode(dept, QStringLiteral("3")));
    setMoney(row, chgFirstPrice, price.rounded());
    setMoney(row, chgAmount, Apply_InstrumentHandlingFee(row, price).rounded());
    return Step::Continue;
}

bool frmRecievable::Is_StatTimeFrame()
{
    return entry::insideAfterTimeWindow(entry::PricingSwitches::hospital(), Screen_PricingAsks());
}

bool frmRecievable::Apply_AfterTimeRate()
{
    FlexGrid& g = *mshflexEntry;
    const int row = g.Row();
    entry::ExactMoney price = exactPrice(row);
    if (!entry::applyAfterTime(
            price, entry::PricingSwitches::hospital(), [this] { return Is_StatTimeFrame(); }, Screen_PricingAsks().holiday))
        return false;
    setPrice(row, price);
    // A line being entered has no quantity yet: its amount is nothing
    // until the quantity is set.
    setMoney(row, chgAmount, price.times(entry::Decimal::parse(g.TextMatrix(row, chgQty)).value_or(entry::Decimal())).rounded());
    return true;
}

// ---- Home and End -------------------------------------------------------------

bool frmRecievable::eventFilter(QObject* watched, QEvent* event)
{
    // F3 anywhere in the window removes the grid's current line.
    if ((watched == txtEntry || watched == window()) && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F3) {
        Remove_EntryRow(mshflexEntry->Row());
        return true;
    }
    if (watched == txtEntry && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Home || key == Qt::Key_End) {
            Move_EntryColumn(key == Qt::Key_Home ? -1 : 1);
            return true;
        }
    }
    return frmCharge::eventFilter(watched, event);
}

void frmRecievable::Move_EntryColumn(int step)
{
    CellEditor* editor = Editor();
    if (!editor->isEditing())
        return;
    const int row = editor->row();
    const int col = editor->col();
    // The editor only opens on a column a line may be typed into; a column
    // it refuses (locked, or left of what the line lacks) is passed over.
    for (int c = col + step; c >= chgDept && c <= chgAmount; c += step) {
        if (Is_SkippedColumn(c))
            continue;
        Show_EntryBox(c, row);
        if (editor->isEditing() && editor->row() == row && editor->col() == c)
            return;
    }
    // Nowhere to go: the editor starts over on its own cell.
    Show_EntryBox(col, row);
}

// ---- Posted list and revocation ---------------------------------------------------

void frmRecievable::Load_ChargesEntered()
{
    // Coloured and marked once, by this window's own steps.
    Load_PostedCharges(false);
    Color_NegativeRows();
    if (gSettings->MultiCancel() && MSHFlexList->isEnabled())
        Set_CheckMarks();
}

void frmRecievable::Set_CheckMarks()
{
    FlexGrid& L = *MSHFlexList;
    for (int r = 1; r < L.Rows(); ++r) {
        L.setTextMatrix(r, pstCheck, QString());
        L.setCellChecked(r, pstCheck, false);
    }
    L.setColAlignment(pstCheck, flexAlignCenterCenter);
}

void frmRecievable::cmdOption_Click(int index)
{
    if (index != 1)
        return frmCharge::cmdOption_Click(index);
    try {
        if (gSettings->MultiCancel())
            Revoke_CheckedCharges();
        else
            Revoke_Charge();
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

void frmRecievable::MSHFlexList_Click()
{
    cmdOption(0)->setEnabled(gIsPrintChargeSlip);
    if (gSettings->MultiCancel()) {
        if (MSHFlexList->MouseCol() == pstCheck)
            Toggle_CheckMark();
        return;
    }
    cmdOption(1)->setEnabled(true);
    cmdOption(1)->show();
}

void frmRecievable::Toggle_CheckMark()
{
    FlexGrid& L = *MSHFlexList;
    const int r = L.Row();
    if (!L.isDataRow(r) || L.TextMatrix(r, pstItem).isEmpty())
        return;
    cmdOption(0)->setEnabled(gIsPrintChargeSlip);
    cmdOption(1)->setEnabled(true);
    cmdOption(1)->show();
    try {
        if (Is_ChargeZero(r))
            return;
    } catch (const std::exception& e) {
        Show_Error(e);
    }
    L.setCellChecked(r, pstCheck, !L.CellChecked(r, pstCheck));
}

bool frmRecievable::Revoke_Charge()
{
    FlexGrid& L = *MSHFlexList;
    const int r = L.Row();
    if (!L.isDataRow(r) || L.TextMatrix(r, pstItem).isEmpty())
        return false;
    if (Check_ClientRefuses())
        return false;
    cmdOption(0)->setEnabled(false);
    cmdOption(1)->setEnabled(true);
    if (nothingLeftToRevoke(r, QStringLiteral("Can't revoke this charge! The Total Amount is already zero(0).")))
        return false;
    if (MsgBox(QStringLiteral("Are you sure you want to revoke this charge?"), vbQuestion | vbYesNo, kConfirmation) != vbYes)
        return false;
    m_signer = Ask_Revalidation(QStringLiteral("Selected charge(s) will not be revoked! ") + vbCrLf + QStringLiteral("Are you sure you want to revoke this charge?"),
                                vbInformation, kNotification);
    m_signerName = form<frmTransaction_UserValidation>().signerName();
    m_signReason = form<frmTransaction_UserValidation>().reason();
    if (m_signer.isEmpty())
        return false;
    if (!Check_UserRights(UserRight::RevokeCharges, m_signer)) {
        Refuse_UserRight(RightsRefusal::RevokeCharges);
        return false;
    }
    const auto approval = Ask_Supervisor(supervisorRequired({r}),
                                         QStringLiteral("Selected charge(s) will not be revoked! ") + vbCrLf + QStringLiteral("Are you sure you want to revoke this Charge(s)?"),
                                         vbInformation, kNotification);
    if (!approval)
        return false;
    m_approval = *approval;
    Get_ServerDate();
    return revokeAndSay({r}, false);
}

bool frmRecievable::Is_NoneChecked() const
{
    const FlexGrid& L = *MSHFlexList;
    for (int r = 1; r < L.Rows(); ++r)
        if (L.CellChecked(r, pstCheck))
            return false;
    return true;
}

bool frmRecievable::Revoke_CheckedCharges()
{
    if (Is_NoneChecked()) {
        MsgBox(QStringLiteral("Please select items to revoke."), vbInformation, kNotification);
        return false;
    }
    FlexGrid& L = *MSHFlexList;
    QList<int> rows;
    for (int r = 1; r < L.Rows(); ++r)
        if (L.CellChecked(r, pstCheck))
            rows << r;
    if (Check_ClientRefuses())
        return false;
    cmdOption(0)->setEnabled(false);
    m_signer = Ask_Revalidation(QStringLiteral("Selected charges will not be revoked! ") + vbCrLf + QStringLiteral("Are you sure you want to revoke this charge?"),
                                vbQuestion, kConfirmation);
    m_signerName = form<frmTransaction_UserValidation>().signerName();
    m_signReason = form<frmTransaction_UserValidation>().reason();
    if (m_signer.isEmpty())
        return false;
    if (!Check_UserRights(UserRight::RevokeCharges, m_signer)) {
        Refuse_UserRight(RightsRefusal::RevokeCharges);
        return false;
    }
    // Every checked line keeps the single revocation's rules: an
    // operating-room line among them asks for the supervisor it would alone,
    // and a package among them gives its stocked items back.
    const auto approval = Ask_Supervisor(supervisorRequired(rows),
                                         QStringLiteral("Selected charge(s) were not revoked! ") + vbCrLf + QStringLiteral("Are you sure you want to revoke this charge?"),
                                         vbQuestion, kConfirmation);
    if (!approval)
        return false;
    m_approval = *approval;
    // A line with nothing left is said and passed over before the
    // transaction opens: no message waits for its answer while the
    // revocation holds its locks.
    QList<int> revocable;
    for (int r : rows)
        if (!Is_ChargeZero(r))
            revocable << r;
    // All checked lines or none: a failure leaves the marks for another try.
    return revokeAndSay(revocable, true);
}

void frmRecievable::reloadPosted()
{
    Load_ChargesEntered();
}

// The counter-entries of one posted line: a stock line returns its stock
// with a billing adjustment, any other line is revoked in the charge log.
// The single revocation dates the log entry at the line's own posting and
// takes the account code of the operating room; several lines at once are
// dated now, each with the account code of its own department.
void frmRecievable::revokePostedLine(int r, bool multiple)
{
    FlexGrid& L = *MSHFlexList;
    const ChargePatient& p = Patient();
    auto cell = [&](int c) { return L.TextMatrix(r, c); };
    // A stock line returns its stock with a billing adjustment, as on the charge screen.
    if (!cell(pstLocation).trimmed().isEmpty()) {
        Revoke_ChargeLine(r);
        return;
    }
    const QString user = multiple ? m_signer.trimmed() : m_signer;
    const QString patientType = isVisitNumber(p.txtId) ? QStringLiteral("O") : QStringLiteral("I");
    const QString dept = cell(pstDept);
    const QDateTime when = multiple ? gServerDate : vb::CDate(cell(pstDate).trimmed());
    // The window's own patient decides type and room, never the chart's.
    const QString room = patientType == QLatin1String("I") ? (p.AdmissionRoom.isEmpty() ? p.txtRoom : p.AdmissionRoom)
                                                           : QStringLiteral("OPD/ER");
    db().call(QStringLiteral("STATION..Nurse_UpdateCharging"),
              {p.txtPno, p.txtId, cell(pstItem), cell(pstAmount), cell(pstQty), when, dept, user, patientType, QStringLiteral("C"),
               room, cell(pstSlip), Get_ARCode(dept, multiple ? dept : QStringLiteral("OR"), QStringLiteral("2")),
               m_approval.supervisor, revocationRemark().trimmed()});
}
