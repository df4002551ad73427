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

#include <QElapsedTimer>
#include <QLocale>

#include <cstdio>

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
        Transaction t;
        for (int i = 0; i < lines; ++i)
            db().execute(QStringLiteral("INSERT INTO STATION..tbNurseLogBook (IDNum, HospNum, RevenueID, ItemID, Description,"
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
    auto firstPage = [](const QVariantList& params, int* pages, qint64* wholeMs, QString* text) {
        QElapsedTimer t;
        t.start();
        auto report = reports::Report::open(reports::templatePath(QStringLiteral("Nurse_Station_Income_Detailed.RPT")));
        report->setHospital(QStringLiteral("St. Quillmere's Hospital"), QStringLiteral("12 Harbor Road, Port Alden"));
        report->setPrintedBy(QStringLiteral("NURSE01"));
        report->setParameters(params);
        reports::ReportView view;
        view.resize(1000, 800);
        view.setReport(report);
        const QImage first = view.renderPage(0);
        const qint64 ms = first.isNull() ? -1 : t.elapsed();
        *pages = view.pageCount(); // the whole report, after the first page's figure
        *wholeMs = t.elapsed();
        *text = report->toText();
        return ms;
    };
    int shortPages = 0, longPages = 0;
    qint64 shortWholeMs = 0, wholeMs = 0;
    QString shortText, longText;
    const qint64 shortMs = firstPage({QStringLiteral("3/1/2024"), QStringLiteral("3/1/2024"), QStringLiteral("OR"), true}, &shortPages,
                                     &shortWholeMs, &shortText);
    const qint64 ms = firstPage({QStringLiteral("2/1/2024"), QStringLiteral("2/29/2024"), QStringLiteral("OR"), true}, &longPages, &wholeMs,
                                &longText);
    std::printf("%s: income report, %d page(s): first page shown after %lld ms\n", bench::engineName(), shortPages,
                static_cast<long long>(shortMs));
    std::printf("%s: income report, %d lines, %d pages: first page shown after %lld ms (target < 300 ms), %.2f x the %d-page report\n",
                bench::engineName(), lines, longPages, static_cast<long long>(ms), shortMs > 0 ? double(ms) / double(shortMs) : 0.0, shortPages);
    std::printf("%s: income report, %d pages: read and laid out whole, its page count known, after %lld ms\n", bench::engineName(), longPages,
                static_cast<long long>(wholeMs));
    program.dialogs().verifyDone();

    bench::check(ms >= 0 && shortMs >= 0, QStringLiteral("the viewer painted no first page"));
    bench::check(shortText.contains(QLatin1String("Nothing to report.")), QStringLiteral("the day without charges does not say \"Nothing to report.\""));
    bench::check(longPages > 1, QStringLiteral("the month's report has %1 page(s)").arg(longPages));
    const QStringList text = longText.split(QLatin1Char('\n'));
    const int rows = int(std::count_if(text.begin(), text.end(), [](const QString& l) { return l.contains(QLatin1String(" of the operating room |")); }));
    bench::check(rows == lines, QStringLiteral("the month's report shows %1 lines of %2").arg(rows).arg(lines));
    const QString total = QStringLiteral("Grand total | %1 | %2").arg(quantity).arg(QLocale(QLocale::English).toString(amountCents / 100.0, 'f', 2));
    bench::check(text.contains(total), QStringLiteral("the month's report has no line \"%1\"").arg(total));
    return bench::verdict(true, ms < 300);
}
