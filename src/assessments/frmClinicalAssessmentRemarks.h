#pragma once
// "Remarks and Lab Specimen": the remark of a clinical assessment line and,
// for a laboratory examination, its specimen. Ok hands both back in
// gClinicalRemarkText and gClinicalSpecimenCode.
#include "platform/ui/form.h"

#include <QString>

class FlexGrid;
class QFrame;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

class frmClinicalAssessmentRemarks : public Form {
    Q_OBJECT
public:
    Ctl<QPlainTextEdit> txtRemarks{this};
    Ctl<QGroupBox> fraSpecimen{this};
    Ctl<QLabel> lblSpecimen1{this}; // lblSpecimen_1: the chosen specimen
    Ctl<QToolButton> cmdSpecimen{this};
    Ctl<QFrame> Picture1{this};
    Ctl<FlexGrid> mshflexSpecimen{this};
    Ctl<QPushButton> cmdOption{this};

    // Set before the dialog is shown; emptied by Ok.
    QString ExamID;
    QString DeptID;

    void cmdSpecimen_Click();
    void mshflexSpecimen_Click();
    void cmdOption_Click();

protected:
    QWidget* createWindow() override;
    void buildControls(QWidget* w) override;
    void Form_Load() override;
    void Form_Activate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Click();
    void resetList();
};
