#pragma once
// The operating room's stock monitoring.
#include "mainwindow/standinwindow.h"

#include <QString>

class frmStockMonitoring : public StandInWindow {
    Q_OBJECT
public:
    frmStockMonitoring();
};
