// Results timing: the laboratory page of a patient with 5,000 laboratory
// results (the station's other patients with their own) must open in under
// 100 ms; its bare queries (the list and the exams-by-day table) are timed
// in turns with it, so that a page growing faster than its queries shows.
//
//     bench_results       (runs without a display)
#include "benchprogram.h"
#include "chart/frmFinal.h"
#include "components/clsRequest.h"
#include "platform/db/connection.h"
#include "platform/ui/flexgrid.h"
#include "results/pgChartResults.h"
#include "shared/globals.h"

#include <QDateTime>
#include <QLineEdit>
#include <QTimer>

#include <cstdio>

namespace {

void results(int perPatient)
{
    Transaction t;
    const char* sections[] = {"BLOOD CHEMISTRY", "HEMATOLOGY", "SEROLOGY", "CLINICAL MICROSCOPY", "MICBIOLOGY", "OTHER"};
    const QDateTime now = QDateTime::currentDateTime();
    for (int patient = 0; patient < 10; ++patient) {
        const QString id = patient == 0 ? QStringLiteral("A1") : QStringLiteral("B%1").arg(patient);
        for (int r = 0; r < perPatient; ++r)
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
    bench::Program program(argc, argv);
    // The results are the user's to see.
    program.start(QStringLiteral("NURSE01"), QStringLiteral("|10"));
    const int perPatient = bench::volume(5000, 200);
    results(perPatient);

    frmFinal& chart = form<frmFinal>();
    chart.Load();
    chart.Timer1->stop();
    chart.txtId->setText(QStringLiteral("A1"));
    chart.Show();
    const auto query = [] {
        return bench::timeMs([] {
            NurseResults().GetResults(QString(), QStringLiteral("A1"), QStringLiteral("4"));
            db().call(QStringLiteral("STATION..sp_Nurse_GetPatient_LabResult_MaxCol"), {QStringLiteral("A1")});
            db().call(QStringLiteral("STATION..sp_Nurse_GetPatient_LabResult_NormalValues"), {QStringLiteral("A1")});
        });
    };
    const bench::Pair t = bench::medianPairMs(7, query, [&] { return bench::timeMs([&] { chart.Results->Get_LabResults(); }); });
    const double page = t.second;
    const int rows = chart.Results->mshflexLab->Rows() - 1;
    std::printf("%s: patient with %d laboratory results:\n", bench::engineName(), rows);
    std::printf("  laboratory page: query %.1f ms, page %.1f ms, ratio %.2f (%s)\n", t.first, page, page / t.first,
                page < 100 ? "ok, < 100" : "TOO SLOW");
    program.dialogs().verifyDone();
    return bench::verdict(rows == perPatient, page < 100);
}
