#pragma once
// What the examination dialogs read of the chart that opened them: the
// patient's admission number and room, the order cart and the profile grid.
// The chart sits above this folder: it fills in the link at start-up
// (shared/windowlinks.h tells how). The order cart and the profile grid are
// laid out here (modOrderCart.h), so the dialogs may read their columns.
#include "shared/windowlinks.h"

#include <QString>

class FlexGrid;

namespace examchart {
// The chart's header as the request forms print it.
struct Header {
    QString txtId, txtPno, txtPatient, txtAge, txtSex, txtRoom, txtDoctor2;
};

struct Link {
    LinkFn<Header()> header{"examChart.header"};
    LinkFn<FlexGrid*()> orderCart{"examChart.orderCart"};
    LinkFn<FlexGrid*()> profileList{"examChart.profileList"};
};
Link& link();

Header header();
QString admissionNumber(); // the chart's txtId
QString hospitalNumber(); // the chart's txtPno
QString room(); // the chart's txtRoom
// nullptr while the chart's order page does not exist.
FlexGrid* orderCart();
FlexGrid* profileList();
} // namespace examchart
