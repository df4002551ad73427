// The case-rate order's professional fees and procedures driven through its
// window: the fee grid's totals, entry, editor keys and scrolling, the fees
// saved and shown in their order, and the procedure box.
#include "caserate/caserate_fixture.h"
#include "caserate/descriptiondialog.h"
#include "chart/frmFinal.h"
#include "components/clsCodeSearch.h"
#include "shared/frmTransaction_UserValidation.h"
#include "shared/modUserRights.h"
#include "support/scenario.h"
#include "support/procedureoverride.h"

#include "shared/clsSettings.h"
#include "shared/globals.h"

#include <QGroupBox>
#include <QSignalSpy>
#include <QTimer>
#include <QRadioButton>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

using namespace caseratefixture;

class TestCaseRateFees : public QObject {
    Q_OBJECT

    Session m_session;

private slots:
    void init() { m_session.setUp(); }
    void cleanup() { m_session.tearDown(); }

    // Fee totals drop the separators and count an empty fee as 0.
    void feeTotals()
    {
        frmHBPSCaseRate& f = openOrder();
        FlexGrid* g = f.mshflxPF;
        g->setRows(5);
        g->setTextMatrix(1, 2, QStringLiteral("1,500"));
        g->setTextMatrix(2, 2, QString());
        g->setTextMatrix(3, 2, QStringLiteral("250"));
        g->setTextMatrix(4, 2, QStringLiteral("abc"));
        QCOMPARE(f.ComputeTotalPF(g), 1750.0);
    }

    // On a 1366-wide screen the whole order shows: the diagnosis panel
    // leaves room beside it for the professional fees with their amounts
    // and the Reset button.
    void professionalFeesFitTheScreen()
    {
        frmHBPSCaseRate& f = openOrder();
        f.window()->resize(1366, 740);
        QCoreApplication::processEvents();
        for (QScrollArea* area : f.window()->findChildren<QScrollArea*>())
            if (area->widget() && area->widgetResizable())
                QVERIFY2(area->horizontalScrollBar()->maximum() == 0, "the order scrolls sideways");
        auto* reset = f.window()->findChild<QPushButton*>(QStringLiteral("cmdResetDoctors"));
        QVERIFY(reset);
        const QRect shown = f.window()->rect();
        QVERIFY(shown.contains(QRect(reset->mapTo(f.window(), QPoint(0, 0)), reset->size())));
        FlexGrid* g = f.mshflxPF;
        const QPoint amount = g->viewport()->mapTo(f.window(), g->cellRect(0, 2).topRight());
        QVERIFY2(shown.contains(amount), "the fee amounts are off the window");
    }

    // Only Enter picks a doctor. A fee entered on the last row opens a new
    // row's code; going elsewhere from there, or from a code typed without
    // Enter, asks nothing and keeps the rows as they were. A code that is
    // not a doctor's opens the doctors' list in the mode the shared search
    // was left in, and is only checked in the other (an operation record's
    // refused save leaves it so); either way the invalid code is reported
    // once and lets the user go.
    void feeEntry_data()
    {
        QTest::addColumn<bool>("leftInteractive"); // the search's mode as another window left it
        QTest::addColumn<QString>("code"); // typed into the new row's code, "" for nothing
        QTest::addColumn<bool>("enter"); // Enter pressed after it
        QTest::addColumn<bool>("list"); // the doctors' list opens (and is closed without a pick)
        QTest::addColumn<QStringList>("asked"); // the messages, in order
        QTest::addColumn<QString>("row3"); // the new row afterwards

        const QStringList invalid{QStringLiteral("You have entered an invalid doctor code.")};
        QTest::newRow("left empty") << true << QString() << false << false << QStringList() << QStringLiteral("||");
        QTest::newRow("code typed, left") << true << QStringLiteral("D4") << false << false << QStringList() << QStringLiteral("||");
        QTest::newRow("code entered") << true << QStringLiteral("d4") << true << false << QStringList() << QStringLiteral("D4|TAN, LUIS |");
        QTest::newRow("code entered, search left for typed codes") << false << QStringLiteral("d4") << true << false << QStringList()
                                                                   << QStringLiteral("D4|TAN, LUIS |");
        QTest::newRow("listed code entered") << true << QStringLiteral("D2") << true << false
                                             << QStringList{QStringLiteral("Name of doctor already exists. Please double-check the list.")}
                                             << QStringLiteral("||");
        QTest::newRow("invalid code entered") << true << QStringLiteral("X9") << true << true << invalid << QStringLiteral("||");
        QTest::newRow("invalid code entered, search left for typed codes") << false << QStringLiteral("X9") << true << false << invalid
                                                                           << QStringLiteral("||");
    }

    void feeEntry()
    {
        QFETCH(bool, leftInteractive);
        QFETCH(QString, code);
        QFETCH(bool, enter);
        QFETCH(bool, list);
        QFETCH(QStringList, asked);
        QFETCH(QString, row3);

        gCodeSearch->SearchMode = leftInteractive;
        frmHBPSCaseRate& f = openOrder();
        // The user works in the window: it has the keyboard.
        f.window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.window()));
        MessageScript ms;
        typeInCell(f.mshflxPF, 2, 2, QStringLiteral("1500"));
        QVERIFY(f.txtEntry()->isEditing());
        QCOMPARE(f.txtEntry()->row(), 3);
        QCOMPARE(f.txtEntry()->col(), 0);
        QLineEdit* editor = f.txtEntry()->lineEdit();
        QTest::keyClicks(editor, code);
        if (enter) {
            if (list)
                ms.expectModal(QStringLiteral("frmCodeSearch"), [](QDialog* dlg) {
                    dlg->reject();
                    return int(QDialog::Rejected);
                });
            for (const QString& text : asked)
                ms.expect(text, QStringLiteral("Notification"), vbInformation, vbOK);
            QTest::keyClick(editor, Qt::Key_Return);
        }
        // Then the user goes on to the remarks and types there.
        QTest::mouseClick(f.txtRemarks->viewport(), Qt::LeftButton);
        QVERIFY(!f.txtEntry()->isEditing());
        QVERIFY(f.txtRemarks->hasFocus());
        ms.verifyDone();
        QCOMPARE(gridRow(f.mshflxPF, 2, 3), QStringLiteral("D3|CRUZ, PEDRO|1,500"));
        QCOMPARE(gridRow(f.mshflxPF, 3, 3), row3);
    }

    // Every fee editor takes only digits in the amount column and upper-cases
    // the letters of the other columns, keys dropped before they reach the box.
    // As each key is released the cell follows the editor, a fee shows its
    // thousands separators, and a changed code drops the row's doctor and fee.
    void feeEditorKeys_data()
    {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown"); // the editor's text
        QTest::addColumn<QString>("cells"); // the row's code, name and fee before Enter

        QTest::newRow("other doctors' amount") << "mshflxPF" << 2 << int(frmHBPSCaseRate::pfAmount) << "1a5-b0 0"
                                               << "1,500"
                                               << "D3|CRUZ, PEDRO|1,500";
        QTest::newRow("case rate 1 amount, a letter first") << "flxCaseRate1Dr" << 1 << int(frmHBPSCaseRate::pfAmount) << "x7.2,00"
                                                            << "7,200"
                                                            << "D1|VILLA, RAMON|7,200";
        QTest::newRow("amount of 0") << "mshflxPF" << 2 << int(frmHBPSCaseRate::pfAmount) << "0"
                                     << "0"
                                     << "D3|CRUZ, PEDRO|0";
        QTest::newRow("amount of ten thousands") << "mshflxPF" << 2 << int(frmHBPSCaseRate::pfAmount) << "12500"
                                                 << "12,500"
                                                 << "D3|CRUZ, PEDRO|12,500";
        QTest::newRow("other doctors' code") << "mshflxPF" << 2 << int(frmHBPSCaseRate::pfDoctorID) << "d4x"
                                             << "D4X"
                                             << "||";
        QTest::newRow("case rate 1 code") << "flxCaseRate1Dr" << 1 << int(frmHBPSCaseRate::pfDoctorID) << "d9-1"
                                          << "D9-1"
                                          << "||";
        QTest::newRow("doctor typed by name") << "mshflxPF" << 2 << int(frmHBPSCaseRate::pfName) << "de la cruz 2"
                                              << "DE LA CRUZ 2"
                                              << "0|DE LA CRUZ 2|";
    }

    void feeEditorKeys()
    {
        QFETCH(QString, grid);
        QFETCH(int, row);
        QFETCH(int, col);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, cells);

        frmHBPSCaseRate& f = openOrder();
        auto* g = f.window()->findChild<FlexGrid*>(grid);
        QVERIFY(g);
        // A doctor typed by name has "0" for a code.
        if (col == frmHBPSCaseRate::pfName)
            g->setTextMatrix(row, frmHBPSCaseRate::pfDoctorID, QStringLiteral("0"));
        MessageScript quiet;
        clickCell(g, row, col);
        CellEditor* editor = g->findChild<CellEditor*>();
        QVERIFY(editor && editor->isEditing());
        editor->lineEdit()->clear();
        QTest::keyClicks(editor->lineEdit(), typed);
        QCOMPARE(editor->lineEdit()->text(), shown);
        QCOMPARE(gridRow(g, row, 3), cells);
        editor->cancel();
        quiet.verifyDone();
    }

    // The user scrolling a fee grid closes that grid's editor; the fee typed
    // there stays in its cell, as when the user goes elsewhere, and nothing
    // is asked.
    void feeGridScroll_data()
    {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<int>("row");

        QTest::newRow("other doctors") << "mshflxPF" << 2;
        QTest::newRow("case rate 1 doctor") << "flxCaseRate1Dr" << 1;
        QTest::newRow("case rate 2 doctor") << "flxCaseRate2Dr" << 1;
    }

    void feeGridScroll()
    {
        QFETCH(QString, grid);
        QFETCH(int, row);

        frmHBPSCaseRate& f = openOrder();
        auto* g = f.window()->findChild<FlexGrid*>(grid);
        QVERIFY(g);
        g->setTextMatrix(row, frmHBPSCaseRate::pfDoctorID, QStringLiteral("D7"));
        g->setTextMatrix(row, frmHBPSCaseRate::pfName, QStringLiteral("REYES, ANA"));
        g->setRows(40); // enough doctors to scroll
        MessageScript quiet;
        clickCell(g, row, frmHBPSCaseRate::pfAmount);
        CellEditor* editor = g->findChild<CellEditor*>();
        QVERIFY(editor && editor->isEditing());
        editor->lineEdit()->clear();
        QTest::keyClicks(editor->lineEdit(), QStringLiteral("25000"));
        QVERIFY(editor->isEditing()); // typing alone keeps it open
        g->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
        QVERIFY(!editor->isEditing());
        QVERIFY(!editor->lineEdit()->isVisible());
        QCOMPARE(g->TextMatrix(row, frmHBPSCaseRate::pfAmount), QStringLiteral("25,000"));
        QCOMPARE(g->TextMatrix(row, frmHBPSCaseRate::pfDoctorID), QStringLiteral("D7"));
        quiet.verifyDone();
    }

    // The operation-procedure box over the posted procedures is never shown;
    // a key typed in it empties the current row but its case rate, and
    // Enter takes an operating-room item into the row (a row is added
    // after the last) or, when none is picked, empties the row as well.
    void procedureEntry_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("enter");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("row1"); // columns 0 to 5
        QTest::addColumn<int>("rows");

        QTest::newRow("typed, no Enter") << "OR7" << false << false << "|||||" << 2;
        QTest::newRow("item taken") << "OR777" << true << true << "OR777|CHOLECYSTECTOMY||||" << 3;
        QTest::newRow("nothing picked") << "ZZ" << true << false << "|||||" << 2;
    }

    void procedureEntry()
    {
        QFETCH(QString, typed);
        QFETCH(bool, enter);
        QFETCH(bool, found);
        QFETCH(QString, row1);
        QFETCH(int, rows);

        db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoOtherRevenue (OtherRevenueID, Description, OtherSectionID) "
                                    "VALUES ('OR777', 'CHOLECYSTECTOMY', 'OR'), ('LB777', 'CHOLESTEROL', 'LB')"));
        frmHBPSCaseRate& f = openOrder();
        QVERIFY(!f.txtOREntry->isVisible());
        FlexGrid* rvs = f.flxRVS;
        QCOMPARE(rvs->Rows(), 2);
        QCOMPARE(rvs->TextMatrix(1, 0), QStringLiteral("44950"));
        rvs->setTextMatrix(1, 6, QStringLiteral("APPENDECTOMY PACKAGE"));
        rvs->setRowCol(1, 0);

        MessageScript ms;
        QTest::keyClicks(f.txtOREntry, typed);
        if (enter) {
            if (!found)
                ms.expectModal([](QDialog*) { return 0; });
            QTest::keyClick(f.txtOREntry, Qt::Key_Return);
        }
        ms.verifyDone();
        QCOMPARE(gridRow(rvs, 1, 6), row1);
        QCOMPARE(rvs->TextMatrix(1, 6), QStringLiteral("APPENDECTOMY PACKAGE"));
        QCOMPARE(rvs->Rows(), rows);
        QVERIFY(!f.txtOREntry->isVisible());
    }

    // Saved fees come back in the order of the rows they were saved from.
    void savedFeesInTheirOrder()
    {
        db().execute(QStringLiteral("INSERT INTO STATION..TBNURSEPROFFEES (IDNUM, DOCTORID, DOCTORNAME, PF, ORDERNUMBER, CASETYPE) VALUES "
                                    "('A1', 'D4', 'TAN, LUIS', '300', '10', ''), ('A1', 'D3', 'CRUZ, PEDRO', '200', '2', ''), "
                                    "('A1', 'D2', 'LIM, ROSA', '100', '1', ''), ('A1', 'D1', 'VILLA, RAMON', '7200', '1', '1')"));
        frmHBPSCaseRate& f = openOrder();
        QCOMPARE(gridRows(f.mshflxPF, {0}, 3),
                 (QStringList{"D2|LIM, ROSA|100", "D3|CRUZ, PEDRO|200", "D4|TAN, LUIS|300"}));
        QCOMPARE(gridRows(f.flxCaseRate1Dr, {0}, 3), QStringList{"D1|VILLA, RAMON|7,200"});
    }

    // The additional doctors failing to load: the common message, and the
    // order opens with the stay's doctors.
    void additionalDoctorsFailing()
    {
        ProcedureOverride broken(QStringLiteral("STATION..sp_Get_Patient_AdditionalDoctors"),
                                 [](Connection&, QVariantList&) -> RecordSet { throw DbError(QStringLiteral("server gone")); });
        MessageScript ms;
        ms.expect(QStringLiteral("server gone\r\n\r\nPlease notify your IT department."), QStringLiteral("Notification"), vbInformation,
                  vbOK);
        frmHBPSCaseRate& f = openOrder();
        ms.verifyDone();
        QVERIFY(f.isLoaded());
        QCOMPARE(gridRows(f.flxCaseRate1Dr, {0}), QStringList{QStringLiteral("D1|VILLA, RAMON|")});
        QCOMPARE(gridRows(f.mshflxPF, {0}, 3), QStringList{QStringLiteral("D2|LIM, ROSA|")});
    }
};

QTEST_MAIN(TestCaseRateFees)
#include "test_caseratefees.moc"
