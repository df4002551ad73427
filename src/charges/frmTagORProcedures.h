#pragma once
// Tags the procedures done in the operating room.
#include "mainwindow/standinwindow.h"

#include <QString>

class frmTagORProcedures : public StandInWindow {
    Q_OBJECT
public:
    frmTagORProcedures();
};
