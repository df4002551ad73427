// The cash assessment window: lines typed through the real grid and cell
// editor, saved by the Save button in one transaction under one number, the
// slip printed, and the list with its revocation and reprint.
#include "support/typednumbers.h"
#include "support/typeover.h"
#include "assessments/frmCashAssessment.h"
#include "assessments_fixture.h"
#include "entry/chargedialogs.h"
#include "entry/frmMarkUp.h"
#include "support/listpick.h"
#include "support/markuppick.h"
#include "platform/db/procedures.h"
#include "shared/modReports.h"
#include "shared/modUserRights.h"
#include "support/testowner.h"

#include <QCheckBox>
#include <QDialog>

using namespace assessfixture;

class TestCashAssessment : public QObject {
    Q_OBJECT

private:
    static frmCashAssessment& open()
    {
        Show_CashAssessment(patient());
        return form<frmCashAssessment>();
    }

    static void expectSaveQuestions(MessageScript& ms, bool doctor)
    {
        ms.expect(QStringLiteral("Please verify that the item(s) entered are true and correct. Especially the Department Code and "
                                 "the Item Code of the Procedure/Item.\n\rDo you want to proceed in saving these charge(s)?"),
                  QStringLiteral("Important Message"), vbInformation | vbYesNo, vbYes);
        signAs(ms, QStringLiteral("NURSE01"));
        if (doctor)
            requestingDoctor(ms);
    }

    static void save(frmCashAssessment& f, MessageScript& ms, bool doctor = false)
    {
        expectSaveQuestions(ms, doctor);
        QTest::mouseClick(f.Command1(0), Qt::LeftButton);
        ms.verifyDone();
    }

    static int lines(const QString& where = QStringLiteral("1 = 1"), const QVariantList& values = {})
    {
        return rows(QStringLiteral("BILLING..tbCashAssessment"), where, values);
    }

    static int counter()
    {
        return count(QStringLiteral("SELECT AssessNum FROM STATION..tbORChargeSlip"));
    }

private slots:
    void init()
    {
        start();
    }
    void cleanup()
    {
        Forms::destroyAll();
        gReport.reset();
        testdb::restoreSchema();
    }

    // The main road: a stock item, a service, an OR procedure with a mark-up
    // and a PSI oxygen line typed in, saved under one number and printed.
    void typedLinesAreSavedAndPrinted()
    {
        db().execute(QStringLiteral("INSERT INTO STATION..tbMarkUp (MarkupName, MarkUp) VALUES ('HOLIDAY', 1.2)"));
        frmCashAssessment& f = open();
        FlexGrid& g = *f.mshflexEntry;
        QCOMPARE(g.Rows(), 2);
        QCOMPARE(g.TextMatrix(1, asLine), QStringLiteral(" 1"));
        QCOMPARE(f.lblMessage->text(), QStringLiteral("Enter Department Code."));
        QCOMPARE(f.Caption(), QStringLiteral("Cash Assessment Entry"));
        QCOMPARE(f.txtPatient->text(), QStringLiteral("DELA CRUZ, JUAN"));
        QVERIFY(!f.cmdCDF->isVisible());

        typeLine(f, QStringLiteral("PH"), QStringLiteral("1001"), QStringLiteral("2"));
        QCOMPARE(g.TextMatrix(1, asAmount), QStringLiteral("700"));
        QCOMPARE(g.TextMatrix(2, asLine), QStringLiteral(" 2"));
        QCOMPARE(f.Editor()->row(), 2);
        QCOMPARE(f.Editor()->col(), int(asDept));

        // Room class C prices the service at its RateC.
        typeLine(f, QStringLiteral("OR"), QStringLiteral("OR010"), QStringLiteral("1"));
        QCOMPARE(g.TextMatrix(2, asPrice), QStringLiteral("1200"));

        MessageScript ms;
        pickFirstMarkUp(ms);
        typeLine(f, QStringLiteral("OR"), QStringLiteral("OR004"), QStringLiteral("1"));
        ms.verifyDone();
        QCOMPARE(g.TextMatrix(3, asPrice), QStringLiteral("9600"));
        QCOMPARE(g.TextMatrix(3, asFloorPrice), QStringLiteral("9600"));

        psiReading(ms, QStringLiteral("2000"), QStringLiteral("1750"));
        typeLine(f, QStringLiteral("OX"), QStringLiteral("OX001"), QStringLiteral("7"));
        ms.verifyDone();
        QCOMPARE(g.TextMatrix(4, asQty), QStringLiteral("250"));
        QCOMPARE(g.TextMatrix(4, asAmount), QStringLiteral("1250"));

        save(f, ms, true);
        QCOMPARE(f.Last_AssessmentNumber(), QStringLiteral("OR501"));
        QCOMPARE(counter(), 502);
        QCOMPARE(lines(QStringLiteral("RefNum = 'OR501' AND IDNum = '240001' AND HospNum = 'H0001' AND AssessType = 'O' "
                                      "AND UserID = 'NURSE01' AND PatientName = 'DELA CRUZ, JUAN' AND ISNULL(RecordStatus, '') = ''")),
                 4);
        QCOMPARE(lines(QStringLiteral("ItemID = '1001' AND Quantity = 2 AND Amount = 700 AND Description = 'CEFAZOLIN'")), 1);
        QCOMPARE(lines(QStringLiteral("ItemID = 'OR004' AND Amount = 9600")), 1);
        QCOMPARE(rows(QStringLiteral("STATION..tbNurseOxygenMonitoring"),
                      QStringLiteral("ChargeSlip = 'OR501' AND InitialReading = 2000 AND LastReading = 1750 AND Quantity = 250 "
                                     "AND TankID = 'T-07'")),
                 1);

        QVERIFY(gReport);
        const QString slip = gReport->toText();
        for (const char* part : {"OR501", "CEFAZOLIN", "RECOVERY ROOM", "APPENDECTOMY", "OXYGEN TANK", "12,750.00", "ORIGINAL COPY",
                                 "DELA CRUZ, JUAN", "MEMBER", "ACME", "45 / M"})
            QVERIFY2(slip.contains(QString::fromLatin1(part)), qPrintable(QString::fromLatin1(part) + QStringLiteral("\n") + slip));

        // The window starts afresh and lists the assessment.
        QCOMPARE(g.Rows(), 2);
        QCOMPARE(g.TextMatrix(1, asDept), QString());
        QCOMPARE(f.MSHFlexList->Rows(), 5);
        QCOMPARE(f.MSHFlexList->TextMatrix(1, alStatus), QStringLiteral("PENDING"));
        QVERIFY(f.txtMessage->isHidden());
    }

    void entryRefusals_data()
    {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("deptAfter");
        QTest::addColumn<QString>("lineAfter");
        QTest::newRow("department not listed") << QStringList{"ZZ"} << "Department code does not exist."
                                               << ""
                                               << "";
        QTest::newRow("unknown item") << QStringList{"PH", "9999"} << "Code does not exist."
                                      << "PH"
                                      << " 1";
        QTest::newRow("inactive item") << QStringList{"PH", "1002"} << "Record is inactive. Please enter an active item."
                                       << "PH"
                                       << " 1";
        QTest::newRow("quantity zero") << QStringList{"PH", "1001", "0"} << "Quantity should be greater than Zero(0)."
                                       << "PH"
                                       << " 1";
        QTest::newRow("fraction") << QStringList{"PH", "1001", "1.5"} << "You are only allowed to enter whole number for quantity."
                                  << "PH"
                                  << " 1";
        QTest::newRow("above stock") << QStringList{"PH", "1001", "11"}
                                     << "Stock is not enough for the quantity entered. Remaining stock is: 10"
                                     << "PH"
                                     << " 1";
        QTest::newRow("pasted, far too many") << QStringList{"PH", "1001", "99999999999999999999"}
                                              << "Quantity should not be more than 9,999."
                                              << "PH"
                                              << " 1";
    }
    void entryRefusals()
    {
        QFETCH(QStringList, typed);
        QFETCH(QString, message);
        QFETCH(QString, deptAfter);
        QFETCH(QString, lineAfter);
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET AllowZeroOnHand = 1"));
        frmCashAssessment& f = open();
        for (int i = 0; i < typed.size() - 1; ++i)
            enter(f, typed.at(i));
        MessageScript ms;
        ms.expect(message).withTitle(QStringLiteral("Notification"));
        enter(f, typed.last());
        ms.verifyDone();
        FlexGrid& g = *f.mshflexEntry;
        QCOMPARE(g.TextMatrix(1, asDept), deptAfter);
        QCOMPARE(g.TextMatrix(1, asLine), lineAfter);
        // The quantity is not taken; the editor is back on the cell it refused.
        if (typed.size() < 3)
            QCOMPARE(g.Rows(), 2);
        if (typed.size() == 3) {
            QCOMPARE(g.TextMatrix(1, asAmount), QStringLiteral("350"));
            QCOMPARE(f.Editor()->col(), int(asQty));
        }
    }

    // A typed or pasted unit price no line can hold, or one below the
    // looked-up price, is refused in words and the line keeps its price and
    // amount. The refused box stays selected: the price typed next replaces
    // it, never runs on from it.
    void priceOutsideBounds_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("below the looked-up price") << "45"
                                                   << "Unit Price should be greater >= 350";
        QTest::newRow("pasted twenty digits") << "99999999999999999999"
                                              << "Unit price should be less than 1,000,000,000.";
        QTest::newRow("10^9") << "1000000000"
                              << "Unit price should be less than 1,000,000,000.";
        QTest::newRow("three decimals") << "400.125"
                                        << "Unit price should be a number with at most two decimals.";
    }
    void priceOutsideBounds()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET IsAllowEditAmount = 1"));
        frmCashAssessment& f = open();
        typeLine(f, QStringLiteral("PH"), QStringLiteral("1001"), QStringLiteral("2"));
        QCOMPARE(f.Editor()->col(), int(asPrice));
        MessageScript ms;
        ms.expect(message).withTitle(QStringLiteral("Notification"));
        enter(f, typed);
        ms.verifyDone();
        QCOMPARE(f.mshflexEntry->TextMatrix(1, asPrice), QStringLiteral("350"));
        QCOMPARE(f.mshflexEntry->TextMatrix(1, asAmount), QStringLiteral("700"));
        typeOverTheRefused(f, asPrice, QStringLiteral("1000"));
        ms.verifyDone();
        QCOMPARE(f.mshflexEntry->TextMatrix(1, asPrice), QStringLiteral("1000"));
        QCOMPARE(f.mshflexEntry->TextMatrix(1, asAmount), QStringLiteral("2000"));
    }

    // Numbers typed key by key into the quantity and price boxes, where
    // decimals are allowed: a comma standing for a decimal point is refused
    // in words and the line keeps what it held; a thousands mark is read as
    // one. A price under the looked-up one is refused as such.
    void typedNumbers_data()
    {
        using namespace typednumbers;
        addColumns();
        addRows(QStringLiteral("quantity"), asQty, kQuantityComma, taken(QStringLiteral("1000")), taken(QStringLiteral("2.5")));
        addRows(QStringLiteral("unit price"), asPrice, kPriceComma, taken(QStringLiteral("1000")),
                refused(QStringLiteral("Unit Price should be greater >= 350")));
    }
    void typedNumbers()
    {
        QFETCH(int, col);
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, Value) VALUES ('ORDecimalQty', '1')"));
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET IsAllowEditAmount = 1"));
        frmCashAssessment& f = open();
        enter(f, QStringLiteral("PH"));
        enter(f, QStringLiteral("1001"));
        if (col == asPrice)
            enter(f, QStringLiteral("2"));
        QCOMPARE(f.Editor()->col(), col);
        MessageScript ms;
        typednumbers::typeAndCheck(ms, *f.mshflexEntry, f.txtEntry, col, {asQty, asPrice, asAmount});
    }

    // The same item twice under one department is refused, the last line
    // counts like any other.
    void duplicateItemIsRefused()
    {
        frmCashAssessment& f = open();
        typeLine(f, QStringLiteral("PH"), QStringLiteral("1001"), QStringLiteral("1"));
        MessageScript ms;
        ms.expect(QStringLiteral("Can't charge the same Medicine/Supply."));
        typeLine(f, QStringLiteral("PH"), QStringLiteral("1001"), QString());
        ms.verifyDone();
        QCOMPARE(f.mshflexEntry->TextMatrix(2, asDesc), QString());
        // Going back to the first line and choosing it again there is refused too.
        f.mshflexEntry->setRow(1);
        f.mshflexEntry->setCol(asItem);
        f.mshflexEntry_EnterCell();
        f.mshflexEntry->setTextMatrix(2, asItem, QStringLiteral("1001"));
        ms.expect(QStringLiteral("Can't charge the same Medicine/Supply."));
        enter(f, QStringLiteral("1001"));
        ms.verifyDone();
    }

    // The stock test reads the line's own item, not the one looked up last.
    void stockTestUsesTheLinesOwnItem()
    {
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET AllowZeroOnHand = 1"));
        frmCashAssessment& f = open();
        typeLine(f, QStringLiteral("PH"), QStringLiteral("1001"), QStringLiteral("1"));
        typeLine(f, QStringLiteral("CS"), QStringLiteral("2001"), QStringLiteral("1"));
        f.mshflexEntry->setRow(1);
        f.mshflexEntry->setCol(asQty);
        f.mshflexEntry_EnterCell();
        MessageScript ms;
        ms.expect(QStringLiteral("Stock is not enough for the quantity entered. Remaining stock is: 10"));
        enter(f, QStringLiteral("50"));
        ms.verifyDone();
    }

    void saveRefusals_data()
    {
        // 0 nothing typed, 1 a line begun, 2 validation given up, 3 question answered No,
        // 4 signed by a colleague without the right of assessment entry
        QTest::addColumn<int>("setup");
        QTest::addColumn<QString>("message");
        QTest::newRow("blank") << 0 << "Can't save a blank charge! Please enter a charge first.";
        QTest::newRow("line begun") << 1 << "Line 2 (CS) is not complete. Please complete it or delete it before saving.";
        QTest::newRow("validation given up") << 2 << "Selected charge(s) will not be saved! \r\nAre you sure you want to save these Charge(s)?";
        QTest::newRow("not confirmed") << 3 << "";
        QTest::newRow("signer without the right") << 4 << "Selected charge(s) will not be saved! \r\nAre you sure you want to save these Charge(s)?";
    }
    void saveRefusals()
    {
        QFETCH(int, setup);
        QFETCH(QString, message);
        frmCashAssessment& f = open();
        if (setup > 0)
            typeLine(f, QStringLiteral("PH"), QStringLiteral("1001"), QStringLiteral("1"));
        if (setup == 1)
            enter(f, QStringLiteral("CS"));
        MessageScript ms;
        if (setup >= 2)
            ms.expect(QStringLiteral("Please verify that the item(s) entered are true and correct. Especially the Department Code "
                                     "and the Item Code of the Procedure/Item.\n\rDo you want to proceed in saving these charge(s)?"),
                      setup == 3 ? vbNo : vbYes);
        if (setup == 4) {
            rightsfixture::setRights(QStringLiteral("NURSE02"), QStringLiteral("|3|"));
            signAs(ms, QStringLiteral("NURSE02"));
            ms.expect(RightsRefusal::AssessmentEntryChart, QStringLiteral("Notification"), vbInformation, vbOK);
            ms.expect(message, vbNo);
        } else if (setup == 2) {
            ms.expectModal(QStringLiteral("frmTransaction_UserValidation"), [](QDialog*) {
                form<frmTransaction_UserValidation>().Unload();
                return 0;
            });
            ms.expect(message, vbNo);
        } else if (!message.isEmpty()) {
            ms.expect(message);
        }
        QTest::mouseClick(f.Command1(0), Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(lines(), 0);
        QCOMPARE(counter(), 501);
        if (setup > 0)
            QCOMPARE(f.mshflexEntry->TextMatrix(1, asItem), QStringLiteral("1001"));
    }

    // A failure at the last line leaves nothing behind and the lines on screen.
    void failureAtTheLastLineLeavesNothing()
    {
        frmCashAssessment& f = open();
        typeLine(f, QStringLiteral("PH"), QStringLiteral("1001"), QStringLiteral("2"));
        MessageScript ms;
        psiReading(ms, QStringLiteral("2000"), QStringLiteral("1900"));
        typeLine(f, QStringLiteral("OX"), QStringLiteral("OX001"), QStringLiteral("1"));
        ms.verifyDone();
        testdb::dropTable(QStringLiteral("STATION..tbNurseOxygenMonitoring"));
        expectSaveQuestions(ms, false);
        ms.expectContaining(QStringLiteral("Please notify your IT department."));
        QTest::mouseClick(f.Command1(0), Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(lines(), 0);
        QCOMPARE(counter(), 501);
        QCOMPARE(f.mshflexEntry->TextMatrix(1, asItem), QStringLiteral("1001"));
        QCOMPARE(f.mshflexEntry->TextMatrix(2, asItem), QStringLiteral("OX001"));
    }

    // The window prices by the class of the room it shows, and prints that
    // room. Opened after another workstation moved the patient from 301 to
    // 302 (intensive care, class I), it shows 302, prices for it and saves.
    // A move after it opened, also one committed while the save is being
    // signed (just before its transaction) or one it hears of only when it
    // is opened again over its lines, priced for 301, refuses the save in
    // the order cart's words: no line, the number back, the lines on screen.
    // The window then takes 302 and prices the recovery room again for its
    // class, saying so (the vials cost the same there); saved again, the
    // lines go out in 302 at its prices.
    void roomTransferAfterOpening_data()
    {
        QTest::addColumn<QString>("when");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("price"); // the recovery room's
        QTest::addColumn<bool>("refused");
        QTest::newRow("before opening") << "before opening"
                                        << "302"
                                        << "1800" << false;
        QTest::newRow("after opening") << "after opening"
                                       << "301"
                                       << "1200" << true;
        QTest::newRow("while signing") << "signing"
                                       << "301"
                                       << "1200" << true;
        QTest::newRow("opened again over the lines") << "opened again"
                                                     << "301"
                                                     << "1200" << true;
    }
    void roomTransferAfterOpening()
    {
        QFETCH(QString, when);
        QFETCH(QString, shown);
        QFETCH(QString, price);
        QFETCH(bool, refused);
        if (when == QLatin1String("before opening"))
            chargesfixture::transferTo302();
        frmCashAssessment& f = open();
        typeLine(f, QStringLiteral("PH"), QStringLiteral("1001"), QStringLiteral("2"));
        typeLine(f, QStringLiteral("OR"), QStringLiteral("OR010"), QStringLiteral("1"));
        if (when == QLatin1String("after opening") || when == QLatin1String("opened again"))
            chargesfixture::transferTo302();
        if (when == QLatin1String("opened again"))
            open();
        QCOMPARE(f.txtRoom->text(), shown);
        QCOMPARE(f.mshflexEntry->TextMatrix(2, asPrice), price);
        MessageScript ms;
        ms.expect(QStringLiteral("Please verify that the item(s) entered are true and correct. Especially the Department Code and "
                                 "the Item Code of the Procedure/Item.\n\rDo you want to proceed in saving these charge(s)?"),
                  vbYes);
        if (when == QLatin1String("signing"))
            chargesfixture::signAfter(ms, QStringLiteral("NURSE01"), [] { chargesfixture::transferTo302(); });
        else
            signAs(ms, QStringLiteral("NURSE01"));
        requestingDoctor(ms);
        if (refused) {
            ms.expect(chargesfixture::kMovedTo302, vbAppTitle, vbOKOnly, vbOK);
            ms.expect(QStringLiteral("The patient is now in room 302: the charges entered were priced again for it.\r\n\r\n"
                                     "RECOVERY ROOM: 1200.00 is now 1800.00\r\n\r\nPlease check them and save again."),
                      QStringLiteral("Notification"), vbInformation, vbOK);
        }
        QTest::mouseClick(f.Command1(0), Qt::LeftButton);
        ms.verifyDone();
        if (refused) {
            QCOMPARE(lines(), 0);
            QCOMPARE(counter(), 501);
            QVERIFY(!gReport);
            FlexGrid& g = *f.mshflexEntry;
            QCOMPARE(f.txtRoom->text(), QStringLiteral("302"));
            const QStringList kept{g.TextMatrix(1, asItem), g.TextMatrix(1, asAmount), g.TextMatrix(2, asItem), g.TextMatrix(2, asPrice),
                                   g.TextMatrix(2, asAmount), g.TextMatrix(2, asFloorPrice)};
            QCOMPARE(kept, (QStringList{"1001", "700", "OR010", "1800", "1800", "1800"}));
            QVERIFY(f.Command1(0)->isEnabled());
            save(f, ms, true);
        }
        QCOMPARE(lines(QStringLiteral("RefNum = 'OR501' AND ItemID = 'OR010' AND Amount = 1800")), 1);
        QCOMPARE(lines(QStringLiteral("RefNum = 'OR501' AND ItemID = '1001' AND Amount = 700")), 1);
        QCOMPARE(counter(), 502);
        QVERIFY(gReport);
        QVERIFY2(gReport->toText().contains(QStringLiteral("302")), qPrintable(gReport->toText()));
    }

    // Opening the window for another patient starts an empty assessment.
    void anotherPatientClearsTheLines()
    {
        frmCashAssessment& f = open();
        typeLine(f, QStringLiteral("PH"), QStringLiteral("1001"), QStringLiteral("2"));
        Show_CashAssessment(patient());
        QCOMPARE(f.mshflexEntry->TextMatrix(1, asItem), QStringLiteral("1001"));
        QCOMPARE(f.lvwDepartments->topLevelItemCount(), 5);
        ChargePatient other = patient();
        other.txtId = QStringLiteral("240002");
        other.txtPatient = QStringLiteral("SANTOS, ANA");
        Show_CashAssessment(other);
        QCOMPARE(f.mshflexEntry->Rows(), 2);
        QCOMPARE(f.mshflexEntry->TextMatrix(1, asItem), QString());
        QCOMPARE(f.txtPatient->text(), QStringLiteral("SANTOS, ANA"));
    }

    // The CDF button tests the patient the window assesses, at its first
    // opening and at each one after it, not the patient picked in the list
    // (here one with a CDF balance).
    void cdfButtonFollowsTheAssessedPatient()
    {
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET clientname = 'TAVO'"));
        db().execute(QStringLiteral("INSERT INTO BILLING..tbParsCDFTransaction (HospNum, Amount) VALUES ('000099', 5000)"));
        QVERIFY(listpick::stay({.hospNum = QStringLiteral("000099"), .idNum = QStringLiteral("240099")}));
        frmCashAssessment& f = open();
        QVERIFY(!f.cmdCDF->isEnabled());
        QVERIFY(!f.cmdCDF->isVisible());
        ChargePatient other = patient();
        other.txtId = gIdNum;
        other.txtPno = gHospNum;
        other.txtPatient = QStringLiteral("SANTOS, ANA");
        Show_CashAssessment(other);
        QVERIFY(f.cmdCDF->isEnabled());
        Show_CashAssessment(patient());
        QVERIFY(!f.cmdCDF->isEnabled());
    }
    // A package's component items are saved with the assessment, and
    // revoking the package line records them back.
    void packageItemsAreSavedAndRevoked()
    {
        chargesfixture::package();
        frmCashAssessment& f = open();
        typeLine(f, QStringLiteral("PK"), QStringLiteral("PK001"), QStringLiteral("1"));
        QCOMPARE(f.mshflexPackageItems->Rows(), 3);
        MessageScript ms;
        save(f, ms);
        QCOMPARE(rows(QStringLiteral("STATION..tbORAssessPackageItems"),
                      QStringLiteral("AssessNum = 'OR501' AND PackageID = 'PK001' AND Amount = 0 AND IDNum = '240001'")),
                 2);
        QCOMPARE(count(QStringLiteral("SELECT Quantity FROM STATION..tbORAssessPackageItems WHERE ItemID = '2001'")), 5);
        QCOMPARE(f.mshflexPackageItems->TextMatrix(1, 1), QString());

        f.MSHFlexList->setRow(1);
        ms.expect(QStringLiteral("Are you sure you want to revoke 20000?"), QStringLiteral("Confirmation"), vbQuestion | vbYesNo, vbYes);
        signAs(ms, QStringLiteral("NURSE01"));
        emit f.MSHFlexList->DblClick();
        ms.verifyDone();
        QCOMPARE(lines(QStringLiteral("RecordStatus = 'R' AND RevokedBy = 'NURSE01' AND RevokeReason = 'CHARGED TO THE WRONG PATIENT'")), 1);
        QCOMPARE(count(QStringLiteral("SELECT SUM(Quantity) FROM STATION..tbORAssessPackageItems WHERE ItemID = '2001'")), 0);
        QCOMPARE(rows(QStringLiteral("STATION..tbORAssessPackageItems"), QStringLiteral("Quantity < 0 AND AssessNum = 'OR501'")), 2);
        QCOMPARE(f.MSHFlexList->TextMatrix(1, alStatus), QStringLiteral("REVOKED"));
    }

    // Deleting a package line takes its items out, so a later save sends none.
    void deletedPackageLineSendsNoItems()
    {
        chargesfixture::package();
        frmCashAssessment& f = open();
        typeLine(f, QStringLiteral("PK"), QStringLiteral("PK001"), QStringLiteral("1"));
        typeLine(f, QStringLiteral("PH"), QStringLiteral("1001"), QStringLiteral("1"));
        MessageScript ms;
        ms.expect(QStringLiteral("Are you sure to delete this entry?"), QStringLiteral("Confirmation"), vbQuestion | vbYesNo, vbYes);
        f.mshflexEntry->setRow(1);
        QTest::mouseClick(f.Command1(4), Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(f.mshflexEntry->TextMatrix(1, asItem), QStringLiteral("1001"));
        QCOMPARE(f.mshflexEntry->TextMatrix(1, asLine), QStringLiteral("1"));
        save(f, ms);
        QCOMPARE(rows(QStringLiteral("STATION..tbORAssessPackageItems")), 0);
        QCOMPARE(lines(), 1);
        // Ignore takes the package items with the lines.
        typeLine(f, QStringLiteral("PK"), QStringLiteral("PK001"), QStringLiteral("1"));
        QCOMPARE(f.mshflexPackageItems->Rows(), 3);
        QTest::mouseClick(f.Command1(1), Qt::LeftButton);
        QCOMPARE(f.mshflexEntry->Rows(), 2);
        QCOMPARE(f.mshflexPackageItems->TextMatrix(1, 1), QString());
    }

    // A patient without an assessment still sees what the list's columns
    // are: the same headings the list shows once it holds a row.
    void listShowsItsHeadingsWithoutRows()
    {
        frmCashAssessment& f = open();
        const FlexGrid& L = *f.MSHFlexList;
        auto headings = [&L] {
            QStringList shown;
            for (int c = 1; c < L.Cols(); ++c)
                shown << L.TextMatrix(0, c);
            return shown;
        };
        const QStringList expected{QStringLiteral("Line"), QStringLiteral("Patient"), QStringLiteral("Dept"),
                                   QStringLiteral("Code"), QStringLiteral("Amount"), QStringLiteral("Assessment No."),
                                   QStringLiteral("Qty"), QStringLiteral("Description"), QStringLiteral("Date"),
                                   QStringLiteral("User"), QStringLiteral("Status")};
        QCOMPARE(headings(), expected);
        QCOMPARE(L.TextMatrix(1, alKey), QString());
        QVERIFY(!f.txtMessage->isHidden());

        // Refresh reads the empty list again and keeps them.
        QTest::mouseClick(f.Command1(3), Qt::LeftButton);
        QCOMPARE(headings(), expected);
        QVERIFY(!f.txtMessage->isHidden());

        typeLine(f, QStringLiteral("PH"), QStringLiteral("1001"), QStringLiteral("2"));
        MessageScript ms;
        save(f, ms);
        QCOMPARE(L.TextMatrix(1, alStatus), QStringLiteral("PENDING"));
        QCOMPARE(headings(), expected);
    }

    // A line the cashier processed after the list was read is not revoked.
    void lineProcessedMeanwhileIsNotRevoked()
    {
        frmCashAssessment& f = open();
        typeLine(f, QStringLiteral("PH"), QStringLiteral("1001"), QStringLiteral("2"));
        MessageScript ms;
        save(f, ms);
        db().execute(QStringLiteral("UPDATE BILLING..tbCashAssessment SET RecordStatus = 'G'"));
        f.MSHFlexList->setRow(1);
        ms.expect(QStringLiteral("Are you sure you want to revoke 700?"), vbYes);
        signAs(ms, QStringLiteral("NURSE01"));
        ms.expectContaining(QStringLiteral("no longer pending"));
        emit f.MSHFlexList->DblClick();
        ms.verifyDone();
        QCOMPARE(lines(QStringLiteral("RecordStatus = 'G'")), 1);
    }

    void revocationRefusals_data()
    {
        QTest::addColumn<QString>("status"); // stored RecordStatus
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("message");
        QTest::newRow("given") << "G"
                               << ""
                               << "Can't revoke this assessment! It is already been PROCESSED by the CASHIER.";
        QTest::newRow("revoked") << "R"
                                 << ""
                                 << "Can't revoke this assessment! It is already been REVOKED.";
        QTest::newRow("no right") << ""
                                  << "NURSE02"
                                  << "Sorry, you don't have access right to revoke assessments.";
    }
    void revocationRefusals()
    {
        QFETCH(QString, status);
        QFETCH(QString, user);
        QFETCH(QString, message);
        frmCashAssessment& f = open();
        typeLine(f, QStringLiteral("PH"), QStringLiteral("1001"), QStringLiteral("2"));
        MessageScript ms;
        save(f, ms);
        db().execute(QStringLiteral("UPDATE BILLING..tbCashAssessment SET RecordStatus = ?"), {status});
        f.Load_AssessmentList();
        f.MSHFlexList->setRow(1);
        emit f.MSHFlexList->Click();
        if (!user.isEmpty()) {
            ms.expect(QStringLiteral("Are you sure you want to revoke 700?"), vbYes);
            signAs(ms, user);
        }
        ms.expect(message).withTitle(QStringLiteral("Notification"));
        // A processed row shows the credit memo in place of Revoke; the
        // double-click still asks for the revocation.
        emit f.MSHFlexList->DblClick();
        ms.verifyDone();
        QCOMPARE(lines(QStringLiteral("ISNULL(RecordStatus, '') = ?"), {status}), 1);
    }

    // A processed row offers the credit memo instead of the revocation.
    void processedRowOffersCreditMemo()
    {
        frmCashAssessment& f = open();
        typeLine(f, QStringLiteral("PH"), QStringLiteral("1001"), QStringLiteral("2"));
        MessageScript ms;
        save(f, ms);
        db().execute(QStringLiteral("UPDATE BILLING..tbCashAssessment SET RecordStatus = 'G'"));
        f.Load_AssessmentList();
        f.MSHFlexList->setRow(1);
        emit f.MSHFlexList->Click();
        QVERIFY(!f.cmdCashCM->isHidden());
        QVERIFY(f.cmdOption(1)->isHidden());
        QVERIFY(f.cmdOption(0)->isEnabled());
        // No receipt is recorded here: the credit memo window says so (its
        // own tests follow the receipt's items).
        ms.expectContaining(QStringLiteral("No official receipt is recorded for assessment "), vbOK);
        QTest::mouseClick(f.cmdCashCM.data(), Qt::LeftButton);
        ms.verifyDone();
    }

    void reprint_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("printed");
        QTest::newRow("pending") << "" << true;
        QTest::newRow("given") << "G" << true;
        QTest::newRow("revoked") << "R" << false;
    }
    void reprint()
    {
        QFETCH(QString, status);
        QFETCH(bool, printed);
        frmCashAssessment& f = open();
        typeLine(f, QStringLiteral("PH"), QStringLiteral("1001"), QStringLiteral("2"));
        MessageScript ms;
        save(f, ms);
        gReport.reset();
        db().execute(QStringLiteral("UPDATE BILLING..tbCashAssessment SET RecordStatus = ?"), {status});
        f.Load_AssessmentList();
        f.MSHFlexList->setRow(1);
        emit f.MSHFlexList->Click();
        if (printed)
            signAs(ms, QStringLiteral("NURSE02"));
        else
            ms.expect(QStringLiteral("You can't print this assessment. This assessment is already REVOKED."));
        QTest::mouseClick(f.cmdOption(0), Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(bool(gReport), printed);
        if (printed) {
            const QString slip = gReport->toText();
            QVERIFY2(slip.contains(QStringLiteral("REPRINTED COPY")), qPrintable(slip));
            QVERIFY2(slip.contains(QStringLiteral("CEFAZOLIN")), qPrintable(slip));
            QVERIFY2(slip.contains(QStringLiteral("DR. REYES")), qPrintable(slip));
        }
    }

    // The STAT surcharge is added once per line, and stays with the line
    // when its unit price is typed afterwards.
    void statSurcharge_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("afterPrice");
        QTest::newRow("stat") << int(vbYes) << "320"
                              << "384";
        QTest::newRow("routine") << int(vbNo) << "300"
                                 << "360";
    }
    void statSurcharge()
    {
        QFETCH(int, answer);
        QFETCH(QString, amount);
        QFETCH(QString, afterPrice);
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET isstat = 1, CashStatRate = 20"));
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, Value) VALUES ('EditORAmount', '1')"));
        db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoOtherRevenue (OtherRevenueID, Description, OtherSectionID, SectionID, "
                                    "RateA, RateB, RateC, RateD, RateE) VALUES ('OR020', 'SUTURE TRAY', 'OR', '', 100, 100, 100, 100, 100)"));
        frmCashAssessment& f = open();
        MessageScript ms;
        ms.expect(QStringLiteral("Is it Stat/Holiday?"), QStringLiteral("Confirmation"), vbQuestion | vbYesNo | vbDefaultButton2, answer);
        typeLine(f, QStringLiteral("OR"), QStringLiteral("OR020"), QStringLiteral("3"));
        ms.verifyDone();
        QCOMPARE(f.mshflexEntry->TextMatrix(1, asAmount), amount);
        // An OR line with its amount open goes on to the unit price.
        QCOMPARE(f.Editor()->col(), int(asPrice));
        enter(f, QStringLiteral("120"));
        QCOMPARE(f.mshflexEntry->TextMatrix(1, asAmount), afterPrice);
        // A price below the one looked up is refused and the floor restored.
        f.mshflexEntry->setRow(1);
        f.mshflexEntry->setCol(asPrice);
        f.mshflexEntry_EnterCell();
        ms.expect(QStringLiteral("Unit Price should be greater >= 100"));
        enter(f, QStringLiteral("90"));
        ms.verifyDone();
        QCOMPARE(f.mshflexEntry->TextMatrix(1, asPrice), QStringLiteral("100"));
        QCOMPARE(f.txtEntry->text(), QStringLiteral("100"));
    }

    // A STAT line's amount is its units' price plus the surcharge, worked
    // out whole and rounded to the centavo once: the screen, the stored row
    // and the slip agree, where rounding each part first put them a
    // centavo off.
    void statAmountRoundedOnce_data()
    {
        QTest::addColumn<QString>("dept");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<int>("rate");
        QTest::addColumn<QString>("amount");
        QTest::newRow("1.5 at 45.25, 30 %") << "PH"
                                            << "1.5" << 30 << "81.45";
        QTest::newRow("1.25 at 45.25, 5 %: a half up") << "PH"
                                                       << "1.25" << 5 << "58.83";
        QTest::newRow("150 PSI at 45.25, 30 %") << "OX"
                                                << "1" << 30 << "81.45";
    }
    void statAmountRoundedOnce()
    {
        QFETCH(QString, dept);
        QFETCH(QString, qty);
        QFETCH(int, rate);
        QFETCH(QString, amount);
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, Value) VALUES ('ORDecimalQty', '1')"));
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET isstat = 1, CashStatRate = ?"), {rate});
        db().execute(QStringLiteral("UPDATE INVENTORY..tbInvMaster SET SellingPriceIn = 45.25 WHERE ItemID = '1001'"));
        db().execute(QStringLiteral("UPDATE BUILD_FILE..tbCoOtherRevenue SET RateC = 45.25 WHERE OtherRevenueID = 'OX001'"));
        frmCashAssessment& f = open();
        MessageScript ms;
        if (dept == QLatin1String("OX"))
            psiReading(ms, QStringLiteral("2000"), QStringLiteral("1850"));
        ms.expect(QStringLiteral("Is it Stat/Holiday?"), vbYes);
        typeLine(f, dept, dept == QLatin1String("OX") ? QStringLiteral("OX001") : QStringLiteral("1001"), qty);
        ms.verifyDone();
        QCOMPARE(f.mshflexEntry->TextMatrix(1, asPrice), QStringLiteral("45.25"));
        QCOMPARE(f.mshflexEntry->TextMatrix(1, asAmount), amount);
        save(f, ms);
        QCOMPARE(lines(QStringLiteral("RefNum = 'OR501' AND Amount = CAST(? AS NUMERIC)"), {amount}), 1);
        QVERIFY(gReport);
        const QString slip = gReport->toText();
        QVERIFY2(slip.contains(amount), qPrintable(slip));
    }

    // Text typed or pasted into a quantity that is no number is refused in the
    // window's own words for what it reads as, where the cell takes 2.5:
    // nothing above zero, more than a line holds, or no number a quantity
    // is written in ("2,5" included). An oxygen line answered No takes
    // fractions of an hour, but no such text.
    void quantityTextNotANumber_data()
    {
        QTest::addColumn<QString>("dept");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("words");
        QTest::addColumn<bool>("typed");
        const QString zero = QStringLiteral("Quantity should be greater than Zero(0).");
        const QString tooMany = QStringLiteral("Quantity should not be more than 9,999.");
        const QString notANumber = QStringLiteral("Quantity should be a number with at most four decimals.");
        const QString comma = QStringLiteral("Quantity should be written with a decimal point, not a comma: 2.5, not 2,5.");
        QTest::newRow("medicine, nan") << "PH"
                                       << "nan" << zero << false;
        QTest::newRow("medicine, inf") << "PH"
                                       << "inf" << zero << false;
        QTest::newRow("medicine, 1e999") << "PH"
                                         << "1e999" << tooMany << false;
        QTest::newRow("medicine, 1e-9") << "PH"
                                        << "1e-9" << notANumber << false;
        QTest::newRow("oxygen hours, nan") << "OX"
                                           << "nan" << notANumber << false;
        QTest::newRow("oxygen hours, 1e-9") << "OX"
                                            << "1e-9" << notANumber << false;
        // A comma that is no thousands mark is no number, never 25: one
        // written for a decimal point is told so.
        QTest::newRow("medicine, 2,5") << "PH"
                                       << "2,5" << comma << false;
        QTest::newRow("oxygen hours, 2,5") << "OX"
                                           << "2,5" << comma << false;
        QTest::newRow("medicine, 2,5,0") << "PH"
                                         << "2,5,0" << notANumber << false;
        // Typed, the comma reaches the cell as it does pasted.
        QTest::newRow("medicine, 2,5 typed") << "PH"
                                             << "2,5" << comma << true;
        QTest::newRow("oxygen hours, 2,5 typed") << "OX"
                                                 << "2,5" << comma << true;
    }
    void quantityTextNotANumber()
    {
        QFETCH(QString, dept);
        QFETCH(QString, pasted);
        QFETCH(QString, words);
        QFETCH(bool, typed);
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, Value) VALUES ('ORDecimalQty', '1')"));
        frmCashAssessment& f = open();
        enter(f, dept);
        enter(f, dept == QLatin1String("OX") ? QStringLiteral("OX001") : QStringLiteral("1001"));
        FlexGrid& g = *f.mshflexEntry;
        const QString quantity = g.TextMatrix(1, asQty);
        const QString amount = g.TextMatrix(1, asAmount);
        MessageScript ms;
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
        QCOMPARE(g.TextMatrix(1, asQty), quantity);
        QCOMPARE(g.TextMatrix(1, asAmount), amount);
        QCOMPARE(f.Editor()->col(), int(asQty));
    }

    // Hours of oxygen pasted with a thousands mark are read as a thousand:
    // the cell shows the hours priced, and the save stores them.
    void oxygenHoursWithAThousandsMark()
    {
        frmCashAssessment& f = open();
        enter(f, QStringLiteral("OX"));
        enter(f, QStringLiteral("OX001"));
        MessageScript ms;
        ms.expect(QStringLiteral("Is this a PSI Oxygen?"), vbNo);
        f.txtEntry->selectAll();
        f.txtEntry->insert(QStringLiteral("1,000"));
        QTest::keyClick(f.txtEntry, Qt::Key_Return);
        ms.verifyDone();
        QCOMPARE(f.mshflexEntry->TextMatrix(1, asQty), QStringLiteral("1000"));
        QCOMPARE(f.mshflexEntry->TextMatrix(1, asAmount), QStringLiteral("500000"));
        save(f, ms);
        QCOMPARE(lines(QStringLiteral("RefNum = 'OR501' AND ItemID = 'OX001' AND Quantity = 1000 AND Amount = 500000")), 1);
    }

    // A mark-up of the newer table applies its operation; the older one is a factor.
    void markUpOperations_data()
    {
        QTest::addColumn<bool>("newTable");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("price");
        QTest::newRow("factor") << false << "" << 1.2 << "9600";
        QTest::newRow("share") << true << "*" << 0.2 << "9600";
        QTest::newRow("amount") << true << "+" << 500.0 << "8500";
    }
    void markUpOperations()
    {
        QFETCH(bool, newTable);
        QFETCH(QString, operation);
        QFETCH(double, value);
        QFETCH(QString, price);
        if (newTable) {
            db().execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, Value) VALUES ('UseNewORMarkUp', '1')"));
            db().execute(QStringLiteral("INSERT INTO STATION..tbORMarkUp (Description, MarkUp, Operation, Status) VALUES ('EXTRA', ?, ?, 'A')"),
                         {value, operation});
        } else {
            db().execute(QStringLiteral("INSERT INTO STATION..tbMarkUp (MarkupName, MarkUp) VALUES ('HOLIDAY', ?)"), {value});
        }
        frmCashAssessment& f = open();
        MessageScript ms;
        pickFirstMarkUp(ms);
        typeLine(f, QStringLiteral("OR"), QStringLiteral("OR004"), QStringLiteral("1"));
        ms.verifyDone();
        QCOMPARE(f.mshflexEntry->TextMatrix(1, asPrice), price);
        QCOMPARE(f.mshflexEntry->TextMatrix(1, asAmount), price);
    }

    // A PSI reading at STAT keeps its price in hundreds of PSI; the
    // surcharge is added once.
    void statKeepsPsiPricing()
    {
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET isstat = 1, CashStatRate = 20"));
        frmCashAssessment& f = open();
        MessageScript ms;
        psiReading(ms, QStringLiteral("2000"), QStringLiteral("1850"));
        ms.expect(QStringLiteral("Is it Stat/Holiday?"), vbYes);
        typeLine(f, QStringLiteral("OX"), QStringLiteral("OX001"), QStringLiteral("1"));
        ms.verifyDone();
        QCOMPARE(f.mshflexEntry->TextMatrix(1, asQty), QStringLiteral("150"));
        QCOMPARE(f.mshflexEntry->TextMatrix(1, asAmount), QStringLiteral("850"));
    }

    // With a line limit, finishing the last allowed line appends nothing
    // and the editor returns to that line's department code.
    void lineLimit()
    {
        db().execute(QStringLiteral("DELETE FROM STATION..tbNursing_Settings"));
        db().execute(QStringLiteral("INSERT INTO STATION..tbNursing_Settings (AssessmentMaxItems) VALUES (2)"));
        frmCashAssessment& f = open();
        typeLine(f, QStringLiteral("PH"), QStringLiteral("1001"), QStringLiteral("1"));
        typeLine(f, QStringLiteral("CS"), QStringLiteral("2001"), QStringLiteral("1"));
        QCOMPARE(f.mshflexEntry->Rows(), 3);
        QCOMPARE(f.Editor()->row(), 2);
        QCOMPARE(f.Editor()->col(), int(asDept));
    }

    // Up and Down move the editor only to a line where its column is open.
    void upAndDown()
    {
        frmCashAssessment& f = open();
        typeLine(f, QStringLiteral("PH"), QStringLiteral("1001"), QStringLiteral("1"));
        enter(f, QStringLiteral("CS"));
        QCOMPARE(f.Editor()->col(), int(asItem));
        QTest::keyClick(f.txtEntry, Qt::Key_Up);
        QCOMPARE(f.Editor()->row(), 1);
        QCOMPARE(f.txtEntry->text(), QStringLiteral("1001"));
        QTest::keyClick(f.txtEntry, Qt::Key_Down);
        QCOMPARE(f.Editor()->row(), 2);
        // The empty third line has no department: the item code stays closed there.
        f.mshflexEntry->setTextMatrix(2, asDesc, QStringLiteral("X"));
        f.mshflexEntry->setRows(4);
        QTest::keyClick(f.txtEntry, Qt::Key_Down);
        QCOMPARE(f.Editor()->row(), 2);
    }

    // F3 removes the current line and keeps the numbers of the others.
    void f3RemovesTheCurrentLine()
    {
        frmCashAssessment& f = open();
        typeLine(f, QStringLiteral("PH"), QStringLiteral("1001"), QStringLiteral("1"));
        typeLine(f, QStringLiteral("CS"), QStringLiteral("2001"), QStringLiteral("1"));
        typeLine(f, QStringLiteral("OR"), QStringLiteral("OR010"), QStringLiteral("1"));
        FlexGrid& g = *f.mshflexEntry;
        QCOMPARE(g.Rows(), 5);
        g.setRow(2);
        QTest::keyClick(f.txtEntry, Qt::Key_F3);
        QCOMPARE(g.Rows(), 4);
        QCOMPARE(g.TextMatrix(2, asItem), QStringLiteral("OR010"));
        QCOMPARE(g.TextMatrix(2, asLine), QStringLiteral(" 3"));
        // An apostrophe never reaches the editor.
        QTest::keyClicks(f.txtEntry, QStringLiteral("o'r"));
        QCOMPARE(f.txtEntry->text(), QStringLiteral("OR"));
    }
};

QTEST_MAIN(TestCashAssessment)
#include "test_cashassessment.moc"
