#pragma once
// The schedule window's booking panel: an operation for an admitted patient
// chosen from a patient list, put straight on the board. The user picks the
// room, date, times, procedure, doctors and (where the department uses them)
// nurses; Save checks the room, re-validates the user and stores the booking
// in one transaction that looks at the room once more.
//
// Control arrays carry their index in the objectName: lblRequest_0..9,
// dtpTime_0..1, cmdRequestOption_0..1.
#include <QDateTime>
#include <QFrame>
#include <QString>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimeEdit;

class ScheduleBookingPanel : public QFrame {
    Q_OBJECT
public:
    explicit ScheduleBookingPanel(QWidget* parent = nullptr);

    QComboBox* cboRequestRoom = nullptr;
    QDateEdit* dtpScheduleDate = nullptr;
    QTimeEdit* dtpTime0 = nullptr;
    QTimeEdit* dtpTime1 = nullptr;
    // 0 scrub nurse, 1 length, 2 procedure, 3 surgeon, 4 anesthesiologist,
    // 5..7 co-surgeons, 8 patient, 9 circulating nurse.
    QLabel* lblRequest[10] = {};
    // The codes of the picked procedure and doctors: kept, never shown.
    QLineEdit* txtProcedureCode = nullptr;
    QLineEdit* txtSurgeonID = nullptr;
    QLineEdit* txtAnesthesiologistID = nullptr;
    QLineEdit* txtSurgeonID1 = nullptr;
    QLineEdit* txtSurgeonID2 = nullptr;
    QLineEdit* txtSurgeonID3 = nullptr;
    QPushButton* cmdProcedure = nullptr;
    QPushButton* cmdSurgeon = nullptr;
    QPushButton* cmdAnesthesiologist = nullptr;
    QPushButton* cmdCoSurgeon1 = nullptr;
    QPushButton* cmdCoSurgeon2 = nullptr;
    QPushButton* cmdCoSurgeon3 = nullptr;
    QPushButton* Command2 = nullptr; // scrub nurse
    QPushButton* Command3 = nullptr; // circulating nurse
    QPushButton* cmdRequestOption0 = nullptr; // Save
    QPushButton* cmdRequestOption1 = nullptr; // Cancel

    // Opens the panel for the patient (an empty admission number keeps it
    // closed) with everything of an earlier booking cleared, on the server's
    // date whatever day the board shows.
    void Show_BookingPanel(const QString& idNum, const QString& hospNum, const QString& patientName);
    void Clear_BookingPanel();
    void Show_NurseFields(bool visible);

    void dtpScheduleDate_Change();
    void dtpTime_Change(int Index);
    // 0 surgeon, 1 anesthesiologist, 2..4 co-surgeons.
    void pickDoctor(int Index);
    void cmdSurgeon_Click();
    void cmdAnesthesiologist_Click();
    void cmdCoSurgeon1_Click();
    void cmdCoSurgeon2_Click();
    void cmdCoSurgeon3_Click();
    void cmdProcedure_Click();
    void pickNurse(int Index);
    // The scrub and the circulating nurse.
    void Command2_Click();
    void Command3_Click();
    void cmdRequestOption_Click(int Index);

    // Whether the user has entered anything that a new patient's opening
    // would throw away: a room, the procedure, a doctor or a nurse.
    bool HasEntries() const;

    // The operation's length in whole minutes from the starting to the
    // ending time of the schedule date: 0 or less for an end at or before
    // the start.
    int LengthMinutes() const;
    // The TransNum of the last booking saved here.
    QString LastTransNum() const { return m_lastTransNum; }

signals:
    // After a booking was stored: the board reloads its day.
    void booked();

protected:
    // Enter in a box moves on; it never reaches the window's buttons.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void save();
    QDateTime start() const;
    // Without late bookings the panel offers no end before the one it
    // proposed on opening: an end on the schedule date before that moment
    // is put back to it (true when it was).
    bool keepEarliestEnd();
    // Shows the length beside the times, or says that the end leaves none.
    void showLength();

    QString m_idNum;
    QString m_hospNum;
    QString m_scrubNurseCode;
    QString m_circulatingNurseCode;
    QString m_gender;
    QString m_age;
    QString m_lastTransNum;
    bool m_settingTimes = false;
    QDateTime m_earliestEnd; // invalid where late bookings are allowed
    QList<QWidget*> m_nurseFields;
};
