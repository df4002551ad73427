/*
 * Checks the functions of namespace vb against tables of exact answers: conversions, number and
 * date formatting, string functions, predicates and date arithmetic, down to the wording of their
 * errors. A slot ending in _data fills a table, and Qt Test runs the slot of the same name once
 * for each row. Where a failure is among the expected answers, the call goes through run, which
 * turns a result or a thrown VbError into one text; elsewhere the function is called directly. The
 * tests share only constants and small helpers, so no row depends on an earlier one.
 */
#include "platform/vb/vb.h"

#include <QtTest>

#include <functional>
#include <limits>

using namespace vb;

// A call whose result (or failure) the table compares as text.
using Call = std::function<QString()>;
// Makes Call known to Qt's meta-type system, through which addColumn and QFETCH store a table cell
// and read it back by type.
Q_DECLARE_METATYPE(Call)

namespace {

// Puts a result and a failure into the same text column, so that one QCOMPARE covers both. Only
// VbError is caught; an exception of another type passes through and is not taken for an expected
// error.
QString run(const Call& call)
{
    try {
        return call();
    } catch (const VbError& e) {
        return QStringLiteral("error: ") + QString::fromLatin1(e.what());
    }
}

// Seventeen significant digits tell any two different doubles apart, so a conversion that is off
// in the last bit shows. Not-a-number and infinity come out as words, which is what lets notFinite
// tell them from "0".
QString num(double d) { return QString::number(d, 'g', 17); }
// Milliseconds are not shown, so a difference below one second goes unnoticed by the rows that use
// this.
QString stamp(const QDateTime& dt) { return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }
QString day(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }
// The parameter n is the minute, as in the interval codes of DateAdd and the Format patterns; m is
// already the month. Without a time the result is midnight, which several rows rely on.
QDateTime at(int y, int m, int d, int h = 0, int n = 0, int s = 0) { return QDateTime(QDate(y, m, d), QTime(h, n, s)); }

// An invalid QVariant, with no type at all. The conversions must refuse it, while Format turns it
// into empty text.
const QVariant kNull; // never assigned
// A valid QVariant of string type that holds no value. Its toString gives empty text, so a
// conversion has to test for null before it looks at the text, or it would report a type mismatch
// in place of the Null error.
const QVariant kDbNull(QMetaType::fromType<QString>()); // a Null read from a column
// Carries the prefix that run adds, so it can stand directly in an expected column.
const char* const kBadArg = "error: Invalid procedure call or argument";

} // namespace

// Qt Test finds the tests through the private slots and pairs them by name, so a test and its
// _data slot must be renamed together.
class TestVb : public QObject {
    Q_OBJECT

private slots:
    void str_data();
    void str();
    void val_data();
    void val();
    void conversions_data();
    void conversions();
    void notFinite_data();
    void notFinite();
    void formatDates_data();
    void formatDates();
    void formatNumbers_data();
    void formatNumbers();
    void strings_data();
    void strings();
    void predicates_data();
    void predicates();
    void dates_data();
    void dates();
};

// Str keeps one place in front for the sign: a blank for zero and above, a minus below. The rows
// also fix the limit of 15 significant digits and the missing zero before the point.
void TestVb::str_data()
{
    QTest::addColumn<double>("number");
    QTest::addColumn<QString>("expected");
    QTest::newRow("positive gets a blank") << 5.0 << " 5";
    QTest::newRow("negative gets its sign") << -5.0 << "-5";
    QTest::newRow("fraction") << 1.5 << " 1.5";
    QTest::newRow("zero") << 0.0 << " 0";
    QTest::newRow("no zero before the point") << 0.5 << " .5";
    QTest::newRow("negative below one") << -0.25 << "-.25";
    QTest::newRow("no trailing zeros") << 150.50 << " 150.5";
    // The sum is 0.30000000000000004 as a double. Cut to 15 significant digits it is 0.3, and
    // without the leading zero " .3".
    QTest::newRow("binary noise hidden") << 0.1 + 0.2 << " .3";
    // This number has exactly 15 digits and the next row's has 16, so the two rows hold the border
    // between plain and exponent notation from both sides.
    QTest::newRow("15 digits stay plain") << 123456789012345.0 << " 123456789012345";
    QTest::newRow("exponent from 1E+15") << 1e15 << " 1E+15";
}

void TestVb::str()
{
    QFETCH(double, number);
    QFETCH(QString, expected);
    QCOMPARE(Str(number), expected);
}

// Val reads as much of a number as it can from the front and ignores the rest, and text with no
// number in front gives 0. That is the contrast to CDbl, which refuses the whole text if a part of
// it does not fit.
void TestVb::val_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    QTest::newRow("slash ends the number") << "12/5" << 12.0;
    QTest::newRow("leading blanks, unit after") << "  3.5kg" << 3.5;
    QTest::newRow("text") << "abc" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("negative") << "-2" << -2.0;
    QTest::newRow("plus sign") << "+7" << 7.0;
    QTest::newRow("exponent") << "1e3" << 1000.0;
    QTest::newRow("D exponent") << "1d2" << 100.0;
    // An exponent letter counts only with digits after it. Here the number ends before the "e",
    // and the 1 already read is kept.
    QTest::newRow("exponent without digits ignored") << "1e" << 1.0;
    // Val does not know thousands separators, so "1,234.50" is 1 here, while CDbl makes 1234.5 of
    // the same text.
    QTest::newRow("comma ends the number") << "1,234.50" << 1.0;
    // Blanks do not end a number but are left out, so the three digits join into 123.
    QTest::newRow("blanks inside are skipped") << " 1 2 3" << 123.0;
    QTest::newRow("tab skipped") << "\t42" << 42.0;
    QTest::newRow("second point ends it") << "1.2.3" << 1.2;
    QTest::newRow("point first") << "-.5" << -0.5;
    QTest::newRow("double sign") << "--1" << 0.0;
    // The prefix &H selects base 16: 1 * 16 + 15 = 31. In the next row &O selects base 8: 1 * 8 +
    // 7 = 15.
    QTest::newRow("hexadecimal") << "&H1F" << 31.0;
    QTest::newRow("octal") << "&O17" << 15.0;
    // Unicode counts these Arabic-Indic characters as decimal digits, so QChar::isDigit accepts
    // them. Val must go by 0 to 9 alone, or it would take them for a number.
    QTest::newRow("another script's digits") << QString::fromUtf8("\u0661\u0662") << 0.0;
    QTest::newRow("another script's digit ends it") << QString::fromUtf8("7\u0663") << 7.0;
}

// QCOMPARE allows doubles a tiny relative difference, so a value such as 1.2 need not match to the
// last bit.
void TestVb::val()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    QCOMPARE(Val(text), expected);
}

// The rows hold calls that have not been made yet. A conversion that throws must do so inside run,
// not while the table is being built.
void TestVb::conversions_data()
{
    QTest::addColumn<Call>("call");
    QTest::addColumn<QString>("expected");
    // The value is captured by copy because the Call runs after this function has returned. The
    // three helpers below do the same.
    auto cint = [](QVariant v) { return Call([v] { return QString::number(CInt(v)); }); };
    auto clng = [](QVariant v) { return Call([v] { return QString::number(CLng(v)); }); };
    auto cdbl = [](QVariant v) { return Call([v] { return num(CDbl(v)); }); };
    auto cstr = [](QVariant v) { return Call([v] { return CStr(v); }); };

    // An exact half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Format rounds
    // differently; there 2.5 with the pattern "0" gives 3.
    QTest::newRow("CInt half to even down") << cint(2.5) << "2";
    QTest::newRow("CInt half to even up") << cint(3.5) << "4";
    QTest::newRow("CInt negative half") << cint(-2.5) << "-2";
    QTest::newRow("CInt below half") << cint(1.4999) << "1";
    QTest::newRow("CInt of text") << cint(QStringLiteral("2.5")) << "2";
    // True is -1 as a number, not 1 as in C++. Format of True with the pattern "0" follows the
    // same rule.
    QTest::newRow("CInt of True") << cint(true) << "-1";
    QTest::newRow("CInt of text not a number") << cint(QStringLiteral("abc")) << "error: Type mismatch";
    QTest::newRow("CInt of Null") << cint(kNull) << "error: Invalid use of Null";
    // 3e9 lies above 2147483647, the largest 32-bit signed integer, and must be reported, not
    // wrapped around. CLng below takes 1e10, so its result has to be wider than 32 bits.
    QTest::newRow("CInt too large") << cint(3e9) << "error: Overflow";
    QTest::newRow("CLng half to even") << clng(0.5) << "0";
    QTest::newRow("CLng large") << clng(1e10) << "10000000000";
    // The separator is accepted first, then 1234.5 is rounded to the even neighbour, which is
    // 1234.
    QTest::newRow("CLng thousands text") << clng(QStringLiteral("1,234.50")) << "1234";

    QTest::newRow("CDbl thousands text") << cdbl(QStringLiteral("1,234.50")) << "1234.5";
    QTest::newRow("CDbl blanks around") << cdbl(QStringLiteral(" 12 ")) << "12";
    // Empty text is a type mismatch, neither 0 as with Val nor the Null error of the rows further
    // down. A caller with an optional field has to check for empty text first.
    QTest::newRow("CDbl empty text") << cdbl(QStringLiteral("")) << "error: Type mismatch";
    QTest::newRow("CDbl leading number only") << cdbl(QStringLiteral("12a")) << "error: Type mismatch";
    QTest::newRow("CDbl currency sign") << cdbl(QStringLiteral("$12")) << "error: Type mismatch";
    QTest::newRow("CDbl another script's digits") << cdbl(QString::fromUtf8("\u0661\u0662")) << "error: Type mismatch";
    // The second character is a full-width 2. One such digit spoils the whole text, although the
    // first character is an ordinary 1.
    QTest::newRow("CInt full-width digit") << cint(QString::fromUtf8("1\uff12")) << "error: Type mismatch";
    QTest::newRow("CDbl Null") << cdbl(kNull) << "error: Invalid use of Null";
    QTest::newRow("CDbl database Null") << cdbl(kDbNull) << "error: Invalid use of Null";
    // A date as a number is the count of days since 1899-12-30, with the time as a fraction of a
    // day. 2026-12-31 is day 46387, and 18:00 is 18 / 24 = 0.75. The CDate row "CDate from serial"
    // goes the opposite way.
    QTest::newRow("CDbl of a date") << cdbl(at(2026, 12, 31, 18)) << "46387.75";

    QTest::newRow("CStr fraction") << cstr(1.5) << "1.5";
    QTest::newRow("CStr tenth") << cstr(0.1) << "0.1";
    QTest::newRow("CStr whole") << cstr(100.0) << "100";
    // CStr shares Str's 15 significant digits, but has no blank in front and keeps the zero before
    // the point.
    QTest::newRow("CStr 15 digits") << cstr(1.0 / 3) << "0.333333333333333";
    QTest::newRow("CStr product") << cstr(123.45 * 1.1) << "135.795";
    // The exponent is written with at least two digits, hence 1E-05 and not 1E-5.
    QTest::newRow("CStr small") << cstr(0.00001) << "1E-05";
    // A float 0.1 widened to double is about 0.100000001490116, which 15 digits would show. The
    // type inside the QVariant therefore matters, and a single needs fewer digits.
    QTest::newRow("CStr single") << cstr(QVariant(0.1f)) << "0.1";
    QTest::newRow("CStr integer") << cstr(42) << "42";
    QTest::newRow("CStr True") << cstr(true) << "True";
    QTest::newRow("CStr False") << cstr(false) << "False";
    // Month and day are not padded, and the fixed month/day/year order is expected whatever the
    // regional settings of the machine.
    QTest::newRow("CStr date") << cstr(QDate(2026, 1, 5)) << "1/5/2026";
    QTest::newRow("CStr date and time") << cstr(at(2026, 1, 5, 15, 4, 5)) << "1/5/2026 3:04:05 PM";
    // A date at exactly midnight cannot be told from a date without a time, so no time is written.
    QTest::newRow("CStr midnight drops time") << cstr(at(2026, 1, 5)) << "1/5/2026";
    // The hour 0 is shown as 12 AM. A bare QTime has no date, and none is made up for it.
    QTest::newRow("CStr time only") << cstr(QTime(0, 30)) << "12:30:00 AM";
    QTest::newRow("CStr empty text") << cstr(QStringLiteral("")) << "";
    QTest::newRow("CStr Null") << cstr(kNull) << "error: Invalid use of Null";
    QTest::newRow("CStr database Null") << cstr(kDbNull) << "error: Invalid use of Null";
}

void TestVb::conversions()
{
    QFETCH(Call, call);
    QFETCH(QString, expected);
    QCOMPARE(run(call), expected);
}

// Text that spells no finite number: the conversions answer as they do for
// any other such text, never not-a-number or infinity, and IsNumeric
// answers without failing.
void TestVb::notFinite_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("val");
    QTest::addColumn<QString>("cdbl");
    // Val and CDbl part ways on words: Val finds no number in front and gives 0, CDbl reports a
    // mismatch. The C and Qt number parsers accept "nan" and "inf", so these words have to be kept
    // away from them.
    const QString mismatch = QStringLiteral("error: Type mismatch");
    const QString overflow = QStringLiteral("error: Overflow");
    QTest::newRow("nan") << "nan"
                         << "0" << mismatch;
    QTest::newRow("NaN") << "NaN"
                         << "0" << mismatch;
    QTest::newRow("nan with blanks") << " nan "
                                     << "0" << mismatch;
    QTest::newRow("inf") << "inf"
                         << "0" << mismatch;
    QTest::newRow("-inf") << "-inf"
                          << "0" << mismatch;
    QTest::newRow("Infinity") << "Infinity"
                              << "0" << mismatch;
    QTest::newRow("-Infinity") << "-Infinity"
                               << "0" << mismatch;
    QTest::newRow("INF") << "INF"
                         << "0" << mismatch;
    // This is spelled like a proper number but exceeds the range of a double, about 1.8e308. Here
    // both functions fail with Overflow, even Val, which otherwise answers 0 for what it cannot
    // read.
    QTest::newRow("1e999") << "1e999" << overflow << overflow;
    QTest::newRow("-1e999") << "-1e999" << overflow << overflow;
    // Val stops at the comma and gives 1, so it does not reach the exponent. CDbl skips the comma,
    // reads 1000e999 and overflows.
    QTest::newRow("1e999 with thousands") << "1,000e999"
                                          << "1" << overflow;
}

// The lambdas may capture by reference, since run calls them before the statement ends.
void TestVb::notFinite()
{
    QFETCH(QString, text);
    QFETCH(QString, val);
    QFETCH(QString, cdbl);
    QCOMPARE(run([&] { return num(Val(text)); }), val);
    QCOMPARE(run([&] { return num(CDbl(text)); }), cdbl);
    // IsNumeric goes through run as well, so that if it threw, the comparison would show the error
    // text.
    QCOMPARE(run([&] { return IsNumeric(text) ? QStringLiteral("numeric") : QStringLiteral("not numeric"); }),
             QStringLiteral("not numeric"));
}

// Pattern letters are read without regard to case. The hard cases are mm, which is month or
// minutes depending on its neighbours, and the hour, which depends on whether an AM/PM marker
// appears anywhere in the pattern.
void TestVb::formatDates_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");
    // Month and day differ, and so do hour, minute and second, so a swapped field shows in the
    // result. The hour 15 reveals whether the 12-hour clock is in use.
    const QVariant pm = at(2026, 12, 31, 15, 4, 5); // a Thursday afternoon
    // Month, day, hour, minute and second all have one digit, which shows whether a code pads with
    // a zero.
    const QVariant am = at(2026, 1, 5, 9, 7, 3); // single-digit month, day, hour
    const QVariant midnight = at(2026, 12, 31);

    QTest::newRow("mm/dd/yyyy") << am << "mm/dd/yyyy"
                                << "01/05/2026";
    QTest::newRow("mm/dd/yy") << am << "mm/dd/yy"
                              << "01/05/26";
    QTest::newRow("yyyy-mm-dd") << am << "yyyy-mm-dd"
                                << "2026-01-05";
    QTest::newRow("YYYY-MM-DD") << am << "YYYY-MM-DD"
                                << "2026-01-05";
    QTest::newRow("MM/dd/yyyy") << pm << "MM/dd/yyyy"
                                << "12/31/2026";
    QTest::newRow("yyyy/mm/dd") << am << "yyyy/mm/dd"
                                << "2026/01/05";
    QTest::newRow("MM/yyyy") << pm << "MM/yyyy"
                             << "12/2026";
    // The marker at the end changes the hour code at the front: 15 becomes 03. The whole pattern
    // must be searched for a marker before the hour is written.
    QTest::newRow("hh:mm:ss AM/PM") << pm << "hh:mm:ss AM/PM"
                                    << "03:04:05 PM";
    QTest::newRow("hh:mm:ss AM/PM morning") << am << "hh:mm:ss AM/PM"
                                            << "09:07:03 AM";
    QTest::newRow("hh:mm AM/PM") << pm << "hh:mm AM/PM"
                                 << "03:04 PM";
    QTest::newRow("h:mm AM/PM") << am << "h:mm AM/PM"
                                << "9:07 AM";
    QTest::newRow("h:mm am/pm") << pm << "h:mm am/pm"
                                << "3:04 pm";
    // On the 12-hour clock the hours 0 and 12 are both written 12; a plain remainder of 12 would
    // show 0:30 AM here.
    QTest::newRow("half past midnight") << QVariant(at(2026, 1, 5, 0, 30)) << "h:mm AM/PM"
                                        << "12:30 AM";
    QTest::newRow("noon") << QVariant(at(2026, 1, 5, 12)) << "h:mm AM/PM"
                          << "12:00 PM";
    QTest::newRow("HH:mm:ss is 24-hour") << pm << "HH:mm:ss"
                                         << "15:04:05";
    QTest::newRow("HH:mm:ss AMPM") << pm << "HH:mm:ss AMPM"
                                   << "03:04:05 PM";
    QTest::newRow("date and time") << pm << "mm/dd/yyyy hh:mm:ss AM/PM"
                                   << "12/31/2026 03:04:05 PM";
    // The same two letters mean the month at the start, giving 12, and the minutes after HH,
    // giving 04.
    QTest::newRow("upper case, MM after HH is minutes") << pm << "MM/DD/YYYY HH:MM:SS AM/PM"
                                                        << "12/31/2026 03:04:05 PM";
    // No hour comes first here, so it is the ss that follows that makes mm the minutes. The
    // decision needs a look ahead as well as back.
    QTest::newRow("mm before ss is minutes") << pm << "mm:ss"
                                             << "04:05";
    QTest::newRow("nn is minutes") << am << "n:ss"
                                   << "7:03";
    // A zero in a date pattern is copied as it stands. Only hh is filled in, which gives 03:00:00
    // for 15:04:05.
    QTest::newRow("whole hour") << pm << "hh:00:00 AM/PM"
                                << "03:00:00 PM";
    QTest::newRow("mmmm dd, yyyy") << pm << "mmmm dd, yyyy"
                                   << "December 31, 2026";
    QTest::newRow("MMMM DD, YYYY") << am << "MMMM DD, YYYY"
                                   << "January 05, 2026";
    QTest::newRow("mmm d, yyyy") << am << "mmm d, yyyy"
                                 << "Jan 5, 2026";
    QTest::newRow("day names") << pm << "ddd dddd"
                               << "Thu Thursday";
    // Outside quotes the D and the y of "Day" would be read as date codes. The quotes themselves
    // do not appear in the result.
    QTest::newRow("quoted text") << pm << "\"Day \"d"
                                 << "Day 31";
    // Named formats have to be recognized before single letters are, since "long date" itself
    // contains d. The names too are accepted in either case.
    QTest::newRow("long date") << pm << "long date"
                               << "Thursday, December 31, 2026";
    QTest::newRow("Long Date") << pm << "Long Date"
                               << "Thursday, December 31, 2026";
    QTest::newRow("Short Date") << am << "Short Date"
                                << "1/5/2026";
    QTest::newRow("Medium Date") << am << "Medium Date"
                                 << "05-Jan-26";
    QTest::newRow("General Date") << pm << "General Date"
                                  << "12/31/2026 3:04:05 PM";
    QTest::newRow("General Date at midnight") << midnight << "General Date"
                                              << "12/31/2026";
    QTest::newRow("Long Time") << pm << "Long Time"
                               << "3:04:05 PM";
    // Medium Time pads the hour, 03:04 PM, while Long Time above does not, 3:04:05 PM.
    QTest::newRow("Medium Time") << pm << "Medium Time"
                                 << "03:04 PM";
    QTest::newRow("Short Time") << pm << "Short Time"
                                << "15:04";
    // A QDate counts as midnight, so time codes give zeros and not blanks.
    QTest::newRow("QDate") << QVariant(QDate(2026, 12, 31)) << "mm/dd/yyyy hh:mm"
                           << "12/31/2026 00:00";
    QTest::newRow("date text") << QVariant("12/12/2026") << "yyyy-mm-dd"
                               << "2026-12-12";
    QTest::newRow("stored date-time text") << QVariant("2026-12-12 03:40:00") << "mm/dd/yyyy hh:mm:ss AM/PM"
                                           << "12/12/2026 03:40:00 AM";
    // Text that cannot be read as a date comes back unchanged, without an error, so a caller may
    // pass a column that mixes dates and words.
    QTest::newRow("text that is no date") << QVariant("pending") << "mm/dd/yyyy"
                                          << "pending";
    QTest::newRow("empty text") << QVariant("") << "mm/dd/yyyy"
                                << "";
    // Null gives empty text here, where CStr and CDate fail. Display code can thus format a column
    // without testing it for Null.
    QTest::newRow("Null") << kNull << "mm/dd/yyyy"
                          << "";
    QTest::newRow("database Null") << kDbNull << "mm/dd/yyyy"
                                   << "";
    // An empty pattern gives the same text as General Date, including the rule that midnight is
    // left out.
    QTest::newRow("no pattern") << pm << ""
                                << "12/31/2026 3:04:05 PM";
    // This variant does have a type and is not kNull, but the date inside is invalid. It has to
    // give empty text too.
    QTest::newRow("no date (invalid QDateTime)") << QVariant(QDateTime()) << "mm/dd/yyyy"
                                                 << "";
}

// Called without run, as no row expects an error; Format must answer even for Null.
void TestVb::formatDates()
{
    QFETCH(QVariant, value);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(Format(value, pattern), expected);
}

// In a pattern 0 is a digit that is written even when it is zero, and # one that is written only
// when needed. Rounding goes by the decimal digits a user would see, with halves away from zero.
void TestVb::formatNumbers_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");
    QTest::newRow("grouped") << QVariant(1234.5) << "#,##0.00"
                             << "1,234.50";
    QTest::newRow("grouped negative") << QVariant(-1234.5) << "#,##0.00"
                                      << "-1,234.50";
    QTest::newRow("grouped zero") << QVariant(0) << "#,##0.00"
                                  << "0.00";
    QTest::newRow("grouped millions") << QVariant(1234567.891) << "##,##0.00"
                                      << "1,234,567.89";
    QTest::newRow("grouped long pattern") << QVariant(12.5) << "###,###,##0.00"
                                          << "12.50";
    QTest::newRow("half a cent rounds up") << QVariant(0.005) << "0.00"
                                           << "0.01";
    // The nearest double to 1.005 is slightly below it, about 1.00499999999999989, so rounding the
    // binary value would give 1.00. The decimal form has to be rounded instead. 2.675 in the next
    // row is a case of the same kind.
    QTest::newRow("rounds the typed amount") << QVariant(1.005) << "0.00"
                                             << "1.01";
    QTest::newRow("rounds 2.675") << QVariant(2.675) << "0.00"
                                  << "2.68";
    // Rounding turns three whole digits into four, 999.995 into 1000.00. The separators can
    // therefore be placed only after rounding.
    QTest::newRow("carry into thousands") << QVariant(999.995) << "#,##0.00"
                                          << "1,000.00";
    QTest::newRow("half away from zero") << QVariant(2.5) << "0"
                                         << "3";
    QTest::newRow("negative half away from zero") << QVariant(-2.5) << "0"
                                                  << "-3";
    QTest::newRow("half up to one") << QVariant(0.5) << "0"
                                    << "1";
    // The sign is decided after rounding: -0.001 becomes 0.00, and a minus in front of zero would
    // mislead.
    QTest::newRow("tiny negative shows no minus") << QVariant(-0.001) << "0.00"
                                                  << "0.00";
    QTest::newRow("whole grouped") << QVariant(1234.5) << "#,##0"
                                   << "1,235";
    QTest::newRow("00") << QVariant(5) << "00"
                        << "05";
    QTest::newRow("000") << QVariant(5) << "000"
                         << "005";
    QTest::newRow("0000") << QVariant(12) << "0000"
                          << "0012";
    // The number of places is a minimum. Digits beyond it are written in full and not cut off.
    QTest::newRow("more digits than places") << QVariant(12345) << "00"
                                             << "12345";
    QTest::newRow("#.## fraction") << QVariant(12.5) << "#.##"
                                   << "12.5";
    // The # places behind the point drop out, but the point is part of the pattern and stays. With
    // zero, in the next row, the point is all that is left.
    QTest::newRow("#.## whole keeps point") << QVariant(12) << "#.##"
                                            << "12.";
    QTest::newRow("#.## zero is a lone point") << QVariant(0) << "####.##"
                                               << ".";
    QTest::newRow("#.## below one") << QVariant(0.5) << "#.##"
                                    << ".5";
    QTest::newRow("####.00") << QVariant(12.5) << "####.00"
                             << "12.50";
    QTest::newRow("###0.00") << QVariant(12.5) << "###0.00"
                             << "12.50";
    QTest::newRow("###00.00 pads") << QVariant(4) << "###00.00"
                                   << "04.00";
    QTest::newRow("###00.00 no grouping") << QVariant(1234.5) << "###00.00"
                                          << "1234.50";
    // Without a 0 in the pattern a zero has no digit to show, so the result is empty, not "0".
    QTest::newRow("#,### zero is empty") << QVariant(0) << "#,###"
                                         << "";
    QTest::newRow("#,### groups") << QVariant(1234567) << "#,###"
                                  << "1,234,567";
    // The letters are copied as plain text, although h is the hour code in a date pattern. A
    // number must not be taken for a date because of them.
    QTest::newRow("letters around a number") << QVariant(1500) << "Php #,##0.00"
                                             << "Php 1,500.00";
    // Digits fill the places from the right and text between the places stays where it is. The
    // value is written as a double because it does not fit a 32-bit int.
    QTest::newRow("text in the middle") << QVariant(5551234567.0) << "(###) ###-####"
                                        << "(555) 123-4567";
    // The minus goes in front of the whole result, before the leading text of the pattern.
    QTest::newRow("currency sign before minus") << QVariant(-5) << "$#,##0.00"
                                                << "-$5.00";
    // A second section after the semicolon takes over the negative numbers. It is given the value
    // without its sign, so the parentheses stand in for the minus.
    QTest::newRow("negative section") << QVariant(-5) << "0.00;(0.00)"
                                      << "(5.00)";
    // The third section is for zero. It may hold quoted text alone, without a place for a digit.
    QTest::newRow("zero section") << QVariant(0) << "0.00;(0.00);\"nil\""
                                  << "nil";
    QTest::newRow("Standard") << QVariant(1234.5) << "Standard"
                              << "1,234.50";
    QTest::newRow("Fixed") << QVariant(1234.5) << "Fixed"
                           << "1234.50";
    QTest::newRow("Currency") << QVariant(1234.5) << "Currency"
                              << "$1,234.50";
    QTest::newRow("Currency negative") << QVariant(-1234.5) << "Currency"
                                       << "($1,234.50)";
    // The value is multiplied by 100 first: 0.125 becomes 12.5, then gets two decimals.
    QTest::newRow("Percent") << QVariant(0.125) << "Percent"
                             << "12.50%";
    // Text that reads as a number, separators included, is formatted like one. Other text, in the
    // next row, is returned as it is.
    QTest::newRow("numeric text") << QVariant("1,234.5") << "#,##0.00"
                                  << "1,234.50";
    QTest::newRow("text that is no number") << QVariant("abc") << "#,###"
                                            << "abc";
    // Empty text stays empty and does not become 0.00, so a blank field is not shown as an amount.
    QTest::newRow("empty text") << QVariant("") << "0.00"
                                << "";
    QTest::newRow("Null") << kNull << "#,##0.00"
                          << "";
    QTest::newRow("True") << QVariant(true) << "0"
                          << "-1";
    QTest::newRow("no pattern, number") << QVariant(1.5) << ""
                                        << "1.5";
    // Without a pattern the result is what CStr gives, so True is a word here and -1 in the row
    // above with the pattern "0".
    QTest::newRow("no pattern, boolean") << QVariant(true) << ""
                                         << "True";
    QTest::newRow("no pattern, text") << QVariant("abc") << ""
                                      << "abc";
}

void TestVb::formatNumbers()
{
    QFETCH(QVariant, value);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(Format(value, pattern), expected);
}

// Positions count from 1, not from 0 as in QString. Reaching past the end shortens the result,
// while a negative length or a position of zero is an error.
void TestVb::strings_data()
{
    QTest::addColumn<Call>("call");
    QTest::addColumn<QString>("expected");
    auto n = [](int v) { return QString::number(v); };

    // Only blanks are cut: the last one goes, then the tab stops the trimming. QString::trimmed
    // would take the tab as well.
    QTest::newRow("Trim spaces only") << Call([] { return Trim(QStringLiteral("  a b \t ")); }) << "a b \t";
    QTest::newRow("LTrim") << Call([] { return LTrim(QStringLiteral("  a ")); }) << "a ";
    QTest::newRow("RTrim") << Call([] { return RTrim(QStringLiteral(" a  ")); }) << " a";
    QTest::newRow("Left") << Call([] { return Left(QStringLiteral("abc"), 2); }) << "ab";
    QTest::newRow("Left past end") << Call([] { return Left(QStringLiteral("abc"), 5); }) << "abc";
    QTest::newRow("Left negative") << Call([] { return Left(QStringLiteral("abc"), -1); }) << kBadArg;
    QTest::newRow("Right") << Call([] { return Right(QStringLiteral("abc"), 2); }) << "bc";
    QTest::newRow("Right past end") << Call([] { return Right(QStringLiteral("abc"), 9); }) << "abc";
    // Counting from 1, the second character is b, and three characters from there are "bcd".
    QTest::newRow("Mid with length") << Call([] { return Mid(QStringLiteral("abcdef"), 2, 3); }) << "bcd";
    QTest::newRow("Mid to the end") << Call([] { return Mid(QStringLiteral("abcdef"), 4); }) << "def";
    QTest::newRow("Mid past end") << Call([] { return Mid(QStringLiteral("abc"), 5, 2); }) << "";
    QTest::newRow("Mid from zero") << Call([] { return Mid(QStringLiteral("abc"), 0); }) << kBadArg;
    QTest::newRow("UCase") << Call([] { return UCase(QStringLiteral("Niño")); }) << "NIÑO";
    QTest::newRow("InStr") << Call([n] { return n(InStr(QStringLiteral("abcabc"), QStringLiteral("c"))); }) << "3";
    // The search starts at the fourth character, but the answer 6 is counted from the start of the
    // text, not from where the search began.
    QTest::newRow("InStr from start") << Call([n] { return n(InStr(4, QStringLiteral("abcabc"), QStringLiteral("c"))); })
                                      << "6";
    QTest::newRow("InStr not found") << Call([n] { return n(InStr(QStringLiteral("abc"), QStringLiteral("z"))); }) << "0";
    QTest::newRow("InStr is case-sensitive") << Call([n] { return n(InStr(QStringLiteral("abc"), QStringLiteral("B"))); })
                                             << "0";
    // Empty search text is found at once, at position 1. In an empty text, as in the next row, the
    // answer for a real search is 0.
    QTest::newRow("InStr empty find") << Call([n] { return n(InStr(QStringLiteral("abc"), QString())); }) << "1";
    QTest::newRow("InStr in empty text") << Call([n] { return n(InStr(QString(), QStringLiteral("a"))); }) << "0";
    QTest::newRow("InStr start zero") << Call([n] { return n(InStr(0, QStringLiteral("abc"), QStringLiteral("a"))); })
                                      << kBadArg;
    QTest::newRow("String of a character") << Call([] { return String(3, QChar(u'*')); }) << "***";
    QTest::newRow("String of a text takes its first") << Call([] { return String(2, QStringLiteral("xy")); }) << "xx";
}

void TestVb::strings()
{
    QFETCH(Call, call);
    QFETCH(QString, expected);
    QCOMPARE(run(call), expected);
}

// Each row states both answers, so a value that one predicate accepts is also tried on the other.
void TestVb::predicates_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("numeric");
    QTest::addColumn<bool>("date");
    QTest::newRow("blanks around") << QVariant(" 12 ") << true << false;
    QTest::newRow("thousands") << QVariant("1,000") << true << false;
    QTest::newRow("exponent") << QVariant("1e3") << true << false;
    QTest::newRow("negative fraction") << QVariant("-1.5") << true << false;
    QTest::newRow("hexadecimal") << QVariant("&H1F") << true << false;
    // Val would read 12 from this text, but IsNumeric looks at the whole text, as CDbl does.
    QTest::newRow("trailing letter") << QVariant("12a") << false << false;
    QTest::newRow("empty text") << QVariant("") << false << false;
    QTest::newRow("lone point") << QVariant(".") << false << false;
    QTest::newRow("lone minus") << QVariant("-") << false << false;
    QTest::newRow("currency sign") << QVariant("$12") << false << false;
    QTest::newRow("month first") << QVariant("12/31/2026") << false << true;
    QTest::newRow("two-digit year") << QVariant("12/31/26") << false << true;
    QTest::newRow("year first") << QVariant("2026-12-31") << false << true;
    QTest::newRow("with time") << QVariant("12/31/2026 3:04:05 PM") << false << true;
    QTest::newRow("stored date-time") << QVariant("2026-12-12 03:40:00") << false << true;
    QTest::newRow("month name") << QVariant("Dec 31, 2026") << false << true;
    QTest::newRow("long date") << QVariant("Thursday, December 31, 2026") << false << true;
    // A time without a date counts as a date, in line with CDate, which accepts the same text.
    QTest::newRow("time alone") << QVariant("3:04 PM") << false << true;
    // Having the shape of a date is not enough. The fields are checked against the calendar, so
    // February 30 and hour 25 below fail as well.
    QTest::newRow("month 13") << QVariant("13/45/2026") << false << false;
    QTest::newRow("February 30") << QVariant("2/30/2026") << false << false;
    QTest::newRow("hour 25") << QVariant("25:00") << false << false;
    QTest::newRow("QDate") << QVariant(QDate(2026, 12, 31)) << false << true;
    QTest::newRow("integer") << QVariant(42) << true << false;
    QTest::newRow("boolean") << QVariant(true) << true << false;
    // The variant holds a double, yet the answer is false. Looking at the type is not enough; the
    // value has to be finite.
    QTest::newRow("computed not-a-number") << QVariant(std::numeric_limits<double>::quiet_NaN()) << false << false;
    QTest::newRow("computed infinity") << QVariant(-std::numeric_limits<double>::infinity()) << false << false;
    QTest::newRow("never assigned") << kNull << false << false;
    QTest::newRow("database Null") << kDbNull << false << false;
}

// Neither call goes through run: for Null and for unreadable text the predicates must answer
// false, not throw.
void TestVb::predicates()
{
    QFETCH(QVariant, value);
    QFETCH(bool, numeric);
    QFETCH(bool, date);
    QCOMPARE(IsNumeric(value), numeric);
    QCOMPARE(IsDate(value), date);
}

// DateAdd moves along the calendar, DateDiff counts the borders crossed and not the time elapsed,
// and DateSerial carries fields that are out of range into the next larger one.
void TestVb::dates_data()
{
    QTest::addColumn<Call>("call");
    QTest::addColumn<QString>("expected");
    // The copy made by [=] takes only the pointer of the interval. That holds because the rows
    // pass string literals, which live as long as the program.
    auto add = [](const char* i, double n, QVariant d) { return Call([=] { return stamp(DateAdd(i, n, d)); }); };
    auto diff = [](const char* i, QVariant a, QVariant b) {
        return Call([=] { return QString::number(DateDiff(i, a, b)); });
    };
    auto serial = [](int y, int m, int d) { return Call([=] { return day(DateSerial(y, m, d)); }); };
    auto part = [](const char* i, QVariant d) { return Call([=] { return QString::number(DatePart(i, d)); }); };
    auto cdate = [](QVariant v) { return Call([=] { return stamp(CDate(v)); }); };

    // There is no February 31, so the day is drawn back to the last of the month and does not
    // spill into March.
    QTest::newRow("add month clamps to month end") << add("m", 1, QDate(2026, 1, 31)) << "2026-02-28 00:00:00";
    QTest::newRow("add month into leap February") << add("m", 1, QDate(2024, 1, 31)) << "2024-02-29 00:00:00";
    QTest::newRow("add year from February 29") << add("yyyy", 1, QDate(2024, 2, 29)) << "2025-02-28 00:00:00";
    // A quarter is three months: November 30 leads to February 30, which is drawn back to February
    // 28.
    QTest::newRow("add quarter") << add("q", 1, QDate(2026, 11, 30)) << "2027-02-28 00:00:00";
    QTest::newRow("subtract a day") << add("d", -1, QDate(2026, 3, 1)) << "2026-02-28 00:00:00";
    QTest::newRow("add weeks") << add("ww", 2, QDate(2026, 12, 25)) << "2027-01-08 00:00:00";
    QTest::newRow("add hours over midnight") << add("h", 10, at(2026, 12, 31, 20)) << "2027-01-01 06:00:00";
    QTest::newRow("subtract minutes over midnight") << add("n", -30, at(2026, 1, 1, 0, 10)) << "2025-12-31 23:40:00";
    QTest::newRow("add seconds") << add("s", 90, at(2026, 1, 1, 23, 59)) << "2026-01-02 00:00:30";
    QTest::newRow("add to date text") << add("d", 1, QStringLiteral("12/31/2026")) << "2027-01-01 00:00:00";
    QTest::newRow("add unknown interval") << add("x", 1, QDate(2026, 1, 1)) << kBadArg;
    QTest::newRow("add to Null") << add("d", 1, kNull) << "error: Invalid use of Null";

    // One day apart, but a new year begins in between, so the answer is 1. The next row spans 364
    // days within one year and gives 0.
    QTest::newRow("years across year end") << diff("yyyy", QDate(2026, 12, 31), QDate(2027, 1, 1)) << "1";
    QTest::newRow("years within a year") << diff("yyyy", QDate(2026, 1, 1), QDate(2026, 12, 31)) << "0";
    QTest::newRow("quarters") << diff("q", QDate(2026, 3, 31), QDate(2026, 4, 1)) << "1";
    QTest::newRow("months across month end") << diff("m", QDate(2026, 1, 31), QDate(2026, 2, 1)) << "1";
    QTest::newRow("months within a month") << diff("m", QDate(2026, 2, 1), QDate(2026, 2, 28)) << "0";
    // Only two minutes lie between the two, but midnight does too. The time of day has to be
    // dropped before the days are subtracted.
    QTest::newRow("days by date") << diff("d", at(2026, 1, 1, 23, 59), at(2026, 1, 2, 0, 1)) << "1";
    QTest::newRow("days backwards") << diff("d", QDate(2027, 1, 1), QDate(2026, 12, 31)) << "-1";
    QTest::newRow("hours by boundary") << diff("h", at(2026, 1, 1, 1, 59), at(2026, 1, 1, 2)) << "1";
    QTest::newRow("minutes by boundary") << diff("n", at(2026, 1, 1, 10, 0, 59), at(2026, 1, 1, 10, 1)) << "1";
    QTest::newRow("seconds") << diff("s", at(2026, 1, 1, 23, 59, 59), at(2026, 1, 2)) << "1";
    // For "ww" a week begins on Sunday, so the answer is the number of Sundays after the first
    // date, up to and including the second.
    QTest::newRow("Saturday to Sunday crosses a week") << diff("ww", QDate(2026, 1, 3), QDate(2026, 1, 4)) << "1";
    QTest::newRow("Sunday to Saturday stays in it") << diff("ww", QDate(2026, 1, 4), QDate(2026, 1, 10)) << "0";
    // For "w" whole spans of seven days are counted: 13 days hold one. "ww" would give 2 for these
    // dates, for the Sundays January 4 and 11.
    QTest::newRow("whole weeks") << diff("w", QDate(2026, 1, 3), QDate(2026, 1, 16)) << "1";
    QTest::newRow("diff of date texts") << diff("d", QStringLiteral("12/31/2026"), QStringLiteral("2027-01-02")) << "2";

    QTest::newRow("serial month 13") << serial(2026, 13, 1) << "2027-01-01";
    // Day 0 is the day before the first, so this gives the last day of February. In the leap year
    // 2024 below it is the 29th.
    QTest::newRow("serial day 0") << serial(2026, 3, 0) << "2026-02-28";
    QTest::newRow("serial day 0 leap year") << serial(2024, 3, 0) << "2024-02-29";
    QTest::newRow("serial day 32") << serial(2026, 1, 32) << "2026-02-01";
    QTest::newRow("serial month 0") << serial(2026, 0, 1) << "2025-12-01";
    // Two-digit years are placed in a century: 26 becomes 2026, while 45 in the next row becomes
    // 1945. The border lies somewhere between them.
    QTest::newRow("serial two-digit year") << serial(26, 1, 1) << "2026-01-01";
    QTest::newRow("serial two-digit year last century") << serial(45, 1, 1) << "1945-01-01";

    QTest::newRow("weekday Sunday") << Call([] { return QString::number(Weekday(QDate(2026, 1, 4))); }) << "1";
    QTest::newRow("weekday Saturday") << Call([] { return QString::number(Weekday(QDate(2026, 1, 10))); }) << "7";
    // Week 1 is the one that holds January 1, a Thursday in 2026, and Sunday January 4 opens week
    // 2. QDate::weekNumber follows ISO 8601 and would give 1.
    QTest::newRow("week of year") << part("ww", QDate(2026, 1, 4)) << "2";
    QTest::newRow("quarter") << part("q", QDate(2026, 11, 30)) << "4";
    QTest::newRow("day of year") << part("y", QDate(2026, 12, 31)) << "365";
    // The accessors take stored text directly. Six different values show that no two of them are
    // mixed up.
    QTest::newRow("parts of a stored text") << Call([] {
        const QVariant v(QStringLiteral("2026-12-12 03:40:09"));
        return QStringLiteral("%1 %2 %3 %4 %5 %6").arg(Year(v)).arg(Month(v)).arg(Day(v)).arg(Hour(v)).arg(Minute(v)).arg(Second(v));
    }) << "2026 12 12 3 40 9";
    QTest::newRow("month name") << Call([] { return MonthName(2); }) << "February";
    QTest::newRow("month name short") << Call([] { return MonthName(2, true); }) << "Feb";
    QTest::newRow("month name 13") << Call([] { return MonthName(13); }) << kBadArg;

    QTest::newRow("CDate two-digit year") << cdate(QStringLiteral("12/31/26")) << "2026-12-31 00:00:00";
    QTest::newRow("CDate month name and time") << cdate(QStringLiteral("Dec 31, 2026 3:04 PM")) << "2026-12-31 15:04:00";
    QTest::newRow("CDate midnight as 12 AM") << cdate(QStringLiteral("12/31/2026 12:00:00 AM")) << "2026-12-31 00:00:00";
    // A time alone falls on day zero of the date count, 1899-12-30, so its serial number is a bare
    // fraction of a day.
    QTest::newRow("CDate time alone") << cdate(QStringLiteral("3:04 PM")) << "1899-12-30 15:04:00";
    QTest::newRow("CDate from serial") << cdate(46387.75) << "2026-12-31 18:00:00";
    QTest::newRow("CDate of text") << cdate(QStringLiteral("abc")) << "error: Type mismatch";
    QTest::newRow("CDate of Null") << cdate(kNull) << "error: Invalid use of Null";
    QTest::newRow("DateValue") << Call([] { return day(DateValue(QStringLiteral("12/31/2026 3:04:05 PM"))); })
                               << "2026-12-31";
    QTest::newRow("TimeValue") << Call([] { return TimeValue(QStringLiteral("12/31/2026 3:04:05 PM")).toString(); })
                               << "15:04:05";
}

// Every result, be it a date, a number or an error, has been turned into text by its Call, so one
// comparison serves them all.
void TestVb::dates()
{
    QFETCH(Call, call);
    QFETCH(QString, expected);
    QCOMPARE(run(call), expected);
}

// No window or pointer is involved, so a QCoreApplication is enough and the tests run without a
// display.
QTEST_GUILESS_MAIN(TestVb)
#include "test_vb.moc"
