#pragma once
// The cardiovascular operating-room case search and census.
#include "mainwindow/standinwindow.h"

#include <QString>

class frmCVORPatients : public StandInWindow {
    Q_OBJECT
public:
    frmCVORPatients();
    // What the caller hands over before showing it.
    QString RevenueID;
};
