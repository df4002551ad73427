// Assessment numbers: the counter and format of each window, and two
// workstations saving at the same time.
#include "assessments/assessmentwindow.h"
#include "platform/db/connection.h"
#include "shared/clsSettings.h"
#include "shared/globals.h"
#include "support/testdb.h"

#include <QSet>
#include "support/concurrentdraw.h"

#include <QtTest>

// Draws assessment numbers from a test database and checks both the text returned and the counter
// left behind in tbORChargeSlip. A case first stores its counter row and any format settings, has
// gSettings load them where they matter, and then draws. The table-driven test covers the formats,
// two short tests cover a counter without a value and a missing row, and the last one draws from
// two connections at once.
class TestAssessmentNumber : public QObject {
    Q_OBJECT

private:
    static void setting(const QString& key, const QString& value)
    {
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, Value) VALUES (?, ?)"), {key, value});
    }

private slots:
    // Qt Test runs this before each test function and each data row, so counters and settings from
    // one case do not reach the next.
    void init()
    {
        testdb::fresh();
        Reset_Globals();
    }

    void formats_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<bool>("fifteen");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("advanced");
        const int cash = int(AssessmentKind::Cash), walkIn = int(AssessmentKind::WalkIn), clinical = int(AssessmentKind::Clinical);
        // The fifteen flag is on here but no picture is stored, and the number stays plain: 77
        // gives OR77.
        QTest::newRow("cash, plain") << cash << "" << true << "OR77"
                                     << "AssessNum";
        QTest::newRow("cash, picture") << cash << "000000" << false << "OR000077"
                                       << "AssessNum";
        // With both picture and flag, 42 from IChargeSlip fills the twelve zeros as 000000000042,
        // and OC2 in front makes fifteen characters.
        QTest::newRow("cash, fifteen") << cash << "000000" << true << "OC2000000000042"
                                       << "IChargeSlip";
        // The walk-in takes 1234 from Chargeslip and ignores both the picture and the flag.
        QTest::newRow("walk-in") << walkIn << "000000" << true << "C1234O"
                                 << "Chargeslip";
        QTest::newRow("clinical, picture") << clinical << "000000" << true << "OR000077"
                                           << "AssessNum";
    }
    void formats()
    {
        QFETCH(int, kind);
        QFETCH(QString, picture);
        QFETCH(bool, fifteen);
        QFETCH(QString, number);
        QFETCH(QString, advanced);
        // Three different start values show in the number itself which counter it came from.
        db().execute(QStringLiteral("INSERT INTO STATION..tbORChargeSlip (Chargeslip, IChargeSlip, AssessNum) VALUES (1234, 42, 77)"));
        if (!picture.isEmpty())
            setting(QStringLiteral("CSlipFormat"), picture);
        if (fifteen)
            setting(QStringLiteral("FifteenCSlipFormat"), QStringLiteral("1"));
        setting(QStringLiteral("BirCSlipFormat"), QStringLiteral("000000000000"));
        gSettings->LoadParameters();
        QCOMPARE(Draw_AssessmentNumber(db(), AssessmentKind(kind)), number);
        RecordSet rs = db().open(QStringLiteral("SELECT Chargeslip, IChargeSlip, AssessNum FROM STATION..tbORChargeSlip"));
        // The number drawn is the stored value, and the column then holds the next one: OR77
        // leaves 78. The other two counters must not move.
        QCOMPARE(rs.Fields(QStringLiteral("Chargeslip")).toInt(), advanced == QLatin1String("Chargeslip") ? 1235 : 1234);
        QCOMPARE(rs.Fields(QStringLiteral("IChargeSlip")).toInt(), advanced == QLatin1String("IChargeSlip") ? 43 : 42);
        QCOMPARE(rs.Fields(QStringLiteral("AssessNum")).toInt(), advanced == QLatin1String("AssessNum") ? 78 : 77);
    }

    void counterNeverSetStartsAtOne()
    {
        // AssessNum is left out of the insert. The second draw, OR2, proves that the first one
        // stored its advance.
        db().execute(QStringLiteral("INSERT INTO STATION..tbORChargeSlip (Chargeslip) VALUES (1234)"));
        QCOMPARE(Draw_AssessmentNumber(db(), AssessmentKind::Cash), QStringLiteral("OR1"));
        QCOMPARE(Draw_AssessmentNumber(db(), AssessmentKind::Cash), QStringLiteral("OR2"));
    }

    void missingCounterRowGivesNothing()
    {
        QCOMPARE(Draw_AssessmentNumber(db(), AssessmentKind::Clinical), QString());
    }

    // Each draw inside its own save's transaction, as the windows draw.
    void twoWorkstationsNeverShareANumber()
    {
        db().execute(QStringLiteral("INSERT INTO STATION..tbORChargeSlip (Chargeslip, AssessNum) VALUES (1, 1)"));
        gSettings->LoadParameters();
        constexpr int perStation = 40;
        // The draw must use the connection handed in, not db(), so that each station works in its
        // own transaction.
        const QStringList all = testdb::drawFromTwoStations(perStation, [](Connection& c) {
            Transaction t(c);
            const QString number = Draw_AssessmentNumber(c, AssessmentKind::Cash);
            t.commit();
            return number;
        });
        QCOMPARE(testdb::distinct(all), 2 * perStation);
        // Starting at 1, 80 draws must leave 81; a lower value would mean a lost advance, a higher
        // one a skipped number.
        QCOMPARE(db().scalar(QStringLiteral("SELECT AssessNum FROM STATION..tbORChargeSlip")).toInt(), 2 * perStation + 1);
    }
};

QTEST_MAIN(TestAssessmentNumber)
#include "test_assessmentnumber.moc"
