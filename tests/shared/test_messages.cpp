// The two message windows and the grid wheel helpers.
#include "platform/ui/flexgrid.h"
#include "platform/ui/form.h"
#include "shared/frmCustomMessage.h"
#include "shared/frmMessage.h"
#include "shared/globals.h"
#include "shared/modMouseWheel.h"
#include "support/messagescript.h"

#include <QDialog>
#include <QPushButton>
#include <QTest>

// Drives the two message windows and the wheel helpers from outside: buttons are clicked on the
// live forms, and results are read from gMessageAnswer, the form's loaded state or the grid's top
// row.
class TestMessages : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        Forms::destroyAll();
        Reset_Globals();
    }

    // The answer is what the last button said, whatever was there before.
    void messageAnswer_data()
    {
        QTest::addColumn<bool>("before");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("answer");
        // The answer starts at the opposite value, so the click itself has to set it: cmdOption_1
        // is NO and cmdOption_0 is YES.
        QTest::newRow("NO after YES") << true << "cmdOption_1" << false;
        QTest::newRow("YES after NO") << false << "cmdOption_0" << true;
        QTest::newRow("YES after YES") << true << "cmdOption_0" << true;
    }

    void messageAnswer()
    {
        QFETCH(bool, before);
        QFETCH(QString, button);
        QFETCH(bool, answer);
        gMessageAnswer = before;

        MessageScript ms;
        // The handler runs while the modal window is open. It returns an int, so QCOMPARE, which
        // leaves a failed function with a plain return, cannot be used here; qFail records the
        // failure and lets the handler go on to the click.
        ms.expectModal([&](QDialog* dlg) {
            // Showing the window does not touch the answer.
            if (gMessageAnswer != before)
                QTest::qFail("showing the window changed gMessageAnswer", __FILE__, __LINE__);
            if (dlg->windowTitle() != QStringLiteral("IMPORTANT MESSAGE"))
                QTest::qFail("wrong caption", __FILE__, __LINE__);
            auto* b = dlg->findChild<QPushButton*>(button);
            if (b)
                b->click();
            return int(QDialog::Accepted);
        });
        // Show returns only after the handler has run, so the answer can be checked right below.
        form<frmMessage>().Show(vbModal);
        ms.verifyDone();

        QCOMPARE(gMessageAnswer, answer);
        QVERIFY(!form<frmMessage>().isLoaded());
    }

    void messageTexts()
    {
        frmMessage& f = form<frmMessage>();
        f.Load();
        QCOMPARE(f.lblMessage->text(), QStringLiteral("  The requests entered were not yet sent to the departments!") + QString(22, QLatin1Char(' ')) + QStringLiteral("Press Yes Button to send the request now") + QString(34, QLatin1Char(' ')) + QStringLiteral("Press No Button to cancel the request."));
        QCOMPARE(f.cmdOption(0)->text(), QStringLiteral("YES"));
        QCOMPARE(f.cmdOption(1)->text(), QStringLiteral("NO"));
    }

    // Read-only text that takes no focus keeps the user from typing, yet code can still replace
    // it, as setPlainText does before the button unloads the form.
    void customMessageCannotBeEdited()
    {
        frmCustomMessage& f = form<frmCustomMessage>();
        f.Load();
        QCOMPARE(f.Caption(), QStringLiteral("Message"));
        QCOMPARE(f.txtMessage->toPlainText(), QStringLiteral("Message here."));
        QVERIFY(f.txtMessage->isReadOnly());
        QCOMPARE(f.txtMessage->focusPolicy(), Qt::NoFocus);
        QCOMPARE(f.Picture1->focusPolicy(), Qt::NoFocus);

        f.txtMessage->setPlainText(QStringLiteral("A long text\nof several lines."));
        f.Command1->click();
        QVERIFY(!f.isLoaded());
    }

    // ---- wheel helpers ------------------------------------------------------------
    void pointInWindow_data()
    {
        QTest::addColumn<int>("dx");
        QTest::addColumn<int>("dy");
        QTest::addColumn<bool>("inside");
        QTest::newRow("top-left corner") << 0 << 0 << true;
        QTest::newRow("middle") << 50 << 20 << true;
        // With a width of 100 the last pixel column is at offset 99, so offset 100 is already one
        // past it but still counts as inside; 101 does not. The height of 40 works the same way.
        QTest::newRow("right edge") << 100 << 20 << true;
        QTest::newRow("bottom edge") << 50 << 40 << true;
        QTest::newRow("bottom-right corner") << 100 << 40 << true;
        QTest::newRow("past the right edge") << 101 << 20 << false;
        QTest::newRow("above") << 50 << -1 << false;
    }

    void pointInWindow()
    {
        QFETCH(int, dx);
        QFETCH(int, dy);
        QFETCH(bool, inside);
        QWidget w;
        w.setGeometry(200, 150, 100, 40);
        // The helper takes screen coordinates, so the offsets are added to the mapped origin of
        // the widget.
        const QPoint origin = w.mapToGlobal(QPoint(0, 0));
        QCOMPARE(Is_PointInWindow(&w, origin.x() + dx, origin.y() + dy), inside);
        QCOMPARE(Is_PointInWindow(nullptr, origin.x(), origin.y()), false);
    }

    // A delta of 120 is one wheel notch: positive scrolls up, negative scrolls down, and one notch
    // moves the top row by one.
    void scrollByWheel()
    {
        QWidget host;
        auto* grid = new FlexGrid(&host);
        grid->setCols(2);
        grid->setRows(41); // header and 40 data rows
        for (int r = 1; r < grid->Rows(); ++r)
            grid->setTextMatrix(r, 1, QString::number(r));
        // The grid is kept too low to show its 40 data rows at once, otherwise there would be
        // nothing to scroll.
        grid->setGeometry(0, 0, 200, 150);
        host.resize(200, 150);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        // The header is row 0 and does not scroll, so an unscrolled grid reports row 1.
        QCOMPARE(Grid_TopRow(grid), 1);

        Scroll_GridByWheel(grid, 0, 120, 0, 0); // up at the top: stays
        QCOMPARE(Grid_TopRow(grid), 1);
        Scroll_GridByWheel(grid, 0, -120, 0, 0); // down one row
        QCOMPARE(Grid_TopRow(grid), 2);
        Scroll_GridByWheel(grid, 0, -120, 0, 0);
        QCOMPARE(Grid_TopRow(grid), 3);
        Scroll_GridByWheel(grid, 0, 120, 0, 0); // up one row
        QCOMPARE(Grid_TopRow(grid), 2);

        // At the bottom the top row does not move past the last rows.
        Set_GridTopRow(grid, 40);
        // The last possible top row depends on how many rows fit, so it is read back instead of
        // assumed. One more notch down must leave it unchanged.
        const int bottom = Grid_TopRow(grid);
        QVERIFY(bottom > 2 && bottom <= 40);
        Scroll_GridByWheel(grid, 0, -120, 0, 0);
        QCOMPARE(Grid_TopRow(grid), bottom);
    }
};

QTEST_MAIN(TestMessages)
#include "test_messages.moc"
