#pragma once
// The package picker of the charge screen; not built yet.
#include "mainwindow/standinwindow.h"

class frmListPackage : public StandInWindow {
    Q_OBJECT
public:
    frmListPackage();
};
