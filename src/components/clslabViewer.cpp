/*
 * Reads the laboratory result lines of one request or charge slip, then shows them in a window or
 * prints them at once. Show_Results runs the query a single time, and that one record set feeds
 * the window, the printed page and the print log, so all three agree. The caller must set the
 * viewer's values first; blank patient particulars are then filled in from the admission and kept
 * in the same public fields. That reading happens once per object, so a viewer should serve one
 * admission. A print is logged only after the page has gone out.
 */
#include "components/clslabViewer.h"

#include "components/clsPatientHeader.h"

#include "platform/db/clock.h"
#include "platform/db/connection.h"
#include "platform/reports/report.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/guard.h"
#include "platform/ui/msgbox.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSet>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

// The caller's connection is used when one was given, otherwise the program's shared one.
Connection& connectionOf(const LabResultViewer& v)
{
    return v.sqlconnection ? *v.sqlconnection : db();
}

// A value that is not a date is shown as it stands instead of being dropped. A valid one reads
// like "03/05/2024 02:30 PM".
QString dateText(const Field& f)
{
    const QDateTime d = f.toDateTime();
    return d.isValid() ? d.toString(QStringLiteral("MM/dd/yyyy hh:mm AP")) : f.toString();
}

// The order must match the headings given to setFormatString in Show_Results, since the cells are
// filled by these numbers.
enum Col { ColExam,
           ColResult,
           ColUnit,
           ColNormal,
           ColFlag,
           ColSection,
           ColDate,
           ColRequest,
           ColCount };

} // namespace

RecordSet LabResultViewer::Results() const
{
    // The request number wins when both it and the charge slip are set; spaces alone count as not
    // set.
    const bool byRequest = !RequestNum.trimmed().isEmpty();
    // Only the column name is put into the text; the values are bound. RequestNum must stay first
    // in the select list, because Log_Printed reads it by position 0.
    return connectionOf(*this).open(
        QStringLiteral("SELECT RequestNum, ExamName, Result, Unit, NormalValues, Flag, Section, Specimen, ResultDate,"
                       " MedTech, Pathologist, Reference"
                       " FROM LABORATORY..tbLabResults"
                       " WHERE IdNum = ? AND %1 = ? ORDER BY Section, ResultDate, ResultID")
            .arg(byRequest ? QStringLiteral("RequestNum") : QStringLiteral("Reference")),
        {IDNumber.trimmed(), byRequest ? RequestNum.trimmed() : CSNumber.trimmed()});
}

// Writes one row per distinct request, not per result line: lines of requests 101, 101 and 102
// give two rows. The commit comes after the last insert, so the requests of one print are recorded
// together.
void LabResultViewer::Log_Printed(const RecordSet& shown) const
{
    Connection& c = connectionOf(*this);
    QSet<QString> done;
    Transaction t(c);
    for (const auto& row : shown.rows()) {
        const QString request = row.at(0).toString().trimmed();
        // A line without a request number has nothing to be logged under and is passed over.
        if (request.isEmpty() || done.contains(request))
            continue;
        done.insert(request);
        c.execute(QStringLiteral("INSERT INTO LABORATORY..TBLABLOGBOOK (RequestNum, IdNum, PrintedByStation, PrintedBy, PrintedDate)"
                                 " VALUES (?, ?, ?, ?, ?)"),
                  {request, IDNumber.trimmed(), PrintedByStation ? QStringLiteral("Y") : QStringLiteral("N"), UserID,
                   Clock::now()});
    }
    t.commit();
}

QString LabResultViewer::PrintedPage(const RecordSet& shown)
{
    // Whoever opened the viewer, the paper names the hospital and the
    // patient: a page of results alone could be filed with anyone's chart.
    fillPatientParticulars();
    // Results often hold signs such as "<5", which the rich text reader would take for the start
    // of a tag if they were not escaped.
    const auto escaped = [](const QString& text) { return text.trimmed().toHtmlEscaped(); };
    QString html = QStringLiteral("<p align=center><b>") + escaped(m_hospitalName) + QStringLiteral("</b><br>") + escaped(m_hospitalAddress)
        + QStringLiteral("</p><h3 align=center>LABORATORY RESULT</h3><table cellspacing=0 cellpadding=2>");
    // The values are copied into this table as it is built, so fillPatientParticulars has to run
    // before it. Each inner pair of entries makes one line of the page.
    const std::pair<const char*, QString> particulars[][2] = {
        {{"Patient", PatientName}, {"Hospital No.", HospitalNumber}},
        {{"Adm. No.", IDNumber}, {"Room", RoomNumber}},
        {{"Age / Sex", Age.trimmed() + QStringLiteral(" / ") + Sex.trimmed()}, {"Charge Slip", CSNumber}},
    };
    for (const auto& line : particulars) {
        html += QStringLiteral("<tr>");
        for (const auto& [caption, value] : line)
            html += QStringLiteral("<td>") + QString::fromLatin1(caption) + QStringLiteral(":</td><td><b>") + escaped(value)
                + QStringLiteral("</b></td><td width=30></td>");
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table><br><table border=1 cellspacing=0><tr>");
    for (const char* heading : {"Examination", "Result", "Unit", "Normal Values", "Flag", "Section", "Result Date"})
        html += QStringLiteral("<th>") + QString::fromLatin1(heading) + QStringLiteral("</th>");
    html += QStringLiteral("</tr>");
    // The parameter is const and walking the rows moves the cursor, so the loop works on its own
    // record set. MoveFirst is needed because the window's loop may have left the cursor at the
    // end.
    RecordSet rs = shown;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        auto field = [&rs](const char* name) { return rs.Fields(QString::fromLatin1(name)); };
        const QString cells[] = {field("ExamName").toString(), field("Result").toString(), field("Unit").toString(),
                                 field("NormalValues").toString(), field("Flag").toString().trimmed(), field("Section").toString(),
                                 dateText(field("ResultDate"))};
        html += QStringLiteral("<tr>");
        for (const QString& c : cells)
            html += QStringLiteral("<td>") + c.toHtmlEscaped() + QStringLiteral("</td>");
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

void LabResultViewer::printDirect(const RecordSet& shown)
{
    QTextDocument doc;
    doc.setHtml(PrintedPage(shown));
    // This is null when the workstation has no default printer, and the page then goes to a PDF
    // file.
    const QPrinterInfo installed = QPrinterInfo::defaultPrinter();
    if (!installed.isNull()) {
        QPrinter printer(installed, QPrinter::HighResolution);
        printer.setDocName(QStringLiteral("Laboratory Result"));
        doc.print(&printer);
    } else {
        const QString file = reports::newPdfFallbackFile(QStringLiteral("LabResult"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        doc.print(&printer);
        // print() returns nothing, so a failed save shows only by the file not being there.
        // Throwing here also keeps a print that never happened out of the log.
        if (!QFileInfo::exists(file))
            throw reports::ReportError(QStringLiteral("The result could not be saved as ") + QDir::toNativeSeparators(file));
        MsgBox(QStringLiteral("No printer is installed. The report was saved as ") + QDir::toNativeSeparators(file), vbInformation,
               QStringLiteral("Notification"));
    }
    // Both branches meet here, so a PDF copy is logged just like a page sent to the printer.
    Log_Printed(shown);
}

void LabResultViewer::fillPatientParticulars()
{
    if (m_particularsRead)
        return;
    // Set before the reads, so later calls return at once even if the admission was not found.
    // Show_Results calls this first and PrintedPage calls it again for the same viewer.
    m_particularsRead = true;
    RecordSet hospital = connectionOf(*this).open(QStringLiteral("SELECT Company, Address1 FROM PATIENT_DATA..tbHospitalInfo"));
    if (!hospital.Eof()) {
        m_hospitalName = hospital.Fields(QStringLiteral("Company")).toString();
        m_hospitalAddress = hospital.Fields(QStringLiteral("Address1")).toString();
    }
    // Some callers know only the admission (the panic-value list, the
    // verified results); the result still shows whose it is.
    if (!RoomNumber.trimmed().isEmpty() || !Age.trimmed().isEmpty() || !Sex.trimmed().isEmpty())
        return;
    // Reached only when room, age and sex are all blank. If the caller gave just one of them, say
    // the age, its values stand and the admission is not read.
    clsPatientHeader admission;
    if (!admission.LoadInfo(IDNumber))
        return;
    RoomNumber = admission.RoomNumber;
    Age = admission.Age;
    Sex = admission.Sex;
    // The name and hospital number are replaced only when blank, unlike the three fields above,
    // which are known to be blank here.
    if (PatientName.trimmed().isEmpty())
        PatientName = admission.PatientName;
    if (HospitalNumber.trimmed().isEmpty())
        HospitalNumber = admission.HospitalNumber;
}

// Returns whether something was printed, not whether the window was shown. With no result lines it
// gives a message and returns false before any particulars are read.
bool LabResultViewer::Show_Results()
{
    RecordSet rs = Results();
    if (rs.RecordCount() == 0) {
        MsgBox(RequestNum.trimmed().isEmpty() ? QStringLiteral("No laboratory results for charge slip ") + CSNumber.trimmed() + QStringLiteral(".")
                                              : QStringLiteral("No laboratory results for request ") + RequestNum.trimmed() + QStringLiteral("."),
               vbInformation, QStringLiteral("Notification"));
        return false;
    }
    fillPatientParticulars();
    if (AutoPrint && ViewMode == 1) {
        printDirect(rs);
        // printDirect reports its failures by throwing, so getting this far counts as printed.
        return true;
    }
    // The Print button's handler sets this, and nothing sets it back: one completed print makes
    // the result true even if a later one is cancelled.
    bool printed = false;
    // A viewer opened from a modal window must sit above it.
    QDialog dlg(QApplication::activeModalWidget());
    dlg.setObjectName(QStringLiteral("frmLabResultViewer"));
    dlg.setWindowTitle(QStringLiteral("Laboratory Result"));
    auto* layout = new QVBoxLayout(&dlg);

    auto* head = new QGridLayout;
    const std::pair<const char*, QString> particulars[] = {
        {"Patient", PatientName.trimmed()}, {"Hospital No.", HospitalNumber.trimmed()}, {"Adm. No.", IDNumber.trimmed()}, {"Room", RoomNumber.trimmed()}, {"Age / Sex", (Age.trimmed() + QStringLiteral(" / ") + Sex.trimmed())}, {"Charge Slip", CSNumber.trimmed()}};
    int i = 0;
    for (const auto& [caption, value] : particulars) {
        auto* c = new QLabel(QString::fromLatin1(caption) + QLatin1Char(':'), &dlg);
        auto* v = new QLabel(value, &dlg);
        v->setObjectName(QStringLiteral("lblInfo_%1").arg(i));
        // Three caption and value pairs to a row, each taking two grid columns. Age / Sex has i =
        // 4, so its caption goes to row 1, column 2, and its value to column 3.
        head->addWidget(c, i / 3, (i % 3) * 2);
        head->addWidget(v, i / 3, (i % 3) * 2 + 1);
        ++i;
    }
    layout->addLayout(head);

    auto* grid = new FlexGrid(&dlg);
    grid->setObjectName(QStringLiteral("grdResults"));
    grid->setFormatString(QStringLiteral("<Examination|<Result|<Unit|<Normal Values|^Flag|<Section|<Result Date|<Request No."));
    grid->beginFill();
    // One row more than there are records, because row 0 holds the headings; the first record goes
    // to row 1.
    grid->setRows(rs.RecordCount() + 1);
    for (int r = 0; !rs.Eof(); rs.MoveNext(), ++r) {
        const int row = r + 1;
        grid->setTextMatrix(row, ColExam, rs.Fields(QStringLiteral("ExamName")).toString());
        grid->setTextMatrix(row, ColResult, rs.Fields(QStringLiteral("Result")).toString());
        grid->setTextMatrix(row, ColUnit, rs.Fields(QStringLiteral("Unit")).toString());
        grid->setTextMatrix(row, ColNormal, rs.Fields(QStringLiteral("NormalValues")).toString());
        const QString flag = rs.Fields(QStringLiteral("Flag")).toString().trimmed();
        grid->setTextMatrix(row, ColFlag, flag);
        grid->setTextMatrix(row, ColSection, rs.Fields(QStringLiteral("Section")).toString());
        grid->setTextMatrix(row, ColDate, dateText(rs.Fields(QStringLiteral("ResultDate"))));
        grid->setTextMatrix(row, ColRequest, rs.Fields(QStringLiteral("RequestNum")).toString());
        // A value outside its normal values stands out.
        if (!flag.isEmpty()) {
            grid->setCellFontBold(row, ColResult, true);
            grid->setCellForeColor(row, ColResult, QColor(255, 0, 0));
        }
    }
    grid->endFill();
    grid->fitColumns();
    layout->addWidget(grid, 1);

    // The loop above ended past the last record, so the cursor must go back before the signers can
    // be read. A first record is certain, since an empty set returned earlier.
    rs.MoveFirst();
    auto* signers = new QLabel(QStringLiteral("Medical Technologist: ") + rs.Fields(QStringLiteral("MedTech")).toString()
                                   + QStringLiteral("     Pathologist: ") + rs.Fields(QStringLiteral("Pathologist")).toString(),
                               &dlg);
    signers->setObjectName(QStringLiteral("lblSigners"));
    layout->addWidget(signers);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* print = new QPushButton(QStringLiteral("&Print"), &dlg);
    print->setObjectName(QStringLiteral("cmdPrint"));
    print->setEnabled(!DisablePrintButton);
    auto* close = new QPushButton(QStringLiteral("&Close"), &dlg);
    close->setObjectName(QStringLiteral("cmdClose"));
    // Neither button is the window's default: Enter in the result list
    // would otherwise press Print and open the print dialog.
    for (QPushButton* b : {print, close})
        b->setAutoDefault(false);
    buttons->addWidget(print);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    dlg.resize(900, 480);

    QObject::connect(close, &QPushButton::clicked, &dlg, &QDialog::reject);
    // The handler holds references to locals of this function. That works because ShowModal below
    // does not return until the window is closed.
    QObject::connect(print, &QPushButton::clicked, &dlg, [this, &dlg, &rs, &printed] {
        // Qt does not support exceptions leaving a slot, so errors are reported here and the
        // window stays open. When printing without the window they go to the caller instead.
        try {
            QPrinter printer;
            QPrintDialog ask(&printer, &dlg);
            ask.setObjectName(QStringLiteral("dlgPrint"));
            // Refuses the database's files as its output before Qt opens them.
            if (ShowModal(&ask) != QDialog::Accepted)
                return;
            // Must come before print(), which is what writes to the chosen file. Anything thrown
            // here goes to the handler below with nothing printed or logged.
            reports::checkOutputFile(printer.outputFileName());
            QTextDocument doc;
            doc.setHtml(PrintedPage(rs));
            doc.print(&printer);
            // The log comes before the flag, so a true result means that both the page and its log
            // rows went through. Each further print from the same window adds its own rows.
            Log_Printed(rs);
            printed = true;
        } catch (const std::exception& e) {
            ReportFailure(FailureDescription(&e));
        }
    });
    ShowModal(&dlg);
    return printed;
}
