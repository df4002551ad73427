// An assessment window after another workstation moved its patient: the
// room the patient is in now, and the lines priced again for it.
#include "assessments/assessmentwindow.h"
#include "assessments/assessmentwindow_p.h"

#include "charges/roomprice.h"
#include "platform/db/connection.h"
#include "platform/ui/msgbox.h"
#include "shared/modPatientRoom.h"

using entry::Money;

bool AssessmentWindow::Take_PresentRoom()
{
    const QString was = m_patient.txtRoom;
    const QString now = Get_PresentRoom(db(), m_patient.txtId, m_patient.txtPno, was);
    if (now.trimmed() == was.trimmed())
        return false;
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
    const QList<roomprice::Repriced> repriced = roomprice::priceLinesForRoom(lines, was, now);
    roomprice::moveTo(m_patient, now);
    showPatientHeader();
    MsgBox(roomprice::Repriced_Message(now, repriced), vbInformation, assessmentwindow::kNotification);
    return true;
}
