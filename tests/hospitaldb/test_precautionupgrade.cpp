// A database of the previous release keeps a precaution catalogue without
// the column that says which precautions are offered. The upgrade adds it
// with every precaution the hospital already keeps still offered, so that
// the result entry's infection control does not come up empty.
#include "hospitaldb/hospitaldb.h"
#include "hospitaldb/migrations.h"
#include "platform/db/connection.h"
#include "support/testdb.h"
#include "support/testowner.h"

#include <QtTest>

namespace {

const QString kTable = QStringLiteral("BUILD_FILE..tbCoPrecautions");

Connection& admin() { return testdb::owner(); }

} // namespace

class TestPrecautionUpgrade : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        testdb::fresh();
        testdb::olderRelease(150, kTable,
                             QStringLiteral("CREATE TABLE BUILD_FILE..tbCoPrecautions (PrecautionID VARCHAR(10) NOT NULL "
                                            "PRIMARY KEY, Precaution VARCHAR(100), Color INT)"),
                             {QStringLiteral("INSERT INTO BUILD_FILE..tbCoPrecautions (PrecautionID, Precaution, Color) VALUES "
                                             "('1', 'NONE', 16777215), ('2', 'CONTACT PRECAUTION', 255)")});
    }
    void cleanup()
    {
        try {
            testdb::restoreSchema();
        } catch (const DbError&) {
        }
    }

    void keptPrecautionsStayOffered()
    {
        QCOMPARE(hospitaldb::createOrUpgrade(admin()).from, 150);
        const RecordSet rs = db().open(QStringLiteral("SELECT PrecautionID, Precaution, Color, Status FROM BUILD_FILE..tbCoPrecautions "
                                                      "ORDER BY PrecautionID"));
        QCOMPARE(rs.RecordCount(), 2);
        for (int i = 0; i < 2; ++i)
            QCOMPARE(rs.value(i, 3).toString(), QStringLiteral("A"));
        QCOMPARE(rs.value(1, 1).toString(), QStringLiteral("CONTACT PRECAUTION"));
        QCOMPARE(rs.value(1, 2).toInt(), 255);
        QCOMPARE(int(hospitaldb::inspectSchema(db()).status), int(hospitaldb::SchemaStatus::Current));
    }
};

QTEST_MAIN(TestPrecautionUpgrade)
#include "test_precautionupgrade.moc"
