#pragma once
// The patient's consent for a sterilization procedure.
#include "mainwindow/standinwindow.h"

#include <QString>

class frmSterilization : public StandInWindow {
    Q_OBJECT
public:
    frmSterilization();
    // What the caller hands over before showing it.
    QString PName;
    QString Address;
    QString IdNum;
    QString HospNo;
};
