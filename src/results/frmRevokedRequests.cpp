/*
 * Shows the station's revoked requests and lets a user sign for one of them. Opening and
 * refreshing run the same two steps, grid layout and then loading, and a successful load ends by
 * colouring the rows marked "A". Acknowledging checks the chosen row, asks for a user, writes that
 * user and the time to the request, and reloads so that the new state is read back from the
 * database.
 */
#include "results/frmRevokedRequests.h"

#include "platform/db/connection.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/guard.h"
#include "results/boundlist.h"
#include "shared/clsSettings.h"
#include "shared/frmTransaction_UserValidation.h"
#include "shared/globals.h"

#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Shared by the legend label and the grid rows, so the two cannot drift apart.
const QColor kAcknowledged(128, 255, 128);
// Both columns have width 0 in Format_Grid: they carry the request number and the acknowledged
// mark for the code, not for the reader.
enum Col { ColRequest = 1,
           ColMark = 13 };
} // namespace

QWidget* frmRevokedRequests::createWindow()
{
    return new QDialog;
}

void frmRevokedRequests::buildControls(QWidget* window)
{
    window->setWindowTitle(QStringLiteral("Revoked Requests Monitoring"));
    window->resize(1200, 480);
    auto* layout = new QVBoxLayout(window);
    Frame1 = addControl<QGroupBox>(window, "Frame1");
    Frame1->setTitle(QStringLiteral("List of Revoked Requests"));
    auto* inner = new QVBoxLayout(Frame1);
    grdRevoked = addControl<FlexGrid>(Frame1, "grdRevoked");
    grdRevoked->setFixedCols(1);
    inner->addWidget(grdRevoked);
    layout->addWidget(Frame1, 1);

    auto* legend = new QHBoxLayout;
    Label2 = addControl<QLabel>(window, "Label2");
    Label2->setText(QStringLiteral("Legend:"));
    Label3 = addControl<QLabel>(window, "Label3");
    Label3->setText(QStringLiteral("Acknowledged"));
    // A label does not paint its own background by default; without this the legend colour set
    // below would not show.
    Label3->setAutoFillBackground(true);
    QPalette pal = Label3->palette();
    pal.setColor(QPalette::Window, kAcknowledged);
    Label3->setPalette(pal);
    lblNote = addControl<QLabel>(window, "lblNote");
    lblNote->setWordWrap(true);
    legend->addWidget(Label2);
    legend->addWidget(Label3);
    legend->addWidget(lblNote, 1);
    Command1 = addControl<QPushButton>(window, "Command1");
    Command1->setText(QStringLiteral("&Refresh"));
    cmdAcknowledge = addControl<QPushButton>(window, "cmdAcknowledge");
    cmdAcknowledge->setText(QStringLiteral("&Acknowledge"));
    cmdClose = addControl<QPushButton>(window, "cmdClose");
    cmdClose->setText(QStringLiteral("&Close"));
    legend->addWidget(Command1);
    legend->addWidget(cmdAcknowledge);
    legend->addWidget(cmdClose);
    layout->addLayout(legend);

    connect(Command1, &QPushButton::clicked, this, &frmRevokedRequests::Command1_Click);
    connect(cmdAcknowledge, &QPushButton::clicked, this, &frmRevokedRequests::cmdAcknowledge_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmRevokedRequests::cmdClose_Click);
}

void frmRevokedRequests::cmdClose_Click()
{
    Unload();
}

void frmRevokedRequests::Form_Load()
{
    // Reads the note through gSettings without a check, so the settings must exist before this
    // window loads.
    lblNote->setText(gSettings->NurseNotifyRevokedNote());
    Format_Grid();
    Load_RevokedRequests();
}

void frmRevokedRequests::Command1_Click()
{
    Format_Grid();
    Load_RevokedRequests();
}

void frmRevokedRequests::Format_Grid()
{
    results::LayOut_Grid(grdRevoked,
                         {QStringLiteral("  "), QStringLiteral("Last Name"), QStringLiteral("First Name"), QStringLiteral("Middle Name"),
                          QStringLiteral("Exam Name (Code)"), QStringLiteral("Date/Time Revoked"), QStringLiteral("Revoked By"),
                          QStringLiteral("Remarks"), QStringLiteral("Adm. No."), QStringLiteral("Date/Time Acknowledged"),
                          QStringLiteral("Acknowledged By")},
                         {0, 0, 2000, 1500, 1500, 1000, 3000, 1800, 2500, 2500, 1000, 2500, 2000, 0, 2000});
}

void frmRevokedRequests::Load_RevokedRequests()
{
    const bool loaded = Guarded([this] {
        results::Bind_Rows(grdRevoked, db().call(QStringLiteral("STATION..LoadRevokedRequests"), {gStationID.toString(), 0}), 1);
    });
    // Rows are coloured only after a successful load; after a failed one the marks in the grid may
    // not be current.
    if (loaded)
        Mark_Acknowledged();
}

void frmRevokedRequests::Mark_Acknowledged()
{
    // The comparison is exact: "A" colours the row, while "a" or "A " would not.
    // cmdAcknowledge_Click tests the mark the same way, so a green row is also one it refuses.
    for (int r = 1; r < grdRevoked->Rows(); ++r)
        if (grdRevoked->TextMatrix(r, ColMark) == QLatin1String("A"))
            grdRevoked->setRowBackColor(r, kAcknowledged);
}

void frmRevokedRequests::cmdAcknowledge_Click()
{
    QString signer;
    const int r = grdRevoked->Row();
    // Rows below 1 are the heading or no selection at all, and a row without a request number
    // gives the update nothing to match.
    if (r < 1 || grdRevoked->TextMatrix(r, ColRequest).trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Please select revoked request to acknowledge."), vbInformation, QStringLiteral("Notification"));
        return;
    }
    if (grdRevoked->TextMatrix(r, ColMark) == QLatin1String("A")) {
        MsgBox(QStringLiteral("This revoked request was previously acknowledged."), vbInformation, QStringLiteral("Notification"));
        return;
    }
    // Copied before the validation window opens, so the update goes to the request checked above
    // whatever happens to the grid meanwhile.
    const QString requestNum = grdRevoked->TextMatrix(r, ColRequest);
    signer = form<frmTransaction_UserValidation>().Validate();
    // No signer means that nobody was validated; the request stays unacknowledged and no message
    // follows.
    if (signer.isEmpty())
        return;
    // The values fill the question marks in order, signer first and request number second.
    // GETDATE() takes the time from the database server, not from this workstation. The match is
    // on the request number alone, so each record with that number is signed.
    const bool saved = Guarded([&] {
        db().execute(QStringLiteral("UPDATE STATION..tbNurseCommunicationFile SET RevAcknow_Date = GETDATE(), RevAcknow_UserID = ?"
                                    " WHERE RequestNum = ?"),
                     {signer, requestNum});
    });
    if (!saved)
        return;
    MsgBox(QStringLiteral("You have successfully acknowledged the revoked request."), vbInformation, QStringLiteral("Notification"));
    Format_Grid();
    Load_RevokedRequests();
}
