// The walk-in assessment window, opened as its (hidden) menu command opens
// it: a typed name, lines priced at class "A" and the out-patient price,
// saved under "CASH", the walk-in slip, revocation and reprint.
#include "assessments/frmAssessmentEntry.h"
#include "assessments_fixture.h"
#include "support/typednumbers.h"
#include "platform/db/clock.h"
#include "shared/globals.h"
#include "shared/modReports.h"
#include "support/listpick.h"

#include <QDialog>

using namespace assessfixture;

class TestWalkInAssessment : public QObject {
    Q_OBJECT

private:
    static frmAssessmentEntry& open()
    {
        Show_WalkInAssessment();
        return form<frmAssessmentEntry>();
    }

    static void save(frmAssessmentEntry& f, MessageScript& ms, bool doctor)
    {
        signAs(ms, QStringLiteral("NURSE02"));
        if (doctor)
            requestingDoctor(ms);
        QTest::mouseClick(f.Command1(0), Qt::LeftButton);
        ms.verifyDone();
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
    }

    void typedLinesAreSavedAndPrinted()
    {
        chargesfixture::package();
        frmAssessmentEntry& f = open();
        QCOMPARE(f.Caption(), QStringLiteral("CASH ASSESSMENT ENTRY (WALK-IN PATIENTS)"));
        QCOMPARE(f.lblDeptCode->text(), QStringLiteral("OR"));
        // The list waits for Refresh, under its headings.
        QCOMPARE(f.MSHFlexList->TextMatrix(0, alKey), QStringLiteral("Line"));
        QCOMPARE(f.MSHFlexList->TextMatrix(0, alAmount), QStringLiteral("Amount"));
        QCOMPARE(f.MSHFlexList->TextMatrix(0, alStatus), QStringLiteral("Status"));
        QTest::keyClicks(f.txtName, QStringLiteral("o'neil, ana"));
        QCOMPARE(f.txtName->text(), QStringLiteral("ONEIL, ANA"));
        FlexGrid& g = *f.mshflexEntry;
        QCOMPARE(f.lblMessage->text(), QStringLiteral("Type the Department Code.(See Department Codes for the list)"));

        // Medicines at the out-patient price, services at class "A".
        typeLine(f, QStringLiteral("PH"), QStringLiteral("1001"), QStringLiteral("2"));
        QCOMPARE(g.TextMatrix(1, asAmount), QStringLiteral("770"));
        QCOMPARE(g.TextMatrix(1, asLocation), QStringLiteral("PH1"));
        typeLine(f, QStringLiteral("OR"), QStringLiteral("OR010"), QStringLiteral("1"));
        QCOMPARE(g.TextMatrix(2, asPrice), QStringLiteral("900"));
        typeLine(f, QStringLiteral("PK"), QStringLiteral("PK001"), QStringLiteral("1"));
        QCOMPARE(f.mshflexPackageItems->Rows(), 3);

        // The walk-in slip names the station that made it.
        gStationName = QStringLiteral("OPERATING ROOM");
        MessageScript ms;
        save(f, ms, true);
        QCOMPARE(f.Last_AssessmentNumber(), QStringLiteral("C1234O"));
        QCOMPARE(count(QStringLiteral("SELECT Chargeslip FROM STATION..tbORChargeSlip")), 1235);
        QCOMPARE(rows(QStringLiteral("BILLING..tbCashAssessment"),
                      QStringLiteral("RefNum = 'C1234O' AND IDNum = 'CASH' AND HospNum = 'CASH' AND PatientName = 'ONEIL, ANA' "
                                     "AND UserID = 'NURSE01' AND AssessType = 'O'")),
                 3);
        QCOMPARE(rows(QStringLiteral("STATION..tbORAssessPackageItems"),
                      QStringLiteral("AssessNum = 'C1234O' AND IDNum = 'CASH' AND PatientName = 'ONEIL, ANA'")),
                 2);
        QVERIFY(gReport);
        const QString slip = gReport->toText();
        for (const char* part : {"C1234O", "ONEIL, ANA", "ER/OPD", "CEFAZOLIN", "RECOVERY ROOM", "21,670.00", "Prepared by: NURSE01",
                                 "Station: OPERATING ROOM"})
            QVERIFY2(slip.contains(QString::fromLatin1(part)), qPrintable(QString::fromLatin1(part) + QStringLiteral("\n") + slip));
        QVERIFY2(!slip.contains(QStringLiteral("3RD FLOOR WARD")), qPrintable(slip));
        // The window starts afresh; its list waits for Refresh.
        QCOMPARE(f.txtName->text(), QString());
        QCOMPARE(g.Rows(), 2);
        QVERIFY(!f.MSHFlexList->isEnabled());
        QTest::mouseClick(f.Command1(3), Qt::LeftButton);
        QCOMPARE(f.MSHFlexList->Rows(), 4);
    }

    void saveRefusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("line");
        QTest::addColumn<QString>("message");
        QTest::newRow("no name") << "" << true << "Please enter the patient`s name.";
        QTest::newRow("blank") << "ANA" << false << "Can't save a blank charge! Please enter charges first.";
    }
    void saveRefusals()
    {
        QFETCH(QString, name);
        QFETCH(bool, line);
        QFETCH(QString, message);
        frmAssessmentEntry& f = open();
        f.txtName->setText(name);
        if (line)
            typeLine(f, QStringLiteral("PH"), QStringLiteral("1001"), QStringLiteral("1"));
        MessageScript ms;
        ms.expect(message, QStringLiteral("Notification"), vbExclamation, vbOK);
        QTest::mouseClick(f.Command1(0), Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(rows(QStringLiteral("BILLING..tbCashAssessment")), 0);
    }

    void entryRefusals_data()
    {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("department") << QStringList{"ZZ"} << "Department code does not exist.";
        QTest::newRow("unknown item") << QStringList{"PH", "9999"} << "Code Not Exists.";
        QTest::newRow("inactive") << QStringList{"PH", "1002"} << "Record is inactive...please reenter...";
        QTest::newRow("quantity") << QStringList{"PH", "1001", "0"} << "Quantity should be greater than Zero.";
        QTest::newRow("fraction") << QStringList{"PH", "1001", "2.5"} << "You are only allowed to enter whole number for quantity.";
    }
    void entryRefusals()
    {
        QFETCH(QStringList, typed);
        QFETCH(QString, message);
        frmAssessmentEntry& f = open();
        for (int i = 0; i < typed.size() - 1; ++i)
            enter(f, typed.at(i));
        MessageScript ms;
        ms.expect(message);
        enter(f, typed.last());
        ms.verifyDone();
        QCOMPARE(f.mshflexEntry->TextMatrix(1, asDept), typed.size() > 1 ? QStringLiteral("PH") : QString());
        // A refused quantity leaves the line as the item entry priced it.
        if (typed.size() == 3) {
            QCOMPARE(f.mshflexEntry->TextMatrix(1, asQty), QStringLiteral("1"));
            QCOMPARE(f.mshflexEntry->TextMatrix(1, asAmount), QStringLiteral("385"));
        }
    }

    // A revoked package line records its items back; the reprint carries the
    // assessment's own date, not the day of the reprint.
    void revokeAndReprint()
    {
        chargesfixture::package();
        Clock::set(QDateTime(QDate(2026, 3, 2), QTime(9, 15, 30)));
        frmAssessmentEntry& f = open();
        f.txtName->setText(QStringLiteral("ANA"));
        typeLine(f, QStringLiteral("PK"), QStringLiteral("PK001"), QStringLiteral("1"));
        MessageScript ms;
        save(f, ms, false);
        Clock::set(QDateTime(QDate(2026, 3, 9), QTime(14, 0, 0)));
        gReport.reset();
        QTest::mouseClick(f.Command1(3), Qt::LeftButton);
        f.MSHFlexList->setRow(1);
        emit f.MSHFlexList->Click();
        QVERIFY(f.cmdOption(0)->isEnabled());
        QTest::mouseClick(f.cmdOption(0), Qt::LeftButton);
        QVERIFY(gReport);
        const QString slip = gReport->toText();
        QVERIFY2(slip.contains(QStringLiteral("03/02/2026")), qPrintable(slip));
        QVERIFY2(!slip.contains(QStringLiteral("03/09/2026")), qPrintable(slip));

        signAs(ms, QStringLiteral("NURSE01"));
        QTest::mouseClick(f.cmdOption(1), Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(rows(QStringLiteral("BILLING..tbCashAssessment"), QStringLiteral("RecordStatus = 'R'")), 1);
        QCOMPARE(rows(QStringLiteral("STATION..tbORAssessPackageItems"),
                      QStringLiteral("AssessNum = 'C1234O' AND Quantity < 0 AND IDNum = 'CASH' AND PatientName = 'ANA'")),
                 2);
        QCOMPARE(f.MSHFlexList->TextMatrix(1, alStatus), QStringLiteral("REVOKED"));
        // A given walk-in line is refused in any letter case.
        db().execute(QStringLiteral("UPDATE BILLING..tbCashAssessment SET RecordStatus = 'G'"));
        QTest::mouseClick(f.Command1(3), Qt::LeftButton);
        f.MSHFlexList->setRow(1);
        ms.expect(QStringLiteral("Can't revoke this Assessment! It is already been PROCESSED BY the CASHIER."));
        emit f.MSHFlexList->DblClick();
        ms.verifyDone();
    }

    // With amounts editable the amount is typed last, key by key; it may
    // not fall below quantity times unit price. A comma standing for a
    // decimal point is refused in words, never read as another amount; a
    // thousands mark is read as one.
    void amountEntry_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("amount");
        QTest::newRow("above") << "2000.50"
                               << ""
                               << "2000.5";
        QTest::newRow("below") << "100"
                               << "Total Amount should be greater than or equal to QTY * Unit Price."
                               << "1800";
        QTest::newRow("zero") << "0"
                              << "Amount should be greater than Zero."
                              << "1800";
        for (const char* t : {"2,5", "0,5", "0,500", "00,5"})
            QTest::newRow(t) << QString::fromLatin1(t) << "Amount should be written with a decimal point, not a comma: 2.5, not 2,5."
                             << "1800";
        QTest::newRow("a thousands mark") << "2,000"
                                          << ""
                                          << "2000";
        QTest::newRow("a thousands mark, below") << "1,000"
                                                 << "Total Amount should be greater than or equal to QTY * Unit Price."
                                                 << "1800";
        QTest::newRow("blanks around") << " 2000.5 "
                                       << ""
                                       << "2000.5";
    }
    void amountEntry()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, amount);
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET IsAllowEditAmount = 1"));
        frmAssessmentEntry& f = open();
        typeLine(f, QStringLiteral("OR"), QStringLiteral("OR010"), QStringLiteral("2"));
        QCOMPARE(f.Editor()->col(), int(asAmount));
        MessageScript ms;
        if (!message.isEmpty())
            ms.expect(message);
        typednumbers::typeOver(f.txtEntry, typed);
        ms.verifyDone();
        QCOMPARE(f.mshflexEntry->TextMatrix(1, asAmount), amount);
        QCOMPARE(f.Editor()->row(), message.isEmpty() ? 2 : 1);
    }

    // A doctor's line takes its fee in the unit price, reached by a click.
    void doctorsFee()
    {
        frmAssessmentEntry& f = open();
        typeLine(f, QStringLiteral("MD"), QStringLiteral("D001"), QStringLiteral("1"));
        FlexGrid& g = *f.mshflexEntry;
        QCOMPARE(g.TextMatrix(1, asDesc), QStringLiteral("REYES, JOSE"));
        QCOMPARE(g.TextMatrix(1, asPrice), QStringLiteral("0"));
        g.setRow(1);
        g.setCol(asPrice);
        emit g.Click();
        enter(f, QStringLiteral("2500"));
        QCOMPARE(g.TextMatrix(1, asAmount), QStringLiteral("2500"));
        QCOMPARE(g.Rows(), 3);
    }

    // A stocked package is priced at class "A" whatever patient the chart
    // last held; one without a price counts as 0.
    void stockedPackagePrice_data()
    {
        QTest::addColumn<bool>("priced");
        QTest::addColumn<QString>("price");
        QTest::newRow("priced") << true << "1200";
        QTest::newRow("no price") << false << "0";
    }
    void stockedPackagePrice()
    {
        QFETCH(bool, priced);
        QFETCH(QString, price);
        db().execute(QStringLiteral("INSERT INTO INVENTORY..tbInvMaster (ItemID, ItemName, SellingPriceIn, SellingPriceOut, Status) "
                                    "VALUES ('3001P', 'DELIVERY KIT', 900, 950, 0)"));
        if (priced)
            db().execute(QStringLiteral("INSERT INTO INVENTORY..tbInvPackage (PackageID, Description, RateA, RateB, RateC) "
                                        "VALUES ('3001P', 'DELIVERY KIT', 1200, 1300, 1400)"));
        // The chart's last patient.
        QVERIFY(listpick::stay({.hospNum = QStringLiteral("H-LIST"), .idNum = QStringLiteral("A-LIST"), .roomClass = QStringLiteral("C")}));
        frmAssessmentEntry& f = open();
        MessageScript ms;
        // A code that does not start with a number opens the pick list, which takes the one match.
        typeLine(f, QStringLiteral("PH"), QStringLiteral("DELIVERY"), QStringLiteral("1"));
        ms.verifyDone();
        QCOMPARE(f.mshflexEntry->TextMatrix(1, asItem), QStringLiteral("3001P"));
        QCOMPARE(f.mshflexEntry->TextMatrix(1, asPrice), price);
        QCOMPARE(f.mshflexEntry->TextMatrix(1, asAmount), price);
    }

    void exitClosesWithoutAsking()
    {
        frmAssessmentEntry& f = open();
        QTest::mouseClick(f.Command1(2), Qt::LeftButton);
        QVERIFY(!f.isLoaded());
    }
};

QTEST_MAIN(TestWalkInAssessment)
#include "test_walkinassessment.moc"
