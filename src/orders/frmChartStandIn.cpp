/*
 * Passes an empty string to the base window, adding nothing else.
 */
#include "orders/frmChartStandIn.h"

frmChartStandIn::frmChartStandIn() : StandInWindow(QString()) { }
