#include "mainwindow/mdiORMenu.h"
#include "mainwindow/frmInfo.h"
#include "schedule/frmSchedule.h"
#include "shared/frmCSFDoctors.h"
#include "assessments/frmAssessmentEntry.h"
#include "charges/frmChargeSlipVerification.h"
#include "charges/frmMarkupSettings.h"
#include "charges/frmStockMonitoring.h"
#include "charges/frmTagORProcedures.h"
#include "clientrecords/frmCVORPatients.h"
#include "components/clsCurrentuser.h"
#include "components/clsSOA.h"
#include "examrequests/frmReprintLabForm.h"
#include "nursingdocs/nursingdocuments.h"
#include "receivables/frmRecievable.h"
#include "results/frmPatientLabResultReceived.h"
#include "shared/frmTransaction_UserValidation.h"
#include "shared/frmUserRights.h"
#include "shared/frmUserLogs.h"
#include "shared/modReports.h"

#include "components/clsChargeSlip.h"
#include "components/clsCodeSearch.h"
#include "components/clsDrug.h"
#include "components/clsICDCodeSearch.h"
#include "components/clsIssuedMedicines.h"
#include "components/clsKeyPress.h"
#include "components/clsListDrugs.h"
#include "components/clsListGeneric.h"
#include "components/clsPatientHeader.h"
#include "components/clsRVS.h"
#include "components/clsRequest.h"
#include "components/clsSorvenna.h"
#include "components/registry.h"
#include "mainwindow/frmAdmittedPatients.h"
#include "mainwindow/frmSearch.h"
#include "mainwindow/frmSplash.h"
#include "platform/db/connection.h"
#include "platform/media/agent.h"
#include "platform/media/sound.h"
#include "platform/ui/flexgrid.h"
#include "results/frmAutoPrint.h"
#include "results/frmForLabRelease.h"
#include "results/frmPanicValues.h"
#include "results/frmRevokedRequests.h"
#include "schedule/frmCommunicationSchedule.h"
#include "shared/clsSettings.h"
#include "shared/globals.h"
#include "shared/modCommon.h"
#include "shared/modHospitalInfo.h"
#include "shared/modUserRights.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QLockFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTime>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVersionNumber>

namespace {

const QString kMerlin = QStringLiteral("merlin");

// Colours are written the way the design wrote them: 0xBBGGRR.
QColor bgr(unsigned v)
{
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

// The platform's menu background (the design's system colour 4).
QColor systemMenuColour()
{
    return QApplication::palette().color(QPalette::Window);
}

// Pulse colours of the four pulsing buttons, step 0 to 11.
const unsigned kPulseCommunication[12] = {0xC0FFFF, 0x80FFFF, 0x00FFFF, 0x00C0C0, 0x008080, 0x004040,
                                          0x004040, 0x008080, 0x00C0C0, 0x00FFFF, 0x80FFFF, 0xC0FFFF};
const unsigned kPulseRevoked[12] = {0x00FFFF, 0x80FFFF, 0xC0FFFF, 0xC0E0FF, 0x80C0FF, 0x0080FF,
                                    0x0080FF, 0x80C0FF, 0xC0E0FF, 0xC0FFFF, 0x80FFFF, 0x00FFFF};
const unsigned kPulsePanic[12] = {0xC0C0FF, 0xB0B0FF, 0xA0A0FF, 0x8080FF, 0x4040FF, 0x0000FF,
                                  0x0000FF, 0x4040FF, 0x8080FF, 0xA0A0FF, 0xB0B0FF, 0xC0C0FF};
const unsigned kPulseLab[12] = {0xC0C0FF, 0xC0C0FF, 0x8080FF, 0x8080FF, 0x8080FF, 0x8080FF,
                                0x0000C0, 0x0000C0, 0x000080, 0x000080, 0x000040, 0x000040};

// The version as major.minor.revision.
QString programVersion()
{
    const QVersionNumber v = QVersionNumber::fromString(QStringLiteral(QUILLMERE_VERSION));
    return QStringLiteral("%1.%2.%3").arg(v.majorVersion()).arg(v.minorVersion()).arg(v.microVersion());
}

QString& lockPathSlot()
{
    static QString path;
    return path;
}

// Runs one step of a handler that goes on after errors: a failure shows
// the common error message. False when the step failed.
template <class F>
bool step(F&& f)
{
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        Show_Error(e);
    }
    return false;
}

// One item of the menu bar: its parent (empty for the bar), its design
// name, caption and design state.
struct MenuItem {
    const char* parent;
    const char* name;
    const char* caption;
    bool visible;
    bool enabled;
    bool submenu;
};

constexpr bool shown = true, hidden = false, on = true, off = false, sub = true, cmd = false;

const MenuItem kMenus[] = {
    {"", "mnuFile", "&File", shown, on, sub},
    {"mnuFile", "mnuOpen", "&Open", hidden, on, cmd},
    {"mnuFile", "mnuBuild", "Build OR Rooms", shown, on, cmd},
    {"mnuFile", "mnuChargeSlip", "Charge Slip Setting", hidden, on, cmd},
    {"mnuFile", "mnuListOfPatientLabResultReceived", "List of Patient Lab Result Received", shown, on, cmd},
    {"mnuFile", "mnuMarkUp", "Mark Up Settings", shown, on, cmd},
    {"mnuFile", "mnuTagProcedures", "Tag Procedures", shown, on, cmd},
    {"mnuFile", "mnuUserLogs", "User Logs", shown, on, cmd},
    {"mnuFile", "mnuUser", "User Settings", shown, on, cmd},

    {"", "mnuReports", "R&eports", shown, on, sub},
    {"mnuReports", "mnuCVORCensus", "CVOR Census Report", hidden, on, cmd},
    {"mnuReports", "mnuEquipment", "Equipment Charges (EQ)", shown, on, cmd},
    {"mnuReports", "mnuDetailed", "Income Report (Detailed)", shown, on, cmd},
    {"mnuReports", "mnuSummary", "Income Report (Summary)", shown, on, cmd},
    {"mnuReports", "mnuDetailedBRIX", "Income Report (Detailed)", shown, on, sub},
    {"mnuDetailedBRIX", "mnuProcedureCount", "New Format", shown, on, cmd},
    {"mnuDetailedBRIX", "mnuOldFormatIncomeDetailed", "Old Format", shown, on, cmd},
    {"mnuReports", "mnuSummaryBRIX", "Income Report (Summary)", shown, on, sub},
    {"mnuSummaryBRIX", "mnuBRIXIncomeReport", "New Format", shown, on, cmd},
    {"mnuSummaryBRIX", "mnuOldFormatIncomeSummary", "Old Format", shown, on, cmd},
    {"mnuReports", "mnuPriceList", "Price List", hidden, on, cmd},
    {"mnuReports", "mnuMedsSummary", "Post Charged Meds Summary", shown, on, cmd},
    {"mnuReports", "mnuPxOperation", "Patients with Operation (Post Charges)", shown, on, sub},
    {"mnuPxOperation", "mnuPerDate", "Group by Date", shown, on, cmd},
    {"mnuPxOperation", "mnuPerDoctor", "Group by Doctor", shown, on, cmd},
    {"mnuPxOperation", "mnuPerPatient", "Group by Patient Type (PHIC/Non-PHIC)", shown, on, cmd},
    {"mnuPxOperation", "mnuPerProcedure", "Group by Procedure", shown, on, cmd},
    {"mnuReports", "mnuLedger", "Patient's Ledger", shown, off, cmd},
    {"mnuReports", "mnuPxCSSR", "Patient's CSSR Ledger", shown, on, cmd},
    {"mnuReports", "mnuAudit", "Audit Report", shown, on, cmd},
    {"mnuReports", "mnuCensusOrig", "Monthly Census Report", shown, on, cmd},
    {"mnuReports", "mnuORCensus", "Census Report", shown, on, sub},
    {"mnuORCensus", "mnuCensusHMO", "HMO Patients", shown, on, sub},
    {"mnuCensusHMO", "mnuCensusDetailed", "Detailed", shown, on, cmd},
    {"mnuCensusHMO", "mnuCensusSummary", "Summary", shown, on, cmd},
    {"mnuORCensus", "mnuCensusAll", "All Patients", shown, on, sub},
    {"mnuCensusAll", "mnuCensusAllDetailed", "Detailed", shown, on, cmd},
    {"mnuCensusAll", "mnuCensusAllSummary", "Summary", shown, on, cmd},
    {"mnuReports", "mnuMonthly", "Monthly Report", shown, on, cmd},
    {"mnuReports", "mnuCSFTemplate", "PhilHealth CSF Template", hidden, on, cmd},
    {"mnuReports", "mnuPhilhealth", "PhilHealth LogBook", hidden, off, cmd},
    {"mnuReports", "mnuScheduleofoperations", "Schedule of Operations", shown, on, cmd},
    {"mnuReports", "mnuORMandatory", "OR Mandatory Report", hidden, on, cmd},
    {"mnuReports", "mnuORReport", "OR Report", shown, on, cmd},
    {"mnuReports", "mnuORLogbook", "OR Logbook", shown, on, cmd},
    {"mnuReports", "mnuORCases", "OR Room Cases", hidden, on, sub},
    {"mnuORCases", "mnuMonthlyORRoomCases", "Monthly", shown, on, cmd},
    {"mnuORCases", "mnuYearlyORRoomCases", "Yearly", shown, on, cmd},
    {"mnuReports", "mnuTopCases", "OR Top Cases", hidden, on, cmd},
    {"mnuReports", "mnuNSD", "NSD LogBook", hidden, on, cmd},
    {"mnuReports", "mnuDOH", "DOH LogbBook ", hidden, on, cmd},
    {"mnuReports", "mnuStat", "Statistical Report", shown, on, cmd},
    {"mnuReports", "mnuAdmCensus", "Admission Census", hidden, on, cmd},
    {"mnuReports", "mnuCash", "Cash Basis", hidden, on, cmd},
    {"mnuReports", "mnuTimeNMotion", "Time and Motion (OR-DR)", hidden, on, cmd},
    {"mnuReports", "mnuYearlyIncome", "Yearly Income Report (OR-DR)", hidden, on, cmd},
    {"mnuReports", "mnuAMPickUp", "List of Lab AM Pick-UP", hidden, on, cmd},
    {"mnuReports", "mnuStocksMonitoring", "Stocks Monitoring", shown, on, cmd},
    {"mnuReports", "mnuProcCatRep", "Procedure By Category Report", shown, on, cmd},

    {"", "mnuAssessment", "&Assessment Entry", hidden, off, cmd},

    {"", "mnuInquiry", "&Inquiry", shown, on, sub},
    {"mnuInquiry", "mnuSpecialTreatment", "Consent for Special Treatment", hidden, on, cmd},
    {"mnuInquiry", "mnuSterilizationConsent", "Consent for Sterilization Procedure", hidden, on, cmd},
    {"mnuInquiry", "mnuSurgicalTreatment", "Consent for Surgical Treatment", hidden, on, cmd},
    {"mnuInquiry", "mnuConsentTreatment", "Consent for Treatment", hidden, on, cmd},
    {"mnuInquiry", "mnuFluid", "Fluid Intake and Output", hidden, on, cmd},
    {"mnuInquiry", "mnuHourlyMonitoring", "Hourly Monitoring Sheet", hidden, on, cmd},
    {"mnuInquiry", "mnuLabChemistry", "Laboratory Chemistry Result", hidden, on, cmd},
    {"mnuInquiry", "mnuLabHematology", "Laboratory Hematology Result", hidden, on, cmd},
    {"mnuInquiry", "mnuLabImmunoSerology", "Laboratory Immuno/Serology Result", hidden, on, cmd},
    {"mnuInquiry", "mnuLabMicrobiology", "Laboratory Microbiology Result", hidden, on, cmd},
    {"mnuInquiry", "mnuLabMicroscopic", "Laboratory Microscopic Result", hidden, on, cmd},
    {"mnuInquiry", "mnuLRForm", "Labor Room Form", hidden, on, cmd},
    {"mnuInquiry", "mnuMSSReferral", "MSS Referral", hidden, on, cmd},
    {"mnuInquiry", "mnuORSchedEntry", "New OR Schedule", shown, on, cmd},
    {"mnuInquiry", "mnuPreOp", "Nurse Pre-operative Checklist", hidden, on, cmd},
    {"mnuInquiry", "mnuOperativeTechnique", "Operative Technique", hidden, on, cmd},
    {"mnuInquiry", "mnuDischargeNoticeStatus", "Patient Discharge Notice Status", shown, on, cmd},
    {"mnuInquiry", "mnuPDS", "Patient Data Sheet", shown, on, cmd},
    {"mnuInquiry", "mnuInfo", "Personal Info", shown, off, cmd},
    {"mnuInquiry", "mnuCF4", "PhilHealth CF4 Entry", hidden, on, cmd},
    {"mnuInquiry", "mnuCSF", "PhilHealth CSF", hidden, on, cmd},
    {"mnuInquiry", "mnuPreAnesFirst", "Pre-Anesthetic Evaluation (First Page)", hidden, on, cmd},
    {"mnuInquiry", "mnuReprintLab", "Reprint Laboratory Request Form", hidden, on, cmd},
    {"mnuInquiry", "mnuRS", "Request Status", shown, off, cmd},
    {"mnuInquiry", "mnuResultDischarge", "Result Entry (Discharge Entry)", shown, on, cmd},
    {"mnuInquiry", "mnuCountingSheet", "Sponge, Intrument and Needle Counting Sheet", hidden, on, cmd},
    {"mnuInquiry", "mnuSSC", "Surgical Safety Checklist", hidden, on, cmd},
    {"mnuInquiry", "mnuCVOR", "Tag as CVOR/RR Patient", hidden, on, cmd},
    {"mnuInquiry", "mnuSOA", "View Statement of Account", hidden, on, cmd},
    {"mnuInquiry", "mnuWHOSurgicalSafety", "WHO Surgical Safety Checklist", hidden, on, cmd},

    {"", "mnuSchedule", "Operation &Schedule ", shown, on, cmd},
    {"", "mnuRecvbles", "&Receivable Update", shown, on, cmd},
    {"", "mnuWindow", "&Window", shown, on, sub},
    {"mnuWindow", "mnuWindowBar0", "", shown, on, cmd},
    {"", "mnuListDischargeNotice", "&List Discharge Notices", shown, on, cmd},
    {"", "mnuBuildFile", "&Build OR Package", hidden, off, cmd},
    {"", "mnuOperationFn", "&Operation Functions", hidden, on, sub},
    {"mnuOperationFn", "mnuConfirm", "Confirm", shown, on, cmd},
    {"mnuOperationFn", "mnuRevoke", "Revoke", shown, on, cmd},
    {"", "mnuExit", "&Exit", shown, on, sub},
    {"mnuExit", "mnuExitApps", "Exit Application", shown, on, cmd},
};

// Toolbar buttons: caption, key, tooltip.
struct ToolButton {
    const char* caption;
    const char* key;
    const char* tip;
};
const ToolButton kToolButtons[] = {
    {"Patient List           ", "Open", "Patient List"},
    {"View Reports", "Report", "View Reports"},
    {"Exit Application    ", "Exit", "Exit Application"},
    {"Clinical Operation", "Operation", "Clinical Operation"},
    {"Build OR Packages", "Build", "Build OR Packages"},
    {"RUV List", "RUV", "RUV List"},
};
const ToolButton kReportMenu[] = {
    {"Audit Report", "Audit", ""},
    {"Monthly Report", "Month", ""},
    {"Statistical Report", "Statistics", ""},
    {"OR Stockcard", "Stockcard", ""},
};

// The main window's frame: closing it by its frame unloads the form.
class MainFrame : public QMainWindow {
public:
    MainFrame() { setAttribute(Qt::WA_QuitOnClose, false); }
};

} // namespace

// ---------------------------------------------------------------------------

mdiORMenu::mdiORMenu() = default;
mdiORMenu::~mdiORMenu() = default;

mdiORMenu::Neighbours& mdiORMenu::neighbours()
{
    static Neighbours n = [] {
        Neighbours d;
        d.dischargeNoticeList = [](QString&) { return false; };
        d.clearPatient = [](const QString&) {};
        d.operationsIndex = [](const QString&, const QString&) {};
        d.showReport = [](const QString& path, const QVariantList& params, const QString& title) {
            Open_Report(path, params);
            Show_Report(false, title, false, false, false);
        };
        d.reportCommand = [](const QString&) {};
        d.schedule = [](bool forPatient, const QString& hospNum, const QString& idNum, const QString&) {
            frmSchedule& s = form<frmSchedule>();
            if (forPatient) {
                s.SetHospNum(hospNum);
                s.SetIDNum(idNum);
            }
            s.Show(vbModal);
        };
        d.buildORRooms = [] {};
        d.csfDoctors = [](int mode) {
            frmCSFDoctors& dlg = form<frmCSFDoctors>();
            dlg.Mode = qint16(mode);
            dlg.Show(vbModal);
        };
        return d;
    }();
    return n;
}

QString mdiORMenu::instanceLockPath()
{
    if (!lockPathSlot().isEmpty())
        return lockPathSlot();
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return dir + QStringLiteral("/quillmere.lock");
}

void mdiORMenu::setInstanceLockPath(const QString& path)
{
    lockPathSlot() = path;
}

QWidget* mdiORMenu::createWindow()
{
    return new MainFrame;
}

// --- controls ---------------------------------------------------------------

void mdiORMenu::buildControls(QWidget* window)
{
    auto* w = static_cast<QMainWindow*>(window);
    w->setWindowTitle(QStringLiteral("Halvora - Operating Room"));
    w->resize(1024, 720);

    MDIArea = addControl<QMdiArea>(w, "MDIArea");
    w->setCentralWidget(MDIArea);
    Forms::setMdiArea(MDIArea);

    buildMenus(w);
    buildToolbar(w);
    buildAlertRow(w);
    buildStatusBar(w);

    // The next charge-slip number, kept at the window's right edge.
    Picture2 = addControl<QWidget>(w, "Picture2");
    auto* row = new QHBoxLayout(Picture2);
    row->setContentsMargins(6, 2, 6, 2);
    lblCS0 = addControl<QLabel>(Picture2, "lblCS0");
    lblCS0->setText(QStringLiteral("Next Charge Slip #"));
    lblCS1 = addControl<QLabel>(Picture2, "lblCS1");
    lblCS1->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; }"));
    row->addWidget(lblCS0);
    row->addWidget(lblCS1);
    Picture2->setFixedSize(220, 26);

    Agent1 = new media::AgentControl(w);
    Agent1->setObjectName(QStringLiteral("Agent1"));
    connect(Agent1, &media::AgentControl::DblClick, this, &mdiORMenu::Agent1_DblClick);

    buildTimers(w);

    if (QScreen* screen = QGuiApplication::primaryScreen())
        connect(screen, &QScreen::availableGeometryChanged, this, &mdiORMenu::SysInfo1_DisplayChange);
}

void mdiORMenu::buildMenus(QMainWindow* w)
{
    QMenuBar* bar = w->menuBar();
    bar->setObjectName(QStringLiteral("MenuBar"));
    QHash<QString, QMenu*> menus;
    for (const MenuItem& m : kMenus) {
        const QString name = QString::fromLatin1(m.name);
        const QString caption = QString::fromUtf8(m.caption);
        QMenu* parent = *m.parent ? menus.value(QString::fromLatin1(m.parent)) : nullptr;
        QAction* action = nullptr;
        if (m.submenu) {
            QMenu* menu = parent ? parent->addMenu(caption) : bar->addMenu(caption);
            menu->setObjectName(name + QStringLiteral("Menu"));
            menus.insert(name, menu);
            action = menu->menuAction();
        } else {
            action = parent ? parent->addAction(caption) : bar->addAction(caption);
            connect(action, &QAction::triggered, this, [this, name] { onMenu(name); });
        }
        action->setObjectName(name);
        action->setVisible(m.visible);
        action->setEnabled(m.enabled);
    }
    if (QMenu* windows = menus.value(QStringLiteral("mnuWindow")))
        connect(windows, &QMenu::aboutToShow, this, &mdiORMenu::fillWindowMenu);
}

void mdiORMenu::fillWindowMenu()
{
    QMenu* menu = window() ? window()->findChild<QMenu*>(QStringLiteral("mnuWindowMenu")) : nullptr;
    if (!menu || !MDIArea)
        return;
    for (QAction* a : menu->actions())
        if (a->property("windowList").toBool())
            menu->removeAction(a), a->deleteLater();
    const auto subs = MDIArea->subWindowList();
    for (int i = 0; i < subs.size(); ++i) {
        QMdiSubWindow* sub = subs.at(i);
        QAction* a = menu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(sub->windowTitle()));
        a->setProperty("windowList", true);
        a->setCheckable(true);
        a->setChecked(sub == MDIArea->activeSubWindow());
        QPointer<QMdiSubWindow> target(sub);
        connect(a, &QAction::triggered, this, [this, target] {
            if (target && MDIArea)
                MDIArea->setActiveSubWindow(target);
        });
    }
}

void mdiORMenu::buildToolbar(QMainWindow* w)
{
    Toolbar1 = addControl<QToolBar>(w, "Toolbar1");
    Toolbar1->setMovable(false);
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    w->addToolBar(Qt::TopToolBarArea, Toolbar1);
    for (const ToolButton& b : kToolButtons) {
        const QString key = QString::fromLatin1(b.key);
        auto* button = new QToolButton(Toolbar1);
        button->setObjectName(QStringLiteral("Toolbar1_") + key);
        button->setText(QString::fromLatin1(b.caption));
        button->setToolTip(QString::fromLatin1(b.tip));
        button->setProperty("Key", key);
        connect(button, &QToolButton::clicked, this, [this, key] { Toolbar1_ButtonClick(key); });
        if (key == QLatin1String("Report")) {
            auto* menu = new QMenu(button);
            menu->setObjectName(QStringLiteral("Toolbar1_ReportMenu"));
            for (const ToolButton& r : kReportMenu) {
                const QString rkey = QString::fromLatin1(r.key);
                QAction* a = menu->addAction(QString::fromLatin1(r.caption));
                a->setObjectName(QStringLiteral("Toolbar1_Report_") + rkey);
                connect(a, &QAction::triggered, this, [this, rkey] { Toolbar1_ButtonMenuClick(rkey); });
            }
            button->setMenu(menu);
            button->setPopupMode(QToolButton::MenuButtonPopup);
        }
        // "Clinical Operation" waits for a patient row.
        if (key == QLatin1String("Operation"))
            button->setEnabled(false);
        Toolbar1->addWidget(button);
    }
}

void mdiORMenu::buildAlertRow(QMainWindow* w)
{
    // One row of alert indicators under the toolbar, each hidden until its
    // poll finds something.
    auto* bar = new QToolBar(w);
    bar->setObjectName(QStringLiteral("AlertBar"));
    bar->setMovable(false);
    bar->setFloatable(false);
    w->addToolBar(Qt::TopToolBarArea, bar);
    // The indicators live in a plain row, so that showing and hiding one is
    // the widget's own business.
    auto* row = new QWidget(bar);
    row->setObjectName(QStringLiteral("AlertRow"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(4);
    bar->addWidget(row);
    auto button = [&](const char* name, const QString& caption, const QString& tip, const QColor& colour) {
        auto* b = addControl<QToolButton>(row, name);
        b->setText(caption);
        b->setToolTip(tip);
        b->setFixedSize(45, 39); // 675 x 585 twips
        setBackColor(b, colour);
        layout->addWidget(b);
        b->setVisible(false);
        return b;
    };
    cmdRequestSched = button("cmdRequestSched", QStringLiteral("OR"), QStringLiteral("Requests for Operation Schedule"),
                             systemMenuColour());
    cmdAdmissions = button("cmdAdmissions", QStringLiteral("ADM"), QStringLiteral("Admitted Patients w/ Scheduled Operation"),
                           bgr(0xFFFFFF));
    cmdRevokedRequests = button("cmdRevokedRequests", QStringLiteral("R"),
                                QStringLiteral("There are available Patient(s) ready to be Discharge!"), bgr(0x00FFFF));
    cmdCommunication = button("cmdCommunication", QStringLiteral("PRN"),
                              QStringLiteral("There are available verified result(s) for printing! Click to view the results...."),
                              bgr(0x004040));
    cmdPanicLab = button("cmdPanicLab", QStringLiteral("!"), QStringLiteral("Laboratory Results with Panic Values"), bgr(0x0000FF));
    txtPanic = addControl<QLineEdit>(row, "txtPanic");
    txtPanic->setText(QStringLiteral("Panic Value Results"));
    txtPanic->setReadOnly(true);
    txtPanic->setFixedWidth(150);
    txtPanic->setStyleSheet(QStringLiteral("QLineEdit { color: red; background: palette(button); }"));
    txtPanic->installEventFilter(this);
    layout->addWidget(txtPanic);
    txtPanic->setVisible(false);
    cmdLabHasResults = button("cmdLabHasResults", QStringLiteral("L"),
                              QStringLiteral("There are available patients to be acknowledged."), bgr(0xC0C0FF));
    layout->addStretch();

    connect(cmdRequestSched, &QToolButton::clicked, this, [this] {
        cmdRequestSched_Click();
        cmdRequestSched_MouseUp();
    });
    connect(cmdAdmissions, &QToolButton::clicked, this, &mdiORMenu::cmdAdmissions_Click);
    connect(cmdRevokedRequests, &QToolButton::clicked, this, &mdiORMenu::cmdRevokedRequests_Click);
    connect(cmdCommunication, &QToolButton::clicked, this, &mdiORMenu::cmdCommunication_Click);
    connect(cmdPanicLab, &QToolButton::clicked, this, &mdiORMenu::cmdPanicLab_Click);
    connect(cmdLabHasResults, &QToolButton::clicked, this, &mdiORMenu::cmdLabHasResults_Click);
}

void mdiORMenu::buildStatusBar(QMainWindow* w)
{
    StbEr = addControl<QStatusBar>(w, "StbEr");
    w->setStatusBar(StbEr);
    m_panels.clear();
    const QStringList design{QStringLiteral("USER'S INITIAL "), QStringLiteral("User"), QStringLiteral("Menu"),
                             QStringLiteral("CAPS"), QStringLiteral("NUM"), QString(), QString(), QStringLiteral("Server Name")};
    for (int i = 0; i < design.size(); ++i) {
        auto* panel = new QLabel(design.at(i), StbEr);
        panel->setObjectName(QStringLiteral("StbErPanel%1").arg(i + 1));
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        StbEr->addWidget(panel, i == 2 ? 1 : 0);
        m_panels << panel;
    }
    // The workstation's time in panel 6.
    auto* clock = new QTimer(StbEr);
    clock->setObjectName(QStringLiteral("StbErClock"));
    auto tick = [this] {
        if (m_panels.size() >= 6)
            m_panels.at(5)->setText(QLocale::system().toString(QTime::currentTime(), QLocale::ShortFormat));
    };
    connect(clock, &QTimer::timeout, this, tick);
    tick();
    clock->start(1000);
}

void mdiORMenu::buildTimers(QWidget* w)
{
    auto timer = [&](const char* name, int interval, void (mdiORMenu::*handler)()) {
        auto* t = new QTimer(w);
        t->setObjectName(QString::fromLatin1(name));
        t->setInterval(interval);
        connect(t, &QTimer::timeout, this, handler);
        return t;
    };
    Timer1 = timer("Timer1", 1000, &mdiORMenu::Timer1_Timer);
    Timer2 = timer("Timer2", 5000, &mdiORMenu::Timer2_Timer);
    tmrScheds = timer("tmrScheds", 0, &mdiORMenu::tmrScheds_Timer); // given 500 when armed
    tmrAdmissions = timer("tmrAdmissions", 5000, &mdiORMenu::tmrAdmissions_Timer);
    tmrComm = timer("tmrComm", 5000, &mdiORMenu::tmrComm_Timer);
    tmrButton = timer("tmrButton", 50, &mdiORMenu::tmrButton_Timer);
    tmrLBAbnormal = timer("tmrLBAbnormal", 30000, &mdiORMenu::tmrLBAbnormal_Timer);
    // On in the design; held back until start-up decides, so that it cannot
    // poll while the log-in dialog is still open.
    tmrLabResults = timer("tmrLabResults", 5000, &mdiORMenu::tmrLabResults_Timer);
    tmrNotice = timer("tmrNotice", 60000, &mdiORMenu::tmrNotice_Timer);
    tmrRevokedRequests = timer("tmrRevokedRequests", 60000, &mdiORMenu::tmrRevokedRequests_Timer);
    tmrPlayPanicValue = timer("tmrPlayPanicValue", 5000, &mdiORMenu::tmrPlayPanicValue_Timer);
    tmrMerlin = timer("tmrMerlin", 15000, &mdiORMenu::tmrMerlin_Timer);
}

void mdiORMenu::fitBackground()
{
    if (!MDIArea || m_background.isNull())
        return;
    const QSize area = MDIArea->size().expandedTo(QSize(1, 1));
    MDIArea->setBackground(QBrush(m_background.scaled(area, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation)));
}

bool mdiORMenu::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == MDIArea && event->type() == QEvent::Resize)
        fitBackground();
    if (watched == txtPanic && event->type() == QEvent::MouseButtonRelease) {
        txtPanic_Click();
        return true;
    }
    return Form::eventFilter(watched, event);
}

// --- accessors -------------------------------------------------------------------

QAction* mdiORMenu::menuItem(const QString& name) const
{
    return window() ? window()->findChild<QAction*>(name) : nullptr;
}

QString mdiORMenu::StbErPanel(int index) const
{
    if (!window() || index < 1 || index > m_panels.size())
        return {};
    return m_panels.at(index - 1)->text();
}

QToolButton* mdiORMenu::toolbarButton(const QString& key) const
{
    return Toolbar1 ? Toolbar1->findChild<QToolButton*>(QStringLiteral("Toolbar1_") + key) : nullptr;
}

void mdiORMenu::Enable_PatientMenus(bool enabled)
{
    for (const char* name : {"mnuInfo", "mnuLedger", "mnuRS"})
        if (QAction* a = menuItem(QString::fromLatin1(name)))
            a->setEnabled(enabled);
}

QColor mdiORMenu::BackColor(const QWidget* control)
{
    return control ? control->property("BackColor").value<QColor>() : QColor();
}

void mdiORMenu::setBackColor(QWidget* control, const QColor& colour)
{
    if (!control)
        return;
    control->setProperty("BackColor", colour);
    control->setStyleSheet(QStringLiteral("QToolButton { background-color: %1; border: 1px solid #606060; }").arg(colour.name()));
}

void mdiORMenu::switchOn(QTimer* t)
{
    // A timer that is already on keeps its count, as switching it on again
    // would not restart it.
    if (t && !t->isActive())
        t->start();
}

// --- start-up ----------------------------------------------------------------------

void mdiORMenu::Form_Load()
{
    startUp();
}

bool mdiORMenu::acquireInstanceLock()
{
    auto lock = std::make_unique<QLockFile>(instanceLockPath());
    // Never stale by age: only a lock whose process is gone is taken over,
    // so a crashed instance does not block the next start.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return false;
    m_instanceLock = std::move(lock);
    return true;
}

bool mdiORMenu::startUp()
{
    // 1. Single instance.
    if (!acquireInstanceLock()) {
        MsgBox(QStringLiteral("Quillmere is already running."), vbCritical, QStringLiteral("Notification"));
        Unload();
        return false;
    }
    // 2.
    gStartupComplete = false;

    // 3. The current-user component.
    m_user = Create_As<CurrentUserComponent>(QStringLiteral("Halvora_User.clsCurrentuser"));
    if (!m_user) {
        Unload();
        return false;
    }
    m_components << m_user.data();

    // 4. Log-in; a failed read of Connected counts as a failed log-in.
    bool connected = false;
    step([&] {
        m_user->setPasswordDeptCode(QStringLiteral("29"));
        m_user->sethwndParentForm(window());
        m_user->showmain();
    });
    step([&] { connected = m_user->Connected(); });
    if (!connected) {
        MsgBox(QStringLiteral("Login failed."), vbCritical, QStringLiteral("Warning"));
        Unload();
        return false;
    }

    // 5 and 6. The two files beside the program.
    if (!Load_AgentCharacter()) {
        MsgBox(QStringLiteral("There's something wrong with the assistant character Merlin.") + vbCrLf + vbCrLf
                   + QStringLiteral("Please make sure he's not missing."),
               vbCritical, QStringLiteral("Warning"));
        Unload();
        return false;
    }
    if (!Load_BackgroundPicture()) {
        MsgBox(QStringLiteral("The file 'Main Menu1.jpg' is missing.") + vbCrLf + vbCrLf
                   + QStringLiteral("Please notify your IT administrator."),
               vbCritical, QStringLiteral("Warning"));
        Unload();
        return false;
    }

    // 7 and 8.
    step([] { Get_ServerDate(); });
    step([] { Load_HospitalInfo(); });

    // 9. Maintenance; a failed read of the switch stops as the switch would.
    bool maintenance = true;
    QString maintenanceText;
    step([&] {
        maintenance = gSettings->ModuleUnderMaintenance();
        maintenanceText = gSettings->ModuleMaintenanceMsg();
    });
    if (maintenance) {
        MsgBox(maintenanceText, vbCritical, QStringLiteral("Notification"));
        Unload();
        return false;
    }

    // 10.
    gStartupComplete = true;
    gStationID = QStringLiteral("OR");
    gStationName = QStringLiteral("Operating Room");

    // 11 and 12.
    const QString version = programVersion();
    step([&] { window()->setWindowTitle(QStringLiteral("Halvora - Operating Room ") + version); });
    step([&] {
        const QString employee = m_user->EmployeeCode();
        Save_StationLog(employee, QStringLiteral("Log In: Version: ") + version, employee, gStationID.toString());
    });

    // 13. The character waits in the screen's bottom-right corner, hidden.
    step([&] {
        media::AgentCharacter* merlin = Agent1->Characters(kMerlin);
        QScreen* screen = QGuiApplication::primaryScreen();
        if (merlin && screen) {
            const QRect s = screen->geometry();
            merlin->MoveTo(s.width() - merlin->Width(), s.height() - merlin->Height());
        }
    });

    // 14. Status bar.
    step([&] { m_panels.at(1)->setText(m_user->Initial()); });
    step([&] { m_panels.at(2)->setText(m_user->EmployeeName()); });
    step([&] {
        const QDate day = gServerDate.isValid() ? gServerDate.date() : QDate(1899, 12, 30);
        m_panels.at(6)->setText(QLocale::system().toString(day, QLocale::LongFormat));
    });
    setServerPanel();

    // 15. The connection's command timeout (cursors are always client-side).
    step([] { db().setCommandTimeout(120); });

    // 16. The sibling components; one that cannot be created ends the program.
    if (!createSiblingComponents()) {
        Unload();
        return false;
    }
    // 17 and 18.
    configureComponents();
    connectionChain();

    // 19. Client-specific components and timers.
    if (gHospitalCode == QLatin1String("TAVO")) {
        step([&] {
            Component* c = components::create(QStringLiteral("Sorvenna.clsSorvenna"));
            gTissueRequest = qobject_cast<clsSorvenna*>(c);
            if (!gTissueRequest) {
                delete c;
                throw std::runtime_error("Cannot create object Sorvenna.clsSorvenna.");
            }
            m_components << c;
        });
        setMenuVisible("mnuORMandatory", true);
    }
    if (gHospitalCode == QLatin1String("HOJ")) {
        switchOn(tmrComm);
        switchOn(tmrButton);
    }

    // 20. Menus by client code and switches.
    applyMenuVisibility();

    // 21 to 25. The polls.
    Check_Schedule_Requests();
    if (gHospitalCode == QLatin1String("XQ"))
        Check_Admissions();
    step([] { Set_AffiliatedOnly(true); });
    step([&] {
        if (gSettings->ShowLBAbnormal()) {
            switchOn(tmrLBAbnormal);
            tmrLBAbnormal_Timer();
        } else {
            tmrLBAbnormal->stop();
        }
    });
    step([&] {
        const bool release = gSettings->EnableLabResultRelease();
        setMenuVisible("mnuListOfPatientLabResultReceived", release);
        if (release) {
            switchOn(tmrLabResults);
            tmrLabResults_Timer();
        } else {
            tmrLabResults->stop();
        }
    });

    // 26. The first tick finishes the start-up.
    if (Timer1)
        Timer1->start();
    return true;
}

void mdiORMenu::setServerPanel()
{
    const QString server = m_user ? m_user->servername() : QString();
    const QString design = QStringLiteral("Server Name");
    bool hide = false;
    QString live, test;
    const bool read = step([&] {
        hide = gSettings->HideServerIP();
        live = gSettings->LiveServer();
        test = gSettings->TestServer();
    });
    QString label = server;
    if (read && hide) {
        if (server == live)
            label = QStringLiteral("LIVE SERVER");
        else if (server == test)
            label = QStringLiteral("TEST SERVER");
        else
            label = QStringLiteral("UNKNOWN SERVER");
    }
    m_panels.at(7)->setText(design + QStringLiteral(" : ") + label);
}

bool mdiORMenu::createSiblingComponents()
{
    auto create = [this](const QString& progId) -> Component* {
        Component* c = Create_Component(progId);
        if (c)
            m_components << c;
        return c;
    };
    auto created = [&](const char* progId, auto*& global) {
        using T = std::remove_pointer_t<std::remove_reference_t<decltype(global)>>;
        Component* c = create(QString::fromLatin1(progId));
        if (!c)
            return false;
        global = qobject_cast<T*>(c);
        if (!global) { // an object of another kind is no such component
            m_components.removeAll(c);
            delete c;
            components::creationFailed(QString::fromLatin1(progId));
            return false;
        }
        return true;
    };

    Component* list = create(gDrugListByGeneric ? QStringLiteral("prjWendrick.clsListGeneric")
                                                : QStringLiteral("prjTamsel.clsListDrugs"));
    if (!list)
        return false;
    gDrugList = list;
    Component* search = create(QStringLiteral("Grennet.clsPatientSearch"));
    if (!search)
        return false;
    m_patientSearch = qobject_cast<PatientSearchComponent*>(search);
    if (m_patientSearch && m_patientSearch->object())
        gPatientSearch = m_patientSearch->object();
    return created("prjCorvath.clsDrug", gDrug) && created("prjTamsel.clsListDrugs", gDrugListBrand)
        && created("Braskin100.KeyPress", gKeyFilter) && created("Tullora.clsCodeSearch", gCodeSearch)
        && created("ICD10.ICDCodeSearch", gICDSearch) && created("Pellagon.clsRequest", gNurseRequest)
        && created("Pellagon.clsResults", gNurseResults)
        && created("Pellagon.clsConfinementResults", gNurseConfinementResults)
        && created("Pellagon.clsConfinement", gNurseConfinement) && created("RVSHalvora.RVS", gRVS)
        && created("prjlorrimen.clsChargeSlip", gChargeSlipList)
        && created("prjbastrow.clsIssuedMedicines", gIssuedMeds) && created("prjquennet.Patient", gPatientComponent);
}

void mdiORMenu::configureComponents()
{
    step([] {
        if (gICDSearch)
            gICDSearch->ActiveConnection = &db();
    });
    step([] {
        if (!gCodeSearch)
            return;
        gCodeSearch->MTS_Server = gMTSServerName;
        gCodeSearch->SearchMode = true;
        gCodeSearch->Initialize_Classes();
        gCodeSearch->setConnection(db());
        gCodeSearch->CompanyName = gHospitalName;
    });
}

void mdiORMenu::connectionChain()
{
    // Each link answers True or False; the first False ends the chain without
    // a message, while an error shows the common message and the chain goes on.
    const QString cs = db().ConnectionString();
    auto* drugList = qobject_cast<DrugPickList*>(gDrugList);
    const QList<std::function<bool()>> links{
        [&] {
            if (!m_patientSearch)
                throw std::runtime_error("Object variable or With block variable not set");
            return m_patientSearch->InitConnection(db(), gMTSServerName);
        },
        [&] { return gRVS->InitConnection(cs); },
        [&] { return gDrug->InitConnect(cs); },
        [&] { return drugList && drugList->InitConnection(cs); },
        [&] { return gPatientComponent->InitConnect(cs); },
        [&] { return gIssuedMeds->InitConnection(cs); },
        [&] { return gChargeSlipList->InitConnection(cs); },
        [&] {
            if (gDrugListByGeneric) {
                if (gDrugListBrand->InitConnection(cs))
                    gDrugListBrand->DrugsORCSR = false;
            } else {
                gDrugListBrand->DrugsORCSR = false;
            }
            return true;
        },
    };
    for (const auto& link : links) {
        bool accepted = true;
        step([&] { accepted = link(); });
        if (!accepted)
            break;
    }
    step([&] { m_user->initClassLibrary(); });
}

void mdiORMenu::setMenuVisible(const char* name, bool visible)
{
    if (QAction* a = menuItem(QString::fromLatin1(name)))
        a->setVisible(visible);
}

void mdiORMenu::applyMenuVisibility()
{
    const QString client = gHospitalCode;
    auto is = [&client](const char* code) { return client == QLatin1String(code); };
    // Each rule reads its switch on its own, so one failing read leaves the
    // others alone.
    auto rule = [this](const char* name, auto&& visible) {
        step([&] { setMenuVisible(name, visible()); });
    };
    rule("mnuORCensus", [&] { return is("PIMTA"); });
    if (is("PIMTA"))
        setMenuVisible("mnuCensusOrig", false);
    for (const char* name : {"mnuORCases", "mnuTopCases", "mnuNSD", "mnuYearlyIncome", "mnuTimeNMotion"})
        if (is("TOQ"))
            setMenuVisible(name, true);
    for (const char* name : {"mnuWHOSurgicalSafety", "mnuCountingSheet", "mnuOperativeTechnique", "mnuLabChemistry",
                             "mnuLabHematology", "mnuLabMicrobiology", "mnuLabMicroscopic", "mnuLabImmunoSerology"})
        if (is("WEGLO"))
            setMenuVisible(name, true);
    rule("mnuEquipment", [] { return gSettings->ShowEquipmentChargesReport(); });
    rule("mnuReprintLab", [] { return gSettings->ShowReprintLab(); });
    rule("mnuDetailedBRIX", [] { return gSettings->ShowNewFormatIncomeReport(); });
    rule("mnuSummaryBRIX", [] { return gSettings->ShowNewFormatIncomeReport(); });
    rule("mnuDetailed", [] { return !gSettings->ShowNewFormatIncomeReport(); });
    rule("mnuSummary", [] { return !gSettings->ShowNewFormatIncomeReport(); });
    rule("mnuMarkUp", [] { return gSettings->UseNewORMarkUp(); });
    for (const char* name : {"mnuSurgicalTreatment", "mnuConsentTreatment", "mnuSterilizationConsent", "mnuSpecialTreatment",
                             "mnuPreOp", "mnuHourlyMonitoring", "mnuPreAnesFirst", "mnuSSC", "mnuLRForm", "mnuFluid"})
        if (is("XQ"))
            setMenuVisible(name, true);
    if (is("TAVO"))
        setMenuVisible("mnuAMPickUp", true);
    if (is("JORVA"))
        setMenuVisible("mnuPriceList", true);
    rule("mnuCVOR", [] { return gSettings->EnableCVORTag(); });
    rule("mnuCVORCensus", [] { return gSettings->EnableCVORTag(); });
    rule("mnuCSF", [] { return gSettings->NursePrintCSF(); });
    rule("mnuCSFTemplate", [] { return gSettings->ShowCSFTemplate(); });
    rule("mnuCF4", [] { return gSettings->ShowCF4(); });
    rule("mnuStocksMonitoring", [] { return gSettings->ShowStocksMonitoring(); });
}

bool mdiORMenu::Load_AgentCharacter()
{
    try {
        return Agent1 && Agent1->Load(kMerlin, media::programFile(QStringLiteral("merlin.acs")));
    } catch (...) {
        return false;
    }
}

bool mdiORMenu::Load_BackgroundPicture()
{
    try {
        const QPixmap picture(media::programFile(QStringLiteral("Main Menu1.jpg")));
        if (picture.isNull() || !MDIArea)
            return false;
        m_background = picture;
        fitBackground();
        MDIArea->installEventFilter(this);
        return true;
    } catch (...) {
        return false;
    }
}

// --- activation -------------------------------------------------------------------

void mdiORMenu::Form_Activate()
{
    step([this] {
        const RecordSet rs = db().open(QStringLiteral("Select ChargeSlip from STATION..tbORChargeSlip"));
        if (!rs.Eof() && lblCS1)
            lblCS1->setText(rs.Fields(QStringLiteral("Chargeslip")).toString().trimmed());
    });
    if (Picture2 && window()) {
        const int top = Toolbar1 ? Toolbar1->geometry().bottom() + 1 : 0;
        Picture2->move(window()->width() - Picture2->width(), top);
        Picture2->raise();
    }
}

// --- shut-down ----------------------------------------------------------------------

void mdiORMenu::releaseComponent(Component* c)
{
    if (!c)
        return;
    m_components.removeAll(c);
    delete c;
}

void mdiORMenu::Form_Unload(bool& cancel)
{
    Q_UNUSED(cancel); // the shut-down asks nothing and cannot be cancelled
    shutDown();
}

void mdiORMenu::shutDown()
{
    for (QTimer* t : {Timer1.data(), Timer2.data(), tmrScheds.data(), tmrAdmissions.data(), tmrComm.data(),
                      tmrButton.data(), tmrLBAbnormal.data(), tmrLabResults.data(), tmrNotice.data(),
                      tmrRevokedRequests.data(), tmrPlayPanicValue.data(), tmrMerlin.data()})
        if (t)
            t->stop();

    if (gStartupComplete) {
        auto terminate = [this](auto*& global) {
            if (!global)
                return;
            global->Class_Terminate();
            releaseComponent(global);
            global = nullptr;
        };
        terminate(gNurseResults);
        terminate(gNurseRequest);
        terminate(gNurseConfinement);
        terminate(gNurseConfinementResults);
        if (Agent1)
            Agent1->Unload(kMerlin);
    }

    auto release = [this](auto*& global) {
        releaseComponent(qobject_cast<Component*>(static_cast<QObject*>(global)));
        global = nullptr;
    };
    if (m_patientSearch) {
        releaseComponent(m_patientSearch);
        gPatientSearch = nullptr;
    }
    release(gDrug);
    if (gDrugList) {
        releaseComponent(qobject_cast<Component*>(gDrugList));
        gDrugList = nullptr;
    }
    release(gDrugListBrand);
    release(gKeyFilter);
    if (m_user)
        releaseComponent(m_user); // the current user, and with it gCurrentUser
    release(gCodeSearch);
    release(gICDSearch);
    release(gRVS);
    release(gPatientComponent);
    release(gIssuedMeds);
    release(gChargeSlipList);
    if (gHospitalCode == QLatin1String("TAVO"))
        release(gTissueRequest);
    // Whatever else this window created (a half-finished start-up).
    for (const QPointer<Component>& c : m_components)
        delete c.data();
    m_components.clear();

    Unload_AllForms();
    m_instanceLock.reset();
    if (Forms::mdiArea() == MDIArea.data())
        Forms::setMdiArea(nullptr);
    emit programEnded();
}

// --- the exit command ------------------------------------------------------------------

void mdiORMenu::mnuExitApps_Click()
{
    if (MsgBox(QStringLiteral("Are you sure you want to close Quillmere?"), vbYesNo | vbQuestion,
               QStringLiteral("Confirmation"))
        == vbYes)
        Unload();
}

// --- polls -------------------------------------------------------------------------------

void mdiORMenu::pollFailed(Poll poll, const std::exception& e)
{
    // A lasting failure is reported once, not at every tick; the poll goes on
    // and its first success makes the next failure report again.
    if (m_failedPolls.contains(int(poll)))
        return;
    m_failedPolls.insert(int(poll));
    Show_Error(e);
}

void mdiORMenu::Check_Schedule_Requests()
{
    m_blinkPhase = false;
    if (!step([this] {
            if (Timer1)
                Timer1->stop();
            switchOn(Timer2);
        }))
        return;
    try {
        const RecordSet rs = db().call(QStringLiteral("SCHEDULE..sp_GetORSchedule_Request"));
        if (!cmdRequestSched)
            return;
        if (rs.RecordCount() > 0) {
            cmdRequestSched->setVisible(true);
            tmrScheds->setInterval(500);
            switchOn(tmrScheds);
            media::PlaySound(QStringLiteral("Scheds.wav"));
        } else {
            cmdRequestSched->setVisible(false);
        }
    } catch (...) {
        // The next tick tries again; the indicator keeps its state.
    }
}

void mdiORMenu::Check_Admissions()
{
    m_blinkPhase = false;
    if (!step([this] {
            if (Timer1)
                Timer1->stop();
            switchOn(tmrAdmissions);
        }))
        return;
    try {
        const RecordSet rs = db().call(QStringLiteral("SCHEDULE..sp_List_ConfirmedORSchedule"), {QStringLiteral("9"), QString()});
        if (!cmdAdmissions)
            return;
        if (rs.RecordCount() > 0) {
            cmdAdmissions->setVisible(true);
            tmrScheds->setInterval(500);
            switchOn(tmrScheds);
            media::PlaySound(QStringLiteral("Admits.wav"));
        } else {
            cmdAdmissions->setVisible(false);
        }
    } catch (...) {
    }
}

void mdiORMenu::tmrScheds_Timer()
{
    if (!m_blinkPhase) {
        setBackColor(cmdRequestSched, bgr(0xC0FFFF));
        setBackColor(cmdAdmissions, bgr(0x008000));
        m_blinkPhase = true;
    } else {
        setBackColor(cmdRequestSched, systemMenuColour());
        setBackColor(cmdAdmissions, systemMenuColour());
        m_blinkPhase = false;
    }
}

void mdiORMenu::tmrButton_Timer()
{
    const std::pair<QWidget*, const unsigned*> buttons[] = {{cmdCommunication, kPulseCommunication},
                                                            {cmdRevokedRequests, kPulseRevoked},
                                                            {cmdPanicLab, kPulsePanic},
                                                            {cmdLabHasResults, kPulseLab}};
    for (const auto& [button, colours] : buttons)
        if (button && !button->isHidden())
            setBackColor(button, bgr(colours[m_pulseStep]));
    m_pulseStep = m_pulseStep == 11 ? 0 : m_pulseStep + 1;
}

void mdiORMenu::tmrComm_Timer()
{
    try {
        const RecordSet rs = db().call(QStringLiteral("Station..sp_Nurse_Get_ResultsAutoPrint"), {gStationID.toString()});
        pollSucceeded(Poll::Comm);
        if (rs.RecordCount() > 0) {
            cmdCommunication->setVisible(true);
            switchOn(tmrButton);
        } else {
            cmdCommunication->setVisible(false);
            tmrButton->stop();
        }
    } catch (const std::exception& e) {
        pollFailed(Poll::Comm, e);
    }
}

void mdiORMenu::tmrLabResults_Timer()
{
    try {
        const RecordSet rs = db().call(QStringLiteral("STATION..Nurse_Get_LabResult"), {gStationID.toString(), QStringLiteral("1")});
        pollSucceeded(Poll::LabResults);
        if (rs.RecordCount() == 0) {
            cmdLabHasResults->setVisible(false);
        } else {
            cmdLabHasResults->setVisible(true);
            switchOn(tmrLabResults);
            switchOn(tmrButton);
            media::PlaySound(QStringLiteral("alarm-sound-37886.mp3"));
        }
    } catch (const std::exception& e) {
        pollFailed(Poll::LabResults, e);
    }
}

void mdiORMenu::tmrLBAbnormal_Timer()
{
    try {
        const RecordSet rs = db().call(QStringLiteral("Station..GetLBAbnormalResult"), {gStationID.toString()});
        pollSucceeded(Poll::LBAbnormal);
        if (rs.RecordCount() == 0) {
            cmdPanicLab->setVisible(false);
            txtPanic->setVisible(false);
            tmrPlayPanicValue->stop();
        } else {
            cmdPanicLab->setVisible(true);
            txtPanic->setVisible(true);
            switchOn(tmrButton);
            switchOn(tmrPlayPanicValue);
        }
    } catch (const std::exception& e) {
        pollFailed(Poll::LBAbnormal, e);
    }
}

void mdiORMenu::tmrRevokedRequests_Timer()
{
    try {
        const RecordSet rs = db().call(QStringLiteral("STATION..LoadRevokedRequests"), {gStationID.toString(), 1});
        pollSucceeded(Poll::RevokedRequests);
        if (rs.RecordCount() > 0) {
            cmdRevokedRequests->setVisible(true);
            switchOn(tmrButton);
        } else {
            cmdRevokedRequests->setVisible(false);
        }
    } catch (const std::exception& e) {
        pollFailed(Poll::RevokedRequests, e);
    }
}

void mdiORMenu::tmrPlayPanicValue_Timer()
{
    media::PlaySound(QStringLiteral("PanicValue.wav"));
}

void mdiORMenu::tmrNotice_Timer()
{
    if (!tmrNotice)
        return;
    tmrNotice->stop();
    try {
        const RecordSet rs = db().call(QStringLiteral("STATION..spOR_LoadDischargeNoticeCount"));
        const int count = rs.Fields(QStringLiteral("recCount")).toInt();
        pollSucceeded(Poll::Notice);
        tmrMerlin->stop();
        if (count > 0) {
            Speak_DischargeNotice();
            tmrMerlin->start();
        } else if (media::AgentCharacter* merlin = Agent1 ? Agent1->Characters(kMerlin) : nullptr) {
            merlin->Stop();
            merlin->Hide();
        }
    } catch (const std::exception& e) {
        pollFailed(Poll::Notice, e);
    }
    // Switched on again whatever happened, so that one failure does not end
    // the notices for the rest of the day.
    if (tmrNotice)
        tmrNotice->start();
}

void mdiORMenu::Speak_DischargeNotice()
{
    media::AgentCharacter* merlin = Agent1 ? Agent1->Characters(kMerlin) : nullptr;
    if (!merlin)
        return;
    merlin->Show();
    merlin->Play(QStringLiteral("announce"));
    merlin->Speak(QStringLiteral("You have discharge notice."));
}

void mdiORMenu::Timer1_Timer()
{
    if (Timer1)
        Timer1->stop();
    step([] { form<frmSplash>().Show(vbModal); });
    step([] { form<frmSearch>().Show(vbModeless); });
    step([this] {
        switchOn(tmrNotice);
        tmrNotice_Timer();
    });
    step([this] {
        if (gSettings->NotifyRevokedRequests()) {
            switchOn(tmrRevokedRequests);
            tmrRevokedRequests_Timer();
        } else {
            tmrRevokedRequests->stop();
        }
    });
    step([] {
        if (Get_HolidayGreeting())
            MsgBox(gHolidayGreeting, vbInformation, gHolidayName);
    });
}

// --- alert buttons ----------------------------------------------------------------------

void mdiORMenu::cmdRequestSched_Click()
{
    form<frmCommunicationSchedule>().Show(vbModal);
}

void mdiORMenu::cmdRequestSched_MouseUp()
{
    if (!gSchedRequestSeen)
        return;
    gSchedRequestSeen = false;
    cmdRequestSched_Click();
}

void mdiORMenu::cmdAdmissions_Click()
{
    form<frmAdmittedPatients>().Show(vbModal);
}

void mdiORMenu::cmdCommunication_Click()
{
    // Every step runs, whatever the one before it did.
    auto attempt = [](auto&& f) {
        try {
            f();
        } catch (...) {
        }
    };
    attempt([this] { tmrButton->stop(); });
    attempt([this] { tmrComm->stop(); });
    attempt([] { form<frmAutoPrint>().Show(vbModal); });
    attempt([this] { switchOn(tmrButton); });
    attempt([this] { switchOn(tmrComm); });
    attempt([this] { tmrComm_Timer(); });
}

void mdiORMenu::cmdLabHasResults_Click()
{
    tmrLabResults->stop();
    form<frmForLabRelease>().Show(vbModeless);
    switchOn(tmrLabResults);
    tmrLabResults_Timer();
}

void mdiORMenu::cmdPanicLab_Click()
{
    form<frmPanicValues>().Show(vbModal);
}

void mdiORMenu::txtPanic_Click()
{
    form<frmPanicValues>().Show(vbModal);
}

void mdiORMenu::cmdRevokedRequests_Click()
{
    form<frmRevokedRequests>().Show(vbModal);
}

// --- the character and the notices -----------------------------------------------------

void mdiORMenu::Agent1_DblClick(const QString& characterId)
{
    if (characterId.compare(kMerlin, Qt::CaseInsensitive) == 0)
        mnuListDischargeNotice_Click();
}

void mdiORMenu::mnuListDischargeNotice_Click()
{
    step([this] {
        if (media::AgentCharacter* merlin = Agent1 ? Agent1->Characters(kMerlin) : nullptr) {
            merlin->Stop();
            merlin->Hide();
        }
        QString idNum;
        if (neighbours().dischargeNoticeList(idNum))
            neighbours().clearPatient(idNum);
    });
    tmrNotice_Timer();
}

// --- menus and toolbar ---------------------------------------------------------------

void mdiORMenu::onMenu(const QString& name)
{
    static const QHash<QString, void (mdiORMenu::*)()> commands{
        {QStringLiteral("mnuExitApps"), &mdiORMenu::mnuExitApps_Click},
        {QStringLiteral("mnuListDischargeNotice"), &mdiORMenu::mnuListDischargeNotice_Click},
        {QStringLiteral("mnuLabChemistry"), &mdiORMenu::mnuLabChemistry_Click},
        {QStringLiteral("mnuLabHematology"), &mdiORMenu::mnuLabHematology_Click},
        {QStringLiteral("mnuLabImmunoSerology"), &mdiORMenu::mnuLabImmunoSerology_Click},
        {QStringLiteral("mnuLabMicrobiology"), &mdiORMenu::mnuLabMicrobiology_Click},
        {QStringLiteral("mnuLabMicroscopic"), &mdiORMenu::mnuLabMicroscopic_Click},
        {QStringLiteral("mnuPDS"), &mdiORMenu::mnuPDS_Click},
        {QStringLiteral("mnuOpen"), &mdiORMenu::mnuOpen_Click},
        {QStringLiteral("mnuBuild"), &mdiORMenu::mnuBuild_Click},
        {QStringLiteral("mnuListOfPatientLabResultReceived"), &mdiORMenu::mnuListOfPatientLabResultReceived_Click},
        {QStringLiteral("mnuMarkUp"), &mdiORMenu::mnuMarkUp_Click},
        {QStringLiteral("mnuTagProcedures"), &mdiORMenu::mnuTagProcedures_Click},
        {QStringLiteral("mnuUserLogs"), &mdiORMenu::mnuUserLogs_Click},
        {QStringLiteral("mnuUser"), &mdiORMenu::mnuUser_Click},
        {QStringLiteral("mnuChargeSlip"), &mdiORMenu::mnuChargeSlip_Click},
        {QStringLiteral("mnuCVORCensus"), &mdiORMenu::mnuCVORCensus_Click},
        {QStringLiteral("mnuStocksMonitoring"), &mdiORMenu::mnuStocksMonitoring_Click},
        {QStringLiteral("mnuCSFTemplate"), &mdiORMenu::mnuCSFTemplate_Click},
        {QStringLiteral("mnuCSF"), &mdiORMenu::mnuCSF_Click},
        {QStringLiteral("mnuInfo"), &mdiORMenu::mnuInfo_Click},
        {QStringLiteral("mnuSchedule"), &mdiORMenu::mnuSchedule_Click},
        {QStringLiteral("mnuORSchedEntry"), &mdiORMenu::mnuORSchedEntry_Click},
        {QStringLiteral("mnuReprintLab"), &mdiORMenu::mnuReprintLab_Click},
        {QStringLiteral("mnuRecvbles"), &mdiORMenu::mnuRecvbles_Click},
        {QStringLiteral("mnuAssessment"), &mdiORMenu::mnuAssessment_Click},
        {QStringLiteral("mnuPreOp"), &mdiORMenu::mnuPreOp_Click},
        {QStringLiteral("mnuPreAnesFirst"), &mdiORMenu::mnuPreAnesFirst_Click},
        {QStringLiteral("mnuSSC"), &mdiORMenu::mnuSSC_Click},
        {QStringLiteral("mnuHourlyMonitoring"), &mdiORMenu::mnuHourlyMonitoring_Click},
        {QStringLiteral("mnuFluid"), &mdiORMenu::mnuFluid_Click},
        {QStringLiteral("mnuLRForm"), &mdiORMenu::mnuLRForm_Click},
        {QStringLiteral("mnuConsentTreatment"), &mdiORMenu::mnuConsentTreatment_Click},
        {QStringLiteral("mnuSurgicalTreatment"), &mdiORMenu::mnuSurgicalTreatment_Click},
        {QStringLiteral("mnuSpecialTreatment"), &mdiORMenu::mnuSpecialTreatment_Click},
        {QStringLiteral("mnuSterilizationConsent"), &mdiORMenu::mnuSterilizationConsent_Click},
        {QStringLiteral("mnuCVOR"), &mdiORMenu::mnuCVOR_Click},
        {QStringLiteral("mnuSOA"), &mdiORMenu::mnuSOA_Click},
        {QStringLiteral("mnuCF4"), &mdiORMenu::mnuCF4_Click},
    };
    if (name == QLatin1String("mnuAudit"))
        neighbours().reportCommand(QStringLiteral("Audit"));
    else if (name == QLatin1String("mnuMonthly"))
        neighbours().reportCommand(QStringLiteral("Month"));
    else if (name == QLatin1String("mnuStat"))
        neighbours().reportCommand(QStringLiteral("Statistics"));
    else if (auto command = commands.value(name))
        // A failure that a command does not handle itself must not escape
        // the menu's signal: it ends in the common error message.
        step([&] { (this->*command)(); });
    // Items without a command ("Result Entry (Discharge Entry)", "MSS
    // Referral", "Confirm", "Revoke", ...) do nothing.
}

void mdiORMenu::Toolbar1_ButtonClick(const QString& key)
{
    step([&] {
        if (key == QLatin1String("Open")) {
            form<frmSearch>().Show(vbModeless);
        } else if (key == QLatin1String("Exit")) {
            mnuExitApps_Click();
        } else if (key == QLatin1String("Operation")) {
            if (!Check_UserRights(QStringLiteral("25"), QString())) {
                MsgBox(QStringLiteral("Sorry, you don't have access right on Clinical Operation."), vbInformation,
                       QStringLiteral("Notification"));
                return;
            }
            QString hospNum, idNum;
            FlexGrid* grid = form<frmSearch>().MSHFlexList;
            if (gPatientListRow > 0 && grid && gPatientListRow < grid->Rows()) {
                hospNum = grid->TextMatrix(gPatientListRow, 1);
                idNum = grid->TextMatrix(gPatientListRow, 2);
            }
            neighbours().operationsIndex(hospNum, idNum);
        } else if (key == QLatin1String("RUV")) {
            Show_RVSList();
        }
        // "Report" carries the drop-down; "Build" has no action.
    });
}

void mdiORMenu::Toolbar1_ButtonMenuClick(const QString& key)
{
    step([&] {
        if (key == QLatin1String("Audit") || key == QLatin1String("Month") || key == QLatin1String("Statistics"))
            neighbours().reportCommand(key);
        else if (key == QLatin1String("Exit"))
            mnuExitApps_Click();
    });
}

QString mdiORMenu::admissionOfListedPatient() const
{
    frmSearch& list = form<frmSearch>();
    list.Load();
    FlexGrid* grid = list.MSHFlexList;
    if (!grid || grid->Row() < grid->FixedRows() || grid->Row() >= grid->Rows())
        throw std::runtime_error("Invalid row value");
    return grid->TextMatrix(grid->Row(), 2);
}

void mdiORMenu::runLabReport(const QString& templateFile, const QString& title, bool withAddress)
{
    step([&] {
        QVariantList params{admissionOfListedPatient()};
        if (withAddress)
            params << gHospitalAddress;
        neighbours().showReport(media::programFile(QStringLiteral("Reports/") + templateFile), params, title);
    });
}

void mdiORMenu::mnuLabChemistry_Click()
{
    runLabReport(QStringLiteral("LabChemistry.rpt"), QStringLiteral("LABORATORY RESULT CHEMISTRY"), false);
}

void mdiORMenu::mnuLabHematology_Click()
{
    runLabReport(QStringLiteral("LabHematology.rpt"), QStringLiteral("LABORATORY RESULT HEMATOLOGY"), false);
}

void mdiORMenu::mnuLabImmunoSerology_Click()
{
    runLabReport(QStringLiteral("LabImmunoSerology.rpt"), QStringLiteral("LABORATORY RESULT IMMUNOSEROLOGY"), false);
}

void mdiORMenu::mnuLabMicrobiology_Click()
{
    runLabReport(QStringLiteral("LabMicrobiology.rpt"), QStringLiteral("LABORATORY RESULT MICROBIOLOGY"), false);
}

void mdiORMenu::mnuLabMicroscopic_Click()
{
    runLabReport(QStringLiteral("LabMicroscopic.rpt"), QStringLiteral("LABORATORY RESULT MICROSCOPIC"), false);
}

void mdiORMenu::mnuPDS_Click()
{
    runLabReport(QStringLiteral("ORAdmDataSheet.rpt"), QStringLiteral("PATIENT DATA SHEET"), true);
}

void mdiORMenu::SysInfo1_DisplayChange(const QRect& workArea)
{
    QWidget* active = QApplication::activeWindow();
    if (!active)
        active = window();
    if (!active)
        return;
    try {
        QRect g = active->geometry();
        if (workArea.width() < g.width()) {
            g.setLeft(workArea.left());
            g.setWidth(workArea.width());
        }
        if (workArea.height() < g.height()) {
            g.setTop(workArea.top());
            g.setHeight(workArea.height());
        }
        if (g != active->geometry())
            active->setGeometry(g);
    } catch (...) {
    }
}

// --- window, inquiry and maintenance commands --------------------------------------------

namespace {

const QString kNotification = QStringLiteral("Notification");

// A patient counts as chosen once the patient list wrote an admission number.
bool requirePatient(bool chosen)
{
    if (!chosen)
        MsgBox(QStringLiteral("Please select patient."), vbInformation, kNotification);
    return chosen;
}

bool patientChosen() { return !gIdNum.isEmpty(); }

} // namespace

void mdiORMenu::mnuOpen_Click() { form<frmSearch>().Show(vbModeless); }
void mdiORMenu::mnuBuild_Click() { neighbours().buildORRooms(); }
void mdiORMenu::mnuListOfPatientLabResultReceived_Click() { form<frmPatientLabResultReceived>().Show(vbModeless); }
void mdiORMenu::mnuMarkUp_Click() { form<frmMarkupSettings>().Show(vbModal); }
void mdiORMenu::mnuTagProcedures_Click() { form<frmTagORProcedures>().Show(vbModal); }
void mdiORMenu::mnuUserLogs_Click() { form<frmUserLogs>().Show(vbModal); }
void mdiORMenu::mnuCVORCensus_Click() { step([] { form<frmCVORPatients>().Show(vbModal); }); }
void mdiORMenu::mnuStocksMonitoring_Click() { step([] { form<frmStockMonitoring>().Show(vbModal); }); }
void mdiORMenu::mnuCSFTemplate_Click() { neighbours().csfDoctors(1); }
void mdiORMenu::mnuCSF_Click() { step([] { neighbours().csfDoctors(2); }); }
void mdiORMenu::mnuInfo_Click() { form<frmInfo>().Show(vbModal); }
void mdiORMenu::mnuSchedule_Click() { neighbours().schedule(false, QString(), QString(), QString()); }

void mdiORMenu::mnuUser_Click()
{
    if (gCurrentUser && gCurrentUser->checkusersettings()) {
        form<frmUserRights>().Show(vbModal);
        return;
    }
    MsgBox(QStringLiteral("Invalid Password"), vbCritical, kNotification);
    // The user gets a second try, but the rights screen stays closed
    // whatever it answers.
    if (gCurrentUser)
        gCurrentUser->checkusersettings();
}

void mdiORMenu::mnuChargeSlip_Click()
{
    form<frmTransaction_UserValidation>().Show(vbModal);
    // Right "20" is always tested on the re-validated user; a refused
    // sign-in leaves no user, who holds nothing.
    if (Check_UserRights(QStringLiteral("20"), gValidatedUserID))
        form<frmChargeSlipVerification>().Show(vbModal);
    else
        Refuse_UserRight(QStringLiteral("Sorry, you don't have access right for Charge Slip Setting."));
}

void mdiORMenu::mnuORSchedEntry_Click()
{
    // No patient test: whatever the list's current row holds is handed over.
    QString hospNum, idNum, name;
    frmSearch& list = form<frmSearch>();
    if (FlexGrid* grid = list.MSHFlexList; grid && grid->Row() >= 0 && grid->Row() < grid->Rows()) {
        const int r = grid->Row();
        hospNum = grid->TextMatrix(r, 1).trimmed();
        idNum = grid->TextMatrix(r, 2).trimmed();
        name = grid->TextMatrix(r, 3).trimmed();
    }
    neighbours().schedule(true, hospNum, idNum, name);
}

void mdiORMenu::mnuReprintLab_Click()
{
    step([] {
        if (!requirePatient(patientChosen()))
            return;
        frmReprintLabForm& w = form<frmReprintLabForm>();
        w.PxName = gPatientName;
        w.SetIDNum = gIdNum;
        w.Show(vbModal);
    });
}

void mdiORMenu::mnuRecvbles_Click()
{
    if (!Require_UserRight(QStringLiteral("13"), QStringLiteral("Sorry, you don't have access right for Receivable Entry.")))
        return;
    // The receivable window chooses its own patient; the list's choice no
    // longer applies until the next click in the list.
    for (const char* name : {"mnuInfo", "mnuLedger", "mnuRS"})
        if (QAction* a = menuItem(QString::fromLatin1(name)))
            a->setEnabled(false);
    form<frmRecievable>().Show(vbModeless);
}

void mdiORMenu::mnuAssessment_Click()
{
    step([] {
        if (!Require_UserRight(QStringLiteral("9"), QStringLiteral("Sorry, you don't have access right for Assessment Entry.")))
            return;
        RecordSet rs = db().call(QStringLiteral("STATION..sp_OR_ChargingCodes"), {gStationID});
        frmAssessmentEntry& w = form<frmAssessmentEntry>();
        w.Load();
        for (; !rs.Eof(); rs.MoveNext()) {
            auto* item = new QTreeWidgetItem(w.lvwDepartments);
            item->setText(0, rs.Fields(QStringLiteral("RevenueID")).toString());
            item->setText(1, rs.Fields(QStringLiteral("ItemName")).toString());
        }
        w.lblDeptCode->setText(gStationID.toString());
        w.setCaption(QStringLiteral("CASH ASSESSMENT ENTRY (WALK-IN PATIENTS)"));
        w.Show(vbModeless);
    });
}

// --- nursing documents ---------------------------------------------------------------------

void mdiORMenu::mnuPreOp_Click()
{
    step([] {
        if (!requirePatient(patientChosen()))
            return;
        frmNursePreopChecklist& w = form<frmNursePreopChecklist>();
        w.IdNum = gIdNum;
        w.PName = gPatientName;
        w.Room = gRoomID;
        w.Show(vbModal);
    });
}

void mdiORMenu::mnuPreAnesFirst_Click()
{
    if (!requirePatient(patientChosen()))
        return;
    frmPreAnesthetic& w = form<frmPreAnesthetic>();
    w.PName = gPatientName;
    w.Room = gRoomID;
    w.IdNum = gIdNum;
    w.Sex = gPatientSex;
    w.HospNo = gHospNum;
    w.Show(vbModal);
}

void mdiORMenu::mnuSSC_Click()
{
    step([] {
        if (!requirePatient(patientChosen()))
            return;
        frmSSC& w = form<frmSSC>();
        w.PName = gPatientName;
        w.IdNum = gIdNum;
        w.HospNo = gHospNum;
        w.Show(vbModal);
    });
}

void mdiORMenu::mnuHourlyMonitoring_Click()
{
    // An admission number of blanks counts as no patient here.
    if (!requirePatient(!gIdNum.trimmed().isEmpty()))
        return;
    frmHourlyMonitor& w = form<frmHourlyMonitor>();
    w.PName = gPatientName;
    w.HospNo = gHospNum;
    w.AdmNo = gIdNum;
    w.RoomNo = gRoomID;
    w.Physician = gAttendingDoctorName;
    w.Show(vbModal);
}

void mdiORMenu::mnuFluid_Click()
{
    // No patient test: the sheet may be opened blank.
    step([] {
        frmFluid& w = form<frmFluid>();
        w.IdNum = gIdNum;
        w.PName = gPatientName;
        w.Show(vbModal);
    });
}

void mdiORMenu::mnuLRForm_Click()
{
    step([] {
        if (!requirePatient(patientChosen()))
            return;
        frmLRForm& w = form<frmLRForm>();
        w.PName = gPatientName;
        w.IdNum = gIdNum;
        w.HospNo = gHospNum;
        w.Physician = gAttendingDoctorName;
        w.Room = gRoomID;
        w.Show(vbModal);
    });
}

void mdiORMenu::mnuConsentTreatment_Click()
{
    step([] {
        if (!requirePatient(patientChosen()))
            return;
        frmTreatment& w = form<frmTreatment>();
        w.PName = gPatientName;
        w.Sex = gPatientSex;
        w.IdNum = gIdNum;
        w.HospNo = gHospNum;
        w.Show(vbModal);
    });
}

void mdiORMenu::mnuSurgicalTreatment_Click()
{
    step([] {
        if (!requirePatient(patientChosen()))
            return;
        frmSurgicalTreatment& w = form<frmSurgicalTreatment>();
        w.PName = gPatientName;
        w.Sex = gPatientSex;
        w.IdNum = gIdNum;
        w.HospNo = gHospNum;
        w.Show(vbModal);
    });
}

void mdiORMenu::mnuSpecialTreatment_Click()
{
    // No patient test: the consent may be opened blank.
    step([] {
        frmSpecialTreatment& w = form<frmSpecialTreatment>();
        w.PName = gPatientName;
        w.IdNum = gIdNum;
        w.HospNo = gHospNum;
        w.Show(vbModal);
    });
}

void mdiORMenu::mnuSterilizationConsent_Click()
{
    step([] {
        if (!requirePatient(patientChosen()))
            return;
        frmSterilization& w = form<frmSterilization>();
        w.PName = gPatientName;
        w.Address = gPatientAddress;
        w.IdNum = gIdNum;
        w.HospNo = gHospNum;
        w.Show(vbModal);
    });
}

// --- commands that act by themselves ----------------------------------------------------------

void mdiORMenu::mnuCVOR_Click()
{
    step([this] {
        form<frmTransaction_UserValidation>().Show(vbModal);
        // The patient list's right-click sets the caption to the way the
        // command acts; the command itself never changes it.
        QAction* item = menuItem(QStringLiteral("mnuCVOR"));
        const bool untag = item && item->text().toUpper() == QLatin1String("UNTAG AS CVOR/RR PATIENT");
        const int flag = untag ? 0 : 1;
        const QString word = untag ? QStringLiteral("untagged") : QStringLiteral("tagged");
        if (gValidatedUserID.isEmpty())
            return;
        const QString table = gIdNum.right(1).toUpper() == QLatin1String("B") ? QStringLiteral("Patient_data..tbOutpatient")
                                                                              : QStringLiteral("Patient_data..tbPatient");
        db().execute(QStringLiteral("UPDATE %1 SET isCVOR = ? WHERE IDnum = ?").arg(table), {flag, gIdNum});
        Save_StationLog(gIdNum, word.toUpper() + QStringLiteral(" AS CVOR"), gValidatedUserID, QStringLiteral("OR"));
        MsgBox(QStringLiteral("You have succesfully ") + word + QStringLiteral(" patient ") + gPatientName +
                   QStringLiteral(" as CVOR/RR patient."),
               vbInformation, kNotification);
    });
}

void mdiORMenu::mnuSOA_Click()
{
    step([] {
        if (!requirePatient(patientChosen()))
            return;
        // Both objects live for this one command.
        std::unique_ptr<clsOpenConnection> connection(Create_As<clsOpenConnection>(QStringLiteral("prjFaldane.clsOpenConnection")));
        if (!connection)
            return;
        std::unique_ptr<clsSOA> soa(Create_As<clsSOA>(QStringLiteral("prjFaldane.clsSOA")));
        if (!soa)
            return;
        if (!gCurrentUser || !connection->EstablishedConnection(gCurrentUser->servername(), gCurrentUser->Database(),
                                                                gCurrentUser->ServerPassword())) {
            MsgBox(QStringLiteral("Unable to initialize SOA.Dll"), vbCritical, kNotification);
            return;
        }
        soa->AdmissionNumber = gIdNum;
        soa->HospitalNumber = gHospNum;
        soa->UserID = gCurrentUser->EmployeeCode();
        soa->UserName = gCurrentUser->EmployeeName();
        soa->ShowSOA(gIdNum);
    });
}

void mdiORMenu::mnuCF4_Click()
{
    step([] {
        if (!gCurrentUser)
            throw std::runtime_error("No user is logged in.");
        HalvoraCF4& cf4 = gCurrentUser->HALVORACLASSES().clsCF4();
        cf4.IdNum = gIdNum;
        cf4.StationID = gStationID.toString();
        cf4.Title = QStringLiteral("PhilHealth CF4 Entries ") + QStringLiteral(" - ") + gPatientName + QStringLiteral(" ( ") +
                    gIdNum + QStringLiteral(" )");
        cf4.ShowPrint = gSettings->NursePrintCF4();
        cf4.HospitalName = gHospitalName;
        cf4.HospitalAddress = gHospitalAddress;
        cf4.ReportPath = media::programFile(QStringLiteral("Reports"));
        cf4.EmployeeCode = gCurrentUser->EmployeeCode();
        cf4.ShowEntry();
    });
}
