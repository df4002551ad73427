#pragma once
// An access-code prompt in front of the rights screen. The code is not built
// into the program: it is kept in STATION..tbNurseAccessCode as an Argon2id
// hash, and only a user of the administrators' department ("00") gets
// through with it.
#include "platform/ui/form.h"

class QLabel;
class QLineEdit;

class frmAccessCode : public Form {
    Q_OBJECT
public:
    Ctl<QLabel> lblHeading{this};
    Ctl<QLabel> lblSubHeading{this};
    Ctl<QLineEdit> txtAccessCode{this};

    // Enter in txtAccessCode: the rights screen for a right code, nothing otherwise.
    void txtAccessCode_Enter();

protected:
    QWidget* createWindow() override;
    void buildControls(QWidget* w) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Escape, in the box or anywhere in the window, closes it.
    void escapePressed() override { Unload(); }
};

// True when the code (trimmed, upper-cased) matches a stored access-code hash.
bool Check_AccessCode(const QString& code);
