/*
 * Shows one emergency-room or out-patient visit for editing and saves its discharge details.
 * Form_Load adapts the captions to the client, blanks the window and reads the visit named by
 * gHospNum and gIdNum; Load_Visit fills the controls and runs again at the first activation and
 * after the past consultations. Choosing a disposition or a class goes through optPatient_Click
 * and optERClass_Click, which open, close or clear other controls, so the order of loading
 * matters. Save checks the entries, asks for a signer, copies the window into a
 * dischargeorder::Result and passes that on to be written.
 */
#include "unopened/frmUpdateORRecord.h"
#include "unopened/handover.h"
#include "shared/component.h"
#include "unopened/frmUpdateORRecord_p.h"

#include "unopened/visitresult.h"

#include "assessments/frmCashAssessment.h"
#include "charges/frmCharge.h"
#include "components/clsCodeSearch.h"
#include "components/clsCurrentuser.h"
#include "components/clsICDCodeSearch.h"
#include "components/clsPatientSearch.h"
#include "components/clsRequest.h"
#include "unopened/frmPastConsultaion.h"
#include "discharge/modDischarge.h"
#include "unopened/modOutpatientRecord.h"
#include "shared/windowlinks.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/guard.h"
#include "platform/vb/vb.h"
#include "receivables/frmRecievable.h"
#include "shared/clientprofile.h"
#include "shared/clsSearcher.h"
#include "shared/clsSettings.h"
#include "shared/frmTransaction_UserValidation.h"
#include "shared/globals.h"
#include "shared/modClinicalLookups.h"
#include "shared/modCommon.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDialog>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>

using namespace updateorwindow;

namespace {

const QString kNotification = QStringLiteral("Notification");
// What the masked date box displays while nothing is typed: ten characters, blanks and slashes
// only. Save compares the untrimmed display text with it; the places that trim first compare with
// "/  /" instead.
const QString kEmptyDate = QStringLiteral("  /  /    ");

} // namespace

// --- accessors -------------------------------------------------------------------

QLabel* frmUpdateORRecord::lblPatientName(int Index) const { return at(m_patientName, Index); }
QLabel* frmUpdateORRecord::lblBirthDate(int Index) const { return at(m_birth, Index); }
QRadioButton* frmUpdateORRecord::optSex(int Index) const { return at(m_sex, Index); }
QRadioButton* frmUpdateORRecord::optType(int Index) const { return at(m_type, Index); }
QRadioButton* frmUpdateORRecord::optPatient(int Index) const { return at(m_patient, Index); }
// The index can come straight from the database, so Load_ERClassification tests the returned
// pointer for null before it selects the class.
QRadioButton* frmUpdateORRecord::optERClass(int Index) const { return at(m_erClass, Index); }
QCheckBox* frmUpdateORRecord::chkERClass(int Index) const { return at(m_erProc, Index); }
QRadioButton* frmUpdateORRecord::optCondition(int Index) const { return at(m_condition, Index); }
QRadioButton* frmUpdateORRecord::optDeathType(int Index) const { return at(m_deathType, Index); }
QRadioButton* frmUpdateORRecord::optPrecaution(int Index) const { return at(m_precaution, Index); }
QLineEdit* frmUpdateORRecord::txtDoctor(int Index) const { return at(m_doctor, Index); }
QPushButton* frmUpdateORRecord::cmdSearch(int Index) const { return at(m_doctorButton, Index); }
QLineEdit* frmUpdateORRecord::txtService(int Index) const { return at(m_service, Index); }
QPushButton* frmUpdateORRecord::cmdService(int Index) const { return at(m_serviceButton, Index); }
QLineEdit* frmUpdateORRecord::txtICDCode(int Index) const { return at(m_icd, Index); }
QPushButton* frmUpdateORRecord::cmdICD(int Index) const { return at(m_icdButton, Index); }
QLineEdit* frmUpdateORRecord::txtChiefID(int Index) const { return at(m_chief, Index); }
QPushButton* frmUpdateORRecord::cmdChiefIDSearch(int Index) const { return at(m_chiefButton, Index); }
QLabel* frmUpdateORRecord::lblChiefID(int Index) const { return at(m_chiefLabel, Index); }

// Save takes the visit and hospital numbers from these labels and not from gIdNum and gHospNum, so
// it writes to the visit the window shows. The result is empty when the label does not exist.
QString frmUpdateORRecord::VisitNumber() const { return lblAdmissionNo ? lblAdmissionNo->text().trimmed() : QString(); }
QString frmUpdateORRecord::HospitalNumber() const { return lblHospitalNo ? lblHospitalNo->text().trimmed() : QString(); }
// The text as displayed, with the mask's slashes and blanks left in; an untouched box therefore
// does not give an empty string.
QString frmUpdateORRecord::DischargeDateText() const { return mskDcrDate ? mskDcrDate->displayText() : QString(); }

// --- the window --------------------------------------------------------------------

QWidget* frmUpdateORRecord::createWindow()
{
    return new QDialog;
}

void frmUpdateORRecord::Form_Load()
{
    // Cleared on each load, so that the next Form_Activate reads the visit once more and no
    // refused date is carried over from an earlier use.
    m_activated = false;
    m_dateRefused = false;
    Setup();
    Initialize();
    Form_Resize();
}

// --- set-up and initialisation -----------------------------------------------------

void frmUpdateORRecord::Setup()
{
    if (!gHospNum.isEmpty())
        cmdPastConsultations->setEnabled(true);
    if (isClient("XQ")) {
        fraPatientType->setTitle(QStringLiteral("Disposition"));
        fraERClassification->setTitle(QStringLiteral("Condition on Discharge"));
        fraReferredTo->setTitle(QStringLiteral("Referred To"));
        optERClass(9)->setText(QStringLiteral("Transferred"));
        optERClass(6)->setText(QStringLiteral("Improved"));
        optPatient(0)->setText(QStringLiteral("Home"));
        optPatient(1)->setText(QStringLiteral("Transferred"));
        optPatient(5)->setVisible(true);
        for (int i = 2; i <= 13; ++i)
            optERClass(i)->setVisible(false);
        optERClass(0)->setText(QStringLiteral("Improved"));
        optERClass(1)->setText(QStringLiteral("Died"));
    }
    if (isClient("DRESK"))
        window()->setWindowTitle(QStringLiteral("Update Discharge Status"));
    if (isClient("TAVO")) {
        fraERClassification->setTitle(QStringLiteral("ER Patient Disposition"));
        fraPatientType->setVisible(false);
        fraERClass->setVisible(true);
        optERClass(8)->setVisible(false);
        optERClass(9)->setVisible(false);
        // The order of these captions must match the letters "EDASKXMF" in Load_Visit, where a
        // status letter's position is the option's index. Status "S" stands at position 3, for
        // example, and so selects "Absconded".
        const char* captions[] = {"Discharged/Sent Home", "D.O.A", "For Admission", "Absconded", "Home Dialysis Programme",
                                  "Expired", "DAMA/HAMA", "Referred/Transferred"};
        for (int i = 0; i < 8; ++i)
            optERClass(i)->setText(QString::fromLatin1(captions[i]));
        for (int i : {11, 12, 13})
            optERClass(i)->setVisible(false);
    } else {
        // Runs for every client but TAVO, so the setting also decides about option 10 for XQ,
        // after the loop above has hidden it. OSKAL hides the option again below.
        optERClass(10)->setVisible(gSettings->ShowReferredACC());
    }
    if (isClient("OSKAL")) {
        optERClass(1)->setText(QStringLiteral("Absconded"));
        for (int i : {3, 4, 5, 9, 10, 11, 13})
            optERClass(i)->setVisible(false);
        optERClass(6)->setText(QStringLiteral("PREW"));
        optERClass(12)->setVisible(true);
    }
    if (isClient("MURG"))
        optPatient(3)->setText(QStringLiteral("Minor OR"));
    cmdSearchReferral->setVisible(false);
    // The death record and the infection control are kept elsewhere; their
    // tabs are not offered here, and Save writes neither.
    tabERRecord->setTabVisible(kDeathTab, false);
    tabERRecord->setTabVisible(kInfectionTab, false);
    // Appends to the title the window has at this point, so it must come after the DRESK title is
    // set; the other way round the patient's name would be lost.
    window()->setWindowTitle(window()->windowTitle() + QStringLiteral(" - ") + gPatientName);
}

void frmUpdateORRecord::Initialize()
{
    // The controls are blanked before Load_Visit, because that method returns early when no visit
    // is chosen or the visit can't be read. Without this, the previous patient's details could
    // stay on show.
    for (QLabel* l : {lblAdmissionNo.data(), lblBirthDate(0), lblBirthDate(1), lblERNo.data(), lblHospitalNo.data(), lblPatientName(0),
                      lblPatientName(1), lblPatientName(2)})
        l->clear();
    for (int i = 0; i < 5; ++i) {
        txtDoctor(i)->clear();
        txtDoctor(i)->setEnabled(true);
    }
    txtFindings->clear();
    txtMedications->clear();
    for (int i = 0; i < 2; ++i) {
        optSex(i)->setChecked(false);
        optType(i)->setChecked(false);
    }
    optPatient(0)->setVisible(false);
    optPatient(1)->setChecked(false);
    optPatient(2)->setChecked(false);
    // Disposition 3 is the starting choice until Load_Visit finds a stored status. It goes through
    // selectPatient, so the handler's effects follow: with ERAdmDcrDisposition on, class 8 is
    // selected as well.
    selectPatient(3);
    optPatient(4)->setChecked(false);
    Load_Visit();
    if (!gHospNum.isEmpty())
        cmdPastConsultations->setEnabled(true);
}

void frmUpdateORRecord::Form_Activate()
{
    // Lets exactly one activation pass without a reload. cmdSearchReferral_Click sets the flag
    // before it opens the hospital search, whose closing activates this window again.
    if (SkipActivateReload) {
        SkipActivateReload = false;
        return;
    }
    // The window reads the visit again when it first comes up. Later
    // activations follow every message box and look-up that closes, and a
    // reload there would throw away what the user has typed since.
    if (m_activated)
        return;
    // Set before the reading starts: a message box shown by Load_Visit activates the window again
    // when it closes, and that nested activation must find the flag already set.
    m_activated = true;
    Load_Visit();
}

void frmUpdateORRecord::Form_Resize()
{
    // A resize can come before the controls are built, hence the test of the frame. Without the
    // condition setting the frame is left as it is and the referral boxes keep their heights.
    if (!fraCondition || !gSettings->ShowConditionDischarge())
        return;
    fraCondition->setVisible(true);
    fraReason->setMinimumHeight(60);
    txtReasonofReferral->setMinimumHeight(40);
}

// --- options ---------------------------------------------------------------------

void frmUpdateORRecord::select(const QList<QPointer<QRadioButton>>& group, int Index)
{
    // Sets each button according to its place in the group, so an Index of -1 asks for none to be
    // checked. setChecked does not emit clicked, so no click handler runs from here; selectPatient
    // and selectERClass call theirs themselves.
    for (int i = 0; i < group.size(); ++i)
        if (group.at(i))
            group.at(i)->setChecked(i == Index);
}

// Does in code what a click on the option does: checks it and runs its handler. An option that is
// already checked is left alone, and its handler does not run again. Index must name an existing
// option, since the pointer is used without a test.
void frmUpdateORRecord::selectPatient(int Index)
{
    if (optPatient(Index)->isChecked())
        return;
    select(m_patient, Index);
    optPatient_Click(Index);
}

// Same course as selectPatient, for the classes. A caller that needs the handler to run for a
// class that may already be checked has to select another class first, as optPatient_Click does.
void frmUpdateORRecord::selectERClass(int Index)
{
    if (optERClass(Index)->isChecked())
        return;
    select(m_erClass, Index);
    optERClass_Click(Index);
}

void frmUpdateORRecord::optPatient_Click(int Index)
{
    // Disposition 2 asks for confirmation, but only when the user chose it. While Load_Visit shows
    // a stored "A", m_loadingForAdmission is set and the branch without a question is taken.
    if (Index == 2 && !m_loadingForAdmission) {
        const int answer = MsgBox(QStringLiteral("Are you sure that this patient is for admission? ") + vbCrLf + vbCrLf + QStringLiteral("This will prompt the Admitting department to admit this patient.") + vbCrLf + QStringLiteral("Please verify correctly that the discharge date is the same as current date."),
                                  vbYesNo + vbQuestion, QStringLiteral("Confirmation"));
        if (answer == vbYes) {
            // Once admission is confirmed, classes 7 and 8 can't be chosen. A later click on
            // another disposition enables them again in the outer else branch.
            for (int i : {7, 8}) {
                optERClass(i)->setChecked(false);
                optERClass(i)->setEnabled(false);
            }
            if (isClient("CADO"))
                selectERClass(0);
        } else {
            optERClass(7)->setEnabled(true);
            optERClass(8)->setEnabled(true);
            optPatient(2)->setChecked(false);
        }
    } else {
        optERClass(7)->setEnabled(true);
        optERClass(8)->setEnabled(true);
    }
    // The flag counts for one call only, so the user's next click on disposition 2 is asked about
    // again.
    m_loadingForAdmission = false;
    if (isClient("XQ")) {
        // For XQ, disposition 5 is a referral and 1 a transfer; both use the same two boxes under
        // different titles. Any other disposition closes the boxes and clears what they held, so
        // no reason stays behind without a referral.
        const bool referred = Index == 5 || Index == 1;
        fraReason->setEnabled(referred);
        fraReferredTo->setEnabled(referred);
        if (Index == 5) {
            fraReason->setTitle(QStringLiteral("Reason of Referral"));
            fraReferredTo->setTitle(QStringLiteral("Referred To"));
        } else if (Index == 1) {
            fraReason->setTitle(QStringLiteral("Reason of Transfer"));
            fraReferredTo->setTitle(QStringLiteral("Transferred To"));
        } else {
            txtReasonofReferral->clear();
            txtReferredTo->clear();
        }
    }
    if (gSettings->ERAdmDcrDisposition()) {
        // Class 0 is selected first because selectERClass ignores a class that is already checked.
        // Passing through 0 makes the handler of the class chosen next run in any case, unless
        // that class is 0 itself.
        selectERClass(0);
        // Indexed by disposition, in the order of the letters "EDAMFR" that Load_Visit uses.
        // Disposition 5 gives class 7, whose handler opens the referral boxes, while 1 gives class
        // 2. The class handler runs after the XQ block above and therefore has the last word on
        // those boxes.
        const int byDisposition[] = {8, 2, 0, 8, 0, 7};
        if (Index >= 0 && Index < 6)
            selectERClass(byDisposition[Index]);
    }
}

// Class 7 opens the referral boxes, and any other class closes and empties them. Load_Visit must
// therefore settle the class before it fills in the stored referral.
void frmUpdateORRecord::optERClass_Click(int Index)
{
    if (Index == 7) {
        fraReason->setEnabled(true);
        fraReferredTo->setEnabled(true);
        if (isClient("XQ")) {
            fraReason->setTitle(QStringLiteral("Reason of Referral"));
            fraReferredTo->setTitle(QStringLiteral("Referred To"));
        }
    } else {
        fraReason->setEnabled(false);
        fraReferredTo->setEnabled(false);
        txtReasonofReferral->clear();
        txtReferredTo->clear();
    }
    // For XQ, class 9 is a transfer: the boxes that the branch above has just closed and emptied
    // are opened again under the transfer titles.
    if (Index == 9 && isClient("XQ")) {
        fraReason->setEnabled(true);
        fraReferredTo->setEnabled(true);
        fraReason->setTitle(QStringLiteral("Reason of Transfer"));
        fraReferredTo->setTitle(QStringLiteral("Transferred To"));
    }
    // With this setting on, a visit of class 2 has no discharge date: the date and time controls
    // are hidden and the date is emptied. Choosing another class shows them again with the moment
    // kept in m_dischargeDateTime by Load_Visit, not with a date typed in the meantime.
    if (gSettings->ERNoDcrDateForAdm()) {
        const bool expired = Index == 2;
        for (QWidget* c : {static_cast<QWidget*>(lblDcrDate.data()), static_cast<QWidget*>(mskDcrDate.data()),
                           static_cast<QWidget*>(lblDcrTime.data()), static_cast<QWidget*>(dtpDcrTime.data())})
            c->setVisible(!expired);
        if (expired) {
            mskDcrDate->clear();
        } else if (m_dischargeDateTime.isValid()) {
            mskDcrDate->setText(m_dischargeDateTime.toString(kDateFormat));
            dtpDcrTime->setTime(m_dischargeDateTime.time());
        }
    }
}

void frmUpdateORRecord::optPrecaution_Click(int Index)
{
    // At most one option is bold, and only if it is also checked. Load_PrecautionList passes -1 to
    // take the bold off all of them.
    for (int i = 0; i < m_precaution.size(); ++i) {
        QFont f = optPrecaution(i)->font();
        f.setBold(i == Index && optPrecaution(i)->isChecked());
        optPrecaution(i)->setFont(f);
    }
}

// --- the discharge date --------------------------------------------------------------

bool frmUpdateORRecord::dateCheckApplies() const
{
    // Class 2 needs no discharge date while ERNoDcrDateForAdm is on. Save applies the same
    // condition as check.noDateNeeded, and optERClass_Click hides the date under it; the three
    // must stay in step.
    return !(gSettings->ERNoDcrDateForAdm() && optERClass(2)->isChecked());
}

// Returns true when the date may stand or none is needed. Otherwise it tells the user, empties the
// box and returns false, so a caller should run it only where a message box is acceptable.
bool frmUpdateORRecord::mskDcrDate_Validate()
{
    if (!dateCheckApplies())
        return true;
    const QString typed = mskDcrDate->displayText().trimmed();
    const QDate date = QDate::fromString(mskDcrDate->displayText(), kDateFormat);
    // The date must be a real one, not before the day of admission, and its midnight not later
    // than gServerDate. With a server time of 10 May 14:30, 10 May passes because 00:00 is
    // earlier, while 11 May is refused. The time of day is not checked here.
    const bool valid = typed != QLatin1String("/  /") && date.isValid() && date >= dtpAdmDate->date()
        && QDateTime(date, QTime(0, 0)) <= gServerDate;
    if (valid)
        return true;
    MsgBox(QStringLiteral("Invalid discharge date."), vbInformation, kNotification);
    // An emptied box shows only the mask, which trims to four characters. mskDcrDate_Change
    // therefore does not start a second check.
    mskDcrDate->clear();
    return false;
}

void frmUpdateORRecord::mskDcrDate_Change()
{
    // A full date has ten characters, so the check waits until the last digit is in. "05/12/2"
    // with the rest still blank trims to seven and is left alone.
    if (mskDcrDate->displayText().trimmed().length() >= 10)
        mskDcrDate_Validate();
}

bool frmUpdateORRecord::eventFilter(QObject* watched, QEvent* event)
{
    // The comparisons below use the window's controls, so events are left to the base class until
    // the form is loaded.
    if (!isLoaded())
        return Form::eventFilter(watched, event);
    if (watched == mskDcrDate.data()) {
        if (event->type() == QEvent::FocusIn) {
            m_dateRefused = false;
        } else if (event->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // During FocusOut the application already reports the control that is taking the
            // focus, which is how the exempt ones are recognised.
            QWidget* next = QApplication::focusWidget();
            // Exit, the past consultations and three of the dispositions do
            // not ask for a valid date first: Exit works whatever the box holds.
            const bool exempt = next == cmdExit.data() || next == cmdPastConsultations.data() || next == optPatient(2)
                || next == optPatient(4) || next == optPatient(5);
            // A focus lost to another window or a popup has a different reason and is not checked,
            // so opening a look-up or a message box does not set off the date check.
            const bool byUser = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason
                || reason == Qt::ShortcutFocusReason || reason == Qt::OtherFocusReason;
            // The validation stands last because it has side effects: it may show a message and
            // empty the box. It is reached only for a visible box that the user left for a control
            // that is not exempt.
            if (byUser && !exempt && mskDcrDate->isVisible() && !mskDcrDate_Validate()) {
                // The control clicked does not act; the focus goes back.
                m_dateRefused = true;
                // The focus is still changing while this event is handled, so it is set back once
                // the event loop runs again. The date box is the timer's context, so the call is
                // dropped if the box is destroyed first.
                QTimer::singleShot(0, mskDcrDate, [box = mskDcrDate.data()] {
                    if (box)
                        box->setFocus();
                });
            }
        }
        // The event is passed on even after a refusal; the date box still has to handle its own
        // change of focus.
        return Form::eventFilter(watched, event);
    }
    if (event->type() != QEvent::KeyPress)
        return Form::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == txtReferredTo.data())
        return txtReferredTo_KeyPress(static_cast<QKeyEvent*>(event));
    if (watched == txtDietID.data())
        return txtDietID_KeyPress(static_cast<QKeyEvent*>(event));
    // Only the five code boxes of each kind are compared; their descriptions sit five places
    // further on. Return and keypad Enter both arrive at the handlers as 13, and returning true
    // ends the key there, so the dialog does not take it for its default button.
    for (int i = 0; i < 5; ++i) {
        if (!enter)
            break;
        if (watched == txtDoctor(i)) {
            txtDoctor_KeyPress(i, 13);
            return true;
        }
        if (watched == txtService(i)) {
            txtService_KeyPress(i, 13);
            return true;
        }
        if (watched == txtICDCode(i)) {
            txtICDCode_KeyPress(i, 13);
            return true;
        }
    }
    // The chief-complaint boxes take Backspace as well, passed on as 8, because it empties the
    // whole entry and does not delete a single character.
    for (int i = 0; i < 3; ++i)
        if (watched == txtChiefID(i) && (enter || key == Qt::Key_Backspace)) {
            txtChiefID_KeyPress(i, enter ? 13 : 8);
            return true;
        }
    return Form::eventFilter(watched, event);
}

void frmUpdateORRecord::moveFocusOn(QWidget* from)
{
    if (!from)
        return;
    // Imitates the Tab key, so the focus follows the window's tab order and no list of successors
    // is needed. sendEvent delivers at once, which is why the event may live on the stack. The
    // event also passes through eventFilter.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(from, &tab);
}

// --- look-ups ------------------------------------------------------------------------

namespace {

clsCodeSearch& codeSearch()
{
    // Throws in place of returning null, so the look-ups can use the result without a test. Their
    // handlers catch the error and report its number, 91.
    if (!gCodeSearch)
        throw DbError(QStringLiteral("The code search is not available."), 91);
    return *gCodeSearch;
}

// A look-up's own failure message: the error's number, where, and what.
void lookupFailed(const std::exception& e, const char* where, int buttons, const QString& title)
{
    // Only a DbError carries a number; any other exception is reported with 0. A missing code
    // search during the doctor look-up thus begins "91 txtDoctor_KeyPress", followed by the
    // description.
    const auto* db = dynamic_cast<const DbError*>(&e);
    MsgBox(QString::number(db ? db->Number() : 0) + QString::fromLatin1(where) + FailureDescription(&e), buttons, title);
}

} // namespace

// The box takes a hospital's name from the search; typing only shortens it,
// Enter moves on. True when the key goes no further.
bool frmUpdateORRecord::txtReferredTo_KeyPress(QKeyEvent* key)
{
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        moveFocusOn(txtReferredTo);
        return true;
    }
    // Keys that would enter text stop here, while Backspace and keys without text, such as the
    // arrows, go through. Tab must go through too: moveFocusOn sends one to this very box, and the
    // focus could not move on if it were swallowed.
    return key->key() != Qt::Key_Backspace && key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab && !key->text().isEmpty();
}

// Enter searches the diets for the typed code.
bool frmUpdateORRecord::txtDietID_KeyPress(QKeyEvent* key)
{
    // False hands any other key back to the box, so the code can be typed as usual.
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    cmdSearchDiet_Click();
    return true;
}

void frmUpdateORRecord::txtDoctor_KeyPress(int Index, int KeyAscii)
{
    if (KeyAscii != 13)
        return;
    try {
        clsCodeSearch& search = codeSearch();
        // The record belongs to the search object and is not to be deleted here. Its fields are
        // read only after SearchListing has reported a match.
        clsCodeSearchRecord* doctor = search.DoctorRecord();
        if (search.SearchListing(txtDoctor(Index)->text(), clsCodeSearch::kDoctors)) {
            txtDoctor(Index)->setText(doctor->ResultCode());
            // Each code box has its description five places further on: the name for the code in
            // box 0 goes into box 5, as "Last, First". Load_Visit fills the boxes by the same
            // rule.
            txtDoctor(Index + 5)->setText(doctor->LastName().trimmed() + QStringLiteral(", ") + doctor->FirstName().trimmed());
            moveFocusOn(txtDoctor(Index));
        } else {
            // The typed code and the focus stay where they are, so the user can correct the entry.
            MsgBox(QStringLiteral("Doctor code does not exist."), vbInformation, kNotification);
        }
    } catch (const std::exception& e) {
        lookupFailed(e, " txtDoctor_KeyPress  ", vbOKOnly, vbAppTitle);
    }
}

// Works like txtDoctor_KeyPress, with the record fetched by name and the service's description
// placed in the box at Index + 5.
void frmUpdateORRecord::txtService_KeyPress(int Index, int KeyAscii)
{
    if (KeyAscii != 13)
        return;
    try {
        clsCodeSearch& search = codeSearch();
        clsCodeSearchRecord* service = search.Record(QStringLiteral("ServiceRecord"));
        if (search.SearchListing(txtService(Index)->text(), 9)) {
            txtService(Index)->setText(service->ResultCode());
            txtService(Index + 5)->setText(service->Text(QStringLiteral("Service")));
            moveFocusOn(txtService(Index));
        } else {
            MsgBox(QStringLiteral("Service code does not exist."), vbInformation, kNotification);
        }
    } catch (const std::exception& e) {
        lookupFailed(e, " txtService_KeyPress  ", vbOKOnly, vbAppTitle);
    }
}

void frmUpdateORRecord::txtICDCode_KeyPress(int Index, int KeyAscii)
{
    if (KeyAscii != 13)
        return;
    Guarded([&] {
        if (!gICDSearch)
            throw DbError(QStringLiteral("The diagnosis-code search is not available."), 91);
        // A code that is not accepted leaves both boxes as they were. The focus moves on in either
        // case, unlike in the doctor and service look-ups, which hold it after a failed search.
        if (gICDSearch->ValidateICDCode(txtICDCode(Index)->text(), QStringLiteral("Diagnosis"))) {
            txtICDCode(Index)->setText(gICDSearch->clsICD.ICDCode);
            txtICDCode(Index + 5)->setText(gICDSearch->clsICD.Description);
        }
        moveFocusOn(txtICDCode(Index));
    });
}

void frmUpdateORRecord::txtChiefID_KeyPress(int Index, int KeyAscii)
{
    // Backspace empties the code and its description together, so a half-deleted code never stands
    // beside the text of the old one.
    if (KeyAscii == 8) {
        lblChiefID(Index)->clear();
        txtChiefID(Index)->clear();
        return;
    }
    if (KeyAscii != 13)
        return;
    try {
        clsCodeSearch& search = codeSearch();
        clsCodeSearchRecord* item = search.OtherRevenueRecord();
        // Must be set before SearchListing runs, since the section is handed over through this
        // member and not as an argument of the search.
        search.OtherSectionID = QStringLiteral("AA");
        if (search.SearchListing(txtChiefID(Index)->text().trimmed(), clsCodeSearch::kOtherRevenue)) {
            txtChiefID(Index)->setText(item->ResultCode());
            lblChiefID(Index)->setText(QStringLiteral(" ") + item->OtherRevenue());
            moveFocusOn(txtChiefID(Index));
        } else {
            MsgBox(QStringLiteral("Chief complaint code does not exist."), vbInformation, kNotification);
        }
    } catch (const std::exception& e) {
        lookupFailed(e, " txtChiefID_KeyPress  ", vbCritical, QStringLiteral("Warning"));
    }
}

void frmUpdateORRecord::cmdSearchDiet_Click()
{
    Guarded([this] {
        clsCodeSearch& search = codeSearch();
        clsCodeSearchRecord* diet = search.DietRecord();
        if (search.SearchListing(txtDietID->text(), 6)) {
            txtDietName->setText(diet->Diet());
            txtDietID->setText(diet->ResultCode());
        }
        // The remarks are read for the code in the box after the search, which is the code found
        // or, without a match, the one typed. An unknown diet leaves the remarks unchanged, while
        // a NULL remark empties them.
        const RecordSet rs =
            db().open(QStringLiteral("SELECT Remarks FROM BUILD_FILE..tbCoDiet WHERE DietID = ?"), {txtDietID->text().trimmed()});
        if (!rs.Eof()) {
            const QVariant remark = rs.Fields(QStringLiteral("Remarks"));
            txtDietRemarks->setText(remark.isNull() ? QString() : remark.toString());
        }
    });
}

void frmUpdateORRecord::cmdSearchReferral_Click()
{
    SkipActivateReload = true;
    clsSearcher searcher;
    // The box changes only when the search reports a choice; otherwise the former hospital stays.
    if (searcher.SearchHospital(txtReferredTo->toPlainText()))
        txtReferredTo->setPlainText(searcher.Description());
}

// --- the visit ---------------------------------------------------------------------------

void frmUpdateORRecord::Load_Visit()
{
    // Nothing is touched unless the form is loaded and both a patient and a visit are chosen.
    if (!isLoaded() || gIdNum.isEmpty() || gHospNum.isEmpty())
        return;
    Guarded([this] {
        // The visit and its patient, read into a search of the window's
        // own: the shared search holds the patient list's pick.
        clsPatientSearch own;
        OutPatientVisit& visit = own.PatientClass().clsOutPatient();
        // The calls get copies of the numbers, so whatever OpenOutPatient does with its arguments
        // can't change the globals that the rest of this method reads.
        QString idNum = gIdNum;
        QString hospNum = gHospNum;
        OutpatientDetails details;
        // Both reads must succeed before the first control changes, so a visit that can't be read
        // does not leave a mixture of two visits on the window. The details are not read at all if
        // the visit did not open.
        if (!visit.OpenOutPatient(idNum, hospNum) || !Read_OutpatientDetails(gIdNum, details))
            return;
        lblHospitalNo->setText(gHospNum);
        lblAdmissionNo->setText(gIdNum);
        // The admission date goes in before the discharge date, because mskDcrDate_Validate
        // compares the one with the other.
        dtpAdmDate->setDate(visit.AdmissionDate.date());
        dtpAdmTime->setTime(visit.AdmissionDate.time());
        Get_ServerDate();
        // A visit without a discharge date is offered the server's present time, which is why
        // Get_ServerDate is called just before.
        const QDateTime discharged = visit.DischargeDate.isValid() ? visit.DischargeDate : gServerDate;
        mskDcrDate->setText(discharged.toString(kDateFormat));
        // Rebuilding the time from hours, minutes and seconds drops the milliseconds.
        dtpDcrTime->setTime(QTime(discharged.time().hour(), discharged.time().minute(), discharged.time().second()));
        // Must be kept before any class is selected below: optERClass_Click takes the date it puts
        // back from this field.
        m_dischargeDateTime = QDateTime(discharged.date(), dtpDcrTime->time());
        if (details.opdType == QLatin1String("O"))
            select(m_type, 0);
        else if (details.opdType == QLatin1String("N"))
            select(m_type, 1);
        const QString status = details.opdStatus;
        if (isClient("TAVO")) {
            // The status letter's position is the class index, so "F" gives 7. indexOf finds an
            // empty string at position 0, and the isEmpty test below keeps a visit without a
            // status from being shown as class 0.
            const int index = QStringLiteral("EDASKXMF").indexOf(status.left(1));
            if (!status.isEmpty() && index >= 0) {
                if (status == QLatin1String("A"))
                    m_loadingForAdmission = true;
                selectERClass(index);
            }
        } else {
            // The other clients show the status as a disposition: "E" is option 0 and "R" is 5. An
            // unknown letter gives -1 and leaves the starting choice from Initialize.
            const int index = QStringLiteral("EDAMFR").indexOf(status.left(1));
            if (!status.isEmpty() && index >= 0) {
                // Tells optPatient_Click that the choice comes from the database, so the user is
                // not asked to confirm an admission that was already recorded.
                if (status == QLatin1String("A"))
                    m_loadingForAdmission = true;
                selectPatient(index);
            }
        }
        // Five services, doctors and diagnoses, each with its code in box i and its description in
        // box i + 5.
        for (int i = 0; i < 5; ++i) {
            txtService(i)->setText(details.services[i].code);
            txtService(i + 5)->setText(details.services[i].description);
            txtDoctor(i)->setText(details.doctors[i].code);
            txtDoctor(i + 5)->setText(details.doctors[i].description);
            txtICDCode(i)->setText(details.diagnoses[i].code);
            txtICDCode(i + 5)->setText(details.diagnoses[i].description);
        }
        txtFindings->setPlainText(details.findings);
        txtMedications->setPlainText(details.medications);
        txtChiefComplaints->setPlainText(details.chiefComplaint);
        txtBriefHistory->setPlainText(Get_BriefHistory(gIdNum));
        // The class has to come before the referral: its handler empties both referral boxes for
        // any class but 7, and would wipe out what Load_Referral had just put there.
        Load_ERClassification();
        Load_Referral();
        Load_DischargeRemarks();
        Load_DateTimeTransferred();
        if (gSettings->ShowConditionDischarge())
            Load_DischargeCondition();
        if (own.ValidatePatient(gHospNum)) {
            const PatientRecord& patient = own.PatientMaster();
            lblPatientName(0)->setText(patient.LastName);
            lblPatientName(1)->setText(patient.FirstName);
            lblPatientName(2)->setText(patient.MiddleName);
            if (patient.Sex == QLatin1String("M"))
                select(m_sex, 0);
            else if (patient.Sex == QLatin1String("F"))
                select(m_sex, 1);
            if (patient.BirthDate.isValid()) {
                lblBirthDate(0)->setText(patient.BirthDate.toString(kDateFormat));
                lblBirthDate(1)->setText(QString::number(patient.BirthDate.date().daysTo(gServerDate.date()) / 365));
            }
        }
        const RecordSet rs = db().open(QStringLiteral("SELECT ChiefComplaints, ChiefComplaintID1, ChiefComplaintID2, ChiefComplaintID3 "
                                                      "FROM PATIENT_DATA..tbOutpatientHistory WHERE IDNum = ?"),
                                       {lblAdmissionNo->text()});
        if (!rs.Eof()) {
            QVariant complaints = rs.Fields(QStringLiteral("ChiefComplaints"));
            // When the visit has a history row, its complaint replaces the one set from the
            // details above, and a NULL empties the box. Without a row the earlier text stays.
            txtChiefComplaints->setPlainText(complaints.isNull() ? QString() : complaints.toString());
            for (int i = 0; i < 3; ++i) {
                // The columns count from 1 and the boxes from 0, so ChiefComplaintID1 goes into
                // box 0.
                const QVariant code = rs.Fields(QStringLiteral("ChiefComplaintID%1").arg(i + 1));
                txtChiefID(i)->setText(code.isNull() ? QString() : code.toString());
                lblChiefID(i)->setText(Get_ChiefComplaint(txtChiefID(i)->text()));
            }
        }
        // The death and infection-control tabs follow the visit too.
        Load_DeathRecord(gHospNum);
        // The catalogue must be loaded first: it fills m_precautionIDs, in which
        // Load_PatientPrecaution looks up the visit's code.
        Load_PrecautionList();
        Load_PatientPrecaution();
    });
}

// --- death record and precaution ---------------------------------------------------------

void frmUpdateORRecord::Load_DeathRecord(const QString& HospNum)
{
    Guarded([&] {
        const RecordSet rs = db().open(QStringLiteral("SELECT DateTimeExpired, DateTimeReleased, FuneralParlor, DeathType "
                                                      "FROM STATION..tbERDeathMaster WHERE HospNum = ?"),
                                       {HospNum});
        Get_ServerDate();
        // A moment the record lacks shows as now, not as the last patient's.
        auto show = [](QDateEdit* date, QTimeEdit* time, const QDateTime& stored) {
            const QDateTime when = stored.isValid() ? stored : gServerDate;
            date->setDate(when.date());
            time->setTime(QTime(when.time().hour(), when.time().minute(), when.time().second()));
        };
        if (rs.Eof()) {
            show(dtpDateExpired, dtpTimeExpired, gServerDate);
            show(dtpDateReleased, dtpTimeReleased, gServerDate);
            txtFuneral->clear();
            // No type is shown for a patient without a death record.
            select(m_deathType, -1);
            return;
        }
        show(dtpDateExpired, dtpTimeExpired, rs.Fields(QStringLiteral("DateTimeExpired")).toDateTime());
        show(dtpDateReleased, dtpTimeReleased, rs.Fields(QStringLiteral("DateTimeReleased")).toDateTime());
        const QVariant parlor = rs.Fields(QStringLiteral("FuneralParlor"));
        txtFuneral->setPlainText(parlor.isNull() ? QString() : parlor.toString());
        // "D" and "N" are the letters Save_DeathRecord writes for options 0 and 1. A NULL or any
        // other value shows no type.
        const QString type = rs.Fields(QStringLiteral("DeathType")).toString().trimmed();
        if (type == QLatin1String("D"))
            select(m_deathType, 0);
        else if (type == QLatin1String("N"))
            select(m_deathType, 1);
        else
            select(m_deathType, -1);
    });
}

void frmUpdateORRecord::Load_PrecautionList()
{
    for (QRadioButton* o : m_precaution)
        o->setVisible(false);
    // The options are laid out again from the catalogue: none stays chosen.
    select(m_precaution, -1);
    optPrecaution_Click(-1);
    // Kept as long as the list of options, so that position i means the same option in both. An
    // empty entry marks an option without a code.
    m_precautionIDs = QStringList(m_precaution.size(), QString());
    Guarded([this] {
        const RecordSet rs = db().open(QStringLiteral("SELECT PrecautionID, Precaution FROM BUILD_FILE..tbCoPrecautions "
                                                      "WHERE Status = 'A' ORDER BY PrecautionID"));
        const auto& rows = rs.rows();
        // Rows beyond the number of options are not shown, and a shorter catalogue leaves the
        // remaining options hidden.
        for (int i = 0; i < rows.size() && i < m_precaution.size(); ++i) {
            // A row without a code keeps its place, and its option stays hidden.
            const QString code = rows.at(i).at(0).toString().trimmed();
            if (code.isEmpty())
                continue;
            QRadioButton* o = optPrecaution(i);
            o->setText(rows.at(i).at(1).toString());
            o->setVisible(true);
            m_precautionIDs[i] = code;
            const quint32 colour = Get_PrecautionColor(code);
            QPalette pal = o->palette();
            // kButtonFace stands for no colour of its own and is replaced by the palette's button
            // colour; any other value is converted from its OLE form.
            pal.setColor(QPalette::Window, colour == kButtonFace ? QApplication::palette().color(QPalette::Button) : fromOleColor(colour));
            o->setPalette(pal);
        }
    });
}

quint32 frmUpdateORRecord::Get_PrecautionColor(const QString& PrecautionID)
{
    // The starting value is also the answer for a code that is not in the catalogue, so the option
    // then looks like an ordinary button.
    quint32 colour = kButtonFace;
    Guarded([&] {
        const RecordSet rs = db().open(QStringLiteral("SELECT Color FROM BUILD_FILE..tbCoPrecautions WHERE PrecautionID = ?"), {PrecautionID});
        if (!rs.Eof())
            colour = quint32(qint64(vb::Val(rs.Fields(QStringLiteral("Color")).toString())));
    });
    return colour;
}

// Empty for an index outside the list as well as for an option without a code, so callers need no
// range check.
QString frmUpdateORRecord::PrecautionCode(int Index) const
{
    return Index >= 0 && Index < m_precautionIDs.size() ? m_precautionIDs.at(Index) : QString();
}

void frmUpdateORRecord::Load_PatientPrecaution()
{
    Guarded([this] {
        const RecordSet rs = db().open(QStringLiteral("SELECT PrecautionID FROM PATIENT_DATA..tbOutPatient WHERE HospNum = ? AND IdNum = ?"),
                                       {gHospNum, gIdNum});
        if (rs.Eof())
            return;
        const QString code = rs.Fields(QStringLiteral("PrecautionID")).toString().trimmed();
        // This test is needed for the search below too: m_precautionIDs holds empty strings for
        // options without a code, and an empty code would match the first of them.
        if (code.isEmpty())
            return;
        // The option that shows this code: the catalogue's order need not
        // follow the codes' numbers.
        const int index = m_precautionIDs.indexOf(code);
        // The catalogue query takes only rows with status "A", so a visit whose code is no longer
        // active ends here with an error and not with a wrong option chosen.
        if (index < 0)
            throw DbError(QStringLiteral("Invalid precaution: %1").arg(code));
        select(m_precaution, index);
        optPrecaution_Click(index);
    });
}

bool frmUpdateORRecord::Has_ERAdmittingRequestToday(const QString& HospNum)
{
    bool open = false;
    Guarded([&] {
        Get_ServerDate();
        // The day runs from the server's midnight up to, but not including, the next one. On 10
        // May a request at 23:59 counts and one at 00:00 on 11 May does not.
        const QDateTime today(gServerDate.date(), QTime(0, 0));
        // Only the existence of a row matters, hence SELECT 1. A NULL status and an empty one both
        // count as open.
        open = !db().open(QStringLiteral("SELECT 1 FROM PATIENT_DATA..tbER_Admitting_Communication WHERE HospNum = ? "
                                         "AND ISNULL(RecordStatus, '') = '' AND RequestDate >= ? AND RequestDate < ?"),
                          {HospNum, today, today.addDays(1)})
                    .Eof();
    });
    return open;
}

// True if at least one matching row exists. ISNULL is needed in the condition because in SQL NULL
// <> 'R' is not true, and requests without a status would drop out.
bool frmUpdateORRecord::Has_PendingPharmaCommunication(const QString& IdNum)
{
    bool pending = false;
    Guarded([&] {
        // A request without a status is open: only a revoked one is left out.
        pending = !db().open(QStringLiteral("SELECT 1 FROM INVENTORY..tbPharmaCommunication WHERE RevenueID IN ('PC', 'CC') "
                                            "AND isPosted IS NULL AND ISNULL(RecordStatus, '') <> 'R' AND idNum = ?"),
                             {IdNum})
                       .Eof();
    });
    return pending;
}

void frmUpdateORRecord::Show_PatientProblems()
{
    Guarded([] {
        if (!gCurrentUser)
            throw DbError(QStringLiteral("Object variable or With block variable not set"), 91);
        HalvoraClasses& classes = gCurrentUser->HALVORACLASSES();
        // The patient and the visit come from the chart and not from this window's labels. They
        // have to be set before patientproblems is called on the same object.
        classes.SetPatient(chartLink().hospitalNumber(), chartLink().admissionNumber(), QString(), false);
        classes.patientproblems();
    });
}

void frmUpdateORRecord::Save_DeathRecord(const QString& signer)
{
    // Stays -1 when no type is chosen; the type is then written as an empty string, which
    // Load_DeathRecord shows as no choice.
    int chosen = -1;
    for (int i = 0; i < m_deathType.size() && chosen < 0; ++i)
        if (optDeathType(i)->isChecked())
            chosen = i;
    const QString hospNum = HospitalNumber();
    auto moment = [](QDateEdit* date, QTimeEdit* time) {
        const QTime t = time->time();
        return QDateTime(date->date(), QTime(t.hour(), t.minute(), t.second()));
    };
    // The patient's old record is deleted and a new one inserted, so one row remains afterwards.
    // No transaction is opened here: a caller that needs both steps or neither must hold one.
    db().execute(QStringLiteral("DELETE FROM STATION..tbERDeathMaster WHERE HospNum = ?"), {hospNum});
    db().execute(QStringLiteral("INSERT INTO STATION..tbERDeathMaster (Hospnum, DeathType, DateTimeExpired, DateTimeReleased, "
                                "FuneralParlor, UserID) VALUES (?, ?, ?, ?, ?, ?)"),
                 {hospNum, chosen == 0 ? QStringLiteral("D") : chosen == 1 ? QStringLiteral("N")
                                                                           : QString(),
                  moment(dtpDateExpired, dtpTimeExpired), moment(dtpDateReleased, dtpTimeReleased), txtFuneral->toPlainText(),
                  signer});
}

void frmUpdateORRecord::Update_PrecautionID()
{
    for (int i = 0; i < m_precaution.size(); ++i) {
        if (!optPrecaution(i)->isChecked())
            continue;
        // The code the chosen option shows, not its place in the list.
        bool numeric = false;
        // The visit keeps the code as a number: "7" is written as 7, while a code with letters or
        // an empty one raises the error before anything is written.
        const int code = PrecautionCode(i).toInt(&numeric);
        if (!numeric)
            throw DbError(QStringLiteral("The precaution %1 has no number and cannot be kept with the visit.").arg(PrecautionCode(i)));
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbOutPatient SET PrecautionID = ? WHERE IdNum = ?"), {code, VisitNumber()});
        // Only the first chosen option counts. If none is chosen the loop runs out, and the code
        // stored with the visit stays as it was.
        return;
    }
}

QString frmUpdateORRecord::Get_BriefHistory(const QString& idNum)
{
    // A visit without a history row and a NULL history both give an empty string.
    QString history;
    Guarded([&] {
        const RecordSet rs = db().open(QStringLiteral("SELECT BriefHistory FROM PATIENT_DATA..tbOutpatientHistory WHERE IDNum = ?"), {idNum});
        if (!rs.Eof() && !rs.Fields(QStringLiteral("BriefHistory")).isNull())
            history = rs.Fields(QStringLiteral("BriefHistory")).toString();
    });
    return history;
}

void frmUpdateORRecord::Load_ERClassification()
{
    Guarded([this] {
        const bool tavo = isClient("TAVO");
        const RecordSet rs = db().open(
            QStringLiteral("SELECT ERNum, ERClassID1, ERClassID2, ERClassID3, ERClassID4, ERClassID5, ERClassification "
                           "FROM PATIENT_DATA..tbERMaster WHERE HospNum = ? AND IdNum = ?"),
            {gHospNum, gIdNum});
        if (rs.Eof())
            return;
        QVariant er = rs.Fields(QStringLiteral("ERNum"));
        lblERNo->setText(er.isNull() ? QString() : er.toString());
        // A class is stored as the number of its option. Text that is not a number raises an
        // error, since taking it for 0 would silently choose the first option.
        auto indexOf = [](const QString& value) {
            bool ok = false;
            const int index = value.trimmed().toInt(&ok);
            if (!ok)
                throw DbError(QStringLiteral("Invalid ER classification: %1").arg(value));
            return index;
        };
        if (tavo) {
            // For TAVO the five columns hold the numbers of ticked procedures: a 3 in ERClassID1
            // ticks box 3. An empty column is passed over and does not end the loop, so gaps
            // between the values do no harm.
            for (int i = 1; i <= 5; ++i) {
                const QString value = rs.Fields(QStringLiteral("ERClassID%1").arg(i)).toString().trimmed();
                if (value.isEmpty())
                    continue;
                QCheckBox* box = chkERClass(indexOf(value));
                if (!box)
                    throw DbError(QStringLiteral("Invalid ER procedure: %1").arg(value));
                box->setChecked(true);
            }
            // ERClassification is not read for TAVO, whose class options show the visit status
            // that Load_Visit has already selected.
            return;
        }
        const QString value = rs.Fields(QStringLiteral("ERClassification")).toString().trimmed();
        if (value.isEmpty())
            return;
        const int index = indexOf(value);
        if (!optERClass(index))
            throw DbError(QStringLiteral("Invalid ER classification: %1").arg(value));
        // Goes through selectERClass so that the class handler sets the referral boxes and the
        // discharge date to suit the stored class.
        selectERClass(index);
    });
}

void frmUpdateORRecord::Load_Referral()
{
    Guarded([this] {
        const RecordSet rs = db().open(QStringLiteral("SELECT ReasonofReferral, ReferredTo FROM PATIENT_DATA..tbERMaster "
                                                      "WHERE HospNum = ? AND IdNum = ?"),
                                       {gHospNum, gIdNum});
        if (rs.Eof())
            return;
        // A NULL column converts to an empty string, so no separate test is needed.
        txtReasonofReferral->setPlainText(rs.Fields(QStringLiteral("ReasonofReferral")).toString());
        txtReferredTo->setPlainText(rs.Fields(QStringLiteral("ReferredTo")).toString());
    });
}

void frmUpdateORRecord::Load_DischargeRemarks()
{
    try {
        const RecordSet rs = db().open(QStringLiteral("SELECT DischargeRemarks FROM PATIENT_DATA..tbERMaster WHERE HospNum = ? AND IdNum = ?"),
                                       {gHospNum, gIdNum});
        if (!rs.Eof())
            txtRemarks->setPlainText(rs.Fields(QStringLiteral("DischargeRemarks")).toString());
    } catch (const std::exception& e) {
        // The failure is logged and not shown, and the rest of the visit goes on loading with the
        // remarks box unchanged.
        LogDroppedFailure("frmUpdateORRecord::Load_DischargeRemarks", &e);
    }
}

void frmUpdateORRecord::Load_DateTimeTransferred()
{
    try {
        Get_ServerDate();
        // The server's present time goes in first, so the controls have a sensible value if there
        // is no row or the query fails.
        dtpDateTransferred->setDate(gServerDate.date());
        dtpTimeTransferred->setTime(gServerDate.time());
        // A transfer moment that was not recorded comes back as the database's present time, so
        // the value read below is not NULL.
        const RecordSet rs = db().open(QStringLiteral("SELECT ISNULL(DateTimeTransferred, GETDATE()) AS DateTimeTransferred "
                                                      "FROM PATIENT_DATA..tbERMaster WHERE HospNum = ? AND IdNum = ?"),
                                       {gHospNum, gIdNum});
        if (!rs.Eof()) {
            const QDateTime when = rs.Fields(QStringLiteral("DateTimeTransferred")).toDateTime();
            dtpDateTransferred->setDate(when.date());
            dtpTimeTransferred->setTime(when.time());
        }
    } catch (const std::exception& e) {
        LogDroppedFailure("frmUpdateORRecord::Load_DateTimeTransferred", &e);
    }
}

void frmUpdateORRecord::Load_DischargeCondition()
{
    Guarded([this] {
        const RecordSet rs = db().open(QStringLiteral("SELECT DischargeCondition FROM PATIENT_DATA..tbERMaster WHERE HospNum = ? AND IdNum = ?"),
                                       {gHospNum, gIdNum});
        if (rs.Eof())
            return;
        const QString value = rs.Fields(QStringLiteral("DischargeCondition")).toString().trimmed();
        if (value.isEmpty())
            return;
        bool ok = false;
        const int index = value.toInt(&ok);
        // The value must be a number and name an existing option. Zero is a proper choice, which
        // is why ok is tested and not the number itself.
        if (!ok || !optCondition(index))
            throw DbError(QStringLiteral("Invalid discharge condition: %1").arg(value));
        select(m_condition, index);
    });
}

// --- past consultations and exit ------------------------------------------------------

void frmUpdateORRecord::cmdPastConsultations_Click()
{
    // The list is modal, so Show returns only when it has been closed. By then gIdNum holds the
    // visit picked there, or still the former one, and Load_Visit reads whichever it is. Even
    // after Cancel the controls are filled again, and unsaved entries give way to the stored
    // values.
    unopened::handOver(lblHospitalNo->text(), gIdNum);
    frmPastConsultaion& past = form<frmPastConsultaion>();
    past.Show(vbModal);
    past.Unload();
    Load_Visit();
}

void frmUpdateORRecord::cmdExit_Click()
{
    // A past consultation may have made an older visit the current one. The numbers the patient
    // list stands on are handed over again before the window closes.
    unopened::handOver(patientListLink().currentHospitalNumber(), patientListLink().currentAdmissionNumber());
    Unload();
}

// --- the save ------------------------------------------------------------------------------

QDateTime frmUpdateORRecord::AdmissionMoment() const
{
    // Cut to whole seconds, the same precision the other moments of this window are saved with.
    const QTime t = dtpAdmTime->time();
    return QDateTime(dtpAdmDate->date(), QTime(t.hour(), t.minute(), t.second()));
}

QDateTime frmUpdateORRecord::DischargeMoment() const
{
    return dischargeorder::dischargeMoment(mskDcrDate->displayText(), dtpDcrTime->time());
}

QStringList frmUpdateORRecord::ERClassIDs() const
{
    // One entry for each box, ticked or not, because the position in the list is what tells
    // erClassIds which procedure is meant.
    QList<bool> ticked;
    for (int i = 0; i < m_erProc.size(); ++i)
        ticked << chkERClass(i)->isChecked();
    return dischargeorder::erClassIds(ticked);
}

int frmUpdateORRecord::chosenCondition() const
{
    for (int i = 0; i < 3; ++i)
        if (optCondition(i)->isChecked())
            return i;
    // No condition chosen. Save passes this value both to the check and to the result, so it must
    // stay distinct from option 0.
    return -1;
}

void frmUpdateORRecord::cmdSave_Click()
{
    if (m_dateRefused) { // the click that took the focus from a wrong date
        m_dateRefused = false;
        return;
    }
    // Everything below runs only after a successful save. When Save returns false the window stays
    // open with all its entries, so the user can correct them and try again.
    if (Save()) {
        MsgBox(QStringLiteral("OR record successfully updated."), vbExclamation, kNotification);
        chartLink().unload();
        // Besides the chart, these three windows are unloaded, so none of them goes on showing the
        // visit as it was before the save.
        for (Form* f : std::initializer_list<Form*>{&form<frmCharge>(), &form<frmCashAssessment>(), &form<frmRecievable>()})
            f->Unload();
        if (patientListLink().isLoaded()) {
            // The search must come before cmdExit_Click, which hands over the numbers the
            // refreshed list then stands on.
            patientListLink().search();
        } else {
            unopened::handOver(QString(), QString());
        }
        cmdExit_Click();
    }
}

// Checks, re-validates and writes; true once the transaction is committed.
bool frmUpdateORRecord::Save()
{
    // Shows the message and, for a tab number of 0 or more, brings up the tab concerned; -1 leaves
    // the current one. It returns false so that a check can return its result directly.
    auto refuse = [this](const QString& text, int tab) {
        MsgBox(text, vbCritical, kNotification);
        if (tab >= 0)
            tabERRecord->setCurrentIndex(tab);
        return false;
    };
    try {
        const QString visitNum = VisitNumber();
        const QString hospNum = HospitalNumber();
        const QDateTime discharge = DischargeMoment();
        // The values for the check are collected here and judged by dischargeRefusal in one place.
        // This comes before the signer is asked for, so nobody signs for a visit that would be
        // refused anyway.
        dischargeorder::DischargeCheck check;
        check.patientChosen = !lblPatientName(0)->text().isEmpty();
        check.noDateNeeded = gSettings->ERNoDcrDateForAdm() && optERClass(2)->isChecked();
        // Compared without trimming, since kEmptyDate includes the mask's blanks. A partly typed
        // date is not empty.
        check.emptyDate = mskDcrDate->displayText() == kEmptyDate;
        check.discharge = discharge;
        check.admission = AdmissionMoment();
        check.requireFindings = gSettings->RequireAdmDiagIfForAdm();
        check.findings = txtFindings->toPlainText();
        check.requireCondition = gSettings->ShowConditionDischarge();
        check.condition = chosenCondition();
        if (const auto r = dischargeorder::dischargeRefusal(check)) {
            refuse(r->text, r->tab);
            // The focus is set after refuse has switched the tab, because a box on a hidden tab
            // can't take it.
            if (r->focusFindings)
                txtFindings->setFocus();
            return false;
        }
        QString signer;
        // Repeats until a signer is returned or the user gives up. Yes opens the validation again;
        // any other answer ends the save without writing.
        for (;;) {
            frmTransaction_UserValidation& validation = form<frmTransaction_UserValidation>();
            validation.PostOrCancel = 0;
            signer = validation.Validate();
            if (!signer.isEmpty())
                break;
            if (MsgBox(QStringLiteral("Transaction was not saved. ") + vbCrLf + QStringLiteral("Are you sure you want to continue?"),
                       vbYesNo + vbQuestion, QStringLiteral("Confirmation"))
                != vbYes)
                return false;
        }
        // Pending requests stop the save only while ERNoDcrDateForAdm is off. The visit number
        // comes from the window's label, like the rest of the saved values.
        if (!gSettings->ERNoDcrDateForAdm()) {
            clsRequest& requests = RequireComponent(gNurseRequest, "clsRequest");
            RecordSet pending = requests.GetRequests(db().ConnectionString(), visitNum, QStringLiteral("2"));
            if (!pending.Eof())
                return refuse(QStringLiteral("Records indicate that this patient has pending requests. ") + vbCrLf + QStringLiteral("You can`t discharge this patient."),
                              -1);
        }
        if (gSettings->DcrOrderValidateCF4()) {
            if (!gCurrentUser || !gCF4)
                throw DbError(QStringLiteral("Object variable or With block variable not set"), 91);
            HalvoraCF4& cf4 = gCurrentUser->HALVORACLASSES().clsCF4();
            // The visit and the signer must be set before ValidateRequirements is called. If that
            // returns false, the save ends without a further message from here.
            cf4.IdNum = visitNum;
            cf4.EmployeeCode = signer;
            if (!gCF4->ValidateRequirements())
                return false;
        }

        // From here on the window is only copied; Save itself writes nothing before writeResult,
        // so each refusal above leaves the visit as it was.
        dischargeorder::Result result;
        result.hospNum = hospNum;
        result.visitNum = visitNum;
        result.shownAdmissionNo = lblAdmissionNo->text();
        for (int i = 0; i < 5; ++i) {
            result.services << txtService(i)->text();
            result.doctors << txtDoctor(i)->text();
            result.icdCodes << txtICDCode(i)->text();
        }
        result.findings = txtFindings->toPlainText();
        result.medications = txtMedications->toPlainText();
        result.chiefComplaints = txtChiefComplaints->toPlainText();
        result.admission = AdmissionMoment();
        // A box holding only the mask gives a null value that still has the date-time type, so the
        // visit is written without a discharge moment and not with an invalid one.
        result.discharge = mskDcrDate->displayText().trimmed() == QLatin1String("/  /") ? QVariant(QMetaType(QMetaType::QDateTime))
                                                                                        : QVariant(discharge);
        result.referralReason = txtReasonofReferral->toPlainText();
        result.referredTo = txtReferredTo->toPlainText();
        result.user = signer;
        result.remarks = txtRemarks->toPlainText();
        // The procedure numbers are collected for every client, but this flag marks them for
        // writing only for TAVO, the one client for which Load_ERClassification reads them back.
        result.writeErClasses = isClient("TAVO");
        result.erClassIds = ERClassIDs();
        const QTime transferTime = dtpTimeTransferred->time();
        // The transfer controls always show some moment, because Load_DateTimeTransferred starts
        // them at the present time. It counts only for class 7; for any other class a null is
        // passed on.
        result.transferred = optERClass(7)->isChecked()
            ? QVariant(QDateTime(dtpDateTransferred->date(), QTime(transferTime.hour(), transferTime.minute(), transferTime.second())))
            : QVariant(QMetaType(QMetaType::QDateTime));
        for (int i = 0; i < 3; ++i)
            result.chiefComplaintIds << txtChiefID(i)->text();
        result.briefHistory = txtBriefHistory->toPlainText();
        // The flag goes with the condition, since chosenCondition may be -1 when the options are
        // not in use.
        result.writeCondition = gSettings->ShowConditionDischarge();
        result.condition = chosenCondition();
        dischargeorder::writeResult(result);
        return true;
    } catch (const std::exception& e) {
        // The error is shown here and turned into false, so cmdSave_Click neither reports success
        // nor closes the window.
        Show_Error(e);
        return false;
    }
}
