// The order cart and the catalogue item: the fixed-width text that carries an
// examination's department and code from a list to the cart, the in-cart
// test, and removals that never leave the cart without its one data row.
#include "examrequests/modOrderCart.h"
#include "platform/ui/flexgrid.h"
#include "shared/globals.h"
#include "support/testdb.h"

#include <QtTest>

// Builds a fresh grid before each test function and data row and deletes it afterwards, so no test
// sees another's rows. Tests fill the grid through one helper and read its code column back as a
// list, which checks contents and order in one comparison. The catalogue tests first hold an item
// to its exact text and then take its parts out again, so the functions that write an item and
// those that read it must agree on the same positions.
class TestOrderCart : public QObject {
    Q_OBJECT

    FlexGrid* m_cart = nullptr;

    void add(const QString& dept, const QString& code)
    {
        // Add_OrderRow returns the row to fill: the blank row 1 while the cart is empty, a further
        // row below once it is taken.
        const int r = Add_OrderRow(*m_cart);
        m_cart->setTextMatrix(r, cart::Dept, dept);
        m_cart->setTextMatrix(r, cart::Code, code);
    }
    QStringList codes() const
    {
        QStringList out;
        // Row 0 is the header. An empty cart still has row 1, so it gives a list with one empty
        // string, not an empty list.
        for (int r = 1; r < m_cart->Rows(); ++r)
            out << m_cart->TextMatrix(r, cart::Code);
        return out;
    }

private slots:
    void init()
    {
        testdb::fresh();
        Reset_Globals();
        m_cart = new FlexGrid;
        Layout_OrderCart(*m_cart);
    }
    void cleanup() { delete m_cart; }

    void items_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("expected");
        const QString blanks5(5, QLatin1Char(' '));
        // The description is padded to 45 characters and five blanks follow, so the department
        // starts at position 50, counting from 0. Here 23 characters need 22 blanks; after "XR "
        // the code 12 is right-aligned in four places.
        QTest::newRow("x-ray, sentence case, code right-aligned")
            << Catalogue_Item(QStringLiteral("CBC WITH PLATELET COUNT"), QStringLiteral("XR "), QStringLiteral("12"))
            << QStringLiteral("Cbc with platelet count") + QString(22, QLatin1Char(' ')) + blanks5 + QStringLiteral("XR   12");
        // A laboratory item has LB and a three-character section before the code: HE becomes "HE
        // ", and 123 fills three of the four places after it.
        QTest::newRow("laboratory, two-letter section padded")
            << Lab_CatalogueItem(QStringLiteral("SODIUM"), QStringLiteral("HE"), QStringLiteral("123"))
            << QStringLiteral("Sodium") + QString(39, QLatin1Char(' ')) + blanks5 + QStringLiteral("LBHE  123");
        QTest::newRow("description cut to 45")
            << Catalogue_Item(QString(60, QLatin1Char('A')), QStringLiteral("US "), QStringLiteral("1"))
            << QStringLiteral("A") + QString(44, QLatin1Char('a')) + blanks5 + QStringLiteral("US    1");
        // The name is trimmed and exactly 100 blanks follow, so here the code's position depends
        // on the length of the name.
        QTest::newRow("other department") << Other_CatalogueItem(QStringLiteral(" Physical Therapy "), QStringLiteral("PT"))
                                          << QStringLiteral("Physical Therapy") + QString(100, QLatin1Char(' ')) + QStringLiteral("PT");
    }
    void items()
    {
        QFETCH(QString, item);
        QFETCH(QString, expected);
        QCOMPARE(item, expected);
    }

    // The handlers read back what the item carries; a code of five or more
    // characters comes back whole.
    void readBack_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("dept");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("section");
        QTest::newRow("x-ray") << Catalogue_Item(QStringLiteral("CHEST PA"), QStringLiteral("XR "), QStringLiteral("12")) << "XR"
                               << "12"
                               << "";
        QTest::newRow("laboratory") << Lab_CatalogueItem(QStringLiteral("CBC"), QStringLiteral("HEM"), QStringLiteral("7")) << "LB"
                                    << "7"
                                    << "HEM";
        // Five characters overflow the four code places and the item grows to 60 characters; a
        // reader taking just the last four would return B001.
        QTest::newRow("long code") << Lab_CatalogueItem(QStringLiteral("CBC"), QStringLiteral("HE"), QStringLiteral("LB001")) << "LB"
                                   << "LB001"
                                   << "HE";
    }
    void readBack()
    {
        QFETCH(QString, item);
        QFETCH(QString, dept);
        QFETCH(QString, code);
        QFETCH(QString, section);
        QCOMPARE(Item_Dept(item), dept);
        QCOMPARE(Item_ExamCode(item), code);
        // The flag says whether a section precedes the code, which then starts at position 55
        // instead of 53.
        QCOMPARE(Item_Code(item, dept == QLatin1String("LB")), code);
        if (dept == QLatin1String("LB"))
            QCOMPARE(Item_Section(item), section);
    }

    void layoutHasTwentyOneColumnsAndOneEmptyRow()
    {
        QCOMPARE(m_cart->Cols(), 21);
        // The header and the one blank data row.
        QCOMPARE(m_cart->Rows(), 2);
        QVERIFY(Cart_IsEmpty(*m_cart));
        QVERIFY(!Cart_HasRows(*m_cart));
        QCOMPARE(m_cart->TextMatrix(0, cart::Remarks), QStringLiteral("REMARKS"));
        // Columns from List on have no width: they carry data with the order line without showing
        // it.
        for (int c = cart::List; c < cart::Columns; ++c)
            QCOMPARE(m_cart->ColWidth(c), 0);
    }

    void rowsKeepTheirOrderAndTheInCartTestFindsAnyRow()
    {
        add(QStringLiteral("LB"), QStringLiteral("A"));
        add(QStringLiteral("XR"), QStringLiteral("B"));
        QCOMPARE(codes(), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
        QVERIFY(Check_InOrderList(*m_cart, QStringLiteral(" A ")));
        QVERIFY(!Check_InOrderList(*m_cart, QStringLiteral("C")));
        QVERIFY(!Check_InOrderList(*m_cart, QStringLiteral("a"))); // case counts
    }

    void removalByCodeTakesTheFirstOnly()
    {
        add(QStringLiteral("LB"), QStringLiteral("A"));
        add(QStringLiteral("US"), QStringLiteral("A")); // the same code in two departments: two lines
        add(QStringLiteral("XR"), QStringLiteral("B"));
        Remove_FromOrderList(*m_cart, QStringLiteral("A"));
        QCOMPARE(codes(), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
        QCOMPARE(m_cart->TextMatrix(1, cart::Dept), QStringLiteral("US"));
    }

    void removingTheOnlyRowEmptiesIt()
    {
        add(QStringLiteral("LB"), QStringLiteral("A"));
        Remove_OrderRow(*m_cart, 1);
        QCOMPARE(m_cart->Rows(), 2);
        QVERIFY(Cart_IsEmpty(*m_cart));
        // The next order must reuse the blank row; otherwise Rows() would be 3 and codes() would
        // begin with an empty string.
        add(QStringLiteral("XR"), QStringLiteral("B"));
        QCOMPARE(m_cart->Rows(), 2);
        QCOMPARE(codes(), QStringList{QStringLiteral("B")});
    }
};

QTEST_MAIN(TestOrderCart)
#include "test_ordercart.moc"
