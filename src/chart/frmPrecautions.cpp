/*
 * Shows a patient's precautions note read-only and lets a validated user replace it. Form_Load
 * fills the text box for the chart's patient number. One button carries the state: in cmdBtn_Click
 * it first unlocks the box and turns from Edit into Save, and the next press runs
 * Save_Precautions. That asks for confirmation and for the user, writes the note and its log line
 * in one transaction, and closes the window.
 */
#include "chart/frmPrecautions.h"

#include "chart/frmFinal.h"
#include "hospitaldb/visitnumber.h"
#include "platform/db/connection.h"
#include "shared/frmTransaction_UserValidation.h"
#include "shared/globals.h"
#include "shared/modClinicalLookups.h"
#include "shared/modCommon.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The chart's admission number: only the chart opens this window.
QString chartIdNum()
{
    return form<frmFinal>().AdmissionNumber();
}

} // namespace

QWidget* frmPrecautions::createWindow()
{
    return new QDialog;
}

void frmPrecautions::buildControls(QWidget* w)
{
    w->setWindowTitle(QStringLiteral("Precautions Entry"));
    w->resize(480, 320);
    auto* layout = new QVBoxLayout(w);
    lblInstruction = addControl<QLabel>(w, "lblInstruction");
    lblInstruction->setText(QStringLiteral("Please review the precautions that should be taken for the patient."));
    lblInstruction->setWordWrap(true);
    layout->addWidget(lblInstruction);
    lblDetails = addControl<QLabel>(w, "lblDetails");
    lblDetails->setText(QStringLiteral("Precaution details:"));
    layout->addWidget(lblDetails);
    txtPrecautions = addControl<QPlainTextEdit>(w, "txtPrecautions");
    txtPrecautions->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtPrecautions->setReadOnly(true);
    layout->addWidget(txtPrecautions, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdBtn1 = addControl<QPushButton>(w, "cmdBtn_1");
    cmdBtn1->setText(QStringLiteral("Edit"));
    cmdBtn0 = addControl<QPushButton>(w, "cmdBtn_0");
    cmdBtn0->setText(QStringLiteral("Close"));
    buttons->addWidget(cmdBtn1);
    buttons->addWidget(cmdBtn0);
    layout->addLayout(buttons);
    connect(cmdBtn0, &QPushButton::clicked, this, [this] { cmdBtn_Click(0); });
    connect(cmdBtn1, &QPushButton::clicked, this, [this] { cmdBtn_Click(1); });
}

void frmPrecautions::Form_Load()
{
    txtPrecautions->setPlainText(Get_Precautions(chartIdNum()));
}

// Index 0 closes without saving; any other index is the Edit/Save button. A failed save is shown
// here and leaves the window open with the text still editable.
void frmPrecautions::cmdBtn_Click(int Index)
{
    try {
        if (Index == 0) {
            Unload();
            return;
        }
        // The caption is the only record of the mode, so a new wording, or an added "&", has to be
        // changed in this test as well.
        if (cmdBtn1->text() == QLatin1String("Edit")) {
            txtPrecautions->setReadOnly(false);
            txtPrecautions->setFocus();
            cmdBtn1->setText(QStringLiteral("Save"));
            return;
        }
        Save_Precautions();
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

void frmPrecautions::Save_Precautions()
{
    QString signer;
    if (MsgBox(QStringLiteral("You are about to save the changes made. Do you want to continue?"), vbYesNo | vbInformation,
               QStringLiteral("Confirmation"))
        != vbYes)
        return;
    signer = form<frmTransaction_UserValidation>().Validate();
    if (signer.isEmpty())
        return;

    // Trimmed once, so the choice of table, the writes and the log all use the same key. By the
    // rule below "1234B" goes to the out-patient history and "1234" to the admissions' history.
    const QString idNum = chartIdNum().trimmed();
    const QString note = txtPrecautions->toPlainText();
    // Visit numbers end in "B"; their history is kept apart from admissions'.
    const QString table = isVisitNumber(idNum) ? QStringLiteral("PATIENT_DATA..TBOUTPATIENTHISTORY")
                                               : QStringLiteral("PATIENT_DATA..TBPATIENTHISTORY");
    {
        // The block ends the transaction before the message box opens, so none stays open while
        // the user reads it.
        Transaction t;
        const int changed = db().execute(QStringLiteral("UPDATE %1 SET PRECAUTIONS = ? WHERE IDNUM = ?").arg(table),
                                         {note, idNum});
        // An admission without its history row yet gets one, so the note is
        // never reported saved while it was dropped.
        if (changed == 0)
            db().execute(QStringLiteral("INSERT INTO %1 (IDNUM, PRECAUTIONS) VALUES (?, ?)").arg(table), {idNum, note});
        // The log line carries the new text, not the one it replaces.
        db().call(QStringLiteral("STATION..sp_Save_Station_Logs"),
                  {idNum, QStringLiteral("UPDATE PRECAUTIONS: ") + note, signer, gStationID.toString()});
        t.commit();
    }
    MsgBox(QStringLiteral("Successfully updated precautions for the patient."), vbInformation, QStringLiteral("Notification"));
    Unload();
}
