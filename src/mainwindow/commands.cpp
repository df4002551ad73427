/*
 * Describes the main window's menus and toolbar as one table of rows and runs those rows by name.
 * runCommand looks a row up, tests its right and calls its handler, while applyCommandRules and
 * Enable_PatientMenus walk the same table to show or enable the matching actions. The handlers
 * open a window, run a report or hand the work to a hook in neighbours(). The chosen patient
 * travels in globals such as gIdNum and gPatientName, which a handler copies into its window
 * before showing it.
 */
#include "mainwindow/commands.h"

#include "assessments/frmAssessmentEntry.h"
#include "charges/frmChargeSlipVerification.h"
#include "chart/frmFinal.h"
#include "charges/frmMarkupSettings.h"
#include "charges/frmStockMonitoring.h"
#include "charges/frmTagORProcedures.h"
#include "clientrecords/frmCVORPatients.h"
#include "components/clsCurrentuser.h"
#include "components/clsSOA.h"
#include "examrequests/frmReprintLabForm.h"
#include "hospitaldb/visitnumber.h"
#include "mainwindow/frmAdmittedPatients.h"
#include "mainwindow/frmInfo.h"
#include "mainwindow/frmSearch.h"
#include "mainwindow/mdiORMenu.h"
#include "mainwindow/reportmenu.h"
#include "nursingdocs/nursingdocuments.h"
#include "platform/db/connection.h"
#include "platform/media/agent.h"
#include "platform/media/sound.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/guard.h"
#include "receivables/frmRecievable.h"
#include "results/frmAutoPrint.h"
#include "results/frmForLabRelease.h"
#include "results/frmPanicValues.h"
#include "results/frmPatientLabResultReceived.h"
#include "results/frmRevokedRequests.h"
#include "schedule/frmCommunicationSchedule.h"
#include "shared/clientprofile.h"
#include "shared/clsSettings.h"
#include "shared/frmReport.h"
#include "shared/frmTransaction_UserValidation.h"
#include "shared/frmUserLogs.h"
#include "shared/frmUserRights.h"
#include "shared/globals.h"
#include "shared/modCommon.h"
#include "shared/modReports.h"
#include "shared/modUserRights.h"
#include "shared/standinwindow.h"

#include <QAction>
#include <QTimer>
#include <QTreeWidget>

namespace {
// Serves both to fetch the character and to recognise a double-click on it, so the two places
// cannot drift apart.
const QString kMerlin = QStringLiteral("merlin");
} // namespace

namespace mainwindow {

namespace {

using P = const ClientProfile&;
using M = mdiORMenu&;

// Shorthands for the rows below.
Command item(const char* parent, const char* name, const char* caption, unsigned flags = 0,
             std::function<void(mdiORMenu&)> run = {}, std::function<bool(const ClientProfile&)> shown = {})
{
    // An omitted `run` stays empty, and runCommand then answers that the function is not
    // available. An omitted `shown` means applyCommandRules leaves the row's visibility as it is.
    Command c;
    c.parent = QString::fromLatin1(parent);
    c.name = QString::fromLatin1(name);
    // Captions are read as UTF-8 so they may hold letters beyond Latin-1; parent and name are
    // plain keys.
    c.caption = QString::fromUtf8(caption);
    c.flags = flags;
    c.run = std::move(run);
    c.shown = std::move(shown);
    return c;
}

Command menu(const char* parent, const char* name, const char* caption, unsigned flags = 0,
             std::function<bool(const ClientProfile&)> shown = {})
{
    // The Submenu flag is added to whatever the caller passes, and it makes runCommand ignore the
    // row. That is why no handler is taken here.
    return item(parent, name, caption, flags | Submenu, {}, std::move(shown));
}

// Takes the row by value and returns it, so it can be wrapped around item(...) inside the table.
// The right is tested when the command runs; it neither hides nor greys the item.
Command guardedBy(Command c, const char* right, const char* refusal)
{
    c.right = QString::fromLatin1(right);
    c.refusal = QString::fromUtf8(refusal);
    return c;
}

// A row names its parent by that parent's own name, and each submenu row stands before its
// children. The names are also the keys that runCommand, menuItem and the report handlers use, so
// renaming a row means changing those places too.
std::vector<Command> buildTable()
{
    // Visibility rules by client and by department switch.
    const auto tavo = [](P c) { return c.tissueRequests; };
    // mnuCensusOrig carries the opposite test, so a client gets either the single monthly census
    // or the census submenu, not both.
    const auto pimta = [](P c) { return c.hmoCensus; };
    const auto toq = [](P c) { return c.roomCaseReports; };
    const auto weglo = [](P c) { return c.surgicalSafetyReports; };
    const auto xq = [](P c) { return c.nursingDocuments; };
    const auto jorva = [](P c) { return c.outpatientRateH; };
    // This rule and the next two ignore the profile and read gSettings at the moment
    // applyCommandRules calls them, not while the table is being built. The new and old income
    // formats are exact opposites, so one pair of income entries shows at a time.
    const auto newIncomeFormat = [](P) { return gSettings->ShowNewFormatIncomeReport(); };
    const auto oldIncomeFormat = [](P) { return !gSettings->ShowNewFormatIncomeReport(); };
    const auto cvorTag = [](P) { return gSettings->EnableCVORTag(); };

    // An empty parent marks a top-level entry of the menu bar; the toolbar's buttons use the name
    // below instead.
    const char* bar = "";
    const char* tb = "Toolbar1";
    // Hidden is the starting state. A hidden row with a rule appears once applyCommandRules finds
    // the rule true, while one without a rule, such as mnuOpen, is not touched there. Its handler
    // may still be in use elsewhere: mnuOpen_Click also serves the toolbar's Open button.
    return {
        menu(bar, "mnuFile", "&File"),
        item("mnuFile", "mnuOpen", "&Open", Hidden, &mdiORMenu::mnuOpen_Click),
        item("mnuFile", "mnuBuild", "Build OR Rooms", 0, &mdiORMenu::mnuBuild_Click),
        item("mnuFile", "mnuChargeSlip", "Charge Slip Setting", Hidden, &mdiORMenu::mnuChargeSlip_Click),
        item("mnuFile", "mnuListOfPatientLabResultReceived", "List of Patient Lab Result Received", 0,
             &mdiORMenu::mnuListOfPatientLabResultReceived_Click, [](P) { return gSettings->EnableLabResultRelease(); }),
        item("mnuFile", "mnuMarkUp", "Mark Up Settings", 0, &mdiORMenu::mnuMarkUp_Click,
             [](P) { return gSettings->UseNewORMarkUp(); }),
        item("mnuFile", "mnuTagProcedures", "Tag Procedures", 0, &mdiORMenu::mnuTagProcedures_Click),
        item("mnuFile", "mnuUserLogs", "User Logs", 0, &mdiORMenu::mnuUserLogs_Click),
        // The rights screen grants every right: only a supervisor opens it,
        // and a nurse without that right is told so, not asked a password.
        guardedBy(item("mnuFile", "mnuUser", "User Settings", 0, &mdiORMenu::mnuUser_Click), "29",
                  "Sorry, you don't have supervisory rights."),

        menu(bar, "mnuReports", "R&eports"),
        item("mnuReports", "mnuCVORCensus", "CVOR Census Report", Hidden, &mdiORMenu::mnuCVORCensus_Click, cvorTag),
        item("mnuReports", "mnuEquipment", "Equipment Charges (EQ)", 0, &mdiORMenu::mnuEquipment_Click, [](P) { return gSettings->ShowEquipmentChargesReport(); }),
        item("mnuReports", "mnuDetailed", "Income Report (Detailed)", 0, &mdiORMenu::mnuDetailed_Click, oldIncomeFormat),
        item("mnuReports", "mnuSummary", "Income Report (Summary)", 0, &mdiORMenu::mnuSummary_Click, oldIncomeFormat),
        menu("mnuReports", "mnuDetailedBRIX", "Income Report (Detailed)", 0, newIncomeFormat),
        item("mnuDetailedBRIX", "mnuProcedureCount", "New Format", 0, &mdiORMenu::mnuProcedureCount_Click),
        item("mnuDetailedBRIX", "mnuOldFormatIncomeDetailed", "Old Format", 0, &mdiORMenu::mnuOldFormatIncomeDetailed_Click),
        menu("mnuReports", "mnuSummaryBRIX", "Income Report (Summary)", 0, newIncomeFormat),
        item("mnuSummaryBRIX", "mnuBRIXIncomeReport", "New Format", 0, &mdiORMenu::mnuBRIXIncomeReport_Click),
        item("mnuSummaryBRIX", "mnuOldFormatIncomeSummary", "Old Format", 0, &mdiORMenu::mnuOldFormatIncomeSummary_Click),
        item("mnuReports", "mnuPriceList", "Price List", Hidden, &mdiORMenu::mnuPriceList_Click, jorva),
        item("mnuReports", "mnuMedsSummary", "Post Charged Meds Summary", 0, &mdiORMenu::mnuMedsSummary_Click),
        menu("mnuReports", "mnuPxOperation", "Patients with Operation (Post Charges)"),
        item("mnuPxOperation", "mnuPerDate", "Group by Date", 0, &mdiORMenu::mnuPerDate_Click),
        item("mnuPxOperation", "mnuPerDoctor", "Group by Doctor", 0, &mdiORMenu::mnuPerDoctor_Click),
        item("mnuPxOperation", "mnuPerPatient", "Group by Patient Type (PHIC/Non-PHIC)", 0, &mdiORMenu::mnuPerPatient_Click),
        item("mnuPxOperation", "mnuPerProcedure", "Group by Procedure", 0, &mdiORMenu::mnuPerProcedure_Click),
        item("mnuReports", "mnuLedger", "Patient's Ledger", Disabled | NeedsPatient, &mdiORMenu::mnuLedger_Click),
        item("mnuReports", "mnuPxCSSR", "Patient's CSSR Ledger", 0, &mdiORMenu::mnuPxCSSR_Click),
        item("mnuReports", "mnuAudit", "Audit Report", 0, &mdiORMenu::mnuAudit_Click),
        item("mnuReports", "mnuCensusOrig", "Monthly Census Report", 0, &mdiORMenu::mnuCensusOrig_Click, [](P c) { return !c.hmoCensus; }),
        menu("mnuReports", "mnuORCensus", "Census Report", 0, pimta),
        menu("mnuORCensus", "mnuCensusHMO", "HMO Patients"),
        item("mnuCensusHMO", "mnuCensusDetailed", "Detailed", 0, &mdiORMenu::mnuCensusDetailed_Click),
        item("mnuCensusHMO", "mnuCensusSummary", "Summary", 0, &mdiORMenu::mnuCensusSummary_Click),
        menu("mnuORCensus", "mnuCensusAll", "All Patients"),
        item("mnuCensusAll", "mnuCensusAllDetailed", "Detailed", 0, &mdiORMenu::mnuCensusAllDetailed_Click),
        item("mnuCensusAll", "mnuCensusAllSummary", "Summary", 0, &mdiORMenu::mnuCensusAllSummary_Click),
        item("mnuReports", "mnuMonthly", "Monthly Report", 0, &mdiORMenu::mnuMonthly_Click),
        item("mnuReports", "mnuCSFTemplate", "PhilHealth CSF Template", Hidden, &mdiORMenu::mnuCSFTemplate_Click,
             [](P) { return gSettings->ShowCSFTemplate(); }),
        item("mnuReports", "mnuPhilhealth", "PhilHealth LogBook", Hidden | Disabled, &mdiORMenu::mnuPhilhealth_Click),
        item("mnuReports", "mnuScheduleofoperations", "Schedule of Operations", 0, &mdiORMenu::mnuScheduleofoperations_Click),
        item("mnuReports", "mnuORMandatory", "OR Mandatory Report", Hidden, &mdiORMenu::mnuORMandatory_Click, tavo),
        item("mnuReports", "mnuORReport", "OR Report", 0, &mdiORMenu::mnuORReport_Click),
        item("mnuReports", "mnuORLogbook", "OR Logbook", 0, &mdiORMenu::mnuORLogbook_Click),
        menu("mnuReports", "mnuORCases", "OR Room Cases", Hidden, toq),
        item("mnuORCases", "mnuMonthlyORRoomCases", "Monthly", 0, &mdiORMenu::mnuMonthlyORRoomCases_Click),
        item("mnuORCases", "mnuYearlyORRoomCases", "Yearly", 0, &mdiORMenu::mnuYearlyORRoomCases_Click),
        item("mnuReports", "mnuTopCases", "OR Top Cases", Hidden, &mdiORMenu::mnuTopCases_Click, toq),
        item("mnuReports", "mnuNSD", "NSD LogBook", Hidden | NoAction, {}, toq),
        item("mnuReports", "mnuDOH", "DOH LogbBook ", Hidden, &mdiORMenu::mnuDOH_Click),
        item("mnuReports", "mnuStat", "Statistical Report", 0, &mdiORMenu::mnuStat_Click),
        item("mnuReports", "mnuAdmCensus", "Admission Census", Hidden, &mdiORMenu::mnuAdmCensus_Click),
        item("mnuReports", "mnuCash", "Cash Basis", Hidden, &mdiORMenu::mnuCash_Click),
        item("mnuReports", "mnuTimeNMotion", "Time and Motion (OR-DR)", Hidden, &mdiORMenu::mnuTimeNMotion_Click, toq),
        item("mnuReports", "mnuYearlyIncome", "Yearly Income Report (OR-DR)", Hidden, &mdiORMenu::mnuYearlyIncome_Click, toq),
        item("mnuReports", "mnuAMPickUp", "List of Lab AM Pick-UP", Hidden, &mdiORMenu::mnuAMPickUp_Click, tavo),
        item("mnuReports", "mnuStocksMonitoring", "Stocks Monitoring", 0, &mdiORMenu::mnuStocksMonitoring_Click,
             [](P) { return gSettings->ShowStocksMonitoring(); }),
        item("mnuReports", "mnuProcCatRep", "Procedure By Category Report", 0, &mdiORMenu::mnuProcCatRep_Click),

        // Walk-in assessments: shown where the hospital's switch says the
        // operating room assesses walk-in patients.
        guardedBy(item(bar, "mnuAssessment", "&Assessment Entry", Hidden, &mdiORMenu::mnuAssessment_Click,
                       [](P) { return gSettings->ShowWalkInAssessment(); }),
                  "9",
                  "Sorry, you don't have access right for Assessment Entry."),

        menu(bar, "mnuInquiry", "&Inquiry"),
        item("mnuInquiry", "mnuSpecialTreatment", "Consent for Special Treatment", Hidden,
             &mdiORMenu::mnuSpecialTreatment_Click, xq),
        item("mnuInquiry", "mnuSterilizationConsent", "Consent for Sterilization Procedure", Hidden,
             &mdiORMenu::mnuSterilizationConsent_Click, xq),
        item("mnuInquiry", "mnuSurgicalTreatment", "Consent for Surgical Treatment", Hidden,
             &mdiORMenu::mnuSurgicalTreatment_Click, xq),
        item("mnuInquiry", "mnuConsentTreatment", "Consent for Treatment", Hidden, &mdiORMenu::mnuConsentTreatment_Click, xq),
        // Offered to every client, unlike the other nursing documents.
        item("mnuInquiry", "mnuFluid", "Fluid Intake and Output", 0, &mdiORMenu::mnuFluid_Click),
        item("mnuInquiry", "mnuHourlyMonitoring", "Hourly Monitoring Sheet", Hidden, &mdiORMenu::mnuHourlyMonitoring_Click, xq),
        item("mnuInquiry", "mnuLabChemistry", "Laboratory Chemistry Result", Hidden, &mdiORMenu::mnuLabChemistry_Click, weglo),
        item("mnuInquiry", "mnuLabHematology", "Laboratory Hematology Result", Hidden, &mdiORMenu::mnuLabHematology_Click,
             weglo),
        item("mnuInquiry", "mnuLabImmunoSerology", "Laboratory Immuno/Serology Result", Hidden,
             &mdiORMenu::mnuLabImmunoSerology_Click, weglo),
        item("mnuInquiry", "mnuLabMicrobiology", "Laboratory Microbiology Result", Hidden,
             &mdiORMenu::mnuLabMicrobiology_Click, weglo),
        item("mnuInquiry", "mnuLabMicroscopic", "Laboratory Microscopic Result", Hidden, &mdiORMenu::mnuLabMicroscopic_Click,
             weglo),
        item("mnuInquiry", "mnuLRForm", "Labor Room Form", Hidden, &mdiORMenu::mnuLRForm_Click, xq),
        item("mnuInquiry", "mnuMSSReferral", "MSS Referral", Hidden | NoAction),
        item("mnuInquiry", "mnuORSchedEntry", "New OR Schedule", 0, &mdiORMenu::mnuORSchedEntry_Click),
        item("mnuInquiry", "mnuPreOp", "Nurse Pre-operative Checklist", Hidden, &mdiORMenu::mnuPreOp_Click, xq),
        item("mnuInquiry", "mnuOperativeTechnique", "Operative Technique", Hidden, &mdiORMenu::mnuOperativeTechnique_Click, weglo),
        item("mnuInquiry", "mnuDischargeNoticeStatus", "Patient Discharge Notice Status", 0, &mdiORMenu::mnuDischargeNoticeStatus_Click),
        item("mnuInquiry", "mnuPDS", "Patient Data Sheet", 0, &mdiORMenu::mnuPDS_Click),
        item("mnuInquiry", "mnuInfo", "Personal Info", Disabled | NeedsPatient, &mdiORMenu::mnuInfo_Click),
        item("mnuInquiry", "mnuCF4", "PhilHealth CF4 Entry", Hidden, &mdiORMenu::mnuCF4_Click,
             [](P) { return gSettings->ShowCF4(); }),
        item("mnuInquiry", "mnuCSF", "PhilHealth CSF", Hidden, &mdiORMenu::mnuCSF_Click,
             [](P) { return gSettings->NursePrintCSF(); }),
        item("mnuInquiry", "mnuPreAnesFirst", "Pre-Anesthetic Evaluation (First Page)", Hidden,
             &mdiORMenu::mnuPreAnesFirst_Click, xq),
        item("mnuInquiry", "mnuReprintLab", "Reprint Laboratory Request Form", Hidden, &mdiORMenu::mnuReprintLab_Click,
             [](P) { return gSettings->ShowReprintLab(); }),
        item("mnuInquiry", "mnuRS", "Request Status", Disabled | NeedsPatient, &mdiORMenu::mnuRS_Click),
        item("mnuInquiry", "mnuResultDischarge", "Result Entry (Discharge Entry)", NoAction),
        item("mnuInquiry", "mnuCountingSheet", "Sponge, Intrument and Needle Counting Sheet", Hidden, &mdiORMenu::mnuCountingSheet_Click, weglo),
        item("mnuInquiry", "mnuSSC", "Surgical Safety Checklist", Hidden, &mdiORMenu::mnuSSC_Click, xq),
        item("mnuInquiry", "mnuCVOR", "Tag as CVOR/RR Patient", Hidden, &mdiORMenu::mnuCVOR_Click, cvorTag),
        item("mnuInquiry", "mnuSOA", "View Statement of Account", Hidden, &mdiORMenu::mnuSOA_Click),
        item("mnuInquiry", "mnuWHOSurgicalSafety", "WHO Surgical Safety Checklist", Hidden, &mdiORMenu::mnuWHOSurgicalSafety_Click, weglo),

        item(bar, "mnuSchedule", "Operation &Schedule ", 0, &mdiORMenu::mnuSchedule_Click),
        guardedBy(item(bar, "mnuRecvbles", "&Receivable Update", 0, &mdiORMenu::mnuRecvbles_Click), "13",
                  "Sorry, you don't have access right for Receivable Entry."),
        menu(bar, "mnuWindow", "&Window"),
        item("mnuWindow", "mnuWindowBar0", "", Separator | NoAction),
        item(bar, "mnuListDischargeNotice", "&List Discharge Notices", 0, &mdiORMenu::mnuListDischargeNotice_Click),
        item(bar, "mnuBuildFile", "&Build OR Package", Hidden | Disabled | NoAction),
        menu(bar, "mnuOperationFn", "&Operation Functions", Hidden),
        item("mnuOperationFn", "mnuConfirm", "Confirm", NoAction),
        item("mnuOperationFn", "mnuRevoke", "Revoke", NoAction),
        menu(bar, "mnuExit", "&Exit"),
        item("mnuExit", "mnuExitApps", "Exit Application", 0, &mdiORMenu::mnuExitApps_Click),

        // The toolbar: its buttons by key, and the report button's drop-down.
        item(tb, "Open", "Patient List           ", 0, &mdiORMenu::mnuOpen_Click),
        menu(tb, "Report", "View Reports", NoAction),
        item("Report", "Audit", "Audit Report", 0, &mdiORMenu::mnuAudit_Click),
        item("Report", "Month", "Monthly Report", 0, &mdiORMenu::mnuMonthly_Click),
        item("Report", "Statistics", "Statistical Report", 0, &mdiORMenu::mnuStat_Click),
        item("Report", "Stockcard", "OR Stockcard", NoAction),
        item(tb, "Exit", "Exit Application    ", 0, &mdiORMenu::mnuExitApps_Click),
        // Enabled by the patient list when one of its cells becomes current.
        guardedBy(item(tb, "Operation", "Clinical Operation", Disabled, &mdiORMenu::Toolbar1_Operation), "25",
                  "Sorry, you don't have access right on Clinical Operation."),
        item(tb, "Build", "Build OR Packages", NoAction),
        item(tb, "RUV", "RUV List", 0, [](M) { Show_RVSList(); }),
    };
}

} // namespace

// The table is built on the first call and stays unchanged afterwards, so the pointers that
// command() hands out remain valid for the rest of the run.
const std::vector<Command>& commands()
{
    static const std::vector<Command> table = buildTable();
    return table;
}

const Command* command(const QString& name)
{
    // Names are compared exactly, letter case included, and the first match wins. A second row
    // with the same name could not be reached from here.
    for (const Command& c : commands())
        if (c.name == name)
            return &c;
    return nullptr;
}

} // namespace mainwindow

// --- running the rows ------------------------------------------------------------

void mdiORMenu::runCommand(const QString& name)
{
    const mainwindow::Command* c = mainwindow::command(name);
    // An unknown name, a submenu and a separator end silently. This test must stay before the
    // NoAction one: the toolbar's Report button carries both Submenu and NoAction, and opening its
    // drop-down should bring no message.
    if (!c || (c->flags & (mainwindow::Submenu | mainwindow::Separator)))
        return;
    // A command the department's design gives no action still answers, so
    // that no item of the menus is silent: it says the function is not there.
    if (c->flags & mainwindow::NoAction) {
        Guarded([&] { Show_NotAvailable(c->caption); });
        return;
    }
    Guarded([&] {
        // Rows without a right skip the test. When the right is refused, the return leaves the
        // lambda before the handler is reached.
        if (!c->right.isEmpty() && !Require_UserRight(c->right, c->refusal))
            return;
        // The other branch catches a row that has neither a handler nor the NoAction flag; calling
        // an empty std::function would throw instead.
        if (c->run)
            c->run(*this);
        else
            Show_NotAvailable(c->caption);
    });
}

void mdiORMenu::applyCommandRules()
{
    // Read once before the loop, so every rule judges the same profile.
    const ClientProfile client = clientProfile();
    // Each rule reads its switch on its own, so one failing read leaves the
    // others alone.
    for (const mainwindow::Command& c : mainwindow::commands()) {
        // A row without a rule keeps the visibility its flags gave it.
        if (!c.shown)
            continue;
        Guarded([&] {
            const bool visible = c.shown(client);
            // A row may have no menu action under its name; then there is nothing to show or hide.
            if (QAction* a = menuItem(c.name))
                a->setVisible(visible);
        });
    }
}

// Follows the NeedsPatient flag, which the ledger, personal info and request status rows carry.
// They start Disabled and stay so until this is called with true. The toolbar's Operation button
// is also Disabled at first but lacks the flag, so this method does not touch it.
void mdiORMenu::Enable_PatientMenus(bool enabled)
{
    for (const mainwindow::Command& c : mainwindow::commands())
        if (c.flags & mainwindow::NeedsPatient)
            if (QAction* a = menuItem(c.name))
                a->setEnabled(enabled);
}

// --- the exit command --------------------------------------------------------------

void mdiORMenu::mnuExitApps_Click()
{
    // Closing the message in any way other than Yes leaves the program running.
    if (MsgBox(QStringLiteral("Are you sure you want to close Quillmere?"), vbYesNo | vbQuestion,
               QStringLiteral("Confirmation"))
        == vbYes)
        Unload();
}

// --- alert buttons ----------------------------------------------------------------------

void mdiORMenu::cmdRequestSched_Click()
{
    form<frmCommunicationSchedule>().Show(vbModal);
}

void mdiORMenu::cmdRequestSched_MouseUp()
{
    // Without a pending schedule request the mouse-up does nothing.
    if (!gSchedRequestSeen)
        return;
    // Cleared before the window opens, because the modal call returns only after the window has
    // closed. Cleared afterwards, the flag would still be set while the window is up and could
    // wipe out a request that arrived meanwhile.
    gSchedRequestSeen = false;
    cmdRequestSched_Click();
}

void mdiORMenu::cmdAdmissions_Click()
{
    form<frmAdmittedPatients>().Show(vbModal);
}

void mdiORMenu::cmdCommunication_Click()
{
    // Every step runs, whatever the one before it did; a failed step
    // leaves only a warning.
    auto attempt = [](auto&& f) {
        // Each step gets its own try block, so a failure while the window is open still lets both
        // timers be switched on again.
        try {
            f();
        } catch (const std::exception& e) {
            LogDroppedFailure("verified-results button", &e);
        }
    };
    // The two timers rest while the window is open: a modal window keeps handling events, so they
    // would otherwise go on firing behind it.
    attempt([this] { tmrButton->stop(); });
    attempt([this] { tmrComm->stop(); });
    attempt([] { form<frmAutoPrint>().Show(vbModal); });
    attempt([this] { switchOn(tmrButton); });
    attempt([this] { switchOn(tmrComm); });
    // Brings the button up to date at once instead of waiting for the timer's next tick.
    attempt([this] { tmrComm_Timer(); });
}

void mdiORMenu::cmdLabHasResults_Click()
{
    tmrLabResults->stop();
    form<frmForLabRelease>().Show(vbModeless);
    // The window is modeless, so Show returns immediately and the timer runs again while the
    // window is still open. The pause covers just the opening.
    switchOn(tmrLabResults);
    tmrLabResults_Timer();
}

void mdiORMenu::cmdPanicLab_Click()
{
    form<frmPanicValues>().Show(vbModal);
}

void mdiORMenu::txtPanic_Click()
{
    form<frmPanicValues>().Show(vbModal);
}

void mdiORMenu::cmdRevokedRequests_Click()
{
    form<frmRevokedRequests>().Show(vbModal);
}

// --- the character and the notices -----------------------------------------------------

void mdiORMenu::Agent1_DblClick(const QString& characterId)
{
    // Ids are compared without regard to letter case, since the character may report its name as
    // "Merlin".
    if (characterId.compare(kMerlin, Qt::CaseInsensitive) == 0)
        mnuListDischargeNotice_Click();
}

void mdiORMenu::mnuListDischargeNotice_Click()
{
    Guarded([this] {
        // Agent1 may be null, in which case the character is taken as null too and the list opens
        // without touching it.
        if (media::AgentCharacter* merlin = Agent1 ? Agent1->Characters(kMerlin) : nullptr) {
            merlin->Stop();
            merlin->Hide();
        }
        // Starts empty and is handed to the list, then passed on to the clearance hook just when
        // the list answers true.
        QString idNum;
        const Neighbours& n = neighbours();
        if (!n.dischargeNoticeList) {
            Show_NotAvailable(QStringLiteral("List Discharge Notices"));
            return;
        }
        if (n.dischargeNoticeList(idNum)) {
            if (n.clearPatient)
                n.clearPatient(idNum);
            else
                Show_NotAvailable(QStringLiteral("Patient Clearance"));
        }
    });
    // Stands outside the guarded block on purpose: a return in there leaves just the lambda, so
    // the notices are checked again even when the list is not available or the user chose nobody.
    tmrNotice_Timer();
}

void mdiORMenu::Toolbar1_Operation()
{
    // Local copies, so that falling back on the chart's patient does not change the globals the
    // other commands read.
    QString hospNum = gHospNum, idNum = gIdNum;
    // A search or refresh of the list forgets its row while the chart stays
    // open on its patient: that patient is the one the user works on.
    if (hospNum.trimmed().isEmpty() && idNum.trimmed().isEmpty()) {
        // The chart is consulted when both numbers are blank; one filled number is enough to keep
        // the list's choice. An unloaded chart has no patient to offer, and the two numbers then
        // go on as they are.
        const frmFinal& chart = form<frmFinal>();
        if (chart.isLoaded()) {
            hospNum = chart.HospitalNumber();
            idNum = chart.AdmissionNumber();
        }
    }
    // The hook is called even when both numbers are still blank, so it has to cope with no
    // patient.
    if (neighbours().operationsIndex)
        neighbours().operationsIndex(hospNum, idNum);
    else
        Show_NotAvailable(QStringLiteral("Clinical Operation"));
}

// Shared by the laboratory results and the patient data sheet. The patient is the row the list
// stands on, taken through listedAdmission and not from gIdNum, so these reports follow the list's
// row.
void mdiORMenu::runLabReport(const QString& templateFile, const QString& title, bool withAddress)
{
    Guarded([&] {
        if (!mainwindow::requireListedRow())
            return;
        // The admission comes first and the address, when wanted, second. The report receives its
        // values in this order, so another value should go at the end.
        QVariantList params{mainwindow::listedAdmission()};
        if (withAddress)
            params << gHospitalAddress;
        neighbours().showReport(Report_Path(templateFile), params, title);
    });
}

void mdiORMenu::mnuLabChemistry_Click()
{
    runLabReport(QStringLiteral("LabChemistry.rpt"), QStringLiteral("LABORATORY RESULT CHEMISTRY"), false);
}

void mdiORMenu::mnuLabHematology_Click()
{
    runLabReport(QStringLiteral("LabHematology.rpt"), QStringLiteral("LABORATORY RESULT HEMATOLOGY"), false);
}

void mdiORMenu::mnuLabImmunoSerology_Click()
{
    runLabReport(QStringLiteral("LabImmunoSerology.rpt"), QStringLiteral("LABORATORY RESULT IMMUNOSEROLOGY"), false);
}

void mdiORMenu::mnuLabMicrobiology_Click()
{
    runLabReport(QStringLiteral("LabMicrobiology.rpt"), QStringLiteral("LABORATORY RESULT MICROBIOLOGY"), false);
}

void mdiORMenu::mnuLabMicroscopic_Click()
{
    runLabReport(QStringLiteral("LabMicroscopic.rpt"), QStringLiteral("LABORATORY RESULT MICROSCOPIC"), false);
}

void mdiORMenu::mnuPDS_Click()
{
    // The data sheet is the one caller that asks for the hospital's address as a second value.
    runLabReport(QStringLiteral("ORAdmDataSheet.rpt"), QStringLiteral("PATIENT DATA SHEET"), true);
}

// --- report commands of the report menus ----------------------------------------------------
// Each item runs the report command of its own name (reportmenu.cpp holds
// what each report asks and prints), unless a neighbour took the report
// commands over; a command nobody knows says the report is not available.

void mdiORMenu::runReportItem(const QString& name)
{
    // Bound by reference, so the hook is not copied for each report.
    const auto& run = neighbours().reportCommand;
    // The hook's answer tells whether it knew the name. An empty hook and an unknown name end in
    // the same message, and testing for the empty one first avoids calling it.
    if (!run || !run(name)) {
        // The message shows the caption the user clicked; a name with no row in the table is shown
        // as it is.
        const mainwindow::Command* c = mainwindow::command(name);
        Show_NotAvailable(c ? c->caption : name);
    }
}

// The text handed over must equal the row's name in the table, because runReportItem looks the
// caption up by it and reportCommand picks the report by it. A misspelt text still compiles and
// shows up as a report that is not available.
void mdiORMenu::mnuEquipment_Click() { runReportItem(QStringLiteral("mnuEquipment")); }
void mdiORMenu::mnuDetailed_Click() { runReportItem(QStringLiteral("mnuDetailed")); }
void mdiORMenu::mnuSummary_Click() { runReportItem(QStringLiteral("mnuSummary")); }
void mdiORMenu::mnuProcedureCount_Click() { runReportItem(QStringLiteral("mnuProcedureCount")); }
// The old-format entries run under names of their own and not as mnuDetailed or mnuSummary, so
// reportCommand is asked for four different income names besides the two new-format ones.
void mdiORMenu::mnuOldFormatIncomeDetailed_Click() { runReportItem(QStringLiteral("mnuOldFormatIncomeDetailed")); }
void mdiORMenu::mnuBRIXIncomeReport_Click() { runReportItem(QStringLiteral("mnuBRIXIncomeReport")); }
void mdiORMenu::mnuOldFormatIncomeSummary_Click() { runReportItem(QStringLiteral("mnuOldFormatIncomeSummary")); }
void mdiORMenu::mnuPriceList_Click() { runReportItem(QStringLiteral("mnuPriceList")); }
void mdiORMenu::mnuMedsSummary_Click() { runReportItem(QStringLiteral("mnuMedsSummary")); }
void mdiORMenu::mnuPerDate_Click() { runReportItem(QStringLiteral("mnuPerDate")); }
void mdiORMenu::mnuPerDoctor_Click() { runReportItem(QStringLiteral("mnuPerDoctor")); }
void mdiORMenu::mnuPerPatient_Click() { runReportItem(QStringLiteral("mnuPerPatient")); }
void mdiORMenu::mnuPerProcedure_Click() { runReportItem(QStringLiteral("mnuPerProcedure")); }
void mdiORMenu::mnuLedger_Click() { runReportItem(QStringLiteral("mnuLedger")); }
void mdiORMenu::mnuPxCSSR_Click() { runReportItem(QStringLiteral("mnuPxCSSR")); }
void mdiORMenu::mnuCensusOrig_Click() { runReportItem(QStringLiteral("mnuCensusOrig")); }
// The four census commands differ in two ways, HMO or all patients and detailed or summary, and
// each pairing is a report name of its own.
void mdiORMenu::mnuCensusDetailed_Click() { runReportItem(QStringLiteral("mnuCensusDetailed")); }
void mdiORMenu::mnuCensusSummary_Click() { runReportItem(QStringLiteral("mnuCensusSummary")); }
void mdiORMenu::mnuCensusAllDetailed_Click() { runReportItem(QStringLiteral("mnuCensusAllDetailed")); }
void mdiORMenu::mnuCensusAllSummary_Click() { runReportItem(QStringLiteral("mnuCensusAllSummary")); }
void mdiORMenu::mnuPhilhealth_Click() { runReportItem(QStringLiteral("mnuPhilhealth")); }
void mdiORMenu::mnuORMandatory_Click() { runReportItem(QStringLiteral("mnuORMandatory")); }
void mdiORMenu::mnuORLogbook_Click() { runReportItem(QStringLiteral("mnuORLogbook")); }
void mdiORMenu::mnuMonthlyORRoomCases_Click() { runReportItem(QStringLiteral("mnuMonthlyORRoomCases")); }
void mdiORMenu::mnuYearlyORRoomCases_Click() { runReportItem(QStringLiteral("mnuYearlyORRoomCases")); }
void mdiORMenu::mnuTopCases_Click() { runReportItem(QStringLiteral("mnuTopCases")); }
void mdiORMenu::mnuDOH_Click() { runReportItem(QStringLiteral("mnuDOH")); }
void mdiORMenu::mnuStat_Click() { runReportItem(QStringLiteral("mnuStat")); }
void mdiORMenu::mnuAdmCensus_Click() { runReportItem(QStringLiteral("mnuAdmCensus")); }
void mdiORMenu::mnuCash_Click() { runReportItem(QStringLiteral("mnuCash")); }
void mdiORMenu::mnuTimeNMotion_Click() { runReportItem(QStringLiteral("mnuTimeNMotion")); }
void mdiORMenu::mnuYearlyIncome_Click() { runReportItem(QStringLiteral("mnuYearlyIncome")); }
void mdiORMenu::mnuAMPickUp_Click() { runReportItem(QStringLiteral("mnuAMPickUp")); }
void mdiORMenu::mnuProcCatRep_Click() { runReportItem(QStringLiteral("mnuProcCatRep")); }
// From here on the commands sit in the Inquiry menu, but they go through reportCommand in the same
// way.
void mdiORMenu::mnuOperativeTechnique_Click() { runReportItem(QStringLiteral("mnuOperativeTechnique")); }
void mdiORMenu::mnuDischargeNoticeStatus_Click() { runReportItem(QStringLiteral("mnuDischargeNoticeStatus")); }
void mdiORMenu::mnuRS_Click() { runReportItem(QStringLiteral("mnuRS")); }
void mdiORMenu::mnuCountingSheet_Click() { runReportItem(QStringLiteral("mnuCountingSheet")); }
void mdiORMenu::mnuWHOSurgicalSafety_Click() { runReportItem(QStringLiteral("mnuWHOSurgicalSafety")); }

// --- report commands with a period prompt -------------------------------------------------

using mainwindow::askReportPeriod;

void mdiORMenu::mnuAudit_Click()
{
    Guarded([] {
        // A false answer ends the command before any report is opened. After a true one the period
        // is read from gReportDateFrom and gReportDateTo.
        if (!askReportPeriod(QStringLiteral("Enter Report Date for Audit Report")))
            return;
        // The values are passed by position: the two dates, the hospital's name and address, then
        // the heading.
        neighbours().showReport(Report_Path(QStringLiteral("Audit_report.RPT")),
                                {gReportDateFrom, gReportDateTo, gHospitalName, gHospitalAddress,
                                 QStringLiteral("OPERATING ROOM AUDIT REPORT")},
                                QStringLiteral("Audit Report"));
    });
}

void mdiORMenu::mnuMonthly_Click()
{
    Guarded([] {
        if (!askReportPeriod(QStringLiteral("Enter Report Date for Monthly Report")))
            return;
        // The client test picks both the template and its list of values, so the two must be
        // changed together.
        if (isClient("TAVO")) {
            // This template takes the hospital's name, address and heading before the dates, while
            // the audit report takes the dates first. The order cannot be copied from one to the
            // other.
            Open_Report(Report_Path(QStringLiteral("Monthly_Report.RPT")),
                        {gHospitalName, gHospitalAddress, QStringLiteral("MONTHLY MICU REPORT"), gReportDateFrom, gReportDateTo});
            Show_Report(false, QStringLiteral("Monthly Report"), false, false, false);
        } else {
            // Takes just the period. Open_Report has to come before Show_Report, which is given a
            // title but no file and so works on the report opened here.
            Open_Report(Report_Path(QStringLiteral("MonthlyReport.RPT")), {gReportDateFrom, gReportDateTo});
            Show_Report(true, QStringLiteral("Monthly Report"), false, false, false);
        }
    });
}

void mdiORMenu::mnuScheduleofoperations_Click()
{
    Guarded([] {
        // Operations are booked ahead: the period may lie in the future.
        if (!askReportPeriod(QStringLiteral("Enter Report Date "), true))
            return;
        neighbours().showReport(Report_Path(QStringLiteral("ScheduleofOperation.rpt")), {gReportDateFrom, gReportDateTo},
                                QStringLiteral("Schedule of Operations Report"));
    });
}

void mdiORMenu::mnuORReport_Click()
{
    Guarded([] {
        if (!askReportPeriod(QStringLiteral("Enter Report Date for OR Report")))
            return;
        neighbours().showReport(Report_Path(QStringLiteral("ORReport.rpt")), {gReportDateFrom, gReportDateTo},
                                QStringLiteral("OR Report"));
    });
}

// --- window, inquiry and maintenance commands --------------------------------------------

namespace {

const QString kNotification = QStringLiteral("Notification");

// A component one command needs: one that cannot be created is reported in
// the words of every creation and the command stops; the program goes on.
template <class T>
std::unique_ptr<T> createForCommand(const QString& progId)
{
    // create hands back the general Component type, and from here this function owns the object.
    // It leaves either inside the unique_ptr or through the delete below.
    Component* c = components::create(progId);
    // qobject_cast gives null both for a null pointer and for an object of another type, so the
    // two cases end in the same message and the caller has one null to test.
    if (T* t = qobject_cast<T*>(c))
        return std::unique_ptr<T>(t);
    // Frees a component of the wrong type; when nothing was created, deleting null does nothing.
    delete c;
    MsgBox(QStringLiteral("Cannot create object ") + progId + QStringLiteral(". Register this DLL."), vbInformation, kNotification);
    return nullptr;
}

} // namespace

// Modeless, so the main window stays usable beside the patient list.
void mdiORMenu::mnuOpen_Click() { form<frmSearch>().Show(vbModeless); }
void mdiORMenu::mnuBuild_Click()
{
    if (neighbours().buildORRooms)
        neighbours().buildORRooms();
    else
        Show_NotAvailable(QStringLiteral("Build OR Rooms"));
}
void mdiORMenu::mnuListOfPatientLabResultReceived_Click() { form<frmPatientLabResultReceived>().Show(vbModeless); }
void mdiORMenu::mnuMarkUp_Click() { form<frmMarkupSettings>().Show(vbModal); }
void mdiORMenu::mnuTagProcedures_Click() { form<frmTagORProcedures>().Show(vbModal); }
void mdiORMenu::mnuUserLogs_Click() { form<frmUserLogs>().Show(vbModal); }
void mdiORMenu::mnuCVORCensus_Click()
{
    Guarded([] { form<frmCVORPatients>().Show(vbModal); });
}
void mdiORMenu::mnuStocksMonitoring_Click()
{
    Guarded([] { form<frmStockMonitoring>().Show(vbModal); });
}
// The same hook serves both CSF commands; the number tells it which one was chosen, 1 for the
// template and 2 for the patient form entry of the Inquiry menu.
void mdiORMenu::mnuCSFTemplate_Click() { neighbours().csfDoctors(1); }
void mdiORMenu::mnuCSF_Click()
{
    Guarded([] { neighbours().csfDoctors(2); });
}
void mdiORMenu::mnuInfo_Click()
{
    if (mainwindow::requireListPatient())
        form<frmInfo>().Show(vbModal);
}
// Opens the schedule without a patient. mnuORSchedEntry_Click uses the same hook with true and the
// patient of the list's row.
void mdiORMenu::mnuSchedule_Click() { neighbours().schedule(false, QString(), QString(), QString()); }

void mdiORMenu::mnuUser_Click()
{
    // The table row already asks for right "29" before this runs, so this is a second test and not
    // a replacement. With no current user the condition is false and the user gets the message
    // below.
    if (gCurrentUser && gCurrentUser->checkusersettings()) {
        form<frmUserRights>().Show(vbModal);
        return;
    }
    MsgBox(QStringLiteral("Invalid Password"), vbCritical, kNotification);
    // The user gets a second try, but the rights screen stays closed
    // whatever it answers.
    if (gCurrentUser)
        gCurrentUser->checkusersettings();
}

void mdiORMenu::mnuChargeSlip_Click()
{
    // The table row carries no right because the test depends on who signs in here, which
    // runCommand cannot know beforehand. The signer may be someone other than the current user.
    const QString signer = form<frmTransaction_UserValidation>().Validate();
    // Right "20" is always tested on the re-validated user; a refused
    // sign-in leaves no user, who holds nothing.
    if (Check_UserRights(QStringLiteral("20"), signer))
        form<frmChargeSlipVerification>().Show(vbModal);
    else
        Refuse_UserRight(QStringLiteral("Sorry, you don't have access right for Charge Slip Setting."));
}

void mdiORMenu::mnuORSchedEntry_Click()
{
    // No patient test: whatever the list's current row holds is handed over.
    QString hospNum, idNum, name;
    const frmSearch& list = form<frmSearch>();
    // The row is read once, so the two numbers and the name come from the same line of the list.
    const int r = list.CurrentRow();
    hospNum = list.HospitalNumberAt(r).trimmed();
    idNum = list.AdmissionNumberAt(r).trimmed();
    name = list.PatientNameAt(r).trimmed();
    // The true tells the hook this is a new entry, in contrast to mnuSchedule_Click, which passes
    // false and three empty texts.
    neighbours().schedule(true, hospNum, idNum, name);
}

void mdiORMenu::mnuReprintLab_Click()
{
    Guarded([] {
        if (!mainwindow::requireListPatient())
            return;
        frmReprintLabForm& w = form<frmReprintLabForm>();
        // The window is filled before Show, because a modal Show returns only when the window is
        // closed again. The document commands further down keep the same order.
        w.PxName = gPatientName;
        w.SetIDNum = gIdNum;
        w.Show(vbModal);
    });
}

void mdiORMenu::mnuRecvbles_Click()
{
    // The receivable window chooses its own patient; the list's choice no
    // longer applies until the next click in the list.
    Enable_PatientMenus(false);
    form<frmRecievable>().Show(vbModeless);
}

void mdiORMenu::mnuAssessment_Click()
{
    // Right "9" belongs to the table row, so it is tested in runCommand and not here.
    Guarded([] { Show_WalkInAssessment(); });
}

// --- nursing documents ---------------------------------------------------------------------

void mdiORMenu::mnuPreOp_Click()
{
    Guarded([] {
        // The test comes before the globals are copied, so the checklist does not open without a
        // chosen patient.
        if (!mainwindow::requireListPatient())
            return;
        frmNursePreopChecklist& w = form<frmNursePreopChecklist>();
        w.IdNum = gIdNum;
        w.PName = gPatientName;
        w.Room = gRoomID;
        w.Show(vbModal);
    });
}

void mdiORMenu::mnuPreAnesFirst_Click()
{
    // Without a Guarded of its own, this handler relies on the one in runCommand when it is
    // started from its row.
    if (!mainwindow::requireListPatient())
        return;
    frmPreAnesthetic& w = form<frmPreAnesthetic>();
    w.PName = gPatientName;
    w.Room = gRoomID;
    // Both numbers are passed: gIdNum is the admission and gHospNum the hospital number. Swapping
    // them would still compile, as both are plain text.
    w.IdNum = gIdNum;
    w.Sex = gPatientSex;
    w.HospNo = gHospNum;
    w.Show(vbModal);
}

void mdiORMenu::mnuSSC_Click()
{
    Guarded([] {
        if (!mainwindow::requireListPatient())
            return;
        frmSSC& w = form<frmSSC>();
        w.PName = gPatientName;
        w.IdNum = gIdNum;
        w.HospNo = gHospNum;
        w.Show(vbModal);
    });
}

void mdiORMenu::mnuHourlyMonitoring_Click()
{
    if (!mainwindow::requireListPatient())
        return;
    frmHourlyMonitor& w = form<frmHourlyMonitor>();
    w.PName = gPatientName;
    w.HospNo = gHospNum;
    // The admission number goes into AdmNo here, while most of the other documents call the same
    // field IdNum.
    w.AdmNo = gIdNum;
    w.RoomNo = gRoomID;
    w.Physician = gAttendingDoctorName;
    w.Show(vbModal);
}

void mdiORMenu::mnuFluid_Click()
{
    // No patient test: the sheet may be opened blank, but never with a name
    // and no number.
    Guarded([] {
        // A number of blanks counts as no patient. The name is then dropped along with it, so a
        // name left in gPatientName from an earlier choice cannot end up on a blank sheet.
        const bool chosen = !gIdNum.trimmed().isEmpty();
        frmFluid& w = form<frmFluid>();
        w.IdNum = chosen ? gIdNum : QString();
        w.PName = chosen ? gPatientName : QString();
        w.Show(vbModal);
    });
}

void mdiORMenu::mnuLRForm_Click()
{
    Guarded([] {
        if (!mainwindow::requireListPatient())
            return;
        frmLRForm& w = form<frmLRForm>();
        w.PName = gPatientName;
        w.IdNum = gIdNum;
        w.HospNo = gHospNum;
        // This form takes the attending doctor and the room as well as the patient, all from the
        // globals of the list's choice, so they belong to the same patient.
        w.Physician = gAttendingDoctorName;
        w.Room = gRoomID;
        w.Show(vbModal);
    });
}

void mdiORMenu::mnuConsentTreatment_Click()
{
    Guarded([] {
        // Unlike the special treatment consent, this one may not be opened blank.
        if (!mainwindow::requireListPatient())
            return;
        frmTreatment& w = form<frmTreatment>();
        w.PName = gPatientName;
        w.Sex = gPatientSex;
        w.IdNum = gIdNum;
        w.HospNo = gHospNum;
        w.Show(vbModal);
    });
}

void mdiORMenu::mnuSurgicalTreatment_Click()
{
    Guarded([] {
        if (!mainwindow::requireListPatient())
            return;
        frmSurgicalTreatment& w = form<frmSurgicalTreatment>();
        w.PName = gPatientName;
        w.Sex = gPatientSex;
        w.IdNum = gIdNum;
        w.HospNo = gHospNum;
        w.Show(vbModal);
    });
}

void mdiORMenu::mnuSpecialTreatment_Click()
{
    // No patient test: the consent may be opened blank, but never with a
    // name and no number.
    Guarded([] {
        // One test decides the name and both numbers, so the consent is filled either completely
        // or not at all.
        const bool chosen = !gIdNum.trimmed().isEmpty();
        frmSpecialTreatment& w = form<frmSpecialTreatment>();
        w.PName = chosen ? gPatientName : QString();
        w.IdNum = chosen ? gIdNum : QString();
        w.HospNo = chosen ? gHospNum : QString();
        w.Show(vbModal);
    });
}

void mdiORMenu::mnuSterilizationConsent_Click()
{
    Guarded([] {
        if (!mainwindow::requireListPatient())
            return;
        frmSterilization& w = form<frmSterilization>();
        w.PName = gPatientName;
        // The address is a field the other consents do not ask for.
        w.Address = gPatientAddress;
        w.IdNum = gIdNum;
        w.HospNo = gHospNum;
        w.Show(vbModal);
    });
}

// --- commands that act by themselves ----------------------------------------------------------

void mdiORMenu::mnuCVOR_Click()
{
    Guarded([this] {
        // A tag needs the patient it is for: without one nothing is written.
        if (!mainwindow::requireListPatient())
            return;
        // The sign-in comes before the tag is worked out, and its answer is the name written to
        // the audit line below.
        const QString signer = form<frmTransaction_UserValidation>().Validate();
        // The patient list's right-click sets the caption to the way the
        // command acts; the command itself never changes it.
        QAction* item = menuItem(QStringLiteral("mnuCVOR"));
        // The caption decides the direction and is compared in upper case, so "Untag as CVOR/RR
        // Patient" untags whatever its letter case. Any other caption, or no menu item, means
        // tagging: the starting caption "Tag as CVOR/RR Patient" gives flag 1. Rewording the untag
        // caption breaks this match.
        const bool untag = item && item->text().toUpper() == QLatin1String("UNTAG AS CVOR/RR PATIENT");
        const int flag = untag ? 0 : 1;
        const QString word = untag ? QStringLiteral("untagged") : QStringLiteral("tagged");
        // A refused sign-in gives an empty signer and ends the command before the transaction
        // starts.
        if (signer.isEmpty())
            return;
        // The tag reads the number upper-cased: "0042b" is tagged as a visit.
        const QString table = isVisitNumber(gIdNum, Qt::CaseInsensitive) ? QStringLiteral("Patient_data..tbOutpatient")
                                                                         : QStringLiteral("Patient_data..tbPatient");
        // The tag and its audit line stand or fall together.
        Transaction t;
        // A table name cannot be bound as a placeholder, so it is put into the text; it comes from
        // the two fixed names above. The flag and the number are bound.
        db().execute(QStringLiteral("UPDATE %1 SET isCVOR = ? WHERE IDnum = ?").arg(table), {flag, gIdNum});
        // Writes "TAGGED AS CVOR" or "UNTAGGED AS CVOR", built from the same word the message
        // uses.
        db().call(QStringLiteral("STATION..sp_Save_Station_Logs"),
                  {gIdNum, word.toUpper() + QStringLiteral(" AS CVOR"), signer, QStringLiteral("OR")});
        // Committed before the message, so the user is told after the change is stored and the
        // transaction does not stay open while the box waits for an answer.
        t.commit();
        MsgBox(QStringLiteral("You have succesfully ") + word + QStringLiteral(" patient ") + gPatientName + QStringLiteral(" as CVOR/RR patient."),
               vbInformation, kNotification);
    });
}

void mdiORMenu::mnuSOA_Click()
{
    Guarded([] {
        if (!mainwindow::requireListPatient())
            return;
        // Both objects live for this one command.
        const auto connection = createForCommand<clsOpenConnection>(QStringLiteral("prjFaldane.clsOpenConnection"));
        // No message is needed here: createForCommand has already told the user.
        if (!connection)
            return;
        // Declared after the connection and therefore destroyed before it, so the statement object
        // does not outlive the connection object.
        const auto soa = createForCommand<clsSOA>(QStringLiteral("prjFaldane.clsSOA"));
        if (!soa)
            return;
        // The null test stands first, so the login details are not read from a missing user. A
        // missing user and a failed connection give the same message.
        if (!gCurrentUser || !connection->EstablishedConnection(gCurrentUser->servername(), gCurrentUser->Database(), gCurrentUser->ServerPassword())) {
            MsgBox(QStringLiteral("Unable to initialize SOA.Dll"), vbCritical, kNotification);
            return;
        }
        // The fields are filled before ShowSOA, which gets the admission number once more as its
        // argument.
        soa->AdmissionNumber = gIdNum;
        soa->HospitalNumber = gHospNum;
        soa->UserID = gCurrentUser->EmployeeCode();
        soa->UserName = gCurrentUser->EmployeeName();
        soa->ShowSOA(gIdNum);
    });
}

void mdiORMenu::mnuCF4_Click()
{
    Guarded([] {
        if (!mainwindow::requireListPatient())
            return;
        // Tested here because everything below goes through gCurrentUser. The exception leaves the
        // lambda and is left to Guarded, so nothing further runs.
        if (!gCurrentUser)
            throw std::runtime_error("No user is logged in.");
        // This object is reached through the current user and not created here. The patient's
        // fields are therefore set on every call, before ShowEntry, so that values from an earlier
        // patient are replaced.
        HalvoraCF4& cf4 = gCurrentUser->HALVORACLASSES().clsCF4();
        cf4.IdNum = gIdNum;
        cf4.StationID = gStationID.toString();
        // For admission 240001B the title ends in the patient's name followed by "( 240001B )".
        cf4.Title = QStringLiteral("PhilHealth CF4 Entries ") + QStringLiteral(" - ") + gPatientName + QStringLiteral(" ( ") + gIdNum + QStringLiteral(" )");
        cf4.ShowPrint = gSettings->NursePrintCF4();
        cf4.HospitalName = gHospitalName;
        cf4.HospitalAddress = gHospitalAddress;
        cf4.ReportPath = media::programFile(QStringLiteral("Reports"));
        cf4.EmployeeCode = gCurrentUser->EmployeeCode();
        cf4.ShowEntry();
    });
}
