// Charge-slip numbers: their formats and counters, numbers already in use,
// and two workstations drawing at the same time.
#include "entry/modPostCharges.h"
#include "platform/db/connection.h"
#include "shared/clsSettings.h"
#include "shared/globals.h"
#include "support/testdb.h"

#include <QSet>
#include "support/concurrentdraw.h"

#include <QtTest>

// Runs Draw_ChargeSlip against a fresh test database and checks both the slip text it returns and
// the counter it leaves behind. The tests put the counter row into tbORChargeSlip first, except
// the one that checks its absence, and add settings rows where the format matters. Settings
// inserted into the database must be followed by gSettings->LoadParameters() before the draw, or
// they are not yet loaded.
class TestChargeSlip : public QObject {
    Q_OBJECT

private:
    static void setting(const QString& key, const QString& value)
    {
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, Value) VALUES (?, ?)"), {key, value});
    }

private slots:
    // Qt Test calls this before each test function and again before each data row, so a counter or
    // setting from one row cannot reach the next.
    void init()
    {
        testdb::fresh();
        Reset_Globals();
    }

    void formats_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<bool>("fifteen");
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<QString>("slip");
        QTest::addColumn<QString>("advanced");
        // Fifteen-character slips are switched on here, yet the slip stays C1234O: without a
        // CSlipFormat picture the plain form is used.
        QTest::newRow("plain") << "" << true << "240001"
                               << "C1234O"
                               << "Chargeslip";
        QTest::newRow("picture") << "0000000" << false << "240001"
                                 << "C0001234O"
                                 << "Chargeslip";
        // The ID ending in B draws from OChargeSlip: 7 is padded to the twelve places of
        // BirCSlipFormat and put after OC1, fifteen characters in all. The ID without the B draws
        // 42 from IChargeSlip after OC2.
        QTest::newRow("fifteen, visit") << "0000000" << true << "240001B"
                                        << "OC1000000000007"
                                        << "OChargeSlip";
        QTest::newRow("fifteen, admission") << "0000000" << true << "240001"
                                            << "OC2000000000042"
                                            << "IChargeSlip";
    }
    void formats()
    {
        QFETCH(QString, picture);
        QFETCH(bool, fifteen);
        QFETCH(QString, idNum);
        QFETCH(QString, slip);
        QFETCH(QString, advanced);
        db().execute(QStringLiteral("INSERT INTO STATION..tbORChargeSlip (Chargeslip, OChargeSlip, IChargeSlip) VALUES (1234, 7, 42)"));
        if (!picture.isEmpty())
            setting(QStringLiteral("CSlipFormat"), picture);
        if (fifteen)
            setting(QStringLiteral("FifteenCSlipFormat"), QStringLiteral("1"));
        setting(QStringLiteral("BirCSlipFormat"), QStringLiteral("000000000000"));
        gSettings->LoadParameters();
        QCOMPARE(Draw_ChargeSlip(db(), idNum), slip);
        RecordSet rs = db().open(QStringLiteral("SELECT Chargeslip, OChargeSlip, IChargeSlip FROM STATION..tbORChargeSlip"));
        // All three counters are compared, so moving the wrong one fails too.
        QCOMPARE(rs.Fields(QStringLiteral("Chargeslip")).toInt(), advanced == QLatin1String("Chargeslip") ? 1235 : 1234);
        QCOMPARE(rs.Fields(QStringLiteral("OChargeSlip")).toInt(), advanced == QLatin1String("OChargeSlip") ? 8 : 7);
        QCOMPARE(rs.Fields(QStringLiteral("IChargeSlip")).toInt(), advanced == QLatin1String("IChargeSlip") ? 43 : 42);
    }

    // A number already used anywhere a slip is recorded is passed over.
    void numberInUseIsSkipped_data()
    {
        QTest::addColumn<QString>("usedIn"); // where C1235O is recorded too
        QTest::newRow("inpatient bill") << "BILLING..tbBillDailyBill";
        QTest::newRow("outpatient bill") << "BILLING..tbBillOPDailyOut";
        QTest::newRow("stock card") << "INVENTORY..tbInvStockCard";
    }
    void numberInUseIsSkipped()
    {
        QFETCH(QString, usedIn);
        db().execute(QStringLiteral("INSERT INTO STATION..tbORChargeSlip (Chargeslip) VALUES (1234)"));
        // The counter stands at 1234, but C1234O and C1235O are both recorded, so the draw has to
        // step twice and return C1236O, leaving 1237 as the next number.
        db().execute(QStringLiteral("INSERT INTO BILLING..tbBillDailyBill (IDNum, RefNum, ItemID) VALUES ('1', 'C1234O', 'X')"));
        db().execute(QStringLiteral("INSERT INTO %1 (IdNum, RefNum, ItemID) VALUES ('1', 'C1235O', 'X')").arg(usedIn));
        QCOMPARE(Draw_ChargeSlip(db(), QStringLiteral("240001")), QStringLiteral("C1236O"));
        QCOMPARE(db().scalar(QStringLiteral("SELECT Chargeslip FROM STATION..tbORChargeSlip")).toInt(), 1237);
    }

    void missingCounterRowGivesNothing()
    {
        QCOMPARE(Draw_ChargeSlip(db(), QStringLiteral("240001")), QString());
    }

    void twoWorkstationsNeverShareANumber()
    {
        db().execute(QStringLiteral("INSERT INTO STATION..tbORChargeSlip (Chargeslip) VALUES (1)"));
        gSettings->LoadParameters();
        constexpr int perStation = 40;
        const QStringList all = testdb::drawFromTwoStations(perStation, [](Connection& c) { return Draw_ChargeSlip(c, QStringLiteral("240001")); });
        QCOMPARE(testdb::distinct(all), 2 * perStation);
        // Forty draws from each station starting at 1 use up 1 to 80, so the counter must end at
        // 81; a lost update would leave it lower.
        QCOMPARE(db().scalar(QStringLiteral("SELECT Chargeslip FROM STATION..tbORChargeSlip")).toInt(), 2 * perStation + 1);
    }
};

QTEST_MAIN(TestChargeSlip)
#include "test_chargeslip.moc"
