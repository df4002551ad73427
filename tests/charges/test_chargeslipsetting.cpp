// The charge-slip setting: the counter set to the first free number, on
// Enter, Save or a station pick.
#include "charges/frmChargeSlipVerification.h"
#include "components/clsCodeSearch.h"
#include "platform/ui/flexgrid.h"
#include "platform/db/connection.h"
#include "platform/ui/form.h"
#include "shared/globals.h"
#include "support/messagescript.h"
#include "support/testdb.h"
#include "support/testowner.h"
#include "support/testuser.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

// Checks how the charge-slip window reads, verifies and stores the station's counter. Each case
// begins with the counter at 500 and two numbers already used, then loads the window and works its
// controls. The results are read from the database as well as from the text box, since the two
// must agree after a number is accepted. The station cases also need a signed-in user, set up
// before Load, because the form's search button depends on that user's station.
class TestChargeSlipSetting : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        testdb::fresh();
        Forms::destroyAll();
        Reset_Globals();
        gStationID = QStringLiteral("OR");
        db().execute(QStringLiteral("INSERT INTO STATION..tbORChargeSlip (Chargeslip) VALUES (500)"));
        // The used numbers lie in two different tables, 700 in the daily bill and 701 in the stock
        // card, each written between "C" and "O". A search that looked in only one of the tables
        // would stop at the wrong number.
        db().execute(QStringLiteral("INSERT INTO BILLING..tbBillDailyBill (IDNum, RefNum, ItemID) VALUES ('1', 'C700O', 'X')"));
        db().execute(QStringLiteral("INSERT INTO INVENTORY..tbInvStockCard (IdNum, RefNum, ItemID) VALUES ('1', 'C701O', 'X')"));
    }
    void cleanup()
    {
        Forms::destroyAll();
    }

    void setsFirstFreeNumber_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("free") << "650"
                              << "650";
        // 700 is taken in the daily bill and 701 in the stock card, so the search moves on twice
        // and stores 702.
        QTest::newRow("used twice") << "700"
                                    << "702";
    }
    void setsFirstFreeNumber()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        frmChargeSlipVerification& f = form<frmChargeSlipVerification>();
        f.Load();
        QCOMPARE(f.txtChargeSlip->text(), QStringLiteral("500"));
        f.txtChargeSlip->clear();
        // The added "x " must be dropped by the box: typing "650x " leaves "650".
        QTest::keyClicks(f.txtChargeSlip, typed + QStringLiteral("x "));
        QCOMPARE(f.txtChargeSlip->text(), typed);
        // Typing alone writes nothing.
        QCOMPARE(db().scalar(QStringLiteral("SELECT Chargeslip FROM STATION..tbORChargeSlip")).toInt(), 500);
        MessageScript ms;
        ms.expect(QStringLiteral("Available Charge Slip Number : ") + stored, QStringLiteral("Notification"), vbInformation, vbOK);
        // Enter runs the check: the message names the number found, and that number, not the typed
        // one, goes to the table and back into the box.
        QTest::keyClick(f.txtChargeSlip, Qt::Key_Return);
        ms.verifyDone();
        QCOMPARE(db().scalar(QStringLiteral("SELECT Chargeslip FROM STATION..tbORChargeSlip")).toString(), stored);
        QCOMPARE(f.txtChargeSlip->text(), stored);
    }

    void closeWritesNothingAndMissingCounterRefuses()
    {
        frmChargeSlipVerification& f = form<frmChargeSlipVerification>();
        f.Load();
        f.txtChargeSlip->setText(QStringLiteral("900"));
        QTest::mouseClick(f.cmdClose, Qt::LeftButton);
        QCOMPARE(db().scalar(QStringLiteral("SELECT Chargeslip FROM STATION..tbORChargeSlip")).toInt(), 500);
        // With the counter row gone, Save has nothing to update. It must report this and must not
        // create a row, which the final count of 0 proves.
        db().execute(QStringLiteral("DELETE FROM STATION..tbORChargeSlip"));
        f.Load();
        f.txtChargeSlip->setText(QStringLiteral("900"));
        MessageScript ms;
        ms.expect(QStringLiteral("No chargeslip sequence number set for Station OR."));
        QTest::mouseClick(f.cmdSave, Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM STATION..tbORChargeSlip")).toInt(), 0);
    }

    // Picking a station shows its labels and checks the one counter at once:
    // a used number moves on to the first free one and the message names it.
    // A list closed without a pick changes and says nothing.
    void stationPickVerifies_data()
    {
        QTest::addColumn<int>("counter");
        QTest::addColumn<bool>("pick");
        QTest::addColumn<QString>("stored");
        QTest::newRow("free number") << 500 << true << "500";
        QTest::newRow("used number") << 700 << true << "702";
        QTest::newRow("nothing picked") << 700 << false << "700";
    }
    void stationPickVerifies()
    {
        QFETCH(int, counter);
        QFETCH(bool, pick);
        QFETCH(QString, stored);
        // Replaces the 500 from init, so that the rows with 700 start on a used number.
        db().execute(QStringLiteral("UPDATE STATION..tbORChargeSlip SET Chargeslip = ?"), {counter});
        db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoStation (StationID, Station) VALUES ('ER', 'EMERGENCY ROOM')"));
        testuser::addEmployee(QStringLiteral("SUPER01"));
        // Station "ALL" is what enables the search button. Without it the click on imgSearch below
        // would do nothing.
        testdb::owner().execute(QStringLiteral("UPDATE PASSWORD..tbpasswordmain SET Station = 'ALL' WHERE EmployeeID = 'SUPER01'"));
        testuser::signIn(QStringLiteral("SUPER01"));
        clsCodeSearch search;
        // The global points at a local object, so it is set back to null before the test function
        // ends and the object is destroyed.
        gCodeSearch = &search;
        frmChargeSlipVerification& f = form<frmChargeSlipVerification>();
        f.Load();
        MessageScript ms;
        // The handler runs while the click on imgSearch is still in progress, inside the modal
        // list, so it has to be queued before that click.
        ms.expectModal(QStringLiteral("frmCodeSearch"), [pick](QDialog* dlg) {
            if (!pick)
                return int(QDialog::Rejected);
            dlg->findChild<FlexGrid*>(QStringLiteral("grdList"))->setRow(1);
            QTest::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("cmdSelect")), Qt::LeftButton);
            // QDialog::Rejected is also 0, so both branches return the same value. What makes the
            // pick is the click on cmdSelect.
            return 0;
        });
        // The message is queued only for a pick.
        if (pick)
            ms.expect(QStringLiteral("Available Charge Slip Number : ") + stored, QStringLiteral("Notification"), vbInformation, vbOK);
        QTest::mouseClick(f.imgSearch, Qt::LeftButton);
        ms.verifyDone();
        gCodeSearch = nullptr;
        // Without a pick the label stays "OR" and the counter stays at 700, although that number
        // is used: closing the list must not start the check.
        QCOMPARE(f.lblStation0->text(), pick ? QStringLiteral("ER") : QStringLiteral("OR"));
        QCOMPARE(db().scalar(QStringLiteral("SELECT Chargeslip FROM STATION..tbORChargeSlip")).toString(), stored);
        QCOMPARE(f.txtChargeSlip->text(), stored);
        testuser::signOut();
    }

    // Only a user who works for every station may pick another station; the
    // program's own station ("OR") decides nothing.
    void stationListForAUserOfEveryStation_data()
    {
        QTest::addColumn<QString>("station");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("every station") << "ALL" << true;
        // The comparison with "ALL" must ignore case.
        QTest::newRow("every station, small letters") << "all" << true;
        QTest::newRow("the operating room") << "OR" << false;
        QTest::newRow("none on record") << "" << false;
    }
    void stationListForAUserOfEveryStation()
    {
        QFETCH(QString, station);
        QFETCH(bool, enabled);
        testuser::addEmployee(QStringLiteral("SUPER01"));
        // An empty station is bound as a null value, so the "none on record" row tests NULL and
        // not an empty text.
        testdb::owner().execute(QStringLiteral("UPDATE PASSWORD..tbpasswordmain SET Station = ? WHERE EmployeeID = 'SUPER01'"),
                                {station.isEmpty() ? QVariant() : QVariant(station)});
        testuser::signIn(QStringLiteral("SUPER01"));
        frmChargeSlipVerification& f = form<frmChargeSlipVerification>();
        f.Load();
        // init sets gStationID to "OR" for all the rows, so a difference in the button can come
        // only from the user's own station.
        QCOMPARE(f.imgSearch->isEnabled(), enabled);
        testuser::signOut();
    }
};

QTEST_MAIN(TestChargeSlipSetting)
#include "test_chargeslipsetting.moc"
