/*
 * Offers a searchable list of users and hands the chosen one back through two globals. Loading
 * empties both globals; the search button, or Enter in the code box, refills the grid from a
 * stored procedure and moves the focus there. A double-click on a data row copies its code and
 * name to the globals and unloads the form, so the caller reads them after the modal showing ends.
 */
#include "shared/frmUser.h"
#include "components/keypreview.h"

#include "platform/db/connection.h"
#include "platform/vb/vb.h"
#include "shared/globals.h"
#include "shared/modCommon.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

QString gLogUserCode;
QString gLogUserName;

QWidget* frmUser::createWindow()
{
    return new QDialog;
}

void frmUser::buildControls(QWidget* w)
{
    w->setWindowTitle(QString());
    w->resize(560, 420);
    auto* outer = new QVBoxLayout(w);
    Label1 = addControl<QLabel>(w, "Label1");
    Label1->setText(QStringLiteral("List Of Users"));
    QFont f = Label1->font();
    f.setBold(true);
    Label1->setFont(f);
    outer->addWidget(Label1);

    auto* row = new QHBoxLayout;
    txtEmployeeID = addControl<QLineEdit>(w, "txtEmployeeID");
    cmdSearch = addControl<QToolButton>(w, "cmdSearch");
    cmdSearch->setIcon(w->style()->standardIcon(QStyle::SP_FileDialogContentsView));
    txtEmployee = addControl<QLineEdit>(w, "txtEmployee");
    row->addWidget(txtEmployeeID);
    row->addWidget(cmdSearch);
    row->addWidget(txtEmployee, 1);
    outer->addLayout(row);

    fmeUsers = addControl<QGroupBox>(w, "fmeUsers");
    auto* inner = new QVBoxLayout(fmeUsers);
    grdUsers = addControl<FlexGrid>(fmeUsers, "grdUsers");
    inner->addWidget(grdUsers);
    outer->addWidget(fmeUsers, 1);

    auto* bottom = new QHBoxLayout;
    cmdClose = addControl<QPushButton>(w, "cmdClose");
    cmdClose->setText(QStringLiteral("&Close"));
    cmdClose->setAutoDefault(false); // Enter searches; it never closes the list
    bottom->addStretch(1);
    bottom->addWidget(cmdClose);
    outer->addLayout(bottom);

    // The apostrophe never reaches any box of the list.
    for (QWidget* c : {static_cast<QWidget*>(txtEmployeeID), static_cast<QWidget*>(txtEmployee),
                       static_cast<QWidget*>(grdUsers)})
        c->installEventFilter(this);

    connect(cmdSearch, &QToolButton::clicked, this, &frmUser::cmdSearch_Click);
    connect(grdUsers, &FlexGrid::DblClick, this, &frmUser::grdUsers_DblClick);
    connect(cmdClose, &QPushButton::clicked, this, [this] { Unload(); });
}

void frmUser::Form_Load()
{
    txtEmployee->clear();
    txtEmployeeID->clear();
    gLogUserCode.clear();
    gLogUserName.clear();
}

bool frmUser::eventFilter(QObject* watched, QEvent* event)
{
    // The filter can still be called while the window is not loaded, and the branches below use
    // its controls.
    if (event->type() == QEvent::KeyPress && isLoaded()) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (Is_SwallowedKey(k))
            return true;
        // Qt reports the main Enter key as Key_Return and the keypad's as Key_Enter. Answering
        // true ends the key here, so the dialog does not act on it as well.
        if (watched == txtEmployeeID && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            cmdSearch_Click();
            return true;
        }
        // Down moves from the code box into the list, but only when the first data row (row 1,
        // below the header) has a code. The key is consumed either way.
        if (watched == txtEmployeeID && k->key() == Qt::Key_Down) {
            if (!vb::Trim(grdUsers->TextMatrix(1, 1)).isEmpty())
                grdUsers->setFocus();
            return true;
        }
    }
    return Form::eventFilter(watched, event);
}

void frmUser::cmdSearch_Click()
{
    try {
        // Only the code box is sent as search text, as typed; what stands in txtEmployee plays no
        // part in the search.
        const RecordSet rs = db().call(QStringLiteral("STATION..spNurse_SearchNurseUsers"),
                                       {vb::Trim(gStationID.toString()), txtEmployeeID->text()});
        grdUsers->clearRows();
        grdUsers->Clear();
        grdUsers->setFormatString(QStringLiteral(" | Employee Code | Employee Name | Position "));
        const int widths[] = {80, 1200, 3000, 1900};
        for (int c = 0; c < 4; ++c)
            grdUsers->setColWidth(c, widths[c]);
        // With nothing found the grid keeps its headings but is disabled, and the focus stays
        // where it was; the next search that finds someone enables it again.
        if (rs.RecordCount() == 0) {
            grdUsers->setEnabled(false);
            return;
        }
        grdUsers->beginFill();
        for (int r = 0; r < rs.RecordCount(); ++r) {
            // The leading empty cell fills column 0, so fields 0, 1 and 2 land in columns 1, 2 and
            // 3 under their headings. Fields "123", "Name", "Nurse" become an empty cell, then
            // 123, Name and Nurse, parted by tabs. grdUsers_DblClick() relies on this shift.
            QStringList cells{QString()};
            for (int c = 0; c < 3 && c < rs.FieldCount(); ++c)
                cells << vb::Trim(rs.value(r, c).toString());
            grdUsers->AddItem(cells.join(QLatin1Char('\t')));
        }
        grdUsers->endFill();
        grdUsers->setEnabled(true);
        fmeUsers->setEnabled(true);
        fmeUsers->setVisible(true);
        grdUsers->setVisible(true);
        grdUsers->setRow(1);
        grdUsers->setFocus();
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

void frmUser::grdUsers_DblClick()
{
    const int row = grdUsers->Row();
    // A double-click outside the data rows, on the headings for instance, chooses nothing and
    // leaves the list open.
    if (!grdUsers->isDataRow(row))
        return;
    txtEmployeeID->setText(grdUsers->TextMatrix(row, 1));
    gLogUserCode = grdUsers->TextMatrix(row, 1);
    txtEmployee->setText(grdUsers->TextMatrix(row, 2));
    gLogUserName = grdUsers->TextMatrix(row, 2);
    // Comes last: the grid is read and the globals are filled while the window still exists.
    Unload();
}
