#pragma once
// "List of Confirmed Schedules": the confirmed operations of one day,
// narrowed by last name, admission number or hospital number. For the chosen
// row the user prints the confirmation slip, revokes the operation after
// signing again, or opens it in the schedule editor. Shown modally by the
// schedule window's "View Confirmed Operations".
//
// Control arrays carry their index in the objectName: cmdPending_0..3,
// lblInstructions_1, Label1_1, Label1_3.
//
// The window also holds a copy of the schedule window's entry panel,
// pctEdit, which stays hidden; its loaders fill it from a confirmed booking.
#include "platform/ui/form.h"

#include <QString>

class FlexGrid;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class ScheduleEntryPanel;

class frmScheduleRequestStatus : public Form {
    Q_OBJECT
public:
    Ctl<QComboBox> cboBySearch{this};
    Ctl<QLineEdit> txtSearch{this};
    Ctl<QPushButton> cmdSearch{this};
    Ctl<QDateEdit> dtpFilterDate{this};
    Ctl<QFrame> fraPendingRequest{this};
    Ctl<FlexGrid> mshflexPending{this};
    Ctl<QLabel> lbl1{this};
    Ctl<QLabel> lblRecNum{this};
    Ctl<QLabel> lblInstructions1{this};
    // 0 "Print Confirmation Slip", 1 "Revoke", 2 "Exit", 3 "Edit".
    Ctl<QPushButton> cmdPending0{this}, cmdPending1{this}, cmdPending2{this}, cmdPending3{this};

    // The entry panel, never shown.
    Ctl<ScheduleEntryPanel> pctEdit{this};

    QPushButton* cmdPending(int Index) const;
    // The hospital number of the booking last loaded into pctEdit.
    QString EditHospNum() const { return m_editHospNum; }

    void cmdSearch_Click();
    void dtpFilterDate_Change();
    void dtpFilterDate_Click();
    // Enter (13) searches; other keys go into the box as typed.
    void txtSearch_KeyPress(int KeyAscii);
    void cmdPending_Click(int Index);
    void mshflexPending_Click();
    void mshflexPending_EnterCell();

    // Fills pctEdit from the confirmed booking `scheduleNumber` (TransNum).
    // An unknown number leaves the panel as it was.
    void Load_ConfirmedEntry(const QString& scheduleNumber);
    // Lists the operating rooms in pctEdit's room box; a failure leaves the
    // box empty.
    void Load_EntryRooms();

protected:
    QWidget* createWindow() override;
    void buildControls(QWidget* w) override;
    void Form_Load() override;

private:
    // Empties the list: 15 columns, the header and one blank row.
    void prepareGrid();
    void printSlip();
    void revoke();
    // What the list showed of the schedule to revoke: its start as listed
    // and its room's id.
    struct ShownSchedule {
        QString start;
        QString roomId;
    };
    enum class RevokeOutcome { Revoked,
                               NoLongerConfirmed,
                               Changed };
    // Revokes the schedule in one transaction when it is still confirmed and
    // still where the list showed it, signed with the signer's reason;
    // otherwise writes nothing.
    RevokeOutcome revokeAsShown(const QString& transNum, const QString& room, const QString& hospNum, const ShownSchedule& shown,
                                const QString& signer, const QString& reason);
    static QString notRevokedMessage(RevokeOutcome outcome, const QString& transNum, const QString& patient);
    void edit();
    QString cell(int col) const;

    QString m_editHospNum;
};
