/*
 * Runs the shared typing grid of the request windows, with each window's differences read from
 * m_layout. buildControls creates the grid, the floating cell editor and the buttons; Form_Load
 * then fills them, so it relies on the controls being there. Keys typed in the editor box arrive
 * through eventFilter, which sends movement keys and Enter to txtEntry_KeyDown and characters to
 * txtEntry_KeyPress. Enter goes to the window's Commit_Entry, and on MoveOn moveOn picks the next
 * open cell and goTo seats the editor there. The grid's current row is shared state: the lock test
 * reads it, so a move must set the current cell before the editor is opened.
 */
#include "pharmacy/entrygrid.h"
#include "components/keypreview.h"

#include "charges/roomprice.h"
#include "entry/entryline.h"
#include "entry/modPostCharges.h"
#include "components/clsKeyPress.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/ui/celleditor.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/guard.h"
#include "platform/ui/msgbox.h"
#include "shared/clsSettings.h"
#include "shared/globals.h"
#include "shared/modHospitalInfo.h"
#include "shared/modPatientRoom.h"
#include "shared/modPharmacy.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QVBoxLayout>

namespace {

const QString kNotification = QStringLiteral("Notification");

// The chart hands over the room it read when it was opened, which another
// workstation's transfer may have left behind since: the window opens on
// the room the patient is in now.
void Take_RoomAtOpening()
{
    // This is a working copy. The shared patient changes only at the Set_PharmacyPatient call
    // below.
    PharmacyPatient p = Pharmacy_Patient();
    try {
        p.txtRoom = Get_PresentRoom(db(), p.txtId, p.txtPno, p.txtRoom);
    } catch (const std::exception&) {
        // The save's room check still refuses a room the patient has left.
        LogDroppedFailure("reading the patient's present room");
        // Returning here skips the write-back, so after a failed read the window opens with the
        // room the chart handed over.
        return;
    }
    Set_PharmacyPatient(p);
}

} // namespace

RequestEntryForm::RequestEntryForm(Layout layout) : m_layout(std::move(layout)) { }

// Maps the numbers used by cmdMedOption_Click to the buttons; an index outside 0 to 2 gives a null
// pointer, so callers must test for it.
QPushButton* RequestEntryForm::cmdMedOption(int Index) const
{
    switch (Index) {
    case 0:
        return cmdMedOption0;
    case 1:
        return cmdMedOption1;
    case 2:
        return cmdMedOption2;
    default:
        return nullptr;
    }
}

QWidget* RequestEntryForm::createWindow()
{
    return new QDialog;
}

void RequestEntryForm::buildControls(QWidget* w)
{
    w->setWindowTitle(m_layout.caption);
    auto* v = new QVBoxLayout(w);

    auto* top = new QHBoxLayout;
    auto* icon = new QLabel(w);
    icon->setObjectName(QStringLiteral("Image1"));
    icon->setPixmap(w->style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    top->addWidget(icon, 0, Qt::AlignTop);
    Label1 = addControl<QLabel>(w, "Label1");
    Label1->setText(m_layout.notice);
    Label1->setWordWrap(true);
    top->addWidget(Label1, 1);
    v->addLayout(top);
    buildHeader(w, v);

    mshflexEntry = addControl<FlexGrid>(w, "mshflexEntry");
    mshflexEntry->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mshflexEntry->setMinimumSize(760, 260);
    v->addWidget(mshflexEntry, 1);
    m_editor = new CellEditor(mshflexEntry);
    // Enter must not move the editor by itself, because moveOn chooses the next cell after the
    // commit step has accepted the text.
    m_editor->setEnterMove(CellEditor::StayPut);
    // Cells are written by the commit steps; whatever else closes the editor
    // (a click elsewhere) leaves the cell as it was, but for the column the
    // window keeps on leaving.
    m_editor->setValidation([this](int row, int col, QString& text) {
        // Putting the cell's present text back makes the editor's own write change nothing. The
        // default keepOnLeave of -1 matches no column, so then every column drops its typed text.
        if (col != m_layout.keepOnLeave)
            text = mshflexEntry->TextMatrix(row, col);
        return true;
    });
    txtEntry = m_editor->lineEdit();
    txtEntry->setObjectName(QStringLiteral("txtEntry"));
    txtEntry->installEventFilter(this);
    connect(txtEntry, &QLineEdit::textChanged, this, &RequestEntryForm::txtEntry_Change);
    connect(m_editor, &CellEditor::opening, this, &RequestEntryForm::txtEntry_GotFocus);

    auto* bottom = new QHBoxLayout;
    lblMessage = addControl<QLabel>(w, "lblMessage");
    bottom->addWidget(lblMessage, 1);
    buildButtons(w, bottom);
    // Listed in the order they stand on screen; index is the number cmdMedOption_Click takes, not
    // the position.
    const struct {
        int index;
        const char* name;
        const char* caption;
    } buttons[] = {{0, "cmdMedOption_0", "&Save"}, {2, "cmdMedOption_2", "&Delete"}, {1, "cmdMedOption_1", "&Close"}};
    for (const auto& b : buttons) {
        auto* button = new QPushButton(QString::fromLatin1(b.caption), w);
        button->setObjectName(QString::fromLatin1(b.name));
        // In a dialog, Enter can press an auto-default button. Here Enter belongs to the cell
        // being typed and must not save or delete.
        button->setAutoDefault(false);
        const int index = b.index;
        connect(button, &QPushButton::clicked, this, [this, index] { cmdMedOption_Click(index); });
        (index == 0 ? cmdMedOption0 : index == 1 ? cmdMedOption1
                                                 : cmdMedOption2) = button;
        bottom->addWidget(button);
    }
    v->addLayout(bottom);

    // Goes through cmdMedOption_Click rather than straight to Delete_EntryRow, so a failure is
    // caught and shown as it is for the button.
    auto* f3 = new QShortcut(QKeySequence(Qt::Key_F3), w);
    connect(f3, &QShortcut::activated, this, [this] { cmdMedOption_Click(2); });

    connect(mshflexEntry, &FlexGrid::Click, this, [this] { mshflexEntry_EnterCell(); });
    // Add_EntryRow tests completeness again and also wants the last row complete, so passing
    // repeatedly over a finished row does not pile up blank ones.
    connect(mshflexEntry, &FlexGrid::LeaveCell, this, [this] {
        FlexGrid& g = *mshflexEntry;
        const int row = g.Row();
        if (g.isDataRow(row) && g.Col() < m_layout.addRowBelow && Check_RowComplete(row))
            Add_EntryRow(row);
    });
    w->resize(1000, 560);
}

void RequestEntryForm::Form_Load()
{
    const Layout& L = m_layout;
    EntryMaxLength = L.maxLength;
    // A short list is padded with 0, which means no limit for these columns.
    EntryMaxLength.resize(L.cols);
    LockedColumns = L.locked;
    // This list holds column numbers, not flags by column. The padding zeros match only column 0,
    // the row number, so they lock no column that is typed into.
    LockedColumns.resize(L.cols);
    NumericColumns = QVector<bool>(L.cols, false);
    // Each number in the layout's numeric list must be below cols, since it is used directly as an
    // index.
    for (int c : L.numeric)
        NumericColumns[c] = true;
    RowCounter = 1;
    // The room with the settings, in one round trip.
    const ReadAhead ahead(db(), presentRoomReads(Pharmacy_Patient().txtId) + hospitalInfoReads());
    // Comes before Load_Header so that a window's header steps find the updated room in the shared
    // patient.
    Take_RoomAtOpening();
    Load_Header();
    if (!L.printCaption.isEmpty())
        cmdMedOption0->setText(gPrintPHCSRequest ? L.printCaption : L.saveCaption);

    FlexGrid& g = *mshflexEntry;
    g.Clear();
    g.setFormatString(L.format);
    g.setCols(L.cols);
    // One header row and one blank entry row, numbered 1 to agree with RowCounter.
    g.setRows(2);
    g.setTextMatrix(1, 0, QStringLiteral("1"));
    for (int c = 0; c < L.cols && c < L.widths.size(); ++c)
        g.setColWidth(c, L.widths.at(c));
    Load_HospitalInfo();
    // Must follow the loop over the widths, which would otherwise give a hidden amount column its
    // width back.
    applyAmountWidth();
    if (L.statCol >= 0)
        g.setTextMatrix(0, L.statCol, L.statHeader);
    g.setRowCol(g.FixedRows(), 1);
    lblMessage->setText(L.loadPrompt);
    Load_Extra();
    Show_EntryEditor(1, 1);
}

void RequestEntryForm::applyAmountWidth()
{
    // A width of 0 hides the column but leaves its cells readable to the code. A negative
    // amountCol means there is no such column, and gSettings is read only when gIsShowAmount is
    // true.
    if (m_layout.amountCol >= 0)
        mshflexEntry->setColWidth(m_layout.amountCol,
                                  gIsShowAmount && !gSettings->HideCSPHRequestAmt() ? m_layout.amountWidth : 0);
}

// ---- The grid idiom ------------------------------------------------------

bool RequestEntryForm::Check_LockedColumn(int col) const
{
    // The lock depends on the code in the grid's current row, not on a row passed in. With column
    // 5 locked and zeroUnlocks set, the answer is true for a row coded "12" and false for one
    // coded "00".
    const FlexGrid& g = *mshflexEntry;
    for (int i = 0; i < m_layout.lockedTested && i < LockedColumns.size(); ++i)
        if (LockedColumns.at(i) == col)
            return !m_layout.zeroUnlocks || g.TextMatrix(g.Row(), 1) != QLatin1String("00");
    return false;
}

// A cell holding only spaces counts as filled here, whereas Check_RowHasEntry trims first. An
// empty completeCols makes every row complete.
bool RequestEntryForm::Check_RowComplete(int row) const
{
    for (int c : m_layout.completeCols)
        if (mshflexEntry->TextMatrix(row, c).isEmpty())
            return false;
    return true;
}

bool RequestEntryForm::Check_RowHasEntry(int row) const
{
    // Starts at 1 because column 0 holds the row number, which is no entry.
    for (int c = 1; c < mshflexEntry->Cols(); ++c)
        if (!mshflexEntry->TextMatrix(row, c).trimmed().isEmpty())
            return true;
    return false;
}

bool RequestEntryForm::Check_DuplicateItem(const QString& code, bool lastRowToo) const
{
    // A request window holds one department's items: the code alone is the key.
    const FlexGrid& g = *mshflexEntry;
    QList<entry::EntryLine> lines;
    for (int r = 1; r < g.Rows(); ++r) {
        entry::EntryLine l;
        l.item = g.TextMatrix(r, 1);
        lines << l;
    }
    return entry::duplicateOf(lines, g.Row() - 1, QString(), code, {.byDepartment = false, .lastLineToo = lastRowToo}) >= 0;
}

// Takes the column first, unlike goTo and moveOn. When the column is locked or the row has no
// description yet, it returns without opening the editor, and the current cell stays where it is.
void RequestEntryForm::Show_EntryEditor(int col, int row)
{
    if (Check_LockedColumn(col))
        return;
    if (m_layout.descGate && mshflexEntry->TextMatrix(row, 2).isEmpty() && col > 1)
        return;
    m_editor->setEditableColumns({col});
    m_editor->edit(row, col);
}

void RequestEntryForm::mshflexEntry_EnterCell()
{
    const FlexGrid& g = *mshflexEntry;
    if (g.isDataRow(g.Row()))
        Show_EntryEditor(g.Col(), g.Row());
}

void RequestEntryForm::goTo(int row, int col)
{
    FlexGrid& g = *mshflexEntry;
    // Closes the open editor while its own cell is still current; the validation set in
    // buildControls decides whether the typed text survives.
    m_editor->commit();
    // A row number that is no longer in the grid, as after a removal, falls back to the last row.
    if (!g.isDataRow(row))
        row = g.Rows() - 1;
    if (g.Row() != row || g.Col() != col)
        g.setRowCol(row, col);
    mshflexEntry_EnterCell();
}

// Keeps at most one unfinished row at the bottom. With rows 1 to 3 and row 3 still blank,
// completing row 1 adds nothing; once row 3 is complete too, row 4 is added. The old row count is
// the index of the new row, because rows count from 0.
void RequestEntryForm::Add_EntryRow(int row)
{
    FlexGrid& g = *mshflexEntry;
    const int rows = g.Rows();
    if (rows <= 2) {
        if (!Check_RowComplete(row))
            return;
    } else if (!Check_RowComplete(rows - 1) || !Check_RowComplete(row)) {
        return;
    }
    ++RowCounter;
    g.setRows(rows + 1);
    g.setTextMatrix(rows, 0, QString::number(RowCounter));
}

void RequestEntryForm::clearRow(int row)
{
    for (int c = 1; c < mshflexEntry->Cols(); ++c)
        mshflexEntry->setTextMatrix(row, c, QString());
}

void RequestEntryForm::Reset_EntryRow()
{
    FlexGrid& g = *mshflexEntry;
    // The editor is cancelled first, so that it cannot write its text into a row that is about to
    // be removed or cleared.
    m_editor->cancel();
    txtEntry->clear();
    const int row = g.Row();
    // The last row is cleared rather than removed, since the grid always needs a row to type into.
    if (row != g.Rows() - 1 && g.Rows() > 2)
        g.RemoveItem(row);
    else
        clearRow(row);
    goTo(g.Rows() - 1, 1);
}

// The row must be the grid's current one, because the lock test reads that row's code. With
// columns 4 and 5 locked, Enter in column 3 goes to column 6.
void RequestEntryForm::moveOn(int row, int col)
{
    FlexGrid& g = *mshflexEntry;
    // Done before the target is chosen, so that Enter in the last column finds the new row below.
    // If the row is incomplete and is the last one, the editor returns to column 1 of the same
    // row.
    if (Check_RowComplete(row))
        Add_EntryRow(row);
    int c = col;
    if (col == m_layout.lastCol) {
        c = 1;
        if (row < g.Rows() - 1)
            ++row;
    } else {
        if (c < g.Cols() - 1)
            ++c;
        // The bound ends the search at the last column even if that is locked; Show_EntryEditor
        // then opens nothing there.
        while (Check_LockedColumn(c) && c < g.Cols() - 1)
            ++c;
    }
    goTo(row, c);
}

void RequestEntryForm::renumber()
{
    FlexGrid& g = *mshflexEntry;
    for (int r = 1; r < g.Rows(); ++r)
        g.setTextMatrix(r, 0, QString::number(r));
}

void RequestEntryForm::Delete_EntryRow()
{
    FlexGrid& g = *mshflexEntry;
    const int row = g.Row();
    if (!g.isDataRow(row) || !Check_RowHasEntry(row)) {
        MsgBox(QStringLiteral("Row cannot be deleted because there are no entries yet."), vbInformation, kNotification);
        return;
    }
    if (MsgBox(QStringLiteral("Are you sure to delete the request?"), vbQuestion | vbYesNo, QStringLiteral("Confirmation")) != vbYes)
        return;
    // Drops the open text before the rows shift, so it cannot land in the row that moves up.
    m_editor->cancel();
    // The only entry row is emptied instead of removed, which keeps the header and one typing row
    // in place.
    if (g.Rows() > 2) {
        g.RemoveItem(row);
        txtEntry->setText(g.TextMatrix(g.Row(), g.Col()));
    } else {
        txtEntry->clear();
        clearRow(row);
    }
    txtEntry->hide();
    renumber();
    // The next row takes the number after the last one on screen.
    RowCounter = g.Rows() - 1;
}

// The editor takes as many characters as its column holds.
void RequestEntryForm::txtEntry_GotFocus(int, int col)
{
    m_editor->setMaxLength(col, EntryMaxLength.value(col));
}

// The prompt line follows the column being typed.
void RequestEntryForm::txtEntry_Change()
{
    // A column without a prompt leaves the previous message standing.
    const auto it = m_layout.prompts.constFind(mshflexEntry->Col());
    if (it != m_layout.prompts.constEnd())
        lblMessage->setText(*it);
}

void RequestEntryForm::Close_AfterSave(const std::function<void()>& print)
{
    if (gPrintPHCSRequest) {
        try {
            print();
        } catch (const std::exception& e) {
            MsgBox(FailureDescription(&e) + vbCrLf + vbCrLf + QStringLiteral("Please notify your IT Department."), vbInformation,
                   QStringLiteral("Warning"));
        }
    }
    // Reached whether or not the printing failed, because the rows are already saved and must not
    // be offered for saving again.
    Unload();
}

bool RequestEntryForm::Take_PresentRoom()
{
    const FlexGrid& g = *mshflexEntry;
    const Layout& L = m_layout;
    PharmacyPatient p = Pharmacy_Patient();
    ChargePatient patient;
    patient.txtId = p.txtId;
    patient.txtPno = p.txtPno;
    patient.txtRoom = p.txtRoom;
    roomprice::Lines lines;
    lines.rows = g.Rows();
    // A medicine or supply costs the same in every room (the item master
    // keeps no room-class rates): its row keeps its price.
    lines.priceIn = [](int, const QString&) { return std::optional<roomprice::Priced>(); };
    // These callbacks let the shared room check read and write this grid by row number. They refer
    // to the window itself, so lines must not outlive this call.
    lines.current = [&g, &L](int r) {
        const entry::Money price = entry::Money::cell(g.TextMatrix(r, L.priceCol));
        return roomprice::Priced{entry::ExactMoney(price), price, entry::Money::cell(g.TextMatrix(r, L.lineAmountCol))};
    };
    lines.typed = [](int) { return false; };
    lines.setPriced = [this, &L](int r, const roomprice::Priced& priced) {
        mshflexEntry->setTextMatrix(r, L.priceCol, priced.unitPrice.rounded().plain());
        mshflexEntry->setTextMatrix(r, L.lineAmountCol, priced.amount.plain());
    };
    lines.description = [&g](int r) { return g.TextMatrix(r, 2); };
    lines.entered = QStringLiteral("the requests entered");
    const std::optional<QString> said = roomprice::takePresentRoom(patient, lines);
    // No text back means the room has not changed: nothing is stored or shown, and the caller
    // learns that the room was not the reason.
    if (!said)
        return false;
    // The shared patient is updated before anything is shown, so the next save already uses the
    // new room.
    p.txtRoom = patient.txtRoom;
    Set_PharmacyPatient(p);
    Show_Room(p.txtRoom);
    MsgBox(*said, vbInformation, kNotification);
    return true;
}

// ---- Buttons and keys ----------------------------------------------------

void RequestEntryForm::cmdMedOption_Click(int Index)
{
    try {
        switch (Index) {
        case 0:
            Save();
            break;
        case 1:
            Unload();
            break;
        case 2:
            Delete_EntryRow();
            break;
        default:
            break;
        }
    } catch (const std::exception& e) {
        // The failure stops here with a message, and the window keeps its rows.
        MsgBox(m_layout.errorPrefix + FailureDescription(&e), vbInformation, kNotification);
    }
}

void RequestEntryForm::txtEntry_KeyDown(int keyCode)
{
    FlexGrid& g = *mshflexEntry;
    const int row = g.Row();
    const int col = g.Col();
    switch (keyCode) {
    case 36: { // Home
        // Home goes back one open column, not to the start of the row: from column 6 with 4 and 5
        // locked it lands on 3. It never goes below column 1.
        int c = col;
        if (c > 1)
            --c;
        while (Check_LockedColumn(c) && c > 1)
            --c;
        goTo(row, c);
        break;
    }
    case 35: { // End: never onto a locked column; it stays where no column qualifies
        // With endBound 7 and column 4 locked, End in column 3 lands on 5. At or beyond the bound
        // it does not step.
        int c = col;
        if (c < m_layout.endBound)
            ++c;
        while (Check_LockedColumn(c) && c < m_layout.endBound)
            ++c;
        if (Check_LockedColumn(c))
            c = col;
        goTo(row, c);
        break;
    }
    case 38: // Up
        goTo(row > 1 ? row - 1 : row, col);
        break;
    case 40: // Down
        goTo(row < g.Rows() - 1 ? row + 1 : row, col);
        break;
    case 37: // Left and Right only re-seat the editor
    case 39:
        goTo(row, col);
        break;
    case 13:
        // The row is read again because the commit step may have moved the cursor, as
        // Reset_EntryRow does; the value taken at the top could then be out of date.
        if (Commit_Entry(row, col, txtEntry->text()) == Step::MoveOn)
            moveOn(g.Row(), col);
        break;
    default:
        break;
    }
}

void RequestEntryForm::txtEntry_KeyPress(QKeyEvent* event, bool& handled)
{
    handled = false;
    const QString t = event->text();
    // Backspace, Ctrl shortcuts and other keys without one printable character are left unhandled,
    // so the text box deals with them itself.
    if (t.size() != 1 || !t.at(0).isPrint() || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return;
    const QChar c = t.at(0);
    // An open editor knows its own column; the grid's current column serves only when none is
    // open.
    const int col = m_editor->isEditing() ? m_editor->col() : mshflexEntry->Col();
    // From here the character is used up even if nothing is inserted, so a letter in a quantity
    // column simply disappears.
    handled = true;
    if (NumericColumns.value(col)) {
        // Quantities take digits, the point and the slash; the row's step judges them.
        if (c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char('/'))
            txtEntry->insert(QString(c));
        // A comma never reaches the box: left out without a word, "2,5"
        // would be read as 25. It is refused as a quantity with one is on
        // the other entry screens, and the box is emptied for the quantity
        // typed again.
        else if (c == QLatin1Char(','))
            refuseComma();
        return;
    }
    // Tested before keepCase, so the swap also applies in columns where the other characters pass
    // unchanged.
    if (c == QLatin1Char('\'') && m_layout.backquote) {
        txtEntry->insert(QStringLiteral("`"));
        return;
    }
    if (m_layout.keepCase.contains(col)) {
        txtEntry->insert(QString(c));
        return;
    }
    int key = c.unicode();
    // AllUppers changes the key in place. Without the filter object, plain upper-casing stands in
    // for it.
    if (gKeyFilter)
        gKeyFilter->AllUppers(key);
    else
        key = c.toUpper().unicode();
    txtEntry->insert(QString(QChar(char16_t(key))));
}

// Emptying the box also removes the digits before the comma: in "2,5" the 2 goes at once, so the 5
// typed next cannot turn it into 25.
void RequestEntryForm::refuseComma()
{
    MsgBox(entry::quantityRefusalText(entry::Refusal::DecimalComma, QString()), vbInformation, kNotification);
    txtEntry->clear();
    txtEntry->setFocus();
}

// The base pharmacy and supply windows see every key first: an apostrophe
// never reaches a box. The windows whose editor turns it into a back-quote,
// and the one that takes it as typed, leave it to the editor.
bool RequestEntryForm::Form_KeyPress(const QKeyEvent* key)
{
    return !m_layout.backquote && !m_layout.apostrophe && Is_SwallowedKey(key);
}

bool RequestEntryForm::eventFilter(QObject* watched, QEvent* event)
{
    // Tested for whichever watched control gets the key, before the editor's own handling, so a
    // swallowed key never reaches the steps below.
    if (event->type() == QEvent::KeyPress && Form_KeyPress(static_cast<QKeyEvent*>(event)))
        return true;
    if (watched == txtEntry && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const int code = CellEditor::KeyCode(key->key());
        switch (key->key()) {
        // Tab would take the focus out of the cell and Escape would close the dialog with its
        // rows, so both stop here.
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Escape:
            return true;
        default:
            break;
        }
        // Every key with a code is used up, even one for which txtEntry_KeyDown has no case; the
        // remaining keys are tried as characters.
        if (code != 0) {
            try {
                txtEntry_KeyDown(code);
            } catch (const std::exception& e) {
                // The window and its rows stay; the user may try again.
                MsgBox(keyErrorPrefix() + FailureDescription(&e), vbInformation, kNotification);
            }
            return true;
        }
        bool handled = false;
        txtEntry_KeyPress(key, handled);
        // A key not handled goes on to the base class, which leaves ordinary editing keys working
        // in the box.
        if (handled)
            return true;
    }
    return Form::eventFilter(watched, event);
}
