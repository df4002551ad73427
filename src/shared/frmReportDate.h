#pragma once
// One report date, shown as a full date, a month (SetMode 1) or a year
// (SetMode 2); the full date comes back in gReportDateFrom and gReportDateTo
// (empty when cancelled).
#include "platform/ui/form.h"

#include <QDateEdit>
#include <QLabel>
#include <QPushButton>

class frmReportDate : public Form {
    Q_OBJECT
public:
    // Read when the window loads.
    short SetMode = 0;

    Ctl<QLabel> Label1{this};
    Ctl<QDateEdit> dtpDate{this};
    // cmdOption(0) "OK", cmdOption(1) "Cancel" (objectNames cmdOption_0, cmdOption_1).
    Ctl<QPushButton> cmdOption0{this};
    Ctl<QPushButton> cmdOption1{this};
    QPushButton* cmdOption(int Index) const { return Index == 0 ? cmdOption0.data() : cmdOption1.data(); }

    void cmdOption_Click(int Index);

protected:
    QWidget* createWindow() override;
    void buildControls(QWidget* w) override;
    void Form_Load() override;
};
