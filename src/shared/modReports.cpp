/*
 * Runs one report at a time through the shared gReport: Open_Report sets it, Open_SubReport fills
 * in a subreport's values, and Show_Report prints it or creates a viewer form for it. The last two
 * need Open_Report to have run first and throw a ReportError when no report is open. Printing with
 * the dialog and exporting take the report as an argument and show their errors themselves, while
 * the other steps leave theirs to the caller.
 */
#include "shared/modReports.h"

#include "components/clsCurrentuser.h"
#include "platform/db/clock.h"
#include "platform/ui/msgbox.h"
#include "shared/frmReportMedicationsheet.h"
#include "shared/frmReportViewer.h"
#include "shared/globals.h"
#include "shared/modCommon.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

std::shared_ptr<reports::Report> gReport;

QString Report_Path(const QString& fileName)
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Reports/") + fileName;
}

void Open_Report(const QString& ReportFile, const QVariantList& Params)
{
    // The new report replaces the open one even when it fails halfway
    // through its preparation, so a stale report is never shown instead.
    gReport = reports::Report::open(ReportFile);
    gReport->setHospital(gHospitalName, gHospitalAddress);
    // Without a current user the printed-by name is empty, which also avoids reading through a
    // null pointer.
    gReport->setPrintedBy(gCurrentUser ? gCurrentUser->EmployeeName() : QString());
    gReport->setParameters(Params);
}

void Open_SubReport(const QString& SubreportName, const QVariantList& Params)
{
    if (!gReport)
        throw reports::ReportError(QStringLiteral("No report is open."));
    gReport->subreport(SubreportName).setParameters(Params);
    gReport->invalidate();
}

void Show_Report(bool ShowGroupTree, const QString& Caption, bool DirectPrint, bool UseMedicationSheetViewer,
                 bool DisablePrintExport)
{
    if (!gReport)
        throw reports::ReportError(QStringLiteral("No report is open."));
    if (DirectPrint) {
        // The local pointer keeps the report alive while gReport is cleared ahead of printing, so
        // gReport is empty afterwards even when Print_ReportDirect throws.
        std::shared_ptr<reports::Report> r = gReport;
        gReport.reset();
        Print_ReportDirect(*r);
        return;
    }
    if (UseMedicationSheetViewer) {
        auto* v = new frmReportMedicationsheet;
        // A form whose set-up fails is unloaded before the error goes on to the caller, because it
        // was never shown and the user could not close it.
        try {
            v->ShowGroupTree = ShowGroupTree;
            v->setCaption(Caption);
        } catch (...) {
            v->Unload();
            throw;
        }
        v->Show(vbModal);
        v->Unload();
        return;
    }
    auto* v = new frmReportViewer;
    try {
        v->ShowGroupTree = ShowGroupTree;
        v->DisablePrintExport = DisablePrintExport ? 1 : 0;
        v->setCaption(Caption);
    } catch (...) {
        v->Unload();
        throw;
    }
    // A modeless Show returns at once, so the form must not be unloaded here as the modal one
    // above is after it closes.
    v->Show(vbModeless);
}

// Only the PDF branch returns a path. Its file name is built from the report's name without folder
// and last suffix: MonthlyCensus.rpt gives MonthlyCensus.
QString Print_ReportDirect(reports::Report& report)
{
    const QPrinterInfo printerInfo = QPrinterInfo::defaultPrinter();
    if (!printerInfo.isNull()) {
        QPrinter printer(printerInfo, QPrinter::HighResolution);
        printer.setDocName(report.title().isEmpty() ? report.name() : report.title());
        report.print(printer);
        return QString();
    }
    // No printer on this workstation: the report still goes somewhere the
    // user can find and print it later.
    const QString file = reports::newPdfFallbackFile(QFileInfo(report.name()).completeBaseName());
    report.writePdf(file);
    MsgBox(QStringLiteral("No printer is installed. The report was saved as ") + QDir::toNativeSeparators(file),
           vbInformation, QStringLiteral("Notification"));
    return file;
}

void Print_ReportWithDialog(reports::Report& report)
{
    try {
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageLayout(report.pageLayout());
        printer.setDocName(report.title().isEmpty() ? report.name() : report.title());
        QPrintDialog dialog(&printer);
        dialog.setObjectName(QStringLiteral("dlgPrint"));
        // The page range offered runs from 1 to the report's page count; asking for the count
        // inside the try lets a failure there be shown too.
        dialog.setMinMax(1, report.pageCount());
        // ShowModal makes the dialog refuse the database's files as its
        // output before Qt's own test of the file opens them; the name the
        // printer was given is checked again before a byte is written.
        if (ShowModal(&dialog) != QDialog::Accepted)
            return;
        reports::checkOutputFile(printer.outputFileName());
        report.print(printer);
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

bool Export_Report(reports::Report& report, ExportKind kind)
{
    const bool sheet = kind == ExportKind::Spreadsheet;
    QString file = GetSaveFileName(QStringLiteral("Export Report"), sheet ? kExportSpreadsheetFilter : kExportRichTextFilter);
    if (file.isEmpty())
        return false; // the user cancelled
    // A name typed without a suffix gets that of the chosen kind: census becomes census.xlsx or
    // census.rtf. A name that has one, such as census.v2, is kept as typed.
    if (QFileInfo(file).suffix().isEmpty())
        file += sheet ? QStringLiteral(".xlsx") : QStringLiteral(".rtf");
    try {
        if (sheet)
            report.exportSpreadsheet(file);
        else
            report.exportRichText(file);
    } catch (const std::exception& e) {
        Show_Error(e);
        return false;
    }
    return true;
}
