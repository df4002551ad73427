#pragma once
// The chart's clinical-summary page: the patient's personal information,
// the list of the patient's confinements, and the summary document of the
// picked confinement (written into the chart's rtbClinical) and its report.
//
// The page works for the patient of the chart that built it: it asks the
// chart (ChartPatient) for the keys, and shows its progress on the chart's
// loading meter.
#include <QString>
#include <QWidget>

class FlexGrid;
class QLabel;
class QPushButton;
class RecordSet;
class ChartPatient;
class clsPatientSearch;

class pgClinicalSummary : public QWidget {
    Q_OBJECT
public:
    explicit pgClinicalSummary(ChartPatient& chart, QWidget* parent = nullptr);

    // lblClinHEad(0..18), objectNames "lblClinHEad_0" ..: 0 the panel's
    // heading, 1..8 headings, 9 and 12..18 values, 10 the page's heading.
    QLabel* lblClinHEad[19] = {};
    QWidget* Frame1 = nullptr;
    FlexGrid* mshflexClin = nullptr;
    QPushButton* cmdClinical0 = nullptr; // "&View" ("cmdClinical_0")
    QPushButton* cmdClinicalOption[2] = {}; // "Refresh", "Print" ("cmdClinicalOption_0", "_1")

    // The admission number of the row last clicked, untrimmed; read by "Print".
    QString ClinSummaryIDNum;

    // Reloads the panel and the confinement list. Errors reach the caller.
    void Get_ConfinementPeriod();
    void mshflexClin_Click();
    void mshflexClin_DblClick();
    void cmdClinical_Click(int Index);
    void cmdClinicalOption_Click(int Index);

private:
    void buildControls();
    // Reads the chart's own admission or visit into `own`; false when it
    // cannot be read.
    ChartPatient& m_chart;
    void setProgress(const RecordSet& rs);
    void writeDocument();
    void writeResults(const QString& idNum);
};
