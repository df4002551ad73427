/*
 * Provides Visual Basic's conversions, string functions and date functions on top of Qt types. A
 * variant is first tested for Null, then handled by its type, and text is read by parseNumber or
 * parseDateText. Date functions turn their argument into a Stamp, a plain date and time without a
 * time zone, work on that and convert back at the end. The helpers in detail carry the rules that
 * the public functions share, such as the day numbering and the text forms. Bad input ends in a
 * VbError with a Visual Basic error number, except in the functions that merely ask whether a
 * value is a number or a date.
 */
#include "platform/vb/vb.h"
#include "platform/vb/vb_p.h"

#include <QRegularExpression>

#include <charconv>
#include <climits>
#include <cmath>
#include <optional>

namespace vb {

namespace detail {

// Being marked as not returning, these helpers may stand as the last statement of a function with
// a result, as in toStamp and DateDiff.
[[noreturn]] void typeMismatch() { throw VbError(13, "Type mismatch"); }
[[noreturn]] void invalidNull() { throw VbError(94, "Invalid use of Null"); }
[[noreturn]] void overflow() { throw VbError(6, "Overflow"); }

// Numbers are written in the digits 0 to 9; another script's digits are not
// a number (and would not convert).
bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }
[[noreturn]] void badArgument() { throw VbError(5, "Invalid procedure call or argument"); }

// Day 0 of the date serials. It also stands for "no date" in a value that is just a time, and
// generalDate relies on that.
const QDate kZeroDate(1899, 12, 30);

const char* const kMonthNames[] = {"January", "February", "March", "April", "May", "June",
                                   "July", "August", "September", "October", "November", "December"};
const char* const kDayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

int typeId(const QVariant& v) { return v.metaType().id(); }

// Null is a variant without a value, a typed database Null, or Qt's
// "no date" (an invalid QDate, QTime or QDateTime).
bool isNullValue(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return true;
    // An invalid date or time can sit in a variant that does hold a value, so the test above does
    // not settle it.
    switch (typeId(v)) {
    case QMetaType::QDate:
        return !v.toDate().isValid();
    case QMetaType::QTime:
        return !v.toTime().isValid();
    case QMetaType::QDateTime:
        return !v.toDateTime().isValid();
    default:
        return false;
    }
}

bool isDateType(const QVariant& v)
{
    const int t = typeId(v);
    return t == QMetaType::QDate || t == QMetaType::QDateTime || t == QMetaType::QTime;
}

// Bool is left out on purpose: True counts as -1 here, while Qt would convert it to 1, so callers
// handle it separately.
bool isNumberType(const QVariant& v)
{
    switch (typeId(v)) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool isTextType(const QVariant& v)
{
    const int t = typeId(v);
    return t == QMetaType::QString || t == QMetaType::QByteArray || t == QMetaType::QChar;
}

// General number text: the given significant digits, exponent form below
// 1E-04 and from 1E+<digits> up, as printf's %G does.
QString numberText(double v, int digits)
{
    // Zero is answered early so that a negative zero does not come out as "-0"; not-a-number is
    // shown as 0 too.
    if (v == 0 || std::isnan(v))
        return QStringLiteral("0");
    char buf[64];
    // to_chars ignores the locale, so the decimal point is always a dot. With 15 digits 0.1 + 0.2
    // reads "0.3", and 1e15 turns into "1E+15".
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, digits);
    QString s = QString::fromLatin1(buf, int(r.ptr - buf));
    s.replace(QLatin1Char('e'), QLatin1Char('E'));
    return s;
}

// Strict reading of a whole text as a number, as the conversions do:
// surrounding blanks, a sign, digits with thousands commas, a decimal point,
// an exponent; or &H / &O integers.
std::optional<double> parseNumber(const QString& text)
{
    QString s = text;
    int b = 0, e = int(s.size());
    auto blank = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
    while (b < e && blank(s[b]))
        ++b;
    while (e > b && blank(s[e - 1]))
        --e;
    s = s.mid(b, e - b);
    if (s.isEmpty())
        return std::nullopt;

    // The digits are read as unsigned, so "&HFFFF" is 65535. A sign in front of the & is not
    // accepted, since this branch looks at the first character.
    if (s.size() > 2 && s[0] == u'&') {
        const QChar kind = s[1].toUpper();
        const int base = kind == u'H' ? 16 : kind == u'O' ? 8
                                                          : 0;
        if (!base)
            return std::nullopt;
        bool ok = false;
        const qulonglong n = s.mid(2).toULongLong(&ok, base);
        if (!ok)
            return std::nullopt;
        return double(n);
    }

    QString clean;
    int i = 0;
    const int n = int(s.size());
    if (s[i] == u'+' || s[i] == u'-')
        clean += s[i++];
    int digits = 0;
    if (i < n && isAsciiDigit(s[i])) {
        // Commas are dropped wherever they stand after the first digit, without a look at the
        // grouping: "1,23" reads as 123. This is looser than entry::withoutThousandsMarks.
        while (i < n && (isAsciiDigit(s[i]) || s[i] == u',')) {
            if (s[i] != u',') {
                clean += s[i];
                ++digits;
            }
            ++i;
        }
    }
    if (i < n && s[i] == u'.') {
        clean += s[i++];
        while (i < n && isAsciiDigit(s[i])) {
            clean += s[i++];
            ++digits;
        }
    }
    if (!digits)
        return std::nullopt;
    if (i < n && QStringLiteral("eEdD").contains(s[i])) {
        clean += u'e';
        ++i;
        if (i < n && (s[i] == u'+' || s[i] == u'-'))
            clean += s[i++];
        int expDigits = 0;
        while (i < n && isAsciiDigit(s[i])) {
            clean += s[i++];
            ++expDigits;
        }
        if (!expDigits)
            return std::nullopt;
    }
    // Anything left over makes the whole text no number: "12abc" is refused here, where Val would
    // give 12.
    if (i != n)
        return std::nullopt;
    bool ok = false;
    // The form has been checked by now, so a failure means a magnitude a double cannot hold.
    // "1e999" therefore throws instead of returning nothing, and IsNumeric has to catch that.
    const double v = clean.toDouble(&ok);
    if (!ok)
        overflow();
    return v;
}

// ---- dates ---------------------------------------------------------------

double toSerial(const Stamp& s)
{
    const qint64 days = kZeroDate.daysTo(s.date);
    const double frac = s.time.msecsSinceStartOfDay() / 86400000.0;
    // The fraction counts away from zero on both sides of day 0: 6:00 on 29 December 1899 is
    // -1.25, not -0.75. fromSerial must mirror this.
    return days >= 0 ? double(days) + frac : double(days) - frac;
}

Stamp fromSerial(double x)
{
    // Infinity and not-a-number have to stop here, before the conversions to integers below.
    if (!std::isfinite(x) || std::fabs(x) > 3e6)
        overflow();
    double whole = std::trunc(x);
    qint64 ms = std::llround(std::fabs(x - whole) * 86400000.0);
    // Rounding to milliseconds can fill up the day. The extra day goes away from zero, as the
    // fraction does: a hair short of -2 has whole part -1 and must become -2.
    if (ms >= 86400000) {
        ms = 0;
        whole += x < 0 ? -1 : 1;
    }
    return {kZeroDate.addDays(qint64(whole)), QTime::fromMSecsSinceStartOfDay(int(ms))};
}

// The window runs from 1930 to 2029: 29 gives 2029 and 30 gives 1930.
int twoDigitYear(int y) { return y < 30 ? 2000 + y : 1900 + y; }

int yearFrom(const QString& text)
{
    const int y = text.toInt();
    // The length of the text decides, not its value: "05" is 2005, while "0005" stays 5 and is
    // refused later as a year below 100.
    return text.size() <= 2 ? twoDigitYear(y) : y;
}

int monthFromName(const QString& name)
{
    // Three letters tell the twelve months apart, so short and full names share one lookup. An
    // unknown name gives 0, which makes no valid date.
    const QString n = name.left(3).toLower();
    for (int m = 0; m < 12; ++m)
        if (QString::fromLatin1(kMonthNames[m]).left(3).toLower() == n)
            return m + 1;
    return 0;
}

// The time part of a date text, captured as hour, minute, second,
// fraction, AM/PM designator (five groups).
const QString kTimePart = QStringLiteral(
    R"((\d{1,2})(?::(\d{1,2}))?(?::(\d{1,2})(?:\.(\d+))?)?\s*([AaPp][Mm]?)?)");
// One captured group, the month name; the inner brackets must stay non-capturing, because
// parseDateText counts groups by position.
const QString kMonthPart = QStringLiteral(
    R"((jan(?:uary)?|feb(?:ruary)?|mar(?:ch)?|apr(?:il)?|may|june?|july?|aug(?:ust)?|sep(?:t(?:ember)?)?|oct(?:ober)?|nov(?:ember)?|dec(?:ember)?)\.?)");
const QString kWeekdayPart = QStringLiteral(R"((?:(?:sun|mon|tue|wed|thu|fri|sat)[a-z]*\.?,?\s+)?)");

std::optional<QTime> parseTime(const QRegularExpressionMatch& m, int first)
{
    const QString hour = m.captured(first), minute = m.captured(first + 1), second = m.captured(first + 2),
                  fraction = m.captured(first + 3), ampm = m.captured(first + 4);
    // No hour means that the optional time part was absent from the text: a date alone is
    // midnight.
    if (hour.isEmpty())
        return QTime(0, 0);
    // A bare number is not a time; it needs minutes or a full AM/PM
    // ("12a" is more likely a code than midnight).
    if (minute.isEmpty() && ampm.size() < 2)
        return std::nullopt;
    int h = hour.toInt();
    const int n = minute.isEmpty() ? 0 : minute.toInt();
    const int s = second.isEmpty() ? 0 : second.toInt();
    // The fraction is filled or cut to three digits: "5" is 500 ms, "1234" is 123 ms.
    const int ms = fraction.isEmpty() ? 0 : (fraction + QStringLiteral("00")).left(3).toInt();
    if (!ampm.isEmpty()) {
        if (h > 12)
            return std::nullopt;
        const bool pm = ampm[0].toLower() == u'p';
        // The remainder turns 12 into 0 before the afternoon is added: 12 AM is 0, 12 PM is 12 and
        // 5 PM is 17.
        h = h % 12 + (pm ? 12 : 0);
    }
    if (h > 23 || n > 59 || s > 59)
        return std::nullopt;
    return QTime(h, n, s, ms);
}

std::optional<Stamp> parseDateText(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    const auto ci = QRegularExpression::CaseInsensitiveOption;
    // The patterns are built once and kept. In the four with a date, day, month and year fill
    // groups 1 to 3 and the time starts at group 4, so a new capturing group in front of the time
    // would shift what parseTime reads.
    static const QRegularExpression iso(
        QStringLiteral(R"(^(\d{4})[-/.](\d{1,2})[-/.](\d{1,2})(?:(?:\s+|T)%1)?$)").arg(kTimePart), ci);
    static const QRegularExpression us(
        QStringLiteral(R"(^(\d{1,2})[-/.](\d{1,2})[-/.](\d{4}|\d{2})(?:\s+%1)?$)").arg(kTimePart), ci);
    static const QRegularExpression monthFirst(
        QStringLiteral(R"(^%1%2\s+(\d{1,2}),?\s+(\d{4}|\d{2})(?:\s+%3)?$)").arg(kWeekdayPart, kMonthPart, kTimePart),
        ci);
    static const QRegularExpression dayFirst(
        QStringLiteral(R"(^(\d{1,2})[-\s]%1[-\s,]\s*(\d{4}|\d{2})(?:\s+%2)?$)").arg(kMonthPart, kTimePart), ci);
    static const QRegularExpression timeOnly(QStringLiteral(R"(^%1$)").arg(kTimePart), ci);

    int y = 0, m = 0, d = 0, timeGroup = 0;
    QRegularExpressionMatch match;
    if ((match = iso.match(t)).hasMatch()) {
        y = match.captured(1).toInt();
        m = match.captured(2).toInt();
        d = match.captured(3).toInt();
        timeGroup = 4;
    } else if ((match = us.match(t)).hasMatch()) {
        // With slashes the month comes first. "13/5/2020" is not turned round but fails the
        // validity test below.
        m = match.captured(1).toInt();
        d = match.captured(2).toInt();
        y = yearFrom(match.captured(3));
        timeGroup = 4;
    } else if ((match = monthFirst.match(t)).hasMatch()) {
        m = monthFromName(match.captured(1));
        d = match.captured(2).toInt();
        y = yearFrom(match.captured(3));
        timeGroup = 4;
    } else if ((match = dayFirst.match(t)).hasMatch()) {
        d = match.captured(1).toInt();
        m = monthFromName(match.captured(2));
        y = yearFrom(match.captured(3));
        timeGroup = 4;
    } else if ((match = timeOnly.match(t)).hasMatch()) {
        const auto time = parseTime(match, 1);
        if (!time)
            return std::nullopt;
        // A time without a date belongs to day 0, as with a QTime variant.
        return Stamp{kZeroDate, *time};
    } else {
        return std::nullopt;
    }
    const QDate date(y, m, d);
    if (!date.isValid() || y < 100 || y > 9999)
        return std::nullopt;
    // A bad time spoils the whole text: "1/2/2024 5" is no date, because a bare hour is not a
    // time.
    const auto time = parseTime(match, timeGroup);
    if (!time)
        return std::nullopt;
    return Stamp{date, *time};
}

Stamp toStamp(const QVariant& v)
{
    if (isNullValue(v))
        invalidNull();
    switch (typeId(v)) {
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        if (!dt.isValid())
            invalidNull();
        return {dt.date(), dt.time()};
    }
    case QMetaType::QDate: {
        const QDate d = v.toDate();
        if (!d.isValid())
            invalidNull();
        return {d, QTime(0, 0)};
    }
    case QMetaType::QTime: {
        const QTime t = v.toTime();
        if (!t.isValid())
            invalidNull();
        return {kZeroDate, t};
    }
    case QMetaType::Bool:
        // True is -1 and so the day before day 0; False is day 0 itself.
        return fromSerial(v.toBool() ? -1 : 0);
    default:
        break;
    }
    if (isNumberType(v))
        return fromSerial(v.toDouble());
    // Numbers were taken as serials above; text is read as a date alone, so "45000" is a type
    // mismatch while the number 45000 is a date.
    if (const auto s = parseDateText(v.toString()))
        return *s;
    typeMismatch();
}

QDateTime toDateTime(const Stamp& s) { return QDateTime(s.date, s.time); }

QString pad2(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

int hour12(int h) { return h % 12 == 0 ? 12 : h % 12; }

// Digits written straight into a buffer: lists format thousands of dates at a
// time, and building each through QString::arg cost several times more.
void putNumber(char16_t*& p, int n, int width)
{
    // Room for the ten digits of an int, so width must not go beyond 12. The target is not checked
    // either: the caller's buffer has to be large enough.
    char16_t digits[12];
    int k = 0;
    const bool negative = n < 0;
    // Negating in unsigned arithmetic also covers the smallest int, which has no positive
    // counterpart.
    unsigned u = negative ? 0u - unsigned(n) : unsigned(n);
    // Digits come out last first and are turned round below. The loop runs at least once, so 0 is
    // written, and goes on to the width: 7 at width 2 stores 7, then 0, and gives "07".
    do {
        digits[k++] = char16_t(u'0' + u % 10);
        u /= 10;
    } while (u != 0 || k < width);
    if (negative)
        *p++ = u'-';
    while (k > 0)
        *p++ = digits[--k];
}

void putShortDate(char16_t*& p, const QDate& d)
{
    int year = 0, month = 0, day = 0;
    d.getDate(&year, &month, &day);
    putNumber(p, month, 1);
    *p++ = u'/';
    putNumber(p, day, 1);
    *p++ = u'/';
    putNumber(p, year, 4);
}

void putLongTime(char16_t*& p, const QTime& t)
{
    putNumber(p, hour12(t.hour()), 1);
    *p++ = u':';
    putNumber(p, t.minute(), 2);
    *p++ = u':';
    putNumber(p, t.second(), 2);
    *p++ = u' ';
    *p++ = t.hour() < 12 ? u'A' : u'P';
    *p++ = u'M';
}

QString fromBuffer(const char16_t* begin, const char16_t* end)
{
    // The characters are copied, so the result outlives the caller's local buffer.
    return QString(reinterpret_cast<const QChar*>(begin), end - begin);
}

QString shortDate(const QDate& d)
{
    char16_t buf[32];
    char16_t* p = buf;
    putShortDate(p, d);
    return fromBuffer(buf, p);
}

QString longTime(const QTime& t)
{
    char16_t buf[32];
    char16_t* p = buf;
    putLongTime(p, t);
    return fromBuffer(buf, p);
}

QString longDate(const QDate& d)
{
    // Qt counts Monday as 1 and Sunday as 7; the remainder moves Sunday to 0, where kDayNames
    // starts.
    return QStringLiteral("%1, %2 %3, %4")
        .arg(QString::fromLatin1(kDayNames[d.dayOfWeek() % 7]), QString::fromLatin1(kMonthNames[d.month() - 1]))
        .arg(d.day())
        .arg(d.year());
}

QString generalDate(const Stamp& s)
{
    // This test has to come before the one for midnight: day 0 at 0:00 is shown as "12:00:00 AM",
    // not as a date in 1899.
    if (s.date == kZeroDate)
        return longTime(s.time);
    if (s.time.msecsSinceStartOfDay() == 0)
        return shortDate(s.date);
    char16_t buf[64];
    char16_t* p = buf;
    putShortDate(p, s.date);
    *p++ = u' ';
    putLongTime(p, s.time);
    return fromBuffer(buf, p);
}

// Sunday is 1 and Saturday is 7, from Qt's Monday 1 to Sunday 7.
int weekdayOf(const QDate& d) { return d.dayOfWeek() % 7 + 1; }

int weekOfYear(const QDate& d)
{
    const int jan1 = weekdayOf(QDate(d.year(), 1, 1)) - 1;
    // Weeks start on Sunday and week 1 is the one that holds 1 January, however short. In 2022
    // that day was a Saturday (jan1 = 6), so 2 January gives (1 + 6) / 7 + 1 = 2.
    return (d.dayOfYear() - 1 + jan1) / 7 + 1;
}

} // namespace detail

using namespace detail;

// ---- numbers and text ------------------------------------------------------

QString Str(double number)
{
    QString s = numberText(number, 15);
    const bool negative = s.startsWith(u'-');
    // The zero before the point is dropped and a number that is not negative gets a blank in place
    // of the sign: 0.5 gives " .5" and -0.5 gives "-.5".
    if (s.mid(negative ? 1 : 0).startsWith(QLatin1String("0.")))
        s.remove(negative ? 1 : 0, 1);
    return negative ? s : QStringLiteral(" ") + s;
}

double Val(const QString& text)
{
    // Blanks are removed even between digits, so "1 234" is 1234. Reading then stops at the first
    // character that does not fit: "12abc" is 12 and "1,234" is 1.
    QString s;
    for (QChar c : text)
        if (c != u' ' && c != u'\t' && c != u'\n')
            s += c;
    const int n = int(s.size());
    if (n >= 2 && s[0] == u'&') {
        const QChar kind = s[1].toUpper();
        const int base = kind == u'H' ? 16 : kind == u'O' ? 8
                                                          : 0;
        if (!base)
            return 0;
        int i = 2;
        while (i < n && (base == 16 ? QStringLiteral("0123456789abcdefABCDEF") : QStringLiteral("01234567")).contains(s[i]))
            ++i;
        return i > 2 ? double(s.mid(2, i - 2).toULongLong(nullptr, base)) : 0.0;
    }
    QString num;
    int i = 0;
    if (i < n && (s[i] == u'+' || s[i] == u'-'))
        num += s[i++];
    int digits = 0;
    while (i < n && isAsciiDigit(s[i])) {
        num += s[i++];
        ++digits;
    }
    if (i < n && s[i] == u'.') {
        num += s[i++];
        while (i < n && isAsciiDigit(s[i])) {
            num += s[i++];
            ++digits;
        }
    }
    if (!digits)
        return 0;
    if (i < n && QStringLiteral("eEdD").contains(s[i])) {
        // The exponent is collected apart and added just when it has digits, so "2e" and "2e+"
        // still read as 2.
        int j = i + 1;
        QString exp = QStringLiteral("e");
        if (j < n && (s[j] == u'+' || s[j] == u'-'))
            exp += s[j++];
        const int start = j;
        while (j < n && isAsciiDigit(s[j]))
            exp += s[j++];
        if (j > start)
            num += exp;
    }
    bool ok = false;
    const double v = num.toDouble(&ok);
    if (!ok)
        overflow();
    return v + 0.0; // no negative zero
}

QString CStr(const QVariant& value)
{
    if (isNullValue(value))
        invalidNull();
    switch (typeId(value)) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
        // 15 significant digits for a double and 7 for a float hide the noise of the binary form.
        return numberText(value.toDouble(), 15);
    case QMetaType::Float:
        return numberText(value.toFloat(), 7);
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime:
        return generalDate(toStamp(value));
    default:
        return value.toString();
    }
}

double CDbl(const QVariant& value)
{
    if (isNullValue(value))
        invalidNull();
    if (typeId(value) == QMetaType::Bool)
        return value.toBool() ? -1 : 0;
    if (isNumberType(value))
        return value.toDouble();
    if (isDateType(value))
        return toSerial(toStamp(value));
    // Text must be a number as a whole. Date text is a type mismatch here, although a date variant
    // gives its serial.
    if (const auto v = parseNumber(value.toString()))
        return *v;
    typeMismatch();
}

namespace {
double roundHalfEven(double x)
{
    // nearbyint follows the default rounding mode, which rounds ties to even.
    return std::nearbyint(x);
}
} // namespace

int CInt(const QVariant& value)
{
    const double r = roundHalfEven(CDbl(value));
    // Written as a negated range test so that not-a-number, which fails every comparison, also
    // ends in Overflow.
    if (!(r >= INT_MIN && r <= INT_MAX))
        overflow();
    return int(r);
}

qint64 CLng(const QVariant& value)
{
    const int t = typeId(value);
    // These types skip the double, which holds whole numbers exactly only up to 2^53; a larger id
    // would lose its last digits.
    if (t == QMetaType::LongLong || t == QMetaType::Int || t == QMetaType::UInt)
        return value.toLongLong();
    const double r = roundHalfEven(CDbl(value));
    // The lower end, -2^63, fits a qint64 and is allowed; the upper end, 2^63, does not, hence the
    // strict comparison.
    if (!(r >= -9.2233720368547758e18 && r < 9.2233720368547758e18))
        overflow();
    return qint64(r);
}

QString LTrim(const QString& s)
{
    int i = 0;
    // Blanks alone are trimmed; tabs and line ends stay.
    while (i < s.size() && s[i] == u' ')
        ++i;
    return s.mid(i);
}

QString RTrim(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == u' ')
        --n;
    return s.left(n);
}

QString Left(const QString& s, int length)
{
    if (length < 0)
        badArgument();
    return s.left(length);
}

QString Right(const QString& s, int length)
{
    if (length < 0)
        badArgument();
    return length >= s.size() ? s : s.right(length);
}

QString Mid(const QString& s, int start)
{
    if (start < 1)
        badArgument();
    // Positions count from 1, so start - 1 is Qt's index. A start beyond the end is no error and
    // gives an empty text.
    return start > s.size() ? QStringLiteral("") : s.mid(start - 1);
}

QString Mid(const QString& s, int start, int length)
{
    if (start < 1 || length < 0)
        badArgument();
    return start > s.size() ? QStringLiteral("") : s.mid(start - 1, length);
}

QString UCase(const QString& s) { return s.toUpper(); }

int InStr(const QString& s, const QString& find) { return InStr(1, s, find); }

int InStr(int start, const QString& s, const QString& find)
{
    if (start < 1)
        badArgument();
    // Tested before the empty search text, so any search in an empty text gives 0.
    if (start > s.size())
        return 0;
    if (find.isEmpty())
        return start;
    // Qt's -1 for "not found" becomes 0, and an index becomes a position from 1: "a" in "abcabc"
    // from 3 is found at index 3, so 4.
    return int(s.indexOf(find, start - 1)) + 1;
}

QString String(int count, QChar character)
{
    if (count < 0)
        badArgument();
    return QString(count, character);
}

QString String(int count, const QString& character)
{
    if (character.isEmpty())
        badArgument();
    // Just the first character is repeated; the rest of the text is ignored.
    return String(count, character[0]);
}

bool IsNumberType(const QVariant& value)
{
    return isNumberType(value);
}

bool IsNumeric(const QVariant& value)
{
    // A date is not numeric although CDbl would convert it.
    if (isNullValue(value) || isDateType(value))
        return false;
    if (typeId(value) == QMetaType::Bool)
        return true;
    // Not-a-number and infinity, whatever computed them, are no number to
    // show or store.
    if (isNumberType(value))
        return std::isfinite(value.toDouble());
    // Text beyond what a number can hold ("1e999") is no number: the
    // question is answered, never turned into an Overflow.
    try {
        return parseNumber(value.toString()).has_value();
    } catch (const VbError&) {
        return false;
    }
}

bool IsDate(const QVariant& value)
{
    if (isNullValue(value))
        return false;
    if (typeId(value) == QMetaType::QDateTime)
        return value.toDateTime().isValid();
    if (typeId(value) == QMetaType::QDate)
        return value.toDate().isValid();
    if (typeId(value) == QMetaType::QTime)
        return value.toTime().isValid();
    // A plain number is not a date here, although CDate takes it as a serial.
    if (!isTextType(value))
        return false;
    return parseDateText(value.toString()).has_value();
}

// ---- dates -----------------------------------------------------------------

QDateTime CDate(const QVariant& value) { return toDateTime(toStamp(value)); }

QDate DateValue(const QVariant& value) { return toStamp(value).date; }

QTime TimeValue(const QVariant& value) { return toStamp(value).time; }

namespace {
qint64 wholeNumber(double n)
{
    const double r = roundHalfEven(n);
    // The bound lets DateAdd multiply by 3600 * 1000 for hours within a qint64: 1e12 hours are
    // 3.6e18 ms. Not-a-number fails the test as well.
    if (!(std::fabs(r) < 1e12))
        badArgument();
    return qint64(r);
}

// C++ division cuts towards zero; this one goes down, so that the rest is never negative for a
// positive b: -1 by 12 gives -1 with rest 11.
qint64 floorDiv(qint64 a, qint64 b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

qint64 secondsOf(const Stamp& s) { return s.date.toJulianDay() * 86400 + s.time.msecsSinceStartOfDay() / 1000; }

QDate sundayOnOrBefore(const QDate& d) { return d.addDays(-(d.dayOfWeek() % 7)); }
} // namespace

QDateTime DateAdd(const QString& interval, double number, const QVariant& date)
{
    const Stamp s = toStamp(date);
    // A fraction is rounded first, ties to even: 1.5 and 2.5 months both add 2.
    const qint64 n = wholeNumber(number);
    const QString i = interval.toLower();
    Stamp r = s;
    // Beyond this many months no date stays in the years 100 to 9999.
    if ((i == u"yyyy" || i == u"q" || i == u"m") && std::abs(n) > 120000)
        badArgument();
    if (i == u"yyyy") {
        r.date = s.date.addYears(int(n));
    } else if (i == u"q") {
        r.date = s.date.addMonths(int(n * 3));
    } else if (i == u"m") {
        // Qt keeps to the last day of a shorter month: 31 January plus one month is the last day
        // of February.
        r.date = s.date.addMonths(int(n));
    } else if (i == u"y" || i == u"d" || i == u"w") {
        // The weekday interval "w" adds plain days here, just as "d" and "y" do; weeks are "ww".
        r.date = s.date.addDays(n);
    } else if (i == u"ww") {
        r.date = s.date.addDays(n * 7);
    } else if (i == u"h" || i == u"n" || i == u"s") {
        // Worked on the wall clock, without time zones: an hour added is
        // always one hour on the clock.
        const qint64 unit = i == u"h" ? 3600 : i == u"n" ? 60
                                                         : 1;
        // Date and time become one count of milliseconds and are split again by floorDiv: 23:30
        // plus one hour runs past 86400000 and leaves 0:30 on the next day.
        const qint64 ms = s.date.toJulianDay() * 86400000 + s.time.msecsSinceStartOfDay() + n * unit * 1000;
        r.date = QDate::fromJulianDay(floorDiv(ms, 86400000));
        r.time = QTime::fromMSecsSinceStartOfDay(int(ms - floorDiv(ms, 86400000) * 86400000));
    } else {
        badArgument();
    }
    // Catches results outside the year range from every interval, including the invalid date Qt
    // returns when a step leaves its own range.
    if (!r.date.isValid() || r.date.year() < 100 || r.date.year() > 9999)
        badArgument();
    return toDateTime(r);
}

qint64 DateDiff(const QString& interval, const QVariant& date1, const QVariant& date2)
{
    const Stamp a = toStamp(date1), b = toStamp(date2);
    const QString i = interval.toLower();
    const QDate &da = a.date, &db = b.date;
    // Most intervals count the borders crossed, not the time elapsed: 31 December to 1 January is
    // one year, and 9:59 to 10:01 is one hour. A date2 before date1 gives a negative count.
    if (i == u"yyyy")
        return db.year() - da.year();
    if (i == u"q")
        return (db.year() * 4 + (db.month() - 1) / 3) - (da.year() * 4 + (da.month() - 1) / 3);
    if (i == u"m")
        return (db.year() * 12 + db.month()) - (da.year() * 12 + da.month());
    if (i == u"y" || i == u"d")
        return da.daysTo(db);
    // "w" counts full spans of seven days, while "ww" below counts Sundays passed: Saturday to the
    // next day is 0 for "w" and 1 for "ww".
    if (i == u"w")
        return da.daysTo(db) / 7;
    if (i == u"ww")
        return sundayOnOrBefore(da).daysTo(sundayOnOrBefore(db)) / 7;
    if (i == u"h")
        return floorDiv(secondsOf(b), 3600) - floorDiv(secondsOf(a), 3600);
    if (i == u"n")
        return floorDiv(secondsOf(b), 60) - floorDiv(secondsOf(a), 60);
    if (i == u"s")
        return secondsOf(b) - secondsOf(a);
    badArgument();
}

int DatePart(const QString& interval, const QVariant& date)
{
    const Stamp s = toStamp(date);
    const QString i = interval.toLower();
    if (i == u"yyyy")
        return s.date.year();
    if (i == u"q")
        return (s.date.month() - 1) / 3 + 1;
    if (i == u"m")
        return s.date.month();
    if (i == u"y")
        return s.date.dayOfYear();
    if (i == u"d")
        return s.date.day();
    if (i == u"w")
        return weekdayOf(s.date);
    if (i == u"ww")
        return weekOfYear(s.date);
    if (i == u"h")
        return s.time.hour();
    // Minutes are "n", since "m" is taken by the month.
    if (i == u"n")
        return s.time.minute();
    if (i == u"s")
        return s.time.second();
    badArgument();
}

int Year(const QVariant& date) { return toStamp(date).date.year(); }
int Month(const QVariant& date) { return toStamp(date).date.month(); }
int Day(const QVariant& date) { return toStamp(date).date.day(); }
int Hour(const QVariant& date) { return toStamp(date).time.hour(); }
int Minute(const QVariant& date) { return toStamp(date).time.minute(); }
int Second(const QVariant& date) { return toStamp(date).time.second(); }
int Weekday(const QVariant& date) { return weekdayOf(toStamp(date).date); }

QString MonthName(int month, bool abbreviate)
{
    if (month < 1 || month > 12)
        badArgument();
    const QString name = QString::fromLatin1(kMonthNames[month - 1]);
    return abbreviate ? name.left(3) : name;
}

QDate DateSerial(int year, int month, int day)
{
    if (year >= 0 && year <= 99)
        year = twoDigitYear(year);
    // Months are counted through from year 0 so that a month outside 1 to 12 carries into the
    // year: month 0 of 2024 is 24287, which is year 2023 with rest 11, December.
    const qint64 months = qint64(year) * 12 + (month - 1);
    const QDate first(int(floorDiv(months, 12)), int(months - floorDiv(months, 12) * 12) + 1, 1);
    // Days are added to the first of the month, so they may run over too: day 0 of March 2024 is
    // 29 February.
    const QDate d = first.isValid() ? first.addDays(day - 1) : QDate();
    if (!d.isValid() || d.year() < 100 || d.year() > 9999)
        badArgument();
    return d;
}

} // namespace vb
