#pragma once
// Verified results of the station waiting for printing.
#include "mainwindow/alertlist.h"

class frmAutoPrint : public AlertListForm {
    Q_OBJECT
public:
    frmAutoPrint();
};
