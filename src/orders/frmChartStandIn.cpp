#include "orders/frmChartStandIn.h"

frmChartStandIn::frmChartStandIn() : StandInWindow(QString()) { }

void Open_StandIn(const QString& caption)
{
    frmChartStandIn& w = form<frmChartStandIn>();
    w.Unload();
    w.Load();
    w.setCaption(caption);
    w.Show(vbModal);
}
