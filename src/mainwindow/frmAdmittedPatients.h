#pragma once
// Admitted patients with a confirmed operation that the operating room has
// not yet checked.
#include "mainwindow/alertlist.h"

class frmAdmittedPatients : public AlertListForm {
    Q_OBJECT
public:
    frmAdmittedPatients();
};
