// The largest department report: the detailed income report of a busy
// operating room's month, 20,000 charge lines, from its template to the
// first page in the viewer (the target is under 300 ms, however long the
// report: the rest is laid out after the first page shows).
//
//     bench_reports2        (runs without a display)
#include "benchprogram.h"
#include "platform/db/connection.h"
#include "platform/reports/report.h"
#include "platform/reports/reportview.h"

#include <QElapsedTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    bench::Program program(argc, argv);
    program.start();
    const char* const departments[] = {"OR", "EQ", "PH", "CS", "LB", "OX"};
    const int lines = bench::volume(20000, 500);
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
    auto firstPage = [](const QVariantList& params, int* pages) {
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
        *pages = view.pageCount(); // the whole report, laid out after the figure
        return ms;
    };
    int shortPages = 0, longPages = 0;
    const qint64 shortMs = firstPage({QStringLiteral("3/1/2024"), QStringLiteral("3/1/2024"), QStringLiteral("OR"), true}, &shortPages);
    const qint64 ms = firstPage({QStringLiteral("2/1/2024"), QStringLiteral("2/29/2024"), QStringLiteral("OR"), true}, &longPages);
    std::printf("%s: income report, %d page(s): first page shown after %lld ms\n", bench::engineName(), shortPages,
                static_cast<long long>(shortMs));
    std::printf("%s: income report, %d lines, %d pages: first page shown after %lld ms (target < 300 ms), %.2f x the %d-page report\n",
                bench::engineName(), lines, longPages, static_cast<long long>(ms), shortMs > 0 ? double(ms) / double(shortMs) : 0.0, shortPages);
    program.dialogs().verifyDone();
    return bench::verdict(ms >= 0 && shortMs >= 0 && longPages > 1, ms < 300);
}
