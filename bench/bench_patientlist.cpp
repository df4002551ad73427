// Patient list and chart timings: a list of 5,000 admitted patients filled
// into the grid (colours, precautions and the first row's look-ups included)
// against the bare list query behind it, printed as a ratio; and the chart
// opened on a patient with two years of records, its first page first, the
// other pages after the first paint, and each tab's first showing. The first
// page is timed in turns with its bare queries and its work held as a ratio
// of theirs; it must show in under 100 ms, and at a workstation's 1 ms
// round trip the other pages within 300 ms of the link.
//
//     bench_patientlist        (runs without a display)
#include "benchprogram.h"
#include "chart/frmFinal.h"
#include "components/clsPatientSearch.h"
#include "mainwindow/frmSearch.h"
#include "platform/db/connection.h"
#include "platform/db/procedures.h"
#include "platform/ui/flexgrid.h"
#include "shared/clsSettings.h"
#include "shared/globals.h"
#include "shared/modAdmissionLookups.h"
#include "shared/modClinicalLookups.h"
#include "shared/modHospitalInfo.h"
#include "support/testowner.h"

#include <QTimer>

namespace {

// The list's query is one call.
constexpr int kQueryRoundTrips = 1;
// A fill: the round trips the grid waits for beyond its query (the
// patients' statuses, and the catalogue's colours), and on SQLite the
// most its work may be as a ratio of its query's.
struct Fill {
    int roundTrips;
    double sqliteRatio;
};
constexpr Fill kPlain{2, 0};
constexpr Fill kColoured{2, 1.3};
constexpr Fill kCatalogued{3, 1.3};
// The chart's first page: its round trips, those of its bare queries, and
// the most its work may be as a ratio of theirs on SQLite and on
// PostgreSQL directly (the middle of the turns). Beside builds on an
// eight-core machine one turn's ratio came out 13.7 to 17.8 on SQLite;
// with a busy-wait of half the page's processor time put in the chart's
// load, the middle of the turns 20.0 to 22.9. On PostgreSQL, where the
// bare queries' own work is a millisecond or two of the client library's,
// a turn strays from 15 to 24: its limit catches a page twice as slow.
constexpr int kFirstPageRoundTrips = 8;
constexpr double kFirstPageSqliteRatio = 18.5;
constexpr double kFirstPagePostgresRatio = 30;
// The round trips of each tab's first showing.
constexpr int kTabRoundTrips[] = {0, 3, 2, 2, 3, 4, 3, 3};

void hospital(Connection& c, int patients)
{
    Transaction t(c);
    const char* last[] = {"SANTOS", "REYES", "CRUZ", "BAUTISTA", "GARCIA", "MENDOZA", "TORRES", "VILLANUEVA", "RAMOS", "AQUINO"};
    c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoRoom (RoomID, Description, RoomClassID, StationID, RoomRate) VALUES ('301', '301', 'C', '3P', 2800)"));
    c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, LastName, FirstName) VALUES ('D1', 'VILLA', 'RAMON')"));
    const QDateTime base(QDate::currentDate().addDays(-30), QTime(8, 0));
    for (int i = 0; i < patients; ++i) {
        const QString hosp = QStringLiteral("H%1").arg(100000 + i);
        const QString id = QStringLiteral("%1").arg(300000 + i);
        c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, Town)"
                                 " VALUES (?, ?, ?, ?, 'F', ?, 'PASIG')"),
                  {hosp, QString::fromLatin1(last[i % 10]) + QString::number(i % 97), QStringLiteral("ANA %1").arg(i), QStringLiteral("CRUZ"),
                   QDateTime(QDate(1950 + i % 60, 1 + i % 12, 1 + i % 28), QTime(0, 0))});
        c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IdNum, HospNum, AdmDate, BillingDate, RoomID, AccountNum, AttendingDr1, PrecautionID)"
                                 " VALUES (?, ?, ?, ?, '301', ?, 'D1', ?)"),
                  {id, hosp, base.addSecs(i * 300), i % 9 == 0 ? QVariant(base.addDays(20)) : QVariant(), hosp, 1 + i % 5});
        if (i % 13 == 0)
            c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatientCashBasis (IdNum, Remarks) VALUES (?, 'CASH ONLY')"), {id});
    }
    // Two years of records of the first patient: earlier admissions and the station's log of them.
    const QString hosp = QStringLiteral("H100000");
    for (int a = 0; a < 24; ++a)
        c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IdNum, HospNum, AdmDate, DcrDate, RoomID, AccountNum) VALUES (?, ?, ?, ?, '301', ?)"),
                  {QStringLiteral("P%1").arg(a), hosp, base.addDays(-730 + a * 30), base.addDays(-727 + a * 30), hosp});
    for (int d = 0; d < 730 * 6; ++d)
        c.execute(QStringLiteral("INSERT INTO STATION..tbStationLogs (Idnum, Transdate, Remarks, UserID, Hostname, StationID) VALUES (?, ?, ?, 'NURSE01', 'WS', 'OR')"),
                  {QStringLiteral("300000"), base.addSecs(-d * 4 * 3600), QStringLiteral("UPDATE VITAL SIGNS: %1").arg(d)});
    // Their requests: twenty in each earlier admission, sixty in this one
    // (processed, resulted, revoked and pending), and this month's vital signs.
    const char* depts[] = {"LB", "XR", "US", "CT"};
    int request = 0;
    for (int a = 0; a <= 24; ++a) {
        const QString id = a < 24 ? QStringLiteral("P%1").arg(a) : QStringLiteral("300000");
        const QDateTime from = a < 24 ? base.addDays(-730 + a * 30) : base;
        for (int r = 0; r < (a < 24 ? 20 : 60); ++r, ++request) {
            const char* status[] = {"X", "X", "R", ""};
            const QString st = QString::fromLatin1(status[r % 4]);
            c.execute(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (RequestNum, HospNum, IDNum, RevenueID, ItemID, Description, "
                                     "Quantity, StationID, UserID, RequestDate, RecordStatus, ProcessBy, ProcessDate, ResultDate) "
                                     "VALUES (?, ?, ?, ?, ?, ?, 1, 'OR', 'N1', ?, ?, ?, ?, ?)"),
                      {QStringLiteral("R%1").arg(request), hosp, id, QString::fromLatin1(depts[r % 4]), QString::number(100 + r % 40),
                       QStringLiteral("EXAMINATION %1").arg(r % 40), from.addSecs(r * 3600), st,
                       st == QLatin1String("X") ? QVariant(QStringLiteral("LAB01")) : QVariant(),
                       st == QLatin1String("X") ? QVariant(from.addSecs(r * 3600 + 1800)) : QVariant(),
                       r % 4 == 0 ? QVariant(from.addSecs(r * 3600 + 7200)) : QVariant()});
        }
    }
    for (int v = 0; v < 30 * 6; ++v)
        c.execute(QStringLiteral("INSERT INTO STATION..TBNURSEVITALSIGNS (IDNUM, TRANSDATE, BP, TEMPERATURE, PULSERATE, RESPRATE, NInitial) "
                                 "VALUES ('300000', ?, '120/80', '36.8', '80', '18', 'N1')"),
                  {base.addSecs(v * 4 * 3600)});
    t.commit();
}

// Every field of every row, as text: what a window reads of an answer.
void drain(RecordSet rs)
{
    for (; !rs.Eof(); rs.MoveNext())
        for (int c = 0; c < rs.FieldCount(); ++c)
            rs.Fields(c).toString();
}

// The chart's first page's bare queries, in its round trips: the settings
// and the Send Requests page's catalogues in one, then the admission's
// package, the admission with its patient, its company, diet, membership,
// package details and rate class; read through the lookups the header
// uses, without the window.
void firstPageQueries(const QString& id)
{
    QList<Connection::Read> reads = hospitalInfoReads();
    for (const char* catalogue : {"STATION..LaboratoryExams", "STATION..XrayExams", "STATION..UltraExams", "STATION..OtherExams"})
        reads += procedures::readsAhead({QString::fromLatin1(catalogue), {}});
    {
        const ReadAhead ahead(db(), reads);
        for (const Connection::Read& r : std::as_const(reads))
            drain(db().open(r.sql, r.params));
    }
    Get_PatientPackage(id, QStringLiteral("I"));
    QString admission = id;
    clsPatientSearch own;
    own.ValidateAdmission(admission);
    Get_PatientCompany(id);
    drain(db().open(QStringLiteral("SELECT tbCoDiet.Diet, tbpatient2.DietID FROM PATIENT_DATA..tbpatient2 AS tbpatient2"
                                   " LEFT OUTER JOIN BUILD_FILE..tbCoDiet AS tbCoDiet ON tbpatient2.DietID = tbCoDiet.DietID"
                                   " WHERE tbpatient2.Idnum = ?"),
                    {id}));
    drain(db().call(QStringLiteral("Station..sp_Get_Patient_ADMTypeMembership"), {id}));
    Get_PatientPackageInfo(id);
    Get_OPDRateType(id);
}

} // namespace

int main(int argc, char** argv)
{
    bench::Program program(argc, argv);
    // Results and the profile are the user's to see.
    program.start(QStringLiteral("NURSE01"), QStringLiteral("|10|11"));
    const int patients = bench::volume(5000, 200);
    hospital(bench::direct(), patients);

    const auto query = [] {
        return bench::timeMs([] {
            db().call(QStringLiteral("STATION..sp_Get_OR_PatientList"), {QStringLiteral("A"), QString(), QString(), QString()});
        });
    };
    frmSearch& list = form<frmSearch>();
    list.Show();
    bench::check(list.MSHFlexList->Rows() == patients + 1,
                 QStringLiteral("the list shows %1 patients, expected %2").arg(list.MSHFlexList->Rows() - 1).arg(patients));
    const auto fill = [&] { return bench::timeMs([&] { list.Command1_Click(); }); };
    const QString listed = QStringLiteral("patient list, %1 admitted patients").arg(patients);
    // A fill timed in turns with its bare query: its figures, what the
    // grid does beyond the query (its own work) and the ratio of the two.
    const auto filled = [&](const QString& what, const bench::Pair& t, const Fill& held) {
        bool met = bench::report(what + QStringLiteral(", its bare query"), t.first, bench::shownOnly(kQueryRoundTrips));
        met = bench::report(what + QStringLiteral(", filled grid"), t.second, {.roundTrips = kQueryRoundTrips + held.roundTrips}) && met;
        met = bench::reportBeyond(what + QStringLiteral(", filled grid beyond its query"), t.second, t.first) && met;
        return bench::reportRatio(what + QStringLiteral(", filled grid against its query"), t.second, t.first, held.sqliteRatio) && met;
    };
    bool within = filled(listed, bench::medianPairMs(11, query, fill), kPlain);

    testdb::owner().execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, value) VALUES ('OREnableNewPrecaution', '1')"));
    gSettings->LoadParameters();
    within = filled(listed + QStringLiteral(" with precaution colours"), bench::medianPairMs(11, query, fill), kColoured) && within;

    // The same colours from the hospital's precaution catalogue.
    testdb::owner().execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, value) VALUES ('UseBuildPrecaution', '1')"));
    for (int p = 1; p <= 4; ++p)
        testdb::owner().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoPrecautions (PrecautionID, Color) VALUES (?, ?)"),
                                {QString::number(p), 0x102030 * p});
    gSettings->LoadParameters();
    const bench::Pair catalogued = bench::medianPairMs(11, query, fill);
    // Every fifth patient's precaution is not in the catalogue: dark cyan.
    int notCatalogued = 0;
    for (int r = 1; r < list.MSHFlexList->Rows(); ++r)
        notCatalogued += list.MSHFlexList->CellBackColor(r, 0) == QColor(0, 128, 128) ? 1 : 0;
    bench::check(notCatalogued == patients / 5,
                 QStringLiteral("%1 patients show the colour of a precaution the catalogue lacks, expected %2").arg(notCatalogued).arg(patients / 5));
    within = filled(listed + QStringLiteral(" with the precaution catalogue's colours"), catalogued, kCatalogued) && within;

    // The chart on the patient with two years of records: from the link to
    // the loaded header and first page; then until the other pages have
    // loaded after the first paint.
    for (int r = 1; r < list.MSHFlexList->Rows(); ++r)
        if (list.AdmissionNumberAt(r) == QLatin1String("300000"))
            list.MSHFlexList->setRow(r);
    bench::check(list.AdmissionNumberAt(list.MSHFlexList->Row()) == QLatin1String("300000"),
                 QStringLiteral("the patient with two years of records is not listed"));
    list.MSHFlexList_Click();
    // From the link to the end of the patient's load (the header and the
    // first page), read when the load's timer has run; the pass of the
    // event loop may go on into the other pages, which the second figure
    // waits for.
    const auto open = [&] {
        const bench::Stopwatch watch;
        form<frmFinal>().Unload();
        list.lblProcedures_Click(0);
        frmFinal& f = form<frmFinal>();
        bench::Figure loaded;
        QObject::connect(f.Timer1, &QTimer::timeout, f.Timer1, [&] { loaded = watch.elapsed(); });
        while (f.Timer1 && f.Timer1->isActive())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        return loaded;
    };
    const auto settle = [] {
        frmFinal& f = form<frmFinal>();
        while (f.isLoaded() && f.OtherPagesDue())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    };
    // The first page timed in turns with its bare queries, so that a page
    // whose own work grows shows as a greater ratio of theirs.
    const bench::Pair first = bench::medianPairMs(
        11, [] { return bench::timeMs([] { firstPageQueries(QStringLiteral("300000")); }); }, open);
    const bench::Figure& chart = first.second;
    const bench::Figure whole = bench::medianMs(5, [&] {
        open();
        settle();
    });
    const QString opened = QStringLiteral("chart opened on a patient with two years of records");
    const QString firstPage = opened + QStringLiteral(", its first page");
    within = bench::report(firstPage + QStringLiteral(", its bare queries"), first.first, bench::shownOnly(kFirstPageRoundTrips)) && within;
    within = bench::report(firstPage, chart, {.sqliteMs = 100, .networkMs = 100, .roundTrips = kFirstPageRoundTrips}) && within;
    within = bench::reportBeyond(firstPage + QStringLiteral(", beyond its bare queries"), chart, first.first) && within;
    within = bench::reportRatio(firstPage + QStringLiteral(" against its bare queries"), chart, first.first, kFirstPageSqliteRatio,
                                kFirstPagePostgresRatio)
        && within;
    within = bench::report(opened + QStringLiteral(", its other pages loaded after the first paint"), whole,
                           {.networkMs = 300, .roundTrips = 15})
        && within;
    // Each tab's first showing right after the opening, before the other
    // pages load: its building and its records.
    static const char* const tabs[] = {"Send Requests", "Nurses Activity Request", "View Results", "Vital Signs",
                                       "Nurses Notes", "Patient Profile", "Clinical Summary", "Schedule Operation"};
    QList<QList<bench::Figure>> perTab(8);
    for (int run = 0; run < (bench::isShort() ? 1 : 5); ++run) {
        open();
        frmFinal& f = form<frmFinal>();
        f.tmrOtherPages->stop();
        for (int tab : {1, 2, 3, 4, 5, 6, 7, 0})
            perTab[tab] << bench::timeMs([&] { f.tabSSTab1->setCurrentIndex(tab); });
    }
    for (int tab = 0; tab < 8; ++tab) {
        bench::report(QStringLiteral("chart tab %1, first showing").arg(QLatin1String(tabs[tab])), bench::median(perTab[tab]), bench::shownOnly(kTabRoundTrips[tab]));
    }
    program.dialogs().verifyDone();
    return bench::verdict(true, within);
}
