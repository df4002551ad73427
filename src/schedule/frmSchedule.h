#pragma once
// "Schedule of Operations": the operating-room department's day board. For
// the date picked in the calendar it shows the operating rooms as columns and
// the day's confirmed operations over their time spans; an entry's click
// shows its details. From here the user reaches the board options (confirmed
// list, print of the day, rooms, parameters), the pending ward requests
// (a blinking button) and full screen (F12).
//
// Control arrays carry their index in the objectName: cmdSaveSchedule_0..3,
// lblProcedures_0..3, txtDuration_0..3, optStatus_0..1, cboDaylength_0..1,
// cmdParameter_0..1, cmdAction_0..3, cmdAddRoom_0..1, cmdRoom_0..1.
#include "platform/ui/form.h"

#include <QColor>
#include <QString>

class FlexGrid;
class QCalendarWidget;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTextEdit;
class QTimer;
class Schedule;
class ScheduleBookingPanel;
class ScheduleEntryPanel;

class frmSchedule : public Form {
    Q_OBJECT
public:
    // Left-hand column.
    Ctl<QPushButton> cmdSchedAdmitted{this};
    void cmdSchedAdmitted_Click(); // the scheduling patient list
    Ctl<QPushButton> cmdRequestPatient{this};
    Ctl<QFrame> fraMonth{this};
    Ctl<QCalendarWidget> MonthView1{this};
    Ctl<QFrame> pictDisplay{this};
    Ctl<QLabel> lblInstructions{this};
    Ctl<QPushButton> cmdSaveSchedule0{this}, cmdSaveSchedule1{this}, cmdSaveSchedule2{this}, cmdSaveSchedule3{this};
    Ctl<QLabel> lblProcedures0{this}, lblProcedures1{this}, lblProcedures2{this}, lblProcedures3{this};
    // Right-hand part.
    Ctl<QFrame> fraSchedule{this};
    // The left-hand column (buttons, month, options); F12 hides it.
    Ctl<QWidget> leftPanel{this};
    Ctl<QPushButton> cmdRequest{this};
    Ctl<Schedule> Schedule1{this};
    Ctl<QTimer> Timer1{this};
    // Entry details.
    Ctl<QFrame> pictSchedule{this};
    Ctl<QLineEdit> txtScheduleRoom0{this};
    Ctl<QLineEdit> txtDuration0{this}, txtDuration1{this}, txtDuration2{this};
    Ctl<QTextEdit> txtDuration3{this};
    Ctl<QRadioButton> optStatus0{this}, optStatus1{this};
    Ctl<QPushButton> cmdOption{this};
    // The booking and to-be-admitted panels with their room lists.
    Ctl<QFrame> pictSched{this};
    Ctl<QComboBox> cboRequestRoom{this};
    Ctl<QFrame> pctAdmitted{this};
    Ctl<QComboBox> cboAdmitted{this};
    Ctl<QLabel> lblSchedule39{this};
    Ctl<QComboBox> cboPatientClass{this};
    // Parameters.
    Ctl<QFrame> pictParameter{this};
    Ctl<QComboBox> cboDaylength0{this}, cboDaylength1{this};
    Ctl<QPushButton> cmdParameter0{this}, cmdParameter1{this};
    // Rooms.
    Ctl<QFrame> pictRoom{this};
    Ctl<FlexGrid> mshflexORRoom{this};
    Ctl<QPushButton> cmdAction0{this}, cmdAction1{this}, cmdAction2{this}, cmdAction3{this};
    Ctl<QFrame> pictAddRoom{this};
    Ctl<QLineEdit> txtAddRoom{this};
    Ctl<QPushButton> cmdAddRoom0{this}, cmdAddRoom1{this};
    Ctl<QFrame> pictEditRoom{this};
    Ctl<QLineEdit> txtRoomName{this};
    Ctl<QPushButton> cmdRoom0{this}, cmdRoom1{this};

    QLabel* lblProcedures(int Index) const;
    QLineEdit* txtDuration(int Index) const; // 0 to 2; 3 is the text box txtDuration3

    // The patient to book, passed in before the window opens.
    void SetIDNum(const QString& v) { m_idNum = v; }
    void SetHospNum(const QString& v) { m_hospNum = v; }
    // The name the booking panel shows for the patient.
    void SetPatientName(const QString& v) { m_patientName = v; }
    QString IDNum() const { return m_idNum; }
    QString HospNum() const { return m_hospNum; }
    QString PatientName() const { return m_patientName; }

    // The booking panel (pictSched).
    ScheduleBookingPanel* bookingPanel() const;
    // The entry for a patient still to be admitted (pctAdmitted).
    ScheduleEntryPanel* entryPanel() const;

    // The light-yellow phase of the request button's blink.
    bool Blink() const { return m_blink; }

    void cmdRequest_Click();
    void MonthView1_DateClick();
    void MonthView1_GotFocus();
    void Schedule1_Click(int Number, int Code, int Extra);
    void Timer1_Timer();
    void cmdOption_Click();
    void cmdSaveSchedule_Click(int Index);
    void lblProcedures_Click(int Index) { cmdSaveSchedule_Click(Index); }
    void lblProcedures_MouseMove(int Index);
    void cmdParameter_Click(int Index);
    void cmdAction_Click(int Index);
    void cmdAddRoom_Click(int Index);
    void cmdRoom_Click(int Index);
    void mshflexORRoom_Click();

    // Opens the booking panel for the patient passed in (none: stays closed).
    void Show_BookingPanel();
    void Load_ScheduleSwitches();
    void Load_BoardRooms();
    // Load_BoardRooms, then Load_DaySchedule(0), their reads asked together.
    void Load_RoomsAndDay();
    void Load_DaySchedule(int ShowEmptyMessage);
    void Check_PendingRequests();
    void Show_SidePanel(bool Visible);
    void Refresh_DaySchedule() { Load_DaySchedule(0); }

    // The list item of a schedule increment ("15 - sch15Minute").
    static QString IncrementItem(int minutes);
    // The list item of a day length ("1 hour", "8 hours").
    static QString DayLengthItem(int hours);

    static const QColor requestBlinkColor; // &HC0FFFF
    static const QColor labelBlue; // &HFF0000
    static const QColor labelRed; // 255

protected:
    QWidget* createWindow() override;
    void buildControls(QWidget* window) override;
    void Form_Load() override;
    void Form_Resize() override;
    void Form_Unload(bool& cancel) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The window's own keys, before its controls see them; true when the key
    // is used up.
    bool Form_KeyPress(const QKeyEvent* key);
    void Show_EditRoom(bool Visible);
    void showPanel(QWidget* panel);
    // Places a floating panel over the board, centred and inside the window.
    void placePanel(QWidget* panel);
    void setLabelColour(QLabel* label, const QColor& colour);

    QString m_idNum;
    QString m_hospNum;
    QString m_patientName;
    bool m_blink = false;
};
