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

const QStringList kCatalogues{QStringLiteral("BUILD_FILE..tbCoLabExam"), QStringLiteral("BUILD_FILE..tbCoXrayExam"),
                              QStringLiteral("BUILD_FILE..tbCoUltraExam"), QStringLiteral("BUILD_FILE..tbCoOtherRevenue"),
                              QStringLiteral("BUILD_FILE..tbCoCTExam"), QStringLiteral("BUILD_FILE..tbCoHSExam"),
                              QStringLiteral("BUILD_FILE..tbCoNucExam"), QStringLiteral("BUILD_FILE..tbCoPTExam"),
                              QStringLiteral("BUILD_FILE..tbCoRtsExam")};

QString fixedRateOf(const QString& dept, const QString& code)
{
    return db().call(QStringLiteral("BUILD_FILE..fn_isExamFixedRate"), {dept, code}).Fields(QStringLiteral("isFixRate")).toString();
}

} // namespace

class TestFixRateUpgrade : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        testdb::fresh();
        testdb::olderRelease(186, QStringLiteral("BUILD_FILE..tbCoOtherRevenue"),
                             QStringLiteral("CREATE TABLE BUILD_FILE..tbCoOtherRevenue (OtherRevenueID VARCHAR(20) NOT NULL PRIMARY KEY, "
                                            "Description VARCHAR(150), OtherSectionID VARCHAR(10), SectionID VARCHAR(10), "
                                            "ORSection VARCHAR(20), RateA MONEY, RateB MONEY, RateC MONEY, RateD MONEY, RateE MONEY, "
                                            "RateF MONEY, RateG MONEY, RateH MONEY, RateI MONEY, FixedRate VARCHAR(1), Unrestricted BIT, "
                                            "IsOpenCLose VARCHAR(1))"),
                             {QStringLiteral("INSERT INTO BUILD_FILE..tbCoOtherRevenue (OtherRevenueID, Description, OtherSectionID, "
                                             "FixedRate) VALUES ('OR010', 'CIRCUMCISION', 'OR', 'Y'), ('OR011', 'TONSILLECTOMY', 'OR', 'N')")});
        // The laboratory catalogue of that release too, with a fixed-rate item.
        Connection& owner = testdb::owner();
        owner.execute(hospitaldb::toDialect(QStringLiteral("ALTER TABLE BUILD_FILE..tbCoLabExam RENAME COLUMN FixRate TO FixedRate"),
                                            int(owner.engine())));
        owner.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoLabExam (LabExamID, Description, FixedRate) VALUES ('LB001', 'CBC', 'Y')"));
    }
    void cleanup()
    {
        try {
            testdb::restoreSchema();
        } catch (const DbError&) {
        }
    }

    void everyCatalogueKeepsItsFlagsUnderTheNewName()
    {
        QCOMPARE(hospitaldb::createOrUpgrade(testdb::owner()).from, 186);
        QCOMPARE(int(hospitaldb::inspectSchema(db()).status), int(hospitaldb::SchemaStatus::Current));
        for (const QString& table : kCatalogues) {
            QVERIFY2(hospitaldb::hasColumn(db(), table, QStringLiteral("FixRate")), qPrintable(table));
            QVERIFY2(!hospitaldb::hasColumn(db(), table, QStringLiteral("FixedRate")), qPrintable(table));
        }
        QCOMPARE(db().scalar(QStringLiteral("SELECT FixRate FROM BUILD_FILE..tbCoOtherRevenue WHERE OtherRevenueID = 'OR010'")).toString(),
                 QStringLiteral("Y"));
        QCOMPARE(fixedRateOf(QStringLiteral("OR"), QStringLiteral("OR010")), QStringLiteral("Y"));
        QCOMPARE(fixedRateOf(QStringLiteral("OR"), QStringLiteral("OR011")), QStringLiteral("N"));
        QCOMPARE(fixedRateOf(QStringLiteral("LB"), QStringLiteral("LB001")), QStringLiteral("Y"));

        // Upgraded once, it is not upgraded again.
        const hospitaldb::SetupResult again = hospitaldb::createOrUpgrade(testdb::owner());
        QCOMPARE(again.from, again.to);
    }
};

QTEST_MAIN(TestFixRateUpgrade)
#include "test_fixrateupgrade.moc"
