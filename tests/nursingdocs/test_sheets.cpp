// The hourly monitoring sheet and the fluid intake and output sheet, driven
// through their windows: entries typed into the grid or the boxes, the
// computed hourly totals, the save of a day or a shift column, the reset of
// a day with its audit row, and the printouts.
#include "nursing_fixture.h"
#include "support/testowner.h"

#include "nursingdocs/frmFluid.h"
#include "nursingdocs/frmHourlyMonitor.h"
#include "platform/ui/celleditor.h"
#include "platform/ui/flexgrid.h"
#include "platform/db/clock.h"

#include <QDateEdit>
#include <QLabel>

using namespace nursingfixture;

namespace {

using H = frmHourlyMonitor;

// The patient's details are set before Load, and hourlySaveAndReset later looks for the name, room
// and admission number in the printout. Calling this again after Unload reopens the same form
// object, so a reference from an earlier call still works.
frmHourlyMonitor& openHourly()
{
    auto& w = form<frmHourlyMonitor>();
    w.PName = kName;
    w.HospNo = kHospNum;
    w.AdmNo = kAdmission;
    w.RoomNo = QStringLiteral("301");
    w.Physician = QStringLiteral("SANTOS, ANA");
    w.Load();
    showLoaded(w);
    return w;
}

frmFluid& openFluid()
{
    // The admission number goes in before Load, which fills the boxes from that patient's stored
    // rows for the day. A test that needs stored rows must therefore insert them before calling
    // this.
    auto& w = form<frmFluid>();
    w.IdNum = kAdmission;
    w.PName = kName;
    w.Load();
    showLoaded(w);
    return w;
}

// Clicks a cell of the grid, types into the editor and presses Enter.
void typeCell(frmHourlyMonitor& w, int row, int col, const QString& text)
{
    // The click lands on the middle of the cell's rectangle, in viewport coordinates, as the
    // viewport and not the grid frame receives it.
    FlexGrid* g = w.grdEntry;
    g->setRow(row);
    g->setCol(col);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->cellRect(row, col).center());
    QLineEdit* editor = w.cellEditor()->lineEdit();
    // A failing QVERIFY returns from this helper only; the calling test is marked failed but runs
    // on.
    QVERIFY(editor->isVisible());
    // Selecting the old text makes the typing replace it, so a cell holding 100 becomes 200 and
    // does not gain extra digits.
    editor->selectAll();
    QTest::keyClicks(editor, text);
    // Return stores the text in the grid and moves the editor on, so after this call cellEditor()
    // stands on the following entry cell.
    QTest::keyClick(editor, Qt::Key_Return);
}

// Reads the first value of the result as a number. The params fill the ? marks of the statement in
// order.
int count(const QString& sql, const QVariantList& params = {})
{
    return db().scalar(sql, params).toInt();
}

} // namespace

// Drives both sheets as a user would and then checks grid, tables and printout. A slot ending in
// _data supplies the rows for the slot of the same name. Dialogs are scripted in a MessageScript
// before the click that raises them, because the click runs the whole action before it returns.
class TestSheets : public QObject {
    Q_OBJECT

    clsCodeSearch m_search;

private slots:
    // QTest calls this before each test and again before each data row, so no row builds on what
    // an earlier one typed or saved.
    void init() { freshStart(m_search); }
    void cleanup() { Forms::destroyAll(); }

    // The headings over several columns stand over exactly those columns.
    void hourlyHeadings_data()
    {
        // first and last are both inside the span. The int casts match the declared column type,
        // which QTest checks as values are streamed in.
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::newRow("intake") << "INTAKE (in cc)" << int(H::colMainLeft) << int(H::colIntakeTotal);
        QTest::newRow("output") << "OUTPUT (in cc)" << int(H::colUrine) << int(H::colOutputTotal);
        // INTAKE, PARENTERALS and MAINLINE start at the same column and differ in where they end,
        // so the right edge is what tells these bands apart.
        QTest::newRow("parenterals") << "PARENTERALS" << int(H::colMainLeft) << int(H::colDrip4);
        QTest::newRow("mainline") << "MAINLINE" << int(H::colMainLeft) << int(H::colMainRight);
        QTest::newRow("drips") << "DRIPS" << int(H::colDrip1) << int(H::colDrip4);
    }
    void hourlyHeadings()
    {
        QFETCH(QString, caption);
        QFETCH(int, first);
        QFETCH(int, last);
        frmHourlyMonitor& w = openHourly();
        QLabel* label = nullptr;
        // The headings are found by their exact text, so a changed caption shows up here as a
        // missing label.
        for (QLabel* l : w.window()->findChildren<QLabel*>())
            if (l->text() == caption)
                label = l;
        QVERIFY2(label && label->isVisible(), qPrintable(caption));
        FlexGrid* g = w.grdEntry;
        // Label and grid have different coordinate systems, so both edges are turned into screen
        // positions before they are compared. The right edge is the start of the last column plus
        // its width.
        const int left = g->viewport()->mapToGlobal(QPoint(g->columnViewportPosition(first), 0)).x();
        const int right = g->viewport()->mapToGlobal(QPoint(g->columnViewportPosition(last) + g->columnWidth(last), 0)).x();
        // The first comparison retries while the layout settles; the later ones can then compare
        // once.
        QTRY_COMPARE(label->mapToGlobal(QPoint(0, 0)).x(), left);
        QCOMPARE(label->mapToGlobal(QPoint(label->width(), 0)).x(), right);
        QVERIFY(label->mapToGlobal(QPoint(0, label->height())).y() <= g->mapToGlobal(QPoint(0, 0)).y());
    }

    void hourlyTotals_data()
    {
        // Totals are compared as text, so their format counts too: 12.5 + 7.5 must read "20", not
        // "20.0".
        QTest::addColumn<QStringList>("intake"); // columns 2 to 8
        QTest::addColumn<QStringList>("output"); // columns 10 to 14
        QTest::addColumn<QString>("intakeTotal");
        QTest::addColumn<QString>("outputTotal");
        // With empty lists nothing is typed, and the totals must still show 0 and not be blank.
        QTest::newRow("nothing typed") << QStringList{} << QStringList{} << "0"
                                       << "0";
        QTest::newRow("decimals") << QStringList{"12.5", "7.5"} << QStringList{"100"} << "20"
                                  << "100";
        // Fills all seven intake and all five output cells: 1 to 7 add up to 28, and 10 to 50 to
        // 150. A column left out of the sum would change the result.
        QTest::newRow("every column") << QStringList{"1", "2", "3", "4", "5", "6", "7"} << QStringList{"10", "20", "30", "40", "50"}
                                      << "28"
                                      << "150";
        // "5/2" counts as its leading number 5 and not as 2.5, so the intake is 0.1 + 0.2 + 5 =
        // 5.3. ".5" is read as 0.5, giving 1.5 + 0.5 = 2.
        QTest::newRow("fractions and odd text") << QStringList{"0.1", "0.2", "5/2"} << QStringList{"1.5", ".5"} << "5.3"
                                                << "2";
    }
    void hourlyTotals()
    {
        QFETCH(QStringList, intake);
        QFETCH(QStringList, output);
        QFETCH(QString, intakeTotal);
        QFETCH(QString, outputTotal);
        frmHourlyMonitor& w = openHourly();
        for (int i = 0; i < intake.size(); ++i)
            typeCell(w, 3, H::colMainLeft + i, intake.at(i));
        for (int i = 0; i < output.size(); ++i)
            typeCell(w, 3, H::colUrine + i, output.at(i));
        QCOMPARE(w.grdEntry->TextMatrix(3, H::colIntakeTotal), intakeTotal);
        QCOMPARE(w.grdEntry->TextMatrix(3, H::colOutputTotal), outputTotal);
        // The row below was not touched, so its 0 shows that a total covers its own row only.
        QCOMPARE(w.grdEntry->TextMatrix(4, H::colIntakeTotal), QStringLiteral("0"));
    }

    // Enter commits and moves over the totals; the arrows move without
    // committing; value cells take digits, "." and "/" only.
    void hourlyEditing()
    {
        frmHourlyMonitor& w = openHourly();
        FlexGrid* g = w.grdEntry;
        // One row per hour from 7:00 AM: row 5 is 12:00 PM, row 8 is 3 PM and row 23 is 6 AM. The
        // colours checked below differ between the three parts of the day.
        QCOMPARE(g->Rows(), 24);
        QCOMPARE(g->TextMatrix(0, H::colTime), QStringLiteral("7:00 AM"));
        QCOMPARE(g->CellBackColor(0, H::colTime), QColor(255, 224, 192));
        QCOMPARE(g->CellBackColor(8, H::colRemarks), QColor(255, 192, 192));
        QCOMPARE(g->CellBackColor(23, H::colOral), QColor(255, 192, 255));
        // The letter and the hyphen are dropped while typing, which leaves "50".
        typeCell(w, 0, H::colOral, QStringLiteral("5a-0"));
        QCOMPARE(g->TextMatrix(0, H::colOral), QStringLiteral("50"));
        // Enter on the last intake column skips the intake total and lands on the first output
        // column.
        QCOMPARE(w.cellEditor()->col(), int(H::colUrine));
        QLineEdit* editor = w.cellEditor()->lineEdit();
        // The editor is already open on the urine cell after Enter, so no click is needed. Left
        // then drops the typed 9 and goes back over the total to the oral cell.
        QTest::keyClicks(editor, QStringLiteral("9"));
        QTest::keyClick(editor, Qt::Key_Left);
        QCOMPARE(g->TextMatrix(0, H::colUrine), QString());
        QCOMPARE(w.cellEditor()->col(), int(H::colOral));
        typeCell(w, 0, H::colOthers, QStringLiteral("1"));
        QCOMPARE(w.cellEditor()->col(), int(H::colRemarks));
        // Remarks takes free text: the letters, apostrophe and hyphen refused in value cells must
        // all arrive here.
        QTest::keyClicks(editor, QStringLiteral("pt's urine-dark"));
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(g->TextMatrix(0, H::colRemarks), QStringLiteral("pt's urine-dark"));
        // Enter in Remarks, the last column, wraps to the next row and starts at its first value
        // column, past the time.
        QCOMPARE(w.cellEditor()->row(), 1);
        QCOMPARE(w.cellEditor()->col(), int(H::colMainLeft));
        // Moving the current cell opens the editor there, without a click.
        g->setRow(3);
        g->setCol(H::colUrine);
        QVERIFY(w.cellEditor()->isEditing());
        QCOMPARE(w.cellEditor()->row(), 3);
        QCOMPARE(w.cellEditor()->col(), int(H::colUrine));
        // The time and the totals take no editor.
        g->setRow(2);
        g->setCol(H::colIntakeTotal);
        // Neither moving to the total nor clicking it may open the editor, so both are tried.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->cellRect(2, H::colIntakeTotal).center());
        QVERIFY(!w.cellEditor()->isEditing());
    }

    // Save replaces the day and prints it; a reset removes the day with its
    // audit row and leaves the grid as it was.
    void hourlySaveAndReset()
    {
        frmHourlyMonitor& w = openHourly();
        // Taken from the form's own date box, so the expected messages and printout follow the day
        // the form shows.
        const QString day = w.dtpDate->date().toString(QStringLiteral("MM/dd/yyyy"));
        typeCell(w, 0, H::colMainLeft, QStringLiteral("100"));
        typeCell(w, 0, H::colUrine, QStringLiteral("40"));
        typeCell(w, 5, H::colRemarks, QStringLiteral("o'clock check"));
        // The second pass saves the same day again. Were rows added and not replaced, the count
        // below would be 48 and not 24.
        for (int pass = 0; pass < 2; ++pass) {
            QString text;
            MessageScript ms;
            signAs(ms);
            ms.expect(QStringLiteral("Successfully saved record."), QStringLiteral("Notification"), vbInformation, vbOK);
            // text is filled when the report appears during the click, so it has to outlive that
            // click and can be read only afterwards.
            expectReport(ms, text);
            QTest::mouseClick(w.cmdSave, Qt::LeftButton);
            ms.verifyDone();
            QVERIFY2(text.contains(QStringLiteral("Patient: ") + kName + QStringLiteral(" | Room No.: 301 | Adm. No.: A1")), qPrintable(text));
            // The expected line runs from 100 straight to 40: blank cells leave no gap and the
            // intake total does not stand between them.
            QVERIFY2(text.contains(QStringLiteral("7:00 AM | 100 | 40")), qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("12:00 PM | o'clock check")), qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("Date: ") + day), qPrintable(text));
            QVERIFY(text.endsWith(QStringLiteral("[caption] Hourly Monitoring Sheet")));
        }
        // All 24 hours are stored, including those with nothing typed.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbHourlyMonitoringSheet")), 24);
        QVERIFY(w.isLoaded());

        // Reopened: the stored day.
        w.Unload();
        // The return value can be ignored because w still refers to the reopened form.
        openHourly();
        QCOMPARE(w.grdEntry->TextMatrix(0, H::colMainLeft), QStringLiteral("100"));
        QCOMPARE(w.grdEntry->TextMatrix(0, H::colIntakeTotal), QStringLiteral("100"));
        QCOMPARE(w.grdEntry->TextMatrix(5, H::colRemarks), QStringLiteral("o'clock check"));

        MessageScript ms;
        // A reset asks first and takes the signature after the Yes, whereas a save starts with the
        // signature.
        ms.expect(QStringLiteral("This will delete saved record for this patient on ") + day + QStringLiteral(". Are you sure to continue?"),
                  QStringLiteral("Confirmation"), vbYesNo + vbQuestion, vbYes);
        signAs(ms);
        ms.expect(QStringLiteral("Record for ") + day + QStringLiteral(" successfully deleted."), QStringLiteral("Notification"),
                  vbInformation, vbOK);
        QTest::mouseClick(w.Command1, Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbHourlyMonitoringSheet")), 0);
        // Comparing the whole list also shows that the two saves above left no entry of their own
        // in it.
        QCOMPARE(auditRows(), QStringList{QStringLiteral("A1|RESET Hourly Monitoring Sheet|NURSE01|OR")});
        QCOMPARE(w.grdEntry->TextMatrix(0, H::colMainLeft), QStringLiteral("100"));
    }

    // A row that cannot be written leaves the stored day as it was.
    void hourlyFailedSaveKeepsDay()
    {
        frmHourlyMonitor& w = openHourly();
        typeCell(w, 0, H::colMainLeft, QStringLiteral("100"));
        {
            MessageScript ms;
            signAs(ms);
            ms.expect(QStringLiteral("Successfully saved record."), vbOK);
            QString text;
            expectReport(ms, text);
            QTest::mouseClick(w.cmdSave, Qt::LeftButton);
            ms.verifyDone();
        }
        // With the column renamed, the next save cannot write its rows, which forces the failure.
        testdb::owner().execute(QStringLiteral("ALTER TABLE STATION..tbHourlyMonitoringSheet RENAME COLUMN Remarks TO Remarks2"));
        typeCell(w, 0, H::colMainLeft, QStringLiteral("200"));
        {
            MessageScript ms;
            signAs(ms);
            // Only part of the message is matched. Neither the success notice nor a report is
            // scripted, since a failed save must stop here.
            ms.expectContaining(QStringLiteral("Please notify your IT department."), vbOK);
            QTest::mouseClick(w.cmdSave, Qt::LeftButton);
            ms.verifyDone();
        }
        testdb::owner().execute(QStringLiteral("ALTER TABLE STATION..tbHourlyMonitoringSheet RENAME COLUMN Remarks2 TO Remarks"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbHourlyMonitoringSheet")), 24);
        // The stored day must be whole again, with 24 rows and the old 100, so removing the old
        // rows has to be undone along with the failed insert.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbHourlyMonitoringSheet WHERE MainlineLeft = '100'")), 1);
    }

    void hourlyClose_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("stay") << vbNo;
        QTest::newRow("leave") << vbYes;
    }
    void hourlyClose()
    {
        QFETCH(int, answer);
        frmHourlyMonitor& w = openHourly();
        MessageScript ms;
        ms.expect(QStringLiteral("Do you like to leave Hourly Monitoring Sheet entry?"), QStringLiteral("Confirmation"),
                  vbYesNo + vbQuestion, answer);
        QTest::mouseClick(w.cmdClose, Qt::LeftButton);
        ms.verifyDone();
        // One comparison covers both answers: No must leave the form loaded, Yes must unload it.
        QCOMPARE(w.isLoaded(), answer == vbNo);
    }

    // Each shift column is saved by itself; the other columns stay as they
    // were; nothing is computed.
    void fluidColumns()
    {
        // The day is stored as a date at midnight, the form in which the sheet finds its rows. It
        // comes from Clock, like the later date changes in this test.
        const QDateTime day(Clock::today(), QTime(0, 0));
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseFluid (IDNum, DateEntered, Shift, Oral) VALUES ('A1', ?, '0', '250')"),
                     {day});
        frmFluid& w = openFluid();
        QCOMPARE(w.lblPatient->text(), kName);
        QCOMPARE(w.lblID->text(), kAdmission);
        QCOMPARE(boxText(w, QStringLiteral("txtOral_0")), QStringLiteral("250"));
        type(w, QStringLiteral("txtOral_1"), QStringLiteral("100"));
        type(w, QStringLiteral("txtParenteral_1"), QStringLiteral("50"));
        type(w, QStringLiteral("txtOutputTotal_1"), QStringLiteral("it's 80"));
        // Typed into another shift but never saved: the stored 250 must survive the save of shift
        // 1.
        type(w, QStringLiteral("txtOral_0"), QStringLiteral("999"));
        for (int pass = 0; pass < 2; ++pass) {
            MessageScript ms;
            signAs(ms);
            ms.expect(QStringLiteral("Record updated."), QStringLiteral("Notification"), vbInformation, vbOK);
            click(w, QStringLiteral("cmdSave_1"));
            ms.verifyDone();
        }
        QVERIFY(w.isLoaded());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseFluid WHERE Shift = '1'")), 1);
        RecordSet r = db().open(QStringLiteral("SELECT * FROM STATION..tbNurseFluid WHERE Shift = '1'"));
        QCOMPARE(r.Fields(QStringLiteral("Oral")).toString(), QStringLiteral("100"));
        // The total stays empty although 100 and 50 were typed above it. A null would also read as
        // an empty string here.
        QCOMPARE(r.Fields(QStringLiteral("InputTotal")).toString(), QString());
        QCOMPARE(r.Fields(QStringLiteral("OutputTotal")).toString(), QStringLiteral("it's 80"));
        QCOMPARE(r.Fields(QStringLiteral("NurseID")).toString(), QStringLiteral("NURSE01"));
        QCOMPARE(db().scalar(QStringLiteral("SELECT Oral FROM STATION..tbNurseFluid WHERE Shift = '0'")).toString(), QStringLiteral("250"));
        // The 24-hour column saved empty is a row of empty values.
        {
            MessageScript ms;
            signAs(ms);
            ms.expect(QStringLiteral("Record updated."), vbOK);
            click(w, QStringLiteral("cmdSave_3"));
            ms.verifyDone();
        }
        // Comparing with '' in SQL does not match a null, so this count proves that empty text was
        // written.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseFluid WHERE Shift = '3' AND Oral = ''")), 1);

        // Another day shows its own (empty) boxes; back again shows the saved ones.
        w.dtpDate->setDate(Clock::today().addDays(-1));
        QCOMPARE(boxText(w, QStringLiteral("txtOral_1")), QString());
        w.dtpDate->setDate(Clock::today());
        QCOMPARE(boxText(w, QStringLiteral("txtOral_1")), QStringLiteral("100"));
        // Changing the day reloads the boxes, so the unsaved 999 is gone and the stored 250 is
        // back.
        QCOMPARE(boxText(w, QStringLiteral("txtOral_0")), QStringLiteral("250"));
    }

    // Tab goes down one shift's boxes to that shift's Save, then on to the
    // next shift: a column typed with Tab and saved from the keyboard is
    // that shift's row, and the other shifts are left empty.
    void fluidTabsDownAShift()
    {
        frmFluid& w = openFluid();
        w.window()->activateWindow();
        // Keys are sent to the focus widget, and Qt has one only while a window of the application
        // is active.
        QVERIFY(QTest::qWaitForWindowActive(w.window()));
        control<QLineEdit>(w, QStringLiteral("txtOral_1"))->setFocus(Qt::TabFocusReason);
        // One value per box in tab order, the same order as the SELECT below. The totals 150 and
        // 95 are typed by hand like the rest.
        const QStringList typed{"100", "50", "150", "80", "10", "5", "95"};
        for (const QString& value : typed) {
            // The focus widget is fetched anew for each key, because every Tab moves it.
            QTest::keyClicks(QApplication::focusWidget(), value);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("cmdSave_1"));
        MessageScript ms;
        signAs(ms);
        ms.expect(QStringLiteral("Record updated."), vbOK);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        ms.verifyDone();
        RecordSet r = db().open(QStringLiteral("SELECT Shift, Oral, Parenteral, InputTotal, Urine, Drainage, Others, OutputTotal "
                                               "FROM STATION..tbNurseFluid"));
        // The query has no shift condition, so a single row means that no other shift was written.
        QCOMPARE(r.RecordCount(), 1);
        QStringList stored;
        // Field 0 is the shift and is checked separately; fields 1 to 7 are the typed values.
        for (int f = 1; f < 8; ++f)
            stored << r.Fields(f).toString();
        QCOMPARE(r.Fields(0).toString(), QStringLiteral("1"));
        QCOMPARE(stored, typed);
        // Had Tab moved across the shifts, typed values would have landed in these boxes.
        for (int n : {0, 2, 3})
            QCOMPARE(boxText(w, QStringLiteral("txtOral_%1").arg(n)) + boxText(w, QStringLiteral("txtOutputTotal_%1").arg(n)), QString());
        QTest::keyClick(w.cmdSave[1], Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("txtOral_2"));
    }

    void fluidWithoutPatientKeepsNothing()
    {
        // Opens the form by hand because openFluid would fill in a patient.
        auto& w = form<frmFluid>();
        w.IdNum = QString();
        w.PName = QString();
        w.Load();
        showLoaded(w);
        type(w, QStringLiteral("txtOral_0"), QStringLiteral("100"));
        // The script stays empty: without a patient, Save asks for no signature and shows no
        // message.
        MessageScript ms;
        click(w, QStringLiteral("cmdSave_0"));
        ms.verifyDone();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseFluid")), 0);
    }

    void fluidPrint_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("allDays");
        QTest::newRow("the day") << "Command1_1" << false;
        QTest::newRow("every day") << "Command1_2" << true;
    }
    void fluidPrint()
    {
        QFETCH(QString, button);
        QFETCH(bool, allDays);
        const QDate today = Clock::today();
        // Today's row is shift 1 and yesterday's is shift 2, with different amounts, so each can
        // be recognised in the printout by its own line.
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseFluid (IDNum, DateEntered, Shift, Oral, Urine) VALUES "
                                    "('A1', ?, '1', '100', '60'), ('A1', ?, '2', '300', '90')"),
                     {QDateTime(today, QTime(0, 0)), QDateTime(today.addDays(-1), QTime(0, 0))});
        frmFluid& w = openFluid();
        QString text;
        MessageScript ms;
        expectReport(ms, text);
        click(w, button);
        ms.verifyDone();
        QVERIFY2(text.contains(QStringLiteral("Date: ") + (allDays ? QStringLiteral("ALL") : today.toString(QStringLiteral("MM/dd/yyyy")))),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("3 PM - 11 PM | 100 | 60")), qPrintable(text));
        // Yesterday's line must appear exactly when every day is printed, so the same check also
        // proves its absence from the single day's printout.
        QCOMPARE(text.contains(QStringLiteral("11 PM - 7 AM | 300 | 90")), allDays);
        QVERIFY(text.endsWith(QStringLiteral("[caption] Fluid Intake and Output Sheet")));
        // This button closes the form, and unlike on the hourly sheet no question is expected
        // first.
        click(w, QStringLiteral("Command1_0"));
        QVERIFY(!w.isLoaded());
    }
};

// Supplies main() with a QApplication, which widgets need. The moc file is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestSheets)
#include "test_sheets.moc"
