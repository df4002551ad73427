// Format: the patterns of dates and numbers the screens write their values in.
#include "platform/vb/vb.h"
#include "platform/vb/vb_p.h"

#include <QRegularExpression>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <optional>

namespace vb {

using namespace detail;

namespace {

// ---- Format: dates -------------------------------------------------------

struct DateToken {
    // A Literal fills only text, an AmPm only text, and a Field only letter and count. The tokens
    // are built by position in braces, so the order of the members must not change.
    enum Kind { Literal,
                Field,
                AmPm } kind;
    QString text; // literal text, or the AM/PM placeholder as written
    QChar letter; // field letter, lower case
    int count = 0; // field length
};

// Scans once from left to right. Quotes and backslashes are dropped, field letters are gathered
// into runs, and anything else becomes text: "m/d" gives Field m, Literal "/", Field d.
QList<DateToken> lexDatePattern(const QString& p)
{
    QList<DateToken> tokens;
    // Joins neighbouring text into one token, so "Php" and a quoted word after it do not pile up
    // as single characters.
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
            // A quote that is never closed takes the rest of the pattern as text.
            literal(p.mid(i + 1, (end < 0 ? n : end) - i - 1));
            i = end < 0 ? n : end + 1;
            continue;
        }
        if (c == u'\\') {
            if (i + 1 < n)
                literal(p.mid(i + 1, 1));
            // Steps over the backslash and the character after it. For a backslash at the very end
            // this passes n, which ends the loop with nothing added.
            i += 2;
            continue;
        }
        bool matched = false;
        // Has to come before the field letters, otherwise the "m" in "am/pm" would be read as a
        // month. The text is kept as written because its case and length decide how the mark is
        // printed.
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
            // The run ignores case, so "DDdd" is one field of length 4.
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

// Tells whether a "0" or "#" stands outside quotes and is not escaped. Format asks this only for
// patterns that also hold date placeholders, to see whether the pattern could mean a number as
// well.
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

// One field letter is enough, so ordinary words count too: the "h" in "Php" is an hour. Format
// therefore looks up the named formats first and lets the value decide when digit placeholders are
// present.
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

// Works in two steps: the whole pattern is split into tokens, then each token is printed in turn.
// The tokens must all be there first, because "h" and "m" depend on what stands elsewhere in the
// pattern.
QString formatDate(const Stamp& s, const QString& pattern)
{
    const QList<DateToken> tokens = lexDatePattern(pattern);
    // An AM/PM mark anywhere switches every hour field to the 12-hour clock. It is looked for
    // beforehand because the mark usually follows the hour it affects.
    bool twelveHour = false;
    for (const DateToken& t : tokens)
        twelveHour = twelveHour || t.kind == DateToken::AmPm;

    // "m" or "mm" right after an hour or right before seconds is minutes.
    auto neighbourField = [&tokens](int i, int step) -> QChar {
        // Looks past literals such as ":" to the next real token. An AM/PM mark answers 'a', which
        // is neither 'h' nor 's', so it stops the search and an "m" beyond it stays a month. A
        // null character means there is no neighbour.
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
            // "ampm" prints in capitals however it is written; the other two follow the case of
            // their first letter, so "am/pm" gives "pm" and "A/P" gives "P".
            const bool upper = t.text.compare(QLatin1String("ampm"), Qt::CaseInsensitive) == 0 || t.text[0].isUpper();
            QString mark = t.text.size() == 3 ? QString(pm ? u'P' : u'A') : QString::fromLatin1(pm ? "PM" : "AM");
            out += upper ? mark : mark.toLower();
            continue;
        }
        const int c = t.count;
        switch (t.letter.unicode()) {
        // QDate numbers Monday 1 to Sunday 7, so the remainder by 7 turns Sunday into 0 and leaves
        // the other days as they are.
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
            // In "m/d/yyyy h:mm" the first "m" has no field before it and "d" after it, so it is
            // the month; "mm" follows "h", so it is minutes. Three or more letters are a month
            // name wherever they stand.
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
        // A single "y" is the day of the year, not a short year. Three letters give the same four
        // digits as "yyyy".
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
            // One "w" is the day of the week, a longer run the week of the year.
            out += QString::number(c == 1 ? weekdayOf(d) : weekOfYear(d));
            break;
        case 'q':
            // Integer division groups the months by three: May gives (5 - 1) / 3 + 1 = 2.
            out += QString::number((d.month() - 1) / 3 + 1);
            break;
        case 'c':
            out += generalDate(s);
            break;
        case 't':
            // Runs of any other length are printed as text, in lower case because the token keeps
            // only the lowered letter.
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
    // Exactly `decimals` digits, trailing zeros included, so formatNumberSection can index it by
    // placeholder.
    QString fraction;
};

Digits roundedDigits(double x, int decimals)
{
    x = std::fabs(x);
    if (x == 0)
        return {QString(), QString(decimals, u'0')};
    char buf[64];
    // 14 places after the first digit make 15 significant digits. 1.005 becomes
    // "1.00500000000000e+00"; with two decimals the digit cut off is the 5, and the result is
    // 1.01.
    const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, 14);
    const QString sci = QString::fromLatin1(buf, int(r.ptr - buf)); // d.dddddddddddddde+XX
    const int ePos = int(sci.indexOf(u'e'));
    QString digits = sci.left(ePos).remove(u'.');
    // 1234.5 has exponent 3, so point is 4; 0.05 has exponent -2, so point is -1.
    int point = sci.mid(ePos + 1).toInt() + 1; // digits before the decimal point
    if (point < 0) {
        // Writes out the zeros after the decimal point, so that point can be used as an index:
        // 0.05 turns from "5000..." with point -1 into "05000..." with point 0.
        digits.prepend(QString(-point, u'0'));
        point = 0;
    }
    // Number of digits that survive. It can be 0: 0.5 without decimals keeps nothing, yet its
    // first digit rounds up and the carry below makes it "1".
    const int keep = point + decimals;
    bool up = false;
    if (keep < digits.size()) {
        up = digits[keep] >= u'5';
        digits.truncate(keep);
    } else {
        // Large numbers or many decimals ask for more than the 15 digits at hand; the rest is
        // filled with zeros.
        digits += QString(keep - digits.size(), u'0');
    }
    if (up) {
        int i = int(digits.size()) - 1;
        // Nines turn to zeros until a digit can take the carry. If none can, a new leading 1 moves
        // the point as well: 9.99 to one decimal keeps "99", becomes "100" with point 2, and reads
        // 10.0.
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
    // Placeholders keep their own character here, so a comma or second point that has no special
    // role can be printed as it stands.
    QString text;
    bool isDigit() const { return kind == Zero || kind == Hash; }
};

// Only sorts the characters. What a comma or point means depends on its position, which
// formatNumberSection works out later.
QList<NumToken> lexNumberPattern(const QString& p)
{
    QList<NumToken> tokens;
    const int n = int(p.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = p[i];
        if (c == u'"') {
            const int end = int(p.indexOf(u'"', i + 1));
            tokens.append({NumToken::Literal, p.mid(i + 1, (end < 0 ? n : end) - i - 1)});
            // Stays on the closing quote, since the loop's own increment steps past it.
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

// Expects bare digits without a sign. A comma goes wherever a multiple of three digits remains:
// "1234567" becomes "1,234,567".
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

// Formats x by one section, which must already be free of ';' separators. The order matters:
// commas and percent signs change x first, then it is rounded, and only then are whole part and
// fraction laid out among the text.
QString formatNumberSection(double x, const QString& section, bool showMinus)
{
    QList<NumToken> tokens = lexNumberPattern(section);
    int point = -1;
    for (int i = 0; i < tokens.size(); ++i)
        if (tokens[i].kind == NumToken::Point) {
            // Only the first point separates the fraction; a later one is printed as text.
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
    // Marks the commas that have done their work, so they are not printed.
    QList<bool> consumed(tokens.size(), false);
    for (int i = firstDigit + 1; firstDigit >= 0 && i < lastDigit; ++i)
        if (tokens[i].kind == NumToken::Comma) {
            group = true;
            consumed[i] = true;
        }
    for (int i = lastDigit + 1; lastDigit >= 0 && i < intEnd && tokens[i].kind == NumToken::Comma; ++i) {
        // With "#,##0," the value 1234567 becomes 1234.567 and shows as "1,235".
        x /= 1000;
        consumed[i] = true;
    }
    // Must happen before rounding: 0.1234 in "0.0%" is first 12.34 and then "12.3%". Every percent
    // sign multiplies again.
    for (const NumToken& t : tokens)
        if (t.kind == NumToken::Percent)
            x *= 100;

    int decimals = 0;
    for (int i = point + 1; point >= 0 && i < tokens.size(); ++i)
        if (tokens[i].isDigit())
            ++decimals;

    const Digits digits = roundedDigits(x, decimals);
    // Judged on the rounded digits, not on x, so that -0.001 in "0.00" counts as zero.
    const bool zero = digits.whole.isEmpty() && !digits.fraction.contains(QRegularExpression(QStringLiteral("[1-9]")));

    // Whole part: at least as many digits as placeholders from the first "0".
    int minDigits = 0;
    // In "#,##0" only the last place counts, so zero shows as "0"; "000" shows 5 as "005". With
    // "#" alone the minimum is 0 and a zero whole part shows nothing: 0.5 in "#.##" is ".5".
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
    // Without a digit placeholder before the point, the whole part is still shown after any text:
    // 12.5 in ".00" is "12.50".
    if (firstDigit < 0) {
        for (int i = 0; i < intEnd; ++i)
            if (!consumed[i])
                intText += tokens[i].text;
        intText += whole;
    } else if (group) {
        // Grouped digits are written as one block, so text between the placeholders moves behind
        // them.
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
        // The point stays even when all places after it are dropped: 5 in "0.##" is "5.".
        fracText = QStringLiteral(".");
        // Trailing "#" places drop their zeros; "0" places always show.
        QList<NumToken::Kind> places;
        for (int i = point + 1; i < tokens.size(); ++i)
            if (tokens[i].isDigit())
                places.append(tokens[i].kind);
        int shown = int(places.size());
        // Stops at the first "0" place or nonzero digit from the right: 1.5 in "0.0##" has the
        // fraction "500" and shows "1.5".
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

// Quotes and backslashes are copied along, because the pattern lexer still needs them to tell text
// from placeholders.
QStringList splitSections(const QString& p)
{
    QStringList out;
    QString cur;
    bool quoted = false;
    for (int i = 0; i < p.size(); ++i) {
        const QChar c = p[i];
        if (c == u'"')
            quoted = !quoted;
        // Copies the escaped character together with its backslash, so "\;" does not split and an
        // escaped quote does not open a quotation.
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
    // Added even when empty, so there is at least one section and formatNumber may read the first
    // without a check.
    out.append(cur);
    return out;
}

// The sections are for positive, negative and zero values; a missing or empty second or third one
// falls back to the first. The choice is made before rounding, so -0.001 in "0.00;(0.00)" shows
// "(0.00)".
QString formatNumber(double x, const QString& pattern)
{
    const QStringList sections = splitSections(pattern);
    // The negative section gets the value without its sign and must show the sign itself: -1234.5
    // as "Currency" is "($1,234.50)".
    if (x < 0 && sections.size() >= 2 && !sections[1].isEmpty())
        return formatNumberSection(-x, sections[1], false);
    if (x == 0 && sections.size() >= 3 && !sections[2].isEmpty())
        return formatNumberSection(0, sections[2], false);
    if (sections[0].isEmpty())
        return numberText(x, 15);
    return formatNumberSection(x, sections[0], true);
}

} // namespace

QString Format(const QVariant& value, const QString& pattern)
{
    if (isNullValue(value))
        return QStringLiteral("");
    if (isTextType(value) && value.toString().isEmpty())
        return QStringLiteral("");

    if (pattern.isEmpty())
        return CStr(value);

    // Used only to look up names. A custom pattern is passed on as written, with its blanks and
    // capitals.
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
    // These have no pattern and are handled at the end of Format. They are listed so that their
    // letters, such as the "y" in "yes/no", are not taken for date placeholders.
    static const QStringList namedOther = {QStringLiteral("general number"), QStringLiteral("scientific"),
                                           QStringLiteral("yes/no"), QStringLiteral("true/false"),
                                           QStringLiteral("on/off")};

    // A pattern with date placeholders formats a date, one with only digit
    // placeholders a number. When it has both ("hh:00:00 AM/PM",
    // "Php #,##0.00") the value decides.
    bool dateFormat = namedDate.contains(named);
    if (!dateFormat && !namedNumber.contains(named) && !namedOther.contains(named) && isDatePattern(pattern)) {
        // For 1234.5 in "Php #,##0.00" the "h" looks like an hour, but there are digit
        // placeholders and the value is no date, so it prints "Php 1,234.50". A date in "hh:00:00
        // AM/PM" takes the date path, where the zeros are plain text.
        if (!hasDigitPlaceholders(pattern) || isDateType(value))
            dateFormat = true;
        else if (isTextType(value))
            dateFormat = parseDateText(value.toString()).has_value();
    }

    if (dateFormat) {
        Stamp stamp;
        if (isTextType(value)) {
            // Text is tried as a date first and only then as a date serial number.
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
        // Values of any other type ignore the pattern.
        return CStr(value);
    }

    if (named == u"general number")
        return numberText(x, 15);
    if (named == u"scientific") {
        char buf[64];
        // Two places after the point: 1234.5 gives "1.23e+03", shown with a capital E.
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

// What counts as a blank is left to LTrim and RTrim, so the three functions agree.
QString Trim(const QString& s) { return LTrim(RTrim(s)); }

} // namespace vb
