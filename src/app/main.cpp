// Quillmere: logs the user in and shows the main window.
#include "components/clsCurrentuser.h"
#include "platform/db/connection.h"
#include "platform/ui/msgbox.h"
#include "shared/globals.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Quillmere"));
    QApplication::setApplicationName(QStringLiteral("Quillmere"));
    QApplication::setApplicationVersion(QStringLiteral(QUILLMERE_VERSION));

    QMainWindow mdiORMenu;
    mdiORMenu.setObjectName(QStringLiteral("mdiORMenu"));
    mdiORMenu.setWindowTitle(QStringLiteral("Quillmere"));

    gCurrentUser = new clsCurrentuser;
    gCurrentUser->setPasswordDeptCode(QStringLiteral("29"));
    gCurrentUser->sethwndParentForm(&mdiORMenu);
    gCurrentUser->showmain();
    if (!gCurrentUser->Connected()) {
        MsgBox(QStringLiteral("Login failed."), vbCritical, QStringLiteral("Quillmere"));
        return 1;
    }
    gCurrentUser->sqlconnection().setCommandTimeout(120);

    mdiORMenu.resize(1024, 720);
    mdiORMenu.show();
    return app.exec();
}
