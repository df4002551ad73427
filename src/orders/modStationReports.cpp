/*
 * Turns a report type code into a template name, a parameter list and a caption, and opens the
 * template with them. The branches of Run_StationReport fill the same local variables, some after
 * a date prompt, a right check or a stored procedure, and the two calls at the end open and show
 * the result. A branch that returns early skips those calls, so no viewer appears. The dates
 * travel from the dialog to the branches through the globals gReportDateFrom and gReportDateTo, so
 * they are read after the dialog has closed.
 */
#include "orders/modStationReports.h"

#include "shared/clientprofile.h"
#include "shared/modRequestGate.h"
#include "platform/db/connection.h"
#include "platform/ui/form.h"
#include "platform/vb/vb.h"
#include "shared/frmReport.h"
#include "shared/globals.h"
#include "shared/modCommon.h"
#include "shared/modReports.h"
#include "shared/modUserRights.h"

namespace {

// The date dialog; false when it was closed without dates.
bool askDates(const QString& caption, bool bothRequired)
{
    frmReport& dialog = form<frmReport>();
    dialog.Unload();
    if (!caption.isEmpty())
        dialog.setCaption(caption);
    dialog.Show(vbModal);
    // A date of blanks counts as missing. With a from date and no to date the result is true when
    // bothRequired is false, and false when it is true.
    const bool from = !gReportDateFrom.trimmed().isEmpty(), to = !gReportDateTo.trimmed().isEmpty();
    return bothRequired ? from && to : from || to;
}

// Gives the date as mm/dd/yyyy, or an empty string for a blank one, which is kept away from
// vb::CDate.
QString mdy(const QString& date)
{
    return date.trimmed().isEmpty() ? QString() : vb::Format(vb::CDate(date), QStringLiteral("mm/dd/yyyy"));
}

} // namespace

// The type is compared as text after trimming, so " 4 " runs type 4 while "04" matches no branch
// and runs nothing. params is a positional list: its order has to agree with the template's
// parameters.
void Run_StationReport(const QString& reportType, const QString& idNum, const QString& hospNum, const QString& patientName)
{
    const QString type = reportType.trimmed();
    const QString station = gStationID.toString();
    const bool tavo = isClient("TAVO");
    try {
        QString file, caption;
        QVariantList params;
        bool groupTree = false;
        if (type == QLatin1String("0")) {
            file = QStringLiteral("Diet_List.Rpt");
            params = {station, hospNum.trimmed(), gHospitalAddress.trimmed(), gStationName.toString().trimmed() + QStringLiteral(" - Diet List")};
            caption = QStringLiteral("Diet List");
        } else if (type == QLatin1String("1")) {
            db().call(QStringLiteral("PATIENT_DATA..sp_Adm_CensusByStation"), {gServerDate, station.trimmed()});
            file = QStringLiteral("CensusByStation_KXV.rpt");
            params = {vb::Format(gServerDate, QStringLiteral("mm/dd/yyyy"))};
            caption = QStringLiteral("Census Report by Station");
        } else if (type == QLatin1String("2")) {
            // This procedure takes the station first and the date second, the reverse of the
            // census procedure above.
            db().call(QStringLiteral("STATION..Nurse_dischargeList"), {station.trimmed(), gServerDate});
            file = QStringLiteral("NurseDischargeReport.rpt");
            params = {gStationName.toString().trimmed(), gHospitalName.trimmed(), gHospitalAddress.trimmed()};
            caption = QStringLiteral("Discharged List");
        } else if (type == QLatin1String("3")) {
            caption = QStringLiteral("List of Request and Orders");
            groupTree = true;
            if (tavo) {
                file = QStringLiteral("List_of_RequestOrders.Rpt");
                params = {idNum, patientName};
            } else {
                // The empty caption leaves the dialog its own title. Both dates are needed here,
                // whereas type 6 goes on with one.
                if (!askDates(QString(), true))
                    return;
                file = QStringLiteral("List_Of_Proccess_Request_AllPatient.rpt");
                params = {gReportDateFrom, gReportDateTo, station, gStationName};
            }
        } else if (type == QLatin1String("4") || type == QLatin1String("5")) {
            file = type == QLatin1String("4") ? QStringLiteral("Posted Medicines.RPT") : QStringLiteral("Posted Supplies.RPT");
            params = {idNum, gIsShowAmount};
        } else if (type == QLatin1String("6")) {
            if (tavo) {
                if (!askDates(QString(), false))
                    return;
                file = QStringLiteral("List_Of_Proccess_Request.rpt");
                params = {gReportDateFrom, gReportDateTo, station, QStringLiteral("STATION ( ") + station.trimmed() + QStringLiteral(" )"),
                          QStringLiteral("AS OF ") + gReportDateFrom.trimmed() + QStringLiteral(" - ") + gReportDateTo.trimmed()};
                caption = QStringLiteral("List of Processed Requests");
            } else {
                file = QStringLiteral("List_Of_Proccess_Request_New.rpt");
                params = {idNum, station};
                caption = QStringLiteral("List of Processed Request");
            }
        } else if (type == QLatin1String("7")) {
            file = QStringLiteral("PatientDischargeNoticeStatus.RPT");
            params = {station};
            caption = QStringLiteral("Patient Discharge Notice Status");
        } else if (type == QLatin1String("8") || type == QLatin1String("9")) {
            const bool detailed = type == QLatin1String("8");
            // The right is checked before the dates, so a user without it is not asked for them.
            if (!Require_UserRight(detailed ? UserRight::DetailedIncomeReport : UserRight::SummaryIncomeReport,
                                   detailed ? RightsRefusal::DetailedIncomeReport : RightsRefusal::SummaryIncomeReport))
                return;
            if (!askDates(QStringLiteral("Enter Report Date for Income Report"), false))
                return;
            file = detailed ? QStringLiteral("Nurse_Station_Income_Detailed.RPT") : QStringLiteral("Nurse_Station_Income_Summary.RPT");
            params = {gReportDateFrom, gReportDateTo, station, gIsShowAmount};
            caption = detailed ? QStringLiteral("Income Report (Detailed)") : QStringLiteral("Income Report (Summary)");
        } else if (type == QLatin1String("14")) {
            // The result is not tested: the report opens even without dates, and mdy passes blank
            // ones as empty strings.
            askDates(QStringLiteral("Enter Report Date for Room Transfer"), false);
            file = QStringLiteral("DailySummaryOfRoomTransfer.rpt");
            params = {mdy(gReportDateFrom), mdy(gReportDateTo), 2};
            caption = QStringLiteral("Room Transfer (By Date)");
        } else if (type == QLatin1String("16")) {
            Get_ServerDate();
            file = QStringLiteral("DoctorPxList.rpt");
            params = {vb::Format(gServerDate, QStringLiteral("mm/dd/yyyy")), QString()};
            caption = QStringLiteral("Patient List (Group by doctor)");
            groupTree = true;
        } else {
            // Returning here keeps an empty file name from reaching Open_Report.
            return;
        }
        // Open_Report comes first, since Show_Report is given no file and shows the one just
        // opened.
        Open_Report(Report_Path(file), params);
        Show_Report(groupTree, caption, false, false, false);
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}
