/*
 * Assembles the widgets that the charge-entry windows share and turns the entry grid's text into
 * EntryLine values. Column positions come from the derived screen's entryColumns(), so the same
 * code serves grids with different layouts. The build functions must run first, since
 * initEntryGrid, the line readers and setMoney use the grid and editor that buildEntryGrid
 * creates. What is typed passes through a single CellEditor, while cell contents are written with
 * setTextMatrix. The row checks read the grid afresh each time and leave the rules themselves to
 * the entry namespace.
 */
#include "entry/entryscreen.h"

#include "platform/ui/celleditor.h"
#include "platform/ui/fit.h"
#include "shared/globals.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The grid's widths are in twips, fifteen to a pixel of its heading.
constexpr int kTwipsPerPixel = 15;

// Widens every column shown to its heading.
void keepHeadingsWhole(FlexGrid& g)
{
    // The header measures in pixels and setColWidth takes twips, so a heading that needs 80 pixels
    // is given 1200. Hidden columns are skipped, because a width would bring them back into view.
    const QHeaderView* header = g.horizontalHeader();
    for (int col = 0; col < g.Cols(); ++col)
        if (!g.isColumnHidden(col) && header->sectionSize(col) < header->sectionSizeHint(col))
            g.setColWidth(col, header->sectionSizeHint(col) * kTwipsPerPixel);
}

} // namespace

using entry::EntryLine;
using entry::Money;

// ---- Layout ---------------------------------------------------------------------

QWidget* EntryScreen::buildBody(QWidget* w, QVBoxLayout*& v)
{
    auto* outer = new QVBoxLayout(w);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(w);
    // Lets the body grow with the window; without it the scroll area would keep the body at its
    // own size. The caller stacks its pieces in v, which belongs to the returned body.
    scroll->setWidgetResizable(true);
    outer->addWidget(scroll);
    auto* body = new QWidget(scroll);
    scroll->setWidget(body);
    v = new QVBoxLayout(body);
    return body;
}

// Matches each requested name against a fixed table and stores the new box in the member at the
// same index. A name that is not in the table is passed over without a box or a label.
int EntryScreen::buildHeader(QWidget* body, QGridLayout* header, const QList<QPair<const char*, const char*>>& boxes)
{
    // Runs parallel to names below: all[k] is the member for names[k]. A new box needs an entry at
    // the same place in both arrays and a higher bound in the inner loop.
    Ctl<QLineEdit>* const all[] = {&txtPatient, &txtDoctor1, &txtDoctor2, &txtDoctor3, &txtId, &txtPno,
                                   &txtDateAdmitted, &txtDateDischarged, &txtDob, &txtRoom, &txtAge, &txtSex,
                                   &txtBloodType, &txtStatus, &txtAdiet, &txtDiagnosis};
    const char* const names[] = {"txtPatient", "txtDoctor1", "txtDoctor2", "txtDoctor3", "txtId", "txtPno",
                                 "txtDateAdmitted", "txtDateDischarged", "txtDob", "txtRoom", "txtAge", "txtSex",
                                 "txtBloodType", "txtStatus", "txtAdiet", "txtDiagnosis"};
    // A doctor's complete name and a diagnosis are longer than any other
    // value here: they stand two a row below the others, the doctors first,
    // across every column, instead of taking a quarter of a row each.
    QList<QPair<QLabel*, QLineEdit*>> doctors, diagnosis;
    // Counts only the boxes placed four a row, so a doctor or diagnosis among them leaves no gap.
    int i = 0;
    for (const auto& [name, caption] : boxes) {
        for (int k = 0; k < 16; ++k) {
            if (qstrcmp(names[k], name) != 0)
                continue;
            auto* box = addControl<QLineEdit>(body, name);
            box->setReadOnly(true);
            // A date and its time shown whole, AM or PM included.
            if (qstrncmp(name, "txtDate", 7) == 0)
                fitToText(box, QString::fromLatin1(kLongestDateTime));
            *all[k] = box;
            auto* label = new QLabel(QString::fromLatin1(caption), body);
            if (qstrncmp(name, "txtDoctor", 9) == 0) {
                doctors.append({label, box});
            } else if (qstrcmp(name, "txtDiagnosis") == 0) {
                diagnosis.append({label, box});
            } else {
                // Each box takes two grid columns, label then field. The sixth box has i = 5 and
                // lands in row 1, columns 2 and 3.
                header->addWidget(label, i / 4, (i % 4) * 2);
                header->addWidget(box, i / 4, (i % 4) * 2 + 1);
                ++i;
            }
        }
    }
    // Rounds up to whole rows: 9 boxes give (9 + 3) / 4 = 3, and none give 0.
    int rows = (i + 3) / 4;
    const QList<QPair<QLabel*, QLineEdit*>> longer = doctors + diagnosis;
    if (!longer.isEmpty()) {
        auto* grid = new QGridLayout;
        grid->setColumnStretch(1, 1);
        grid->setColumnStretch(3, 1);
        for (int d = 0; d < longer.size(); ++d) {
            grid->addWidget(longer[d].first, d / 2, (d % 2) * 2);
            grid->addWidget(longer[d].second, d / 2, (d % 2) * 2 + 1);
        }
        // The longer boxes have a layout of their own, so their stretch does not disturb the
        // columns above. It spans all eight columns, four pairs of label and field, and rows moves
        // past it for the caller.
        header->addLayout(grid, rows++, 0, 1, 8);
    }
    return rows;
}

void EntryScreen::buildDepartments(QWidget* body, QHBoxLayout* middle)
{
    auto* frame1 = new QGroupBox(QStringLiteral("Department Codes"), body);
    frame1->setObjectName(QStringLiteral("Frame1"));
    auto* f1 = new QVBoxLayout(frame1);
    lvwDepartments = addControl<QTreeWidget>(frame1, "lvwDepartments");
    lvwDepartments->setHeaderLabels({QStringLiteral("Code"), QStringLiteral("Department")});
    lvwDepartments->setRootIsDecorated(false);
    lvwDepartments->setMinimumWidth(220);
    f1->addWidget(lvwDepartments);
    middle->addWidget(frame1);
}

QHBoxLayout* EntryScreen::buildEntryGrid(QWidget* body, QHBoxLayout* middle, int minHeight)
{
    auto* frame = new QGroupBox(body);
    frame->setObjectName(QStringLiteral("fraCharges"));
    auto* fc = new QVBoxLayout(frame);
    mshflexEntry = addControl<FlexGrid>(frame, "mshflexEntry");
    mshflexEntry->setMinimumHeight(minHeight);
    fc->addWidget(mshflexEntry);
    m_editor = new CellEditor(mshflexEntry);
    // The column steps decide where Enter leads, so the editor must not move to another cell by
    // itself.
    m_editor->setEnterMove(CellEditor::StayPut);
    // The cells are written by the column steps only: whatever closes the
    // editor otherwise (a click elsewhere) leaves the cell as it was.
    m_editor->setValidation([this](int row, int col, QString& text) {
        // Swaps the typed text for what the cell holds now, so accepting the edit changes nothing:
        // 5 typed over a 3 and left by a click stays 3.
        text = mshflexEntry->TextMatrix(row, col);
        return true;
    });
    // entryColumns() is pure virtual in this class, so this function must not be called from the
    // EntryScreen constructor.
    const EntryColumns c = entryColumns();
    m_editor->setKeyFilter(c.dept, CellEditor::UpperCase);
    m_editor->setKeyFilter(c.item, CellEditor::UpperCase);
    // txtEntry is the editor's own box under another name, not a second widget. The event filter
    // lets the screen see its keys before the box does.
    txtEntry = m_editor->lineEdit();
    txtEntry->setObjectName(QStringLiteral("txtEntry"));
    txtEntry->installEventFilter(this);
    auto* message = new QGroupBox(QStringLiteral("Message"), frame);
    message->setObjectName(QStringLiteral("fraMessage"));
    auto* fm = new QHBoxLayout(message);
    lblMessage = addControl<QLabel>(message, "lblMessage");
    fm->addWidget(lblMessage, 1);
    fc->addWidget(message);
    middle->addWidget(frame, 1);
    return fm;
}

void EntryScreen::buildPackageGrids(QWidget* body)
{
    // Kept out of sight: they only carry the component items of package lines.
    mshflexPackageItems = addControl<FlexGrid>(body, "mshflexPackageItems");
    mshflexPackageItems->setCols(8);
    mshflexPackageItems->hide();
    mshflexCancelPackageItems = addControl<FlexGrid>(body, "mshflexCancelPackageItems");
    mshflexCancelPackageItems->setCols(8);
    mshflexCancelPackageItems->hide();
}

QHBoxLayout* EntryScreen::buildList(QWidget* body, const QString& title, const QString& empty, int minHeight)
{
    fraList = addControl<QGroupBox>(body, "fraList");
    fraList->setTitle(title);
    auto* fl = new QVBoxLayout(fraList);
    MSHFlexList = addControl<FlexGrid>(fraList, "MSHFlexList");
    MSHFlexList->setMinimumHeight(minHeight);
    MSHFlexList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fl->addWidget(MSHFlexList);
    txtMessage = addControl<QLineEdit>(fraList, "txtMessage");
    txtMessage->setText(empty);
    txtMessage->setReadOnly(true);
    fl->addWidget(txtMessage);
    auto* bottom = new QHBoxLayout;
    lblNote = addControl<QLabel>(fraList, "lblNote");
    lblNote->setWordWrap(true);
    // The stretch gives the note the spare width, so whatever the screen adds to the returned
    // layout stands to its right.
    bottom->addWidget(lblNote, 1);
    fl->addLayout(bottom);
    return bottom;
}

QPushButton* EntryScreen::addButton(QWidget* parent, const QString& caption, const QString& name)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // In a dialog, push buttons are auto-default and Enter in a line edit could press one; here
    // Enter belongs to the entry steps.
    b->setAutoDefault(false);
    return b;
}

void EntryScreen::initEntryGrid(const QString& format, int cols, const QString& firstNumber)
{
    const EntryColumns c = entryColumns();
    FlexGrid& g = *mshflexEntry;
    // Closes the open editor before the rows go, so it is not left over a cell that no longer
    // exists.
    m_editor->cancel();
    if (txtEntry)
        txtEntry->clear();
    g.clearRows();
    g.setFormatString(format);
    g.setCols(cols);
    g.setRows(2);
    g.setTextMatrix(1, 0, firstNumber);
    g.setColWidth(c.qty, 1000);
    // The widths follow the description's heading, never the width its
    // column has now: a description column that takes the room the others
    // leave would otherwise widen the others at each new layout until it
    // has none left.
    const int heading = g.horizontalHeader()->sectionSizeHint(c.desc) * kTwipsPerPixel;
    // A description heading of 120 pixels is 1800 twips, so column 0 gets 1800 / 3 + 50 = 650, and
    // the department and item columns about 2 * 650 - 300 = 1000 each.
    g.setColWidth(0, heading / 3 + 50);
    g.setColWidth(c.dept, 2 * g.ColWidth(0) - 300);
    g.setColWidth(c.item, 2 * g.ColWidth(0) - 300);
    g.setColWidth(c.desc, 4 * g.ColWidth(c.qty));
    // With amounts switched off the two columns only lose their width; their cells can still be
    // written and read.
    g.setColWidth(c.price, gIsShowAmount ? 1000 : 0);
    g.setColWidth(c.amount, gIsShowAmount ? 1000 : 0);
    // The hidden columns carry the line's keys; nobody reads them on screen.
    for (int col = c.amount + 1; col < cols; ++col)
        g.setColWidth(col, 0);
    // Comes last because it corrects the widths set above. It relies on columns of width 0
    // reporting themselves as hidden.
    keepHeadingsWhole(g);
}

// Stop and Leave both answer false; they differ in that Stop puts the step's text back into an
// open editor.
bool EntryScreen::stepGoesOn(Step step, const QString& text)
{
    // A refused entry stays in its box, selected, so that what is typed
    // next replaces it instead of running on from it.
    if (step == Step::Stop && m_editor->isEditing()) {
        txtEntry->setText(text);
        txtEntry->selectAll();
    }
    return step == Step::Continue;
}

// ---- The patient and the departments ---------------------------------------------------

void EntryScreen::showPatientHeader()
{
    const ChargePatient& p = m_patient;
    const QPair<Ctl<QLineEdit>*, const QString*> boxes[] = {
        {&txtPatient, &p.txtPatient}, {&txtDoctor1, &p.txtDoctor1}, {&txtDoctor2, &p.txtDoctor2}, {&txtDoctor3, &p.txtDoctor3}, {&txtId, &p.txtId}, {&txtPno, &p.txtPno}, {&txtDateAdmitted, &p.txtDateAdmitted}, {&txtDateDischarged, &p.txtDateDischarged}, {&txtDob, &p.txtDob}, {&txtRoom, &p.txtRoom}, {&txtAge, &p.txtAge}, {&txtSex, &p.txtSex}, {&txtBloodType, &p.txtBloodType}, {&txtStatus, &p.txtStatus}, {&txtAdiet, &p.txtAdiet}, {&txtDiagnosis, &p.txtDiagnosis}};
    // A screen may build just some of the header boxes; the ones it left out are skipped.
    for (const auto& [box, value] : boxes)
        if (*box)
            (*box)->setText(*value);
}

void EntryScreen::Set_Departments(const QList<QPair<QString, QString>>& departments)
{
    // The window is loaded first, so that its controls exist before they are filled.
    Load();
    lvwDepartments->clear();
    for (const auto& d : departments)
        lvwDepartments->addTopLevelItem(new QTreeWidgetItem(QStringList{d.first, d.second}));
    lvwDepartments->resizeColumnToContents(0);
    lblDeptCode->setText(gStationID.toString());
}

// Gives the codes from column 0 in the order shown, or an empty list while the department list has
// not been built.
QStringList EntryScreen::Listed_Departments() const
{
    QStringList codes;
    if (lvwDepartments)
        for (int i = 0; i < lvwDepartments->topLevelItemCount(); ++i)
            codes << lvwDepartments->topLevelItem(i)->text(0);
    return codes;
}

// ---- Lines ------------------------------------------------------------------------------

EntryLine EntryScreen::Entry_Line(int row) const
{
    const FlexGrid& g = *mshflexEntry;
    const EntryColumns c = entryColumns();
    // A column the screen does not keep (-1), or one past the grid's last, reads as empty text, so
    // the optional fields need no checks of their own.
    auto text = [&](int col) { return col >= 0 && col < g.Cols() ? g.TextMatrix(row, col) : QString(); };
    EntryLine l;
    l.row = row;
    l.dept = text(c.dept);
    l.item = text(c.item);
    l.description = text(c.desc);
    // A filled cell always counts as filled; its number is read exactly
    // (0 for a cell that holds none).
    if (!text(c.qty).isEmpty())
        l.quantity = entry::Decimal::parse(text(c.qty)).value_or(entry::Decimal());
    // Empty price and amount cells leave the fields at EntryLine's defaults, whereas the base
    // price is read in every case, from empty text if need be.
    if (!text(c.price).isEmpty())
        l.unitPrice = Money::cell(text(c.price));
    if (!text(c.amount).isEmpty())
        l.amount = Money::cell(text(c.amount));
    l.basePrice = Money::cell(text(c.basePrice));
    l.location = text(c.location);
    l.arCode = text(c.arCode);
    l.package = text(c.package);
    l.dosage = text(c.dosage);
    l.markUp = text(c.markUp);
    // Needs exactly "Y", without spaces; psi below is trimmed first, so " 1" counts.
    l.stat = text(c.stat) == QLatin1String("Y");
    l.psi = text(c.psi).trimmed() == QLatin1String("1");
    return l;
}

// Blank lines are kept, so that grid row r is always at index r - 1; duplicateInGrid depends on
// this.
QList<EntryLine> EntryScreen::Entry_Lines() const
{
    QList<EntryLine> lines;
    for (int r = 1; r < mshflexEntry->Rows(); ++r)
        lines << Entry_Line(r);
    return lines;
}

bool EntryScreen::rowComplete(int row, const entry::CompletePolicy& policy) const
{
    // The row test stands first, so a row that holds no line is never read.
    return mshflexEntry->isDataRow(row) && entry::isComplete(Entry_Line(row), policy);
}

bool EntryScreen::duplicateInGrid(int row, const QString& code) const
{
    // Grid row 3 is index 2 in the list. The code is passed in rather than read from its cell, so
    // an entry can be checked before it is written.
    return entry::duplicateOf(Entry_Lines(), row - 1, mshflexEntry->TextMatrix(row, entryColumns().dept), code) >= 0;
}

// Starts at column 1, since column 0 holds the line number. lastCol is included, and cells with
// nothing but spaces count as empty.
bool EntryScreen::rowHasData(int row, int lastCol) const
{
    for (int c = 1; c <= lastCol && c < mshflexEntry->Cols(); ++c)
        if (!mshflexEntry->TextMatrix(row, c).trimmed().isEmpty())
            return true;
    return false;
}

bool EntryScreen::appendEntryRow(int row, const std::function<bool(int)>& complete, int number)
{
    FlexGrid& g = *mshflexEntry;
    // With a single line only the given row is asked. Otherwise the last line is asked first, so
    // an unfinished one at the bottom prevents another below it. When row is itself the last line,
    // complete can run twice on it and should bear that.
    const bool add = g.Rows() < 3 ? complete(row) : (complete(g.Rows() - 1) && complete(row));
    if (!add)
        return false;
    g.setRows(g.Rows() + 1);
    g.setTextMatrix(g.Rows() - 1, 0, QStringLiteral(" %1").arg(number));
    return true;
}

// Entry_Line reads such cells back with Money::cell, so the text written here must stay in a form
// it accepts.
void EntryScreen::setMoney(int row, int col, Money m)
{
    mshflexEntry->setTextMatrix(row, col, m.plain());
}
