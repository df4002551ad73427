/*
 * Moves a grid's top row by one for a wheel turn and finds which grids lie under a screen point.
 * Callers use grid row numbers, which count the fixed header rows, while Qt's table rows start at
 * 0 below them, so the helpers convert by FixedRows.
 */
#include "shared/modMouseWheel.h"

#include "platform/ui/flexgrid.h"

#include <QRect>
#include <QScrollBar>

#include <algorithm>

void Hook_MouseWheel(QWidget* Window)
{
    Q_UNUSED(Window);
}

void Unhook_MouseWheel(QWidget* Window)
{
    Q_UNUSED(Window);
}

bool Is_PointInWindow(const QWidget* Window, int X, int Y)
{
    if (!Window)
        return false;
    // The point is in screen coordinates, so the widget's corner is mapped to the screen before
    // the comparison.
    const QPoint topLeft = Window->mapToGlobal(QPoint(0, 0));
    const int right = topLeft.x() + Window->width();
    const int bottom = topLeft.y() + Window->height();
    return X >= topLeft.x() && X <= right && Y >= topLeft.y() && Y <= bottom;
}

int Grid_TopRow(const FlexGrid* Grid)
{
    // rowAt gives -1 when no row lies at the top, as in an empty grid; that is treated as table
    // row 0.
    const int tableRow = Grid->rowAt(0);
    return (tableRow < 0 ? 0 : tableRow) + Grid->FixedRows();
}

void Set_GridTopRow(FlexGrid* Grid, int Row)
{
    const int tableRow = Row - Grid->FixedRows();
    if (tableRow < 0 || tableRow >= Grid->Rows() - Grid->FixedRows())
        return;
    // The scroll bar counts rows in one mode and pixels in the other. A row's position is relative
    // to the viewport, so the current offset is added: a row 40 pixels down with the bar at 100
    // needs 140.
    Grid->verticalScrollBar()->setValue(Grid->verticalScrollMode() == QAbstractItemView::ScrollPerItem
                                            ? tableRow
                                            : Grid->rowViewportPosition(tableRow) + Grid->verticalScrollBar()->value());
}

namespace {

bool rowVisible(const FlexGrid* grid, int row)
{
    const int tableRow = row - grid->FixedRows();
    if (tableRow < 0 || tableRow >= grid->Rows() - grid->FixedRows() || grid->isRowHidden(tableRow))
        return false;
    // Partly shown counts as visible.
    const int top = grid->rowViewportPosition(tableRow);
    // A row 20 high at -5 still shows 15 pixels and counts; at -20 it does not.
    return top + grid->rowHeight(tableRow) > 0 && top < grid->viewport()->height();
}

} // namespace

void Scroll_GridByWheel(FlexGrid* Grid, int Keys, int Rotation, int X, int Y)
{
    Q_UNUSED(Keys);
    Q_UNUSED(X);
    Q_UNUSED(Y);
    if (!Grid)
        return;
    int n = 1; // one row per notch
    if (n > Grid->Rows())
        return;
    const int top = Grid_TopRow(Grid);
    // When the next row is hidden or out of view, n drops to 0 and the step moves nothing.
    while (n > 0 && !rowVisible(Grid, top + n))
        --n;
    const int newTop = Rotation > 0 ? std::max(top - n, 1) : std::min(top + n, Grid->Rows() - 1);
    Set_GridTopRow(Grid, newTop);
}

void Scroll_GridsUnderPoint(QWidget* Window, int Keys, int Rotation, int X, int Y)
{
    if (!Window)
        return;
    for (FlexGrid* grid : Window->findChildren<FlexGrid*>())
        if (grid->isVisible() && Is_PointInWindow(grid, X, Y))
            Scroll_GridByWheel(grid, Keys, Rotation, X, Y);
}
