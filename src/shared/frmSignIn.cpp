/*
 * Builds the part of a sign-in dialog that its derived forms have in common and filters its keys.
 * A derived form calls addSignInControls, adds its own controls to the returned layout and then
 * calls watchKeys. After that, eventFilter passes Esc to the derived form's cancelSignIn and
 * unloads when the window is hidden.
 */
#include "shared/frmSignIn.h"
#include "components/keypreview.h"

#include <QDialog>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

QWidget* frmSignIn::createWindow()
{
    return new QDialog;
}

QVBoxLayout* frmSignIn::addSignInControls(QWidget* w, int width, const QString& heading, const QString& subHeading,
                                          const QString& userLabel)
{
    auto* layout = new QVBoxLayout(w);
    // The dialog keeps the size its controls ask for, also when a part of
    // it is shown or hidden later.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    lblHeading = addControl<QLabel>(w, "lblHeading");
    lblHeading->setText(heading);
    QFont bold = lblHeading->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    lblHeading->setFont(bold);
    layout->addWidget(lblHeading);
    lblSubHeading = addControl<QLabel>(w, "lblSubHeading");
    lblSubHeading->setText(subHeading);
    layout->addWidget(lblSubHeading);

    auto* fields = new QGridLayout;
    layout->addLayout(fields);
    lblUserID = addControl<QLabel>(w, "lblUserID");
    lblUserID->setText(userLabel);
    txtUserID = addControl<QLineEdit>(w, "txtUserID");
    lblPassword = addControl<QLabel>(w, "lblPassword");
    lblPassword->setText(QStringLiteral("User Password"));
    txtAccessCode = addControl<QLineEdit>(w, "txtAccessCode");
    txtAccessCode->setEchoMode(QLineEdit::Password);
    // Both boxes share column 1, so the minimum width set on the ID box also widens the password
    // box. A width of 400 with a label of 80 gives 400 - 80 - 36 = 284; qMax stops a negative
    // result.
    fields->addWidget(lblUserID, 0, 0);
    fields->addWidget(txtUserID, 0, 1);
    fields->addWidget(lblPassword, 1, 0);
    fields->addWidget(txtAccessCode, 1, 1);
    // The design's width: the labels and the boxes beside them.
    txtUserID->setMinimumWidth(qMax(0, width - lblUserID->sizeHint().width() - 36));

    connect(txtUserID.data(), &QLineEdit::returnPressed, this, [this] { txtAccessCode->setFocus(); });
    return layout;
}

// findChildren returns the descendants that exist now; a control added later would not be
// filtered.
void frmSignIn::watchKeys(QWidget* w)
{
    for (QWidget* child : w->findChildren<QWidget*>())
        child->installEventFilter(this);
}

bool frmSignIn::eventFilter(QObject* watched, QEvent* event)
{
    // Spontaneous hides, such as minimizing, come from the window system and must not end the
    // sign-in.
    if (watched == window() && event->type() == QEvent::Hide && !event->spontaneous()) {
        Unload();
        return false;
    }
    if (event->type() == QEvent::KeyPress && window()
        && (watched == window() || window()->isAncestorOf(qobject_cast<QWidget*>(watched)))) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (Is_SwallowedKey(key))
            return true;
        // Consumed here, so QDialog does not also reject itself on Esc.
        if (key->key() == Qt::Key_Escape) {
            cancelSignIn();
            return true;
        }
    }
    return Form::eventFilter(watched, event);
}
