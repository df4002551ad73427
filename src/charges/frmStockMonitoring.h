#pragma once
// "Stock Monitoring": the stock on hand of the operating room's medicines or
// supplies, as a report.
#include "platform/ui/form.h"

class QPushButton;
class QRadioButton;

class frmStockMonitoring : public Form {
    Q_OBJECT
public:
    Ctl<QRadioButton> optLocations0{this}; // "OR Medicines"
    Ctl<QRadioButton> optLocations1{this}; // "OR Supplies"
    Ctl<QPushButton> cmdView{this}; // cmdBtn(0)
    Ctl<QPushButton> cmdClose{this}; // cmdBtn(1)

    void cmdView_Click();

protected:
    QWidget* createWindow() override;
    void buildControls(QWidget* w) override;
};
