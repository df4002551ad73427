#pragma once
// What the examination dialogs ask of the chart that opened them: the
// patient's admission number, room, room class and patient type, and the
// chart's order cart and list of ordered laboratory profiles, through
// questions and orders. The chart sits above this folder: it fills in the
// link at start-up (shared/windowlinks.h tells how) and keeps its grids to
// itself; a line goes to the cart as a CartLine (modOrderCart.h). While the
// chart's order page does not exist, every question answers no and every
// order does nothing.
#include "shared/windowlinks.h"

#include <QString>

class FlexGrid;
struct CartLine;

namespace examchart {
// The chart's header as the request forms print it.
struct Header {
    QString txtId, txtPno, txtPatient, txtAge, txtSex, txtRoom, txtDoctor2;
};

struct Link {
    LinkFn<Header()> header{"examChart.header"};
    // Whether a line of that department and code is in the cart (both
    // trimmed; case counts).
    LinkFn<bool(const QString& dept, const QString& code)> cartHolds{"examChart.cartHolds"};
    // Whether a line ticked from the list entry of exactly that text is in
    // the cart; the removal takes the first such line.
    LinkFn<bool(const QString& entryText)> cartHoldsEntry{"examChart.cartHoldsEntry"};
    LinkFn<void(const QString& entryText)> removeCartEntry{"examChart.removeCartEntry"};
    // Appends the line to the cart.
    LinkFn<void(const CartLine& line)> addToCart{"examChart.addToCart"};
    // `profiles` is a dialog's own list of laboratory profiles, laid out as
    // Get_ProfileList fills it (shared/modExamChecks.h).
    // When the cart holds an examination of those profiles: says so and
    // removes every such line (a line ticked in the chart's laboratory list
    // goes back to it). Answers whether there was one.
    LinkFn<bool(const FlexGrid& profiles)> removeProfileExams{"examChart.removeProfileExams"};
    // When a profile ordered in the chart includes the examination: says so
    // and answers true.
    LinkFn<bool(const QString& examCode)> profilesHold{"examChart.profilesHold"};
    // Appends the dialog's profile rows to the chart's list of ordered
    // profiles.
    LinkFn<void(const FlexGrid& profiles)> addProfiles{"examChart.addProfiles"};
};
Link& link();

Header header();
QString admissionNumber(); // the chart's txtId
QString hospitalNumber(); // the chart's txtPno
QString room(); // the chart's txtRoom
QString roomClass(); // the room class the chart read with its patient
QString patientType(); // "I" for the chart's admission, "O" for its visit
} // namespace examchart
