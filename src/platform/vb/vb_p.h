#pragma once
// What the conversions and Format share inside the vb files: the kinds of a
// value, the date stamp and its texts, the number texts. Not for other code.
#include <QDate>
#include <QString>
#include <QTime>
#include <QVariant>

#include <optional>

namespace vb::detail {

extern const char* const kMonthNames[];
extern const char* const kDayNames[];

int typeId(const QVariant& v);
bool isNullValue(const QVariant& v);
bool isDateType(const QVariant& v);
bool isNumberType(const QVariant& v);
bool isTextType(const QVariant& v);

// The number in at most `digits` significant digits, as the runtime writes it.
QString numberText(double v, int digits);
std::optional<double> parseNumber(const QString& text);

struct Stamp {
    QDate date;
    QTime time;
};
Stamp fromSerial(double x);
std::optional<Stamp> parseDateText(const QString& text);
Stamp toStamp(const QVariant& v);

QString pad2(int n);
int hour12(int h);
QString shortDate(const QDate& d);
QString longTime(const QTime& t);
QString longDate(const QDate& d);
QString generalDate(const Stamp& s);
int weekdayOf(const QDate& d);
int weekOfYear(const QDate& d);

} // namespace vb::detail
