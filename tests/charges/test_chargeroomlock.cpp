// A charge and another workstation's room transfer at the same moment
// (PostgreSQL): the save's room check holds the patient's row until its
// commit, so a transfer under way at the check is waited for and refuses
// the save, and one made while the save's COMMIT is on the wire waits for
// the save, which posts for the room the patient was in when it committed.
#include "charges_fixture.h"
#include "shared/roomtransferwhile.h"

using namespace chargesfixture;
using namespace roomtransferwhile;

class TestChargeRoomLock : public QObject {
    Q_OBJECT

    static frmCharge& openWithCefazolin()
    {
        addRoom302();
        frmCharge& f = open();
        putLine(f, 1, {"PH", "1001", "CEFAZOLIN", "1", "350", "350", "PH1", "", "", "350"});
        return f;
    }
    static int posted(const QString& room)
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbInvStockCard WHERE RefNum = 'C1234O' AND RoomID = ?"), {room});
    }
    static QString roomNow()
    {
        return db().scalar(QStringLiteral("SELECT RoomID FROM PATIENT_DATA..tbPatient WHERE IdNum = ?"), {kIdNum}).toString();
    }

private slots:
    void init()
    {
        start();
        SKIP_UNLESS_POSTGRES();
    }
    void cleanup() { Forms::destroyAll(); }

    // The transfer has updated the patient's row and commits once the
    // save's check is seen waiting for it: the check then sees 302 and
    // refuses; nothing is posted and the line stays.
    void transferUnderWayAtTheCheck()
    {
        frmCharge& f = openWithCefazolin();
        MessageScript ms;
        saveWhileTheWardTransfers(
            f.Command1(0), ms,
            QStringLiteral("Please verify that the items entered are true and correct. \n\rDo you want to proceed in saving these charges?"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbInvStockCard")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbORChargePrint")), 0);
        QCOMPARE(count(QStringLiteral("SELECT OnHand FROM INVENTORY..tbInvOnHand WHERE ItemID = '1001'")), 10);
        QCOMPARE(f.mshflexEntry->TextMatrix(1, chgItem), QStringLiteral("1001"));
        QCOMPARE(roomNow(), QStringLiteral("302"));
        QCOMPARE(f.txtRoom->text(), QStringLiteral("302"));
    }

    // The transfer made while the save's COMMIT is held waits for the
    // save: the charge is posted for 301, the room the patient was in when
    // it committed, and the transfer follows it.
    void transferWhileTheCommitIsHeld()
    {
        frmCharge& f = openWithCefazolin();
        {
            TransferWhileCommitHeld ward(kIdNum, QStringLiteral("302"));
            MessageScript ms;
            expectSave(ms, false);
            QTest::mouseClick(f.Command1(0), Qt::LeftButton);
            ms.verifyDone();
            ward.finish();
            QVERIFY2(!ward.committedMeanwhile(), "the transfer committed while the save's COMMIT was held");
            QVERIFY(ward.waitedForTheSave());
        }
        QCOMPARE(posted(QStringLiteral("301")), 1);
        QCOMPARE(roomNow(), QStringLiteral("302"));
    }
};

QTEST_MAIN(TestChargeRoomLock)
#include "test_chargeroomlock.moc"
