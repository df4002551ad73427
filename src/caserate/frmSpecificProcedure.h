#pragma once
// The final description of a procedure (RVS code) of the case-rate order,
// typed with the scale's own description as reference. OK writes it into the
// current row of the order's diagnosis grid; Cancel tells the order through
// its blnCanceled.
#include "caserate/descriptiondialog.h"

class QLineEdit;

class frmSpecificProcedure : public DescriptionDialog {
    Q_OBJECT
public:
    Ctl<QLineEdit> txtRVS{this};
    Ctl<QLineEdit> txtOriginalProcedure{this};
    Ctl<QLineEdit> txtProcedure{this};

    void cmdOk_Click() override;
    bool txtProcedure_KeyPress(QKeyEvent* key);

protected:
    void buildControls(QWidget* w) override;
};
