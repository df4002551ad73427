// A password, an access code or a session's token travels to the server in
// a call of its own, inside a transaction opened before it. Cut anywhere on
// its way, with the server's side held open as a tunnel or a pooler holds
// it, the server's session waits idle in that transaction, holding no
// snapshot, and its limit for an idle transaction ends it; a read is asked
// again on a new connection, a write is not saved and says so. Nothing of a
// refused check stays with the session, and a transaction under way never
// carries such a call. PostgreSQL only.
#include "hospitaldb/approle.h"
#include "hospitaldb/passwords.h"
#include "platform/db/connection.h"
#include "platform/db/session.h"
#include "platform/ui/guard.h"
#include "support/cutproxy.h"
#include "support/messagescript.h"
#include "support/testdb.h"
#include "support/testgroup.h"
#include "support/testowner.h"

#include <QtTest>

#include <QDeadlineTimer>
#include <QElapsedTimer>

namespace {

const QString kNotSaved = QStringLiteral("The connection to the database was lost; the change was not saved. Please try again.");

QString hashOf(const QString& employee)
{
    return testdb::owner().scalar(QStringLiteral("SELECT PasswordHash FROM PASSWORD..tbpasswordmain WHERE EmployeeID = ?"), {employee}).toString();
}

int countOf(const QString& table)
{
    return testdb::owner().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
}

QString refusedAnswer(const QString& function)
{
    return QStringLiteral("The database server's answer to %1 was not a number this program expects, so nothing of it was kept. "
                          "Please ask your IT department to check the connection to the server.")
        .arg(function);
}

const QString kLostLogIn = QStringLiteral("The connection to the database was lost while logging in, so nobody was logged in. "
                                          "Please log in again.");

const QString kCannotReconnect = QStringLiteral("The connection to the database was lost and cannot be made again yet.");

qint64 nowMs()
{
    return QDeadlineTimer::current().deadline();
}

// Whether db() acts in a log-in's session on the server: an audit row may
// name the session's employee only then.
bool inSessionOf(const QString& employee)
{
    try {
        db().scalar(QStringLiteral("SELECT station.require_verified_actor(?)"), {employee});
        return true;
    } catch (const DbError&) {
        return false;
    }
}

const QString kNoToken = QStringLiteral("The database server answered the log-in with something that is no log-in, so nobody was "
                                        "logged in. Please ask your IT department to check the connection to the server.");

// The server's own log-in function, as the set-up makes it.
QString realLogIn()
{
    for (const QString& s : hospitaldb::guardedWriteFunctions())
        if (s.contains(QLatin1String("FUNCTION password.log_in(")))
            return s;
    return QString();
}

} // namespace

class TestSealedCall : public QObject {
    Q_OBJECT

private slots:
    // Most rows wait out the server's limits: CTest runs the program in
    // groups side by side (tests/CMakeLists.txt).
    void init()
    {
        if (!testgroup::takes(testgroup::ofCurrentTest()))
            QSKIP("another group of this program runs it");
        if (!testdb::isPostgres())
            QSKIP("The calls and their cuts are the server's.");
        testdb::fresh();
        hospitaldb::logOut(db());
        Connection& owner = testdb::owner();
        // A log-in an earlier test left to a connection it closed (one
        // through the proxy) stays its few minutes, and its signers with it.
        owner.execute(QStringLiteral("DELETE FROM password.tbloginsessions"));
        owner.execute(QStringLiteral("INSERT INTO PASSWORD..tbpasswordmain (EmployeeID, LastName, OriginalDepartment, PasswordHash) "
                                     "VALUES ('NURSE01', 'TEST', '29', ?)"),
                      {hashPassword(QStringLiteral("nurse01"))});
        owner.execute(QStringLiteral("INSERT INTO STATION..tbNurseUserRights (EmployeeID, EmployeeRights) VALUES ('NURSE01', '|1')"));
    }
    void cleanup()
    {
        hospitaldb::logOut(db());
        db().setCommandTimeout(30);
    }

    // The call is cut after its type, after its length, inside its values
    // and one byte short of its end, the server's side held open; and with
    // the workstation gone (the server's side closed too).
    void aCutCallEndsItsSessionAtTheLimit_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<qint64>("at");
        QTest::addColumn<bool>("held");
        for (const char* step : {"signature", "log-in", "password change"}) {
            for (const qint64 at : {qint64(1), qint64(5), qint64(40), qint64(-1)})
                QTest::addRow("%s, %lld bytes", step, at) << QString::fromLatin1(step) << at << true;
            QTest::addRow("%s, 40 bytes, workstation gone", step) << QString::fromLatin1(step) << qint64(40) << false;
        }
    }
    void aCutCallEndsItsSessionAtTheLimit()
    {
        QFETCH(QString, step);
        QFETCH(qint64, at);
        QFETCH(bool, held);
        const IdleLimit limit;
        CutProxy proxy;
        const ThroughProxy via(proxy);
        const qlonglong session = db().scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
        proxy.holdServerSides(held);
        proxy.cutInFunctionCall(CutProxy::At::byte(at));
        QString refused;
        try {
            if (step == QLatin1String("signature"))
                QCOMPARE(hospitaldb::checkPassword(db(), QStringLiteral("NURSE01"), QStringLiteral("nurse01"), QStringLiteral("29"), QStringLiteral("1")),
                         hospitaldb::PasswordCheck::Matches);
            else if (step == QLatin1String("log-in"))
                QCOMPARE(hospitaldb::logIn(db(), QStringLiteral("NURSE01"), QStringLiteral("nurse01"), QStringLiteral("29")),
                         hospitaldb::PasswordCheck::Matches);
            else
                hospitaldb::changePassword(db(), QStringLiteral("NURSE01"), QStringLiteral("nurse01"), QStringLiteral("n3w s3cret"), QStringLiteral("OR"));
        } catch (const DbError& e) {
            refused = e.Description();
        }
        const CutProxy::Report r = proxy.report();
        QVERIFY2(r.done, "the call was not cut");
        QCOMPARE(r.bytesPassed, at > 0 ? at : r.flightBytes + at);
        QVERIFY(r.bytesPassed < r.flightBytes);
        QVERIFY2(r.inTransaction, "the call left outside a transaction");
        // On the server: the call never arrived whole. Its session waits idle
        // in the transaction the call went in, holding no snapshot and
        // showing none of the call.
        if (held) {
            const RecordSet seen = testdb::owner().open(QStringLiteral("SELECT state, backend_xmin IS NULL, query FROM pg_stat_activity WHERE pid = ?"), {session});
            QVERIFY2(!seen.Eof(), "the held session is gone at once");
            QCOMPARE(seen.Fields(0).toString(), QStringLiteral("idle in transaction"));
            QVERIFY2(seen.Fields(1).toBool(), "the held session holds a snapshot");
            QVERIFY2(!seen.Fields(2).toString().contains(QLatin1String("nurse01")), qPrintable(seen.Fields(2).toString()));
        }
        qint64 lived = -1;
        const QString wrong = endedAtTheLimit(session, r, &lived);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        qInfo().noquote() << step << (held ? "held" : "gone") << "cut after" << r.bytesPassed << "of" << r.flightBytes << "bytes: the session lived" << lived << "ms";
        if (step == QLatin1String("password change")) {
            // A write: not saved, in those words, and not run again.
            QCOMPARE(refused, kNotSaved);
            QCOMPARE(hospitaldb::checkPassword(db(), QStringLiteral("NURSE01"), QStringLiteral("nurse01")), hospitaldb::PasswordCheck::Matches);
        } else {
            // A read went through on a new connection.
            QVERIFY2(refused.isEmpty(), qPrintable(refused));
        }
    }

    // A forwarder between the workstation and the server rewrites the
    // answer of a log-in or a signature: longer than any buffer, NULL,
    // empty, in another type's length, or a number no such call answers.
    // The workstation writes nothing the answer's length decides, refuses it
    // in words, goes on, and the server kept nothing of the call.
    void anAnswerOtherThanItsNumberIsRefused_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("null");
        QTest::addColumn<QString>("said");
        QTest::addColumn<qint64>("withheld"); // the answer's bytes that pass before nothing more does; -1: all
        const struct {
            const char* name;
            QByteArray value;
            bool null;
        } answers[] = {
            {"65,537 bytes", QByteArray(65537, 'A'), false},
            {"1,000,000 bytes", QByteArray(1000000, 'A'), false},
            {"NULL", QByteArray(), true},
            {"empty", QByteArray(), false},
            {"a boolean's byte", QByteArray(1, '\1'), false},
            {"a smallint's 2 bytes", QByteArray(2, '\0'), false},
            {"a bigint's 8 bytes", QByteArray(8, '\0'), false},
        };
        for (const auto& a : answers) {
            QTest::addRow("log-in, %s", a.name) << QStringLiteral("log-in") << QStringLiteral("nurse01") << a.value << a.null
                                                << refusedAnswer(QStringLiteral("password.log_in")) << qint64(-1);
            QTest::addRow("signature, %s", a.name) << QStringLiteral("signature") << QStringLiteral("nurse01") << a.value << a.null
                                                   << refusedAnswer(QStringLiteral("password.check_password")) << qint64(-1);
        }
        // The answer's type, its length and its value's length pass, then
        // nothing more while the link stays open: the client library waits
        // for the rest without a word, and only the call's own deadline ends
        // the wait (the statement limit told to the session, 1 s here, and
        // a second more).
        for (const qint64 bytes : {qint64(9), qint64(11)}) {
            QTest::addRow("log-in, %lld bytes of its answer, then nothing", bytes)
                << QStringLiteral("log-in") << QStringLiteral("nurse01") << QByteArray() << false << refusedAnswer(QStringLiteral("password.log_in")) << bytes;
            QTest::addRow("signature, %lld bytes of its answer, then nothing", bytes)
                << QStringLiteral("signature") << QStringLiteral("nurse01") << QByteArray() << false
                << refusedAnswer(QStringLiteral("password.check_password")) << bytes;
        }
        // A wrong password whose refusal never arrives logs nobody in.
        QTest::addRow("log-in, wrong password, NULL") << QStringLiteral("log-in") << QStringLiteral("wrong") << QByteArray() << true
                                                      << refusedAnswer(QStringLiteral("password.log_in")) << qint64(-1);
        const QByteArray seven("\0\0\0\7", 4);
        QTest::addRow("log-in, a number no log-in answers") << QStringLiteral("log-in") << QStringLiteral("nurse01") << seven << false
                                                            << refusedAnswer(QStringLiteral("password.log_in")) << qint64(-1);
        QTest::addRow("log-in, the number of a signature's missing right") << QStringLiteral("log-in") << QStringLiteral("nurse01")
                                                                           << QByteArray("\0\0\0\3", 4) << false
                                                                           << refusedAnswer(QStringLiteral("password.log_in")) << qint64(-1);
        QTest::addRow("signature, a number no check answers") << QStringLiteral("signature") << QStringLiteral("nurse01") << seven << false
                                                              << refusedAnswer(QStringLiteral("password.check_password")) << qint64(-1);
    }
    void anAnswerOtherThanItsNumberIsRefused()
    {
        QFETCH(QString, step);
        QFETCH(QString, password);
        QFETCH(QByteArray, value);
        QFETCH(bool, null);
        QFETCH(QString, said);
        QFETCH(qint64, withheld);
        CutProxy proxy;
        const ThroughProxy via(proxy);
        const bool signature = step == QLatin1String("signature");
        // A signature is kept with the log-in's session.
        if (signature)
            QCOMPARE(hospitaldb::logIn(db(), QStringLiteral("NURSE01"), QStringLiteral("nurse01"), QStringLiteral("29")),
                     hospitaldb::PasswordCheck::Matches);
        const int sessions = countOf(QStringLiteral("password.tbloginsessions"));
        if (withheld >= 0) {
            db().setCommandTimeout(1);
            proxy.withholdNextCallAnswer(withheld);
        } else {
            proxy.rewriteNextCallAnswer(value, null);
        }
        QString refused;
        try {
            if (signature)
                hospitaldb::checkPassword(db(), QStringLiteral("NURSE01"), password, QStringLiteral("29"), QStringLiteral("1"));
            else
                hospitaldb::logIn(db(), QStringLiteral("NURSE01"), password, QStringLiteral("29"));
        } catch (const DbError& e) {
            refused = e.Description();
        }
        const qint64 refusedAfter = nowMs() - proxy.report().cutAtMs;
        db().setCommandTimeout(30);
        const CutProxy::Report r = proxy.report();
        QVERIFY2(r.done, "no answer was rewritten");
        QCOMPARE(r.serverValueLength, qint64(4)); // the server answered its number
        QCOMPARE(r.sentValueLength, withheld >= 0 ? withheld : null ? qint64(-1)
                                                                    : qint64(value.size()));
        QCOMPARE(refused, said);
        // Refused within a second or two of the answer, whatever the client
        // library made of it.
        QVERIFY2(refusedAfter < 2500, qPrintable(QStringLiteral("refused %1 ms after the answer came").arg(refusedAfter)));
        // On the server: no session was opened, and no signer kept with one.
        QCOMPARE(countOf(QStringLiteral("password.tbloginsessions")), sessions);
        QCOMPARE(countOf(QStringLiteral("password.tbsessionsigners")), 0);
        // The workstation goes on, and acts in no new session.
        const QString held = db().scalar(QStringLiteral("SELECT current_setting('quillmere.session', true)")).toString();
        if (!signature)
            QCOMPARE(held, QString());
        QCOMPARE(hospitaldb::checkPassword(db(), QStringLiteral("NURSE01"), QStringLiteral("nurse01"), QStringLiteral("29")),
                 hospitaldb::PasswordCheck::Matches);
    }

    // Only a token as the server makes them logs in: a log-in function
    // that says yes but leaves no token, or something else in its place,
    // logs nobody in.
    void aLogInIsATokenOrARefusal_data()
    {
        QTest::addColumn<QString>("left");
        QTest::newRow("nothing") << QString();
        QTest::newRow("a word") << QStringLiteral("yes");
        QTest::newRow("a token in capitals") << QStringLiteral("AB").repeated(32);
        QTest::newRow("a digit short") << QStringLiteral("ab").repeated(31) + QLatin1Char('a');
        QTest::newRow("64 letters, not hex") << QStringLiteral("gz").repeated(32);
        QTest::newRow("a token and a line break") << QStringLiteral("ab").repeated(32) + QLatin1Char('\n');
    }
    void aLogInIsATokenOrARefusal()
    {
        QFETCH(QString, left);
        Connection& owner = testdb::owner();
        owner.execute(QStringLiteral("CREATE OR REPLACE FUNCTION password.log_in(p_employee text, p_password text, p_proof text, p_department text) "
                                     "RETURNS integer LANGUAGE plpgsql "
                                     "SECURITY DEFINER AS $fn$ BEGIN PERFORM set_config('quillmere.session', %1, false); RETURN 0; END $fn$")
                          .arg(owner.scalar(QStringLiteral("SELECT quote_literal(?)"), {left}).toString()));
        QString refused;
        try {
            hospitaldb::logIn(db(), QStringLiteral("NURSE01"), QStringLiteral("wrong"), QStringLiteral("29"));
        } catch (const DbError& e) {
            refused = e.Description();
        }
        owner.execute(realLogIn());
        QCOMPARE(refused, kNoToken);
        // Nothing of it stays with the connection, nor comes back with the
        // new one the program makes after the server ended the session.
        QCOMPARE(db().scalar(QStringLiteral("SELECT current_setting('quillmere.session', true)")).toString(), QString());
        const qlonglong pid = db().scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
        QVERIFY(owner.scalar(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid}).toBool());
        QCOMPARE(db().scalar(QStringLiteral("SELECT current_setting('quillmere.session', true)")).toString(), QString());
        QVERIFY(db().scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong() != pid);
    }

    // The connection is lost while the token of a log-in the server has
    // just made is read back: cut inside the read's flight at a byte of it,
    // or after the whole of it reached the server, the server's side held
    // open (a tunnel, a pooler) or closed (the workstation gone). The user
    // reads that the connection was lost and logs in again; on the server
    // no log-in is left that no workstation holds, and a held session, with
    // the token in its setting, ends at the server's limit for an idle
    // transaction.
    void aLostTokenReadLeavesNoLogIn_data()
    {
        QTest::addColumn<bool>("whole");
        QTest::addColumn<qint64>("at");
        QTest::addColumn<bool>("held");
        for (const bool held : {true, false}) {
            const char* side = held ? "held" : "gone";
            for (const qint64 at : {qint64(1), qint64(5), qint64(20), qint64(-1)})
                QTest::addRow("%lld bytes, %s", at, side) << false << at << held;
            QTest::addRow("whole, %s", side) << true << qint64(0) << held;
        }
    }
    void aLostTokenReadLeavesNoLogIn()
    {
        QFETCH(bool, whole);
        QFETCH(qint64, at);
        QFETCH(bool, held);
        const IdleLimit limit;
        CutProxy proxy;
        const ThroughProxy via(proxy);
        const int sessions = countOf(QStringLiteral("password.tbloginsessions"));
        const qlonglong session = db().scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
        proxy.holdServerSides(held);
        proxy.cutInFlight(whole ? CutProxy::At::whole() : CutProxy::At::byte(at), "quillmere.session", CutProxy::Flight::Reading);
        QString said;
        try {
            hospitaldb::logIn(db(), QStringLiteral("NURSE01"), QStringLiteral("nurse01"), QStringLiteral("29"));
        } catch (const DbError& e) {
            said = e.Description();
        }
        const CutProxy::Report r = proxy.report();
        QVERIFY2(r.done, "the token's read was not cut");
        const qint64 passed = whole ? r.flightBytes : at > 0 ? at
                                                             : r.flightBytes + at;
        QCOMPARE(r.bytesPassed, passed);
        QCOMPARE(said, kLostLogIn);
        // The log-in went with its transaction, which the held session
        // (the token in its setting) was in until the server ended it.
        QCOMPARE(countOf(QStringLiteral("password.tbloginsessions")), sessions);
        QVERIFY2(r.inTransaction, "the token was read outside the log-in's transaction");
        qint64 lived = -1;
        const QString wrong = endedAtTheLimit(session, r, &lived);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        QCOMPARE(countOf(QStringLiteral("password.tbloginsessions")), sessions);
        QVERIFY(!inSessionOf(QStringLiteral("NURSE01")));
        QCOMPARE(hospitaldb::logIn(db(), QStringLiteral("NURSE01"), QStringLiteral("nurse01"), QStringLiteral("29")),
                 hospitaldb::PasswordCheck::Matches);
        QCOMPARE(countOf(QStringLiteral("password.tbloginsessions")), sessions + 1);
    }

    // The server runs a statement and its answer never comes, the link left
    // open (a tunnel or a middlebox that stalls): the window waits no
    // longer than the statement limit told to the session (1 s here) and a
    // second more, the link is then cut, and the statement is not sent
    // again. A read says so, a write's transaction is not kept, a log-in
    // whose token was being read logs nobody in; a COMMIT's answer is
    // asked for on a new connection, and the row is there once.
    void aWithheldAnswerEndsAtTheLimit_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QByteArray>("withheld"); // in the text of the statement whose answer is withheld
        QTest::addColumn<QString>("said"); // empty: done
        QTest::addColumn<int>("rows"); // audit rows A9 after it
        const QString unanswered = QStringLiteral("The database server did not answer within 2 seconds, so the connection to it was closed. "
                                                  "Please try again in a moment.");
        QTest::newRow("the log-in's token read") << "log-in" << QByteArray("quillmere.session") << kLostLogIn << 0;
        QTest::newRow("a read") << "read" << QByteArray("tbstationlogs") << unanswered << 0;
        QTest::newRow("a write's statement") << "write" << QByteArray("tbstationlogs") << kNotSaved << 0;
        QTest::newRow("a write's COMMIT") << "write" << QByteArray("COMMIT") << QString() << 1;
    }
    void aWithheldAnswerEndsAtTheLimit()
    {
        QFETCH(QString, step);
        QFETCH(QByteArray, withheld);
        QFETCH(QString, said);
        QFETCH(int, rows);
        CutProxy proxy;
        const ThroughProxy via(proxy);
        const int sessions = countOf(QStringLiteral("password.tbloginsessions"));
        db().setCommandTimeout(1);
        QCOMPARE(db().scalar(QStringLiteral("SELECT 1")).toInt(), 1); // the limit told
        const int connections = proxy.connectionsMade();
        proxy.withholdAnswerTo(withheld);
        QString refused;
        try {
            if (step == QLatin1String("log-in"))
                hospitaldb::logIn(db(), QStringLiteral("NURSE01"), QStringLiteral("nurse01"), QStringLiteral("29"));
            else if (step == QLatin1String("read"))
                db().scalar(QStringLiteral("SELECT COUNT(*) FROM STATION..tbStationLogs"));
            else
                db().execute(QStringLiteral("INSERT INTO STATION..tbStationLogs (Idnum, Remarks) VALUES ('A9', 'withheld')"));
        } catch (const DbError& e) {
            refused = e.Description();
        }
        const qint64 waited = nowMs() - proxy.report().cutAtMs;
        QVERIFY2(proxy.report().done, "no answer was withheld");
        QCOMPARE(refused, said);
        QVERIFY2(waited >= 1900 && waited < 3500, qPrintable(QStringLiteral("the answer was waited for %1 ms").arg(waited)));
        // Not sent again on a new connection: only a COMMIT's outcome is
        // asked for on one.
        QCOMPARE(proxy.connectionsMade() - connections, said.isEmpty() ? 1 : 0);
        db().setCommandTimeout(30);
        QCOMPARE(testdb::owner().scalar(QStringLiteral("SELECT COUNT(*) FROM STATION..tbStationLogs WHERE Idnum = 'A9'")).toInt(), rows);
        QCOMPARE(countOf(QStringLiteral("password.tbloginsessions")), sessions);
        // The next statement goes on, on a new connection.
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM STATION..tbStationLogs WHERE Idnum = 'A9'")).toInt(), rows);
    }

    // The answer to the log-in's COMMIT is lost, after the token was read:
    // kept by the server, the log-in stands and the workstation goes on in
    // it on a new connection; never reached, nobody is logged in, in the
    // same words as above.
    void aLogInWhoseCommitIsCut_data()
    {
        QTest::addColumn<int>("cut");
        QTest::addColumn<bool>("kept");
        QTest::newRow("kept by the server") << int(CutProxy::Cut::AfterCommitReached) << true;
        QTest::newRow("never reached the server") << int(CutProxy::Cut::BeforeCommitReached) << false;
    }
    void aLogInWhoseCommitIsCut()
    {
        QFETCH(int, cut);
        QFETCH(bool, kept);
        CutProxy proxy;
        const ThroughProxy via(proxy);
        const int sessions = countOf(QStringLiteral("password.tbloginsessions"));
        proxy.cutAtNextCommit(CutProxy::Cut(cut), false, "password.log_in");
        QString said;
        try {
            QCOMPARE(hospitaldb::logIn(db(), QStringLiteral("NURSE01"), QStringLiteral("nurse01"), QStringLiteral("29")),
                     hospitaldb::PasswordCheck::Matches);
        } catch (const DbError& e) {
            said = e.Description();
        }
        QVERIFY2(proxy.cutDone(), "the log-in's COMMIT was not cut");
        QCOMPARE(said, kept ? QString() : kLostLogIn);
        QCOMPARE(countOf(QStringLiteral("password.tbloginsessions")), sessions + (kept ? 1 : 0));
        QCOMPARE(inSessionOf(QStringLiteral("NURSE01")), kept);
    }

    // Every call of the server's functions loses its link (a middlebox that
    // ends them, a link that fails each time): after the server ended the
    // session, each statement the user starts makes a new connection or two,
    // whose resumed log-in is cut, and ends in one message that the
    // connection cannot be made again, in a moment; nothing nests. Once
    // the calls go through, the next statement is back in the log-in.
    void aLostResumeEndsTheStatementOnce()
    {
        CutProxy proxy;
        const ThroughProxy via(proxy);
        QCOMPARE(hospitaldb::logIn(db(), QStringLiteral("NURSE01"), QStringLiteral("nurse01"), QStringLiteral("29")),
                 hospitaldb::PasswordCheck::Matches);
        const qlonglong pid = db().scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
        // More than a bounded reconnect ever asks for: a reconnect that
        // nested would come through once they are spent.
        proxy.cutFunctionCalls(12);
        QVERIFY(testdb::owner().scalar(QStringLiteral("SELECT pg_terminate_backend(?, 5000)"), {pid}).toBool());
        for (int action = 0; action < 3; ++action) {
            const int connections = proxy.connectionsMade();
            const int cut = proxy.functionCallsCut();
            QElapsedTimer took;
            took.start();
            MessageScript ms;
            ms.expect(kCannotReconnect + QStringLiteral("\r\n\r\nPlease notify your IT department."), QStringLiteral("Notification"),
                      vbInformation, vbOK);
            QVERIFY(!Guarded([] { db().scalar(QStringLiteral("SELECT 1")); }));
            ms.verifyDone();
            QVERIFY2(proxy.connectionsMade() - connections <= 2, qPrintable(QString::number(proxy.connectionsMade() - connections)));
            QVERIFY(proxy.functionCallsCut() - cut >= 1);
            QVERIFY2(took.elapsed() < 5000, qPrintable(QString::number(took.elapsed())));
        }
        proxy.cutFunctionCalls(0);
        QVERIFY(inSessionOf(QStringLiteral("NURSE01")));
        QVERIFY(db().scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong() != pid);
    }

    // The program ends after its log-out whatever the server does: with the
    // answer to any of the log-out's exchanges held back on the way, under
    // the statement limit of an open main window (two minutes), it gives
    // up within its own few seconds, and the log-in is left to lapse with
    // the connection.
    void theLogOutEndsWithinSeconds_data()
    {
        QTest::addColumn<QByteArray>("withheld"); // in the text whose answer is held; empty: the call's
        QTest::newRow("its transaction's opening") << QByteArray("BEGIN");
        QTest::newRow("the call") << QByteArray();
        QTest::newRow("its COMMIT") << QByteArray("COMMIT");
    }
    void theLogOutEndsWithinSeconds()
    {
        QFETCH(QByteArray, withheld);
        CutProxy proxy;
        const ThroughProxy via(proxy);
        QCOMPARE(hospitaldb::logIn(db(), QStringLiteral("NURSE01"), QStringLiteral("nurse01"), QStringLiteral("29")),
                 hospitaldb::PasswordCheck::Matches);
        db().setCommandTimeout(120);
        QCOMPARE(db().scalar(QStringLiteral("SELECT 1")).toInt(), 1); // the limit told
        if (withheld.isEmpty())
            proxy.withholdNextCallAnswer(0);
        else
            proxy.withholdAnswerTo(withheld);
        QElapsedTimer took;
        took.start();
        {
            const ShortTimeout quick(db(), 5); // as the program's exit does
            hospitaldb::logOut(db());
        }
        QVERIFY2(proxy.report().done, "no answer was withheld");
        QVERIFY2(took.elapsed() < 6000, qPrintable(QString::number(took.elapsed())));
    }

    // A function whose answer or arguments are of another type than the
    // call's is not called: the schema's owner made the log-in answer more
    // text than any buffer, or the program sends a boolean for a text.
    void aFunctionOfOtherTypesIsNotCalled_data()
    {
        QTest::addColumn<bool>("textAnswer");
        QTest::addColumn<QString>("said");
        QTest::newRow("the log-in answers 70,000 bytes of text")
            << true
            << QStringLiteral("The server function password.log_in(text,text,text,text) answers a value this program does not read. "
                              "Please ask your IT department to run quillmere-dbsetup.");
        QTest::newRow("a boolean for a text") << false
                                              << QStringLiteral("The server function password.log_out(text) takes values this program does "
                                                                "not send. Please ask your IT department to run quillmere-dbsetup.");
    }
    void aFunctionOfOtherTypesIsNotCalled()
    {
        QFETCH(bool, textAnswer);
        QFETCH(QString, said);
        Connection& owner = testdb::owner();
        const int sessions = countOf(QStringLiteral("password.tbloginsessions"));
        QString refused;
        if (textAnswer) {
            owner.execute(QStringLiteral("DROP FUNCTION password.log_in(text, text, text, text)"));
            owner.execute(QStringLiteral("CREATE FUNCTION password.log_in(text, text, text, text) RETURNS text LANGUAGE sql "
                                         "SECURITY DEFINER AS $fn$ SELECT repeat('A', 70000) $fn$"));
            owner.execute(QStringLiteral("GRANT EXECUTE ON FUNCTION password.log_in(text, text, text, text) TO %1").arg(testdb::appRole()));
            try {
                hospitaldb::logIn(db(), QStringLiteral("NURSE01"), QStringLiteral("nurse01"), QStringLiteral("29"));
            } catch (const DbError& e) {
                refused = e.Description();
            }
            owner.execute(QStringLiteral("DROP FUNCTION password.log_in(text, text, text, text)"));
            owner.execute(realLogIn());
            hospitaldb::restrictApplicationRole(owner, testdb::appRole());
        } else {
            // A connection that has not looked the function up yet.
            db().connect(testdb::spec());
            db().scalar(QStringLiteral("SELECT set_config('quillmere.session', 'x', false)"));
            try {
                db().sealedScalar(QStringLiteral("password.log_out(text)"), {true});
            } catch (const DbError& e) {
                refused = e.Description();
            }
        }
        QCOMPARE(refused, said);
        QCOMPARE(countOf(QStringLiteral("password.tbloginsessions")), sessions);
        // Not called: the log-out would have cleared the connection's setting.
        if (!textAnswer)
            QCOMPARE(db().scalar(QStringLiteral("SELECT current_setting('quillmere.session', true)")).toString(), QStringLiteral("x"));
        QCOMPARE(hospitaldb::logIn(db(), QStringLiteral("NURSE01"), QStringLiteral("nurse01"), QStringLiteral("29")),
                 hospitaldb::PasswordCheck::Matches);
    }

    // A refused signature leaves nothing of the guess with the session:
    // neither the server's settings nor the program's own, which the list
    // of settings never shows and which are read by name.
    void aRefusedCheckLeavesNothingBehind()
    {
        const QString guess = QStringLiteral("guess-7f3a");
        QCOMPARE(hospitaldb::checkPassword(db(), QStringLiteral("NURSE01"), guess, QStringLiteral("29"), QStringLiteral("1")),
                 hospitaldb::PasswordCheck::WrongIdOrPassword);
        const RecordSet kept = db().open(
            QStringLiteral("SELECT name FROM pg_settings WHERE position(? IN setting) > 0 "
                           "UNION ALL SELECT n FROM (VALUES ('quillmere.session'), ('quillmere.host_name'), ('quillmere.now'), "
                           "('quillmere.sealed_0'), ('quillmere.sealed_1'), ('quillmere.sealed_2'), ('quillmere.sealed_3'), "
                           "('quillmere.sealed_4')) AS v(n) "
                           "WHERE position(? IN coalesce(current_setting(n, true), '')) > 0"),
            {guess, guess});
        QVERIFY2(kept.Eof(), kept.Eof() ? "" : qPrintable(kept.Fields(0).toString()));
    }

    // Inside a transaction that has reached the server, or whose posts
    // wait to go with its next statement, a call is refused before anything
    // of it leaves; the transaction goes on, its posts with it.
    void aTransactionUnderWayCarriesNoCall_data()
    {
        QTest::addColumn<bool>("posted");
        QTest::newRow("a locking read reached the server") << false;
        QTest::newRow("posts wait") << true;
    }
    void aTransactionUnderWayCarriesNoCall()
    {
        QFETCH(bool, posted);
        const QString before = hashOf(QStringLiteral("NURSE01"));
        const QString rights = QStringLiteral("SELECT EmployeeRights FROM STATION..tbNurseUserRights WHERE EmployeeID = 'NURSE01'");
        db().BeginTrans();
        if (posted)
            db().post(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IdNum, HospNum) VALUES ('SEALED1', '000999')"));
        else
            db().openLocked(QStringLiteral("SELECT IdNum FROM PATIENT_DATA..tbPatient"));
        const qint64 trips = db().roundTrips();
        QVERIFY_THROWS_EXCEPTION(DbError, db().sealedScalar(QStringLiteral("password.log_out(text)"), {QStringLiteral("x")}));
        QVERIFY_THROWS_EXCEPTION(DbError, hospitaldb::changePassword(db(), QStringLiteral("NURSE01"), QStringLiteral("nurse01"), QStringLiteral("n3w s3cret"), QStringLiteral("OR")));
        QVERIFY_THROWS_EXCEPTION(DbError, hospitaldb::saveUserRights(db(), QStringLiteral("NURSE01"), QStringLiteral("|1|29"), QStringLiteral("NURSE01"), QStringLiteral("OR")));
        QCOMPARE(db().roundTrips() - trips, qint64(1)); // the password's setting, read before the change
        QCOMPARE(db().transactionDepth(), 1);
        if (posted) {
            // The posts went nowhere with the calls, and go with the commit.
            QCOMPARE(testdb::owner().scalar(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbPatient WHERE IdNum = 'SEALED1'")).toInt(), 0);
            db().CommitTrans();
            QCOMPARE(testdb::owner().scalar(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbPatient WHERE IdNum = 'SEALED1'")).toInt(), 1);
        } else {
            db().RollbackTrans();
        }
        QCOMPARE(hashOf(QStringLiteral("NURSE01")), before);
        QCOMPARE(testdb::owner().scalar(rights).toString(), QStringLiteral("|1"));
    }
};

QTEST_MAIN(TestSealedCall)
#include "test_sealedcall.moc"
