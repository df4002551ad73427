#pragma once
// What the report prompts (frmReport, frmReportDate, frmReportMonth) share:
// a dialog whose own controls stand above a row of two buttons,
// cmdOption(0) and cmdOption(1), both handled by cmdOption_Click.
#include "platform/ui/form.h"

#include <QDate>
#include <QDateEdit>
#include <QPushButton>

class QBoxLayout;

class frmReportPrompt : public Form {
    Q_OBJECT
public:
    // objectNames cmdOption_0 and cmdOption_1.
    Ctl<QPushButton> cmdOption0{this};
    Ctl<QPushButton> cmdOption1{this};
    QPushButton* cmdOption(int Index) const { return Index == 0 ? cmdOption0.data() : cmdOption1.data(); }

    virtual void cmdOption_Click(int Index) = 0;

protected:
    QWidget* createWindow() override;
    // Adds the button row to `outer`.
    void addOptionButtons(QWidget* w, QBoxLayout* outer, const QString& text0, const QString& text1);
};

// A date picker as the prompts use it: month/day/year, a calendar to drop
// down, no lower limit worth the name.
QDateEdit* makeReportDatePicker(QWidget* parent, const char* name, const QString& displayFormat);
// Today as the program knows it: the server date when it has been read.
QDate reportToday();
