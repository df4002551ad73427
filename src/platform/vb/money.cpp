/*
 * Turns number text into scaled integers and back, and multiplies and divides those integers under
 * one rounding rule. Text passes through withoutThousandsMarks and splitNumber before parseFixed
 * or ExactMoney::parse builds the integer; these refuse what does not fit, while the cell readers
 * fall back to rounding and finally to zero. Products are formed in 128 bits and brought back to
 * scale by divRound128. ExactMoney keeps twelve places through a chain of times and percent, and
 * rounded() then makes cents of the result.
 */
#include "platform/vb/money.h"

#include <QStringList>

#include <cmath>

namespace entry {

namespace {

// n / d rounded half away from zero; d > 0.
__int128 divRound128(__int128 n, __int128 d)
{
    // Integer division cuts towards zero, so adding half of d rounds rightly for a positive n
    // alone. The sign comes off first and goes back on last: -5 / 2 is (5 + 1) / 2 = 3, then -3.
    const bool negative = n < 0;
    if (negative)
        n = -n;
    const __int128 q = (n + d / 2) / d;
    return negative ? -q : q;
}

// The caller must know that the quotient fits 64 bits, as the cast does not check it.
qint64 divRound(__int128 n, __int128 d)
{
    return qint64(divRound128(n, d));
}

// Splits "  -1,234.5 " into sign, whole digits and decimal digits; false
// when the text is not such a number, a comma that is no thousands mark
// included.
bool splitNumber(const QString& text, bool& negative, QString& whole, QString& decimals)
{
    const auto plain = withoutThousandsMarks(text.trimmed());
    if (!plain)
        return false;
    QString t = *plain;
    negative = t.startsWith(QLatin1Char('-'));
    if (negative || t.startsWith(QLatin1Char('+')))
        t.remove(0, 1);
    const int point = t.indexOf(QLatin1Char('.'));
    whole = point < 0 ? t : t.left(point);
    decimals = point < 0 ? QString() : t.mid(point + 1);
    // One side of the point may be empty, not both: "5." and ".5" pass, "." and "-" do not.
    if (whole.isEmpty() && decimals.isEmpty())
        return false;
    // A second sign or a second point ends up inside one of the parts and is refused here: "1.2.3"
    // leaves "2.3" as decimals.
    for (const QString* part : {&whole, &decimals})
        for (QChar ch : *part)
            if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
                return false;
    // Callers limit the count of whole digits, so padding zeros must not count. One digit stays,
    // so "000" becomes "0".
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    return true;
}

// Exact fixed-point reading of text with at most `places` decimals and
// `maxWhole` whole digits.
std::optional<qint64> parseFixed(const QString& text, int places, int maxWhole)
{
    bool negative = false;
    QString whole, decimals;
    // Surplus decimals are refused, not rounded, and a zero counts too: "1.500" fails at 2 places.
    // The limits used here, 13 + 4 and 15 + 2 digits, keep the result within 17 digits, which a
    // qint64 holds.
    if (!splitNumber(text, negative, whole, decimals) || decimals.size() > places || whole.size() > maxWhole)
        return std::nullopt;
    qint64 v = whole.isEmpty() ? 0 : whole.toLongLong();
    qint64 frac = 0;
    // Whole part and decimals are scaled in step, missing decimals counting as 0. "12.5" at 2
    // places goes 12, 120, 1200 beside 5, 50 and gives 1250.
    for (int i = 0; i < places; ++i) {
        v *= 10;
        frac = frac * 10 + (i < decimals.size() ? decimals.at(i).digitValue() : 0);
    }
    v += frac;
    return negative ? -v : v;
}

// Fixed-point text with trailing zeros dropped: 15000 at 2 places is "150".
QString plainFixed(qint64 v, qint64 scale)
{
    const bool negative = v < 0;
    // The most negative qint64 has no positive counterpart, so 1 is added before the negation and
    // given back in unsigned arithmetic.
    const quint64 a = negative ? quint64(-(v + 1)) + 1 : quint64(v);
    QString s = QString::number(a / quint64(scale));
    quint64 frac = a % quint64(scale);
    if (frac != 0) {
        // Zeros in front of the fraction must be restored before those at its end are cut: 1205 at
        // scale 100 leaves 5, padded to "05", so the text is "12.05" and not "12.5".
        QString f = QString::number(frac).rightJustified(QString::number(scale).size() - 1, QLatin1Char('0'));
        while (f.endsWith(QLatin1Char('0')))
            f.chop(1);
        s += QLatin1Char('.') + f;
    }
    return negative ? QLatin1Char('-') + s : s;
}

} // namespace

std::optional<QString> withoutThousandsMarks(const QString& text)
{
    // The digits are not checked on this path; the caller's own reading has to do that.
    if (!text.contains(QLatin1Char(',')))
        return text;
    const QString t = text.trimmed();
    const qsizetype start = t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+')) ? 1 : 0;
    const qsizetype point = t.indexOf(QLatin1Char('.'));
    const QString whole = t.mid(start, point < 0 ? -1 : point - start);
    if (point >= 0 && t.indexOf(QLatin1Char(','), point) >= 0)
        return std::nullopt;
    const QStringList groups = whole.split(QLatin1Char(','));
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const QString& g = groups.at(i);
        // The first group has one to three digits, later ones exactly three. An empty group comes
        // from a leading, trailing or doubled comma.
        if (g.isEmpty() || g.size() > 3 || (i > 0 && g.size() != 3))
            return std::nullopt;
        // A number is not written with a leading zero before its first
        // mark: "0,500" and "00,5" are a decimal comma, never 500.
        if (i == 0 && groups.size() > 1 && g.startsWith(QLatin1Char('0')))
            return std::nullopt;
        for (QChar ch : g)
            if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
                return std::nullopt;
    }
    // Sign and decimals are put back around the joined groups: "-12,500.5" gives "-", "12500" and
    // ".5".
    return t.left(start) + groups.join(QString()) + (point < 0 ? QString() : t.mid(point));
}

// ---- Decimal ------------------------------------------------------------------------

std::optional<Decimal> Decimal::fromDouble(double value)
{
    // The limit matches the 13 whole digits parse() takes and keeps the scaled value below 1e17.
    // It has to be tested before llround, whose result is unspecified for values out of range.
    if (!std::isfinite(value) || std::fabs(value) >= 1e13)
        return std::nullopt;
    return fromUnits(qint64(std::llround(value * kScale)));
}

std::optional<Decimal> Decimal::parse(const QString& text)
{
    const auto v = parseFixed(text, 4, 13);
    if (!v)
        return std::nullopt;
    return fromUnits(*v);
}

Decimal Decimal::cell(const QString& text)
{
    // The exact reading goes first, so a double is used just for text that parse() refuses.
    // "1.23456" then becomes 12346 units, 1.2346.
    if (const auto d = parse(text))
        return *d;
    // More decimals than four, written by older code; a comma that is no
    // thousands mark makes no number.
    const auto plain = withoutThousandsMarks(text.trimmed());
    bool ok = false;
    const double v = plain ? plain->toDouble(&ok) : 0;
    if (const auto d = ok ? fromDouble(v) : std::nullopt)
        return *d;
    return Decimal();
}

QString Decimal::plain() const
{
    return plainFixed(m_units, kScale);
}

// ---- Money --------------------------------------------------------------------------

std::optional<Money> Money::parse(const QString& text)
{
    const auto v = parseFixed(text, 2, 15);
    if (!v)
        return std::nullopt;
    return fromCents(*v);
}

std::optional<Money> Money::fromDouble(double value)
{
    if (!std::isfinite(value) || std::fabs(value) * 100 > double(kMaxCents))
        return std::nullopt;
    return fromCents(qint64(std::llround(value * 100)));
}

Money Money::fromDecimal(Decimal value)
{
    // Four places less two leaves a divisor of 100: 1.235 is 12350 units and gives 124 cents.
    return fromCents(divRound(__int128(value.units()), Decimal::kScale / 100));
}

Money Money::cell(const QString& text)
{
    if (const auto m = parse(text))
        return *m;
    // A cell written by older code may carry more decimals: round it.
    if (const auto d = Decimal::parse(text))
        return fromDecimal(*d);
    return Money();
}

QString Money::toString() const
{
    const bool negative = m_cents < 0;
    const qint64 a = negative ? -m_cents : m_cents;
    return (negative ? QStringLiteral("-") : QString()) + QString::number(a / 100) + QLatin1Char('.') + QString::number(a % 100).rightJustified(2, QLatin1Char('0'));
}

QString Money::plain() const
{
    return plainFixed(m_cents, 100);
}

Money Money::times(Decimal factor) const
{
    // The factor carries its scale of 10000 into the product, and the division takes it out: 19.99
    // times 1.5 is 1999 * 15000 / 10000 = 2998.5, so 29.99.
    return fromCents(divRound(__int128(m_cents) * factor.units(), Decimal::kScale));
}

Money Money::percent(Decimal rate) const
{
    // The divisor holds the rate's scale and the hundred of the per cent: 7.5 % of 200.00 is 20000
    // * 75000 / 1000000 = 1500 cents.
    return fromCents(divRound(__int128(m_cents) * rate.units(), Decimal::kScale * 100));
}

Money Money::per(Decimal quantity) const
{
    // divRound needs a positive divisor, so this test must stay ahead of it.
    if (quantity.units() <= 0)
        return *this;
    return fromCents(divRound(__int128(m_cents) * Decimal::kScale, quantity.units()));
}

// ---- ExactMoney ---------------------------------------------------------------------

namespace {
// 10^-12 of a unit in a cent, and in a unit.
constexpr __int128 kExactPerCent = 10000000000;
// Two places of the price, four of a quantity, four of a rate and two for the hundred of the per
// cent make twelve, so one such chain loses nothing.
constexpr qint64 kExactPlaces = 12;
constexpr quint64 kExactPerUnit = 1000000000000;
} // namespace

ExactMoney::ExactMoney(Money m)
    : m_units(__int128(m.cents()) * kExactPerCent)
{
}

ExactMoney ExactMoney::fromDecimal(Decimal d)
{
    ExactMoney m;
    m.m_units = __int128(d.units()) * (__int128(kExactPerUnit) / Decimal::kScale);
    return m;
}

std::optional<ExactMoney> ExactMoney::parse(const QString& text)
{
    bool negative = false;
    QString whole, decimals;
    // As many whole digits as a money value holds.
    if (!splitNumber(text, negative, whole, decimals) || decimals.size() > kExactPlaces || whole.size() > 15)
        return std::nullopt;
    ExactMoney m;
    // The decimals are filled up on the right to twelve digits so that they count in 10^-12: "195"
    // becomes 195000000000.
    m.m_units = __int128(whole.isEmpty() ? 0 : whole.toLongLong()) * kExactPerUnit
        + (decimals.isEmpty() ? 0 : decimals.leftJustified(kExactPlaces, QLatin1Char('0')).toLongLong());
    if (negative)
        m.m_units = -m.m_units;
    return m;
}

QString ExactMoney::plain() const
{
    const bool negative = m_units < 0;
    const __int128 a = negative ? -m_units : m_units;
    QString s = QString::number(quint64(a / kExactPerUnit));
    // A whole amount gives twelve zeros here; the loop removes them all and no point is written.
    QString f = QString::number(quint64(a % kExactPerUnit)).rightJustified(kExactPlaces, QLatin1Char('0'));
    while (f.endsWith(QLatin1Char('0')))
        f.chop(1);
    if (!f.isEmpty())
        s += QLatin1Char('.') + f;
    return negative ? QLatin1Char('-') + s : s;
}

ExactMoney ExactMoney::times(Decimal factor) const
{
    ExactMoney m;
    m.m_units = divRound128(m_units * factor.units(), Decimal::kScale);
    return m;
}

ExactMoney ExactMoney::percent(Decimal rate) const
{
    ExactMoney m;
    m.m_units = divRound128(m_units * rate.units(), Decimal::kScale * 100);
    return m;
}

Money ExactMoney::rounded() const
{
    // A half cent goes away from zero: 23400.195 is 2340019.5 cents and becomes 23400.20.
    return Money::fromCents(divRound(m_units, kExactPerCent));
}

} // namespace entry
