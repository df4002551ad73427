// The charge screen after another workstation moved its patient: the room
// the patient is in now, and the lines priced again for it.
#include "charges/frmCharge.h"
#include "charges/roomprice.h"

#include "components/clsCodeSearch.h"
#include "entry/servicepricing.h"
#include "platform/ui/msgbox.h"
#include "shared/globals.h"
#include "shared/modRates.h"

using entry::ExactMoney;
using entry::Money;

std::optional<roomprice::Priced> frmCharge::priceInRoom(int row, const QString& room)
{
    const FlexGrid& g = *mshflexEntry;
    const QString dept = g.TextMatrix(row, chgDept).trimmed();
    const QString item = g.TextMatrix(row, chgItem).trimmed();
    if (item.isEmpty() || !g.TextMatrix(row, chgLocation).trimmed().isEmpty() || packageLine(row))
        return std::nullopt;
    ExactMoney price;
    if (isDoctorDept(dept)) {
        // A fee picked from the doctor's own list is the same in any room.
        if (!gIsShowAmount || Check_DoctorBill(item))
            return std::nullopt;
        price = ExactMoney(doctorsRate(item, room));
    } else {
        // The line's service read on its own, so that the code search keeps
        // the record the user last looked up.
        clsCodeSearch search;
        search.OtherSectionID = dept;
        if (!search.SearchListing(item, clsCodeSearch::kOtherRevenue, false))
            return std::nullopt;
        ChargePatient there = m_patient;
        there.txtRoom = room;
        entry::ServiceQuote quote = quoteFor(dept, *search.OtherRevenueRecord(), there);
        const QString idNum = m_patient.txtId.trimmed();
        quote.hmoPatient = [this, idNum] { return Check_HMOPatient(idNum); };
        // Priced as a new line is, the user's choices on the line answering
        // what a new line asks: the mark-up picked, the hour's surcharge
        // where it raised the line.
        const entry::LineChoices choices = entry::LineChoices::fromText(g.TextMatrix(row, chgChoices));
        const entry::PricingSwitches switches = entry::PricingSwitches::hospital();
        entry::PricingAsks asks;
        asks.chooseMarkUp = [&choices] { return choices.markUp; };
        const auto afterTime = [&choices, &switches](ExactMoney& p) {
            return choices.afterTime && entry::applyAfterTime(p, switches, [] { return true; }, {});
        };
        const entry::PricedService priced = entry::priceService(quote, switches, roomPricing(), asks, afterTime);
        price = priced.exactPrice;
        if (priced.procedure && g.TextMatrix(row, chgSecondOp) == QLatin1String("1") && gSecProcPercentDiscount > 0)
            price = ExactMoney(secondOperationPrice(price));
    }
    return roomprice::Priced{price, price.rounded(), amountOf(row, price, unitsOf(row))};
}

bool frmCharge::Take_PresentRoom()
{
    FlexGrid& g = *mshflexEntry;
    roomprice::Lines lines;
    lines.rows = g.Rows();
    lines.priceIn = [this](int r, const QString& room) { return priceInRoom(r, room); };
    lines.current = [this, &g](int r) {
        return roomprice::Priced{exactPrice(r), Money::cell(g.TextMatrix(r, chgFirstPrice)), Money::cell(g.TextMatrix(r, chgAmount))};
    };
    lines.typed = [&g](int r) { return Money::cell(g.TextMatrix(r, chgPrice)) != Money::cell(g.TextMatrix(r, chgFirstPrice)); };
    lines.floored = [this](int r) { return typedPriceFloored(r); };
    lines.setPriced = [this](int r, const roomprice::Priced& priced) {
        setPrice(r, priced.unitPrice);
        setMoney(r, chgFirstPrice, priced.basePrice);
        setMoney(r, chgAmount, priced.amount);
    };
    lines.description = [&g](int r) { return g.TextMatrix(r, chgDesc); };
    const std::optional<QString> said = roomprice::takePresentRoom(m_patient, lines);
    if (!said)
        return false;
    showPatientHeader();
    // The rate and price shown were the last service's in the old room.
    Text1->clear();
    MsgBox(*said, vbInformation, QStringLiteral("Notification"));
    return true;
}
