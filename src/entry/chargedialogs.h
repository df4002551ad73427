#pragma once
// Small dialogs the charge line entry opens: a doctor's fee list and the
// oxygen tank reading. Each takes the grid and line it serves from the caller.
#include "platform/ui/form.h"

#include <QString>

class FlexGrid;
class QBoxLayout;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace chargedialogs {
// The title line of a small charge dialog: the heading `lblPSI` and, at its
// right, the close picture `imgLegend`, which is returned for the caller to
// connect.
QToolButton* addTitle(QBoxLayout* layout, QWidget* w, const QString& title);
// The caption label `lblInfo_<index>`.
QLabel* infoCaption(QWidget* w, int index, const QString& text);
} // namespace chargedialogs

// "List of Professional Fees of <doctor>": a double-click, or Enter, takes
// the fee of the current row. The list has no button of its own; closing it
// from its title bar picks nothing.
class frmDoctorsFee : public Form {
    Q_OBJECT
public:
    Ctl<QLabel> lblDoctor{this};
    Ctl<QLabel> lblMsg{this};
    Ctl<FlexGrid> mshFlexDoctorsFee{this};

    QString DoctorCode;
    QString DoctorName;
    // Whether the doctor has active fees.
    bool SearchRecord();
    // The fee taken; Picked says whether one was.
    double SelectedDoctorFee = 0;
    bool Picked = false;

protected:
    QWidget* createWindow() override;
    void buildControls(QWidget* w) override;
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Lists the doctor's active fees by description, under the doctor's name.
    void Load_DoctorFees();
    void take();
};

// The oxygen reading of a tank. The tank number is looked up first (Enter in
// its box): a tank on record goes on from its last reading, a new one takes
// both readings. Save writes the readings and the tank into columns 12 to
// 14 of the caller's line and sets gPSIReading to the PSI consumed; Close
// writes "0" into column 11, empties 12 to 14 and sets gPSIReading to 0.
class frmPSIReading : public Form {
    Q_OBJECT
public:
    Ctl<QLabel> lblCode{this};
    Ctl<QLabel> lblDescription{this};
    Ctl<QLineEdit> txtTank{this};
    Ctl<QLineEdit> txtInitialReading{this};
    Ctl<QLineEdit> txtLastReading{this};
    Ctl<QLabel> lblConsumed{this};
    Ctl<QPushButton> lblExit0{this}; // "Close"
    Ctl<QPushButton> lblExit1{this}; // "Save"
    Ctl<QToolButton> imgLegend{this};

    QString Code;
    QString Description;
    FlexGrid* Grid = nullptr;
    int SelectedRow = 0;

    // Enter in the tank box, the initial and the last reading.
    void Load_TankReading();
    void txtInitialReading_Enter();
    void txtLastReading_Enter();
    void lblExit_Click(int index);

protected:
    QWidget* createWindow() override;
    void buildControls(QWidget* w) override;
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Check_InitialReading();
    bool Check_LastReading();
    void refuse(QLineEdit* box, const QString& message);
};

// The operating room's procedure list: OK, or a double-click, takes the
// chosen procedure into gPickedProcedureID and gPickedProcedureName; Cancel
// leaves both as they were.
class frmListProcedures : public Form {
    Q_OBJECT
public:
    Ctl<FlexGrid> mshFlexProcedures{this};
    Ctl<QPushButton> cmdOption{this}; // "OK"
    Ctl<QPushButton> cmdCancel{this};

    void cmdOption_Click();

protected:
    QWidget* createWindow() override;
    void buildControls(QWidget* w) override;
    void Form_Load() override;
};

// The doctors' meal of an operating-room line: OK hands back the amount and
// remarks; closing it from its title bar hands back nothing.
class frmMeals : public Form {
    Q_OBJECT
public:
    Ctl<QLabel> lblProcedure{this}; // "Procedure: " and the procedure
    Ctl<QLineEdit> txtAmount{this};
    Ctl<QLineEdit> txtRemarks{this};
    Ctl<QCheckBox> chkClear{this};
    Ctl<QPushButton> cmdOk{this};

    QString Procedure;
    QString Remarks;
    double Amount = 0;
    // After OK: Accepted, with the amount (0 for an empty box) and remarks.
    bool Accepted = false;
    double MealAmount = 0;
    QString MealRemarks;

    void cmdOk_Click();

protected:
    QWidget* createWindow() override;
    void buildControls(QWidget* w) override;
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The specimen of a laboratory examination: one specimen is taken at once,
// several are listed for a double-click; emptying the name or "..." lists
// them again; "&Enter" closes. The choice is gSpecimenChoice.
class frmSpecimenEntry : public Form {
    Q_OBJECT
public:
    Ctl<QLineEdit> txtSpecimen{this};
    Ctl<QPushButton> cmdSearch{this};
    Ctl<FlexGrid> grdSpecimen{this};
    Ctl<QPushButton> cmdEnter{this};

    QString ItemID;
    bool Morethan1 = false;
    void LoadData();

private:
    void showList();

protected:
    QWidget* createWindow() override;
    void buildControls(QWidget* w) override;
    void Form_Load() override;
};
