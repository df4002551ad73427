#pragma once
// The report period prompt: a from date and a to date, handed back in
// gReportDateFrom and gReportDateTo (both empty when the user closed it).
#include "shared/frmReportPrompt.h"

#include <QGroupBox>
#include <QLabel>

class frmReport : public frmReportPrompt {
    Q_OBJECT
public:
    // Nonzero lets the pickers go past today (up to 12/31/9999). Read when
    // the window loads: set it before the caption.
    short AllowFutureDate = 0;

    Ctl<QGroupBox> fraFrom{this};
    Ctl<QLabel> lblFrom{this};
    Ctl<QDateEdit> dtpFrom{this};
    Ctl<QLabel> lblTo{this};
    Ctl<QDateEdit> dtpTo{this};
    // cmdOption(0) "&View", cmdOption(1) "&Close" (objectNames cmdOption_0, cmdOption_1).
    void cmdOption_Click(int Index) override;

protected:
    void buildControls(QWidget* w) override;
    void Form_Load() override;
};
