/*
 * Shows a station's released or received laboratory results in one grid, the Mode given at
 * construction deciding title, colour, list code and what an empty list does. Loading the form
 * runs the same path as Refresh: the grid is laid out again, then filled from the database for the
 * current station. Receiving a result asks for a validated signer, writes the acknowledgement and
 * the station log in one transaction, and reloads the list. Database and report work runs inside
 * Guarded, whose answer tells the acknowledgement whether it may report success.
 */
#include "results/labresultlist.h"

#include "platform/db/connection.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/guard.h"
#include "results/boundlist.h"
#include "shared/frmTransaction_UserValidation.h"
#include "shared/globals.h"
#include "shared/modCommon.h"
#include "shared/modReports.h"

#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

LabResultListForm::LabResultListForm(Mode mode)
    : m_mode(std::move(mode))
{
}

QWidget* LabResultListForm::createWindow()
{
    return new QDialog;
}

void LabResultListForm::buildControls(QWidget* window)
{
    window->setWindowTitle(m_mode.title);
    window->resize(980, 460);
    auto* layout = new QVBoxLayout(window);
    Frame1 = addControl<QGroupBox>(window, "Frame1");
    Frame1->setTitle(QStringLiteral("List of Patients"));
    auto* inner = new QVBoxLayout(Frame1);
    grdNewPx = addControl<FlexGrid>(Frame1, "grdNewPx");
    // The grid takes the same colour as the legend frame below, so the legend text explains the
    // colour of the rows.
    grdNewPx->setStyleSheet(QStringLiteral("QTableView { background-color: %1; }").arg(m_mode.colour.name()));
    inner->addWidget(grdNewPx);
    layout->addWidget(Frame1, 1);

    auto* bottom = new QHBoxLayout;
    fraLegend = addControl<QFrame>(window, "fraLegend");
    // A plain child widget does not paint its own palette background in Qt; without this the
    // legend colour set next would not show.
    fraLegend->setAutoFillBackground(true);
    QPalette pal = fraLegend->palette();
    pal.setColor(QPalette::Window, m_mode.colour);
    fraLegend->setPalette(pal);
    auto* legend = new QHBoxLayout(fraLegend);
    lblLegend = addControl<QLabel>(fraLegend, "lblLegend");
    lblLegend->setText(m_mode.legend);
    legend->addWidget(lblLegend);
    bottom->addWidget(fraLegend);
    bottom->addStretch();
    // Each entry points at the member to fill, and names[i] below must stay in the same order,
    // because the object name is taken by position.
    const std::pair<Ctl<QPushButton>*, const char*> buttons[] = {
        {&cmdAcknowledge, "&Received"}, {&cmdRefresh, "&Refresh"}, {&cmdPrintList, "&Print List"}, {&cmdClose, "&Close"}};
    const char* names[] = {"cmdAcknowledge", "cmdRefresh", "cmdPrintList", "cmdClose"};
    for (int i = 0; i < 4; ++i) {
        *buttons[i].first = addControl<QPushButton>(window, names[i]);
        (*buttons[i].first)->setText(QString::fromLatin1(buttons[i].second));
        bottom->addWidget(*buttons[i].first);
    }
    layout->addLayout(bottom);

    connect(cmdAcknowledge, &QPushButton::clicked, this, &LabResultListForm::cmdAcknowledge_Click);
    connect(cmdRefresh, &QPushButton::clicked, this, &LabResultListForm::cmdRefresh_Click);
    connect(cmdPrintList, &QPushButton::clicked, this, &LabResultListForm::cmdPrintList_Click);
    connect(cmdClose, &QPushButton::clicked, this, &LabResultListForm::cmdClose_Click);
}

void LabResultListForm::cmdClose_Click()
{
    Unload();
}

void LabResultListForm::Form_Load()
{
    cmdRefresh_Click();
}

void LabResultListForm::cmdRefresh_Click()
{
    // The layout comes first because it sets the columns that the rows are then bound to.
    Format_Grid();
    Load_Patients();
}

void LabResultListForm::Format_Grid()
{
    grdNewPx->setFixedCols(0);
    // Six headings but nine widths: columns 6 to 8 have no width, yet they carry values.
    // cmdAcknowledge_Click reads the release value from column 8, so the column order must follow
    // the procedure's fields.
    results::LayOut_Grid(grdNewPx,
                         {QStringLiteral("Hosp. No."), QStringLiteral("Adm. No."), QStringLiteral("Patient Name"), QStringLiteral("LabID"),
                          QStringLiteral("LabExam"), QStringLiteral("Room No.")},
                         {1100, 1100, 3000, 1000, 2000, 1000, 0, 0, 0});
}

void LabResultListForm::Load_Patients()
{
    Guarded([this] {
        const RecordSet rs = db().call(QStringLiteral("STATION..Nurse_Get_LabResult"), {gStationID.toString(), m_mode.listMode});
        if (rs.RecordCount() > 0) {
            results::Bind_Rows(grdNewPx, rs, 0);
            return;
        }
        // Reached only without records. Since a receipt ends in a refresh, receiving the last
        // result of a list leads here too, and the form then closes if the mode asks for it.
        MsgBox(m_mode.emptyMessage, vbInformation, QStringLiteral("Notification"));
        if (m_mode.closeWhenEmpty)
            Unload();
    });
}

void LabResultListForm::cmdAcknowledge_Click()
{
    QString signer;
    const int r = grdNewPx->Row();
    const QString hospNum = grdNewPx->TextMatrix(r, 0), idNum = grdNewPx->TextMatrix(r, 1), name = grdNewPx->TextMatrix(r, 2),
                  labId = grdNewPx->TextMatrix(r, 3), release = grdNewPx->TextMatrix(r, 8);
    // Row 0 holds the headings, and an empty admission number means the row has no patient;
    // neither may reach the save.
    if (r < 1 || idNum.trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Please select patient to acknowledge."), vbInformation, QStringLiteral("Notification"));
        return;
    }
    signer = form<frmTransaction_UserValidation>().Validate();
    if (signer.isEmpty())
        return;
    const QString station = gStationID.toString();
    // The acknowledgement and its log entry belong together: commit is the last step, so a failure
    // in either write leaves the block before it.
    const bool saved = Guarded([&] {
        Transaction t;
        db().call(QStringLiteral("Station..SaveLabResultAcknowledgement"),
                  {idNum, hospNum, labId, QStringLiteral("LB"), release, signer});
        Save_StationLog(idNum, QStringLiteral("PX Lab Results Received."), signer, station);
        t.commit();
    });
    if (!saved)
        return;
    MsgBox(QStringLiteral("Results of patient ") + name + QStringLiteral(" received  by ") + station + QStringLiteral(" station ."),
           vbInformation, QStringLiteral("Notification"));
    // Reads the list again so that it reflects the receipt just saved.
    cmdRefresh_Click();
}

void LabResultListForm::cmdPrintList_Click()
{
    Guarded([this] {
        Open_Report(Report_Path(QStringLiteral("LabResultPatientListforRelease.RPT")),
                    {gStationID.toString().trimmed(), m_mode.listMode});
        Show_Report(false, QStringLiteral("List of Patient for Laboratory Result Release."), false, false, false);
    });
}
