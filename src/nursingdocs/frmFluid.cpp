#include "nursingdocs/frmFluid.h"

frmFluid::frmFluid() : StandInWindow(QStringLiteral("Fluid Intake and Output")) {}
