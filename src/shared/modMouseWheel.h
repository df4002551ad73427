#pragma once
// Wheel helpers of the windows with grids. Qt grids scroll under the mouse
// wheel on their own, so no hook is installed; the helpers remain for the
// windows that call them and for a window that scrolls a grid itself.
class QWidget;
class FlexGrid;

// Installs nothing: the grids already scroll by wheel.
void Hook_MouseWheel(QWidget* Window);
// Nothing was installed, so nothing is restored.
void Unhook_MouseWheel(QWidget* Window);
// True when the screen point lies inside the widget's rectangle, its right
// and bottom edges included.
bool Is_PointInWindow(const QWidget* Window, int X, int Y);
// Scrolls the grid by one row: a positive rotation (the wheel turned away
// from the user) moves the top row up, never above the first row; any other
// moves it down, never below the next-to-last row.
void Scroll_GridByWheel(FlexGrid* Grid, int Keys, int Rotation, int X, int Y);
// A window's wheel member: every shown grid of the window under the screen
// point scrolls, not only the first found. The pages of other tabs keep
// their places under the shown one, so their grids are passed over.
void Scroll_GridsUnderPoint(QWidget* Window, int Keys, int Rotation, int X, int Y);
// The grid's first visible row (grid numbering: with a header row the first
// data row is 1), and setting it scrolls the grid.
int Grid_TopRow(const FlexGrid* Grid);
void Set_GridTopRow(FlexGrid* Grid, int Row);
