/*
 * Builds the patient chart's window and steers its pages. Loading the window makes the header and
 * the first pages; Timer1 then loads the patient, and tmrOtherPages or a visit to the tab does the
 * slower fills. m_pagesDue marks the fills still owed, so that one reached both ways runs once.
 * m_own holds the patient's numbers and what the header load answered, and Charge_Patient joins
 * these with the header's boxes for other modules. cmdExit_Click and Close_ForNewPatient offer to
 * send unsent requests before they unload, and Form_Unload then clears m_own.
 */
#include "chart/frmFinal.h"
#include "components/keypreview.h"
#include "components/registry.h"
#include "shared/windowlinks.h"
#include "shared/clientprofile.h"
#include "chart/frmHtWt.h"
#include "chart/frmPostDiet.h"
#include "chart/frmPrecautions.h"
#include "chart/modPrecautions.h"
#include "chart/pgClinicalSummary.h"
#include "chart/pgNursesNotes.h"
#include "chart/pgPatientProfile.h"
#include "chart/pgVitalSigns.h"

#include "chart/modPatientHeader.h"
#include "entry/modPostCharges.h"
#include "examrequests/frmExamLists.h"
#include "orders/modChartActions.h"
#include "orders/pgChartOrders.h"
#include "orders/pgRequestStatus.h"
#include "platform/ui/fit.h"
#include "platform/ui/flexgrid.h"
#include "results/pgChartResults.h"
#include "shared/clsSettings.h"
#include "shared/frmMessage.h"
#include "shared/globals.h"
#include "shared/modClinicalLookups.h"
#include "shared/modCommon.h"
#include "shared/modMouseWheel.h"
#include "shared/modUserRights.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include <type_traits>

namespace {
constexpr int twips = 15; // per pixel
constexpr int actionTop = 8;
// 420 twips at 15 to the pixel make 28 pixels: a one-line action button of 26 and the layout's
// spacing of 2.
constexpr int actionStep = 420 / twips;
} // namespace

// Answers null for an index outside 0 to 12, the slots of the action bar.
QPushButton* frmFinal::cmdNextPatient(int Index) const
{
    return Index >= 0 && Index < 13 ? m_actionBar[Index].data() : nullptr;
}

void frmFinal::buildControls(QWidget* w)
{
    w->setWindowTitle(QStringLiteral("Clinical Procedures"));
    w->resize(1100, 720);
    auto* outer = new QHBoxLayout(w);
    // Close margins: the header's boxes need the width.
    outer->setContentsMargins(4, 4, 4, 4);
    auto* body = new QVBoxLayout;
    outer->addLayout(body, 1);

    Header = new PatientHeader(w);
    body->addWidget(Header);
    // These members point at the header's own boxes, so what the header loads is what the chart's
    // accessors read, with no copying between them.
    txtPno = Header->txtPno;
    txtId = Header->txtId;
    txtPatient = Header->txtPatient;
    txtRoom = Header->txtRoom;
    txtAdiet = Header->txtAdiet;
    txtDiagnosis = Header->txtDiagnosis;
    txtADMDiagnosis = Header->txtADMDiagnosis;
    txtChiefComplaints = Header->txtChiefComplaints;
    txtHt = Header->txtHt;
    txtWt = Header->txtWt;
    txtPatient->installEventFilter(this);

    tabSSTab1 = addControl<QTabWidget>(w, "tabSSTab1");
    Orders = new pgChartOrders;

    // The profile tab holds the header's clinical boxes from the start; the
    // profile itself joins them when built.
    auto* profilePage = new QWidget;
    profilePage->setObjectName(QStringLiteral("pgProfileTab"));
    m_profileLayout = new QVBoxLayout(profilePage);
    Header->clinicalPanel->setParent(profilePage);
    // Changing a widget's parent hides it, so the panel has to be shown again.
    Header->clinicalPanel->show();
    m_profileLayout->addWidget(Header->clinicalPanel);

    auto* clinicalPage = new QWidget;
    clinicalPage->setObjectName(QStringLiteral("pgClinicalTab"));
    rtbClinical = addControl<QTextEdit>(clinicalPage, "rtbClinical");
    auto* clinical = new QVBoxLayout(clinicalPage);
    ClinicalSummary = new pgClinicalSummary(*this, clinicalPage);
    clinical->addWidget(ClinicalSummary);
    clinical->addWidget(rtbClinical, 1);

    QWidget* schedulePage = Orders->schedulePage();
    MonthView1 = Orders->scheduleMonthView();

    // Every page scrolls: the chart fits a small screen beside the header
    // and the action bar, and no page's buttons fall below its bottom edge.
    // The results, vital signs and notes pages are built when first
    // reached (Build_Page); their tabs hold an empty page until then.
    QWidget* pages[8] = {Orders, Orders->statusPage, new QWidget, new QWidget, new QWidget, profilePage, clinicalPage, schedulePage};
    // The position in these two arrays is the page number that tabSSTab1_Click and Build_Page
    // switch on: 2 results, 3 vital signs, 4 notes, 5 profile, 6 clinical summary, 7 schedule.
    // Moving a page means changing those switches too.
    const char* captions[] = {"&Send Requests", "Nurses Activity Request", "&View  Results", "Vita&L Signs",
                              "&Nurses Notes", "Patient Pro&File", "&Clinical Summary", "Schedule Operation"};
    for (int i = 0; i < 8; ++i) {
        m_pageArea[i] = scrolling(pages[i]);
        tabSSTab1->addTab(m_pageArea[i], QString::fromLatin1(captions[i]));
    }
    // The user gets the tabs when the header calls its enableTabs hook. Code can change the page
    // before that, since setCurrentIndex also works on a disabled widget.
    tabSSTab1->setEnabled(false);
    body->addWidget(tabSSTab1, 1);

    // The action bar: one column of buttons, 420 twips apart, with an empty
    // row between the actions, the precautions button, the pending-requests
    // label and the way back. Hidden buttons close up.
    auto* bar = new QWidget(w);
    bar->setObjectName(QStringLiteral("picActionBar"));
    constexpr int barWidth = 136;
    bar->setFixedWidth(barWidth);
    m_actionLayout = new QVBoxLayout(bar);
    m_actionLayout->setContentsMargins(4, actionTop, 4, actionTop);
    m_actionLayout->setSpacing(2);
    // A long caption is cut at the bar's edge rather than widening the bar.
    const auto fitBar = [](QWidget* c, int height) {
        c->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        c->setFixedHeight(height);
    };
    const char* actions[] = {"&Height / Weight Entry", "&Pharmacy", "&Central Supply", "Change &Diet",
                             "Discharge Patient / Room Transfer", "&Post Charges", "&Send Discharge Order",
                             "CASH &Assessment Entry", "Reprint Lab Request Form", "Clinical Assessment",
                             "Notification for Hemodialysis", "Cytology/Surgical Patho Exam",
                             "Discharge Instructions and Medications Sheet/Home Care Plan"};
    // The bar's 136 pixels less the layout's margin of 4 on each side leave 128 for a caption.
    const int barText = barWidth - 8;
    for (int i = 0; i < 13; ++i) {
        // A caption longer than the bar is wide goes on two lines.
        auto* b = new WrappingButton(QString::fromLatin1(actions[i]), bar);
        b->setObjectName(QStringLiteral("cmdNextPatient_%1").arg(i));
        fitBar(b, qMax(actionStep - 2, b->heightForCaption(barText)));
        m_actionLayout->addWidget(b);
        m_actionBar[i] = b;
        // The index is captured by value, as the loop's variable is gone by the time a button is
        // clicked.
        connect(b, &QPushButton::clicked, this, [this, i] { cmdNextPatient_Click(i); });
    }
    // The enableOrdering hook turns on 1 and 2, and Form_Activate decides on 3 for an admitted
    // patient. Form_Load shows 4 where room transfer is in use, and Timer1_Timer shows 8, 10 and
    // 11 where tissue requests are.
    for (int i : {1, 2, 3})
        m_actionBar[i]->setEnabled(false);
    m_actionBar[4]->hide();
    m_actionBar[4]->setEnabled(false);
    for (int i : {8, 10, 11})
        m_actionBar[i]->hide();
    m_actionLayout->addSpacing(actionStep);
    cmdPrecautions = addControl<QPushButton>(bar, "cmdPrecautions");
    cmdPrecautions->setText(QStringLiteral("PRECAUTIONS"));
    fitBar(cmdPrecautions, actionStep - 2);
    m_actionLayout->addWidget(cmdPrecautions);
    cmdPrecautions->hide();
    m_actionLayout->addSpacing(actionStep);
    cmdExit = addControl<QPushButton>(bar, "cmdExit");
    cmdExit->setText(QStringLiteral("&Back to Patient List"));
    fitBar(cmdExit, actionStep);
    m_actionLayout->addWidget(cmdExit);
    m_actionLayout->addStretch(1);
    // The bar scrolls on a screen too low for all its buttons.
    QScrollArea* barArea = scrolling(bar);
    barArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Room for the vertical scroll bar is added, so that it does not cover the buttons' right edge
    // when it appears.
    barArea->setMinimumWidth(bar->minimumWidth() + barArea->verticalScrollBar()->sizeHint().width());
    outer->addWidget(barArea);
    connect(cmdExit, &QPushButton::clicked, this, &frmFinal::cmdExit_Click);

    Timer1 = new QTimer(w);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &frmFinal::Timer1_Timer);
    tmrPrecautions = new QTimer(w);
    tmrPrecautions->setObjectName(QStringLiteral("tmrPrecautions"));
    tmrPrecautions->setInterval(60000);
    connect(tmrPrecautions, &QTimer::timeout, this, &frmFinal::tmrPrecautions_Timer);
    tmrOtherPages = new QTimer(w);
    tmrOtherPages->setObjectName(QStringLiteral("tmrOtherPages"));
    tmrOtherPages->setSingleShot(true);
    // A zero interval fires once the events already waiting are handled, which lets the window
    // paint before the slower pages are filled.
    tmrOtherPages->setInterval(0);
    connect(tmrOtherPages, &QTimer::timeout, this, &frmFinal::Load_OtherPages);
    tmrBlinkPrecautions = new QTimer(w);
    tmrBlinkPrecautions->setObjectName(QStringLiteral("tmrBlinkPrecautions"));
    tmrBlinkPrecautions->setInterval(50);
    connect(tmrBlinkPrecautions, &QTimer::timeout, this, &frmFinal::tmrBlinkPrecautions_Timer);
    connect(cmdPrecautions, &QPushButton::clicked, this, &frmFinal::cmdPrecautions_Click);

    PatientHeader::Hooks& hooks = Header->hooks;
    hooks.enableOrdering = [this] {
        Orders->enableOrdering();
        m_actionBar[1]->setEnabled(true);
        m_actionBar[2]->setEnabled(true);
    };
    // The request lists and the schedule page wait for their tab or the
    // first paint: the first page and the header come first.
    hooks.Get_CanPenProc = [this] { deferPages(StatusPage); };
    hooks.Load_ORRooms = [this] { deferPages(SchedulePage); };
    // Both schedule hooks mark the same bit: when the header calls the two of them in one load,
    // the rooms are still read and the entry cleared only once.
    hooks.Clear_ScheduleEntry = [this] { deferPages(SchedulePage); };
    hooks.Enable_RequestLists = [this] { Orders->Enable_RequestLists(); };
    hooks.enableTabs = [this] { tabSSTab1->setEnabled(true); };

    // Connected once all the tabs are in, because adding the first one already changes the current
    // page and would call tabSSTab1_Click in the middle of the build.
    connect(tabSSTab1, &QTabWidget::currentChanged, this, &frmFinal::tabSSTab1_Click);

    // The window sees the keys before its controls do.
    w->installEventFilter(this);
    // Has to follow everything built above, as findChildren only reaches controls that exist by
    // now. Pages made later get the filter in Build_Page.
    for (QWidget* child : w->findChildren<QWidget*>())
        child->installEventFilter(this);
}

void frmFinal::cmdNextPatient_Click(int Index)
{
    Run_ChartAction(*this, Index);
}

void frmFinal::Form_KeyDown(int& KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    // A code of 0 tells eventFilter that the chart used the key, and the key then goes no further.
    if (Run_ChartKey(*this, KeyCode))
        KeyCode = 0;
}

void frmFinal::CSR()
{
    Chart_CSR(*this);
}

void frmFinal::Get_CanPenProc()
{
    // A fill still owed goes through loadPages, which strikes it off so that tmrOtherPages does
    // not repeat it, and which shows an error itself. Once nothing is owed the lists are simply
    // read again, and an error goes to the caller.
    if (m_pagesDue & StatusPage)
        loadPages(StatusPage);
    else
        Orders->Get_CanPenProc();
}

void frmFinal::Reload_PendingRequests()
{
    Orders->Reload_PendingRequests();
}

void frmFinal::Form_Load()
{
    Orders->Form_Initialize(false);
    // The patient's load (Timer1) comes before them.
    m_pagesDue = 0;
    // With false the pages are only marked. Timer1_Timer starts tmrOtherPages after the header's
    // load, so the lists are not filled before the patient is known.
    deferPages(StatusPage | ExamDialogs, false);

    if (gServerDate.isValid())
        MonthView1->setSelectedDate(gServerDate.date());
    Timer1->start();

    // ER patients are only viewed here: no notes or vital signs are saved.
    m_viewOnly = patientListLink().isLoaded() && patientListLink().patientTypeChosen(2);

    pgChartResults::Set_ReloadMarks();

    // The patient's package names the window once the chart knows its
    // patient (Timer1).
    setCaption(QStringLiteral("Clinical Procedure"));

    MouseWheelSetup();

    m_actionBar[6]->setEnabled(!gSettings->DisableDcrOrder());
    CaseRateOrder = gSettings->CaseRateOrder();
    if (CaseRateOrder)
        m_actionBar[6]->setText(QStringLiteral("ICD/RVS"));
    // Either the client's profile or the setting is enough. buildControls left the button both
    // hidden and disabled, so both have to be undone.
    if (clientProfile().roomTransfer || gSettings->ORShowRoomTransfer()) {
        m_actionBar[4]->show();
        m_actionBar[4]->setEnabled(true);
    }
    PrintPendingMode = gSettings->NurseEnablePrintRequested();
    Orders->mPrintPendingRequests = PrintPendingMode;
    Orders->status->Show_PrintPendingRequests(PrintPendingMode);
    gRemarkSchedule.clear();
    BlinkStep = 0;
}

// Loads the patient whose numbers the chart holds. ShowNewRoom starts the timer again on an open
// chart, so each step here must bear being repeated.
void frmFinal::Timer1_Timer()
{
    if (!isLoaded())
        return;
    Timer1->stop();
    // The header's load adds the patient's tags to the caption.
    showPackage();
    // After an error the steps below still run: the chart stays open, with m_own.header empty
    // because loadHeader clears it before it reads.
    try {
        loadHeader();
    } catch (const std::exception& e) {
        Show_Error(e);
    }
    if (clientProfile().chartOpensOnProfile)
        tabSSTab1->setCurrentIndex(1);
    if (Results.isBuilt())
        Results->tabSSTab2->setCurrentIndex(0);
    if (gShowPrecautions) {
        cmdPrecautions->show();
        tmrPrecautions->start();
        // The first check is made at once; the timer's own first tick comes only after a minute.
        tmrPrecautions_Timer();
    }
    if (clientProfile().tissueRequests) {
        for (int i : {8, 10, 11})
            m_actionBar[i]->show();
        // Without precautions the three tissue buttons take the precautions
        // row and the rows below it, ahead of the pending-requests label.
        if (cmdPrecautions->isHidden()) {
            // Each button goes directly ahead of cmdPrecautions and so behind the one moved before
            // it, which keeps the order 8, 10, 11. The position is asked for after the removal,
            // since taking a button out shifts those behind it.
            for (int i : {8, 10, 11}) {
                m_actionLayout->removeWidget(m_actionBar[i]);
                m_actionLayout->insertWidget(m_actionLayout->indexOf(cmdPrecautions), m_actionBar[i]);
            }
        }
    }
    // The page on show belongs to the patient now loaded.
    tabSSTab1_Click();
    if (OtherPagesDue())
        tmrOtherPages->start();
}

void frmFinal::loadHeader()
{
    // A load that fails leaves nothing of what was read before.
    m_own.header = {};
    // Charge_Patient takes the membership, admission type, room class and attending doctor from
    // this answer, as it does not read them from boxes.
    m_own.header = Header->Load_PatientInfo(HospitalNumber(), AdmissionNumber(), m_own.search, m_own.companyName);
}

void frmFinal::showPackage()
{
    try {
        const QString package = Get_PatientPackage(AdmissionNumber(), PatientType()).trimmed();
        setCaption(package.isEmpty() ? QStringLiteral("Clinical Procedure") : QStringLiteral("Package Type : ") + package);
    } catch (const std::exception& e) {
        // A failed lookup puts the plain caption back, so that the window does not go on naming a
        // package read earlier.
        setCaption(QStringLiteral("Clinical Procedure"));
        Show_Error(e);
    }
}

void frmFinal::deferPages(int pages, bool soon)
{
    // Marks are added to those already there, so an earlier request is not lost. Several calls in
    // a row start the same single-shot timer again and end in one Load_OtherPages.
    m_pagesDue |= pages;
    if (soon && tmrOtherPages)
        tmrOtherPages->start();
}

void frmFinal::Load_OtherPages()
{
    if (tmrOtherPages)
        tmrOtherPages->stop();
    loadPages(m_pagesDue);
    // Build_Page returns at once for a page that is already built, so running through all four
    // again does no harm.
    for (int tab = 2; tab <= 5; ++tab)
        Build_Page(tab);
}

// Makes a page on first need and answers null when it is there already, which keeps Build_Page
// from connecting its signals twice. A page whose constructor takes a ChartPatient is handed this
// chart as its patient; another is made without one.
template <class T>
QWidget* frmFinal::placePage(ChartPage<T>& page)
{
    if (page.isBuilt())
        return nullptr;
    if constexpr (std::is_constructible_v<T, ChartPatient&>)
        page.m_page = new T(*this);
    else
        page.m_page = new T;
    // The scroll area deletes the empty page it held and becomes the owner of the new one.
    m_pageArea[page.m_tab]->setWidget(page.m_page);
    return page.m_page;
}

bool frmFinal::OtherPagesDue() const
{
    return isLoaded()
        && (m_pagesDue != 0 || !Results.isBuilt() || !VitalSigns.isBuilt() || !NursesNotes.isBuilt() || !PatientProfile.isBuilt());
}

void frmFinal::Build_Page(int tab)
{
    if (!isLoaded())
        return;
    QWidget* page = nullptr;
    switch (tab) {
    case 2:
        if (!(page = placePage(Results)))
            return;
        // The page gets a function, not a copy, so it reads the header as it stands whenever it
        // asks.
        Results->patient = [this] {
            const ChargePatient p = Charge_Patient();
            return ResultsPatient{p.txtId, p.txtPno, p.txtRoom, p.txtPatient, p.txtAge, p.txtSex,
                                  p.txtDoctor2, p.txtStatus, p.txtBloodType, Address()};
        };
        prepareResults();
        break;
    case 3:
        if (!(page = placePage(VitalSigns)))
            return;
        // The vital-signs list shares the request lists' double-click: it refills them.
        connect(VitalSigns->mshflexProcessed3, &FlexGrid::DblClick, this, [this] { Orders->status->mshflexProcessed_DblClick(3); });
        break;
    case 4:
        if (!(page = placePage(NursesNotes)))
            return;
        break;
    case 5:
        if (PatientProfile.isBuilt())
            return;
        // Not made through placePage: tab 5 already holds the header's clinical boxes, and setting
        // a new widget there would delete them. The profile is added below them instead.
        PatientProfile.m_page = new pgPatientProfile(*this, m_pageArea[5]->widget());
        page = PatientProfile.m_page;
        m_profileLayout->addWidget(page, 1);
        break;
    default:
        return;
    }
    // Form_Load settles m_viewOnly before these pages exist, so their save buttons take it here.
    if (tab == 3)
        VitalSigns->cmdSaveVitalSign->setEnabled(!m_viewOnly);
    else if (tab == 4)
        NursesNotes->cmdSaveNotes[0]->setEnabled(!m_viewOnly);
    // The window sees the keys before the page's controls do.
    page->installEventFilter(this);
    for (QWidget* child : page->findChildren<QWidget*>())
        child->installEventFilter(this);
}

void frmFinal::prepareResults()
{
    QTabWidget* results = Results->tabSSTab2;
    // Tab 7 is among those switched off, so showPulmoResults, which switches it on, has to come
    // after this loop.
    for (int tab : {5, 6, 7, 8})
        results->setTabEnabled(tab, false);
    results->setTabEnabled(9, gSettings->EnableWCResult());
    for (QPushButton* view : {Results->cmdResultX2, Results->cmdResultU2, Results->cmdCTExit2})
        view->setVisible(gIsNursePrint);
    if (gSettings->EnablePulmoResultPrint())
        showPulmoResults();
}

// Runs when the results page is built and again at each activation, so it must bear repeating. The
// grid's width is taken from the tab's present width less 13 pixels (200 twips at 15 to the pixel,
// the rest dropped), and never falls below 0.
void frmFinal::showPulmoResults()
{
    QTabWidget* results = Results->tabSSTab2;
    results->setTabEnabled(7, true);
    Results->cmdPulmo1->show();
    Results->lblHead11->hide();
    Results->fraPulmo->hide();
    // The page's layout closes the gap the hidden interpretation leaves.
    Results->mshflexPulmo->setFixedWidth(qMax(0, results->width() - 200 / twips));
}

void frmFinal::loadPages(int pages)
{
    // Only what is both asked for and still owed is done: asked for the status page when just the
    // schedule is owed, this returns and the schedule stays owed.
    const int due = m_pagesDue & pages;
    if (!isLoaded() || !due)
        return;
    // Struck off before the work starts, so a call that comes in during a fill does not begin it
    // again. A fill that fails is not owed any more either, until deferPages marks it anew.
    m_pagesDue &= ~due;
    if (due & StatusPage) {
        Orders->status->Load_ReportList();
        Header->pctMeter->show();
        Header->lblMeter->setText(QStringLiteral("Loading Patient Records"));
        try {
            Orders->Get_CanPenProc();
        } catch (const std::exception& e) {
            // The meter goes before the message, so that it does not stand behind it as if the
            // load were still running.
            Header->pctMeter->hide();
            Show_Error(e);
        }
        Header->pctMeter->hide();
    }
    if (due & SchedulePage) {
        try {
            Orders->Load_ORRooms();
            Orders->Clear_ScheduleEntry();
        } catch (const std::exception& e) {
            Show_Error(e);
        }
    }
    if (due & ExamDialogs)
        Orders->Fill_ExamDialogs();
}

// Runs when the page changes, and from Timer1_Timer so that the page already on show is read for
// the patient just loaded.
void frmFinal::tabSSTab1_Click()
{
    if (!isLoaded())
        return;
    try {
        switch (tabSSTab1->currentIndex()) {
        case 1:
            loadPages(StatusPage);
            break;
        case 7:
            loadPages(SchedulePage);
            break;
        case 2:
            if (!Check_UserRights(QStringLiteral("10"))) {
                MsgBox(QStringLiteral("Sorry, you don't have access right to View Results."), vbInformation, QStringLiteral("Notification"));
                // This emits currentChanged and so calls this method again for page 0, which has
                // nothing to read. The return then keeps the refused page from being filled.
                tabSSTab1->setCurrentIndex(0);
                return;
            }
            // The mark is cleared only after the read, so a read that throws leaves it set and the
            // next visit tries again. Page 6 works the same way.
            if (gReloadChartTab2) {
                Results->Get_XrayResults();
                gReloadChartTab2 = false;
            }
            break;
        case 3:
            // Vital signs, notes and profile carry no reload mark: they are read at each visit, so
            // entries made elsewhere show up on coming back to the page.
            VitalSigns->Get_VitalSigns();
            break;
        case 4:
            NursesNotes->Load_NurseShifts();
            NursesNotes->Get_NurseNotes();
            break;
        case 5:
            if (!Check_UserRights(QStringLiteral("11"))) {
                MsgBox(QStringLiteral("Sorry, you don't have access right to Update Patient Profile."), vbInformation,
                       QStringLiteral("Notification"));
                tabSSTab1->setCurrentIndex(0);
                return;
            }
            PatientProfile->Get_PatientProfile();
            break;
        case 6:
            if (gReloadChartTab6) {
                ClinicalSummary->Get_ConfinementPeriod();
                gReloadChartTab6 = false;
            }
            break;
        default:
            break;
        }
    } catch (const std::exception& e) {
        Show_Error(e);
    }
}

void frmFinal::Form_Activate()
{
    // A results page built later prepares itself the same way.
    if (gSettings->EnablePulmoResultPrint() && Results.isBuilt())
        showPulmoResults();
    // For a visit, or with no patient, the diet button is not touched here and keeps the disabled
    // state buildControls gave it.
    if (PatientType() == QLatin1String("I"))
        m_actionBar[3]->setEnabled(gSettings->EnableChangeDiet());
}

// True when the user chose to send, whether or not the send went through; false when nothing was
// unsent or the user declined.
bool frmFinal::Send_UnsentRequests()
{
    if (!Orders->hasUnsentRows())
        return false;
    // frmMessage answers through this global. It is cleared first, so a yes left from an earlier
    // question cannot count for this one.
    gMessageAnswer = false;
    form<frmMessage>().Show(vbModal);
    if (gMessageAnswer) {
        tabSSTab1->setCurrentIndex(0);
        // Kept to tell a real send from an emptied cart: with the cart empty afterwards, numbers
        // still the same mean nothing was sent, while changed numbers mean a request went out.
        const QStringList sentBefore = Orders->lastRequestNumbers();
        Orders->cmdSave_Click();
        // A send refused for a patient moved since the chart read the room
        // empties the cart with nothing sent: whoever chose to send it reads
        // that it was not, before the chart goes.
        if (!Orders->hasUnsentRows() && Orders->lastRequestNumbers() == sentBefore)
            MsgBox(QStringLiteral("The request(s) for ") + PatientName().trimmed() + QStringLiteral(" were not sent.") + vbCrLf
                       + QStringLiteral("Please open the patient's chart again and enter them there."),
                   vbExclamation, QStringLiteral("Notification"));
    }
    return gMessageAnswer;
}

void frmFinal::cmdExit_Click()
{
    // Comes before the question, so a user who then answers no stays in the chart with the
    // requests already sent.
    Send_UnsentRequests();
    if (MsgBox(QStringLiteral("Go back to patient list?"), vbQuestion | vbYesNo, QStringLiteral("Confirmation")) != vbYes)
        return;
    Unload();
    patientListLink().returnFromChart();
}

void frmFinal::Form_Unload(bool& cancel)
{
    Q_UNUSED(cancel);
    // From here on the accessors answer empty numbers, so nothing can be charged to the patient
    // just closed.
    m_own = {};
    // The examination lists work on this chart's order cart, so they close along with it.
    for (frmExamList* list : ExamLists())
        if (list->isLoaded())
            list->Unload();
}

// A chart whose patient name begins with a blank holds no patient to close.
void frmFinal::Close_Chart()
{
    if (txtPatient->text().startsWith(QLatin1Char(' ')))
        return;
    // The discharge menu is found by its class name as text. Renaming that class would still
    // compile, but the menu would then stay open here.
    for (Form* f : Forms::loaded())
        if (qstrcmp(f->metaObject()->className(), "frmDischargeMenu") == 0)
            f->Unload();
    Unload();
}

void frmFinal::Close_ChartStopTimer()
{
    if (txtPatient->text().startsWith(QLatin1Char(' ')))
        return;
    // A patient load still waiting is dropped before the window closes.
    Timer1->stop();
    Close_Chart();
}

// When the component cannot be made, the user is told, the chart is unloaded and the answer is
// null. The caller has to test for null and leave the chart's controls alone after it.
Component* frmFinal::Create_Object(const QString& ProgID, const QString& ServerName)
{
    Q_UNUSED(ServerName);
    if (Component* c = components::create(ProgID))
        return c;
    components::creationMessage(ProgID);
    Unload();
    return nullptr;
}

void frmFinal::Close_ForNewPatient()
{
    if (!isLoaded())
        return;
    // Only sending is offered, with no way to stay: whatever the answer, the chart closes to make
    // room for the next patient.
    Send_UnsentRequests();
    Unload();
}

void frmFinal::tmrPrecautions_Timer()
{
    if (isLoaded())
        CheckPrecautions();
}

void frmFinal::tmrBlinkPrecautions_Timer()
{
    // BlinkStep carries the state from one tick to the next, 50 milliseconds apart; Form_Load
    // starts it at 0.
    if (isLoaded())
        Blink_Precautions(cmdPrecautions, BlinkStep);
}

void frmFinal::cmdPrecautions_Click()
{
    form<frmPrecautions>().Show(vbModal);
    form<frmPrecautions>().Unload();
    // The dialog is modal, so this runs after it closes and shows a change made there without
    // waiting for the next minute's check.
    tmrPrecautions_Timer();
}

// Puts the capital in itself and answers true, so that eventFilter drops the key as typed: a typed
// "a" becomes "A". Keys without text, digits and capitals answer false and reach the box
// unchanged.
bool frmFinal::txtPatient_KeyPress(QKeyEvent* key)
{
    if (key->text().isEmpty() || key->text() == key->text().toUpper())
        return false;
    txtPatient->insert(key->text().toUpper());
    return true;
}

// The window sees every key first: an apostrophe never reaches a box.
bool frmFinal::Form_KeyPress(const QKeyEvent* key)
{
    return Is_SwallowedKey(key);
}

// Enter in a box moves on as Tab would; true when the key was Enter.
bool frmFinal::Enter_ToNextField(QWidget* box, const QKeyEvent* key)
{
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    // sendEvent delivers the key before it returns, so the event may live on the stack; a posted
    // event would have to be allocated.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &tab);
    return true;
}

// A true answer ends the key's way here. The chart's function keys are tried first, then the
// swallowed keys, then the capitals of the name box; a key that none of them takes goes to the
// base class.
bool frmFinal::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() >= Qt::Key_F1 && key->key() <= Qt::Key_F12) {
            int code = key->key();
            Form_KeyDown(code, int(key->modifiers()));
            if (code == 0)
                return true;
        }
        if (Form_KeyPress(key))
            return true;
        if (watched == txtPatient.data() && txtPatient_KeyPress(key))
            return true;
    }
    return Form::eventFilter(watched, event);
}

void frmFinal::MouseWheelSetup()
{
    Hook_MouseWheel(window());
}

void frmFinal::MousewheelUnload()
{
    Unhook_MouseWheel(window());
}

void frmFinal::MouseWheel(int MouseKeys, int Rotation, int Xpos, int Ypos)
{
    Scroll_GridsUnderPoint(window(), MouseKeys, Rotation, Xpos, Ypos);
}

// A snapshot gathered from three places: the numbers from m_own, the shown particulars from the
// header's boxes, and what the header's load answered from m_own.header. It does not follow later
// changes, so callers ask again when they need the present state. With no header it is empty.
ChargePatient frmFinal::Charge_Patient() const
{
    ChargePatient p;
    if (!Header)
        return p;
    const PatientHeader& h = *Header;
    auto text = [](const QLineEdit* box) { return box ? box->text() : QString(); };
    p.txtPatient = text(h.txtPatient);
    p.txtDoctor1 = text(h.txtDoctor1);
    p.txtDoctor2 = text(h.txtDoctor2);
    p.txtDoctor3 = text(h.txtDoctor3);
    p.txtId = AdmissionNumber();
    p.txtPno = HospitalNumber();
    p.txtDateAdmitted = text(h.txtDateAdmitted);
    p.txtDateDischarged = text(h.txtDateDischarged);
    p.txtDob = text(h.txtDob);
    p.txtRoom = text(h.txtRoom);
    p.txtAge = text(h.txtAge);
    p.txtSex = text(h.txtSex);
    p.txtBloodType = text(h.txtBloodType);
    p.txtStatus = text(h.txtStatus);
    p.txtAdiet = text(h.txtAdiet);
    p.txtDiagnosis = text(h.txtDiagnosis);
    p.Philhealth = h.lblPhilhealth1 ? h.lblPhilhealth1->text().trimmed() : QString();
    p.PatientType = PatientType();
    p.Membership = m_own.header.membership;
    p.CompanyName = m_own.companyName;
    p.AdmType = m_own.header.admType;
    // Taken from the patient list by SetPatientNumbers, and empty when the list named another
    // patient at that moment.
    p.PatientPayClass = m_own.payClass;
    p.RoomClass = m_own.header.roomClass;
    p.AttendingDoctorCode = m_own.header.attendingDoctor;
    return p;
}
