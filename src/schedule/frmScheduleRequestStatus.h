#pragma once
// "List of Confirmed Schedules": the confirmed operations of one day,
// narrowed by last name, admission number or hospital number. For the chosen
// row the user prints the confirmation slip, revokes the operation after
// signing again, or opens it in the schedule editor. Shown modally by the
// schedule window's "View Confirmed Operations".
//
// Control arrays carry their index in the objectName: cmdPending_0..3,
// lblInstructions_1, Label1_1, Label1_3.
#include "platform/ui/form.h"

#include <QString>

class FlexGrid;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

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

    QPushButton* cmdPending(int Index) const;

    void cmdSearch_Click();
    void cmdPending_Click(int Index);
    void mshflexPending_Click();
    void mshflexPending_EnterCell();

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
};
