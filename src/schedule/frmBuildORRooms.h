#pragma once
// "Build OR Rooms": the department's operating rooms (add, rename,
// activate or deactivate) and the procedures assigned to each room, with the
// print of the assignments. Every write re-validates the user and leaves an
// audit line in the station's log in the same transaction.
#include "platform/ui/form.h"

#include <QString>

class FlexGrid;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

class frmBuildORRooms : public Form {
    Q_OBJECT
public:
    Ctl<QTabWidget> SSTab1{this};
    // New room.
    Ctl<QGroupBox> Frame10{this};
    Ctl<QLineEdit> txtRoomID{this}, txtRoomName{this};
    Ctl<QCheckBox> chkActive{this};
    Ctl<QPushButton> cmdAdd{this};
    // Edit room.
    Ctl<QGroupBox> Frame11{this};
    Ctl<QLineEdit> txtIDedit{this}, txtNameEdit{this};
    Ctl<QCheckBox> chkActiveEdit{this};
    Ctl<QPushButton> cmdSave{this}, cmdCancel{this}, cmdDelete{this};
    Ctl<FlexGrid> mshORRooms{this};
    // Procedures.
    Ctl<QComboBox> cboRoomSearch{this};
    Ctl<FlexGrid> mshProcedures{this};
    Ctl<QGroupBox> Frame12{this};
    Ctl<QComboBox> cboRoom{this};
    Ctl<QPushButton> cmdSearch{this};
    Ctl<QLineEdit> txtCode{this}, txtProcedure{this};
    Ctl<QPushButton> cmdSaveProc{this}, cmdRemove{this};
    Ctl<QPushButton> cmdPrint{this}, cmdClose{this};

    void mshORRooms_DblClick();
    void cmdAdd_Click();
    void cmdSave_Click();
    void cmdCancel_Click();
    void cmdDelete_Click();
    void cboRoomSearch_Click();
    void cmdSearch_Click();
    void cmdSaveProc_Click();
    void cmdRemove_Click();
    void cmdPrint_Click();

    // True when another room (any but roomId; any at all for "") has the name.
    bool Is_RoomNameUsed(const QString& roomName, const QString& roomId);
    // The RoomID of the room of that name, active or not; "" when none.
    QString Get_RoomID(const QString& roomName);

protected:
    QWidget* createWindow() override;
    void buildControls(QWidget* w) override;
    void Form_Load() override;

private:
    void refresh();
    void Setup_Grids();
    void Load_Rooms();
    void Get_NextRoomID();
    void Load_RoomLists();
    void Load_RoomProcedures(const QString& roomId);
    void Show_ProcedureRoom(const QString& code);
    void clearEditFrame();
    // After the user signed again: the write, which answers its audit text,
    // and the audit line, in one transaction. False when the user gave up.
    bool auditedWrite(const QString& firstLine, const QString& secondLine, const std::function<QString()>& write);

    QString m_assignedRoom;
    QString m_editedRoomName;
};
