#pragma once
// Reprints a patient's laboratory request forms.
#include "mainwindow/standinwindow.h"

#include <QString>

class frmReprintLabForm : public StandInWindow {
    Q_OBJECT
public:
    frmReprintLabForm();
    // What the caller hands over before showing it.
    QString PxName;
    QString SetIDNum;
};
