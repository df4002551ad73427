#include "examrequests/modExamChart.h"

#include "charges/modPostCharges.h"
#include "chart/frmFinal.h"
#include "orders/pgChartOrders.h"

namespace examchart {
namespace {
QString text(const Ctl<QLineEdit>& box)
{
    return box ? box->text() : QString();
}
pgChartOrders* orders()
{
    frmFinal& chart = form<frmFinal>();
    return chart.isLoaded() ? chart.Orders.data() : nullptr;
}
} // namespace

Header header()
{
    const ChargePatient p = form<frmFinal>().Charge_Patient();
    return {p.txtId, p.txtPno, p.txtPatient, p.txtAge, p.txtSex, p.txtRoom, p.txtDoctor2};
}
QString admissionNumber() { return text(form<frmFinal>().txtId); }
QString hospitalNumber() { return text(form<frmFinal>().txtPno); }
QString room() { return text(form<frmFinal>().txtRoom); }
FlexGrid* orderCart() { return orders() ? orders()->mshflexOrders : nullptr; }
FlexGrid* profileList() { return orders() ? orders()->mshflexProfileList : nullptr; }
QListWidget* othersList() { return orders() ? orders()->lstListOthers : nullptr; }
} // namespace examchart
