#pragma once
// "Precautions Entry": shows the chart patient's precautions note and, after
// Edit, confirmation and re-validation of the user, saves a changed note
// with its audit line.
#include "platform/ui/form.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

class frmPrecautions : public Form {
    Q_OBJECT
public:
    Ctl<QLabel> lblInstruction{this};
    Ctl<QLabel> lblDetails{this};
    Ctl<QPlainTextEdit> txtPrecautions{this};
    Ctl<QPushButton> cmdBtn0{this}; // "Close" (objectName cmdBtn_0)
    Ctl<QPushButton> cmdBtn1{this}; // "Edit", then "Save" (objectName cmdBtn_1)

    void cmdBtn_Click(int Index);

protected:
    QWidget* createWindow() override;
    void buildControls(QWidget* w) override;
    void Form_Load() override;

private:
    void Save_Precautions();
};
