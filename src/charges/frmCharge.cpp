/*
 * Takes charges for one patient line by line and lets the user save, reprint or revoke them.
 * Set_Patient hands over the patient, whether or not the form is open, and Form_Load resets the
 * grid and what was kept from earlier reads. Cells are typed in a single editor: openEditor
 * decides whether a cell may open, eventFilter catches the keys, Enter runs the step stored for
 * the column in m_steps, and Finish_EnterKey picks the next cell. m_lockedPrice describes the row
 * last worked on, so it is worked out again before a column is tested.
 */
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
#include "platform/db/connection.h"
#include "platform/db/procedures.h"
#include "platform/ui/celleditor.h"
#include "platform/ui/msgbox.h"
#include "platform/vb/vb.h"
#include "shared/clientprofile.h"
#include "shared/frmCdfViewing.h"
#include "shared/frmSupervisorAccessCode.h"
#include "shared/clsSettings.h"
#include "shared/globals.h"
#include "shared/modCDFBalance.h"
#include "shared/modClinicalLookups.h"
#include "shared/modCommon.h"
#include "shared/modExamChecks.h"
#include "shared/modHospitalInfo.h"
#include "shared/modLookups.h"
#include "shared/modRates.h"
#include "shared/modReports.h"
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
    // An index outside 0 to 6 gives null, as does a button not yet built, so a caller that may run
    // early must test the result.
    return index >= 0 && index < 7 ? m_command1[index].data() : nullptr;
}

QPushButton* frmCharge::cmdOption(int index) const
{
    return index >= 0 && index < 3 ? m_cmdOption[index].data() : nullptr;
}

frmCharge::EntryColumns frmCharge::entryColumns() const
{
    // The first eight columns go by position and must keep the order of the EntryColumns members;
    // the others are set by name.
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
    // The box takes the window's own background, so it reads as plain text and not as a field.
    readOut.setColor(QPalette::Base, readOut.color(QPalette::Window));
    Text1->setPalette(readOut);
    Text1->setMaximumWidth(160);
    Text1->setAccessibleName(QStringLiteral("Rate and price of the last service"));
    rateCaption->setBuddy(Text1);
    rateCaption->hide();
    // The caption follows the box: it appears once there is text and the box itself is not hidden.
    // With rateCaption as the context object, the connection ends when the label is destroyed.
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
    // The position of a caption is the index that Command1_Click switches on, from 0 for Save to 6
    // for Ignore All. Moving one here without its case would give the button another's action.
    const char* captions[] = {"&Save", "&View OR Packages", "&Close", "&Refresh", "&Delete", "View RVS Codes", "&Ignore All"};
    for (int k = 0; k < 7; ++k) {
        m_command1[k] = addButton(body, QString::fromLatin1(captions[k]), QStringLiteral("Command1_%1").arg(k));
        connect(m_command1[k], &QPushButton::clicked, this, [this, k] { Command1_Click(k); });
        side->addWidget(m_command1[k]);
    }
    cmdCDF = addButton(body, QStringLiteral("CDF"), QStringLiteral("cmdCDF"));
    // Hidden and disabled until showPatient finds a balance for the patient shown.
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
    // Key presses that reach the window itself also pass through eventFilter, so F3 deletes a line
    // even when the editor does not have the focus.
    w->installEventFilter(this);
    w->resize(1200, 720);

    // What Enter does, by column. The text goes in by reference, so a step can change it before
    // txtEntry_KeyDown hands it to stepGoesOn. A column without a step simply continues.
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
    // The editor must be open before the code is put in: openEditor loads the cell's own text and
    // would overwrite it. Enter then runs the department's step on the code.
    openEditor(mshflexEntry->Row(), chgDept);
    setEntryText(item->text(0));
    txtEntry->setFocus();
}

void frmCharge::MSHFlexList_Click()
{
    // Either the setting or the user's own flag is enough to allow a reprint; cmdOption_Click
    // tests the same pair again.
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
    // Cleared before the read, so a read that throws leaves the switch off and not at the value of
    // an earlier opening.
    m_invSwitch89On = false;
    // Lives to the end of the method, so the reads below happen while it is in scope.
    const ReadAhead ahead(db(), openingReads());
    try {
        m_invSwitch89On = Get_InvSwitch89();
    } catch (const std::exception&) {
        // An inventory without the switch row searches the plain way.
    }
    cmdOption(2)->setVisible(gSettings->ExpandList());
    Load_HospitalInfo();
    Init_EntryGrid();
    // Each opening starts at NO with the choice disabled; Finish_EnterKey enables it once a line
    // is complete.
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

// Refuses, with a message and false, when the open form holds unsaved lines of another admission.
// Otherwise the patient is stored and, if the form is loaded, shown at once; a form not yet loaded
// shows the patient from Form_Load. Admission numbers are compared trimmed, so padding does not
// make another patient.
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
    // Kept aside because the next line overwrites the whole patient. With lines priced in room 201
    // and a patient now in room 305, m_patient goes on saying 201 until those lines are gone and
    // the patient is taken again.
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
        // Starts as false, so a failed read also hides a button left showing for the patient
        // before.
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
        // The dosage column takes its 1000 from the description, so the grid's total width stays
        // the same.
        g.setColWidth(chgDosage, 1000);
        g.setColWidth(chgDesc, g.ColWidth(chgDesc) - 1000);
    }
    openEditor(1, chgDept);
}

// ---- Editor --------------------------------------------------------------

bool frmCharge::priceLocked(int row) const
{
    // The rules run from strongest to weakest. Hidden amounts lock every price; with fixed rates
    // in use, the exam alone decides; then "MD" lines, and "OR" lines where the setting allows it,
    // are open; the rest follow gIsAllowEditAmount.
    if (!gIsShowAmount)
        return true;
    const QString dept = mshflexEntry->TextMatrix(row, chgDept);
    if (gSettings->UseBuildFixRate()) {
        try {
            return Check_ExamFixedRate(dept, mshflexEntry->TextMatrix(row, chgItem));
        } catch (const std::exception&) {
            // When the rate cannot be looked up, the price stays locked instead of being opened by
            // mistake.
            return true;
        }
    }
    if (dept == QLatin1String("MD") || (dept == QLatin1String("OR") && gSettings->EditORAmount()))
        return false;
    return !gIsAllowEditAmount;
}

// The answer for the price column rests on m_lockedPrice, which is not tied to a row here. Callers
// must set it from priceLocked for their row first, as openEditor and Finish_EnterKey do.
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
    // A column not in the map gives an empty prompt.
    return prompts.value(col);
}

// Refuses without a message: a row that holds no data, a column outside the grid or past the
// amount, a locked column, or a cell whose line is not yet filled to its left. Callers can
// therefore ask for any cell, but must not take it that the editor opened.
void frmCharge::openEditor(int row, int col)
{
    FlexGrid& g = *mshflexEntry;
    if (!g.isDataRow(row) || col < 0 || col >= chgColumns)
        return;
    // Set before the test below, which reads it. 0 means the price is open; that cannot be
    // confused with a locked column, since only chgPrice is compared with it.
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
        // The cell's present text is loaded and selected, so typing replaces it while Enter alone
        // keeps it.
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
    // Comes before the other tests, so a swallowed key reaches neither the editor's rules nor F3.
    if (event->type() == QEvent::KeyPress && Form_KeyPress(static_cast<QKeyEvent*>(event)))
        return true;
    if (watched == txtEntry && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const int code = CellEditor::KeyCode(key->key());
        // 13, 38 and 40 are the Windows key codes of Enter, Up and Down.
        if (code == 13 || code == 38 || code == 40) {
            // Errors are caught here because an exception must not pass out of an event handler
            // into Qt's event loop.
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
        // Arrow and function keys carry no text and so skip the character rules.
        if (key->text().size() == 1) {
            int ascii = key->text().at(0).unicode();
            // Passed by reference: a value of 0 on return means the key was refused, and the event
            // stops here.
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

// Quantities and prices take digits, the point, the slash and the comma
// only. A dropped key becomes 0. The comma is kept so that Enter reads it:
// dropped, a typed "2,5" would be charged as 25.
void frmCharge::txtEntry_KeyPress(int& KeyAscii)
{
    const QChar c{char16_t(KeyAscii)};
    const int col = m_editor->col();
    // The isPrint test lets Backspace and other control characters through. In a quantity, "5"
    // passes and "a" becomes 0; in the department and item columns nothing is dropped here.
    if ((col == chgQty || col == chgPrice) && c.isPrint() && !c.isDigit() && c != QLatin1Char('.') && c != QLatin1Char('/')
        && c != QLatin1Char(','))
        KeyAscii = 0;
}

void frmCharge::txtEntry_KeyDown(int keyCode)
{
    // The editor's cell counts while it is open, and the grid's current cell otherwise.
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
    // A step that does not go on has already placed the editor itself, as reenterEmptied does, so
    // the move to the next cell must be skipped.
    if (stepGoesOn(step, text))
        Finish_EnterKey(row, col);
}

void frmCharge::Finish_EnterKey(int row, int col)
{
    FlexGrid& g = *mshflexEntry;
    // A line completed by this key gets an empty one after it, and the amounts are worked out
    // under the STAT choice now set.
    if (col < 8 && lineComplete(row)) {
        Add_EntryRow(row);
        fraStat->setEnabled(true);
        optStat_Click(optStat0->isChecked() ? 0 : 1);
    }
    if (endsLine(row, col)) {
        // On the last row the editor stays on that row. With a caption row and three lines, Rows()
        // is 4: from row 2 it goes to row 3, and from row 3 it remains there.
        const int next = row < g.Rows() - 1 ? row + 1 : row;
        openEditor(next, chgDept);
        return;
    }
    // Worked out after endsLine, which can change gIsAllowEditAmount, one of the values
    // priceLocked reads.
    m_lockedPrice = priceLocked(row) ? chgPrice : 0;
    // Looks to the right for the first open column: from the item it passes over the locked
    // description to the quantity. When none is open, the editor returns to the cell it came from.
    int target = col;
    for (int c = col + 1; c <= chgAmount; ++c) {
        if (!Check_ColumnLocked(c)) {
            target = c;
            break;
        }
    }
    openEditor(row, target);
}

// Tells whether Enter in this column finishes the line. For one client it also sets
// gIsAllowEditAmount anew from the row's item and department, so it is more than a question and
// its place among the calls matters.
bool frmCharge::endsLine(int row, int col)
{
    FlexGrid& g = *mshflexEntry;
    const QString dept = g.TextMatrix(row, chgDept);
    if (isClient("TOQ"))
        gIsAllowEditAmount = g.TextMatrix(row, chgItem) == QLatin1String("93673") && dept == QLatin1String("UC");

    bool nextLine;
    if (!gIsShowAmount) {
        // With amounts hidden there is no price to visit, so the quantity is the last cell.
        nextLine = col == chgQty;
    } else if (gIsAllowEditAmount) {
        nextLine = col == chgPrice;
    } else {
        nextLine = col == chgPrice;
        if (col == chgQty) {
            const bool orEdit = dept == QLatin1String("OR") && gSettings->EditORAmount();
            // "MD" lines go on from the quantity to the price. An "OR" line with editing allowed
            // does so only while its price is "0"; with a price such as "1500.00" the quantity
            // ends it. Other departments end at the quantity.
            nextLine = (dept != QLatin1String("MD") && !orEdit) || (orEdit && g.TextMatrix(row, chgPrice) != QLatin1String("0"));
        }
    }
    // Replaces the answer above: at the quantity, a fixed rate ends the line and any other goes on
    // to the price.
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
    // Row 0 holds the captions, so moving up stops at row 1.
    if (r < 1 || r >= g.Rows())
        return;
    // The tests look at the row being moved to, not the one being left, since that is where the
    // editor would open.
    const QString dept = g.TextMatrix(r, chgDept);
    if (col == chgPrice && dept != QLatin1String("MD") && (dept != QLatin1String("OR") || !gSettings->EditORAmount()) && !gIsAllowEditAmount)
        return;
    if (dept.isEmpty() && col > chgDept)
        return;
    if (g.TextMatrix(r, chgDesc).isEmpty() && col > chgDesc)
        return;
    openEditor(r, col);
}

// Sends the user back to a cell to type again. A negative clearFrom leaves the line as it is. The
// text is cleared after openEditor, which has just loaded the cell's value, and Step::Leave keeps
// Enter from moving on.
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
    // Runs to the last column, hidden ones included, so that no package, AR code or first price of
    // the old item stays behind on the line.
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
    // Only with this flag may an OR procedure's line be complete without an amount. The flag is
    // read now, and the item when the rule is applied.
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

// A line belongs to a package when its package cell is filled. A row outside the data gives false,
// so callers need not test it first.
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
    // Before loading there is no grid to look at, so this test must come first; Set_Patient can be
    // called that early.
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
        // Quantity and surcharge are worked out on the exact price and rounded once at the end:
        // 33.33 times 3 is 99.99, and with the quarter added 124.9875, which is then rounded.
        const entry::ExactMoney amount = exactPrice(r).times(quantityOf(r));
        setMoney(r, chgAmount, (stat ? amount + amount.percent(entry::Decimal::whole(25)) : amount).rounded());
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
            // The tag is asked for only when the patient is not an outpatient and the setting
            // demands it; otherwise the package list opens directly.
            if (!Check_OutPatientAdmission() && gSettings->DisablePackageIfNotTagged() && !Check_HasPackage(m_patient.txtId.trimmed())) {
                MsgBox(QStringLiteral("Sorry, no package was tagged for this patient.") + vbCrLf + vbCrLf + QStringLiteral("Please call the Admitting Department."),
                       vbInformation, kNotification);
            } else {
                frmListPackage& picker = form<frmListPackage>();
                // The picker is given both grids before it is shown. Show is modal, so the rows
                // are marked only after the user has closed it.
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
            Take_PresentRoom();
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
            // Must come before the line is removed or cleared, since the department and item that
            // identify its package items are read from that row.
            Remove_PackageItems(g.TextMatrix(row, chgDept), g.TextMatrix(row, chgItem), *mshflexPackageItems);
            // Two rows mean the captions and a single line. That line is emptied instead of
            // removed, so there is still one to type into.
            if (g.Rows() > 2) {
                g.RemoveItem(row);
                // The line that moved up into the gap, or the last one: after deleting row 3 of 3,
                // Rows() is 3 and the result is row 2. Whether STAT can be chosen then depends on
                // that line.
                const int now = std::min(row, g.Rows() - 1);
                fraStat->setEnabled(lineComplete(now));
            } else {
                clearLine(row, chgDept);
                fraStat->setEnabled(false);
            }
            // Removal leaves a gap in the line numbers, so they are written afresh from 1.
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
                // The package items are in a grid of their own, which Init_EntryGrid does not
                // touch; left there, they would belong to lines that no longer exist.
                mshflexPackageItems->clearRows();
            }
            break;
        default:
            break;
        }
    } catch (const std::exception& e) {
        // Save is enabled again after any error, so that a save broken off halfway cannot leave it
        // disabled.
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
            // A row without a slip number has nothing to reprint and is passed over in silence.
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
            // The button's own caption holds the state: "View All" means the list is small now.
            // Changing that text in buildControls alone would break the switch.
            const bool enlarge = cmdOption(2)->text() == QLatin1String("View All");
            cmdOption(2)->setText(enlarge ? QStringLiteral("Close") : QStringLiteral("View All"));
            Command1(6)->setVisible(!enlarge);
            Command1(5)->setVisible(!enlarge);
            // The department list's frame and the entry grid's frame give
            // the list their room.
            for (QWidget* frame : {lvwDepartments->parentWidget(), mshflexEntry->parentWidget()})
                if (frame)
                    frame->setVisible(!enlarge);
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

bool frmCharge::revenueLocation(const QString& dept)
{
    const QStringList listed = Listed_Departments();
    // The locations are read for the whole list at once and kept while the list stays the same;
    // any difference in it causes a new read.
    if (listed != m_locationsOf) {
        // Both are emptied before the query, and m_locationsOf is set only after it. If the query
        // throws, the next call therefore finds a difference and tries again.
        m_locations.clear();
        m_locationsOf.clear();
        if (!listed.isEmpty()) {
            // One placeholder for each code, so three departments give "?, ?, ?", with the codes
            // bound as values and not written into the statement.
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
    // A department outside the list was not part of the joint read and is looked up on its own.
    if (!listedHere)
        return Get_RevenueLocation(dept);
    const auto found = m_locations.constFind(key);
    if (found == m_locations.constEnd())
        return false; // gRevenueLocation keeps its value, as Get_RevenueLocation leaves it
    // The location goes to the caller through this global; the return value says only whether it
    // is non-empty.
    gRevenueLocation = found.value();
    return !gRevenueLocation.isEmpty();
}

entry::ServiceQuote frmCharge::quoteFor(const QString& dept, const clsCodeSearchRecord& service)
{
    return quoteFor(dept, service, m_patient);
}

entry::ServiceQuote frmCharge::quoteFor(const QString& dept, const clsCodeSearchRecord& service, const ChargePatient& patient)
{
    entry::ServiceQuote quote = entry::ServiceQuote::forPatient(patient, dept, service);
    // The original function is copied first, because the member is replaced below; calling the
    // member from the new one would call itself without end.
    const std::function<QString()> ask = quote.patientTypeLetter;
    // Admission, visit kind and room together, as in "A12|I|201". A change in any of them makes
    // the kept letter stale and has it asked for again.
    const QString of = patient.txtId.trimmed() + QLatin1Char('|') + (quote.visit ? QStringLiteral("O") : QStringLiteral("I"))
        + QLatin1Char('|') + patient.txtRoom;
    // Nothing is asked until the letter is needed. The key is stored after the answer, so a failed
    // question is repeated next time. The function holds this form's pointer, so the quote must
    // not outlive the form.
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
        // The section is copied into the function, which thus does not depend on the search
        // record; gORProceduresAllSection is read when the function is called.
        quote.orProcedure = [section] { return vb::Trim(section) == QLatin1String("PRC") || gORProceduresAllSection; };
    }
    return quote;
}

// An empty code is kept like any other and not looked up again, while a lookup that throws stores
// nothing. Department "or" with flag "1" is kept under "OR|1". Form_Load empties the store.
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
    // The parts are joined by colons, as in "DOCTOR MEAL:S100:20:150:lunch". The remarks come
    // last, so a colon typed in them does not shift the parts before.
    Save_StationLog(idNum, QStringLiteral("DOCTOR MEAL:") + slip + QStringLiteral(":") + itemCode + QStringLiteral(":") + amount + QStringLiteral(":") + remarks,
                    userID, QStringLiteral("OR"));
}
