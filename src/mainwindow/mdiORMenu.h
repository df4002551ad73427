#pragma once
// The main window: the program's start-up object and the frame of every
// other window. Loading it is the start-up (single instance, log-in,
// settings, sibling components, menus, polling timers); unloading it is the
// shut-down.
#include "platform/ui/form.h"

#include <QColor>
#include <QPixmap>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>

class AlertPolls;
class ProgramStart;
class QAction;
class QLabel;
class QLineEdit;
class QLockFile;
class QMainWindow;
class QMdiArea;
class QMenu;
class QStatusBar;
class QTimer;
class QToolBar;
class QToolButton;
namespace media {
class AgentControl;
}

class mdiORMenu : public Form {
    Q_OBJECT
public:
    mdiORMenu();
    ~mdiORMenu() override;

    // --- controls (null while unloaded) -------------------------------------
    Ctl<QMdiArea> MDIArea{this};
    Ctl<QStatusBar> StbEr{this};
    Ctl<QToolBar> Toolbar1{this};
    Ctl<QToolButton> cmdRequestSched{this};
    Ctl<QToolButton> cmdAdmissions{this};
    Ctl<QToolButton> cmdRevokedRequests{this};
    Ctl<QToolButton> cmdCommunication{this};
    Ctl<QToolButton> cmdPanicLab{this};
    Ctl<QLineEdit> txtPanic{this};
    Ctl<QToolButton> cmdLabHasResults{this};
    Ctl<QWidget> Picture2{this};
    Ctl<QLabel> lblCS0{this};
    // Across the top of the work area while the timers cannot reach the
    // database server; hidden otherwise.
    Ctl<QLabel> lblServerNotice{this};
    Ctl<QLabel> lblCS1{this};
    Ctl<QWidget> AgentHome{this}; // where the character stands without a compositor
    Ctl<media::AgentControl> Agent1{this};
    Ctl<QTimer> Timer1{this};
    Ctl<QTimer> Timer2{this};
    Ctl<QTimer> tmrScheds{this};
    Ctl<QTimer> tmrAdmissions{this};
    Ctl<QTimer> tmrComm{this};
    Ctl<QTimer> tmrButton{this};
    Ctl<QTimer> tmrLBAbnormal{this};
    Ctl<QTimer> tmrLabResults{this};
    Ctl<QTimer> tmrNotice{this};
    Ctl<QTimer> tmrRevokedRequests{this};
    Ctl<QTimer> tmrPlayPanicValue{this};
    Ctl<QTimer> tmrMerlin{this};

    // A menu item (or submenu) by its design name, nullptr when unknown.
    QAction* menuItem(const QString& name) const;
    // The text of a status bar panel, 1 to 8.
    QString StbErPanel(int index) const;
    // The notice that the database server cannot be reached, as it shows;
    // empty while it is hidden.
    QString serverNotice() const;
    // The toolbar button with this key ("Open", "Report", ...).
    QToolButton* toolbarButton(const QString& key) const;
    // The items that need a chosen patient ("Personal Info", "Patient's
    // Ledger", "Request Status"): the patient lists enable them on a row
    // click and disable them when they close.
    void Enable_PatientMenus(bool enabled);
    // A control's background colour as the alert effects last set it.
    static QColor BackColor(const QWidget* control);

    // --- commands ---------------------------------------------------------------
    // Runs the command of a menu item or toolbar button by its name (mnuX,
    // or the toolbar key): the user right of its row first, then its
    // handler, a failure ending in the common error message. An unknown
    // name or a row without a handler does nothing.
    void runCommand(const QString& name);
    // Shows or hides the rows that have a start-up rule, by the client
    // profile and the department switches.
    void applyCommandRules();

    // --- start-up helpers ----------------------------------------------------
    bool Load_AgentCharacter();
    bool Load_BackgroundPicture();
    // Sets the text of a status bar panel, 1 to 8.
    void setStbErPanel(int index, const QString& text);

    // --- polls and effects (polls.cpp) ------------------------------------------
    // Refreshes the schedule-request indicator now.
    void Check_Schedule_Requests();
    void Check_Admissions();
    // The same poll under the name the start-up gives it.
    void Check_ConfirmedAdmissions() { Check_Admissions(); }
    void Timer1_Timer();
    void Timer2_Timer() { Check_Schedule_Requests(); }
    void tmrAdmissions_Timer() { Check_Admissions(); }
    void tmrScheds_Timer();
    void tmrButton_Timer();
    void tmrComm_Timer();
    void tmrLabResults_Timer();
    void tmrLBAbnormal_Timer();
    void tmrRevokedRequests_Timer();
    void tmrPlayPanicValue_Timer();
    void tmrNotice_Timer();
    void tmrMerlin_Timer() { Speak_DischargeNotice(); }
    void Speak_DischargeNotice();
    int pulseStep() const;
    // Some poll has asked the server and not yet heard back.
    bool pollsPending() const;
    // Switches a timer on; one that is on already keeps its count.
    static void switchOn(QTimer* t);
    static void setBackColor(QWidget* control, const QColor& colour);

    // --- command handlers (commands.cpp) ----------------------------------------
    void cmdRequestSched_Click();
    void cmdRequestSched_MouseUp();
    void cmdAdmissions_Click();
    void cmdCommunication_Click();
    void cmdLabHasResults_Click();
    void cmdPanicLab_Click();
    void cmdRevokedRequests_Click();
    void txtPanic_Click();
    void mnuExitApps_Click();
    void mnuListDischargeNotice_Click();
    void Agent1_DblClick(const QString& characterId);
    // The toolbar's button click: dispatches on the button's key through
    // the command table.
    void Toolbar1_ButtonClick(const QString& key) { runCommand(key); }
    void Toolbar1_Operation();
    void mnuLabChemistry_Click();
    void mnuLabHematology_Click();
    void mnuLabImmunoSerology_Click();
    void mnuLabMicrobiology_Click();
    void mnuLabMicroscopic_Click();
    void mnuPDS_Click();
    // Report commands of the report menus (and the toolbar's statistics).
    void mnuEquipment_Click();
    void mnuDetailed_Click();
    void mnuSummary_Click();
    void mnuProcedureCount_Click();
    void mnuOldFormatIncomeDetailed_Click();
    void mnuBRIXIncomeReport_Click();
    void mnuOldFormatIncomeSummary_Click();
    void mnuPriceList_Click();
    void mnuMedsSummary_Click();
    void mnuPerDate_Click();
    void mnuPerDoctor_Click();
    void mnuPerPatient_Click();
    void mnuPerProcedure_Click();
    void mnuLedger_Click();
    void mnuPxCSSR_Click();
    void mnuCensusOrig_Click();
    void mnuCensusDetailed_Click();
    void mnuCensusSummary_Click();
    void mnuCensusAllDetailed_Click();
    void mnuCensusAllSummary_Click();
    void mnuPhilhealth_Click();
    void mnuORMandatory_Click();
    void mnuORLogbook_Click();
    void mnuMonthlyORRoomCases_Click();
    void mnuYearlyORRoomCases_Click();
    void mnuTopCases_Click();
    void mnuDOH_Click();
    void mnuStat_Click();
    void mnuAdmCensus_Click();
    void mnuCash_Click();
    void mnuTimeNMotion_Click();
    void mnuYearlyIncome_Click();
    void mnuAMPickUp_Click();
    void mnuProcCatRep_Click();
    void mnuOperativeTechnique_Click();
    void mnuDischargeNoticeStatus_Click();
    void mnuRS_Click();
    void mnuCountingSheet_Click();
    void mnuWHOSurgicalSafety_Click();
    // Report commands with a period prompt.
    void mnuAudit_Click();
    void mnuMonthly_Click();
    void mnuScheduleofoperations_Click();
    void mnuORReport_Click();
    // Window, inquiry and maintenance commands.
    void mnuOpen_Click();
    void mnuBuild_Click();
    void mnuListOfPatientLabResultReceived_Click();
    void mnuMarkUp_Click();
    void mnuTagProcedures_Click();
    void mnuUserLogs_Click();
    void mnuUser_Click();
    void mnuChargeSlip_Click();
    void mnuCVORCensus_Click();
    void mnuStocksMonitoring_Click();
    void mnuCSFTemplate_Click();
    void mnuCSF_Click();
    void mnuInfo_Click();
    void mnuSchedule_Click();
    void mnuORSchedEntry_Click();
    void mnuReprintLab_Click();
    void mnuRecvbles_Click();
    void mnuAssessment_Click();
    void mnuPreOp_Click();
    void mnuPreAnesFirst_Click();
    void mnuSSC_Click();
    void mnuHourlyMonitoring_Click();
    void mnuFluid_Click();
    void mnuLRForm_Click();
    void mnuConsentTreatment_Click();
    void mnuSurgicalTreatment_Click();
    void mnuSpecialTreatment_Click();
    void mnuSterilizationConsent_Click();
    void mnuCVOR_Click();
    void mnuSOA_Click();
    void mnuCF4_Click();
    // The work area of the screen changed: fits the active window into it.
    void SysInfo1_DisplayChange(const QRect& workArea);

    // The windows of the subsystems below that the menus open, reached
    // through these so that a test can put its own in their place; an empty
    // member makes the command open the stand-in window instead.
    struct Neighbours {
        // The discharge-notice list; true and the admission number when the
        // user chose a notice.
        std::function<bool(QString& idNum)> dischargeNoticeList;
        // The clearing dialog for an admission number.
        std::function<void(const QString& idNum)> clearPatient;
        // The patient's operations index (empty numbers: no patient).
        std::function<void(const QString& hospNum, const QString& idNum)> operationsIndex;
        // Opens a report template with positional values and shows it titled.
        std::function<void(const QString& templatePath, const QVariantList& params, const QString& title)> showReport;
        // Runs the report command of a menu item or toolbar key; false when
        // it knows none of that name.
        std::function<bool(const QString& key)> reportCommand;
        // The operating-room schedule: with a patient (the new-schedule
        // command) the hospital number, admission number and name are handed
        // over first; without one it opens as it is.
        std::function<void(bool forPatient, const QString& hospNum, const QString& idNum, const QString& patientName)>
            schedule;
        // The operating-room maintenance window.
        std::function<void()> buildORRooms;
        // The doctor search of the claim signature form, 1 template, 2 complete form.
        std::function<void(int mode)> csfDoctors;
    };
    static Neighbours& neighbours();

    // The file whose lock marks a running instance (tests point it elsewhere).
    static QString instanceLockPath();
    static void setInstanceLockPath(const QString& path);

signals:
    // The main window was unloaded: the program is over.
    void programEnded();

protected:
    QWidget* createWindow() override;
    void buildControls(QWidget* window) override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(bool& cancel) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class ProgramStart;
    friend class AlertPolls;
    void buildMenus(QMainWindow* w);
    void buildToolbar(QMainWindow* w);
    void buildAlertRow(QMainWindow* w);
    void buildStatusBar(QMainWindow* w);
    void buildServerNotice(QWidget* central);
    void buildTimers(QWidget* w);
    void fillWindowMenu();
    void fitBackground();
    void runLabReport(const QString& templateFile, const QString& title, bool withAddress);
    void runReportItem(const QString& name);

    std::unique_ptr<ProgramStart> m_start;
    std::unique_ptr<AlertPolls> m_polls;
    QList<QLabel*> m_panels;
    // The menu items and toolbar buttons by their design names, kept as
    // they are built: nothing is looked up by name in the window's tree,
    // where the open windows' controls live too.
    QHash<QString, QPointer<QAction>> m_menuItems;
    QHash<QString, QPointer<QToolButton>> m_toolbarButtons;
    QPointer<QMenu> m_windowMenu;
    QPixmap m_background;
};
