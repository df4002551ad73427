/*
 * Shows a dialog listing admitted patients with a scheduled operation and lets the user tag one of
 * them as checked. Loading and searching both go through Prepare_Grid and then Fill_Grid, so the
 * grid always starts from an empty layout before the stored procedure's rows are copied in. The
 * grid itself holds the working state: its current row selects the patient, and a hidden column
 * supplies the key for the update. Tagging needs a confirmation and a validated user before the
 * database is written, and a successful tag closes the form.
 */
#include "mainwindow/frmAdmittedPatients.h"

#include "platform/db/connection.h"
#include "platform/ui/flexgrid.h"
#include "shared/frmTransaction_UserValidation.h"
#include "shared/globals.h"
#include "shared/modCommon.h"

#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Column 9 of the list holds the schedule's TransNum.
constexpr int kColName = 1, kColTransNum = 9;

// Asked before validation and again, after a "not saved" line, each time validation yields no
// user.
const QString kConfirm = QStringLiteral("Are you sure you want to tag this patient as already checked?");

} // namespace

// Maps the button numbers used by cmdPending_Click to the widgets: 1 tags, 2 exits, and any other
// index gives nullptr.
QPushButton* frmAdmittedPatients::cmdPending(int Index) const
{
    return Index == 1 ? cmdPending1.data() : Index == 2 ? cmdPending2.data()
                                                        : nullptr;
}

QWidget* frmAdmittedPatients::createWindow()
{
    return new QDialog;
}

void frmAdmittedPatients::buildControls(QWidget* w)
{
    w->setWindowTitle(QStringLiteral("Admitted Patients w/ Scheduled Operation"));
    w->resize(1000, 480);
    auto* layout = new QVBoxLayout(w);

    auto* search = new QHBoxLayout;
    auto* label1 = new QLabel(QStringLiteral("Search By:"), w);
    label1->setObjectName(QStringLiteral("Label1"));
    search->addWidget(label1);
    cboBySearch = addControl<QComboBox>(w, "cboBySearch");
    cboBySearch->addItems({QStringLiteral("Last name"), QStringLiteral("Adm #"), QStringLiteral("Hospital #")});
    cboBySearch->setCurrentIndex(0);
    // Picked with the mouse only.
    cboBySearch->installEventFilter(this);
    search->addWidget(cboBySearch);
    txtSearch = addControl<QLineEdit>(w, "txtSearch");
    txtSearch->installEventFilter(this);
    search->addWidget(txtSearch, 1);
    cmdSearch = addControl<QPushButton>(w, "cmdSearch");
    cmdSearch->setText(QStringLiteral("Search"));
    search->addWidget(cmdSearch);
    layout->addLayout(search);
    connect(cmdSearch, &QPushButton::clicked, this, &frmAdmittedPatients::cmdSearch_Click);

    fraPendingRequest = addControl<QFrame>(w, "fraPendingRequest");
    fraPendingRequest->setFrameShape(QFrame::StyledPanel);
    auto* frame = new QVBoxLayout(fraPendingRequest);
    mshflexAdmitted = addControl<FlexGrid>(fraPendingRequest, "mshflexAdmitted");
    frame->addWidget(mshflexAdmitted);
    layout->addWidget(fraPendingRequest, 1);
    connect(mshflexAdmitted, &FlexGrid::Click, this, &frmAdmittedPatients::mshflexAdmitted_Click);
    connect(mshflexAdmitted, &FlexGrid::EnterCell, this, &frmAdmittedPatients::mshflexAdmitted_EnterCell);

    auto* bottom = new QHBoxLayout;
    auto* lbl1 = new QLabel(QStringLiteral("Rec. No."), w);
    lbl1->setObjectName(QStringLiteral("lbl1"));
    bottom->addWidget(lbl1);
    lblRecNum = addControl<QLabel>(w, "lblRecNum");
    bottom->addWidget(lblRecNum);
    lblInstructions1 = addControl<QLabel>(w, "lblInstructions_1");
    lblInstructions1->setText(QStringLiteral("Click on the List to Select a Patient."));
    bottom->addWidget(lblInstructions1, 1);
    cmdPending1 = addControl<QPushButton>(w, "cmdPending_1");
    cmdPending1->setText(QStringLiteral("Checked?"));
    cmdPending2 = addControl<QPushButton>(w, "cmdPending_2");
    cmdPending2->setText(QStringLiteral("Exit"));
    bottom->addWidget(cmdPending1);
    bottom->addWidget(cmdPending2);
    layout->addLayout(bottom);
    // The lambdas pass the fixed index, so both buttons share one handler.
    connect(cmdPending1, &QPushButton::clicked, this, [this] { cmdPending_Click(1); });
    connect(cmdPending2, &QPushButton::clicked, this, [this] { cmdPending_Click(2); });
}

// Returning true stops the key press from reaching the widget. Other events, mouse clicks among
// them, go on to the base class.
bool frmAdmittedPatients::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        if (watched == cboBySearch.data())
            return true;
        if (watched == txtSearch.data() && txtSearch_KeyPress(static_cast<QKeyEvent*>(event)))
            return true;
    }
    return Form::eventFilter(watched, event);
}

// Returns true only for Return or Enter, which run the search here and are then swallowed by
// eventFilter. Other keys return false and are typed into the box as usual.
bool frmAdmittedPatients::txtSearch_KeyPress(QKeyEvent* key)
{
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    cmdSearch_Click();
    return true;
}

// Resets the grid to a header row and one blank row. Form_Load relies on that blank row to
// recognise an empty result.
void frmAdmittedPatients::Prepare_Grid()
{
    FlexGrid& g = *mshflexAdmitted;
    g.Clear();
    g.setCols(11);
    g.setRows(2);
    // One width per column, so the array must keep as many entries as setCols sets. The zeros hide
    // columns 7 to 9; Tag_AsChecked still reads the TransNum from hidden column 9.
    const int widths[] = {1, 2500, 2500, 2500, 2500, 1800, 1000, 0, 0, 0, 2300};
    for (int c = 0; c < 11; ++c)
        g.setColWidth(c, widths[c]);
}

// Returns false without touching the grid when nothing matches, which leaves the blank layout from
// Prepare_Grid. Call that first, because the column count set there also limits how many fields
// are copied.
bool frmAdmittedPatients::Fill_Grid(const QString& searchText)
{
    const RecordSet rs = db().call(QStringLiteral("SCHEDULE..sp_List_ConfirmedORSchedule"), {QStringLiteral("9"), searchText});
    if (rs.RecordCount() == 0)
        return false;
    FlexGrid& g = *mshflexAdmitted;
    const int cols = qMin(rs.FieldCount(), g.Cols());
    // The extra row is the header: 3 records give 4 rows, with the data in rows 1 to 3.
    g.setRows(rs.RecordCount() + 1);
    for (int c = 0; c < cols; ++c)
        g.setTextMatrix(0, c, rs.FieldNames().at(c));
    for (int r = 0; r < rs.RecordCount(); ++r)
        for (int c = 0; c < cols; ++c) {
            const QVariant& v = rs.value(r, c);
            // Date values get a fixed 12-hour format, so 14:05 on 3 February 2024 shows as
            // "02/03/2024 02:05 PM".
            g.setTextMatrix(r + 1, c, v.typeId() == QMetaType::QDateTime ? v.toDateTime().toString(QStringLiteral("MM/dd/yyyy hh:mm AP")) : v.toString());
        }
    g.setRow(1);
    return true;
}

void frmAdmittedPatients::Form_Load()
{
    FlexGrid& g = *mshflexAdmitted;
    try {
        Prepare_Grid();
        lblRecNum->clear();
        Fill_Grid(QString());
        // A single record also leaves two rows, so the row count alone can't tell it from an empty
        // list; the blank name in row 1 decides.
        if (g.Rows() < 3 && g.TextMatrix(1, kColName).isEmpty()) {
            g.setRows(2);
            g.setEnabled(false);
        } else {
            g.setEnabled(true);
        }
        if (g.Rows() > 1 && !g.TextMatrix(1, kColName).isEmpty())
            mshflexAdmitted_EnterCell();
    } catch (const std::exception& e) {
        Show_Error(e);
    }
    // Outside the try block, so the button starts disabled even when loading fails. A click on the
    // grid enables it.
    cmdPending1->setEnabled(false);
}

void frmAdmittedPatients::cmdSearch_Click()
{
    try {
        Prepare_Grid();
        if (Fill_Grid(txtSearch->text())) {
            mshflexAdmitted->setEnabled(true);
            fraPendingRequest->setVisible(true);
            lblRecNum->clear();
        }
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

void frmAdmittedPatients::mshflexAdmitted_Click()
{
    cmdPending1->setEnabled(true);
}

void frmAdmittedPatients::mshflexAdmitted_EnterCell()
{
    const FlexGrid& g = *mshflexAdmitted;
    // Row 0 is the header, so the row number is already the record number: row 2 of a 4-row grid
    // reads "2  out of  3".
    lblRecNum->setText(QString::number(g.Row()) + QStringLiteral("  out of  ") + QString::number(g.Rows() - 1));
}

void frmAdmittedPatients::cmdPending_Click(int Index)
{
    if (Index == 1)
        Tag_AsChecked();
    else if (Index == 2)
        Unload();
}

// Does nothing to the database unless a row with a TransNum is current, the user confirms and
// validation returns a signer.
void frmAdmittedPatients::Tag_AsChecked()
{
    QString signer;
    const FlexGrid& g = *mshflexAdmitted;
    // Taken once, before any dialog opens, so the update uses the row that was current when the
    // button was pressed. A header or blank row gives an empty key and ends in the message below.
    const QString transNum = g.isDataRow(g.Row()) ? g.TextMatrix(g.Row(), kColTransNum) : QString();
    if (transNum.isEmpty()) {
        MsgBox(QStringLiteral("Please select checked admitted patients with schedule."), vbInformation, QStringLiteral("Notification"));
        return;
    }
    if (MsgBox(kConfirm, vbYesNo | vbQuestion, QStringLiteral("Confirmation")) == vbNo)
        return;
    // Repeats until validation returns a user or the question is answered No, which leaves without
    // saving.
    for (;;) {
        signer = form<frmTransaction_UserValidation>().Validate();
        if (!signer.isEmpty())
            break;
        if (MsgBox(QStringLiteral("Transaction was not saved! ") + QLatin1Char('\n') + kConfirm, vbYesNo | vbInformation,
                   QStringLiteral("Confirmation"))
            == vbNo)
            return;
    }
    try {
        // The values fill the placeholders in order, signer first and then TransNum. GETDATE()
        // takes the time from the database server, not from this workstation.
        const int changed = db().execute(QStringLiteral("UPDATE SCHEDULE..TBORSCHEDULEDETAILS SET ORNotified = 'Y', ORNotifiedUser = ?,"
                                                        " ORNotifiedDate = GETDATE() WHERE TransNum = ?"),
                                         {signer, transNum});
        if (changed == 0) {
            // The booking was revoked or removed meanwhile: nothing was tagged.
            MsgBox(QStringLiteral("The selected schedule no longer exists; nothing was tagged."), vbExclamation, QStringLiteral("Notification"));
            // Reloads the list with the current search text and keeps the form open, so another
            // patient can be picked.
            cmdSearch_Click();
            return;
        }
    } catch (const std::exception& e) {
        Show_Error(e);
        return;
    }
    MsgBox(QStringLiteral("Successful! Patient was removed from the list."), vbExclamation, QStringLiteral("Notification"));
    Unload();
}
