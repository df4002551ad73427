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

namespace {

// A value of a row, read as the record set reads its fields.
Field value(const RecordSet& rows, int row, int column) { return Field(QString(), rows.value(row, column)); }

} // namespace

void DrugPickIndex::setRows(RecordSet rows)
{
    m_rows = std::move(rows);
    m_order.clear();
    m_order.reserve(m_rows.RecordCount());
    for (int r = 0; r < m_rows.RecordCount(); ++r)
        m_order.append({value(m_rows, r, 1).toString().toUpper(), r});
    m_ordered = 0;
}

QString DrugPickIndex::code(int row) const { return value(m_rows, row, 0).toString(); }

void DrugPickIndex::orderUpTo(int count) const
{
    if (count <= m_ordered)
        return;
    // By key, rows of one key in the order given. (The row breaks the tie:
    // the standard library's stable sort uses a deprecated buffer.)
    const auto before = [](const Keyed& a, const Keyed& b) {
        const QStringView ka(a.key), kb(b.key);
        return ka < kb || (ka == kb && a.row < b.row);
    };
    if (count >= m_order.size()) {
        std::sort(m_order.begin(), m_order.end(), before);
        m_ordered = int(m_order.size());
        return;
    }
    std::nth_element(m_order.begin(), m_order.begin() + count, m_order.end(), before);
    std::sort(m_order.begin(), m_order.begin() + count, before);
    m_ordered = count;
}

QVector<int> DrugPickIndex::filter(const QString& text, int limit, int* total) const
{
    const QString key = text.trimmed().toUpper();
    QVector<int> out;
    if (key.isEmpty()) {
        // Every row, the first ones shown.
        orderUpTo(limit);
        for (int i = 0; i < std::min(limit, int(m_order.size())); ++i)
            out << m_order.at(i).row;
        if (total)
            *total = int(m_order.size());
        return out;
    }
    orderUpTo(int(m_order.size()));
    int count = 0;
    // An exact code comes first (the list is short by then anyway).
    for (const Keyed& k : std::as_const(m_order)) {
        if (code(k.row).compare(key, Qt::CaseInsensitive) == 0) {
            ++count;
            if (out.size() < limit)
                out << k.row;
        }
    }
    // The names beginning with the text stand together in the list's order.
    auto first = std::lower_bound(m_order.cbegin(), m_order.cend(), key, [](const Keyed& k, const QString& t) { return QStringView(k.key) < QStringView(t); });
    for (auto it = first; it != m_order.cend() && it->key.startsWith(key); ++it) {
        if (code(it->row).compare(key, Qt::CaseInsensitive) == 0)
            continue; // already listed as the code
        ++count;
        if (out.size() < limit)
            out << it->row;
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

QString clsListDrugs::Row_Text(const RecordSet& rows, int row) const
{
    return value(rows, row, 0).toString() + QLatin1Char('\t') + value(rows, row, 1).toString() + QLatin1Char('\t')
        + QString::number(value(rows, row, 2).toDouble(), 'f', 2) + QLatin1Char('\t') + QString::number(value(rows, row, 3).toDouble());
}

RecordSet clsListGeneric::Open_Entries(const QString&)
{
    return db().open(QStringLiteral("SELECT GenericID, GenericName, ClassificationName FROM INVENTORY..tbInvGeneric"));
}

QString clsListGeneric::Row_Text(const RecordSet& rows, int row) const
{
    return value(rows, row, 0).toString() + QLatin1Char('\t') + value(rows, row, 1).toString() + QLatin1Char('\t')
        + value(rows, row, 2).toString();
}

QString DrugPickList::ShowList(const QString& text, bool, const QString& LocationID)
{
    DrugPickIndex index;
    index.setRows(Open_Entries(LocationID));
    int total = 0;
    const QVector<int> start = index.filter(text, kShownRows, &total);
    if (total == 1)
        return index.code(start.first());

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

    auto fill = [&](const QVector<int>& rows, int matching) {
        grid->beginFill();
        grid->clearRows();
        for (int i : rows)
            grid->AddItem(Row_Text(index.rows(), i));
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
