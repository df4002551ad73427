#include "shared/clsSettings.h"

#include "platform/db/connection.h"
#include "platform/vb/vb.h"
#include "shared/globals.h"

#include <QHash>
#include <QList>
#include <cmath>
#include <variant>

namespace {

using Member = std::variant<bool clsSettings::*, QString clsSettings::*, qint16 clsSettings::*, double clsSettings::*,
                            bool*>;

// A number key's value as a 16-bit integer: rounded half to even, and a
// value that is no number or lies outside the range is refused.
qint16 toInt16(const QString& value)
{
    const double d = vb::CDbl(value); // throws on text that is no number
    const double r = std::nearbyint(d); // the default rounding mode is half to even
    if (!std::isfinite(r) || r < -32768.0 || r > 32767.0)
        throw vb::VbError(6, "Overflow");
    return static_cast<qint16>(r);
}

} // namespace

struct clsSettings::Rule {
    Kind kind;
    QString key;
    const char* property; // nullptr for the key that feeds a hospital global
    Member member;
};

const QList<clsSettings::Rule>& clsSettings::rules()
{
    static const QList<Rule> table = [] {
        QList<Rule> t;
#define QUILLMERE_SWITCH_RULE(kind, key, prop, type, def) \
    t.append(Rule{Kind::kind, QStringLiteral(key), #prop, Member(&clsSettings::m_##prop)});
        QUILLMERE_DEPARTMENT_SWITCHES(QUILLMERE_SWITCH_RULE)
#undef QUILLMERE_SWITCH_RULE
        // The stock-on-hand rule is a hospital setting; the department key,
        // when it holds "1" or "0", overrides the column read just before.
        t.append(Rule{Kind::TrueFalse, QStringLiteral("ORAllowZeroOnHand"), nullptr, Member(&gAllowZeroOnHand)});
        return t;
    }();
    return table;
}

void clsSettings::setDefaults()
{
#define QUILLMERE_SWITCH_DEFAULT(kind, key, prop, type, def) m_##prop = def;
    QUILLMERE_DEPARTMENT_SWITCHES(QUILLMERE_SWITCH_DEFAULT)
#undef QUILLMERE_SWITCH_DEFAULT
}

void clsSettings::apply(const Rule& rule, const QString& value, const RecordSet& row)
{
    const bool one = value == QLatin1String("1");
    const bool zero = value == QLatin1String("0");
    std::visit(
        [&](auto m) {
            using M = decltype(m);
            if constexpr (std::is_same_v<M, bool*>) {
                if (one || zero)
                    *m = one;
            } else if constexpr (std::is_same_v<M, bool clsSettings::*>) {
                switch (rule.kind) {
                case Kind::SetTrue:
                case Kind::DescriptionFlag:
                    if (one)
                        this->*m = true;
                    break;
                case Kind::SetFalse:
                    if (zero)
                        this->*m = false;
                    break;
                case Kind::TrueFalse:
                    if (one || zero)
                        this->*m = one;
                    break;
                case Kind::AnyText:
                    if (!value.isEmpty())
                        this->*m = true;
                    break;
                default:
                    break;
                }
            } else if constexpr (std::is_same_v<M, QString clsSettings::*>) {
                switch (rule.kind) {
                case Kind::Text:
                    if (!value.isEmpty())
                        this->*m = value;
                    break;
                case Kind::TextTrue:
                    if (one)
                        this->*m = QStringLiteral("True");
                    break;
                case Kind::Description:
                    if (one)
                        this->*m = row.Fields(QStringLiteral("Description")).toString();
                    break;
                default:
                    break;
                }
            } else if constexpr (std::is_same_v<M, qint16 clsSettings::*>) {
                if (!value.isEmpty())
                    this->*m = toInt16(value);
            } else {
                if (!value.isEmpty())
                    this->*m = vb::CDbl(value);
            }
        },
        rule.member);
}

const char* const clsSettings::kSetupQuery = "select * from STATION..tbNurseSetup order by SetupID";

void clsSettings::LoadParameters()
{
    setDefaults();
    LoadParameters(db().open(QString::fromLatin1(kSetupQuery)));
}

void clsSettings::LoadParameters(RecordSet rs)
{
    setDefaults();

    static const QHash<QString, QList<const Rule*>> byKey = [] {
        QHash<QString, QList<const Rule*>> h;
        for (const Rule& r : rules())
            h[r.key].append(&r);
        return h;
    }();

    for (; !rs.Eof(); rs.MoveNext()) {
        // Each row stands on its own: a value that cannot be used leaves its
        // switch as it was, and the rows after it still load.
        try {
            const QString key = rs.Fields(QStringLiteral("Field")).toString();
            const auto found = byKey.constFind(key);
            if (found == byKey.constEnd())
                continue;
            const QString value = rs.Fields(QStringLiteral("value")).toString();
            // A key that feeds two switches changes both or neither: work on
            // a copy and keep it only when every rule of the row succeeded.
            clsSettings next = *this;
            const bool zeroOnHand = gAllowZeroOnHand;
            try {
                for (const Rule* r : found.value())
                    next.apply(*r, value, rs);
            } catch (...) {
                gAllowZeroOnHand = zeroOnHand;
                throw;
            }
            *this = next;
        } catch (const std::exception&) {
        }
    }
}

QVariant clsSettings::value(const QString& property) const
{
    for (const Rule& r : rules()) {
        if (!r.property || property != QLatin1String(r.property))
            continue;
        return std::visit(
            [this](auto m) -> QVariant {
                using M = decltype(m);
                if constexpr (std::is_same_v<M, bool*>)
                    return QVariant();
                else
                    return QVariant::fromValue(this->*m);
            },
            r.member);
    }
    return QVariant();
}

QStringList clsSettings::propertyNames()
{
    QStringList names;
    for (const Rule& r : rules())
        if (r.property)
            names << QString::fromLatin1(r.property);
    return names;
}
