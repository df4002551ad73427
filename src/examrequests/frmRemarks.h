#pragma once
// The remarks dialog of an examination line: for now only what the shared
// checks set (the Routine / Stat / Schedule choice and the examination code label).
#include "platform/ui/form.h"
#include "shared/modExamChecks.h"

#include <QLabel>
#include <QRadioButton>

class frmRemarks : public Form {
    Q_OBJECT
public:
    // Elements 0 "Routine", 1 "Stat", 2 "Schedule"; objectNames optStat_0 .. optStat_2.
    Ctl<QRadioButton> optStat[3]{Ctl<QRadioButton>(this), Ctl<QRadioButton>(this), Ctl<QRadioButton>(this)};
    Ctl<QLabel> lblLBExamID{this};

    // The Routine and Stat options, for the shared choice between them
    // (loads the dialog).
    LabStatOptions StatOptions()
    {
        Load();
        return {optStat[0], optStat[1]};
    }

protected:
    QWidget* createWindow() override;
    void buildControls(QWidget* window) override;
};

// The shared choice of Routine or Stat, made on this dialog.
inline void Set_LabStatOption(const QString& LabExamID, frmRemarks& dialog)
{
    Set_LabStatOption(LabExamID, dialog.StatOptions());
}
inline void Choose_LabStatOption(frmRemarks& dialog, const QString& stat, const QDateTime& serverNow)
{
    Choose_LabStatOption(dialog.StatOptions(), stat, serverNow);
}
