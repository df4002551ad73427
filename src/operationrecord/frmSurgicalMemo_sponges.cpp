// The sponge count sheet of the surgical memorandum: one row per kind of
// sponge with its initial count and two counts (on the table, on the floor,
// their total), typed into one box that floats over the grid's current cell,
// and the two staff who counted. Only the hospital that keeps its counts
// this way shows it.
#include "operationrecord/frmSurgicalMemo.h"

#include "platform/db/connection.h"
#include "platform/ui/columnlimit.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/gridband.h"
#include "shared/globals.h"
#include "shared/modCommon.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// What the sheet's box takes in a column: the sponge's name in capitals,
// counts in digits.
constexpr int kSpongeLength = 50;
constexpr int kCountLength = 4;

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

void frmSurgicalMemo::buildSpongeSheet(QWidget* tab, QVBoxLayout* layout)
{
    Frame16 = addControl<QGroupBox>(tab, "Frame16");
    auto* sg = new QVBoxLayout(Frame16);
    grdSponges = addControl<FlexGrid>(Frame16, "grdSponges");
    grdSponges->setMinimumHeight(160);
    // Each heading stands over the columns it names and each staff box
    // under the count it answers for, wherever the columns go.
    auto* heads = new GridBand(grdSponges, Frame16);
    heads->setObjectName(QStringLiteral("bandSpongeHeadings"));
    const struct {
        const char* caption;
        int first;
        int last;
    } headings[] = {{"SPONGE", spSponge, spSponge},
                    {"INITIAL COUNT", spInitial, spInitial},
                    {"FIRST COUNT", spFirstTable, spFirstTotal},
                    {"SECOND COUNT", spSecondTable, spSecondTotal}};
    for (const auto& h : headings) {
        auto* label = new QLabel(QString::fromLatin1(h.caption));
        label->setAlignment(Qt::AlignCenter);
        heads->addSpan(label, h.first, h.last);
    }
    sg->addWidget(heads);
    sg->addWidget(grdSponges);

    // The box lives on the grid's page, so it scrolls with the cells and
    // never shows beyond them.
    txtEntrySponge = new QLineEdit(grdSponges->viewport());
    txtEntrySponge->setObjectName(QStringLiteral("txtEntrySponge"));
    txtEntrySponge->setFrame(false);
    txtEntrySponge->hide();
    connect(grdSponges.data(), &FlexGrid::EnterCell, this, &frmSurgicalMemo::grdSponges_EnterCell);
    connect(grdSponges.data(), &FlexGrid::Click, this, &frmSurgicalMemo::grdSponges_Click);
    connect(grdSponges->horizontalScrollBar(), &QScrollBar::valueChanged, this, &frmSurgicalMemo::followSpongeCell);
    connect(grdSponges->verticalScrollBar(), &QScrollBar::valueChanged, this, &frmSurgicalMemo::followSpongeCell);
    connect(grdSponges->horizontalHeader(), &QHeaderView::sectionResized, this, &frmSurgicalMemo::followSpongeCell);
    connect(grdSponges->verticalHeader(), &QHeaderView::sectionResized, this, &frmSurgicalMemo::followSpongeCell);

    auto* staff = new GridBand(grdSponges, Frame16);
    staff->setObjectName(QStringLiteral("bandCounterStaff"));
    for (int s = 0; s < 2; ++s) {
        m_txtCounterStaff[std::size_t(s)] = new QLineEdit(Frame16);
        m_txtCounterStaff[std::size_t(s)]->setObjectName(QStringLiteral("txtCounterStaff_%1").arg(s));
        m_txtCounterStaff[std::size_t(s)]->setAccessibleName(s == 0 ? QStringLiteral("First count by") : QStringLiteral("Second count by"));
        staff->addSpan(m_txtCounterStaff[std::size_t(s)], s == 0 ? spFirstTable : spSecondTable, s == 0 ? spFirstTotal : spSecondTotal);
    }
    sg->addWidget(staff);
    Frame16->hide();
    layout->addWidget(Frame16);
}

void frmSurgicalMemo::Init_SpongeGrid()
{
    FlexGrid* g = grdSponges;
    g->clearRows();
    g->setCols(9);
    g->setRows(2);
    g->setFormatString(QStringLiteral("|||On Table   |On Floor   |Total   |On Table   |On Floor   |Total"));
    g->setColWidth(spEntry, 0);
    for (int c = 1; c <= 8; ++c)
        g->setColWidth(c, 1270);
    m_spongesLocked = false;
    g->setFocusPolicy(Qt::StrongFocus);
    g->setRowCol(1, spSponge);
    Place_SpongeEditor(spSponge, 1);
    Load_SpongeRecords();
    if (m_spongesLocked)
        g->setFocusPolicy(Qt::NoFocus);
    // The box shows what the loaded cell holds, never an empty box over a
    // stored sponge that Enter would then clear.
    grdSponges_EnterCell();
}

void frmSurgicalMemo::Place_SpongeEditor(int Col, int Row)
{
    FlexGrid* g = grdSponges;
    const QRect r = g->cellRect(Row, Col);
    if (r.isValid())
        txtEntrySponge->setGeometry(r);
    setLengthLimit(txtEntrySponge, Col == spSponge ? kSpongeLength : kCountLength);
    txtEntrySponge->setAlignment((Col == spSponge ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    txtEntrySponge->show();
    txtEntrySponge->raise();
    // Moving the box is no entry of the user's: the record stays as it was.
    const QSignalBlocker quiet(txtEntrySponge.data());
    txtEntrySponge->setText(g->TextMatrix(Row, Col));
}

void frmSurgicalMemo::followSpongeCell()
{
    if (!grdSponges || !txtEntrySponge || txtEntrySponge->isHidden())
        return;
    const QRect r = grdSponges->cellRect(grdSponges->Row(), grdSponges->Col());
    if (r.isValid())
        txtEntrySponge->setGeometry(r);
}

void frmSurgicalMemo::grdSponges_EnterCell()
{
    if (!grdSponges || !txtEntrySponge)
        return;
    FlexGrid* g = grdSponges;
    const int row = g->Row();
    const int col = g->Col();
    if (!g->isDataRow(row) || col < 0)
        return;
    Place_SpongeEditor(col, row);
    txtEntrySponge->selectAll();
    // Only a box the user sees takes the focus: the window's opening leaves
    // it where the window puts it.
    if (txtEntrySponge->isVisible())
        txtEntrySponge->setFocus(Qt::OtherFocusReason);
}

bool frmSurgicalMemo::txtEntrySponge_KeyDown(QKeyEvent* key)
{
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        txtEntrySponge_Enter();
        return true;
    // Only Enter moves the box: the arrows and the page keys stay in it.
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    default:
        return false;
    }
}

bool frmSurgicalMemo::txtEntrySponge_KeyPress(QKeyEvent* key)
{
    const QString text = key->text();
    if (text.isEmpty() || !text.at(0).isPrint() || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    if (grdSponges->Col() != spSponge)
        return !isDigit(text.at(0)); // a count takes digits only
    if (text != text.toUpper()) {
        txtEntrySponge->insert(text.toUpper());
        return true;
    }
    return false;
}

void frmSurgicalMemo::txtEntrySponge_Enter()
{
    FlexGrid* g = grdSponges;
    const int row = g->Row();
    const int col = g->Col();
    if (!g->isDataRow(row))
        return;
    const QString text = txtEntrySponge->text();
    // A count that a total is made of stays until it holds a number: an
    // empty one would leave a row that can never be completed.
    const bool addend = col == spFirstTable || col == spFirstFloor || col == spSecondTable || col == spSecondFloor;
    if (addend && text.trimmed().isEmpty())
        return;
    auto write = [&](int c, const QString& value) {
        if (g->TextMatrix(row, c) != value)
            markChanged();
        g->setTextMatrix(row, c, value);
    };
    // A total is the sum of its two counts. Confirming either count of a
    // row whose other count is there too makes it again, so that a count
    // corrected on a complete row never leaves its old total behind.
    auto total = [&](int table, int floor, int sum) {
        const QString a = g->TextMatrix(row, table).trimmed();
        const QString b = g->TextMatrix(row, floor).trimmed();
        if (!a.isEmpty() && !b.isEmpty())
            write(sum, QString::number(a.toInt() + b.toInt()));
    };
    int next = -1;
    switch (col) {
    case spSponge:
    case spInitial:
        write(col, text);
        next = col + 1;
        break;
    case spFirstTable:
    case spFirstFloor:
        write(col, text);
        total(spFirstTable, spFirstFloor, spFirstTotal);
        next = col == spFirstTable ? spFirstFloor : spSecondTable;
        break;
    case spSecondTable:
        write(col, text);
        total(spSecondTable, spSecondFloor, spSecondTotal);
        next = spSecondFloor;
        break;
    case spSecondFloor:
        write(col, text);
        total(spSecondTable, spSecondFloor, spSecondTotal);
        break;
    default:
        break; // a total, typed over, is never stored
    }
    if (next > 0) {
        g->setCol(next);
        grdSponges_EnterCell();
    }
    if (Check_SpongeRowComplete(row)) {
        Add_SpongeRow(row);
        if (row + 1 < g->Rows()) {
            g->setRowCol(row + 1, spSponge);
            grdSponges_EnterCell();
        }
    }
}

void frmSurgicalMemo::Load_SpongeRecords()
{
    m_spongeEntryCount = 0;
    RecordSet rs = db().call(QStringLiteral("STATION..sp_OR_GetSpongeRecords"),
                             {txtPno->text(), txtId->text(), LoadedRefNum, RecordNum});
    FlexGrid* g = grdSponges;
    // A sheet without stored rows is typed in order: clicks on it do nothing.
    m_spongesLocked = rs.Eof();
    if (rs.Eof()) {
        g->setTextMatrix(1, spEntry, QString::number(++m_spongeEntryCount));
        return;
    }
    g->setRows(rs.RecordCount() + 1);
    const char* const fields[] = {"EntryNum", "Sponge", "InitialCount", "FirstCountOnTable", "FirstCountOnFloor",
                                  "FirstCountTotal", "SecondCountOnTable", "SecondCountOnFloor", "SecondCountTotal"};
    // Every row carries who counted; the boxes show them as stored, so that
    // saving the sheet again keeps them.
    QString counted[2];
    int row = 1;
    for (; !rs.Eof(); rs.MoveNext(), ++row) {
        for (int c = 0; c < 9; ++c)
            g->setTextMatrix(row, c, rs.Fields(QString::fromLatin1(fields[c])).toString());
        m_spongeEntryCount = std::max(m_spongeEntryCount, rs.Fields(QStringLiteral("EntryNum")).toInt());
        for (int s = 0; s < 2; ++s)
            if (counted[s].isEmpty())
                counted[s] = rs.Fields(QStringLiteral("CounterStaff%1").arg(s + 1)).toString();
    }
    for (int s = 0; s < 2; ++s) {
        const QSignalBlocker quiet(txtCounterStaff(s));
        txtCounterStaff(s)->setText(counted[s]);
    }
}

bool frmSurgicalMemo::Check_SpongeRowComplete(int row) const
{
    for (int c : {spSponge, spFirstTable, spFirstFloor, spFirstTotal, spSecondTable, spSecondFloor})
        if (grdSponges->TextMatrix(row, c).isEmpty())
            return false;
    return true;
}

void frmSurgicalMemo::Add_SpongeRow(int row)
{
    FlexGrid* g = grdSponges;
    const int last = g->Rows() - 1;
    if (!Check_SpongeRowComplete(row) || !Check_SpongeRowComplete(last))
        return;
    g->setRows(g->Rows() + 1);
    g->setTextMatrix(g->Rows() - 1, spEntry, QString::number(++m_spongeEntryCount));
}

void frmSurgicalMemo::Save_SpongeCount()
{
    FlexGrid* g = grdSponges;
    for (int r = 1; r < g->Rows(); ++r) {
        if (!Check_SpongeRowComplete(r))
            continue;
        auto cell = [&](int c) { return g->TextMatrix(r, c).trimmed(); };
        recordargs::SpongeCountRow row;
        row.HospNum = txtPno->text();
        row.IdNum = txtId->text();
        row.RefNum = LoadedRefNum;
        row.Sponge = g->TextMatrix(r, spSponge);
        row.InitialCount = cell(spInitial);
        row.FirstCountOnTable = cell(spFirstTable);
        row.FirstCountOnFloor = cell(spFirstFloor);
        row.FirstCountTotal = cell(spFirstTotal);
        row.SecondCountOnTable = cell(spSecondTable);
        row.SecondCountOnFloor = cell(spSecondFloor);
        row.SecondCountTotal = cell(spSecondTotal);
        row.CounterStaff1 = txtCounterStaff(0)->text();
        row.CounterStaff2 = txtCounterStaff(1)->text();
        row.ProcedureID = txtOPerformed->text();
        row.EntryNum = g->TextMatrix(r, spEntry);
        row.OperatingNum = RecordNum;
        db().call(QStringLiteral("STATION..sp_OR_SaveSpongeCount"), row.toParams());
    }
}

bool frmSurgicalMemo::eventFilter(QObject* watched, QEvent* event)
{
    if (txtEntrySponge && watched == txtEntrySponge.data() && isLoaded()) {
        if (event->type() == QEvent::ShortcutOverride) {
            // Enter belongs to the sheet, never to a shortcut of the window.
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                event->accept();
                return true;
            }
        } else if (event->type() == QEvent::KeyPress) {
            try {
                auto* key = static_cast<QKeyEvent*>(event);
                if (txtEntrySponge_KeyDown(key) || txtEntrySponge_KeyPress(key))
                    return true;
            } catch (const std::exception& e) {
                Show_Error(e);
                return true;
            }
        }
    }
    if (m_spongesLocked && grdSponges && watched == grdSponges->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // The press already took the focus on its way here: it goes back
            // to the box, so that what is typed next still lands in the row.
            if (txtEntrySponge && !txtEntrySponge->isHidden())
                txtEntrySponge->setFocus(Qt::MouseFocusReason);
            return true;
        case QEvent::MouseButtonRelease:
            return true;
        default:
            break;
        }
    }
    return ORRecordForm::eventFilter(watched, event);
}
