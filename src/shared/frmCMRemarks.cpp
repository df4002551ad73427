/*
 * Lists the cancellation remarks in a grid and keeps the text of the chosen row in a public field
 * for the caller to read. The grid is filled when the form loads; a double-click or Enter then
 * goes through the same handler, which stores the pick and unloads. Every other way of closing
 * leaves the field untouched.
 */
#include "shared/frmCMRemarks.h"

#include "platform/db/connection.h"
#include "platform/ui/flexgrid.h"

#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The list of remarks that cancellations draw from.
constexpr int kCancellationRemarks = 7;
} // namespace

QWidget* frmCMRemarks::createWindow()
{
    return new QDialog;
}

void frmCMRemarks::buildControls(QWidget* w)
{
    auto* dlg = static_cast<QDialog*>(w);
    dlg->setWindowTitle(QString());
    dlg->resize(420, 360);

    auto* layout = new QVBoxLayout(w);
    auto* top = new QHBoxLayout;
    lblDoctor = addControl<QLabel>(w, "lblDoctor");
    imgLegend = addControl<QToolButton>(w, "imgLegend");
    imgLegend->setToolTip(QStringLiteral("Exit"));
    imgLegend->setIcon(w->style()->standardIcon(QStyle::SP_DialogCloseButton));
    imgLegend->setAutoRaise(true);
    top->addWidget(lblDoctor, 1);
    top->addWidget(imgLegend);
    layout->addLayout(top);

    mshFlexCMRemarks = addControl<FlexGrid>(w, "mshFlexCMRemarks");
    layout->addWidget(mshFlexCMRemarks, 1);

    fraMessage = addControl<QGroupBox>(w, "fraMessage");
    fraMessage->setTitle(QStringLiteral("Important Message"));
    auto* msgLayout = new QVBoxLayout(fraMessage);
    lblMsg = addControl<QLabel>(fraMessage, "lblMsg");
    lblMsg->setWordWrap(true);
    lblMsg->setText(QStringLiteral("Double-click the list to select the CM Remark(s) or use the arrow keys Up/Down to choose then press Enter Key."));
    msgLayout->addWidget(lblMsg);
    layout->addWidget(fraMessage);

    connect(mshFlexCMRemarks.data(), &FlexGrid::DblClick, this, &frmCMRemarks::mshFlexCMRemarks_DblClick);
    // The key arrives by reference; setting it to 0 marks Enter (13) as used before the handler
    // unloads the window.
    connect(mshFlexCMRemarks.data(), &FlexGrid::KeyPress, this, [this](int& keyAscii) {
        if (keyAscii == 13) {
            keyAscii = 0;
            mshFlexCMRemarks_DblClick();
        }
    });
    connect(imgLegend.data(), &QToolButton::clicked, this, &frmCMRemarks::imgLegend_Click);
}

void frmCMRemarks::Form_Load()
{
    FlexGrid* grid = mshFlexCMRemarks;
    grid->Clear();
    grid->setCols(3);
    grid->setRows(2);
    // Column 0 has no width, so the user sees only column 1 with the first field and column 2 with
    // the second.
    grid->setColWidth(0, 0);
    grid->setColWidth(1, 800);
    grid->setColWidth(2, 2500);

    const RecordSet rs = db().call(QStringLiteral("STATION..sp_Nurse_Get_CMRemarks"), {kCancellationRemarks});
    if (rs.RecordCount() == 0) {
        // The disabled grid also makes the pick handler return early, so an empty list can't
        // overwrite an earlier pick.
        grid->setEnabled(false);
    } else {
        grid->beginFill();
        // Row 0 is the heading, so 5 remarks need 6 rows and record 0 goes to row 1.
        grid->setRows(rs.RecordCount() + 1);
        for (int r = 0; r < rs.RecordCount(); ++r) {
            grid->setTextMatrix(r + 1, 1, rs.value(r, 0).toString());
            // A result with a single field leaves the remark column empty instead of reading past
            // the last field.
            grid->setTextMatrix(r + 1, 2, rs.FieldCount() > 1 ? rs.value(r, 1).toString() : QString());
        }
        grid->endFill();
        grid->setEnabled(true);
        // The first remark starts as the current row, so Enter pressed at once picks it.
        grid->setRow(1);
        grid->setCol(2);
    }
    lblDoctor->setText(QStringLiteral("List of CM Remarks"));
}

bool frmCMRemarks::eventFilter(QObject* watched, QEvent* event)
{
    // Esc (the dialog's reject) closes the list like the exit picture does.
    if (watched == window() && event->type() == QEvent::Hide && !event->spontaneous()) {
        Unload();
        return false;
    }
    return Form::eventFilter(watched, event);
}

void frmCMRemarks::mshFlexCMRemarks_DblClick()
{
    FlexGrid* grid = mshFlexCMRemarks;
    if (!grid || !grid->isEnabled() || !grid->isDataRow(grid->Row()))
        return;
    // The text is copied before the form unloads, because the grid belongs to the window being
    // closed.
    SelectedRemarks = grid->TextMatrix(grid->Row(), 2);
    Unload();
}

void frmCMRemarks::imgLegend_Click()
{
    Unload();
}
