#pragma once
// "IMPORTANT MESSAGE": asked when the user leaves the chart with requests
// not yet sent. The answer comes back in gMessageAnswer (true for "YES").
#include "platform/ui/form.h"

#include <QLabel>
#include <QPushButton>

class frmMessage : public Form {
    Q_OBJECT
public:
    Ctl<QLabel> lblMessage{this};
    Ctl<QLabel> Image1{this};
    // The button array cmdOption: index 0 "YES" (objectName "cmdOption_0"),
    // index 1 "NO" ("cmdOption_1").
    Ctl<QPushButton> cmdOption0{this};
    Ctl<QPushButton> cmdOption1{this};
    QPushButton* cmdOption(int Index) const { return Index == 0 ? cmdOption0.data() : cmdOption1.data(); }

    void cmdOption_Click(int Index);

protected:
    QWidget* createWindow() override;
    void buildControls(QWidget* w) override;
};
