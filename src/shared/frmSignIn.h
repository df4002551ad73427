#pragma once
// What the two sign-in dialogs (frmTransaction_UserValidation and
// frmSupervisorAccessCode) share: a heading over a user ID and a password,
// and their keys. Enter in the ID goes on to the password; the window sees
// every key first, swallows the apostrophe and cancels on Esc; however the
// window goes away, the form unloads, so only an accepted sign-in leaves a
// user behind.
#include "platform/ui/form.h"

class QLabel;
class QLineEdit;
class QVBoxLayout;

class frmSignIn : public Form {
    Q_OBJECT
public:
    Ctl<QLabel> lblHeading{this};
    Ctl<QLabel> lblSubHeading{this};
    Ctl<QLabel> lblUserID{this};
    Ctl<QLineEdit> txtUserID{this};
    Ctl<QLabel> lblPassword{this};
    Ctl<QLineEdit> txtAccessCode{this};

protected:
    QWidget* createWindow() override;
    // The heading and the two fields, in a window about `width` pixels
    // wide; the window's layout, for the controls the dialog adds below.
    QVBoxLayout* addSignInControls(QWidget* w, int width, const QString& heading, const QString& subHeading,
                                   const QString& userLabel);
    // Call once every control exists: routes their keys through eventFilter.
    void watchKeys(QWidget* w);
    // Esc: give up the sign-in and unload.
    virtual void cancelSignIn() = 0;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
