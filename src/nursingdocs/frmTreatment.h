#pragma once
// The patient's consent for treatment.
#include "mainwindow/standinwindow.h"

#include <QString>

class frmTreatment : public StandInWindow {
    Q_OBJECT
public:
    frmTreatment();
    // What the caller hands over before showing it.
    QString PName;
    QString Sex;
    QString IdNum;
    QString HospNo;
};
