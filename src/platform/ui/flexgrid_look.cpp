// The grid's colours, fonts, pictures and check boxes, cell by cell and row by row.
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

// Stores and reads what cells show besides their text, and turns alignment codes and packed colour
// numbers into Qt's types. Callers pass grid row numbers: a row below m_fixedRows goes to the
// model's headerLook, any other to the model's rows after m_fixedRows is subtracted. The cell
// setters take a writable look from editLook, change one field and call lookChanged, so the view
// hears of it at once or, with the redraw off, in one later flush. A data cell's colour resolves
// from its own to its row's to the palette, and setRowColor clears cell colours so that the latest
// call wins.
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
        // An empty text counts as no number and goes left, which is also how a general column's
        // header is aligned, since headerData passes an empty string.
        if (!t.isEmpty())
            t.toDouble(&number);
        h = number ? Qt::AlignRight : Qt::AlignLeft;
        v = Qt::AlignVCenter;
    }
    }
    return h | v;
}

QColor fromOleColor(quint32 bgr)
{
    // Red is the lowest byte: 12632319 is 0xC0C0FF, giving red 255, green 192, blue 192. The top
    // byte is ignored.
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

quint32 toOleColor(const QColor& color)
{
    // Alpha is dropped, so a translucent colour comes back opaque from fromOleColor.
    return quint32(color.red()) | (quint32(color.green()) << 8) | (quint32(color.blue()) << 16);
}

// --- colours and fonts ----------------------------------------------------------------

// What a cell shows besides its text, to be changed (the header's for row 0
// of a grid with a header row); nullptr outside the grid.
FlexCellLook* FlexGrid::editLook(int row, int col, const char* what)
{
    if (!checkCell(row, col, what))
        return nullptr;
    // The pointer returned here or below points into a vector's storage, so use it at once, before
    // columns or looks are resized.
    if (row < m_fixedRows)
        return &m_model->headerLook[col];
    // look() lengthens the row's look list up to this column if needed, so readers use lookIfAny
    // or colour instead, which add nothing.
    return m_model->look(row - m_fixedRows, col);
}

void FlexGrid::lookChanged(int row, int col)
{
    // Both branches only mark the model as pending while it is quiet.
    if (row < m_fixedRows)
        m_model->headerChanged(col, col);
    else
        m_model->changed(row - m_fixedRows, col, col);
}

QColor FlexGrid::CellBackColor(int row, int col) const
{
    if (!checkCell(row, col, "CellBackColor"))
        return QColor();
    if (row < m_fixedRows) {
        const QColor& back = m_model->headerLook.at(col).back;
        return back.isValid() ? back : palette().button().color();
    }
    // A colour that was set, by cell or by row, comes before the fixed column shading below.
    if (const QColor set = m_model->colour(row - m_fixedRows, col, true); set.isValid())
        return set;
    if (col < m_fixedCols)
        return palette().button().color();
    return palette().base().color();
}

void FlexGrid::setCellBackColor(int row, int col, const QColor& color)
{
    if (FlexCellLook* look = editLook(row, col, "setCellBackColor")) {
        // An invalid colour removes the cell's own, so the row's colour or the palette shows
        // again.
        look->back = color;
        lookChanged(row, col);
    }
}

// One of a row's two colours (back or fore) from column fromCol on.
void FlexGrid::setRowColor(int row, const QColor& color, int fromCol, bool back)
{
    if (!checkCell(row, qMax(fromCol, 0), back ? "setRowBackColor" : "setRowForeColor"))
        return;
    // A pointer to member lets the same code serve both colours of a look.
    QColor FlexCellLook::*cellColour = back ? &FlexCellLook::back : &FlexCellLook::fore;
    if (row < m_fixedRows) {
        // The header has no row-wide colour, so it is written into each column's look.
        for (int c = fromCol; c < m_model->cols; ++c)
            m_model->headerLook[c].*cellColour = color;
        m_model->headerChanged(fromCol, m_model->cols - 1);
        return;
    }
    FlexRow& r = m_model->rows[row - m_fixedRows];
    QColor& rowColour = back ? r.back : r.fore;
    int& rowFrom = back ? r.backFrom : r.foreFrom;
    // The cells before fromCol keep what the row gave them so far.
    if (rowColour.isValid() && rowFrom < fromCol)
        for (int c = rowFrom; c < fromCol; ++c)
            if (FlexCellLook* look = m_model->look(row - m_fixedRows, c); !(look->*cellColour).isValid())
                look->*cellColour = rowColour;
    // One colour and a start column cover the row, so no look is needed per cell. With red from 0
    // and then blue from 3, the loop above has first stored red in cells 0 to 2; moving the start
    // without that would lose their red.
    rowColour = color;
    rowFrom = fromCol;
    // A cell's own colour beats the row's in colour(), so older ones from fromCol on must go or
    // they would hide the new row colour. Their icons, bold and check boxes stay.
    for (int c = fromCol; c < r.look.size(); ++c)
        r.look[c].*cellColour = QColor();
    m_model->changed(row - m_fixedRows, fromCol, m_model->cols - 1);
}

void FlexGrid::setRowBackColor(int row, const QColor& color, int fromCol)
{
    setRowColor(row, color, fromCol, true);
}

void FlexGrid::setRowForeColor(int row, const QColor& color, int fromCol)
{
    setRowColor(row, color, fromCol, false);
}

QColor FlexGrid::CellForeColor(int row, int col) const
{
    if (!checkCell(row, col, "CellForeColor"))
        return QColor();
    if (row < m_fixedRows) {
        const QColor& fore = m_model->headerLook.at(col).fore;
        return fore.isValid() ? fore : palette().text().color();
    }
    if (const QColor set = m_model->colour(row - m_fixedRows, col, false); set.isValid())
        return set;
    return palette().text().color();
}

void FlexGrid::setCellForeColor(int row, int col, const QColor& color)
{
    if (FlexCellLook* look = editLook(row, col, "setCellForeColor")) {
        look->fore = color;
        lookChanged(row, col);
    }
}

bool FlexGrid::CellHasPicture(int row, int col) const
{
    if (!checkCell(row, col, "CellHasPicture"))
        return false;
    if (row < m_fixedRows)
        return !m_model->headerLook.at(col).icon.isNull();
    // The result is null when the row's look list ends before this column, meaning nothing was set
    // there.
    const FlexCellLook* look = m_model->lookIfAny(row - m_fixedRows, col);
    return look && !look->icon.isNull();
}

void FlexGrid::setCellPicture(int row, int col, const QIcon& icon)
{
    if (FlexCellLook* look = editLook(row, col, "setCellPicture")) {
        // A null icon is stored like any other; data() then reports no decoration.
        look->icon = icon;
        lookChanged(row, col);
    }
}

bool FlexGrid::CellHasCheckBox(int row, int col) const
{
    if (!checkCell(row, col, "CellHasCheckBox") || row < m_fixedRows)
        return false;
    const FlexCellLook* look = m_model->lookIfAny(row - m_fixedRows, col);
    // Unchecked is 0 and no box is -1, so an unchecked box still counts as a box.
    return look && look->check >= 0;
}

bool FlexGrid::CellChecked(int row, int col) const
{
    if (!checkCell(row, col, "CellChecked") || row < m_fixedRows)
        return false;
    const FlexCellLook* look = m_model->lookIfAny(row - m_fixedRows, col);
    return look && look->check == 1;
}

void FlexGrid::setCellChecked(int row, int col, bool checked)
{
    // Tested before editLook, which would otherwise hand out the header's look and store a state
    // that headerData never shows.
    if (row < m_fixedRows) {
        qWarning("FlexGrid::setCellChecked: the header row takes no check box");
        return;
    }
    if (FlexCellLook* look = editLook(row, col, "setCellChecked")) {
        look->check = checked ? 1 : 0;
        lookChanged(row, col);
    }
}

bool FlexGrid::CellFontBold(int row, int col) const
{
    if (!checkCell(row, col, "CellFontBold"))
        return false;
    const FlexCellLook* look = row < m_fixedRows ? &m_model->headerLook.at(col) : m_model->lookIfAny(row - m_fixedRows, col);
    // Only -1 falls through to the grid's font; a stored 0 answers false even when that font is
    // bold.
    if (look && look->bold >= 0)
        return look->bold == 1;
    return font().bold();
}

void FlexGrid::setCellFontBold(int row, int col, bool bold)
{
    if (FlexCellLook* look = editLook(row, col, "setCellFontBold")) {
        // False is stored as 0, not -1, so the cell stays unbolded whatever the grid's font
        // becomes.
        look->bold = bold ? 1 : 0;
        lookChanged(row, col);
    }
}
