// A stock card line posted for an issue: its row, with its package or
// credit memo, and the location's count move together, and an item the
// master does not hold is refused with nothing written.
#include "components/drugmaster.h"
#include "platform/db/connection.h"
#include "support/testdb.h"

#include <QtTest>

class TestStockCard : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        testdb::fresh();
        db().execute(QStringLiteral("INSERT INTO INVENTORY..tbInvMaster (ItemID, ItemName) VALUES ('1001', 'CEFAZOLIN')"));
        db().execute(QStringLiteral("INSERT INTO INVENTORY..tbInvOnHand (LocationID, ItemID, OnHand) VALUES ('PH1', '1001', 10)"));
    }

    void issuePosts_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("inTransaction"); // inside a save's transaction, or on its own
        QTest::addColumn<QString>("package");
        QTest::addColumn<QString>("memo"); // a return's credit memo, with 5 issued
        QTest::addColumn<QString>("refused"); // the sentence, or empty
        QTest::addColumn<int>("cards");
        QTest::addColumn<int>("onHand");
        QTest::newRow("known item") << "1001" << false << ""
                                    << "" << QString() << 1 << 8;
        QTest::newRow("known item in a save") << "1001" << true << ""
                                              << "" << QString() << 1 << 8;
        QTest::newRow("a package's line") << "1001" << true << "PKG7"
                                          << "" << QString() << 1 << 8;
        QTest::newRow("a return's line") << "1001" << false << ""
                                         << "CM0042" << QString() << 1 << 8;
        QTest::newRow("unknown item") << "9999" << false << ""
                                      << ""
                                      << "Item 9999 is not in the drug and supply master." << 0 << 10;
        QTest::newRow("unknown item in a save") << "9999" << true << ""
                                                << ""
                                                << "Item 9999 is not in the drug and supply master." << 0 << 10;
    }
    void issuePosts()
    {
        QFETCH(QString, item);
        QFETCH(bool, inTransaction);
        QFETCH(QString, package);
        QFETCH(QString, memo);
        QFETCH(QString, refused);
        QFETCH(int, cards);
        QFETCH(int, onHand);
        StockCardEntry e;
        e.ItemID = item;
        e.RefNum = QStringLiteral("C1234O");
        e.LocationID = QStringLiteral("PH1");
        e.Quantity = *entry::Decimal::parse(QStringLiteral("2"));
        e.Amount = entry::Money::fromCents(8333);
        e.PackageID = package;
        e.CreditMemoNum = memo;
        if (!memo.isEmpty())
            e.QtyIssued = entry::Decimal::whole(5);
        QString said;
        try {
            std::optional<Transaction> t;
            if (inTransaction)
                t.emplace();
            const qint64 before = db().roundTrips();
            DrugItem().AppendStockCard(e);
            // Inside a save on the server the line waits for the save's
            // next statement: a long charge costs no round trip a line.
            if (t)
                QCOMPARE(db().roundTrips() - before, 0);
            // An unknown item is refused at once on SQLite, and on the
            // server with the save's commit; either way the save writes
            // nothing.
            if (t)
                t->commit();
        } catch (const DbError& why) {
            said = why.Description();
        }
        QCOMPARE(said, refused);
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbInvStockCard")).toInt(), cards);
        QCOMPARE(db().scalar(QStringLiteral("SELECT SUM(OnHand) FROM INVENTORY..tbInvOnHand")).toInt(), onHand);
        if (!cards)
            return;
        const RecordSet row = db().open(QStringLiteral("SELECT ItemID, Quantity, PackageID, CreditMemoNum, QtyIssued, TransDate "
                                                       "FROM INVENTORY..tbInvStockCard WHERE RefNum = 'C1234O'"));
        QCOMPARE(row.Fields(QStringLiteral("ItemID")).toString(), item);
        QCOMPARE(row.Fields(QStringLiteral("Quantity")).toDouble(), 2.0);
        QCOMPARE(row.Fields(QStringLiteral("PackageID")).toString(), package);
        QCOMPARE(row.Fields(QStringLiteral("PackageID")).isNull(), package.isEmpty());
        QCOMPARE(row.Fields(QStringLiteral("CreditMemoNum")).toString(), memo);
        QCOMPARE(row.Fields(QStringLiteral("QtyIssued")).isNull(), memo.isEmpty());
        if (!memo.isEmpty())
            QCOMPARE(row.Fields(QStringLiteral("QtyIssued")).toDouble(), 5.0);
        // A line given no date takes the server's.
        QVERIFY(row.Fields(QStringLiteral("TransDate")).toDateTime().isValid());
    }
};

QTEST_MAIN(TestStockCard)
#include "test_stockcard.moc"
