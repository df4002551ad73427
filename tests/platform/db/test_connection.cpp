// The connection's guards and its life on a real network: values it refuses
// to bind, the clock behind GETDATE(), a server that goes away and comes
// back, statements that wait for another workstation's write, time zones and
// the options of a server address.
#include "platform/db/clock.h"
#include "platform/db/connection.h"
#include "platform/db/session.h"
#include "support/testdb.h"
#include "support/testowner.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <limits>

#include <sqlite3.h>
#include <functional>
#include <thread>
#include <unistd.h>

namespace {

int logRows() { return db().scalar(QStringLiteral("select count(*) from STATION..tbStationLogs")).toInt(); }

// A connection of the database's owner, beside db(), playing the
// administrator or another workstation.
QUrl serverUrl()
{
    return QUrl(testdb::spec());
}

} // namespace

class TestConnection : public QObject {
    Q_OBJECT
private slots:
    void init() { testdb::fresh(); }
    void cleanup() { Clock::reset(); }

    void refusedValues_data();
    void refusedValues();
    void invalidDateBindsNull();
    void dateTextThatNamesNoDay_data();
    void dateTextThatNamesNoDay();
    void clockDrivesGetDate();
    void commandTimeoutForUserStatements();
    void shortTimeoutGivesUpOnALock();
    void sqliteWaitsForAnotherWriter();
    void reconnectsAfterServerRestart();
    void fullServerIsSaidInWords();
    void lostConnectionInTransactionIsReported();
    void lostTransactionStaysLost();
    void failedPostSpoilsItsTransaction_data();
    void failedPostSpoilsItsTransaction();
    void timeZoneOfTheWorkstation();
    void addressOptions_data();
    void addressOptions();
    void localSocketAddresses_data();
    void localSocketAddresses();
    void sessionReadsUtf8_data();
    void sessionReadsUtf8();
    void readOnlyDatabaseIsReported();
    void readOnlyConnectionNeverWrites();
    void deadServerIsNoticed();
    void closedFileHoldsEveryRow();
    void indexOutOfStepAfterUncleanExitIsRefused();
};

void TestConnection::refusedValues_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("message");
    QTest::newRow("NUL in text") << QVariant(QStringLiteral("before") + QChar(0) + QStringLiteral("after"))
                                 << QStringLiteral("The text contains a NUL character and cannot be saved.");
    // The server would keep them in a numeric column, and every sum they enter would be no number.
    for (const double odd : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()})
        QTest::addRow("%s", qPrintable(QString::number(odd)))
            << QVariant(odd) << QStringLiteral("The number entered is not a finite number and cannot be saved. Please enter a number.");
    QTest::newRow("year 1899") << QVariant(QDateTime(QDate(1899, 12, 31), QTime(23, 0)))
                               << QStringLiteral("The date 12/31/1899 is outside the years 1900 to 9999 and cannot be saved.");
    QTest::newRow("year 10000") << QVariant(QDateTime(QDate(10000, 1, 1), QTime(8, 0)))
                                << QStringLiteral("The date 01/01/10000 is outside the years 1900 to 9999 and cannot be saved.");
    QTest::newRow("date of year 10000") << QVariant(QDate(10000, 6, 1))
                                        << QStringLiteral("The date 06/01/10000 is outside the years 1900 to 9999 and cannot be saved.");
    QTest::newRow("February 30th at ten") << QVariant(QDateTime(QDate(2024, 2, 30), QTime(10, 0)))
                                          << QStringLiteral("The date entered is not a valid date and cannot be saved. "
                                                            "Please enter a date that exists.");
    // A date alone that names no day is no empty date: Null would lose it without a word.
    QTest::newRow("February 30th") << QVariant(QDate(2024, 2, 30))
                                   << QStringLiteral("The date entered is not a valid date and cannot be saved. "
                                                     "Please enter a date that exists.");
}

void TestConnection::refusedValues()
{
    QFETCH(QVariant, value);
    QFETCH(QString, message);
    const bool isText = value.typeId() == QMetaType::QString;
    try {
        db().execute(isText ? QStringLiteral("insert into STATION..tbStationLogs (Idnum, Remarks) values (?, ?)")
                            : QStringLiteral("insert into STATION..tbStationLogs (Idnum, Transdate) values (?, ?)"),
                     {QStringLiteral("1"), value});
        QFAIL("the value was bound");
    } catch (const DbError& e) {
        QCOMPARE(e.Description(), message);
    }
    QCOMPARE(logRows(), 0);
    // The edges themselves are fine.
    db().execute(QStringLiteral("insert into STATION..tbStationLogs (Idnum, Transdate) values (?, ?)"),
                 {QStringLiteral("lo"), QDateTime(QDate(1900, 1, 1), QTime(0, 0))});
    db().execute(QStringLiteral("insert into STATION..tbStationLogs (Idnum, Transdate) values (?, ?)"),
                 {QStringLiteral("hi"), QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59))});
    RecordSet rs = db().open(QStringLiteral("select Idnum, Transdate from STATION..tbStationLogs order by Idnum"));
    QCOMPARE(rs.Fields("Transdate").toDateTime(), QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59)));
    rs.MoveNext();
    QCOMPARE(rs.Fields("Transdate").toDateTime(), QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
}

void TestConnection::invalidDateBindsNull()
{
    db().execute(QStringLiteral("insert into STATION..tbStationLogs (Idnum, Transdate) values (?, ?)"),
                 {QStringLiteral("1"), QDateTime()});
    QVERIFY(db().open(QStringLiteral("select Transdate from STATION..tbStationLogs")).Fields(0).isNull());
}

// Text bound to a date column is refused in words naming it when it names
// no day, on a plain statement and in an update; a text column keeps the
// same text as typed, and a real date goes through.
void TestConnection::dateTextThatNamesNoDay_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("refused");
    QTest::newRow("February 30th") << "02/30/2024" << true;
    QTest::newRow("month 13, with a time") << "13/01/2024 10:30 AM" << true;
    QTest::newRow("ISO, not a leap year") << "2023-02-29 08:00:00" << true;
    QTest::newRow("leap day") << "02/29/2024" << false;
    QTest::newRow("ISO date") << "2024-12-31 08:00:00" << false;
}

void TestConnection::dateTextThatNamesNoDay()
{
    QFETCH(QString, text);
    QFETCH(bool, refused);
    db().execute(QStringLiteral("insert into STATION..tbStationLogs (Idnum, Remarks) values (?, ?)"), {QStringLiteral("1"), text});
    if (refused) // a text column keeps it as typed
        QCOMPARE(db().scalar(QStringLiteral("select Remarks from STATION..tbStationLogs")).toString(), text);
    const QString message = QStringLiteral("The date '%1' is not a valid date and cannot be saved. Please enter a date that exists.").arg(text);
    for (const QString& sql : {QStringLiteral("insert into STATION..tbNurseNotes (IdNum, Transdate) values (?, ?)"),
                               QStringLiteral("update STATION..tbNurseNotes set IdNum = ?, Transdate = ISNULL(?, GETDATE())")}) {
        try {
            db().execute(sql, {QStringLiteral("2"), text});
            QVERIFY2(!refused, "the date was bound");
        } catch (const DbError& e) {
            QVERIFY2(refused, qPrintable(e.Description()));
            QCOMPARE(e.Description(), message);
        }
    }
    QCOMPARE(db().scalar(QStringLiteral("select count(*) from STATION..tbNurseNotes")).toInt(), refused ? 0 : 1);
}

void TestConnection::clockDrivesGetDate()
{
    const QDateTime moment(QDate(2031, 7, 14), QTime(3, 25, 7));
    Clock::set(moment);
    QCOMPARE(Clock::now(), moment);
    QCOMPARE(db().open(QStringLiteral("select GETDATE() as Tdate")).Fields("Tdate").toDateTime(), moment);
    // A statement that writes the server's time writes the clock's.
    db().execute(QStringLiteral("insert into STATION..tbStationLogs (Idnum, Transdate) values (?, GETDATE())"), {QStringLiteral("1")});
    QCOMPARE(db().open(QStringLiteral("select Transdate from STATION..tbStationLogs")).Fields(0).toDateTime(), moment);

    Clock::advance(3600);
    QCOMPARE(db().open(QStringLiteral("select GETDATE()")).Fields(0).toDateTime(), moment.addSecs(3600));
    // A second workstation sees the same clock.
    Connection other(QStringLiteral("other"));
    other.connect(testdb::spec());
    QCOMPARE(other.open(QStringLiteral("select GETDATE()")).Fields(0).toDateTime(), moment.addSecs(3600));

    Clock::reset();
    const QDateTime real = db().open(QStringLiteral("select GETDATE()")).Fields(0).toDateTime();
    QVERIFY2(qAbs(real.secsTo(testdb::databaseClock())) < 60, qPrintable(real.toString()));
}

void TestConnection::commandTimeoutForUserStatements()
{
    db().setCommandTimeout(120); // what start-up sets
    if (testdb::isPostgres())
        QCOMPARE(db().scalar(QStringLiteral("select current_setting('statement_timeout')")).toString(), QStringLiteral("2min"));
    {
        ShortTimeout quick(db(), 3);
        if (testdb::isPostgres())
            QCOMPARE(db().scalar(QStringLiteral("select current_setting('statement_timeout')")).toString(), QStringLiteral("3s"));
    }
    if (testdb::isPostgres())
        QCOMPARE(db().scalar(QStringLiteral("select current_setting('statement_timeout')")).toString(), QStringLiteral("2min"));
}

void TestConnection::shortTimeoutGivesUpOnALock()
{
    // Another workstation holds a write open on the table a poll reads (or writes).
    // (as the owner: the workstations' role may not lock the audit table whole)
    Connection other(QStringLiteral("other"));
    other.connect(testdb::ownerSpec());
    other.BeginTrans();
    other.execute(QStringLiteral("insert into STATION..tbStationLogs (Idnum) values (?)"), {QStringLiteral("held")});
    if (testdb::isPostgres())
        other.execute(QStringLiteral("LOCK TABLE STATION..tbStationLogs IN ACCESS EXCLUSIVE MODE"));
    QElapsedTimer t;
    t.start();
    {
        ShortTimeout quick(db(), 1);
        if (testdb::isPostgres())
            QVERIFY_THROWS_EXCEPTION(DbError, db().open(QStringLiteral("select count(*) from STATION..tbStationLogs")));
        else
            QVERIFY_THROWS_EXCEPTION(DbError, db().execute(QStringLiteral("insert into STATION..tbStationLogs (Idnum) values (?)"), {QStringLiteral("poll")}));
    }
    QVERIFY2(t.elapsed() < 10000, qPrintable(QString::number(t.elapsed())));
    other.RollbackTrans();
    // The connection goes on, with the user's timeout again.
    db().execute(QStringLiteral("insert into STATION..tbStationLogs (Idnum) values (?)"), {QStringLiteral("after")});
    QCOMPARE(logRows(), 1);
}

void TestConnection::sqliteWaitsForAnotherWriter()
{
    SKIP_UNLESS_SQLITE();
    // Another process writes for a moment; a save that starts meanwhile, and
    // reads before it writes, waits for it instead of failing.
    std::atomic<bool> holding{false};
    std::thread writer([&] {
        sqlite3* h = nullptr;
        sqlite3_open(testdb::spec().toUtf8().constData(), &h);
        sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_exec(h, "insert into station__tbstationlogs (Idnum) values ('other')", nullptr, nullptr, nullptr);
        holding = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(h);
    });
    while (!holding)
        std::this_thread::yield();
    try {
        Transaction t;
        const int before = logRows();
        db().execute(QStringLiteral("insert into STATION..tbStationLogs (Idnum) values (?)"), {QString::number(before)});
        t.commit();
    } catch (const DbError& e) {
        writer.join();
        QFAIL(qPrintable(e.Description()));
    }
    writer.join();
    QCOMPARE(logRows(), 2);
}

void TestConnection::reconnectsAfterServerRestart()
{
    SKIP_UNLESS_POSTGRES();
    Connection& admin = testdb::owner();
    const int pid = db().scalar(QStringLiteral("select pg_backend_pid()")).toInt();
    // What a server restart does to the workstation's session.
    admin.execute(QStringLiteral("select pg_terminate_backend(?, 5000)"), {pid}); // back once the session is gone
    db().execute(QStringLiteral("insert into STATION..tbStationLogs (Idnum) values (?)"), {QStringLiteral("after restart")});
    QCOMPARE(logRows(), 1);
    QVERIFY(db().scalar(QStringLiteral("select pg_backend_pid()")).toInt() != pid);
    // The new session was set up like the first one.
    QCOMPARE(db().scalar(QStringLiteral("select HOST_NAME()")).toString(), Connection::workstationName());
}

void TestConnection::fullServerIsSaidInWords()
{
    SKIP_UNLESS_POSTGRES();
    // The role's connections are all taken, as when other workstations
    // fill the server's slots.
    Connection& admin = testdb::owner();
    admin.execute(QStringLiteral("ALTER ROLE %1 CONNECTION LIMIT 0").arg(testdb::appRole()));
    Connection another(QStringLiteral("another_workstation"));
    QString said;
    try {
        another.connect(testdb::spec());
    } catch (const DbError& e) {
        said = e.Description();
    }
    admin.execute(QStringLiteral("ALTER ROLE %1 CONNECTION LIMIT -1").arg(testdb::appRole()));
    QVERIFY2(said.contains(QLatin1String("has no free connection")), qPrintable(said));
    QVERIFY2(!said.contains(QLatin1String("network")), qPrintable(said));
    another.connect(testdb::spec());
    QVERIFY(another.isOpen());
}

void TestConnection::lostConnectionInTransactionIsReported()
{
    SKIP_UNLESS_POSTGRES();
    Connection& admin = testdb::owner();
    const int pid = db().scalar(QStringLiteral("select pg_backend_pid()")).toInt();
    try {
        Transaction t;
        db().execute(QStringLiteral("insert into STATION..tbStationLogs (Idnum) values (?)"), {QStringLiteral("first")});
        admin.execute(QStringLiteral("select pg_terminate_backend(?, 5000)"), {pid}); // back once the session is gone
        db().execute(QStringLiteral("insert into STATION..tbStationLogs (Idnum) values (?)"), {QStringLiteral("second")});
        t.commit();
        QFAIL("a save across a lost connection was reported as done");
    } catch (const DbError& e) {
        QVERIFY2(e.Description().contains(QLatin1String("was lost")), qPrintable(e.Description()));
    }
    QCOMPARE(db().transactionDepth(), 0);
    // Nothing half-written, and the next save works.
    QCOMPARE(logRows(), 0);
    Transaction t;
    db().execute(QStringLiteral("insert into STATION..tbStationLogs (Idnum) values (?)"), {QStringLiteral("again")});
    t.commit();
    QCOMPARE(logRows(), 1);
}

// The server dropped the connection inside a transaction: the caller that
// goes on after the failure finds every later statement of it, a nested
// level and its commit failing in the same words, and nothing of it kept on
// a new connection, until the transaction's owner ends it.
void TestConnection::lostTransactionStaysLost()
{
    SKIP_UNLESS_POSTGRES();
    const QString lost = QStringLiteral("The connection to the database was lost; the change was not saved. Please try again.");
    Connection& admin = testdb::owner();
    const int pid = db().scalar(QStringLiteral("select pg_backend_pid()")).toInt();
    auto insert = [](const char* id) {
        db().execute(QStringLiteral("insert into STATION..tbStationLogs (Idnum) values (?)"), {QString::fromLatin1(id)});
    };
    auto failsLost = [&](const char* what, const std::function<void()>& step) {
        try {
            step();
            QFAIL(qPrintable(QStringLiteral("%1 of a lost transaction went through").arg(QLatin1String(what))));
        } catch (const DbError& e) {
            QCOMPARE(e.Description(), lost);
        }
    };
    {
        Transaction t;
        insert("first");
        admin.execute(QStringLiteral("select pg_terminate_backend(?, 5000)"), {pid}); // back once the session is gone
        failsLost("the statement the server dropped", [&] { insert("second"); });
        failsLost("a later statement", [&] { insert("third"); });
        failsLost("a read", [] { db().scalar(QStringLiteral("select count(*) from STATION..tbStationLogs")); });
        failsLost("a nested level", [] { Transaction inner; });
        failsLost("the commit", [&] { t.commit(); });
        QCOMPARE(db().transactionDepth(), 1);
    }
    QCOMPARE(db().transactionDepth(), 0);
    QCOMPARE(logRows(), 0);
    // Ended by its owner, the next save opens a new connection and is kept.
    insert("after");
    QCOMPARE(logRows(), 1);
    QVERIFY(db().scalar(QStringLiteral("select pg_backend_pid()")).toInt() != pid);
}

// A post that the server refuses spoils its transaction: nothing after it
// in the same flight is kept, whether the commit carries it or a statement
// before the commit does and its owner goes on to commit anyway, and the
// commit says it failed.
void TestConnection::failedPostSpoilsItsTransaction_data()
{
    QTest::addColumn<bool>("goesOn"); // a statement meets the failure, its owner goes on and commits
    QTest::newRow("the commit carries it") << false;
    QTest::newRow("its owner goes on after it") << true;
}

void TestConnection::failedPostSpoilsItsTransaction()
{
    SKIP_UNLESS_POSTGRES();
    QFETCH(bool, goesOn);
    const QString insert = QStringLiteral("insert into STATION..tbStationLogs (Idnum) values (?)");
    {
        Transaction t;
        db().execute(insert, {QStringLiteral("before")});
        db().post(QStringLiteral("insert into STATION..tbStationLogs (Idnum, Transdate) values ('refused', cast('no date' as timestamp))"));
        db().post(insert, {QStringLiteral("after")});
        if (goesOn)
            QVERIFY_THROWS_EXCEPTION(DbError, db().scalar(QStringLiteral("select count(*) from STATION..tbStationLogs")));
        QVERIFY_THROWS_EXCEPTION(DbError, t.commit());
    }
    QCOMPARE(db().transactionDepth(), 0);
    QCOMPARE(logRows(), 0);
    db().execute(insert, {QStringLiteral("next")});
    QCOMPARE(logRows(), 1);
}

void TestConnection::timeZoneOfTheWorkstation()
{
    SKIP_UNLESS_POSTGRES();
    Clock::reset(); // the server's own clock is read below
    // The server keeps another zone than the workstation.
    const int localOffset = Clock::now().offsetFromUtc();
    const QString serverZone = localOffset == 8 * 3600 ? QStringLiteral("America/Los_Angeles") : QStringLiteral("Asia/Manila");
    const QString dbName = serverUrl().path().mid(1);
    testdb::owner().execute(QStringLiteral("ALTER DATABASE %1 SET timezone = '%2'").arg(dbName, serverZone));
    db().close();
    db().connect(testdb::spec());

    const QDateTime note(QDate(2024, 3, 1), QTime(14, 0));
    db().execute(QStringLiteral("insert into STATION..tbStationLogs (Idnum, Transdate) values (?, ?)"), {QStringLiteral("1"), note});
    QCOMPARE(db().open(QStringLiteral("select Transdate from STATION..tbStationLogs")).Fields(0).toDateTime(), note);
    // Stored as 14:00, as the server itself reads it, and found by a comparison.
    QCOMPARE(db().scalar(QStringLiteral("select to_char(Transdate, 'HH24:MI') from STATION..tbStationLogs")).toString(),
             QStringLiteral("14:00"));
    QCOMPARE(db().scalar(QStringLiteral("select count(*) from STATION..tbStationLogs where Transdate between ? and ?"),
                         {note.addSecs(-60), note.addSecs(60)})
                 .toInt(),
             1);
    // The server's own clock reads in the workstation's time.
    const QDateTime server = db().open(QStringLiteral("select GETDATE()")).Fields(0).toDateTime();
    QVERIFY2(qAbs(server.secsTo(testdb::databaseClock())) < 60, qPrintable(server.toString()));

    testdb::owner().execute(QStringLiteral("ALTER DATABASE %1 RESET timezone").arg(dbName));
}

void TestConnection::addressOptions_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("fragment"); // "" = connects
    QTest::newRow("sslmode=disable") << "sslmode=disable"
                                     << "";
    QTest::newRow("sslmode=require, server without SSL") << "sslmode=require"
                                                         << "SSL";
    QTest::newRow("unknown option") << "colour=blue"
                                    << "has an option this program does not know: colour";
}

void TestConnection::addressOptions()
{
    SKIP_UNLESS_POSTGRES();
    QFETCH(QString, query);
    QFETCH(QString, fragment);
    QUrl url = serverUrl();
    url.setPassword(QStringLiteral("S3cret-pw"));
    url.setQuery(query);
    Connection c(QStringLiteral("options"));
    try {
        c.connect(url.toString());
        QVERIFY2(fragment.isEmpty(), "connected although the option forbids it");
    } catch (const DbError& e) {
        QVERIFY2(!fragment.isEmpty(), qPrintable(e.Description()));
        QVERIFY2(e.Description().contains(fragment, Qt::CaseInsensitive), qPrintable(e.Description()));
        QVERIFY2(!e.Description().contains(QLatin1String("S3cret-pw")), qPrintable(e.Description()));
    }
}

// The forms libpq takes for a server's local socket, as an administrator on
// the server's machine uses them (psql's way): the socket's folder in the
// query, or percent-encoded in place of the host.
void TestConnection::localSocketAddresses_data()
{
    QTest::addColumn<QString>("form"); // %1 the socket's folder, %2 the port, %3 the user, %4 the database
    QTest::newRow("folder in ?host=") << "postgresql://%3@/%4?host=%1&port=%2";
    QTest::newRow("folder as the host") << "postgresql://%3@%1:%2/%4";
    QTest::newRow("no host, all in the query") << "postgresql:///%4?host=%1&port=%2&user=%3";
}

void TestConnection::localSocketAddresses()
{
    SKIP_UNLESS_POSTGRES();
    QFETCH(QString, form);
    const QString folder = testdb::owner().scalar(QStringLiteral("select split_part(current_setting('unix_socket_directories'), ',', 1)")).toString();
    QVERIFY(folder.startsWith(QLatin1Char('/')));
    const QUrl url = serverUrl();
    const bool asHost = form.contains(QLatin1String("@%1"));
    // One arg() for all four: the encoded folder holds "%2F".
    const QString spec = form.arg(asHost ? QString::fromLatin1(QUrl::toPercentEncoding(folder)) : folder, QString::number(url.port()),
                                  url.userName(), url.path().mid(1));
    Connection c(QStringLiteral("socket"));
    try {
        c.connect(spec);
    } catch (const DbError& e) {
        QFAIL(qPrintable(spec + QStringLiteral(": ") + e.Description()));
    }
    QCOMPARE(c.scalar(QStringLiteral("select current_user")).toString(), url.userName());
    // Over the socket: the server has no network address for it.
    QVERIFY(c.scalar(QStringLiteral("select inet_server_addr()")).isNull());
    QCOMPARE(c.scalar(QStringLiteral("select HOST_NAME()")).toString(), Connection::workstationName());
    // The address the connection gives others reads back the same way.
    Connection again(QStringLiteral("socket_again"));
    again.connect(c.ConnectionString());
    QCOMPARE(again.scalar(QStringLiteral("select current_database()")).toString(), url.path().mid(1));
}

// The session reads the program's text in UTF8, the encoding libpq quotes
// its values for: asked for in the session's start-up, and a session told
// another one since runs nothing more, in words for the administrator.
void TestConnection::sessionReadsUtf8_data()
{
    QTest::addColumn<QString>("encoding");
    QTest::newRow("LATIN1") << "LATIN1";
    QTest::newRow("SJIS, a backslash within a letter") << "SJIS";
    QTest::newRow("SQL_ASCII") << "SQL_ASCII";
}

void TestConnection::sessionReadsUtf8()
{
    SKIP_UNLESS_POSTGRES();
    QFETCH(QString, encoding);
    QCOMPARE(connectionOption(db(), QStringLiteral("client_encoding")), QStringLiteral("UTF8"));
    const QString text = QStringLiteral("Ñandú's \\ 表");
    QCOMPARE(db().scalar(QStringLiteral("select ?"), {text}).toString(), text);
    db().execute(QStringLiteral("SET client_encoding = '%1'").arg(encoding));
    try {
        db().scalar(QStringLiteral("select ?"), {text});
        QFAIL("a statement ran in a session that reads another encoding");
    } catch (const DbError& e) {
        QVERIFY2(e.Description().contains(QLatin1String("need client_encoding UTF8")), qPrintable(e.Description()));
    }
    db().connect(testdb::spec());
    QCOMPARE(db().scalar(QStringLiteral("select ?"), {text}).toString(), text);
}

// A server that stops answering is noticed by the connection itself: its
// sent data unacknowledged for 30 seconds, or an idle line dead for a minute.
void TestConnection::deadServerIsNoticed()
{
    SKIP_UNLESS_POSTGRES();
    QCOMPARE(connectionOption(db(), QStringLiteral("tcp_user_timeout")), QStringLiteral("30000"));
    QCOMPARE(connectionOption(db(), QStringLiteral("keepalives")), QStringLiteral("1"));
    QCOMPARE(connectionOption(db(), QStringLiteral("keepalives_idle")), QStringLiteral("30"));
}

void TestConnection::readOnlyDatabaseIsReported()
{
    if (testdb::isPostgres()) {
        const QString dbName = serverUrl().path().mid(1);
        testdb::owner().execute(QStringLiteral("ALTER DATABASE %1 SET default_transaction_read_only = on").arg(dbName));
        Connection c(QStringLiteral("readonly"));
        c.connect(testdb::spec());
        const bool readOnly = isReadOnly(c);
        testdb::owner().execute(QStringLiteral("ALTER DATABASE %1 RESET default_transaction_read_only").arg(dbName));
        QVERIFY(readOnly);
    } else {
        if (geteuid() == 0)
            QSKIP("the superuser writes every file");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ro.db"));
        {
            Connection w(QStringLiteral("writer"));
            w.connect(path, true);
            w.execute(QStringLiteral("create table t (x int)"));
        }
        QFile::setPermissions(path, QFileDevice::ReadOwner);
        Connection c(QStringLiteral("readonly"));
        c.connect(path);
        QVERIFY(isReadOnly(c));
    }
    QVERIFY(!isReadOnly(db()));
}

// The polls' connection: it reads, in a transaction as a procedure call
// does, and the database refuses its writes, while the program's own
// connection goes on writing beside it.
void TestConnection::readOnlyConnectionNeverWrites()
{
    db().execute(QStringLiteral("insert into STATION..tbStationLogs (Idnum) values ('seen')"));
    Connection c(QStringLiteral("polls"));
    c.setReadOnly(true);
    c.connect(testdb::spec());
    {
        Transaction t(c);
        QCOMPARE(c.scalar(QStringLiteral("select count(*) from STATION..tbStationLogs")).toInt(), 1);
        t.commit();
    }
    QVERIFY_THROWS_EXCEPTION(DbError, c.execute(QStringLiteral("insert into STATION..tbStationLogs (Idnum) values ('written')")));
    db().execute(QStringLiteral("insert into STATION..tbStationLogs (Idnum) values ('beside')"));
    QCOMPARE(logRows(), 2);
    QCOMPARE(c.scalar(QStringLiteral("select count(*) from STATION..tbStationLogs")).toInt(), 2);
}

// What a session wrote is in the database file itself once the session
// closes, even while another program still has the file open: a copy of the
// file alone (a backup, a move to another machine) holds every row.
void TestConnection::closedFileHoldsEveryRow()
{
    SKIP_UNLESS_SQLITE();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("hospital.db"));
    Connection other(QStringLiteral("other"));
    {
        Connection w(QStringLiteral("writer"));
        w.connect(path, true);
        w.execute(QStringLiteral("create table t (x int)"));
        other.connect(path);
        for (int i = 0; i < 50; ++i)
            w.execute(QStringLiteral("insert into t (x) values (?)"), {i});
        w.close();
        QVERIFY(!w.isOpen());
    }
    const QString copy = dir.filePath(QStringLiteral("copy.db"));
    QVERIFY(QFile::copy(path, copy));
    Connection c(QStringLiteral("copy"));
    int rows = -1;
    try {
        c.connect(copy);
        rows = c.scalar(QStringLiteral("select count(*) from t")).toInt();
    } catch (const DbError& e) {
        QFAIL(qPrintable(QStringLiteral("the copy lacks what was written: ") + e.Description()));
    }
    QCOMPARE(rows, 50);
    QCOMPARE(other.scalar(QStringLiteral("select count(*) from t")).toInt(), 50);
}

// A program that ended without closing the file (a crash, a power cut)
// leaves its journal beside it; an index that no longer matches its table
// passes the quick check, so the file is checked in full then, and refused.
// The refusal's close takes the journal away, yet the file stays refused at
// every later open until it is repaired and a full check finds it whole.
void TestConnection::indexOutOfStepAfterUncleanExitIsRefused()
{
    SKIP_UNLESS_SQLITE();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("written.db"));
    sqlite3* handle = nullptr;
    QCOMPARE(sqlite3_open(path.toUtf8().constData(), &handle), SQLITE_OK);
    // The index is said to be on another column than the one it holds.
    const char* damage = "PRAGMA journal_mode = WAL; CREATE TABLE t (a INTEGER, b INTEGER); CREATE INDEX i ON t (a);"
                         "INSERT INTO t VALUES (1, 30), (2, 20), (3, 10); PRAGMA writable_schema = ON;"
                         "UPDATE sqlite_master SET sql = 'CREATE INDEX i ON t (b)' WHERE name = 'i'; PRAGMA writable_schema = OFF;";
    QCOMPARE(sqlite3_exec(handle, damage, nullptr, nullptr, nullptr), SQLITE_OK);
    // The file and its journal as the program left them when it ended.
    const QString crashed = dir.filePath(QStringLiteral("crashed.db"));
    QVERIFY(QFile::copy(path, crashed));
    QVERIFY(QFile::copy(path + QStringLiteral("-wal"), crashed + QStringLiteral("-wal")));
    sqlite3_close(handle);

    Connection c(QStringLiteral("after a crash"));
    for (int open = 1; open <= 2; ++open) {
        try {
            c.connect(crashed);
            QFAIL(qPrintable(QStringLiteral("open %1: a file whose index does not match its table was opened").arg(open)));
        } catch (const DbError& e) {
            QCOMPARE(e.Description(), QStringLiteral("The database file %1 is damaged. Nothing was changed in it. What the check "
                                                     "found is written in %1-damaged. Where it names only indexes, your "
                                                     "administrator repairs the file by running REINDEX on it; otherwise restore "
                                                     "it from a backup.")
                                          .arg(QDir::toNativeSeparators(crashed)));
        }
        QVERIFY(!c.isOpen());
        QVERIFY(!QFileInfo::exists(crashed + QStringLiteral("-wal")));
        // The finding the sentence points to names the index.
        QFile note(crashed + QStringLiteral("-damaged"));
        QVERIFY(note.open(QIODevice::ReadOnly));
        QVERIFY2(note.readAll().contains("index i"), "the note does not name the damaged index");
    }

    // Repaired as the sentence says: one REINDEX rebuilds the index as it says it is.
    QCOMPARE(sqlite3_open(crashed.toUtf8().constData(), &handle), SQLITE_OK);
    QCOMPARE(sqlite3_exec(handle, "REINDEX;", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(handle);
    c.connect(crashed);
    QCOMPARE(c.scalar(QStringLiteral("select count(*) from t where b = 20")).toInt(), 1);
    QVERIFY(!QFileInfo::exists(crashed + QStringLiteral("-damaged")));
}

QTEST_GUILESS_MAIN(TestConnection)
#include "test_connection.moc"
