// Who is who stays put: on PostgreSQL the workstations' role reads no hash,
// cannot rewrite hashes, rights or audit rows, and cannot act in another
// employee's name: the server checks the password and names the actor of
// each change it audits, and takes an audit row of the workstation's only
// when it names someone the server verified. The changes and their audit
// rows land together on both engines.
#include "hospitaldb/approle.h"
#include "hospitaldb/passwords.h"
#include "platform/db/connection.h"
#include "support/testdb.h"
#include "support/testowner.h"

#include <QtTest>

#include <QElapsedTimer>
#include <QUrl>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace {

const QString kOr = QStringLiteral("OR");

QString hashOf(const QString& employee)
{
    return testdb::owner().scalar(QStringLiteral("SELECT PasswordHash FROM PASSWORD..tbpasswordmain WHERE EmployeeID = ?"), {employee}).toString();
}

QString rightsOf(const QString& employee)
{
    return db().scalar(QStringLiteral("SELECT EmployeeRights FROM STATION..tbNurseUserRights WHERE EmployeeID = ?"), {employee}).toString();
}

// The failed checks the server recorded for a subject (PostgreSQL).
int failedChecks(const QString& subject)
{
    return testdb::owner().scalar(QStringLiteral("SELECT count(*) FROM password.tbfailedchecks WHERE subject = ?"), {subject}).toInt();
}

// Sets the count of failed checks of a subject at an address, the last one
// `secondsAgo` (PostgreSQL).
void setFailures(const QString& subject, const QString& address, int failures, int secondsAgo)
{
    testdb::owner().execute(QStringLiteral("INSERT INTO password.tbcheckcounts (subject, clientaddress, failures, lastfailed) "
                                           "VALUES (?, ?, ?, clock_timestamp() - ? * interval '1 second') ON CONFLICT (subject, clientaddress) "
                                           "DO UPDATE SET failures = excluded.failures, lastfailed = excluded.lastfailed"),
                            {subject, address, failures, secondsAgo});
}

// Moves every count's last failure past the longest wait, as if the user
// had waited (PostgreSQL).
void pastTheWait()
{
    testdb::owner().execute(QStringLiteral("UPDATE password.tbcheckcounts SET lastfailed = lastfailed - interval '17 seconds'"));
}

// The sentence a check was refused with; empty when it answered.
QString refusalOf(const std::function<void()>& check)
{
    try {
        check();
    } catch (const DbError& e) {
        return e.Description();
    }
    return QString();
}

// The words of a log-in used past its end, or by another connection.
const QString kEnded = QStringLiteral("This log-in has ended or is another connection's, so this was not done: a log-in serves "
                                      "only the workstation that made it, while the program runs there, and at most 12 hours. "
                                      "Please log in again.");

// The log-ins the server keeps for an employee (PostgreSQL).
int sessionsOf(const QString& employee)
{
    return testdb::owner().scalar(QStringLiteral("SELECT count(*) FROM password.tbloginsessions WHERE employeeid = ?"), {employee}).toInt();
}

// Another workstation's log-in (the owner's, which opens its session as
// every log-in does).
void nextLogInElsewhere()
{
    testdb::owner().scalar(QStringLiteral("SELECT password.open_session('NURSE01')"));
}

int auditRows()
{
    return db().scalar(QStringLiteral("SELECT COUNT(*) FROM STATION..tbStationLogs")).toInt();
}

// What a forged call must leave as it was.
struct WhoIsWho {
    QString nurseHash = hashOf(QStringLiteral("NURSE01"));
    QString superHash = hashOf(QStringLiteral("SUPER01"));
    int audit = auditRows();
    void verifyUnchanged() const
    {
        QCOMPARE(hashOf(QStringLiteral("NURSE01")), nurseHash);
        QCOMPARE(hashOf(QStringLiteral("SUPER01")), superHash);
        QCOMPARE(rightsOf(QStringLiteral("NURSE01")), QStringLiteral("|1"));
        QCOMPARE(rightsOf(QStringLiteral("SUPER01")), QStringLiteral("|1|29"));
        QCOMPARE(auditRows(), audit);
    }
};

} // namespace

class TestAppRole : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        testdb::fresh();
        hospitaldb::logOut(db());
        Connection& owner = testdb::owner();
        // A log-in an earlier test left to a connection it ended stays its
        // few minutes: each test counts its own.
        if (testdb::isPostgres())
            owner.execute(QStringLiteral("DELETE FROM password.tbloginsessions"));
        for (const char* id : {"NURSE01", "SUPER01"})
            owner.execute(QStringLiteral("INSERT INTO PASSWORD..tbpasswordmain (EmployeeID, LastName, OriginalDepartment, PasswordHash) "
                                         "VALUES (?, 'TEST', '29', ?)"),
                          {QString::fromLatin1(id), hashPassword(QString::fromLatin1(id).toLower())});
        owner.execute(QStringLiteral("INSERT INTO STATION..tbNurseUserRights (EmployeeID, EmployeeRights) VALUES ('NURSE01', '|1'), "
                                     "('SUPER01', '|1|29')"));
        owner.execute(QStringLiteral("INSERT INTO STATION..tbStationLogs (Idnum, Remarks, UserID) VALUES ('A1', 'RESET OR CHART: x', 'SUPER01')"));
    }
    void cleanup() { hospitaldb::logOut(db()); }

    // As the workstations' role: every direct change of who is who, and of
    // what was done, is refused by the server and changes nothing; no hash
    // and no session can be read.
    void directAccessIsRefused_data()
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
        QTest::newRow("read a password hash") << "SELECT PasswordHash FROM PASSWORD..tbpasswordmain WHERE EmployeeID = 'NURSE01'";
        QTest::newRow("read every column") << "SELECT * FROM PASSWORD..tbpasswordmain";
        QTest::newRow("read the sessions") << "SELECT * FROM password.tbloginsessions";
        QTest::newRow("read the signatures") << "SELECT * FROM password.tbsessionsigners";
        QTest::newRow("keep a log-in fresh") << "UPDATE password.tbsessionseen SET lastseen = clock_timestamp()";
        QTest::newRow("bind a log-in to another connection") << "SELECT password.bind_session(repeat('0', 64))";
        QTest::newRow("record a signature") << "INSERT INTO password.tbsessionsigners (tokendigest, employeeid) VALUES (sha256('x'), 'SUPER01')";
        QTest::newRow("read an access code's hash") << "SELECT AccessCodeHash FROM STATION..tbNurseAccessCode";
        QTest::newRow("add an access code") << "INSERT INTO STATION..tbNurseAccessCode (AccessCodeHash) VALUES ('x')";
        QTest::newRow("ask whether someone holds a right") << "SELECT station.holds_right('SUPER01', '29')";
        QTest::newRow("open a session without a password") << "SELECT password.open_session('SUPER01')";
        QTest::newRow("ask for a session's employee") << "SELECT password.session_employee('00')";
        QTest::newRow("compare a hash directly") << "SELECT password.secret_matches('x', 'y', 'x')";
        QTest::newRow("read the failed checks") << "SELECT * FROM password.tbfailedchecks";
        QTest::newRow("wipe the failed checks") << "DELETE FROM password.tbfailedchecks";
        QTest::newRow("clear one's failures") << "DELETE FROM password.tbcheckcounts";
        QTest::newRow("skip the wait") << "SELECT password.throttle_check('super01')";
    }
    void directAccessIsRefused()
    {
        SKIP_UNLESS_POSTGRES();
        QFETCH(QString, sql);
        const WhoIsWho before;
        try {
            db().execute(sql);
            QFAIL("the workstations' role was let through");
        } catch (const DbError& e) {
            QVERIFY2(e.Description().contains(QLatin1String("permission denied")), qPrintable(e.Description()));
        }
        before.verifyUnchanged();
        // Reading the rest and adding audit rows go on.
        QCOMPARE(db().scalar(QStringLiteral("SELECT LastName FROM PASSWORD..tbpasswordmain WHERE EmployeeID = 'NURSE01'")).toString(),
                 QStringLiteral("TEST"));
        db().execute(QStringLiteral("INSERT INTO STATION..tbStationLogs (Idnum, Remarks) VALUES ('A2', 'still audited')"));
        QCOMPARE(auditRows(), before.audit + 1);
    }

    // The calls that once let a workstation claim to be someone else: as the
    // workstations' role, NURSE01 logged in, each is refused and changes nothing.
    void forgedCallsAreRefused_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("store a hash for the supervisor")
            << "SELECT password.set_password_hash('SUPER01', 'x', 'SUPER01', 'OR')"
            << "does not exist";
        QTest::newRow("grant rights in the supervisor's name")
            << "SELECT station.save_user_rights('NURSE01', '|1|29', 'SUPER01', 'OR')"
            << "does not exist";
        QTest::newRow("grant rights with a made-up session")
            << "SELECT station.change_user_rights('NURSE01', '|1|29', repeat('ab', 32), 'OR')"
            << "The server does not know this log-in";
        QTest::newRow("grant rights with no session")
            << "SELECT station.change_user_rights('NURSE01', '|1|29', NULL, 'OR')"
            << "The server does not know this log-in";
    }
    void forgedCallsAreRefused()
    {
        SKIP_UNLESS_POSTGRES();
        QFETCH(QString, sql);
        QFETCH(QString, refusal);
        QCOMPARE(hospitaldb::logIn(db(), QStringLiteral("NURSE01"), QStringLiteral("nurse01"), QStringLiteral("29")), hospitaldb::PasswordCheck::Matches);
        const WhoIsWho before;
        try {
            db().execute(sql);
            QFAIL("a forged call was let through");
        } catch (const DbError& e) {
            QVERIFY2(e.Description().contains(refusal), qPrintable(e.Description()));
        }
        before.verifyUnchanged();
    }

    // An audit row the workstation adds names only someone the server
    // verified: the employee of the session it issued at log-in, or a signer
    // whose password it checked in that session. A refused row is not kept.
    void auditRowNamesSomeoneVerified_data()
    {
        QTest::addColumn<QString>("loggedIn"); // "" none; "forged": NURSE01's session, then a made-up one
        QTest::addColumn<QString>("signer"); // signs with his password (right 29) before the row
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("againAfterSigning"); // logs in anew after the signature
        QTest::addColumn<QString>("userId");
        QTest::addColumn<QString>("refusal"); // empty: the row is kept
        const QString unverified = QStringLiteral("was not verified by the server, so this was not done.");
        const QString unknown = QStringLiteral("The server does not know this log-in, so this was not done. Please log in again.");
        QTest::newRow("the session's employee") << "NURSE01"
                                                << ""
                                                << "" << false << "NURSE01"
                                                << "";
        QTest::newRow("the session's employee, small letters and blanks") << "NURSE01"
                                                                          << ""
                                                                          << "" << false << " nurse01 "
                                                                          << "";
        QTest::newRow("another employee") << "NURSE01"
                                          << ""
                                          << "" << false << "SUPER01" << unverified;
        QTest::newRow("a signer the server checked") << "NURSE01"
                                                     << "SUPER01"
                                                     << "super01" << false << "super01"
                                                     << "";
        QTest::newRow("a signer with a wrong password") << "NURSE01"
                                                        << "SUPER01"
                                                        << "nurse01" << false << "SUPER01" << unverified;
        QTest::newRow("a signer without the right") << "SUPER01"
                                                    << "NURSE01"
                                                    << "nurse01" << false << "NURSE01" << unverified;
        QTest::newRow("a signer of an earlier session") << "NURSE01"
                                                        << "SUPER01"
                                                        << "super01" << true << "SUPER01" << unverified;
        QTest::newRow("no session") << ""
                                    << ""
                                    << "" << false << "NURSE01" << unknown;
        QTest::newRow("a made-up session") << "forged"
                                           << ""
                                           << "" << false << "NURSE01" << unknown;
        QTest::newRow("nobody named") << ""
                                      << ""
                                      << "" << false << ""
                                      << "";
    }
    void auditRowNamesSomeoneVerified()
    {
        SKIP_UNLESS_POSTGRES();
        QFETCH(QString, loggedIn);
        QFETCH(QString, signer);
        QFETCH(QString, password);
        QFETCH(bool, againAfterSigning);
        QFETCH(QString, userId);
        QFETCH(QString, refusal);
        const QString employee = loggedIn == QLatin1String("forged") ? QStringLiteral("NURSE01") : loggedIn;
        auto logIn = [&employee] {
            QCOMPARE(hospitaldb::logIn(db(), employee, employee.toLower(), QStringLiteral("29")), hospitaldb::PasswordCheck::Matches);
        };
        if (!employee.isEmpty())
            logIn();
        if (loggedIn == QLatin1String("forged"))
            db().execute(QStringLiteral("SELECT set_config('quillmere.session', repeat('ab', 32), false)"));
        if (!signer.isEmpty())
            hospitaldb::checkPassword(db(), signer, password, QStringLiteral("29"), QStringLiteral("29"));
        if (againAfterSigning)
            logIn();
        const int before = auditRows();
        try {
            db().execute(QStringLiteral("INSERT INTO STATION..tbStationLogs (Idnum, Remarks, UserID) VALUES ('A2', 'RESET OR CHART: y', ?)"),
                         {userId});
            QVERIFY2(refusal.isEmpty(), "the row was let through");
            QCOMPARE(auditRows(), before + 1);
        } catch (const DbError& e) {
            QVERIFY2(!refusal.isEmpty() && e.Description().contains(refusal), qPrintable(e.Description()));
            QCOMPARE(auditRows(), before);
        }
    }

    // A connection that lost what the server was told at log-in (a reconnect)
    // is refused in words until it is told its session again.
    void aReconnectCarriesTheSession()
    {
        SKIP_UNLESS_POSTGRES();
        QCOMPARE(hospitaldb::logIn(db(), QStringLiteral("NURSE01"), QStringLiteral("nurse01"), QStringLiteral("29")), hospitaldb::PasswordCheck::Matches);
        db().connect(testdb::spec());
        const QString insert = QStringLiteral("INSERT INTO STATION..tbStationLogs (Idnum, Remarks, UserID) VALUES ('A2', 'Log In', 'NURSE01')");
        try {
            db().execute(insert);
            QFAIL("a connection in no session added an audit row");
        } catch (const DbError& e) {
            QVERIFY2(e.Description().contains(QLatin1String("Please log in again.")), qPrintable(e.Description()));
        }
        hospitaldb::carrySession(db());
        db().execute(insert);
        QCOMPARE(auditRows(), 2);
    }

    // The server ends the connection (a restart, a network fault); the
    // statement that finds it gone opens it again, back in the session, and
    // writes as though nothing happened.
    void aDroppedConnectionComesBackInItsSession()
    {
        SKIP_UNLESS_POSTGRES();
        QCOMPARE(hospitaldb::logIn(db(), QStringLiteral("NURSE01"), QStringLiteral("nurse01"), QStringLiteral("29")), hospitaldb::PasswordCheck::Matches);
        const qint64 pid = db().scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
        testdb::owner().execute(QStringLiteral("SELECT pg_terminate_backend(?, 5000)"), {pid});
        db().execute(QStringLiteral("INSERT INTO STATION..tbStationLogs (Idnum, Remarks, UserID) VALUES ('A2', 'Vital signs', 'NURSE01')"));
        QVERIFY(db().scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong() != pid);
        QCOMPARE(auditRows(), 2);
        // Logged out, a new connection is in no session.
        hospitaldb::logOut(db());
        const qint64 again = db().scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
        testdb::owner().execute(QStringLiteral("SELECT pg_terminate_backend(?, 5000)"), {again});
        QVERIFY_THROWS_EXCEPTION(DbError, db().execute(QStringLiteral("INSERT INTO STATION..tbStationLogs (Idnum, Remarks, UserID) "
                                                                      "VALUES ('A3', 'Vital signs', 'NURSE01')")));
        QCOMPARE(auditRows(), 2);
    }

    // The supervisor's token in the hands of a plain client of the
    // workstations' role at another address: refused while the supervisor's
    // workstation is still connected, and after it was switched off without
    // logging out; nothing is changed in the supervisor's name. (Only a
    // connection from the workstation's own address takes a log-in on: its
    // program, connecting anew after the server or the network dropped it.)
    void aTokenServesOnlyTheWorkstationThatLoggedIn_data()
    {
        QTest::addColumn<bool>("switchedOff");
        QTest::newRow("the workstation still connected") << false;
        QTest::newRow("the workstation switched off") << true;
    }
    void aTokenServesOnlyTheWorkstationThatLoggedIn()
    {
        SKIP_UNLESS_POSTGRES();
        QFETCH(bool, switchedOff);
        QString spec = testdb::spec();
        spec.replace(QStringLiteral("@127.0.0.1:"), QStringLiteral("@[::1]:"));
        Connection other(QStringLiteral("plain-client"));
        try {
            other.connect(spec);
        } catch (const DbError&) {
            QSKIP("the test server does not listen on ::1");
        }
        QCOMPARE(hospitaldb::logIn(db(), QStringLiteral("SUPER01"), QStringLiteral("super01"), QStringLiteral("29")), hospitaldb::PasswordCheck::Matches);
        const QString token = db().scalar(QStringLiteral("SELECT current_setting('quillmere.session', true)")).toString();
        QCOMPARE(token.size(), 64);
        const WhoIsWho before;
        if (switchedOff) {
            const qint64 pid = db().scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
            QVERIFY(testdb::owner().scalar(QStringLiteral("SELECT pg_terminate_backend(?, 5000)"), {pid}).toBool());
        }
        try {
            other.execute(QStringLiteral("SELECT station.change_user_rights('NURSE01', '|1|29', ?, 'OR')"), {token});
            QFAIL("another connection acted with the supervisor's token");
        } catch (const DbError& e) {
            QVERIFY2(e.Description().contains(kEnded), qPrintable(e.Description()));
        }
        QCOMPARE(other.sealedScalar(QStringLiteral("password.resume_session(text)"), {token}), 0);
        try {
            other.execute(QStringLiteral("INSERT INTO STATION..tbStationLogs (Idnum, Remarks, UserID) VALUES ('A2', 'x', 'SUPER01')"));
            QFAIL("another connection added an audit row in the supervisor's name");
        } catch (const DbError& e) {
            QVERIFY2(e.Description().contains(kEnded), qPrintable(e.Description()));
        }
        other.close();
        before.verifyUnchanged();
    }

    // A log-in lasts a working shift at most, however long its connection
    // lives: past it, what it is used for is refused in words, and the next
    // log-in or log-out removes it.
    void aLogInLastsAShiftAtMost_data()
    {
        QTest::addColumn<int>("minutes"); // how long ago the log-in was made
        QTest::addColumn<bool>("ended");
        QTest::newRow("11 hours 59 minutes") << 11 * 60 + 59 << false;
        QTest::newRow("12 hours 1 minute") << 12 * 60 + 1 << true;
        QTest::newRow("30 days") << 30 * 24 * 60 << true;
    }
    void aLogInLastsAShiftAtMost()
    {
        SKIP_UNLESS_POSTGRES();
        QFETCH(int, minutes);
        QFETCH(bool, ended);
        QCOMPARE(hospitaldb::logIn(db(), QStringLiteral("SUPER01"), QStringLiteral("super01"), QStringLiteral("29")), hospitaldb::PasswordCheck::Matches);
        testdb::owner().execute(QStringLiteral("UPDATE password.tbloginsessions SET issued = issued - ? * interval '1 minute' WHERE employeeid = 'SUPER01'"),
                                {minutes});
        QString refused;
        try {
            hospitaldb::saveUserRights(db(), QStringLiteral("NURSE01"), QStringLiteral("|1|6"), QStringLiteral("SUPER01"), kOr);
        } catch (const DbError& e) {
            refused = e.Description();
        }
        QVERIFY2(ended == refused.contains(kEnded), qPrintable(refused));
        QCOMPARE(rightsOf(QStringLiteral("NURSE01")), ended ? QStringLiteral("|1") : QStringLiteral("|1|6"));
        nextLogInElsewhere();
        QCOMPARE(sessionsOf(QStringLiteral("SUPER01")), ended ? 0 : 1);
    }

    // Every write made in the user's name runs only under a live log-in,
    // checked by the server in the write's own transaction: on one past its
    // hours, or taken over by another connection from the workstation's
    // address, a charge (posted with its commit), a nurses' note and a stat
    // request (their procedures' writes) and a line written outside any
    // transaction are refused as an ended log-in. Nothing of them is
    // stored, and the connection goes on.
    void writesNeedALiveLogIn_data()
    {
        QTest::addColumn<QString>("write");
        QTest::addColumn<QString>("ended"); // how the log-in ended
        for (const char* ended : {"past its hours", "taken over"})
            for (const char* write : {"charge", "note", "request", "alone"})
                QTest::addRow("%s, %s", write, ended) << QString::fromLatin1(write) << QString::fromLatin1(ended);
    }
    void writesNeedALiveLogIn()
    {
        SKIP_UNLESS_POSTGRES();
        QFETCH(QString, write);
        QFETCH(QString, ended);
        QCOMPARE(hospitaldb::logIn(db(), QStringLiteral("NURSE01"), QStringLiteral("nurse01"), QStringLiteral("29")), hospitaldb::PasswordCheck::Matches);
        const QString token = db().scalar(QStringLiteral("SELECT current_setting('quillmere.session', true)")).toString();
        const auto save = [&write] {
            if (write == QLatin1String("charge"))
                db().call(QStringLiteral("STATION..Nurse_AppendCharging"),
                          {QStringLiteral("H1"), QStringLiteral("A1"), QStringLiteral("CS001"), 135, 3, QVariant(), QStringLiteral("CS"),
                           QStringLiteral("X"), QStringLiteral("NURSE01"), QStringLiteral("GAUZE"), QStringLiteral("I"), QStringLiteral("D"),
                           QStringLiteral("301"), QStringLiteral("OR"), QString(), QStringLiteral("C100003O")});
            else if (write == QLatin1String("note"))
                db().call(QStringLiteral("STATION..Nurse_SaveNursingNotes"),
                          {QStringLiteral("A1"), QDateTime(QDate(2026, 3, 15), QTime(9, 0)), QStringLiteral("note"), QStringLiteral("D"),
                           QStringLiteral("NURSE01"), QStringLiteral("OR")});
            else if (write == QLatin1String("request"))
                db().call(QStringLiteral("STATION..sp_Nurse_SaveStatRequest"),
                          {QStringLiteral("E1"), QStringLiteral("S1"), QStringLiteral("L"), QStringLiteral("NURSE01"), 1, QStringLiteral("OR"),
                           QDateTime(QDate(2026, 3, 15), QTime(9, 0)), QStringLiteral("A1"), QStringLiteral("R1")});
            else
                db().execute(QStringLiteral("INSERT INTO STATION..tbNurseNotes (IdNum, Notes, UserID) VALUES ('A1', 'alone', 'NURSE01')"));
        };
        const auto stored = [] {
            return testdb::owner()
                .scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM STATION..tbNurseLogBook) + (SELECT COUNT(*) FROM STATION..tbNurseNotes) "
                                       "+ (SELECT COUNT(*) FROM STATION..tbNurse_StatRequest)"))
                .toInt();
        };
        // Live, it is stored.
        save();
        QCOMPARE(stored(), 1);
        Connection other(QStringLiteral("same-address"));
        if (ended == QLatin1String("past its hours")) {
            testdb::owner().execute(QStringLiteral("UPDATE password.tbloginsessions SET issued = issued - interval '12 hours 1 minute'"));
        } else {
            other.connect(testdb::spec());
            QCOMPARE(other.sealedScalar(QStringLiteral("password.resume_session(text)"), {token}), 1);
        }
        try {
            save();
            QFAIL("a write was made on an ended log-in");
        } catch (const LogInEnded& e) {
            QVERIFY2(e.Description().contains(kEnded), qPrintable(e.Description()));
        }
        QCOMPARE(stored(), 1);
        QCOMPARE(db().transactionDepth(), 0);
        // The connection goes on: it reads, and writes nothing in the
        // user's name until he logs in again.
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurse_StatRequest")).toInt(), write == QLatin1String("request") ? 1 : 0);
        QVERIFY_THROWS_EXCEPTION(LogInEnded, save());
        QCOMPARE(stored(), 1);
        other.close();
    }

    // A workstation switched off without logging out: its program's own
    // reconnect from the same address takes its log-in on within minutes of
    // the last moment its connection acted in it, or at any time while the
    // old connection still runs; past that the log-in is removed and serves
    // nobody. A log-out ends only the calling connection's log-in.
    void aGoneWorkstationsLogInIsTakenOnOnlyForMinutes_data()
    {
        QTest::addColumn<bool>("gone"); // the old connection ended
        QTest::addColumn<int>("quiet"); // minutes since it last acted in the log-in
        QTest::addColumn<bool>("takenOn");
        QTest::newRow("gone a minute ago") << true << 1 << true;
        QTest::newRow("gone 11 minutes ago") << true << 11 << false;
        QTest::newRow("still connected, quiet 11 minutes") << false << 11 << true;
    }
    void aGoneWorkstationsLogInIsTakenOnOnlyForMinutes()
    {
        SKIP_UNLESS_POSTGRES();
        QFETCH(bool, gone);
        QFETCH(int, quiet);
        QFETCH(bool, takenOn);
        QCOMPARE(hospitaldb::logIn(db(), QStringLiteral("SUPER01"), QStringLiteral("super01"), QStringLiteral("29")), hospitaldb::PasswordCheck::Matches);
        const QString token = db().scalar(QStringLiteral("SELECT current_setting('quillmere.session', true)")).toString();
        for (const char* table : {"password.tbloginsessions", "password.tbsessionseen"})
            testdb::owner().execute(QStringLiteral("UPDATE %1 SET lastseen = lastseen - ? * interval '1 minute'").arg(QLatin1String(table)), {quiet});
        Connection other(QStringLiteral("same-address"));
        other.connect(testdb::spec());
        if (gone) {
            const qint64 pid = db().scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
            QVERIFY(testdb::owner().scalar(QStringLiteral("SELECT pg_terminate_backend(?, 5000)"), {pid}).toBool());
        }
        QCOMPARE(other.sealedScalar(QStringLiteral("password.resume_session(text)"), {token}), takenOn ? 1 : 0);
        QCOMPARE(sessionsOf(QStringLiteral("SUPER01")), takenOn ? 1 : 0);
        // Another connection's log-out ends nothing of it.
        Connection third(QStringLiteral("third"));
        third.connect(testdb::spec());
        QCOMPARE(third.sealedScalar(QStringLiteral("password.log_out(text)"), {token}), 0);
        QCOMPARE(sessionsOf(QStringLiteral("SUPER01")), takenOn ? 1 : 0);
        if (takenOn)
            QCOMPARE(other.sealedScalar(QStringLiteral("password.log_out(text)"), {token}), 1);
        QCOMPARE(sessionsOf(QStringLiteral("SUPER01")), 0);
        third.close();
        other.close();
        db().connect(testdb::spec());
    }

    // The server shows the statement each session is running to every other
    // session of the same role, and every workstation logs on as that role:
    // a password or a session's token that travelled in a statement's text
    // could be read off another workstation. Each step is held on a locked
    // table while the other workstation looks.
    void anotherWorkstationSeesNoSecret_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("held");
        QTest::addColumn<QString>("secret");
        QTest::newRow("log-in") << "log-in"
                                << "password.tbloginsessions"
                                << "super01";
        QTest::newRow("signature") << "signature"
                                   << "password.tbsessionsigners"
                                   << "nurse01";
        QTest::newRow("password change") << "password change"
                                         << "station.tbstationlogs"
                                         << "nurse01";
        QTest::newRow("access code") << "access code"
                                     << "station.tbnurseaccesscode"
                                     << "ORDEMO";
        QTest::newRow("rights change") << "rights change"
                                       << "station.tbnurseuserrights"
                                       << "";
        QTest::newRow("log-out") << "log-out"
                                 << "password.tbloginsessions"
                                 << "";
    }
    void anotherWorkstationSeesNoSecret()
    {
        SKIP_UNLESS_POSTGRES();
        QFETCH(QString, step);
        QFETCH(QString, held);
        QFETCH(QString, secret);
        testdb::owner().execute(QStringLiteral("INSERT INTO STATION..tbNurseAccessCode (AccessCodeHash) VALUES (?)"), {hashPassword(QStringLiteral("ORDEMO"))});
        const QString spec = testdb::spec();
        std::atomic<bool> loggedIn = false;
        std::atomic<bool> go = false;
        QString token;
        QString failure;
        std::thread workstation([&] {
            Connection c(QStringLiteral("workstation"));
            try {
                c.connect(spec);
                if (step != QLatin1String("log-in")) {
                    hospitaldb::logIn(c, QStringLiteral("SUPER01"), QStringLiteral("super01"), QStringLiteral("29"));
                    token = c.scalar(QStringLiteral("SELECT current_setting('quillmere.session', true)")).toString();
                }
                loggedIn = true;
                while (!go)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                if (step == QLatin1String("log-in"))
                    hospitaldb::logIn(c, QStringLiteral("SUPER01"), QStringLiteral("super01"), QStringLiteral("29"));
                else if (step == QLatin1String("signature"))
                    hospitaldb::checkPassword(c, QStringLiteral("NURSE01"), QStringLiteral("nurse01"), QString(), QStringLiteral("1"));
                else if (step == QLatin1String("password change"))
                    hospitaldb::changePassword(c, QStringLiteral("NURSE01"), QStringLiteral("nurse01"), QStringLiteral("n3w s3cret"), kOr);
                else if (step == QLatin1String("access code"))
                    hospitaldb::checkAccessCode(c, QStringLiteral("ORDEMO"));
                else if (step == QLatin1String("rights change"))
                    hospitaldb::saveUserRights(c, QStringLiteral("NURSE01"), QStringLiteral("|1|6"), QStringLiteral("SUPER01"), kOr);
                else
                    hospitaldb::logOut(c);
            } catch (const DbError& e) {
                failure = e.Description();
            }
            c.close();
        });
        QTRY_VERIFY_WITH_TIMEOUT(loggedIn || !failure.isEmpty(), 10000);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        Connection locker(QStringLiteral("locker"));
        locker.connect(testdb::ownerSpec());
        locker.BeginTrans();
        // Read, but not written, until the other workstation has looked.
        locker.execute(QStringLiteral("LOCK TABLE %1 IN SHARE MODE").arg(held));
        go = true;
        Connection other(QStringLiteral("other-workstation"));
        other.connect(spec);
        QString seen;
        const QDeadlineTimer patience(10000);
        while (seen.isEmpty() && !patience.hasExpired()) {
            seen = other.scalar(QStringLiteral("SELECT query FROM pg_stat_activity WHERE wait_event_type = 'Lock' AND usename = current_user")).toString();
            if (seen.isEmpty())
                QThread::msleep(10);
        }
        locker.RollbackTrans();
        workstation.join();
        QVERIFY2(!seen.isEmpty(), "the step never waited on the held table");
        QVERIFY2(secret.isEmpty() || !seen.contains(secret), qPrintable(seen));
        QVERIFY2(token.isEmpty() || !seen.contains(token), qPrintable(seen));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    // A password change needs the old password, and a wrong one changes nothing.
    void passwordChangeNeedsTheOldPassword_data()
    {
        QTest::addColumn<QString>("employee");
        QTest::addColumn<QString>("oldPassword");
        QTest::addColumn<bool>("changed");
        QTest::newRow("own password") << "NURSE01"
                                      << "nurse01" << true;
        QTest::newRow("ID in small letters") << "nurse01"
                                             << "nurse01" << true;
        QTest::newRow("another's, with one's own password") << "SUPER01"
                                                            << "nurse01" << false;
        QTest::newRow("no old password") << "SUPER01"
                                         << "" << false;
        QTest::newRow("unknown employee") << "NOBODY"
                                          << "nurse01" << false;
    }
    void passwordChangeNeedsTheOldPassword()
    {
        QFETCH(QString, employee);
        QFETCH(QString, oldPassword);
        QFETCH(bool, changed);
        const WhoIsWho before;
        QCOMPARE(hospitaldb::changePassword(db(), employee, oldPassword, QStringLiteral("n3w pässword"), kOr), changed);
        if (!changed) {
            before.verifyUnchanged();
            return;
        }
        QCOMPARE(hospitaldb::checkPassword(db(), employee, QStringLiteral("n3w pässword")), hospitaldb::PasswordCheck::Matches);
        QCOMPARE(hospitaldb::checkPassword(db(), employee, oldPassword), hospitaldb::PasswordCheck::WrongIdOrPassword);
        QCOMPARE(hashOf(QStringLiteral("SUPER01")), before.superHash);
        const RecordSet log = db().open(QStringLiteral("SELECT Idnum, Remarks, UserID, StationID FROM STATION..tbStationLogs WHERE Idnum <> 'A1'"));
        QCOMPARE(log.RecordCount(), 1);
        QCOMPARE(log.Fields("Remarks").toString(), QStringLiteral("Password of NURSE01 changed"));
        QCOMPARE(log.Fields("UserID").toString(), QStringLiteral("NURSE01"));
        QCOMPARE(log.Fields("StationID").toString(), kOr);
    }

    // On PostgreSQL the actor of a rights change is the logged-in employee,
    // whoever the caller names; the embedded engine records whom it is told.
    void rightsChangeIsAuditedUnderItsActor()
    {
        QCOMPARE(hospitaldb::logIn(db(), QStringLiteral("SUPER01"), QStringLiteral("super01"), QStringLiteral("29")), hospitaldb::PasswordCheck::Matches);
        hospitaldb::saveUserRights(db(), QStringLiteral("nurse01"), QStringLiteral("|1|6"), QStringLiteral("SUPER01"), kOr);
        hospitaldb::saveUserRights(db(), QStringLiteral("NEW01"), QStringLiteral("|1"), QStringLiteral("SUPER01"), kOr);
        QCOMPARE(rightsOf(QStringLiteral("NURSE01")), QStringLiteral("|1|6"));
        QCOMPARE(rightsOf(QStringLiteral("NEW01")), QStringLiteral("|1"));
        const RecordSet log = db().open(QStringLiteral("SELECT Idnum, Remarks, UserID, StationID, Hostname FROM STATION..tbStationLogs "
                                                       "WHERE Idnum <> 'A1' ORDER BY LogID"));
        QCOMPARE(log.RecordCount(), 2);
        QCOMPARE(log.Fields("Remarks").toString(), QStringLiteral("User rights of nurse01 changed from \"|1\" to \"|1|6\""));
        QCOMPARE(log.Fields("UserID").toString(), QStringLiteral("SUPER01"));
        QCOMPARE(log.Fields("StationID").toString(), kOr);
        QCOMPARE(log.Fields("Hostname").toString(), Connection::workstationName());
        QCOMPARE(log.value(1, 1).toString(), QStringLiteral("User rights of NEW01 changed from \"\" to \"|1\""));

        if (!testdb::isPostgres())
            return;
        // Logged in as the nurse, naming the supervisor: the server judges the
        // nurse, who holds no supervisory right, and refuses in words.
        QCOMPARE(hospitaldb::logIn(db(), QStringLiteral("NURSE01"), QStringLiteral("nurse01"), QStringLiteral("29")), hospitaldb::PasswordCheck::Matches);
        try {
            hospitaldb::saveUserRights(db(), QStringLiteral("NEW01"), QStringLiteral("|1|29"), QStringLiteral("SUPER01"), kOr);
            QFAIL("a nurse granted rights");
        } catch (const DbError& e) {
            QVERIFY2(e.Description().contains(QLatin1String("Sorry, you don't have supervisory rights.")), qPrintable(e.Description()));
        }
        QCOMPARE(rightsOf(QStringLiteral("NEW01")), QStringLiteral("|1"));
        QCOMPARE(auditRows(), 3);
        // After log-out the session is gone.
        QCOMPARE(hospitaldb::logIn(db(), QStringLiteral("SUPER01"), QStringLiteral("super01"), QStringLiteral("29")), hospitaldb::PasswordCheck::Matches);
        hospitaldb::logOut(db());
        QVERIFY_THROWS_EXCEPTION(DbError, hospitaldb::saveUserRights(db(), QStringLiteral("NEW01"), QStringLiteral("|29"), QStringLiteral("SUPER01"), kOr));
        QCOMPARE(rightsOf(QStringLiteral("NEW01")), QStringLiteral("|1"));
    }

    // A signature answers for an action: the right it needs is judged with
    // the password, where the hashes are.
    void signatureNeedsItsRight_data()
    {
        QTest::addColumn<QString>("employee");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("right");
        QTest::addColumn<int>("outcome");
        QTest::newRow("supervisor signs as supervisor") << "super01"
                                                        << "super01"
                                                        << "29" << int(hospitaldb::PasswordCheck::Matches);
        QTest::newRow("nurse signs as supervisor") << "NURSE01"
                                                   << "nurse01"
                                                   << "29" << int(hospitaldb::PasswordCheck::LacksRight);
        QTest::newRow("a right number inside another") << "SUPER01"
                                                       << "super01"
                                                       << "2" << int(hospitaldb::PasswordCheck::LacksRight);
        QTest::newRow("wrong password, right held") << "SUPER01"
                                                    << "nurse01"
                                                    << "29" << int(hospitaldb::PasswordCheck::WrongIdOrPassword);
        QTest::newRow("no right asked") << "NURSE01"
                                        << "nurse01"
                                        << "" << int(hospitaldb::PasswordCheck::Matches);
    }
    void signatureNeedsItsRight()
    {
        QFETCH(QString, employee);
        QFETCH(QString, password);
        QFETCH(QString, right);
        QFETCH(int, outcome);
        QCOMPARE(int(hospitaldb::checkPassword(db(), employee, password, QStringLiteral("29"), right)), outcome);
    }

    // A hash made before the server checked passwords still lets its user in
    // once, and is then re-keyed so that the old form is gone.
    void legacyHashesAreRekeyedAtLogIn()
    {
        QVERIFY(hashOf(QStringLiteral("NURSE01")).startsWith(QLatin1String("$argon2id$")));
        QCOMPARE(hospitaldb::logIn(db(), QStringLiteral("NURSE01"), QStringLiteral("wrong"), QString()), hospitaldb::PasswordCheck::WrongIdOrPassword);
        QVERIFY(hashOf(QStringLiteral("NURSE01")).startsWith(QLatin1String("$argon2id$")));
        QCOMPARE(hospitaldb::logIn(db(), QStringLiteral("NURSE01"), QStringLiteral("nurse01"), QString()), hospitaldb::PasswordCheck::Matches);
        // The embedded engine keeps its own scheme.
        QCOMPARE(hashOf(QStringLiteral("NURSE01")).startsWith(QLatin1String("$2")), testdb::isPostgres());
        QCOMPARE(hospitaldb::logIn(db(), QStringLiteral("NURSE01"), QStringLiteral("nurse01"), QString()), hospitaldb::PasswordCheck::Matches);
        QCOMPARE(hospitaldb::logIn(db(), QStringLiteral("NURSE01"), QStringLiteral("super01"), QString()), hospitaldb::PasswordCheck::WrongIdOrPassword);
    }

    // The server hashes at the cost its database holds: bcrypt's usual 10
    // where the set-up made it, and the set-up keeps one its owner set.
    void theServerHashesAtItsDatabasesCost()
    {
        SKIP_UNLESS_POSTGRES();
        Connection& o = testdb::owner();
        const auto cost = [&o] { return o.scalar(QStringLiteral("SELECT password.hash_cost()")).toInt(); };
        const auto putBackTheTests = qScopeGuard([&o] { testdb::useLeastServerHashCost(o); });
        QCOMPARE(cost(), 4);
        QCOMPARE(hospitaldb::logIn(db(), QStringLiteral("NURSE01"), QStringLiteral("nurse01"), QString()), hospitaldb::PasswordCheck::Matches);
        QVERIFY2(hashOf(QStringLiteral("NURSE01")).startsWith(QLatin1String("$2a$04$")), qPrintable(hashOf(QStringLiteral("NURSE01"))));
        testdb::restoreSchema();
        QCOMPARE(cost(), 4);
        o.execute(QStringLiteral("DROP FUNCTION password.hash_cost()"));
        testdb::restoreSchema();
        QCOMPARE(cost(), 10);
        QVERIFY(hospitaldb::changePassword(db(), QStringLiteral("NURSE01"), QStringLiteral("nurse01"), QStringLiteral("n3w"), kOr));
        QVERIFY(hashOf(QStringLiteral("NURSE01")).startsWith(QLatin1String("$2a$10$")));
    }

    void accessCodes()
    {
        testdb::owner().execute(QStringLiteral("INSERT INTO STATION..tbNurseAccessCode (AccessCodeHash) VALUES (?), (?)"),
                                {hashPassword(QStringLiteral("FIRST")), hashPassword(QStringLiteral("ORDEMO"))});
        QVERIFY(!hospitaldb::checkAccessCode(db(), QStringLiteral("ordemo")));
        QVERIFY(!hospitaldb::checkAccessCode(db(), QString()));
        for (int twice = 0; twice < 2; ++twice) // the second time against the re-keyed code
            QVERIFY(hospitaldb::checkAccessCode(db(), QStringLiteral("ORDEMO")));
        QVERIFY(hospitaldb::checkAccessCode(db(), QStringLiteral("FIRST")));
    }

    // Guessing leaves a trace on the server and is slowed: after five wrong
    // passwords for one user, the next check is refused at once with the
    // seconds left and counts nothing; another user's check goes on; once the
    // wait is over the right password gets in and ends the slowing.
    void failedChecksSlowDown_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("log-in") << "log-in";
        QTest::newRow("signature") << "signature";
        QTest::newRow("password change") << "password change";
    }
    void failedChecksSlowDown()
    {
        SKIP_UNLESS_POSTGRES();
        QFETCH(QString, kind);
        const auto check = [&kind](const QString& employee, const QString& password) {
            if (kind == QLatin1String("log-in"))
                return hospitaldb::logIn(db(), employee, password, QStringLiteral("29")) == hospitaldb::PasswordCheck::Matches;
            if (kind == QLatin1String("signature"))
                return hospitaldb::checkPassword(db(), employee, password) == hospitaldb::PasswordCheck::Matches;
            return hospitaldb::changePassword(db(), employee, password, password, kOr);
        };
        for (int i = 0; i < 5; ++i)
            QVERIFY(!check(QStringLiteral("SUPER01"), QStringLiteral("guess %1").arg(i)));
        QCOMPARE(failedChecks(QStringLiteral("super01")), 5);
        QCOMPARE(refusalOf([&] { check(QStringLiteral("Super01 "), QStringLiteral("super01")); }),
                 QStringLiteral("Too many failed attempts. Please wait 1 second and try again."));
        QCOMPARE(failedChecks(QStringLiteral("super01")), 5);
        QVERIFY(!check(QStringLiteral("NURSE01"), QStringLiteral("guess")));
        QCOMPARE(failedChecks(QStringLiteral("nurse01")), 1);
        const RecordSet trace = testdb::owner().open(QStringLiteral("SELECT kind, hostname, clientaddress FROM password.tbfailedchecks "
                                                                    "WHERE subject = 'super01' ORDER BY checkid DESC LIMIT 1"));
        QCOMPARE(trace.Fields("kind").toString(), QStringLiteral("password"));
        QCOMPARE(trace.Fields("hostname").toString(), Connection::workstationName());
        QCOMPARE(trace.Fields("clientaddress").toString(), QStringLiteral("127.0.0.1"));
        pastTheWait();
        QVERIFY(check(QStringLiteral("SUPER01"), QStringLiteral("super01")));
        QVERIFY(!check(QStringLiteral("SUPER01"), QStringLiteral("guess 6")));
        QVERIFY(check(QStringLiteral("SUPER01"), QStringLiteral("super01")));
        QCOMPARE(failedChecks(QStringLiteral("super01")), 6);
    }

    // How long a slowed check is refused for: 1 second after the fifth
    // failure, doubling with each one after it up to 16 seconds. The refusal
    // comes at once: where the wait is long, well within half of it (a
    // check that sat out the wait would take all of it), which leaves a busy
    // machine seconds of room.
    void slowedChecksSayHowLongToWait_data()
    {
        QTest::addColumn<int>("failures");
        QTest::addColumn<QString>("wait");
        QTest::newRow("4 failures") << 4 << "";
        QTest::newRow("5 failures") << 5 << "1 second";
        QTest::newRow("6 failures") << 6 << "2 seconds";
        QTest::newRow("8 failures") << 8 << "8 seconds";
        QTest::newRow("9 failures") << 9 << "16 seconds";
        QTest::newRow("40 failures") << 40 << "16 seconds";
    }
    void slowedChecksSayHowLongToWait()
    {
        SKIP_UNLESS_POSTGRES();
        QFETCH(int, failures);
        QFETCH(QString, wait);
        setFailures(QStringLiteral("super01"), QStringLiteral("127.0.0.1"), failures, 0);
        auto outcome = hospitaldb::PasswordCheck::WrongIdOrPassword;
        QElapsedTimer t;
        t.start();
        const QString refusal = refusalOf(
            [&outcome] { outcome = hospitaldb::logIn(db(), QStringLiteral("SUPER01"), QStringLiteral("super01"), QStringLiteral("29")); });
        const qint64 ms = t.elapsed();
        QCOMPARE(refusal, wait.isEmpty() ? QString() : QStringLiteral("Too many failed attempts. Please wait %1 and try again.").arg(wait));
        QCOMPARE(outcome == hospitaldb::PasswordCheck::Matches, wait.isEmpty());
        const int waitSeconds = wait.section(QLatin1Char(' '), 0, 0).toInt();
        if (waitSeconds >= 8)
            QVERIFY2(ms < waitSeconds * 1000 / 2, qPrintable(QString::number(ms)));
    }

    // A quarter of an hour without a failure ends the slowing: the log-in
    // is neither refused nor held for the 16 seconds nine failures in force
    // would make it wait (half of that leaves a busy machine room).
    void oldFailuresDoNotSlow()
    {
        SKIP_UNLESS_POSTGRES();
        setFailures(QStringLiteral("super01"), QStringLiteral("127.0.0.1"), 9, 15 * 60 + 1);
        QElapsedTimer t;
        t.start();
        QCOMPARE(hospitaldb::logIn(db(), QStringLiteral("SUPER01"), QStringLiteral("super01"), QStringLiteral("29")),
                 hospitaldb::PasswordCheck::Matches);
        QVERIFY2(t.elapsed() < 8000, qPrintable(QString::number(t.elapsed())));
    }

    // Guesses from another workstation (here: the server's other address)
    // slow that workstation only, and no lock anyone holds makes a check
    // wait: SUPER01 logs in at once while another connection of the role
    // holds the lock the checks of SUPER01 once queued on and keeps guessing.
    void guessesElsewhereKeepNobodyOut()
    {
        SKIP_UNLESS_POSTGRES();
        QString elsewhereSpec = testdb::spec();
        elsewhereSpec.replace(QStringLiteral("@127.0.0.1:"), QStringLiteral("@[::1]:"));
        if (elsewhereSpec == testdb::spec())
            QSKIP("the test server is not reached at 127.0.0.1");
        Connection elsewhere(QStringLiteral("elsewhere"));
        try {
            elsewhere.connect(elsewhereSpec);
        } catch (const DbError&) {
            QSKIP("the test server does not listen on ::1");
        }
        QCOMPARE(elsewhere.scalar(QStringLiteral("SELECT host(inet_client_addr())")).toString(), QStringLiteral("::1"));
        elsewhere.scalar(QStringLiteral("SELECT pg_advisory_lock(1751, hashtext('super01'))"));
        for (int i = 0; i < 5; ++i)
            QCOMPARE(hospitaldb::checkPassword(elsewhere, QStringLiteral("SUPER01"), QStringLiteral("guess")),
                     hospitaldb::PasswordCheck::WrongIdOrPassword);
        QVERIFY(refusalOf([&] { hospitaldb::checkPassword(elsewhere, QStringLiteral("SUPER01"), QStringLiteral("super01")); })
                    .startsWith(QLatin1String("Too many failed attempts.")));
        // There the wait has grown to its longest, 16 seconds: a log-in here
        // that sat any of it out would take seconds, where it takes a
        // fraction of one (half the wait leaves a busy machine room).
        setFailures(QStringLiteral("super01"), QStringLiteral("::1"), 9, 0);
        QElapsedTimer t;
        t.start();
        QCOMPARE(hospitaldb::logIn(db(), QStringLiteral("SUPER01"), QStringLiteral("super01"), QStringLiteral("29")),
                 hospitaldb::PasswordCheck::Matches);
        const qint64 ms = t.elapsed();
        qInfo("SUPER01 logged in after %lld ms", ms);
        QVERIFY2(ms < 8000, qPrintable(QString::number(ms)));
        // The success here ends nothing there.
        QVERIFY(refusalOf([&] { hospitaldb::checkPassword(elsewhere, QStringLiteral("SUPER01"), QStringLiteral("super01")); })
                    .startsWith(QLatin1String("Too many failed attempts.")));
        elsewhere.close();
    }

    // Guesses sent side by side for one user from one workstation still
    // count one by one: two count as two, and where one more check is
    // allowed, only one of four gets to test its password.
    void concurrentGuessesCountOneByOne_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("sent");
        QTest::addColumn<int>("answered");
        QTest::newRow("two fresh guesses") << 0 << 2 << 2;
        QTest::newRow("one allowed, four sent") << 5 << 4 << 1;
    }
    void concurrentGuessesCountOneByOne()
    {
        SKIP_UNLESS_POSTGRES();
        QFETCH(int, before);
        QFETCH(int, sent);
        QFETCH(int, answered);
        if (before > 0)
            setFailures(QStringLiteral("super01"), QStringLiteral("127.0.0.1"), before, 60);
        std::atomic<int> wrong{0}, slowed{0}, other{0}, ready{0};
        std::vector<std::thread> threads;
        for (int i = 0; i < sent; ++i)
            threads.emplace_back([&, i] {
                Connection c(QStringLiteral("guess%1").arg(i));
                try {
                    c.connect(testdb::spec());
                    ++ready;
                    while (ready < sent)
                        std::this_thread::yield();
                    if (hospitaldb::checkPassword(c, QStringLiteral("SUPER01"), QStringLiteral("guess %1").arg(i))
                        == hospitaldb::PasswordCheck::WrongIdOrPassword)
                        ++wrong;
                    else
                        ++other;
                } catch (const DbError& e) {
                    ++(e.Description().startsWith(QLatin1String("Too many failed attempts.")) ? slowed : other);
                }
                c.close();
            });
        for (std::thread& th : threads)
            th.join();
        QCOMPARE(other.load(), 0);
        QCOMPARE(wrong.load(), answered);
        QCOMPARE(slowed.load(), sent - answered);
        QCOMPARE(testdb::owner()
                     .scalar(QStringLiteral("SELECT failures FROM password.tbcheckcounts WHERE subject = 'super01' AND clientaddress = '127.0.0.1'"))
                     .toInt(),
                 before + answered);
        QCOMPARE(failedChecks(QStringLiteral("super01")), answered);
    }

    // A check whose count another check holds is refused after a second in
    // words, not left waiting: the hold here never ends on its own, and the
    // bound leaves a busy machine several times the second.
    void aHeldCountAnswersInWords()
    {
        SKIP_UNLESS_POSTGRES();
        setFailures(QStringLiteral("super01"), QStringLiteral("127.0.0.1"), 1, 60);
        Connection& owner = testdb::owner();
        Transaction hold(owner);
        owner.open(QStringLiteral("SELECT * FROM password.tbcheckcounts WHERE subject = 'super01' FOR UPDATE"));
        QElapsedTimer t;
        t.start();
        QCOMPARE(refusalOf([] { hospitaldb::logIn(db(), QStringLiteral("SUPER01"), QStringLiteral("super01"), QStringLiteral("29")); }),
                 QStringLiteral("Another check of the same user ID is under way at this workstation, so this one was not made. "
                                "Please try again in a moment."));
        QVERIFY2(t.elapsed() < 8000, qPrintable(QString::number(t.elapsed())));
    }

    // The trace and the counts stay bounded: a week of the trace is kept, and
    // at most the newest 1,000 rows of one address; counts quiet for a
    // quarter of an hour go, and an address keeps at most 1,000 counts, the
    // ones with the most failures.
    void traceAndCountsAreBounded()
    {
        SKIP_UNLESS_POSTGRES();
        Connection& owner = testdb::owner();
        owner.execute(QStringLiteral("INSERT INTO password.tbfailedchecks (kind, subject, clientaddress, failed) "
                                     "SELECT 'password', 'x' || g, '127.0.0.1', clock_timestamp() - g * interval '1 second' FROM generate_series(1, 1050) g"));
        owner.execute(QStringLiteral("INSERT INTO password.tbfailedchecks (kind, subject, clientaddress, failed) "
                                     "SELECT 'password', 'old' || g, '10.1.2.3', clock_timestamp() - interval '8 days' FROM generate_series(1, 30) g"));
        owner.execute(QStringLiteral("INSERT INTO password.tbfailedchecks (kind, subject, clientaddress, failed) "
                                     "VALUES ('password', 'recent', '10.1.2.3', clock_timestamp() - interval '6 days')"));
        owner.execute(QStringLiteral("INSERT INTO password.tbcheckcounts (subject, clientaddress, failures, lastfailed) "
                                     "SELECT 'x' || g, '127.0.0.1', 1, clock_timestamp() FROM generate_series(1, 1050) g"));
        owner.execute(QStringLiteral("INSERT INTO password.tbcheckcounts (subject, clientaddress, failures, lastfailed) "
                                     "VALUES ('nurse01', '127.0.0.1', 3, clock_timestamp() - interval '20 minutes'), "
                                     "('nurse01', '10.1.2.3', 3, clock_timestamp() - interval '20 minutes'), "
                                     "('super01', '127.0.0.1', 4, clock_timestamp() - interval '1 minute')"));
        QCOMPARE(hospitaldb::checkPassword(db(), QStringLiteral("NOBODY"), QStringLiteral("guess")), hospitaldb::PasswordCheck::WrongIdOrPassword);
        const auto count = [&owner](const QString& sql) { return owner.scalar(sql).toInt(); };
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM password.tbfailedchecks WHERE clientaddress = '127.0.0.1'")), 1000);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM password.tbfailedchecks WHERE subject = 'nobody'")), 1);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM password.tbfailedchecks WHERE clientaddress = '10.1.2.3'")), 1);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM password.tbcheckcounts WHERE clientaddress = '127.0.0.1'")), 1000);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM password.tbcheckcounts WHERE subject = 'nurse01'")), 0);
        QCOMPARE(count(QStringLiteral("SELECT failures FROM password.tbcheckcounts WHERE subject = 'super01'")), 4);
        QCOMPARE(count(QStringLiteral("SELECT failures FROM password.tbcheckcounts WHERE subject = 'nobody'")), 1);
    }

    // Over the server's local socket the server sees no address: such a
    // workstation's failed check keeps its own newest 1,000 rows, and every
    // other address's rows, however old they are beside its own.
    void traceOverTheLocalSocketKeepsOtherAddresses()
    {
        SKIP_UNLESS_POSTGRES();
        Connection& owner = testdb::owner();
        owner.execute(QStringLiteral("INSERT INTO password.tbfailedchecks (kind, subject, clientaddress, failed) "
                                     "SELECT 'password', 'x' || g, NULL, clock_timestamp() - g * interval '1 second' FROM generate_series(1, 1050) g"));
        owner.execute(QStringLiteral("INSERT INTO password.tbfailedchecks (kind, subject, clientaddress, failed) "
                                     "SELECT 'password', 'other' || g, '10.1.2.3', clock_timestamp() - interval '1 day' FROM generate_series(1, 5) g"));
        const QString folder = owner.scalar(QStringLiteral("select split_part(current_setting('unix_socket_directories'), ',', 1)")).toString();
        QVERIFY(folder.startsWith(QLatin1Char('/')));
        const QUrl url(testdb::spec());
        Connection local(QStringLiteral("local_socket_workstation"));
        local.connect(QStringLiteral("postgresql://%1:%2@/%3?host=%4&port=%5")
                          .arg(url.userName(), url.password(), url.path().mid(1), folder, QString::number(url.port())));
        QVERIFY(local.scalar(QStringLiteral("select inet_client_addr()")).isNull());
        QCOMPARE(hospitaldb::checkPassword(local, QStringLiteral("NOBODY"), QStringLiteral("guess")), hospitaldb::PasswordCheck::WrongIdOrPassword);
        const auto count = [&owner](const QString& sql) { return owner.scalar(sql).toInt(); };
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM password.tbfailedchecks WHERE clientaddress IS NULL")), 1000);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM password.tbfailedchecks WHERE clientaddress IS NULL AND subject = 'nobody'")), 1);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM password.tbfailedchecks WHERE clientaddress = '10.1.2.3'")), 5);
    }

    // The trace's clean-up passes over a row another session holds (another
    // check pruning the same rows): the failed check is answered, not made
    // to wait for the row and then fail; the row goes with a later check
    // once it is free.
    void traceCleanUpPassesOverHeldRows_data()
    {
        QTest::addColumn<bool>("weekOld"); // else past the newest 1,000 of this address
        QTest::newRow("a row older than a week") << true;
        QTest::newRow("a row past the address's newest 1,000") << false;
    }
    void traceCleanUpPassesOverHeldRows()
    {
        SKIP_UNLESS_POSTGRES();
        QFETCH(bool, weekOld);
        Connection& owner = testdb::owner();
        if (weekOld) {
            owner.execute(QStringLiteral("INSERT INTO password.tbfailedchecks (kind, subject, clientaddress, failed) "
                                         "VALUES ('password', 'held', '10.1.2.3', clock_timestamp() - interval '8 days')"));
        } else {
            owner.execute(QStringLiteral("INSERT INTO password.tbfailedchecks (kind, subject, clientaddress, failed) "
                                         "SELECT 'password', 'x' || g, '127.0.0.1', clock_timestamp() - g * interval '1 second' "
                                         "FROM generate_series(1, 1000) g"));
            owner.execute(QStringLiteral("INSERT INTO password.tbfailedchecks (kind, subject, clientaddress, failed) "
                                         "VALUES ('password', 'held', '127.0.0.1', clock_timestamp() - interval '1 hour')"));
        }
        const auto held = [&owner] {
            return owner.scalar(QStringLiteral("SELECT count(*) FROM password.tbfailedchecks WHERE subject = 'held'")).toInt();
        };
        {
            Transaction hold(owner);
            owner.open(QStringLiteral("SELECT checkid FROM password.tbfailedchecks WHERE subject = 'held' FOR UPDATE"));
            auto outcome = hospitaldb::PasswordCheck::Matches;
            QCOMPARE(refusalOf([&outcome] { outcome = hospitaldb::checkPassword(db(), QStringLiteral("NOBODY"), QStringLiteral("guess")); }),
                     QString());
            QCOMPARE(outcome, hospitaldb::PasswordCheck::WrongIdOrPassword);
            QCOMPARE(failedChecks(QStringLiteral("nobody")), 1);
            QCOMPARE(held(), 1);
        }
        QCOMPARE(hospitaldb::checkPassword(db(), QStringLiteral("NOBODY"), QStringLiteral("guess 2")), hospitaldb::PasswordCheck::WrongIdOrPassword);
        QCOMPARE(held(), 0);
    }

    // The department's access code is slowed for whoever guesses it.
    void accessCodeGuessesSlowDown()
    {
        SKIP_UNLESS_POSTGRES();
        testdb::owner().execute(QStringLiteral("INSERT INTO STATION..tbNurseAccessCode (AccessCodeHash) VALUES (?)"),
                                {hashPassword(QStringLiteral("ORDEMO"))});
        for (int i = 0; i < 5; ++i)
            QVERIFY(!hospitaldb::checkAccessCode(db(), QStringLiteral("GUESS%1").arg(i)));
        QCOMPARE(testdb::owner().scalar(QStringLiteral("SELECT count(*) FROM password.tbfailedchecks WHERE kind = 'access code'")).toInt(), 5);
        QCOMPARE(refusalOf([] { hospitaldb::checkAccessCode(db(), QStringLiteral("ORDEMO")); }),
                 QStringLiteral("Too many failed attempts. Please wait 1 second and try again."));
        pastTheWait();
        QVERIFY(hospitaldb::checkAccessCode(db(), QStringLiteral("ORDEMO")));
        QVERIFY(!hospitaldb::checkAccessCode(db(), QStringLiteral("GUESS")));
    }

    // The proof the workstation hands the server is the stored hash itself
    // only for the right password.
    void argon2idProof_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("matches");
        QTest::newRow("right") << "pässword 1" << true;
        QTest::newRow("other case") << "PÄSSWORD 1" << false;
        QTest::newRow("empty") << "" << false;
    }
    void argon2idProof()
    {
        QFETCH(QString, password);
        QFETCH(bool, matches);
        const QString stored = hashPassword(QStringLiteral("pässword 1"));
        const QString setting = stored.left(stored.lastIndexOf(QLatin1Char('$')) + 1);
        QCOMPARE(argon2idWithSetting(setting, password) == stored, matches);
        QVERIFY(argon2idWithSetting(QStringLiteral("$2a$10$abc"), password).isEmpty());
        QVERIFY(argon2idWithSetting(stored, password).isEmpty());
    }

    // The owner's functions: run as the schema's owner with a fixed search
    // path, callable by the workstations' role and by nobody at large.
    void functionsRunAsTheOwner()
    {
        SKIP_UNLESS_POSTGRES();
        for (const char* f : {"station.change_user_rights", "password.change_password", "password.log_in", "password.resume_session",
                              "password.check_password", "station.check_access_code", "station.require_verified_actor"}) {
            const RecordSet rs = testdb::owner().open(QStringLiteral("SELECT p.prosecdef, array_to_string(p.proconfig, ','), "
                                                                     "has_function_privilege('public', p.oid, 'EXECUTE') "
                                                                     "FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
                                                                     "WHERE n.nspname || '.' || p.proname = ?"),
                                                      {QString::fromLatin1(f)});
            QCOMPARE(rs.RecordCount(), 1);
            QVERIFY2(rs.Fields(0).toBool(), f);
            QCOMPARE(rs.Fields(1).toString(), QStringLiteral("search_path=pg_catalog, pg_temp"));
            QVERIFY2(!rs.Fields(2).toBool(), f);
        }
    }

    // No audit row, no change.
    void changeFailsWithItsAuditRow()
    {
        QCOMPARE(hospitaldb::logIn(db(), QStringLiteral("SUPER01"), QStringLiteral("super01"), QString()), hospitaldb::PasswordCheck::Matches);
        const QString hash = hashOf(QStringLiteral("NURSE01"));
        testdb::DroppedTable noAudit(QStringLiteral("STATION..tbStationLogs"));
        QVERIFY_THROWS_EXCEPTION(DbError, hospitaldb::saveUserRights(db(), QStringLiteral("NURSE01"), QStringLiteral("|1|29"), QStringLiteral("SUPER01"), kOr));
        QVERIFY_THROWS_EXCEPTION(DbError, hospitaldb::changePassword(db(), QStringLiteral("NURSE01"), QStringLiteral("nurse01"), QStringLiteral("n3w"), kOr));
        QCOMPARE(rightsOf(QStringLiteral("NURSE01")), QStringLiteral("|1"));
        QCOMPARE(hashOf(QStringLiteral("NURSE01")), hash);
    }
};

QTEST_GUILESS_MAIN(TestAppRole)
#include "test_approle.moc"
