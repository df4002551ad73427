// Operation record timings: the operations index of a patient with 50
// posted procedures, each with its record, looked up and listed; and the
// record window opened on one of them (patient header, rooms, the saved
// record with its names and code look-ups), timed in turns with its bare
// queries and its work held as a ratio of theirs. Both must stay under 150 ms on
// SQLite; at a workstation's 1 ms round trip the index must take under
// 20 ms and the window under 100 ms.
//
//     bench_operationrecord        (runs without a display)
#include "benchprogram.h"
#include "components/clsPatientSearch.h"
#include "operationrecord/frmChart.h"
#include "operationrecord/frmPatientIndex.h"
#include "platform/db/connection.h"
#include "platform/ui/flexgrid.h"
#include "shared/globals.h"
#include "shared/modHospitalInfo.h"
#include "support/testowner.h"

#include <cstdio>

namespace {

const QString kHosp = QStringLiteral("H100000");
const QString kId = QStringLiteral("300000");

// 2,000 patients with a posted procedure each, the first with 50; 40
// rooms; every procedure of the first patient with its record.
void hospital(Connection& c, int patients)
{
    Transaction t(c);
    c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, LastName, FirstName) VALUES ('D1', 'VILLA', 'RAMON')"));
    // The user directory is the schema owner's to write.
    testdb::owner().execute(QStringLiteral("INSERT INTO PASSWORD..tbpasswordmain (EmployeeID, LastName, FirstName, MiddleName, OriginalDepartment) "
                                           "VALUES ('N1', 'SANTOS', 'MARIA', 'LUNA', '29')"));
    for (int r = 0; r < 40; ++r)
        c.execute(QStringLiteral("INSERT INTO SCHEDULE..tbORRoom (RoomID, RoomName, SortOrder, Status) VALUES (?, ?, ?, 'Y')"),
                  {r + 1, QStringLiteral("OR-%1").arg(r + 1), r});
    for (int p = 0; p < 200; ++p)
        c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoOtherRevenue (OtherRevenueID, Description, OtherSectionID, SectionID) "
                                 "VALUES (?, ?, 'OR', 'PRC')"),
                  {QStringLiteral("OR%1").arg(p, 3, 10, QLatin1Char('0')), QStringLiteral("PROCEDURE %1").arg(p)});
    c.execute(QStringLiteral("INSERT INTO MEDICARE..TBMEDRVS (NODE_KEY, DESCRIPTION, UNIT) VALUES ('44950', 'APPENDECTOMY', '80')"));
    const QDateTime base(QDate::currentDate().addDays(-30), QTime(8, 0));
    for (int i = 0; i < patients; ++i) {
        const QString hosp = QStringLiteral("H%1").arg(100000 + i);
        const QString id = QStringLiteral("%1").arg(300000 + i);
        c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex) VALUES (?, ?, 'ANA', 'CRUZ', 'F')"),
                  {hosp, QStringLiteral("REYES%1").arg(i)});
        c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IdNum, HospNum, AdmDate, RoomID, AttendingDr1) VALUES (?, ?, ?, '301', 'D1')"),
                  {id, hosp, base});
        const int procedures = i == 0 ? 50 : 1;
        for (int k = 0; k < procedures; ++k) {
            const QString item = QStringLiteral("OR%1").arg((i + k) % 200, 3, 10, QLatin1Char('0'));
            const QString ref = QStringLiteral("S%1-%2").arg(i).arg(k);
            c.execute(QStringLiteral("INSERT INTO STATION..tbNurseLogBook (IDNum, HospNum, RevenueID, ItemID, Description, ReferenceNum, "
                                     "TransDate, RecordStatus) VALUES (?, ?, 'OR', ?, 'PROCEDURE', ?, ?, 'X')"),
                      {id, hosp, item, ref, base.addSecs(k * 3600)});
            if (i == 0) {
                QVariantList v{hosp, id, base, QStringLiteral("N1"), QStringLiteral("D1"), QString(), QString(), QStringLiteral("N1"), QString(),
                               QStringLiteral("N1"), QString(), QStringLiteral("D1"), QStringLiteral("SPINAL"), base, base.addSecs(1800),
                               base.addSecs(3600), item, QStringLiteral("3"), QStringLiteral("Y")};
                for (int n = 0; n < 8; ++n)
                    v << QStringLiteral("Note %1 of the operation, with enough text to be a real note.").arg(n);
                v << QStringLiteral("I") << QStringLiteral("OR") << ref << 0 << base << base.addSecs(600) << QString() << QStringLiteral("Remarks")
                  << QStringLiteral("44950") << base << base.addSecs(7200) << QStringLiteral("OR-1") << QStringLiteral("Findings") << QString()
                  << QString() << QString() << QString() << QString() << QStringLiteral("80") << QString();
                c.call(QStringLiteral("STATION..sp_Save_ORDiagnosis"), v);
            }
        }
    }
    t.commit();
}

// The record window opens in this many round trips, and so do its bare
// queries; the most its work may be as a ratio of theirs on SQLite and on
// PostgreSQL directly (the middle of the turns). Beside builds on an
// eight-core machine the middle of three turns came out up to 17.8 on
// SQLite and 11.6 on PostgreSQL (one turn's 14.4 to 17.3 and 10.9 to
// 14.2); with a busy-wait of half the window's processor time put in its
// opening, 20.4 to 20.7 and 19.0 to 20.4.
constexpr int kOpenRoundTrips = 6;
constexpr double kOpenSqliteRatio = 19;
constexpr double kOpenPostgresRatio = 17;

// Every field of every row, as text: what a window reads of an answer.
void drain(RecordSet rs)
{
    for (; !rs.Eof(); rs.MoveNext())
        for (int c = 0; c < rs.FieldCount(); ++c)
            rs.Fields(c).toString();
}

// The record window's bare queries, without the window: the settings in
// one round trip, the server's date, the admission with its patient, the
// rooms, the saved record with its names, and its scale code.
void openingQueries(const QString& operatingNum)
{
    const QList<Connection::Read> reads = hospitalInfoReads();
    {
        const ReadAhead ahead(db(), reads);
        for (const Connection::Read& r : reads)
            drain(db().open(r.sql, r.params));
    }
    drain(db().open(QStringLiteral("select GETDATE() AS Tdate")));
    QString admission = kId;
    clsPatientSearch own;
    own.ValidateAdmission(admission);
    drain(db().open(QStringLiteral("SELECT RoomName FROM SCHEDULE..tbORRoom WHERE COALESCE(Status, 'Y') = 'Y' ORDER BY SortOrder, RoomID")));
    drain(db().call(QStringLiteral("STATION..sp_Get_ORDiagnosis"), {kHosp, kId, operatingNum}));
    drain(db().open(QStringLiteral("SELECT 1 AS Source, DESCRIPTION, NULL AS UNIT FROM MEDICARE..TBMED_PROCEDURES WHERE RVSCODE = ? "
                                   "UNION ALL SELECT 2, DESCRIPTION, UNIT FROM MEDICARE..TBMEDRVS WHERE NODE_KEY = ? ORDER BY 1"),
                    {QStringLiteral("44950"), QStringLiteral("44950")}));
}

} // namespace

int main(int argc, char** argv)
{
    bench::Program program(argc, argv);
    program.start();
    hospital(bench::direct(), bench::volume(2000, 50));
    gServerDate = QDateTime::currentDateTime();

    frmPatientIndex& index = form<frmPatientIndex>();
    index.Load();
    const bench::Figure list = bench::medianMs(7, [&] {
        index.txtHospNum->setText(kHosp);
        bool cancel = false;
        index.txtHospNum_Validate(cancel);
    });
    const int rows = index.grdAdmissionList->Rows() - 1;
    bench::check(rows == 50, QStringLiteral("the index lists %1 procedures of the patient's 50").arg(rows));
    bool within = bench::report(QStringLiteral("operations index, patient with 50 posted procedures"), list,
                                {.sqliteMs = 150, .networkMs = 20, .roundTrips = 2});

    const QString operatingNum = index.grdAdmissionList->TextMatrix(1, frmPatientIndex::colOperatingNum);
    // Timed in turns with its bare queries, so that a window whose own
    // work grows shows as a greater ratio of theirs.
    const bench::Pair t = bench::medianPairMs(
        11, [&] { return bench::timeMs([&] { openingQueries(operatingNum); }); },
        [&] {
            return bench::timeMs([&] {
                form<frmChart>().Unload();
                form<frmChart>().HospNum = kHosp;
                form<frmChart>().IdNum = kId;
                form<frmChart>().RecordNum = operatingNum;
                form<frmChart>().Load();
            });
        });
    bench::check(form<frmChart>().isLoaded() && !form<frmChart>().txtSurgeon(0)->text().isEmpty(),
                 QStringLiteral("the record did not load"));
    const QString opened = QStringLiteral("record window opened on a saved record");
    within = bench::report(opened + QStringLiteral(", its bare queries"), t.first, bench::shownOnly(kOpenRoundTrips)) && within;
    within = bench::report(opened, t.second, {.sqliteMs = 150, .networkMs = 100, .roundTrips = kOpenRoundTrips}) && within;
    within = bench::reportBeyond(opened + QStringLiteral(", beyond its bare queries"), t.second, t.first) && within;
    within = bench::reportRatio(opened + QStringLiteral(" against its bare queries"), t.second, t.first, kOpenSqliteRatio, kOpenPostgresRatio)
        && within;
    program.dialogs().verifyDone();
    return bench::verdict(true, within);
}
