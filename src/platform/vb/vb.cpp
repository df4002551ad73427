#include "platform/vb/vb.h"

#include <QRegularExpression>

#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <optional>

namespace vb {

namespace {

[[noreturn]] void typeMismatch() { throw VbError(13, "Type mismatch"); }
[[noreturn]] void invalidNull() { throw VbError(94, "Invalid use of Null"); }
[[noreturn]] void overflow() { throw VbError(6, "Overflow"); }

// Numbers are written in the digits 0 to 9; another script's digits are not
// a number (and would not convert).
bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }
[[noreturn]] void badArgument() { throw VbError(5, "Invalid procedure call or argument"); }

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
    if (v == 0 || std::isnan(v))
        return QStringLiteral("0");
    char buf[64];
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
    if (i != n)
        return std::nullopt;
    bool ok = false;
    const double v = clean.toDouble(&ok);
    if (!ok)
        overflow();
    return v;
}

// ---- dates ---------------------------------------------------------------

struct Stamp {
    QDate date;
    QTime time;
};

double toSerial(const Stamp& s)
{
    const qint64 days = kZeroDate.daysTo(s.date);
    const double frac = s.time.msecsSinceStartOfDay() / 86400000.0;
    return days >= 0 ? double(days) + frac : double(days) - frac;
}

Stamp fromSerial(double x)
{
    if (!std::isfinite(x) || std::fabs(x) > 3e6)
        overflow();
    double whole = std::trunc(x);
    qint64 ms = std::llround(std::fabs(x - whole) * 86400000.0);
    if (ms >= 86400000) {
        ms = 0;
        whole += x < 0 ? -1 : 1;
    }
    return {kZeroDate.addDays(qint64(whole)), QTime::fromMSecsSinceStartOfDay(int(ms))};
}

int twoDigitYear(int y) { return y < 30 ? 2000 + y : 1900 + y; }

int yearFrom(const QString& text)
{
    const int y = text.toInt();
    return text.size() <= 2 ? twoDigitYear(y) : y;
}

int monthFromName(const QString& name)
{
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
const QString kMonthPart = QStringLiteral(
    R"((jan(?:uary)?|feb(?:ruary)?|mar(?:ch)?|apr(?:il)?|may|june?|july?|aug(?:ust)?|sep(?:t(?:ember)?)?|oct(?:ober)?|nov(?:ember)?|dec(?:ember)?)\.?)");
const QString kWeekdayPart = QStringLiteral(R"((?:(?:sun|mon|tue|wed|thu|fri|sat)[a-z]*\.?,?\s+)?)");

std::optional<QTime> parseTime(const QRegularExpressionMatch& m, int first)
{
    const QString hour = m.captured(first), minute = m.captured(first + 1), second = m.captured(first + 2),
                  fraction = m.captured(first + 3), ampm = m.captured(first + 4);
    if (hour.isEmpty())
        return QTime(0, 0);
    // A bare number is not a time; it needs minutes or a full AM/PM
    // ("12a" is more likely a code than midnight).
    if (minute.isEmpty() && ampm.size() < 2)
        return std::nullopt;
    int h = hour.toInt();
    const int n = minute.isEmpty() ? 0 : minute.toInt();
    const int s = second.isEmpty() ? 0 : second.toInt();
    const int ms = fraction.isEmpty() ? 0 : (fraction + QStringLiteral("00")).left(3).toInt();
    if (!ampm.isEmpty()) {
        if (h > 12)
            return std::nullopt;
        const bool pm = ampm[0].toLower() == u'p';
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
        return Stamp{kZeroDate, *time};
    } else {
        return std::nullopt;
    }
    const QDate date(y, m, d);
    if (!date.isValid() || y < 100 || y > 9999)
        return std::nullopt;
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
        return fromSerial(v.toBool() ? -1 : 0);
    default:
        break;
    }
    if (isNumberType(v))
        return fromSerial(v.toDouble());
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
    char16_t digits[12];
    int k = 0;
    const bool negative = n < 0;
    unsigned u = negative ? 0u - unsigned(n) : unsigned(n);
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
    return QStringLiteral("%1, %2 %3, %4")
        .arg(QString::fromLatin1(kDayNames[d.dayOfWeek() % 7]), QString::fromLatin1(kMonthNames[d.month() - 1]))
        .arg(d.day())
        .arg(d.year());
}

QString generalDate(const Stamp& s)
{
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

int weekdayOf(const QDate& d) { return d.dayOfWeek() % 7 + 1; }

int weekOfYear(const QDate& d)
{
    const int jan1 = weekdayOf(QDate(d.year(), 1, 1)) - 1;
    return (d.dayOfYear() - 1 + jan1) / 7 + 1;
}

// ---- Format: dates -------------------------------------------------------

struct DateToken {
    enum Kind { Literal,
                Field,
                AmPm } kind;
    QString text; // literal text, or the AM/PM placeholder as written
    QChar letter; // field letter, lower case
    int count = 0; // field length
};

QList<DateToken> lexDatePattern(const QString& p)
{
    QList<DateToken> tokens;
    auto literal = [&tokens](const QString& s) {
        if (!tokens.isEmpty() && tokens.last().kind == DateToken::Literal)
            tokens.last().text += s;
        else
            tokens.append({DateToken::Literal, s, QChar(), 0});
    };
    const int n = int(p.size());
    for (int i = 0; i < n;) {
        const QChar c = p[i];
        if (c == u'"') {
            const int end = int(p.indexOf(u'"', i + 1));
            literal(p.mid(i + 1, (end < 0 ? n : end) - i - 1));
            i = end < 0 ? n : end + 1;
            continue;
        }
        if (c == u'\\') {
            if (i + 1 < n)
                literal(p.mid(i + 1, 1));
            i += 2;
            continue;
        }
        bool matched = false;
        for (const char* ampm : {"am/pm", "ampm", "a/p"}) {
            const QString a = QString::fromLatin1(ampm);
            if (p.mid(i, a.size()).compare(a, Qt::CaseInsensitive) == 0) {
                tokens.append({DateToken::AmPm, p.mid(i, a.size()), QChar(), 0});
                i += int(a.size());
                matched = true;
                break;
            }
        }
        if (matched)
            continue;
        const QChar lower = c.toLower();
        if (QStringLiteral("dmyhnswqct").contains(lower)) {
            int j = i;
            while (j < n && p[j].toLower() == lower)
                ++j;
            tokens.append({DateToken::Field, QString(), lower, j - i});
            i = j;
            continue;
        }
        literal(QString(c));
        ++i;
    }
    return tokens;
}

bool hasDigitPlaceholders(const QString& p)
{
    bool quoted = false;
    for (int i = 0; i < p.size(); ++i) {
        if (p[i] == u'"')
            quoted = !quoted;
        else if (!quoted && p[i] == u'\\')
            ++i;
        else if (!quoted && (p[i] == u'0' || p[i] == u'#'))
            return true;
    }
    return false;
}

bool isDatePattern(const QString& p)
{
    for (const DateToken& t : lexDatePattern(p)) {
        if (t.kind == DateToken::AmPm)
            return true;
        // "t" only means something as "ttttt"; other runs are plain text.
        if (t.kind == DateToken::Field && (t.letter != u't' || t.count == 5))
            return true;
    }
    return false;
}

QString formatDate(const Stamp& s, const QString& pattern)
{
    const QList<DateToken> tokens = lexDatePattern(pattern);
    bool twelveHour = false;
    for (const DateToken& t : tokens)
        twelveHour = twelveHour || t.kind == DateToken::AmPm;

    // "m" or "mm" right after an hour or right before seconds is minutes.
    auto neighbourField = [&tokens](int i, int step) -> QChar {
        for (int j = i + step; j >= 0 && j < tokens.size(); j += step)
            if (tokens[j].kind != DateToken::Literal)
                return tokens[j].kind == DateToken::Field ? tokens[j].letter : QChar(u'a');
        return QChar();
    };

    const QDate& d = s.date;
    const QTime& tm = s.time;
    QString out;
    for (int i = 0; i < tokens.size(); ++i) {
        const DateToken& t = tokens[i];
        if (t.kind == DateToken::Literal) {
            out += t.text;
            continue;
        }
        if (t.kind == DateToken::AmPm) {
            const bool pm = tm.hour() >= 12;
            const bool upper = t.text.compare(QLatin1String("ampm"), Qt::CaseInsensitive) == 0 || t.text[0].isUpper();
            QString mark = t.text.size() == 3 ? QString(pm ? u'P' : u'A') : QString::fromLatin1(pm ? "PM" : "AM");
            out += upper ? mark : mark.toLower();
            continue;
        }
        const int c = t.count;
        switch (t.letter.unicode()) {
        case 'd':
            if (c == 1)
                out += QString::number(d.day());
            else if (c == 2)
                out += pad2(d.day());
            else if (c == 3)
                out += QString::fromLatin1(kDayNames[d.dayOfWeek() % 7]).left(3);
            else if (c == 4)
                out += QString::fromLatin1(kDayNames[d.dayOfWeek() % 7]);
            else if (c == 5)
                out += shortDate(d);
            else
                out += longDate(d);
            break;
        case 'm': {
            const bool minute = c <= 2 && (neighbourField(i, -1) == u'h' || neighbourField(i, 1) == u's');
            if (minute)
                out += c == 1 ? QString::number(tm.minute()) : pad2(tm.minute());
            else if (c == 1)
                out += QString::number(d.month());
            else if (c == 2)
                out += pad2(d.month());
            else if (c == 3)
                out += QString::fromLatin1(kMonthNames[d.month() - 1]).left(3);
            else
                out += QString::fromLatin1(kMonthNames[d.month() - 1]);
            break;
        }
        case 'y':
            if (c == 1)
                out += QString::number(d.dayOfYear());
            else if (c == 2)
                out += pad2(d.year() % 100);
            else
                out += QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'));
            break;
        case 'h': {
            const int h = twelveHour ? hour12(tm.hour()) : tm.hour();
            out += c == 1 ? QString::number(h) : pad2(h);
            break;
        }
        case 'n':
            out += c == 1 ? QString::number(tm.minute()) : pad2(tm.minute());
            break;
        case 's':
            out += c == 1 ? QString::number(tm.second()) : pad2(tm.second());
            break;
        case 'w':
            out += QString::number(c == 1 ? weekdayOf(d) : weekOfYear(d));
            break;
        case 'q':
            out += QString::number((d.month() - 1) / 3 + 1);
            break;
        case 'c':
            out += generalDate(s);
            break;
        case 't':
            out += c == 5 ? longTime(tm) : QString(c, u't');
            break;
        }
    }
    return out;
}

// ---- Format: numbers -----------------------------------------------------

// Decimal digits of |x| rounded half away from zero to `decimals` places,
// worked on the 15-digit decimal form so that 1.005 rounds like the
// amount the user typed, not like its binary approximation.
struct Digits {
    QString whole; // without leading zeros; empty for zero
    QString fraction;
};

Digits roundedDigits(double x, int decimals)
{
    x = std::fabs(x);
    if (x == 0)
        return {QString(), QString(decimals, u'0')};
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, 14);
    const QString sci = QString::fromLatin1(buf, int(r.ptr - buf)); // d.dddddddddddddde+XX
    const int ePos = int(sci.indexOf(u'e'));
    QString digits = sci.left(ePos).remove(u'.');
    int point = sci.mid(ePos + 1).toInt() + 1; // digits before the decimal point
    if (point < 0) {
        digits.prepend(QString(-point, u'0'));
        point = 0;
    }
    const int keep = point + decimals;
    bool up = false;
    if (keep < digits.size()) {
        up = digits[keep] >= u'5';
        digits.truncate(keep);
    } else {
        digits += QString(keep - digits.size(), u'0');
    }
    if (up) {
        int i = int(digits.size()) - 1;
        for (; i >= 0 && digits[i] == u'9'; --i)
            digits[i] = u'0';
        if (i >= 0) {
            digits[i] = QChar(digits[i].unicode() + 1);
        } else {
            digits.prepend(u'1');
            ++point;
        }
    }
    QString whole = digits.left(point);
    int lead = 0;
    while (lead < whole.size() && whole[lead] == u'0')
        ++lead;
    return {whole.mid(lead), digits.mid(point)};
}

struct NumToken {
    enum Kind { Zero,
                Hash,
                Point,
                Comma,
                Percent,
                Literal } kind;
    QString text;
    bool isDigit() const { return kind == Zero || kind == Hash; }
};

QList<NumToken> lexNumberPattern(const QString& p)
{
    QList<NumToken> tokens;
    const int n = int(p.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = p[i];
        if (c == u'"') {
            const int end = int(p.indexOf(u'"', i + 1));
            tokens.append({NumToken::Literal, p.mid(i + 1, (end < 0 ? n : end) - i - 1)});
            i = end < 0 ? n : end;
        } else if (c == u'\\') {
            if (i + 1 < n)
                tokens.append({NumToken::Literal, p.mid(++i, 1)});
        } else if (c == u'0') {
            tokens.append({NumToken::Zero, QStringLiteral("0")});
        } else if (c == u'#') {
            tokens.append({NumToken::Hash, QStringLiteral("#")});
        } else if (c == u'.') {
            tokens.append({NumToken::Point, QStringLiteral(".")});
        } else if (c == u',') {
            tokens.append({NumToken::Comma, QStringLiteral(",")});
        } else if (c == u'%') {
            tokens.append({NumToken::Percent, QStringLiteral("%")});
        } else {
            tokens.append({NumToken::Literal, QString(c)});
        }
    }
    return tokens;
}

QString groupThousands(const QString& digits)
{
    QString out;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += u',';
        out += digits[i];
    }
    return out;
}

QString formatNumberSection(double x, const QString& section, bool showMinus)
{
    QList<NumToken> tokens = lexNumberPattern(section);
    int point = -1;
    for (int i = 0; i < tokens.size(); ++i)
        if (tokens[i].kind == NumToken::Point) {
            point = i;
            break;
        }
    const int intEnd = point < 0 ? int(tokens.size()) : point;

    int firstDigit = -1, lastDigit = -1;
    for (int i = 0; i < intEnd; ++i)
        if (tokens[i].isDigit()) {
            if (firstDigit < 0)
                firstDigit = i;
            lastDigit = i;
        }

    // Commas between digit placeholders group thousands; commas right after
    // the last one scale by a thousand each; any other comma is text.
    bool group = false;
    QList<bool> consumed(tokens.size(), false);
    for (int i = firstDigit + 1; firstDigit >= 0 && i < lastDigit; ++i)
        if (tokens[i].kind == NumToken::Comma) {
            group = true;
            consumed[i] = true;
        }
    for (int i = lastDigit + 1; lastDigit >= 0 && i < intEnd && tokens[i].kind == NumToken::Comma; ++i) {
        x /= 1000;
        consumed[i] = true;
    }
    for (const NumToken& t : tokens)
        if (t.kind == NumToken::Percent)
            x *= 100;

    int decimals = 0;
    for (int i = point + 1; point >= 0 && i < tokens.size(); ++i)
        if (tokens[i].isDigit())
            ++decimals;

    const Digits digits = roundedDigits(x, decimals);
    const bool zero = digits.whole.isEmpty() && !digits.fraction.contains(QRegularExpression(QStringLiteral("[1-9]")));

    // Whole part: at least as many digits as placeholders from the first "0".
    int minDigits = 0;
    bool fromZero = false;
    for (int i = 0; i < intEnd; ++i) {
        if (tokens[i].kind == NumToken::Zero)
            fromZero = true;
        if (fromZero && tokens[i].isDigit())
            ++minDigits;
    }
    QString whole = digits.whole;
    if (whole.size() < minDigits)
        whole.prepend(QString(minDigits - whole.size(), u'0'));

    QString intText;
    if (firstDigit < 0) {
        for (int i = 0; i < intEnd; ++i)
            if (!consumed[i])
                intText += tokens[i].text;
        intText += whole;
    } else if (group) {
        QString before, after;
        for (int i = 0; i < intEnd; ++i)
            if (!tokens[i].isDigit() && !consumed[i])
                (i < firstDigit ? before : after) += tokens[i].text;
        intText = before + groupThousands(whole) + after;
    } else {
        // Fill placeholders from the right; the leftmost one takes any
        // digits left over; text between placeholders stays in place.
        int left = int(whole.size());
        for (int i = intEnd - 1; i >= 0; --i) {
            const NumToken& t = tokens[i];
            if (consumed[i])
                continue;
            if (!t.isDigit()) {
                intText.prepend(t.text);
            } else if (i == firstDigit) {
                intText.prepend(whole.left(left));
                left = 0;
            } else if (left > 0) {
                intText.prepend(whole[--left]);
            }
        }
    }

    QString fracText;
    if (point >= 0) {
        fracText = QStringLiteral(".");
        // Trailing "#" places drop their zeros; "0" places always show.
        QList<NumToken::Kind> places;
        for (int i = point + 1; i < tokens.size(); ++i)
            if (tokens[i].isDigit())
                places.append(tokens[i].kind);
        int shown = int(places.size());
        while (shown > 0 && places[shown - 1] == NumToken::Hash && digits.fraction[shown - 1] == u'0')
            --shown;
        int place = 0;
        for (int i = point + 1; i < tokens.size(); ++i) {
            if (tokens[i].isDigit()) {
                if (place < shown)
                    fracText += digits.fraction[place];
                ++place;
            } else {
                fracText += tokens[i].text;
            }
        }
    }

    // A value that rounds to zero shows no minus sign.
    const bool minus = showMinus && x < 0 && !zero;
    return (minus ? QStringLiteral("-") : QString()) + intText + fracText;
}

QStringList splitSections(const QString& p)
{
    QStringList out;
    QString cur;
    bool quoted = false;
    for (int i = 0; i < p.size(); ++i) {
        const QChar c = p[i];
        if (c == u'"')
            quoted = !quoted;
        if (c == u'\\' && !quoted && i + 1 < p.size()) {
            cur += c;
            cur += p[++i];
            continue;
        }
        if (c == u';' && !quoted) {
            out.append(cur);
            cur.clear();
            continue;
        }
        cur += c;
    }
    out.append(cur);
    return out;
}

QString formatNumber(double x, const QString& pattern)
{
    const QStringList sections = splitSections(pattern);
    if (x < 0 && sections.size() >= 2 && !sections[1].isEmpty())
        return formatNumberSection(-x, sections[1], false);
    if (x == 0 && sections.size() >= 3 && !sections[2].isEmpty())
        return formatNumberSection(0, sections[2], false);
    if (sections[0].isEmpty())
        return numberText(x, 15);
    return formatNumberSection(x, sections[0], true);
}

} // namespace

// ---- numbers and text ------------------------------------------------------

QString Str(double number)
{
    QString s = numberText(number, 15);
    const bool negative = s.startsWith(u'-');
    if (s.mid(negative ? 1 : 0).startsWith(QLatin1String("0.")))
        s.remove(negative ? 1 : 0, 1);
    return negative ? s : QStringLiteral(" ") + s;
}

double Val(const QString& text)
{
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
    if (!(r >= INT_MIN && r <= INT_MAX))
        overflow();
    return int(r);
}

qint64 CLng(const QVariant& value)
{
    const int t = typeId(value);
    if (t == QMetaType::LongLong || t == QMetaType::Int || t == QMetaType::UInt)
        return value.toLongLong();
    const double r = roundHalfEven(CDbl(value));
    if (!(r >= -9.2233720368547758e18 && r < 9.2233720368547758e18))
        overflow();
    return qint64(r);
}

QString Format(const QVariant& value, const QString& pattern)
{
    if (isNullValue(value))
        return QStringLiteral("");
    if (isTextType(value) && value.toString().isEmpty())
        return QStringLiteral("");

    if (pattern.isEmpty())
        return CStr(value);

    const QString named = pattern.trimmed().toLower();
    static const QHash<QString, QString> namedDate = {
        {QStringLiteral("long date"), QStringLiteral("dddddd")},
        {QStringLiteral("medium date"), QStringLiteral("dd-mmm-yy")},
        {QStringLiteral("short date"), QStringLiteral("ddddd")},
        {QStringLiteral("long time"), QStringLiteral("ttttt")},
        {QStringLiteral("medium time"), QStringLiteral("hh:nn AM/PM")},
        {QStringLiteral("short time"), QStringLiteral("hh:nn")},
        {QStringLiteral("general date"), QStringLiteral("c")},
    };
    static const QHash<QString, QString> namedNumber = {
        {QStringLiteral("currency"), QStringLiteral("$#,##0.00;($#,##0.00)")},
        {QStringLiteral("fixed"), QStringLiteral("0.00")},
        {QStringLiteral("standard"), QStringLiteral("#,##0.00")},
        {QStringLiteral("percent"), QStringLiteral("0.00%")},
    };
    static const QStringList namedOther = {QStringLiteral("general number"), QStringLiteral("scientific"),
                                           QStringLiteral("yes/no"), QStringLiteral("true/false"),
                                           QStringLiteral("on/off")};

    // A pattern with date placeholders formats a date, one with only digit
    // placeholders a number. When it has both ("hh:00:00 AM/PM",
    // "Php #,##0.00") the value decides.
    bool dateFormat = namedDate.contains(named);
    if (!dateFormat && !namedNumber.contains(named) && !namedOther.contains(named) && isDatePattern(pattern)) {
        if (!hasDigitPlaceholders(pattern) || isDateType(value))
            dateFormat = true;
        else if (isTextType(value))
            dateFormat = parseDateText(value.toString()).has_value();
    }

    if (dateFormat) {
        Stamp stamp;
        if (isTextType(value)) {
            if (const auto s = parseDateText(value.toString()))
                stamp = *s;
            else if (const auto n = parseNumber(value.toString()))
                stamp = fromSerial(*n);
            else
                return value.toString();
        } else {
            stamp = toStamp(value);
        }
        return formatDate(stamp, namedDate.value(named, pattern));
    }

    double x = 0;
    if (isTextType(value)) {
        const auto n = parseNumber(value.toString());
        if (!n)
            return value.toString();
        x = *n;
    } else if (isDateType(value) || isNumberType(value) || typeId(value) == QMetaType::Bool) {
        x = CDbl(value);
    } else {
        return CStr(value);
    }

    if (named == u"general number")
        return numberText(x, 15);
    if (named == u"scientific") {
        char buf[64];
        const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, 2);
        QString s = QString::fromLatin1(buf, int(r.ptr - buf));
        return s.replace(u'e', u'E');
    }
    if (named == u"yes/no")
        return x != 0 ? QStringLiteral("Yes") : QStringLiteral("No");
    if (named == u"true/false")
        return x != 0 ? QStringLiteral("True") : QStringLiteral("False");
    if (named == u"on/off")
        return x != 0 ? QStringLiteral("On") : QStringLiteral("Off");
    return formatNumber(x, namedNumber.value(named, pattern));
}

QString Trim(const QString& s) { return LTrim(RTrim(s)); }

QString LTrim(const QString& s)
{
    int i = 0;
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
    return start > s.size() ? QStringLiteral("") : s.mid(start - 1);
}

QString Mid(const QString& s, int start, int length)
{
    if (start < 1 || length < 0)
        badArgument();
    return start > s.size() ? QStringLiteral("") : s.mid(start - 1, length);
}

int Len(const QString& s) { return int(s.size()); }

QString UCase(const QString& s) { return s.toUpper(); }

QString LCase(const QString& s) { return s.toLower(); }

int InStr(const QString& s, const QString& find) { return InStr(1, s, find); }

int InStr(int start, const QString& s, const QString& find)
{
    if (start < 1)
        badArgument();
    if (start > s.size())
        return 0;
    if (find.isEmpty())
        return start;
    return int(s.indexOf(find, start - 1)) + 1;
}

QString Replace(const QString& expression, const QString& find, const QString& replacement)
{
    // An empty search text leaves the text alone (QString would insert the
    // replacement between every character).
    if (find.isEmpty())
        return expression;
    QString out = expression;
    return out.replace(find, replacement, Qt::CaseSensitive);
}

QString Space(int count)
{
    if (count < 0)
        badArgument();
    return QString(count, u' ');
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
    return String(count, character[0]);
}

namespace {
// Characters 128-159 of the workstation's Western code page.
constexpr std::array<char16_t, 32> kCodePageHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
} // namespace

int Asc(const QString& s)
{
    if (s.isEmpty())
        badArgument();
    const char16_t c = s[0].unicode();
    for (int i = 0; i < int(kCodePageHigh.size()); ++i)
        if (kCodePageHigh[i] == c)
            return 128 + i;
    if (c < 128 || (c >= 160 && c <= 255))
        return c;
    return '?';
}

QString Chr(int code)
{
    if (code < 0 || code > 255)
        badArgument();
    if (code >= 128 && code < 160)
        return QString(QChar(kCodePageHigh[code - 128]));
    return QString(QChar(code));
}

bool IsNumberType(const QVariant& value)
{
    return isNumberType(value);
}

bool IsNumeric(const QVariant& value)
{
    if (isNullValue(value) || isDateType(value))
        return false;
    if (isNumberType(value) || typeId(value) == QMetaType::Bool)
        return true;
    return parseNumber(value.toString()).has_value();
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
    if (!isTextType(value))
        return false;
    return parseDateText(value.toString()).has_value();
}

bool IsNull(const QVariant& value) { return isNullValue(value); }

bool IsEmpty(const QVariant& value) { return !value.isValid(); }

// ---- dates -----------------------------------------------------------------

QDateTime CDate(const QVariant& value) { return toDateTime(toStamp(value)); }

QDate DateValue(const QVariant& value) { return toStamp(value).date; }

QTime TimeValue(const QVariant& value) { return toStamp(value).time; }

namespace {
qint64 wholeNumber(double n)
{
    const double r = roundHalfEven(n);
    if (!(std::fabs(r) < 1e12))
        badArgument();
    return qint64(r);
}

qint64 floorDiv(qint64 a, qint64 b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

qint64 secondsOf(const Stamp& s) { return s.date.toJulianDay() * 86400 + s.time.msecsSinceStartOfDay() / 1000; }

QDate sundayOnOrBefore(const QDate& d) { return d.addDays(-(d.dayOfWeek() % 7)); }
} // namespace

QDateTime DateAdd(const QString& interval, double number, const QVariant& date)
{
    const Stamp s = toStamp(date);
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
        r.date = s.date.addMonths(int(n));
    } else if (i == u"y" || i == u"d" || i == u"w") {
        r.date = s.date.addDays(n);
    } else if (i == u"ww") {
        r.date = s.date.addDays(n * 7);
    } else if (i == u"h" || i == u"n" || i == u"s") {
        // Worked on the wall clock, without time zones: an hour added is
        // always one hour on the clock.
        const qint64 unit = i == u"h" ? 3600 : i == u"n" ? 60
                                                         : 1;
        const qint64 ms = s.date.toJulianDay() * 86400000 + s.time.msecsSinceStartOfDay() + n * unit * 1000;
        r.date = QDate::fromJulianDay(floorDiv(ms, 86400000));
        r.time = QTime::fromMSecsSinceStartOfDay(int(ms - floorDiv(ms, 86400000) * 86400000));
    } else {
        badArgument();
    }
    if (!r.date.isValid() || r.date.year() < 100 || r.date.year() > 9999)
        badArgument();
    return toDateTime(r);
}

qint64 DateDiff(const QString& interval, const QVariant& date1, const QVariant& date2)
{
    const Stamp a = toStamp(date1), b = toStamp(date2);
    const QString i = interval.toLower();
    const QDate &da = a.date, &db = b.date;
    if (i == u"yyyy")
        return db.year() - da.year();
    if (i == u"q")
        return (db.year() * 4 + (db.month() - 1) / 3) - (da.year() * 4 + (da.month() - 1) / 3);
    if (i == u"m")
        return (db.year() * 12 + db.month()) - (da.year() * 12 + da.month());
    if (i == u"y" || i == u"d")
        return da.daysTo(db);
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
    const qint64 months = qint64(year) * 12 + (month - 1);
    const QDate first(int(floorDiv(months, 12)), int(months - floorDiv(months, 12) * 12) + 1, 1);
    const QDate d = first.isValid() ? first.addDays(day - 1) : QDate();
    if (!d.isValid() || d.year() < 100 || d.year() > 9999)
        badArgument();
    return d;
}

} // namespace vb
