#pragma once
// "Patient List" for booking: the schedule window opens it to pick a patient
// who is already registered. Lists in-patients or out-patients through the
// station's list query, narrowed by last name, hospital number or admission
// number; colours billed and cash-basis patients; makes the chosen row the
// program's current patient and, on a double-click, hands the patient to the
// schedule window and closes.
//
// Control arrays carry their index in the objectName: optPatientType_0..1,
// txtSearch_0..2, lblLegend_0..1.
#include "platform/ui/form.h"

#include <QString>

class FlexGrid;
class QFrame;
class QLabel;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmSearchAdmitted : public Form {
    Q_OBJECT
public:
    Ctl<QFrame> Frame1{this};
    Ctl<QFrame> Frame2{this};
    Ctl<QFrame> Picture1{this};
    Ctl<QRadioButton> optPatientType0{this}, optPatientType1{this};
    Ctl<QLineEdit> txtSearch0{this}, txtSearch1{this}, txtSearch2{this};
    Ctl<QPushButton> Command1{this}; // "&Search"
    Ctl<QPushButton> Command2{this}; // "&Refresh"
    Ctl<FlexGrid> MSHFlexList{this};
    Ctl<QLabel> lblRecNum{this};
    Ctl<QLabel> lblLegend0{this}, lblLegend1{this};

    QRadioButton* optPatientType(int Index) const;
    QLineEdit* txtSearch(int Index) const;

    void Command1_Click();
    void Command2_Click() { Command1_Click(); }
    void optPatientType_Click(int Index);
    void txtSearch_GotFocus(int Index);
    void txtSearch_Change(int Index);
    // Enter searches; true when the key was handled here.
    bool txtSearch_KeyPress(int Index, QKeyEvent* key);
    // The window's own keys, before its boxes see them; true when the key
    // is used up.
    bool Form_KeyPress(const QKeyEvent* key);
    void MSHFlexList_EnterCell();
    void MSHFlexList_Click();
    void MSHFlexList_DblClick();
    // Grid wheel members: MouseWheelSetup runs at load; MouseWheel scrolls
    // every shown grid under the screen point; MousewheelUnload undoes the setup.
    void MouseWheelSetup();
    void MousewheelUnload();
    void MouseWheel(int MouseKeys, int Rotation, int Xpos, int Ypos);

protected:
    QWidget* createWindow() override;
    void buildControls(QWidget* window) override;
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Init_PatientGrid();
    void Prepare_Grid();
    void Load_PatientList();
    void Color_PatientRows();

    bool m_inEnterCell = false;
};
