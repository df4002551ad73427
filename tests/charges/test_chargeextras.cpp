// Procedure tagging, the charged-package list and the oxygen pipe, each
// driven through its own controls.
#include "charges/frmCancelPackage.h"
#include "charges/frmPipe.h"
#include "charges/frmTagORProcedures.h"
#include "charges_fixture.h"
#include "platform/db/clock.h"
#include "platform/ui/flexgrid.h"
#include "shared/clsSettings.h"
#include "support/press.h"

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QToolButton>

using namespace chargesfixture;

// Exercises three charge-side dialogs against a database that init prepares for each test,
// checking both what the controls show and which rows end up stored. A test usually sets a form's
// public fields, calls Load, queues the message boxes it expects in a MessageScript, presses a
// control, then reads the tables back. The queue has to be filled before the press, because the
// boxes open and are answered inside it. The tests share the database helpers, the global code
// search and a settable clock, so cleanup tears down the forms and puts the last two back.
// Functions ending in _data supply the rows for the test of the same name.
class TestChargeExtras : public QObject {
    Q_OBJECT

    clsCodeSearch m_search;

    // Opens the tagging window in one of its two modes: with true the create panel is open from
    // the start, with false it stays hidden.
    static frmTagORProcedures& openTagging(bool createNew)
    {
        frmTagORProcedures& f = form<frmTagORProcedures>();
        // Set ahead of Load, so that the mode is already known when the controls are laid out.
        f.blnCreateNew = createNew;
        f.Load();
        f.window()->show();
        return f;
    }

private slots:
    // Qt Test runs this before each test function and again before each data row, so a row cannot
    // see what an earlier one stored.
    void init()
    {
        start();
        // The global points at a member of this test object, so the search outlives the forms that
        // a test opens and cleanup destroys.
        gCodeSearch = &m_search;
        m_search.SearchMode = true;
        // The item starts with an empty SectionID, which the tagging window reads as not a
        // procedure. Its rate of 1500 and its name are the old values that the edit test looks
        // for.
        db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoOtherRevenue (OtherRevenueID, Description, OtherSectionID, SectionID, "
                                    "RateA) VALUES ('OR010', 'WOUND DEBRIDEMENT', 'OR', '', 1500)"));
    }
    void cleanup()
    {
        // The forms go first, while the global search they may use is still set; only then is the
        // pointer cleared.
        Forms::destroyAll();
        gCodeSearch = nullptr;
        // The pipe tests pin the time, and without the reset that time would carry over into the
        // next test.
        Clock::reset();
    }

    // ---- procedure tagging ------------------------------------------------

    void tagAndUntag()
    {
        // Walks one item through the full cycle: the empty SectionID shows an unticked box, saving
        // it ticked stores PRC, and saving it unticked empties the column again.
        frmTagORProcedures& f = openTagging(false);
        QVERIFY(!f.Frame1->isVisibleTo(f.window()));
        MessageScript ms;
        QTest::keyClicks(f.txtCode, QStringLiteral("OR010"));
        QTest::mouseClick(f.cmdSearch, Qt::LeftButton);
        QCOMPARE(f.txtDesc->text(), QStringLiteral("WOUND DEBRIDEMENT"));
        QVERIFY(!f.chkProcedure->isChecked());
        f.chkProcedure->setChecked(true);
        ms.expect(QStringLiteral("Item successfully tagged as a procedure."));
        QTest::mouseClick(f.cmdSave, Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(db().scalar(QStringLiteral("SELECT SectionID FROM BUILD_FILE..tbCoOtherRevenue WHERE OtherRevenueID = 'OR010'")).toString(),
                 QStringLiteral("PRC"));

        // A key other than Enter forgets the found item: the mark cannot be saved.
        QTest::keyClick(f.txtCode, Qt::Key_Backspace);
        QVERIFY(f.txtDesc->text().isEmpty());
        ms.expect(QStringLiteral("Please select item to update."));
        QTest::mouseClick(f.cmdSave, Qt::LeftButton);
        ms.verifyDone();

        // setText sends no key events, so the Return that follows is the only key the field sees.
        // It covers the lookup by keyboard, where the first lookup used the button, and the ticked
        // box shows that the stored PRC is read back.
        f.txtCode->setText(QStringLiteral("OR010"));
        QTest::keyClick(f.txtCode, Qt::Key_Return);
        QVERIFY(f.chkProcedure->isChecked());
        f.chkProcedure->setChecked(false);
        ms.expect(QStringLiteral("Item successfully untagged as a procedure."));
        QTest::mouseClick(f.cmdSave, Qt::LeftButton);
        ms.verifyDone();
        QVERIFY(db().scalar(QStringLiteral("SELECT SectionID FROM BUILD_FILE..tbCoOtherRevenue WHERE OtherRevenueID = 'OR010'")).toString().isEmpty());
    }

    void createNewFromChargeScreenPath()
    {
        // The charge screen opens the window on its create panel even with the switch off.
        frmTagORProcedures& f = openTagging(true);
        QVERIFY(f.CreatePanelOpen());
        QVERIFY(!f.fUsers->isEnabled());
        QVERIFY(!f.cmdNew->isVisibleTo(f.window()));

        MessageScript ms;
        // An unknown code opens the pick list; closing it picks nothing.
        ms.expectModal(QStringLiteral("frmCodeSearch"), [](QDialog* dlg) {
            // Rejecting the list leaves the search without a result, which leads to the question
            // whether this is a new procedure.
            dlg->reject();
            return 0;
        });
        ms.expect(QStringLiteral("Procedure unable to locate, is this a new procedure?"), vbYes);
        QTest::keyClicks(f.txtCodeNewEdit, QStringLiteral("ZZZ"));
        QTest::mouseClick(f.cmdSearchNew, Qt::LeftButton);
        // Answering Yes empties the code typed, so the save below runs with a blank code and
        // creates an entry. A code left in the field would make it an edit, as in
        // failedProcedureSaveLeavesNoLogLine.
        QVERIFY(f.txtCodeNewEdit->text().isEmpty());
        QTest::keyClicks(f.txtNewProcedureDescription, QStringLiteral("hernia repair"));
        // Typed letters are turned into capitals in the field itself, and the stored name and the
        // log line below are therefore expected in capitals too.
        QCOMPARE(f.txtNewProcedureDescription->text(), QStringLiteral("HERNIA REPAIR"));
        QTest::keyClicks(f.txtRate, QStringLiteral("12000"));
        ms.expect(QStringLiteral("Are you sure you want to save new/edited operation procedure details?"), vbYes);
        ms.expect(QStringLiteral("New procedure saved and entered by '").append(gCurrentUser->EmployeeName()).append(QStringLiteral("'.")));
        ms.expect(QStringLiteral("PLEASE CONTACT IT STAFF AND OTHER CONCERNED IF THERE WERE CHANGES. Thank you. "));
        QTest::mouseClick(f.cmdSaveNewPRC, Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM BUILD_FILE..tbCoOtherRevenue WHERE OtherSectionID = 'OR' AND SectionID = 'PRC' "
                                      "AND Description = 'HERNIA REPAIR' AND RateA = 12000")),
                 1);
        // One save writes to three places: the revenue catalogue, the list of operating-room
        // procedures and the user log.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM BUILD_FILE..tbCoORProcedures WHERE ItemName = 'HERNIA REPAIR'")), 1);
        // The query has no WHERE, so it relies on this save's line being the only one in the log.
        QCOMPARE(db().scalar(QStringLiteral("SELECT Remarks FROM BUILD_FILE..tbBuildLogUserUpdate")).toString(),
                 QStringLiteral("CREATED NEW PROCEDURE: HERNIA REPAIR"));
        QVERIFY(f.txtNewProcedureDescription->text().isEmpty());

        // Unloading drops the create mode, so a later opening does not inherit it. The form object
        // itself survives the unload, which is why its field can still be read.
        f.Unload();
        QVERIFY(!f.blnCreateNew);
    }

    void editLogsTheFoundName()
    {
        // The settings are held in memory, so the new row counts only after LoadParameters has
        // read them again. Both steps come before the window opens, since the New button's
        // visibility depends on this switch.
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, value) VALUES ('OREnableCreateNewProcedure', '1')"));
        gSettings->LoadParameters();
        frmTagORProcedures& f = openTagging(false);
        QVERIFY(f.cmdNew->isVisibleTo(f.window()));
        QTest::mouseClick(f.cmdNew, Qt::LeftButton);
        QVERIFY(f.Frame1->isVisibleTo(f.window()));
        QTest::keyClicks(f.txtCodeNewEdit, QStringLiteral("OR010"));
        QTest::keyClick(f.txtCodeNewEdit, Qt::Key_Return);
        // Finding an existing code turns the panel from creating to editing: the button's caption
        // changes and the code is locked, so the changes cannot land on another item.
        QCOMPARE(f.cmdSaveNewPRC->text(), QStringLiteral("Update"));
        QVERIFY(f.txtCodeNewEdit->isReadOnly());
        // The stored 1500 is shown with two decimals.
        QCOMPARE(f.txtRate->text(), QStringLiteral("1500.00"));
        f.txtNewProcedureDescription->setText(QStringLiteral("WOUND DEBRIDEMENT, MAJOR"));
        f.txtRate->setText(QStringLiteral("2500"));
        MessageScript ms;
        ms.expect(QStringLiteral("Are you sure you want to save new/edited operation procedure details?"), vbYes);
        ms.expect(QStringLiteral("New procedure saved and entered by '").append(gCurrentUser->EmployeeName()).append(QStringLiteral("'.")));
        ms.expect(QStringLiteral("PLEASE CONTACT IT STAFF AND OTHER CONCERNED IF THERE WERE CHANGES. Thank you. "));
        QTest::mouseClick(f.cmdSaveNewPRC, Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(db().scalar(QStringLiteral("SELECT RateA FROM BUILD_FILE..tbCoOtherRevenue WHERE OtherRevenueID = 'OR010'")).toDouble(), 2500.0);
        // The log line needs the name as it was when the item was found, since by now the field
        // and the catalogue both hold the new one.
        QCOMPARE(db().scalar(QStringLiteral("SELECT Remarks FROM BUILD_FILE..tbBuildLogUserUpdate")).toString(),
                 QStringLiteral("EDITED PROCEDURE FROM: WOUND DEBRIDEMENT TO WOUND DEBRIDEMENT, MAJOR"));
        // After the update the panel is ready to create again, with the code field unlocked.
        QCOMPARE(f.cmdSaveNewPRC->text(), QStringLiteral("Save"));
        QVERIFY(!f.txtCodeNewEdit->isReadOnly());
    }

    void createRefusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("rate");
        // An answer of 0 means the row has no special reply, and its boxes are closed with OK.
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("rateAfter");
        // The rate here is wrong as well, yet only the empty-field message is expected: that check
        // comes first and leaves the rate as typed. A rate refused for not being a number is
        // emptied instead.
        QTest::newRow("no name") << ""
                                 << "abc" << 0 << QStringList{"Either field must not be empty!"} << "abc";
        QTest::newRow("no rate") << "X"
                                 << "" << 0 << QStringList{"Either field must not be empty!"} << "";
        QTest::newRow("rate not a number") << "X"
                                           << "12a" << 0 << QStringList{"Enter numeric values only for RATE."} << "";
        // Text that spells no finite number, too large for one included.
        for (const char* t : {"nan", "-Infinity", "1e999"})
            QTest::newRow(t) << "X" << QString::fromLatin1(t) << 0 << QStringList{"Enter numeric values only for RATE."} << "";
        // Declining is no input error, so the rate stays in place for another try.
        QTest::newRow("user says no") << "X"
                                      << "100" << int(vbNo)
                                      << QStringList{"Are you sure you want to save new/edited operation procedure details?",
                                                     "User Cancelled."}
                                      << "100";
    }
    void createRefusals()
    {
        QFETCH(QString, name);
        QFETCH(QString, rate);
        QFETCH(int, answer);
        QFETCH(QStringList, messages);
        QFETCH(QString, rateAfter);
        frmTagORProcedures& f = openTagging(true);
        // setText bypasses the keyboard, so each value reaches the save as it stands and the
        // save's own checks have to refuse it.
        f.txtNewProcedureDescription->setText(name);
        f.txtRate->setText(rate);
        MessageScript ms;
        // Only the first box gets the row's answer. For "user says no" the question is answered
        // vbNo and the "User Cancelled." box vbOK; with an answer of 0 the first box gets vbOK
        // too.
        for (int i = 0; i < messages.size(); ++i)
            ms.expect(messages.at(i), i == 0 && answer ? answer : vbOK);
        QTest::mouseClick(f.cmdSaveNewPRC, Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(f.txtRate->text(), rateAfter);
        // Whatever the reason for the refusal, no log line may be left behind.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM BUILD_FILE..tbBuildLogUserUpdate")), 0);
    }

    void failedProcedureSaveLeavesNoLogLine()
    {
        // Editing a code that is no operating-room item fails inside the save:
        // neither the catalogue nor the log changes, and the entries stay.
        frmTagORProcedures& f = openTagging(true);
        f.txtCodeNewEdit->setText(QStringLiteral("NOSUCH"));
        f.txtNewProcedureDescription->setText(QStringLiteral("GHOST"));
        f.txtRate->setText(QStringLiteral("10"));
        MessageScript ms;
        ms.expect(QStringLiteral("Are you sure you want to save new/edited operation procedure details?"), vbYes);
        // The error text is matched only in part: it has to name the code, while the rest of its
        // wording is left open.
        ms.expectContaining(QStringLiteral("NOSUCH"));
        QTest::mouseClick(f.cmdSaveNewPRC, Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM BUILD_FILE..tbBuildLogUserUpdate")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM BUILD_FILE..tbCoORProcedures WHERE ItemID = 'NOSUCH'")), 0);
        QCOMPARE(f.txtNewProcedureDescription->text(), QStringLiteral("GHOST"));
    }

    // ---- oxygen pipe ------------------------------------------------------

    void pipeOpensAndStops()
    {
        // The item is priced at 50 for each clock hour, the figure behind the 150 expected further
        // down.
        db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoOtherRevenue (OtherRevenueID, Description, OtherSectionID, SectionID, "
                                    "RateA, IsOpenCLose) VALUES ('OX002', 'OXYGEN PIPED', 'OX', '', 50, '1')"));
        Clock::set(QDateTime(QDate(2026, 3, 2), QTime(8, 30)));
        frmPipe& f = form<frmPipe>();
        f.Code = QStringLiteral("OX002");
        f.Description = QStringLiteral("OXYGEN PIPED");
        f.IdNum = kIdNum;
        f.HospNum = kHospNum;
        f.Load();
        // With no pipe open for this patient there is nothing to stop, so only ON can be chosen.
        QVERIFY(!f.optOff->isEnabled());
        QCOMPARE(f.txtTank->text(), QStringLiteral("50.00"));
        QCOMPARE(f.txtStart->text(), QStringLiteral("03/02/2026 08:30:00 AM"));
        f.optOn->setChecked(true);
        QTest::mouseClick(f.lblSave, Qt::LeftButton);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbOpenCloseTank WHERE IDNum = ? AND Status = 1"), {kIdNum}), 1);
        // This query is no COUNT(*): the helper returns the first value of the result, here the
        // slip counter itself, which must stand at 1235 once the opening has taken its number.
        QCOMPARE(count(QStringLiteral("SELECT Chargeslip FROM STATION..tbORChargeSlip")), 1235);
        // Kept for the end of the test, where the charge has to carry the same slip number that
        // the opening was given.
        const QString slip = db().scalar(QStringLiteral("SELECT ChargeSlip FROM STATION..tbOpenCloseTank")).toString();
        QVERIFY(!slip.isEmpty());

        Clock::set(QDateTime(QDate(2026, 3, 2), QTime(11, 10)));
        // Loading the same form again finds the open pipe, so the two choices swap. From 08:30 to
        // 11:10 is 2 hours 40 minutes but counts as 3 clock hours (11 - 8), and 3 x 50 gives
        // 150.00.
        f.Load();
        QVERIFY(!f.optOn->isEnabled());
        QVERIFY(f.optOff->isEnabled());
        QCOMPARE(f.lblConsumed->text(), QStringLiteral("150.00"));
        f.optOff->setChecked(true);
        QTest::mouseClick(f.lblSave, Qt::LeftButton);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbOpenCloseTank WHERE Status = 0 AND Amount = 150")), 1);
        // Stopping closes the pipe's row and also posts the amount to the charge log, with the
        // opening's slip as its reference.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseLogBook WHERE IDNum = ? AND ItemID = 'OX002' "
                                      "AND Amount = 150 AND ReferenceNum = ?"),
                       {kIdNum, slip}),
                 1);
    }

    void pipeStopOfZeroIsRefused()
    {
        db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoOtherRevenue (OtherRevenueID, Description, OtherSectionID, SectionID, "
                                    "RateA, IsOpenCLose) VALUES ('OX002', 'OXYGEN PIPED', 'OX', '', 50, '1')"));
        // The pipe is entered as already open since 10:01. At 10:59 the clock still shows the same
        // hour, so 58 minutes count as 0 hours and the amount is 0.00.
        db().execute(QStringLiteral("INSERT INTO STATION..tbOpenCloseTank (IDNum, ItemID, Status, OpeningTime, ChargeSlip) "
                                    "VALUES (?, 'OX002', 1, ?, 'C1O')"),
                     {kIdNum, QDateTime(QDate(2026, 3, 2), QTime(10, 1))});
        Clock::set(QDateTime(QDate(2026, 3, 2), QTime(10, 59)));
        frmPipe& f = form<frmPipe>();
        f.Code = QStringLiteral("OX002");
        f.IdNum = kIdNum;
        f.Load();
        QCOMPARE(f.lblConsumed->text(), QStringLiteral("0.00"));
        f.optOff->setChecked(true);
        MessageScript ms;
        ms.expect(QStringLiteral("Total Consumed is Zero(0), You are not Allow to Save this Amount"));
        QTest::mouseClick(f.lblSave, Qt::LeftButton);
        ms.verifyDone();
        // The refusal leaves the pipe open, so it can still be stopped once the amount is above
        // zero.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbOpenCloseTank WHERE Status = 1")), 1);
    }

    // The hours are the hour marks passed, not the time elapsed: 10:59 to 11:01 is two minutes but
    // passes 11:00 and gives 1, while 10:01 to 10:59 passes none and gives 0.
    void clockHours_data()
    {
        QTest::addColumn<QTime>("from");
        QTest::addColumn<QTime>("to");
        QTest::addColumn<int>("hours");
        QTest::newRow("across the hour") << QTime(10, 59) << QTime(11, 1) << 1;
        QTest::newRow("within the hour") << QTime(10, 1) << QTime(10, 59) << 0;
        QTest::newRow("morning") << QTime(8, 30) << QTime(11, 10) << 3;
    }
    void clockHours()
    {
        QFETCH(QTime, from);
        QFETCH(QTime, to);
        QFETCH(int, hours);
        const QDate d(2026, 3, 2);
        // QCOMPARE wants the same type on both sides, hence the cast of the int column to qint64.
        QCOMPARE(frmPipe::ClockHours(QDateTime(d, from), QDateTime(d, to)), qint64(hours));
    }

    // ---- charged packages -------------------------------------------------

    void packagesAndMarks()
    {
        // Three rows make up the case: the package's name, one item charged under it, and one item
        // of it recorded as unused.
        db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoADmPackage (PackageID, Package) VALUES ('PK001', 'APPENDECTOMY PACKAGE')"));
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseLogBook (IDNum, RevenueID, ItemID, Description, Quantity, Amount, "
                                    "ReferenceNum, PackageID, TransDate) VALUES (?, 'OR', 'OR004', 'APPENDECTOMY', 1, 8000, 'C77O', 'PK001', ?)"),
                     {kIdNum, QDateTime(QDate(2026, 3, 1), QTime(9, 0))});
        db().execute(QStringLiteral("INSERT INTO STATION..tbNursePackageItemsUnused (IDNum, PackageID, RevenueID, SummaryCode, Quantity, "
                                    "Amount, ChargeSlip, TransDate) VALUES (?, 'PK001', 'CS', '2001', 5, 225, 'C77O', ?)"),
                     {kIdNum, QDateTime(QDate(2026, 3, 1), QTime(9, 0))});
        frmCancelPackage& f = form<frmCancelPackage>();
        f.IdNum = kIdNum;
        f.Load();
        FlexGrid& p = *f.mshflexPackage;
        QVERIFY(p.isEnabled());
        QCOMPARE(p.TextMatrix(1, 1), QStringLiteral("PK001"));
        QCOMPARE(p.TextMatrix(1, 2), QStringLiteral("APPENDECTOMY PACKAGE"));
        // The package's amount is the charged 8000 alone; the unused item's 225 is not added.
        QCOMPARE(p.TextMatrix(1, 4), QStringLiteral("8000.00"));
        QVERIFY(!f.mshflexPackageItems->isEnabled());

        // The click handler works from the grid's current row, so the row is set before the signal
        // is emitted. Row 0 holds the headings.
        p.setRow(1);
        emit p.Click();
        QCOMPARE(f.lblGross->text(), QStringLiteral("Gross: 8000.00"));
        QVERIFY(f.cmdCancel->isEnabled());
        FlexGrid& items = *f.mshflexPackageItems;
        // The heading row, the charged item and the unused item. Mark 1 stands for a charged item
        // and mark 2 for an unused one, so the list starts as 1, 2.
        QCOMPARE(items.Rows(), 3);
        QCOMPARE(items.TextMatrix(1, frmCancelPackage::itmItem), QStringLiteral("OR004"));
        QCOMPARE(items.TextMatrix(1, frmCancelPackage::itmMark), QStringLiteral("1"));
        QCOMPARE(items.TextMatrix(2, frmCancelPackage::itmMark), QStringLiteral("2"));
        QVERIFY(items.CellHasPicture(1, frmCancelPackage::itmPicture));

        // Two clicks bring an item back where it started.
        items.setRow(1);
        emit items.Click();
        QCOMPARE(items.TextMatrix(1, frmCancelPackage::itmMark), QStringLiteral("2"));
        QCOMPARE(items.CellForeColor(1, frmCancelPackage::itmDesc), QColor(255, 0, 0));
        // The first click moved OR004 from 1 to 2, and as the other item was at 2 already, the
        // whole package now counts as unused.
        QVERIFY(f.AllItemsUnused());
        emit items.Click();
        QCOMPARE(items.TextMatrix(1, frmCancelPackage::itmMark), QStringLiteral("1"));
        QVERIFY(items.CellForeColor(1, frmCancelPackage::itmDesc) != QColor(255, 0, 0));
    }

    void noPackages()
    {
        frmCancelPackage& f = form<frmCancelPackage>();
        f.IdNum = kIdNum;
        f.Load();
        // With nothing charged, both the list and the cancel button stay disabled, so a
        // cancellation cannot be started without a package.
        QVERIFY(!f.mshflexPackage->isEnabled());
        QVERIFY(!f.cmdCancel->isEnabled());
    }

    // The two oxygen and package dialogs close from their title's picture.
    void titlePictureCloses_data()
    {
        QTest::addColumn<int>("which");
        QTest::newRow("charged packages") << 0;
        QTest::newRow("piped oxygen") << 1;
    }
    void titlePictureCloses()
    {
        QFETCH(int, which);
        // The casts give both branches of the conditional one common type, since references to two
        // different form classes have none of their own.
        Form& f = which == 0 ? static_cast<Form&>(form<frmCancelPackage>()) : static_cast<Form&>(form<frmPipe>());
        if (which == 0)
            form<frmCancelPackage>().IdNum = QStringLiteral("A1");
        else
            form<frmPipe>().IdNum = QStringLiteral("A1");
        // Shown modeless so that the call returns at once; a modal dialog would hold the test here
        // until something closed it.
        f.Show(vbModeless);
        QWidget* w = f.window();
        QCOMPARE(w->findChild<QLabel*>(QStringLiteral("lblPSI"))->text(),
                 which == 0 ? QStringLiteral("LIST OF PACKAGES CHARGED") : QStringLiteral("PIPE IN"));
        QVERIFY(w->findChild<QLabel*>(QStringLiteral("lblInfo_0")));
        if (which == 1) {
            QCOMPARE(w->findChild<QRadioButton*>(QStringLiteral("Option1_0"))->text(), QStringLiteral("ON"));
            QCOMPARE(w->findChild<QRadioButton*>(QStringLiteral("Option1_1"))->text(), QStringLiteral("OFF"));
        }
        // The picture is reached by its object name, so renaming it in the dialog breaks this
        // step.
        ui::press(w, QStringLiteral("imgLegend"));
        QVERIFY(!f.isLoaded());
    }
};

// Generates the main function that runs the tests. The moc file is included below it because the
// Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestChargeExtras)
#include "test_chargeextras.moc"
