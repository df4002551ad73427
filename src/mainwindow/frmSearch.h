#pragma once
// "Patient List": the department's working screen. Lists the patients of one
// type (in-patients, out-patients or, for one client, ER patients) through the
// station's list query, narrowed by last name, hospital number or admission
// number and optionally by a range of admission dates; colours billed,
// cash-basis and precaution patients; makes the chosen row the program's
// current patient and opens the chart on one of three tabs.
//
// Control arrays carry their index in the objectName: optPatientType_0..2,
// txtSearch_0..2, lblProcedures_0..2, cmdOKClose_0..1, lblLegend_0..1.
#include "platform/ui/form.h"

#include <QColor>
#include <QHash>
#include <QString>

#include <optional>

class FlexGrid;
class QDateEdit;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmSearch : public Form {
    Q_OBJECT
public:
    Ctl<QFrame> Frame1{this};
    Ctl<QFrame> Frame2{this};
    Ctl<QFrame> Picture1{this};
    Ctl<QRadioButton> optPatientType0{this}, optPatientType1{this}, optPatientType2{this};
    Ctl<QLineEdit> txtSearch0{this}, txtSearch1{this}, txtSearch2{this};
    Ctl<QPushButton> Command1{this}; // "&Search"
    Ctl<QPushButton> Command2{this}; // "&Refresh"
    Ctl<QPushButton> cmdAdmDate{this};
    Ctl<QLabel> lblProcedures0{this}, lblProcedures1{this}, lblProcedures2{this};
    Ctl<QLabel> lblRecNum{this};
    Ctl<QLabel> lblLegend0{this}, lblLegend1{this};
    Ctl<QFrame> frmDateEntry{this};
    Ctl<QDateEdit> dtpStartDate{this}, dtpEndDate{this};
    Ctl<QPushButton> cmdOKClose0{this}, cmdOKClose1{this};
    Ctl<FlexGrid> MSHFlexList{this};

    // What other windows read of the list. The texts of a row outside the
    // grid (or of an unloaded list) are empty.
    int CurrentRow() const; // -1 while unloaded
    bool IsPatientRow(int row) const; // a row below the headings
    QString HospitalNumberAt(int row) const;
    QString AdmissionNumberAt(int row) const;
    QString PatientNameAt(int row) const;
    bool ListsInPatients() const; // the in-patient option is chosen

    QRadioButton* optPatientType(int Index) const;
    QLineEdit* txtSearch(int Index) const;
    QLabel* lblProcedures(int Index) const;

    // The next load uses the admission-date list.
    bool ByAdmDate = false;

    // "&Search": loads the list for the chosen type and criteria.
    void Command1_Click();
    void Command2_Click() { Command1_Click(); }
    void cmdAdmDate_Click();
    void cmdOKClose_Click(int Index);
    void optPatientType_Click(int Index);
    void MSHFlexList_EnterCell();
    void MSHFlexList_Click();
    void MSHFlexList_DblClick();
    void MSHFlexList_KeyDown(int& keyCode, int shift);
    void MSHFlexList_MouseDown();
    void lblProcedures_Click(int Index);
    // The link under the pointer is underlined, the other two not.
    void lblProcedures_MouseMove(int Index);
    void txtSearch_GotFocus(int Index);
    void txtSearch_Change(int Index);
    // Enter in any box searches; true when the key was handled here.
    bool txtSearch_KeyDown(int Index, QKeyEvent* key);
    bool txtSearch_KeyPress(int Index, QKeyEvent* key);
    // The window's own keys, before its boxes see them; true when the key
    // is used up.
    bool Form_KeyPress(const QKeyEvent* key);

    // The colours of the rows.
    static QColor windowText();
    static const QColor rowWhite;
    static const QColor rowLightBlue;
    static const QColor billedBlue;
    static const QColor cashBasisRed;
    // The colour of a precaution by its number when the catalogue is not used.
    static bool fixedPrecautionColor(const QString& PrecautionID, QColor& colour);
    // The catalogue's colour of a precaution (its first row), dark cyan when
    // it has none. The catalogue is read on the first question of a
    // colouring of the list and answers the rest of it: a list of thousands
    // of patients costs one read. A failed read is reported once and leaves
    // every precaution of that colouring dark cyan.
    QColor Get_PrecautionColor(const QString& PrecautionID);
    static bool Is_CVORPatient(const QString& IdNum);

protected:
    QWidget* createWindow() override;
    void buildControls(QWidget* window) override;
    void Form_Load() override;
    void Form_Resize() override;
    void Form_Unload(bool& cancel) override;
    bool isMdiChild() const override { return true; }
    // The list fills the work area: the search panel on the left, the grid
    // taking the rest.
    bool fillsWorkArea() const override { return true; }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Reset_PatientList();
    void Prepare_Grid();
    void Load_PatientList();
    void Color_PatientRows();
    void Color_Precautions();
    // Makes the grid row the current patient in full; false (and no current
    // patient) when its admission or visit cannot be found.
    bool Select_Patient(int row);
    void Clear_CurrentPatient();
    // The highlight follows the list's patient when another window (the
    // scheduling list) makes a patient current: its row, or none when it is
    // not listed here.
    void Follow_ListPatient();
    void Enable_Links(bool on);
    void Enable_PatientCommands(bool on);
    void Open_Chart(int row, int tab, bool byDoubleClick);
    // Grid wheel members, as the other lists have them.
    void MouseWheelSetup();
    void MousewheelUnload();
    void MouseWheel(int MouseKeys, int Rotation, int Xpos, int Ypos);

    bool m_inEnterCell = false;
    bool m_settingPatient = false; // this list is setting the list's patient itself
    bool m_selectFailed = false; // the last selection failed with an error already reported
    // Each listed row's precaution, when the list procedure gives them.
    QVariantList m_listPrecautions;
    // The precaution catalogue of the colouring in progress (code in capitals
    // to colour), read by its first Get_PrecautionColor.
    std::optional<QHash<QString, QColor>> m_precautionCatalogue;
};
