#pragma once
// The remarks dialog of one examination: remarks, reason, STAT or routine,
// the specimen of a laboratory examination, transplant and dialysis, and the
// pick-up, portable-machine and previous-sample marks. Loaded afresh for each
// showing; Enter leaves the answers in the gRemark... values, Escape only
// sets gRemarkCancel.
#include "platform/ui/form.h"
#include "shared/modExamChecks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

class frmRemarks : public Form {
    Q_OBJECT
public:
    // Elements 0 "Routine", 1 "Stat", 2 "Schedule"; objectNames optStat_0 .. optStat_2.
    Ctl<QRadioButton> optStat[3]{Ctl<QRadioButton>(this), Ctl<QRadioButton>(this), Ctl<QRadioButton>(this)};
    Ctl<QLabel> lblLBExamID{this};
    Ctl<QLineEdit> txtRemarks{this};
    Ctl<QLineEdit> txtReason{this};
    Ctl<QLabel> lblSpecimen1{this};     // lblSpecimen_1
    Ctl<QComboBox> cmdSpecimen{this};   // the examination's specimens
    Ctl<QCheckBox> chkTransplant{this};
    Ctl<QComboBox> cboDialysis{this};   // None, Pre-Dialysis, Post-Dialysis
    Ctl<QCheckBox> chkAMPickUp{this};
    Ctl<QCheckBox> chkPortable{this};
    Ctl<QCheckBox> chkToInclude{this};  // "To Include (Previous Sample)"
    Ctl<QPushButton> cmdOK{this};
    Ctl<QPushButton> cmdCancel{this};

    // Set before the dialog is shown.
    QString ExamID; // laboratory examination code
    QString DeptID; // "LB", "US" or "XR"

    // Enter: the answers into the shared values, then closes.
    void cmdOK_Click();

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
    void Form_Load() override;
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
