#pragma once
// Cash assessment entry for walk-in patients: the caller lists the
// station's charging departments and names the station before showing it.
#include "mainwindow/standinwindow.h"

class QLabel;
class QTreeWidget;

class frmAssessmentEntry : public StandInWindow {
    Q_OBJECT
public:
    frmAssessmentEntry();
    // One item per department: text the revenue code, first sub-item its name.
    Ctl<QTreeWidget> lvwDepartments{this};
    Ctl<QLabel> lblDeptCode{this};

protected:
    void buildContents(QWidget* window, QVBoxLayout* layout) override;
};
