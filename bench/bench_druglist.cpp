// The drug pick list over 20,000 items: how long it takes to open (until
// the list shows), as the median of several openings against the median of
// its bare query (the two taken in turns; on SQLite the list must stay
// within 1.3x of its query), and how long each typed key takes to filter
// the list and show it again (under 50 ms per key on SQLite).
//
//     bench_druglist        (runs without a display)
#include "benchprogram.h"
#include "components/clsListDrugs.h"
#include "components/drugmaster.h"
#include "platform/db/connection.h"
#include "platform/ui/flexgrid.h"
#include "shared/globals.h"

#include <QDialog>
#include <QLineEdit>

#include <algorithm>
#include <optional>

namespace {

const char* const kWords[] = {"AMOXICILLIN", "PARACETAMOL", "CEFAZOLIN", "METRONIDAZOLE", "KETOROLAC", "OMEPRAZOLE", "TRAMADOL",
                              "CEFUROXIME", "AMPICILLIN", "DEXAMETHASONE", "FUROSEMIDE", "HYDROCORTISONE", "LIDOCAINE", "MORPHINE"};

void catalogue(Connection& c, int items)
{
    Transaction t(c);
    c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoRevenueCode (RevenueID, Description, LocationID, StockCardRevenueID) "
                             "VALUES ('PH', 'PHARMACY', 'PH1', 'PH')"));
    for (int i = 0; i < items; ++i) {
        const QString id = QString::number(100000 + i);
        const QString name = QStringLiteral("%1 %2 MG").arg(QLatin1String(kWords[i % 14])).arg(i);
        c.execute(QStringLiteral("INSERT INTO INVENTORY..tbInvMaster (ItemID, ItemName, SellingPriceIn, SellingPriceOut, Status, ItemKind) "
                                 "VALUES (?, ?, 100, 110, 0, '20')"),
                  {id, name});
        c.execute(QStringLiteral("INSERT INTO INVENTORY..tbInvOnHand (LocationID, ItemID, OnHand) VALUES ('PH1', ?, 50)"), {id});
    }
    t.commit();
}

// Types into the list as a user does, timing each key.
QList<bench::Figure> typeKeys(QDialog* dlg)
{
    QList<bench::Figure> perKey;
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
    catalogue(bench::direct(), items);
    program.start();
    auto* list = qobject_cast<DrugPickList*>(gDrugList);
    if (!list)
        bench::fail(QStringLiteral("the program's pick list is not a drug pick list"));

    // Opened: from the call until the list stands on the screen, its rows
    // shown. The list is then cancelled.
    int shown = 0;
    const auto open = [&] {
        std::optional<bench::Stopwatch> watch;
        bench::Figure ms;
        program.dialogs().expectModal(QStringLiteral("frmListDrugs"), [&](QDialog* dlg) {
            ms = watch->elapsed();
            const auto* grid = dlg->findChild<FlexGrid*>(QStringLiteral("grdList"));
            shown = grid ? grid->Rows() - 1 : 0;
            return int(QDialog::Rejected);
        });
        watch.emplace();
        list->ShowList(QString(), false, kDrugKindMedicine);
        return ms;
    };
    const auto query = [&] { return bench::timeMs([&] { list->Open_Entries(kDrugKindMedicine); }); };
    const bench::Pair t = bench::medianPairMs(11, query, open);
    const QString what = QStringLiteral("pick list of %1 items").arg(items);
    bool within = bench::report(what + QStringLiteral(", its bare query"), t.first, bench::kShownOnly);
    within = bench::report(what + QStringLiteral(" opened"), t.second, {}) && within;
    within = bench::reportRatio(what + QStringLiteral(" opened against its query"), t.second / t.first, 1.3) && within;

    QList<bench::Figure> keys;
    program.dialogs().expectModal(QStringLiteral("frmListDrugs"), [&](QDialog* dlg) {
        keys = typeKeys(dlg);
        return int(QDialog::Rejected);
    });
    list->ShowList(QString(), false, kDrugKindMedicine);
    const QString filter = QStringLiteral("filter per typed key (%1 keys)").arg(keys.size());
    const bench::Figure worst = *std::max_element(keys.begin(), keys.end(), [](const bench::Figure& a, const bench::Figure& b) { return a.ms < b.ms; });
    within = bench::report(filter + QStringLiteral(", median"), bench::median(keys), bench::kShownOnly) && within;
    within = bench::report(filter + QStringLiteral(", worst"), worst, {.sqliteMs = 50}) && within;
    program.dialogs().verifyDone();
    bench::check(shown == std::min(items, int(DrugPickList::kShownRows)), QStringLiteral("the list showed %1 rows").arg(shown));
    return bench::verdict(true, within);
}
