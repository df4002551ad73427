/*
 * Builds a small notice window that names a function and offers only a Close button, plus whatever
 * a derived class adds. The caption is read while the controls are built, so it has to be set
 * before the window is made; the generic window therefore unloads, takes its new caption and is
 * then shown.
 */
#include "shared/standinwindow.h"

#include <QDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

StandInWindow::StandInWindow(QString caption) : m_caption(std::move(caption)) { }

QString StandInWindow::function() const
{
    // Works on a copy because remove() changes its string in place and the stored caption keeps
    // its marks: "Post &Charges" reads as "Post Charges".
    return QString(m_caption).remove(QLatin1Char('&')).trimmed();
}

QWidget* StandInWindow::createWindow()
{
    return new QDialog;
}

void StandInWindow::buildControls(QWidget* window)
{
    window->setWindowTitle(function());
    // A short notice must not leave the window so narrow that the window
    // manager cuts the function's name in the title bar.
    QFont bold = window->font();
    bold.setBold(true);
    window->setMinimumWidth(QFontMetrics(bold).horizontalAdvance(function()) + 140);
    auto* layout = new QVBoxLayout(window);
    lblNotice = addControl<QLabel>(window, "lblNotice");
    lblNotice->setText(function() + QStringLiteral(" is not available yet."));
    lblNotice->setWordWrap(true);
    layout->addWidget(lblNotice);
    // Called between the notice and the button row, so a derived class's additions land between
    // the two.
    buildContents(window, layout);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdClose = addControl<QPushButton>(window, "cmdClose");
    cmdClose->setText(QStringLiteral("&Close"));
    buttons->addWidget(cmdClose);
    layout->addLayout(buttons);
    connect(cmdClose, &QPushButton::clicked, this, [this] { Unload(); });
}

frmNotAvailable::frmNotAvailable() : StandInWindow(QString()) { }

void frmNotAvailable::setFunction(const QString& function)
{
    // The window is built afresh for each function.
    Unload();
    setStandInCaption(function);
}

void Show_NotAvailable(const QString& function)
{
    frmNotAvailable& w = form<frmNotAvailable>();
    w.setFunction(function);
    w.Show(vbModal);
}
