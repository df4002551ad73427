// The pick lists of the drug and supply master.
#include "components/clsListDrugs.h"
#include "components/clsListGeneric.h"
#include "components/drugmaster.h"

#include "platform/db/connection.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/msgbox.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>

void DrugPickIndex::setEntries(QVector<DrugPickEntry> entries)
{
    for (DrugPickEntry& e : entries)
        e.key = e.name.toUpper();
    // By key, entries of one key in the order given. (The position breaks the
    // tie: the standard library's stable sort uses a deprecated buffer.)
    QVector<int> order(entries.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&entries](int a, int b) {
        const QString& ka = entries.at(a).key;
        const QString& kb = entries.at(b).key;
        return ka < kb || (ka == kb && a < b);
    });
    QVector<DrugPickEntry> sorted;
    sorted.reserve(entries.size());
    for (int i : order)
        sorted.append(std::move(entries[i]));
    m_entries = std::move(sorted);
}

QVector<int> DrugPickIndex::filter(const QString& text, int limit, int* total) const
{
    const QString key = text.trimmed().toUpper();
    QVector<int> out;
    int count = 0;
    // An exact code comes first (the list is short by then anyway).
    if (!key.isEmpty()) {
        for (int i = 0; i < m_entries.size(); ++i) {
            if (m_entries.at(i).code.compare(key, Qt::CaseInsensitive) == 0) {
                ++count;
                if (out.size() < limit)
                    out << i;
            }
        }
    }
    // The names beginning with the text stand together in the sorted list.
    auto first = std::lower_bound(m_entries.cbegin(), m_entries.cend(), key,
                                  [](const DrugPickEntry& e, const QString& k) { return e.key < k; });
    for (auto it = first; it != m_entries.cend() && it->key.startsWith(key); ++it) {
        const int i = int(it - m_entries.cbegin());
        if (!key.isEmpty() && it->code.compare(key, Qt::CaseInsensitive) == 0)
            continue; // already listed as the code
        ++count;
        if (out.size() < limit)
            out << i;
    }
    if (total)
        *total = count;
    return out;
}

RecordSet clsListDrugs::Open_Entries(const QString& LocationID)
{
    const bool byKind = IsDrugKind(LocationID);
    const QString kind = byKind ? LocationID.trimmed() : QString();
    const QString location = byKind ? DrugKindLocation(kind, db()) : LocationID.trimmed();
    return db().open(QStringLiteral("SELECT M.ItemID, M.ItemName, M.SellingPriceIn, H.OnHand "
                                    "FROM INVENTORY..tbInvMaster M "
                                    "LEFT JOIN INVENTORY..tbInvOnHand H ON H.ItemID = M.ItemID AND H.LocationID = ? "
                                    "WHERE ISNULL(M.Status, 0) = 0 AND (? = '' OR ISNULL(M.ItemKind, '') IN ('', ?))"),
                     {location, kind, kind});
}

QVector<DrugPickEntry> clsListDrugs::Load_Entries(const QString& LocationID)
{
    RecordSet rs = Open_Entries(LocationID);
    QVector<DrugPickEntry> out;
    out.reserve(rs.RecordCount());
    for (; !rs.Eof(); rs.MoveNext())
        out.push_back({rs.Fields(QStringLiteral("ItemID")).toString(), rs.Fields(QStringLiteral("ItemName")).toString(),
                       QString::number(rs.Fields(QStringLiteral("SellingPriceIn")).toDouble(), 'f', 2),
                       QString::number(rs.Fields(QStringLiteral("OnHand")).toDouble()), QString()});
    return out;
}

QVector<DrugPickEntry> clsListGeneric::Load_Entries(const QString&)
{
    RecordSet rs = db().open(QStringLiteral("SELECT GenericID, GenericName, ClassificationName FROM INVENTORY..tbInvGeneric"));
    QVector<DrugPickEntry> out;
    out.reserve(rs.RecordCount());
    for (; !rs.Eof(); rs.MoveNext())
        out.push_back({rs.Fields(QStringLiteral("GenericID")).toString(), rs.Fields(QStringLiteral("GenericName")).toString(),
                       rs.Fields(QStringLiteral("ClassificationName")).toString(), QString(), QString()});
    return out;
}

QString DrugPickList::ShowList(const QString& text, bool, const QString& LocationID)
{
    DrugPickIndex index;
    index.setEntries(Load_Entries(LocationID));
    int total = 0;
    const QVector<int> start = index.filter(text, kShownRows, &total);
    if (total == 1)
        return index.entries().at(start.first()).code;

    QDialog dlg;
    dlg.setObjectName(QStringLiteral("frmListDrugs"));
    dlg.setWindowTitle(QStringLiteral("List of Medicines and Supplies"));
    auto* layout = new QVBoxLayout(&dlg);
    auto* search = new QLineEdit(&dlg);
    search->setObjectName(QStringLiteral("txtSearch"));
    search->setText(text.trimmed());
    layout->addWidget(search);
    auto* grid = new FlexGrid(&dlg);
    grid->setObjectName(QStringLiteral("grdList"));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    const bool generic = qobject_cast<clsListGeneric*>(this) != nullptr;
    grid->setFormatString(generic ? QStringLiteral("<Code|<Generic Name|<Classification")
                                  : QStringLiteral("<Item Code|<Brand Name|>Price|>On Hand"));
    layout->addWidget(grid, 1);
    auto* more = new QLabel(&dlg);
    more->setObjectName(QStringLiteral("lblMore"));
    layout->addWidget(more);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("cmdOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cmdCancel"));
    layout->addWidget(buttons);

    auto fill = [&, generic](const QVector<int>& rows, int matching) {
        grid->beginFill();
        grid->clearRows();
        for (int i : rows) {
            const DrugPickEntry& e = index.entries().at(i);
            grid->AddItem(generic ? e.code + QLatin1Char('\t') + e.name + QLatin1Char('\t') + e.price
                                  : e.code + QLatin1Char('\t') + e.name + QLatin1Char('\t') + e.price + QLatin1Char('\t') + e.onHand);
        }
        grid->endFill();
        if (!rows.isEmpty())
            grid->setRow(1);
        more->setText(matching > rows.size()
                          ? QStringLiteral("%1 of %2 items shown; type more letters to narrow the list.").arg(rows.size()).arg(matching)
                          : QString());
    };
    fill(start, total);
    grid->resizeColumnsToContents();
    QObject::connect(search, &QLineEdit::textChanged, &dlg, [&](const QString& typed) {
        int matching = 0;
        const QVector<int> rows = index.filter(typed, kShownRows, &matching);
        fill(rows, matching);
    });

    QString picked;
    auto take = [&] {
        const QString code = grid->TextMatrix(grid->Row(), 0).trimmed();
        if (!code.isEmpty()) {
            picked = code;
            dlg.accept();
        }
    };
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, take);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    QObject::connect(grid, &FlexGrid::DblClick, &dlg, take);
    QObject::connect(search, &QLineEdit::returnPressed, &dlg, take);
    dlg.resize(640, 400);
    if (ShowModal(&dlg) != QDialog::Accepted)
        return QString();
    return picked;
}
