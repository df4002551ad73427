#pragma once
// What the examination dialogs read of the chart that opened them: the
// patient's admission number and room, the order cart and the profile grid.
#include <QString>

class FlexGrid;
class QListWidget;

namespace examchart {
QString admissionNumber(); // the chart's txtId
QString hospitalNumber();  // the chart's txtPno
QString room();            // the chart's txtRoom
// nullptr while the chart's order page does not exist.
FlexGrid* orderCart();
FlexGrid* profileList();
QListWidget* othersList();
} // namespace examchart
