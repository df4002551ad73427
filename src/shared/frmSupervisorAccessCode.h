#pragma once
// A supervisor's approval: the supervisor signs in with ID and password,
// checked against the user directory for the department, and must hold the
// supervisory right.
//
//     const SupervisorApproval approval = form<frmSupervisorAccessCode>().Approve();
//     if (!approval.approved()) return;        // refused or closed
//
// The write takes the approver and the reason from what Approve() returned:
// the globals below are shared by every window and may name whoever
// approved elsewhere since. They are still written as a mirror: an approved
// supervisor in gSupervisorID (with gValidationRemarks "Allowed "), and both
// emptied when the dialog loads and when nobody approved.
#include "shared/frmSignIn.h"

#include <QString>

class QPushButton;

// What an approval hands to the write it allows: the approving supervisor
// (the trimmed user ID) and the reason it records ("Allowed "); both empty
// when nobody approved.
struct SupervisorApproval {
    QString supervisor;
    QString reason;
    bool approved() const { return !supervisor.isEmpty(); }
};

class frmSupervisorAccessCode : public frmSignIn {
    Q_OBJECT
public:
    // The button array cmdOption: index 0 "OK" (objectName cmdOption_0),
    // index 1 "Close" (cmdOption_1).
    Ctl<QPushButton> cmdOption_0{this};
    Ctl<QPushButton> cmdOption_1{this};

    // Shows the dialog, modal, and answers the approval given in it.
    SupervisorApproval Approve();
    // The approval of the last showing; empty when nobody approved.
    SupervisorApproval approval() const { return m_accepted ? m_approval : SupervisorApproval(); }

    void cmdOption_Click(int index);

protected:
    void buildControls(QWidget* w) override;
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;
    void cancelSignIn() override;

private:
    void Check_Supervisor();
    bool m_accepted = false;
    SupervisorApproval m_approval;
};
