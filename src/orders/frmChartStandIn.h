#pragma once
// The stand-in the chart opens for a screen of another subsystem that is
// not built yet: its caption names the screen, and it says the screen is
// not available yet.
#include "shared/standinwindow.h"

class frmChartStandIn : public StandInWindow {
    Q_OBJECT
public:
    frmChartStandIn();
};
