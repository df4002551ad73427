#pragma once
// The rights screen: find a user, tick the rights the user holds, save.
// Each entry of lstRights carries its right number as item data
// (Qt::UserRole), so a right number of any length can be granted.
#include "platform/ui/form.h"

#include <QString>

class FlexGrid;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class frmUserRights : public Form {
    Q_OBJECT
public:
    Ctl<QLabel> Label1{this};
    Ctl<QGroupBox> Frame1{this};
    Ctl<QLineEdit> txtEmployeeID{this};
    Ctl<QLineEdit> txtEmployee{this};
    Ctl<QPushButton> cmdSearch{this};
    Ctl<QGroupBox> fmeUsers{this};
    Ctl<FlexGrid> grdUsers{this};
    Ctl<QGroupBox> fraRights{this};
    Ctl<QCheckBox> chkSelectAll{this};
    Ctl<QListWidget> lstRights{this};
    Ctl<QPushButton> cmdSave{this};
    Ctl<QPushButton> cmdClose{this};

    void cmdSearch_Click();
    // Chooses the user of the grid's current row.
    void grdUsers_DblClick();
    void chkSelectAll_Click();
    void cmdSave_Click();
    void cmdClose_Click();

    // The rights text of the ticked entries, in list order: |1|5|20.
    QString Selected_RightsText() const;

protected:
    QWidget* createWindow() override;
    void buildControls(QWidget* w) override;
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Load_RightsList();
    void Load_UserRights();
    // The user whose rights are shown (and saved).
    QString m_employeeCode;
};
