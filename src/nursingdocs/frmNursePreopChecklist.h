#pragma once
// The ward nurse's pre-operative checklist that goes with the patient to the
// operating room: the operation and its doctors, the yes/no preparation
// items with remarks, the medicines given and the nurses who prepared and
// received the patient. One record per admission.
#include "nursingdocs/nursingform.h"

class QLineEdit;
class QRadioButton;
class QToolButton;

class frmNursePreopChecklist : public RecordForm {
    Q_OBJECT
public:
    // Set by the opener before showing the window.
    QString IdNum;
    QString PName;
    QString Room;

    CtlArray<QLineEdit> txtPx; // 0 name, 1 surgeon, 2 anesthesiologist, 3 room, 4 time, 5 date scheduled
    Ctl<QToolButton> cmdReqDoc{this};
    Ctl<QToolButton> cmdRedAnes{this};
    Ctl<QLineEdit> txtOperation{this};
    Ctl<QLineEdit> txtSpiritual{this};
    Ctl<QLineEdit> txtByWhom{this};
    CtlArray<QRadioButton> optYesNo; // 0 to 39: even YES, odd NO
    CtlArray<QLineEdit> txtRemarks; // 0 to 21
    CtlArray<QLineEdit> txtMeds; // 0 to 3
    CtlArray<QLineEdit> txtDose;
    CtlArray<QLineEdit> txtTime;
    CtlArray<QLineEdit> txtSigns; // 0 to 4

    void cmdReqDoc_Click() { pickDoctor(txtPx[1]); }
    void cmdRedAnes_Click() { pickDoctor(txtPx[2]); }

protected:
    void buildControls(QWidget* window) override;
    void Form_Load() override;
    const Cycle& cycle() const override;
    QString recordKey() const override { return IdNum; }
    void saveRecord() override;
    QVariantList reportParams() override;
};
