#pragma once

// The conversion, text and date functions the screens are written against,
// with the results the screens expect to see.
//
// Workstation conventions are fixed to one set, so the program behaves the
// same on every machine whatever its regional settings:
//   - decimal point ".", thousands separator ",", currency "$";
//   - short date "M/d/yyyy", long time "h:mm:ss AM/PM", English month and
//     day names;
//   - a date and time in text form (CStr, Format without pattern,
//     "General Date") is "M/d/yyyy h:mm:ss AM/PM"; the time is left out when
//     it is midnight, the date when it is the zero date 12/30/1899.
//
// Values arrive as QVariant. An invalid QVariant and a null one (a database
// Null) are both Null here; empty text is not Null.
//
// Failures throw vb::VbError whose what() is the message the user sees
// ("Type mismatch", "Invalid use of Null", "Overflow",
// "Invalid procedure call or argument").

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>

#include <stdexcept>

namespace vb {

class VbError : public std::runtime_error {
public:
    VbError(int number, const char* description)
        : std::runtime_error(description), m_number(number) { }
    // The error number handlers compare against (13 type mismatch,
    // 94 invalid use of Null, 6 overflow, 5 invalid argument).
    int number() const noexcept { return m_number; }

private:
    int m_number;
};

// ---- numbers and text -----------------------------------------------------

// Number as text with a place for the sign: " 5", "-5", " 1.5", " .5"
// (no zero before the point), up to 15 significant digits.
QString Str(double number);
// The number the text starts with; blanks, tabs and line feeds are skipped
// anywhere, a comma or any other character ends the number. Never fails:
// "12/5" -> 12, "abc" -> 0. "&H1F" and "&O17" read as hexadecimal and octal.
double Val(const QString& text);

QString CStr(const QVariant& value);
double CDbl(const QVariant& value);
// Round half to even: CInt(2.5) = 2, CInt(3.5) = 4.
int CInt(const QVariant& value);
qint64 CLng(const QVariant& value);

// Format(value, pattern): named formats ("Short Date", "Standard", ...) or
// a pattern of date placeholders (d m y h n s, AM/PM) or number placeholders
// (0 # . , %), with ';' sections for numbers. Null and empty text give "".
// Text that cannot be read as the kind of value the pattern wants comes
// back unchanged. Numbers round half away from zero for display.
QString Format(const QVariant& value, const QString& pattern = QString());

QString Trim(const QString& s);
QString LTrim(const QString& s);
QString RTrim(const QString& s);
QString Left(const QString& s, int length);
QString Right(const QString& s, int length);
QString Mid(const QString& s, int start);
QString Mid(const QString& s, int start, int length);
QString UCase(const QString& s);
// 1-based position of find in s, 0 when it is not there.
int InStr(const QString& s, const QString& find);
int InStr(int start, const QString& s, const QString& find);
QString String(int count, QChar character);
QString String(int count, const QString& character);

// Whether the value reads as a finite number. Never fails: text too large
// for a number ("1e999"), "nan", "inf" and a computed not-a-number or
// infinity are all no number.
bool IsNumeric(const QVariant& value);
// True for a value held as a number (not a text that reads as one).
bool IsNumberType(const QVariant& value);
bool IsDate(const QVariant& value);

// ---- dates ----------------------------------------------------------------

// Accepts QDateTime, QDate, QTime, a date serial number (days since
// 12/30/1899) and text such as "12/31/2026", "12/31/26", "2026-12-31",
// "2026-12-12 03:40:00", "12/31/2026 3:04:05 PM", "Dec 31, 2026",
// "31-Dec-2026", "3:04 PM". A time alone falls on 12/30/1899.
QDateTime CDate(const QVariant& value);
QDate DateValue(const QVariant& value);
QTime TimeValue(const QVariant& value);

// Intervals: "yyyy" "q" "m" "y" "d" "w" "ww" "h" "n" "s" (any case).
// Adding months or years keeps the day when it exists and otherwise ends on
// the last day of the month. A fractional number is rounded to a whole one.
QDateTime DateAdd(const QString& interval, double number, const QVariant& date);
// Counts the interval boundaries crossed from date1 to date2 (negative when
// date2 is earlier): Dec 31 -> Jan 1 is one "yyyy"; "ww" counts Sundays,
// "w" whole weeks.
qint64 DateDiff(const QString& interval, const QVariant& date1, const QVariant& date2);
int DatePart(const QString& interval, const QVariant& date);
int Year(const QVariant& date);
int Month(const QVariant& date);
int Day(const QVariant& date);
int Hour(const QVariant& date);
int Minute(const QVariant& date);
int Second(const QVariant& date);
// Sunday = 1 ... Saturday = 7.
int Weekday(const QVariant& date);
QString MonthName(int month, bool abbreviate = false);
// Months and days outside their range carry over:
// DateSerial(2026, 13, 1) = 1/1/2027, DateSerial(2026, 3, 0) = 2/28/2026.
// Years 0-29 mean 2000-2029, 30-99 mean 1930-1999.
QDate DateSerial(int year, int month, int day);

} // namespace vb
