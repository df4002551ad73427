#pragma once
// The mark-up settings of the charges.
#include "mainwindow/standinwindow.h"

#include <QString>

class frmMarkupSettings : public StandInWindow {
    Q_OBJECT
public:
    frmMarkupSettings();
};
