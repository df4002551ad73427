#pragma once
// "CVOR Patients": the cardiovascular operating-room cases found by hospital
// number, admission number or last name; prints a case's census report or
// opens the update of its operating staff.
#include "platform/ui/form.h"

#include <QColor>
#include <QString>

class FlexGrid;
class QComboBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

class frmCVORPatients : public Form {
    Q_OBJECT
public:
    Ctl<QComboBox> cboSearchType{this};
    Ctl<QLineEdit> txtKey{this};
    Ctl<QFrame> Frame1{this}; // the search row around the search label
    Ctl<QLabel> lblRegister{this};
    Ctl<FlexGrid> mshRequests{this};
    Ctl<QPushButton> cmdPrint{this}, cmdEdit{this}, cmdClose{this};
    // Written by a caller; not read.
    QString RevenueID;

    enum Column { colNumber = 0,
                  colPatient = 1,
                  colHospNum = 2,
                  colIdNum = 3,
                  colTransDate = 4,
                  colProcedure = 5,
                  colRefNum = 6,
                  colItemID = 7 };

    void lblRegister_Click();
    // The look of the search label under the mouse.
    void lblRegister_MouseMove();
    void lblRegister_MouseDown();
    void lblRegister_MouseUp();
    void Frame1_MouseMove();
    static inline const QColor kSearchResting{0, 114, 188};
    static inline const QColor kSearchLit{0, 0, 255};
    void cmdPrint_Click();
    void cmdEdit_Click();
    void cmdClose_Click();
    bool txtKey_KeyPress(QKeyEvent* key);
    // The search kind's keys: each drops the key (sets it to 0).
    void cboSearchType_KeyDown(int& KeyCode);
    void cboSearchType_KeyPress(int& KeyAscii);

protected:
    QWidget* createWindow() override;
    void buildControls(QWidget* w) override;
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setSearchFill(const QColor& fill);
    void Format_CaseGrid();
    void Load_CVORCases();
};
