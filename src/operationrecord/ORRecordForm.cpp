/*
 * Runs the entry window of an operation record: it routes key presses, checks the entries, writes
 * the record and takes signatures on it. A key reaches the handler of its box through eventFilter;
 * Enter there looks up a code, fills the box and its caption and moves the focus on. Saving
 * gathers the widgets into a check, asks for the user again, and only then fills the values handed
 * to orrecord::writeRecord. RecordNum ties the commands together: "0" stands for a record not yet
 * saved, which printing and signing refuse. Replacing the person behind a signed box puts that
 * signatory in m_withdrawn; a successful save empties the set, and until then no signature is
 * accepted.
 */
#include "operationrecord/ORRecordForm.h"

#include "operationrecord/modRVS.h"
#include "components/clsPatientSearch.h"
#include "components/clsCurrentuser.h"
#include "components/clsRVS.h"
#include "hospitaldb/visitnumber.h"
#include "operationrecord/frmPHICRVS.h"
#include "operationrecord/frmSurgicalMemo.h"
#include "operationrecord/modORCodeSearch.h"
#include "operationrecord/modOperationRecord.h"
#include "platform/db/connection.h"
#include "platform/ui/fit.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/tabrows.h"
#include "shared/clientprofile.h"
#include "shared/clsSettings.h"
#include "shared/frmStaff.h"
#include "shared/frmTransaction_UserValidation.h"
#include "shared/globals.h"
#include "shared/modAdmissionLookups.h"
#include "shared/modClinicalLookups.h"
#include "shared/modCommon.h"
#include "shared/modHospitalInfo.h"
#include "shared/modReports.h"
#include "shared/modUserRights.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDialog>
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
#include <QVBoxLayout>

namespace {

const QString kNotification = QStringLiteral("Notification");
const QString kTechWarning = QStringLiteral("WARNING: Daily course in the ward limit of 2000 characters in OPERATION TECHNIQUES has "
                                            "been reached. This will not be saved into courses.");

// One signatory: the button, who may sign, the columns and the messages.
struct Signatory {
    // Index of the cmdSignature button and the key signatory() searches by. The numbers have gaps
    // (0, 1, 3, 6, 8), so this is not the position in the table.
    int button;
    bool doctor;
    // Both column names are spliced into the text of an UPDATE, because SQL parameters can carry
    // values but not identifiers. They must therefore stay constants and never come from input.
    const char* idColumn;
    const char* dateColumn;
    const char* refusal;
    const char* changeQuestion;
    const char* audit;
    const char* printRequired; // "" when printing does not need it
};

// The order of the rows matters for printing: the first row whose required signature is missing
// supplies the message, so the surgeon is asked for before the scrub nurse.
const Signatory kSignatories[] = {
    {0, true, "SurgeonSignID", "SurgeonDateSign", "Sorry, you are not a valid signatory for surgeon.",
     "Do you want to change the Surgeon?", "Edit Surgeon Signatory", "Surgeon Signature is Required"},
    {1, true, "ASurgeonSignID", "ASurgeonDateSign", "Sorry, you are not a valid signatory for Surgical Assistant.",
     "Do you want to change the Surgical Assistant?", "Edit Surgeon Signatory", ""},
    {3, true, "AnestSignID", "AnesDateSign", "Sorry, you are not a valid signatory for Anesthesiologist.",
     "Do you want to change the Anesthesiologist?", "Edit Anesthesiologist Signatory", "Anesthesiologist Signature is Required"},
    {6, false, "CNurseSignID", "CNurseDateSign", "Sorry, you are not a valid signatory for Circulating nurse.",
     "Do you want to edit Circulating Nurse?", "Edit Circulating Nurse Signatory", "Circulating Nurse Signature is Required"},
    {8, false, "SNurseSignID", "SNurseDateSign", "Sorry, you are not a valid signatory for Scrub Nurse.",
     "Do you want to edit Scrub Nurse?", "Edit Scrub Nurse Signatory", "Scrub Nurse Signature is Required"},
};

// Returns a pointer into the constant table, valid for the whole run, or null for a number without
// a row. Button 3 gives the anesthesiologist; button 2 gives null.
const Signatory* signatory(int button)
{
    for (const Signatory& s : kSignatories)
        if (s.button == button)
            return &s;
    return nullptr;
}

} // namespace

void ORRecordForm::colorCaption(QWidget* w, bool required)
{
    if (!w)
        return;
    // Only the widget's own caption changes: a frame's title, not the
    // captions of the boxes inside it.
    const QString colour = required ? QStringLiteral("rgb(255,0,0)") : QStringLiteral("black");
    // A group box needs the ::title selector, since a plain QGroupBox rule with a colour would
    // also reach the widgets inside it.
    w->setStyleSheet(qobject_cast<QGroupBox*>(w) ? QStringLiteral("QGroupBox::title { color: %1; }").arg(colour)
                                                 : QStringLiteral("QLabel { color: %1; }").arg(colour));
    // The state is kept as a property as well, so that CaptionRequired can read it back without
    // parsing the style sheet.
    w->setProperty("captionRequired", required);
}

bool ORRecordForm::CaptionRequired(const QWidget* w)
{
    // A caption that was never coloured has no such property; the invalid variant converts to
    // false, so it counts as not required.
    return w && w->property("captionRequired").toBool();
}

ORRecordForm::ORRecordForm(QString caption) : m_caption(std::move(caption)) { }

QWidget* ORRecordForm::createWindow()
{
    return new QDialog;
}

QString ORRecordForm::loggedInUser()
{
    // Without a current user the code is an empty string, so callers need no null check of their
    // own.
    return gCurrentUser ? gCurrentUser->EmployeeCode() : QString();
}

QString ORRecordForm::noApostrophes(QString text)
{
    return orrecord::noApostrophes(std::move(text));
}

void ORRecordForm::setTabVisible(QTabWidget* strip, int index, bool visible)
{
    // A strip with fewer pages than the index is left alone, and so is a missing strip, so callers
    // may ask for a page that a given window does not have.
    if (strip && index < strip->count())
        strip->setTabVisible(index, visible);
}

bool ORRecordForm::tabVisible(QTabWidget* strip, int index) const
{
    // A missing strip or page counts as not visible. Save_OperationRecord relies on this to leave
    // out the columns of a page the window does not show.
    return strip && index < strip->count() && strip->isTabVisible(index);
}

QDateTime ORRecordForm::stamp(QDateEdit* date, QTimeEdit* time)
{
    // Rebuilding the time from hours, minutes and seconds drops the milliseconds. A picker holding
    // 08:15:30.412 yields 08:15:30.000, so two moments in the same second compare as equal instead
    // of one seeming later by a fraction.
    const QTime t = time->time();
    return QDateTime(date->date(), QTime(t.hour(), t.minute(), t.second()));
}

bool ORRecordForm::isSigned(int Index) const
{
    QPushButton* b = cmdSignature(Index);
    // The colour property on the button is the only place this class reads the signed state from.
    // A button the window lacks counts as unsigned.
    return b && b->property("signColor").toUInt() == kSignedColor;
}

void ORRecordForm::setSignColor(int Index, bool signedNow)
{
    QPushButton* b = cmdSignature(Index);
    if (!b)
        return;
    // The property and the visible colour are set from the same value, so what the user sees and
    // what isSigned answers cannot drift apart. Change the state through this method rather than
    // by styling the button.
    const quint32 bgr = signedNow ? kSignedColor : kUnsignedColor;
    b->setProperty("signColor", bgr);
    const QColor c = fromOleColor(bgr);
    b->setStyleSheet(QStringLiteral("background-color: %1;").arg(c.name()));
}

// ---------------------------------------------------------------------------
// Keys and look-ups

void ORRecordForm::focusNext(QWidget* from)
{
    QPointer<QWidget> box(from);
    // The Tab is posted, not sent, so it is handled after the current key press has finished and
    // the looked-up values are in place. The event queue owns the event and deletes it, which is
    // why it is allocated with new. It passes through eventFilter like a typed key.
    QCoreApplication::postEvent(from, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
}

bool ORRecordForm::eventFilter(QObject* watched, QEvent* event)
{
    // The tooltip is refreshed whenever the mouse moves over the label, so a description too long
    // for the label can still be read in full. The event itself is then passed on, as it is not a
    // key press.
    if (event->type() == QEvent::MouseMove && watched == lblInfo(9))
        lblInfo(9)->setToolTip(lblInfo(9)->text());
    // Keys that arrive before the form is loaded get no special handling and go to the base class.
    if (event->type() != QEvent::KeyPress || !isLoaded())
        return Form::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // A typed apostrophe becomes a backquote everywhere in the window.
    if (OR_TypeBackquote(watched, key))
        return true;
    // From here on only single-line boxes matter. As box is not null, a member that is null can
    // never match in the comparisons below.
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box)
        return Form::eventFilter(watched, event);
    // An exception must not travel out of an event filter into Qt's event loop, so failures of a
    // look-up are shown here and the key is used up.
    try {
        // There are three surgeon and three scrub nurse boxes, but only two each of the boxes in
        // the next loop, hence the different limits. True from a handler stops the key; false lets
        // the box process it as usual.
        for (int i = 0; i < 3; ++i) {
            if (box == txtSurgeon(i))
                return txtSurgeon_KeyPress(i, key);
            if (box == txtSNurse(i))
                return txtSNurse_KeyPress(i, key);
        }
        for (int i = 0; i < 2; ++i) {
            if (box == txtAnesth(i))
                return txtAnesth_KeyPress(i, key);
            if (box == txtCNurse(i))
                return txtCNurse_KeyPress(i, key);
            if (box == txtANurse(i))
                return txtANurse_KeyPress(i, key);
        }
        if (box == txtAnesthesiologist)
            return txtAnesthesiologist_KeyPress(key);
        if (box == txtAnesthesia)
            return txtAnesthesia_KeyPress(key);
        // The procedure box takes part in code look-up only under this setting. Without it the key
        // goes on to the base class, and letters are not turned into capitals here.
        if (box == txtOPerformed && gSettings->ClinicalOperationWithNoPostCharge())
            return txtOPerformed_KeyPress(key);
        if (box == txtPhicCode)
            return txtPhicCode_KeyPress(key);
    } catch (const std::exception& e) {
        Show_Error(e);
        return true;
    }
    return Form::eventFilter(watched, event);
}

// Each staff box: Enter picks the doctor or the staff member named by the
// text (label: the caption showing the name; signature: the signatory the
// box belongs to, -1 for none); other letters go in capitals.
bool ORRecordForm::txtSurgeon_KeyPress(int Index, QKeyEvent* key)
{
    const int labels[] = {0, 1, 2};
    // The second and third boxes share signatory 1, so replacing the person in either of them
    // withdraws the assistant's signature; the first box belongs to signatory 0.
    return staffBoxKey(txtSurgeon(Index), labels[Index], Index == 0 ? 0 : 1, true, key);
}

bool ORRecordForm::txtAnesthesiologist_KeyPress(QKeyEvent* key)
{
    return staffBoxKey(txtAnesthesiologist, 7, 3, true, key);
}

bool ORRecordForm::txtAnesth_KeyPress(int Index, QKeyEvent* key)
{
    const int labels[] = {10, 12};
    // These boxes have no signature button, so -1 makes staffKey skip the confirmation question
    // and the withdrawal.
    return staffBoxKey(txtAnesth(Index), labels[Index], -1, true, key);
}

bool ORRecordForm::txtCNurse_KeyPress(int Index, QKeyEvent* key)
{
    const int labels[] = {5, 6};
    // Both boxes belong to signatory 6, although cmdSignature_Click compares the signer with the
    // first box alone.
    return staffBoxKey(txtCNurse(Index), labels[Index], 6, false, key);
}

bool ORRecordForm::txtSNurse_KeyPress(int Index, QKeyEvent* key)
{
    const int labels[] = {3, 4, 13};
    // The captions are not numbered in sequence: the third box shows its name in label 13, because
    // 5 and upwards are taken by other boxes.
    return staffBoxKey(txtSNurse(Index), labels[Index], 8, false, key);
}

bool ORRecordForm::txtANurse_KeyPress(int Index, QKeyEvent* key)
{
    const int labels[] = {11, 14};
    return staffBoxKey(txtANurse(Index), labels[Index], -1, false, key);
}

bool ORRecordForm::txtAnesthesia_KeyPress(QKeyEvent* key)
{
    return pickBoxKey(txtAnesthesia, key, [this] { txtAnesthesia_Enter(); });
}

bool ORRecordForm::txtOPerformed_KeyPress(QKeyEvent* key)
{
    return pickBoxKey(txtOPerformed, key, [this] { txtOPerformed_Enter(); });
}

bool ORRecordForm::pickBoxKey(QLineEdit* box, QKeyEvent* key, const std::function<void()>& enter)
{
    // Qt reports the main Enter key as Key_Return and the one on the keypad as Key_Enter, so both
    // are tested.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        enter();
        // The enter function returns nothing, so it reports a successful pick through the "picked"
        // property. The flag is cleared as it is read; otherwise the next Enter would be swallowed
        // even if its look-up was cancelled. With no pick, Enter goes on to the box.
        return box->property("picked").toBool() ? (box->setProperty("picked", false), true) : false;
    }
    // Only text that changes in capitals is replaced: "a" is inserted as "A" and the original key
    // is swallowed, or both letters would appear. Digits, Backspace and Tab are equal to their
    // upper case and pass through.
    if (!key->text().isEmpty() && key->text() != key->text().toUpper()) {
        box->insert(key->text().toUpper());
        return true;
    }
    return false;
}

bool ORRecordForm::txtPhicCode_KeyPress(QKeyEvent* key)
{
    // Every key first empties the description and the points: they always
    // belong to the code as last confirmed with Enter.
    txtRVSDescription->clear();
    // Label 15 holds the unit that is saved with the record, so a stale value here would be stored
    // beside a different code.
    lblInfo(15)->clear();
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        // The handler runs first and Enter is then passed on, unlike in the staff boxes, where a
        // completed pick swallows it.
        txtPhicCode_Enter();
        return false;
    }
    if (!key->text().isEmpty() && key->text() != key->text().toUpper()) {
        txtPhicCode->insert(key->text().toUpper());
        return true;
    }
    return false;
}

bool ORRecordForm::staffBoxKey(QLineEdit* box, int label, int signature, bool doctor, QKeyEvent* key)
{
    bool swallow = false;
    // The answer is carried in swallow, which staffKey sets only where the key is fully dealt
    // with. A cancelled pick leaves it false.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        staffKey(box, label, signature, doctor, key, swallow);
    else if (!key->text().isEmpty() && key->text() != key->text().toUpper()) {
        box->insert(key->text().toUpper());
        swallow = true;
    }
    return swallow;
}

void ORRecordForm::staffKey(QLineEdit* box, int label, int signature, bool doctor, QKeyEvent* key, bool& swallow)
{
    Q_UNUSED(key);
    QPushButton* button = signature >= 0 ? cmdSignature(signature) : nullptr;
    // The explicit hidden flag is tested rather than isVisible, which would also be false while
    // the button sits on a tab page that is not in front.
    const bool shown = button && !button->isHidden();
    const bool signedNow = shown && isSigned(signature);
    // Replacing someone who has already signed needs a confirmation first. Any answer but Yes
    // leaves the box, the caption and the signature untouched.
    if (signedNow) {
        const Signatory* s = signatory(signature);
        if (MsgBox(QString::fromLatin1(s->changeQuestion), vbYesNo + (doctor ? vbQuestion : vbInformation),
                   QStringLiteral("Clarification"))
            != vbYes)
            return;
    }
    if (doctor) {
        // A doctor's code and name come back in pick, and nothing is changed until the pick has
        // succeeded, so cancelling keeps the old doctor together with his signature.
        ORCodePick pick;
        if (!OR_PickDoctor(box->text(), pick))
            return;
        box->setText(pick.code);
        lblInfo(label)->setText(pick.doctorName());
        if (shown)
            setSignColor(signature, false);
        // Only the colour changes at once; the stored signature is dealt with by the next save,
        // which reads this set. Until then cmdSignature_Click refuses new signatures. A box with
        // signature -1 cannot get here, so its number never enters the set.
        if (signedNow)
            m_withdrawn.insert(signature);
        swallow = true;
        focusNext(box);
        return;
    }
    if (!OR_PickStaff(box->text()) && signedNow)
        return; // the signatory stays as he is
    box->setText(gStaffCode);
    lblInfo(label)->setText(gStaffName);
    if (signedNow) {
        setSignColor(signature, false);
        m_withdrawn.insert(signature);
        return;
    }
    swallow = true;
    focusNext(box);
}

void ORRecordForm::txtAnesthesia_Enter()
{
    ORCodePick pick;
    // A failed pick returns before "picked" is set, which makes pickBoxKey let the Enter through.
    if (!OR_PickItem(QStringLiteral("EA"), txtAnesthesia->text(), pick, false))
        return;
    // This box keeps the description itself, whereas the procedure box keeps the code and shows
    // the description in label 9.
    txtAnesthesia->setText(pick.description);
    txtAnesthesia->setProperty("picked", true);
    focusNext(txtAnesthesia);
}

void ORRecordForm::txtOPerformed_Enter()
{
    ORCodePick pick;
    if (!OR_PickItem(QStringLiteral("OR"), txtOPerformed->text(), pick, true))
        return;
    txtOPerformed->setText(pick.code);
    lblInfo(9)->setText(pick.description);
    txtOPerformed->setProperty("picked", true);
    focusNext(txtOPerformed);
}

void ORRecordForm::txtPhicCode_Enter()
{
    // There are two ways to find the code. Normally the typed code is looked up directly; the two
    // clients named here, and sites with the setting on, choose from a list instead.
    if (!isClient("ZEP") && !isClient("KXV") && !gSettings->UseNonPHICDescription()) {
        const RVSEntry scale = Get_RVSEntry(txtPhicCode->text());
        txtRVSDescription->setText(scale.description);
        lblInfo(15)->setText(scale.unit);
        // A blank description is taken as a code that was not found, and the picker opens with the
        // typed code as its key. Its results are read before Unload, while the form still holds
        // them.
        if (txtRVSDescription->text().trimmed().isEmpty()) {
            frmPHICRVS& picker = form<frmPHICRVS>();
            picker.SetKey(txtPhicCode->text());
            picker.Show(vbModal);
            txtPhicCode->setText(picker.PHICCode());
            txtRVSDescription->setText(picker.PHICDescription());
            lblInfo(15)->setText(picker.Unit());
            picker.Unload();
        }
        return;
    }
    Show_RVSList();
    // gRVS is a global that may be null after the list closes; the fields then stay empty, as the
    // key handler has just cleared them, and the typed code remains.
    if (gRVS) {
        txtPhicCode->setText(gRVS->RVSCode);
        txtRVSDescription->setText(gRVS->RVSDescription);
        lblInfo(15)->setText(gRVS->RVSPoints);
    }
}

void ORRecordForm::txtEntry_Change()
{
    // Entry 7 holds the operation techniques. Changes made while a record is being loaded are
    // ignored, as is a window without that entry.
    if (m_loading || !gSettings->ShowORTechWarning() || !txtEntry(7))
        return;
    // The text is measured without leading and trailing blanks. 1999 characters show nothing and
    // 2000 show the warning; deleting one character clears it again, because the label is set on
    // each change. The text itself is not cut.
    lblWarningORTech->setText(txtEntry(7)->toPlainText().trimmed().size() >= 2000 ? kTechWarning : QString());
}

void ORRecordForm::cmdAROD_Click()
{
    try {
        ORCodePick pick;
        // The search starts from an empty text, so what already stands in the box plays no part.
        // Cancelling keeps the current doctor.
        if (!OR_PickDoctor(QString(), pick, false))
            return;
        txtAROD->setText(pick.code);
        lblInfo(8)->setText(QStringLiteral(" ") + pick.doctorName());
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

bool ORRecordForm::WithClinicalOperationData(const QString& OtherSectionID, const QString& OtherRevenueID)
{
    try {
        // The question is only whether a row exists, so the query selects a constant and a
        // non-empty result means true. ISNULL turns a missing FixRate into an empty string, which
        // does not equal 'Y'.
        return !db().open(QStringLiteral("SELECT 1 FROM BUILD_FILE..tbCoOtherRevenue WHERE OtherSectionID = ? AND OtherRevenueID = ? "
                                         "AND ISNULL(FixRate, '') = 'Y'"),
                          {OtherSectionID, OtherRevenueID})
                    .Eof();
    } catch (const std::exception& e) {
        Show_Error(e);
        // A failed query is reported and then answered like a missing row, so callers cannot tell
        // the two apart from the result.
        return false;
    }
}

// ---------------------------------------------------------------------------
// Save

// One doctor's code among the three surgeon boxes is enough; the other
// boxes are kept as typed.
bool ORRecordForm::Check_Surgeons()
{
    // Blank boxes do no harm here: one box with a doctor's code settles the check, whichever of
    // the three it is.
    return OR_HasDoctorCode({txtSurgeon(0)->text(), txtSurgeon(1)->text(), txtSurgeon(2)->text()});
}

bool ORRecordForm::Check_Anesthesiologist()
{
    // The blank test comes first, so an empty box is refused without asking for a doctor look-up.
    return !txtAnesthesiologist->text().trimmed().isEmpty() && OR_IsDoctorCode(txtAnesthesiologist->text());
}

bool ORRecordForm::Check_AnesthesiaType() { return !txtAnesthesia->text().trimmed().isEmpty(); }

bool ORRecordForm::timeChainApplies() const
{
    // The setting is phrased as a switch-off, so it is negated here: times are checked against
    // each other unless the setting disables it.
    return !gSettings->ORDisableDateTimeOperation();
}

bool ORRecordForm::specimenTimesShown() const
{
    return gSettings->ShowSpecimen();
}

QString ORRecordForm::categoryCode() const
{
    return orrecord::categoryCode(cboCategory->currentText());
}

orrecord::RecordCheck ORRecordForm::recordCheck()
{
    // Only collects values and settings; the decisions are made by orrecord::recordRefusal.
    // Several settings say "don't require" and are negated, so each require field reads the same
    // way round.
    orrecord::RecordCheck c;
    c.procedureFirst = gSettings->ClinicalOperationWithNoPostCharge();
    askQuestions(c);
    // The surgeon box a refusal names: none of the filled ones holds a
    // doctor's code, so the first filled one, else the first.
    c.surgeonAtFault = [this] {
        using F = orrecord::Refusal::Focus;
        const F boxes[] = {F::FirstSurgeon, F::SecondSurgeon, F::ThirdSurgeon};
        for (int i = 0; i < 3; ++i)
            if (!txtSurgeon(i)->text().trimmed().isEmpty())
                return boxes[i];
        return boxes[0];
    };
    c.requirePhicCode = !gSettings->DontRequirePHICCOde();
    c.phicCode = txtPhicCode->text();
    c.requireAnesthesiologist = !gSettings->DontRequireAnes();
    c.requireAnesthesia = !gSettings->DontRequireAnesthesia();
    c.requireCirculating = !gSettings->DontRequireCirc();
    c.circulating = {txtCNurse(0)->text(), txtCNurse(1)->text(), txtCOthers->text()};
    c.requireScrub = !gSettings->DontRequireScrub();
    c.scrub = {txtSNurse(0)->text(), txtSNurse(1)->text(), txtSOthers->text()};
    c.room = cboORRoom->currentText();
    c.requireProphylaxis = gSettings->RequireAntibioticGiven();
    c.prophylaxis = txtProphylaxis->text();
    c.timeChain = timeChainApplies();
    c.anesthesiaDone = gSettings->ShowAnesthesiaDone();
    // Each time is joined with its own date, so a case running past midnight stays in order: in at
    // 23:30 on one day and cutting at 00:10 on the next compares correctly, where bare times would
    // not. The time in has no date box of its own and uses the operation date.
    c.timeIn = stamp(dtpOp, dtpTimeIn);
    c.anesthesiaTime = stamp(dtpAnesDate, dtpAnesTime);
    c.cuttingTime = stamp(dtpCutDate, dtpCuttingTime);
    c.closingTime = stamp(dtpCloseDate, dtpClosingTime);
    c.anesthesiaDoneTime = stamp(dtpAnesDoneDate, dtpAnesDone);
    c.timeOut = stamp(dtpOut, dtpTimeOut);
    c.operationDate = dtpOp->date();
    c.dateOut = dtpOut->date();
    c.specimen = specimenTimesShown();
    c.specimenIn = stamp(dateSpecimenIn, dtpSpecimenIn);
    c.specimenOut = stamp(dateSpecimenOut, dtpSpecimenOut);
    c.requireOperativeDiagnosis = gSettings->RequireOperativeDiagnosis();
    c.preOpDiagnosis = txtEntry(0)->toPlainText();
    c.postOpDiagnosis = txtEntry(1)->toPlainText();
    return c;
}

void ORRecordForm::showBox(QWidget* box)
{
    // refusedBox answers null for a refusal without a box, and a window may lack one, so null
    // simply means there is nothing to show.
    if (!box)
        return;
    // Every tab strip around the box turns to the page that holds it, the
    // outer strips as well as the inner ones.
    for (QWidget* w = box->parentWidget(); w; w = w->parentWidget()) {
        if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->widget(i) == box || tabs->widget(i)->isAncestorOf(box))
                    tabs->setCurrentIndex(i);
        }
    }
    // Scrolling comes in a second pass, once all the strips have been turned, so the scroll areas
    // work on the page that is now in front. Focus is set last for the same reason.
    for (QWidget* w = box->parentWidget(); w; w = w->parentWidget())
        if (auto* page = qobject_cast<QScrollArea*>(w))
            page->ensureWidgetVisible(box);
    box->setFocus(Qt::OtherFocusReason);
}

QWidget* ORRecordForm::refusedBox(orrecord::Refusal::Focus focus) const
{
    using F = orrecord::Refusal::Focus;
    // There is no default branch, so a compiler can warn when a new Focus value is added without a
    // box. Null after the switch covers a value outside the list.
    switch (focus) {
    case F::None:
        return nullptr;
    case F::PhicCode:
        return txtPhicCode;
    case F::CirculatingNurse:
        return txtCNurse(0);
    case F::ScrubNurse:
        return txtSNurse(0);
    case F::Room:
        return cboORRoom;
    case F::Prophylaxis:
        return txtProphylaxis;
    case F::PreOpDiagnosis:
        return txtEntry(0);
    case F::PostOpDiagnosis:
        return txtEntry(1);
    case F::Procedure:
        return txtOPerformed;
    case F::FirstSurgeon:
        return txtSurgeon(0);
    case F::SecondSurgeon:
        return txtSurgeon(1);
    case F::ThirdSurgeon:
        return txtSurgeon(2);
    case F::Anesthesiologist:
        return txtAnesthesiologist;
    case F::Anesthesia:
        return txtAnesthesia;
    case F::AnesthesiaTime:
        return dtpAnesTime;
    case F::CuttingTime:
        return dtpCuttingTime;
    case F::ClosingTime:
        return dtpClosingTime;
    case F::AnesthesiaDoneTime:
        return dtpAnesDone;
    case F::TimeOut:
        return dtpTimeOut;
    case F::OperationDate:
        return dtpOp;
    case F::SpecimenInDate:
        return dateSpecimenIn;
    case F::SpecimenOut:
        return dtpSpecimenOut;
    }
    return nullptr;
}

bool ORRecordForm::Save_OperationRecord()
{
    QString signer;
    // The number is remembered because the write callback below replaces it before the save is
    // certain to succeed.
    const QString savedNum = RecordNum;
    try {
        // The checks run from cheap to intrusive: entries first, then category, then the extra
        // checks, and the user is asked to identify himself only when nothing else stands in the
        // way. Each refusal returns before any value is written.
        if (const auto r = orrecord::recordRefusal(recordCheck())) {
            MsgBox(r->text, r->critical ? vbCritical : vbInformation, kNotification);
            showBox(refusedBox(r->focus));
            if (r->resetSearch)
                OR_SetSearchMode(true);
            return false;
        }
        OR_SetSearchMode(true);
        const QString category = categoryCode();
        if (gSettings->RequireChartCategory() && category.isEmpty()) {
            MsgBox(QStringLiteral("Please select category of procedure."), vbInformation, kNotification);
            showBox(cboCategory);
            return false;
        }
        // Mind the sense of this call: true means that a check objected, and the save stops.
        if (extraChecks())
            return false;
        QString sponge, sutures, instruments;
        // With this setting, each count has three states: Y, N, or an empty string when neither
        // button is chosen. Without it, the single sponge choice knows only Y and N, and an
        // unmarked one is stored as N; the other two strings stay empty and are not sent.
        if (gSettings->ShowCompleteInc()) {
            sponge = optSpongeCount(0)->isChecked() ? QStringLiteral("Y") : optSpongeCount(1)->isChecked() ? QStringLiteral("N")
                                                                                                           : QString();
            sutures = optSutures(0)->isChecked() ? QStringLiteral("Y") : optSutures(1)->isChecked() ? QStringLiteral("N")
                                                                                                    : QString();
            instruments =
                optInstruments(0)->isChecked() ? QStringLiteral("Y") : optInstruments(1)->isChecked() ? QStringLiteral("N")
                                                                                                      : QString();
        } else {
            sponge = optSponge(0)->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
        }

        // The signer returned here, not the user logged in at the station, is stored as the
        // record's user and is the one whose rights are tested next. An empty string ends the save
        // quietly.
        signer = OR_RevalidateForSave();
        if (signer.isEmpty())
            return false;
        if (!Check_UserRights(QStringLiteral("36"), signer)) {
            MsgBox(QStringLiteral("Sorry, you don't have access to save clinical operation."), vbInformation, kNotification);
            return false;
        }

        // Refreshes gServerDate, which is read just below, so this call has to come first.
        Get_ServerDate();
        recordargs::ORDiagnosis r;
        r.HospNum = txtPno->text();
        r.IDNUM = txtId->text();
        r.TransDate = gServerDate;
        r.USERID = signer;
        r.SurgeonID1 = txtSurgeon(0)->text();
        r.SurgeonID2 = txtSurgeon(1)->text();
        r.SurgeonID3 = txtSurgeon(2)->text();
        r.SnurseID1 = txtSNurse(0)->text();
        r.SnurseID2 = txtSNurse(1)->text();
        r.CnurseID1 = txtCNurse(0)->text();
        r.CnurseID2 = txtCNurse(1)->text();
        r.AnestheID = txtAnesthesiologist->text();
        r.Anesthesia = txtAnesthesia->text();
        r.OperationDate = heldMoment("OperationDate", dtpOp);
        // OperationTime1 and OperationTime2 carry the cutting and closing moments. The patient's
        // arrival and departure go to PatientIn and PatientOut further down.
        r.OperationTime1 = heldMoment("OperationTime1", dtpCutDate, dtpCuttingTime);
        r.OperationTime2 = heldMoment("OperationTime2", dtpCloseDate, dtpClosingTime);
        r.ProcedureID = txtOPerformed->text();
        r.Category = category;
        r.SC = sponge;
        // The entry boxes are told apart by index alone: 0 to 7 fill the fields from here to ot, 8
        // is the findings, and 9 and 10 are sent as separate columns. Reordering the boxes would
        // store texts under the wrong field.
        r.prod = noApostrophes(txtEntry(0)->toPlainText());
        r.psod = noApostrophes(txtEntry(1)->toPlainText());
        r.procnd = noApostrophes(txtEntry(2)->toPlainText());
        r.psoc = noApostrophes(txtEntry(3)->toPlainText());
        r.meds = noApostrophes(txtEntry(4)->toPlainText());
        r.drains = noApostrophes(txtEntry(5)->toPlainText());
        r.PF = noApostrophes(txtEntry(6)->toPlainText());
        r.ot = noApostrophes(txtEntry(7)->toPlainText());
        // The type of the patient the window shows, as its header was read.
        r.PatientType = OR_PatientType(txtId->text());
        r.StationID = gStationID.toString();
        r.REFNUM = recordRefNum();
        r.OperatingNum = RecordNum;
        r.OperationTime3 = heldMoment("OperationTime3", dtpOp, dtpOperation3);
        r.AnesthesiaTime = heldMoment("AnesthesiaTime", dtpAnesDate, dtpAnesTime);
        r.AROD = txtAROD->text();
        r.Remarks = noApostrophes(txtRemarks->toPlainText());
        r.PHICCODE = txtPhicCode->text();
        r.PatientIn = heldMoment("PatientIn", dtpOp, dtpTimeIn);
        r.PatientOut = heldMoment("PatientOut", dtpOut, dtpTimeOut);
        r.ORNumber = cboORRoom->currentText();
        r.Opfindings = noApostrophes(txtEntry(8)->toPlainText());
        r.Anesth1 = txtAnesth(0)->text();
        r.Anesth2 = txtAnesth(1)->text();
        r.Nurse3 = txtSNurse(2)->text();
        r.CNOthers = txtCOthers->text();
        r.SNOthers = txtSOthers->text();
        r.Unit = lblInfo(15)->text();
        r.OtherSurgeons = txtOtherSurgeons->text();
        // Values that go by column name rather than through the fixed arguments. A column is added
        // only when its setting or page is active, so what the window does not offer is not sent
        // as an empty value.
        QList<Column> columns{{QStringLiteral("ProphyLaxis"), txtProphylaxis->text()},
                              {QStringLiteral("OperationDateEnd"), heldMoment("OperationDateEnd", dtpOut)},
                              {QStringLiteral("SpecificDesc"), txtEntry(9)->toPlainText()}};
        if (gSettings->EnableORPrcAsstNurse())
            columns << Column{QStringLiteral("AsstNurseID1"), txtANurse(0)->text()}
                    << Column{QStringLiteral("AsstNurseID2"), txtANurse(1)->text()}
                    << Column{QStringLiteral("ANOthers"), txtAOthers->text()};
        if (gSettings->ShowCompleteInc())
            columns << Column{QStringLiteral("Instrument"), instruments} << Column{QStringLiteral("Sutures"), sutures};
        if (gSettings->ShowAnesthesiaDone())
            columns << Column{QStringLiteral("AnesthesiaEndTime"), heldMoment("AnesthesiaEndTime", dtpAnesDoneDate, dtpAnesDone)};
        if (tabVisible(SSTab2, 3)) {
            columns << Column{QStringLiteral("OperationProposed"), txtProposed->text()}
                    << Column{QStringLiteral("FoodIntake"), txtFoodIntake->text()}
                    << Column{QStringLiteral("ManualORNo"), txtORNo->text()};
            if (!isMemo())
                columns << Column{QStringLiteral("TotalFluids"), txtFluids->text()}
                        << Column{QStringLiteral("BloodLoss"), txtBloodLoss->text()}
                        << Column{QStringLiteral("BloodProducts"), txtBloodProd->text()}
                        << Column{QStringLiteral("PreOPBP"), txtPreop(0)->text()}
                        << Column{QStringLiteral("PreOPTemp"), txtPreop(1)->text()}
                        << Column{QStringLiteral("PreOPPR"), txtPreop(2)->text()}
                        << Column{QStringLiteral("PreOPRR"), txtPreop(3)->text()};
            // The boxes run backwards here: 7 is the blood pressure, 6 the oxygen saturation, 5
            // the pulse and 4 the respiration, while the pre-operative values use 0 to 3 in
            // forward order.
            columns << Column{QStringLiteral("PostOPBP"), txtPreop(7)->text()}
                    << Column{QStringLiteral("PostOPO2Sat"), txtPreop(6)->text()}
                    << Column{QStringLiteral("PostOPPR"), txtPreop(5)->text()}
                    << Column{QStringLiteral("PostOPRR"), txtPreop(4)->text()}
                    << Column{QStringLiteral("PostOPStatus"), txtStatus->text()};
            // Starts from the value stored when no option is chosen: 0 for a memo, 5 otherwise. A
            // checked option replaces it with its own index, so choosing the third one stores "2".
            int to = isMemo() ? 0 : 5;
            for (int i = 0; i < 3; ++i)
                if (optTO(i)->isChecked())
                    to = i;
            columns << Column{QStringLiteral("PostOPTO"), QString::number(to)}
                    << Column{QStringLiteral("SystemReview"), txtSystemReview->toPlainText()}
                    << Column{QStringLiteral("Premedication"), txtPremedication->toPlainText()};
            if (!isMemo())
                columns << Column{QStringLiteral("Inductions"), txtInductions->toPlainText()};
            columns << Column{QStringLiteral("Maintenance"), txtMaintenance->toPlainText()};
        }
        columns << Column{QStringLiteral("AnesthesiaDate"), heldMoment("AnesthesiaDate", dtpAnesDate)}
                << Column{QStringLiteral("CuttingDate"), heldMoment("CuttingDate", dtpCutDate)}
                << Column{QStringLiteral("ClosingDate"), heldMoment("ClosingDate", dtpCloseDate)};
        if (gSettings->ShowAnesthesiaDone())
            columns << Column{QStringLiteral("AnesDoneDate"), heldMoment("AnesDoneDate", dtpAnesDoneDate)};
        if (gSettings->ShowSpecimen()) {
            // Moments the window does not show are no one's entry: the
            // record keeps what it held rather than the opening's clock.
            if (specimenTimesShown())
                columns << Column{QStringLiteral("SpecimenInDate"), heldMoment("SpecimenInDate", dateSpecimenIn)}
                        << Column{QStringLiteral("SpecimenOutDate"), heldMoment("SpecimenOutDate", dateSpecimenOut)}
                        << Column{QStringLiteral("SpecimenInTime"), heldMoment("SpecimenInTime", dateSpecimenIn, dtpSpecimenIn)}
                        << Column{QStringLiteral("SpecimenOutTime"), heldMoment("SpecimenOutTime", dateSpecimenOut, dtpSpecimenOut)};
            columns << Column{QStringLiteral("SpecimenText"), txtEntry(10)->toPlainText()};
        }
        if (!isMemo() && gSettings->EnableLateralCheckBox()) {
            // The names follow the group index g, and the letter comes from the position s in
            // "LRB". Group 1 with its second box checked stores "R" in postopdxlat; a group
            // without a check stores an empty string, which clears an earlier choice.
            const char* const lat[] = {"preopdxlat", "postopdxlat", "opperformedlat"};
            for (int g = 0; g < 3; ++g) {
                QString letter;
                for (int s = 0; s < 3; ++s)
                    if (laterality(g, s)->isChecked())
                        letter = QString(QStringLiteral("LRB").at(s));
                columns << Column{QString::fromLatin1(lat[g]), letter};
            }
        }
        orrecord::Record record;
        record.idNum = txtId->text();
        record.user = signer;
        record.values = r.toParams();
        record.columns = columns;
        for (int button : std::as_const(m_withdrawn)) {
            // The result is used without a null test: staffKey inserts only numbers that the staff
            // boxes pass in, and each of those has a row in the table. A new box with another
            // number needs a row first.
            const Signatory* s = signatory(button);
            record.withdrawn << orrecord::Withdrawal{QString::fromLatin1(s->idColumn), QString::fromLatin1(s->dateColumn),
                                                     QString::fromLatin1(s->audit)};
        }
        orrecord::writeRecord(record, [this](const QString& number) {
            // The number is set before saveExtras runs, so that whatever it saves can refer to the
            // record by RecordNum. An exception thrown inside ends in the catch below, which puts
            // the old number back.
            RecordNum = number;
            saveExtras();
        });
    } catch (const std::exception& e) {
        // The new row went with the rollback, so its number is not kept (a save in doubt posts no more).
        RecordNum = savedNum;
        Show_Error(e);
        return false;
    }
    // Reached only after the write has succeeded. On a failure both marks survive, so the
    // withdrawals are sent again with the next attempt and signing stays closed.
    m_withdrawn.clear();
    m_dirty = false;
    afterSaved();
    MsgBox(QStringLiteral("Details of operation saved."), vbInformation, kNotification);
    return true;
}

// ---------------------------------------------------------------------------
// Commands

void ORRecordForm::cmdOption_Click(int Index)
{
    switch (Index) {
    case 0:
        // A surgical memo shares this window's buttons but has its own save, so the real type of
        // the form decides which one runs.
        if (auto* memo = qobject_cast<frmSurgicalMemo*>(this))
            memo->Save_SurgicalMemo();
        else
            Save_OperationRecord();
        // The save may have closed the window, so isLoaded is tested before the buttons are
        // touched. A record with a number can be signed, and its buttons appear.
        if (isLoaded() && gSettings->ShowSignature() && RecordNum != QLatin1String("0")) {
            for (int i : {0, 3, 6, 8})
                cmdSignature(i)->show();
            // The assistant is optional: label 1 shows the name for the second surgeon box, and
            // without a name there is nobody to sign.
            if (!lblInfo(1)->text().isEmpty())
                cmdSignature(1)->show();
            cmdReset->show();
        }
        break;
    case 1:
        if (MsgBox(QStringLiteral("Are you sure to close this window?"), vbYesNo + vbQuestion, QStringLiteral("Confirmation")) == vbYes)
            Unload();
        break;
    case 2:
        try {
            if (gSettings->ShowSignature()) {
                for (const Signatory& s : kSignatories) {
                    // An empty printRequired starts with the terminating zero, so this test skips
                    // signatories that printing does not need, here the surgical assistant. The
                    // first one missing ends the command with its message.
                    if (!*s.printRequired || isSigned(s.button))
                        continue;
                    MsgBox(QString::fromLatin1(s.printRequired), vbInformation, kNotification);
                    return;
                }
            }
            if (RecordNum == QLatin1String("0")) {
                MsgBox(QStringLiteral("Sorry, no clinical operation record."), vbInformation, kNotification);
                return;
            }
            printRecord();
        } catch (const std::exception& e) {
            Show_Error(e);
        }
        break;
    case 3:
        try {
            if (RecordNum == QLatin1String("0")) {
                MsgBox(QStringLiteral("Sorry, no anesthesia record to print."), vbInformation, kNotification);
                return;
            }
            Open_Report(Report_Path(QStringLiteral("AnesthesiaRecord.RPT")), {txtId->text(), RecordNum});
            Show_Report(false, QString(), false, true, false);
        } catch (const std::exception& e) {
            Show_Error(e);
        }
        break;
    default:
        break;
    }
}

void ORRecordForm::printReport(const QString& file, const QString& caption, const QString& audit)
{
    Open_Report(Report_Path(file), {txtId->text(), RecordNum});
    Show_Report(false, caption, false, true, false);
    // The log entry is written after the report has been opened and shown, so a report that fails
    // with an exception leaves no print entry behind.
    Save_StationLog(txtId->text(), audit, loggedInUser(), QStringLiteral("OR"));
}

void ORRecordForm::printRecord()
{
    printReport(QStringLiteral("OperationProcedure.RPT"), QString(), QStringLiteral("PRINT CLINICAL OPERATION"));
}

void ORRecordForm::cmdReset_Click()
{
    QString signer;
    try {
        if (MsgBox(QStringLiteral("Are you sure want to reset saved information for this operation?"), vbYesNo + vbExclamation,
                   QStringLiteral("Confirmation"))
            != vbYes)
            return;
        // The mode must be set before Validate. The same form instance is asked for the reason
        // further down, so it has to keep its state until the log entry is written.
        form<frmTransaction_UserValidation>().PostOrCancel = 1;
        signer = form<frmTransaction_UserValidation>().Validate();
        if (signer.isEmpty())
            return;
        if (!Check_UserRights(QStringLiteral("37"), signer)) {
            MsgBox(QStringLiteral("Sorry, you don't have access to reset clinical operations."), vbInformation, kNotification);
            return;
        }
        // The deletion and its log entry belong together. The commit comes after both, so an
        // exception from the log call leaves before the deletion has been committed.
        Transaction t;
        db().execute(QStringLiteral("DELETE FROM STATION..tbOrMasterFile WHERE OperatingNum = ?"), {RecordNum.toLongLong()});
        Save_StationLog(txtId->text(), QStringLiteral("RESET OR CHART: ") + form<frmTransaction_UserValidation>().reason(), signer, QStringLiteral("OR"));
        t.commit();
        MsgBox(QStringLiteral("Information successfully reset."), vbInformation, kNotification);
        // The window still shows the entries of the deleted row and holds its number, so it is
        // closed rather than left open for another save.
        Unload();
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

void ORRecordForm::cmdSignature_Click(int Index)
{
    QString signer;
    const Signatory* s = signatory(Index);
    if (!s)
        return;
    try {
        // A signature vouches for the record as saved: it never lands on a
        // record whose entries (or signatories) have changed since.
        if (RecordNum == QLatin1String("0") || m_dirty || !m_withdrawn.isEmpty()) {
            MsgBox(QStringLiteral("Please save the changes to this operation record before signing."), vbInformation, kNotification);
            return;
        }
        form<frmTransaction_UserValidation>().PostOrCancel = 0;
        signer = form<frmTransaction_UserValidation>().Validate();
        if (signer.isEmpty()) {
            MsgBox(QStringLiteral("Saving Failed!"), vbInformation, kNotification);
            return;
        }
        bool valid = false;
        switch (Index) {
        case 0:
            // Doctors are matched through Check_DoctorUser, which takes the signer and the code in
            // the box. The nurse boxes hold staff codes, so the cases for 6 and 8 compare them
            // with the signer directly and exactly.
            valid = Check_DoctorUser(signer, txtSurgeon(0)->text());
            break;
        case 1:
            valid = Check_DoctorUser(signer, txtSurgeon(1)->text());
            break;
        case 3:
            valid = Check_DoctorUser(signer, txtAnesthesiologist->text());
            break;
        case 6:
            valid = txtCNurse(0)->text() == signer;
            break;
        case 8:
            valid = txtSNurse(0)->text() == signer;
            break;
        default:
            break;
        }
        if (!valid) {
            MsgBox(QString::fromLatin1(s->refusal), vbCritical, kNotification);
            return;
        }
        // Being the right person is not enough: a signer without a stored electronic signature is
        // turned away before the record is touched.
        if (!Check_DoctorSignature(signer)) {
            MsgBox(QStringLiteral("No electronic signature. Please contact IT department."), vbCritical, kNotification);
            return;
        }
        // The two column names come from the constant table, while the signer and the number are
        // bound as parameters. GETDATE takes the time from the database server, so the station's
        // clock has no influence on the signing date.
        const int changed =
            db().execute(QStringLiteral("UPDATE STATION..tbOrMasterFile SET %1 = ?, %2 = GETDATE() WHERE OperatingNum = ?")
                             .arg(QString::fromLatin1(s->idColumn), QString::fromLatin1(s->dateColumn)),
                         {signer, RecordNum.toLongLong()});
        // An UPDATE that matches no row is not an error to the database. If another station has
        // reset the record meanwhile, the count is 0, and without this test the user would be told
        // that the signature was saved.
        if (changed != 1)
            throw DbError(QStringLiteral("Operation record %1 no longer exists.").arg(RecordNum));
        MsgBox(QStringLiteral("Successfully Saved!"), vbInformation, kNotification);
        // The colour changes only after the row has been updated, so a failed signing leaves the
        // button as it was.
        setSignColor(Index, true);
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}
