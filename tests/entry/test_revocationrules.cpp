// What refuses the revocation of a posted line, without a window: the
// package rules, a line with nothing left, and a line that another
// workstation revoked or returned after the list was loaded, read again
// inside the revocation's transaction.
#include "charges/charges_fixture.h"
#include "entry/revocation.h"

using namespace chargesfixture;
using entry::Decimal;
using entry::Money;
using entry::PostedLine;

namespace {

// The lines posted under C1234O, as a list shows them.
PostedLine listed(const QString& dept, const QString& item, const QString& description, const QString& location, int quantity, int cents)
{
    PostedLine l;
    l.dept = dept;
    l.item = item;
    l.description = description;
    l.slip = QStringLiteral("C1234O");
    l.location = location;
    l.quantity = Decimal::whole(quantity);
    l.amount = Money::fromCents(cents);
    return l;
}

PostedLine vials()
{
    return listed(QStringLiteral("PH"), QStringLiteral("1001"), QStringLiteral("CEFAZOLIN"), QStringLiteral("PH1"), 2, 70000);
}

PostedLine appendectomy()
{
    return listed(QStringLiteral("OR"), QStringLiteral("OR004"), QStringLiteral("APPENDECTOMY"), QString(), 1, 800000);
}

} // namespace

Q_DECLARE_METATYPE(std::function<void(Connection&)>)

class TestRevocationRules : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        start();
        postTwoLines();
    }

    // A package line is kept where the hospital excludes package lines, and
    // one listed at zero was revoked already where the hospital says so.
    void packageRefusal_data()
    {
        QTest::addColumn<QString>("package");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("excluded");
        QTest::addColumn<bool>("zeroIsRevoked");
        QTest::addColumn<QString>("words");
        const QString kept = QStringLiteral("Sorry, you are not allowed to revoke package items.");
        const QString revoked = QStringLiteral("Sorry, this package is already revoked.");
        QTest::newRow("package, excluded") << "PK001"
                                           << "20000" << true << false << kept;
        QTest::newRow("package at zero, excluded first") << "PK001"
                                                         << "0" << true << true << kept;
        QTest::newRow("package at zero, revoked already") << "PK001"
                                                          << "0" << false << true << revoked;
        QTest::newRow("package at zero, no such rule") << "PK001"
                                                       << "0" << false << false << "";
        QTest::newRow("package with its amount") << "PK001"
                                                 << "20000" << false << true << "";
        QTest::newRow("not a package") << ""
                                       << "0" << true << true << "";
    }
    void packageRefusal()
    {
        QFETCH(QString, package);
        QFETCH(QString, amount);
        QFETCH(bool, excluded);
        QFETCH(bool, zeroIsRevoked);
        QFETCH(QString, words);
        PostedLine l = appendectomy();
        l.package = package;
        l.amount = Money::cell(amount);
        QCOMPARE(entry::packageRefusal(l, {excluded, zeroIsRevoked}), words);
    }

    // Nothing is left once the amount and the quantity are both zero or
    // less; a line the log does not know may still be revoked.
    void nothingLeft_data()
    {
        QTest::addColumn<bool>("found");
        QTest::addColumn<int>("cents");
        QTest::addColumn<int>("units");
        QTest::addColumn<bool>("nothing");
        QTest::newRow("both zero") << true << 0 << 0 << true;
        QTest::newRow("both below zero") << true << -100 << -10000 << true;
        QTest::newRow("amount zero, a unit left") << true << 0 << 10000 << false;
        QTest::newRow("a cent left, no units") << true << 1 << 0 << false;
        QTest::newRow("not found") << false << 0 << 0 << false;
    }
    void nothingLeft()
    {
        QFETCH(bool, found);
        QFETCH(int, cents);
        QFETCH(int, units);
        QFETCH(bool, nothing);
        QCOMPARE(entry::nothingLeft({found, Money::fromCents(cents), Decimal::fromUnits(units)}), nothing);
    }

    // What the log and the stock card hold of a line, asked of the database.
    void lineLeft()
    {
        QVERIFY(!entry::nothingLeft(entry::lineLeft(kIdNum, appendectomy())));
        revokeAppendectomy(db());
        const entry::LineLeft left = entry::lineLeft(kIdNum, appendectomy());
        QVERIFY(left.found);
        QVERIFY(entry::nothingLeft(left));
    }

    // Another workstation revoked or returned the line after this one
    // listed it: read again inside the transaction, the line is refused in
    // words that say how much is left; a line as listed is not.
    void changedSinceListed_data()
    {
        QTest::addColumn<bool>("stock");
        QTest::addColumn<std::function<void(Connection&)>>("meanwhile");
        QTest::addColumn<QString>("words");
        const std::function<void(Connection&)> nothing = [](Connection&) {};
        QTest::newRow("service line as listed") << false << nothing << "";
        QTest::newRow("stock line as listed") << true << nothing << "";
        QTest::newRow("service line revoked")
            << false << std::function<void(Connection&)>(revokeAppendectomy)
            << "APPENDECTOMY under charge slip C1234O was revoked or returned since the list was loaded: 0 of the 1 listed is left to "
               "revoke. Nothing was revoked; the list now shows the charges as they stand.";
        QTest::newRow("stock line revoked")
            << true << std::function<void(Connection&)>([](Connection& c) { giveBackVials(c, 2, QStringLiteral("PH")); })
            << "CEFAZOLIN under charge slip C1234O was revoked or returned since the list was loaded: 0 of the 2 listed is left to "
               "revoke. Nothing was revoked; the list now shows the charges as they stand.";
        QTest::newRow("one vial returned")
            << true << std::function<void(Connection&)>([](Connection& c) { giveBackVials(c, 1, QStringLiteral("PC")); })
            << "CEFAZOLIN under charge slip C1234O was revoked or returned since the list was loaded: 1 of the 2 listed is left to "
               "revoke. Nothing was revoked; the list now shows the charges as they stand.";
        QTest::newRow("another line of the slip revoked")
            << true << std::function<void(Connection&)>(revokeAppendectomy) << "";
    }
    void changedSinceListed()
    {
        QFETCH(bool, stock);
        QFETCH(std::function<void(Connection&)>, meanwhile);
        QFETCH(QString, words);
        elsewhere(meanwhile);
        QString refusal;
        {
            Transaction t;
            refusal = entry::changedSinceListed(kIdNum, stock ? vials() : appendectomy());
            t.rollback();
        }
        QCOMPARE(refusal, words);
    }
};

QTEST_MAIN(TestRevocationRules)
#include "test_revocationrules.moc"
