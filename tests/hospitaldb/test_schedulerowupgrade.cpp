// A database of the previous release keeps its operating-room bookings in the
// first layout of the schedule row (doctor codes as SurgeonCode and
// CoSurgeon1Code, names stored beside them). The upgrade must bring those
// rows over so that the schedule code reads them by its own columns, and a
// failing upgrade must leave the old table and version untouched.
#include "hospitaldb/hospitaldb.h"
#include "hospitaldb/migrations.h"
#include "platform/db/connection.h"
#include "support/testdb.h"
#include "support/testowner.h"

#include <QtTest>

namespace {

// Used for the column checks and for dropping the table. The SQL statements in this file spell the
// name out themselves, so a change of name has to be made there too.
const QString kTable = QStringLiteral("SCHEDULE..TBORSCHEDULEDETAILS");
// Both old bookings and the one added after the upgrade fall on this day. The confirmed list is
// asked for it as 06/03/2024.
const QDate kDay(2024, 6, 3);

// A step above every real one that fails on request, after the real steps
// have already changed the schedule table.
bool gFailStep = false;
// Registered as a migration once for the whole run, so it is also a step of the upgrades that are
// meant to succeed. With the flag off it returns without touching the connection.
void failWhenAsked(Connection&)
{
    if (gFailStep)
        throw DbError(QStringLiteral("step failed on purpose"));
}

// Upgrades and changes to the layout go through the owner's connection; the tests read most
// results back through db().
Connection& admin() { return testdb::owner(); }

// The schedule table as the previous release created it.
void createFirstLayout()
{
    const int engine = int(admin().engine());
    // SurgeonCode marks this layout: the tests and cleanup look for that column to tell the old
    // table from the upgraded one.
    admin().execute(hospitaldb::toDialect(QStringLiteral("CREATE TABLE SCHEDULE..TBORSCHEDULEDETAILS ("
                                                         " TransNum VARCHAR(20) NOT NULL PRIMARY KEY, IdNum VARCHAR(20), HospNum VARCHAR(20),"
                                                         " PatientName VARCHAR(150), ProcedureCode VARCHAR(20), ProcedureDesc VARCHAR(250),"
                                                         " SurgeonCode VARCHAR(20), SurgeonName VARCHAR(150),"
                                                         " AnesthesiologistCode VARCHAR(20), AnesthesiologistName VARCHAR(150),"
                                                         " CoSurgeon1Code VARCHAR(20), CoSurgeon1Name VARCHAR(150),"
                                                         " CoSurgeon2Code VARCHAR(20), CoSurgeon2Name VARCHAR(150),"
                                                         " CoSurgeon3Code VARCHAR(20), CoSurgeon3Name VARCHAR(150),"
                                                         " RequestingStation VARCHAR(10), RequestDate DATETIME, RequestedBy VARCHAR(20),"
                                                         " ScheduleDate DATETIME, StartTime DATETIME, Length INT, RoomId VARCHAR(20),"
                                                         " RecordStatus CHAR(1), TimeTag VARCHAR(30), RequestRef VARCHAR(30), Remarks VARCHAR(500),"
                                                         " ORNotified CHAR(1), ORNotifiedUser VARCHAR(20), ORNotifiedDate DATETIME)"),
                                          engine));
    // The old table carries its index too, so the upgrade has to work on a table with an index
    // over RoomId and StartTime.
    admin().execute(hospitaldb::toDialect(QStringLiteral("CREATE INDEX ix_schedule_orscheduledetails_room ON SCHEDULE..TBORSCHEDULEDETAILS (RoomId, StartTime)"),
                                          engine));
}

// Takes exactly 17 values in the order of the column list; a null QVariant is stored as NULL.
// Columns left out, such as CoSurgeon2Code, stay NULL as well.
void addOldRow(const QVariantList& values)
{
    admin().execute(QStringLiteral("INSERT INTO SCHEDULE..TBORSCHEDULEDETAILS (TransNum, IdNum, HospNum, PatientName,"
                                   " ProcedureDesc, SurgeonCode, SurgeonName, AnesthesiologistCode, AnesthesiologistName,"
                                   " CoSurgeon1Code, CoSurgeon1Name, ScheduleDate, StartTime, Length, RoomId, RecordStatus, Remarks)"
                                   " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    values);
}

} // namespace

// initTestCase adds the failing step once, then init rebuilds the old table at version 1 before
// each test, so neither test depends on what the other left behind.
class TestScheduleRowUpgrade : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void upgradeKeepsRowsReadableByTheirNewColumns();
    void failedUpgradeLeavesFirstLayoutAtVersionOne();

private:
    // Version an upgrade must reach here, the test's own step included: one above the program's
    // last real step.
    int m_program = 0;
};

void TestScheduleRowUpgrade::initTestCase()
{
    // The number is worked out before the step is added, which puts it directly after the last
    // real one. Being last, it fails only when the schedule step has already run.
    hospitaldb::registerMigration(hospitaldb::programSchemaVersion() + 1, QStringLiteral("test: fails when asked"), failWhenAsked);
    // Read after registering, so that it takes in the added step; the value from before would be
    // one short of what the upgrade stores.
    m_program = hospitaldb::programSchemaVersion();
    QVERIFY(m_program >= 3); // the schedule row's own step is there
}

void TestScheduleRowUpgrade::init()
{
    // Must be off before createOrUpgrade below, or preparing the database would itself fail.
    gFailStep = false;
    testdb::fresh();
    // Builds the complete current schema first; then just the schedule table is swapped for its
    // old form. The other tables keep their current layout.
    hospitaldb::createOrUpgrade(admin());
    testdb::dropTable(kTable);
    createFirstLayout();
    // Set last, after the full upgrade has stored its own version. The next createOrUpgrade starts
    // from 1 and so runs the later steps again, over tables that mostly have their new layout
    // already.
    admin().execute(QStringLiteral("UPDATE quillmere_schema SET Version = 1"));

    admin().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, LastName, FirstName) VALUES (?, ?, ?)"),
                    {QStringLiteral("D-10"), QStringLiteral("Varga"), QStringLiteral("Ilona")});
    // D-10 and D-20 get catalogue rows so that the confirmed list can look up their names. D-30,
    // the co-surgeon of T-1, has none; his name is checked through the description alone.
    admin().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, LastName, FirstName) VALUES (?, ?, ?)"),
                    {QStringLiteral("D-20"), QStringLiteral("Okafor"), QStringLiteral("Ben")});
    // A confirmed booking with coded doctors and a co-surgeon, and a request
    // whose surgeon was typed by name only.
    addOldRow({QStringLiteral("T-1"), QStringLiteral("ADM-1"), QStringLiteral("H-1"), QStringLiteral("Reyes, Ana"),
               QStringLiteral("Appendectomy"), QStringLiteral("D-10"), QStringLiteral("Varga, Ilona"), QStringLiteral("D-20"),
               QStringLiteral("Okafor, Ben"), QStringLiteral("D-30"), QStringLiteral("Lim, Carl"), QDateTime(kDay, QTime(0, 0)),
               QDateTime(kDay, QTime(8, 30)), 90, QStringLiteral("OR-1"), QStringLiteral("C"), QStringLiteral("fasting")});
    // The null code beside a filled SurgeonName is the case where renaming the code column would
    // lose the surgeon. Status R also keeps this row off the confirmed list.
    addOldRow({QStringLiteral("T-2"), QStringLiteral("ADM-2"), QStringLiteral("H-2"), QStringLiteral("Cruz, Ben"),
               QStringLiteral("Hernia repair"), QVariant(), QStringLiteral("Visiting, Dr"), QVariant(), QVariant(), QVariant(),
               QVariant(), QDateTime(kDay, QTime(0, 0)), QDateTime(kDay, QTime(13, 0)), 60, QStringLiteral("OR-2"),
               QStringLiteral("R"), QVariant()});
}

void TestScheduleRowUpgrade::cleanup()
{
    // Cleared before anything else, so that a test which set it cannot make later schema work
    // fail.
    gFailStep = false;
    // Leave a table of the program's layout for whatever runs next.
    try {
        // True after the failed upgrade, which leaves the old table in place. It is dropped so
        // that restoreSchema does not meet the first layout; after a successful upgrade the column
        // is gone and the table stays.
        if (hospitaldb::hasColumn(admin(), kTable, QStringLiteral("SurgeonCode")))
            testdb::dropTable(kTable);
        testdb::restoreSchema();
    } catch (const DbError&) {
    }
}

void TestScheduleRowUpgrade::upgradeKeepsRowsReadableByTheirNewColumns()
{
    const hospitaldb::SetupResult r = hospitaldb::createOrUpgrade(admin());
    QCOMPARE(r.from, 1);
    QCOMPARE(hospitaldb::storedSchemaVersion(db()), m_program);
    QVERIFY(!hospitaldb::hasColumn(db(), kTable, QStringLiteral("SurgeonCode")));

    // Naming the new columns is a check in itself, since the query fails if one is missing. The
    // order by TransNum puts T-1 first and T-2 after one MoveNext.
    const auto readRows = [] {
        return db().open(QStringLiteral("SELECT TransNum, IdNum, HospNum, PatientName, DoctorID1, DoctorID2, AsstSurgeon1,"
                                        " AsstSurgeon2, RoomID, StartTime, Length, RecordStatus, Remarks, Description, Room, Sex,"
                                        " Age, ScrubNurse, ScheduledDate FROM SCHEDULE..TBORSCHEDULEDETAILS ORDER BY TransNum"));
    };
    RecordSet rs = readRows();
    QCOMPARE(rs.RecordCount(), 2);
    // The codes move by role: SurgeonCode to DoctorID1, AnesthesiologistCode to DoctorID2 and
    // CoSurgeon1Code to AsstSurgeon1.
    QCOMPARE(rs.Fields("DoctorID1").toString(), QStringLiteral("D-10"));
    QCOMPARE(rs.Fields("DoctorID2").toString(), QStringLiteral("D-20"));
    QCOMPARE(rs.Fields("AsstSurgeon1").toString(), QStringLiteral("D-30"));
    // No second co-surgeon was stored, and NULL must stay NULL rather than turn into an empty
    // code.
    QVERIFY(rs.Fields("AsstSurgeon2").isNull());
    QCOMPARE(rs.Fields("HospNum").toString(), QStringLiteral("H-1"));
    QCOMPARE(rs.Fields("RoomID").toString(), QStringLiteral("OR-1"));
    QCOMPARE(rs.Fields("StartTime").toDateTime(), QDateTime(kDay, QTime(8, 30)));
    QCOMPARE(rs.Fields("Length").toInt(), 90);
    QCOMPARE(rs.Fields("Remarks").toString(), QStringLiteral("fasting"));
    // The names have no columns of their own in the new layout's query, so the upgrade gathers
    // them into labelled lines parted by CR LF. For T-2, which has no co-surgeon, that line is
    // left out, while the Anesthesiologist label stays with nothing after it.
    QCOMPARE(rs.Fields("Description").toString(),
             QStringLiteral("Patient Name :Reyes, Ana\r\nProcedure :Appendectomy\r\nSurgeon:Varga, Ilona\r\n"
                            "Anesthesiologist :Okafor, Ben\r\nCo-Surgeon :Lim, Carl"));
    // Room is a different column from RoomID, which holds OR-1 here. The old row has nothing for
    // Room or Sex, and ScheduledDate stays NULL even though ScheduleDate was filled.
    QVERIFY(rs.Fields("Room").isNull());
    QVERIFY(rs.Fields("Sex").isNull());
    QVERIFY(rs.Fields("ScheduledDate").isNull());
    rs.MoveNext();
    QCOMPARE(rs.Fields("TransNum").toString(), QStringLiteral("T-2"));
    QVERIFY(rs.Fields("DoctorID1").isNull());
    QCOMPARE(rs.Fields("RecordStatus").toString(), QStringLiteral("R"));
    // The surgeon known only by name is not lost.
    QCOMPARE(rs.Fields("Description").toString(),
             QStringLiteral("Patient Name :Cruz, Ben\r\nProcedure :Hernia repair\r\nSurgeon:Visiting, Dr\r\nAnesthesiologist :"));

    // The confirmed list names the doctors from their codes.
    RecordSet list = db().call(QStringLiteral("SCHEDULE..sp_List_ConfirmedORSchedule"),
                               {QStringLiteral("0"), QString(), QString(), kDay.toString(QStringLiteral("MM/dd/yyyy"))});
    // T-2 is on the same day but has status R, so T-1 with status C is the one row listed.
    QCOMPARE(list.RecordCount(), 1);
    QCOMPARE(list.Fields("TransNum").toString(), QStringLiteral("T-1"));
    QCOMPARE(list.Fields("Surgeon").toString(), QStringLiteral("Varga, Ilona"));
    QCOMPARE(list.Fields("Anesthesiologist").toString(), QStringLiteral("Okafor, Ben"));

    // The program's own code writes the new layout into the upgraded table.
    db().execute(QStringLiteral("INSERT INTO SCHEDULE..TBORSCHEDULEDETAILS (TransNum, DoctorID1, Room, Sex, Age, StartTime, RecordStatus)"
                                " VALUES (?, ?, ?, ?, ?, ?, ?)"),
                 {QStringLiteral("T-3"), QStringLiteral("D-10"), QStringLiteral("W-12"), QStringLiteral("F"), QStringLiteral("41"),
                  QDateTime(kDay, QTime(15, 0)), QStringLiteral("C")});

    // A second run changes nothing: no description is written twice.
    QCOMPARE(hospitaldb::createOrUpgrade(admin()).from, m_program);
    rs = readRows();
    // The two upgraded rows and T-3. The fresh record set stands on T-1 again, so the description
    // checked next is that booking's.
    QCOMPARE(rs.RecordCount(), 3);
    QVERIFY(rs.Fields("Description").toString().endsWith(QLatin1String("Co-Surgeon :Lim, Carl")));
    QCOMPARE(int(hospitaldb::inspectSchema(db()).status), int(hospitaldb::SchemaStatus::Current));
}

void TestScheduleRowUpgrade::failedUpgradeLeavesFirstLayoutAtVersionOne()
{
    // Set here and not earlier, because init has just run an upgrade that had to succeed.
    gFailStep = true;
    try {
        hospitaldb::createOrUpgrade(admin());
        // Reached only if no exception came; QFAIL then ends the test before the checks below.
        QFAIL("the failing step was not reported");
    } catch (const DbError& e) {
        // The text proves that the test's own step failed, and not a real step before it.
        QVERIFY2(e.Description().contains(QLatin1String("step failed on purpose")), qPrintable(e.Description()));
    }
    // The failed upgrade must have closed its transaction; one left open would carry over into the
    // next work on the owner's connection.
    QCOMPARE(admin().transactionDepth(), 0);
    QCOMPARE(hospitaldb::storedSchemaVersion(db()), 1);
    // The schedule step had already run: its renames and new columns are gone again.
    QVERIFY(hospitaldb::hasColumn(db(), kTable, QStringLiteral("SurgeonCode")));
    // The failing step comes last, so the rollback has to reach back over steps that had already
    // finished, changes of layout included.
    QVERIFY(!hospitaldb::hasColumn(db(), kTable, QStringLiteral("DoctorID1")));
    QVERIFY(!hospitaldb::hasColumn(db(), kTable, QStringLiteral("Description")));
    RecordSet rs = db().open(QStringLiteral("SELECT TransNum, SurgeonCode, SurgeonName FROM SCHEDULE..TBORSCHEDULEDETAILS ORDER BY TransNum"));
    QCOMPARE(rs.RecordCount(), 2);
    QCOMPARE(rs.Fields("SurgeonCode").toString(), QStringLiteral("D-10"));
    rs.MoveNext();
    // The upgrade had folded this name into the description; after the rollback it is back in its
    // own column.
    QCOMPARE(rs.Fields("SurgeonName").toString(), QStringLiteral("Visiting, Dr"));
}

QTEST_MAIN(TestScheduleRowUpgrade)
#include "test_schedulerowupgrade.moc"
