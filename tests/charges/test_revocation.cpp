// Revoking posted charges from the posted list: one line, several checked
// lines, and every refusal.
#include "charges_fixture.h"
#include "platform/db/procedures.h"
#include "shared/frmSupervisorAccessCode.h"
#include "shared/modReports.h"

using namespace chargesfixture;

// Drives the charge form's posted list through mouse clicks and then checks the database tables
// that a revocation writes. init() posts two lines on slip C1234O for every case: 2 vials of item
// 1001 for 700 and the procedure OR004 for 8,000. A test first writes its settings, then opens the
// list, scripts the dialogs it expects in a MessageScript, and last clicks cmdOption(1), because
// the dialogs come up inside that click. The database, the open forms and gReport are shared
// state, so cleanup() drops the forms and the report between cases.
class TestRevocation : public QObject {
    Q_OBJECT

private:
    // The posted list's row of an item.
    static int rowOf(frmCharge& f, const QString& item)
    {
        // Row 0 holds the headings, so the search starts at 1. Rows whose quantity starts with a
        // minus are counter-entries of earlier revocations; skipping them makes the search land on
        // the original line even after it was revoked.
        for (int r = 1; r < f.MSHFlexList->Rows(); ++r)
            if (f.MSHFlexList->TextMatrix(r, pstItem) == item && !f.MSHFlexList->TextMatrix(r, pstQty).startsWith(QLatin1Char('-')))
                return r;
        // The callers use the result as a row without testing it, so ask only for an item that the
        // test has posted.
        return -1;
    }

    // Clicks a cell as a user would. The column matters: pstDesc picks the line for a single
    // revocation or a reprint, pstCheck ticks or clears its box when several lines can be revoked.
    static void clickListCell(frmCharge& f, int row, int col)
    {
        f.MSHFlexList->setRow(row);
        f.MSHFlexList->setCol(col);
        // The rectangle is taken after the current cell is set, and its centre is where the click
        // lands on the viewport.
        const QRect rect = f.MSHFlexList->cellRect(row, col);
        QTest::mouseClick(f.MSHFlexList->viewport(), Qt::LeftButton, {}, rect.center());
    }

    // Loads the posted charges explicitly after opening the form. Settings and charges a test
    // needs must be in the database before this call, since the list shows what was there when it
    // was loaded.
    static frmCharge& openWithList()
    {
        frmCharge& f = open();
        f.Load_PostedCharges();
        return f;
    }

private slots:
    void init()
    {
        // start() comes first, because the two lines are posted into the database and session it
        // prepares.
        start();
        postTwoLines();
    }
    void cleanup()
    {
        Forms::destroyAll();
        // gReport is a global, so a report left by one test would otherwise satisfy the next
        // test's check that one was made.
        gReport.reset();
    }

    void postedListShowsLines()
    {
        frmCharge& f = openWithList();
        // Three rows are the heading row and the two posted lines.
        QCOMPARE(f.MSHFlexList->Rows(), 3);
        QVERIFY(f.MSHFlexList->isEnabled());
        const int stock = rowOf(f, QStringLiteral("1001"));
        QCOMPARE(f.MSHFlexList->TextMatrix(stock, pstDesc), QStringLiteral("CEFAZOLIN"));
        QCOMPARE(f.MSHFlexList->TextMatrix(stock, pstLocation), QStringLiteral("PH1"));
        QCOMPARE(f.MSHFlexList->TextMatrix(stock, pstSlip), QStringLiteral("C1234O"));
    }

    // A reprint rebuilds the slip's print rows and says who reprints it.
    void reprintAndGrossAmount()
    {
        // The total is shown under this setting, which therefore has to be stored before the form
        // opens.
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, Value) VALUES ('ORComputeTotalPostCharges', '1')"));
        frmCharge& f = openWithList();
        // 700 for the vials and 8,000 for the procedure make 8,700.
        QCOMPARE(f.lblGrossAmount->text(), QStringLiteral("Gross Amount: Php 8,700.00"));
        MessageScript ms;
        // Answering No chooses blank paper; it is also the default button of the question.
        ms.expect(QStringLiteral("Reprint Charge Slip! [YES] Preprinted Form [NO] Blank Paper"), QStringLiteral("Notification"),
                  vbInformation | vbYesNo | vbDefaultButton2, vbNo);
        // A line has to be picked first; the next check expects the reprint button to be enabled
        // by then.
        clickListCell(f, rowOf(f, QStringLiteral("OR004")), pstDesc);
        QVERIFY(f.cmdOption(0)->isEnabled());
        QTest::mouseClick(f.cmdOption(0), Qt::LeftButton);
        ms.verifyDone();
        // Only OR004 was clicked, yet both lines of the slip get a print row: a reprint covers the
        // whole slip. The 8,700.00 looked for in the report is likewise the total of both lines.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbORChargePrint WHERE ChargeSlip = 'C1234O'")), 2);
        QVERIFY(gReport);
        const QString slip = gReport->toText();
        QVERIFY2(slip.contains(QStringLiteral("REPRINTED COPY")), qPrintable(slip));
        QVERIFY2(slip.contains(QStringLiteral("(NURSE01)")), qPrintable(slip));
        QVERIFY2(slip.contains(QStringLiteral("8,700.00")), qPrintable(slip));
    }

    void revokeStockAndServiceLines()
    {
        frmCharge& f = openWithList();
        MessageScript ms;
        // One line is revoked in each pass, first a stocked item and then a service, because the
        // two leave their counter-entries in different tables. The row is looked up anew each
        // time, since the first revocation adds a row to the list.
        for (const QString item : {QStringLiteral("1001"), QStringLiteral("OR004")}) {
            ms.expect(QStringLiteral("Are you sure you want to revoke this charge?"), vbYes);
            // The confirmation comes first and the signature second; a single line always takes
            // both steps here before anything is written.
            signAs(ms, QStringLiteral("NURSE01"));
            clickListCell(f, rowOf(f, item), pstDesc);
            QTest::mouseClick(f.cmdOption(1), Qt::LeftButton);
            // Checks in each pass that the scripted dialogs were used up, so that one left over
            // cannot pass for a dialog of the next line.
            ms.verifyDone();
        }
        // The stock comes back with a return on the stock card and a billing adjustment.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbInvStockCard WHERE RefNum = 'C1234O' AND Quantity = -2 "
                                      "AND Amount = -700 AND TransType = 'D'")),
                 1);
        // Posting 2 vials had left 8 on hand, and the return brings the count back to 10.
        QCOMPARE(count(QStringLiteral("SELECT OnHand FROM INVENTORY..tbInvOnHand WHERE ItemID = '1001'")), 10);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM BILLING..tbBillAdjustInfo WHERE RefNum = 'C1234O' AND Amount = -700 "
                                      "AND Quantity = -2 AND RevenueID = 'PH'")),
                 1);
        // A service has no stock to return, so its reversal is a log book row with quantity and
        // amount negated: 1 for 8,000 becomes -1 for -8,000.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseLogBook WHERE ItemID = 'OR004' AND Quantity = -1 "
                                      "AND Amount = -8000 AND RoomID = '301' AND ChargeFlag = 'C'")),
                 1);
        // The reason typed when signing reaches both records of the revocation.
        QCOMPARE(db().scalar(QStringLiteral("SELECT Remarks FROM BILLING..tbBillAdjustInfo WHERE RefNum = 'C1234O' AND RevenueID = 'PH'")).toString(),
                 QStringLiteral("CHARGED TO THE WRONG PATIENT"));
        QCOMPARE(db().scalar(QStringLiteral("SELECT Remarks FROM STATION..tbNurseLogBook WHERE ItemID = 'OR004' AND Quantity = -1")).toString(),
                 QStringLiteral("CHARGED TO THE WRONG PATIENT"));
        // The original lines stay listed beside their reversals: heading, two charges and two
        // counter-entries make five rows.
        QCOMPARE(f.MSHFlexList->Rows(), 5);
        // Counter-entries are told apart by colour. An OLE colour keeps red in its lowest byte, so
        // 255 is pure red.
        for (int r = 1; r < f.MSHFlexList->Rows(); ++r)
            if (f.MSHFlexList->TextMatrix(r, pstQty).startsWith(QLatin1Char('-')))
                QCOMPARE(f.MSHFlexList->CellForeColor(r, pstDesc), fromOleColor(255));

        // Nothing is left to revoke the second time.
        ms.expect(QStringLiteral("Can't revoke this charge. The Total Amount is already Zero(0)."), QStringLiteral("Notification"),
                  vbCritical, vbOK);
        // rowOf() passes over the counter-entry and finds the original OR004 line, whose net
        // quantity is now 1 - 1 = 0. The refusal comes before the confirmation and the signature,
        // so neither is scripted.
        clickListCell(f, rowOf(f, QStringLiteral("OR004")), pstDesc);
        QTest::mouseClick(f.cmdOption(1), Qt::LeftButton);
        ms.verifyDone();
    }

    // Revoking a package returns each of its stocked items, tagged with the package.
    void revokePackage()
    {
        package();
        // Posts the package straight through the stored procedure, whose arguments go by position.
        // It gets its own slip, C1240O, so the checks can tell its stock rows from those of the
        // two lines on C1234O.
        db().call(QStringLiteral("STATION..Nurse_AppendCharging"),
                  {kHospNum, kIdNum, QStringLiteral("PK001"), 20000, 1, QVariant(), QStringLiteral("PK"), QStringLiteral("X"),
                   QStringLiteral("NURSE01"), QStringLiteral("APPENDECTOMY PACKAGE"), QStringLiteral("I"), QStringLiteral("D"),
                   QStringLiteral("301"), QStringLiteral("OR"), QString(), QStringLiteral("C1240O")});
        frmCharge& f = openWithList();
        MessageScript ms;
        ms.expect(QStringLiteral("Are you sure you want to revoke this charge?"), vbYes);
        signAs(ms, QStringLiteral("NURSE01"));
        clickListCell(f, rowOf(f, QStringLiteral("PK001")), pstDesc);
        QTest::mouseClick(f.cmdOption(1), Qt::LeftButton);
        ms.verifyDone();
        // Two returns are expected, one for each stocked item of the package, and each has to
        // carry PackageID as well as the slip number.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbInvStockCard WHERE RefNum = 'C1240O' AND PackageID = 'PK001' "
                                      "AND Quantity < 0")),
                 2);
        // The case where nothing is revoked leaves 100 of item 2001, so the package's return puts
        // 5 back.
        QCOMPARE(count(QStringLiteral("SELECT OnHand FROM INVENTORY..tbInvOnHand WHERE ItemID = '2001'")), 105);
        // The package itself is reversed once in the log book, whatever number of stocked items it
        // returns.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseLogBook WHERE ItemID = 'PK001' AND Quantity = -1")), 1);
        QCOMPARE(f.mshflexCancelPackageItems->TextMatrix(1, 3), QString());
    }

    // Checked lines revoked together: a package among them returns its
    // stocked items; a supervisor's code given up asks in the multiple
    // revocation's own words and revokes nothing. An operating-room line
    // among them asks for the supervisor it would ask for alone.
    void multipleRevocationOfAPackage_data()
    {
        // Each row pairs a rule with the lines checked. The hospital rule asks for a supervisor
        // with the package alone; the operating-room rule asks only when OR004 is checked too,
        // which the last row proves by expecting no supervisor and a completed revocation.
        QTest::addColumn<QString>("rule"); // what makes a supervisor's code needed
        QTest::addColumn<bool>("withOR"); // the procedure line is checked too
        QTest::addColumn<bool>("supervisorGivenUp");
        QTest::newRow("revoked") << "" << true << false;
        QTest::newRow("hospital rule, supervisor given up")
            << "UPDATE PATIENT_DATA..tbHospitalInfo SET isAllowSupervisorCodeForCancellationOfCharges = 1" << false << true;
        QTest::newRow("operating-room line, supervisor given up")
            << "INSERT INTO STATION..tbNurseSetup (Field, Value) VALUES ('ORRevenueSupervisorCancel', '1')" << true << true;
        QTest::newRow("department rule without an operating-room line")
            << "INSERT INTO STATION..tbNurseSetup (Field, Value) VALUES ('ORRevenueSupervisorCancel', '1')" << false << false;
    }
    void multipleRevocationOfAPackage()
    {
        QFETCH(QString, rule);
        QFETCH(bool, withOR);
        QFETCH(bool, supervisorGivenUp);
        package();
        db().call(QStringLiteral("STATION..Nurse_AppendCharging"),
                  {kHospNum, kIdNum, QStringLiteral("PK001"), 20000, 1, QVariant(), QStringLiteral("PK"), QStringLiteral("X"),
                   QStringLiteral("NURSE01"), QStringLiteral("APPENDECTOMY PACKAGE"), QStringLiteral("I"), QStringLiteral("D"),
                   QStringLiteral("301"), QStringLiteral("OR"), QString(), QStringLiteral("C1240O")});
        // This setting gives the list its check boxes, so it must be stored before the list is
        // opened.
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, Value) VALUES ('MultiCancel', '1')"));
        if (!rule.isEmpty())
            db().execute(rule);
        frmCharge& f = openWithList();
        // Ticking the box selects the line; with several lines possible, no confirmation is asked
        // before the signature.
        clickListCell(f, rowOf(f, QStringLiteral("PK001")), pstCheck);
        if (withOR)
            clickListCell(f, rowOf(f, QStringLiteral("OR004")), pstCheck);
        MessageScript ms;
        signAs(ms, QStringLiteral("NURSE01"));
        if (supervisorGivenUp) {
            // The supervisor's dialog follows the nurse's signature. Unloading it without a code
            // stands for giving up.
            ms.expectModal(QStringLiteral("frmSupervisorAccessCode"), [](QDialog*) {
                form<frmSupervisorAccessCode>().Unload();
                return 0;
            });
            // Answering No ends the attempt; with Yes the script would have to expect further
            // dialogs.
            ms.expect(QStringLiteral("Selected charge(s) were not revoked! \r\nAre you sure you want to revoke this charge?"),
                      QStringLiteral("Confirmation"), vbQuestion | vbYesNo, vbNo);
        }
        QTest::mouseClick(f.cmdOption(1), Qt::LeftButton);
        ms.verifyDone();
        // The supervisor's code covers the whole selection: given up, neither the package nor a
        // procedure checked with it is reversed.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseLogBook WHERE ItemID = 'PK001' AND Quantity = -1")),
                 supervisorGivenUp ? 0 : 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbInvStockCard WHERE RefNum = 'C1240O' AND PackageID = 'PK001' "
                                      "AND Quantity < 0")),
                 supervisorGivenUp ? 0 : 2);
        // 100 is the stock with the package still issued, 105 the stock once its 5 pieces are
        // back.
        QCOMPARE(count(QStringLiteral("SELECT OnHand FROM INVENTORY..tbInvOnHand WHERE ItemID = '2001'")), supervisorGivenUp ? 100 : 105);
        // OR004 is reversed only when it was checked and the revocation went through, so the last
        // row, which leaves it unchecked, expects 0.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseLogBook WHERE ItemID = 'OR004' AND Quantity = -1")),
                 withOR && !supervisorGivenUp ? 1 : 0);
    }

    // Each row changes the database, names a signer, or does one of the two. An empty validator
    // means that the refusal comes before the confirmation; the missing right can show only after
    // NURSE02 has signed.
    void refusals_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("validator");
        QTest::addColumn<QString>("message");
        QTest::newRow("cleared") << "INSERT INTO STATION..tbNurseClearedDepartment (IdNum, DeptCode, ClearDate) VALUES ('240001', 'OR', GETDATE())"
                                 << ""
                                 << "Patient is already cleared by (OR Department). If you have charges to make, notify the Billing "
                                    "staff immediately for further instructions.";
        QTest::newRow("account closed") << "UPDATE PATIENT_DATA..tbPatient SET BillingDate = GETDATE()"
                                        << ""
                                        << "The patient's account has already been closed. \r\n\r\nIf you have transactions to make, please "
                                           "notify the Billing staff immediately for further instructions.";
        QTest::newRow("no right") << ""
                                  << "NURSE02"
                                  << "Sorry, you don't have access right to revoke charges.";
    }
    void refusals()
    {
        QFETCH(QString, sql);
        QFETCH(QString, validator);
        QFETCH(QString, message);
        // The patient's state is changed before the form opens, so these rows test a patient
        // already cleared or closed, not one that changes while the nurse is working.
        if (!sql.isEmpty())
            db().execute(sql);
        frmCharge& f = openWithList();
        MessageScript ms;
        // Only the row with a signer gets as far as the question and the signature. Scripting them
        // for the other rows would leave dialogs unused when verifyDone() runs.
        if (!validator.isEmpty()) {
            ms.expect(QStringLiteral("Are you sure you want to revoke this charge?"), vbYes);
            signAs(ms, validator);
        }
        ms.expect(message);
        clickListCell(f, rowOf(f, QStringLiteral("OR004")), pstDesc);
        QTest::mouseClick(f.cmdOption(1), Qt::LeftButton);
        ms.verifyDone();
        // Counts negative rows of every user and item, so a reversal written under another name
        // would be noticed as well.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseLogBook WHERE Quantity < 0")), 0);
    }

    // A check that cannot answer refuses: nothing is revoked.
    void failingCheckRevokesNothing()
    {
        // Kept as a copy, not a pointer, because add() below registers another body under the same
        // name and the original is needed to put it back.
        const ProcedureInfo saved = *procedures::find(QStringLiteral("STATION..sp_VerifyOR_Charges"));
        procedures::add(saved.name, saved.parameters,
                        [](Connection&, QVariantList&) -> RecordSet { throw DbError(QStringLiteral("Billing is not answering.")); });
        frmCharge& f = openWithList();
        MessageScript ms;
        // The check runs as soon as the button is clicked: its error is the only dialog, with no
        // confirmation or signature before it.
        ms.expectContaining(QStringLiteral("Billing is not answering."));
        clickListCell(f, rowOf(f, QStringLiteral("OR004")), pstDesc);
        QTest::mouseClick(f.cmdOption(1), Qt::LeftButton);
        ms.verifyDone();
        // The registered procedures outlast this test, so the original goes back before the
        // QCOMPARE, which leaves the function when it fails.
        procedures::add(saved.name, saved.parameters, saved.body);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseLogBook WHERE Quantity < 0")), 0);
    }

    // Another workstation revokes the line, or the patient returns one of
    // its vials, while this one signs the revocation: the revocation reads
    // the line again inside its transaction, refuses in words and writes
    // nothing, for the checked lines with it either.
    void changedWhileSigning_data()
    {
        QTest::addColumn<bool>("multiple");
        QTest::addColumn<QString>("item"); // the line revoked (checked with the other line)
        QTest::addColumn<QString>("meanwhile"); // what the other workstation does
        QTest::addColumn<QString>("message");
        // %1 is what remains of the 2 vials listed: 2 - 2 = 0 when the other workstation revokes
        // the line, 2 - 1 = 1 when one vial is returned.
        const QString vialsLeft = QStringLiteral("CEFAZOLIN under charge slip C1234O was revoked or returned since the list was loaded: %1 of the 2 "
                                                 "listed is left to revoke. Nothing was revoked; the list now shows the charges as they stand.");
        QTest::newRow("one service line, revoked")
            << false << "OR004"
            << "revoke"
            << "APPENDECTOMY under charge slip C1234O was revoked or returned since the list was loaded: 0 of the 1 listed is left to "
               "revoke. Nothing was revoked; the list now shows the charges as they stand.";
        QTest::newRow("one stock line, revoked") << false << "1001"
                                                 << "revoke" << vialsLeft.arg(0);
        QTest::newRow("one stock line, a vial returned") << false << "1001"
                                                         << "return" << vialsLeft.arg(1);
        // OR004 is checked too and is itself unchanged, yet it must not be revoked either: one
        // changed line stops the whole selection.
        QTest::newRow("checked lines, a vial returned") << true << "1001"
                                                        << "return" << vialsLeft.arg(1);
    }
    void changedWhileSigning()
    {
        QFETCH(bool, multiple);
        QFETCH(QString, item);
        QFETCH(QString, meanwhile);
        QFETCH(QString, message);
        if (multiple)
            db().execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, Value) VALUES ('MultiCancel', '1')"));
        frmCharge& f = openWithList();
        MessageScript ms;
        if (multiple) {
            // The unchanged procedure is ticked along with the changed vials. This path has no
            // confirmation, so only the single line scripts one.
            clickListCell(f, rowOf(f, QStringLiteral("OR004")), pstCheck);
            clickListCell(f, rowOf(f, QStringLiteral("1001")), pstCheck);
        } else {
            clickListCell(f, rowOf(f, item), pstDesc);
            ms.expect(QStringLiteral("Are you sure you want to revoke this charge?"), vbYes);
        }
        // The other workstation writes through a connection of its own once the list is loaded and
        // the signing has begun, so the list on this form is already out of date when the
        // revocation goes on.
        signAfter(ms, QStringLiteral("NURSE01"), [&] {
            elsewhere([&](Connection& c) {
                if (item == QLatin1String("OR004"))
                    revokeAppendectomy(c);
                else if (meanwhile == QLatin1String("revoke"))
                    giveBackVials(c, 2, QStringLiteral("PH"));
                else
                    giveBackVials(c, 1, QStringLiteral("PC"));
            });
        });
        ms.expect(message, QStringLiteral("Notification"), vbExclamation, vbOK);
        QTest::mouseClick(f.cmdOption(1), Qt::LeftButton);
        ms.verifyDone();
        // Nothing of this workstation's: no counter-entry, no stock back, no adjustment.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseLogBook WHERE Quantity < 0 AND UserID = 'NURSE01'")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbInvStockCard WHERE Quantity < 0 AND UserID = 'NURSE01'")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM BILLING..tbBillAdjustInfo")), 0);
        // 8 is what the posting left of 10; a return by this workstation would have made it 10.
        QCOMPARE(count(QStringLiteral("SELECT OnHand FROM INVENTORY..tbInvOnHand WHERE ItemID = '1001'")), 8);
    }

    // Checked lines that another workstation revoked while this one signed:
    // each is said to have nothing left, nothing is written, and the list is
    // loaded again to show the charges as they stand, every box empty.
    void checkedLinesWithNothingLeft()
    {
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, Value) VALUES ('MultiCancel', '1')"));
        frmCharge& f = openWithList();
        FlexGrid& L = *f.MSHFlexList;
        // Taken before the other workstation writes, as the measure for telling later whether the
        // list was loaded again.
        const int listed = L.Rows();
        clickListCell(f, rowOf(f, QStringLiteral("OR004")), pstCheck);
        clickListCell(f, rowOf(f, QStringLiteral("1001")), pstCheck);
        MessageScript ms;
        // Both checked lines are used up while the nurse signs: the procedure is reversed and the
        // 2 vials are given back in full.
        signAfter(ms, QStringLiteral("NURSE01"), [] {
            elsewhere([](Connection& c) {
                revokeAppendectomy(c);
                giveBackVials(c, 2, QStringLiteral("PH"));
            });
        });
        const QString nothingLeft = QStringLiteral("Can't revoke this charge. The Total Amount is already zero(0).");
        // Expected twice, once for each checked line. When every checked line is used up, this
        // message takes the place of the one about a line changed since the list was loaded.
        ms.expect(nothingLeft, QStringLiteral("Notification"), vbCritical, vbOK);
        ms.expect(nothingLeft, QStringLiteral("Notification"), vbCritical, vbOK);
        QTest::mouseClick(f.cmdOption(1), Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseLogBook WHERE Quantity < 0 AND UserID = 'NURSE01'")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbInvStockCard WHERE Quantity < 0 AND UserID = 'NURSE01'")), 0);
        // The other workstation's counter-entries show up as extra rows, so a longer list proves
        // that it was read again.
        QVERIFY2(L.Rows() > listed, "the list was not loaded again");
        for (int r = 1; r < L.Rows(); ++r)
            QVERIFY(!L.CellChecked(r, pstCheck));
    }

    // Another workstation's revocation of the vials is under way, the
    // issue's rows locked, when this one revokes them: the revocation waits
    // for it and then refuses, so the vials come back once (PostgreSQL;
    // SQLite lets one writer in at a time anyway).
    void waitsForARevocationUnderWay()
    {
        // The case depends on row locks that make a second writer wait, which the test can arrange
        // only on PostgreSQL.
        SKIP_UNLESS_POSTGRES();
        frmCharge& f = openWithList();
        MessageScript ms;
        clickListCell(f, rowOf(f, QStringLiteral("1001")), pstDesc);
        ms.expect(QStringLiteral("Are you sure you want to revoke this charge?"), vbYes);
        // The first statement picks the rows of the issue to lock, the second writes the rival
        // return of 2 vials for 700 as NURSE02. Each has a single placeholder, filled with the
        // admission number.
        WriteUnderWay revoke(QStringLiteral("SELECT LineID FROM INVENTORY..tbInvStockCard WHERE IdNum = ? AND ItemID = '1001' AND "
                                            "RefNum = 'C1234O'"),
                             QStringLiteral("INSERT INTO INVENTORY..tbInvStockCard (IdNum, RefNum, ItemID, Quantity, Amount, LocationID, "
                                            "RevenueID, TransType, UserID) SELECT IdNum, 'C1234O', '1001', -2, -700, 'PH1', 'PH', 'D', "
                                            "'NURSE02' FROM PATIENT_DATA..tbPatient WHERE IdNum = ?"),
                             {kIdNum});
        // The rival write starts during the signing, after the list was loaded with 2 vials left
        // and before this revocation reads the line again.
        signAfter(ms, QStringLiteral("NURSE01"), [&] { revoke.start(); });
        ms.expectContaining(QStringLiteral("0 of the 2 listed is left to revoke"));
        QTest::mouseClick(f.cmdOption(1), Qt::LeftButton);
        // Called once the click has returned, to end the rival write before the tables are
        // counted.
        revoke.finish();
        ms.verifyDone();
        // The issue of 2 and the rival's -2 add up to 0; a second return would bring the sum to
        // -2.
        QCOMPARE(count(QStringLiteral("SELECT SUM(Quantity) FROM INVENTORY..tbInvStockCard WHERE ItemID = '1001' AND RefNum = 'C1234O'")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbInvStockCard WHERE UserID = 'NURSE01' AND Quantity < 0")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM BILLING..tbBillAdjustInfo")), 0);
    }

    // Every line shows an empty box; a click ticks it, a second click
    // clears it again, and the ticked lines are revoked together.
    void multipleRevocation()
    {
        // Without this setting a click picks a single line, so it is stored before the form opens.
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, Value) VALUES ('MultiCancel', '1')"));
        frmCharge& f = openWithList();
        FlexGrid& L = *f.MSHFlexList;
        for (int r = 1; r < L.Rows(); ++r) {
            QVERIFY(L.CellHasCheckBox(r, pstCheck));
            QVERIFY(!L.CellChecked(r, pstCheck));
            // The cell's text follows the state of its box: q when empty, U+00FE when ticked. Both
            // are checked, since the text is what the user sees.
            QCOMPARE(L.TextMatrix(r, pstCheck), QStringLiteral("q"));
        }
        // Ticking a box does not reload the list, so both row numbers hold until the revocation.
        const int stock = rowOf(f, QStringLiteral("1001"));
        const int procedure = rowOf(f, QStringLiteral("OR004"));
        clickListCell(f, stock, pstCheck);
        clickListCell(f, procedure, pstCheck);
        QVERIFY(L.CellChecked(procedure, pstCheck));
        QCOMPARE(L.TextMatrix(procedure, pstCheck), QStringLiteral("\u00FE"));
        clickListCell(f, procedure, pstCheck);
        QVERIFY(!L.CellChecked(procedure, pstCheck));
        QCOMPARE(L.TextMatrix(procedure, pstCheck), QStringLiteral("q"));
        // A third click ticks the procedure again, so that both lines are revoked below.
        clickListCell(f, procedure, pstCheck);
        MessageScript ms;
        signAs(ms, QStringLiteral("NURSE01"));
        QTest::mouseClick(f.cmdOption(1), Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbInvStockCard WHERE Quantity = -2")), 1);
        // Only the stocked line makes a billing adjustment; the procedure is reversed in the log
        // book alone, hence one row in each table for two lines.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM BILLING..tbBillAdjustInfo")), 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseLogBook WHERE Quantity = -1")), 1);
        QCOMPARE(count(QStringLiteral("SELECT OnHand FROM INVENTORY..tbInvOnHand WHERE ItemID = '1001'")), 10);

        // Reloaded, every box empty again.
        for (int r = 1; r < L.Rows(); ++r)
            QVERIFY(!L.CellChecked(r, pstCheck));
        // With nothing ticked the form stops at this message, before any signature is asked for.
        ms.expect(QStringLiteral("Please select items to revoke."));
        QTest::mouseClick(f.cmdOption(1), Qt::LeftButton);
        ms.verifyDone();
    }
};

// Supplies main() for this test class. The moc file is included after it because a class with
// Q_OBJECT declared in a .cpp file needs its generated code in the same file.
QTEST_MAIN(TestRevocation)
#include "test_revocation.moc"
