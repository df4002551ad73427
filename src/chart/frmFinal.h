#pragma once
// The patient chart "Clinical Procedures": the working screen for one
// patient, opened from the patient list. Holds the patient's keys (txtPno,
// txtId), shows the patient header and carries the main tabs:
//   0 "&Send Requests"  1 "Nurses Activity Request"  2 "&View  Results"
//   3 "Vita&L Signs"    4 "&Nurses Notes"            5 "Patient Pro&File"
//   6 "&Clinical Summary"  7 "Schedule Operation"
// The patient itself is loaded by the one-shot Timer1 after the list has
// written the keys and chosen the tab (F5 loads it again). Tab pages load
// lazily when their tab is chosen; the results and clinical summary only
// while their reload flags are set. The other pages (and the examination
// dialogs' lists) load after the first page, when shown or once the chart
// has painted (Load_OtherPages).
#include "chart/chartpatient.h"
#include "chart/modPatientHeader.h"
#include "components/clsPatientSearch.h"
#include "platform/ui/form.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>

#include <functional>

class Component;
class PatientHeader;
class QScrollArea;
class QVBoxLayout;
struct ChargePatient;
class pgChartOrders;
class pgChartResults;
class pgVitalSigns;
class pgNursesNotes;
class pgPatientProfile;
class pgClinicalSummary;
class QCalendarWidget;
class QKeyEvent;
class QLabel;
class QTimer;
class QListWidget;
class FlexGrid;

class frmFinal;

// A page of the chart built when it is first reached: when its tab is
// shown, once the chart has painted, or when code reaches for it. Null
// while the chart is not loaded.
template <class T>
class ChartPage {
public:
    ChartPage(frmFinal* chart, int tab);
    ChartPage(const ChartPage&) = delete;
    ChartPage& operator=(const ChartPage&) = delete;
    T* data() const;
    T* operator->() const { return data(); }
    T& operator*() const { return *data(); }
    operator T*() const { return data(); }
    bool isBuilt() const { return !m_page.isNull(); }

private:
    friend class frmFinal;
    frmFinal* m_chart;
    int m_tab;
    Ctl<T> m_page; // cleared when the chart unloads, as its controls are
};

class frmFinal : public Form, public ChartPatient {
    Q_OBJECT
public:
    // The header (txtPno .. txtAdmType live in it; the members below point at them).
    Ctl<PatientHeader> Header{this};
    Ctl<QLineEdit> txtPno{this}; // hospital number of the chart's patient
    Ctl<QLineEdit> txtId{this}; // admission or visit number (visits end in "B")
    Ctl<QLineEdit> txtPatient{this};
    Ctl<QLineEdit> txtRoom{this};
    Ctl<QLineEdit> txtADMDiagnosis{this};
    Ctl<QLineEdit> txtAdiet{this};
    Ctl<QLineEdit> txtDiagnosis{this};
    Ctl<QLineEdit> txtChiefComplaints{this};
    Ctl<QLineEdit> txtHt{this};
    Ctl<QLineEdit> txtWt{this};
    Ctl<QTabWidget> tabSSTab1{this};
    Ctl<pgChartOrders> Orders{this}; // tab 0 and the request-status page of tab 1
    ChartPage<pgChartResults> Results{this, 2}; // tab 2
    ChartPage<pgVitalSigns> VitalSigns{this, 3}; // tab 3
    ChartPage<pgNursesNotes> NursesNotes{this, 4}; // tab 4
    ChartPage<pgPatientProfile> PatientProfile{this, 5}; // tab 5, below the header's clinical boxes
    Ctl<pgClinicalSummary> ClinicalSummary{this}; // tab 6
    Ctl<QTextEdit> rtbClinical{this}; // clinical summary
    Ctl<QCalendarWidget> MonthView1{this};
    Ctl<QPushButton> cmdExit{this}; // "&Back to Patient List"
    Ctl<QPushButton> cmdPrecautions{this};
    Ctl<QTimer> Timer1{this}; // deferred patient load, 1 ms, one shot
    Ctl<QTimer> tmrPrecautions{this};
    Ctl<QTimer> tmrBlinkPrecautions{this};
    Ctl<QTimer> tmrOtherPages{this}; // the other pages' load after the first page
    // The action bar cmdNextPatient(0..12) (objectNames cmdNextPatient_0 ..).
    QPushButton* cmdNextPatient(int Index) const;
    void cmdNextPatient_Click(int Index);
    // F5 reloads the patient; F6, F7, F10 and F11 open their screens. A
    // handled key comes back as 0.
    void Form_KeyDown(int& KeyCode, int Shift);
    // The central-supply entry behind its gate.
    void CSR();
    // The pages beyond the one on show load when their tab is first shown,
    // or together once the chart has painted: the request-status page (the
    // station reports and the request lists), the schedule page (the OR
    // rooms and the entry), the examination dialogs' lists, and the results,
    // vital-signs, notes and profile pages, which are built only then.
    // Loads and builds what is still due of them now.
    void Load_OtherPages();
    // Builds the page of that tab (2 to 5) unless it is built.
    void Build_Page(int tab);
    bool OtherPagesDue() const;
    // The request-status lists, all of them or the pending list alone.
    void Get_CanPenProc();
    void Reload_PendingRequests();

    // Window state.
    bool CaseRateOrder = false;
    bool PrintPendingMode = false;
    int BlinkStep = 0;

    void Timer1_Timer();
    void tabSSTab1_Click();
    void cmdExit_Click();
    // Another patient was chosen in the list while this chart is open: offers
    // to send what the cart still holds, then unloads the chart.
    void Close_ForNewPatient();
    // Unloads the chart with the discharge window and the examination lists
    // it filled; the second stops the patient's load first.
    void Close_Chart();
    void Close_ChartStopTimer();
    // The chart's own creation of a component by its ProgID on this machine
    // (the server name is accepted and not used), for the statement of
    // account. One that cannot be created is said in the words of every
    // creation and closes the chart; the answer is then null. The caller
    // owns what it gets.
    Component* Create_Object(const QString& ProgID, const QString& ServerName = QString());
    // The patient as the charge screens take it: the header's boxes and
    // what the chart read of its patient.
    ChargePatient Charge_Patient() const;

    // Grid wheel members: MouseWheelSetup runs at load; MouseWheel scrolls
    // every grid of the window under the pointer (screen coordinates), one
    // row per call; MousewheelUnload undoes the setup.
    void MouseWheelSetup();
    void MousewheelUnload();
    void MouseWheel(int MouseKeys, int Rotation, int Xpos, int Ypos);

    // What other windows and modules read of the chart (chartlinks.cpp):
    // empty, or nullptr, while the chart is not loaded.
    QString AdmissionNumber() const override;
    QString HospitalNumber() const override;
    QString PatientName() const override;
    QString Room() const override;
    QString DateAdmitted() const override;
    QString Sex() const override;
    QString Age() const override;
    QString ChiefComplaints() const override;
    void SetHistoryEditable(bool editable) override;
    void ReloadHeader() override;
    void ShowProgress(int percent) override;
    // "I" for an admission, "O" for a visit: read from the chart's own
    // admission number.
    QString PatientType() const;
    // What the header's load read for the chart's patient: its room class
    // (the order cart and the examination lists price by it), room rate,
    // account number, complete address and attending doctor's code.
    QString RoomClass() const { return m_own.header.roomClass; }
    QString RoomRate() const { return m_own.header.roomRate; }
    QString AccountNumber() const { return m_own.header.accountNum; }
    QString Address() const { return m_own.header.address; }
    QString AttendingDoctorCode() const { return m_own.header.attendingDoctor; }
    // The chart's own patient search: it holds the admission or visit the
    // header read for the chart's patient. The shared search
    // (gPatientSearch) is the patient list's, and the chart never points it.
    clsPatientSearch& PatientSearch() { return m_own.search; }
    const clsPatientSearch& PatientSearch() const { return m_own.search; }
    // Reads the chart's admission or visit again into its own search, before
    // any of its values is used; false when it cannot be read.
    bool ReadOwnPatient();
    // After a room transfer: shows the new room at once and reloads the
    // patient's header.
    void ShowNewRoom(const QString& room);
    QString Diet() const;
    QString AdmittingDiagnosis() const override;
    QString Height() const;
    QString Weight() const;
    // The header's diet, and height and weight, after a dialog saved them.
    void SetDiet(const QString& diet);
    void SetHeightWeight(const QString& height, const QString& weight);
    // Checks the patient's precautions and blinks their button when any.
    void CheckPrecautions();
    void tmrPrecautions_Timer();
    void tmrBlinkPrecautions_Timer();
    // Opens the precautions entry modally, then checks at once.
    void cmdPrecautions_Click();
    // Letters typed into the patient's name go in upper case; true when the
    // key was handled here.
    bool txtPatient_KeyPress(QKeyEvent* key);
    // The window's own keys, before its controls see them; true when the
    // key is used up.
    bool Form_KeyPress(const QKeyEvent* key);
    bool Enter_ToNextField(QWidget* box, const QKeyEvent* key);
    QTextEdit* ClinicalText() const;
    QListWidget* LaboratoryList() const;
    FlexGrid* OrderGrid() const;
    // The patient list hands the chart its patient and the page to open on.
    void SetPatientNumbers(const QString& hospNum, const QString& idNum);
    void SetCurrentPage(int tab);
    // Shows a saved admitting diagnosis, chief complaint and diet in the
    // header (the display only).
    void ShowPatientHistory(const QString& diagnosis, const QString& complaints, const QString& diet);

protected:
    bool isMdiChild() const override { return true; }
    void buildControls(QWidget* w) override;
    void Form_Load() override;
    void Form_Activate() override;
    // Takes the examination-list windows filled for this patient with it.
    void Form_Unload(bool& cancel) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum Page { StatusPage = 1,
                SchedulePage = 2,
                ExamDialogs = 4 };
    // Notes pages due for loading; `soon` also starts their load after the
    // next paint.
    void deferPages(int pages, bool soon = true);
    // Reads the header for the chart's patient and keeps what the load
    // learnt of it (m_own). Failures reach the caller.
    void loadHeader();
    // Names the window after the package of the chart's own patient.
    void showPackage();
    void loadPages(int pages);
    int m_pagesDue = 0;
    // The ER list's patients are only viewed: no notes or vital signs saved.
    bool m_viewOnly = false;
    // What the patient list knew of the chart's patient when it opened the
    // chart (empty when the list named another patient then), and what the
    // header's load read for it: the chart's pages and the windows it opens
    // take them from here, never from the current-patient globals, which
    // the list changes whenever another row is picked. Cleared at each
    // opening and whenever the header is read again.
    struct OwnPatient {
        // The chart's identity, set by SetPatientNumbers; txtPno and txtId
        // only show it.
        QString hospNum, idNum;
        QString companyName, payClass; // from the list
        PatientHeader::Learnt header; // from the header's load
        clsPatientSearch search; // the chart's patient as the header read it
    } m_own;
    QScrollArea* m_pageArea[8] = {};
    QVBoxLayout* m_profileLayout = nullptr;
    // A new page in its tab's place; nullptr when it is built already.
    template <class T>
    QWidget* placePage(ChartPage<T>& page);
    void prepareResults();
    void showPulmoResults();
    bool Send_UnsentRequests();
    QPointer<QPushButton> m_actionBar[13];
    QVBoxLayout* m_actionLayout = nullptr;
};

template <class T>
ChartPage<T>::ChartPage(frmFinal* chart, int tab) : m_chart(chart), m_tab(tab), m_page(chart)
{
}

template <class T>
T* ChartPage<T>::data() const
{
    if (!m_page)
        m_chart->Build_Page(m_tab);
    return m_page;
}
