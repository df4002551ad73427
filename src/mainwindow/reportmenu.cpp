/*
 * Turns a menu key into a report on screen. Most commands are rows of one table, and a common
 * runner refuses what may not be shown, asks for dates, opens the template and shows it; the
 * statistical report and the log book have functions of their own. The prompts leave their answers
 * in the shared globals gReportDateFrom and gReportDateTo, and the parameter functions read them
 * from there, so a prompt has to finish before the parameters are built. Commands run inside
 * Guarded, which takes care of whatever they throw.
 */
#include "mainwindow/reportmenu.h"

#include "components/clsCurrentuser.h"
#include "mainwindow/frmSearch.h"
#include "platform/db/connection.h"
#include "platform/ui/guard.h"
#include "platform/vb/vb.h"
#include "shared/clientprofile.h"
#include "shared/clsSettings.h"
#include "shared/frmReport.h"
#include "shared/frmReportDate.h"
#include "shared/frmReportMonth.h"
#include "shared/globals.h"
#include "shared/modReports.h"
#include "shared/modUserRights.h"

#include <functional>
#include <stdexcept>

namespace mainwindow {

// The prompt hands its answer back through the two date globals, not through a return value. Show
// is modal, so the globals are read after the user has closed the window, and one empty date is
// enough to count as cancelled.
bool askReportPeriod(const QString& caption, bool allowFuture)
{
    frmReport& prompt = form<frmReport>();
    // The prompt is shared: whatever an earlier command set is undone first.
    prompt.Unload();
    // Set between Unload and Show: the unload puts the form back to its design state, so a flag or
    // caption set earlier would be lost.
    prompt.AllowFutureDate = allowFuture ? 1 : 0;
    if (!caption.isEmpty())
        prompt.setCaption(caption);
    prompt.Show(vbModal);
    return !gReportDateFrom.isEmpty() && !gReportDateTo.isEmpty();
}

namespace {

void refuseWithoutPatient()
{
    MsgBox(QStringLiteral("Please select patient."), vbInformation, QStringLiteral("Notification"));
}

// Answers an empty string for "no patient", which both callers test. The list is loaded first so
// that it has rows to ask about, and the number is trimmed so that one made of blanks counts as
// none.
QString currentRowAdmission()
{
    frmSearch& list = form<frmSearch>();
    list.Load();
    // The blank row of an empty list is no patient either: it would print
    // a sheet of nobody.
    return list.IsPatientRow(list.CurrentRow()) ? list.AdmissionNumberAt(list.CurrentRow()).trimmed() : QString();
}

} // namespace

// Looks at the global gIdNum, not at the list's row; requireListedRow looks at the row itself. A
// command must use the check that matches the value its parameters read.
bool requireListPatient()
{
    if (!gIdNum.trimmed().isEmpty())
        return true;
    refuseWithoutPatient();
    return false;
}

bool requireListedRow()
{
    if (!currentRowAdmission().isEmpty())
        return true;
    refuseWithoutPatient();
    return false;
}

// Reads the row afresh instead of taking a number from requireListedRow. Within run that check has
// already refused an empty row with a message, so the throw is for a caller that skipped it.
QString listedAdmission()
{
    const QString idNum = currentRowAdmission();
    if (idNum.isEmpty())
        throw std::runtime_error("Invalid row value");
    return idNum;
}

namespace {

enum class Prompt {
    None,
    Period, // frmReport: from and to, up to today
    Month, // frmReportMonth: a month and a starting number
    DateOfMonth, // frmReportDate showing a month
    Year, // frmReportDate showing a year: the whole year
};

// One row of the command table, filled by position: the order of the fields is the order of the
// values in each row. The three flags at the end may be left out. A row ending in "true, true"
// sets groupTree and forListPatient; one ending in "false, false, true" sets forListedRow alone.
struct ReportCommand {
    const char* key;
    Prompt prompt;
    const char* promptCaption; // nullptr: the prompt's design caption
    const char* right; // nullptr: anyone
    // Read only when `right` is set, so rows open to anyone leave it null.
    const char* refusal;
    const char* file;
    // A function and not a ready list, because the table is built once, while the dates, patient
    // and user must be those of the moment the command runs, after its prompt.
    std::function<QVariantList()> params;
    const char* caption;
    bool groupTree = false;
    bool forListPatient = false; // refused without a current patient
    bool forListedRow = false; // refused without a patient in the list's current row
};

const char* const kIncomeCaption = "Enter Report Date for Income Report";
const char* const kDetailedRefusal = "Sorry, you don't have access right to view Detailed Income Report.";
const char* const kSummaryRefusal = "Sorry, you don't have access right to view Summary Income Report.";
const char* const kCensusCaption = "Enter Report Dates for Census Report";

QVariantList period() { return {gReportDateFrom, gReportDateTo}; }

// Gives the code or the name of the logged-in user, or an empty string when there is none, so a
// report can still open without a user.
QString employee(bool code)
{
    if (!gCurrentUser)
        return QString();
    return code ? gCurrentUser->EmployeeCode() : gCurrentUser->EmployeeName();
}

// The patient's ledger of the department: the patient chosen in the list.
QVariantList ledger(const char* title)
{
    // Sixteen values, matched to the template by position. The admission and hospital numbers are
    // passed twice, as values 9 and 10 and again, the other way round, as 14 and 15; dropping the
    // seeming duplicates would shift "OR" out of its place.
    return {gHospitalName, gHospitalAddress, QString(), QString::fromUtf8(title), gPatientName,
            gPatientAddress, gAccountNum, gCompanyName, gIdNum.trimmed(), gHospNum.trimmed(),
            gAdmissionDate, gDischargeDate, gRoomID, gHospNum.trimmed(), gIdNum.trimmed(),
            QStringLiteral("OR")};
}

// Address comes before name here, the reverse of ledger and operations. The mnuCensusOrig row
// opens the same template with five values, leaving out `patients`, and so builds its own list.
QVariantList census(const char* kind, const char* patients)
{
    return {gHospitalAddress, gHospitalName, QString::fromLatin1(kind), QString::fromLatin1(patients), gReportDateFrom,
            gReportDateTo};
}

// The menu rows pass `grouping` as 0 per patient, 1 per doctor, 2 per procedure and 3 per date;
// they share one template and caption, so this number is all that tells them apart.
QVariantList operations(short grouping)
{
    return {gReportDateFrom, gReportDateTo, grouping, gHospitalName, gHospitalAddress};
}

// Four values for the Nurse_Station templates and the oxygen pipe report. The BRIX templates take
// the first three, hence incomeNew; swapping the two functions would give a template the wrong
// number of values.
QVariantList income() { return {gReportDateFrom, gReportDateTo, gStationID, gIsShowAmount}; }
QVariantList incomeNew() { return {gReportDateFrom, gReportDateTo, gStationID}; }

// Built at the first call and kept until the program ends, so references to its rows stay valid.
// Keys must be unique: the search stops at the first match.
const std::vector<ReportCommand>& reportCommands()
{
    using P = Prompt;
    static const std::vector<ReportCommand> table = {
        {"mnuEquipment", P::Period, kIncomeCaption, nullptr, nullptr, "EquipmentPostCharge.RPT", period, "Equipment Charges (EQ)"},
        {"mnuDetailed", P::Period, kIncomeCaption, "18", kDetailedRefusal, "Nurse_Station_Income_Detailed.RPT", income,
         "Income Report (Detailed)"},
        {"mnuSummary", P::Period, kIncomeCaption, "21", kSummaryRefusal, "Nurse_Station_Income_Summary.RPT", income,
         "Income Report (Summary)"},
        {"mnuProcedureCount", P::Period, kIncomeCaption, "18", kDetailedRefusal, "ProcedureCountBRIX.rpt", incomeNew,
         "Income Report (Detailed)"},
        {"mnuOldFormatIncomeDetailed", P::Period, kIncomeCaption, "18", kDetailedRefusal, "Nurse_Station_Income_Detailed.RPT",
         income, "Income Report (Detailed)"},
        {"mnuBRIXIncomeReport", P::Period, kIncomeCaption, "18", kDetailedRefusal, "IncomeReportBRIX.rpt", incomeNew,
         "Income Report (Summary)"},
        {"mnuOldFormatIncomeSummary", P::Period, kIncomeCaption, "21", kSummaryRefusal, "Nurse_Station_Income_Summary.RPT",
         income, "Income Report (Summary)"},
        {"mnuPriceList", P::None, nullptr, nullptr, nullptr, "ListProcedures.RPT", [] { return QVariantList{QStringLiteral("OR")}; },
         "List of Procedures and Supplies"},
        {"mnuMedsSummary", P::Period, "Enter Report Date for Post Charged Meds Summary", nullptr, nullptr, "MedSummary.RPT",
         [] { return QVariantList{gReportDateFrom, gReportDateTo, QStringLiteral("O"), QString()}; }, "Post Charged Meds Summary",
         true},
        {"mnuPerDate", P::Period, "Enter report date", nullptr, nullptr, "PxOperations.RPT", [] { return operations(3); },
         "List of Patients with Operations"},
        {"mnuPerDoctor", P::Period, "Enter report date", nullptr, nullptr, "PxOperations.RPT", [] { return operations(1); },
         "List of Patients with Operations"},
        {"mnuPerPatient", P::Period, "Enter report date", nullptr, nullptr, "PxOperations.RPT", [] { return operations(0); },
         "List of Patients with Operations"},
        {"mnuPerProcedure", P::Period, "Enter report date", nullptr, nullptr, "PxOperations.RPT", [] { return operations(2); },
         "List of Patients with Operations"},
        {"mnuLedger", P::None, nullptr, nullptr, nullptr, "Patient_Ledger.RPT", [] { return ledger("PATIENT'S OR LEDGER"); },
         "Patient Ledger", false, true},
        {"mnuPxCSSR", P::None, nullptr, nullptr, nullptr, "Patient_CSR_Ledger.RPT",
         [] { return ledger("PATIENT'S OR-CSSR LEDGER"); }, "Patient's Ledger", false, true},
        {"mnuCensusOrig", P::Period, kCensusCaption, nullptr, nullptr, "MonthlyCensus.rpt",
         [] { return QVariantList{gHospitalAddress, gHospitalName, QStringLiteral("A"), gReportDateFrom, gReportDateTo}; },
         "Operating Room Census Report"},
        {"mnuCensusDetailed", P::Period, kCensusCaption, nullptr, nullptr, "MonthlyCensus.rpt", [] { return census("D", "H"); },
         "Operating Room Census Report (Detailed)"},
        {"mnuCensusSummary", P::Period, kCensusCaption, nullptr, nullptr, "MonthlyCensus.rpt", [] { return census("S", "H"); },
         "Operating Room Census Report (Summary)"},
        {"mnuCensusAllDetailed", P::Period, kCensusCaption, nullptr, nullptr, "MonthlyCensus.rpt", [] { return census("D", "A"); },
         "Operating Room Census Report (Detailed)"},
        {"mnuCensusAllSummary", P::Period, kCensusCaption, nullptr, nullptr, "MonthlyCensus.rpt", [] { return census("S", "A"); },
         "Operating Room Census Report (Summary)"},
        {"mnuPhilhealth", P::Period, "Enter Report Date for Philhealth LogBook", nullptr, nullptr, "DailyAdmissionLogbook.rpt",
         [] { return QVariantList{gReportDateFrom, gReportDateTo, gHospitalAddress}; }, "Philhealth LogBook"},
        {"mnuORMandatory", P::Period, "Enter Report Date for OR Mandatory Report", nullptr, nullptr, "OR_Mandatory_Report.rpt",
         period, "OR Mandatory"},
        {"mnuMonthlyORRoomCases", P::DateOfMonth, nullptr, nullptr, nullptr, "MonthlySummaryORDRCases.rpt",
         [] { return QVariantList{gReportDateFrom, employee(true)}; }, "Monthly Summary of OR Room Cases"},
        {"mnuYearlyORRoomCases", P::Year, nullptr, nullptr, nullptr, "YearlyReport_OrCases.rpt", period, "OR Cases Yearly Report"},
        {"mnuTopCases", P::Period, "Enter Report Date for Room Cases", nullptr, nullptr, "OrTopRoomCases.rpt", period,
         "Census Report"},
        {"mnuDOH", P::Period, "Enter Report Date for DOH LogBook OR/DR Cases Report", nullptr, nullptr, "OR_Mandatory_Report.rpt",
         period, "DOH LogBook OR/DR Cases"},
        {"mnuAdmCensus", P::None, nullptr, nullptr, nullptr, "CensusByStation_KXV.RPT",
         [] { return QVariantList{vb::Format(gServerDate, QStringLiteral("mm/dd/yyyy")), QString()}; }, "Census Report"},
        {"mnuCash", P::None, nullptr, nullptr, nullptr, "CashBasisAllPatients.RPT", [] { return QVariantList{}; },
         "Cash Basis Report"},
        {"mnuTimeNMotion", P::Period, "Enter Report Date for Time and Motion", nullptr, nullptr, "TimeNMotion.RPT", period,
         "Time and Motion"},
        {"mnuYearlyIncome", P::Year, nullptr, nullptr, nullptr, "ORDRYearlyIncomeReport.rpt", period, "OR-DR Yearly Income Report"},
        {"mnuAMPickUp", P::Period, nullptr, nullptr, nullptr, "ListAMPickUps.rpt",
         [] { return QVariantList{gStationID, gReportDateFrom, gReportDateTo, employee(false)}; },
         "List of Laboratory AM Pick-up Requests"},
        {"mnuProcCatRep", P::Period, kIncomeCaption, nullptr, nullptr, "ByCategoryReport.rpt", period,
         "Procedure By Category Report"},
        // The Inquiry menu: the patient of the list's current row.
        {"mnuCountingSheet", P::None, nullptr, nullptr, nullptr, "SpongeInstrumentNeedle.rpt",
         [] { return QVariantList{listedAdmission()}; }, "Sponge, Instrument and Needle Counting Sheet", false, false, true},
        {"mnuOperativeTechnique", P::None, nullptr, nullptr, nullptr, "OperativeTechnique.rpt",
         [] { return QVariantList{listedAdmission()}; }, "Operative Technique", false, false, true},
        {"mnuDischargeNoticeStatus", P::None, nullptr, nullptr, nullptr, "PatientDischargeNoticeStatus.RPT",
         [] { return QVariantList{QString()}; }, "Patient Discharge Notice Status"},
        {"mnuRS", P::None, nullptr, nullptr, nullptr, "List_of_RequestOrders.Rpt", [] { return QVariantList{gIdNum.trimmed()}; },
         "", true, true},
        {"mnuWHOSurgicalSafety", P::None, nullptr, nullptr, nullptr, "WHOSurgicalSafety.rpt",
         [] { return QVariantList{listedAdmission()}; }, "WHO Surgical Safety Checklist", false, false, true},
        {"Show_OxygenPipeReport", P::Period, "Open-Close Pipe Report", "18",
         "Sorry, you don't have access right to view this report.", "rptOpenCloseOxygenReport.rpt", income, "Oxygen Pipe Report"},
    };
    return table;
}

// Asks for what the command needs; false when the user cancelled.
bool ask(Prompt prompt, const char* caption)
{
    // A null caption becomes an empty one, which the period and month prompts take as "leave the
    // design caption".
    const QString text = caption ? QString::fromUtf8(caption) : QString();
    switch (prompt) {
    case Prompt::None:
        return true;
    case Prompt::Period:
        return askReportPeriod(text, false);
    case Prompt::Month: {
        frmReportMonth& p = form<frmReportMonth>();
        p.Unload();
        if (!text.isEmpty())
            p.setCaption(text);
        p.Show(vbModal);
        return !gReportDateFrom.isEmpty() && !gReportDateTo.isEmpty();
    }
    // `caption` is not used for these two, and the rows that choose them pass nullptr.
    case Prompt::DateOfMonth:
    case Prompt::Year: {
        frmReportDate& p = form<frmReportDate>();
        p.Unload();
        // Must follow the Unload, which would reset the mode: 2 asks for a year, 1 for a month.
        p.SetMode = prompt == Prompt::Year ? 2 : 1;
        p.Show(vbModal);
        if (gReportDateFrom.isEmpty())
            return false;
        if (prompt == Prompt::Year) {
            // The whole year of the chosen date.
            gReportDateFrom = QStringLiteral("01/01/") + QString::number(vb::CDate(gReportDateFrom).date().year());
            gReportDateTo = QStringLiteral("12/31/") + QString::number(vb::CDate(gReportDateTo).date().year());
        }
        return true;
    }
    }
    return false;
}

// The refusals come before the prompt, so nobody enters dates for a report that is then denied.
// Each early return is silent because the check that failed has been given the message to show.
void run(const ReportCommand& c)
{
    if (c.forListPatient && !requireListPatient())
        return;
    if (c.forListedRow && !requireListedRow())
        return;
    if (c.right && !Require_UserRight(QString::fromLatin1(c.right), QString::fromUtf8(c.refusal)))
        return;
    if (!ask(c.prompt, c.promptCaption))
        return;
    // The parameters are built here, after the prompt has set the dates. If building them throws,
    // nothing is opened or shown.
    Open_Report(Report_Path(QString::fromUtf8(c.file)), c.params());
    Show_Report(c.groupTree, QString::fromUtf8(c.caption), false, false, false);
}

// Kept out of the table because it needs a database call between the prompt and the template.
// Should that call throw, the template is not opened on figures that were never gathered.
void statisticalReport()
{
    if (!ask(Prompt::Month, "Enter Report Date for Statistical Report"))
        return;
    // The server gathers the month's figures first; the template reads them.
    db().call(QStringLiteral("STATION..sp_Or_MonthlyReport"), {gReportDateFrom, gReportDateTo});
    Open_Report(Report_Path(QStringLiteral("Census_SummaryByProcedure.rpt")),
                {gHospitalName, gHospitalAddress, gReportDateFrom, gReportDateTo});
    Show_Report(false, QStringLiteral("Operating Room Statistical Report"), false, false, false);
}

void orLogbook()
{
    // The log book pages show one after the other in the modal viewer.
    auto show = [] { Show_Report(false, QString(), false, true, false); };
    // This client has a single template over a free period, without a starting number; the others
    // get a month's log book in up to two parts.
    if (isClient("STRUV")) {
        if (!askReportPeriod(QString()))
            return;
        Open_Report(Report_Path(QStringLiteral("DailyORLogbook.rpt")), period());
        show();
        return;
    }
    if (!ask(Prompt::Month, nullptr))
        return;
    // The starting number comes from the month prompt as text, so it is trimmed and converted
    // before it goes to the template.
    Open_Report(Report_Path(QStringLiteral("OR Logbook_Part1.rpt")),
                {gReportDateFrom, gReportDateTo, vb::CDbl(gReportStartNo.trimmed()), employee(false)});
    show();
    // Without settings loaded, the second part is shown as well.
    if (gSettings && gSettings->LogbookOnePage())
        return;
    // Uses the dates of the same prompt, so both parts cover the same month and the user is asked
    // once.
    Open_Report(Report_Path(QStringLiteral("OR Logbook_Part2.rpt")), period());
    show();
}

} // namespace

// True means that the key was recognised, not that a report appeared: a cancelled prompt, a
// refusal or a failure inside Guarded also answers true. Keys are compared exactly, including
// case.
bool runReportCommand(const QString& key)
{
    if (key == QLatin1String("mnuStat")) {
        Guarded(statisticalReport);
        return true;
    }
    if (key == QLatin1String("mnuORLogbook")) {
        Guarded(orLogbook);
        return true;
    }
    for (const ReportCommand& c : reportCommands())
        if (key == QLatin1String(c.key)) {
            Guarded([&c] { run(c); });
            return true;
        }
    return false;
}

} // namespace mainwindow

// Asks for nothing and calls no procedure, unlike statisticalReport, which shares its caption but
// opens another template. The date globals must already hold a period.
void Show_StatisticalReport()
{
    Guarded([] {
        Open_Report(Report_Path(QStringLiteral("MonthlyCensus.rpt")),
                    {gHospitalName, gHospitalAddress, gReportDateFrom, gReportDateTo});
        Show_Report(false, QStringLiteral("Operating Room Statistical Report"), false, false, false);
    });
}

// Goes through the table row of the same name, so the right and the prompt are applied there. The
// result is dropped: if that key were renamed, this would quietly do nothing.
void Show_OxygenPipeReport() { mainwindow::runReportCommand(QStringLiteral("Show_OxygenPipeReport")); }
