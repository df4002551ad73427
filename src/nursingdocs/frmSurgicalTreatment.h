#pragma once
// The patient's consent for surgical treatment.
#include "mainwindow/standinwindow.h"

#include <QString>

class frmSurgicalTreatment : public StandInWindow {
    Q_OBJECT
public:
    frmSurgicalTreatment();
    // What the caller hands over before showing it.
    QString PName;
    QString Sex;
    QString IdNum;
    QString HospNo;
};
