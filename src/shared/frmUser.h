#pragma once
// The small list of the station's users for the user-log report: search by
// code or name, double-click to choose. The choice comes back in
// gLogUserCode and gLogUserName (empty when the list was closed without one).
#include "platform/ui/flexgrid.h"
#include "platform/ui/form.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

extern QString gLogUserCode;
extern QString gLogUserName;

class frmUser : public Form {
    Q_OBJECT
public:
    Ctl<QLabel> Label1{this};
    Ctl<QLineEdit> txtEmployeeID{this};
    Ctl<QLineEdit> txtEmployee{this};
    Ctl<QToolButton> cmdSearch{this};
    Ctl<QGroupBox> fmeUsers{this};
    Ctl<FlexGrid> grdUsers{this};
    Ctl<QPushButton> cmdClose{this};

    void cmdSearch_Click();
    void grdUsers_DblClick();

protected:
    QWidget* createWindow() override;
    void buildControls(QWidget* w) override;
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
