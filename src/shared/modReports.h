#pragma once
// The report runner: every printed slip, list and census goes through
//
//     Open_Report(Report_Path("MonthlyCensus.rpt"), {gHospitalAddress, gHospitalName, "A", from, to});
//     Open_SubReport("HospitalBill", {txtId});      // for each subreport that needs values
//     Show_Report(false, "Operating Room Census Report", false, false, false);
//
// inside the command's own error trap (catch std::exception -> Show_Error).
// Templates live in the Reports folder (see Reports/README.md).
#include "platform/reports/report.h"

#include <QString>
#include <QVariantList>

#include <memory>

// The open report: set by every Open_Report, released by a direct print and
// when a viewer that shows it closes.
extern std::shared_ptr<reports::Report> gReport;

// The program's folder + "\Reports\" + file name, as callers pass it.
QString Report_Path(const QString& fileName);

// Opens the template as the open report with the hospital's name and
// address, and fills its parameters in order (extra values are ignored,
// missing ones stay empty). Errors reach the caller.
void Open_Report(const QString& ReportFile, const QVariantList& Params);
// Fills the parameters of a named subreport of the open report.
void Open_SubReport(const QString& SubreportName, const QVariantList& Params);
// Prints the open report at once (DirectPrint), or shows it in the modal
// frmReportMedicationsheet (UseMedicationSheetViewer) or in a new modeless
// frmReportViewer. Errors reach the caller.
void Show_Report(bool ShowGroupTree, const QString& Caption, bool DirectPrint, bool UseMedicationSheetViewer,
                 bool DisablePrintExport);

// Prints a report on the default printer without a dialog. Without any
// printer installed the report is written as a PDF into
// reports::pdfFallbackFolder() and the user is told where; the path is
// returned ("" when it went to a printer). Errors reach the caller.
QString Print_ReportDirect(reports::Report& report);

// The print dialog, then printing; errors are shown with the common message.
void Print_ReportWithDialog(reports::Report& report);

// The export of a viewer: asks where to save (the filter text below), then
// writes the file. Cancelling the dialog is silent; a failure is shown with
// the common error message. True when a file was written.
enum class ExportKind { Spreadsheet,
                        RichText };
inline const QString kExportSpreadsheetFilter = QStringLiteral("Spreadsheet (*.xlsx)|*.xlsx");
inline const QString kExportRichTextFilter = QStringLiteral("Rich Text Format (*.rtf)|*.rtf");
bool Export_Report(reports::Report& report, ExportKind kind);
