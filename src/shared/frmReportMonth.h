#pragma once
// A report month and a starting case number: gReportDateFrom and
// gReportDateTo get the first and last day of the month ("mm/dd/yyyy"),
// gReportStartNo the number as typed; both dates empty when cancelled.
#include "platform/ui/form.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

class frmReportMonth : public Form {
    Q_OBJECT
public:
    Ctl<QLabel> Label1{this};
    Ctl<QDateEdit> dtpMonth{this};
    Ctl<QLabel> Label2{this};
    Ctl<QLineEdit> txtCase{this};
    // cmdOption(0) "OK", cmdOption(1) "Cancel" (objectNames cmdOption_0, cmdOption_1).
    Ctl<QPushButton> cmdOption0{this};
    Ctl<QPushButton> cmdOption1{this};
    QPushButton* cmdOption(int Index) const { return Index == 0 ? cmdOption0.data() : cmdOption1.data(); }

    void cmdOption_Click(int Index);

protected:
    QWidget* createWindow() override;
    void buildControls(QWidget* w) override;
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
