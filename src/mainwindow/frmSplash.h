#pragma once
// The splash window: shown for half a second when the start-up completes.
#include "platform/ui/form.h"

class QLabel;
class QTimer;

class frmSplash : public Form {
    Q_OBJECT
public:
    Ctl<QLabel> lblTitle{this};
    Ctl<QTimer> Timer1{this};

protected:
    QWidget* createWindow() override;
    void buildControls(QWidget* window) override;
    void Form_Load() override;
};
