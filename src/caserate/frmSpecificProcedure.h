#pragma once
// The final description of a procedure (RVS code) of the case-rate order,
// typed with the scale's own description as reference. OK writes it into the
// current row of the order's diagnosis grid; Cancel tells the order through
// its blnCanceled.
#include "platform/ui/form.h"

class QLineEdit;
class QPushButton;

class frmSpecificProcedure : public Form {
    Q_OBJECT
public:
    Ctl<QLineEdit> txtRVS{this};
    Ctl<QLineEdit> txtOriginalProcedure{this};
    Ctl<QLineEdit> txtProcedure{this};
    Ctl<QPushButton> cmdOk{this};
    Ctl<QPushButton> cmdCancel{this};

    void cmdOk_Click();
    void cmdCancel_Click();

protected:
    QWidget* createWindow() override;
    void buildControls(QWidget* w) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
