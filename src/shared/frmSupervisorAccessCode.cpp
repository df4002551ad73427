/*
 * Runs a modal sign-in through which a second person approves an action, and keeps the outcome for
 * the caller. Approve() forgets the earlier approval and shows the dialog; OK or Enter leads
 * through cmdOption_Click() to Check_Supervisor(), which closes the dialog whether it accepts or
 * refuses. The result outlives the window in m_accepted and m_approval, so Approve() can read it
 * after the unload.
 */
#include "shared/frmSupervisorAccessCode.h"

#include "shared/frmTransaction_UserValidation.h"
#include "shared/globals.h"
#include "shared/modCommon.h"
#include "shared/modUserRights.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kWidth = 4800 / 15; // the design's width in pixels
} // namespace

void frmSupervisorAccessCode::buildControls(QWidget* w)
{
    w->setWindowTitle(QString());
    QVBoxLayout* layout = addSignInControls(w, kWidth, QStringLiteral("Supervisor Access"),
                                            QStringLiteral("Please sign in to validate user."), QStringLiteral("User ID/Code"));

    cmdOption_0 = addControl<QPushButton>(w, "cmdOption_0");
    cmdOption_0->setText(QStringLiteral("OK"));
    cmdOption_0->setProperty("Index", 0);
    // An auto-default button would answer Enter in a Qt dialog too; the password box already sends
    // Enter to cmdOption_Click(0), and the check should run once.
    cmdOption_0->setAutoDefault(false);
    cmdOption_1 = addControl<QPushButton>(w, "cmdOption_1");
    cmdOption_1->setText(QStringLiteral("Close"));
    cmdOption_1->setProperty("Index", 1);
    cmdOption_1->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOption_0);
    buttons->addWidget(cmdOption_1);
    layout->addLayout(buttons);

    connect(txtAccessCode.data(), &QLineEdit::returnPressed, this, [this] { cmdOption_Click(0); });
    connect(cmdOption_0.data(), &QPushButton::clicked, this, [this] { cmdOption_Click(0); });
    connect(cmdOption_1.data(), &QPushButton::clicked, this, [this] { cmdOption_Click(1); });
    watchKeys(w);
}

void frmSupervisorAccessCode::Form_Load()
{
    m_accepted = false;
    m_approval = {};
    gSupervisorID.clear();
    gValidationRemarks.clear();
}

void frmSupervisorAccessCode::Form_Unload(bool& cancel)
{
    Q_UNUSED(cancel);
    // Check_Supervisor() sets m_accepted before it unloads, so an approval's globals survive this;
    // a window closed in another way leaves them empty.
    if (!m_accepted) {
        gSupervisorID.clear();
        gValidationRemarks.clear();
    }
}

void frmSupervisorAccessCode::cancelSignIn()
{
    cmdOption_Click(1);
}

void frmSupervisorAccessCode::cmdOption_Click(int index)
{
    // A click or Enter arriving after the unload must not reach Check_Supervisor(), which reads
    // the text boxes.
    if (!isLoaded())
        return;
    if (index == 1) {
        gSupervisorID.clear();
        gValidationRemarks.clear();
        Unload();
        return;
    }
    Check_Supervisor();
}

void frmSupervisorAccessCode::Check_Supervisor()
{
    const QString supervisor = txtUserID->text().trimmed();
    bool allowed = false;
    // Two separate answers: allowed says the sign-in matched for the department, supervises that
    // the signer also holds the right. Approval needs both.
    bool supervises = false;
    try {
        QString name;
        // The approval is the signing supervisor's, so it is their right
        // that counts, not the right of whoever is logged in.
        allowed = Check_UserDepartmentAccess(supervisor, txtAccessCode->text(), name, UserRight::Supervisor, &supervises);
        gValidatedUserName = name;
    } catch (const std::exception& e) {
        // A check that could not be made (the server refused it for now, or
        // failed) approves nothing, and says why rather than calling the
        // supervisor unauthorized.
        Show_Error(e);
        gValidatedUserName.clear();
        gSupervisorID.clear();
        Unload();
        return;
    }

    if (!allowed) {
        MsgBox(Unauthorized_UserMessage(), vbInformation, QStringLiteral("Notification"));
        gSupervisorID.clear();
        Unload();
        return;
    }
    if (!supervises) {
        MsgBox(RightsRefusal::Supervisor, vbInformation, QStringLiteral("Notification"));
        gSupervisorID.clear();
        Unload();
        return;
    }
    m_approval = {supervisor, QStringLiteral("Allowed ")};
    gSupervisorID = m_approval.supervisor;
    gValidationRemarks = m_approval.reason;
    // Must come before Unload(): Form_Unload() empties the globals just written while this is
    // still false.
    m_accepted = true;
    Unload();
}

SupervisorApproval frmSupervisorAccessCode::Approve()
{
    // Cleared before the showing as well as in Form_Load(), so an earlier approval is not answered
    // again if the form does not load anew.
    m_accepted = false;
    m_approval = {};
    Show(vbModal);
    return approval();
}
