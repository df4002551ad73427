// The charge screen after another workstation moved its patient: the room
// the patient is in now, and the lines priced again for it.
#include "charges/frmCharge.h"
#include "charges/roomprice.h"

#include "components/clsCodeSearch.h"
#include "entry/servicepricing.h"
#include "platform/ui/msgbox.h"
#include "shared/globals.h"
#include "shared/modRates.h"

using entry::Money;

std::optional<Money> frmCharge::roomPrice(int row, const QString& room)
{
    const FlexGrid& g = *mshflexEntry;
    const QString dept = g.TextMatrix(row, chgDept).trimmed();
    const QString item = g.TextMatrix(row, chgItem).trimmed();
    if (item.isEmpty() || !g.TextMatrix(row, chgLocation).trimmed().isEmpty() || packageLine(row))
        return std::nullopt;
    if (isDoctorDept(dept)) {
        // A fee picked from the doctor's own list is the same in any room.
        if (!gIsShowAmount || Check_DoctorBill(item))
            return std::nullopt;
        return Money::fromDouble(Get_DoctorsRate(item, Get_RoomClassification(room))).value_or(Money());
    }
    // The line's service read on its own, so that the code search keeps the
    // record the user last looked up.
    clsCodeSearch search;
    search.OtherSectionID = dept;
    if (!search.SearchListing(item, clsCodeSearch::kOtherRevenue, false))
        return std::nullopt;
    ChargePatient there = m_patient;
    there.txtRoom = room;
    entry::ServiceQuote quote = quoteFor(dept, *search.OtherRevenueRecord(), there);
    const QString idNum = m_patient.txtId.trimmed();
    quote.hmoPatient = [this, idNum] { return Check_HMOPatient(idNum); };
    // What the user chose on the line (a mark-up) and the hour's surcharge
    // stay on it in proportion; the room price is the rate without them.
    entry::PricingSwitches switches = entry::PricingSwitches::hospital();
    switches.autoMarkUp = switches.showMarkUp = false;
    return entry::priceService(quote, switches, roomPricing(), entry::PricingAsks()).price;
}

bool frmCharge::Take_PresentRoom()
{
    FlexGrid& g = *mshflexEntry;
    roomprice::Lines lines;
    lines.rows = g.Rows();
    lines.roomPrice = [this](int r, const QString& room) { return roomPrice(r, room); };
    lines.money = [this, &g](int r) {
        const bool meal = DoctorsMealOn && g.TextMatrix(r, chgDept) == QLatin1String("OR");
        return roomprice::LineMoney{Money::cell(g.TextMatrix(r, chgPrice)), Money::cell(g.TextMatrix(r, chgFirstPrice)),
                                    Money::cell(g.TextMatrix(r, chgAmount)), meal ? Money::cell(g.TextMatrix(r, chgMealAmount)) : Money()};
    };
    lines.setMoney = [this](int r, const roomprice::LineMoney& priced) {
        setMoney(r, chgPrice, priced.unitPrice);
        setMoney(r, chgFirstPrice, priced.basePrice);
        setMoney(r, chgAmount, priced.amount);
    };
    lines.quantity = [this](int r) { return quantityOf(r); };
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
