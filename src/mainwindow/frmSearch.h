#pragma once
// The patient list, the working screen: the in-patients (or out-patients,
// or emergency patients) with their hospital and admission numbers. Choosing
// a row makes it the listed patient of the report and toolbar commands.
#include "platform/ui/form.h"

class FlexGrid;
class QLabel;
class QLineEdit;
class QRadioButton;

class frmSearch : public Form {
    Q_OBJECT
public:
    Ctl<FlexGrid> MSHFlexList{this};
    Ctl<QLineEdit> txtSearch{this};
    Ctl<QRadioButton> optPatientType0{this};
    Ctl<QRadioButton> optPatientType1{this};
    Ctl<QRadioButton> optPatientType2{this};
    Ctl<QLabel> lblProcedures0{this};
    Ctl<QLabel> lblProcedures1{this};
    Ctl<QLabel> lblProcedures2{this};

    // 0 in-patients, 1 out-patients, 2 emergency patients.
    int PatientType() const;
    // Fills the list again for the chosen kind of patient.
    void List_Patients();

protected:
    QWidget* createWindow() override;
    void buildControls(QWidget* window) override;
    void Form_Load() override;
    bool isMdiChild() const override { return true; }

private:
    void MSHFlexList_EnterCell();
};
