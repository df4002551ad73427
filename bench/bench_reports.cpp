// Report engine timings: a 5,000-row grouped report laid out (the middle of
// three) and written to PDF (pages per second), and the viewer's first page
// of that report (the middle of five; under 300 ms, however many rows: they
// are read as they come). The
// report must hold every row, one total per ward and the grand total.
//
//     bench_reports [--png page.png]   (runs without a display; saves the first page)
#include "benchprogram.h"
#include "platform/db/connection.h"
#include "platform/reports/report.h"
#include "platform/reports/reportview.h"

#include <QLocale>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Station log lines stand in as report data: the host name serves as the ward to group by and the
// patient number as the amount to sum. Main writes the rows while working out the expected total
// and ward count separately, then times layout, PDF and the viewer's first page, and finally
// checks the report's text form against those expectations. The query has to sort by Hostname
// first to keep each ward's rows together for its group. The date range ends before To+1, so the
// whole last day is included.
const QString kTemplate = QStringLiteral(
    "title   BENCH\n"
    "params  From:date, To:date\n"
    "query\n"
    "  select Hostname as Ward, Idnum as Amount, Remarks, Transdate from STATION..tbStationLogs\n"
    "  where Transdate >= {From} and Transdate < {To+1} order by Hostname, LogID\n"
    "page header\n  center bold large | {HospitalName}\n  center | {HospitalAddress}\n  rule\n"
    "columns\n"
    "  Date     | 2 | {Transdate:mm/dd/yyyy hh:nn AM/PM}\n"
    "  Remarks  | 5 | {Remarks}\n"
    "  Amount   | 1 | right | {Amount:#,##0.00}\n"
    "group by Ward\n"
    "group header\n  bold | {Ward}\n"
    "group footer\n  cols bold | | Total {Ward} | {sum(Amount):#,##0.00}\n"
    "report footer\n  cols bold | | Grand total | {sum(Amount):#,##0.00}\n"
    "page footer\n  right small | Page {Page} of {Pages}\n");

} // namespace

int main(int argc, char** argv)
{
    bench::Program program(argc, argv);
    program.start();
    QTemporaryDir dir;
    const int lines = bench::volume(5000, 300);
    qint64 cents = 0;
    for (int i = 0; i < lines; ++i)
        cents += (i % 97) * 100 + 25;
    // Rounded up, since the last ward may be partly filled: 5,000 lines make 20 wards, 300 lines
    // make 2.
    const int wards = (lines + 249) / 250;
    {
        Connection& c = bench::direct();
        Transaction t(c);
        for (int i = 0; i < lines; ++i)
            c.execute(QStringLiteral("INSERT INTO STATION..tbStationLogs (Idnum, Transdate, Remarks, UserID, Hostname, StationID) "
                                     "VALUES (?, ?, ?, 'NURSE01', ?, 'OR')"),
                      {QString::number(i % 97 + 0.25), QDateTime(QDate(2024, 2, 1 + i % 28), QTime(8, i % 60)),
                       QStringLiteral("Supply line %1 issued to the patient's room").arg(i),
                       QStringLiteral("WARD %1").arg(i / 250, 2, 10, QLatin1Char('0'))});
        t.commit();
    }

    // Builds a new report at each call, so that no timed run profits from the layout of an earlier
    // one. The parameters follow the order of the template's params line, From and then To.
    auto open = [] {
        auto r = reports::Report::fromText(kTemplate, QStringLiteral("Bench.rpt"));
        r->setHospital(QStringLiteral("St. Quillmere's Hospital"), QStringLiteral("12 Harbor Road, Port Alden"));
        r->setParameters({QStringLiteral("2/1/2024"), QStringLiteral("2/29/2024")});
        return r;
    };

    std::shared_ptr<reports::Report> r;
    int pages = 0;
    const bench::Figure layout = bench::medianMs(3, [&] {
        r = open();
        // Asking for the number of pages belongs in the timing: it is not known until the last row
        // has been laid out.
        pages = r->pageCount();
    });
    // Uses the report left by the last layout run, so this figure is for writing alone.
    const bench::Figure pdf = bench::timeMs([&] { r->writePdf(dir.filePath(QStringLiteral("bench.pdf"))); });
    const QString report = QStringLiteral("report of %1 rows, %2 pages").arg(lines).arg(pages);
    bool within = bench::report(report + QStringLiteral(", query and layout"), layout, {.roundTrips = 0});
    within = bench::report(report + QStringLiteral(", PDF written"), pdf, bench::shownOnly(0)) && within;
    // 100 pages written in 500 ms give 200 pages/s; with 1,500 ms of layout added, 50 overall. The
    // floor of 1 ms keeps the division away from zero.
    std::printf("%s: %s: %.1f pages/s written, %.1f pages/s overall\n", bench::engineName(), qPrintable(report),
                pages * 1000.0 / std::max(1.0, pdf.ms), pages * 1000.0 / std::max(1.0, pdf.ms + layout.ms));

    // Declared after program and so destroyed before it, as a widget must not outlive its
    // application.
    std::unique_ptr<reports::ReportView> view;
    QImage first;
    const bench::Figure viewed = bench::medianMs(5, [&] {
        // A new view for each run, so that the page is not one already painted. The view before it
        // is destroyed within the same timed run.
        view = std::make_unique<reports::ReportView>();
        view->resize(1000, 800);
        view->setReport(open());
        first = view->renderPage(0);
    });
    // The rows are read as they come: the first page shows in the same time
    // however many rows follow it.
    within = bench::report(report + QStringLiteral(", the viewer's first page shown"), viewed,
                           {.sqliteMs = 300, .roundTrips = 0})
        && within;
    const QStringList args = QCoreApplication::arguments();
    const int png = args.indexOf(QStringLiteral("--png"));
    // Index 0 is the program itself. A --png with no file name after it is ignored.
    if (png > 0 && png + 1 < args.size())
        first.save(args.at(png + 1));
    program.dialogs().verifyDone();

    bench::check(!first.isNull(), QStringLiteral("the viewer painted no first page"));
    bench::check(pages > 1, QStringLiteral("the report has %1 page(s)").arg(pages));
    const QStringList text = r->toText().split(QLatin1Char('\n'));
    const auto count = [&text](const QString& start) {
        return std::count_if(text.begin(), text.end(), [&start](const QString& l) { return l.startsWith(start); });
    };
    // Searched for inside the line because the date column comes before the remark; the totals are
    // matched at the start of the line instead.
    const int rows = int(std::count_if(text.begin(), text.end(), [](const QString& l) { return l.contains(QLatin1String("| Supply line ")); }));
    bench::check(rows == lines, QStringLiteral("the report shows %1 rows of %2").arg(rows).arg(lines));
    bench::check(count(QStringLiteral("Total WARD ")) == wards, QStringLiteral("the report shows %1 ward totals of %2").arg(count(QStringLiteral("Total WARD "))).arg(wards));
    // English grouping gives 240,084.00, the form that the template's #,##0.00 prints.
    const QString total = QStringLiteral("Grand total | ") + QLocale(QLocale::English).toString(cents / 100.0, 'f', 2);
    // On a list of strings contains compares whole lines, so extra text on the grand total line
    // fails the check too.
    bench::check(text.contains(total), QStringLiteral("the report has no line \"%1\"").arg(total));
    return bench::verdict(true, within);
}
