/*
 * Finds the users of a station, shows the rights one of them holds as selected entries of a list,
 * and saves the selection back as one text. The rights list is filled at load, but it and Save
 * stay disabled until a row of the search grid is chosen. That choice sets m_employeeCode, the key
 * for both reading and saving, so text typed in the search box afterwards does not change whose
 * rights are saved. Errors from the database are caught in the handlers and shown, not passed on.
 */
#include "shared/frmUserRights.h"
#include "components/keypreview.h"

#include "components/clsCurrentuser.h"
#include "platform/db/connection.h"
#include "platform/ui/flexgrid.h"
#include "shared/globals.h"
#include "shared/modCommon.h"
#include "shared/modUserRights.h"

#include <QCheckBox>
#include <QDialog>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

QWidget* frmUserRights::createWindow()
{
    return new QDialog;
}

// The loop that installs the event filter must stay last: findChildren returns only the widgets
// that exist by then, so a control created below it would send its keys past eventFilter.
void frmUserRights::buildControls(QWidget* w)
{
    w->setWindowTitle(QString());
    w->resize(620, 560);
    auto* layout = new QVBoxLayout(w);

    Label1 = addControl<QLabel>(w, "Label1");
    Label1->setText(QStringLiteral("Add/ Edit User Rights "));
    QFont big = Label1->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.4);
    Label1->setFont(big);
    layout->addWidget(Label1);

    Frame1 = addControl<QGroupBox>(w, "Frame1");
    Frame1->setTitle(QStringLiteral("1. Search User"));
    auto* search = new QHBoxLayout(Frame1);
    txtEmployeeID = addControl<QLineEdit>(Frame1, "txtEmployeeID");
    txtEmployee = addControl<QLineEdit>(Frame1, "txtEmployee");
    txtEmployee->setReadOnly(true);
    txtEmployee->setFocusPolicy(Qt::NoFocus);
    cmdSearch = addControl<QPushButton>(Frame1, "cmdSearch");
    cmdSearch->setIcon(w->style()->standardIcon(QStyle::SP_FileDialogContentsView));
    // Enter in a QDialog also clicks an auto-default button. With this off, Enter in the employee
    // box searches once, through returnPressed, and not a second time through the button.
    cmdSearch->setAutoDefault(false);
    search->addWidget(txtEmployeeID, 1);
    search->addWidget(txtEmployee, 2);
    search->addWidget(cmdSearch);
    layout->addWidget(Frame1);

    fmeUsers = addControl<QGroupBox>(w, "fmeUsers");
    auto* users = new QVBoxLayout(fmeUsers);
    grdUsers = addControl<FlexGrid>(fmeUsers, "grdUsers");
    users->addWidget(grdUsers);
    layout->addWidget(fmeUsers, 1);

    fraRights = addControl<QGroupBox>(w, "fraRights");
    fraRights->setTitle(QStringLiteral("2. Select User Rights"));
    auto* rights = new QVBoxLayout(fraRights);
    chkSelectAll = addControl<QCheckBox>(fraRights, "chkSelectAll");
    chkSelectAll->setText(QStringLiteral("Select &All"));
    lstRights = addControl<QListWidget>(fraRights, "lstRights");
    // In this mode a click toggles one entry and leaves the others alone, so the selection itself
    // serves as the set of ticks.
    lstRights->setSelectionMode(QAbstractItemView::MultiSelection);
    lstRights->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    rights->addWidget(chkSelectAll);
    rights->addWidget(lstRights, 1);
    layout->addWidget(fraRights, 2);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cmdSave = addControl<QPushButton>(w, "cmdSave");
    cmdSave->setText(QStringLiteral("&Save"));
    cmdSave->setAutoDefault(false);
    cmdClose = addControl<QPushButton>(w, "cmdClose");
    cmdClose->setText(QStringLiteral("&Close"));
    cmdClose->setAutoDefault(false);
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdClose);
    layout->addLayout(buttons);

    connect(cmdSearch.data(), &QPushButton::clicked, this, &frmUserRights::cmdSearch_Click);
    connect(txtEmployeeID.data(), &QLineEdit::returnPressed, this, &frmUserRights::cmdSearch_Click);
    connect(grdUsers.data(), &FlexGrid::DblClick, this, &frmUserRights::grdUsers_DblClick);
    // Enter (13) chooses the current row like a double-click. The key is set to 0 through the
    // reference, so the sender finds none left to handle.
    connect(grdUsers.data(), &FlexGrid::KeyPress, this, [this](int& keyAscii) {
        if (keyAscii == 13) {
            keyAscii = 0;
            grdUsers_DblClick();
        }
    });
    // clicked follows the user's click but not setChecked, so unticking the box in
    // grdUsers_DblClick does not run this handler.
    connect(chkSelectAll.data(), &QCheckBox::clicked, this, &frmUserRights::chkSelectAll_Click);
    connect(cmdSave.data(), &QPushButton::clicked, this, &frmUserRights::cmdSave_Click);
    connect(cmdClose.data(), &QPushButton::clicked, this, &frmUserRights::cmdClose_Click);

    // The window sees every key first (the apostrophe is swallowed).
    for (QWidget* child : w->findChildren<QWidget*>())
        child->installEventFilter(this);
}

void frmUserRights::Form_Load()
{
    m_employeeCode.clear();
    fmeUsers->setVisible(false);
    fraRights->setEnabled(false);
    cmdSave->setEnabled(false);
    try {
        Load_RightsList();
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

bool frmUserRights::eventFilter(QObject* watched, QEvent* event)
{
    // A hide that the program makes, closing the dialog included, unloads the form. One that comes
    // from the window system, such as minimising, is spontaneous and must not.
    if (watched == window() && event->type() == QEvent::Hide && !event->spontaneous()) {
        Unload();
        return false;
    }
    // isAncestorOf is false for the window itself, so only keys sent to the controls inside it are
    // examined here.
    if (event->type() == QEvent::KeyPress && window() && window()->isAncestorOf(qobject_cast<QWidget*>(watched))) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (Is_SwallowedKey(key))
            return true;
        // Down from the search box goes to the users found.
        if (watched == txtEmployeeID.data() && key->key() == Qt::Key_Down && grdUsers->Rows() > 1
            && !grdUsers->TextMatrix(1, 1).isEmpty()) {
            // Row 0 is the header, so the grid takes the focus only when a first data row with a
            // code exists; otherwise Down goes on to the base filter.
            grdUsers->setFocus();
            return true;
        }
    }
    return Form::eventFilter(watched, event);
}

void frmUserRights::Load_RightsList()
{
    lstRights->clear();
    // Sorting by length first puts right 9 before right 10, which plain text order would reverse.
    const RecordSet rs = db().open(QStringLiteral("SELECT Description, ItemID FROM STATION..tbNurseUserSettings"
                                                  " WHERE Status = 'A' ORDER BY LENGTH(ItemID), ItemID"));
    for (int r = 0; r < rs.RecordCount(); ++r) {
        // Passing lstRights as the parent appends the entry and gives the list ownership, so
        // clear() deletes it.
        auto* item = new QListWidgetItem(rs.value(r, 0).toString(), lstRights);
        // Trimmed because Load_UserRights looks for an exact match.
        item->setData(Qt::UserRole, rs.value(r, 1).toString().trimmed());
    }
}

void frmUserRights::cmdSearch_Click()
{
    fmeUsers->setVisible(true);
    FlexGrid* grid = grdUsers;
    grid->Clear();
    grid->clearRows();
    grid->setFormatString(QStringLiteral(" | Employee Code | Employee Name | Position "));
    grid->setColWidth(0, 80);
    grid->setColWidth(1, 1200);
    grid->setColWidth(2, 3000);
    grid->setColWidth(3, 1900);
    try {
        const RecordSet rs = db().call(QStringLiteral("STATION..spNurse_SearchNurseUsers"),
                                       {gStationID.toString().trimmed(), txtEmployeeID->text()});
        if (rs.RecordCount() == 0) {
            // With no match the grid is disabled, and grdUsers_DblClick refuses a disabled grid,
            // so nobody can be chosen from it.
            grid->setEnabled(false);
            fmeUsers->setEnabled(false);
            return;
        }
        grid->beginFill();
        // One row more than the records, for the header: 4 users need 5 rows, and record 0 goes to
        // row 1, its field 0 to column 1.
        grid->setRows(rs.RecordCount() + 1);
        for (int r = 0; r < rs.RecordCount(); ++r)
            for (int c = 0; c < 3 && c < rs.FieldCount(); ++c)
                grid->setTextMatrix(r + 1, c + 1, rs.value(r, c).toString());
        grid->endFill();
        grid->setEnabled(true);
        fmeUsers->setEnabled(true);
        // Starts on the first match, so Enter chooses it at once.
        grid->setRow(1);
        grid->setCol(1);
        grid->setFocus();
    } catch (const std::exception& e) {
        grid->setEnabled(false);
        Show_Error(e);
    }
}

void frmUserRights::grdUsers_DblClick()
{
    FlexGrid* grid = grdUsers;
    if (!grid->isEnabled() || !grid->isDataRow(grid->Row()))
        return;
    const QString code = grid->TextMatrix(grid->Row(), 1).trimmed();
    if (code.isEmpty())
        return;
    txtEmployeeID->setText(code);
    txtEmployee->setText(grid->TextMatrix(grid->Row(), 2));
    // Must be set before Load_UserRights, which queries by it.
    m_employeeCode = code;

    // The ticks are this user's alone: the previous user's go first.
    {
        const QSignalBlocker block(chkSelectAll.data());
        chkSelectAll->setChecked(false);
    }
    lstRights->clearSelection();
    try {
        Load_UserRights();
    } catch (const std::exception& e) {
        Show_Error(e);
    }
    fmeUsers->setVisible(false);
    fraRights->setEnabled(true);
    cmdSave->setEnabled(true);
}

// Only adds ticks, so the caller clears the old ones first. A user without a row is read as having
// an empty rights text. A held right that has no entry in the list ticks nothing, and is therefore
// absent from the text of the next save.
void frmUserRights::Load_UserRights()
{
    const RecordSet rs = db().open(QStringLiteral("SELECT EmployeeRights FROM STATION..tbNurseUserRights WHERE EmployeeID = ?"),
                                   {m_employeeCode});
    const QString rights = rs.Eof() ? QString() : rs.Fields(QStringLiteral("EmployeeRights")).toString();
    for (const QString& right : Parse_UserRights(rights)) {
        for (int i = 0; i < lstRights->count(); ++i) {
            QListWidgetItem* item = lstRights->item(i);
            // Whole texts are compared, so right 1 does not tick 10 or 21.
            if (item->data(Qt::UserRole).toString() == right) {
                item->setSelected(true);
                break;
            }
        }
    }
}

// The box drives the list and not the reverse: entries changed by hand leave the box as it stands.
void frmUserRights::chkSelectAll_Click()
{
    if (chkSelectAll->isChecked())
        lstRights->selectAll();
    else
        lstRights->clearSelection();
}

QString frmUserRights::Selected_RightsText() const
{
    QString text;
    if (!lstRights)
        return text;
    // The separator goes in front of each number: right 7 alone gives |7, and no tick gives an
    // empty text, which is saved as such.
    for (int i = 0; i < lstRights->count(); ++i) {
        const QListWidgetItem* item = lstRights->item(i);
        if (item->isSelected())
            text += QLatin1Char('|') + item->data(Qt::UserRole).toString().trimmed();
    }
    return text;
}

void frmUserRights::cmdSave_Click()
{
    if (m_employeeCode.isEmpty())
        return;
    const QString by = gCurrentUser ? gCurrentUser->EmployeeCode() : QString();
    const QString rights = Selected_RightsText();
    try {
        // Rights are granted only by a supervisor, checked again at the save:
        // the screen may have been opened before her own right was taken away.
        if (!Require_UserRight(UserRight::Supervisor, RightsRefusal::Supervisor))
            return;
        // The change and who made it are kept with it, in one transaction:
        // no audit, no change.
        db().call(QStringLiteral("STATION..spNurse_SaveUserRights"), {m_employeeCode, rights, by, gStationID.toString()});
    } catch (const std::exception& e) {
        Show_Error(e);
        // The window stays open with its ticks, so the save can be tried again.
        return;
    }
    MsgBox(QStringLiteral("User rights successfully updated."), vbInformation + vbOKOnly, QStringLiteral("Notification"));
    Unload();
}

void frmUserRights::cmdClose_Click()
{
    Unload();
}
