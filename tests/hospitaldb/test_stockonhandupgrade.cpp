// A database of the previous release counts the stock on hand in whole
// numbers. After the upgrade an issue of part of a unit leaves exactly what
// remains, and the stock already counted is kept.
#include "components/drugmaster.h"
#include "hospitaldb/hospitaldb.h"
#include "hospitaldb/migrations.h"
#include "platform/db/connection.h"
#include "support/testdb.h"
#include "support/testowner.h"

#include <QtTest>

// Takes an on-hand table with an INT count from release 160 through the upgrade, then posts an
// issue with one DrugItem and reads the balance back with another.
class TestStockOnHandUpgrade : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        testdb::fresh();
        // Location PH1 and item 1001 must match the entry and the search in the test, which count
        // on these 10 units.
        testdb::olderRelease(160, QStringLiteral("INVENTORY..tbInvOnHand"),
                             QStringLiteral("CREATE TABLE INVENTORY..tbInvOnHand (LocationID VARCHAR(10) NOT NULL, "
                                            "ItemID VARCHAR(20) NOT NULL, OnHand INT)"),
                             {QStringLiteral("INSERT INTO INVENTORY..tbInvOnHand (LocationID, ItemID, OnHand) VALUES ('PH1', '1001', 10)"),
                              QStringLiteral("INSERT INTO INVENTORY..tbInvMaster (ItemID, ItemName) VALUES ('1001', 'CEFAZOLIN')")});
    }
    void cleanup()
    {
        // Qt Test runs this after a failed test too, and an exception must not escape a slot into
        // it.
        try {
            testdb::restoreSchema();
        } catch (const DbError&) {
        }
    }

    void partOfAUnitLeavesTheExactRest()
    {
        // Checking for 160 proves the upgrade began from the old table, not from a current one.
        QCOMPARE(hospitaldb::createOrUpgrade(testdb::owner()).from, 160);
        QCOMPARE(int(hospitaldb::inspectSchema(db()).status), int(hospitaldb::SchemaStatus::Current));
        StockCardEntry e;
        e.ItemID = QStringLiteral("1001");
        e.RefNum = QStringLiteral("C1234O");
        e.LocationID = QStringLiteral("PH1");
        e.Quantity = *entry::Decimal::parse(QStringLiteral("2.5"));
        e.Amount = entry::Money::fromCents(8333);
        DrugItem().AppendStockCard(e);
        DrugItem item;
        QVERIFY(item.SearchDrug(QStringLiteral("1001"), QStringLiteral("PH1")));
        // 10 - 2.5 = 7.5; a balance still kept in whole numbers could not give this text.
        QCOMPARE(item.Invent.StockOnHand.plain(), QStringLiteral("7.5"));
    }
};

QTEST_MAIN(TestStockOnHandUpgrade)
#include "test_stockonhandupgrade.moc"
