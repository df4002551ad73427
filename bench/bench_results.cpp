// Results timing: the laboratory page of a patient with 5,000 laboratory
// results (the station's other patients with their own) must open in under
// 100 ms on SQLite.
//
//     bench_results       (runs without a display)
#include "benchprogram.h"
#include "components/clsRequest.h"
#include "chart/frmFinal.h"
#include "platform/db/connection.h"
#include "platform/ui/flexgrid.h"
#include "results/pgChartResults.h"
#include "shared/globals.h"

#include <QDateTime>
#include <QLineEdit>
#include <QTimer>

namespace {

// Gives ten patients perPatient results each, so the page's queries must pick A1's rows out of ten
// times as many. Row 13 of A1, for example, is request L0-3, reference CS-1, exam LB13, section
// HEMATOLOGY, dated 13 hours back.
void results(Connection& c, int perPatient)
{
    // One transaction round all the inserts: SQLite would otherwise commit each row by itself,
    // which is far slower.
    Transaction t(c);
    const char* sections[] = {"BLOOD CHEMISTRY", "HEMATOLOGY", "SEROLOGY", "CLINICAL MICROSCOPY", "MICBIOLOGY", "OTHER"};
    const QDateTime now = QDateTime::currentDateTime();
    for (int patient = 0; patient < 10; ++patient) {
        const QString id = patient == 0 ? QStringLiteral("A1") : QStringLiteral("B%1").arg(patient);
        for (int r = 0; r < perPatient; ++r)
            c.execute(QStringLiteral("INSERT INTO LABORATORY..tbLabResults (IdNum, RequestNum, Reference, LabExamID, ExamName, Section,"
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
    // Filled before any timing: direct() also marks the statistics as due, and on PostgreSQL the
    // next timing gathers them before its clock starts.
    results(bench::direct(), perPatient);

    frmFinal& chart = form<frmFinal>();
    chart.Load();
    // Stopped so that no tick adds its own work to a timed run.
    chart.Timer1->stop();
    chart.SetPatientNumbers(QString(), QStringLiteral("A1"));
    chart.Show();
    // Timed in turns with its bare queries (the list and the exams-by-day
    // table), so that a page growing faster than its queries shows.
    const auto query = [] {
        // These three calls are the three round trips stated below; on PostgreSQL, in a full run
        // at scale 1, one more by the page is a miss.
        return bench::timeMs([] {
            NurseResults().GetResults(QString(), QStringLiteral("A1"), QStringLiteral("4"));
            db().call(QStringLiteral("STATION..sp_Nurse_GetPatient_LabResult_MaxCol"), {QStringLiteral("A1")});
            db().call(QStringLiteral("STATION..sp_Nurse_GetPatient_LabResult_NormalValues"), {QStringLiteral("A1")});
        });
    };
    const bench::Pair t = bench::medianPairMs(7, query, [&] { return bench::timeMs([&] { chart.Results->Get_LabResults(); }); });
    // The grid as the last timed run left it, less its heading row: 5,001 rows are 5,000 results.
    const int rows = chart.Results->mshflexLab->Rows() - 1;
    bench::check(rows == perPatient, QStringLiteral("the laboratory page lists %1 results of %2").arg(rows).arg(perPatient));
    const QString what = QStringLiteral("laboratory page of a patient with %1 results").arg(perPatient);
    bool within = bench::report(what + QStringLiteral(", its bare queries"), t.first, bench::shownOnly(3));
    // The call stands before "&& within" so that this figure is still printed and recorded after
    // an earlier miss.
    within = bench::report(what, t.second, {.sqliteMs = 100, .roundTrips = 3}) && within;
    within = bench::reportBeyond(what + QStringLiteral(", beyond its queries"), t.second, t.first) && within;
    // The 0 leaves the ratio printed but not held on SQLite.
    within = bench::reportRatio(what + QStringLiteral(" against its queries"), t.second, t.first, 0) && within;
    program.dialogs().verifyDone();
    // Always true here, since a failed check has already ended the program.
    return bench::verdict(true, within);
}
