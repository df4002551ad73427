// The receivable update window: its own patient search, late charges typed
// and saved with their slip, the refusals of the save, revocation.
#include "components/clsPatientSearch.h"
#include "platform/db/procedures.h"
#include "receivables_fixture.h"
#include "shared/modReports.h"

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
        gIdNum = kChartIdNum;
        gPatientName = QStringLiteral("SANTOS, ANA R");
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

    // Lines of each kind typed and saved under one slip, with the account's
    // late-charge flag cleared in the same save, and the slip printed.
    void lateChargesSavedAndPrinted()
    {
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
        // The window starts afresh on the same patient and lists what was posted.
        QCOMPARE(f.mshflexEntry->Rows(), 2);
        QCOMPARE(f.txtId->text(), kIdNum);
        QCOMPARE(f.MSHFlexList->Rows(), 3);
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
