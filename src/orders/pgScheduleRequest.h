#pragma once
// The chart's tab "Schedule Operation": a request for an operation schedule
// for the chart's patient (date, starting time, procedure, surgeon,
// anesthesiologist, remarks), saved for the operating room to confirm, beside
// the department's day board of rooms for a day picked in the month view.
#include <QWidget>

class QCalendarWidget;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class Schedule;

class pgScheduleRequest : public QWidget {
    Q_OBJECT
public:
    explicit pgScheduleRequest(QWidget* parent = nullptr);

    QGroupBox* fraSchedule = nullptr; // "Request for Operation Schedule"
    QDateEdit* dtpSchedule0 = nullptr;
    QComboBox* cboStartTime = nullptr;
    // Member 0 the hidden code, member 1 the name shown.
    QLineEdit* txtOperation[2] = {nullptr, nullptr};
    QLineEdit* txtSurgeon[2] = {nullptr, nullptr};
    QLineEdit* txtAnesthesiologist[2] = {nullptr, nullptr};
    QPushButton* cmdProcedure = nullptr;
    QPushButton* Command1 = nullptr; // surgeon look-up
    QPushButton* Command2 = nullptr; // anesthesiologist look-up
    QPlainTextEdit* txtScheduleRemarks = nullptr;
    QPushButton* cmdSaveSchedule0 = nullptr; // "Save"
    QCalendarWidget* MonthView1 = nullptr;
    Schedule* Schedule1 = nullptr;
    // The details panel of the board's chosen entry.
    QWidget* pictSchedule = nullptr;
    QLineEdit* txtPxInfo[4] = {nullptr, nullptr, nullptr, nullptr};
    QLineEdit* txtScheduleRoom = nullptr;
    QLineEdit* txtDuration[4] = {nullptr, nullptr, nullptr, nullptr}; // day, start, length, details
    QPushButton* cmdSaveSchedule2 = nullptr; // "Exit"

    void Load_ORRooms();
    void Clear_ScheduleEntry();
    void Load_DaySchedule();
    void cmdSaveSchedule_Click(int Index);
    void MonthView1_DateClick();
    void Schedule1_Click(int number, int code, int extra);
    // The details panel's hospital number, room, gender and age of the
    // patient of the board's entry `key`.
    void Load_ScheduledPatientInfo(const QString& key);
    // The look-ups: 0 procedure, 1 surgeon, 2 anesthesiologist.
    void lookUp(int which);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
