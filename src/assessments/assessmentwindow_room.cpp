// An assessment window after another workstation moved its patient: the
// room the patient is in now, and the lines priced again for it.
#include "assessments/assessmentwindow.h"
#include "assessments/assessmentwindow_p.h"

#include "charges/roomprice.h"
#include "platform/db/connection.h"
#include "platform/ui/msgbox.h"
#include "shared/modPatientRoom.h"
#include "shared/modRates.h"

using entry::Money;

bool AssessmentWindow::Take_PresentRoom()
{
    const QString was = m_patient.txtRoom;
    const QString now = Get_PresentRoom(db(), m_patient.txtId, m_patient.txtPno, was);
    if (now.trimmed() == was.trimmed())
        return false;
    // Every line's room prices are read before any line changes.
    FlexGrid& g = *mshflexEntry;
    struct Change {
        int row;
        Money was, now;
    };
    QList<Change> changes;
    for (int r = 1; r < g.Rows(); ++r) {
        const std::optional<Money> before = roomPrice(r, was);
        if (!before)
            continue;
        const std::optional<Money> after = roomPrice(r, now);
        if (after && *after != *before)
            changes << Change{r, *before, *after};
    }
    const QString roomClass = m_patient.RoomClass.isEmpty() ? QString() : Get_RoomClassification(now);
    QList<roomprice::Repriced> repriced;
    for (const Change& c : std::as_const(changes)) {
        const int r = c.row;
        const roomprice::LineMoney line{Money::cell(cell(r, asPrice)), Money::cell(cell(r, asFloorPrice)), Money::cell(cell(r, asAmount)),
                                        Money()};
        const roomprice::LineMoney priced = roomprice::priceForRoom(line, c.was, c.now, quantity(r));
        setMoney(r, asPrice, priced.unitPrice);
        setMoney(r, asFloorPrice, priced.basePrice);
        setMoney(r, asAmount, priced.amount);
        repriced << roomprice::Repriced{cell(r, asDesc), line.unitPrice, priced.unitPrice};
    }
    m_patient.txtRoom = now;
    if (!m_patient.AdmissionRoom.isEmpty())
        m_patient.AdmissionRoom = now;
    if (!roomClass.isEmpty())
        m_patient.RoomClass = roomClass;
    showPatientHeader();
    MsgBox(roomprice::Repriced_Message(now, repriced), vbInformation, assessmentwindow::kNotification);
    return true;
}
