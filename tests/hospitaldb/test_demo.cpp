// The demo hospital loads on an empty database and hangs together: every
// admission and visit can be read through the patient-search component.
#include "components/clsCurrentuser.h"
#include "components/clsPatientSearch.h"
#include "entry/servicepricing.h"
#include "shared/clsSettings.h"
#include "shared/globals.h"
#include "shared/modHospitalInfo.h"
#include "hospitaldb/demo/democlient.h"
#include "hospitaldb/hospitaldb.h"
#include "platform/db/connection.h"
#include "support/testowner.h"
#include "support/testdb.h"
#include "platform/db/clock.h"

#include <QtTest>

// Each test loads the demo hospital with hospitaldb::loadDemoData and then judges the outcome,
// either by SQL over db() or through the classes the program itself uses for patient search,
// log-in, settings and pricing. A _data function supplies rows of inputs and expected results to
// the test of the same name, which fetches them with QFETCH. The tests share the database behind
// db() and testdb::owner(), so init() renews it before they run. No load is shared between tests:
// a new one has to call loadDemoData before it queries. The same holds for setDemoSwitch, which is
// called after the load it changes.
class TestDemo : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    // Qt Test calls init() before each test function and again before each data row. The load
    // depends on this: a second loadDemoData into the same database throws, as
    // failedLoadLeavesNothing() shows.
    void init() { testdb::fresh(); }
    void counts_data();
    void counts();
    void everyRecordReadsWhole();
    void usersLogIn_data();
    void usersLogIn();
    void failedLoadLeavesNothing();
    void todayIsTodayWhateverTheHour_data();
    void todayIsTodayWhateverTheHour();
    void clientCodeIsTheHospitals();
    void switchesAreSet_data();
    void switchesAreSet();
    void unknownSwitchKeyIsRefused();
    void afterTimeRateApplies();
};

void TestDemo::initTestCase()
{
}

// Each row is a query that yields one number, with the lowest and highest number accepted, both
// inclusive. Wide ranges such as 30 to 1000 let the demo grow without touching the test. Rows with
// 0 and 0 count records that break a link between tables, so a single stray record fails them.
void TestDemo::counts_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("atLeast");
    QTest::addColumn<int>("atMost");
    QTest::newRow("in-patients") << "SELECT count(*) FROM PATIENT_DATA..tbPatient" << 30 << 1000;
    QTest::newRow("not yet discharged") << "SELECT count(*) FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL" << 20 << 1000;
    QTest::newRow("billed") << "SELECT count(*) FROM PATIENT_DATA..tbPatient WHERE BillingDate IS NOT NULL" << 2 << 1000;
    // No admission can count both here and in the row above, since that one needs a billing date
    // and this one needs it to be NULL.
    QTest::newRow("discharge date, not billed")
        << "SELECT count(*) FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NOT NULL AND BillingDate IS NULL" << 2 << 1000;
    // The inner join keeps only admissions whose account number is found among the companies. The
    // others carry the patient's own hospital number as account, which everyRecordReadsWhole()
    // accepts as the alternative to a company.
    QTest::newRow("paid by a company")
        << "SELECT count(*) FROM PATIENT_DATA..tbPatient P JOIN BUILD_FILE..tbCoCompany C ON C.AccountNum = P.AccountNum" << 3 << 1000;
    // DISTINCT counts classes, not admissions, so thirty patients in one class would give 1. The
    // equal limits ask for exactly five classes in use.
    QTest::newRow("room classes of admissions")
        << "SELECT count(DISTINCT R.RoomClassID) FROM PATIENT_DATA..tbPatient P JOIN BUILD_FILE..tbCoRoom R ON R.RoomID = P.RoomID" << 5 << 5;
    // The LEFT JOIN keeps admissions that find no room and fills the room's columns with NULL,
    // which is what the WHERE then picks out. An admission with a NULL RoomID is caught as well.
    QTest::newRow("admissions without a room")
        << "SELECT count(*) FROM PATIENT_DATA..tbPatient P LEFT JOIN BUILD_FILE..tbCoRoom R ON R.RoomID = P.RoomID WHERE R.RoomID IS NULL"
        << 0 << 0;
    QTest::newRow("admissions without history")
        << "SELECT count(*) FROM PATIENT_DATA..tbPatient P LEFT JOIN PATIENT_DATA..tbPatientHistory H ON H.IDNum = P.IdNum WHERE H.IDNum IS NULL"
        << 0 << 0;
    QTest::newRow("visits") << "SELECT count(*) FROM PATIENT_DATA..tbOutPatient" << 10 << 10;
    // Together with the row above, this means that every visit number ends in B: ten visits in
    // all, ten with that ending.
    QTest::newRow("visit numbers ending in B") << "SELECT count(*) FROM PATIENT_DATA..tbOutPatient WHERE IdNum LIKE '%B'" << 10 << 10;
    QTest::newRow("ER visits") << "SELECT count(*) FROM PATIENT_DATA..tbERMaster" << 1 << 10;
    QTest::newRow("users of the operating room")
        << "SELECT count(*) FROM PASSWORD..tbpasswordmain WHERE OriginalDepartment = '29'" << 4 << 100;
    // SQL's <> is not true for NULL, so a user without a department is counted neither here nor in
    // the row above.
    QTest::newRow("users of other departments")
        << "SELECT count(*) FROM PASSWORD..tbpasswordmain WHERE OriginalDepartment <> '29'" << 1 << 100;
    QTest::newRow("doctors") << "SELECT count(*) FROM BUILD_FILE..tbCoDoctor" << 8 << 100;
    QTest::newRow("stations") << "SELECT count(*) FROM BUILD_FILE..tbCoStation" << 3 << 100;
    QTest::newRow("patients without an admission or visit")
        << "SELECT count(*) FROM PATIENT_DATA..tbMaster M WHERE NOT EXISTS (SELECT 1 FROM PATIENT_DATA..tbPatient P WHERE P.HospNum = M.HospNum) "
           "AND NOT EXISTS (SELECT 1 FROM PATIENT_DATA..tbOutPatient O WHERE O.HospNum = M.HospNum)"
        << 0 << 0;
    // A procedure line offers the procedures of the catalogue.
    QTest::newRow("procedures missing from the procedure list")
        << "SELECT count(*) FROM BUILD_FILE..tbCoOtherRevenue O WHERE O.OtherSectionID = 'OR' AND O.SectionID = 'PRC' "
           "AND NOT EXISTS (SELECT 1 FROM BUILD_FILE..tbCoORProcedures P WHERE P.ItemID = O.OtherRevenueID)"
        << 0 << 0;
    // This is the reverse of the row above. The test for 'PRC' belongs in the ON clause: there, an
    // entry whose item exists only under another section stays unmatched and is counted. Moved to
    // the WHERE it would demand 'PRC' and NULL of the same joined row, and the count would be 0
    // whatever the data.
    QTest::newRow("procedure list entries that are no procedure")
        << "SELECT count(*) FROM BUILD_FILE..tbCoORProcedures P LEFT JOIN BUILD_FILE..tbCoOtherRevenue O "
           "ON O.OtherRevenueID = P.ItemID AND O.SectionID = 'PRC' WHERE O.OtherRevenueID IS NULL"
        << 0 << 0;
    // The board's admitted patients are the admissions they name.
    QTest::newRow("board rows of admissions that do not match")
        << "SELECT count(*) FROM SCHEDULE..TBORSCHEDULEDETAILS S WHERE ISNULL(S.IdNum, '') <> '' AND NOT EXISTS ("
           "SELECT 1 FROM PATIENT_DATA..tbPatient P JOIN PATIENT_DATA..tbMaster M ON M.HospNum = P.HospNum "
           "WHERE P.IdNum = S.IdNum AND P.HospNum = S.HospNum AND P.RoomID = S.Room AND M.Sex = S.Sex AND P.DcrDate IS NULL)"
        << 0 << 0;
    // ISNULL turns a missing age into an empty one, so both forms count as having no age. Rows
    // with a status other than 'C' are not looked at.
    QTest::newRow("board rows without age")
        << "SELECT count(*) FROM SCHEDULE..TBORSCHEDULEDETAILS WHERE RecordStatus = 'C' AND ISNULL(Age, '') = ''" << 0 << 0;
    // An assignment is counted if either half fails: no room with both the same ID and the same
    // name, or no procedure with its code. The room's ID is cast to text because the assignment
    // holds it as text.
    QTest::newRow("room assignments of rooms or procedures that do not exist")
        << "SELECT count(*) FROM SCHEDULE..tbProcedureRoom A WHERE NOT EXISTS (SELECT 1 FROM SCHEDULE..tbORRoom R WHERE CAST("
           "R.RoomID AS VARCHAR(20)) = A.RoomID AND R.RoomName = A.RoomName) OR NOT EXISTS (SELECT 1 FROM BUILD_FILE..tbCoORProcedures P "
           "WHERE P.ItemID = A.Code)"
        << 0 << 0;
    // The row above would also pass on an empty table, so at least one assignment has to exist for
    // it to mean something.
    QTest::newRow("room assignments") << "SELECT count(*) FROM SCHEDULE..tbProcedureRoom" << 1 << 100;
    // A verified result waiting on the ward can be printed.
    QTest::newRow("verified laboratory results without a result")
        << "SELECT count(*) FROM STATION..tbNurseResultsAutoPrint A WHERE A.DepartmentID = 'LB' AND NOT EXISTS ("
           "SELECT 1 FROM LABORATORY..tbLabResults R WHERE R.RequestNum = A.RequestNum AND R.IdNum = A.IdNum)"
        << 0 << 0;
    // Departments other than 'LB' may have their result in one of three tables, and a match in one
    // is enough. UNION ALL suffices because EXISTS only asks whether there is a row, so duplicates
    // do no harm.
    QTest::newRow("verified radiology results without a result")
        << "SELECT count(*) FROM STATION..tbNurseResultsAutoPrint A WHERE A.DepartmentID <> 'LB' AND NOT EXISTS ("
           "SELECT 1 FROM RADIOLOGY..tbXRResult R WHERE R.RequestNum = A.RequestNum AND R.IdNum = A.IdNum UNION ALL "
           "SELECT 1 FROM RADIOLOGY..tbCTResult R WHERE R.RequestNum = A.RequestNum AND R.IdNum = A.IdNum UNION ALL "
           "SELECT 1 FROM RADIOLOGY..tbUlResult R WHERE R.RequestNum = A.RequestNum AND R.IdNum = A.IdNum)"
        << 0 << 0;
    QTest::newRow("departments of the verified results")
        << "SELECT count(DISTINCT DepartmentID) FROM STATION..tbNurseResultsAutoPrint WHERE PrintedDate IS NULL" << 4 << 4;
    // The list holds seven codes and exactly seven rows must match, so a code that is missing
    // gives 6 and one entered twice gives 8.
    QTest::newRow("clinical departments")
        << "SELECT count(*) FROM STATION..tbNurseOtherDepartments WHERE RevenueID IN ('LB', 'XR', 'US', 'PH', 'CS', 'MD', 'OX')"
        << 7 << 7;
    QTest::newRow("admissions with a precaution text")
        << "SELECT count(*) FROM PATIENT_DATA..tbPatientHistory H JOIN PATIENT_DATA..tbPatient P ON P.IdNum = H.IDNum "
           "WHERE P.DcrDate IS NULL AND ISNULL(H.Precautions, '') <> ''"
        << 1 << 100;
    // The inner query yields one row per patient with more than one admission, so a patient
    // confined three times still counts once.
    QTest::newRow("patients confined twice")
        << "SELECT count(*) FROM (SELECT HospNum FROM PATIENT_DATA..tbPatient GROUP BY HospNum HAVING count(*) > 1) X" << 1 << 100;
    QTest::newRow("cardiovascular cases in the log book")
        << "SELECT count(*) FROM STATION..tbNurseLogBook L JOIN PATIENT_DATA..tbPatient P ON P.IdNum = L.IDNum "
           "JOIN BUILD_FILE..tbCoOtherRevenue O ON O.OtherRevenueID = L.ItemID AND O.SectionID = 'PRC' "
           "WHERE P.isCVOR = 1 AND L.RevenueID = 'OR' AND L.RecordStatus = 'X'"
        << 1 << 100;
    // Each panic value opens the result it names, on the patient's chart.
    QTest::newRow("panic values without their result")
        << "SELECT count(*) FROM STATION..tbNursePanicValues V WHERE NOT EXISTS (SELECT 1 FROM LABORATORY..tbLabResults R "
           "WHERE R.IdNum = V.IdNum AND R.RequestNum = V.RequestNum AND R.Reference = V.ReferenceNum)"
        << 0 << 0;
}

// The number found goes into the failure message, because QVERIFY2 by itself would not show by how
// much the range was missed.
void TestDemo::counts()
{
    QFETCH(QString, sql);
    QFETCH(int, atLeast);
    QFETCH(int, atMost);
    hospitaldb::loadDemoData(testdb::owner());
    const int n = db().scalar(sql).toInt();
    QVERIFY2(n >= atLeast && n <= atMost, qPrintable(QStringLiteral("%1 rows").arg(n)));
}

// Walks the admission and visit numbers in order and opens each through clsPatientSearch, so a
// broken link to a doctor, room, station or history shows up as an empty field. An empty list
// would pass without a check; the minimum counts in counts_data() rule that out.
void TestDemo::everyRecordReadsWhole()
{
    hospitaldb::loadDemoData(testdb::owner());
    clsPatientSearch ps;
    QString server;
    QVERIFY(ps.InitConnection(db(), server));
    // Taken after the load, so an admission the demo dates at its own moment of loading is not
    // later than now.
    const QDateTime now = Clock::now();
    RecordSet ids = db().open("SELECT IdNum FROM PATIENT_DATA..tbPatient ORDER BY IdNum");
    for (; !ids.Eof(); ids.MoveNext()) {
        QString id = ids.Fields("IdNum").toString();
        QVERIFY(ps.ValidateAdmission(id));
        const AdmissionRecord& a = ps.Admission();
        QVERIFY2(!a.Patient.LastName.isEmpty() && !a.AttendingDoctor1.CompleteName.isEmpty() && !a.Room.RoomClassID.isEmpty()
                     && a.Room.RoomRate > 0 && !a.History.AdmittingDiagnosis.isEmpty() && !a.Room.Station.Description.isEmpty(),
                 qPrintable(id));
        // The window is open at the far end: with now at 10 March 2026 12:00, an admission must be
        // later than 9 January 12:00 and not after now.
        QVERIFY2(a.AdmissionDate.isValid() && a.AdmissionDate <= now && a.AdmissionDate > now.addDays(-60), qPrintable(id));
        // A patient who is still admitted has no valid discharge date and passes by the first
        // half. Only a real date is compared with the admission.
        QVERIFY(!a.DischargeDate.isValid() || a.DischargeDate >= a.AdmissionDate);
        QVERIFY(a.Account.AccountNumber == a.HospitalNumber || !a.Account.Company.isEmpty());
    }
    RecordSet visits = db().open("SELECT IdNum FROM PATIENT_DATA..tbOutPatient ORDER BY IdNum");
    for (; !visits.Eof(); visits.MoveNext()) {
        QString id = visits.Fields("IdNum").toString(), hosp;
        QVERIFY(ps.PatientClass().clsOutPatient().OpenOutPatient(id, hosp));
        // The visit is read from the same object that OpenOutPatient was just called on, so the
        // fields belong to this id only after that call.
        const OutPatientVisit& v = ps.PatientClass().clsOutPatient();
        QVERIFY2(!v.Patient.LastName.isEmpty() && !v.Doctor1.CompleteName.isEmpty() && !v.OPDHistory.ChiefComplaint.isEmpty(),
                 qPrintable(id));
    }
}

// The expected results travel as int because a test column needs a type known to Qt's meta-type
// system, and int is one without registering the enum.
void TestDemo::usersLogIn_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<int>("result");
    QTest::newRow("nurse") << "NURSE01" << int(clsCurrentuser::LogInResult::LoggedIn);
    QTest::newRow("scrub nurse") << "NURSE02" << int(clsCurrentuser::LogInResult::LoggedIn);
    QTest::newRow("supervisor") << "SUPER01" << int(clsCurrentuser::LogInResult::LoggedIn);
    QTest::newRow("billing clerk") << "BILLING01" << int(clsCurrentuser::LogInResult::LoggedIn);
    QTest::newRow("laboratory") << "LAB01" << int(clsCurrentuser::LogInResult::OtherDepartment);
}

void TestDemo::usersLogIn()
{
    QFETCH(QString, user);
    QFETCH(int, result);
    hospitaldb::loadDemoData(testdb::owner());
    clsCurrentuser u;
    // The department has to be set before logIn. It is the operating room's code from
    // counts_data(), and it decides the outcome: with "29" the LAB01 row is answered with
    // OtherDepartment instead of LoggedIn.
    u.setPasswordDeptCode(QStringLiteral("29"));
    // The password the log-in dialog names for the demo users.
    QCOMPARE(int(u.logIn(user, user.toLower())), result);
    // Each user who can log in must be named in the hint. LAB01 is exempt because its log-in is
    // expected to be turned away.
    QVERIFY(clsCurrentuser::demoLoginHint().contains(user) || user == QLatin1String("LAB01"));
}

void TestDemo::failedLoadLeavesNothing()
{
    hospitaldb::loadDemoData(testdb::owner());
    // Loading again collides with the first load's keys: the second load is one
    // transaction and leaves nothing of its own.
    QVERIFY_THROWS_EXCEPTION(DbError, hospitaldb::loadDemoData(testdb::owner()));
    // The throw must not leave the load's transaction open, or later statements on this connection
    // would become part of it.
    QCOMPARE(db().transactionDepth(), 0);
    // Ten visits is what one load makes, so rows kept from the second attempt would raise the
    // number.
    QVERIFY(db().scalar("SELECT count(*) FROM PATIENT_DATA..tbOutPatient").toInt() == 10);
}

// The demo dates what it shows as done today on today's date, and nothing
// of today after the moment it is made, at whatever hour it is made.
void TestDemo::todayIsTodayWhateverTheHour_data()
{
    QTest::addColumn<QTime>("at");
    // Only five minutes of the day have passed, so an entry dated an hour back would fall on 9
    // March and be missing from today's count.
    QTest::newRow("00:05") << QTime(0, 5);
    QTest::newRow("06:00") << QTime(6, 0);
    // Here the risk is on the other side: an entry dated an hour ahead would fall on 11 March, and
    // one a minute ahead would still be later than now.
    QTest::newRow("23:55") << QTime(23, 55);
}

void TestDemo::todayIsTodayWhateverTheHour()
{
    QFETCH(QTime, at);
    const QDateTime now(QDate(2026, 3, 10), at);
    // The clock is fixed before the load, so that the dates the demo derives from the present can
    // be compared with a known moment.
    Clock::set(now);
    hospitaldb::loadDemoData(testdb::owner());
    // The two parameters bound the day as a half-open range, from 10 March 00:00 up to but not
    // including 11 March 00:00, so a time at midnight belongs to one day only.
    const QVariantList day{now.date().startOfDay(), now.date().addDays(1).startOfDay()};
    QCOMPARE(db().scalar("SELECT count(*) FROM STATION..tbNurseLogBook L JOIN BUILD_FILE..tbCoOtherRevenue O "
                         "ON O.OtherRevenueID = L.ItemID AND O.SectionID = 'PRC' WHERE L.RevenueID = 'OR' "
                         "AND L.TransDate >= ? AND L.TransDate < ?",
                         day)
                 .toInt(),
             2);
    QCOMPARE(db().scalar("SELECT count(*) FROM STATION..tbNurseLogBook WHERE TransDate > ?", {now}).toInt(), 0);
    QCOMPARE(db().scalar("SELECT count(*) FROM STATION..tbOrMasterFile WHERE OperationTime2 > ?", {now}).toInt(), 0);
    // Ends the fixed time, so that the tests after this one do not load a demo dated 10 March
    // 2026.
    Clock::reset();
}

void TestDemo::clientCodeIsTheHospitals()
{
    hospitaldb::loadDemoData(testdb::owner(), QStringLiteral("XQ"));
    QCOMPARE(db().scalar("SELECT clientname FROM PATIENT_DATA..tbHospitalInfo").toString(), QStringLiteral("XQ"));
}

// The check column has two forms: a text beginning with SELECT is run as a query, anything else is
// the name of a value in clsSettings. That name can differ from the key, as with ORCaseRateOrder
// and CaseRateOrder.
void TestDemo::switchesAreSet_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("check");
    QTest::addColumn<QString>("expected");
    // The demo's "1" rows of a switch that only a "1" sets must go, or the
    // "0" would change nothing.
    QTest::newRow("department switch turned off")
        << "ORCaseRateOrder"
        << "0"
        << "CaseRateOrder"
        << "false";
    QTest::newRow("department switch turned on") << "MultiCancel"
                                                 << "1"
                                                 << "MultiCancel"
                                                 << "true";
    QTest::newRow("hospital column")
        << "IsAllowOPDShowLabSpecimen"
        << "1"
        << "SELECT IsAllowOPDShowLabSpecimen FROM PATIENT_DATA..tbHospitalInfo"
        << "1";
    // The key is typed in lower case while the column is ORDRMealDoctors, so the row passes only
    // if the key finds its column regardless of case.
    QTest::newRow("station column, any case")
        << "ordrmealdoctors"
        << "1"
        << "SELECT ORDRMealDoctors FROM STATION..tbNursing_Settings"
        << "1";
}

void TestDemo::switchesAreSet()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, check);
    QFETCH(QString, expected);
    hospitaldb::loadDemoData(testdb::owner());
    hospitaldb::setDemoSwitch(testdb::owner(), key, value);
    if (check.startsWith(QLatin1String("SELECT"))) {
        QCOMPARE(db().scalar(check).toString(), expected);
        // Switches kept in a column end here; the count of tbNurseSetup rows below applies only to
        // those stored by Field.
        return;
    }
    clsSettings settings;
    // The settings are loaded after the switch is set, so they are built from the changed rows.
    // The comparison is made on text, which is why the data rows expect "true" and "false".
    settings.LoadParameters();
    QCOMPARE(settings.value(check).toString(), expected);
    QCOMPARE(db().scalar("SELECT count(*) FROM STATION..tbNurseSetup WHERE Field = ?", {key}).toInt(), 1);
}

void TestDemo::unknownSwitchKeyIsRefused()
{
    hospitaldb::loadDemoData(testdb::owner());
    // Counted between the load and the refused call, so the comparison below shows that the
    // refusal added no row and removed none.
    const int rows = db().scalar("SELECT count(*) FROM STATION..tbNurseSetup").toInt();
    QVERIFY_THROWS_EXCEPTION(DbError, hospitaldb::setDemoSwitch(testdb::owner(), QStringLiteral(" "), QStringLiteral("1")));
    QCOMPARE(db().scalar("SELECT count(*) FROM STATION..tbNurseSetup").toInt(), rows);
}

// With the automatic mark-up switched on, an operating-room procedure line
// is priced by the demo's after-time window as the program reads it: the
// surcharge applies, and no line says the window is misconfigured.
void TestDemo::afterTimeRateApplies()
{
    hospitaldb::loadDemoData(testdb::owner());
    hospitaldb::setDemoSwitch(testdb::owner(), QStringLiteral("AutoORMarkUp"), QStringLiteral("1"));
    // The globals checked next are filled from the database here, so this has to follow
    // setDemoSwitch.
    Load_HospitalInfo();
    QVERIFY(gAutoORMarkUp);
    QVERIFY(gAllowAfterTimeRate);
    QVERIFY(gORAfterTimeRate > 0);
    // The hour is taken from the first two characters of the window's text; a text starting with
    // "22" gives 22. Answering with it as the server's hour puts the line at the window's start,
    // whatever time the test runs.
    const int start = gORAfterTime.left(2).toInt();
    QList<entry::AfterTimeWindow> said;
    entry::PricingAsks asks;
    asks.serverHour = [start] { return start; };
    asks.holiday = [] { return false; };
    // Complaints about the window are collected in said, captured by reference, so said has to
    // outlive the pricing call that may use this function.
    asks.misconfigured = [&said](entry::AfterTimeWindow w) { said << w; };
    entry::ServiceQuote procedure;
    procedure.dept = QStringLiteral("OR");
    procedure.rates[0] = entry::Money::cell(QStringLiteral("1000"));
    procedure.patientTypeLetter = [] { return QStringLiteral("A"); };
    procedure.orProcedure = [] { return true; };
    const entry::PricedService line = entry::priceService(procedure, entry::PricingSwitches::hospital(), entry::ServicePricingPolicy(), asks);
    QCOMPARE(said.size(), 0);
    QVERIFY(line.afterTime);
    // The rate is a percentage, and one percent of 1000 is 10: a rate of 25 would give 1000 + 10 *
    // 25 = 1250. Both sides pass through Money, so they are compared in the same text form.
    QCOMPARE(line.price.toString(), entry::Money::cell(QString::number(1000 + 10 * gORAfterTimeRate)).toString());
}

// The class with Q_OBJECT is defined in this source file, so moc's output has to be included after
// it for the slots to be found.
QTEST_MAIN(TestDemo)
#include "test_demo.moc"
