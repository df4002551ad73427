#pragma once
// "Charge Slip Sequence Number": sets the next number of the station's
// charge-slip counter, moved past every number already used in billing or
// stock.
#include "platform/ui/form.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class frmChargeSlipVerification : public Form {
    Q_OBJECT
public:
    Ctl<QLineEdit> txtChargeSlip{this};
    Ctl<QLabel> lblStation0{this}, lblStation1{this};
    Ctl<QToolButton> imgSearch{this};
    Ctl<QPushButton> cmdSave{this}; // lblExit(1) "Save"
    Ctl<QPushButton> cmdClose{this}; // lblExit(0) "Close"

    // Stores the first free number from the box's on and says which; false
    // (after a message) when nothing was stored.
    bool Verify_ChargeSlip();

protected:
    QWidget* createWindow() override;
    void buildControls(QWidget* w) override;
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadCounter();
};
