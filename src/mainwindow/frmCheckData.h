#pragma once
// "Please Enter the Missing Information": completes the chart patient's
// admitting diagnosis, chief complaints and diet, saves them in one
// transaction and copies them into the chart's boxes.
//
//     form<frmCheckData>().Show(vbModal);   // the chart (frmFinal) holds the patient
#include "platform/ui/form.h"

class QGroupBox;
class QLineEdit;
class QPushButton;

class frmCheckData : public Form {
    Q_OBJECT
public:
    // fraEntry(0) "Admitting Diagnosis" with txtEntry(0), fraEntry(1) "Chief
    // Complaints" with txtEntry(1) (objectNames txtEntry_0, txtEntry_1).
    Ctl<QGroupBox> fraEntry0{this}, fraEntry1{this};
    Ctl<QLineEdit> txtEntry0{this}, txtEntry1{this};
    // fraDiet "Diet Name": txtDiet(0) the diet's name, txtDiet(1) its code.
    Ctl<QGroupBox> fraDiet{this};
    Ctl<QLineEdit> txtDiet0{this}, txtDiet1{this};
    Ctl<QPushButton> cmdDiet{this};
    // cmdOption(0) "&Save", cmdOption(1) "&Close".
    Ctl<QPushButton> cmdOption0{this}, cmdOption1{this};

    QLineEdit* txtEntry(int Index) const { return Index == 0 ? txtEntry0 : txtEntry1; }
    QLineEdit* txtDiet(int Index) const { return Index == 0 ? txtDiet0 : txtDiet1; }

    void cmdOption_Click(int Index);
    void cmdDiet_Click() { Search_Diet(); }

    // Looks the diet up by the text of txtDiet(0): a diet code, or the
    // beginning of exactly one diet's name. When one is found its name and
    // code fill txtDiet(0) and txtDiet(1); otherwise both stay as they are.
    bool Search_Diet();

protected:
    QWidget* createWindow() override;
    void buildControls(QWidget* w) override;
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
