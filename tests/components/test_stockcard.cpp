// A stock card line posted for an issue: its row, its number and the
// location's count move together, and an item the master does not hold is
// refused with nothing written.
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
        QTest::addColumn<QString>("refused"); // the sentence, or empty
        QTest::addColumn<int>("cards");
        QTest::addColumn<int>("onHand");
        QTest::newRow("known item") << "1001" << false << QString() << 1 << 8;
        QTest::newRow("known item in a save") << "1001" << true << QString() << 1 << 8;
        QTest::newRow("unknown item") << "9999" << false << "Item 9999 is not in the drug and supply master." << 0 << 10;
        QTest::newRow("unknown item in a save") << "9999" << true << "Item 9999 is not in the drug and supply master." << 0 << 10;
    }
    void issuePosts()
    {
        QFETCH(QString, item);
        QFETCH(bool, inTransaction);
        QFETCH(QString, refused);
        QFETCH(int, cards);
        QFETCH(int, onHand);
        StockCardEntry e;
        e.ItemID = item;
        e.RefNum = QStringLiteral("C1234O");
        e.LocationID = QStringLiteral("PH1");
        e.Quantity = *entry::Decimal::parse(QStringLiteral("2"));
        e.Amount = entry::Money::fromCents(8333);
        std::optional<Transaction> t;
        if (inTransaction)
            t.emplace();
        QString said;
        qlonglong seq = 0;
        try {
            seq = DrugItem().AppendStockCard(e);
        } catch (const DbError& why) {
            said = why.Description();
        }
        QCOMPARE(said, refused);
        // The save goes on after a refused line: the refusal took only its own rows.
        if (t)
            t->commit();
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbInvStockCard")).toInt(), cards);
        if (cards)
            QCOMPARE(db().scalar(QStringLiteral("SELECT LineID FROM INVENTORY..tbInvStockCard WHERE RefNum = 'C1234O'")).toLongLong(), seq);
        QCOMPARE(db().scalar(QStringLiteral("SELECT SUM(OnHand) FROM INVENTORY..tbInvOnHand")).toInt(), onHand);
    }
};

QTEST_MAIN(TestStockCard)
#include "test_stockcard.moc"
