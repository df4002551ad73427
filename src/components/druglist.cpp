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
#include <iterator>
#include <numeric>
#include <optional>

namespace {

// A value of a row, read as the record set reads its fields.
Field value(const RecordSet& rows, int row, int column) { return Field(QString(), rows.value(row, column)); }

// A value's text as the record set reads it; a text value is shared as it
// is, which spares the index a conversion per row of a long list.
QString text(const RecordSet& rows, int row, int column)
{
    const QVariant& v = rows.value(row, column);
    if (v.typeId() == QMetaType::QString)
        return *static_cast<const QString*>(v.constData());
    return value(rows, row, column).toString();
}

// Units of a text packed four to a number, the first in the highest bits.
constexpr int kPackedUnits = 4;

// The first `kPackedUnits` units of `s` packed, a shorter text padded with
// zeros.
quint64 packed(QStringView s)
{
    quint64 h = 0;
    for (int i = 0; i < kPackedUnits; ++i)
        h = (h << 16) | (i < s.size() ? s[i].unicode() : 0u);
    return h;
}

// The bits of a packed number that hold its first `units` units.
quint64 packedMask(qsizetype units)
{
    return units >= kPackedUnits ? ~quint64(0) : ~(~quint64(0) >> (16 * units));
}

constexpr qsizetype kHeadUnits = qsizetype(DrugPickIndex::Head::kParts) * kPackedUnits;

DrugPickIndex::Head makeHead(QStringView s)
{
    DrugPickIndex::Head h;
    for (int p = 0; p < DrugPickIndex::Head::kParts; ++p)
        h.parts[p] = packed(s.sliced(std::min(s.size(), qsizetype(p) * kPackedUnits)));
    h.length = int(s.size());
    return h;
}

// Whether the text of head `h` begins with the text of `want`, as far as
// the heads hold them (the whole answer for a `want` within the head).
bool beginsWith(const DrugPickIndex::Head& h, const DrugPickIndex::Head& want)
{
    if (h.length < want.length)
        return false;
    for (int p = 0; p < DrugPickIndex::Head::kParts; ++p) {
        const qsizetype units = want.length - qsizetype(p) * kPackedUnits;
        if (units <= 0)
            break;
        if ((h.parts[p] ^ want.parts[p]) & packedMask(units))
            return false;
    }
    return true;
}

// The first units of `s` packed, each folded as QString's comparison
// ignoring case folds it, so that two texts equal ignoring case pack
// alike; none for a text with a surrogate, which that comparison folds by
// its pair.
std::optional<quint64> foldedHead(QStringView s)
{
    quint64 h = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        char16_t u = s[i].unicode();
        if (QChar::isSurrogate(u))
            return std::nullopt;
        if (i >= kPackedUnits)
            continue;
        if (u < 0x80)
            u = (u >= u'A' && u <= u'Z') ? char16_t(u + (u'a' - u'A')) : u;
        else
            u = char16_t(QChar::toCaseFolded(char32_t(u)));
        h |= quint64(u) << (16 * (kPackedUnits - 1 - i));
    }
    return h;
}

} // namespace

void DrugPickIndex::setRows(RecordSet rows)
{
    m_rows = std::move(rows);
    const int n = m_rows.RecordCount();
    // Sized once and written in place: a long list is read row by row here
    // while the user waits for it to open.
    m_keys.fill(QString(), n);
    m_heads.fill(Head(), n);
    m_leads.fill(0, n);
    m_codeHeads.fill(0, n);
    m_codeLengths.fill(-1, n);
    m_otherCodes.clear();
    QString* keys = m_keys.data();
    Head* heads = m_heads.data();
    quint64* leads = m_leads.data();
    quint64* codeHeads = m_codeHeads.data();
    int* codeLengths = m_codeLengths.data();
    for (int r = 0; r < n; ++r) {
        keys[r] = text(m_rows, r, 1).toUpper();
        heads[r] = makeHead(keys[r]);
        leads[r] = heads[r].parts[0];
        const QString code = text(m_rows, r, 0);
        if (const std::optional<quint64> folded = foldedHead(code)) {
            codeHeads[r] = *folded;
            codeLengths[r] = int(code.size());
        } else {
            m_otherCodes.append(r);
        }
    }
    m_first.clear();
    m_firstLimit = -1;
    m_prefixed.clear();
    m_havePrefix = false;
}

QString DrugPickIndex::code(int row) const { return text(m_rows, row, 0); }

bool DrugPickIndex::before(int a, int b) const
{
    const Head& ha = m_heads.at(a);
    const Head& hb = m_heads.at(b);
    if (ha.parts != hb.parts)
        return ha.parts < hb.parts;
    if (ha.length <= kHeadUnits && hb.length <= kHeadUnits) {
        // Both names whole in their heads: the shorter one begins the other.
        return ha.length < hb.length || (ha.length == hb.length && a < b);
    }
    const QStringView ka(m_keys.at(a)), kb(m_keys.at(b));
    return ka < kb || (ka == kb && a < b);
}

QVector<int> DrugPickIndex::firstInOrder(QVector<int>& rows, int limit) const
{
    const auto less = [this](int a, int b) { return before(a, b); };
    if (limit < rows.size()) {
        std::nth_element(rows.begin(), rows.begin() + limit, rows.end(), less);
        rows.resize(limit);
    }
    std::sort(rows.begin(), rows.end(), less);
    return rows;
}

QVector<int> DrugPickIndex::codesEqualTo(const QString& key) const
{
    const auto equal = [&](int r) { return code(r).compare(key, Qt::CaseInsensitive) == 0; };
    QVector<int> found;
    const std::optional<quint64> want = foldedHead(key);
    if (!want) {
        for (int r = 0; r < m_codeLengths.size(); ++r)
            if (equal(r))
                found.append(r);
        return found;
    }
    for (int r = 0; r < m_codeLengths.size(); ++r)
        if (m_codeLengths.at(r) == key.size() && m_codeHeads.at(r) == *want && equal(r))
            found.append(r);
    std::copy_if(m_otherCodes.cbegin(), m_otherCodes.cend(), std::back_inserter(found), equal);
    std::sort(found.begin(), found.end());
    return found;
}

const QVector<int>& DrugPickIndex::namesBeginningWith(const QString& key) const
{
    if (m_havePrefix && key == m_prefix)
        return m_prefixed;
    const Head want = makeHead(key);
    const auto begins = [&](int r) {
        return beginsWith(m_heads.at(r), want) && (key.size() <= kHeadUnits || m_keys.at(r).startsWith(key));
    };
    QVector<int> found;
    if (m_havePrefix && key.startsWith(m_prefix)) {
        // A longer text: its rows are among those of the text before it.
        std::copy_if(m_prefixed.cbegin(), m_prefixed.cend(), std::back_inserter(found), begins);
    } else {
        // Every row: the first units alone, side by side, turn most away.
        const quint64 leadMask = packedMask(key.size());
        const quint64 lead = want.parts[0] & leadMask;
        const quint64* leads = m_leads.constData();
        for (int r = 0; r < m_leads.size(); ++r)
            if ((leads[r] & leadMask) == lead && begins(r))
                found.append(r);
    }
    m_prefix = key;
    m_prefixed = std::move(found);
    m_havePrefix = true;
    return m_prefixed;
}

QVector<int> DrugPickIndex::filter(const QString& text, int limit, int* total) const
{
    const QString key = text.trimmed().toUpper();
    limit = std::max(limit, 0);
    if (key.isEmpty()) {
        // Every row, the first ones shown.
        if (m_firstLimit != limit) {
            QVector<int> all(m_keys.size());
            std::iota(all.begin(), all.end(), 0);
            m_first = firstInOrder(all, limit);
            m_firstLimit = limit;
        }
        if (total)
            *total = int(m_keys.size());
        return m_first;
    }
    // An exact code comes first (the list is short by then anyway).
    QVector<int> byCode = codesEqualTo(key);
    QVector<int> byName;
    for (int r : namesBeginningWith(key))
        if (!std::binary_search(byCode.cbegin(), byCode.cend(), r)) // already listed as the code
            byName.append(r);
    const int count = int(byCode.size() + byName.size());
    QVector<int> out = firstInOrder(byCode, limit);
    if (out.size() < limit)
        out += firstInOrder(byName, limit - int(out.size()));
    if (total)
        *total = count;
    return out;
}

RecordSet clsListDrugs::Open_Entries(const QString& LocationID)
{
    const bool byKind = IsDrugKind(LocationID);
    const QString kind = byKind ? LocationID.trimmed() : QString();
    const QString location = byKind ? DrugKindLocation(kind, db()) : LocationID.trimmed();
    // The filter is written without ISNULL, whose result the server cannot
    // estimate: it would take the list for a few rows and look each one's
    // count up in turn instead of joining the two tables at once.
    return db().open(QStringLiteral("SELECT M.ItemID, M.ItemName, M.SellingPriceIn, H.OnHand "
                                    "FROM INVENTORY..tbInvMaster M "
                                    "LEFT JOIN INVENTORY..tbInvOnHand H ON H.ItemID = M.ItemID AND H.LocationID = ? "
                                    "WHERE (M.Status IS NULL OR M.Status = 0) AND (? = '' OR M.ItemKind IS NULL OR M.ItemKind IN ('', ?))"),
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
