#pragma once
// The report period prompt: a from date and a to date, handed back in
// gReportDateFrom and gReportDateTo (both empty when the user closed it).
#include "platform/ui/form.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

class frmReport : public Form {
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
    Ctl<QPushButton> cmdOption0{this};
    Ctl<QPushButton> cmdOption1{this};
    QPushButton* cmdOption(int Index) const { return Index == 0 ? cmdOption0.data() : cmdOption1.data(); }

    void cmdOption_Click(int Index);

protected:
    QWidget* createWindow() override;
    void buildControls(QWidget* w) override;
    void Form_Load() override;
};

// A date picker as the prompts use it: month/day/year, a calendar to drop
// down, no lower limit worth the name.
QDateEdit* makeReportDatePicker(QWidget* parent, const char* name, const QString& displayFormat);
// Today as the program knows it: the server date when it has been read.
QDate reportToday();
