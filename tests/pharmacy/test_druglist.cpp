// The drug pick lists: the in-memory filter behind them, and the list window
// narrowed as the user types, limited to the item kind asked for.
#include "components/clsDrug.h"
#include "components/clsListDrugs.h"
#include "components/clsListGeneric.h"
#include "pharmacy_fixture.h"

#include <QLabel>

using namespace pharmacyfixture;

namespace {

// Five items, by code and name.
RecordSet fiveItems()
{
    return RecordSet({"ItemID", "ItemName"},
                     {{"1", "AMOXICILLIN 500"}, {"2", "PARACETAMOL"}, {"3", "amlodipine"}, {"4", "AMPICILLIN"}, {"AMP", "ADRENALINE"}});
}

// Names that share their first letters (sixteen of them, some) and go on
// past them, a name twice, a short name, and codes in small letters and
// beyond ASCII.
RecordSet typingItems()
{
    return RecordSet({"ItemID", "ItemName"}, {{"1", "AMOXICILLIN 500"}, {"2", "amoxicillin 250"}, {"3", "AMOXICILLIN"}, {"4", "AM"}, {"5", "AMPICILLIN"}, {"6", "AMOXICILLIN"}, {"amp1", "ADRENALINE"}, {QStringLiteral("\u00C41"), "ZINC"}, {QStringLiteral("\u212A9"), "KETOROLAC"}, // the Kelvin sign, a K ignoring case
                                              {"7", "AMPICILLIN 1G"},
                                              {"8", "AMPHOTERICIN"},
                                              {"9", "AMOXICILLIN 500MG CAP"},
                                              {"10", "AMOXICILLIN 500MG BOT"}});
}

QStringList codes(const DrugPickIndex& index, const QVector<int>& rows)
{
    QStringList out;
    for (int i : rows)
        out << index.code(i);
    return out;
}

} // namespace

class TestDrugList : public QObject {
    Q_OBJECT

private slots:
    void init() { start(); }

    void filter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<int>("total");
        QTest::newRow("prefix, any case, name order") << "am" << 10 << QStringList{"3", "1", "4"} << 3;
        QTest::newRow("a code comes first") << "2" << 10 << QStringList{"2"} << 1;
        QTest::newRow("code and names") << "AMP" << 10 << QStringList{"AMP", "4"} << 2;
        QTest::newRow("limited, all counted") << "a" << 2 << QStringList{"AMP", "3"} << 4;
        QTest::newRow("nothing") << "zz" << 10 << QStringList() << 0;
        QTest::newRow("empty text lists all") << "" << 10 << QStringList{"AMP", "3", "1", "4", "2"} << 5;
        QTest::newRow("empty text, the first ones") << "" << 2 << QStringList{"AMP", "3"} << 5;
    }
    void filter()
    {
        QFETCH(QString, text);
        QFETCH(int, limit);
        QFETCH(QStringList, codes);
        QFETCH(int, total);
        DrugPickIndex index;
        index.setRows(fiveItems());
        int matching = -1;
        QCOMPARE(::codes(index, index.filter(text, limit, &matching)), codes);
        QCOMPARE(matching, total);
    }

    // A list opens on its first rows; what is typed next finds the rest in
    // their order, and the whole list comes back when the text is deleted.
    void firstRowsThenTyping()
    {
        DrugPickIndex index;
        index.setRows(fiveItems());
        QCOMPARE(codes(index, index.filter(QString(), 1)), QStringList{"AMP"});
        QCOMPARE(codes(index, index.filter(QStringLiteral("am"), 10)), (QStringList{"3", "1", "4"}));
        QCOMPARE(codes(index, index.filter(QString(), 10)), (QStringList{"AMP", "3", "1", "4", "2"}));
    }

    // Texts typed one after another into one list: each answers as a list
    // opened on that text would, whatever was typed before.
    void typing_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<int>("total");
        const QStringList amox{"3", "6", "2", "1", "10", "9"};
        QTest::newRow("narrowed letter by letter") << QStringList{"a", "am", "amo", "amox"} << amox << 6;
        QTest::newRow("widened again") << QStringList{"amox", "amo", "am"} << QStringList{"4", "3", "6", "2", "1", "10", "9", "8", "5", "7"}
                                       << 10;
        QTest::newRow("another word") << QStringList{"amox", "ampi"} << QStringList{"5", "7"} << 2;
        QTest::newRow("a longer text") << QStringList{"amoxi", "amoxicillin 5"} << QStringList{"1", "10", "9"} << 3;
        QTest::newRow("past sixteen letters") << QStringList{"amoxicillin 500m", "amoxicillin 500mg c"} << QStringList{"9"} << 1;
        QTest::newRow("deleted back past a space") << QStringList{"amoxicillin 2", "amoxicillin "} << amox << 6;
        QTest::newRow("cleared, then another letter") << QStringList{"amox", "", "z"} << QStringList{QStringLiteral("\u00C41")} << 1;
        QTest::newRow("a code in small letters") << QStringList{"a", "AMP1"} << QStringList{"amp1"} << 1;
        QTest::newRow("a code beyond ASCII") << QStringList{QStringLiteral("\u00E41")} << QStringList{QStringLiteral("\u00C41")} << 1;
        QTest::newRow("a sign equal to an ASCII letter") << QStringList{"k9"} << QStringList{QStringLiteral("\u212A9")} << 1;
    }
    void typing()
    {
        QFETCH(QStringList, texts);
        QFETCH(QStringList, codes);
        QFETCH(int, total);
        DrugPickIndex typed;
        typed.setRows(typingItems());
        int matching = -1;
        QStringList shown;
        for (const QString& text : std::as_const(texts)) {
            DrugPickIndex fresh;
            fresh.setRows(typingItems());
            int freshMatching = -1;
            const QStringList opened = ::codes(fresh, fresh.filter(text, 10, &freshMatching));
            shown = ::codes(typed, typed.filter(text, 10, &matching));
            QCOMPARE(shown, opened);
            QCOMPARE(matching, freshMatching);
        }
        QCOMPARE(shown, codes);
        QCOMPARE(matching, total);
    }

    // Typing narrows the list; the medicine list leaves out the supplies.
    void typingNarrowsTheList()
    {
        clsListDrugs list;
        QString picked;
        MessageScript ms;
        ms.expectModal(QStringLiteral("frmListDrugs"), [](QDialog* d) {
            auto* grid = d->findChild<FlexGrid*>(QStringLiteral("grdList"));
            auto* search = d->findChild<QLineEdit*>(QStringLiteral("txtSearch"));
            QStringList shown;
            for (int r = 1; r < grid->Rows(); ++r)
                shown << grid->TextMatrix(r, 0);
            if (shown != QStringList{"1001", "1004", "1003"}) // active medicines only, by name
                QTest::qFail(qPrintable(shown.join(',')), __FILE__, __LINE__);
            QTest::keyClicks(search, QStringLiteral("par"));
            if (grid->Rows() != 2 || grid->TextMatrix(1, 0) != QLatin1String("1003"))
                QTest::qFail("the list did not narrow to PARACETAMOL", __FILE__, __LINE__);
            QTest::keyClick(search, Qt::Key_Return);
            return int(QDialog::Accepted);
        });
        picked = list.ShowList(QString(), false, kDrugKindMedicine);
        ms.verifyDone();
        QCOMPARE(picked, QStringLiteral("1003"));
        // One match is taken without asking.
        QCOMPARE(list.ShowList(QStringLiteral("surg"), false, kDrugKindSupply), QStringLiteral("2001"));
    }

    void genericList()
    {
        db().execute(QStringLiteral("INSERT INTO INVENTORY..tbInvGeneric (GenericID, GenericName, ClassificationName) VALUES "
                                    "('G01', 'CEFAZOLIN SODIUM', 'ANTIBIOTIC'), ('G02', 'PARACETAMOL', 'ANALGESIC')"));
        clsListGeneric list;
        QCOMPARE(list.ShowList(QStringLiteral("para"), false), QStringLiteral("G02"));
        DrugItem item;
        QVERIFY(item.Generic.Search(QStringLiteral("G01")));
        QCOMPARE(item.Generic.ClassificationName, QStringLiteral("ANTIBIOTIC"));
        QVERIFY(!item.Generic.Search(QStringLiteral("1001")));
    }
};

QTEST_MAIN(TestDrugList)
#include "test_druglist.moc"
