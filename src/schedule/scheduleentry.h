#pragma once
// The schedule window's entry for a patient still to be admitted (one
// client's panel "OR Schedule Entry"): the patient from the patient master,
// class, room, date, hours, procedure, surgeon and anesthesiologist. Save
// checks the entry and the room, re-validates the user and stores the
// operation on the board in one transaction that looks at the room again.
//
// Control arrays carry their index in the objectName: txtAdmitted_0..6,
// cboStartTime_0..1, optSex_0..1, cmdAdmittedOption_0..1.
#include <QFrame>
#include <QString>

class QComboBox;
class QDateEdit;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class ScheduleEntryPanel : public QFrame {
    Q_OBJECT
public:
    explicit ScheduleEntryPanel(QWidget* parent = nullptr);

    // 0 patient name, 1 procedure code, 2 procedure, 3 surgeon ID, 4 surgeon,
    // 5 anesthesiologist ID, 6 anesthesiologist.
    QLineEdit* txtAdmitted[7] = {};
    QLabel* lblSchedule39 = nullptr;
    QComboBox* cboPatientClass = nullptr;
    QComboBox* cboAdmitted = nullptr;
    QDateEdit* dtpAdmitted0 = nullptr;
    QComboBox* cboStartTime[2] = {};
    QLabel* lblSchedule35 = nullptr; // length in minutes
    QPushButton* Command1 = nullptr; // patient look-up
    QPushButton* cmdProc = nullptr;
    QPushButton* cmdDoctor1 = nullptr;
    QPushButton* cmdDoctor2 = nullptr;
    QRadioButton* optSex[2] = {};
    QLineEdit* txtAge = nullptr;
    QPushButton* cmdAdmittedOption[2] = {};

    // The hospital number of the patient of the last look-up.
    QString AdmittedHospNum() const { return m_hospNum; }
    QString LastTransNum() const { return m_lastTransNum; }

    void cmdRequestPatient_Click();
    void Command1_Click();
    // 0 procedure, 1 surgeon, 2 anesthesiologist; searchText as typed.
    void pick(int Index);
    void cmdProc_Click();
    void cmdDoctor1_Click();
    void cmdDoctor2_Click();
    // Enter in a picker's box starts that picker; letters go in capitals.
    // True when the key was handled here.
    bool txtAdmitted_KeyPress(int Index, QKeyEvent* key);
    void cboStartTime_Validate(int Index);
    // The room and class lists' keys: each drops the key (sets it to 0).
    void cboAdmitted_KeyDown(int& KeyCode);
    void cboAdmitted_KeyPress(int& KeyAscii);
    void cboPatientClass_KeyDown(int& KeyCode);
    void cboPatientClass_KeyPress(int& KeyAscii);
    void cmdAdmittedOption_Click(int Index);
    void Load_PatientClasses();

    // The list's form of a time: "03:00:00 PM".
    static QString HourItem(const QTime& t);

signals:
    void saved();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void save();
    int lengthMinutes(bool& ok) const;

    QString m_hospNum;
    QString m_lastTransNum;
};
