#include "shared/frmTransaction_UserValidation.h"

#include "platform/db/connection.h"
#include "shared/frmCMRemarks.h"
#include "shared/globals.h"
#include "shared/modCommon.h"
#include "hospitaldb/approle.h"
#include "hospitaldb/modEncrypt.h"
#include "shared/modUserRights.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The design's width and the reason box's height, in pixels (15 twips each).
constexpr int kWidth = 4800 / 15;
constexpr int kReasonHeight = (4155 - 2505) / 15 - 36;
} // namespace

QString Unauthorized_UserMessage()
{
    return QStringLiteral("Unauthorized User for this department(") + gStationID.toString().trimmed() + QLatin1Char('-')
        + gStationName.toString().trimmed() + QLatin1Char(')');
}

bool Check_UserDepartmentAccess(const QString& userID, const QString& password, QString& name, const QString& right, bool* holdsRight)
{
    name.clear();
    if (holdsRight)
        *holdsRight = false;
    // The password travels as typed, blanks and all; its UTF-8 bytes are
    // what the cipher carries, so no letter beyond Latin-1 is lost on the way.
    const QString enciphered = Encrypt_Decrypt(QStringLiteral("E"), gPasswordKey, QString::fromLatin1(password.toUtf8())).trimmed();
    // What the check reads of the user goes ahead in one round trip: the
    // password's setting, and the name it answers on a match.
    const ReadAhead ahead(db(), {hospitaldb::hashSettingRead(userID.trimmed()), hospitaldb::employeeNameRead(userID.trimmed())});
    const RecordSet rs = db().call(QStringLiteral("Station..sp_Check_User_Department_Access"),
                                   {userID.trimmed(), enciphered, gDepartmentCode, right.trimmed()});
    if (rs.Eof())
        return false;
    if (holdsRight)
        *holdsRight = right.trimmed().isEmpty() || (rs.hasField(QStringLiteral("HoldsRight")) && rs.Fields(QStringLiteral("HoldsRight")).toBool());
    auto part = [&](const char* column) {
        const QString c = QString::fromLatin1(column);
        return rs.hasField(c) ? rs.Fields(c).toString() : QString();
    };
    name = part("LastName") + QStringLiteral(", ") + part("FirstName") + QLatin1Char(' ') + part("MiddleName");
    return true;
}

void frmTransaction_UserValidation::buildControls(QWidget* w)
{
    w->setWindowTitle(QString());
    QVBoxLayout* layout = addSignInControls(w, kWidth, QStringLiteral("Access Code Entry"),
                                            QStringLiteral("Please sign in to validate user..."), QStringLiteral("User Code / ID"));

    cmdOK = addControl<QPushButton>(w, "cmdOK");
    cmdOK->setText(QStringLiteral("OK"));
    cmdOK->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    layout->addLayout(buttons);

    fraRemarks = addControl<QGroupBox>(w, "fraRemarks");
    fraRemarks->setTitle(QStringLiteral("Reason"));
    auto* remarks = new QHBoxLayout(fraRemarks);
    txtRemarks = addControl<QPlainTextEdit>(fraRemarks, "txtRemarks");
    txtRemarks->setTabChangesFocus(true);
    txtRemarks->setFixedHeight(kReasonHeight);
    Command1 = addControl<QToolButton>(fraRemarks, "Command1");
    Command1->setToolTip(QStringLiteral("Search CM Remarks"));
    Command1->setIcon(w->style()->standardIcon(QStyle::SP_FileDialogContentsView));
    Command1->setFixedSize(32, 32);
    remarks->addWidget(txtRemarks, 1);
    remarks->addWidget(Command1, 0, Qt::AlignTop);
    // The reason comes first, above the sign-in and its OK: the user writes
    // it, then signs, and Enter in the password box finds it written.
    layout->insertWidget(2, fraRemarks);
    QWidget::setTabOrder(txtRemarks, Command1);
    QWidget::setTabOrder(Command1, txtUserID);
    QWidget::setTabOrder(txtUserID, txtAccessCode);
    QWidget::setTabOrder(txtAccessCode, cmdOK);

    connect(txtAccessCode.data(), &QLineEdit::returnPressed, this, &frmTransaction_UserValidation::cmdOK_Click);
    connect(cmdOK.data(), &QPushButton::clicked, this, &frmTransaction_UserValidation::cmdOK_Click);
    connect(Command1.data(), &QToolButton::clicked, this, &frmTransaction_UserValidation::Command1_Click);
    watchKeys(w);
}

void frmTransaction_UserValidation::Form_Load()
{
    m_accepted = false;
    m_signer.clear();
    m_signerName.clear();
    m_reason.clear();
    gValidatedUserID.clear();
    gValidatedUserName.clear();
    fraRemarks->setVisible(PostOrCancel == 1);
    // Each showing starts with an empty reason, a retry after a refused
    // sign-in too: nothing typed for a showing nobody signed is carried on.
    if (PostOrCancel == 1)
        txtRemarks->setFocus();
    else
        txtUserID->setFocus();
}

void frmTransaction_UserValidation::Form_Unload(bool& cancel)
{
    Q_UNUSED(cancel);
    // Only an accepted check hands a user back; a user accepted while the
    // reason was still missing is withdrawn when the dialog goes.
    if (!m_accepted)
        gValidatedUserID.clear();
    PostOrCancel = 0;
    m_right.clear();
    m_rightRefusal.clear();
}

void frmTransaction_UserValidation::RequireRight(const QString& right, const QString& refusal)
{
    m_right = right;
    m_rightRefusal = refusal;
}

void frmTransaction_UserValidation::cancelSignIn()
{
    gValidatedUserID.clear();
    Unload();
}

void frmTransaction_UserValidation::cmdOK_Click()
{
    if (!isLoaded())
        return;
    const QString userID = txtUserID->text().trimmed();
    gValidatedUserName.clear();

    QString name;
    bool allowed = false;
    bool entitled = true;
    try {
        // The one who signs answers for the write: belonging to the
        // department is not enough where a right guards it.
        allowed = Check_UserDepartmentAccess(userID, txtAccessCode->text(), name, m_right, &entitled);
    } catch (const std::exception& e) {
        // The check could not be made: nobody is accepted.
        Show_Error(e);
        gValidatedUserID.clear();
        Unload();
        return;
    }

    if (!allowed) {
        MsgBox(Unauthorized_UserMessage(), vbInformation, QStringLiteral("Notification"));
        gValidatedUserID.clear();
        Unload();
        return;
    }
    if (!entitled) {
        Refuse_UserRight(m_rightRefusal);
        gValidatedUserID.clear();
        Unload();
        return;
    }

    gValidatedUserName = name;
    gValidatedUserID = userID;
    if (PostOrCancel == 1) {
        QString reason = txtRemarks->toPlainText();
        if (gIsAllowEntryOfReasonForCancellation) {
            gValidationRemarks.clear();
            QString stripped = reason;
            stripped.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
            if (stripped.trimmed().isEmpty()) {
                MsgBox(QStringLiteral("Please enter reason of cancellation."), vbCritical, QStringLiteral("Notification"));
                if (txtRemarks)
                    txtRemarks->setFocus();
                return;
            }
        }
        reason.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        m_reason = reason.trimmed();
        gValidationRemarks = m_reason;
    }
    m_accepted = true;
    m_signer = userID;
    m_signerName = name;
    Unload();
}

QString frmTransaction_UserValidation::Validate()
{
    m_signer.clear();
    m_signerName.clear();
    m_reason.clear();
    Show(vbModal);
    return m_accepted ? m_signer : QString();
}

void frmTransaction_UserValidation::Command1_Click()
{
    auto& remarks = form<frmCMRemarks>();
    try {
        remarks.Show(vbModal);
    } catch (const std::exception& e) {
        Show_Error(e);
    }
    remarks.Unload();
    if (!txtRemarks)
        return;

    const QString r = remarks.SelectedRemarks.trimmed();
    const QString text = txtRemarks->toPlainText();
    if (text.contains(r, Qt::CaseSensitive))
        return;
    txtRemarks->setPlainText(text.trimmed().isEmpty() ? text + r : text + QStringLiteral(", ") + r);
}
