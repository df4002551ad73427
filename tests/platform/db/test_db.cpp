/*
 * Exercises the database layer on the engine that testdb supplies: statement mapping, bound
 * values, record sets, transactions, registered procedures, reads sent together or ahead, and the
 * refusal of files that cannot be opened. Each test starts from the state testdb::fresh()
 * prepares, writes its own rows, usually into STATION..tbStationLogs, and reads them back through
 * db() or a second Connection. Exact round trip counts are checked on PostgreSQL, while the
 * damaged and locked file tests run on SQLite alone. The Clock lies outside the database and some
 * tests set or advance it, so two tests that depend on where it starts reset it first.
 */
#include "platform/db/connection.h"
#include "platform/db/procedures.h"
#include "support/testdb.h"
#include "support/readaheaddrift.h"
#include "support/testowner.h"
#include "platform/db/clock.h"
#include "platform/db/dbmessage.h"

#include <QtTest>

#include <optional>
#include <thread>

// Qt Test runs each private slot as a test, except init() and the slots ending in _data, which
// fill the table for the slot of the same name without the suffix. Rename such a pair together,
// and keep helpers out of this section or they will run as tests.
class TestDb : public QObject {
    Q_OBJECT
private slots:
    // Qt calls this before each test and again before each data row. The tests rely on it when
    // they expect exact row counts without clearing anything themselves.
    void init() { testdb::fresh(); }

    void mapping_data();
    void mapping();
    void boundTextRoundTrip_data();
    void boundTextRoundTrip();
    void nullIsNotEmpty();
    void fieldsByNameIgnoreCase();
    void oneNameInTwoRecordSets();
    void dateTextReadsAsDate_data();
    void dateTextReadsAsDate();
    void unknownFieldThrows();
    void failedStepLeavesNoRow();
    void nestedLevelRollsBackAlone();
    void guardRollsBackOnException();
    void unknownProcedure();
    void procedureFailureLeavesNothing();
    void serverFunctions();
    void textComparisonIgnoresCase();
    void dateTimeRoundTrip();
    void twoWorkstations();
    void failedStatementKeepsTransactionUsable();
    void readsTogether_data();
    void readsTogether();
    void readsTogetherFailOnTheirOwn();
    void readsAhead_data();
    void readsAhead();
    void heldAnswerAgesWithTheSetClock();
    void heldOnlyForTheValuesSent_data();
    void heldOnlyForTheValuesSent();
    void corruptFileIsReported();
    void aFileHeldByAnotherIsNotCalledDamaged_data();
    void aFileHeldByAnotherIsNotCalledDamaged();
    void damagedPagesAreRefusedAtOpen_data();
    void damagedPagesAreRefusedAtOpen();
};

// Each row gives a statement as the program writes it and the text expected for each engine. A
// name in the form STATION..t becomes the single lower-case name station__t on SQLite and the
// schema-qualified station.t on PostgreSQL.
void TestDb::mapping_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("sqlite");
    QTest::addColumn<QString>("postgres");
    QTest::newRow("upper") << "select * from STATION..tbNurseSetup"
                           << "select * from station__tbnursesetup"
                           << "select * from station.tbnursesetup";
    QTest::newRow("lower") << "select * from station..tbnursesetup"
                           << "select * from station__tbnursesetup"
                           << "select * from station.tbnursesetup";
    // The spelled-out .dbo. means the same as two dots, so both forms must arrive at the same
    // table name.
    QTest::newRow("dbo") << "update Patient_Data.dbo.tbMaster set x = ?"
                         << "update patient_data__tbmaster set x = ?"
                         << "update patient_data.tbmaster set x = ?";
    QTest::newRow("quoted text untouched") << "select 'A..B' from STATION..t"
                                           << "select 'A..B' from station__t"
                                           << "select 'A..B' from station.t";
    // The line comment ends at the newline, so the S..t after it is a real table name again and is
    // mapped, while the two inside comments stay as written.
    QTest::newRow("comments untouched") << "select /* S..t */ x -- S..t\nfrom S..t"
                                        << "select /* S..t */ x -- S..t\nfrom s__t"
                                        << "select /* S..t */ x -- S..t\nfrom s.t";
    // PostgreSQL reads $$...$$ as quoted text, so the name inside must survive there. SQLite has
    // no such quoting, so the same characters are mapped like any other name.
    QTest::newRow("dollar quote: the server's alone") << "select $$S..t$$ from S..t"
                                                      << "select $$s__t$$ from s__t"
                                                      << "select $$S..t$$ from s.t";
    // Brackets turn into double quotes on both engines, and the two dots inside them are part of a
    // name, not a schema separator. ISNULL is rewritten to COALESCE for SQLite only; the
    // PostgreSQL text keeps it.
    QTest::newRow("bracketed name") << "select [a..b], ISNULL(x, '') from S..t"
                                    << "select \"a..b\", COALESCE(x, '') from s__t"
                                    << "select \"a..b\", ISNULL(x, '') from s.t";
    // A single dot after an alias is not a table reference, so a.Idnum keeps both its dot and its
    // capital letter.
    QTest::newRow("alias.column untouched") << "select a.Idnum from STATION..t a"
                                            << "select a.Idnum from station__t a"
                                            << "select a.Idnum from station.t a";
    QTest::newRow("isnull") << "select ISNULL(x, '') from S..t"
                            << "select COALESCE(x, '') from s__t"
                            << "select ISNULL(x, '') from s.t";
    // SQLite has its own form of the hint, INDEXED BY after the alias. For PostgreSQL the hint is
    // dropped together with one of the spaces around it, leaving a single space before where.
    QTest::newRow("index hint") << "select x from S..t L WITH (INDEX(ix_t_order)) where x = ? order by y"
                                << "select x from s__t L INDEXED BY ix_t_order where x = ? order by y"
                                << "select x from s.t L where x = ? order by y";
}

// The engine is passed to mapSql explicitly, so both mappings are checked whichever engine the run
// uses.
void TestDb::mapping()
{
    QFETCH(QString, sql);
    QFETCH(QString, sqlite);
    QFETCH(QString, postgres);
    QCOMPARE(mapSql(sql, Engine::SQLite), sqlite);
    QCOMPARE(mapSql(sql, Engine::PostgreSQL), postgres);
}

void TestDb::boundTextRoundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("apostrophe") << "O'Brien's note";
    QTest::newRow("percent and underscore") << "100% _done_";
    // Pasted into the statement, this text would close the literal and drop the table. Bound, it
    // is only a value, and the count at the end of the test shows that the table is still there.
    QTest::newRow("semicolon and comment") << "x'); DROP TABLE STATION..tbStationLogs; --";
    QTest::newRow("non-ASCII") << QString::fromUtf8("Peña, Zoë — ñandú ü 日本");
    // Question marks inside a value must not be counted as placeholders of the statement.
    QTest::newRow("question mark") << "why? because ?";
    // This row is found again only if empty text is stored as empty text, because a comparison
    // with = does not match Null.
    QTest::newRow("empty") << "";
}

// The text travels as a bound value twice, once to be stored and once to be searched for, and must
// come back unchanged from the field.
void TestDb::boundTextRoundTrip()
{
    QFETCH(QString, text);
    db().execute("insert into STATION..tbStationLogs (Idnum, Remarks) values (?, ?)", {"1", text});
    RecordSet rs = db().open("select Remarks from STATION..tbStationLogs where Remarks = ?", {text});
    QCOMPARE(rs.RecordCount(), 1);
    QCOMPARE(rs.Fields("Remarks").Value().toString(), text);
    QCOMPARE(db().scalar("select count(*) from STATION..tbStationLogs").toInt(), 1);
}

void TestDb::nullIsNotEmpty()
{
    // A QVariant without a value is stored as Null. The ids E, F and N sort in that order, so the
    // Null row is the last one read below.
    db().execute("insert into STATION..tbStationLogs (Idnum, Remarks) values (?, ?)", {"N", QVariant()});
    db().execute("insert into STATION..tbStationLogs (Idnum, Remarks) values (?, ?)", {"E", QString("")});
    // A default-constructed QString is empty text too, not Null.
    db().execute("insert into STATION..tbStationLogs (Idnum, Remarks) values (?, ?)", {"F", QString()});
    RecordSet rs = db().open("select Idnum, Remarks from STATION..tbStationLogs order by Idnum");
    QCOMPARE(rs.Fields("Idnum").toString(), QString("E"));
    QVERIFY(!rs.Fields("Remarks").isNull());
    QCOMPARE(rs.Fields("Remarks").Value(), QVariant(QString("")));
    rs.MoveNext();
    QCOMPARE(rs.Fields("Idnum").toString(), QString("F"));
    QVERIFY(!rs.Fields("Remarks").isNull());
    rs.MoveNext();
    QVERIFY(rs.Fields("Remarks").isNull());
    QVERIFY(!rs.Fields("Remarks").Value().isValid());
    // Read as text, a Null field gives an empty string just like empty text does, so code that
    // must tell the two apart has to ask isNull().
    QCOMPARE(rs.Fields("Remarks").toString(), QString());
    QCOMPARE(db().scalar("select count(*) from STATION..tbStationLogs where Remarks is null").toInt(), 1);
}

void TestDb::fieldsByNameIgnoreCase()
{
    testdb::owner().execute("insert into STATION..tbStationLogs (Idnum, UserID) values (?, ?)", {"7", "U1"});
    RecordSet rs = db().open("select Idnum, UserID from STATION..tbStationLogs");
    QCOMPARE(rs.Fields("IDNUM").toString(), QString("7"));
    QCOMPARE(rs.Fields("userid").toString(), QString("U1"));
    QVERIFY(!rs.Eof());
    rs.MoveNext();
    QVERIFY(rs.Eof());
    // Past the last row there is no current record, and reading even a known field throws instead
    // of returning an empty value.
    QVERIFY_THROWS_EXCEPTION(DbError, rs.Fields("Idnum"));
    // Grids show field names as headers: on both engines they read as the
    // statement wrote them, whatever case the server folds them to.
    QCOMPARE(rs.FieldNames(), (QStringList{"Idnum", "UserID"}));
    QCOMPARE(db().open("select Remarks as PatientName, Idnum as tbIdnum_x from STATION..tbStationLogs").FieldNames(),
             (QStringList{"PatientName", "tbIdnum_x"}));
}

void TestDb::oneNameInTwoRecordSets()
{
    // A name is found once per record set: the same literal in another record
    // set, with its columns in another order, finds that set's column.
    db().execute("insert into STATION..tbStationLogs (Idnum, Remarks) values (?, ?)", {"ID-1", "a remark"});
    RecordSet a = db().open("select Idnum, Remarks from STATION..tbStationLogs");
    RecordSet b = db().open("select Remarks, Idnum from STATION..tbStationLogs");
    // The second pass asks for names that were already looked up once, so a column position
    // remembered for one record set and used for the other would show here.
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(a.Fields(QStringLiteral("Idnum")).toString(), QString("ID-1"));
        QCOMPARE(b.Fields(QStringLiteral("Idnum")).toString(), QString("ID-1"));
        QCOMPARE(b.Fields(QStringLiteral("REMARKS")).toString(), QString("a remark"));
    }
    // The same name again, this time in a string built at run time and in other letters, so the
    // lookup must go by the text and not by the literal's storage.
    QCOMPARE(a.Fields(QString::fromLatin1("idnum")).toString(), QString("ID-1"));
}

void TestDb::dateTextReadsAsDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("expected"); // invalid: stays text
    QTest::newRow("seconds") << "2024-03-01 09:30:15" << QDateTime(QDate(2024, 3, 1), QTime(9, 30, 15));
    QTest::newRow("milliseconds") << "2024-03-01 09:30:15.123" << QDateTime(QDate(2024, 3, 1), QTime(9, 30, 15, 123));
    // The digits after the point are a fraction of a second: .5 is 500 milliseconds, not 5.
    QTest::newRow("tenths") << "2024-03-01 09:30:15.5" << QDateTime(QDate(2024, 3, 1), QTime(9, 30, 15, 500));
    // The shape is right but February has no 30th, so the value must stay text instead of becoming
    // a neighbouring or invalid date.
    QTest::newRow("no such day") << "2024-02-30 09:30:15" << QDateTime();
    QTest::newRow("letters") << "2024-0A-01 09:30:15" << QDateTime();
    QTest::newRow("plain text") << "REMARKS OF THE DAY" << QDateTime();
}

void TestDb::dateTextReadsAsDate()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);
    db().execute("insert into STATION..tbStationLogs (Idnum, Remarks) values (?, ?)", {"1", text});
    const Field f = db().open("select Remarks from STATION..tbStationLogs").Fields("Remarks");
    if (expected.isValid()) {
        QCOMPARE(f.toDateTime(), expected);
    } else {
        // The type is checked as well as the text, since a value turned into an invalid date would
        // have lost what the user wrote.
        QCOMPARE(f.Value().typeId(), int(QMetaType::QString));
        QCOMPARE(f.toString(), text);
    }
}

void TestDb::unknownFieldThrows()
{
    db().execute("insert into STATION..tbStationLogs (Idnum) values (?)", {"1"});
    RecordSet rs = db().open("select Idnum from STATION..tbStationLogs");
    // Asking for a column the statement did not select throws, while hasField() answers the same
    // question without an exception. Remarks exists in the table but not in this record set, so it
    // counts as absent.
    QVERIFY_THROWS_EXCEPTION(DbError, rs.Fields("NoSuchColumn"));
    QVERIFY(rs.hasField("idnum"));
    QVERIFY(!rs.hasField("remarks"));
}

// The first insert succeeds and the second throws, so commit() is not reached. Unwinding destroys
// t before the catch block runs, and that destruction must both undo the first row and bring the
// depth back to 0.
void TestDb::failedStepLeavesNoRow()
{
    bool thrown = false;
    try {
        Transaction t;
        db().execute("insert into STATION..tbStationLogs (Idnum) values (?)", {"first"});
        db().execute("insert into STATION..tbNoSuchTable (Idnum) values (?)", {"second"});
        t.commit();
    } catch (const DbError& e) {
        thrown = true;
        QVERIFY(!e.Description().isEmpty());
    }
    QVERIFY(thrown);
    QCOMPARE(db().transactionDepth(), 0);
    QCOMPARE(db().scalar("select count(*) from STATION..tbStationLogs").toInt(), 0);
}

// The inner level ends without commit() and must undo only what was done since it began. The outer
// level stays open through that and can still commit its own row.
void TestDb::nestedLevelRollsBackAlone()
{
    Transaction outer;
    db().execute("insert into STATION..tbStationLogs (Idnum) values (?)", {"outer"});
    {
        Transaction inner;
        db().execute("insert into STATION..tbStationLogs (Idnum) values (?)", {"inner"});
    } // not committed: only the inner row goes
    outer.commit();
    RecordSet rs = db().open("select Idnum from STATION..tbStationLogs");
    QCOMPARE(rs.RecordCount(), 1);
    QCOMPARE(rs.Fields("Idnum").toString(), QString("outer"));
}

// The exception here does not come from a statement: leaving the scope of t uncommitted is enough
// to roll back, whatever the reason.
void TestDb::guardRollsBackOnException()
{
    try {
        Transaction t;
        db().execute("insert into STATION..tbStationLogs (Idnum) values (?)", {"x"});
        throw std::runtime_error("screen failed");
    } catch (const std::runtime_error&) {
    }
    QCOMPARE(db().transactionDepth(), 0);
    QCOMPARE(db().scalar("select count(*) from STATION..tbStationLogs").toInt(), 0);
}

void TestDb::unknownProcedure()
{
    try {
        db().call("STATION..sp_NoSuchProcedure", {"1"});
        QFAIL("an unknown procedure must fail");
    } catch (const DbError& e) {
        // The message repeats the name exactly as the caller wrote it, not its mapped form.
        QCOMPARE(e.Description(), QString("Could not find stored procedure 'STATION..sp_NoSuchProcedure'."));
    }
}

void TestDb::procedureFailureLeavesNothing()
{
    // The procedure is registered under one spelling and called below as
    // station.dbo.TEST_HALFWRITE, so the lookup must ignore case and treat .dbo. and two dots
    // alike. The test opens no transaction of its own, so call() itself has to undo the first
    // insert when the body throws.
    procedures::add("STATION..test_HalfWrite", {"@id"}, [](Connection& c, QVariantList& a) {
        c.execute("insert into STATION..tbStationLogs (Idnum) values (?)", {procedures::arg(a, 0)});
        throw DbError("second step failed");
        // Never reached, but it gives the lambda its return type: without it the compiler would
        // deduce void.
        return RecordSet();
    });
    QVERIFY_THROWS_EXCEPTION(DbError, db().call("station.dbo.TEST_HALFWRITE", {"9"}));
    QCOMPARE(db().scalar("select count(*) from STATION..tbStationLogs").toInt(), 0);
}

void TestDb::serverFunctions()
{
    Clock::reset(); // the workstation's own clock
    RecordSet rs = db().open("select GETDATE() as Tdate, HOST_NAME() as Host, ISNULL(NULL, 'dflt') as X");
    const QDateTime t = rs.Fields("Tdate").toDateTime();
    QVERIFY(t.isValid());
    // The two clocks are read at different moments, so they are compared with a margin of a minute
    // instead of for equality.
    QVERIFY(qAbs(t.secsTo(testdb::databaseClock())) < 60);
    QCOMPARE(rs.Fields("Host").toString(), Connection::workstationName());
    QCOMPARE(rs.Fields("X").toString(), QString("dflt"));
}

// Both = and like must match across case: the stored Nurse01 is found by NURSE01 and by the
// pattern nurse%.
void TestDb::textComparisonIgnoresCase()
{
    testdb::owner().execute("insert into STATION..tbStationLogs (Idnum, UserID) values (?, ?)", {"1", "Nurse01"});
    QCOMPARE(db().scalar("select count(*) from STATION..tbStationLogs where UserID = ?", {"NURSE01"}).toInt(), 1);
    QCOMPARE(db().scalar("select count(*) from STATION..tbStationLogs where UserID like ?", {"nurse%"}).toInt(), 1);
}

void TestDb::dateTimeRoundTrip()
{
    const QDateTime when(QDate(2026, 2, 28), QTime(23, 59, 58));
    db().execute("insert into STATION..tbStationLogs (Idnum, Transdate) values (?, ?)", {"1", when});
    // The day is selected as a half-open range, from its first midnight up to but not including
    // the next. 23:59:58 on 28 February is therefore inside, which an upper bound of the 28th
    // itself would miss.
    RecordSet rs = db().open("select Transdate from STATION..tbStationLogs where Transdate >= ? and Transdate < ?",
                             {QDate(2026, 2, 28), QDate(2026, 3, 1)});
    QCOMPARE(rs.RecordCount(), 1);
    QCOMPARE(rs.Fields("Transdate").toDateTime(), when);
}

// The second connection plays another workstation. It sees what is already committed, and its own
// insert stays invisible to db() until CommitTrans().
void TestDb::twoWorkstations()
{
    Connection other(QStringLiteral("second_workstation"));
    other.connect(testdb::spec());
    db().execute("insert into STATION..tbStationLogs (Idnum) values (?)", {"committed"});
    other.BeginTrans();
    other.execute("insert into STATION..tbStationLogs (Idnum) values (?)", {"pending"});
    QCOMPARE(other.scalar("select count(*) from STATION..tbStationLogs where Idnum = ?", {"committed"}).toInt(), 1);
    QCOMPARE(db().scalar("select count(*) from STATION..tbStationLogs where Idnum = ?", {"pending"}).toInt(), 0);
    other.CommitTrans();
    QCOMPARE(db().scalar("select count(*) from STATION..tbStationLogs where Idnum = ?", {"pending"}).toInt(), 1);
}

// PostgreSQL by itself refuses further statements in a transaction once one has failed. The
// connection has to undo the failed statement alone, so that the row before it is kept and the row
// after it is accepted.
void TestDb::failedStatementKeepsTransactionUsable()
{
    db().BeginTrans();
    db().execute("insert into STATION..tbStationLogs (Idnum) values (?)", {"kept"});
    QVERIFY_THROWS_EXCEPTION(DbError, db().execute("select * from STATION..tbMissing"));
    // The failed statement is gone; the transaction and the connection go on.
    db().execute("insert into STATION..tbStationLogs (Idnum) values (?)", {"after"});
    QCOMPARE(db().open("select Idnum from STATION..tbStationLogs order by Idnum").RecordCount(), 2);
    // The earlier failure must not have ended the transaction unnoticed: the rollback still has to
    // remove both rows.
    db().RollbackTrans();
    QCOMPARE(db().scalar("select count(*) from STATION..tbStationLogs").toInt(), 0);
    db().execute("insert into STATION..tbStationLogs (Idnum) values (?)", {"usable"});
    QCOMPARE(db().scalar("select count(*) from STATION..tbStationLogs").toInt(), 1);
}

void TestDb::readsTogether_data()
{
    QTest::addColumn<QString>("before"); // where the reads are made
    QTest::addColumn<int>("roundTrips"); // on the server
    QTest::addColumn<int>("own"); // rows of the transaction's own write that the first read sees
    QTest::newRow("outside a transaction") << "none" << 1 << 0;
    QTest::newRow("in a transaction that has only read") << "read" << 1 << 0;
    // After a write the reads belong to the transaction: one after another,
    // they see its own rows.
    QTest::newRow("after the transaction's write") << "write" << 2 << 1;
}

void TestDb::readsTogether()
{
    QFETCH(QString, before);
    QFETCH(int, roundTrips);
    QFETCH(int, own);
    db().execute("insert into STATION..tbStationLogs (Idnum, Remarks) values ('A1', 'first')");
    db().execute("insert into STATION..tbStationLogs (Idnum, Remarks) values ('B2', 'second')");
    // A read procedure only returns its statement and values and runs nothing itself, which is
    // what lets callTogether() gather several of them before anything is sent.
    procedures::addRead("STATION..test_LogOf", {"@id"}, [](const QVariantList& a) -> Connection::Read {
        return {"select Remarks from STATION..tbStationLogs where Idnum = ?", {procedures::arg(a, 0)}};
    });
    // The optional lets the transaction outlive the if block below. It is never committed, so it
    // rolls back when the test ends.
    std::optional<Transaction> t;
    if (before != "none") {
        t.emplace();
        if (before == "write")
            db().execute("insert into STATION..tbStationLogs (Idnum, Remarks) values ('A1', 'own')");
        else
            db().open("select count(*) from STATION..tbStationLogs");
    }
    // Taken after the setup, so that only the trips made by the reads themselves are counted.
    const qint64 trips = db().roundTrips();
    const QList<RecordSet> got = procedures::callTogether(db(), {{"STATION..test_LogOf", {"A1"}}, {"STATION..test_LogOf", {"B2"}}});
    QCOMPARE(got.size(), 2);
    // After the transaction's own write, A1 has the rows 'first' and 'own', so 1 + 1 = 2 are
    // expected; in the other cases only 'first' is there.
    QCOMPARE(got.at(0).RecordCount(), 1 + own);
    QCOMPARE(got.at(1).RecordCount(), 1);
    QCOMPARE(got.at(1).Fields("Remarks").toString(), QString("second"));
    if (db().engine() == Engine::PostgreSQL)
        QCOMPARE(db().roundTrips() - trips, qint64(roundTrips));
}

void TestDb::readsTogetherFailOnTheirOwn()
{
    // A failed read fails the call with its own words, and the connection
    // goes on; a procedure that is not one read is refused as a read.
    try {
        // The first read is valid and the second is not, and the call throws as a whole instead of
        // handing back the half that worked.
        db().openTogether({{"select count(*) from STATION..tbStationLogs", {}}, {"select * from STATION..tbMissing", {}}});
        QFAIL("a missing table must fail the reads");
    } catch (const DbError& e) {
        QVERIFY2(!e.Description().isEmpty(), "the failure has words");
    }
    QCOMPARE(db().scalar("select count(*) from STATION..tbStationLogs").toInt(), 0);
    QVERIFY_THROWS_EXCEPTION(DbError, procedures::readOf("STATION..sp_NoSuchProcedure"));
}

void TestDb::readsAhead_data()
{
    // The text picks the branch that readsAhead() takes while the answers are held; an empty one
    // does nothing in between.
    QTest::addColumn<QString>("between"); // what the step does after asking ahead
    QTest::addColumn<int>("others"); // the rows of B2, asked ahead beside A1
    QTest::addColumn<int>("expected"); // the rows of A1 its later read counts
    QTest::addColumn<int>("roundTrips"); // on the server, for the whole step
    // A single trip has to cover the asking ahead, the single read and the pair of reads that
    // follow it.
    QTest::newRow("nothing: the reads are answered from the one flight") << "" << 1 << 1 << 1;
    // Each read is answered with its own values' rows, not another's.
    QTest::newRow("nothing, the other value counts otherwise") << "" << 2 << 1 << 1;
    // A read after the step's own write sees the write.
    QTest::newRow("a write") << "insert" << 1 << 2 << 5;
    QTest::newRow("a transaction") << "transaction" << 1 << 2 << 4;
    // Another workstation's write, then the step waits past the limit: its
    // reads are asked again.
    QTest::newRow("past the limit, asked again") << "late" << 1 << 2 << 3;
    // A read asked ahead that fails holds nothing: the others are read on
    // their own, the failing one fails on its own.
    QTest::newRow("a failing read asked with them") << "failing" << 1 << 1 << 4;
}

void TestDb::readsAhead()
{
    QFETCH(QString, between);
    QFETCH(int, others);
    QFETCH(int, expected);
    QFETCH(int, roundTrips);
    const QString insert = "insert into STATION..tbStationLogs (Idnum, Remarks) values (?, 'log')";
    db().execute(insert, {"A1"});
    for (int i = 0; i < others; ++i)
        db().execute(insert, {"B2"});
    const QString count = "select count(*) from STATION..tbStationLogs where Idnum = ?";
    const QString missing = "select * from STATION..tbMissing";
    QList<Connection::Read> reads{{count, {"A1"}}, {count, {"B2"}}};
    if (between == "failing")
        reads.append({missing, {}});

    // Taken before the reads are asked ahead, so that their own flight is part of the count.
    const qint64 trips = db().roundTrips();
    {
        // Held answers live as long as this object. The enclosing braces mark the end of the step,
        // and the read after them must go to the database again.
        const ReadAhead ahead(db(), reads);
        if (between == "insert") {
            db().execute(insert, {"A1"});
        } else if (between == "transaction" || between == "late") {
            // Another workstation's write, then a transaction of this step:
            // its reads are its own, not what was asked before it.
            Connection other(QStringLiteral("other"));
            other.connect(testdb::spec());
            other.execute(insert, {"A1"});
            if (between == "late") {
                // The clock advances in whole seconds, and the division drops any fraction of the
                // limit, so one more second is added to be certain of passing it.
                Clock::advance(Connection::kReadAheadMs / 1000 + 1);
            } else {
                Transaction t;
                // Inside the transaction the count must already include the other workstation's
                // row, giving 2, although 1 was the answer when the read was asked ahead.
                QCOMPARE(db().scalar(count, {"A1"}).toInt(), expected);
                t.commit();
            }
        } else if (between == "failing") {
            QVERIFY_THROWS_EXCEPTION(DbError, db().open(missing));
        }
        QCOMPARE(db().scalar(count, {"A1"}).toInt(), expected);
        // The pair is asked in the opposite order to the reads above, so answers must be matched
        // by their values and not by position. In the row with two B2 records, a mix-up would give
        // 1 and 2 instead of 2 and 1.
        const QList<RecordSet> both = db().openTogether({{count, {"B2"}}, {count, {"A1"}}});
        QCOMPARE(both.at(0).Fields(0).toInt(), others);
        QCOMPARE(both.at(1).Fields(0).toInt(), expected);
    }
    if (db().engine() == Engine::PostgreSQL)
        QCOMPARE(db().roundTrips() - trips, qint64(roundTrips));
    // The step's end drops what it held: a later read asks the server.
    db().execute(insert, {"B2"});
    // A held answer that outlived its step would still say others, without the row just inserted.
    QCOMPARE(db().scalar(count, {"B2"}).toInt(), others + 1);
}

// A clock a test has set stands still, its date and its spans alike, and
// a held answer ages with that clock alone: a step that a loaded machine
// stretches past the limit is still answered from what it asked ahead, and
// one the clock was moved past the limit on asks the server again. The
// clock is set here from the workstation's running one, as a program's
// first set() finds it, whatever earlier tests did with it.
void TestDb::heldAnswerAgesWithTheSetClock()
{
    const QDateTime moment(QDate(2030, 5, 6), QTime(7, 45, 30));
    Clock::reset();
    Clock::set(moment);
    const qint64 setAt = Clock::elapsedMs();
    const QString insert = "insert into STATION..tbStationLogs (Idnum, Remarks) values (?, 'log')";
    db().execute(insert, {"A1"});
    const QString count = "select count(*) from STATION..tbStationLogs where Idnum = ?";
    // At this point A1 has one row. The other workstation adds a second below, so a count of 1
    // means the held answer and 2 means a fresh read.
    const ReadAhead ahead(db(), {{count, {"A1"}}, {count, {"B2"}}});
    Connection other(QStringLiteral("other"));
    other.connect(testdb::spec());
    other.execute(insert, {"A1"});
    // Real time passes the limit here while the set clock stands still, so the held answer must
    // not expire.
    std::this_thread::sleep_for(std::chrono::milliseconds(Connection::kReadAheadMs + 300));
    QCOMPARE(Clock::now(), moment);
    QCOMPARE(Clock::elapsedMs(), setAt);
    // GETDATE() has to follow the set clock too, not the time of the database server.
    QCOMPARE(db().scalar("select GETDATE()").toDateTime(), moment);
    // Taken after the GETDATE() read, so that its trip is not counted against the held answer.
    const qint64 trips = db().roundTrips();
    QCOMPARE(db().scalar(count, {"A1"}).toInt(), testdb::isPostgres() ? 1 : 2);
    if (!testdb::isPostgres())
        return; // only a server's answers are read ahead
    QCOMPARE(db().roundTrips() - trips, qint64(0));
    const int past = Connection::kReadAheadMs / 1000 + 1;
    // Only now does the clock pass the limit. The same read must then cost exactly one trip and
    // see both rows.
    Clock::advance(past);
    QCOMPARE(Clock::now(), moment.addSecs(past));
    QCOMPARE(Clock::elapsedMs(), setAt + past * 1000);
    QCOMPARE(db().scalar(count, {"A1"}).toInt(), 2);
    QCOMPARE(db().roundTrips() - trips, qint64(1));
}

// A held answer stands only for the values as the server receives them,
// each of the same type and text: another value of the same statement is
// read on the server, and told as a step whose list drifted.
void TestDb::heldOnlyForTheValuesSent_data()
{
    QTest::addColumn<QVariant>("asked"); // the value the step asked ahead
    QTest::addColumn<QVariant>("read"); // the value it then reads
    QTest::addColumn<bool>("held"); // answered from what the step asked
    // The stored id is '1001', so the read asked ahead with '01001' counts 0 rows while the number
    // 1001 counts 1. Treating the two as equal would hand back the wrong count.
    QTest::newRow("1001 after '01001' goes to the server") << QVariant("01001") << QVariant(1001) << false;
    QTest::newRow("1001 after '1001 ' goes to the server") << QVariant("1001 ") << QVariant(1001) << false;
    QTest::newRow("'1001' after '1001 ' goes to the server") << QVariant("1001 ") << QVariant("1001") << false;
    // Here the digits are the same and only the type differs, and that alone is enough to send the
    // read to the server.
    QTest::newRow("the number after the text goes to the server") << QVariant("1001") << QVariant(1001) << false;
    QTest::newRow("the same text is held") << QVariant("1001") << QVariant("1001") << true;
    QTest::newRow("the same number is held") << QVariant(1001) << QVariant(1001) << true;
}

void TestDb::heldOnlyForTheValuesSent()
{
    QFETCH(QVariant, asked);
    QFETCH(QVariant, read);
    QFETCH(bool, held);
    db().execute("insert into STATION..tbStationLogs (Idnum, Remarks) values ('1001', 'log')");
    const QString count = "select count(*) from STATION..tbStationLogs where Idnum = ?";
    const QString all = "select count(*) from STATION..tbStationLogs";
    // Declared before the ReadAhead, so it is already listening when the reads are asked and is
    // destroyed after them.
    DriftCatcher drift;
    const ReadAhead ahead(db(), {{count, {asked}}, {all, {}}});
    const qint64 trips = db().roundTrips();
    QCOMPARE(db().scalar(count, {read}).toInt(), 1);
    if (db().engine() == Engine::PostgreSQL)
        QCOMPARE(db().roundTrips() - trips, qint64(held ? 0 : 1));
    // Unlike the trip count, the drift report is expected on both engines: one for a read whose
    // value was not asked ahead, none for a match.
    QCOMPARE(drift.reports().size(), held ? 0 : 1);
    if (!held)
        QVERIFY2(drift.reports().first().contains(count), qPrintable(drift.reports().first()));
}

void TestDb::corruptFileIsReported()
{
    SKIP_UNLESS_SQLITE();
    QTemporaryDir dir;
    const QString path = dir.filePath("broken.db");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // These bytes lack the header that a SQLite file starts with, so the file exists and can be
    // read but is no database.
    f.write(QByteArray(4096, 'x'));
    f.close();
    Connection c(QStringLiteral("corrupt"));
    try {
        c.connect(path);
        QFAIL("a corrupt file must not open");
    } catch (const DbError& e) {
        QVERIFY2(e.Description().contains("damaged"), qPrintable(e.Description()));
    }
    QVERIFY(!c.isOpen());
    // Connecting without the second argument must not create a file that is absent. The tests
    // below that make a new file pass true.
    QVERIFY_THROWS_EXCEPTION(DbError, c.connect(dir.filePath("missing.db")));
}

// A file another program keeps locked past the wait is whole as far as
// anyone knows: the words say so and what to do, never to restore a backup,
// which would lose every record since.
void TestDb::aFileHeldByAnotherIsNotCalledDamaged_data()
{
    QTest::addColumn<bool>("hotJournal");
    QTest::newRow("another program holds the file alone") << false;
    QTest::newRow("a journal beside it to roll back while another program reads it") << true;
}

void TestDb::aFileHeldByAnotherIsNotCalledDamaged()
{
    SKIP_UNLESS_SQLITE();
    QFETCH(bool, hotJournal);
    QTemporaryDir dir;
    const QString path = dir.filePath("hospital.db");
    Connection holder(QStringLiteral("holder"));
    holder.connect(path, true);
    holder.execute("create table notes (id integer primary key, body text)");
    if (!hotJournal)
        holder.execute("PRAGMA locking_mode = EXCLUSIVE");
    holder.execute("insert into notes (body) values ('kept')");
    QCOMPARE(holder.scalar("select count(*) from notes").toInt(), 1);
    if (hotJournal) {
        // What a report written through a link to the absent journal leaves.
        QFile journal(path + "-journal");
        // SQLite takes a non-empty journal beside the file as the remains of an interrupted write
        // and wants the file to itself to deal with it before reading. The holder's connection
        // stands in the way, so the open fails although the database is whole.
        QVERIFY(journal.open(QIODevice::WriteOnly));
        journal.write(QByteArray("%PDF-1.4\n").repeated(64));
        journal.close();
    }

    Connection c(QStringLiteral("second"));
    try {
        c.connect(path);
        QFAIL("a file another program holds must not open");
    } catch (const DbError& e) {
        // The whole message is compared, since its wording is what keeps a user from replacing a
        // good file with an older backup.
        QCOMPARE(e.Description(), QStringLiteral("The database file %1 is held by another program at the moment, so it cannot be "
                                                 "opened now. Nothing in it was changed. Please wait a moment and try again; if it "
                                                 "stays held, close the other programs that use this file (another Quillmere, a "
                                                 "copy or a backup of the file) and try again.")
                                      .arg(QDir::toNativeSeparators(path)));
        QVERIFY(dbmessage::isRefusal(e.Description()));
    }
    QVERIFY(!c.isOpen());
    // A file that is merely held must not be set aside or copied under the name used here for
    // damaged ones.
    QVERIFY(!QFile::exists(path + "-damaged"));

    // The stray journal goes first, then the holder. After that the very connection that was
    // refused must be able to open the file and find the record.
    QFile::remove(path + "-journal");
    holder.close();
    c.connect(path);
    QCOMPARE(c.scalar("select body from notes").toString(), QStringLiteral("kept"));
}

void TestDb::damagedPagesAreRefusedAtOpen_data()
{
    QTest::addColumn<double>("where"); // how far into the file the damaged page lies
    QTest::newRow("three quarters in") << 0.75;
    QTest::newRow("nine tenths in") << 0.90;
}

void TestDb::damagedPagesAreRefusedAtOpen()
{
    SKIP_UNLESS_SQLITE();
    QFETCH(double, where);
    QTemporaryDir dir;
    const QString path = dir.filePath("hospital.db");
    {
        Connection c(QStringLiteral("maker"));
        c.connect(path, true);
        c.execute("create table notes (id integer primary key, body text)");
        // The transaction is opened on c and not on db(), and it spares the loop a separate commit
        // for each of its 3000 rows.
        Transaction t(c);
        for (int i = 0; i < 3000; ++i)
            c.execute("insert into notes (body) values (?)", {QStringLiteral("note %1 ").arg(i).repeated(8)});
        t.commit();
        c.close();
    }
    // One page's header overwritten, as a failing disk leaves it.
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    const qint64 page = 4096;
    // Rounds down to the start of a page. In a file of 64 pages, 262144 bytes, 0.90 gives 235929,
    // and dividing by 4096 leaves 57 whole pages, so the damage starts at 233472.
    const qint64 at = qint64(f.size() * where) / page * page;
    // At least the first two pages stay intact, so the file still looks like a database at its
    // start and the damage has to be found deeper in.
    QVERIFY(at > page);
    f.seek(at);
    // The first byte of a table page in a SQLite file tells its kind, and 0x7f is none of the
    // valid ones.
    f.write(QByteArray(64, '\x7f'));
    f.close();
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Taken after the damage was done, so the comparison at the end shows that the refused open
    // left every byte as it found it.
    const QByteArray before = f.readAll();
    f.close();

    Connection c(QStringLiteral("damaged"));
    try {
        c.connect(path);
        QFAIL("a damaged file must not open");
    } catch (const DbError& e) {
        QVERIFY2(e.Description().contains("is damaged"), qPrintable(e.Description()));
        QVERIFY2(e.Description().contains("Nothing was changed"), qPrintable(e.Description()));
    }
    QVERIFY(!c.isOpen());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
}

// Runs the tests under a QCoreApplication, so no display is needed. The moc output is included
// after it because a class with Q_OBJECT that is defined in a .cpp file needs its generated code
// in the same file.
QTEST_GUILESS_MAIN(TestDb)
#include "test_db.moc"
