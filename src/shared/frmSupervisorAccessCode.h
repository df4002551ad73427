#pragma once
// A supervisor's approval: the supervisor signs in with ID and password,
// checked against the user directory for the department, and must hold the
// supervisory right. An approved supervisor is handed back in gSupervisorID
// (with gValidationRemarks "Allowed "); anything else leaves it empty.
#include "shared/frmSignIn.h"

class QPushButton;

class frmSupervisorAccessCode : public frmSignIn {
    Q_OBJECT
public:
    // The button array cmdOption: index 0 "OK" (objectName cmdOption_0),
    // index 1 "Close" (cmdOption_1).
    Ctl<QPushButton> cmdOption_0{this};
    Ctl<QPushButton> cmdOption_1{this};

    void cmdOption_Click(int index);

protected:
    void buildControls(QWidget* w) override;
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;
    void cancelSignIn() override;

private:
    void Check_Supervisor();
    bool m_accepted = false;
};
