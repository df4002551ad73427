/*
 * Shows an HTML help file in a text browser, or a message when it cannot be opened. Set_HelpFile
 * stores the path in one string shared by the whole program; Show_Help passes it to LoadHelpFile
 * and shows the window only when that succeeds.
 */
#include "shared/frmHelp.h"

#include "platform/ui/msgbox.h"

#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {
QString& helpFile()
{
    // A function-local static is built on first use, so the path can be set or read even while
    // other statics are being initialised.
    static QString path;
    return path;
}
} // namespace

QString Help_File()
{
    return helpFile();
}

void Set_HelpFile(const QString& path)
{
    helpFile() = path;
}

QWidget* frmHelp::createWindow()
{
    return new QDialog;
}

void frmHelp::buildControls(QWidget* w)
{
    w->setWindowTitle(QStringLiteral("Help"));
    w->resize(760, 560);
    auto* layout = new QVBoxLayout(w);
    txtHelp = addControl<QTextBrowser>(w, "txtHelp");
    txtHelp->setOpenLinks(true);
    layout->addWidget(txtHelp, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdClose = addControl<QPushButton>(w, "cmdClose");
    cmdClose->setText(QStringLiteral("&Close"));
    buttons->addWidget(cmdClose);
    layout->addLayout(buttons);
    connect(cmdClose, &QPushButton::clicked, this, [this] { Unload(); });
}

bool frmHelp::LoadHelpFile(const QString& path)
{
    // The window must be loaded first: buildControls is what gives txtHelp its browser.
    Load();
    txtHelp->clear();
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    txtHelp->setHtml(QString::fromUtf8(file.readAll()));
    return true;
}

void Show_Help()
{
    frmHelp& help = form<frmHelp>();
    if (!help.LoadHelpFile(Help_File())) {
        // LoadHelpFile has loaded the window even though it failed, so it is unloaded before the
        // message appears.
        help.Unload();
        const QString name = Help_File().isEmpty() ? QStringLiteral("OR.Hlp") : QFileInfo(Help_File()).fileName();
        MsgBox(QStringLiteral("The help file '") + name + QStringLiteral("' is missing.") + QStringLiteral("\r\n\r\n")
                   + QStringLiteral("Please notify your IT administrator."),
               vbExclamation, QStringLiteral("Help"));
        return;
    }
    help.Show();
}
