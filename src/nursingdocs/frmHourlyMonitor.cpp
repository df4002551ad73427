/*
 * Fills an hourly intake and output grid for one patient and day from the database, lets the user
 * type into it through a floating editor, and writes it back. Opening the form or changing the
 * date runs the same three steps in order: load the rows, colour them, then work out the two
 * totals of the rows. Keys typed in the editor pass through the event filter first, and a
 * committed cell recomputes its own row. The grid itself holds the working data: saving reads the
 * cells back as text, so text not yet committed to a cell is not saved.
 */
#include "nursingdocs/frmHourlyMonitor.h"

#include "hospitaldb/procedures/recordargs.h"
#include "platform/db/connection.h"
#include "platform/ui/celleditor.h"
#include "platform/ui/flexgrid.h"
#include "platform/vb/vb.h"
#include "shared/globals.h"
#include "shared/modCommon.h"

#include <QDateEdit>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// The number of blank rows offered when the day has no stored rows; a stored day gets as many rows
// as it has records.
constexpr int kRows = 28;

struct ColumnInfo {
    const char* caption;
    int twips;
};

// Indexed by the Column enum, so the order here must follow it: entry 8 is colOral, entry 16
// colRemarks. Column 0 has no caption and zero width.
const ColumnInfo kColumnInfo[frmHourlyMonitor::colCount] = {
    {"", 0},
    {"TIME", 890},
    {"LA / LF", 750},
    {"RA / RF", 780},
    {"1", 600},
    {"2", 630},
    {"3", 660},
    {"4", 660},
    {"ORAL /NGT", 630},
    {"Total /Hr", 780},
    {"Urine", 660},
    {"NGT", 630},
    {"Drain", 660},
    {"Drain", 660},
    {"Others", 630},
    {"Total /Hr", 750},
    {"Remarks", 4180},
};

// The headings that stand over several columns, line by line above the
// columns' own captions.
struct Band {
    const char* name;
    const char* caption;
    // Counted from the top, 0 to 2; the height of ColumnBands allows for exactly three lines.
    int line;
    int first;
    // Inclusive: the band reaches to the right edge of this column.
    int last;
};

const Band kBands[] = {
    {"lblIntake", "INTAKE (in cc)", 0, frmHourlyMonitor::colMainLeft, frmHourlyMonitor::colIntakeTotal},
    {"lblOutput", "OUTPUT (in cc)", 0, frmHourlyMonitor::colUrine, frmHourlyMonitor::colOutputTotal},
    {"lblParenterals", "PARENTERALS", 1, frmHourlyMonitor::colMainLeft, frmHourlyMonitor::colDrip4},
    {"lblMainline", "MAINLINE", 2, frmHourlyMonitor::colMainLeft, frmHourlyMonitor::colMainRight},
    {"lblDrips", "DRIPS", 2, frmHourlyMonitor::colDrip1, frmHourlyMonitor::colDrip4},
};

// The band headings over the grid, kept over their columns as the columns
// are sized and the grid scrolls sideways.
class ColumnBands : public QWidget {
public:
    ColumnBands(FlexGrid* grid, QWidget* parent) : QWidget(parent), m_grid(grid)
    {
        // The labels are appended in the order of kBands, because place() pairs label i with band
        // i.
        for (const Band& b : kBands) {
            auto* label = new QLabel(QString::fromLatin1(b.caption), this);
            label->setObjectName(QString::fromLatin1(b.name));
            label->setAlignment(Qt::AlignCenter);
            label->setFrameShape(QFrame::Box);
            m_labels << label;
        }
        // Three lines of text height plus 4 pixels; place() divides the height by 3 again to get
        // the same line height back.
        const int lineHeight = fontMetrics().height() + 4;
        setFixedHeight(3 * lineHeight);
        QHeaderView* header = grid->horizontalHeader();
        // Column positions depend on the column widths, the header's geometry and the sideways
        // scroll, so a change in any of them lays the labels out anew.
        connect(header, &QHeaderView::sectionResized, this, [this] { place(); });
        connect(header, &QHeaderView::geometriesChanged, this, [this] { place(); });
        connect(grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { place(); });
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        place();
    }
    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        place();
    }

private:
    void place()
    {
        const int lineHeight = height() / 3;
        // The left edge of the grid's viewport in this widget's own coordinates. mapTo() needs an
        // ancestor of the viewport, so this widget's parent must also contain the grid.
        const int origin = m_grid->viewport()->mapTo(parentWidget(), QPoint(0, 0)).x() - x();
        for (int i = 0; i < m_labels.size(); ++i) {
            const Band& b = kBands[i];
            const int left = origin + m_grid->columnViewportPosition(b.first);
            // The right edge is the last column's start plus its width. If column 2 starts at 60
            // and column 3 at 110 with width 52, MAINLINE runs from 60 to 162, shifted by the
            // origin. Scrolling makes the positions smaller or negative, and the label moves left
            // with its columns.
            const int right = origin + m_grid->columnViewportPosition(b.last) + m_grid->columnWidth(b.last);
            m_labels[i]->setGeometry(left, b.line * lineHeight, right - left, lineHeight);
        }
    }

    FlexGrid* m_grid;
    QList<QLabel*> m_labels;
};

// Columns 2 to 8 and 10 to 14: the cells that are summed and whose typing is restricted. The time,
// both totals and the remarks fall outside.
bool isValueColumn(int col)
{
    return (col >= frmHourlyMonitor::colMainLeft && col <= frmHourlyMonitor::colOral)
        || (col >= frmHourlyMonitor::colUrine && col <= frmHourlyMonitor::colOthers);
}

// A sum as its shortest decimal text: 20, 12.5.
QString sumText(double sum)
{
    // Fifteen significant digits hide binary rounding, so 0.1 + 0.2 shows as 0.3, and the 'g'
    // format drops trailing zeros.
    return QString::number(sum, 'g', 15);
}

} // namespace

void frmHourlyMonitor::buildControls(QWidget* w)
{
    auto* dlg = static_cast<QDialog*>(w);
    dlg->setWindowTitle(QStringLiteral("Hourly Monitoring Sheet"));
    auto* content = new QWidget;
    auto* page = new QVBoxLayout(content);

    auto* head = new QGridLayout;
    txtName = newBox(content, QStringLiteral("txtName"), true);
    txtHospNo = newBox(content, QStringLiteral("txtHospNo"), true);
    txtAdmNo = newBox(content, QStringLiteral("txtAdmNo"), true);
    txtRoomNo = newBox(content, QStringLiteral("txtRoomNo"), true);
    txtAttending = newBox(content, QStringLiteral("txtAttending"), true);
    dtpDate = addControl<QDateEdit>(content, "dtpDate");
    dtpDate->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    dtpDate->setCalendarPopup(true);
    head->addWidget(newLabel(content, QStringLiteral("Patient Name:")), 0, 0);
    head->addWidget(txtName, 0, 1);
    head->addWidget(newLabel(content, QStringLiteral("Hospital No.:")), 0, 2);
    head->addWidget(txtHospNo, 0, 3);
    head->addWidget(newLabel(content, QStringLiteral("Admission No.:")), 0, 4);
    head->addWidget(txtAdmNo, 0, 5);
    head->addWidget(newLabel(content, QStringLiteral("Room No.:")), 1, 0);
    head->addWidget(txtRoomNo, 1, 1);
    head->addWidget(newLabel(content, QStringLiteral("Attending Physician:")), 1, 2);
    head->addWidget(txtAttending, 1, 3);
    head->addWidget(newLabel(content, QStringLiteral("Date:")), 1, 4);
    head->addWidget(dtpDate, 1, 5);
    head->setColumnStretch(1, 2);
    head->setColumnStretch(3, 2);
    page->addLayout(head);

    grdEntry = addControl<FlexGrid>(content, "grdEntry");
    // With no fixed rows, grid row 0 is the first record, so the load and save loops use the row
    // number without an offset.
    grdEntry->setFixedRows(0);
    grdEntry->setFixedCols(1);
    grdEntry->setCols(colCount);
    grdEntry->setRows(kRows);
    // The captions stand over the columns in the grid's own header.
    QStringList captions;
    for (const ColumnInfo& c : kColumnInfo)
        captions << QString::fromLatin1(c.caption);
    grdEntry->setColumnCaptions(captions);
    grdEntry->horizontalHeader()->show();
    grdEntry->setMinimumHeight(420);
    page->addWidget(new ColumnBands(grdEntry, content));
    page->addWidget(grdEntry, 1);

    m_editor = new CellEditor(grdEntry);
    QList<int> editable;
    // Gives columns 2 to 8, 10 to 14 and 16; the totals are left out because Compute_RowTotals()
    // writes them.
    for (int c = colMainLeft; c <= colRemarks; ++c)
        if (c != colIntakeTotal && c != colOutputTotal)
            editable << c;
    m_editor->setEditableColumns(editable);
    // The editor must not move by itself after Enter, since txtEntry_KeyDown() chooses the next
    // cell.
    m_editor->setEnterMove(CellEditor::StayPut);
    m_editor->lineEdit()->setObjectName(QStringLiteral("txtEntry"));
    // Installed after the editor's own filter, so it sees the keys first.
    m_editor->lineEdit()->installEventFilter(this);
    // A commit changes one cell, so recomputing that row is enough.
    connect(m_editor, &CellEditor::committed, this, [this](int row, int) { Compute_RowTotals(row); });
    connect(grdEntry.data(), &FlexGrid::LeaveCell, this, &frmHourlyMonitor::grdEntry_LeaveCell);
    connect(grdEntry.data(), &FlexGrid::Click, this, &frmHourlyMonitor::grdEntry_Click);
    connect(grdEntry.data(), &FlexGrid::EnterCell, this, &frmHourlyMonitor::grdEntry_EnterCell);

    auto* bar = new QWidget(dlg);
    auto* buttons = new QHBoxLayout(bar);
    buttons->addStretch(1);
    cmdSave = addControl<QPushButton>(bar, "cmdSave");
    cmdSave->setText(QStringLiteral("&Save/Print"));
    Command1 = addControl<QPushButton>(bar, "Command1");
    Command1->setText(QStringLiteral("&Delete"));
    cmdClose = addControl<QPushButton>(bar, "cmdClose");
    cmdClose->setText(QStringLiteral("&Close"));
    for (QPushButton* b : {cmdSave.data(), Command1.data(), cmdClose.data()}) {
        // Buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
        // one of them while the user is filling in cells.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    connect(cmdSave.data(), &QPushButton::clicked, this, &frmHourlyMonitor::cmdSave_Click);
    connect(Command1.data(), &QPushButton::clicked, this, &frmHourlyMonitor::Command1_Click);
    connect(cmdClose.data(), &QPushButton::clicked, this, &frmHourlyMonitor::cmdClose_Click);
    frameWindow(dlg, content, bar);
    dlg->resize(1340, 700);
}

void frmHourlyMonitor::Form_Load()
{
    txtName->setText(PName);
    txtHospNo->setText(HospNo);
    txtAdmNo->setText(AdmNo);
    txtRoomNo->setText(RoomNo);
    txtAttending->setText(Physician);
    loadGuarded([this] {
        Get_ServerDate();
        const QSignalBlocker quiet(dtpDate.data());
        dtpDate->setDate(gServerDate.date());
    });
    // The sheet is loaded for the date set in the guarded step, so nothing further runs unless the
    // form is still loaded after it.
    if (!isLoaded())
        return;
    Load_Sheet();
    Color_Grid();
    Compute_AllTotals();
    // Connected last, so that setting the first date does not load the sheet a second time.
    connect(dtpDate.data(), &QDateEdit::dateChanged, this, &frmHourlyMonitor::dtpDate_Change);
}

void frmHourlyMonitor::dtpDate_Change()
{
    // The totals come last because they are summed from the cells that the load has just filled.
    Load_Sheet();
    Color_Grid();
    Compute_AllTotals();
}

QDateTime frmHourlyMonitor::day() const
{
    // Midnight of the chosen date. Loading, deleting and saving all use this value as the key, so
    // they must keep sharing it to reach the same rows.
    return QDateTime(dtpDate->date(), QTime(0, 0));
}

QString frmHourlyMonitor::dayText() const
{
    // For messages and the printed sheet; the database gets day() instead.
    return dtpDate->date().toString(QStringLiteral("MM/dd/yyyy"));
}

void frmHourlyMonitor::Load_Sheet()
{
    try {
        const RecordSet rs = db().call(QStringLiteral("STATION..LoadHourlyMonitoringSheet"), {txtAdmNo->text(), day()});
        // The editor may be open over a row that is about to be cleared, so it is closed before
        // the grid changes.
        m_editor->cancel();
        grdEntry->beginFill();
        grdEntry->clearRows();
        grdEntry->setRows(rs.RecordCount() > 0 ? rs.RecordCount() : kRows);
        for (int c = 0; c < colCount; ++c)
            grdEntry->setColWidth(c, kColumnInfo[c].twips);
        for (int c = colTime; c < colCount; ++c)
            for (int r = 0; r < grdEntry->Rows(); ++r)
                grdEntry->setTextMatrix(r, c, QString());
        RecordSet rows = rs;
        // Fields are placed by position, one column to the right because column 0 is the fixed
        // one: field 0 goes to colTime, field 7 to colOral. The procedure's field order must
        // therefore match the Column enum. Fields beyond colRemarks are ignored.
        for (int r = 0; !rows.Eof(); ++r, rows.MoveNext())
            for (int k = 0; k < rows.FieldCount() && k + 1 < colCount; ++k) {
                // A database null becomes an empty cell, which the sums skip.
                const QVariant v = rows.Fields(k);
                grdEntry->setTextMatrix(r, k + 1, v.isNull() ? QString() : v.toString());
            }
        grdEntry->endFill();
    } catch (const std::exception& e) {
        grdEntry->endFill();
        MsgBox(QString::fromStdString(e.what()));
    }
}

void frmHourlyMonitor::Color_Grid()
{
    // The nursing shifts in three bands.
    for (int r = 0; r < grdEntry->Rows(); ++r) {
        // Rows 0 to 7 get the first colour, 8 to 14 the second and the rest the third. The choice
        // goes by row position and not by the text in the time column.
        const QColor band = r <= 7 ? QColor(255, 224, 192) : r <= 14 ? QColor(255, 192, 192)
                                                                     : QColor(255, 192, 255);
        for (int c = colTime; c < grdEntry->Cols(); ++c)
            grdEntry->setCellBackColor(r, c, band);
    }
    for (int c = colTime; c < grdEntry->Cols(); ++c)
        grdEntry->setColAlignment(c, c == colRemarks ? flexAlignLeftCenter : flexAlignCenterCenter);
}

void frmHourlyMonitor::Compute_AllTotals()
{
    // Closes the editor without committing, so the totals rest on what the cells hold.
    m_editor->cancel();
    for (int r = 0; r < grdEntry->Rows(); ++r)
        Compute_RowTotals(r);
}

// Both totals are overwritten from the cells, including any value the load put there. Oral 100
// with a first drip of 12.5 gives an intake of 112.5; a row without entries shows 0 in both.
void frmHourlyMonitor::Compute_RowTotals(int row)
{
    auto sum = [&](int from, int to) {
        double total = 0;
        for (int c = from; c <= to; ++c) {
            const QString cell = grdEntry->TextMatrix(row, c).trimmed();
            if (!cell.isEmpty())
                total += vb::Val(cell);
        }
        return sumText(total);
    };
    grdEntry->setTextMatrix(row, colIntakeTotal, sum(colMainLeft, colOral));
    grdEntry->setTextMatrix(row, colOutputTotal, sum(colUrine, colOthers));
}

// Entering a cell, by a click or by any move of the current cell, opens
// the editor there.
void frmHourlyMonitor::grdEntry_EnterCell()
{
    Show_CellEditor(grdEntry->Col(), grdEntry->Row());
}

void frmHourlyMonitor::grdEntry_Click()
{
    // Opens the editor again when the clicked cell is already the current one, for instance after
    // a loss of focus had cancelled it.
    grdEntry_EnterCell();
}

// Only Enter commits: leaving the cell drops what was typed.
void frmHourlyMonitor::grdEntry_LeaveCell()
{
    m_editor->cancel();
}

void frmHourlyMonitor::Show_CellEditor(int col, int row)
{
    // The time and the totals are never typed into.
    if (col == colTime || col == colIntakeTotal || col == colOutputTotal || col <= colFixed)
        return;
    // Mind the order of arguments: the editor takes the row first, while Show_CellEditor() takes
    // the column first.
    m_editor->edit(row, col);
}

void frmHourlyMonitor::moveTo(int col)
{
    // Drops any text still in the editor, so a caller that wants to keep it must commit before
    // moving.
    m_editor->cancel();
    grdEntry->setCol(col);
    Show_CellEditor(col, grdEntry->Row());
}

bool frmHourlyMonitor::eventFilter(QObject* watched, QEvent* event)
{
    // The editor doesn't exist until buildControls() has made it, hence the null test; events of
    // other objects go to the base class.
    if (m_editor && watched == m_editor->lineEdit()) {
        if (event->type() == QEvent::FocusOut) {
            // Only Enter commits: leaving the cell drops what was typed.
            m_editor->cancel();
            // False lets the line edit handle its own loss of focus as well.
            return false;
        }
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            // 13 is Enter, 37 Left and 39 Right. They are swallowed here, so the arrows change
            // cells instead of moving the text cursor.
            if (const int code = CellEditor::KeyCode(key->key()); code == 13 || code == 37 || code == 39) {
                txtEntry_KeyDown(code);
                return true;
            }
            // Keys that yield no character, such as Home or F1, have empty text and skip the
            // character check.
            if (key->text().size() == 1) {
                int ascii = key->text().at(0).unicode();
                txtEntry_KeyPress(ascii);
                if (ascii == 0)
                    return true;
            }
        }
    }
    return NursingForm::eventFilter(watched, event);
}

// Enter commits and moves on (from the remarks to the next row's first
// cell); Right and Left move along the row, over the columns that are no
// cells of their own.
void frmHourlyMonitor::txtEntry_KeyDown(int keyCode)
{
    // Row and column are read before the commit, so the next cell is reckoned from the one being
    // left whatever the commit does to the editor.
    const int col = m_editor->col();
    const int row = m_editor->row();
    switch (keyCode) {
    case 13:
        // If the commit is refused, the current cell stays where it is.
        if (!m_editor->commit())
            return;
        if (col == colRemarks) {
            // On the last row Enter in the remarks commits and moves nowhere.
            if (row < grdEntry->Rows() - 1) {
                grdEntry->setRow(row + 1);
                moveTo(colMainLeft);
            }
        } else {
            // Two columns on from the oral intake (8 to 10) and from the other output (14 to 16)
            // steps over the total between them.
            moveTo(col == colOral || col == colOthers ? col + 2 : col + 1);
        }
        return;
    case 39:
        // Nothing lies to the right of the remarks, so Right does nothing there. Elsewhere it
        // moves without committing, and typed text is lost.
        if (col <= colOutputTotal)
            moveTo(col == colOral || col == colOthers ? col + 2 : col + 1);
        return;
    case 37:
        // The mirror of Right: 10 goes back to 8 and 16 to 14. From colMainLeft it reaches the
        // time column, where no editor opens.
        if (col >= colMainLeft)
            moveTo(col == colUrine || col == colRemarks ? col - 2 : col - 1);
        return;
    default:
        return;
    }
}

// Value cells take digits, "." and "/" only; a dropped key becomes 0.
void frmHourlyMonitor::txtEntry_KeyPress(int& KeyAscii)
{
    const QChar c{char16_t(KeyAscii)};
    // The isPrint() test lets control characters such as Backspace through. The remarks take any
    // character, as they are not a value column.
    if (isValueColumn(m_editor->col()) && c.isPrint() && !(c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char('/')))
        KeyAscii = 0;
}

void frmHourlyMonitor::cmdSave_Click()
{
    guarded(ErrorStyle::Common, [this] {
        if (!revalidateOnce())
            return;
        // Text typed but not confirmed with Enter is dropped here and doesn't reach the database.
        m_editor->cancel();
        // The day is replaced as a whole or not at all.
        {
            Transaction t;
            // The old rows go first, so the inserts that follow can't double the day.
            db().execute(QStringLiteral("DELETE FROM STATION..tbHourlyMonitoringSheet WHERE IDnum = ? AND Date = ?"),
                         {txtAdmNo->text(), day()});
            // Writes all rows of the grid, blank ones included. The two totals are not sent; they
            // are worked out again from the cells after loading.
            for (int r = 0; r < grdEntry->Rows(); ++r) {
                auto cell = [&](int c) { return grdEntry->TextMatrix(r, c); };
                recordargs::HourlyMonitoringRow row;
                row.IDnum = txtAdmNo->text();
                row.Date = day();
                row.Time = cell(colTime);
                row.MainlineLeft = cell(colMainLeft);
                row.MainlineRight = cell(colMainRight);
                row.Drip1 = cell(colDrip1);
                row.Drip2 = cell(colDrip2);
                row.Drip3 = cell(colDrip3);
                row.Drip4 = cell(colDrip4);
                row.OralNGT = cell(colOral);
                row.Urine = cell(colUrine);
                row.NGT = cell(colNGT);
                row.Drain1 = cell(colDrain1);
                row.Drain2 = cell(colDrain2);
                row.Others = cell(colOthers);
                row.Remarks = cell(colRemarks);
                row.UserID = m_signer;
                db().call(QStringLiteral("Station..SaveHourlyMonitoringSheet"), row.toParams());
            }
            t.commit();
        }
        MsgBox(QStringLiteral("Successfully saved record."), vbInformation, QStringLiteral("Notification"));
        // Comes after the commit, so a save that throws prints nothing.
        printForm(QStringLiteral("HourlyMonitoringSheet.rpt"),
                  {txtName->text(), txtRoomNo->text(), txtAttending->text(), txtAdmNo->text(), dayText()},
                  QStringLiteral("Hourly Monitoring Sheet"));
    });
}

void frmHourlyMonitor::Command1_Click()
{
    guarded(ErrorStyle::Common, [this] {
        if (MsgBox(QStringLiteral("This will delete saved record for this patient on ") + dayText()
                       + QStringLiteral(". Are you sure to continue?"),
                   vbYesNo + vbQuestion, QStringLiteral("Confirmation"))
            != vbYes)
            return;
        // Asked after the confirmation, so answering No ends the action without it.
        if (!revalidateOnce())
            return;
        {
            Transaction t;
            db().execute(QStringLiteral("DELETE FROM STATION..tbHourlyMonitoringSheet WHERE IDnum = ? AND Date = ?"),
                         {txtAdmNo->text(), day()});
            // The audit entry shares the transaction with the deletion, so neither is stored
            // without the other.
            writeAudit(txtAdmNo->text(), QStringLiteral("RESET Hourly Monitoring Sheet"));
            t.commit();
        }
        MsgBox(QStringLiteral("Record for ") + dayText() + QStringLiteral(" successfully deleted."), vbInformation,
               QStringLiteral("Notification"));
    });
}

void frmHourlyMonitor::cmdClose_Click()
{
    if (MsgBox(QStringLiteral("Do you like to leave Hourly Monitoring Sheet entry?"), vbYesNo + vbQuestion,
               QStringLiteral("Confirmation"))
        == vbYes)
        Unload();
}
