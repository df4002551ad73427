#pragma once
// A text of any length in a read-only box with an OK button.
#include "platform/ui/form.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

class frmCustomMessage : public Form {
    Q_OBJECT
public:
    Ctl<QPlainTextEdit> txtMessage{this};
    Ctl<QPushButton> Command1{this};
    Ctl<QLabel> Picture1{this};

    void Command1_Click();

protected:
    QWidget* createWindow() override;
    void buildControls(QWidget* w) override;
};
