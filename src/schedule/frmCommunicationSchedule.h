#pragma once
// The schedule requests the wards sent and the operating room has not yet
// handled.
#include "mainwindow/alertlist.h"

class frmCommunicationSchedule : public AlertListForm {
    Q_OBJECT
public:
    frmCommunicationSchedule();
};
