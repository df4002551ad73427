#pragma once
// "OR Revenue - Procedure Tagging": marks operating-room items of the
// other-revenue catalogue as procedures, and creates or renames operating-room
// procedures. The create panel opens at once when the caller sets
// blnCreateNew (the charge screen does, for the item code "000").
#include "platform/ui/form.h"

#include <QString>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QToolButton;

class frmTagORProcedures : public Form {
    Q_OBJECT
public:
    Ctl<QGroupBox> fUsers{this};
    Ctl<QLineEdit> txtCode{this};
    Ctl<QLineEdit> txtDesc{this};
    Ctl<QToolButton> cmdSearch{this};
    Ctl<QCheckBox> chkProcedure{this};
    Ctl<QPushButton> cmdSave{this};
    Ctl<QPushButton> cmdNew{this};
    Ctl<QGroupBox> Frame1{this};
    Ctl<QLineEdit> txtCodeNewEdit{this};
    Ctl<QLineEdit> txtNewProcedureDescription{this};
    Ctl<QLineEdit> txtRate{this};
    Ctl<QToolButton> cmdSearchNew{this};
    Ctl<QPushButton> cmdClear{this};
    Ctl<QPushButton> cmdSaveNewPRC{this};
    Ctl<QPushButton> cmdCancel{this};

    // True opens the window on its create panel; reset when it unloads.
    bool blnCreateNew = false;

    void cmdSearch_Click();
    void cmdSave_Click();
    void cmdNew_Click();
    void cmdSearchNew_Click();
    void cmdSaveNewPRC_Click();
    void cmdClear_Click();

    // Whether the create panel is open.
    bool CreatePanelOpen() const;

protected:
    QWidget* createWindow() override;
    void buildControls(QWidget* w) override;
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

private:
    void showCreatePanel(bool open);
    // The item name the last create-panel search found; an edit's log line
    // names it as the old name.
    QString m_foundName;
};
