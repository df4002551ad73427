#pragma once
// "Requests for Operation Schedule": the schedule requests the wards sent
// and the operating room has not yet handled. The user picks one, completes
// its schedule in the confirmation panel and confirms it, or revokes it.
//
// Control arrays carry their index in the objectName: cmdPending_0..2,
// lblRequest_0..10, dtpTime_0..1, Command2_0..1, cmdRequestOption_0..1.
#include "platform/ui/form.h"

#include <QDateTime>
#include <QString>

class FlexGrid;
class QComboBox;
class QDateEdit;
class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QWidget;

class frmCommunicationSchedule : public Form {
    Q_OBJECT
public:
    // The pending list's columns (the request procedure's result).
    enum Column {
        colPatient = 1,
        colProcedure = 2,
        colSurgeon = 3,
        colAnesthesiologist = 4,
        colSchedule = 5,
        colReference = 6,
        colProcedureCode = 7,
        colTransNum = 9,
        colSurgeonID = 10,
        colAnesthesiologistID = 11,
        colCoSurgeonID1 = 12,
        colCoSurgeon1 = 13,
        colCoSurgeonID2 = 14,
        colCoSurgeon2 = 15,
        colCoSurgeonID3 = 16,
        colCoSurgeon3 = 17,
        colTimeTag = 18,
        colCount = 21
    };

    Ctl<QGroupBox> fraPendingRequest{this};
    Ctl<FlexGrid> mshflexPending{this};
    Ctl<QPushButton> cmdPending0{this}, cmdPending1{this}, cmdPending2{this};
    Ctl<QLabel> lblInstructions1{this};

    Ctl<QWidget> pictConfirm{this};
    // 0 date, 1 length, 2 procedure, 3 surgeon, 4 anesthesiologist, 5..7
    // co-surgeons, 8 patient, 9 circulating nurse, 10 scrub nurse.
    Ctl<QLabel> lblRequest0{this}, lblRequest1{this}, lblRequest2{this}, lblRequest3{this}, lblRequest4{this},
        lblRequest5{this}, lblRequest6{this}, lblRequest7{this}, lblRequest8{this}, lblRequest9{this}, lblRequest10{this};
    Ctl<QDateEdit> dtpScheduleDate{this};
    Ctl<QDateTimeEdit> dtpTime0{this}, dtpTime1{this};
    Ctl<QComboBox> cboRequestRoom{this};
    Ctl<QLineEdit> txtSurgeonID{this}, txtAnesthesiologistID{this}, txtSurgeonID1{this}, txtSurgeonID2{this},
        txtSurgeonID3{this}, txtProcedureCode{this};
    Ctl<QPushButton> cmdSurgeon{this}, cmdAnesthesiologist{this}, cmdCoSurgeon1{this}, cmdCoSurgeon2{this},
        cmdCoSurgeon3{this}, cmdProcedure{this};
    Ctl<QPushButton> Command20{this}, Command21{this}; // scrub, circulating nurse
    Ctl<QLabel> lblTimeTBD{this};
    Ctl<QGroupBox> Frame5{this};
    Ctl<QPlainTextEdit> Text1{this};
    Ctl<QGroupBox> Frame1{this}, Frame2{this}, Frame3{this}, Frame4{this};
    Ctl<QLineEdit> txtBO{this}, txtBlood{this};
    Ctl<QPushButton> cmdRequestOption0{this}, cmdRequestOption1{this};

    QPushButton* cmdPending(int Index) const;
    QLabel* lblRequest(int Index) const;
    QDateTimeEdit* dtpTime(int Index) const;

    // The selected request's TransNum ("" before a selection), its time tag
    // and the nurses picked in the panel.
    QString SelectedTransNum() const { return m_selectedTransNum; }
    QString TimeTag() const { return m_timeTag; }
    QString ScrubNurseCode() const { return m_scrubNurseCode; }
    QString CirculatingNurseCode() const { return m_circulatingNurseCode; }

    void LoadPending();
    void mshflexPending_Click();
    void cmdPending_Click(int Index);
    void dtpTime_Change(int Index);
    // 0 surgeon, 1 anesthesiologist, 2..4 co-surgeons.
    void pickDoctor(int Index);
    void cmdProcedure_Click();
    void Command2_Click(int Index);
    void cmdRequestOption_Click(int Index);

protected:
    QWidget* createWindow() override;
    void buildControls(QWidget* w) override;
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString cell(int col) const;
    QDate scheduleDate() const;
    void openPanel();
    void save();
    void revoke();
    void setRequestButtons(bool enabled);
    void showNurseFields(bool visible);

    QString m_selectedTransNum;
    QString m_timeTag;
    QString m_scrubNurseCode;
    QString m_circulatingNurseCode;
    QDateTime m_requestedStart;
    bool m_settingTimes = false;
    QList<QWidget*> m_nurseFields;
    QList<QWidget*> m_coSurgeonFields;
};
