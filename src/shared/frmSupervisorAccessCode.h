#pragma once
// A supervisor's approval: the supervisor signs in with ID and password,
// checked against the user directory for the department, and must hold the
// supervisory right. An approved supervisor is handed back in gSupervisorID
// (with gValidationRemarks "Allowed "); anything else leaves it empty.
#include "platform/ui/form.h"

class QLabel;
class QLineEdit;
class QPushButton;

class frmSupervisorAccessCode : public Form {
    Q_OBJECT
public:
    Ctl<QLabel> lblHeading{this};
    Ctl<QLabel> lblSubHeading{this};
    Ctl<QLabel> lblUserID{this};
    Ctl<QLineEdit> txtUserID{this};
    Ctl<QLabel> lblPassword{this};
    Ctl<QLineEdit> txtAccessCode{this};
    // The button array cmdOption: index 0 "OK" (objectName cmdOption_0),
    // index 1 "Close" (cmdOption_1).
    Ctl<QPushButton> cmdOption_0{this};
    Ctl<QPushButton> cmdOption_1{this};

    void cmdOption_Click(int index);

protected:
    QWidget* createWindow() override;
    void buildControls(QWidget* w) override;
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Check_Supervisor();
    bool m_accepted = false;
};
