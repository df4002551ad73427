// The demo hospital loads on an empty database and hangs together: every
// admission and visit can be read through the patient-search component.
#include "components/clsCurrentuser.h"
#include "components/clsPatientSearch.h"
#include "hospitaldb/hospitaldb.h"
#include "platform/db/connection.h"
#include "support/testowner.h"
#include "support/testdb.h"
#include "platform/db/clock.h"

#include <QtTest>

class TestDemo : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init() { testdb::fresh(); }
    void counts_data();
    void counts();
    void everyRecordReadsWhole();
    void usersLogIn_data();
    void usersLogIn();
    void failedLoadLeavesNothing();
};

void TestDemo::initTestCase()
{
}

void TestDemo::counts_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("atLeast");
    QTest::addColumn<int>("atMost");
    QTest::newRow("in-patients") << "SELECT count(*) FROM PATIENT_DATA..tbPatient" << 30 << 1000;
    QTest::newRow("not yet discharged") << "SELECT count(*) FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL" << 20 << 1000;
    QTest::newRow("billed") << "SELECT count(*) FROM PATIENT_DATA..tbPatient WHERE BillingDate IS NOT NULL" << 2 << 1000;
    QTest::newRow("discharge date, not billed")
        << "SELECT count(*) FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NOT NULL AND BillingDate IS NULL" << 2 << 1000;
    QTest::newRow("paid by a company")
        << "SELECT count(*) FROM PATIENT_DATA..tbPatient P JOIN BUILD_FILE..tbCoCompany C ON C.AccountNum = P.AccountNum" << 3 << 1000;
    QTest::newRow("room classes of admissions")
        << "SELECT count(DISTINCT R.RoomClassID) FROM PATIENT_DATA..tbPatient P JOIN BUILD_FILE..tbCoRoom R ON R.RoomID = P.RoomID" << 5 << 5;
    QTest::newRow("admissions without a room")
        << "SELECT count(*) FROM PATIENT_DATA..tbPatient P LEFT JOIN BUILD_FILE..tbCoRoom R ON R.RoomID = P.RoomID WHERE R.RoomID IS NULL"
        << 0 << 0;
    QTest::newRow("admissions without history")
        << "SELECT count(*) FROM PATIENT_DATA..tbPatient P LEFT JOIN PATIENT_DATA..tbPatientHistory H ON H.IDNum = P.IdNum WHERE H.IDNum IS NULL"
        << 0 << 0;
    QTest::newRow("visits") << "SELECT count(*) FROM PATIENT_DATA..tbOutPatient" << 10 << 10;
    QTest::newRow("visit numbers ending in B") << "SELECT count(*) FROM PATIENT_DATA..tbOutPatient WHERE IdNum LIKE '%B'" << 10 << 10;
    QTest::newRow("ER visits") << "SELECT count(*) FROM PATIENT_DATA..tbERMaster" << 1 << 10;
    QTest::newRow("users of the operating room")
        << "SELECT count(*) FROM PASSWORD..tbpasswordmain WHERE OriginalDepartment = '29'" << 4 << 100;
    QTest::newRow("users of other departments")
        << "SELECT count(*) FROM PASSWORD..tbpasswordmain WHERE OriginalDepartment <> '29'" << 1 << 100;
    QTest::newRow("doctors") << "SELECT count(*) FROM BUILD_FILE..tbCoDoctor" << 8 << 100;
    QTest::newRow("stations") << "SELECT count(*) FROM BUILD_FILE..tbCoStation" << 3 << 100;
    QTest::newRow("patients without an admission or visit")
        << "SELECT count(*) FROM PATIENT_DATA..tbMaster M WHERE NOT EXISTS (SELECT 1 FROM PATIENT_DATA..tbPatient P WHERE P.HospNum = M.HospNum) "
           "AND NOT EXISTS (SELECT 1 FROM PATIENT_DATA..tbOutPatient O WHERE O.HospNum = M.HospNum)"
        << 0 << 0;
    // Each panic value opens the result it names, on the patient's chart.
    QTest::newRow("panic values without their result")
        << "SELECT count(*) FROM STATION..tbNursePanicValues V WHERE NOT EXISTS (SELECT 1 FROM LABORATORY..tbLabResults R "
           "WHERE R.IdNum = V.IdNum AND R.RequestNum = V.RequestNum AND R.Reference = V.ReferenceNum)"
        << 0 << 0;
}

void TestDemo::counts()
{
    QFETCH(QString, sql);
    QFETCH(int, atLeast);
    QFETCH(int, atMost);
    hospitaldb::loadDemoData(testdb::owner());
    const int n = db().scalar(sql).toInt();
    QVERIFY2(n >= atLeast && n <= atMost, qPrintable(QStringLiteral("%1 rows").arg(n)));
}

void TestDemo::everyRecordReadsWhole()
{
    hospitaldb::loadDemoData(testdb::owner());
    clsPatientSearch ps;
    QString server;
    QVERIFY(ps.InitConnection(db(), server));
    const QDateTime now = Clock::now();
    RecordSet ids = db().open("SELECT IdNum FROM PATIENT_DATA..tbPatient ORDER BY IdNum");
    for (; !ids.Eof(); ids.MoveNext()) {
        QString id = ids.Fields("IdNum").toString();
        QVERIFY(ps.ValidateAdmission(id));
        const AdmissionRecord& a = ps.Admission();
        QVERIFY2(!a.Patient.LastName.isEmpty() && !a.AttendingDoctor1.CompleteName.isEmpty() && !a.Room.RoomClassID.isEmpty()
                     && a.Room.RoomRate > 0 && !a.History.AdmittingDiagnosis.isEmpty() && !a.Room.Station.Description.isEmpty(),
                 qPrintable(id));
        QVERIFY2(a.AdmissionDate.isValid() && a.AdmissionDate <= now && a.AdmissionDate > now.addDays(-60), qPrintable(id));
        QVERIFY(!a.DischargeDate.isValid() || a.DischargeDate >= a.AdmissionDate);
        QVERIFY(a.Account.AccountNumber == a.HospitalNumber || !a.Account.Company.isEmpty());
    }
    RecordSet visits = db().open("SELECT IdNum FROM PATIENT_DATA..tbOutPatient ORDER BY IdNum");
    for (; !visits.Eof(); visits.MoveNext()) {
        QString id = visits.Fields("IdNum").toString(), hosp;
        QVERIFY(ps.PatientClass().clsOutPatient().OpenOutPatient(id, hosp));
        const OutPatientVisit& v = ps.PatientClass().clsOutPatient();
        QVERIFY2(!v.Patient.LastName.isEmpty() && !v.Doctor1.CompleteName.isEmpty() && !v.OPDHistory.ChiefComplaint.isEmpty(),
                 qPrintable(id));
    }
}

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
    u.setPasswordDeptCode(QStringLiteral("29"));
    // The password the log-in dialog names for the demo users.
    QCOMPARE(int(u.logIn(user, user.toLower())), result);
    QVERIFY(clsCurrentuser::demoLoginHint().contains(user) || user == QLatin1String("LAB01"));
}

void TestDemo::failedLoadLeavesNothing()
{
    hospitaldb::loadDemoData(testdb::owner());
    // Loading again collides with the first load's keys: the second load is one
    // transaction and leaves nothing of its own.
    QVERIFY_THROWS_EXCEPTION(DbError, hospitaldb::loadDemoData(testdb::owner()));
    QCOMPARE(db().transactionDepth(), 0);
    QVERIFY(db().scalar("SELECT count(*) FROM PATIENT_DATA..tbOutPatient").toInt() == 10);
}

QTEST_MAIN(TestDemo)
#include "test_demo.moc"
