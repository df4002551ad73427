/*
 * Carries out what the chart's buttons and function keys ask for. Run_ChartAction and Run_ChartKey
 * choose by index or key, check rights or run the request gate, and open the window wanted; both
 * show exceptions themselves, so the helpers are free to throw. The pharmacy and supply windows
 * get their patient through Set_PharmacyPatient, which therefore runs before they are shown, and
 * the chart's lists are reread after they close. The statement of account is either filled here
 * from the chart or left to a component, which uses the viewer set by Register_StatementViewer.
 */
#include "orders/modChartActions.h"

#include "caserate/frmHBPSCaseRate.h"
#include "chart/frmFinal.h"
#include "chart/frmHtWt.h"
#include "chart/frmPostDiet.h"
#include "chart/modPatientHeader.h"
#include "components/clsCurrentuser.h"
#include "components/clsICDCodeSearch.h"
#include "discharge/modDischarge.h"
#include "examrequests/frmReprintLabFormTAVO.h"
#include "examrequests/frmNotificationforHemodialysis.h"
#include "components/clsPatientSearch.h"
#include "components/clsSOA.h"
#include "components/clsSorvenna.h"
#include "assessments/frmAssessmentClinical.h"
#include "assessments/frmCashAssessment.h"
#include "charges/chargescreen.h"
#include "hospitaldb/visitnumber.h"
#include "shared/clientprofile.h"
#include "shared/modRequestGate.h"
#include "orders/pgChartOrders.h"
#include "orders/pgRequestStatus.h"
#include "pharmacy/frmCSREntry.h"
#include "pharmacy/frmPharmacyRequest.h"
#include "shared/modPharmacy.h"
#include "pharmacy/pharmacyentry.h"
#include "platform/db/connection.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/form.h"
#include "platform/ui/msgbox.h"
#include "platform/vb/vb.h"
#include "shared/clsSettings.h"
#include "shared/globals.h"
#include "shared/modAdmissionLookups.h"
#include "shared/modCommon.h"
#include "shared/modReports.h"
#include "shared/modUserRights.h"
#include "shared/frmTransaction_UserValidation.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>

namespace {

const QString kNotification = QStringLiteral("Notification");

// A box that does not exist reads as empty text, so callers need no check of their own.
QString text(const Ctl<QLineEdit>& box) { return box ? box->text() : QString(); }

// The gate reads what it checks (closing date, cash-basis flags) for the
// request's own admission or visit, by its number.
GateRequest request(const frmFinal& chart) { return {chart.AdmissionNumber(), text(chart.txtPatient), true, {}, {}}; }

// Going on under cash basis counts as a pass. On any other result the callers simply return and
// add no message.
bool passed(GateResult r) { return r == GateResult::Passed || r == GateResult::CashBasisGoOn; }

// Does nothing while the chart has no orders page.
void refreshLists(frmFinal& chart)
{
    if (chart.Orders)
        chart.Orders->Get_CanPenProc();
}

// The chart's header as the pharmacy and supply windows read it.
void Hand_PatientToPharmacy(frmFinal& chart)
{
    // The number of the admission and of the patient come from the chart itself in both branches.
    // Without a header, age, sex, account, doctors, admission date and status stay empty.
    PharmacyPatient p;
    if (chart.Header) {
        const PatientHeader& h = *chart.Header;
        // Takes plain box pointers and hides the file's own `text` within this branch; a null box
        // again reads as empty.
        auto text = [](const QLineEdit* box) { return box ? box->text() : QString(); };
        p.txtId = chart.AdmissionNumber();
        p.txtPno = chart.HospitalNumber();
        p.txtPatient = text(h.txtPatient);
        p.txtAge = text(h.txtAge);
        p.txtSex = text(h.txtSex);
        p.txtPxAccount = text(h.txtPxAccount);
        p.txtRoom = text(h.txtRoom);
        p.txtDoctor1 = text(h.txtDoctor1);
        p.txtDoctor2 = text(h.txtDoctor2);
        p.txtDateAdmitted = text(h.txtDateAdmitted);
        p.txtADMDiagnosis = text(h.txtADMDiagnosis);
        p.txtStatus = text(h.txtStatus);
    } else {
        p.txtId = chart.AdmissionNumber();
        p.txtPno = chart.HospitalNumber();
        p.txtPatient = text(chart.txtPatient);
        p.txtRoom = text(chart.txtRoom);
        p.txtADMDiagnosis = text(chart.txtADMDiagnosis);
    }
    // Set after the branches, so the attending doctor is handed over with or without a header.
    p.attendingDoctor = chart.AttendingDoctorCode();
    Set_PharmacyPatient(p);
}

// The gate comes first, so a refused request leaves the patient handed over earlier in place. The
// entry window is modal: the lists are reread once it has closed.
void Open_PharmacyEntry(frmFinal& chart)
{
    if (!passed(Run_RequestGate(GatePath::PharmacyEntry, request(chart))))
        return;
    Hand_PatientToPharmacy(chart);
    form<frmPHEntry>().Show(vbModal);
    refreshLists(chart);
}

// Runs no gate of its own. For "PH" the caller has passed the pharmacy gate; for "CS" the caller
// has checked the right, and the supply gate is met in Chart_CSR when the menu calls its hook.
void Open_PharmacyMenu(frmFinal& chart, const QString& revenue)
{
    Hand_PatientToPharmacy(chart);
    frmPharmacyRequest& menu = form<frmPharmacyRequest>();
    menu.SetRevenue(revenue);
    // The hook holds the chart by reference, so it must not be called once that chart is gone. It
    // is set again at each opening, which ties the menu to the chart that opened it.
    menu.CSRGate = [&chart] { Chart_CSR(chart); };
    // The menu stands beside the button that opened it, clear of the
    // chart's tabs, instead of over the middle of the chart.
    menu.Load();
    if (QWidget* w = menu.window()) {
        // 1 and 2 are also the indexes under which Run_ChartAction opens this menu for pharmacy
        // and for supplies.
        QPushButton* button = chart.cmdNextPatient(revenue == QLatin1String("PH") ? 1 : 2);
        // The size has to be settled before the position, which is worked out from the menu's
        // width.
        w->adjustSize();
        if (button && button->isVisible()) {
            // The menu ends 8 pixels left of the button: with the button at x 900 and a menu 300
            // wide it starts at 592.
            QPoint at = button->mapToGlobal(QPoint(-w->width() - 8, 0));
            if (QTabWidget* tabs = chart.tabSSTab1; tabs && tabs->isVisible())
                at.setY(std::max(at.y(), tabs->tabBar()->mapToGlobal(QPoint(0, tabs->tabBar()->height())).y() + 4));
            // The top is never higher than 4 pixels below the tab bar. If the bar ends at y 120, a
            // button at y 100 puts the menu at 124, while one at y 400 leaves it at 400. The move
            // may still end off the screen (button at x 200, menu 300 wide: -108), which is why
            // the fitting follows it.
            w->move(at);
            if (const QScreen* screen = button->screen())
                fitInto(w, screen->availableGeometry());
        }
    }
    // The menu stays open for further requests; the chart's lists show
    // what was requested once it is closed.
    menu.Show(vbModal);
    refreshLists(chart);
}

// Admissions and visits are held to different conditions: an admission needs Check_NoOKeyOR to
// answer true, a visit needs the rate type "A". EnableCashAssessmentForAll lifts both. A patient
// who does not qualify is pointed to Post Charges and nothing opens.
void Open_CashAssessment(frmFinal& chart)
{
    const QString idNum = chart.AdmissionNumber();
    if (!isVisitNumber(idNum)) {
        if (!Check_NoOKeyOR(idNum) && !gSettings->EnableCashAssessmentForAll()) {
            MsgBox(QStringLiteral("The patient's account has not been placed under cash basis ") + vbCrLf
                       + QStringLiteral(" for ( OR Charges ). Please use Post Charges to enter charges."),
                   vbExclamation, kNotification);
            return;
        }
    } else if (Get_OPDRateType(idNum.trimmed()) != QLatin1String("A") && !gSettings->EnableCashAssessmentForAll()) {
        MsgBox(QStringLiteral("The patient's OPD registration was tagged as OPD Charge. ") + vbCrLf
                   + QStringLiteral(" Please use Post Charges to enter charges."),
               vbExclamation, kNotification);
        return;
    }
    Show_CashAssessment(chart.Charge_Patient());
}

} // namespace

// Reached from F7 and from the supply menu's hook, so the gate sits here and holds for both. From
// the menu the lists are reread twice, after the entry and again when the menu closes.
void Chart_CSR(frmFinal& chart)
{
    if (!passed(Run_RequestGate(GatePath::CentralSupplyEntry, request(chart))))
        return;
    Hand_PatientToPharmacy(chart);
    form<frmCSREntry>().Show(vbModal);
    refreshLists(chart);
}

// A refusal returns from inside its case, so nothing after the switch may be relied on to run. An
// index without a case does nothing.
void Run_ChartAction(frmFinal& chart, int Index)
{
    // Stays empty unless case 6 asks for a signature; the case-rate order is then told of no
    // opener.
    QString signer;
    try {
        switch (Index) {
        case 0:
            Open_HeightWeight();
            break;
        case 1:
            if (!passed(Run_RequestGate(GatePath::PharmacyButton, request(chart))))
                return;
            Open_PharmacyMenu(chart, QStringLiteral("PH"));
            break;
        case 2:
            if (!Require_UserRight(UserRight::Request, RightsRefusal::RequestCentralSupplies))
                return;
            Open_PharmacyMenu(chart, QStringLiteral("CS"));
            break;
        case 3:
            Change_Diet();
            break;
        case 4:
            // Either right is enough to open the menu; only a user with neither is refused.
            if (!Check_UserRights(UserRight::Discharge) && !Check_UserRights(UserRight::RoomTransfer)) {
                Refuse_UserRight(RightsRefusal::DischargeAndTransfer);
                return;
            }
            Open_DischargeMenu();
            break;
        case 5:
            // The charge screen asks for its right first, then its gates.
            Open_PostCharges(chart.Charge_Patient());
            break;
        case 6: {
            if (!Require_UserRight(UserRight::DietAndClearance, RightsRefusal::SendClearance))
                return;
            // The lists are reread first because the next test looks at the grid, not at the
            // database; an old grid could miss a request made since.
            refreshLists(chart);
            // Text in row 1, column 1 of the pending grid stands for at least one pending request.
            if (!chart.Orders->status->mshflexProcessed[pgRequestStatus::Pending]->TextMatrix(1, 1).isEmpty())
                MsgBox(QStringLiteral("You can`t send discharge order at this time.There are still pending requests."), vbInformation,
                       kNotification);
            else if (chart.CaseRateOrder) {
                if (gSettings->HBPSDoctorAccess()) {
                    // This signature only tells whether a doctor works on the
                    // order; the order's own save and send ask for the rights.
                    signer = form<frmTransaction_UserValidation>().Validate();
                    // Giving up the signature ends the action before the order opens, and the
                    // chart's patient is not reread.
                    if (signer.trimmed().isEmpty())
                        return;
                }
                frmHBPSCaseRate& order = form<frmHBPSCaseRate>();
                order.setIdNum(chart.AdmissionNumber());
                order.setPName(text(chart.txtPatient));
                order.setAttendingDoctor(chart.AttendingDoctorCode());
                order.setOpenedBy(signer);
                order.Show(vbModal);
            } else
                Open_DischargeOrder();
            // Reached by all three routes above, the pending message included, so the chart shows
            // its patient's present state after a discharge order.
            chart.ReadOwnPatient();
            break;
        }
        case 7:
            if (!Require_UserRight(UserRight::AssessmentEntry, RightsRefusal::AssessmentEntryChart))
                return;
            Open_CashAssessment(chart);
            break;
        case 8:
            form<frmReprintLabFormTAVO>().Show(vbModal);
            break;
        case 9:
            Show_ClinicalAssessment(chart.Charge_Patient());
            break;
        case 10: {
            frmNotificationforHemodialysis& hemo = form<frmNotificationforHemodialysis>();
            hemo.setIdNum(chart.AdmissionNumber());
            hemo.setHospNum(chart.HospitalNumber());
            hemo.Show(vbModal);
            break;
        }
        case 11: {
            const QString idNum = chart.AdmissionNumber();
            // The chart's own admission (its closing date and cash-basis
            // flags) or visit (its closing date; a visit keeps no flags).
            if (!chart.ReadOwnPatient())
                return;
            const clsPatientSearch& own = chart.PatientSearch();
            AdmissionRecord a;
            if (!isVisitNumber(idNum.trimmed()))
                a = own.Admission();
            else
                a.BillingDate = own.PatientClass().clsOutPatient().BillingDate;
            // The three refusals are tried in turn and the first that applies is shown: cleared by
            // the laboratory, then account closed, then cash basis.
            if (Check_ClearedDepartment(idNum, QStringLiteral("LB"))) {
                MsgBox(QStringLiteral("Patient is already cleared by (Laboratory Department). ")
                           + QStringLiteral("If you have requests to make, notify the Billing staff")
                           + QStringLiteral(" immediately for further instructions."),
                       vbInformation, QStringLiteral("Message"));
                return;
            }
            if (a.BillingDate.isValid()) {
                MsgBox(QStringLiteral("The patient's account has already been closed . ") + QStringLiteral("If you have charges to make, notify the Billing staff")
                           + QStringLiteral(" immediately for further instructions."),
                       vbExclamation, QStringLiteral("Message"));
                return;
            }
            // AllowPathologyIfCash lets the request through whatever the laboratory flag says.
            if (!gSettings->AllowPathologyIfCash() && !a.Okey.OkeyLab) {
                MsgBox(CashBasisMessage(QStringLiteral("for ( Laboratory Charges ) by the Billing Officer. "),
                                        QStringLiteral("Please refer to Billing Department for further instructions.")),
                       vbExclamation, QStringLiteral("Message"));
                return;
            }
            // The throw is caught at the end of this function and shown like any other error.
            if (!gTissueRequest)
                throw DbError(QStringLiteral("The histopathology component is not available."));
            gTissueRequest->showform(idNum, false, gCurrentUser ? gCurrentUser->EmployeeName() : QString());
            break;
        }
        case 12:
            // Raised before the call, so that it already holds while the instructions are being
            // opened.
            gDischargeInstructionsDue = true;
            Open_DischargeInstructions();
            break;
        default:
            break;
        }
    } catch (const std::exception& e) {
        // Qt does not support exceptions leaving an event handler, so they stop here. A failing
        // action also skips its closing steps, such as rereading the lists.
        Show_Error(e);
    }
}

// False also when the chart is not open or has no orders page, so it means that no pending request
// is known to the chart. When it is open, the requests are reloaded before the grid is looked at.
bool Chart_HasPendingRequests()
{
    frmFinal& chart = form<frmFinal>();
    if (!chart.isLoaded() || !chart.Orders)
        return false;
    chart.Reload_PendingRequests();
    return !chart.Orders->status->mshflexProcessed[pgRequestStatus::Pending]->TextMatrix(1, 1).isEmpty();
}

// True means the key has been used up, even if a right was missing or the action failed; only keys
// without a case are left to the caller.
bool Run_ChartKey(frmFinal& chart, int KeyCode)
{
    try {
        switch (KeyCode) {
        case Qt::Key_F5:
            // F5 only starts the timer, and the work hangs on its timeout. Pressing it again
            // before then begins the wait anew.
            if (chart.Timer1)
                chart.Timer1->start();
            return true;
        case Qt::Key_F6:
            if (Require_UserRight(UserRight::Request, RightsRefusal::RequestMedicines))
                Open_PharmacyEntry(chart);
            return true;
        case Qt::Key_F7:
            if (Require_UserRight(UserRight::Request, RightsRefusal::RequestFromCentralSupplies))
                Chart_CSR(chart);
            return true;
        case Qt::Key_F10:
            if (gICDSearch)
                gICDSearch->ValidateICDCode();
            else
                throw DbError(QStringLiteral("The diagnosis-code search is not available."));
            return true;
        case Qt::Key_F11:
            Show_StatementOfAccount(chart);
            return true;
        default:
            return false;
        }
    } catch (const std::exception& e) {
        Show_Error(e);
        return true;
    }
}

// --- statement of account ------------------------------------------------------------------

namespace {

// The parameters go by position, so both callers must pass the same 17 values in the same order,
// with blanks where they have none. The main report is opened first, then the two subreports with
// the admission number alone, and the whole is shown last.
void openStatement(const QVariantList& params, const QString& idNum)
{
    Open_Report(Report_Path(QStringLiteral("StatementOfAccountPatientsLedgerByDepartment.RPT")), params);
    Open_SubReport(QStringLiteral("HospitalBill"), {idNum});
    Open_SubReport(QStringLiteral("MedicalFee"), {idNum});
    Show_Report(false, QStringLiteral("Statement Of Accounts"), false, false, false);
}

// The room the chart's patient is in now and that room's rate, as the
// admission holds them: another workstation may have moved the patient
// since the chart read its header. A visit has the chart's own.
QPair<QString, QString> presentRoomAndRate(frmFinal& chart)
{
    const QString idNum = chart.AdmissionNumber();
    if (!isVisitNumber(idNum)) {
        // The left join keeps a patient whose room has no match in the room table; the room is
        // then given with an empty rate.
        RecordSet rs = db().open(QStringLiteral("SELECT P.RoomID, R.RoomRate FROM PATIENT_DATA..tbPatient P "
                                                "LEFT JOIN BUILD_FILE..tbCoRoom R ON R.RoomID = P.RoomID WHERE P.IdNum = ?"),
                                 {idNum});
        if (!rs.Eof())
            return {rs.Fields(QStringLiteral("RoomID")).toString(),
                    rs.Fields(QStringLiteral("RoomRate")).isNull() ? QString() : vb::CStr(rs.Fields(QStringLiteral("RoomRate")).toDouble())};
    }
    // Also reached by an admission that the query does not find, which then falls back to what the
    // chart shows.
    return {text(chart.txtRoom), chart.RoomRate()};
}

// Blank text and text that is no date both give an empty string, so one unreadable box cannot stop
// the statement. In the formats "mm" is the month, but the minutes after "hh": a text holding
// 14:05 gives "02:05:00 PM".
QString dateText(const QString& text, const char* format)
{
    if (text.trimmed().isEmpty())
        return QString();
    try {
        return vb::Format(vb::CDate(text), QString::fromLatin1(format));
    } catch (...) {
        return QString();
    }
}

} // namespace

// The component shows the same statement, read from the admission itself.
void Register_StatementViewer()
{
    // The lambda captures nothing and works only from its arguments and globals, so it may be kept
    // for as long as the program runs.
    clsSOA::setViewer([](const clsSOA& soa, const QString& idNum) {
        RecordSet rs = db().open(QStringLiteral("SELECT P.IdNum, P.HospNum, P.AdmDate, P.DcrDate, P.RoomID, R.RoomRate, "
                                                "ISNULL(M.LastName, '') || ', ' || ISNULL(M.FirstName, '') AS Name "
                                                "FROM PATIENT_DATA..tbPatient P LEFT JOIN PATIENT_DATA..tbMaster M ON M.HospNum = P.HospNum "
                                                "LEFT JOIN BUILD_FILE..tbCoRoom R ON R.RoomID = P.RoomID WHERE P.IdNum = ?"),
                                 {idNum.trimmed()});
        // An admission not found still gets its (empty) statement.
        auto f = [&rs](const char* name) { return rs.Eof() ? QVariant() : rs.Fields(QString::fromLatin1(name)).Value(); };
        // Without a row both dates are null values, and the text fields below turn into empty
        // strings.
        const QVariant adm = f("AdmDate"), dcr = f("DcrDate");
        // The blanks keep the places of address, account, company and doctor, which the query does
        // not read, so that the values after them stay in position.
        openStatement({idNum, gHospitalAddress, f("Name").toString(), QString(), QString(), QString(), soa.HospitalNumber,
                       vb::Format(adm, QStringLiteral("mm/dd/yyyy")), vb::Format(dcr, QStringLiteral("mm/dd/yyyy")), f("RoomID").toString(),
                       f("RoomRate").toString(), vb::Format(adm, QStringLiteral("hh:mm:ss AM/PM")),
                       vb::Format(dcr, QStringLiteral("hh:mm:ss AM/PM")), QString(), QString(), soa.UserName, QString()},
                      idNum);
    });
}

// There are two routes: every client but "TAVO" has the statement filled here from the chart and
// the master record, while "TAVO" goes through the two components. The right is checked before
// either.
void Show_StatementOfAccount(frmFinal& chart)
{
    if (!Require_UserRight(UserRight::StatementOfAccount, RightsRefusal::StatementOfAccount))
        return;
    const QString idNum = chart.AdmissionNumber();
    if (!isClient("TAVO")) {
        // The chart's own patient's master record, whichever patient the
        // list picked since.
        clsPatientSearch own;
        // Stays empty when the patient cannot be validated; the statement is still shown, without
        // address and account.
        PatientRecord master;
        if (own.ValidatePatient(chart.HospitalNumber()))
            master = own.PatientMaster();
        const QString account = master.Account.AccountNumber.trimmed();
        PatientHeader& h = *chart.Header;
        const auto [room, rate] = presentRoomAndRate(chart);
        // An account number equal to the hospital number marks a patient who pays for himself:
        // "1234" against "1234 " is "PERSONAL", as both are trimmed. Otherwise the account's
        // company is printed.
        openStatement({idNum, gHospitalAddress, text(chart.txtPatient), master.Address.CompleteAddress.trimmed(), account,
                       account == chart.HospitalNumber().trimmed() ? QStringLiteral("PERSONAL") : master.Account.Company.trimmed(),
                       chart.HospitalNumber(), dateText(h.txtDateAdmitted->text(), "mm/dd/yyyy"),
                       dateText(h.txtDateDischarged->text(), "mm/dd/yyyy"), room, rate,
                       dateText(h.txtDateAdmitted->text(), "hh:mm:ss AM/PM"), dateText(h.txtDateDischarged->text(), "hh:mm:ss AM/PM"),
                       QString(), QString(), gCurrentUser ? gCurrentUser->EmployeeName() : QString(), h.txtDoctor2->text()},
                      idNum);
        return;
    }
    // A component that cannot be created has closed the chart: nothing more to show.
    std::unique_ptr<Component> connection(chart.Create_Object(QStringLiteral("prjFaldane.clsOpenConnection")));
    if (!connection)
        return;
    // Both components are owned here and are destroyed on each way out, the early returns and the
    // throw included.
    std::unique_ptr<Component> statement(chart.Create_Object(QStringLiteral("prjFaldane.clsSOA")));
    if (!statement)
        return;
    // The casts answer null when the object created under that name is of another class.
    auto* open = qobject_cast<clsOpenConnection*>(connection.get());
    auto* soa = qobject_cast<clsSOA*>(statement.get());
    if (!open || !soa)
        throw DbError(QStringLiteral("Object doesn't support this property or method"), 438);
    // Without a current user the connection is tried with empty values, and a failure ends in the
    // message below.
    if (!open->EstablishedConnection(gCurrentUser ? gCurrentUser->servername() : QString(),
                                     gCurrentUser ? gCurrentUser->Database() : QString(),
                                     gCurrentUser ? gCurrentUser->ServerPassword() : QString())) {
        MsgBox(QStringLiteral("Unable to initialize SOA.Dll"), vbCritical, kNotification);
        return;
    }
    // These must be set before ShowSOA, because the registered viewer takes the hospital number
    // and the user's name from the component.
    soa->AdmissionNumber = idNum;
    soa->HospitalNumber = chart.HospitalNumber();
    soa->UserID = gCurrentUser ? gCurrentUser->EmployeeCode() : QString();
    soa->UserName = gCurrentUser ? gCurrentUser->EmployeeName() : QString();
    soa->ShowSOA(idNum);
}
