/*
 * Shows a text in a read-only box beside an information icon until OK is clicked, which unloads
 * the form. buildControls puts only a placeholder into the box, so the real text has to be set
 * through the public txtMessage after the controls are built.
 */
#include "shared/frmCustomMessage.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>

QWidget* frmCustomMessage::createWindow()
{
    return new QDialog;
}

void frmCustomMessage::buildControls(QWidget* w)
{
    w->setWindowTitle(QStringLiteral("Message"));
    auto* layout = new QHBoxLayout(w);

    Picture1 = addControl<QLabel>(w, "Picture1");
    Picture1->setPixmap(QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    // Neither the box nor the picture keeps the focus: the message cannot be
    // edited and Enter answers OK.
    Picture1->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(Picture1, 0, Qt::AlignTop);

    auto* right = new QVBoxLayout;
    layout->addLayout(right, 1);
    txtMessage = addControl<QPlainTextEdit>(w, "txtMessage");
    txtMessage->setPlainText(QStringLiteral("Message here."));
    txtMessage->setReadOnly(true);
    txtMessage->setFocusPolicy(Qt::NoFocus);
    // The stretch factor gives the box the extra height when the window grows, while the button
    // keeps its own.
    right->addWidget(txtMessage, 1);

    Command1 = addControl<QPushButton>(w, "Command1");
    Command1->setText(QStringLiteral("OK"));
    right->addWidget(Command1, 0, Qt::AlignRight);
    connect(Command1, &QPushButton::clicked, this, &frmCustomMessage::Command1_Click);
}

void frmCustomMessage::Command1_Click()
{
    Unload();
}
