// Report engine timings: a 5,000-row grouped report laid out and written to
// PDF (pages per second), and the viewer's first page of that report (under
// 300 ms, however many rows: they are read as they come). The report must
// hold every row, one total per ward and the grand total.
//
//     bench_reports [--png page.png]   (runs without a display; saves the first page)
#include "benchprogram.h"
#include "platform/db/connection.h"
#include "platform/reports/report.h"
#include "platform/reports/reportview.h"

#include <QElapsedTimer>
#include <QLocale>
#include <QTemporaryDir>

#include <cstdio>

namespace {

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
    const int wards = (lines + 249) / 250;
    {
        Transaction t;
        for (int i = 0; i < lines; ++i)
            db().execute(QStringLiteral("INSERT INTO STATION..tbStationLogs (Idnum, Transdate, Remarks, UserID, Hostname, StationID) "
                                        "VALUES (?, ?, ?, 'NURSE01', ?, 'OR')"),
                         {QString::number(i % 97 + 0.25), QDateTime(QDate(2024, 2, 1 + i % 28), QTime(8, i % 60)),
                          QStringLiteral("Supply line %1 issued to the patient's room").arg(i),
                          QStringLiteral("WARD %1").arg(i / 250, 2, 10, QLatin1Char('0'))});
        t.commit();
    }

    auto open = [] {
        auto r = reports::Report::fromText(kTemplate, QStringLiteral("Bench.rpt"));
        r->setHospital(QStringLiteral("St. Quillmere's Hospital"), QStringLiteral("12 Harbor Road, Port Alden"));
        r->setParameters({QStringLiteral("2/1/2024"), QStringLiteral("2/29/2024")});
        return r;
    };

    QElapsedTimer t;
    t.start();
    auto r = open();
    const int pages = r->pageCount();
    const qint64 layoutMs = t.elapsed();
    t.restart();
    r->writePdf(dir.filePath(QStringLiteral("bench.pdf")));
    const qint64 pdfMs = std::max<qint64>(1, t.elapsed());
    std::printf("%s: %d rows, %d pages: query and layout %lld ms, PDF %lld ms (%.1f pages/s, %.1f pages/s overall)\n",
                bench::engineName(), lines, pages, static_cast<long long>(layoutMs), static_cast<long long>(pdfMs), pages * 1000.0 / pdfMs,
                pages * 1000.0 / (pdfMs + layoutMs));

    t.restart();
    reports::ReportView view;
    view.resize(1000, 800);
    view.setReport(open());
    const QImage first = view.renderPage(0);
    const qint64 viewMs = t.elapsed();
    std::printf("%s: viewer: first page of %d shown after %lld ms%s\n", bench::engineName(), view.pageCount(), static_cast<long long>(viewMs),
                first.isNull() ? " (no image!)" : "");
    const QStringList args = QCoreApplication::arguments();
    const int png = args.indexOf(QStringLiteral("--png"));
    if (png > 0 && png + 1 < args.size())
        first.save(args.at(png + 1));
    program.dialogs().verifyDone();

    bench::check(!first.isNull(), QStringLiteral("the viewer painted no first page"));
    bench::check(pages > 1, QStringLiteral("the report has %1 page(s)").arg(pages));
    const QStringList text = r->toText().split(QLatin1Char('\n'));
    const auto count = [&text](const QString& start) {
        return std::count_if(text.begin(), text.end(), [&start](const QString& l) { return l.startsWith(start); });
    };
    const int rows = int(std::count_if(text.begin(), text.end(), [](const QString& l) { return l.contains(QLatin1String("| Supply line ")); }));
    bench::check(rows == lines, QStringLiteral("the report shows %1 rows of %2").arg(rows).arg(lines));
    bench::check(count(QStringLiteral("Total WARD ")) == wards, QStringLiteral("the report shows %1 ward totals of %2").arg(count(QStringLiteral("Total WARD "))).arg(wards));
    const QString total = QStringLiteral("Grand total | ") + QLocale(QLocale::English).toString(cents / 100.0, 'f', 2);
    bench::check(text.contains(total), QStringLiteral("the report has no line \"%1\"").arg(total));
    return bench::verdict(true, viewMs < 300);
}
