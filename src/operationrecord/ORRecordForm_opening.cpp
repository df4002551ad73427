// The opening of an operation record window: its captions, tabs and
// switches by client, the patient header and initial values, and a saved
// record loaded into the boxes with the moments it holds.
#include "operationrecord/ORRecordForm.h"

#include "operationrecord/modORCodeSearch.h"
#include "operationrecord/modOperationRecord.h"
#include "operationrecord/modRVS.h"
#include "platform/db/connection.h"
#include "shared/clientprofile.h"
#include "shared/clsSettings.h"
#include "shared/globals.h"
#include "shared/modAdmissionLookups.h"
#include "shared/modClinicalLookups.h"
#include "shared/modCommon.h"
#include "shared/modHospitalInfo.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimeEdit>

namespace {

// A null column comes back as an empty string, because QVariant turns null into empty text.
// Load_Record relies on this: an empty column blanks its box, and tests such as isEmpty() need no
// separate check for null.
QString fieldText(const RecordSet& rs, const char* name)
{
    return rs.Fields(QString::fromLatin1(name)).toString();
}

// A null value, or one that can't be read as a date, gives an invalid QDateTime rather than an
// error. Callers must test isValid() before using the result; that test is how setTime and
// setMoment tell an empty column from a real moment.
QDateTime fieldDate(const RecordSet& rs, const char* name)
{
    return rs.Fields(QString::fromLatin1(name)).toDateTime();
}

} // namespace

// Hands hold() the stored value of one column together with what its pickers show right now, so it
// must run after the pickers have been set from the record. heldMoment later finds the entry under
// the same column name. The date picker must not be null; time may be null for a column that has
// just a date, and an invalid QTime then takes its place.
void ORRecordForm::holdMoment(const RecordSet& rs, const char* column, QDateEdit* date, QTimeEdit* time, const char* shownFrom)
{
    const QString name = QString::fromLatin1(column);
    // A column the result set doesn't have is treated like an empty one, so a procedure that
    // returns fewer columns doesn't stop the load.
    const QVariant stored = Field_Exists(rs, name) ? rs.Fields(name) : QVariant();
    // An empty date column whose day the window took from the record's
    // time column is filled in with that day by the next save.
    if (stored.isNull() && shownFrom && fieldDate(rs, shownFrom).isValid()) {
        // Example: OperationDate is null and PatientIn holds 4 March 08:30. The window shows 4
        // March for the operation, and with no entry left under OperationDate, heldMoment takes
        // its fallback path for that column. Keeping an entry here would tie the null to the shown
        // day.
        m_held.erase(name);
        return;
    }
    m_held[name].hold(stored, date->date(), time ? time->time() : QTime());
}

// The counterpart of holdMoment: it passes the present picker values to the entry kept for the
// column. Call it with the same column name and the same pairing of pickers as the moments table
// in Load_Record, or the values compared will not belong together.
QVariant ORRecordForm::heldMoment(const char* column, QDateEdit* date, QTimeEdit* time) const
{
    const auto it = m_held.find(QString::fromLatin1(column));
    const QTime t = time ? time->time() : QTime();
    // No entry exists for a new record, or for a date column whose day was borrowed from its time
    // column. A default HeldMoment, which holds no stored value, then works from the pickers
    // alone.
    if (it == m_held.end())
        return recordargs::HeldMoment().value(date->date(), t);
    return it->second.value(date->date(), t);
}

// ---------------------------------------------------------------------------
// Opening

void ORRecordForm::Form_Load()
{
    // The whole set-up runs inside opening(), with m_loading raised around it. The flag is lowered
    // on both the normal and the failing path; on failure the error is shown and the window
    // unloads itself instead of staying open half filled.
    m_withdrawn.clear();
    m_loading = true;
    try {
        opening();
    } catch (const std::exception& e) {
        m_loading = false;
        Show_Error(e);
        Unload();
        return;
    }
    m_loading = false;
    // Filling the boxes is not an edit by the user, so the flag is reset once everything has been
    // loaded.
    m_dirty = false;
    // Connected after the load on purpose. Load_Record sets dtpAnesDone itself, and an earlier
    // connection would copy that time into dtpTimeEnd while the record is still being filled in.
    // From here on, a change of the done time carries over to the end time.
    connect(dtpAnesDone.data(), &QTimeEdit::timeChanged, this, [this](const QTime& t) { dtpTimeEnd->setTime(t); });
}

// The order matters. Tab visibility is settled first, because Set_InitialValues and Load_Record
// ask tabVisible() which pickers to fill. Defaults come next, then the saved record over them, and
// last the captions and buttons that depend on whether a record exists.
void ORRecordForm::opening()
{
    // The entries the save requires have red captions, the others black.
    for (QWidget* w : std::initializer_list<QWidget*>{Frame1, fraAnesthesiologists, fraScrub, fraCirculating, lblAnesthesia,
                                                      lblOPerformed, Frame6, Label1(0), Label1(1), Label1(2)})
        colorCaption(w, true);
    colorCaption(lblCategory, false);
    colorCaption(Frame5, false);
    Load_HospitalInfo();
    // Category list.
    cboCategory->clear();
    cboCategory->addItems({QStringLiteral("Major"), QStringLiteral("Medium"), QStringLiteral("Minor"), QStringLiteral("NSVD"),
                           QStringLiteral("Open Heart")});
    // Qt selects the first entry when items are added to an empty combo box. Resetting to -1 keeps
    // "Major" from looking like a choice somebody made.
    cboCategory->setCurrentIndex(-1);
    if (gORCategoryAuto) {
        cboCategory->setEnabled(false);
    } else {
        cboCategory->setEnabled(true);
        if (!gSettings->HideOpenHeartCategory())
            cboCategory->removeItem(4);
        // Index 1 is handled after index 4. In the other order, removing "Medium" would move "Open
        // Heart" from 4 to 3, and a removal at 4 would find nothing.
        if (gSettings->HideMediumCategory())
            cboCategory->removeItem(1);
        cboCategory->setCurrentIndex(-1);
    }
    cmdOption(2)->setVisible(gIsORTechPrint);
    if (isClient("ZEP")) {
        if (!isMemo()) {
            setTabVisible(SSTab1, 6, false);
            setTabVisible(SSTab1, 2, false);
            setTabVisible(SSTab1, 3, false);
        }
        optSponge(0)->setText(QStringLiteral("Complete"));
        optSponge(1)->setText(QStringLiteral("Incomplete"));
        fraAROD->hide();
    }
    setTabVisible(SSTab1, 9, gSettings->ShowOperationDone());
    if (!isClient("TAVO")) {
        setTabVisible(SSTab2, 3, false);
        cmdOption(3)->hide();
    } else {
        setTabVisible(SSTab1, 2, false);
        setTabVisible(SSTab1, 3, false);
        setTabVisible(SSTab2, 3, true);
        cmdOption(3)->show();
        // Nurses, anesthesiologists and the anesthesia type are optional there.
        for (QWidget* w : std::initializer_list<QWidget*>{fraCirculating, fraAnesthesiologists, fraScrub, lblAnesthesia})
            colorCaption(w, false);
    }
    // Comes after the client switch above because it has the last word on the fourth tab of
    // SSTab2: with this setting on, that tab and its button show for other clients too. The single
    // sponge choice gives way to separate counts, and Load_Record follows the same setting when it
    // reads SC.
    if (gSettings->ShowCompleteInc()) {
        lblSponge->hide();
        optSponge(0)->hide();
        optSponge(1)->hide();
        setTabVisible(SSTab2, 2, true);
        setTabVisible(SSTab2, 3, true);
        cmdOption(3)->show();
    } else {
        setTabVisible(SSTab2, 2, false);
    }
    setTabVisible(SSTab1, 10, gSettings->ShowSpecimen());
    txtOPerformed->setReadOnly(!gSettings->ClinicalOperationWithNoPostCharge());
    openingLayout();

    // Must precede Set_InitialValues, which takes the opening date and time of the pickers from
    // gServerDate.
    Get_ServerDate();
    Set_InitialValues();
    SSTab2->setCurrentIndex(0);
    // Set after Set_InitialValues, which clears both boxes. For a saved record, Load_Record then
    // replaces the label with the Procedures column.
    lblInfo(9)->setText(openingProcedureName());
    txtOPerformed->setText(openingProcedureID());

    Load_Record();

    if (gSettings->DontRequirePHICCOde())
        for (int i = 0; i < 3; ++i)
            colorCaption(Label1(i), false);
    // A RecordNum of "0" stands for a record not saved yet: it gets neither signature buttons nor
    // the reset button.
    const bool saved = RecordNum != QLatin1String("0");
    for (int i : {0, 3, 6, 8, 1})
        cmdSignature(i)->setVisible(saved && gSettings->ShowSignature());
    if (!saved)
        cmdReset->hide();
    const bool anesDone = gSettings->ShowAnesthesiaDone();
    lblOperation(8)->setVisible(anesDone);
    dtpAnesDone->setVisible(anesDone);
    dtpAnesDoneDate->setVisible(anesDone);
    lblOperation(12)->setVisible(anesDone);
    if (gSettings->RequireChartCategory())
        colorCaption(lblCategory, true);
    if (gSettings->RequireAntibioticGiven())
        colorCaption(Frame5, true);
    if (gSettings->DontAllowDischargedClinicalOperation())
        cmdOption(0)->setEnabled(!Check_Discharged(IdNum));
    if (isClient(gSettings->ClientRUVtext())) {
        Label1(0)->setText(QStringLiteral("RUV Code (PHIC)"));
        Label1(1)->setText(QStringLiteral("RUV Description"));
        Label1(2)->setText(QStringLiteral("RUV Points"));
    }
    if (!gSettings->EnableORPrcAsstNurse())
        Compact_Layout();
    if (!isMemo()) {
        if (gSettings->EnableLateralCheckBox())
            for (int i = 0; i < 3; ++i)
                fraLaterality1(i)->show();
        // Runs after the general tab switches, so tabs 2, 4, 5, 6 and 10 are hidden here even
        // where a setting showed them, as ShowSpecimen does for tab 10. Tab 9 is just renamed;
        // whether it shows still depends on ShowOperationDone.
        if (isClient("DRESK")) {
            for (int t : {2, 4, 5, 6, 10})
                setTabVisible(SSTab1, t, false);
            SSTab1->setTabText(1, QStringLiteral("Operative Diagnosis"));
            SSTab1->setTabText(3, QStringLiteral("Description of Technique"));
            SSTab1->setTabText(7, QStringLiteral("Operation Performed"));
            SSTab1->setTabText(8, QStringLiteral("Findings"));
            SSTab1->setTabText(9, QStringLiteral("Immediate Post of Condition"));
        }
        Frame6->setEnabled(!gSettings->ORDisableDateTimeOperation());
    }
    lblWarningORTech->setVisible(gSettings->ShowORTechWarning());
    openingDone();
}

// Without assistant nurses their frame goes; the layouts close the gap it
// leaves.
void ORRecordForm::Compact_Layout()
{
    fraAssistNurse->hide();
}

// Puts the window into the state of a new record. Load_Record overwrites these values where the
// saved record has something, so a default set here stays visible wherever a stored moment is
// empty.
void ORRecordForm::Set_InitialValues()
{
    Load_ORPatientHeader();
    // Reads the admission date back from the box that the patient header has just filled, so the
    // header must be loaded first. Without a valid date the throw ends the opening before any
    // record is read.
    const QDate admitted = OR_AdmissionDate(txtDateAdmitted);
    if (!admitted.isValid())
        throw DbError(QStringLiteral("Type mismatch"), 13);
    // The lower limit is set before the date, so the date assigned next is already held within it.
    // It applies to dtpOperation0; the other date pickers get no minimum here.
    dtpOperation0->setMinimumDate(admitted);
    const QDate today = gServerDate.date();
    const QTime now = gServerDate.time();
    dtpOperation0->setDate(today);
    // One reading of the clock serves every picker, so the start and end times of a new record
    // begin equal rather than seconds apart.
    for (QTimeEdit* t : {dtpCuttingTime.data(), dtpClosingTime.data(), dtpOperation3.data(), dtpAnesTime.data(),
                         dtpTimeIn.data(), dtpTimeOut.data(), dtpSpecimenIn.data(), dtpSpecimenOut.data()})
        t->setTime(now);
    for (QDateEdit* d : {dtpOp.data(), dtpOut.data(), dtpAnesDate.data(), dtpCutDate.data(), dtpCloseDate.data(),
                         dateSpecimenIn.data(), dateSpecimenOut.data()})
        d->setDate(today);
    if (tabVisible(SSTab2, 3)) {
        dtpTimeStart->setTime(now);
        dtpTimeEnd->setTime(now);
    }
    if (gSettings->ShowAnesthesiaDone()) {
        dtpAnesDone->setTime(now);
        dtpAnesDoneDate->setDate(today);
    }
    for (int i = 0; i < 3; ++i)
        txtSurgeon(i)->clear();
    for (int i = 0; i < 2; ++i) {
        txtSNurse(i)->clear();
        txtCNurse(i)->clear();
    }
    txtAnesthesiologist->clear();
    txtAnesthesia->clear();
    txtAROD->clear();
    txtRemarks->clear();
    for (int i = 0; i <= 7; ++i)
        txtEntry(i)->clear();
    for (int i = 0; i <= 7; ++i)
        lblInfo(i)->clear();
    txtOPerformed->clear();
    lblInfo(9)->clear();
    // The first option is the default. Load_Record leaves it checked when the stored SC is neither
    // Y nor N.
    optSponge(0)->setChecked(true);
    // Each window ends this set-up with its own entries and its room list.
    initialExtras();
}

// The leading :: picks the free function of the same name; without it the name would resolve to
// this member. The boxes are passed by position, so their order must match that function's
// structure, and the last place is left null.
void ORRecordForm::Load_ORPatientHeader()
{
    ::Load_ORPatientHeader({txtId, txtPno, txtPatient, txtSex, txtDob, txtAge, txtRoom, txtDateAdmitted, txtDateDischarged, txtDiagnosis,
                            txtDoctor1, txtDoctor2, txtDoctor3, nullptr},
                           HospNum, IdNum);
}

void ORRecordForm::Load_Record()
{
    // Cleared before the query, so that moments of an earlier record can't survive when no row
    // comes back.
    m_held.clear();
    RecordSet rs = db().call(QStringLiteral("STATION..sp_Get_ORDiagnosis"), {HospNum, IdNum, RecordNum});
    // With no row the window keeps the values from Set_InitialValues, and loadExtras() is not
    // called.
    if (rs.Eof())
        return;
    // An empty column leaves the picker at the server time it was given on opening.
    auto setTime = [&](QTimeEdit* t, const char* column) {
        const QDateTime v = fieldDate(rs, column);
        if (v.isValid())
            t->setTime(v.time());
    };
    // A moment kept as a date column and a time column. Records saved
    // before the date columns existed hold the whole moment in the time
    // column: its date then stands for the missing one, so that the record
    // shows (and a save writes back) the day the operation happened.
    auto setMoment = [&](QDateEdit* d, const char* dateColumn, const char* timeColumn) {
        // Sets the day alone; the time picker is filled by setTime. The date column wins, then the
        // day of the time column, and with neither the picker keeps today. Example: CuttingDate
        // empty and OperationTime1 at 2 May 09:15 shows 2 May.
        const QDateTime day = fieldDate(rs, dateColumn);
        const QDateTime moment = fieldDate(rs, timeColumn);
        if (day.isValid())
            d->setDate(day.date());
        else if (moment.isValid())
            d->setDate(moment.date());
    };
    const char* const surgeons[] = {"SurgeonID1", "SurgeonID2", "SurgeonID3"};
    for (int i = 0; i < 3; ++i)
        txtSurgeon(i)->setText(fieldText(rs, surgeons[i]));
    txtSNurse(0)->setText(fieldText(rs, "SnurseID1"));
    txtSNurse(1)->setText(fieldText(rs, "SnurseID2"));
    txtCNurse(0)->setText(fieldText(rs, "CnurseID1"));
    txtCNurse(1)->setText(fieldText(rs, "CnurseID2"));
    txtAnesthesiologist->setText(fieldText(rs, "AnestheID"));
    txtAnesthesia->setText(fieldText(rs, "Anesthesia"));
    setTime(dtpCuttingTime, "OperationTime1");
    setTime(dtpClosingTime, "OperationTime2");
    setTime(dtpAnesTime, "AnesthesiaTime");
    // The same column feeds a second picker on the anesthesia tab, so both start from one stored
    // moment.
    if (tabVisible(SSTab2, 3))
        setTime(dtpTimeStart, "AnesthesiaTime");
    setMoment(dtpOp, "OperationDate", "PatientIn");
    setTime(dtpTimeIn, "PatientIn");
    setTime(dtpTimeOut, "PatientOut");
    // Not shown, but saved again with the record.
    setTime(dtpOperation3, "OperationTime3");
    setMoment(dtpOut, "OperationDateEnd", "PatientOut");
    setMoment(dtpAnesDate, "AnesthesiaDate", "AnesthesiaTime");
    setMoment(dtpCutDate, "CuttingDate", "OperationTime1");
    setMoment(dtpCloseDate, "ClosingDate", "OperationTime2");
    if (gSettings->ShowSpecimen()) {
        setMoment(dateSpecimenIn, "SpecimenInDate", "SpecimenInTime");
        setTime(dtpSpecimenIn, "SpecimenInTime");
        setMoment(dateSpecimenOut, "SpecimenOutDate", "SpecimenOutTime");
        setTime(dtpSpecimenOut, "SpecimenOutTime");
        txtEntry(10)->setPlainText(fieldText(rs, "SpecimenText"));
    }
    if (gSettings->ShowSignature()) {
        const std::pair<int, const char*> signs[] = {
            {0, "SurgeonSignID"}, {3, "AnestSignID"}, {6, "CNurseSignID"}, {8, "SNurseSignID"}, {1, "ASurgeonSignID"}};
        // A signature column with any text marks its button as signed. Empty columns change
        // nothing, so the buttons keep the color they had.
        for (const auto& [button, column] : signs)
            if (!fieldText(rs, column).isEmpty())
                setSignColor(button, true);
    }
    txtAnesth(0)->setText(fieldText(rs, "Anesth1"));
    txtAnesth(1)->setText(fieldText(rs, "Anesth2"));
    lblInfo(10)->setText(fieldText(rs, "Anesth1Name"));
    lblInfo(12)->setText(fieldText(rs, "Anesth2Name"));
    txtSNurse(2)->setText(fieldText(rs, "Nurse3"));
    lblInfo(13)->setText(fieldText(rs, "Nurse3Name"));
    txtAROD->setText(fieldText(rs, "AROD"));
    txtRemarks->setPlainText(fieldText(rs, "Remarks"));
    lblInfo(8)->setText(fieldText(rs, "ARODoctor"));
    // The order of these names is the numbering of the labels: 0 to 2 surgeons, 3 and 4 SNurse, 5
    // and 6 CNurse, 7 the anesthesiologist. Moving one would put a name beside another person's
    // ID.
    const char* const names[] = {"Surgeon1", "Surgeon2", "Surgeon3", "SNurse1", "SNurse2", "CNurse1", "CNurse2", "Anesthesiologist"};
    for (int i = 0; i < 8; ++i)
        lblInfo(i)->setText(fieldText(rs, names[i]));
    lblInfo(9)->setText(fieldText(rs, "Procedures"));
    txtCOthers->setText(fieldText(rs, "CNOthers"));
    txtSOthers->setText(fieldText(rs, "SNOthers"));
    cboORRoom->setCurrentText(fieldText(rs, "ORNumber"));
    if (gSettings->EnableORPrcAsstNurse() || isMemo()) {
        txtANurse(0)->setText(fieldText(rs, "AsstNurseID1"));
        txtANurse(1)->setText(fieldText(rs, "AsstNurseID2"));
        lblInfo(11)->setText(fieldText(rs, "AsstNurse1"));
        lblInfo(14)->setText(fieldText(rs, "AsstNurse2"));
        txtAOthers->setText(fieldText(rs, "ANOthers"));
    }
    // Not every result set has this column, so it is tested before it is read; SpecificDesc below
    // is handled the same way.
    if (Field_Exists(rs, QStringLiteral("Prophylaxis")))
        txtProphylaxis->setText(fieldText(rs, "Prophylaxis"));
    // For these two clients the code and description come from the procedure the window was opened
    // with, and the stored PHICCode is not read.
    if (isClient("KXV") || isClient("ZEP")) {
        txtPhicCode->setText(openingProcedureID());
        txtRVSDescription->setText(openingProcedureName());
        lblInfo(15)->setText(Get_RVSUnit(txtPhicCode->text()));
    } else {
        txtPhicCode->setText(fieldText(rs, "PHICCode"));
        const RVSEntry scale = Get_RVSEntry(txtPhicCode->text());
        // With a blank code the description box is left as it was, while the unit label is written
        // in both cases.
        if (!txtPhicCode->text().trimmed().isEmpty())
            txtRVSDescription->setText(scale.description);
        lblInfo(15)->setText(scale.unit);
    }
    txtOtherSurgeons->setText(fieldText(rs, "OtherSurgeons"));
    const char* const notes[] = {"prod", "psod", "procnd", "psoc", "meds", "drains", "PF", "ot", "Opfindings"};
    for (int i = 0; i < 9; ++i)
        txtEntry(i)->setPlainText(fieldText(rs, notes[i]));
    if (Field_Exists(rs, QStringLiteral("SpecificDesc")))
        txtEntry(9)->setPlainText(fieldText(rs, "SpecificDesc"));
    // Category: from the relative value units, or the stored code.
    if (gORCategoryAuto) {
        // The category is worked out again from the record's Unit at each load. If the unit yields
        // no category, the list stays without a selection.
        const QString category = OR_CategoryOfUnit(fieldText(rs, "Unit"));
        if (!category.isEmpty())
            cboCategory->setCurrentText(category);
    } else {
        const QString code = fieldText(rs, "Category");
        // The stored digits follow their own order, not that of the combo box, so the choice is
        // made by text and not by index. Example: code "3" gives n = 3 and entry 2, "Major", which
        // is index 0 in the list.
        const QStringList names5{QStringLiteral("Medium"), QStringLiteral("Minor"), QStringLiteral("Major"),
                                 QStringLiteral("Open Heart"), QStringLiteral("NSVD")};
        const int n = code.toInt();
        // Just a single digit from 1 to 5 is accepted. An empty code becomes 0 in toInt() and,
        // like "12" or "7", leaves the category unselected instead of reading outside the list.
        if (code.size() == 1 && n >= 1 && n <= 5)
            cboCategory->setCurrentText(names5.at(n - 1));
    }
    // Anything other than exactly Y or N leaves both buttons as they are, so a blank column does
    // not turn into a "no".
    auto choose = [](QRadioButton* yes, QRadioButton* no, const QString& v) {
        if (v == QLatin1String("Y"))
            yes->setChecked(true);
        else if (v == QLatin1String("N"))
            no->setChecked(true);
    };
    if (gSettings->ShowCompleteInc()) {
        choose(optSpongeCount(0), optSpongeCount(1), fieldText(rs, "SC"));
        choose(optInstruments(0), optInstruments(1), fieldText(rs, "Instrument"));
        choose(optSutures(0), optSutures(1), fieldText(rs, "Sutures"));
    } else {
        choose(optSponge(0), optSponge(1), fieldText(rs, "SC"));
    }
    // dtpTimeEnd is set on its own here because the connection that makes it follow dtpAnesDone is
    // not made until Form_Load has finished loading.
    if (gSettings->ShowAnesthesiaDone() && fieldDate(rs, "AnesthesiaEndTime").isValid()) {
        setTime(dtpAnesDone, "AnesthesiaEndTime");
        if (tabVisible(SSTab2, 3))
            setTime(dtpTimeEnd, "AnesthesiaEndTime");
        setMoment(dtpAnesDoneDate, "AnesDoneDate", "AnesthesiaEndTime");
    } else if (gSettings->ShowAnesthesiaDone() && fieldDate(rs, "OperationTime2").isValid()) {
        // A record saved without it: start from its closing moment, on the
        // operation's day, rather than from today's clock; the save asks
        // for a done time after the closing time.
        setTime(dtpAnesDone, "OperationTime2");
        setMoment(dtpAnesDoneDate, "ClosingDate", "OperationTime2");
    }
    if (!isMemo() && gSettings->EnableLateralCheckBox()) {
        const char* const lat[] = {"preopdxlat", "postopdxlat", "opperformedlat"};
        for (int g = 0; g < 3; ++g) {
            // The position in "LRB" is the number of the button: "R" gives side 1. The length test
            // below is needed because indexOf() finds an empty string at 0, which would check the
            // left side for a blank column; "LR" would match at 0 as well.
            const int side = QStringLiteral("LRB").indexOf(fieldText(rs, lat[g]));
            if (fieldText(rs, lat[g]).size() == 1 && side >= 0)
                laterality(g, side)->setChecked(true);
        }
    }
    // Visibility was settled in opening() by client and settings, so these columns are read just
    // where the tab can show them.
    const bool anesthesiaTab = tabVisible(SSTab2, 3);
    if (anesthesiaTab) {
        txtProposed->setText(fieldText(rs, "OperationProposed"));
        txtFoodIntake->setText(fieldText(rs, "FoodIntake"));
        txtORNo->setText(fieldText(rs, "ManualORNo"));
        const char* const vitals[] = {"PreOPBP", "PreOPTemp", "PreOPPR", "PreOPRR", "PostOPRR", "PostOPPR", "PostOPO2Sat", "PostOPBP"};
        for (int i = 0; i < 8; ++i)
            txtPreop(i)->setText(fieldText(rs, vitals[i]));
        txtStatus->setText(fieldText(rs, "PostOPStatus"));
        txtSystemReview->setPlainText(fieldText(rs, "SystemReview"));
        txtPremedication->setPlainText(fieldText(rs, "Premedication"));
        txtInductions->setPlainText(fieldText(rs, "Inductions"));
        txtMaintenance->setPlainText(fieldText(rs, "Maintenance"));
        const QString to = fieldText(rs, "PostOPTO");
        // Compared as text before converting, because toInt() turns an empty column into 0 and
        // would check the first button for a record with no answer.
        if (to == QLatin1String("0") || to == QLatin1String("1") || to == QLatin1String("2"))
            optTO(to.toInt())->setChecked(true);
    }
    // Memo windows take these three values even when the anesthesia tab is hidden.
    if (anesthesiaTab || isMemo()) {
        txtFluids->setText(fieldText(rs, "TotalFluids"));
        txtBloodLoss->setText(fieldText(rs, "BloodLoss"));
        txtBloodProd->setText(fieldText(rs, "BloodProducts"));
    }
    // The record's moments, the pickers that show them and, for a date
    // column, the time column its day is shown from when it is empty.
    const struct {
        // The key under which the moment is held; a save has to ask heldMoment for exactly this
        // name.
        const char* column;
        QDateEdit* date;
        QTimeEdit* time;
        // Set for the columns that setMoment fills from a time column, and it must name the same
        // time column as that call. Null means the column never borrows its day.
        const char* shownFrom;
    } moments[] = {{"OperationDate", dtpOp, nullptr, "PatientIn"},
                   {"OperationTime1", dtpCutDate, dtpCuttingTime, nullptr},
                   {"OperationTime2", dtpCloseDate, dtpClosingTime, nullptr},
                   {"OperationTime3", dtpOp, dtpOperation3, nullptr},
                   {"AnesthesiaTime", dtpAnesDate, dtpAnesTime, nullptr},
                   {"PatientIn", dtpOp, dtpTimeIn, nullptr},
                   {"PatientOut", dtpOut, dtpTimeOut, nullptr},
                   {"OperationDateEnd", dtpOut, nullptr, "PatientOut"},
                   {"AnesthesiaEndTime", dtpAnesDoneDate, dtpAnesDone, nullptr},
                   {"AnesthesiaDate", dtpAnesDate, nullptr, "AnesthesiaTime"},
                   {"CuttingDate", dtpCutDate, nullptr, "OperationTime1"},
                   {"ClosingDate", dtpCloseDate, nullptr, "OperationTime2"},
                   {"AnesDoneDate", dtpAnesDoneDate, nullptr, "AnesthesiaEndTime"},
                   {"SpecimenInDate", dateSpecimenIn, nullptr, "SpecimenInTime"},
                   {"SpecimenOutDate", dateSpecimenOut, nullptr, "SpecimenOutTime"},
                   {"SpecimenInTime", dateSpecimenIn, dtpSpecimenIn, nullptr},
                   {"SpecimenOutTime", dateSpecimenOut, dtpSpecimenOut, nullptr}};
    // Runs once all pickers have their final values, since holdMoment records what they show.
    // Several columns share a picker: OperationDate, PatientIn and OperationTime3 all take their
    // day from dtpOp. Rows without a date picker are skipped because holdMoment reads it
    // unchecked.
    for (const auto& m : moments)
        if (m.date)
            holdMoment(rs, m.column, m.date, m.time, m.shownFrom);
    // Called last, with the row still open, so each window's own columns are filled over the
    // common ones.
    loadExtras(rs);
}

// Drops the reference, procedure and operating number so that they don't carry over to the next
// opening. The cancel flag is left untouched, so closing is never refused here, and HospNum, IdNum
// and RecordNum keep their values.
void ORRecordForm::Form_Unload(bool& cancel)
{
    Q_UNUSED(cancel);
    RefNum.clear();
    ProcedureID.clear();
    ProcedureName.clear();
    OperatingNum = 0;
}
