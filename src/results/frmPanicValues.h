#pragma once
// Laboratory results of the station's patients outside the panic limits.
#include "mainwindow/alertlist.h"

class frmPanicValues : public AlertListForm {
    Q_OBJECT
public:
    frmPanicValues();
};
