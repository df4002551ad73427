#pragma once
// The nurse's pre-operative checklist of one patient.
#include "mainwindow/standinwindow.h"

#include <QString>

class frmNursePreopChecklist : public StandInWindow {
    Q_OBJECT
public:
    frmNursePreopChecklist();
    // What the caller hands over before showing it.
    QString IdNum;
    QString PName;
    QString Room;
};
