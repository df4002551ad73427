/*
 * Extends the shared discharge sheet with special instructions, a grid of take-home medicines, and
 * the follow-up doctor, date and diet. Most methods are overrides that work on the base class's
 * controls as well as their own. Take_SheetRecord fills boxes and keeps the follow-up date as
 * loaded, Sheet_Changed compares the boxes with the loaded values, and Write_Sheet stores sheet
 * and medicines in one transaction. The grid's behaviour sits in DischargeMedicationGrid, which is
 * made in buildSheetEntries and then told when to load, show and save.
 */
#include "unopened/frmDCRInstructionMedicationSheetNew.h"

#include "hospitaldb/visitnumber.h"
#include "shared/windowlinks.h"
#include "components/clsPatientSearch.h"
#include "unopened/dischargemedications.h"
#include "platform/db/connection.h"
#include "platform/ui/flexgrid.h"
#include "platform/vb/vb.h"
#include "shared/clsSettings.h"
#include "shared/globals.h"

#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

// Null once the grid control is gone: the object is its child and m_medications is a QPointer.
DischargeMedicationGrid* frmDCRInstructionMedicationSheetNew::medications() const
{
    return m_medications.data();
}

void frmDCRInstructionMedicationSheetNew::buildControls(QWidget* w)
{
    // The base class builds first, because the connections below need controls that
    // buildSheetEntries creates.
    DischargeSheet::buildControls(w);
    w->resize(1100, 700);
    txtFinalDiagnosis->setMaximumHeight(50);
    // The plan's follow-up doctor is only picked, never typed.
    txtDoc->setReadOnly(false);
    txtDoc->setEnabled(false);

    connect(cmdSearchDoctor, &QPushButton::clicked, this, [this] { cmdSearchDoctor_Click(); });
    // Tab 1 is the discharge medications, the second tab added in buildSheetEntries; when it comes
    // up, the editor opens on the first drug.
    connect(SSTab2, &QTabWidget::currentChanged, this, [this](int tab) {
        if (tab == 1 && m_medications)
            m_medications->Show_Medications();
    });
    txtCheckUp->installEventFilter(this);
    // Template descriptions are kept in capitals; the sheet's other boxes
    // take what is typed, apostrophes included.
    connect(txtSearch, &QLineEdit::textEdited, this, [this](const QString& typed) {
        // setText moves the cursor to the end, so its place is kept and put back; otherwise typing
        // in the middle of a word would jump. setText does not raise textEdited, so this does not
        // call itself.
        const int at = txtSearch->cursorPosition();
        txtSearch->setText(typed.toUpper());
        txtSearch->setCursorPosition(at);
    });
}

void frmDCRInstructionMedicationSheetNew::buildSheetEntries(QWidget* sheet, QVBoxLayout* layout)
{
    SSTab2 = addControl<QTabWidget>(sheet, "SSTab2");
    auto* special = new QWidget(SSTab2);
    auto* spv = new QVBoxLayout(special);
    auto* frame = new QGroupBox(QStringLiteral("Discharge Instructions"), special);
    auto* fv = new QVBoxLayout(frame);
    txtDCRInstructions = addControl<QTextEdit>(frame, "txtDCRInstructions");
    txtDCRInstructions->setAcceptRichText(false);
    txtDCRInstructions->setTabChangesFocus(true);
    fv->addWidget(txtDCRInstructions);
    spv->addWidget(frame);
    SSTab2->addTab(special, QStringLiteral("SPECIAL INSTRUCTIONS"));
    auto* drugs = new QWidget(SSTab2);
    auto* dv = new QVBoxLayout(drugs);
    auto* findRow = new QHBoxLayout;
    findRow->addWidget(new QLabel(QStringLiteral("Drugs: type the name, or press \"...\" to pick it from the inventory"), drugs), 1);
    cmdFind = addControl<QPushButton>(drugs, "cmdFind");
    cmdFind->setText(QStringLiteral("..."));
    cmdFind->setToolTip(QStringLiteral("Medicines in the inventory"));
    cmdFind->setAutoDefault(false);
    // The button comes and goes with the drug column; keeping its space stops the row from
    // shifting.
    QSizePolicy keep = cmdFind->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    cmdFind->setSizePolicy(keep);
    findRow->addWidget(cmdFind);
    dv->addLayout(findRow);
    grdDrugs = addControl<FlexGrid>(drugs, "grdDrugs");
    grdDrugs->setMinimumHeight(150);
    dv->addWidget(grdDrugs, 1);
    SSTab2->addTab(drugs, QStringLiteral("DISCHARGE MEDICATIONS"));
    layout->addWidget(SSTab2, 1);
    m_medications = new DischargeMedicationGrid(grdDrugs, cmdFind, grdDrugs);

    auto* follow = new QGridLayout;
    txtCheckUp = addControl<QLineEdit>(sheet, "txtCheckUp");
    cmdSearchDoctor = addControl<QPushButton>(sheet, "cmdSearchDoctor");
    cmdSearchDoctor->setText(QStringLiteral("..."));
    cmdSearchDoctor->setToolTip(QStringLiteral("Show All Doctors"));
    cmdSearchDoctor->setAutoDefault(false);
    dtpFollowUp = addControl<QDateTimeEdit>(sheet, "dtpFollowUp");
    dtpFollowUp->setDisplayFormat(QStringLiteral("MM/dd/yyyy hh:mm AP"));
    dtpFollowUp->setCalendarPopup(true);
    txtDiet = addControl<QLineEdit>(sheet, "txtDiet");
    follow->addWidget(new QLabel(QStringLiteral("Follow-up/Check-up with"), sheet), 0, 0);
    follow->addWidget(txtCheckUp, 0, 1);
    follow->addWidget(cmdSearchDoctor, 0, 2);
    follow->addWidget(new QLabel(QStringLiteral("On/In"), sheet), 0, 3);
    follow->addWidget(dtpFollowUp, 0, 4);
    follow->addWidget(new QLabel(QStringLiteral("Diet:"), sheet), 1, 0);
    follow->addWidget(txtDiet, 1, 1, 1, 4);
    follow->setColumnStretch(1, 1);
    layout->addLayout(follow);
}

void frmDCRInstructionMedicationSheetNew::Clear_SheetEntries()
{
    txtDiet->clear();
}

// A load also resets: it clears the grid and sets its columns and one empty row before any stored
// rows are read.
void frmDCRInstructionMedicationSheetNew::Prepare_SheetEntries()
{
    m_medications->Load_DischargeMedications(QString());
}

void frmDCRInstructionMedicationSheetNew::Form_Load()
{
    DischargeSheet::Form_Load();
}

// The chart's admission, or its out-patient or emergency visit (numbers
// ending in "B"), fills the header. False when neither is found.
bool frmDCRInstructionMedicationSheetNew::Load_Patient()
{
    const QString idNum = Chart_IdNumber();
    if (!isVisitNumber(idNum))
        return Load_Admission(idNum);
    const QString hospNum = chartLink().hospitalNumber().trimmed();
    // The sheet's own patient and visit, read into a search of its own: the
    // shared search holds the patient list's pick.
    clsPatientSearch own;
    if (!own.ValidatePatient(hospNum))
        return false;
    // p and v refer into own, which ends with this method, so what the sheet needs is copied into
    // its boxes here.
    const PatientRecord& p = own.PatientMaster();
    Show_Patient(p);
    txtAge->setText(p.Age);
    txtAge2->setText(p.Age);
    OutPatientVisit& v = own.PatientClass().clsOutPatient();
    QString id = idNum;
    QString owner = p.HospitalNumber;
    if (!v.OpenOutPatient(id, owner))
        return false;
    // The visit's first diagnosis as its history keeps it (a code, or the
    // text where no code was given).
    const CodeDescription& diagnosis = v.OPDHistory.Diagnosis1;
    txtFinalDiagnosis->setPlainText(diagnosis.Code.isEmpty() ? diagnosis.Description : diagnosis.Code);
    Show_Stay(v.IDNumber, v.AdmissionDate, v.DischargeDate);
    txtDoctors->setText(v.Doctor2.Code.isEmpty() ? QString() : v.Doctor2.CompleteName);
    return true;
}

// The follow-up date starts from the server's date; Take_SheetRecord puts a stored one in the same
// picker.
void frmDCRInstructionMedicationSheetNew::Take_ServerDate()
{
    dtpFollowUp->setDateTime(gServerDate);
}

bool frmDCRInstructionMedicationSheetNew::AllowPrintDraft() const
{
    return gSettings && gSettings->AllowPrintHCPDraftER();
}

void frmDCRInstructionMedicationSheetNew::Load_DischargeSheet()
{
    DischargeSheet::Load_DischargeSheet();
    // Goes by txtIDnum, which Write_Sheet also saves the medicines under, so the rows come from
    // and return to the same number.
    m_medications->Load_DischargeMedications(txtIDnum->text());
}

void frmDCRInstructionMedicationSheetNew::Take_SheetRecord(const RecordSet& rs)
{
    const QString checkUpInOn = Field_Text(rs, "CheckUpInOn");
    // Text that is no date leaves the picker as it was, yet is kept as loaded, so Sheet_Changed
    // then finds a difference.
    if (vb::IsDate(checkUpInOn))
        dtpFollowUp->setDateTime(vb::CDate(checkUpInOn));
    m_loadedCheckUpInOn = checkUpInOn;
    // Diet is read just when the result has the field; otherwise the box keeps its text.
    if (rs.hasField(QStringLiteral("Diet")))
        txtDiet->setText(Field_Text(rs, "Diet"));
    txtDoc->setText(Field_Text(rs, "CheckUpTo"));
}

// Blanks and line breaks alone do not count as instructions. The medicines are not checked here;
// Save_DischargeMedications skips rows without a drug.
bool frmDCRInstructionMedicationSheetNew::Sheet_Complete()
{
    if (txtDCRInstructions->toPlainText().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Please enter discharge instructions."), vbInformation, Notification());
        return false;
    }
    return true;
}

// The follow-up date and time as the workstation's general date text.
QString frmDCRInstructionMedicationSheetNew::FollowUpText() const
{
    return vb::CStr(dtpFollowUp->dateTime()).trimmed();
}

// Both sides are trimmed, so blanks at the ends are no change. The date is compared as text, so
// the same moment stored in another form counts as changed.
bool frmDCRInstructionMedicationSheetNew::Sheet_Changed() const
{
    return txtDCRInstructions->toPlainText().trimmed() != m_loadedInstructions.trimmed() || txtCheckUp->text().trimmed() != m_loadedCheckUpTo.trimmed() || FollowUpText() != m_loadedCheckUpInOn.trimmed();
}

// The sheet and its medicines are one record: both are written or neither
// is.
void frmDCRInstructionMedicationSheetNew::Write_Sheet(const QString& idNum, const QString& user, bool changed)
{
    // commit comes last: an error in the procedure or in the medicine rows leaves the method
    // before it. Save_DischargeMedications deletes before it inserts and relies on this
    // transaction.
    Transaction t;
    db().call(QStringLiteral("STATION..sp_Nurse_Update_DischargeInstructions_MedicationsSheet"),
              {idNum, txtDCRInstructions->toPlainText().trimmed(), QString(), user, user, txtCheckUp->text().trimmed(), FollowUpText(),
               changed, LoadedTransNum(), txtDiet->text()});
    m_medications->Save_DischargeMedications(txtIDnum->text(), user);
    t.commit();
}

QVariantList frmDCRInstructionMedicationSheetNew::Sheet_ReportParameters(const QString& idNum, const QString& hospNum) const
{
    return {idNum, hospNum, gHospitalAddress};
}

QString frmDCRInstructionMedicationSheetNew::ShowDoctor_Search() const
{
    return txtDoc->text().trimmed();
}

void frmDCRInstructionMedicationSheetNew::cmdSearchDoctor_Click()
{
    // After a pick the entry goes on to the date; without one the focus is left alone, while
    // txtCheckUp_KeyPress moves it on in that case.
    if (Pick_Doctor(txtCheckUp->text().trimmed(), txtCheckUp))
        dtpFollowUp->setFocus();
}

// The event type is tested before the cast to QKeyEvent. A handled Enter stops here, so it cannot
// go on to press a default button of the window.
bool frmDCRInstructionMedicationSheetNew::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtCheckUp.data() && event->type() == QEvent::KeyPress && txtCheckUp_KeyPress(static_cast<QKeyEvent*>(event)))
        return true;
    return DischargeSheet::eventFilter(watched, event);
}

// Enter looks the typed follow-up doctor up; without a pick the focus moves
// on. True when the key was handled here.
bool frmDCRInstructionMedicationSheetNew::txtCheckUp_KeyPress(QKeyEvent* key)
{
    // Qt has separate codes for the main Enter key and the keypad's.
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    if (!Pick_Doctor(txtCheckUp->text().trimmed(), txtCheckUp))
        dtpFollowUp->setFocus();
    return true;
}

void Open_DischargeInstructionsWithMedicationGrid()
{
    // Set before the sheet is created, so it already holds while the sheet loads.
    gDischargeInstructionsDue = true;
    frmDCRInstructionMedicationSheetNew& sheet = form<frmDCRInstructionMedicationSheetNew>();
    sheet.Show(vbModal);
    sheet.Unload();
}
