#pragma once
// Small dialogs the charge line entry opens: a doctor's fee list and the
// oxygen tank reading. Each takes the grid and line it serves from the caller.
#include "platform/ui/form.h"

#include <QString>

class FlexGrid;
class QLineEdit;
class QPushButton;

// "List of Professional Fees of <doctor>": a double-click takes the fee.
class frmDoctorsFee : public Form {
    Q_OBJECT
public:
    Ctl<FlexGrid> grdFees{this};
    Ctl<QPushButton> cmdClose{this};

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

private:
    void take();
};

// The oxygen reading of a tank: initial and last PSI and the tank. Saving
// writes them into columns 12 to 14 of the caller's line and sets
// gPSIReading to the PSI consumed; closing writes "0" into column 11,
// empties 12 to 14 and sets gPSIReading to 0.
class frmPSIReading : public Form {
    Q_OBJECT
public:
    Ctl<QLineEdit> txtInitial{this};
    Ctl<QLineEdit> txtLast{this};
    Ctl<QLineEdit> txtTank{this};
    Ctl<QPushButton> cmdSave{this};
    Ctl<QPushButton> cmdClose{this};

    QString Code;
    QString Description;
    FlexGrid* Grid = nullptr;
    int SelectedRow = 0;

    void cmdSave_Click();
    void cmdClose_Click();

protected:
    QWidget* createWindow() override;
    void buildControls(QWidget* w) override;
    void Form_Load() override;
};

// The operating room's procedure list: OK takes the chosen procedure into
// gORProcedureID and gORProcedureName; Cancel leaves both as they were.
class frmListProcedures : public Form {
    Q_OBJECT
public:
    Ctl<FlexGrid> grdProcedures{this};
    Ctl<QPushButton> cmdOK{this};
    Ctl<QPushButton> cmdCancel{this};

    void cmdOK_Click();

protected:
    QWidget* createWindow() override;
    void buildControls(QWidget* w) override;
    void Form_Load() override;
};

// The doctors' meal of an operating-room line: OK hands back the amount and
// remarks; closing it any other way hands back nothing.
class frmMeals : public Form {
    Q_OBJECT
public:
    Ctl<QLineEdit> txtProcedure{this};
    Ctl<QLineEdit> txtAmount{this};
    Ctl<QLineEdit> txtRemarks{this};
    Ctl<QPushButton> cmdOK{this};
    Ctl<QPushButton> cmdCancel{this};

    QString Procedure;
    QString Remarks;
    double Amount = 0;
    // After OK: Accepted, with the amount (0 for an empty box) and remarks.
    bool Accepted = false;
    double MealAmount = 0;
    QString MealRemarks;

    void cmdOK_Click();

protected:
    QWidget* createWindow() override;
    void buildControls(QWidget* w) override;
    void Form_Load() override;
};

// The specimen of a laboratory examination: one specimen is taken at once,
// several are listed for a double-click; "&Enter" closes. The choice is
// gSpecimenChoice.
class frmSpecimenEntry : public Form {
    Q_OBJECT
public:
    Ctl<QLineEdit> txtSpecimen{this};
    Ctl<FlexGrid> grdSpecimen{this};
    Ctl<QPushButton> cmdEnter{this};

    QString ItemID;
    bool Morethan1 = false;
    void LoadData();

protected:
    QWidget* createWindow() override;
    void buildControls(QWidget* w) override;
    void Form_Load() override;
};
