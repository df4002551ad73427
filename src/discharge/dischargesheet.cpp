/*
 * Runs the discharge instructions sheet and the home care plan of the chart's patient. Form_Load
 * clears the controls, reads the admission, sets default dates from the server, and then lets
 * saved records overwrite those defaults. Each of the two entry tabs has its own Close, Save &
 * Print and draft buttons; saving needs a patient and a signer, writes through the database, and
 * prints after the window is unloaded. Values needed for printing are therefore copied before
 * Unload. A template picked in the search box fills the plan's texts.
 */
#include "discharge/dischargesheet.h"

#include "components/clsCodeSearch.h"
#include "components/clsPatientSearch.h"
#include "discharge/frmSearchHCP.h"
#include "discharge/modDischarge.h"
#include "platform/db/connection.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/guard.h"
#include "shared/frmTransaction_UserValidation.h"
#include "shared/globals.h"
#include "shared/modCommon.h"
#include "shared/modReports.h"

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
#include <QScrollArea>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Returns the box it was given, so a control can be created, locked and assigned in one
// expression.
QLineEdit* readOnly(QLineEdit* box)
{
    box->setReadOnly(true);
    return box;
}

QString dateText(const QDateTime& value)
{
    // An invalid date, as for a stay without a discharge date, shows as an empty box.
    return value.isValid() ? value.toString(QStringLiteral("MM/dd/yyyy")) : QString();
}

QString timeText(const QDateTime& value)
{
    return value.isValid() ? value.toString(QStringLiteral("hh:mm:ss AP")) : QString();
}

} // namespace

QString DischargeSheet::Field_Text(const RecordSet& rs, const char* field)
{
    const Field f = rs.Fields(QString::fromLatin1(field));
    // A NULL column becomes an empty string, so it blanks the box it is loaded into.
    return f.isNull() ? QString() : f.toString();
}

QString DischargeSheet::Notification()
{
    return QStringLiteral("Notification");
}

QString DischargeSheet::Chart_IdNumber()
{
    return Chart_AdmissionNumber();
}

QPushButton* DischargeSheet::lblExit(int Index) const
{
    // Gives nullptr for an index outside the list, and also once the button has been destroyed,
    // because the list holds QPointers.
    return Index >= 0 && Index < m_exit.size() ? m_exit.at(Index).data() : nullptr;
}

QPushButton* DischargeSheet::lblHomeCare(int Index) const
{
    return Index >= 0 && Index < m_homeCare.size() ? m_homeCare.at(Index).data() : nullptr;
}

QWidget* DischargeSheet::createWindow()
{
    return new QDialog;
}

// The tab order set here is a contract: index 0 is the list, 1 the sheet and 2 the plan, and
// Form_Load, Clear_Sheet and tabDcr_Click use these numbers directly.
void DischargeSheet::buildControls(QWidget* w)
{
    w->setWindowTitle(QStringLiteral("Discharge Instructions & Medications Sheet / Home Care Plan"));
    w->resize(1000, 700);
    auto* outer = new QVBoxLayout(w);
    auto* banner = new QHBoxLayout;
    lblInfo = addControl<QLabel>(w, "lblInfo");
    lblInfo->setTextFormat(Qt::PlainText);
    lblInfo->setText(QStringLiteral("Discharge Instructions & Medications Sheet / Home Care Plan"));
    QFont bannerFont = lblInfo->font();
    bannerFont.setBold(true);
    bannerFont.setPointSize(bannerFont.pointSize() + 2);
    lblInfo->setFont(bannerFont);
    imgLegend1 = addControl<QToolButton>(w, "imgLegend_1");
    imgLegend1->setText(QStringLiteral("X"));
    imgLegend1->setToolTip(QStringLiteral("Exit"));
    banner->addWidget(lblInfo, 1);
    banner->addWidget(imgLegend1);
    outer->addLayout(banner);

    auto* scroll = new QScrollArea(w);
    // The tabs grow with the window but scroll once it is smaller than the space they need.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    tabDcr = addControl<QTabWidget>(scroll, "tabDcr");
    scroll->setWidget(tabDcr);
    outer->addWidget(scroll, 1);

    // Tab 0: the station's discharge list.
    auto* list = new QWidget(tabDcr);
    auto* lv = new QVBoxLayout(list);
    mshFlexDcrList = addControl<FlexGrid>(list, "mshFlexDcrList");
    lv->addWidget(mshFlexDcrList, 1);
    auto* legend = new QHBoxLayout;
    legend->addWidget(new QLabel(QStringLiteral("LEGEND:"), list));
    auto* forDischarge = new QLabel(QStringLiteral("For Discharge"), list);
    forDischarge->setStyleSheet(QStringLiteral("color: rgb(0, 128, 0);"));
    auto* discharged = new QLabel(QStringLiteral("Discharged Patient(s)"), list);
    discharged->setStyleSheet(QStringLiteral("color: rgb(192, 64, 0);"));
    legend->addWidget(forDischarge);
    legend->addWidget(discharged);
    legend->addStretch(1);
    cmdRefreshList = addControl<QPushButton>(list, "cmdRefreshList");
    cmdRefreshList->setText(QStringLiteral("Refresh List"));
    legend->addWidget(cmdRefreshList);
    lv->addLayout(legend);
    tabDcr->addTab(list, QStringLiteral("List of Patients for Discharge or Discharged Today"));

    // Close, Save && Print and the draft button (indexes 0..2), laid out
    // with Close last.
    auto buttonRow = [this](QWidget* parent, const char* name, const QString& draftCaption, QList<QPointer<QPushButton>>& buttons,
                            void (DischargeSheet::*click)(int)) {
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        // Without this, building the window again would add new buttons behind the old entries,
        // and indexes 0 to 2 would point at the old ones.
        buttons.clear();
        // The position in this list is the index the click handlers test: 0 closes, 1 saves and
        // prints, 2 saves a draft. The doubled ampersand shows as a single one instead of marking
        // a shortcut key.
        const QStringList captions{QStringLiteral("Close"), QStringLiteral("Save && Print"), draftCaption};
        for (int i = 0; i < captions.size(); ++i) {
            auto* b = addControl<QPushButton>(parent, QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(i).toLatin1().constData());
            b->setText(captions.at(i));
            // In a dialog, Enter in a line box can press an auto-default button; here that could
            // close or save the sheet while the user is still typing.
            b->setAutoDefault(false);
            buttons << b;
            // The index is captured by value because the loop variable is gone when the click
            // arrives; the member pointer lets both tabs share this builder.
            connect(b, &QPushButton::clicked, this, [this, click, i] { (this->*click)(i); });
        }
        row->addWidget(buttons.at(1));
        row->addWidget(buttons.at(2));
        row->addWidget(buttons.at(0));
        return row;
    };
    auto field = [&](QGridLayout* g, int row, int col, const QString& caption, QWidget* box) {
        // Each logical column takes two grid columns, caption then box: column 1 puts its caption
        // in grid column 2 and its box in 3.
        g->addWidget(new QLabel(caption, g->parentWidget()), row, col * 2);
        g->addWidget(box, row, col * 2 + 1);
    };

    // Tab 1: the sheet.
    auto* sheet = new QWidget(tabDcr);
    auto* sv = new QVBoxLayout(sheet);
    auto* info = new QGroupBox(QStringLiteral("Patient Information"), sheet);
    auto* ig = new QGridLayout(info);
    txtIDnum = readOnly(addControl<QLineEdit>(info, "txtIDnum"));
    txtSex = readOnly(addControl<QLineEdit>(info, "txtSex"));
    txtAge = readOnly(addControl<QLineEdit>(info, "txtAge"));
    txtCS = readOnly(addControl<QLineEdit>(info, "txtCS"));
    txtDoctors = readOnly(addControl<QLineEdit>(info, "txtDoctors"));
    txtADMDate = readOnly(addControl<QLineEdit>(info, "txtADMDate"));
    txtADMTime = readOnly(addControl<QLineEdit>(info, "txtADMTime"));
    txtDcrDate = readOnly(addControl<QLineEdit>(info, "txtDcrDate"));
    txtDcrTime = readOnly(addControl<QLineEdit>(info, "txtDcrTime"));
    txtFinalDiagnosis = addControl<QPlainTextEdit>(info, "txtFinalDiagnosis");
    txtFinalDiagnosis->setReadOnly(true);
    txtFinalDiagnosis->setMaximumHeight(60);
    field(ig, 0, 0, QStringLiteral("Admission No."), txtIDnum);
    field(ig, 0, 1, QStringLiteral("Sex"), txtSex);
    field(ig, 0, 2, QStringLiteral("Age"), txtAge);
    field(ig, 1, 0, QStringLiteral("Civil Status"), txtCS);
    field(ig, 1, 1, QStringLiteral("Attending Physician(s)"), txtDoctors);
    field(ig, 2, 0, QStringLiteral("Admission Date"), txtADMDate);
    field(ig, 2, 1, QStringLiteral("Admission Time"), txtADMTime);
    field(ig, 3, 0, QStringLiteral("Discharge Date"), txtDcrDate);
    field(ig, 3, 1, QStringLiteral("Discharge Time"), txtDcrTime);
    ig->addWidget(new QLabel(QStringLiteral("Final Diagnosis"), info), 4, 0);
    // Spans grid columns 1 to 5, the full width of the three caption-and-box pairs above.
    ig->addWidget(txtFinalDiagnosis, 4, 1, 1, 5);
    sv->addWidget(info);
    // txtDCRInstructions is not created in this method, yet Clear_Sheet uses it without a null
    // test, so it has to exist before the form is loaded.
    buildSheetEntries(sheet, sv);
    sv->addLayout(buttonRow(sheet, "lblExit", QStringLiteral("Save as Draft"), m_exit, &DischargeSheet::lblExit_Click));
    tabDcr->addTab(sheet, QStringLiteral("Discharge Instructions && Medications Sheet Entry"));

    // Tab 2: the home care plan.
    auto* plan = new QWidget(tabDcr);
    auto* pv = new QVBoxLayout(plan);
    auto* pinfo = new QGroupBox(QStringLiteral("Patient Information"), plan);
    auto* pg = new QGridLayout(pinfo);
    txtAdmNum = readOnly(addControl<QLineEdit>(pinfo, "txtAdmNum"));
    txtName = readOnly(addControl<QLineEdit>(pinfo, "txtName"));
    txtAge2 = readOnly(addControl<QLineEdit>(pinfo, "txtAge2"));
    txtPhysician = readOnly(addControl<QLineEdit>(pinfo, "txtPhysician"));
    dtpOrder = addControl<QDateEdit>(pinfo, "dtpOrder");
    field(pg, 0, 0, QStringLiteral("Admission No."), txtAdmNum);
    field(pg, 0, 1, QStringLiteral("Patient Name"), txtName);
    field(pg, 1, 0, QStringLiteral("Age"), txtAge2);
    field(pg, 1, 1, QStringLiteral("Attending Physician(s)"), txtPhysician);
    field(pg, 2, 0, QStringLiteral("Date"), dtpOrder);
    pv->addWidget(pinfo);
    auto* hcp = new QGroupBox(QStringLiteral("Home Care Plan"), plan);
    auto* hv = new QVBoxLayout(hcp);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(QStringLiteral("Search Home Care Plan"), hcp));
    txtSearch = addControl<QLineEdit>(hcp, "txtSearch");
    txtSearch->setToolTip(QStringLiteral("Type the beginning of a template's description and press Enter"));
    searchRow->addWidget(txtSearch, 1);
    txtDescID = addControl<QLineEdit>(hcp, "txtDescID");
    // Carries the chosen template's code from Take_Template or Load_HomeCarePlan to the save,
    // without showing it.
    txtDescID->setVisible(false);
    hv->addLayout(searchRow);
    SSTab1 = addControl<QTabWidget>(hcp, "SSTab1");
    auto* instructions = new QWidget(SSTab1);
    auto* insg = new QGridLayout(instructions);
    auto memo = [&](QGridLayout* g, int row, int col, const QString& caption, const char* name) {
        QWidget* parent = g->parentWidget();
        auto* box = addControl<QPlainTextEdit>(parent, name);
        // Tab moves on to the next control instead of being typed into the text.
        box->setTabChangesFocus(true);
        // Each memo takes two grid rows, caption above box: row 1 puts its caption in grid row 2
        // and its box in 3.
        g->addWidget(new QLabel(caption, parent), row * 2, col);
        g->addWidget(box, row * 2 + 1, col);
        return box;
    };
    txtActivityLevel = memo(insg, 0, 0, QStringLiteral("Activity Level"), "txtActivityLevel");
    txtDietInstructions = memo(insg, 0, 1, QStringLiteral("Diet Instructions"), "txtDietInstructions");
    txtObserve = memo(insg, 1, 0, QStringLiteral("What To Observe"), "txtObserve");
    txtConsideration = memo(insg, 1, 1, QStringLiteral("Other Considerations"), "txtConsideration");
    SSTab1->addTab(instructions, QStringLiteral("Instructions"));
    auto* others = new QWidget(SSTab1);
    auto* ov = new QVBoxLayout(others);
    auto* followUp = new QGroupBox(QStringLiteral("Follow-Up Information"), others);
    auto* fg = new QGridLayout(followUp);
    txtDoc = readOnly(addControl<QLineEdit>(followUp, "txtDoc"));
    cmdShowdoctor = addControl<QPushButton>(followUp, "cmdShowdoctor");
    cmdShowdoctor->setText(QStringLiteral("Show All Doctors"));
    cmdShowdoctor->setAutoDefault(false);
    dtDocDate = addControl<QDateEdit>(followUp, "dtDocDate");
    txtReceivedBy = addControl<QLineEdit>(followUp, "txtReceivedBy");
    dtReceivedDate = addControl<QDateEdit>(followUp, "dtReceivedDate");
    txtGuardian = addControl<QLineEdit>(followUp, "txtGuardian");
    txtDiscNurse = addControl<QLineEdit>(followUp, "txtDiscNurse");
    field(fg, 0, 0, QStringLiteral("Follow-up/Check-up With"), txtDoc);
    // Row 0 has no second caption and box, so grid column 2 is free for the button.
    fg->addWidget(cmdShowdoctor, 0, 2);
    field(fg, 1, 0, QStringLiteral("On/In"), dtDocDate);
    field(fg, 2, 0, QStringLiteral("Received By:"), txtReceivedBy);
    field(fg, 2, 1, QStringLiteral("Date"), dtReceivedDate);
    field(fg, 3, 0, QStringLiteral("Parent/Guardian:"), txtGuardian);
    field(fg, 3, 1, QStringLiteral("Discharge Nurse"), txtDiscNurse);
    ov->addWidget(followUp);
    auto* treatments = new QGroupBox(QStringLiteral("Treatments"), others);
    auto* tv = new QVBoxLayout(treatments);
    txtTreatments = addControl<QPlainTextEdit>(treatments, "txtTreatments");
    txtTreatments->setTabChangesFocus(true);
    tv->addWidget(txtTreatments);
    ov->addWidget(treatments, 1);
    SSTab1->addTab(others, QStringLiteral("Others"));
    hv->addWidget(SSTab1, 1);
    pv->addWidget(hcp, 1);
    for (QDateEdit* d : {dtpOrder.data(), dtDocDate.data(), dtReceivedDate.data()}) {
        d->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
        d->setCalendarPopup(true);
    }
    pv->addLayout(buttonRow(plan, "lblHomeCare", QStringLiteral("Save As Draft"), m_homeCare, &DischargeSheet::lblHomeCare_Click));
    tabDcr->addTab(plan, QStringLiteral("Home Care Plan"));

    connect(imgLegend1, &QToolButton::clicked, this, [this] { imgLegend_Click(1); });
    connect(cmdShowdoctor, &QPushButton::clicked, this, &DischargeSheet::cmdShowdoctor_Click);
    connect(cmdRefreshList, &QPushButton::clicked, this, &DischargeSheet::cmdRefreshList_Click);
    // Connected after all tabs are in place: adding the first tab already changes the current
    // index to 0, which would run Clear_Sheet while controls are still being built.
    connect(tabDcr, &QTabWidget::currentChanged, this, &DischargeSheet::tabDcr_Click);
    // Routes the search box's keys through eventFilter, which handles Enter and capitals.
    txtSearch->installEventFilter(this);
}

// The banner's exit picture closes the sheet.
void DischargeSheet::imgLegend_Click(int Index)
{
    Q_UNUSED(Index);
    Unload();
}

void DischargeSheet::cmdRefreshList_Click()
{
    // Refreshing repeats the whole load, so entries that have not been saved are replaced by what
    // the database holds.
    Form_Load();
}

// Back on the list, the sheet of the last patient is cleared.
void DischargeSheet::tabDcr_Click()
{
    if (tabDcr->currentIndex() == 0)
        Clear_Sheet();
}

void DischargeSheet::Clear_Sheet()
{
    // These hold the texts and number last read by Load_DischargeSheet; they go together with the
    // boxes so that nothing from an earlier load is taken for the next patient's.
    m_loadedInstructions.clear();
    m_loadedCheckUpTo.clear();
    m_loadedCheckUpInOn.clear();
    m_loadedTransNum = 0;
    for (QLineEdit* box : {txtADMDate.data(), txtADMTime.data(), txtDcrDate.data(), txtDcrTime.data(), txtAge.data(), txtSex.data(),
                           txtCS.data(), txtDoctors.data()})
        box->clear();
    txtDCRInstructions->clear();
    Clear_SheetEntries();
    for (QPlainTextEdit* box : {txtActivityLevel.data(), txtDietInstructions.data(), txtObserve.data(), txtTreatments.data(),
                                txtConsideration.data()})
        box->clear();
    // Moving to tab 0 would otherwise signal tabDcr_Click, which would run Clear_Sheet a second
    // time.
    QSignalBlocker quiet(tabDcr);
    tabDcr->setCurrentIndex(0);
}

void DischargeSheet::Set_DraftButtons()
{
    // Draft and print buttons are alternatives, switched on both tabs at once so that the sheet
    // and the plan offer the same choice. Close, at index 0, stays as it is.
    lblExit(1)->setVisible(false);
    lblHomeCare(1)->setVisible(false);
    lblExit(2)->setVisible(true);
    lblHomeCare(2)->setVisible(true);
}

void DischargeSheet::Show_PrintButtons()
{
    lblExit(1)->setVisible(true);
    lblHomeCare(1)->setVisible(true);
    lblExit(2)->setVisible(false);
    lblHomeCare(2)->setVisible(false);
}

// The sheet always belongs to the chart's patient: the list of the
// station's discharges is not offered, so its tab stays off.
void DischargeSheet::Form_Load()
{
    // Emptied before loading, so a load that finds no admission does not keep the previous
    // hospital number for a report.
    m_hospNum.clear();
    Clear_Sheet();
    {
        QSignalBlocker quiet(tabDcr);
        // Clear_Sheet leaves the list tab current, so the sheet tab is chosen before tab 0 is
        // disabled; disabling the current tab would make the tab widget pick another by itself.
        tabDcr->setCurrentIndex(1);
    }
    tabDcr->setTabEnabled(0, false);
    tabDcr->setTabEnabled(1, true);
    tabDcr->setTabEnabled(2, true);
    // The draft buttons are the starting state; the check at the end of this method swaps them for
    // the print buttons where that is allowed.
    Set_DraftButtons();
    Prepare_SheetEntries();
    if (Require_OpenChart())
        Guarded([this] {
            // With no valid admission the remaining steps are skipped: no dates are set and no
            // saved sheet is looked up.
            if (!Load_Patient())
                return;
            Get_ServerDate();
            // The server's date is the default in all three date boxes. It has to be set before
            // Load_DischargeSheet, which replaces the two plan dates only when valid ones were
            // saved.
            dtpOrder->setDate(gServerDate.date());
            dtDocDate->setDate(gServerDate.date());
            dtReceivedDate->setDate(gServerDate.date());
            Take_ServerDate();
            Load_DischargeSheet();
        });
    // Runs whether or not a patient was loaded; the save handlers check for the admission number
    // themselves.
    if (AllowPrintDraft())
        Show_PrintButtons();
}

bool DischargeSheet::Load_Patient() { return Load_Admission(Chart_IdNumber()); }

bool DischargeSheet::Load_Admission(const QString& idNum)
{
    // The sheet's own patient, read into a search of its own: the shared
    // search holds the patient list's pick.
    clsPatientSearch own;
    QString id = idNum;
    // On failure nothing has been written to the boxes or to m_hospNum yet.
    if (!own.ValidateAdmission(id))
        return false;
    const AdmissionRecord& a = own.Admission();
    // Kept in a member because no box shows it and both reports need it.
    m_hospNum = a.HospitalNumber.trimmed();
    Show_Patient(a.Patient);
    // The admitting diagnosis stands in until a saved sheet supplies its final diagnosis in
    // Load_DischargeSheet.
    txtFinalDiagnosis->setPlainText(a.History.AdmittingDiagnosis);
    txtAge->setText(a.Age);
    txtAge2->setText(a.Age);
    Show_Stay(a.IDNumber, a.AdmissionDate, a.DischargeDate);
    // Without a doctor's code the name is ignored and both physician boxes stay empty.
    const QString doctor = a.AttendingDoctor1.Code.isEmpty() ? QString() : a.AttendingDoctor1.CompleteName;
    txtDoctors->setText(doctor);
    txtPhysician->setText(doctor);
    return true;
}

void DischargeSheet::Show_Patient(const PatientRecord& p)
{
    // Gives the form "Last, First Middle"; the separators are added even when a part is empty.
    txtName->setText(p.LastName.trimmed() + QStringLiteral(", ") + p.FirstName.trimmed() + QLatin1Char(' ') + p.MiddleName.trimmed());
    txtSex->setText(p.Sex);
    txtCS->setText(p.CivilStatus.Description);
}

void DischargeSheet::Show_Stay(const QString& idNum, const QDateTime& admitted, const QDateTime& discharged)
{
    // The number goes to both tabs, because the sheet is loaded and saved by txtIDnum and the plan
    // by txtAdmNum.
    txtIDnum->setText(idNum);
    txtAdmNum->setText(idNum);
    txtADMDate->setText(dateText(admitted));
    txtADMTime->setText(timeText(admitted));
    txtDcrDate->setText(dateText(discharged));
    txtDcrTime->setText(timeText(discharged));
}

void DischargeSheet::Load_DischargeSheet()
{
    Guarded([this] {
        const RecordSet rs =
            db().call(QStringLiteral("STATION..sp_ER_Get_DischargeInstructions_MedicationsSheet"), {txtIDnum->text().trimmed()});
        // Without a saved sheet, the values Load_Admission took from the admission stay. With one,
        // its columns win, and a NULL column blanks its box.
        if (!rs.Eof()) {
            txtCS->setText(Field_Text(rs, "CivilStatus"));
            txtSex->setText(Field_Text(rs, "Sex"));
            txtDoctors->setText(Field_Text(rs, "Physician"));
            txtFinalDiagnosis->setPlainText(Field_Text(rs, "FinalDiagnosis"));
            txtDCRInstructions->setPlainText(Field_Text(rs, "Instructions"));
            txtCheckUp->setText(Field_Text(rs, "CheckUpTo"));
            txtAge->setText(Field_Text(rs, "Age"));
            txtAge2->setText(Field_Text(rs, "Age"));
            txtPhysician->setText(Field_Text(rs, "Physician"));
            // A second copy of the text as loaded, which stays the same while the user edits the
            // box.
            m_loadedInstructions = Field_Text(rs, "Instructions");
            m_loadedCheckUpTo = Field_Text(rs, "CheckUpTo");
            m_loadedTransNum = rs.Fields(QStringLiteral("TransNum")).toInt();
            Take_SheetRecord(rs);
        }
        // Outside the test above: a plan can have been saved without a sheet, so it is looked up
        // either way.
        Load_HomeCarePlan(txtAdmNum->text().trimmed());
    });
}

void DischargeSheet::Load_HomeCarePlan(const QString& idNum)
{
    const RecordSet rs = db().call(QStringLiteral("STATION..NurseHomeCarePlan_Retrieve"), {idNum});
    // Without a saved plan the boxes keep their present contents and the dates keep the server's
    // date.
    if (rs.Eof())
        return;
    txtActivityLevel->setPlainText(Field_Text(rs, "Activitylevel"));
    txtDietInstructions->setPlainText(Field_Text(rs, "dietinstruction"));
    txtConsideration->setPlainText(Field_Text(rs, "consideration"));
    txtObserve->setPlainText(Field_Text(rs, "whattoobserve"));
    txtTreatments->setPlainText(Field_Text(rs, "treatment"));
    txtReceivedBy->setText(Field_Text(rs, "receivedby"));
    txtGuardian->setText(Field_Text(rs, "guardianname"));
    txtDiscNurse->setText(Field_Text(rs, "DischargeNurse"));
    txtDescID->setText(Field_Text(rs, "descriptionid"));
    txtSearch->setText(Field_Text(rs, "Description"));
    Take_PlanRecord(rs);
    const QDateTime docDate = rs.Fields(QStringLiteral("docdate")).toDateTime();
    // A NULL or unreadable date leaves the default from Form_Load in the box.
    if (docDate.isValid())
        dtDocDate->setDate(docDate.date());
    const QDateTime received = rs.Fields(QStringLiteral("receiveddate")).toDateTime();
    if (received.isValid())
        dtReceivedDate->setDate(received.date());
}

// The re-validation, asked again after each refusal the user wants to
// retry. True when accepted.
QString DischargeSheet::Revalidate(const QString& question)
{
    // Ends in two ways: a non-empty signer is returned, or the user declines another try and an
    // empty string is returned. Callers have to test for the empty string before writing anything.
    for (;;) {
        const QString signer = form<frmTransaction_UserValidation>().Validate();
        if (!signer.isEmpty())
            return signer;
        if (MsgBox(QStringLiteral("Selected transaction(s) will not be saved. ") + vbCrLf + question, vbQuestion + vbYesNo,
                   QStringLiteral("Confirmation"))
            != vbYes)
            return QString();
    }
}

void DischargeSheet::lblExit_Click(int Index)
{
    if (Index == 0) {
        Unload();
        return;
    }
    // Index 1 saves and prints; the draft button, index 2, saves through the same path without
    // asking for a print.
    Save_Sheet(Index == 1);
}

void DischargeSheet::Save_Sheet(bool print)
{
    // An incomplete sheet stops here, before the user is asked to sign.
    if (!Sheet_Complete())
        return;
    // Without a patient the sheet would be saved under no admission.
    if (txtIDnum->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("There is no admitted patient to save the discharge instructions for."), vbInformation, Notification());
        return;
    }
    // Settled before the sign-in and the write, while the loaded values and the boxes can still be
    // compared, and then handed to Write_Sheet.
    const bool changed = Sheet_Changed();
    // A draft whose first sign-in was refused and retried is printed too.
    QString user = form<frmTransaction_UserValidation>().Validate();
    if (user.isEmpty()) {
        // The first refusal is handled here and not in Revalidate, because agreeing to retry also
        // changes print. Any further refusals are repeated inside Revalidate.
        const QString question = QStringLiteral("Are you sure you want to save Discharge Instructions and Medications?");
        if (MsgBox(QStringLiteral("Selected transaction(s) will not be saved. ") + vbCrLf + question, vbQuestion + vbYesNo,
                   QStringLiteral("Confirmation"))
            != vbYes)
            return;
        print = true;
        user = Revalidate(question);
        if (user.isEmpty())
            return;
    }
    const QString idNum = txtIDnum->text().trimmed();
    const bool saved = Guarded([&] { Write_Sheet(idNum, user, changed); });
    // After a failed write the window stays open with its entries, so the user can try again.
    if (!saved)
        return;
    MsgBox(QStringLiteral("Discharge Instructions and Medications successfully saved."), vbInformation, Notification());
    // Gathered before Unload, while the boxes and m_hospNum still belong to this patient.
    const QVariantList parameters = Sheet_ReportParameters(idNum, m_hospNum);
    Unload();
    if (!print)
        return;
    // Guarded separately from the write: by now the sheet is saved, and a report that fails does
    // not undo it.
    Guarded([&] {
        Open_Report(Report_Path(QStringLiteral("DischargeInstructions_MedicationSheet.rpt")), parameters);
        Show_Report(false, QString(), false, false, false);
    });
}

void DischargeSheet::lblHomeCare_Click(int Index)
{
    if (Index == 0) {
        Unload();
        return;
    }
    if (txtAdmNum->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("There is no admitted patient to save the home care plan for."), vbInformation, Notification());
        return;
    }
    // Unlike on the sheet, a refused and retried sign-in does not turn a draft into a print; the
    // button alone decides that.
    const QString signer = Revalidate(QStringLiteral("Are you sure you want to save Home Care Plan record?"));
    if (signer.isEmpty())
        return;
    // A failed save keeps the window and its texts.
    if (!Save_HomeCarePlan(signer))
        return;
    MsgBox(QStringLiteral("Home care plan successfully saved."), vbInformation, Notification());
    const bool print = Index == 1;
    // Save & Print goes on to close the window every time; a draft closes it only where
    // Closes_OnPlanDraft says so.
    if (!print && !Closes_OnPlanDraft())
        return;
    // Local copies, because the report is opened after Unload and should not depend on the form's
    // state by then.
    const QString hospNum = m_hospNum;
    const QString idNum = txtIDnum->text();
    Unload();
    if (!print)
        return;
    Guarded([&] {
        Open_Report(Report_Path(QStringLiteral("NurseHomeCarePlan.RPT")), {hospNum, gHospitalAddress.trimmed(), idNum});
        Show_Report(false, QStringLiteral("Home Care Plan"), false, false, false);
    });
}

bool DischargeSheet::Save_HomeCarePlan(const QString& signer)
{
    return Guarded([&] {
        // The values are passed by position, so their order must match the procedure's parameters;
        // note that the treatments come before what to observe. Dates go as midnight of the chosen
        // day, and the signer comes last.
        db().call(QStringLiteral("STATION..Save_Nurse_HomeCarePlan"),
                  {txtAdmNum->text(), txtName->text(), txtAge2->text(), QDateTime(dtpOrder->date(), QTime(0, 0)),
                   txtActivityLevel->toPlainText(), txtDietInstructions->toPlainText(), txtTreatments->toPlainText(),
                   txtObserve->toPlainText().trimmed(), txtConsideration->toPlainText(), txtDescID->text(), txtDoc->text(),
                   QDateTime(dtDocDate->date(), QTime(0, 0)), txtReceivedBy->text(), QDateTime(dtReceivedDate->date(), QTime(0, 0)),
                   txtGuardian->text(), txtDiscNurse->text(), signer});
    });
}

bool DischargeSheet::Pick_Doctor(const QString& search, QLineEdit* box)
{
    // Stays false when there is no code search, when the listing returns without a choice, or when
    // the guarded code fails; in those cases the box keeps its text.
    bool picked = false;
    Guarded([&] {
        if (!gCodeSearch)
            return;
        // The record is fetched before the search but read only after SearchListing reports
        // success, so the names are those of the doctor just picked.
        clsCodeSearchRecord* doctor = gCodeSearch->DoctorRecord();
        if (!gCodeSearch->SearchListing(search, clsCodeSearch::kDoctors, true))
            return;
        box->setText(doctor->LastName().trimmed() + QStringLiteral(", ") + doctor->FirstName().trimmed());
        picked = true;
    });
    return picked;
}

void DischargeSheet::cmdShowdoctor_Click()
{
    // The focus moves on to the follow-up date only after a pick; otherwise it is left where it
    // was.
    if (Pick_Doctor(ShowDoctor_Search(), txtDoc))
        dtDocDate->setFocus();
}

void DischargeSheet::txtSearch_Enter()
{
    frmSearchHCP& picker = form<frmSearchHCP>();
    picker.SearchText = txtSearch->text();
    // Shown modally, so the next lines read the picker's result after the user has finished with
    // it.
    picker.Show(vbModal);
    const bool picked = picker.Picked;
    // Result and template are copied out before Unload, so that taking the template does not
    // depend on the picker's state afterwards.
    const HCPTemplate t = picker.Template;
    picker.Unload();
    if (picked)
        Take_Template(t);
}

void DischargeSheet::Take_Template(const HCPTemplate& t)
{
    // The code and description change together, so the hidden code matches the description shown.
    // The five texts are overwritten, including anything the user had typed into them.
    txtDescID->setText(t.Code);
    txtSearch->setText(t.Description);
    txtActivityLevel->setPlainText(t.ActivityLevel);
    txtDietInstructions->setPlainText(t.DietInstruction);
    txtTreatments->setPlainText(t.Treatment);
    txtObserve->setPlainText(t.WhatToObserve);
    txtConsideration->setPlainText(t.Consideration);
}

bool DischargeSheet::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true ends the key's handling here, so the box does not insert the character a
    // second time; keys that are not handled go on to the base form.
    if (watched == txtSearch.data() && event->type() == QEvent::KeyPress && txtSearch_KeyPress(static_cast<QKeyEvent*>(event)))
        return true;
    return Form::eventFilter(watched, event);
}

// Enter searches the templates; they are searched as typed in capitals.
bool DischargeSheet::txtSearch_KeyPress(QKeyEvent* key)
{
    // Return is the main key and Enter the one on the keypad. Both are consumed, so they do not go
    // on to the dialog as a press of its default button.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        txtSearch_Enter();
        return true;
    }
    const QString typed = key->text();
    // Acts only when capitals would differ: "a" is replaced by "A", while "A", "7" and keys
    // without text take the normal path. Ctrl and Alt combinations are left alone so that
    // shortcuts keep working.
    if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && typed.toUpper() != typed) {
        // insert replaces a selection and works at the cursor, as ordinary typing does. Text set
        // by code or pasted with the mouse does not pass through here and keeps its case.
        txtSearch->insert(typed.toUpper());
        return true;
    }
    return false;
}
