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
#include "support/cutproxy.h"
#include "support/testdb.h"
#include "support/testowner.h"

#include <QtTest>

namespace {

const QString kNotSaved = QStringLiteral("The connection to the database was lost; the change was not saved. Please try again.");

QString hashOf(const QString& employee)
{
    return testdb::owner().scalar(QStringLiteral("SELECT PasswordHash FROM PASSWORD..tbpasswordmain WHERE EmployeeID = ?"), {employee}).toString();
}

} // namespace

class TestSealedCall : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        if (!testdb::isPostgres())
            QSKIP("The calls and their cuts are the server's.");
        testdb::fresh();
        hospitaldb::logOut(db());
        Connection& owner = testdb::owner();
        owner.execute(QStringLiteral("INSERT INTO PASSWORD..tbpasswordmain (EmployeeID, LastName, OriginalDepartment, PasswordHash) "
                                     "VALUES ('NURSE01', 'TEST', '29', ?)"),
                      {hashPassword(QStringLiteral("nurse01"))});
        owner.execute(QStringLiteral("INSERT INTO STATION..tbNurseUserRights (EmployeeID, EmployeeRights) VALUES ('NURSE01', '|1')"));
    }
    void cleanup() { hospitaldb::logOut(db()); }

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

    // A refused signature leaves nothing of the guess with the session.
    void aRefusedCheckLeavesNothingBehind()
    {
        const QString guess = QStringLiteral("guess-7f3a");
        QCOMPARE(hospitaldb::checkPassword(db(), QStringLiteral("NURSE01"), guess, QStringLiteral("29"), QStringLiteral("1")),
                 hospitaldb::PasswordCheck::WrongIdOrPassword);
        const RecordSet kept = db().open(QStringLiteral("SELECT name FROM pg_settings WHERE setting LIKE ? OR name LIKE 'quillmere.sealed%'"),
                                         {QLatin1Char('%') + guess + QLatin1Char('%')});
        QVERIFY2(kept.Eof(), kept.Eof() ? "" : qPrintable(kept.Fields(0).toString()));
    }

    // Inside a transaction that has reached the server, a call is refused
    // before anything of it leaves; the transaction goes on.
    void aTransactionUnderWayCarriesNoCall()
    {
        const QString before = hashOf(QStringLiteral("NURSE01"));
        db().BeginTrans();
        db().openLocked(QStringLiteral("SELECT IdNum FROM PATIENT_DATA..tbPatient"));
        const qint64 trips = db().roundTrips();
        QVERIFY_THROWS_EXCEPTION(DbError, db().sealedScalar(QStringLiteral("password.log_out(text)"), {QStringLiteral("x")}));
        QVERIFY_THROWS_EXCEPTION(DbError, hospitaldb::changePassword(db(), QStringLiteral("NURSE01"), QStringLiteral("nurse01"), QStringLiteral("n3w s3cret"), QStringLiteral("OR")));
        QCOMPARE(db().roundTrips() - trips, qint64(1)); // the password's setting, read before the change
        QCOMPARE(db().transactionDepth(), 1);
        db().RollbackTrans();
        QCOMPARE(hashOf(QStringLiteral("NURSE01")), before);
    }
};

QTEST_MAIN(TestSealedCall)
#include "test_sealedcall.moc"
