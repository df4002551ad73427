// The coded request window driven over the real chart: codes typed into its
// entry box and confirmed with Enter, the refusals of the CODE column, the
// quantity and STAT checks, Accept's copy into the order cart, Exit, Delete
// and the reason check.
#include "orders/orders_fixture.h"

#include "examrequests/frmRequest.h"
#include "platform/ui/flexgrid.h"

#include <QScrollBar>
#include <QtTest>

using namespace ordersfixture;

namespace {

frmRequest& request() { return form<frmRequest>(); }
FlexGrid& grid() { return *request().mshflexEntry; }

// Enters one cell the way a user does. The box is cleared first because a refused code can remain
// in it, as the pending case shows; an empty text therefore just presses Enter on an empty box.
void typeEnter(const QString& text)
{
    QLineEdit* box = request().txtEntry;
    box->clear();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

// Index 0 is Accept, 1 is Exit and 2 is Delete.
void press(int option) { QTest::mouseClick(request().cmdOption[option], Qt::LeftButton); }

} // namespace

class TestRequest : public QObject {
    Q_OBJECT

    ChartSession m_session;

    pgChartOrders& orders() { return *m_session.chart->Orders; }
    FlexGrid& cart() { return *orders().mshflexOrders; }

    // Opens the window from the chart's button of the department; `driver`
    // works it while it is open. `queued` adds what the driver will meet.
    void open(MessageScript& ms, QPushButton* button, std::function<void()> driver, std::function<void()> queued = {})
    {
        // Must be queued before the click below, because the window opens modally inside that
        // click and the driver runs before mouseClick returns.
        ms.expectModal(QStringLiteral("frmRequest"), [driver](QDialog*) -> int {
            driver();
            return int(QDialog::Rejected);
        });
        if (queued)
            queued();
        QTest::mouseClick(button, Qt::LeftButton);
    }

private slots:
    void init()
    {
        // Both examinations are stored before the chart opens. 105 has only RateA, which leaves it
        // without a price for this patient's class; 202 costs 450 at RateC and allows a quantity
        // up to 5.
        m_session.setUp();
        db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoLabExam (LabExamID, Description, LabSectionID, Status, Common, RateA) VALUES "
                                    "('105', 'UNPRICED EXAM', 'CH', 'A', 'N', 10)"));
        db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoXrayExam (XrayExamID, Description, Status, Common, RateC, Isprocedure, "
                                    "Openquantity, MaxQty) VALUES ('202', 'FLUOROSCOPY', 'A', 'N', 450, 1, 1, 5)"));
        m_session.open();
    }
    void cleanup()
    {
        gRequireRadioReason = false;
        m_session.tearDown();
    }

    // A laboratory code typed and confirmed: the row takes the catalogue's
    // values and the remarks; STAT is typed; Accept puts the row in the cart.
    void laboratoryRowReachesTheCart()
    {
        MessageScript ms;
        QString hint, caption;
        // No column has the number -1, so a driver that stopped early cannot pass the column
        // checks.
        int colAfterCode = -1, colAfterStat = -1;
        open(
            ms, orders().cmdLabMore,
            [&] {
                caption = request().Caption();
                hint = request().lblMessage->text();
                // Confirming the code brings up the remarks dialog, which supplies FASTING, and
                // then moves on to STAT.
                typeEnter(QStringLiteral("101"));
                colAfterCode = grid().Col();
                typeEnter(QStringLiteral("y"));
                colAfterStat = grid().Col();
                // typeEnter clears the box first, so this replaces FASTING instead of adding to
                // it, and the cart receives "AFTER MEAL".
                typeEnter(QStringLiteral("after meal"));
                press(0);
            },
            [&] { expectRemarks(ms, QStringLiteral("FASTING")); });
        ms.verifyDone();
        QCOMPARE(caption, QStringLiteral("Laboratory Request Entry"));
        QVERIFY(hint.startsWith(QLatin1String("Type the Examination Code")));
        QCOMPARE(colAfterCode, int(frmRequest::Stat)); // a cap of 1 skips QTY
        QCOMPARE(colAfterStat, int(frmRequest::Remarks));
        QVERIFY(!request().isLoaded());
        // The heading row and one order: the empty entry row below the request is not copied.
        QCOMPARE(cart().Rows(), 2);
        QCOMPARE(cart().TextMatrix(1, cart::Dept), QStringLiteral("LB"));
        QCOMPARE(cart().TextMatrix(1, cart::Code), QStringLiteral("101"));
        QCOMPARE(cart().TextMatrix(1, cart::Description), QStringLiteral("COMPLETE BLOOD COUNT"));
        QCOMPARE(cart().TextMatrix(1, cart::Qty), QStringLiteral("1"));
        QCOMPARE(cart().TextMatrix(1, cart::Amount), QStringLiteral("250"));
        QCOMPARE(cart().TextMatrix(1, cart::Section), QStringLiteral("HE"));
        QCOMPARE(cart().TextMatrix(1, cart::Stat), QStringLiteral("Y"));
        QCOMPARE(cart().TextMatrix(1, cart::Remarks), QStringLiteral("AFTER MEAL"));
        QCOMPARE(cart().TextMatrix(1, cart::Specimen), QStringLiteral("0"));
        QVERIFY(cart().TextMatrix(1, cart::List).isEmpty());
    }

    // The setup column is SQL run before the window opens, first is a code entered completely in
    // row 1 before the tested one, and boxAfter is what remains in the entry box after the
    // refusal.
    void codeRefusals_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("boxAfter");
        QTest::newRow("same code twice") << ""
                                         << "101"
                                         << "101"
                                         << "Can't request the same examination."
                                         << "";
        QTest::newRow("no price for the class") << ""
                                                << ""
                                                << "105"
                                                << "Cannot charge examination with Zero(0) amount."
                                                << "";
        // The row above leaves these rates unset, while this one stores 0. Both must be refused,
        // so a check for a missing value alone would not be enough. RateA keeps its 10 and must
        // not be used instead.
        QTest::newRow("a price of 0 for the class") << "UPDATE BUILD_FILE..tbCoLabExam SET RateB = 0, RateC = 0, RateD = 0, RateE = 0, RateF = 0, RateG = 0, RateH = 0 WHERE LabExamID = '105'"
                                                    << ""
                                                    << "105"
                                                    << "Cannot charge examination with Zero(0) amount."
                                                    << "";
        // Unlike the other refusals, this one leaves the code in the entry box, although the grid
        // cell is empty.
        QTest::newRow("pending") << "INSERT INTO STATION..tbNurseCommunicationFile (IDNum, ItemID, RevenueID, RequestDate) "
                                    "VALUES ('A1', '102', 'LB', '2024-03-02 10:00:00')"
                                 << ""
                                 << "102"
                                 << "The same exam had been requested at"
                                 << "102";
    }

    // A refused code empties its row; the rows before it stay.
    void codeRefusals()
    {
        QFETCH(QString, setup);
        QFETCH(QString, first);
        QFETCH(QString, code);
        QFETCH(QString, message);
        QFETCH(QString, boxAfter);
        if (!setup.isEmpty())
            db().execute(setup);
        MessageScript ms;
        QString box, refusedCode, firstCode;
        int row = -1;
        open(
            ms, orders().cmdLabMore,
            [&] {
                if (!first.isEmpty()) {
                    // Three Enters complete a laboratory row: code, STAT and remarks. QTY is
                    // passed over because the cap is 1.
                    typeEnter(first);
                    typeEnter(QStringLiteral("n")); // STAT
                    typeEnter(QString()); // REMARKS: on to the next row
                }
                // Noted before the code is typed, so that the cell checked is the refused row's
                // even if the grid moves on.
                row = grid().Row();
                typeEnter(code);
                box = request().txtEntry->text();
                refusedCode = grid().TextMatrix(row, frmRequest::Code);
                firstCode = grid().TextMatrix(1, frmRequest::Code);
                press(1);
            },
            [&] {
                // Only the first code gets as far as the remarks dialog. The tested code is
                // refused before it, so no second dialog is queued.
                if (!first.isEmpty())
                    expectRemarks(ms, QString());
                ms.expectContaining(message);
            });
        ms.verifyDone();
        QCOMPARE(row, first.isEmpty() ? 1 : 2);
        QVERIFY(refusedCode.isEmpty());
        QCOMPARE(box, boxAfter);
        if (!first.isEmpty())
            QCOMPARE(firstCode, first);
        QVERIFY(Cart_IsEmpty(cart())); // Exit copies nothing
    }

    void codeAlreadyInTheCart()
    {
        // The examination is first ordered from the chart's own list, so the duplicate lies in the
        // cart and not in the window's grid. The cart must still have two rows afterwards, the
        // heading and that one order.
        MessageScript ms;
        order(ms, orders().lstListXray, QStringLiteral("201"), QString());
        QString code;
        open(
            ms, orders().cmdXrayMore,
            [&] {
                typeEnter(QStringLiteral("201"));
                code = grid().TextMatrix(1, frmRequest::Code);
                press(1);
            },
            [&] { ms.expect(QStringLiteral("Examination is already in the Orders List.")); });
        ms.verifyDone();
        QVERIFY(code.isEmpty());
        QCOMPARE(cart().Rows(), 2);
    }

    // The amount is the price of 450 times the quantity: 3 gives 1350. After a refusal the amount
    // for a quantity of one stays in place.
    void quantity_data()
    {
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("amount");
        QTest::newRow("zero") << "0"
                              << "Quantity should be > 0 and <= 5."
                              << "450";
        QTest::newRow("above the cap") << "6"
                                       << "Quantity should be > 0 and <= 5."
                                       << "450";
        // The box does not take the letter, so Enter meets an empty quantity, which is refused
        // like zero.
        QTest::newRow("letters are not typed") << "x"
                                               << "Quantity should be > 0 and <= 5."
                                               << "450";
        QTest::newRow("three") << "3"
                               << ""
                               << "1350";
    }

    void quantity()
    {
        QFETCH(QString, qty);
        QFETCH(QString, message);
        QFETCH(QString, amount);
        MessageScript ms;
        int col = -1, colAfter = -1;
        QString amountCell;
        open(
            ms, orders().cmdXrayMore,
            [&] {
                typeEnter(QStringLiteral("202"));
                col = grid().Col();
                typeEnter(qty);
                colAfter = grid().Col();
                amountCell = grid().TextMatrix(1, frmRequest::Amount);
                press(1);
            },
            [&] {
                // The remarks dialog belongs to the code and comes before the quantity is typed,
                // so it is queued ahead of the refusal.
                expectRemarks(ms, QString());
                if (!message.isEmpty())
                    ms.expect(message, QStringLiteral("Notification"), vbOKOnly + vbInformation, vbOK);
            });
        ms.verifyDone();
        QCOMPARE(col, int(frmRequest::Qty)); // a cap above 1 opens QTY
        // A refused quantity keeps the cursor on QTY; an accepted one moves it to STAT.
        QCOMPARE(colAfter, message.isEmpty() ? int(frmRequest::Stat) : int(frmRequest::Qty));
        QCOMPARE(amountCell, amount);
    }

    // Another department's entry of the chart's list opens the window on
    // that section of the other-revenue items.
    void otherDepartment()
    {
        // Two similar items in different sections: only EE01 may be found from the EE entry. OR01
        // shows that the section limits the search and not just the code.
        db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoOtherRevenue (OtherRevenueID, Description, OtherSectionID, RateC) VALUES "
                                    "('EE01', 'ROUTINE EEG', 'EE', 1800), ('OR01', 'ROUTINE EEG TOO', 'OR', 10)"));
        QListWidgetItem* ee = nullptr;
        for (int i = 0; i < orders().lstListOthers->count(); ++i)
            if (orders().lstListOthers->item(i)->text().endsWith(QLatin1String("EE")))
                ee = orders().lstListOthers->item(i);
        // The entry is found by the ending of its text, and ticking it below would fail on a null
        // pointer if the list had no such line.
        QVERIFY(ee);
        MessageScript ms;
        ms.allowContaining(QStringLiteral("cash basis"));
        QString dept, refused;
        // Queued here without the helper above, because this window is opened by ticking a list
        // entry and not by a button.
        ms.expectModal(QStringLiteral("frmRequest"), [&](QDialog*) -> int {
            dept = request().Department;
            typeEnter(QStringLiteral("OR01")); // another section's item is not found
            refused = grid().TextMatrix(1, frmRequest::Code);
            typeEnter(QStringLiteral("EE01"));
            press(0);
            return int(QDialog::Rejected);
        });
        // The code that is not found leads to the search window. It is closed without a choice, so
        // the row stays empty and EE01 can be typed into it.
        ms.expectModal(QStringLiteral("frmCodeSearch"), [](QDialog*) { return int(QDialog::Rejected); });
        expectRemarks(ms, QString());
        // Ticking the entry opens the window, so the whole script above runs inside this call. The
        // entry is unticked again by the time the order is in the cart.
        ee->setCheckState(Qt::Checked);
        ms.verifyDone();
        QCOMPARE(dept, QStringLiteral("EE"));
        QVERIFY(refused.isEmpty());
        QCOMPARE(cart().TextMatrix(1, cart::Dept), QStringLiteral("EE"));
        QCOMPARE(cart().TextMatrix(1, cart::Code), QStringLiteral("EE01"));
        QCOMPARE(cart().TextMatrix(1, cart::Amount), QStringLiteral("1800"));
        QCOMPARE(ee->checkState(), Qt::Unchecked);
    }

    // Scrolling the grid drops a code typed but not confirmed, hides the
    // box and goes back to the row's first column.
    void scrollDropsTheTypedCode()
    {
        MessageScript ms;
        QString code;
        int col = -1;
        // Starts as true, so the box counts as hidden only if the driver has really looked.
        bool editing = true;
        open(ms, orders().cmdLabMore, [&] {
            // Typed without Enter, so "10" is only in the entry box when the grid scrolls; it must
            // not reach the cell.
            QTest::keyClicks(request().txtEntry, QStringLiteral("10"));
            grid().verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            code = grid().TextMatrix(1, frmRequest::Code);
            col = grid().Col();
            editing = request().txtEntry->isVisible();
        });
        ms.verifyDone();
        QVERIFY(code.isEmpty());
        QCOMPARE(col, int(frmRequest::Seq));
        QVERIFY(!editing);
    }

    void deleteRows()
    {
        MessageScript ms;
        int rowsAfterNo = -1, rowsAfterYes = -1;
        QString left;
        open(
            ms, orders().cmdLabMore,
            [&] {
                press(2); // nothing entered yet
                typeEnter(QStringLiteral("101"));
                typeEnter(QStringLiteral("n"));
                typeEnter(QString());
                typeEnter(QStringLiteral("102"));
                // The row is set before each Delete, because Delete works on the current row and
                // typing has moved it on to 102.
                grid().setRow(1);
                press(2);
                rowsAfterNo = grid().Rows();
                grid().setRow(1);
                press(2);
                rowsAfterYes = grid().Rows();
                left = grid().TextMatrix(1, frmRequest::Code);
                press(0);
            },
            [&] {
                ms.expect(QStringLiteral("Row cannot be deleted because there are no entries yet."));
                expectRemarks(ms, QString());
                expectRemarks(ms, QString());
                // The first question is answered No and must leave the grid alone; the second is
                // answered Yes and removes the row.
                ms.expect(QStringLiteral("Are you sure to delete the request?"), vbNo);
                ms.expect(QStringLiteral("Are you sure to delete the request?"), vbYes);
            });
        ms.verifyDone();
        // Heading, 101, 102 and one empty row make 4. After the confirmed delete 3 remain and 102
        // has moved up to row 1, which is why it is read from there.
        QCOMPARE(rowsAfterNo, 4);
        QCOMPARE(rowsAfterYes, 3);
        QCOMPARE(left, QStringLiteral("102"));
        QCOMPARE(cart().TextMatrix(1, cart::Code), QStringLiteral("102"));
        // Accept copies 102 although its STAT and remarks were never confirmed, and leaves out the
        // deleted row and the empty one.
        QCOMPARE(cart().Rows(), 2);
    }
};

QTEST_MAIN(TestRequest)
#include "test_request.moc"
