#pragma once
// What the examination dialogs read of the chart that opened them: the
// patient's admission number and room, the order cart and the profile grid.
// The chart sits above this folder: it fills in the link when its library
// loads (shared/windowlinks.h tells how).
#include <QString>

#include <functional>

class FlexGrid;
class QListWidget;

namespace examchart {
// The chart's header as the request forms print it.
struct Header {
    QString txtId, txtPno, txtPatient, txtAge, txtSex, txtRoom, txtDoctor2;
};

struct Link {
    std::function<Header()> header;
    std::function<FlexGrid*()> orderCart;
    std::function<FlexGrid*()> profileList;
    std::function<QListWidget*()> othersList;
};
Link& link();

Header header();
QString admissionNumber(); // the chart's txtId
QString hospitalNumber(); // the chart's txtPno
QString room(); // the chart's txtRoom
// nullptr while the chart's order page does not exist.
FlexGrid* orderCart();
FlexGrid* profileList();
QListWidget* othersList();
} // namespace examchart
