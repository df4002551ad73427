// The charge screen: lines typed through the real grid and cell editor,
// posted by the Save button, the slip printed and the posted list; the
// packages, the refusals of a save and of the screen's opening.
#include "support/typednumbers.h"
#include "support/typeover.h"
#include "charges/chargescreen.h"
#include "entry/chargedialogs.h"
#include "charges/frmListPackage.h"
#include "charges_fixture.h"
#include "support/scenario.h"
#include "platform/db/procedures.h"
#include "shared/modReports.h"
#include "shared/modUserRights.h"
#include "support/press.h"

#include <QDialog>
#include <QTreeWidget>

using namespace chargesfixture;

class TestChargeScreen : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        start();
    }
    void cleanup()
    {
        Forms::destroyAll();
        gReport.reset();
    }

    // On the workstation's screen the header shows the patient's whole name,
    // and the membership as the chart gives it, without a blank in front.
    void headerShowsTheWholeName()
    {
        ChargePatient p = patient();
        p.txtPatient = QStringLiteral("ALCANTARA, EVELYN BUENAVENTURA");
        p.Philhealth = QStringLiteral(" MEMBER ");
        p.txtDoctor1 = QStringLiteral("DELA CRUZ-MONTEMAYOR, MARIA CONCEPCION VILLANUEVA");
        p.txtDoctor2 = p.txtDoctor1;
        p.txtDoctor3 = p.txtDoctor1;
        p.txtDiagnosis = QStringLiteral("COMMUNITY-ACQUIRED PNEUMONIA, MODERATE RISK");
        frmCharge& f = form<frmCharge>();
        f.Load();
        QVERIFY(f.Set_Patient(p));
        f.window()->resize(1366, 640);
        f.window()->show();
        QCoreApplication::processEvents();
        for (QLineEdit* box : {f.txtPatient.data(), f.txtDoctor1.data(), f.txtDoctor2.data(), f.txtDoctor3.data(), f.txtDiagnosis.data()}) {
            const int needed = box->fontMetrics().horizontalAdvance(box->text());
            QVERIFY2(needed + 8 <= box->width(),
                     qPrintable(QStringLiteral("%1: %2 of %3").arg(box->objectName()).arg(needed).arg(box->width())));
        }
        QCOMPARE(f.lblPhilhealth1->text(), QStringLiteral("MEMBER "));
    }

    void newScreenWaitsForDepartment()
    {
        frmCharge& f = open();
        QCOMPARE(f.mshflexEntry->Rows(), 2);
        QCOMPARE(f.mshflexEntry->TextMatrix(1, chgLine), QStringLiteral("1"));
        QVERIFY(f.Editor()->isEditing());
        QCOMPARE(f.Editor()->col(), int(chgDept));
        QCOMPARE(f.lblMessage->text(), QStringLiteral("Enter Department Code."));
        // Nothing opens ahead of the department and the item.
        f.mshflexEntry->setCol(chgQty);
        f.mshflexEntry_EnterCell();
        QCOMPARE(f.Editor()->col(), int(chgDept));
    }

    void keyFilters()
    {
        frmCharge& f = open();
        QTest::keyClicks(f.txtEntry, QStringLiteral("p'h"));
        QCOMPARE(f.txtEntry->text(), QStringLiteral("PH"));
        QTest::keyClick(f.txtEntry, Qt::Key_Return);
        enter(f, QStringLiteral("1001"));
        QCOMPARE(f.Editor()->col(), int(chgQty));
        f.txtEntry->clear();
        QTest::keyClicks(f.txtEntry, QStringLiteral("2a./"));
        QCOMPARE(f.txtEntry->text(), QStringLiteral("2./"));
    }

    void unknownDepartmentKeepsOldCode()
    {
        frmCharge& f = open();
        MessageScript ms;
        ms.expect(QStringLiteral("Department code does not exist. Please refer to the list of department codes."), QStringLiteral("Notification"),
                  vbInformation, vbOK);
        enter(f, QStringLiteral("ZZ"));
        QCOMPARE(f.mshflexEntry->TextMatrix(1, chgDept), QString());
        QCOMPARE(f.Editor()->col(), int(chgDept));
        QCOMPARE(f.txtEntry->text(), QStringLiteral("ZZ"));
    }

    void stockItemRefusals_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown") << "9999"
                                 << "Item code does not exist.";
        QTest::newRow("inactive") << "1002"
                                  << "Record is inactive. Please enter an active item.";
    }
    void stockItemRefusals()
    {
        QFETCH(QString, code);
        QFETCH(QString, message);
        frmCharge& f = open();
        enter(f, QStringLiteral("PH"));
        MessageScript ms;
        ms.expect(message);
        enter(f, code);
        QCOMPARE(f.mshflexEntry->TextMatrix(1, chgDesc), QString());
        QCOMPARE(f.mshflexEntry->Rows(), 2);
    }

    // The same item twice under one department is refused, whichever line
    // holds it first: a filled last line (as the package picker leaves the
    // grid) counts like any other.
    void duplicateItemIsRefused()
    {
        frmCharge& f = open();
        putLine(f, 1, {"CS"});
        putLine(f, 2, {"CS", "2001", "GAUZE", "1", "25", "25", "CS1"});
        QCOMPARE(f.mshflexEntry->Rows(), 3);
        f.Show_EntryEditor(chgItem, 1);
        f.mshflexEntry->setRow(1);
        MessageScript ms;
        ms.expect(QStringLiteral("Can't charge the same Medicine/Supply."));
        enter(f, QStringLiteral("2001"));
        ms.verifyDone();
        QCOMPARE(f.mshflexEntry->TextMatrix(1, chgItem), QString());
    }

    // With dosages on, a medicine takes its dosage and the dosage's daily quantity.
    void dosageOfAMedicine_data()
    {
        QTest::addColumn<bool>("pick");
        QTest::newRow("picked") << true;
        QTest::newRow("not picked") << false;
    }
    void dosageOfAMedicine()
    {
        QFETCH(bool, pick);
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, Value) VALUES ('ORShowDosagePostMedicines', '1')"));
        db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoDosage (DosageID, Dosage, Frequency) VALUES ('TID', 'THREE TIMES A DAY', '3')"));
        frmCharge& f = open();
        enter(f, QStringLiteral("PH"));
        MessageScript ms;
        ms.expectModal(QStringLiteral("frmCodeSearch"), [pick](QDialog* dlg) {
            if (pick) {
                dlg->findChild<FlexGrid*>(QStringLiteral("grdList"))->setRow(1);
                dlg->findChild<QPushButton*>(QStringLiteral("cmdSelect"))->click();
            } else {
                dlg->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
            }
            return 0;
        });
        if (!pick)
            ms.expect(QStringLiteral("DOSAGE ID for CEFAZOLIN is empty. The system can't process the specified item."));
        enter(f, QStringLiteral("1001"));
        ms.verifyDone();
        QCOMPARE(f.mshflexEntry->TextMatrix(1, chgDosage), pick ? QStringLiteral("TID") : QString());
        QCOMPARE(f.mshflexEntry->TextMatrix(1, chgQty), pick ? QStringLiteral("3") : QStringLiteral("1"));
        QCOMPARE(f.Editor()->col(), pick ? int(chgQty) : int(chgItem));
    }

    void quantityRefusals_data()
    {
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("message");
        QTest::newRow("zero") << "0"
                              << "Quantity should be greater than zero(0).";
        QTest::newRow("fraction") << "1.5"
                                  << "You are only allowed to enter whole number for quantity.";
        QTest::newRow("above stock") << "11"
                                     << "Stock is not enough for the quantity entered. Remaining stock is: 10";
        QTest::newRow("above 9,999") << "10000"
                                     << "Quantity should not be more than 9,999.";
        QTest::newRow("pasted, far too many") << "99999999999999999999"
                                              << "Quantity should not be more than 9,999.";
    }
    void quantityRefusals()
    {
        QFETCH(QString, qty);
        QFETCH(QString, message);
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET AllowZeroOnHand = 1"));
        frmCharge& f = open();
        enter(f, QStringLiteral("PH"));
        enter(f, QStringLiteral("1001"));
        MessageScript ms;
        ms.expect(message);
        enter(f, qty);
        QVERIFY(f.mshflexEntry->TextMatrix(1, chgQty) != qty);
        QCOMPARE(f.mshflexEntry->TextMatrix(1, chgAmount), QStringLiteral("350"));
    }

    // The keys of a quantity cell take digits, the point and the comma only,
    // and text typed or pasted into it that is no number is refused in the screen's own words for what it
    // reads as: nothing above zero ("nan", "inf"), more than a line holds
    // ("1e999"), or, where the cell takes 2.5, no number a quantity is
    // written in. The line keeps its quantity and amount. An oxygen line
    // charged by the hour takes fractions and zero, but no such text either.
    void quantityTextNotANumber_data()
    {
        QTest::addColumn<QString>("dept");
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("decimals");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("words");
        QTest::addColumn<bool>("typed");
        const QString zero = QStringLiteral("Quantity should be greater than zero(0).");
        const QString whole = QStringLiteral("You are only allowed to enter whole number for quantity.");
        const QString tooMany = QStringLiteral("Quantity should not be more than 9,999.");
        const QString notANumber = QStringLiteral("Quantity should be a number with at most four decimals.");
        const QString comma = QStringLiteral("Quantity should be written with a decimal point, not a comma: 2.5, not 2,5.");
        QTest::newRow("medicine, nan") << "PH"
                                       << "1001" << false << "nan" << zero << false;
        QTest::newRow("medicine, -Infinity") << "PH"
                                             << "1001" << false << "-Infinity" << zero << false;
        QTest::newRow("medicine, 1e999") << "PH"
                                         << "1001" << false << "1e999" << whole << false;
        QTest::newRow("medicine, decimals allowed, nan") << "PH"
                                                         << "1001" << true << "nan" << zero << false;
        QTest::newRow("medicine, decimals allowed, inf") << "PH"
                                                         << "1001" << true << "inf" << zero << false;
        QTest::newRow("medicine, decimals allowed, 1e999") << "PH"
                                                           << "1001" << true << "1e999" << tooMany << false;
        QTest::newRow("medicine, decimals allowed, 1e308") << "PH"
                                                           << "1001" << true << "1e308" << tooMany << false;
        QTest::newRow("medicine, decimals allowed, 1e-9") << "PH"
                                                          << "1001" << true << "1e-9" << notANumber << false;
        QTest::newRow("oxygen hours, NaN") << "OX"
                                           << "OX001" << false << "NaN" << notANumber << false;
        QTest::newRow("oxygen hours, inf") << "OX"
                                           << "OX001" << false << "inf" << notANumber << false;
        QTest::newRow("oxygen hours, 1e999") << "OX"
                                             << "OX001" << false << "1e999" << tooMany << false;
        QTest::newRow("oxygen hours, 1e-9") << "OX"
                                            << "OX001" << false << "1e-9" << notANumber << false;
        // A comma that is no thousands mark is no number, never its digits
        // run together (25).
        QTest::newRow("medicine, 2,5") << "PH"
                                       << "1001" << false << "2,5" << whole << false;
        QTest::newRow("medicine, decimals allowed, 2,5") << "PH"
                                                         << "1001" << true << "2,5" << comma << false;
        QTest::newRow("medicine, decimals allowed, 0,5") << "PH"
                                                         << "1001" << true << "0,5" << comma << false;
        QTest::newRow("oxygen hours, 2,5") << "OX"
                                           << "OX001" << false << "2,5" << comma << false;
        // Typed, the comma reaches the cell as it does pasted.
        QTest::newRow("medicine, 2,5 typed") << "PH"
                                             << "1001" << false << "2,5" << whole << true;
        QTest::newRow("medicine, decimals allowed, 2,5 typed") << "PH"
                                                               << "1001" << true << "2,5" << comma << true;
        QTest::newRow("oxygen hours, 2,5 typed") << "OX"
                                                 << "OX001" << false << "2,5" << comma << true;
    }
    void quantityTextNotANumber()
    {
        QFETCH(QString, dept);
        QFETCH(QString, item);
        QFETCH(bool, decimals);
        QFETCH(QString, pasted);
        QFETCH(QString, words);
        QFETCH(bool, typed);
        if (decimals)
            db().execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, Value) VALUES ('ORDecimalQty', '1')"));
        frmCharge& f = open();
        MessageScript ms;
        enter(f, dept);
        enter(f, item);
        const QString quantity = f.mshflexEntry->TextMatrix(1, chgQty);
        const QString amount = f.mshflexEntry->TextMatrix(1, chgAmount);
        // A PSI reading is offered first; answered No, the text is refused as hours.
        if (dept == QLatin1String("OX"))
            ms.expect(QStringLiteral("Is this a PSI Oxygen?"), vbNo);
        ms.expect(words).withTitle(QStringLiteral("Notification"));
        f.txtEntry->selectAll();
        if (typed)
            QTest::keyClicks(f.txtEntry, pasted);
        else
            f.txtEntry->insert(pasted);
        QTest::keyClick(f.txtEntry, Qt::Key_Return);
        ms.verifyDone();
        QCOMPARE(f.mshflexEntry->TextMatrix(1, chgQty), quantity);
        QCOMPARE(f.mshflexEntry->TextMatrix(1, chgAmount), amount);
    }

    // Text in an oxygen line's quantity that is no number of hours does not
    // stand in the way of a PSI reading: the question comes first, and the
    // reading prices the line.
    void oxygenReadingTakesThePlaceOfAnyText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("a decimal comma") << "2,5";
        QTest::newRow("a stray letter") << "1x";
        QTest::newRow("nan") << "nan";
    }
    void oxygenReadingTakesThePlaceOfAnyText()
    {
        QFETCH(QString, typed);
        frmCharge& f = open();
        enter(f, QStringLiteral("OX"));
        enter(f, QStringLiteral("OX001"));
        MessageScript ms;
        ms.expect(QStringLiteral("Is this a PSI Oxygen?"), vbYes);
        ms.expectModal(QStringLiteral("frmPSIReading"), [](QDialog*) {
            frmPSIReading& r = form<frmPSIReading>();
            r.txtInitialReading->setText(QStringLiteral("2000"));
            r.txtLastReading->setText(QStringLiteral("1750"));
            r.txtTank->setText(QStringLiteral("T-07"));
            r.lblExit1->click();
            return 0;
        });
        typednumbers::typeOver(f.txtEntry, typed);
        ms.verifyDone();
        QCOMPARE(f.mshflexEntry->TextMatrix(1, chgQty).trimmed(), QStringLiteral("250"));
        QCOMPARE(f.mshflexEntry->TextMatrix(1, chgAmount), QStringLiteral("1250"));
    }

    // Numbers typed key by key into the quantity and price boxes, where
    // decimals are allowed: a comma standing for a decimal point is refused
    // in words and the line keeps what it held; a thousands mark is read as
    // one.
    void typedNumbers_data()
    {
        using namespace typednumbers;
        addColumns();
        addRows(QStringLiteral("quantity"), chgQty, kQuantityComma, taken(QStringLiteral("1000")), taken(QStringLiteral("2.5")));
        addRows(QStringLiteral("unit price"), chgPrice, kPriceComma, taken(QStringLiteral("1000")), taken(QStringLiteral("2.5")));
    }
    void typedNumbers()
    {
        QFETCH(int, col);
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, Value) VALUES ('ORDecimalQty', '1')"));
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET IsAllowEditAmount = 1"));
        db().execute(QStringLiteral("UPDATE INVENTORY..tbInvOnHand SET OnHand = 5000 WHERE ItemID = '2001'"));
        frmCharge& f = open();
        enter(f, QStringLiteral("CS"));
        enter(f, QStringLiteral("2001"));
        if (col == chgPrice)
            enter(f, QStringLiteral("2"));
        QCOMPARE(f.Editor()->col(), col);
        MessageScript ms;
        typednumbers::typeAndCheck(ms, *f.mshflexEntry, f.txtEntry, col, {chgQty, chgPrice, chgAmount});
    }

    // A comma in a pasted quantity is read as a thousands mark where it
    // stands as one: the cell shows the quantity priced, and the save
    // stores that quantity and amount.
    void thousandsMarkInAQuantity_data()
    {
        QTest::addColumn<QString>("dept");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("amount");
        QTest::newRow("supplies") << "CS"
                                  << "2001"
                                  << "INVENTORY..tbInvStockCard"
                                  << "45000";
        QTest::newRow("oxygen hours") << "OX"
                                      << "OX001"
                                      << "STATION..tbNurseLogBook"
                                      << "500000";
    }
    void thousandsMarkInAQuantity()
    {
        QFETCH(QString, dept);
        QFETCH(QString, item);
        QFETCH(QString, table);
        QFETCH(QString, amount);
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, Value) VALUES ('ORDecimalQty', '1')"));
        db().execute(QStringLiteral("UPDATE INVENTORY..tbInvOnHand SET OnHand = 5000 WHERE ItemID = '2001'"));
        frmCharge& f = open();
        MessageScript ms;
        if (dept == QLatin1String("OX"))
            ms.expect(QStringLiteral("Is this a PSI Oxygen?"), vbNo);
        enter(f, dept);
        enter(f, item);
        f.txtEntry->selectAll();
        f.txtEntry->insert(QStringLiteral("1,000"));
        QTest::keyClick(f.txtEntry, Qt::Key_Return);
        ms.verifyDone();
        QCOMPARE(f.mshflexEntry->TextMatrix(1, chgQty), QStringLiteral("1000"));
        QCOMPARE(f.mshflexEntry->TextMatrix(1, chgAmount), amount);
        expectSave(ms, false);
        QTest::mouseClick(f.Command1(0), Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ItemID = ? AND Quantity = 1000 AND Amount = CAST(? AS NUMERIC)").arg(table),
                       {item, amount}),
                 1);
    }

    // An oxygen line answered No takes its hours as typed, none included:
    // no hours charge nothing, and the line waits for its quantity.
    void oxygenHoursMayBeLeftEmpty()
    {
        frmCharge& f = open();
        MessageScript ms;
        ms.expect(QStringLiteral("Is this a PSI Oxygen?"), vbNo);
        enter(f, QStringLiteral("OX"));
        enter(f, QStringLiteral("OX001"));
        QCOMPARE(f.Editor()->col(), int(chgQty));
        f.txtEntry->clear();
        QTest::keyClick(f.txtEntry, Qt::Key_Return);
        ms.verifyDone();
        QCOMPARE(f.mshflexEntry->TextMatrix(1, chgQty), QString());
        QCOMPARE(f.mshflexEntry->TextMatrix(1, chgAmount), QStringLiteral("0"));
        QCOMPARE(f.mshflexEntry->TextMatrix(1, chgPSIOrSupervisor), QStringLiteral("0"));
    }

    // A refused unit price stays in its box selected: the price typed next
    // replaces it, never runs on from it.
    void refusedPriceGivesWayToTheNextOne_data()
    {
        QTest::addColumn<QString>("refused");
        QTest::addColumn<QString>("message");
        QTest::newRow("below the looked-up price") << "45"
                                                   << "Unit Price should be >= 350";
        QTest::newRow("beyond what a line holds") << "99999999999999999999"
                                                  << "Unit price should be less than 1,000,000,000.";
        QTest::newRow("three decimals") << "400.125"
                                        << "Unit price should be a number with at most two decimals.";
    }
    void refusedPriceGivesWayToTheNextOne()
    {
        QFETCH(QString, refused);
        QFETCH(QString, message);
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET IsAllowEditAmount = 1"));
        frmCharge& f = open();
        gIsAllowLowerUnitPrice = true;
        typeLine(f, QStringLiteral("PH"), QStringLiteral("1001"), QStringLiteral("2"));
        QCOMPARE(f.Editor()->col(), int(chgPrice));
        MessageScript ms;
        ms.expect(message);
        enter(f, refused);
        ms.verifyDone();
        typeOverTheRefused(f, chgPrice, QStringLiteral("1000"));
        ms.verifyDone();
        QCOMPARE(f.mshflexEntry->TextMatrix(1, chgPrice), QStringLiteral("1000"));
        QCOMPARE(f.mshflexEntry->TextMatrix(1, chgAmount), QStringLiteral("2000"));
    }

    // A price no line can hold is refused and the line keeps its price.
    void priceAboveBoundIsRefused()
    {
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET IsAllowEditAmount = 1"));
        frmCharge& f = open();
        enter(f, QStringLiteral("PH"));
        enter(f, QStringLiteral("1001"));
        enter(f, QStringLiteral("2"));
        QCOMPARE(f.Editor()->col(), int(chgPrice));
        MessageScript ms;
        ms.expect(QStringLiteral("Unit price should be less than 1,000,000,000."));
        enter(f, QStringLiteral("99999999999999999999"));
        ms.verifyDone();
        QCOMPARE(f.mshflexEntry->TextMatrix(1, chgPrice), QStringLiteral("350"));
        QCOMPARE(f.mshflexEntry->TextMatrix(1, chgAmount), QStringLiteral("700"));
    }

    // The rate read-out shows the last service priced: a stock line or a
    // move of the cursor leaves it, pricing another service replaces it.
    void rateReadOutIsTheLastServicePriced()
    {
        frmCharge& f = open();
        typeLine(f, QStringLiteral("OR"), QStringLiteral("OR004"), QStringLiteral("1"));
        const QString appendectomy = f.Text1->text();
        QVERIFY2(appendectomy.endsWith(QLatin1String(", 8000")), qPrintable(appendectomy));
        typeLine(f, QStringLiteral("PH"), QStringLiteral("1001"), QStringLiteral("1"));
        QCOMPARE(f.Editor()->row(), 3);
        QCOMPARE(f.Text1->text(), appendectomy);
        QTest::keyClick(f.txtEntry, Qt::Key_Up);
        QTest::keyClick(f.txtEntry, Qt::Key_Up);
        QCOMPARE(f.Editor()->row(), 1);
        QCOMPARE(f.Text1->text(), appendectomy);
        QTest::keyClick(f.txtEntry, Qt::Key_Down);
        QTest::keyClick(f.txtEntry, Qt::Key_Down);
        QCOMPARE(f.Editor()->row(), 3);
        enter(f, QStringLiteral("OX"));
        enter(f, QStringLiteral("OX001"));
        QVERIFY2(f.Text1->text().endsWith(QLatin1String(", 500")), qPrintable(f.Text1->text()));
    }

    // The main road: a stock line, an OR procedure, a doctor's fee and an
    // oxygen reading typed in, posted under one slip and printed.
    void typedLinesArePostedAndPrinted()
    {
        frmCharge& f = open();
        typeLine(f, QStringLiteral("PH"), QStringLiteral("1001"), QStringLiteral("2"));
        QCOMPARE(f.mshflexEntry->TextMatrix(1, chgAmount), QStringLiteral("700"));
        QCOMPARE(f.mshflexEntry->TextMatrix(1, chgLocation), QStringLiteral("PH1"));
        QCOMPARE(f.Editor()->row(), 2);
        QCOMPARE(f.Editor()->col(), int(chgDept));

        MessageScript ms;
        // A name opens the code search's pick list.
        ms.expectModal(QStringLiteral("frmCodeSearch"), [](QDialog* dlg) {
            auto* list = dlg->findChild<FlexGrid*>(QStringLiteral("grdList"));
            list->setRow(1);
            dlg->findChild<QPushButton*>(QStringLiteral("cmdSelect"))->click();
            return 0;
        });
        enter(f, QStringLiteral("OR"));
        enter(f, QStringLiteral("APPEND"));
        QCOMPARE(f.mshflexEntry->TextMatrix(2, chgItem), QStringLiteral("OR004"));
        // The service's rate is read out under its caption, not offered as a
        // box to type into.
        QVERIFY2(f.Text1->text().endsWith(QLatin1String(", 8000")), qPrintable(f.Text1->text()));
        QCOMPARE(f.Text1->focusPolicy(), Qt::NoFocus);
        QLabel* rate = f.window()->findChild<QLabel*>(QStringLiteral("lblRate"));
        QVERIFY(rate && rate->isVisibleTo(f.window()) && rate->buddy() == f.Text1);
        enter(f, QStringLiteral("1"));
        QCOMPARE(f.mshflexEntry->TextMatrix(2, chgAmount), QStringLiteral("8000"));

        ms.expectModal(QStringLiteral("frmDoctorsFee"), [](QDialog*) {
            frmDoctorsFee& fees = form<frmDoctorsFee>();
            fees.mshFlexDoctorsFee->setRow(1);
            emit fees.mshFlexDoctorsFee->DblClick();
            return 0;
        });
        typeLine(f, QStringLiteral("MD"), QStringLiteral("D001"), QStringLiteral("1"));
        QCOMPARE(f.mshflexEntry->TextMatrix(3, chgPrice), QStringLiteral("3000"));
        // A doctor's line goes on to its unit price.
        QCOMPARE(f.Editor()->col(), int(chgPrice));
        enter(f, QStringLiteral("3500"));
        QCOMPARE(f.mshflexEntry->TextMatrix(3, chgAmount), QStringLiteral("3500"));

        ms.expect(QStringLiteral("Is this a PSI Oxygen?"), QStringLiteral("Notification"), vbQuestion | vbYesNo | vbDefaultButton2, vbYes);
        ms.expectModal(QStringLiteral("frmPSIReading"), [](QDialog*) {
            frmPSIReading& r = form<frmPSIReading>();
            r.txtInitialReading->setText(QStringLiteral("2000"));
            r.txtLastReading->setText(QStringLiteral("1750"));
            r.txtTank->setText(QStringLiteral("T-07"));
            r.lblExit1->click();
            return 0;
        });
        typeLine(f, QStringLiteral("OX"), QStringLiteral("OX001"), QStringLiteral("1"));
        QCOMPARE(f.mshflexEntry->TextMatrix(4, chgQty).trimmed(), QStringLiteral("250"));
        QCOMPARE(f.mshflexEntry->TextMatrix(4, chgAmount), QStringLiteral("1250"));

        expectSave(ms, true);
        QTest::mouseClick(f.Command1(0), Qt::LeftButton);
        ms.verifyDone();

        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbInvStockCard WHERE RefNum = 'C1234O' AND ItemID = '1001' "
                                      "AND Quantity = 2 AND Amount = 700 AND RevenueID = 'PH' AND UserID = 'NURSE01'")),
                 1);
        QCOMPARE(count(QStringLiteral("SELECT OnHand FROM INVENTORY..tbInvOnHand WHERE LocationID = 'PH1' AND ItemID = '1001'")), 8);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseLogBook WHERE ReferenceNum = 'C1234O' AND IDNum = ? "
                                      "AND StationID = 'OR' AND PatientType = 'I'"),
                       {kIdNum}),
                 3);
        QCOMPARE(count(QStringLiteral("SELECT Amount FROM STATION..tbNurseLogBook WHERE ItemID = 'D001'")), 3500);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseOxygenMonitoring WHERE ChargeSlip = 'C1234O' "
                                      "AND InitialReading = 2000 AND LastReading = 1750 AND TankID = 'T-07'")),
                 1);
        // Only the stock line gets a print row: the services reach the bill through the charge log.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbORChargePrint WHERE ChargeSlip = 'C1234O'")), 1);
        QCOMPARE(count(QStringLiteral("SELECT Chargeslip FROM STATION..tbORChargeSlip")), 1235);

        QVERIFY(gReport);
        const QString slip = gReport->toText();
        QVERIFY2(slip.contains(QStringLiteral("C1234O")), qPrintable(slip));
        QVERIFY2(slip.contains(QStringLiteral("CEFAZOLIN")), qPrintable(slip));
        QVERIFY2(!slip.contains(QStringLiteral("APPENDECTOMY")), qPrintable(slip));
        QVERIFY2(slip.contains(QStringLiteral("700.00")), qPrintable(slip));
        QVERIFY2(slip.contains(QStringLiteral("ORIGINAL COPY")), qPrintable(slip));

        // The screen starts afresh and lists what was posted.
        QCOMPARE(f.mshflexEntry->Rows(), 2);
        QCOMPARE(f.mshflexEntry->TextMatrix(1, chgDept), QString());
        QVERIFY(f.Command1(0)->isEnabled());
        QCOMPARE(f.MSHFlexList->Rows(), 5);
        QVERIFY(f.txtMessage->isHidden());
    }

    // The slip names the one who signed the posting, whatever another
    // window's sign-in leaves in the shared user afterwards.
    void slipNamesWhoSigned()
    {
        frmCharge& f = open();
        typeLine(f, QStringLiteral("PH"), QStringLiteral("1001"), QStringLiteral("1"));
        MessageScript ms;
        ms.expect(QStringLiteral("Please verify that the items entered are true and correct. \n\rDo you want to proceed in saving "
                                 "these charges?"),
                  vbYes);
        scenario::signAsThenReplaced(ms, QStringLiteral("NURSE01"));
        ms.expect(QStringLiteral("Print Charge Slip! [YES] Preprinted Form [NO] Blank Paper"), vbNo);
        QTest::mouseClick(f.Command1(0), Qt::LeftButton);
        ms.verifyDone();

        QVERIFY(gReport);
        const QString slip = gReport->toText();
        QVERIFY2(slip.contains(QStringLiteral("(NURSE01) ")), qPrintable(slip));
        QVERIFY2(!slip.contains(QStringLiteral("ELSE, SOME ONE")), qPrintable(slip));
        QVERIFY2(!slip.contains(QStringLiteral("SOMEONE")), qPrintable(slip));
    }

    // A stock line's amount reaches the stock card to the cent, and its
    // revocation takes back exactly that amount and quantity: nothing is lost
    // on the way through binary fractions, up to the largest line the screen
    // takes, and the stock on hand comes back whole after part of a unit.
    void stockLineAmountIsExact_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("amount");
        QTest::newRow("3 x 33.33") << "33.33"
                                   << "3"
                                   << "99.99";
        QTest::newRow("a tenth of a cent away") << "0.1"
                                                << "3"
                                                << "0.30";
        QTest::newRow("largest line") << "999999999.99"
                                      << "9999"
                                      << "9998999999900.01";
        QTest::newRow("part of a unit, half a cent up") << "33.33"
                                                        << "2.5"
                                                        << "83.33";
    }
    void stockLineAmountIsExact()
    {
        QFETCH(QString, price);
        QFETCH(QString, qty);
        QFETCH(QString, amount);
        db().execute(QStringLiteral("UPDATE INVENTORY..tbInvMaster SET SellingPriceIn = CAST(? AS NUMERIC) WHERE ItemID = '1001'"), {price});
        if (!entry::Decimal::parse(qty)->isWhole())
            db().execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, Value) VALUES ('ORDecimalQty', '1')"));
        frmCharge& f = open();
        typeLine(f, QStringLiteral("PH"), QStringLiteral("1001"), qty);
        QCOMPARE(entry::Money::cell(f.mshflexEntry->TextMatrix(1, chgAmount)).toString(), amount);
        MessageScript ms;
        expectSave(ms, false);
        QTest::mouseClick(f.Command1(0), Qt::LeftButton);
        ms.verifyDone();
        // Compared in SQL as a decimal, so a value off by a fraction of a cent fails.
        const QString line = QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbInvStockCard WHERE ItemID = '1001' "
                                            "AND Amount = CAST(? AS NUMERIC) AND Quantity = CAST(? AS NUMERIC)");
        QCOMPARE(count(line, {amount, qty}), 1);

        int row = -1;
        for (int r = 1; r < f.MSHFlexList->Rows(); ++r)
            if (f.MSHFlexList->TextMatrix(r, pstItem) == QLatin1String("1001"))
                row = r;
        QVERIFY(row > 0);
        ms.expect(QStringLiteral("Are you sure you want to revoke this charge?"), vbYes);
        signAs(ms, QStringLiteral("NURSE01"));
        f.MSHFlexList->setRow(row);
        f.MSHFlexList->setCol(pstDesc);
        QTest::mouseClick(f.MSHFlexList->viewport(), Qt::LeftButton, {}, f.MSHFlexList->cellRect(row, pstDesc).center());
        QTest::mouseClick(f.cmdOption(1), Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(count(line, {QLatin1Char('-') + amount, QLatin1Char('-') + qty}), 1);
        QCOMPARE(count(QStringLiteral("SELECT OnHand FROM INVENTORY..tbInvOnHand WHERE ItemID = '1001'")), 10);
    }

    // The one who signs must hold the right to post charges, not only
    // belong to the department: a colleague without it posts nothing.
    void signerWithoutTheRightPostsNothing()
    {
        rightsfixture::setRights(QStringLiteral("NURSE02"), QString());
        frmCharge& f = open();
        typeLine(f, QStringLiteral("PH"), QStringLiteral("1001"), QStringLiteral("2"));
        MessageScript ms;
        ms.expect(QStringLiteral("Please verify that the items entered are true and correct. \n\rDo you want to proceed in saving "
                                 "these charges?"),
                  vbYes);
        signAs(ms, QStringLiteral("NURSE02"));
        ms.expect(RightsRefusal::PostCharges, QStringLiteral("Notification"), vbInformation, vbOK);
        ms.expect(QStringLiteral("Selected charges will not be saved. \r\nAre you sure you want to save these charges?"), vbNo);
        QTest::mouseClick(f.Command1(0), Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseLogBook")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbInvStockCard")), 0);
        QCOMPARE(f.mshflexEntry->TextMatrix(1, chgItem), QStringLiteral("1001"));
    }

    // A package service brings its stocked items into the package grid once,
    // and deleting its line takes them out again.
    void packageItems()
    {
        package();
        frmCharge& f = open();
        enter(f, QStringLiteral("PK"));
        enter(f, QStringLiteral("PK001"));
        FlexGrid& items = *f.mshflexPackageItems;
        QCOMPARE(items.Rows(), 3);
        QCOMPARE(items.TextMatrix(1, 3), QStringLiteral("1001"));
        QCOMPARE(items.TextMatrix(2, 6), QStringLiteral("CS1"));
        // The same package entered again on its line is not listed twice.
        f.Load_PackageItems(QStringLiteral("PK"), QStringLiteral("PK001"), items);
        QCOMPARE(items.Rows(), 3);
        MessageScript ms;
        ms.expect(QStringLiteral("Are you sure to delete the request?"), vbYes);
        f.mshflexEntry->setRow(1);
        QTest::mouseClick(f.Command1(4), Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(items.Rows(), 2);
        QCOMPARE(items.TextMatrix(1, 3), QString());
    }

    // The package picker copies the chosen items as package lines, which post
    // to the stock card tagged with their package.
    void packagePicker()
    {
        package();
        frmCharge& f = open();
        MessageScript ms;
        ms.expectModal(QStringLiteral("frmListPackage"), [](QDialog*) {
            frmListPackage& p = form<frmListPackage>();
            [&] {
                // The description is read whole: its column holds it and
                // the list is as wide as its columns.
                const QTreeWidget& list = *p.lstPackages;
                const QString description = list.topLevelItem(0)->text(1);
                QVERIFY(!description.isEmpty());
                QVERIFY(list.columnWidth(1) >= list.fontMetrics().horizontalAdvance(description));
                QVERIFY(list.minimumWidth() > list.columnWidth(0) + list.columnWidth(1) + list.columnWidth(2));
            }();
            p.lstPackages->setCurrentItem(p.lstPackages->topLevelItem(0));
            p.lstPackages_Click();
            // The supply is left out.
            p.mshflexPackageItems->setRow(2);
            emit p.mshflexPackageItems->Click();
            QTest::mouseClick(p.cmdAccept.data(), Qt::LeftButton);
            return 0;
        });
        QTest::mouseClick(f.Command1(1), Qt::LeftButton);
        ms.verifyDone();
        FlexGrid& g = *f.mshflexEntry;
        QCOMPARE(g.Rows(), 4);
        QCOMPARE(g.TextMatrix(1, chgItem), QStringLiteral("1001"));
        QCOMPARE(g.TextMatrix(1, chgPrice), QStringLiteral("350"));
        QCOMPARE(g.TextMatrix(1, chgPackage), QStringLiteral("PK001"));
        QCOMPARE(g.TextMatrix(2, chgItem), QStringLiteral("OR004"));
        QCOMPARE(g.CellBackColor(1, chgDesc), fromOleColor(12632319));

        expectSave(ms, true);
        QTest::mouseClick(f.Command1(0), Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbInvStockCard WHERE ItemID = '1001' AND PackageID = 'PK001' "
                                      "AND Quantity = 2")),
                 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseLogBook WHERE ItemID = 'OR004' AND PackageID = 'PK001'")), 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbInvStockCard WHERE ItemID = '2001'")), 0);
    }

    // A laboratory item of a package asks its specimen when it has several.
    void packageLabSpecimen()
    {
        package();
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET IsAllowOPDShowLabSpecimen = 1"));
        db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoPackageItems (PackageID, RevenueID, SummaryCode, ItemID, Quantity, Amount, "
                                    "LocationID) VALUES ('PK001', 'LB', 'LB', 'LB001', 1, 250, 'LAB')"));
        db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoSpecimen (SpecimenID, Description) VALUES ('01', 'BLOOD'), ('02', 'SERUM')"));
        db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoLabExamSpecimen (LabExamID, SpecimenID) VALUES ('LB001', '01'), ('LB001', '02')"));
        frmCharge& f = open();
        MessageScript ms;
        QString specimen;
        ms.expectModal(QStringLiteral("frmListPackage"), [&ms, &specimen](QDialog*) {
            frmListPackage& p = form<frmListPackage>();
            p.lstPackages->setCurrentItem(p.lstPackages->topLevelItem(0));
            ms.expectModal(QStringLiteral("frmSpecimenEntry"), [](QDialog*) {
                frmSpecimenEntry& s = form<frmSpecimenEntry>();
                s.grdSpecimen->setRow(1);
                emit s.grdSpecimen->DblClick();
                QTest::mouseClick(s.cmdEnter.data(), Qt::LeftButton);
                return 0;
            });
            p.lstPackages_Click();
            specimen = p.mshflexPackageItems->TextMatrix(4, 9); // the fourth item
            QTest::mouseClick(p.cmdClose.data(), Qt::LeftButton);
            return 0;
        });
        QTest::mouseClick(f.Command1(1), Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(specimen, QStringLiteral("02"));
    }

    void packagePickerRefusesTheSamePackageTwice()
    {
        package();
        frmCharge& f = open();
        FlexGrid& g = *f.mshflexEntry;
        g.setTextMatrix(1, chgDept, QStringLiteral("PH"));
        g.setTextMatrix(1, chgPackage, QStringLiteral("PK001"));
        MessageScript ms;
        bool stayedOpen = false;
        ms.expectModal(QStringLiteral("frmListPackage"), [&ms, &stayedOpen](QDialog*) {
            frmListPackage& p = form<frmListPackage>();
            p.lstPackages->setCurrentItem(p.lstPackages->topLevelItem(0));
            p.lstPackages_Click();
            ms.expect(QStringLiteral("Package was previously added to the list of charges."));
            QTest::mouseClick(p.cmdAccept.data(), Qt::LeftButton);
            stayedOpen = p.isLoaded();
            QTest::mouseClick(p.cmdClose.data(), Qt::LeftButton);
            return 0;
        });
        QTest::mouseClick(f.Command1(1), Qt::LeftButton);
        ms.verifyDone();
        QVERIFY(stayedOpen);
        QCOMPARE(g.Rows(), 2);
    }

    void saveRefusals_data()
    {
        QTest::addColumn<QStringList>("line1");
        QTest::addColumn<QStringList>("line2");
        QTest::addColumn<QStringList>("messages");
        const QStringList none;
        QTest::newRow("blank grid") << none << none << QStringList{"Can't save a blank data. Please enter charges first."};
        QTest::newRow("no quantity")
            << QStringList{"PH", "1001", "CEFAZOLIN", "", "350", "350", "PH1"}
            << QStringList{"OR", "OR004", "APPENDECTOMY", "", "8000", "8000"}
            << QStringList{"Please enter quantity to request for CEFAZOLIN.", "Please enter quantity to request for APPENDECTOMY."};
        QTest::newRow("duplicate")
            << QStringList{"OR", "OR004", "APPENDECTOMY", "1", "8000", "8000"}
            << QStringList{"OR", "OR004", "APPENDECTOMY", "1", "8000", "8000"}
            << QStringList{"Please double-check list for duplicate items."};
        // A line that could not be posted is refused before a number is drawn.
        for (const char* amount : {"0", "-8000", "NaN"})
            QTest::newRow(qPrintable(QStringLiteral("amount %1").arg(QString::fromLatin1(amount))))
                << QStringList{"PH", "1001", "CEFAZOLIN", "1", "350", "350", "PH1"}
                << QStringList{"OR", "OR004", "APPENDECTOMY", "1", "8000", QString::fromLatin1(amount)}
                << QStringList{"Please check the amount of APPENDECTOMY. It should be greater than zero(0)."};
    }
    void saveRefusals()
    {
        QFETCH(QStringList, line1);
        QFETCH(QStringList, line2);
        QFETCH(QStringList, messages);
        frmCharge& f = open();
        if (!line1.isEmpty())
            putLine(f, 1, line1);
        if (!line2.isEmpty())
            putLine(f, 2, line2);
        MessageScript ms;
        for (const QString& m : messages)
            ms.expect(m);
        QTest::mouseClick(f.Command1(0), Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseLogBook")), 0);
        QCOMPARE(count(QStringLiteral("SELECT Chargeslip FROM STATION..tbORChargeSlip")), 1234);
    }

    void missingCounterRowRefuses()
    {
        db().execute(QStringLiteral("DELETE FROM STATION..tbORChargeSlip"));
        frmCharge& f = open();
        putLine(f, 1, {"OR", "OR004", "APPENDECTOMY", "1", "8000", "8000"});
        MessageScript ms;
        expectSave(ms, true, false);
        ms.expect(QStringLiteral("No chargeslip sequence number set for Station OR."));
        QTest::mouseClick(f.Command1(0), Qt::LeftButton);
        ms.verifyDone();
        QVERIFY(f.Command1(0)->isEnabled());
        QCOMPARE(f.mshflexEntry->TextMatrix(1, chgItem), QStringLiteral("OR004"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseLogBook")), 0);
    }

    // A failure at the last statement leaves nothing; saving again posts under
    // the same slip and never posts a line twice, also one the log book or
    // the stock card already holds under it.
    void failedSaveLeavesNothingAndRepeatPostsOnce()
    {
        frmCharge& f = open();
        putLine(f, 1, {"PH", "1001", "CEFAZOLIN", "1", "350", "350", "PH1", "", "", "350"});
        putLine(f, 2, {"OR", "OR004", "APPENDECTOMY", "1", "8000", "8000", "", "", "P", "8000"});
        putLine(f, 3, {"OX", "OX001", "OXYGEN TANK", " 250", "500", "1250", "", "", "", "500", "1", "2000", "1750", "T-07"});
        const ProcedureInfo saved = *procedures::find(QStringLiteral("STATION..sp_Save_Oxygen_Monitoring"));
        procedures::add(QStringLiteral("STATION..sp_Save_Oxygen_Monitoring"), saved.parameters,
                        [](Connection&, QVariantList&) -> RecordSet { throw DbError(QStringLiteral("The oxygen log is offline.")); });

        MessageScript ms;
        expectSave(ms, true, false);
        ms.expectContaining(QStringLiteral("The oxygen log is offline."));
        QTest::mouseClick(f.Command1(0), Qt::LeftButton);
        ms.verifyDone();
        procedures::add(saved.name, saved.parameters, saved.body);

        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbInvStockCard")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseLogBook")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbORChargePrint")), 0);
        QCOMPARE(count(QStringLiteral("SELECT OnHand FROM INVENTORY..tbInvOnHand WHERE ItemID = '1001'")), 10);
        QCOMPARE(f.mshflexEntry->TextMatrix(3, chgItem), QStringLiteral("OX001"));
        QVERIFY(f.Command1(0)->isEnabled());

        // Meanwhile the procedure line reached the log book under the drawn slip.
        db().call(QStringLiteral("STATION..Nurse_AppendCharging"),
                  {kHospNum, kIdNum, QStringLiteral("OR004"), 8000, 1, QVariant(), QStringLiteral("OR"), QStringLiteral("X"),
                   QStringLiteral("NURSE01"), QStringLiteral("APPENDECTOMY"), QStringLiteral("I"), QStringLiteral("D"),
                   QStringLiteral("301"), QStringLiteral("OR"), QString(), QStringLiteral("C1234O")});
        // And the medicine reached the stock card under it.
        db().execute(QStringLiteral("INSERT INTO INVENTORY..tbInvStockCard (IdNum, RefNum, ItemID, Quantity, Amount) "
                                    "VALUES (?, 'C1234O', '1001', 1, 350)"),
                     {kIdNum});
        expectSave(ms, true);
        QTest::mouseClick(f.Command1(0), Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseLogBook WHERE ItemID = 'OR004'")), 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseLogBook WHERE ReferenceNum = 'C1234O'")), 2);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbInvStockCard WHERE RefNum = 'C1234O'")), 1);
        QCOMPARE(count(QStringLiteral("SELECT OnHand FROM INVENTORY..tbInvOnHand WHERE ItemID = '1001'")), 10);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseOxygenMonitoring WHERE ChargeSlip = 'C1234O'")), 1);
        QCOMPARE(count(QStringLiteral("SELECT Chargeslip FROM STATION..tbORChargeSlip")), 1235);
    }

    // On the server a save waits on the same round trips whatever its
    // length and however many stock locations its lines come from: the
    // locations' types are asked with the server's date, and the screen's
    // reads after the post go together. (SQLite counts none; the rows are
    // checked on both.)
    void saveRoundTripsDoNotGrowWithTheCharge()
    {
        frmCharge& f = open();
        auto save = [&f](const QList<QStringList>& lines) {
            for (int i = 0; i < lines.size(); ++i)
                putLine(f, i + 1, lines.at(i));
            MessageScript ms;
            expectSave(ms, true);
            const qint64 before = db().roundTrips();
            QTest::mouseClick(f.Command1(0), Qt::LeftButton);
            ms.verifyDone();
            return db().roundTrips() - before;
        };
        const qint64 one = save({{"OR", "OR004", "APPENDECTOMY", "1", "8000", "8000", "", "", "P", "8000"}});
        const qint64 three = save({{"PH", "1001", "CEFAZOLIN", "1", "350", "350", "PH1", "", "", "350"},
                                   {"CS", "2001", "SURGICAL GLOVES", "1", "45", "45", "CS1", "", "", "45"},
                                   {"OR", "OR004", "APPENDECTOMY", "1", "8000", "8000", "", "", "P", "8000"}});
        // Each stock card under its own location's revenue: the pharmacy's
        // line under PH, the central supply's under CS.
        QStringList cards;
        for (RecordSet rs = db().open(QStringLiteral("SELECT ItemID, LocationID, RevenueID FROM INVENTORY..tbInvStockCard "
                                                     "WHERE RefNum = 'C1235O' ORDER BY ItemID"));
             !rs.Eof(); rs.MoveNext())
            cards << QStringList{rs.Fields(0).toString(), rs.Fields(1).toString(), rs.Fields(2).toString()}.join(QLatin1Char(' '));
        QCOMPARE(cards, (QStringList{QStringLiteral("1001 PH1 PH"), QStringLiteral("2001 CS1 CS")}));
        QCOMPARE(three, one);
        QCOMPARE(f.MSHFlexList->Rows(), 5);
        // The patient's checks, the signature (4: the password's setting,
        // then the check in a transaction of its own, opened before the
        // password leaves in a call of its own and committed after it), the
        // date and types, the number (3), the lines posted under it, the
        // save (2) and the screen's reads afterwards: thirteen.
        QVERIFY2(one <= 13, qPrintable(QString::number(one)));
    }

    // Another workstation moves the patient from 301 to 302 while the chart
    // is open. Post Charges opened after the move shows the room the patient
    // is in and posts with it. A move after the screen opened refuses the
    // save in the order cart's words, also one committed while the
    // requesting doctor is asked (just before the save's transaction), and
    // one the screen hears of only when it is opened again over its lines:
    // those were priced for 301. Nothing is posted; the screen then takes
    // room 302, prices the lines again for its class and says which changed
    // (the recovery room's rate goes by the class; the vial and the
    // procedure cost the same there), keeping every line. The next save
    // posts them in 302 under the slip already drawn.
    void roomTransferMeanwhile_data()
    {
        QTest::addColumn<QString>("when");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("refused");
        QTest::newRow("before opening") << "before opening"
                                        << "302" << false;
        QTest::newRow("after opening") << "after opening"
                                       << "301" << true;
        QTest::newRow("while the doctor is asked") << "doctor"
                                                   << "301" << true;
        QTest::newRow("opened again over the lines") << "opened again"
                                                     << "301" << true;
    }
    void roomTransferMeanwhile()
    {
        QFETCH(QString, when);
        QFETCH(QString, shown);
        QFETCH(bool, refused);
        db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoOtherRevenue (OtherRevenueID, Description, OtherSectionID, SectionID, "
                                    "ORSection, RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH, RateI) VALUES "
                                    "('OR010', 'RECOVERY ROOM', 'OR', '', '', 900, 1000, 1200, 1300, 1400, 1500, 1600, 1700, 1800)"));
        if (when == QLatin1String("before opening"))
            transferTo302();
        QVERIFY(Open_PostCharges(patient()));
        frmCharge& f = form<frmCharge>();
        FlexGrid& g = *f.mshflexEntry;
        putLine(f, 1, {"PH", "1001", "CEFAZOLIN", "1", "350", "350", "PH1", "", "", "350"});
        putLine(f, 2, {"OR", "OR004", "APPENDECTOMY", "1", "8000", "8000", "", "", "P", "8000"});
        // Priced for the room the screen shows: class C in 301, class I in 302.
        if (shown == QLatin1String("302"))
            putLine(f, 3, {"OR", "OR010", "RECOVERY ROOM", "2", "1800", "3600", "", "", "", "1800"});
        else
            putLine(f, 3, {"OR", "OR010", "RECOVERY ROOM", "2", "1200", "2400", "", "", "", "1200"});
        if (when == QLatin1String("after opening") || when == QLatin1String("opened again"))
            transferTo302();
        if (when == QLatin1String("opened again"))
            QVERIFY(Open_PostCharges(patient()));
        QCOMPARE(f.txtRoom->text(), shown);

        MessageScript ms;
        ms.expect(QStringLiteral("Please verify that the items entered are true and correct. \n\rDo you want to proceed in saving "
                                 "these charges?"),
                  vbYes);
        signAs(ms, QStringLiteral("NURSE01"));
        ms.expectModal(QStringLiteral("frmRequestingDoctor"), [when](QDialog*) {
            if (when == QLatin1String("doctor"))
                transferTo302();
            return 0;
        });
        if (refused) {
            ms.expect(kMovedTo302, vbAppTitle, vbOKOnly, vbOK);
            ms.expect(QStringLiteral("The patient is now in room 302: the charges entered were priced again for it.\r\n\r\n"
                                     "RECOVERY ROOM: 1200.00 is now 1800.00\r\n\r\nPlease check them and save again."),
                      QStringLiteral("Notification"), vbInformation, vbOK);
        } else {
            ms.expect(QStringLiteral("Print Charge Slip! [YES] Preprinted Form [NO] Blank Paper"), vbNo);
        }
        QTest::mouseClick(f.Command1(0), Qt::LeftButton);
        ms.verifyDone();

        if (refused) {
            for (const char* table : {"STATION..tbNurseLogBook", "INVENTORY..tbInvStockCard", "STATION..tbORChargePrint"})
                QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(table))), 0);
            QCOMPARE(count(QStringLiteral("SELECT OnHand FROM INVENTORY..tbInvOnHand WHERE ItemID = '1001'")), 10);
            QCOMPARE(count(QStringLiteral("SELECT Chargeslip FROM STATION..tbORChargeSlip")), 1235);
            QCOMPARE(f.txtRoom->text(), QStringLiteral("302"));
            QCOMPARE(g.Rows(), 4);
            const QStringList prices{g.TextMatrix(1, chgPrice), g.TextMatrix(2, chgPrice), g.TextMatrix(3, chgPrice),
                                     g.TextMatrix(3, chgAmount), g.TextMatrix(3, chgFirstPrice), g.TextMatrix(3, chgQty)};
            QCOMPARE(prices, (QStringList{"350", "8000", "1800", "3600", "1800", "2"}));
            QVERIFY(f.Command1(0)->isEnabled());
            // Saved again, the lines go out in 302 at its prices.
            expectSave(ms, true);
            QTest::mouseClick(f.Command1(0), Qt::LeftButton);
            ms.verifyDone();
        }
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseLogBook WHERE ReferenceNum = 'C1234O' AND RoomID = '302'")), 2);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseLogBook WHERE ItemID = 'OR010' AND Amount = 3600")), 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbInvStockCard WHERE RefNum = 'C1234O' AND RoomID = '302'")), 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseLogBook WHERE RoomID <> '302'")), 0);
    }

    // A stock item taken out of the master after it was entered refuses
    // the whole save in the user's words, whichever line carried it; the
    // lines stay to be mended.
    void itemGoneFromTheMasterRefusesTheSave()
    {
        frmCharge& f = open();
        putLine(f, 1, {"OR", "OR004", "APPENDECTOMY", "1", "8000", "8000", "", "", "P", "8000"});
        putLine(f, 2, {"PH", "1001", "CEFAZOLIN", "1", "350", "350", "PH1", "", "", "350"});
        db().execute(QStringLiteral("DELETE FROM INVENTORY..tbInvMaster WHERE ItemID = '1001'"));

        MessageScript ms;
        expectSave(ms, true, false);
        ms.expectContaining(QStringLiteral("Item 1001 is not in the drug and supply master."));
        QTest::mouseClick(f.Command1(0), Qt::LeftButton);
        ms.verifyDone();

        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbInvStockCard")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseLogBook")), 0);
        QCOMPARE(count(QStringLiteral("SELECT OnHand FROM INVENTORY..tbInvOnHand WHERE ItemID = '1001'")), 10);
        QCOMPARE(f.mshflexEntry->TextMatrix(2, chgItem), QStringLiteral("1001"));
        QVERIFY(f.Command1(0)->isEnabled());
    }

    void deleteAndF3()
    {
        frmCharge& f = open();
        putLine(f, 1, {"OR", "OR004", "APPENDECTOMY", "1", "8000", "8000"});
        putLine(f, 2, {"PH", "1001", "CEFAZOLIN", "1", "350", "350", "PH1"});
        putLine(f, 3, {});
        MessageScript ms;
        ms.expect(QStringLiteral("Are you sure to delete the request?"), vbYes);
        f.mshflexEntry->setRow(1);
        QTest::keyClick(f.txtEntry, Qt::Key_F3);
        QCOMPARE(f.mshflexEntry->Rows(), 3);
        QCOMPARE(f.mshflexEntry->TextMatrix(1, chgItem), QStringLiteral("1001"));
        QCOMPARE(f.mshflexEntry->TextMatrix(2, chgLine), QStringLiteral("2"));
        ms.expect(QStringLiteral("Row cannot be deleted because there are no entries yet."));
        f.mshflexEntry->setRow(2);
        QTest::mouseClick(f.Command1(4), Qt::LeftButton);
        ms.verifyDone();
    }
};

QTEST_MAIN(TestChargeScreen)
#include "test_chargescreen.moc"
