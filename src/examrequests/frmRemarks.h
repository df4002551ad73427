#pragma once
// The remarks dialog of an examination line: for now only what the shared
// checks set (the Routine / Stat / Schedule choice and the examination code label).
#include "platform/ui/form.h"

#include <QLabel>
#include <QRadioButton>

class frmRemarks : public Form {
    Q_OBJECT
public:
    // Elements 0 "Routine", 1 "Stat", 2 "Schedule"; objectNames optStat_0 .. optStat_2.
    Ctl<QRadioButton> optStat[3]{Ctl<QRadioButton>(this), Ctl<QRadioButton>(this), Ctl<QRadioButton>(this)};
    Ctl<QLabel> lblLBExamID{this};

protected:
    QWidget* createWindow() override;
    void buildControls(QWidget* window) override;
};
