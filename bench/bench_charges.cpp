// Charge posting timings: a 60-line charge (half stock, half services)
// saved and posted, and the posted list of a patient with 2,000 lines.
//
//     bench_charges        (runs without a display)
#include "mainwindow/mainlinks.h"
#include "benchdatabase.h"
#include "charges/frmCharge.h"
#include "hospitaldb/hospitaldb.h"
#include "platform/db/connection.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/msgbox.h"
#include "shared/globals.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

double medianMs(int runs, const std::function<void()>& before, const std::function<void()>& f)
{
    QList<double> t;
    for (int i = 0; i < runs; ++i) {
        before();
        QElapsedTimer e;
        e.start();
        f();
        t << e.nsecsElapsed() / 1e6;
    }
    std::sort(t.begin(), t.end());
    return t.at(t.size() / 2);
}

// Answers every question with Yes and signs the re-validation in as NURSE01.
class Answers : public UiSeam {
public:
    int msgBox(const QString&, int, const QString&) override { return vbYes; }
    int showModal(QDialog* dlg) override
    {
        if (dlg->objectName() == QLatin1String("frmTransaction_UserValidation"))
            gValidatedUserID = QStringLiteral("NURSE01");
        return QDialog::Rejected;
    }
};

void catalogue(int items)
{
    Transaction t;
    db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbHospitalInfo (Company, clientname, IsShowAmount, IsPrintChargeSlip) "
                                "VALUES ('Quillmere General', 'QGH', 1, 0)"));
    db().execute(QStringLiteral("INSERT INTO STATION..tbORChargeSlip (Chargeslip) VALUES (1)"));
    db().execute(QStringLiteral("INSERT INTO INVENTORY..tbInvLocation (LocationID, Description, InventoryType) VALUES ('PH1', 'PHARMACY', 'M')"));
    db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoRoom (RoomID, Description, RoomClassID, StationID, RoomRate) "
                                "VALUES ('301', '301', 'C', '3P', 2800)"));
    db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IdNum, HospNum, RoomID) VALUES ('240001', 'H1', '301')"));
    for (int i = 0; i < items; ++i) {
        const QString id = QStringLiteral("%1").arg(100000 + i);
        db().execute(QStringLiteral("INSERT INTO INVENTORY..tbInvMaster (ItemID, ItemName, Description, SellingPriceIn, SellingPriceOut, "
                                    "AverageCost, Status) VALUES (?, ?, '', 100, 110, 50, 0)"),
                     {id, QStringLiteral("ITEM %1").arg(i)});
        db().execute(QStringLiteral("INSERT INTO INVENTORY..tbInvOnHand (LocationID, ItemID, OnHand) VALUES ('PH1', ?, 1000000)"), {id});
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
    BenchDatabase::offscreenUnlessSet();
    QApplication app(argc, argv);
    Register_WindowLinks();
    BenchDatabase database;
    gStationID = QStringLiteral("OR");
    catalogue(200);
    Answers answers;
    setUiSeam(&answers);

    frmCharge& f = form<frmCharge>();
    f.Load();
    ChargePatient p;
    p.txtId = QStringLiteral("240001");
    p.txtPno = QStringLiteral("H1");
    p.txtRoom = QStringLiteral("301");
    p.PatientType = QStringLiteral("I");
    f.Set_Patient(p);
    f.Set_Departments({{QStringLiteral("OR"), QStringLiteral("OR")}, {QStringLiteral("PH"), QStringLiteral("PH")}});

    int run = 0;
    bool posted = true;
    const double save = medianMs(
        7, [&] { fill(f, 60, ++run); },
        [&] { posted = f.Save_Charges() && posted; });
    std::printf("60-line charge saved and posted: %.1f ms (%s)\n", save, save < 300 && posted ? "ok, < 300" : "TOO SLOW or failed");

    // The same patient, brought up to 2,000 posted lines.
    {
        const int posted = db().scalar(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseLogBook WHERE IDNum = '240001'")).toInt() + db().scalar(QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbInvStockCard WHERE IdNum = '240001'")).toInt();
        Transaction t;
        for (int i = 0; i < 2000 - posted; ++i)
            db().execute(QStringLiteral("INSERT INTO STATION..tbNurseLogBook (HospNum, IDNum, ItemID, Description, Quantity, Amount, "
                                        "TransDate, RevenueID, ReferenceNum, StationID, UserID, RecordStatus) "
                                        "VALUES ('H1', '240001', ?, 'SERVICE', 1, 100, GETDATE(), 'OR', ?, 'OR', 'NURSE01', '')"),
                         {QStringLiteral("S%1").arg(i), QStringLiteral("C%1O").arg(i / 20)});
        t.commit();
    }
    int rows = 0;
    const double list = medianMs(
        7, [] {}, [&] {
        f.Load_PostedCharges();
        rows = f.MSHFlexList->Rows() - 1; });
    std::printf("posted list of a patient with %d lines: %.1f ms (%s)\n", rows, list, list < 150 ? "ok, < 150" : "TOO SLOW");
    setUiSeam(nullptr);
    return save < 300 && list < 150 && posted ? 0 : 1;
}
