#pragma once
// The notice that the laboratory request form of the chart's last charged
// laboratory requests is on its way to the printer: OK closes it, REPRINT
// rebuilds the form of that charge slip under the logged-in user and shows
// it again. Reads the chart's patient and the charge slip the chart's save
// chose (gPrintRequestNum).
#include "platform/ui/form.h"

#include <QLabel>
#include <QPushButton>

class frmPrintRequestForm : public Form {
    Q_OBJECT
public:
    // 0 to 3, top to bottom; objectNames lblMessage_0 ... lblMessage_3.
    Ctl<QLabel> lblMessage[4]{Ctl<QLabel>(this), Ctl<QLabel>(this), Ctl<QLabel>(this), Ctl<QLabel>(this)};
    Ctl<QLabel> Image1{this};
    // 0 "OK", 1 "REPRINT"; objectNames cmdOption_0, cmdOption_1.
    Ctl<QPushButton> cmdOption[2]{Ctl<QPushButton>(this), Ctl<QPushButton>(this)};

    void cmdOption_Click(int index);

protected:
    QWidget* createWindow() override;
    void buildControls(QWidget* window) override;

private:
    void Print_LabRequestForm();
};
