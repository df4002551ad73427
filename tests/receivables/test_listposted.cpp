// The posted medicines and supplies list: opened from the return window for
// the chart's patient, its lines and totals by kind, the credit-memo reprint
// with the staged print lines, and the list's other printouts.
#include "components/drugreturns.h"
#include "platform/reports/report.h"
#include "receivables/frmListPosted.h"
#include "receivables/frmReturn.h"
#include "receivables_fixture.h"
#include "shared/modReports.h"

#include <QLabel>
#include <algorithm>
#include <QDialog>

using namespace receivablesfixture;

namespace {

// Four vials of cefazolin (a generic of an injectable class) and ten pairs
// of gloves issued under C0100O; one vial returned under CM000100 with a
// reason, one vial taken back by a revocation.
void posted()
{
    // The generic and classification rows, linked to item 1001 by the update below, give the
    // printed name its parts: the slips expect "CEFAZOLIN SODIUM 1 G VIAL (CEFAZOLIN)
    // (INJECTABLE)", so without these rows the checks on the long name fail.
    Connection& c = db();
    c.execute(QStringLiteral("INSERT INTO INVENTORY..tbInvGeneric (GenericID, GenericName, ClassificationName) "
                             "VALUES ('G01', 'CEFAZOLIN SODIUM', 'ANTIBIOTIC')"));
    c.execute(QStringLiteral("INSERT INTO INVENTORY..tbInvClassification (ClassificationCode, Classification) VALUES ('I', 'INJECTABLE')"));
    c.execute(QStringLiteral("UPDATE INVENTORY..tbInvMaster SET GenericID = 'G01', ClassificationCode = 'I' WHERE ItemID = '1001'"));
    issueUnderC0100O();
    drugreturns::ReturnEntry r;
    r.HospNum = kHospNum;
    r.IdNum = kIdNum;
    r.ItemID = QStringLiteral("1001");
    r.ChargeSlip = QStringLiteral("C0100O");
    r.UserID = QStringLiteral("NURSE02");
    r.LocationID = QStringLiteral("PH1");
    r.RevenueID = QStringLiteral("PC");
    r.CreditMemoNum = QStringLiteral("CM000100");
    r.QtyReturned = entry::Decimal::whole(1);
    r.QtyIssued = entry::Decimal::whole(4);
    // One vial of four, a quarter of the 1,400.00 issued: 35000 cents is 350.00. Quantity and
    // amount are positive here, unlike the revocation below.
    r.Amount = entry::Money::fromCents(35000);
    drugreturns::Append_ReturnStockCard(r);
    // The reason is kept apart from the stock card, in the billing adjustment. It carries the same
    // memo number, item and admission as the return, and its remark is what the reprint is
    // expected to show after "Reason:".
    c.execute(QStringLiteral("INSERT INTO BILLING..tbBillAdjustInfo (IDNum, RevenueID, ItemID, Amount, Quantity, RefNum, Remarks) "
                             "VALUES (?, 'PC', '1001', 350, 1, 'CM000100', 'WRONG STRENGTH')"),
              {kIdNum});
    // The revocation stays under the charge slip C0100O and has no credit memo. Its negative
    // quantity and amount take back one vial, which the list shows as a line of its own kind and
    // totals as 350.00 adjusted.
    StockCardEntry revoked;
    revoked.HospNum = kHospNum;
    revoked.IdNum = kIdNum;
    revoked.ItemID = QStringLiteral("1001");
    revoked.RefNum = QStringLiteral("C0100O");
    revoked.Quantity = entry::Decimal::whole(-1);
    revoked.Amount = entry::Money::fromCents(-35000);
    revoked.UserID = QStringLiteral("NURSE01");
    revoked.LocationID = QStringLiteral("PH1");
    revoked.RevenueID = QStringLiteral("PH");
    revoked.TransType = QStringLiteral("D");
    DrugItem().AppendStockCard(revoked);
    // The counter stands one past the memo used above, CM000100.
    c.execute(QStringLiteral("INSERT INTO INVENTORY..tbInvCreditMemoCounter (CreditMemo, AdjustmentSlip) VALUES (101, 1)"));
}

// Opens the list without the return window. The form is one shared instance, so it is unloaded
// first to drop what an earlier use left. Mode and admission must be set before Load, since
// nothing passes them in later.
frmListPosted& openList(bool csr, const QString& idNum)
{
    frmListPosted& f = form<frmListPosted>();
    f.Unload();
    f.isCSRMode = csr;
    f.IdNum = idNum;
    f.Load();
    f.window()->show();
    return f;
}

// Finds the first line of a kind, starting at 1 to skip the header row; -1 when the list has none.
// Tests look lines up this way so that they don't depend on the order of the list.
int rowOfKind(const FlexGrid& g, const QString& kind)
{
    for (int r = 1; r < g.Rows(); ++r)
        if (g.TextMatrix(r, plKind) == kind)
            return r;
    return -1;
}

void clickRow(FlexGrid& g, int row)
{
    // An item view takes its mouse events on the viewport, so the click goes there, at the middle
    // of the row's name cell.
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.cellRect(row, 3).center());
}

// Queues the answer to the report viewer, so it must be called before the action that opens it.
// The handler writes through references: both strings have to live until the viewer has been
// shown. Without a report the text stays empty, and the caller's text checks then fail with a
// message instead of crashing on a null pointer.
void expectViewer(MessageScript& ms, QString& caption, QString& text)
{
    ms.expectModal(QStringLiteral("frmReportMedicationsheet"), [&caption, &text](QDialog* dlg) {
        caption = dlg->windowTitle();
        text = gReport ? gReport->toText() : QString();
        return 0;
    });
}

} // namespace

// Qt Test runs init and cleanup around each test function and again for each data row, so every
// case starts from the same posted lines and may change them freely.
class TestListPosted : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        receivablesfixture::start();
        posted();
    }
    void cleanup()
    {
        // Runs after a failed check too, so neither an open form nor the last report reaches the
        // next case.
        Forms::destroyAll();
        gReport.reset();
    }

    // The return window's button opens the list of the chart's patient; a
    // returned line's credit memo is printed again with its full item
    // names, quantity, amount and reason.
    void listFromTheReturnWindowAndReprint()
    {
        frmReturn& r = form<frmReturn>();
        r.isCSRMode = false;
        r.PatientID = kIdNum;
        r.Load();
        r.window()->show();
        QCOMPARE(r.cmdPosted->text(), QStringLiteral("List of Posted Medicines"));
        MessageScript ms;
        QString caption;
        QString slip;
        ms.expectModal(QStringLiteral("frmListPosted"), [](QDialog* dlg) {
            frmListPosted& f = form<frmListPosted>();
            FlexGrid& g = *f.flexMSHList;
            // QVERIFY and QCOMPARE leave the function with a plain return when they fail, which a
            // handler returning int can't hold. The inner lambda takes that return, and the
            // handler goes on to the clicks below and closes the window even after a failure.
            [&] {
                // A caption with an Alt key but no buddy shows its "&" as text.
                const auto captions = dlg->findChildren<QLabel*>();
                // QLabel's text keeps the "&" with or without a buddy, so finding the caption
                // proves nothing about how it looks; the buddy check after it does.
                const auto admission = std::find_if(captions.begin(), captions.end(), [](QLabel* l) {
                    return l->text() == QLatin1String("&Admission No.");
                });
                QVERIFY(admission != captions.end());
                QCOMPARE((*admission)->buddy(), static_cast<QWidget*>(&g));
                QCOMPARE(dlg->windowTitle(), QStringLiteral("List of Posted Medicines"));
                QCOMPARE(f.lblPatInfo(7)->text(), QStringLiteral(" ") + kIdNum);
                QCOMPARE(f.lblPatInfo(1)->text(), QStringLiteral(" DELA CRUZ, JUAN P"));
                QCOMPARE(f.lblPatInfo(0)->text(), QStringLiteral(" ") + kHospNum);
                // Medicines only: the gloves are a supply.
                QCOMPARE(g.Rows(), 4);
                QCOMPARE(g.TextMatrix(0, 3), QStringLiteral("Drug Name"));
                // Four vials at 350.00.
                QCOMPARE(g.TextMatrix(rowOfKind(g, QStringLiteral("ISSUED")), plAmount), QStringLiteral("1,400.00"));
                QCOMPARE(g.TextMatrix(rowOfKind(g, QStringLiteral("Returned")), plRefNum), QStringLiteral("CM000100"));
                QCOMPARE(g.TextMatrix(rowOfKind(g, QStringLiteral("Returned")), plDetails),
                         QStringLiteral("Returned under credit memo CM000100 from charge slip C0100O"));
                // The pointer over a row shows that row's description.
                QTest::mouseMove(g.viewport(), g.visualRect(g.cellIndex(rowOfKind(g, QStringLiteral("Returned")), 3)).center());
                // The tool tip may follow the pointer only once events are processed, so the check
                // is retried for a while.
                QTRY_COMPARE(g.toolTip(), QStringLiteral("Returned under credit memo CM000100 from charge slip C0100O"));
                QCOMPARE(f.lblTotalPosted->text(), QStringLiteral("1,400.00"));
                QCOMPARE(f.lblTotalReturn->text(), QStringLiteral("350.00"));
                QCOMPARE(f.lblAdjusted->text(), QStringLiteral("350.00"));
                // 1,400.00 posted less 350.00 returned less 350.00 adjusted.
                QCOMPARE(f.lblTotal->text(), QStringLiteral("700.00"));
                QVERIFY(!f.cmdPrint->isEnabled());
            }();
            // The print button follows the selected line: a credit memo exists for the returned
            // line and not for the issued one. Going back and forth shows that the button is also
            // switched off again.
            clickRow(g, rowOfKind(g, QStringLiteral("Returned")));
            [&] { QVERIFY(f.cmdPrint->isEnabled()); }();
            clickRow(g, rowOfKind(g, QStringLiteral("ISSUED")));
            [&] { QVERIFY(!f.cmdPrint->isEnabled()); }();
            clickRow(g, rowOfKind(g, QStringLiteral("Returned")));
            // Opens the viewer on top of the list; the expectation queued second, below, answers
            // it before this click returns.
            QTest::mouseClick(f.cmdPrint, Qt::LeftButton);
            [&] { QVERIFY(f.cmdPrint->isEnabled()); }();
            QTest::mouseClick(f.cmdClose, Qt::LeftButton);
            return 0;
        });
        // Queued after the list's own expectation because the viewer opens from inside it. Both
        // must stand before the click on the next line, which returns only when the list has been
        // closed; caption and slip are filled by then.
        expectViewer(ms, caption, slip);
        QTest::mouseClick(r.cmdPosted, Qt::LeftButton);
        ms.verifyDone();

        QCOMPARE(caption, QStringLiteral("Reprint Credit Memo Slip"));
        for (const char* expected : {"CM# CM000100", "DELA CRUZ, JUAN P", "Reason: WRONG STRENGTH",
                                     "CEFAZOLIN SODIUM 1 G VIAL (CEFAZOLIN) (INJECTABLE)", "350.00"})
            QVERIFY2(slip.contains(QString::fromLatin1(expected)), qPrintable(expected + QStringLiteral("\n") + slip));
        // One staged print line, the quantity without its sign.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbInvCreditMemoStaging WHERE RefNum = 'CM000100' AND "
                                      "IdNum = ? AND Quantity = 1 AND Amount = 350 AND ChargeSlip = 'C0100O'"),
                       {kIdNum}),
                 1);
    }

    void emptyOrOtherMode_data()
    {
        QTest::addColumn<bool>("csr");
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("nameHeader");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("posted");
        // Two rows here are the header and the gloves, 450.00 for ten pairs. In the cases below
        // they are the header and one blank line, so the row count alone doesn't tell an empty
        // list from a list of one.
        QTest::newRow("supplies") << true << kIdNum << "List of Posted Supplies"
                                  << "Supply Name" << 2 << "450.00";
        QTest::newRow("medicines, nothing posted") << false << kChartIdNum << "List of Posted Medicines"
                                                   << "Drug Name" << 2 << "";
        QTest::newRow("supplies, nothing posted") << true << kChartIdNum << "List of Posted Supplies"
                                                  << "Supply Name" << 2 << "";
    }
    void emptyOrOtherMode()
    {
        QFETCH(bool, csr);
        QFETCH(QString, idNum);
        QFETCH(QString, title);
        QFETCH(QString, nameHeader);
        QFETCH(int, rows);
        QFETCH(QString, posted);
        frmListPosted& f = openList(csr, idNum);
        QCOMPARE(f.window()->windowTitle(), title);
        QCOMPARE(f.fraList->title(), title);
        QCOMPARE(f.flexMSHList->Rows(), rows);
        QCOMPARE(f.flexMSHList->TextMatrix(0, 3).trimmed(), nameHeader);
        QCOMPARE(f.lblTotalPosted->text(), posted);
        // With nothing posted the totals are blank, not 0.00. The supplies case has a posted total
        // but no return, so its returned total reads 0.00.
        QCOMPARE(f.lblTotal->text().isEmpty(), posted.isEmpty());
        QCOMPARE(f.lblTotalReturn->text(), posted.isEmpty() ? QString() : QStringLiteral("0.00"));
        QVERIFY(!f.cmdPrint->isEnabled());
        QVERIFY(f.lblDiscount->text().isEmpty());
    }

    void unknownAdmission()
    {
        MessageScript ms;
        // Queued before the list is opened, because the message comes up while it loads. The
        // window opens all the same, with a blank name and one blank line.
        ms.expect(QStringLiteral("Patient number not found."), QStringLiteral("Notification"), vbInformation, vbOK);
        frmListPosted& f = openList(false, QStringLiteral("999999"));
        ms.verifyDone();
        QCOMPARE(f.lblPatInfo(1)->text(), QString());
        QCOMPARE(f.flexMSHList->Rows(), 2);
        QCOMPARE(f.lblTotalPosted->text(), QString());
    }

    // The list's other printouts, each read as text while its viewer shows.
    void printouts_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("expected");
        // The list is opened for medicines, yet this printout names the gloves as well. Its totals
        // remain those of the medicines: 1,400.00, not 1,850.00.
        QTest::newRow("posted list") << 0 << "List of Posted Medicines"
                                     << QStringList{"LIST OF POSTED MEDICINES AND SUPPLIES", "Patient: DELA CRUZ, JUAN P",
                                                    "CM000100", "Returned", "ADJUSTED", "SURGICAL GLOVES", "Total Posted: | 1,400.00",
                                                    "Total Returned: | 350.00", "Total Adjusted: | 350.00", "Total: | 700.00"};
        // Of 4 vials issued, 2 came back (one returned, one revoked), which leaves 2.
        QTest::newRow("drug profile") << 1 << "Drug Profile"
                                      << QStringList{"DRUG PROFILE", "Patient: DELA CRUZ, JUAN P", "Station: ",
                                                     "CEFAZOLIN | CEFAZOLIN SODIUM | 1 G VIAL", "| 4 | 2 | 2"};
        QTest::newRow("adjustment slip") << 2 << "Reprint Adjustment Slip"
                                         << QStringList{"ADJUSTMENT SLIP", "Slip# CM000100",
                                                        "CEFAZOLIN SODIUM 1 G VIAL (CEFAZOLIN) (INJECTABLE)", "350.00"};
    }
    void printouts()
    {
        QFETCH(int, which);
        QFETCH(QString, caption);
        QFETCH(QStringList, expected);
        frmListPosted& f = openList(false, kIdNum);
        MessageScript ms;
        QString shown;
        QString text;
        expectViewer(ms, shown, text);
        // The printouts are called directly, without a selected line; the adjustment slip is
        // therefore given its admission and memo number.
        if (which == 0)
            f.cdmPrintPosted_Click();
        else if (which == 1)
            f.cmdDrugProfile_Click();
        else
            f.GetChargeRecords(kIdNum, QStringLiteral("CM000100"), 2);
        ms.verifyDone();
        QCOMPARE(shown, caption);
        for (const QString& e : expected)
            QVERIFY2(text.contains(e), qPrintable(e + QStringLiteral("\n") + text));
        // Holds for the drug profile and the adjustment slip: neither may name a supply. The
        // posted list is let through, as it must name the gloves.
        QVERIFY2(!text.contains(QStringLiteral("SURGICAL GLOVES")) || which == 0, qPrintable(text));
    }
};

// Supplies the main function with the application object that widgets need. The moc file is
// included below because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(TestListPosted)
#include "test_listposted.moc"
