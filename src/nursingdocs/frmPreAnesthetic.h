#pragma once
// The first page of the pre-anesthetic evaluation: the scheduled operation,
// its surgeon and anesthesiologist, the diagnosis and the pre-operative
// history answered no or yes with remarks and a few figures. One record per
// admission; the printout carries the age at admission.
#include "nursingdocs/nursingform.h"

class QLineEdit;
class QRadioButton;
class QToolButton;

class frmPreAnesthetic : public RecordForm {
    Q_OBJECT
public:
    // Set by the opener before showing the window.
    QString PName;
    QString Room;
    QString IdNum;
    QString Sex;
    QString HospNo;

    CtlArray<QLineEdit> txtPx; // 0 name, 1 surgeon, 2 anesthesiologist, 3 room, 4 time, 5 date scheduled
    Ctl<QToolButton> cmdReqDoc{this};
    Ctl<QToolButton> cmdRedAnes{this};
    Ctl<QLineEdit> txtOperation{this};
    Ctl<QLineEdit> txtPreOperative{this};
    CtlArray<QRadioButton> optYesNo; // 0 to 67: even NO, odd YES
    CtlArray<QLineEdit> txtRemarks; // 0 to 33
    CtlArray<QLineEdit> txtSmall; // 1 to 8

    // The age at admission found when the window opened ("" when none).
    QString AgeText() const { return m_ageText; }

    void cmdReqDoc_Click() { pickDoctor(txtPx[1]); }
    void cmdRedAnes_Click() { pickDoctor(txtPx[2]); }

protected:
    void buildControls(QWidget* window) override;
    void Form_Load() override;
    const Cycle& cycle() const override;
    QString recordKey() const override { return IdNum; }
    void saveRecord() override;
    QVariantList reportParams() override;

private:
    void Load_AdmissionAge();
    void Load_PatientNames();

    QString m_ageText;
    QString m_patientLastName, m_patientFirstName, m_patientMiddleName;
};
