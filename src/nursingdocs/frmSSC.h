#pragma once
// The surgical safety checklist of one patient.
#include "mainwindow/standinwindow.h"

#include <QString>

class frmSSC : public StandInWindow {
    Q_OBJECT
public:
    frmSSC();
    // What the caller hands over before showing it.
    QString PName;
    QString IdNum;
    QString HospNo;
};
