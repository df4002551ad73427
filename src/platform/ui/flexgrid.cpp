#include "platform/ui/flexgrid.h"
#include "platform/ui/flexgrid_p.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QAbstractTableModel>
#include <QItemSelectionModel>
#include <QSignalBlocker>
#include <QToolTip>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr int twipsPerPixel = 15;

} // namespace

// Paints each cell with its column's alignment and shades the fixed columns;
// what a cell sets for itself wins.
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
        if (col < m_grid->m_colAlign.size())
            option->displayAlignment = toQtAlignment(m_grid->m_colAlign.at(col), option->text);
        if (col < m_grid->m_fixedCols && !index.data(Qt::BackgroundRole).isValid())
            option->backgroundBrush = m_grid->palette().button();
    }

    // A cell too narrow for its text shows the whole text as its tool tip.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override
    {
        if (event->type() != QEvent::ToolTip || !index.isValid())
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        const QString text = index.data(Qt::DisplayRole).toString();
        QStyleOptionViewItem look = option;
        initStyleOption(&look, index);
        const int room = view->style()->subElementRect(QStyle::SE_ItemViewItemText, &look, view).width();
        if (!text.isEmpty() && look.fontMetrics.horizontalAdvance(text) > room - 4) {
            QToolTip::showText(event->globalPos(), text, view->viewport(), option.rect);
            return true;
        }
        QToolTip::hideText();
        return true;
    }

private:
    FlexGrid* m_grid;
};

FlexGrid::FlexGrid(QWidget* parent)
    : QTableView(parent), m_model(new FlexGridModel(this))
{
    setModel(m_model);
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
    m_colAlign.fill(flexAlignGeneral, 2);
    m_model->setColumnCount(2);
    m_model->setRowCount(1);

    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, &FlexGrid::onCurrentChanged);
    // Wider columns make a wider grid: its window may grow to show them,
    // also from inside a scrolled page, which keeps such news to itself.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
        updateGeometry();
        for (QWidget* p = parentWidget(); p && !p->isWindow(); p = p->parentWidget())
            if (auto* area = qobject_cast<QAbstractScrollArea*>(p))
                area->updateGeometry();
    });
    // Every fill ends with the columns sized to what they hold.
    connect(m_model, &QAbstractItemModel::dataChanged, this, &FlexGrid::fitLater);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &FlexGrid::fitLater);
    connect(m_model, &QAbstractItemModel::columnsInserted, this, &FlexGrid::fitLater);
    connect(m_model, &QAbstractItemModel::modelReset, this, &FlexGrid::fitLater);
    connect(m_model, &QAbstractItemModel::layoutChanged, this, &FlexGrid::fitLater);
    connect(m_model, &QAbstractItemModel::headerDataChanged, this, &FlexGrid::fitLater);
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex&) { emit Click(); });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex&) { emit DblClick(); });
}

// --- size ----------------------------------------------------------------------

int FlexGrid::Rows() const
{
    return int(m_model->rows.size()) + m_fixedRows;
}

void FlexGrid::setRows(int rows)
{
    const int dataRows = rows - m_fixedRows;
    if (dataRows < 1) {
        // An empty grid: one fresh blank row, no texts or colours left over.
        m_model->setRowCount(0);
        m_model->setRowCount(1);
        m_blankRow = true;
    } else {
        m_model->setRowCount(dataRows);
        m_blankRow = false;
    }
}

int FlexGrid::Cols() const
{
    return m_model->cols;
}

void FlexGrid::setCols(int cols)
{
    cols = qMax(cols, 1);
    m_colAlign.resize(cols, flexAlignGeneral);
    if (cols == m_model->cols)
        return;
    if (m_redraw) {
        m_model->setColumnCount(cols);
        return;
    }
    // While the redraw is off the view lays itself out once, when it comes
    // back on: each layout measures every header section, and a list that
    // sets its format and then its columns changes them twice per fill.
    const QSignalBlocker quiet(horizontalHeader());
    m_model->setColumnCount(cols);
    m_columnsChanged = true;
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
            m_model->setRowCount(0);
        QVector<QString> texts = m_model->header;
        m_model->header.fill(QString());
        m_model->headerChanged(0, m_model->cols - 1);
        m_model->insertRow(0, std::move(texts));
        m_blankRow = false;
        horizontalHeader()->hide();
    } else {
        // Row 0 becomes the header.
        for (int c = 0; c < m_model->cols; ++c)
            m_model->header[c] = m_model->text(0, c);
        m_model->headerChanged(0, m_model->cols - 1);
        m_model->removeRow(0);
        if (m_model->rows.isEmpty()) {
            m_model->setRowCount(1);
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
    const int r = currentIndex().row();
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
    const int col = currentIndex().column();
    setCurrentIndex(m_model->index(row - m_fixedRows, col >= 0 ? col : 0));
}

void FlexGrid::clearCurrentRow()
{
    setCurrentIndex(QModelIndex());
    clearSelection();
    m_onHeader = m_fixedRows > 0;
}

int FlexGrid::Col() const
{
    if (m_leavingCol >= 0)
        return m_leavingCol;
    const int c = currentIndex().column();
    return c >= 0 ? c : 0;
}

void FlexGrid::setCol(int col)
{
    if (!checkCell(m_fixedRows, col, "setCol"))
        return;
    const int row = currentIndex().row();
    setCurrentIndex(m_model->index(row >= 0 ? row : 0, col));
}

void FlexGrid::setRowCol(int row, int col)
{
    if (!checkCell(row, col, "setRowCol"))
        return;
    if (row < m_fixedRows) {
        m_onHeader = true;
        return;
    }
    m_onHeader = false;
    setCurrentIndex(m_model->index(row - m_fixedRows, col));
}

void FlexGrid::onCurrentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    if (!current.isValid())
        return;
    m_onHeader = false;
    if (previous.isValid()) {
        m_leavingRow = previous.row() + m_fixedRows;
        m_leavingCol = previous.column();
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

QString FlexGrid::TextMatrix(int row, int col) const
{
    if (!checkCell(row, col, "TextMatrix"))
        return QString();
    if (row < m_fixedRows)
        return m_model->header.at(col);
    return m_model->text(row - m_fixedRows, col);
}

void FlexGrid::setTextMatrix(int row, int col, const QString& text)
{
    if (!checkCell(row, col, "setTextMatrix"))
        return;
    if (row < m_fixedRows) {
        m_model->header[col] = text;
        m_model->headerChanged(col, col);
        return;
    }
    m_model->setText(row - m_fixedRows, col, text);
    m_blankRow = false;
}

void FlexGrid::setColumnCaptions(const QStringList& captions)
{
    for (int c = 0; c < m_model->cols; ++c)
        m_model->header[c] = captions.value(c);
    m_model->headerChanged(0, m_model->cols - 1);
}

void FlexGrid::setRowTexts(int row, QStringList texts)
{
    if (!checkCell(row, 0, "setRowTexts"))
        return;
    if (row < m_fixedRows) {
        for (int c = 0; c < m_model->cols; ++c)
            m_model->header[c] = texts.value(c);
        m_model->headerChanged(0, m_model->cols - 1);
        return;
    }
    m_model->setTexts(row - m_fixedRows, std::move(texts));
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
    QStringList parts = text.split(QLatin1Char('\t'));
    if (m_blankRow && (index < 0 || index == m_fixedRows || index == Rows())) {
        const int n = qMin(int(parts.size()), m_model->cols);
        for (int c = 0; c < n; ++c)
            m_model->setText(0, c, parts.at(c));
    } else {
        const int at = index < 0 ? Rows() : index;
        if (at < m_fixedRows || at > Rows()) {
            qWarning("FlexGrid(%s)::AddItem: row %d is outside %d .. %d", qPrintable(objectName()),
                     at, m_fixedRows, Rows());
            return;
        }
        m_model->insertRow(at - m_fixedRows, std::move(parts));
    }
    m_blankRow = false;
}

void FlexGrid::RemoveItem(int row)
{
    if (!checkCell(row, 0, "RemoveItem"))
        return;
    if (row < m_fixedRows) {
        qWarning("FlexGrid(%s)::RemoveItem: row %d is the header row", qPrintable(objectName()), row);
        return;
    }
    if (m_model->rows.size() > 1) {
        m_model->removeRow(row - m_fixedRows);
        return;
    }
    // The last data row: blank it, the grid keeps one row.
    m_model->blankRow(0);
    m_blankRow = true;
}

void FlexGrid::Clear()
{
    m_model->header.fill(QString());
    m_model->headerChanged(0, m_model->cols - 1);
    for (int r = 0; r < m_model->rows.size(); ++r) {
        for (QString& t : m_model->rows[r].text)
            t.clear();
        m_model->changed(r, 0, m_model->cols - 1);
    }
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
        if (m_fixedRows > 0) {
            m_model->header[c] = title;
            m_model->headerChanged(c, c);
        } else {
            m_model->setText(0, c, title);
        }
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

namespace {

// Text widths summed from a table of character widths: measuring every cell
// of a long list through the font engine took longer than reading the list.
// A sum of advances is never narrower than the shaped text in the Latin
// scripts the lists hold; the widest text found is then measured exactly.
class CharWidths {
public:
    explicit CharWidths(const QFont& font) : m_fm(font) { m_latin1.fill(-1); }

    int sum(const QString& text)
    {
        int w = 0;
        for (const QChar ch : text) {
            const char16_t u = ch.unicode();
            if (u < 256) {
                int& cw = m_latin1[u];
                if (cw < 0)
                    cw = m_fm.horizontalAdvance(ch);
                w += cw;
            } else {
                w += m_fm.horizontalAdvance(ch);
            }
        }
        return w;
    }

    int exact(const QString& text) const { return m_fm.horizontalAdvance(text); }

private:
    QFontMetrics m_fm;
    std::array<int, 256> m_latin1;
};

struct ColumnFit {
    int longest = 0; // characters of the longest text
    int widest = 0; // summed width of the widest text so far
    const QString* widestText = nullptr;
    bool widestBold = false;
    bool icon = false;
};

} // namespace

void FlexGrid::fitLater()
{
    if (m_fitPending)
        return;
    m_fitPending = true;
    // Once the fill that changed the cells is over: one fit for a whole fill.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!m_fitPending) // fitted already by fitNow()
                return;
            m_fitPending = false;
            if (m_redraw) // else the end of the fill asks again
                fitColumns();
        },
        Qt::QueuedConnection);
}

void FlexGrid::fitNow()
{
    if (!m_fitPending || !m_redraw)
        return;
    m_fitPending = false;
    fitColumns();
}

int FlexGrid::widestFit() const
{
    return fontMetrics().averageCharWidth() * 60;
}

void FlexGrid::fitColumns(const QList<int>& keyCols)
{
    for (int col : keyCols)
        if (checkCell(0, col, "fitColumns"))
            setColumnHidden(col, true);
    const int cols = m_model->cols;
    QVector<ColumnFit> fit(cols);
    QVector<char> shown(cols);
    for (int c = 0; c < cols; ++c)
        shown[c] = !isColumnHidden(c);
    const auto& rows = std::as_const(m_model->rows);
    ColumnFit* fits = fit.data();
    // First the longest text of each column: a text with fewer than half its
    // characters cannot be wider, so only the others are summed.
    for (const FlexRow& row : rows) {
        const int n = qMin(int(row.text.size()), cols);
        const QString* texts = row.text.constData();
        for (int c = 0; c < n; ++c)
            fits[c].longest = qMax(fits[c].longest, int(texts[c].size()));
        for (int c = 0; c < qMin(int(row.look.size()), cols); ++c)
            if (!row.look.at(c).icon.isNull())
                fits[c].icon = true;
    }
    QFont boldFont = font();
    boldFont.setBold(true);
    CharWidths plain(font());
    CharWidths bold(boldFont);
    const char* isShown = shown.constData();
    for (const FlexRow& row : rows) {
        const int n = qMin(int(row.text.size()), cols);
        const QString* texts = row.text.constData();
        const int looks = int(row.look.size());
        for (int c = 0; c < n; ++c) {
            const QString& t = texts[c];
            ColumnFit& f = fits[c];
            if (!isShown[c] || t.isEmpty() || 2 * t.size() < f.longest)
                continue;
            const bool isBold = c < looks && row.look.at(c).bold == 1;
            const int w = isBold ? bold.sum(t) : plain.sum(t);
            if (w > f.widest) {
                f.widest = w;
                f.widestText = &t;
                f.widestBold = isBold;
            }
        }
    }
    QHeaderView* header = horizontalHeader();
    // What the item delegate puts around a text: its margins and the grid line.
    const int pad = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + (showGrid() ? 1 : 0);
    const int iconWidth = (iconSize().isValid() ? iconSize().width() : style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this)) + 4;
    const int margin = 4;
    for (int c = 0; c < cols; ++c) {
        if (!shown[c])
            continue;
        const ColumnFit& f = fit[c];
        int content = f.widestText ? qMax(f.widest, (f.widestBold ? bold : plain).exact(*f.widestText)) : 0;
        if (f.icon)
            content += iconWidth;
        // A long text (a remark, a description) stops at the cap; its cell
        // shows the whole of it as a tool tip.
        content = qMin(content, widestFit());
        int width = columnWidth(c);
        // The header's own size hint counts its margins and sort indicator.
        // A grid without fixed rows may still show its captions there.
        if ((m_fixedRows > 0 || !header->isHidden()) && !m_model->header.at(c).trimmed().isEmpty())
            width = qMax(width, header->sectionSizeHint(c));
        if (content > 0)
            width = qMax(width, content + pad + margin);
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
    m_model->headerChanged(col, col);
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

// --- misc ---------------------------------------------------------------------------------

void FlexGrid::setRedraw(bool on)
{
    if (on == m_redraw)
        return;
    m_redraw = on;
    m_model->quiet = !on;
    setUpdatesEnabled(on);
    if (on) {
        m_model->flush();
        if (m_columnsChanged) {
            m_columnsChanged = false;
            columnCountChanged(0, m_model->cols);
        }
        viewport()->update();
    }
}

QModelIndex FlexGrid::cellIndex(int row, int col) const
{
    if (row < m_fixedRows || row >= Rows() || col < 0 || col >= Cols())
        return QModelIndex();
    return m_model->index(row - m_fixedRows, col);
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
    QTableView::mousePressEvent(event);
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
    QTableView::keyPressEvent(event);
}

QSize FlexGrid::sizeHint() const
{
    const QSize base = QTableView::sizeHint();
    int width = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    if (verticalHeader()->isVisible())
        width += verticalHeader()->width();
    // A column stretched to the grid's width counts with what its heading
    // needs: its width follows the window, and must not make it grow.
    const QHeaderView* header = horizontalHeader();
    int last = -1;
    for (int c = 0; c < m_model->columnCount(); ++c) {
        if (!isColumnHidden(c))
            last = c;
    }
    for (int c = 0; c <= last; ++c) {
        if (isColumnHidden(c))
            continue;
        const bool stretched = header->sectionResizeMode(c) == QHeaderView::Stretch || (c == last && header->stretchLastSection());
        width += stretched ? header->sectionSizeHint(c) : columnWidth(c);
    }
    // Past this a window would rather scroll the grid than leave the screen.
    constexpr int kWidest = 1200;
    return {std::max(base.width(), std::min(width, kWidest)), base.height()};
}
