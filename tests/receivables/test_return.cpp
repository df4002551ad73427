// Returns of issued items: picked from the patient's issues, checked against
// what was issued, posted under one credit memo with stock-card credits,
// billing adjustments and communication rows, and the credit memo printed.
#include "components/drugreturns.h"
#include "platform/db/procedures.h"
#include "receivables/frmReturn.h"
#include "receivables_fixture.h"
#include "shared/clsSettings.h"
#include "shared/modHospitalInfo.h"
#include "shared/modReports.h"
#include "shared/frmTransaction_UserValidation.h"
#include "shared/frmSupervisorAccessCode.h"
#include "support/concurrentdraw.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QToolButton>

using namespace receivablesfixture;

class TestReturn : public QObject {
    Q_OBJECT

private:
    // The issues under C0100O, and the counter the credit memo takes its number from.
    static void issue()
    {
        issueUnderC0100O();
        db().execute(QStringLiteral("INSERT INTO INVENTORY..tbInvCreditMemoCounter (CreditMemo, AdjustmentSlip) VALUES (100, 1)"));
    }

    static frmReturn& open(bool csr)
    {
        frmReturn& f = form<frmReturn>();
        f.isCSRMode = csr;
        f.PatientID = kIdNum;
        f.ReturnOrAdjustment = 1;
        f.Load();
        f.window()->show();
        return f;
    }

    // Picks the item from the issued-items list through the "..." button.
    static void pick(MessageScript& ms, frmReturn& f, int line, const QString& item)
    {
        f.flexMSEntry->setRow(line);
        f.flexMSEntry->setCol(retCode);
        ms.expectModal(QStringLiteral("frmIssuedMedicines"), [item](QDialog* dlg) {
            auto* grid = dlg->findChild<FlexGrid*>(QStringLiteral("grdIssued"));
            for (int r = 1; r < grid->Rows(); ++r)
                if (grid->TextMatrix(r, 1) == item)
                    grid->setRow(r);
            QTest::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
            return 0;
        });
        QTest::mouseClick(f.cmdEntry, Qt::LeftButton);
    }

    // The credit memo opens in the modal medication-sheet viewer: its text
    // is read while it shows.
    static void expectSlip(MessageScript& ms, QString& text)
    {
        ms.expectModal(QStringLiteral("frmReportMedicationsheet"), [&text](QDialog*) {
            text = gReport ? gReport->toText() : QString();
            return 0;
        });
    }

    // Post, signed by NURSE01; answers what the credit memo says.
    static QString post(MessageScript& ms, frmReturn& f)
    {
        signAs(ms, QStringLiteral("NURSE01"));
        QString slip;
        expectSlip(ms, slip);
        QTest::mouseClick(f.cmdPrintSave, Qt::LeftButton);
        ms.verifyDone();
        return slip;
    }

    static inline const QString kMoreThanIssued = QStringLiteral("Quantity returned is greater than quantity issued.");

    static void typeQuantity(frmReturn& f, const QString& qty)
    {
        QVERIFY(f.Editor()->isEditing());
        QCOMPARE(f.Editor()->col(), int(retReturned));
        f.txtEntry->selectAll();
        QTest::keyClicks(f.txtEntry, qty);
        QTest::keyClick(f.txtEntry, Qt::Key_Return);
    }

private slots:
    void init()
    {
        receivablesfixture::start();
        rightsfixture::setRights(QStringLiteral("NURSE01"), QStringLiteral("|1|")); // returns are requests' business
        // Returns are made while the account is open: the admission is not billed.
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET BillingDate = NULL WHERE IdNum = ?"), {kIdNum});
        issue();
    }

    // Enter on a quantity, or a double click in its box, commits it and goes
    // on to the next line's code; Up and Down move a line and drop what was
    // typed without Enter.
    void lineMoves()
    {
        frmReturn& f = open(false);
        MessageScript ms;
        pick(ms, f, 1, QStringLiteral("1001"));
        ms.verifyDone();
        typeQuantity(f, QStringLiteral("2"));
        QCOMPARE(f.flexMSEntry->TextMatrix(1, retReturned), QStringLiteral("2"));
        QCOMPARE(f.flexMSEntry->Row(), 2);
        QCOMPARE(f.flexMSEntry->Col(), int(retCode));
        QVERIFY(!f.Editor()->isEditing());
        for (const int key : {int(Qt::Key_Down), int(Qt::Key_Up)}) {
            QVERIFY(f.Editor()->edit(1, retReturned));
            f.txtEntry->selectAll();
            QTest::keyClicks(f.txtEntry, QStringLiteral("3"));
            QTest::keyClick(f.txtEntry, Qt::Key(key));
            QCOMPARE(f.flexMSEntry->TextMatrix(1, retReturned), QStringLiteral("2"));
            QCOMPARE(f.flexMSEntry->Row(), key == Qt::Key_Down ? 2 : 1);
            QCOMPARE(f.flexMSEntry->TextMatrix(1, retAmount), QStringLiteral("700.00"));
        }
        QVERIFY(f.Editor()->edit(1, retReturned));
        f.txtEntry->selectAll();
        QTest::keyClicks(f.txtEntry, QStringLiteral("1"));
        QTest::mouseDClick(f.txtEntry, Qt::LeftButton);
        QCOMPARE(f.flexMSEntry->TextMatrix(1, retReturned), QStringLiteral("1"));
        QCOMPARE(f.flexMSEntry->TextMatrix(1, retAmount), QStringLiteral("350.00"));
        QCOMPARE(f.flexMSEntry->Row(), 2);
        QCOMPARE(f.flexMSEntry->Col(), int(retCode));
        // The last line keeps the cursor.
        f.flexMSEntry->setTextMatrix(30, retSlip, QStringLiteral("C0100O"));
        f.flexMSEntry->setTextMatrix(30, retIssued, QStringLiteral("4"));
        QVERIFY(f.Editor()->edit(30, retReturned));
        QTest::keyClicks(f.txtEntry, QStringLiteral("1"));
        QTest::keyClick(f.txtEntry, Qt::Key_Return);
        QCOMPARE(f.flexMSEntry->Row(), 30);
        QCOMPARE(f.flexMSEntry->Col(), int(retCode));
    }

    // A code that was never issued to the patient is said so, then the
    // list of issues opens; picking nothing blanks the code.
    void codeNotIssued()
    {
        frmReturn& f = open(false);
        f.flexMSEntry->setTextMatrix(1, retCode, QStringLiteral("3001"));
        f.flexMSEntry->setRow(1);
        f.flexMSEntry->setCol(retCode);
        MessageScript ms;
        ms.expect(QStringLiteral("That medicine was not posted to the patient."), QStringLiteral("Notification"), vbInformation, vbOK);
        ms.expectModal(QStringLiteral("frmIssuedMedicines"), [](QDialog*) { return int(QDialog::Rejected); });
        QTest::mouseClick(f.cmdEntry, Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(f.flexMSEntry->TextMatrix(1, retCode), QString());
    }
    void cleanup()
    {
        Forms::destroyAll();
        gReport.reset();
    }

    void returnPostedUnderOneCreditMemo()
    {
        // The hospital's name and address, as the log-in reads them.
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET Address1 = '12 Harbor Road'"));
        Load_HospitalInfo();
        frmReturn& f = open(false);
        QCOMPARE(f.window()->windowTitle(), QStringLiteral("Post Returned Medicines"));
        QCOMPARE(f.lblPatInfo(5)->text(), QStringLiteral(" CM000100"));
        QCOMPARE(f.lblPatInfo(2)->text(), QStringLiteral(" DELA CRUZ, JUAN P"));
        MessageScript ms;
        pick(ms, f, 1, QStringLiteral("1001"));
        ms.verifyDone();
        QCOMPARE(f.flexMSEntry->TextMatrix(1, retSlip), QStringLiteral("C0100O"));
        QCOMPARE(f.flexMSEntry->TextMatrix(1, retIssued), QStringLiteral("4"));
        QCOMPARE(f.flexMSEntry->TextMatrix(1, retDesc), QStringLiteral("CEFAZOLIN 1 G VIAL"));
        QVERIFY(!f.cmdPrintSave->isEnabled());
        // More than was issued is refused; the cell keeps nothing of it.
        ms.expect(QStringLiteral("Quantity returned is greater than quantity issued."), QStringLiteral("Notification"), vbExclamation,
                  vbOK);
        typeQuantity(f, QStringLiteral("5"));
        ms.verifyDone();
        QCOMPARE(f.flexMSEntry->TextMatrix(1, retReturned), QString());
        typeQuantity(f, QStringLiteral("3"));
        QCOMPARE(f.flexMSEntry->TextMatrix(1, retAmount), QStringLiteral("1050.00"));
        QCOMPARE(f.lblPatInfo(6)->text(), QStringLiteral(" 1050.00"));
        QVERIFY(f.cmdPrintSave->isEnabled());

        const QString slip = post(ms, f);

        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbInvStockCard WHERE CreditMemoNum = 'CM000100' AND "
                                      "ItemID = '1001' AND Quantity = -3 AND Amount = -1050 AND TransType = 'C' AND RefNum = 'C0100O' "
                                      "AND RevenueID = 'PC' AND QtyIssued = 4 AND Remarks = 'CHARGED TO THE WRONG PATIENT'")),
                 1);
        QCOMPARE(count(QStringLiteral("SELECT OnHand FROM INVENTORY..tbInvOnHand WHERE ItemID = '1001'")), 9);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM BILLING..tbBillAdjustInfo WHERE RefNum = 'CM000100' AND Amount = 1050 "
                                      "AND Quantity = 3 AND RevenueID = 'PC'")),
                 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseCreditMemoCommunication WHERE CreditMemoNum = 'CM000100' "
                                      "AND ItemID = '1001' AND QtyReturned = 3 AND QtyIssued = 4 AND StationID = 'OR'")),
                 1);
        QCOMPARE(count(QStringLiteral("SELECT CreditMemo FROM INVENTORY..tbInvCreditMemoCounter")), 101);
        QVERIFY2(slip.contains(QStringLiteral("CM000100")), qPrintable(slip));
        QVERIFY2(slip.contains(QStringLiteral("CEFAZOLIN")), qPrintable(slip));
        QVERIFY2(slip.contains(QStringLiteral("1,050.00")), qPrintable(slip));
        // Under the hospital's heading and the slip's title, the lines under
        // their column headings.
        const QStringList lines = slip.split(QLatin1Char('\n'));
        QCOMPARE(lines.mid(0, 4), (QStringList{"Quillmere General", "12 Harbor Road", "CREDIT MEMO", "CM# CM000100"}));
        const qsizetype headings = lines.indexOf(QStringLiteral("Charge Slip | Code | Description | Qty | Amount"));
        QVERIFY2(headings > 0, qPrintable(slip));
        QVERIFY2(lines.indexOf(QRegularExpression(QStringLiteral("^C0100O \\| 1001 \\| CEFAZOLIN.*"))) > headings, qPrintable(slip));
        // Reloaded for the next return; the issue now holds one vial.
        QCOMPARE(f.lblPatInfo(5)->text(), QStringLiteral(" CM000101"));
        QCOMPARE(f.flexMSEntry->TextMatrix(1, retCode), QString());
        QCOMPARE(drugreturns::QuantityIssued(kIdNum, QStringLiteral("1001"), QStringLiteral("C0100O")), entry::Decimal::whole(1));
    }

    // A number the counter gives that a return already carries (posted past
    // the counter) is passed over: the return takes the next one.
    void creditMemoOnTheStockCardIsPassedOver()
    {
        db().execute(QStringLiteral("INSERT INTO INVENTORY..tbInvStockCard (IdNum, ItemID, RefNum, Quantity, Amount, TransType, CreditMemoNum) "
                                    "VALUES ('999999', '1001', 'C0001O', -1, -350, 'C', 'CM000100')"));
        frmReturn& f = open(false);
        MessageScript ms;
        pick(ms, f, 1, QStringLiteral("1001"));
        ms.verifyDone();
        typeQuantity(f, QStringLiteral("1"));
        const QString slip = post(ms, f);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbInvStockCard WHERE CreditMemoNum = 'CM000101' AND IdNum = ?"),
                       {kIdNum}),
                 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbInvStockCard WHERE CreditMemoNum = 'CM000100'")), 1);
        QCOMPARE(count(QStringLiteral("SELECT CreditMemo FROM INVENTORY..tbInvCreditMemoCounter")), 102);
        QVERIFY2(slip.contains(QStringLiteral("CM000101")), qPrintable(slip));
    }

    // Supplies mode offers only the central-supply issues and posts under "CC".
    void suppliesReturn()
    {
        frmReturn& f = open(true);
        QCOMPARE(f.window()->windowTitle(), QStringLiteral("Post Returned Supplies"));
        MessageScript ms;
        ms.expectModal(QStringLiteral("frmIssuedMedicines"), [](QDialog* dlg) {
            auto* grid = dlg->findChild<FlexGrid*>(QStringLiteral("grdIssued"));
            [&] { QCOMPARE(grid->Rows(), 2); QCOMPARE(grid->TextMatrix(1, 1), QStringLiteral("2001")); }();
            grid->setRow(1);
            QTest::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
            return 0;
        });
        f.flexMSEntry->setRow(1);
        QTest::mouseClick(f.cmdEntry, Qt::LeftButton);
        typeQuantity(f, QStringLiteral("10"));
        QCOMPARE(f.flexMSEntry->TextMatrix(1, retAmount), QStringLiteral("450.00"));
        post(ms, f);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbInvStockCard WHERE CreditMemoNum = 'CM000100' AND "
                                      "RevenueID = 'CC' AND LocationID = 'CS1' AND Quantity = -10")),
                 1);
    }

    // The same issue on two lines is refused, naming the line that holds it.
    void duplicatePickRefused()
    {
        frmReturn& f = open(false);
        MessageScript ms;
        pick(ms, f, 1, QStringLiteral("1001"));
        typeQuantity(f, QStringLiteral("1"));
        f.flexMSEntry->setRow(2);
        f.flexMSEntry->setCol(retCode);
        ms.expectModal(QStringLiteral("frmIssuedMedicines"), [](QDialog* dlg) {
            dlg->findChild<FlexGrid*>(QStringLiteral("grdIssued"))->setRow(1);
            QTest::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
            return 0;
        });
        ms.expect(QStringLiteral("Drug code is already in line 1."), QStringLiteral("Notification"), vbInformation, vbOK);
        QTest::mouseClick(f.cmdEntry, Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(f.flexMSEntry->TextMatrix(2, retCode), QString());
    }

    // A failure at the last statement of a posting leaves nothing and keeps
    // the lines; the credit memo number is not used up.
    void failedPostingLeavesNothing()
    {
        frmReturn& f = open(false);
        MessageScript ms;
        pick(ms, f, 1, QStringLiteral("1001"));
        typeQuantity(f, QStringLiteral("2"));
        const ProcedureInfo saved = *procedures::find(QStringLiteral("STATION..sp_Nurse_Append_tbBillAdjustInfo"));
        procedures::add(saved.name, saved.parameters,
                        [](Connection&, QVariantList&) -> RecordSet { throw DbError(QStringLiteral("Billing is offline.")); });
        signAs(ms, QStringLiteral("NURSE01"));
        ms.expectContaining(QStringLiteral("Billing is offline."));
        QTest::mouseClick(f.cmdPrintSave, Qt::LeftButton);
        ms.verifyDone();
        procedures::add(saved.name, saved.parameters, saved.body);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbInvStockCard WHERE CreditMemoNum IS NOT NULL")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseCreditMemoCommunication")), 0);
        QCOMPARE(count(QStringLiteral("SELECT OnHand FROM INVENTORY..tbInvOnHand WHERE ItemID = '1001'")), 6);
        QCOMPARE(count(QStringLiteral("SELECT CreditMemo FROM INVENTORY..tbInvCreditMemoCounter")), 100);
        QCOMPARE(f.flexMSEntry->TextMatrix(1, retReturned), QStringLiteral("2"));
        QVERIFY(f.cmdPrintSave->isEnabled());
    }

    // A slip that fails to print after a complete posting keeps the lines on
    // screen; a further Post prints the same credit memo and writes nothing.
    void slipFailurePostsOnce()
    {
        frmReturn& f = open(false);
        MessageScript ms;
        pick(ms, f, 1, QStringLiteral("1001"));
        typeQuantity(f, QStringLiteral("1"));
        signAs(ms, QStringLiteral("NURSE01"));
        ms.expectModal(QStringLiteral("frmReportMedicationsheet"), [](QDialog*) -> int {
            throw reports::ReportError(QStringLiteral("The printer is not available."));
        });
        ms.expectContaining(QStringLiteral("The printer is not available."));
        QTest::mouseClick(f.cmdPrintSave, Qt::LeftButton);
        ms.verifyDone();
        QVERIFY2(ms.messages().constLast().contains(QStringLiteral("posted under credit memo CM000100 and its lines can no longer be changed")),
                 qPrintable(ms.messages().constLast()));
        QCOMPARE(f.flexMSEntry->TextMatrix(1, retReturned), QStringLiteral("1"));
        QCOMPARE(f.lblPatInfo(5)->text(), QStringLiteral(" CM000100"));
        QVERIFY(f.cmdPrintSave->isEnabled());

        // The posted line cannot be raised: a double-click and a 3 leave it
        // at what was posted, and nothing can be picked or cleared.
        FlexGrid& g = *f.flexMSEntry;
        QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, g.cellRect(1, retReturned).center());
        // Each key goes where the user's keyboard sends it: the open editor, else the grid.
        auto key = [&](Qt::Key k) {
            QTest::keyClick(f.Editor()->isEditing() ? static_cast<QWidget*>(f.txtEntry) : static_cast<QWidget*>(&g), k);
        };
        key(Qt::Key_3);
        key(Qt::Key_Return);
        QCOMPARE(g.TextMatrix(1, retReturned), QStringLiteral("1"));
        QCOMPARE(g.TextMatrix(1, retAmount), QStringLiteral("350.00"));
        QVERIFY(!f.cmdEntry->isEnabled());
        QVERIFY(!f.cmdClearRow->isEnabled());

        const QString slip = post(ms, f);
        QVERIFY2(slip.contains(QStringLiteral("CM000100")), qPrintable(slip));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbInvStockCard WHERE CreditMemoNum IS NOT NULL")), 1);
        QCOMPARE(count(QStringLiteral("SELECT SUM(Quantity) FROM INVENTORY..tbInvStockCard WHERE CreditMemoNum = 'CM000100'")), -1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseCreditMemoCommunication")), 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM BILLING..tbBillAdjustInfo")), 1);
        QCOMPARE(count(QStringLiteral("SELECT OnHand FROM INVENTORY..tbInvOnHand WHERE ItemID = '1001'")), 7);
        QCOMPARE(count(QStringLiteral("SELECT CreditMemo FROM INVENTORY..tbInvCreditMemoCounter")), 101);
        // Printed at last, the window starts the next return, its lines open again.
        QCOMPARE(f.lblPatInfo(5)->text(), QStringLiteral(" CM000101"));
        QCOMPARE(f.flexMSEntry->TextMatrix(1, retCode), QString());
        QVERIFY(f.flexMSEntry->isEnabled());
        QVERIFY(f.cmdEntry->isEnabled());
        pick(ms, f, 1, QStringLiteral("1001"));
        typeQuantity(f, QStringLiteral("2"));
        QCOMPARE(f.flexMSEntry->TextMatrix(1, retReturned), QStringLiteral("2"));
    }

    // A quantity of 0 returns nothing, and the window says so: the cell
    // keeps what it held and Post stays off.
    void zeroQuantitySaysWhy()
    {
        frmReturn& f = open(false);
        MessageScript ms;
        pick(ms, f, 1, QStringLiteral("1001"));
        ms.expect(QStringLiteral("Quantity returned should be greater than zero: a line that returns nothing is not posted. To leave the "
                                 "item out, clear its line."),
                  QStringLiteral("Notification"), vbExclamation, vbOK);
        typeQuantity(f, QStringLiteral("0"));
        ms.verifyDone();
        QCOMPARE(f.flexMSEntry->TextMatrix(1, retReturned), QString());
        QVERIFY(!f.cmdPrintSave->isEnabled());
    }

    // Scrolling the lines takes a quantity typed in "Qty. Returned" as Enter
    // does, checked and priced, and drops remarks typed but not entered.
    void scrollTakesTheQuantity_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept"); // the cell afterwards
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("refusal"); // "" when taken

        QTest::newRow("quantity") << "2"
                                  << "2"
                                  << "700.00"
                                  << "";
        QTest::newRow("more than issued") << "99"
                                          << ""
                                          << "."
                                          << "Quantity returned is greater than quantity issued.";
    }

    void scrollTakesTheQuantity()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QFETCH(QString, amount);
        QFETCH(QString, refusal);

        frmReturn& f = open(false);
        MessageScript ms;
        pick(ms, f, 1, QStringLiteral("1001"));
        ms.verifyDone();
        QCOMPARE(f.Editor()->col(), int(retReturned));
        f.txtEntry->selectAll();
        QTest::keyClicks(f.txtEntry, typed);
        if (!refusal.isEmpty())
            ms.expect(refusal, QStringLiteral("Notification"), vbExclamation, vbOK);
        QScrollBar* bar = f.flexMSEntry->verticalScrollBar();
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        ms.verifyDone();
        QCOMPARE(f.flexMSEntry->TextMatrix(1, retReturned), kept);
        QCOMPARE(f.flexMSEntry->TextMatrix(1, retAmount), amount);
        QCOMPARE(f.Editor()->isEditing(), !refusal.isEmpty()); // a refused quantity stays to be corrected
        if (!refusal.isEmpty())
            return;

        QVERIFY(f.Editor()->edit(1, retRemarks));
        QTest::keyClicks(f.txtEntry, QStringLiteral("wrong item"));
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QVERIFY(!f.Editor()->isEditing());
        QCOMPARE(f.flexMSEntry->TextMatrix(1, retRemarks), QString());
    }

    // A returned quantity follows the hospital's quantity rule, the charge
    // screen's: whole numbers unless it allows decimal quantities. A refused
    // quantity leaves the cell as it was and the line unfinished.
    // A comma typed for a decimal point reaches the box and is refused in
    // the charge screen's words, never read as the digits around it.
    void quantityFollowsTheRule_data()
    {
        const QString whole = QStringLiteral("You are only allowed to enter whole number for quantity.");
        const QString comma = QStringLiteral("Quantity should be written with a decimal point, not a comma: 2.5, not 2,5.");
        QTest::addColumn<bool>("decimals");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("amount"); // "" when the quantity is refused
        QTest::addColumn<QString>("refusal");
        QTest::newRow("whole") << false << "2"
                               << "700.00" << QString();
        QTest::newRow("a half, whole numbers only") << false << "2.5"
                                                    << "" << whole;
        QTest::newRow("a thousandth, whole numbers only") << false << "0.001"
                                                          << "" << whole;
        QTest::newRow("a half, decimals allowed") << true << "2.5"
                                                  << "875.00" << QString();
        QTest::newRow("a thousandth, decimals allowed") << true << "0.001"
                                                        << ".35" << QString();
        QTest::newRow("a half with a comma, decimals allowed") << true << "0,5"
                                                               << "" << comma;
        QTest::newRow("a half with a comma, whole numbers only") << false << "0,5"
                                                                 << "" << whole;
        // A leading zero is never a thousands group: "0,500" is no 500.
        for (const char* t : {"2,5", "0,500", "00,5"})
            QTest::newRow(qPrintable(QStringLiteral("%1, decimals allowed").arg(QLatin1String(t)))) << true << QString::fromLatin1(t) << ""
                                                                                                    << comma;
        QTest::newRow("blanks around a half, decimals allowed") << true << " 2.5 "
                                                                << "875.00" << QString();
        // A thousands mark is read as one: more than was issued.
        QTest::newRow("a thousand, decimals allowed") << true << "1,000"
                                                      << "" << kMoreThanIssued;
    }
    void quantityFollowsTheRule()
    {
        QFETCH(bool, decimals);
        QFETCH(QString, typed);
        QFETCH(QString, amount);
        QFETCH(QString, refusal);
        if (decimals) {
            db().execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, Value) VALUES ('ORDecimalQty', '1')"));
            gSettings->LoadParameters();
        }
        frmReturn& f = open(false);
        MessageScript ms;
        pick(ms, f, 1, QStringLiteral("1001"));
        ms.verifyDone();
        if (!refusal.isEmpty())
            ms.expect(refusal, QStringLiteral("Notification"), refusal == kMoreThanIssued ? vbExclamation : vbInformation, vbOK);
        typeQuantity(f, typed);
        ms.verifyDone();
        QCOMPARE(f.flexMSEntry->TextMatrix(1, retReturned), amount.isEmpty() ? QString() : typed.trimmed());
        QCOMPARE(f.flexMSEntry->TextMatrix(1, retAmount), amount.isEmpty() ? QStringLiteral(".") : amount);
        QCOMPARE(f.cmdPrintSave->isEnabled(), !amount.isEmpty());
    }

    // Another workstation bills the account or revokes the issue while the
    // return is being signed: the posting reads both again inside its
    // transaction, refuses in words and writes nothing.
    void statusChangedWhileSigning_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("message");
        QTest::newRow("account billed") << "UPDATE PATIENT_DATA..tbPatient SET BillingDate = GETDATE() WHERE IdNum = '240001'"
                                        << "The patient's account has already been closed.";
        QTest::newRow("issue revoked") << "INSERT INTO INVENTORY..tbInvStockCard (IdNum, RefNum, ItemID, Quantity, Amount, LocationID, "
                                          "RevenueID, TransType) VALUES ('240001', 'C0100O', '1001', -4, -1400, 'PH1', 'PH', 'D')"
                                       << "but only 0 of it is still issued to the patient";
    }
    void statusChangedWhileSigning()
    {
        QFETCH(QString, meanwhile);
        QFETCH(QString, message);
        frmReturn& f = open(false);
        MessageScript ms;
        pick(ms, f, 1, QStringLiteral("1001"));
        typeQuantity(f, QStringLiteral("2"));
        signAfter(ms, QStringLiteral("NURSE01"), [meanwhile] { fromAnotherWorkstation(meanwhile); });
        ms.expectContaining(message).withTitle(QStringLiteral("Notification"));
        QTest::mouseClick(f.cmdPrintSave, Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbInvStockCard WHERE CreditMemoNum IS NOT NULL")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseCreditMemoCommunication")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM BILLING..tbBillAdjustInfo")), 0);
        QCOMPARE(count(QStringLiteral("SELECT CreditMemo FROM INVENTORY..tbInvCreditMemoCounter")), 100);
        // The lines stay for the user to see what was refused.
        QCOMPARE(f.flexMSEntry->TextMatrix(1, retReturned), QStringLiteral("2"));
    }

    // Another workstation moves the patient from 301 to 302 while the
    // return is being signed: the items come back from the room he is in
    // now, on the stock card and on the credit memo.
    void postedForThePresentRoom()
    {
        frmReturn& f = open(false);
        QCOMPARE(f.lblPatInfo(4)->text(), QStringLiteral(" 301"));
        MessageScript ms;
        pick(ms, f, 1, QStringLiteral("1001"));
        typeQuantity(f, QStringLiteral("2"));
        signAfter(ms, QStringLiteral("NURSE01"), [] { transferTo302(); });
        QString slip;
        expectSlip(ms, slip);
        QTest::mouseClick(f.cmdPrintSave, Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(db().scalar(QStringLiteral("SELECT RoomID FROM INVENTORY..tbInvStockCard WHERE CreditMemoNum = 'CM000100'")).toString(),
                 QStringLiteral("302"));
        QVERIFY2(slip.contains(QStringLiteral("Room: 302 |")), qPrintable(slip));
    }

    // The nurse who signs, her reason and the supervisor who approves are
    // each recorded as themselves: the supervisor's sign-off takes nothing
    // away from the nurse's, and each line keeps its own reason. Another
    // window's sign-ins replace the shared user, supervisor and reason right
    // after each OK: the return keeps what its own dialogs returned.
    void signOffsKeepTheirPeopleAndReasons()
    {
        rightsfixture::addEmployee(QStringLiteral("SUPER01"), QStringLiteral("super01"), QStringLiteral("29"), QStringLiteral("VILLAREAL"),
                                   QStringLiteral("TERESA"), QStringLiteral("MANALANG"));
        rightsfixture::setRights(QStringLiteral("SUPER01"), QStringLiteral("|29|"));
        frmReturn& f = open(true);
        gIsAllowSupervisorCodeForCancellationOfCharges = true;
        MessageScript ms;
        pick(ms, f, 1, QStringLiteral("2001"));
        typeQuantity(f, QStringLiteral("2"));
        QVERIFY(f.Editor()->edit(1, retRemarks));
        QTest::keyClicks(f.txtEntry, QStringLiteral("unused"));
        QTest::keyClick(f.txtEntry, Qt::Key_Return);
        QCOMPARE(f.flexMSEntry->TextMatrix(1, retRemarks), QStringLiteral("UNUSED"));

        ms.expectModal(QStringLiteral("frmTransaction_UserValidation"), [](QDialog*) {
            auto& v = form<frmTransaction_UserValidation>();
            v.txtUserID->setText(QStringLiteral("NURSE01"));
            v.txtAccessCode->setText(QStringLiteral("nurse01"));
            v.txtRemarks->setPlainText(QStringLiteral("Unused, returned to CSR"));
            v.cmdOK->click();
            gValidatedUserID = QStringLiteral("SOMEONE");
            gValidatedUserName = QStringLiteral("ELSE, SOME ONE");
            gValidationRemarks = QStringLiteral("SOMEONE ELSE'S REASON");
            return 0;
        });
        ms.expectModal(QStringLiteral("frmSupervisorAccessCode"), [](QDialog*) {
            auto& s = form<frmSupervisorAccessCode>();
            s.txtUserID->setText(QStringLiteral("SUPER01"));
            s.txtAccessCode->setText(QStringLiteral("super01"));
            QTest::mouseClick(s.cmdOption_0.data(), Qt::LeftButton);
            gSupervisorID = QStringLiteral("SOMEONE");
            gValidationRemarks = QStringLiteral("SOMEONE ELSE'S REASON");
            return 0;
        });
        QString slip;
        expectSlip(ms, slip);
        QTest::mouseClick(f.cmdPrintSave, Qt::LeftButton);
        ms.verifyDone();

        for (const char* expected : {"Reason: Unused, returned to CSR", "Encoded by: Cruz, Maria Santos (NURSE01)",
                                     "Approved by: VILLAREAL, TERESA MANALANG (SUPER01)"})
            QVERIFY2(slip.contains(QLatin1String(expected)), qPrintable(QLatin1String(expected) + QLatin1Char('\n') + slip));
        QCOMPARE(db().scalar(QStringLiteral("SELECT Remarks FROM INVENTORY..tbInvStockCard WHERE CreditMemoNum = 'CM000100'")).toString(),
                 QStringLiteral("Unused, returned to CSR"));
        QCOMPARE(db().scalar(QStringLiteral("SELECT UserID FROM INVENTORY..tbInvStockCard WHERE CreditMemoNum = 'CM000100'")).toString(),
                 QStringLiteral("NURSE01"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM BILLING..tbBillAdjustInfo WHERE RefNum = 'CM000100' AND SupervisorID = 'SUPER01' "
                                      "AND Remarks = 'Unused, returned to CSR'")),
                 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseCreditMemoCommunication WHERE CreditMemoNum = 'CM000100' "
                                      "AND Remarks = 'UNUSED' AND UserID = 'NURSE01'")),
                 1);
    }

    // Another workstation's revocation of the issue is under way, its rows
    // locked, when the return posts: the posting waits for it and then sees
    // that nothing is left to return (PostgreSQL; SQLite lets one writer in
    // at a time anyway).
    void waitsForARevocationUnderWay()
    {
        SKIP_UNLESS_POSTGRES();
        frmReturn& f = open(false);
        MessageScript ms;
        pick(ms, f, 1, QStringLiteral("1001"));
        typeQuantity(f, QStringLiteral("2"));
        WriteUnderWay revocation(QStringLiteral("SELECT LineID FROM INVENTORY..tbInvStockCard WHERE IdNum = ? AND ItemID = '1001' AND "
                                                "RefNum = 'C0100O'"),
                                 QStringLiteral("INSERT INTO INVENTORY..tbInvStockCard (IdNum, RefNum, ItemID, Quantity, Amount, LocationID, "
                                                "RevenueID, TransType) SELECT IdNum, 'C0100O', '1001', -4, -1400, 'PH1', 'PH', 'D' FROM "
                                                "PATIENT_DATA..tbPatient WHERE IdNum = ?"),
                                 {kIdNum});
        signAfter(ms, QStringLiteral("NURSE01"), [&] { revocation.start(); });
        ms.expectContaining(QStringLiteral("but only 0 of it is still issued to the patient"));
        QTest::mouseClick(f.cmdPrintSave, Qt::LeftButton);
        revocation.finish();
        ms.verifyDone();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbInvStockCard WHERE CreditMemoNum IS NOT NULL")), 0);
        QCOMPARE(count(QStringLiteral("SELECT SUM(Quantity) FROM INVENTORY..tbInvStockCard WHERE ItemID = '1001' AND RefNum = 'C0100O'")), 0);
    }

    void postRefusals_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("message");
        QTest::newRow("no counter") << "DELETE FROM INVENTORY..tbInvCreditMemoCounter"
                                    << "No credit memo sequence number is set. Please notify the EDP department.";
        QTest::newRow("returned meanwhile")
            << "INSERT INTO INVENTORY..tbInvStockCard (IdNum, RefNum, ItemID, Quantity, Amount, LocationID) "
               "VALUES ('240001', 'C0100O', '1001', -3, -1050, 'PH1')"
            << "Line 1 returns 2 of CEFAZOLIN 1 G VIAL under charge slip C0100O, but only 1 of it is still issued to the patient: the "
               "rest was returned or revoked since the line was picked. Nothing was posted.";
    }
    void postRefusals()
    {
        QFETCH(QString, setup);
        QFETCH(QString, message);
        frmReturn& f = open(false);
        MessageScript ms;
        pick(ms, f, 1, QStringLiteral("1001"));
        typeQuantity(f, QStringLiteral("2"));
        db().execute(setup);
        signAs(ms, QStringLiteral("NURSE01"));
        ms.expectContaining(message);
        QTest::mouseClick(f.cmdPrintSave, Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseCreditMemoCommunication")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM BILLING..tbBillAdjustInfo")), 0);
    }

    // A line picked without a quantity is named before anything is written:
    // Yes goes back to the grid, No posts the complete lines only.
    void pickedLineWithoutQuantity_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("posted");
        QTest::newRow("enter it now") << int(vbYes) << 0;
        QTest::newRow("leave it out") << int(vbNo) << 1;
    }
    void pickedLineWithoutQuantity()
    {
        QFETCH(int, answer);
        QFETCH(int, posted);
        frmReturn& f = open(false);
        MessageScript ms;
        pick(ms, f, 1, QStringLiteral("1001"));
        typeQuantity(f, QStringLiteral("1"));
        const QStringList picked{"C0100O", "2001", "SURGICAL GLOVES PAIR", "10"};
        for (int c = 0; c < picked.size(); ++c)
            f.flexMSEntry->setTextMatrix(2, c, picked.at(c));
        signAs(ms, QStringLiteral("NURSE01"));
        ms.expect(QStringLiteral("Row 2 can't be saved. Please enter the quantity to be returned. Do you want to enter the quantity now?"),
                  QStringLiteral("Confirmation"), vbCritical | vbYesNo, answer);
        QString slip;
        if (posted)
            expectSlip(ms, slip);
        QTest::mouseClick(f.cmdPrintSave, Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbInvStockCard WHERE CreditMemoNum IS NOT NULL")), posted);
    }

    // The spin buttons sit in the edit box while "Qty. Returned" is edited
    // and change its text only: Up steps from the quantity rounded half to
    // even, Down takes one off while the rounded quantity is above zero.
    void spinButtons_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("up");
        QTest::addColumn<QString>("shown");
        QTest::newRow("up from a half") << "2.5" << true << "3";
        QTest::newRow("up from an odd half") << "3.5" << true << "5";
        QTest::newRow("down from a half") << "2.5" << false << "1.5";
        QTest::newRow("down from zero") << "0" << false << "0";
        QTest::newRow("up from nothing") << "" << true << "1";
        QTest::newRow("up past the box") << "99999" << true << "99999";
    }
    void spinButtons()
    {
        QFETCH(QString, typed);
        QFETCH(bool, up);
        QFETCH(QString, shown);
        frmReturn& f = open(false);
        MessageScript ms;
        pick(ms, f, 1, QStringLiteral("1001"));
        QVERIFY(f.UpDown(true)->isVisible());
        QVERIFY(f.UpDown(false)->isVisible());
        f.txtEntry->selectAll();
        f.txtEntry->del();
        QTest::keyClicks(f.txtEntry, typed);
        QToolButton* button = nullptr;
        for (QToolButton* b : f.txtEntry->findChildren<QToolButton*>())
            if (b->defaultAction() == f.UpDown(up))
                button = b;
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(f.txtEntry->text(), shown);
        // Nothing reaches the cell before the quantity is committed.
        QCOMPARE(f.flexMSEntry->TextMatrix(1, retReturned), QString());
        ms.verifyDone();
    }

    // The spin buttons are the quantity's only; page and field keys drop the
    // text typed and move the editor.
    void pageAndFieldKeys()
    {
        frmReturn& f = open(false);
        MessageScript ms;
        pick(ms, f, 1, QStringLiteral("1001"));
        QTest::keyClicks(f.txtEntry, QStringLiteral("2"));
        QTest::keyClick(f.txtEntry, Qt::Key_End);
        QCOMPARE(f.flexMSEntry->TextMatrix(1, retReturned), QString());
        QCOMPARE(f.flexMSEntry->Row(), 2);
        QCOMPARE(f.flexMSEntry->Col(), int(retCode));
        QVERIFY(!f.Editor()->isEditing());

        QVERIFY(f.Editor()->edit(1, retRemarks));
        QVERIFY(!f.UpDown(true)->isVisible());
        QTest::keyClick(f.txtEntry, Qt::Key_Home);
        QVERIFY(f.Editor()->isEditing());
        QCOMPARE(f.Editor()->row(), 1);
        QCOMPARE(f.Editor()->col(), int(retReturned));
        QVERIFY(f.UpDown(true)->isVisible());

        QTest::keyClicks(f.txtEntry, QStringLiteral("3"));
        QTest::keyClick(f.txtEntry, Qt::Key_PageDown);
        QCOMPARE(f.flexMSEntry->TextMatrix(1, retReturned), QString());
        const int paged = f.flexMSEntry->Row();
        QVERIFY2(paged > 2, qPrintable(QString::number(paged)));
        QVERIFY(f.Editor()->isEditing());
        QCOMPARE(f.Editor()->row(), paged);
        QTest::keyClick(f.txtEntry, Qt::Key_PageUp);
        QVERIFY(f.flexMSEntry->Row() < paged);
        QCOMPARE(f.Editor()->col(), int(retReturned));
        ms.verifyDone();
    }

    // A caption with an Alt key but no buddy shows its "&" as text.
    void admissionCaptionLeadsToTheList()
    {
        frmReturn& f = open(false);
        QLabel* caption = nullptr;
        for (QLabel* l : f.window()->findChildren<QLabel*>())
            if (l->text() == QLatin1String("&Admission No."))
                caption = l;
        QVERIFY(caption);
        QCOMPARE(caption->buddy(), static_cast<QWidget*>(f.flexMSEntry));
    }

    void twoWorkstationsNeverShareACreditMemo()
    {
        constexpr int perStation = 30;
        const QStringList all = testdb::drawFromTwoStations(perStation, [](Connection& c) { return drugreturns::Draw_CreditMemo(c); });
        QCOMPARE(testdb::distinct(all), 2 * perStation);
    }
};

QTEST_MAIN(TestReturn)
#include "test_return.moc"
