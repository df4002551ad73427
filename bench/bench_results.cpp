// Results timing: the laboratory page of a patient with 5,000 laboratory
// results (the station's other patients with their own) must open in under
// 200 ms.
//
//     bench_results       (runs without a display)
#include "mainwindow/mainlinks.h"
#include "benchdatabase.h"
#include "chart/frmFinal.h"
#include "platform/db/connection.h"
#include "platform/ui/flexgrid.h"
#include "results/pgChartResults.h"
#include "shared/globals.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

double medianMs(int runs, const std::function<void()>& f)
{
    QList<double> t;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer e;
        e.start();
        f();
        t << e.nsecsElapsed() / 1e6;
    }
    std::sort(t.begin(), t.end());
    return t.at(t.size() / 2);
}

void results()
{
    Transaction t;
    const char* sections[] = {"BLOOD CHEMISTRY", "HEMATOLOGY", "SEROLOGY", "CLINICAL MICROSCOPY", "MICBIOLOGY", "OTHER"};
    const QDateTime now = QDateTime::currentDateTime();
    for (int patient = 0; patient < 10; ++patient) {
        const QString id = patient == 0 ? QStringLiteral("A1") : QStringLiteral("B%1").arg(patient);
        for (int r = 0; r < 5000; ++r)
            db().execute(QStringLiteral("INSERT INTO LABORATORY..tbLabResults (IdNum, RequestNum, Reference, LabExamID, ExamName, Section,"
                                        " Result, Unit, NormalValues, ResultDate) VALUES (?, ?, ?, ?, ?, ?, '5.1', 'mmol/L', '3.5 - 5.1', ?)"),
                         {id, QStringLiteral("L%1-%2").arg(patient).arg(r / 4), QStringLiteral("CS-%1").arg(r / 12),
                          QStringLiteral("LB%1").arg(r % 60), QStringLiteral("EXAMINATION NUMBER %1").arg(r % 60),
                          QString::fromLatin1(sections[r % 6]), now.addSecs(-qint64(r) * 3600)});
    }
    t.commit();
}

} // namespace

int main(int argc, char** argv)
{
    BenchDatabase::offscreenUnlessSet();
    QApplication app(argc, argv);
    Register_WindowLinks();
    BenchDatabase database;
    results();

    frmFinal& chart = form<frmFinal>();
    chart.Load();
    chart.Timer1->stop();
    chart.txtId->setText(QStringLiteral("A1"));
    chart.Show();
    const double page = medianMs(7, [&] { chart.Results->Get_LabResults(); });
    const int rows = chart.Results->mshflexLab->Rows() - 1;
    std::printf("patient with %d laboratory results:\n", rows);
    std::printf("  laboratory page: %.1f ms (%s)\n", page, page < 200 ? "ok" : "TOO SLOW");
    return page < 200 && rows == 5000 ? 0 : 1;
}
