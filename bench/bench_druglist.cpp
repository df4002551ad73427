// The drug pick list over 20,000 items: how long it takes to open (until
// the list shows), as the median of several openings against the median of
// its bare query (the two taken in turns; on SQLite the list must stay
// within 1.3x of its query), and how long each typed key takes to filter
// the list and show it again (the median of five passes; under 50 ms per
// key on SQLite).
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

// How many of the catalogue's items have a name beginning with `word`.
int named(int items, const QString& word)
{
    int n = 0;
    for (int i = 0; i < items; ++i)
        n += QLatin1String(kWords[i % 14]).startsWith(word);
    return n;
}

// A typed key's figure, and which key it was ("CEFUR|O": the key after the text).
struct Key {
    QString label;
    bench::Figure figure;
};

// Types into the list as a user does, timing each key; checks what the
// list shows after each word.
QList<Key> typeKeys(QDialog* dlg, int items)
{
    QList<Key> perKey;
    auto* search = dlg->findChild<QLineEdit*>(QStringLiteral("txtSearch"));
    const auto* grid = dlg->findChild<FlexGrid*>(QStringLiteral("grdList"));
    if (!search || !grid)
        bench::fail(QStringLiteral("the pick list has no search box or no list"));
    const auto shows = [&](const QString& word, int matching) {
        const int rows = grid->Rows() - 1;
        bench::check(rows == std::min(matching, int(DrugPickList::kShownRows)) && grid->TextMatrix(1, 1).startsWith(word),
                     QStringLiteral("after \"%1\" the list shows %2 rows from %3").arg(word).arg(rows).arg(grid->TextMatrix(1, 1)));
    };
    // The user types into a list that stands painted.
    QCoreApplication::processEvents();
    for (const QString& word : {QStringLiteral("CEFUROX"), QStringLiteral("PARA"), QStringLiteral("M")}) {
        search->clear();
        QCoreApplication::processEvents();
        for (QChar c : word)
            perKey << Key{search->text() + QLatin1Char('|') + c, bench::timeMs([&] {
                              search->insert(QString(c)); // as a typed key does
                              QCoreApplication::processEvents();
                          })};
        shows(word, named(items, word));
    }
    // Deleting the last letter brings back the longest list.
    perKey << Key{search->text() + QStringLiteral("|backspace"), bench::timeMs([&] {
                      search->backspace();
                      QCoreApplication::processEvents();
                  })};
    shows(QString(), items);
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
    bool within = bench::report(what + QStringLiteral(", its bare query"), t.first, bench::shownOnly(2));
    within = bench::report(what + QStringLiteral(" opened"), t.second, {.roundTrips = 2}) && within;
    within = bench::reportBeyond(what + QStringLiteral(" opened, beyond its query"), t.second, t.first) && within;
    within = bench::reportRatio(what + QStringLiteral(" opened against its query"), t.second, t.first, 1.3) && within;

    // Each key is typed in several passes and its figure is the median of
    // them: the worst key is then the slowest key, not one moment the
    // machine was busy.
    QList<Key> keys;
    program.dialogs().expectModal(QStringLiteral("frmListDrugs"), [&](QDialog* dlg) {
        QList<QList<Key>> passes;
        for (int pass = 0; pass < (bench::isShort() ? 1 : 5); ++pass)
            passes << typeKeys(dlg, items);
        for (qsizetype k = 0; k < passes.first().size(); ++k) {
            QList<bench::Figure> figures;
            for (const QList<Key>& typed : passes)
                figures << typed.at(k).figure;
            keys << Key{passes.first().at(k).label, bench::median(figures)};
        }
        return int(QDialog::Rejected);
    });
    list->ShowList(QString(), false, kDrugKindMedicine);
    QList<bench::Figure> figures;
    for (const Key& k : keys)
        figures << k.figure;
    const Key worst = *std::max_element(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.figure.ms < b.figure.ms; });
    const QString filter = QStringLiteral("filter per typed key (%1 keys)").arg(keys.size());
    within = bench::report(filter + QStringLiteral(", median"), bench::median(figures), bench::shownOnly(0)) && within;
    std::printf("  (the worst key: %s)\n", qPrintable(worst.label));
    within = bench::report(filter + QStringLiteral(", worst"), worst.figure, {.sqliteMs = 50, .roundTrips = 0}) && within;
    program.dialogs().verifyDone();
    bench::check(shown == std::min(items, int(DrugPickList::kShownRows)), QStringLiteral("the list showed %1 rows").arg(shown));
    return bench::verdict(true, within);
}
