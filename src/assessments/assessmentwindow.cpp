/*
 * Runs the assessment entry window in its three kinds, cash, walk-in and clinical, which share the
 * grid and the save but differ in header, prompts and checks. The grid itself holds the lines
 * being typed: Enter in the text box goes to the column's handler, and the Step it returns decides
 * whether finishEnter may append a row and move on. A second grid holds the items of packages and
 * is emptied or trimmed together with the lines. A save checks the rows, asks for a signature,
 * then draws the number and posts the lines in one transaction before the window is reset and the
 * slip printed. Set_Patient loads the window and decides which room the lines are priced for, and
 * the save tests that room again.
 */
#include "assessments/assessmentwindow.h"
#include "components/keypreview.h"
#include "assessments/assessmentwindow_p.h"

#include "entry/entryhelpers.h"
#include "components/clsCodeSearch.h"
#include "components/clsDrug.h"
#include "components/clsListDrugs.h"

#include "components/clsCurrentuser.h"
#include "shared/clientprofile.h"
#include "shared/gridbinding.h"
#include "entry/chargedialogs.h"
#include "entry/frmMarkUp.h"
#include "platform/db/connection.h"
#include "platform/ui/celleditor.h"
#include "platform/ui/fit.h"
#include "platform/ui/guard.h"
#include "platform/ui/msgbox.h"
#include "platform/vb/vb.h"
#include "shared/clsSettings.h"
#include "shared/frmCdfViewing.h"
#include "shared/frmRequestingDoctor.h"
#include "shared/frmTransaction_UserValidation.h"
#include "shared/globals.h"
#include "shared/modCDFBalance.h"
#include "shared/modCommon.h"
#include "shared/modHospitalInfo.h"
#include "shared/modLookups.h"
#include "shared/modPatientRoom.h"
#include "shared/modRates.h"
#include "shared/modReports.h"
#include "shared/modUserRights.h"
#include "receivables/frmCashCM.h"

#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace assessmentwindow;

using entry::codeSearch;
using entry::drug;
using entry::drugList;
using entry::lead;
using entry::slipDate;

// ---- Layout ----------------------------------------------------------------------

AssessmentWindow::AssessmentWindow(AssessmentKind kind)
    : m_kind(kind), m_columns(kind == AssessmentKind::WalkIn ? 11 : asChoices + 1)
{
}

// An index outside 0 to 4 gives null, so a caller has to test the result. The index is the one
// Command1_Click switches on.
QPushButton* AssessmentWindow::Command1(int index) const
{
    return index >= 0 && index < 5 ? m_command1[index].data() : nullptr;
}

// Index 0 is Reprint and 1 is Revoke; an index outside that range gives null.
QPushButton* AssessmentWindow::cmdOption(int index) const
{
    return index >= 0 && index < 2 ? m_cmdOption[index].data() : nullptr;
}

QWidget* AssessmentWindow::createWindow()
{
    // The clinical window is shown modally over the chart.
    if (m_kind == AssessmentKind::Clinical)
        return new QDialog;
    return Form::createWindow();
}

AssessmentWindow::EntryColumns AssessmentWindow::entryColumns() const
{
    // The first eight columns are given by position and must follow the order of the members of
    // EntryColumns. The shared entry code then reads and fills the grid through this map, so a
    // moved column has to be changed here too.
    EntryColumns c{asDept, asItem, asDesc, asQty, asPrice, asAmount, asLocation, asARCode};
    c.basePrice = asFloorPrice;
    c.stat = asStat;
    c.psi = asPSI;
    return c;
}

// Controls a kind does not use are never made: the walk-in window has txtName and no patient
// header, the other two have the header and no txtName. Code that touches either has to look at
// the kind or the pointer first.
void AssessmentWindow::buildControls(QWidget* w)
{
    w->setWindowTitle(m_kind == AssessmentKind::Clinical ? QStringLiteral("Assessment Entry For Clinical Department")
                                                         : QStringLiteral("Assessment Entry"));
    QVBoxLayout* v = nullptr;
    QWidget* body = buildBody(w, v);

    if (m_kind == AssessmentKind::WalkIn) {
        auto* row = new QHBoxLayout;
        auto* label = new QLabel(QStringLiteral("PATIENT NAME :"), body);
        label->setObjectName(QStringLiteral("lblInfo"));
        row->addWidget(label);
        txtName = addControl<QLineEdit>(body, "txtName");
        txtName->setMaxLength(100);
        row->addWidget(txtName, 1);
        lblDeptCode = addControl<QLabel>(body, "lblDeptCode");
        row->addWidget(lblDeptCode);
        v->addLayout(row);
    } else {
        auto* header = new QGridLayout;
        // buildHeader gives back the grid row below the fields it laid out, which the diagnosis
        // and the department code then share.
        const int next = buildHeader(body, header,
                                     {{"txtPatient", "Patient Name"}, {"txtDoctor1", "Admitting Dr.:"}, {"txtDoctor2", "Attending Dr.:"}, {"txtDoctor3", "Attending Dr.:"}, {"txtId", "Admission#"}, {"txtPno", "Hospital#"}, {"txtDateAdmitted", "ADM. Date"}, {"txtDob", "Birthdate"}, {"txtRoom", "Room #"}, {"txtDateDischarged", "DCR. Date"}, {"txtAge", "Age"}, {"txtSex", "Sex"}, {"txtBloodType", "B.T."}, {"txtStatus", "Status"}, {"txtAdiet", "Diet"}});
        // A diagnosis is longer than the other values: it goes on the row
        // below, beside the department code, across the columns rather than
        // widening one of them.
        auto* diagnosis = addControl<QLineEdit>(body, "txtDiagnosis");
        diagnosis->setReadOnly(true);
        txtDiagnosis = diagnosis;
        header->addWidget(new QLabel(QStringLiteral("Diag."), body), next, 2);
        header->addWidget(diagnosis, next, 3, 1, 5);
        // Wide enough for the longest names, dates and diagnoses they hold.
        for (QLineEdit* doctor : {txtDoctor1.data(), txtDoctor2.data(), txtDoctor3.data()})
            fitToText(doctor, QString::fromLatin1(kLongestDoctorName));
        for (QLineEdit* date : {txtDateAdmitted.data(), txtDateDischarged.data()})
            fitToText(date, QString::fromLatin1(kLongestDateTime));
        fitToText(txtDiagnosis, QString::fromLatin1(kLongestDiagnosis));
        fitToText(txtPatient, QString::fromLatin1(kLongestPatientName));
        fitToText(txtId, QStringLiteral("0000000B"));
        lblDeptCode = addControl<QLabel>(body, "lblDeptCode");
        header->addWidget(lblDeptCode, next, 0);
        v->addLayout(header);
    }

    auto* middle = new QHBoxLayout;
    buildDepartments(body, middle);
    buildEntryGrid(body, middle, 170);
    for (int c : {asDesc, asAmount})
        m_editor->setKeyFilter(c, CellEditor::UpperCase);
    // The walk-in price cell is not held to digits by eventFilter, so letters can be typed there
    // and are turned to capitals like those of the description.
    if (m_kind == AssessmentKind::WalkIn)
        m_editor->setKeyFilter(asPrice, CellEditor::UpperCase);

    auto* side = new QVBoxLayout;
    const bool walkIn = m_kind == AssessmentKind::WalkIn;
    const char* captions[] = {"&Save", "&Ignore", "E&xit", walkIn ? "Refresh" : "&Refresh", "&Delete"};
    for (int k = 0; k < 5; ++k) {
        // The button's position is also its case in Command1_Click, so the captions and that
        // switch have to keep the same order. The handlers copy k, because the loop is long over
        // when a click arrives.
        m_command1[k] = addButton(body, QString::fromLatin1(captions[k]), QStringLiteral("Command1_%1").arg(k));
        connect(m_command1[k], &QPushButton::clicked, this, [this, k] { Command1_Click(k); });
        side->addWidget(m_command1[k]);
    }
    cmdCDF = addButton(body, QStringLiteral("CDF"), QStringLiteral("cmdCDF"));
    cmdCDF->setEnabled(false);
    cmdCDF->setVisible(walkIn);
    connect(cmdCDF, &QPushButton::clicked, this, &AssessmentWindow::cmdCDF_Click);
    side->addWidget(cmdCDF);
    side->addStretch();
    middle->addLayout(side);
    v->addLayout(middle, 1);
    buildPackageGrids(body);

    QHBoxLayout* bottom = buildList(body,
                                    m_kind == AssessmentKind::Cash         ? QStringLiteral("List of Assessment Entered")
                                        : m_kind == AssessmentKind::WalkIn ? QStringLiteral("List of Cash Assessment Entered")
                                                                           : QStringLiteral("List of Assessments Entered"),
                                    QStringLiteral("No Assessment Entered"), 130);
    layOutList();
    MSHFlexList->setEnabled(false);
    lblNote->setText(m_kind == AssessmentKind::Cash
                         ? QStringLiteral("NOTE:  To revoke assessment, click on the list of cash assessment entered.Use the Arrow "
                                          "Keys to choose and then press the Enter Key or Double Click the Assessment..")
                         : QStringLiteral("Note  :  To revoke assessment, click on the list of cash assessment entered.Use the "
                                          "Arrow Keys to choose and then press the Enter Key or Double Click the Assessment.."));
    const char* options[] = {"Reprint", "Revoke"};
    for (int k = 0; k < 2; ++k) {
        m_cmdOption[k] = addButton(fraList, QString::fromLatin1(options[k]), QStringLiteral("cmdOption_%1").arg(k));
        m_cmdOption[k]->setEnabled(false);
        connect(m_cmdOption[k], &QPushButton::clicked, this, [this, k] { cmdOption_Click(k); });
        bottom->addWidget(m_cmdOption[k]);
    }
    cmdCashCM = addButton(fraList, QStringLiteral("Cash Credit Memo"), QStringLiteral("cmdCashCM"));
    cmdCashCM->setEnabled(false);
    cmdCashCM->hide();
    connect(cmdCashCM, &QPushButton::clicked, this, [this] { Guarded([this] { Open_CashCM(txtId->text(), txtPatient->text(), MSHFlexList->TextMatrix(MSHFlexList->Row(), alNumber)); }); });
    bottom->addWidget(cmdCashCM);
    v->addWidget(fraList);

    connect(mshflexEntry, &FlexGrid::Click, this, [this] { mshflexEntry_EnterCell(); });
    connect(mshflexEntry, &FlexGrid::LeaveCell, this, [this] { mshflexEntry_LeaveCell(); });
    connect(lvwDepartments, &QTreeWidget::itemDoubleClicked, this, &AssessmentWindow::lvwDepartments_DblClick);
    connect(MSHFlexList, &FlexGrid::Click, this, [this] { MSHFlexList_Click(); });
    connect(MSHFlexList, &FlexGrid::DblClick, this, [this] { Guarded([this] { MSHFlexList_DblClick(); }); });

    // The window sees every key first: an apostrophe never reaches a box,
    // F3 removes the grid's current line.
    w->installEventFilter(this);
    // This comes after all the controls are built, since findChildren sees only what exists now. A
    // box added to the window later would need the filter put on it separately.
    for (QWidget* child : w->findChildren<QWidget*>())
        child->installEventFilter(this);
    w->resize(1200, 720);
}

void AssessmentWindow::Form_Load()
{
    resetWindow();
}

// The load steps, run again after every save.
void AssessmentWindow::resetWindow()
{
    // Besides the first load, this is the step that lowers the flag after a successful save; the
    // failed ones lower it in their own catch blocks.
    gIsSaving = false;
    if (txtName)
        txtName->clear();
    // The walk-in window leaves the requesting doctor alone here and clears it in Save_Assessment,
    // just before its lines are written.
    if (m_kind != AssessmentKind::WalkIn) {
        gRequestingDoctorID.clear();
        gRequestingDoctorName.clear();
    }
    Init_EntryGrid();
    MSHFlexList->setEnabled(false);
}

void AssessmentWindow::Form_Activate()
{
    // The walk-in window does not reread its list on activation; its Refresh button does that.
    if (m_kind == AssessmentKind::WalkIn)
        return;
    Guarded([this] { Load_AssessmentList(); });
}

void AssessmentWindow::Set_Patient(const ChargePatient& patient)
{
    // Loading comes first because the steps below work on the grid, the header and the CDF button,
    // which must exist by then.
    Load();
    // Both numbers are trimmed, so padding alone never makes the same patient look like another
    // one, which would throw away the lines on the screen.
    const bool another = patient.txtId.trimmed() != m_patient.txtId.trimmed();
    // Lines on the screen were priced for the room it shows: they keep it,
    // and their save is refused when the patient has moved since. Otherwise
    // the window shows the room the patient is in now, and prices for its
    // class.
    const QString room = !another && Has_UnsavedLines() ? m_patient.txtRoom
                                                        : Get_PresentRoom(db(), patient.txtId, patient.txtPno, patient.txtRoom);
    // The stored patient is replaced only after the room is settled, because that choice still
    // needs the old patient's number and room. The room is then put back over the one that came
    // with the new record.
    m_patient = patient;
    m_patient.txtRoom = room;
    if (another) {
        // Lines typed for one patient never go out under another.
        mshflexPackageItems->clearRows();
        mshflexPackageItems->setCols(8);
        Init_EntryGrid();
    }
    if (m_kind != AssessmentKind::WalkIn) {
        showPatientHeader();
        // The CDF balance is the assessed patient's, tested whenever the
        // patient is taken.
        bool balance = false;
        if (isClient("TAVO")) {
            try {
                balance = Get_CDFBalance(m_patient.txtId, m_patient.txtPno);
            } catch (const std::exception&) {
                // Without a balance the button stays hidden.
            }
        }
        cmdCDF->setEnabled(balance);
        cmdCDF->setVisible(balance);
    }
}

void AssessmentWindow::focusEntry()
{
    // An open editor only gets the focus back. Going through mshflexEntry_EnterCell would reopen
    // it and load the cell's text over whatever had been typed but not entered.
    if (m_editor->isEditing())
        txtEntry->setFocus(Qt::OtherFocusReason);
    else
        mshflexEntry_EnterCell();
}

// ---- The entry grid -------------------------------------------------------------

QString AssessmentWindow::cell(int row, int col) const
{
    return mshflexEntry->TextMatrix(row, col);
}

void AssessmentWindow::setCell(int row, int col, const QString& text)
{
    // A column the kind does not have is passed over: the walk-in grid has 11 columns, 0 to 10,
    // and the others go up to asChoices. Steps shared by the kinds can therefore write without
    // testing the width.
    if (col < m_columns)
        mshflexEntry->setTextMatrix(row, col, text);
}

void AssessmentWindow::clearLine(int row, int fromCol, int toCol)
{
    // toCol is cleared too, and a range that runs past the kind's last column is cut there.
    for (int c = fromCol; c <= toCol && c < m_columns; ++c)
        mshflexEntry->setTextMatrix(row, c, QString());
}

void AssessmentWindow::setLocked(std::initializer_list<int> columns)
{
    // The new list replaces the old one whole. Slots left over hold 0, which makes Is_LockedColumn
    // answer true for column 0; that does no harm, as editing starts at asDept. A seventh column
    // would be dropped.
    int i = 0;
    for (int& entry : m_locked)
        entry = 0;
    for (int c : columns)
        if (i < 6)
            m_locked[i++] = c;
}

void AssessmentWindow::Init_EntryGrid()
{
    FlexGrid& g = *mshflexEntry;
    // The counter follows the number of data rows: 1 for the fresh grid, one more in Add_EntryRow,
    // and one less wherever a row is removed. The number of the next line is taken from it.
    m_lineCounter = 1;
    Load_HospitalInfo();
    initEntryGrid(QStringLiteral("<# |<Dept.Code|<Item Code|< Item   Description    |<Quantity |<Unit Price|<Amount "), m_columns,
                  QStringLiteral(" 1"));
    g.setRow(1);
    g.setCol(asDept);
    Show_CellEditor(asDept, 1);
}

bool AssessmentWindow::Is_LockedColumn(int col) const
{
    for (int entry : m_locked)
        if (entry == col)
            return true;
    return false;
}

QString AssessmentWindow::prompt(int col) const
{
    if (m_kind == AssessmentKind::Cash) {
        switch (col) {
        case asDept:
            return QStringLiteral("Enter Department Code.");
        case asItem:
            return QStringLiteral("Enter the Service Code or First letters of Service Name then Press the <Enter> Key");
        case asQty:
            return QStringLiteral("Enter quantity to charge.");
        case asPrice:
            return QStringLiteral("Enter unit price.");
        case asAmount:
            return QStringLiteral("Enter total amount to charge.");
        default:
            return QString();
        }
    }
    switch (col) {
    case asDept:
        return QStringLiteral("Type the Department Code.(See Department Codes for the list)");
    case asItem:
        return QStringLiteral("Type the Service Code or First letters of Service Name then Press the <Enter> Key.");
    case asQty:
        return QStringLiteral("Type quantity to charge.");
    case asAmount:
        return QStringLiteral("Type the total amount to charge.");
    default:
        return QString();
    }
}

void AssessmentWindow::Show_CellEditor(int col, int row)
{
    FlexGrid& g = *mshflexEntry;
    if (!g.isDataRow(row) || col < 0 || col >= m_columns)
        return;
    // Only the columns from department to amount can be typed in, less those locked for the line.
    // Any other cell just has its text shown in the box, with no editor open.
    const bool editable = col >= asDept && col <= asAmount && !Is_LockedColumn(col);
    if (!editable) {
        m_editor->cancel();
        txtEntry->setText(g.TextMatrix(row, col));
        return;
    }
    // A line is filled from the left: department, then item. The editor
    // leaves the cell it was on.
    if ((g.TextMatrix(row, asDept).isEmpty() && col > asDept) || (g.TextMatrix(row, asDesc).isEmpty() && col > asDesc)) {
        m_editor->cancel();
        return;
    }
    const QString p = prompt(col);
    // A column without a prompt, the description for instance, leaves the message of the cell
    // before it standing.
    if (!p.isEmpty())
        lblMessage->setText(p);
    m_editor->cancel();
    // The editor is opened for the one cell that has just passed the tests above. The next cell
    // has to come through here again, so a change in the locks takes effect with the next move.
    m_editor->setEditableColumns({col});
    m_editor->setMaxLength(asDept, 3);
    m_editor->setMaxLength(asItem, 8);
    m_editor->setMaxLength(asDesc, 35);
    // The box is filled only when the editor really opened, and its text is selected so that
    // typing replaces the old value.
    if (m_editor->edit(row, col)) {
        txtEntry->setText(g.TextMatrix(row, col));
        txtEntry->selectAll();
    }
}

void AssessmentWindow::cmdCDF_Click()
{
    Guarded([] { form<frmCdfViewing>().Show(vbModal); });
}

// A department picked from the list goes into the current line's department
// cell.
void AssessmentWindow::lvwDepartments_DblClick(QTreeWidgetItem* item)
{
    if (!item || mshflexEntry->Col() != asDept)
        return;
    // The editor has to be open before the code is put in, because opening it loads the cell's
    // present text into the box. The picked code is not yet entered: Enter still has to be
    // pressed, which runs the same department checks as for a typed code.
    Show_CellEditor(asDept, mshflexEntry->Row());
    txtEntry->setText(item->text(0));
    txtEntry->setFocus();
}

void AssessmentWindow::mshflexEntry_EnterCell()
{
    FlexGrid& g = *mshflexEntry;
    const int row = g.Row();
    if (!g.isDataRow(row))
        return;
    try {
        // The locks describe one row at a time, so they are worked out for this row before
        // Show_CellEditor tests them. The other order would judge the cell by the locks of the
        // line just left.
        Set_LockedColumns(row);
        Show_CellEditor(g.Col(), row);
        if (m_editor->isEditing())
            txtEntry->setFocus();
    } catch (const std::exception&) {
        // A cell that cannot be entered simply gets no editor.
    }
}

void AssessmentWindow::mshflexEntry_LeaveCell()
{
    FlexGrid& g = *mshflexEntry;
    const int row = g.Row();
    if (!g.isDataRow(row) || g.Col() >= 8)
        return;
    try {
        // Rows() counts the heading too. With a maximum of 10, a grid of 10 rows holds 9 lines and
        // may still get its tenth; at 11 rows nothing is added. A maximum of 0 means no limit.
        if ((gAssessmentMaxItems == 0 || g.Rows() <= gAssessmentMaxItems) && Is_RowComplete(row))
            Add_EntryRow(row);
    } catch (const std::exception&) {
        // Completeness that cannot be read appends nothing.
    }
}

entry::CompletePolicy AssessmentWindow::completePolicy() const
{
    // One policy serves the appending of rows, the check before a save and the posting, so that a
    // line counted complete while typing is judged the same way when it is saved.
    entry::CompletePolicy p;
    if (m_kind == AssessmentKind::Clinical) {
        // The clinical window wants every cell filled, whatever it holds.
        p.amountRequired = true;
        p.amountShown = false;
        return p;
    }
    p.amountShown = gIsShowAmount;
    // Only the cash window, and only with the setting on, lets an OR procedure stand complete
    // without an amount; other items there still follow the usual rule.
    if (m_kind == AssessmentKind::Cash && gIsAllowZeroAmountForORProcedures)
        p.completeWithoutAmount = [](const entry::EntryLine& l) { return Is_ORProcedure(l.item.trimmed()); };
    return p;
}

bool AssessmentWindow::Is_RowComplete(int row) const
{
    return rowComplete(row, completePolicy());
}

void AssessmentWindow::Add_EntryRow(int row)
{
    // The number offered to the new line is one above the counter, and the counter moves only if a
    // row was really appended. With 3 lines the new one is numbered 4, and a refused append leaves
    // the counter at 3.
    if (appendEntryRow(
            row, [this](int r) { return Is_RowComplete(r); }, m_lineCounter + 1))
        ++m_lineCounter;
}

bool AssessmentWindow::Is_ListedDepartment(const QString& code) const
{
    return entry::isListedDepartment(Listed_Departments(), code);
}

bool AssessmentWindow::Is_DuplicateItem(const QString& code) const
{
    return duplicateInGrid(mshflexEntry->Row(), code);
}

bool AssessmentWindow::Has_RowEntry(int row) const
{
    // The count goes up to the kind's last column, so a value left in a column beyond the amount
    // can still make a row count as entered.
    return rowHasData(row, m_columns - 1);
}

bool AssessmentWindow::Has_UnsavedLines() const
{
    // One filled cell in one row is enough. Set_Patient relies on this to keep the room that the
    // lines were priced for.
    for (int r = 1; r < mshflexEntry->Rows(); ++r)
        if (Has_RowEntry(r))
            return true;
    return false;
}

void AssessmentWindow::Remove_EntryRow(int row)
{
    FlexGrid& g = *mshflexEntry;
    if (!g.isDataRow(row))
        return;
    // A package line takes its component items with it.
    if (m_kind != AssessmentKind::Clinical)
        Remove_PackageItems(g.TextMatrix(row, asDept), g.TextMatrix(row, asItem), *mshflexPackageItems);
    m_editor->cancel();
    // The first line is emptied and not removed, even when others follow, so the grid always keeps
    // a data row to type in. The walk-in window leaves its line number in place; the other two
    // clear that as well.
    if (row == 1) {
        if (m_kind == AssessmentKind::WalkIn)
            clearLine(1, asDept, 10);
        else
            clearLine(1, 0, m_columns - 1);
    } else {
        g.RemoveItem(row);
        --m_lineCounter;
    }
    if (m_kind != AssessmentKind::WalkIn)
        g.setCol(asDept);
    // Typing goes on at the last line, wherever the removed one stood.
    const int last = g.Rows() - 1;
    txtEntry->setText(g.TextMatrix(last, asDept));
    Show_CellEditor(asDept, last);
    if (m_editor->isEditing())
        txtEntry->setFocus();
}

AssessmentWindow::Step AssessmentWindow::findStockItem(int row, QString& text, bool refuseInactive)
{
    // Text whose lead is not above zero is taken to the drug list first, and the choice made there
    // is then searched exactly as a typed code would be.
    if (lead(text) <= 0)
        text = drugList().ShowList(text, false, gRevenueLocation);
    // The search fills this shared drug record, and the checks below read it, so nothing else may
    // search between the two. With room-class rates on, the admission number goes along with the
    // search.
    DrugItem& d = drug();
    const bool found = gSettings->InventoryRoomClassRate() ? d.SearchDrug(text, gRevenueLocation, QString(), txtId->text())
                                                           : d.SearchDrug(text, gRevenueLocation);
    if (!found) {
        MsgBox(QStringLiteral("Code does not exist."), vbInformation, kNotification);
        return Step::Stop;
    }
    if (refuseInactive && d.Status) {
        MsgBox(QStringLiteral("Record is inactive. Please enter an active item."), vbExclamation, kNotification);
        return Step::Stop;
    }
    // From here on the text is the record's own code instead of what was typed, so the duplicate
    // test and the caller both work with the stored form.
    text = d.DrugCode;
    if (Is_DuplicateItem(d.DrugCode)) {
        MsgBox(QStringLiteral("Can't charge the same Medicine/Supply."), vbInformation, kNotification);
        setCell(row, asDesc, QString());
        return Step::Stop;
    }
    if (gAllowZeroOnHand && d.Invent.StockOnHand <= entry::Decimal()) {
        MsgBox(d.DrugName + QStringLiteral(" has no stocks left. The system can't process the specified item."), vbCritical,
               kNotification);
        return Step::Stop;
    }
    return Step::Continue;
}

AssessmentWindow::Step AssessmentWindow::pickService(int row, QString& text, const QString& duplicateMessage)
{
    clsCodeSearch& search = codeSearch();
    // The department is set before the search starts, because the search object keeps it from one
    // call to the next and would otherwise still hold that of the line handled before.
    search.OtherSectionID = cell(row, asDept).trimmed();
    // The record is taken before the search and read after it: it belongs to the search object,
    // which fills it when a service is found.
    const clsCodeSearchRecord* record = search.OtherRevenueRecord();
    if (!search.SearchListing(text.trimmed(), clsCodeSearch::kOtherRevenue, true))
        return Step::Stop;
    text = record->ResultCode();
    if (Is_DuplicateItem(text)) {
        MsgBox(duplicateMessage, vbInformation, kNotification);
        return Step::Stop;
    }
    // Package items are loaded only after the duplicate test has passed. Loaded earlier, a refused
    // package would leave its items behind with no line they belong to.
    Load_PackageItems(cell(row, asDept), text, *mshflexPackageItems);
    setCell(row, asItem, record->ResultCode());
    setCell(row, asDesc, record->OtherRevenue());
    // A quantity already typed is kept; only an empty cell starts at 1.
    if (cell(row, asQty).isEmpty())
        setCell(row, asQty, QStringLiteral("1"));
    return Step::Continue;
}

entry::Money AssessmentWindow::money(double stored)
{
    // A stored value that cannot be held as money gives a default Money rather than an error, so
    // callers need no test of their own.
    return entry::Money::fromDouble(stored).value_or(entry::Money());
}

entry::Decimal AssessmentWindow::quantity(int row) const
{
    // An empty or unreadable cell gives a default Decimal, so pricing can go on with a line whose
    // quantity has not been entered yet.
    return entry::Decimal::parse(cell(row, asQty)).value_or(entry::Decimal());
}

entry::Decimal AssessmentWindow::statRate()
{
    return entry::Decimal::fromDouble(gCashStatRate).value_or(entry::Decimal());
}

bool AssessmentWindow::askStat(int row)
{
    // When the question is switched off, the row's stat cell and gStatAnswer both keep what they
    // had. When it is asked, No is the default button and either answer is written to both places.
    if (!gIsStat)
        return false;
    const bool stat = MsgBox(QStringLiteral("Is it Stat/Holiday?"), vbQuestion | vbYesNo | vbDefaultButton2, kConfirmation) == vbYes;
    gStatAnswer = stat ? QStringLiteral("Y") : QStringLiteral("N");
    setCell(row, asStat, gStatAnswer);
    return stat;
}

// The result is either a price that passed the check or the Step that ends the entry. Outside the
// walk-in window, lines of department OX and lines whose PSI cell holds "1" skip the check and go
// on with the price they have, without reaching Enter_UnitPrice.
std::variant<AssessmentWindow::Step, entry::Money> AssessmentWindow::typedPrice(int row, QString& text)
{
    if (m_kind != AssessmentKind::WalkIn && (cell(row, asDept).trimmed() == QLatin1String("OX") || cell(row, asPSI).trimmed() == QLatin1String("1")))
        return Step::Continue;
    const entry::PriceCheck c = entry::checkPrice(text);
    if (c.refusal == entry::Refusal::None)
        return c.value;
    MsgBox(entry::priceRefusalText(c.refusal), vbInformation, kNotification);
    // A refused price is replaced by the one the cell still holds, so the bad text is not carried
    // further.
    text = cell(row, asPrice);
    return Step::Stop;
}

entry::Money AssessmentWindow::markedUp(int row, entry::Money price)
{
    // A line that is not an OR procedure keeps this empty set of choices, so its price gets no
    // mark-up from this call.
    entry::LineChoices chosen;
    if (cell(row, asDept).trimmed() == QLatin1String("OR") && Is_ORProcedure(cell(row, asItem).trimmed())) {
        Get_ServerDate();
        // The mark-up is this line's: nothing is left over from an earlier one.
        gMarkUpValue = 0;
        form<frmMarkUp>().Show(vbModal);
        chosen.markUp = Get_ChosenMarkUp();
    }
    // This replaces the whole choices cell, any units kept there included. A caller that needs the
    // units has to store them with keepUnits after this call, not before it.
    setChoices(row, chosen);
    return entry::applyMarkUp(entry::ExactMoney(price), chosen.markUp).price;
}

entry::LineChoices AssessmentWindow::choices(int row) const
{
    return entry::LineChoices::fromText(cell(row, asChoices));
}

void AssessmentWindow::setChoices(int row, const entry::LineChoices& choices)
{
    setCell(row, asChoices, choices.toText());
}

entry::Decimal AssessmentWindow::pricedUnits(int row) const
{
    // Units kept with the line win over the quantity cell: with 3 units kept and a quantity of 1,
    // the line is priced for 3. With none kept the quantity counts.
    return choices(row).units.value_or(quantity(row));
}

void AssessmentWindow::keepUnits(int row, std::optional<entry::Decimal> units)
{
    // The cell is read before it is written, so that a mark-up stored there survives. Passing no
    // units removes those kept earlier.
    entry::LineChoices c = choices(row);
    c.units = units;
    setChoices(row, c);
}

void AssessmentWindow::readPSI(int row)
{
    // The last reading and the row's oxygen cells are emptied before the dialog opens, because the
    // test after it takes either one as proof of a new reading.
    gPSIReading = 0;
    setCell(row, asPSI, QStringLiteral("1"));
    clearLine(row, asO2Initial, asO2Tank);
    frmPSIReading& reading = form<frmPSIReading>();
    reading.Code = cell(row, asItem);
    reading.Description = cell(row, asDesc);
    // The dialog is handed the grid and the row, so the initial reading is looked for in the row's
    // own cell once the dialog has closed.
    reading.Grid = mshflexEntry;
    reading.SelectedRow = row;
    reading.Show(vbModal);
    // A dialog closed some other way counts as closed without a reading.
    if (gPSIReading <= 0 && cell(row, asO2Initial).isEmpty())
        setCell(row, asPSI, QStringLiteral("0"));
}

AssessmentWindow::Step AssessmentWindow::restartLine(int row, int clearFrom)
{
    clearLine(row, clearFrom, m_columns - 1);
    mshflexEntry->setRow(row);
    mshflexEntry->setCol(asDept);
    mshflexEntry_EnterCell();
    // Entering the cell has just loaded its text into the box, so the box is emptied after that.
    // When clearFrom lies past the department, the cell keeps its old code while the box stands
    // ready for a new one. Step::Leave tells the caller that the move has already been made.
    txtEntry->clear();
    return Step::Leave;
}

// No apostrophe reaches a box of the window.
bool AssessmentWindow::Form_KeyPress(const QKeyEvent* key)
{
    return Is_SwallowedKey(key);
}

bool AssessmentWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && isLoaded()) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (Form_KeyPress(key))
            return true;
        // F3 works from any watched control, not just the text box, and acts on the grid's current
        // row without asking first.
        if (key->key() == Qt::Key_F3) {
            Guarded([this] { Remove_EntryRow(mshflexEntry->Row()); });
            return true;
        }
        if (watched == txtEntry) {
            // The key is turned into a number that txtEntry_KeyDown tests: 13 for Enter, 37 and 39
            // for Left and Right, 38 and 40 for Up and Down. A zero leaves the key to the box and
            // to the digit test below.
            int code = CellEditor::KeyCode(key->key());
            // Home and End stay with the box; Left and Right only move cells in the walk-in window.
            if (code == 35 || code == 36 || ((code == 37 || code == 39) && m_kind != AssessmentKind::WalkIn))
                code = 0;
            if (code != 0) {
                Guarded([this, code] { txtEntry_KeyDown(code); });
                // Left and Right still move the caret.
                return code != 37 && code != 39;
            }
            // Quantities (and prices outside the walk-in window) take digits,
            // the point, the slash and the comma, which Enter reads as a
            // thousands mark or refuses: dropped, "2,5" would become 25.
            const int col = m_editor->col();
            const bool digitsOnly = col == asQty || (col == asPrice && m_kind != AssessmentKind::WalkIn);
            const QString t = key->text();
            // Only printable characters are held back: an "a" in the quantity is dropped, while
            // Backspace, whose text is not printable, passes through to the box.
            if (digitsOnly && t.size() == 1 && t.at(0).isPrint() && !t.at(0).isDigit() && t != QLatin1String(".") && t != QLatin1String("/")
                && t != QLatin1String(","))
                return true;
        }
    }
    return Form::eventFilter(watched, event);
}

void AssessmentWindow::txtEntry_KeyDown(int keyCode)
{
    FlexGrid& g = *mshflexEntry;
    if (keyCode == 38 || keyCode == 40) {
        moveVertical(keyCode == 38 ? -1 : 1);
        return;
    }
    if (keyCode == 37 || keyCode == 39) {
        mshflexEntry_EnterCell();
        return;
    }
    if (keyCode != 13)
        return;
    // The editor's own cell comes first, because the grid's current cell may have changed while
    // the editor was still open. The typed text has to go to the cell it was typed for.
    const int row = m_editor->isEditing() ? m_editor->row() : g.Row();
    const int col = m_editor->isEditing() ? m_editor->col() : g.Col();
    if (!g.isDataRow(row))
        return;
    // The handlers work on this copy and may change it, for example from a typed name to the code
    // that was found.
    QString text = txtEntry->text();
    if (stepGoesOn(enterColumn(row, col, text), text))
        finishEnter(row, col);
}

AssessmentWindow::Step AssessmentWindow::enterColumn(int row, int col, QString& text)
{
    switch (col) {
    case asDept:
        return Enter_DepartmentCode(row, text);
    case asItem:
        return Enter_ItemCode(row, text);
    case asQty:
        return Enter_Quantity(row, text);
    case asPrice: {
        // A Step in the result means that the price is already dealt with, one way or the other.
        // Only a real amount goes on to Enter_UnitPrice.
        const auto typed = typedPrice(row, text);
        if (const Step* done = std::get_if<Step>(&typed))
            return *done;
        return Enter_UnitPrice(row, text, std::get<entry::Money>(typed));
    }
    case asAmount:
        return Enter_Amount(row, text);
    default:
        // The description, like any other column without a handler, has nothing to check, so Enter
        // just moves on.
        return Step::Continue;
    }
}

void AssessmentWindow::finishEnter(int row, int col)
{
    FlexGrid& g = *mshflexEntry;
    // The new row is added before the move, so that goToNextLine finds it. The limit counts the
    // heading row, as it does in mshflexEntry_LeaveCell.
    if (col < 8 && (gAssessmentMaxItems == 0 || g.Rows() <= gAssessmentMaxItems) && Is_RowComplete(row))
        Add_EntryRow(row);
    if (Is_LastColumn(row, col)) {
        goToNextLine(row);
        return;
    }
    // The handler may just have filled in the item or the price, so the locks are worked out again
    // before the next open cell is looked for.
    Set_LockedColumns(row);
    int target = -1;
    // The first open cell to the right is taken. From the item, with the description locked and
    // the quantity open, the entry lands on the quantity.
    for (int c = col + 1; c <= asAmount; ++c) {
        if (!Is_LockedColumn(c)) {
            target = c;
            break;
        }
    }
    if (target < 0) {
        // Nothing further to type on the line: the walk-in window goes on
        // to the next line, the others keep the cell.
        if (m_kind == AssessmentKind::WalkIn) {
            goToNextLine(row);
            return;
        }
        target = col;
    }
    g.setRow(row);
    g.setCol(target);
    mshflexEntry_EnterCell();
}

void AssessmentWindow::goToNextLine(int row)
{
    FlexGrid& g = *mshflexEntry;
    // On the last row there is nothing below, for instance when the limit is reached or the line
    // is not complete, so the entry returns to the department of the same line.
    g.setRow(row < g.Rows() - 1 ? row + 1 : row);
    g.setCol(asDept);
    mshflexEntry_EnterCell();
}

void AssessmentWindow::moveVertical(int step)
{
    FlexGrid& g = *mshflexEntry;
    const int row = m_editor->isEditing() ? m_editor->row() : g.Row();
    const int col = m_editor->isEditing() ? m_editor->col() : g.Col();
    const int target = row + step;
    // The walk-in window moves first and leaves it to mshflexEntry_EnterCell whether the new cell
    // gets an editor. The others test the target beforehand and stay where they are when it could
    // not be typed in.
    if (m_kind == AssessmentKind::WalkIn) {
        if (target >= 1 && target < g.Rows())
            g.setRow(target);
        mshflexEntry_EnterCell();
        return;
    }
    if (target < 1 || target >= g.Rows())
        return;
    // The target row is asked directly, because the locks held in m_locked still describe the row
    // being left.
    if (col == asPrice && !Is_PriceOpen(target))
        return;
    if (g.TextMatrix(target, asDept).isEmpty() && col > asDept)
        return;
    if (g.TextMatrix(target, asDesc).isEmpty() && col > asDesc)
        return;
    g.setRow(target);
    g.setCol(col);
    mshflexEntry_EnterCell();
}

// ---- Entry commands ----------------------------------------------------------------

void AssessmentWindow::Command1_Click(int index)
{
    Guarded([this, index] {
        switch (index) {
        case 0:
            Save_Assessment();
            break;
        case 1:
            // Ignoring takes effect at once, with no question, unlike the deletion of a single
            // line.
            ignoreAll();
            txtEntry->setFocus();
            break;
        case 2:
            // The walk-in window closes without a question; the other two ask first.
            if (m_kind == AssessmentKind::WalkIn) {
                Unload();
            } else if (MsgBox(m_kind == AssessmentKind::Cash ? QStringLiteral("Are you sure to leave Cash Assessment?")
                                                             : QStringLiteral("Are you sure to leave Clinical Assessment?"),
                              vbQuestion | vbYesNo, kConfirmation)
                       == vbYes) {
                Unload();
            }
            break;
        case 3:
            // The patient's room is brought up to date before the list is read again. A walk-in
            // has no room to look up.
            if (m_kind != AssessmentKind::WalkIn)
                Take_PresentRoom();
            Load_AssessmentList();
            break;
        case 4:
            deleteLine();
            break;
        default:
            break;
        }
    });
}

void AssessmentWindow::ignoreAll()
{
    FlexGrid& g = *mshflexEntry;
    m_editor->cancel();
    // Rows are taken off from the bottom until the heading and one line are left. A grid of 4 rows
    // loses rows 3 and 2, and the counter goes from 3 to 1.
    while (g.Rows() > 2) {
        g.RemoveItem(g.Rows() - 1);
        --m_lineCounter;
    }
    clearLine(1, 0, m_columns - 1);
    // The package items go with the lines they came with.
    mshflexPackageItems->clearRows();
    mshflexPackageItems->setCols(8);
    g.setRow(1);
    g.setCol(asDept);
    Show_CellEditor(asDept, 1);
}

void AssessmentWindow::deleteLine()
{
    FlexGrid& g = *mshflexEntry;
    const int row = g.Row();
    if (!g.isDataRow(row))
        return;
    if (!Has_RowEntry(row)) {
        MsgBox(m_kind == AssessmentKind::Clinical ? QStringLiteral("Row can not be deleted because there are no entries yet.")
                                                  : QStringLiteral("Row cannot be deleted because there are no entries yet."),
               vbInformation, kNotification);
        return;
    }
    const QString question = m_kind == AssessmentKind::Cash ? QStringLiteral("Are you sure to delete this entry?")
        : m_kind == AssessmentKind::WalkIn                  ? QStringLiteral("Are you sure to delete the request?")
                                                            : QStringLiteral("Are you sure to delete this item?");
    if (MsgBox(question, vbQuestion | vbYesNo, m_kind == AssessmentKind::WalkIn ? kNotification : kConfirmation) != vbYes)
        return;
    m_editor->cancel();
    if (m_kind != AssessmentKind::Clinical)
        Remove_PackageItems(g.TextMatrix(row, asDept), g.TextMatrix(row, asItem), *mshflexPackageItems);
    // With more than one line the row really goes, the first one included, which F3 would only
    // empty. A sole line is emptied and keeps its number.
    if (g.Rows() > 2) {
        g.RemoveItem(row);
        --m_lineCounter;
        txtEntry->setText(g.TextMatrix(g.Row(), g.Col()));
    } else {
        txtEntry->clear();
        clearLine(row, 1, m_columns - 1);
    }
    // The lines are numbered afresh, so that deleting the second of three leaves 1 and 2, and the
    // counter gives 3 to the next one.
    for (int r = 1; r < g.Rows(); ++r)
        g.setTextMatrix(r, asLine, QString::number(r));
}

bool AssessmentWindow::Revalidate(const QString& question, int icon, const QString& title, bool withReason)
{
    for (;;) {
        // The earlier signer is wiped before each try, so a dialog that is cancelled can never
        // pass with the name of whoever signed last.
        m_signer.clear();
        frmTransaction_UserValidation& v = form<frmTransaction_UserValidation>();
        // A signature with a reason is asked for through PostOrCancel. Otherwise the cash and
        // walk-in windows ask for the assessment entry right, each with its own refusal, and the
        // clinical window sets no right here.
        if (withReason)
            v.PostOrCancel = 1;
        else if (m_kind != AssessmentKind::Clinical)
            v.RequireRight(UserRight::AssessmentEntry, m_kind == AssessmentKind::Cash ? RightsRefusal::AssessmentEntryChart : RightsRefusal::AssessmentEntryMenu);
        m_signer = v.Validate();
        m_signerName = v.signerName();
        m_signReason = v.reason();
        if (!m_signer.trimmed().isEmpty())
            return true;
        // The question decides whether to try again: Yes opens the dialog once more, and anything
        // else gives up the save or the command that asked.
        if (MsgBox(question, icon | vbYesNo, title) != vbYes)
            return false;
    }
}

QString AssessmentWindow::patientKey() const
{
    // Walk-ins have no admission number and all share one fixed key.
    return m_kind == AssessmentKind::WalkIn ? kWalkInKey : txtId->text();
}

bool AssessmentWindow::Save_Assessment()
{
    // This comes before any check or question, so a refused save asks nothing of the user and
    // changes nothing.
    if (RefusePostInDoubt())
        return false;
    FlexGrid& g = *mshflexEntry;
    const bool cash = m_kind == AssessmentKind::Cash;
    const bool walkIn = m_kind == AssessmentKind::WalkIn;
    const bool clinical = m_kind == AssessmentKind::Clinical;
    QList<assessment::GridRow> rows;
    // The heading is skipped, so grid row 1 becomes entry 0. saveRefusal pairs these rows with
    // Entry_Lines by position, and both have to run in the same order.
    for (int r = 1; r < g.Rows(); ++r)
        rows << assessment::GridRow{g.TextMatrix(r, asDept), g.TextMatrix(r, asDesc), g.TextMatrix(r, asQty), Has_RowEntry(r), Has_RowEntry(r) && Is_RowComplete(r)};
    if (const auto refusal = assessment::saveRefusal(m_kind, walkIn ? txtName->text() : QString(), rows, Entry_Lines(), completePolicy())) {
        MsgBox(refusal->text, refusal->information ? vbInformation : vbExclamation, kNotification);
        if (refusal->cancelEntry) {
            m_editor->cancel();
            txtEntry->clear();
        }
        switch (refusal->focus) {
        // A name is required of walk-ins alone, which is why txtName can be used here: the other
        // kinds never make it.
        case assessment::Refusal::Focus::Name:
            txtName->setFocus();
            break;
        case assessment::Refusal::Focus::Entry:
            txtEntry->setFocus();
            break;
        case assessment::Refusal::Focus::Grid:
            g.setFocus();
            break;
        case assessment::Refusal::Focus::None:
            break;
        }
        return false;
    }
    // No is a full stop here: nothing has been signed, drawn or written yet, and the lines stay in
    // the grid.
    if (cash && MsgBox(QStringLiteral("Please verify that the item(s) entered are true and correct. Especially the Department Code "
                                      "and the Item Code of the Procedure/Item.")
                           + QStringLiteral("\n\r") + QStringLiteral("Do you want to proceed in saving these charge(s)?"),
                       vbInformation | vbYesNo, QStringLiteral("Important Message"))
            != vbYes)
        return false;
    if (clinical && gSettings->ClinAssessRequireDx())
        Ask_RequestingDoctor(Patient().AttendingDoctorCode);
    const bool validated =
        cash     ? Revalidate(QStringLiteral("Selected charge(s) will not be saved! ") + vbCrLf + QStringLiteral("Are you sure you want to save these Charge(s)?"),
                              vbInformation, kNotification, false)
        : walkIn ? Revalidate(QStringLiteral("You have entered invalid user information. Entered assessment was not saved! ") + vbCrLf + QStringLiteral("Are you sure you want to save this assessment?"),
                              vbInformation, kConfirmation, false)
                 : Revalidate(QStringLiteral("You have entered invalid user information. Entered charges were not saved! ") + vbCrLf + QStringLiteral("Are you sure you want to save these charges?"),
                              vbInformation, kConfirmation, false);
    if (!validated)
        return false;
    // The server's date is fetched after the dialogs, however long they stayed open, and the same
    // gServerDate goes with each line and onto the slip.
    Get_ServerDate();
    // A doctor left over from another window must not be stored with a walk-in. The clearing comes
    // before the question below, so that a doctor chosen there is kept.
    if (walkIn) {
        gRequestingDoctorID.clear();
        gRequestingDoctorName.clear();
    }
    // The slip's doctor is set anew for each save and stays empty when no row calls for one.
    m_slipDoctor.clear();
    if (!clinical && Has_ORRevenueRow(g)) {
        Ask_RequestingDoctor(Patient().AttendingDoctorCode);
        m_slipDoctor = gRequestingDoctorName;
    }
    // The name is copied now because resetWindow empties the box before the slip is printed.
    const QString typedName = walkIn ? txtName->text() : QString();

    QString number;
    QString remarks;
    try {
        Transaction t;
        // The number is drawn inside the transaction, so the counter's step and the lines stand or
        // fall together. The commit is reached only after each line, the package items and the
        // room check have gone through.
        number = Draw_AssessmentNumber(db(), m_kind);
        if (number.isEmpty()) {
            MsgBox(QStringLiteral("No assessment number sequence is set for Station ") + gStationID.toString().trimmed() + QStringLiteral("."),
                   vbInformation, kNotification);
            return false;
        }
        // The flag is up only while the lines are written: both catch blocks lower it, and
        // resetWindow does so after a success.
        gIsSaving = true;
        saveLines(number, remarks, walkIn ? typedName : txtPatient->text());
        t.commit();
    } catch (const PatientTransferred& moved) {
        // Nothing is saved and the number goes back. The lines stay, priced
        // again for the room the patient is in now.
        gIsSaving = false;
        Show_PatientTransferred(moved);
        Guarded([this] { Take_PresentRoom(); });
        return false;
    } catch (const std::exception& e) {
        gIsSaving = false;
        Show_Error(e);
        return false;
    }
    // The number is remembered only once the commit is done, so it never names an assessment that
    // was rolled back.
    m_lastNumber = number;

    // Saved: the window starts afresh for the next assessment.
    mshflexPackageItems->clearRows();
    mshflexPackageItems->setCols(8);
    resetWindow();
    if (m_editor->isEditing())
        txtEntry->setFocus();
    try {
        // A walk-in slip is printed whatever the print setting says; the setting decides for the
        // other two. The collected remarks go only onto the clinical slip.
        if (walkIn || gIsPrintChargeSlip)
            printSlip(number, false, gServerDate, walkIn ? typedName : QString(), clinical ? remarks : QString());
        if (!walkIn)
            Load_AssessmentList();
    } catch (const std::exception& e) {
        // The assessment is saved; only the slip or the list failed.
        Show_Error(e);
    }
    return true;
}

void AssessmentWindow::saveLines(const QString& number, QString& remarks, const QString& patientName)
{
    FlexGrid& g = *mshflexEntry;
    const bool walkIn = m_kind == AssessmentKind::WalkIn;
    entry::PostingPolicy policy;
    policy.complete = completePolicy();
    // entry::post calls this for a line to be written. The line's own row number leads back to the
    // grid for cells that an entry line does not carry, such as remarks, specimen and the oxygen
    // readings.
    policy.writeLine = [&](Connection& c, const ChargePatient&, const entry::EntryLine& l) {
        auto cell = [&](int col) { return g.TextMatrix(l.row, col); };
        QVariantList values;
        // The walk-in key stands in both places where the others give the hospital and the
        // admission number, followed by the typed name.
        if (walkIn)
            values << kWalkInKey << kWalkInKey << txtName->text();
        else
            values << txtPno->text() << txtId->text() << txtPatient->text();
        const QString amount = l.amount.value_or(entry::Money()).toString();
        // The values go to the stored procedure by position, so their order is fixed; the clinical
        // window adds its two at the end.
        values << gServerDate << l.item << l.quantity.value_or(entry::Decimal()).plain() << number << amount
               << (walkIn ? (gCurrentUser ? gCurrentUser->EmployeeCode() : QString()) : m_signer) << l.dept
               << gRequestingDoctorID << gRequestingDoctorName;
        if (m_kind == AssessmentKind::Clinical) {
            values << cell(asRemarks) << cell(asSpecimen);
            // The remarks of all lines are strung together for the slip: "FASTING" for OR and
            // "URGENT" for ER give "FOR OR: FASTING, FOR ER: URGENT".
            remarks += (remarks.trimmed().isEmpty() ? QStringLiteral("FOR ") : QStringLiteral(", FOR ")) + l.dept + QStringLiteral(": ") + cell(asRemarks);
        }
        c.call(QStringLiteral("STATION..sp_OR_AssessmentEntry"), values);
        // The readings are stored right after the line they belong to, under the same number and
        // in the same transaction, and only for an OX line marked with a PSI reading.
        if (!walkIn && l.dept.trimmed() == QLatin1String("OX") && l.psi)
            c.call(QStringLiteral("STATION..sp_Save_Oxygen_Monitoring"),
                   {txtId->text().trimmed(), number, l.item.trimmed(), vb::Val(cell(asO2Initial).trimmed()),
                    vb::Val(cell(asO2Last).trimmed()), cell(asQty).trimmed(), amount, cell(asO2Tank).trimmed(),
                    m_signer, QStringLiteral("OR")});
    };
    // This runs after the lines and before the commit in Save_Assessment. An exception from the
    // room check therefore takes back the lines, the package items and the drawn number together.
    policy.afterLines = [&](Connection& c, const ChargePatient& p) {
        // An empty first row means that no package was chosen. Clinical assessments save no
        // package items.
        if (m_kind != AssessmentKind::Clinical && !mshflexPackageItems->TextMatrix(1, 1).trimmed().isEmpty())
            Save_PackageItems(number, patientName);
        // The lines were priced for the class of the room the window shows,
        // which the slip prints; a walk-in has none.
        if (!walkIn)
            Check_PatientRoom(c, p.txtId, p.txtPno, p.txtRoom);
    };
    // Nothing is written until this call; the steps above only describe what each line and the end
    // of the posting need.
    entry::post(db(), m_patient, Entry_Lines(), policy);
}

void AssessmentWindow::printSlip(const QString& number, bool reprint, const QDateTime& when, const QString& name, const QString& remarks)
{
    db().call(QStringLiteral("STATION..sp_OR_PrintAssessment"), {number});
    const QString caption = reprint ? QStringLiteral("Reprint Assessment Slip") : QStringLiteral("Print Assessment Slip");
    if (m_kind == AssessmentKind::WalkIn) {
        // A walk-in has no room: the slip names the station that made it, not
        // that of whichever patient a chart last loaded.
        Open_Report(Report_Path(QStringLiteral("Assessment_Slip.RPT")),
                    {number, QLocale::c().toString(when, QStringLiteral("MM/dd/yyyy")), name, kWalkInKey, kWalkInKey,
                     QStringLiteral("ER/OPD"), QLocale::c().toString(when, QStringLiteral("hh:mm:ss AP")), QString(),
                     gStationName.toString().trimmed()});
        Show_Report(false, caption, false, false, false);
        return;
    }
    const ChargePatient& p = m_patient;
    const QString date = slipDate(when);
    // A reprint or a clinical slip names the doctor in the header's txtDoctor2. A first cash slip
    // names the one asked for during the save, and stays blank when nobody was asked.
    const QString doctor = (reprint || m_kind == AssessmentKind::Clinical) ? txtDoctor2->text() : m_slipDoctor;
    // The report takes its values by position, so one added or moved here has to match the
    // report's own order. The signer's name and code are those of the last signature taken in this
    // window.
    Open_Report(Report_Path(QStringLiteral("Assessment_Slip_BlankForm.RPT")),
                {number, txtPatient->text(), txtPno->text(), txtAge->text().trimmed() + QStringLiteral(" / ") + txtSex->text().trimmed(),
                 p.Membership, p.CompanyName, txtRoom->text(), txtId->text(), date, date, doctor, p.AdmType, m_signerName,
                 QStringLiteral("(") + m_signer.trimmed() + QStringLiteral(") ") + m_signerName, m_signerName,
                 reprint ? QStringLiteral("REPRINTED COPY") : QStringLiteral("ORIGINAL COPY"), remarks});
    Show_Report(false, caption, false, m_kind == AssessmentKind::Clinical, false);
}
