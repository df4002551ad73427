// Department switches: how each kind of key acts on its switch, defaults for
// missing rows, and a bad row that must not stop the rows after it.
#include "platform/db/connection.h"
#include "shared/clsSettings.h"
#include "shared/globals.h"
#include "support/testdb.h"

#include <QTest>

namespace {

// Stores rows in STATION..tbNurseSetup, runs gSettings->LoadParameters() and compares the switches
// with what those rows should have done to them. Most cases are lines of one table,
// keyKinds_data(), that share a single test body; the other tests cover the typed accessors, bad
// values, reloading, the state before a load and a closed connection. init() runs before each test
// and each table line, so a case sees only the rows it inserted itself. Inside a test the order is
// fixed: insert, load, then compare, because a row acts on a switch only through a load.
struct SetupRow {
    QString field;
    QVariant value; // invalid: Null
    // Null in what rows() builds; a case that needs a description has to build its SetupRow by
    // hand, as "description: note" does.
    QVariant description;
};

// Inserts one row at a time in list order and lets a field repeat. Cases such as "1 then 0" give
// the same key twice and depend on the load meeting the rows in this order.
void insertRows(const QList<SetupRow>& rows)
{
    // The values are bound, not pasted into the statement, so a description like "Don't post; it's
    // revoked." goes in with its apostrophe and semicolon intact.
    for (const SetupRow& r : rows)
        db().execute(QStringLiteral("insert into STATION..tbNurseSetup (Field, value, Description) values (?, ?, ?)"),
                     {r.field, r.value, r.description});
}

// Short form for cases without a description. A nullptr value becomes an invalid QVariant, stored
// as Null, while "" stays an empty text, so the table can test the two apart.
QList<SetupRow> rows(std::initializer_list<std::pair<const char*, const char*>> pairs)
{
    QList<SetupRow> out;
    // The test on v looks at the pointer, not the text: {"ORShowCF4", ""} yields a QVariant
    // holding an empty string, {"ORShowCF4", nullptr} yields QVariant().
    for (const auto& [f, v] : pairs)
        out << SetupRow{QString::fromLatin1(f), v ? QVariant(QString::fromLatin1(v)) : QVariant(), QVariant()};
    return out;
}

} // namespace

// Makes the list usable as a column type for addColumn and QFETCH. The macro specialises a Qt
// template and must stand at global scope, so it follows the end of the unnamed namespace.
Q_DECLARE_METATYPE(QList<SetupRow>)

class TestSettings : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // The "missing" cases insert nothing and expect defaults; rows left by an earlier case
        // would break them.
        testdb::fresh();
        // beforeAnyLoadEverythingIsEmpty() needs gSettings not to exist yet when it starts.
        Reset_Globals();
    }

    // Qt Test pairs this with keyKinds() by the _data suffix and runs that body once for each line
    // added here. The part of a line's name before the colon gives the kind of key, the rest the
    // case.
    void keyKinds_data()
    {
        QTest::addColumn<QList<SetupRow>>("stored");
        // Holds the switch's name, which often differs from the key in the stored row:
        // ORInstrumentHandlingFeeRate feeds InstrumentHandlingFee.
        QTest::addColumn<QString>("property");
        // A QVariant column lets one table expect bools, 16-bit integers, doubles and texts.
        QTest::addColumn<QVariant>("expected");

        // "1" sets true; nothing else does, and nothing clears it.
        QTest::newRow("set-true: missing") << rows({}) << "ShowCF4" << QVariant(false);
        QTest::newRow("set-true: 1") << rows({{"ORShowCF4", "1"}}) << "ShowCF4" << QVariant(true);
        QTest::newRow("set-true: 0") << rows({{"ORShowCF4", "0"}}) << "ShowCF4" << QVariant(false);
        QTest::newRow("set-true: empty") << rows({{"ORShowCF4", ""}}) << "ShowCF4" << QVariant(false);
        QTest::newRow("set-true: Null") << rows({{"ORShowCF4", nullptr}}) << "ShowCF4" << QVariant(false);
        // The value is not trimmed before it is compared with "1".
        QTest::newRow("set-true: blank before 1") << rows({{"ORShowCF4", " 1"}}) << "ShowCF4" << QVariant(false);
        QTest::newRow("set-true: yes") << rows({{"ORShowCF4", "yes"}}) << "ShowCF4" << QVariant(false);
        // A later "0" does not undo an earlier "1" for this kind, unlike the true-false kind
        // below.
        QTest::newRow("set-true: 1 then 0") << rows({{"ORShowCF4", "1"}, {"ORShowCF4", "0"}}) << "ShowCF4" << QVariant(true);
        // Keys match by exact case, and the next line shows that a trailing blank also makes a key
        // unknown.
        QTest::newRow("set-true: key in other case") << rows({{"orshowcf4", "1"}}) << "ShowCF4" << QVariant(false);
        QTest::newRow("set-true: key with trailing blank") << rows({{"ORShowCF4 ", "1"}}) << "ShowCF4" << QVariant(false);
        QTest::newRow("set-true: property named as key") << rows({{"OutInPHICSameChecking", "1"}})
                                                         << "OutInPHICSameChecking" << QVariant(true);

        // "0" sets false; default true.
        QTest::newRow("set-false: missing") << rows({}) << "RequireAnestSchedule" << QVariant(true);
        QTest::newRow("set-false: 0") << rows({{"ORRequireAnestSchedule", "0"}}) << "RequireAnestSchedule" << QVariant(false);
        QTest::newRow("set-false: no") << rows({{"ORRequireAnestSchedule", "no"}}) << "RequireAnestSchedule" << QVariant(true);
        // The mirror of set-true: once "0" has cleared the switch, a later "1" does not bring it
        // back.
        QTest::newRow("set-false: 0 then 1") << rows({{"ORClinicalAssessmentRateByAccomodation", "0"},
                                                      {"ORClinicalAssessmentRateByAccomodation", "1"}})
                                             << "ClinicalAssessmentRateByAccomodation" << QVariant(false);

        // "1" true, "0" false: the last of them wins.
        QTest::newRow("true-false: missing") << rows({}) << "AllowZeroOnHandRequesting" << QVariant(false);
        QTest::newRow("true-false: 1 then 0") << rows({{"ORAllowZeroOnHand_Requesting", "1"}, {"ORAllowZeroOnHand_Requesting", "0"}})
                                              << "AllowZeroOnHandRequesting" << QVariant(false);
        // "2" is neither value, so the true set by the first row stands.
        QTest::newRow("true-false: 1 then 2") << rows({{"ORAllowZeroOnHand_Requesting", "1"}, {"ORAllowZeroOnHand_Requesting", "2"}})
                                              << "AllowZeroOnHandRequesting" << QVariant(true);

        // Any text sets true, "0" included.
        QTest::newRow("any-text: 0") << rows({{"ComputePackageGross", "0"}}) << "ComputePackageGross" << QVariant(true);
        // An empty value does not count as text, so the default false stays.
        QTest::newRow("any-text: empty") << rows({{"ComputePackageGross", ""}}) << "ComputePackageGross" << QVariant(false);

        // Text: the last value that is not empty.
        QTest::newRow("text: missing keeps A") << rows({}) << "ClinicalAssessmentRate" << QVariant(QStringLiteral("A"));
        QTest::newRow("text: C then empty") << rows({{"ORClinicalAssessmentRate", "C"}, {"ORClinicalAssessmentRate", ""}})
                                            << "ClinicalAssessmentRate" << QVariant(QStringLiteral("C"));
        QTest::newRow("text: C then D") << rows({{"ORClinicalAssessmentRate", "C"}, {"ORClinicalAssessmentRate", "D"}})
                                        << "ClinicalAssessmentRate" << QVariant(QStringLiteral("D"));
        // Blanks at both ends and the lower case survive the load.
        QTest::newRow("text: kept as stored") << rows({{"ORRoomForEndo", " or-4 "}}) << "RoomForEndo"
                                              << QVariant(QStringLiteral(" or-4 "));

        // Numbers: 16-bit integers rounded half to even; a bad value keeps what was there.
        QTest::newRow("int: missing") << rows({}) << "SystolicMax" << QVariant::fromValue<qint16>(300);
        QTest::newRow("int: 250") << rows({{"SystolicMax", "250"}}) << "SystolicMax" << QVariant::fromValue<qint16>(250);
        QTest::newRow("int: 250.5 to even") << rows({{"SystolicMax", "250.5"}}) << "SystolicMax" << QVariant::fromValue<qint16>(250);
        QTest::newRow("int: 251.5 to even") << rows({{"SystolicMax", "251.5"}}) << "SystolicMax" << QVariant::fromValue<qint16>(252);
        QTest::newRow("int: not a number") << rows({{"SystolicMax", "abc"}}) << "SystolicMax" << QVariant::fromValue<qint16>(300);
        // 40000 is above 32767, the largest qint16. The default 50 must stand, not a wrapped
        // number such as -25536.
        QTest::newRow("int: beyond 16 bits") << rows({{"DiastolicMin", "40000"}}) << "DiastolicMin" << QVariant::fromValue<qint16>(50);
        // The bad second row keeps the 250 already loaded and does not fall back to the default
        // 300.
        QTest::newRow("int: good then bad") << rows({{"SystolicMax", "250"}, {"SystolicMax", "abc"}})
                                            << "SystolicMax" << QVariant::fromValue<qint16>(250);
        QTest::newRow("double: 12.5") << rows({{"ORInstrumentHandlingFeeRate", "12.5"}}) << "InstrumentHandlingFee" << QVariant(12.5);
        QTest::newRow("double: not a number") << rows({{"ORInstrumentHandlingFeeRate", "x"}}) << "InstrumentHandlingFee" << QVariant(0.0);

        // "1" stores the text True.
        QTest::newRow("text-true: missing") << rows({}) << "UseBFileFixRate" << QVariant(QStringLiteral("False"));
        QTest::newRow("text-true: 1") << rows({{"ORUseBfileFixRate", "1"}}) << "UseBFileFixRate" << QVariant(QStringLiteral("True"));
        // Only "1" turns this kind on; the word "true" leaves the text False.
        QTest::newRow("text-true: true") << rows({{"ORUseBfileFixRate", "true"}}) << "UseBFileFixRate" << QVariant(QStringLiteral("False"));

        // "1" takes the row's description.
        QTest::newRow("description: missing") << rows({}) << "ModuleMaintenanceMsg"
                                              << QVariant(QStringLiteral("Sorry, Quillmere is under maintenance."));
        QTest::newRow("description: 0 leaves the message") << rows({{"ORUnderMaintenance", "0"}}) << "ModuleUnderMaintenance" << QVariant(false);
        // The Null description replaces the default message with an empty text. The same row also
        // sets ModuleUnderMaintenance, which is checked two lines on.
        QTest::newRow("description: 1 with Null description")
            << rows({{"ORUnderMaintenance", "1"}}) << "ModuleMaintenanceMsg" << QVariant(QString());
        QTest::newRow("description: 1 sets the flag") << rows({{"ORUnderMaintenance", "1"}}) << "ModuleUnderMaintenance" << QVariant(true);
        QTest::newRow("description: note")
            << QList<SetupRow>{{QStringLiteral("NurseNotifyRevokedNote"), QStringLiteral("1"), QStringLiteral("Don't post; it's revoked.")}}
            << "NurseNotifyRevokedNote" << QVariant(QStringLiteral("Don't post; it's revoked."));
        // The unknown key comes first, so a load that gave up on it would leave EnableWCResult
        // false.
        QTest::newRow("description: unknown key beside it") << rows({{"NoSuchSwitch", "1"}, {"EnableWCResult", "1"}})
                                                            << "EnableWCResult" << QVariant(true);
    }

    void keyKinds()
    {
        QFETCH(QList<SetupRow>, stored);
        QFETCH(QString, property);
        QFETCH(QVariant, expected);
        insertRows(stored);

        gSettings->LoadParameters();

        const QVariant actual = gSettings->value(property);
        // Reports the property's name when value() finds nothing under it, which a plain mismatch
        // below would not show.
        QVERIFY2(actual.isValid(), qPrintable(property));
        QCOMPARE(actual, expected);
    }

    // The typed properties read what the load left (the table above reads
    // them by name).
    void typedProperties()
    {
        // DiastolicMin gets no row, so its 50 below is the default standing next to loaded values.
        insertRows(rows({{"ORShowCF4", "1"}, {"SystolicMax", "180"}, {"ORClinicalAssessmentRate", "B"}, {"ORRequireAnestSchedule", "0"}}));
        gSettings->LoadParameters();
        QCOMPARE(gSettings->ShowCF4(), true);
        QCOMPARE(gSettings->SystolicMax(), qint16(180));
        QCOMPARE(gSettings->DiastolicMin(), qint16(50));
        QCOMPARE(gSettings->ClinicalAssessmentRate(), QStringLiteral("B"));
        QCOMPARE(gSettings->RequireAnestSchedule(), false);
        // The count and the two end names pin the list of properties; adding one, or changing
        // which comes first or last, means changing these checks too.
        QCOMPARE(clsSettings::propertyNames().size(), 174);
        QCOMPARE(clsSettings::propertyNames().constFirst(), QStringLiteral("LinkScheduleToScheduling"));
        QCOMPARE(clsSettings::propertyNames().constLast(), QStringLiteral("HBPSNoticeOption"));
    }

    // A number key holding text keeps its switch's default and the rows after
    // it still load.
    void badValueDoesNotStopLaterRows()
    {
        // Each bad number has good rows after it: "abc" comes before ORShowCF4 and "five" before
        // DiastolicMin, so stopping at either one would show.
        insertRows(rows({{"ORShowSpecimen", "1"}, {"SystolicMax", "abc"}, {"ORShowCF4", "1"}, {"ORInstrumentHandlingFeeRate", "five"}, {"DiastolicMin", "60"}, {"ORClinicalAssessmentRate", "C"}}));

        gSettings->LoadParameters();

        QCOMPARE(gSettings->ShowSpecimen(), true);
        QCOMPARE(gSettings->SystolicMax(), qint16(300));
        QCOMPARE(gSettings->ShowCF4(), true);
        QCOMPARE(gSettings->InstrumentHandlingFee(), 0.0);
        QCOMPARE(gSettings->DiastolicMin(), qint16(60));
        QCOMPARE(gSettings->ClinicalAssessmentRate(), QStringLiteral("C"));
    }

    // Every load starts again from the defaults: a removed row stops acting.
    void reloadStartsFromDefaults()
    {
        insertRows(rows({{"ORShowCF4", "1"}, {"ORClinicalAssessmentRate", "C"}, {"SystolicMax", "200"}}));
        gSettings->LoadParameters();
        // Proves the first load took effect; without it the defaults checked after the delete
        // would prove nothing.
        QCOMPARE(gSettings->ShowCF4(), true);

        db().execute(QStringLiteral("delete from STATION..tbNurseSetup"));
        gSettings->LoadParameters();
        QCOMPARE(gSettings->ShowCF4(), false);
        QCOMPARE(gSettings->ClinicalAssessmentRate(), QStringLiteral("A"));
        QCOMPARE(gSettings->SystolicMax(), qint16(300));
    }

    // Before a load the switches hold bare zero values, not the defaults of LoadParameters():
    // SystolicMax is 0 and not 300, RequireAnestSchedule false and not true. exists() has to be
    // asked first, because using gSettings through the arrow brings it into being, as the last
    // check shows.
    void beforeAnyLoadEverythingIsEmpty()
    {
        QVERIFY(!gSettings.exists());
        QCOMPARE(gSettings->SystolicMax(), qint16(0));
        QCOMPARE(gSettings->RequireAnestSchedule(), false);
        QCOMPARE(gSettings->ClinicalAssessmentRate(), QString());
        QVERIFY(gSettings.exists());
    }

    // The department key decides the hospital's stock rule when it holds "1"
    // or "0"; otherwise the value already there stands.
    void zeroOnHandKeyFeedsTheHospitalGlobal_data()
    {
        QTest::addColumn<bool>("before");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("after");
        QTest::newRow("0 clears") << true << "0" << false;
        QTest::newRow("1 sets") << false << "1" << true;
        QTest::newRow("2 leaves true") << true << "2" << true;
        QTest::newRow("empty leaves false") << false << "" << false;
    }

    // Sets gAllowZeroOnHand after init() has reset the globals and before the load, so the result
    // shows whether the key changed it or left it alone.
    void zeroOnHandKeyFeedsTheHospitalGlobal()
    {
        QFETCH(bool, before);
        QFETCH(QString, value);
        QFETCH(bool, after);
        insertRows({{QStringLiteral("ORAllowZeroOnHand"), value, QVariant()}});
        gAllowZeroOnHand = before;
        gSettings->LoadParameters();
        QCOMPARE(gAllowZeroOnHand, after);
        // ORAllowZeroOnHand and ORAllowZeroOnHand_Requesting are separate keys; this one must not
        // touch the requesting switch.
        QCOMPARE(gSettings->AllowZeroOnHandRequesting(), false);
    }

    // Without a connection the load fails towards its caller, every switch
    // at its default.
    void noConnectionThrowsWithDefaults()
    {
        // The first load turns ShowCF4 on while the connection is open. The false after the failed
        // load therefore shows that the switches go back to their defaults before the error
        // reaches the caller.
        insertRows(rows({{"ORShowCF4", "1"}}));
        gSettings->LoadParameters();
        db().close();

        QVERIFY_THROWS_EXCEPTION(DbError, gSettings->LoadParameters());
        QCOMPARE(gSettings->ShowCF4(), false);
        QCOMPARE(gSettings->SystolicMax(), qint16(300));
    }
};

// Supplies main(), which runs the private slots in the order they are declared.
QTEST_MAIN(TestSettings)
#include "test_settings.moc"
