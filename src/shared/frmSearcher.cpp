/*
 * Fills a grid from the caller's query and hands one chosen row back through Valid, Code and
 * Description. Form_Load runs Load_List with Criteria, and Enter in the search box runs it again
 * with the typed text. Grid column 0 stays blank, so the first query field is in column 1 and the
 * second in column 2. The button, a double click and Enter in the grid all end in cmdSelect_Click.
 * The enabled state of cmdSelect doubles as the sign that the list has rows, and m_quiet marks
 * moves made by the program.
 */
#include "shared/frmSearcher.h"
#include "components/keypreview.h"

#include "platform/db/connection.h"
#include "platform/db/likepattern.h"
#include "platform/ui/flexgrid.h"
#include "shared/frmRequestingDoctor.h"
#include "shared/globals.h"
#include "shared/modCommon.h"

#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {
const QString kPlaceholder = QStringLiteral("##");
} // namespace

QWidget* frmSearcher::createWindow()
{
    return new QDialog;
}

void frmSearcher::buildControls(QWidget* w)
{
    auto* dlg = static_cast<QDialog*>(w);
    dlg->resize(460, 420);
    auto* layout = new QVBoxLayout(w);

    lblTitle = addControl<QLabel>(w, "lblTitle");
    QFont big = lblTitle->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.4);
    lblTitle->setFont(big);
    layout->addWidget(lblTitle);
    auto* subRow = new QHBoxLayout;
    lblSTitle = addControl<QLabel>(w, "lblSTitle");
    lblHospital = addControl<QLabel>(w, "lblHospital");
    subRow->addWidget(lblSTitle, 1);
    subRow->addWidget(lblHospital);
    layout->addLayout(subRow);

    txtSearchStr = addControl<QLineEdit>(w, "txtSearchStr");
    layout->addWidget(txtSearchStr);

    fraList = addControl<QGroupBox>(w, "fraList");
    fraList->setTitle(QStringLiteral("Records List"));
    auto* listLayout = new QVBoxLayout(fraList);
    grdDispWindow = addControl<FlexGrid>(fraList, "grdDispWindow");
    listLayout->addWidget(grdDispWindow);
    layout->addWidget(fraList, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cmdSelect = addControl<QPushButton>(w, "cmdSelect");
    cmdSelect->setText(QStringLiteral("SELECT"));
    // An auto-default button in a QDialog would be pressed by Enter typed elsewhere; here Enter is
    // left to eventFilter.
    cmdSelect->setAutoDefault(false);
    cmdCancel = addControl<QPushButton>(w, "cmdCancel");
    cmdCancel->setText(QStringLiteral("CANCEL"));
    cmdCancel->setAutoDefault(false);
    buttons->addWidget(cmdSelect);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);

    connect(cmdSelect.data(), &QPushButton::clicked, this, &frmSearcher::cmdSelect_Click);
    connect(cmdCancel.data(), &QPushButton::clicked, this, &frmSearcher::cmdCancel_Click);
    connect(grdDispWindow.data(), &FlexGrid::DblClick, this, &frmSearcher::selectIfEnabled);
    // Moving to a data row copies its description into the search box, so a later Enter there
    // searches for that description. The header row is left out.
    connect(grdDispWindow.data(), &FlexGrid::EnterCell, this, [this] {
        FlexGrid* grid = grdDispWindow;
        if (!m_quiet && grid && txtSearchStr && grid->isDataRow(grid->Row()))
            txtSearchStr->setText(grid->TextMatrix(grid->Row(), 1));
    });

    // The window sees every key before its controls.
    for (QWidget* child : w->findChildren<QWidget*>())
        child->installEventFilter(this);
}

void frmSearcher::Load_List(const QString& searchText)
{
    // Matches only when the whole query is one procedure name and one placeholder, as in "DB..proc
    // ##". Anything more, such as a second ##, goes down the SQL path.
    static const QRegularExpression procedureCall(QStringLiteral("^\\s*(\\w+\\.\\.\\w+)\\s+##\\s*$"));
    // An empty search text is an empty text, never Null.
    const QString text = searchText.isNull() ? QStringLiteral("") : searchText;
    RecordSet rs;
    const QRegularExpressionMatch call = procedureCall.match(Query);
    if (call.hasMatch()) {
        rs = db().call(call.captured(1), {text});
    } else {
        QString sql = Query;
        QVariantList values;
        // A typed % or _ matches itself where the query matches with LIKE.
        const QString value = sql.contains(QLatin1String("ESCAPE '\\'"), Qt::CaseInsensitive) ? likeEscaped(text) : text;
        // One value is added per placeholder, so both counts agree: "A = ## OR B = ##" becomes "A
        // = ? OR B = ?" with two values. The search resumes at + 1, just past the one-character
        // "?".
        for (int at = sql.indexOf(kPlaceholder); at >= 0; at = sql.indexOf(kPlaceholder, at + 1)) {
            sql.replace(at, kPlaceholder.size(), QStringLiteral("?"));
            values << value;
        }
        rs = db().open(sql, values);
    }

    // The query has already run, so a database error leaves the old rows in place.
    FlexGrid* grid = grdDispWindow;
    // Filling the list is not the user moving in it.
    m_quiet = true;
    grid->beginFill();
    grid->Clear();
    grid->clearRows();
    // The extra column is the blank column 0; field c therefore goes to column c + 1.
    grid->setCols(rs.FieldCount() + 1);
    for (int c = 0; c < rs.FieldCount(); ++c)
        grid->setTextMatrix(0, c + 1, rs.FieldNames().at(c));
    for (int r = 0; r < rs.RecordCount(); ++r) {
        // Each field gets a tab in front, which leaves column 0 empty: "Mercy" and "12" give
        // "\tMercy\t12".
        QString line;
        for (int c = 0; c < rs.FieldCount(); ++c)
            line += QLatin1Char('\t') + rs.value(r, c).toString();
        grid->AddItem(line);
    }
    grid->endFill();
    m_quiet = false;
    cmdSelect->setEnabled(rs.RecordCount() > 0);
}

void frmSearcher::Form_Load()
{
    // Code and Description are not cleared here, so they mean something only when Valid is true.
    Valid = false;
    LoadError.clear();
    try {
        Load_List(Criteria);
    } catch (const std::exception& e) {
        // The text of a database error is replaced by its own Description; other exceptions keep
        // what().
        LoadError = QString::fromUtf8(e.what());
        if (auto* dbe = dynamic_cast<const DbError*>(&e))
            LoadError = dbe->Description();
        Unload();
        return;
    }
    lblHospital->setText(gHospNum);
    window()->setWindowTitle(SearchCaption);
    lblSTitle->setText(SearchCaption);
    lblTitle->setText(SearchCaption);

    FlexGrid* grid = grdDispWindow;
    for (int c = 1; c < grid->Cols(); ++c)
        grid->setCellFontBold(0, c, true);
    m_quiet = true;
    // Row 1 is the first row under the captions and exists only when the query found something.
    if (cmdSelect->isEnabled())
        grid->setRow(1);
    grid->setCol(1);
    m_quiet = false;
    grid->setColWidth(0, 200);
    // A query with one field gives two columns, 0 and 1, so each width is set only if its column
    // exists.
    if (grid->Cols() > 1)
        grid->setColWidth(1, 4150);
    if (grid->Cols() > 2)
        grid->setColWidth(2, 2000);
    txtSearchStr->setText(Criteria);
    txtSearchStr->setFocus();
}

void frmSearcher::Form_Activate()
{
    if (txtSearchStr) {
        txtSearchStr->setFocus();
        txtSearchStr->selectAll();
    }
}

// Double click and Enter in the grid do not pass through the button, so its state has to be tested
// here.
void frmSearcher::selectIfEnabled()
{
    if (cmdSelect && cmdSelect->isEnabled())
        cmdSelect_Click();
}

void frmSearcher::cmdSelect_Click()
{
    if (!isLoaded())
        return;
    FlexGrid* grid = grdDispWindow;
    // On the header row nothing is chosen and the window stays open.
    if (!grid->isDataRow(grid->Row()))
        return;
    // Read the row before Unload, while the grid still exists.
    Code = grid->TextMatrix(grid->Row(), 2);
    Description = grid->TextMatrix(grid->Row(), 1);
    Valid = true;
    Unload();
}

void frmSearcher::cmdCancel_Click()
{
    Valid = false;
    Unload();
}

bool frmSearcher::eventFilter(QObject* watched, QEvent* event)
{
    // A hide that does not come from the window system means the dialog was closed, by its title
    // bar for instance. Minimizing is spontaneous and must not unload the form.
    if (watched == window() && event->type() == QEvent::Hide && !event->spontaneous()) {
        Unload();
        return false;
    }
    if (event->type() == QEvent::KeyPress && isLoaded()
        && (watched == window() || window()->isAncestorOf(qobject_cast<QWidget*>(watched)))) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (key->key() == Qt::Key_Escape) {
            cmdCancel_Click();
            return true;
        }
        // The grid keeps its own keys apart from Enter and Esc; the swallowing and upper-casing
        // below do not apply to it.
        if (watched == grdDispWindow.data()) {
            if (enter) {
                selectIfEnabled();
                return true;
            }
            return Form::eventFilter(watched, event);
        }
        if (qobject_cast<QLineEdit*>(watched) || qobject_cast<QPushButton*>(watched)) {
            if (Is_SwallowedKey(key))
                return true;
            if (watched == txtSearchStr.data()) {
                if (enter) {
                    // The picker has no error trap of its own for a reload:
                    // the common message, and the list stays as it was.
                    try {
                        Load_List(txtSearchStr->text());
                    } catch (const std::exception& e) {
                        Show_Error(e);
                    }
                    // Tested again because the window may be gone once the load and its message
                    // are over.
                    if (txtSearchStr)
                        Focus_Next(txtSearchStr);
                    return true;
                }
                if (key->key() == Qt::Key_Down) {
                    FlexGrid* grid = grdDispWindow;
                    if (cmdSelect->isEnabled()) {
                        // Enters the list at the topmost visible row: with rowAt(0) = 4 and one
                        // fixed row, row 5 is selected. A negative result falls back to row 1.
                        const int top = grid->rowAt(0);
                        grid->setRow(top >= 0 ? top + grid->FixedRows() : 1);
                    }
                    grid->setFocus();
                    return true;
                }
            }
            // Enter on a button also moves the focus on instead of pressing it.
            if (enter) {
                Focus_Next(static_cast<QWidget*>(watched));
                return true;
            }
            // Only single printable characters are converted, so Backspace and the like pass
            // through. A changed character is inserted here and the key consumed, or the
            // lower-case one would be typed as well.
            const QString text = key->text();
            if (auto* box = qobject_cast<QLineEdit*>(watched); box && text.size() == 1 && text.at(0).isPrint()) {
                const int upper = Upper_Key(text.at(0).unicode());
                if (upper != text.at(0).unicode()) {
                    box->insert(QString(QChar(char16_t(upper))));
                    return true;
                }
            }
        }
    }
    return Form::eventFilter(watched, event);
}
