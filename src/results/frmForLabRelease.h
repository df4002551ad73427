#pragma once
// Laboratory results released to the station and not yet received.
#include "mainwindow/alertlist.h"

class frmForLabRelease : public AlertListForm {
    Q_OBJECT
public:
    frmForLabRelease();
};
