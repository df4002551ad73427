// A database of the previous release names the catalogues' fixed-rate flag
// FixedRate. The upgrade renames it FixRate in every catalogue and keeps
// each item's flag; a catalogue made with the new name is left as it is.
#include "hospitaldb/hospitaldb.h"
#include "hospitaldb/migrations.h"
#include "platform/db/connection.h"
#include "support/testdb.h"
#include "support/testowner.h"

#include <QtTest>

namespace {

// Every catalogue with the department the fixed-rate question names it by
// and an item flagged fixed-rate in the previous release.
struct Catalogue {
    const char* table;
    // Column that previousRelease fills with the item's code. A column name cannot be bound as a
    // parameter, so it goes into the SQL text itself.
    const char* key;
    // First argument of fn_isExamFixedRate. It need not resemble the table name: tbCoRtsExam
    // answers to PA.
    const char* dept;
    const char* item;
};
// OR010 has to match the row that previousRelease hands to olderRelease, because the loop there
// skips tbCoOtherRevenue; that loop inserts the other eight items.
const Catalogue kCatalogues[] = {
    {"BUILD_FILE..tbCoLabExam", "LabExamID", "LB", "LB001"}, {"BUILD_FILE..tbCoXrayExam", "XrayExamID", "XR", "XR001"}, {"BUILD_FILE..tbCoUltraExam", "UltraExamID", "US", "US001"}, {"BUILD_FILE..tbCoOtherRevenue", "OtherRevenueID", "OR", "OR010"}, {"BUILD_FILE..tbCoCTExam", "CTExamID", "CT", "CT001"}, {"BUILD_FILE..tbCoHSExam", "HSExamID", "HS", "HS001"}, {"BUILD_FILE..tbCoNucExam", "NucExamID", "NU", "NU001"}, {"BUILD_FILE..tbCoPTExam", "PTExamID", "PT", "PT001"}, {"BUILD_FILE..tbCoRtsExam", "RtsExamID", "PA", "PA001"}};

// Asks the database's own function instead of reading the column, so the test also notices a
// function that no longer finds the flag after the rename.
QString fixedRateOf(const QString& dept, const QString& code)
{
    return db().call(QStringLiteral("BUILD_FILE..fn_isExamFixedRate"), {dept, code}).Fields(QStringLiteral("isFixRate")).toString();
}

} // namespace

class TestFixRateUpgrade : public QObject {
    Q_OBJECT

    // A database of the previous release, every catalogue flagging one item
    // fixed-rate under the old name except `madeNew`, made with the new one.
    static void previousRelease(const QString& madeNew)
    {
        // This catalogue is made with two items, OR010 flagged Y and OR011 flagged N, so an
        // upgrade that set both flags alike would show. 186 is the version the upgrade must later
        // report as its start.
        testdb::olderRelease(186, QStringLiteral("BUILD_FILE..tbCoOtherRevenue"),
                             QStringLiteral("CREATE TABLE BUILD_FILE..tbCoOtherRevenue (OtherRevenueID VARCHAR(20) NOT NULL PRIMARY KEY, "
                                            "Description VARCHAR(150), OtherSectionID VARCHAR(10), SectionID VARCHAR(10), "
                                            "ORSection VARCHAR(20), RateA MONEY, RateB MONEY, RateC MONEY, RateD MONEY, RateE MONEY, "
                                            "RateF MONEY, RateG MONEY, RateH MONEY, RateI MONEY, FixedRate VARCHAR(1), Unrestricted BIT, "
                                            "IsOpenCLose VARCHAR(1))"),
                             {QStringLiteral("INSERT INTO BUILD_FILE..tbCoOtherRevenue (OtherRevenueID, Description, OtherSectionID, "
                                             "FixedRate) VALUES ('OR010', 'CIRCUMCISION', 'OR', 'Y'), ('OR011', 'TONSILLECTOMY', 'OR', 'N')")});
        Connection& owner = testdb::owner();
        for (const Catalogue& c : kCatalogues) {
            const QString table = QString::fromLatin1(c.table);
            // Already made above with FixedRate and its own rows; it has no FixRate column to
            // rename back.
            if (table == QLatin1String("BUILD_FILE..tbCoOtherRevenue"))
                continue;
            // With madeNew as tbCoPTExam, PT001 is flagged under FixRate and that table is not
            // altered, while LB001 is flagged under FixedRate once tbCoLabExam has been renamed
            // back.
            const QString column = table == madeNew ? QStringLiteral("FixRate") : QStringLiteral("FixedRate");
            if (table != madeNew)
                owner.execute(hospitaldb::toDialect(QStringLiteral("ALTER TABLE %1 RENAME COLUMN FixRate TO FixedRate").arg(table),
                                                    int(owner.engine())));
            owner.execute(QStringLiteral("INSERT INTO %1 (%2, Description, %3) VALUES (?, 'FIXED', 'Y')").arg(table, QLatin1String(c.key), column),
                          {QString::fromLatin1(c.item)});
        }
    }

private slots:
    void init() { testdb::fresh(); }
    void cleanup()
    {
        // A DbError from restoring is swallowed, so it does not leave the slot as an exception
        // after the test has given its result.
        try {
            testdb::restoreSchema();
        } catch (const DbError&) {
        }
    }

    void everyCatalogueKeepsItsFlagsUnderTheNewName_data()
    {
        // The column name must match the QFETCH in the test. Qt runs init and cleanup around each
        // row, so both rows start from their own old database.
        QTest::addColumn<QString>("madeNew");
        QTest::newRow("all nine under the old name") << "";
        QTest::newRow("one made with the new name") << "BUILD_FILE..tbCoPTExam";
    }
    void everyCatalogueKeepsItsFlagsUnderTheNewName()
    {
        QFETCH(QString, madeNew);
        previousRelease(madeNew);
        QCOMPARE(hospitaldb::createOrUpgrade(testdb::owner()).from, 186);
        QCOMPARE(int(hospitaldb::inspectSchema(db()).status), int(hospitaldb::SchemaStatus::Current));
        for (const Catalogue& c : kCatalogues) {
            const QString table = QString::fromLatin1(c.table);
            QVERIFY2(hospitaldb::hasColumn(db(), table, QStringLiteral("FixRate")), c.table);
            // Adding FixRate beside the old column would pass the check above; this one requires
            // that the old name is gone.
            QVERIFY2(!hospitaldb::hasColumn(db(), table, QStringLiteral("FixedRate")), c.table);
            QVERIFY2(fixedRateOf(QString::fromLatin1(c.dept), QString::fromLatin1(c.item)) == QLatin1String("Y"), c.table);
        }
        QCOMPARE(db().scalar(QStringLiteral("SELECT FixRate FROM BUILD_FILE..tbCoOtherRevenue WHERE OtherRevenueID = 'OR010'")).toString(),
                 QStringLiteral("Y"));
        // The item that was not fixed-rate must stay so; checking the flagged items alone would
        // not catch an upgrade that wrote Y everywhere.
        QCOMPARE(fixedRateOf(QStringLiteral("OR"), QStringLiteral("OR011")), QStringLiteral("N"));

        // Upgraded once, it is not upgraded again.
        const hospitaldb::SetupResult again = hospitaldb::createOrUpgrade(testdb::owner());
        // A run with no step left to do ends at the version it started from.
        QCOMPARE(again.from, again.to);
    }
};

QTEST_MAIN(TestFixRateUpgrade)
#include "test_fixrateupgrade.moc"
