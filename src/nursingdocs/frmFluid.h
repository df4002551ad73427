#pragma once
// A patient's fluid balance for one day: oral and parenteral intake and
// urine, drainage and other output with their totals, for each of the three
// nursing shifts and the 24 hours. Each column is saved by its own button.
#include "nursingdocs/nursingform.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

class frmFluid : public NursingForm {
    Q_OBJECT
public:
    // Set by the opener before showing the window.
    QString IdNum;
    QString PName;

    Ctl<QLabel> lblID{this};
    Ctl<QLabel> lblPatient{this};
    Ctl<QDateEdit> dtpDate{this};
    // Element n is the column of shift code n (3: the 24 hours).
    CtlArray<QLineEdit> txtOral;
    CtlArray<QLineEdit> txtParenteral;
    CtlArray<QLineEdit> txtInputTotal;
    CtlArray<QLineEdit> txtUrine;
    CtlArray<QLineEdit> txtDrainage;
    CtlArray<QLineEdit> txtOthers;
    CtlArray<QLineEdit> txtOutputTotal;
    CtlArray<QPushButton> cmdSave; // 0 to 3
    CtlArray<QPushButton> Command1; // 0 Close, 1 Print, 2 Print All

    void cmdSave_Click(int index);
    void Command1_Click(int index);
    void dtpDate_Change();

protected:
    void buildControls(QWidget* window) override;
    void Form_Load() override;

private:
    void Load_Fluid();
    void Clear_Entries();
    // The seven boxes of a column, in the stored order.
    QList<QLineEdit*> column(int n) const;
};
