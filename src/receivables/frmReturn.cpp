/*
 * Takes back medicines or supplies issued to one patient and posts them together under one credit
 * memo number. Form_Load resets the window and fills the header. cmdEntry_Click then fills a line
 * from an issued item, and the cell editor's validation and commit handlers keep each line's
 * amount in step with its quantity. cmdPrintSave_Click has the return signed, Fill_PostingList
 * copies the complete lines to a hidden grid, and Post_ReturnedItems writes that grid in one
 * transaction. From then on m_posted locks the lines, so that Post can only print the slip again
 * until Form_Load starts the next return.
 */
#include "receivables/frmReturn.h"

#include "hospitaldb/visitnumber.h"
#include "shared/component.h"

#include "components/clsDrug.h"
#include "components/clsIssuedMedicines.h"
#include "components/clsPatientHeader.h"
#include "components/drugreturns.h"
#include "entry/entryline.h"
#include "platform/db/connection.h"
#include "platform/ui/celleditor.h"
#include "platform/ui/columnlimit.h"
#include "platform/ui/guard.h"
#include "platform/ui/msgbox.h"
#include "platform/vb/vb.h"
#include "receivables/frmListPosted.h"
#include "shared/frmTransaction_UserValidation.h"
#include "shared/modSignOff.h"
#include "shared/clsSettings.h"
#include "shared/modUserRights.h"
#include "shared/globals.h"
#include "shared/modAdmissionLookups.h"
#include "shared/modCommon.h"
#include "shared/modPatientRoom.h"
#include "shared/modReports.h"
#include "shared/modSlipNumbers.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

const QString kNotification = QStringLiteral("Notification");
const QString kConfirmation = QStringLiteral("Confirmation");

// Reads the number a text starts with, as Val does in Basic: an empty cell counts as 0, and
// "1,000" would count as 1. That is why validateCell deals with commas before it calls this.
double lead(const QString& text)
{
    return vb::Val(text);
}

// The object keeps the result of the last pick: cmdEntry_Click reads Chargeslip, LocationID and
// IssuedQuantity from it after the list has closed, so nothing else may use it in between.
clsIssuedMedicines& issued()
{
    return RequireComponent(gIssuedMeds, "clsIssuedMedicines");
}

clsPatientHeader& patientComponent()
{
    return RequireComponent(gPatientComponent, "clsPatientHeader");
}

} // namespace

// The mode and the patient are set between Unload and Show because Form_Load reads them. The value
// 1 in ReturnOrAdjustment chooses the "Post Returned" title and the credit memo number; 2 would
// choose the adjustment title and slip number.
void Open_ReturnEntry(bool csr, const QString& patientId)
{
    frmReturn& f = form<frmReturn>();
    f.Unload();
    f.isCSRMode = csr;
    f.PatientID = patientId;
    f.ReturnOrAdjustment = 1;
    f.Show(vbModal);
}

QWidget* frmReturn::createWindow()
{
    return new QDialog;
}

// Gives null for an index outside 0 to 9 and for a label that does not exist yet, so callers such
// as label() test the pointer first.
QLabel* frmReturn::lblPatInfo(int index) const
{
    return index >= 0 && index < 10 ? m_labels[index].data() : nullptr;
}

// Form_Load writes the header values with a leading blank for looks; trimming here gives the
// posting and the printed slip the bare value.
QString frmReturn::label(int index) const
{
    return lblPatInfo(index) ? lblPatInfo(index)->text().trimmed() : QString();
}

void frmReturn::buildControls(QWidget* w)
{
    w->setWindowTitle(QStringLiteral("Post Returned Medicines"));
    auto* v = new QVBoxLayout(w);
    auto* header = new QGroupBox(QStringLiteral("Patient Information"), w);
    header->setObjectName(QStringLiteral("fraPatInfo"));
    auto* hg = new QGridLayout(header);
    // Caption label, value label, in the order the header shows them.
    const struct {
        // Captions and values are numbered separately: the doctor has caption 5 and value 3. The
        // value numbers are what the rest of the code uses, for instance 0 for the hospital
        // number, 4 for the room, 5 for the credit memo and 6 for the total.
        int caption;
        const char* text;
        int value;
    } fields[] = {{0, "&Admission No.", 9}, {1, "Hospital No.", 0}, {3, "Name", 2}, {5, "Doctor", 3}, {6, "Credit Memo", 5}, {4, "Room No.", 4}, {2, "Station", 1}, {10, "Age", 7}, {7, "Total Charges", 6}, {12, "Sex", 8}};
    int i = 0;
    for (const auto& f : fields) {
        auto* caption = new QLabel(QString::fromLatin1(f.text), header);
        caption->setObjectName(QStringLiteral("Label1_%1").arg(f.caption));
        m_captions[f.caption] = caption;
        auto* value = new QLabel(header);
        value->setObjectName(QStringLiteral("lblPatInfo_%1").arg(f.value));
        value->setMinimumWidth(160);
        value->setFrameShape(QFrame::Panel);
        value->setFrameShadow(QFrame::Sunken);
        m_labels[f.value] = value;
        // Two fields share a grid row, each taking a caption and a value column. The fourth field,
        // with i = 3, lands in row 1, columns 2 and 3.
        hg->addWidget(caption, i / 2, (i % 2) * 2);
        hg->addWidget(value, i / 2, (i % 2) * 2 + 1);
        ++i;
    }
    v->addWidget(header);

    auto* frame = new QGroupBox(QStringLiteral("&List of Requests"), w);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* fv = new QVBoxLayout(frame);
    flexMSEntry = addControl<FlexGrid>(frame, "flexMSEntry");
    flexMSEntry->setMinimumSize(900, 280);
    fv->addWidget(flexMSEntry);
    // The admission number is a plain value, so its caption's Alt key leads
    // to the list; a caption without a buddy would show its "&" instead.
    m_captions[0]->setBuddy(flexMSEntry);
    m_editor = new CellEditor(flexMSEntry);
    m_editor->setEditableColumns({retReturned, retRemarks});
    m_editor->setKeyFilter(retReturned, CellEditor::Decimal);
    m_editor->setKeyFilter(retRemarks, CellEditor::UpperCase);
    m_editor->setMaxLength(retReturned, 5);
    // The editor makes no move of its own after Enter, because txtEntry_DblClick decides where to
    // go once the commit has succeeded.
    m_editor->setEnterMove(CellEditor::StayPut);
    // The text is passed by reference, so validateCell can also rewrite what is typed before it
    // reaches the cell.
    m_editor->setValidation([this](int row, int col, QString& text) { return validateCell(row, col, text); });
    txtEntry = m_editor->lineEdit();
    txtEntry->setObjectName(QStringLiteral("txtEntry"));
    m_up = txtEntry->addAction(w->style()->standardIcon(QStyle::SP_ArrowUp), QLineEdit::TrailingPosition);
    m_up->setObjectName(QStringLiteral("UpDown_Up"));
    m_up->setToolTip(QStringLiteral("One more"));
    m_down = txtEntry->addAction(w->style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    m_down->setObjectName(QStringLiteral("UpDown_Down"));
    m_down->setToolTip(QStringLiteral("One less"));
    connect(m_up, &QAction::triggered, this, [this] { UpDown_UpClick(); });
    connect(m_down, &QAction::triggered, this, [this] { UpDown_DownClick(); });
    // After the editor's own filter is installed, so this one sees the keys first.
    txtEntry->installEventFilter(this);
    cmdEntry = addControl<QPushButton>(frame, "cmdEntry");
    cmdEntry->setText(QStringLiteral("..."));
    cmdEntry->setToolTip(QStringLiteral("List of issued items for the current line"));
    // In a dialog an auto-default button can answer the Enter key, which here belongs to the grid
    // and its editor. The buttons below are set the same way.
    cmdEntry->setAutoDefault(false);
    fv->addWidget(cmdEntry, 0, Qt::AlignLeft);
    v->addWidget(frame, 1);

    mshflexReturnDrugs = addControl<FlexGrid>(w, "mshflexReturnDrugs");
    mshflexReturnDrugs->hide();

    auto* buttons = new QHBoxLayout;
    const struct {
        Ctl<QPushButton>* ctl;
        const char* name;
        const char* text;
        const char* tip;
    } bs[] = {{&cmdClearRow, "cmdClearRow", "&Clear Row", "Cancel Request"},
              {&cmdPosted, "cmdPosted", "&List of Posted Medicines", "Posted Mediciines"},
              {&cmdSave, "cmdSave", "&Save", "Save Entry"},
              {&cmdPrintSave, "cmdPrintSave", "&Post", "Print/Save Entry"},
              {&cmdClose, "cmdClose", "&Close", "Close this Window"}};
    for (const auto& b : bs) {
        auto* button = addControl<QPushButton>(w, b.name);
        button->setText(QString::fromLatin1(b.text));
        button->setToolTip(QString::fromLatin1(b.tip));
        button->setAutoDefault(false);
        *b.ctl = button;
        buttons->addWidget(button);
    }
    cmdSave->hide();
    cmdSave->setEnabled(false);
    v->addLayout(buttons);

    // An exception must not escape from a Qt slot. cmdEntry_Click has no handler of its own and
    // therefore runs inside Guarded, while cmdPrintSave_Click catches its exceptions itself and is
    // connected directly.
    connect(cmdEntry, &QPushButton::clicked, this, [this] { Guarded([this] { cmdEntry_Click(); }); });
    connect(cmdClearRow, &QPushButton::clicked, this, [this] { Guarded([this] { cmdClearRow_Click(); }); });
    connect(cmdPosted, &QPushButton::clicked, this, [this] { Guarded([this] { cmdPosted_Click(); }); });
    connect(cmdPrintSave, &QPushButton::clicked, this, [this] { cmdPrintSave_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    connect(flexMSEntry, &FlexGrid::EnterCell, this, &frmReturn::flexMSEntry_EnterCell);
    connect(flexMSEntry, &FlexGrid::Click, this, &frmReturn::flexMSEntry_Click);
    connect(flexMSEntry, &FlexGrid::DblClick, this, &frmReturn::flexMSEntry_DblClick);
    // The user scrolling the lines, not the grid following its editor.
    connect(flexMSEntry->verticalScrollBar(), &QScrollBar::actionTriggered, this, &frmReturn::flexMSEntry_Scroll);
    // The amount follows a committed quantity: a unit amount of 12.50 and 3 returned give 37.50.
    // An emptied quantity counts as 0, which leaves the line incomplete. The buttons come last
    // because Post depends on the new amount.
    connect(m_editor, &CellEditor::committed, this, [this](int row, int col, const QString&, const QString&) {
        if (col == retReturned) {
            const double q = lead(flexMSEntry->TextMatrix(row, retReturned));
            flexMSEntry->setTextMatrix(row, retAmount,
                                       vb::Format(lead(flexMSEntry->TextMatrix(row, retUnitAmount)) * q, QStringLiteral("####.00")));
            refreshTotal();
        }
        refreshButtons();
    });
    // Both filters end in eventFilter, which tells them apart by the watched object: the grid for
    // Enter on a code, the window for Escape.
    flexMSEntry->installEventFilter(this);
    w->installEventFilter(this);
}

// Whether Clear Row is available depends on the current line, so it is worked out again at each
// move.
void frmReturn::flexMSEntry_EnterCell()
{
    refreshButtons();
}

// Scrolling hides the editor. A quantity typed there is taken as Enter
// takes it, checked against what was issued and priced, so that no line
// holds a quantity its amount does not follow; other text typed but not
// entered is dropped.
void frmReturn::flexMSEntry_Scroll()
{
    if (m_editor->isEditing() && m_editor->col() == retReturned)
        m_editor->commit();
    else
        m_editor->cancel();
}

// A click on a quantity or a reason opens its editor, as typing and Enter do.
void frmReturn::flexMSEntry_Click()
{
    const int col = flexMSEntry->Col();
    if ((col == retReturned || col == retRemarks) && !m_editor->isEditing())
        m_editor->edit(flexMSEntry->Row(), col);
}

// A double click on a line's code lists the issued items to pick from.
void frmReturn::flexMSEntry_DblClick()
{
    if (flexMSEntry->Col() == retCode)
        Guarded([this] { cmdEntry_Click(); });
}

// Empties both grids and lays them out again. Form_Load calls it for each new return, so nothing
// of the last one may be left in either grid.
void frmReturn::setupGrids()
{
    FlexGrid& g = *flexMSEntry;
    m_editor->cancel();
    g.clearRows();
    g.setFormatString(QStringLiteral("<Charge Slip |<Code |<Product Description |<Qty. Issued |<Qty. Returned|<Stock |<Amount "
                                     "|<Remarks/Reason"));
    g.setCols(retColumns);
    g.setRows(kLines + 1);
    // Column widths are in twips, 15 to a pixel. The floor of 900 pixels covers a grid not laid
    // out yet: 900 * 15 = 13500, and a sixteenth of that rounds to 844.
    const int W = std::max(g.width(), 900) * 15;
    const int w16 = static_cast<int>(std::lround(W / 16.0));
    g.setColWidth(retCode, w16);
    g.setColWidth(retDesc, 5 * w16);
    g.setColWidth(retIssued, 2 * w16 - 150);
    g.setColWidth(retSlip, 2 * w16 - 150);
    g.setColWidth(retReturned, 2 * w16 + 100);
    g.setColWidth(retStock, 2 * w16 + 100 - 600);
    g.setColWidth(retAmount, 2 * w16);
    g.setColWidth(retCode, w16 + 400);
    g.setColWidth(retRemarks, 2 * (2 * w16 - 150) + 2000);
    // These columns have no caption and get no width, yet they stay readable through TextMatrix.
    // They carry values the line needs but the user does not see, such as the selling price.
    for (int c = retSellPriceIn; c < retColumns; ++c)
        g.setColWidth(c, 0);
    // The grid stays disabled until Form_Load has loaded a patient, and cmdEntry_Click does
    // nothing while it is.
    g.setEnabled(false);

    FlexGrid& p = *mshflexReturnDrugs;
    p.clearRows();
    p.setFormatString(QStringLiteral("<Charge Slip |<Code |<Product Description |<Qty. Issued |<Qty. Returned|<Stock#|<Amount "));
    // These are the first seven columns of the entry grid in the same order, so the same column
    // constants serve for both grids. A change of order in one must be made in the other.
    p.setCols(7);
    p.setRows(2);
    const int widths[] = {1000, 600, 2000, 1000, 1000, 1000, 1000};
    for (int c = 0; c < 7; ++c)
        p.setColWidth(c, widths[c]);
}

// Runs when the window loads and again from cmdPrintSave_Click after a finished return. Whatever a
// return leaves behind, such as the posted flag, the slip's values and the sign-off, therefore has
// to be reset here.
void frmReturn::Form_Load()
{
    const QString word = isCSRMode ? QStringLiteral("Supplies") : QStringLiteral("Medicines");
    if (ReturnOrAdjustment == 1)
        window()->setWindowTitle(QStringLiteral("Post Returned ") + word);
    else if (ReturnOrAdjustment == 2)
        window()->setWindowTitle(QStringLiteral("Adjust Posted ") + word);
    // Any other value of InorOut leaves the caption as it stands.
    if (InorOut == 1)
        m_captions[0]->setText(QStringLiteral("Admission No."));
    else if (InorOut == 2)
        m_captions[0]->setText(QStringLiteral("OPD No."));
    cmdPosted->setText(QStringLiteral("List of Posted ") + word);
    m_posted = false;
    m_postedSlip.clear();
    m_signOff = {};
    m_editor->setEditableColumns({retReturned, retRemarks});
    cmdEntry->setEnabled(true);
    setupGrids();
    for (int i = 0; i < 10; ++i)
        m_labels[i]->clear();
    try {
        clsPatientHeader& p = patientComponent();
        if (!PatientID.trimmed().isEmpty() && p.LoadInfo(PatientID.trimmed())) {
            auto put = [this](int i, const QString& value) { m_labels[i]->setText(QStringLiteral(" ") + value); };
            put(9, p.AdmissionNumber);
            put(0, p.HospitalNumber);
            put(2, p.PatientName);
            put(3, p.Doctor);
            put(4, p.RoomNumber);
            put(1, p.StationID + QStringLiteral(" - ") + p.Station);
            put(7, p.Age);
            put(8, p.Sex.left(1));
            // This number is only for display. The one the return is posted under is drawn in
            // Post_ReturnedItems and then replaces it in the same label.
            put(5, ReturnOrAdjustment == 1 ? drugreturns::CurrentCreditMemo() : drugreturns::CurrentAdjustmentSlip());
            // Enabled only after the whole header has been read: if the patient is not found or a
            // lookup above throws, the grid stays disabled and no line can be picked.
            flexMSEntry->setEnabled(true);
            flexMSEntry->setRow(1);
            flexMSEntry->setCol(retCode);
        }
    } catch (const std::exception& e) {
        Show_Error(e);
    }
    refreshTotal();
    cmdPrintSave->setEnabled(false);
    cmdSave->setEnabled(false);
    cmdClearRow->setEnabled(false);
}

// The search starts at column 1, so a charge slip number alone, in column 0, does not make a line
// count as filled.
bool frmReturn::Is_EmptyLine(int line) const
{
    for (int c = 1; c < retColumns; ++c)
        if (!flexMSEntry->TextMatrix(line, c).trimmed().isEmpty())
            return false;
    return true;
}

// Decides what is posted, so all four conditions matter. As the amount is the unit amount times
// the quantity, a line whose unit amount is 0 stays incomplete whatever quantity is returned.
bool frmReturn::Is_CompleteLine(int line) const
{
    const FlexGrid& g = *flexMSEntry;
    return lead(g.TextMatrix(line, retReturned)) > 0 && lead(g.TextMatrix(line, retAmount)) > 0 && !g.TextMatrix(line, retCode).trimmed().isEmpty() && !g.TextMatrix(line, retSlip).trimmed().isEmpty();
}

bool frmReturn::Has_CompleteLine() const
{
    for (int r = 1; r <= kLines; ++r)
        if (Is_CompleteLine(r))
            return true;
    return false;
}

// Adds the amounts as the cells show them, already rounded, so the total agrees with the lines on
// the screen: 37.50 and 12.25 give "49.75". Empty cells count as 0.
QString frmReturn::Get_TotalAmount() const
{
    double sum = 0;
    for (int r = 1; r <= kLines; ++r)
        sum += lead(flexMSEntry->TextMatrix(r, retAmount));
    return vb::Format(sum, QStringLiteral("###0.00"));
}

void frmReturn::refreshTotal()
{
    m_labels[6]->setText(QStringLiteral(" ") + Get_TotalAmount());
}

// Works out the state of the buttons and the editor from the lines and m_posted alone, so it can
// be called after any change. The early exits of cmdPrintSave_Click rely on it to enable Post
// again.
void frmReturn::refreshButtons()
{
    const int r = flexMSEntry->Row();
    const bool complete = Has_CompleteLine();
    // This holds after posting too: the lines are still there and complete, which keeps Post
    // enabled for printing the slip again.
    cmdPrintSave->setEnabled(complete);
    cmdSave->setEnabled(false);
    // A posted return's lines are what was posted: until the window loads
    // the next return they are locked, and Post only prints their slip again.
    m_editor->setEditableColumns(m_posted ? QList<int>{} : QList<int>{retReturned, retRemarks});
    if (m_posted) {
        m_editor->cancel();
        flexMSEntry->setEnabled(false);
    }
    cmdEntry->setEnabled(!m_posted);
    cmdClearRow->setEnabled(!m_posted && flexMSEntry->isDataRow(r) && !Is_EmptyLine(r));
}

void frmReturn::Fill_PostingList()
{
    FlexGrid& p = *mshflexReturnDrugs;
    p.clearRows();
    p.setCols(7);
    p.setRows(2);
    for (int r = 1; r <= kLines; ++r) {
        if (!Is_CompleteLine(r))
            continue;
        // A complete line has a charge slip number, so an empty first cell means that row 1 is
        // still free; otherwise a row is added.
        if (!p.TextMatrix(1, 0).trimmed().isEmpty())
            p.setRows(p.Rows() + 1);
        // The remarks and the hidden columns are not copied. Post_ReturnedItems fetches the
        // remarks and the location from the entry grid through Find_ItemLine.
        for (int c = 0; c < 7; ++c)
            p.setTextMatrix(p.Rows() - 1, c, flexMSEntry->TextMatrix(r, c));
    }
}

// Charge slip and code together identify a line, since one item may have been issued under several
// slips. Row 0 holds the headings, so 0 can stand for "not found".
int frmReturn::Find_ItemLine(const QString& code, const QString& chargeSlip) const
{
    for (int r = 1; r <= kLines; ++r)
        if (flexMSEntry->TextMatrix(r, retSlip).trimmed() == chargeSlip.trimmed() && flexMSEntry->TextMatrix(r, retCode).trimmed() == code.trimmed())
            return r;
    return 0;
}

// The amount that serves as the line's price per unit. When the procedure gives no row, or fails
// and the error has been shown, the result is "0", and the line cannot become complete.
QString frmReturn::Get_ActualAmount(const QString& chargeSlip, const QString& itemCode)
{
    QString result = QStringLiteral("0");
    try {
        RecordSet rs = db().call(QStringLiteral("INVENTORY..Pharma_GetActualAmount"), {chargeSlip, itemCode});
        if (!rs.Eof())
            result = vb::Format(rs.Fields(QStringLiteral("Amount")).toDouble(), QStringLiteral("##########.##"));
    } catch (const std::exception& e) {
        Show_Error(e);
    }
    return result;
}

// Fills the current line from an issue. A line without a charge slip offers the patient's issued
// items, and the slip comes with the pick; a line that has one passes its slip to the list and
// keeps it.
void frmReturn::cmdEntry_Click()
{
    FlexGrid& g = *flexMSEntry;
    const int r = g.Row();
    if (!g.isEnabled() || !g.isDataRow(r))
        return;
    // Text typed but not committed is dropped first, so that the cells read below are what the
    // line really holds.
    m_editor->cancel();
    clsIssuedMedicines& list = issued();
    const QString lineSlip = g.TextMatrix(r, retSlip).trimmed();
    const QString typed = g.TextMatrix(r, retCode).trimmed();
    if (!typed.isEmpty()) {
        // A code of which nothing is issued does not end here: after the message the list opens
        // below, so that another item can be picked.
        if (drugreturns::QuantityIssued(PatientID.trimmed(), typed) == entry::Decimal()) {
            MsgBox(QStringLiteral("That medicine was not posted to the patient."), vbInformation, kNotification);
        } else if (!lineSlip.isEmpty() && !g.TextMatrix(r, retIssued).trimmed().isEmpty()) {
            // The line already stands for an issue of this item: confirming
            // its code again keeps it and goes on to the quantity.
            g.setCol(retReturned);
            m_editor->edit(r, retReturned);
            return;
        }
    }
    QString code;
    if (lineSlip.isEmpty()) {
        list.DrugsORCSR = !isCSRMode;
        code = list.ListIssuedbyDrugs(PatientID.trimmed(),
                                      isCSRMode ? QStringLiteral("List of Issued Supplies") : QStringLiteral("List of Issued Medicines"));
    } else {
        code = list.ShowList(PatientID.trimmed(), lineSlip, m_labels[2]);
    }
    if (code.trimmed().isEmpty()) {
        // Nothing picked: the code that was not issued goes.
        g.setTextMatrix(r, retCode, QString());
        return;
    }
    const QString slip = lineSlip.isEmpty() ? list.Chargeslip : lineSlip;
    const int holder = Find_ItemLine(code, slip);
    // The line already holds this very issue, so its quantity and reason are left as they are.
    if (holder == r)
        return;
    if (holder != 0) {
        MsgBox(QStringLiteral("Drug code is already in line ") + QString::number(holder) + QStringLiteral("."), vbInformation,
               kNotification);
        return;
    }
    // Looked up at the location the item was issued from, and before the line is cleared: if the
    // item is not found, the line keeps what it had.
    DrugItem d;
    if (!d.SearchDrug(code, list.LocationID))
        return;
    // A line picked again starts afresh: its quantity belonged to the other item.
    for (int c = retSlip; c < retColumns; ++c)
        g.setTextMatrix(r, c, QString());
    g.setTextMatrix(r, retSlip, slip);
    g.setTextMatrix(r, retCode, code);
    g.setTextMatrix(r, retDesc, d.DrugName + QStringLiteral(" ") + d.Description);
    g.setTextMatrix(r, retStock, d.Invent.StockOnHand.plain());
    g.setTextMatrix(r, retSellPriceIn, QString::number(d.Invent.SellingPriceIn));
    g.setTextMatrix(r, retLocation, list.LocationID);
    // Without an issued quantity the unit amount stays empty and counts as 0, so that the line
    // cannot become complete.
    if (list.IssuedQuantity > 0)
        g.setTextMatrix(r, retUnitAmount, Get_ActualAmount(slip, code));
    g.setTextMatrix(r, retIssued, QString::number(list.IssuedQuantity));
    g.setTextMatrix(r, retAmount, vb::Format(0.0, QStringLiteral("####.##")));
    refreshButtons();
    g.setCol(retReturned);
    m_editor->edit(r, retReturned);
}

// Checks a quantity before it reaches the cell; remarks pass unchecked. Empty text passes too: it
// takes the quantity away, and the line is then no longer complete.
bool frmReturn::validateCell(int row, int col, QString& text)
{
    if (col != retReturned)
        return true;
    const QString zero = QStringLiteral("Quantity returned should be greater than zero: a line that returns nothing is not posted. To "
                                        "leave the item out, clear its line.");
    // A comma is read by the quantity rule before anything reads the number
    // it starts with: "0,5" is refused as the other entry windows refuse
    // it, and a thousands mark goes ("1,000" is 1000).
    if (text.contains(QLatin1Char(','))) {
        const entry::QuantityCheck q = entry::checkQuantityRule(text);
        // A number that is merely not positive is let through here, because the test for zero
        // below refuses it with its own message.
        if (q.refusal != entry::Refusal::None && q.refusal != entry::Refusal::NotPositive) {
            MsgBox(entry::quantityRefusalText(q.refusal, zero), vbInformation, kNotification);
            return false;
        }
        // The cell must receive the plain number: left as "1,000" it would later be read as 1 when
        // the amount is worked out.
        if (q.refusal == entry::Refusal::None)
            text = q.value.plain();
    }
    if (!text.trimmed().isEmpty() && lead(text) <= 0) {
        MsgBox(zero, vbExclamation, kNotification);
        return false;
    }
    // With 10 issued, 10 may come back and 12 may not. The issued figure dates from when the line
    // was picked, so Check_ReturnStatus compares again at posting.
    if (lead(flexMSEntry->TextMatrix(row, retIssued)) < lead(text)) {
        MsgBox(QStringLiteral("Quantity returned is greater than quantity issued."), vbExclamation, kNotification);
        return false;
    }
    // A quantity comes back as it went out: whole unless the hospital takes
    // decimal quantities, as on the charge screen.
    if (!text.trimmed().isEmpty()) {
        const entry::QuantityCheck q = entry::checkQuantityRule(text);
        if (q.refusal != entry::Refusal::None) {
            MsgBox(entry::quantityRefusalText(q.refusal, zero), vbInformation, kNotification);
            return false;
        }
    }
    return true;
}

void frmReturn::cmdClearRow_Click()
{
    FlexGrid& g = *flexMSEntry;
    const int r = g.Row();
    if (m_posted || !g.isDataRow(r) || Is_EmptyLine(r))
        return;
    if (MsgBox(QStringLiteral("Are you sure to delete the item?"), vbQuestion | vbYesNo, kConfirmation) != vbYes)
        return;
    m_editor->cancel();
    // All columns are emptied, the hidden ones included, so that no price or location of the old
    // item stays behind. The row itself remains, as the loops over the lines count on kLines rows.
    for (int c = 0; c < retColumns; ++c)
        g.setTextMatrix(r, c, QString());
    refreshTotal();
    cmdClearRow->setEnabled(false);
    if (g.isEnabled())
        g.setFocus();
    // Keeps the hidden grid free of the line just cleared. It has to follow the clearing, since it
    // copies what the entry grid holds now.
    Fill_PostingList();
    refreshButtons();
}

void frmReturn::cmdPosted_Click()
{
    frmListPosted& list = form<frmListPosted>();
    // Each showing reads the list afresh, however the last one was closed.
    list.Unload();
    list.isCSRMode = isCSRMode;
    list.IdNum = PatientID.trimmed();
    list.Show(vbModal);
}

void frmReturn::cmdClose_Click()
{
    if (MsgBox(QStringLiteral("Are you sure to leave this window?"), vbQuestion | vbYesNo, kConfirmation) == vbYes)
        Unload();
}

// Only a complete line holds the window open; lines picked without a quantity are dropped without
// a question. The flag is only ever set to true here, so a cancel already decided stands.
void frmReturn::Form_QueryUnload(bool& cancel)
{
    if (Has_CompleteLine() && MsgBox(QStringLiteral("You have unsaved entry.  Do you wish to exit?"), vbQuestion | vbYesNo, kConfirmation) != vbYes)
        cancel = true;
}

void frmReturn::UpDown_UpClick()
{
    // Whole steps from the quantity rounded half to even; a step past what
    // the box holds is not taken.
    const double rounded = std::nearbyint(lead(txtEntry->text()));
    const QString next = QString::number(static_cast<qlonglong>(rounded) + 1);
    // With five characters allowed, 99999 stays as it is, because 100000 needs six.
    if (next.size() <= lengthLimit(txtEntry))
        txtEntry->setText(next);
}

void frmReturn::UpDown_DownClick()
{
    const double value = lead(txtEntry->text());
    // The rounded value decides whether there is a step, but one is taken off the value itself:
    // 2.5 becomes 1.5, while 0.5 rounds to 0 and stays. Only the editor's text changes, so a 0
    // reached this way is still refused by validateCell on commit.
    if (std::nearbyint(value) > 0)
        txtEntry->setText(QString::number(value - 1, 'g', 15));
}

// Moves the editor for Home, End, Page Up and Page Down. Text not yet committed is dropped, as
// with the arrow keys. True means the key is used up.
bool frmReturn::entryMoveKey(int key)
{
    FlexGrid& g = *flexMSEntry;
    if (g.Rows() <= 1)
        return false;
    // The position is read before the editor is cancelled, as it belongs to the open editor.
    int row = m_editor->row();
    int col = m_editor->col();
    m_editor->cancel();
    if (key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
        // The grid moves a page as it does for its own page keys.
        QKeyEvent page(QEvent::KeyPress, key, Qt::NoModifier);
        // The event is delivered before sendEvent returns, so a local object is enough and the
        // grid's new position can be read on the next lines.
        QApplication::sendEvent(&g, &page);
        row = g.Row();
        col = g.Col();
    } else if (key == Qt::Key_End) {
        if (col >= retReturned) {
            row = std::min(row + 1, kLines);
            col = retCode;
        } else {
            col = retReturned;
        }
    } else {
        // Home: the editable field before this one on the line.
        col = col > retReturned ? retReturned : retCode;
    }
    if (g.Row() != row || g.Col() != col) {
        g.setRow(row);
        g.setCol(col);
    }
    // The code column is not editable. A move there puts the focus on the grid, where Enter opens
    // the list of issued items.
    if (!m_editor->edit(row, col))
        g.setFocus();
    refreshButtons();
    return true;
}

// Enter in the editor, or a double click in it, commits the cell; a
// committed line hands over to the next line's code (the last line stays
// where it is).
void frmReturn::txtEntry_DblClick()
{
    if (!m_editor->isEditing())
        return;
    // Read before the commit, which closes the editor. When the commit is refused nothing moves,
    // so the user can correct the text.
    const int row = m_editor->row();
    if (m_editor->commit()) {
        flexMSEntry->setRowCol(std::min(row + 1, kLines), retCode);
        flexMSEntry->setFocus();
        refreshButtons();
    }
}

// The keys of the open editor are handled first, then Escape and Enter on a code; the rest goes to
// the base class. Returning true keeps a key from the editor's own filter and from the dialog.
bool frmReturn::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtEntry && event->type() == QEvent::MouseButtonDblClick) {
        txtEntry_DblClick();
        return true;
    }
    if (watched == txtEntry && event->type() == QEvent::Show) {
        // One line edit serves both editable columns, so the arrows are shown or hidden each time
        // it appears: a reason has nothing to count up or down.
        const bool quantity = m_editor->col() == retReturned;
        m_up->setVisible(quantity);
        m_down->setVisible(quantity);
    }
    if (watched == txtEntry && event->type() == QEvent::KeyPress && m_editor->isEditing()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Home || key == Qt::Key_End || key == Qt::Key_PageUp || key == Qt::Key_PageDown)
            return entryMoveKey(key);
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            txtEntry_DblClick();
            return true;
        }
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            // A line move takes nothing typed along: the text that was not
            // committed is dropped and the cell keeps what it held.
            FlexGrid& g = *flexMSEntry;
            const int row = std::clamp(m_editor->row() + (key == Qt::Key_Up ? -1 : 1), 1, kLines);
            const int col = m_editor->col();
            m_editor->cancel();
            g.setRow(row);
            if (!m_editor->edit(row, col))
                g.setFocus();
            refreshButtons();
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Left to itself, a dialog closes on Escape. Taking the key here leads through the
        // question of cmdClose_Click instead.
        if (watched == window() && key->key() == Qt::Key_Escape) {
            cmdClose_Click();
            // The answer may have unloaded the window, so the button is touched only if the window
            // is still there.
            if (isLoaded() && cmdClose)
                cmdClose->setFocus();
            return true;
        }
        if (watched == flexMSEntry && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && flexMSEntry->Col() == retCode) {
            Guarded([this] { cmdEntry_Click(); });
            return true;
        }
    }
    return Form::eventFilter(watched, event);
}

// Asks for the user's signature and then for the supervisor's approval, and keeps both in
// m_signOff for the posting and the slip. False at either step means that nothing is posted.
bool frmReturn::confirmUser()
{
    // Returns are made from the request menu, under the right to request.
    const QString signer = Ask_Revalidation(QStringLiteral("Selected transaction(s) will not be saved. ") + vbCrLf + QStringLiteral("Are you sure you want to return this medicine(s)?"),
                                            vbQuestion, kConfirmation, UserRight::Request,
                                            isCSRMode ? RightsRefusal::RequestCentralSupplies : RightsRefusal::RequestMedicines);
    if (signer.isEmpty())
        return false;
    m_signOff = {signer.trimmed(), form<frmTransaction_UserValidation>().signerName().trimmed(), form<frmTransaction_UserValidation>().reason()};
    const auto approval = Ask_Supervisor(gIsAllowSupervisorCodeForCancellationOfCharges,
                                         QStringLiteral("Selected transaction(s) will not be saved. ") + vbCrLf + QStringLiteral("Are you sure you want to save/continue this transaction(s)?"),
                                         vbQuestion, kConfirmation);
    // A missing approval leaves a default supervisor here, and the result below then stops the
    // return.
    m_signOff.supervisor = approval.value_or(SupervisorApproval()).supervisor;
    return approval.has_value();
}

// True only when the return is posted, its slip shown where one is due, and the window made ready
// for the next return. False can also follow a posting whose slip failed to print; m_posted tells
// the two cases apart.
bool frmReturn::cmdPrintSave_Click()
{
    try {
        if (RefusePostInDoubt())
            return false;
        // An early answer before the user signs. It does not replace the check in
        // Check_ReturnStatus, which is made with the rows locked.
        if (Check_AccountClosed(PatientID))
            return false;
        // A quantity still open in the editor is taken now, before the lines are judged complete
        // or not.
        m_editor->commit();
        if (!confirmUser())
            return false;
        // Keeps Post from being pressed again while the questions and the posting run. The exits
        // below set the button afresh through refreshButtons or Form_Load.
        cmdPrintSave->setEnabled(false);
        const FlexGrid& g = *flexMSEntry;
        for (int r = 1; r <= kLines; ++r) {
            const bool picked = !g.TextMatrix(r, retSlip).isEmpty() && !g.TextMatrix(r, retCode).isEmpty() && !g.TextMatrix(r, retDesc).isEmpty() && !g.TextMatrix(r, retIssued).isEmpty();
            if (!picked || Is_CompleteLine(r))
                continue;
            // Answering No does not stop the return: the incomplete line is left out, because
            // Fill_PostingList copies complete lines only.
            if (MsgBox(QStringLiteral("Row ") + QString::number(r) + QStringLiteral(" can't be saved. Please enter the quantity to be returned. Do you want to enter the "
                                                                                    "quantity now?"),
                       vbCritical | vbYesNo, kConfirmation)
                == vbYes) {
                flexMSEntry->setFocus();
                refreshButtons();
                return false;
            }
        }
        // After a posting whose slip could not be printed, this block is skipped and the slip is
        // printed from the values kept in m_postedSlip.
        if (!m_posted) {
            Fill_PostingList();
            if (mshflexReturnDrugs->TextMatrix(1, 0).trimmed().isEmpty()) {
                refreshButtons();
                return false;
            }
            QString room;
            const QString memo = Post_ReturnedItems(room);
            if (memo.isEmpty()) {
                refreshButtons();
                return false;
            }
            // Set as soon as the posting has succeeded and before any printing, so that a failing
            // report cannot lead to the same lines being posted twice.
            m_posted = true;
            m_labels[5]->setText(QStringLiteral(" ") + memo);
            m_labels[4]->setText(QStringLiteral(" ") + room);
            // The report receives these values by position, and the error message below takes the
            // credit memo from index 7. The room label has to be set first, since label(4) reads
            // it. As the values are kept, a later print still names the user who signed the
            // posting.
            m_postedSlip = {label(2), PatientID.trimmed(), label(4), label(0), QStringLiteral("INITIAL"), m_signOff.userName,
                            m_signOff.userID, memo, gHospitalName, gHospitalAddress, m_signOff.reason};
        }
        // Where direct returns are switched off, no slip is printed and the window goes straight
        // on to the next return.
        if (!gSettings->NoDirectReturnSupplies()) {
            try {
                Open_Report(Report_Path(QStringLiteral("CMSlip.rpt")), m_postedSlip);
                Show_Report(false, QStringLiteral("Reprint Credit Memo Slip"), false, true, false);
            } catch (const std::exception& e) {
                Show_Error(QString::fromUtf8(e.what()) + vbCrLf + vbCrLf + QStringLiteral("The return is posted under credit memo ")
                           + m_postedSlip.value(7).toString()
                           + QStringLiteral(" and its lines can no longer be changed. Post prints its credit memo again."));
                refreshButtons();
                return false;
            }
        }
        Form_Load();
        return true;
    } catch (const std::exception& e) {
        Show_Error(e);
        if (isLoaded())
            refreshButtons();
        return false;
    }
}

// What the posting relies on, read again inside its transaction with the rows
// locked: another workstation may have billed the account, or returned or
// revoked part of an issue, since the lines were picked. "" when the return
// may go on, else why it may not.
QString frmReturn::Check_ReturnStatus(const QString& idNum)
{
    const QString patients = registrationTable(idNum);
    // The patient's row is locked before the billing date is read, so that the date cannot change
    // between this check and the commit.
    db().openLocked(QStringLiteral("SELECT IdNum FROM %1 WHERE IdNum = ?").arg(patients), {idNum});
    if (!db().scalar(QStringLiteral("SELECT BillingDate FROM %1 WHERE IdNum = ?").arg(patients), {idNum}).isNull())
        return AccountClosedMessage() + vbCrLf + vbCrLf + QStringLiteral("Nothing was posted.");
    const FlexGrid& p = *mshflexReturnDrugs;
    for (int r = 1; r < p.Rows(); ++r) {
        const QString code = p.TextMatrix(r, retCode).trimmed();
        const QString slip = p.TextMatrix(r, retSlip).trimmed();
        // The stock card rows of this issue are locked before what is left of it is added up, so
        // another return of the same issue has to wait.
        db().openLocked(QStringLiteral("SELECT LineID FROM INVENTORY..tbInvStockCard WHERE IdNum = ? AND ItemID = ? AND RefNum = ?"),
                        {idNum, code, slip});
        // Checked against what the issue still holds, whatever way the cell was filled.
        const entry::Decimal returned = entry::Decimal::cell(p.TextMatrix(r, retReturned));
        const entry::Decimal held = drugreturns::QuantityIssued(idNum, code, slip);
        // If 10 were issued and 4 have come back elsewhere since, 6 are held: a line returning 8
        // stops the whole return, one returning 6 passes. Comparing line by line is enough because
        // cmdEntry_Click allows each slip and code on one line only.
        if (returned > held)
            return QStringLiteral("Line %1 returns %2 of %3 under charge slip %4, but only %5 of it is still issued to the patient: "
                                  "the rest was returned or revoked since the line was picked. Nothing was posted.")
                .arg(Find_ItemLine(code, slip))
                .arg(returned.plain(), p.TextMatrix(r, retDesc).trimmed().isEmpty() ? code : p.TextMatrix(r, retDesc).trimmed(), slip,
                     held.plain());
    }
    return QString();
}

// Every line of the posting list under one credit memo, in one transaction:
// a failure leaves nothing written, so posting again cannot write a line twice.
QString frmReturn::Post_ReturnedItems(QString& room)
{
    const FlexGrid& p = *mshflexReturnDrugs;
    const QString hospNum = label(0);
    const QString idNum = PatientID.trimmed();
    const QString revenue = revenueCode();
    // Direct returns write the stock card, the nurses' log book and the billing adjustment here.
    // Otherwise only the communication file gets the lines.
    const bool direct = !gSettings->NoDirectReturnSupplies();
    Transaction t;
    // A number already on the stock card (a return posted past the
    // counter) is passed over for the next one.
    QString memo = drugreturns::Draw_CreditMemo(db());
    while (!memo.isEmpty() && Check_CreditMemoNum(memo))
        memo = drugreturns::Draw_CreditMemo(db());
    if (memo.isEmpty()) {
        // Rolled back before the message, here and at the refusal below, so that no locks are held
        // while the box waits for the user.
        t.rollback();
        MsgBox(QStringLiteral("No credit memo sequence number is set. Please notify the EDP department."), vbInformation,
               kNotification);
        return QString();
    }
    const QString refusal = Check_ReturnStatus(idNum);
    if (!refusal.isEmpty()) {
        t.rollback();
        MsgBox(refusal, vbExclamation, kNotification);
        return QString();
    }
    // The room the items come back from is the one the patient is in now,
    // read with his record held: another workstation may have moved him
    // since the window opened.
    room = Get_PresentRoom(db(), idNum, hospNum, label(4)).trimmed();
    // Has to stay ahead of the loop, as it is given the same credit memo number under which the
    // loop writes its lines.
    Erase_CreditMemo(m_signOff.userID, idNum, memo);
    for (int r = 1; r < p.Rows(); ++r) {
        auto cell = [&](int c) { return p.TextMatrix(r, c); };
        // The posting list lacks the location and the remarks, so the entry line is found again by
        // slip and code to supply them.
        const int line = Find_ItemLine(cell(retCode), cell(retSlip));
        // Taken as a decimal from the cell's text, so the stock card gets exactly the quantity
        // shown, without the rounding of a binary fraction.
        const entry::Decimal returned = entry::Decimal::cell(cell(retReturned));
        if (direct) {
            Get_ServerDate();
            drugreturns::ReturnEntry e;
            e.HospNum = hospNum;
            e.IdNum = idNum;
            e.ItemID = cell(retCode);
            e.ChargeSlip = cell(retSlip);
            e.QtyReturned = returned;
            e.QtyIssued = entry::Decimal::cell(cell(retIssued));
            e.Amount = entry::Money::cell(cell(retAmount));
            e.UserID = m_signOff.userID;
            e.LocationID = flexMSEntry->TextMatrix(line, retLocation);
            // The room just read, not the one the header showed when the window opened; the caller
            // shows and prints the same value.
            e.RoomID = room;
            e.RevenueID = revenue;
            e.CreditMemoNum = memo;
            drugreturns::Append_ReturnStockCard(e);
            db().execute(QStringLiteral("UPDATE STATION..tbNurseLogBook SET StationID = ? WHERE IDNum = ? AND RevenueID = ? "
                                        "AND ItemID = ? AND ReferenceNum = ?"),
                         {gStationID.toString().trimmed(), idNum, revenue, cell(retCode).trimmed(), cell(retSlip).trimmed()});
        }
        auto numberOrZero = [&](int c) { return cell(c).trimmed().isEmpty() ? 0.0 : lead(cell(c)); };
        // The line's own reason travels with the line; the reason given when
        // signing is the whole return's, on the stock card and the billing
        // adjustment.
        db().call(QStringLiteral("STATION..sp_Nurse_Save_CreditMemo_CommunicationFile"),
                  {hospNum, idNum, revenue, cell(retCode), numberOrZero(retIssued), numberOrZero(retReturned), numberOrZero(retAmount),
                   cell(retSlip), memo, line > 0 ? flexMSEntry->TextMatrix(line, retRemarks).trimmed() : QString(), m_signOff.userID, gStationID});
        if (direct) {
            db().call(QStringLiteral("STATION..sp_Nurse_Append_tbBillAdjustInfo"),
                      {idNum, revenue, cell(retCode), lead(cell(retAmount)), m_signOff.supervisor, returned.plain(), memo, m_signOff.reason});
            // The update goes by credit memo number, so it reaches the rows written so far under
            // this memo, and repeating it for each line covers the newest one. Without a reason
            // the remarks are left alone.
            if (!m_signOff.reason.isEmpty())
                db().execute(QStringLiteral("UPDATE INVENTORY..tbInvStockCard SET Remarks = ? WHERE CreditMemoNum = ?"),
                             {m_signOff.reason, memo});
        }
    }
    // Reached only when every line has been written. The number returned is never empty, which is
    // how the caller knows that the return was posted.
    t.commit();
    return memo;
}
