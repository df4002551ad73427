#pragma once
// The station's requests that were revoked.
#include "mainwindow/alertlist.h"

class frmRevokedRequests : public AlertListForm {
    Q_OBJECT
public:
    frmRevokedRequests();
};
