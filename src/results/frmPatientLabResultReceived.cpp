#include "results/frmPatientLabResultReceived.h"

frmPatientLabResultReceived::frmPatientLabResultReceived() : StandInWindow(QStringLiteral("List of Patient Lab Result Received")) {}
