#include "charges/frmStockMonitoring.h"

frmStockMonitoring::frmStockMonitoring() : StandInWindow(QStringLiteral("Stocks Monitoring")) {}
