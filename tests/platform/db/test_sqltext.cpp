// The one reading of SQL text, and text that means on the server what the
// program wrote: quotes, comments and placeholders read alike everywhere,
// statements run with every kind of quoted text around their values, and a
// server, database or role that keeps standard_conforming_strings off
// changes nothing of what a statement or a value means.
#include "hospitaldb/approle.h"
#include "hospitaldb/hospitaldb.h"
#include "hospitaldb/passwords.h"
#include "platform/db/connection.h"
#include "platform/db/sqltext.h"
#include "support/testdb.h"
#include "support/testowner.h"

#include <QtTest>

#include <functional>
#include <type_traits>

namespace {

QString kindName(sqltext::Kind k)
{
    switch (k) {
    case sqltext::Kind::Code:
        return QStringLiteral("code");
    case sqltext::Kind::Literal:
        return QStringLiteral("lit");
    case sqltext::Kind::EscapeLiteral:
        return QStringLiteral("elit");
    case sqltext::Kind::QuotedName:
        return QStringLiteral("name");
    case sqltext::Kind::BracketName:
        return QStringLiteral("bracket");
    case sqltext::Kind::DollarQuoted:
        return QStringLiteral("dollar");
    case sqltext::Kind::BlockComment:
        return QStringLiteral("block");
    case sqltext::Kind::LineComment:
        return QStringLiteral("line");
    case sqltext::Kind::Placeholder:
        return QStringLiteral("ph");
    case sqltext::Kind::Numbered:
        return QStringLiteral("num");
    case sqltext::Kind::End:
        return QStringLiteral("end");
    }
    return QString();
}

// The tokens of a text, each as kind[text].
template <typename Text>
QString tokens(const Text& text, Engine grammar)
{
    QString out;
    sqltext::Reader r = sqltext::reader(text, grammar);
    for (sqltext::Token t; r.next(t);) {
        QString piece;
        if constexpr (std::is_same_v<Text, QByteArray>)
            piece = QString::fromUtf8(text.mid(t.begin, t.end - t.begin));
        else
            piece = text.mid(t.begin, t.end - t.begin);
        out += kindName(t.kind) + QLatin1Char('[') + piece + QLatin1Char(']');
    }
    return out;
}

// What the staff picker asks: the department's staff whose last name
// begins with the key, or whose employee ID is the key.
const QString kStaffSearch = QStringLiteral(
    "SELECT EmployeeID FROM PASSWORD..tbpasswordmain WHERE OriginalDepartment = ? "
    "AND (LastName LIKE ? ESCAPE '\\' OR EmployeeID = ?) ORDER BY EmployeeID");

QStringList staffFound(const QString& key)
{
    QString pattern = key.trimmed();
    pattern.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('%'), QStringLiteral("\\%")).replace(QLatin1Char('_'), QStringLiteral("\\_"));
    const RecordSet rs = db().open(kStaffSearch, {QStringLiteral("OR"), pattern + QLatin1Char('%'), key});
    QStringList ids;
    for (int r = 0; r < rs.RecordCount(); ++r)
        ids << rs.value(r, 0).toString();
    return ids;
}

qlonglong slipCounter()
{
    return testdb::owner().scalar(QStringLiteral("SELECT LastValue FROM STATION..tbNurseCounters WHERE CounterName = 'CHARGE'")).toLongLong();
}

// PostgreSQL: for the length of a scope the application role's sessions
// start with standard_conforming_strings off, as an administrator may keep
// it for an older application on the same server; db() connects anew.
class StringsOffForTheRole {
public:
    StringsOffForTheRole()
    {
        testdb::owner().execute(QStringLiteral("ALTER ROLE \"%1\" SET standard_conforming_strings = off").arg(testdb::appRole()));
        db().connect(testdb::spec());
    }
    ~StringsOffForTheRole()
    {
        testdb::owner().execute(QStringLiteral("ALTER ROLE \"%1\" RESET standard_conforming_strings").arg(testdb::appRole()));
        db().connect(testdb::spec());
    }
    StringsOffForTheRole(const StringsOffForTheRole&) = delete;
    StringsOffForTheRole& operator=(const StringsOffForTheRole&) = delete;
};

} // namespace

class TestSqlText : public QObject {
    Q_OBJECT
private slots:
    void init() { testdb::fresh(); }

    void reading_data();
    void reading();
    void trickyTextRuns_data();
    void trickyTextRuns();
    void installedFunctionsKeepNoBackslashInPlainLiterals();
    void searchKeysAreTextWhateverTheRoleSets_data();
    void searchKeysAreTextWhateverTheRoleSets();
    void olderHashSignsWhateverTheRoleSets();
    void sessionWithoutStandardStringsRunsNothing();
    void aColumnIsSpelledAsTheCodeWritesIt();
    void aLockingWordInALiteralOpensNoTransaction();
    void aCommitAfterACommentThatWasRolledBackFails();
};

void TestSqlText::reading_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("server"); // PostgreSQL's grammar, else SQLite's
    QTest::addColumn<QString>("read");
    QTest::newRow("literal with a doubled quote") << "select 'it''s ?', ?" << true << "code[select ]lit['it''s ?']code[, ]ph[?]";
    QTest::newRow("backslash in a plain literal") << "'\\' ?" << true << "lit['\\']code[ ]ph[?]";
    QTest::newRow("E literal, escaped quote") << "E'a\\'?' ?" << true << "elit[E'a\\'?']code[ ]ph[?]";
    QTest::newRow("e literal, doubled quote and backslash") << "e'a''\\\\' ?" << true << "elit[e'a''\\\\']code[ ]ph[?]";
    QTest::newRow("E ending a name is no prefix") << "NAME'?' ?" << true << "code[NAME]lit['?']code[ ]ph[?]";
    QTest::newRow("no E literal on SQLite") << "E'a\\'?" << false << "code[E]lit['a\\']ph[?]";
    QTest::newRow("quoted name") << "\"a\"\"?\" ?" << true << "name[\"a\"\"?\"]code[ ]ph[?]";
    QTest::newRow("bracketed name") << "[a ?] ?" << false << "bracket[[a ?]]code[ ]ph[?]";
    QTest::newRow("dollar quote") << "$$ ? $1 ' $$?" << true << "dollar[$$ ? $1 ' $$]ph[?]";
    QTest::newRow("tagged dollar quote") << "$q$ $$ ? $q$ ?" << true << "dollar[$q$ $$ ? $q$]code[ ]ph[?]";
    QTest::newRow("no dollar quote on SQLite") << "$$?" << false << "code[$$]ph[?]";
    QTest::newRow("numbered, not inside a name") << "$1, a$1, $12" << true << "num[$1]code[, a$1, ]num[$12]";
    QTest::newRow("nested comment") << "/* a /* ? */ ' */ ?" << true << "block[/* a /* ? */ ' */]code[ ]ph[?]";
    QTest::newRow("SQLite's comment does not nest") << "/* a /* ? */ ?" << false << "block[/* a /* ? */]code[ ]ph[?]";
    QTest::newRow("line comment") << "? -- ? ' $$\n?" << true << "ph[?]code[ ]line[-- ? ' $$]code[\n]ph[?]";
    QTest::newRow("placeholder and cast") << "?::int" << true << "ph[?]code[::int]";
    QTest::newRow("statements") << "select 1; select ';'" << true << "code[select 1]end[;]code[ select ]lit[';']";
    QTest::newRow("open literal runs to the end") << "select 'abc ?" << true << "code[select ]lit['abc ?]";
    QTest::newRow("open comment runs to the end") << "select /* ?" << true << "code[select ]block[/* ?]";
    QTest::newRow("minus and slash alone") << "a-b/c*-1" << true << "code[a-b/c*-1]";
    QTest::newRow("letters beyond ASCII") << QString::fromUtf8("Ñé'?' $é$ ? $é$ ?") << true
                                          << QString::fromUtf8("code[Ñé]lit['?']code[ ]dollar[$é$ ? $é$]code[ ]ph[?]");
}

void TestSqlText::reading()
{
    QFETCH(QString, text);
    QFETCH(bool, server);
    QFETCH(QString, read);
    const Engine grammar = server ? Engine::PostgreSQL : Engine::SQLite;
    QCOMPARE(tokens(text, grammar), read);
    // The message's bytes read the same.
    QCOMPARE(tokens(text.toUtf8(), grammar), read);
}

// Each statement runs through the connection with its values written in
// where its placeholders stand, and answers the values sent.
void TestSqlText::trickyTextRuns_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<QStringList>("answer");
    QTest::addColumn<bool>("serverOnly");
    const QString quoteAndBackslash = QStringLiteral("it's \\' or 1=1 --");
    QTest::newRow("'…'") << "select '? $1 -- /*', ?" << QVariantList{quoteAndBackslash} << QStringList{"? $1 -- /*", quoteAndBackslash} << false;
    QTest::newRow("'\\' before a value") << "select '\\', ?" << QVariantList{quoteAndBackslash} << QStringList{"\\", quoteAndBackslash} << false;
    QTest::newRow("E'…\\'…'") << "select E'it\\'s ? $1', ?" << QVariantList{"x"} << QStringList{"it's ? $1", "x"} << true;
    QTest::newRow("\"…\"") << "select \"?$1\".x, ? from (select 'y' as x) as \"?$1\"" << QVariantList{"x"} << QStringList{"y", "x"} << false;
    QTest::newRow("[…]") << "select [?$1].x, ? from (select 'y' as x) as [?$1]" << QVariantList{"x"} << QStringList{"y", "x"} << false;
    QTest::newRow("$$…$$") << "select $$ it's ? $1 $$, ?" << QVariantList{"x"} << QStringList{" it's ? $1 ", "x"} << true;
    QTest::newRow("$tag$…$tag$") << "select $q$ $$ ' ? $1 $q$, ?" << QVariantList{"x"} << QStringList{" $$ ' ? $1 ", "x"} << true;
    QTest::newRow("/* … */") << "select /* ? $1 ' */ ?" << QVariantList{"x"} << QStringList{"x"} << false;
    QTest::newRow("/* /* … */ … */") << "select /* /* ? */ ' ? */ ?" << QVariantList{"x"} << QStringList{"x"} << true;
    QTest::newRow("-- …") << "select ? -- ? $1 ' /*\n, ?" << QVariantList{"a", "b"} << QStringList{"a", "b"} << false;
    QTest::newRow("?::int") << "select ?::int + 1" << QVariantList{41} << QStringList{"42"} << true;
    QTest::newRow("two literals side by side") << "select ?||?" << QVariantList{"it's \\", "'; select 1 --"}
                                               << QStringList{"it's \\'; select 1 --"} << false;
    QTest::newRow("values around a literal") << "select ?, '?', ?" << QVariantList{"a'", "\\b"} << QStringList{"a'", "?", "\\b"} << false;
}

void TestSqlText::trickyTextRuns()
{
    QFETCH(QString, sql);
    QFETCH(QVariantList, values);
    QFETCH(QStringList, answer);
    QFETCH(bool, serverOnly);
    if (serverOnly)
        SKIP_UNLESS_POSTGRES();
    RecordSet rs;
    try {
        rs = db().open(sql, values);
    } catch (const DbError& e) {
        QFAIL(qPrintable(e.Detail()));
    }
    QCOMPARE(rs.RecordCount(), 1);
    QStringList got;
    for (int c = 0; c < rs.FieldCount(); ++c)
        got << rs.value(0, c).toString();
    QCOMPARE(got, answer);
}

// A function's body is read when it runs, under the caller's settings: a
// backslash in a plain literal would mean something else in a session with
// standard_conforming_strings off ('\$' an end anchor, '\d' the letter d).
void TestSqlText::installedFunctionsKeepNoBackslashInPlainLiterals()
{
    QStringList found;
    std::function<void(const QString&)> look = [&](const QString& text) {
        sqltext::Reader r = sqltext::reader(text, Engine::PostgreSQL);
        for (sqltext::Token t; r.next(t);) {
            const QString piece = text.mid(t.begin, t.end - t.begin);
            if (t.kind == sqltext::Kind::Literal && piece.contains(QLatin1Char('\\')))
                found << piece;
            else if (t.kind == sqltext::Kind::DollarQuoted)
                look(piece.mid(piece.indexOf(QLatin1Char('$'), 1) + 1));
        }
    };
    for (const QString& statement : hospitaldb::schemaStatements(int(Engine::PostgreSQL)))
        look(statement);
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1String(", "))));
}

void TestSqlText::searchKeysAreTextWhateverTheRoleSets_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("a key that closes the literal") << "::char) OR 1=1 --" << QStringList();
    QTest::newRow("a key that ends in a second statement")
        << "::char) OR 1=1; UPDATE station.tbnursecounters SET lastvalue = 777 --" << QStringList();
    QTest::newRow("a name with a quote") << "O'N" << QStringList{"N002"};
    QTest::newRow("a name with a backslash") << "B\\" << QStringList{"N003"};
    QTest::newRow("an employee ID") << "N001" << QStringList{"N001"};
}

void TestSqlText::searchKeysAreTextWhateverTheRoleSets()
{
    SKIP_UNLESS_POSTGRES();
    QFETCH(QString, key);
    QFETCH(QStringList, found);
    Connection& owner = testdb::owner();
    owner.execute(QStringLiteral("INSERT INTO PASSWORD..tbpasswordmain (EmployeeID, LastName, OriginalDepartment) VALUES "
                                 "('N001', 'SANTOS', 'OR'), ('N002', 'O''NEIL', 'OR'), ('N003', 'B\\ROWN', 'OR'), ('E001', 'REYES', 'ER')"));
    owner.execute(QStringLiteral("INSERT INTO STATION..tbNurseCounters (CounterName, LastValue) VALUES ('CHARGE', 5)"));
    const StringsOffForTheRole off;
    QStringList listed;
    try {
        listed = staffFound(key);
    } catch (const DbError& e) {
        QFAIL(qPrintable(e.Detail()));
    }
    QCOMPARE(slipCounter(), qlonglong(5));
    QCOMPARE(listed, found);
}

// The server's own function that hands out the setting of an older hash
// reads its pattern the same in a session of the role.
void TestSqlText::olderHashSignsWhateverTheRoleSets()
{
    SKIP_UNLESS_POSTGRES();
    Connection& owner = testdb::owner();
    owner.execute(QStringLiteral("INSERT INTO PASSWORD..tbpasswordmain (EmployeeID, LastName, OriginalDepartment, PasswordHash) "
                                 "VALUES ('NURSE01', 'TEST', '29', ?)"),
                  {hashPassword(QStringLiteral("nurse01"))});
    owner.execute(QStringLiteral("INSERT INTO STATION..tbNurseUserRights (EmployeeID, EmployeeRights) VALUES ('NURSE01', '|1|29')"));
    QVERIFY(owner.scalar(QStringLiteral("SELECT PasswordHash FROM PASSWORD..tbpasswordmain")).toString().startsWith(QLatin1String("$argon2id$")));
    const StringsOffForTheRole off;
    try {
        QCOMPARE(hospitaldb::checkPassword(db(), QStringLiteral("NURSE01"), QStringLiteral("nurse01"), QStringLiteral("29"), QStringLiteral("29")),
                 hospitaldb::PasswordCheck::Matches);
    } catch (const DbError& e) {
        QFAIL(qPrintable(e.Detail()));
    }
}

// A session the server came to read otherwise (here: told so on it) runs
// nothing more, in words for the administrator.
void TestSqlText::sessionWithoutStandardStringsRunsNothing()
{
    SKIP_UNLESS_POSTGRES();
    db().execute(QStringLiteral("SET standard_conforming_strings = off"));
    try {
        db().scalar(QStringLiteral("select ? || '\\'"), {QStringLiteral("x")});
        QFAIL("a statement ran in a session without standard strings");
    } catch (const DbError& e) {
        QVERIFY2(e.Description().contains(QLatin1String("standard_conforming_strings on")), qPrintable(e.Description()));
    }
    db().connect(testdb::spec());
    QCOMPARE(db().scalar(QStringLiteral("select ? || '\\'"), {QStringLiteral("x")}).toString(), QStringLiteral("x\\"));
}

QTEST_GUILESS_MAIN(TestSqlText)
#include "test_sqltext.moc"

// A column's name is spelled as the statement's code writes it, not as a
// comment or a literal before it does.
void TestSqlText::aColumnIsSpelledAsTheCodeWritesIt()
{
    const RecordSet rs = db().open(QStringLiteral("SELECT /* idnum */ 'idnum' AS x, 'y' AS IdNum"));
    QCOMPARE(rs.FieldNames(), (QStringList{QStringLiteral("x"), QStringLiteral("IdNum")}));
}

// A read whose literal holds the words of a lock is a plain read: it opens
// no transaction on the server, which would hold its snapshot until the
// transaction's end.
void TestSqlText::aLockingWordInALiteralOpensNoTransaction()
{
    SKIP_UNLESS_POSTGRES();
    const qlonglong pid = db().scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
    db().BeginTrans();
    QCOMPARE(db().scalar(QStringLiteral("SELECT 'for update' /* for share */")).toString(), QStringLiteral("for update"));
    const QString state = testdb::owner().scalar(QStringLiteral("SELECT state FROM pg_stat_activity WHERE pid = ?"), {pid}).toString();
    db().RollbackTrans();
    QCOMPARE(state, QStringLiteral("idle"));
}

// A COMMIT the server answers ROLLBACK (its transaction block had failed)
// is a failure, written after a comment too.
void TestSqlText::aCommitAfterACommentThatWasRolledBackFails()
{
    SKIP_UNLESS_POSTGRES();
    db().execute(QStringLiteral("BEGIN"));
    QVERIFY_THROWS_EXCEPTION(DbError, db().execute(QStringLiteral("SELECT 1/0")));
    QString said;
    try {
        db().execute(QStringLiteral("/* the save's end */ COMMIT"));
    } catch (const DbError& e) {
        said = e.Detail().isEmpty() ? e.Description() : e.Detail();
    }
    db().close();
    db().connect(testdb::spec());
    QVERIFY2(said.contains(QLatin1String("ROLLBACK")), qPrintable(said));
}
