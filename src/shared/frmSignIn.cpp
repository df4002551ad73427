#include "shared/frmSignIn.h"

#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

QWidget* frmSignIn::createWindow()
{
    return new QDialog;
}

void frmSignIn::addSignInControls(QWidget* w, int width, const QString& heading, const QString& subHeading,
                                  const QString& userLabel)
{
    lblHeading = addControl<QLabel>(w, "lblHeading");
    lblHeading->setText(heading);
    QFont bold = lblHeading->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    lblHeading->setFont(bold);
    lblHeading->setGeometry(12, 8, width - 24, 24);
    lblSubHeading = addControl<QLabel>(w, "lblSubHeading");
    lblSubHeading->setText(subHeading);
    lblSubHeading->setGeometry(12, 32, width - 24, 20);

    lblUserID = addControl<QLabel>(w, "lblUserID");
    lblUserID->setText(userLabel);
    lblUserID->setGeometry(12, 62, 110, 24);
    txtUserID = addControl<QLineEdit>(w, "txtUserID");
    txtUserID->setGeometry(124, 62, width - 136, 24);

    lblPassword = addControl<QLabel>(w, "lblPassword");
    lblPassword->setText(QStringLiteral("User Password"));
    lblPassword->setGeometry(12, 92, 110, 24);
    txtAccessCode = addControl<QLineEdit>(w, "txtAccessCode");
    txtAccessCode->setEchoMode(QLineEdit::Password);
    txtAccessCode->setGeometry(124, 92, width - 136, 24);

    connect(txtUserID.data(), &QLineEdit::returnPressed, this, [this] { txtAccessCode->setFocus(); });
}

void frmSignIn::watchKeys(QWidget* w)
{
    for (QWidget* child : w->findChildren<QWidget*>())
        child->installEventFilter(this);
}

bool frmSignIn::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window() && event->type() == QEvent::Hide && !event->spontaneous()) {
        Unload();
        return false;
    }
    if (event->type() == QEvent::KeyPress && window()
        && (watched == window() || window()->isAncestorOf(qobject_cast<QWidget*>(watched)))) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->text() == QLatin1String("'"))
            return true;
        if (key->key() == Qt::Key_Escape) {
            cancelSignIn();
            return true;
        }
    }
    return Form::eventFilter(watched, event);
}
