#include "charges/frmListPackage.h"

frmListPackage::frmListPackage() : StandInWindow(QStringLiteral("List of OR Packages")) {}
