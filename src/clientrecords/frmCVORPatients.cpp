#include "clientrecords/frmCVORPatients.h"

frmCVORPatients::frmCVORPatients() : StandInWindow(QStringLiteral("CVOR Patients")) {}
