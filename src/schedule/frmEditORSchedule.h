#pragma once
// "Update Schedule Details": changes one confirmed operation (room, times,
// surgeon, anesthesiologist, co-surgeons). The opener fills the date, time
// and name captions, calls LoadData with the schedule number and the
// patient's name, then shows the window modally; Update checks the room
// again, re-validates the user and writes the row in one transaction.
//
// Control arrays carry their index in the objectName: lblRequest_0..7,
// dtpTime_0..1.
#include "platform/ui/form.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPushButton;

class frmEditORSchedule : public Form {
    Q_OBJECT
public:
    Ctl<QLabel> Label1{this};
    // 0 date, 1 length, 2 procedure, 3 surgeon, 4 anesthesiologist,
    // 5..7 co-surgeons.
    Ctl<QLabel> lblRequest0{this}, lblRequest1{this}, lblRequest2{this}, lblRequest3{this}, lblRequest4{this},
        lblRequest5{this}, lblRequest6{this}, lblRequest7{this};
    // 0 start, 1 end.
    Ctl<QDateTimeEdit> dtpTime0{this}, dtpTime1{this};
    Ctl<QComboBox> cboRequestRoom{this};
    Ctl<QLineEdit> txtSurgeonID{this}, txtAnesthesiologistID{this}, txtSurgeonID1{this}, txtSurgeonID2{this},
        txtSurgeonID3{this};
    Ctl<QPushButton> cmdSurgeon{this}, cmdAnesthesiologist{this}, cmdCoSurgeon1{this}, cmdCoSurgeon2{this},
        cmdCoSurgeon3{this};
    Ctl<QPushButton> Command1{this}; // Update
    Ctl<QPushButton> Command2{this}; // Cancel

    QLabel* lblRequest(int Index) const;
    QDateTimeEdit* dtpTime(int Index) const;

    // Keeps the schedule number and the patient's name, fills the rooms and
    // reads the schedule's room, doctors and end. Errors reach the caller.
    void LoadData(const QString& TransNum, const QString& PatientName);

    QString TransNum() const { return m_transNum; }
    QString PatientName() const { return m_patientName; }
    // The operation's length in minutes from start to end.
    int LengthMinutes() const;

    void Command1_Click();
    void Command2_Click();
    // 0 surgeon, 1 anesthesiologist, 2..4 co-surgeons.
    void pickDoctor(int Index);
    void dtpTime_LostFocus(int Index);

protected:
    QWidget* createWindow() override;
    void buildControls(QWidget* w) override;
    void Form_Load() override;
    void Form_Activate() override;

private:
    QDateTime start() const;
    QDateTime end() const;
    void save();

    QString m_transNum;
    QString m_patientName;
    // The schedule's status, room, start, length and doctors as LoadData read them.
    QStringList m_loadedState;
};
