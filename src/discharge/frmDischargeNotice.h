#pragma once
// "Discharge Notice": the discharge notices of the operating room, each
// marked cleared or not cleared; "&Select" hands the picked notice's
// admission number to the caller.
#include "platform/ui/form.h"

class QLabel;
class QPushButton;
class QTreeWidget;

class frmDischargeNotice : public Form {
    Q_OBJECT
public:
    Ctl<QTreeWidget> lvwRequest{this};
    Ctl<QPushButton> cmdSelect{this};
    Ctl<QPushButton> cmdClose{this};
    Ctl<QLabel> lblNotCleared{this};
    Ctl<QLabel> lblCleared{this};

    // Results for the caller, kept after the window closes.
    bool Valid = false;
    QString IdNum;

    // The icon key of a listed row: "open" (not cleared) or "clear".
    QString RowIcon(int row) const;

    void cmdSelect_Click();
    void cmdClose_Click();

protected:
    QWidget* createWindow() override;
    void buildControls(QWidget* w) override;
    void Form_Load() override;
};
