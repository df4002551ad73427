/*
 * Supplies the parts of the sheet that differ from the common DischargeSheet flow: medications as
 * one free text and a follow-up time kept as typed. The overrides build the boxes, fill them from
 * a record while keeping a copy of the loaded text, check and compare the entries, and write them
 * with one stored procedure call. The copies taken on load are what a later comparison depends on,
 * so box and copy have to be set together.
 */
#include "discharge/frmDCRInstructionMedicationSheet.h"

#include "discharge/modDischarge.h"
#include "platform/db/connection.h"
#include "shared/clsSettings.h"
#include "shared/globals.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>
#include <QVBoxLayout>

void frmDCRInstructionMedicationSheet::buildSheetEntries(QWidget* sheet, QVBoxLayout* layout)
{
    // Rich text is refused, so pasted text loses its formatting, and Tab moves to the next control
    // instead of entering a tab character. The equal stretch shares spare height between the two
    // frames.
    auto richBox = [&](const QString& title, const char* name) {
        auto* frame = new QGroupBox(title, sheet);
        auto* v = new QVBoxLayout(frame);
        auto* edit = addControl<QTextEdit>(frame, name);
        edit->setAcceptRichText(false);
        edit->setTabChangesFocus(true);
        v->addWidget(edit);
        layout->addWidget(frame, 1);
        return edit;
    };
    txtDCRInstructions = richBox(QStringLiteral("Discharge Instructions"), "txtDCRInstructions");
    txtDCRMedications = richBox(QStringLiteral("Discharge Medications"), "txtDCRMedications");
    auto* follow = new QGridLayout;
    txtCheckUp = addControl<QLineEdit>(sheet, "txtCheckUp");
    txtCheckInOn = addControl<QLineEdit>(sheet, "txtCheckInOn");
    follow->addWidget(new QLabel(QStringLiteral("Follow-up/Check-up With"), sheet), 0, 0);
    follow->addWidget(txtCheckUp, 0, 1);
    follow->addWidget(new QLabel(QStringLiteral("On/In"), sheet), 0, 2);
    follow->addWidget(txtCheckInOn, 0, 3);
    layout->addLayout(follow);
}

void frmDCRInstructionMedicationSheet::Clear_SheetEntries()
{
    // The loaded copy is emptied along with the box; otherwise Sheet_Changed would compare an
    // empty box with the previous record's medications.
    m_loadedMedications.clear();
    txtDCRMedications->clear();
}

bool frmDCRInstructionMedicationSheet::AllowPrintDraft() const
{
    // Without a settings object the answer is no.
    return gSettings && gSettings->AllowPrintHCPDraft();
}

void frmDCRInstructionMedicationSheet::Take_SheetRecord(const RecordSet& rs)
{
    txtDCRMedications->setPlainText(Field_Text(rs, "Medications"));
    txtCheckInOn->setText(Field_Text(rs, "CheckUpInOn"));
    m_loadedMedications = Field_Text(rs, "Medications");
    m_loadedCheckUpInOn = Field_Text(rs, "CheckUpInOn");
}

void frmDCRInstructionMedicationSheet::Take_PlanRecord(const RecordSet& rs)
{
    txtDoc->setText(Field_Text(rs, "DocName"));
}

bool frmDCRInstructionMedicationSheet::Sheet_Complete()
{
    // Text made of blanks or line breaks counts as missing, because it is trimmed before the test.
    if (txtDCRInstructions->toPlainText().trimmed().isEmpty() || txtDCRMedications->toPlainText().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Please enter discharge instructions and discharge medications."), vbInformation, Notification());
        return false;
    }
    return true;
}

bool frmDCRInstructionMedicationSheet::Sheet_Changed() const
{
    // Both sides are trimmed, so "Rest " against a loaded "Rest" is no change, while a different
    // word in one box is enough.
    return txtDCRInstructions->toPlainText().trimmed() != m_loadedInstructions.trimmed() || txtDCRMedications->toPlainText().trimmed() != m_loadedMedications.trimmed() || txtCheckUp->text().trimmed() != m_loadedCheckUpTo.trimmed() || txtCheckInOn->text().trimmed() != m_loadedCheckUpInOn.trimmed();
}

void frmDCRInstructionMedicationSheet::Write_Sheet(const QString& idNum, const QString& user, bool changed)
{
    // The values are matched by position, with the user passed twice in a row, so their order must
    // stay in step with the procedure.
    db().call(QStringLiteral("STATION..sp_Nurse_Update_DischargeInstructions_MedicationsSheet"),
              {idNum, txtDCRInstructions->toPlainText().trimmed(), txtDCRMedications->toPlainText().trimmed(), user, user,
               txtCheckUp->text().trimmed(), txtCheckInOn->text().trimmed(), changed, LoadedTransNum()});
}

QVariantList frmDCRInstructionMedicationSheet::Sheet_ReportParameters(const QString& idNum, const QString& hospNum) const
{
    return {idNum, hospNum, gHospitalAddress, txtName->text()};
}
