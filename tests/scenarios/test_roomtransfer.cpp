// A charge while another workstation moves the patient: the nurse has DELA
// CRUZ's chart open on room 201 when the ward moves him to 202. Post Charges
// opened afterwards shows 202 and posts with it; a move to 203 while her
// lines are on the screen refuses the save in the order cart's words and
// posts nothing; the screen then shows 203, keeps her lines (the gloves cost
// the same there) and says so, and her next save posts them with 203.
#include "support/messagescript.h"
#include "support/scenario.h"
#include "support/testdb.h"

#include "charges/frmCharge.h"
#include "chart/frmFinal.h"
#include "platform/db/connection.h"
#include "platform/ui/celleditor.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/form.h"
#include "platform/ui/msgbox.h"

#include <QDateTime>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

const QString kIdNum = QStringLiteral("240301"); // DELA CRUZ, JUAN: room 201 of the 2nd floor ward

// The other workstation's room transfer, as its transfer window posts it.
void transferElsewhere(const QString& room)
{
    Connection other(QStringLiteral("wardworkstation"));
    other.connect(testdb::spec());
    other.call(QStringLiteral("PATIENT_DATA..sp_Adm_RoomTransfer"),
               {kIdNum, room, QDateTime::currentDateTime(), QStringLiteral("SUPER01"), 900, QStringLiteral("0")});
    other.close();
}

// A pair of surgical gloves typed into the charge screen, as the nurse does.
void typeGloves(frmCharge& f)
{
    for (const QString& text : {QStringLiteral("CS"), QStringLiteral("CS001"), QStringLiteral("1")})
        scenario::enterInCell(f.Editor(), text);
    if (f.Editor()->isEditing() && f.Editor()->col() == chgPrice)
        scenario::enterInCell(f.Editor(), f.mshflexEntry->TextMatrix(1, chgPrice));
    QCOMPARE(f.mshflexEntry->TextMatrix(1, chgItem), QStringLiteral("CS001"));
}

int glovesPostedIn(const QString& room)
{
    return scenario::count(QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbInvStockCard WHERE IdNum = ? AND ItemID = 'CS001' "
                                          "AND RoomID = ?"),
                           {kIdNum, room});
}

} // namespace

class TestRoomTransfer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { scenario::makeDemoHospital(); }

    void chargeFollowsTheRoomTransfer()
    {
        scenario::Workstation ws;
        ws.logIn(QStringLiteral("NURSE01"), QStringLiteral("nurse01"));
        frmFinal& chart = ws.openLoadedChart(QStringLiteral("DELA CRUZ"));
        QCOMPARE(chart.Charge_Patient().txtId.trimmed(), kIdNum);
        QCOMPARE(chart.Charge_Patient().txtRoom.trimmed(), QStringLiteral("201"));
        const int before = scenario::count(QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbInvStockCard WHERE IdNum = ?"), {kIdNum});

        transferElsewhere(QStringLiteral("202"));
        MessageScript ms;
        QTest::mouseClick(chart.cmdNextPatient(5), Qt::LeftButton);
        ms.verifyDone();
        frmCharge& f = form<frmCharge>();
        QVERIFY(f.isLoaded());
        QCOMPARE(f.txtRoom->text(), QStringLiteral("202"));
        typeGloves(f);

        // The ward moves him again while the gloves are on the screen.
        transferElsewhere(QStringLiteral("203"));
        const QString counter = scenario::scalar(QStringLiteral("SELECT Chargeslip FROM STATION..tbORChargeSlip")).toString();
        ms.expectContaining(QStringLiteral("Do you want to proceed in saving these charges?"), vbYes);
        scenario::signAs(ms, QStringLiteral("NURSE01"));
        ms.expect(QStringLiteral("Patient is transfered to room 203  -2W"), vbAppTitle, vbOKOnly, vbOK);
        ms.expect(QStringLiteral("The patient is now in room 203: the charges entered cost the same there.\r\n\r\n"
                                 "Please check them and save again."),
                  QStringLiteral("Notification"), vbInformation, vbOK);
        QTest::mouseClick(f.Command1(0), Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(scenario::count(QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbInvStockCard WHERE IdNum = ?"), {kIdNum}), before);
        QCOMPARE(f.mshflexEntry->TextMatrix(1, chgItem), QStringLiteral("CS001"));
        QVERIFY(f.Command1(0)->isEnabled());
        // The number was drawn before the posting, and stays with the screen.
        QVERIFY(scenario::scalar(QStringLiteral("SELECT Chargeslip FROM STATION..tbORChargeSlip")).toString() != counter);
        QCOMPARE(f.txtRoom->text(), QStringLiteral("203"));

        // She saves the same lines again.
        ms.expectContaining(QStringLiteral("Do you want to proceed in saving these charges?"), vbYes);
        scenario::signAs(ms, QStringLiteral("NURSE01"));
        QTest::mouseClick(f.Command1(0), Qt::LeftButton);
        ms.verifyDone();
        QCOMPARE(scenario::count(QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbInvStockCard WHERE IdNum = ?"), {kIdNum}), before + 1);
        QCOMPARE(glovesPostedIn(QStringLiteral("203")), 1);
    }
};

QTEST_MAIN(TestRoomTransfer)
#include "test_roomtransfer.moc"
