#pragma once
// The fluid intake and output sheet of one patient.
#include "mainwindow/standinwindow.h"

#include <QString>

class frmFluid : public StandInWindow {
    Q_OBJECT
public:
    frmFluid();
    // What the caller hands over before showing it.
    QString IdNum;
    QString PName;
};
