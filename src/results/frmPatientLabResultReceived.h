#pragma once
// The patients whose laboratory results were received.
#include "mainwindow/standinwindow.h"

#include <QString>

class frmPatientLabResultReceived : public StandInWindow {
    Q_OBJECT
public:
    frmPatientLabResultReceived();
};
