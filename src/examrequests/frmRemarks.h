#pragma once
// The remarks dialog of one examination, opened when the examination goes
// into the chart's order cart: Routine or Stat, remarks, the reason of the
// procedure, the specimen of a laboratory examination, the AM pick-up,
// previous-sample and portable-machine marks, transplant and dialysis, the
// reader and on-call remarks of the heart station, and the date and time to
// be tested where the hospital schedules examinations.
//
// The caller sets DeptID (and ExamID for a laboratory examination), shows it
// modally and reads the answers from the gRemark... values afterwards. Enter
// (the only way out besides Escape) writes them and records the patient's
// transplant and dialysis codes; Escape only sets gRemarkCancel.
#include "platform/ui/flexgrid.h"
#include "platform/ui/form.h"
#include "shared/modExamChecks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>

class frmRemarks : public Form {
    Q_OBJECT
public:
    // 0 "Routine", 1 "Stat"; objectNames optStat_0, optStat_1. Element 2 is
    // a hidden spare that nothing selects.
    Ctl<QRadioButton> optStat[3]{Ctl<QRadioButton>(this), Ctl<QRadioButton>(this), Ctl<QRadioButton>(this)};
    Ctl<QCheckBox> chkAMPickUp{this};
    Ctl<QFrame> fraSpecimen{this};
    Ctl<QLabel> lblSpecimen1{this}; // lblSpecimen_1: the chosen specimen
    Ctl<QPushButton> cmdSpecimen{this}; // "...": the specimen list
    Ctl<QCheckBox> chkPortable{this};
    Ctl<QComboBox> cboTransplant{this};
    Ctl<QComboBox> cboDialysis{this};
    Ctl<QLabel> lblTransplant{this};
    Ctl<QLabel> lblDialysis{this};
    Ctl<QPlainTextEdit> txtRemarks{this};
    Ctl<QPlainTextEdit> txtReason{this};
    Ctl<QCheckBox> chkToInclude{this};
    Ctl<QPushButton> cmdEnter{this};
    Ctl<QFrame> Frame2{this}; // the reader
    Ctl<QLineEdit> txtRequestingDoctor2{this}; // txtRequestingDoctor_2: code
    Ctl<QLineEdit> txtRequestingDoctor3{this}; // txtRequestingDoctor_3: name
    Ctl<QPushButton> cmdReqDoc{this};
    Ctl<QLabel> lblOnCall{this}; // lblRemarks_2
    Ctl<QPlainTextEdit> txtOnCall{this};
    Ctl<QFrame> fmaTestDateandTime{this};
    Ctl<QDateEdit> dtpDateSched{this};
    Ctl<QTimeEdit> dtpTimeSched{this};
    Ctl<QFrame> picSpecimen{this};
    Ctl<FlexGrid> mshflexSpecimen{this};
    Ctl<QLabel> lblDept{this};
    Ctl<QLabel> lblLBExamID{this};

    // Set before the dialog is shown; they outlive its window. Enter clears both.
    QString ExamID; // laboratory examination code
    QString DeptID; // department code

    void cmdEnter_Click();
    void cmdSpecimen_Click();
    void mshflexSpecimen_Click();
    void chkAMPickUp_Click();
    void chkToInclude_Click();
    void optStat_Click(int index);
    void cmdReqDoc_Click();
    // Leaving either reader box: false keeps the focus in the code box.
    bool txtRequestingDoctor_Validate();
    // Escape: gRemarkCancel, and the dialog closes.
    void Cancel();

    // Takes the shared choice between Routine and Stat (loads the dialog).
    void ApplyStatChoice(const LabStatChoice& choice);

protected:
    QWidget* createWindow() override;
    void buildControls(QWidget* window) override;
    void Form_Load() override;
    void Form_Activate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Click();
    void Save_OtherInfo(const QString& idNum);
    void resetSpecimenGrid();
    void selectRoutine();
    bool lookUpDoctor();
    void close();
    bool m_settingStat = false;
    // The last leaving of a reader box was refused: Enter, clicked while
    // the box still had the focus, waits for a valid reader.
    bool m_readerRefused = false;
};

// The shared choice of Routine or Stat, made on this dialog.
inline void Set_LabStatOption(const QString& LabExamID, frmRemarks& dialog)
{
    if (const std::optional<LabStatChoice> choice = Get_LabStatOption(LabExamID))
        dialog.ApplyStatChoice(*choice);
}
inline void Choose_LabStatOption(frmRemarks& dialog, const QString& stat, const QDateTime& serverNow)
{
    dialog.ApplyStatChoice(Choose_LabStatOption(stat, serverNow));
}
