// Charge posting timings: a 60-line and a 10-line charge (half stock, half
// services) saved and posted, each timed in turns with its bare statements
// (the same rows written for another patient) and its work held as a
// ratio of theirs; and the posted list of a patient with 2,000
// lines, timed in turns with its bare query and with the same rows put
// into a plain Qt model and table: the list's work is held as a ratio of
// the plain table's, both timed on the same machine in the same moments,
// and what each does beyond the query is printed. At a workstation's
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
#include <QStandardItemModel>
#include <QTableView>

#include <cstdio>

namespace {

// The posted list reads its lines in one call.
constexpr int kListRoundTrips = 1;
// The most the posted list's work may be as a ratio of the plain table's
// (each with the same query), on SQLite and on PostgreSQL directly. One
// turn's ratio came out 0.84 to 1.03 and 0.84 to 0.93 on an eight-core
// machine beside builds; with the list's own fill made half again as
// slow, 1.10 to 1.30 and 1.09 to 1.31. The middle of the turns is held.
constexpr double kListSqliteRatio = 1.06;
constexpr double kListPostgresRatio = 1.0;

// The save's bare statements: the slip's number (a write of its own, with
// its commit), the lines' post and its commit, and the posted list.
constexpr int kBareSaveRoundTrips = 5;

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
    // The patient the save's bare statements post for.
    c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IdNum, HospNum, RoomID) VALUES ('240002', 'H2', '301')"));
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

// The save's bare statements: what a save of `lines` lines like fill()'s
// writes and reads, sent without the window for another patient (H2): the
// slip's number drawn, each line's rows (a stock line's card, its stock
// taken and its slip line, a service's charge) posted in one transaction,
// and the patient's posted lines read back as the window's list reads them.
void bareSave(int lines, int run)
{
    Connection& c = db();
    const QString slip = QStringLiteral("B") + c.open(QStringLiteral("UPDATE STATION..tbORChargeSlip SET Chargeslip = ISNULL(Chargeslip, 0) + 1 RETURNING Chargeslip - 1 AS Drawn")).Fields(0).toString();
    const QDateTime now = QDateTime::currentDateTime();
    Transaction t(c);
    for (int r = 1; r <= lines; ++r) {
        const QString line = QStringLiteral("LINE %1").arg(r);
        if (r % 2 == 1) {
            const QString item = QStringLiteral("%1").arg(100000 + r);
            c.post(QStringLiteral("INSERT INTO INVENTORY..tbInvStockCard (HospNum, IdNum, ItemID, TransDate, RefNum, Quantity, Amount, UserID, DosageID, "
                                  "LocationID, RoomID, RevenueID, TransType, PatientType, PackageID, CreditMemoNum, QtyIssued) "
                                  "VALUES ('H2', '240002', ?, ?, ?, '1', '100', 'NURSE01', '', 'PH1', '301', 'PH', '', 'I', NULL, NULL, NULL)"),
                   {item, now, slip});
            c.post(QStringLiteral("UPDATE INVENTORY..tbInvOnHand SET OnHand = OnHand - 1 WHERE LocationID = 'PH1' AND ItemID = ?"), {item});
            c.call(QStringLiteral("STATION..sp_OR_SaveChargePrint"), {item, QStringLiteral("100"), QStringLiteral("1"), QStringLiteral("PH"), line, QStringLiteral("OR"), slip});
        } else {
            c.call(QStringLiteral("STATION..Nurse_AppendCharging"),
                   {QStringLiteral("H2"), QStringLiteral("240002"), QStringLiteral("OR%1-%2").arg(r).arg(run), QStringLiteral("100"), QStringLiteral("1"), now,
                    QStringLiteral("OR"), QStringLiteral("X"), QStringLiteral("NURSE01"), line, QStringLiteral("I"), QStringLiteral("D"),
                    QStringLiteral("301"), QStringLiteral("OR"), QString(), slip, QString(), QString(), QString(), QVariant(), 0});
        }
    }
    t.commit();
    for (RecordSet rs = procedures::call(c, frmCharge::postedChargesCall(QStringLiteral("H2"), QStringLiteral("240002"))); !rs.Eof(); rs.MoveNext()) {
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

    // A charge of a long operation and an everyday one, each with the most
    // its work may be as a ratio of its bare statements' on SQLite and on
    // PostgreSQL directly (the middle of the turns). Beside builds on an
    // eight-core machine one turn's ratio came out 2.9 to 4.1 (60 lines)
    // and 2.6 to 3.7 (10 lines) on SQLite; with a busy-wait of half the
    // save's processor time put in its code, the middle of the turns 4.5 to
    // 4.8 and 3.9. On PostgreSQL, where the bare statements' own work is a
    // few milliseconds of the client library's, a turn strays by half: its
    // limits catch a save twice as slow. The short mode saves the everyday
    // one alone.
    struct Charge {
        int lines;
        bench::Budget budget;
        double sqliteRatio;
        double postgresRatio;
    };
    QList<Charge> charges{{60, {.sqliteMs = 300, .networkMs = 400, .roundTrips = 13}, 4.2, 11},
                          {10, {.networkMs = 150, .roundTrips = 13}, 3.4, 9}};
    if (bench::isShort())
        charges.removeFirst();
    int run = 0;
    int savedLines = 0;
    bool posted = true;
    bool within = true;
    for (const Charge& charge : charges) {
        // The save timed in turns with its bare statements, so that a save
        // whose own work grows shows as a greater ratio of theirs.
        const QList<bench::Figure> t = bench::medianTurnsMs(15, {[&] { return bench::timeMs([&] { bareSave(charge.lines, run); }); }, [&] {
                                                                    fill(f, charge.lines, ++run);
                                                                    savedLines += charge.lines;
                                                                    expectSave(program.dialogs());
                                                                    return bench::timeMs([&] { posted = f.Save_Charges() && posted; }); }});
        const QString saved = QStringLiteral("%1-line charge saved and posted").arg(charge.lines);
        within = bench::report(saved + QStringLiteral(", its bare statements"), t.at(0), bench::shownOnly(kBareSaveRoundTrips)) && within;
        within = bench::report(saved, t.at(1), charge.budget) && within;
        within = bench::reportBeyond(saved + QStringLiteral(", beyond its bare statements"), t.at(1), t.at(0)) && within;
        within = bench::reportRatio(saved + QStringLiteral(" against its bare statements"), t.at(1), t.at(0), charge.sqliteRatio, charge.postgresRatio)
            && within;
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
    // The reference: the same rows read by the same query, every field as
    // text, into a plain model shown by a plain table of the list's size
    // and column widths. Its work is the same kind as the list's (rows
    // read, text made, a model and a view fed), so the two move together
    // from one processor, compiler or load to the next, and a list whose
    // own fill has grown slower shows as a greater ratio of it.
    QTableView plainView;
    QStandardItemModel plainModel;
    plainView.setModel(&plainModel);
    plainView.resize(f.MSHFlexList->size());
    int plainRows = 0;
    const auto plain = [&] {
        return bench::timeMs([&] {
            plainModel.clear();
            for (RecordSet rs = procedures::call(db(), frmCharge::postedChargesCall(p.txtPno, p.txtId)); !rs.Eof(); rs.MoveNext()) {
                QList<QStandardItem*> row;
                for (int c = 0; c < rs.FieldCount(); ++c)
                    row << new QStandardItem(rs.Fields(c).toString());
                plainModel.appendRow(row);
            }
            for (int c = 0; c < plainModel.columnCount(); ++c)
                plainView.setColumnWidth(c, f.MSHFlexList->columnWidth(c));
            plainRows = plainModel.rowCount();
        });
    };
    const QList<bench::Figure> list = bench::medianTurnsMs(15, {query, load, plain});
    bench::check(plainRows == listed, QStringLiteral("the plain table holds %1 lines of %2").arg(plainRows).arg(listed));
    const QString postedList = QStringLiteral("posted list of a patient with %1 lines").arg(listed);
    within = bench::report(postedList + QStringLiteral(", its bare query"), list.at(0), bench::shownOnly(kListRoundTrips)) && within;
    within = bench::report(postedList, list.at(1), {.sqliteMs = 150, .roundTrips = kListRoundTrips}) && within;
    within = bench::report(postedList + QStringLiteral(" in a plain table"), list.at(2), bench::shownOnly(kListRoundTrips)) && within;
    within = bench::reportBeyond(postedList + QStringLiteral(", beyond its bare query"), list.at(1), list.at(0)) && within;
    within = bench::reportBeyond(postedList + QStringLiteral(" in a plain table, beyond its bare query"), list.at(2), list.at(0), false) && within;
    within = bench::reportRatio(postedList + QStringLiteral(" against the plain table"), list.at(1), list.at(2), kListSqliteRatio, kListPostgresRatio)
        && within;
    bench::reportRatio(postedList + QStringLiteral(", beyond its query against the plain table's"), bench::beyond(list.at(1), list.at(0)),
                       bench::beyond(list.at(2), list.at(0)), 0);
    program.dialogs().verifyDone();
    return bench::verdict(rows == listed, within);
}
