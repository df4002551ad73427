// The drug pick list over 20,000 items: how long it takes to open (until
// the list shows), as the median of several openings against the median of
// its bare query (the two taken in turns; the list must stay within 1.3x of
// its query), and how long each typed key takes to filter the list and
// show it again: the worst key, whichever it is (the first letter, a
// narrowing one, the one that widens the list again), under 50 ms, also
// at ten times the items. Each word typed must leave the list showing its
// matches.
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

// A typed key's time, and which key it was ("CEFUR|O": the key after the text).
struct Key {
    QString label;
    double ms = 0;
};

// How many of the catalogue's items have a name beginning with `word`.
int named(int items, const QString& word)
{
    int n = 0;
    for (int i = 0; i < items; ++i)
        n += QLatin1String(kWords[i % 14]).startsWith(word);
    return n;
}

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

    QList<Key> keys;
    program.dialogs().expectModal(QStringLiteral("frmListDrugs"), [&](QDialog* dlg) {
        keys = typeKeys(dlg, items);
        return int(QDialog::Rejected);
    });
    list->ShowList(QString(), false, kDrugKindMedicine);
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.ms < b.ms; });
    const double median = keys.at(keys.size() / 2).ms;
    const Key& worst = keys.last();
    std::printf("%s: filter per typed key (%lld keys): median %.1f ms, worst %.1f ms at %s (%s)\n", bench::engineName(),
                static_cast<long long>(keys.size()), median, worst.ms, qPrintable(worst.label), worst.ms < 50 ? "ok, < 50" : "TOO SLOW");
    program.dialogs().verifyDone();
    const bool right = shown == std::min(items, int(DrugPickList::kShownRows));
    if (!right)
        std::fprintf(stderr, "the list showed %d rows\n", shown);
    return bench::verdict(right, ratio <= 1.3 && worst.ms < 50);
}
