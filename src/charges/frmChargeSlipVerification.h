#pragma once
// The charge-slip setting.
#include "mainwindow/standinwindow.h"

#include <QString>

class frmChargeSlipVerification : public StandInWindow {
    Q_OBJECT
public:
    frmChargeSlipVerification();
};
