// Text longer than its column: every width the schema declares is known, a
// longer text is refused with its column's name before anything is written,
// on a plain statement, inside a transaction and in a stored procedure,
// while text at the limit (counted in characters, not bytes) is stored whole.
#include "hospitaldb/hospitaldb.h"
#include "platform/db/columnwidths.h"
#include "platform/db/connection.h"
#include "support/testdb.h"

#include <QtTest>

namespace {

// The unit may be more than one QChar: a character beyond the basic plane takes two, so 20 repeats
// give a QString of size 40 that still holds 20 characters.
QString repeated(const QString& unit, int times) { return unit.repeated(times); }

// The table name is pasted into the SQL because a name cannot be bound as a parameter, so pass
// only names fixed in the tests.
int rows(const QString& table) { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt(); }

} // namespace

// QtTest runs the private slots as tests. A slot ending in _data is not a test itself: it fills
// the rows for the slot of the same name, which then runs once per row.
class TestColumnWidths : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test and again before every data row. The row counts of 0 and 1 checked
    // below rely on no earlier row having left anything in the tables.
    void init() { testdb::fresh(); }

    // The widths come from the schema text, including tables kept in topic
    // files and columns that later versions added.
    void declaredWidths_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("width");
        QTest::newRow("VARCHAR") << "STATION..tbStationLogs"
                                 << "Remarks" << 1000;
        // The dbo part and the letter case of both table and column must make no difference, so
        // this finds the same 1000 as the row above.
        QTest::newRow("other spelling of the table") << "station.dbo.TBSTATIONLOGS"
                                                     << "remarks" << 1000;
        QTest::newRow("topic file") << "STATION..TBNURSEVITALSIGNS"
                                    << "Remarks2" << 100;
        QTest::newRow("TEXT") << "STATION..tbNurseNotes"
                              << "Notes" << hospitaldb::kLongTextWidth;
        QTest::newRow("added by a later version") << "BILLING..tbCashAssessment"
                                                  << "RevokeReason" << 250;
        // Width 0 stands for "no limit known". Number and date columns give it, and so do unknown
        // columns and tables, so a caller cannot tell these cases apart by the width alone.
        QTest::newRow("number column") << "STATION..tbNurseNotes"
                                       << "TransNum" << 0;
        QTest::newRow("date column") << "STATION..tbNurseNotes"
                                     << "Transdate" << 0;
        QTest::newRow("unknown column") << "STATION..tbNurseNotes"
                                        << "NoSuchColumn" << 0;
        QTest::newRow("unknown table") << "STATION..tbNoSuchTable"
                                       << "Notes" << 0;
    }
    void declaredWidths()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(int, width);
        QCOMPARE(columnwidths::width(table, column), width);
    }

    // Every table of the schema is read; a definition the reading missed
    // would leave its table unguarded.
    void everyTableRead()
    {
        const columnwidths::Widths widths = hospitaldb::columnWidths();
        // The keys of the map are normalised names, so the listed name has to be normalised before
        // the lookup. Only the table's presence is checked here, not its columns.
        for (const QString& t : hospitaldb::tables())
            QVERIFY2(widths.contains(columnwidths::normaliseTableName(t)), qPrintable(t));
    }

    // Which bound value lands in which column; values that only take part in
    // a condition, or are reworked by an expression, are not measured.
    void targets_data()
    {
        QTest::addColumn<QString>("sql");
        // The parameter number counts the bound question marks of the whole statement from 0,
        // including those that have no target, so it can index the list of bound values.
        QTest::addColumn<QStringList>("expected"); // "parameter:table.column"
        // Notes is filled by GETDATE() and so has no entry. Number and date columns are listed as
        // well: finding a target does not depend on its having a width.
        QTest::newRow("insert values")
            << "INSERT INTO STATION..tbNurseNotes (IdNum, Transdate, Dayshift, Notes) VALUES (?, ?, ?, GETDATE())"
            << QStringList{"0:station..tbnursenotes.idnum", "1:station..tbnursenotes.transdate", "2:station..tbnursenotes.dayshift"};
        // Were the marks in the comment and in 'why?' counted, Dayshift and UserID would become
        // parameters 2 and 3, and the wrong values would be measured.
        QTest::newRow("question mark in a literal and a comment")
            << "insert into STATION..tbNurseNotes (Notes, -- the text?\n Dayshift, UserID) values ('why?', ?, ?)"
            << QStringList{"0:station..tbnursenotes.dayshift", "1:station..tbnursenotes.userid"};
        QTest::newRow("question marks in comments and quotes of every kind")
            << "/* a note? */ insert into STATION..tbNurseNotes (Notes, /* which? /* nested? */ ' */ Dayshift, UserID) "
               "values (E'why\\'?', ?, $$ ? $$ || $q$?$q$ || ?)"
            << QStringList{"0:station..tbnursenotes.dayshift"};
        // The column position starts again with each bracketed row. The first row's Status is the
        // literal '1', so parameter 1 is already the second row's Shift.
        QTest::newRow("several rows") << "INSERT INTO STATION..tbNurseShifts (Shift, Status) VALUES (?, '1'), (?, ?)"
                                      << QStringList{"0:station..tbnurseshifts.shift", "1:station..tbnurseshifts.shift", "2:station..tbnurseshifts.status"};
        // The comma inside ISNULL(?, '') does not move on to the next column. Parameter 2 is left
        // out because the text stored is longer than the one bound.
        QTest::newRow("wrapped in functions")
            << "INSERT INTO STATION..tbNurseNotes (Notes, Dayshift, UserID) VALUES (ISNULL(?, ''), UPPER(LTRIM(RTRIM(?))), ? || 'x')"
            << QStringList{"0:station..tbnursenotes.notes", "1:station..tbnursenotes.dayshift"};
        // Values of the select list are matched to the column list by position: IdNum takes the
        // first place without a parameter, and the two marks follow as Notes and UserID. The mark
        // after WHERE is only compared.
        QTest::newRow("insert select")
            << "INSERT INTO STATION..tbNurseNotes (IdNum, Notes, UserID) SELECT IdNum, ? AS Notes, ? FROM PATIENT_DATA..tbPatient WHERE IdNum = ?"
            << QStringList{"0:station..tbnursenotes.notes", "1:station..tbnursenotes.userid"};
        QTest::newRow("update") << "UPDATE STATION..tbNurseNotes SET Dayshift = ?, Transdate = ?, Notes = ? WHERE TransNum = ? AND Notes <> ?"
                                << QStringList{"0:station..tbnursenotes.dayshift", "1:station..tbnursenotes.transdate", "2:station..tbnursenotes.notes"};
        // Parameters 0 and 1 sit inside the CASE and are not reported, yet they still count, so
        // UserID is parameter 2. The alias n is resolved to the table's own name.
        QTest::newRow("update with alias and condition in the set")
            << "UPDATE STATION..tbNurseNotes n SET n.Notes = CASE WHEN ? = 1 THEN ? ELSE n.Notes END, n.UserID = ? WHERE n.IdNum = ?"
            << QStringList{"2:station..tbnursenotes.userid"};
        QTest::newRow("quoted names") << "UPDATE STATION..\"tbNurseNotes\" SET [Notes] = ? WHERE TransNum = ?" << QStringList{"0:station..tbnursenotes.notes"};
        // Without a column list the statement does not say where each value goes, so no target is
        // given and nothing is measured.
        QTest::newRow("no column list") << "INSERT INTO STATION..tbNurseShifts VALUES (?, ?, ?)" << QStringList{};
        QTest::newRow("query") << "SELECT ? FROM STATION..tbNurseNotes WHERE Notes = ?" << QStringList{};
        QTest::newRow("delete") << "DELETE FROM STATION..tbNurseNotes WHERE Notes = ?" << QStringList{};
    }
    void targets()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, expected);
        QStringList found;
        for (const columnwidths::Target& t : columnwidths::targets(sql))
            found << QStringLiteral("%1:%2").arg(t.parameter).arg(t.table + QLatin1Char('.') + t.column);
        // The lists are compared in order, so targets must come in the order of their parameters.
        QCOMPARE(found, expected);
    }

    // One text at a time into the station log's Idnum (20), Remarks (1000)
    // and the long-text notes: refused above the width, stored whole at it.
    void lengths_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("refusal"); // "" when stored
        // Each of the three statements has a single mark, because lengths() binds just one text.
        // It also reads the table from the third word and recognises the Idnum statement by its
        // "(?, 'x')", so keep these forms.
        const QString log = QStringLiteral("INSERT INTO STATION..tbStationLogs (Idnum, Remarks) VALUES ('1', ?)");
        const QString id = QStringLiteral("INSERT INTO STATION..tbStationLogs (Idnum, Remarks) VALUES (?, 'x')");
        const QString note = QStringLiteral("INSERT INTO STATION..tbNurseNotes (IdNum, Notes) VALUES ('1', ?)");
        const QString remarks = QStringLiteral("The text entered for Remarks is too long: at most 1000 characters.");
        const QString idnum = QStringLiteral("The text entered for Idnum is too long: at most 20 characters.");
        QTest::newRow("at the limit") << log << repeated(QStringLiteral("a"), 1000) << "";
        QTest::newRow("one over") << log << repeated(QStringLiteral("a"), 1001) << remarks;
        QTest::newRow("a million characters") << log << repeated(QStringLiteral("a"), 1000000) << remarks;
        // In UTF-8 these 20 letters are 40 bytes; a count of bytes would refuse them.
        QTest::newRow("letters of two bytes at the limit") << id << repeated(QStringLiteral("ñ"), 20) << "";
        QTest::newRow("letters of two bytes one over") << id << repeated(QStringLiteral("ñ"), 21) << idnum;
        // Each of these characters is two QChars and four UTF-8 bytes. Measuring by
        // QString::size() would see 40 and refuse a text of 20 characters.
        QTest::newRow("letters of four bytes at the limit") << id << repeated(QString::fromUcs4(U"\U0001F489"), 20) << "";
        QTest::newRow("letters of four bytes one over") << id << repeated(QString::fromUcs4(U"\U0001F489"), 21) << idnum;
        QTest::newRow("long text at the limit") << note << repeated(QStringLiteral("n"), hospitaldb::kLongTextWidth) << "";
        QTest::newRow("long text one over") << note << repeated(QStringLiteral("n"), hospitaldb::kLongTextWidth + 1)
                                            << QStringLiteral("The text entered for Notes is too long: at most 65535 characters.");
    }
    void lengths()
    {
        QFETCH(QString, sql);
        QFETCH(QString, text);
        QFETCH(QString, refusal);
        // Splitting at spaces gives INSERT, INTO and then the table, which is field 2.
        const QString table = sql.section(QLatin1Char(' '), 2, 2);
        try {
            db().execute(sql, {text});
            QVERIFY2(refusal.isEmpty(), "the text was stored");
        } catch (const DbError& e) {
            // For a row that should be stored the refusal is empty, so an unexpected database
            // error fails here too.
            QCOMPARE(e.Description(), refusal);
            QCOMPARE(rows(table), 0);
            return;
        }
        // The Idnum statement is tested first because it shares its table with the Remarks one;
        // the table name alone could not tell them apart.
        const QString column = sql.contains(QLatin1String("(?, 'x')")) ? QStringLiteral("Idnum")
            : table.contains(QLatin1String("Notes"))                   ? QStringLiteral("Notes")
                                                                       : QStringLiteral("Remarks");
        // Comparing the whole text shows that nothing was cut off or changed on the way.
        QCOMPARE(db().scalar(QStringLiteral("SELECT %1 FROM %2").arg(column, table)).toString(), text);
    }

    // An update is held to the same widths and leaves the row as it was.
    void updateRefused()
    {
        db().execute(QStringLiteral("INSERT INTO STATION..tbStationLogs (Idnum, Remarks) VALUES ('1', 'before')"));
        try {
            // Only the first value is measured, against Remarks; the second merely picks the row.
            db().execute(QStringLiteral("UPDATE STATION..tbStationLogs SET Remarks = ? WHERE Idnum = ?"),
                         {repeated(QStringLiteral("b"), 1001), QStringLiteral("1")});
            QFAIL("the text was stored");
        } catch (const DbError& e) {
            QCOMPARE(e.Description(), QStringLiteral("The text entered for Remarks is too long: at most 1000 characters."));
        }
        QCOMPARE(db().scalar(QStringLiteral("SELECT Remarks FROM STATION..tbStationLogs")).toString(), QStringLiteral("before"));
    }

    // A save of several rows refused at its second row leaves none of them.
    void transactionLeavesNothing()
    {
        try {
            // The transaction lives inside the try block, so the exception destroys it,
            // uncommitted, before the catch body runs.
            Transaction t;
            db().execute(QStringLiteral("INSERT INTO STATION..tbStationLogs (Idnum, Remarks) VALUES (?, ?)"),
                         {QStringLiteral("1"), QStringLiteral("first")});
            // The first row passes and is already written when this one, with 21 digits for the 20
            // of Idnum, is refused.
            db().execute(QStringLiteral("INSERT INTO STATION..tbStationLogs (Idnum, Remarks) VALUES (?, ?)"),
                         {repeated(QStringLiteral("9"), 21), QStringLiteral("second")});
            t.commit();
            QFAIL("the save went through");
        } catch (const DbError& e) {
            QCOMPARE(e.Description(), QStringLiteral("The text entered for Idnum is too long: at most 20 characters."));
        }
        QCOMPARE(db().transactionDepth(), 0);
        QCOMPARE(rows(QStringLiteral("STATION..tbStationLogs")), 0);
        // The connection goes on working.
        db().execute(QStringLiteral("INSERT INTO STATION..tbStationLogs (Idnum) VALUES (?)"), {QStringLiteral("2")});
        // Exactly 1 also shows that the refused save's first row did not come back with this later
        // insert; it would make 2.
        QCOMPARE(rows(QStringLiteral("STATION..tbStationLogs")), 1);
    }

    // A stored procedure's argument is measured against the column it is
    // written to.
    void procedureArguments_data()
    {
        QTest::addColumn<QString>("shift");
        QTest::addColumn<QString>("userID");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("at the limits") << repeated(QStringLiteral("S"), 20) << repeated(QStringLiteral("U"), 20) << "";
        // Only one argument per row is over its limit, so the refusal can name just that column.
        // It gives the table's column, Dayshift.
        QTest::newRow("shift one over") << repeated(QStringLiteral("S"), 21) << QStringLiteral("NURSE01")
                                        << "The text entered for Dayshift is too long: at most 20 characters.";
        QTest::newRow("user one over") << QStringLiteral("6AM-2PM") << repeated(QStringLiteral("Ü"), 21)
                                       << "The text entered for UserID is too long: at most 20 characters.";
    }
    void procedureArguments()
    {
        QFETCH(QString, shift);
        QFETCH(QString, userID);
        QFETCH(QString, refusal);
        try {
            // Arguments are passed by position: the shift is the fourth and the user the fifth.
            db().call(QStringLiteral("STATION..Nurse_SaveNursingNotes"),
                      {QStringLiteral("240301"), QDateTime(QDate(2026, 3, 15), QTime(9, 0)), QStringLiteral("note"), shift, userID,
                       QStringLiteral("OR")});
            QVERIFY2(refusal.isEmpty(), "the note was stored");
        } catch (const DbError& e) {
            QCOMPARE(e.Description(), refusal);
            QCOMPARE(rows(QStringLiteral("STATION..tbNurseNotes")), 0);
            return;
        }
        const RecordSet rs = db().open(QStringLiteral("SELECT Dayshift, UserID FROM STATION..tbNurseNotes"));
        // Reading both columns back shows that each argument reached its own column uncut.
        QCOMPARE(rs.Fields("Dayshift").toString(), shift);
        QCOMPARE(rs.Fields("UserID").toString(), userID);
    }
};

// Supplies main(). The .moc include after it is needed because the Q_OBJECT class is declared in a
// .cpp file.
QTEST_MAIN(TestColumnWidths)
#include "test_columnwidths.moc"
