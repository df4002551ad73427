// Charge posting timings: a 60-line and a 10-line charge (half stock, half
// services) saved and posted, and the posted list of a patient with 2,000
// lines, timed in turns with its bare query: what the list does beyond it
// is its own work, held at the quiet machine's pace. At a workstation's
// 1 ms round trip the 60-line charge must be saved in under 400 ms and the
// 10-line one in under 150 ms, each in 13 round trips whatever its number
// of lines: a round trip more is a save that waits longer at every
// distance, though still well within its milliseconds here.
//
//     bench_charges        (runs without a display)
#include "benchprogram.h"
#include "charges/frmCharge.h"
#include "platform/db/connection.h"
#include "platform/db/procedures.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/msgbox.h"
#include "shared/globals.h"
#include "support/scenario.h"

#include <QDialog>

#include <cstdio>

namespace {

// The posted list reads its lines in one call.
constexpr int kListRoundTrips = 1;
// The posted list's own work beyond its query at the quiet machine's pace,
// on SQLite and PostgreSQL: its 2,000 lines laid into the grid, 7.5 to 8
// ms and 7.5 ms in the least of three turns, quiet or beside a build; the
// grid filled half again as slowly takes 11 ms and more.
constexpr double kListSqliteWorkMs = 9.5;
constexpr double kListPostgresWorkMs = 9;

// Each save asks the user to confirm, has the re-validation signed and asks
// for the operating room's requesting doctor (none is picked).
void expectSave(MessageScript& dialogs)
{
    dialogs.expect(QStringLiteral("Please verify that the items entered are true and correct. \n\rDo you want to proceed in saving these charges?"),
                   vbYes);
    scenario::signAs(dialogs, QStringLiteral("NURSE01"));
    dialogs.expectModal(QStringLiteral("frmRequestingDoctor"), [](QDialog*) { return int(QDialog::Rejected); });
}

void catalogue(Connection& c, int items)
{
    Transaction t(c);
    c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbHospitalInfo (Company, clientname, IsShowAmount, IsPrintChargeSlip) "
                             "VALUES ('Quillmere General', 'QGH', 1, 0)"));
    c.execute(QStringLiteral("INSERT INTO STATION..tbORChargeSlip (Chargeslip) VALUES (1)"));
    c.execute(QStringLiteral("INSERT INTO INVENTORY..tbInvLocation (LocationID, Description, InventoryType) VALUES ('PH1', 'PHARMACY', 'M')"));
    c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoRoom (RoomID, Description, RoomClassID, StationID, RoomRate) "
                             "VALUES ('301', '301', 'C', '3P', 2800)"));
    c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IdNum, HospNum, RoomID) VALUES ('240001', 'H1', '301')"));
    for (int i = 0; i < items; ++i) {
        const QString id = QStringLiteral("%1").arg(100000 + i);
        c.execute(QStringLiteral("INSERT INTO INVENTORY..tbInvMaster (ItemID, ItemName, Description, SellingPriceIn, SellingPriceOut, "
                                 "AverageCost, Status) VALUES (?, ?, '', 100, 110, 50, 0)"),
                  {id, QStringLiteral("ITEM %1").arg(i)});
        c.execute(QStringLiteral("INSERT INTO INVENTORY..tbInvOnHand (LocationID, ItemID, OnHand) VALUES ('PH1', ?, 1000000)"), {id});
    }
    t.commit();
}

void fill(frmCharge& f, int lines, int run)
{
    FlexGrid& g = *f.mshflexEntry;
    g.setRows(lines + 2);
    for (int r = 1; r <= lines; ++r) {
        const bool stock = r % 2 == 1;
        const QStringList cells{QString::number(r), stock ? QStringLiteral("PH") : QStringLiteral("OR"),
                                stock ? QStringLiteral("%1").arg(100000 + r) : QStringLiteral("OR%1-%2").arg(r).arg(run),
                                QStringLiteral("LINE %1").arg(r), QStringLiteral("1"), QStringLiteral("100"), QStringLiteral("100"),
                                stock ? QStringLiteral("PH1") : QString()};
        for (int c = 0; c < cells.size(); ++c)
            g.setTextMatrix(r, c, cells.at(c));
    }
}

} // namespace

int main(int argc, char** argv)
{
    bench::Program program(argc, argv);
    catalogue(bench::direct(), bench::volume(200, 40));
    program.start(QStringLiteral("NURSE01"), QStringLiteral("|3"));
    gStationID = QStringLiteral("OR");

    frmCharge& f = form<frmCharge>();
    f.Load();
    ChargePatient p;
    p.txtId = QStringLiteral("240001");
    p.txtPno = QStringLiteral("H1");
    p.txtRoom = QStringLiteral("301");
    p.PatientType = QStringLiteral("I");
    f.Set_Patient(p);
    f.Set_Departments({{QStringLiteral("OR"), QStringLiteral("OR")}, {QStringLiteral("PH"), QStringLiteral("PH")}});

    // A charge of a long operation and an everyday one; the short mode
    // saves the everyday one alone.
    struct Charge {
        int lines;
        bench::Budget budget;
    };
    QList<Charge> charges{{60, {.sqliteMs = 300, .networkMs = 400, .roundTrips = 13, .sqliteWorkMs = 30, .postgresWorkMs = 22}},
                          {10, {.networkMs = 150, .roundTrips = 13, .sqliteWorkMs = 13.5, .postgresWorkMs = 11.5}}};
    if (bench::isShort())
        charges.removeFirst();
    int run = 0;
    int savedLines = 0;
    bool posted = true;
    bool within = true;
    for (const Charge& charge : charges) {
        const bench::Figure save = bench::medianMs(
            7, [&] { posted = f.Save_Charges() && posted; },
            [&] {
                fill(f, charge.lines, ++run);
                savedLines += charge.lines;
                expectSave(program.dialogs());
            });
        within = bench::report(QStringLiteral("%1-line charge saved and posted").arg(charge.lines), save, charge.budget) && within;
    }
    const int postedLines = db().scalar(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseLogBook WHERE IDNum = '240001'")).toInt()
        + db().scalar(QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbInvStockCard WHERE IdNum = '240001'")).toInt();
    bench::check(posted && postedLines == savedLines,
                 QStringLiteral("%1 lines were posted of the %2 saved").arg(postedLines).arg(savedLines));

    // The same patient, brought up to 2,000 posted lines.
    const int listed = bench::volume(2000, 200);
    {
        Connection& c = bench::direct();
        Transaction t(c);
        for (int i = 0; i < listed - postedLines; ++i)
            c.execute(QStringLiteral("INSERT INTO STATION..tbNurseLogBook (HospNum, IDNum, ItemID, Description, Quantity, Amount, "
                                     "TransDate, RevenueID, ReferenceNum, StationID, UserID, RecordStatus) "
                                     "VALUES ('H1', '240001', ?, 'SERVICE', 1, 100, GETDATE(), 'OR', ?, 'OR', 'NURSE01', '')"),
                      {QStringLiteral("S%1").arg(i), QStringLiteral("C%1O").arg(i / 20)});
        t.commit();
    }
    int rows = 0;
    const auto query = [&] {
        return bench::timeMs([&] {
            for (RecordSet rs = procedures::call(db(), frmCharge::postedChargesCall(p.txtPno, p.txtId)); !rs.Eof(); rs.MoveNext()) {
            }
        });
    };
    const auto load = [&] {
        return bench::timeMs([&] {
            f.Load_PostedCharges();
            rows = f.MSHFlexList->Rows() - 1;
        });
    };
    const bench::Pair list = bench::medianPairMs(9, query, load);
    const QString postedList = QStringLiteral("posted list of a patient with %1 lines").arg(listed);
    within = bench::report(postedList + QStringLiteral(", its bare query"), list.first, bench::shownOnly(kListRoundTrips)) && within;
    within = bench::report(postedList, list.second, {.sqliteMs = 150, .roundTrips = kListRoundTrips}) && within;
    within = bench::report(postedList + QStringLiteral(", beyond its bare query"), bench::beyond(list.second, list.first),
                           {.roundTrips = 0, .sqliteWorkMs = kListSqliteWorkMs, .postgresWorkMs = kListPostgresWorkMs, .held = false})
        && within;
    program.dialogs().verifyDone();
    return bench::verdict(rows == listed, within);
}
