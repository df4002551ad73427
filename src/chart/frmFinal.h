#pragma once
// The patient chart, as far as the shared services and the patient list use
// it: the patient's numbers, the header boxes, the main tab control and the
// clinical summary box. The chart's own pages come with the chart itself.
#include "platform/ui/form.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>

class frmFinal : public Form {
    Q_OBJECT
public:
    Ctl<QLineEdit> txtPno{this}; // hospital number of the chart's patient
    Ctl<QLineEdit> txtId{this};  // admission or visit number (visits end in "B")
    Ctl<QLineEdit> txtPatient{this};
    Ctl<QLineEdit> txtRoom{this};
    Ctl<QLineEdit> txtADMDiagnosis{this};
    Ctl<QLineEdit> txtAdiet{this};
    Ctl<QLineEdit> txtDiagnosis{this};
    Ctl<QLineEdit> txtChiefComplaints{this};
    Ctl<QTabWidget> tabSSTab1{this};
    Ctl<QTextEdit> rtbClinical{this}; // clinical summary
    Ctl<QPushButton> cmdExit{this};

    // Grid wheel members: MouseWheelSetup runs at load; MouseWheel scrolls
    // every grid of the window under the pointer (screen coordinates).
    void MouseWheelSetup();
    void MousewheelUnload();
    void MouseWheel(int Keys, int Rotation, int X, int Y);

    void cmdExit_Click();

protected:
    bool isMdiChild() const override { return true; }
    void buildControls(QWidget* w) override;
    void Form_Load() override;
};
