// The charge line's small dialogs on their own: the oxygen tank reading (tank
// look-up, the reading checks, what Save and Close leave in the line), the
// doctor's fee list, the doctors' meal, the OR procedure list and the
// specimen picker.
#include "entry/chargedialogs.h"
#include "platform/db/connection.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/form.h"
#include "shared/globals.h"
#include "support/messagescript.h"
#include "support/press.h"
#include "support/testdb.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

// The title expected on the reading dialog's messages.
const QString kNotification = QStringLiteral("Notification");

// Adds one reading of a tank. The tank comes first in the arguments but second in the table's
// columns, so the values are swapped on the way in.
void reading(const char* tank, const char* item, const QDateTime& when, double initial, double last)
{
    db().execute(QStringLiteral("INSERT INTO INVENTORY..tbCSROxygen (ItemID, TankNum, TransDate, InitialR, LastR) VALUES (?, ?, ?, ?, ?)"),
                 {QString::fromLatin1(item), QString::fromLatin1(tank), when, initial, last});
}

} // namespace

// Each test fills a dialog's public fields as a caller would, shows it modeless, works its
// controls and then checks what it leaves behind: its own result fields, the globals or the charge
// line. m_line plays the caller's grid and is needed only by the reading dialog, which writes
// straight into it.
class TestChargeDialogs : public QObject {
    Q_OBJECT

    std::unique_ptr<FlexGrid> m_line;

    // The reading dialog opened on row 1 of a line as the callers leave it.
    frmPSIReading& openReading()
    {
        // A fresh grid for each opening, so nothing written by an earlier one is left in it.
        // Fifteen columns make 11 to 14 valid, and row 1 is the charge line below the heading row.
        m_line = std::make_unique<FlexGrid>();
        m_line->setCols(15);
        m_line->setRows(2);
        // Column 11 marks the line as having a tank reading. Save leaves the "1" in place, while
        // closing with lblExit0 turns it into "0".
        m_line->setTextMatrix(1, 11, QStringLiteral("1"));
        frmPSIReading& r = form<frmPSIReading>();
        r.Code = QStringLiteral("OX001");
        r.Description = QStringLiteral("OXYGEN TANK");
        r.Grid = m_line.get();
        r.SelectedRow = 1;
        // Modeless, so Show returns at once and the test can work the dialog itself.
        r.Show(vbModeless);
        return r;
    }
    // The text is set whole rather than typed, so spaces around a tank number reach the dialog as
    // given. Enter is what starts the look-up, and until it has run both reading boxes are
    // read-only.
    static void lookUp(frmPSIReading& r, const QString& tank)
    {
        r.txtTank->setText(tank);
        QTest::keyClick(r.txtTank, Qt::Key_Return);
    }
    // The part of the line the dialog may write, in column order: the mark, the initial reading,
    // the last reading and the tank number. Comparing all four at once also shows that a refused
    // or abandoned dialog wrote none of them.
    QStringList line() const
    {
        return {m_line->TextMatrix(1, 11), m_line->TextMatrix(1, 12), m_line->TextMatrix(1, 13), m_line->TextMatrix(1, 14)};
    }

private slots:
    // Runs before each data row. The database, the forms and the globals all start anew, because
    // the dialogs keep their results in globals and a form would otherwise carry its fields into
    // the next row.
    void init()
    {
        testdb::fresh();
        Forms::destroyAll();
        Reset_Globals();
        // Two items, so that a tank can belong to the wrong one. The second description is the one
        // quoted when T-3 is refused.
        db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoOtherRevenue (OtherRevenueID, Description, OtherSectionID) VALUES "
                                    "('OX001', 'OXYGEN TANK', 'OX'), ('OX009', 'NITROUS OXIDE TANK', 'OX')"));
        const QDateTime day(QDate(2024, 3, 1), QTime(8, 0));
        // T-1 has two readings a day apart. Taking the older one would start the next reading at
        // 1900 instead of 1500.
        reading("T-1", "OX001", day, 2200, 1900);
        reading("T-1", "OX001", day.addDays(1), 1900, 1500); // the latest reading counts
        reading("T-2", "OX001", day, 800, 0); // used up
        reading("T-3", "OX009", day, 2000, 1200); // another item's tank
        reading("T-4", "OX001", day, 100, 300); // a record that makes no sense
    }
    // The forms go first: the reading dialog holds a plain pointer to the grid in m_line, which
    // must outlive it.
    void cleanup()
    {
        Forms::destroyAll();
        m_line.reset();
    }

    // The tank decides where the readings start: a tank on record goes on
    // from its last reading, which cannot be changed; a new, used-up or
    // senseless one takes both readings. One client looks tanks up across
    // items and refuses a used-up tank or another item's.
    void tankLookUp_data()
    {
        // An empty message means that none may come up. The last two columns tell whether the user
        // can type into the initial and the last reading after the look-up.
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("tank");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("tankAfter");
        QTest::addColumn<QString>("initial");
        QTest::addColumn<bool>("initialOpen");
        QTest::addColumn<bool>("lastOpen");
        QTest::newRow("new tank") << "QGH"
                                  << "T-9"
                                  << ""
                                  << "T-9"
                                  << "" << true << true;
        // The spaces around the number are dropped both for the search and in the box. The initial
        // reading is the 1500 of the second day, and only the last reading is left to enter.
        QTest::newRow("tank goes on") << "QGH"
                                      << " T-1 "
                                      << ""
                                      << "T-1"
                                      << "1500" << false << true;
        QTest::newRow("used up, taken as new") << "QGH"
                                               << "T-2"
                                               << ""
                                               << "T-2"
                                               << "" << true << true;
        QTest::newRow("another item's tank, taken as new") << "QGH"
                                                           << "T-3"
                                                           << ""
                                                           << "T-3"
                                                           << "" << true << true;
        QTest::newRow("last above initial, taken as new") << "QGH"
                                                          << "T-4"
                                                          << ""
                                                          << "T-4"
                                                          << "" << true << true;
        // Without a tank number neither box opens, so no reading can be entered that belongs to no
        // tank.
        QTest::newRow("no tank") << "QGH"
                                 << ""
                                 << "Please enter Tank #."
                                 << ""
                                 << "" << false << false;
        // A used-up tank is cleared from the box so that another can be entered, whereas a tank of
        // another item, in the next row, stays there. In both cases the reading boxes stay closed.
        QTest::newRow("VIK, used up") << "VIK"
                                      << "T-2"
                                      << "This Tank # is already consumed. Please enter a new Tank #."
                                      << ""
                                      << ""
                                      << false << false;
        QTest::newRow("VIK, another item's tank")
            << "VIK"
            << "T-3"
            << "This tank number is for NITROUS OXIDE TANK. Please make sure the right tank is entered and the corresponding "
               "measurement is correct."
            << "T-3"
            << "" << false << false;
        QTest::newRow("VIK, tank goes on") << "VIK"
                                           << "T-1"
                                           << ""
                                           << "T-1"
                                           << "1500" << false << true;
    }
    void tankLookUp()
    {
        QFETCH(QString, client);
        QFETCH(QString, tank);
        QFETCH(QString, message);
        QFETCH(QString, tankAfter);
        QFETCH(QString, initial);
        QFETCH(bool, initialOpen);
        QFETCH(bool, lastOpen);
        // Set before the dialog is opened, so the client's rules apply from the start, whether the
        // dialog asks for them on opening or at the look-up.
        gHospitalCode = client;
        frmPSIReading& r = openReading();
        QCOMPARE(r.window()->windowTitle(), QStringLiteral("OXYGEN PSI READING"));
        QCOMPARE(r.lblCode->text(), QStringLiteral(" OX001"));
        QCOMPARE(r.lblDescription->text(), QStringLiteral(" OXYGEN TANK"));
        // Both readings wait for the tank, since only the look-up can tell whether the initial one
        // is to be typed or taken over.
        QVERIFY(r.txtInitialReading->isReadOnly() && r.txtLastReading->isReadOnly());
        MessageScript ms;
        if (!message.isEmpty())
            ms.expect(message, kNotification, vbInformation, vbOK);
        lookUp(r, tank);
        ms.verifyDone();
        QCOMPARE(r.txtTank->text(), tankAfter);
        QCOMPARE(r.txtInitialReading->text(), initial);
        // A box can be closed to the user by being disabled or by being read-only, so only one
        // that is neither counts as open.
        auto open = [](QLineEdit* box) { return box->isEnabled() && !box->isReadOnly(); };
        QCOMPARE(open(r.txtInitialReading), initialOpen);
        QCOMPARE(open(r.txtLastReading), lastOpen);
    }

    // Save takes initial > last >= 0 only, with the first failing check's
    // words; the keys take digits, ".", "/" and backspace only.
    void saveRefusals_data()
    {
        // Each row passes the checks before the one it is meant to fail. The initial reading is
        // checked first and refuses a last reading above it (100 and 200), while equal readings
        // get past that and are refused in the words for the last reading.
        QTest::addColumn<QString>("initial");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("message");
        QTest::newRow("no initial") << ""
                                    << "100"
                                    << "INVALID Initial Reading! It should be greater than zero(0)";
        QTest::newRow("last above initial") << "100"
                                            << "200"
                                            << "INVALID Initial Reading! It should be greater than the Last Reading";
        QTest::newRow("no last") << "100"
                                 << ""
                                 << "INVALID Last Reading! It should be greater than zero or equal to zero(0).";
        QTest::newRow("equal readings") << "100"
                                        << "100"
                                        << "INVALID Last Reading! It should be less than the Initial Reading";
        // 40000.5 less 0 rounds to 40000, the half going to the even side. The limit of 32767 is
        // the largest value that fits gPSIReading, a signed 16-bit number.
        QTest::newRow("more than a line holds")
            << "40000.5"
            << "0"
            << "INVALID Last Reading! The quantity consumed (40000) cannot be more than 32767. Please check the readings.";
    }
    void saveRefusals()
    {
        QFETCH(QString, initial);
        QFETCH(QString, last);
        QFETCH(QString, message);
        gPSIReading = 0;
        frmPSIReading& r = openReading();
        MessageScript ms;
        // T-9 is not on record, so both boxes open and each reading can be typed.
        lookUp(r, QStringLiteral("T-9"));
        // Typed key by key, because setText would bypass the filter on the keys. The letters, the
        // dash and the space must leave no trace, which the comparisons below confirm.
        QTest::keyClicks(r.txtInitialReading, initial + QStringLiteral("a-"));
        QTest::keyClicks(r.txtLastReading, last + QStringLiteral(" x"));
        QCOMPARE(r.txtInitialReading->text(), initial);
        QCOMPARE(r.txtLastReading->text(), last);
        ms.expect(message, kNotification, vbCritical, vbOK);
        QTest::mouseClick(r.lblExit1, Qt::LeftButton);
        ms.verifyDone();
        // A refusal keeps the dialog open for correction and leaves both the consumption and the
        // line untouched.
        QVERIFY(r.isLoaded());
        QCOMPARE(gPSIReading, qint16(0));
        QCOMPARE(line(), (QStringList{"1", "", "", ""}));
    }

    // Enter in the reading boxes checks as it goes: equal readings are
    // refused there too, a good pair shows the consumption.
    void enterChecksTheReadings()
    {
        frmPSIReading& r = openReading();
        lookUp(r, QStringLiteral("T-9"));
        MessageScript ms;
        // Enter words its refusals more briefly than Save does, so the two sets of texts are
        // scripted separately.
        ms.expect(QStringLiteral("INVALID Initial Reading! It should be > 0"), kNotification, vbCritical, vbOK);
        QTest::keyClick(r.txtInitialReading, Qt::Key_Return);
        ms.verifyDone();
        QTest::keyClicks(r.txtInitialReading, QStringLiteral("500"));
        // No message is scripted here: 500 is a good initial reading, and Enter accepts it without
        // knowing the last one.
        QTest::keyClick(r.txtInitialReading, Qt::Key_Return);
        QTest::keyClicks(r.txtLastReading, QStringLiteral("500"));
        ms.expect(QStringLiteral("INVALID Last Reading! It should be < Initial Reading"), kNotification, vbCritical, vbOK);
        QTest::keyClick(r.txtLastReading, Qt::Key_Return);
        ms.verifyDone();
        // Replaces the refused 500. The slash is an allowed key, but it does not divide: 500 less
        // 12 is the 488 expected below, while the quotient 2.4 would have left 497.6.
        r.txtLastReading->setText(QStringLiteral("12/5"));
        QTest::keyClick(r.txtLastReading, Qt::Key_Return);
        QCOMPARE(r.lblConsumed->text(), QStringLiteral("488"));
    }

    // Save writes the readings as typed into the line and the consumption,
    // halves to the even neighbour, into gPSIReading; a continuing tank
    // needs only its last reading.
    void saveWritesTheLine_data()
    {
        // The two half rows belong together. 100 less 87.5 is 12.5 and goes down to 12, 100 less
        // 86.5 is 13.5 and goes up to 14, so neither plain rounding up nor cutting off passes
        // both.
        QTest::addColumn<QString>("tank");
        QTest::addColumn<QString>("initial"); // empty: taken from the tank
        QTest::addColumn<QString>("last");
        QTest::addColumn<int>("consumed");
        QTest::newRow("new tank") << "T-9"
                                  << "2000"
                                  << "1500" << 500;
        // The initial reading is the 1500 on record, so a last reading of 1250 gives 250.
        QTest::newRow("tank goes on") << "T-1"
                                      << ""
                                      << "1250" << 250;
        QTest::newRow("12.5 gives 12") << "T-9"
                                       << "100"
                                       << "87.5" << 12;
        QTest::newRow("13.5 gives 14") << "T-9"
                                       << "100"
                                       << "86.5" << 14;
        // The largest consumption accepted, at the very edge of the 16-bit range.
        QTest::newRow("the most a line holds") << "T-9"
                                               << "32767"
                                               << "0" << 32767;
    }
    void saveWritesTheLine()
    {
        QFETCH(QString, tank);
        QFETCH(QString, initial);
        QFETCH(QString, last);
        QFETCH(int, consumed);
        frmPSIReading& r = openReading();
        lookUp(r, tank);
        // For a continuing tank nothing is typed, because the look-up has filled and locked the
        // initial reading.
        if (!initial.isEmpty())
            QTest::keyClicks(r.txtInitialReading, initial);
        QTest::keyClicks(r.txtLastReading, last);
        // Read before Save closes the dialog. For T-1 this is the only place the expected text
        // comes from, as the data row leaves it empty.
        const QString initialText = r.txtInitialReading->text();
        QTest::mouseClick(r.lblExit1, Qt::LeftButton);
        QVERIFY(!r.isLoaded());
        QCOMPARE(int(gPSIReading), consumed);
        QCOMPARE(line(), (QStringList{"1", initialText, last, tank}));
    }

    // Close ends the tank reading of the line; the title's close picture
    // leaves the line as the caller set it.
    void closingTheDialog()
    {
        frmPSIReading& r = openReading();
        lookUp(r, QStringLiteral("T-9"));
        r.txtInitialReading->setText(QStringLiteral("100"));
        // A value the dialog would not arrive at here, so finding 7 again shows that the close
        // picture did not touch it. The 100 typed above must not reach the line either.
        gPSIReading = 7;
        QTest::mouseClick(r.imgLegend, Qt::LeftButton);
        QVERIFY(!r.isLoaded());
        QCOMPARE(gPSIReading, qint16(7));
        QCOMPARE(line(), (QStringList{"1", "", "", ""}));

        // Opens the dialog on a new grid. The reference r is used again, which relies on form
        // giving back the same dialog as before.
        openReading();
        // Put in by hand so that there is something to clear: closing with lblExit0 must empty the
        // readings as well as take the mark off and set the consumption to 0.
        m_line->setTextMatrix(1, 12, QStringLiteral("100"));
        QTest::mouseClick(r.lblExit0, Qt::LeftButton);
        QVERIFY(!r.isLoaded());
        QCOMPARE(gPSIReading, qint16(0));
        QCOMPARE(line(), (QStringList{"0", "", "", ""}));
    }

    // The fees come by description; Enter picks the current one as a
    // double-click does.
    void doctorsFee()
    {
        // Only two of the four fees are to be listed: the one with status 0 and the one with
        // amount 0 are left out. They are inserted out of alphabetical order so that the sorting
        // shows.
        db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoDoctorBill (DoctorID, Description, Status, Amount) VALUES "
                                    "('D001', 'SURGEON FEE', 1, 5000), ('D001', 'ASSIST FEE', 1, 1500), ('D001', 'OLD FEE', 0, 900), "
                                    "('D001', 'FREE CONSULT', 1, 0)"));
        frmDoctorsFee& f = form<frmDoctorsFee>();
        // The spaces must not keep the doctor's fees from being found.
        f.DoctorCode = QStringLiteral(" D001 ");
        f.DoctorName = QStringLiteral("REYES, JOSE");
        // Called before Show, as it fills the list and tells whether there is anything to choose
        // from. The caller can skip the dialog when it returns false.
        QVERIFY(f.SearchRecord());
        f.Show(vbModeless);
        QCOMPARE(f.lblDoctor->text(), QStringLiteral("List of Professional Fees of REYES, JOSE"));
        QCOMPARE(f.window()->findChild<QGroupBox*>(QStringLiteral("fraMessage"))->title(), QStringLiteral("Important Message"));
        QCOMPARE(f.lblMsg->text(), QStringLiteral("Double-click the list to select the professional fee of the doctor or use the arrow "
                                                  "keys Up/Down then press the Enter Key."));
        FlexGrid* g = f.mshFlexDoctorsFee;
        // The heading row and two fees.
        QCOMPARE(g->Rows(), 3);
        QCOMPARE(g->TextMatrix(1, 1), QStringLiteral("ASSIST FEE"));
        QCOMPARE(g->TextMatrix(2, 1), QStringLiteral("SURGEON FEE"));
        QCOMPARE(g->ColWidth(0), 0);
        // Row 2 is the surgeon's fee. Enter takes the current row, so the row has to be set first,
        // and the 5000 below proves that the first fee was not simply taken.
        g->setRow(2);
        QTest::keyClick(g, Qt::Key_Return);
        QVERIFY(!f.isLoaded());
        QVERIFY(f.Picked);
        QCOMPARE(f.SelectedDoctorFee, 5000.0);

        // A doctor without fees. The search also works on the form after it has been closed.
        f.DoctorCode = QStringLiteral("D002");
        QVERIFY(!f.SearchRecord());
    }

    // The meal opens with the line's amount ("0" for none), "Clear" empties
    // the entries and takes its own tick off, and the amount takes numbers.
    void doctorsMeal()
    {
        // Procedure, Remarks and Amount go in before Show. Accepted and MealAmount come out after
        // OK, so the amount the caller passed in is kept apart from the one the user entered.
        frmMeals& m = form<frmMeals>();
        m.Procedure = QStringLiteral("APPENDECTOMY");
        m.Remarks = QString();
        m.Amount = 0;
        m.Show(vbModeless);
        QCOMPARE(m.window()->findChild<QLabel*>(QStringLiteral("lblHeading"))->text(), QStringLiteral("Additional Amount (Doctors' Meals)"));
        QCOMPARE(m.window()->windowTitle(), QStringLiteral("Additional Amount (Doctors' Meals)"));
        QCOMPARE(m.lblProcedure->text(), QStringLiteral("Procedure: APPENDECTOMY"));
        QCOMPARE(m.txtAmount->text(), QStringLiteral("0"));
        // The caret stands after the amount: what the user types goes after it.
        QTest::keyClick(m.txtAmount, Qt::Key_5);
        QCOMPARE(m.txtAmount->text(), QStringLiteral("05"));
        m.txtAmount->clear();
        // Typed key by key, so the letter and the dash are dropped and 250.5 remains. A negative
        // amount therefore cannot be typed.
        QTest::keyClicks(m.txtAmount, QStringLiteral("2a5-0.5"));
        QCOMPARE(m.txtAmount->text(), QStringLiteral("250.5"));
        m.txtRemarks->setText(QStringLiteral("LUNCH"));
        // The tick box works as a button: one click resets the amount to "0", empties the remarks
        // and leaves the box unticked, ready to be used again.
        QTest::mouseClick(m.chkClear, Qt::LeftButton);
        QVERIFY(!m.chkClear->isChecked());
        QCOMPARE(m.txtAmount->text(), QStringLiteral("0"));
        QVERIFY(m.txtRemarks->text().isEmpty());
        m.txtAmount->setText(QStringLiteral("250"));
        QTest::mouseClick(m.cmdOk, Qt::LeftButton);
        QVERIFY(m.Accepted);
        QCOMPARE(m.MealAmount, 250.0);

        // The same form is shown a second time, so the entries must come from the new fields and
        // not from what was left in the boxes.
        m.Amount = 250;
        m.Remarks = QStringLiteral("DINNER");
        m.Show(vbModeless);
        QCOMPARE(m.txtAmount->text(), QStringLiteral("250"));
        QCOMPARE(m.txtRemarks->text(), QStringLiteral("DINNER"));
        // An emptied amount is accepted as no meal and gives 0 instead of a refusal.
        m.txtAmount->clear();
        QTest::mouseClick(m.cmdOk, Qt::LeftButton);
        QCOMPARE(m.MealAmount, 0.0);
    }

    // A pasted amount that no line can hold is refused in the dialog's own
    // words: the dialog stays open with what was pasted, nothing accepted.
    void doctorsMealNotANumber_data()
    {
        // Several of these can pass as numbers in a simple conversion: nan and inf are values a
        // double can have, 1e999 overflows to infinity, and 1e300 is an ordinary double far beyond
        // any charge. 2/3 has a number only at its start.
        QTest::addColumn<QString>("pasted");
        for (const char* t : {"nan", "NaN", "inf", "1e999", "1e300", "2/3"})
            QTest::newRow(t) << QString::fromLatin1(t);
    }
    void doctorsMealNotANumber()
    {
        QFETCH(QString, pasted);
        frmMeals& m = form<frmMeals>();
        m.Procedure = QStringLiteral("APPENDECTOMY");
        m.Amount = 150;
        m.Show(vbModeless);
        // setText stands in for pasting, which does not pass through the filter on the keys. The
        // check on OK is thus the one that has to stop these texts.
        m.txtAmount->setText(pasted);
        MessageScript ms;
        ms.expect(QStringLiteral("Please enter the amount of the meal as a number."));
        QTest::mouseClick(m.cmdOk, Qt::LeftButton);
        ms.verifyDone();
        QVERIFY(m.isLoaded());
        QVERIFY(!m.Accepted);
        QCOMPARE(m.txtAmount->text(), pasted);
    }

    // The list keeps the catalogue's order; OK and a double-click pick into
    // gPickedProcedureID and gPickedProcedureName, Cancel leaves an earlier
    // pick.
    void procedureList()
    {
        // P02 is inserted first and must stay first, so sorting by either code or name would fail
        // the checks below. Column 0 is hidden, column 1 holds the code and column 2 the name.
        db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoORProcedures (ItemID, ItemName) VALUES "
                                    "('P02', 'CHOLECYSTECTOMY'), ('P01', 'APPENDECTOMY, OPEN')"));
        frmListProcedures& f = form<frmListProcedures>();
        f.Show(vbModeless);
        QCOMPARE(f.window()->findChild<QLabel*>(QStringLiteral("lblHeading"))->text(), QStringLiteral("List Of OR Procedures"));
        FlexGrid* g = f.mshFlexProcedures;
        QCOMPARE(g->TextMatrix(0, 1), QStringLiteral("PROCEDURES"));
        QCOMPARE(g->ColWidth(0), 0);
        QCOMPARE(g->TextMatrix(1, 1), QStringLiteral("P02"));
        QCOMPARE(g->TextMatrix(2, 2), QStringLiteral("APPENDECTOMY, OPEN"));
        g->setRow(2);
        QTest::mouseClick(f.cmdOption, Qt::LeftButton);
        QCOMPARE(gPickedProcedureID, QStringLiteral("P01"));
        QCOMPARE(gPickedProcedureName, QStringLiteral("APPENDECTOMY, OPEN"));

        // The current row is P02 when Cancel is pressed, so P01 staying in the global shows that
        // moving through the list picks nothing.
        f.Show(vbModeless);
        f.mshFlexProcedures->setRow(1);
        QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
        QVERIFY(!f.isLoaded());
        QCOMPARE(gPickedProcedureID, QStringLiteral("P01"));

        f.Show(vbModeless);
        f.mshFlexProcedures->setRow(1);
        // The signal is sent directly, without a mouse position, so the row set above decides what
        // is picked. P02 replaces the earlier P01.
        emit f.mshFlexProcedures->DblClick();
        QCOMPARE(gPickedProcedureID, QStringLiteral("P02"));
    }

    // Emptying the chosen name, or "...", shows the specimens again.
    void specimenList()
    {
        db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoSpecimen (SpecimenID, Description) VALUES ('1', 'BLOOD'), ('2', 'URINE')"));
        // Two specimens for one examination make Morethan1 true, the case in which there is a
        // choice to offer.
        db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoLabExamSpecimen (LabExamID, SpecimenID) VALUES ('LB01', '1'), ('LB01', '2')"));
        frmSpecimenEntry& s = form<frmSpecimenEntry>();
        s.ItemID = QStringLiteral("LB01");
        // Loads the specimens for ItemID, so the item has to be set first. Morethan1 is already
        // known before the dialog is shown.
        s.LoadData();
        QVERIFY(s.Morethan1);
        s.Show(vbModeless);
        QCOMPARE(s.window()->findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("Specimen Entry"));
        QCOMPARE(s.cmdSearch->text(), QStringLiteral("..."));
        // This list counts from row 0 without a heading, so row 1 is the second specimen, URINE,
        // with the code 2.
        s.grdSpecimen->setRow(1);
        emit s.grdSpecimen->DblClick();
        QCOMPARE(gSpecimenChoice, QStringLiteral("2"));
        // Picking hides the list. isHidden tells whether the list itself was hidden, whereas
        // isVisible would also depend on its parents being shown.
        QVERIFY(s.grdSpecimen->isHidden());
        QTest::mouseClick(s.cmdSearch, Qt::LeftButton);
        QVERIFY(!s.grdSpecimen->isHidden());
        // The list comes back at its first row, not at the earlier pick. The choice itself stays
        // at 2 until another specimen is picked, so reopening the list loses nothing.
        QCOMPARE(s.grdSpecimen->Row(), 0);
        QCOMPARE(gSpecimenChoice, QStringLiteral("2"));
    }
};

QTEST_MAIN(TestChargeDialogs)
#include "test_chargedialogs.moc"
