#pragma once
// A report month and a starting case number: gReportDateFrom and
// gReportDateTo get the first and last day of the month ("mm/dd/yyyy"),
// gReportStartNo the number as typed; both dates empty when cancelled.
#include "shared/frmReportPrompt.h"

#include <QLabel>
#include <QLineEdit>

class frmReportMonth : public frmReportPrompt {
    Q_OBJECT
public:
    Ctl<QLabel> Label1{this};
    Ctl<QDateEdit> dtpMonth{this};
    Ctl<QLabel> Label2{this};
    Ctl<QLineEdit> txtCase{this};
    // cmdOption(0) "OK", cmdOption(1) "Cancel" (objectNames cmdOption_0, cmdOption_1).
    void cmdOption_Click(int Index) override;

protected:
    void buildControls(QWidget* w) override;
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
