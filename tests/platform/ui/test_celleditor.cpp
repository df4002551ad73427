/*
 * Drives an editor laid over a grid's cells with simulated keys, clicks and pastes, then checks
 * the cell texts, the committed signal and the cell that is current afterwards. Four tests share
 * one prepared grid type, while the focus test builds a window of its own with a button after the
 * grid. Each test creates its grid and editor afresh, so no cell text carries over from one to the
 * next. Within a test the order matters: signal spies and expected messages must be in place
 * before the key that triggers them, and a window must be active before focus is checked.
 */
#include "platform/ui/celleditor.h"
#include "platform/ui/flexgrid.h"
#include "support/messagescript.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QTest>

#include <memory>

namespace {

// An entry grid: # | Code (upper case) | Qty (digits) | Remarks (max 5);
// column 0 is not editable.
struct EntryGrid {
    // Must stay declared before the editor, whose initializer takes this member's address.
    FlexGrid grid;
    CellEditor* editor = new CellEditor(&grid);

    EntryGrid()
    {
        grid.setFormatString("<#|<Code|>Qty|<Remarks");
        grid.AddItem("1\tA\t2\tx");
        grid.AddItem("2\tB\t3\ty");
        // Listed out of order on purpose of the check: Tab must follow the columns' positions. In
        // list order, Tab from column 3 would go to column 1 of the same row, but the rows below
        // expect it to wrap to the next one.
        editor->setEditableColumns({3, 1, 2});
        editor->setKeyFilter(1, CellEditor::UpperCase);
        editor->setKeyFilter(2, CellEditor::Digits);
        editor->setMaxLength(3, 5);
        grid.resize(500, 300);
        grid.show();
        grid.activateWindow();
    }
    QLineEdit* box() const { return editor->lineEdit(); }
};

// Flattens the grid to one string per data row, such as "1|A|2|x", so a single comparison covers
// the edited cell and also shows that no other cell changed.
QStringList texts(const FlexGrid& g)
{
    QStringList out;
    // Row 0 holds the headers from the format string, so the data starts at 1.
    for (int r = 1; r < g.Rows(); ++r) {
        QStringList row;
        for (int c = 0; c < g.Cols(); ++c)
            row << g.TextMatrix(r, c);
        out << row.join('|');
    }
    return out;
}

} // namespace

// The class is declared in a source file, so the moc output included at the bottom is needed for
// its slots to be found. A slot ending in _data supplies the rows for the slot of the same name.
class TestCellEditor : public QObject {
    Q_OBJECT
private slots:
    void typing_data();
    void typing();
    void validationRefusesOrChangesText();
    void clickingElsewhereCommits();
    void pasteThatDoesNotFitIsRefused();
    void closedUnderAMessageBoxLeavesTheFocusToTheGrid_data();
    void closedUnderAMessageBoxLeavesTheFocusToTheGrid();
};

void TestCellEditor::typing_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("start"); // type | enter | f2 | dblclick
    QTest::addColumn<QString>("keys"); // typed; with "type" the first one starts the editor
    // 0 means that the editor must not open at all, so no further keys are sent.
    QTest::addColumn<int>("finish"); // Qt::Key
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QString>("commit"); // "old>new" or "" for no commit
    // QPoint serves as a plain pair here: x is the row and y the column.
    QTest::addColumn<QPoint>("current"); // (row, col) afterwards

    const QStringList unchanged{"1|A|2|x", "2|B|3|y"};
    // The "z" goes to the grid and opens the editor, the "c" goes to the box; the old "A" is gone
    // and both letters arrive in upper case.
    QTest::newRow("typing replaces, upper case, Enter moves down")
        << 1 << 1 << "type"
        << "zc" << int(Qt::Key_Return)
        << QStringList{"1|ZC|2|x", "2|B|3|y"} << "A>ZC" << QPoint(2, 1);
    QTest::newRow("Enter starts with the text selected, Tab wraps to the next row")
        << 1 << 3 << "enter"
        << "new" << int(Qt::Key_Tab)
        << QStringList{"1|A|2|new", "2|B|3|y"} << "x>new" << QPoint(2, 1);
    QTest::newRow("Tab goes to the next editable column")
        << 1 << 1 << "f2"
        << "Q" << int(Qt::Key_Tab)
        << QStringList{"1|Q|2|x", "2|B|3|y"} << "A>Q" << QPoint(1, 2);
    QTest::newRow("Shift+Tab goes back, wrapping to the previous row")
        << 2 << 1 << "dblclick"
        << "K" << int(Qt::Key_Backtab)
        << QStringList{"1|A|2|x", "2|K|3|y"} << "B>K" << QPoint(1, 3);
    // The "a" and the "." are dropped one by one and the digits around them kept, giving 125. Row
    // 2 is the last, so Enter leaves the current cell where it is.
    QTest::newRow("digits only") << 2 << 2 << "type"
                                 << "1a2.5" << int(Qt::Key_Return)
                                 << QStringList{"1|A|2|x", "2|B|125|y"} << "3>125"
                                 << QPoint(2, 2);
    QTest::newRow("a letter cannot start a digits cell") << 1 << 2 << "type"
                                                         << "a"
                                                         << 0 << unchanged << "" << QPoint(1, 2);
    // The key that opens the editor counts toward the limit: "a" plus the next four letters fill
    // the five places, and "f" and "g" are dropped.
    QTest::newRow("max length") << 1 << 3 << "type"
                                << "abcdefg" << int(Qt::Key_Return)
                                << QStringList{"1|A|2|abcde", "2|B|3|y"} << "x>abcde"
                                << QPoint(2, 3);
    QTest::newRow("Esc cancels") << 1 << 1 << "type"
                                 << "zz" << int(Qt::Key_Escape) << unchanged
                                 << "" << QPoint(1, 1);
    // F2 followed by Enter with nothing typed still emits the signal once, with equal old and new
    // texts.
    QTest::newRow("unchanged text still commits") << 1 << 1 << "f2"
                                                  << "" << int(Qt::Key_Return)
                                                  << unchanged << "A>A" << QPoint(2, 1);
    QTest::newRow("column 0 is not editable") << 1 << 0 << "type"
                                              << "9" << 0 << unchanged << ""
                                              << QPoint(1, 0);
}

void TestCellEditor::typing()
{
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(QString, start);
    QFETCH(QString, keys);
    QFETCH(int, finish);
    QFETCH(QStringList, cells);
    QFETCH(QString, commit);
    QFETCH(QPoint, current);

    EntryGrid e;
    QSignalSpy committed(e.editor, &CellEditor::committed);
    e.grid.setRow(row);
    e.grid.setCol(col);

    if (start == "type") {
        QTest::keyClick(&e.grid, keys.at(0).toLatin1());
        // The first key has already gone to the grid; sending it to the box again would double it.
        keys = keys.mid(1);
    } else if (start == "enter") {
        QTest::keyClick(&e.grid, Qt::Key_Return);
    } else if (start == "f2") {
        QTest::keyClick(&e.grid, Qt::Key_F2);
    } else {
        // The cell's rectangle is in viewport coordinates, so the clicks must go to the viewport
        // and not to the grid itself.
        const QRect r = e.grid.cellRect(row, col);
        // A real double-click: the first click, then the second one.
        QTest::mouseClick(e.grid.viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(e.grid.viewport(), Qt::LeftButton, {}, r.center());
    }
    if (finish != 0) {
        QVERIFY(e.editor->isEditing());
        QVERIFY(e.box()->isVisible());
        QCOMPARE(e.box()->geometry(), e.grid.cellRect(row, col));
        QTest::keyClicks(e.box(), keys);
        // Qt reports Shift+Tab as Key_Backtab with the Shift modifier still set, so both are sent.
        QTest::keyClick(e.box(), Qt::Key(finish),
                        finish == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
    }
    // Also checked for rows with finish 0, where it proves that the start key did not open the
    // editor.
    QVERIFY(!e.editor->isEditing());
    QVERIFY(!e.box()->isVisible());
    QCOMPARE(texts(e.grid), cells);
    if (commit.isEmpty()) {
        QCOMPARE(committed.count(), 0);
    } else {
        QCOMPARE(committed.count(), 1);
        // The signal carries row, column, old text and new text, in that order.
        const QList<QVariant> args = committed.first();
        QCOMPARE(args.at(0).toInt(), row);
        QCOMPARE(args.at(1).toInt(), col);
        QCOMPARE(args.at(2).toString() + ">" + args.at(3).toString(), commit);
    }
    QCOMPARE(QPoint(e.grid.Row(), e.grid.Col()), current);
}

void TestCellEditor::validationRefusesOrChangesText()
{
    EntryGrid e;
    MessageScript script;
    QList<QPoint> asked;
    // Returning false refuses the entry; text is a reference, so assigning to it changes what is
    // written to the cell.
    e.editor->setValidation([&](int row, int col, QString& text) {
        asked << QPoint(row, col);
        // toInt() gives 0 for text that is not a number, so an empty quantity is refused just like
        // "0".
        if (col == 2 && text.toInt() <= 0) {
            MsgBox("Quantity must be greater than zero.", vbExclamation);
            return false;
        }
        if (col == 3)
            text = text.trimmed().toUpper();
        return true;
    });
    QSignalSpy committed(e.editor, &CellEditor::committed);

    QVERIFY(e.editor->edit(1, 2));
    // Replaces the "2" because edit() selects the text. Appended, it would make 20, which the hook
    // accepts, and no message would appear.
    QTest::keyClicks(e.box(), "0");
    // Registered before Enter, because the hook shows its message while that key is still being
    // handled.
    script.expect("Quantity must be greater than zero.", vbOK);
    QTest::keyClick(e.box(), Qt::Key_Return);
    // Refused: the editor stays open on the cell, the cell keeps its text.
    QVERIFY(e.editor->isEditing());
    QCOMPARE(e.editor->row(), 1);
    QCOMPARE(e.grid.TextMatrix(1, 2), QString("2"));
    QCOMPARE(committed.count(), 0);
    QCOMPARE(QPoint(e.grid.Row(), e.grid.Col()), QPoint(1, 2));

    QTest::keyClicks(e.box(), "4"); // the refused text is selected: typing replaces it
    QTest::keyClick(e.box(), Qt::Key_Return);
    QVERIFY(!e.editor->isEditing());
    QCOMPARE(e.grid.TextMatrix(1, 2), QString("4"));

    // The hook may change the text that is written.
    QVERIFY(e.editor->edit(2, 3));
    QTest::keyClicks(e.box(), " ok ");
    QTest::keyClick(e.box(), Qt::Key_Tab);
    QCOMPARE(e.grid.TextMatrix(2, 3), QString("OK"));
    QCOMPARE(committed.count(), 2);
    // The signal reports the text as the hook left it, "OK", not the typed " ok ".
    QCOMPARE(committed.last().at(3).toString(), QString("OK"));
    // The hook runs once per attempt to commit: the refused 0, the accepted 4, then the remark.
    // Opening the editor does not call it.
    QCOMPARE(asked, (QList<QPoint>{{1, 2}, {1, 2}, {2, 3}}));
    script.verifyDone();
}

void TestCellEditor::clickingElsewhereCommits()
{
    EntryGrid e;
    // A widget has focus only in an active window, so the focus check below depends on this wait.
    QVERIFY(QTest::qWaitForWindowActive(&e.grid));
    QVERIFY(e.editor->edit(1, 3));
    QVERIFY(e.box()->hasFocus());
    QTest::keyClicks(e.box(), "note");
    // Column 0 is not editable, so the click commits the note and moves to that cell without
    // opening another editor.
    QTest::mouseClick(e.grid.viewport(), Qt::LeftButton, {}, e.grid.cellRect(2, 0).center());
    QVERIFY(!e.editor->isEditing());
    QCOMPARE(e.grid.TextMatrix(1, 3), QString("note"));
    QCOMPARE(QPoint(e.grid.Row(), e.grid.Col()), QPoint(2, 0));
}

// A pasted text longer than the cell takes is refused whole: twenty digits
// never become the first few of them.
void TestCellEditor::pasteThatDoesNotFitIsRefused()
{
    EntryGrid e;
    e.grid.setRow(1);
    e.grid.setCol(3);
    QTest::keyClick(&e.grid, Qt::Key_F2);
    QVERIFY(e.editor->isEditing());
    e.box()->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("12345678901234567890"));
    QTest::keyClick(e.box(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(e.box()->text(), QStringLiteral("x"));
    // Exactly five characters fit. The refused paste must also have left "x" selected, or this
    // text would be added to it, making six, and be refused too.
    QApplication::clipboard()->setText(QStringLiteral("12345"));
    QTest::keyClick(e.box(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(e.box()->text(), QStringLiteral("12345"));
    QTest::keyClick(e.box(), Qt::Key_Return);
    QCOMPARE(texts(e.grid).first(), QStringLiteral("1|A|2|12345"));
}

// A window's step refuses an entry in a message box and closes the editor
// while the box still holds the activation. When the window is active
// again, the keys go to the grid (typing opens the cell again), never to
// the control after the hidden editor: a Save button, which Enter presses.
void TestCellEditor::closedUnderAMessageBoxLeavesTheFocusToTheGrid_data()
{
    QTest::addColumn<bool>("commit");
    QTest::newRow("cancelled") << false;
    QTest::newRow("committed") << true;
}

void TestCellEditor::closedUnderAMessageBoxLeavesTheFocusToTheGrid()
{
    QFETCH(bool, commit);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* grid = new FlexGrid(&window);
    grid->setFormatString("<#|<Code|>Qty");
    grid->AddItem("1\tA\t2");
    auto* editor = new CellEditor(grid);
    editor->setEditableColumns({2});
    // Created after the grid and its editor, so it follows them in the Tab order and is where
    // focus could land once the box is hidden.
    auto* save = new QPushButton(QStringLiteral("Save"), &window);
    layout->addWidget(grid);
    layout->addWidget(save);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QVERIFY(editor->edit(1, 2));
    QVERIFY(editor->lineEdit()->hasFocus());
    {
        // Takes the activation away from the window; the end of this scope destroys it before the
        // window is activated again.
        QWidget box;
        box.show();
        box.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&box));
        // Nothing was typed, so the cell holds "2" either way and both data rows share the checks
        // that follow.
        if (commit)
            QVERIFY(editor->commit());
        else
            editor->cancel();
    }
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QCOMPARE(QApplication::focusWidget(), grid);
    QTest::keyClick(QApplication::focusWidget(), '7');
    QVERIFY(editor->isEditing());
    // The focus widget is asked for again because typing 7 has moved the focus from the grid to
    // the editor's box.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(grid->TextMatrix(1, 2), QStringLiteral("7"));
}

QTEST_MAIN(TestCellEditor)
#include "test_celleditor.moc"
