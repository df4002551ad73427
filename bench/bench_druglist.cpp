// The drug pick list over 20,000 items: how long it takes to open (until
// the list shows), as the median of several openings against the median of
// its bare query (the two taken in turns; the list must stay within 1.3x of
// its query), and how long each typed key takes to filter the list and
// show it again (under 50 ms per key).
//
//     bench_druglist        (runs without a display)
#include "benchprogram.h"
#include "components/clsListDrugs.h"
#include "components/drugmaster.h"
#include "platform/db/connection.h"
#include "platform/ui/flexgrid.h"
#include "shared/globals.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>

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

// Types into the list as a user does, timing each key.
QList<double> typeKeys(QDialog* dlg)
{
    QList<double> perKey;
    auto* search = dlg->findChild<QLineEdit*>(QStringLiteral("txtSearch"));
    if (!search)
        bench::fail(QStringLiteral("the pick list has no search box"));
    // The user types into a list that stands painted.
    QCoreApplication::processEvents();
    for (const QString& word : {QStringLiteral("CEFUROX"), QStringLiteral("PARA"), QStringLiteral("M")}) {
        search->clear();
        for (QChar c : word)
            perKey << bench::timeMs([&] {
                search->insert(QString(c)); // as a typed key does
                QCoreApplication::processEvents();
            });
    }
    // Deleting the last letter brings back the longest list.
    perKey << bench::timeMs([&] {
        search->backspace();
        QCoreApplication::processEvents();
    });
    return perKey;
}

} // namespace

int main(int argc, char** argv)
{
    bench::Program program(argc, argv);
    const int items = bench::volume(20000, 500);
    catalogue(items);
    program.start();
    auto* list = qobject_cast<DrugPickList*>(gDrugList);
    if (!list)
        bench::fail(QStringLiteral("the program's pick list is not a drug pick list"));

    // Opened: from the call until the list stands on the screen, its rows
    // shown. The list is then cancelled.
    int shown = 0;
    const auto open = [&] {
        QElapsedTimer e;
        double ms = 0;
        program.dialogs().expectModal(QStringLiteral("frmListDrugs"), [&](QDialog* dlg) {
            ms = e.nsecsElapsed() / 1e6;
            const auto* grid = dlg->findChild<FlexGrid*>(QStringLiteral("grdList"));
            shown = grid ? grid->Rows() - 1 : 0;
            return int(QDialog::Rejected);
        });
        e.start();
        list->ShowList(QString(), false, kDrugKindMedicine);
        return ms;
    };
    const auto query = [&] { return bench::timeMs([&] { list->Open_Entries(kDrugKindMedicine); }); };
    const bench::Pair t = bench::medianPairMs(11, query, open);
    const double ratio = t.second / t.first;
    std::printf("%s: pick list of %d items: query %.1f ms, opened %.1f ms, ratio %.2f (must be at most 1.3)\n", bench::engineName(),
                items, t.first, t.second, ratio);

    QList<double> keys;
    program.dialogs().expectModal(QStringLiteral("frmListDrugs"), [&](QDialog* dlg) {
        keys = typeKeys(dlg);
        return int(QDialog::Rejected);
    });
    list->ShowList(QString(), false, kDrugKindMedicine);
    std::sort(keys.begin(), keys.end());
    const double median = keys.at(keys.size() / 2);
    const double worst = keys.last();
    std::printf("%s: filter per typed key (%lld keys): median %.1f ms, worst %.1f ms (%s)\n", bench::engineName(),
                static_cast<long long>(keys.size()), median, worst, worst < 50 ? "ok, < 50" : "TOO SLOW");
    program.dialogs().verifyDone();
    const bool right = shown == std::min(items, int(DrugPickList::kShownRows));
    if (!right)
        std::fprintf(stderr, "the list showed %d rows\n", shown);
    return bench::verdict(right, ratio <= 1.3 && worst < 50);
}
