#pragma once
// "Update CVOR Info": the operating staff of one cardiovascular case,
// by name, saved after the user signs again.
#include "platform/ui/form.h"

#include <QString>

class QLineEdit;
class QPushButton;

class frmUpdateCVOR : public Form {
    Q_OBJECT
public:
    // The case, set by the caller before it shows the window.
    QString PName, ID, PNo, Procedure, RefNo, TransDate, ItemID;

    Ctl<QLineEdit> txtPatient{this}, txtId{this}, txtPno{this}, txtProc{this}, txtRefNo{this}, txtTransdate{this};
    Ctl<QLineEdit> txtSurgeon{this}, txtAssistSurg{this}, txtAnes{this}, txtAssocAnes{this}, txtIntensivist{this},
        txtPerfutionist{this}, txtSurgical1{this}, txtSurgical2{this}, txtCirculator1{this}, txtCirculator2{this};
    Ctl<QPushButton> cmdSurgeon{this}, cmdAssistSurg{this}, cmdAnes{this}, cmdAssoc{this}, cmdIntensivist{this},
        cmdSurgNurse1{this}, cmdSurgNurse2{this}, cmdCirc1{this}, cmdCirc2{this};
    Ctl<QPushButton> cmdSave{this}, cmdClose{this};

    void cmdSurgeon_Click();
    void cmdAssistSurg_Click();
    void cmdAnes_Click();
    void cmdAssoc_Click();
    void cmdIntensivist_Click();
    void cmdSurgNurse1_Click();
    void cmdSurgNurse2_Click();
    void cmdCirc1_Click();
    void cmdCirc2_Click();
    void cmdSave_Click();
    void cmdClose_Click();

protected:
    QWidget* createWindow() override;
    void buildControls(QWidget* w) override;
    void Form_Load() override;

private:
    void Load_CaseStaff();
    void pickDoctor(QLineEdit* box);
    void pickStaff(QLineEdit* box);
};
