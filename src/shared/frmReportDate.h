#pragma once
// One report date, shown as a full date, a month (SetMode 1) or a year
// (SetMode 2); the full date comes back in gReportDateFrom and gReportDateTo
// (empty when cancelled).
#include "shared/frmReportPrompt.h"

#include <QLabel>

class frmReportDate : public frmReportPrompt {
    Q_OBJECT
public:
    // Read when the window loads.
    short SetMode = 0;

    Ctl<QLabel> Label1{this};
    Ctl<QDateEdit> dtpDate{this};
    // cmdOption(0) "OK", cmdOption(1) "Cancel" (objectNames cmdOption_0, cmdOption_1).
    void cmdOption_Click(int Index) override;

protected:
    void buildControls(QWidget* w) override;
    void Form_Load() override;
};
