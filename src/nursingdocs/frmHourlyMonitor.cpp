#include "nursingdocs/frmHourlyMonitor.h"

frmHourlyMonitor::frmHourlyMonitor() : StandInWindow(QStringLiteral("Hourly Monitoring Sheet")) {}
