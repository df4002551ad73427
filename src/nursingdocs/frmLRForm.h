#pragma once
// The labor room form of one patient.
#include "mainwindow/standinwindow.h"

#include <QString>

class frmLRForm : public StandInWindow {
    Q_OBJECT
public:
    frmLRForm();
    // What the caller hands over before showing it.
    QString PName;
    QString IdNum;
    QString HospNo;
    QString Physician;
    QString Room;
};
