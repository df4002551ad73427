/*
 * Keeps child widgets aligned with runs of grid columns. Header signals, the horizontal scroll bar
 * and the layout events of band, grid and viewport all end in place(), which works everything out
 * afresh from the current columns, so calls may come in any order and repeat freely. It lets
 * widenForSpans() enlarge narrow columns first, then maps the column edges into the band.
 */
#include "platform/ui/gridband.h"

#include "platform/ui/flexgrid.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>

GridBand::GridBand(FlexGrid* grid, QWidget* parent) : QWidget(parent), m_grid(grid)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    QHeaderView* header = grid->horizontalHeader();
    connect(header, &QHeaderView::sectionResized, this, &GridBand::place);
    connect(header, &QHeaderView::geometriesChanged, this, &GridBand::place);
    connect(grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, &GridBand::place);
    grid->installEventFilter(this);
    grid->viewport()->installEventFilter(this);
}

void GridBand::addSpan(QWidget* widget, int first, int last)
{
    widget->setParent(this);
    m_spans.push_back({widget, first, last});
    updateGeometry();
    place();
}

QSize GridBand::sizeHint() const
{
    // A span whose widget has been deleted reads as null and is skipped. With no spans the band is
    // 0 high; the width of 0 leaves the width to the surrounding layout.
    int height = 0;
    for (const Span& s : m_spans)
        if (s.widget)
            height = std::max(height, s.widget->sizeHint().height());
    return {0, height};
}

QSize GridBand::minimumSizeHint() const { return sizeHint(); }

bool GridBand::event(QEvent* e)
{
    const bool handled = QWidget::event(e);
    if (e->type() == QEvent::Resize || e->type() == QEvent::Move || e->type() == QEvent::Show || e->type() == QEvent::LayoutRequest)
        place();
    return handled;
}

bool GridBand::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::Resize || e->type() == QEvent::Move || e->type() == QEvent::Show)
        place();
    return QWidget::eventFilter(watched, e);
}

void GridBand::widenForSpans()
{
    for (const Span& s : m_spans) {
        if (!s.widget)
            continue;
        // Only visible columns count, so the widening goes to the last visible one. Columns of 60
        // and 50 under a widget needing 140 fall 30 short, and the second becomes 80.
        int width = 0;
        int last = -1;
        for (int c = s.first; c <= s.last; ++c) {
            if (m_grid->isColumnHidden(c) || m_grid->columnWidth(c) <= 0)
                continue;
            width += m_grid->columnWidth(c);
            last = c;
        }
        const int need = s.widget->minimumSizeHint().width();
        if (last >= 0 && width < need)
            m_grid->setColumnWidth(last, m_grid->columnWidth(last) + need - width);
    }
}

void GridBand::place()
{
    if (!m_grid || m_placing)
        return;
    QWidget* viewport = m_grid->viewport();
    // mapTo() below needs the window to be an ancestor of the viewport, so nothing is placed until
    // band and grid share one.
    if (viewport->window() != window())
        return;
    // Widening a column announces itself again: one pass places the widgets
    // once the columns are wide enough.
    m_placing = true;
    widenForSpans();
    m_placing = false;
    const int h = height();
    for (const Span& s : m_spans) {
        if (!s.widget)
            continue;
        int left = -1;
        int right = -1;
        for (int c = s.first; c <= s.last; ++c) {
            if (m_grid->isColumnHidden(c) || m_grid->columnWidth(c) <= 0)
                continue;
            const int x = m_grid->columnViewportPosition(c);
            if (left < 0)
                left = x;
            right = x + m_grid->columnWidth(c);
        }
        if (left < 0) {
            s.widget->hide();
            continue;
        }
        // The columns' edges, carried from the grid's viewport to the band.
        const int bandLeft = mapFrom(window(), viewport->mapTo(window(), QPoint(left, 0))).x();
        const int bandRight = mapFrom(window(), viewport->mapTo(window(), QPoint(right, 0))).x();
        s.widget->setGeometry(bandLeft, 0, bandRight - bandLeft, h);
        s.widget->show();
    }
}
