#pragma once
// The pre-anesthetic evaluation (first page) of one patient.
#include "mainwindow/standinwindow.h"

#include <QString>

class frmPreAnesthetic : public StandInWindow {
    Q_OBJECT
public:
    frmPreAnesthetic();
    // What the caller hands over before showing it.
    QString PName;
    QString Room;
    QString IdNum;
    QString Sex;
    QString HospNo;
};
