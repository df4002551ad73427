// The largest department report: the detailed income report of a busy
// operating room's month, 20,000 charge lines, from its template to the
// first page in the viewer (the target is under 300 ms, however long the
// report: its rows are read as they come, and the rest is read and laid out
// after the first page shows), and to the whole report with its page count.
// The report must hold every line with the month's totals, and a day without
// charges says there is nothing to report.
//
//     bench_reports2        (runs without a display)
#include "benchprogram.h"
#include "platform/db/connection.h"
#include "platform/reports/report.h"
#include "platform/reports/reportview.h"

#include <QLocale>

int main(int argc, char** argv)
{
    bench::Program program(argc, argv);
    program.start();
    const char* const departments[] = {"OR", "EQ", "PH", "CS", "LB", "OX"};
    const int lines = bench::volume(20000, 500);
    qint64 quantity = 0, amountCents = 0;
    for (int i = 0; i < lines; ++i) {
        quantity += 1 + i % 3;
        amountCents += 12550 * (1 + i % 7);
    }
    {
        Connection& c = bench::direct();
        Transaction t(c);
        for (int i = 0; i < lines; ++i)
            c.execute(QStringLiteral("INSERT INTO STATION..tbNurseLogBook (IDNum, HospNum, RevenueID, ItemID, Description,"
                                     " Quantity, Amount, ReferenceNum, StationID, UserID, TransDate, RecordStatus)"
                                     " VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'OR', 'NURSE01', ?, '')"),
                      {QStringLiteral("A%1").arg(i % 400, 5, 10, QLatin1Char('0')), QStringLiteral("H%1").arg(i % 400),
                       QString::fromLatin1(departments[i % 6]), QStringLiteral("IT%1").arg(i % 250),
                       QStringLiteral("Charged item %1 of the operating room").arg(i % 250), 1 + i % 3,
                       125.5 * (1 + i % 7), QStringLiteral("OR%1").arg(i / 4),
                       QDateTime(QDate(2024, 2, 1 + i % 29), QTime(7 + i % 12, i % 60))});
        t.commit();
    }

    // The first page in the viewer, from the template: the rest of a long
    // report is laid out after it is shown.
    auto firstPage = [](const QVariantList& params, int* pages, bench::Figure* whole, QString* text) {
        const bench::Stopwatch watch;
        auto report = reports::Report::open(reports::templatePath(QStringLiteral("Nurse_Station_Income_Detailed.RPT")));
        report->setHospital(QStringLiteral("St. Quillmere's Hospital"), QStringLiteral("12 Harbor Road, Port Alden"));
        report->setPrintedBy(QStringLiteral("NURSE01"));
        report->setParameters(params);
        reports::ReportView view;
        view.resize(1000, 800);
        view.setReport(report);
        const QImage first = view.renderPage(0);
        const bench::Figure shown = watch.elapsed();
        bench::check(!first.isNull(), QStringLiteral("the viewer painted no first page"));
        *pages = view.pageCount(); // the whole report, after the first page's figure
        *whole = watch.elapsed();
        *text = report->toText();
        return shown;
    };
    int shortPages = 0, longPages = 0;
    bench::Figure shortWhole, whole;
    QString shortText, longText;
    const bench::Figure quiet = firstPage({QStringLiteral("3/1/2024"), QStringLiteral("3/1/2024"), QStringLiteral("OR"), true}, &shortPages, &shortWhole, &shortText);
    // The long report's first page is the middle of three showings.
    const bench::Figure busy = bench::medianOf(3, [&] {
        return firstPage({QStringLiteral("2/1/2024"), QStringLiteral("2/29/2024"), QStringLiteral("OR"), true}, &longPages, &whole, &longText);
    });
    bool within = bench::report(QStringLiteral("income report of a day without charges, %1 page(s), first page shown").arg(shortPages), quiet,
                                bench::shownOnly(0));
    within = bench::report(QStringLiteral("income report of %1 lines, %2 pages, first page shown").arg(lines).arg(longPages), busy,
                           {.sqliteMs = 300, .roundTrips = 0})
        && within;
    bench::reportRatio(QStringLiteral("income report of %1 lines against the day without charges").arg(lines), busy, quiet, 0);
    within = bench::report(QStringLiteral("income report of %1 lines, %2 pages, read and laid out whole").arg(lines).arg(longPages), whole,
                           bench::shownOnly(0))
        && within;
    program.dialogs().verifyDone();

    bench::check(shortText.contains(QLatin1String("Nothing to report.")), QStringLiteral("the day without charges does not say \"Nothing to report.\""));
    bench::check(longPages > 1, QStringLiteral("the month's report has %1 page(s)").arg(longPages));
    const QStringList text = longText.split(QLatin1Char('\n'));
    const int rows = int(std::count_if(text.begin(), text.end(), [](const QString& l) { return l.contains(QLatin1String(" of the operating room |")); }));
    bench::check(rows == lines, QStringLiteral("the month's report shows %1 lines of %2").arg(rows).arg(lines));
    const QString total = QStringLiteral("Grand total | %1 | %2").arg(quantity).arg(QLocale(QLocale::English).toString(amountCents / 100.0, 'f', 2));
    bench::check(text.contains(total), QStringLiteral("the month's report has no line \"%1\"").arg(total));
    return bench::verdict(true, within);
}
