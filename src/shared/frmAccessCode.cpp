/*
 * Asks for a code in a masked box and, on Enter, opens the rights screen modally when the user's
 * department is "00" and the code matches. Otherwise the prompt stays open without a message.
 * Leaving the prompt unloads the form.
 */
#include "shared/frmAccessCode.h"
#include "components/keypreview.h"

#include "components/clsCurrentuser.h"
#include "hospitaldb/approle.h"
#include "platform/db/connection.h"
#include "shared/frmUserRights.h"
#include "shared/globals.h"
#include "shared/modCommon.h"

#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

bool Check_AccessCode(const QString& code)
{
    // The check sees the upper-case form, so " ab12 " is tested as "AB12". A blank code is refused
    // before the database is asked.
    const QString typed = code.trimmed().toUpper();
    if (typed.isEmpty())
        return false;
    return hospitaldb::checkAccessCode(db(), typed);
}

QWidget* frmAccessCode::createWindow()
{
    return new QDialog;
}

void frmAccessCode::buildControls(QWidget* w)
{
    w->setWindowTitle(QString());
    w->setFixedSize(320, 130);
    auto* layout = new QVBoxLayout(w);
    lblHeading = addControl<QLabel>(w, "lblHeading");
    lblHeading->setText(QStringLiteral("Access Code Entry"));
    QFont bold = lblHeading->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    lblHeading->setFont(bold);
    lblSubHeading = addControl<QLabel>(w, "lblSubHeading");
    lblSubHeading->setText(QStringLiteral("Please sign in to access the system"));
    txtAccessCode = addControl<QLineEdit>(w, "txtAccessCode");
    txtAccessCode->setEchoMode(QLineEdit::Password);
    layout->addWidget(lblHeading);
    layout->addWidget(lblSubHeading);
    layout->addWidget(txtAccessCode);

    connect(txtAccessCode.data(), &QLineEdit::returnPressed, this, &frmAccessCode::txtAccessCode_Enter);
    txtAccessCode->installEventFilter(this);
}

bool frmAccessCode::eventFilter(QObject* watched, QEvent* event)
{
    // A hide made by the program, such as the dialog closing, unloads the form. A spontaneous hide
    // comes from the window system, as on minimising, and must leave it loaded.
    if (watched == window() && event->type() == QEvent::Hide && !event->spontaneous()) {
        Unload();
        return false;
    }
    if (watched == txtAccessCode.data() && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (Is_SwallowedKey(key))
            return true;
    }
    return Form::eventFilter(watched, event);
}

void frmAccessCode::txtAccessCode_Enter()
{
    bool granted = false;
    try {
        // The order matters: the null test guards the department read, and the stored code is
        // checked only for department "00".
        granted = gCurrentUser && gCurrentUser->PasswordDeptCode() == QLatin1String("00")
            && Check_AccessCode(txtAccessCode->text());
    } catch (const std::exception& e) {
        // A failed check is shown and the prompt stays loaded for another try.
        Show_Error(e);
        return;
    }
    if (!granted)
        return;
    form<frmUserRights>().Show(vbModal);
    form<frmUserRights>().Unload();
    Unload();
}
