#pragma once
// "Revoked Requests Monitoring": the station's revoked requests, those
// already acknowledged in green; a re-validated user acknowledges one, which
// ends its notification.
#include "platform/ui/form.h"

class FlexGrid;
class QGroupBox;
class QLabel;
class QPushButton;

class frmRevokedRequests : public Form {
    Q_OBJECT
public:
    Ctl<QGroupBox> Frame1{this};
    Ctl<FlexGrid> grdRevoked{this};
    Ctl<QPushButton> Command1{this}; // "&Refresh"
    Ctl<QPushButton> cmdAcknowledge{this};
    Ctl<QPushButton> cmdClose{this};
    Ctl<QLabel> Label2{this}; // "Legend:"
    Ctl<QLabel> Label3{this}; // "Acknowledged"
    Ctl<QLabel> lblNote{this};

    void Command1_Click();
    void cmdClose_Click();
    void cmdAcknowledge_Click();
    void Format_Grid();
    void Load_RevokedRequests();
    void Mark_Acknowledged();

protected:
    QWidget* createWindow() override;
    void buildControls(QWidget* window) override;
    void Form_Load() override;
};
