#pragma once
// The hourly monitoring sheet of one admission.
#include "mainwindow/standinwindow.h"

#include <QString>

class frmHourlyMonitor : public StandInWindow {
    Q_OBJECT
public:
    frmHourlyMonitor();
    // What the caller hands over before showing it.
    QString PName;
    QString HospNo;
    QString AdmNo;
    QString RoomNo;
    QString Physician;
};
