/*
 * Edits grid cells in place with a single line edit that is moved over the current cell. An event
 * filter watches both widgets: gridKey opens the editor from the grid, and editorKey filters
 * typing and handles the keys that commit, cancel or move. Opening another cell first commits the
 * one being edited. A commit runs the validation, writes the text to the grid, closes the box and
 * then emits its signal; m_editing, m_row and m_col tell which cell is open throughout.
 */
#include "platform/ui/celleditor.h"

#include "platform/ui/columnlimit.h"
#include "platform/ui/flexgrid.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>

#include <algorithm>

// Both Enter keys map to 13, and a key without a code here gives 0.
int CellEditor::KeyCode(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    default:
        return 0;
    }
}

CellEditor::CellEditor(FlexGrid* grid)
    : QObject(grid), m_grid(grid), m_edit(new QLineEdit(grid->viewport()))
{
    m_edit->setObjectName(QStringLiteral("cellEditor"));
    m_edit->setFrame(false);
    m_edit->hide();
    m_edit->installEventFilter(this);
    m_grid->installEventFilter(this);

    connect(m_grid, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        // The view's index starts at the first data row, while the grid's own row numbers include
        // the fixed rows.
        const int row = index.row() + m_grid->FixedRows();
        if (isEditable(row, index.column()))
            edit(row, index.column());
    });
    auto follow = [this] {
        if (m_editing)
            place();
    };
    connect(m_grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, follow);
    connect(m_grid->verticalScrollBar(), &QScrollBar::valueChanged, this, follow);
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionResized, this, follow);
}

void CellEditor::setEditableColumns(const QList<int>& columns)
{
    m_columns = columns;
    // nextEditableColumn relies on this order: it takes the first larger or smaller column it
    // meets as the nearest.
    std::sort(m_columns.begin(), m_columns.end());
}

bool CellEditor::isEditable(int row, int col) const
{
    return m_grid->isDataRow(row) && m_columns.contains(col) && col < m_grid->Cols();
}

void CellEditor::setMaxLength(int col, int maxLength)
{
    m_maxLength[col] = maxLength;
}

void CellEditor::setKeyFilter(int col, int filter)
{
    m_filter[col] = filter;
}

bool CellEditor::edit(int row, int col)
{
    if (!isEditable(row, col))
        return false;
    return open(row, col, m_grid->TextMatrix(row, col), true);
}

// Returns true if the editor is open on the requested cell. If the commit of another cell is
// refused, that cell stays open and the selection does not move.
bool CellEditor::open(int row, int col, const QString& text, bool selectAll)
{
    if (m_editing && (m_row != row || m_col != col) && !commit())
        return false;
    if (m_grid->Row() != row || m_grid->Col() != col) {
        m_grid->setRowCol(row, col);
        // An EnterCell handler may have opened the editor itself, or moved on.
        if (m_editing || !isEditable(row, col))
            return m_editing && m_row == row && m_col == col;
    }
    m_row = row;
    m_col = col;
    m_editing = true;
    emit opening(row, col);
    // One box serves all the columns, so the limit is renewed at each opening, before the text
    // goes in. A column without a limit passes 0.
    setLengthLimit(m_edit, m_maxLength.value(col, 0));
    m_edit->setText(text);
    if (selectAll)
        m_edit->selectAll();
    else
        m_edit->end(false);
    place();
    m_edit->show();
    m_edit->setFocus(Qt::OtherFocusReason);
    return true;
}

// The box is a child of the viewport, so the cell's rectangle is used as it is. An invalid
// rectangle leaves the box where it was.
void CellEditor::place()
{
    const QRect r = m_grid->cellRect(m_row, m_col);
    if (r.isValid())
        m_edit->setGeometry(r);
}

void CellEditor::close()
{
    // Cleared before the box is hidden, because hiding it can raise FocusOut, and the event filter
    // would then commit a second time.
    m_editing = false;
    // The grid takes the focus back from the editor, never from the box the
    // user went on to. While a message box holds the activation the editor
    // is still its window's focus, to be given back when the box is gone:
    // hidden, it would leave that to the control after it (a Save button,
    // which the next Enter presses), so the grid takes its place there too.
    const bool hadFocus = m_edit->hasFocus() || m_edit->window()->focusWidget() == m_edit;
    m_edit->hide();
    if (hadFocus)
        m_grid->setFocus(Qt::OtherFocusReason);
}

// True means the edit is settled, including when nothing was open or the row has gone; callers may
// then move on. False leaves the editor as it is.
bool CellEditor::commit()
{
    if (!m_editing)
        return true;
    // The validation may show a message box and let events run, so a commit arriving in the
    // meantime is turned away.
    if (m_busy)
        return false;
    if (!m_grid->isDataRow(m_row) || m_col >= m_grid->Cols()) {
        // The row went away while it was being edited.
        cancel();
        return true;
    }
    QString text = m_edit->text();
    if (m_validation) {
        m_busy = true;
        const bool ok = m_validation(m_row, m_col, text);
        m_busy = false;
        if (!ok) {
            m_edit->setText(text);
            m_edit->selectAll();
            m_edit->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    // Slots of the signal may open another cell and change m_row and m_col, so the signal carries
    // copies. The editor is already closed when it is emitted.
    const int row = m_row;
    const int col = m_col;
    const QString oldText = m_grid->TextMatrix(row, col);
    m_grid->setTextMatrix(row, col, text);
    close();
    emit committed(row, col, oldText, text);
    return true;
}

void CellEditor::cancel()
{
    if (!m_editing)
        return;
    close();
    emit cancelled(m_row, m_col);
}

// With columns 1, 3 and 4, a step forward from 3 gives 4, and from 4 it wraps to 1 with rowStep 1.
// A step back from 1 gives 4 with rowStep -1. The starting column need not be editable itself.
int CellEditor::nextEditableColumn(int col, int step, int* rowStep) const
{
    *rowStep = 0;
    if (m_columns.isEmpty())
        return col;
    if (step > 0) {
        for (int c : m_columns)
            if (c > col)
                return c;
        *rowStep = 1;
        return m_columns.first();
    }
    for (auto it = m_columns.crbegin(); it != m_columns.crend(); ++it)
        if (*it < col)
            return *it;
    *rowStep = -1;
    return m_columns.last();
}

// Moves the grid's selection and does not open the next cell itself. A refused commit cancels the
// move. With a column step, the row changes by the wrap alone and the rowStep argument is not
// used.
void CellEditor::commitAndMove(int rowStep, int colStep)
{
    const int row = m_row;
    const int col = m_col;
    if (!commit())
        return;
    int targetRow = row + rowStep;
    int targetCol = col;
    if (colStep != 0) {
        int wrap = 0;
        targetCol = nextEditableColumn(col, colStep, &wrap);
        targetRow = row + wrap;
    }
    if (!m_grid->isDataRow(targetRow))
        return; // stay on the last (or first) row
    m_grid->setRowCol(targetRow, targetCol);
}

bool CellEditor::accepts(int col, QChar c, const QString& current) const
{
    const int filter = m_filter.value(col, AnyText);
    // The digits 0 to 9 only: another script's digits are no number here.
    const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
    // Digits is tested first, so it wins when both number filters are set for a column.
    if (filter & Digits)
        return digit;
    // A comma goes in too, for the window to refuse in words: dropped, a
    // typed "0,5" would read as 05.
    if (filter & Decimal)
        return digit || c == QLatin1Char(',') || (c == QLatin1Char('.') && !current.contains(QLatin1Char('.')));
    return true;
}

// Capitals are applied before the hook, so typing "a" in an UpperCase column hands the hook 65.
// The hook can replace the key by changing the number.
QChar CellEditor::transformed(int col, QChar c) const
{
    const QChar t = (m_filter.value(col, AnyText) & UpperCase) ? c.toUpper() : c;
    if (!m_keyHook)
        return t;
    int key = t.unicode();
    m_keyHook(key);
    // A null character: the hook dropped it.
    return key > 0 && key < 0x10000 ? QChar(char16_t(key)) : QChar();
}

// True means the key is used up and the grid does not see it. Enter and F2 open the cell with its
// present text selected, while a printable character opens it with that character in place of the
// old text.
bool CellEditor::gridKey(QKeyEvent* event)
{
    if (m_editing)
        return false;
    const int row = m_grid->Row();
    const int col = m_grid->Col();
    if (!isEditable(row, col))
        return false;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F2:
        // Keypad Enter carries the keypad modifier and must pass; with Shift, Ctrl or Alt the key
        // is left to the grid.
        if (event->modifiers() & ~(Qt::KeypadModifier))
            return false;
        edit(row, col);
        return true;
    default:
        break;
    }
    const QString text = event->text();
    if (text.isEmpty() || !text.at(0).isPrint() || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    const QChar c = text.at(0);
    const QChar t = accepts(col, c, QString()) ? transformed(col, c) : QChar();
    if (t.isNull())
        return true; // swallowed: it could not be typed into this column
    open(row, col, QString(t), false);
    return true;
}

bool CellEditor::editorKey(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_enterMove == MoveDown)
            commitAndMove(1, 0);
        else if (m_enterMove == MoveRight)
            commitAndMove(0, 1);
        else
            commit();
        return true;
    case Qt::Key_Tab:
        commitAndMove(0, 1);
        return true;
    case Qt::Key_Backtab:
        commitAndMove(0, -1);
        return true;
    case Qt::Key_Up:
        commitAndMove(-1, 0);
        return true;
    case Qt::Key_Down:
        commitAndMove(1, 0);
        return true;
    case Qt::Key_Escape:
        cancel();
        return true;
    default:
        break;
    }
    const QString text = event->text();
    if (text.isEmpty() || !text.at(0).isPrint() || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    const QChar c = text.at(0);
    // The typed character will replace the selection, so the filter judges the text without it:
    // with "1.5" fully selected, a new point is accepted.
    QString rest = m_edit->text();
    if (m_edit->hasSelectedText())
        rest.remove(m_edit->selectionStart(), m_edit->selectedText().size());
    if (!accepts(m_col, c, rest))
        return true;
    const QChar t = transformed(m_col, c);
    if (t.isNull())
        return true;
    // A changed character is inserted here and the key swallowed, or the box would also insert the
    // original. An unchanged one goes on to the line edit for normal typing.
    if (t != c) {
        m_edit->insert(QString(t));
        return true;
    }
    return false;
}

bool CellEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit) {
        switch (event->type()) {
        case QEvent::ShortcutOverride: {
            // Keep Enter/Esc/Tab from reaching a dialog's default button or shortcuts.
            auto* key = static_cast<QKeyEvent*>(event);
            switch (key->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Escape:
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
                // Accepting the override makes Qt deliver the key as an ordinary KeyPress, which
                // editorKey then handles.
                event->accept();
                return true;
            default:
                break;
            }
            break;
        }
        case QEvent::KeyPress:
            if (m_editing)
                return editorKey(static_cast<QKeyEvent*>(event));
            break;
        case QEvent::FocusOut: {
            // Tab or a mouse click elsewhere commits the cell. Focus changes made with
            // OtherFocusReason, as close and a refused commit do, are left out.
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // A message box or a popup taking the focus is not leaving the cell.
            if (m_editing && !m_busy && reason != Qt::PopupFocusReason
                && reason != Qt::ActiveWindowFocusReason && reason != Qt::OtherFocusReason) {
                m_leaving = true;
                commit();
                m_leaving = false;
            }
            break;
        }
        default:
            break;
        }
    } else if (watched == m_grid && event->type() == QEvent::KeyPress) {
        return gridKey(static_cast<QKeyEvent*>(event));
    }
    return QObject::eventFilter(watched, event);
}
