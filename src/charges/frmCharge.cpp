#include "charges/frmCharge.h"
#include "components/keypreview.h"

#include "entry/chargedialogs.h"
#include "entry/entryhelpers.h"
#include "charges/frmListPackage.h"
#include "entry/frmMarkUp.h"
#include "entry/saverules.h"
#include "charges/frmTagORProcedures.h"
#include "components/clsCodeSearch.h"
#include "components/clsCurrentuser.h"
#include "components/clsDrug.h"
#include "components/clsListDrugs.h"
#include "hospitaldb/visitnumber.h"
#include "platform/db/connection.h"
#include "platform/db/procedures.h"
#include "platform/ui/celleditor.h"
#include "platform/ui/msgbox.h"
#include "platform/vb/vb.h"
#include "shared/clientprofile.h"
#include "shared/frmCdfViewing.h"
#include "shared/frmRequestingDoctor.h"
#include "shared/frmSupervisorAccessCode.h"
#include "shared/frmTransaction_UserValidation.h"
#include "shared/clsSettings.h"
#include "shared/globals.h"
#include "shared/modAdmissionLookups.h"
#include "shared/modCDFBalance.h"
#include "shared/modClinicalLookups.h"
#include "shared/modCommon.h"
#include "shared/modExamChecks.h"
#include "shared/modHospitalInfo.h"
#include "shared/modLookups.h"
#include "shared/modPatientRoom.h"
#include "shared/modRates.h"
#include "shared/modReports.h"
#include "shared/modSlipNumbers.h"
#include "shared/modUserRights.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace entry;

namespace {

const QString kNotification = QStringLiteral("Notification");
const QString kConfirmation = QStringLiteral("Confirmation");

} // namespace

// ---- Layout -------------------------------------------------------------

QPushButton* frmCharge::Command1(int index) const
{
    return index >= 0 && index < 7 ? m_command1[index].data() : nullptr;
}

QPushButton* frmCharge::cmdOption(int index) const
{
    return index >= 0 && index < 3 ? m_cmdOption[index].data() : nullptr;
}

frmCharge::EntryColumns frmCharge::entryColumns() const
{
    EntryColumns c{chgDept, chgItem, chgDesc, chgQty, chgPrice, chgAmount, chgLocation, chgARCode};
    c.basePrice = chgFirstPrice;
    c.package = chgPackage;
    c.dosage = chgDosage;
    c.markUp = chgMarkUp;
    c.stat = chgStat;
    return c;
}

void frmCharge::buildControls(QWidget* w)
{
    w->setWindowTitle(QStringLiteral("POST CHARGES"));
    QVBoxLayout* v = nullptr;
    QWidget* body = buildBody(w, v);

    auto* header = new QGridLayout;
    const int next = buildHeader(body, header,
                                 {{"txtPatient", "Patient Name"}, {"txtPno", "Hospital#"}, {"txtId", "Admission#"}, {"txtRoom", "Room #"}, {"txtAge", "Age"}, {"txtSex", "Sex"}, {"txtDob", "Birthdate"}, {"txtBloodType", "B.T."}, {"txtStatus", "Status"}, {"txtAdiet", "Diet"}, {"txtDiagnosis", "Diag."}, {"txtDateAdmitted", "ADM. Date"}, {"txtDateDischarged", "DCR. Date"}, {"txtDoctor1", "Admitting Dr.:"}, {"txtDoctor2", "Attending Dr.:"}, {"txtDoctor3", "Attending Dr.:"}});
    // The patient's whole name stays in sight: its column takes half as much
    // again as each of the other boxes, which keep room for a doctor's name.
    header->setColumnStretch(1, 3);
    for (int c : {3, 5, 7})
        header->setColumnStretch(c, 2);
    lblPhilhealth1 = addControl<QLabel>(body, "lblPhilhealth_1");
    header->addWidget(lblPhilhealth1, next + 1, 0, 1, 2);
    lblDeptCode = addControl<QLabel>(body, "lblDeptCode");
    header->addWidget(lblDeptCode, next + 1, 2);
    v->addLayout(header);

    // Departments, entry grid, prompt, STAT option and buttons.
    auto* middle = new QHBoxLayout;
    buildDepartments(body, middle);
    QHBoxLayout* message = buildEntryGrid(body, middle, 180);
    connect(m_editor, &CellEditor::opening, this, &frmCharge::txtEntry_GotFocus);
    // The rate letter and price of the last service priced ("A, 900"): a
    // read-out with its caption, not a box to type into.
    auto* rateCaption = new QLabel(QStringLiteral("Rate, price:"), lblMessage->parentWidget());
    rateCaption->setObjectName(QStringLiteral("lblRate"));
    Text1 = addControl<QLineEdit>(lblMessage->parentWidget(), "Text1");
    Text1->setReadOnly(true);
    Text1->setFrame(false);
    Text1->setFocusPolicy(Qt::NoFocus);
    QPalette readOut = Text1->palette();
    readOut.setColor(QPalette::Base, readOut.color(QPalette::Window));
    Text1->setPalette(readOut);
    Text1->setMaximumWidth(160);
    Text1->setAccessibleName(QStringLiteral("Rate and price of the last service"));
    rateCaption->setBuddy(Text1);
    rateCaption->hide();
    connect(Text1, &QLineEdit::textChanged, rateCaption,
            [rateCaption, box = Text1.data()](const QString& text) { rateCaption->setVisible(!text.isEmpty() && !box->isHidden()); });
    message->addWidget(rateCaption);
    message->addWidget(Text1);

    auto* side = new QVBoxLayout;
    fraStat = addControl<QGroupBox>(body, "fraStat");
    fraStat->setTitle(QStringLiteral("Stat Patient"));
    auto* fs = new QHBoxLayout(fraStat);
    optStat0 = addControl<QRadioButton>(fraStat, "optStat_0");
    optStat0->setText(QStringLiteral("YES"));
    optStat1 = addControl<QRadioButton>(fraStat, "optStat_1");
    optStat1->setText(QStringLiteral("NO"));
    fs->addWidget(optStat0);
    fs->addWidget(optStat1);
    side->addWidget(fraStat);
    const char* captions[] = {"&Save", "&View OR Packages", "&Close", "&Refresh", "&Delete", "View RVS Codes", "&Ignore All"};
    for (int k = 0; k < 7; ++k) {
        m_command1[k] = addButton(body, QString::fromLatin1(captions[k]), QStringLiteral("Command1_%1").arg(k));
        connect(m_command1[k], &QPushButton::clicked, this, [this, k] { Command1_Click(k); });
        side->addWidget(m_command1[k]);
    }
    cmdCDF = addButton(body, QStringLiteral("CDF"), QStringLiteral("cmdCDF"));
    cmdCDF->setEnabled(false);
    cmdCDF->hide();
    connect(cmdCDF, &QPushButton::clicked, this, &frmCharge::cmdCDF_Click);
    side->addWidget(cmdCDF);
    side->addStretch();
    middle->addLayout(side);
    v->addLayout(middle, 1);
    buildPackageGrids(body);

    // Posted charges.
    QHBoxLayout* bottom = buildList(body, QStringLiteral("List of Charges Entered"), QStringLiteral("No Charges Entered"), 140);
    lblNote->setText(QStringLiteral("Note :  To revoke charges, click on the list of charges entered.Use the Arrow Keys to "
                                    "choose and then press the Enter Key."));
    lblGrossAmount = addControl<QLabel>(fraList, "lblGrossAmount");
    lblGrossAmount->setText(QStringLiteral("Gross Amount: Php "));
    lblGrossAmount->hide();
    bottom->addWidget(lblGrossAmount);
    const char* options[] = {"Reprint", "Revoke", "View All"};
    for (int k = 0; k < 3; ++k) {
        m_cmdOption[k] = addButton(fraList, QString::fromLatin1(options[k]), QStringLiteral("cmdOption_%1").arg(k));
        connect(m_cmdOption[k], &QPushButton::clicked, this, [this, k] { cmdOption_Click(k); });
        bottom->addWidget(m_cmdOption[k]);
    }
    v->addWidget(fraList);

    connect(optStat0, &QRadioButton::clicked, this, [this] { optStat_Click(0); });
    connect(optStat1, &QRadioButton::clicked, this, [this] { optStat_Click(1); });
    connect(mshflexEntry, &FlexGrid::Click, this, &frmCharge::mshflexEntry_Click);
    connect(mshflexEntry, &FlexGrid::LeaveCell, this, &frmCharge::mshflexEntry_LeaveCell);
    connect(lvwDepartments, &QTreeWidget::itemDoubleClicked, this, &frmCharge::lvwDepartments_DblClick);
    connect(MSHFlexList, &FlexGrid::Click, this, &frmCharge::MSHFlexList_Click);
    connect(MSHFlexList, &FlexGrid::DblClick, this, &frmCharge::MSHFlexList_DblClick);
    w->installEventFilter(this);
    w->resize(1200, 720);

    m_steps[chgDept] = [](frmCharge& f, int row, QString& text) { return f.Enter_DepartmentCode(row, text); };
    m_steps[chgItem] = [](frmCharge& f, int row, QString& text) { return f.Enter_ItemCode(row, text); };
    m_steps[chgQty] = [](frmCharge& f, int row, QString& text) { return f.Enter_Quantity(row, text); };
    m_steps[chgPrice] = [](frmCharge& f, int row, QString& text) { return f.Enter_UnitPrice(row, text); };
}

void frmCharge::cmdCDF_Click()
{
    try {
        form<frmCdfViewing>().Show(vbModal);
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

void frmCharge::mshflexEntry_Click()
{
    mshflexEntry_EnterCell();
}

// Leaving a complete line adds the next empty one.
void frmCharge::mshflexEntry_LeaveCell()
{
    const int row = mshflexEntry->Row();
    if (mshflexEntry->isDataRow(row) && mshflexEntry->Col() < 8 && lineComplete(row))
        Add_EntryRow(row);
}

// A department picked from the list goes into the current line's department
// cell.
void frmCharge::lvwDepartments_DblClick(QTreeWidgetItem* item)
{
    if (!item || mshflexEntry->Col() != chgDept)
        return;
    openEditor(mshflexEntry->Row(), chgDept);
    setEntryText(item->text(0));
    txtEntry->setFocus();
}

void frmCharge::MSHFlexList_Click()
{
    cmdOption(0)->setEnabled(gSettings->EnableChargeSlipPrinting() || gIsPrintChargeSlip);
    cmdOption(1)->setEnabled(true);
    cmdOption(1)->show();
    if (gSettings->MultiCancel() && MSHFlexList->MouseCol() == pstCheck)
        Toggle_ChargeCheckMark();
}

// One line at a time is revoked by a double click; with several checked at
// once, Revoke does it.
void frmCharge::MSHFlexList_DblClick()
{
    if (!gSettings->MultiCancel())
        cmdOption_Click(1);
}

void frmCharge::Form_Load()
{
    gIsSaving = false;
    SlipNumber.clear();
    m_state = PatientState();
    // Each opening reads the departments' locations afresh.
    m_locationsOf.clear();
    m_locations.clear();
    m_arCodes.clear();
    m_invSwitch89On = false;
    const ReadAhead ahead(db(), openingReads());
    try {
        m_invSwitch89On = Get_InvSwitch89();
    } catch (const std::exception&) {
        // An inventory without the switch row searches the plain way.
    }
    cmdOption(2)->setVisible(gSettings->ExpandList());
    Load_HospitalInfo();
    Init_EntryGrid();
    optStat1->setChecked(true);
    fraStat->setEnabled(false);
    MSHFlexList->setEnabled(false);
    Load_DoctorsMealSetting();
    if (isClient(gSettings->ClientRUVtext()))
        Command1(5)->setText(QStringLiteral("View RUV Codes"));
    showPatient();
}

bool frmCharge::confirmLeave()
{
    return MsgBox(QStringLiteral("Are you sure to leave Post Charges?"), vbQuestion | vbYesNo, kConfirmation) == vbYes;
}

// The title bar's close button leaves as Close does, lines not yet saved
// included, so it asks the same question; the program's own unloads do not ask.
void frmCharge::Form_QueryUnload(bool& cancel)
{
    if (closedByUser() && !confirmLeave())
        cancel = true;
}

void frmCharge::Form_Activate()
{
    try {
        Load_PostedCharges();
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

bool frmCharge::Set_Patient(const ChargePatient& patient)
{
    if (isLoaded() && Has_UnsavedLines() && patient.txtId.trimmed() != m_patient.txtId.trimmed()) {
        MsgBox(QStringLiteral("Post Charges is still open for ") + m_patient.txtPatient.trimmed() + QStringLiteral(" with charges that were not saved.") + vbCrLf + QStringLiteral("Please save or clear them first."),
               vbInformation, kNotification);
        return false;
    }
    const bool samePatient = patient.txtId.trimmed() == m_patient.txtId.trimmed();
    if (!samePatient)
        m_state = PatientState();
    // Lines on the screen were priced for the room it shows: they keep it,
    // and their save is refused when the patient has moved since.
    const bool priced = isLoaded() && samePatient && Has_UnsavedLines();
    const QString pricedRoom = m_patient.txtRoom;
    m_patient = patient;
    if (priced)
        m_patient.txtRoom = pricedRoom;
    if (isLoaded())
        showPatient();
    return true;
}

void frmCharge::showPatient()
{
    showPatientHeader();
    lblPhilhealth1->setText(m_patient.Philhealth.trimmed() + QStringLiteral(" "));
    lblDeptCode->setText(gStationID.toString());
    // The CDF balance is the shown patient's, tested whenever the patient is taken.
    if (isClient("TAVO")) {
        bool balance = false;
        try {
            balance = Get_CDFBalance(m_patient.txtId, m_patient.txtPno);
        } catch (const std::exception&) {
            // Without a balance the button stays hidden.
        }
        cmdCDF->setEnabled(balance);
        cmdCDF->setVisible(balance);
    }
}

void frmCharge::Init_EntryGrid()
{
    FlexGrid& g = *mshflexEntry;
    initEntryGrid(QStringLiteral("<# |<Dept.Code|<Item Code|< Item   Description    |<Quantity |<Unit Price|<Amount ||||||||||||<Dosage ID"),
                  chgColumns, QStringLiteral("1"));
    if (gSettings->ShowDosagePostMedicines()) {
        g.setColWidth(chgDosage, 1000);
        g.setColWidth(chgDesc, g.ColWidth(chgDesc) - 1000);
    }
    openEditor(1, chgDept);
}

// ---- Editor --------------------------------------------------------------

bool frmCharge::priceLocked(int row) const
{
    if (!gIsShowAmount)
        return true;
    const QString dept = mshflexEntry->TextMatrix(row, chgDept);
    if (gSettings->UseBuildFixRate()) {
        try {
            return Check_ExamFixedRate(dept, mshflexEntry->TextMatrix(row, chgItem));
        } catch (const std::exception&) {
            return true;
        }
    }
    if (dept == QLatin1String("MD") || (dept == QLatin1String("OR") && gSettings->EditORAmount()))
        return false;
    return !gIsAllowEditAmount;
}

bool frmCharge::Check_ColumnLocked(int col) const
{
    if (col == chgLine || col == chgDesc || col == chgAmount)
        return true;
    return col == chgPrice && m_lockedPrice == chgPrice;
}

void frmCharge::mshflexEntry_EnterCell()
{
    try {
        const int row = mshflexEntry->Row();
        if (!mshflexEntry->isDataRow(row))
            return;
        if (gSettings->NoPackageItemExclude() && packageLine(row))
            return;
        if (gSettings->DontMixPackages() && packageLine(1))
            return;
        openEditor(row, mshflexEntry->Col());
    } catch (const std::exception&) {
        // A cell that cannot be entered simply gets no editor.
    }
}

void frmCharge::Show_EntryEditor(int col, int row)
{
    openEditor(row, col);
}

QString frmCharge::entryPrompt(int col) const
{
    static const QMap<int, QString> prompts{
        {chgDept, QStringLiteral("Enter Department Code.")},
        {chgItem, QStringLiteral("Enter the Service Code or First letters of Service Name then Press the <Enter> Key")},
        {chgQty, QStringLiteral("Enter quantity to charge.")},
        {chgPrice, QStringLiteral("Enter unit price.")},
        {chgAmount, QStringLiteral("Enter total amount to charge.")}};
    return prompts.value(col);
}

void frmCharge::openEditor(int row, int col)
{
    FlexGrid& g = *mshflexEntry;
    if (!g.isDataRow(row) || col < 0 || col >= chgColumns)
        return;
    m_lockedPrice = priceLocked(row) ? chgPrice : 0;
    if (col > chgAmount || Check_ColumnLocked(col))
        return;
    // A line is filled from the left: department, then item.
    if ((g.TextMatrix(row, chgDept).isEmpty() && col > chgDept) || (g.TextMatrix(row, chgDesc).isEmpty() && col > chgDesc))
        return;
    lblMessage->setText(entryPrompt(col));
    QList<int> open{chgDept, chgItem, chgQty};
    if (m_lockedPrice == 0)
        open << chgPrice;
    m_editor->cancel();
    m_editor->setEditableColumns(open);
    if (m_editor->edit(row, col)) {
        txtEntry->setText(g.TextMatrix(row, col));
        txtEntry->selectAll();
        txtEntry->setFocus();
    }
}

void frmCharge::setEntryText(const QString& text)
{
    if (txtEntry)
        txtEntry->setText(text);
}

// No typed text holds an apostrophe.
bool frmCharge::Form_KeyPress(const QKeyEvent* key)
{
    return Is_SwallowedKey(key);
}

bool frmCharge::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && Form_KeyPress(static_cast<QKeyEvent*>(event)))
        return true;
    if (watched == txtEntry && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const int code = CellEditor::KeyCode(key->key());
        if (code == 13 || code == 38 || code == 40) {
            try {
                txtEntry_KeyDown(code);
            } catch (const std::exception& e) {
                Show_Error(e);
            }
            return true;
        }
        if (key->key() == Qt::Key_F3) {
            Delete_EntryRow(mshflexEntry->Row());
            return true;
        }
        if (key->text().size() == 1) {
            int ascii = key->text().at(0).unicode();
            txtEntry_KeyPress(ascii);
            if (ascii == 0)
                return true;
        }
    }
    if (watched == window() && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F3) {
            Delete_EntryRow(mshflexEntry->Row());
            return true;
        }
    }
    return Form::eventFilter(watched, event);
}

// The editor's limits: three characters of department, eight of item code.
void frmCharge::txtEntry_GotFocus()
{
    m_editor->setMaxLength(chgDept, 3);
    m_editor->setMaxLength(chgItem, 8);
}

// Quantities and prices take digits, the point and the slash only. A dropped
// key becomes 0.
void frmCharge::txtEntry_KeyPress(int& KeyAscii)
{
    const QChar c{char16_t(KeyAscii)};
    const int col = m_editor->col();
    if ((col == chgQty || col == chgPrice) && c.isPrint() && !c.isDigit() && c != QLatin1Char('.') && c != QLatin1Char('/'))
        KeyAscii = 0;
}

void frmCharge::txtEntry_KeyDown(int keyCode)
{
    const int row = m_editor->isEditing() ? m_editor->row() : mshflexEntry->Row();
    const int col = m_editor->isEditing() ? m_editor->col() : mshflexEntry->Col();
    if (keyCode == 38 || keyCode == 40) {
        moveVertical(keyCode == 38 ? -1 : 1);
        return;
    }
    if (keyCode != 13 || !mshflexEntry->isDataRow(row))
        return;
    QString text = txtEntry->text();
    Step step = Step::Continue;
    const auto it = m_steps.constFind(col);
    if (it != m_steps.constEnd() && *it)
        step = (*it)(*this, row, text);
    if (stepGoesOn(step, text))
        Finish_EnterKey(row, col);
}

void frmCharge::Finish_EnterKey(int row, int col)
{
    FlexGrid& g = *mshflexEntry;
    if (col < 8 && lineComplete(row)) {
        Add_EntryRow(row);
        fraStat->setEnabled(true);
        optStat_Click(optStat0->isChecked() ? 0 : 1);
    }
    if (endsLine(row, col)) {
        const int next = row < g.Rows() - 1 ? row + 1 : row;
        openEditor(next, chgDept);
        return;
    }
    m_lockedPrice = priceLocked(row) ? chgPrice : 0;
    int target = col;
    for (int c = col + 1; c <= chgAmount; ++c) {
        if (!Check_ColumnLocked(c)) {
            target = c;
            break;
        }
    }
    openEditor(row, target);
}

bool frmCharge::endsLine(int row, int col)
{
    FlexGrid& g = *mshflexEntry;
    const QString dept = g.TextMatrix(row, chgDept);
    if (isClient("TOQ"))
        gIsAllowEditAmount = g.TextMatrix(row, chgItem) == QLatin1String("93673") && dept == QLatin1String("UC");

    bool nextLine;
    if (!gIsShowAmount) {
        nextLine = col == chgQty;
    } else if (gIsAllowEditAmount) {
        nextLine = col == chgPrice;
    } else {
        nextLine = col == chgPrice;
        if (col == chgQty) {
            const bool orEdit = dept == QLatin1String("OR") && gSettings->EditORAmount();
            nextLine = (dept != QLatin1String("MD") && !orEdit) || (orEdit && g.TextMatrix(row, chgPrice) != QLatin1String("0"));
        }
    }
    if (gIsShowAmount && gSettings->UseBuildFixRate() && col == chgQty)
        nextLine = Check_ExamFixedRate(dept, g.TextMatrix(row, chgItem));
    return nextLine;
}

void frmCharge::moveVertical(int step)
{
    FlexGrid& g = *mshflexEntry;
    const int row = m_editor->isEditing() ? m_editor->row() : g.Row();
    const int col = m_editor->isEditing() ? m_editor->col() : g.Col();
    const int r = row + step;
    if (r < 1 || r >= g.Rows())
        return;
    const QString dept = g.TextMatrix(r, chgDept);
    if (col == chgPrice && dept != QLatin1String("MD") && (dept != QLatin1String("OR") || !gSettings->EditORAmount()) && !gIsAllowEditAmount)
        return;
    if (dept.isEmpty() && col > chgDept)
        return;
    if (g.TextMatrix(r, chgDesc).isEmpty() && col > chgDesc)
        return;
    openEditor(r, col);
}

frmCharge::Step frmCharge::reenterEmptied(int row, int col, int clearFrom)
{
    if (clearFrom >= 0)
        clearLine(row, clearFrom);
    openEditor(row, col);
    txtEntry->clear();
    return Step::Leave;
}

void frmCharge::clearLine(int row, int fromCol)
{
    for (int c = fromCol; c < chgColumns; ++c)
        mshflexEntry->setTextMatrix(row, c, QString());
}

// ---- Row rules -------------------------------------------------------------

entry::CompletePolicy frmCharge::completePolicy() const
{
    entry::CompletePolicy p;
    p.amountShown = gIsShowAmount;
    p.zeroAmountCompletes = isClient("ZEP");
    p.packageZeroCompletes = gSettings->SaveZeroAmtSubItem();
    if (gIsAllowZeroAmountForORProcedures)
        p.completeWithoutAmount = [](const entry::EntryLine& l) { return Is_ORProcedure(l.item.trimmed()); };
    return p;
}

bool frmCharge::Check_RowComplete(int row) const
{
    return rowComplete(row, completePolicy());
}

void frmCharge::Add_EntryRow(int row)
{
    appendEntryRow(
        row, [this](int r) { return lineComplete(r); }, mshflexEntry->Rows());
}

bool frmCharge::Check_DepartmentListed(const QString& code) const
{
    return entry::isListedDepartment(Listed_Departments(), code);
}

void frmCharge::Delete_EntryRow(int row)
{
    // F3 follows the Delete button's rules (package lines, empty lines, the question).
    if (mshflexEntry->isDataRow(row))
        mshflexEntry->setRow(row);
    Command1_Click(4);
}

bool frmCharge::Check_DuplicateItem(const QString& code) const
{
    return duplicateInGrid(mshflexEntry->Row(), code);
}

bool frmCharge::Check_RowHasData(int row) const
{
    return rowHasData(row, chgColumns - 1);
}

bool frmCharge::Check_PackageLine(int row) const
{
    return mshflexEntry->isDataRow(row) && !mshflexEntry->TextMatrix(row, chgPackage).isEmpty();
}

bool frmCharge::Check_HasPackageLine() const
{
    for (int r = 1; r < mshflexEntry->Rows(); ++r)
        if (Check_PackageLine(r))
            return true;
    return false;
}

bool frmCharge::Has_UnsavedLines() const
{
    if (!isLoaded())
        return false;
    for (int r = 1; r < mshflexEntry->Rows(); ++r)
        if (Check_RowHasData(r))
            return true;
    return false;
}

void frmCharge::optStat_Click(int index)
{
    FlexGrid& g = *mshflexEntry;
    for (int r = 1; r < g.Rows(); ++r) {
        if (!lineComplete(r) || entry::Money::cell(g.TextMatrix(r, chgAmount)).isPositive())
            continue;
        // A STAT procedure of the "P" section costs a quarter more.
        const bool stat = index == 0 && g.TextMatrix(r, chgORSection).trimmed() == QLatin1String("P");
        const entry::Money amount = entry::Money::cell(g.TextMatrix(r, chgPrice)).times(quantityOf(r));
        setMoney(r, chgAmount, stat ? amount + amount.percent(entry::Decimal::whole(25)) : amount);
    }
}

// ---- Buttons ----------------------------------------------------------------

void frmCharge::Command1_Click(int index)
{
    try {
        FlexGrid& g = *mshflexEntry;
        switch (index) {
        case 0:
            Save_Charges();
            break;
        case 1:
            if (gPatientType == QLatin1String("I") && gSettings->DisablePackageIfNotTagged() && !Check_HasPackage(m_patient.txtId.trimmed())) {
                MsgBox(QStringLiteral("Sorry, no package was tagged for this patient.") + vbCrLf + vbCrLf + QStringLiteral("Please call the Admitting Department."),
                       vbInformation, kNotification);
            } else {
                frmListPackage& picker = form<frmListPackage>();
                picker.SourceGrid = mshflexEntry;
                picker.PackageGrid = mshflexPackageItems;
                picker.Show(vbModal);
                Mark_PackageRows();
                openEditor(g.Rows() - 1, chgDept);
            }
            m_editor->cancel();
            break;
        case 2:
            if (confirmLeave())
                Unload();
            break;
        case 3:
            Load_PostedCharges();
            break;
        case 4: {
            const int row = g.Row();
            if (!g.isDataRow(row))
                break;
            if (gSettings->NoPackageItemExclude() && Check_PackageLine(row)) {
                MsgBox(QStringLiteral("Sorry, you are not allowed to exclude package items.") + vbCrLf + vbCrLf + QStringLiteral("If you want to clear the grid, please use Ignore All button."),
                       vbInformation, kNotification);
                break;
            }
            if (!Check_RowHasData(row)) {
                MsgBox(QStringLiteral("Row cannot be deleted because there are no entries yet."), vbInformation, kNotification);
                break;
            }
            if (MsgBox(QStringLiteral("Are you sure to delete the request?"), vbQuestion | vbYesNo, kConfirmation) != vbYes)
                break;
            m_editor->cancel();
            Remove_PackageItems(g.TextMatrix(row, chgDept), g.TextMatrix(row, chgItem), *mshflexPackageItems);
            if (g.Rows() > 2) {
                g.RemoveItem(row);
                const int now = std::min(row, g.Rows() - 1);
                fraStat->setEnabled(lineComplete(now));
            } else {
                clearLine(row, chgDept);
                fraStat->setEnabled(false);
            }
            for (int r = 1; r < g.Rows(); ++r)
                g.setTextMatrix(r, chgLine, QString::number(r));
            openEditor(g.Rows() - 1, chgDept);
            break;
        }
        case 5:
            Show_RVSList();
            break;
        case 6:
            if (MsgBox(QStringLiteral("Entered data will be cleared. Do you want to continue?"), vbQuestion | vbYesNo,
                       kConfirmation)
                == vbYes) {
                Init_EntryGrid();
                mshflexPackageItems->clearRows();
            }
            break;
        default:
            break;
        }
    } catch (const std::exception& e) {
        Show_Error(e);
        if (Command1(0))
            Command1(0)->setEnabled(true);
    }
}

void frmCharge::cmdOption_Click(int index)
{
    try {
        switch (index) {
        case 0: {
            if (!(gSettings->EnableChargeSlipPrinting() || gIsPrintChargeSlip))
                break;
            const int r = MSHFlexList->Row();
            if (MSHFlexList->isDataRow(r) && !MSHFlexList->TextMatrix(r, pstSlip).trimmed().isEmpty())
                Print_ChargeSlip(MSHFlexList->TextMatrix(r, pstSlip).trimmed(), true, r);
            break;
        }
        case 1:
            if (gSettings->MultiCancel())
                Revoke_CheckedCharges();
            else
                Revoke_SelectedCharge();
            break;
        case 2: {
            const bool enlarge = cmdOption(2)->text() == QLatin1String("View All");
            cmdOption(2)->setText(enlarge ? QStringLiteral("Close") : QStringLiteral("View All"));
            Command1(6)->setVisible(!enlarge);
            Command1(5)->setVisible(!enlarge);
            if (auto* frame = window()->findChild<QGroupBox*>(QStringLiteral("Frame1")))
                frame->setVisible(!enlarge);
            window()->findChild<QGroupBox*>(QStringLiteral("fraCharges"))->setVisible(!enlarge);
            MSHFlexList->setMinimumHeight(enlarge ? 480 : 140);
            break;
        }
        default:
            break;
        }
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

// ---- Save and posting ----------------------------------------------------------

namespace {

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
        form<frmRequestingDoctor>().Show(vbModal);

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
        // Nothing is posted; the lines stay for the user to see.
        Show_PatientTransferred(moved);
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
        // and costs the save no round trip of its own.
        Check_PatientRoom(c, p.txtId, p.txtPno, p.txtRoom);
    };
    entry::post(db(), m_patient, Entry_Lines(), policy);
    return true;
}

void frmCharge::Save_UnusedPackageItems(Connection& c, const QString& idNum, const QString& slip)
{
    FlexGrid& pkg = *mshflexPackageItems;
    for (int r = 1; r < pkg.Rows(); ++r)
        c.call(QStringLiteral("STATION..sp_Save_PackageItems_Unused"),
               {idNum.trimmed(), pkg.TextMatrix(r, 7).trimmed(), pkg.TextMatrix(r, 1).trimmed(), pkg.TextMatrix(r, 2).trimmed(),
                pkg.TextMatrix(r, 4).trimmed(), pkg.TextMatrix(r, 5).trimmed(), pkg.TextMatrix(r, 6).trimmed(), m_signer, slip});
}

bool frmCharge::revenueLocation(const QString& dept)
{
    const QStringList listed = Listed_Departments();
    if (listed != m_locationsOf) {
        m_locations.clear();
        m_locationsOf.clear();
        if (!listed.isEmpty()) {
            const QString marks = QStringList(listed.size(), QStringLiteral("?")).join(QStringLiteral(", "));
            QVariantList codes;
            for (const QString& code : listed)
                codes << vb::Trim(code);
            const RecordSet rs = db().open(QStringLiteral("SELECT RevenueID, isnull(locationid,'') AS LocationID FROM BUILD_FILE..tbCoRevenueCode "
                                                          "WHERE revenueid IN (%1)")
                                               .arg(marks),
                                           codes);
            // Codes match without regard to case, as the database compares them.
            for (int r = 0; r < rs.RecordCount(); ++r)
                m_locations.insert(rs.value(r, 0).toString().toUpper(), rs.value(r, 1).toString());
        }
        m_locationsOf = listed;
    }
    const QString key = vb::Trim(dept).toUpper();
    bool listedHere = false;
    for (const QString& code : listed)
        listedHere = listedHere || vb::Trim(code).toUpper() == key;
    if (!listedHere)
        return Get_RevenueLocation(dept);
    const auto found = m_locations.constFind(key);
    if (found == m_locations.constEnd())
        return false; // gRevenueLocation keeps its value, as Get_RevenueLocation leaves it
    gRevenueLocation = found.value();
    return !gRevenueLocation.isEmpty();
}

entry::ServiceQuote frmCharge::quoteFor(const QString& dept, const clsCodeSearchRecord& service)
{
    entry::ServiceQuote quote = entry::ServiceQuote::forPatient(m_patient, dept, service);
    const std::function<QString()> ask = quote.patientTypeLetter;
    const QString of = m_patient.txtId.trimmed() + QLatin1Char('|') + (quote.visit ? QStringLiteral("O") : QStringLiteral("I"))
        + QLatin1Char('|') + m_patient.txtRoom;
    quote.patientTypeLetter = [this, ask, of] {
        if (m_state.PatientTypeOf != of) {
            m_state.PatientTypeLetter = ask();
            m_state.PatientTypeOf = of;
        }
        return m_state.PatientTypeLetter;
    };
    // The search read the item of this section with its section code.
    if (dept.trimmed() == QLatin1String("OR") && service.hasField(QStringLiteral("SectionID"))) {
        const QString section = service.Text(QStringLiteral("SectionID"));
        quote.orProcedure = [section] { return vb::Trim(section) == QLatin1String("PRC") || gORProceduresAllSection; };
    }
    return quote;
}

QString frmCharge::arCode(const QString& dept, const QString& flag)
{
    const QString key = vb::Trim(dept).toUpper() + QLatin1Char('|') + flag;
    const auto found = m_arCodes.constFind(key);
    if (found != m_arCodes.constEnd())
        return found.value();
    const QString code = Get_ARCode(dept, QStringLiteral("OR"), flag);
    m_arCodes.insert(key, code);
    return code;
}

void frmCharge::Load_DoctorsMealSetting()
{
    // Read with the hospital's settings just before; without the setting
    // no meals are charged.
    DoctorsMealOn = DoctorsMealsSetting();
}

void frmCharge::Log_DoctorsMeal(const QString& idNum, const QString& slip, const QString& itemCode, const QString& amount,
                                const QString& remarks, const QString& userID)
{
    Save_StationLog(idNum, QStringLiteral("DOCTOR MEAL:") + slip + QStringLiteral(":") + itemCode + QStringLiteral(":") + amount + QStringLiteral(":") + remarks,
                    userID, QStringLiteral("OR"));
}
