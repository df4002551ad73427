#pragma once
// The report engine: a template of our own plain-text format (Reports/README.md)
// opened by file name, given the hospital's name and address and its
// positional parameters, run against the program's connection, laid out in
// pages and then printed, written to PDF, shown in ReportView, exported to a
// spreadsheet or rich-text file, or turned into plain text for tests.
//
//     auto r = reports::Report::open(reports::templatePath("NurseLogs.RPT"));
//     r->setHospital(name, address);
//     r->setParameters({...});                 // in the template's order
//     r->subreport("Historical1.rpt").setParameters({...});
//     QString text = r->toText();
//
// Queries run the first time the report is laid out (document()); the
// result is kept, so a viewer shows, prints and exports the same rows. The
// main query's rows are read on a connection of the report's own as they
// come, so that the first page is laid out before the last row is read.

#include "platform/reports/outputfile.h"

#include <QPageLayout>
#include <QPageSize>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <memory>
#include <stdexcept>

class QPagedPaintDevice;
class QPainter;
class QPrinter;

namespace reports {

// A template that cannot be read, a parameter it refuses, a subreport it
// lacks, a printer that fails. what() is the text the user sees.
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString& description)
        : std::runtime_error(description.toStdString()) { }
};

// The folder of the templates: "Reports" beside the program, else the one
// in the source tree (for tests and a program run from its build folder).
QString reportsFolder();
// The template file for a name or path as callers write it
// ("\Reports\MonthlyCensus.rpt", "NurseLogs.RPT", a full path): an existing
// file is taken as it is; otherwise the file name is looked up in
// reportsFolder() without regard to letter case.
QString templatePath(const QString& nameOrPath);

// Where reports go as PDF when no printer is installed.
QString pdfFallbackFolder();
// A new file in pdfFallbackFolder() for a document named `stem`, stamped with
// the time ("stem_20240302-101500.pdf", "-2" and on when taken); the folder
// is made when missing. Throws ReportError when it cannot be.
QString newPdfFallbackFile(const QString& stem);

struct Template; // parsed template (internal)
struct Document; // laid-out result (internal)
struct ParamDef; // a template parameter (internal)
struct Renderer; // lays a report out (internal)

class Report {
public:
    // Reads and checks a template file; throws ReportError.
    static std::shared_ptr<Report> open(const QString& path);
    // Parses template text (tests, and subreports of a file).
    static std::shared_ptr<Report> fromText(const QString& text, const QString& name = QStringLiteral("report"));
    ~Report();

    QString name() const { return m_name; }
    QString title() const;

    // The two report-level fields every heading can show:
    // {HospitalName} and {HospitalAddress}.
    void setHospital(const QString& name, const QString& address);
    // Who prints: {PrintedBy} in every template.
    void setPrintedBy(const QString& userName);
    // Fills the parameters in the template's order: extra values are
    // ignored, parameters without a value stay Null. A value the parameter's
    // type refuses (a date that is no date) throws ReportError.
    void setParameters(const QVariantList& values);
    QStringList parameterNames() const;
    QVariant parameter(const QString& name) const;

    // A subreport by its name in the template; throws ReportError when the
    // template has none of that name.
    Report& subreport(const QString& name);

    // Paper of the report (from the template).
    QPageLayout pageLayout() const;

    // Runs the queries and lays the whole report out (once; invalidate()
    // forgets it). Throws DbError from a query and ReportError from the template.
    const Document& document();
    void invalidate();

    // Lays the report out a piece at a time, for a viewer that shows the
    // first pages of a long report before the rest is laid out.
    // layOutPages: at least `pages` pages (fewer when the report has fewer);
    // returns the pages laid out. layOutMore: goes on for about that many
    // milliseconds, less when the rows it needs have not been read yet;
    // false once the report is complete. Both throw DbError when the rows
    // could not all be read.
    int layOutPages(int pages);
    bool layOutMore(int milliseconds);
    bool layoutComplete() const;
    int pagesLaidOut() const;
    // What is laid out so far (the page layout and the pages done).
    const Document& partialDocument();

    int pageCount();
    // One page on a painter whose coordinates are in 1/96 inch, the page's
    // top-left corner at (0,0).
    void paintPage(QPainter& p, int page);
    // Plain text of every page, pages separated by a form feed line; the
    // cells of a line are separated by " | ".
    QString toText();
    // Writes the report to a PDF file; throws ReportError when it cannot.
    void writePdf(const QString& file);
    // Paints every page on a printer (or any paged device).
    void print(QPagedPaintDevice& device);
    // Exports (throw ReportError when the file cannot be written).
    void exportSpreadsheet(const QString& file);
    void exportRichText(const QString& file);

    // The group headings, for a viewer's tree: text, nesting level (0 =
    // outermost group) and the page they start on.
    struct GroupEntry {
        QString text;
        int level = 0;
        int page = 0;
    };
    QVector<GroupEntry> groupTree();

private:
    Report();
    Renderer& renderer();
    // A value as the parameter's type takes it; throws ReportError.
    static QVariant convertParameter(const QString& reportName, const ParamDef& def, const QVariant& value);
    friend struct Renderer;
    QString m_name;
    std::shared_ptr<const Template> m_template;
    int m_section = 0; // which section of the template this report is
    QString m_hospitalName, m_hospitalAddress, m_printedBy;
    QVariantList m_values;
    QVector<std::shared_ptr<Report>> m_subreports;
    std::unique_ptr<Document> m_doc;
    std::unique_ptr<Renderer> m_renderer; // the layout under way
};

} // namespace reports
