/*
 * Runs the discharge sheet and the home care plan for the patient whose chart is open. Form_Load
 * clears the boxes, fills the patient header, sets the dates to the server's and then lets the
 * stored sheet, plan and medicines replace those defaults. The two tabs save separately, the sheet
 * with its medicines in one transaction and the plan in a single call, and both need a sign-in
 * that leaves a user in gValidatedUserID. Copies of the loaded text decide whether a sheet counts
 * as changed. Reports open after the form is unloaded, so their keys are copied out beforehand.
 */
#include "discharge/frmDCRInstructionMedicationSheetNew.h"

#include "chart/frmFinal.h"
#include "components/clsCodeSearch.h"
#include "components/clsPatientSearch.h"
#include "discharge/dischargemedications.h"
#include "discharge/frmSearchHCP.h"
#include "discharge/modDischarge.h"
#include "platform/db/connection.h"
#include "platform/ui/celleditor.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/guard.h"
#include "platform/vb/vb.h"
#include "shared/clsSettings.h"
#include "shared/frmTransaction_UserValidation.h"
#include "shared/globals.h"
#include "shared/modCommon.h"
#include "shared/modReports.h"

#include <QDateEdit>
#include <QDateTimeEdit>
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

const QString kNotification = QStringLiteral("Notification");

// A null column becomes empty text, so callers can pass the result straight to a box.
QString text(const RecordSet& rs, const char* field)
{
    const Field f = rs.Fields(QString::fromLatin1(field));
    return f.isNull() ? QString() : f.toString();
}

// Hands back the box it was given, so that creating, locking and assigning it fit in one
// expression.
QLineEdit* readOnly(QLineEdit* box)
{
    box->setReadOnly(true);
    return box;
}

// An invalid date gives empty text, which leaves the discharge date blank when the stay has none.
// The fifth of March 2024 reads "03/05/2024".
QString dateText(const QDateTime& value)
{
    return value.isValid() ? value.toString(QStringLiteral("MM/dd/yyyy")) : QString();
}

// With AP in the format the hours run on the 12-hour clock, so 14:05 reads "02:05:00 PM".
QString timeText(const QDateTime& value)
{
    return value.isValid() ? value.toString(QStringLiteral("hh:mm:ss AP")) : QString();
}

} // namespace

// The index is the button's number, 0 for close, 1 for save and print, 2 for draft, and not its
// place on the screen. Outside the list, or before buildControls has filled it, the result is
// null.
QPushButton* frmDCRInstructionMedicationSheetNew::lblExit(int Index) const
{
    return Index >= 0 && Index < m_exit.size() ? m_exit.at(Index).data() : nullptr;
}

// Same numbering and bounds as lblExit, for the buttons of the home care plan.
QPushButton* frmDCRInstructionMedicationSheetNew::lblHomeCare(int Index) const
{
    return Index >= 0 && Index < m_homeCare.size() ? m_homeCare.at(Index).data() : nullptr;
}

DischargeMedicationGrid* frmDCRInstructionMedicationSheetNew::medications() const
{
    return m_medications.data();
}

QWidget* frmDCRInstructionMedicationSheetNew::createWindow()
{
    return new QDialog;
}

// The order of the addTab calls fixes the numbers used elsewhere: 0 is the list, 1 the sheet and 2
// the plan. Form_Load, Clear_Sheet and the tab handler below use those numbers directly, so a tab
// inserted in between would shift them.
void frmDCRInstructionMedicationSheetNew::buildControls(QWidget* w)
{
    w->setWindowTitle(QStringLiteral("Discharge Instructions & Medications Sheet / Home Care Plan"));
    w->resize(1100, 700);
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
    // The tab widget follows the size of the scroll area, and scroll bars appear when the window
    // gets smaller than the content's minimum size.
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

    // One logical column takes two grid columns, the caption and then its box. Column 2, for
    // instance, puts the caption in grid column 4 and the box in 5.
    auto field = [&](QGridLayout* g, int row, int col, const QString& caption, QWidget* box) {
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
    txtFinalDiagnosis->setMaximumHeight(50);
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
    // Spans grid columns 1 to 5, so the diagnosis runs under the three caption and box pairs of
    // the rows above.
    ig->addWidget(txtFinalDiagnosis, 4, 1, 1, 5);
    sv->addWidget(info);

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
    // Push buttons in a dialog are auto-default, so Enter in a line edit could press one of them.
    // Enter starts a lookup in two boxes of this form, hence the same setting on the other push
    // buttons that open a search or save.
    cmdFind->setAutoDefault(false);
    QSizePolicy keep = cmdFind->sizePolicy();
    // The button keeps its space while hidden, so the caption beside it does not shift when it
    // comes and goes.
    keep.setRetainSizeWhenHidden(true);
    cmdFind->setSizePolicy(keep);
    findRow->addWidget(cmdFind);
    dv->addLayout(findRow);
    grdDrugs = addControl<FlexGrid>(drugs, "grdDrugs");
    grdDrugs->setMinimumHeight(150);
    dv->addWidget(grdDrugs, 1);
    SSTab2->addTab(drugs, QStringLiteral("DISCHARGE MEDICATIONS"));
    sv->addWidget(SSTab2, 1);
    // Created once the grid and the find button exist, since it is handed both. Form_Load and
    // Save_Sheet use it without a null test and so rely on buildControls having run.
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
    sv->addLayout(follow);
    auto* sheetButtons = new QHBoxLayout;
    sheetButtons->addStretch(1);
    m_exit.clear();
    // The position in this list is the index that lblExit_Click receives, so reordering captions
    // changes what a button appears to do. The doubled ampersand shows as one; a single one would
    // mark a shortcut letter.
    const QStringList exitCaptions{QStringLiteral("Close"), QStringLiteral("Save && Print"), QStringLiteral("Save as Draft")};
    for (int i = 0; i < 3; ++i) {
        auto* b = addControl<QPushButton>(sheet, QStringLiteral("lblExit_%1").arg(i).toLatin1().constData());
        b->setText(exitCaptions.at(i));
        b->setAutoDefault(false);
        m_exit << b;
        // The index is captured by value, so a button keeps its own number after the loop variable
        // has gone.
        connect(b, &QPushButton::clicked, this, [this, i] { lblExit_Click(i); });
    }
    // The display order is apart from the numbering: save buttons first and close last, while
    // close stays index 0.
    sheetButtons->addWidget(m_exit.at(1));
    sheetButtons->addWidget(m_exit.at(2));
    sheetButtons->addWidget(m_exit.at(0));
    sv->addLayout(sheetButtons);
    tabDcr->addTab(sheet, QStringLiteral("Discharge Instructions && Medications Sheet Entry"));

    // Tab 2: the home care plan.
    auto* plan = new QWidget(tabDcr);
    auto* pv = new QVBoxLayout(plan);
    auto* pinfo = new QGroupBox(QStringLiteral("Patient Information"), plan);
    auto* pg = new QGridLayout(pinfo);
    // The plan has its own admission number and age boxes because a widget can sit on one tab at a
    // time. Load_Patient fills both sets, and the plan is saved under this number, not the one on
    // the sheet tab.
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
    // The hidden box carries the template's code. Take_Template or Load_HomeCarePlan sets it and
    // Save_HomeCarePlan sends it along with the texts.
    txtDescID->setVisible(false);
    hv->addLayout(searchRow);
    SSTab1 = addControl<QTabWidget>(hcp, "SSTab1");
    auto* instructions = new QWidget(SSTab1);
    auto* insg = new QGridLayout(instructions);
    // Here a logical row takes two grid rows, the caption above its box, so row 1 lands in grid
    // rows 2 and 3.
    auto memo = [&](QGridLayout* g, int row, int col, const QString& caption, const char* name) {
        QWidget* parent = g->parentWidget();
        auto* box = addControl<QPlainTextEdit>(parent, name);
        box->setTabChangesFocus(true);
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
    txtDoc = addControl<QLineEdit>(followUp, "txtDoc");
    // Not open to typing: the name comes from the stored sheet or from the doctor search, and is
    // saved with the plan all the same.
    txtDoc->setEnabled(false);
    cmdShowdoctor = addControl<QPushButton>(followUp, "cmdShowdoctor");
    cmdShowdoctor->setText(QStringLiteral("Show All Doctors"));
    cmdShowdoctor->setAutoDefault(false);
    dtDocDate = addControl<QDateEdit>(followUp, "dtDocDate");
    txtReceivedBy = addControl<QLineEdit>(followUp, "txtReceivedBy");
    dtReceivedDate = addControl<QDateEdit>(followUp, "dtReceivedDate");
    txtGuardian = addControl<QLineEdit>(followUp, "txtGuardian");
    txtDiscNurse = addControl<QLineEdit>(followUp, "txtDiscNurse");
    field(fg, 0, 0, QStringLiteral("Follow-up/Check-up With"), txtDoc);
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
    auto* planButtons = new QHBoxLayout;
    planButtons->addStretch(1);
    m_homeCare.clear();
    // Same index meaning as the sheet's buttons, read by lblHomeCare_Click, so Set_DraftButtons
    // and Show_PrintButtons can treat both rows alike.
    const QStringList planCaptions{QStringLiteral("Close"), QStringLiteral("Save && Print"), QStringLiteral("Save As Draft")};
    for (int i = 0; i < 3; ++i) {
        auto* b = addControl<QPushButton>(plan, QStringLiteral("lblHomeCare_%1").arg(i).toLatin1().constData());
        b->setText(planCaptions.at(i));
        b->setAutoDefault(false);
        m_homeCare << b;
        connect(b, &QPushButton::clicked, this, [this, i] { lblHomeCare_Click(i); });
    }
    planButtons->addWidget(m_homeCare.at(1));
    planButtons->addWidget(m_homeCare.at(2));
    planButtons->addWidget(m_homeCare.at(0));
    pv->addLayout(planButtons);
    tabDcr->addTab(plan, QStringLiteral("Home Care Plan"));

    connect(imgLegend1, &QToolButton::clicked, this, [this] { Unload(); });
    connect(cmdShowdoctor, &QPushButton::clicked, this, [this] { cmdShowdoctor_Click(); });
    connect(cmdSearchDoctor, &QPushButton::clicked, this, [this] { cmdSearchDoctor_Click(); });
    connect(cmdRefreshList, &QPushButton::clicked, this, [this] { Form_Load(); });
    connect(tabDcr, &QTabWidget::currentChanged, this, [this](int tab) {
        if (tab == 0)
            Clear_Sheet();
    });
    connect(SSTab2, &QTabWidget::currentChanged, this, [this](int tab) {
        // Page 1 is the medications page, and its display is asked for on arrival there rather
        // than when the form loads.
        if (tab == 1 && m_medications)
            m_medications->Show_Medications();
    });
    // eventFilter gets the keys of these two boxes before the boxes do, which is how Enter starts
    // a lookup.
    txtSearch->installEventFilter(this);
    txtCheckUp->installEventFilter(this);
    // Template descriptions are kept in capitals; the sheet's other boxes
    // take what is typed, apostrophes included.
    connect(txtSearch, &QLineEdit::textEdited, this, [this](const QString& typed) {
        // setText moves the cursor to the end, so the position is saved and put back; otherwise a
        // letter typed in the middle would send the next one to the end. The handler does not call
        // itself, because textEdited is not emitted for text set by code.
        const int at = txtSearch->cursorPosition();
        txtSearch->setText(typed.toUpper());
        txtSearch->setCursorPosition(at);
    });
}

// Forgets the loaded copies together with the boxes, so a following save compares with nothing and
// sends transaction number 0. The medicine grid is not touched here; Form_Load deals with it
// through its own helper.
void frmDCRInstructionMedicationSheetNew::Clear_Sheet()
{
    m_loadedInstructions.clear();
    m_loadedCheckUpTo.clear();
    m_loadedCheckUpInOn.clear();
    m_loadedTransNum = 0;
    for (QLineEdit* box : {txtADMDate.data(), txtADMTime.data(), txtDcrDate.data(), txtDcrTime.data(), txtAge.data(), txtSex.data(),
                           txtCS.data(), txtDoctors.data(), txtDiet.data()})
        box->clear();
    txtDCRInstructions->clear();
    for (QPlainTextEdit* box : {txtActivityLevel.data(), txtDietInstructions.data(), txtObserve.data(), txtTreatments.data(),
                                txtConsideration.data()})
        box->clear();
    // Moving to tab 0 would emit currentChanged, whose handler calls this method again, so the
    // signal is held back until the method ends.
    QSignalBlocker quiet(tabDcr);
    tabDcr->setCurrentIndex(0);
}

// The print and draft buttons stand in for each other on both tabs. This is the starting state,
// which Form_Load may then switch with Show_PrintButtons.
void frmDCRInstructionMedicationSheetNew::Set_DraftButtons()
{
    lblExit(1)->setVisible(false);
    lblHomeCare(1)->setVisible(false);
    lblExit(2)->setVisible(true);
    lblHomeCare(2)->setVisible(true);
}

// The reverse of Set_DraftButtons. A button shown in one method has to be hidden in the other, or
// both ways of saving would be offered at once.
void frmDCRInstructionMedicationSheetNew::Show_PrintButtons()
{
    lblExit(1)->setVisible(true);
    lblHomeCare(1)->setVisible(true);
    lblExit(2)->setVisible(false);
    lblHomeCare(2)->setVisible(false);
}

// The sheet always belongs to the chart's patient: the list of the
// station's discharges is not offered, so its tab stays off.
void frmDCRInstructionMedicationSheetNew::Form_Load()
{
    // Has to come before the tab is chosen, because Clear_Sheet leaves tab 0 current.
    Clear_Sheet();
    {
        QSignalBlocker quiet(tabDcr);
        tabDcr->setCurrentIndex(1);
    }
    // Done after the sheet has become current, since Qt moves to another tab by itself when the
    // current one is disabled.
    tabDcr->setTabEnabled(0, false);
    tabDcr->setTabEnabled(1, true);
    tabDcr->setTabEnabled(2, true);
    Set_DraftButtons();
    // Runs with no admission number, before the patient is known. The call with the real number
    // comes at the end of Load_DischargeSheet, which is not reached when Load_Patient fails.
    m_medications->Load_DischargeMedications(QString());
    Guarded([this] {
        if (!Load_Patient())
            return;
        // The server's date is taken as the default before the stored records are read. Those
        // replace a date where they hold a usable one, so loading them first would let today's
        // date overwrite a saved follow-up.
        Get_ServerDate();
        dtpOrder->setDate(gServerDate.date());
        dtDocDate->setDate(gServerDate.date());
        dtReceivedDate->setDate(gServerDate.date());
        dtpFollowUp->setDateTime(gServerDate);
        Load_DischargeSheet();
    });
    // Decided after loading and apart from its outcome. Without a settings object the draft
    // buttons set above remain.
    if (gSettings && gSettings->AllowPrintHCPDraftER())
        Show_PrintButtons();
    m_medications->Fill_EditorLimits();
}

// The chart's admission, or its out-patient or emergency visit (numbers
// ending in "B"), fills the header. False when neither is found.
bool frmDCRInstructionMedicationSheetNew::Load_Patient()
{
    // A false result makes Form_Load skip the dates and the stored records, which leaves the
    // number boxes unfilled by this call.
    if (!gPatientSearch)
        return false;
    frmFinal& chart = form<frmFinal>();
    // An open chart supplies both numbers; the global ones serve when it is not loaded. Trimming
    // matters here because the last character decides which branch is taken below.
    const QString idNum = (chart.isLoaded() ? chart.AdmissionNumber() : gIdNum).trimmed();
    const QString hospNum = (chart.isLoaded() ? chart.HospitalNumber() : gHospNum).trimmed();
    // The name is joined as "Last, First Middle" and goes to the plan's box, from where it is
    // saved with the plan.
    auto setPatient = [this](const PatientRecord& p) {
        txtName->setText(p.LastName.trimmed() + QStringLiteral(", ") + p.FirstName.trimmed() + QLatin1Char(' ') + p.MiddleName.trimmed());
        txtSex->setText(p.Sex);
        txtCS->setText(p.CivilStatus.Description);
    };
    // Puts the number into both tabs. Both saves refuse to run on an empty number, so this is
    // called after the admission or visit has been found.
    auto setStay = [this](const QString& id, const QDateTime& admitted, const QDateTime& discharged) {
        txtIDnum->setText(id);
        txtAdmNum->setText(id);
        txtADMDate->setText(dateText(admitted));
        txtADMTime->setText(timeText(admitted));
        txtDcrDate->setText(dateText(discharged));
        txtDcrTime->setText(timeText(discharged));
    };
    // "12345B" and "12345b" go to the visit branch below, while "12345" is looked up as an
    // admission. An empty number has no suffix and takes the admission branch too.
    if (!idNum.endsWith(QLatin1Char('B'), Qt::CaseInsensitive)) {
        // Held by reference, so the fields read after ValidateAdmission come from the search
        // object's record as it stands then, not from a copy made before the lookup.
        AdmissionRecord& a = gPatientSearch->Admission();
        if (a.isLoaded())
            a.Refresh();
        QString id = idNum;
        if (!gPatientSearch->ValidateAdmission(id))
            return false;
        m_hospNum = a.HospitalNumber;
        setPatient(a.Patient);
        txtFinalDiagnosis->setPlainText(a.History.AdmittingDiagnosis);
        txtAge->setText(a.Age);
        txtAge2->setText(a.Age);
        setStay(a.IDNumber, a.AdmissionDate, a.DischargeDate);
        // A doctor without a code is shown as blank, even if the record has a name.
        const QString doctor = a.AttendingDoctor1.Code.isEmpty() ? QString() : a.AttendingDoctor1.CompleteName;
        txtDoctors->setText(doctor);
        txtPhysician->setText(doctor);
        return true;
    }
    // A visit is reached through its patient, so the hospital number has to be accepted before the
    // visit is compared or opened.
    if (!gPatientSearch->ValidatePatient(hospNum))
        return false;
    const PatientRecord& p = gPatientSearch->PatientMaster();
    setPatient(p);
    txtAge->setText(p.Age);
    txtAge2->setText(p.Age);
    // The visit of the chart itself, not whichever visit the patient search
    // held last.
    OutPatientVisit& v = gPatientSearch->PatientClass().clsOutPatient();
    // A visit already held under this number is refreshed; another one is replaced by opening the
    // right one. Case is ignored, so a held "1001b" matches "1001B".
    if (v.IDNumber.trimmed().compare(idNum, Qt::CaseInsensitive) == 0) {
        v.Refresh();
    } else {
        QString id = idNum;
        QString owner = p.HospitalNumber;
        if (!v.OpenOutPatient(id, owner))
            return false;
    }
    // Set after the visit was found, because the reports later take their hospital number from
    // this member.
    m_hospNum = p.HospitalNumber;
    // The visit's first diagnosis as its history keeps it (a code, or the
    // text where no code was given).
    const CodeDescription& diagnosis = v.OPDHistory.Diagnosis1;
    txtFinalDiagnosis->setPlainText(diagnosis.Code.isEmpty() ? diagnosis.Description : diagnosis.Code);
    setStay(v.IDNumber, v.AdmissionDate, v.DischargeDate);
    txtDoctors->setText(v.Doctor2.Code.isEmpty() ? QString() : v.Doctor2.CompleteName);
    return true;
}

// Lays the stored sheet over the header from Load_Patient, so its civil status, doctor, diagnosis
// and age win. With no stored sheet the header and the default dates stay, and the plan and
// medicines are still looked up.
void frmDCRInstructionMedicationSheetNew::Load_DischargeSheet()
{
    Guarded([this] {
        const RecordSet rs =
            db().call(QStringLiteral("STATION..sp_ER_Get_DischargeInstructions_MedicationsSheet"), {txtIDnum->text().trimmed()});
        if (!rs.Eof()) {
            txtCS->setText(text(rs, "CivilStatus"));
            txtSex->setText(text(rs, "Sex"));
            txtDoctors->setText(text(rs, "Physician"));
            txtFinalDiagnosis->setPlainText(text(rs, "FinalDiagnosis"));
            txtDCRInstructions->setPlainText(text(rs, "Instructions"));
            txtCheckUp->setText(text(rs, "CheckUpTo"));
            txtAge->setText(text(rs, "Age"));
            txtAge2->setText(text(rs, "Age"));
            txtPhysician->setText(text(rs, "Physician"));
            const QString checkUpInOn = text(rs, "CheckUpInOn");
            // The picker moves when the stored text reads as a date; otherwise it keeps the
            // server's date. The raw text is remembered either way, so a stored "after two weeks"
            // differs from the picker's text and the next save is marked as changed.
            if (vb::IsDate(checkUpInOn))
                dtpFollowUp->setDateTime(vb::CDate(checkUpInOn));
            m_loadedInstructions = text(rs, "Instructions");
            m_loadedCheckUpTo = text(rs, "CheckUpTo");
            m_loadedCheckUpInOn = checkUpInOn;
            // Sent back with the next save; it stays 0 from Clear_Sheet when no sheet was found.
            m_loadedTransNum = rs.Fields(QStringLiteral("TransNum")).toInt();
            // The column is tested first, so a result without it leaves the diet box blank instead
            // of asking for a missing field.
            if (rs.hasField(QStringLiteral("Diet")))
                txtDiet->setText(text(rs, "Diet"));
            // The sheet's follow-up doctor also fills the plan's box, which Load_HomeCarePlan does
            // not set from the plan's own record.
            txtDoc->setText(text(rs, "CheckUpTo"));
        }
        Load_HomeCarePlan(txtAdmNum->text().trimmed());
    });
    // Takes the number from the box, and does not depend on a stored sheet having been found.
    m_medications->Load_DischargeMedications(txtIDnum->text());
}

void frmDCRInstructionMedicationSheetNew::Load_HomeCarePlan(const QString& idNum)
{
    const RecordSet rs = db().call(QStringLiteral("STATION..NurseHomeCarePlan_Retrieve"), {idNum});
    // Without a stored plan the texts stay cleared and the dates keep the defaults from Form_Load.
    if (rs.Eof())
        return;
    txtActivityLevel->setPlainText(text(rs, "Activitylevel"));
    txtDietInstructions->setPlainText(text(rs, "dietinstruction"));
    txtConsideration->setPlainText(text(rs, "consideration"));
    txtObserve->setPlainText(text(rs, "whattoobserve"));
    txtTreatments->setPlainText(text(rs, "treatment"));
    txtReceivedBy->setText(text(rs, "receivedby"));
    txtGuardian->setText(text(rs, "guardianname"));
    txtDiscNurse->setText(text(rs, "DischargeNurse"));
    txtDescID->setText(text(rs, "descriptionid"));
    // Setting the text from code does not run the capitals handler, so the description appears as
    // it was stored.
    txtSearch->setText(text(rs, "Description"));
    const QDateTime docDate = rs.Fields(QStringLiteral("docdate")).toDateTime();
    // A null or unreadable date is skipped, so the picker keeps the server's date.
    if (docDate.isValid())
        dtDocDate->setDate(docDate.date());
    const QDateTime received = rs.Fields(QStringLiteral("receiveddate")).toDateTime();
    if (received.isValid())
        dtReceivedDate->setDate(received.date());
}

// The re-validation, asked again after each refusal the user wants to
// retry. True when accepted.
bool frmDCRInstructionMedicationSheetNew::Revalidate(const QString& question)
{
    // The loop ends with a signed-in user or with an answer other than Yes. The sign-in form is
    // modal, so gValidatedUserID is read after it has closed; an empty value is the sign of a
    // refusal.
    for (;;) {
        form<frmTransaction_UserValidation>().Show(vbModal);
        if (!gValidatedUserID.trimmed().isEmpty())
            return true;
        if (MsgBox(QStringLiteral("Selected transaction(s) will not be saved. ") + vbCrLf + question, vbQuestion + vbYesNo,
                   QStringLiteral("Confirmation"))
            != vbYes)
            return false;
    }
}

void frmDCRInstructionMedicationSheetNew::lblExit_Click(int Index)
{
    if (Index == 0) {
        Unload();
        return;
    }
    // Index 1 saves and prints; the draft button, index 2, saves without asking for a print.
    Save_Sheet(Index == 1);
}

// The follow-up date and time as the workstation's general date text.
QString frmDCRInstructionMedicationSheetNew::FollowUpText() const
{
    // Save_Sheet compares this text with the stored one character by character, so the same moment
    // written in another format counts as a change.
    return vb::CStr(dtpFollowUp->dateTime()).trimmed();
}

void frmDCRInstructionMedicationSheetNew::Save_Sheet(bool print)
{
    const QString instructions = txtDCRInstructions->toPlainText();
    // The entry checks come before the sign-in, so nobody is asked to sign for a sheet that cannot
    // be saved.
    if (instructions.trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Please enter discharge instructions."), vbInformation, kNotification);
        return;
    }
    // Without a patient the sheet would be saved under no admission.
    if (txtIDnum->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("There is no admitted patient to save the discharge instructions for."), vbInformation, kNotification);
        return;
    }
    const QString followUp = FollowUpText();
    // Compares instructions, doctor and follow-up with the loaded copies. Outer blanks are
    // ignored, so "Rest " against "Rest" is no change. Diet and medicines do not take part in this
    // flag.
    const bool changed = instructions.trimmed() != m_loadedInstructions.trimmed() || txtCheckUp->text().trimmed() != m_loadedCheckUpTo.trimmed() || followUp != m_loadedCheckUpInOn.trimmed();
    // A draft whose first sign-in was refused and retried is printed too.
    form<frmTransaction_UserValidation>().Show(vbModal);
    if (gValidatedUserID.trimmed().isEmpty()) {
        const QString question = QStringLiteral("Are you sure you want to save Discharge Instructions and Medications?");
        if (MsgBox(QStringLiteral("Selected transaction(s) will not be saved. ") + vbCrLf + question, vbQuestion + vbYesNo,
                   QStringLiteral("Confirmation"))
            != vbYes)
            return;
        print = true;
        // The first refusal was asked about just above. Revalidate shows the sign-in again and
        // repeats the question after further refusals, so past this point a user is set.
        if (!Revalidate(question))
            return;
    }
    const QString idNum = txtIDnum->text().trimmed();
    // Copied once, so the sheet and its medicines are written under the same user.
    const QString user = gValidatedUserID.trimmed();
    // The sheet and its medicines are one record: both are written or
    // neither is.
    const bool saved = Guarded([&] {
        Transaction t;
        // The third value, where the plain sheet form sends its medication text, is empty here
        // because the medicines go through Save_DischargeMedications. The values are matched by
        // position, with the diet added at the end.
        db().call(QStringLiteral("STATION..sp_Nurse_Update_DischargeInstructions_MedicationsSheet"),
                  {idNum, instructions.trimmed(), QString(), user, user, txtCheckUp->text().trimmed(), followUp, changed,
                   m_loadedTransNum, txtDiet->text()});
        m_medications->Save_DischargeMedications(txtIDnum->text(), user);
        // Has to stay after both writes; a failure in either one leaves the block before the
        // commit is reached.
        t.commit();
    });
    // On failure the form stays open with what was typed, so the save can be tried again.
    if (!saved)
        return;
    MsgBox(QStringLiteral("Discharge Instructions and Medications successfully saved."), vbInformation, kNotification);
    // Taken before Unload, like the admission number above, so the report does not depend on the
    // state of a closed form.
    const QString hospNum = m_hospNum;
    Unload();
    if (!print)
        return;
    // Printing has its own guard and comes after the commit, so a report that fails does not undo
    // the saved sheet.
    Guarded([&] {
        Open_Report(Report_Path(QStringLiteral("DischargeInstructions_MedicationSheet.rpt")), {idNum, hospNum, gHospitalAddress});
        Show_Report(false, QString(), false, false, false);
    });
}

void frmDCRInstructionMedicationSheetNew::lblHomeCare_Click(int Index)
{
    if (Index == 0) {
        Unload();
        return;
    }
    if (txtAdmNum->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("There is no admitted patient to save the home care plan for."), vbInformation, kNotification);
        return;
    }
    // The sign-in and its retries run through Revalidate alone, and a retry does not turn a draft
    // into a print as it does in Save_Sheet.
    if (!Revalidate(QStringLiteral("Are you sure you want to save Home Care Plan record?")))
        return;
    // A failed save ends here, with the form still open and nothing printed.
    if (!Save_HomeCarePlan())
        return;
    MsgBox(QStringLiteral("Home care plan successfully saved."), vbInformation, kNotification);
    // A draft of the plan keeps the sheet open for the rest of the entries.
    if (Index != 1)
        return;
    // Both report keys are read while the form is still loaded, because Unload comes before the
    // report.
    const QString hospNum = m_hospNum.trimmed();
    const QString idNum = txtIDnum->text();
    Unload();
    Guarded([&] {
        Open_Report(Report_Path(QStringLiteral("NurseHomeCarePlan.RPT")), {hospNum, gHospitalAddress.trimmed(), idNum});
        Show_Report(false, QStringLiteral("Home Care Plan"), false, false, false);
    });
}

bool frmDCRInstructionMedicationSheetNew::Save_HomeCarePlan()
{
    // Needs a sign-in beforehand, since gValidatedUserID goes in as the saving user. The result
    // tells lblHomeCare_Click whether to report success. The values are matched by position.
    return Guarded([this] {
        db().call(QStringLiteral("STATION..Save_Nurse_HomeCarePlan"),
                  {txtAdmNum->text(), txtName->text(), txtAge2->text(), QDateTime(dtpOrder->date(), QTime(0, 0)),
                   txtActivityLevel->toPlainText(), txtDietInstructions->toPlainText(), txtTreatments->toPlainText(),
                   txtObserve->toPlainText().trimmed(), txtConsideration->toPlainText(), txtDescID->text(), txtDoc->text(),
                   QDateTime(dtDocDate->date(), QTime(0, 0)), txtReceivedBy->text(), QDateTime(dtReceivedDate->date(), QTime(0, 0)),
                   txtGuardian->text(), txtDiscNurse->text(), gValidatedUserID.trimmed()});
    });
}

// The doctor search for a follow-up box; true when a doctor was picked.
bool frmDCRInstructionMedicationSheetNew::Pick_Doctor(const QString& search, QLineEdit* box)
{
    // Set at the very end of the block, so a missing search object, a cancelled list and an error
    // all leave it false. A return inside the block leaves just the block, not this method.
    bool picked = false;
    Guarded([&] {
        if (!gCodeSearch)
            return;
        // Fetched before the search but read after it, because the listing leaves the chosen
        // doctor in this record.
        clsCodeSearchRecord* doctor = gCodeSearch->DoctorRecord();
        if (!gCodeSearch->SearchListing(search, clsCodeSearch::kDoctors, true))
            return;
        box->setText(doctor->LastName().trimmed() + QStringLiteral(", ") + doctor->FirstName().trimmed());
        picked = true;
    });
    return picked;
}

void frmDCRInstructionMedicationSheetNew::cmdShowdoctor_Click()
{
    // The search starts from the name already in the box. After a pick the focus goes on to the
    // date; without one, box and focus are left alone.
    if (Pick_Doctor(txtDoc->text().trimmed(), txtDoc))
        dtDocDate->setFocus();
}

void frmDCRInstructionMedicationSheetNew::cmdSearchDoctor_Click()
{
    // Same course as cmdShowdoctor_Click, but for the sheet's own follow-up box and its date and
    // time picker.
    if (Pick_Doctor(txtCheckUp->text().trimmed(), txtCheckUp))
        dtpFollowUp->setFocus();
}

void frmDCRInstructionMedicationSheetNew::txtSearch_Enter()
{
    frmSearchHCP& picker = form<frmSearchHCP>();
    // Set before the modal Show, so the picker can start from what was typed.
    picker.SearchText = txtSearch->text();
    picker.Show(vbModal);
    // The result and the template are copied before Unload, so they no longer depend on the picker
    // when Take_Template runs.
    const bool picked = picker.Picked;
    const HCPTemplate t = picker.Template;
    picker.Unload();
    if (picked)
        Take_Template(t);
}

void frmDCRInstructionMedicationSheetNew::Take_Template(const HCPTemplate& t)
{
    // The code and the texts are set together, so the saved code matches the template they came
    // from. What stood in these boxes is replaced, also by an empty template text, and reaches the
    // database when the plan is saved.
    txtDescID->setText(t.Code);
    txtSearch->setText(t.Description);
    txtActivityLevel->setPlainText(t.ActivityLevel);
    txtDietInstructions->setPlainText(t.DietInstruction);
    txtTreatments->setPlainText(t.Treatment);
    txtObserve->setPlainText(t.WhatToObserve);
    txtConsideration->setPlainText(t.Consideration);
}

bool frmDCRInstructionMedicationSheetNew::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // The main Enter key and the one on the keypad have separate key codes in Qt, so both are
        // tested.
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (enter && watched == txtSearch.data()) {
            txtSearch_Enter();
            // Returning true uses the key up, so neither the box nor the dialog acts on the same
            // Enter again.
            return true;
        }
        // Enter looks the typed name up; without a pick the focus moves on.
        if (enter && watched == txtCheckUp.data()) {
            if (!Pick_Doctor(txtCheckUp->text().trimmed(), txtCheckUp))
                dtpFollowUp->setFocus();
            return true;
        }
    }
    // Other keys, events and objects go to the base class, so its own filtering keeps working.
    return Form::eventFilter(watched, event);
}
