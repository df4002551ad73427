/*
 * Finds one row of a coded list by number of kind, and leaves its fields in a named record for the
 * caller. Kinds are registered through codesearch::add before a search can use them. SearchListing
 * tries the typed text as an exact code first; failing that, and if it may interact, it opens
 * CodeSearchPicker, whose rows come from listing. Both ways end in take, which refills the record.
 * The SQL is joined from the kind's and scope's parts, while typed text is passed as bound values
 * whose order must follow the question marks.
 */
#include "components/clsCodeSearch.h"

#include "components/codesearchkinds.h"
#include "platform/db/dberror.h"
#include "platform/db/likepattern.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/msgbox.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QVBoxLayout>

// --- the kinds ------------------------------------------------------------

namespace {

// Built on the first call, so a kind added during static initialisation in another source file
// finds the map ready.
QMap<int, CodeSearchKind>& kinds()
{
    static QMap<int, CodeSearchKind> all;
    return all;
}

// The marks a word of a name may follow: "INGUINAL HERNIA", "(REGIONAL
// ENTERITIS)", "POST-OPERATIVE", "STOMACH/CARDIA", "[BOWEL]".
const QStringList& wordStarts()
{
    static const QStringList marks{QStringLiteral(" "), QStringLiteral("("), QStringLiteral("["), QStringLiteral("-"),
                                   QStringLiteral("/")};
    return marks;
}

// "column LIKE ?" tests, joined by OR, that find `word` at the beginning of
// the column or of any word in it; the values join `values`. A typed %, _
// or \ is a letter, not a wildcard.
QString wordTest(const QString& column, const QString& word, QVariantList& values)
{
    // The C++ literal yields a single backslash between the quotes, the escape character of the
    // LIKE pattern.
    const QString test = column + QStringLiteral(" LIKE ? ESCAPE '\\'");
    QStringList tests{test};
    values << likeBeginsWith(word);
    // Each mark adds one test and one value, kept in step. With five marks a word takes six of
    // each: one for the start of the column, five for a word inside it.
    for (const QString& mark : wordStarts()) {
        tests << test;
        values << QLatin1Char('%') + mark + likeBeginsWith(word);
    }
    return QLatin1Char('(') + tests.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

// SELECT ... WHERE <scope> AND <condition> [ORDER BY ...]
QString statement(const CodeSearchKind& kind, const CodeSearchScope& scope, const QString& condition, bool ordered)
{
    // The scope comes first, so its values must come before the condition's. Its brackets keep an
    // OR inside the scope from loosening the AND; a condition holding an OR must bring its own
    // brackets, as listing's does.
    QStringList where;
    if (!scope.where.isEmpty())
        where << QLatin1Char('(') + scope.where + QLatin1Char(')');
    if (!condition.isEmpty())
        where << condition;
    QString sql = kind.select;
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    if (ordered && !kind.orderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + kind.orderBy;
    return sql;
}

} // namespace

void codesearch::add(CodeSearchKind kind)
{
    // Adding a number that is already there replaces the earlier kind.
    kinds().insert(kind.number, std::move(kind));
}

// Gives a pointer into the shared map, not a copy, or null for an unregistered number. An open
// pick list keeps using it, so the kind must stay in place meanwhile.
const CodeSearchKind* codesearch::find(int number)
{
    auto it = kinds().constFind(number);
    return it == kinds().constEnd() ? nullptr : &it.value();
}

// --- the record -------------------------------------------------------------

QString clsCodeSearchRecord::Text(const QString& field) const
{
    const QVariant v = Value(field);
    return v.isNull() ? QString() : v.toString();
}

// --- the pick list ------------------------------------------------------------

namespace {

// The modal list of one kind: a search box that narrows it as the user types,
// the list, Select and Cancel. Enter or a double click picks the current row.
class CodeSearchPicker : public QDialog {
public:
    CodeSearchPicker(clsCodeSearch& search, const CodeSearchKind& kind, const QString& text)
        : m_search(search), m_kind(kind)
    {
        setObjectName(QStringLiteral("frmCodeSearch"));
        setWindowTitle(kind.title);
        resize(620, 440);
        auto* layout = new QVBoxLayout(this);
        auto* searchRow = new QHBoxLayout;
        auto* label = new QLabel(QStringLiteral("Search"), this);
        m_text = new QLineEdit(this);
        m_text->setObjectName(QStringLiteral("txtSearch"));
        label->setBuddy(m_text);
        searchRow->addWidget(label);
        searchRow->addWidget(m_text, 1);
        layout->addLayout(searchRow);
        m_grid = new FlexGrid(this);
        m_grid->setObjectName(QStringLiteral("grdList"));
        layout->addWidget(m_grid, 1);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        m_select = new QPushButton(QStringLiteral("&Select"), this);
        m_select->setObjectName(QStringLiteral("cmdSelect"));
        // Left on, auto-default would let Enter in the search box click a button as well as fire
        // returnPressed.
        m_select->setAutoDefault(false);
        auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
        cancel->setObjectName(QStringLiteral("cmdCancel"));
        cancel->setAutoDefault(false);
        buttons->addWidget(m_select);
        buttons->addWidget(cancel);
        layout->addLayout(buttons);

        connect(m_select, &QPushButton::clicked, this, &CodeSearchPicker::pick);
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        connect(m_grid, &FlexGrid::DblClick, this, &CodeSearchPicker::pick);
        // textEdited fires for the user's typing but not for setText, so the first text set below
        // does not cause a second query.
        connect(m_text, &QLineEdit::textEdited, this, &CodeSearchPicker::reload);
        connect(m_text, &QLineEdit::returnPressed, this, &CodeSearchPicker::pick);
        m_grid->installEventFilter(this);

        m_text->setText(text.trimmed());
        // A database error from this first listing is not caught here, unlike in reload; it passes
        // out through SearchListing to its caller.
        fill(m_search.listing(kind.number, text));
        m_text->setFocus();
    }

    // The picked row, positioned on it; valid after Accepted.
    RecordSet picked() const
    {
        RecordSet rs = m_rows;
        // Record positions count from 1 and m_pickedRow from 0.
        rs.setAbsolutePosition(m_pickedRow + 1);
        return rs;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The grid's Enter is taken before the grid sees it, and returning true ends its handling
        // there.
        if (watched == m_grid && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                pick();
                return true;
            }
        }
        return QDialog::eventFilter(watched, event);
    }

private:
    void reload()
    {
        try {
            fill(m_search.listing(m_kind.number, m_text->text()));
        } catch (const DbError& e) {
            // The list stays as it was; the user may try again or cancel.
            MsgBox(e.Description(), vbCritical, m_kind.title);
        }
    }

    // Shows the rows and keeps them in m_rows in the same order, which is what lets pick turn a
    // grid row into a record.
    void fill(const RecordSet& rs)
    {
        m_rows = rs;
        m_grid->beginFill();
        m_grid->Clear();
        m_grid->clearRows();
        m_grid->setCols(m_kind.columns.size());
        // For each grid column, the index of its field in the result, or -1 when the result has no
        // such field; that column then stays blank.
        QList<int> at;
        for (int c = 0; c < m_kind.columns.size(); ++c) {
            m_grid->setTextMatrix(0, c, m_kind.columns.at(c).heading);
            int found = -1;
            for (int f = 0; f < rs.FieldCount() && found < 0; ++f)
                if (rs.FieldNames().at(f).compare(m_kind.columns.at(c).field, Qt::CaseInsensitive) == 0)
                    found = f;
            at << found;
        }
        for (int r = 0; r < rs.RecordCount(); ++r) {
            QStringList cells;
            for (int c : at)
                cells << (c < 0 ? QString() : rs.value(r, c).toString().trimmed());
            m_grid->AddItem(cells.join(QLatin1Char('\t')));
        }
        m_grid->endFill();
        m_grid->resizeColumnsToContents();
        // The first row is made current, so Enter picks it at once without a move into the grid.
        if (rs.RecordCount() > 0)
            m_grid->setRow(1);
        m_select->setEnabled(rs.RecordCount() > 0);
    }

    void pick()
    {
        // Takes off the heading rows: with one heading row, grid row 3 is index 2, which picked()
        // opens as position 3. The range check matters for Enter and double click, which still
        // arrive when the list is empty and Select is disabled.
        const int row = m_grid->Row() - m_grid->FixedRows();
        if (row < 0 || row >= m_rows.RecordCount())
            return;
        m_pickedRow = row;
        accept();
    }

    clsCodeSearch& m_search;
    const CodeSearchKind& m_kind;
    QLineEdit* m_text = nullptr;
    FlexGrid* m_grid = nullptr;
    QPushButton* m_select = nullptr;
    RecordSet m_rows;
    int m_pickedRow = -1;
};

} // namespace

// --- the component ----------------------------------------------------------

clsCodeSearch::clsCodeSearch() = default;
clsCodeSearch::~clsCodeSearch() = default;

clsCodeSearchRecord* clsCodeSearch::Record(const QString& name)
{
    // Names differing only in case share one record. It is made on first use and later searches
    // refill the same object, so a caller may keep the pointer while the component holds it.
    std::shared_ptr<clsCodeSearchRecord>& r = m_records[name.toLower()];
    if (!r)
        r = std::make_shared<clsCodeSearchRecord>();
    return r.get();
}

bool clsCodeSearch::SearchListing(const QString& searchText, int kind)
{
    return SearchListing(searchText, kind, SearchMode);
}

// True means the kind's record now holds the row found. An unknown kind, no exact code without
// interaction, or a cancelled list gives false and leaves the record's earlier contents.
bool clsCodeSearch::SearchListing(const QString& searchText, int kind, bool interactive)
{
    const CodeSearchKind* k = codesearch::find(kind);
    if (!k)
        return false;
    const QString text = searchText.trimmed();
    // Empty text skips the code lookup and goes on to the full list, if interaction is allowed.
    if (!text.isEmpty()) {
        RecordSet rs = byCode(*k, text);
        if (!rs.Eof()) {
            take(*k, rs);
            return true;
        }
    }
    if (!interactive)
        return false;
    CodeSearchPicker picker(*this, *k, text);
    if (ShowModal(&picker) != QDialog::Accepted)
        return false;
    take(*k, picker.picked());
    return true;
}

// Rows for the pick list, limited by the kind's scope. Empty text adds no condition and so lists
// the whole scope.
RecordSet clsCodeSearch::listing(int kind, const QString& searchText)
{
    const CodeSearchKind* k = codesearch::find(kind);
    if (!k)
        return RecordSet();
    const CodeSearchScope scope = k->scope ? k->scope(*this) : CodeSearchScope();
    // Values are appended in the order their question marks appear: scope, code column, name
    // columns, then words. For "hernia inguinal" with one name column that is 2 + 2 * 6 = 14 after
    // the scope's own.
    QVariantList values = scope.values;
    QString condition;
    const QString text = searchText.trimmed();
    if (!text.isEmpty()) {
        QStringList tests;
        for (const QString& column : QStringList{k->codeColumn} + k->nameColumns) {
            tests << column + QStringLiteral(" LIKE ? ESCAPE '\\'");
            values << likeBeginsWith(text);
        }
        // Every typed word begins a word of one name column, in any order:
        // "hernia inguinal" finds "UNILATERAL INGUINAL HERNIA".
        if (k->matchWords) {
            const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            // The words are joined by AND within a column and the columns by OR, so two words
            // split over two name columns do not match by this test.
            for (const QString& column : k->nameColumns) {
                QStringList all;
                for (const QString& word : words)
                    all << wordTest(column, word, values);
                tests << QLatin1Char('(') + all.join(QStringLiteral(" AND ")) + QLatin1Char(')');
            }
        }
        condition = QLatin1Char('(') + tests.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    }
    return conn().open(statement(*k, scope, condition, true), values);
}

RecordSet clsCodeSearch::byCode(const CodeSearchKind& kind, const QString& code)
{
    // The scope applies here too, so a code outside it is not found even when typed in full.
    const CodeSearchScope scope = kind.scope ? kind.scope(*this) : CodeSearchScope();
    QVariantList values = scope.values;
    values << code;
    return conn().open(statement(kind, scope, kind.codeColumn + QStringLiteral(" = ?"), false), values);
}

void clsCodeSearch::take(const CodeSearchKind& kind, const RecordSet& row)
{
    clsCodeSearchRecord* record = Record(kind.record);
    // Without this, fields of an earlier row that the new one lacks would remain.
    record->clear();
    for (const QString& name : row.FieldNames())
        record->setValue(name, row.Fields(name).Value());
    // The kind's own step runs last, so it can add to or replace the copied fields.
    if (kind.fill)
        kind.fill(*record, row);
}
