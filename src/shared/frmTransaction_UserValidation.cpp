#include "shared/frmTransaction_UserValidation.h"

#include "platform/db/connection.h"
#include "shared/frmCMRemarks.h"
#include "shared/globals.h"
#include "shared/modCommon.h"
#include "shared/modEncrypt.h"
#include "shared/modUserRights.h"

#include <QDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace {
// Window heights in pixels (15 twips each): without and with the reason box.
constexpr int kHeightPlain = 2505 / 15;
constexpr int kHeightWithReason = 4155 / 15;
constexpr int kWidth = 4800 / 15;
} // namespace

QString Unauthorized_UserMessage()
{
    return QStringLiteral("Unauthorized User for this department(") + gStationID.toString().trimmed() + QLatin1Char('-')
           + gStationName.toString().trimmed() + QLatin1Char(')');
}

bool Check_UserDepartmentAccess(const QString& userID, const QString& password, QString& name)
{
    name.clear();
    const QString enciphered = Encrypt_Decrypt(QStringLiteral("E"), gPasswordKey, password.trimmed()).trimmed();
    const RecordSet rs = db().call(QStringLiteral("Station..sp_Check_User_Department_Access"),
                                   {userID.trimmed(), enciphered, gDepartmentCode});
    if (rs.Eof())
        return false;
    auto part = [&](const char* column) {
        const QString c = QString::fromLatin1(column);
        return rs.hasField(c) ? rs.Fields(c).toString() : QString();
    };
    name = part("LastName") + QStringLiteral(", ") + part("FirstName") + QLatin1Char(' ') + part("MiddleName");
    return true;
}

QWidget* frmTransaction_UserValidation::createWindow()
{
    return new QDialog;
}

void frmTransaction_UserValidation::buildControls(QWidget* w)
{
    auto* dlg = static_cast<QDialog*>(w);
    dlg->setWindowTitle(QString());

    lblHeading = addControl<QLabel>(w, "lblHeading");
    lblHeading->setText(QStringLiteral("Access Code Entry"));
    QFont bold = lblHeading->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    lblHeading->setFont(bold);
    lblHeading->setGeometry(12, 8, kWidth - 24, 24);
    lblSubHeading = addControl<QLabel>(w, "lblSubHeading");
    lblSubHeading->setText(QStringLiteral("Please sign in to validate user..."));
    lblSubHeading->setGeometry(12, 32, kWidth - 24, 20);

    lblUserID = addControl<QLabel>(w, "lblUserID");
    lblUserID->setText(QStringLiteral("User Code / ID"));
    lblUserID->setGeometry(12, 62, 110, 24);
    txtUserID = addControl<QLineEdit>(w, "txtUserID");
    txtUserID->setGeometry(124, 62, kWidth - 136, 24);

    lblPassword = addControl<QLabel>(w, "lblPassword");
    lblPassword->setText(QStringLiteral("User Password"));
    lblPassword->setGeometry(12, 92, 110, 24);
    txtAccessCode = addControl<QLineEdit>(w, "txtAccessCode");
    txtAccessCode->setEchoMode(QLineEdit::Password);
    txtAccessCode->setGeometry(124, 92, kWidth - 136, 24);

    cmdOK = addControl<QPushButton>(w, "cmdOK");
    cmdOK->setText(QStringLiteral("OK"));
    cmdOK->setAutoDefault(false);
    cmdOK->setGeometry(kWidth - 100, 124, 88, 28);

    fraRemarks = addControl<QGroupBox>(w, "fraRemarks");
    fraRemarks->setTitle(QStringLiteral("Reason"));
    fraRemarks->setGeometry(12, kHeightPlain, kWidth - 24, kHeightWithReason - kHeightPlain - 8);
    txtRemarks = addControl<QPlainTextEdit>(fraRemarks, "txtRemarks");
    txtRemarks->setTabChangesFocus(true);
    txtRemarks->setGeometry(8, 20, kWidth - 24 - 52, kHeightWithReason - kHeightPlain - 36);
    Command1 = addControl<QToolButton>(fraRemarks, "Command1");
    Command1->setToolTip(QStringLiteral("Search CM Remarks"));
    Command1->setIcon(w->style()->standardIcon(QStyle::SP_FileDialogContentsView));
    Command1->setGeometry(kWidth - 24 - 40, 20, 32, 32);

    connect(txtUserID.data(), &QLineEdit::returnPressed, this, [this] { txtAccessCode->setFocus(); });
    connect(txtAccessCode.data(), &QLineEdit::returnPressed, this, &frmTransaction_UserValidation::cmdOK_Click);
    connect(cmdOK.data(), &QPushButton::clicked, this, &frmTransaction_UserValidation::cmdOK_Click);
    connect(Command1.data(), &QToolButton::clicked, this, &frmTransaction_UserValidation::Command1_Click);

    // The window sees every key first: the apostrophe is swallowed, Esc cancels.
    for (QWidget* child : w->findChildren<QWidget*>())
        child->installEventFilter(this);
}

void frmTransaction_UserValidation::Form_Load()
{
    m_accepted = false;
    gValidatedUserID.clear();
    gValidatedUserName.clear();
    const int height = PostOrCancel == 1 ? kHeightWithReason : kHeightPlain;
    window()->setFixedSize(kWidth, height);
    fraRemarks->setVisible(PostOrCancel == 1);
}

void frmTransaction_UserValidation::Form_Unload(bool& cancel)
{
    Q_UNUSED(cancel);
    // Only an accepted check hands a user back; a user accepted while the
    // reason was still missing is withdrawn when the dialog goes.
    if (!m_accepted)
        gValidatedUserID.clear();
    PostOrCancel = 0;
}

bool frmTransaction_UserValidation::eventFilter(QObject* watched, QEvent* event)
{
    // However the window goes away (Esc, the close box, a reject), the
    // showing ends here, and only an accepted check leaves a user behind.
    if (watched == window() && event->type() == QEvent::Hide && !event->spontaneous()) {
        Unload();
        return false;
    }
    if (event->type() == QEvent::KeyPress && window() && (watched == window() || window()->isAncestorOf(qobject_cast<QWidget*>(watched)))) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->text() == QLatin1String("'"))
            return true;
        if (key->key() == Qt::Key_Escape) {
            gValidatedUserID.clear();
            Unload();
            return true;
        }
    }
    return Form::eventFilter(watched, event);
}

void frmTransaction_UserValidation::cmdOK_Click()
{
    if (!isLoaded())
        return;
    const QString userID = txtUserID->text().trimmed();
    gValidatedUserName.clear();

    QString name;
    bool allowed = false;
    try {
        allowed = Check_UserDepartmentAccess(userID, txtAccessCode->text(), name);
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
        gValidationRemarks = reason.trimmed();
    }
    m_accepted = true;
    Unload();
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
