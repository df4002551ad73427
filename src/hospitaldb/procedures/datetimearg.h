#pragma once
// Reading date-and-time and number arguments of a procedure body.
#include "platform/db/dberror.h"
#include "platform/db/procedures.h"
#include "platform/vb/money.h"
#include "platform/vb/vb.h"

#include <QDateTime>
#include <QVariant>

#include <cmath>

namespace procedures {

// A date and time passed as a value or as text ("03/15/2024 02:30:00 PM");
// a missing or blank one is a Null date-time.
inline QVariant dateTimeArg(const QVariantList& a, int i)
{
    const QVariant v = arg(a, i);
    if (v.isNull() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty()))
        return QVariant(QMetaType(QMetaType::QDateTime));
    if (v.typeId() == QMetaType::QDateTime)
        return v;
    if (!vb::IsDate(v))
        throw DbError(QStringLiteral("The date '%1' is not a valid date and cannot be saved. Please enter a date that exists.")
                          .arg(v.toString().trimmed()));
    return vb::CDate(v);
}

// Not-a-number and infinity, computed or spelled as text ("nan", "inf",
// "1e999"), are refused: no amount or quantity is stored as one, nor read
// as 0 the way other text without a number is.
inline void refuseNotFinite(const QVariant& v)
{
    const QString t = v.toString().trimmed();
    const double d = vb::IsNumberType(v) ? v.toDouble() : entry::withoutThousandsMarks(t).value_or(t).toDouble();
    if (!std::isfinite(d))
        throw DbError(QStringLiteral("The value %1 is not a number and cannot be saved.").arg(v.toString().trimmed()));
}

// A number passed as a value or as text ("1,500.50"); its leading number,
// 0 for a missing one. A comma that is no thousands mark ("2,5") is
// refused, never read as the digits run together.
inline double numberArg(const QVariantList& a, int i)
{
    const QVariant v = arg(a, i);
    if (v.isNull())
        return 0;
    refuseNotFinite(v);
    if (vb::IsNumberType(v))
        return v.toDouble();
    const auto plain = entry::withoutThousandsMarks(v.toString());
    if (!plain)
        throw DbError(QStringLiteral("The value %1 is not a number and cannot be saved.").arg(v.toString().trimmed()));
    return vb::Val(*plain);
}

// A quantity or amount argument a line can hold: its size at most `most`
// (negative for revocations). Anything larger, a pasted run of digits
// included, is refused with the procedure's name rather than stored.
inline double boundedNumberArg(const QVariantList& a, int i, double most, const QString& procedure, const QString& what)
{
    const double v = numberArg(a, i);
    if (!(std::fabs(v) <= most))
        throw DbError(QStringLiteral("%1: the %2 %3 is more than a line can hold.").arg(procedure, what, arg(a, i).toString().trimmed()));
    return v;
}

} // namespace procedures
