// Chart-orders timings: a patient with 3,000 requests over two years (the
// station's other patients with their own), the Send Requests tab laid out
// with its catalogues, and the request-status lists refilled. Each must be
// under 150 ms on SQLite.
//
//     bench_orders        (runs without a display)
#include "benchprogram.h"
#include "components/clsRequest.h"
#include "chart/frmFinal.h"
#include "orders/pgChartOrders.h"
#include "orders/pgRequestStatus.h"
#include "platform/db/connection.h"
#include "platform/ui/flexgrid.h"
#include "shared/globals.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTimer>

#include <cstdio>

namespace {

// Seeds a hospital in one transaction, counting as it goes how many of patient A1's requests each
// status list should show, then opens the chart on that patient. Two calls of its orders page are
// timed: Form_Initialize by itself, and Get_CanPenProc in turns with four bare queries. What the
// runs leave in the widgets is then counted against the seeded totals, so a fill that is quick
// because it drops rows is noticed. The seeding has to come before the chart is loaded.
constexpr int kExams = 400;

// What the patient's lists hold: requests not yet processed, processed, and
// processed with a result.
struct Requests {
    int pending = 0;
    int processed = 0;
    // A subset of processed: a request with a result raises both counts.
    int resulted = 0;
};

// Returns the counts of A1 alone. With 3,000 requests they are 300 pending and 2,400 processed,
// 1,200 of these with a result; the other 300 carry R and count in none of the three.
Requests hospital(Connection& c, int requests)
{
    Requests a1;
    // Outside a transaction SQLite commits each insert by itself, which is slow for the 60,000
    // request rows of a full run.
    Transaction t(c);
    c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoRoom (RoomID, Description, RoomClassID, StationID, RoomRate) VALUES ('301', '301', 'C', '3P', 2800)"));
    c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, Sex) VALUES ('H1', 'SANTOS', 'ANA', 'F')"));
    c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IdNum, HospNum, AdmDate, RoomID, AccountNum) VALUES ('A1', 'H1', GETDATE(), '301', 'H1')"));
    c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient2 (IDNum, OkeyLab, OkeyXray, OkeyUltra, OkeyPH, OkeyCS) VALUES ('A1', 1, 1, 1, 1, 1)"));
    for (int i = 0; i < kExams; ++i) {
        const QVariantList values{QString::number(1000 + i), QStringLiteral("EXAMINATION NUMBER %1").arg(i)};
        // The remainder picks the department: 0 laboratory, 1 X-ray, 2 ultrasound. The 400 exams
        // split into 134, 133 and 133, which the catalogue checks in main work out again from
        // kExams.
        if (i % 3 == 0)
            c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoLabExam (LabExamID, Description, LabSectionID, Status, Common) "
                                     "VALUES (?, ?, 'CH', 'A', 'Y')"),
                      values);
        else
            c.execute(QStringLiteral("INSERT INTO %1 VALUES (?, ?, 'A', 'Y')")
                          .arg(i % 3 == 1 ? QStringLiteral("BUILD_FILE..tbCoXrayExam (XrayExamID, Description, Status, Common)")
                                          : QStringLiteral("BUILD_FILE..tbCoUltraExam (UltraExamID, Description, Status, Common)")),
                      values);
    }
    const char* depts[] = {"LB", "XR", "US", "CT", "HS"};
    const QDateTime now = QDateTime::currentDateTime();
    // Patient 0 is A1. The other 19 get requests but no admission row; they fill the table, so
    // that a query has to find 3,000 rows among 60,000.
    for (int patient = 0; patient < 20; ++patient) {
        const QString id = patient == 0 ? QStringLiteral("A1") : QStringLiteral("B%1").arg(patient);
        for (int r = 0; r < requests; ++r) {
            // The last digit of r decides: 10 has no status yet, 11 is R, and 12 to 19 are X.
            const QString status = r % 10 == 0 ? QString() : (r % 10 == 1 ? QStringLiteral("R") : QStringLiteral("X"));
            // Requests lie 21,000 seconds (5 h 50 min) apart going back from now, so the 3,000th
            // is about 729 days old.
            const QDateTime when = now.addSecs(-qint64(r) * 21000);
            // Even last digits 2, 4, 6 and 8, half of the processed ones. The newest of them, r =
            // 2, is 11 h 40 min old, so its processing one hour later and its result two hours
            // later are still in the past.
            const bool resulted = status == QLatin1String("X") && r % 2 == 0;
            if (patient == 0) {
                a1.pending += status.isEmpty();
                a1.processed += status == QLatin1String("X");
                a1.resulted += resulted;
            }
            // The item numbers stay within the 1000 to 1399 given to the exams above. The 400 is
            // written out here, so it has to change together with kExams.
            c.execute(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (RequestNum, HospNum, IDNum, RevenueID, ItemID, Description, "
                                     "Quantity, StationID, UserID, RequestDate, RecordStatus, ProcessDate, ResultDate, Remarks) "
                                     "VALUES (?, 'H1', ?, ?, ?, ?, 1, 'OR', 'NURSE01', ?, ?, ?, ?, 'ROUTINE')"),
                      {QStringLiteral("%1-%2").arg(id).arg(r), id, QString::fromLatin1(depts[r % 5]), QString::number(1000 + r % 400),
                       QStringLiteral("EXAMINATION NUMBER %1").arg(r % 400), when, status,
                       status == QLatin1String("X") ? QVariant(when.addSecs(3600)) : QVariant(),
                       resulted ? QVariant(when.addSecs(7200)) : QVariant()});
        }
    }
    t.commit();
    return a1;
}

// The data rows of a request-status list (an empty list keeps one blank row).
int listed(const FlexGrid* g)
{
    // Row 0 is the header, so 301 rows mean 300 requests. Two rows are ambiguous: one request or
    // the blank row, told apart by the text in column 1.
    return g->Rows() == 2 && g->TextMatrix(1, 1).isEmpty() ? 0 : g->Rows() - 1;
}

} // namespace

int main(int argc, char** argv)
{
    bench::Program program(argc, argv);
    program.start();
    const int requests = bench::volume(3000, 100);
    const Requests a1 = hospital(bench::direct(), requests);
    frmFinal& chart = form<frmFinal>();
    chart.Load();
    // Stopped before the chart is shown, so that the timer's work cannot run among the timed
    // calls; the patient is set directly instead.
    chart.Timer1->stop();
    chart.SetPatientNumbers(QStringLiteral("H1"), QStringLiteral("A1"));
    chart.Show();
    const bench::Figure tab = bench::medianMs(7, [&] { chart.Orders->Form_Initialize(); });
    // The lists are timed in turns with their bare queries, so that lists
    // growing faster than their queries show.
    const auto query = [] {
        // Four calls made one after the other, hence the four round trips reported for them; the
        // page's own fill is held to two.
        return bench::timeMs([] {
            for (const char* kind : {"2", "1", "3"})
                gNurseRequest->GetRequests(QString(), QStringLiteral("A1"), QString::fromLatin1(kind));
            db().call(QStringLiteral("STATION..sp_Nurse_Clinical_AssessmentStatus"), {QStringLiteral("A1")});
        });
    };
    // The bare queries are t.first and the lists t.second; the reports below depend on this order.
    const bench::Pair t = bench::medianPairMs(7, query, [&] { return bench::timeMs([&] { chart.Orders->Get_CanPenProc(); }); });
    const QString patient = QStringLiteral(", patient with %1 requests over two years").arg(requests);
    bool within = bench::report(QStringLiteral("Send Requests tab (catalogues, cart, report list)") + patient, tab,
                                {.sqliteMs = 150, .roundTrips = 1});
    // The report stands left of && so that it still runs and prints after an earlier figure has
    // missed its limit.
    within = bench::report(QStringLiteral("request-status lists' bare queries") + patient, t.first, bench::shownOnly(4)) && within;
    within = bench::report(QStringLiteral("request-status lists") + patient, t.second, {.sqliteMs = 150, .roundTrips = 2}) && within;
    within = bench::reportBeyond(QStringLiteral("request-status lists beyond their queries") + patient, t.second, t.first) && within;
    within = bench::reportRatio(QStringLiteral("request-status lists against their queries") + patient, t.second, t.first, 0) && within;
    // The catalogues hold every exam of their department (the exams take the
    // three departments in turn), and the lists every request of the patient.
    const std::pair<const QListWidget*, int> catalogues[] = {{chart.Orders->lstListLaboratory, (kExams + 2) / 3},
                                                             {chart.Orders->lstListXray, (kExams + 1) / 3},
                                                             {chart.Orders->lstListUltra, kExams / 3}};
    // Form_Initialize has run repeatedly on the same page by now, so a list that added to its old
    // entries would show too many.
    for (const auto& [list, exams] : catalogues)
        bench::check(list->count() == exams, QStringLiteral("%1 lists %2 exams, expected %3").arg(list->objectName()).arg(list->count()).arg(exams));
    // The Processed list is expected to include the requests that also appear under Results.
    const std::pair<int, int> statusLists[] = {{pgRequestStatus::Pending, a1.pending},
                                               {pgRequestStatus::Processed, a1.processed},
                                               {pgRequestStatus::Results, a1.resulted}};
    for (const auto& [index, expected] : statusLists) {
        const int shown = listed(chart.Orders->status->mshflexProcessed[index]);
        bench::check(shown == expected, QStringLiteral("request-status list %1 shows %2 requests, expected %3").arg(index).arg(shown).arg(expected));
    }
    program.dialogs().verifyDone();
    // The first argument is plainly true because the counts went through bench::check above.
    return bench::verdict(true, within);
}
