#pragma once
// "List of Patient Lab Result Received": results the station received.
#include "results/labresultlist.h"

class frmPatientLabResultReceived : public LabResultListForm {
    Q_OBJECT
public:
    frmPatientLabResultReceived();
};
