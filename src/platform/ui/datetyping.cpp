/*
 * Turns what a user has typed so far into a date and time, guided by the box's display format. The
 * format is first reduced to its ordered number fields, then the typed digits are dealt out to
 * those fields from left to right. Fields that got no digits keep the current value, so a partly
 * typed text can already give a result. Text that fits no value gives an invalid QDateTime, which
 * the caller must check for.
 */
#include "platform/ui/datetyping.h"

#include <QList>

namespace {

enum class Field { Month,
                   Day,
                   Year2,
                   Year4,
                   Hour,
                   Minute,
                   Second };

struct FormatFields {
    QList<Field> fields; // the number fields, in the order shown
    bool halfDay = false; // an AM/PM field
};

int widthOf(Field f)
{
    return f == Field::Year4 ? 4 : 2;
}

// Walks the format in runs of one repeated letter; separators add nothing. "MM/dd/yyyy hh:mm AP"
// gives Month, Day, Year4, Hour and Minute, with halfDay set.
FormatFields readFormat(const QString& format)
{
    FormatFields out;
    for (int i = 0; i < format.size();) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('\'')) { // quoted text
            const int end = format.indexOf(QLatin1Char('\''), i + 1);
            i = end < 0 ? int(format.size()) : end + 1;
            continue;
        }
        int n = 1;
        while (i + n < format.size() && format.at(i + n) == c)
            ++n;
        switch (c.unicode()) {
        case 'M':
            // A named month gets no field, so with "d MMM yyyy" the typed "5 2026" sets day and
            // year and keeps the month.
            if (n <= 2) // longer: the month's name, not typed as a number
                out.fields << Field::Month;
            break;
        case 'd':
            if (n <= 2)
                out.fields << Field::Day;
            break;
        case 'y':
            out.fields << (n >= 4 ? Field::Year4 : Field::Year2);
            break;
        case 'h':
        case 'H':
            out.fields << Field::Hour;
            break;
        case 'm':
            out.fields << Field::Minute;
            break;
        case 's':
            out.fields << Field::Second;
            break;
        case 'A':
        case 'a':
            // An "a" counts only with a "p" after it; n becomes 2 to step over both letters.
            if (i + 1 < format.size() && format.at(i + 1).toLower() == QLatin1Char('p')) {
                out.halfDay = true;
                n = 2;
            }
            break;
        default:
            break;
        }
        i += n;
    }
    return out;
}

} // namespace

QDateTime typedDateTime(const QString& typed, const QString& displayFormat, const QDateTime& current)
{
    const FormatFields format = readFormat(displayFormat);
    // The runs of digits, and the half of the day if one was typed.
    QStringList runs;
    QString run;
    int half = 0; // 1 AM, 2 PM
    for (const QChar c : typed) {
        if (c.isDigit()) {
            run += c;
            continue;
        }
        // Any other character ends a run, and several in a row count as one, so "12//13" reads
        // like "12/13". If both halves are typed, the last one wins.
        if (!run.isEmpty())
            runs << run, run.clear();
        if (c.toLower() == QLatin1Char('p'))
            half = 2;
        else if (c.toLower() == QLatin1Char('a'))
            half = 1;
    }
    if (!run.isEmpty())
        runs << run;
    if (runs.isEmpty())
        return {};

    // The digits of each field typed, fields in the format's order.
    QList<QString> given(format.fields.size());
    int field = 0;
    // A new run always starts a new field, even if the previous field was not filled; a long run
    // spills over into the following fields.
    for (const QString& digits : std::as_const(runs)) {
        int at = 0;
        while (at < digits.size()) {
            if (field >= format.fields.size())
                return {}; // more numbers than the box has fields
            const int width = widthOf(format.fields.at(field));
            const int left = int(digits.size()) - at;
            int take = qMin(width, left);
            // Only the start of a run may give up a digit, and only when an odd count would
            // otherwise leave a later field short. "12132026" is even and splits as 12, 13, 2026.
            if (at == 0 && left > width && left % 2 == 1 && width == 2)
                take = 1; // "330": 3:30, "1132026": 1/13/2026
            given[field++] = digits.mid(at, take);
            at += take;
        }
    }

    const QDate was = current.date().isValid() ? current.date() : QDate::currentDate();
    const QTime wasTime = current.time().isValid() ? current.time() : QTime(0, 0);
    int year = was.year();
    int month = was.month();
    // -1 means no day was typed, which is treated differently from a typed day below.
    int day = -1;
    int hour = wasTime.hour();
    int minute = wasTime.minute();
    int second = wasTime.second();
    bool hourTyped = false;
    for (int i = 0; i < format.fields.size(); ++i) {
        const QString& digits = given.at(i);
        if (digits.isEmpty())
            continue;
        const int v = digits.toInt();
        switch (format.fields.at(i)) {
        case Field::Month:
            if (v < 1 || v > 12)
                return {};
            month = v;
            break;
        case Field::Day:
            if (v < 1 || v > 31)
                return {};
            day = v;
            break;
        case Field::Year2:
            year = 2000 + v;
            break;
        case Field::Year4:
            // One or three digits are a year still being typed.
            if (digits.size() == 4)
                year = v;
            else if (digits.size() == 2)
                year = 2000 + v;
            break;
        case Field::Hour:
            if (v > 23)
                return {};
            hour = v;
            hourTyped = true;
            break;
        case Field::Minute:
            if (v > 59)
                return {};
            minute = v;
            break;
        case Field::Second:
            if (v > 59)
                return {};
            second = v;
            break;
        }
    }
    // Hours above 12 already name their half, so a typed AM or PM is ignored for them. With 14:00
    // shown on a 12-hour box, "3:30" becomes 15:30, while "12 AM" becomes hour 0.
    if (hourTyped && hour <= 12) {
        // On a 12-hour box an hour keeps the half of the day shown until
        // one is typed.
        if (half == 0 && format.halfDay && wasTime.hour() >= 12 && hour < 12)
            half = 2;
        if (half == 2 && hour < 12)
            hour += 12;
        else if (half == 1 && hour == 12)
            hour = 0;
    } else if (!hourTyped && half != 0) {
        // Only the half was typed for the time: "12/13/2026 P" on a box showing 9:00 gives 21:00.
        if (half == 2 && hour < 12)
            hour += 12;
        else if (half == 1 && hour >= 12)
            hour -= 12;
    }
    // A typed day past the month's end is refused, but a kept one is shortened: typing month 2 of
    // 2026 over the 31st gives the 28th. Year 0 has no valid month, so days is 0 and the result is
    // invalid.
    const int days = QDate(year, month, 1).daysInMonth();
    if (day > days)
        return {};
    if (day < 0)
        day = qMin(was.day(), days);
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time);
}
