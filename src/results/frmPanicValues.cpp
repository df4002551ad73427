/*
 * Lists the laboratory results that GetLBAbnormalResult returns for the station and opens a chosen
 * one in the laboratory result viewer. Loading lays out the grid and binds the rows; painting has
 * to follow, since it colours the rows it finds. A click on a viewable row enables the View
 * button, and that button and a double click share one path to the viewer, which takes the patient
 * and request from the grid's current row. The button also reloads the list afterwards, which a
 * double click does not.
 */
#include "results/frmPanicValues.h"

#include "components/clsCurrentuser.h"
#include "platform/db/connection.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/guard.h"
#include "results/boundlist.h"
#include "shared/globals.h"

#include <QDialog>
#include <QFrame>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Column numbers that must stay in step with the heading list in Load_PanicValues: heading 6 is
// "Ref. No." and heading 9 is "Result". ColRequest is the last column, with no heading and width
// 0, kept for the code to read.
enum Col { ColHosp = 1,
           ColAdm = 2,
           ColRef = 6,
           ColResult = 9,
           ColRequest = 12 };
}

QWidget* frmPanicValues::createWindow()
{
    return new QDialog;
}

void frmPanicValues::buildControls(QWidget* window)
{
    window->setWindowTitle(QStringLiteral("Laboratory Results with Panic Values"));
    window->resize(1100, 460);
    auto* layout = new QVBoxLayout(window);
    Frame1 = addControl<QFrame>(window, "Frame1");
    auto* inner = new QVBoxLayout(Frame1);
    mshPx = addControl<FlexGrid>(Frame1, "mshPx");
    mshPx->setFixedCols(1);
    mshPx->horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { background-color: rgb(0,128,128); color: white; }"));
    inner->addWidget(mshPx);
    layout->addWidget(Frame1, 1);
    auto* buttons = new QHBoxLayout;
    cmdViewResult = addControl<QPushButton>(window, "cmdViewResult");
    cmdViewResult->setText(QStringLiteral("&View Result"));
    cmdRefresh = addControl<QPushButton>(window, "cmdRefresh");
    cmdRefresh->setText(QStringLiteral("&Refresh"));
    cmdClose = addControl<QPushButton>(window, "cmdClose");
    cmdClose->setText(QStringLiteral("&Close"));
    buttons->addWidget(cmdViewResult);
    buttons->addWidget(cmdRefresh);
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    layout->addLayout(buttons);
    // Stays off until mshPx_Click finds a viewable row.
    cmdViewResult->setEnabled(false);

    connect(cmdViewResult, &QPushButton::clicked, this, &frmPanicValues::cmdViewResult_Click);
    connect(cmdRefresh, &QPushButton::clicked, this, &frmPanicValues::cmdRefresh_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmPanicValues::cmdClose_Click);
    connect(mshPx, &FlexGrid::Click, this, &frmPanicValues::mshPx_Click);
    connect(mshPx, &FlexGrid::DblClick, this, &frmPanicValues::mshPx_DblClick);
}

void frmPanicValues::cmdClose_Click()
{
    Unload();
}

void frmPanicValues::Form_Load()
{
    Load_PanicValues();
    Paint_PanicValues();
}

void frmPanicValues::Load_PanicValues()
{
    results::LayOut_Grid(mshPx,
                         {QStringLiteral("#"), QStringLiteral("Hospital No."), QStringLiteral("Adm. No."), QStringLiteral("Lastname"),
                          QStringLiteral("Firstname"), QStringLiteral("Middlename"), QStringLiteral("Ref. No."), QStringLiteral("Exam"),
                          QStringLiteral("Panic Value"), QStringLiteral("Result"), QStringLiteral("Unit"), QStringLiteral("Result Date"),
                          QString()},
                         {0, 1200, 1000, 1200, 1200, 1200, 1000, 2000, 1500, 1000, 800, 1600, 0});
    Guarded([this] {
        const RecordSet rs = db().call(QStringLiteral("Station..GetLBAbnormalResult"), {gStationID.toString()});
        results::Bind_Rows(mshPx, rs, 1);
    });
}

void frmPanicValues::Paint_PanicValues()
{
    // Row 0 holds the headings, so painting starts at 1: row 1 turns white, row 2 light blue, row
    // 3 white again.
    for (int r = 1; r < mshPx->Rows(); ++r) {
        const QColor back = r % 2 == 1 ? QColor(Qt::white) : QColor(197, 226, 254);
        for (int c = 1; c < mshPx->Cols(); ++c)
            mshPx->setCellBackColor(r, c, back);
        mshPx->setCellFontBold(r, ColResult, true);
        mshPx->setCellForeColor(r, ColResult, QColor(255, 0, 0));
    }
}

void frmPanicValues::cmdRefresh_Click()
{
    cmdRefresh->setEnabled(false);
    Load_PanicValues();
    Paint_PanicValues();
    cmdRefresh->setEnabled(true);
    // A reloaded list needs a new click on a row before View can be used.
    cmdViewResult->setEnabled(false);
}

bool frmPanicValues::isViewable(int row) const
{
    return row > 0 && row < mshPx->Rows() && !mshPx->TextMatrix(row, ColRequest).trimmed().isEmpty()
        && !mshPx->TextMatrix(row, ColRef).trimmed().isEmpty();
}

void frmPanicValues::mshPx_Click()
{
    if (isViewable(mshPx->Row()))
        cmdViewResult->setEnabled(true);
}

void frmPanicValues::mshPx_DblClick()
{
    const int r = mshPx->Row();
    if (!isViewable(r))
        return;
    // The viewer belongs to this block and is destroyed when the block ends. Without a current
    // user a plain viewer is created and the user ID stays empty.
    Guarded([&] {
        std::unique_ptr<LabResultViewer> viewer = gCurrentUser ? gCurrentUser->HALVORACLASSES().clslabViewer()
                                                               : std::make_unique<LabResultViewer>();
        viewer->CSNumber = mshPx->TextMatrix(r, ColRef);
        viewer->RequestNum = mshPx->TextMatrix(r, ColRequest);
        viewer->AutoPrint = true;
        viewer->ViewMode = 0;
        viewer->sqlconnection = &db();
        viewer->HospitalNumber = mshPx->TextMatrix(r, ColHosp).trimmed();
        viewer->IDNumber = mshPx->TextMatrix(r, ColAdm).trimmed();
        viewer->UserID = gCurrentUser ? gCurrentUser->EmployeeCode() : QString();
        viewer->StationID = QStringLiteral("ER");
        viewer->PatientName = (mshPx->TextMatrix(r, 3) + QStringLiteral(", ") + mshPx->TextMatrix(r, 4)).trimmed();
        // Like the fields above, the flag has to be set before Show_Results runs.
        Set_ERPanicValuePrint(*viewer, true);
        viewer->Show_Results();
    });
}

void frmPanicValues::Set_ERPanicValuePrint(QObject& viewer, bool flag)
{
    // The property is set by name at run time, so this compiles whether or not the viewer declares
    // it; for an undeclared name Qt just stores a dynamic property on the object.
    viewer.setProperty("ERPanicValuePrint", flag);
}

void frmPanicValues::cmdViewResult_Click()
{
    // Switched off first so that a second click cannot start another view while this one runs; the
    // refresh at the end leaves it off too.
    cmdViewResult->setEnabled(false);
    mshPx_DblClick();
    cmdRefresh_Click();
}
