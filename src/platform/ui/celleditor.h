#pragma once
// CellEditor: the one floating text box that entry grids are typed into.
// It sits over the current cell of a FlexGrid and writes into it.
//
//     auto* editor = new CellEditor(mshflexEntry);   // owned by the grid
//     editor->setEditableColumns({1, 2, 4});
//     editor->setKeyFilter(4, CellEditor::Digits);
//     editor->setMaxLength(2, 10);
//     editor->setValidation([](int row, int col, QString& text) {
//         if (col == 4 && text.toInt() <= 0) {
//             MsgBox("Quantity must be greater than zero.", vbExclamation);
//             return false;                          // the editor stays open
//         }
//         text = text.trimmed();                      // may change the text
//         return true;
//     });
//     QObject::connect(editor, &CellEditor::committed, ...);
//
// Editing starts on an editable cell of a data row by a double-click, Enter
// or F2 (the cell's text, selected) or a typed character (which replaces
// the text). While editing:
//   Enter     commits and moves one row down (setEnterMove changes that)
//   Tab       commits and moves to the next editable column, wrapping to the
//             next row; Shift+Tab goes back
//   Up/Down   commit and move one row
//   Esc       cancels: the cell keeps its text
//   leaving the editor (clicking elsewhere) commits
// Moves stay inside the grid; the editor does not reopen by itself on the
// new cell (typing there starts it again).
// committed() is emitted after the cell was written, also when the text did
// not change.

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

#include <functional>

class FlexGrid;
class QLineEdit;

class CellEditor : public QObject {
    Q_OBJECT
public:
    // Per-column key filters (may be combined: Digits | UpperCase is just Digits).
    enum KeyFilter {
        AnyText = 0,
        Digits = 1, // 0-9 only
        Decimal = 2, // 0-9, one decimal point, and the comma the window refuses in words
        UpperCase = 4, // letters are typed in upper case
    };
    enum EnterMove { MoveDown,
                     MoveRight,
                     StayPut };

    // The editor's moving keys as the entry windows' key handlers number
    // them: Enter 13, End 35, Home 36, Left 37, Up 38, Right 39, Down 40;
    // 0 for any other key.
    static int KeyCode(int qtKey);

    using Validation = std::function<bool(int row, int col, QString& text)>;
    // A window's own filter of typed characters, run on each one after the
    // column's filter: it may change the key code, or make it 0 to drop the
    // character.
    using KeyHook = std::function<void(int& keyAscii)>;

    explicit CellEditor(FlexGrid* grid);

    void setEditableColumns(const QList<int>& columns);
    // A data row and an editable column.
    bool isEditable(int row, int col) const;

    // Called on every commit; may change the text; false refuses it and
    // keeps the editor open.
    void setValidation(Validation validation) { m_validation = std::move(validation); }
    void setMaxLength(int col, int maxLength); // 0: no limit
    void setKeyFilter(int col, int filter);
    void setKeyHook(KeyHook hook) { m_keyHook = std::move(hook); }
    void setEnterMove(EnterMove move) { m_enterMove = move; }

    // Makes (row, col) the current cell and opens the editor on it with the
    // cell's text selected. False when the cell is not editable or an open
    // edit elsewhere could not be committed.
    bool edit(int row, int col);
    // Validates and writes the text; true when the editor is closed
    // afterwards (also when it was not open).
    bool commit();
    // Closes the editor without writing.
    void cancel();

    bool isEditing() const { return m_editing; }
    // True while the commit under way comes from the user leaving the
    // editor (a click or the focus going elsewhere) rather than from a key.
    bool isLeaving() const { return m_leaving; }
    int row() const { return m_row; }
    int col() const { return m_col; }
    FlexGrid* grid() const { return m_grid; }
    // The text box itself (objectName "cellEditor").
    QLineEdit* lineEdit() const { return m_edit; }

signals:
    // The editor is about to show on (row, col): the moment it gets the
    // focus. A window's handler may still set the column's limit here.
    void opening(int row, int col);
    void committed(int row, int col, const QString& oldText, const QString& newText);
    void cancelled(int row, int col);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool open(int row, int col, const QString& text, bool selectAll);
    void close();
    void place();
    bool accepts(int col, QChar c, const QString& current) const;
    QChar transformed(int col, QChar c) const;
    bool gridKey(class QKeyEvent* event);
    bool editorKey(class QKeyEvent* event);
    void commitAndMove(int rowStep, int colStep);
    int nextEditableColumn(int col, int step, int* rowStep) const;

    FlexGrid* m_grid;
    QLineEdit* m_edit;
    QList<int> m_columns;
    QMap<int, int> m_maxLength;
    QMap<int, int> m_filter;
    Validation m_validation;
    KeyHook m_keyHook;
    EnterMove m_enterMove = MoveDown;
    bool m_editing = false;
    bool m_busy = false;
    bool m_leaving = false;
    int m_row = -1;
    int m_col = -1;
};
