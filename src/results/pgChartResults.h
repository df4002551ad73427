#pragma once
// The chart's result views, as far as the chart's life cycle uses them: the
// inner result tabs (X-ray to MRI), their "View" buttons and the pulmonary
// page's controls, and the loads the reload flags ask for. The result grids
// themselves come with the results screens; until then a load only records
// which family it was asked for (loads()).
#include <QList>
#include <QWidget>

class FlexGrid;
class QFrame;
class QLabel;
class QPushButton;
class QTabWidget;

class pgChartResults : public QWidget {
    Q_OBJECT
public:
    explicit pgChartResults(QWidget* parent = nullptr);

    QTabWidget* tabSSTab2 = nullptr; // 0 X-ray .. 10 MRI
    QPushButton* cmdResultX2 = nullptr; // "View" of the X-ray tab (cmdResultX_2)
    QPushButton* cmdResultU2 = nullptr; // ultrasound (cmdResultU_2)
    QPushButton* cmdCTExit2 = nullptr;  // CT (cmdCTExit_2)
    QPushButton* cmdPulmo1 = nullptr;   // pulmonary "View" (cmdPulmo_1)
    QLabel* lblHead10 = nullptr;        // "List of Examinations"
    QLabel* lblHead11 = nullptr;        // pulmonary interpretation heading
    QFrame* fraPulmo = nullptr;
    FlexGrid* mshflexPulmo = nullptr;

    // Fills the X-ray results of tab 0.
    void Get_XrayResults();
    // Loads the selected result tab (1 to 10) while its reload flag is set,
    // and clears the flag.
    void tabSSTab2_Click();

    // The result families loaded so far: 0 X-ray, 1 to 10 the other tabs.
    const QList<int>& loads() const { return m_loads; }
    void clearLoads() { m_loads.clear(); }

private:
    QList<int> m_loads;
};
