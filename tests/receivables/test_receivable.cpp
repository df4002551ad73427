// The receivable update window: its own patient search, late charges typed
// and saved with their slip, the refusals of the save, revocation.
#include "support/typednumbers.h"
#include "support/typeover.h"
#include "components/clsPatientSearch.h"
#include "platform/db/clock.h"
#include "platform/db/procedures.h"
#include "receivables_fixture.h"
#include "entry/chargedialogs.h"
#include "charges/frmListPackage.h"
#include "platform/ui/msgbox.h"

#include <QDialog>
#include <QLabel>
#include <QScrollBar>
#include <QTreeWidget>
#include "shared/clsSettings.h"
#include "shared/globals.h"
#include "shared/modReports.h"
#include "support/listpick.h"
#include "support/scenario.h"

using namespace receivablesfixture;

class TestReceivable : public QObject {
    Q_OBJECT

private:
    static void putLine(frmCharge& f, int row, const QStringList& cells)
    {
        FlexGrid& g = *f.mshflexEntry;
        if (g.Rows() <= row)
            g.setRows(row + 1);
        for (int c = 0; c < cells.size(); ++c)
            g.setTextMatrix(row, c + 1, cells.at(c));
    }

private slots:
    void init()
    {
        receivablesfixture::start();
    }
    void cleanup()
    {
        Forms::destroyAll();
        gReport.reset();
    }

    // The search finds the billed account; the window shows it in its own
    // header and leaves the program's current patient as it was.
    void searchPicksOwnPatient()
    {
        QVERIFY(listpick::admission(QStringLiteral("H0002"), kChartIdNum));
        QString chart = kChartIdNum;
        QVERIFY(gPatientSearch->ValidateAdmission(chart));
        MessageScript ms;
        frmRecievable& f = openOnPatient(ms);
        ms.verifyDone();
        QCOMPARE(form<frmSearchRecievable>().txtSearch0->text(), QStringLiteral("DELA"));
        QCOMPARE(f.txtId->text(), kIdNum);
        QCOMPARE(f.txtPno->text(), kHospNum);
        QCOMPARE(f.txtPatient->text(), QStringLiteral("DELA CRUZ, JUAN P"));
        QCOMPARE(f.txtRoom->text(), QStringLiteral("301"));
        QCOMPARE(f.Patient().CompanyName, QStringLiteral("PERSONAL"));
        QVERIFY(f.Command1(0)->isEnabled());
        QCOMPARE(gPatientName, QStringLiteral("SANTOS, ANA R"));
        QCOMPARE(gIdNum, kChartIdNum);
        QCOMPARE(gPatientSearch->Admission().IDNumber, kChartIdNum);
        QVERIFY(f.txtMessage->isVisible());
        f.Unload();
        QCOMPARE(gPatientSearch->Admission().IDNumber, kChartIdNum);
    }

    // The late-charge rules of the department, quantity and unit-price
    // columns, each typed into the line's editor on a line as the item
    // look-up leaves it.
    void entryRules_data()
    {
        QTest::addColumn<QStringList>("line");
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("lowerPriceSwitch");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<QStringList>("after"); // department, quantity, unit price, amount
        const QStringList appendectomy{"OR", "OR004", "APPENDECTOMY", "2", "8000", "16000", "", "", "", "8000"};
        const QStringList cefazolin{"PH", "1001", "CEFAZOLIN", "1", "350", "350", "PH1", "", "", "350"};
        QTest::newRow("OR procedure: the typed figure is the total")
            << appendectomy << int(chgPrice) << "300" << false << ""
            << "" << 0 << QStringList{"OR", "2", "150", "300"};
        QTest::newRow("OR procedure: a total over 3 keeps its cents")
            << QStringList{"OR", "OR004", "APPENDECTOMY", "3", "8000", "24000", "", "", "", "8000"} << int(chgPrice) << "100" << false << ""
            << "" << 0 << QStringList{"OR", "3", "33.33", "100"};
        QTest::newRow("pasted price beyond what a line holds") << cefazolin << int(chgPrice) << "99999999999999999999" << false
                                                               << "Unit price should be less than 1,000,000,000."
                                                               << "Notification" << int(vbInformation)
                                                               << QStringList{"PH", "1", "350", "350"};
        QTest::newRow("OR procedure: a typed 0 charges nothing")
            << appendectomy << int(chgPrice) << "0" << false << ""
            << "" << 0 << QStringList{"OR", "2", "0", "0"};
        QTest::newRow("price below the base, switch off") << cefazolin << int(chgPrice) << "300" << false
                                                          << "Unit Price should be greater >= 350"
                                                          << "Notification"
                                                          << int(vbInformation) << QStringList{"PH", "1", "350", "350"};
        QTest::newRow("price below the base, switch on") << cefazolin << int(chgPrice) << "300" << true
                                                         << "Unit Price should be greater >= 350"
                                                         << "Notification"
                                                         << int(vbInformation) << QStringList{"PH", "1", "350", "350"};
        QTest::newRow("price above the base") << cefazolin << int(chgPrice) << "400" << false << ""
                                              << "" << 0
                                              << QStringList{"PH", "1", "400", "400"};
        QTest::newRow("quantity") << cefazolin << int(chgQty) << "3" << false << ""
                                  << "" << 0 << QStringList{"PH", "3", "350", "1050"};
        QTest::newRow("OR procedure: quantity") << appendectomy << int(chgQty) << "3" << false << ""
                                                << "" << 0 << QStringList{"OR", "3", "8000", "24000"};
        QTest::newRow("zero quantity") << cefazolin << int(chgQty) << "0" << false << "Quantity should be greater than Zero."
                                       << vbAppTitle << int(vbOKOnly) << QStringList{"PH", "1", "350", "350"};
        QTest::newRow("a fraction is not a quantity")
            << cefazolin << int(chgQty) << "1/2" << false << "You are only allowed to enter whole number for quantity."
            << "Notification" << int(vbInformation) << QStringList{"PH", "1", "350", "350"};
        QTest::newRow("unknown department kept") << QStringList{} << int(chgDept) << "ZZ" << false << "Department code does not exist."
                                                 << "Notification" << int(vbInformation) << QStringList{"ZZ", "", "", ""};
    }
    void entryRules()
    {
        QFETCH(QStringList, line);
        QFETCH(int, col);
        QFETCH(QString, typed);
        QFETCH(bool, lowerPriceSwitch);
        QFETCH(QString, message);
        QFETCH(QString, title);
        QFETCH(int, buttons);
        QFETCH(QStringList, after);
        // What the charge screen would ask: doctors' meals on operating-room
        // lines, a supervisor for a changed price, the stat question.
        db().execute(QStringLiteral("INSERT INTO STATION..tbNursing_Settings (ORDRMealDoctors) VALUES (1)"));
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, Value) VALUES ('ORSupervisorEditAmountPostCharge', '1')"));
        MessageScript ms;
        frmRecievable& f = openOnPatient(ms);
        ms.verifyDone();
        gIsAllowZeroAmountForORProcedures = true;
        gIsAllowEditAmount = true;
        gIsAllowLowerUnitPrice = lowerPriceSwitch;
        gIsStat = true;
        if (!line.isEmpty())
            putLine(f, 1, line);
        f.Show_EntryEditor(col, 1);
        if (!message.isEmpty())
            ms.expect(message, title, buttons, vbOK);
        enter(f, typed);
        ms.verifyDone();
        const FlexGrid& g = *f.mshflexEntry;
        QCOMPARE((QStringList{g.TextMatrix(1, chgDept), g.TextMatrix(1, chgQty), g.TextMatrix(1, chgPrice), g.TextMatrix(1, chgAmount)}),
                 after);
    }

    // A refused unit price stays in its box selected: the price typed next
    // replaces it, never runs on from it into a price a thousand times
    // larger that would be taken.
    void refusedPriceGivesWayToTheNextOne_data()
    {
        QTest::addColumn<QString>("refused");
        QTest::addColumn<QString>("message");
        QTest::newRow("below the looked-up price") << "45"
                                                   << "Unit Price should be greater >= 350";
        QTest::newRow("three decimals") << "400.125"
                                        << "Unit price should be a number with at most two decimals.";
    }
    void refusedPriceGivesWayToTheNextOne()
    {
        QFETCH(QString, refused);
        QFETCH(QString, message);
        MessageScript ms;
        frmRecievable& f = openOnPatient(ms);
        ms.verifyDone();
        gIsAllowEditAmount = true;
        gIsAllowLowerUnitPrice = true;
        putLine(f, 1, {"PH", "1001", "CEFAZOLIN", "1", "350", "350", "PH1", "", "", "350"});
        f.Show_EntryEditor(chgPrice, 1);
        ms.expect(message, QStringLiteral("Notification"), vbInformation, vbOK);
        enter(f, refused);
        ms.verifyDone();
        typeOverTheRefused(f, chgPrice, QStringLiteral("1000"));
        ms.verifyDone();
        QCOMPARE(f.mshflexEntry->TextMatrix(1, chgPrice), QStringLiteral("1000"));
        QCOMPARE(f.mshflexEntry->TextMatrix(1, chgAmount), QStringLiteral("1000"));
    }

    // A number pasted into the quantity that is beyond what a double or a
    // line holds, or that has a comma that is no thousands mark, is refused
    // in the window's words for a typing slip, not reported as a failure for
    // the IT department nor read as its digits run together ("2,5" as 25);
    // the line keeps its quantity.
    void pastedQuantityBeyondANumber_data()
    {
        QTest::addColumn<bool>("decimals");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("words");
        QTest::newRow("1e999, whole numbers") << false << "1e999"
                                              << "You are only allowed to enter whole number for quantity.";
        QTest::newRow("1e999, decimals allowed") << true << "1e999"
                                                 << "Quantity should not be more than 9,999.";
        QTest::newRow("1e308, decimals allowed") << true << "1e308"
                                                 << "Quantity should not be more than 9,999.";
        QTest::newRow("2,5, whole numbers") << false << "2,5"
                                            << "You are only allowed to enter whole number for quantity.";
        QTest::newRow("2,5, decimals allowed") << true << "2,5"
                                               << "Quantity should be written with a decimal point, not a comma: 2.5, not 2,5.";
        QTest::newRow("0,5, decimals allowed") << true << "0,5"
                                               << "Quantity should be written with a decimal point, not a comma: 2.5, not 2,5.";
        QTest::newRow("2,5,0, decimals allowed") << true << "2,5,0"
                                                 << "Quantity should be a number with at most four decimals.";
    }
    void pastedQuantityBeyondANumber()
    {
        QFETCH(bool, decimals);
        QFETCH(QString, pasted);
        QFETCH(QString, words);
        if (decimals)
            db().execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, Value) VALUES ('ORDecimalQty', '1')"));
        MessageScript ms;
        frmRecievable& f = openOnPatient(ms);
        ms.verifyDone();
        putLine(f, 1, {"PH", "1001", "CEFAZOLIN", "1", "350", "350", "PH1", "", "", "350"});
        f.Show_EntryEditor(chgQty, 1);
        ms.expect(words, QStringLiteral("Notification"), vbInformation, vbOK);
        f.txtEntry->selectAll();
        f.txtEntry->insert(pasted);
        QTest::keyClick(f.txtEntry, Qt::Key_Return);
        ms.verifyDone();
        QCOMPARE(f.mshflexEntry->TextMatrix(1, chgQty), QStringLiteral("1"));
        QCOMPARE(f.mshflexEntry->TextMatrix(1, chgAmount), QStringLiteral("350"));
    }

    // Numbers typed key by key into the quantity and price boxes, where
    // decimals are allowed: a comma standing for a decimal point is refused
    // in words and the line keeps what it held; a thousands mark is read as
    // one. A price under the looked-up one is refused as such.
    void typedNumbers_data()
    {
        using namespace typednumbers;
        addColumns();
        addRows(QStringLiteral("quantity"), chgQty, kQuantityComma, taken(QStringLiteral("1000")), taken(QStringLiteral("2.5")));
        addRows(QStringLiteral("unit price"), chgPrice, kPriceComma, taken(QStringLiteral("1000")),
                refused(QStringLiteral("Unit Price should be greater >= 350")));
    }
    void typedNumbers()
    {
        QFETCH(int, col);
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, Value) VALUES ('ORDecimalQty', '1')"));
        MessageScript ms;
        frmRecievable& f = openOnPatient(ms);
        ms.verifyDone();
        gIsAllowEditAmount = true;
        putLine(f, 1, {"PH", "1001", "CEFAZOLIN", "1", "350", "350", "PH1", "", "", "350"});
        f.Show_EntryEditor(col, 1);
        typednumbers::typeAndCheck(ms, *f.mshflexEntry, f.txtEntry, col, {chgQty, chgPrice, chgAmount});
    }

    // Enter on the quantity ends the line, and the editor goes to the next
    // line's department, unless unit prices are both shown and typed. The
    // charge screen's own rules do not move it: a fixed-rate switch, one
    // client's item that opens its price.
    void lineEndsAfterQuantity_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("typed");
        QTest::addColumn<QString>("setting"); // a switch turned on, or a client code
        QTest::addColumn<QStringList>("line");
        QTest::addColumn<int>("col"); // where the editor stands afterwards: the price on the line, else line 2
        const QStringList appendectomy{"OR", "OR004", "APPENDECTOMY", "1", "8000", "8000"};
        QTest::newRow("shown and typed") << true << true << "" << appendectomy << int(chgPrice);
        QTest::newRow("shown, not typed") << true << false << "" << appendectomy << int(chgDept);
        QTest::newRow("doctor's line, shown, not typed")
            << true << false << "" << QStringList{"MD", "D001", "REYES, JOSE", "1", "3000", "3000"} << int(chgDept);
        QTest::newRow("hidden, typed") << false << true << "" << appendectomy << int(chgDept);
        QTest::newRow("fixed-rate switch") << true << false << "ORUseBuildFixRate" << appendectomy << int(chgDept);
        QTest::newRow("client item with an open price")
            << true << false << "TOQ" << QStringList{"UC", "93673", "ULTRASOUND", "1", "900", "900"} << int(chgDept);
    }
    void lineEndsAfterQuantity()
    {
        QFETCH(bool, shown);
        QFETCH(bool, typed);
        QFETCH(QString, setting);
        QFETCH(QStringList, line);
        QFETCH(int, col);
        if (setting.startsWith(QLatin1String("OR"))) {
            db().execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, Value) VALUES (?, '1')"), {setting});
            gSettings->LoadParameters();
        }
        MessageScript ms;
        frmRecievable& f = openOnPatient(ms);
        ms.verifyDone();
        if (!setting.isEmpty() && !setting.startsWith(QLatin1String("OR")))
            gHospitalCode = setting;
        gIsShowAmount = shown;
        gIsAllowEditAmount = typed;
        putLine(f, 1, line);
        f.Show_EntryEditor(chgQty, 1);
        enter(f, QStringLiteral("2"));
        ms.verifyDone();
        QVERIFY(f.Editor()->isEditing());
        QCOMPARE(f.Editor()->row(), col == chgPrice ? 1 : 2);
        QCOMPARE(f.Editor()->col(), col);
        QCOMPARE(gIsAllowEditAmount, typed);
    }

    // Leaving a cell of a complete line adds the next line. While amounts are
    // shown a line needs an amount above 0, which a free operating-room
    // procedure does without when such procedures may be free.
    void completeLineAddsLine_data()
    {
        QTest::addColumn<QStringList>("line");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("freeProcedures");
        QTest::addColumn<bool>("added");
        const QStringList cefazolin{"PH", "1001", "CEFAZOLIN", "1", "350", "350", "PH1"};
        QStringList noAmount = cefazolin;
        noAmount[5] = "0";
        QStringList noQuantity = cefazolin;
        noQuantity[3].clear();
        const QStringList freeProcedure{"OR", "OR004", "APPENDECTOMY", "1", "0", "0"};
        QTest::newRow("complete") << cefazolin << true << false << true;
        QTest::newRow("no amount") << noAmount << true << false << false;
        QTest::newRow("no amount, amounts hidden") << noAmount << false << false << true;
        QTest::newRow("no quantity") << noQuantity << false << false << false;
        QTest::newRow("free procedure allowed") << freeProcedure << true << true << true;
        QTest::newRow("free procedure not allowed") << freeProcedure << true << false << false;
    }
    void completeLineAddsLine()
    {
        QFETCH(QStringList, line);
        QFETCH(bool, shown);
        QFETCH(bool, freeProcedures);
        QFETCH(bool, added);
        MessageScript ms;
        frmRecievable& f = openOnPatient(ms);
        ms.verifyDone();
        gIsShowAmount = shown;
        gIsAllowZeroAmountForORProcedures = freeProcedures;
        FlexGrid& g = *f.mshflexEntry;
        QCOMPARE(g.Rows(), 2);
        putLine(f, 1, line);
        g.setRowCol(1, chgQty);
        g.setRowCol(1, chgPrice);
        ms.verifyDone();
        QCOMPARE(g.Rows(), added ? 3 : 2);
    }

    // A PSI reading is the oxygen line's quantity as a plain number, and the
    // line is priced by hundreds of PSI.
    void psiReadingQuantity()
    {
        MessageScript ms;
        frmRecievable& f = openOnPatient(ms);
        ms.verifyDone();
        putLine(f, 1, {"OX", "OX001", "OXYGEN TANK", "1", "500", "500", "", "", "", "500"});
        f.Show_EntryEditor(chgQty, 1);
        ms.expect(QStringLiteral("Is this a PSI Oxygen?"), QStringLiteral("Notification"), vbQuestion | vbYesNo | vbDefaultButton2, vbYes);
        ms.expectModal(QStringLiteral("frmPSIReading"), [](QDialog*) {
            frmPSIReading& r = form<frmPSIReading>();
            r.txtTank->setText(QStringLiteral("T-9"));
            QTest::keyClick(r.txtTank, Qt::Key_Return);
            QTest::keyClicks(r.txtInitialReading, QStringLiteral("1000"));
            QTest::keyClicks(r.txtLastReading, QStringLiteral("750"));
            QTest::mouseClick(r.lblExit1.data(), Qt::LeftButton);
            return int(QDialog::Accepted);
        });
        enter(f, QStringLiteral("1"));
        ms.verifyDone();
        QCOMPARE(f.mshflexEntry->TextMatrix(1, chgQty), QStringLiteral("250"));
        QCOMPARE(f.mshflexEntry->TextMatrix(1, chgAmount), QStringLiteral("1250"));
    }

    // A doctor's fee goes on a late line of a cash-basis account even where
    // the charge screen keeps such a doctor off (one client's rule).
    void cashBasisDoctorTaken()
    {
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET OkeyOR = 0 WHERE IDNum = ?"), {kIdNum});
        db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoOtherRevenue (OtherRevenueID, Description, OtherSectionID, Unrestricted) "
                                    "VALUES ('D001', 'REYES, JOSE', 'MD', 0)"));
        MessageScript ms;
        frmRecievable& f = openOnPatient(ms);
        ms.verifyDone();
        gHospitalCode = QStringLiteral("ZUB");
        enter(f, QStringLiteral("MD"));
        QString title;
        ms.expectModal(QStringLiteral("frmDoctorsFee"), [&title](QDialog* dlg) {
            title = dlg->windowTitle();
            auto* fees = dlg->findChild<FlexGrid*>(QStringLiteral("mshFlexDoctorsFee"));
            fees->setRow(1);
            emit fees->DblClick();
            return int(QDialog::Accepted);
        });
        enter(f, QStringLiteral("D001"));
        ms.verifyDone();
        QCOMPARE(title, QStringLiteral("List of Professional Fees of REYES, JOSE"));
        QCOMPARE(f.mshflexEntry->TextMatrix(1, chgItem), QStringLiteral("D001"));
        QCOMPARE(f.mshflexEntry->TextMatrix(1, chgPrice), QStringLiteral("3000"));
    }

    // "&Delete" asks under the window's own title and numbers the lines
    // afresh; a line without entries is refused.
    void deleteLine_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("items"); // the items left, line by line
        QTest::newRow("first of three, Yes") << 1 << vbYes << QStringList{"OR005", ""};
        QTest::newRow("first of three, No") << 1 << vbNo << QStringList{"OR004", "OR005", ""};
        QTest::newRow("empty last line") << 3 << 0 << QStringList{"OR004", "OR005", ""};
    }
    void deleteLine()
    {
        QFETCH(int, row);
        QFETCH(int, answer);
        QFETCH(QStringList, items);
        MessageScript ms;
        frmRecievable& f = openOnPatient(ms);
        ms.verifyDone();
        putLine(f, 1, {"OR", "OR004", "APPENDECTOMY", "1", "8000", "8000"});
        putLine(f, 2, {"OR", "OR005", "HERNIORRHAPHY", "1", "9000", "9000"});
        f.mshflexEntry->setRows(4);
        for (int r = 1; r < 4; ++r)
            f.mshflexEntry->setTextMatrix(r, chgLine, QStringLiteral(" %1").arg(r));
        f.mshflexEntry->setRow(row);
        if (answer)
            ms.expect(QStringLiteral("Are you sure to delete the request?"), QStringLiteral("Notification"), vbQuestion | vbYesNo, answer);
        else
            ms.expect(QStringLiteral("Row cannot be deleted because there are no entries yet."), QStringLiteral("Notification"),
                      vbInformation, vbOK);
        QTest::mouseClick(f.Command1(4), Qt::LeftButton);
        ms.verifyDone();
        QStringList left;
        for (int r = 1; r < f.mshflexEntry->Rows(); ++r) {
            left << f.mshflexEntry->TextMatrix(r, chgItem);
            QCOMPARE(f.mshflexEntry->TextMatrix(r, chgLine).trimmed(), QString::number(r));
        }
        QCOMPARE(left, items);
    }

    // "&View OR Packages" offers every package, whether or not one was
    // tagged at admission, and typing goes on at the last line's department.
    void packagesWithoutTaggedPackage()
    {
        package();
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, Value) VALUES ('DisablePackageIfNotTagged', '1')"));
        MessageScript ms;
        frmRecievable& f = openOnPatient(ms);
        ms.verifyDone();
        QVERIFY(listpick::admission(QStringLiteral("H0002"), kChartIdNum));
        ms.expectModal(QStringLiteral("frmListPackage"), [](QDialog*) {
            frmListPackage& p = form<frmListPackage>();
            p.lstPackages->setCurrentItem(p.lstPackages->topLevelItem(0));
            p.lstPackages_Click();
            QTest::mouseClick(p.cmdAccept.data(), Qt::LeftButton);
            return 0;
        });
        QTest::mouseClick(f.Command1(1), Qt::LeftButton);
        ms.verifyDone();
        FlexGrid& g = *f.mshflexEntry;
        QCOMPARE(g.TextMatrix(1, chgPackage), QStringLiteral("PK001"));
        QVERIFY(f.Editor()->isEditing());
        QCOMPARE(f.Editor()->row(), g.Rows() - 1);
        QCOMPARE(f.Editor()->col(), int(chgDept));
    }

    // A package typed as a late line brings its stocked items into the
    // package grid; with the package's own lines picked beside it, the save
    // posts them under the slip, tagged with the package, records the
    // package's items with the slip, and the next lines start without them.
    void latePackageCharge()
    {
        package();
        MessageScript ms;
        frmRecievable& f = openOnPatient(ms);
        ms.verifyDone();
        QVERIFY(listpick::admission(QStringLiteral("H0002"), kChartIdNum));
        enter(f, QStringLiteral("PK"));
        enter(f, QStringLiteral("PK001"));
        QCOMPARE(f.mshflexEntry->TextMatrix(1, chgAmount), QStringLiteral("20000"));
        FlexGrid& items = *f.mshflexPackageItems;
        QCOMPARE(items.Rows(), 3);
        QCOMPARE(items.TextMatrix(1, 3), QStringLiteral("1001"));
        QCOMPARE(items.TextMatrix(2, 3), QStringLiteral("2001"));
        enter(f, QStringLiteral("1"));
        ms.expectModal(QStringLiteral("frmListPackage"), [](QDialog*) {
            frmListPackage& p = form<frmListPackage>();
            p.lstPackages->setCurrentItem(p.lstPackages->topLevelItem(0));
            p.lstPackages_Click();
            QTest::mouseClick(p.cmdAccept.data(), Qt::LeftButton);
            return 0;
        });
        QTest::mouseClick(f.Command1(1), Qt::LeftButton);
        expectSave(ms);
        QTest::mouseClick(f.Command1(0), Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseLogBook WHERE ReferenceNum = 'C1234O' AND ItemID = 'PK001' "
                                      "AND IDNum = ? AND Amount = 20000"),
                       {kIdNum}),
                 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbInvStockCard WHERE RefNum = 'C1234O' AND ItemID = '1001' "
                                      "AND PackageID = 'PK001'")),
                 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNursePackageItemsUnused WHERE ChargeSlip = 'C1234O' "
                                      "AND PackageID = 'PK001' AND IDNum = ?"),
                       {kIdNum}),
                 2);
        QCOMPARE(count(QStringLiteral("SELECT LateCharges FROM PATIENT_DATA..tbPatient WHERE IdNum = ?"), {kIdNum}), 0);
        QCOMPARE(items.TextMatrix(1, 3), QString());
    }

    // The window shows no box of the charge screen's rate note.
    void noRateNoteBox()
    {
        MessageScript ms;
        frmRecievable& f = openOnPatient(ms);
        ms.verifyDone();
        QVERIFY(f.Text1->isHidden());
    }

    // For the client whose charge screen offers the RUV codes, the window's
    // refresh stays a refresh, pressed as often as the user likes, and opens
    // no code list.
    void refreshKeepsItsCaptionForTheRuvClient()
    {
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, value) VALUES ('ORClientRUVtext', 'QGH')"));
        gSettings->LoadParameters();
        MessageScript ms;
        frmRecievable& f = openOnPatient(ms);
        ms.verifyDone();
        QCOMPARE(gHospitalCode, QStringLiteral("QGH"));
        QCOMPARE(f.Command1(5)->text(), QStringLiteral("&Refresh"));
        QTest::mouseClick(f.Command1(5), Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(f.Command1(5)->text(), QStringLiteral("&Refresh"));
    }

    // Home and End take the editor to the previous / next column it opens
    // on, past the description; what was typed and not entered is dropped.
    void homeAndEnd_data()
    {
        QTest::addColumn<bool>("itemLine"); // false: a blank line
        QTest::addColumn<bool>("priceTyped"); // unit prices may be typed
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("to");
        QTest::newRow("Home from the quantity") << true << false << int(chgQty) << int(Qt::Key_Home) << int(chgItem);
        QTest::newRow("Home on the department stays") << true << false << int(chgDept) << int(Qt::Key_Home) << int(chgDept);
        QTest::newRow("End from the item") << true << false << int(chgItem) << int(Qt::Key_End) << int(chgQty);
        QTest::newRow("End from the quantity to the price") << true << true << int(chgQty) << int(Qt::Key_End) << int(chgPrice);
        QTest::newRow("End from the quantity, price locked") << true << false << int(chgQty) << int(Qt::Key_End) << int(chgQty);
        QTest::newRow("End on a blank line stays") << false << true << int(chgDept) << int(Qt::Key_End) << int(chgDept);
    }
    void homeAndEnd()
    {
        QFETCH(bool, itemLine);
        QFETCH(bool, priceTyped);
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, to);
        MessageScript ms;
        frmRecievable& f = openOnPatient(ms);
        ms.verifyDone();
        gIsAllowEditAmount = priceTyped;
        if (itemLine)
            putLine(f, 1, {"PH", "1001", "CEFAZOLIN", "1", "350", "350", "PH1", "", "", "350"});
        const QStringList before{f.mshflexEntry->TextMatrix(1, chgDept), f.mshflexEntry->TextMatrix(1, chgItem),
                                 f.mshflexEntry->TextMatrix(1, chgQty), f.mshflexEntry->TextMatrix(1, chgPrice)};
        f.Show_EntryEditor(from, 1);
        QVERIFY(f.Editor()->isEditing());
        f.txtEntry->selectAll();
        QTest::keyClicks(f.txtEntry, QStringLiteral("7"));
        QTest::keyClick(f.txtEntry, Qt::Key(key));
        ms.verifyDone();
        QVERIFY(f.Editor()->isEditing());
        QCOMPARE(f.Editor()->row(), 1);
        QCOMPARE(f.Editor()->col(), to);
        QCOMPARE(f.txtEntry->text(), f.mshflexEntry->TextMatrix(1, to));
        QCOMPARE((QStringList{f.mshflexEntry->TextMatrix(1, chgDept), f.mshflexEntry->TextMatrix(1, chgItem),
                              f.mshflexEntry->TextMatrix(1, chgQty), f.mshflexEntry->TextMatrix(1, chgPrice)}),
                 before);
    }

    // The window swallows the apostrophe before its line's editor sees it.
    void apostropheNeverLands()
    {
        MessageScript ms;
        frmRecievable& f = openOnPatient(ms);
        ms.verifyDone();
        f.Show_EntryEditor(chgDept, 1);
        QVERIFY(f.Editor()->isEditing());
        f.txtEntry->clear();
        QTest::keyClicks(f.txtEntry, QStringLiteral("P'H"));
        QCOMPARE(f.txtEntry->text(), QStringLiteral("PH"));
        ms.verifyDone();
    }

    // A late service is priced by the account's rate class (the room's for
    // an admission, the visit's rate type for a visit) and, like a late
    // medicine, goes to the receivable account code; an operating-room
    // procedure asks no second-operation or major-operation question.
    void latePricing_data()
    {
        QTest::addColumn<bool>("visit");
        QTest::addColumn<QString>("dept");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("arCode");
        QTest::newRow("admission: the room's class C") << false << "OR"
                                                       << "OR004"
                                                       << "3000"
                                                       << "AR-OR-LATE";
        QTest::newRow("visit: its rate type A") << true << "OR"
                                                << "OR004"
                                                << "1000"
                                                << "AR-OR-LATE";
        QTest::newRow("medicine") << false << "PH"
                                  << "1001"
                                  << "350"
                                  << "AR-PH-LATE";
    }
    void latePricing()
    {
        QFETCH(bool, visit);
        QFETCH(QString, dept);
        QFETCH(QString, code);
        QFETCH(QString, price);
        QFETCH(QString, arCode);
        db().execute(QStringLiteral("UPDATE BUILD_FILE..tbCoOtherRevenue SET RateA = 1000, RateB = 2000, RateC = 3000, RateD = 4000, "
                                    "RateE = 5000, RateF = 6000, RateG = 7000, RateH = 8000, RateI = 9000 WHERE OtherRevenueID = 'OR004'"));
        db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoARCode (RevenueID, ItemID, Flag, ARCode) VALUES "
                                    "('OR', 'OR', '1', 'AR-OR-POST'), ('OR', 'OR', '3', 'AR-OR-LATE'), "
                                    "('OR', 'PH', '1', 'AR-PH-POST'), ('OR', 'PH', '3', 'AR-PH-LATE')"));
        MessageScript ms;
        frmRecievable& f = visit ? openOnVisit(ms) : openOnPatient(ms);
        ms.verifyDone();
        QCOMPARE(f.txtId->text(), visit ? kVisitIdNum : kIdNum);
        // What the charge screen would ask of an operating-room procedure.
        gSecProcPercentDiscount = 10;
        gIsAllowTaggingORPrc = true;
        enter(f, dept);
        enter(f, code);
        ms.verifyDone();
        const FlexGrid& g = *f.mshflexEntry;
        QCOMPARE((QStringList{g.TextMatrix(1, chgItem), g.TextMatrix(1, chgQty), g.TextMatrix(1, chgPrice), g.TextMatrix(1, chgAmount),
                              g.TextMatrix(1, chgARCode), g.TextMatrix(1, chgFirstPrice)}),
                 (QStringList{code, "1", price, price, arCode, price}));
        QCOMPARE(g.TextMatrix(1, chgMajorOp), QString());
        QCOMPARE(g.TextMatrix(1, chgSecondOp), QString());
    }

    // A late operating-room procedure takes the after-time surcharge of the
    // STAT window (here from 7:00 for `hours` hours; the test runs at
    // 10:00), and where the surcharge raised it, no mark-up is asked. The
    // client whose procedures keep their letter's price gets neither, and
    // its window is not even tested.
    void lateProcedureAfterTime_data()
    {
        QTest::addColumn<QString>("client");
        QTest::addColumn<int>("hours");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("message"); // said while the line is priced
        const QString misconfigured = QStringLiteral("STAT time frame is not properly configured. Please notify the EDP department.");
        QTest::newRow("inside the window") << "QGH" << 24 << "12000" << QString();
        QTest::newRow("outside the window") << "QGH" << 2 << "8000" << QString();
        QTest::newRow("window not configured") << "QGH" << 0 << "8000" << misconfigured;
        QTest::newRow("exempt client, inside the window") << "TAVO" << 24 << "8000" << QString();
        QTest::newRow("exempt client, window not configured") << "TAVO" << 0 << "8000" << QString();
    }
    void lateProcedureAfterTime()
    {
        QFETCH(QString, client);
        QFETCH(int, hours);
        QFETCH(QString, price);
        QFETCH(QString, message);
        // The exempt client takes late charges for visits only.
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET clientname = ?, IsShowMarkUp = 1"), {client});
        db().execute(QStringLiteral("INSERT INTO STATION..tbNursing_Settings (AllowAfterTimeRate, ORAfterTime, ORAfterTimeRate, "
                                    "AutoORMarkUp, AfterTimeStatHours) VALUES (1, '0700', 50, 1, ?)"),
                     {hours});
        MessageScript ms;
        frmRecievable& f = openOnVisit(ms);
        ms.verifyDone();
        if (!message.isEmpty())
            ms.expect(message, QStringLiteral("Notification"), vbInformation, vbOK);
        // Without the surcharge the user is asked for a mark-up, and gives none.
        if (price == QLatin1String("8000") && client != QLatin1String("TAVO"))
            ms.expectModal(QStringLiteral("frmMarkUp"), [](QDialog*) { return 0; });
        enter(f, QStringLiteral("OR"));
        enter(f, QStringLiteral("OR004"));
        ms.verifyDone();
        const FlexGrid& g = *f.mshflexEntry;
        QCOMPARE((QStringList{g.TextMatrix(1, chgQty), g.TextMatrix(1, chgPrice), g.TextMatrix(1, chgAmount), g.TextMatrix(1, chgFirstPrice),
                              g.TextMatrix(1, chgMarkUp)}),
                 (QStringList{"1", price, price, price, QString()}));
    }

    // A late medicine or supply: a text that starts with a number above zero
    // is a code, anything else goes through the pick list; the window says
    // its own words, asks nothing about items posted today, and prices by
    // the kind of account alone, whatever client pricing the hospital uses.
    void medicineLines_data()
    {
        QTest::addColumn<QString>("account"); // "admission", or the visit's rate type
        QTest::addColumn<bool>("otherLine"); // another line holds the pharmacy item
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pick"); // typed into the pick list ("-" no list, "" closed without a choice)
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("after"); // item, description, unit price, amount, AR code
        const QStringList none{"", "", "", "", ""};
        QTest::newRow("admission: in-patient price, posted today")
            << "admission" << false << "1001"
            << "-"
            << "" << QStringList{"1001", "CEFAZOLIN", "350", "350", "AR-PH-LATE"};
        QTest::newRow("visit of rate type A: out-patient price")
            << "A" << false << "1001"
            << "-"
            << "" << QStringList{"1001", "CEFAZOLIN", "385", "385", "AR-PH-LATE"};
        QTest::newRow("visit of another rate type: in-patient price")
            << "B" << false << "1001"
            << "-"
            << "" << QStringList{"1001", "CEFAZOLIN", "350", "350", "AR-PH-LATE"};
        QTest::newRow("0 goes through the pick list")
            << "admission" << false << "0"
            << "cefa"
            << "" << QStringList{"1001", "CEFAZOLIN", "350", "350", "AR-PH-LATE"};
        QTest::newRow("pick list closed without a choice")
            << "admission" << false << "0"
            << ""
            << "Code does not exist." << none;
        QTest::newRow("a code with letters after it is looked up as typed")
            << "admission" << false << "1001x"
            << "-"
            << "Code does not exist." << none;
        QTest::newRow("unknown code") << "admission" << false << "9999"
                                      << "-"
                                      << "Code does not exist." << none;
        QTest::newRow("same item on another line")
            << "admission" << true << "1001"
            << "-"
            << "Can't charge the same medicine/supply." << none;
    }
    void medicineLines()
    {
        QFETCH(QString, account);
        QFETCH(bool, otherLine);
        QFETCH(QString, typed);
        QFETCH(QString, pick);
        QFETCH(QString, message);
        QFETCH(QStringList, after);
        const bool visit = account != QLatin1String("admission");
        if (visit)
            db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbOPDClassification SET RateType = ? WHERE IdNum = ?"), {account, kVisitIdNum});
        db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoARCode (RevenueID, ItemID, Flag, ARCode) VALUES "
                                    "('OR', 'PH', '1', 'AR-PH-POST'), ('OR', 'PH', '3', 'AR-PH-LATE')"));
        // Posted to the admission today: the charge screen would ask whether to repeat it.
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseLogBook (IDNum, ItemID, RevenueID, RecordStatus, ProcessDate) "
                                    "VALUES (?, '1001', 'PH', 'X', ?)"),
                     {kIdNum, Clock::now()});
        MessageScript ms;
        frmRecievable& f = visit ? openOnVisit(ms) : openOnPatient(ms);
        ms.verifyDone();
        // Company prices: the charge screen would price the visit, a company
        // account, from the company's list.
        gIsCompanyPrice = true;
        if (otherLine)
            putLine(f, 2, {"PH", "1001", "CEFAZOLIN", "1", "350", "350", "PH1", "", "", "350"});
        enter(f, QStringLiteral("PH"));
        if (pick != QLatin1String("-"))
            ms.expectModal(QStringLiteral("frmListDrugs"), [pick](QDialog* d) {
                if (pick.isEmpty())
                    return int(QDialog::Rejected);
                auto* search = d->findChild<QLineEdit*>(QStringLiteral("txtSearch"));
                search->selectAll();
                QTest::keyClicks(search, pick);
                QTest::keyClick(search, Qt::Key_Return);
                return int(QDialog::Accepted);
            });
        if (!message.isEmpty())
            ms.expect(message, QStringLiteral("Notification"), vbInformation, vbOK);
        enter(f, typed);
        ms.verifyDone();
        const FlexGrid& g = *f.mshflexEntry;
        QCOMPARE((QStringList{g.TextMatrix(1, chgItem), g.TextMatrix(1, chgDesc), g.TextMatrix(1, chgPrice), g.TextMatrix(1, chgAmount),
                              g.TextMatrix(1, chgARCode)}),
                 after);
    }

    // A doctor without rows in the fee table, when fees are not priced by
    // class: the window's own words, and the line starts over.
    void doctorWithoutFees()
    {
        db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName) VALUES "
                                    "('D002', 'LIM', 'ROSA', 'T')"));
        MessageScript ms;
        frmRecievable& f = openOnPatient(ms);
        ms.verifyDone();
        gIsShowAmount = false;
        enter(f, QStringLiteral("MD"));
        ms.expect(QStringLiteral("No Record(s) found in the Doctor's Fee table! \r\nPlease contact EDP for further assistance."),
                  QStringLiteral("Notification"), vbCritical, vbOK);
        enter(f, QStringLiteral("D002"));
        ms.verifyDone();
        QCOMPARE(f.mshflexEntry->TextMatrix(1, chgDept), QString());
        QCOMPARE(f.mshflexEntry->TextMatrix(1, chgItem), QString());
        QCOMPARE(f.Editor()->col(), int(chgDept));
    }

    // However long an item's name, the entry grid keeps its unit price and
    // amount in sight without scrolling sideways.
    void longNameKeepsAmountsInSight()
    {
        MessageScript ms;
        frmRecievable& f = openOnPatient(ms);
        ms.verifyDone();
        f.window()->resize(1200, 700);
        putLine(f, 1, {"PH", "1001", QStringLiteral("CEFAZOLIN SODIUM 1 G POWDER FOR INJECTION VIAL, WITH DILUENT AND SYRINGE"), "1", "350", "350", "PH1", "", "", "350"});
        // The grid sizes its columns to the new text once the event loop runs.
        QCoreApplication::processEvents();
        QCOMPARE(f.mshflexEntry->horizontalScrollBar()->maximum(), 0);
        const QRect amount = f.mshflexEntry->cellRect(1, chgAmount);
        QVERIFY(amount.width() > 0);
        QVERIFY2(f.mshflexEntry->viewport()->rect().contains(amount), "the amount is off to the right");
    }

    // The window's own hints, row numbers and F3.
    void gridHintsAndRows()
    {
        MessageScript ms;
        frmRecievable& f = openOnPatient(ms);
        ms.verifyDone();
        QCOMPARE(f.mshflexEntry->TextMatrix(1, chgLine), QStringLiteral(" 1"));
        // Both attending doctors are named so.
        int attending = 0;
        for (const QLabel* l : f.window()->findChildren<QLabel*>())
            attending += l->text() == QLatin1String("Attending Dr.:");
        QCOMPARE(attending, 2);
        f.Show_EntryEditor(chgDept, 1);
        QCOMPARE(f.lblMessage->text(), QStringLiteral("Type the Department Code.(See Department Codes for the list)"));
        putLine(f, 1, {"OR", "OR004", "APPENDECTOMY", "1", "8000", "8000"});
        f.Show_EntryEditor(chgQty, 1);
        QCOMPARE(f.lblMessage->text(), QStringLiteral("Type quantity to charge."));
        putLine(f, 2, {"PH", "1001", "CEFAZOLIN", "1", "350", "350"});
        putLine(f, 3, {"OR", "OR005", "HERNIORRHAPHY", "1", "9000", "9000"});
        f.mshflexEntry->setTextMatrix(2, chgLine, QStringLiteral(" 2"));
        f.mshflexEntry->setTextMatrix(3, chgLine, QStringLiteral(" 3"));
        // F3 removes the line without a question; the others keep their numbers.
        f.mshflexEntry->setRow(2);
        const int rows = f.mshflexEntry->Rows();
        QTest::keyClick(f.window(), Qt::Key_F3);
        ms.verifyDone();
        QCOMPARE(f.mshflexEntry->Rows(), rows - 1);
        QCOMPARE(f.mshflexEntry->TextMatrix(2, chgLine), QStringLiteral(" 3"));
        QCOMPARE(f.mshflexEntry->TextMatrix(2, chgItem), QStringLiteral("OR005"));
        // On the first line it only empties it.
        f.mshflexEntry->setRow(1);
        QTest::keyClick(f.window(), Qt::Key_F3);
        QCOMPARE(f.mshflexEntry->TextMatrix(1, chgItem), QString());
        QCOMPARE(f.mshflexEntry->TextMatrix(1, chgLine), QStringLiteral(" 1"));
    }

    void searchRefusals_data()
    {
        QTest::addColumn<QString>("update");
        QTest::addColumn<QString>("message");
        QTest::newRow("invoiced") << "UPDATE PATIENT_DATA..tbPatient SET LateCharges = 0"
                                  << "Record indicates that the patient's account was already been invoiced! \r\n Please contact "
                                     "Accounts Receivable section.";
    }
    void searchRefusals()
    {
        QFETCH(QString, update);
        QFETCH(QString, message);
        db().execute(update);
        MessageScript ms;
        frmRecievable& f = form<frmRecievable>();
        f.Show();
        ms.expectModal(QStringLiteral("frmSearchRecievable"), [](QDialog*) {
            frmSearchRecievable& s = form<frmSearchRecievable>();
            QTest::keyClicks(s.txtSearch1, kHospNum);
            QTest::keyClick(s.txtSearch1, Qt::Key_Return);
            s.MSHFlexList->setRow(1);
            s.MSHFlexList->setFocus();
            QTest::keyClick(s.MSHFlexList, Qt::Key_Return);
            // Refused: the search stays open.
            return 0;
        });
        ms.expect(message, QStringLiteral("Notification"), vbInformation, vbOK);
        QTest::mouseClick(f.Command1(3), Qt::LeftButton);
        ms.verifyDone();
        QVERIFY(gRecvIdNum.isEmpty());
        QVERIFY(f.txtId->text().isEmpty());
        QVERIFY(!f.Command1(0)->isEnabled());
    }

    // A search that lists nothing says why under the list: nobody matches,
    // or the patients it finds are not billed yet (named, so the user sees
    // they exist); a search that lists one hides the word again. The
    // columns follow the grid's laid-out width, so a window grown to show
    // them is not widened again by the next search.
    void searchExplainsAndFits_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("explained");
        QTest::newRow("nobody") << "NOBODY"
                                << "No in-patient matches the search.";
        QTest::newRow("not billed yet") << "SANTOS"
                                        << "The search finds only accounts not billed yet: SANTOS, ANA R (240002). Late charges "
                                           "go only to accounts already billed; a patient not yet billed is charged through Post "
                                           "Charges.";
    }

    void searchExplainsAndFits()
    {
        QFETCH(QString, search);
        QFETCH(QString, explained);
        MessageScript ms;
        frmRecievable& f = form<frmRecievable>();
        f.Show();
        QString said;
        bool wordAfterHit = true;
        int firstWidth = 0;
        int grownWidth = 0;
        ms.expectModal(QStringLiteral("frmSearchRecievable"), [&](QDialog* d) {
            frmSearchRecievable& s = form<frmSearchRecievable>();
            QTest::keyClicks(s.txtSearch0, search);
            QTest::keyClick(s.txtSearch0, Qt::Key_Return);
            said = s.lblNoResult->isVisibleTo(d) ? s.lblNoResult->text() : QString();
            s.txtSearch0->clear();
            QTest::keyClicks(s.txtSearch1, kHospNum);
            QTest::keyClick(s.txtSearch1, Qt::Key_Return);
            wordAfterHit = s.lblNoResult->isVisibleTo(d);
            firstWidth = s.MSHFlexList->sizeHint().width();
            s.MSHFlexList->resize(1300, s.MSHFlexList->height()); // as the window's growth leaves it
            QTest::keyClick(s.txtSearch1, Qt::Key_Return);
            grownWidth = s.MSHFlexList->sizeHint().width();
            return 0;
        });
        QTest::mouseClick(f.Command1(3), Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(said, explained);
        QVERIFY(!wordAfterHit);
        QCOMPARE(grownWidth, firstWidth);
        QVERIFY2(firstWidth < 1366 - 60, qPrintable(QString::number(firstWidth)));
    }

    // Lines of each kind typed and saved under one slip, with the account's
    // late-charge flag cleared in the same save, and the slip printed.
    void lateChargesSavedAndPrinted()
    {
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET Address1 = '12 Harbor Road'"));
        MessageScript ms;
        frmRecievable& f = openOnPatient(ms);
        enter(f, QStringLiteral("PH"));
        enter(f, QStringLiteral("1001"));
        enter(f, QStringLiteral("2"));
        enter(f, QStringLiteral("OR"));
        enter(f, QStringLiteral("OR004"));
        enter(f, QStringLiteral("1"));
        QCOMPARE(f.mshflexEntry->TextMatrix(1, chgAmount), QStringLiteral("700"));
        QCOMPARE(f.mshflexEntry->TextMatrix(2, chgAmount), QStringLiteral("8000"));
        expectSave(ms);
        QTest::mouseClick(f.Command1(0), Qt::LeftButton);
        ms.verifyDone();

        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbInvStockCard WHERE RefNum = 'C1234O' AND ItemID = '1001' "
                                      "AND Quantity = 2 AND Amount = 700 AND RevenueID = 'PH' AND IdNum = ?"),
                       {kIdNum}),
                 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseLogBook WHERE ReferenceNum = 'C1234O' AND ItemID = 'OR004' "
                                      "AND IDNum = ? AND Amount = 8000"),
                       {kIdNum}),
                 1);
        QCOMPARE(count(QStringLiteral("SELECT LateCharges FROM PATIENT_DATA..tbPatient WHERE IdNum = ?"), {kIdNum}), 0);
        QCOMPARE(count(QStringLiteral("SELECT Chargeslip FROM STATION..tbORChargeSlip")), 1235);
        QVERIFY(gReport);
        const QString slip = gReport->toText();
        QVERIFY2(slip.contains(QStringLiteral("C1234O")), qPrintable(slip));
        QVERIFY2(slip.contains(QStringLiteral("CEFAZOLIN")), qPrintable(slip));
        QVERIFY2(slip.contains(QStringLiteral("PERSONAL")), qPrintable(slip));
        QVERIFY2(slip.contains(QStringLiteral("ORIGINAL COPY")), qPrintable(slip));
        // Under the hospital's heading and the slip's title, the lines under
        // their column headings.
        const QStringList lines = slip.split(QLatin1Char('\n'));
        QCOMPARE(lines.mid(0, 3), (QStringList{"Quillmere General", "12 Harbor Road", "OPERATING ROOM CHARGE SLIP"}));
        const qsizetype headings = lines.indexOf(QStringLiteral("Dept | Code | Description | Qty | Amount"));
        QVERIFY2(headings > 0, qPrintable(slip));
        QVERIFY2(lines.indexOf(QStringLiteral("PH | 1001 | CEFAZOLIN | 2 | 700.00")) > headings, qPrintable(slip));
        // The window starts afresh on the same patient and lists what was posted.
        QCOMPARE(f.mshflexEntry->Rows(), 2);
        QCOMPARE(f.txtId->text(), kIdNum);
        QCOMPARE(f.MSHFlexList->Rows(), 3);
    }

    // The lines, their stock and the slip name the one who signed the save,
    // whatever another window's sign-in leaves in the shared user afterwards.
    void lateChargesNameWhoSigned()
    {
        MessageScript ms;
        frmRecievable& f = openOnPatient(ms);
        putLine(f, 1, {"PH", "1001", "CEFAZOLIN", "2", "350", "700", "PH1", "", "", "350"});
        putLine(f, 2, {"OR", "OR004", "APPENDECTOMY", "1", "8000", "8000", "", "", "", "8000"});
        ms.expect(QStringLiteral("Please verify that the item(s) entered are true and correct. Especially the Department Code and the "
                                 "Item Code of the Procedure/Item.\n\rDo you want to proceed in saving these charge(s)?"),
                  vbYes);
        scenario::signAsThenReplaced(ms, QStringLiteral("NURSE01"));
        QTest::mouseClick(f.Command1(0), Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(db().scalar(QStringLiteral("SELECT UserID FROM INVENTORY..tbInvStockCard WHERE RefNum = 'C1234O' AND ItemID = '1001'")).toString(),
                 QStringLiteral("NURSE01"));
        QCOMPARE(db().scalar(QStringLiteral("SELECT UserID FROM STATION..tbNurseLogBook WHERE ReferenceNum = 'C1234O' AND ItemID = 'OR004'")).toString(),
                 QStringLiteral("NURSE01"));
        QVERIFY(gReport);
        const QString slip = gReport->toText();
        QVERIFY2(slip.contains(QStringLiteral("(NURSE01) ")), qPrintable(slip));
        QVERIFY2(!slip.contains(QStringLiteral("SOMEONE")), qPrintable(slip));
        QVERIFY2(!slip.contains(QStringLiteral("ELSE, SOME ONE")), qPrintable(slip));
    }

    // On the server the window opens on a picked patient, and saves, in a
    // few round trips, however many stock locations the lines come from.
    // The pick: the search, the account, the header's own record and one
    // flight for the diet, membership, pay class and posted lines; with the
    // settings and departments, six. The save: the signature (4: the
    // password's setting, then the check in a transaction of its own), the
    // date with the locations' types, the number and its checks inside the
    // save (4 with the commit's flight), the save's last flight and the
    // screen's reads afterwards: eleven at most.
    void roundTrips_data()
    {
        QTest::addColumn<bool>("visit");
        QTest::newRow("admission") << false;
        QTest::newRow("visit") << true;
    }
    void roundTrips()
    {
        QFETCH(bool, visit);
        if (db().engine() != Engine::PostgreSQL)
            QSKIP("Round trips are the server's.");
        MessageScript ms;
        qint64 before = db().roundTrips();
        frmRecievable& f = visit ? openOnVisit(ms) : openOnPatient(ms);
        ms.verifyDone();
        const qint64 opening = db().roundTrips() - before;
        QVERIFY2(opening <= 6, qPrintable(QString::number(opening)));
        putLine(f, 1, {"PH", "1001", "CEFAZOLIN", "2", "350", "700", "PH1", "", "", "350"});
        putLine(f, 2, {"CS", "2001", "SURGICAL GLOVES", "1", "45", "45", "CS1", "", "", "45"});
        putLine(f, 3, {"OR", "OR004", "APPENDECTOMY", "1", "8000", "8000", "", "", "", "8000"});
        receivablesfixture::expectSave(ms);
        before = db().roundTrips();
        QTest::mouseClick(f.Command1(0), Qt::LeftButton);
        ms.verifyDone();
        const qint64 saving = db().roundTrips() - before;
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbInvStockCard WHERE RefNum = 'C1234O'")), 2);
        QCOMPARE(f.MSHFlexList->Rows(), 4);
        QVERIFY2(saving <= 11, qPrintable(QString::number(saving)));
    }

    void saveRefusals_data()
    {
        QTest::addColumn<QStringList>("line1");
        QTest::addColumn<QStringList>("line2");
        QTest::addColumn<QString>("message");
        const QStringList none;
        QTest::newRow("blank grid") << none << none << "Can't save blank data. Please enter charges first.";
        QTest::newRow("no quantity") << QStringList{"PH", "1001", "CEFAZOLIN", "", "350", "350", "PH1"} << none
                                     << "Please enter quantity to request for CEFAZOLIN.";
        QTest::newRow("duplicate") << QStringList{"OR", "OR004", "APPENDECTOMY", "1", "8000", "8000"}
                                   << QStringList{"OR", "OR004", "APPENDECTOMY", "1", "8000", "8000"}
                                   << "Please double-check list for duplicate items.";
        QTest::newRow("nothing complete") << QStringList{"OR", "OR004", "APPENDECTOMY", "1", "8000", "0"} << QStringList{}
                                          << "Please complete the charges before saving.";
    }
    void saveRefusals()
    {
        QFETCH(QStringList, line1);
        QFETCH(QStringList, line2);
        QFETCH(QString, message);
        MessageScript ms;
        frmRecievable& f = openOnPatient(ms);
        if (!line1.isEmpty())
            putLine(f, 1, line1);
        if (!line2.isEmpty())
            putLine(f, 2, line2);
        ms.expect(message);
        QTest::mouseClick(f.Command1(0), Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseLogBook")), 0);
        QCOMPARE(count(QStringLiteral("SELECT Chargeslip FROM STATION..tbORChargeSlip")), 1234);
        QCOMPARE(count(QStringLiteral("SELECT LateCharges FROM PATIENT_DATA..tbPatient WHERE IdNum = ?"), {kIdNum}), 1);
    }

    // The header's room is the admission's at the pick. Another workstation
    // moving the patient afterwards, also while the save is being signed
    // (just before its transaction), refuses the save in the order cart's
    // words: no line, the slip's number back, the flag as it was and the
    // lines on screen. The window then takes 302 and prices the recovery
    // room again for its class, saying so (the vial and the procedure cost
    // the same there); saved again, the lines go out in 302.
    void roomTransferAfterThePick_data()
    {
        QTest::addColumn<bool>("whileSigning");
        QTest::newRow("after the pick") << false;
        QTest::newRow("while signing") << true;
    }
    void roomTransferAfterThePick()
    {
        QFETCH(bool, whileSigning);
        MessageScript ms;
        frmRecievable& f = openOnPatient(ms);
        ms.verifyDone();
        QCOMPARE(f.txtRoom->text(), QStringLiteral("301"));
        db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoOtherRevenue (OtherRevenueID, Description, OtherSectionID, SectionID, "
                                    "ORSection, RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH, RateI) VALUES "
                                    "('OR010', 'RECOVERY ROOM', 'OR', '', '', 900, 1000, 1200, 1300, 1400, 1500, 1600, 1700, 1800)"));
        putLine(f, 1, {"PH", "1001", "CEFAZOLIN", "1", "350", "350", "PH1", "", "", "350"});
        putLine(f, 2, {"OR", "OR004", "APPENDECTOMY", "1", "8000", "8000", "", "", "", "8000"});
        putLine(f, 3, {"OR", "OR010", "RECOVERY ROOM", "1", "1200", "1200", "", "", "", "1200"});
        if (!whileSigning)
            transferTo302();
        ms.expect(QStringLiteral("Please verify that the item(s) entered are true and correct. Especially the Department Code and the "
                                 "Item Code of the Procedure/Item.\n\rDo you want to proceed in saving these charge(s)?"),
                  vbYes);
        if (whileSigning)
            signAfter(ms, QStringLiteral("NURSE01"), [] { transferTo302(); });
        else
            signAs(ms, QStringLiteral("NURSE01"));
        ms.expect(kMovedTo302, vbAppTitle, vbOKOnly, vbOK);
        ms.expect(QStringLiteral("The patient is now in room 302: the charges entered were priced again for it.\r\n\r\n"
                                 "RECOVERY ROOM: 1200.00 is now 1800.00\r\n\r\nPlease check them and save again."),
                  QStringLiteral("Notification"), vbInformation, vbOK);
        QTest::mouseClick(f.Command1(0), Qt::LeftButton);
        ms.verifyDone();
        for (const char* table : {"STATION..tbNurseLogBook", "INVENTORY..tbInvStockCard", "STATION..tbORChargePrint"})
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(table))), 0);
        QCOMPARE(count(QStringLiteral("SELECT Chargeslip FROM STATION..tbORChargeSlip")), 1234);
        QCOMPARE(count(QStringLiteral("SELECT LateCharges FROM PATIENT_DATA..tbPatient WHERE IdNum = ?"), {kIdNum}), 1);
        FlexGrid& g = *f.mshflexEntry;
        QCOMPARE(f.txtRoom->text(), QStringLiteral("302"));
        const QStringList kept{g.TextMatrix(1, chgItem), g.TextMatrix(1, chgPrice), g.TextMatrix(2, chgItem), g.TextMatrix(2, chgPrice),
                               g.TextMatrix(3, chgItem), g.TextMatrix(3, chgPrice), g.TextMatrix(3, chgAmount)};
        QCOMPARE(kept, (QStringList{"1001", "350", "OR004", "8000", "OR010", "1800", "1800"}));
        QVERIFY(f.Command1(0)->isEnabled());

        expectSave(ms);
        QTest::mouseClick(f.Command1(0), Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseLogBook WHERE RoomID = '302' AND IDNum = ?"), {kIdNum}), 2);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseLogBook WHERE ItemID = 'OR010' AND Amount = 1800")), 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbInvStockCard WHERE RoomID = '302' AND IdNum = ?"), {kIdNum}), 1);
        QCOMPARE(count(QStringLiteral("SELECT LateCharges FROM PATIENT_DATA..tbPatient WHERE IdNum = ?"), {kIdNum}), 0);
    }

    // A failure at the last statement of the save leaves nothing: no line,
    // no slip number used, the flag as it was, and the lines on screen.
    void failedSaveLeavesNothing()
    {
        MessageScript ms;
        frmRecievable& f = openOnPatient(ms);
        putLine(f, 1, {"PH", "1001", "CEFAZOLIN", "1", "350", "350", "PH1", "", "", "350"});
        putLine(f, 2, {"OX", "OX001", "OXYGEN TANK", " 250", "500", "1250", "", "", "", "500", "1", "2000", "1750", "T-07"});
        const ProcedureInfo saved = *procedures::find(QStringLiteral("STATION..sp_Save_Oxygen_Monitoring"));
        procedures::add(QStringLiteral("STATION..sp_Save_Oxygen_Monitoring"), saved.parameters,
                        [](Connection&, QVariantList&) -> RecordSet { throw DbError(QStringLiteral("The oxygen log is offline.")); });
        expectSave(ms);
        ms.expectContaining(QStringLiteral("The oxygen log is offline."));
        QTest::mouseClick(f.Command1(0), Qt::LeftButton);
        ms.verifyDone();
        procedures::add(saved.name, saved.parameters, saved.body);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbInvStockCard")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbORChargePrint")), 0);
        QCOMPARE(count(QStringLiteral("SELECT Chargeslip FROM STATION..tbORChargeSlip")), 1234);
        QCOMPARE(count(QStringLiteral("SELECT LateCharges FROM PATIENT_DATA..tbPatient WHERE IdNum = ?"), {kIdNum}), 1);
        QCOMPARE(f.mshflexEntry->TextMatrix(2, chgItem), QStringLiteral("OX001"));
    }

    // One client takes no late charges for in-patients: the grid opens no
    // editor and the save refuses.
    void clientRefusesInPatients()
    {
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET clientname = 'TAVO'"));
        MessageScript ms;
        frmRecievable& f = openOnPatient(ms);
        ms.verifyDone();
        const QString refusal = QStringLiteral("Sorry, receivable update for Inpatients and ER patients is disabled.\r\n\r\n"
                                               "Please contact your IT department.");
        ms.expect(refusal, QStringLiteral("Notification"), vbInformation, vbOK);
        f.mshflexEntry->setRow(1);
        f.mshflexEntry->setCol(chgDept);
        QTest::mouseClick(f.mshflexEntry->viewport(), Qt::LeftButton, {}, f.mshflexEntry->cellRect(1, chgDept).center());
        ms.verifyDone();
        putLine(f, 1, {"OR", "OR004", "APPENDECTOMY", "1", "8000", "8000"});
        ms.expect(refusal, QStringLiteral("Notification"), vbInformation, vbOK);
        QTest::mouseClick(f.Command1(0), Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseLogBook")), 0);
    }

    // A posted stock line revoked from the list: a stock-card return and a
    // billing adjustment, with the stock back on hand.
    void revocationReturnsStock()
    {
        MessageScript ms;
        frmRecievable& f = openOnPatient(ms);
        putLine(f, 1, {"PH", "1001", "CEFAZOLIN", "2", "350", "700", "PH1", "", "", "350"});
        expectSave(ms);
        QTest::mouseClick(f.Command1(0), Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(count(QStringLiteral("SELECT OnHand FROM INVENTORY..tbInvOnHand WHERE ItemID = '1001'")), 8);
        QCOMPARE(f.MSHFlexList->Rows(), 2);
        ms.expect(QStringLiteral("Are you sure you want to revoke this charge?"), vbYes);
        signAs(ms, QStringLiteral("NURSE01"));
        f.MSHFlexList->setRow(1);
        f.MSHFlexList->setCol(pstDesc);
        QTest::mouseClick(f.MSHFlexList->viewport(), Qt::LeftButton, {}, f.MSHFlexList->cellRect(1, pstDesc).center());
        QTest::mouseClick(f.cmdOption(1), Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbInvStockCard WHERE RefNum = 'C1234O' AND Quantity = -2 "
                                      "AND Amount = -700")),
                 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM BILLING..tbBillAdjustInfo WHERE RefNum = 'C1234O' AND Amount = -700")), 1);
        QCOMPARE(count(QStringLiteral("SELECT OnHand FROM INVENTORY..tbInvOnHand WHERE ItemID = '1001'")), 10);
        QCOMPARE(f.MSHFlexList->Rows(), 3);
    }
};

QTEST_MAIN(TestReceivable)
#include "test_receivable.moc"
