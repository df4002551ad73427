/*
 * Prices a service for a patient in stages: a rate letter is selected, the letter is turned into a
 * stored or looked-up price, and surcharges and a mark-up are applied to that. The quote carries
 * the facts of patient and service, mostly as callbacks, and the switches carry the hospital's
 * settings, so the pricing itself reads no globals. Only operating-room procedures go on to the
 * fee, the after-time surcharge and the mark-up dialog. Sums are kept exact until the result is
 * filled in.
 */
#include "entry/servicepricing.h"

#include "components/clsCodeSearch.h"
#include "entry/modPostCharges.h"
#include "hospitaldb/visitnumber.h"
#include "shared/clientprofile.h"
#include "shared/clsSettings.h"
#include "shared/globals.h"
#include "shared/modAdmissionLookups.h"
#include "shared/modRates.h"

namespace entry {

namespace {

template <class T>
T ask(const std::function<T()>& lookUp)
{
    // An unset callback answers with the type's default, such as false or an empty string, so a
    // caller may supply only the answers it has.
    return lookUp ? lookUp() : T();
}

Money money(double stored)
{
    return Money::fromDouble(stored).value_or(Money());
}

// Says why the after-time window cannot be tested, where the screen listens.
void sayMisconfigured(const PricingAsks& asks, AfterTimeWindow window)
{
    if ((window == AfterTimeWindow::StartNotATime || window == AfterTimeWindow::HoursOutOfRange) && asks.misconfigured)
        asks.misconfigured(window);
}

} // namespace

PricingSwitches PricingSwitches::hospital()
{
    // Gathers the settings into one value, so every stage of a pricing works from the same
    // switches.
    PricingSwitches s;
    s.client = gHospitalCode;
    s.hmoRate = gSettings->EnableORHMORate();
    s.erRateI = gSettings->RateIforER();
    s.hmoByRoomClass = gSettings->ORHMORateByRoomClass();
    s.internationalRate = gSettings->AllowInternationalRate();
    s.autoMarkUp = gAutoORMarkUp;
    s.showMarkUp = gIsShowMarkUp;
    s.afterTimeRate = gAllowAfterTimeRate;
    s.afterTimeStart = gORAfterTime;
    s.afterTimeHours = gAfterTimeStatHours;
    s.afterTimePercent = gORAfterTimeRate;
    return s;
}

ServiceQuote ServiceQuote::forPatient(const ChargePatient& patient, const QString& dept, const clsCodeSearchRecord& service)
{
    ServiceQuote q;
    const QString idNum = patient.txtId.trimmed();
    const QString hospNum = patient.txtPno;
    const QString room = patient.txtRoom;
    const QString code = service.ResultCode().trimmed();
    q.dept = dept.trimmed();
    q.code = code;
    q.visit = isVisitNumber(idNum);
    // Stored rates become exact money once, here.
    for (int i = 0; i < 9; ++i)
        q.rates[i] = money(service.Rate(QChar(u'A' + i)).toDouble());
    const QString type = q.visit ? QStringLiteral("O") : QStringLiteral("I");
    const QString d = q.dept;
    // These callbacks capture copies because they run after this function has returned. Nothing is
    // remembered between calls: a rule that asks again repeats the look-up.
    q.patientTypeLetter = [=] { return Get_PatientType(idNum, type, room); };
    q.opdRateType = [=] { return Get_OPDRateType(idNum); };
    q.roomClass = [=] { return Get_RoomClassification(room); };
    q.hmo = [=] { return Check_HMO(idNum); };
    q.emergency = [=] { return Check_ERPatient(idNum); };
    q.international = [=] { return Check_International(idNum); };
    q.companyAccount = [=] { return Check_OPDCompanyAccount(idNum, hospNum); };
    q.orProcedure = [=] { return Is_ORProcedure(code); };
    q.hmoRateByClass = [=] { return money(Get_HMORateByClass(idNum, room, d, code)); };
    q.rateByClass = [=] { return money(Get_RateByClass(idNum, room, d, code)); };
    q.procedureFee = [=] { return money(Get_ProcedureRUV(idNum, code)); };
    return q;
}

AfterTimeWindow afterTimeWindow(const QString& start, int hours, const std::function<int()>& hourNow)
{
    bool okHour = false, okMinutes = false;
    const int h = start.mid(0, 2).toInt(&okHour);
    // The minutes must be a number but do not move the window: "1830" starts at hour 18.
    start.mid(2, 2).toInt(&okMinutes);
    if (!okHour || !okMinutes)
        return AfterTimeWindow::StartNotATime;
    if (hours < 1 || hours > 24)
        return AfterTimeWindow::HoursOutOfRange;
    // A full day covers every hour, so the clock is not asked.
    if (hours == 24)
        return AfterTimeWindow::Inside;
    const int end = h + hours;
    const int now = hourNow ? hourNow() : 0;
    // A window that passes midnight is tested in two parts. Start 22 for 8 hours ends at 30, so 22
    // and later or before 6 is inside. Start 8 for 10 hours ends at 18, so 8 to 17 is inside and
    // 18 is not.
    const bool inside = end <= 24 ? h <= now && now < end : now >= h || now < end - 24;
    return inside ? AfterTimeWindow::Inside : AfterTimeWindow::Outside;
}

QString afterTimeWindowText(AfterTimeWindow window, const QString& start)
{
    switch (window) {
    case AfterTimeWindow::StartNotATime:
        // Said on every line it would price: only a holiday raises the price.
        return QStringLiteral("The after-time start \"%1\" is not a time of four digits (hour and minutes).").arg(start)
            + QStringLiteral("\r\n\r\nPlease notify your IT department.");
    case AfterTimeWindow::HoursOutOfRange:
        return QStringLiteral("STAT time frame is not properly configured. Please notify the EDP department.");
    case AfterTimeWindow::Inside:
    case AfterTimeWindow::Outside:
        break;
    }
    return QString();
}

QString Select_RateLetter(const ServiceQuote& q, const PricingSwitches& s, const ServicePricingPolicy& p)
{
    QString letter;
    if (p.classLetter == ServicePricingPolicy::ClassLetter::PatientType)
        letter = ask(q.patientTypeLetter);
    else
        letter = q.visit ? ask(q.opdRateType) : ask(q.roomClass);
    // The overrides, a later one over an earlier one.
    if (p.clientHmoLetter && sameClientCode(s.client, QStringLiteral("BELD")) && ask(q.hmoPatient))
        letter = QStringLiteral("H");
    // The account look-up stands last, so it is made only for a visit in this department.
    if (sameClientCode(s.client, QStringLiteral("FYLK")) && q.visit && q.dept == QLatin1String("MR") && ask(q.companyAccount))
        letter = QStringLiteral("H");
    if (s.hmoRate && ask(q.hmo))
        letter = QStringLiteral("H");
    // Comes last and so wins: an emergency patient who also met the HMO rule ends on "I", not "H".
    if (s.erRateI && ask(q.emergency))
        letter = QStringLiteral("I");
    return letter;
}

Money letterPrice(const QString& letter, const ServiceQuote& q, const PricingSwitches& s, const ServicePricingPolicy& p)
{
    // Stops at "G" because "H" and "I" may be priced by room class instead of by the service's own
    // rate.
    if (const auto column = rateColumn(letter, QLatin1Char('G')))
        return q.rates[*column];
    if (letter == QLatin1String("H")) {
        if ((p.visitTakesRateH && q.visit) || !s.hmoByRoomClass)
            return q.rates[7];
        return ask(q.hmoRateByClass);
    }
    // The stored rate applies unless the patient is an HMO one and the hospital prices those by
    // room class.
    if (letter == QLatin1String("I"))
        return !ask(q.hmo) || !s.hmoByRoomClass ? q.rates[8] : ask(q.hmoRateByClass);
    // Any other letter, an empty one included, is left to the class look-up.
    return ask(q.rateByClass);
}

bool insideAfterTimeWindow(const PricingSwitches& s, const PricingAsks& asks)
{
    const AfterTimeWindow window = afterTimeWindow(s.afterTimeStart, s.afterTimeHours, asks.serverHour);
    sayMisconfigured(asks, window);
    // A window that cannot be tested counts as outside, after the screen has been told.
    return window == AfterTimeWindow::Inside;
}

bool applyAfterTime(ExactMoney& price, const PricingSwitches& s, const std::function<bool()>& insideWindow,
                    const std::function<bool()>& holiday)
{
    if (!s.afterTimeRate || s.afterTimeStart.isEmpty())
        return false;
    // Both questions are asked before either answer is used, so a misconfigured window is reported
    // even on a holiday.
    const bool inside = ask(insideWindow);
    const bool holidayToday = ask(holiday);
    if (!inside && !holidayToday)
        return false;
    // The surcharge is added once, even for a holiday inside the window: 1000 at 20 percent
    // becomes 1200.
    price = price + price.percent(Decimal::whole(s.afterTimePercent));
    return true;
}

PricedService priceService(const ServiceQuote& q, const PricingSwitches& s, const ServicePricingPolicy& p, const PricingAsks& asks,
                           const std::function<bool(ExactMoney&)>& afterTime)
{
    PricedService r;
    r.letter = Select_RateLetter(q, s, p);
    r.letterPrice = letterPrice(r.letter, q, s, p);
    ExactMoney price(r.letterPrice);
    // Captures by reference, so each return below records the price as it stands at that moment,
    // both exact and rounded.
    auto priced = [&r, &price] {
        r.exactPrice = price;
        r.price = price.rounded();
        return r;
    };
    // Applied before the department is tested, so it reaches services outside the operating room
    // too.
    if (s.internationalRate && ask(q.international))
        price = price + price.percent(Decimal::whole(10));
    if (q.dept != QLatin1String("OR") || sameClientCode(s.client, QStringLiteral("TAVO")) || !ask(q.orProcedure))
        return priced();
    r.procedure = true;
    if (p.procedureFee) {
        const Money fee = ask(q.procedureFee);
        // A positive fee replaces the price built so far instead of adding to it; a fee of zero
        // leaves that price standing.
        if (fee.isPositive())
            price = ExactMoney(fee);
    }
    if (s.autoMarkUp)
        r.afterTime = afterTime ? afterTime(price)
                                : applyAfterTime(
                                    price, s, [&s, &asks] { return insideAfterTimeWindow(s, asks); }, asks.holiday);
    // A price raised for the hour is not marked up as well.
    if (!s.showMarkUp || r.afterTime)
        return priced();
    r.markUpAsked = true;
    const MarkedUp m = applyMarkUp(price, asks.chooseMarkUp ? asks.chooseMarkUp() : MarkUp());
    // An empty note leaves the price as it was; otherwise the marked-up amount is taken over
    // unrounded.
    if (!m.note.isEmpty())
        price = m.exact;
    r.markUpNote = p.trimMarkUpNote ? m.note.trimmed() : m.note;
    return priced();
}

} // namespace entry
