#pragma once
// FlexGrid: the one grid of the program, a table view over its own row store,
// addressed the way the screens were designed: by row and column numbers that
// count the header row.
//
// Rows and columns
//   - With FixedRows() == 1 (the default) row 0 is the header row, shown as
//     the table's column header; data rows are 1 .. Rows() - 1.
//     TextMatrix(0, c) reads and writes the header text. With FixedRows() == 0
//     every row is a data row and no header is shown.
//   - A grid is never without a data row: an empty grid has one blank data
//     row (Rows() == FixedRows() + 1). setRows(n) with n <= FixedRows(),
//     clearRows(), and RemoveItem() of the last data row leave that blank
//     row; the next AddItem() fills it instead of adding a second row, so
//     "setRows(1), then AddItem per record" gives exactly one row per record.
//     A blank row made by setRows(FixedRows() + 1) or written to with
//     setTextMatrix is an ordinary row: AddItem adds after it.
//   - FixedCols() only shades the first columns; they behave like any other.
//   - Column widths and row heights are in twips (15 twips = 1 pixel); a
//     column narrower than one pixel (width 0, or the 1-twip widths some
//     designs give columns they do not show) is hidden.
//   - fitColumns() after a fill widens every shown column to its header and
//     its widest cell, and hides the key columns it is given.
//
// Filling
//   setRedraw(false) ... setRedraw(true) (or beginFill()/endFill()) around a
//   large fill: while the redraw is off, cell changes are not announced to the
//   view one by one. 10,000 rows take a few milliseconds.
//
// Events (direct connections; the int& arguments may be changed):
//   Click(), DblClick()  a cell was clicked / double-clicked (MouseRow/MouseCol say where)
//   LeaveCell()          the current cell is about to change; Row()/Col() still name it
//   EnterCell()          the current cell changed, by the user or by setRow/setCol
//   KeyDown(keyCode, shift)  any key (Qt::Key, Qt::KeyboardModifiers); set keyCode = 0 to swallow it
//   KeyPress(keyAscii)   a character key (13 Enter, 27 Esc, 8 Backspace, ...); set 0 to swallow it
//
// Out-of-range rows or columns are reported with qWarning; reads give "" and
// writes are ignored.

#include <QColor>
#include <QIcon>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <QVector>

// Column alignments (ColAlignment).
inline constexpr int flexAlignLeftTop = 0;
inline constexpr int flexAlignLeftCenter = 1;
inline constexpr int flexAlignLeftBottom = 2;
inline constexpr int flexAlignCenterTop = 3;
inline constexpr int flexAlignCenterCenter = 4;
inline constexpr int flexAlignCenterBottom = 5;
inline constexpr int flexAlignRightTop = 6;
inline constexpr int flexAlignRightCenter = 7;
inline constexpr int flexAlignRightBottom = 8;
inline constexpr int flexAlignGeneral = 9; // text left, numbers right

// Colours written as one number (0x00BBGGRR, e.g. 12632319 is a light red),
// as the screens' designs give them.
QColor fromOleColor(quint32 bgr);
quint32 toOleColor(const QColor& color);

class FlexGridModel;
struct FlexCellLook;

class FlexGrid : public QTableView {
    Q_OBJECT
public:
    explicit FlexGrid(QWidget* parent = nullptr);

    // As wide as its visible columns (up to most of a screen), so a window
    // laid out around the grid opens showing every column.
    QSize sizeHint() const override;
    // Fits the columns at once when a fill asked for a fit that the event
    // loop has not run yet (a window about to be sized around the grid).
    void fitNow();

    int Rows() const;
    void setRows(int rows);
    int Cols() const;
    void setCols(int cols);
    int FixedRows() const { return m_fixedRows; }
    void setFixedRows(int rows); // 0 or 1
    int FixedCols() const { return m_fixedCols; }
    void setFixedCols(int cols);

    // The current cell. setRow(0) with a header row only remembers the row
    // (for Text()); the header cannot be the view's current cell.
    int Row() const;
    void setRow(int row);
    int Col() const;
    void setCol(int col);
    // Both at once: one LeaveCell/EnterCell for the move.
    void setRowCol(int row, int col);
    // No current row: nothing is highlighted and Row() names the header row
    // (with FixedRows() == 1) until a row is entered again.
    void clearCurrentRow();

    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);
    // The current cell's text.
    QString Text() const;
    void setText(const QString& text);
    // Captions over the columns of a grid without a header row (FixedRows()
    // 0), shown when its horizontal header is shown; with a header row they
    // are that row's texts.
    void setColumnCaptions(const QStringList& captions);
    // A whole row's texts from column 0 on, in one step (for long fills).
    void setRowTexts(int row, QStringList texts);

    // Adds a row whose cells are the tab-separated parts of `text`, at the
    // end or at row `index` (FixedRows() .. Rows()). Fills the blank row of
    // an empty grid instead (see above).
    void AddItem(const QString& text, int index = -1);
    // Removes a data row; the last data row is blanked instead.
    void RemoveItem(int row);
    // Empties the text of every cell, the header row's too; rows, columns,
    // colours and fonts stay.
    void Clear();
    // Removes every data row, leaving the header and one blank data row.
    void clearRows();

    // "<Hospital #|<Name|>Amount|^Sex": sets Cols, the header texts (kept as
    // written, spaces included) and each column's alignment (< left,
    // > right, ^ centre, none general). A column with a title gets the
    // width of its title. Text after ";" (row titles) is ignored.
    void setFormatString(const QString& format);

    int ColWidth(int col) const;
    void setColWidth(int col, int twips); // 0 hides, -1 restores the default width
    // Sizes the columns to show what they hold: every shown column becomes
    // at least as wide as its header text and its widest cell, up to
    // widestFit() (a wider design width stays; a cell wider than its column
    // shows its whole text as a tool tip); the key columns listed (codes,
    // transaction numbers, time tags) are hidden, and hidden columns stay
    // hidden. The grid does this by itself once a fill is over (when the
    // event loop next runs); a window calls it to hide its key columns.
    void fitColumns(const QList<int>& keyCols = {});
    // The widest a column grows for its cells: sixty average characters.
    int widestFit() const;

    int ColAlignment(int col) const;
    void setColAlignment(int col, int flexAlign);
    int RowHeight(int row) const;
    // Named apart from QTableView::setRowHeight, which takes pixels.
    void setRowHeightTwips(int row, int twips);

    // Cell colours and fonts. The getters give the colour shown, also when
    // none was set.
    QColor CellBackColor(int row, int col) const;
    void setCellBackColor(int row, int col, const QColor& color);
    // Every cell of the row from column fromCol on (a colour set on one cell
    // afterwards wins).
    void setRowBackColor(int row, const QColor& color, int fromCol = 0);
    void setRowForeColor(int row, const QColor& color, int fromCol = 0);
    QColor CellForeColor(int row, int col) const;
    void setCellForeColor(int row, int col, const QColor& color);
    // A picture shown in the cell before its text (a null icon removes it).
    bool CellHasPicture(int row, int col) const;
    void setCellPicture(int row, int col, const QIcon& icon);
    // A check box drawn in a data cell, before its text: setCellChecked puts
    // one there (checked or not); the box only shows the state, a click on
    // it changes nothing by itself. CellChecked is false without a box.
    bool CellHasCheckBox(int row, int col) const;
    bool CellChecked(int row, int col) const;
    void setCellChecked(int row, int col, bool checked);
    bool CellFontBold(int row, int col) const;
    void setCellFontBold(int row, int col, bool bold);

    // The cell under the mouse at the last press (-1 outside the cells).
    int MouseCol() const { return m_mouseCol; }

    bool Redraw() const { return m_redraw; }
    void setRedraw(bool on);
    void beginFill() { setRedraw(false); }
    void endFill() { setRedraw(true); }

    // The table index of a data cell (invalid for the header row or out of range).
    QModelIndex cellIndex(int row, int col) const;
    // The cell's rectangle in viewport coordinates.
    QRect cellRect(int row, int col) const;
    // True for a data row (not the header).
    bool isDataRow(int row) const { return row >= m_fixedRows && row < Rows(); }

signals:
    void Click();
    void DblClick();
    void EnterCell();
    void LeaveCell();
    void KeyDown(int& keyCode, int shift);
    void KeyPress(int& keyAscii);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool checkCell(int row, int col, const char* what) const;
    void setRowColor(int row, const QColor& color, int fromCol, bool back);
    FlexCellLook* editLook(int row, int col, const char* what);
    void lookChanged(int row, int col);
    void onCurrentChanged(const QModelIndex& current, const QModelIndex& previous);
    void mapMouse(const QPoint& pos);
    void fitLater();

    friend class FlexGridDelegate;
    FlexGridModel* m_model;
    int m_fixedRows = 1;
    int m_fixedCols = 0;
    // The only data row is the blank row of an empty grid.
    bool m_blankRow = true;
    QVector<int> m_colAlign;
    QString m_formatString;
    // Row 0 made current by setRow(0) while a header row exists.
    bool m_onHeader = false;
    // While LeaveCell is emitted, Row()/Col() name the cell being left.
    int m_leavingRow = -1;
    int m_leavingCol = -1;
    int m_mouseRow = -1;
    int m_mouseCol = -1;
    bool m_redraw = true;
    // The column count changed while the redraw was off.
    bool m_columnsChanged = false;
    bool m_fitPending = false;
};
