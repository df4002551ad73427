/*
 * Lets the user search the PHIC procedures by code or description and pick one, which the caller
 * reads back through the getters. The search text goes from SetKey or the search box into m_key,
 * and each search resets the grid before filling it from the database. Selecting a row copies it
 * into m_code, m_description and m_unit and only hides the window, while closing empties all
 * three.
 */
#include "operationrecord/frmPHICRVS.h"

#include "platform/db/connection.h"
#include "platform/ui/flexgrid.h"
#include "shared/modCommon.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
enum RvsColumn { colKey = 0,
                 colCode = 1,
                 colDescription = 2,
                 colUnit = 3 };
}

QWidget* frmPHICRVS::createWindow()
{
    return new QDialog;
}

void frmPHICRVS::buildControls(QWidget* w)
{
    w->setWindowTitle(QStringLiteral("PHIC (RVS Code)"));
    static_cast<QDialog*>(w)->resize(900, 520);
    auto* layout = new QVBoxLayout(w);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("RVS Code/Description:"), w));
    txtKey = addControl<QLineEdit>(w, "txtKey");
    row->addWidget(txtKey, 1);
    cmdSearch = addControl<QPushButton>(w, "cmdSearch");
    cmdSearch->setText(QStringLiteral("Search"));
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter would then press one
    // of them. Here Enter in the search box belongs to txtKey_KeyPress.
    cmdSearch->setAutoDefault(false);
    row->addWidget(cmdSearch);
    layout->addLayout(row);
    mshflexEntry = addControl<FlexGrid>(w, "mshflexEntry");
    layout->addWidget(mshflexEntry, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cmdSelect = addControl<QPushButton>(w, "cmdSelect");
    cmdSelect->setText(QStringLiteral("&Select"));
    cmdClose = addControl<QPushButton>(w, "cmdClose");
    cmdClose->setText(QStringLiteral("&Close"));
    for (QPushButton* b : {cmdSelect.data(), cmdClose.data()}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    connect(cmdSearch.data(), &QPushButton::clicked, this, &frmPHICRVS::cmdSearch_Click);
    connect(cmdSelect.data(), &QPushButton::clicked, this, &frmPHICRVS::cmdSelect_Click);
    connect(cmdClose.data(), &QPushButton::clicked, this, &frmPHICRVS::cmdClose_Click);
    connect(mshflexEntry.data(), &FlexGrid::DblClick, this, &frmPHICRVS::mshflexEntry_DblClick);
    txtKey->installEventFilter(this);
}

void frmPHICRVS::SetKey(const QString& key)
{
    // Form_Load searches with m_key, so the key has to be stored before the window is loaded.
    m_key = key;
    Load();
    txtKey->setText(key);
}

void frmPHICRVS::Form_Load()
{
    // Closing the window from its frame chooses nothing.
    m_code.clear();
    m_description.clear();
    m_unit.clear();
    txtKey->setText(m_key);
    Format_RVSGrid();
    try {
        Search_RVSCodes();
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

void frmPHICRVS::Format_RVSGrid()
{
    FlexGrid* g = mshflexEntry;
    g->clearRows();
    g->setCols(4);
    // Row 0 holds the headings and row 1 stays empty until a search fills it. A search that finds
    // nothing or fails to open leaves the grid like this, without the earlier results.
    g->setRows(2);
    g->setTextMatrix(0, colCode, QStringLiteral("PHIC Code"));
    g->setTextMatrix(0, colDescription, QStringLiteral("Description"));
    g->setTextMatrix(0, colUnit, QStringLiteral("Unit"));
    g->setColWidth(colKey, 0);
    g->setColWidth(colCode, 1100);
    g->setColWidth(colDescription, 10000);
    g->setColWidth(colUnit, 800);
}

void frmPHICRVS::Search_RVSCodes()
{
    QString sql = QStringLiteral("SELECT MP.RVSCODE, MP.DESCRIPTION, MP.PACKAGEID, RVS.UNIT FROM MEDICARE..TBMED_PROCEDURES MP "
                                 "LEFT OUTER JOIN MEDICARE..TBMEDRVS RVS ON RVS.NODE_KEY = MP.RVSCODE ");
    QVariantList values;
    // A blank key adds no WHERE clause, so the whole procedure table is listed.
    if (!m_key.trimmed().isEmpty()) {
        QString like = m_key;
        // The backslash must be escaped first, or the ones added for % and _ would be doubled. The
        // outer wildcards come last so that they stay active: the key 50% becomes %50\%%, which
        // finds the literal text "50%" anywhere.
        like.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
        like.replace(QLatin1Char('%'), QLatin1String("\\%"));
        like.replace(QLatin1Char('_'), QLatin1String("\\_"));
        like = QLatin1Char('%') + like + QLatin1Char('%');
        sql += QStringLiteral("WHERE MP.RVSCODE LIKE ? ESCAPE '\\' OR MP.DESCRIPTION LIKE ? ESCAPE '\\' ");
        values << like << like;
    }
    sql += QStringLiteral("ORDER BY MP.RVSCODE");
    RecordSet rs = db().open(sql, values);
    if (rs.Eof()) {
        MsgBox(QStringLiteral("Sorry, no match for code or description was found."), vbInformation, QStringLiteral("Notification"));
        return;
    }
    FlexGrid* g = mshflexEntry;
    g->beginFill();
    // One row for the headings and one empty row at the end: 3 records give 5 rows, with data in
    // rows 1 to 3.
    g->setRows(rs.RecordCount() + 2);
    int row = 1;
    for (; !rs.Eof(); rs.MoveNext(), ++row) {
        g->setTextMatrix(row, colCode, rs.Fields(QStringLiteral("RVSCODE")).toString());
        // The capitals are not just for display: cmdSelect_Click reads the description back from
        // the grid, so the caller gets it in this form too.
        g->setTextMatrix(row, colDescription, rs.Fields(QStringLiteral("DESCRIPTION")).toString().toUpper());
        g->setTextMatrix(row, colUnit, rs.Fields(QStringLiteral("UNIT")).toString());
    }
    g->endFill();
}

void frmPHICRVS::cmdSearch_Click()
{
    // The search reads m_key and not the box, so the typed text is copied over first.
    m_key = txtKey->text();
    Format_RVSGrid();
    try {
        Search_RVSCodes();
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

void frmPHICRVS::cmdSelect_Click()
{
    FlexGrid* g = mshflexEntry;
    const int row = g->Row();
    // The heading row is never a choice. Selecting the empty last row gives an empty code, which
    // the caller sees as no choice.
    if (row >= 1 && row < g->Rows()) {
        m_code = g->TextMatrix(row, colCode);
        m_description = g->TextMatrix(row, colDescription);
        m_unit = g->TextMatrix(row, colUnit);
    }
    // Hidden, not unloaded: the caller still has to read the choice and then unloads the window
    // itself.
    Hide();
}

// A double-clicked code is chosen as with "Select".
void frmPHICRVS::mshflexEntry_DblClick()
{
    cmdSelect_Click();
}

void frmPHICRVS::cmdClose_Click()
{
    m_code.clear();
    m_description.clear();
    m_unit.clear();
    Unload();
}

void frmPHICRVS::Form_QueryUnload(bool& cancel)
{
    Q_UNUSED(cancel);
}

bool frmPHICRVS::eventFilter(QObject* watched, QEvent* event)
{
    // The type is tested before the cast, as only key events may be treated as QKeyEvent.
    if (watched == txtKey.data() && event->type() == QEvent::KeyPress && txtKey_KeyPress(static_cast<QKeyEvent*>(event)))
        return true;
    return Form::eventFilter(watched, event);
}

bool frmPHICRVS::txtKey_KeyPress(QKeyEvent* key)
{
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        cmdSearch_Click();
        return true;
    }
    // A typed "a" is replaced by "A" and the original key is dropped. Digits equal their own upper
    // case, so they pass on to the box as usual.
    if (!key->text().isEmpty() && key->text() != key->text().toUpper()) {
        txtKey->insert(key->text().toUpper());
        return true;
    }
    return false;
}
