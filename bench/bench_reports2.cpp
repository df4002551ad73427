// The largest department report: the detailed income report of a busy
// operating room's month, 20,000 charge lines, from its template to the
// first page in the viewer (the target is under a second).
//
//     bench_reports2        (runs without a display)
#include "benchdatabase.h"
#include "platform/reports/report.h"
#include "platform/reports/reportview.h"

#include <QElapsedTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    BenchDatabase::offscreenUnlessSet();
    QApplication app(argc, argv);
    BenchDatabase database;
    const char* const departments[] = {"OR", "EQ", "PH", "CS", "LB", "OX"};
    {
        Transaction t;
        for (int i = 0; i < 20000; ++i)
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

    QElapsedTimer t;
    t.start();
    auto report = reports::Report::open(reports::templatePath(QStringLiteral("Nurse_Station_Income_Detailed.RPT")));
    report->setHospital(QStringLiteral("St. Quillmere's Hospital"), QStringLiteral("12 Harbor Road, Port Alden"));
    report->setPrintedBy(QStringLiteral("NURSE01"));
    report->setParameters({QStringLiteral("2/1/2024"), QStringLiteral("2/29/2024"), QStringLiteral("OR"), true});
    reports::ReportView view;
    view.resize(1000, 800);
    view.setReport(report);
    const QImage first = view.renderPage(0);
    const qint64 ms = t.elapsed();
    std::printf("income report, 20000 lines, %d pages: first page shown after %lld ms (target < 1000 ms)%s\n",
                view.pageCount(), static_cast<long long>(ms), first.isNull() ? " (no image!)" : "");
    return first.isNull() || ms >= 1000 ? 1 : 0;
}
