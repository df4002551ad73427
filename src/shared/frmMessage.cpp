/*
 * Asks a yes or no question about unsent requests. Each button passes its index to
 * cmdOption_Click, which turns it into gMessageAnswer and unloads the form; sending or cancelling
 * the requests is left to the code that reads the flag.
 */
#include "shared/frmMessage.h"

#include "shared/globals.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>

QWidget* frmMessage::createWindow()
{
    return new QDialog;
}

void frmMessage::buildControls(QWidget* w)
{
    w->setWindowTitle(QStringLiteral("IMPORTANT MESSAGE"));
    auto* layout = new QVBoxLayout(w);
    auto* top = new QHBoxLayout;
    layout->addLayout(top);

    Image1 = addControl<QLabel>(w, "Image1");
    Image1->setPixmap(QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(48, 48));
    top->addWidget(Image1, 0, Qt::AlignTop);

    lblMessage = addControl<QLabel>(w, "lblMessage");
    // Word wrap is needed because the text below holds no line breaks: the runs of 22 and 34
    // blanks only push the next sentence along, so where the lines break depends on the label's
    // width.
    lblMessage->setWordWrap(true);
    // Three lines in the design, laid out by runs of blanks.
    lblMessage->setText(QStringLiteral("  The requests entered were not yet sent to the departments!")
                        + QString(22, QLatin1Char(' ')) + QStringLiteral("Press Yes Button to send the request now")
                        + QString(34, QLatin1Char(' ')) + QStringLiteral("Press No Button to cancel the request."));
    top->addWidget(lblMessage, 1);

    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    buttons->addStretch();
    cmdOption0 = addControl<QPushButton>(w, "cmdOption_0");
    cmdOption0->setText(QStringLiteral("YES"));
    cmdOption1 = addControl<QPushButton>(w, "cmdOption_1");
    cmdOption1->setText(QStringLiteral("NO"));
    buttons->addWidget(cmdOption0);
    buttons->addWidget(cmdOption1);
    connect(cmdOption0, &QPushButton::clicked, this, [this] { cmdOption_Click(0); });
    connect(cmdOption1, &QPushButton::clicked, this, [this] { cmdOption_Click(1); });
}

void frmMessage::cmdOption_Click(int Index)
{
    // The answer is stored before Unload so that it is in place once the window has gone. Index 0
    // gives true, any other index false.
    gMessageAnswer = Index == 0;
    Unload();
}
