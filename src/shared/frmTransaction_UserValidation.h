#pragma once
// Re-validation before a write: the user signs again with ID and password,
// checked against the user directory for the operating-room department.
//
//     form<frmTransaction_UserValidation>().PostOrCancel = 1; // ask for a reason too
//     const QString signer = form<frmTransaction_UserValidation>().Validate();
//     if (signer.isEmpty()) return;                        // refused or cancelled
//
// The write is signed by the user Validate() returned, and gives the
// reason() of that showing: the globals below are shared by every window
// and may name whoever signed elsewhere since.
//
// A write that a right guards names it before each showing, and a signer
// who belongs to the department but lacks the right is refused like a
// stranger (the refusal names the action):
//
//     v.RequireRight(UserRight::PostCharges, RightsRefusal::PostCharges);
//
// The accepted user is also mirrored in gValidatedUserID / gValidatedUserName
// and, when a reason was asked for, gValidationRemarks. Every way of closing
// the dialog other than acceptance leaves gValidatedUserID empty.
#include "shared/frmSignIn.h"

#include <QString>

class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

// The department the operating room's users sign for.
inline const QString gDepartmentCode = QStringLiteral("29");

// "Unauthorized User for this department(OR-Operating Room)": the refusal of
// both sign-in dialogs, naming the station.
QString Unauthorized_UserMessage();

// Asks the user directory whether the user may act for the department. The
// password is enciphered on its way. Fills `name` ("Last, First Middle") and
// answers true when it may; database errors reach the caller.
// With a right number, `holdsRight` tells whether the one signing holds it,
// judged where the password is (a signature answers for the action).
bool Check_UserDepartmentAccess(const QString& userID, const QString& password, QString& name, const QString& right = QString(),
                                bool* holdsRight = nullptr);

class frmTransaction_UserValidation : public frmSignIn {
    Q_OBJECT
public:
    Ctl<QPushButton> cmdOK{this};
    Ctl<QGroupBox> fraRemarks{this};
    Ctl<QPlainTextEdit> txtRemarks{this};
    Ctl<QToolButton> Command1{this};

    // 1 asks for a reason; back to 0 when the dialog unloads.
    qint16 PostOrCancel = 0;
    // The right the signer must hold for the next showing, and the refusal
    // shown without it; both forgotten when the dialog unloads.
    void RequireRight(const QString& right, const QString& refusal);

    // Shows the dialog, modal, and answers the user who signed in it (the
    // trimmed ID); empty when nobody did.
    QString Validate();
    // The name ("Last, First Middle") of who signed in the last showing;
    // empty when nobody did.
    QString signerName() const { return m_accepted ? m_signerName : QString(); }
    // The reason given in the last showing (line breaks made blanks,
    // trimmed), when one was asked for; empty otherwise.
    QString reason() const { return m_accepted ? m_reason : QString(); }

    void cmdOK_Click();
    void Command1_Click();

protected:
    void buildControls(QWidget* w) override;
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;
    void cancelSignIn() override;

private:
    bool m_accepted = false;
    QString m_signer;
    QString m_signerName;
    QString m_reason;
    QString m_right;
    QString m_rightRefusal;
};
