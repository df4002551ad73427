// The drug pick list over 20,000 items: how long each typed key takes to
// filter the list and show it again (the goal: under 50 ms per key), and how
// long the list takes to open.
//
//     bench_druglist        (runs without a display)
#include "mainwindow/mainlinks.h"
#include "benchdatabase.h"
#include "components/clsListDrugs.h"
#include "components/drugmaster.h"
#include "platform/db/connection.h"
#include "platform/ui/msgbox.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>

namespace {

const char* const kWords[] = {"AMOXICILLIN", "PARACETAMOL", "CEFAZOLIN", "METRONIDAZOLE", "KETOROLAC", "OMEPRAZOLE", "TRAMADOL",
                              "CEFUROXIME", "AMPICILLIN", "DEXAMETHASONE", "FUROSEMIDE", "HYDROCORTISONE", "LIDOCAINE", "MORPHINE"};

void catalogue(int items)
{
    Transaction t;
    db().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoRevenueCode (RevenueID, Description, LocationID, StockCardRevenueID) "
                                "VALUES ('PH', 'PHARMACY', 'PH1', 'PH')"));
    for (int i = 0; i < items; ++i) {
        const QString id = QString::number(100000 + i);
        const QString name = QStringLiteral("%1 %2 MG").arg(QLatin1String(kWords[i % 14])).arg(i);
        db().execute(QStringLiteral("INSERT INTO INVENTORY..tbInvMaster (ItemID, ItemName, SellingPriceIn, SellingPriceOut, Status, ItemKind) "
                                    "VALUES (?, ?, 100, 110, 0, '20')"),
                     {id, name});
        db().execute(QStringLiteral("INSERT INTO INVENTORY..tbInvOnHand (LocationID, ItemID, OnHand) VALUES ('PH1', ?, 50)"), {id});
    }
    t.commit();
}

// Types into the list as a user does, timing each key; then cancels.
class Typist : public UiSeam {
public:
    QList<double> perKey;
    double openMs = 0;
    QElapsedTimer opening;
    int showModal(QDialog* dlg) override
    {
        openMs = opening.nsecsElapsed() / 1e6;
        dlg->show();
        auto* search = dlg->findChild<QLineEdit*>(QStringLiteral("txtSearch"));
        for (const QString& word : {QStringLiteral("CEFUROX"), QStringLiteral("PARA"), QStringLiteral("M")}) {
            search->clear();
            for (QChar c : word) {
                QElapsedTimer e;
                e.start();
                search->insert(QString(c)); // as a typed key does
                QApplication::processEvents();
                perKey << e.nsecsElapsed() / 1e6;
            }
        }
        // Deleting the last letter brings back the longest list.
        QElapsedTimer e;
        e.start();
        search->backspace();
        QApplication::processEvents();
        perKey << e.nsecsElapsed() / 1e6;
        return QDialog::Rejected;
    }
};

} // namespace

int main(int argc, char** argv)
{
    BenchDatabase::offscreenUnlessSet();
    QApplication app(argc, argv);
    Register_WindowLinks();
    BenchDatabase database;
    catalogue(20000);
    Typist typist;
    setUiSeam(&typist);
    clsListDrugs list;
    typist.opening.start();
    list.ShowList(QString(), false, kDrugKindMedicine);
    setUiSeam(nullptr);

    QList<double> keys = typist.perKey;
    std::sort(keys.begin(), keys.end());
    const double median = keys.at(keys.size() / 2);
    const double worst = keys.last();
    std::printf("pick list of 20,000 items opened: %.1f ms\n", typist.openMs);
    std::printf("filter per typed key (%lld keys): median %.1f ms, worst %.1f ms (%s)\n", static_cast<long long>(keys.size()), median,
                worst, worst < 50 ? "ok, < 50" : "TOO SLOW");
    return worst < 50 ? 0 : 1;
}
