// An assessment window after another workstation moved its patient: the
// room the patient is in now, and the lines priced again for it.
#include "assessments/assessmentwindow.h"
#include "assessments/assessmentwindow_p.h"

#include "charges/roomprice.h"
#include "platform/ui/msgbox.h"

using entry::Money;

bool AssessmentWindow::Take_PresentRoom()
{
    roomprice::Lines lines;
    lines.rows = mshflexEntry->Rows();
    lines.roomPrice = [this](int r, const QString& room) { return roomPrice(r, room); };
    lines.money = [this](int r) {
        return roomprice::LineMoney{Money::cell(cell(r, asPrice)), Money::cell(cell(r, asFloorPrice)), Money::cell(cell(r, asAmount)), Money()};
    };
    lines.setMoney = [this](int r, const roomprice::LineMoney& priced) {
        setMoney(r, asPrice, priced.unitPrice);
        setMoney(r, asFloorPrice, priced.basePrice);
        setMoney(r, asAmount, priced.amount);
    };
    lines.quantity = [this](int r) { return quantity(r); };
    lines.description = [this](int r) { return cell(r, asDesc); };
    const std::optional<QString> said = roomprice::takePresentRoom(m_patient, lines);
    if (!said)
        return false;
    showPatientHeader();
    MsgBox(*said, vbInformation, assessmentwindow::kNotification);
    return true;
}
