#include "shared/frmSupervisorAccessCode.h"

#include "shared/frmTransaction_UserValidation.h"
#include "shared/globals.h"
#include "shared/modCommon.h"
#include "shared/modUserRights.h"

#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
constexpr int kWidth = 4800 / 15;
constexpr int kHeight = 2505 / 15;
} // namespace

QWidget* frmSupervisorAccessCode::createWindow()
{
    return new QDialog;
}

void frmSupervisorAccessCode::buildControls(QWidget* w)
{
    w->setWindowTitle(QString());
    w->setFixedSize(kWidth, kHeight);

    lblHeading = addControl<QLabel>(w, "lblHeading");
    lblHeading->setText(QStringLiteral("Supervisor Access"));
    QFont bold = lblHeading->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    lblHeading->setFont(bold);
    lblHeading->setGeometry(12, 8, kWidth - 24, 24);
    lblSubHeading = addControl<QLabel>(w, "lblSubHeading");
    lblSubHeading->setText(QStringLiteral("Please sign in to validate user."));
    lblSubHeading->setGeometry(12, 32, kWidth - 24, 20);

    lblUserID = addControl<QLabel>(w, "lblUserID");
    lblUserID->setText(QStringLiteral("User ID/Code"));
    lblUserID->setGeometry(12, 62, 110, 24);
    txtUserID = addControl<QLineEdit>(w, "txtUserID");
    txtUserID->setGeometry(124, 62, kWidth - 136, 24);

    lblPassword = addControl<QLabel>(w, "lblPassword");
    lblPassword->setText(QStringLiteral("User Password"));
    lblPassword->setGeometry(12, 92, 110, 24);
    txtAccessCode = addControl<QLineEdit>(w, "txtAccessCode");
    txtAccessCode->setEchoMode(QLineEdit::Password);
    txtAccessCode->setGeometry(124, 92, kWidth - 136, 24);

    cmdOption_0 = addControl<QPushButton>(w, "cmdOption_0");
    cmdOption_0->setText(QStringLiteral("OK"));
    cmdOption_0->setProperty("Index", 0);
    cmdOption_0->setAutoDefault(false);
    cmdOption_0->setGeometry(kWidth - 196, 126, 88, 28);
    cmdOption_1 = addControl<QPushButton>(w, "cmdOption_1");
    cmdOption_1->setText(QStringLiteral("Close"));
    cmdOption_1->setProperty("Index", 1);
    cmdOption_1->setAutoDefault(false);
    cmdOption_1->setGeometry(kWidth - 100, 126, 88, 28);

    connect(txtUserID.data(), &QLineEdit::returnPressed, this, [this] { txtAccessCode->setFocus(); });
    connect(txtAccessCode.data(), &QLineEdit::returnPressed, this, [this] { cmdOption_Click(0); });
    connect(cmdOption_0.data(), &QPushButton::clicked, this, [this] { cmdOption_Click(0); });
    connect(cmdOption_1.data(), &QPushButton::clicked, this, [this] { cmdOption_Click(1); });

    // The window sees every key first: the apostrophe is swallowed, Esc closes.
    for (QWidget* child : w->findChildren<QWidget*>())
        child->installEventFilter(this);
}

void frmSupervisorAccessCode::Form_Load()
{
    m_accepted = false;
    gSupervisorID.clear();
    gValidationRemarks.clear();
}

void frmSupervisorAccessCode::Form_Unload(bool& cancel)
{
    Q_UNUSED(cancel);
    if (!m_accepted) {
        gSupervisorID.clear();
        gValidationRemarks.clear();
    }
}

bool frmSupervisorAccessCode::eventFilter(QObject* watched, QEvent* event)
{
    // However the window goes away, only an approval leaves a supervisor behind.
    if (watched == window() && event->type() == QEvent::Hide && !event->spontaneous()) {
        Unload();
        return false;
    }
    if (event->type() == QEvent::KeyPress && window() && window()->isAncestorOf(qobject_cast<QWidget*>(watched))) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->text() == QLatin1String("'"))
            return true;
        if (key->key() == Qt::Key_Escape) {
            cmdOption_Click(1);
            return true;
        }
    }
    return Form::eventFilter(watched, event);
}

void frmSupervisorAccessCode::cmdOption_Click(int index)
{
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
    bool supervises = false;
    try {
        QString name;
        allowed = Check_UserDepartmentAccess(supervisor, txtAccessCode->text(), name);
        gValidatedUserName = name;
    } catch (const std::exception& e) {
        // A supervisor who could not be read approves nothing.
        Show_Error(e);
        gValidatedUserName.clear();
    }
    if (allowed) {
        try {
            // The approval is the signing supervisor's, so it is their right
            // that counts, not the right of whoever is logged in.
            supervises = Check_UserRights(UserRight::Supervisor, supervisor);
        } catch (const std::exception& e) {
            Show_Error(e);
        }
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
    gSupervisorID = supervisor;
    gValidationRemarks = QStringLiteral("Allowed ");
    m_accepted = true;
    Unload();
}
