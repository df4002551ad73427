/*
 * Lets the user type one department's examinations into a grid and puts the finished rows into the
 * chart's order cart. Open_RequestEntry sets the department and shows the window; each key in the
 * floating box then passes through eventFilter to txtEntry_KeyDown, where Enter validates the
 * cell, writes it and advances. enterCode does the main work: catalogue search, price, refusals,
 * laboratory profiles and remarks. The grid itself is the only store for the rows until Accept
 * copies them out. Moves made by the code run with m_moving set, which silences the enter and
 * leave handlers, so moveTo does their work itself.
 */
#include "examrequests/frmRequest.h"
#include "components/keypreview.h"

#include "components/clsCodeSearch.h"
#include "examrequests/frmRemarks.h"
#include "examrequests/modExamChart.h"
#include "examrequests/modOrderCart.h"
#include "hospitaldb/visitnumber.h"
#include "platform/ui/celleditor.h"
#include "platform/ui/guard.h"
#include "platform/vb/vb.h"
#include "shared/globals.h"
#include "shared/modExamChecks.h"
#include "shared/modLookups.h"
#include "shared/modRates.h"

#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScrollBar>
#include <QVBoxLayout>

#include <iterator>

namespace {

const QString kNotification = QStringLiteral("Notification");

// The department's catalogue in the code search: its kind, its record and
// the record's description field. Any other department is a section of the
// other-revenue items.
struct Kind {
    const char* dept;
    int kind;
    const char* record;
    const char* description;
};
const Kind kKinds[] = {
    {"XR", 29, "XrayExamRecord", "XrayExam"},
    {"LB", 18, "LabExamRecord", "LabExam"},
    {"US", 27, "UltrasoundRecord", "UltraExam"},
    {"HS", 17, "HSExamRecord", "HSExam"},
    {"PT", 23, "PTExamRecord", "PTExam"},
    {"PA", 25, "RTSExamRecord", "RTSExam"},
    {"NU", 20, "NuclearExamRecord", "NuclearExam"},
    {"CT", 14, "CTExamRecord", "CTExam"},
};
// The fallback of kindOf. Its empty dept is never compared; enterCode recognises it by its kind
// and then passes the department code on as the section to search.
const Kind kOther{"", clsCodeSearch::kOtherRevenue, "OtherRevenueRecord", "OtherRevenue"};

// Returns a reference into the constant tables above, so it stays valid for the life of the
// program. The match is exact and case-sensitive, which is why callers trim the department first.
const Kind& kindOf(const QString& dept)
{
    for (const Kind& k : kKinds)
        if (dept == QLatin1String(k.dept))
            return k;
    return kOther;
}

// The departments whose quantity is checked against a per-examination maximum. maxQty relies on
// this test having passed, because it treats whatever is neither LB nor XR as US.
bool quantityDept(const QString& dept)
{
    return dept == QLatin1String("LB") || dept == QLatin1String("XR") || dept == QLatin1String("US");
}

// The grid holds only text, so marks are kept as "1" or "0". A "0" is still an entry to
// RowHasEntry, which looks for non-blank cells.
QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

QWidget* frmRequest::createWindow()
{
    auto* dialog = new QDialog;
    dialog->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    return dialog;
}

void frmRequest::buildControls(QWidget* window)
{
    auto* layout = new QVBoxLayout(window);
    auto* fraReq = new QGroupBox(window);
    fraReq->setObjectName(QStringLiteral("fraReq"));
    auto* fr = new QVBoxLayout(fraReq);
    mshflexEntry = addControl<FlexGrid>(fraReq, "mshflexEntry");
    mshflexEntry->setMinimumSize(760, 240);
    fr->addWidget(mshflexEntry);
    layout->addWidget(fraReq, 1);
    m_editor = new CellEditor(mshflexEntry);
    // The box does not move by itself on Enter; advance chooses the next cell, since that depends
    // on the exempt columns and on whether the row is complete.
    m_editor->setEnterMove(CellEditor::StayPut);
    // Only the Enter steps write the cells: anything else that closes the
    // box leaves the cell as it was.
    m_editor->setValidation([this](int row, int col, QString& text) {
        text = mshflexEntry->TextMatrix(row, col);
        return true;
    });
    for (int c : {int(Code), int(Stat), int(Remarks)})
        m_editor->setKeyFilter(c, CellEditor::UpperCase);
    // The line edit belongs to the editor; txtEntry is only a shortcut to it. The event filter
    // installed on it is what brings its keys to txtEntry_KeyDown and txtEntry_KeyPress.
    txtEntry = m_editor->lineEdit();
    txtEntry->setObjectName(QStringLiteral("txtEntry"));
    txtEntry->setStyleSheet(QStringLiteral("background-color: rgb(192, 255, 255); font-weight: bold;"));
    txtEntry->installEventFilter(this);
    connect(m_editor, &CellEditor::opening, this, &frmRequest::txtEntry_GotFocus);

    auto* bottom = new QHBoxLayout;
    auto* fraMessage = new QGroupBox(QStringLiteral("Message"), window);
    fraMessage->setObjectName(QStringLiteral("fraMessage"));
    auto* fm = new QHBoxLayout(fraMessage);
    lblMessage = addControl<QLabel>(fraMessage, "lblMessage");
    lblMessage->setWordWrap(true);
    fm->addWidget(lblMessage);
    bottom->addWidget(fraMessage, 1);
    txtDept = addControl<QLineEdit>(window, "txtDept");
    txtDept->setReadOnly(true);
    txtDept->hide();
    static const char* const names[3] = {"cmdOption_0", "cmdOption_1", "cmdOption_2"};
    static const char* const captions[3] = {"&Accept", "&Exit", "&Delete"};
    for (int i = 0; i < 3; ++i) {
        cmdOption[i] = addControl<QPushButton>(window, names[i]);
        cmdOption[i]->setText(QString::fromLatin1(captions[i]));
        // In a QDialog an auto-default button is pressed by Enter. Enter is the entry key here, so
        // without this it could set off a button while a cell is being typed.
        cmdOption[i]->setAutoDefault(false);
        // The index is captured by value because i changes with the loop; each button keeps its
        // own number. The numbers follow the captions, not the order on screen, which is Delete,
        // Accept, Exit.
        connect(cmdOption[i], &QPushButton::clicked, this, [this, i] { Guarded([&] { cmdOption_Click(i); }); });
    }
    bottom->addWidget(cmdOption[2]);
    bottom->addWidget(cmdOption[0]);
    bottom->addWidget(cmdOption[1]);
    layout->addLayout(bottom);
    // A hidden working table: enterCode has it filled with the laboratory profiles and
    // CopyProfileList hands it to the chart on Accept.
    mshflexProfileList = addControl<FlexGrid>(window, "mshflexProfileList");
    mshflexProfileList->hide();

    // Runs only for moves the code did not make itself. Without the m_moving test, setting row and
    // column one after the other would also open and close the box on the cell in between.
    connect(mshflexEntry, &FlexGrid::EnterCell, this, [this] {
        if (!m_moving)
            Guarded([&] { mshflexEntry_EnterCell(); });
    });
    connect(mshflexEntry, &FlexGrid::LeaveCell, this, [this] {
        if (!m_moving)
            Guarded([&] { mshflexEntry_LeaveCell(); });
    });
    // The user scrolling the grid, not the grid following its box.
    connect(mshflexEntry->verticalScrollBar(), &QScrollBar::actionTriggered, this, &frmRequest::mshflexEntry_Scroll);
    connect(mshflexEntry->horizontalScrollBar(), &QScrollBar::actionTriggered, this, &frmRequest::mshflexEntry_Scroll);
    window->installEventFilter(this);
}

// Scrolling drops what was typed in the box, as leaving the cell does, and
// goes back to the row's first column.
void frmRequest::mshflexEntry_Scroll()
{
    // Cancel comes first so the box is closed before the column changes. Seq is an exempt column,
    // so entering it opens no new box.
    m_editor->cancel();
    txtEntry->clear();
    mshflexEntry->setCol(Seq);
}

void frmRequest::Form_Load()
{
    RowCounter = 1;
    FlexGrid& g = *mshflexEntry;
    // Clearing and resizing move the current cell, and the handlers must not act on a half-built
    // grid. They stay silent until the cursor stands on the first CODE cell.
    m_moving = true;
    g.beginFill();
    g.Clear();
    g.setRows(2);
    g.setCols(Columns);
    g.setFixedCols(1);
    g.setFormatString(QStringLiteral(" |<CODE|<DESCRIPTION                                      |<QTY|<AMOUNT|<SECTION|STAT|<REMARKS||||||<REASON|"));
    // The format titles fifteen columns; the last two, untitled, hold
    // what the remarks leave (the "to include" mark among them).
    g.setCols(Columns);
    // Integer division: 11295 / 13 gives 868, the base width. Section is then 1068 and Remarks and
    // Reason 3518 each. A width of 0 hides a column that still carries data to the cart.
    const int w = 11295 / 13;
    g.setColWidth(Seq, 1);
    g.setColWidth(Description, g.ColWidth(Seq) + 4000);
    g.setColWidth(Code, w);
    g.setColWidth(Qty, w);
    g.setColWidth(Amount, 1);
    g.setColWidth(Section, w + 200);
    g.setColWidth(Stat, w);
    g.setColWidth(Remarks, w + 2650);
    for (int c : {8, 9, 10, 11, 12, 14, 15, 16})
        g.setColWidth(c, 0);
    g.setColWidth(Reason, w + 2650);
    g.endFill();
    g.setRow(1);
    g.setCol(Code);
    m_moving = false;
    txtEntry->clear();
    // Works before Form_Activate has filled ExemptCols: its entries are then still 0, which
    // exempts Seq but not Code.
    PutTextBox(Code, 1);

    FlexGrid& p = *mshflexProfileList;
    p.Clear();
    p.setRows(2);
    p.setCols(5);
    p.setFormatString(QStringLiteral(" |<ExamID|<ExamName                         |<ProfileID|<ProfileName                      "));
    const int widths[] = {1, 700, 2000, 700, 2000};
    for (int c = 0; c < 5; ++c)
        p.setColWidth(c, widths[c]);
}

void frmRequest::Form_Activate()
{
    static const QStringList withQty{QStringLiteral("LB"), QStringLiteral("XR"), QStringLiteral("CT"),
                                     QStringLiteral("US"), QStringLiteral("MI"), QStringLiteral("MR")};
    // ExemptCols lists the columns the cursor skips. Unused entries stay 0, the number of Seq, so
    // that column is always skipped too. The shorter list leaves entry 3 alone, which is harmless:
    // it is either 0 or Section, and both are exempt anyway.
    ExemptCols[0] = Description;
    if (withQty.contains(Department.trimmed())) {
        ExemptCols[1] = Amount;
        ExemptCols[2] = Section;
    } else {
        ExemptCols[1] = Qty;
        ExemptCols[2] = Amount;
        ExemptCols[3] = Section;
    }
}

// Looks at the first six entries, including the unused ones; see Form_Activate for why a 0 among
// them does no harm.
bool frmRequest::ExcemptCol(int col) const
{
    for (int i = 0; i <= 5; ++i)
        if (ExemptCols[i] == col)
            return true;
    return false;
}

void frmRequest::PutTextBox(int col, int row)
{
    FlexGrid& g = *mshflexEntry;
    if (!ExcemptCol(col)) {
        // Until a code has been accepted the row has no description, and no column after CODE can
        // be opened. This makes the code the first thing entered in every row.
        if (g.TextMatrix(row, Description).isEmpty() && col > Code)
            return;
        lblMessage->clear();
        if (col == Code)
            lblMessage->setText(QStringLiteral("Type the Examination Code or first few Letter(s) of the Examination name then press the <Enter> Key."));
        else if (col == Stat)
            lblMessage->setText(QStringLiteral("Type [Y]-YES if the Examination is STAT and [N]-NO if it is ROUTINE."));
        else if (col == Remarks)
            lblMessage->setText(QStringLiteral("Type additional remarks."));
        // The handlers stay off while the editor opens, so a cell change made by edit() cannot
        // come back into this method.
        m_moving = true;
        m_editor->setEditableColumns({col});
        m_editor->edit(row, col);
        m_moving = false;
    }
    // For an exempt column this is the only effect: the text is loaded but no box is opened.
    txtEntry->setText(g.TextMatrix(row, col));
}

void frmRequest::mshflexEntry_EnterCell()
{
    FlexGrid& g = *mshflexEntry;
    const int col = g.Col();
    // MaxLengths has eight entries, Seq to Remarks, so this return also keeps the index below in
    // range. A length of 0 means no limit of its own and becomes 32767, the default of QLineEdit.
    if (col > Remarks)
        return;
    txtEntry->setMaxLength(MaxLengths[col] > 0 ? MaxLengths[col] : 32767);
    PutTextBox(col, g.Row());
    txtEntry->selectAll();
    if (txtEntry->isVisible())
        txtEntry->setFocus();
}

void frmRequest::mshflexEntry_LeaveCell()
{
    FlexGrid& g = *mshflexEntry;
    // Whatever was typed without Enter is dropped here. The row may still be complete from earlier
    // steps, in which case a new blank row is added under it.
    m_editor->cancel();
    txtEntry->clear();
    if (g.Col() < Remarks && CompleteRow(g.Row()))
        AddRow(g.Row());
}

// A row counts as finished with a code, description, quantity and amount; section, STAT and
// remarks may be blank. The same test decides when a new row appears and which rows Accept sends.
bool frmRequest::CompleteRow(int row) const
{
    const FlexGrid& g = *mshflexEntry;
    for (int c : {int(Code), int(Description), int(Qty), int(Amount)})
        if (g.TextMatrix(row, c).isEmpty())
            return false;
    return true;
}

void frmRequest::AddRow(int row)
{
    FlexGrid& g = *mshflexEntry;
    // Keeps at most one unfinished row at the bottom, so repeated calls are harmless. With row 1
    // complete and Rows() at 2, the first call adds row 2; the second finds Rows() at 3 and row 2
    // incomplete, and adds nothing.
    if (g.Rows() > 2 && !CompleteRow(g.Rows() - 1))
        return;
    if (!CompleteRow(row))
        return;
    ++RowCounter;
    g.AddItem(QString());
    g.setTextMatrix(g.Rows() - 1, Seq, QString::number(RowCounter));
}

bool frmRequest::ExamInGrid(const QString& code) const
{
    const FlexGrid& g = *mshflexEntry;
    // enterCode has already written the code into the current row when it asks, so that row is
    // skipped or every code would match itself. The last row is outside the scan.
    for (int r = 1; r < g.Rows() - 1; ++r)
        if (r != g.Row() && g.TextMatrix(r, Code).trimmed() == code.trimmed())
            return true;
    return false;
}

bool frmRequest::ExamInOrders(const QString& code) const
{
    return examchart::link().cartHolds(txtDept->text().trimmed(), code.trimmed());
}

// Starts at column 1 because the row number in Seq is not an entry. Hidden columns do count.
bool frmRequest::RowHasEntry(int row) const
{
    const FlexGrid& g = *mshflexEntry;
    for (int c = 1; c < g.Cols(); ++c)
        if (!g.TextMatrix(row, c).trimmed().isEmpty())
            return true;
    return false;
}

// Clears every column, the row number included, but keeps the row in the grid so the cursor can
// stay on it.
void frmRequest::emptyRow(int row)
{
    FlexGrid& g = *mshflexEntry;
    for (int c = 0; c < g.Cols(); ++c)
        g.setTextMatrix(row, c, QString());
}

void frmRequest::RemoveRow(int row)
{
    FlexGrid& g = *mshflexEntry;
    // The first row is blanked rather than removed, so the grid keeps a row to type in. Any other
    // row is taken out and RowCounter goes down with it.
    if (row == 1) {
        for (int c = 1; c <= 12; ++c)
            g.setTextMatrix(row, c, QString());
    } else {
        m_moving = true;
        m_editor->cancel();
        g.RemoveItem(row);
        m_moving = false;
        --RowCounter;
    }
    // After either case the box opens on the CODE cell of the last row, not on the row that was
    // removed.
    const int last = g.Rows() - 1;
    txtEntry->setText(g.TextMatrix(last, Code));
    PutTextBox(Code, last);
    if (txtEntry->isVisible())
        txtEntry->setFocus();
}

// Moves the cursor without the enter and leave handlers. It closes the box and adds the blank row
// as leaving a cell would, but does not open the new cell: the caller must call
// mshflexEntry_EnterCell afterwards.
void frmRequest::moveTo(int row, int col)
{
    FlexGrid& g = *mshflexEntry;
    m_editor->cancel();
    if (g.Col() < Remarks && CompleteRow(g.Row()) && (row != g.Row() || col != g.Col()))
        AddRow(g.Row());
    m_moving = true;
    g.setRow(row);
    g.setCol(col);
    m_moving = false;
}

// The largest quantity the catalogue allows for one examination. Call it only for departments that
// pass quantityDept.
double frmRequest::maxQty(const QString& dept, const QString& code) const
{
    if (dept == QLatin1String("LB"))
        return Get_LabMaxQty(code);
    if (dept == QLatin1String("XR"))
        return Get_XrayMaxQty(code);
    return Get_UltraMaxQty(code);
}

void frmRequest::txtEntry_KeyDown(int keyCode)
{
    FlexGrid& g = *mshflexEntry;
    const int row = g.Row();
    const int col = g.Col();
    switch (keyCode) {
    case 36: // Home
        // Home goes to the nearest editable column on the left, not to the first one; End does the
        // same to the right, up to Remarks. If there is none, the cursor stays.
        for (int c = col - 1; c >= 1; --c)
            if (!ExcemptCol(c)) {
                moveTo(row, c);
                break;
            }
        break;
    case 35: // End
        for (int c = col + 1; c <= Remarks; ++c)
            if (!ExcemptCol(c)) {
                moveTo(row, c);
                break;
            }
        break;
    case 38: // Up
        if (row > 1)
            moveTo(row - 1, col);
        break;
    case 40: // Down
        if (row < g.Rows() - 1)
            moveTo(row + 1, col);
        break;
    case 37:
    case 39:
        break;
    case 13:
        // Enter is the only key that writes a cell. When the code or quantity step returns false,
        // the cursor stays on its cell and nothing advances.
        if (col == Code) {
            if (!enterCode())
                return;
        } else if (col == Qty) {
            if (!enterQty())
                return;
        } else if (col == Stat) {
            const QString stat = txtEntry->text().toUpper();
            // Any other answer leaves the cell with the value it had, which enterCode or the
            // remarks window put there.
            if (stat == QLatin1String("Y") || stat == QLatin1String("N")) {
                g.setTextMatrix(row, Stat, stat);
            } else {
                txtEntry->clear();
                MsgBox(QStringLiteral("Please enter Y (STAT) or N (Routine)."), vbInformation, kNotification);
            }
        } else if (col == Remarks) {
            g.setTextMatrix(row, Remarks, txtEntry->text());
        }
        advance(col);
        return;
    default:
        return;
    }
    if (keyCode != 37 && keyCode != 39)
        txtEntry->setMaxLength(MaxLengths[g.Col()] > 0 ? MaxLengths[g.Col()] : 32767);
    // Reached by the arrow, Home and End keys only. It reloads the box from the cell, so text
    // typed without Enter is lost.
    mshflexEntry_EnterCell();
}

void frmRequest::advance(int enterCol)
{
    FlexGrid& g = *mshflexEntry;
    const int row = g.Row();
    // The new row must exist before the move below. On Enter in REMARKS of a complete last row,
    // this adds the next row and the cursor lands on its CODE cell; if the row is incomplete, it
    // returns to its own CODE cell.
    if (CompleteRow(row))
        AddRow(row);
    if (enterCol == Remarks) {
        moveTo(row < g.Rows() - 1 ? row + 1 : row, Code);
    } else {
        // Takes the next column that is not exempt. With Qty, Amount and Section exempt, Enter in
        // CODE goes straight to STAT.
        for (int c = enterCol + 1; c <= Remarks; ++c)
            if (!ExcemptCol(c)) {
                moveTo(row, c);
                break;
            }
    }
    txtEntry->setMaxLength(MaxLengths[g.Col()] > 0 ? MaxLengths[g.Col()] : 32767);
    mshflexEntry_EnterCell();
}

// Fills the current row from the catalogue first and checks it afterwards, so a refusal has to
// empty the row again. Returns true only when the row passed every check and the remarks were
// accepted; on false the caller does not advance.
bool frmRequest::enterCode()
{
    FlexGrid& g = *mshflexEntry;
    const int row = g.Row();
    const QString dept = txtDept->text().trimmed();
    const QString idNum = examchart::admissionNumber();
    // The chart's patient's type, kept here: the list's current patient type
    // stays the list's.
    const QString patientType = isVisitNumber(idNum) ? QStringLiteral("O") : QStringLiteral("I");

    if (!gCodeSearch)
        return false;
    const Kind& kind = kindOf(dept);
    // Must be set before the search: this kind covers many departments, and the section is what
    // tells them apart.
    if (kind.kind == clsCodeSearch::kOtherRevenue)
        gCodeSearch->OtherSectionID = dept;
    clsCodeSearchRecord* record = gCodeSearch->Record(QString::fromLatin1(kind.record));
    const QString typed = txtEntry->text().trimmed();
    // A search that gives no result ends here, before any cell is written, so the row keeps what
    // it had.
    if (!gCodeSearch->SearchListing(typed, kind.kind, true))
        return false;

    const QString code = record->ResultCode();
    txtEntry->setText(code);
    g.setTextMatrix(row, Code, code);
    g.setTextMatrix(row, Description, record->Text(QString::fromLatin1(kind.description)));
    const QString letter = Get_PatientType(idNum, patientType, examchart::room());
    // The patient type selects one of the rates A to H. Any other letter, or a null rate, gives no
    // price; on a fresh row Amount is then empty and the zero-price check below refuses the
    // examination.
    if (letter.size() == 1 && letter.at(0) >= QLatin1Char('A') && letter.at(0) <= QLatin1Char('H')) {
        const QVariant rate = record->Rate(letter.at(0));
        g.setTextMatrix(row, Amount, rate.isNull() ? QString() : QString::number(rate.toDouble(), 'g', 15));
    }
    if (dept == QLatin1String("LB"))
        g.setTextMatrix(row, Section, record->Text(QStringLiteral("LabSectionID")));
    g.setTextMatrix(row, Qty, QStringLiteral("1"));
    g.setTextMatrix(row, Stat, QStringLiteral("N"));

    // Always returns false, so each check can return its result directly. An empty message shows
    // nothing here. With emptyBox false the code stays in the box although the row is emptied.
    auto refuse = [&](const QString& message, bool emptyBox) {
        if (!message.isEmpty())
            MsgBox(message, vbExclamation, kNotification);
        if (emptyBox)
            txtEntry->clear();
        emptyRow(row);
        return false;
    };
    if (ExamInGrid(txtEntry->text()))
        return refuse(QStringLiteral("Can't request the same examination."), true);
    if (ExamInOrders(txtEntry->text()))
        return refuse(QStringLiteral("Examination is already in the Orders List."), true);
    const QString cellCode = g.TextMatrix(row, Code).trimmed();
    if (Check_ExamStatus(idNum, cellCode, dept))
        return refuse(QString(), false);
    if (Check_ExamPosted(idNum, cellCode, dept))
        return refuse(QString(), false);
    // A catalogue rate of 0 is no price either, as the message says.
    if (g.TextMatrix(row, Amount).isEmpty() || vb::Val(g.TextMatrix(row, Amount)) == 0)
        return refuse(QStringLiteral("Cannot charge examination with Zero(0) amount."), true);

    // Profiles and single examinations must not overlap. If the code is a profile, its
    // examinations are looked for in this grid and then in the chart's orders; if it is a single
    // examination, it is refused when a profile here or in the chart already holds it.
    if (dept == QLatin1String("LB")) {
        if (Get_ProfileList(txtEntry->text().trimmed(), *mshflexProfileList)) {
            if (Check_ExamInProfile(*mshflexProfileList, g, Code)) {
                Remove_ProfileExams(*mshflexProfileList, g, Code);
                return false;
            }
            if (examchart::link().removeProfileExams(*mshflexProfileList))
                return false;
        } else {
            if (Check_ProfileExam(cellCode, *mshflexProfileList) || examchart::link().profilesHold(cellCode))
                return refuse(QString(), false);
        }
    }

    frmRemarks& remarks = form<frmRemarks>();
    // The order matters: unloading drops the previous entry, the department and examination are
    // set before Load so that loading can use them, and the specimen controls are switched off
    // only once they are loaded.
    remarks.Unload();
    remarks.DeptID = dept;
    remarks.ExamID = dept == QLatin1String("LB") ? cellCode : QString();
    remarks.Load();
    if (dept != QLatin1String("LB")) {
        remarks.lblSpecimen1->setEnabled(false);
        remarks.cmdSpecimen->setEnabled(false);
    }
    remarks.Show(vbModal);
    // The remarks window answers through shared globals. The cancel mark is reset here, or the
    // next examination would be taken as cancelled too.
    if (gRemarkCancel) {
        // Leaving the remarks with Escape takes nothing: the row is emptied
        // and the code stays in the box for another Enter.
        gRemarkCancel = false;
        return refuse(QString(), false);
    }
    g.setTextMatrix(row, Stat, gRemarkStat);
    QString text = gRemarkText;
    // Keeps the remark on one line. Each character is replaced separately, so a CR LF pair becomes
    // two spaces.
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    g.setTextMatrix(row, Remarks, text);
    g.setTextMatrix(row, Specimen, gSpecimenCode);
    g.setTextMatrix(row, Transplant, gTransplantID);
    g.setTextMatrix(row, Dialysis, gDialysisID);
    g.setTextMatrix(row, AMPickUp, flag(gRemarkAMPickUp));
    g.setTextMatrix(row, Portable, flag(gRemarkPortable));
    g.setTextMatrix(row, Reason, gRemarkReason);
    g.setTextMatrix(row, ToInclude, flag(gRemarkToInclude));

    // Set again for each accepted code: a maximum above 1 opens QTY to the cursor, otherwise it is
    // skipped and the quantity stays 1. The list serves the whole grid, not one row.
    if (quantityDept(dept)) {
        ExemptCols[0] = Description;
        if (maxQty(dept, g.TextMatrix(row, Code)) > 1) {
            ExemptCols[1] = Amount;
            ExemptCols[2] = Section;
        } else {
            ExemptCols[1] = Qty;
            ExemptCols[2] = Amount;
            ExemptCols[3] = Section;
        }
    }
    return true;
}

// Checks the typed quantity against the maximum and reprices the row. Returns false only after a
// refused quantity, when the cell has been reopened with its old value.
bool frmRequest::enterQty()
{
    FlexGrid& g = *mshflexEntry;
    const int row = g.Row();
    const QString dept = Department.trimmed();
    if (!quantityDept(dept))
        return true;
    const double cap = maxQty(dept, g.TextMatrix(row, Code));
    const double qty = vb::Val(txtEntry->text());
    if (qty <= 0 || qty > cap) {
        QString message;
        if (cap == 1)
            message = dept == QLatin1String("LB") ? QStringLiteral("You may only enter one(1) as quantity for this procedure.")
                                                  : QStringLiteral("You can only enter one(1) as quantity for this procedure.");
        else
            message = QStringLiteral("Quantity should be > 0 and <= ") + QString::number(cap, 'g', 15) + QStringLiteral(".");
        MsgBox(message, vbInformation, kNotification);
        mshflexEntry_EnterCell();
        return false;
    }
    // The amount is the unit rate times the quantity; the unit rate is the
    // catalogue's, so a second quantity does not multiply an amount twice.
    const QString unit = g.TextMatrix(row, Amount);
    // Works back to the unit rate from the amount and the quantity still in the cells, so Qty must
    // not be overwritten before this. An amount of 500 for 2 gives 250; entering 3 then stores
    // 750. An old quantity of 0 or blank takes the amount as the unit rate.
    const double unitRate = vb::Val(g.TextMatrix(row, Qty)) > 0 ? vb::Val(unit) / vb::Val(g.TextMatrix(row, Qty)) : vb::Val(unit);
    g.setTextMatrix(row, Qty, txtEntry->text());
    g.setTextMatrix(row, Amount, QString::number(qty * unitRate, 'g', 15));
    return true;
}

void frmRequest::cmdOption_Click(int index)
{
    FlexGrid& g = *mshflexEntry;
    if (index == 1) {
        Unload();
        return;
    }
    if (index == 2) {
        const int row = g.Row();
        if (!RowHasEntry(row)) {
            MsgBox(QStringLiteral("Row cannot be deleted because there are no entries yet."), vbInformation, kNotification);
            return;
        }
        if (MsgBox(QStringLiteral("Are you sure to delete the request?"), vbQuestion + vbYesNo, QStringLiteral("Confirmation")) == vbYes) {
            // Runs while the row still exists, since the code is read from it, and lets the
            // profile list follow the deletion.
            Remove_GridExam(g.TextMatrix(row, Code).trimmed(), *mshflexProfileList);
            m_editor->cancel();
            // With a single data row left, the row is blanked instead of removed, as the grid
            // needs one to type in.
            if (g.Rows() < 3) {
                txtEntry->clear();
                for (int c = 1; c < g.Cols(); ++c)
                    g.setTextMatrix(row, c, QString());
            } else {
                m_moving = true;
                g.RemoveItem(row);
                m_moving = false;
                txtEntry->setText(g.TextMatrix(g.Row(), g.Col()));
            }
        }
        // Closes the gap in the numbers: after row 2 of 3 goes, the old row 3 becomes 2.
        // RowCounter is set to match, so the next AddRow continues from there.
        for (int r = 1; r < g.Rows(); ++r)
            g.setTextMatrix(r, Seq, QString::number(r));
        RowCounter = g.Rows() - 1;
        return;
    }

    // Accept.
    const QString dept = txtDept->text().trimmed();
    // Checked before anything is copied, so a missing reason leaves the cart untouched and the
    // window open.
    if (Requires_ProcedureReason(txtDept->text())) {
        for (int r = 1; r < g.Rows() - 1; ++r) {
            if (g.TextMatrix(r, Reason).isEmpty()) {
                MsgBox(QStringLiteral("Please enter reason of procedure: ") + g.TextMatrix(r, Description) + QStringLiteral("  ."), vbCritical,
                       kNotification);
                return;
            }
        }
    }
    for (int r = 1; r < g.Rows(); ++r) {
        if (g.TextMatrix(r, Code).isEmpty())
            continue;
        // Only finished rows go: a row that lost its price or description
        // in an edit would be sent without them.
        if (!CompleteRow(r))
            continue;
        examchart::link().addToCart(CartLine{
            .dept = dept,
            .code = g.TextMatrix(r, Code),
            .description = g.TextMatrix(r, Description),
            .qty = g.TextMatrix(r, Qty),
            .amount = g.TextMatrix(r, Amount),
            .section = g.TextMatrix(r, Section),
            .stat = g.TextMatrix(r, Stat),
            .remarks = g.TextMatrix(r, Remarks),
            .specimen = g.TextMatrix(r, Specimen),
            .transplant = g.TextMatrix(r, Transplant),
            .dialysis = g.TextMatrix(r, Dialysis),
            .amPickUp = g.TextMatrix(r, AMPickUp),
            .portable = g.TextMatrix(r, Portable),
            .reason = g.TextMatrix(r, Reason),
            .toInclude = g.TextMatrix(r, ToInclude),
        });
    }
    // Must come before Unload, because the profile list is a control of this window.
    CopyProfileList();
    Unload();
}

void frmRequest::CopyProfileList()
{
    // The profiles typed here go with their examinations. An empty list
    // keeps its one blank row, which is not copied.
    const FlexGrid& p = *mshflexProfileList;
    if (p.TextMatrix(1, 1).isEmpty() && p.Rows() <= 2)
        return;
    examchart::link().addProfiles(p);
}

// The editor takes as many characters as its column holds.
void frmRequest::txtEntry_GotFocus(int, int col)
{
    // The editor can report columns beyond Remarks, such as Reason, for which MaxLengths has no
    // entry.
    if (col >= 0 && col < int(std::size(MaxLengths)))
        m_editor->setMaxLength(col, MaxLengths[col]);
}

// The quantity takes digits, the point and the slash; a dropped key becomes 0.
void frmRequest::txtEntry_KeyPress(int& KeyAscii)
{
    // Control characters such as Backspace are not printable and pass through, so the quantity can
    // still be corrected.
    const QChar c{char16_t(KeyAscii)};
    if (mshflexEntry->Col() == Qty && c.isPrint() && !c.isDigit() && c != QLatin1Char('.') && c != QLatin1Char('/'))
        KeyAscii = 0;
}

// No apostrophe reaches a box of the window.
bool frmRequest::Form_KeyPress(const QKeyEvent* key)
{
    return Is_SwallowedKey(key);
}

bool frmRequest::eventFilter(QObject* watched, QEvent* event)
{
    // The order sets the priority: the window's swallowed keys first, then F3, which removes the
    // current row, and last the keys of the entry box. Returning true stops the key from reaching
    // the control.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (Form_KeyPress(key))
            return true;
        if (key->key() == Qt::Key_F3 && mshflexEntry) {
            Guarded([&] { RemoveRow(mshflexEntry->Row()); });
            return true;
        }
        if (watched == txtEntry) {
            if (const int code = CellEditor::KeyCode(key->key())) {
                Guarded([&] { txtEntry_KeyDown(code); });
                return true;
            }
            if (key->text().size() == 1) {
                int ascii = key->text().at(0).unicode();
                txtEntry_KeyPress(ascii);
                // A 0 from txtEntry_KeyPress means the character was dropped; returning true here
                // is what keeps it out of the box.
                if (ascii == 0)
                    return true;
            }
        }
    }
    // Form_Activate runs from the window's show event, so the exempt columns are set again from
    // Department each time the window appears.
    if (watched == window() && event->type() == QEvent::Show)
        Form_Activate();
    return Form::eventFilter(watched, event);
}

void Open_RequestEntry(const QString& caption, const QString& dept)
{
    frmRequest& f = form<frmRequest>();
    f.setCaption(caption);
    // The department is stored twice and both must agree: enterCode and Accept read txtDept, while
    // Form_Activate and enterQty read Department. Both are set before Show, which blocks until the
    // window closes.
    f.txtDept->setText(dept);
    f.Department = dept;
    f.Show(vbModal);
}
