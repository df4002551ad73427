#include "platform/ui/flexgrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyledItemDelegate>

#include <cmath>

namespace {

constexpr int twipsPerPixel = 15;

Qt::Alignment toQtAlignment(int flexAlign, const QString& text)
{
    Qt::Alignment h;
    Qt::Alignment v;
    switch (flexAlign) {
    case flexAlignLeftTop:
        h = Qt::AlignLeft;
        v = Qt::AlignTop;
        break;
    case flexAlignLeftCenter:
        h = Qt::AlignLeft;
        v = Qt::AlignVCenter;
        break;
    case flexAlignLeftBottom:
        h = Qt::AlignLeft;
        v = Qt::AlignBottom;
        break;
    case flexAlignCenterTop:
        h = Qt::AlignHCenter;
        v = Qt::AlignTop;
        break;
    case flexAlignCenterCenter:
        h = Qt::AlignHCenter;
        v = Qt::AlignVCenter;
        break;
    case flexAlignCenterBottom:
        h = Qt::AlignHCenter;
        v = Qt::AlignBottom;
        break;
    case flexAlignRightTop:
        h = Qt::AlignRight;
        v = Qt::AlignTop;
        break;
    case flexAlignRightCenter:
        h = Qt::AlignRight;
        v = Qt::AlignVCenter;
        break;
    case flexAlignRightBottom:
        h = Qt::AlignRight;
        v = Qt::AlignBottom;
        break;
    default: {
        // General: numbers to the right, everything else to the left.
        bool number = false;
        QString t = text.trimmed();
        t.remove(QLatin1Char(','));
        if (!t.isEmpty())
            t.toDouble(&number);
        h = number ? Qt::AlignRight : Qt::AlignLeft;
        v = Qt::AlignVCenter;
    }
    }
    return h | v;
}

} // namespace

QColor fromOleColor(quint32 bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

quint32 toOleColor(const QColor& color)
{
    return quint32(color.red()) | (quint32(color.green()) << 8) | (quint32(color.blue()) << 16);
}

// Paints each cell with its column's alignment and shades the fixed columns;
// what an item sets for itself wins.
class FlexGridDelegate : public QStyledItemDelegate {
public:
    explicit FlexGridDelegate(FlexGrid* grid)
        : QStyledItemDelegate(grid), m_grid(grid)
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const int col = index.column();
        if (!index.data(Qt::TextAlignmentRole).isValid() && col < m_grid->m_colAlign.size())
            option->displayAlignment = toQtAlignment(m_grid->m_colAlign.at(col), option->text);
        if (col < m_grid->m_fixedCols && !index.data(Qt::BackgroundRole).isValid())
            option->backgroundBrush = m_grid->palette().button();
    }

private:
    FlexGrid* m_grid;
};

FlexGrid::FlexGrid(QWidget* parent)
    : QTableWidget(parent)
{
    setItemDelegate(new FlexGridDelegate(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(false);
    setTabKeyNavigation(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    // Readable in every state: a disabled grid (an empty list) keeps dark
    // text on a white ground, and the chosen row of a grid without focus
    // keeps the colours it has with focus.
    QPalette pal = palette();
    pal.setColor(QPalette::Disabled, QPalette::Base, pal.color(QPalette::Active, QPalette::Base));
    pal.setColor(QPalette::Disabled, QPalette::Text, pal.color(QPalette::Active, QPalette::Text).lighter(160));
    pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText, pal.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(pal);
    setColumnCount(2);
    setRowCount(1);
    m_colAlign.fill(flexAlignGeneral, 2);
    ensureHeaderItems();

    connect(this, &QTableWidget::currentCellChanged, this, &FlexGrid::onCurrentCellChanged);
    connect(this, &QTableWidget::cellClicked, this, [this](int, int) { emit Click(); });
    connect(this, &QTableWidget::cellDoubleClicked, this, [this](int, int) { emit DblClick(); });
}

// --- size ----------------------------------------------------------------------

int FlexGrid::Rows() const
{
    return rowCount() + m_fixedRows;
}

void FlexGrid::setRows(int rows)
{
    const int dataRows = rows - m_fixedRows;
    if (dataRows < 1) {
        // An empty grid: one fresh blank row, no texts or colours left over.
        setRowCount(0);
        setRowCount(1);
        m_blankRow = true;
    } else {
        setRowCount(dataRows);
        m_blankRow = false;
    }
}

int FlexGrid::Cols() const
{
    return columnCount();
}

void FlexGrid::setCols(int cols)
{
    cols = qMax(cols, 1);
    setColumnCount(cols);
    m_colAlign.resize(cols, flexAlignGeneral);
    ensureHeaderItems();
}

void FlexGrid::setFixedRows(int rows)
{
    if (rows < 0 || rows > 1) {
        qWarning("FlexGrid::setFixedRows(%d): only 0 or 1 fixed rows are supported", rows);
        rows = qBound(0, rows, 1);
    }
    if (rows == m_fixedRows)
        return;
    if (rows == 0) {
        // The header row becomes data row 0, keeping its texts.
        if (m_blankRow)
            setRowCount(0);
        insertRow(0);
        for (int c = 0; c < columnCount(); ++c) {
            const QString text = headerItem(c)->text();
            headerItem(c)->setText(QString());
            if (!text.isEmpty())
                setItem(0, c, new QTableWidgetItem(text));
        }
        m_blankRow = false;
        horizontalHeader()->hide();
    } else {
        // Row 0 becomes the header.
        for (int c = 0; c < columnCount(); ++c) {
            QTableWidgetItem* it = item(0, c);
            headerItem(c)->setText(it ? it->text() : QString());
        }
        removeRow(0);
        if (rowCount() == 0) {
            setRowCount(1);
            m_blankRow = true;
        }
        horizontalHeader()->show();
    }
    m_fixedRows = rows;
    m_onHeader = false;
}

void FlexGrid::setFixedCols(int cols)
{
    m_fixedCols = qMax(cols, 0);
    viewport()->update();
}

// --- current cell ------------------------------------------------------------------

int FlexGrid::Row() const
{
    if (m_leavingRow >= 0)
        return m_leavingRow;
    if (m_onHeader)
        return 0;
    const int r = currentRow();
    return r >= 0 ? r + m_fixedRows : m_fixedRows;
}

void FlexGrid::setRow(int row)
{
    if (!checkCell(row, 0, "setRow"))
        return;
    if (row < m_fixedRows) {
        m_onHeader = true;
        return;
    }
    m_onHeader = false;
    const int col = currentColumn() >= 0 ? currentColumn() : 0;
    setCurrentCell(row - m_fixedRows, col);
}

int FlexGrid::Col() const
{
    if (m_leavingCol >= 0)
        return m_leavingCol;
    const int c = currentColumn();
    return c >= 0 ? c : 0;
}

void FlexGrid::setCol(int col)
{
    if (!checkCell(m_fixedRows, col, "setCol"))
        return;
    const int row = currentRow() >= 0 ? currentRow() : 0;
    setCurrentCell(row, col);
}

void FlexGrid::onCurrentCellChanged(int row, int col, int previousRow, int previousCol)
{
    if (row < 0 || col < 0)
        return;
    m_onHeader = false;
    if (previousRow >= 0 && previousCol >= 0) {
        m_leavingRow = previousRow + m_fixedRows;
        m_leavingCol = previousCol;
        emit LeaveCell();
        m_leavingRow = -1;
        m_leavingCol = -1;
    }
    emit EnterCell();
}

// --- texts -----------------------------------------------------------------------------

bool FlexGrid::checkCell(int row, int col, const char* what) const
{
    if (row >= 0 && row < Rows() && col >= 0 && col < Cols())
        return true;
    qWarning("FlexGrid(%s)::%s: cell (%d, %d) is outside the grid of %d rows and %d columns",
             qPrintable(objectName()), what, row, col, Rows(), Cols());
    return false;
}

QTableWidgetItem* FlexGrid::headerItem(int col) const
{
    return horizontalHeaderItem(col);
}

void FlexGrid::ensureHeaderItems()
{
    // Without an item per column the header would show column numbers.
    for (int c = 0; c < columnCount(); ++c) {
        if (!horizontalHeaderItem(c)) {
            auto* it = new QTableWidgetItem(QString());
            it->setTextAlignment(toQtAlignment(m_colAlign.value(c, flexAlignGeneral), QString()));
            setHorizontalHeaderItem(c, it);
        }
    }
}

QTableWidgetItem* FlexGrid::cellItem(int row, int col) const
{
    if (row < m_fixedRows)
        return headerItem(col);
    return item(row - m_fixedRows, col);
}

QTableWidgetItem* FlexGrid::ensureItem(int row, int col)
{
    if (row < m_fixedRows)
        return headerItem(col);
    QTableWidgetItem* it = item(row - m_fixedRows, col);
    if (!it) {
        it = new QTableWidgetItem;
        setItem(row - m_fixedRows, col, it);
    }
    return it;
}

void FlexGrid::setCellText(int tableRow, int col, const QString& text)
{
    if (QTableWidgetItem* it = item(tableRow, col))
        it->setText(text);
    else if (!text.isEmpty())
        setItem(tableRow, col, new QTableWidgetItem(text));
}

QString FlexGrid::TextMatrix(int row, int col) const
{
    if (!checkCell(row, col, "TextMatrix"))
        return QString();
    const QTableWidgetItem* it = cellItem(row, col);
    return it ? it->text() : QString();
}

void FlexGrid::setTextMatrix(int row, int col, const QString& text)
{
    if (!checkCell(row, col, "setTextMatrix"))
        return;
    if (row < m_fixedRows) {
        headerItem(col)->setText(text);
        return;
    }
    setCellText(row - m_fixedRows, col, text);
    m_blankRow = false;
}

QString FlexGrid::Text() const
{
    return TextMatrix(Row(), Col());
}

void FlexGrid::setText(const QString& text)
{
    setTextMatrix(Row(), Col(), text);
}

void FlexGrid::AddItem(const QString& text, int index)
{
    const QStringList parts = text.split(QLatin1Char('\t'));
    int tableRow;
    if (m_blankRow && (index < 0 || index == m_fixedRows || index == Rows())) {
        tableRow = 0;
    } else {
        const int at = index < 0 ? Rows() : index;
        if (at < m_fixedRows || at > Rows()) {
            qWarning("FlexGrid(%s)::AddItem: row %d is outside %d .. %d", qPrintable(objectName()),
                     at, m_fixedRows, Rows());
            return;
        }
        tableRow = at - m_fixedRows;
        insertRow(tableRow);
    }
    m_blankRow = false;
    const int n = qMin(int(parts.size()), columnCount());
    for (int c = 0; c < n; ++c)
        setCellText(tableRow, c, parts.at(c));
}

void FlexGrid::RemoveItem(int row)
{
    if (!checkCell(row, 0, "RemoveItem"))
        return;
    if (row < m_fixedRows) {
        qWarning("FlexGrid(%s)::RemoveItem: row %d is the header row", qPrintable(objectName()), row);
        return;
    }
    if (rowCount() > 1) {
        removeRow(row - m_fixedRows);
        return;
    }
    // The last data row: blank it, the grid keeps one row.
    for (int c = 0; c < columnCount(); ++c)
        delete takeItem(0, c);
    m_blankRow = true;
}

void FlexGrid::Clear()
{
    for (int c = 0; c < columnCount(); ++c)
        headerItem(c)->setText(QString());
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < columnCount(); ++c)
            if (QTableWidgetItem* it = item(r, c))
                it->setText(QString());
}

void FlexGrid::clearRows()
{
    setRows(m_fixedRows);
}

void FlexGrid::setFormatString(const QString& format)
{
    m_formatString = format;
    const QString columnsPart = format.section(QLatin1Char(';'), 0, 0);
    const QStringList parts = columnsPart.split(QLatin1Char('|'));
    setCols(int(parts.size()));
    const QFontMetrics fm = horizontalHeader()->fontMetrics();
    for (int c = 0; c < parts.size(); ++c) {
        QString title = parts.at(c);
        int align = flexAlignGeneral;
        if (!title.isEmpty()) {
            switch (title.at(0).unicode()) {
            case '<':
                align = flexAlignLeftCenter;
                break;
            case '>':
                align = flexAlignRightCenter;
                break;
            case '^':
                align = flexAlignCenterCenter;
                break;
            default:
                break;
            }
            if (align != flexAlignGeneral)
                title.remove(0, 1);
        }
        setColAlignment(c, align);
        if (m_fixedRows > 0)
            headerItem(c)->setText(title);
        else
            setCellText(0, c, title);
        if (!title.isEmpty()) {
            setColumnHidden(c, false);
            setColumnWidth(c, fm.horizontalAdvance(title) + 2 * style()->pixelMetric(QStyle::PM_HeaderMargin) + 4);
        }
    }
}

// --- layout -----------------------------------------------------------------------------

int FlexGrid::ColWidth(int col) const
{
    if (!checkCell(0, col, "ColWidth"))
        return 0;
    return isColumnHidden(col) ? 0 : columnWidth(col) * twipsPerPixel;
}

void FlexGrid::setColWidth(int col, int twips)
{
    if (!checkCell(0, col, "setColWidth"))
        return;
    const int pixels = twips < 0 ? horizontalHeader()->defaultSectionSize() : int(std::lround(twips / double(twipsPerPixel)));
    if (pixels <= 0) {
        // A column less than a pixel wide shows nothing but an ellipsis.
        setColumnHidden(col, true);
        return;
    }
    setColumnHidden(col, false);
    setColumnWidth(col, pixels);
}

void FlexGrid::fitColumns(const QList<int>& keyCols)
{
    for (int col : keyCols)
        if (checkCell(0, col, "fitColumns"))
            setColumnHidden(col, true);
    QHeaderView* header = horizontalHeader();
    const int margin = 4;
    for (int c = 0; c < columnCount(); ++c) {
        if (isColumnHidden(c))
            continue;
        int width = columnWidth(c);
        // The header's own size hint counts its margins and sort indicator.
        if (m_fixedRows > 0 && !headerItem(c)->text().trimmed().isEmpty())
            width = qMax(width, header->sectionSizeHint(c));
        width = qMax(width, sizeHintForColumn(c) + margin);
        setColumnWidth(c, width);
    }
}

int FlexGrid::ColAlignment(int col) const
{
    return m_colAlign.value(col, flexAlignGeneral);
}

void FlexGrid::setColAlignment(int col, int flexAlign)
{
    if (!checkCell(0, col, "setColAlignment"))
        return;
    m_colAlign[col] = flexAlign;
    headerItem(col)->setTextAlignment(toQtAlignment(flexAlign, QString()));
    viewport()->update();
}

int FlexGrid::RowHeight(int row) const
{
    if (!checkCell(row, 0, "RowHeight"))
        return 0;
    if (row < m_fixedRows)
        return horizontalHeader()->height() * twipsPerPixel;
    return rowHeight(row - m_fixedRows) * twipsPerPixel;
}

void FlexGrid::setRowHeightTwips(int row, int twips)
{
    if (!checkCell(row, 0, "setRowHeightTwips"))
        return;
    const int pixels = qMax(0, int(std::lround(twips / double(twipsPerPixel))));
    if (row < m_fixedRows)
        horizontalHeader()->setFixedHeight(pixels);
    else
        setRowHeight(row - m_fixedRows, pixels);
}

// --- colours and fonts ----------------------------------------------------------------

QColor FlexGrid::CellBackColor(int row, int col) const
{
    if (!checkCell(row, col, "CellBackColor"))
        return QColor();
    if (const QTableWidgetItem* it = cellItem(row, col)) {
        if (it->background().style() != Qt::NoBrush)
            return it->background().color();
    }
    if (row < m_fixedRows || col < m_fixedCols)
        return palette().button().color();
    return palette().base().color();
}

void FlexGrid::setCellBackColor(int row, int col, const QColor& color)
{
    if (!checkCell(row, col, "setCellBackColor"))
        return;
    ensureItem(row, col)->setBackground(color);
}

void FlexGrid::setRowBackColor(int row, const QColor& color)
{
    if (!checkCell(row, 0, "setRowBackColor"))
        return;
    for (int c = 0; c < columnCount(); ++c)
        ensureItem(row, c)->setBackground(color);
}

QColor FlexGrid::CellForeColor(int row, int col) const
{
    if (!checkCell(row, col, "CellForeColor"))
        return QColor();
    if (const QTableWidgetItem* it = cellItem(row, col)) {
        if (it->foreground().style() != Qt::NoBrush)
            return it->foreground().color();
    }
    return palette().text().color();
}

void FlexGrid::setCellForeColor(int row, int col, const QColor& color)
{
    if (!checkCell(row, col, "setCellForeColor"))
        return;
    ensureItem(row, col)->setForeground(color);
}

bool FlexGrid::CellHasPicture(int row, int col) const
{
    if (!checkCell(row, col, "CellHasPicture"))
        return false;
    const QTableWidgetItem* it = cellItem(row, col);
    return it && !it->icon().isNull();
}

void FlexGrid::setCellPicture(int row, int col, const QIcon& icon)
{
    if (!checkCell(row, col, "setCellPicture"))
        return;
    ensureItem(row, col)->setIcon(icon);
}

bool FlexGrid::CellFontBold(int row, int col) const
{
    if (!checkCell(row, col, "CellFontBold"))
        return false;
    const QTableWidgetItem* it = cellItem(row, col);
    if (it && it->data(Qt::FontRole).isValid())
        return it->font().bold();
    return font().bold();
}

void FlexGrid::setCellFontBold(int row, int col, bool bold)
{
    if (!checkCell(row, col, "setCellFontBold"))
        return;
    QTableWidgetItem* it = ensureItem(row, col);
    QFont f = it->data(Qt::FontRole).isValid() ? it->font() : font();
    f.setBold(bold);
    it->setFont(f);
}

// --- misc ---------------------------------------------------------------------------------

void FlexGrid::setRedraw(bool on)
{
    if (on == m_redraw)
        return;
    m_redraw = on;
    setUpdatesEnabled(on);
    if (on)
        viewport()->update();
}

QModelIndex FlexGrid::cellIndex(int row, int col) const
{
    if (row < m_fixedRows || row >= Rows() || col < 0 || col >= Cols())
        return QModelIndex();
    return model()->index(row - m_fixedRows, col);
}

QRect FlexGrid::cellRect(int row, int col) const
{
    const QModelIndex index = cellIndex(row, col);
    return index.isValid() ? visualRect(index) : QRect();
}

void FlexGrid::mapMouse(const QPoint& pos)
{
    const QModelIndex index = indexAt(pos);
    m_mouseRow = index.isValid() ? index.row() + m_fixedRows : -1;
    m_mouseCol = index.isValid() ? index.column() : -1;
}

void FlexGrid::mousePressEvent(QMouseEvent* event)
{
    mapMouse(event->position().toPoint());
    m_onHeader = false;
    QTableWidget::mousePressEvent(event);
}

void FlexGrid::keyPressEvent(QKeyEvent* event)
{
    int keyCode = event->key();
    emit KeyDown(keyCode, int(event->modifiers()));
    if (keyCode == 0) {
        event->accept();
        return;
    }
    const QString text = event->text();
    if (!text.isEmpty()) {
        int keyAscii = text.at(0).unicode();
        emit KeyPress(keyAscii);
        if (keyAscii == 0) {
            event->accept();
            return;
        }
    }
    QTableWidget::keyPressEvent(event);
}
