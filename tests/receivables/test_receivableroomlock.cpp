// Late charges and another workstation's room transfer at the same moment
// (PostgreSQL): the save's room check holds the patient's row for the
// update the save makes of it, so a transfer under way at the check is
// waited for and refuses the save.
#include "receivables_fixture.h"
#include "shared/roomtransferwhile.h"

using namespace receivablesfixture;
using namespace roomtransferwhile;

class TestReceivableRoomLock : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        receivablesfixture::start();
        SKIP_UNLESS_POSTGRES();
    }
    void cleanup() { Forms::destroyAll(); }

    // The transfer has updated the patient's row and commits a moment
    // later: the check waits for it, sees 302 and refuses; no line, the
    // slip's number back, the late-charges flag as it was.
    void transferUnderWayAtTheCheck()
    {
        addRoom302();
        MessageScript ms;
        frmRecievable& f = openOnPatient(ms);
        ms.verifyDone();
        putLine(f, 1, {"PH", "1001", "CEFAZOLIN", "1", "350", "350", "PH1", "", "", "350"});
        saveWhileTheWardTransfers(f.Command1(0), ms,
                                  QStringLiteral("Please verify that the item(s) entered are true and correct. Especially the Department "
                                                 "Code and the Item Code of the Procedure/Item.\n\rDo you want to proceed in saving "
                                                 "these charge(s)?"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbInvStockCard")), 0);
        QCOMPARE(count(QStringLiteral("SELECT Chargeslip FROM STATION..tbORChargeSlip")), 1234);
        QCOMPARE(count(QStringLiteral("SELECT LateCharges FROM PATIENT_DATA..tbPatient WHERE IdNum = ?"), {kIdNum}), 1);
        QCOMPARE(f.mshflexEntry->TextMatrix(1, chgItem), QStringLiteral("1001"));
    }
};

QTEST_MAIN(TestReceivableRoomLock)
#include "test_receivableroomlock.moc"
