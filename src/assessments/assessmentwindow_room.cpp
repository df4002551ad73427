// An assessment window after another workstation moved its patient: the
// room the patient is in now, and the lines priced again for it.
#include "assessments/assessmentwindow.h"
#include "assessments/assessmentwindow_p.h"

#include "charges/roomprice.h"
#include "platform/ui/msgbox.h"

using entry::Money;

// Gives roomprice::takePresentRoom access to the grid through callbacks that read and write lines
// by row. No text returned means the room is unchanged, and header and message are left alone.
bool AssessmentWindow::Take_PresentRoom()
{
    roomprice::Lines lines;
    lines.rows = mshflexEntry->Rows();
    lines.priceIn = [this](int r, const QString& room) { return priceInRoom(r, room); };
    lines.current = [this](int r) {
        return roomprice::Priced{entry::ExactMoney(Money::cell(cell(r, asPrice))), Money::cell(cell(r, asFloorPrice)),
                                 Money::cell(cell(r, asAmount))};
    };
    // A price counts as typed when it differs from the looked-up one: 500 over 450 is typed, 450
    // over 450 is not.
    lines.typed = [this](int r) { return Money::cell(cell(r, asPrice)) != Money::cell(cell(r, asFloorPrice)); };
    lines.floored = [this](int r) { return typedPriceFloored(r); };
    // Writes both prices, since a new unit price beside the old floor would make the line look
    // typed next time.
    lines.setPriced = [this](int r, const roomprice::Priced& priced) {
        setMoney(r, asPrice, priced.unitPrice.rounded());
        setMoney(r, asFloorPrice, priced.basePrice);
        setMoney(r, asAmount, priced.amount);
    };
    lines.description = [this](int r) { return cell(r, asDesc); };
    const std::optional<QString> said = roomprice::takePresentRoom(m_patient, lines);
    if (!said)
        return false;
    showPatientHeader();
    MsgBox(*said, vbInformation, assessmentwindow::kNotification);
    return true;
}
