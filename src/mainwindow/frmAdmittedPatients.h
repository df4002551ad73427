#pragma once
// "Admitted Patients w/ Scheduled Operation": admitted patients with a
// confirmed operation that the operating room has not yet checked. The user
// tags one of them as checked (after signing again); the tag takes the
// patient off this list and off the main window's admissions alert.
//
// Control arrays carry their index in the objectName: lblInstructions_1,
// cmdPending_1 ("Checked?"), cmdPending_2 ("Exit").
#include "platform/ui/form.h"

class FlexGrid;
class QComboBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

class frmAdmittedPatients : public Form {
    Q_OBJECT
public:
    Ctl<QComboBox> cboBySearch{this};
    Ctl<QLineEdit> txtSearch{this};
    Ctl<QPushButton> cmdSearch{this};
    Ctl<QFrame> fraPendingRequest{this};
    Ctl<FlexGrid> mshflexAdmitted{this};
    Ctl<QLabel> lblRecNum{this};
    Ctl<QLabel> lblInstructions1{this};
    Ctl<QPushButton> cmdPending1{this}, cmdPending2{this};

    QPushButton* cmdPending(int Index) const;

    void cmdSearch_Click();
    // Enter searches; true when the key was handled here.
    bool txtSearch_KeyPress(QKeyEvent* key);
    void cmdPending_Click(int Index);
    void mshflexAdmitted_Click();
    void mshflexAdmitted_EnterCell();

protected:
    QWidget* createWindow() override;
    void buildControls(QWidget* window) override;
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Prepare_Grid();
    // Fills the grid from the list of kind "9"; false when it came back empty.
    bool Fill_Grid(const QString& searchText);
    void Tag_AsChecked();
};
