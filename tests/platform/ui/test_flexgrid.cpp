#include "platform/ui/flexgrid.h"

#include <QElapsedTimer>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>

namespace {

// Runs a small script of grid operations, one per entry:
//   "add:A\tB"      AddItem("A\tB")           "addAt:2:X"   AddItem("X", 2)
//   "remove:2"      RemoveItem(2)             "rows:3"      setRows(3)
//   "set:1:0:X"     setTextMatrix(1, 0, "X")  "clearRows"   clearRows()
void run(FlexGrid& g, const QStringList& ops)
{
    for (const QString& op : ops) {
        const QStringList p = op.split(QLatin1Char(':'));
        if (p[0] == "add")
            g.AddItem(op.mid(4));
        else if (p[0] == "addAt")
            g.AddItem(p[2], p[1].toInt());
        else if (p[0] == "remove")
            g.RemoveItem(p[1].toInt());
        else if (p[0] == "rows")
            g.setRows(p[1].toInt());
        else if (p[0] == "set")
            g.setTextMatrix(p[1].toInt(), p[2].toInt(), p[3]);
        else if (p[0] == "clearRows")
            g.clearRows();
        else
            QFAIL(qPrintable("unknown op " + op));
    }
}

// Column 0 and 1 of every data row, "a/b" per row.
QStringList dataRows(const FlexGrid& g)
{
    QStringList out;
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
        out << g.TextMatrix(r, 0) + "/" + g.TextMatrix(r, 1);
    return out;
}

} // namespace

class TestFlexGrid : public QObject {
    Q_OBJECT
private slots:
    void formatString_data();
    void formatString();
    void rowOperations_data();
    void rowOperations();
    void headerRowVersusDataRows();
    void cellColoursAndFonts();
    void cellCheckBoxes();
    void rowColoursFromAColumn();
    void fillWithRedrawOffIsAnnouncedOnce();
    void columnWidthsInTwips();
    void fitColumnsShowsWholeTexts_data();
    void fitColumnsShowsWholeTexts();
    void fitColumnsHidesKeysAndKeepsWiderWidths();
    void readableWhenDisabledOrUnfocused();
    void currentCellEvents();
    void keyHooksCanSwallowKeys();
    void outOfRangeIsReportedNotFatal();
    void fillingTenThousandRowsIsFast();
};

void TestFlexGrid::formatString_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<QList<int>>("alignments");

    QTest::newRow("all three alignments")
        << "<Hospital #|<Name|>Amount|^Sex" << QStringList{"Hospital #", "Name", "Amount", "Sex"}
        << QList<int>{flexAlignLeftCenter, flexAlignLeftCenter, flexAlignRightCenter,
                      flexAlignCenterCenter};
    QTest::newRow("no alignment character, spaces kept")
        << " |<DEPT|< Item   Description  " << QStringList{" ", "DEPT", " Item   Description  "}
        << QList<int>{flexAlignGeneral, flexAlignLeftCenter, flexAlignLeftCenter};
    QTest::newRow("untitled columns still count")
        << "<#|||>Amt|" << QStringList{"#", "", "", "Amt", ""}
        << QList<int>{flexAlignLeftCenter, flexAlignGeneral, flexAlignGeneral,
                      flexAlignRightCenter, flexAlignGeneral};
    QTest::newRow("row titles after ; are not columns")
        << "^A|>B;|R1|R2" << QStringList{"A", "B"}
        << QList<int>{flexAlignCenterCenter, flexAlignRightCenter};
}

void TestFlexGrid::formatString()
{
    QFETCH(QString, format);
    QFETCH(QStringList, headers);
    QFETCH(QList<int>, alignments);

    FlexGrid g;
    g.setCols(9); // fewer columns afterwards: the format decides
    g.setFormatString(format);
    QCOMPARE(g.Cols(), headers.size());
    QStringList got;
    QList<int> aligns;
    for (int c = 0; c < g.Cols(); ++c) {
        got << g.TextMatrix(0, c);
        aligns << g.ColAlignment(c);
    }
    QCOMPARE(got, headers);
    QCOMPARE(aligns, alignments);
    // The header row is not a data row: the grid still has its one blank row.
    QCOMPARE(g.Rows(), 2);
    QCOMPARE(g.TextMatrix(1, 0), QString());
}

void TestFlexGrid::rowOperations_data()
{
    QTest::addColumn<QStringList>("ops");
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("new grid has one blank row") << QStringList{} << QStringList{"/"};
    QTest::newRow("first AddItem fills the blank row")
        << QStringList{"add:A\ta"} << QStringList{"A/a"};
    QTest::newRow("rows 1 then AddItem per record")
        << QStringList{"add:X", "add:Y", "rows:1", "add:A", "add:B"} << QStringList{"A/", "B/"};
    QTest::newRow("rows 2 is a real blank row: AddItem goes after it")
        << QStringList{"rows:2", "add:A"} << QStringList{"/", "A/"};
    QTest::newRow("written blank row is kept")
        << QStringList{"set:1:1:x", "add:A"} << QStringList{"/x", "A/"};
    QTest::newRow("AddItem at an index inserts")
        << QStringList{"add:A", "add:C", "addAt:2:B", "addAt:1:Z"}
        << QStringList{"Z/", "A/", "B/", "C/"};
    QTest::newRow("AddItem at Rows appends") << QStringList{"add:A", "addAt:2:B"}
                                             << QStringList{"A/", "B/"};
    QTest::newRow("extra tab parts are dropped") << QStringList{"add:A\tb\tc\td"}
                                                 << QStringList{"A/b"};
    QTest::newRow("RemoveItem in the middle")
        << QStringList{"add:A", "add:B", "add:C", "remove:2"} << QStringList{"A/", "C/"};
    QTest::newRow("RemoveItem of the last data row blanks it")
        << QStringList{"add:A\ta", "remove:1"} << QStringList{"/"};
    QTest::newRow("after removing the last row AddItem fills it")
        << QStringList{"add:A", "remove:1", "add:B"} << QStringList{"B/"};
    QTest::newRow("clearRows leaves header and one blank row")
        << QStringList{"add:A", "add:B", "clearRows"} << QStringList{"/"};
    QTest::newRow("setRows grows with blank rows")
        << QStringList{"add:A", "rows:4"} << QStringList{"A/", "/", "/"};
    QTest::newRow("setRows shrinks") << QStringList{"add:A", "add:B", "add:C", "rows:3"}
                                     << QStringList{"A/", "B/"};
}

void TestFlexGrid::rowOperations()
{
    QFETCH(QStringList, ops);
    QFETCH(QStringList, rows);

    FlexGrid g;
    g.setFormatString("<Code|<Name");
    run(g, ops);
    QCOMPARE(dataRows(g), rows);
    QCOMPARE(g.Rows(), rows.size() + 1);
    QCOMPARE(g.TextMatrix(0, 0), QString("Code")); // no operation touches the header
}

void TestFlexGrid::headerRowVersusDataRows()
{
    FlexGrid g;
    g.setCols(2);
    g.setTextMatrix(0, 1, "Title");
    g.setTextMatrix(1, 1, "data");
    QCOMPARE(g.model()->headerData(1, Qt::Horizontal).toString(), QString("Title"));
    QCOMPARE(g.cellIndex(1, 1).data().toString(), QString("data"));
    QCOMPARE(g.TextMatrix(0, 1), QString("Title"));
    QCOMPARE(g.TextMatrix(1, 1), QString("data"));

    // Without a fixed row the header texts become row 0, data moves to row 1.
    g.setFixedRows(0);
    QCOMPARE(g.Rows(), 2);
    QCOMPARE(g.TextMatrix(0, 1), QString("Title"));
    QCOMPARE(g.TextMatrix(1, 1), QString("data"));
    QVERIFY(g.horizontalHeader()->isHidden());

    g.setFixedRows(1);
    QCOMPARE(g.Rows(), 2);
    QCOMPARE(g.model()->headerData(1, Qt::Horizontal).toString(), QString("Title"));
    QCOMPARE(g.TextMatrix(1, 1), QString("data"));

    // Clear empties every text, the header's included, and keeps the rows.
    g.AddItem("x\ty");
    g.Clear();
    QCOMPARE(g.Rows(), 3);
    QCOMPARE(g.TextMatrix(0, 1), QString());
    QCOMPARE(g.TextMatrix(2, 1), QString());
}

void TestFlexGrid::cellColoursAndFonts()
{
    FlexGrid g;
    g.setCols(3);
    g.setRows(4);
    const QColor base = g.palette().base().color();
    const QColor pink = fromOleColor(12632319);
    QCOMPARE(pink, QColor(255, 192, 192));
    QCOMPARE(toOleColor(pink), 12632319u);

    g.setCellBackColor(2, 1, pink);
    g.setRowBackColor(3, Qt::yellow);
    g.setCellForeColor(1, 2, Qt::red);
    g.setCellFontBold(1, 0, true);

    QCOMPARE(g.CellBackColor(2, 1), pink);
    QCOMPARE(g.CellBackColor(2, 0), base);
    QCOMPARE(g.CellBackColor(1, 1), base);
    for (int c = 0; c < 3; ++c)
        QCOMPARE(g.CellBackColor(3, c), QColor(Qt::yellow));
    QCOMPARE(g.CellForeColor(1, 2), QColor(Qt::red));
    QCOMPARE(g.CellForeColor(1, 1), g.palette().text().color());
    QVERIFY(g.CellFontBold(1, 0));
    QVERIFY(!g.CellFontBold(1, 1));
    // What is painted: the model carries the colour of exactly that cell.
    QCOMPARE(g.cellIndex(2, 1).data(Qt::BackgroundRole).value<QBrush>().color(), pink);
    QVERIFY(!g.cellIndex(1, 1).data(Qt::BackgroundRole).isValid());

    // Colouring does not write text, and text keeps the colour.
    QCOMPARE(g.TextMatrix(2, 1), QString());
    g.setTextMatrix(2, 1, "7");
    QCOMPARE(g.CellBackColor(2, 1), pink);

    // Fixed columns are shaded unless a colour was set.
    g.setFixedCols(1);
    QCOMPARE(g.CellBackColor(1, 0), g.palette().button().color());
    QCOMPARE(g.CellBackColor(3, 0), QColor(Qt::yellow));
}

// A check box is drawn from the model's check state, never from text; it
// stays with its row and goes with the rows it belongs to.
void TestFlexGrid::cellCheckBoxes()
{
    FlexGrid g;
    g.setCols(3);
    g.setRows(4);
    g.setCellChecked(1, 0, false);
    g.setCellChecked(2, 0, true);
    g.setCellChecked(3, 0, true);
    QCOMPARE(g.cellIndex(1, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    QCOMPARE(g.cellIndex(2, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QVERIFY(!g.cellIndex(1, 1).data(Qt::CheckStateRole).isValid());
    QVERIFY(!g.CellHasCheckBox(1, 1));
    QVERIFY(!g.CellChecked(1, 0));
    QCOMPARE(g.TextMatrix(2, 0), QString());

    g.setCellChecked(3, 0, false);
    g.RemoveItem(2);
    QVERIFY(g.CellHasCheckBox(2, 0));
    QVERIFY(!g.CellChecked(2, 0));
    g.clearRows();
    QVERIFY(!g.CellHasCheckBox(1, 0));
}

// A list colours its rows from column 1 on; column 0 keeps a colour of its
// own. A later row colour from a further column leaves the cells before it
// as they were.
void TestFlexGrid::rowColoursFromAColumn()
{
    FlexGrid g;
    g.setCols(4);
    g.setRows(3);
    const QColor base = g.palette().base().color();
    const QColor text = g.palette().text().color();
    g.setRowBackColor(1, Qt::yellow, 1);
    g.setRowForeColor(1, Qt::blue, 1);
    g.setCellBackColor(1, 2, Qt::red);
    QCOMPARE(g.CellBackColor(1, 0), base);
    QCOMPARE(g.CellForeColor(1, 0), text);
    QCOMPARE(g.CellBackColor(1, 1), QColor(Qt::yellow));
    QCOMPARE(g.CellBackColor(1, 2), QColor(Qt::red));
    QCOMPARE(g.CellForeColor(1, 3), QColor(Qt::blue));
    QVERIFY(!g.cellIndex(1, 0).data(Qt::BackgroundRole).isValid());
    QCOMPARE(g.cellIndex(1, 3).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::yellow));

    g.setRowBackColor(1, Qt::green, 2);
    QCOMPARE(g.CellBackColor(1, 0), base);
    QCOMPARE(g.CellBackColor(1, 1), QColor(Qt::yellow));
    QCOMPARE(g.CellBackColor(1, 2), QColor(Qt::green)); // the row's colour replaces the cell's
    QCOMPARE(g.CellBackColor(1, 3), QColor(Qt::green));
    QCOMPARE(g.CellBackColor(2, 1), base);
}

// While the redraw is off the view hears nothing of the fill; when it comes
// back on one announcement covers the cells, and the view knows the new
// columns and header texts.
void TestFlexGrid::fillWithRedrawOffIsAnnouncedOnce()
{
    FlexGrid g;
    g.setFormatString("<A|<B|<C|<D");
    g.resize(400, 300);
    g.show();
    QSignalSpy changed(g.model(), &QAbstractItemModel::dataChanged);
    g.setRedraw(false);
    g.setFormatString("<Code|<Name");
    g.setCols(3);
    g.setTextMatrix(0, 2, "Amount");
    g.setRows(4);
    g.setRowTexts(1, {"1", "ANA", "10.00"});
    g.setRowTexts(2, {"2", "JOSE", "20.00", "dropped"});
    g.setTextMatrix(3, 1, "ROSA");
    g.setRowBackColor(3, Qt::yellow);
    QCOMPARE(changed.count(), 0);
    g.setRedraw(true);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toModelIndex(), g.model()->index(0, 0));
    QCOMPARE(changed.at(0).at(1).toModelIndex(), g.model()->index(2, 2));
    QCOMPARE(g.horizontalHeader()->count(), 3);
    QCOMPARE(g.model()->headerData(2, Qt::Horizontal).toString(), QString("Amount"));
    QCOMPARE(g.TextMatrix(2, 2), QString("20.00"));
    QCOMPARE(g.cellIndex(2, 1).data().toString(), QString("JOSE"));
    QCOMPARE(g.CellBackColor(3, 1), QColor(Qt::yellow));
    // The view lays out the columns it now has.
    QVERIFY(g.columnViewportPosition(2) > g.columnViewportPosition(1));

    // With the redraw on, each change is told at once.
    g.setTextMatrix(1, 1, "ANNA");
    QCOMPARE(changed.count(), 2);
}

void TestFlexGrid::columnWidthsInTwips()
{
    FlexGrid g;
    g.setCols(3);
    g.setColWidth(0, 1500);
    QCOMPARE(g.columnWidth(0), 100);
    QCOMPARE(g.ColWidth(0), 1500);
    g.setColWidth(1, 0);
    QVERIFY(g.isColumnHidden(1));
    QCOMPARE(g.ColWidth(1), 0);
    g.setTextMatrix(1, 1, "still there");
    QCOMPARE(g.TextMatrix(1, 1), QString("still there"));
    g.setColWidth(1, -1);
    QVERIFY(!g.isColumnHidden(1));
    QCOMPARE(g.columnWidth(1), g.horizontalHeader()->defaultSectionSize());
    g.setRowHeightTwips(1, 450);
    QCOMPARE(g.RowHeight(1), 450);
}

void TestFlexGrid::fitColumnsShowsWholeTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("date and time") << "12/31/2026 11:59:59 PM";
    QTest::newRow("name") << "DELA CRUZ-VILLANUEVA, MARIA JOSEFINA LUNA";
    QTest::newRow("money") << "1,234,567.89";
    QTest::newRow("header longer than the cells") << "x";
}

// A column narrower than its content (a design width of 800 twips) grows to
// show the header and every cell whole.
void TestFlexGrid::fitColumnsShowsWholeTexts()
{
    QFETCH(QString, text);
    FlexGrid g;
    g.setFormatString("<Date / Time of the entry|>Amount");
    g.setColWidth(0, 800);
    g.setColWidth(1, 800);
    g.setRows(4);
    g.setTextMatrix(1, 0, "short");
    g.setTextMatrix(3, 0, text);
    g.setTextMatrix(2, 1, text);
    g.fitColumns();
    const QFontMetrics fm = g.fontMetrics();
    for (int c : {0, 1}) {
        QVERIFY2(g.columnWidth(c) >= fm.horizontalAdvance(text), qPrintable(QString::number(c)));
        QVERIFY(g.columnWidth(c) >= g.horizontalHeader()->fontMetrics().horizontalAdvance(g.TextMatrix(0, c)));
    }
}

void TestFlexGrid::fitColumnsHidesKeysAndKeepsWiderWidths()
{
    FlexGrid g;
    g.setCols(5);
    g.setRows(2);
    for (int c = 0; c < 5; ++c)
        g.setTextMatrix(1, c, "abc");
    g.setColWidth(0, 1); // a design's "not shown" width, less than a pixel
    g.setColWidth(1, 6000); // wider than its text: stays
    g.setColWidth(3, 0);
    g.fitColumns({4}); // the key column
    QVERIFY(g.isColumnHidden(0));
    QCOMPARE(g.columnWidth(1), 400);
    QVERIFY(!g.isColumnHidden(2));
    QVERIFY(g.isColumnHidden(3));
    QVERIFY(g.isColumnHidden(4));
    QCOMPARE(g.TextMatrix(1, 4), QString("abc")); // hidden, still read by the program
}

// An empty list is disabled: its text stays dark on white. The chosen row
// keeps its highlight when the grid loses the focus.
void TestFlexGrid::readableWhenDisabledOrUnfocused()
{
    FlexGrid g;
    const QPalette p = g.palette();
    QCOMPARE(p.color(QPalette::Disabled, QPalette::Base), p.color(QPalette::Active, QPalette::Base));
    QVERIFY(p.color(QPalette::Disabled, QPalette::Text).lightness() < 160);
    QCOMPARE(p.color(QPalette::Inactive, QPalette::Highlight), p.color(QPalette::Active, QPalette::Highlight));
}

void TestFlexGrid::currentCellEvents()
{
    FlexGrid g;
    g.setCols(3);
    g.setRows(4);
    g.setTextMatrix(2, 1, "here");
    QList<QPair<int, int>> entered;
    QList<QPair<int, int>> left;
    connect(&g, &FlexGrid::EnterCell, this, [&] { entered << qMakePair(g.Row(), g.Col()); });
    connect(&g, &FlexGrid::LeaveCell, this, [&] { left << qMakePair(g.Row(), g.Col()); });

    g.setRow(2);
    g.setCol(1);
    QCOMPARE(g.Row(), 2);
    QCOMPARE(g.Col(), 1);
    QCOMPARE(g.Text(), QString("here"));
    g.setRow(3);
    QCOMPARE(entered, (QList<QPair<int, int>>{{2, 0}, {2, 1}, {3, 1}}));
    // LeaveCell sees the cell being left.
    QCOMPARE(left, (QList<QPair<int, int>>{{2, 0}, {2, 1}}));
    // Row and column at once: one move, not two.
    g.setRowCol(1, 2);
    QCOMPARE(entered.last(), qMakePair(1, 2));
    QCOMPARE(entered.size(), 4);
    QCOMPARE(left.last(), qMakePair(3, 1));
    g.setRowCol(3, 1);

    g.setText("typed");
    QCOMPARE(g.TextMatrix(3, 1), QString("typed"));
    // Row 0 is the header: Text() addresses it without moving the view.
    g.setRow(0);
    g.setText("Head");
    QCOMPARE(g.TextMatrix(0, 1), QString("Head"));
    QCOMPARE(g.currentIndex().row(), 2);
}

void TestFlexGrid::keyHooksCanSwallowKeys()
{
    FlexGrid g;
    g.setCols(2);
    g.setRows(4);
    g.setRow(1);
    QList<int> ascii;
    bool swallowDown = true;
    connect(&g, &FlexGrid::KeyDown, this, [&](int& keyCode, int) {
        if (swallowDown && keyCode == Qt::Key_Down)
            keyCode = 0;
    });
    connect(&g, &FlexGrid::KeyPress, this, [&](int& keyAscii) {
        ascii << keyAscii;
        if (keyAscii == 'q')
            keyAscii = 0;
    });
    QTest::keyClick(&g, Qt::Key_Down);
    QCOMPARE(g.Row(), 1);
    swallowDown = false;
    QTest::keyClick(&g, Qt::Key_Down);
    QCOMPARE(g.Row(), 2);
    QTest::keyClick(&g, Qt::Key_Return);
    QTest::keyClick(&g, 'q');
    QCOMPARE(ascii, (QList<int>{13, 'q'}));
}

void TestFlexGrid::outOfRangeIsReportedNotFatal()
{
    FlexGrid g;
    g.setObjectName("flexList");
    g.setCols(2);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("flexList.*TextMatrix.*\\(5, 0\\)"));
    QCOMPARE(g.TextMatrix(5, 0), QString());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("flexList.*setTextMatrix.*\\(1, 2\\)"));
    g.setTextMatrix(1, 2, "x");
    QCOMPARE(g.Cols(), 2);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("RemoveItem.*header"));
    g.RemoveItem(0);
    QCOMPARE(g.Rows(), 2);
}

void TestFlexGrid::fillingTenThousandRowsIsFast()
{
    FlexGrid g;
    g.setFormatString("<Hospital #|<Name|>Amount|^Sex|<Room|<Doctor|>Qty|<Remarks");
    g.resize(800, 600);
    g.show();
    QElapsedTimer t;
    t.start();
    g.setRedraw(false);
    g.setRows(10001);
    for (int r = 1; r <= 10000; ++r)
        for (int c = 0; c < 8; ++c)
            g.setTextMatrix(r, c, QString::number(r * 10 + c));
    g.setRedraw(true);
    const qint64 ms = t.elapsed();
    // Generous for a debug build on a busy machine: what this catches is a
    // fill that repaints or re-measures per cell, which takes far longer.
    QVERIFY2(ms < 5000, qPrintable(QString("filling took %1 ms").arg(ms)));
    QCOMPARE(g.TextMatrix(10000, 7), QString("100007"));

    // The same through AddItem, as list screens fill.
    g.clearRows();
    t.restart();
    g.setRedraw(false);
    for (int r = 1; r <= 10000; ++r)
        g.AddItem(QString("%1\tName %1\t%2\tM").arg(r).arg(r * 1.5));
    g.setRedraw(true);
    const qint64 ms2 = t.elapsed();
    QVERIFY2(ms2 < 5000, qPrintable(QString("AddItem fill took %1 ms").arg(ms2)));
    QCOMPARE(g.Rows(), 10001);
    QCOMPARE(g.TextMatrix(10000, 1), QString("Name 10000"));
}

QTEST_MAIN(TestFlexGrid)
#include "test_flexgrid.moc"
