// Who is who stays put: the workstations' role cannot rewrite password
// hashes, rights or audit rows on PostgreSQL, and changes passwords and
// rights only through the owner's functions, which write their audit row in
// the same transaction (on both engines).
#include "hospitaldb/approle.h"
#include "components/passwords.h"
#include "platform/db/connection.h"
#include "support/testdb.h"
#include "support/testowner.h"

#include <QtTest>

namespace {

QString hashOf(const QString& employee)
{
    return db().scalar(QStringLiteral("SELECT PasswordHash FROM PASSWORD..tbpasswordmain WHERE EmployeeID = ?"), {employee}).toString();
}

QString rightsOf(const QString& employee)
{
    return db().scalar(QStringLiteral("SELECT EmployeeRights FROM STATION..tbNurseUserRights WHERE EmployeeID = ?"), {employee}).toString();
}

int auditRows()
{
    return db().scalar(QStringLiteral("SELECT COUNT(*) FROM STATION..tbStationLogs")).toInt();
}

} // namespace

class TestAppRole : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        testdb::fresh();
        Connection& owner = testdb::owner();
        for (const char* id : {"NURSE01", "SUPER01"})
            owner.execute(QStringLiteral("INSERT INTO PASSWORD..tbpasswordmain (EmployeeID, LastName, OriginalDepartment, PasswordHash) "
                                         "VALUES (?, 'TEST', '29', ?)"),
                          {QString::fromLatin1(id), hashPassword(QString::fromLatin1(id).toLower())});
        owner.execute(QStringLiteral("INSERT INTO STATION..tbNurseUserRights (EmployeeID, EmployeeRights) VALUES ('NURSE01', '|1'), "
                                     "('SUPER01', '|1|29')"));
        owner.execute(QStringLiteral("INSERT INTO STATION..tbStationLogs (Idnum, Remarks, UserID) VALUES ('A1', 'RESET OR CHART: x', 'SUPER01')"));
    }

    // As the workstations' role: every direct change of who is who, and of
    // what was done, is refused by the server and changes nothing.
    void directChangesAreRefused_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("copy a hash onto the supervisor")
            << "UPDATE PASSWORD..tbpasswordmain SET PasswordHash = (SELECT PasswordHash FROM PASSWORD..tbpasswordmain "
               "WHERE EmployeeID = 'NURSE01') WHERE EmployeeID = 'SUPER01'";
        QTest::newRow("add an employee") << "INSERT INTO PASSWORD..tbpasswordmain (EmployeeID, OriginalDepartment) VALUES ('X1', '29')";
        QTest::newRow("remove an employee") << "DELETE FROM PASSWORD..tbpasswordmain WHERE EmployeeID = 'SUPER01'";
        QTest::newRow("grant oneself supervision") << "UPDATE STATION..tbNurseUserRights SET EmployeeRights = '|1|29' WHERE EmployeeID = 'NURSE01'";
        QTest::newRow("add a rights row") << "INSERT INTO STATION..tbNurseUserRights (EmployeeID, EmployeeRights) VALUES ('X1', '|29')";
        QTest::newRow("remove a rights row") << "DELETE FROM STATION..tbNurseUserRights WHERE EmployeeID = 'SUPER01'";
        QTest::newRow("rewrite an audit row") << "UPDATE STATION..tbStationLogs SET Remarks = 'nothing happened'";
        QTest::newRow("delete the audit rows") << "DELETE FROM STATION..tbStationLogs";
        QTest::newRow("empty the audit table") << "TRUNCATE TABLE STATION..tbStationLogs";
    }
    void directChangesAreRefused()
    {
        SKIP_UNLESS_POSTGRES();
        QFETCH(QString, sql);
        const QString nurseHash = hashOf(QStringLiteral("NURSE01")), superHash = hashOf(QStringLiteral("SUPER01"));
        try {
            db().execute(sql);
            QFAIL("the workstations' role changed it");
        } catch (const DbError& e) {
            QVERIFY2(e.Description().contains(QLatin1String("permission denied")), qPrintable(e.Description()));
        }
        QCOMPARE(hashOf(QStringLiteral("NURSE01")), nurseHash);
        QCOMPARE(hashOf(QStringLiteral("SUPER01")), superHash);
        QCOMPARE(rightsOf(QStringLiteral("NURSE01")), QStringLiteral("|1"));
        QCOMPARE(rightsOf(QStringLiteral("SUPER01")), QStringLiteral("|1|29"));
        QCOMPARE(db().scalar(QStringLiteral("SELECT Remarks FROM STATION..tbStationLogs")).toString(), QStringLiteral("RESET OR CHART: x"));
        // Reading and adding audit rows go on.
        db().execute(QStringLiteral("INSERT INTO STATION..tbStationLogs (Idnum, Remarks) VALUES ('A2', 'still audited')"));
        QCOMPARE(auditRows(), 2);
    }

    // The owner's functions: run as the schema's owner with a fixed search
    // path, callable by the workstations' role and by nobody at large.
    void functionsRunAsTheOwner()
    {
        SKIP_UNLESS_POSTGRES();
        for (const char* f : {"station.save_user_rights", "password.set_password_hash"}) {
            const RecordSet rs = testdb::owner().open(QStringLiteral("SELECT p.prosecdef, array_to_string(p.proconfig, ',') "
                                                                     "FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
                                                                     "WHERE n.nspname || '.' || p.proname = ?"),
                                                      {QString::fromLatin1(f)});
            QCOMPARE(rs.RecordCount(), 1);
            QVERIFY2(rs.Fields(0).toBool(), f);
            QCOMPARE(rs.Fields(1).toString(), QStringLiteral("search_path=pg_catalog, pg_temp"));
            QVERIFY(!testdb::owner()
                         .scalar(QStringLiteral("SELECT has_function_privilege('public', p.oid, 'EXECUTE') FROM pg_proc p "
                                                "JOIN pg_namespace n ON n.oid = p.pronamespace WHERE n.nspname || '.' || p.proname = ?"),
                                 {QString::fromLatin1(f)})
                         .toBool());
        }
    }

    // Through the functions the change and its audit row land together.
    void changesThroughTheFunctionsAreAudited()
    {
        hospitaldb::saveUserRights(db(), QStringLiteral("nurse01"), QStringLiteral("|1|6"), QStringLiteral("SUPER01"), QStringLiteral("OR"));
        QCOMPARE(rightsOf(QStringLiteral("NURSE01")), QStringLiteral("|1|6"));
        hospitaldb::saveUserRights(db(), QStringLiteral("NEW01"), QStringLiteral("|1"), QStringLiteral("SUPER01"), QStringLiteral("OR"));
        QCOMPARE(rightsOf(QStringLiteral("NEW01")), QStringLiteral("|1"));
        QVERIFY(setEmployeePassword(db(), QStringLiteral("NURSE01"), QStringLiteral("n3w"), QStringLiteral("SUPER01"), QStringLiteral("OR")));
        QVERIFY(verifyPassword(hashOf(QStringLiteral("NURSE01")), QStringLiteral("n3w")));
        QVERIFY(!setEmployeePassword(db(), QStringLiteral("NOBODY"), QStringLiteral("x")));
        const RecordSet log = db().open(QStringLiteral("SELECT Idnum, Remarks, UserID, StationID, Hostname FROM STATION..tbStationLogs "
                                                       "WHERE UserID = 'SUPER01' AND Idnum <> 'A1' ORDER BY LogID"));
        QCOMPARE(log.RecordCount(), 3);
        QCOMPARE(log.Fields("Remarks").toString(), QStringLiteral("User rights of nurse01 changed from \"|1\" to \"|1|6\""));
        QCOMPARE(log.Fields("StationID").toString(), QStringLiteral("OR"));
        QCOMPARE(log.Fields("Hostname").toString(), Connection::workstationName());
        QCOMPARE(log.value(1, 1).toString(), QStringLiteral("User rights of NEW01 changed from \"\" to \"|1\""));
        QCOMPARE(log.value(2, 1).toString(), QStringLiteral("Password of NURSE01 changed"));
        // A password never travels as itself.
        QVERIFY_THROWS_EXCEPTION(DbError, hospitaldb::setPasswordHash(db(), QStringLiteral("NURSE01"), QStringLiteral("plain"), QStringLiteral("SUPER01"), QStringLiteral("OR")));
    }

    // No audit row, no change.
    void changeFailsWithItsAuditRow()
    {
        const QString hash = hashOf(QStringLiteral("NURSE01"));
        testdb::DroppedTable noAudit(QStringLiteral("STATION..tbStationLogs"));
        QVERIFY_THROWS_EXCEPTION(DbError, hospitaldb::saveUserRights(db(), QStringLiteral("NURSE01"), QStringLiteral("|1|29"), QStringLiteral("SUPER01"), QStringLiteral("OR")));
        QVERIFY_THROWS_EXCEPTION(DbError, setEmployeePassword(db(), QStringLiteral("NURSE01"), QStringLiteral("n3w")));
        QCOMPARE(rightsOf(QStringLiteral("NURSE01")), QStringLiteral("|1"));
        QCOMPARE(hashOf(QStringLiteral("NURSE01")), hash);
    }
};

QTEST_GUILESS_MAIN(TestAppRole)
#include "test_approle.moc"
