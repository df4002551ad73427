#pragma once
// The chart's "&View  Results" page: the inner tab tabSSTab2 with one page
// per result family (0 X-ray, 1 ultrasound, 2 CT scan, 3 laboratory, 4 heart
// station, 5 rehabilitation, 6 nuclear, 7 pulmonary, 8 neurology, 9 women's
// center, 10 MRI). A page is loaded when first shown after a patient was
// opened (its reload mark, Set_ReloadMarks) and again by its Refresh button.
//
// The radiology pages (X-ray, ultrasound, CT, women's center, MRI) list the
// admission's results; a click on a row shows its particulars and the
// reader's interpretation. The laboratory page lists the results coloured by
// section and opens them in the laboratory result viewer. The heart-station,
// pulmonary and neurology pages open their results' printed forms; the
// rehabilitation and nuclear pages only show them.
#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class FlexGrid;
class QFrame;
class QLabel;
class QPushButton;
class QTabWidget;
class QTextEdit;

class clsResults;
// The results component (gNurseResults, or one of the page's own before the
// main window made it).
clsResults& NurseResults();

// What the result pages read of the chart's header.
struct ResultsPatient {
    QString txtId, txtPno, txtRoom, txtPatient, txtAge, txtSex, txtDoctor2, txtStatus, txtBloodType;
    QString address; // the complete address the chart read with its patient
};

class pgChartResults : public QWidget {
    Q_OBJECT
public:
    explicit pgChartResults(QWidget* parent = nullptr);

    // Every opening of a patient in the chart sets all eleven marks (and the
    // clinical summary's), so each page is fetched again on its first showing.
    static void Set_ReloadMarks();

    // The chart's header; set by the chart.
    std::function<ResultsPatient()> patient;

    QTabWidget* tabSSTab2 = nullptr;

    // One radiology page: grid, interpretation box, the six value labels
    // (Trans. No., Trans. Date, Result Date, Exam Name, No. of Films, reader)
    // and its Refresh and View buttons.
    struct RadiologyPage {
        int tab = 0;
        FlexGrid* grid = nullptr;
        QTextEdit* interp = nullptr;
        QLabel* values[6] = {};
        QPushButton* refresh = nullptr;
        QPushButton* view = nullptr;
    };
    RadiologyPage xray, ultra, ct, wc, mri;

    QPushButton* cmdResultX2 = nullptr; // "View" of the X-ray page (cmdResultX_2)
    QPushButton* cmdResultU2 = nullptr; // ultrasound (cmdResultU_2)
    QPushButton* cmdCTExit2 = nullptr; // CT (cmdCTExit_2)

    // Laboratory page.
    FlexGrid* mshflexLab = nullptr;
    QPushButton* cmdExitResultL1 = nullptr; // "Refresh"
    QPushButton* cmdLabView[2] = {}; // "View Result Per Exam", "View Result Per ChargeSlip"
    FlexGrid* mshflexLabTabular = nullptr; // exams by day, hidden until cmdTabular shows it
    QPushButton* cmdTabular = nullptr; // "View Tabular Format" / "View Complete List"
    void cmdTabular_Click();
    QPushButton* cmdPrintTab = nullptr; // "Print Tabular Format"
    void cmdPrintTab_Click();
    void mshflexLabTabular_Click(); // an exam's row: its graph

    // Heart-station page.
    FlexGrid* mshflexHeart = nullptr;
    QLabel* lblHEart[12] = {}; // 0 to 5 captions, 6 to 11 the chosen examination's values
    QPushButton* cmdExitResultE[3] = {}; // 1 "Refresh", 2 "View"
    void mshflexHeart_Click();
    // Hands the row's ECG or pulmonary reading to the server as a report
    // record.
    void mshflexHeart_DblClick();
    // 1 reloads the list; 2 opens the chosen result's printed forms.
    void cmdExitResultE_Click(int Index);
    // Opens the printed forms of every examination of a package request.
    void Show_HeartPackageResults(const QString& IdNum, const QString& RequestNum);

    // Rehabilitation page.
    FlexGrid* mshflexPT = nullptr;
    QTextEdit* txtPT[3] = {}; // "Result", "Initial Evaluation", "Endorsement"
    void mshflexPT_Click();

    // Nuclear page.
    FlexGrid* mshflexNuclear = nullptr;
    QLabel* lblNuclearInfo[10] = {}; // 0 to 4 captions, 5 to 9 the chosen result's values
    QTextEdit* txtNucInterp = nullptr;
    QPushButton* cmdNuclear0 = nullptr; // "Refresh"
    void mshflexNuclear_Click();
    void cmdNuclear_Click(int Index);

    // Neurology page.
    FlexGrid* mshflexNeuro = nullptr;
    QPushButton* cmdNeuro[2] = {}; // 0 "Refresh", 1 "View"
    void mshflexNeuro_Click();
    // 0 reloads the list; 1 opens the EEG or EMG-NCV report of the row.
    void cmdNeuro_Click(int Index);

    // Pulmonary page.
    QPushButton* cmdPulmo1 = nullptr; // pulmonary "View" (cmdPulmo_1)
    QLabel* lblHead10 = nullptr; // "List of Examinations"
    QLabel* lblHead11 = nullptr; // pulmonary interpretation heading
    QFrame* fraPulmo = nullptr;
    FlexGrid* mshflexPulmo = nullptr;
    QLabel* lblPulmoInfo[10] = {}; // 0 to 4 captions, 5 to 9 the chosen result's values
    QTextEdit* txtPulmoInterpretation = nullptr;
    QPushButton* cmdPulmo0 = nullptr; // "Refresh"
    void mshflexPulmo_Click();
    // 0 reloads the list; any other opens the row's ABG result report.
    void cmdPulmo_Click(int Index);

    // Loaders: rebuild their page for the chart's admission.
    void Get_XrayResults();
    void Get_UltraResults();
    void Get_CTResults();
    void Get_LabResults();
    void cmdExitResultL_Click(int Index);
    void Get_HeartResults();
    void Get_PTResults();
    void Get_NuclearResults();
    void Get_PulmoResults();
    void Get_NeuroResults();
    void Get_WCResults();
    void Get_MRIResults();

    // View of the X-ray, ultrasound and CT pages: the chosen result's report
    // in a viewer (its print rows prepared on the server first).
    void cmdResultX_Click(int Index);
    void cmdResultU_Click(int Index);
    void cmdCTExit_Click(int Index);
    // The women's-center and MRI pages: View prints through the section's
    // own print procedure and report.
    void cmdResultWC_Click(int Index);
    void cmdMRIResult_Click(int Index);

    // Row views of the radiology grids.
    void mshflexXray_Click();
    void mshflexUltra_Click();
    void mshflexCT_Click();
    void mshWCResults_Click();
    void MSHFlexMRI_Click();

    void mshflexLab_Click();
    void cmdLabView_Click(int Index);
    // True when the laboratory's print log says a nursing station printed
    // the request's result; False also when the log cannot be read.
    bool Check_LabResultPrinted(const QString& RequestNum);

    // Runs the loader of the page that became current (1 to 10) while its
    // reload mark is set, and clears the mark.
    void tabSSTab2_Click();

    // The pages loaded so far (0 X-ray, 1 to 10 the others), for the chart's
    // tests of the reload marks.
    const QList<int>& loads() const { return m_loads; }
    void clearLoads() { m_loads.clear(); }

    // Background of a laboratory section's rows; invalid for a section
    // without a colour of its own.
    static QColor SectionColor(const QString& sectionName);

private:
    RadiologyPage buildRadiologyPage(int tab, const char* grid, const char* box, const char* labelArray,
                                     const int (&labelIndexes)[6], const char* readerCaption, const char* buttons,
                                     int refreshIndex, int viewIndex);
    void buildLabPage();
    void buildHeartPage();
    void buildPTPage();
    void buildNuclearPage();
    void buildNeuroPage();
    // Opens one entry of the heart station's form-code table for request q.
    void openHeartForm(const QString& code, const QString& q, bool fromPackage, int row);
    void loadRadiology(RadiologyPage& page, const std::function<class RecordSet()>& fetch, bool fillMiddleName);
    void viewRadiology(RadiologyPage& page, const QString& statement);
    void printRadiology(RadiologyPage& page, const QString& kind, const QString& section, const QString& caption);
    void printSection(RadiologyPage& page, const QString& recordProcedure, const QString& printProcedure, const QString& section,
                      const QString& reportFile, const QString& caption);
    QString admission() const;
    QList<int> m_loads;
};
