#pragma once
// The patient's consent for special treatment.
#include "mainwindow/standinwindow.h"

#include <QString>

class frmSpecialTreatment : public StandInWindow {
    Q_OBJECT
public:
    frmSpecialTreatment();
    // What the caller hands over before showing it.
    QString PName;
    QString IdNum;
    QString HospNo;
    QString Sex;
};
