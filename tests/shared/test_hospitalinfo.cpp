// Hospital settings: which globals a run clears and which keep their last
// value when their column gives nothing, conversions, and the department
// switches reloaded at the end.
#include "hospitaldb/hospitaldb.h"
#include "platform/db/connection.h"
#include "shared/clsSettings.h"
#include "shared/globals.h"
#include "shared/modHospitalInfo.h"
#include "support/testdb.h"
#include "support/testowner.h"

#include <QTest>

namespace {

// Builds one "?" for each column and binds the values in the same order, so both lists must have
// the same length. {Company, IsShowAmount} gives "(Company,IsShowAmount) values (?,?)". Column
// names cannot be bound and go into the statement as they stand, so they must be plain names
// written in the test.
void insertHospitalInfo(const QStringList& columns, const QVariantList& values)
{
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    db().execute(QStringLiteral("insert into PATIENT_DATA..tbHospitalInfo (%1) values (%2)")
                     .arg(columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                 values);
}

// The same construction for the nursing settings. The two tables are filled separately because the
// loader takes its globals from both.
void insertNursingSettings(const QStringList& columns, const QVariantList& values)
{
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    db().execute(QStringLiteral("insert into STATION..tbNursing_Settings (%1) values (%2)")
                     .arg(columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                 values);
}

// A first run that sets every kind of global away from its starting value.
void firstRun()
{
    // Names and values pair up by position: the ninth column, CashStatRate, takes the ninth value,
    // 25.5. Adding a column means adding its value at the same place.
    insertHospitalInfo({QStringLiteral("Company"), QStringLiteral("Address1"), QStringLiteral("clientname"),
                        QStringLiteral("PhoneNum"), QStringLiteral("MTSServerName"), QStringLiteral("Bygeneric"),
                        QStringLiteral("IsShowAmount"), QStringLiteral("isstat"), QStringLiteral("CashStatRate"),
                        QStringLiteral("PSIOxygenComputationType"), QStringLiteral("AllowZeroOnHand"),
                        QStringLiteral("OREditSchedProcedure"), QStringLiteral("OR_AllowEditScheduleDateTime"),
                        QStringLiteral("CutoffClearanceTime"), QStringLiteral("VSAllowINC")},
                       {QStringLiteral("St. Anne's Hospital"), QStringLiteral("12 Quay St."), QStringLiteral("TAVO"),
                        QStringLiteral("555-0100"), QStringLiteral("APP1"), 1, 1, 1, 25.5, 1, 1, 1, 1,
                        QDateTime(QDate(2024, 1, 1), QTime(17, 30)), 1});
    insertNursingSettings({QStringLiteral("ORAfterTime"), QStringLiteral("ORAfterTimeRate"),
                           QStringLiteral("AfterTimeStatHours"), QStringLiteral("ShowPrecautions"),
                           QStringLiteral("AssessmentMaxItems")},
                          {QStringLiteral("17:00"), 30, 24, 1, 15});
    // Runs once both rows are in place. Tests that call firstRun start with the globals already
    // loaded and then change the tables or the connection.
    Load_HospitalInfo();
}

// Lets a data row name a global as text. The table is built once, but each entry is a function
// that reads the global when called, so a second load is seen. The cut-off is reduced to its time
// of day, which lets a row compare it with QTime(17, 30) whatever date is stored with it.
QVariant globalValue(const QString& name)
{
    static const QHash<QString, std::function<QVariant()>> g = {
        {QStringLiteral("gHospitalName"), [] { return QVariant(gHospitalName); }},
        {QStringLiteral("gHospitalAddress"), [] { return QVariant(gHospitalAddress); }},
        {QStringLiteral("gHospitalCode"), [] { return QVariant(gHospitalCode); }},
        {QStringLiteral("gHospitalPhone"), [] { return QVariant(gHospitalPhone); }},
        {QStringLiteral("gMTSServerName"), [] { return QVariant(gMTSServerName); }},
        {QStringLiteral("gDrugListByGeneric"), [] { return QVariant(gDrugListByGeneric); }},
        {QStringLiteral("gIsShowAmount"), [] { return QVariant(gIsShowAmount); }},
        {QStringLiteral("gIsStat"), [] { return QVariant(gIsStat); }},
        {QStringLiteral("gCashStatRate"), [] { return QVariant(gCashStatRate); }},
        {QStringLiteral("gPSIOxygenComputationType"), [] { return QVariant(gPSIOxygenComputationType); }},
        {QStringLiteral("gAllowZeroOnHand"), [] { return QVariant(gAllowZeroOnHand); }},
        {QStringLiteral("gOREditSchedProcedure"), [] { return QVariant(gOREditSchedProcedure); }},
        {QStringLiteral("gORAllowEditScheduleDateTime"), [] { return QVariant(gORAllowEditScheduleDateTime); }},
        {QStringLiteral("gCutoffClearanceTime"), [] { return QVariant(gCutoffClearanceTime.time()); }},
        {QStringLiteral("gVSAllowINC"), [] { return QVariant(gVSAllowINC); }},
        {QStringLiteral("gORAfterTime"), [] { return QVariant(gORAfterTime); }},
        {QStringLiteral("gORAfterTimeRate"), [] { return QVariant(gORAfterTimeRate); }},
        {QStringLiteral("gAfterTimeStatHours"), [] { return QVariant(gAfterTimeStatHours); }},
        {QStringLiteral("gShowPrecautions"), [] { return QVariant(gShowPrecautions); }},
        {QStringLiteral("gAssessmentMaxItems"), [] { return QVariant(gAssessmentMaxItems); }},
    };
    // A name missing from the table yields an empty function, and calling that throws. A new data
    // row therefore needs its global entered above as well.
    return g.value(name)();
}

} // namespace

// The loader treats its globals in two groups: some are cleared at the start of each run, the
// others change only when a column supplies a value. Most tests load once with full rows, disturb
// the tables or the connection, load again, and look at globals of both groups.
class TestHospitalInfo : public QObject {
    Q_OBJECT

private slots:
    // The loader leaves some globals as an earlier run set them, so without Reset_Globals the
    // values of one test would pass for results in the next.
    void init()
    {
        testdb::fresh();
        Reset_Globals();
    }

    // After a run that read a full row, the tables are emptied and the
    // loader runs again: the cleared globals fall back, the others keep the
    // first run's value.
    void emptyTablesClearOnlyTheResetGlobals_data()
    {
        // A kept global shows the same value in both columns. A cleared one falls back to false, 0
        // or empty text after the second load.
        QTest::addColumn<QString>("global");
        QTest::addColumn<QVariant>("afterFirst");
        QTest::addColumn<QVariant>("afterEmpty");

        QTest::newRow("hospital name kept") << "gHospitalName" << QVariant(QStringLiteral("St. Anne's Hospital"))
                                            << QVariant(QStringLiteral("St. Anne's Hospital"));
        QTest::newRow("address kept") << "gHospitalAddress" << QVariant(QStringLiteral("12 Quay St.")) << QVariant(QStringLiteral("12 Quay St."));
        QTest::newRow("client code kept") << "gHospitalCode" << QVariant(QStringLiteral("TAVO")) << QVariant(QStringLiteral("TAVO"));
        QTest::newRow("phone kept") << "gHospitalPhone" << QVariant(QStringLiteral("555-0100")) << QVariant(QStringLiteral("555-0100"));
        QTest::newRow("server name kept") << "gMTSServerName" << QVariant(QStringLiteral("APP1")) << QVariant(QStringLiteral("APP1"));
        QTest::newRow("generic list kept") << "gDrugListByGeneric" << QVariant(true) << QVariant(true);
        QTest::newRow("STAT rate kept") << "gCashStatRate" << QVariant(25.5) << QVariant(25.5);
        QTest::newRow("cut-off time kept") << "gCutoffClearanceTime" << QVariant(QTime(17, 30)) << QVariant(QTime(17, 30));
        QTest::newRow("schedule procedure edit kept") << "gOREditSchedProcedure" << QVariant(true) << QVariant(true);
        QTest::newRow("schedule time edit kept") << "gORAllowEditScheduleDateTime" << QVariant(true) << QVariant(true);
        QTest::newRow("show amount cleared") << "gIsShowAmount" << QVariant(true) << QVariant(false);
        QTest::newRow("STAT cleared") << "gIsStat" << QVariant(true) << QVariant(false);
        QTest::newRow("oxygen type cleared") << "gPSIOxygenComputationType" << QVariant(1) << QVariant(0);
        QTest::newRow("zero on hand cleared") << "gAllowZeroOnHand" << QVariant(true) << QVariant(false);
        QTest::newRow("incomplete vital signs cleared") << "gVSAllowINC" << QVariant(true) << QVariant(false);
        QTest::newRow("after time cleared") << "gORAfterTime" << QVariant(QStringLiteral("17:00")) << QVariant(QString());
        QTest::newRow("after-time rate cleared") << "gORAfterTimeRate" << QVariant(30) << QVariant(0);
        QTest::newRow("STAT hours cleared") << "gAfterTimeStatHours" << QVariant(24) << QVariant(0);
        QTest::newRow("precautions cleared") << "gShowPrecautions" << QVariant(true) << QVariant(false);
    }

    void emptyTablesClearOnlyTheResetGlobals()
    {
        QFETCH(QString, global);
        QFETCH(QVariant, afterFirst);
        QFETCH(QVariant, afterEmpty);

        firstRun();
        // Shows that the first load really set the global. Without this, a cleared global that was
        // never read at all would pass the last check.
        QCOMPARE(globalValue(global), afterFirst);

        // Both tables have to be emptied, since the rows cover globals from each of them.
        db().execute(QStringLiteral("delete from PATIENT_DATA..tbHospitalInfo"));
        db().execute(QStringLiteral("delete from STATION..tbNursing_Settings"));
        Load_HospitalInfo();
        QCOMPARE(globalValue(global), afterEmpty);
    }

    // Null in a column: a cleared global stays cleared, a kept one keeps its
    // previous value; the columns after it are still read.
    void nullColumns()
    {
        firstRun();
        // The new client code and the amount switch sit beside the two Nulls to show that a Null
        // does not end the reading. isstat was 1 in the first run, so false below comes from the
        // second one.
        db().execute(QStringLiteral("update PATIENT_DATA..tbHospitalInfo set Company = NULL, isstat = NULL, "
                                    "clientname = 'XQ', IsShowAmount = 1"));
        Load_HospitalInfo();
        QCOMPARE(gHospitalName, QStringLiteral("St. Anne's Hospital"));
        QCOMPARE(gIsStat, false);
        QCOMPARE(gHospitalCode, QStringLiteral("XQ"));
        QCOMPARE(gIsShowAmount, true);
    }

    // A number outside 16 bits leaves its global cleared; the next columns
    // are still read.
    void integerOutOfRange()
    {
        // 40000 is above 32767, the largest signed 16-bit number, while 12 and 1 fit and must
        // arrive as usual.
        insertNursingSettings({QStringLiteral("AfterTimeStatHours"), QStringLiteral("AssessmentMaxItems"),
                               QStringLiteral("ORHidePatientClass")},
                              {40000, 12, 1});
        // A value from before the load. The 0 expected below shows that the global was cleared and
        // did not simply keep its 8.
        gAfterTimeStatHours = 8;
        Load_HospitalInfo();
        QCOMPARE(gAfterTimeStatHours, 0);
        QCOMPARE(gAssessmentMaxItems, 12);
        QCOMPARE(gORHidePatientClass, true);
    }

    // A database whose table lacks a column: that global is skipped and the
    // others are set.
    void missingColumns()
    {
        firstRun();
        // firstRun left this global true. It belongs to the kept group, so with its column gone
        // the loader must leave the false set here alone.
        gOREditSchedProcedure = false; // as the schedule window last read it
        const char* const dropped[] = {"IsAllowOREntry", "OREditSchedProcedure"};
        // The columns come back for the tests after this one.
        struct Restore {
            // Borrowed, not owned. The array is declared before the object that points to it, so
            // it is still alive when the destructor runs.
            const char* const* columns;
            // A destructor runs even when a failed comparison leaves the test early. Without it
            // the columns would stay missing, and the insert in firstRun, which names
            // OREditSchedProcedure, would fail in later tests.
            ~Restore()
            {
                // The pointer no longer knows the length of the array, so the 2 has to be kept in
                // step with the number of names in dropped.
                for (int i = 0; i < 2; ++i)
                    testdb::owner().execute(hospitaldb::toDialect(
                        QStringLiteral("alter table PATIENT_DATA..tbHospitalInfo add column %1 BIT").arg(QLatin1String(columns[i])),
                        int(db().engine())));
            }
        } restore{dropped};
        // The drops begin only after the restoring object exists. Changes to the table's structure
        // go through the owner's connection, ordinary rows through db().
        for (const char* column : dropped)
            testdb::owner().execute(QStringLiteral("alter table PATIENT_DATA..tbHospitalInfo drop column %1").arg(QLatin1String(column)));
        db().execute(QStringLiteral("update PATIENT_DATA..tbHospitalInfo set Company = 'Renamed', IsShowMarkUp = 1"));
        Load_HospitalInfo();
        QCOMPARE(gHospitalName, QStringLiteral("Renamed"));
        QCOMPARE(gIsShowMarkUp, true);
        QCOMPARE(gIsAllowOREntry, false);
        QCOMPARE(gOREditSchedProcedure, false);
        QCOMPARE(gORAllowEditScheduleDateTime, true);
        // This global is cleared at the start of every load, so true means that its column was
        // read again in spite of the missing ones.
        QCOMPARE(gVSAllowINC, true);
    }

    // The two rows differ in both columns. A loader that went on through the rows would end with
    // "Second" and false.
    void onlyTheFirstRowCounts()
    {
        insertHospitalInfo({QStringLiteral("Company"), QStringLiteral("IsShowAmount")}, {QStringLiteral("First"), 1});
        insertHospitalInfo({QStringLiteral("Company"), QStringLiteral("IsShowAmount")}, {QStringLiteral("Second"), 0});
        Load_HospitalInfo();
        QCOMPARE(gHospitalName, QStringLiteral("First"));
        QCOMPARE(gIsShowAmount, true);
    }

    // The department key, when it holds "1" or "0", wins over the column.
    void zeroOnHandColumnAndKey_data()
    {
        QTest::addColumn<QVariant>("column");
        QTest::addColumn<QVariant>("key"); // invalid: no row
        QTest::addColumn<bool>("expected");
        QTest::newRow("column only") << QVariant(1) << QVariant() << true;
        QTest::newRow("key 0 wins") << QVariant(1) << QVariant(QStringLiteral("0")) << false;
        // Only "1" and "0" count as an answer from the key. With "2" the column's 1 stands, so the
        // result is true.
        QTest::newRow("key 2 ignored") << QVariant(1) << QVariant(QStringLiteral("2")) << true;
        QTest::newRow("key 1 wins") << QVariant(0) << QVariant(QStringLiteral("1")) << true;
    }

    void zeroOnHandColumnAndKey()
    {
        QFETCH(QVariant, column);
        QFETCH(QVariant, key);
        QFETCH(bool, expected);
        insertHospitalInfo({QStringLiteral("AllowZeroOnHand")}, {column});
        // An invalid value means that no row is written at all, which is a different case from a
        // row holding an unknown value.
        if (key.isValid())
            db().execute(QStringLiteral("insert into STATION..tbNurseSetup (Field, value) values ('ORAllowZeroOnHand', ?)"), {key});
        Load_HospitalInfo();
        QCOMPARE(gAllowZeroOnHand, expected);
    }

    void reloadsTheDepartmentSwitches()
    {
        db().execute(QStringLiteral("insert into STATION..tbNurseSetup (Field, value) values ('ORShowCF4', '1')"));
        // No settings object exists after init, so the one found after the load was brought into
        // being by the load itself.
        QVERIFY(!gSettings.exists());
        Load_HospitalInfo();
        QVERIFY(gSettings.exists());
        QCOMPARE(gSettings->ShowCF4(), true);
        // No row sets this limit, so 300 is the value that holds without one. The cast gives both
        // sides of the comparison the same type.
        QCOMPARE(gSettings->SystolicMax(), qint16(300));
    }

    // Without a connection nothing is read and nothing fails: the cleared
    // globals stand and the kept ones keep their values.
    void noConnection()
    {
        // The first load fills both groups while the connection is still open. After it closes,
        // gIsShowAmount is false and the name remains, so clearing does not depend on reaching the
        // database.
        firstRun();
        db().close();
        Load_HospitalInfo();
        QCOMPARE(gHospitalName, QStringLiteral("St. Anne's Hospital"));
        QCOMPARE(gIsShowAmount, false);
        // No row for this switch was written, so true is its answer when nothing is stored.
        QCOMPARE(gSettings->RequireAnestSchedule(), true);
    }

    // The demo rows load and give a believable configuration.
    void demoSettings()
    {
        hospitaldb::loadDemoSettings(testdb::owner());
        Load_HospitalInfo();
        // The three texts need only be present, so the demo wording can change freely. The values
        // after them are compared exactly and must change together with the demo rows.
        QVERIFY(!gHospitalName.isEmpty());
        QVERIFY(!gHospitalAddress.isEmpty());
        QVERIFY(!gHospitalCode.isEmpty());
        // The time is kept as text just as stored: "1700" here, "17:00" in firstRun. Code that
        // uses it has to cope with both forms.
        QCOMPARE(gORAfterTime, QStringLiteral("1700"));
        QCOMPARE(gAfterTimeStatHours, 24);
        QCOMPARE(gAllowZeroOnHand, false);
        QCOMPARE(gSettings->ShowSCNurseinSchedule(), true);
        // Differs from the 300 that holds without a row, so it shows that the demo switches were
        // read too.
        QCOMPARE(gSettings->SystolicMax(), qint16(280));
        QCOMPARE(gSettings->ModuleUnderMaintenance(), false);
    }
};

QTEST_MAIN(TestHospitalInfo)
#include "test_hospitalinfo.moc"
