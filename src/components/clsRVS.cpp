/*
 * Runs a modal pick list over the relative value scale and hands the chosen row back through the
 * object's public members. List() builds the dialog and searches once before showing it; after
 * that, Enter in the search box searches again. Each search stores the typed text in SearchText
 * and has fill() query the table and rebuild the grid. A choice is read back out of the grid's
 * cells, not from the database, so the grid's columns and the members must stay in step.
 */
#include "components/clsRVS.h"

#include "platform/db/connection.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/guard.h"
#include "platform/ui/msgbox.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// These positions must follow the column order of the format string in fill(), since choose() in
// List() reads the cells back by the same numbers.
enum RvsColumn { colCode = 0,
                 colDescription = 1,
                 colPoints = 2 };

// Fills the grid with the scale's codes whose code or description contains
// the text (every code for an empty text), ordered by code.
void fill(FlexGrid* grid, const QString& text)
{
    grid->clearRows();
    grid->setFormatString(QStringLiteral("<Code       |<Description                                         |>Points   "));
    // The typed text is matched literally, so LIKE's own wildcards are escaped. The backslash must
    // go first: "50%" becomes "50\%", and doubling backslashes after that would give "50\\%",
    // where the percent sign is a wildcard again. With the outer signs added the pattern is
    // "%50\%%"; an empty text gives "%%".
    QString like = text.trimmed();
    like.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    like.replace(QLatin1Char('%'), QLatin1String("\\%"));
    like.replace(QLatin1Char('_'), QLatin1String("\\_"));
    like = QLatin1Char('%') + like + QLatin1Char('%');
    RecordSet rs = db().open(QStringLiteral("SELECT NODE_KEY, DESCRIPTION, UNIT FROM MEDICARE..TBMEDRVS "
                                            "WHERE NODE_KEY LIKE ? ESCAPE '\\' OR DESCRIPTION LIKE ? ESCAPE '\\' ORDER BY NODE_KEY"),
                             {like, like});
    grid->beginFill();
    // Row 0 is the heading, so three matches need four rows. With no match the grid still gets one
    // blank row under the heading, which choose() refuses because its code is empty.
    grid->setRows(std::max(2, rs.RecordCount() + 1));
    int row = 1;
    for (; !rs.Eof(); rs.MoveNext(), ++row) {
        grid->setTextMatrix(row, colCode, rs.Fields(QStringLiteral("NODE_KEY")).toString());
        grid->setTextMatrix(row, colDescription, rs.Fields(QStringLiteral("DESCRIPTION")).toString());
        grid->setTextMatrix(row, colPoints, rs.Fields(QStringLiteral("UNIT")).toString());
    }
    grid->endFill();
    // Only the grid is disabled on an empty result; the Select button still works, so choose() has
    // to check the row itself.
    grid->setEnabled(rs.RecordCount() > 0);
}

} // namespace

bool clsRVS::List()
{
    QDialog dlg;
    dlg.setObjectName(QStringLiteral("frmRVSList"));
    dlg.setWindowTitle(QStringLiteral("Relative Value Scale"));
    dlg.resize(760, 480);
    auto* layout = new QVBoxLayout(&dlg);
    auto* searchRow = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("RVS Code/Description:"), &dlg);
    auto* txtSearch = new QLineEdit(&dlg);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    txtSearch->setText(SearchText);
    searchRow->addWidget(label);
    searchRow->addWidget(txtSearch, 1);
    layout->addLayout(searchRow);
    auto* grid = new FlexGrid(&dlg);
    grid->setObjectName(QStringLiteral("grdRVS"));
    layout->addWidget(grid, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cmdSelect = new QPushButton(QStringLiteral("&Select"), &dlg);
    cmdSelect->setObjectName(QStringLiteral("cmdSelect"));
    auto* cmdClose = new QPushButton(QStringLiteral("&Close"), &dlg);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in the search
    // box would then also press one of them instead of just searching.
    cmdSelect->setAutoDefault(false);
    cmdClose->setAutoDefault(false);
    buttons->addWidget(cmdSelect);
    buttons->addWidget(cmdClose);
    layout->addLayout(buttons);

    bool picked = false;
    auto choose = [&] {
        const int row = grid->Row();
        // Refuses the heading row, a row outside the grid and the blank row of an empty result;
        // the dialog then stays open and the members keep their values.
        if (row < 1 || row >= grid->Rows() || grid->TextMatrix(row, colCode).isEmpty())
            return;
        RVSCode = grid->TextMatrix(row, colCode);
        RVSDescription = grid->TextMatrix(row, colDescription);
        RVSPoints = grid->TextMatrix(row, colPoints);
        picked = true;
        dlg.accept();
    };
    // The text is stored before the query runs, so it is kept even when the search fails. The
    // exception is caught here because it must not pass through Qt's signal handling; the user
    // sees the message and can search again.
    auto search = [&] {
        SearchText = txtSearch->text();
        try {
            fill(grid, SearchText);
        } catch (const std::exception& e) {
            ShowCommonError(FailureDescription(&e));
        }
    };
    QObject::connect(txtSearch, &QLineEdit::returnPressed, &dlg, search);
    QObject::connect(cmdSelect, &QPushButton::clicked, &dlg, choose);
    QObject::connect(grid, &FlexGrid::DblClick, &dlg, choose);
    QObject::connect(cmdClose, &QPushButton::clicked, &dlg, &QDialog::reject);
    search();
    ShowModal(&dlg);
    return picked;
}
