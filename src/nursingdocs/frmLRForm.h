#pragma once
// How an obstetric patient came in: gravida and para, the moment of
// admission to the labor room or, instead, directly to the delivery room,
// and who notified and who received her. One record per admission.
#include "nursingdocs/nursingform.h"

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QTimeEdit;

class frmLRForm : public RecordForm {
    Q_OBJECT
public:
    // Set by the opener before showing the window.
    QString PName;
    QString IdNum;
    QString HospNo;
    QString Physician;
    QString Room;

    Ctl<QLineEdit> txtPName{this};
    Ctl<QLineEdit> txtWard{this};
    Ctl<QLineEdit> txtPhysician{this};
    Ctl<QLineEdit> txtGravida{this};
    Ctl<QLineEdit> txtPara{this};
    Ctl<QDateEdit> dtpDateLR{this};
    Ctl<QTimeEdit> dtpTimeLR{this};
    Ctl<QCheckBox> Check1{this};
    Ctl<QDateEdit> dtpDateDR{this};
    Ctl<QTimeEdit> dtpTimeDR{this};
    Ctl<QLineEdit> txtNotified{this};
    Ctl<QLineEdit> txtReceived{this};

protected:
    void buildControls(QWidget* window) override;
    void Form_Load() override;
    const Cycle& cycle() const override;
    QString recordKey() const override { return IdNum; }
    void saveRecord() override;
    QVariantList reportParams() override { return {IdNum}; }

private:
    void Load_LRForm();
    void Check1_Click();
    void Enable_DatePickers();
};
