/*
 * Searches the staff of one department and leaves the chosen person in the globals gStaffCode and
 * gStaffName. Form_Load clears both, puts SearchKey in the search box and runs the first search;
 * after that every change of the text searches again. Choosing a grid row fills the globals and
 * unloads the form. Leaving in another way keeps them empty, which is how the caller knows that
 * nobody was chosen.
 */
#include "shared/frmStaff.h"
#include "components/keypreview.h"

#include "platform/db/connection.h"
#include "platform/db/likepattern.h"
#include "platform/ui/flexgrid.h"
#include "shared/frmRequestingDoctor.h"
#include "shared/globals.h"
#include "shared/modCommon.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The operating room's department code in the employee master.
const QString kStaffDepartment = QStringLiteral("29");

} // namespace

QWidget* frmStaff::createWindow()
{
    return new QDialog;
}

void frmStaff::buildControls(QWidget* w)
{
    auto* dlg = static_cast<QDialog*>(w);
    dlg->setWindowTitle(QString());
    dlg->resize(520, 480);

    auto* layout = new QVBoxLayout(w);
    lblHead = addControl<QLabel>(w, "lblHead");
    lblHead->setAlignment(Qt::AlignCenter);
    layout->addWidget(lblHead);
    lblTitle = addControl<QLabel>(w, "lblTitle");
    lblTitle->setText(QStringLiteral("OR Staff  "));
    QFont big = lblTitle->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.4);
    lblTitle->setFont(big);
    layout->addWidget(lblTitle);
    lblSTitle = addControl<QLabel>(w, "lblSTitle");
    lblSTitle->setText(QStringLiteral("OR Staff "));
    layout->addWidget(lblSTitle);

    auto* searchRow = new QHBoxLayout;
    Text1 = addControl<QLineEdit>(w, "Text1");
    cmdConnect = addControl<QToolButton>(w, "cmdConnect");
    cmdConnect->setToolTip(QStringLiteral("Search"));
    cmdConnect->setIcon(w->style()->standardIcon(QStyle::SP_FileDialogContentsView));
    searchRow->addWidget(Text1, 1);
    searchRow->addWidget(cmdConnect);
    layout->addLayout(searchRow);

    MSHFlexGrid1 = addControl<FlexGrid>(w, "MSHFlexGrid1");
    layout->addWidget(MSHFlexGrid1, 1);

    lblHelpTip = addControl<QLabel>(w, "lblHelpTip");
    lblHelpTip->setWordWrap(true);
    lblHelpTip->setText(QStringLiteral("Type the Lastname to Search, Use the Arrow Keys to Select and  then Press <Enter> "
                                       "Press <Esc> Key to change search item"));
    layout->addWidget(lblHelpTip);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cmdExit = addControl<QPushButton>(w, "cmdExit");
    cmdExit->setText(QStringLiteral("&Exit"));
    // Keeps Enter typed in another control from pressing Exit.
    cmdExit->setAutoDefault(false);
    buttons->addWidget(cmdExit);
    layout->addLayout(buttons);

    // Each keystroke that changes the text runs a query; the button repeats the search for
    // unchanged text.
    connect(Text1.data(), &QLineEdit::textChanged, this, &frmStaff::Search_Staff);
    connect(cmdConnect.data(), &QToolButton::clicked, this, &frmStaff::Search_Staff);
    connect(cmdExit.data(), &QPushButton::clicked, this, &frmStaff::cmdExit_Click);
    connect(MSHFlexGrid1.data(), &FlexGrid::DblClick, this, &frmStaff::MSHFlexGrid1_DblClick);

    // The window sees every key first (the apostrophe goes nowhere).
    for (QWidget* child : w->findChildren<QWidget*>())
        child->installEventFilter(this);
}

// Empties the grid and sets up three columns: a nearly invisible one, the code and the name.
// Search_Staff and MSHFlexGrid1_DblClick rely on this order.
void frmStaff::layoutGrid()
{
    FlexGrid* grid = MSHFlexGrid1;
    grid->clearRows();
    grid->setFormatString(QStringLiteral(" |^CODE  #|OR STAFF                            "));
    grid->setColWidth(0, 1);
    // Multiplying first keeps the integer division useful, since 15 / 13 alone would be 1. A grid
    // width of 520 gives 520 * 15 / 13 + 500 = 1100 for the code and 4100 for the name.
    const int codeWidth = grid->width() * 15 / 13 + 500;
    grid->setColWidth(1, codeWidth);
    grid->setColWidth(2, codeWidth + 3000);
}

void frmStaff::SetHeading(const QString& caption)
{
    // The label exists only once the window is loaded, and loading already runs the first search.
    Load();
    lblHead->setText(caption);
}

void frmStaff::Form_Load()
{
    gStaffCode.clear();
    gStaffName.clear();
    layoutGrid();
    {
        // Setting the text would otherwise start a search through textChanged, and the call below
        // would repeat it. That call is still needed, because an empty key changes nothing and
        // sends no signal. The block ends before it, so later typing is heard.
        const QSignalBlocker quiet(Text1.data());
        Text1->setText(SearchKey);
    }
    Search_Staff();
}

void frmStaff::Search_Staff()
{
    // A text change can arrive while the form is not loaded.
    if (!isLoaded())
        return;
    // The box starts as the caller's key; what the user types there becomes
    // the key of the next search.
    const QString key = Text1->text();
    // Without ISNULL one missing name part would make the whole name Null. CRUZ and ANA with no
    // middle name give "CRUZ, ANA " with a trailing blank.
    QString sql = QStringLiteral("SELECT DISTINCT EmployeeID AS CODE, "
                                 "ISNULL(LastName, '') || ', ' || ISNULL(FirstName, '') || ' ' || ISNULL(MiddleName, '') AS ORSTAFF "
                                 "FROM PASSWORD..tbpasswordmain WHERE OriginalDepartment = ?");
    QVariantList values{kStaffDepartment};
    // The condition and its two values are added together, in the order of the question marks
    // after the department. likeBeginsWith goes with the ESCAPE clause.
    if (!key.isEmpty()) {
        sql += QStringLiteral(" AND (LastName LIKE ? ESCAPE '\\' OR EmployeeID = ?)");
        values << likeBeginsWith(key.trimmed()) << key;
    }
    // People with the same name are ordered by code, so their order does not change between
    // searches.
    sql += QStringLiteral(" ORDER BY ORSTAFF, CODE");

    RecordSet rs;
    try {
        rs = db().open(sql, values);
    } catch (const std::exception& e) {
        Show_Error(e);
        return;
    }
    FlexGrid* grid = MSHFlexGrid1;
    // Old rows are removed only now, with the new result in hand.
    layoutGrid();
    grid->beginFill();
    // The leading tab skips column 0, putting the code in column 1 and the name in column 2.
    for (int r = 0; r < rs.RecordCount(); ++r)
        grid->AddItem(QLatin1Char('\t') + rs.value(r, 0).toString() + QLatin1Char('\t') + rs.value(r, 1).toString());
    grid->endFill();
    // The first match is made current, so Down and then Enter in the search box's list chooses it.
    if (rs.RecordCount() > 0) {
        grid->setRow(1);
        grid->setCol(1);
    }
}

void frmStaff::MSHFlexGrid1_DblClick()
{
    if (!isLoaded())
        return;
    // Clearing first means that the header row or an empty list yields no choice, though the
    // window still closes.
    gStaffCode.clear();
    gStaffName.clear();
    FlexGrid* grid = MSHFlexGrid1;
    if (grid->Row() > 0 && grid->isDataRow(grid->Row())) {
        // Both values must be copied before Unload, while the grid exists.
        gStaffCode = grid->TextMatrix(grid->Row(), 1);
        gStaffName = grid->TextMatrix(grid->Row(), 2);
    }
    Unload();
}

void frmStaff::cmdExit_Click()
{
    gStaffCode.clear();
    gStaffName.clear();
    Unload();
}

bool frmStaff::eventFilter(QObject* watched, QEvent* event)
{
    // Covers closing by the title bar; the globals then keep what Form_Load or a choice left in
    // them. Minimizing is a spontaneous hide and is ignored.
    if (watched == window() && event->type() == QEvent::Hide && !event->spontaneous()) {
        Unload();
        return false;
    }
    if (event->type() == QEvent::KeyPress && isLoaded()
        && (watched == window() || window()->isAncestorOf(qobject_cast<QWidget*>(watched)))) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (Is_SwallowedKey(key))
            return true;
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (watched == Text1.data()) {
            if (enter) {
                Search_Staff();
                return true;
            }
            if (key->key() == Qt::Key_Down) {
                MSHFlexGrid1->setFocus();
                return true;
            }
            const QString text = key->text();
            // Inserting the upper-case character changes the text and so starts a search. The key
            // is then consumed, or its lower-case form would be typed too.
            if (text.size() == 1 && text.at(0).isPrint()) {
                const int upper = Upper_Key(text.at(0).unicode());
                if (upper != text.at(0).unicode()) {
                    Text1->insert(QString(QChar(char16_t(upper))));
                    return true;
                }
            }
        } else if (watched == MSHFlexGrid1.data()) {
            // Enter in the grid does the same as a double click on the current row.
            if (enter) {
                MSHFlexGrid1_DblClick();
                return true;
            }
            // In the grid, Esc only returns to the search box; elsewhere it is passed on.
            if (key->key() == Qt::Key_Escape) {
                Text1->setFocus();
                return true;
            }
        }
    }
    return Form::eventFilter(watched, event);
}
