#include "charges/chargescreen.h"

#include "charges/frmCharge.h"
#include "platform/db/connection.h"
#include "platform/ui/msgbox.h"
#include "shared/clientprofile.h"
#include "shared/globals.h"
#include "shared/modAdmissionLookups.h"
#include "shared/modPatientRoom.h"
#include "shared/modUserRights.h"

bool Open_PostCharges(const ChargePatient& patient)
{
    if (!Require_UserRight(UserRight::PostCharges, RightsRefusal::PostCharges))
        return false;
    if (Check_ClearedDepartment(patient.txtId, QStringLiteral("OR"))) {
        MsgBox(ClearedByORMessage(), vbInformation, QStringLiteral("Notification"));
        return false;
    }
    if (Check_AccountClosed(patient.txtId))
        return false;
    if (Check_NoOKeyOR(patient.txtId) && !gIsAllowORPostChargesIfCashBasis) {
        MsgBox(QStringLiteral("The patient's account has been placed under cash basis ") + QStringLiteral("for ( OR Charges ) by the Billing Officer. ") + QStringLiteral("Please advise the patient/watcher to see the Billing staff immediately for further "
                                                                                                                                                                          "instructions."),
               vbExclamation, QStringLiteral("Notification"));
        if (!isClient("ZUB"))
            return false;
    }

    QList<QPair<QString, QString>> departments;
    RecordSet rs = db().call(QStringLiteral("STATION..sp_OR_ChargingCodes"), {gStationID});
    for (; !rs.Eof(); rs.MoveNext())
        departments.append({rs.Fields(QStringLiteral("RevenueID")).toString(), rs.Fields(QStringLiteral("ItemName")).toString()});

    // The chart read the room when it opened; the screen shows the room the
    // patient is in now, and prices for its class.
    ChargePatient present = patient;
    present.txtRoom = Get_PresentRoom(db(), patient.txtId, patient.txtPno, patient.txtRoom);

    frmCharge& f = form<frmCharge>();
    // The patient first: the load tests the patient the screen will show.
    if (!f.Set_Patient(present))
        return false;
    f.Load();
    const bool opening = !f.window()->isVisible();
    f.Set_Departments(departments);
    f.setCaption(QStringLiteral("POST CHARGES"));
    f.Show(vbModeless);
    // The window opens ready for the first line: its department code is
    // typed at once. The editor the load put there closed as the window
    // went into the main window.
    if (opening)
        f.Show_EntryEditor(chgDept, 1);
    // The list is the patient's from the moment the window opens: a window
    // that was already the active one gets no activation to reload it.
    f.Load_PostedCharges();
    return true;
}
