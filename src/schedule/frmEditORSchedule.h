#pragma once
// The schedule editor: one confirmed operation with its date, times,
// procedure and doctors. The caller fills the date, time and name captions,
// calls LoadData with the schedule number and the patient's name, then shows
// the window modally. The editor reads the rest of the schedule row itself.
//
// Control arrays carry their index in the objectName: lblRequest_0..7,
// dtpTime_0..1.
#include "platform/ui/form.h"

#include <QString>

class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPushButton;

class frmEditORSchedule : public Form {
    Q_OBJECT
public:
    // 0 date, 1 length, 2 procedure, 3 surgeon, 4 anesthesiologist,
    // 5..7 assistant surgeons.
    Ctl<QLabel> lblRequest0{this}, lblRequest1{this}, lblRequest2{this}, lblRequest3{this}, lblRequest4{this},
        lblRequest5{this}, lblRequest6{this}, lblRequest7{this};
    // 0 start, 1 end.
    Ctl<QDateTimeEdit> dtpTime0{this}, dtpTime1{this};
    Ctl<QComboBox> cboRoom{this};
    Ctl<QLabel> lblPatient{this};
    // Doctor codes: surgeon, anesthesiologist, three assistants; admission number.
    Ctl<QLineEdit> txtCode0{this}, txtCode1{this}, txtCode2{this}, txtCode3{this}, txtCode4{this}, txtIdNum{this};
    Ctl<QPushButton> cmdClose{this};

    QLabel* lblRequest(int Index) const;
    QDateTimeEdit* dtpTime(int Index) const;
    QLineEdit* txtCode(int Index) const;

    // Keeps the schedule number and the patient's name, fills the rooms and
    // reads the schedule's room, doctors, admission number and length. Errors
    // reach the caller.
    void LoadData(const QString& TransNum, const QString& PatientName);

    QString TransNum() const { return m_transNum; }
    QString PatientName() const { return m_patientName; }

protected:
    QWidget* createWindow() override;
    void buildControls(QWidget* w) override;

private:
    QString m_transNum;
    QString m_patientName;
};
