// Schema versions: a new database is stamped with the program's version, an
// older one is upgraded by its administrator with its rows kept, and the
// log-in refuses what it cannot use without ever changing a table.
#include "components/clsCurrentuser.h"
#include "hospitaldb/hospitaldb.h"
#include "hospitaldb/migrations.h"
#include "platform/db/connection.h"
#include "support/envguard.h"
#include "support/testdb.h"
#include "support/testowner.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

namespace {

// The test's own step above every real one: it adds a column, and fails
// after adding it when asked to.
bool gFailStep = false;
// The one table that the test step, the added rows and the dropped columns share, so a single
// query on it shows both the new column and the kept rows.
const QString kStepTable = QStringLiteral("STATION..tbStationLogs");

// Runs inside createOrUpgrade() once initTestCase() has registered it. The column takes NULL and
// has no default, so rows already in the table can stay as they are.
void addTestColumn(Connection& c)
{
    hospitaldb::addColumn(c, kStepTable, QStringLiteral("UpgradeNote VARCHAR(20) NULL"));
    // The throw comes after the column is added, not before: a failed upgrade then has a real
    // table change to take back, which failedUpgradeLeavesDatabaseAsItWas() looks for.
    if (gFailStep)
        throw DbError(QStringLiteral("step failed on purpose"));
}

// What the administrator does, as the schema's owner.
Connection& admin() { return testdb::owner(); }

// Changes the recorded number only; the tables keep the shape they have. A test that wants a true
// older database must therefore also drop what the newer version brought. Throws DbError when the
// version table is gone, which init() expects.
void stamp(int version)
{
    admin().execute(QStringLiteral("UPDATE quillmere_schema SET Version = ?"), {version});
}

// Writes through the client's connection, not the owner's. The fixed remark and time are what the
// tests compare after an upgrade, so change them in both places.
void addRow(const QString& idnum)
{
    db().execute(QStringLiteral("INSERT INTO STATION..tbStationLogs (Idnum, Remarks, Transdate) VALUES (?, ?, ?)"),
                 {idnum, QStringLiteral("before the upgrade"), QDateTime(QDate(2024, 3, 1), QTime(9, 30))});
}

} // namespace

// QtTest runs the slots in the order declared, with init() and cleanup() around each test and
// around each row of a test that has a _data slot. All tests share one database, so each may
// damage it and leave the repair to the next init().
class TestSchemaVersions : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void newDatabaseIsStamped();
    void upgradeKeepsRows();
    void failedUpgradeLeavesDatabaseAsItWas();
    void logInRefuses_data();
    void logInRefuses();
    void foreignOrEmptyFileRefused_data();
    void foreignOrEmptyFileRefused();
    void columnAddedLaterIsAddedOnUpgrade();
    void firstReleaseDatabaseReadsAsVersionOne();
    void demoDatabaseUpgradesItself();
    void clientRoleWithoutDdlWorks();
    void dbsetupCreatesUpgradesAndRefuses();

private:
    // The version of the program's real steps; the quillmere-dbsetup process, which knows nothing
    // of the test's step, works at this one.
    int m_previous = 0;
    // The version with the test's step on top, which everything inside this process takes as the
    // program's own.
    int m_program = 0;
};

void TestSchemaVersions::initTestCase()
{
    m_previous = hospitaldb::programSchemaVersion();
    // The version is read before this call because registering a step raises it: were the real
    // steps to end at 4, this one would be 5. The registration outlasts a single test, so it is
    // made once here and not in init().
    hospitaldb::registerMigration(m_previous + 1, QStringLiteral("test: upgrade note"), addTestColumn);
    m_program = hospitaldb::programSchemaVersion();
    QCOMPARE(m_program, m_previous + 1);
}

void TestSchemaVersions::init()
{
    gFailStep = false;
    // Whatever the last test left (an older stamp, a table dropped), every
    // test starts from a whole database at the program's version.
    testdb::spec();
    // cleanup() closes the connection when a test left it on another database, so it may have to
    // be opened again here.
    if (!db().isOpen())
        db().connect(testdb::spec());
    // The "newer" row of logInRefuses() leaves a stamp 3 above the program's version. Stamping
    // first lets the set-up below start from the program's own number whatever was left.
    try {
        stamp(m_program);
    } catch (const DbError&) {
        // a test dropped the version table: the set-up below makes it again
    }
    hospitaldb::createOrUpgrade(admin());
    // The tests count rows exactly, such as 2 in upgradeKeepsRows(), so each must start without
    // the rows of the last one. This follows the set-up because a table may have been missing
    // until then.
    testdb::fresh();
}

void TestSchemaVersions::cleanup()
{
    // A failed check returns from the test at once, so the flag cannot be left to the end of the
    // test that set it.
    gFailStep = false;
    // Being open is not enough: the connection may be on a temporary file or logged in as the
    // client role, and the next test would then work in the wrong place.
    if (!db().isOpen() || db().spec() != testdb::spec())
        db().close(); // the next init() reopens the test database
}

void TestSchemaVersions::newDatabaseIsStamped()
{
    QCOMPARE(hospitaldb::storedSchemaVersion(db()), m_program);
    const hospitaldb::SchemaCheck check = hospitaldb::inspectSchema(db());
    // Compared as int so that a mismatch prints both values.
    QCOMPARE(int(check.status), int(hospitaldb::SchemaStatus::Current));
    QVERIFY(check.message().isEmpty());
}

void TestSchemaVersions::upgradeKeepsRows()
{
    // A database at the previous version, missing the step's column and a
    // table that a newer topic brought.
    stamp(m_previous);
    // The column may or may not be there: a new database is stamped without the step having run,
    // and init() restamps without running it. Dropping it blindly would fail in the first case.
    if (hospitaldb::hasColumn(db(), kStepTable, QStringLiteral("UpgradeNote")))
        admin().execute(QStringLiteral("ALTER TABLE STATION..tbStationLogs DROP COLUMN UpgradeNote"));
    testdb::dropTable(QStringLiteral("STATION..tbNurseSetup"));
    addRow(QStringLiteral("A-1"));
    addRow(QStringLiteral("A-2"));
    QCOMPARE(int(hospitaldb::inspectSchema(db()).status), int(hospitaldb::SchemaStatus::Older));

    const hospitaldb::SetupResult r = hospitaldb::createOrUpgrade(admin());
    QCOMPARE(r.from, m_previous);
    QCOMPARE(r.to, m_program);
    QCOMPARE(hospitaldb::storedSchemaVersion(db()), m_program);
    QVERIFY(hospitaldb::hasColumn(db(), kStepTable, QStringLiteral("UpgradeNote")));
    // A count of 0 says two things: the dropped table is back, since the query would otherwise
    // throw, and it was made empty.
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM STATION..tbNurseSetup")).toInt(), 0);
    RecordSet rs = db().open(QStringLiteral("SELECT Idnum, Remarks, Transdate, UpgradeNote FROM STATION..tbStationLogs ORDER BY Idnum"));
    QCOMPARE(rs.RecordCount(), 2);
    QCOMPARE(rs.Fields("Idnum").toString(), QStringLiteral("A-1"));
    QCOMPARE(rs.Fields("Remarks").toString(), QStringLiteral("before the upgrade"));
    QCOMPARE(rs.Fields("Transdate").toDateTime(), QDateTime(QDate(2024, 3, 1), QTime(9, 30)));
    // NULL shows that the step added the column to existing rows without inventing a value.
    QVERIFY(rs.Fields("UpgradeNote").isNull());
    QCOMPARE(int(hospitaldb::inspectSchema(db()).status), int(hospitaldb::SchemaStatus::Current));

    // Running it again changes nothing.
    const hospitaldb::SetupResult again = hospitaldb::createOrUpgrade(admin());
    QCOMPARE(again.from, m_program);
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM STATION..tbStationLogs")).toInt(), 2);
}

void TestSchemaVersions::failedUpgradeLeavesDatabaseAsItWas()
{
    stamp(m_previous);
    if (hospitaldb::hasColumn(db(), kStepTable, QStringLiteral("UpgradeNote")))
        admin().execute(QStringLiteral("ALTER TABLE STATION..tbStationLogs DROP COLUMN UpgradeNote"));
    testdb::dropTable(QStringLiteral("STATION..tbNurseSetup"));
    addRow(QStringLiteral("A-1"));
    gFailStep = true;
    try {
        hospitaldb::createOrUpgrade(admin());
        QFAIL("the failing step was not reported");
    } catch (const DbError& e) {
        QVERIFY2(e.Description().contains(QLatin1String("step failed on purpose")), qPrintable(e.Description()));
        QVERIFY2(e.Description().contains(QString::number(m_program)), qPrintable(e.Description()));
    }
    // The owner's connection is used again by later tests; a transaction left open would take
    // their statements into it.
    QCOMPARE(admin().transactionDepth(), 0);
    QCOMPARE(hospitaldb::storedSchemaVersion(db()), m_previous);
    // The step had already added this column when it threw, so its absence shows the change was
    // rolled back and not merely left unrecorded.
    QVERIFY(!hospitaldb::hasColumn(db(), kStepTable, QStringLiteral("UpgradeNote")));
    QVERIFY(hospitaldb::inspectSchema(db()).status == hospitaldb::SchemaStatus::Older);
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM STATION..tbStationLogs")).toInt(), 1);
}

// A column added to an existing table's CREATE TABLE without a migration of
// its own: the database at the program's version is incomplete, and the
// upgrade adds the column, keeping the rows.
void TestSchemaVersions::columnAddedLaterIsAddedOnUpgrade()
{
    addRow(QStringLiteral("A-1"));
    // The stamp stays at the program's version, so the comparison of versions finds nothing; only
    // the look at the columns can report Incomplete.
    admin().execute(QStringLiteral("ALTER TABLE STATION..tbStationLogs DROP COLUMN Hostname"));
    const hospitaldb::SchemaCheck check = hospitaldb::inspectSchema(db());
    QCOMPARE(int(check.status), int(hospitaldb::SchemaStatus::Incomplete));
    QVERIFY2(check.message().contains(QLatin1String("tbstationlogs.Hostname")), qPrintable(check.message()));

    hospitaldb::createOrUpgrade(admin());
    QCOMPARE(int(hospitaldb::inspectSchema(db()).status), int(hospitaldb::SchemaStatus::Current));
    RecordSet rs = db().open(QStringLiteral("SELECT Idnum, Remarks, Hostname FROM STATION..tbStationLogs"));
    QCOMPARE(rs.RecordCount(), 1);
    QCOMPARE(rs.Fields("Remarks").toString(), QStringLiteral("before the upgrade"));
    QVERIFY(rs.Fields("Hostname").isNull());
}

void TestSchemaVersions::logInRefuses_data()
{
    QTest::addColumn<int>("offset"); // stored version minus the program's
    QTest::addColumn<bool>("dropTable");
    // The whole message is compared, both numbers included. Were the program's version 5, "older"
    // would name 4 and 5, and "newer" 8 and 5.
    QTest::addColumn<QString>("message");
    const int m = m_program; // with the step initTestCase added
    QTest::newRow("older") << -1 << false
                           << QStringLiteral("The hospital database is at version %1; this program needs version %2. "
                                             "Ask your administrator to run quillmere-dbsetup.")
                                  .arg(m - 1)
                                  .arg(m);
    QTest::newRow("newer") << 3 << false
                           << QStringLiteral("The hospital database is at version %1; this program needs version %2. "
                                             "Ask your administrator for the program that matches it.")
                                  .arg(m + 3)
                                  .arg(m);
    // An offset of 0 keeps the versions equal, so the missing table alone must cause the refusal.
    QTest::newRow("a topic's table missing") << 0 << true
                                             << QStringLiteral("The hospital database lacks tables or columns this program needs (STATION..tbNurseSetup). "
                                                               "Ask your administrator to run quillmere-dbsetup.");
}

void TestSchemaVersions::logInRefuses()
{
    QFETCH(int, offset);
    QFETCH(bool, dropTable);
    QFETCH(QString, message);
    stamp(m_program + offset);
    if (dropTable)
        testdb::dropTable(QStringLiteral("STATION..tbNurseSetup"));
    // The log-in has to open the database itself, through the variable set below, and not find the
    // test's connection already open.
    db().close();

    EnvGuard env("QUILLMERE_DATABASE");
    qputenv("QUILLMERE_DATABASE", testdb::spec().toUtf8());
    try {
        clsCurrentuser::openDatabase();
        QFAIL("the log-in accepted the database");
    } catch (const DbError& e) {
        QCOMPARE(e.Description(), message);
    }
    QVERIFY(!db().isOpen());
    // Nothing was changed on the way.
    db().connect(testdb::spec());
    QCOMPARE(hospitaldb::storedSchemaVersion(db()), m_program + offset);
    // The table is still missing, so the refused log-in did not quietly make it again.
    if (dropTable)
        QVERIFY(!hospitaldb::inspectSchema(db()).missing.isEmpty());
}

void TestSchemaVersions::foreignOrEmptyFileRefused_data()
{
    QTest::addColumn<QString>("kind");
    // Only part of the message, without the file's path, which differs on each run.
    QTest::addColumn<QString>("fragment");
    QTest::newRow("0-byte file") << "empty"
                                 << "is empty (0 bytes): it is not a hospital database";
    QTest::newRow("another program's database") << "foreign"
                                                << "is not a hospital database of this program";
    QTest::newRow("database without tables") << "bare"
                                             << "holds no tables yet";
}

void TestSchemaVersions::foreignOrEmptyFileRefused()
{
    SKIP_UNLESS_SQLITE();
    QFETCH(QString, kind);
    QFETCH(QString, fragment);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("other.db"));
    if (kind == QLatin1String("empty")) {
        QFile f(path);
        // Opening for writing creates the file, and nothing is written, so it stays at 0 bytes.
        QVERIFY(f.open(QIODevice::WriteOnly));
    } else {
        Connection other(QStringLiteral("other"));
        other.connect(path, true);
        if (kind == QLatin1String("foreign"))
            other.execute(QStringLiteral("CREATE TABLE invoices (id INTEGER, total REAL)"));
    }
    const qint64 sizeBefore = QFileInfo(path).size();

    EnvGuard env("QUILLMERE_DATABASE");
    qputenv("QUILLMERE_DATABASE", path.toUtf8());
    db().close();
    try {
        clsCurrentuser::openDatabase();
        QFAIL("the log-in accepted the file");
    } catch (const DbError& e) {
        QVERIFY2(e.Description().contains(fragment), qPrintable(e.Description()));
    }
    // The program never fills a file that is not its database.
    Connection setup(QStringLiteral("setup"));
    // The set-up refuses at different points: a 0-byte file already at connect(), another
    // program's database only at createOrUpgrade(), since it opens normally.
    if (kind == QLatin1String("empty")) {
        QVERIFY_THROWS_EXCEPTION(DbError, setup.connect(path, true));
        QCOMPARE(QFileInfo(path).size(), 0);
    } else if (kind == QLatin1String("foreign")) {
        setup.connect(path);
        QVERIFY_THROWS_EXCEPTION(DbError, hospitaldb::createOrUpgrade(setup));
        // Still 1, the invoices table alone; a single table made by the set-up would give 2.
        QCOMPARE(setup.scalar(QStringLiteral("select count(*) from sqlite_master where type = 'table'")).toInt(), 1);
    }
    Q_UNUSED(sizeBefore);
}

void TestSchemaVersions::firstReleaseDatabaseReadsAsVersionOne()
{
    // Made before versions were kept: the hospital's tables, no version table.
    admin().execute(QStringLiteral("DROP TABLE quillmere_schema"));
    // Without a version table, but with the hospital's tables present, the answer is 1 and not an
    // error, so the upgrade runs each later step.
    QCOMPARE(hospitaldb::storedSchemaVersion(admin()), 1);
    const hospitaldb::SetupResult r = hospitaldb::createOrUpgrade(admin());
    QCOMPARE(r.from, 1);
    QCOMPARE(hospitaldb::storedSchemaVersion(db()), m_program);
}

void TestSchemaVersions::demoDatabaseUpgradesItself()
{
    SKIP_UNLESS_SQLITE();
    EnvGuard data("XDG_DATA_HOME");
    EnvGuard env("QUILLMERE_DATABASE");
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    qunsetenv("QUILLMERE_DATABASE");
    const QString path = clsCurrentuser::defaultDemoDatabasePath();
    // Checked before anything is opened, so a wrong path stops the test before it touches the demo
    // database of whoever runs it.
    QVERIFY(path.startsWith(home.path()));

    clsCurrentuser::openDatabase(); // made on first start
    QCOMPARE(hospitaldb::storedSchemaVersion(db()), m_program);
    const int patients = db().scalar(QStringLiteral("SELECT count(*) FROM PATIENT_DATA..tbPatient")).toInt();
    QVERIFY(patients > 0);
    stamp(m_previous);
    // A new database gets the program's stamp without the step being run, so the column seen after
    // the next opening can only come from the upgrade.
    QVERIFY(!hospitaldb::hasColumn(db(), kStepTable, QStringLiteral("UpgradeNote")));
    db().close();

    bool demo = false;
    clsCurrentuser::openDatabase(&demo);
    QVERIFY(demo);
    QCOMPARE(hospitaldb::storedSchemaVersion(db()), m_program);
    QVERIFY(hospitaldb::hasColumn(db(), kStepTable, QStringLiteral("UpgradeNote")));
    // The same count as before: the upgrade kept the demo patients and did not fill them in a
    // second time.
    QCOMPARE(db().scalar(QStringLiteral("SELECT count(*) FROM PATIENT_DATA..tbPatient")).toInt(), patients);
    db().close();
}

void TestSchemaVersions::clientRoleWithoutDdlWorks()
{
    SKIP_UNLESS_POSTGRES();
    // Roles belong to the whole PostgreSQL server, not to one database, so the process id keeps
    // test programs running side by side apart.
    const QString role = QStringLiteral("qmtest_client_%1").arg(QCoreApplication::applicationPid());
    admin().execute(QStringLiteral("DROP ROLE IF EXISTS %1").arg(role));
    admin().execute(QStringLiteral("CREATE ROLE %1 LOGIN").arg(role));
    hospitaldb::grantApplicationRole(admin(), role);
    // Up to PostgreSQL 14 every role may create tables in schema public through PUBLIC, a right
    // this role would otherwise hold without having been granted it.
    admin().execute(QStringLiteral("REVOKE CREATE ON SCHEMA public FROM PUBLIC"));
    QUrl url(testdb::ownerSpec());
    url.setUserName(role);

    EnvGuard env("QUILLMERE_DATABASE");
    qputenv("QUILLMERE_DATABASE", url.toString().toUtf8());
    db().close();
    clsCurrentuser::openDatabase();
    // Without this the test could pass while still connected as the owner, who may do everything.
    QCOMPARE(db().userName(), role);
    db().execute(QStringLiteral("INSERT INTO STATION..tbStationLogs (Idnum, Remarks, Transdate) VALUES (?, ?, ?)"),
                 {QStringLiteral("R-1"), QStringLiteral("by the client role"), QDateTime(QDate(2024, 5, 2), QTime(8, 0))});
    db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoDiet (DietID, Diet) VALUES (?, ?)"),
                 {QStringLiteral("R-1"), QStringLiteral("by the client role")});
    db().execute(QStringLiteral("UPDATE BUILD_FILE..tbCoDiet SET Diet = ? WHERE DietID = ?"), {QStringLiteral("changed"), QStringLiteral("R-1")});
    QCOMPARE(db().scalar(QStringLiteral("SELECT Diet FROM BUILD_FILE..tbCoDiet WHERE DietID = ?"), {QStringLiteral("R-1")}).toString(),
             QStringLiteral("changed"));
    // The role really holds no right to change tables.
    QVERIFY_THROWS_EXCEPTION(DbError, db().execute(QStringLiteral("CREATE TABLE STATION..tbIntruder (x INT)")));
    QVERIFY_THROWS_EXCEPTION(DbError, db().execute(QStringLiteral("ALTER TABLE STATION..tbStationLogs ADD COLUMN x INT")));
    db().close();
    // PostgreSQL refuses to drop a role that still holds privileges, so these go first.
    admin().execute(QStringLiteral("DROP OWNED BY %1").arg(role));
    admin().execute(QStringLiteral("DROP ROLE %1").arg(role));
}

void TestSchemaVersions::dbsetupCreatesUpgradesAndRefuses()
{
    SKIP_UNLESS_SQLITE();
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/quillmere-dbsetup");
    if (!QFileInfo::exists(program))
        QSKIP("quillmere-dbsetup is not built beside the tests");
    QTemporaryDir dir;
    auto run = [&](const QStringList& args, QString* output) {
        QProcess p;
        // Both output channels are read as one, so the checks need not know which one a message
        // was written to.
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(program, args);
        const bool finished = p.waitForFinished(120000);
        *output = QString::fromUtf8(p.readAll());
        if (!finished)
            return -1; // still running: no exit code to read
        return p.exitCode();
    };
    QString out;
    const QString path = dir.filePath(QStringLiteral("new.db"));
    QCOMPARE(run({path, QStringLiteral("--demo")}, &out), 0);
    // The previous version, not the current one: the test's step is registered in this process
    // only, and the child program has just the real steps.
    QVERIFY2(out.contains(QStringLiteral("Schema version %1 created").arg(m_previous)), qPrintable(out));
    // No read or write right for group or others may remain. Mode 0600 leaves nothing under this
    // mask, while 0644 would leave the two read bits.
    QCOMPARE(QFile::permissions(path) & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther),
             QFileDevice::Permissions());
    QCOMPARE(run({path}, &out), 0);
    QVERIFY2(out.contains(QLatin1String("already at version")), qPrintable(out));
    // Demo rows are not added to a database that has some; the plain run above, on the same file,
    // succeeds.
    QCOMPARE(run({path, QStringLiteral("--demo")}, &out), 1);
    QVERIFY2(out.contains(QLatin1String("already holds rows")), qPrintable(out));

    const QString empty = dir.filePath(QStringLiteral("empty.db"));
    {
        QFile f(empty);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QCOMPARE(run({empty}, &out), 1);
    QVERIFY2(out.contains(QLatin1String("0 bytes")), qPrintable(out));
    // Refused and also untouched: the file was not turned into a database on the way.
    QCOMPARE(QFileInfo(empty).size(), 0);
}

QTEST_MAIN(TestSchemaVersions)
#include "test_schemaversions.moc"
