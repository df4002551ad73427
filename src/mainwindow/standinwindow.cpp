/*
 * Builds a plain dialog with a notice that the window is not available, room for extra contents
 * and a Close button that unloads it.
 */
#include "mainwindow/standinwindow.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The caption is kept because the title can be set only once buildControls has a window.
StandInWindow::StandInWindow(QString caption) : m_caption(std::move(caption)) {}

QWidget* StandInWindow::createWindow()
{
    return new QDialog;
}

void StandInWindow::buildControls(QWidget* window)
{
    window->setWindowTitle(m_caption);
    auto* layout = new QVBoxLayout(window);
    lblNotice = addControl<QLabel>(window, "lblNotice");
    lblNotice->setText(QStringLiteral("This window is not available on this workstation yet."));
    layout->addWidget(lblNotice);
    // Called between the notice and the button row, so whatever it adds to the layout sits above
    // Close.
    buildContents(window, layout);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdClose = addControl<QPushButton>(window, "cmdClose");
    cmdClose->setText(QStringLiteral("&Close"));
    buttons->addWidget(cmdClose);
    layout->addLayout(buttons);
    connect(cmdClose, &QPushButton::clicked, this, [this] { Unload(); });
}
