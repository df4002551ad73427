// The charge screen's pricing of the lines it is typed: the unit price's
// floor, the operating-room procedure's surcharges, mark-up, discount and
// tags, the sources of a medicine's price, the client's restrictions,
// doctors' meals and the STAT surcharge.
#include "charges_fixture.h"
#include "entry/chargedialogs.h"
#include "entry/frmMarkUp.h"
#include "support/markuppick.h"
#include "shared/modReports.h"

#include <QCheckBox>
#include <QDialog>

using namespace chargesfixture;

// Drives the real charge form against a test database and reads back what it shows and posts. A
// typical test writes settings and patient rows with SQL, opens the form, scripts the expected
// messages and dialogs in a MessageScript, types a line, calls verifyDone() and compares cells of
// the entry grid. Scripting comes before the typing because the dialogs come up while enter() or
// typeLine() is still running. Tests of posting then click Command1(0) and query the tables. A
// slot ending in _data supplies the rows for the slot of the same name, fetched by column name.
class TestChargePricing : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each data row as well as before each plain test, so a table of
    // four rows goes through start() four times.
    void init()
    {
        start();
    }
    // Qt Test runs this even when a comparison has failed and left the test early, which is why
    // the tear-down is not at the end of the tests. A report left in gReport could otherwise
    // satisfy the QVERIFY(gReport) of a later row.
    void cleanup()
    {
        Forms::destroyAll();
        gReport.reset();
    }

    // A typed unit price below the looked-up one: refused where the
    // hospital says so (the line keeps its price), except for a procedure
    // that may be charged at zero.
    void unitPriceFloor_data()
    {
        QTest::addColumn<QString>("dept");
        QTest::addColumn<QString>("item");
        // Goes straight into gIsAllowLowerUnitPrice. True is the case in which the lower price is
        // refused.
        QTest::addColumn<bool>("floor");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("amount");
        // The item is looked up at 350. After the refusal the line still holds that price, so the
        // amount is 2 x 350 = 700 and not the 600 that the typed 300 would give.
        QTest::newRow("below, refused") << "PH"
                                        << "1001" << true << "300"
                                        << "Unit Price should be >= 350"
                                        << "350"
                                        << "700";
        // The same entry without the floor: the typed price replaces the looked-up one and the
        // amount follows it, 2 x 300 = 600.
        QTest::newRow("below, allowed") << "PH"
                                        << "1001" << false << "300"
                                        << ""
                                        << "300"
                                        << "600";
        QTest::newRow("above") << "PH"
                               << "1001" << true << "400"
                               << ""
                               << "400"
                               << "800";
        // The procedure is looked up at 8000, so 300 is far below it with the floor still on. It
        // goes through without a message, and the amount is 2 x 300 = 600.
        QTest::newRow("procedure charged at zero") << "OR"
                                                   << "OR004" << true << "300"
                                                   << ""
                                                   << "300"
                                                   << "600";
    }
    void unitPriceFloor()
    {
        QFETCH(QString, dept);
        QFETCH(QString, item);
        QFETCH(bool, floor);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, price);
        QFETCH(QString, amount);
        // Lets the cursor stop on the unit price after the quantity. Without that stop the fourth
        // entry would land in some other cell, which the check of the editor's column guards
        // against.
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET IsAllowEditAmount = 1"));
        frmCharge& f = open();
        // Both globals are set after open(), so nothing the form reads while opening can replace
        // them. The zero-amount allowance is on in the stock rows too, so the refused row also
        // shows that it does not lift the floor for a stock item.
        gIsAllowLowerUnitPrice = floor;
        gIsAllowZeroAmountForORProcedures = true;
        enter(f, dept);
        enter(f, item);
        enter(f, QStringLiteral("2"));
        QCOMPARE(f.Editor()->col(), int(chgPrice));
        MessageScript ms;
        if (!message.isEmpty())
            ms.expect(message);
        enter(f, typed);
        ms.verifyDone();
        // Price and amount are compared separately because a refusal has to leave both as they
        // were, and an accepted price has to carry through to the amount.
        QCOMPARE(f.mshflexEntry->TextMatrix(1, chgPrice), price);
        QCOMPARE(f.mshflexEntry->TextMatrix(1, chgAmount), amount);
    }

    // A second operation is discounted once and marked on its posted line;
    // the discounted price is written with its cents.
    void secondOperationDiscount()
    {
        // The discount is a percentage: 8000 less 20 % is 6400. The message text quotes the same
        // figure, so the two have to change together.
        db().execute(QStringLiteral("INSERT INTO STATION..tbNursing_Settings (SecProcPercentDiscount) VALUES (20)"));
        frmCharge& f = open();
        MessageScript ms;
        ms.expect(QStringLiteral("Would you like to tag this operation as patient's second operation? \r\n\r\nSecond operation "
                                 "will have a 20% discount. \r\n\r\nClick Yes to proceed and No to charge with regular amount."),
                  QStringLiteral("Confirmation"), vbQuestion | vbYesNo, vbYes);
        enter(f, QStringLiteral("OR"));
        enter(f, QStringLiteral("OR004"));
        // The discount is already in the price once the code is entered, before there is a
        // quantity.
        QCOMPARE(f.mshflexEntry->TextMatrix(1, chgPrice), QStringLiteral("6400.00"));
        enter(f, QStringLiteral("1"));
        // Entering the quantity works the line out again and must not discount it again; a second
        // 20 % would give 5120.
        QCOMPARE(f.mshflexEntry->TextMatrix(1, chgPrice), QStringLiteral("6400.00"));
        QCOMPARE(f.mshflexEntry->TextMatrix(1, chgAmount), QStringLiteral("6400"));
        QCOMPARE(f.mshflexEntry->TextMatrix(1, chgSecondOp), QStringLiteral("1"));
        expectSave(ms, true);
        QTest::mouseClick(f.Command1(0), Qt::LeftButton);
        ms.verifyDone();
        // The tag travels from the grid's chgSecondOp cell to the posted log row.
        QCOMPARE(db().scalar(QStringLiteral("SELECT isSecORProc FROM STATION..tbNurseLogBook WHERE ItemID = 'OR004'")).toString(),
                 QStringLiteral("1"));
        // Once tagged, the patient is not asked again.
        typeLine(f, QStringLiteral("OR"), QStringLiteral("OR004"), QStringLiteral("1"));
        // The line is in row 1 again, as the save emptied the grid. It costs the full 8000: a
        // patient already tagged gets neither the question nor the discount on a further
        // procedure.
        QCOMPARE(f.mshflexEntry->TextMatrix(1, chgAmount), QStringLiteral("8000"));
    }

    // TAVO prices an operating-room procedure as any other service: no
    // second-operation question and no discount, where any other client is
    // asked and the line discounted.
    void orProcedurePricingExemptsTavo_data()
    {
        QTest::addColumn<QString>("client");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QString>("price");
        // The discounted price is written with cents and the untouched one without, so the
        // expected text also tells which path priced the line.
        QTest::newRow("another client") << "QGH" << true << "6400.00";
        QTest::newRow("TAVO") << "TAVO" << false << "8000";
        // Trailing spaces, as a fixed-width column returns them, must not make this a different
        // client.
        QTest::newRow("TAVO, padded by the database") << "TAVO  " << false << "8000";
    }
    void orProcedurePricingExemptsTavo()
    {
        QFETCH(QString, client);
        QFETCH(bool, asked);
        QFETCH(QString, price);
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET clientname = ?"), {client});
        // The discount is configured for the exempt client as well, so a price of 8000 comes from
        // the exemption and not from a missing setting.
        db().execute(QStringLiteral("INSERT INTO STATION..tbNursing_Settings (SecProcPercentDiscount) VALUES (20)"));
        frmCharge& f = open();
        MessageScript ms;
        if (asked)
            ms.expect(QStringLiteral("Would you like to tag this operation as patient's second operation? \r\n\r\nSecond operation "
                                     "will have a 20% discount. \r\n\r\nClick Yes to proceed and No to charge with regular amount."),
                      QStringLiteral("Confirmation"), vbQuestion | vbYesNo, vbYes);
        typeLine(f, QStringLiteral("OR"), QStringLiteral("OR004"), QStringLiteral("1"));
        ms.verifyDone();
        QCOMPARE(f.mshflexEntry->TextMatrix(1, chgPrice), price);
        // The line carries the second-operation mark just where the question was asked and
        // answered Yes. Otherwise the cell stays empty rather than holding a zero.
        QCOMPARE(f.mshflexEntry->TextMatrix(1, chgSecondOp), QString(asked ? QStringLiteral("1") : QString()));
    }

    // An after-time start that is not four digits is reported on the
    // procedure line, which is then raised only on a holiday.
    void afterTimeStartNotATime_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<bool>("holiday");
        QTest::addColumn<QString>("price");
        // A time with a colon is refused although a person can read it, and the ordinary price of
        // 8000 stands.
        QTest::newRow("with a colon") << "17:00" << false << "8000";
        QTest::newRow("hour only") << "17" << false << "8000";
        // A holiday needs no start time, so the 50 % rate still applies: 8000 x 1.5 = 12000. The
        // message about the start is expected all the same.
        QTest::newRow("with a colon, on a holiday") << "17:00" << true << "12000";
    }
    void afterTimeStartNotATime()
    {
        QFETCH(QString, start);
        QFETCH(bool, holiday);
        QFETCH(QString, price);
        // The surcharge is switched on and its window is a usable 8 hours, which leaves the start
        // time as the one setting at fault.
        db().execute(QStringLiteral("INSERT INTO STATION..tbNursing_Settings (AllowAfterTimeRate, ORAfterTime, ORAfterTimeRate, "
                                    "AutoORMarkUp, AfterTimeStatHours) VALUES (1, ?, 50, 1, 8)"),
                     {start});
        // GETDATE() makes the holiday today's, whatever day the test runs.
        if (holiday)
            db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbHoliday (HolidayDate, HolidayName, HolidayGreeting) "
                                        "VALUES (GETDATE(), 'FOUNDATION DAY', '')"));
        frmCharge& f = open();
        MessageScript ms;
        // The message quotes the setting as it is stored, so the expected text is built from the
        // row's own value.
        ms.expect(QStringLiteral("The after-time start \"%1\" is not a time of four digits (hour and minutes).\r\n\r\n"
                                 "Please notify your IT department.")
                      .arg(start),
                  QStringLiteral("Notification"), vbInformation, vbOK);
        typeLine(f, QStringLiteral("OR"), QStringLiteral("OR004"), QStringLiteral("1"));
        ms.verifyDone();
        QCOMPARE(f.mshflexEntry->TextMatrix(1, chgPrice), price);
    }

    // The line entry raises a procedure for the hour through the window's
    // own after-time surcharge and window test: inside the window (24 hours
    // hold every hour) or on a holiday, price and amount raised and no
    // mark-up offered; a window that cannot be tested is said once, and the
    // line is then raised only on a holiday and otherwise offered the mark-up.
    void afterTimeRateOnTheLine_data()
    {
        QTest::addColumn<int>("allowed");
        QTest::addColumn<int>("hours");
        QTest::addColumn<bool>("holiday");
        QTest::addColumn<QString>("said");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("amount");
        const QString notConfigured = QStringLiteral("STAT time frame is not properly configured. Please notify the EDP department.");
        // The window starts at 0700 and lasts 24 hours, so the result does not depend on the time
        // of the run. The price is 8000 x 1.5 = 12000 and the amount 2 x 12000 = 24000.
        QTest::newRow("inside the window") << 1 << 24 << false << ""
                                           << "12000"
                                           << "24000";
        // The switch outranks the other conditions: today is a holiday and the window holds the
        // present hour, yet the price stays 8000.
        QTest::newRow("surcharge not in use") << 0 << 24 << true << ""
                                              << "8000"
                                              << "16000";
        // A window of 0 hours cannot be tested, so the hour raises nothing and the line keeps 2 x
        // 8000 = 16000.
        QTest::newRow("window not configured") << 1 << 0 << false << notConfigured << "8000"
                                               << "16000";
        // A window longer than a day is reported in the same way as one of 0 hours. The holiday
        // then raises the line without the window, to 12000.
        QTest::newRow("window not configured, a holiday") << 1 << 25 << true << notConfigured << "12000"
                                                          << "24000";
    }
    void afterTimeRateOnTheLine()
    {
        QFETCH(int, allowed);
        QFETCH(int, hours);
        QFETCH(bool, holiday);
        QFETCH(QString, said);
        QFETCH(QString, price);
        QFETCH(QString, amount);
        // The mark-up is enabled for the raised rows too, so a dialog that does not come up there
        // is held back by the surcharge and not by the setting.
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET IsShowMarkUp = 1"));
        db().execute(QStringLiteral("INSERT INTO STATION..tbNursing_Settings (AllowAfterTimeRate, ORAfterTime, ORAfterTimeRate, "
                                    "AutoORMarkUp, AfterTimeStatHours) VALUES (?, '0700', 50, 1, ?)"),
                     {allowed, hours});
        if (holiday)
            db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbHoliday (HolidayDate, HolidayName, HolidayGreeting) "
                                        "VALUES (GETDATE(), 'FOUNDATION DAY', '')"));
        frmCharge& f = open();
        MessageScript ms;
        if (!said.isEmpty())
            ms.expect(said, QStringLiteral("Notification"), vbInformation, vbOK);
        // A row expects the mark-up dialog exactly when its price is still the looked-up 8000, so
        // the column also decides what is scripted. A change to the fixture's price has to be made
        // here as well.
        const bool raised = price != QLatin1String("8000");
        if (!raised)
            ms.expectModal(QStringLiteral("frmMarkUp"), [](QDialog*) {
                // Cancelling leaves the price alone, so the comparisons below see the line as the
                // after-time rule left it.
                QTest::mouseClick(form<frmMarkUp>().cmdCancel.data(), Qt::LeftButton);
                return 0;
            });
        typeLine(f, QStringLiteral("OR"), QStringLiteral("OR004"), QStringLiteral("2"));
        ms.verifyDone();
        QCOMPARE(f.mshflexEntry->TextMatrix(1, chgPrice), price);
        QCOMPARE(f.mshflexEntry->TextMatrix(1, chgAmount), amount);
        // Empty in both cases: the surcharge is not recorded as a mark-up, and a cancelled dialog
        // leaves no remark.
        QCOMPARE(f.mshflexEntry->TextMatrix(1, chgMarkUp), QString());
    }

    // The mark-up dialog, driven through its own controls, prices the procedure line.
    void markUp_data()
    {
        QTest::addColumn<bool>("useNew");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("tick");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("remark");
        // With "*" the value is a fraction added to the price: 8000 + 0.25 x 8000 = 10000. The
        // remark holds the percentage with a leading space, which is part of the expected text.
        QTest::newRow("fraction") << true << "*" << 0.25 << true << "10000"
                                  << " 25%";
        // With "+" the value is a sum of money: 8000 + 250 = 8250, and the remark is the bare sum.
        QTest::newRow("amount") << true << "+" << 250.0 << true << "8250"
                                << "250";
        // The older table holds the whole factor rather than the part added: 8000 x 1.2 = 9600.
        // The remark gives the added part, 20, without a percent sign.
        QTest::newRow("factor") << false << "" << 1.2 << true << "9600"
                                << "20";
        // The dialog comes up and is cancelled, so the looked-up price stands and the remark stays
        // empty.
        QTest::newRow("no mark-up") << true << "*" << 0.25 << false << "8000"
                                    << "";
    }
    void markUp()
    {
        QFETCH(bool, useNew);
        QFETCH(QString, operation);
        QFETCH(double, value);
        QFETCH(bool, tick);
        QFETCH(QString, price);
        QFETCH(QString, remark);
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET IsShowMarkUp = 1"));
        // The setting chooses the table the dialog reads. Just one of the two is filled here, so
        // reading the wrong one would offer no mark-up.
        if (useNew) {
            db().execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, Value) VALUES ('UseNewORMarkUp', '1')"));
            // The second mark-up has status 'I' and must not be offered. Its value of 9 would
            // raise the price far beyond the expected one if it were taken.
            db().execute(QStringLiteral("INSERT INTO STATION..tbORMarkUp (Description, MarkUp, Operation, Status) VALUES "
                                        "('HOLIDAY', ?, ?, 'A'), ('OLD RATE', 9, '*', 'I')"),
                         {value, operation});
        } else {
            db().execute(QStringLiteral("INSERT INTO STATION..tbMarkUp (MarkupName, MarkUp) VALUES ('HOLIDAY', ?)"), {value});
        }
        frmCharge& f = open();
        MessageScript ms;
        ms.expectModal(QStringLiteral("frmMarkUp"), [tick](QDialog*) {
            frmMarkUp& m = form<frmMarkUp>();
            // Row 0 is the heading, so two rows mean a single mark-up. QCOMPARE cannot be used
            // here, since it leaves with a plain return and this handler has to return a number.
            // On another count nothing is picked, and the rows that tick a mark-up then fail on
            // the price.
            if (m.mshFlexMarkUp->Rows() != 2)
                return 0; // only the active row is offered
            if (tick) {
                // The box is ticked and the row made current first, so that both are in place when
                // the button is clicked.
                m.chkMarkup->setChecked(true);
                m.mshFlexMarkUp->setRow(1);
                QTest::mouseClick(m.cmdOption.data(), Qt::LeftButton);
            } else {
                QTest::mouseClick(m.cmdCancel.data(), Qt::LeftButton);
            }
            return 0;
        });
        // No quantity is entered: the dialog belongs to the entry of the code, and the price is
        // already marked up at that point.
        enter(f, QStringLiteral("OR"));
        enter(f, QStringLiteral("OR004"));
        ms.verifyDone();
        QCOMPARE(f.mshflexEntry->TextMatrix(1, chgPrice), price);
        QCOMPARE(f.mshflexEntry->TextMatrix(1, chgMarkUp), remark);
    }

    // The answer to the question and the choice from the procedure list are recorded separately: Y
    // or N in chgMajorOp, and the picked procedure's code in chgDosage. The list is expected after
    // either answer, so a minor operation can be given a procedure too.
    void majorOperationTag_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("pick");
        QTest::addColumn<QString>("major");
        QTest::addColumn<QString>("procedure");
        QTest::newRow("major, picked") << int(vbYes) << true << "Y"
                                       << "P01";
        // Closing the list leaves the procedure empty but keeps the answer N.
        QTest::newRow("minor, list closed") << int(vbNo) << false << "N"
                                            << "";
    }
    void majorOperationTag()
    {
        QFETCH(int, answer);
        QFETCH(bool, pick);
        QFETCH(QString, major);
        QFETCH(QString, procedure);
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET IsAllowTaggingORPrc = 1"));
        db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoORProcedures (ItemID, ItemName) VALUES ('P01', 'APPENDECTOMY, OPEN')"));
        // Left set on purpose: if the form did not clear the earlier choice, closing the list
        // would put P99 on this line.
        gPickedProcedureID = QStringLiteral("P99"); // chosen on an earlier line
        frmCharge& f = open();
        MessageScript ms;
        // The second button is the default, so pressing Enter by reflex answers No.
        ms.expect(QStringLiteral("Is it a major operation?"), QStringLiteral("Confirmation"), vbQuestion | vbYesNo | vbDefaultButton2, answer);
        ms.expectModal(QStringLiteral("frmListProcedures"), [pick](QDialog*) {
            frmListProcedures& list = form<frmListProcedures>();
            // The row is selected even when the list is then closed, which shows that a selection
            // without the confirming button counts for nothing.
            list.mshFlexProcedures->setRow(1);
            QTest::mouseClick((pick ? list.cmdOption : list.cmdCancel).data(), Qt::LeftButton);
            return 0;
        });
        enter(f, QStringLiteral("OR"));
        enter(f, QStringLiteral("OR004"));
        ms.verifyDone();
        QCOMPARE(f.mshflexEntry->TextMatrix(1, chgMajorOp), major);
        // On an operating-room line the chgDosage cell carries the code of the procedure, not a
        // dosage.
        QCOMPARE(f.mshflexEntry->TextMatrix(1, chgDosage), procedure);
    }

    // Each row lists the statements that switch on one source of the price. The amount is read
    // before a quantity is entered, so it stands for one unit.
    void stockPriceSources_data()
    {
        QTest::addColumn<QStringList>("setup");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("amount");
        QTest::newRow("in-patient price") << QStringList{} << "350"
                                          << "350";
        // The company price needs the hospital's setting, an account on the patient, and a price
        // for this item at this location. With them in place 300 replaces the ordinary 350.
        QTest::newRow("company account")
            << QStringList{"UPDATE PATIENT_DATA..tbHospitalInfo SET IsCompanyPrice = 1",
                           "UPDATE PATIENT_DATA..tbPatient SET AccountNum = 'ACME'",
                           "INSERT INTO INVENTORY..tbInvCompanyPrice (ItemID, LocationID, CompanyPrice) VALUES ('1001', 'PH1', 300)"}
            << "300"
            << "300";
        // The mark-up goes into the amount and not into the unit price: the line shows 210, and
        // the amount is 210 + 10 % = 231.
        QTest::newRow("list cost")
            << QStringList{"UPDATE PATIENT_DATA..tbHospitalInfo SET isListCost = 1, clientname = 'TOQ'",
                           "UPDATE PATIENT_DATA..tbPatient2 SET AdmissionTypeID = 9",
                           "INSERT INTO STATION..tbCoMarkUp (Markup) VALUES (10)"}
            << "210"
            << "231";
    }
    void stockPriceSources()
    {
        QFETCH(QStringList, setup);
        QFETCH(QString, price);
        QFETCH(QString, amount);
        for (const QString& sql : setup)
            db().execute(sql);
        frmCharge& f = open();
        enter(f, QStringLiteral("PH"));
        enter(f, QStringLiteral("1001"));
        QCOMPARE(f.mshflexEntry->TextMatrix(1, chgPrice), price);
        QCOMPARE(f.mshflexEntry->TextMatrix(1, chgAmount), amount);
    }

    // The same window opened for a list-cost admission and then for an
    // ordinary one: the second is priced as on a fresh screen.
    void listCostPricingStaysWithItsPatient()
    {
        // The order matters. The UPDATE of tbPatient2 has no condition and reaches each patient
        // present, so the second patient is inserted after it and keeps admission type 1.
        for (const char* sql : {"UPDATE PATIENT_DATA..tbHospitalInfo SET isListCost = 1, clientname = 'TOQ'",
                                "UPDATE PATIENT_DATA..tbPatient2 SET AdmissionTypeID = 9",
                                "INSERT INTO STATION..tbCoMarkUp (Markup) VALUES (10)",
                                "INSERT INTO PATIENT_DATA..tbPatient (IdNum, HospNum, RoomID) VALUES ('240002', 'H0002', '301')",
                                "INSERT INTO PATIENT_DATA..tbPatient2 (IDNum, OkeyOR, AdmissionTypeID) VALUES ('240002', 1, 1)"})
            db().execute(QString::fromLatin1(sql));
        frmCharge& f = open();
        enter(f, QStringLiteral("PH"));
        enter(f, QStringLiteral("1001"));
        QCOMPARE(f.mshflexEntry->TextMatrix(1, chgAmount), QStringLiteral("231"));
        MessageScript ms;
        // A line is still on the screen, so clearing it asks first. The grid has to be empty
        // before the window takes another patient's line.
        ms.expect(QStringLiteral("Entered data will be cleared. Do you want to continue?"), vbYes);
        QTest::mouseClick(f.Command1(6), Qt::LeftButton);

        // A copy of the fixture's patient with just the two numbers changed, so a difference in
        // price comes from what the form looks up for 240002.
        ChargePatient other = patient();
        other.txtId = QStringLiteral("240002");
        other.txtPno = QStringLiteral("H0002");
        // The same form instance is handed the new patient; opening another one would hide state
        // left over from the first.
        QVERIFY(f.Set_Patient(other));
        // The flag and the mark-up are checked separately, since either one left behind could
        // price the next line wrongly. A leftover 10 % would make the amount 385 instead of 350.
        QVERIFY(!f.State().ListCostPatient);
        QVERIFY(f.State().ListCostMarkUp.isEmpty());
        enter(f, QStringLiteral("PH"));
        enter(f, QStringLiteral("1001"));
        QCOMPARE(f.mshflexEntry->TextMatrix(1, chgPrice), QStringLiteral("350"));
        QCOMPARE(f.mshflexEntry->TextMatrix(1, chgAmount), QStringLiteral("350"));
        // The quantity works the amount out again, a second place where an old mark-up could come
        // in: 2 x 350 = 700, against 770 with it.
        enter(f, QStringLiteral("2"));
        QCOMPARE(f.mshflexEntry->TextMatrix(1, chgAmount), QStringLiteral("700"));
    }

    // For the client that charges cash-basis patients, restricted codes are refused.
    void cashBasisRestriction_data()
    {
        QTest::addColumn<QString>("dept");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<bool>("refused");
        QTest::newRow("restricted stock item") << "PH"
                                               << "1001"
                                               << "UPDATE INVENTORY..tbInvMaster SET Unrestricted = 0" << true;
        QTest::newRow("unrestricted stock item") << "PH"
                                                 << "1001"
                                                 << "" << false;
        // A service on which nothing has been set counts as restricted; it takes an explicit 1 to
        // let it through, as the next row shows.
        QTest::newRow("service without a flag") << "OR"
                                                << "OR004"
                                                << "" << true;
        QTest::newRow("unrestricted service") << "OR"
                                              << "OR004"
                                              << "UPDATE BUILD_FILE..tbCoOtherRevenue SET Unrestricted = 1" << false;
    }
    void cashBasisRestriction()
    {
        QFETCH(QString, dept);
        QFETCH(QString, code);
        QFETCH(QString, setup);
        QFETCH(bool, refused);
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET clientname = 'ZUB'"));
        // OkeyOR = 0 puts the patient on a cash basis. The client name and this flag are both set
        // in each row, so the rows differ just in the item's own restriction.
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET OkeyOR = 0"));
        if (!setup.isEmpty())
            db().execute(setup);
        frmCharge& f = open();
        enter(f, dept);
        // The restriction is tested on the code and not on the department, so the message is
        // scripted between the two entries.
        MessageScript ms;
        if (refused)
            ms.expect(QStringLiteral("This ITEM/SERVICE/EXAM is restricted for cash basis patients."), QStringLiteral("Notification"),
                      vbExclamation, vbOK);
        enter(f, code);
        ms.verifyDone();
        // A refused code leaves the line without a description, and an accepted one fills it, so
        // one comparison serves both outcomes.
        QCOMPARE(f.mshflexEntry->TextMatrix(1, chgDesc).isEmpty(), refused);
    }

    // The meal is a sum added to the line's amount, not to its unit price, and saving writes a log
    // entry with the item, the sum and the remark.
    void doctorsMeal_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("price"); // typed over the looked-up one, empty when not
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("logged");
        // 8000 + 500 = 8500, with both the sum and the remark in the log text.
        QTest::newRow("meal given") << true << ""
                                    << "8500"
                                    << "DOCTOR MEAL:C1234O:OR004:500:LUNCH FOR 2";
        // The entry is still logged, with a sum of 0 and an empty remark, and the amount stays
        // 8000.
        QTest::newRow("dialog closed") << false << ""
                                       << "8000"
                                       << "DOCTOR MEAL:C1234O:OR004:0:";
        // The typed price replaces the looked-up 8000 while the meal stays on the line: 9000 + 500
        // = 9500.
        QTest::newRow("price typed after the meal") << true << "9000"
                                                    << "9500"
                                                    << "DOCTOR MEAL:C1234O:OR004:500:LUNCH FOR 2";
    }
    void doctorsMeal()
    {
        QFETCH(bool, accept);
        QFETCH(QString, price);
        QFETCH(QString, amount);
        QFETCH(QString, logged);
        db().execute(QStringLiteral("INSERT INTO STATION..tbNursing_Settings (ORDRMealDoctors) VALUES (1)"));
        if (!price.isEmpty())
            db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET IsAllowEditAmount = 1"));
        frmCharge& f = open();
        MessageScript ms;
        ms.expectModal(QStringLiteral("frmMeals"), [accept](QDialog* dlg) {
            frmMeals& m = form<frmMeals>();
            // The fields are filled before the dialog is closed as well, so that row shows that
            // what was typed is dropped unless it is confirmed.
            m.txtAmount->setText(QStringLiteral("500"));
            m.txtRemarks->setText(QStringLiteral("LUNCH FOR 2"));
            if (accept)
                QTest::mouseClick(m.cmdOk.data(), Qt::LeftButton);
            else
                dlg->close(); // from its title bar
            return 0;
        });
        typeLine(f, QStringLiteral("OR"), QStringLiteral("OR004"), QStringLiteral("1"));
        if (!price.isEmpty()) {
            // The price is entered after typeLine() has gone through the meal dialog, so the
            // amount worked out here has to include a meal already given.
            QCOMPARE(f.Editor()->col(), int(chgPrice));
            enter(f, price);
        }
        QCOMPARE(f.mshflexEntry->TextMatrix(1, chgAmount), amount);
        expectSave(ms, true);
        QTest::mouseClick(f.Command1(0), Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbStationLogs WHERE Remarks = ?"), {logged}), 1);
    }

    // Another workstation moves the patient from 301 (class C) to 302
    // (class I) while a line is on the screen; Refresh takes the room the
    // patient is in now and prices the line again for it, saying so: the
    // rate of 302's class, the line's STAT answer and doctors' meal as the
    // line had them. A price typed over the rate stays the user's, and the
    // notice says so; a stock item costs the same in any room.
    void linePricedAgainForThePresentRoom_data()
    {
        QTest::addColumn<QStringList>("line");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QStringList>("priced"); // unit price, amount, price as looked up
        QTest::addColumn<QString>("said");
        const QString recovery = QStringLiteral("RECOVERY ROOM: 1200.00 is now 1800.00");
        // The old line is 2 x 1200 = 2400 and the new one 2 x 1800 = 3600. The looked-up price in
        // the last cell moves to 1800 too, so the line does not appear to have a typed price.
        QTest::newRow("priced by the room") << QStringList{"OR", "OR010", "RECOVERY ROOM", "2", "1200", "2400", "", "", "", "1200"} << ""
                                            << QStringList{"1800", "3600", "1800"} << recovery;
        // The surcharge is 50 % of one unit's price, not of the whole line: 2 x 1200 + 600 = 3000
        // before the move, 2 x 1800 + 900 = 4500 after it.
        QStringList stat{"OR", "OR010", "RECOVERY ROOM", "2", "1200", "3000", "", "", "", "1200"};
        // The list fills the grid's cells from left to right, so the eleven empty strings are
        // padding that puts the Y in the cell of the STAT answer. A column added to the grid
        // before it would shift this.
        stat << QStringList(11) << "Y";
        QTest::newRow("STAT surcharge") << stat << "UPDATE PATIENT_DATA..tbHospitalInfo SET isstat = 1, CashStatRate = 50"
                                        << QStringList{"1800", "4500", "1800"} << recovery;
        // The unit price of 1500 differs from the looked-up 1200. Both stay as they are, and the
        // new rate of 1800 appears just in the notice.
        QTest::newRow("price typed over") << QStringList{"OR", "OR010", "RECOVERY ROOM", "2", "1500", "3000", "", "", "", "1200", "SUPER01"}
                                          << "" << QStringList{"1500", "3000", "1200"}
                                          << "RECOVERY ROOM: kept its typed price 1500.00 (1800.00 in this room)";
        // The meal's 300 is added once, whatever the quantity: 2 x 1200 + 300 = 2700 becomes 2 x
        // 1800 + 300 = 3900.
        QStringList meal{"OR", "OR010", "RECOVERY ROOM", "2", "1200", "2700", "", "", "", "1200"};
        meal << QStringList(9) << "300"
             << "LUNCH";
        QTest::newRow("doctors' meal") << meal << "INSERT INTO STATION..tbNursing_Settings (ORDRMealDoctors) VALUES (1)"
                                       << QStringList{"1800", "3900", "1800"} << recovery;
        // The patient has moved, so a notice still comes, but with the wording for charges that
        // cost the same.
        QTest::newRow("stock item") << QStringList{"PH", "1001", "CEFAZOLIN", "2", "350", "700", "PH1", "", "", "350"} << ""
                                    << QStringList{"350", "700", "350"} << QString();
    }
    void linePricedAgainForThePresentRoom()
    {
        QFETCH(QStringList, line);
        QFETCH(QString, setup);
        QFETCH(QStringList, priced);
        QFETCH(QString, said);
        db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoOtherRevenue (OtherRevenueID, Description, OtherSectionID, SectionID, "
                                    "ORSection, RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH, RateI) VALUES "
                                    "('OR010', 'RECOVERY ROOM', 'OR', '', '', 900, 1000, 1200, 1300, 1400, 1500, 1600, 1700, 1800)"));
        if (!setup.isEmpty())
            db().execute(setup);
        frmCharge& f = open();
        putLine(f, 1, line);
        f.Text1->setText(QStringLiteral("C, %1").arg(line.at(4))); // as pricing the line showed it
        // The move comes after the form is open and the line is on it. Made earlier, it would
        // leave the form starting in room 302 with nothing to price again.
        transferTo302();
        MessageScript ms;
        ms.expect(QStringLiteral("The patient is now in room 302: ")
                      + (said.isEmpty() ? QStringLiteral("the charges entered cost the same there.")
                                        : QStringLiteral("the charges entered were priced again for it.\r\n\r\n") + said)
                      + QStringLiteral("\r\n\r\nPlease check them and save again."),
                  QStringLiteral("Notification"), vbInformation, vbOK);
        QTest::mouseClick(f.Command1(3), Qt::LeftButton);
        ms.verifyDone();
        FlexGrid& g = *f.mshflexEntry;
        QCOMPARE(f.txtRoom->text(), QStringLiteral("302"));
        // The extra parentheses keep the commas inside the braces from being read as further
        // arguments of the macro.
        QCOMPARE((QStringList{g.TextMatrix(1, chgPrice), g.TextMatrix(1, chgAmount), g.TextMatrix(1, chgFirstPrice)}), priced);
        QCOMPARE(g.TextMatrix(1, chgQty), QStringLiteral("2"));
        QVERIFY2(f.Text1->text().isEmpty(), "the old room's rate is still shown");
        // Refreshed again in the same room, nothing changes and nothing is said.
        QTest::mouseClick(f.Command1(3), Qt::LeftButton);
        ms.verifyDone();
        // Pricing again must start from the rate and not from the last amount, or the surcharge or
        // the meal would be added a second time.
        QCOMPARE(g.TextMatrix(1, chgAmount), priced.at(1));
    }

    // The STAT surcharge is added to the amount the line was priced at, so an
    // oxygen reading keeps its price.
    void statSurcharge_data()
    {
        QTest::addColumn<QString>("dept");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("amount");
        // The rate of 30 % is taken on one unit and added to the line: 3 x 350 = 1050, plus 0.30 x
        // 350 = 105, gives 1155. Taken on the whole amount it would be 1365.
        QTest::newRow("three units") << "PH"
                                     << "1001"
                                     << "3"
                                     << "1155";
        QTest::newRow("oxygen reading") << "OX"
                                        << "OX001"
                                        << "1"
                                        << "1400";
    }
    void statSurcharge()
    {
        QFETCH(QString, dept);
        QFETCH(QString, item);
        QFETCH(QString, qty);
        QFETCH(QString, amount);
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET isstat = 1, CashStatRate = 30"));
        frmCharge& f = open();
        MessageScript ms;
        if (dept == QLatin1String("OX")) {
            // The oxygen line brings up its own question and the reading dialog ahead of the STAT
            // question, so the amount from the reading exists before the surcharge is added to it.
            ms.expect(QStringLiteral("Is this a PSI Oxygen?"), vbYes);
            ms.expectModal(QStringLiteral("frmPSIReading"), [](QDialog*) {
                frmPSIReading& r = form<frmPSIReading>();
                r.txtInitialReading->setText(QStringLiteral("2000"));
                r.txtLastReading->setText(QStringLiteral("1750"));
                r.lblExit1->click();
                return 0;
            });
        }
        ms.expect(QStringLiteral("Is it Stat/Holiday?"), QStringLiteral("Confirmation"), vbQuestion | vbYesNo | vbDefaultButton2, vbYes);
        typeLine(f, dept, item, qty);
        ms.verifyDone();
        QCOMPARE(f.mshflexEntry->TextMatrix(1, chgAmount), amount);
        // The global holds the last answer given, besides what the line itself shows.
        QCOMPARE(gStatAnswer, QStringLiteral("Y"));
    }

    // A line's amount is worked out whole from its price, quantity and
    // surcharges and rounded to the centavo once, where rounding each part
    // first would put it a centavo off: on the screen, on the stock card
    // and on the slip.
    void amountRoundedOnce_data()
    {
        QTest::addColumn<QString>("qty");
        QTest::addColumn<int>("statRate"); // 0: no STAT question
        QTest::addColumn<bool>("listCost");
        QTest::addColumn<QString>("amount");
        // 67.875 for the quantity and 13.575 for the surcharge make 81.45. Rounded separately,
        // 67.88 + 13.58 would come to 81.46.
        QTest::newRow("1.5 at 45.25, STAT 30 %") << "1.5" << 30 << false << "81.45";
        // 56.5625 + 2.2625 = 58.825, exactly half a centavo, which has to go up to 58.83. Rounding
        // the parts first gives 56.56 + 2.26 = 58.82.
        QTest::newRow("1.25 at 45.25, STAT 5 %: a half up") << "1.25" << 5 << false << "58.83";
        // 67.875 x 1.10 = 74.6625, so 74.66. Rounding to 67.88 before the mark-up would give
        // 74.67.
        QTest::newRow("1.5 at 45.25, list cost 10 %") << "1.5" << 0 << true << "74.66";
    }
    void amountRoundedOnce()
    {
        QFETCH(QString, qty);
        QFETCH(int, statRate);
        QFETCH(bool, listCost);
        QFETCH(QString, amount);
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, Value) VALUES ('ORDecimalQty', '1')"));
        // The selling price and the average cost are set alike, so the list-cost row starts from
        // the same 45.25 as the STAT rows.
        db().execute(QStringLiteral("UPDATE INVENTORY..tbInvMaster SET SellingPriceIn = 45.25, AverageCost = 45.25 WHERE ItemID = '1001'"));
        if (statRate)
            db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET isstat = 1, CashStatRate = ?"), {statRate});
        if (listCost)
            for (const char* sql : {"UPDATE PATIENT_DATA..tbHospitalInfo SET isListCost = 1, clientname = 'TOQ'",
                                    "UPDATE PATIENT_DATA..tbPatient2 SET AdmissionTypeID = 9",
                                    "INSERT INTO STATION..tbCoMarkUp (Markup) VALUES (10)"})
                db().execute(QString::fromLatin1(sql));
        frmCharge& f = open();
        MessageScript ms;
        if (statRate)
            ms.expect(QStringLiteral("Is it Stat/Holiday?"), vbYes);
        typeLine(f, QStringLiteral("PH"), QStringLiteral("1001"), qty);
        ms.verifyDone();
        // Neither the surcharge nor the mark-up shows in the unit price; they are part of the
        // amount alone.
        QCOMPARE(f.mshflexEntry->TextMatrix(1, chgPrice), QStringLiteral("45.25"));
        QCOMPARE(f.mshflexEntry->TextMatrix(1, chgAmount), amount);
        expectSave(ms, false);
        QTest::mouseClick(f.Command1(0), Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbInvStockCard WHERE ItemID = '1001' AND Amount = CAST(? AS NUMERIC)"),
                       {amount}),
                 1);
        // Checked before it is used: if no slip was printed, the test ends here instead of
        // dereferencing an empty pointer.
        QVERIFY(gReport);
        const QString slip = gReport->toText();
        QVERIFY2(slip.contains(amount), qPrintable(slip));
    }

    // A unit price that a rate or a mark-up runs past the centavo shows to
    // the centavo, but the line's amount is worked from the whole price and
    // rounded once, as the second operation's discount and the instrument
    // handling fee are: the screen and the stored line come to the price
    // worked out times the quantity, where rounding each step first put
    // them a centavo off. The price entered again unchanged keeps it.
    void raisedPriceAmountRoundedOnce_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("dept");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("amount");
        // 1.5 x 23,400.195 = 35,100.2925.
        QTest::newRow("holiday rate 30 %, 1.5 at 18,000.15") << "after time"
                                                             << "OR"
                                                             << "OR007"
                                                             << "23400.2"
                                                             << "35100.29";
        // The editor offers the rounded 23400.2. Entering it unchanged must not turn it into the
        // real price, so the amount still comes from 23400.195.
        QTest::newRow("holiday rate, the price entered again") << "after time, price entered"
                                                               << "OR"
                                                               << "OR007"
                                                               << "23400.2"
                                                               << "35100.29";
        QTest::newRow("mark-up 30 %, 1.5 at 18,000.15") << "mark-up"
                                                        << "OR"
                                                        << "OR007"
                                                        << "23400.2"
                                                        << "35100.29";
        // 1.5 x 990.165 = 1,485.2475.
        QTest::newRow("international rate, 1.5 at 900.15") << "international"
                                                           << "OR"
                                                           << "OR008"
                                                           << "990.17"
                                                           << "1485.25";
        // 900.15 - 450.075 = 450.075, written 450.08; 1.5 x 450.08 = 675.12.
        QTest::newRow("second operation 50 %, 1.5 at 900.15") << "second operation"
                                                              << "OR"
                                                              << "OR008"
                                                              << "450.08"
                                                              << "675.12";
        // 1.5 x (1.5 x 45.25) = 101.8125.
        QTest::newRow("instrument fee 1.5, 1.5 at 45.25") << "instrument fee"
                                                          << "CS"
                                                          << "2001"
                                                          << "45.25"
                                                          << "101.81";
    }
    void raisedPriceAmountRoundedOnce()
    {
        QFETCH(QString, rule);
        QFETCH(QString, dept);
        QFETCH(QString, item);
        QFETCH(QString, price);
        QFETCH(QString, amount);
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, Value) VALUES ('ORDecimalQty', '1')"));
        // The rate is the same in each class, so the patient's room has no part in the results.
        db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoOtherRevenue (OtherRevenueID, Description, OtherSectionID, SectionID, "
                                    "ORSection, RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH, RateI) VALUES "
                                    "('OR007', 'CHOLECYSTECTOMY', 'OR', 'PRC', 'P', 18000.15, 18000.15, 18000.15, 18000.15, 18000.15, "
                                    "18000.15, 18000.15, 18000.15, 18000.15), "
                                    "('OR008', 'EXCISION', 'OR', 'PRC', 'P', 900.15, 900.15, 900.15, 900.15, 900.15, 900.15, 900.15, "
                                    "900.15, 900.15)"));
        db().execute(QStringLiteral("UPDATE INVENTORY..tbInvMaster SET SellingPriceIn = 45.25 WHERE ItemID = '2001'"));
        MessageScript ms;
        // The ending of the rule's name adds the step of entering the price again, while its
        // beginning still selects the after-time settings below.
        const bool priceEntered = rule.endsWith(QLatin1String("price entered"));
        if (priceEntered)
            db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET IsAllowEditAmount = 1"));
        if (rule.startsWith(QLatin1String("after time"))) {
            // The 24-hour window applies the rate whatever the hour of the run, so no holiday has
            // to be inserted.
            db().execute(QStringLiteral("INSERT INTO STATION..tbNursing_Settings (AllowAfterTimeRate, ORAfterTime, ORAfterTimeRate, "
                                        "AutoORMarkUp, AfterTimeStatHours) VALUES (1, '0700', 30, 1, 24)"));
        } else if (rule == QLatin1String("mark-up")) {
            db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET IsShowMarkUp = 1"));
            db().execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, Value) VALUES ('UseNewORMarkUp', '1')"));
            db().execute(QStringLiteral("INSERT INTO STATION..tbORMarkUp (Description, MarkUp, Operation, Status) VALUES ('HOLIDAY', 0.3, '*', 'A')"));
            pickFirstMarkUp(ms);
        } else if (rule == QLatin1String("international")) {
            db().execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, Value) VALUES ('ORAllowInternationalRate', '1')"));
            db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET isInternational = 'Y'"));
        } else if (rule == QLatin1String("second operation")) {
            db().execute(QStringLiteral("INSERT INTO STATION..tbNursing_Settings (SecProcPercentDiscount) VALUES (50)"));
            ms.expectContaining(QStringLiteral("Would you like to tag this operation as patient's second operation?"), vbYes);
        } else {
            db().execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, Value) VALUES ('ORInstrumentRevID', 'CS'), "
                                        "('ORInstrumentHandlingFeeRate', '1.5')"));
        }
        frmCharge& f = open();
        typeLine(f, dept, item, QStringLiteral("1.5"));
        if (priceEntered) {
            QCOMPARE(f.Editor()->col(), int(chgPrice));
            // Sends back whatever text the editor itself presents, as a user does by pressing
            // Enter on it.
            enter(f, f.txtEntry->text());
        }
        ms.verifyDone();
        QCOMPARE(f.mshflexEntry->TextMatrix(1, chgPrice), price);
        QCOMPARE(f.mshflexEntry->TextMatrix(1, chgAmount), amount);
        // The flag is true where an operating-room line is saved and false for stock lines, here
        // and in the other tests.
        expectSave(ms, dept == QLatin1String("OR"));
        QTest::mouseClick(f.Command1(0), Qt::LeftButton);
        ms.verifyDone();
        // Operating-room lines are posted to the nurses' log and stock lines to the stock card.
        // The table's name goes into the text by arg() because a query parameter can stand for a
        // value but not for a table.
        const QString table = dept == QLatin1String("OR") ? QStringLiteral("STATION..tbNurseLogBook") : QStringLiteral("INVENTORY..tbInvStockCard");
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ItemID = ? AND Quantity = 1.5 AND Amount = CAST(? AS NUMERIC)").arg(table),
                       {item, amount}),
                 1);
    }

    // A price entered after the STAT question keeps the line's own answer:
    // Enter on the unchanged price keeps the surcharge the user confirmed,
    // a new price takes it at that price, and a line answered No takes none.
    // What the line shows is what is posted.
    void statAnswerKeptOnTheUnitPrice_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("amount");
        // 2 x 8000 plus 30 % of one unit, 2400, makes 18400. Losing the answer on the price entry
        // would leave 16000.
        QTest::newRow("STAT, price unchanged") << int(vbYes) << "8000"
                                               << "18400";
        // The surcharge is worked out at the new price too: 2 x 9000 + 2700 = 20700. Keeping the
        // old 2400 would give 20400.
        QTest::newRow("STAT, another price") << int(vbYes) << "9000"
                                             << "20700";
        QTest::newRow("not STAT") << int(vbNo) << "8000"
                                  << "16000";
    }
    void statAnswerKeptOnTheUnitPrice()
    {
        QFETCH(int, answer);
        QFETCH(QString, typed);
        QFETCH(QString, amount);
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET isstat = 1, CashStatRate = 30, IsAllowEditAmount = 1"));
        frmCharge& f = open();
        MessageScript ms;
        ms.expect(QStringLiteral("Is it Stat/Holiday?"), QStringLiteral("Confirmation"), vbQuestion | vbYesNo | vbDefaultButton2, answer);
        typeLine(f, QStringLiteral("OR"), QStringLiteral("OR004"), QStringLiteral("2"));
        ms.verifyDone();
        // The question was answered while the quantity was entered, and verifyDone() has confirmed
        // that before the price is touched. No second question is scripted for the price.
        QCOMPARE(f.Editor()->col(), int(chgPrice));
        enter(f, typed);
        QCOMPARE(f.mshflexEntry->TextMatrix(1, chgAmount), amount);
        expectSave(ms, true);
        QTest::mouseClick(f.Command1(0), Qt::LeftButton);
        ms.verifyDone();
        // The helper is used here to read the posted amount itself as a whole number, not to count
        // rows.
        QCOMPARE(count(QStringLiteral("SELECT Amount FROM STATION..tbNurseLogBook WHERE ItemID = 'OR004'")), amount.toInt());
    }

    // Choosing the STAT option fills in lines whose amount is 0. Lines marked P get a quarter
    // more, an unmarked line gets plain price times quantity, and a line that already has an
    // amount is left alone.
    void statOptionPricesLinesWithoutAmount()
    {
        frmCharge& f = open();
        putLine(f, 1, {"OR", "OR004", "APPENDECTOMY", "2", "100", "0", "", "", "P"});
        putLine(f, 2, {"OR", "OR009", "RECOVERY", "2", "100", "0", "", "", ""});
        putLine(f, 3, {"OR", "OR010", "SCRUB", "2", "100", "300", "", "", "P"});
        // A quarter more of a part of a unit is rounded to the centavo once.
        putLine(f, 4, {"OR", "OR011", "DRAPES", "1.5", "45.25", "0", "", "", "P"});
        // The stored setting and the global are changed together, so the form finds the same
        // answer whichever of them it consults.
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET IsShowAmount = 0"));
        gIsShowAmount = false; // amounts of 0 count as complete lines
        // In Qt, click() does nothing on a disabled button, and disabling a frame disables the
        // controls inside it.
        f.fraStat->setEnabled(true); // as after a completed line
        f.optStat0->click();
        // 2 x 100 = 200, and a quarter more is 250. The second line has the same figures without
        // the P and stays at 200.
        QCOMPARE(f.mshflexEntry->TextMatrix(1, chgAmount), QStringLiteral("250"));
        QCOMPARE(f.mshflexEntry->TextMatrix(2, chgAmount), QStringLiteral("200"));
        // The amount of 300 is neither worked out again as 250 nor raised by a quarter to 375.
        QCOMPARE(f.mshflexEntry->TextMatrix(3, chgAmount), QStringLiteral("300"));
        // 1.5 x 45.25 x 1.25 = 84.84375, so 84.84. Rounding to 67.88 before the quarter would give
        // 84.85.
        QCOMPARE(f.mshflexEntry->TextMatrix(4, chgAmount), QStringLiteral("84.84"));
    }
};

// Supplies main() and the application object that the forms need. The class with Q_OBJECT is
// declared in a .cpp file, so its generated moc code has to be included after it; without that the
// program would not link.
QTEST_MAIN(TestChargePricing)
#include "test_chargepricing.moc"
