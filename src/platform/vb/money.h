#pragma once
// Exact amounts of money and exact decimal quantities. Every layer that
// carries an amount from what was typed to the value a statement binds uses
// these, never a double: the stock card below the screens as much as the
// entry screens themselves.
#include <QString>

#include <optional>

namespace entry {

// Number text with its thousands marks taken out. A comma is read only
// where it stands as one: between groups of three digits of the whole part
// ("1,000", "1,234,567.89", "-12,500"), the first group not starting
// with a zero. Text with a comma anywhere else ("2,5", "1,00", ",5",
// "0,500", "01,000", "1,000.000,5") gives nothing: it is no number the
// program reads, never its digits run together. Text without a comma comes
// back as it is.
std::optional<QString> withoutThousandsMarks(const QString& text);

// A decimal with four places (quantities, rates, factors), exact.
class Decimal {
public:
    static constexpr qint64 kScale = 10000;
    constexpr Decimal() = default;
    static constexpr Decimal fromUnits(qint64 units)
    {
        Decimal d;
        d.m_units = units;
        return d;
    }
    static constexpr Decimal whole(qint64 n) { return fromUnits(n * kScale); }
    // A setting or a stored rate, rounded to four places; not-a-number and
    // values beyond what a line can hold give nothing.
    static std::optional<Decimal> fromDouble(double value);
    // Text with at most four decimals ("1", "1.5", " 2 "); nothing for anything else.
    static std::optional<Decimal> parse(const QString& text);
    // A cell the program wrote: its exact value (thousands marks allowed,
    // more than four decimals rounded), 0 for an empty cell or one that
    // holds no number.
    static Decimal cell(const QString& text);
    qint64 units() const { return m_units; }
    bool isWhole() const { return m_units % kScale == 0; }
    // Plain decimal text: "2", "1.5".
    QString plain() const;
    double toDouble() const { return double(m_units) / kScale; }
    friend Decimal operator+(Decimal a, Decimal b) { return fromUnits(a.m_units + b.m_units); }
    friend Decimal operator-(Decimal a, Decimal b) { return fromUnits(a.m_units - b.m_units); }
    friend Decimal operator-(Decimal a) { return fromUnits(-a.m_units); }
    friend bool operator==(Decimal a, Decimal b) { return a.m_units == b.m_units; }
    friend auto operator<=>(Decimal a, Decimal b) { return a.m_units <=> b.m_units; }

private:
    qint64 m_units = 0;
};

// An amount of money in whole cents. Products round half away from zero.
class Money {
public:
    // The most a money value may hold: 15 digits before the point.
    static constexpr qint64 kMaxCents = 99999999999999999;
    constexpr Money() = default;
    static constexpr Money fromCents(qint64 cents)
    {
        Money m;
        m.m_cents = cents;
        return m;
    }
    // Typed or pasted text: an optional sign, digits with optional thousands
    // marks, at most two decimals, spaces around. Nothing for text that is
    // not such a number (exponents, "nan", "inf", letters) or too large.
    static std::optional<Money> parse(const QString& text);
    // A decimal, rounded to the cent.
    static Money fromDecimal(Decimal value);
    // A stored value (a database field), rounded to the cent.
    static std::optional<Money> fromDouble(double value);
    // A cell the program wrote: its exact value, 0 for an empty cell or one
    // that holds no number.
    static Money cell(const QString& text);
    qint64 cents() const { return m_cents; }
    bool isZero() const { return m_cents == 0; }
    bool isPositive() const { return m_cents > 0; }
    // Two decimals, the value bound to SQL: "1500.00", "-12.50".
    QString toString() const;
    // The plain text of a cell: "1500", "1500.5", "12.25".
    QString plain() const;
    double toDouble() const { return double(m_cents) / 100.0; }
    Money times(Decimal factor) const;
    // The given per cent of this amount.
    Money percent(Decimal rate) const;
    // This amount spread over a quantity: the unit price of a line whose
    // total was typed (0 or less leaves the amount as it is).
    Money per(Decimal quantity) const;
    friend Money operator+(Money a, Money b) { return fromCents(a.m_cents + b.m_cents); }
    friend Money operator-(Money a, Money b) { return fromCents(a.m_cents - b.m_cents); }
    friend Money operator-(Money a) { return fromCents(-a.m_cents); }
    friend bool operator==(Money a, Money b) { return a.m_cents == b.m_cents; }
    friend auto operator<=>(Money a, Money b) { return a.m_cents <=> b.m_cents; }

private:
    qint64 m_cents = 0;
};

// An amount worked out from a price, quantities and rates without rounding
// on the way: exact to 10^-12 of a unit (a price times a quantity and a
// per cent), so that a line's amount is rounded to the cent once, at the
// end, as its parts add up.
class ExactMoney {
public:
    constexpr ExactMoney() = default;
    explicit ExactMoney(Money m);
    // An amount of a decimal ("0.25" added as a mark-up), exact.
    static ExactMoney fromDecimal(Decimal d);
    // The text plain() writes ("23400.195"); nothing for any other text.
    static std::optional<ExactMoney> parse(const QString& text);
    ExactMoney times(Decimal factor) const;
    // The given per cent of this amount.
    ExactMoney percent(Decimal rate) const;
    // To the cent, half away from zero.
    Money rounded() const;
    // Plain decimal text with trailing zeros dropped: "23400.195", "-12.5".
    QString plain() const;
    friend ExactMoney operator+(ExactMoney a, ExactMoney b)
    {
        ExactMoney m;
        m.m_units = a.m_units + b.m_units;
        return m;
    }
    friend ExactMoney operator-(ExactMoney a, ExactMoney b)
    {
        ExactMoney m;
        m.m_units = a.m_units - b.m_units;
        return m;
    }
    friend bool operator==(ExactMoney a, ExactMoney b) { return a.m_units == b.m_units; }

private:
    __int128 m_units = 0;
};

} // namespace entry
