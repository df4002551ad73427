/*
 * Answers two pricing questions, each through a core that takes its facts as arguments or
 * callbacks and an overload that binds them to the settings, the look-ups and the found service.
 * The callbacks run only on the path that needs them, so no look-up is made once an earlier test
 * has settled the answer.
 */
#include "entry/itempricing.h"

#include "components/clsCodeSearch.h"
#include "entry/entryline.h"
#include "hospitaldb/visitnumber.h"
#include "shared/clsSettings.h"
#include "shared/globals.h"
#include "shared/modAdmissionLookups.h"
#include "shared/modRates.h"

namespace entry {

namespace {

Money stored(double value)
{
    // A number that does not convert becomes a default Money instead of stopping the pricing.
    return Money::fromDouble(value).value_or(Money());
}

} // namespace

bool paysOutPatientPrice(bool visit, bool supplyRateByPatientType, const std::function<QString()>& opdRateType)
{
    if (!visit)
        return false;
    return supplyRateByPatientType || (opdRateType && opdRateType() == QLatin1String("A"));
}

bool paysOutPatientPrice(const QString& idNum)
{
    const QString id = idNum.trimmed();
    return paysOutPatientPrice(isVisitNumber(id), gSettings->SupplyRateBasePType(), [&] { return Get_OPDRateType(id); });
}

Money assessmentLetterPrice(const QString& letter, const std::function<Money(QChar)>& rate, const std::function<Money()>& rateByClass)
{
    // The match also guarantees a first character for at(0). "B" is priced by rate('B'), while "I"
    // falls through to the class look-up.
    if (rateColumn(letter, QLatin1Char('H')))
        return rate ? rate(letter.at(0)) : Money();
    return rateByClass ? rateByClass() : Money();
}

Money assessmentLetterPrice(const QString& letter, const clsCodeSearchRecord& service, const QString& idNum, const QString& room,
                            const QString& dept, const QString& item)
{
    return assessmentLetterPrice(
        letter, [&](QChar c) { return stored(service.Rate(c).toDouble()); },
        [&] { return stored(Get_RateByClass(idNum, room, dept, item)); });
}

} // namespace entry
