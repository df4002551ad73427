#pragma once
// "Clear Patient": one discharge notice's patient and notice data; "&Save"
// records the operating room's clearing with a remark.
#include "platform/ui/form.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class frmClearPatient : public Form {
    Q_OBJECT
public:
    // The admission number to show; set before showing.
    QString IdNum;

    Ctl<QLineEdit> txtLastName{this};
    Ctl<QLineEdit> txtFirstName{this};
    Ctl<QLineEdit> txtMiddleName{this};
    Ctl<QLineEdit> txtHospNum{this};
    Ctl<QLineEdit> txtIdNum{this};
    Ctl<QLineEdit> txtAdmDate{this};
    Ctl<QLineEdit> txtRoomID{this};
    Ctl<QLineEdit> txtDoctor{this};
    Ctl<QLineEdit> txtNoticeDate{this};
    Ctl<QLineEdit> txtOrderDate{this};
    Ctl<QLineEdit> txtDischargeNurse{this};
    Ctl<QPlainTextEdit> txtRemarks{this};
    Ctl<QLineEdit> txtClearedBy{this};
    Ctl<QLineEdit> txtClearDate{this};
    Ctl<QPlainTextEdit> txtClearRemarks{this};
    Ctl<QPushButton> cmdSave{this};
    Ctl<QPushButton> cmdIgnore{this};

    void cmdSave_Click();
    void cmdIgnore_Click();

protected:
    // The window's own keys, before its controls see them; true when the key
    // is used up.
    bool Form_KeyPress(const QKeyEvent* key);
    QWidget* createWindow() override;
    void buildControls(QWidget* w) override;
    void Form_Load() override;
};
