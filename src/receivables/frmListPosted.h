#pragma once
// The medicines or supplies posted, returned and adjusted for one patient.
#include "shared/standinwindow.h"

class frmListPosted : public StandInWindow {
    Q_OBJECT
public:
    frmListPosted();
    bool isCSRMode = false;
    QString IdNum;
};
