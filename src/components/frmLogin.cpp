/*
 * Builds the log-in dialog and switches it between its states: a plain log-in, a database error
 * that leaves only Cancel, a demo hint, and a repeated log-in for a fixed user. Cancel is wired to
 * reject here, but OK gets no connection, so the code that opens the dialog has to handle it and
 * read the public boxes.
 */
#include "components/frmLogin.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmLogin::frmLogin(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("Quillmere - Log In"));
    setModal(true);

    txtUserID = new QLineEdit(this);
    txtUserID->setObjectName(QStringLiteral("txtUserID"));
    txtUserID->setMaxLength(20);
    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setMaxLength(128);

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    lblMessage = new QLabel(this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setWordWrap(true);
    lblMessage->setStyleSheet(QStringLiteral("color: #a00000;"));
    // A hidden label takes no room in the layout, so the dialog shows no gap until there is a
    // message.
    lblMessage->hide();
    lblDemo = new QLabel(this);
    lblDemo->setObjectName(QStringLiteral("lblDemo"));
    lblDemo->setWordWrap(true);
    // Lets the user copy the hint's text into the boxes.
    lblDemo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblDemo->hide();

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("User ID:"), txtUserID);
    form->addRow(QStringLiteral("Password:"), txtPassword);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(lblMessage);
    layout->addWidget(lblDemo);
    layout->addLayout(buttons);
    setMinimumWidth(380);

    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    txtUserID->setFocus();
}

void frmLogin::showDatabaseError(const QString& description)
{
    lblMessage->setText(description);
    lblMessage->show();
    txtUserID->setEnabled(false);
    txtPassword->setEnabled(false);
    cmdOK->setEnabled(false);
    // The disabled OK button can no longer answer Enter, so Cancel becomes the default and Enter
    // closes the dialog.
    cmdCancel->setDefault(true);
    cmdCancel->setFocus();
}

void frmLogin::showDemoHint(const QString& text)
{
    lblDemo->setText(text);
    lblDemo->show();
}

void frmLogin::askAgainFor(const QString& userId, const QString& why)
{
    txtUserID->setText(userId);
    txtUserID->setReadOnly(true);
    // A read-only box can still take the focus; this keeps both Tab and the mouse from landing in
    // it.
    txtUserID->setFocusPolicy(Qt::NoFocus);
    // Drops the red set in the constructor, so the reason appears in the ordinary text colour.
    lblMessage->setStyleSheet(QString());
    lblMessage->setText(why);
    lblMessage->show();
    txtPassword->setFocus();
}
