// The entry-line rules without a window: exact money, bounds, completeness,
// duplicates, mark-ups, oxygen pricing and posting in one transaction.
#include "entry/entryline.h"
#include "entry/modPostCharges.h"
#include "platform/db/connection.h"
#include "shared/clsSettings.h"
#include "shared/globals.h"
#include "support/testdb.h"

#include <QtTest>

#include <cmath>
#include <limits>

using entry::Decimal;
using entry::EntryLine;
using entry::Money;
using entry::Refusal;

// Checks how typed text becomes money and quantities, how a line is judged and priced from them,
// and what the posting procedures store or refuse. Most checks are tables: a slot ending in _data
// fills the rows and the slot of the same name runs once for each row. The value rules need no
// database; the tests that do need one call testdb::fresh() themselves, because the class has no
// init(). Refusal is registered with Qt's meta-type system here so that it can serve as a column
// type in those tables.
Q_DECLARE_METATYPE(entry::Refusal)

namespace {

// Builds a line the way a partly filled grid row would look. Empty text leaves the field unset
// instead of zero, and the completeness and pricing tests depend on that difference. Text that
// does not parse leaves the field unset as well, so a mistyped figure in a test row shows up as a
// missing value, not as an error here.
EntryLine line(const QString& dept, const QString& item, const QString& qty, const QString& price, const QString& amount)
{
    EntryLine l;
    l.dept = dept;
    l.item = item;
    // The description follows the item code, so M1 becomes ITEM M1 and a line without a code has
    // no description either.
    l.description = item.isEmpty() ? QString() : QStringLiteral("ITEM ") + item;
    if (!qty.isEmpty())
        l.quantity = Decimal::parse(qty);
    if (!price.isEmpty())
        l.unitPrice = Money::parse(price);
    if (!amount.isEmpty())
        l.amount = Money::parse(amount);
    return l;
}

} // namespace

// Within a table the values of a row must follow the order and the types of the addColumn calls,
// because Qt Test checks each value against its column's type at run time. Plain string literals
// are taken as QString. Counts in cents therefore carry the LL suffix: an int would not match a
// qlonglong column.
class TestEntryLine : public QObject {
    Q_OBJECT

private slots:
    void moneyParse_data()
    {
        // Rows with ok false still need a value for cents and bound to fill the columns, but the
        // test does not look at them.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qlonglong>("cents");
        QTest::addColumn<QString>("bound");
        QTest::newRow("whole") << "1500" << true << 150000LL << "1500.00";
        // Outer spaces are dropped, the comma stands before a group of three, and the single
        // decimal counts as tenths: 1234.5 is 123450 cents and prints as 1234.50.
        QTest::newRow("commas and spaces") << " 1,234.5 " << true << 123450LL << "1234.50";
        QTest::newRow("cents") << "0.07" << true << 7LL << "0.07";
        QTest::newRow("leading point") << ".5" << true << 50LL << "0.50";
        QTest::newRow("negative") << "-12.25" << true << -1225LL << "-12.25";
        // A third decimal is refused, not rounded, because typed money must be exact. Rounding
        // happens for computed or stored values, as in moneyFromStored.
        QTest::newRow("three decimals") << "1.005" << false << 0LL << "";
        // Exponent notation is refused even though 1e5 is a finite whole number, so accepting
        // whatever a general number parser reads would break this row.
        QTest::newRow("exponent") << "1e5" << false << 0LL << "";
        QTest::newRow("nan") << "nan" << false << 0LL << "";
        QTest::newRow("inf") << "inf" << false << 0LL << "";
        QTest::newRow("empty") << "" << false << 0LL << "";
        // Twenty nines do not fit a signed 64-bit integer, whose largest value has nineteen
        // digits, so the parser must refuse them instead of wrapping around. The fifteen-digit row
        // becomes 99999999999999900 cents, seventeen digits, and still fits.
        QTest::newRow("twenty digits") << "99999999999999999999" << false << 0LL << "";
        QTest::newRow("fifteen digits") << "999999999999999" << true << 99999999999999900LL << "999999999999999.00";
        // A comma is a thousands mark only where it stands as one; anywhere
        // else the text is no number, never its digits run together.
        QTest::newRow("thousands marks") << "1,234,567.89" << true << 123456789LL << "1234567.89";
        QTest::newRow("thousands mark, negative") << "-1,000" << true << -100000LL << "-1000.00";
        // Dropping commas blindly would turn 2,5 into 25, ten times what was probably meant. The
        // rows that follow cover groups that are too short, too long, empty or placed after the
        // decimal point.
        QTest::newRow("decimal comma") << "2,5" << false << 0LL << "";
        QTest::newRow("group of two") << "1,00" << false << 0LL << "";
        QTest::newRow("group of four") << "1,0000" << false << 0LL << "";
        QTest::newRow("leading group of four") << "1000,000" << false << 0LL << "";
        QTest::newRow("leading comma") << ",500" << false << 0LL << "";
        QTest::newRow("two commas") << "1,,000" << false << 0LL << "";
        QTest::newRow("comma in the decimals") << "1.000,5" << false << 0LL << "";
        // A leading zero is never a thousands group.
        QTest::newRow("a lone zero before the comma") << "0,500" << false << 0LL << "";
        QTest::newRow("zeros before the comma") << "00,5" << false << 0LL << "";
        QTest::newRow("a zero leading the first group") << "01,000" << false << 0LL << "";
    }
    void moneyParse()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(qlonglong, cents);
        QFETCH(QString, bound);
        const auto m = Money::parse(text);
        // Whether a value came back is compared first, and the value is read only where one is
        // expected, so a wrongly refused text fails here instead of reading an empty result.
        QCOMPARE(m.has_value(), ok);
        if (ok) {
            QCOMPARE(m->cents(), cents);
            QCOMPARE(m->toString(), bound);
        }
    }

    // Products round half away from zero, never drift the way binary
    // fractions do (0.1 * 3 is 0.30, 2.675 does not become 2.67).
    void moneyRounding_data()
    {
        // The expected results are in the form plain() gives, which drops trailing zeros: 0.30 is
        // written 0.3 and 1.00 is written 1. toString(), used in moneyParse, keeps two decimals.
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("factor");
        QTest::addColumn<QString>("result");
        QTest::newRow("tenths add up") << "0.10"
                                       << "3"
                                       << "0.3";
        // 0.05 times 0.5 is 0.025, exactly half a cent over 0.02, and goes up to 0.03. The
        // negative row goes to -0.03, so the rounding depends on distance from zero and not on the
        // direction of the number line.
        QTest::newRow("half cent up") << "0.05"
                                      << "0.5"
                                      << "0.03";
        QTest::newRow("half cent away from zero") << "-0.05"
                                                  << "0.5"
                                                  << "-0.03";
        // 10.01 times 0.1 is 1.001; the tenth of a cent is under half and falls away, leaving 1.
        QTest::newRow("below half down") << "10.01"
                                         << "0.1"
                                         << "1";
        QTest::newRow("fractional units") << "350"
                                          << "1.5"
                                          << "525";
        // The highest price checkPrice accepts times the highest quantity checkQuantity accepts:
        // 9999000000000 less 99.99 is 9998999999900.01. The largest line that can be typed thus
        // keeps its last cent.
        QTest::newRow("large") << "999999999.99"
                               << "9999"
                               << "9998999999900.01";
    }
    void moneyRounding()
    {
        QFETCH(QString, price);
        QFETCH(QString, factor);
        QFETCH(QString, result);
        // Both parse results are used without a check, so each row in this table must hold text
        // that the two parsers accept.
        QCOMPARE(Money::parse(price)->times(*Decimal::parse(factor)).plain(), result);
    }

    // A typed total spread over its quantity gives the unit price.
    void moneyPerUnit_data()
    {
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("unit");
        QTest::newRow("even") << "300"
                              << "2"
                              << "150";
        // 100 over 3 is 33.333..., under half a cent, and becomes 33.33; 200 over 3 is 66.666...
        // and becomes 66.67. Three units at the rounded price no longer add up to the total, which
        // is why priceTyped keeps the typed total as the amount.
        QTest::newRow("rounded half away from zero") << "100"
                                                     << "3"
                                                     << "33.33";
        QTest::newRow("two thirds") << "200"
                                    << "3"
                                    << "66.67";
        // A quantity of zero returns the total unchanged, so callers get 300 back and no division
        // by zero takes place.
        QTest::newRow("no quantity") << "300"
                                     << "0"
                                     << "300";
    }
    void moneyPerUnit()
    {
        QFETCH(QString, total);
        QFETCH(QString, quantity);
        QFETCH(QString, unit);
        QCOMPARE(Money::parse(total)->per(*Decimal::parse(quantity)).plain(), unit);
    }

    void moneyFromStored()
    {
        // A stored figure may be no number or far beyond what cents can hold; both come back
        // without a value, so the caller has to check before using the result.
        QVERIFY(!Money::fromDouble(std::nan("")).has_value());
        QVERIFY(!Money::fromDouble(8e23).has_value());
        // The double nearest to 2.675 lies slightly under it, so rounding its exact binary value
        // would give 2.67. The conversion has to go by the decimal figure the double stands for,
        // which rounds to 2.68.
        QCOMPARE(Money::fromDouble(2.675)->toString(), QStringLiteral("2.68"));
        // A cell the program wrote reads back exactly; one without a number is 0.
        QCOMPARE(Money::cell(QStringLiteral("1250")).cents(), 125000LL);
        QCOMPARE(Money::cell(QStringLiteral("6400.00")).cents(), 640000LL);
        // A null string counts as an empty cell and reads as zero, unlike Money::parse, which
        // reports that empty text holds no amount.
        QCOMPARE(Money::cell(QString()).cents(), 0LL);
    }

    // A quantity cell or a stored stock figure reads exactly: thousands
    // commas taken, a float column's long tail rounded to four places,
    // anything else 0.
    void decimalFromCell_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("plain");
        QTest::newRow("whole") << "10"
                               << "10";
        QTest::newRow("thousands comma") << "1,000"
                                         << "1000";
        // Read as a cell, 2,5 is neither 25 nor 2.5 but 0, since there is no refusal to hand back
        // from this reading. Typed text goes through checkQuantity instead, which can name the
        // reason.
        QTest::newRow("decimal comma") << "2,5"
                                       << "0";
        QTest::newRow("float column tail") << "9.700000000000001"
                                           << "9.7";
        // Rounded to four places this is 0.8000, and the trailing zeros are dropped. Cutting off
        // after four places would give 0.7999.
        QTest::newRow("just under") << "0.7999999999999999"
                                    << "0.8";
        QTest::newRow("negative return") << "-2"
                                         << "-2";
        QTest::newRow("empty") << ""
                               << "0";
        QTest::newRow("not a number") << "PRN"
                                      << "0";
    }
    void decimalFromCell()
    {
        QFETCH(QString, text);
        QFETCH(QString, plain);
        QCOMPARE(Decimal::cell(text).plain(), plain);
    }

    void quantityBounds_data()
    {
        // wholeOnly is handed straight to checkQuantity, so these rows need no settings and no
        // database. quantityRule covers the variant that takes the choice from the loaded
        // settings.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("wholeOnly");
        QTest::addColumn<Refusal>("refusal");
        QTest::newRow("one") << "1" << true << Refusal::None;
        QTest::newRow("most") << "9999" << true << Refusal::None;
        // 9999 is the last quantity a line may hold and 10000 the first one refused.
        QTest::newRow("one over") << "10000" << true << Refusal::TooLarge;
        // Money::parse gives no value for the same digits, but here the reason matters: the text
        // is a number, so the refusal must be TooLarge and not NotANumber, with and without
        // decimals allowed.
        QTest::newRow("pasted twenty digits") << "99999999999999999999" << true << Refusal::TooLarge;
        QTest::newRow("pasted twenty digits, decimals allowed") << "99999999999999999999" << false << Refusal::TooLarge;
        QTest::newRow("zero") << "0" << true << Refusal::NotPositive;
        QTest::newRow("negative") << "-2" << true << Refusal::NotPositive;
        QTest::newRow("word") << "abc" << true << Refusal::NotANumber;
        // The same text passes or fails by wholeOnly alone: 1.5 is NotWhole when whole numbers are
        // required and is accepted in the next row.
        QTest::newRow("fraction") << "1.5" << true << Refusal::NotWhole;
        QTest::newRow("fraction, decimals allowed") << "1.5" << false << Refusal::None;
        QTest::newRow("slash") << "1/2" << false << Refusal::NotANumber;
        // One comma with digits on both sides that is no thousands mark gets a refusal of its own,
        // so that the user can be told to type a point. With two such commas, or a comma and a
        // point, the meaning is unclear and the answer is NotANumber.
        QTest::newRow("decimal comma") << "2,5" << false << Refusal::DecimalComma;
        QTest::newRow("two commas") << "2,5,0" << false << Refusal::NotANumber;
        QTest::newRow("a comma and a point") << "2,5.0" << false << Refusal::NotANumber;
        QTest::newRow("thousands comma") << "1,000" << false << Refusal::None;
        // This has the shape of a thousands group, but a group cannot start with zero. Reading it
        // as 500 would be a thousand times 0.5, so it is refused as a decimal comma.
        QTest::newRow("a lone zero before the comma") << "0,500" << false << Refusal::DecimalComma;
        QTest::newRow("zeros before the comma") << "00,5" << false << Refusal::DecimalComma;
        // QChar::isDigit() is true for digits of other scripts too, so a check built on it would
        // let these through. Plain 0 to 9 are the digits accepted.
        QTest::newRow("Arabic-Indic digit") << QStringLiteral("\u0663") << true << Refusal::NotANumber;
        QTest::newRow("full-width digits") << QStringLiteral("\uFF11\uFF12") << false << Refusal::NotANumber;
    }
    void quantityBounds()
    {
        QFETCH(QString, text);
        QFETCH(bool, wholeOnly);
        QFETCH(Refusal, refusal);
        QCOMPARE(entry::checkQuantity(text, wholeOnly).refusal, refusal);
    }

    // The hospital's rule on a typed quantity: whole numbers are told by
    // their digits, each character as typed, unless decimal quantities are
    // allowed.
    void quantityRule_data()
    {
        // Without decimals the refusals have an order, which the rows below pin down: not positive
        // comes first, then not whole, then too large. Changing that order in checkQuantityRule
        // changes the message a user sees, even where the text is refused either way.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("decimals");
        QTest::addColumn<Refusal>("refusal");
        QTest::newRow("digits") << "3" << false << Refusal::None;
        // A blank alone is enough to refuse 2 under the whole-number rule, since the characters
        // are judged as typed. With decimals allowed the same text is accepted.
        QTest::newRow("a blank before") << " 2" << false << Refusal::NotWhole;
        QTest::newRow("a blank after") << "2 " << false << Refusal::NotWhole;
        // 1,000 is a valid thousands figure, but the comma is not a digit, so the whole-number
        // rule refuses it; the rule for decimals accepts it.
        QTest::newRow("a thousands comma") << "1,000" << false << Refusal::NotWhole;
        QTest::newRow("a blank before, decimals allowed") << " 2" << true << Refusal::None;
        QTest::newRow("a thousands comma, decimals allowed") << "1,000" << true << Refusal::None;
        QTest::newRow("a whole number with a decimal point") << "2.0" << false << Refusal::NotWhole;
        QTest::newRow("a whole number with a decimal point, decimals allowed") << "2.0" << true << Refusal::None;
        QTest::newRow("a sign") << "+2" << false << Refusal::NotWhole;
        // The blank would make this NotWhole, yet the answer is NotPositive, because the value is
        // tested before the characters are.
        QTest::newRow("zero with a blank") << " 0" << false << Refusal::NotPositive;
        QTest::newRow("a fraction") << "1.5" << false << Refusal::NotWhole;
        QTest::newRow("a fraction, decimals allowed") << "1.5" << true << Refusal::None;
        QTest::newRow("over the bound") << "10000" << false << Refusal::TooLarge;
        // Both faults are present, a fraction and a value over 9999, and NotWhole wins. Plain
        // 10000 in the row above passes the digit test and so reaches the bound.
        QTest::newRow("a fraction over the bound") << "10000.5" << false << Refusal::NotWhole;
        QTest::newRow("zero") << "0" << false << Refusal::NotPositive;
        // Text that is no plain number is told by the number it starts with.
        QTest::newRow("nothing") << "" << true << Refusal::NotPositive;
        QTest::newRow("nan") << "nan" << false << Refusal::NotPositive;
        QTest::newRow("inf, decimals allowed") << "inf" << true << Refusal::NotPositive;
        // Here 1e999 is an enormous number and gives TooLarge, and with a minus sign NotPositive.
        // checkQuantity calls the same text NotANumber, as notFinite shows, so the two functions
        // cannot stand in for each other.
        QTest::newRow("1e999, decimals allowed") << "1e999" << true << Refusal::TooLarge;
        QTest::newRow("-1e999, decimals allowed") << "-1e999" << true << Refusal::NotPositive;
        // A billionth is greater than zero, so the first test lets it pass, and it fails on its
        // characters, which are not all digits.
        QTest::newRow("1e-9") << "1e-9" << false << Refusal::NotWhole;
        // A comma that is no thousands mark is no number, whatever it starts with.
        QTest::newRow("decimal comma") << "2,5" << false << Refusal::NotWhole;
        QTest::newRow("decimal comma, decimals allowed") << "2,5" << true << Refusal::DecimalComma;
        // The number this text starts with is 0, which alone would give NotPositive. The comma is
        // therefore looked at before the value when decimals are allowed, and the user is told
        // about the comma.
        QTest::newRow("decimal comma below one, decimals allowed") << "0,5" << true << Refusal::DecimalComma;
    }
    void quantityRule()
    {
        QFETCH(QString, text);
        QFETCH(bool, decimals);
        QFETCH(Refusal, refusal);
        // A fresh database for each row removes the ORDecimalQty setting a former row may have
        // stored.
        testdb::fresh();
        if (decimals)
            db().execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, Value) VALUES ('ORDecimalQty', '1')"));
        // checkQuantityRule takes the text alone and finds the setting in gSettings, so the
        // settings must be loaded again after the insert. This runs for rows without the setting
        // too, or they would still see decimals allowed from the row before.
        gSettings->LoadParameters();
        QCOMPARE(entry::checkQuantityRule(text).refusal, refusal);
    }

    void priceBounds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Refusal>("refusal");
        QTest::addColumn<QString>("words");
        // An empty price is accepted as zero, although Money::parse gives no value for empty text;
        // checkPrice has to treat it before parsing.
        QTest::newRow("empty is zero") << "" << Refusal::None << "";
        QTest::newRow("just below") << "999999999.99" << Refusal::None << "";
        // The limit itself is refused: 999999999.99 is the highest price and 1000000000 is already
        // too large, in keeping with the words "less than".
        QTest::newRow("10^9") << "1000000000" << Refusal::TooLarge << "Unit price should be less than 1,000,000,000.";
        QTest::newRow("pasted twenty digits") << "99999999999999999999" << Refusal::TooLarge
                                              << "Unit price should be less than 1,000,000,000.";
        QTest::newRow("negative") << "-5" << Refusal::Negative << "Unit price should not be less than zero(0).";
        QTest::newRow("three decimals") << "1.005" << Refusal::NotANumber
                                        << "Unit price should be a number with at most two decimals.";
        QTest::newRow("nan") << "nan" << Refusal::NotANumber << "Unit price should be a number with at most two decimals.";
        QTest::newRow("thousands mark") << "1,500.50" << Refusal::None << "";
        const QString comma = QStringLiteral("Unit price should be written with a decimal point, not a comma: 2.5, not 2,5.");
        QTest::newRow("decimal comma") << "45,25" << Refusal::DecimalComma << comma;
        // The text is both negative and written with a comma. The comma is reported, because no
        // value, and so no sign, can be taken from text that does not parse.
        QTest::newRow("decimal comma, negative") << "-2,5" << Refusal::DecimalComma << comma;
        QTest::newRow("a lone zero before the comma") << "0,500" << Refusal::DecimalComma << comma;
        QTest::newRow("two commas") << "2,5,0" << Refusal::NotANumber << "Unit price should be a number with at most two decimals.";
        QTest::newRow("Devanagari digits") << QStringLiteral("\u0967\u0968") << Refusal::NotANumber
                                           << "Unit price should be a number with at most two decimals.";
    }
    void priceBounds()
    {
        QFETCH(QString, text);
        QFETCH(Refusal, refusal);
        QFETCH(QString, words);
        const entry::PriceCheck c = entry::checkPrice(text);
        QCOMPARE(c.refusal, refusal);
        // For Refusal::None the text is empty, which the accepted rows check, so a caller can tell
        // from the words alone that there is nothing to show.
        QCOMPARE(entry::priceRefusalText(c.refusal), words);
    }

    // Text that spells no finite number, typed or pasted into an amount,
    // price or quantity, is refused as no number by every reading, and a
    // cell holding it counts as empty; a double read from it is no amount.
    void notFinite_data()
    {
        QTest::addColumn<QString>("text");
        // The list mixes words for not-a-number and infinity, in several cases and with blanks,
        // with figures whose exponent is beyond what a double can hold. Each text is also the name
        // of its row, so a failure shows which spelling got through.
        for (const char* t : {"nan", "NaN", " nan ", "-nan", "inf", "-inf", "INF", "Infinity", "-Infinity", "infinity", "1e999",
                              "-1e999", "1,000e999"})
            QTest::newRow(t) << QString::fromLatin1(t);
    }
    void notFinite()
    {
        QFETCH(QString, text);
        QVERIFY(!Money::parse(text));
        QVERIFY(!Decimal::parse(text));
        // Cells have no way to report a refusal, so the text reads as zero, while the parsers and
        // checks around these lines must report it.
        QVERIFY(Money::cell(text).isZero());
        QCOMPARE(Decimal::cell(text), Decimal());
        QCOMPARE(entry::checkQuantity(text, false).refusal, Refusal::NotANumber);
        QCOMPARE(entry::checkPrice(text).refusal, Refusal::NotANumber);
        QCOMPARE(entry::priceRefusalText(entry::checkPrice(text).refusal),
                 QStringLiteral("Unit price should be a number with at most two decimals."));
        QCOMPARE(entry::checkAmount(text).refusal, Refusal::NotANumber);
        bool ok = false;
        const double d = text.trimmed().toDouble(&ok);
        if (ok || std::isinf(d)) {
            QVERIFY(!Money::fromDouble(d));
            QVERIFY(!Decimal::fromDouble(d));
        }
    }

    void complete_data()
    {
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("amountShown");
        QTest::addColumn<bool>("zeroProcedure");
        QTest::addColumn<bool>("complete");
        QTest::newRow("priced") << "1"
                                << "350"
                                << "350" << true << false << true;
        QTest::newRow("no quantity") << ""
                                     << "350"
                                     << "350" << true << false << false;
        QTest::newRow("no amount") << "1"
                                   << "350"
                                   << "" << true << false << false;
        // An amount that is present but zero does not complete a line, and neither does a negative
        // one; the amount has to be above zero unless the policy says otherwise.
        QTest::newRow("zero amount") << "1"
                                     << "0"
                                     << "0" << true << false << false;
        QTest::newRow("negative amount") << "1"
                                         << "-5"
                                         << "-5" << true << false << false;
        // Where the screen hides amounts, the missing amount is not held against the line, and a
        // quantity with a price of 0 is enough.
        QTest::newRow("amounts hidden") << "1"
                                        << "0"
                                        << "" << false << false << true;
        QTest::newRow("procedure at zero") << "1"
                                           << "0"
                                           << "0" << true << true << true;
    }
    void complete()
    {
        QFETCH(QString, qty);
        QFETCH(QString, price);
        QFETCH(QString, amount);
        QFETCH(bool, amountShown);
        QFETCH(bool, zeroProcedure);
        QFETCH(bool, complete);
        entry::CompletePolicy p;
        p.amountShown = amountShown;
        // The exception is a callback that looks at the line, here at its department. Rows without
        // it leave the callback unset, so isComplete must also work with a policy that has none.
        // The line below uses department OR so that the callback applies.
        if (zeroProcedure)
            p.completeWithoutAmount = [](const EntryLine& l) { return l.dept == QLatin1String("OR"); };
        QCOMPARE(entry::isComplete(line(QStringLiteral("OR"), QStringLiteral("P1"), qty, price, amount), p), complete);
    }

    // Every other line counts, the last one too; the line itself does not.
    // A request window compares the item alone and may leave its last line out.
    void duplicate_data()
    {
        // current is the index of the line being edited and found the index of the line that
        // clashes with it, or -1. The three lines are PH M1 at 0, an LB line without an item at 1
        // and PH M3 at 2.
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("dept");
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("found");
        QTest::addColumn<bool>("byDepartment");
        QTest::addColumn<bool>("lastLineToo");
        QTest::newRow("the last line") << 0 << "PH"
                                       << "M3" << 2 << true << true;
        QTest::newRow("an earlier line") << 2 << "PH"
                                         << "M1" << 0 << true << true;
        QTest::newRow("itself") << 2 << "PH"
                                << "M3" << -1 << true << true;
        QTest::newRow("other department") << 0 << "CS"
                                          << "M3" << -1 << true << true;
        // Blanks around the department and the item are ignored in the comparison; the case of
        // letters is not, as the m3 row shows.
        QTest::newRow("spaces") << 0 << " PH "
                                << "M3 " << 2 << true << true;
        QTest::newRow("empty code") << 1 << "LB"
                                    << "" << -1 << true << true;
        QTest::newRow("item alone") << 0 << "CS"
                                    << "M3" << 2 << false << true;
        QTest::newRow("item alone, case counts") << 0 << "CS"
                                                 << "m3" << -1 << false << true;
        // Only the last line holds M3, so leaving that line out turns the answer from 2 into -1.
        // The next row shows that earlier lines are still searched.
        QTest::newRow("last line left out") << 0 << "PH"
                                            << "M3" << -1 << true << false;
        QTest::newRow("last line left out, earlier line") << 2 << "PH"
                                                          << "M1" << 0 << false << false;
    }
    void duplicate()
    {
        QFETCH(int, current);
        QFETCH(QString, dept);
        QFETCH(QString, item);
        QFETCH(int, found);
        QFETCH(bool, byDepartment);
        QFETCH(bool, lastLineToo);
        const QList<EntryLine> lines{line(QStringLiteral("PH"), QStringLiteral("M1"), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("10")),
                                     line(QStringLiteral("LB"), QString(), QString(), QString(), QString()),
                                     line(QStringLiteral("PH"), QStringLiteral("M3"), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("10"))};
        QCOMPARE(entry::duplicateOf(lines, current, dept, item, {.byDepartment = byDepartment, .lastLineToo = lastLineToo}), found);
    }

    void markUp_data()
    {
        // The operation travels through the table as an int, because only Refusal is registered as
        // a meta-type in this file; the test casts it back before use.
        QTest::addColumn<int>("op");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("note");
        QTest::newRow("plus 500 on 8,000") << int(entry::MarkUp::Op::Add) << "500"
                                           << "8500"
                                           << "500";
        // A share is added to the whole: 8000 plus a tenth of 8000 is 8800. The note is compared
        // exactly, including its leading blank and the percent sign.
        QTest::newRow("share 0.1 on 8,000") << int(entry::MarkUp::Op::Share) << "0.1"
                                            << "8800"
                                            << " 10%";
        // A factor multiplies the price, 8000 times 1.25 being 10000, while the note holds just
        // the part above one as a percentage, 25, without a sign.
        QTest::newRow("older factor 1.25") << int(entry::MarkUp::Op::Factor) << "1.25"
                                           << "10000"
                                           << "25";
        // A value of zero and an unknown operation both leave the price at 8000 with an empty
        // note, so no mark-up is mentioned where none was applied.
        QTest::newRow("none chosen") << int(entry::MarkUp::Op::Add) << "0"
                                     << "8000"
                                     << "";
        QTest::newRow("unknown operation") << int(entry::MarkUp::Op::None) << "500"
                                           << "8000"
                                           << "";
    }
    void markUp()
    {
        QFETCH(int, op);
        QFETCH(QString, value);
        QFETCH(QString, price);
        QFETCH(QString, note);
        const entry::MarkedUp m = entry::applyMarkUp(entry::ExactMoney(Money::fromCents(800000)), {entry::MarkUp::Op(op), *Decimal::parse(value)});
        QCOMPARE(m.price.plain(), price);
        QCOMPARE(m.note, note);
    }

    // A typed unit price: a total spread over the quantity where the screen
    // takes totals, the base price kept where it refuses lower prices.
    void typedPrice_data()
    {
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("total");
        QTest::addColumn<bool>("floored");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("amount");
        using O = entry::TypedPrice::Outcome;
        // 300 over 2 gives a unit price of 150, below the base price of 350, and it is still
        // accepted although the line is floored. The floor is not applied to a typed total.
        QTest::newRow("total 300 over 2") << "2"
                                          << "300" << true << true << int(O::Priced) << "150"
                                          << "300";
        // The unit price is rounded to 33.33 but the amount stays the typed 100. Working the
        // amount out again from the unit price would give 99.99.
        QTest::newRow("total 100 over 3 rounds the unit") << "3"
                                                          << "100" << true << false << int(O::Priced) << "33.33"
                                                          << "100";
        // Without a quantity a total cannot be spread, so the result keeps the 8000 that the line
        // already had as price and amount, and the outcome tells the screen why.
        QTest::newRow("total without a quantity") << ""
                                                  << "300" << true << false << int(O::NoQuantity) << "8000"
                                                  << "8000";
        // The typed 300 is under the base, so the base price of 350 takes its place and the amount
        // is worked out from that: 2 times 350 is 700.
        QTest::newRow("below the base") << "2"
                                        << "300" << false << true << int(O::BelowBase) << "350"
                                        << "700";
        QTest::newRow("below the base, not floored") << "2"
                                                     << "300" << false << false << int(O::Priced) << "300"
                                                     << "600";
        // A price equal to the base is accepted as typed, so the comparison must be strictly
        // below.
        QTest::newRow("at the base") << "2"
                                     << "350" << false << true << int(O::Priced) << "350"
                                     << "700";
        QTest::newRow("cents kept exactly") << "3"
                                            << "0.10" << false << false << int(O::Priced) << "0.1"
                                            << "0.3";
    }
    void typedPrice()
    {
        QFETCH(QString, qty);
        QFETCH(QString, typed);
        QFETCH(bool, total);
        QFETCH(bool, floored);
        QFETCH(int, outcome);
        QFETCH(QString, price);
        QFETCH(QString, amount);
        EntryLine l = line(QStringLiteral("OR"), QStringLiteral("OR004"), qty, QStringLiteral("8000"), QStringLiteral("8000"));
        // The base price is set to 350, well apart from the line's present price of 8000, so the
        // expected figures show which of the two priceTyped went by.
        l.basePrice = Money::fromCents(35000);
        entry::PricePolicy policy;
        // The policy asks a callback per line. Both capture the row's flag by value, so they stay
        // valid for as long as the policy holds them.
        policy.typedIsTotal = [total](const EntryLine&) { return total; };
        policy.floored = [floored](const EntryLine&) { return floored; };
        const entry::TypedPrice p = entry::priceTyped(l, *Money::parse(typed), policy);
        QCOMPARE(int(p.outcome), outcome);
        QCOMPARE(p.unitPrice.plain(), price);
        QCOMPARE(p.amount.plain(), amount);
    }

    // Which typed item text is looked up as a code, by each screen's rule.
    void stockItemCode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("digits");
        QTest::addColumn<bool>("positive");
        QTest::newRow("a code") << "1001" << true << true;
        QTest::newRow("leading zeros") << "0012" << true << true;
        // Zero consists of digits but is not a positive number, so the two rules part here: one
        // looks it up as a code, the other searches it as a name.
        QTest::newRow("zero") << "0" << true << false;
        QTest::newRow("a name") << "cefa" << false << false;
        // PositiveNumber goes by the number the text starts with, 12 here, and ignores the letters
        // after it. Digits wants the whole text to be digits.
        QTest::newRow("digits then letters") << "12ab" << false << true;
        // Empty text is no code under either rule; a test that merely looks for a non-digit
        // character would wrongly accept it.
        QTest::newRow("empty") << "" << false << false;
    }
    void stockItemCode()
    {
        QFETCH(QString, text);
        QFETCH(bool, digits);
        QFETCH(bool, positive);
        QCOMPARE(entry::searchedAsCode(text, entry::StockItemPolicy::Code::Digits), digits);
        QCOMPARE(entry::searchedAsCode(text, entry::StockItemPolicy::Code::PositiveNumber), positive);
    }

    // Oxygen by PSI: a reading of 150 is 1.5 units; STAT adds its surcharge
    // to those units' amount, not to 150 units.
    void psi_data()
    {
        QTest::addColumn<int>("reading");
        QTest::addColumn<int>("computation");
        QTest::addColumn<bool>("stat");
        QTest::addColumn<QString>("amount");
        QTest::newRow("150 PSI") << 150 << 0 << false << "150";
        // The units cost 150, and the surcharge of 25 brings that to 175. Taking 25 as a
        // percentage of the 150 would give 187.5.
        QTest::newRow("150 PSI at STAT") << 150 << 0 << true << "175";
        // Readings under 100 are charged as one whole unit: 60 costs 100 and not 60.
        QTest::newRow("below 100 is one unit") << 60 << 0 << false << "100";
        // Computation 1 takes the figure as a quantity and not as a reading, so 3 at a price of
        // 100 is 300.
        QTest::newRow("plain quantity") << 3 << 1 << false << "300";
    }
    void psi()
    {
        QFETCH(int, reading);
        QFETCH(int, computation);
        QFETCH(bool, stat);
        QFETCH(QString, amount);
        const Money price = Money::fromCents(10000);
        QCOMPARE(entry::lineAmount(price, entry::psiQuantity(reading, computation), stat, Decimal::whole(25)).plain(), amount);
        // psiUnits is not given the computation and treats its argument as a reading. For the
        // plain quantity of 3 it would return one unit, so that row is left out of this
        // comparison.
        if (computation != 1)
            QCOMPARE(entry::lineAmount(price, entry::psiUnits(reading), stat, Decimal::whole(25)).plain(), amount);
    }

    void rateColumn()
    {
        // Letters map to positions counted from zero, A being 0 and G being 6, and the second
        // argument is the last letter in use, itself included. H after a last letter of G has no
        // column, nor does text of two letters.
        QCOMPARE(entry::rateColumn(QStringLiteral("A"), QLatin1Char('G')), std::optional<int>(0));
        QCOMPARE(entry::rateColumn(QStringLiteral("G"), QLatin1Char('G')), std::optional<int>(6));
        QVERIFY(!entry::rateColumn(QStringLiteral("H"), QLatin1Char('G')));
        QVERIFY(!entry::rateColumn(QStringLiteral("AB"), QLatin1Char('H')));
    }

    // The posting procedures refuse a quantity or amount no line can hold,
    // pasted text included, in words and without storing it.
    void procedureBounds_data()
    {
        // An empty refusal means the call must succeed and store one row. Any other text must
        // appear in the error, and no row may be stored.
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("charge, pasted quantity") << "STATION..Nurse_AppendCharging"
                                                 << "99999999999999999999"
                                                 << "350.00"
                                                 << "Nurse_AppendCharging: the quantity 99999999999999999999 is more than a line can hold.";
        // 1e16 is readable as a number, so it is refused for its size and not as bad text; the
        // message quotes it as it was sent.
        QTest::newRow("charge, amount") << "STATION..Nurse_AppendCharging"
                                        << "1"
                                        << "1e16"
                                        << "Nurse_AppendCharging: the amount 1e16 is more than a line can hold.";
        // A revoked line is posted with a negative quantity and amount, so the procedure's bounds
        // must leave room below zero, unlike the checks on typed quantities.
        QTest::newRow("charge, revoked line") << "STATION..Nurse_AppendCharging"
                                              << "-2"
                                              << "-700.00"
                                              << "";
        QTest::newRow("assessment, pasted quantity") << "STATION..sp_OR_AssessmentEntry"
                                                     << "99999999999999999999"
                                                     << "350.00"
                                                     << "sp_OR_AssessmentEntry: the quantity 99999999999999999999 is more than a line can hold.";
        // The highest quantity, 9999, at 350 each comes to 3499650.00 and has to fit.
        QTest::newRow("assessment, within bounds") << "STATION..sp_OR_AssessmentEntry"
                                                   << "9999"
                                                   << "3499650.00"
                                                   << "";
        // A comma is a thousands mark only where it stands as one.
        QTest::newRow("charge, thousands mark") << "STATION..Nurse_AppendCharging"
                                                << "1"
                                                << "1,050.00"
                                                << "";
        // 875.00 is 2.5 times 350, so the amount fits what the comma was meant to say, yet the
        // quantity is refused. This message comes without the procedure's name in front, unlike
        // those for figures that are too large.
        QTest::newRow("charge, decimal comma") << "STATION..Nurse_AppendCharging"
                                               << "2,5"
                                               << "875.00"
                                               << "The value 2,5 is not a number and cannot be saved.";
    }
    void procedureBounds()
    {
        QFETCH(QString, procedure);
        QFETCH(QString, quantity);
        QFETCH(QString, amount);
        QFETCH(QString, refusal);
        testdb::fresh();
        const bool charge = procedure.endsWith(QLatin1String("Nurse_AppendCharging"));
        // Arguments go by position, and the two procedures differ: the charge takes the amount
        // fourth and the quantity fifth, the assessment takes the quantity sixth and the amount
        // eighth. Swapping them would send the tested value to the wrong bound.
        const QVariantList args = charge
            ? QVariantList{QStringLiteral("000001"), QStringLiteral("240001"), QStringLiteral("1001"), amount, quantity, QVariant(),
                           QStringLiteral("PH"), QStringLiteral("X"), QStringLiteral("NURSE01"), QStringLiteral("CEFAZOLIN"),
                           QStringLiteral("I"), QStringLiteral("D"), QStringLiteral("301"), QStringLiteral("OR"), QString(), QStringLiteral("C1O")}
            : QVariantList{QStringLiteral("000001"), QStringLiteral("240001"), QStringLiteral("DELA CRUZ, JUAN"), QVariant(),
                           QStringLiteral("1001"), quantity, QStringLiteral("OR501"), amount, QStringLiteral("NURSE01"), QStringLiteral("PH")};
        QString error;
        try {
            db().call(procedure, args);
        } catch (const DbError& e) {
            error = QString::fromUtf8(e.what());
        }
        // The error is searched for the refusal instead of being compared whole, so other text
        // around the words does no harm. An accepted row must produce no error at all.
        QVERIFY2(refusal.isEmpty() ? error.isEmpty() : error.contains(refusal), qPrintable(error));
        const QString table = charge ? QStringLiteral("STATION..tbNurseLogBook") : QStringLiteral("BILLING..tbCashAssessment");
        // The table name is put into the text because SQL does not allow a parameter in its place.
        // Counting the rows shows that a refused call left nothing behind, not just that it
        // reported an error.
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IDNum = '240001'").arg(table)).toInt(), refusal.isEmpty() ? 1 : 0);
    }

    // A value that is no finite number, computed (a double) or spelled as
    // text, never reaches a money or quantity column through the posting
    // procedures: refused in words, nothing stored.
    void procedureNotFinite_data()
    {
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QVariantList>("args");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("refusal");
        // These two are real doubles, the kind a computation can yield, while other rows spell the
        // same values as text. The two forms reach the procedure as different variant types, so
        // both need covering.
        const QVariant nan(std::numeric_limits<double>::quiet_NaN());
        const QVariant inf(std::numeric_limits<double>::infinity());
        const QString notANumber = QStringLiteral("is not a number and cannot be saved.");
        // The transcription procedure refuses with a conversion error and the others with the
        // plain sentence above, so the expected words are chosen per procedure.
        const QString notConverted = QStringLiteral("Error converting data type varchar to numeric");
        // Each of these helpers fills the argument list of one procedure and leaves open the two
        // figures under test, keeping all other arguments valid so that a refusal can come only
        // from those figures.
        auto charge = [](const QVariant& amount, const QVariant& quantity) {
            return QVariantList{QStringLiteral("000001"), QStringLiteral("240001"), QStringLiteral("1001"), amount, quantity, QVariant(),
                                QStringLiteral("PH"), QStringLiteral("X"), QStringLiteral("NURSE01"), QStringLiteral("CEFAZOLIN"),
                                QStringLiteral("I"), QStringLiteral("D"), QStringLiteral("301"), QStringLiteral("OR"), QString(),
                                QStringLiteral("C1O")};
        };
        auto transcription = [](const QVariant& amount, const QVariant& quantity) {
            return QVariantList{QStringLiteral("000001"), QStringLiteral("240001"), QStringLiteral("I"), QStringLiteral("1001"), amount,
                                quantity, QStringLiteral("1 TAB"), QString(), QVariant(), QStringLiteral("PH"), QString(), QString(),
                                QStringLiteral("NURSE01"), QString(), QStringLiteral("CEFAZOLIN"), QStringLiteral("OR"),
                                QStringLiteral("Y"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("301")};
        };
        // The first figure is the returned quantity and the second the amount. The quantity
        // charged before them stays at 2.
        auto creditMemo = [](const QVariant& returned, const QVariant& amount) {
            return QVariantList{QStringLiteral("000001"), QStringLiteral("240001"), QStringLiteral("PH"), QStringLiteral("1001"),
                                QStringLiteral("2"), returned, amount, QStringLiteral("C1O"), QStringLiteral("CM1"), QString(),
                                QStringLiteral("NURSE01"), QStringLiteral("OR")};
        };
        // These strings hold a table together with its condition, as they are placed after FROM in
        // the counting query.
        const QString log = QStringLiteral("STATION..tbNurseLogBook WHERE IDNum = '240001'");
        const QString notes = QStringLiteral("STATION..tbNurseTranscriptionNotes WHERE IDNum = '240001'");
        const QString memos = QStringLiteral("STATION..tbNurseCreditMemoCommunication WHERE IdNum = '240001'");
        // There is no condition here, so the whole table is counted, and the check relies on a
        // fresh database holding no mark-up rows.
        const QString markUps = QStringLiteral("STATION..tbORMarkUp");
        QTest::newRow("charge, computed amount") << "STATION..Nurse_AppendCharging" << charge(nan, QStringLiteral("1")) << log << notANumber;
        QTest::newRow("charge, computed quantity") << "STATION..Nurse_AppendCharging" << charge(QStringLiteral("350.00"), inf) << log
                                                   << notANumber;
        QTest::newRow("charge, amount nan") << "STATION..Nurse_AppendCharging" << charge(QStringLiteral("nan"), QStringLiteral("1"))
                                            << log << notANumber;
        QTest::newRow("charge, quantity 1e999") << "STATION..Nurse_AppendCharging"
                                                << charge(QStringLiteral("350.00"), QStringLiteral("1e999")) << log << notANumber;
        QTest::newRow("transcription, quantity nan") << "STATION..sp_Nurse_SaveTranscriptionNote"
                                                     << transcription(QStringLiteral("12.50"), QStringLiteral("nan")) << notes
                                                     << notConverted;
        QTest::newRow("transcription, amount inf") << "STATION..sp_Nurse_SaveTranscriptionNote"
                                                   << transcription(QStringLiteral("inf"), QStringLiteral("1")) << notes << notConverted;
        QTest::newRow("transcription, computed amount") << "STATION..sp_Nurse_SaveTranscriptionNote" << transcription(nan, QStringLiteral("1"))
                                                        << notes << notConverted;
        QTest::newRow("credit memo, returned NaN") << "STATION..sp_Nurse_Save_CreditMemo_CommunicationFile"
                                                   << creditMemo(QStringLiteral("NaN"), QStringLiteral("25.00")) << memos << notANumber;
        QTest::newRow("credit memo, amount -inf") << "STATION..sp_Nurse_Save_CreditMemo_CommunicationFile"
                                                  << creditMemo(QStringLiteral("1"), QStringLiteral("-inf")) << memos << notANumber;
        QTest::newRow("mark-up, computed") << "STATION..SaveORMarkupValues"
                                           << QVariantList{QStringLiteral("NEW"), nan, QStringLiteral("NIGHT"), QStringLiteral("A"),
                                                           QStringLiteral("*")}
                                           << markUps << notANumber;
        // The one accepted row for this procedure shows that the argument list itself is sound, so
        // the refusals above are due to the value and not to a wrong number or order of arguments.
        QTest::newRow("transcription, within bounds") << "STATION..sp_Nurse_SaveTranscriptionNote"
                                                      << transcription(QStringLiteral("25.00"), QStringLiteral("2")) << notes << "";
    }
    void procedureNotFinite()
    {
        QFETCH(QString, procedure);
        QFETCH(QVariantList, args);
        QFETCH(QString, table);
        QFETCH(QString, refusal);
        testdb::fresh();
        QString error;
        try {
            // Any standard exception is taken as a refusal at this point. The check on its words
            // below tells the expected one from any other.
            db().call(procedure, args);
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        }
        QVERIFY2(refusal.isEmpty() ? error.isEmpty() : error.contains(refusal), qPrintable(error));
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt(), refusal.isEmpty() ? 1 : 0);
    }

    // Posting writes the complete lines and the closing rows in one
    // transaction; a failure on the last step leaves nothing behind.
    void postingIsOneTransaction_data()
    {
        QTest::addColumn<bool>("failAtEnd");
        // Three rows are the two complete lines and the closing row. After the failure the count
        // must be 0, since even lines written without trouble have to go.
        QTest::addColumn<int>("rows");
        QTest::newRow("committed") << false << 3;
        QTest::newRow("rolled back") << true << 0;
    }
    void postingIsOneTransaction()
    {
        QFETCH(bool, failAtEnd);
        QFETCH(int, rows);
        testdb::fresh();
        ChargePatient patient;
        patient.txtId = QStringLiteral("240001");
        entry::PostingPolicy policy;
        // The row is written through the connection that post() hands over. A write over another
        // connection would be outside the transaction and would survive a rollback. The patient's
        // ID goes into the ChargeSlip column, which is how the counts below find these rows.
        policy.writeLine = [](Connection& c, const ChargePatient& p, const EntryLine& l) {
            c.execute(QStringLiteral("INSERT INTO STATION..tbORChargePrint (ItemID, Amount, Quantity, RevenueID, ChargeSlip) "
                                     "VALUES (?, ?, ?, ?, ?)"),
                      {l.item, l.amount->toString(), l.quantity->plain(), l.dept, p.txtId});
        };
        policy.afterLines = [failAtEnd](Connection& c, const ChargePatient& p) {
            c.execute(QStringLiteral("INSERT INTO STATION..tbORChargePrint (ItemID, Amount, Quantity, RevenueID, ChargeSlip) "
                                     "VALUES ('AUDIT', 0, 0, 'OR', ?)"),
                      {p.txtId});
            // The throw comes after the closing row has been inserted, so at that moment three
            // rows are pending, and the rollback must remove them all.
            if (failAtEnd)
                throw DbError(QStringLiteral("the audit row failed"));
        };
        // M2 has a quantity but an amount of zero, which makes it incomplete, so it is passed over
        // while M1 and L1 are posted.
        const QList<EntryLine> lines{line(QStringLiteral("PH"), QStringLiteral("M1"), QStringLiteral("2"), QStringLiteral("0.10"), QStringLiteral("0.20")),
                                     line(QStringLiteral("PH"), QStringLiteral("M2"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0")),
                                     line(QStringLiteral("LB"), QStringLiteral("L1"), QStringLiteral("1"), QStringLiteral("1234.56"), QStringLiteral("1234.56"))};
        bool failed = false;
        try {
            // The result counts the lines written, 2, without the closing row. In the failing case
            // the exception leaves post() before the comparison takes place.
            QCOMPARE(entry::post(db(), patient, lines, policy), 2);
        } catch (const DbError&) {
            failed = true;
        }
        // The rollback must not hide the error: post() has to let the exception out so that the
        // caller knows nothing was saved.
        QCOMPARE(failed, failAtEnd);
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM STATION..tbORChargePrint WHERE ChargeSlip = '240001'")).toInt(), rows);
        // 0.20 and 1234.56 plus the closing row's 0 make 1234.76. QCOMPARE allows a tiny
        // difference between doubles, so reading the sum as a double does no harm.
        if (!failAtEnd)
            QCOMPARE(db().scalar(QStringLiteral("SELECT SUM(Amount) FROM STATION..tbORChargePrint WHERE ChargeSlip = '240001'")).toDouble(), 1234.76);
    }
};

// Creates the application object and runs the slots of the class. The moc include after it has to
// stay, because a Q_OBJECT class defined in a source file needs its generated code compiled in
// there.
QTEST_MAIN(TestEntryLine)
#include "test_entryline.moc"
