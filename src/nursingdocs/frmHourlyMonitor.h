#pragma once
// One patient's intake and output hour by hour for one day: the mainline
// and drip volumes, oral or tube intake, urine, tube, drain and other
// output, each row's two totals and a remark. Saving replaces the day and
// prints the sheet; "Delete" resets the day.
#include "nursingdocs/nursingform.h"

class CellEditor;
class FlexGrid;
class QDateEdit;
class QLineEdit;
class QPushButton;

class frmHourlyMonitor : public NursingForm {
    Q_OBJECT
public:
    // Set by the opener before showing the window.
    QString PName;
    QString HospNo;
    QString AdmNo;
    QString RoomNo;
    QString Physician;

    // The grid's columns.
    enum Column {
        colFixed = 0,
        colTime = 1,
        colMainLeft = 2,
        colMainRight = 3,
        colDrip1 = 4,
        colDrip2 = 5,
        colDrip3 = 6,
        colDrip4 = 7,
        colOral = 8,
        colIntakeTotal = 9,
        colUrine = 10,
        colNGT = 11,
        colDrain1 = 12,
        colDrain2 = 13,
        colOthers = 14,
        colOutputTotal = 15,
        colRemarks = 16,
        colCount = 17
    };

    Ctl<QLineEdit> txtName{this};
    Ctl<QLineEdit> txtHospNo{this};
    Ctl<QLineEdit> txtAdmNo{this};
    Ctl<QLineEdit> txtRoomNo{this};
    Ctl<QLineEdit> txtAttending{this};
    Ctl<QDateEdit> dtpDate{this};
    Ctl<FlexGrid> grdEntry{this};
    Ctl<QPushButton> cmdSave{this};
    Ctl<QPushButton> Command1{this};
    Ctl<QPushButton> cmdClose{this};

    // The floating editor over the current cell.
    CellEditor* cellEditor() const { return m_editor; }

    void cmdSave_Click();
    void Command1_Click();
    void cmdClose_Click();
    void dtpDate_Change();
    void grdEntry_EnterCell();
    void grdEntry_Click();
    void txtEntry_KeyDown(int keyCode);
    void txtEntry_KeyPress(int& KeyAscii);
    void grdEntry_LeaveCell();

    // The row's two totals, as the grid shows them.
    void Compute_RowTotals(int row);

protected:
    void buildControls(QWidget* window) override;
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Load_Sheet();
    void Color_Grid();
    void Compute_AllTotals();
    void Show_CellEditor(int col, int row);
    void moveTo(int col);
    QDateTime day() const;
    QString dayText() const;

    CellEditor* m_editor = nullptr;
};
